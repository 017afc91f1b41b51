#pragma once
// Rider content for the tests, written by the authoring library into a temporary install folder: a body model table
// with one body, eleven animation files (the body at a few frames and the five part tracks), bicycle levels of
// detail with the five meshes, shadow frames, one jersey per team in a solid colour, a head, and the two rider files
// "scripts/ciclistas.ini" and "scripts/camisetas.ini" that name them.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "carpeta_temporal.h"
#include "core/propiedades.h"
#include "core/script.h"
#include "core/sistema_ficheros.h"
#include "race_scene/riders/gestor_ciclistas3d.h"
#include "engine/modelo_animado3d.h"
#include "tests/engine/imagenes_prueba.h"
#include "tools/autor_3d.h"

namespace contenido_ciclistas {

struct OpcionesCiclistas {
    // Switch distances of the bicycle levels, in file order.
    std::vector<float> distancias = {1500.0f, 4000.0f, 9000.0f, 16000.0f, 30000.0f};
    int numAnimaciones = 11;
    // The shadow keys; an empty value leaves that key out.
    std::string numSombras = "2";
    bool antialias = false;
    // Team id -> jersey colour (ARGB).
    std::map<int, std::uint32_t> equipos = {{10, 0xFFE01010}, {20, 0xFF1030E0}};
    // Extra text inside the jersey file's "CORREDORES" list.
    std::string corredores;
    // Extra text inside the jersey file's "ESPECIALES" list.
    std::string especiales = ".LIDER_TOUR \"lider.tga\"";
    // Where the models and textures go, and where the two rider files go.
    std::string carpeta = "gfx/ciclistas/";
    std::string carpetaScripts = "scripts/";
};

constexpr const char* kCarpeta = "gfx/ciclistas/";
// Frames of the body and keys of the part tracks, and their rate: 500 ms an animation.
constexpr int kFotogramas = 4;
constexpr float kFotogramasPorSegundo = 8.0f;

inline std::string tgaSolida(std::uint32_t argb)
{
    const std::uint32_t p[4] = {argb, argb, argb, argb};
    return imagenes_prueba::tga(2, 2, 32, 0x28, imagenes_prueba::palabras(p, 4, 4));
}

// A box mesh in vertex colours (white), one part per box.
inline std::unique_ptr<CMalla3D> mallaCajas(const std::string& nombre, const std::vector<std::pair<CVector3D, CVector3D>>& cajas)
{
    CAutorMalla m(nombre, CAutorMalla::Formato::Colores);
    for (std::size_t i = 0; i < cajas.size(); ++i) {
        m.parte(std::int32_t(i));
        m.caja(cajas[i].first, cajas[i].second, CColorVertice{});
    }
    return m.construir();
}

// The body at frame f: a torso that rises and falls a little with the frame, so two instants differ.
inline std::unique_ptr<CMalla3D> cuerpo(int f)
{
    const float y = 100.0f + 8.0f * float(f % 2);
    return mallaCajas("cuerpo", {{CVector3D(-18, y, -30), CVector3D(18, y + 70, 30)}});
}

inline void escribirCiclistas(const CarpetaTemporal& tmp, const OpcionesCiclistas& o = {})
{
    const std::string carpeta = o.carpeta;
    tmp.crearCarpeta(carpeta);
    tmp.crearCarpeta(o.carpetaScripts);
    std::string error;
    {
        std::vector<std::unique_ptr<CMalla3D>> frames;
        for (int f = 0; f < kFotogramas; ++f)
            frames.push_back(cuerpo(f));
        std::unique_ptr<CModeloAnimado3D> m = crearModeloAnimadoAutor("cuerpo", kFotogramasPorSegundo, std::move(frames), error);
        ASSERT_NE(m, nullptr) << error;
        ASSERT_TRUE(escribirFicheroModelos((tmp / (carpeta + "cuerpo.mod")).c_str(), {recursoModeloAutor(*m)}));
    }
    for (int a = 0; a < o.numAnimaciones; ++a) {
        std::vector<std::unique_ptr<CMalla3D>> frames;
        for (int f = 0; f < kFotogramas; ++f)
            frames.push_back(cuerpo(f));
        std::unique_ptr<CModeloAnimado3D> m = crearModeloAnimadoAutor("cuerpo", kFotogramasPorSegundo, std::move(frames), error);
        ASSERT_NE(m, nullptr) << error;
        CAutorNodo nodo;
        nodo.agregar(std::move(m));
        for (const char* parte : {"Cabeza", "bielas", "cuadro", "RuedaDel", "RuedaTras"})
            nodo.agregarObjeto(parte, CVector3D(), crearPistaAutor(kFotogramasPorSegundo, std::vector<CClaveAutor>(kFotogramas)));
        ASSERT_TRUE(nodo.escribirFichero((tmp / (carpeta + "anim" + std::to_string(a) + ".geo")).c_str()));
    }
    for (std::size_t n = 0; n < o.distancias.size(); ++n) {
        CAutorNodo nodo;
        nodo.agregar(mallaCajas("Cabeza", {{CVector3D(-10, 170, 10), CVector3D(10, 195, 35)}}));
        nodo.agregar(mallaCajas("cuadro", {{CVector3D(-6, 40, -60), CVector3D(6, 100, 60)},
                                              {CVector3D(-3, 30, -70), CVector3D(3, 40, 70)}}));
        nodo.agregar(mallaCajas("RuedaDel", {{CVector3D(-2, 0, 50), CVector3D(2, 68, 118)}}));
        nodo.agregar(mallaCajas("RuedaTras", {{CVector3D(-2, 0, -118), CVector3D(2, 68, -50)}}));
        nodo.agregar(mallaCajas("Bielas", {{CVector3D(-12, 20, -10), CVector3D(12, 40, 10)}}));
        ASSERT_TRUE(nodo.escribirFichero((tmp / (carpeta + "bici" + std::to_string(n) + ".geo")).c_str()));
    }
    for (int s = 0; s < 3; ++s)
        tmp.escribir(carpeta + "sombra0" + std::to_string(s) + ".tga", tgaSolida(0x80000000));
    for (const auto& [id, color] : o.equipos)
        tmp.escribir(carpeta + "equipo" + std::to_string(id) + ".tga", tgaSolida(color));
    tmp.escribir(carpeta + "lider.tga", tgaSolida(0xFFF0E000));
    tmp.escribir(carpeta + "cara.tga", tgaSolida(0xFFE0B090));

    std::string ini = "[Definiciones:def]\n{\n";
    if (o.antialias)
        ini += "Antialias = true\n";
    const std::pair<const char*, std::string> sombra[] = {{"TexturaSombra", "sombra"}, {"NumSombras", o.numSombras},
        {"FPS", "4"}, {"Ancho", "60"}, {"Alto", "190"}, {"Altura", "1"}, {"PosX", "0"}, {"PosY", "0"}, {"PosZ", "0"}};
    for (const auto& [k, v] : sombra)
        if (!v.empty())
            ini += std::string(k) + " = " + v + "\n";
    ini += "[Animaciones:a]\n{\nPath = " + carpeta + "\nLODsCiclista = cuerpo.mod\n";
    for (int a = 0; a < o.numAnimaciones; ++a) {
        ini += "[A" + std::to_string(a) + ":a]\n{\nAnim = anim" + std::to_string(a) + ".geo\n";
        // Every animation may pass into the next and back into 0.
        if (a + 1 < o.numAnimaciones)
            ini += "[T:t]\n{\nDestino = " + std::to_string(a + 1) + "\n}\n";
        ini += "[V:t]\n{\nDestino = 0\n}\n}\n";
    }
    ini += "}\n[LODs:l]\n{\nPath = " + carpeta + "\n";
    for (std::size_t n = 0; n < o.distancias.size(); ++n)
        ini += "[L" + std::to_string(n) + ":l]\n{\nGeomEstatica = bici" + std::to_string(n) +
               ".geo\nDist = " + std::to_string(o.distancias[n]) + "\n}\n";
    ini += "}\n}\n";
    tmp.escribir(o.carpetaScripts + "ciclistas.ini", ini);

    std::string camisetas = ".EQUIPOS [\n";
    for (const auto& [id, color] : o.equipos)
        camisetas += "[ .ID " + std::to_string(id) + " .CAMISETA \"equipo" + std::to_string(id) + ".tga\" ]\n";
    camisetas += "]\n.CORREDORES [ " + o.corredores + " ]\n.ESPECIALES [ " + o.especiales + " ]\n";
    tmp.escribir(o.carpetaScripts + "camisetas.ini", camisetas);
}

// The two rider files read from a folder of the file layer and the manager loaded from them; false, with the
// reason in the test's output, when either is missing or the load fails.
inline bool cargarGestor(CGestorCiclistas3D& gestor, const std::string& carpetaScripts,
    const CInterfazContextoCarrera& contexto, bool sombras)
{
    CFichero* f = CSistemaFicheros::abrir((carpetaScripts + "ciclistas.ini").c_str(), false, true);
    if (f == nullptr)
        return false;
    CFicheroPropiedades propiedades(f);
    CSistemaFicheros::cerrar(f);
    f = CSistemaFicheros::abrir((carpetaScripts + "camisetas.ini").c_str(), false, true);
    if (f == nullptr)
        return false;
    const CNodoScript camisetas = leerScript(f);
    CSistemaFicheros::cerrar(f);
    const bool bien = gestor.cargar(propiedades, contexto, camisetas, sombras);
    EXPECT_TRUE(bien) << gestor.getError();
    return bien;
}

} // namespace contenido_ciclistas
