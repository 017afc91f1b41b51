/*
 * Carries out an order given to a rider. tipo selects the handler that ejecutar runs on each step,
 * and a, b and c hold that type's progress: phases of watching and helping, the attack's moving-up
 * flag, pulling's flags, a watched blackboard's id, or the group id of a drop back. Orders that
 * need a multi-tick action create it, hand it to the rider's brain and keep only its id in accion;
 * accionPropia matches that id against the brain's current action, so the order sees when its
 * action was replaced. cumplida marks the order done, and reiniciar clears everything back to
 * NINGUNA.
 */
#include "race_ai/decisions/corden.h"

#include <memory>

#include "core/formato.h"
#include "core/informe_error.h"
#include "race_ai/decisions/accion.h"
#include "race_ai/decisions/accion_atacar.h"
#include "race_ai/decisions/accion_retrasarse.h"
#include "race_ai/decisions/accion_seguir.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/formations/gcomp.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/decisions/listas_acciones.h"
#include "race_ai/decisions/maniobras.h"
#include "race_ai/commentary/mensajeria.h"

namespace {
constexpr const char* ERROR_TIPO = "TIPO DE ORDEN ABSURDA EN CORDEN TOSTRING";
constexpr const char* ERROR_ESTADO_AYUDAR = "ESTADO ABSURDO EN ORDEN VIGILAR";
constexpr const char* CLAVE_DISTANCIA_VIGILAR = "or_distancia_vigilar";
constexpr const char* CLAVE_ESFUERZO_VIGILAR = "or_esfuerzo_vigilar";
constexpr const char* CLAVE_DISTANCIA_AYUDAR = "or_distancia_ayudar";
constexpr const char* CLAVE_ESFUERZO_AYUDAR = "or_esfuerzo_ayudar";
constexpr const char* CLAVE_ESPERA_RETRASO = "or_espera_retraso";
constexpr const char* CLAVE_ABANDONAR_RETRASO = "or_abandonar_retraso";
constexpr const char* CLAVE_TIRAR_ESFUERZO = "or_tirar_esfuerzo";
constexpr const char* CLAVE_TIRAR_CANSANCIO = "or_tirar_cansancio";
// Indexed by tipo in the order of the order types; toString formats AYUDAR and ATACAR itself, so
// only those types may sit on the null slots.
constexpr const char* kTextos[] = {
    "ORDER: NONE\n",
    "ORDER WORK\n",
    "ORDER DO NOT WORK\n",
    "ORDER WATCH\n",
    nullptr,
    nullptr,
    "ORDER EAT\n",
    "ORDER WATCH THE MOVES\n",
    "ORDER SPRINT\n",
    "ORDER SET RHYTHM\n",
    "ORDER DROP BACK\n",
    "ORDER MOVE UP\n",
    "ORDER MOVE BACK\n",
    "ORDER PULL\n",
    "ORDER QUIT\n",
};
constexpr float ESFUERZO_MINIMO_RITMO = 40.0f; // lowest target effort an absolute rhythm order may set
constexpr int PLAZAS_DETRAS_CABEZA = 5;        // an attacker this many places behind the head moves up first

// Nothing is sent when the race has no messaging; each argument is wrapped in TArgMensaje.
template <typename... Args> void mensaje(TipoMensaje t, Args... args)
{
    if (CMensajeria* m = mensajeriaCarrera())
        m->publicar(t, TArgMensaje(args)...);
}

// The race's group list runs from the rearmost group to the leading one.
const CGrupo* grupoVecino(const CGrupo* g, int paso)
{
    // g->numero is taken as the group's index: numero 2 with paso -1 gives group 1, the one
    // behind; out of range, or no race, gives null.
    CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    if (!e || !g)
        return nullptr;
    const int i = g->numero + paso;
    return i >= 0 && i < e->getGroupManager().numGrupos() ? e->getGroupManager().getGrupo(i) : nullptr;
}

// Null when there is no race, no action lists or no group.
PIZARRA* pizarraDeGrupo(int tipo, const CGrupo* g)
{
    const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    CListasAcciones* l = e ? e->getListas() : nullptr;
    return l && g ? l->buscar(tipo, g->id) : nullptr;
}

// The blackboard holds the rider's current action.
bool enPizarra(const PIZARRA* p, const CCiclista* c)
{
    // Only the rider's current action counts, so a rider whose joined action was replaced is not
    // on the blackboard.
    const CAccion* a = c->cerebro.getAccion();
    return p && a && p->contiene(a->id);
}

float porcentajeCansancio(const CCiclista* c)
{
    const CEstadoFisico& f = c->getEstadoFisico();
    // Zero energy reads as 100 to avoid the division; cansancio 30 with energia 60 gives 50.
    return f.energia > 0.0f ? f.cansancio / f.energia * 100.0f : 100.0f;
}
} // namespace

