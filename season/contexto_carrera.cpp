/*
 * Gives the race simulation a read-only view of a season's current race: its stage and route
 * sections, the lineups, each rider's figures, the standings and an order of favourites. The
 * constructor takes the current race and today's stage, builds a flat rider table with an id index
 * from each participant's lineup, and ranks the favourites. After that the getters only read those
 * members and the race's standings. They answer 0, -1, false, an empty string or an empty list
 * when the race, stage, section or rider is missing.
 */
#include "season/contexto_carrera.h"

#include "season/alineacion.h"
#include "season/carrera.h"
#include "season/clasificaciones.h"
#include "season/corredor.h"
#include "season/equipo_temporada.h"
#include "season/etapa.h"
#include "season/participante.h"
#include "season/temporada.h"

#include <algorithm>
#include <climits>

namespace {

// Function-local statics, so the references returned for missing text or lists stay valid for the
// rest of the program.
const std::string& textoVacio()
{
    static const std::string vacio;
    return vacio;
}

const std::vector<CEntradaClasificacion>& listaVacia()
{
    static const std::vector<CEntradaClasificacion> vacia;
    return vacia;
}

// Race ids with a kind of their own.
constexpr int kCarreraTipo2 = 13;
constexpr int kCarreraTipo3 = 14;
constexpr int kCarreraTipo1 = 15;
// Only this many leaders of the overall classification move up among the favourites.
constexpr int kPuestosBonificados = 10;
// Added to the rating of a lineup's role-0 rider when the favourites are ranked.
constexpr int kBonusLider = 10;

// Converts a float to int by truncation towards zero, clamped to the int range: 1e10 gives
// INT_MAX, -1e10 gives INT_MIN and 3.9 gives 3. NaN fails both range tests and, being neither
// above nor below zero, gives 0.
int truncar(float v)
{
    if (!(v > static_cast<float>(INT_MIN)) || !(v < static_cast<float>(INT_MAX)))
        return v > 0 ? INT_MAX : v < 0 ? INT_MIN : 0;
    return static_cast<int>(v);
}

} // namespace

CContextoCarrera::CContextoCarrera(const CTemporada* temporada) : temporada_(temporada)
{
    // Without a season or a current race the context stays empty and every lookup gives its
    // default.
    if (!temporada_)
        return;
    carrera_ = temporada_->getCarreraActual();
    if (!carrera_)
        return;
    const CFecha& hoy = temporada_->getFecha();
    // A stage is set only on a day within the race; otherwise etapa_ stays null and the stage
    // queries return defaults.
    if (carrera_->estaEnCurso(hoy))
        etapa_ = carrera_->getEtapaEnFecha(hoy);

    // Sizes first, so that nothing grows while the entries are filled.
    std::size_t total = 0;
    // idMaximo starts at -1 so that, with no riders, the index gets size 0.
    int idMaximo = -1;
    for (int i = 0; i < temporada_->numParticipantes(); ++i) {
        const CAlineacion* a = temporada_->getParticipante(i)->getAlineacion(carrera_->getId());
        if (!a)
            continue;
        total += a->getCorredores().size();
        for (const CCorredor* c : a->getCorredores())
            idMaximo = std::max(idMaximo, c->getId());
    }
    participantes_.reserve(total);
    // indice_ maps a rider id to its position in participantes_, with -1 for ids not racing; its
    // size covers the highest id found.
    indice_.assign(static_cast<std::size_t>(idMaximo + 1), -1);

    for (int i = 0; i < temporada_->numParticipantes(); ++i) {
        const CParticipante* p = temporada_->getParticipante(i);
        const CAlineacion* a = p->getAlineacion(carrera_->getId());
        if (!a)
            continue;
        // alineaciones_ keeps the lineups in season participant order and skips participants not
        // entered in this race.
        alineaciones_.push_back(a);
        for (int j = 0; j < a->numCorredores(); ++j) {
            const CCorredor* c = a->getCorredores()[static_cast<std::size_t>(j)];
            // If the same rider id were in two lineups, the later position is the one indexed.
            indice_[static_cast<std::size_t>(c->getId())] = static_cast<int>(participantes_.size());
            participantes_.push_back({c, p->getEquipo(), a->getRol(j)});
        }
    }

    // Favourites: the rating, a leader's bonus, and a bonus for the first places of the overall classification
    // growing towards the leader.
    struct Par {
        int id;
        int puntos;
    };
    // Each rider starts from getMediaCiclista, plus kBonusLider for role 0; both lookups go
    // through indice_, which is complete at this point.
    std::vector<Par> pares;
    pares.reserve(participantes_.size());
    for (const Participante& p : participantes_) {
        const int id = p.corredor->getId();
        pares.push_back({id, getMediaCiclista(id) + (getRolCiclista(id) == 0 ? kBonusLider : 0)});
    }
    // getEtapaActual is 0-based, so the first stage bonuses no place. On the fourth stage n = 3,
    // and overall places 2, 1 and 0 get 1, 3 and 6: (j+1)(j+2)/2 grows towards the leader. From
    // the eleventh stage on, the top ten get 1 up to 55.
    const int n = std::clamp(getEtapaActual(), 0, kPuestosBonificados);
    for (int j = 0; j < n; ++j) {
        const int id = getIdPuestoGeneral(n - 1 - j);
        // A place with no rider (id -1), or a rider not in this race, gives no bonus.
        const auto par = std::find_if(pares.begin(), pares.end(), [id](const Par& x) { return x.id == id; });
        if (par != pares.end())
            par->puntos += (j + 1) * (j + 2) / 2;
    }
    // The sort is stable, so equal points keep lineup order; favoritos_ then lists every racing
    // rider, best first.
    std::stable_sort(pares.begin(), pares.end(), [](const Par& a, const Par& b) { return a.puntos > b.puntos; });
    favoritos_.reserve(pares.size());
    for (const Par& p : pares)
        favoritos_.push_back(p.id);
}

