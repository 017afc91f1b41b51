#include "race_scene/riders/separacion_ciclistas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/matriz.h"

namespace {

// Rounds of pushes a frame: a tight bunch passes a push down a line of riders one rider a round.
constexpr int kRondasSeparacion = 64;
// Each of two pushed riders goes this much further (cm), so that they end apart rather than touching.
constexpr float kHolguraSeparacion = 1.0f;
// How far about a rider the rounds leave overlapping room for him is looked for first (cm).
constexpr float kVentanaHueco = 400.0f;

struct Huella2D {
    float cx, cz; // centre
    float fx, fz; // ahead
    float lx, lz; // side
    float mx, mz; // half extents along side and ahead
};

Huella2D huella2D(const HuellaCiclista& h, const CVector3D& p, const CVector3D& f, const CVector3D& l)
{
    const float ox = (h.xMin + h.xMax) * 0.5f, oz = (h.zMin + h.zMax) * 0.5f;
    return {p.x + l.x * ox + f.x * oz, p.z + l.z * ox + f.z * oz, f.x, f.z, l.x, l.z, (h.xMax - h.xMin) * 0.5f,
        (h.zMax - h.zMin) * 0.5f};
}

// Separating axes of two rectangles: the least overlap and its axis, pointing from a to b; false when some axis
// separates them.
bool solapeHuellas(const Huella2D& a, const Huella2D& b, float& profundidad, float& ux, float& uz)
{
    const float dx = b.cx - a.cx, dz = b.cz - a.cz;
    const float ejes[4][2] = {{a.fx, a.fz}, {a.lx, a.lz}, {b.fx, b.fz}, {b.lx, b.lz}};
    profundidad = std::numeric_limits<float>::max();
    for (const auto& e : ejes) {
        const float ra = a.mz * std::fabs(a.fx * e[0] + a.fz * e[1]) + a.mx * std::fabs(a.lx * e[0] + a.lz * e[1]);
        const float rb = b.mz * std::fabs(b.fx * e[0] + b.fz * e[1]) + b.mx * std::fabs(b.lx * e[0] + b.lz * e[1]);
        const float d = dx * e[0] + dz * e[1];
        const float s = ra + rb - std::fabs(d);
        if (s <= 0.0f)
            return false;
        if (s < profundidad) {
            profundidad = s;
            const float signo = d < 0.0f ? -1.0f : 1.0f;
            ux = e[0] * signo;
            uz = e[1] * signo;
        }
    }
    return true;
}

// The shifts t of footprint a by t along the unit vector (sx, sz) that bring it within margen of footprint b on every
// separating axis: an open interval (desde, hasta), since shifting along a line meets a convex shape in one stretch.
// False when no shift along that line brings them so close.
bool tramoDeCorte(const Huella2D& a, const Huella2D& b, float sx, float sz, float margen, float& desde, float& hasta)
{
    const float dx = b.cx - a.cx, dz = b.cz - a.cz;
    const float ejes[4][2] = {{a.fx, a.fz}, {a.lx, a.lz}, {b.fx, b.fz}, {b.lx, b.lz}};
    desde = -std::numeric_limits<float>::max();
    hasta = std::numeric_limits<float>::max();
    for (const auto& e : ejes) {
        const float ra = a.mz * std::fabs(a.fx * e[0] + a.fz * e[1]) + a.mx * std::fabs(a.lx * e[0] + a.lz * e[1]);
        const float rb = b.mz * std::fabs(b.fx * e[0] + b.fz * e[1]) + b.mx * std::fabs(b.lx * e[0] + b.lz * e[1]);
        const float alcance = ra + rb + margen;
        const float d = dx * e[0] + dz * e[1];
        const float k = sx * e[0] + sz * e[1];
        // Along this axis they are that close while |d - t k| < alcance.
        if (std::fabs(k) < 1e-6f) {
            if (std::fabs(d) >= alcance)
                return false;
            continue;
        }
        float t0 = (d - alcance) / k, t1 = (d + alcance) / k;
        if (t0 > t1)
            std::swap(t0, t1);
        desde = std::max(desde, t0);
        hasta = std::min(hasta, t1);
        if (desde >= hasta)
            return false;
    }
    return true;
}

// The least shift t >= 0 outside every open stretch.
float primerHueco(std::vector<std::pair<float, float>>& tramos)
{
    std::sort(tramos.begin(), tramos.end());
    float t = 0.0f;
    for (const auto& [desde, hasta] : tramos) {
        if (desde >= t)
            break;
        t = std::max(t, hasta);
    }
    return t;
}

// The shift, as little as may be, that takes footprint a within ventana cm clear (by margen) of every footprint in
// otras: found among rectangles, in axes along a's heading and across it, that each enclose the shifts bringing a
// too close to one other (the boxes of the two footprints in those axes, summed). The least way out of a union of
// rectangles shifts along each axis by nothing or to one rectangle's edge, so only those points are tried, nearest
// first. False when every point within the window is taken.
bool huecoCercano(
    const Huella2D& a, const std::vector<const Huella2D*>& otras, float margen, float ventana, float& sx, float& sz)
{
    const float ux = a.fx, uz = a.fz; // ahead
    const float vx = uz, vz = -ux;    // across
    auto caja = [&](const Huella2D& b, float& x0, float& x1, float& z0, float& z1) {
        x0 = z0 = std::numeric_limits<float>::max();
        x1 = z1 = -std::numeric_limits<float>::max();
        for (const float i : {-1.0f, 1.0f})
            for (const float j : {-1.0f, 1.0f}) {
                const float px = b.cx - a.cx + i * b.mx * b.lx + j * b.mz * b.fx;
                const float pz = b.cz - a.cz + i * b.mx * b.lz + j * b.mz * b.fz;
                const float x = px * vx + pz * vz, z = px * ux + pz * uz;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                z0 = std::min(z0, z);
                z1 = std::max(z1, z);
            }
    };
    float ax0, ax1, az0, az1;
    caja(a, ax0, ax1, az0, az1);
    struct Veto {
        float x0, x1, z0, z1;
    };
    std::vector<Veto> vetos;
    std::vector<float> xs{0.0f}, zs{0.0f};
    for (const Huella2D* b : otras) {
        float bx0, bx1, bz0, bz1;
        caja(*b, bx0, bx1, bz0, bz1);
        const Veto v{bx0 - ax1 - margen, bx1 - ax0 + margen, bz0 - az1 - margen, bz1 - az0 + margen};
        if (v.x1 <= -ventana || v.x0 >= ventana || v.z1 <= -ventana || v.z0 >= ventana)
            continue;
        vetos.push_back(v);
        for (const float x : {v.x0, v.x1})
            if (std::fabs(x) <= ventana)
                xs.push_back(x);
        for (const float z : {v.z0, v.z1})
            if (std::fabs(z) <= ventana)
                zs.push_back(z);
    }
    std::vector<std::pair<float, std::pair<float, float>>> puntos;
    puntos.reserve(xs.size() * zs.size());
    for (const float x : xs)
        for (const float z : zs)
            puntos.push_back({x * x + z * z, {x, z}});
    std::sort(puntos.begin(), puntos.end());
    for (const auto& [d2, p] : puntos) {
        const auto [x, z] = p;
        const bool libre = std::none_of(vetos.begin(), vetos.end(),
            [x = x, z = z](const Veto& v) { return v.x0 < x && x < v.x1 && v.z0 < z && z < v.z1; });
        if (libre) {
            sx = x * vx + z * ux;
            sz = x * vz + z * uz;
            return true;
        }
    }
    return false;
}

} // namespace

