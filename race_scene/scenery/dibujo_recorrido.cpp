/*
 * Builds, for each course piece, meshes placed in world space and a world-space bounding box, then
 * culls pieces against the camera's planes and draws the visible ones. The constructor places
 * every mesh through colocar, sorts the objects with ordenarObjetos and grows the box with
 * unirCaja. update gives visible() to the course as its test, and dibujar draws the set the course
 * then reports. On its first call only, dibujar also creates the course's textures.
 */
#include "race_scene/scenery/dibujo_recorrido.h"

#include <algorithm>

#include "core/matriz.h"
#include "engine/gestor_texturas.h"
#include "engine/sistema_grafico.h"

namespace {

// Grows the box by the mesh's box in world space.
void unirCaja(CMalla3D& m, CVector3D& minimo, CVector3D& maximo, bool& vacia)
{
    const CMatriz* mundo = m.getMatrizMundo();
    const CVector3D a = m.getCaja()->getMinimo(), b = m.getCaja()->getMaximo();
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the maximum in x, y and z, giving the eight corners of the
        // local box. Each is transformed because a turned box's world extent comes from its
        // corners.
        const CVector3D local((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z);
        CVector3D w;
        transformarPunto(local, w, *mundo);
        // The first corner seeds both ends, replacing whatever the caller put there rather than
        // merging with it.
        if (vacia) {
            minimo = maximo = w;
            vacia = false;
            continue;
        }
        minimo = CVector3D(std::min(minimo.x, w.x), std::min(minimo.y, w.y), std::min(minimo.z, w.z));
        maximo = CVector3D(std::max(maximo.x, w.x), std::max(maximo.y, w.y), std::max(maximo.z, w.z));
    }
}

} // namespace

void ordenarObjetos(std::vector<CMalla3D>& objetos)
{
    // stable_sort keeps the incoming order among multi-part meshes and among one-part meshes that
    // share a texture.
    std::stable_sort(objetos.begin(), objetos.end(), [](const CMalla3D& a, const CMalla3D& b) {
        const bool variasA = a.getNumPartes() > 1, variasB = b.getNumPartes() > 1;
        if (variasA || variasB)
            return variasA && !variasB;
        // A mesh with no parts counts as texture -1, so it sorts ahead of one-part meshes with any
        // higher handle.
        const int ta = a.getNumPartes() ? a.getTexturaParte(0) : -1, tb = b.getNumPartes() ? b.getTexturaParte(0) : -1;
        return ta < tb;
    });
}

CMalla3D CDibujoRecorrido::colocar(const MallaPieza& m, const CVector3D& posicion, const CVector3D& angulos) const
{
    CMalla3D malla;
    const CNodoGeometria& g = recursos_.getGeometria(m.geometria);
    // An out-of-range mesh index leaves a default mesh, which is still placed and returned.
    if (m.malla < g.getNumMallas())
        malla = *g.getMalla(m.malla);
    malla.setRotacion(angulos.x, angulos.y, angulos.z);
    malla.setPosicion(posicion);
    // Overrides apply only as far as both lists reach; a -1 entry keeps the part's own texture.
    for (std::size_t i = 0; i < m.texturas.size() && i < malla.getNumPartes(); ++i)
        if (m.texturas[i] != -1)
            malla.setTexturaParte(i, m.texturas[i]);
    return malla;
}

