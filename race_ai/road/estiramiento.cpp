#include "race_ai/road/estiramiento.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "race_ai/riders/ciclista.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/tabla_recorrido.h"
#include "race_ai/road/tabla_velocidades.h"

namespace {
constexpr float TICKS_SEGUNDO = 10.0f;
constexpr float CAIDA_MAXIMA = 0.5f; // of a step's grid ride: the most a rider's lead shrinks to keep the order
} // namespace

void CEstiramiento::setLineas(std::vector<int> lineas)
{
    lineas_ = std::move(lineas);
    std::sort(lineas_.begin(), lineas_.end());
}

float CEstiramiento::topeLinea(float punto) const
{
    // The next line ahead; the one just crossed no longer counts.
    const auto it = std::upper_bound(
        lineas_.begin(), lineas_.end(), punto, [](float p, int linea) { return p < static_cast<float>(linea); });
    if (it == lineas_.end())
        return std::numeric_limits<float>::max();
    return std::max(0.0f, (static_cast<float>(*it) - DISTANCIA_LINEA - punto) * FACTOR_LINEA);
}

void CEstiramiento::actualizar(const CGroupManager& gm, bool contrarreloj)
{
    const bool activo = ajustesNavegacion().estirarCima != 0 && !contrarreloj;
    // Most of a race nobody is seen ahead and no group has a rider past the road that holds it: a step then looks
    // at no rider.
    const bool vistos = vistos_ > 0;
    if (!vistos && !activo)
        return;
    vistos_ = 0;
    float delante = std::numeric_limits<float>::max();
    const CGrupo* saltado = nullptr; // the group ahead, when it was passed over: its riders are at their places
    for (int i = gm.numGrupos(); i-- > 0;) {
        CGrupo& g = *gm.descriptores()[static_cast<size_t>(i)].grupo;
        if (g.miembros.empty())
            continue;
        float lenta = 0.0f;
        const bool estirable = activo && g.cola.segmento < g.POS.segmento && sePuedeEstirar(g);
        const int limite = tramoLimite(g, estirable, lenta);
        if (!vistos && limite == g.POS.segmento) {
            saltado = &g;
            continue;
        }
        if (saltado)
            delante = ultimoVisto(*saltado);
        saltado = nullptr;
        delante = estirar(g, estirable, limite, lenta, delante);
    }
}

float CEstiramiento::actualizar(CGrupo& g, bool activo, float delante)
{
    activo = activo && sePuedeEstirar(g);
    float lenta = 0.0f;
    const int limite = tramoLimite(g, activo, lenta);
    return estirar(g, activo, limite, lenta, delante);
}

bool CEstiramiento::sePuedeEstirar(const CGrupo& g)
{
    return g.numMiembros() > 1 && g.nav.modo != INHIBIRSE && g.getTabla().valido(g.POS.segmento);
}

int CEstiramiento::tramoLimite(const CGrupo& g, bool activo, float& lenta)
{
    // The road under the group, from its tail: what each segment gives, and the slowest one, which holds the whole
    // grid to its speed. Only riders past it ride faster; on one segment there are none.
    const int primero = std::max(0, g.cola.segmento);
    if (!activo || primero >= g.POS.segmento)
        return g.POS.segmento;
    int limite = g.POS.segmento;
    lenta = std::numeric_limits<float>::max();
    terreno_.clear();
    for (int s = primero; s <= g.POS.segmento; ++s) {
        // A rider seen riding his own road rides no faster down it than any group may.
        const float v = g.nav.limitarBajada(s, g.nav.consultarTerreno(s));
        terreno_.push_back(v);
        if (v <= lenta) {
            lenta = v;
            limite = s;
        }
    }
    return limite;
}

float CEstiramiento::ultimoVisto(const CGrupo& g)
{
    const CTablaRecorrido& tabla = g.getTabla();
    const float cabeza = static_cast<float>(tabla.puntoAbsoluto(g.POS)) + std::max(0.0f, g.fraccion);
    float ultimo = std::numeric_limits<float>::max();
    for (const CCiclista* c : g.miembros)
        ultimo = std::min(ultimo, cabeza - static_cast<float>(c->fila) + c->adelanto);
    return ultimo;
}

