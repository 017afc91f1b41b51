// Edit boxes driven by keys, typed characters, clicks and the manual clock: the keys one per tick and once per
// press, the end of an edit (event 111, keyboard and capture given back, caret stopped), chains and rings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "entorno_controles.h"
#include "gui/edit.h"

namespace {

using namespace entorno_gui;

// Three boxes 200 x 20 at y 10, 40 and 70; the second starts with "ab".
const char* const kScriptEdit =
    "[GLOBAL:g] {\n font = redonda.dat\n}\n[GRUPOS:g] {\n [a:G] {\n id = 1\n"
    " [e1:CONTROL] {\n Tipo = Edit\n id = 61\n cx = 10\n cy = 10\n ancho = 200\n alto = 20\n"
    "  [TEXTO:t] {\n font = redonda.dat\n centrado = ARR_IZ\n }\n }\n"
    " [e2:CONTROL] {\n Tipo = Edit\n id = 62\n cx = 10\n cy = 40\n ancho = 200\n alto = 20\n"
    "  [TEXTO:t] {\n font = redonda.dat\n texto = ab\n centrado = ARR_IZ\n }\n }\n"
    " [e3:CONTROL] {\n Tipo = Edit\n id = 63\n cx = 10\n cy = 70\n ancho = 200\n alto = 20\n"
    "  [TEXTO:t] {\n font = redonda.dat\n centrado = ARR_IZ\n }\n }\n"
    " }\n}\n";

class EditTest : public EntornoControles {
protected:
    void SetUp() override
    {
        EntornoControles::SetUp();
        ASSERT_EQ(cargar(kScriptEdit), 1);
        gui->mostrarGrupo(1);
        for (CControl* c : gui->buscarGrupo(1)->getControles()) {
            cajas.push_back(dynamic_cast<Edit*>(c));
            ASSERT_NE(cajas.back(), nullptr);
            c->registrarEscucha(&escucha);
        }
        escucha.alRecibir = [this](CEventoControl& e) {
            EXPECT_EQ(e.codigo, EV_EDIT_TERMINADO);
            EXPECT_EQ(e.control, gui->buscarGrupo(1)->getControles().at(std::size_t(e.id - 61)));
        };
        frame(0, 0, false, ms);
    }
    // One frame with no mouse activity: the boxes tick when their 100 ms are up.
    void tick()
    {
        plataforma::fijarRelojManual(ms += 100);
        sinRaton();
        gui->actualizar();
        gui->dibujar();
    }
    // A key down then one tick; the key goes up afterwards.
    void tecla(unsigned vk)
    {
        mensaje(plataforma::WM_KEYDOWN, vk, 1);
        tick();
        mensaje(plataforma::WM_KEYUP, vk, 0);
    }
    void teclear(const char* texto)
    {
        for (const char* c = texto; *c != '\0'; ++c)
            mensaje(plataforma::WM_CHAR, plataforma::ParamW(static_cast<unsigned char>(*c)), 1);
    }
    void clic(int x, int y)
    {
        frame(x, y, false, ms += 50);
        frame(x, y, true, ms += 50);
        frame(x, y, false, ms += 50);
    }
    static int bloqueos() { return getDispositivoEntrada()->getBloqueosTeclado(); }
    // "a" when the box has the focus, keyboard and a running caret, "-" when it has none of them, "?" otherwise.
    static std::string estado(const Edit* e)
    {
        const bool teclado = e->getCliente()->tieneBloqueoTeclado();
        const bool cursor = e->getTextoHijo()->getCursorActivo();
        if (e->tieneFoco() && teclado && cursor)
            return "a";
        return !e->tieneFoco() && !teclado && !cursor ? "-" : "?";
    }
    std::string estados() const { return estado(cajas[0]) + estado(cajas[1]) + estado(cajas[2]); }

