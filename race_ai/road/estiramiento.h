#pragma once
// How a group is seen on the road over a summit. Its grid rides one speed, the slowest road's under it: while its
// tail still climbs, the climb's. Its riders already past that road are seen riding the road under their own
// wheels, drawing ahead of their grid places, and closing up again once the group's speed has caught up with
// theirs. What a rider is seen ahead (CCiclista::adelanto) is for the display and for whoever watches the race:
// the race itself, its gaps and its timing read the grid places.
#include <vector>

#include "race_ai/spine/memoria_ia.h"

class CCiclista;
class CGrupo;
class CGroupManager;

class CEstiramiento {
public:
    // No rider is seen ahead within DISTANCIA_LINEA points of a line the referee times, and his lead is at most
    // FACTOR_LINEA of his distance to that margin: he closes up on the way there at most that share slower than
    // his group, so he is seen crossing every line when his grid place does.
    static constexpr float DISTANCIA_LINEA = 200.0f;
    static constexpr float FACTOR_LINEA = 0.1f;

    // The road points the referee times riders at, in any order.
    void setLineas(std::vector<int> lineas);
    // One race step, after the groups have moved. Against the clock nobody is seen ahead of his place.
    void actualizar(const CGroupManager& gm, bool contrarreloj);
    // One group, its riders not seen past `delante` (the rearmost rider seen of the group ahead, in road points);
    // returns its own rearmost rider seen.
    float actualizar(CGrupo& g, bool activo, float delante);

private:
    static bool sePuedeEstirar(const CGrupo& g);
    // The segment whose road holds the group to its speed (its head's when none behind is slower); `lenta` its
    // road's speed. Fills terreno_.
    int tramoLimite(const CGrupo& g, bool activo, float& lenta);
    float estirar(CGrupo& g, bool activo, int limite, float lenta, float delante);
    static float ultimoVisto(const CGrupo& g);
    float topeLinea(float punto) const;

    int vistos_ = 0; // riders seen ahead of their places, or gaining, after the last step

    std::vector<int> lineas_;
    // Scratch of the step, from the race AI's pool: the group's riders, the first in the grid first; by that order,
    // this step's lead and gain before the limits.
    VectorIA<CCiclista*> orden_;
    VectorIA<float> nuevo_, excesos_;
    VectorIA<float> terreno_; // by segment from the group's tail: km/h the road there gives
};
