#include "race_ai/road/navegacion_grupo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "race_ai/formations/comportamientos_grupo.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/tabla_recorrido.h"

namespace {
constexpr const char* CLAVE_MAX_PENDIENTE = "ng_max_pendiente";
constexpr const char* CLAVE_MULT_BASE = "ng_mult_base";
constexpr const char* CLAVE_MOD_PENDIENTE = "ng_mod_pendiente";
constexpr const char* CLAVE_MULT_CURVATURA = "ng_mult_curvatura";
constexpr const char* CLAVE_MULT_LONGITUD = "ng_mult_longitud";
constexpr const char* CLAVE_VEL_MINIMA = "ng_vel_minima";
constexpr const char* CLAVE_VEL_MAX_BAJADA = "ng_vel_max_bajada";
constexpr const char* CLAVE_MAX_VECES_NORMAL = "ng_max_veces_normal";
constexpr const char* CLAVE_SUAVIZACION_EXTREMOS = "ng_suavizacion_extremos";
constexpr const char* CLAVE_PASO_RITMO = "ng_paso_ritmo";
constexpr const char* CLAVE_CALMA_FRENAR = "ng_calma_frenar";
constexpr const char* CLAVE_CALMA_ACELERAR = "ng_calma_acelerar";
constexpr const char* CLAVE_FRECUENCIA_ARBITRIO = "av_frecuencia_arbitrio";
constexpr const char* CLAVE_FACTOR_LLANO = "ng_factor_llano";
constexpr const char* CLAVE_CICLISTAS_LLANO = "rr_ciclistas_control";
constexpr const char* CLAVE_ESTIRAR_CIMA = "ng_estirar_cima";
constexpr const char* CLAVE_ACELERACION_CIMA = "ng_aceleracion_cima";
constexpr const char* CLAVE_CIERRE_CIMA = "ng_cierre_cima";
constexpr const char* FORMATO_NAV =
    "GRP_NAV: SPD %d TGT %d MAX %d RTM %02.02f ACC(%d) BRK(%d)\nMODE %s FIXED_RHYTHM %02.02f\n";
// Climbing slows a group less per slope point the steeper it gets: k = g x -2/27.
constexpr float FACTOR_SUBIDA = -0.074074075f;
constexpr float PENDIENTE_BAJADA = 4.0f; // a descent this steep or more
constexpr float PASO_RITMO_CONTINUO = 0.002f; // a lone rider against the clock follows his pace this closely
constexpr float PENDIENTE_LLANO = 2.0f; // percent, either way: the road's flat speed factor tapers to none here

TAjustesNavegacion& ajustes()
{
    static TAjustesNavegacion a;
    return a;
}

// A zero divisor read from the tuning file drops its term instead of dividing by it.
float dividir(float a, float b)
{
    return b != 0.0f ? a / b : 0.0f;
}

// The fastest row at or below kmh, from the first row at or above it.
TRefFila filaNoMasDe(TRefFila f, float kmh)
{
    return f->kmh > kmh && f.indice > 0 ? fila(f.indice - 1) : f;
}
} // namespace

const char* nombreModo(int modo)
{
    switch (modo) {
    case NORMAL:
        return "NORMAL";
    case RITMO_FIJADO:
        return "FIXED_RHYTHM";
    case INHIBIRSE:
        return "STANDING_BACK";
    default:
        return "?";
    }
}

const TAjustesNavegacion& ajustesNavegacion()
{
    return ajustes();
}

