/*
 * Places, animates, culls and draws one rider. Each frame situar blends the four road grid points
 * around the display position and measures speed from the previous road position, apartar may then
 * shift the model, and completar advances the animation clock, tests view, picks the level of
 * detail and builds the bicycle frame's world matrix, which body, cranks, head and wheels take as
 * their local matrix and the companion follows. Animation changes go through the shared library:
 * aplicarAnimacion copies the entry's body model and shares its tracks with every level's meshes,
 * while the player decides when. The draw passes and picking read the visibility and level
 * completar sets, so completar must run before them in the frame.
 */
#include "race_scene/riders/ciclista3d.h"

#include <algorithm>
#include <cmath>

#include "engine/camara_base.h"
#include "engine/gestor_texturas.h"
#include "engine/nodo_geometria.h"
#include "race_scene/course/recorrido3d.h"

namespace {

constexpr float kPi = 3.14159265f;

// The first mesh of the tree with that name (any case), or null.
const CMalla3D* mallaLlamada(const CNodoGeometria& arbol, const char* nombre)
{
    // The first match is returned, so a tree with two meshes of one name uses the earlier.
    for (int i = 0; i < arbol.getNumMallas(); ++i)
        if (arbol.getMalla(i)->tieneNombre(nombre))
            return arbol.getMalla(i).get();
    return nullptr;
}

// A + t (B - A) + s (E + t (F - E) - A - t (B - A)), with the differences along the road given.
CVector3D mezclaBilineal(
    const CVector3D& a, const CVector3D& ab, const CVector3D& e, const CVector3D& ef, float t, float s)
{
    // With a at the origin, ab (10,0,0), e (0,0,4), ef (10,0,0), t 0.5 and s 0.25: cerca is
    // (5,0,0), the far point (5,0,4), the result (5,0,1).
    const CVector3D cerca = a + ab * t;
    return cerca + (e + ef * t - cerca) * s;
}

} // namespace

bool CRejillaRecorrido::getPosicion(const PuntoCarretera& p, CVector3D& posicion) const
{
    return recorrido_.getPosicionPunto(p, posicion);
}

bool CRejillaRecorrido::getOrientacion(const PuntoCarretera& p, CVector3D& angulos) const
{
    return recorrido_.getOrientacionPunto(p, angulos);
}

PuntoCarretera CRejillaRecorrido::siguiente(const PuntoCarretera& p) const
{
    return recorrido_.avanzarPunto(p);
}

float diferenciaAngulo(float d)
{
    // One wrap only: 3.5 becomes 3.5 - 6.2832 = -2.78, but a value beyond 3 pi would stay out of
    // range.
    if (d > kPi)
        return d - 2.0f * kPi;
    if (d < -kPi)
        return d + 2.0f * kPi;
    return d;
}

// The sphere sits 80 above the rider's feet with radius 90; colocar and apartar keep that offset.
CCiclista3D::CCiclista3D()
    : esfera_(CVector3D(0, 80, 0), 90.0f), cajaBici_(CVector3D(), 7.0f, 50.0f, 87.5f),
      cajaCiclista_(CVector3D(), 15.0f, 30.0f, 45.0f)
{
}

bool CCiclista3D::agregarNivel(const CNodoGeometria& arbol, float distancia)
{
    // The order must match destinos below: head, frame, front wheel, rear wheel, cranks.
    const char* nombres[] = {"Cabeza", "cuadro", "RuedaDel", "RuedaTras", "Bielas"};
    const CMalla3D* mallas[5];
    // Every mesh is found before anything is written, so a level is appended whole or not at all.
    for (int i = 0; i < 5; ++i)
        if ((mallas[i] = mallaLlamada(arbol, nombres[i])) == nullptr)
            return false;
    Nivel nivel;
    CMalla3D* destinos[] = {&nivel.cabeza, &nivel.cuadro, &nivel.ruedaDelantera, &nivel.ruedaTrasera, &nivel.bielas};
    for (int i = 0; i < 5; ++i) {
        *destinos[i] = *mallas[i];
        // The rider as a whole is tested by enVista, so each mesh's own view test is turned off.
        destinos[i]->setComprobarVista(false);
    }
    // Stored squared so elegirLOD compares with a squared distance and needs no square root.
    nivel.distancia2 = distancia * distancia;
    niveles_.push_back(std::move(nivel));
    return true;
}

