/*
 * Loads numbered sound events from a script tree and plays them one at a time, each event cycling
 * through its variant files. reproducir decides whether a request plays, waits or is refused.
 * tocar creates and starts the sound and moves on to the next variant. actualizar, once a frame,
 * feeds the stream, lets go of a finished sound and hands the waiting event back to reproducir.
 * actual_ and pendiente_ carry this state between calls.
 */
#include "race_scene/sound/eventos_sonido.h"

#include "core/script.h"
#include "engine/sistema_sonido.h"
#include "season/lectura_script.h"

namespace {

constexpr unsigned kFlagsEvento = kSonidoStream;

} // namespace

CEventosSonido::CEventosSonido(bool encolarSiOcupado, CSistemaSonido* sistema)
    : sistema_(sistema), encolarSiOcupado_(encolarSiOcupado)
{
}

CEventosSonido::~CEventosSonido()
{
    liberar();
}

CSistemaSonido* CEventosSonido::sistema() const
{
    return sistema_ != nullptr ? sistema_ : getSistemaSonido();
}

bool CEventosSonido::cargar(const CNodoScript& arbol)
{
    if (cargado_ || arbol.esNulo() || arbol.getNumElementos() == 0)
        return false;
    const int numEventos = arbol.getValor("Events").getEntero();
    if (numEventos < 1)
        return false;
    // The list is checked against the count before anything is allocated: a huge count in a modded file must not
    // reserve memory for events that are not there.
    const CNodoScript lista = arbol.getValor("EventsList");
    if (lista.esNulo() || lista.getNumElementos() != numEventos)
        return false;
    // Filled locally and moved in only at the end, so a failure part way leaves eventos_ and
    // cargado_ as they were.
    std::vector<TEventoSonido> eventos(static_cast<std::size_t>(numEventos));
    for (int i = 0; i < numEventos; ++i) {
        const CNodoScript elemento = lista.getElemento(i);
        const int numVariantes = elemento.getNumElementos();
        if (numVariantes < 1)
            return false;
        eventos[i].variantes.reserve(static_cast<std::size_t>(numVariantes));
        for (int v = 0; v < numVariantes; ++v)
            eventos[i].variantes.emplace_back(elemento.getElemento(v).getTexto());
    }
    eventos_ = std::move(eventos);
    cargado_ = true;
    return true;
}

bool CEventosSonido::cargar(const char* ruta)
{
    if (cargado_)
        return false;
    return cargar(leerScriptRuta(ruta));
}

bool CEventosSonido::sonando() const
{
    return actual_ != nullptr && actual_->estaSonando(0);
}

int CEventosSonido::reproducir(int evento, int modo)
{
    if (!activo_ || evento < 0 || evento >= getNumEventos())
        return kRechazado;
    // A sound that ended since the last frame is let go here, not lost when the next one takes its place.
    if (actual_ != nullptr && !sonando()) {
        actual_->liberar();
        actual_ = nullptr;
    }
    // Busy: with queueing on, the request replaces any waiting event, so the last one wins;
    // otherwise it is refused and the waiting event is dropped too.
    if (actual_ != nullptr) {
        if (encolarSiOcupado_) {
            pendiente_ = evento;
            return kEsperando;
        }
        pendiente_ = -1;
        return kRechazado;
    }
    // Idle with an event waiting: that one plays first and the new one takes its place. With
    // pendiente_ 4, reproducir(7, kAhora) plays 4, leaves 7 waiting and answers kEsperando.
    if (pendiente_ >= 0) {
        const int esperaba = pendiente_;
        pendiente_ = evento;
        if (modo == kEncolar)
            return kEsperando;
        return tocar(esperaba, true);
    }
    if (modo == kEncolar) {
        pendiente_ = evento;
        return kEsperando;
    }
    return tocar(evento, false);
}

int CEventosSonido::tocar(int evento, bool habiaEspera)
{
    TEventoSonido& e = eventos_[static_cast<std::size_t>(evento)];
    CSistemaSonido* s = sistema();
    // e.siguiente only moves once creation succeeds, so a failed creation tries the same variant
    // next time.
    CSonido* sonido = s != nullptr ? s->crearSonido(e.variantes[static_cast<std::size_t>(e.siguiente)].c_str(), kFlagsEvento) : nullptr;
    if (sonido == nullptr)
        return kFallo;
    sonido->setVolumen(volumen_, 0);
    sonido->reproducir(false, 0);
    actual_ = sonido;
    if (++e.siguiente >= static_cast<int>(e.variantes.size()))
        e.siguiente = 0;
    return habiaEspera ? kEsperando : kSonando;
}

void CEventosSonido::actualizar()
{
    // Fed even when inactive, so a sound already playing goes on; only its release and the waiting
    // event are held back.
    if (actual_ != nullptr)
        actual_->actualizarStream();
    if (!activo_)
        return;
    if (actual_ != nullptr) {
        if (!actual_->estaSonando(0)) {
            actual_->liberar();
            actual_ = nullptr;
        }
    } else if (pendiente_ >= 0) {
        const int evento = pendiente_;
        // Cleared before the call, otherwise reproducir would take its waiting branch and play
        // this event while leaving a copy queued.
        pendiente_ = -1;
        reproducir(evento, kAhora);
    }
}

void CEventosSonido::liberar()
{
    if (actual_ != nullptr) {
        actual_->parar(0);
        actual_->liberar();
        actual_ = nullptr;
    }
    eventos_.clear();
    cargado_ = false;
    pendiente_ = -1;
}