int CContextoCarrera::getTipoCarrera() const
{
    const int id = carrera_ ? carrera_->getId() : -1;
    // Three race ids get kinds 2, 3 and 1; any other race, and no race at all, gives 0.
    return id == kCarreraTipo2 ? 2 : id == kCarreraTipo3 ? 3 : id == kCarreraTipo1 ? 1 : 0;
}

int CContextoCarrera::numEtapas() const
{
    return carrera_ ? carrera_->numEtapas() : 0;
}

int CContextoCarrera::getEtapaActual() const
{
    // A stage index from 0; -1 on a day outside the race, where getNumeroEtapaEnFecha gives 0, and
    // when there is no race.
    return carrera_ ? carrera_->getNumeroEtapaEnFecha(temporada_->getFecha()) - 1 : -1;
}

int CContextoCarrera::getTipoEtapa() const
{
    return etapa_ ? etapa_->getTipo() : 0;
}

const std::string& CContextoCarrera::getOrigen() const
{
    return etapa_ ? etapa_->textoOrigen() : textoVacio();
}

const std::string& CContextoCarrera::getDestino() const
{
    return etapa_ ? etapa_->textoDestino() : textoVacio();
}

int CContextoCarrera::numTramos() const
{
    return etapa_ ? etapa_->numTramos() : 0;
}

const CEventoRecorrido* CContextoCarrera::tramo(int i) const
{
    return etapa_ ? etapa_->getTramo(i) : nullptr;
}

const std::string& CContextoCarrera::getNombreTramo(int i) const
{
    const CEventoRecorrido* t = tramo(i);
    return t ? t->textoNombre() : textoVacio();
}

int CContextoCarrera::getTipoTramo(int i) const
{
    const CEventoRecorrido* t = tramo(i);
    return t ? t->getTipo() : 0;
}

// Ignores its first two arguments, writes 0 through salida when it is given and returns that same
// pointer.
int* CContextoCarrera::getNulo(int, int, int* salida) const
{
    if (salida)
        *salida = 0;
    return salida;
}

bool CContextoCarrera::getKilometrosTramo(int i, int* inicio, int* fin) const
{
    // Both outputs are written even for a missing section, as 0. The answer is true only for an
    // existing section whose start is before its end and whose end lies within the stage length.
    int a = 0, b = 0;
    const CEventoRecorrido* t = tramo(i);
    if (t)
        t->getKilometros(&a, &b);
    if (inicio)
        *inicio = a;
    if (fin)
        *fin = b;
    return t && a < b && b <= getLongitudEtapa();
}

