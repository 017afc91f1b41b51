// The multi-column list through injected clicks and keys: the events with row, column and row value, the selection
// with and without Shift, double clicks and their sound, equal row heights across the columns, the scroll bar's
// range and the script form.
#include <gtest/gtest.h>

#include <algorithm>

#include "entorno_controles.h"
#include "gui/desplazador.h"
#include "gui/lista_texto.h"
#include "gui/multi_lista.h"

namespace {

using namespace entorno_gui;

// Active colour for hovered cells. It differs from both columns' resting colours, 0xFFFF0000 and
// 0xFF00FF00, so a cell or vertex holding it can only come from the hover effect.
constexpr std::uint32_t kColAct = 0xFF123456;

// Each call builds one two-column list and records every event its listener receives as
// "codigo:valor,extra,extra2". The list is driven through frames whose clock ms only grows, and
// every helper below advances ms so that press timing stays predictable.
class MultilistaTest : public EntornoControles {
protected:
    // At (100, 100), 300 x 35 (three rows of 10): columns at x 0 and 100, 100 wide; a scroll bar at (380, 100) with
    // its arrows at the top and the bottom.
    Multilista* crear(int tipoSel, int filas, int efAct = EFECTO_COLOR, int interlineado = 0)
    {
        CParamMultiLista p;
        // interlineado is extra spacing under each row; with 0 each row is 10 high, so 35 shows
        // three rows with 5 to spare.
        p.interlineado = interlineado;
        p.id = 70;
        p.x = 100;
        p.y = 100;
        p.ancho = 300;
        p.alto = 35;
        p.tipoSel = tipoSel;
        p.efAct = efAct;
        p.colAct = kColAct;
        p.sonidoDobleClic = &sonido;
        // Offsets 0 and 100 with width 100 put the cells at screen x 100–199 and 200–299. The last
        // value is each column's resting text colour, which the hover test expects back.
        p.columnas = {{0, 100, 3, "redonda.dat", 0xFFFF0000}, {100, 100, 5, "redonda.dat", 0xFF00FF00}};
        CParamDesplazador& d = p.desplazador;
        d.id = 71;
        d.x = 380;
        d.y = 100;
        d.ancho = 20;
        d.alto = 35;
        d.tieneFondo = false;
        d.tieneBarra = false;
        d.flechaArriba.id = 72;
        d.flechaArriba.flags = 0x1D;
        d.flechaArriba.ancho = d.flechaArriba.alto = 10;
        // Copying the up arrow first gives the down arrow the same flags and 10 x 10 size, so only
        // its id and y change. y 25 + 10 ends it at the bar's height of 35, which is screen y
        // 125–134.
        d.flechaAbajo = d.flechaArriba;
        d.flechaAbajo.id = 73;
        d.flechaAbajo.y = 25;
        const int grupo = gui->crearGrupo(0);
        Multilista* m = crearMultilistaParam(p, gui->buscarGrupo(grupo), nullptr);
        gui->mostrarGrupo(grupo);
        // Column 0 gets value 500 + i, so row 1 reports 501. Column 1's cells are given no value
        // and report 0, as the first test's third event shows.
        for (int i = 0; i < filas; ++i) {
            m->insertarFila(-1);
            m->setTexto("a", 0, -1, 500 + i);
            m->setTexto("b", 1, -1);
        }
        // The listener is attached only after the rows are filled, so the record holds nothing but
        // what later input produces.
        m->registrarEscucha(&escucha);
        escucha.alRecibir = [this, m](CEventoControl& e) {
            std::string s = std::to_string(e.codigo) + ":" + std::to_string(e.valor) + "," + std::to_string(e.extra) +
                            "," + std::to_string(e.extra2);
            // What the screen sees when the event arrives.
            if (e.codigo == EV_MULTILISTA_PULSADA)
                s += " sel " + seleccion(m);
            recibidos.push_back(s);
        };
        // A first frame at ms 0 with the mouse at (0, 0), outside the list, so nothing starts
        // hovered and every later step counts from this time.
        frame(0, 0, false, ms);
        return m;
    }
    // Every column's selection, which must agree.
    static std::string seleccion(const Multilista* m)
    {
        // The list's own selection, space-separated in the order it reports; an empty string means
        // nothing is chosen.
        std::string s;
        for (int i = 0; i < m->getNumSeleccionadas(); ++i)
            s += (s.empty() ? "" : " ") + std::to_string(m->getSeleccionada(i));
        for (int c = 1; c < m->getNumColumnas(); ++c) {
            std::string o;
            const ListaTextos* l = m->getColumna(c);
            for (int i = 0; i < l->getNumSeleccionadas(); ++i)
                o += (o.empty() ? "" : " ") + std::to_string(l->getSeleccionada(i));
            // Any column out of step with the list turns the result into a string no expectation
            // uses, so the mismatch fails the comparison.
            if (o != s)
                return "columns disagree";
        }
        return s;
    }
    // An unpressed frame first brings the mouse over the point, then a pressed one 10 ms later
    // makes the press; each call advances the clock by 20 ms.
    void pulsar(int x, int y)
    {
        frame(x, y, false, ms += 10);
        frame(x, y, true, ms += 10);
    }
    void soltar(int x, int y) { frame(x, y, false, ms += 10); }
    // Row r of column c, in the middle of the cell.
    static int xColumna(int c) { return 150 + 100 * c; }
    static int yFila(int r) { return 105 + 10 * r; }
    // 300 ms of quiet, then a move to (1, 1). The single-click event 125 is seen only after this,
    // and it keeps the next press from pairing with the previous one as a double click.
    void esperar()
    {
        frame(0, 0, false, ms += 300);
        frame(1, 1, false, ms += 10);
    }

