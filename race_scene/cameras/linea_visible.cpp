/*
 * Decides whether a line of sight between two points crosses anything solid of one road segment's
 * placed piece, and whether that piece's terrain banks stay within a camera's slope limits.
 * CVisibilidadSegmento reads the piece through entornoCamaras once. It keeps each non-transparent
 * object's bounding sphere and world-space box corners, plus a single terrain verdict. lineaLibre
 * then tests a line against the spheres first, and only the objects whose sphere reaches it go to
 * the separating-axis box test in segmentoCortaCaja. lineaVisible is the one-shot form: it builds
 * that data and asks both questions.
 */
#include "race_scene/cameras/linea_visible.h"

#include <algorithm>
#include <cmath>

#include "engine/malla3d.h"
#include "race_scene/cameras/posicion_carretera.h"
#include "race_scene/scenery/dibujo_recorrido.h"
#include "race_scene/course/recorrido3d.h"

const char* const kObjetosTransparentes[7] = {"POSTES", "OESENALROTONDA", "OESENALCEDA", "OESENALADELANTAR",
    "OEFAROLA", "METAFINAL", "OEH2"};

namespace {

constexpr float kEpsilon = 1e-6f;

// Gives the interval the n points cover along eje; n must be at least 1 because the first point
// seeds both ends. The axis need not be unit length, since both shapes are projected onto the same
// one.
void proyectar(const CVector3D* puntos, int n, const CVector3D& eje, float& minimo, float& maximo)
{
    minimo = maximo = productoEscalar(puntos[0], eje);
    for (int i = 1; i < n; ++i) {
        const float p = productoEscalar(puntos[i], eje);
        minimo = std::min(minimo, p);
        maximo = std::max(maximo, p);
    }
}

// True when the object carries any of the kObjetosTransparentes names; such objects never block a
// line.
bool transparente(CObjeto3D& o)
{
    for (const char* nombre : kObjetosTransparentes)
        if (o.tieneNombre(nombre))
            return true;
    return false;
}

// The box corners are held in the object's own frame, so the world matrix moves all eight into the
// same space as the camera points.
void esquinasMundo(CObjeto3D& o, CVector3D (&esquinas)[8])
{
    const CMatriz& mundo = *o.getMatrizMundo();
    for (int i = 0; i < 8; ++i)
        transformarPunto(o.getCaja()->esquinas[i], esquinas[i], mundo);
}

// Midpoint of the box's extremes in the object's own frame; the midpoint comes out the same
// whichever output holds which extreme.
CVector3D centroCaja(CObjeto3D& o)
{
    CVector3D maximo, minimo;
    o.getCaja()->getMinMax(maximo, minimo);
    return 0.5f * (maximo + minimo);
}

} // namespace

bool segmentoCortaCaja(const SegmentoRecta& s, const CVector3D (&e)[8])
{
    // Three box edges taken from corner 0, so the corner order decides which edges these are.
    CVector3D ejes[3] = {e[4] - e[0], e[2] - e[0], e[1] - e[0]};
    // A flat box has a zero edge: its face's normal stands in for it.
    for (int i = 0; i < 3; ++i)
        if (productoEscalar(ejes[i], ejes[i]) <= kEpsilon)
            ejes[i] = cruz(ejes[(i + 1) % 3], ejes[(i + 2) % 3]);
    const CVector3D d = s.fin - s.inicio;
    // The box's three edge directions plus the cross of the segment's direction with each; these
    // are the axes on which a gap between a segment and a box can show.
    CVector3D candidatos[6] = {ejes[0], ejes[1], ejes[2], cruz(d, ejes[0]), cruz(d, ejes[1]), cruz(d, ejes[2])};
    const CVector3D extremos[2] = {s.inicio, s.fin};
    for (const CVector3D& eje : candidatos) {
        // A zero axis carries no information and is skipped, for example when the segment is
        // parallel to an edge or has zero length.
        if (productoEscalar(eje, eje) <= kEpsilon)
            continue;
        float cajaMin, cajaMax, segMin, segMax;
        proyectar(e, 8, eje, cajaMin, cajaMax);
        proyectar(extremos, 2, eje, segMin, segMax);
        // Any axis where the two intervals do not overlap separates the shapes. For a unit cube at
        // the origin and a segment from (2,0.5,0.5) to (3,0.5,0.5), axis x gives box 0..1 and
        // segment 2..3, so the result is false.
        if (segMax < cajaMin || segMin > cajaMax)
            return false;
    }
    // No axis separated the shapes, so the segment touches or crosses the box.
    return true;
}

