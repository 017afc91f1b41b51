/*
 * Rebuilds a race's ten standings lists from each stage result. actualizar clears the five stage
 * lists, takes the first finish goal's arrivals as the stage's times and finish points, and folds
 * each mountain and sprint passage into its stage list. It then merges every stage list into its
 * overall list with acumular and sorts it, and clasificacionEquipos does the same for teams. The
 * individual overall lists only keep riders who finished the stage just run. guardar and cargar
 * write and read the ten lists in enum order.
 */
#include "season/clasificaciones.h"

#include "race_ai/spine/resultado_etapa.h"
#include "race_ai/spine/tipos_carrera.h"
#include "season/campos_fichero.h"
#include "season/enteros_fichero.h"
#include "season/lectura_script.h"
#include "season/puntuaciones.h"

#include <algorithm>

namespace {

using ListaEntradas = std::vector<CEntradaClasificacion>;

// Individual lists are keyed by rider, team lists by team.
enum class Clave { CORREDOR, EQUIPO };

// Picks the field that identifies an entry: the rider id for individual lists, the team id for
// team lists, whose idCorredor holds a count rather than a rider.
std::int32_t clave(const CEntradaClasificacion& e, Clave c)
{
    return c == Clave::CORREDOR ? e.idCorredor : e.idEquipo;
}

// The first entry of that key, as every lookup of the standings takes it.
const CEntradaClasificacion* buscar(const ListaEntradas& lista, std::int32_t id, Clave c)
{
    for (const CEntradaClasificacion& e : lista) {
        if (clave(e, c) == id)
            return &e;
    }
    return nullptr;
}

// Mutable overload that reuses the const search; the cast only removes the const that the call
// itself added, since lista is not const here.
CEntradaClasificacion* buscar(ListaEntradas& lista, std::int32_t id, Clave c)
{
    return const_cast<CEntradaClasificacion*>(buscar(static_cast<const ListaEntradas&>(lista), id, c));
}

// A negative arrival count from the result is taken as zero, so loops over that goal's arrivals
// run no times.
int numLlegadas(const CResultadoEtapa& resultado, int meta)
{
    return std::max(resultado.numLlegadas(meta), 0);
}

// Folds a stage list into an overall list: the first stage copies it; later, entries whose key is not among the
// members leave, and the rest add their stage value. Keys of the stage that the overall list lacks are not added.
void acumular(ListaEntradas& general, const ListaEntradas& etapa, const ListaEntradas& miembros, Clave c)
{
    // Example: overall {A 100, B 120}, stage {A 50, C 40}, members {A, C}: B is removed, A becomes
    // 150 and C is not added. An overall list that is still empty, as after the first stage or
    // after stages that gave it nothing, takes the stage list whole.
    if (general.empty()) {
        general = etapa;
        return;
    }
    // Removal runs first, so the loop below only touches entries whose key is among the members.
    std::erase_if(general, [&](const CEntradaClasificacion& g) { return !buscar(miembros, clave(g, c), c); });
    for (CEntradaClasificacion& g : general) {
        if (const CEntradaClasificacion* s = buscar(etapa, clave(g, c), c))
            g.valor = sumaSaturada(g.valor, s->valor);
    }
}

} // namespace

// Ascending: the lowest time leads.
void ordenarTiempos(std::vector<CEntradaClasificacion>& lista)
{
    std::stable_sort(lista.begin(), lista.end(),
        [](const CEntradaClasificacion& a, const CEntradaClasificacion& b) { return a.valor < b.valor; });
}

// Descending: the most points lead.
void ordenarPuntos(std::vector<CEntradaClasificacion>& lista)
{
    std::stable_sort(lista.begin(), lista.end(),
        [](const CEntradaClasificacion& a, const CEntradaClasificacion& b) { return a.valor > b.valor; });
}

CClasificaciones::CClasificaciones(const CPuntuaciones* puntos) : puntos_(puntos)
{
}

// Clears all ten lists; the points table is kept.
void CClasificaciones::vaciar()
{
    for (ListaEntradas& l : listas_)
        l.clear();
}

int CClasificaciones::numEntradas(int lista) const
{
    // An out-of-range list number counts as empty, which also makes getEntrada return null for it.
    return lista >= 0 && lista < kNumListas ? static_cast<int>(listas_[lista].size()) : 0;
}

const CEntradaClasificacion* CClasificaciones::getEntrada(int lista, int i) const
{
    if (i < 0 || i >= numEntradas(lista))
        return nullptr;
    return &listas_[lista][static_cast<std::size_t>(i)];
}