TAjustesOrden CORDEN::aj_;

// Without a race file the fields keep their last values.
void TAjustesOrden::leer()
{
    const CInitFile* f = ficheroCarrera();
    if (!f)
        return;
    distanciaVigilar = f->getInt(CLAVE_DISTANCIA_VIGILAR);
    esfuerzoVigilar = f->getFloat(CLAVE_ESFUERZO_VIGILAR);
    distanciaAyudar = f->getInt(CLAVE_DISTANCIA_AYUDAR);
    esfuerzoAyudar = f->getFloat(CLAVE_ESFUERZO_AYUDAR);
    esperaRetraso = f->getInt(CLAVE_ESPERA_RETRASO);
    abandonarRetraso = f->getInt(CLAVE_ABANDONAR_RETRASO);
    tirarEsfuerzo = f->getFloat(CLAVE_TIRAR_ESFUERZO);
    tirarCansancio = f->getFloat(CLAVE_TIRAR_CANSANCIO);
}

CORDEN::CORDEN(CCiclista* c) : ciclista(c)
{
    aj_.leer();
}

// The rider's action is not touched; callers that must drop it clear it first.
void CORDEN::reiniciar()
{
    tipo = NINGUNA;
    cumplida = false;
    a = b = c = 0;
    objetivo = nullptr;
    accion = 0;
}

// accion 0 means none; a brain that has since been given another action yields null.
CAccion* CORDEN::accionPropia() const
{
    CAccion* actual = ciclista->cerebro.getAccion();
    return accion != 0 && actual && actual->id == accion ? actual : nullptr;
}

// The brain's action is cleared only when it is still this order's, so an action set by something
// else survives.
void CORDEN::cumplir()
{
    if (accionPropia())
        ciclista->cerebro.setAccion(nullptr);
    accion = 0;
    cumplida = true;
}

void CORDEN::ejecutar()
{
    // An order without a rider does nothing.
    if (!ciclista)
        return;
    CEstadoFisico& f = ciclista->getEstadoFisico();
    switch (tipo) {
    case NINGUNA:
    // A sprint order needs no work here.
    case SPRINTAR:
        break;
    case COLABORAR:
        colaborar();
        break;
    case NO_COLABORAR:
        noColaborar();
        break;
    case VIGILAR:
        vigilar();
        break;
    case AYUDAR:
        ayudar();
        break;
    case ATACAR:
        atacar();
        break;
    case COMER:
        // Eating is done in a single step.
        f.comer();
        cumplida = true;
        break;
    case VIGILAR_CORTE:
        vigilarCorte();
        break;
    case MODIFICAR_RITMO:
        // Nonzero b makes a relative step, up by a when b is 1 or more, down otherwise: effort 70,
        // a 5, b -1 gives 65. An absolute a is used only between 40 and the rider's maximum; this
        // order never marks itself done.
        if (b != 0)
            f.setEsfuerzoObjetivo(f.esfuerzoObjetivo + static_cast<float>(b >= 1 ? a : -a));
        else if (static_cast<float>(a) >= ESFUERZO_MINIMO_RITMO && static_cast<float>(a) <= f.esfuerzoMaximo)
            f.setEsfuerzoObjetivo(static_cast<float>(a));
        break;
    case RETRASARSE:
        retrasarse();
        break;
    case AVANZAR:
        avanzar();
        break;
    case RETROCEDER:
        retroceder();
        break;
    case TIRAR:
        tirar();
        break;
    case ABANDONAR:
        // Quitting is left to the rider's reactions.
        ciclista->cerebro.getReacciones().abandonar();
        break;
    default:
        break;
    }
}

void CORDEN::colaborar()
{
    ::colaborar(ciclista);
    // Reports a failure when the rider is still not pulling after the call.
    if (!ciclista->cerebro.estaTirando())
        mensaje(ORDER_COLLABORATE_FAIL, ciclista, ciclista->grupo);
}

