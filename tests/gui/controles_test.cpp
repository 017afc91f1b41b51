// Controls, groups and the GUI system driven through the input device's window messages and the manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "control_prueba.h"
#include "engine/gestor_fuentes.h"
#include "entorno_gui.h"
#include "frame/gestor_entrada.h"
#include "frame/servicios_frame.h"
#include "frame/tarea_interfaz.h"
#include "gui/capas.h"
#include "gui/gestor_controles.h"

namespace {

using namespace entorno_gui;

// These are the flags every button-like test control uses to get enter/leave and press codes.
constexpr std::uint32_t kBoton = CF_ENTRAR_SALIR | CF_PULSAR;

// Each test gets its own GUI system. Every ControlPrueba appends "name:code" entries to the shared
// registro, which log() joins for comparison.
class ControlesTest : public EntornoGui {
protected:
    void SetUp() override
    {
        EntornoGui::SetUp();
        // The system is created after the base environment and destroyed before it in TearDown, so
        // it never outlives the environment it was built on.
        gui = std::make_unique<CGestorControles>();
    }
    void TearDown() override
    {
        gui.reset();
        EntornoGui::TearDown();
    }

    // Creates a group with the given flags and shows it at once, so it takes part in input and
    // drawing from the next frame.
    int grupoMostrado(int flags = 0)
    {
        const int id = gui->crearGrupo(flags);
        gui->mostrarGrupo(id);
        return id;
    }
    // Sets the size before the position. With CF_LIMITAR, the clamp uses the final width, as with
    // 750 becoming 700 for a width of 100. With CF_RELATIVO, x and y are taken from the parent's
    // corner.
    ControlPrueba* crear(int grupo, CControl* padre, const std::string& nombre, std::uint32_t flags, int x, int y,
        int ancho, int alto)
    {
        CGrupoControles* g = gui->buscarGrupo(grupo);
        auto* c = new ControlPrueba(g, padre, nombre, registro);
        c->setFlags(flags);
        c->setId(gui->nuevoIdControl());
        if (padre != nullptr)
            padre->agregarHijo(c);
        else
            g->agregarControl(c);
        c->setAncho(ancho);
        c->setAlto(alto);
        c->setPosicion(x, y);
        return c;
    }
    // One frame at ms: the mouse message(s), the update, the drawing.
    void frame(int x, int y, bool boton, std::uint32_t ms)
    {
        // The clock is set before the mouse messages are posted, so they carry this frame's time.
        plataforma::fijarRelojManual(ms);
        raton(x, y, boton);
        gui->actualizar();
        gui->dibujar();
    }
    void frameSinRaton(std::uint32_t ms)
    {
        // This frame posts no mouse message. The tests show that such a frame delivers queued
        // events and ticks but runs no hit test against the cursor.
        plataforma::fijarRelojManual(ms);
        sinRaton();
        gui->actualizar();
        gui->dibujar();
    }
    std::string log() const
    {
        // Entries are separated by single spaces, and an empty log gives an empty string, which
        // lets cases expect "".
        std::ostringstream s;
        for (std::size_t i = 0; i < registro.size(); ++i)
            s << (i ? " " : "") << registro[i];
        return s.str();
    }

