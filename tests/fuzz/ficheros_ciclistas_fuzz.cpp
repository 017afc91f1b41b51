// The rider files on any bytes, with the recorded graphics layer under them: read as the rider property file, the
// shadow loads or is refused and a loaded one only ever shows one of its frames; the levels load sorted with their
// five meshes or are refused with a reason; the transitions load whenever the animations section exists. Read as the
// jersey script, the line-up keeps one model per rider and tries no empty name.
#include "core/propiedades.h"
#include "core/script.h"
#include "core/sistema_ficheros.h"
#include "fixtures_ia.h"
#include "race_scene/riders/camisetas_ciclistas.h"
#include "race_scene/riders/ficheros_ciclistas.h"
#include "race_scene/riders/sombras_ciclista.h"
#include "tools/autor_3d.h"

#include "fuzz_grafico.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Two teams of two, the second stage of a race of kind 2, rider 21 leading everything.
class Contexto : public CContextoPrueba {
public:
    Contexto() : CContextoPrueba({{1, "Uno", {{10, "A", 0}, {11, "B", 1}}}, {2, "Dos", {{20, "C", 0}, {21, "D", 1}}}}) {}
    int getTipoCarrera() const override { return 2; }
    int getEtapaActual() const override { return 1; }
    int getIdPuestoGeneral(int p) const override { return p == 0 ? 21 : -1; }
    int getIdPuestoMontana(int p) const override { return p == 0 ? 21 : -1; }
    int getIdPuestoRegularidad(int p) const override { return p == 0 ? 21 : -1; }
    int getIdPuestoSprints(int p) const override { return p == 0 ? 21 : -1; }
};

void preparar()
{
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz(fuzz::carpeta().c_str(), "gfx/");
    fuzz::prepararPantalla();
    getGestorTexturas()->agregarRuta("gfx/");
    for (const char* t : {"s00.tga", "s01.tga", "s02.tga"})
        fuzz::escribirImagen(t, 4, 4);
    CAutorNodo nodo;
    for (const char* m : ficheros_ciclistas::kMallasNivel) {
        CAutorMalla a(m, CAutorMalla::Formato::Normales);
        for (int p = 0; p < 2; ++p) {
            a.parte(p);
            a.caja(CVector3D(0, 0, 0), CVector3D(1, 1, 1), CColorVertice{});
        }
        nodo.agregar(a.construir());
    }
    if (!nodo.escribirFichero((fuzz::carpeta() + "n.geo").c_str()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    static const bool listo = (preparar(), true);
    (void)listo;
    fuzz::escribir("c.ini", std::string_view(reinterpret_cast<const char*>(datos), tamano));

    CFichero* f = CSistemaFicheros::abrir("gfx/c.ini", false, true);
    if (f == nullptr)
        std::abort();
    {
        CFicheroPropiedades propiedades(f);
        CSombras sombra;
        if (sombra.cargar(propiedades)) {
            fuzz::exigir(sombra.getNumTexturas() >= 1 && sombra.getFps() >= 0.0f, "a shadow has frames");
            for (std::uint32_t ms : {0u, 999u, 4294967295u}) {
                sombra.setTiempo(ms);
                const int k = sombra.getFotograma();
                fuzz::exigir(k >= 0 && k < sombra.getNumTexturas(), "the frame is one of the shadow's");
            }
            sombra.dibujar();
        }
        std::vector<CNivelLOD> niveles;
        std::string error;
        if (ficheros_ciclistas::cargarLODs(propiedades, niveles, error)) {
            fuzz::exigir(!niveles.empty(), "levels were read");
            for (std::size_t i = 1; i < niveles.size(); ++i)
                fuzz::exigir(!(niveles[i].Dist < niveles[i - 1].Dist), "levels sorted by distance");
        } else {
            fuzz::exigir(!error.empty(), "a refusal says why");
        }
        CGrafoTransiciones grafo;
        const bool transiciones = ficheros_ciclistas::cargarTransiciones(propiedades, 12, grafo);
        fuzz::exigir(transiciones == (ficheros_ciclistas::seccionAnimaciones(propiedades) != nullptr),
            "transitions load whenever the animations section exists");
    }
    f->posicionar(0, 0);
    CCamisetasCiclistas tabla;
    tabla.leer(leerScript(f));
    CSistemaFicheros::cerrar(f);
    const std::vector<CCiclistaAlineado> v = alinearCiclistas(Contexto(), tabla);
    fuzz::exigir(v.size() == 4, "one model per rider lined up");
    for (const CCiclistaAlineado& c : v)
        for (const std::vector<std::string>* l : {&c.camisetas, &c.cabezas})
            for (const std::string& n : *l)
                fuzz::exigir(!n.empty(), "no empty name is tried");
    return 0;
}
