#pragma once
// The engine's camera: a position, a target, a roll, a horizontal field of view and near and far distances, from
// which it works out on demand the view matrix, its inverse (the camera matrix), a perspective projection, two sets
// of six frustum planes (world and camera space) and picking rays through screen pixels. The race cameras derive
// from it. A left-handed look-at: the camera looks down its +z axis, +x to the right, +y up.
#include "core/matriz.h"
#include "core/plano.h"
#include "core/rayo.h"
#include "core/vector3d.h"

class CCamaraBase {
public:
    CCamaraBase();
    virtual ~CCamaraBase() = default;

    // Each marks the frustum and the view for recomputing and answers true.
    virtual bool setPosicion(const CVector3D& posicion);
    virtual bool moverPosicion(const CVector3D& desplazamiento);
    virtual bool setObjetivo(const CVector3D& objetivo);
    virtual bool moverObjetivo(const CVector3D& desplazamiento);

    void setGiro(float radianes);
    // Horizontal field of view; the projection is only rebuilt for 0 < fov < pi.
    void setCampoVision(float radianes);
    void setPlanoLejano(float distancia);

    const CMatriz& getMatrizVista();
    const CMatriz& getMatrizCamara();
    const CMatriz& getMatrizProyeccion();
    // Plane i (0..5) of the camera-space set when camara is true, else of the world-space set. Plane 0 of either
    // set is never updated and keeps its constructed value; 1 is the near plane, 2-3 the sides, 4-5 top and bottom.
    const CPlano& getPlano(int i, bool camara);
    const CVector3D* getObjetivo() const { return &objetivo_; }
    const CVector3D& getPosicion() const { return posicion_; }
    float getGiro() const { return giro_; }
    float getCampoVision() const { return campoVision_; }
    float getPlanoCercano() const { return planoCercano_; }
    float getPlanoLejano() const { return planoLejano_; }
    // The world-space ray through screen pixel (x, y) of the render device's image.
    void getRayo(CRayo& rayo, int x, int y);
    // The screen pixel the point is seen at, the inverse of getRayo; false behind the camera or off the screen.
    bool proyectar(const CVector3D& punto, int& x, int& y);

    // What is out of date (for the race cameras and tests).
    bool frustumSucio() const { return frustumSucio_; }
    bool vistaSucia() const { return vistaSucia_; }
    bool proyeccionSucia() const { return proyeccionSucia_; }

protected:
    void actualizarVista();
    void actualizarProyeccion();
    void actualizarFrustum();
    // The render device's image size; 800 x 600 without a device.
    static void tamanoPantalla(int& ancho, int& alto);

    CVector3D posicion_{-20000.0f, 520.0f, -30000.0f};
    CVector3D objetivo_{-20000.0f, 0.0f, -28000.0f};
    float giro_ = 0.0f;
    float campoVision_ = 45.0f * 0.017453292f;
    float planoLejano_ = 1000000.0f;
    float planoCercano_ = 200.0f;
    CPlano planosMundo_[6];
    CPlano planosCamara_[6];
    CMatriz matrizCamara_;
    CMatriz matrizVista_;
    CMatriz matrizProyeccion_;
    bool frustumSucio_ = true;
    bool vistaSucia_ = true;
    bool proyeccionSucia_ = true;
};