int CContextoCarrera::getLongitudEtapa() const
{
    return etapa_ ? etapa_->getLongitud() : 0;
}

const std::string& CContextoCarrera::getNombreTramoEnMetro(int metro) const
{
    // Scans the sections in order with inclusive bounds, so a point shared by two sections gives
    // the first one's name.
    for (int i = 0; i < numTramos(); ++i) {
        const CEventoRecorrido* t = tramo(i);
        int a = 0, b = 0;
        t->getKilometros(&a, &b);
        if (a <= metro && metro <= b)
            return t->textoNombre();
    }
    return textoVacio();
}

bool CContextoCarrera::getAlturasTramo(int i, int* inicio, int* fin) const
{
    // Unlike getKilometrosTramo, this is true for any existing section; the heights are not
    // checked.
    int a = 0, b = 0;
    const CEventoRecorrido* t = tramo(i);
    if (t)
        t->getAlturas(&a, &b);
    if (inicio)
        *inicio = a;
    if (fin)
        *fin = b;
    return t != nullptr;
}

int CContextoCarrera::numAvituallamientos() const
{
    return etapa_ ? etapa_->numAvituallamientos() : 0;
}

int CContextoCarrera::getAvituallamiento(int i) const
{
    return etapa_ ? etapa_->getAvituallamiento(i) : 0;
}

int CContextoCarrera::numCronos() const
{
    return etapa_ ? etapa_->numCronos() : 0;
}

int CContextoCarrera::getCrono(int i) const
{
    return etapa_ ? etapa_->getCrono(i) : 0;
}

const std::string& CContextoCarrera::getSimulador() const
{
    return etapa_ ? etapa_->textoSimulador() : textoVacio();
}

int CContextoCarrera::getIdEquipoAlineacion(int i) const
{
    // i indexes alineaciones_ in the order the constructor built it; -1 when out of range.
    return i >= 0 && i < numAlineaciones() ? alineaciones_[static_cast<std::size_t>(i)]->getIdEquipo() : -1;
}

const std::string& CContextoCarrera::getNombreEquipo(int idEquipo) const
{
    // Looked up among the season's participants, not this race's lineups, so a team not racing
    // here still has a name.
    const CParticipante* p = temporada_ ? temporada_->getParticipanteDeEquipo(idEquipo) : nullptr;
    return p ? p->getEquipo()->textoNombre() : textoVacio();
}

const CAlineacion* CContextoCarrera::alineacionDe(int idEquipo) const
{
    // A linear search that returns the first lineup of that team.
    for (const CAlineacion* a : alineaciones_)
        if (a->getIdEquipo() == idEquipo)
            return a;
    return nullptr;
}

int CContextoCarrera::numCorredoresEquipo(int idEquipo) const
{
    const CAlineacion* a = alineacionDe(idEquipo);
    return a ? a->numCorredores() : 0;
}

int CContextoCarrera::getIdCorredorEquipo(int idEquipo, int i) const
{
    const CAlineacion* a = alineacionDe(idEquipo);
    // -1 for an unknown team or for a position outside its lineup.
    if (!a || i < 0 || i >= a->numCorredores())
        return -1;
    return a->getCorredores()[static_cast<std::size_t>(i)]->getId();
}

int CContextoCarrera::getIdEquipoJugador() const
{
    const CParticipante* p = temporada_ ? temporada_->getParticipanteJugador() : nullptr;
    return p ? p->getEquipo()->getId() : -1;
}

int CContextoCarrera::getIdCiclista(int i) const
{
    // i indexes the flat rider table, ordered by lineup and then by position within it.
    return i >= 0 && i < numCiclistas() ? participantes_[static_cast<std::size_t>(i)].corredor->getId() : -1;
}

const CContextoCarrera::Participante* CContextoCarrera::buscar(int id) const
{
    // A constant-time lookup through indice_; null for negative ids, for ids beyond the index and
    // for ids not racing.
    if (id < 0 || id >= static_cast<int>(indice_.size()))
        return nullptr;
    const int i = indice_[static_cast<std::size_t>(id)];
    return i < 0 ? nullptr : &participantes_[static_cast<std::size_t>(i)];
}

