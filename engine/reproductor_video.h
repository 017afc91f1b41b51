#pragma once
// The video player: plays a film (or a sound-only file) over the whole game window, the intro "gfx/intro.mpg"
// above all. The file is read through the file layer; a decoding thread keeps each picture and piece of sound to
// its time, and when a picture is due or the film ends it posts the player's message (WM_APP + 1) to the window,
// whose procedure calls procesarEventos on the main thread: the picture is drawn full screen through the render
// device and presented, and the events are drained. Sound goes through the mixer.
#include <cstdint>
#include <memory>
#include <vector>

#include "frame/servicios_frame.h"
#include "platform/mensajes.h"

namespace plataforma {
struct Ventana;
}

// The message the player posts to its window.
constexpr unsigned kMensajeVideo = plataforma::WM_APP + 1;
// Its events: the film played to its end; playback was given up (here: the file cannot be decoded further).
constexpr long EV_VIDEO_COMPLETADO = 1;
constexpr long EV_VIDEO_ABORTADO = 2;
// estado: stopped or just opened, and playing.
constexpr int kVideoParado = 3;
constexpr int kVideoReproduciendo = 1;
// A film is read whole before it plays; larger files are refused.
constexpr unsigned long long kTamanoMaximoVideo = 512ull << 20;

class CReproductorVideo : public CServicioVideo {
public:
    ~CReproductorVideo() override;
    CReproductorVideo(const CReproductorVideo&) = delete;
    CReproductorVideo& operator=(const CReproductorVideo&) = delete;

    // Releases any film before, then opens this one; false when it cannot be read or is no film. Pictures are
    // scaled to the render device's display mode (the window's image size when there is no device).
    bool abrir(const char* fichero) override;
    // Starts the film from its beginning; estado becomes kVideoReproduciendo.
    void reproducir() override;
    // Shows the picture now due and drains the events: completion or a given-up playback releases the film,
    // completion also setting terminado.
    void procesarEventos() override;
    // Hides the system cursor (true) or shows it again; a repeated call changes nothing.
    void ocultarCursor(bool ocultar) override;
    // Stops the film and frees it; activo is cleared.
    void liberar() override;
    // A film is open and playing.
    bool reproduciendo() const override;
    // The last film played to its end; cleared by the next abrir.
    bool terminado() const override;

    int getEstado() const { return estado_; }
    bool getSoloAudio() const { return soloAudio_; }
    bool getActivo() const { return activo_; }

    struct Reproduccion;

private:
    explicit CReproductorVideo(plataforma::Ventana* ventana);
    friend bool crearReproductorVideo(plataforma::Ventana* ventana);
    void mostrarImagen(const std::vector<std::uint32_t>& imagen, int ancho, int alto);

    plataforma::Ventana* ventana_;
    std::unique_ptr<Reproduccion> reproduccion_; // the open film and its thread; null when none
    int estado_ = kVideoParado;
    bool soloAudio_ = false;
    bool activo_ = false;
    bool terminado_ = false;
    bool cursorOculto_ = false;
};

// Creates the one player for the window; false when one exists.
bool crearReproductorVideo(plataforma::Ventana* ventana);
// Releases the film, gives the cursor back and deletes the player; nothing when there is none.
void destruirReproductorVideo();
// Null when none.
CReproductorVideo* getReproductorVideo();