    // sonido counts the double-click sound's plays in copias; ms is the clock fed to every frame.
    SonidoContado sonido;
    EscuchaPrueba escucha;
    std::vector<std::string> recibidos;
    std::uint32_t ms = 0;
};

TEST_F(MultilistaTest, PressReleaseAndDoubleClickEvents)
{
    Multilista* m = crear(SEL_MULTIPLE, 3);
    // Event 114 carries row 1, column 0 and row value 501, and the selection already reads "1"
    // when the listener sees it.
    pulsar(xColumna(0), yFila(1));
    EXPECT_EQ(recibidos, (std::vector<std::string>{"114:1,0,501 sel 1"}));
    soltar(xColumna(0), yFila(1));
    esperar();
    // After release and a wait, the single-click event 125 reports the same row, column and value.
    EXPECT_EQ(recibidos.back(), "125:1,0,501");
    // The other column's cell has a row value of its own.
    pulsar(xColumna(1), yFila(0));
    soltar(xColumna(1), yFila(0));
    esperar();
    // Row 0 of column 1 has no value of its own, so extra2 is 0.
    EXPECT_EQ(recibidos.at(2), "114:0,1,0 sel 0");
    // Single clicks play no sound.
    EXPECT_EQ(sonido.copias, 0);
    recibidos.clear();
    // Two clicks 100 ms apart.
    pulsar(xColumna(0), yFila(2));
    soltar(xColumna(0), yFila(2));
    // With the release's 10 ms and the next press's 10 ms, this puts the second press 100 ms after
    // the first.
    ms += 80;
    frame(xColumna(0), yFila(2), true, ms += 10);
    soltar(xColumna(0), yFila(2));
    frame(xColumna(0), yFila(2), false, ms += 10);
    // The second press takes away row 2, the only chosen row, before the double-click event 123
    // follows; the sound plays once.
    EXPECT_EQ(recibidos, (std::vector<std::string>{"114:2,0,502 sel 2", "114:2,0,502 sel ", "123:2,0,502"}));
    EXPECT_EQ(sonido.copias, 1);
    esperar();
    EXPECT_EQ(recibidos.size(), 3u) << "a double click is no single click";
    // The double click leaves the row's value unchanged.
    EXPECT_EQ(m->getValor(2, 0), 502);
}

TEST_F(MultilistaTest, ShiftClickTogglesOnlyInMultiple)
{
    // Press row 0; Shift-press row 2; press row 0 again without Shift, and once more. In a multiple-choice list a
    // plain press on one of several chosen rows keeps it alone; on the only chosen row it takes it away.
    struct Caso {
        int modo;
        const char* despues[4];
    };
    // The selection after each of the four presses, for each mode.
    const Caso casos[] = {
        {SEL_MULTIPLE, {"0", "0 2", "0", ""}},
        {SEL_UNA_NINGUNA, {"0", "0", "", "0"}},
        {SEL_SIEMPRE_UNA, {"0", "0", "0", "0"}},
        {SEL_NINGUNA, {"", "", "", ""}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        // Destroying everything before each mode frees ids 70 to 73 for the new list.
        gui->destruirTodo();
        Multilista* m = crear(c.modo, 3);
        // Each mode starts with nothing chosen. SEL_SIEMPRE_UNA then gets row 1 so it holds one
        // row, and the first press moves that choice to row 0.
        m->deseleccionarTodo();
        if (c.modo == SEL_SIEMPRE_UNA)
            m->seleccionarSolo(1);
        pulsar(xColumna(0), yFila(0));
        soltar(xColumna(0), yFila(0));
        EXPECT_EQ(seleccion(m), c.despues[0]);
        // Key 16, Shift's virtual-key code, is held down around the second press and released
        // after it.
        mensaje(plataforma::WM_KEYDOWN, 16, 1);
        pulsar(xColumna(1), yFila(2));
        soltar(xColumna(1), yFila(2));
        mensaje(plataforma::WM_KEYUP, 16, 0);
        EXPECT_EQ(seleccion(m), c.despues[1]);
        // Waiting between presses keeps them from being read as a double click.
        esperar();
        pulsar(xColumna(1), yFila(0));
        soltar(xColumna(1), yFila(0));
        EXPECT_EQ(seleccion(m), c.despues[2]);
        esperar();
        pulsar(xColumna(0), yFila(0));
        soltar(xColumna(0), yFila(0));
        EXPECT_EQ(seleccion(m), c.despues[3]);
        EXPECT_EQ(getDispositivoEntrada()->getBloqueosTeclado(), 0) << "the lock is given back";
        esperar();
    }
}

TEST_F(MultilistaTest, ShiftIsReadWhileAnotherClientHoldsTheKeyboard)
{
    Multilista* m = crear(SEL_MULTIPLE, 3);
    CClienteEntrada* otro = getDispositivoEntrada()->crearCliente();
    // Another client takes the keyboard lock before any press.
    otro->bloquearTeclado();
    pulsar(xColumna(0), yFila(0));
    soltar(xColumna(0), yFila(0));
    mensaje(plataforma::WM_KEYDOWN, 16, 1);
    pulsar(xColumna(0), yFila(1));
    soltar(xColumna(0), yFila(1));
    // Shift still adds row 1 while the other client holds the keyboard.
    EXPECT_EQ(seleccion(m), "0 1");
    // The lock count stays 1 and the other client keeps its lock, so reading Shift takes nothing
    // from it.
    EXPECT_EQ(getDispositivoEntrada()->getBloqueosTeclado(), 1);
    EXPECT_TRUE(otro->tieneBloqueoTeclado());
    getDispositivoEntrada()->eliminarCliente(otro);
}

TEST_F(MultilistaTest, HoverColoursOnlyTheCellUnderTheMouseAndSendsNothing)
{
    Multilista* m = crear(SEL_MULTIPLE, 3);
    // Two frames over row 1 of column 1 with the button up.
    frame(xColumna(1), yFila(1), false, ms += 10);
    frame(xColumna(1), yFila(1), false, ms += 10);
    // Hovering sends no event.
    EXPECT_EQ(recibidos, std::vector<std::string>{});
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(m->getColumna(c)->getFila(1)->getColorActual(), c == 1 ? kColAct : 0xFFFF0000u);
    frame(0, 0, false, ms += 10);
    frame(0, 0, false, ms += 10);
    // Moving away gives column 1's cell its resting colour back.
    EXPECT_EQ(m->getColumna(1)->getFila(1)->getColorActual(), 0xFF00FF00u);
}

TEST_F(MultilistaTest, HoverMarksTheRowInEveryColumn)
{
    // With EFECTO_REC_LISO, hovering draws a rectangle instead of recolouring the text.
    crear(SEL_MULTIPLE, 3, EFECTO_REC_LISO);
    frame(xColumna(1), yFila(1), false, ms += 10);
    // Cleared after the first frame, so only the second frame's draws are examined.
    grabadora->dibujos.clear();
    frame(xColumna(1), yFila(1), false, ms += 10);
    // The active rectangle behind row 1 of both columns, as "x,y".
    std::vector<std::string> rectangulos;
    // An untextured draw whose first vertex has kColAct is a hover rectangle; the smallest x and y
    // of its vertices give its top-left corner.
    for (const Dibujo& d : grabadora->dibujos)
        if (d.textura == -1 && !d.vertices.empty() && d.vertices[0].color == kColAct) {
            float x = d.vertices[0].x, y = d.vertices[0].y;
            for (const auto& v : d.vertices) {
                x = std::min(x, v.x);
                y = std::min(y, v.y);
            }
            rectangulos.push_back(std::to_string(int(x)) + "," + std::to_string(int(y)));
        }
    // Row 1 begins at y 110 in both columns, at x 100 and 200, so the row is marked across both
    // columns while the mouse is over column 1 only.
    EXPECT_EQ(rectangulos, (std::vector<std::string>{"100,110", "200,110"}));
    frame(0, 0, false, ms += 10);
    grabadora->dibujos.clear();
    frame(1, 1, false, ms += 10);
    // Once the mouse is away from the list, no draw is such a rectangle.
    for (const Dibujo& d : grabadora->dibujos)
        EXPECT_FALSE(d.textura == -1 && !d.vertices.empty() && d.vertices[0].color == kColAct);
}

TEST_F(MultilistaTest, ATwoLineCellMakesTheRowTallInEveryColumn)
{
    Multilista* m = crear(SEL_MULTIPLE, 3);
    // With row 0 shown first, column 1's first cell gets two lines of text.
    m->setPrimeraFila(0);
    m->setTexto("a\na", 1, 0);
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        const ListaTextos* l = m->getColumna(c);
        // Column 0's row grows with column 1's, and both are taller than 20.
        EXPECT_GT(l->getAltoFila(0), 20);
        EXPECT_EQ(l->getAltoFila(0), m->getColumna(0)->getAltoFila(0));
        // Row 1 begins exactly where row 0 ends.
        EXPECT_EQ(l->getFila(1)->getYRelativa(), l->getAltoFila(0));
        EXPECT_TRUE(l->getFila(2)->getOculto()) << "the taller row pushes the last one out";
    }
    // Both lines of the cell are laid out.
    EXPECT_EQ(m->getColumna(1)->getFila(0)->getNumColocados(), 3);
    EXPECT_EQ(m->getColumna(1)->getFila(0)->getAltoTexto(), 20);
}

TEST_F(MultilistaTest, ScrollBarRangeFollowsTheRows)
{
    // 10 rows with three shown give a maximum of 10 - 3 = 7.
    Multilista* m = crear(SEL_MULTIPLE, 10);
    Desplazador* d = m->getDesplazador();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getMaximo(), 7);
    // The shown count reported by the first column's draw sets it again: a taller list shows more rows.
    for (ListaTextos* c : {m->getColumna(0), m->getColumna(1)})
        c->setAlto(55);
    m->getColumna(0)->setPrimeraFila(1);
    m->getColumna(0)->setPrimeraFila(0);
    // Moving the first row and back leaves the maximum at 7. Only the next redraw changes it: at
    // 55 high five rows show, so 10 - 5 = 5.
    EXPECT_EQ(d->getMaximo(), 7);
    frame(0, 0, false, ms += 10);
    frame(1, 1, false, ms += 10);
    EXPECT_EQ(d->getMaximo(), 5);
    // The down arrow scrolls every column.
    pulsar(385, 130);
    soltar(385, 130);
    frame(1, 1, false, ms += 10);
    EXPECT_EQ(m->getPrimeraFila(), 1);
    EXPECT_EQ(m->getColumna(1)->getPrimeraFila(), 1);
    // Asking for row 9 clamps to the maximum of 5, and the scroll bar follows.
    m->setPrimeraFila(9);
    EXPECT_EQ(m->getPrimeraFila(), 5);
    EXPECT_EQ(d->getPosicion(), 5);
    m->seleccionar(4);
    // Emptying resets position, minimum and maximum to 0 and drops the chosen row 4.
    m->vaciar();
    EXPECT_EQ(d->getPosicion(), 0);
    EXPECT_EQ(d->getMinimo(), 0);
    EXPECT_EQ(d->getMaximo(), 0);
    EXPECT_EQ(m->getNumSeleccionadas(), 0);
    EXPECT_EQ(m->getNumFilas(), 0);
    // A short list: the maximum may be 0 or below.
    for (int i = 0; i < 2; ++i) {
        m->insertarFila(-1);
        m->setTexto("a", 1, -1);
    }
    frame(0, 0, false, ms += 10);
    frame(1, 1, false, ms += 10);
    // Two rows, fewer than the five shown, still give a maximum of 0.
    EXPECT_EQ(d->getMaximo(), 0);
    // Set directly, a negative maximum pulls the minimum and the position down with it.
    d->setMaximo(-2);
    EXPECT_EQ(d->getPosicion(), -2);
    EXPECT_EQ(d->getMinimo(), -2);
}