const std::string& CContextoCarrera::getNombreCiclista(int id) const
{
    const Participante* p = buscar(id);
    return p ? p->corredor->textoNombre() : textoVacio();
}

int CContextoCarrera::getIdEquipoCiclista(int id) const
{
    const Participante* p = buscar(id);
    // -1 also when the rider's entry has no team pointer.
    return p && p->equipo ? p->equipo->getId() : -1;
}

int CContextoCarrera::getRolCiclista(int id) const
{
    const Participante* p = buscar(id);
    return p ? p->rol : 0;
}

int CContextoCarrera::getSubidaCiclista(int id) const
{
    const Participante* p = buscar(id);
    // The float abilities are cut to int by truncar; the figures further down are read as ints
    // directly.
    return p ? truncar(p->corredor->getSubida()) : 0;
}

int CContextoCarrera::getLlanoCiclista(int id) const
{
    const Participante* p = buscar(id);
    return p ? truncar(p->corredor->getLlano()) : 0;
}

int CContextoCarrera::getDescensoCiclista(int id) const
{
    const Participante* p = buscar(id);
    return p ? truncar(p->corredor->getDescenso()) : 0;
}

int CContextoCarrera::getCronoCiclista(int id) const
{
    const Participante* p = buscar(id);
    return p ? truncar(p->corredor->getCrono()) : 0;
}

int CContextoCarrera::getSprintCiclista(int id) const
{
    const Participante* p = buscar(id);
    return p ? truncar(p->corredor->getSprint()) : 0;
}

int CContextoCarrera::getFormaCiclista(int id) const
{
    const Participante* p = buscar(id);
    return p ? truncar(p->corredor->getForma()) : 0;
}

int CContextoCarrera::getEnergiaCiclista(int id) const
{
    const Participante* p = buscar(id);
    return p ? truncar(p->corredor->getEnergia()) : 0;
}

int CContextoCarrera::getCombatividadCiclista(int id) const
{
    const Participante* p = buscar(id);
    return p ? p->corredor->getValor1() : 0;
}

int CContextoCarrera::getExperienciaCiclista(int id) const
{
    const Participante* p = buscar(id);
    return p ? p->corredor->getValor3() : 0;
}

int CContextoCarrera::getMoralCiclista(int id) const
{
    const Participante* p = buscar(id);
    return p ? p->corredor->getMoral() : 0;
}

int CContextoCarrera::getRegularidadCiclista(int id) const
{
    const Participante* p = buscar(id);
    return p ? p->corredor->getValor2() : 0;
}

int CContextoCarrera::getMediaCiclista(int id) const
{
    const Participante* p = buscar(id);
    return p ? p->corredor->getMedia() : 0;
}

int CContextoCarrera::getIndiceId(int id) const
{
    // The place among the favourites, 0 for the top; a linear search that gives -1 for a rider not
    // racing.
    const auto it = std::find(favoritos_.begin(), favoritos_.end(), id);
    return it == favoritos_.end() ? -1 : static_cast<int>(it - favoritos_.begin());
}

int CContextoCarrera::getIdIndice(int i) const
{
    return i >= 0 && i < static_cast<int>(favoritos_.size()) ? favoritos_[static_cast<std::size_t>(i)] : -1;
}

const std::vector<CEntradaClasificacion>& CContextoCarrera::lista(int cual) const
{
    // cual must name one of the ten lists; without a race every list is empty.
    return carrera_ ? carrera_->getClasificaciones()->getLista(cual) : listaVacia();
}

int CContextoCarrera::valorDe(int cual, int id, bool porEquipo) const
{
    // The value of the first entry matching id, compared with the team id when porEquipo is set
    // and the rider id otherwise; -1 when absent.
    for (const CEntradaClasificacion& e : lista(cual))
        if ((porEquipo ? e.idEquipo : e.idCorredor) == id)
            return e.valor;
    return -1;
}