void CORDEN::noColaborar()
{
    dejarDeColaborar(ciclista);
    if (ciclista->cerebro.estaTirando())
        mensaje(ORDER_NO_COLLABORATE_FAIL, ciclista, ciclista->grupo);
}

void CORDEN::avanzar()
{
    const int tipoComp = tipoComportamiento(ciclista);
    const int estado = estadoIndividual(ciclista);
    // A peloton tail first stops collaborating and the body moves up; a breakaway rider
    // collaborates.
    if (tipoComp == CP_PELOTON) {
        if (estado == PL_COLA)
            dejarDeColaborar(ciclista);
        else if (estado == PL_CUERPO)
            adelantarEnPeloton(ciclista);
    } else if (tipoComp == CP_ESCAPADOS) {
        ::colaborar(ciclista);
    }
}

void CORDEN::retroceder()
{
    const int tipoComp = tipoComportamiento(ciclista);
    const int estado = estadoIndividual(ciclista);
    // Leader and head stop collaborating and the body drops back; the tail is left as it is.
    if (tipoComp == CP_PELOTON) {
        if (estado == PL_LIDER || estado == PL_CABEZA)
            dejarDeColaborar(ciclista);
        else if (estado == PL_CUERPO)
            retrasarEnPeloton(ciclista);
    } else if (tipoComp == CP_ESCAPADOS) {
        dejarDeColaborar(ciclista);
    }
}

// Returns false, doing nothing, when the target is not on the group's attack blackboard or rides
// behind the rider (higher row). Otherwise vigila decides: failing ends the order with a message,
// passing joins the attack as the order's own action.
bool CORDEN::vigilarAtaque()
{
    CCiclista* w = objetivo;
    if (!enPizarra(pizarraDeGrupo(PIZARRA_ATAQUE, ciclista->grupo), w) || w->fila > ciclista->fila)
        return false;
    if (!ciclista->getEstadoFisico().vigila()) {
        ciclista->cerebro.setAccion(nullptr);
        accion = 0;
        cumplida = true;
        mensaje(ORDER_WATCH_FAIL, ciclista, w, ciclista->grupo, w->grupo);
        return true;
    }
    auto nueva = std::make_unique<CAccionAtacar>(ciclista);
    accion = nueva->id;
    ciclista->cerebro.setAccion(std::move(nueva));
    b = VIGILAR_ATACANDO;
    return true;
}

void CORDEN::vigilar()
{
    CCiclista* w = objetivo;
    // The target gone, or in another group while being watched alongside, ends the order with a
    // failure.
    if (!w || !w->grupo || (b == VIGILAR_AL_LADO && w->grupo != ciclista->grupo)) {
        if (w)
            mensaje(ORDER_WATCH_FAIL, ciclista, w, ciclista->grupo, w->grupo);
        ciclista->cerebro.setAccion(nullptr);
        reiniciar();
        cumplida = true;
        return;
    }
    // Counts a pause down: b above 4 drops by one per step, and from 4 or less it returns
    // alongside, as 6, 5, 4, then alongside.
    if (b > VIGILAR_ATACANDO) {
        b = b > 4 ? b - 1 : VIGILAR_AL_LADO;
        return;
    }
    if (b == VIGILAR_AL_LADO) {
        // More than distanciaVigilar rows behind the target starts a follow, with half that value
        // as its limit.
        if (ciclista->fila - w->fila > aj_.distanciaVigilar) {
            auto nueva = std::make_unique<CAccionSeguir>(ciclista, w, aj_.distanciaVigilar / 2);
            accion = nueva->id;
            ciclista->cerebro.setAccion(std::move(nueva));
            b = VIGILAR_ACERCANDOSE;
        } else {
            vigilarAtaque();
        }
        return;
    }
    if (b == VIGILAR_ACERCANDOSE) {
        // The target left the group: the follow is dropped and the next step, alongside, ends the
        // order if they are still apart.
        if (w->grupo != ciclista->grupo) {
            if (accionPropia())
                ciclista->cerebro.setAccion(nullptr);
            accion = 0;
            b = VIGILAR_AL_LADO;
            return;
        }
        // Having passed the target, the rider stops following and pauses.
        if (w->fila > ciclista->fila) {
            ciclista->cerebro.setAccion(nullptr);
            accion = 0;
            b = VIGILAR_PAUSA;
            return;
        }
        if (enPizarra(pizarraDeGrupo(PIZARRA_ATAQUE, ciclista->grupo), w) && vigilarAtaque())
            return;
    }
    // Shared by the approach and the attack: a replaced action goes back alongside, a finished one
    // pauses.
    CAccion* propia = accionPropia();
    if (!propia) {
        accion = 0;
        b = VIGILAR_AL_LADO;
    } else if (propia->finalizada) {
        ciclista->cerebro.setAccion(nullptr);
        accion = 0;
        b = VIGILAR_PAUSA;
    }
}

