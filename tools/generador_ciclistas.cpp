#include "tools/generador_ciclistas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "core/sistema_ficheros.h"
#include "race_scene/course/ficheros_carretera.h"
#include "season/base_datos_juego.h"
#include "season/registros_bd.h"
#include "tools/autor_3d.h"
#include "tools/colores_equipo.h"
#include "tools/escribir_tga.h"

namespace ciclista3d {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Where each piece of clothing lies in the jersey atlas.
struct Region {
    float u0, v0, u1, v1;
};
constexpr Region kCamiseta{0.02f, 0.02f, 0.48f, 0.34f};
constexpr Region kMangas{0.02f, 0.36f, 0.48f, 0.48f};
constexpr Region kCulote{0.52f, 0.02f, 0.98f, 0.48f};
constexpr Region kPintura{0.02f, 0.52f, 0.48f, 0.98f};
constexpr Region kPiel{0.52f, 0.52f, 0.98f, 0.98f};

CVector3D normalizado(CVector3D v)
{
    v.normalizar();
    return v;
}

CVector3D mezcla(const CVector3D& a, const CVector3D& b, float t)
{
    return a * (1.0f - t) + b * t;
}

// The pose of each position with the cranks level; the pelvis is the midpoint of the hips.
struct Posicion {
    CVector3D pelvis;
    CVector3D hombros;  // midpoint of the shoulders
    CVector3D manos;    // the right hand (the left one mirrored)
    float subidaPelvis; // the pelvis rises and falls with each pedal stroke (standing)
    float balanceo;     // sideways sway of the pelvis over the pedal going down
};

Posicion posicion(Postura p)
{
    switch (p) {
    case Postura::Sentado:
        return {{0, 100, -27}, {0, 138, 20}, {20, 98, 52}, 0.0f, 0.0f};
    case Postura::Subida:
        return {{0, 100, -29}, {0, 141, 13}, {18, 93, 40}, 0.0f, 0.5f};
    case Postura::DePie:
        return {{0, 103, -2}, {0, 142, 33}, {20, 98, 52}, 2.5f, 3.0f};
    case Postura::Agachado:
    default:
        return {{0, 98, -24}, {0, 118, 22}, {20, 83, 50}, 0.0f, 0.0f};
    }
}

float suave(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The three points of a shoe: heel, ball of the foot (over the pedal spindle) and toe, from the pedal and the crank
// angle: the toes point down most at the bottom of the stroke.
void pie(const CVector3D& pedal, float angulo, CVector3D& tobillo, CVector3D& talon, CVector3D& punta)
{
    const float beta = float((18.0 - 12.0 * std::cos(angulo)) * kPi / 180.0);
    const CVector3D delante(0.0f, -std::sin(beta), std::cos(beta));
    tobillo = pedal - delante * 12.0f + CVector3D(0, 2.0f, 0);
    talon = tobillo - delante * 5.0f - CVector3D(0, 3.0f, 0);
    punta = pedal + delante * 9.0f;
}

} // namespace

const std::vector<DefinicionAnimacion>& animacionesCiclista()
{
    // Seated animations pass into each other directly; standing up (8) leads to the standing ones, sitting down (9)
    // back to the seated ones.
    static const std::vector<int> sentadas{0, 1, 2, 3, 4, 5, 8, 10};
    auto sin = [](std::vector<int> v, int i) {
        v.erase(std::remove(v.begin(), v.end(), i), v.end());
        return v;
    };
    static const std::vector<DefinicionAnimacion> lista{
        {"SentadoRapido", "sentado_rapido.geo", 24, 36, 40, 70, 6, Postura::Sentado, Postura::Sentado, false, true,
            false, sin(sentadas, 0)},
        {"SentadoSuave", "sentado_suave.geo", 28, 35, 28, 70, 6, Postura::Sentado, Postura::Sentado, false, true, false,
            sin(sentadas, 1)},
        {"SubidaSentado", "subida_sentado.geo", 28, 28, 18, 40, 4, Postura::Subida, Postura::Subida, false, true, false,
            sin(sentadas, 2)},
        {"SubidaSentadoCansado", "subida_sentado_cansado.geo", 30, 25, 14, 40, 4, Postura::Subida, Postura::Subida,
            true, true, false, sin(sentadas, 3)},
        {"SubidaRapida", "subida_rapida.geo", 26, 32, 24, 50, 4, Postura::Subida, Postura::Subida, false, true, false,
            sin(sentadas, 4)},
        {"SubidaRapidaCansado", "subida_rapida_cansado.geo", 26, 28, 20, 50, 4, Postura::Subida, Postura::Subida, true,
            true, false, sin(sentadas, 5)},
        {"DePie", "de_pie.geo", 30, 30, 18, 40, 4, Postura::DePie, Postura::DePie, false, true, false, {7, 9}},
        {"DePieCansado", "de_pie_cansado.geo", 32, 28, 14, 40, 4, Postura::DePie, Postura::DePie, true, true, false,
            {6, 9}},
        {"Levantarse", "levantarse.geo", 28, 30, 18, 40, 4, Postura::Sentado, Postura::DePie, false, true, true,
            {6, 7}},
        {"Sentarse", "sentarse.geo", 28, 30, 18, 40, 4, Postura::DePie, Postura::Sentado, false, true, true,
            {0, 1, 2, 3, 4, 5, 10}},
        {"Descenso", "descenso.geo", 24, 24, 60, 90, 20, Postura::Agachado, Postura::Agachado, false, false, false,
            sin(sentadas, 10)},
    };
    return lista;
}

float anguloBielas(const DefinicionAnimacion& a, int fotograma)
{
    // Not pedalling: the cranks level, the right one forward.
    if (!a.pedalea)
        return float(kPi / 2.0);
    return float(2.0 * kPi * fotograma / a.fotogramas);
}

CCuaternion rotacionBielas(float angulo)
{
    return CCuaternion(std::sin(angulo / 2.0f), 0.0f, 0.0f, std::cos(angulo / 2.0f));
}

CVector3D resolverDosHuesos(
    const CVector3D& raiz, const CVector3D& objetivo, float l1, float l2, const CVector3D& flexion)
{
    CVector3D eje = objetivo - raiz;
    float d = eje.modulo();
    eje.normalizar();
    d = std::clamp(d, std::fabs(l1 - l2) + 0.01f, (l1 + l2) * 0.995f);
    // Distance along the axis to the foot of the joint's perpendicular, then its height off the axis.
    const float a = (l1 * l1 - l2 * l2 + d * d) / (2.0f * d);
    const float h = std::sqrt(std::max(0.0f, l1 * l1 - a * a));
    const CVector3D n = normalizado(flexion - eje * productoEscalar(flexion, eje));
    return raiz + eje * a + n * h;
}

PoseCiclista poseCiclista(const DefinicionAnimacion& a, int fotograma)
{
    const float angulo = anguloBielas(a, fotograma);
    const float t = a.desde == a.hasta ? 0.0f : suave(float(fotograma) / float(a.fotogramas - 1));
    const Posicion p0 = posicion(a.desde), p1 = posicion(a.hasta);
    Posicion p{mezcla(p0.pelvis, p1.pelvis, t), mezcla(p0.hombros, p1.hombros, t), mezcla(p0.manos, p1.manos, t),
        p0.subidaPelvis + (p1.subidaPelvis - p0.subidaPelvis) * t, p0.balanceo + (p1.balanceo - p0.balanceo) * t};
    const float ritmo = a.pedalea ? angulo : 0.0f;
    PoseCiclista r;
    // Lowest as a pedal reaches the bottom, leaning over the one going down.
    r.pelvis = p.pelvis + CVector3D(p.balanceo * std::sin(ritmo), -p.subidaPelvis * std::cos(2.0f * ritmo), 0.0f);
    CVector3D hombros = p.hombros + CVector3D(p.balanceo * 0.6f * std::sin(ritmo), 0.0f, 0.0f);
    CVector3D adelanteCabeza(0.0f, 12.0f, 11.0f);
    if (a.cansado) {
        // A laboured rider rocks his shoulders with each stroke and hangs his head.
        hombros += CVector3D(2.0f * std::sin(ritmo), -1.5f + 1.0f * std::cos(2.0f * ritmo), 0.0f);
        adelanteCabeza = CVector3D(0.0f, 8.0f, 13.0f);
    }
    r.cuello = hombros + CVector3D(0.0f, 5.0f, 4.0f);
    r.cabeza = r.cuello + normalizado(adelanteCabeza) * 9.0f + CVector3D(0, 2.0f, 0);
    for (int lado = 0; lado < 2; ++lado) {
        const float sx = lado == 0 ? 1.0f : -1.0f;
        r.cadera[lado] = r.pelvis + CVector3D(9.0f * sx, 0.0f, 0.0f);
        CMatriz m;
        rotacionBielas(angulo).toMatriz(m);
        m.setTraslacionVector(kPedalier);
        CVector3D pedal;
        transformarPunto(kPedalCero[lado], pedal, m);
        const float anguloPie = lado == 0 ? angulo : angulo + float(kPi);
        CVector3D tobilloObjetivo;
        pie(pedal, anguloPie, tobilloObjetivo, r.talon[lado], r.punta[lado]);
        r.rodilla[lado] =
            resolverDosHuesos(r.cadera[lado], tobilloObjetivo, kMuslo, kTibia, CVector3D(0.08f * sx, 0.3f, 1.0f));
        // The shin ends where its length reaches; the foot keeps its shape from there.
        r.tobillo[lado] = r.rodilla[lado] + normalizado(tobilloObjetivo - r.rodilla[lado]) * kTibia;
        const CVector3D desvio = r.tobillo[lado] - tobilloObjetivo;
        r.pie[lado] = pedal + desvio;
        r.talon[lado] += desvio;
        r.punta[lado] += desvio;
        r.hombro[lado] = hombros + CVector3D(17.0f * sx, -3.0f, 0.0f);
        r.mano[lado] = CVector3D(p.manos.x * sx, p.manos.y, p.manos.z);
        r.codo[lado] =
            resolverDosHuesos(r.hombro[lado], r.mano[lado], 30.0f, 28.0f, CVector3D(0.5f * sx, -1.0f, -0.3f));
    }
    return r;
}

namespace {

// Builds the body ring by ring: each segment a tube of rings round its axis, the same topology in every pose.
class ConstructorCuerpo {
public:
    explicit ConstructorCuerpo(MallaCuerpo& m) : m_(m) {}

