/*
 * Computes, for a group heading to a checkpoint, a sprint frame: its expected average speed over
 * the road ahead, the points where the sprint phase and the sprint itself begin, and how many
 * lead-out riders fit. Tuning values come from one shared settings object, which leerAjustes fills
 * from the init file and setAjustes replaces; every frame computed afterwards uses them. The
 * constructors end in calcular, except when no race instance exists.
 */
#include "race_ai/referee/marco_sprint.h"

#include <algorithm>
#include <cmath>

#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/tabla_recorrido.h"
#include "race_ai/referee/vigilante_etapa.h"

namespace {
constexpr const char* CLAVE_VEL_NORMAL = "sp_marco_vel_normal";
constexpr const char* CLAVE_VEL_ESCALADA = "sp_marco_vel_escalada";
constexpr const char* CLAVE_MOD_PENDIENTE = "sp_marco_mod_pendiente";
constexpr const char* CLAVE_TIEMPO_COMIENZO = "sp_marco_tiempo_comienzo";
constexpr const char* CLAVE_TIEMPO_SPRINT = "sp_marco_tiempo_sprint";
constexpr const char* CLAVE_TIEMPO_MINIMO_LANZADOR = "sp_tiempo_minimo_lanzador";

TAjustesMarcoSprint& ajustes()
{
    // One instance serves all frames and is built on first use; before leerAjustes or setAjustes
    // it holds the defaults of TAjustesMarcoSprint.
    static TAjustesMarcoSprint a;
    return a;
}

// A truncation that stays defined for any float.
int truncar(double v)
{
    // NaN and infinities give 0; other values are clamped within int range, then truncated toward
    // zero.
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(v, -2.0e9, 2.0e9));
}
} // namespace

void CMarcoSprint::leerAjustes(const CInitFile& f)
{
    TAjustesMarcoSprint& a = ajustes();
    a.velNormal = f.getFloat(CLAVE_VEL_NORMAL);
    a.velEscalada = f.getFloat(CLAVE_VEL_ESCALADA);
    a.modPendiente = f.getFloat(CLAVE_MOD_PENDIENTE);
    a.tiempoComienzo = f.getInt(CLAVE_TIEMPO_COMIENZO);
    a.tiempoSprint = f.getInt(CLAVE_TIEMPO_SPRINT);
    a.tiempoMinimoLanzador = f.getInt(CLAVE_TIEMPO_MINIMO_LANZADOR);
}

const TAjustesMarcoSprint& CMarcoSprint::getAjustes()
{
    return ajustes();
}

void CMarcoSprint::setAjustes(const TAjustesMarcoSprint& a)
{
    ajustes() = a;
}

CMarcoSprint::CMarcoSprint(CGrupo* g, int i) : grupo(g), indice(i)
{
    const CEstadoCarrera* estado = CEstadoCarrera::getInstanciaActual();
    // With no current race, the frame keeps its initial values and calcular is not run.
    if (!estado)
        return;
    secciones = &estado->getTabla();
    const CVigilanteEtapa* v = estado->getVigilante();
    // An index with no checkpoint leaves distancia as it was.
    if (v && i >= 0 && i < v->numMetas())
        distancia = v->getMeta(i).punto;
    calcular();
}

CMarcoSprint::CMarcoSprint(CGrupo* g, const CTablaRecorrido& s, int i, int d)
    : grupo(g), secciones(&s), indice(i), distancia(d)
{
    calcular();
}

int CMarcoSprint::posicionGrupo() const
{
    // -1 when the frame has no group or no table.
    return grupo && secciones ? secciones->puntoAbsoluto(grupo->POS) : -1;
}

void CMarcoSprint::calcular()
{
    const TAjustesMarcoSprint& a = ajustes();
    // On a steep enough section the formula's speed reaches 0 or below: it counts with the floor instead.
    auto velocidad = [&](const TTramo& t) {
        // Example: velNormal 40 and modPendiente 2 on a section of slope 25 give -10, so
        // VELOCIDAD_MINIMA is used instead.
        return std::max(static_cast<double>(VELOCIDAD_MINIMA),
            static_cast<double>(a.velNormal) - static_cast<double>(t.pendiente) * a.modPendiente);
    };
    double d = 0.0;
    double t = 0.0;
    if (grupo && secciones && secciones->valido(grupo->POS.segmento)) {
        int i = grupo->POS.segmento;
        const TTramo& actual = secciones->tramo(i);
        // Points left in the current section: offset 30 of a 100-point section leaves 70.
        d = actual.numPuntos - grupo->POS.desplazamiento;
        t = d / velocidad(actual);
        // The current section counts once with what is left of it and once more whole.
        for (; secciones->valido(i) && secciones->tramo(i).primerPunto < distancia; ++i) {
            const TTramo& s = secciones->tramo(i);
            d += s.numPuntos;
            t += s.numPuntos / velocidad(s);
        }
    }
    // With no group or no valid segment, t stays 0 and the average falls back to VELOCIDAD_MINIMA,
    // as any average below it does.
    const double media = t > 0.0 ? d / t : 0.0;
    velocidadMedia = media > VELOCIDAD_MINIMA ? static_cast<float>(media) : VELOCIDAD_MINIMA;
    // Example: a checkpoint at 5000, an average of 10 and tiempoComienzo 60 put the phase start at
    // 4400.
    inicioFase = truncar(distancia - static_cast<double>(a.tiempoComienzo) * velocidadMedia);
    inicioSprint = truncar(distancia - static_cast<double>(a.tiempoSprint) * velocidadMedia);
    // Below velEscalada there is one lead-out; otherwise there is one per tiempoMinimoLanzador of
    // the estimated time, so t 300 and 100 give 3. The max keeps a setting of 0 from dividing by
    // zero.
    numLanzadores = velocidadMedia >= a.velEscalada ? truncar(t / std::max(1, a.tiempoMinimoLanzador)) : 1;
}
