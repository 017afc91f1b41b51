// The orders panel beyond the rider card: cameras and following, the follow title, the time gaps around the
// followed group, the commentary ticker, the group chain, the stage's opening sound and the AI-event listener.
#include <cstdio>

#include "gui/control_grafico.h"
#include "gui/texto.h"
#include "race_ai/commentary/mensajeria.h"
#include "race_ai/referee/vigilante_etapa.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/spine/motor_ia.h"
#include "race_scene/cameras/gestor_camaras.h"
#include "race_scene/hud/panel_equipo.h"
#include "race_scene/hud/panel_equipo_ids.h"
#include "race_scene/riders/raton_carrera.h"
#include "race_scene/sound/eventos_sonido.h"

namespace {

using namespace panel_equipo;

// Commentary message types 0 to this value play the sound event with the same number in
// actualizarComentarios; higher types are shown without sound.
constexpr int kUltimoTipoConSonido = 43;
// These must match the host's follow-mode codes: 0 a rider, 1 a group, 2 a checkpoint.
constexpr int kModoCiclista = 0;
constexpr int kModoGrupo = 1;
constexpr int kModoMeta = 2;

// Returns 0 while the AI is not initialised, so every group-index bound that uses it rejects all
// indices.
int numGruposSeguimiento()
{
    CEstadoCarrera* e = motorIA().inicializado() ? motorIA().getEstado() : nullptr;
    return e != nullptr ? e->getGroupManager().numGrupos() : 0;
}

// Null while the AI is not initialised; every caller then leaves the commentary as it is.
CMensajeria* mensajeriaSeguimiento()
{
    CEstadoCarrera* e = motorIA().inicializado() ? motorIA().getEstado() : nullptr;
    return e != nullptr ? e->getMensajeria() : nullptr;
}

// Appends a space and the decimal number to the label, e.g. a label "Group" with 3 gives "Group
// 3".
std::string formatoSeguimiento(const std::string& texto, int n)
{
    char numero[16];
    std::snprintf(numero, sizeof numero, "%d", n);
    return texto + " " + numero;
}

} // namespace

// Converts 100-ms steps to whole seconds, truncating, then splits them into minutes and seconds;
// e.g. 754 steps gives 75 400 ms, 75 s, "1' 15''". The product is taken in long long so large step
// counts cannot overflow int.
std::string CPanelEquipo::formatearHueco(int pasos)
{
    if (pasos <= 0)
        return "-----";
    const long long s = static_cast<long long>(pasos) * 100 / 1000;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%lld' %lld''", s / 60, s % 60);
    return buffer;
}

// Hours are not wrapped at 24 and negative times show as "0:00:00 "; e.g. 3 725 400 ms gives 3725
// s, "1:02:05 ".
std::string CPanelEquipo::formatearHora(int ms)
{
    const int s = ms < 0 ? 0 : ms / 1000;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%01i:%02i:%02i ", s / 3600, (s / 60) % 60, s % 60);
    return buffer;
}

void CPanelEquipo::pulsarBotonSeguimiento(int id)
{
    switch (id) {
    case ID_CAMARA_ANTERIOR:
        if (CGestorCamaras* camaras = CGestorCamaras::getInstancia())
            camaras->anteriorCamara();
        break;
    case ID_CAMARA_SIGUIENTE:
        if (CGestorCamaras* camaras = CGestorCamaras::getInstancia())
            camaras->siguienteCamara();
        break;
    case ID_SEGUIR_CICLISTA:
    case ID_SEGUIR_GRUPO:
    case ID_SEGUIR_META:
        // The new mode is set only with a host, but the title is forced to redraw either way.
        if (hud_)
            hud_->setModoSeguimiento(id == ID_SEGUIR_CICLISTA ? kModoCiclista
                                     : id == ID_SEGUIR_GRUPO  ? kModoGrupo
                                                              : kModoMeta);
        forzarTitulo_ = true;
        break;
    case ID_ANTERIOR:
        anteriorSiguiente(-1);
        break;
    case ID_SIGUIENTE:
        anteriorSiguiente(1);
        break;
    // Index 0 is the newest message: "newer" counts down to 0 and "older" counts up to the last
    // stored message.
    case ID_MENSAJE_NUEVO:
        if (mensaje_ > 0)
            --mensaje_;
        break;
    case ID_MENSAJE_VIEJO:
        if (const CMensajeria* m = mensajeriaSeguimiento(); m && mensaje_ < m->numMensajes() - 1)
            ++mensaje_;
        break;
    case ID_IR_MENSAJE:
        irAlMensaje();
        break;
    default:
        break;
    }
}

