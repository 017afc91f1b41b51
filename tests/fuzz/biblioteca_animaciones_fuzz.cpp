// The rider-model loader on any bytes, with the recorded graphics layer under it. The first byte picks what the rest
// is. Even: the rider file, loaded whole (animation library, transitions, levels, shadow, line-up) over a body model
// table, an animation file, a bicycle level and shadow frames that are sound; a load leaves at least the 11
// animations the choice rule asks for, a graph of as many, one model per rider lined up, and routes only between
// them. Odd: one animation file, named by one of the 11 entries of a sound rider file; the library loads with all
// six objects of every entry, or is refused with a reason.
#include "core/propiedades.h"
#include "core/script.h"
#include "core/sistema_ficheros.h"
#include "fixtures_ia.h"
#include "race_scene/riders/biblioteca_animaciones.h"
#include "race_scene/riders/ficheros_ciclistas.h"
#include "race_scene/riders/gestor_ciclistas3d.h"
#include "tools/autor_3d.h"

#include "fuzz_grafico.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two teams of two, the first stage of a race of kind 1.
class ContextoAnimaciones : public CContextoPrueba {
public:
    ContextoAnimaciones() : CContextoPrueba({{1, "Uno", {{10, "A", 0}, {11, "B", 1}}}, {2, "Dos", {{20, "C", 0}, {21, "D", 1}}}}) {}
};

constexpr int kFotogramasAnim = 2;

std::unique_ptr<CMalla3D> cajaAnim(const char* nombre, int partes, CAutorMalla::Formato formato)
{
    CAutorMalla a(nombre, formato);
    for (int p = 0; p < partes; ++p) {
        a.parte(p);
        a.caja(CVector3D(0, float(p), 0), CVector3D(1, float(p) + 1, 1), CColorVertice{});
    }
    return a.construir();
}

std::unique_ptr<CModeloAnimado3D> cuerpoAnim()
{
    std::vector<std::unique_ptr<CMalla3D>> frames;
    for (int f = 0; f < kFotogramasAnim; ++f)
        frames.push_back(cajaAnim("cuerpo", 1, CAutorMalla::Formato::Colores));
    std::string error;
    std::unique_ptr<CModeloAnimado3D> m = crearModeloAnimadoAutor("cuerpo", 8.0f, std::move(frames), error);
    if (!m)
        std::abort();
    return m;
}

void prepararAnimaciones()
{
    fuzz::prepararObjetos3D();
    CSistemaFicheros::agregarRaiz(fuzz::carpeta().c_str(), "gfx/");
    for (const char* t : {"s00.tga", "s01.tga"})
        fuzz::escribirImagen(t, 4, 4);
    const std::unique_ptr<CModeloAnimado3D> modelo = cuerpoAnim();
    if (!escribirFicheroModelos((fuzz::carpeta() + "cuerpo.mod").c_str(), {recursoModeloAutor(*modelo)}))
        std::abort();
    CAutorNodo animacion;
    animacion.agregar(cuerpoAnim());
    for (const char* parte : {"Cabeza", "bielas", "cuadro", "RuedaDel", "RuedaTras"})
        animacion.agregarObjeto(parte, CVector3D(), crearPistaAutor(8.0f, std::vector<CClaveAutor>(kFotogramasAnim)));
    if (!animacion.escribirFichero((fuzz::carpeta() + "anim.geo").c_str()))
        std::abort();
    CAutorNodo nivel;
    for (const char* m : ficheros_ciclistas::kMallasNivel)
        nivel.agregar(cajaAnim(m, 2, CAutorMalla::Formato::Colores));
    if (!nivel.escribirFichero((fuzz::carpeta() + "bici.geo").c_str()))
        std::abort();
    fuzz::escribir("camisetas.sb", ".EQUIPOS [ ]\n.CORREDORES [ ]\n.ESPECIALES [ ]\n");
}

