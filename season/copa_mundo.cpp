/*
 * Adds up World Cup points race by race into one list kept in standings order, and saves or loads
 * that list. Each race's overall classification is walked place by place against the points table,
 * and a rider already listed gains points while a new one is appended. Loading replaces the list
 * only after every entry has been read.
 */
#include "season/copa_mundo.h"

#include "season/carrera.h"
#include "season/campos_fichero.h"
#include "season/enteros_fichero.h"
#include "season/lectura_script.h"
#include "season/puntuaciones.h"

#include <algorithm>

CCopaMundo::CCopaMundo(const CPuntuaciones* puntos) : puntos_(puntos)
{
}

void CCopaMundo::sumarCarrera(const CCarrera* carrera)
{
    if (carrera)
        sumarClasificacion(*carrera->getClasificaciones());
}

void CCopaMundo::sumarClasificacion(const CClasificaciones& clasificaciones)
{
    // Without a points table no race scores.
    if (!puntos_)
        return;
    // Only places that both score and exist count: with 10 scoring places and 6 classified riders,
    // six riders score.
    const int n = std::min(puntos_->numPuestosCopaMundo(), clasificaciones.numIndGeneral());
    for (int i = 0; i < n; ++i) {
        const CEntradaClasificacion* general = clasificaciones.getIndGeneral(i);
        const int puntos = puntos_->getPuntosCopaMundo(i);
        auto it = std::find_if(lista_.begin(), lista_.end(),
            [&](const CEntradaClasificacion& e) { return e.idCorredor == general->idCorredor; });
        if (it != lista_.end())
            it->valor = sumaSaturada(it->valor, puntos);
        else
            lista_.push_back({general->idEquipo, general->idCorredor, puntos});
    }
    // Re-sorted after each race, so reads by index follow the current order.
    ordenarPuntos(lista_);
}

const CEntradaClasificacion* CCopaMundo::getEntrada(int i) const
{
    return i >= 0 && i < numEntradas() ? &lista_[static_cast<std::size_t>(i)] : nullptr;
}

bool CCopaMundo::guardar(CFichero& f) const
{
    if (!escribirEntero32(f, static_cast<std::int32_t>(lista_.size())))
        return false;
    for (const CEntradaClasificacion& e : lista_) {
        if (!escribirEntero32(f, e.idEquipo) || !escribirEntero32(f, e.idCorredor) || !escribirEntero32(f, e.valor))
            return false;
    }
    return true;
}

bool CCopaMundo::cargar(CFichero& f)
{
    std::int32_t n = 0;
    // The count is checked against kMaxEntradasGuardadas before any entry is read.
    if (!leerEnteroEn(f, n, 0, CClasificaciones::kMaxEntradasGuardadas, "World Cup", "entries"))
        return false;
    std::vector<CEntradaClasificacion> leida;
    for (std::int32_t i = 0; i < n; ++i) {
        CEntradaClasificacion e;
        if (!leerEntero32(f, e.idEquipo) || !leerEntero32(f, e.idCorredor) || !leerEntero32(f, e.valor))
            return false;
        leida.push_back(e);
    }
    lista_ = std::move(leida);
    return true;
}
