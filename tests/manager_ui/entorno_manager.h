#pragma once
// The manager screens' headless surroundings for their tests and for the screens' own tests: the GUI system built
// by the frame scheduler over the recording render device, a small font, the small career season of the season
// tests copied into a temporary install folder with a game database, manager scripts written by the test, a frame
// pump, control events sent by a control's name and kind the way the GUI system delivers them, and probes of what
// the screens show.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../gui/entorno_gui.h"
#include "../gui/entorno_controles.h"
#include "../season/temporada_fixture.h"
#include "core/informe_error.h"
#include "engine/gestor_fuentes.h"
#include "engine/tarjetas_video.h"
#include "frame/gestor_entrada.h"
#include "gui/control_grafico.h"
#include "gui/edit.h"
#include "gui/gestor_controles.h"
#include "gui/multi_lista.h"
#include "gui/texto.h"
#include "manager_ui/gestor_pantallas.h"
#include "manager_ui/modo_manager.h"
#include "manager_ui/sonda_pantallas.h"

namespace entorno_manager {

// One card with three modes: 640 x 480 x 16, 800 x 600 x 16 and 1024 x 768 x 32.
inline std::unique_ptr<CListaTarjetas> tarjetasTresModos()
{
    plataforma::InformeVideo informe;
    plataforma::DriverReportado d;
    d.descripcion = "Primary Display Driver";
    d.nombre = "display";
    d.dispositivos = {{"RGB", "RGB Emulation", plataforma::kGuidDispositivoSoftware}};
    d.modos = {{640, 480, 16}, {800, 600, 16}, {1024, 768, 32}};
    informe.drivers = {d};
    return std::make_unique<CListaTarjetas>(informe);
}

class EntornoManager : public entorno_gui::EntornoGui {
protected:
    void SetUp() override
    {
        EntornoGui::SetUp();
        // The season's scripts beside the manager's, and its database, under one install folder.
        std::filesystem::copy(carpetaFixture() + "scripts", tmp / "scripts", std::filesystem::copy_options::recursive);
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "scripts/").c_str(), "scripts/"));
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "db/").c_str(), "db/"));
        const auto bytes = baseDatos({9, 9, 5}, 2);
        tmp.escribir("db/db/dbase.cdb", std::string(bytes.begin(), bytes.end()));
        tmp.escribir("fonts/redonda.tga", entorno_gui::tga32(64, 32, 0xFFFFFFFF));
        tmp.escribir("fonts/redonda.dat", entorno_gui::fuenteRedonda());
        tmp.escribir("fonts/Ocr10.dat", entorno_gui::fuenteRedonda());
        tmp.escribir("fonts/ocr12.dat", entorno_gui::fuenteRedonda());
        CGestorFuentes::crear();
        CGestorFuentes::agregarRuta("./fonts/");
        conectarServicioGui();
        ASSERT_TRUE(crearGestorEntrada());
        gui = CGestorControles::instancia();
        ASSERT_NE(gui, nullptr);
    }
    void TearDown() override
    {
        modo.shutdown();
        destruirGestorEntrada();
        desconectarServicioGui();
        CGestorFuentes::liberar();
        liberarParametrosFichajes();
        destruirTablaBanderas();
        destruirTablaCamisetas();
        destruirTablaLogotipos();
        liberarLocalizacion();
        EntornoGui::TearDown();
    }

#ifdef RODALIA_INSTALL_DIR
    // The installed manager scripts, pictures and fonts over the small career season.
    void frontalInstalado()
    {
        const std::string instalacion = std::string(RODALIA_INSTALL_DIR) + "/";
        const auto opciones = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
        std::filesystem::copy(instalacion + "scripts/manager", tmp / "scripts/manager", opciones);
        std::filesystem::create_directories(tmp / "gfx");
        std::filesystem::copy(instalacion + "gfx/manager", tmp / "gfx/manager", opciones);
        std::filesystem::copy(instalacion + "gfx/controles", tmp / "gfx/controles", opciones);
        std::filesystem::copy(instalacion + "gfx/fonts", tmp / "fonts", opciones);
    }