void CCiclista3D::aplicarAnimacion(int i)
{
    CBibliotecaAnimaciones& biblioteca = CBibliotecaAnimaciones::getInstancia();
    // An index the library lacks, such as -1 before any animation, changes nothing.
    if (i < 0 || i >= biblioteca.numAnimaciones())
        return;
    const CAnimacionCiclista& a = biblioteca.getAnimacion(i);
    if (a.cuerpo) {
        // Saved before the assignment, which replaces the body's level and local matrix along with
        // its frames.
        const int nivel = cuerpo_.getLOD();
        const CMatriz local = cuerpo_.getMatrizLocal();
        cuerpo_ = *a.cuerpo;
        // The rider's own jersey, level and place stay: the entry's model only brings its frames and track.
        if (texturaCuerpo_ >= 0)
            cuerpo_.setTextura(texturaCuerpo_);
        cuerpo_.setLOD(nivel);
        float m[16];
        std::copy(&local.m[0][0], &local.m[0][0] + 16, m);
        cuerpo_.setMatrizLocal(m);
        cuerpo_.setComprobarVista(false);
    }
    // Every level, not only the current one, so a level switch later shows the same animation.
    for (Nivel& n : niveles_) {
        if (a.cabeza)
            n.cabeza.compartirAnimacion(*a.cabeza);
        if (a.bielas)
            n.bielas.compartirAnimacion(*a.bielas);
        if (a.cuadro)
            n.cuadro.compartirAnimacion(*a.cuadro);
        if (a.ruedaDelantera)
            n.ruedaDelantera.compartirAnimacion(*a.ruedaDelantera);
        if (a.ruedaTrasera)
            n.ruedaTrasera.compartirAnimacion(*a.ruedaTrasera);
    }
}

void CCiclista3D::setAnimacion(int i, std::uint32_t& estadoAleatorio)
{
    aplicarAnimacion(i);
    cuerpo_.setComprobarVista(false);
    // The duration is read after aplicarAnimacion, so the random phase falls within the new body's
    // length.
    reproductor_.iniciar(i, cuerpo_.getDuracion(), estadoAleatorio);
}

void CCiclista3D::fijarAnimacion(int i)
{
    reproductor_.fijar(i);
    aplicarAnimacion(i);
}

void CCiclista3D::avanzarAnimacion(unsigned dt)
{
    CBibliotecaAnimaciones& biblioteca = CBibliotecaAnimaciones::getInstancia();
    const int actual = reproductor_.getActual();
    // A player not started (actual -1) runs with default limits.
    const CVelocidadAnimacion limites = actual >= 0 && actual < biblioteca.numAnimaciones()
                                            ? biblioteca.getVelocidad(actual)
                                            : CVelocidadAnimacion();
    // The current body's duration and keys drive the clock; an animation returned here is applied
    // after, so its own length counts from the next frame.
    const int siguiente = reproductor_.avanzar(dt, velocidad_, limites, cuerpo_.getDuracion(),
        cuerpo_.getClavesPorSegundo(), cuerpo_.getNumClaves());
    if (siguiente >= 0)
        aplicarAnimacion(siguiente);
}

CReproductorAnimacion::Eleccion CCiclista3D::elegirAnimacion(
    const CInstantaneaCiclista& instantanea, const TUmbralesEstado& umbrales, const CGrafoTransiciones& grafo)
{
    const int t = animacionObjetivo(instantanea, umbrales);
    // An animation the library lacks is not asked for.
    if (t >= CBibliotecaAnimaciones::getInstancia().numAnimaciones())
        return CReproductorAnimacion::Eleccion::Igual;
    const CReproductorAnimacion::Eleccion e = reproductor_.elegir(t, grafo);
    // A route only queues, and avanzarAnimacion applies it at a loop's start; a fixed choice takes
    // effect now, so the body and parts must show it at once.
    if (e == CReproductorAnimacion::Eleccion::Fijada)
        aplicarAnimacion(t);
    return e;
}

bool CCiclista3D::ponerTextura(const char* textura, bool camiseta)
{
    CInterfazTexturas* gestor = getGestorTexturas();
    if (gestor == nullptr || textura == nullptr)
        return false;
    const int indice = gestor->cargarTextura(nullptr, textura);
    if (indice < 0)
        return false;
    // When the texture cannot be made resident its registration is released, so nothing changes.
    if (!gestor->crearTextura(indice, true, true)) {
        gestor->liberarTextura(indice);
        return false;
    }
    // Every level but the last; i + 1 < size also keeps this loop empty, with no underflow, when
    // there are no levels.
    for (std::size_t i = 0; i + 1 < niveles_.size(); ++i) {
        CMalla3D& malla = camiseta ? niveles_[i].cuadro : niveles_[i].cabeza;
        // A mesh without parts has no part 0 to texture and is skipped.
        if (malla.getNumPartes() > 0)
            malla.setTexturaParte(0, indice);
    }
    // Only the jersey goes on the body; texturaCuerpo_ lets aplicarAnimacion put it back after
    // swapping the body model.
    if (camiseta) {
        texturaCuerpo_ = indice;
        cuerpo_.setTextura(indice);
    }
    return true;
}

