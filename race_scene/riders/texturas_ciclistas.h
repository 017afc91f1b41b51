#pragma once
// The riders' textures (jerseys, heads, shadow frames) through the engine's texture manager: a file name is
// registered, then made resident with mip levels and filtering; stage binding with -1 binding none. Without a
// texture manager (headless) no texture can be had.
#include <string>

namespace texturas_ciclistas {

// Registers and creates the texture; its index, or -1 (with the registration given back) when either step fails.
int cargar(const std::string& nombre);
// Gives one registration back.
void liberar(int indice);
void activar(int etapa, int indice);

} // namespace texturas_ciclistas
