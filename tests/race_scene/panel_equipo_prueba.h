#pragma once
// The orders panel over the race driver's headless surroundings: the race's real GUI definition script (with the
// test font) and texts, the straight course raced by the real race AI with two teams of three riders, and the race
// HUD that makes the panel and keeps the selection it shares with it.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../common/sonido_prueba.h"
#include "gui/capas.h"
#include "gui/control_grafico.h"
#include "gui/desplazador.h"
#include "gui/multi_lista.h"
#include "gui/texto.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_scene/hud/interfaz_carrera.h"
#include "race_scene/hud/panel_equipo.h"
#include "race_scene/hud/panel_equipo_ids.h"
#include "race_scene/riders/raton_carrera.h"
#include "race_scene/sound/eventos_sonido.h"
#include "sesion_carrera_prueba.h"

namespace panel_equipo_prueba {

inline std::string leerTodo(const std::string& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A race HUD of its own for a second panel, with a sound-event player the test counts and the driver's time
// factor written down; it shows no rider and follows nothing.
class HudPrueba : public CAnfitrionPanelEquipo {
public:
    int actualizarSeleccion() override { return -1; }
    int elegirCiclista(int) override { return -1; }
    void setOrdenPendiente(bool) override {}
    int getModoSeguimiento() const override { return 2; }
    void setModoSeguimiento(int) override {}
    int grupoSeguido() override { return -1; }
    void seguirCiclista() override {}
    void seguirGrupo() override {}
    void elegirMeta(int) override {}
    void metaSiguiente() override {}
    void metaAnterior() override {}
    int numEtiquetas() const override { return 0; }
    float distanciaEtiqueta(int) const override { return 0.0f; }
    std::string nombreEtiqueta(int meta) const override
    {
        return meta >= 0 && meta < int(nombres.size()) ? nombres[std::size_t(meta)] : std::string();
    }
    CEventosSonido* getEventosSonido() override { return sonidos; }
    void setVelocidad(int factor) override { velocidad = factor; }
    const CInterfazContextoCarrera* getContexto() const override { return contexto; }

    int velocidad = 0;
    CEventosSonido* sonidos = nullptr;
    // What the player calls each checkpoint.
    std::vector<std::string> nombres;
    const CInterfazContextoCarrera* contexto = nullptr;
};

class EntornoPanelEquipo : public sesion_prueba::EntornoSesion {
protected:
    void SetUp() override
    {
        EntornoSesion::SetUp();
        // The race's own script, pictures, fonts and texts.
        usarInterfazInstalada();
        CTablaTextos::liberar();
        tmp.escribir("Strings.txt", leerTodo(RODALIA_INSTALL_DIR "/Strings.txt"));
        ASSERT_TRUE(CTablaTextos::cargar((tmp / "Strings.txt").c_str()));
        std::string eventos = ".Events 110 .EventsList [";
        for (int i = 0; i < 110; ++i)
            eventos += " [ e" + std::to_string(i) + ".wav ]";
        tmp.escribir("scripts/eventos_prueba.sb", eventos + " ]");
        sonidos = std::make_unique<CEventosSonido>(true, &sistemaSonido);
        ASSERT_TRUE(sonidos->cargar("scripts/eventos_prueba.sb"));
    }
    void TearDown() override
    {
        panelPrueba.reset();
        sonidos.reset();
        EntornoSesion::TearDown();
    }

    // The race started; the race HUD made the orders panel over it, active, showing the player's team.
    void empezar(std::unique_ptr<sesion_prueba::ContextoConRecorrido> propio = nullptr)
    {
        contexto = propio ? std::move(propio)
                          : std::make_unique<sesion_prueba::ContextoConRecorrido>(contextoDosEquipos(3),
                                "pistas/recta.bin");
        ASSERT_TRUE(arrancarCon());
        ASSERT_NE(interfaz(), nullptr);
        panel = interfaz()->getPanelEquipo();
        ASSERT_NE(panel, nullptr);
        frame();
    }
    // A second panel over the test's HUD, for what the race HUD's own players keep to themselves.
    void crearPanelPrueba()
    {
        hudPrueba.contexto = contexto.get();
        hudPrueba.sonidos = sonidos.get();
        panelPrueba = std::make_unique<CPanelEquipo>(&hudPrueba);
        panelPrueba->setEquipoJugador(estado().getEquipoJugador());
    }
    CInterfazCarrera* interfaz() const { return sesion ? sesion->getInterfaz() : nullptr; }
    bool arrancarCon()
    {
        sesion = std::make_unique<CSesionCarrera>(true, true);
        return sesion->iniciar(RODALIA_INSTALL_DIR, contexto.get(), true, true);
    }

    static CEstadoCarrera& estado() { return *motorIA().getEstado(); }
    // The player's riders and the rivals, by index in the race's rider list.
    int propio(int i) const { return estado().getEquipo(estado().getEquipoJugador())->ciclistas[std::size_t(i)]->numero; }
    int rival(int i) const
    {
        const int otro = estado().getEquipoJugador() == 0 ? 1 : 0;
        return estado().getEquipo(otro)->ciclistas[std::size_t(i)]->numero;
    }
    static CCiclista& ciclista(int r) { return *estado().getCiclista(r); }

    template <class T = CControl>
    static T* control(int id)
    {
        return dynamic_cast<T*>(buscarControl(CPanelEquipo::kGrupo, id));
    }
    static bool visible(int id)
    {
        for (CControl* c = control(id); c != nullptr; c = c->getPadre())
            if (c->getOculto())
                return false;
        return control(id) != nullptr;
    }
    static std::string texto(int id)
    {
        Texto* t = control<Texto>(id);
        return t ? t->getTexto() : "<missing>";
    }
    static bool pulsado(int id) { return control<Switch>(id)->getPulsado(); }
    // The piece a picture of the group chain shows, -1 for none.
    static int pieza(int id)
    {
        CControlGrafico* g = control<CControlGrafico>(id);
        CCapaGrafica* capa = g && CGestorCapas::get() ? CGestorCapas::get()->getCapa(g->getCapaFrame(0)) : nullptr;
        return capa != nullptr && g->getFrameActual() == 0 ? capa->frameActual : -1;
    }

    // One frame of the HUD: the GUI system delivers what the controls reported, then the panel draws (the second
    // panel too, or alone).
    void frame()
    {
        CGestorControles::instancia()->actualizar();
        if (!soloPanelPrueba)
            panel->dibujar();
        if (panelPrueba)
            panelPrueba->dibujar();
    }
    // The player clicks: the control reports as it does, and the frame follows.
    void pulsarSwitch(int id)
    {
        Switch* s = control<Switch>(id);
        ASSERT_NE(s, nullptr) << id;
        s->alSoltar(nullptr);
        frame();
    }
    void enviar(int id, int codigo, int valor = 0)
    {
        CControl* c = control(id);
        ASSERT_NE(c, nullptr) << id;
        CEventoControl e;
        e.codigo = codigo;
        e.id = id;
        e.control = c;
        e.valor = valor;
        c->enviarEvento(e);
        frame();
    }
    void pulsarBoton(int id) { enviar(id, EV_BOTON_PULSADO); }
    void moverRitmo(int valor)
    {
        control<Desplazador>(panel_equipo::ID_RITMO)->setPosicion(valor);
        enviar(panel_equipo::ID_RITMO, EV_DESPLAZADOR_MOVIDO, valor);
    }
    void mostrar(int r)
    {
        CRatonCarrera::getInstancia()->limpiarSeleccion();
        CRatonCarrera::getInstancia()->seleccionar(r);
        frame();
    }

    SistemaSonidoPrueba sistemaSonido;
    std::unique_ptr<CEventosSonido> sonidos;
    CPanelEquipo* panel = nullptr;
    HudPrueba hudPrueba;
    std::unique_ptr<CPanelEquipo> panelPrueba;
    // Frames draw the second panel alone (the commentary's new-message flag is read once).
    bool soloPanelPrueba = false;
};

} // namespace panel_equipo_prueba