void CORDEN::ayudar()
{
    CCiclista* m = objetivo;
    // A missing target or one without a group ends the order without a message.
    if (!m || !m->grupo) {
        ciclista->cerebro.setAccion(nullptr);
        reiniciar();
        cumplida = true;
        return;
    }
    const bool mismoGrupo = m->grupo == ciclista->grupo;
    const bool retrasandose = enPizarra(pizarraDeGrupo(PIZARRA_RETRASO, ciclista->grupo), m);
    // Squared to compare with distanciaCuadrada: distanciaAyudar 4 gives 16.
    const int lejos = aj_.distanciaAyudar * aj_.distanciaAyudar;
    switch (b) {
    // Alongside: another group fails the order; both pulling needs nothing; the leader dropping
    // back is joined; far away starts the approach; otherwise the rider copies whether the leader
    // pulls.
    case AYUDAR_AL_LADO:
        if (!mismoGrupo) {
            mensaje(ORDER_HELP_FAIL, ciclista, m, ciclista->grupo, m->grupo);
            ciclista->cerebro.setAccion(nullptr);
            reiniciar();
            cumplida = true;
        } else if (ciclista->cerebro.estaTirando() && m->cerebro.estaTirando()) {
        } else if (retrasandose) {
            b = AYUDAR_RETRASANDOSE;
        } else if (distanciaCuadrada(ciclista, m) > lejos) {
            b = AYUDAR_ACERCANDOSE;
        } else if (m->cerebro.estaTirando()) {
            ::colaborar(ciclista);
        } else {
            dejarDeColaborar(ciclista);
        }
        break;
    case AYUDAR_ACERCANDOSE:
        // The leader started dropping back: the follow is dropped and the rider drops back too.
        if (retrasandose) {
            b = AYUDAR_RETRASANDOSE;
            ciclista->cerebro.setAccion(nullptr);
            accion = 0;
        } else if (mismoGrupo && distanciaCuadrada(ciclista, m) > lejos) {
            // The follow is created once per approach; once near, or in another group, the branch
            // below returns alongside.
            if (accion == 0) {
                auto nueva = std::make_unique<CAccionSeguir>(ciclista, m, aj_.distanciaAyudar / 2);
                accion = nueva->id;
                ciclista->cerebro.setAccion(std::move(nueva));
            }
        } else {
            ciclista->cerebro.setAccion(nullptr);
            accion = 0;
            b = AYUDAR_AL_LADO;
        }
        break;
    case AYUDAR_RETRASANDOSE: {
        // One drop back per phase; when it finishes or is replaced the rider goes back alongside.
        if (accion == 0) {
            auto nueva = std::make_unique<CAccionRetrasarse>(ciclista);
            accion = nueva->id;
            ciclista->cerebro.setAccion(std::move(nueva));
        }
        const CAccion* propia = accionPropia();
        if (!propia || propia->finalizada) {
            if (propia)
                ciclista->cerebro.setAccion(nullptr);
            accion = 0;
            b = AYUDAR_AL_LADO;
        }
        break;
    }
    default:
        // Any other phase is reported and left as it is.
        reportarError(ERROR_ESTADO_AYUDAR);
        break;
    }
}

// b is 0 while attacking, which toString shows as ATTACK.
void CORDEN::iniciarAtaque()
{
    auto nueva = std::make_unique<CAccionAtacar>(ciclista);
    accion = nueva->id;
    b = 0;
    ciclista->cerebro.setAccion(std::move(nueva));
}