void CClasificaciones::actualizar(const CResultadoEtapa* resultado)
{
    if (!resultado)
        return;
    // Only the stage lists are cleared; the overall lists carry the race so far and are merged
    // into below.
    for (int l : {IND_ETAPA, MONTANA_ETAPA, SPRINTS_ETAPA, REGULARIDAD_ETAPA, EQUIPOS_ETAPA})
        listas_[l].clear();

    const int numMetas = std::max(resultado->numMetas(), 0);
    int llegada = -1;
    // The first goal of type EV_MFIN is the stage finish; any later one is ignored.
    for (int m = 0; m < numMetas && llegada < 0; ++m) {
        if (resultado->getTipoMeta(m) == EV_MFIN)
            llegada = m;
    }
    // Without arrivals (a free stage, a finish nobody reached) nobody finished: the overall lists are kept as they
    // were rather than emptied.
    const int finalistas = llegada < 0 ? 0 : numLlegadas(*resultado, llegada);
    if (finalistas == 0)
        return;

    // Times and finish points go in arrival order: the j-th arrival gets the finish-points value
    // for position j. REGULARIDAD_ETAPA starts here with every finisher, which is what lets
    // pasoSprint add sprint points to them.
    for (int j = 0; j < finalistas; ++j) {
        const CLlegadaMeta e = resultado->getLlegada(j, llegada);
        listas_[IND_ETAPA].push_back({e.idEquipo, e.idCiclista, e.tiempo});
        const int puntos = puntos_ ? puntos_->getPuntos(CPuntuaciones::kRegularidadLlegada, j) : 0;
        listas_[REGULARIDAD_ETAPA].push_back({e.idEquipo, e.idCiclista, puntos});
    }

    // Goals are handled in order: each mountain goal (EV_PRTE..EV_PRT4) or sprint goal (EV_MVOL)
    // is folded into its stage list. This must follow the finisher loop, because pasoPuertoOSprint
    // filters by IND_ETAPA and pasoSprint adds to REGULARIDAD_ETAPA.
    for (int m = 0; m < numMetas; ++m) {
        const int tipo = resultado->getTipoMeta(m);
        if (tipo >= EV_PRTE && tipo <= EV_PRT4)
            pasoMontana(*resultado, m, tipo);
        else if (tipo == EV_MVOL)
            pasoSprint(*resultado, m);
    }

    // Every individual overall list takes the stage finishers as its members, so a rider who did
    // not finish this stage leaves them all. IND_ETAPA itself is not sorted and stays in arrival
    // order.
    const ListaEntradas& finalistasEtapa = listas_[IND_ETAPA];
    acumular(listas_[IND_GENERAL], finalistasEtapa, finalistasEtapa, Clave::CORREDOR);
    ordenarTiempos(listas_[IND_GENERAL]);
    acumular(listas_[MONTANA_GENERAL], listas_[MONTANA_ETAPA], finalistasEtapa, Clave::CORREDOR);
    ordenarPuntos(listas_[MONTANA_GENERAL]);
    acumular(listas_[SPRINTS_GENERAL], listas_[SPRINTS_ETAPA], finalistasEtapa, Clave::CORREDOR);
    ordenarPuntos(listas_[SPRINTS_GENERAL]);
    // Sorted here because its values now include the sprint points added by pasoSprint.
    ordenarPuntos(listas_[REGULARIDAD_ETAPA]);
    acumular(listas_[REGULARIDAD_GENERAL], listas_[REGULARIDAD_ETAPA], listas_[REGULARIDAD_ETAPA], Clave::CORREDOR);
    ordenarPuntos(listas_[REGULARIDAD_GENERAL]);

    clasificacionEquipos();
}

// Points for climb tipo go by arrival position at that goal; with a null table each rider still
// enters the list, with 0.
void CClasificaciones::pasoMontana(const CResultadoEtapa& resultado, int meta, int tipo)
{
    ListaEntradas temporal;
    const int n = numLlegadas(resultado, meta);
    for (int j = 0; j < n; ++j) {
        const CLlegadaMeta e = resultado.getLlegada(j, meta);
        temporal.push_back({e.idEquipo, e.idCiclista, puntos_ ? puntos_->getPuntos(tipo, j) : 0});
    }
    pasoPuertoOSprint(listas_[MONTANA_ETAPA], temporal);
}

