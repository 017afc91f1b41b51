#include "race_scene/riders/separacion_ciclistas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

#include "core/matriz.h"

namespace {

// Rounds of pushes a frame: a tight bunch passes a push down a line of riders one rider a round.
constexpr int kRondasSeparacion = 64;
// Each of two pushed riders goes this much further (cm), so that they end apart rather than touching.
constexpr float kHolguraSeparacion = 1.0f;
// How far (cm) riders may move before the grid that finds their neighbours is built again.
constexpr float kDerivaRejilla = 25.0f;
// A pair is not drawn one ahead of the other when the race puts them the other way round by more than this (cm):
// a rider who overtakes another too close beside him moves out to pass rather than be held back.
constexpr float kContrario = 20.0f;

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
    return solapeHuellas(
        huella2D(huella, posicionA, adelanteA, ladoA), huella2D(huella, posicionB, adelanteB, ladoB), p, ux, uz);
}

void limitarACarretera(
    CiclistaSeparado& ciclista, const HuellaCiclista& huella, const CVector3D& borde0, const CVector3D& borde1)
{
    const CVector3D& l = ciclista.lado;
    const CVector3D& p = ciclista.posicion;
    const float a = (borde0.x - p.x) * l.x + (borde0.z - p.z) * l.z;
    const float b = (borde1.x - p.x) * l.x + (borde1.z - p.z) * l.z;
    const float desde = std::min(a, b) - huella.xMin, hasta = std::max(a, b) - huella.xMax;
    if (desde <= hasta) {
        ciclista.ladoMin = desde;
        ciclista.ladoMax = hasta;
    } else {
        ciclista.ladoMin = ciclista.ladoMax = (desde + hasta) * 0.5f;
    }
}

namespace {

// Neighbours through a grid of square cells as wide as two footprints can reach, rebuilt from the riders' places:
// the riders sorted by cell, so that a cell's riders are found by a search.
class RejillaVecinos {
public:
    explicit RejillaVecinos(float celda) : celda_(celda) {}

    void construir(const std::vector<Huella2D>& h)
    {
        claves_.resize(h.size());
        for (std::size_t i = 0; i < h.size(); ++i)
            claves_[i] = {clave(h[i].cx, h[i].cz), int(i)};
        std::sort(claves_.begin(), claves_.end());
    }

    // One more, numbered i, kept in order.
    void agregar(int i, float x, float z)
    {
        const std::pair<std::uint64_t, int> c{clave(x, z), i};
        claves_.insert(std::upper_bound(claves_.begin(), claves_.end(), c), c);
    }

    void vaciar() { claves_.clear(); }

    // Calls f(j) for each rider in the 3 x 3 cells around (x, z).
    template <class F>
    void vecinos(float x, float z, F&& f) const
    {
        const std::int64_t cx = celdaDe(x), cz = celdaDe(z);
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            const std::uint64_t desde = unir(cx + dx, cz - 1), hasta = unir(cx + dx, cz + 1);
            auto it = std::lower_bound(claves_.begin(), claves_.end(), std::pair<std::uint64_t, int>(desde, -1));
            for (; it != claves_.end() && it->first <= hasta; ++it)
                f(std::size_t(it->second));
        }
    }

private:
    std::int64_t celdaDe(float v) const
    {
        // Far-off or broken places all fall in the last cells, found (if slowly) rather than lost.
        const float c = std::floor(v / celda_);
        return std::isfinite(c) ? std::int64_t(std::clamp(c, -1.0e9f, 1.0e9f)) : 0;
    }
    static std::uint64_t unir(std::int64_t x, std::int64_t z)
    {
        return (std::uint64_t(x + (std::int64_t(1) << 31)) << 32) | std::uint64_t(z + (std::int64_t(1) << 31));
    }
    std::uint64_t clave(float x, float z) const { return unir(celdaDe(x), celdaDe(z)); }

    float celda_;
    std::vector<std::pair<std::uint64_t, int>> claves_;
};

// How far rider c may go along the direction (x, z) before his side move leaves his limits.
float holguraLateral(const CiclistaSeparado& c, float x, float z)
{
    const float k = x * c.lado.x + z * c.lado.z;
    const float v = c.apartado.x * c.lado.x + c.apartado.z * c.lado.z;
    if (k > 1e-4f)
        return std::max(0.0f, (c.ladoMax - v) / k);
    if (k < -1e-4f)
        return std::max(0.0f, (c.ladoMin - v) / k);
    return std::numeric_limits<float>::max();
}

void dentroDeLimites(CiclistaSeparado& c)
{
    const float v = c.apartado.x * c.lado.x + c.apartado.z * c.lado.z;
    const float w = std::clamp(v, c.ladoMin, c.ladoMax);
    if (w != v)
        c.apartado = c.apartado + CVector3D(c.lado.x * (w - v), 0.0f, c.lado.z * (w - v));
}

