/*
 * The setters only store a value and raise dirty flags; each getter rebuilds just what it needs:
 * the view pair (matrizVista_ and its inverse matrizCamara_), the projection, or the frustum
 * planes, which call actualizarVista first because they are turned by matrizCamara_. Screen size
 * comes from the render device when it reports both sides positive, else 800x600. The position
 * setters always answer true.
 */
#include "engine/camara_base.h"

#include <cmath>

#include "engine/dispositivo_render.h"

namespace {
constexpr float kPi = 3.14159265358979f;
}

CCamaraBase::CCamaraBase() = default;

bool CCamaraBase::setPosicion(const CVector3D& posicion)
{
    posicion_ = posicion;
    // Position and target reach the view and the frustum, never the projection.
    frustumSucio_ = vistaSucia_ = true;
    return true;
}

bool CCamaraBase::moverPosicion(const CVector3D& desplazamiento)
{
    posicion_ += desplazamiento;
    frustumSucio_ = vistaSucia_ = true;
    return true;
}

bool CCamaraBase::setObjetivo(const CVector3D& objetivo)
{
    objetivo_ = objetivo;
    frustumSucio_ = vistaSucia_ = true;
    return true;
}

bool CCamaraBase::moverObjetivo(const CVector3D& desplazamiento)
{
    objetivo_ += desplazamiento;
    frustumSucio_ = vistaSucia_ = true;
    return true;
}

void CCamaraBase::setGiro(float radianes)
{
    giro_ = radianes;
    frustumSucio_ = vistaSucia_ = true;
}

void CCamaraBase::setCampoVision(float radianes)
{
    campoVision_ = radianes;
    frustumSucio_ = vistaSucia_ = proyeccionSucia_ = true;
}

void CCamaraBase::setPlanoLejano(float distancia)
{
    planoLejano_ = distancia;
    // Only the projection: no frustum plane uses the far distance.
    proyeccionSucia_ = true;
}

const CMatriz& CCamaraBase::getMatrizVista()
{
    actualizarVista();
    return matrizVista_;
}

const CMatriz& CCamaraBase::getMatrizCamara()
{
    actualizarVista();
    return matrizCamara_;
}

const CMatriz& CCamaraBase::getMatrizProyeccion()
{
    actualizarProyeccion();
    return matrizProyeccion_;
}

const CPlano& CCamaraBase::getPlano(int i, bool camara)
{
    actualizarFrustum();
    // An out-of-range index reads plane 0, which actualizarFrustum leaves as it was.
    if (i < 0 || i > 5)
        i = 0;
    return camara ? planosCamara_[i] : planosMundo_[i];
}

void CCamaraBase::tamanoPantalla(int& ancho, int& alto)
{
    ancho = 800;
    alto = 600;
    if (const CDispositivoRender* d = getDispositivoRender(); d != nullptr && d->getAncho() > 0 && d->getAlto() > 0) {
        ancho = d->getAncho();
        alto = d->getAlto();
    }
}

void CCamaraBase::actualizarVista()
{
    if (!vistaSucia_)
        return;
    CVector3D adelante = objetivo_ - posicion_;
    adelante.normalizar();
    // Looking straight up or down: a slightly tilted axis, so that the up hint is never parallel to it.
    if (adelante.x == 0.0f && adelante.z == 0.0f && (adelante.y == -1.0f || adelante.y == 1.0f)) {
        adelante.x += 1.0f;
        adelante.z += 0.1f;
        adelante.normalizar();
    }
    // Position equal to target leaves a zero vector after normalizar; the X axis stands in.
    if (adelante == VECTOR_CERO)
        adelante = EJE_X;
    // The roll turns the up hint in the XY plane: giro 0 gives (0,1,0).
    const CVector3D arribaAprox{std::sin(giro_), std::cos(giro_), 0.0f};
    CVector3D derecha = cruz(arribaAprox, adelante);
    if (derecha.modulo() != 0.0f)
        derecha.normalizar();
    // Forward and right are unit and perpendicular, so this cross product is already close to
    // unit; normalising removes rounding.
    CVector3D arriba = cruz(adelante, derecha);
    if (arriba.modulo() != 0.0f)
        arriba.normalizar();
    CMatriz ejes;
    ejes.setEjes(derecha, arriba, adelante);
    CMatriz traslacion;
    traslacion.setTraslacionVector(-posicion_);
    traslacion.multiplicar(ejes, matrizVista_);
    // matrizCamara_ takes camera space back to the world; getRayo and the world planes depend on
    // it.
    matrizVista_.inversa(matrizCamara_);
    vistaSucia_ = false;
}