#endif

    // A manager script, by its path under the install folder.
    void script(const std::string& ruta, const std::string& texto) { tmp.escribir(ruta, texto); }

    // One frame as the game runs it: input and the GUI's events, the first task pass, the second pass and drawing.
    void frame(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            getGestorEntrada()->pasadaEntrada();
            getGestorEntrada()->pasadaTareas();
            getGestorEntrada()->pasadaTareasDespues();
        }
    }

    // The module's screen manager, or the one a test made itself.
    virtual CGestorPantallas* gestor() const { return modo.getGestorPantallas(); }

    // The current screen's control of that name and kind; null when it has none.
    CControl* control(const char* nombre, int tipo) const
    {
        CGestorPantallas* g = gestor();
        return g != nullptr ? g->buscarControl(g->getActual(), nombre, tipo) : nullptr;
    }

    // Queues the event that the current screen's control of that name and kind would send (120 button, 109 switch,
    // 111 edit box done, 114/123/125 list row pressed, double-clicked, released, 112/113 tooltip); the next frame
    // delivers it. A switch carries its tag as the sixth word, a list row the column (extra) and the row's value,
    // an edit box its text's value; 112 carries the tooltip text.
    bool enviar(const char* nombre, int tipo, int codigo, int valor = 0, int extra = 0, const char* texto = nullptr)
    {
        CControl* c = control(nombre, tipo);
        if (c == nullptr)
            return false;
        CEventoControl e;
        e.codigo = codigo;
        e.id = c->getId();
        e.control = c;
        e.nombre = c->getNombre();
        e.valor = valor;
        e.extra = extra;
        e.texto = texto;
        if (codigo == EV_SWITCH_CAMBIADO)
            e.extra = c->getDato();
        if (auto* lista = dynamic_cast<Multilista*>(c)) {
            // A click applies the list's selection rule first, as the list does before its event is delivered.
            if (codigo == EV_MULTILISTA_PULSADA)
                lista->seleccionar(valor);
            e.extra2 = lista->getValor(valor, extra);
        }
        if (auto* edit = dynamic_cast<Edit*>(c); edit != nullptr && codigo == EV_EDIT_TERMINADO)
            e.valor = edit->getTextoHijo() != nullptr ? edit->getTextoHijo()->getDato() : 0;
        gui->encolarEvento(gestor(), e);
        return true;
    }

    // Probes.
    std::string rutaActual() const { return gestor() != nullptr ? gestor()->getRutaActual() : ""; }
    std::vector<std::string> dialogos() const
    {
        std::vector<std::string> rutas;
        if (gestor() != nullptr)
            for (int i : gestor()->getDialogosAbiertos())
                rutas.push_back(gestor()->getRegistro(i).ruta);
        return rutas;
    }
    // The text of a label, an edit box, or a button's or switch's caption; "<none>" without the control.
    std::string texto(const char* nombre, int tipo) const
    {
        const CControl* c = control(nombre, tipo);
        if (c == nullptr)
            return "<none>";
        const char* texto = textoMostrado(c);
        return texto != nullptr ? texto : "";
    }
    // -1 without the switch.
    int pulsado(const char* nombre) const
    {
        const auto* w = dynamic_cast<const Switch*>(control(nombre, TC_SWITCH));
        return w != nullptr ? int(w->getPulsado()) : -1;
    }
    Multilista* lista(const char* nombre) const { return dynamic_cast<Multilista*>(control(nombre, TC_MULTI_LISTA)); }
    int filas(const char* nombre) const
    {
        const Multilista* l = lista(nombre);
        return l != nullptr ? l->getNumFilas() : -1;
    }
    std::string celda(const char* nombre, int fila, int columna) const
    {
        const Multilista* l = lista(nombre);
        return l != nullptr ? l->getTexto(fila, columna) : "<none>";
    }
    std::vector<int> seleccion(const char* nombre) const
    {
        std::vector<int> filasSel;
        if (const Multilista* l = lista(nombre))
            for (int i = 0; i < l->getNumSeleccionadas(); ++i)
                filasSel.push_back(l->getSeleccionada(i));
        return filasSel;
    }

    CModoManager modo;
    CGestorControles* gui = nullptr;
};

} // namespace entorno_manager