    std::vector<Edit*> cajas;
    EscuchaPrueba escucha;
    std::uint32_t ms = 0;
};

TEST_F(EditTest, FlagsOfTheBoxAndItsText)
{
    for (const Edit* e : cajas) {
        EXPECT_EQ(e->getFlags(), 0x300u);
        EXPECT_EQ(e->getIntervaloTick(), 100u);
        ASSERT_NE(e->getTextoHijo(), nullptr);
        EXPECT_EQ(e->getTextoHijo()->getFlags() & ~std::uint32_t(CF_TICK), 0x201Du);
        EXPECT_EQ(e->getTextoHijo()->getRect().izquierda, e->getRect().izquierda);
        EXPECT_EQ(e->getTextoHijo()->getRect().ancho, 200);
        EXPECT_TRUE(e->getTextoHijo()->hayCursor());
    }
    CParamEdit p;
    p.id = 90;
    p.ancho = 120;
    p.alto = 15;
    p.x = 5;
    p.y = 500;
    p.texto = "ab";
    Edit* e = crearEditParam(p, gui->buscarGrupo(1), nullptr);
    EXPECT_EQ(e->getFlags(), 0x301u);
    EXPECT_EQ(e->getTextoHijo()->getFlags() & ~std::uint32_t(CF_TICK), 0x201Fu);
    EXPECT_EQ(e->getTextoHijo()->getRect().superior, 500);
    EXPECT_EQ(e->getTextoHijo()->getRect().alto, 15);
    EXPECT_STREQ(e->getTexto(), "ab");
}

TEST_F(EditTest, EnterEndsTheEditOnce)
{
    cajas[1]->activar();
    EXPECT_EQ(estados(), "-a-");
    EXPECT_EQ(bloqueos(), 1);
    tecla(13);
    tick(); // the event goes out with the next frame's delivery
    EXPECT_EQ(escucha.eventos, (std::vector<std::string>{"111@62"}));
    EXPECT_EQ(estados(), "---");
    EXPECT_EQ(bloqueos(), 0);
    EXPECT_EQ(gui->getCapturado(), nullptr);
    tecla(13);
    tick();
    EXPECT_EQ(escucha.eventos.size(), 1u);
}

TEST_F(EditTest, TabMovesAlongAChainAndStopsAtItsEnd)
{
    cajas[0]->enlazar(cajas[1]);
    cajas[0]->activar();
    tecla(9);
    EXPECT_EQ(estados(), "-a-");
    tecla(9); // the last box of an open chain
    tick();
    EXPECT_EQ(estados(), "---");
    EXPECT_EQ(bloqueos(), 0);
    EXPECT_EQ(escucha.eventos, (std::vector<std::string>{"111@61", "111@62"}));
}

TEST_F(EditTest, ClickOnABoxOfARingTakesTheFocusFromTheOthers)
{
    cajas[0]->enlazar(cajas[1]);
    cajas[1]->enlazar(cajas[2]);
    cajas[2]->enlazar(cajas[0]);
    clic(50, 45);
    tick();
    EXPECT_EQ(estados(), "-a-");
    EXPECT_EQ(escucha.eventos, (std::vector<std::string>{"111@63", "111@61"}));
    EXPECT_EQ(gui->getCapturado(), cajas[1]);
    EXPECT_EQ(bloqueos(), 1);
}

TEST_F(EditTest, PressElsewhereEndsTheEdit)
{
    clic(50, 15);
    EXPECT_EQ(estados(), "a--");
    clic(500, 500);
    tick();
    EXPECT_EQ(estados(), "---");
    EXPECT_EQ(escucha.eventos, (std::vector<std::string>{"111@61"}));
    EXPECT_EQ(gui->getCapturado(), nullptr);
}

TEST_F(EditTest, EditingKeysAndTypedText)
{
    Edit* e = cajas[1];
    e->activar();
    struct Paso {
        const char* nombre;
        unsigned tecla;
        const char* tecleado;
        const char* texto;
        int cursor;
    };
    const Paso pasos[] = {
        {"left", 37, nullptr, "ab", 1},
        {"left", 37, nullptr, "ab", 0},
        {"backspace at the start", 8, nullptr, "ab", 0},
        {"left at the start", 37, nullptr, "ab", 0},
        {"right", 39, nullptr, "ab", 1},
        {"two characters in one tick, in order", 0, "ba", "abab", 3},
        {"backspace", 8, nullptr, "abb", 2},
        {"a character, then a key, in one tick: in that order", 39, "W", "abWb", 4},
        {"nothing waits for the next tick", 0, nullptr, "abWb", 4},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        if (p.tecleado != nullptr)
            teclear(p.tecleado);
        if (p.tecla != 0)
            tecla(p.tecla);
        else
            tick();
        EXPECT_STREQ(e->getTexto(), p.texto);
        EXPECT_EQ(e->getTextoHijo()->getPosCursor(), p.cursor);
    }
    // A key held over several ticks counts once.
    mensaje(plataforma::WM_KEYDOWN, 8, 1);
    tick();
    tick();
    EXPECT_STREQ(e->getTexto(), "abW");
}

TEST_F(EditTest, EveryPressAndCharacterOfOneTickReachesTheBoxInOrder)
{
    // What arrives between two ticks (b: Backspace down and up, l: Left, any other letter typed), the box's text
    // before, and after the tick.
    struct Caso {
        const char* nombre;
        const char* antes;
        const char* llega;
        const char* despues;
    };
    const Caso casos[] = {
        {"ten Backspaces", "manager name", "bbbbbbbbbb", "ma"},
        {"letters and Backspaces interleaved", "", "xbyzb", "y"},
        {"a move between letters", "", "xylz", "xzy"},
        {"more Backspaces than letters", "ab", "bbbbcd", "cd"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Edit* e = cajas[0];
        e->setTexto(c.antes);
        e->activar();
        ASSERT_EQ(e->getTextoHijo()->getPosCursor(), int(std::strlen(c.antes)));
        for (const char* p = c.llega; *p != '\0'; ++p) {
            const unsigned vk = *p == 'b' ? 8u : *p == 'l' ? 37u : 0u;
            if (vk != 0) {
                mensaje(plataforma::WM_KEYDOWN, vk, 1);
                mensaje(plataforma::WM_KEYUP, vk, 0);
            } else {
                teclear(std::string(1, *p).c_str());
            }
        }
        tick();
        EXPECT_STREQ(e->getTexto(), c.despues);
        // Nothing is left for the next tick.
        tick();
        EXPECT_STREQ(e->getTexto(), c.despues);
        e->desactivar();
    }
}

// A key the box does not use (the screenshot key) is still there for whoever reads it after the box's tick, once.
TEST_F(EditTest, AKeyTheBoxDoesNotUseIsLeftForOtherReaders)
{
    Edit* e = cajas[0];
    e->setTexto("ab");
    e->activar();
    mensaje(plataforma::WM_KEYDOWN, plataforma::VK_F8, 1);
    mensaje(plataforma::WM_KEYUP, plataforma::VK_F8, 0);
    mensaje(plataforma::WM_KEYDOWN, 8u, 1);
    mensaje(plataforma::WM_KEYUP, 8u, 0);
    tick();
    EXPECT_STREQ(e->getTexto(), "a");
    EXPECT_TRUE(getDispositivoEntrada()->teclaPulsada(plataforma::VK_F8));
    EXPECT_FALSE(getDispositivoEntrada()->teclaPulsada(plataforma::VK_F8));
    // The Backspace the box used is not seen again.
    EXPECT_FALSE(getDispositivoEntrada()->teclaPulsada(8));
    e->desactivar();
}

TEST_F(EditTest, TheTextStopsAt255Characters)
{
    Edit* e = cajas[0];
    e->setTexto(std::string(250, 'a').c_str());
    e->activar();
    teclear("abababab");
    tick();
    EXPECT_EQ(std::string(e->getTexto()), std::string(250, 'a') + "ababa");
    teclear("b");
    tick();
    EXPECT_EQ(std::strlen(e->getTexto()), 255u);
}

TEST_F(EditTest, IntegerAndValueWordGoWithTheText)
{
    Edit* e = cajas[0];
    e->setTexto("a1b2 3");
    EXPECT_EQ(e->getEntero(), 123);
    e->getTextoHijo()->setDato(42);
    escucha.alRecibir = [](CEventoControl& ev) { EXPECT_EQ(ev.valor, 42); };
    e->activar();
    tecla(13);
    tick();
    EXPECT_EQ(escucha.eventos.size(), 1u);
}

} // namespace
