/*
 * Answers the stage-result queries by reading the simulator's rider and route-event vectors
 * through the pointers it holds. Only the list of checkpoint indices is built, once, in the
 * constructor. Rider queries find the rider by a linear search on id. Checkpoint queries map a
 * checkpoint number to its route event through metas_, so checkpoint 0 is the first event whose
 * type is not TS_NINGUNO. Arrival times come from the event; the team id comes from the race
 * context.
 */
#include "result_sim/resultado_etapa_simulada.h"

#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/spine/tipos_carrera.h"
#include "result_sim/modo_resultado.h"
#include "result_sim/numeros_simulador.h"

namespace {
constexpr int kRolDesconocido = 1;
} // namespace

CResultadoEtapaSimulada::CResultadoEtapaSimulada(const CInterfazContextoCarrera* contexto,
                                                 const std::vector<CTramoSimulado>* tramos,
                                                 const std::vector<CCiclistaSimulado>* ciclistas)
    : contexto_(contexto), tramos_(tramos), ciclistas_(ciclistas)
{
    // Checkpoint numbers count only typed events: with events of types NINGUNO, SPRINT, NINGUNO,
    // LLEGADA_LLANO, metas_ holds 1 and 3. tramos must not be null here.
    for (int i = 0; i < static_cast<int>(tramos_->size()); ++i)
        if ((*tramos_)[static_cast<std::size_t>(i)].tipo != TS_NINGUNO)
            metas_.push_back(i);
}

const CCiclistaSimulado* CResultadoEtapaSimulada::buscar(int id) const
{
    // The first rider with a matching id wins; an absent id gives null, which each getter turns
    // into its own fallback value.
    for (const CCiclistaSimulado& c : *ciclistas_)
        if (c.id == id)
            return &c;
    return nullptr;
}

const CTramoSimulado* CResultadoEtapaSimulada::tramoDeMeta(int meta) const
{
    if (meta < 0 || meta >= numMetas())
        return nullptr;
    return &(*tramos_)[static_cast<std::size_t>(metas_[static_cast<std::size_t>(meta)])];
}

int CResultadoEtapaSimulada::getEnergia(int id) const
{
    const CCiclistaSimulado* c = buscar(id);
    // Energy is truncated toward zero; -1 marks an unknown rider.
    return c ? truncarEntero(c->energia) : -1;
}

int CResultadoEtapaSimulada::getForma(int id) const
{
    const CCiclistaSimulado* c = buscar(id);
    if (!c)
        return -1;
    const int v = truncarEntero(c->forma);
    // Example: with formaInicial 70, forma 69.8 truncates to 69, which is below 70, so the result
    // is 69; forma 70.3 gives 70, which is not below 70, so the result is 71.
    return c->formaInicial > v ? v : v + 1;
}

bool CResultadoEtapaSimulada::haTerminado(int id) const
{
    const CCiclistaSimulado* c = buscar(id);
    // An unknown rider counts as not finished, the same as a retired one.
    return c && !c->retirado;
}

int CResultadoEtapaSimulada::getRol(int id) const
{
    const CCiclistaSimulado* c = buscar(id);
    // An unknown rider gets role 1 rather than an error value.
    return c ? rolContextoDeSimulado(c->rol) : kRolDesconocido;
}

int CResultadoEtapaSimulada::numLlegadas(int meta) const
{
    const CTramoSimulado* t = tramoDeMeta(meta);
    // -1 marks a checkpoint number out of range, apart from a checkpoint with no arrivals, which
    // gives 0.
    return t ? static_cast<int>(t->llegadas.size()) : -1;
}

int CResultadoEtapaSimulada::getTipoMeta(int meta) const
{
    const CTramoSimulado* t = tramoDeMeta(meta);
    if (!t)
        return EV_NULL;
    // Any type not listed gives EV_NULL, the same answer as an out-of-range checkpoint.
    switch (t->tipo) {
    case TS_SPRINT: return EV_MVOL;
    case TS_PUERTO_ESPECIAL: return EV_PRTE;
    case TS_PUERTO_PRIMERA: return EV_PRT1;
    case TS_PUERTO_SEGUNDA: return EV_PRT2;
    case TS_PUERTO_TERCERA: return EV_PRT3;
    case TS_PUERTO_CUARTA: return EV_PRT4;
    case TS_LLEGADA_SIN_GRUPOS:
    case TS_LLEGADA_LLANO:
    case TS_LLEGADA_MONTANA: return EV_MFIN;
    default: return EV_NULL;
    }
}

CLlegadaMeta CResultadoEtapaSimulada::getLlegada(int puesto, int meta) const
{
    const CTramoSimulado* t = tramoDeMeta(meta);
    // An out-of-range checkpoint or place gives a default-built arrival.
    if (!t || puesto < 0 || puesto >= static_cast<int>(t->llegadas.size()))
        return {};
    const auto& [id, tiempo] = t->llegadas[static_cast<std::size_t>(puesto)];
    // The place is the 0-based index into the event's arrivals and is returned as given; the team
    // is asked of the context on each call.
    return {puesto, id, contexto_->getIdEquipoCiclista(id), tiempo};
}
