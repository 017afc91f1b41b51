// Tooltips, buttons, switches and static images driven by window messages and the manual clock, checked through
// the vertices they draw and the events their listeners get.
#include <gtest/gtest.h>

#include "entorno_controles.h"
#include "gui/capas.h"

namespace {

using namespace entorno_gui;

// Fixture for image-based controls. Each test drives frames through the fixture's frame and
// mensaje helpers, then reads the recording layer and escucha.
class ControlesImagenTest : public EntornoControles {
protected:
    // One group 1 with the script's controls, shown.
    CGrupoControles* cargarGrupo(const std::string& controles)
    {
        // The wrapper sets a global font and puts the controls in group 1, and cargar must report
        // 1.
        EXPECT_EQ(
            cargar("[GLOBAL:g] {\n font = redonda.dat\n}\n[GRUPOS:g] {\n [a:G] {\n id = 1\n" + controles + "\n }\n}\n"),
            1);
        gui->mostrarGrupo(1);
        return gui->buscarGrupo(1);
    }
    // The fills drawn in that colour, as "x,y wxh".
    std::vector<std::string> rellenos(std::uint32_t color) const
    {
        std::vector<std::string> r;
        // Unlike the bar test's filter, this one does not check the primitive. Any untextured
        // four-vertex draw whose vertex 0 has the colour counts, written from top left vertex 2
        // and bottom right vertex 0.
        for (const Dibujo& d : grabadora->dibujos)
            if (d.textura == -1 && d.vertices.size() == 4 && d.vertices[0].color == color)
                r.push_back(std::to_string(int(d.vertices[2].x)) + "," + std::to_string(int(d.vertices[2].y)) + " " +
                            std::to_string(int(d.vertices[0].x - d.vertices[2].x)) + "x" +
                            std::to_string(int(d.vertices[0].y - d.vertices[2].y)));
        return r;
    }
    static std::string unir(const std::vector<std::string>& v)
    {
        std::string s;
        for (const std::string& e : v)
            s += (s.empty() ? "" : " ") + e;
        return s;
    }
    // The caption's glyph placements, in order, as "x,y".
    static std::string posicionesEtiqueta(const Boton* b)
    {
        std::string s;
        const Texto* t = b->getEtiqueta();
        for (int i = 0; i < t->getNumColocados(); ++i)
            s += (s.empty() ? "" : " ") + std::to_string(t->getColocados()[std::size_t(i)].x) + "," +
                 std::to_string(t->getColocados()[std::size_t(i)].y);
        return s;
    }
    // Attached per test with agregarEscuchaDirecta, and cases clear eventos themselves.
    EscuchaPrueba escucha;
};

// The tooltip's fill, the same word colorRGB(190, 240, 240) gives in the layers test.
constexpr std::uint32_t kFondoTooltip = 0xFFBEF0F0;

TEST_F(ControlesImagenTest, Tooltip)
{
    struct Caso {
        const char* nombre;
        int modo;
        int espera;
        int ratonX, ratonY;
        // Fills of the box per frame after the enter at 40 ms: at 40, 41, 140, 141.
        const char* cajas[4];
        const char* eventos;
    };
    // The mouse at 150,150 puts the box 15 px right and down, at 165,165, 24 x 13 for "ab". With
    // delay 100 and entry at 40, the box is not up at 140, exactly 100 ms later, only at 141. Near
    // the corner, 790,595 would give 805,610, and the box is moved to 777,587 instead.
    const Caso casos[] = {
        {"delay 0 shows on the next frame", 0x40C, 0, 150, 150, {"", "165,165 24x13", "165,165 24x13", "165,165 24x13"},
            ""},
        {"delay 100 shows once exceeded", 0x40C, 100, 150, 150, {"", "", "", "165,165 24x13"}, ""},
        {"pulled back inside the screen corner", 0x40C, 0, 790, 595,
            {"", "777,587 24x13", "777,587 24x13", "777,587 24x13"}, ""},
        {"events only", 0x80C, 0, 150, 150, {"", "", "", ""}, "112@8 113@8"},
    };
    for (const Caso& c : casos) {
        gui->destruirTodo();
        escucha.eventos.clear();
        // A 700 x 500 static at 100,100 covers every mouse position the cases use. The modo word
        // carries the tooltip behaviour checked below.
        CGrupoControles* g = cargarGrupo("[b:CONTROL] {\n Tipo = Estatico\n id = 8\n modo = " + std::to_string(c.modo) +
                                         "\n cx = 100\n cy = 100\n ancho = 700\n"
                                         " alto = 500\n [TOOLTIP:t] {\n texto = ab\n espera = " +
                                         std::to_string(c.espera) + "\n font = nada.dat\n }\n}\n");
        CControl* b = g->getControles()[0];
        EXPECT_EQ(b->getRect().izquierda, 100);
        EXPECT_EQ(b->getRect().ancho, 700);
        ASSERT_NE(b->getTooltip(), nullptr) << c.nombre;
        EXPECT_STREQ(b->getTooltip()->getTexto(), "ab");
        b->agregarEscuchaDirecta(&escucha);
        // The first frame has the mouse outside at time 0, so the entry happens on the 40 ms
        // frame.
        frame(10, 10, false, 0);
        const std::uint32_t tiempos[4] = {40, 41, 140, 141};
        for (int i = 0; i < 4; ++i) {
            grabadora->dibujos.clear();
            frame(c.ratonX, c.ratonY, false, tiempos[i]);
            EXPECT_EQ(unir(rellenos(kFondoTooltip)), c.cajas[i]) << c.nombre << " at " << tiempos[i];
        }
        // Only modes with 0x400 draw the box. 0x800 without it instead sends the listener codes
        // 112 and 113 from id 8.
        if (c.modo & 0x400) {
            // Outlined in black; black text inside.
            bool marco = false;
            for (const Dibujo& d : grabadora->dibujos)
                marco = marco || (d.vertices.size() == 8 && d.vertices[0].color == 0xFF000000);
            EXPECT_TRUE(marco) << c.nombre;
            EXPECT_EQ(grabadora->dibujos.back().vertices[0].color, 0xFF000000u);
        }
        // The mouse leaves at 200. By the 240 frame nothing of the box is drawn and no tooltip is
        // current.
        frame(10, 10, false, 200);
        grabadora->dibujos.clear();
        frame(10, 10, false, 240);
        EXPECT_TRUE(rellenos(kFondoTooltip).empty()) << c.nombre;
        EXPECT_EQ(gui->getTooltipActual(), nullptr);
        std::string eventos;
        for (const std::string& e : escucha.eventos)
            eventos += (eventos.empty() ? "" : " ") + e;
        EXPECT_EQ(eventos, c.eventos) << c.nombre;
    }
}

TEST_F(ControlesImagenTest, BotonPorRaton)
{
    struct Paso {
        int x, y;
        bool boton;
    };
    struct Caso {
        const char* nombre;
        std::vector<Paso> pasos;
        int clics;
        int frame;
    };
    // Frame and state agree, and per the cases they read 0 away, 1 over the button, 2 held on it.
    // A press that leaves and releases outside clicks nothing. A press begun outside and released
    // over the button clicks nothing either, leaving frame 1.
    const std::vector<Caso> casos = {
        {"a click", {{150, 150, 0}, {150, 150, 1}, {150, 150, 0}}, 1, 1},
        {"two clicks", {{150, 150, 0}, {150, 150, 1}, {150, 150, 0}, {150, 150, 1}, {150, 150, 0}}, 2, 1},
        {"held while pressed", {{150, 150, 0}, {150, 150, 1}}, 0, 2},
        {"press, leave, release elsewhere", {{150, 150, 0}, {150, 150, 1}, {10, 10, 1}, {10, 10, 0}}, 0, 0},
        {"release without a press on it", {{10, 10, 1}, {150, 150, 1}, {150, 150, 0}}, 0, 1},
    };
    for (const Caso& c : casos) {
        gui->destruirTodo();
        escucha.eventos.clear();
        // A release message and boton_ = false clear the button left held by the previous case.
        mensaje(plataforma::WM_LBUTTONUP);
        boton_ = false;
        CGrupoControles* g = cargarGrupo(
            "[b:CONTROL] {\n Tipo = Boton\n id = 4\n modo = 12\n cx = 100\n cy = 100\n [TEXTO:t] {\n texto = ab\n"
            " color = -1\n }\n}\n");
        auto* b = dynamic_cast<Boton*>(g->getControles()[0]);
        ASSERT_NE(b, nullptr);
        b->agregarEscuchaDirecta(&escucha);
        std::uint32_t ms = 0;
        frame(10, 10, false, ms);
        for (const Paso& p : c.pasos)
            frame(p.x, p.y, p.boton, ms += 40);
        // One event of code 120 from id 4 per click.
        EXPECT_EQ(escucha.eventos, std::vector<std::string>(std::size_t(c.clics), "120@4")) << c.nombre;
        EXPECT_EQ(b->getFrameActual(), c.frame) << c.nombre;
        EXPECT_EQ(b->getEstado(), c.frame) << c.nombre;
    }
}

// A held shortcut clicks every 200 ms; the tick looks at its own control only.
TEST_F(ControlesImagenTest, BotonConAtajo)
{
    const int g = gui->crearGrupo(0);
    gui->mostrarGrupo(g);
    CParamBoton p;
    p.id = 30;
    p.nombre = "aceptar";
    p.x = 100;
    p.y = 100;
    p.ancho = 50;
    p.alto = 20;
    // p.flags lacks CF_TICK, yet the created button has it, with a 100 ms interval.
    p.flags = CF_ENTRAR_SALIR | CF_PULSAR;
    p.tecla = 'K';
    Boton* b = crearBotonParam(p, gui->buscarGrupo(g), nullptr);
    EXPECT_EQ(b->getEtiqueta(), nullptr);
    b->setTexto("nada"); // no caption: nothing happens
    EXPECT_EQ(b->getIntervaloTick(), 100u);
    EXPECT_NE(b->getFlags() & CF_TICK, 0u);
    b->agregarEscuchaDirecta(&escucha);
    std::string nombre;
    // Keeps the name the event carries, or empty when it has none.
    escucha.alRecibir = [&](CEventoControl& e) { nombre = e.nombre != nullptr ? e.nombre : ""; };
    frame(10, 10, false, 0);
    mensaje(plataforma::WM_KEYDOWN, 'K');
    struct Paso {
        std::uint32_t ms;
        int estado;
        std::size_t clics;
    };
    // Events reach the listeners on the frame after the tick.
    const Paso pasos[] = {{50, 0, 0}, {100, 2, 0}, {200, 1, 0}, {300, 2, 1}, {400, 1, 1}, {500, 2, 2}, {600, 1, 2}};
    for (const Paso& paso : pasos) {
        frame(10, 10, false, paso.ms);
        EXPECT_EQ(b->getEstado(), paso.estado) << paso.ms;
        EXPECT_EQ(escucha.eventos.size(), paso.clics) << paso.ms;
    }
    EXPECT_EQ(nombre, "aceptar");
    // Released at 700, a frame that delivers the 600 click for three in all, then pressed again at
    // 800.
    mensaje(plataforma::WM_KEYUP, 'K');
    frame(10, 10, false, 700);
    mensaje(plataforma::WM_KEYDOWN, 'K');
    frame(10, 10, false, 800);
    // Released and pressed again: the next tick presses rather than clicks.
    EXPECT_EQ(b->getEstado(), 2);
    EXPECT_EQ(escucha.eventos.size(), 3u);
}

// A button from a record: its frames from the descriptions, a caption, and its two sounds.
TEST_F(ControlesImagenTest, BotonDesdeRegistro)
{
    tmp.escribir("a.tga", tga32(64, 64, 0xFFFF0000));
    const int g = gui->crearGrupo(0);
    gui->mostrarGrupo(g);
    SonidoContado activo;
    SonidoContado pulsado;
    CParamBoton p;
    p.id = 31;
    p.x = 100;
    p.y = 100;
    p.ancho = 50;
    p.alto = 20;
    p.flags = CF_ENTRAR_SALIR | CF_PULSAR;
    // The rest form is one 50 x 20 piece. The pressed form has two pieces, so its item is kind 2
    // and keeps mode 2.
    p.reposo.frames.push_back(CDescFrame{{CDescTrozo{"a.tga", 0, 0, 50, 20, 0, 0}}});
    p.pulsado.frames.push_back(
        CDescFrame{{CDescTrozo{"a.tga", 1, 1, 10, 10, 2, 3}, CDescTrozo{"a.tga", 0, 0, 5, 5, 20, 0}}});
    p.pulsado.modoAnimacion = 2;
    p.etiqueta.texto = "ab";
    p.etiqueta.fuente = fuente;
    p.sonidoActivo = &activo;
    p.sonidoPulsado = &pulsado;
    Boton* b = crearBotonParam(p, gui->buscarGrupo(g), nullptr);
    ASSERT_NE(b->getEtiqueta(), nullptr);
    // The caption spans the whole 50 px width in black, its two glyphs at 16,5 and 26,5.
    EXPECT_EQ(b->getEtiqueta()->getFlags(), 0x111u);
    EXPECT_EQ(b->getEtiqueta()->getRect().ancho, 50);
    EXPECT_EQ(b->getEtiqueta()->getColorActual(), 0xFF000000u);
    EXPECT_EQ(posicionesEtiqueta(b), "16,5 26,5");
    // Slot 0 holds the rest form and slot 2 the pressed one. Slot 1 has no description and stays
    // empty.
    EXPECT_NE(b->getCapaFrame(0), -1);
    EXPECT_EQ(b->getCapaFrame(1), -1);
    CCapaGrafica* capa = CGestorCapas::get()->getCapa(b->getCapaFrame(2));
    ASSERT_NE(capa, nullptr);
    EXPECT_EQ(capa->modoAnimacion, 2);
    EXPECT_EQ(capa->getTipo(), 2);
    b->setTexto("a");
    EXPECT_STREQ(b->getEtiqueta()->getTexto(), "a");
    b->agregarEscuchaDirecta(&escucha);
    // Enter at 40, press at 80, release at 120, leave at 160: each sound plays once and one click
    // reaches the listener.
    frame(10, 10, false, 0);
    frame(120, 110, false, 40);
    frame(120, 110, true, 80);
    frame(120, 110, false, 120);
    frame(10, 10, false, 160);
    EXPECT_EQ(activo.veces, 1);
    EXPECT_EQ(pulsado.veces, 1);
    EXPECT_EQ(escucha.eventos, std::vector<std::string>{"120@31"});
}

TEST_F(ControlesImagenTest, Switch)
{
    CGrupoControles* g = cargarGrupo("[s:CONTROL] {\n Tipo = Switch\n id = 6\n modo = 12\n cx = 100\n cy = 100\n"
                                     " [TEXTO:t] {\n texto = ab\n offX = 3\n }\n}\n");
    auto* s = dynamic_cast<Switch*>(g->getControles()[0]);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->getEtiqueta(), nullptr);
    // The caption's left edge is the switch's 100 plus offX 3.
    EXPECT_EQ(s->getEtiqueta()->getRect().izquierda, 103);
    EXPECT_EQ(s->getEtiqueta()->getFlags(), 0x111u);
    // Centring defaults to 4, the value CT_CT maps to in the last test.
    EXPECT_EQ(s->getEtiqueta()->getCentrado(), 4);
    std::vector<int> valores;
    s->agregarEscuchaDirecta(&escucha);
    escucha.alRecibir = [&](CEventoControl& e) { valores.push_back(e.valor); };
    struct Paso {
        int x, y;
        bool boton;
        int frame;
    };
    // Per the steps, frames 0 and 1 are off and away or hovered, and 2 and 3 are on and away or
    // hovered. Releasing over the switch toggles it: off to on at the fourth step, on to off at
    // the eighth, each sending 109 with the new value.
    const Paso pasos[] = {{10, 10, 0, 0}, {150, 150, 0, 1}, {150, 150, 1, 1}, {150, 150, 0, 3}, {10, 10, 0, 2},
        {150, 150, 0, 3}, {150, 150, 1, 3}, {150, 150, 0, 1}, {10, 10, 0, 0}};
    std::uint32_t ms = 0;
    for (const Paso& p : pasos) {
        frame(p.x, p.y, p.boton, ms += 40);
        EXPECT_EQ(s->getFrameActual(), p.frame) << ms;
    }
    EXPECT_EQ(valores, (std::vector<int>{1, 0}));
    EXPECT_EQ(escucha.eventos, (std::vector<std::string>{"109@6", "109@6"}));