void ejesCiclista(const CVector3D& angulos, CVector3D& adelante, CVector3D& lado)
{
    CMatriz giro;
    giro.identidad();
    giro.setOrientacionVector(angulos);
    CVector3D f, l;
    transformarPunto(CVector3D(0, 0, 1), f, giro);
    transformarPunto(CVector3D(1, 0, 0), l, giro);
    auto plano = [](CVector3D v, const CVector3D& otro) {
        v.y = 0.0f;
        const float m = v.modulo();
        return m > 1e-4f ? v * (1.0f / m) : otro;
    };
    adelante = plano(f, CVector3D(0, 0, 1));
    lado = plano(l, CVector3D(adelante.z, 0, -adelante.x));
}

bool huellasSeCortan(const HuellaCiclista& huella, const CVector3D& posicionA, const CVector3D& adelanteA,
    const CVector3D& ladoA, const CVector3D& posicionB, const CVector3D& adelanteB, const CVector3D& ladoB)
{
    float p = 0.0f, ux = 0.0f, uz = 0.0f;
    return solapeHuellas(huella2D(huella, posicionA, adelanteA, ladoA), huella2D(huella, posicionB, adelanteB, ladoB),
        p, ux, uz);
}

int separarCiclistas(std::vector<CiclistaSeparado>& ciclistas, const HuellaCiclista& huella, float desvanecer)
{
    const std::size_t n = ciclistas.size();
    for (CiclistaSeparado& c : ciclistas) {
        c.apartado = c.apartado * std::clamp(desvanecer, 0.0f, 1.0f);
        c.apartado.y = 0.0f;
    }
    // Two footprints further apart than this cannot touch.
    const float ancho = std::max(std::fabs(huella.xMin), std::fabs(huella.xMax));
    const float largo = std::max(std::fabs(huella.zMin), std::fabs(huella.zMax));
    const float alcance2 = 4.0f * (ancho * ancho + largo * largo);
    std::vector<Huella2D> h(n);
    auto colocar = [&](std::size_t i) {
        const CiclistaSeparado& c = ciclistas[i];
        h[i] = huella2D(huella, c.posicion + c.apartado, c.adelante, c.lado);
    };
    for (std::size_t i = 0; i < n; ++i)
        colocar(i);
    // The riders the last round, which only counts, finds overlapping.
    std::vector<char> enredado(n, 0);
    int cortes = 0;
    for (int ronda = 0; ronda <= kRondasSeparacion; ++ronda) {
        const bool empujar = ronda < kRondasSeparacion;
        cortes = 0;
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j) {
                const float dx = h[j].cx - h[i].cx, dz = h[j].cz - h[i].cz;
                float profundidad = 0.0f, ux = 0.0f, uz = 0.0f;
                if (dx * dx + dz * dz >= alcance2 || !solapeHuellas(h[i], h[j], profundidad, ux, uz))
                    continue;
                ++cortes;
                if (!empujar) {
                    enredado[i] = enredado[j] = 1;
                    continue;
                }
                const float paso = profundidad * 0.5f + kHolguraSeparacion;
                ciclistas[i].apartado = ciclistas[i].apartado - CVector3D(ux * paso, 0.0f, uz * paso);
                ciclistas[j].apartado = ciclistas[j].apartado + CVector3D(ux * paso, 0.0f, uz * paso);
                colocar(i);
                colocar(j);
            }
        if (cortes == 0)
            break;
    }
    if (cortes == 0)
        return 0;
    // What the rounds leave tangled (the bunch's tightest moments, the start above all) is settled one rider at a
    // time, front to back: each is shifted the least way that clears him of everyone but those still to be settled,
    // who then clear him. A rider is settled once, so this always ends, with none overlapping. It costs, for each
    // rider settled, every other rider once and a sort of the points tried about him; most frames need none of it.
    auto contarCortes = [&] {
        int cuenta = 0;
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j) {
                const float dx = h[j].cx - h[i].cx, dz = h[j].cz - h[i].cz;
                float profundidad = 0.0f, ux = 0.0f, uz = 0.0f;
                if (dx * dx + dz * dz < alcance2 && solapeHuellas(h[i], h[j], profundidad, ux, uz))
                    ++cuenta;
            }
        return cuenta;
    };
    std::vector<std::size_t> orden;
    CVector3D rumbo;
    for (std::size_t i = 0; i < n; ++i)
        if (enredado[i] != 0) {
            orden.push_back(i);
            rumbo = rumbo + ciclistas[i].adelante;
        }
    auto delante = [&](std::size_t i) { return h[i].cx * rumbo.x + h[i].cz * rumbo.z; };
    std::sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) { return delante(a) > delante(b); });
    std::vector<const Huella2D*> fijas;
    std::vector<std::pair<float, float>> tramos;
    for (std::size_t i : orden) {
        enredado[i] = 0;
        fijas.clear();
        for (std::size_t j = 0; j < n; ++j)
            if (j != i && enredado[j] == 0)
                fijas.push_back(&h[j]);
        float sx = 0.0f, sz = 0.0f;
        bool libre = huecoCercano(h[i], fijas, kHolguraSeparacion, kVentanaHueco, sx, sz);
        if (libre) {
            Huella2D movida = h[i];
            movida.cx += sx;
            movida.cz += sz;
            float profundidad = 0.0f, ux = 0.0f, uz = 0.0f;
            libre = std::none_of(fijas.begin(), fijas.end(),
                [&](const Huella2D* b) { return solapeHuellas(movida, *b, profundidad, ux, uz); });
        }
        if (!libre) {
            // No room near him: the nearest room straight back, ahead or to either side, which there always is.
            const CiclistaSeparado& c = ciclistas[i];
            const CVector3D sentidos[4] = {c.adelante * -1.0f, c.adelante, c.lado, c.lado * -1.0f};
            float mejor = std::numeric_limits<float>::max();
            for (const CVector3D& s : sentidos) {
                tramos.clear();
                for (const Huella2D* b : fijas) {
                    float desde = 0.0f, hasta = 0.0f;
                    if (tramoDeCorte(h[i], *b, s.x, s.z, kHolguraSeparacion, desde, hasta))
                        tramos.emplace_back(desde, hasta);
                }
                const float t = primerHueco(tramos);
                if (t < mejor) {
                    mejor = t;
                    sx = s.x * t;
                    sz = s.z * t;
                }
            }
        }
        ciclistas[i].apartado = ciclistas[i].apartado + CVector3D(sx, 0.0f, sz);
        colocar(i);
    }
    return contarCortes();
}
