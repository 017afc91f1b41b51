/*
 * Turns road places into world positions and angles by blending the course's grid points, moves
 * and measures places along the course's segments, and adapts the race AI engine to the interface
 * the cameras read. puntoMundo and angulosMundo share one bilinear blend over the four grid points
 * found by esquinas; they differ only in what they read and how they blend. Distances count points
 * segment by segment, and puntoGlobal is the distance from the course's first point. The group
 * queries and the rider count answer zero, -1 or an empty list while the engine is not
 * initialised.
 */
#include "race_scene/cameras/posicion_carretera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "race_ai/road/group_manager.h"
#include "race_ai/road/grupo.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/trayectorias.h"
#include "race_scene/course/recorrido3d.h"
#include "race_scene/riders/gestor_ciclistas3d.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Wraps only once, so a difference up to one turn outside -pi..pi comes back into it. Going from
// 3.0 to -3.0, the difference -6.0 becomes about 0.28, the short way round.
float aCortoPi(float d)
{
    if (d > kPi)
        return d - 2.0f * kPi;
    if (d < -kPi)
        return d + 2.0f * kPi;
    return d;
}

// The four grid points around p: (row, point), (row, next point), (next row, point), (next row, next point).
bool esquinas(const CRecorrido3D& r, const PosicionCarretera& p, PuntoCarretera (&e)[4])
{
    const SegmentoCarretera* s = r.getSegmento(p.segmento);
    if (s == nullptr)
        return false;
    // Row and point are clamped into the grid, so a place past an edge reads that edge's points;
    // the next row is capped at the last one.
    const int fila = std::clamp(p.carril, 0, kFilasCarretera - 1);
    const int siguienteFila = std::min(fila + 1, kFilasCarretera - 1);
    PuntoCarretera a;
    a.carril = fila;
    // For a segment that reports no points, the clamp range becomes 0..0.
    a.punto = std::clamp(p.punto, 0, std::max(0, s->numPuntos - 1));
    a.segmento = p.segmento;
    // The point after a, as the course defines it; the two next-row corners reuse a and b with
    // only the row changed.
    const PuntoCarretera b = r.avanzarPunto(a);
    e[0] = a;
    e[1] = b;
    e[2] = a;
    e[3] = b;
    e[2].carril = siguienteFila;
    e[3].carril = siguienteFila;
    return true;
}

CVector3D mezclar(const CVector3D& a, const CVector3D& b, float f)
{
    return a + f * (b - a);
}

// a + f (b - a) with the heading difference taken the short way.
CVector3D mezclarAngulos(const CVector3D& a, const CVector3D& b, float f)
{
    CVector3D d = b - a;
    // Only y, the heading, is wrapped; the other two angles blend straight.
    d.y = aCortoPi(d.y);
    return a + f * d;
}

} // namespace

PosicionCarretera posicionDeDisplay(const TPosicionDisplay& d)
{
    PosicionCarretera p;
    p.segmento = d.segmento;
    p.carril = d.carril;
    // The display record's offset becomes the point; the other fields are copied as they are.
    p.punto = d.desplazamiento;
    p.fraccionPunto = d.fraccionDesplazamiento;
    p.fraccionCarril = d.fraccionCarril;
    return p;
}

namespace {

// The four grid values around p (read by leer), blended by mezcla along the road and then across it.
template <class Leer, class Mezclar>
CVector3D bilineal(const CRecorrido3D& r, const PosicionCarretera& p, Leer leer, Mezclar mezcla)
{
    PuntoCarretera e[4];
    // A place whose segment does not exist blends nothing and gives the zero vector.
    if (!esquinas(r, p, e))
        return VECTOR_CERO;
    CVector3D v[4];
    for (int i = 0; i < 4; ++i)
        leer(e[i], v[i]);
    // Blends along the road in both rows with the same point share, then between the rows. Corner
    // values 0, 10, 20, 30 with shares 0.5 and 0.25 give 5 and 25, and then 10.
    return mezcla(mezcla(v[0], v[1], p.fraccionPunto), mezcla(v[2], v[3], p.fraccionPunto), p.fraccionCarril);
}

} // namespace

CVector3D puntoMundo(const CRecorrido3D& r, const PosicionCarretera& p)
{
    return bilineal(
        r, p, [&r](const PuntoCarretera& e, CVector3D& v) { r.getPosicionPunto(e, v); }, mezclar);
}

CVector3D angulosMundo(const CRecorrido3D& r, const PosicionCarretera& p)
{
    return bilineal(
        r, p, [&r](const PuntoCarretera& e, CVector3D& v) { r.getOrientacionPunto(e, v); }, mezclarAngulos);
}

PosicionCarretera avanzarPuntos(const CRecorrido3D& r, PosicionCarretera p, int n)
{
    const SegmentoCarretera* s = r.getSegmento(p.segmento);
    if (s == nullptr || n <= 0)
        return p;
    // Held as long long so that p.punto plus a large n cannot overflow an int.
    long long resto = n;
    for (;;) {
        const int ultimo = std::max(0, s->numPuntos - 1);
        // Each pass either lands inside the current segment or spends its rest plus one step onto
        // the next segment's point 0. From point 7 of a 10-point segment with n = 5, the target 12
        // is past 9, so 3 steps reach the next segment and 2 remain, ending at its point 2 when it
        // has at least 3 points.
        if (p.punto + resto <= ultimo) {
            p.punto += static_cast<int>(resto);
            return p;
        }
        // With no next segment the place is held at the course's last point, with share 0.99.
        if (p.segmento + 1 >= r.getNumSegmentos()) {
            p.punto = ultimo;
            p.fraccionPunto = 0.99f;
            return p;
        }
        resto -= ultimo - p.punto + 1;
        ++p.segmento;
        p.punto = 0;
        s = r.getSegmento(p.segmento);
    }
}