// A rider missing from REGULARIDAD_ETAPA, that is one who did not finish, gets sprint points here
// but no points-classification points.
void CClasificaciones::pasoSprint(const CResultadoEtapa& resultado, int meta)
{
    ListaEntradas temporal;
    const int n = numLlegadas(resultado, meta);
    for (int j = 0; j < n; ++j) {
        const CLlegadaMeta e = resultado.getLlegada(j, meta);
        temporal.push_back({e.idEquipo, e.idCiclista, puntos_ ? puntos_->getPuntos(CPuntuaciones::kMetaVolante, j) : 0});
        // The same sprint also counts for the points classification.
        if (CEntradaClasificacion* r = buscar(listas_[REGULARIDAD_ETAPA], e.idCiclista, Clave::CORREDOR)) {
            const int puntos = puntos_ ? puntos_->getPuntos(CPuntuaciones::kRegularidadMetaVolante, j) : 0;
            r->valor = sumaSaturada(r->valor, puntos);
        }
    }
    pasoPuertoOSprint(listas_[SPRINTS_ETAPA], temporal);
}

// On the stage's first passage the list takes the passage as it is. Later passages keep only
// riders found in both and add the new points: list {A 5, B 3} and passage {A 2, C 4} give {A 7}.
// Non-finishers are then dropped and the list is sorted by points.
void CClasificaciones::pasoPuertoOSprint(ListaEntradas& lista, const ListaEntradas& temporal)
{
    if (lista.empty()) {
        lista = temporal;
    } else {
        std::erase_if(lista, [&](const CEntradaClasificacion& e) { return !buscar(temporal, e.idCorredor, Clave::CORREDOR); });
        for (CEntradaClasificacion& e : lista)
            e.valor = sumaSaturada(e.valor, buscar(temporal, e.idCorredor, Clave::CORREDOR)->valor);
    }
    // Only finishers keep stage points.
    const ListaEntradas& finalistas = listas_[IND_ETAPA];
    std::erase_if(lista, [&](const CEntradaClasificacion& e) { return !buscar(finalistas, e.idCorredor, Clave::CORREDOR); });
    ordenarPuntos(lista);
}

void CClasificaciones::clasificacionEquipos()
{
    // A team's stage time is the sum of its first three finishers' times.
    constexpr int kCorredoresQueCuentan = 3;
    ListaEntradas& etapa = listas_[EQUIPOS_ETAPA];
    // Arrivals are read in IND_ETAPA order, so the three counted are each team's first three
    // arrivals. idCorredor serves as the counter: times 10, 12, 13, 15 give 10, 22, 35 with a
    // count of 3, and 15 is ignored.
    for (const CEntradaClasificacion& f : listas_[IND_ETAPA]) {
        CEntradaClasificacion* equipo = buscar(etapa, f.idEquipo, Clave::EQUIPO);
        if (!equipo) {
            etapa.push_back({f.idEquipo, 1, f.valor});
        } else if (equipo->idCorredor < kCorredoresQueCuentan) {
            equipo->valor = sumaSaturada(equipo->valor, f.valor);
            ++equipo->idCorredor;
        }
    }
    ordenarTiempos(etapa);
    // The team stage list is both source and members, so a team with no finisher this stage drops
    // out of the overall team list.
    acumular(listas_[EQUIPOS_GENERAL], etapa, etapa, Clave::EQUIPO);
    ordenarTiempos(listas_[EQUIPOS_GENERAL]);
}

void CClasificaciones::intercambiarListas(CClasificaciones& otra)
{
    for (int l = 0; l < kNumListas; ++l)
        listas_[l].swap(otra.listas_[l]);
}

// Stops at the first failed write and returns false, so the file may then hold only part of the
// lists.
bool CClasificaciones::guardar(CFichero& f) const
{
    for (const ListaEntradas& lista : listas_) {
        if (!escribirEntero32(f, static_cast<std::int32_t>(lista.size())))
            return false;
        for (const CEntradaClasificacion& e : lista) {
            if (!escribirEntero32(f, e.idEquipo) || !escribirEntero32(f, e.idCorredor) || !escribirEntero32(f, e.valor))
                return false;
        }
    }
    return true;
}

bool CClasificaciones::cargar(CFichero& f)
{
    // Reads into locals so that a failure part-way leaves the current lists untouched.
    ListaEntradas leidas[kNumListas];
    for (ListaEntradas& lista : leidas) {
        std::int32_t n = 0;
        // A count outside the range 0..kMaxEntradasGuardadas fails the load before any entry of
        // that list is read.
        if (!leerEnteroEn(f, n, 0, kMaxEntradasGuardadas, "standings", "entries"))
            return false;
        for (std::int32_t i = 0; i < n; ++i) {
            CEntradaClasificacion e;
            if (!leerEntero32(f, e.idEquipo) || !leerEntero32(f, e.idCorredor) || !leerEntero32(f, e.valor))
                return false;
            lista.push_back(e);
        }
    }
    for (int l = 0; l < kNumListas; ++l)
        listas_[l] = std::move(leidas[l]);
    return true;
}
