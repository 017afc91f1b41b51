/*
 * Decides how a stage's result is produced, then produces it. There are three ways: the 3D race
 * driver registered with setCorrerCarrera3D, the race AI riding the stage's road step by step, or
 * the result simulation. resolverEtapa picks the way from the options, the stage type and whether
 * the stage has a usable road, and hands a finished result to the caller's callback; on failure it
 * returns false with a message in error. contextoResolucion builds the context to pass in, and
 * ordenLlegada reads the finish order out of a result.
 */
#include "tools/runner/resolutor_etapa.h"

#include <algorithm>
#include <cstdint>

#include "platform/reloj.h"
#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/spine/resultado_etapa.h"
#include "race_ai/spine/tipos_carrera.h"
#include "result_sim/modo_resultado.h"
#include "season/contexto_carrera.h"
#include "season/etapa.h"
#include "tools/runner/corredor_etapa.h"
#include "tools/runner/etapa_carrera.h"
#include "tools/runner/principal_etapa.h"
#include "tools/runner/texto.h"

namespace {
constexpr long long MS_PASO_IA = 100;
constexpr const char* ERROR_INICIO = "the race AI could not start the stage%s%s";
constexpr const char* ERROR_SIN_FIN = "the race did not end within %d steps";
constexpr const char* ERROR_INVARIANTE = "step %d: %s";
constexpr const char* ERROR_SIN_CONDUCTOR = "this program cannot race through the race driver";

// Set through setCorrerCarrera3D; while it is null, the driver path fails with
// ERROR_SIN_CONDUCTOR.
CorrerCarrera3D correrCarrera3D = nullptr;

// A course and a context that live elsewhere.
class CFuentePrestada : public CFuenteEtapa {
public:
    CFuentePrestada(const CInterfazRecorrido& recorrido, const CInterfazContextoCarrera& contexto)
        : recorrido_(recorrido), contexto_(contexto)
    {
    }
    const CInterfazRecorrido& recorrido() const override { return recorrido_; }
    const CInterfazContextoCarrera& contexto() const override { return contexto_; }

private:
    // References, not copies: the course and the context must outlive the source.
    const CInterfazRecorrido& recorrido_;
    const CInterfazContextoCarrera& contexto_;
};

class CContextoSinJugador : public CContextoCarrera {
public:
    using CContextoCarrera::CContextoCarrera;
    // A context whose player team id is -1.
    int getIdEquipoJugador() const override { return -1; }
};

bool tieneCarretera(const CEtapa& etapa)
{
    // A usable road needs at least one event and a length in (0, kMaximoMetrosEtapa]; no event may
    // end before it starts, and event starts may not go back.
    if (etapa.numTramos() == 0 || etapa.getLongitud() <= 0 || etapa.getLongitud() > kMaximoMetrosEtapa)
        return false;
    for (int i = 0; i < etapa.numTramos(); ++i) {
        const CEventoRecorrido* t = etapa.getTramo(i);
        const CEventoRecorrido* anterior = etapa.getTramo(i - 1);
        if (t->getFin() < t->getInicio() || (anterior && t->getInicio() < anterior->getInicio()))
            return false;
    }
    return true;
}

void simular(const CInterfazContextoCarrera& contexto, int semilla,
    const std::function<void(const CResultadoEtapa&)>& terminar)
{
    // The result mode and the platform clock take the same seed, so a run can be repeated; a null
    // result from simular calls nothing.
    sembrarModoResultado(semilla);
    plataforma::fijarSemillaReloj(static_cast<std::uint32_t>(semilla));
    {
        CModoResultado modo(&contexto);
        if (const CResultadoEtapa* r = modo.simular())
            terminar(*r);
    }
    // The block has already destroyed the mode, so the seed is cleared only after the mode is
    // gone.
    plataforma::fijarSemillaReloj(std::nullopt);
}
} // namespace

void setCorrerCarrera3D(CorrerCarrera3D correr)
{
    correrCarrera3D = correr;
}