// Moves the current follow target one step in direction paso, by mode: within the selected rider's
// group, along the group list, or across the checkpoints through the host.
void CPanelEquipo::anteriorSiguiente(int paso)
{
    if (hud_ == nullptr)
        return;
    CRatonCarrera* seleccion = CRatonCarrera::existe() ? CRatonCarrera::getInstancia() : nullptr;
    switch (hud_->getModoSeguimiento()) {
    case kModoCiclista: {
        if (seleccion == nullptr || seleccion->numSeleccionados() == 0)
            return;
        const CCiclista* c = ciclistaEn(seleccion->getSeleccionado(0));
        if (c == nullptr || c->grupo == nullptr || c->grupo->numMiembros() == 0)
            return;
        const auto& miembros = c->grupo->miembros;
        const int n = static_cast<int>(miembros.size());
        // The step wraps around the member list: with 4 members, index 0 and paso -1 give (0 - 1 +
        // 4) % 4 = 3. A rider missing from his own group's list leaves the selection unchanged.
        for (int i = 0; i < n; ++i)
            if (miembros[static_cast<std::size_t>(i)] == c) {
                const CCiclista* otro = miembros[static_cast<std::size_t>((i + paso + n) % n)];
                if (otro == nullptr)
                    return;
                // The selection is cleared before the new rider is picked so that only he is
                // selected, and the host is told to follow him only after that.
                seleccion->limpiarSeleccion();
                seleccion->seleccionar(otro->numero);
                hud_->seguirCiclista();
                return;
            }
        return;
    }
    case kModoGrupo: {
        if (seleccion == nullptr)
            return;
        const int g = hud_->grupoSeguido();
        // Groups do not wrap: the first and last groups stay put, and g of -1 (no groups) moves
        // nowhere.
        if (paso < 0 && g >= 1)
            seleccion->setGrupo(g - 1);
        else if (paso > 0 && g >= 0 && g + 1 < numGruposSeguimiento())
            seleccion->setGrupo(g + 1);
        return;
    }
    case kModoMeta:
        if (paso < 0)
            hud_->metaAnterior();
        else
            hud_->metaSiguiente();
        return;
    default:
        return;
    }
}

// Sends the view to the subject of the message now shown (index mensaje_): a rider, a group or a
// checkpoint. A rider or group id out of range is ignored.
void CPanelEquipo::irAlMensaje()
{
    const CMensajeria* m = mensajeriaSeguimiento();
    const CMensaje* mensaje = m != nullptr ? m->getMensaje(mensaje_) : nullptr;
    if (mensaje == nullptr || hud_ == nullptr)
        return;
    const int sujeto = mensaje->idSujeto();
    switch (mensaje->tipoSujeto()) {
    case SUJETO_CICLISTA:
        if (ciclistaEn(sujeto) != nullptr)
            hud_->elegirCiclista(sujeto);
        break;
    case SUJETO_GRUPO:
        if (sujeto >= 0 && sujeto < numGruposSeguimiento() && CRatonCarrera::existe()) {
            CRatonCarrera::getInstancia()->setGrupo(sujeto);
            hud_->seguirGrupo();
        }
        break;
    case SUJETO_META:
        hud_->elegirMeta(sujeto);
        break;
    default:
        break;
    }
}

