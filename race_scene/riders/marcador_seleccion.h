#pragma once
// The yellow marker over a rider selected with the mouse: two upright triangles crossing on the vertical axis, tips
// down at height 160 and bases at 200, spinning one radian every 300 ms and bobbing between 0 and 30 units above.
#include <array>

#include "core/vector3d.h"
#include "engine/dispositivo_render.h"

class CCamaraBase;

class CMarcadorSeleccion {
public:
    static constexpr float kRadianesPorMs = 0.0033333334f;
    // The middle of the blades' height over their whole bob (160 to 230 units).
    static constexpr float kAlturaMedia = 195.0f;

    CMarcadorSeleccion();

    // Spins on by dt ms; called only while its rider is in view, so the angle waits while he is not.
    void avanzar(float dt) { angulo_ += dt * kRadianesPorMs; }
    // At the rider's position: unlit, both faces, no texture; culling back to counter-clockwise after.
    void dibujar(const CVector3D& posicion, CCamaraBase* camara);

    float getAngulo() const { return angulo_; }
    // How high above the rider's position the marker stands at the current angle (0 to 30).
    float getAltura() const;
    const std::array<VERTICE_COLOR, 6>& getVertices() const { return vertices_; }

private:
    std::array<VERTICE_COLOR, 6> vertices_;
    float angulo_ = 0.0f;
};
