#pragma once
// How the render device's text and the frame-statistics overlay are written: with a font of the font table, which
// plugs its writer in here when it is made. Until one is plugged in they draw nothing.
#include <cstdint>
#include <functional>
#include <optional>

// Font index, position in screen pixels, colour (ARGB; none: the font's current colour), text.
using EscritorTexto =
    std::function<void(int fuente, float x, float y, std::optional<std::uint32_t> color, const char* texto)>;

// Installs a writer (an empty one removes it) and returns the previous one.
EscritorTexto setEscritorTexto(EscritorTexto escritor);
// Writes through the installed writer; nothing without one.
void escribirConFuente(int fuente, float x, float y, std::optional<std::uint32_t> color, const char* texto);