// The sound rider file with entry 5 naming that animation file.
std::string ficheroConAnimacion(const char* quinta)
{
    std::string s = "[Definiciones:def]\n{\n[Animaciones:a]\n{\nPath = gfx/\nLODsCiclista = cuerpo.mod\n";
    for (int i = 0; i < CBibliotecaAnimaciones::kAnimacionesElegibles; ++i)
        s += "[A" + std::to_string(i) + ":a]\n{\nAnim = " + (i == 5 ? quinta : "anim.geo") + "\n}\n";
    return s + "}\n}\n";
}

CFicheroPropiedades* abrirPropiedades(const char* nombre)
{
    CFichero* f = CSistemaFicheros::abrir((std::string("gfx/") + nombre).c_str(), false, true);
    if (f == nullptr)
        std::abort();
    auto* p = new CFicheroPropiedades(f);
    CSistemaFicheros::cerrar(f);
    return p;
}

void ficheroCiclistas()
{
    const std::unique_ptr<CFicheroPropiedades> propiedades(abrirPropiedades("c.ini"));
    CFichero* f = CSistemaFicheros::abrir("gfx/camisetas.sb", false, true);
    if (f == nullptr)
        std::abort();
    const CNodoScript camisetas = leerScript(f);
    CSistemaFicheros::cerrar(f);
    static const ContextoAnimaciones contexto;
    CGestorCiclistas3D gestor;
    if (!gestor.cargar(*propiedades, contexto, camisetas, true)) {
        fuzz::exigir(!gestor.getError().empty(), "a refusal says why");
        return;
    }
    const int n = CBibliotecaAnimaciones::getInstancia().numAnimaciones();
    fuzz::exigir(n >= CBibliotecaAnimaciones::kAnimacionesElegibles, "the choice rule's animations are there");
    fuzz::exigir(gestor.getGrafo().getNumAnimaciones() == n, "a graph node per animation");
    fuzz::exigir(gestor.getNumCiclistas() == 4, "one model per rider lined up");
    fuzz::exigir(!gestor.getNiveles().empty(), "levels were read");
    for (int i = 0; i < CBibliotecaAnimaciones::kAnimacionesElegibles; ++i)
        for (int j = 0; j < CBibliotecaAnimaciones::kAnimacionesElegibles; ++j) {
            std::deque<int> ruta;
            if (gestor.getGrafo().getCamino(i, j, ruta))
                for (int k : ruta)
                    fuzz::exigir(k >= 0 && k < n, "a route only through the animations");
        }
}

void ficheroAnimacion(std::string_view bytes)
{
    fuzz::escribir("x.geo", bytes);
    fuzz::escribir("a.ini", ficheroConAnimacion("x.geo"));
    const std::unique_ptr<CFicheroPropiedades> propiedades(abrirPropiedades("a.ini"));
    CBibliotecaAnimaciones& biblioteca = CBibliotecaAnimaciones::getInstancia();
    if (!biblioteca.cargar(*propiedades)) {
        fuzz::exigir(!biblioteca.getError().empty(), "a refusal says why");
        return;
    }
    fuzz::exigir(biblioteca.numAnimaciones() == CBibliotecaAnimaciones::kAnimacionesElegibles, "every entry read");
    for (int i = 0; i < biblioteca.numAnimaciones(); ++i) {
        const CAnimacionCiclista& a = biblioteca.getAnimacion(i);
        fuzz::exigir(a.cuerpo && a.cabeza && a.bielas && a.cuadro && a.ruedaDelantera && a.ruedaTrasera,
            "an animation has its body and five objects");
    }
    biblioteca.liberar();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    static const bool listo = (prepararAnimaciones(), true);
    (void)listo;
    if (tamano < 1)
        return 0;
    const std::string_view resto(reinterpret_cast<const char*>(datos) + 1, tamano - 1);
    if (datos[0] % 2 == 0) {
        fuzz::escribir("c.ini", resto);
        ficheroCiclistas();
    } else {
        ficheroAnimacion(resto);
    }
    CBibliotecaAnimaciones::getInstancia().liberar();
    return 0;
}