CDibujoRecorrido::CDibujoRecorrido(CRecorrido3D& recorrido, CRecursosMotor& recursos)
    : recorrido_(recorrido), recursos_(recursos)
{
    piezas_.resize(std::size_t(recorrido.getNumTerrenos()));
    for (int t = 0; t < recorrido.getNumTerrenos(); ++t) {
        const CPiezaRecorrido& p = recorrido.getTerreno(t);
        PiezaDibujo& d = piezas_[std::size_t(t)];
        const CVector3D giro(0.0f, p.getAngulo(), 0.0f);
        for (const MallaPieza& m : p.getTerrenos())
            d.terrenos.push_back(colocar(m, p.getOrigen(), giro));
        for (const MallaPieza& m : p.getObjetos()) {
            const CVector3D o = p.getOrigen();
            // Objects sit at the piece origin plus their own offset and use their own angles, not
            // the piece's turn.
            d.objetos.push_back(colocar(m, CVector3D(o.x + m.posicion.x, o.y + m.posicion.y, o.z + m.posicion.z), m.rotacion));
        }
        ordenarObjetos(d.objetos);
        d.conMalla = p.conMalla();
        if (d.conMalla)
            d.principal = colocar(p.getMallaPrincipal(), p.getOrigen(), giro);
        // With no terrain part and no object, the box stays the single point at the origin;
        // otherwise the first corner replaces it.
        bool vacia = true;
        d.cajaMin = d.cajaMax = p.getOrigen();
        for (CMalla3D& m : d.terrenos)
            unirCaja(m, d.cajaMin, d.cajaMax, vacia);
        for (CMalla3D& m : d.objetos)
            unirCaja(m, d.cajaMin, d.cajaMax, vacia);
    }
}

bool CDibujoRecorrido::visible(int terreno, CCamaraBase* camara)
{
    const PiezaDibujo& d = piezas_[std::size_t(terreno)];
    for (int lado : {2, 3, 4, 5, 1}) {
        const CPlano& plano = camara->getPlano(lado, false);
        const CVector3D& n = plano.normalDistancia;
        // The sides' normals point into the view: the box is outside only when even its corner furthest along the
        // normal lies behind the side (the nearest corner would also drop pieces that straddle the side).
        const CVector3D esquina(n.x >= 0.0f ? d.cajaMax.x : d.cajaMin.x, n.y >= 0.0f ? d.cajaMax.y : d.cajaMin.y,
            n.z >= 0.0f ? d.cajaMax.z : d.cajaMin.z);
        // For example, with n = (1, 0, 0) and d = -100, this rejects a box whose maximum x is
        // below 100.
        if (productoEscalar(n, esquina) < -plano.d)
            return false;
    }
    return true;
}

void CDibujoRecorrido::update(CCamaraBase* camara)
{
    recorrido_.update(camara->getPosicion(), [this, camara](int t) { return visible(t, camara); });
}

void CDibujoRecorrido::dibujar(CCamaraBase* camara)
{
    setIluminacion(false);
    // The flag is cleared even when there is no texture manager, so the textures are never created
    // on a later call.
    if (prepararPendiente_) {
        if (CInterfazTexturas* gestor = getGestorTexturas())
            for (const CRecorrido3D::TexturaUsada& u : recorrido_.getTexturasUsadas()) {
                gestor->crearTextura(u.textura, u.marca, u.marca);
                // One mip level sampled, not two blended: on the course seen from the race's cameras the two
                // differ by a few levels of a channel, and a software renderer reads half the texels.
                gestor->setParametroTextura(u.textura, AJUSTE_FILTRO_MIP, 1);
            }
        prepararPendiente_ = false;
    }
    // Within a piece, meshes are drawn as terrain parts, then objects in sorted order, then the
    // main mesh, each still culled on its own.
    for (int t : recorrido_.getTerrenosVisibles()) {
        PiezaDibujo& d = piezas_[std::size_t(t)];
        for (CMalla3D& m : d.terrenos)
            m.dibujarSiVisible(camara);
        for (CMalla3D& m : d.objetos)
            m.dibujarSiVisible(camara);
        if (d.conMalla)
            d.principal.dibujarSiVisible(camara);
    }
}

void CDibujoRecorrido::dibujarCielo(CCamaraBase* camara)
{
    // Nothing is drawn when the resources hold no sky.
    if (CCielo* cielo = recursos_.getCielo())
        cielo->dibujar(camara);
}