bool CCiclista3D::setCamiseta(const char* textura)
{
    return ponerTextura(textura, true);
}

bool CCiclista3D::setCabeza(const char* textura)
{
    return ponerTextura(textura, false);
}

bool CCiclista3D::colocar(const TPosicionDisplay& d, const CRejillaCiclistas& rejilla)
{
    // Lanes are held to 0..12; on lane 12 the second lane e is the same lane, so the across blend
    // s has no effect there.
    const int carril = std::clamp(d.carril, 0, kUltimoCarril);
    const PuntoCarretera a{carril, d.desplazamiento, d.segmento};
    const PuntoCarretera b = rejilla.siguiente(a);
    const PuntoCarretera e{carril < kUltimoCarril ? carril + 1 : carril, d.desplazamiento, d.segmento};
    const PuntoCarretera f = rejilla.siguiente(e);
    CVector3D pa, pb, pe, pf, oa, ob, oe, of;
    // All eight queries must succeed; if any fails, position, angles and sphere keep last frame's
    // values.
    if (!rejilla.getPosicion(a, pa) || !rejilla.getPosicion(b, pb) || !rejilla.getPosicion(e, pe) ||
        !rejilla.getPosicion(f, pf) || !rejilla.getOrientacion(a, oa) || !rejilla.getOrientacion(b, ob) ||
        !rejilla.getOrientacion(e, oe) || !rejilla.getOrientacion(f, of))
        return false;
    const float t = d.fraccionDesplazamiento, s = d.fraccionCarril;
    posicion_ = mezclaBilineal(pa, pb - pa, pe, pf - pe, t, s);
    // Headings along the road go the short way round; across the road the difference stays as it is.
    CVector3D oab = ob - oa, oef = of - oe;
    // With oa.y 3.0 and ob.y -3.0 the raw difference -6.0 becomes 0.283, so the heading turns
    // through pi instead of sweeping back round the circle.
    oab.y = diferenciaAngulo(oab.y);
    oef.y = diferenciaAngulo(oef.y);
    orientacion_ = mezclaBilineal(oa, oab, oe, oef, t, s);
    esfera_.centro = posicion_ + CVector3D(0, 80, 0);
    return true;
}

void CCiclista3D::elegirLOD(const CCamaraBase& camara)
{
    const CVector3D d = posicion_ - camara.getPosicion();
    const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
    const int n = int(niveles_.size());
    // The last level is the default and the loop never picks it by distance. With squared
    // distances 10000, 90000 and 360000, a camera 200 away (d2 40000) gets level 1 and one 700
    // away gets level 2; no levels gives 0.
    nivel_ = n > 0 ? n - 1 : 0;
    for (int i = 0; i + 1 < n; ++i)
        if (niveles_[std::size_t(i)].distancia2 > d2) {
            nivel_ = i;
            break;
        }
    // The body may have fewer levels than the bicycle, so the index is held to its range, and to 0
    // for a body without levels.
    const int ultimoCuerpo = cuerpo_.getNumLODs() - 1;
    cuerpo_.setLOD(std::max(0, std::min(nivel_, ultimoCuerpo)));
}

bool CCiclista3D::enVista(CCamaraBase& camara) const
{
    // A sphere wholly behind any one of the four planes is out of view.
    for (int k = 2; k <= 5; ++k)
        if (esfera_.clasificarPlano(camara.getPlano(k, false)) == CEsfera::kDetras)
            return false;
    // A model reaching nearer than the near plane would be shown cut open, the camera inside it: it is hidden.
    const CVector3D adelante = *camara.getObjetivo() - camara.getPosicion();
    const float largo = adelante.modulo();
    // Depth of the sphere's centre along the view direction; when the target equals the camera's
    // position the near test is skipped.
    const float profundidad =
        largo > 0.0f ? productoEscalar(esfera_.centro - camara.getPosicion(), adelante) / largo : 0.0f;
    // With depth 100, radius 90 and near plane 20, 100 - 90 = 10 is below 20, so the rider is
    // hidden.
    if (largo > 0.0f && profundidad - esfera_.radio < camara.getPlanoCercano())
        return false;
    return true;
}

