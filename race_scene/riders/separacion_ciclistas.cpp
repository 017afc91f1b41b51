#include "race_scene/riders/separacion_ciclistas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/matriz.h"

namespace {

// Rounds of pushes a frame: a tight bunch passes a push down a line of riders one rider a round.
constexpr int kRondasSeparacion = 64;
// Each of two pushed riders goes this much further (cm), so that they end apart rather than touching.
constexpr float kHolguraSeparacion = 1.0f;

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
                if (!empujar)
                    continue;
                const float paso = profundidad * 0.5f + kHolguraSeparacion;
                ciclistas[i].apartado = ciclistas[i].apartado - CVector3D(ux * paso, 0.0f, uz * paso);
                ciclistas[j].apartado = ciclistas[j].apartado + CVector3D(ux * paso, 0.0f, uz * paso);
                colocar(i);
                colocar(j);
            }
        if (cortes == 0)
            break;
    }
    return cortes;
}