TEST_F(MultilistaTest, CellOperations)
{
    // The list starts with two rows, whose values are 500 and 501.
    Multilista* m = crear(SEL_MULTIPLE, 2);
    m->insertarFila(-1);
    // The appended row becomes row 2, with "ab" and value 9 in column 1.
    m->setTexto("ab", 1, -1, 9);
    EXPECT_STREQ(m->getTexto(2, 1), "ab");
    EXPECT_EQ(m->getValor(2, 1), 9);
    // Inserting at 0 shifts every row down: the old row 0 "a" is now row 1, and the new row 0 is
    // empty.
    m->insertarFila(0);
    EXPECT_STREQ(m->getTexto(0, 0), "");
    EXPECT_STREQ(m->getTexto(1, 0), "a");
    // -5 adds no row, so the count stays at 2 + 1 + 1 = 4.
    m->insertarFila(-5);
    EXPECT_EQ(m->getNumFilas(), 4);
    m->setTexto("b", 7, 0); // no such column
    EXPECT_STREQ(m->getTexto(0, 7), "");
    // A negative column reads as value 0.
    EXPECT_EQ(m->getValor(0, -1), 0);
    EXPECT_STREQ(m->getTexto(99, 1), "ab") << "past the end reads the last row";
    // Removing the last row ("ab") and then row 0 (the empty one) leaves the two first rows in
    // every column, so row 1 again holds 501.
    m->quitarFila(-1);
    m->quitarFila(0);
    EXPECT_EQ(m->getNumFilas(), 2);
    EXPECT_EQ(m->getColumna(1)->getNumFilas(), 2);
    EXPECT_EQ(m->getValor(1, 0), 501);
    // An index past the end chooses the last row, which is row 1.
    m->seleccionarSolo(40);
    EXPECT_EQ(seleccion(m), "1");
}

