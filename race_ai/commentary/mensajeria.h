#pragma once
// The race commentary: a short list of texts about what happens in the race, written from the phrase file when any
// part of the AI posts a typed message, when the event bus tells of splits, merges, attacks and checkpoints, and
// by a periodic commentary of its own. The race HUD reads the list, its new-message and alert flags.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "race_ai/spine/bus_eventos_ia.h"
#include "race_ai/commentary/fichero_mensajes.h"

class CCiclista;
class CEstadoCarrera;
class CGrupo;
class EQUIPO;

// One argument of a post. Riders, groups and teams convert by themselves; the other kinds are named.
struct TArgMensaje {
    TArgMensaje() = default;
    TArgMensaje(const CCiclista* c); // NOLINT: implicit on purpose
    TArgMensaje(const CGrupo* g);    // NOLINT
    TArgMensaje(const EQUIPO* e);    // NOLINT
    static TArgMensaje ciclista(int numero) { return {VM_CICLISTA, numero}; }
    static TArgMensaje meta(int indice) { return {VM_META, indice}; }
    static TArgMensaje motivo(int indice) { return {VM_MOTIVO, indice}; }
    static TArgMensaje tiempo(int decimas) { return {VM_TIEMPO, decimas}; }

    int tipo = VM_NULO;
    int valor = -1;

private:
    TArgMensaje(int t, int v) : tipo(t), valor(v) {}
};

// Variable i (0..4, argument a..e) of a message type: its name and value kind; false when the type has none there.
bool variableDeMensaje(int tipo, int i, const char*& nombre, int& tipoValor);

class CMensajeria : public CEscuchaEventosIA {
public:
    static constexpr int MAX_MENSAJES = 10;
    static constexpr int NUM_GENERADORES = 12;
    static constexpr int ESPERA_GENERADOR = 3000; // ticks before a generator may speak again

    // Parses directorio/fichero (a failed parse is reported and what was read is kept) and listens to the bus.
    CMensajeria(std::string directorio, std::string fichero, int equipoJugador, bool todos);
    ~CMensajeria() override;
    CMensajeria(const CMensajeria&) = delete;
    CMensajeria& operator=(const CMensajeria&) = delete;

    // Posts a message of type t with its arguments in the order of the type's variables. True when a message
    // was kept.
    bool publicar(TipoMensaje t, TArgMensaje a = {}, TArgMensaje b = {}, TArgMensaje c = {}, TArgMensaje d = {},
        TArgMensaje e = {});
    // A message about one rider, given by number, as its first argument; a type whose next variable is a group
    // gets the rider's own group there (the order, state and reaction messages).
    void publicar(int tipo, int ciclista);
    void publicar(TipoMensaje t, int ciclista) { publicar(static_cast<int>(t), ciclista); }

    void desactivarTipo(int tipo);
    void deshabilitar(int tipo) { desactivarTipo(tipo); }
    bool habilitado(int tipo) const;
    void activarAviso(int tipo);
    void desactivarAviso(int tipo);
    bool aviso(int tipo) const;
    // Test-and-clear.
    bool hayNuevos();
    bool hayAviso();

    int numMensajes() const { return numMensajes_; }
    // Counted back from the newest (0); nullptr out of range.
    const CMensaje* getMensaje(int i) const;

    // Called by the engine every ten minutes of race time.
    void comentarioPeriodico();

    void procesarEvento(const PEventoIA& evento) override;

    // The race the messages are about; the current one when none is set.
    void setEstado(CEstadoCarrera* estado);
    const CFicheroMensajes& getFichero() const { return *fichero_; }
    CFicheroMensajes& getFichero() { return *fichero_; }
    // Told of every message kept, as it is written, while the race stands as the message tells it (a checker of the
    // commentary); none by default.
    void setOyente(std::function<void(const CMensaje&)> oyente) { oyente_ = std::move(oyente); }
    // Next tick at which periodic generator i may speak.
    int getSiguienteGenerador(int i) const { return siguienteGenerador_[static_cast<size_t>(i)]; }

    // Every post that passed the enabled check, with its first rider (number) or -1.
    struct TPublicado {
        int tipo;
        int ciclista;
    };
    std::string directorio;
    std::string fichero;
    int equipoJugador;
    bool todos; // comment on every rider, not only the player's team
    std::vector<TPublicado> publicados;
    int comentariosPeriodicos = 0;

private:
    CEstadoCarrera* estado() const;
    int siguienteAleatorio();
    bool generar(int generador, CEstadoCarrera& e);
    bool diferencias(int generador, CEstadoCarrera& e);
    bool terreno(int signo, CEstadoCarrera& e);
    bool equipoTirando(CEstadoCarrera& e);
    bool velocidad(bool alta, CEstadoCarrera& e);
    bool grupoMasGrande(CEstadoCarrera& e);
    bool escapadaLlegando(CEstadoCarrera& e);
    void eventoSeparacion(const CEventoSeparacion& ev);
    void eventoFusion(const CEventoFusion& ev);
    void eventoComportamiento(const CEventoComportamiento& ev);
    void eventoLlegada(const CEventoLlegada& ev);

    std::unique_ptr<CFicheroMensajes> fichero_;
    bool hayNuevos_ = false;
    // The kept messages, a ring from the oldest: a new one is written over the oldest, into room it already has.
    std::array<CMensaje, MAX_MENSAJES> mensajes_;
    int primero_ = 0;
    int numMensajes_ = 0;
    CSemillaAleatoria aleatorio_{6081975};
    std::array<bool, NUM_TIPOS_MENSAJE> habilitado_{};
    std::array<bool, NUM_TIPOS_MENSAJE> aviso_{};
    bool hayAviso_ = false;
    TVariablesMensaje pendiente_;
    // Per race, not per process: a later race starts with every generator free.
    std::array<int, NUM_GENERADORES> siguienteGenerador_{};
    CEstadoCarrera* estado_ = nullptr;
    std::function<void(const CMensaje&)> oyente_;
};