    std::unique_ptr<CGestorControles> gui;
    std::vector<std::string> registro;
};

// ---- the mouse ----

TEST_F(ControlesTest, SecuenciasDeRaton)
{
    struct Paso {
        int x, y;
        bool boton;
    };
    struct Caso {
        const char* nombre;
        std::vector<Paso> pasos;
        // This is the expected log after the whole sequence, as space-separated "name:code"
        // entries.
        const char* codigos;
    };
    // A 100 x 100 control at (100, 100): columns and rows 101-198 are inside, 98 of them.
    const std::vector<Caso> casos = {
        {"the edge pixels are outside", {{100, 150, 0}, {199, 150, 0}, {150, 100, 0}, {150, 199, 0}}, ""},
        {"first and last inside columns", {{101, 101, 0}, {198, 198, 0}, {199, 198, 0}}, "a:0 a:1"},
        {"a click", {{150, 150, 0}, {150, 150, 1}, {150, 150, 0}}, "a:0 a:2 a:3"},
        {"entering with the button held is no press", {{10, 10, 1}, {150, 150, 1}}, "a:0"},
        {"held on entering, released inside", {{10, 10, 1}, {150, 150, 1}, {150, 150, 0}}, "a:0 a:3"},
        // The release comes after the leave, so a button that resets on leaving reports no click.
        {"press, leave, release outside", {{150, 150, 0}, {150, 150, 1}, {10, 10, 1}, {10, 10, 0}},
            "a:0 a:2 a:1 a:3"},
        {"press, then out and released in one frame", {{150, 150, 0}, {150, 150, 1}, {10, 10, 0}},
            "a:0 a:2 a:3 a:1"},
        {"press, leave and come back held", {{150, 150, 0}, {150, 150, 1}, {10, 10, 1}, {150, 150, 1}, {150, 150, 0}},
            "a:0 a:2 a:1 a:0 a:2 a:3"},
        {"pressed outside, moved in and out", {{10, 10, 1}, {150, 150, 1}, {10, 10, 1}, {10, 10, 0}}, "a:0 a:1"},
    };
    // Each case resets the button with an up message and clears boton_, so no held button carries
    // over from the previous case.
    for (const Caso& c : casos) {
        gui->destruirTodo();
        registro.clear();
        mensaje(plataforma::WM_LBUTTONUP);
        boton_ = false;
        const int g = grupoMostrado();
        crear(g, nullptr, "a", kBoton, 100, 100, 100, 100);
        std::uint32_t ms = 0;
        // A first frame at (10, 10), outside the control, makes every case start with the pointer
        // out and the button up.
        frame(10, 10, false, ms);
        for (const Paso& p : c.pasos)
            frame(p.x, p.y, p.boton, ms += 40);
        EXPECT_EQ(log(), c.codigos) << c.nombre;
    }
}

TEST_F(ControlesTest, UnClicLlegaAunqueOtrosMensajesLoSigan)
{
    // Each frame: its messages in order (m a move onto the button, o a move off it, L/l left down/up, k a key, c a
    // character). A button already down on entering is no press, but one that goes down on the button in the frame
    // the pointer arrives is.
    struct Caso {
        // Each string lists one frame's messages, posted in order before a single update and draw.
        const char* nombre;
        std::vector<const char*> frames;
        const char* codigos;
    };
    const std::vector<Caso> casos = {
        {"press and release in one frame", {"m", "Ll", ""}, "a:0 a:2 a:3"},
        {"press and release followed by a key", {"m", "Llk", "k"}, "a:0 a:2 a:3"},
        {"press followed by a key, release followed by a character", {"m", "Lk", "lc"}, "a:0 a:2 a:3"},
        {"a move followed by a key", {"mk"}, "a:0"},
        {"press and release spread over frames of keys", {"m", "Lkk", "k", "lk", "k"}, "a:0 a:2 a:3"},
        {"a move onto the button and a click in one frame", {"mLl", ""}, "a:0 a:2 a:3"},
        {"a move onto the button and its press in one frame", {"mL", "l"}, "a:0 a:2 a:3"},
        {"a click on the button, then moved off, in one frame", {"mLlo", "", ""}, "a:0 a:2 a:3 a:1"},
        {"pressed off the button and moved onto it in one frame", {"oLm", "", "l"}, "a:0 a:3"},
    };
    // The button-up and frame before the control exists, plus another frame after creating it,
    // leave the system with the pointer outside and no button down.
    for (const Caso& c : casos) {
        gui->destruirTodo();
        registro.clear();
        mensaje(plataforma::WM_LBUTTONUP);
        frame(10, 10, false, 0);
        const int g = grupoMostrado();
        crear(g, nullptr, "a", kBoton, 100, 100, 100, 100);
        frame(10, 10, false, 0);
        std::uint32_t ms = 0;
        for (const char* mensajes : c.frames) {
            plataforma::fijarRelojManual(ms += 40);
            for (const char* m = mensajes; *m != '\0'; ++m) {
                // 'm', 'L' and 'l' all carry the point (150, 150), inside the control. Only 'o'
                // moves the pointer out, through moverRaton.
                const plataforma::ParamL donde = plataforma::empaquetarPalabras(150, 150);
                switch (*m) {
                case 'm': mensaje(plataforma::WM_MOUSEMOVE, 0, donde); break;
                case 'o': moverRaton(10, 10); break;
                case 'L': mensaje(plataforma::WM_LBUTTONDOWN, 0, donde); break;
                case 'l': mensaje(plataforma::WM_LBUTTONUP, 0, donde); break;
                case 'k': mensaje(plataforma::WM_KEYDOWN, 'A', 0); break;
                // Every letter not named above, which here is only 'c', becomes a character
                // message.
                default: mensaje(plataforma::WM_CHAR, 'a', 1); break;
                }
            }
            // The system gets one update for all of the frame's messages, so a press and release
            // in the same frame must both be seen.
            gui->actualizar();
            gui->dibujar();
        }
        EXPECT_EQ(log(), c.codigos) << c.nombre;
    }
}

TEST_F(ControlesTest, UnBotonMostradoBajoElCursorQuietoSePulsaSinMoverElRaton)
{
    // A click on "a" brings up another screen whose button "b" lies under the cursor, which does not move again.
    const int primero = grupoMostrado();
    // The first screen's button is clicked in place, and it later gets leave and code 11 when its
    // group is hidden.
    crear(primero, nullptr, "a", kBoton, 100, 100, 100, 100);
    frame(150, 150, false, 0);
    frame(150, 150, true, 40);
    frame(150, 150, false, 80);
    gui->ocultarGrupo(primero);
    const int segundo = grupoMostrado();
    crear(segundo, nullptr, "b", kBoton, 100, 100, 100, 100);
    // This frame has no mouse message, so b is not entered yet. Its entry shows up in the frame of
    // the down message, just before its press.
    frameSinRaton(120);
    for (const auto& [mensaje_, ms] : {std::pair{plataforma::WM_LBUTTONDOWN, 160u}, {plataforma::WM_LBUTTONUP, 200u}}) {
        plataforma::fijarRelojManual(ms);
        mensaje(mensaje_, 0, plataforma::empaquetarPalabras(150, 150));
        gui->actualizar();
        gui->dibujar();
    }
    EXPECT_EQ(log(), "a:0 a:2 a:3 a:1 a:11 b:0 b:2 b:3");
}

// The grip is kept: the press at (120, 125) grabs d at 10 and 15 from its corner. Moving to (200,
// 220) places it at (190, 205), which is relative (90, 105). Beyond the parent it clamps to 200 -
// 50 = 150.
TEST_F(ControlesTest, ArrastreConservaElAgarreYNoSaleDelPadre)
{
    const int g = grupoMostrado();
    ControlPrueba* padre = crear(g, nullptr, "p", 0, 100, 100, 200, 200);
    ControlPrueba* d = crear(g, padre, "d",
        CF_MOVER_RATON | CF_PULSAR | CF_ARRASTRABLE | CF_RELATIVO | CF_LIMITAR, 10, 10, 50, 50);
    EXPECT_EQ(d->getRect().izquierda, 110);
    frame(120, 125, false, 0);
    frame(120, 125, true, 40);
    EXPECT_TRUE(d->getArrastrando());
    frame(200, 220, true, 80);
    EXPECT_EQ(d->getXRelativa(), 90);
    EXPECT_EQ(d->getYRelativa(), 105);
    EXPECT_EQ(d->getRect().izquierda, 190);
    EXPECT_EQ(d->getRect().superior, 205);
    frame(790, 590, true, 120);
    EXPECT_EQ(d->getXRelativa(), 150); // 200 - 50
    EXPECT_EQ(d->getYRelativa(), 150);
    frame(790, 590, false, 160);
    EXPECT_FALSE(d->getArrastrando());
    // The parent moves, the relative child with it.
    padre->setPosicion(0, 0);
    EXPECT_EQ(d->getRect().izquierda, 150);
    // The right edge is inclusive: 150 + 50 - 1 = 199.
    EXPECT_EQ(d->getRect().derecha, 199);
}

// The upper control takes no mouse codes itself, yet it still shields the group below. Only after
// the upper group is hidden does b get its entry.
TEST_F(ControlesTest, UnPadreSinRatonNoRecibeNadaPeroTapaLosGruposDeAbajo)
{
    const int abajo = grupoMostrado();
    crear(abajo, nullptr, "b", kBoton, 100, 100, 100, 100);
    const int arriba = grupoMostrado();
    crear(arriba, nullptr, "t", CF_SIN_RATON | kBoton, 100, 100, 100, 100);
    frame(150, 150, false, 0);
    frame(150, 150, true, 40);
    frame(150, 150, false, 80);
    EXPECT_EQ(log(), "");
    gui->ocultarGrupo(arriba);
    frame(151, 151, false, 120);
    EXPECT_EQ(log(), "t:11 b:0");
}

// While the modal group is shown, the group below gets no codes but is still drawn. Once the modal
// group is hidden, b enters and leaves, while the group flagged GF_SIN_ENTRADA never gets a code,
// even on a press.
TEST_F(ControlesTest, GrupoModalYGrupoSinEntrada)
{
    const int abajo = grupoMostrado();
    ControlPrueba* b = crear(abajo, nullptr, "b", kBoton, 100, 100, 100, 100);
    const int sinEntrada = grupoMostrado(GF_SIN_ENTRADA);
    crear(sinEntrada, nullptr, "n", kBoton, 300, 300, 100, 100);
    const int modal = grupoMostrado(GF_MODAL);
    crear(modal, nullptr, "m", kBoton, 600, 500, 50, 50);
    frame(150, 150, false, 0);
    frame(150, 150, true, 40);
    EXPECT_EQ(log(), "");
    EXPECT_GT(b->dibujos, 0); // still drawn

    gui->ocultarGrupo(modal);
    frame(150, 150, false, 80);
    frame(350, 350, false, 120); // the group without input: never a code, not even on its first frame
    frame(350, 350, true, 160);
    frame(350, 350, false, 200);
    EXPECT_EQ(log(), "m:11 b:0 b:1");
}

// With CF_ENTRAR_ESCUCHAS, entering also queues a 115 for the control's listeners. agregarEscucha
// returns the control it found by id.
TEST_F(ControlesTest, SinActividadDelRatonNoHayPasadaPeroSeEntreganLosEventos)
{
    const int g = grupoMostrado();
    ControlPrueba* a = crear(g, nullptr, "a", kBoton | CF_ENTRAR_ESCUCHAS, 100, 100, 100, 100);
    EscuchaPrueba escucha;
    EXPECT_EQ(gui->agregarEscucha(g, a->getId(), &escucha), a);
    frame(10, 10, false, 0);
    CEventoControl e;
    e.codigo = 120;
    e.id = a->getId();
    e.control = a;
    a->enviarEvento(e);
    // The control comes under the still cursor: only a frame with mouse messages looks.
    a->setPosicion(0, 0);
    // The queued 120 is delivered in this frame, but moving the control under the cursor at (10,
    // 10) is not noticed without a mouse message.
    frameSinRaton(40);
    EXPECT_EQ(log(), "");
    EXPECT_EQ(escucha.eventos, (std::vector<std::string>{"120@" + std::to_string(a->getId())}));
    frame(10, 10, false, 80);
    EXPECT_EQ(log(), "a:0");
    EXPECT_EQ(escucha.eventos.back(), "115@" + std::to_string(a->getId()));
}

// With CF_CLIC_RETARDADO, release codes are held back. Releases 100 ms apart come out as a 9 in
// place of both releases.
TEST_F(ControlesTest, ClicRetardadoYDobleClic)
{
    const int g = grupoMostrado();
    ControlPrueba* a = crear(g, nullptr, "a", CF_PULSAR | CF_CLIC_RETARDADO, 100, 100, 100, 100);
    std::uint32_t cuando = 0;
    a->ganchos[EV_SOLTAR] = [&](ControlPrueba&, CEventoControl&) { cuando = plataforma::tiempoMs(); };
    // Two releases 100 ms apart.
    frame(150, 150, false, 0);
    // The releases at 20 and 120 ms are 100 ms apart.
    frame(150, 150, true, 10);
    frame(150, 150, false, 20);
    frame(150, 150, true, 70);
    frame(150, 150, false, 120);
    for (std::uint32_t ms = 160; ms < 1000; ms += 40)
        frame(150, 150, false, ms);
    EXPECT_EQ(log(), "a:2 a:2 a:9");

    // One release: one single click, about 250 ms later.
    registro.clear();
    // A lone release at 1020 is reported at the first 40 ms frame past 1270. The frames run 1060,
    // 1100 and so on up to 1300, so the hook records 1300.
    frame(150, 150, true, 1000);
    frame(150, 150, false, 1020);
    for (std::uint32_t ms = 1060; ms < 2000; ms += 40)
        frame(150, 150, false, ms);
    EXPECT_EQ(log(), "a:2 a:3");
    EXPECT_GT(cuando, 1020u + 250u);
    EXPECT_LE(cuando, 1020u + 250u + 40u);
}

// On a busy machine the frames that read two quick clicks are far apart, or one frame takes a whole double click:
// the clicks are judged by when the player made them (their messages' times) and none is lost.
TEST_F(ControlesTest, ClicRetardadoPorElTiempoDeLosMensajesSinPerderNinguno)
{
    // Frames without messages run through sinRaton. Clock and message times are both offset by
    // 10000 ms.
    struct Frame {
        std::uint32_t ms; // the frame's clock
        std::vector<std::pair<char, std::uint32_t>> mensajes; // L press, l release, each with its own time
    };
    struct Caso {
        const char* nombre;
        std::vector<Frame> frames;
        const char* codigos;
    };
    const Caso casos[] = {
        {"releases 100 ms apart read by frames 400 ms apart",
            {{0, {{'L', 0}, {'l', 50}, {'L', 100}, {'l', 150}}}, {400, {}}, {800, {}}, {1200, {}}}, "a:2 a:2 a:9"},
        {"a double click within one frame", {{0, {{'L', 0}, {'l', 50}, {'L', 100}, {'l', 150}}}}, "a:2 a:2 a:9"},
        {"two clicks 300 ms apart within one frame", {{0, {{'L', 0}, {'l', 50}, {'L', 300}, {'l', 350}}}},
            "a:2 a:2 a:3 a:3"},
        {"a first release read late and a second one 400 ms after it",
            {{0, {{'L', 0}}}, {300, {{'l', 20}}}, {340, {{'L', 320}}}, {430, {{'l', 420}}}}, "a:2 a:2 a:3 a:3"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A fresh system for each case means no held click or timing from the previous case can
        // carry over.
        gui.reset();
        gui = std::make_unique<CGestorControles>();
        registro.clear();
        const int g = grupoMostrado();
        crear(g, nullptr, "a", CF_PULSAR | CF_CLIC_RETARDADO, 100, 100, 100, 100);
        const plataforma::ParamL donde = plataforma::empaquetarPalabras(150, 150);
        frame(150, 150, false, 0);
        std::uint32_t ms = 0;
        for (const Frame& f : caso.frames) {
            ms = 10000 + f.ms;
            plataforma::fijarRelojManual(ms);
            for (const auto& [m, t] : f.mensajes)
                mensajeEn(10000 + t, m == 'L' ? plataforma::WM_LBUTTONDOWN : plataforma::WM_LBUTTONUP, 0, donde);
            if (f.mensajes.empty())
                sinRaton();
            gui->actualizar();
            gui->dibujar();
        }
        // Forty more 40 ms frames, 1600 ms in all, let any held single click pass its delay before
        // the log is checked.
        for (int i = 0; i < 40; ++i)
            frameSinRaton(ms += 40);
        EXPECT_EQ(log(), caso.codigos);
    }
}

// With 40 ms frames at i * 40, ticks land on frames 3, 6 and 9, that is 120, 240 and 360 ms, and
// each one carries the value 120.
TEST_F(ControlesTest, TicksCadaTercerFrameCon120)
{
    const int g = grupoMostrado();
    ControlPrueba* a = crear(g, nullptr, "a", CF_TICK, 0, 0, 10, 10);
    std::vector<int> frames;
    for (int i = 0; i < 12; ++i) {
        const std::size_t antes = a->recibidos.size();
        frameSinRaton(std::uint32_t(i) * 40);
        if (a->recibidos.size() > antes) {
            frames.push_back(i);
            EXPECT_EQ(a->recibidos.back().codigo, EV_TICK);
            EXPECT_EQ(a->recibidos.back().valor, 120);
        }
    }
    EXPECT_EQ(frames, (std::vector<int>{3, 6, 9}));
}

// ---- the event queue ----

TEST_F(ControlesTest, ColaEnOrdenConLoEncoladoDuranteLaEntregaYLoAnulado)
{
    const int g = grupoMostrado();
    ControlPrueba* a = crear(g, nullptr, "a", 0, 0, 0, 10, 10);
    ControlPrueba* b = crear(g, nullptr, "b", 0, 20, 0, 10, 10);
    ControlPrueba* c = crear(g, nullptr, "c", 0, 40, 0, 10, 10);
    EscuchaPrueba uno;
    auto dos = std::make_unique<EscuchaPrueba>();
    a->agregarEscuchaDirecta(&uno);
    b->agregarEscuchaDirecta(&uno);
    c->agregarEscuchaDirecta(dos.get());
    auto enviar = [](ControlPrueba* ctl, int codigo) {
        CEventoControl e;
        e.codigo = codigo;
        e.id = codigo;
        e.control = ctl;
        ctl->enviarEvento(e);
    };
    uno.alRecibir = [&](CEventoControl& e) {
        if (e.codigo == 1)
            enviar(a, 4); // delivered in this pass, after the ones waiting
    };
    // Six events are queued in all. Removing b drops 2 and 6, destroying dos drops 5, and the 4
    // queued during delivery of 1 follows 3, giving 1, 3, 4.
    enviar(a, 1);
    enviar(b, 2);
    enviar(a, 3);
    enviar(c, 5);
    enviar(b, 6);
    gui->quitarControlDeGrupo(g, b); // its events go with it
    dos.reset();                     // and so do a gone listener's
    frameSinRaton(0);
    EXPECT_EQ(uno.eventos, (std::vector<std::string>{"1@1", "3@3", "4@4"}));
    EXPECT_EQ(gui->numEventosEnCola(), 0u);
    // Destroying the listener also took it out of c's listener list.
    EXPECT_TRUE(c->getEscuchas().empty());
}

// ---- placement, sizes, hiding ----

TEST_F(ControlesTest, AnclasRecorteEHijosRelativos)
{
    // Anchors 1 to 9 run left to right, then top to bottom, across an 800 x 600 area. For example,
    // anchor 2 gives x = (800 - 100) / 2 + 5 = 355 and anchor 7 gives y = 600 - 50 + 7 = 557.
    const int g = grupoMostrado();
    const int esperado[9][2] = {
        {5, 7}, {355, 7}, {705, 7}, {5, 282}, {355, 282}, {705, 282}, {5, 557}, {355, 557}, {705, 557}};
    for (int ancla = 1; ancla <= 9; ++ancla) {
        CParamControl p;
        p.flags = 0;
        p.x = 5;
        p.y = 7;
        p.ancla = ancla;
        p.ancho = 100;
        p.alto = 50;
        auto* c = new ControlPrueba(gui->buscarGrupo(g), nullptr, p, registro);
        gui->buscarGrupo(g)->agregarControl(c);
        EXPECT_EQ(c->getRect().izquierda, esperado[ancla - 1][0]) << ancla;
        EXPECT_EQ(c->getRect().superior, esperado[ancla - 1][1]) << ancla;
        // Right and bottom edges are inclusive: left + width - 1.
        EXPECT_EQ(c->getRect().derecha, esperado[ancla - 1][0] + 99) << ancla;
        EXPECT_EQ(c->getRect().inferior, esperado[ancla - 1][1] + 49) << ancla;
    }

    ControlPrueba* padre = crear(g, nullptr, "p", 0, 100, 100, 200, 100);
    CParamControl p;
    p.flags = CF_RELATIVO;
    p.ancla = 5;
    p.ancho = 50;
    p.alto = 20;
    auto* hijo = new ControlPrueba(gui->buscarGrupo(g), padre, p, registro);
    padre->agregarHijo(hijo);
    // Anchor 5 centres the child in its 200 x 100 parent: (200 - 50) / 2 = 75 and (100 - 20) / 2 =
    // 40, which puts it on screen at (175, 140).
    EXPECT_EQ(hijo->getXRelativa(), 75);
    EXPECT_EQ(hijo->getYRelativa(), 40);
    EXPECT_EQ(hijo->getRect().izquierda, 175);
    EXPECT_EQ(hijo->getRect().superior, 140);

    CParamControl r;
    r.flags = CF_AVISAR_TAMANO;
    r.tamanoRelativo = true;
    r.ancho = -20;
    auto* relativo = new ControlPrueba(gui->buscarGrupo(g), padre, r, registro);
    padre->agregarHijo(relativo);
    // With tamanoRelativo, a width of -20 means the parent's 200 minus 20. The height comes out
    // equal to the parent's 100.
    EXPECT_EQ(relativo->getRect().ancho, 180);
    EXPECT_EQ(relativo->getRect().alto, 100);
    ASSERT_FALSE(relativo->recibidos.empty());
    EXPECT_EQ(relativo->recibidos.back().codigo, EV_CAMBIAR_TAMANO);
    EXPECT_EQ(relativo->recibidos.back().valor, 100); // height, then width
    EXPECT_EQ(relativo->recibidos.back().extra, 180);

    ControlPrueba* limitado = crear(g, nullptr, "l", CF_LIMITAR | CF_AVISAR_MOVER, 0, 0, 100, 40);
    limitado->setPosicion(750, -5);
    // CF_LIMITAR keeps the control on screen: 750 + 100 would pass 800, so x becomes 700, and y =
    // -5 becomes 0. The move notice carries the clamped x.
    EXPECT_EQ(limitado->getRect().izquierda, 700);
    EXPECT_EQ(limitado->getRect().superior, 0);
    EXPECT_EQ(limitado->recibidos.back().codigo, EV_MOVER);
    EXPECT_EQ(limitado->recibidos.back().valor, 700);
    limitado->setX(-40);
    EXPECT_EQ(limitado->getRect().izquierda, 0);
}

TEST_F(ControlesTest, CuentasDeOcultacion)
{
    const int g = grupoMostrado();
    ControlPrueba* p = crear(g, nullptr, "p", 0, 0, 0, 100, 100);
    ControlPrueba* c = crear(g, p, "c", 0, 0, 0, 50, 50);
    ControlPrueba* n = crear(g, c, "n", 0, 0, 0, 10, 10);
    ControlPrueba* h = crear(g, p, "h", 0, 0, 0, 50, 50);
    c->setOculto(true);
    p->setOculto(true);
    // Hiding is counted: c is hidden once by itself and once through p. n, below c, gets the same
    // count of 2.
    EXPECT_EQ(c->getCuentaOculto(), 2);
    EXPECT_EQ(n->getCuentaOculto(), 2);
    p->setOculto(false);
    EXPECT_FALSE(p->getOculto());
    EXPECT_FALSE(h->getOculto());
    EXPECT_TRUE(c->getOculto()); // hidden by itself: stays
    EXPECT_TRUE(n->getOculto());
    c->setOculto(false);
    EXPECT_FALSE(c->getOculto());
    EXPECT_FALSE(n->getOculto());
    EXPECT_EQ(n->getCuentaOculto(), 0);
    p->setOculto(false); // the same state again: nothing
    // Hiding p sends 11 to p and every descendant, c and n included, even though they were already
    // hidden. Showing p sends 10 only where the count reached zero (p, h). Showing c then reaches
    // c and n.
    EXPECT_EQ(log(), "c:11 n:11 p:11 c:11 n:11 h:11 p:10 h:10 c:10 n:10");

    // Hiding a control the mouse is in makes it leave.
    registro.clear();
    // h gets button flags only now, and the cursor at (20, 20) lies inside it while c is hidden.
    h->setFlags(kBoton);
    frame(20, 20, false, 0);
    EXPECT_EQ(h->getEstadoRaton(), 1);
    h->setOculto(true);
    EXPECT_EQ(log(), "h:0 h:1 h:11");
    EXPECT_EQ(h->getEstadoRaton(), 0);
}

TEST_F(ControlesTest, HijoConAvisoYListaDeOclusion)
{
    const int g = grupoMostrado();
    ControlPrueba* p = crear(g, nullptr, "p", CF_AVISAR_HIJO, 0, 0, 100, 100);
    ControlPrueba* c = crear(g, p, "c", 0, 0, 0, 10, 10);
    // Adding c to a parent with CF_AVISAR_HIJO sends the parent exactly one notice, carrying the
    // child's id and pointer.
    ASSERT_EQ(p->recibidos.size(), 1u);
    EXPECT_EQ(p->recibidos[0].codigo, EV_AGREGAR_HIJO);
    EXPECT_EQ(p->recibidos[0].id, c->getId());
    EXPECT_EQ(p->recibidos[0].control, c);

    ListaOclusion lista;
    RectControl grande{200, 0, 0, 200, 201, 201};
    RectControl dentro{150, 50, 50, 150, 101, 101};
    RectControl borde{150, 0, 50, 150, 101, 151}; // a corner on the edge: not inside
    lista.agregar(grande);
    lista.agregar(dentro);
    lista.agregar(borde);
    // The rect lying inside the large one is not added. The one touching the edge is kept, leaving
    // two of three.
    EXPECT_EQ(lista.rects().size(), 2u);
    EXPECT_TRUE(lista.cubre(1, 1));
    EXPECT_FALSE(lista.cubre(0, 50));
}

// ---- the GUI system ----

TEST_F(ControlesTest, IdsYOrdenDeLosGrupos)
{
    // Group ids start at 10000 and control ids at 100000, each increasing by one.
    EXPECT_EQ(gui->crearGrupo(0), 10000);
    EXPECT_EQ(gui->crearGrupo(GF_AL_FRENTE), 10001);
    EXPECT_EQ(gui->crearGrupo(0), 10002);
    EXPECT_EQ(gui->nuevoIdControl(), 100000);
    EXPECT_EQ(gui->nuevoIdControl(), 100001);
    gui->mostrarGrupo(10000);
    gui->mostrarGrupo(10001);
    gui->mostrarGrupo(10002);
    // Showing a group that is already shown leaves the order unchanged.
    gui->mostrarGrupo(10000); // shown already: stays first
    auto ids = [&] {
        std::vector<int> r;
        for (CGrupoControles* g : gui->getMostrados())
            r.push_back(g->getId());
        return r;
    };
    EXPECT_EQ(ids(), (std::vector<int>{10000, 10001, 10002}));
    gui->traerAlFrente(10000); // no 0x02
    EXPECT_EQ(ids(), (std::vector<int>{10000, 10001, 10002}));
    gui->traerAlFrente(10001);
    EXPECT_EQ(ids(), (std::vector<int>{10000, 10002, 10001}));
    // enviarAlFondo moves the group to the start of the list even though it lacks GF_AL_FRENTE,
    // while traerAlFrente moved only the group that has the flag.
    gui->enviarAlFondo(10002);
    EXPECT_EQ(ids(), (std::vector<int>{10002, 10000, 10001}));
    gui->ocultarGrupo(10000);
    gui->ocultarGrupo(10000);
    EXPECT_EQ(ids(), (std::vector<int>{10002, 10001}));

    // Ids without a group.
    EXPECT_EQ(gui->buscarGrupo(555), nullptr);
    // Every call with an unknown group id returns null or false, or does nothing, and the shown
    // list stays as it was.
    EXPECT_EQ(gui->agregarEscucha(555, 1, nullptr), nullptr);
    EXPECT_FALSE(gui->quitarEscucha(555, 1, nullptr));
    EXPECT_FALSE(gui->quitarControlDeGrupo(555, nullptr));
    gui->mostrarGrupo(555);
    gui->ocultarGrupo(555);
    gui->traerAlFrente(555);
    gui->enviarAlFondo(555);
    gui->destruirGrupo(555);
    gui->destruirControlesGrupo(555);
    EXPECT_EQ(ids(), (std::vector<int>{10002, 10001}));

    // A press on a group with 0x02 brings it to the front.
    crear(10002, nullptr, "a", kBoton, 100, 100, 100, 100);
    // The front-flagged group is sent to the start of the list. Pressing its control at (350, 350)
    // then moves it to the end, which is the front, since groups draw in list order.
    const int frente = gui->crearGrupo(GF_AL_FRENTE);
    crear(frente, nullptr, "f", kBoton, 300, 300, 100, 100);
    gui->mostrarGrupo(frente);
    gui->enviarAlFondo(frente);
    frame(350, 350, false, 0);
    frame(350, 350, true, 40);
    EXPECT_EQ(ids().back(), frente);
}

TEST_F(ControlesTest, CapturaExclusiva)
{
    const int g = grupoMostrado();
    ControlPrueba* a = crear(g, nullptr, "a", kBoton, 100, 100, 100, 100);
    ControlPrueba* b = crear(g, nullptr, "b", kBoton, 300, 300, 100, 100);
    a->setCapturaRaton(true);
    b->setCapturaRaton(true);
    // Only the first request wins: b's request while a holds the capture is refused.
    EXPECT_TRUE(a->getCapturaExclusiva());
    EXPECT_FALSE(b->getCapturaExclusiva());
    EXPECT_EQ(gui->getCapturado(), a);
    frame(10, 10, false, 0);
    EXPECT_TRUE(gui->getCapturaMantenida());
    // A press outside the captured control still reaches it as code 2, with 10 as its value, and
    // the capture is released.
    frame(10, 10, true, 40); // pressed outside: told, and the capture goes
    EXPECT_EQ(log(), "a:2");
    EXPECT_EQ(a->recibidos.back().valor, 10);
    EXPECT_EQ(gui->getCapturado(), nullptr);
    EXPECT_FALSE(a->getCapturaExclusiva());
    frame(10, 10, false, 80);

    // A control destroyed while it holds the capture gives it back.
    b->setCapturaRaton(true);
    EXPECT_EQ(gui->getCapturado(), b);
    // Removing the control that holds the capture clears it. The frames after that run over the
    // removed control's old place.
    gui->quitarControl(b);
    EXPECT_EQ(gui->getCapturado(), nullptr);
    frame(350, 350, false, 120);
    frame(350, 350, true, 160);
}

TEST_F(ControlesTest, FuentePorDefectoDeCualquierLargo)
{
    // A directly built system defaults to "Ocr10.dat". A 5000-character name is stored whole.
    EXPECT_EQ(gui->getFuentePorDefecto(), "Ocr10.dat");
    const std::string largo(5000, 'f');
    gui->setFuentePorDefecto(largo.c_str());
    EXPECT_EQ(gui->getFuentePorDefecto(), largo);
    EXPECT_EQ(CGestorControles::instancia(), gui.get());
    // The layer manager exists exactly as long as the GUI system, and the same holds for the
    // system's instance pointer.
    EXPECT_TRUE(CGestorCapas::presente());
    gui.reset();
    EXPECT_EQ(CGestorControles::instancia(), nullptr);
    EXPECT_FALSE(CGestorCapas::presente());
}

TEST_F(ControlesTest, ElPlanificadorLlevaElSistemaDeVerdad)
{
    gui.reset();
    // Built through the frame service and input manager, the system defaults to "ocr12.dat"
    // instead.
    conectarServicioGui();
    ASSERT_TRUE(crearGestorEntrada());
    CGestorControles* sistema = CGestorControles::instancia();
    ASSERT_NE(sistema, nullptr);
    EXPECT_EQ(static_cast<CServicioGui*>(sistema), getGestorEntrada()->getGestorControles());
    EXPECT_EQ(sistema->getFuentePorDefecto(), "ocr12.dat");
    const int g = sistema->crearGrupo(0);
    sistema->mostrarGrupo(g);
    auto* a = new ControlPrueba(sistema->buscarGrupo(g), nullptr, "a", registro);
    a->setFlags(kBoton);
    sistema->buscarGrupo(g)->agregarControl(a);
    a->setAncho(100);
    a->setAlto(100);
    a->setPosicion(100, 100);
    moverRaton(150, 150);
    // One input pass followed by the after-tasks pass both enters a and draws it.
    getGestorEntrada()->pasadaEntrada();
    getGestorEntrada()->pasadaTareasDespues();
    EXPECT_EQ(log(), "a:0");
    EXPECT_GT(a->dibujos, 0);
    destruirGestorEntrada();
    desconectarServicioGui();
    // Tearing down in the reverse order clears the service's create hook and the instance.
    EXPECT_FALSE(serviciosFrame().crearGui);
    EXPECT_EQ(CGestorControles::instancia(), nullptr);
}

// ---- handlers that destroy what the passes walk ----

TEST_F(ControlesTest, UnaPulsacionQueDestruyeSuPropioGrupo)
{
    // The lower group covers the whole 800 x 600 screen, so any code reaching it would show in the
    // log.
    const int abajo = grupoMostrado();
    crear(abajo, nullptr, "b", kBoton, 0, 0, 800, 600);
    const int g = grupoMostrado();
    ControlPrueba* p = crear(g, nullptr, "p", kBoton | CF_SUBIR_EVENTOS, 100, 100, 200, 200);
    ControlPrueba* a = crear(g, p, "a", kBoton | CF_SUBIR_EVENTOS, 150, 150, 50, 50);
    EscuchaPrueba escucha;
    a->agregarEscuchaDirecta(&escucha);
    // The press handler queues an event and then destroys its own group. The log and listener show
    // that the pass stops at once, with no code for the parent, no code for the lower group and no
    // delivery of the queued event.
    a->ganchos[EV_PULSAR] = [&](ControlPrueba&, CEventoControl&) {
        CEventoControl e;
        e.codigo = 120;
        e.control = a;
        a->enviarEvento(e);
        gui->destruirGrupo(g);
    };
    frame(170, 170, false, 0);
    registro.clear();
    frame(170, 170, true, 40);
    EXPECT_EQ(log(), "a:2"); // nothing after: neither the parent nor the group below this frame
    EXPECT_TRUE(escucha.eventos.empty());
    EXPECT_EQ(gui->buscarGrupo(g), nullptr);
    frame(170, 170, false, 80);
    frame(171, 171, false, 120);
    // The lower group receives codes again afterwards, and the log shows it entered once the
    // pointer moves to (171, 171).
    EXPECT_EQ(log(), "a:2 b:0");
}

// The tick comes in the frame at 200 ms, and its handler destroys both shown groups. Each sibling
// control is drawn only in the first frame.
TEST_F(ControlesTest, UnTickQueDestruyeSuPropioGrupoYOtro)
{
    const int primero = grupoMostrado();
    ControlPrueba* a = crear(primero, nullptr, "a", CF_TICK, 0, 0, 10, 10);
    ControlPrueba* hermano = crear(primero, nullptr, "h", 0, 20, 0, 10, 10);
    const int segundo = grupoMostrado();
    ControlPrueba* otro = crear(segundo, nullptr, "o", 0, 40, 0, 10, 10);
    a->ganchos[EV_TICK] = [&](ControlPrueba&, CEventoControl&) {
        gui->destruirGrupo(segundo);
        gui->destruirGrupo(primero);
    };
    int dibujosHermano = 0;
    int dibujosOtro = 0;
    hermano->alDibujar = [&](ControlPrueba&) { ++dibujosHermano; };
    otro->alDibujar = [&](ControlPrueba&) { ++dibujosOtro; };
    frameSinRaton(0);
    frameSinRaton(200); // the tick: nothing is drawn after it
    frameSinRaton(400);
    EXPECT_EQ(gui->getMostrados().size(), 0u);
    EXPECT_EQ(dibujosHermano, 1);
    EXPECT_EQ(dibujosOtro, 1);
}

TEST_F(ControlesTest, ManejadoresQueQuitanSuControlOcultanGruposODestruyenDuranteLaEntrega)
{
    const int abajo = grupoMostrado();
    ControlPrueba* b = crear(abajo, nullptr, "b", kBoton, 0, 0, 800, 600);
    const int g = grupoMostrado();
    ControlPrueba* p = crear(g, nullptr, "p", kBoton, 100, 100, 200, 200);
    ControlPrueba* a = crear(g, p, "a", kBoton, 150, 150, 50, 50);
    // Entering removes the control itself from its parent.
    a->ganchos[EV_ENTRAR] = [&](ControlPrueba& yo, CEventoControl&) { gui->quitarControl(&yo); };
    // The control removes itself in its enter handler. The enter is logged and the parent is left
    // with no children.
    frame(170, 170, false, 0);
    EXPECT_EQ(log(), "a:0");
    EXPECT_TRUE(p->getHijos().empty());
    // The parent hides the group below while it is entered: the walk stops.
    p->ganchos[EV_ENTRAR] = [&](ControlPrueba&, CEventoControl&) { gui->ocultarGrupo(abajo); };
    // The parent's enter hides the lower group: b gets code 11 and is hidden.
    frame(171, 171, false, 40);
    EXPECT_EQ(log(), "a:0 p:0 b:11");
    EXPECT_TRUE(b->getOculto());

    // A listener destroys the group while events of its controls wait.
    EscuchaPrueba escucha;
    // Two events wait when the listener destroys their group on the first one, so the second is
    // dropped.
    p->agregarEscuchaDirecta(&escucha);
    escucha.alRecibir = [&](CEventoControl&) { gui->destruirGrupo(g); };
    CEventoControl e;
    e.codigo = 120;
    e.control = p;
    p->enviarEvento(e);
    p->enviarEvento(e);
    frameSinRaton(80);
    EXPECT_EQ(escucha.eventos.size(), 1u);
}

} // namespace

namespace {

using namespace entorno_gui;

// The default font comes from the font table by name, whatever its length, and the textures a control makes
// go with it.
TEST_F(ControlesTest, FuenteYTexturasPropias)
{
    // A texture made by a control is loaded with a surface, minification filter 1 and one
    // reference. That reference goes when the control is removed.
    const int g = grupoMostrado();
    ControlPrueba* a = crear(g, nullptr, "a", 0, 0, 0, 10, 10);
    tmp.escribir("propia.tga", tga32(8, 8, 0xFFFFFFFF));
    const int t = a->crearTexturaPropia("propia.tga");
    ASSERT_GE(t, 0);
    CTexture* textura = getGestorTexturas()->getTextura(t);
    EXPECT_NE(textura->getSuperficie(), -1);
    EXPECT_EQ(textura->filtroMin, 1);
    EXPECT_EQ(textura->referencias(), 1);
    EXPECT_EQ(a->crearTexturaPropia("no_existe.tga"), -1);
    // A non-negative font index is returned as is. -1 asks for the default font, which gives -1
    // while no font table exists.
    EXPECT_EQ(a->resolverFuente(3), 3);
    EXPECT_EQ(a->resolverFuente(-1), -1); // no font table

    CSistemaFicheros::agregarRaiz(RODALIA_INSTALL_DIR, "./");
    CGestorFuentes::crear();
    CGestorFuentes::agregarRuta("./gfx/fonts/");
    // Once the font table has a path, the default name resolves, and it resolves to the same index
    // each time. A 300-character unknown name gives -1, and "ocr12.dat" gives a different index.
    const int ocr10 = a->resolverFuente(-1);
    EXPECT_GE(ocr10, 0);
    EXPECT_EQ(a->resolverFuente(-1), ocr10);
    gui->setFuentePorDefecto(std::string(300, 'x').c_str());
    EXPECT_EQ(a->resolverFuente(-1), -1);
    gui->setFuentePorDefecto("ocr12.dat");
    EXPECT_GE(a->resolverFuente(-1), 0);
    EXPECT_NE(a->resolverFuente(-1), ocr10);
    CGestorFuentes::liberar();

    gui->quitarControl(a);
    EXPECT_EQ(textura->referencias(), 0);
}

} // namespace

namespace {

using namespace entorno_gui;

// A HUD panel is a frame task and a control listener with one event function for both.
class PanelPrueba : public CTareaInterfaz, public CEscuchaControl {
public:
    // Only procesarEvento does anything: it records each code. The task hooks are empty, so the
    // object serves purely as a listener.
    void procesarEvento(CEventoControl* e) override { codigos.push_back(e->codigo); }
    void dibujar() override {}
    void dibujarDespues() override {}
    void dibujarTercerPase() override {}
    void alActivar() override {}
    void alDesactivar() override {}
    std::vector<int> codigos;
};

TEST_F(ControlesTest, UnPanelEsTareaYEscuchaConUnaSolaFuncion)
{
    const int g = grupoMostrado();
    ControlPrueba* a = crear(g, nullptr, "a", kBoton | CF_ENTRAR_ESCUCHAS | CF_SALIR_ESCUCHAS, 100, 100, 100, 100);
    {
        // The panel lives only inside this block: entering and leaving give it the two listener
        // codes, and re-entering adds a third.
        PanelPrueba panel;
        EXPECT_EQ(gui->agregarEscucha(g, a->getId(), &panel), a);
        frame(150, 150, false, 0);
        frame(10, 10, false, 40);
        EXPECT_EQ(panel.codigos, (std::vector<int>{EV_ENTRAR_ESCUCHAS, EV_SALIR_ESCUCHAS}));
        frame(150, 150, false, 80);
        EXPECT_EQ(panel.codigos.size(), 3u);
    }
    // The panel went: the control forgot it, and leaving queues nothing for it.
    EXPECT_TRUE(a->getEscuchas().empty());
    frame(10, 10, false, 120);
    EXPECT_EQ(gui->numEventosEnCola(), 0u);
}

} // namespace

namespace {

using namespace entorno_gui;

// A press that hides its own group: the lock the press took goes with the hiding, so the mouse still works.
TEST_F(ControlesTest, OcultarTrasPulsarDevuelveElRaton)
{
    // The lower group fills the screen, so the log shows when the mouse reaches it again.
    const int abajo = grupoMostrado();
    crear(abajo, nullptr, "b", kBoton, 0, 0, 800, 600);
    const int g = grupoMostrado();
    ControlPrueba* a = crear(g, nullptr, "a", kBoton | CF_MOVER_RATON | CF_ARRASTRABLE, 100, 100, 100, 100);
    a->ganchos[EV_PULSAR] = [&](ControlPrueba&, CEventoControl&) { gui->ocultarGrupo(g); };
    frame(150, 150, false, 0);
    frame(150, 150, true, 40);
    EXPECT_TRUE(a->getOculto());
    EXPECT_FALSE(a->getArrastrando());
    EXPECT_EQ(getDispositivoEntrada()->getBloqueosRaton(), 0);
    frame(150, 150, false, 80);
    frame(151, 151, true, 120);
    // Hiding during the press gives a leave and then 11. Afterwards the mouse lock count is zero,
    // and b takes both entry and press.
    EXPECT_EQ(log(), "a:0 a:2 a:1 a:11 b:0 b:2");
}

} // namespace

namespace {

using namespace entorno_gui;

// The system draws in screen space: identity world and view before the groups, which draw in list order; the
// control outlines show only while the debug switch is on.
TEST_F(ControlesTest, DibujoConTransformacionesIdentidadYContornos)
{
    // Both controls are 10 x 10 at the origin, in two groups shown in that order.
    const int g1 = grupoMostrado();
    ControlPrueba* a = crear(g1, nullptr, "a", 0, 0, 0, 10, 10);
    const int g2 = grupoMostrado();
    ControlPrueba* b = crear(g2, nullptr, "b", 0, 0, 0, 10, 10);
    std::vector<std::string> orden;
    a->alDibujar = [&](ControlPrueba& c) {
        orden.push_back("a");
        c.dibujarContorno(0xFF00FF00);
    };
    b->alDibujar = [&](ControlPrueba&) { orden.push_back("b"); };
    // Emptying the recorder first makes the two transformation calls the first entries of this
    // draw. Each one is a 4 x 4 identity written row by row.
    grabadora->vaciarRegistro();
    gui->dibujar();
    EXPECT_EQ(orden, (std::vector<std::string>{"a", "b"}));
    const std::string identidad = " 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1";
    ASSERT_GE(grabadora->registro.size(), 2u);
    EXPECT_EQ(grabadora->registro[0], "setTransformacion Mundo" + identidad);
    EXPECT_EQ(grabadora->registro[1], "setTransformacion Vista" + identidad);
    EXPECT_TRUE(grabadora->dibujos.empty());

    // The switch is reset right after the one draw. With it on, a's outline is one line draw,
    // whose second vertex lies at a's width, 10.
    g_contornosInterfaz = true;
    gui->dibujar();
    g_contornosInterfaz = false;
    ASSERT_EQ(grabadora->dibujos.size(), 1u);
    EXPECT_EQ(grabadora->dibujos[0].primitiva, plataforma::Primitiva::Lineas);
    EXPECT_EQ(grabadora->dibujos[0].vertices[1].x, 10.0f);

    gui->ocultarGrupo(g1);
    orden.clear();
    gui->dibujar();
    EXPECT_EQ(orden, (std::vector<std::string>{"b"}));

    // Everything destroyed takes the layer items along.
    const int capa = CGestorCapas::get()->crearVacia(5, 5);
    // destruirTodo also removes the layer created just before it, empties the shown list and
    // forgets the groups.
    gui->destruirTodo();
    EXPECT_EQ(CGestorCapas::get()->getCapa(capa), nullptr);
    EXPECT_TRUE(gui->getMostrados().empty());
    EXPECT_EQ(gui->buscarGrupo(g2), nullptr);
}

} // namespace

namespace {

// A control is found by id at any depth of its group's trees, the first in depth-first order when two share it;
// an id no control carries finds nothing.
TEST_F(ControlesTest, UnControlSeEncuentraPorIdEnCualquierNivelDelGrupo)
{
    // nieto and otraRaiz share the id 7000.
    const int g = grupoMostrado();
    ControlPrueba* raiz = crear(g, nullptr, "raiz", 0, 0, 0, 100, 100);
    ControlPrueba* hijo = crear(g, raiz, "hijo", 0, 0, 0, 50, 50);
    ControlPrueba* nieto = crear(g, hijo, "nieto", 0, 0, 0, 20, 20);
    ControlPrueba* otraRaiz = crear(g, nullptr, "otra", 0, 200, 0, 100, 100);
    nieto->setId(7000);
    otraRaiz->setId(7000);
    CGrupoControles* grupo = gui->buscarGrupo(g);
    EXPECT_EQ(grupo->buscarId(hijo->getId()), hijo);
    // The search visits raiz's whole subtree before the next root, so nieto is found first.
    EXPECT_EQ(grupo->buscarId(7000), nieto);
    EXPECT_EQ(raiz->buscarId(raiz->getId()), raiz);
    EXPECT_EQ(hijo->buscarId(7000), nieto);
    EXPECT_EQ(grupo->buscarId(7001), nullptr);
    // A control searches only itself and its descendants, so nieto cannot find its own parent.
    EXPECT_EQ(nieto->buscarId(hijo->getId()), nullptr);
}

} // namespace
