#pragma once
// The font baker: renders every printable Windows-1252 character of a TrueType font at a line height into one
// texture atlas (white, coverage in alpha, a texel of space around each glyph) and writes the font definition file
// that the game's font table reads, with each glyph's rectangle and spacing. Every glyph is a cell of the whole line
// height with the baseline on the same row, so that text drawn from the line's top sits on one baseline.
#include <string>
#include <vector>

// One line of the font table: the font file the game opens, its line height in pixels, and its atlas image.
struct FuenteTabla {
    std::string fichero;
    int altura = 0;
    std::string imagen;
};

// Lines "file height image"; blank lines and lines starting with '#' are skipped. False with the line's fault.
bool leerTablaFuentes(const std::string& texto, std::vector<FuenteTabla>& fuentes, std::string& error);

// The Unicode code point of a printable Windows-1252 byte; 0 for control codes and the five bytes that code
// nothing.
char32_t caracterImprimible(unsigned char byte);

// Bakes one font of the table from the TrueType file into carpeta (the atlas and the definition file, each written
// beside and then renamed). False with the reason, for instance a character the TrueType file lacks.
bool hornearFuente(const std::string& ttf, const FuenteTabla& fuente, const std::string& carpeta, std::string& error);