void CCamaraBase::actualizarProyeccion()
{
    // A far plane not beyond the near one would divide by zero or turn depth over: the last good matrix stays.
    if (!proyeccionSucia_ || !(campoVision_ > 0.0f && campoVision_ < kPi) || !(planoLejano_ > planoCercano_))
        return;
    int ancho, alto;
    tamanoPantalla(ancho, alto);
    const float mitad = campoVision_ * 0.5f;
    // A field of view of π/2 gives tan(π/4) = 1, so m00 = 1.
    matrizProyeccion_.m[0][0] = 1.0f / std::tan(mitad);
    // The vertical scale as the Part gives it: the horizontal angle scaled by H / W inside the tangent.
    matrizProyeccion_.m[1][1] = 1.0f / std::tan(float(alto) / float(ancho) * campoVision_ * 0.5f);
    const float m22 = planoLejano_ / (planoLejano_ - planoCercano_);
    matrizProyeccion_.m[2][2] = m22;
    // w takes the camera z. Depth is m22 (z - near) / z: 0 at the near plane, 1 at the far one.
    matrizProyeccion_.m[2][3] = 1.0f;
    matrizProyeccion_.m[3][2] = -m22 * planoCercano_;
    matrizProyeccion_.m[3][3] = 0.0f;
    proyeccionSucia_ = false;
}

void CCamaraBase::actualizarFrustum()
{
    if (!frustumSucio_)
        return;
    actualizarVista();
    int ancho, alto;
    tamanoPantalla(ancho, alto);
    const float b = campoVision_ * 0.5f;
    // The vertical half angle from the horizontal one: at 800x600 with π/2, atan(1 * 0.75) ≈
    // 0.644.
    const float a = std::atan(std::tan(b) * float(alto) / float(ancho));
    const CVector3D normales[6] = {
        EJE_X, // plane 0: untouched
        {0.0f, 0.0f, 1.0f},
        {std::cos(b), 0.0f, std::sin(b)},
        {-std::cos(b), 0.0f, std::sin(b)},
        {0.0f, -std::cos(a), std::sin(a)},
        {0.0f, std::cos(a), std::sin(a)},
    };
    // In camera space, +z ahead, every plane through the eye; plane 1 faces straight ahead and
    // planes 2 to 5 lean in by the half angles.
    for (int i = 1; i < 6; ++i)
        planosCamara_[i].set(VECTOR_CERO, normales[i]);
    CVector3D adelante = objetivo_ - posicion_;
    adelante.normalizar();
    // Plane 1 in the world uses the forward direction directly instead of turning its camera
    // normal.
    planosMundo_[1].set(posicion_, adelante);
    for (int i = 2; i < 6; ++i) {
        CVector3D n = normales[i];
        // Only the 3x3 part of matrizCamara_ acts, and each world plane passes through the camera
        // position.
        n.rotar(matrizCamara_);
        n.normalizar();
        planosMundo_[i].set(posicion_, n);
    }
    frustumSucio_ = false;
}

void CCamaraBase::getRayo(CRayo& rayo, int x, int y)
{
    int ancho, alto;
    tamanoPantalla(ancho, alto);
    // The distance in pixels at which the screen width spans the field of view: 800 wide at π/2
    // gives 400. An invalid angle falls back to half the width.
    const float profundidad = campoVision_ > 0.0f && campoVision_ < kPi
                                  ? float(ancho) * 0.5f / std::tan(campoVision_ * 0.5f)
                                  : float(ancho) * 0.5f;
    // Centred on the screen, with screen y growing downward flipped to camera y growing upward.
    const CVector3D punto{float(x - ancho / 2), float(alto / 2 - y), profundidad};
    rayo.setPuntos(VECTOR_CERO, punto);
    actualizarVista();
    rayo.transformar(matrizCamara_);
}

bool CCamaraBase::proyectar(const CVector3D& punto, int& x, int& y)
{
    int ancho, alto;
    tamanoPantalla(ancho, alto);
    const float profundidad = campoVision_ > 0.0f && campoVision_ < kPi
                                  ? float(ancho) * 0.5f / std::tan(campoVision_ * 0.5f)
                                  : float(ancho) * 0.5f;
    CVector3D c;
    transformarPunto(punto, c, getMatrizVista());
    // On or behind the eye plane: false, with x and y left untouched.
    if (c.z <= 0.0f)
        return false;
    x = ancho / 2 + static_cast<int>(std::lround(c.x * profundidad / c.z));
    y = alto / 2 - static_cast<int>(std::lround(c.y * profundidad / c.z));
    // x and y are written even when the point falls off screen; only the answer says so.
    return x >= 0 && x < ancho && y >= 0 && y < alto;
}
