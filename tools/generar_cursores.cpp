// Draws the game's software cursors and writes the cursor set: two 32 x 32 TGA images with hard alpha (an arrow
// pointing from its top-left pixel, and an hourglass for busy moments) and the set file naming them.
//   generar_cursores --out build/install
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/fichero.h"
#include "engine/ficheros_imagen.h"
#include "engine/imagen.h"

namespace {

// Each cursor is a square of this many pixels a side. The cursor set text repeats it as ancho and
// alto = 32, so both must change together.
constexpr int kLado = 32;
// Pixel colours are packed with alpha in the top byte. Only full and zero alpha are used, which
// gives the hard alpha: kFuera is fully transparent, and the other three are opaque black, white
// and a sand colour.
constexpr std::uint32_t kFuera = 0x00000000;
constexpr std::uint32_t kBorde = 0xFF000000;
constexpr std::uint32_t kRelleno = 0xFFFFFFFF;
constexpr std::uint32_t kArena = 0xFFD0A040;

struct Punto {
    float x, y;
};

// Even-odd rule at the pixel's centre.
bool dentro(const std::vector<Punto>& poligono, float x, float y)
{
    bool dentro = false;
    // j trails i by one index, starting at the last vertex, so every edge, including the closing
    // one, is tested once. For an empty polygon the loop never runs and the point counts as
    // outside.
    for (std::size_t i = 0, j = poligono.size() - 1; i < poligono.size(); j = i++) {
        const Punto& a = poligono[i];
        const Punto& b = poligono[j];
        // The first test keeps only edges that straddle the horizontal line through y, which also
        // means a.y differs from b.y, so the division never divides by zero. The second tests
        // whether the crossing lies to the right of the point, and each such crossing flips the
        // result.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            dentro = !dentro;
    }
    return dentro;
}

using Imagen = std::vector<std::uint32_t>; // kLado x kLado, rows from the top

// The shape filled white with a one-pixel black edge inside it.
Imagen dibujarForma(const std::vector<Punto>& poligono)
{
    // The inside test is sampled once per pixel at its centre, so a vertex at (0, 0) still covers
    // pixel (0, 0), whose centre (0.5, 0.5) lies inside.
    std::vector<bool> lleno(kLado * kLado);
    for (int y = 0; y < kLado; ++y)
        for (int x = 0; x < kLado; ++x)
            lleno[std::size_t(y * kLado + x)] = dentro(poligono, float(x) + 0.5f, float(y) + 0.5f);
    // Coordinates off the image count as outside. A shape that reaches the image's edge therefore
    // still gets its border drawn on that edge.
    const auto en = [&](int x, int y) { return x >= 0 && y >= 0 && x < kLado && y < kLado && lleno[std::size_t(y * kLado + x)]; };
    Imagen imagen(kLado * kLado, kFuera);
    for (int y = 0; y < kLado; ++y)
        for (int x = 0; x < kLado; ++x) {
            if (!en(x, y))
                continue;
            // The test uses the four direct neighbours only. A covered pixel with any of them
            // uncovered becomes black, which keeps the edge one pixel thick inside the shape.
            const bool borde = !en(x - 1, y) || !en(x + 1, y) || !en(x, y - 1) || !en(x, y + 1);
            imagen[std::size_t(y * kLado + x)] = borde ? kBorde : kRelleno;
        }
    return imagen;
}

Imagen flecha()
{
    // The tip is at (0, 0), which is where the set file puts this cursor's hot spot (hsx = 0, hsy
    // = 0).
    return dibujarForma({{0, 0}, {0, 23}, {6, 17}, {10, 26}, {14, 24.5f}, {10, 16}, {17, 16}});
}

Imagen reloj()
{
    // The outline mirrors about x = 16, with a waist between x = 14.5 and 17.5 for rows 15 to 17.
    // The set file puts this cursor's hot spot at (16, 16), near that waist.
    Imagen imagen = dibujarForma({{7, 2}, {25, 2}, {25, 5}, {17.5f, 15}, {17.5f, 17}, {25, 27}, {25, 30}, {7, 30},
        {7, 27}, {14.5f, 17}, {14.5f, 15}, {7, 5}});
    // Sand: the top half draining into a heap at the bottom.
    for (int y = 7; y < 28; ++y)
        for (int x = 9; x < 24; ++x) {
            std::uint32_t& p = imagen[std::size_t(y * kLado + x)];
            // The top sand is a triangle narrowing downward, |x - 16| < 16 - y. Row 8 covers x = 9
            // to 23; row 12 covers x = 13 to 19.
            const bool arriba = y >= 8 && y <= 12 && std::abs(x - 16) < 13 - y + 3;
            // The heap widens downward, |x - 16| <= y - 21. Row 22 covers x = 15 to 17; row 27
            // covers x = 10 to 22.
            const bool abajo = y >= 22 && std::abs(x - 16) <= (y - 21);
            // Only white interior pixels turn to sand, so the black border and the transparent
            // outside are kept wherever the triangles overrun them.
            if (p == kRelleno && (arriba || abajo))
                p = kArena;
        }
    return imagen;
}

// Written beside and renamed, so that a failed run never leaves half a file.
bool escribir(const std::filesystem::path& ruta, const std::function<bool(CFichero&)>& escritor)
{
    std::error_code ec;
    // A failure here is left to the open that follows, which fails if the folder is missing.
    std::filesystem::create_directories(ruta.parent_path(), ec);
    const std::string temporal = ruta.string() + ".tmp";
    CFicheroDisco f;
    if (!f.abrir(temporal.c_str(), false, true))
        return false;
    // The writer runs with the file still open, and the file is closed before its result is acted
    // on, so the temporary is never removed or renamed while open.
    const bool bien = escritor(f);
    f.cerrar();
    if (!bien) {
        std::filesystem::remove(temporal, ec);
        return false;
    }
    // std::filesystem::rename replaces an existing file at the target. A failed rename leaves the
    // temporary behind and returns false.
    std::filesystem::rename(temporal, ruta, ec);
    return !ec;
}

bool escribirImagen(const std::filesystem::path& ruta, const Imagen& pixeles)
{
    CImagen imagen;
    if (!imagen.crear({kLado, kLado, 0, FORMATO_A8R8G8B8}))
        return false;
    for (int y = 0; y < kLado; ++y)
        std::memcpy(imagen.getFila(y), pixeles.data() + std::size_t(y * kLado), kLado * 4);
    return escribir(ruta, [&](CFichero& f) { return escribirTGA(f, imagen); });
}

// This must match the path line of kFicheroCursores, since the images are written here and the set
// names them relative to it.
constexpr const char kCarpeta[] = "gfx/cursores/";

// Entry order decides the role: flecha is the pointer and espera the busy cursor. Each img names a
// file written by main next to this set.
constexpr const char kFicheroCursores[] = R"(// The software cursors: entry 0 is the pointer, entry 1 the busy cursor.
[CURSORES:cursores]
{
  path = gfx/cursores/
  [flecha:cursor]
  {
    modo = 0
    ancho = 32
    alto = 32
    hsx = 0
    hsy = 0
    img = flecha.tga
  }
  [espera:cursor]
  {
    modo = 1
    ancho = 32
    alto = 32
    hsx = 16
    hsy = 16
    img = espera.tga
  }
}
)";

} // namespace