    // A tube from a to b: lados sides (plus a seam vertex for the texture), one ring at each fraction of anillos,
    // radii (across, front to back) at each ring; the coarse level keeps every third side (a prism, which is all a
    // limb shows from 15 m on) and the rings of gruesos.
    void tubo(const CVector3D& a, const CVector3D& b, int lados, const std::vector<float>& anillos,
        const std::vector<std::pair<float, float>>& radios, const Region& region, const CColorVertice& color,
        const std::vector<int>& gruesos, bool tapaFinal = false)
    {
        const CVector3D eje = normalizado(b - a);
        CVector3D lateral = CVector3D(1, 0, 0) - eje * eje.x;
        if (lateral.modulo() < 1e-3f)
            lateral = CVector3D(0, 1, 0);
        lateral.normalizar();
        const CVector3D frente = cruz(eje, lateral);
        const int primero = int(m_.posiciones.size());
        const int n = int(anillos.size());
        for (int i = 0; i < n; ++i) {
            const CVector3D c = mezcla(a, b, anillos[std::size_t(i)]);
            for (int s = 0; s <= lados; ++s) {
                const double th = 2.0 * kPi * s / lados;
                const auto [rx, rz] = radios[std::size_t(i)];
                m_.posiciones.push_back(c + lateral * float(rx * std::cos(th)) + frente * float(rz * std::sin(th)));
                m_.coordenadas.push_back({region.u0 + (region.u1 - region.u0) * float(s) / float(lados),
                    region.v0 + (region.v1 - region.v0) * float(i) / float(std::max(1, n - 1))});
                m_.colores.push_back(color);
            }
        }
        const auto v = [&](int anillo, int s) { return primero + anillo * (lados + 1) + s; };
        for (int nivel = 0; nivel < 2; ++nivel) {
            std::vector<int> filas;
            if (nivel == 0)
                for (int i = 0; i < n; ++i)
                    filas.push_back(i);
            else
                filas = gruesos;
            const int paso = nivel == 0 ? 1 : kPasoGrueso;
            for (std::size_t f = 0; f + 1 < filas.size(); ++f)
                for (int s = 0; s < lados; s += paso) {
                    const int s1 = std::min(s + paso, lados);
                    const int a0 = v(filas[f], s), a1 = v(filas[f], s1), b0 = v(filas[f + 1], s),
                              b1 = v(filas[f + 1], s1);
                    const CVector3D centro = mezcla(a, b, anillos[std::size_t(filas[f])]);
                    triangulo(nivel, a0, b0, a1, m_.posiciones[std::size_t(a0)] - centro);
                    triangulo(nivel, a1, b0, b1, m_.posiciones[std::size_t(a1)] - centro);
                }
        }
        if (tapaFinal) {
            const int centro = int(m_.posiciones.size());
            m_.posiciones.push_back(b);
            m_.coordenadas.push_back({(region.u0 + region.u1) / 2, region.v1});
            m_.colores.push_back(color);
            for (int nivel = 0; nivel < 2; ++nivel) {
                const int paso = nivel == 0 ? 1 : kPasoGrueso;
                for (int s = 0; s < lados; s += paso)
                    triangulo(nivel, v(n - 1, s), v(n - 1, std::min(s + paso, lados)), centro, eje);
            }
        }
    }

private:
    static constexpr int kPasoGrueso = 3;

