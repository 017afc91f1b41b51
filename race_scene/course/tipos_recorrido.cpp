/*
 * Maps checkpoint kinds to and from their script keywords through one table indexed by kind, and
 * turns a slope angle into the gradient stored for it.
 */
#include "race_scene/course/tipos_recorrido.h"

#include <cmath>
#include <cstring>

namespace {
const char* const kNombresMeta[kNumTiposMeta] = {"NULO", "LLEGADA", "SALIDA", "1_KILOMETRO", "5_KILOMETROS",
    "10_KILOMETROS", "20_KILOMETROS", "AVITUALLAMIENTO", "SPRINT_ESPECIAL", "PUERTO_CATEGORIA_ESPECIAL",
    "PUERTO_DE_PRIMERA", "PUERTO_DE_SEGUNDA", "PUERTO_DE_TERCERA", "PUERTO_DE_CUARTA", "PUNTO_DE_CRONOMETRAJE"};
} // namespace

const char* nombreTipoMeta(int tipo)
{
    return tipo >= 0 && tipo < kNumTiposMeta ? kNombresMeta[tipo] : nullptr;
}

int tipoMetaDeNombre(const char* nombre)
{
    if (!nombre)
        return -1;
    for (int i = 0; i < kNumTiposMeta; ++i)
        if (std::strcmp(nombre, kNombresMeta[i]) == 0)
            return i;
    return -1;
}

float pendienteDeAngulo(float angulo)
{
    const float p = 100.0f * std::tan(angulo);
    // For example 0.005 rad gives about 0.5 and is stored flat, while 0.05 rad gives about 5.0.
    return std::fabs(p) <= 1.0f ? 0.0f : p;
}