    // setPulsado moves between the off and on forms and sends nothing.
    frame(150, 150, false, ms += 40);
    EXPECT_EQ(s->getFrameActual(), 1);
    s->setPulsado(true);
    EXPECT_EQ(s->getFrameActual(), 3);
    EXPECT_TRUE(s->getSeleccionado());
    s->setPulsado(false);
    EXPECT_EQ(s->getFrameActual(), 1);
    // One more frame lets any queued event arrive, and none did.
    frame(150, 150, false, ms += 40);
    EXPECT_EQ(escucha.eventos.size(), 2u);
}

TEST_F(ControlesImagenTest, NumeroDeFramesYFrameActual)
{
    struct Caso {
        int inicial;
        int n;
        int numFrames;
        const char* llenos; // slots holding an item
    };
    // For n from 1 to 4, the count stays as set before and slots from n on are emptied. n above 4,
    // zero or negative gives count 0 and empties all four. With three frames, the fourth slot was
    // never filled.
    const Caso casos[] = {
        {4, 2, 4, "1100"},
        {4, 4, 4, "1111"},
        {4, 5, 0, "0000"},
        {4, 0, 0, "0000"},
        {4, -1, 0, "0000"},
        {3, 1, 3, "1000"},
    };
    const int g = gui->crearGrupo(0);
    for (const Caso& c : casos) {
        auto* s = new Switch(gui->buscarGrupo(g), nullptr);
        gui->buscarGrupo(g)->agregarControl(s);
        s->setAncho(10);
        s->setAlto(10);
        s->setNumFrames(0);
        s->setNumFrames(c.inicial);
        CDescImagen desc;
        desc.frames.resize(1);
        // Fills every slot from a one-frame description. A slot at or past the count stays empty.
        for (int f = 0; f < 4; ++f)
            s->setFramesDesdeDesc(f, desc);
        s->setNumFrames(c.n);
        EXPECT_EQ(s->getNumFrames(), c.numFrames) << c.inicial << " " << c.n;
        std::string llenos;
        for (int f = 0; f < 4; ++f)
            llenos += s->getCapaFrame(f) != -1 ? '1' : '0';
        EXPECT_EQ(llenos, c.llenos) << c.inicial << " " << c.n;
    }
    auto* e = new Estatico(gui->buscarGrupo(g), nullptr);
    gui->buscarGrupo(g)->agregarControl(e);
    // getFrameActual reads -1 after setFrame with 1, 4 and -1, and 0 after 0.
    for (int f : {1, 4, -1, 0}) {
        e->setFrame(f);
        EXPECT_EQ(e->getFrameActual(), f == 0 ? 0 : -1) << f;
    }
}