TEST_F(MultilistaTest, AnIconMakesItsRowAsTallAsThePicture)
{
    tmp.escribir("icono.tga", tga32(16, 24, 0xFF00FF00));
    Multilista* m = crear(SEL_MULTIPLE, 3);
    CInfoImagen icono;
    icono.fichero = "icono.tga";
    icono.ancho = 16;
    icono.alto = 24;
    // The icon goes into column 0 of row 1, with row value 33.
    m->setIcono(icono, 0, 1, 33);
    EXPECT_EQ(m->getValor(1, 0), 33);
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        // Both columns' row 1 take the picture's height of 24.
        EXPECT_EQ(m->getColumna(c)->getAltoFila(1), 24);
        EXPECT_EQ(m->getColumna(c)->getFila(2)->getOculto(), true) << "10 + 24 + 10 is past 35";
    }
    ASSERT_NE(m->getColumna(0)->getFila(1)->getIcono(), nullptr);
    EXPECT_EQ(m->getColumna(0)->getFila(1)->getIcono()->getRect().alto, 24);
}

// A row is filled a cell at a time, and each cell first takes the height the row had: the cell filled next must
// still bring its own height, whether taller (a picture after a line of text) or a text after a smaller picture.
TEST_F(MultilistaTest, ARowFilledCellByCellIsAsTallAsItsTallestCell)
{
    tmp.escribir("alta.tga", tga32(16, 24, 0xFF00FF00));
    tmp.escribir("baja.tga", tga32(6, 8, 0xFF00FF00));
    const CInfoImagen alta{"alta.tga", 16, 24, 0, 0};
    const CInfoImagen baja{"baja.tga", 6, 8, 0, 0};
    const struct {
        const char* caso;
        const CInfoImagen* primera; // null: a line of text
        const CInfoImagen* segunda;
        int alto;
    } casos[] = {
        {"text, then a taller picture", nullptr, &alta, 24},
        {"a small picture, then text", &baja, nullptr, 10},
        {"a small picture, then a taller one", &baja, &alta, 24},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case builds a fresh list with no rows and appends one.
        Multilista* m = crear(SEL_MULTIPLE, 0);
        m->insertarFila(-1);
        for (int col = 0; col < 2; ++col) {
            // Column 0 gets the first cell and column 1 the second; a null pointer means a line of
            // text "a".
            const CInfoImagen* celda = col == 0 ? c.primera : c.segunda;
            if (celda != nullptr)
                m->setIcono(*celda, col, -1);
            else
                m->setTexto("a", col, -1);
        }
        // In the second case a picture 8 high is followed by text 10 high, and the row ends at 10:
        // the text raises it above what the picture set.
        EXPECT_EQ(m->getColumna(0)->getAltoFila(0), c.alto);
        EXPECT_EQ(m->getColumna(1)->getAltoFila(0), c.alto);
        // Filled again, the row keeps fitting what it is given.
        m->setTexto("b", 0, 0);
        m->setTexto("b", 1, 0);
        EXPECT_EQ(m->getColumna(1)->getAltoFila(0), c.alto);
    }
}

