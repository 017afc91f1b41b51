// Selection groups, timers and the simple picture controls, read from scripts and driven frame by frame on the
// manual clock.
#include <gtest/gtest.h>

#include "engine/gestor_imagenes.h"
#include "entorno_controles.h"
#include "gui/estatico2d.h"
#include "gui/grupo_sel.h"
#include "gui/temporizador.h"

namespace {

using namespace entorno_gui;

class ControlesSimplesTest : public EntornoControles {
protected:
    // Runs the base teardown before releasing the picture manager, so every test starts with an
    // empty picture table; the registration count checked at the end of the picture test depends
    // on that.
    void TearDown() override
    {
        EntornoControles::TearDown();
        // The picture table outlives the file layer of one test otherwise.
        liberarGestorImagenes();
    }
    // Wraps the given control blocks in a one-group script whose group has id 1, shows that group
    // and returns it. The blocks must close their own braces. If loading fails, the expectation
    // fails and the lookup yields null, which the callers' casts then reject.
    CGrupoControles* cargarGrupo(const std::string& controles)
    {
        EXPECT_EQ(cargar("[GRUPOS:g] {\n [a:G] {\n id = 1\n" + controles + "\n }\n}\n"), 1);
        gui->mostrarGrupo(1);
        return gui->buscarGrupo(1);
    }
    // Builds one character per child, in child order: '1' for selected and '0' otherwise. For
    // example, "0010" means only the third child is selected.
    static std::string seleccion(const CControl* padre)
    {
        std::string s;
        for (const CControl* h : padre->getHijos())
            s += h->getSeleccionado() ? "1" : "0";
        return s;
    }
    // Queues an event through the control itself, with the event's id set to the control's id. As
    // the selection test shows, the effect appears only once the GUI system's update delivers the
    // event.
    static void publicar(CControl* c, int codigo)
    {
        CEventoControl e;
        e.codigo = codigo;
        e.id = c->getId();
        e.control = c;
        c->enviarEvento(e);
    }
    // Keeps only the recorder lines that begin with "copiarPixeles". rfind with a start position
    // of 0 can only match at the beginning, so it works as a prefix test.
    std::vector<std::string> copias() const
    {
        std::vector<std::string> r;
        for (const std::string& linea : grabadora->registro)
            if (linea.rfind("copiarPixeles", 0) == 0)
                r.push_back(linea);
        return r;
    }
};

// Produces n text children named h0, h1 and so on, with ids 10 + i. For example, hijos(4) yields
// ids 10 to 13.
std::string hijos(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += " [h" + std::to_string(i) + ":CONTROL] {\n Tipo = Texto\n id = " + std::to_string(10 + i) + "\n }\n";
    return s;
}

// The keys are given as a script would set them. Flag 128 (0x80) in modo is what ties the children
// to the group, and ini_activo is a zero-based child index.
TEST_F(ControlesSimplesTest, SelectionGroupMakesItsChildrenRadioButtons)
{
    struct Caso {
        const char* nombre;
        const char* claves;
        const char* inicial;
        // After 117 from child 1, then after 117 from the control outside the group.
        const char* trasHijo;
        const char* trasAjeno;
    };
    // Tracing the first case: ini_activo = 2 selects the third of the four children ("0010"). A
    // 117 from child 1 selects it alone ("0100"). A 117 from the outsider clears every child.
    // Without flag 0x80, even ini_activo = 0 selects nothing.
    const Caso casos[] = {
        {"ini_activo 2", "modo = 128\n ini_activo = 2", "0010", "0100", "0000"},
        {"no ini_activo: the first", "modo = 128", "1000", "0100", "0000"},
        {"ini_activo past the children: none", "modo = 128\n ini_activo = 9", "0000", "0100", "0000"},
        {"without flag 0x80 it hears of no child", "ini_activo = 0", "0000", "0000", "0000"},
    };
    for (const Caso& c : casos) {
        // Each case starts from an empty system, so cargarGrupo can reuse group id 1.
        gui->destruirTodo();
        CGrupoControles* g = cargarGrupo(std::string("[s:CONTROL] {\n Tipo = GrupoSel\n ") + c.claves + "\n" +
                                         hijos(4) + "}\n[fuera:CONTROL] {\n Tipo = Texto\n id = 30\n}\n");
        // The selection group comes first in the group's control list and the outsider second,
        // matching the script order.
        auto* grupoSel = dynamic_cast<GrupoSel*>(g->getControles()[0]);
        ASSERT_NE(grupoSel, nullptr) << c.nombre;
        CControl* fuera = g->getControles()[1];
        ASSERT_EQ(grupoSel->getHijos().size(), 4u);
        EXPECT_EQ(seleccion(grupoSel), c.inicial) << c.nombre;
        // Screen code may make the group hear of any control.
        fuera->agregarEscuchaDirecta(grupoSel);

        // Other codes are ignored; 117 takes effect when the GUI system delivers it.
        publicar(grupoSel->getHijos()[3], 118);
        publicar(grupoSel->getHijos()[1], EV_SELECCIONAR);
        EXPECT_EQ(seleccion(grupoSel), c.inicial) << c.nombre;
        // Delivery happens here: child 1 becomes the only selected child, and whatever was
        // selected at the start is cleared.
        gui->actualizar();
        EXPECT_EQ(seleccion(grupoSel), c.trasHijo) << c.nombre;
        // A 117 from a control that is not one of the group's children leaves no child selected.
        publicar(fuera, EV_SELECCIONAR);
        gui->actualizar();
        EXPECT_EQ(seleccion(grupoSel), c.trasAjeno) << c.nombre;
    }
}

TEST_F(ControlesSimplesTest, ScriptTimerReadsOnlyItsIntervalAndTicksWhenCodeAllowsIt)
{
    // The script also sets an id, flags, a position and a width. The checks below show that the
    // timer keeps only intv from the script.
    CGrupoControles* g = cargarGrupo("[t:CONTROL] {\n Tipo = Temp\n intv = 250\n id = 5\n modo = 512\n cx = 40\n"
                                     " ancho = 30\n}\n[u:CONTROL] {\n Tipo = Temp\n}\n");
    auto* temp = dynamic_cast<Temp*>(g->getControles()[0]);
    auto* otro = dynamic_cast<Temp*>(g->getControles()[1]);
    ASSERT_NE(temp, nullptr);
    ASSERT_NE(otro, nullptr);
    // Without an intv key, the interval is 100.
    EXPECT_EQ(temp->getIntervaloTick(), 250u);
    EXPECT_EQ(otro->getIntervaloTick(), 100u);
    EXPECT_EQ(temp->getFlags(), 0u);
    // The script's id = 5 is ignored, and each timer draws a fresh id from the system's control
    // counter, which starts at 100000.
    EXPECT_GE(temp->getId(), 100000);
    EXPECT_NE(temp->getId(), otro->getId());
    EXPECT_EQ(temp->getRect().izquierda, 0);
    EXPECT_EQ(temp->getRect().ancho, 0);

    // Both timers report to this one listener. Only temp gets the tick flag below, so every event
    // must come from it.
    EscuchaPrueba escucha;
    std::vector<int> valores;
    escucha.alRecibir = [&](CEventoControl& e) {
        EXPECT_EQ(e.control, temp);
        valores.push_back(e.valor);
    };
    temp->agregarEscuchaDirecta(&escucha);
    otro->agregarEscuchaDirecta(&escucha);
    // A second at 60 frames a second without the tick flag: nothing.
    for (int i = 1; i <= 60; ++i)
        frame(0, 0, false, std::uint32_t(i * 1000 / 60));
    // The frames passed i * 1000 / 60 ms, and the 60th frame lands exactly on 1000 ms.
    EXPECT_TRUE(escucha.eventos.empty());

    temp->setFlags(CF_TICK);
    // Frames 61 to 120 cover roughly 1016 to 2000 ms, about one second. At a 250 ms interval that
    // gives the four events checked next.
    for (int i = 61; i <= 120; ++i)
        frame(0, 0, false, std::uint32_t(i * 1000 / 60));
    // Events are recorded as "code@id", and every one here is code 110 from temp. Each value is at
    // least the interval.
    EXPECT_EQ(escucha.eventos.size(), 4u);
    for (const std::string& e : escucha.eventos)
        EXPECT_EQ(e, "110@" + std::to_string(temp->getId()));
    for (int v : valores)
        EXPECT_GE(v, 250);
}

// The control is 4 x 4 at (30, 40), but the copy uses the picture's own 8 x 6 size at the
// control's corner. No copy is made when the picture is absent, missing or unnamed.
TEST_F(ControlesSimplesTest, PicturesAreCopiedAtTheTopLeftCorner)
{
    tmp.escribir("fondos/fondo.tga", tga32(8, 6, 0xFF102030));
    struct Caso {
        const char* nombre;
        const char* claves;
        const char* copia;
    };
    const Caso casos[] = {
        {"a picture", "img = ./fondos/fondo.tga", "copiarPixeles 30 40 8x6"},
        {"no img", "", nullptr},
        {"a missing file", "img = ./fondos/nada.tga", nullptr},
        {"an empty name", "img = ", nullptr},
    };
    for (const Caso& c : casos) {
        gui->destruirTodo();
        CGrupoControles* g = cargarGrupo(
            std::string("[f:CONTROL] {\n Tipo = Estatico2D\n cx = 30\n cy = 40\n ancho = 4\n alto = 4\n ") + c.claves +
            "\n}\n");
        auto* fondo = dynamic_cast<Estatico2D*>(g->getControles()[0]);
        ASSERT_NE(fondo, nullptr) << c.nombre;
        // A picture index other than -1 should appear exactly in the cases that expect a copy.
        EXPECT_EQ(fondo->getImagen() != -1, c.copia != nullptr) << c.nombre;
        // Clearing first means only this draw's copies are compared.
        grabadora->registro.clear();
        gui->dibujar();
        EXPECT_EQ(copias(), c.copia != nullptr ? std::vector<std::string>{c.copia} : std::vector<std::string>{})
            << c.nombre;
    }

    // From a record: the same picture, registered once.
    const int id = gui->crearGrupo(0);
    gui->mostrarGrupo(id);
    // The second record names the file in upper case and still leaves one registered picture, so
    // it resolves to the entry loaded by the scripted cases. A record without a picture registers
    // nothing.
    CParamFondo p;
    p.x = 5;
    p.y = 6;
    p.imagen = "./fondos/FONDO.tga";
    Estatico2D* fondo = crearEstatico2DParam(p, gui->buscarGrupo(id), nullptr);
    CParamFondo sinImagen;
    EXPECT_EQ(crearEstatico2DParam(sinImagen, gui->buscarGrupo(id), nullptr)->getImagen(), -1);
    EXPECT_EQ(CGestorImagenes::instancia().numImagenes(), 1);
    EXPECT_NE(fondo->getImagen(), -1);
    grabadora->registro.clear();
    gui->dibujar();
    // Only the control with a picture copies pixels, at its record position (5, 6).
    EXPECT_EQ(copias(), (std::vector<std::string>{"copiarPixeles 5 6 8x6"}));
}

TEST_F(ControlesSimplesTest, MultiEstaticoDrawsOnlyItsChildren)
{
    // The bar's cx = 2 is measured from the multi control's cx = 3, so the tree shows the bar at x
    // 5. The bar's spCol_0 = -1 is the all-ones colour 0xFFFFFFFF.
    CGrupoControles* g = cargarGrupo("[m:CONTROL] {\n Tipo = MultiEstatico\n id = 4\n cx = 3\n ancho = 50\n"
                                     " [t:CONTROL] {\n Tipo = Barra\n id = 5\n modo = 16\n cx = 2\n ancho = 10\n alto = 10\n"
                                     " split = 1\n spVal_0 = 100\n spCol_0 = -1\n val = 100\n }\n}\n");
    EXPECT_EQ(arbol({1}), "g1\n  MultiEstatico 4 3,0 50x100 0\n    Barra 5 5,0 10x10 10\n");
    auto* multi = dynamic_cast<MultiEstatico*>(g->getControles()[0]);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->getImagen(), -1);
    grabadora->dibujos.clear();
    gui->dibujar();
    // A single draw call is recorded, and it comes from the bar. The multi control itself has no
    // picture and draws nothing, so the vertex at x 5 and the white colour are the bar's.
    ASSERT_EQ(grabadora->dibujos.size(), 1u);
    EXPECT_EQ(grabadora->dibujos[0].vertices[2].x, 5.0f);
    EXPECT_EQ(grabadora->dibujos[0].vertices[0].color, 0xFFFFFFFFu);
}

} // namespace