    // Clockwise seen from the side fuera points to.
    void triangulo(int nivel, int a, int b, int c, const CVector3D& fuera)
    {
        const CVector3D& pa = m_.posiciones[std::size_t(a)];
        const CVector3D normal = cruz(m_.posiciones[std::size_t(b)] - pa, m_.posiciones[std::size_t(c)] - pa);
        if (productoEscalar(normal, fuera) < 0.0f)
            std::swap(b, c);
        auto& ind = m_.indices[std::size_t(nivel)];
        for (int i : {a, b, c})
            ind.push_back(std::uint16_t(i));
    }

    MallaCuerpo& m_;
};

const CColorVertice kBlancoV{1, 1, 1}, kZapatilla{0.22f, 0.22f, 0.25f}, kGuante{0.3f, 0.3f, 0.3f};

} // namespace

MallaCuerpo mallaCuerpo(const PoseCiclista& p)
{
    MallaCuerpo m;
    ConstructorCuerpo c(m);
    const CVector3D arribaTorso = p.cuello - p.pelvis;
    // Torso from just above the hips to the base of the neck: narrow at the waist, broad at the shoulders.
    c.tubo(p.pelvis + arribaTorso * 0.08f, p.cuello, 12, {0.0f, 0.2f, 0.45f, 0.7f, 0.88f, 1.0f},
        {{14, 10}, {13, 9.5f}, {14.5f, 10}, {17.5f, 11}, {18, 10}, {9, 6}}, kCamiseta, kBlancoV, {0, 5}, true);
    // The hips in the shorts, sitting on the saddle.
    c.tubo(p.pelvis - arribaTorso * 0.08f, p.pelvis + arribaTorso * 0.1f, 10, {0.0f, 1.0f}, {{13, 10}, {14, 10}},
        kCulote, kBlancoV, {0, 1});
    for (int l = 0; l < 2; ++l) {
        c.tubo(p.cadera[std::size_t(l)], p.rodilla[std::size_t(l)], 8, {-0.08f, 0.35f, 0.7f, 1.04f},
            {{8, 8.5f}, {7, 7.5f}, {6, 6}, {5, 5}}, kCulote, kBlancoV, {0, 3});
        c.tubo(p.rodilla[std::size_t(l)], p.tobillo[std::size_t(l)], 8, {-0.04f, 0.3f, 0.65f, 1.0f},
            {{5, 5}, {5, 6}, {3.8f, 4.5f}, {3, 3.5f}}, kPiel, kBlancoV, {0, 3});
        c.tubo(p.talon[std::size_t(l)], p.punta[std::size_t(l)], 6, {0.0f, 0.5f, 1.0f},
            {{4, 4}, {4.5f, 3.5f}, {3.5f, 2}}, kPiel, kZapatilla, {});
        c.tubo(p.hombro[std::size_t(l)], p.codo[std::size_t(l)], 8, {-0.08f, 0.5f, 1.0f},
            {{5.5f, 5.5f}, {4.5f, 4.5f}, {4, 4}}, kMangas, kBlancoV, {0, 2});
        c.tubo(p.codo[std::size_t(l)], p.mano[std::size_t(l)], 8, {0.0f, 0.5f, 0.92f},
            {{4, 4}, {3.6f, 3.6f}, {2.8f, 2.8f}}, kPiel, kBlancoV, {0, 2});
        c.tubo(p.mano[std::size_t(l)] - normalizado(p.mano[std::size_t(l)] - p.codo[std::size_t(l)]) * 3.0f,
            p.mano[std::size_t(l)] + normalizado(p.mano[std::size_t(l)] - p.codo[std::size_t(l)]) * 6.0f, 6,
            {0.0f, 1.0f}, {{3.5f, 2.5f}, {3, 2}}, kPiel, kGuante, {});
    }
    c.tubo(p.cuello - (p.cuello - p.pelvis) * 0.05f, p.cabeza, 8, {0.0f, 1.0f}, {{5, 5}, {4.5f, 4.5f}}, kPiel, kBlancoV,
        {});
    return m;
}

// ---- the bicycle ----

// Seen from the chase camera a bunch of 180 stands mostly between 15 and 60 m: the middle levels carry the cost.
const float kDistanciaNivel[kNumNiveles] = {1300.0f, 2500.0f, 4000.0f, 12000.0f, 1000000.0f};

namespace {

const CColorVertice kNegro{0.08f, 0.08f, 0.09f}, kGris{0.55f, 0.56f, 0.6f}, kGoma{0.12f, 0.12f, 0.12f},
    kPlata{0.78f, 0.78f, 0.8f}, kSillin{0.1f, 0.1f, 0.1f};

// A tube of the bike between two points, with uv over a region of the atlas (white vertices) or plain colour.
void tuboBici(CAutorMalla& m, const CVector3D& a, const CVector3D& b, float radio, int lados,
    const CColorVertice& color, const Region* region = nullptr)
{
    const CVector3D eje = normalizado(b - a);
    CVector3D lateral = CVector3D(1, 0, 0) - eje * eje.x;
    if (lateral.modulo() < 1e-3f)
        lateral = CVector3D(0, 1, 0) - eje * eje.y;
    lateral.normalizar();
    const CVector3D frente = cruz(eje, lateral);
    std::vector<int> v0, v1;
    for (int s = 0; s <= lados; ++s) {
        const double th = 2.0 * kPi * s / lados;
        const CVector3D d = lateral * float(radio * std::cos(th)) + frente * float(radio * std::sin(th));
        const float u = region ? region->u0 + (region->u1 - region->u0) * float(s) / float(lados) : 0.0f;
        v0.push_back(m.vertice(a + d, u, region ? region->v0 : 0.0f, color));
        v1.push_back(m.vertice(b + d, u, region ? region->v1 : 0.0f, color));
    }
    for (int s = 0; s < lados; ++s) {
        // Outward: clockwise seen from outside.
        m.triangulo(v0[std::size_t(s)], v1[std::size_t(s)], v0[std::size_t(s + 1)]);
        m.triangulo(v0[std::size_t(s + 1)], v1[std::size_t(s)], v1[std::size_t(s + 1)]);
    }
}

// A wheel about the origin in the y-z plane: the tyre as a ring of segments, the rim inside it, a hub and spokes.
void rueda(CAutorMalla& m, int segmentos, bool radios, const CVector3D& centro = VECTOR_CERO)
{
    const auto en = [&](double th, float r, float x) {
        return centro + CVector3D(x, r * float(std::cos(th)), r * float(std::sin(th)));
    };
    // The tyre and rim as a flat ring in the wheel's plane, seen from both sides, and (nearest) the tread facing out.
    for (int s = 0; s < segmentos; ++s) {
        const double t0 = 2.0 * kPi * s / segmentos, t1 = 2.0 * kPi * (s + 1) / segmentos;
        const int a = m.vertice(en(t0, kRadioRueda, 0), 0, 0, kGoma),
                  c = m.vertice(en(t1, kRadioRueda, 0), 0, 0, kGoma);
        const int d = m.vertice(en(t0, 29.0f, 0), 0, 0, kGris), e = m.vertice(en(t1, 29.0f, 0), 0, 0, kGris);
        m.triangulo(a, d, c);
        m.triangulo(c, d, e);
        m.triangulo(a, c, d);
        m.triangulo(c, e, d);
        if (!radios)
            continue;
        const int f = m.vertice(en(t0, kRadioRueda, -1.3f), 0, 0, kGoma),
                  g = m.vertice(en(t1, kRadioRueda, -1.3f), 0, 0, kGoma);
        const int h = m.vertice(en(t0, kRadioRueda, 1.3f), 0, 0, kGoma),
                  k = m.vertice(en(t1, kRadioRueda, 1.3f), 0, 0, kGoma);
        m.triangulo(f, g, h);
        m.triangulo(h, g, k);
    }
    if (radios) {
        tuboBici(m, centro + CVector3D(-4, 0, 0), centro + CVector3D(4, 0, 0), 2.0f, 6, kPlata);
        for (int k = 0; k < 8; ++k) {
            const double th = 2.0 * kPi * k / 8;
            const float x = k % 2 ? 2.5f : -2.5f;
            tuboBici(m, en(th, 2.0f, x), en(th + 0.2, 29.0f, x * 0.3f), 0.25f, 3, kPlata);
        }
    }
}

// The frame's painted tubes (part 0: drawn with the body, in the jersey atlas's paint) and its black and grey parts
// (part 1: drawn with the wheels).
void cuadro(CAutorMalla& m, int lados, bool detalles, bool simple)
{
    const CVector3D sillinTubo(0, 80, -27), direccionArriba(0, 88, 40), direccionAbajo(0, 74, 44);
    m.parte(0);
    tuboBici(m, kPedalier, sillinTubo, 1.8f, lados, kBlancoV, &kPintura);
    tuboBici(m, sillinTubo, direccionArriba, 1.6f, lados, kBlancoV, &kPintura);
    tuboBici(m, kPedalier, direccionAbajo, 2.2f, lados, kBlancoV, &kPintura);
    tuboBici(m, direccionAbajo, direccionArriba, 2.0f, lados, kBlancoV, &kPintura);
    // Far off, each pair of stays and the fork's legs as one tube down the middle.
    const std::vector<float> desvios = simple ? std::vector<float>{0.0f} : std::vector<float>{4.0f, -4.0f};
    for (float x : desvios) {
        tuboBici(m, kPedalier + CVector3D(x * 0.5f, 0, 0), kEjeTrasero + CVector3D(x, 0, 0), 1.0f, lados, kBlancoV,
            &kPintura);
        tuboBici(m, sillinTubo + CVector3D(x * 0.3f, 0, 0), kEjeTrasero + CVector3D(x, 0, 0), 0.9f, lados, kBlancoV,
            &kPintura);
        tuboBici(m, direccionAbajo + CVector3D(x * 0.3f, 0, 0), kEjeDelantero + CVector3D(x, 0, 0), 1.1f, lados,
            kBlancoV, &kPintura);
    }
    m.parte(1);
    tuboBici(m, sillinTubo, CVector3D(0, 94, -31), 1.3f, lados, kPlata);
    if (simple) {
        // Far off the saddle is a short thick bar.
        tuboBici(m, CVector3D(0, 95.5f, -40), CVector3D(0, 95.5f, -20), 3.0f, lados, kSillin);
    } else {
        m.caja(CVector3D(-6, 94, -42), CVector3D(6, 97, -28), kSillin);
        m.caja(CVector3D(-2.5f, 94, -28), CVector3D(2.5f, 96.5f, -16), kSillin);
    }
    tuboBici(m, direccionArriba, CVector3D(0, 92, 48), 1.5f, lados, kNegro);
    tuboBici(m, CVector3D(-21, 92, 48), CVector3D(21, 92, 48), 1.2f, lados, kNegro);
    for (float x : {20.0f, -20.0f}) {
        if (simple)
            break;
        tuboBici(m, CVector3D(x, 92, 48), CVector3D(x, 97, 54), 1.4f, lados, kNegro);
        if (detalles) {
            tuboBici(m, CVector3D(x, 92, 48), CVector3D(x, 84, 55), 1.2f, lados, kNegro);
            tuboBici(m, CVector3D(x, 84, 55), CVector3D(x, 80, 49), 1.2f, lados, kNegro);
        }
    }
    if (detalles) {
        // Bottle on the down tube and the rear mech.
        tuboBici(m, CVector3D(0, 44, 2), CVector3D(0, 60, 18), 3.2f, lados, kPlata);
        m.caja(CVector3D(4, 24, -56), CVector3D(7, 34, -50), kNegro);
    }
}

// The cranks about the bottom bracket: the right arm up, the left down, pedals and a chainring.
void bielas(CAutorMalla& m)
{
    for (int lado = 0; lado < 2; ++lado) {
        const CVector3D fin = kPedalCero[lado];
        const CVector3D raiz(fin.x * 0.6f, 0, 0);
        tuboBici(m, raiz, CVector3D(fin.x * 0.8f, fin.y, 0), 1.2f, 4, kPlata);
        const float sx = fin.x > 0 ? 1.0f : -1.0f;
        m.caja(CVector3D(fin.x - (sx > 0 ? 0 : 8), fin.y - 1, -4), CVector3D(fin.x + (sx > 0 ? 8 : 0), fin.y + 1, 4),
            kNegro);
    }
    const int n = 12;
    const auto en = [&](int s, float r) {
        const double th = 2.0 * kPi * s / n;
        return CVector3D(6.0f, r * float(std::cos(th)), r * float(std::sin(th)));
    };
    for (int s = 0; s < n; ++s) {
        const int a = m.vertice(en(s, 10.5f), 0, 0, kGris), b = m.vertice(en(s + 1, 10.5f), 0, 0, kGris);
        const int c = m.vertice(en(s, 7.0f), 0, 0, kGris), d = m.vertice(en(s + 1, 7.0f), 0, 0, kGris);
        m.triangulo(a, c, b);
        m.triangulo(b, c, d);
        m.triangulo(a, b, c);
        m.triangulo(b, d, c);
    }
}

// The head about its centre: the helmet in the top half of the head texture, the face below.
void cabeza(CAutorMalla& m, int meridianos, int paralelos)
{
    std::vector<std::vector<int>> v(std::size_t(paralelos + 1));
    for (int i = 0; i <= paralelos; ++i) {
        const double fi = kPi * i / paralelos; // 0 at the top
        for (int s = 0; s <= meridianos; ++s) {
            const double th = 2.0 * kPi * s / meridianos;
            // A little longer front to back; the helmet a little wider than the face.
            const float r = i <= paralelos / 2 ? 12.0f : 10.5f;
            const CVector3D pos(r * float(std::sin(fi) * std::sin(th)), r * float(std::cos(fi)) * 1.05f,
                r * 1.15f * float(std::sin(fi) * std::cos(th)));
            v[std::size_t(i)].push_back(
                m.vertice(pos, float(s) / float(meridianos), float(i) / float(paralelos), kBlancoV));
        }
    }
    for (int i = 0; i < paralelos; ++i)
        for (int s = 0; s < meridianos; ++s) {
            const int a = v[std::size_t(i)][std::size_t(s)], b = v[std::size_t(i)][std::size_t(s + 1)];
            const int c = v[std::size_t(i + 1)][std::size_t(s)], d = v[std::size_t(i + 1)][std::size_t(s + 1)];
            m.triangulo(a, b, c);
            m.triangulo(b, d, c);
        }
}

// The farthest level's whole bike in one painted mesh: two flat wheels, the frame's triangle and a blob of a head
// (the rider's own head mesh is not placed at that level).
void biciLejana(CAutorMalla& m)
{
    m.parte(0);
    for (const CVector3D& eje : {kEjeTrasero, kEjeDelantero}) {
        const int c = m.vertice(eje, 0, 0, kGoma);
        std::vector<int> borde;
        for (int s = 0; s <= 6; ++s) {
            const double th = 2.0 * kPi * s / 6;
            borde.push_back(m.vertice(
                eje + CVector3D(0, kRadioRueda * float(std::cos(th)), kRadioRueda * float(std::sin(th))), 0, 0, kGoma));
        }
        for (int s = 0; s < 6; ++s) {
            m.triangulo(c, borde[std::size_t(s)], borde[std::size_t(s + 1)]);
            m.triangulo(c, borde[std::size_t(s + 1)], borde[std::size_t(s)]);
        }
    }
    tuboBici(m, kPedalier, CVector3D(0, 80, -27), 2.0f, 3, kBlancoV, &kPintura);
    tuboBici(m, CVector3D(0, 80, -27), CVector3D(0, 88, 40), 2.0f, 3, kBlancoV, &kPintura);
    tuboBici(m, kPedalier, CVector3D(0, 74, 44), 2.0f, 3, kBlancoV, &kPintura);
    m.caja(CVector3D(-7, 144, 24), CVector3D(7, 160, 40), kNegro);
}

std::unique_ptr<CMalla3D> construir(CAutorMalla& m, std::string& error)
{
    auto malla = m.construir();
    if (!malla)
        error = m.error();
    return malla;
}

int triangulosMalla(const CMalla3D& m)
{
    int t = 0;
    for (const CParteMalla& p : m.getGeometria()->getPartes())
        t += int(p.indices->size() / 3);
    return t;
}

// ---- textures ----

std::uint32_t argb(int a, int r, int g, int b)
{
    const auto c = [](int n) { return std::uint32_t(std::clamp(n, 0, 255)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

std::uint32_t escalar(std::uint32_t c, double f)
{
    return argb(int(c >> 24), int(((c >> 16) & 255) * f), int(((c >> 8) & 255) * f), int((c & 255) * f));
}

bool dentro(const Region& r, double u, double v)
{
    return u >= r.u0 - 0.02 && u < r.u1 + 0.02 && v >= r.v0 - 0.02 && v < r.v1 + 0.02;
}

// A texture drawn at the centre of each pixel, in [0, 1) from the top left.
bool escribirImagen(
    const std::string& ruta, int ancho, int alto, const std::function<std::uint32_t(double, double)>& color)
{
    return escribirTGA(ruta, ancho, alto, [&](int x, int y) { return color((x + 0.5) / ancho, (y + 0.5) / alto); });
}

} // namespace

std::uint32_t colorAtlas(DisenoCamiseta diseno, std::uint32_t principal, std::uint32_t secundario, double u, double v)
{
    constexpr std::uint32_t kBlanco = 0xFFFFFFFF, kOscuro = 0xFF1C1C20;
    switch (diseno) {
    case DisenoCamiseta::Neutro:
        principal = 0xFF9AA0A8;
        secundario = 0xFF50555C;
        break;
    case DisenoCamiseta::Lider:
        principal = 0xFFF2C200;
        secundario = 0xFFF2C200;
        break;
    case DisenoCamiseta::Montana:
        principal = kBlanco;
        secundario = 0xFFD01C1C;
        break;
    case DisenoCamiseta::Regularidad:
        principal = 0xFF2FA84F;
        secundario = 0xFF2FA84F;
        break;
    case DisenoCamiseta::Sprints:
        principal = 0xFF2E7FD9;
        secundario = kBlanco;
        break;
    case DisenoCamiseta::Equipo:
        break;
    }
    if (dentro(kCamiseta, u, v)) {
        const double t = (v - kCamiseta.v0) / (kCamiseta.v1 - kCamiseta.v0); // 0 at the waist, 1 at the neck
        if (diseno == DisenoCamiseta::Montana) {
            // Red dots on white.
            const double a = std::fmod(u * 24.0, 1.0) - 0.5, b = std::fmod(v * 24.0, 1.0) - 0.5;
            return a * a + b * b < 0.09 ? secundario : principal;
        }
        if (diseno == DisenoCamiseta::Sprints)
            return t > 0.55 && t < 0.75 ? secundario : principal;
        // The team's second colour across the chest.
        if (t > 0.6 && t < 0.78)
            return secundario;
        return principal;
    }
    if (dentro(kMangas, u, v))
        return diseno == DisenoCamiseta::Montana ? principal : secundario;
    if (dentro(kCulote, u, v)) {
        // Dark shorts with a band of the second colour down the side.
        const double s = (u - kCulote.u0) / (kCulote.u1 - kCulote.u0);
        return std::fabs(s - 0.25) < 0.04 || std::fabs(s - 0.75) < 0.04 ? secundario : kOscuro;
    }
    if (dentro(kPintura, u, v)) {
        const double s = (v - kPintura.v0) / (kPintura.v1 - kPintura.v0);
        return s > 0.4 && s < 0.6 ? secundario : principal;
    }
    return 0xFFD9A57E; // skin
}

std::vector<std::string> equiposMismosColores(const std::vector<std::pair<std::string, std::vector<int>>>& grupos)
{
    std::vector<std::string> lineas;
    for (const auto& [nombre, equipos] : grupos)
        for (std::size_t i = 0; i < equipos.size(); ++i)
            for (std::size_t j = i + 1; j < equipos.size(); ++j) {
                std::uint32_t a1, b1, a2, b2;
                coloresEquipo(equipos[i], a1, b1);
                coloresEquipo(equipos[j], a2, b2);
                if (a1 == a2 && b1 == b2)
                    lineas.push_back(
                        std::to_string(equipos[i]) + " and " + std::to_string(equipos[j]) + " (" + nombre + ")");
            }
    return lineas;
}

} // namespace ciclista3d

namespace ciclista3d {

namespace {

const char* const kModeloCuerpo = "ciclista";
const char* const kFicheroModelos = "ciclista.mod";
const char* const kCarpetaCiclistas = "gfx/ciclistas/";
const char* const kNeutro = "maillot_neutro.tga";
constexpr int kNumCabezas = 4;
constexpr int kNumSombras = 4;

std::string nombreCamiseta(int idEquipo)
{
    return "maillot_equipo" + std::to_string(idEquipo) + ".tga";
}
std::string nombreCabeza(int i)
{
    return "cabeza" + std::to_string(i + 1) + ".tga";
}

struct Lider {
    const char* clave; // after "LIDER_", before the race word
    const char* fichero;
    DisenoCamiseta diseno;
};
const Lider kLideres[] = {{"", "maillot_lider.tga", DisenoCamiseta::Lider},
    {"MONTANA_", "maillot_montana.tga", DisenoCamiseta::Montana},
    {"SPRINTS_", "maillot_sprints.tga", DisenoCamiseta::Sprints},
    {"REGULARIDAD_", "maillot_regularidad.tga", DisenoCamiseta::Regularidad}};

// One frame of the body as a mesh of two parts over the same vertices: the full triangles, then the coarse ones.
std::unique_ptr<CMalla3D> fotogramaCuerpo(const MallaCuerpo& c)
{
    auto* g = new CGeometriaMalla();
    g->setVertices(c.posiciones, c.coordenadas, {}, c.colores);
    std::uint32_t triangulos = 0;
    for (const auto& indices : c.indices) {
        CParteMalla p;
        p.textura = 0;
        p.primerVertice = 0;
        p.numVertices = std::uint32_t(c.posiciones.size());
        p.inicio = triangulos;
        p.fin = triangulos + std::uint32_t(indices.size() / 3);
        triangulos = p.fin;
        p.indices = std::make_shared<std::vector<std::uint16_t>>(indices);
        g->agregarParte(p);
    }
    auto m = std::make_unique<CMalla3D>();
    m->setNombre(kModeloCuerpo);
    m->setGeometria(g);
    return m;
}

// The animated body joins the file's objects first, so that it is the file's first animated model; its levels go
// into the model table (the same in every animation).
bool escribirCuerpo(CAutorNodo& nodo, const DefinicionAnimacion& a, std::vector<std::unique_ptr<CMalla3D>> fotogramas,
    CRecursoModelo3D& recurso, std::string& error)
{
    auto modelo = crearModeloAnimadoAutor(kModeloCuerpo, a.fps, std::move(fotogramas), error);
    if (!modelo)
        return false;
    recurso = recursoModeloAutor(*modelo);
    nodo.agregar(std::move(modelo));
    return true;
}

bool escribirAnimacion(
    const std::string& carpeta, const DefinicionAnimacion& a, CRecursoModelo3D& recurso, std::string& error)
{
    CAutorNodo nodo;
    std::vector<std::unique_ptr<CMalla3D>> fotogramas;
    // An object's record holds no position: the tracks place the head, the cranks and the wheels on the frame.
    std::vector<CClaveAutor> cabeza, biela, quieta, delantera, trasera;
    for (int k = 0; k < a.fotogramas; ++k) {
        const PoseCiclista p = poseCiclista(a, k);
        fotogramas.push_back(fotogramaCuerpo(mallaCuerpo(p)));
        cabeza.push_back({p.cabeza, CCuaternion()});
        biela.push_back({kPedalier, rotacionBielas(anguloBielas(a, k))});
        quieta.push_back({VECTOR_CERO, CCuaternion()});
        delantera.push_back({kEjeDelantero, CCuaternion()});
        trasera.push_back({kEjeTrasero, CCuaternion()});
    }
    if (!escribirCuerpo(nodo, a, std::move(fotogramas), recurso, error))
        return false;
    // Whether the tracks loop is the script's word ("Transicion"): the files do not carry it.
    nodo.agregarObjeto("Cabeza", VECTOR_CERO, crearPistaAutor(a.fps, cabeza));
    nodo.agregarObjeto("bielas", VECTOR_CERO, crearPistaAutor(a.fps, biela));
    nodo.agregarObjeto("cuadro", VECTOR_CERO, crearPistaAutor(a.fps, quieta));
    nodo.agregarObjeto("RuedaDel", VECTOR_CERO, crearPistaAutor(a.fps, delantera));
    nodo.agregarObjeto("RuedaTras", VECTOR_CERO, crearPistaAutor(a.fps, trasera));
    nodo.material(0, kNeutro);
    const std::string ruta = carpeta + kCarpetaCiclistas + a.fichero;
    if (!nodo.escribirFichero(ruta.c_str())) {
        error = "cannot write " + ruta;
        return false;
    }
    return true;
}

// One level of the bicycle: head, frame, wheels and cranks, finer the nearer.
bool escribirNivel(const std::string& ruta, int nivel, ResumenNivel& resumen, std::string& error)
{
    struct Detalle {
        int lados, segmentosRueda, meridianos, paralelos;
        bool radios, detalles, simple;
    };
    const Detalle d[kNumNiveles] = {{6, 16, 6, 5, true, true, false}, {3, 10, 5, 3, false, false, true},
        {3, 6, 4, 2, false, false, true}, {3, 5, 3, 2, false, false, true}, {3, 6, 4, 2, false, false, true}};
    const Detalle& x = d[nivel];
    const bool lejano = nivel == kNumNiveles - 1;

    CAutorMalla mCabeza("Cabeza", CAutorMalla::Formato::Colores);
    mCabeza.parte(2);
    if (lejano) {
        // Nothing to see: the farthest level draws the head inside the frame's mesh.
        const int v = mCabeza.vertice(VECTOR_CERO, 0, 0, kBlancoV);
        mCabeza.triangulo(v, v, v);
    } else {
        cabeza(mCabeza, x.meridianos, x.paralelos);
    }
    CAutorMalla mCuadro("cuadro", CAutorMalla::Formato::Colores);
    if (lejano) {
        biciLejana(mCuadro);
        mCuadro.parte(1);
        const int v = mCuadro.vertice(VECTOR_CERO, 0, 0, kNegro);
        mCuadro.triangulo(v, v, v);
    } else {
        cuadro(mCuadro, x.lados, x.detalles, x.simple);
    }
    CAutorMalla mDel("RuedaDel", CAutorMalla::Formato::Colores), mTras("RuedaTras", CAutorMalla::Formato::Colores);
    mDel.parte(1);
    mTras.parte(1);
    rueda(mDel, x.segmentosRueda, x.radios);
    rueda(mTras, x.segmentosRueda, x.radios);
    CAutorMalla mBielas("Bielas", CAutorMalla::Formato::Colores);
    mBielas.parte(1);
    bielas(mBielas);

    CAutorNodo nodo;
    // Head, wheels and cranks about their own centres, placed by the animations' tracks.
    CAutorMalla* const mallas[] = {&mCabeza, &mCuadro, &mDel, &mTras, &mBielas};
    resumen = ResumenNivel();
    for (CAutorMalla* autor : mallas) {
        auto malla = construir(*autor, error);
        if (!malla)
            return false;
        resumen.vertices += int(malla->getGeometria()->getNumVertices());
        // What a rider at this level draws: the cranks only at the nearest, the wheels and split frame only below
        // the farthest.
        const bool dibujada = autor == &mBielas ? nivel == 0 : (autor == &mDel || autor == &mTras) ? !lejano : true;
        if (dibujada)
            resumen.triangulos += triangulosMalla(*malla);
        nodo.agregar(std::move(malla));
    }
    nodo.material(0, kNeutro);
    nodo.material(1, "");
    nodo.material(2, nombreCabeza(0).c_str());
    if (!nodo.escribirFichero(ruta.c_str())) {
        error = "cannot write " + ruta;
        return false;
    }
    return true;
}

// A head: the helmet (top half) in one of four colours, the face in one of four skin tones.
std::uint32_t colorCabeza(int i, double u, double v)
{
    static const std::uint32_t cascos[kNumCabezas] = {0xFFF4F4F4, 0xFF202024, 0xFFC8262C, 0xFF2456B0};
    static const std::uint32_t pieles[kNumCabezas] = {0xFFF0C8A8, 0xFFD9A57E, 0xFFA8754E, 0xFF6B4530};
    if (v < 0.5) {
        // Vents: darker stripes running front to back.
        return std::fmod(u * 8.0, 1.0) < 0.15 && v > 0.1 ? escalar(cascos[i], 0.6) : cascos[i];
    }
    // Dark glasses across the front.
    if (v > 0.55 && v < 0.65 && (u < 0.15 || u > 0.85))
        return 0xFF101010;
    return pieles[i];
}

// A shadow frame: a soft ellipse (the quad stretches the disc), its edge rippling a little from frame to frame as
// the legs turn.
std::uint32_t colorSombra(int frame, double u, double v)
{
    const double du = (u - 0.5) * 2.0, dv = (v - 0.5) * 2.0;
    const double ang = std::atan2(dv, du);
    const double borde = 0.92 + 0.05 * std::sin(3.0 * ang + frame * kPi / 2.0);
    const double r = std::sqrt(du * du + dv * dv) / borde;
    const double a = r >= 1.0 ? 0.0 : std::pow(1.0 - r * r, 1.5) * 200.0;
    return argb(int(a), 0, 0, 0);
}

bool escribirTexto(const std::string& ruta, const std::string& texto, std::string& error)
{
    if (!guardarFicheroEntero(ruta, texto)) {
        error = "cannot write " + ruta;
        return false;
    }
    return true;
}

std::string numero(float f)
{
    char b[32];
    std::snprintf(b, sizeof b, f == std::floor(f) ? "%.0f" : "%g", double(f));
    return b;
}

std::string componerCiclistasIni()
{
    std::string s = "// The 3D riders: the body and its animations, the bicycle's levels of detail and the shadow,\n"
                    "// written at build time.\n"
                    "[Definiciones:definiciones]\n{\n"
                    "  Antialias = false\n";
    s += "  TexturaSombra = sombra\n  NumSombras = " + std::to_string(kNumSombras) +
         "\n  FPS = 8\n  Ancho = 70\n  Alto = 190\n  Altura = 2\n  PosX = 0\n  PosY = 0\n  PosZ = 0\n";
    s += "  [Animaciones:animaciones]\n  {\n    Path = " + std::string(kCarpetaCiclistas) +
         "\n    LODsCiclista = " + kFicheroModelos + "\n";
    const auto& lista = animacionesCiclista();
    for (std::size_t i = 0; i < lista.size(); ++i) {
        const DefinicionAnimacion& a = lista[i];
        s += "    // " + std::to_string(i) + "\n    [" + a.nombre + ":animacion]\n    {\n";
        s += "      Anim = " + std::string(a.fichero) + "\n";
        s += "      Velocidad = " + numero(a.velocidad) + "\n      MaxVelocidad = " + numero(a.maxVelocidad) +
             "\n      MinVelocidad = " + numero(a.minVelocidad) + "\n";
        s += std::string("      Transicion = ") + (a.transicion ? "true" : "false") + "\n";
        for (int d : a.destinos)
            s += "      [A" + std::to_string(d) + ":destino]\n      {\n        Destino = " + std::to_string(d) +
                 "\n      }\n";
        s += "    }\n";
    }
    s += "  }\n  [LODs:lods]\n  {\n    Path = " + std::string(kCarpetaCiclistas) + "\n";
    for (int n = 0; n < kNumNiveles; ++n)
        s += "    [Nivel" + std::to_string(n) + ":lod]\n    {\n      GeomEstatica = bici" + std::to_string(n) +
             ".geo\n      Dist = " + numero(kDistanciaNivel[n]) + "\n    }\n";
    s += "  }\n}\n";
    return s;
}

std::string componerCamisetas(CBaseDatosJuego& bd)
{
    std::string equipos, corredores;
    for (CEquipoBD* e = bd.primerEquipo(); e; e = bd.siguienteEquipo()) {
        const std::string camiseta = nombreCamiseta(e->getId());
        equipos += "    [ .ID " + std::to_string(e->getId()) + " .CAMISETA \"" + camiseta + "\" ]\n";
        for (int id : e->idsCorredores())
            corredores += "    [ .ID " + std::to_string(id) + " .CAMISETA \"" + camiseta + "\" .CABEZA \"" +
                          nombreCabeza(((id % kNumCabezas) + kNumCabezas) % kNumCabezas) + "\" ]\n";
    }
    std::string s = "# The 3D riders' jerseys and heads, written at build time from the game database: each team's\n"
                    "# jersey, each rider's jersey and head, and the leaders' jerseys of the three grand tours.\n";
    s += ".EQUIPOS [\n" + equipos + "]\n.CORREDORES [\n" + corredores + "]\n.ESPECIALES [\n";
    for (const char* carrera : {"TOUR", "GIRO", "VUELTA"})
        for (const Lider& l : kLideres)
            s += "    .LIDER_" + std::string(l.clave) + carrera + " \"" + l.fichero + "\"\n";
    s += "]\n";
    return s;
}

} // namespace

bool generarCiclistas(CBaseDatosJuego& bd, const std::string& carpeta, ResumenCiclistas& resumen, std::string& error)
{
    resumen = ResumenCiclistas();
    std::error_code ec;
    for (const char* sub :
        {"gfx/ciclistas", "scripts", "gfx/texturas/grandes", "gfx/texturas/medianas", "gfx/texturas/pequenas"}) {
        std::filesystem::create_directories(carpeta + sub, ec);
        if (ec) {
            error = carpeta + sub + ": " + ec.message();
            return false;
        }
    }
    // The image writer goes through the file layer.
    CSistemaFicheros::cerrarTodo();
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz("/", "/");

    const MallaCuerpo cuerpo = mallaCuerpo(poseCiclista(animacionesCiclista()[0], 0));
    resumen.verticesCuerpo = int(cuerpo.posiciones.size());
    for (int n = 0; n < 2; ++n)
        resumen.triangulosCuerpo[std::size_t(n)] = int(cuerpo.indices[std::size_t(n)].size() / 3);

    for (int n = 0; n < kNumNiveles; ++n) {
        const std::string ruta = carpeta + kCarpetaCiclistas + "bici" + std::to_string(n) + ".geo";
        if (!escribirNivel(ruta, n, resumen.niveles[std::size_t(n)], error)) {
            error = "level " + std::to_string(n) + ": " + error;
            return false;
        }
        resumen.verticesBici += resumen.niveles[std::size_t(n)].vertices;
    }
    CRecursoModelo3D recurso;
    for (const DefinicionAnimacion& a : animacionesCiclista()) {
        if (!escribirAnimacion(carpeta, a, recurso, error))
            return false;
        ++resumen.animaciones;
    }
    const std::string tabla = carpeta + kCarpetaCiclistas + kFicheroModelos;
    if (!escribirFicheroModelos(tabla.c_str(), {recurso})) {
        error = "cannot write " + tabla;
        return false;
    }

    // Textures in each size folder.
    std::vector<int> equipos;
    for (CEquipoBD* e = bd.primerEquipo(); e; e = bd.siguienteEquipo())
        equipos.push_back(e->getId());
    // Each image with its side at the largest size (jersey atlases 256, heads and shadows 64), halved for each smaller
    // folder.
    struct Imagen {
        std::string nombre;
        int lado;
        std::function<std::uint32_t(double, double)> color;
    };
    std::vector<Imagen> imagenes;
    for (int id : equipos) {
        std::uint32_t a = 0, b = 0;
        coloresEquipo(id, a, b);
        imagenes.push_back({nombreCamiseta(id), 256,
            [a, b](double u, double v) { return colorAtlas(DisenoCamiseta::Equipo, a, b, u, v); }});
    }
    imagenes.push_back(
        {kNeutro, 256, [](double u, double v) { return colorAtlas(DisenoCamiseta::Neutro, 0, 0, u, v); }});
    for (const Lider& l : kLideres)
        imagenes.push_back({l.fichero, 256, [d = l.diseno](double u, double v) { return colorAtlas(d, 0, 0, u, v); }});
    for (int i = 0; i < kNumCabezas; ++i)
        imagenes.push_back({nombreCabeza(i), 64, [i](double u, double v) { return colorCabeza(i, u, v); }});
    for (int i = 0; i < kNumSombras; ++i) {
        char nombre[32];
        std::snprintf(nombre, sizeof nombre, "sombra%.2d.tga", i);
        imagenes.push_back({nombre, 64, [i](double u, double v) { return colorSombra(i, u, v); }});
    }
    const std::pair<const char*, int> tamanos[] = {{"grandes", 1}, {"medianas", 2}, {"pequenas", 4}};
    for (const auto& [sub, divisor] : tamanos) {
        const std::string dir = carpeta + "gfx/texturas/" + sub + "/";
        for (const Imagen& i : imagenes)
            if (!escribirImagen(dir + i.nombre, i.lado / divisor, i.lado / divisor, i.color)) {
                error = "cannot write " + dir + i.nombre;
                return false;
            }
    }
    resumen.camisetas = int(equipos.size());
    CSistemaFicheros::cerrarTodo();

    if (!escribirTexto(carpeta + "scripts/ciclistas.ini", componerCiclistasIni(), error) ||
        !escribirTexto(carpeta + "scripts/camisetas.ini", componerCamisetas(bd), error))
        return false;
    // Any two teams of the database may meet in a race (the player's team enters any race it likes).
    resumen.mismosColores = equiposMismosColores({{"the game database", equipos}});
    return true;
}

} // namespace ciclista3d
