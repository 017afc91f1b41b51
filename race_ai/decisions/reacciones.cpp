#include "race_ai/decisions/reacciones.h"

#include <memory>

#include "core/informe_error.h"
#include "race_ai/decisions/accion.h"
#include "race_ai/decisions/accion_retrasarse.h"
#include "race_ai/decisions/accion_sprint.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/formations/gcomp.h"
#include "race_ai/formations/gcomp_sprint.h"
#include "race_ai/road/grupo.h"
#include "race_ai/formations/icomp_peloton.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/decisions/maniobras.h"
#include "race_ai/commentary/mensajeria.h"
#include "race_ai/teams/reglas_rol.h"

namespace {
constexpr const char* CLAVE_MARGEN_ESFUERZO = "rc_margen_esfuerzo";
constexpr const char* CLAVE_MUY_CANSADO = "rc_muy_cansado";
constexpr const char* CLAVE_PENDIENTE_DESCOLGARSE = "rc_pendiente_descolgarse";
constexpr const char* CLAVE_DESCOLGARSE_SIN_RITMO = "rc_descolgarse_sin_ritmo";
constexpr const char* ERROR_TIPO = "TIPO DE REACCION ABSURDO EN REACCIONES";
constexpr const char* ERROR_EVENTO = "EVENTO NO ESPERADO RECIBIDO EN REACCIONES";
} // namespace

CReacciones::CReacciones(CCiclista* c) : ciclista(c)
{
    if (const CInitFile* f = ficheroCarrera()) {
        margenEsfuerzo = f->getFloat(CLAVE_MARGEN_ESFUERZO);
        muyCansado = f->getFloat(CLAVE_MUY_CANSADO);
        pendienteDescolgarse = f->getFloat(CLAVE_PENDIENTE_DESCOLGARSE);
        if (f->existe(CLAVE_DESCOLGARSE_SIN_RITMO))
            descolgarseSinRitmo = f->getInt(CLAVE_DESCOLGARSE_SIN_RITMO) != 0;
    }
    busEventosIA().suscribirMientras(this, SEP_GRUPO, tipo.oye());
    busEventosIA().suscribirMientras(this, FUS_GRUPOS, tipo.oye());
}

CReacciones::~CReacciones()
{
    busEventosIA().desuscribir(this);
}

void CReacciones::terminarAccion()
{
    ciclista->cerebro.setAccion(nullptr);
    accion_ = 0;
}

void CReacciones::tick()
{
    const CEstadoFisico& f = ciclista->getEstadoFisico();
    if (!activa && f.ajustes().cansancioExtenuacion * f.energia <= f.cansancio) {
        activa = true;
        tipo = REACCION_EXTENUACION;
    }
    switch (tipo) {
    case REACCION_NINGUNA:
        break;
    case REACCION_EXTENUACION:
        extenuacion();
        break;
    case REACCION_ABANDONO:
        if (tipoComportamiento(ciclista) != CP_RETIRARSE)
            ponerEnComportamiento(ciclista, CP_RETIRARSE);
        else if (retiradaColocada(ciclista))
            retirarDeCarrera(ciclista);
        break;
    case REACCION_CORTE:
        if (tipoComportamiento(ciclista) != CP_CORTE)
            ponerEnComportamiento(ciclista, CP_CORTE, filaCorte);
        break;
    case REACCION_SPRINT: {
        const CAccion* a = ciclista->cerebro.getAccion();
        // The action may have been destroyed by someone else: then the sprint is over too.
        if (!a || a->id != accion_ || a->finalizada) {
            if (a && a->id == accion_)
                terminarAccion();
            accion_ = 0;
            activa = false;
            tipo = REACCION_NINGUNA;
        }
        break;
    }
    default:
        reportarError(ERROR_TIPO);
        break;
    }
}

void CReacciones::extenuacion()
{
    CEstadoFisico& f = ciclista->getEstadoFisico();
    // Remaining energy per ten thousand of the energy, so that the rule holds for every size of reserve.
    const float restante = f.energia > 0.0f ? (f.energia - f.cansancio) / f.energia * 10000.0f : 0.0f;
    if (restante >= static_cast<float>(RECUPERADO)) {
        activa = false;
        tipo = REACCION_NINGUNA;
        cuenta = 0;
        soltandose = false;
        if (iniciada) {
            const CAccion* a = ciclista->cerebro.getAccion();
            if (a && a->id == accion_)
                terminarAccion();
            iniciada = false;
        }
        return;
    }
    if (iniciada) {
        const CAccion* a = ciclista->cerebro.getAccion();
        if (!a || a->id != accion_) {
            iniciada = false;
        } else if (a->finalizada) {
            terminarAccion();
            iniciada = false;
        }
        return;
    }
    // Riding easy, an exhausted rider waits; one the bunch's speed asks more of than he can give is not riding easy.
    if (f.esfuerzo <= ESFUERZO_TRANQUILO && !soltandose)
        return;
    if (cuenta > 0) {
        if (--cuenta == 0) {
            soltandose = false;
            auto accion = std::make_unique<CAccionRetrasarse>(ciclista, ESPERA_RETRASO, ABANDONO_RETRASO);
            accion_ = accion->id;
            ciclista->cerebro.setAccion(std::move(accion));
            iniciada = true;
            if (CMensajeria* m = mensajeriaCarrera())
                m->publicar(REACTION_TIRED_FALLBEHIND, ciclista, ciclista->grupo);
        }
        return;
    }
    if (f.esfuerzoObjetivo > ESFUERZO_EXTENUADO)
        fijarEsfuerzoObjetivo(ciclista, ESFUERZO_EXTENUADO);
    if (!ciclista->grupo || ciclista->grupo->numMiembros() <= 1)
        return;
    const int comp = tipoComportamiento(ciclista);
    const int antes = estadoIndividual(ciclista);
    bool aviso = false;
    if (comp == CP_PELOTON) {
        if (antes == PL_LIDER || antes == PL_CABEZA)
            dejarDeColaborar(ciclista);
        else if (antes == PL_CUERPO) {
            retrasarEnPeloton(ciclista);
            // Uphill the back of the bunch is no shelter: a rider who cannot hold the pace lets the group go.
            if (pendienteGrupo(ciclista) >= pendienteDescolgarse && !aguantaElRitmo())
                cuenta = CUENTA_RELEVO;
        }
        aviso = estadoIndividual(ciclista) != antes;
    } else if (comp == CP_ESCAPADOS || comp == CP_CONTRARRELOJ) {
        if (comp == CP_CONTRARRELOJ && f.esfuerzoObjetivo >= CEstadoFisico::ESFUERZO_NORMAL)
            fijarEsfuerzoObjetivo(ciclista, f.esfuerzoObjetivo - 1.0f);
        if (antes == ES_PAQUETE)
            cuenta = CUENTA_RELEVO;
        if (antes != ES_NULO)
            dejarDeColaborar(ciclista);
        aviso = antes == ES_PAQUETE;
    } else {
        volverAPrimero(ciclista);
    }
    if (aviso)
        if (CMensajeria* m = mensajeriaCarrera())
            m->publicar(REACTION_TIRED_DROPBACK, ciclista, ciclista->grupo);
}