void leerAjustesNavegacion(const CInitFile& f)
{
    TAjustesNavegacion& a = ajustes();
    a.maxPendiente = f.getFloat(CLAVE_MAX_PENDIENTE);
    a.multBase = f.getFloat(CLAVE_MULT_BASE);
    a.modPendiente = f.getFloat(CLAVE_MOD_PENDIENTE);
    a.multCurvatura = f.getFloat(CLAVE_MULT_CURVATURA);
    a.multLongitud = f.getFloat(CLAVE_MULT_LONGITUD);
    a.velMinima = f.getFloat(CLAVE_VEL_MINIMA);
    a.velMaxBajada = f.getFloat(CLAVE_VEL_MAX_BAJADA);
    a.maxVecesNormal = f.getFloat(CLAVE_MAX_VECES_NORMAL);
    a.suavizacionExtremos = f.getFloat(CLAVE_SUAVIZACION_EXTREMOS);
    a.pasoRitmo = f.getFloat(CLAVE_PASO_RITMO);
    a.calmaFrenar = f.getInt(CLAVE_CALMA_FRENAR);
    a.calmaAcelerar = f.getInt(CLAVE_CALMA_ACELERAR);
    a.frecuenciaArbitrio = f.getInt(CLAVE_FRECUENCIA_ARBITRIO);
    a.factorLlano = f.getFloat(CLAVE_FACTOR_LLANO);
    a.ciclistasLlano = f.getInt(CLAVE_CICLISTAS_LLANO);
    a.estirarCima = f.getInt(CLAVE_ESTIRAR_CIMA);
    a.aceleracionCima = f.getFloat(CLAVE_ACELERACION_CIMA);
    a.cierreCima = f.getFloat(CLAVE_CIERRE_CIMA);
}

void fijarEtapaLlanaNavegacion(bool llana)
{
    ajustes().etapaLlana = llana;
}

void reiniciarAjustesNavegacion()
{
    ajustes() = TAjustesNavegacion{};
}

GRP_NAV::GRP_NAV(CGrupo* g, const CTablaRecorrido* t, float kmh)
    : grupo(g), tabla(t), actual(buscarFila(kmh)), objetivo(fila(0)), maximo(fila(0))
{
}

void GRP_NAV::setRitmo(float x)
{
    RTM = x;
    borrarPeticiones();
    multiplicador = 1;
}

void GRP_NAV::subirRitmo()
{
    setRitmo(RTM + ajustes().pasoRitmo);
}

void GRP_NAV::bajarRitmo()
{
    setRitmo(RTM - ajustes().pasoRitmo);
}

void GRP_NAV::setModo(ModoNavegacion m)
{
    modo = m;
    borrarPeticiones();
    reiniciarEspera();
}

float GRP_NAV::velocidadTerreno(int s)
{
    return terreno(s, dificultad);
}

float GRP_NAV::consultarTerreno(int s) const
{
    float d = 0.0f;
    return terreno(s, d);
}

float GRP_NAV::limitarBajada(int s, float kmh) const
{
    const float tope = ajustes().velMaxBajada;
    return tope > 0.0f && tabla && tabla->valido(s) && tabla->tramo(s).pendiente < 0.0f ? std::min(kmh, tope) : kmh;
}

float GRP_NAV::terreno(int s, float& dificultad) const
{
    const TAjustesNavegacion& a = ajustes();
    if (!tabla || !tabla->valido(s))
        return a.velMinima;
    const TTramo& t = tabla->tramo(s);
    dificultad =
        (dividir(std::fabs(t.giro), a.multCurvatura) - dividir(static_cast<float>(t.numPuntos), a.multLongitud)) * 0.1f;
    dificultad = std::clamp(dificultad, 0.0f, 0.9f);
    const float g = t.pendiente;
    const float k = g >= 0.0f ? g * FACTOR_SUBIDA : a.modPendiente;
    float v = ((a.maxPendiente - g) * a.multBase - k * g) * (1.0f - dificultad);
    // The gradient formula is a climbing one: on a flat stage the teams that control the race keep the bunch faster
    // on the flat than it gives (a mountain stage's valley roads are ridden as it gives, the bunch saving itself for
    // the climbs; a small group has not the riders to share such a pace); the share fades toward gentle rises and
    // descents so that the speed has no step.
    if (const float llano = 1.0f - std::fabs(g) / PENDIENTE_LLANO;
        a.factorLlano != 1.0f && a.etapaLlana && llano > 0.0f && grupo && grupo->numMiembros() >= a.ciclistasLlano)
        v *= 1.0f + (a.factorLlano - 1.0f) * llano;
    return std::max(v, a.velMinima);
}

