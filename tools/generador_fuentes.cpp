#include "tools/generador_fuentes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "core/fichero.h"
#include "engine/ficheros_imagen.h"
#include "engine/imagen.h"
#include "platform/codificacion.h"

namespace {

// One glyph's cell: as wide as its ink, as tall as the line, its coverage placed so that the baseline falls on the
// same row of every cell; and where the cell goes in the atlas.
struct GlifoHorneado {
    unsigned char codigo = 0;
    int ancho = 0;
    int alto = 0;
    std::vector<unsigned char> cobertura;
    int izquierda = 0; // left bearing
    int avance = 0;
    int x = 0;
    int y = 0;
};

constexpr int kMargen = 1;
constexpr int kMaxLadoAtlas = 2048;

int potenciaDeDos(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// Shelf packing in rows of the given width; returns the height used, or -1 when a glyph is wider than a row.
int empaquetar(std::vector<GlifoHorneado>& glifos, int anchoAtlas)
{
    int x = kMargen;
    int y = kMargen;
    int altoFila = 0;
    for (GlifoHorneado& g : glifos) {
        // Blank cells take no texels; they still get a place for their rectangle.
        const int ancho = g.ancho;
        const int alto = g.alto;
        if (ancho + 2 * kMargen > anchoAtlas)
            return -1;
        if (x + ancho + kMargen > anchoAtlas) {
            x = kMargen;
            y += altoFila + kMargen;
            altoFila = 0;
        }
        g.x = x;
        g.y = y;
        x += ancho + kMargen;
        altoFila = std::max(altoFila, alto);
    }
    return y + altoFila + kMargen;
}

// Written beside and renamed, so that a failed run never leaves half a file.
bool escribirConRenombre(const std::filesystem::path& ruta, const std::function<bool(CFichero&)>& escribir)
{
    std::error_code ec;
    std::filesystem::create_directories(ruta.parent_path(), ec);
    const std::string temporal = ruta.string() + ".tmp";
    std::filesystem::remove(temporal, ec);
    CFicheroDisco fichero;
    if (!fichero.abrir(temporal.c_str(), false, true))
        return false;
    const bool bien = escribir(fichero);
    fichero.cerrar();
    if (!bien) {
        std::filesystem::remove(temporal, ec);
        return false;
    }
    std::filesystem::rename(temporal, ruta, ec);
    return !ec;
}

class Biblioteca {
public:
    Biblioteca() { error_ = FT_Init_FreeType(&lib_); }
    ~Biblioteca()
    {
        if (cara_ != nullptr)
            FT_Done_Face(cara_);
        if (error_ == 0)
            FT_Done_FreeType(lib_);
    }
    Biblioteca(const Biblioteca&) = delete;
    Biblioteca& operator=(const Biblioteca&) = delete;

    bool abrir(const std::string& ttf)
    {
        return error_ == 0 && FT_New_Face(lib_, ttf.c_str(), 0, &cara_) == 0;
    }
    FT_Face cara() const { return cara_; }

private:
    FT_Library lib_ = nullptr;
    FT_Face cara_ = nullptr;
    FT_Error error_ = 0;
};

// Ascent and descent in whole pixels at the face's current size.
int ascenso(FT_Face cara)
{
    return int((cara->size->metrics.ascender + 63) >> 6);
}
int descenso(FT_Face cara)
{
    return int((-cara->size->metrics.descender + 63) >> 6);
}

} // namespace

bool leerTablaFuentes(const std::string& texto, std::vector<FuenteTabla>& fuentes, std::string& error)
{
    fuentes.clear();
    std::istringstream lineas(texto);
    std::string linea;
    int numero = 0;
    while (std::getline(lineas, linea)) {
        ++numero;
        if (!linea.empty() && linea.back() == '\r')
            linea.pop_back();
        const auto primero = linea.find_first_not_of(" \t");
        if (primero == std::string::npos || linea[primero] == '#')
            continue;
        std::istringstream campos(linea);
        FuenteTabla f;
        std::string resto;
        if (!(campos >> f.fichero >> f.altura >> f.imagen) || (campos >> resto)) {
            error = "line " + std::to_string(numero) + ": expected \"FILE HEIGHT IMAGE\"";
            return false;
        }
        if (f.altura < 6 || f.altura > 128) {
            error = "line " + std::to_string(numero) + ": line height " + std::to_string(f.altura) +
                    " is outside 6 to 128 pixels";
            return false;
        }
        fuentes.push_back(f);
    }
    if (fuentes.empty()) {
        error = "no fonts listed";
        return false;
    }
    return true;
}

char32_t caracterImprimible(unsigned char byte)
{
    const char32_t c = plataforma::codigoWindows1252(byte);
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F))
        return 0;
    return c;
}

