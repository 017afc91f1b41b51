#pragma once
// The process's table of loaded fonts. Everything that draws text names a font by its index here, which stays
// valid until the table is released; a font file is read once, however its name is spelt.
#include <vector>

#include "engine/fuente.h"

// Formatted text is cut to this many bytes with its terminator.
constexpr int kTamanoTextoFuente = 2048;

class CGestorFuentes {
public:
    // Makes the table unless it exists; while it exists the render device's text and the statistics overlay write
    // with its fonts.
    static void crear();
    static bool existe();
    // False for a null or empty folder.
    static bool agregarRuta(const char* carpeta);
    // The font's index, loading it unless a font of that file is loaded; -1 when it cannot be read.
    static int cargarFuenteEn(const char* carpeta, const char* nombre);
    // The first search folder holding the file, in the order added; -1 when none does.
    static int cargarFuente(const char* nombre);
    // printf-style text drawn with the font at (x, y); nothing for an index out of range. The first argument is
    // not used.
    static void escribir(int, int fuente, float x, float y, const char* formato, ...)
        __attribute__((format(printf, 5, 6)));
    static void componerTexto(int fuente, const char* texto, std::vector<CGlifo>& glifos);
    // Forgets every font and folder; earlier indices mean nothing any more.
    static void liberar();

    static int numFuentes();
    // Null for an index out of range.
    static const CFont* getFuente(int fuente);
};
