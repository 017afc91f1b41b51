// Bakes the bitmap font of the configuration dialog: every Windows-1252 character of a TrueType font, rendered
// by FreeType at one pixel size into 8-bit coverage, written as a C++ source that platform/ compiles in (the
// dialog draws before the game's files are reachable). Links FreeType only.
//
//   fuente_dialogo --ttf /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf --pixels 11 --out fuente_dialogo_datos.cpp
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Code points of 0x80..0x9F in Windows-1252; 0 for the five bytes it leaves undefined.
constexpr unsigned kAltos1252[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
    0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

unsigned codigo1252(unsigned b)
{
    return b >= 0x80 && b < 0xA0 ? kAltos1252[b - 0x80] : b;
}

struct Glifo {
    int avance = 0, ancho = 0, alto = 0, izquierda = 0, arriba = 0;
    size_t inicio = 0;
};

int uso(const char* mensaje)
{
    if (mensaje != nullptr)
        std::fprintf(stderr, "fuente_dialogo: %s\n", mensaje);
    std::fprintf(stderr, "usage: fuente_dialogo --ttf FONT.ttf --pixels N --out FILE.cpp\n"
                         "  Writes the Windows-1252 characters of the font, N pixels high (6 to 48), as a C++ source\n"
                         "  defining plataforma::kFuenteDialogo.\n");
    return mensaje != nullptr ? 2 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* ttf = nullptr;
    const char* salida = nullptr;
    long pixeles = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h")
            return uso(nullptr);
        if (i + 1 >= argc)
            return uso(("missing value after " + a).c_str());
        const char* v = argv[++i];
        if (a == "--ttf")
            ttf = v;
        else if (a == "--out")
            salida = v;
        else if (a == "--pixels") {
            char* fin = nullptr;
            pixeles = std::strtol(v, &fin, 10);
            if (*v == '\0' || *fin != '\0' || pixeles < 6 || pixeles > 48)
                return uso("--pixels takes a whole number from 6 to 48");
        } else
            return uso(("unknown option " + a).c_str());
    }
    if (ttf == nullptr || salida == nullptr || pixeles == 0)
        return uso("--ttf, --pixels and --out are all needed");

    FT_Library ft = nullptr;
    FT_Face cara = nullptr;
    if (FT_Init_FreeType(&ft) != 0)
        return std::fprintf(stderr, "fuente_dialogo: FreeType does not start\n"), 1;
    if (FT_New_Face(ft, ttf, 0, &cara) != 0) {
        std::fprintf(stderr, "fuente_dialogo: %s is not a font FreeType can read\n", ttf);
        FT_Done_FreeType(ft);
        return 1;
    }
    FT_Set_Pixel_Sizes(cara, 0, FT_UInt(pixeles));

    std::vector<Glifo> glifos(256);
    std::vector<unsigned char> datos;
    for (unsigned b = 32; b < 256; ++b) {
        const unsigned cp = codigo1252(b);
        if (cp == 0 || FT_Get_Char_Index(cara, cp) == 0)
            continue;
        if (FT_Load_Char(cara, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            continue;
        const FT_GlyphSlot g = cara->glyph;
        const FT_Bitmap& bm = g->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY)
            continue;
        Glifo& gl = glifos[b];
        gl.avance = int((g->advance.x + 32) >> 6);
        gl.ancho = int(bm.width);
        gl.alto = int(bm.rows);
        gl.izquierda = g->bitmap_left;
        gl.arriba = g->bitmap_top;
        gl.inicio = datos.size();
        for (unsigned y = 0; y < bm.rows; ++y)
            for (unsigned x = 0; x < bm.width; ++x)
                datos.push_back(bm.buffer[ptrdiff_t(y) * bm.pitch + ptrdiff_t(x)]);
    }
    const int ascenso = int((cara->size->metrics.ascender + 63) >> 6);
    const int alto = int((cara->size->metrics.height + 63) >> 6);
    const std::string familia = cara->family_name != nullptr ? cara->family_name : "?";
    FT_Done_Face(cara);
    FT_Done_FreeType(ft);

    // Written beside the target, then moved over it, so a failed run never leaves half a source.
    const std::string temporal = std::string(salida) + ".tmp";
    FILE* f = std::fopen(temporal.c_str(), "wb");
    if (f == nullptr)
        return std::fprintf(stderr, "fuente_dialogo: cannot write %s: %s\n", temporal.c_str(), std::strerror(errno)), 1;
    std::fprintf(f, "// Written by tools/fuente_dialogo from %s, %ld pixels: do not edit.\n", familia.c_str(), pixeles);
    std::fprintf(f, "#include \"platform/fuente_dialogo.h\"\n\nnamespace plataforma {\n\nnamespace {\n\n");
    std::fprintf(f, "const unsigned char kPixeles[] = {");
    for (size_t i = 0; i < datos.size(); ++i)
        std::fprintf(f, "%s%u,", i % 24 == 0 ? "\n    " : "", unsigned(datos[i]));
    if (datos.empty())
        std::fprintf(f, "0");
    std::fprintf(f, "\n};\n\nconst GlifoDialogo kGlifos[256] = {\n");
    for (const Glifo& g : glifos)
        std::fprintf(f, "    {%d, %d, %d, %d, %d, %zu},\n", g.avance, g.ancho, g.alto, g.izquierda, g.arriba, g.inicio);
    std::fprintf(f, "};\n\n} // namespace\n\nconst FuenteDialogo kFuenteDialogo = {%d, %d, kGlifos, kPixeles};\n\n"
                    "} // namespace plataforma\n",
        alto, ascenso);
    const bool escrito = std::ferror(f) == 0;
    if (std::fclose(f) != 0 || !escrito || std::rename(temporal.c_str(), salida) != 0) {
        std::fprintf(stderr, "fuente_dialogo: cannot write %s\n", salida);
        std::remove(temporal.c_str());
        return 1;
    }
    return 0;
}