void CCiclista3D::actualizar(CCamaraBase& camara, const TPosicionDisplay& posicion,
    const CInstantaneaCiclista& instantanea, unsigned dt, const CRejillaCiclistas& rejilla)
{
    if (dt == 0)
        return;
    actualizar(camara, posicion, instantanea.getInclinacion(), dt, rejilla);
}

void CCiclista3D::actualizar(
    CCamaraBase& camara, const TPosicionDisplay& posicion, float inclinacion, unsigned dt, const CRejillaCiclistas& rejilla)
{
    if (dt == 0)
        return;
    situar(posicion, rejilla, dt);
    completar(camara, inclinacion, dt);
}

bool CCiclista3D::situar(const TPosicionDisplay& posicion, const CRejillaCiclistas& rejilla, unsigned dt)
{
    // A failed placement leaves the speed and the previous road position as they were.
    if (dt == 0 || !colocar(posicion, rejilla))
        return false;
    // The first placement has no earlier one to measure from: the rider starts still. Measured on the road, so that
    // a move to keep him clear of another rider does not spin his wheels.
    velocidad_ = colocado_ ? (posicion_ - posicionRuta_).modulo() / float(dt) : 0.0f;
    colocado_ = true;
    // Kept before apartar runs, so speed is measured road point to road point: 10 units in 20 ms
    // is 0.5 units per ms, 18 km/h.
    posicionRuta_ = posicion_;
    return true;
}

void CCiclista3D::apartar(const CVector3D& desplazamiento)
{
    // Offset from the road position, not from the current one, so repeated calls do not add up.
    posicion_ = posicionRuta_ + desplazamiento;
    esfera_.centro = posicion_ + CVector3D(0, 80, 0);
}