CVisibilidadSegmento::CVisibilidadSegmento(int segmento, int pendienteIzq, int pendienteDer)
{
    const EntornoCamaras& entorno = entornoCamaras();
    // With the course, the scene, the segment or its piece missing, no solids are kept and
    // terreno_ stays true, so such a segment blocks nothing.
    if (entorno.recorrido == nullptr || entorno.escena == nullptr)
        return;
    const SegmentoCarretera* s = entorno.recorrido->getSegmento(segmento);
    if (s == nullptr || s->terreno < 0 || s->terreno >= entorno.escena->getNumPiezas())
        return;
    CDibujoRecorrido& escena = *entorno.escena;
    // Only objects placed on the segment's own piece are kept; objects of neighbouring pieces
    // never block this segment.
    for (CMalla3D& o : escena.getObjetos(s->terreno)) {
        if (transparente(o))
            continue;
        Solido solido;
        transformarPunto(o.getEsfera()->centro, solido.centro, *o.getMatrizMundo());
        solido.radio = o.getEsfera()->radio;
        esquinasMundo(o, solido.esquinas);
        solidos_.push_back(solido);
    }
    CMalla3D* carretera = escena.getPrincipal(s->terreno);
    if (carretera == nullptr)
        return;
    // The road's centre across the road, in the road mesh's own frame. Each terrain part's centre
    // is brought into that frame below, so left and right can be told apart by x alone.
    const float centroCarretera = centroCaja(*carretera).x;
    CMatriz inversa;
    carretera->getMatrizMundo()->inversa(inversa);
    std::vector<CMalla3D>& partes = escena.getTerrenos(s->terreno);
    // Stops at the first part that fails. Part k's slope code is compared with the left limit when
    // its centre has lower x than the road centre, and with the right limit otherwise.
    for (std::size_t k = 0; k < partes.size() && terreno_; ++k) {
        CVector3D mundo, local;
        transformarPunto(centroCaja(partes[k]), mundo, *partes[k].getMatrizMundo());
        transformarPunto(mundo, local, inversa);
        const int pendiente = entorno.recorrido->getPendienteTerreno(segmento, static_cast<int>(k));
        if (pendiente > (local.x < centroCarretera ? pendienteIzq : pendienteDer))
            terreno_ = false;
    }
}

bool CVisibilidadSegmento::lineaLibre(const CVector3D& posicion, const CVector3D& objetivo) const
{
    const SegmentoRecta recta{posicion, objetivo};
    const CVector3D u = objetivo - posicion;
    const float uu = productoEscalar(u, u);
    for (const Solido& o : solidos_) {
        // The infinite line's distance from the sphere's centre first: most objects are nowhere near.
        const CVector3D w = o.centro - posicion;
        float d2 = productoEscalar(w, w);
        // d2 becomes |w|² − (w·u)²/|u|², the squared distance from the centre to the line. For u =
        // (10,0,0) and w = (5,3,0) that is 34 − 2500/100 = 9, outside a sphere of radius 2. When u
        // is near zero, d2 stays the squared distance to posicion.
        if (uu > kEpsilon) {
            const float wu = productoEscalar(w, u);
            d2 -= wu * wu / uu;
        }
        // Only objects whose sphere reaches the line get the exact box test.
        if (d2 <= o.radio * o.radio && segmentoCortaCaja(recta, o.esquinas))
            return false;
    }
    return true;
}

bool lineaVisible(const CVector3D& posicion, const CVector3D& objetivo, int segmento, int pendienteIzq,
    int pendienteDer)
{
    if (segmento < 0)
        return false;
    // Built afresh on each call; the segment's objects and banks are read again every time.
    const CVisibilidadSegmento v(segmento, pendienteIzq, pendienteDer);
    return v.lineaLibre(posicion, objetivo) && v.terrenoVisible();
}