float CEstiramiento::estirar(CGrupo& g, bool activo, int limite, float lenta, float delante)
{
    const TAjustesNavegacion& a = ajustesNavegacion();
    const CTablaRecorrido& tabla = g.getTabla();
    const float cabeza = static_cast<float>(tabla.puntoAbsoluto(g.POS)) + std::max(0.0f, g.fraccion);
    const int primero = std::max(0, g.cola.segmento);
    bool visto = false;
    for (const CCiclista* c : g.miembros)
        visto = visto || c->adelanto != 0.0f || c->excesoVisto != 0.0f;
    if (!visto && limite == g.POS.segmento)
        return std::min(delante, ultimoVisto(g));

    const float ritmoGrupo = g.ritmoFila() + g.correccion;
    // The effort the group rides the road that holds it at (its share of that road's own speed): a rider past it
    // keeps it on his own road, no faster than that road's own speed. E.g. a bunch held to 30 km/h by a climb whose
    // road gives 29: over the top, on a descent giving 78, he rides 78.
    const float ritmoEfectivo = lenta > 0.0f ? std::min(1.0f, ritmoGrupo * KMH_POR_PUNTO_TICK / lenta) : 0.0f;
    const float aceleracion = a.aceleracionCima / KMH_POR_PUNTO_TICK / TICKS_SEGUNDO;
    const float cierre = a.cierreCima / KMH_POR_PUNTO_TICK;
    orden_.assign(g.miembros.begin(), g.miembros.end());
    std::sort(orden_.begin(), orden_.end(), [](const CCiclista* x, const CCiclista* y) {
        return x->fila != y->fila ? x->fila < y->fila : x->numero < y->numero;
    });
    nuevo_.resize(orden_.size());
    excesos_.resize(orden_.size());
    for (size_t k = 0; k < orden_.size(); ++k) {
        const CCiclista* c = orden_[k];
        const int s = c->gpos.segmento;
        // Past the road that holds the group he rides his own road's speed; else he closes up, seen a little
        // slower than his grid.
        float objetivo = c->adelanto > 0.0f ? -cierre : 0.0f;
        if (activo && s > limite && s <= g.POS.segmento) {
            const float propio =
                terreno_[static_cast<size_t>(s - primero)] * ritmoEfectivo / KMH_POR_PUNTO_TICK - ritmoGrupo;
            if (propio > 0.0f)
                objetivo = propio;
        }
        excesos_[k] = c->excesoVisto + std::clamp(objetivo - c->excesoVisto, -aceleracion, aceleracion);
        nuevo_[k] = std::max(0.0f, c->adelanto + excesos_[k]);
    }
    // A rider ahead in the grid is seen ahead at least as far as the rider behind him. One who has just moved up
    // through the group from where its riders were seen less far ahead catches up with those he passed, riding as
    // much faster as a rider closing up rides slower, and they drop back behind him by at most half a step's grid
    // ride: nobody is seen jumping forward or going backwards.
    const float caida = std::max(0.0f, ritmoGrupo) * CAIDA_MAXIMA;
    for (size_t k = orden_.size() - 1; k-- > 0;)
        nuevo_[k] = std::max(nuevo_[k], std::min(nuevo_[k + 1], nuevo_[k] + cierre));
    // From the first rider back, none seen past the rider ahead nor the last rider of the group ahead, nor near a
    // line.
    float previo = delante;
    for (size_t k = 0; k < orden_.size(); ++k) {
        CCiclista* c = orden_[k];
        const float punto = cabeza - static_cast<float>(c->fila);
        float adelanto = std::min(nuevo_[k], previo - punto);
        adelanto = std::max({adelanto, c->adelanto - caida, 0.0f});
        adelanto = std::min(adelanto, topeLinea(punto));
        // Held back, he rides on from his grid's speed, not from how much he was held back.
        c->excesoVisto =
            adelanto < nuevo_[k] ? std::min(excesos_[k], std::max(0.0f, adelanto - c->adelanto)) : excesos_[k];
        c->adelanto = adelanto;
        if (adelanto != 0.0f || c->excesoVisto != 0.0f)
            ++vistos_;
        previo = std::min(previo, punto + adelanto);
    }
    return previo;
}
