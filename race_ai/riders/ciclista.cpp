/*
 * Builds a rider around its physical executor and brain and advances it one AI step at a time.
 * While asleep the brain is skipped. Otherwise a move in progress is ticked and, once the rider is
 * free, the brain's choice goes to the executor. The rest turns the rider's grid cell and its
 * group's head into the road record the display reads, pushed further on by adelanto when set.
 * salir clears the rider's state when it leaves the race.
 */
#include "race_ai/riders/ciclista.h"

#include <algorithm>
#include <cmath>

#include "race_ai/teams/equipo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/tabla_recorrido.h"
#include "core/formato.h"

namespace {
constexpr const char* CLAVE_TIEMPO_DORMIR = "cl_tiempo_dormir";
} // namespace

// The body views bind to fields of ejecutor, which is declared before them, so they refer to an
// object already built.
CCiclista::CCiclista(std::string n, int i, int p, const TPerfilFisico& pf, const CInitFile* fichero, bool contrarreloj)
    : nombre(std::move(n)),
      id(i),
      puesto(p),
      perfil(pf),
      ejecutor(this, pf, fichero, contrarreloj),
      cerebro(this),
      esfuerzo(ejecutor.estadoFisico.esfuerzo),
      energia(ejecutor.estadoFisico.energia),
      cansancio(ejecutor.estadoFisico.cansancio),
      forma(ejecutor.estadoFisico.forma),
      formaGastada(ejecutor.estadoFisico.formaGastada),
      raciones(ejecutor.estadoFisico.raciones)
{
    // Same fallback as the executor: the given file, else the current race's. With neither,
    // tiempoDormir keeps its default of 5.
    if (!fichero)
        if (const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual())
            fichero = e->getFichero();
    if (fichero)
        tiempoDormir = fichero->getInt(CLAVE_TIEMPO_DORMIR);
}

CCiclista::~CCiclista() = default;

std::string CCiclista::toString() const
{
    std::string t;
    anadirFormato(t, "CCL: %d NAME: %s TEAM: %s GRP: %d\nPOS(%d,%d) GPOS(%d,%d,%d)\n", numero, nombre.c_str(),
        equipo ? equipo->nombre.c_str() : "", grupo ? grupo->numero : -1, carril, fila, gpos.segmento, gpos.carril,
        gpos.desplazamiento);
    ejecutor.toString(t);
    return t;
}

void CCiclista::tick()
{
    // While dormir is 1 or more, neither a move in progress nor the brain advances; dormir only
    // counts down.
    if (dormir < 1) {
        if (ejecutor.ocupado)
            ejecutor.tickOcupado();
        // Checked again after tickOcupado, so a move that ends this tick lets the brain choose in
        // the same tick.
        if (!ejecutor.ocupado) {
            const OrdenFisica* o = cerebro.tick();
            // A refused order puts the brain to sleep for tiempoDormir ticks; a null choice does
            // not.
            if (o && !ejecutor.ejecutar(*o))
                dormir = tiempoDormir;
        }
    } else {
        --dormir;
    }
    // Runs even while asleep. cuentaEstadoFisico starts at 0, so the first tick updates, and later
    // updates come every frecuenciaEstFis ticks.
    if (--ejecutor.cuentaEstadoFisico < 1) {
        ejecutor.estadoFisico.actualizar();
        ejecutor.cuentaEstadoFisico = ejecutor.ajustes().frecuenciaEstFis;
    }
}

namespace {
// posicion() of a rider in a group.
TRegistroPosicion registroEnGrupo(const CCiclista& c)
{
    const CGrupo* grupo = c.grupo;
    const CEjecutorFisico& ejecutor = c.ejecutor;
    if (!ejecutor.ocupado) {
        // At rest the place is the group's head POS moved back fila steps along the road table, in
        // the rider's own lane.
        const TPosicionTramo p = grupo->getTabla().mover(grupo->POS, -c.fila);
        return {p.segmento, c.carril, p.desplazamiento, 0.0f, 1};
    }
    // Where the move ends: the target cell, behind the place the group's head will have reached by then, so that
    // the display glides there in the move's remaining ticks.
    const TCasilla destino = REJILLA::vecina(c.carril, c.fila, ejecutor.direccion);
    TPosicionTramo cabeza;
    const float fraccion = grupo->posicionDentroDe(ejecutor.ticks, cabeza);
    const TPosicionTramo p = grupo->getTabla().mover(cabeza, -destino.fila);
    // The duration is at least 1, so a move whose ticks already reached 0 still gives a positive
    // duration.
    return {p.segmento, destino.carril, p.desplazamiento, fraccion, std::max(1, ejecutor.ticks)};
}
} // namespace

const TRegistroPosicion& CCiclista::posicion() const
{
    // The record is cached in the mutable registro; without a group the last cached place is
    // returned unchanged.
    if (grupo)
        registro = registroEnGrupo(*this);
    return registro;
}

// Flattened and from a local record, so that the record goes from registers to the slot.
[[gnu::flatten]] void CCiclista::escribirPosicionVista(TRegistroPosicion& destino) const
{
    if (!grupo) {
        destino = registro;
        return;
    }
    const TRegistroPosicion r = registroEnGrupo(*this);
    // v differs from r only when the rider is seen ahead; registro always gets the unshifted r.
    const TRegistroPosicion v = adelanto > 0.0f ? adelantar(r) : r;
    // Field by field: a whole-record copy is read from the stack in one wide load.
    registro.segmento = r.segmento;
    registro.carril = r.carril;
    registro.desplazamiento = r.desplazamiento;
    registro.fraccion = r.fraccion;
    registro.duracion = r.duracion;
    destino.segmento = v.segmento;
    destino.carril = v.carril;
    destino.desplazamiento = v.desplazamiento;
    destino.fraccion = v.fraccion;
    destino.duracion = v.duracion;
}

TRegistroPosicion CCiclista::adelantar(TRegistroPosicion r) const
{
    if (!grupo)
        return r;
    // Whole steps move the segment and the remainder stays as fraction. Fraction 0.4 plus adelanto
    // 1.8 is 2.2: the record moves 2 steps and keeps 0.2.
    const float avance = r.fraccion + adelanto;
    const float entero = std::floor(avance);
    const TPosicionTramo p = grupo->getTabla().mover({r.segmento, r.desplazamiento}, static_cast<int>(entero));
    r.segmento = p.segmento;
    r.desplazamiento = p.desplazamiento;
    r.fraccion = avance - entero;
    return r;
}

TPosicionCiclista CCiclista::adelantar(TPosicionCiclista p) const
{
    if (!grupo)
        return p;
    const TPosicionTramo t =
        grupo->getTabla().mover({p.segmento, p.desplazamiento}, static_cast<int>(std::floor(adelanto)));
    return {p.carril, t.desplazamiento, t.segmento};
}

void CCiclista::salir(bool enRejilla)
{
    // Ordered so that liberar and cerebro.reiniciar still see grupo before it is cleared.
    ejecutor.liberar(enRejilla);
    ejecutor.ticks = 0;
    cerebro.reiniciar();
    grupo = nullptr;
    dormir = 0;
    adelanto = excesoVisto = 0.0f;
}
