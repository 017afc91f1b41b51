#pragma once
// Numbered sound events (commentary, stage openings), each with one or more variant files played in turn. One sound
// plays at a time and at most one event waits for it to end.
#include <string>
#include <vector>

class CNodoScript;
class CSistemaSonido;
class CSonido;

struct TEventoSonido {
    std::vector<std::string> variantes; // sound file names
    int siguiente = 0;                  // the variant to play next
};

class CEventosSonido {
public:
    // What reproducir answers.
    static constexpr int kFallo = 0;     // the sound could not be created
    static constexpr int kSonando = 1;
    static constexpr int kRechazado = 2;
    static constexpr int kEsperando = 3;
    // Modes of reproducir.
    static constexpr int kAhora = 0;
    static constexpr int kEncolar = 1;

    // encolarSiOcupado: a request while a sound plays waits instead of being dropped. sistema: where the sounds are
    // created; null means the process's sound system at the time of each request.
    explicit CEventosSonido(bool encolarSiOcupado, CSistemaSonido* sistema = nullptr);
    ~CEventosSonido();
    CEventosSonido(const CEventosSonido&) = delete;
    CEventosSonido& operator=(const CEventosSonido&) = delete;

    // Reads the event list from a script tree: "Events" (at least 1) and "EventsList", one list of file names per
    // event. False, leaving no event, when already loaded or when the tree breaks any of those rules.
    bool cargar(const CNodoScript& arbol);
    // The same from a script file; a file that is missing or does not parse is a failure.
    bool cargar(const char* ruta);

    // Plays (kAhora) or queues (kEncolar) an event: kFallo, kSonando, kRechazado or kEsperando.
    int reproducir(int evento, int modo);
    // Once a frame: feeds the playing sound, releases it once it ends and then plays the waiting event.
    void actualizar();
    // Stops and releases the playing sound and forgets every event (a later cargar may load again).
    void liberar();

    void setActivo(bool activo) { activo_ = activo; }
    bool getActivo() const { return activo_; }
    bool getCargado() const { return cargado_; }
    int getNumEventos() const { return static_cast<int>(eventos_.size()); }
    int getPendiente() const { return pendiente_; }
    CSonido* getActual() const { return actual_; }

private:
    CSistemaSonido* sistema() const;
    bool sonando() const;
    int tocar(int evento, bool habiaEspera);

    CSistemaSonido* sistema_;
    bool cargado_ = false;
    bool activo_ = true;
    bool encolarSiOcupado_;
    std::vector<TEventoSonido> eventos_;
    CSonido* actual_ = nullptr;
    int pendiente_ = -1;
    float volumen_ = 1.0f;
};
