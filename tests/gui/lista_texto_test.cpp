// The text list: the four selection modes, the rows' flags, the layout (rows that do not fit, scrolling to the end,
// the shown-count event, removal above the view) and the script keys.
#include <gtest/gtest.h>

#include "entorno_controles.h"
#include "gui/lista_texto.h"
#include "gui/multi_lista.h"

namespace {

using namespace entorno_gui;

// Every list is made in the one group that SetUp creates and shows; escucha hears each list made
// through lista(), and ms carries the manual clock from frame to frame, so times only grow within
// a test.
class ListaTextosTest : public EntornoControles {
protected:
    void SetUp() override
    {
        EntornoControles::SetUp();
        // crearGrupo returns the group's id, which is kept so tests can find the group and hide or
        // show it again.
        grupo = gui->crearGrupo(0);
        gui->mostrarGrupo(grupo);
    }
    // A list 100 x alto at (50, 50) with n rows of "a" (10 pixels each).
    ListaTextos* lista(int tipoSel, int alto, int n, int efAct = EFECTO_NINGUNO)
    {
        CParamListaTextos p;
        // Every list gets the fixed id 80, which is the id the recorded events carry, as in
        // "119@80".
        p.id = 80;
        p.x = 50;
        p.y = 50;
        p.ancho = 100;
        p.alto = alto;
        p.fuente = "redonda.dat";
        p.tipoSel = tipoSel;
        p.efAct = efAct;
        ListaTextos* l = crearListaTextosParam(p, gui->buscarGrupo(grupo), nullptr);
        for (int i = 0; i < n; ++i)
            l->agregarFila("a");
        // The listener is registered after the rows are added, so only what happens in later steps
        // reaches escucha.
        l->registrarEscucha(&escucha);
        return l;
    }
    // Lists the selected rows in the list's own selection order, space-separated; an empty string
    // means none are selected.
    static std::string seleccion(const ListaTextos* l)
    {
        std::string s;
        for (int i = 0; i < l->getNumSeleccionadas(); ++i)
            s += (s.empty() ? "" : " ") + std::to_string(l->getSeleccionada(i));
        return s;
    }
    // "row@y" for every shown row, in order.
    static std::string mostradas(const ListaTextos* l)
    {
        std::string s;
        for (int i = 0; i < l->getNumFilas(); ++i)
            if (!l->getFila(i)->getOculto())
                s += (s.empty() ? "" : " ") + std::to_string(i) + "@" + std::to_string(l->getFila(i)->getYRelativa());
        return s;
    }
    void dibujar()
    {
        // Each call is one frame 10 ms after the last, with the mouse away; the draw sits between
        // two updates, so the shown-count event raised by the draw is already recorded when this
        // returns.
        plataforma::fijarRelojManual(ms += 10);
        sinRaton();
        gui->actualizar();
        gui->dibujar();
        gui->actualizar();
    }
    int grupo = 0;
    EscuchaPrueba escucha;
    std::uint32_t ms = 0;
};

TEST_F(ListaTextosTest, SelectionModes)
{
    // After each step: select 1, select 1 again, select 1 a third time, toggle 0, clear, select past the end alone.
    struct Caso {
        int modo;
        const char* despues[6];
    };
    // With three rows, seleccionarSolo(9) lands on row 2, the last; UNA_NINGUNA and MULTIPLE drop
    // row 1 on its second select, and SIEMPRE_UNA falls back on row 0 when cleared.
    const Caso casos[] = {
        {SEL_NINGUNA, {"", "", "", "", "", ""}},
        {SEL_UNA_NINGUNA, {"1", "", "1", "1", "", "2"}},
        {SEL_SIEMPRE_UNA, {"1", "1", "1", "1", "0", "2"}},
        {SEL_MULTIPLE, {"1", "", "1", "0 1", "", "2"}},
        // A record's mode no script can name acts as MULTIPLE.
        {4, {"1", "", "1", "0 1", "", "2"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        ListaTextos* l = lista(c.modo, 100, 3);
        // SIEMPRE_UNA has row 0 selected as soon as the list has rows; every other mode starts
        // with nothing.
        EXPECT_EQ(seleccion(l), c.modo == SEL_SIEMPRE_UNA ? "0" : "");
        const std::function<void()> pasos[] = {[l] { l->seleccionar(1); }, [l] { l->seleccionar(1); },
            [l] { l->seleccionar(1); }, [l] { l->alternarSeleccion(0); }, [l] { l->deseleccionarTodo(); },
            [l] { l->seleccionarSolo(9); }};
        for (int i = 0; i < 6; ++i) {
            pasos[i]();
            EXPECT_EQ(seleccion(l), c.despues[i]) << "step " << i;
        }
        // Past the count reads 0, like row 0.
        EXPECT_EQ(l->getSeleccionada(5), 0);
        EXPECT_EQ(l->getSeleccionada(-1), 0);
        // A negative row selects nothing.
        l->deseleccionarTodo();
        l->seleccionar(-1);
        l->seleccionarSolo(-1);
        // The clear leaves SIEMPRE_UNA on row 0, and the negative selects do not change that.
        EXPECT_EQ(seleccion(l), c.modo == SEL_SIEMPRE_UNA ? "0" : "");
    }
}

TEST_F(ListaTextosTest, RowFlagsFollowTheModeAndTheHoverEffect)
{
    struct Caso {
        int modo, efAct;
        std::uint32_t flags;
    };
    // SEL_NINGUNA with EFECTO_COLOR gets 0x42010, with no bits for the effect, while a selectable
    // mode with an effect gets 0x4201D rather than its plain 0x42019.
    const Caso casos[] = {{SEL_NINGUNA, EFECTO_COLOR, 0x42010}, {SEL_UNA_NINGUNA, EFECTO_NINGUNO, 0x42019},
        {SEL_MULTIPLE, EFECTO_NINGUNO, 0x42019}, {SEL_SIEMPRE_UNA, EFECTO_REC_LISO, 0x4201D},
        {SEL_MULTIPLE, EFECTO_COLOR, 0x4201D}};
    for (const Caso& c : casos) {
        ListaTextos* l = lista(c.modo, 100, 1, c.efAct);
        EXPECT_EQ(l->getFila(0)->getFlags(), c.flags) << c.modo << " " << c.efAct;
        // Each row takes its height from the font, 10 for "a", and the whole list width of 100.
        EXPECT_EQ(l->getFila(0)->getRect().alto, 10);
        EXPECT_EQ(l->getFila(0)->getRect().ancho, 100);
        EXPECT_EQ(l->getFila(0)->getAjuste(), AJUSTE_ALTO);
    }
}

TEST_F(ListaTextosTest, ARowThatDoesNotFitIsHiddenAndLaterRowsStillTried)
{
    // In 25 pixels, rows of 10 fit two deep: a third would end at 30.
    ListaTextos* l = lista(SEL_MULTIPLE, 25, 4);
    EXPECT_EQ(mostradas(l), "0@0 1@10");
    l->setAltoFila(1, 40); // taller than the list
    // Row 1 at 40 is hidden and row 2 is tried in its place at y 10; row 3 would end at 30 and
    // stays hidden, so 20 pixels are used.
    EXPECT_EQ(mostradas(l), "0@0 2@10");
    EXPECT_EQ(l->getAltoUsado(), 20);
    EXPECT_EQ(l->getNumFilasVisibles(), 2);
}

TEST_F(ListaTextosTest, ScrollingToTheEndStepsBackSoTheListStaysFull)
{
    ListaTextos* l = lista(SEL_MULTIPLE, 35, 10);
    // 35 pixels hold three rows of 10, using 30.
    EXPECT_EQ(l->getNumFilasVisibles(), 3);
    l->setPrimeraFila(4);
    EXPECT_EQ(mostradas(l), "4@0 5@10 6@20");
    l->setPrimeraFila(9);
    // With ten rows and three shown, the first row is held at 10 - 3 = 7 so the last three fill
    // the view.
    EXPECT_EQ(l->getPrimeraFila(), 7);
    EXPECT_EQ(mostradas(l), "7@0 8@10 9@20");
    l->setPrimeraFila(50); // past the end: the row count, then back
    EXPECT_EQ(l->getPrimeraFila(), 7);
    l->setPrimeraFila(-2);
    // A negative first row leaves the view where it was.
    EXPECT_EQ(l->getPrimeraFila(), 7);
}

TEST_F(ListaTextosTest, ShownCountEventGoesOutFromTheDrawWhenTheCountGrew)
{
    // The callback checks every event received, so any event other than one shown-count of 3 fails
    // the test.
    escucha.alRecibir = [](CEventoControl& e) {
        EXPECT_EQ(e.codigo, EV_FILAS_VISIBLES);
        EXPECT_EQ(e.valor, 3);
    };
    ListaTextos* l = lista(SEL_MULTIPLE, 35, 5);
    EXPECT_TRUE(escucha.eventos.empty());
    dibujar();
    EXPECT_EQ(escucha.eventos, (std::vector<std::string>{"119@80"}));
    l->agregarFila("b");
    // A sixth row leaves the shown count at 3, so no second event goes out.
    dibujar();
    EXPECT_EQ(escucha.eventos.size(), 1u) << "no growth, no event";
}

TEST_F(ListaTextosTest, EmptyingAndRefilling)
{
    for (int modo : {SEL_MULTIPLE, SEL_SIEMPRE_UNA}) {
        ListaTextos* l = lista(modo, 35, 5);
        l->setPrimeraFila(2);
        l->seleccionar(3);
        // Emptying resets the selection, the first row, the shown count and the used height, and
        // removes the row controls, even under SIEMPRE_UNA.
        l->vaciar();
        EXPECT_EQ(l->getNumFilas(), 0);
        EXPECT_EQ(l->getNumSeleccionadas(), 0);
        EXPECT_EQ(l->getPrimeraFila(), 0);
        EXPECT_EQ(l->getNumFilasVisibles(), 0);
        EXPECT_EQ(l->getAltoUsado(), 0);
        EXPECT_TRUE(l->getHijos().empty());
        for (int i = 0; i < 4; ++i)
            l->agregarFila("b");
        EXPECT_EQ(seleccion(l), modo == SEL_SIEMPRE_UNA ? "0" : "") << modo;
        // Refilled, SIEMPRE_UNA again selects row 0, and the view starts again from row 0.
        EXPECT_EQ(mostradas(l), "0@0 1@10 2@20");
    }
}

TEST_F(ListaTextosTest, RemovingRows)
{
    ListaTextos* l = lista(SEL_MULTIPLE, 35, 10);
    for (int i = 0; i < 10; ++i)
        l->setTextoFila("a", i, 100 + i);
    l->setPrimeraFila(5);
    l->quitarFila(2); // above the view: the view keeps its rows
    // Row 4 now holds old row 5's value 105, so the same three rows stay in view.
    EXPECT_EQ(l->getPrimeraFila(), 4);
    EXPECT_EQ(l->getValorFila(4), 105);
    EXPECT_EQ(mostradas(l), "4@0 5@10 6@20");
    l->quitarFila(5); // inside the view: the rows close up and the next one comes in
    EXPECT_EQ(mostradas(l), "4@0 5@10 6@20");
    // Old row 6, value 106, became row 5 and was removed, so row 5 now holds 107.
    EXPECT_EQ(l->getValorFila(5), 107);
    l->quitarFila(99);
    l->quitarFila(-1);
    // Rows 99 and -1 do not exist: both removals are ignored and eight rows remain.
    EXPECT_EQ(l->getNumFilas(), 8);
    l->quitarUltimaFila();
    EXPECT_EQ(l->getNumFilas(), 7);
    // The rows left hold 100, 101, 103, 104, 105, 107 and 108, so index 99 reads 108.
    EXPECT_EQ(l->getValorFila(99), 108) << "past the end reads the last row";
    EXPECT_EQ(l->getValorFila(-1), 0);
    EXPECT_STREQ(l->getTextoFila(-1), "");
    EXPECT_EQ(l->getHijos().size(), 7u);
}

TEST_F(ListaTextosTest, RowEventsCarryTheRowAndItsValue)
{
    ListaTextos* l = lista(SEL_MULTIPLE, 35, 3, EFECTO_COLOR);
    l->setTextoFila("ab", 1, 77);
    std::vector<std::string> recibidos;
    escucha.alRecibir = [&](CEventoControl& e) {
        if (e.codigo != EV_FILAS_VISIBLES)
            recibidos.push_back(std::to_string(e.codigo) + ":" + std::to_string(e.valor) + "," + std::to_string(e.extra));
    };
    // Row 1 lies at y 60-69 on the screen.
    frame(80, 65, false, ms += 10);
    frame(80, 65, true, ms += 10);
    frame(80, 65, false, ms += 10);
    frame(80, 65, false, ms += 300); // the single click is reported once the double-click wait is over
    // The last frame moves the mouse below the list; each of the four events carries row 1 in
    // valor and its value 77 in extra.
    frame(80, 200, false, ms += 10);
    EXPECT_EQ(recibidos, (std::vector<std::string>{"121:1,77", "124:1,77", "106:1,77", "126:1,77"}));
    EXPECT_EQ(seleccion(l), "") << "the list itself selects nothing";
}

TEST_F(ListaTextosTest, ScriptKeys)
{
    ASSERT_EQ(cargar("[GLOBAL:g] {\n font = redonda.dat\n}\n[GRUPOS:g] {\n [a:G] {\n id = 1\n"
                     " [l:CONTROL] {\n Tipo = ListaTextos\n id = 5\n ancho = 90\n alto = 40\n centrado = ABA_DE\n"
                     " tipo_sel = SIEMPRE_UNA\n ef_act = REC_LISO\n colRep = -1\n intl = 3\n font = nada.dat\n }\n"
                     " [m:CONTROL] {\n Tipo = ListaTextos\n id = 6\n centrado = XX\n tipo_sel = OTRO\n ef_act = YY\n"
                     " }\n }\n}\n"),
        1);
    const auto& controles = gui->buscarGrupo(1)->getControles();
    auto* l = dynamic_cast<ListaTextos*>(controles.at(0));
    auto* m = dynamic_cast<ListaTextos*>(controles.at(1));
    ASSERT_NE(l, nullptr);
    ASSERT_NE(m, nullptr);
    // ABA_DE reads as 8, and the unknown XX leaves m at 3; unknown tipo_sel and ef_act words give
    // MULTIPLE and NINGUNO.
    EXPECT_EQ(l->getCentrado(), 8);
    EXPECT_EQ(l->getTipoSel(), SEL_SIEMPRE_UNA);
    EXPECT_EQ(l->getEfAct(), EFECTO_REC_LISO);
    EXPECT_EQ(l->getInterlineado(), 3);
    EXPECT_EQ(l->getFuente(), CGestorFuentes::cargarFuente("Ocr10.dat")) << "a missing font falls back";
    EXPECT_EQ(m->getCentrado(), 3);
    EXPECT_EQ(m->getTipoSel(), SEL_MULTIPLE);
    EXPECT_EQ(m->getEfAct(), EFECTO_NINGUNO);
    // m sets no colRep, and its colour reads 0xFFFFFFFF.
    EXPECT_EQ(m->getColRep(), 0xFFFFFFFFu);
    gui->mostrarGrupo(1);
    for (int i = 0; i < 4; ++i)
        l->agregarFila("a");
    // Rows of 10 with 3 below each: three fit in 40.
    EXPECT_EQ(mostradas(l), "0@0 1@13 2@26");
    EXPECT_EQ(seleccion(l), "0");
}

TEST_F(ListaTextosTest, HugeScriptValuesDoNotOverflowTheLayout)
{
    ASSERT_EQ(cargar("[GLOBAL:g] {\n font = redonda.dat\n}\n[GRUPOS:g] {\n [a:G] {\n id = 1\n"
                     " [l:CONTROL] {\n Tipo = ListaTextos\n alto = 40\n intl = 99999999999\n }\n"
                     " [n:CONTROL] {\n Tipo = ListaTextos\n alto = 40\n intl = -99999999999\n }\n"
                     " [m:CONTROL] {\n Tipo = Multilista\n alto = 40\n"
                     "  [LISTAS:l] {\n   [c:c] {\n pos = 99999999999\n ancho = 99999999999\n }\n  }\n }\n"
                     " }\n}\n"),
        1);
    gui->mostrarGrupo(1);
    const auto& controles = gui->buscarGrupo(1)->getControles();
    // Both extreme interline values still let rows be added and removed: three added, two removed,
    // one left.
    for (int i = 0; i < 2; ++i) {
        auto* l = dynamic_cast<ListaTextos*>(controles.at(std::size_t(i)));
        ASSERT_NE(l, nullptr);
        for (int k = 0; k < 3; ++k)
            l->agregarFila("a");
        l->quitarUltimaFila();
        l->quitarFila(0);
        EXPECT_EQ(l->getNumFilas(), 1);
    }
    // With the huge positive interline not even the one remaining row is shown.
    EXPECT_EQ(mostradas(dynamic_cast<ListaTextos*>(controles[0])), "");
    auto* m = dynamic_cast<Multilista*>(controles.at(2));
    ASSERT_NE(m, nullptr);
    // A column width of 99999999999 is held at 1000000.
    EXPECT_EQ(m->getColumna(0)->getRect().ancho, 1000000);
    // Inserting at -1 still adds a row, and text can be set in it.
    m->insertarFila(-1);
    m->setTexto("ab", 0, 0);
    EXPECT_EQ(m->getNumFilas(), 1);
}

TEST_F(ListaTextosTest, RowsAddedWhileHiddenAreLaidOutWhenShown)
{
    ListaTextos* l = lista(SEL_MULTIPLE, 25, 0);
    // The rows are added while the group is hidden; after it is shown, one frame lays them out as
    // two rows of 10 in 25 pixels.
    gui->ocultarGrupo(grupo);
    for (int i = 0; i < 5; ++i)
        l->agregarFila("a");
    gui->mostrarGrupo(grupo);
    dibujar();
    EXPECT_EQ(mostradas(l), "0@0 1@10");
    EXPECT_EQ(l->getNumFilasVisibles(), 2);
}

} // namespace
