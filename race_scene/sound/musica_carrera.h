#pragma once
// A music player that loops one track of a fixed cycle of five WAV files. Each new player takes the track after the
// one the previous player took, so every race and every return to the menus moves the music on.
#include <memory>
#include <optional>
#include <string>

#include "frame/servicios_frame.h"

class CSistemaSonido;
class CSonido;

class CMusicaCarrera : public CServicioMusica {
public:
    // sistema: where the track is created; null means the process's sound system at the time of creation.
    explicit CMusicaCarrera(CSistemaSonido* sistema = nullptr);
    ~CMusicaCarrera() override;
    CMusicaCarrera(const CMusicaCarrera&) = delete;
    CMusicaCarrera& operator=(const CMusicaCarrera&) = delete;

    // Forgets the file name and stops and releases the track.
    void liberar();
    // Once a frame: starts the track on the first call that finds it stopped, feeds its stream, and on the first
    // call with music on picks and creates the next track of the cycle. A track that cannot be created leaves this
    // player silent: it is never tried again.
    void update() override;

    void setActiva(bool activa) { activa_ = activa; }
    bool getActiva() const { return activa_; }
    // The track's file name once picked, or null.
    const char* getFichero() const { return fichero_ ? fichero_->c_str() : nullptr; }
    CSonido* getSonido() const { return sonido_; }

    // The cycle as a fresh run has it: the next player takes track 2.
    static void reiniciarCiclo();

private:
    CSistemaSonido* sistema_;
    bool activa_ = true;
    std::optional<std::string> fichero_;
    CSonido* sonido_ = nullptr;
    float volumen_ = 0.9f;
};

// The frame scheduler's between-races music is a CMusicaCarrera on the process's sound system; set before the
// scheduler is built.
void conectarServicioMusica();
void desconectarServicioMusica();
