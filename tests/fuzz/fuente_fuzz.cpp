// The font file reader on any bytes, with the recorded graphics layer under it: a file loads or is refused, never
// crashes; a font that loads has at most 256 glyphs, each on a texture the file listed, and it composes and draws
// any text; a refused one gives back every texture it registered.
#include "core/sistema_ficheros.h"
#include "engine/fuente.h"
#include "engine/gestor_texturas.h"

#include "fuzz_grafico.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

CInterfazTexturas* preparar()
{
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz(fuzz::carpeta().c_str(), "gfx/");
    fuzz::escribirImagen("t64.tga", 64, 64);
    fuzz::escribirImagen("t32.tga", 32, 16);
    fuzz::prepararPantalla();
    return getGestorTexturas();
}

int referencias(CInterfazTexturas* g, const char* nombre)
{
    const int t = g->buscarTextura("gfx/", nombre);
    return t == -1 ? 0 : static_cast<CRefCounted*>(g->getTextura(t))->referencias();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    static CInterfazTexturas* gestor = preparar();
    static std::string todos = [] {
        std::string s;
        for (int c = 1; c < 256; ++c)
            s += char(c);
        return s;
    }();
    fuzz::escribir("f.dat", std::string_view(reinterpret_cast<const char*>(datos), tamano));
    const int antes64 = referencias(gestor, "t64.tga");
    const int antes32 = referencias(gestor, "t32.tga");

    CFont f;
    if (!f.cargar("gfx/", "f.dat")) {
        fuzz::exigir(referencias(gestor, "t64.tga") == antes64 && referencias(gestor, "t32.tga") == antes32,
            "a refused font gives back its textures");
        return 0;
    }
    fuzz::exigir(f.getNumGlifos() >= 0 && f.getNumGlifos() <= kMaxGlifos, "at most 256 glyphs");
    for (int i = 0; i < f.getNumGlifos(); ++i) {
        const int t = f.getGlifo(i).textura;
        fuzz::exigir(t >= 0 && gestor->getTextura(t)->getSuperficie() != -1, "glyphs lie on loaded textures");
    }
    std::vector<CGlifo> glifos;
    f.componer(todos.c_str(), glifos);
    fuzz::exigir(glifos.size() <= todos.size(), "one record at most per character");
    f.escribir(3.5f, -7.0f, todos.c_str());
    f.escribir(0, 0, "\n\n  a\n");
    return 0;
}