// Rows 10 high with 2 of spacing: every point of a row's band, its edge pixels and the spacing below it
// included, selects that row, in either column.
TEST_F(MultilistaTest, AClickAnywhereInARowsBandSelectsIt)
{
    // Two rows with 2 of spacing in a list that always keeps one row chosen: row 0's band is y
    // 100–111 and row 1's starts at 112.
    Multilista* m = crear(SEL_SIEMPRE_UNA, 2, EFECTO_COLOR, 2);
    ASSERT_EQ(m->getColumna(0)->getFila(1)->getRect().superior, 112);
    // Every y from 100 to 123 across both bands, and x at the first and last pixel of each column.
    for (int y = 100; y < 124; ++y)
        for (int x : {100, 199, 200, 299}) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            pulsar(x, y);
            soltar(x, y);
            esperar();
            EXPECT_EQ(seleccion(m), y < 112 ? "0" : "1");
            // The other row next, so that each press is seen to move the selection.
            pulsar(150, y < 112 ? 117 : 105);
            soltar(150, y < 112 ? 117 : 105);
            esperar();
        }
}

TEST_F(MultilistaTest, WithoutColumns)
{
    Multilista m(nullptr, nullptr);
    // With no columns, every change has no effect and every read reports empty: 0 rows, -1 for the
    // first chosen index, first row 0 and empty text.
    m.insertarFila(-1);
    m.setTexto("a", 0, -1);
    EXPECT_EQ(m.getNumFilas(), 0);
    EXPECT_EQ(m.getSeleccionada(0), -1);
    EXPECT_EQ(m.getNumSeleccionadas(), 0);
    EXPECT_EQ(m.getPrimeraFila(), 0);
    EXPECT_STREQ(m.getTexto(0, 0), "");
}