// Rewrites the title only when what it names has changed or forzarTitulo_ is set, and then clears
// the flag so that a change of mode redraws it exactly once.
void CPanelEquipo::actualizarTitulo(bool ciclistaCambiado)
{
    if (hud_ == nullptr)
        return;
    switch (hud_->getModoSeguimiento()) {
    case kModoMeta: {
        const int meta = CRatonCarrera::existe() ? CRatonCarrera::getInstancia()->getMetaSeleccionada() : -1;
        if (meta != metaTitulada_ || forzarTitulo_) {
            // A checkpoint with neither place nor kind keeps its number.
            const std::string nombre = hud_->nombreEtiqueta(meta);
            setTexto(ID_TITULO, !nombre.empty() ? nombre : formatoSeguimiento(textos_[3], meta));
            metaTitulada_ = meta;
            forzarTitulo_ = false;
        }
        break;
    }
    case kModoGrupo: {
        // By the number shown: a split or a catch ahead renumbers the followed group while it keeps its place in
        // the list.
        const int g = hud_->grupoSeguido();
        // The list index is turned into a number counted from the other end: with 4 groups, index
        // 0 shows 4 and index 3 shows 1. No group gives -1 and an empty title.
        const int numero = g >= 0 ? numGruposSeguimiento() - g : -1;
        if (numero != grupoTitulado_ || forzarTitulo_) {
            setTexto(ID_TITULO, numero >= 0 ? formatoSeguimiento(textos_[1], numero) : "");
            grupoTitulado_ = numero;
            forzarTitulo_ = false;
        }
        break;
    }
    default:
        // Rider mode keeps no record of the last title, so it redraws only on a rider change or a
        // forced redraw. An index with no rider shows the label with that index, and -1 shows
        // nothing.
        if (ciclistaCambiado || forzarTitulo_) {
            const CCiclista* c = mostrado();
            setTexto(ID_TITULO, c != nullptr ? c->nombre : (ciclista_ >= 0 ? formatoSeguimiento(textos_[2], ciclista_) : ""));
            forzarTitulo_ = false;
        }
        break;
    }
}

// ID_HUECO gets the followed group's own gap and ID_HUECO_DELANTE the gap of the group just before
// it in the list; the first group has none ahead. With a followed index out of range both texts
// keep their last value.
void CPanelEquipo::actualizarHuecos()
{
    CEstadoCarrera* e = estado();
    if (e == nullptr || hud_ == nullptr)
        return;
    const int g = hud_->grupoSeguido();
    const auto& descriptores = e->getGroupManager().descriptores();
    const int n = static_cast<int>(descriptores.size());
    if (g < 0 || g >= n)
        return;
    setTexto(ID_HUECO, formatearHueco(descriptores[static_cast<std::size_t>(g)].hueco));
    setTexto(ID_HUECO_DELANTE, g == 0 ? "-----" : formatearHueco(descriptores[static_cast<std::size_t>(g - 1)].hueco));
}

// The middle icon stands for the followed group, cadena_[0] for the group before it and cadena_[2]
// for the one after; a missing neighbour's icon is hidden. Piece 2 marks the leader's group, piece
// 1 the followed group otherwise, and 0 a plain neighbour; e.g. 3 groups, followed 1, leader in 2
// give left 0, middle 1, right 2.
void CPanelEquipo::actualizarCadena()
{
    CEstadoCarrera* e = estado();
    if (e == nullptr || hud_ == nullptr)
        return;
    CGroupManager& grupos = e->getGroupManager();
    const int n = grupos.numGrupos();
    const int f = hud_->grupoSeguido();
    if (f < 0 || f >= n)
        return;
    const int l = grupoDelLider();
    const auto poner = [](CControlGrafico* g, bool visible, int pieza) {
        if (g == nullptr)
            return;
        g->setOculto(!visible);
        if (visible) {
            // One picture of three pieces, each a frame of its layer.
            g->setFrame(0);
            g->setTrozo(pieza);
        }
    };
    poner(cadena_[1], true, f == l ? 2 : 1);
    if (n == 1) {
        poner(cadena_[0], false, 0);
        poner(cadena_[2], false, 0);
    } else if (f == 0) {
        poner(cadena_[0], false, 0);
        poner(cadena_[2], true, l == f + 1 ? 2 : 0);
    } else if (f == n - 1) {
        poner(cadena_[2], false, 0);
        poner(cadena_[0], true, l == f - 1 ? 2 : 0);
    } else {
        poner(cadena_[2], true, l == f + 1 ? 2 : 0);
        poner(cadena_[0], true, l == f - 1 ? 2 : 0);
    }
}

// A new message replaces the shown one and sends the reader back to index 0. Without one, the
// message at mensaje_ is shown, or a blank line when that index holds none. The sound player is
// updated on every call, even without a commentary store.
void CPanelEquipo::actualizarComentarios()
{
    CMensajeria* m = mensajeriaSeguimiento();
    CEventosSonido* sonidos = hud_ ? hud_->getEventosSonido() : nullptr;
    if (m != nullptr) {
        const CMensaje* nuevo = m->hayNuevos() ? m->getMensaje(0) : nullptr;
        if (nuevo != nullptr) {
            setTexto(ID_HORA_MENSAJE, formatearHora(nuevo->tiempo));
            setTexto(ID_MENSAJE, nuevo->texto);
            mensaje_ = 0;
            // The sound event number is the message type itself; it plays at once, and only when
            // the panel's sounds are on.
            if (nuevo->tipo >= 0 && nuevo->tipo <= kUltimoTipoConSonido && sonidos_ && sonidos != nullptr)
                sonidos->reproducir(nuevo->tipo, CEventosSonido::kAhora);
        } else if (const CMensaje* viejo = m->getMensaje(mensaje_); viejo != nullptr && mensaje_ >= 0) {
            setTexto(ID_HORA_MENSAJE, formatearHora(viejo->tiempo));
            setTexto(ID_MENSAJE, viejo->texto);
        } else
            setTexto(ID_MENSAJE, "");
        // While the commentary store raises a warning, the driver's time factor is set to 1 on
        // every call.
        if (m->hayAviso() && hud_ != nullptr)
            hud_->setVelocidad(1);
    }
    if (sonidos != nullptr)
        sonidos->actualizar();
}

