#pragma once
// The ladder of speeds a group may move at: each row is a whole number of road points per whole number of
// 100-ms ticks, so a group always stands on a road point when its step ends. p / t x 18 is the speed in km/h.

struct TFilaVelocidad {
    int puntos; // road points per step
    int ticks;  // ticks per step
    float kmh;  // the lookup key
    float ms;
    int valor;
    int esperaAcelerar; // ticks before the next row up
    int esperaFrenar;   // ticks before the next row down

    float ritmo() const { return static_cast<float>(puntos) / static_cast<float>(ticks); }
};

constexpr int NUM_FILAS_VELOCIDAD = 54;
// km/h of one road point (0.5 m) a tick (0.1 s).
constexpr float KMH_POR_PUNTO_TICK = 18.0f;

// A row of the ladder; a fresh reference is row 0.
struct TRefFila {
    int indice = 0;
    const TFilaVelocidad* fila = nullptr;

    const TFilaVelocidad& operator*() const;
    const TFilaVelocidad* operator->() const { return &**this; }
    bool operator==(const TRefFila& o) const { return indice == o.indice; }
};

// The first row, of rows 0 to 52, whose km/h is at least the speed; row 53 when none is.
TRefFila buscarFila(float kmh);
// Row i, held to 0..53.
TRefFila fila(int i);