void CORDEN::atacar()
{
    // Deciding: a sprinting group clears the order, non-peloton riders attack at once, the
    // peloton's tail first stops collaborating, and the body attacks only from the front quarter,
    // else sets b to move up first.
    if (accion == 0 && b == 0) {
        if (comportamientoDeGrupo(ciclista->grupo, CP_SPRINT)) {
            reiniciar();
            return;
        }
        if (tipoComportamiento(ciclista) != CP_PELOTON) {
            iniciarAtaque();
            return;
        }
        const int estado = estadoIndividual(ciclista);
        if (estado == PL_CUERPO) {
            const GComp* peloton = ciclista->cerebro.getComportamiento()->comportamiento;
            // With 40 members, places 0 to 9 attack at once and place 10 or further moves up
            // first.
            if (puestoEnPeloton(ciclista) < peloton->numMiembros() / 4)
                iniciarAtaque();
            else
                b = 1;
        } else if (estado == PL_COLA) {
            dejarDeColaborar(ciclista);
        } else {
            iniciarAtaque();
        }
        return;
    }
    if (accion == 0) {
        // Moving up before the attack.
        if (tipoComportamiento(ciclista) == CP_PELOTON) {
            const int puesto = puestoEnPeloton(ciclista);
            const GComp* peloton = ciclista->cerebro.getComportamiento()->comportamiento;
            // Moving up continues while the place is in the back three quarters and more than 5
            // behind the head: with 40 members place 12 moves up, place 8 attacks; with 12 members
            // place 4 attacks.
            if (puesto >= peloton->numMiembros() / 4 && puesto > PLAZAS_DETRAS_CABEZA) {
                adelantarEnPeloton(ciclista);
                return;
            }
        }
        iniciarAtaque();
        return;
    }
    CAccion* propia = accionPropia();
    // The brain replaced the attack: the order is done without a message.
    if (!propia) {
        accion = 0;
        cumplida = true;
        return;
    }
    if (!propia->finalizada)
        return;
    // Success names the rider's group and the group behind it.
    if (propia->exito)
        mensaje(ORDER_ATTACK_SUCCESS, ciclista, ciclista->grupo, grupoVecino(ciclista->grupo, -1));
    else
        mensaje(ORDER_ATTACK_FAIL, ciclista, ciclista->grupo);
    cumplir();
}

void CORDEN::vigilarCorte()
{
    PIZARRA* actual = pizarraDeGrupo(PIZARRA_ATAQUE, ciclista->grupo);
    // a holds the id of the watched attack blackboard; until one exists the rider moves up inside
    // the peloton.
    if (a == 0) {
        if (actual) {
            a = actual->id;
        } else if (tipoComportamiento(ciclista) == CP_PELOTON) {
            const int estado = estadoIndividual(ciclista);
            if (estado == PL_COLA)
                dejarDeColaborar(ciclista);
            else if (estado == PL_CUERPO)
                adelantarEnPeloton(ciclista);
        }
        return;
    }
    // The watched blackboard is gone (the attack ended, or the rider's group changed): the watch failed.
    if (!actual || actual->id != a) {
        mensaje(ORDER_WATCH_FOR_BREAKAWAYS_FAIL, ciclista, ciclista->grupo);
        a = 0;
        cumplida = true;
        return;
    }
    // Nothing to judge before the attack has started.
    if (!actual->haComenzado())
        return;
    bool delante = false;
    // Looks for a blackboard member in the rider's group riding ahead of him.
    for (const CAccionColectiva* m : actual->miembros)
        delante = delante || (m->ciclista != ciclista && m->ciclista->grupo == ciclista->grupo &&
                                 m->ciclista->fila < ciclista->fila);
    if (!delante)
        return;
    // Passing vigila turns the order into ATACAR with its action already joined to the same
    // blackboard, so atacar carries on from the next step.
    if (ciclista->getEstadoFisico().vigila()) {
        tipo = ATACAR;
        a = 0;
        iniciarAtaque();
    } else {
        mensaje(ORDER_WATCH_FOR_BREAKAWAYS_FAIL, ciclista, ciclista->grupo);
        a = 0;
        cumplida = true;
    }
}