// The overlap of two footprints along an axis (x, z) pointing from a to b, and from a to b along it.
void solapeEje(const Huella2D& a, const Huella2D& b, float x, float z, float& solape, float& distancia)
{
    const float ra = a.mz * std::fabs(a.fx * x + a.fz * z) + a.mx * std::fabs(a.lx * x + a.lz * z);
    const float rb = b.mz * std::fabs(b.fx * x + b.fz * z) + b.mx * std::fabs(b.lx * x + b.lz * z);
    distancia = (b.cx - a.cx) * x + (b.cz - a.cz) * z;
    solape = ra + rb - std::fabs(distancia);
}

} // namespace

int separarCiclistas(std::vector<CiclistaSeparado>& ciclistas, const HuellaCiclista& huella, float desvanecer)
{
    const std::size_t n = ciclistas.size();
    for (CiclistaSeparado& c : ciclistas) {
        c.apartado = c.apartado * std::clamp(desvanecer, 0.0f, 1.0f);
        c.apartado.y = 0.0f;
        if (!(c.ladoMin <= c.ladoMax))
            c.ladoMin = c.ladoMax = 0.0f;
        dentroDeLimites(c);
    }
    // Two footprints further apart than this cannot touch.
    const float ancho = std::max(std::fabs(huella.xMin), std::fabs(huella.xMax));
    const float largo = std::max(std::fabs(huella.zMin), std::fabs(huella.zMax));
    const float alcance = 2.0f * std::sqrt(ancho * ancho + largo * largo);
    const float alcance2 = alcance * alcance;
    std::vector<Huella2D> h(n);
    auto colocar = [&](std::size_t i) {
        const CiclistaSeparado& c = ciclistas[i];
        h[i] = huella2D(huella, c.posicion + c.apartado, c.adelante, c.lado);
    };
    std::vector<Huella2D> h0(n);
    for (std::size_t i = 0; i < n; ++i) {
        colocar(i);
        h0[i] = huella2D(huella, ciclistas[i].posicion, ciclistas[i].adelante, ciclistas[i].lado);
    }
    // The grid's cells are wider than the reach by twice what a rider may move before it is built again.
    RejillaVecinos rejilla(alcance + 2.0f * kDerivaRejilla);
    std::vector<std::pair<float, float>> enRejilla(n);
    auto construir = [&] {
        rejilla.construir(h);
        for (std::size_t i = 0; i < n; ++i)
            enRejilla[i] = {h[i].cx, h[i].cz};
    };
    auto rejillaVieja = [&] {
        for (std::size_t i = 0; i < n; ++i) {
            const float dx = h[i].cx - enRejilla[i].first, dz = h[i].cz - enRejilla[i].second;
            if (dx * dx + dz * dz > kDerivaRejilla * kDerivaRejilla)
                return true;
        }
        return false;
    };
    auto cerca = [&](std::size_t i, std::size_t j) {
        const float dx = h[j].cx - h[i].cx, dz = h[j].cz - h[i].cz;
        return dx * dx + dz * dz < alcance2;
    };
    // The pair moved apart along the first axis, least overlap first, on which their limits leave them the room
    // (the one nearer his limit taking what room he has, the other the rest); along the least overlap of their
    // headings when none does, which moves a rider hardly to his side.
    auto empujar = [&](std::size_t i, std::size_t j) {
        const Huella2D &a = h[i], &b = h[j];
        struct Eje {
            float x, z, solape;
            bool rumbo;
        } ejes[4];
        const float direcciones[4][2] = {{a.fx, a.fz}, {a.lx, a.lz}, {b.fx, b.fz}, {b.lx, b.lz}};
        for (int k = 0; k < 4; ++k) {
            float solape = 0.0f, distancia = 0.0f;
            solapeEje(a, b, direcciones[k][0], direcciones[k][1], solape, distancia);
            const float signo = distancia < 0.0f ? -1.0f : 1.0f;
            ejes[k] = {direcciones[k][0] * signo, direcciones[k][1] * signo, solape, k % 2 == 0};
        }
        std::stable_sort(
            std::begin(ejes), std::end(ejes), [](const Eje& x, const Eje& y) { return x.solape < y.solape; });
        CiclistaSeparado &ci = ciclistas[i], &cj = ciclistas[j];
        auto mover = [&](const Eje& e, float pasoI, float pasoJ) {
            ci.apartado = ci.apartado - CVector3D(e.x * pasoI, 0.0f, e.z * pasoI);
            cj.apartado = cj.apartado + CVector3D(e.x * pasoJ, 0.0f, e.z * pasoJ);
            dentroDeLimites(ci);
            dentroDeLimites(cj);
            colocar(i);
            colocar(j);
        };
        const float sx = h0[j].cx - h0[i].cx, sz = h0[j].cz - h0[i].cz;
        for (int pasada = 0; pasada < 2; ++pasada)
            for (const Eje& e : ejes) {
                if (pasada == 0 && e.rumbo && sx * e.x + sz * e.z < -kContrario)
                    continue;
                const float total = e.solape + 2.0f * kHolguraSeparacion;
                const float libreI = holguraLateral(ci, -e.x, -e.z), libreJ = holguraLateral(cj, e.x, e.z);
                if (libreI + libreJ < total)
                    continue;
                const float pasoI = std::clamp(total * 0.5f, total - libreJ, libreI);
                mover(e, pasoI, total - pasoI);
                return;
            }
        for (const Eje& e : ejes)
            if (e.rumbo) {
                const float total = e.solape + 2.0f * kHolguraSeparacion;
                mover(e, total * 0.5f, total * 0.5f);
                return;
            }
    };
    // Riders left overlapping after the rounds are put in file: taken front to back along the bunch's heading, each
    // clear of those before him or dropped back along his own heading until he is. A rider drops back only, so each
    // one before him stops him once at most; his side move does not change.
    auto ponerEnFila = [&]() {
        CVector3D rumbo;
        for (const CiclistaSeparado& c : ciclistas)
            rumbo = rumbo + CVector3D(c.adelante.x, 0.0f, c.adelante.z);
        const float m = rumbo.modulo();
        rumbo = m > 1e-3f ? rumbo * (1.0f / m) : CVector3D(0, 0, 1);
        std::vector<std::pair<float, std::size_t>> orden(n);
        for (std::size_t i = 0; i < n; ++i)
            orden[i] = {-(h[i].cx * rumbo.x + h[i].cz * rumbo.z), i};
        std::sort(orden.begin(), orden.end());
        rejilla.vaciar();
        std::size_t puestos = 0;
        for (const auto& par : orden) {
            const std::size_t j = par.second;
            for (std::size_t vuelta = 0; vuelta <= puestos; ++vuelta) {
                float atras = 0.0f;
                rejilla.vecinos(h[j].cx, h[j].cz, [&](std::size_t k) {
                    const Huella2D& o = h[k];
                    float p = 0.0f, ux = 0.0f, uz = 0.0f;
                    if (atras > 0.0f || !solapeHuellas(h[j], o, p, ux, uz))
                        return;
                    float solape = 0.0f, distancia = 0.0f;
                    solapeEje(h[j], o, h[j].fx, h[j].fz, solape, distancia);
                    atras = solape + 2.0f * std::fabs(std::min(0.0f, distancia)) + kHolguraSeparacion;
                });
                if (atras <= 0.0f)
                    break;
                CiclistaSeparado& c = ciclistas[j];
                c.apartado = c.apartado - CVector3D(h[j].fx * atras, 0.0f, h[j].fz * atras);
                colocar(j);
            }
            rejilla.agregar(int(j), h[j].cx, h[j].cz);
            ++puestos;
        }
    };
    // A rider is looked at again only while he or a neighbour moves: a pair neither of whom moved in the last round
    // was already found clear.
    std::vector<int> movido(n, -1);
    std::vector<char> activo(n, 0);
    int cortes = 0;
    construir();
    for (int ronda = 0; ronda < kRondasSeparacion; ++ronda) {
        if (rejillaVieja())
            construir();
        for (std::size_t i = 0; i < n; ++i)
            activo[i] = movido[i] >= ronda - 1 ? 1 : 0;
        cortes = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!activo[i])
                continue;
            rejilla.vecinos(h[i].cx, h[i].cz, [&](std::size_t j) {
                if (j == i || (activo[j] && j < i) || !cerca(i, j))
                    return;
                float profundidad = 0.0f, ux = 0.0f, uz = 0.0f;
                if (!solapeHuellas(h[i], h[j], profundidad, ux, uz))
                    return;
                ++cortes;
                empujar(i, j);
                movido[i] = movido[j] = ronda;
            });
        }
        if (cortes == 0)
            return 0;
    }
    ponerEnFila();
    rejilla.construir(h);
    cortes = 0;
    for (std::size_t i = 0; i < n; ++i)
        rejilla.vecinos(h[i].cx, h[i].cz, [&](std::size_t j) {
            float p = 0.0f, ux = 0.0f, uz = 0.0f;
            cortes += j > i && cerca(i, j) && solapeHuellas(h[i], h[j], p, ux, uz) ? 1 : 0;
        });
    return cortes;
}