float GRP_NAV::velocidadMaxima(int s)
{
    const TAjustesNavegacion& a = ajustes();
    const float g = tabla && tabla->valido(s) ? tabla->tramo(s).pendiente : 0.0f;
    return velocidadTerreno(s) *
           (a.maxVecesNormal - dividir(g * g, a.maxPendiente * a.maxPendiente) * a.suavizacionExtremos);
}

void GRP_NAV::update()
{
    const TAjustesNavegacion& a = ajustes();
    if (modo != INHIBIRSE && grupo && tabla) {
        const TPosicionTramo pos = grupo->POS;
        const float terreno = velocidadTerreno(pos.segmento);
        // A pace fixed on a climb (a split, an attack) is not carried down the descent beyond it: there the road's own
        // speed is already high, and a climbing pace on top of it sent a group past 95 km/h.
        float ritmoFijado = RITMO_F;
        if (modo != NORMAL && tabla->valido(pos.segmento) && tabla->tramo(pos.segmento).pendiente <= -PENDIENTE_BAJADA)
            ritmoFijado = std::min(ritmoFijado, 1.0f);
        const float ritmoBase = modo == NORMAL ? RTM : ritmoFijado;
        const float base = terreno * ritmoBase;
        // Blend toward the neighbouring segment's terrain speed so that the speed changes smoothly at the joins;
        // the first and last segments have no neighbour on one side.
        const int h = tabla->valido(pos.segmento) ? tabla->tramo(pos.segmento).numPuntos / 2 : 0;
        const int o = pos.desplazamiento;
        float destino = base;
        // A lone rider against the clock blends toward the neighbour's speed at his own pace: toward the road's own
        // speed, a rider at 1.39 of it rode a quarter of every segment well below his pace. Below the road's own
        // pace he still blends toward it: a rider too tired to ride more than a crawl gets home on the joins.
        const float ritmoVecino = ritmoEnEnlaces ? std::max(ritmoBase, 1.0f) : 1.0f;
        if (o <= h) {
            if (tabla->valido(pos.segmento - 1)) {
                const float vp = velocidadTerreno(pos.segmento - 1) * ritmoVecino;
                const int hp = tabla->tramo(pos.segmento - 1).numPuntos / 2;
                if (hp + h > 0)
                    destino = vp + static_cast<float>(o + hp) / static_cast<float>(hp + h) * (base - vp);
            }
        } else if (tabla->valido(pos.segmento + 1)) {
            const float vn = velocidadTerreno(pos.segmento + 1) * ritmoVecino;
            const int hn = tabla->tramo(pos.segmento + 1).numPuntos / 2;
            if (hn + h > 0)
                destino = base + static_cast<float>(o - h) / static_cast<float>(hn + h) * (vn - base);
        }
        // The speed must suit the road under the whole group, from its tail to its head: at no more than the
        // group's pace (or the road's own speed, when the pace is below it) on the slowest road under it. A bunch
        // whose head tops a climb rides on at the climb's speed until its tail is over it, and does not ease onto
        // the descent ahead before its head is there.
        const float ritmo = std::max(1.0f, modo == NORMAL ? RTM : ritmoFijado);
        float maxima = velocidadMaxima(pos.segmento);
        float lenta = terreno;
        for (int s = grupo->cola.segmento; s < pos.segmento; ++s) {
            if (!tabla->valido(s))
                continue;
            lenta = std::min(lenta, velocidadTerreno(s));
            maxima = std::min(maxima, velocidadMaxima(s));
        }
        velocidadTerreno(pos.segmento); // the difficulty read elsewhere is the head's segment's
        destino = std::min(destino, lenta * ritmo);
        // Downhill the air, not the gradient or the pace, sets a bunch's top speed: the gradient formula grows without
        // bound (a 9.6 % straight between two hairpins gave 93 km/h), and a pace asked on top of it (a flat finale's
        // lead-out begun on the descent before it) sent 50-120 riders down a 6 % descent at 99 km/h.
        const float tope = limitarBajada(pos.segmento, std::numeric_limits<float>::max());
        destino = std::max(std::min(destino, tope), a.velMinima);
        objetivo = filaNoMasDe(buscarFila(destino), tope);
        maximo = filaNoMasDe(buscarFila(std::max(std::min(maxima, tope), a.velMinima)), tope);
        if (continuo)
            repartirEntreFilas(destino);
        if (actual.indice > objetivo.indice || actual.indice > maximo.indice) {
            BRK = 1;
            // Faster than the road allows, a group slows at once; down to a pace it merely no longer wants, calmly.
            multiplicador = modo == NORMAL && actual.indice <= maximo.indice ? a.calmaFrenar : 1;
        } else if (actual.indice < objetivo.indice && actual.indice < maximo.indice) {
            ACC = 1;
            multiplicador = modo == NORMAL ? a.calmaAcelerar : 1;
        }
    }
    if (espera >= 1) {
        --espera;
        return;
    }
    if (ACC && !BRK) {
        actual = fila(actual.indice + 1);
        espera = actual->esperaAcelerar * multiplicador;
    } else if (BRK && !ACC) {
        actual = fila(actual.indice - 1);
        espera = actual->esperaFrenar * multiplicador;
    }
    borrarPeticiones();
}