int CContextoCarrera::puestoDe(int cual, int id, bool porEquipo) const
{
    const auto& l = lista(cual);
    // The 0-based place in the list's sorted order; -1 when absent.
    for (std::size_t i = 0; i < l.size(); ++i)
        if ((porEquipo ? l[i].idEquipo : l[i].idCorredor) == id)
            return static_cast<int>(i);
    return -1;
}

int CContextoCarrera::valorEn(int cual, int puesto) const
{
    const auto& l = lista(cual);
    return puesto >= 0 && puesto < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(puesto)].valor : -1;
}

int CContextoCarrera::idEn(int cual, int puesto, bool porEquipo) const
{
    const auto& l = lista(cual);
    if (puesto < 0 || puesto >= static_cast<int>(l.size()))
        return -1;
    const CEntradaClasificacion& e = l[static_cast<std::size_t>(puesto)];
    return porEquipo ? e.idEquipo : e.idCorredor;
}

// Individual overall: a rider's time and 0-based place, and the rider and time at a given place,
// with the leader at place 0.
int CContextoCarrera::getTiempoGeneral(int id) const { return valorDe(CClasificaciones::IND_GENERAL, id, false); }
int CContextoCarrera::getPuestoGeneral(int id) const { return puestoDe(CClasificaciones::IND_GENERAL, id, false); }
int CContextoCarrera::getIdPuestoGeneral(int puesto) const { return idEn(CClasificaciones::IND_GENERAL, puesto, false); }
int CContextoCarrera::getTiempoPuestoGeneral(int puesto) const { return valorEn(CClasificaciones::IND_GENERAL, puesto); }

// Mountain overall, where the most points come first.
int CContextoCarrera::getPuntosMontana(int id) const { return valorDe(CClasificaciones::MONTANA_GENERAL, id, false); }
int CContextoCarrera::getPuestoMontana(int id) const { return puestoDe(CClasificaciones::MONTANA_GENERAL, id, false); }
int CContextoCarrera::getPuntosPuestoMontana(int puesto) const { return valorEn(CClasificaciones::MONTANA_GENERAL, puesto); }
int CContextoCarrera::getIdPuestoMontana(int puesto) const { return idEn(CClasificaciones::MONTANA_GENERAL, puesto, false); }

int CContextoCarrera::getPuntosRegularidad(int id) const
{
    return valorDe(CClasificaciones::REGULARIDAD_GENERAL, id, false);
}
int CContextoCarrera::getPuestoRegularidad(int id) const
{
    return puestoDe(CClasificaciones::REGULARIDAD_GENERAL, id, false);
}
int CContextoCarrera::getPuntosPuestoRegularidad(int puesto) const
{
    return valorEn(CClasificaciones::REGULARIDAD_GENERAL, puesto);
}
int CContextoCarrera::getIdPuestoRegularidad(int puesto) const
{
    return idEn(CClasificaciones::REGULARIDAD_GENERAL, puesto, false);
}

int CContextoCarrera::getPuntosSprints(int id) const { return valorDe(CClasificaciones::SPRINTS_GENERAL, id, false); }
int CContextoCarrera::getPuestoSprints(int id) const { return puestoDe(CClasificaciones::SPRINTS_GENERAL, id, false); }
int CContextoCarrera::getPuntosPuestoSprints(int puesto) const { return valorEn(CClasificaciones::SPRINTS_GENERAL, puesto); }
int CContextoCarrera::getIdPuestoSprints(int puesto) const { return idEn(CClasificaciones::SPRINTS_GENERAL, puesto, false); }

// Team overall, searched by team id, since team entries hold a count in idCorredor.
int CContextoCarrera::getTiempoEquipo(int idEquipo) const { return valorDe(CClasificaciones::EQUIPOS_GENERAL, idEquipo, true); }
int CContextoCarrera::getPuestoEquipo(int idEquipo) const { return puestoDe(CClasificaciones::EQUIPOS_GENERAL, idEquipo, true); }
int CContextoCarrera::getIdPuestoEquipo(int puesto) const { return idEn(CClasificaciones::EQUIPOS_GENERAL, puesto, true); }
int CContextoCarrera::getTiempoPuestoEquipo(int puesto) const { return valorEn(CClasificaciones::EQUIPOS_GENERAL, puesto); }
