#include "race_ai/spine/instantanea_ciclista.h"

#include <algorithm>

#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/trayectorias.h"
#include "race_ai/road/tabla_velocidades.h"

namespace {
TUmbralesEstado& umbrales()
{
    static TUmbralesEstado u;
    return u;
}
} // namespace

const TUmbralesEstado& umbralesEstado()
{
    return umbrales();
}

void leerUmbralesEstado(const CInitFile& f)
{
    TUmbralesEstado& u = umbrales();
    u.velocidadNormal = f.getFloat("st_velocidad_normal");
    u.pocaPendiente = f.getFloat("st_poca_pendiente");
    u.muchaPendiente = f.getFloat("st_mucha_pendiente");
    u.cansado = f.getFloat("st_cansado");
    u.muchoEsfuerzo = f.getFloat("st_mucho_esfuerzo");
    u.inclinacion = f.getFloat("st_inclinacion");
    u.maxInclinacion = f.getFloat("st_max_inclinacion");
}

// The body's values are read from the body itself, not through the rider's views of them, which lie on a cache
// line of their own: the display frame reads every rider at every step.
CInstantaneaCiclista::CInstantaneaCiclista(const CCiclista& c)
    : esfuerzo(c.getEstadoFisico().esfuerzo),
      energia(c.getEstadoFisico().energia / 1000.0f),
      cansancio(c.getEstadoFisico().energia != 0.0f
                    ? c.getEstadoFisico().cansancio * 100.0f / c.getEstadoFisico().energia
                    : 0.0f),
      numero(c.numero)
{
    // As he is seen: a rider seen drawing ahead of his group over a summit rides faster, on the road further on.
    if (c.grupo)
        velocidadGrupo = c.grupo->velocidad() + c.excesoVisto * KMH_POR_PUNTO_TICK;
    const CEstadoCarrera* estado = CEstadoCarrera::getInstanciaActual();
    const int segmento = c.gposVista().segmento;
    if (!estado || !estado->getTabla().valido(segmento))
        return;
    const TTramo& t = estado->getTabla().tramo(segmento);
    pendiente = t.pendiente;
    // Lean into the bend: the rate squared over the distance to the bend's centre.
    if (!c.grupo)
        return;
    const float r = c.grupo->ritmoFila();
    const float largo = static_cast<float>(t.numPuntos);
    const float columna = static_cast<float>(c.carril);
    if (t.giro > 0.0f)
        lateral = r * r / ((13.0f - columna) + largo / t.giro);
    else if (t.giro < 0.0f)
        lateral = -r * r / (largo / -t.giro + columna);
}

float CInstantaneaCiclista::getInclinacion() const
{
    if (lateral == 0.0f)
        return 0.0f;
    CEstadoCarrera* estado = CEstadoCarrera::getInstanciaActual();
    CTrayectorias* t = estado && estado->getMotor() ? estado->getMotor()->getTrayectorias() : nullptr;
    return t ? getInclinacion(*t, estado->getTabla()) : 0.0f;
}

float CInstantaneaCiclista::getInclinacion(CTrayectorias& trayectorias, const CTablaRecorrido& tabla) const
{
    if (lateral == 0.0f || numero < 0 || numero >= trayectorias.numPosiciones())
        return 0.0f;
    const TPosicionDisplay& p = trayectorias.getPosicion(numero);
    if (!tabla.valido(p.segmento))
        return 0.0f;
    const float largo = static_cast<float>(tabla.tramo(p.segmento).numPuntos);
    const float h = largo * 0.5f;
    if (h <= 0.0f)
        return 0.0f;
    const TUmbralesEstado& u = umbrales();
    const float o = static_cast<float>(p.desplazamiento) + p.fraccionDesplazamiento;
    const float inclinacion = (o <= h ? o : largo - o) * u.inclinacion * lateral / h;
    return std::clamp(inclinacion, -u.maxInclinacion, u.maxInclinacion);
}