bool resolverEtapa(const CInterfazContextoCarrera& contexto, const CEtapa& etapa, const TOpcionesResolucion& opciones,
    const std::function<void(const CResultadoEtapa&)>& terminar, std::string& error)
{
    // The driver path needs a stage that is not free and has a simulator named; a CONDUCTOR
    // request without these is not IA, so it falls to the simulation below.
    if (opciones.resolutor == Resolutor::CONDUCTOR && contexto.getTipoEtapa() != static_cast<int>(TipoEtapa::LIBRE) &&
        !contexto.getSimulador().empty()) {
        TOpcionesCarrera3D o;
        o.carpeta = opciones.carpeta;
        o.factor = opciones.factor;
        o.semilla = std::clamp(opciones.semilla, 1, SEMILLA_MAXIMA);
        // The race time the race AI alone is given, in frames (a slow frame halves the factor: some to spare).
        const long long pasos = pasosMaximos(perfilDeTipoEtapa(contexto.getTipoEtapa()),
            (etapa.getLongitud() + 999) / 1000, std::max(0, contexto.numCiclistas()));
        // Steps of 100 ms become frames of msFrame scaled by the factor, plus 100. For example,
        // 30000 steps at factor 2 with 20-ms frames give 3000000 / 40 + 100 = 75100 frames.
        o.maxFrames = pasos * MS_PASO_IA / (static_cast<long long>(std::max(1, o.factor)) * o.msFrame) + 100;
        if (correrCarrera3D == nullptr) {
            error = ERROR_SIN_CONDUCTOR;
            return false;
        }
        return correrCarrera3D(contexto, o, terminar, error);
    }
    // The race AI also falls back to the simulation on a free stage or on one without a usable
    // road.
    if (opciones.resolutor != Resolutor::IA || contexto.getTipoEtapa() == static_cast<int>(TipoEtapa::LIBRE) ||
        !tieneCarretera(etapa)) {
        simular(contexto, opciones.semilla, terminar);
        return true;
    }

    CCarreteraEtapa carretera(etapa);
    if (!carretera.cargar(etapa, opciones.carpeta, error))
        return false;
    const CFuentePrestada fuente(carretera.recorrido(), contexto);
    TOpcionesEtapa o;
    o.semilla = std::clamp(opciones.semilla, 1, SEMILLA_MAXIMA);
    o.carpeta = opciones.carpeta;
    o.ajustes = opciones.ajustes;
    o.invariantes = opciones.invariantes;
    o.revisarComentario = static_cast<bool>(opciones.alRevisarComentario);
    // Metres round up to whole kilometres: 150001 m counts as 151 km.
    o.maxPasos = pasosMaximos(perfilDeTipoEtapa(contexto.getTipoEtapa()), (etapa.getLongitud() + 999) / 1000,
        std::max(0, contexto.numCiclistas()));
    // Only a race that ended hands its result over (a broken invariant stops it before the end).
    bool entregado = false;
    o.alTerminar = [&](const CResultadoEtapa& r) {
        entregado = true;
        terminar(r);
    };
    const TInformeEtapa informe = correrEtapa(fuente, o);
    // The comment review is reported only when the run counted reviewed comments (a value of zero
    // or more).
    if (opciones.alRevisarComentario && informe.comentariosRevisados >= 0)
        opciones.alRevisarComentario(informe.comentariosRevisados, informe.contradicciones, informe.comentariosSinLeer);
    // The checks run in this order: not started, then a broken invariant, then no result within
    // maxPasos. The start error quotes the first reason, or else the last report; with neither,
    // the colon is dropped.
    if (!informe.iniciada) {
        const std::string ultimo = !informe.motivos.empty()   ? informe.motivos.front()
                                   : informe.informes.empty() ? std::string()
                                                              : informe.informes.back();
        error = textoFormato(ERROR_INICIO, ultimo.empty() ? "" : ": ", ultimo.c_str());
        return false;
    }
    if (informe.pasoViolacion >= 0) {
        error = textoFormato(ERROR_INVARIANTE, informe.pasoViolacion, informe.violacion.c_str());
        return false;
    }
    if (!entregado) {
        error = textoFormato(ERROR_SIN_FIN, o.maxPasos);
        return false;
    }
    return true;
}

std::unique_ptr<CContextoCarrera> contextoResolucion(const CTemporada& temporada, Resolutor resolutor)
{
    // Only the race AI gets the context with no player team; every other resolver sees the plain
    // season context.
    if (resolutor == Resolutor::IA)
        return std::make_unique<CContextoSinJugador>(&temporada);
    return std::make_unique<CContextoCarrera>(&temporada);
}

std::vector<int> ordenLlegada(const CResultadoEtapa& resultado)
{
    std::vector<int> ids;
    // Ids are taken at each finish checkpoint, in checkpoint order and then arrival order; a
    // result with no EV_MFIN checkpoint gives an empty list.
    for (int m = 0; m < resultado.numMetas(); ++m)
        if (resultado.getTipoMeta(m) == EV_MFIN)
            for (int p = 0; p < resultado.numLlegadas(m); ++p)
                ids.push_back(resultado.getLlegada(p, m).idCiclista);
    return ids;
}
