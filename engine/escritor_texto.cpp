/*
 * One process-wide writer slot: installing returns the previous writer, and writing needs both a
 * writer and non-null text.
 */
#include "engine/escritor_texto.h"

#include <utility>

namespace {

EscritorTexto g_escritor;

} // namespace

EscritorTexto setEscritorTexto(EscritorTexto escritor)
{
    return std::exchange(g_escritor, std::move(escritor));
}

void escribirConFuente(int fuente, float x, float y, std::optional<std::uint32_t> color, const char* texto)
{
    if (g_escritor && texto != nullptr)
        g_escritor(fuente, x, y, color, texto);
}
