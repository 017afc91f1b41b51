// A race script from any bytes, as the headless runner's --race reads it: each of its first stages is taken or
// refused with a message; a stage taken gives a course the race AI can ride (segments that cover the road past the
// finish with gradients within the cap, checkpoints one per road point from the start to the finish) and a context
// whose route events answer inside their range.
#include "tools/runner/etapa_carrera.h"

#include "race_ai/spine/tipos_carrera.h"
#include "tests/fuzz/fuzz_comun.h"

#include <cmath>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const std::string texto(reinterpret_cast<const char*>(datos), tamano);
    for (int numero = 1; numero <= 3; ++numero) {
        TEtapaCarrera e;
        std::string error;
        if (!leerEtapaCarrera(texto, numero, e, error)) {
            fuzz::exigir(!error.empty(), "a refused stage says why");
            continue;
        }
        fuzz::exigir(e.etapa.numTramos() > 0 && e.etapa.getLongitud() > 0 &&
                         e.etapa.getLongitud() <= kMaximoMetrosEtapa,
            "a stage taken has road");
        const CEtapaDeCarrera fuente(e, {}, -1);
        const CRecorridoEtapa& r = static_cast<const CRecorridoEtapa&>(fuente.recorrido());
        long long puntos = 0;
        for (int i = 0; i < r.getNumSegmentos(); ++i) {
            const TSegmentoRecorrido s = r.getSegmento(i);
            fuzz::exigir(s.numPuntos > 0, "segments of road");
            fuzz::exigir(std::isfinite(s.pendiente) && std::fabs(s.pendiente) <= CRecorridoEtapa::PENDIENTE_MAXIMA &&
                             std::isfinite(s.angulo),
                "gradients within the cap");
            puntos += s.numPuntos;
        }
        fuzz::exigir(puntos > r.getPuntoLlegada(), "road past the finish");
        const auto& metas = r.getMetas();
        fuzz::exigir(metas.size() >= 2 && metas.front().tipo == SALIDA && metas.back().tipo == LLEGADA &&
                         metas.back().puntoGlobal == r.getPuntoLlegada(),
            "from the start to the finish");
        for (size_t i = 1; i < metas.size(); ++i)
            fuzz::exigir(metas[i].puntoGlobal > metas[i - 1].puntoGlobal, "one checkpoint per road point");
        const CInterfazContextoCarrera& c = fuente.contexto();
        for (int t = -1; t <= c.numTramos(); ++t) {
            int inicio = 0, fin = 0;
            const bool dentro = t >= 0 && t < c.numTramos();
            fuzz::exigir(c.getKilometrosTramo(t, &inicio, &fin) == dentro, "route events inside their range");
            fuzz::exigir(c.getAlturasTramo(t, &inicio, &fin) == dentro, "heights inside their range");
            (void)c.getNombreTramo(t);
        }
        (void)c.getNombreTramoEnMetro(e.etapa.getLongitud() / 2);
    }
    return 0;
}
