#pragma once
// Number conversions of the simulator: every real is truncated toward zero, and held at the int limits so that no
// tuning value can make a conversion overflow.
#include <algorithm>
#include <climits>
#include <cmath>

#include "result_sim/parametros_modo_resultado.h"

// trunc(v) held at the int limits; not-a-number gives 0.
inline int truncarEntero(double v)
{
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(v), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

inline int saturarEntero(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// The speed (km/h) of a gradient level; levels beyond the table take its ends.
inline float velocidadNivel(int nivel, const CParametrosModoResultado& p)
{
    return p.velocidades[std::clamp(nivel, kNivelMinimo, kNivelMaximo) - kNivelMinimo];
}

// Whole seconds to ride km kilometres at the level's speed; 0 for no distance (or no usable speed).
inline long long segundosTramo(double km, int nivel, const CParametrosModoResultado& p)
{
    const double velocidad = velocidadNivel(nivel, p);
    if (!(km > 0.0) || !(velocidad > 0.0))
        return 0;
    return truncarEntero(km / velocidad * 3600.0);
}
