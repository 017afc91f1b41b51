#pragma once
// The race driver's headless surroundings: the GUI system built by the frame scheduler over the recording render
// device, a small font, loading texts, the race's GUI definition script, and the straight fixture course raced by the
// real race AI with the install folder's tuning and two teams of three riders.
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "../gui/entorno_controles.h"
#include "core/tabla_textos.h"
#include "engine/tabla_buffers.h"
#include "fixtures_ia.h"
#include "frame/gestor_entrada.h"
#include "gui/gestor_controles.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_scene/cameras/gestor_camaras.h"
#include "race_scene/driver/sesion_carrera.h"
#include "race_scene/hud/interfaz_carrera.h"
#include "contenido_ciclistas_prueba.h"
#include "engine/modelo_animado3d.h"
#include "race_scene/riders/biblioteca_animaciones.h"
#include "recorrido_recto.h"

namespace sesion_prueba {

// A race context whose stage is raced on that course file.
class ContextoConRecorrido : public CContextoPrueba {
public:
    ContextoConRecorrido(CContextoPrueba c, std::string f) : CContextoPrueba(std::move(c)), fichero(std::move(f)) {}
    const std::string& getSimulador() const override { return fichero; }
    std::string fichero;
};

class EntornoSesion : public entorno_gui::EntornoGui {
protected:
    void SetUp() override
    {
        EntornoGui::SetUp();
        crearTablaBuffers();
        escribirRecorridoRecto(tmp);
        contenido_ciclistas::escribirCiclistas(tmp);
        getGestorTexturas()->agregarRuta(contenido_ciclistas::kCarpeta);
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz(tmp.ruta().c_str(), "./"));
        tmp.escribir("scripts/controles/recursos.dat",
            "[GLOBAL:global]\n{\n  font = redonda.dat\n}\n[GRUPOS:grupos]\n{\n}\n");
        tmp.escribir("Strings.txt", "CAR1 a\nCAR2 ab\nCAR3 abb\n");
        ASSERT_TRUE(CTablaTextos::cargar((tmp / "Strings.txt").c_str()));
        tmp.escribir("fonts/redonda.tga", entorno_gui::tga32(64, 32, 0xFFFFFFFF));
        tmp.escribir("fonts/redonda.dat", entorno_gui::fuenteRedonda());
        CGestorFuentes::crear();
        CGestorFuentes::agregarRuta("./fonts/");
        ASSERT_EQ(CGestorFuentes::cargarFuente("redonda.dat"), 0);
        conectarServicioGui();
        ASSERT_TRUE(crearGestorEntrada());
        CMotorIA::fijarSemillas(1234, 5678);
        CInterfazCarrera::setObservador([this](const std::string& l) { hud.push_back(l); });
    }
    void TearDown() override
    {
        CInterfazCarrera::setObservador(nullptr);
        sesion.reset();
        motorIA().liberar();
        CBibliotecaAnimaciones::getInstancia().liberar();
        liberarTablaRecursos3D();
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
        destruirGestorEntrada();
        desconectarServicioGui();
        CGestorFuentes::liberar();
        CTablaTextos::liberar();
        liberarTablaBuffers();
        EntornoGui::TearDown();
    }

    bool arrancar(const std::string& fichero = "pistas/recta.bin", bool comentarios = true)
    {
        contexto = std::make_unique<ContextoConRecorrido>(contextoDosEquipos(3), fichero);
        sesion = std::make_unique<CSesionCarrera>(true, comentarios);
        // What the start reported goes on to any hook the test installed, and shows when the start fails.
        std::vector<std::string> textos;
        GanchoError anterior;
        anterior = instalarGanchoError([&](std::string_view t) {
            textos.emplace_back(t);
            if (anterior)
                anterior(t);
        });
        const bool bien = sesion->iniciar(carpetaInstalacion.c_str(), contexto.get(), true, true);
        instalarGanchoError(anterior);
        for (const std::string& t : textos)
            if (!bien)
                std::cerr << fichero << ": " << t << "\n";
        return bien;
    }