int distanciaEnPuntos(const CRecorrido3D& r, const PosicionCarretera& a, const PosicionCarretera& b)
{
    const int n = r.getNumSegmentos();
    // Segment numbers out of range are clamped, so an index past the end counts as the last
    // segment.
    const int sa = std::clamp(a.segmento, 0, std::max(0, n - 1));
    const int sb = std::clamp(b.segmento, 0, std::max(0, n - 1));
    // Starts from the point difference, then adds every whole segment between the two places, with
    // a positive sign when a's segment is later. With a at segment 2 point 3, b at segment 0 point
    // 5, and segments 0 and 1 of 10 and 8 points, the result is 3 − 5 + 10 + 8 = 16.
    long long d = static_cast<long long>(a.punto) - b.punto;
    for (int s = std::min(sa, sb); s < std::max(sa, sb); ++s) {
        const SegmentoCarretera* seg = r.getSegmento(s);
        const int puntos = seg != nullptr ? seg->numPuntos : 0;
        d += sa > sb ? puntos : -puntos;
    }
    // Clamped so that the long long sum fits the int result.
    return static_cast<int>(
        std::clamp<long long>(d, -CRecorrido3D::kMaxPuntosRecorrido, CRecorrido3D::kMaxPuntosRecorrido));
}

int puntoGlobal(const CRecorrido3D& r, const PosicionCarretera& p)
{
    // A default place is segment 0, point 0, so this is the point count from the start of the
    // course.
    return distanciaEnPuntos(r, p, PosicionCarretera{});
}

EntornoCamaras& entornoCamaras()
{
    // A single instance, created on the first call and shared by every caller.
    static EntornoCamaras e;
    return e;
}

namespace {

CEstadoCarrera* estadoIA()
{
    // Null until the engine is initialised; each helper below checks for this before touching the
    // state.
    return motorIA().inicializado() ? motorIA().getEstado() : nullptr;
}

CGrupo* grupoIA(int indice)
{
    CEstadoCarrera* e = estadoIA();
    if (e == nullptr || indice < 0 || indice >= e->getGroupManager().numGrupos())
        return nullptr;
    return e->getGroupManager().getGrupo(indice);
}

CCiclista* ciclistaIA(int numero)
{
    CEstadoCarrera* e = estadoIA();
    return e != nullptr && numero >= 0 && numero < e->numCiclistas() ? e->getCiclista(numero) : nullptr;
}

} // namespace

int CCarreraCamarasIA::numCiclistas()
{
    CEstadoCarrera* e = estadoIA();
    // Also zero without trajectories, since the riders' positions come from them.
    return e != nullptr && motorIA().getTrayectorias() != nullptr ? e->numCiclistas() : 0;
}

PosicionCarretera CCarreraCamarasIA::posicionCiclista(int numero)
{
    CTrayectorias* t = motorIA().getTrayectorias();
    // Without trajectories this gives the default place: segment 0, row 0, point 0.
    return t != nullptr ? posicionDeDisplay(t->getPosicion(numero)) : PosicionCarretera{};
}

bool CCarreraCamarasIA::ciclistaEnCarrera(int numero)
{
    // A rider leaves his group when he finishes or abandons, and rides in one all the time before.
    const CCiclista* c = ciclistaIA(numero);
    return c != nullptr && c->grupo != nullptr;
}

float CCarreraCamarasIA::velocidadCiclista(int numero)
{
    // The rider's 3D model when the race has one (the speed the viewer sees), else his group's.
    if (CGestorCiclistas3D::existe())
        if (const CCiclista3D* m = CGestorCiclistas3D::getInstancia()->getCiclista(numero))
            return m->getVelocidadKmh();
    const CCiclista* c = ciclistaIA(numero);
    return c != nullptr && c->grupo != nullptr ? c->grupo->velocidad() : 0.0f;
}

int CCarreraCamarasIA::numGrupos()
{
    CEstadoCarrera* e = estadoIA();
    return e != nullptr ? e->getGroupManager().numGrupos() : 0;
}

int CCarreraCamarasIA::idGrupo(int indice)
{
    const CGrupo* g = grupoIA(indice);
    return g != nullptr ? g->id : -1;
}

float CCarreraCamarasIA::velocidadGrupo(int indice)
{
    const CGrupo* g = grupoIA(indice);
    return g != nullptr ? g->velocidad() : 0.0f;
}

void CCarreraCamarasIA::miembrosGrupo(int indice, std::vector<int>& numeros)
{
    numeros.clear();
    const CGrupo* g = grupoIA(indice);
    if (g == nullptr)
        return;
    const int total = numCiclistas();
    // Lists only members whose back pointer names this very group and whose number lies inside
    // numCiclistas.
    for (const CCiclista* c : g->miembros)
        if (c != nullptr && c->grupo == g && c->numero >= 0 && c->numero < total)
            numeros.push_back(c->numero);
}