TEST_F(ControlesImagenTest, ImagenesDesdeGuion)
{
    // path_tex = gfx/ makes the script's a.tga and b.tga resolve under gfx/.
    tmp.escribir("gfx/a.tga", tga32(64, 64, 0xFFFF0000));
    tmp.escribir("gfx/b.tga", tga32(64, 64, 0xFF00FF00));
    ASSERT_EQ(cargar(R"([GLOBAL:g] {
  path_tex = gfx/
}
[GRUPOS:g] {
 [a:G] {
  id = 1
  [color:CONTROL] {
    Tipo = Estatico
    ancho = 20
    alto = 10
    [IMG_INFO:i] {
      colorUP = -16711936
    }
  }
  [anim:CONTROL] {
    Tipo = Estatico
    ancho = 20
    alto = 10
    [IMG_INFO:i] {
      [FRAMES:f] {
        [f1:F] {
          img = a.tga, 0, 0
        }
        [f2:F] {
          img = b.tga, 4, 4
        }
        [f3:F] {
          img = a.tga, 8, 8
        }
      }
    }
  }
  [trozos:CONTROL] {
    Tipo = Estatico
    ancho = 20
    alto = 10
    [IMG_INFO:i] {
      [FRAMES:f] {
        [f1:F] {
          [TROZOS:t] {
            [p1:P] {
              img = a.tga, 0, 0
              cx = 2
              cy = 3
              ancho = 5
              alto = 6
            }
            [sinImg:P] {
              cx = 9
            }
            [p2:P] {
              img = b.tga, 1, 1
              cx = 10
            }
          }
        }
      }
    }
  }
  [ambos:CONTROL] {
    Tipo = Estatico
    img = a.tga, 1, 2
    [IMG_INFO:i] {
      colorUP = 5
    }
  }
  [malo:CONTROL] {
    Tipo = Estatico
    img = a.tga 1 2
  }
  [nada:CONTROL] {
    Tipo = Estatico
  }
 }
}
)"),
        1);
    // Six controls, each with an item except malo and nada.
    const auto& c = gui->buscarGrupo(1)->getControles();
    ASSERT_EQ(c.size(), 6u);
    CGestorCapas* capas = CGestorCapas::get();
    // The item in each static's slot 0, or null when the slot is empty.
    auto capa = [&](int i) { return capas->getCapa(static_cast<Estatico*>(c[std::size_t(i)])->getCapaFrame(0)); };

    ASSERT_NE(capa(0), nullptr);
    EXPECT_EQ(capa(0)->getTipo(), 4);
    // colorUP = -16711936 is 0xFF00FF00 read as a signed 32-bit word. The bottom colour stays
    // white.
    EXPECT_EQ(capa(0)->colorArriba, 0xFF00FF00u);
    EXPECT_EQ(capa(0)->colorAbajo, 0xFFFFFFFFu);

    ASSERT_NE(capa(1), nullptr);
    EXPECT_EQ(capa(1)->getTipo(), 1);
    EXPECT_EQ(capa(1)->numFrames(), 3);
    EXPECT_EQ(capa(1)->modoAnimacion, 0);
    EXPECT_EQ(capa(1)->frameActual, 0);

    ASSERT_NE(capa(2), nullptr);
    EXPECT_EQ(capa(2)->getTipo(), 2);
    auto* compuesta = dynamic_cast<CCapaCompuesta*>(capa(2));
    ASSERT_NE(compuesta, nullptr);
    // The script has three pieces, but only two are here: the one without img is dropped.
    ASSERT_EQ(compuesta->trozos.size(), 2u);
    EXPECT_EQ(compuesta->trozos[0].desplX, 2.0f);
    EXPECT_EQ(compuesta->trozos[0].desplY, 3.0f);
    EXPECT_EQ(compuesta->trozos[0].ancho, 5.0f);
    EXPECT_EQ(compuesta->trozos[1].desplX, 10.0f);
    // p2 sets no width and gets 20, the control's width.
    EXPECT_EQ(compuesta->trozos[1].ancho, 20.0f);

    ASSERT_NE(capa(3), nullptr);
    EXPECT_EQ(capa(3)->getTipo(), 0); // img wins over IMG_INFO
    EXPECT_EQ(capa(4), nullptr);      // a reference without its commas leaves the slot empty
    EXPECT_EQ(capa(5), nullptr);
}

