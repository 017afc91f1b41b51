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
    if (dormir < 1) {
        if (ejecutor.ocupado)
            ejecutor.tickOcupado();
        if (!ejecutor.ocupado) {
            const OrdenFisica* o = cerebro.tick();
            if (o && !ejecutor.ejecutar(*o))
                dormir = tiempoDormir;
        }
    } else {
        --dormir;
    }
    if (--ejecutor.cuentaEstadoFisico < 1) {
        ejecutor.estadoFisico.actualizar();
        ejecutor.cuentaEstadoFisico = ejecutor.ajustes().frecuenciaEstFis;
    }
}

const TRegistroPosicion& CCiclista::posicion() const
{
    if (!grupo)
        return registro;
    if (!ejecutor.ocupado) {
        const TPosicionTramo p = grupo->getTabla().mover(grupo->POS, -fila);
        registro = {p.segmento, carril, p.desplazamiento, 0.0f, 1};
        return registro;
    }
    // Where the move ends: the target cell, behind the place the group's head will have reached by then, so that
    // the display glides there in the move's remaining ticks.
    const TCasilla destino = REJILLA::vecina(carril, fila, ejecutor.direccion);
    TPosicionTramo cabeza;
    const float fraccion = grupo->posicionDentroDe(ejecutor.ticks, cabeza);
    const TPosicionTramo p = grupo->getTabla().mover(cabeza, -destino.fila);
    registro = {p.segmento, destino.carril, p.desplazamiento, fraccion, std::max(1, ejecutor.ticks)};
    return registro;
}

TRegistroPosicion CCiclista::adelantar(TRegistroPosicion r) const
{
    if (!grupo)
        return r;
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
    ejecutor.liberar(enRejilla);
    ejecutor.ticks = 0;
    cerebro.reiniciar();
    grupo = nullptr;
    dormir = 0;
    adelanto = excesoVisto = 0.0f;
}