// Picks the sound from the race kind plus the stage index; e.g. kind 2 on stage 3 gives 47. Other
// kinds always use 108, whatever the stage. The sound is queued behind what is playing, unlike the
// commentary sounds.
void CPanelEquipo::anunciarEtapa(const CInterfazContextoCarrera* contexto)
{
    CEventosSonido* sonidos = hud_ ? hud_->getEventosSonido() : nullptr;
    if (contexto == nullptr || sonidos == nullptr || !sonidos_)
        return;
    const int e = contexto->getEtapaActual();
    int evento = 108;
    switch (contexto->getTipoCarrera()) {
    case 1:
        evento = 87 + e;
        break;
    case 2:
        evento = 44 + e;
        break;
    case 3:
        evento = 66 + e;
        break;
    default:
        break;
    }
    sonidos->reproducir(evento, CEventosSonido::kEncolar);
}

void CEscuchaEventosHUD::procesarEvento(const PEventoIA& evento)
{
    if (!evento || hud_ == nullptr)
        return;
    CRatonCarrera* seleccion = CRatonCarrera::existe() ? CRatonCarrera::getInstancia() : nullptr;
    if (seleccion == nullptr)
        return;
    const int modo = hud_->getModoSeguimiento();
    // Selects the last checkpoint (-1 when the course has none) and then switches to checkpoint
    // mode.
    const auto aLaMeta = [&] {
        const int ultima = hud_->numEtiquetas() - 1;
        seleccion->setMetaSeleccionada(ultima);
        hud_->setModoSeguimiento(kModoMeta);
    };
    switch (evento->tipo) {
    case LLEGADA_GRUPO: {
        // The AI tells of every checkpoint crossing; the first crossing of the finish is the first arrival.
        const auto* llegada = dynamic_cast<const CEventoLlegada*>(evento.get());
        CEstadoCarrera* estado = motorIA().inicializado() ? motorIA().getEstado() : nullptr;
        const CVigilanteEtapa* vigilante = estado != nullptr ? estado->getVigilante() : nullptr;
        // The event must have its marca flag set and be at the referee's last checkpoint;
        // crossings of earlier checkpoints are ignored.
        if (llegada != nullptr && vigilante != nullptr && llegada->marca && llegada->meta == vigilante->numMetas() - 1) {
            // Group 0 is selected and group mode switched on, whatever was being followed before.
            seleccion->setGrupo(0);
            hud_->setModoSeguimiento(kModoGrupo);
        }
        break;
    }
    case FIN_GRUPO:
    case GRUPO_VACIO: {
        const auto* e = dynamic_cast<const CEventoGrupo*>(evento.get());
        const int grupo = e != nullptr && e->grupo != nullptr ? e->grupo->numero : -1;
        if (grupo < 0)
            break;
        // The event's group number is compared with the selection's group; in rider mode only
        // FIN_GRUPO counts, so an emptied group never moves a followed rider's view.
        if (modo == kModoGrupo && grupo == seleccion->getGrupo())
            aLaMeta();
        else if (evento->tipo == FIN_GRUPO && modo == kModoCiclista && seleccion->numSeleccionados() > 0) {
            CEstadoCarrera* estado = motorIA().inicializado() ? motorIA().getEstado() : nullptr;
            const int r = seleccion->getSeleccionado(0);
            const CCiclista* c = estado != nullptr && r >= 0 && r < estado->numCiclistas() ? estado->getCiclista(r)
                                                                                             : nullptr;
            if (c != nullptr && c->grupo != nullptr && c->grupo->numero == grupo)
                aLaMeta();
        }
        break;
    }
    default:
        break;
    }
}
