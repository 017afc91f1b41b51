/*
 * Tests CRayo, a ray with an origin and a direction normalised from two points, and its hit tests
 * against spheres and oriented boxes. Fixed cases pin the edges. Hits count only ahead of the
 * origin. A ray from inside a box hits it, while one leaving a sphere from inside does not.
 * Transforming moves the origin and turns the direction without renormalising. A randomised test
 * checks cortaCaja against cortaPorPlacas, an independent slab clipping, skipping cases too close
 * to an edge to call.
 */
#include "core/rayo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <random>

#include <gtest/gtest.h>

#include "cerca_3d.h"

namespace {

// Aims from origen at origen + direccion, so setPuntos normalises the given direction.
CRayo rayo(const CVector3D& origen, const CVector3D& direccion) {
    CRayo r;
    r.setPuntos(origen, origen + direccion);
    return r;
}

TEST(CRayo, PointsAndTransform) {
    const CRayo porDefecto;
    EXPECT_EQ(porDefecto.direccion, EJE_X);
    EXPECT_EQ(porDefecto.origen, VECTOR_CERO);

    CRayo r;
    // Equal points give a zero direction rather than a division by zero.
    r.setPuntos({1, 1, 1}, {1, 1, 1});
    EXPECT_EQ(r.direccion, VECTOR_CERO);
    EXPECT_EQ(r.origen, CVector3D(1, 1, 1));
    r.setPuntos({1, 2, 3}, {4, 6, 3});
    // (4,6,3) - (1,2,3) = (3,4,0), length 5, normalised to (0.6, 0.8, 0).
    esperarCerca(r.direccion, {0.6f, 0.8f, 0});

    CMatriz m;
    m.setRotacion(0, 0, std::numbers::pi_v<float> / 2);
    m.setTraslacion(10, 20, 30);
    r.setPuntos({1, 0, 0}, {3, 0, 0});
    // The origin goes through the whole matrix, the direction only through its rotation. (1,0,0)
    // turned a quarter about z is (0,1,0), and moved by (10,20,30) gives (10,21,30).
    r.transformar(m);
    esperarCerca(r.direccion, EJE_Y);
    esperarCerca(r.origen, {10, 21, 30});
    // The direction is not renormalised.
    CMatriz escala;
    escala.m[0][0] = 3;
    CRayo largo;
    largo.transformar(escala);
    EXPECT_EQ(largo.direccion, CVector3D(3, 0, 0));
}

TEST(CRayo, SphereAheadOnly) {
    const CEsfera esfera({10, 0, 0}, 2);
    struct Caso {
        CVector3D origen, direccion;
        bool corta;
    };
    // Sphere at x = 10 with radius 2: at y = 1.9 the ray hits, at y = 2.1 it misses. The last
    // direction is not unit length and is normalised first.
    const Caso casos[] = {
        {{0, 0, 0}, {1, 0, 0}, true},
        {{0, 1.9f, 0}, {1, 0, 0}, true},
        {{0, 2.1f, 0}, {1, 0, 0}, false},
        {{0, 0, 0}, {0, 1, 0}, false},
        // Wholly behind: the line would meet it, the ray does not.
        {{20, 0, 0}, {1, 0, 0}, false},
        // From inside, looking away from the centre: t < 0, so no.
        {{11, 0, 0}, {1, 0, 0}, false},
        {{9, 0, 0}, {1, 0, 0}, true},
        {{0, 0, 0}, {10, 2, 0}, true},
    };
    for (const Caso& c : casos) EXPECT_EQ(rayo(c.origen, c.direccion).cortaEsfera(esfera), c.corta);
}

TEST(CRayo, OrientedBoxCases) {
    // Half-extents 7, 50 and 87.5 around (0,0,100), so the box spans z from 12.5 to 187.5. With
    // direction (1,0,0.1) from (-100,0,0), the ray is at z 9.3 to 10.7 across x = -7..7 and
    // misses; with 0.3 it is at z 27.9 to 32.1 and hits.
    CCajaOrientada caja({0, 0, 100}, 7, 50, 87.5f);
    struct Caso {
        CVector3D origen, direccion;
        bool corta;
    };
    const Caso casos[] = {
        {{0, 0, 0}, {0, 0, 1}, true},
        {{0, 0, 0}, {0, 0, -1}, false},
        {{8, 0, 0}, {0, 0, 1}, false},
        {{6, 49, 0}, {0, 0, 1}, true},
        {{0, 0, 100}, {1, 0, 0}, true}, // from inside
        {{-100, 0, 100}, {1, 0, 0}, true},
        {{-100, 60, 100}, {1, 0, 0}, false},
        {{-100, 0, 0}, {1, 0, 1}, true},
        {{-100, 0, 0}, {1, 0, 0.1f}, false},
        {{-100, 0, 0}, {1, 0, 0.3f}, true},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(rayo(c.origen, c.direccion).cortaCaja(caja), c.corta)
            << c.origen.x << "," << c.origen.y << "," << c.origen.z;
    }
}

// Slab clipping in the box's own frame, as an independent answer; nullopt when too close to an edge to tell.
std::optional<bool> cortaPorPlacas(const CRayo& r, const CCajaOrientada& c) {
    // t starts at 0 so only points ahead of the origin count; each axis narrows [tMin, tMax] to
    // where the ray lies between that axis's two faces.
    double tMin = 0, tMax = std::numeric_limits<double>::infinity();
    const CVector3D diferencia = r.origen - c.centro;
    for (int i = 0; i < 3; ++i) {
        const double o = productoEscalar(diferencia, c.ejes[i]);
        const double d = productoEscalar(r.direccion, c.ejes[i]);
        // A direction nearly parallel to a face pair never crosses it, so the ray hits only if the
        // origin already lies between the faces; within 1e-2 of a face the answer is left
        // undecided.
        if (std::fabs(d) < 1e-4) {
            if (std::fabs(std::fabs(o) - c.extension[i]) < 1e-2) return std::nullopt;
            if (std::fabs(o) > c.extension[i]) return false;
            continue;
        }
        // Example: o = -10, extension 5, d = 2 gives t1 = 2.5 and t2 = 7.5, the stretch of t
        // inside this slab.
        double t1 = (-c.extension[i] - o) / d, t2 = (c.extension[i] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
    }
    // A near-empty interval means the ray just touches an edge or corner, where rounding in either
    // method could flip the answer.
    if (std::fabs(tMax - tMin) < 1e-2) return std::nullopt;
    return tMin <= tMax;
}

TEST(CRayo, OrientedBoxAgreesWithSlabClipping) {
    // The fixed seed draws the same 4000 cases on every run, so a reported case number can be
    // reproduced.
    std::mt19937 azar(20261212);
    std::uniform_real_distribution<float> u(-1, 1);
    int aciertos = 0, fallos = 0;
    for (int i = 0; i < 4000; ++i) {
        CMatriz giro;
        giro.setRotacion(3 * u(azar), 3 * u(azar), 3 * u(azar));
        giro.setTraslacion(50 * u(azar), 50 * u(azar), 50 * u(azar));
        // Each half-extent is 5 + 20 * (u + 1), between 5 and 45.
        CCajaOrientada local({0, 0, 0}, 5 + 20 * (u(azar) + 1), 5 + 20 * (u(azar) + 1), 5 + 20 * (u(azar) + 1));
        CCajaOrientada caja;
        local.transformar(giro, caja);
        const CVector3D origen(100 * u(azar), 100 * u(azar), 100 * u(azar));
        // Aim near the centre half the time so that both answers are common.
        CVector3D objetivo = (i % 2 == 0) ? caja.centro + CVector3D(30 * u(azar), 30 * u(azar), 30 * u(azar))
                                          : CVector3D(100 * u(azar), 100 * u(azar), 100 * u(azar));
        CRayo r;
        r.setPuntos(origen, objetivo);
        // An origin equal to the target gives no direction, so the case is skipped.
        if (r.direccion == VECTOR_CERO) continue;
        const auto esperado = cortaPorPlacas(r, caja);
        if (!esperado) continue;
        ASSERT_EQ(r.cortaCaja(caja), *esperado) << "case " << i;
        (*esperado ? aciertos : fallos)++;
    }
    // Both counts must exceed 500 so agreement is tested on hits and misses alike.
    EXPECT_GT(aciertos, 500);
    EXPECT_GT(fallos, 500);
}

} // namespace