bool hornearFuente(const std::string& ttf, const FuenteTabla& fuente, const std::string& carpeta, std::string& error)
{
    Biblioteca ft;
    if (!ft.abrir(ttf)) {
        error = ttf + ": not a TrueType font that FreeType can open";
        return false;
    }
    FT_Face cara = ft.cara();
    // The largest size whose ascent and descent fit the line height.
    int pixeles = fuente.altura;
    for (; pixeles > 1; --pixeles) {
        if (FT_Set_Pixel_Sizes(cara, 0, FT_UInt(pixeles)) != 0) {
            error = ttf + ": cannot be scaled to " + std::to_string(pixeles) + " pixels";
            return false;
        }
        if (ascenso(cara) + descenso(cara) <= fuente.altura)
            break;
    }
    // Every cell is a whole line: the spare rows go above the ascent, where accents on capitals reach, and the
    // baseline is the same row of every cell.
    const int linea = fuente.altura;
    const int base = linea - descenso(cara);

    std::vector<GlifoHorneado> glifos;
    for (int b = 0; b < 256; ++b) {
        const char32_t c = caracterImprimible(static_cast<unsigned char>(b));
        if (c == 0)
            continue;
        const FT_UInt indice = FT_Get_Char_Index(cara, FT_ULong(c));
        if (indice == 0) {
            char texto[96];
            std::snprintf(texto, sizeof texto, ": has no glyph for U+%04X (Windows-1252 byte 0x%02X)", unsigned(c), b);
            error = ttf + texto;
            return false;
        }
        if (FT_Load_Glyph(cara, indice, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0 ||
            cara->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
            char texto[64];
            std::snprintf(texto, sizeof texto, ": cannot render U+%04X", unsigned(c));
            error = ttf + texto;
            return false;
        }
        const FT_GlyphSlot ranura = cara->glyph;
        GlifoHorneado g;
        g.codigo = static_cast<unsigned char>(b);
        const int filas = int(ranura->bitmap.rows);
        g.ancho = filas == 0 ? 0 : int(ranura->bitmap.width);
        g.alto = linea;
        g.izquierda = ranura->bitmap_left;
        g.avance = int((ranura->advance.x + 32) >> 6);
        g.cobertura.assign(std::size_t(g.ancho) * std::size_t(g.alto), 0);
        // Ink beyond the line (rare marks over the ascent or under the descent) is cut at the cell's edge.
        const int primera = base - ranura->bitmap_top;
        for (int y = 0; y < filas; ++y) {
            const int fila = primera + y;
            if (fila < 0 || fila >= linea)
                continue;
            for (int x = 0; x < g.ancho; ++x)
                g.cobertura[std::size_t(fila) * std::size_t(g.ancho) + std::size_t(x)] =
                    ranura->bitmap.buffer[std::ptrdiff_t(y) * ranura->bitmap.pitch + x];
        }
        glifos.push_back(std::move(g));
    }

    // The narrowest power-of-two width that keeps the atlas no taller than wide.
    int anchoAtlas = 32;
    int altoAtlas = 0;
    for (; anchoAtlas <= kMaxLadoAtlas; anchoAtlas *= 2) {
        const int alto = empaquetar(glifos, anchoAtlas);
        if (alto > 0 && potenciaDeDos(alto) <= anchoAtlas) {
            altoAtlas = potenciaDeDos(alto);
            break;
        }
    }
    if (altoAtlas == 0) {
        error = fuente.fichero + ": the glyphs do not fit a " + std::to_string(kMaxLadoAtlas) + "-texel atlas";
        return false;
    }

    CImagen atlas;
    CabeceraImagen cabecera;
    cabecera.ancho = anchoAtlas;
    cabecera.alto = altoAtlas;
    cabecera.formato = FORMATO_A8R8G8B8;
    if (!atlas.crear(cabecera)) {
        error = "out of memory";
        return false;
    }
    // White everywhere, so that filtering at a glyph's edge never darkens it; coverage in alpha.
    for (int y = 0; y < altoAtlas; ++y) {
        auto* fila = reinterpret_cast<std::uint32_t*>(atlas.getFila(y));
        std::fill(fila, fila + anchoAtlas, 0x00FFFFFFu);
    }
    for (const GlifoHorneado& g : glifos)
        for (int y = 0; y < g.alto; ++y) {
            auto* fila = reinterpret_cast<std::uint32_t*>(atlas.getFila(g.y + y));
            for (int x = 0; x < g.ancho; ++x)
                fila[g.x + x] = (std::uint32_t(g.cobertura[std::size_t(y) * std::size_t(g.ancho) + std::size_t(x)])
                                    << 24) |
                                0x00FFFFFFu;
        }

    const std::filesystem::path dir(carpeta);
    if (!escribirConRenombre(dir / fuente.imagen, [&](CFichero& f) { return escribirTGA(f, atlas); })) {
        error = (dir / fuente.imagen).string() + ": cannot be written";
        return false;
    }

    std::ostringstream s;
    s << "// " << fuente.fichero << ": baked from " << std::filesystem::path(ttf).filename().string() << " at "
      << pixeles << " pixels for " << fuente.altura << "-pixel lines.\n";
    s << "[FUENTE:fuente]\n{\n  [TEXTURAS:texturas]\n  {\n    [t0:textura]\n    {\n      textura = " << fuente.imagen
      << "\n    }\n  }\n  [LETRAS:letras]\n  {\n";
    // With a line height given, the reader takes each rectangle from v1 + 2 + corr_v down to
    // v1 + altura + 3 + corr_v: these two make it exactly the cell, v1 its top row. v2 is written for a reader's
    // eye only.
    s << "    altura = " << linea - 1 << "\n    corr_v = -2\n";
    for (const GlifoHorneado& g : glifos) {
        char texto[256];
        std::snprintf(texto, sizeof texto,
            "    [c%d:letra] { ascii = %d\n      textura = 0\n      u1 = %d\n      v1 = %d\n      u2 = %d\n"
            "      v2 = %d\n      widthA = %d\n      widthB = %d\n      widthC = %d\n      heightA = 0\n    }\n",
            int(g.codigo), int(g.codigo), g.x, g.y, g.x + g.ancho, g.y + g.alto, g.izquierda, g.ancho,
            g.avance - g.izquierda - g.ancho);
        s << texto;
    }
    s << "  }\n}\n";
    const std::string texto = s.str();
    if (!escribirConRenombre(dir / fuente.fichero, [&](CFichero& f) {
            return f.escribir(texto.data(), unsigned(texto.size())) == texto.size();
        })) {
        error = (dir / fuente.fichero).string() + ": cannot be written";
        return false;
    }
    return true;
}
