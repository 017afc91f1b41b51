// The course's resources through the engine on any bytes, over the recording graphics layer with a texture manager:
// the first byte picks what the rest is. Even: a piece's geometry file, whose meshes and parts are counted as the
// course reader asks for them (none outside them) and whose textures are given back. Odd: the sky dome, which loads
// with a mesh to draw and is drawn, or leaves the course without a sky.
#include "engine/camara_base.h"
#include "race_scene/course/recorrido3d.h"
#include "race_scene/scenery/recursos_motor.h"

#include "fuzz_grafico.h"

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace {

void prepararRecursosMotor()
{
    fuzz::prepararObjetos3D();
    ::mkdir((fuzz::carpeta() + "gfx").c_str(), 0755);
    ::mkdir((fuzz::carpeta() + "gfx/geometria").c_str(), 0755);
    CSistemaFicheros::agregarRaiz((fuzz::carpeta() + "gfx/").c_str(), "gfx/");
    fuzz::escribirImagen("t.tga", 4, 4);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    static const bool listo = (prepararRecursosMotor(), true);
    (void)listo;
    // A fresh buffer table per input: its indices are never reused, so it would only grow.
    liberarTablaBuffers();
    crearTablaBuffers();
    static_cast<plataforma::CapaGrabadora&>(getDispositivoRender()->capa()).vaciarRegistro();
    if (tamano < 1)
        return 0;
    fuzz::escribir("gfx/geometria/x.geo", std::string_view(reinterpret_cast<const char*>(datos) + 1, tamano - 1));
    CRecursosMotor recursos;
    if (datos[0] % 2 == 0) {
        const int g = recursos.cargarGeometria("x.geo");
        if (g < 0)
            return 0;
        const int mallas = recursos.numMallas(g);
        fuzz::exigir(mallas == recursos.getGeometria(g).getNumMallas(), "the course counts the node's meshes");
        for (int m = -1; m <= mallas; ++m) {
            const int partes = recursos.numPartes(g, m);
            fuzz::exigir(partes >= 0, "a count of parts");
            if (m < 0 || m == mallas)
                fuzz::exigir(partes == 0, "no parts outside the meshes");
        }
        fuzz::exigir(recursos.numMallas(g + 1) == 0 && recursos.numMallas(-1) == 0, "no meshes outside the list");
        const int t = recursos.cargarTextura("t.tga");
        fuzz::exigir(t >= 0, "a texture on disk is taken");
        recursos.liberarTextura(t);
    } else {
        const bool cielo = recursos.cargarCielo("x");
        fuzz::exigir(cielo == (recursos.getCielo() != nullptr), "a sky when it loads, none otherwise");
        if (cielo) {
            CCamaraBase camara;
            recursos.getCielo()->dibujar(&camara);
        }
    }
    return 0;
}