bool CReacciones::aguantaElRitmo() const
{
    // Up the long climb to a summit finish nearly every rider is exhausted: were they all to drop back, the strong
    // would go back among the weak, the parts of the split would climb alike and join again. Exhausted but still
    // within what his group's speed asks of him, a rider holds the wheel there; the one it asks more of lets it go.
    // Elsewhere every exhausted rider drops out as before: on every climb it put the grand tours' gaps past reason.
    if (!descolgarseSinRitmo || !reglas_rol::subidaAMetaEnAlto(*ciclista))
        return false;
    const CEstadoFisico& f = ciclista->getEstadoFisico();
    return f.esfuerzoPedido(f.entorno()) <= f.esfuerzoMaximo;
}

void CReacciones::soltarse()
{
    if ((activa && tipo != REACCION_EXTENUACION) || iniciada || cuenta > 0)
        return;
    activa = true;
    tipo = REACCION_EXTENUACION;
    cuenta = CUENTA_RELEVO;
    soltandose = true;
}

void CReacciones::unirseACorte(int fila)
{
    if (activa)
        return;
    tipo = REACCION_CORTE;
    activa = true;
    filaCorte = fila;
    terminarAccion();
}

void CReacciones::anularCorte()
{
    if (tipo == REACCION_CORTE)
        terminar();
}

void CReacciones::terminar()
{
    activa = false;
    tipo = REACCION_NINGUNA;
    terminarAccion();
}

void CReacciones::abandonar()
{
    // Whatever the rider was doing ends, busy or not: an action left running would pull it out of RETIRARSE again.
    if (tipo != REACCION_ABANDONO) {
        terminarAccion();
        iniciada = false;
        cuenta = 0;
        soltandose = false;
    }
    tipo = REACCION_ABANDONO;
    activa = true;
}

bool CReacciones::sigueEnSuSprint()
{
    if (tipo != REACCION_SPRINT || !ciclista->grupo)
        return false;
    auto* accion = dynamic_cast<CAccionSprint*>(ciclista->cerebro.getAccion());
    const IComp* i = ciclista->cerebro.getComportamiento();
    const GComp* g = i ? i->comportamiento : nullptr;
    if (!accion || accion->id != accion_ || accion->finalizada || !g || g->tipo != CP_SPRINT ||
        g->grupo != ciclista->grupo || !static_cast<const GCompSprint*>(g)->seHereda())
        return false;
    accion->seguirGrupo(ciclista->grupo);
    return true;
}

void CReacciones::sprint(const CMarcoSprint& objetivo, int rol)
{
    if (activa && tipo != REACCION_SPRINT)
        return;
    // His group made anew is told of the sprint again: his place in it stands.
    if (activa && sigueEnSuSprint() &&
        static_cast<const CAccionSprint*>(ciclista->cerebro.getAccion())->getObjetivo().indice == objetivo.indice)
        return;
    terminarAccion();
    tipo = REACCION_SPRINT;
    activa = true;
    auto accion = std::make_unique<CAccionSprint>(ciclista, objetivo, rol);
    accion_ = accion->id;
    ciclista->cerebro.setAccion(std::move(accion));
}

void CReacciones::procesarEvento(const PEventoIA& evento)
{
    const CGrupo* uno = nullptr;
    const CGrupo* otro = nullptr;
    if (evento->tipo == SEP_GRUPO) {
        const auto& e = static_cast<const CEventoSeparacion&>(*evento);
        uno = e.grupo;
        otro = e.nuevo;
    } else if (evento->tipo == FUS_GRUPOS) {
        const auto& e = static_cast<const CEventoFusion&>(*evento);
        uno = e.queda;
        otro = e.absorbido;
    } else {
        reportarError(ERROR_EVENTO);
        return;
    }
    if (tipo != REACCION_CORTE && tipo != REACCION_SPRINT)
        return;
    if (!ciclista->grupo || (ciclista->grupo != uno && ciclista->grupo != otro))
        return;
    if (sigueEnSuSprint())
        return;
    terminar();
}