    // The race's own GUI script, with the fonts and pictures it names, in place of the empty one, and its sound
    // events.
    void usarInterfazInstalada()
    {
        const std::string instalacion = std::string(RODALIA_INSTALL_DIR) + "/";
        const auto copiar = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
        for (const char* f : {CSesionCarrera::kRutaRecursos, CInterfazCarrera::kRutaEventos})
            std::filesystem::copy_file(instalacion + f, tmp / f, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::create_directories(tmp / "gfx");
        std::filesystem::copy(instalacion + "gfx/controles", tmp / "gfx/controles", copiar);
        std::filesystem::copy(instalacion + "gfx/fonts", tmp / "fonts", copiar);
    }
    // One frame as the game runs it: input and the GUI's events, the race when `correr` is set, the first task pass,
    // the second pass and drawing.
    void frame(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            getGestorEntrada()->pasadaEntrada();
            if (correr && sesion)
                sesion->update(40);
            getGestorEntrada()->pasadaTareas();
            getGestorEntrada()->pasadaTareasDespues();
        }
    }
    // A left click in the middle of control id of a group: moved there, pressed, released, a frame each.
    void pulsarControl(int grupo, int id)
    {
        CControl* c = buscarControl(grupo, id);
        ASSERT_NE(c, nullptr) << id;
        const RectControl& r = c->getRect();
        const int x = r.izquierda + r.ancho / 2, y = r.superior + r.alto / 2;
        raton(x, y, false);
        frame();
        raton(x, y, true);
        frame();
        raton(x, y, false);
        frame();
    }
    static CControl* buscarEn(CControl* c, int id)
    {
        if (c->getId() == id)
            return c;
        for (CControl* h : c->getHijos())
            if (CControl* r = buscarEn(h, id))
                return r;
        return nullptr;
    }
    // Control id of a group, at any depth; null when there is none.
    static CControl* buscarControl(int grupo, int id)
    {
        CGrupoControles* g = CGestorControles::instancia()->buscarGrupo(grupo);
        if (g != nullptr)
            for (CControl* c : g->getControles())
                if (CControl* r = buscarEn(c, id))
                    return r;
        return nullptr;
    }
    // The text of a text control of a group; "(none)" when there is none.
    static std::string textoControl(int grupo, int id)
    {
        const auto* t = dynamic_cast<const Texto*>(buscarControl(grupo, id));
        return t != nullptr ? t->getTexto() : "(none)";
    }
    // The control ids that a group of the race's display holds more than once, as "group:id"; empty when each is
    // there once.
    static std::string controlesRepetidos()
    {
        std::string repetidos;
        for (int grupo : CInterfazCarrera::gruposInterfaz()) {
            const CGrupoControles* g = CGestorControles::instancia()->buscarGrupo(grupo);
            std::map<int, int> veces;
            std::function<void(const CControl*)> contar = [&](const CControl* c) {
                ++veces[c->getId()];
                for (const CControl* h : c->getHijos())
                    contar(h);
            };
            if (g != nullptr)
                for (const CControl* c : g->getControles())
                    contar(c);
            for (const auto& [id, n] : veces)
                if (n > 1)
                    repetidos += " " + std::to_string(grupo) + ":" + std::to_string(id);
        }
        return repetidos;
    }
    static bool grupoMostrado(int grupo)
    {
        for (const CGrupoControles* g : CGestorControles::instancia()->getMostrados())
            if (g->getId() == grupo)
                return true;
        return false;
    }

    std::unique_ptr<ContextoConRecorrido> contexto;
    std::unique_ptr<CSesionCarrera> sesion;
    std::vector<std::string> hud;
    // Whether frame() runs the race too.
    bool correr = false;
    // The folder the race AI reads its tuning file from.
    std::string carpetaInstalacion = RODALIA_INSTALL_DIR;
};

} // namespace sesion_prueba