void CORDEN::retrasarse()
{
    // b keeps the group id at the start; 0 stands for no group.
    const int grupo = ciclista->grupo ? ciclista->grupo->id : 0;
    auto empezar = [&] {
        auto nueva = std::make_unique<CAccionRetrasarse>(ciclista, aj_.esperaRetraso, aj_.abandonarRetraso);
        // Remembered, so that the next step finds it current and does not start yet another one.
        accion = nueva->id;
        ciclista->cerebro.setAccion(std::move(nueva));
    };
    if (accion == 0) {
        empezar();
        b = grupo;
        return;
    }
    CAccion* propia = accionPropia();
    // A replaced action is started again in the same group; in another group the order is done
    // without a message.
    if (!propia) {
        if (grupo != b)
            cumplida = true;
        else
            empezar();
        return;
    }
    if (!propia->finalizada)
        return;
    // Success names the rider's group and the one ahead of it.
    if (propia->exito && ciclista->grupo) {
        if (const CGrupo* siguiente = grupoVecino(ciclista->grupo, 1))
            mensaje(ORDER_FALLBEHIND_SUCCESS, ciclista, ciclista->grupo, siguiente);
    }
    cumplir();
}

// Gives up pulling: normal effort, done, with a failure message.
void CORDEN::rendirse()
{
    fijarEsfuerzoObjetivo(ciclista, CEstadoFisico::ESFUERZO_NORMAL);
    cumplida = true;
    mensaje(ORDER_CARRY_GROUP_FAIL, ciclista, ciclista->grupo);
}

// a marks that the effort was raised, b that the lead was reached and reported, c that
// collaborating was tried once. Fatigue above tirarCansancio ends the order: cansancio 45 of
// energia 60 is 75, over 70.
void CORDEN::tirar()
{
    CEstadoFisico& f = ciclista->getEstadoFisico();
    if (porcentajeCansancio(ciclista) > aj_.tirarCansancio) {
        if (b) {
            dejarDeColaborar(ciclista);
            mensaje(ORDER_CARRY_GROUP_END, ciclista, ciclista->grupo);
        } else {
            mensaje(ORDER_CARRY_GROUP_FAIL, ciclista, ciclista->grupo);
        }
        fijarEsfuerzoObjetivo(ciclista, CEstadoFisico::ESFUERZO_NORMAL);
        cumplida = true;
        return;
    }
    const int tipoComp = tipoComportamiento(ciclista);
    // Outside a peloton or breakaway the rider gives up.
    if (tipoComp != CP_PELOTON && tipoComp != CP_ESCAPADOS) {
        rendirse();
        return;
    }
    if (!a) {
        // The effort is only raised, never lowered.
        if (f.esfuerzoObjetivo < aj_.tirarEsfuerzo)
            fijarEsfuerzoObjetivo(ciclista, aj_.tirarEsfuerzo);
        a = 1;
    }
    const int estado = estadoIndividual(ciclista);
    if (estado == PL_LIDER) {
        if (!b) {
            mensaje(ORDER_CARRY_GROUP_SUCCESS, ciclista, ciclista->grupo);
            b = 1;
        }
        seguirEnCabeza(ciclista);
        return;
    }
    if (tipoComp == CP_ESCAPADOS) {
        if (estado == ES_PAQUETE) {
            // Still in the paquete after one try to collaborate, the rider gives up.
            if (c) {
                rendirse();
            } else {
                ::colaborar(ciclista);
                c = 1;
            }
        }
        return;
    }
    // At the head the rider waits to reach the lead.
    if (estado == PL_CABEZA)
        return;
    if (estado == PL_CUERPO) {
        if (c) {
            rendirse();
        } else {
            ::colaborar(ciclista);
            c = 3;
        }
        return;
    }
    // The tail first stops collaborating, as in avanzar.
    dejarDeColaborar(ciclista);
}

void CORDEN::toString(std::string& texto) const
{
    // Types out of range are reported before kTextos is indexed.
    if (tipo < 0 || tipo > ABANDONAR) {
        reportarError(ERROR_TIPO);
        return;
    }
    if (tipo == AYUDAR) {
        // Without a target the rider number shown is a.
        anadirFormato(texto, "ORDER HELP: RIDER %d STATE %d\n", objetivo ? objetivo->numero : a, b);
    } else if (tipo == ATACAR) {
        // No action yet is DECIDING; with an action b 0 is ATTACK and other values are MOVING UP.
        const char* fase = accion == 0 ? "DECIDING" : b == 0 ? "ATTACK" : "MOVING UP";
        anadirFormato(texto, "ORDER ATTACK: %s, DONE %d\n", fase, cumplida ? 1 : 0);
    } else {
        texto += kTextos[tipo];
    }
}