TEST_F(MultilistaTest, ScriptBuildsColumnsAndScrollBar)
{
    // The script gives c0 a width of 60, gives c1 a position of 60 and no width, and gives the
    // scroll bar only an up button.
    ASSERT_EQ(cargar("[GLOBAL:g] {\n font = redonda.dat\n}\n[GRUPOS:g] {\n [a:G] {\n id = 1\n"
                     " [m:CONTROL] {\n Tipo = Multilista\n id = 70\n cx = 100\n cy = 100\n ancho = 300\n alto = 35\n"
                     " tipo_sel = UNA_NINGUNA\n ef_act = COLOR\n intl = 2\n"
                     "  [LISTAS:l] {\n   [c0:c] {\n ancho = 60\n font = redonda.dat\n }\n"
                     "   [c1:c] {\n pos = 60\n centrado = CT_DE\n color = -16711936\n }\n  }\n"
                     "  [DESPLAZADOR:d] {\n id = 75\n modo = 16\n cx = 280\n ancho = 20\n alto = 35\n"
                     "   [BOTONUP:b] {\n modo = 16\n ancho = 20\n alto = 10\n }\n  }\n"
                     " }\n }\n}\n"),
        1);
    gui->mostrarGrupo(1);
    auto* m = dynamic_cast<Multilista*>(gui->buscarGrupo(1)->getControles().at(0));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->getNumColumnas(), 2);
    const ListaTextos* c0 = m->getColumna(0);
    const ListaTextos* c1 = m->getColumna(1);
    EXPECT_EQ(c0->getFlags(), 0x80110u);
    EXPECT_EQ(c1->getFlags(), 0x80110u);
    EXPECT_EQ(c0->getRect().izquierda, 100);
    EXPECT_EQ(c0->getRect().ancho, 60);
    // c1 sits at 100 + 60 = 160; with no ancho it gets a width of 100.
    EXPECT_EQ(c1->getRect().izquierda, 160);
    EXPECT_EQ(c1->getRect().ancho, 100);
    EXPECT_EQ(c0->getRect().alto, 35);
    // c0 names no colour and gets 0xFFFF0000; c1's -16711936 is 0xFF00FF00 read as a signed 32-bit
    // integer.
    EXPECT_EQ(c0->getColRep(), 0xFFFF0000u);
    EXPECT_EQ(c1->getColRep(), 0xFF00FF00u);
    // c0 names no centrado and gets 3; CT_DE gives 5.
    EXPECT_EQ(c0->getCentrado(), 3);
    EXPECT_EQ(c1->getCentrado(), 5);
    // The list's tipo_sel and intl reach each column.
    EXPECT_EQ(c1->getTipoSel(), SEL_UNA_NINGUNA);
    EXPECT_EQ(c1->getInterlineado(), 2);
    Desplazador* d = m->getDesplazador();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getPadre(), m);
    // cx 280 is relative to the list at 100, which gives 380.
    EXPECT_EQ(d->getRect().izquierda, 380);
    EXPECT_EQ(d->getId(), 75);
    ASSERT_NE(d->getBotonArriba(), nullptr);
    EXPECT_EQ(d->getBotonAbajo(), nullptr);
    for (int i = 0; i < 5; ++i) {
        m->insertarFila(-1);
        m->setTexto("a", 0, -1);
    }
    // Rows of 10 with 2 below each: two fit in 35.
    EXPECT_EQ(d->getMaximo(), 3);
    m->setPrimeraFila(2);
    EXPECT_EQ(d->getPosicion(), 2);
    // (385, 105) hits the up button at the top of the scroll bar, moving the first row from 2 back
    // to 1 in both columns.
    pulsar(385, 105);
    soltar(385, 105);
    frame(1, 1, false, ms += 10);
    EXPECT_EQ(m->getPrimeraFila(), 1);
    EXPECT_EQ(c1->getPrimeraFila(), 1);
}

} // namespace