int main(int argc, char** argv)
{
    // Help is recognised only as the sole argument, and it exits with status 0.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: generar_cursores --out INSTALL_FOLDER\n"
                    "Writes gfx/cursores/cursores.dat and its two 32 x 32 cursor images into INSTALL_FOLDER.\n");
        return 0;
    }
    // Exit status 2 means a usage error and 1 a write failure.
    if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
        std::fprintf(stderr, "usage: generar_cursores --out INSTALL_FOLDER\n");
        return 2;
    }
    const std::filesystem::path carpeta = std::filesystem::path(argv[2]) / kCarpeta;
    const std::string texto = kFicheroCursores;
    // The && chain stops at the first failure. Files already written stay, but the set file is
    // written last, so it never names an image that failed.
    const bool bien = escribirImagen(carpeta / "flecha.tga", flecha()) &&
                      escribirImagen(carpeta / "espera.tga", reloj()) &&
                      escribir(carpeta / "cursores.dat", [&](CFichero& f) {
                          // A short write counts as failure, so the temporary is removed and the
                          // old set is kept.
                          return f.escribir(texto.data(), unsigned(texto.size())) == texto.size();
                      });
    if (!bien) {
        std::fprintf(stderr, "%s: the cursor set cannot be written\n", carpeta.string().c_str());
        return 1;
    }
    std::printf("%scursores.dat: an arrow and a busy cursor\n", kCarpeta);
    return 0;
}