void GRP_NAV::repartirEntreFilas(float destino)
{
    // Between the rows just below and just above the wanted speed he rides the upper one while he is behind
    // the wanted speed's distance and the lower one while ahead of it; anywhere else (speeding up, slowing down)
    // nothing is owed.
    const TRefFila abajo = fila(objetivo.indice - 1);
    if (objetivo.indice == 0 || !(abajo->kmh < destino && destino < objetivo->kmh) ||
        (actual.indice != objetivo.indice && actual.indice != abajo.indice)) {
        saldo = 0.0f;
        return;
    }
    saldo += (destino - actual->kmh) * static_cast<float>(actual->ticks);
    if (saldo < 0.0f)
        objetivo = abajo;
}

std::string GRP_NAV::toString() const
{
    char texto[192];
    std::snprintf(texto, sizeof texto, FORMATO_NAV, static_cast<int>(actual->kmh), static_cast<int>(objetivo->kmh),
        static_cast<int>(maximo->kmh), static_cast<double>(RTM), ACC, BRK, nombreModo(modo),
        static_cast<double>(RITMO_F));
    return texto;
}

void CArbitro::update(const CInterfazComportamientosGrupo* comportamientos)
{
    const TAjustesNavegacion& a = ajustes();
    if (ultimaMedia == -1.0f && contador < a.frecuenciaArbitrio) {
        ++contador;
        return;
    }
    if (!grupo || grupo->nav.modo != NORMAL)
        return;
    contador = 0;
    float suma = 0.0f;
    int n = 0;
    const int total = comportamientos ? comportamientos->numComportamientos(*grupo) : 0;
    for (int i = 0; i < total; ++i) {
        const float r = comportamientos->getRitmoPedido(*grupo, i);
        if (r < 0.0f)
            continue;
        suma += r;
        ++n;
    }
    ultimaMedia = suma != 0.0f ? suma / static_cast<float>(n) : -1.0f;
    if (ultimaMedia == -1.0f)
        return;
    ultimaAplicada = ultimaMedia;
    GRP_NAV& nav = grupo->nav;
    if (nav.continuo) {
        if (std::fabs(nav.RTM - ultimaMedia) > PASO_RITMO_CONTINUO)
            nav.RTM = ultimaMedia;
        ultimaMedia = -1.0f;
        return;
    }
    if (nav.RTM < ultimaMedia - a.pasoRitmo * 0.5f)
        nav.subirRitmo();
    else if (nav.RTM > ultimaMedia + a.pasoRitmo * 0.5f)
        nav.bajarRitmo();
    else
        ultimaMedia = -1.0f; // settled
}