// A control built from a record draws as the same control built from a script.
TEST_F(ControlesImagenTest, DesdeRegistroComoDesdeGuion)
{
    tmp.escribir("a.tga", tga32(64, 64, 0xFFFF0000));
    CGrupoControles* g = cargarGrupo("[t:CONTROL] {\n Tipo = Texto\n cx = 10\n cy = 20\n ancho = 60\n alto = 30\n"
                                     " font = redonda.dat\n centrado = CT_CT\n texto = ab ba\n colRep = -65536\n}\n"
                                     "[e:CONTROL] {\n Tipo = Estatico\n cx = 200\n ancho = 16\n alto = 8\n"
                                     " img = a.tga, 3, 4\n}\n");
    CParamTexto pt;
    pt.x = 10;
    pt.y = 20;
    pt.ancho = 60;
    pt.alto = 30;
    pt.fuente = fuente;
    // 4 is what the script's CT_CT is expected to give, and colRep -65536 in the script is
    // 0xFFFF0000.
    pt.centrado = 4;
    pt.texto = "ab ba";
    pt.colRep = 0xFFFF0000;
    CParamImagen pe;
    pe.x = 200;
    pe.ancho = 16;
    pe.alto = 8;
    pe.fichero = "a.tga";
    pe.imagenX = 3;
    pe.imagenY = 4;
    // Compares two controls draw by draw. An empty record fails, so two controls that draw nothing
    // cannot match.
    auto dibujos = [&](CControl* a, CControl* b) {
        grabadora->dibujos.clear();
        a->dibujar();
        const std::vector<Dibujo> primero = grabadora->dibujos;
        grabadora->dibujos.clear();
        b->dibujar();
        ASSERT_EQ(primero.size(), grabadora->dibujos.size());
        ASSERT_FALSE(primero.empty());
        for (std::size_t i = 0; i < primero.size(); ++i) {
            EXPECT_EQ(primero[i].textura, grabadora->dibujos[i].textura);
            ASSERT_EQ(primero[i].vertices.size(), grabadora->dibujos[i].vertices.size());
            for (std::size_t k = 0; k < primero[i].vertices.size(); ++k) {
                const auto& u = primero[i].vertices[k];
                const auto& v = grabadora->dibujos[i].vertices[k];
                EXPECT_EQ(u.x, v.x);
                EXPECT_EQ(u.y, v.y);
                EXPECT_EQ(u.color, v.color);
                EXPECT_EQ(u.u, v.u);
                EXPECT_EQ(u.v, v.v);
            }
        }
    };
    // The record-built controls join the same group g as the script ones.
    dibujos(g->getControles()[0], crearTextoParam(pt, g, nullptr));
    dibujos(g->getControles()[1], crearEstaticoParam(pe, g, nullptr));
}

} // namespace