HuellaCiclista CCiclista3D::medirHuella()
{
    static const float kIdentidad[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float x0 = 0.0f, x1 = 0.0f, z0 = 0.0f, z1 = 0.0f;
    bool vacia = true;
    // Each object's local matrix is reset to identity so its box corners are measured in the
    // model's own frame; corners that are not finite are skipped, and the first finite one sets
    // all four bounds.
    auto unir = [&](CObjeto3D& o) {
        o.setMatrizLocal(kIdentidad);
        const CMatriz* m = o.getMatrizMundo();
        for (const CVector3D& e : o.getCaja()->esquinas) {
            CVector3D w;
            transformarPunto(e, w, *m);
            if (!std::isfinite(w.x) || !std::isfinite(w.z))
                continue;
            x0 = vacia ? w.x : std::min(x0, w.x);
            x1 = vacia ? w.x : std::max(x1, w.x);
            z0 = vacia ? w.z : std::min(z0, w.z);
            z1 = vacia ? w.z : std::max(z1, w.z);
            vacia = false;
        }
    };
    if (!niveles_.empty()) {
        // Only the first level's meshes are measured, together with the body.
        Nivel& n = niveles_.front();
        for (CMalla3D* m : {&n.cabeza, &n.cuadro, &n.ruedaDelantera, &n.ruedaTrasera, &n.bielas})
            unir(*m);
    }
    unir(cuerpo_);
    // A model without a box of any size keeps the default footprint.
    if (vacia || x1 - x0 < 1.0f || z1 - z0 < 1.0f)
        return HuellaCiclista{};
    return HuellaCiclista{x0, x1, z0, z1};
}

void CCiclista3D::completar(CCamaraBase& camara, float inclinacion, unsigned dt)
{
    if (dt == 0)
        return;
    // The clock moves before the view test, so hidden riders keep their phase and still take
    // queued animations.
    avanzarAnimacion(dt);
    visible_ = enVista(camara);
    // A hidden rider keeps last frame's level and matrices.
    if (!visible_)
        return;
    elegirLOD(camara);
    const std::uint32_t tiempo = reproductor_.getTiempo();
    cuerpo_.setTiempo(tiempo);
    // Without levels the frame matrix is built straight from the angles and position, with no
    // lean.
    if (niveles_.empty()) {
        matrizCuadro_.identidad();
        matrizCuadro_.setOrientacionVector(orientacion_);
        matrizCuadro_.setTraslacionVector(posicion_);
    } else {
        Nivel& n = niveles_[std::size_t(nivel_)];
        for (CMalla3D* m : {&n.cabeza, &n.cuadro, &n.ruedaDelantera, &n.ruedaTrasera, &n.bielas})
            m->setTiempo(tiempo);
        // The frame mesh turns the lean, position and angles into the world matrix that body and
        // parts then take as their local one.
        n.cuadro.setRotacion(0.0f, 0.0f, -inclinacion);
        n.cuadro.setTraslacionLocal(posicion_);
        n.cuadro.setOrientacionLocalVector(orientacion_);
        matrizCuadro_ = *n.cuadro.getMatrizMundo();
    }
    float m[16];
    std::copy(&matrizCuadro_.m[0][0], &matrizCuadro_.m[0][0] + 16, m);
    cuerpo_.setMatrizLocal(m);
    // The companion follows only while the rider is in view, since a hidden rider returned above.
    if (acompanante_ != nullptr)
        acompanante_->seguir(dt, tiempo, matrizCuadro_);
    if (niveles_.empty())
        return;
    Nivel& n = niveles_[std::size_t(nivel_)];
    // Cranks only on level 0; head and wheels on levels 0 to 3.
    if (nivel_ < kNivelSinBielas)
        n.bielas.setMatrizLocal(m);
    if (nivel_ < kNivelSinDetalle) {
        n.cabeza.setMatrizLocal(m);
        n.ruedaTrasera.setMatrizLocal(m);
        n.ruedaDelantera.setMatrizLocal(m);
        // The wheel turn grows with speed: at 0.5 units per ms it is 0.165.
        const float giro = velocidad_ * 0.33f;
        n.ruedaTrasera.rotar(giro, 0.0f, 0.0f);
        n.ruedaDelantera.rotar(giro, 0.0f, 0.0f);
    }
}

void CCiclista3D::dibujarCuerpo(CLoteDibujo& lote)
{
    if (!visible_)
        return;
    // On detailed levels the frame's part 0, which carries the jersey, is drawn with the body and
    // part 1 with the bicycle; from kNivelSinDetalle on the bicycle pass draws part 0.
    if (!niveles_.empty() && nivel_ < kNivelSinDetalle)
        niveles_[std::size_t(nivel_)].cuadro.agregarParte(lote, 0);
    cuerpo_.agregarAnimado(lote);
}

void CCiclista3D::dibujarCabeza(CLoteDibujo& lote)
{
    if (!visible_ || niveles_.empty())
        return;
    niveles_[std::size_t(nivel_)].cabeza.agregar(lote);
}

void CCiclista3D::dibujarBicicleta(CLoteDibujo& lote)
{
    if (!visible_ || niveles_.empty())
        return;
    Nivel& n = niveles_[std::size_t(nivel_)];
    if (nivel_ < kNivelSinBielas)
        n.bielas.agregar(lote);
    if (nivel_ < kNivelSinDetalle) {
        n.ruedaDelantera.agregar(lote);
        n.ruedaTrasera.agregar(lote);
        n.cuadro.agregarParte(lote, 1);
    } else {
        n.cuadro.agregarParte(lote, 0);
    }
}

void CCiclista3D::dibujarSombra(CLoteDibujo& lote)
{
    if (visible_ && acompanante_ != nullptr)
        acompanante_->dibujarSombra(lote);
}

void CCiclista3D::dibujarMarcador(CCamaraBase* camara)
{
    // The marker is drawn whether or not the rider is in view.
    if (acompanante_ != nullptr)
        acompanante_->dibujarMarcador(posicion_, camara);
}

bool CCiclista3D::intersecta(const CRayo& rayo) const
{
    // The sphere is tested first, so the two boxes are only built for rays that reach it.
    if (!visible_ || !rayo.cortaEsfera(esfera_))
        return false;
    CMatriz m;
    m.identidad();
    m.setOrientacionVector(orientacion_);
    m.setTraslacionVector(posicion_ + CVector3D(0, 50, 0));
    CCajaOrientada caja;
    if (rayo.cortaCaja(cajaBici_.transformar(m, caja)))
        return true;
    // The same rotation serves both boxes; only the height changes, from 50 for the bicycle to 120
    // for the rider.
    m.setTraslacionVector(posicion_ + CVector3D(0, 120, 0));
    return rayo.cortaCaja(cajaCiclista_.transformar(m, caja));
}

float CCiclista3D::distanciaA(const CCamaraBase& camara) const
{
    return (posicion_ - camara.getPosicion()).modulo();
}
