/*
 * Runs one rider per race step. A sleep countdown holds the brain back after a refused order. The
 * executor finishes a move that spans several ticks before the brain is asked for the next
 * physical order. A separate countdown refreshes the physical state at the settings' rate.
 * posicion() turns the grid cell and the executor's progress into a road record. salir() resets
 * the executor, the brain and the group link.
 */
#include "race_ai/ciclista.h"

#include "race_ai/equipo.h"
#include "race_ai/estado_carrera.h"
#include "race_ai/grupo.h"
#include "race_ai/init_file.h"
#include "race_ai/tabla_recorrido.h"
#include "race_ai/texto_ia.h"

namespace {
constexpr const char* CLAVE_TIEMPO_DORMIR = "cl_tiempo_dormir";
}  // namespace

CCiclista::CCiclista(std::string n, int i, int p, const TPerfilFisico& pf, const CInitFile* fichero,
                     bool contrarreloj)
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
      raciones(ejecutor.estadoFisico.raciones) {
    // With no file given, the current race state's file is used; with neither, tiempoDormir keeps
    // its default.
    if (!fichero)
        if (const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual()) fichero = e->getFichero();
    if (fichero) tiempoDormir = fichero->getInt(CLAVE_TIEMPO_DORMIR);
}

CCiclista::~CCiclista() = default;

std::string CCiclista::toString() const {
    std::string t;
    anadirFormato(t, "CCL: %d NAME: %s EQP: %s GRP: %d\nPOS(%d,%d) GPOS(%d,%d,%d)\n", numero, nombre.c_str(),
                  equipo ? equipo->nombre.c_str() : "", grupo ? grupo->numero : -1, carril, fila, gpos.segmento,
                  gpos.carril, gpos.desplazamiento);
    ejecutor.toString(t);
    return t;
}

void CCiclista::tick() {
    // While dormir is positive the rider only counts it down. A refused order sets it to
    // tiempoDormir, so the brain is not asked again for that many ticks.
    if (dormir < 1) {
        if (ejecutor.ocupado) ejecutor.tickOcupado();
        // This is checked again rather than using else: a move that ends in tickOcupado lets the
        // brain pick the next order in the same tick.
        if (!ejecutor.ocupado) {
            const OrdenFisica* o = cerebro.tick();
            if (o && !ejecutor.ejecutar(*o)) dormir = tiempoDormir;
        }
    } else {
        --dormir;
    }
    // Counts down every tick, asleep or not. At zero the physical state updates and the counter
    // restarts from frecuenciaEstFis.
    if (--ejecutor.cuentaEstadoFisico < 1) {
        ejecutor.estadoFisico.actualizar();
        ejecutor.cuentaEstadoFisico = ejecutor.ajustes().frecuenciaEstFis;
    }
}

const TRegistroPosicion& CCiclista::posicion() const {
    if (!grupo) return registro;
    TCasilla celda{carril, fila};
    float progreso = 0.0f;
    if (ejecutor.ocupado) {
        // During a move the record points at the destination cell, and progreso is the fraction
        // done: duracion 4 with 1 tick left gives 0.75.
        celda = REJILLA::vecina(carril, fila, ejecutor.direccion);
        if (ejecutor.duracion > 0)
            progreso = static_cast<float>(ejecutor.duracion - ejecutor.ticks) / static_cast<float>(ejecutor.duracion);
    }
    // Rows count back from the group's head position, hence the negated row.
    const TPosicionTramo p = grupo->getTabla().mover(grupo->POS, -celda.fila);
    registro = {p.segmento, celda.carril, p.desplazamiento, progreso, ejecutor.ocupado ? ejecutor.duracion : 1};
    return registro;
}

void CCiclista::salir() {
    ejecutor.liberar();
    ejecutor.ticks = 0;
    cerebro.reiniciar();
    grupo = nullptr;
    dormir = 0;
}
