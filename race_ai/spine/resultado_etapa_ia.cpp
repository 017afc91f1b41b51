/*
 * Copies a 3D stage's outcome into the career's result interface. rellenar builds one checkpoint
 * list per watcher checkpoint and one record per race-state rider, and every getter then answers
 * from those copies alone, finding riders by id and checkpoints by index.
 */
#include "race_ai/spine/resultado_etapa_ia.h"

#include "core/informe_error.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_ai/referee/vigilante_etapa.h"

namespace {
constexpr const char* ERROR_ROL = "ROL ABSURD SALIR";
constexpr int ROL_DESCONOCIDO = 1;
} // namespace

void CResultadoEtapaIA::rellenar()
{
    const CVigilanteEtapa* vigilante = estado_.getVigilante();
    // Without a watcher the result has no checkpoints and every rider counts as not finished.
    const int numMetasVigilante = vigilante ? vigilante->numMetas() : 0;
    // assign discards earlier contents, so a repeat call rebuilds the lists.
    metas_.assign(static_cast<size_t>(numMetasVigilante), TListaMeta{});
    ciclistas_.assign(static_cast<size_t>(estado_.numCiclistas()), TRegistroCiclista{});

    for (int m = 0; m < numMetasVigilante; ++m) {
        const int tipo = eventoRecorridoDeMeta(vigilante->getMeta(m).tipo);
        // A kind with no route-event coding leaves the default entry in place, kind 0 with no
        // arrivals, so later checkpoints keep their indices.
        if (tipo == EV_NULL)
            continue;
        TListaMeta& lista = metas_[static_cast<size_t>(m)];
        lista.tipo = tipo;
        int puesto = 0;
        for (const TPaso& paso : vigilante->getPasos(m)) {
            const CCiclista* c = estado_.getCiclista(paso.ciclista);
            // Places follow the watcher's pass order; the time is the pass time times 100,
            // truncated (12.345 gives 1234).
            lista.llegadas.push_back(
                {puesto++, c ? c->id : -1, c && c->equipo ? c->equipo->id : -1, static_cast<int>(paso.tiempo * 100.0)});
        }
    }

    for (int n = 0; n < estado_.numCiclistas(); ++n) {
        const CCiclista& c = *estado_.getCiclista(n);
        TRegistroCiclista& r = ciclistas_[static_cast<size_t>(n)];
        r.id = c.id;
        // Energy is kept in thousands, truncated: 2500.0 gives 2.
        r.energia = static_cast<int>(c.energia / 1000.0f);
        // One point of form is added while formaGastada is 0: forma 5 gives 6.
        r.forma = c.forma + (c.formaGastada == 0 ? 1 : 0);
        r.terminado = vigilante && vigilante->haLlegado(&c);
        // A role with no context code is reported and answered as ROL_DESCONOCIDO, the same code
        // getRol gives for an unknown id.
        if (!rolAContexto(c.cerebro.getRol(), r.rol)) {
            reportarError(ERROR_ROL);
            r.rol = ROL_DESCONOCIDO;
        }
    }
}

const CResultadoEtapaIA::TRegistroCiclista* CResultadoEtapaIA::buscar(int id) const
{
    for (const auto& r : ciclistas_)
        if (r.id == id)
            return &r;
    return nullptr;
}

int CResultadoEtapaIA::getEnergia(int id) const
{
    const auto* r = buscar(id);
    return r ? r->energia : -1;
}

int CResultadoEtapaIA::getForma(int id) const
{
    const auto* r = buscar(id);
    return r ? r->forma : -1;
}

bool CResultadoEtapaIA::haTerminado(int id) const
{
    const auto* r = buscar(id);
    return r && r->terminado;
}

int CResultadoEtapaIA::getRol(int id) const
{
    const auto* r = buscar(id);
    return r ? r->rol : ROL_DESCONOCIDO;
}

int CResultadoEtapaIA::numLlegadas(int meta) const
{
    return metaValida(meta) ? static_cast<int>(metas_[static_cast<size_t>(meta)].llegadas.size()) : -1;
}

int CResultadoEtapaIA::getTipoMeta(int meta) const
{
    return metaValida(meta) ? metas_[static_cast<size_t>(meta)].tipo : 0;
}

CLlegadaMeta CResultadoEtapaIA::getLlegada(int puesto, int meta) const
{
    if (!metaValida(meta))
        return {};
    const auto& llegadas = metas_[static_cast<size_t>(meta)].llegadas;
    if (puesto < 0 || puesto >= static_cast<int>(llegadas.size()))
        return {};
    return llegadas[static_cast<size_t>(puesto)];
}
