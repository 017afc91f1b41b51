#pragma once
// Road positions of the race AI. One road point is 0.5 m; lanes 0..12 across the road, 6 the middle.

constexpr int NUM_CARRILES = 13;

// (segment, offset in road points from the segment's first point) on the course table.
struct TPosicionTramo {
    int segmento = 0;
    int desplazamiento = 0;
    bool operator==(const TPosicionTramo&) const = default;
};

// A rider's place on the road: lane, offset inside the segment, segment (the order the display frame keeps).
struct TPosicionCiclista {
    int carril = -1;
    int desplazamiento = -1;
    int segmento = -1;
    bool operator==(const TPosicionCiclista&) const = default;
};

// A rider's position record: where its current move leads and how many steps the move lasts.
struct TRegistroPosicion {
    int segmento = -1;
    int carril = -1;
    int desplazamiento = -1;
    float fraccion = -1.0f;
    int duracion = 0;
    bool operator==(const TRegistroPosicion&) const = default;
};
