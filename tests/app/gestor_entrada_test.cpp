/*
 * Checks the frame scheduler, CGestorEntrada, against fake services that append a line to a shared
 * log for each call they get. The tests cover what construction and destruction ask of the
 * services, the order of the input pass and the two task passes, and what happens when objects are
 * registered, removed or freed during a pass. Each test gets the scheduler through gestor(),
 * drives it with pasadaEntrada and frame(), and compares the lines that tomar() drains from the
 * log. Objects built while a scheduler exists register themselves, but the lists only change when
 * the pass that owns them next starts.
 */
#include "servicios_falsos.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class GestorEntradaTest : public ShellPrueba {
protected:
    // Creates the scheduler on first use, so tests that never call conServicios still get one
    // built over whatever services are set. Later calls return the same instance until
    // destruirGestorEntrada.
    CGestorEntrada& gestor()
    {
        if (getGestorEntrada() == nullptr) {
            EXPECT_TRUE(crearGestorEntrada());
        }
        return *getGestorEntrada();
    }

    // One frame's task passes.
    void frame()
    {
        // The first task pass must come before the second: every ordering expectation below reads
        // as all "x 1" lines, then all "x 2" lines.
        gestor().pasadaTareas();
        gestor().pasadaTareasDespues();
    }
};

// With services present, construction loads the cursors, creates one input client, loads the GUI
// font and makes the music, in that order. Destruction undoes the client, GUI and music in the
// order it logs them.
TEST_F(GestorEntradaTest, ConstructionLoadsCursorsMakesClientGuiAndMusicAndDestructionUndoesThem)
{
    conServicios();
    ASSERT_TRUE(crearGestorEntrada());
    EXPECT_THAT(tomar(), ElementsAre("cursores gfx/cursores/cursores.dat", "crear cliente 1", "fuente ocr12.dat",
                                     "musica creada"));
    // The scheduler keeps the first client the fake input service handed out, and both accessors
    // must agree on it.
    EXPECT_EQ(getClienteGestorEntrada(), entrada.clientes[0].get());
    EXPECT_EQ(getGestorEntrada()->getCliente(), entrada.clientes[0].get());
    EXPECT_TRUE(crearGestorEntrada()) << "a second call answers the ready byte";
    // The second crearGestorEntrada builds nothing, so nothing new reaches the log.
    EXPECT_THAT(tomar(), IsEmpty());

    destruirGestorEntrada();
    EXPECT_THAT(tomar(), ElementsAre("eliminar cliente 1", "gui destruida", "musica destruida"));
    EXPECT_EQ(getGestorEntrada(), nullptr);
    EXPECT_FALSE(gestorEntradaListo());
    EXPECT_EQ(getClienteGestorEntrada(), nullptr);
}

// A device that is not ready still gives a scheduler, just one without a client. With no services
// at all, every call below must do nothing and log nothing.
TEST_F(GestorEntradaTest, InputDeviceNotReadyGivesNoClientAndNoServicesGiveNothing)
{
    conServicios();
    entrada.preparada = false;
    ASSERT_TRUE(crearGestorEntrada());
    EXPECT_EQ(getGestorEntrada()->getCliente(), nullptr);
    destruirGestorEntrada();

    // Clears every service hook; tomar() drops the first half's log so the final check covers only
    // the service-less scheduler.
    serviciosFrame() = ServiciosFrame{};
    tomar();
    ASSERT_TRUE(crearGestorEntrada());
    EXPECT_EQ(getGestorEntrada()->getGestorControles(), nullptr);
    // With no definition service the load answers 0.
    EXPECT_EQ(getGestorEntrada()->cargarDefinicionInterfaz("scripts/controles/recursos.dat"), 0);
    getGestorEntrada()->setDibujarCursor(true);
    getGestorEntrada()->pasadaEntrada();
    frame();
    EXPECT_THAT(tomar(), IsEmpty());
}

TEST_F(GestorEntradaTest, DefinitionCursorAndMusicGoToTheirServices)
{
    conServicios();
    gestor();
    tomar();
    // The load is forwarded to the definition service, which logs the path; the answer comes back
    // from that service.
    EXPECT_EQ(gestor().cargarDefinicionInterfaz("scripts/controles/recursos.dat"), 7);
    // With music already present this creates nothing, so no "musica creada" is logged.
    gestor().crearMusica();  // one exists already
    EXPECT_THAT(tomar(), ElementsAre("definicion scripts/controles/recursos.dat"));

    // The second pass draws the GUI, then the cursor if drawing it is on, then the music if it
    // exists. Here the first call has a cursor and no music, and the second has music and no
    // cursor.
    gestor().destruirMusica();
    EXPECT_EQ(gestor().getMusica(), nullptr);
    gestor().setDibujarCursor(true);
    gestor().pasadaTareasDespues();
    gestor().crearMusica();
    gestor().setDibujarCursor(false);
    gestor().pasadaTareasDespues();
    EXPECT_THAT(tomar(), ElementsAre("musica destruida", "gui dibujar", "cursor", "musica creada", "gui dibujar",
                                     "musica"));
}

// One full frame shows the order: each active listener gets the client, then the GUI updates, then
// each task runs its first pass and its second pass in registration order, and finally the GUI,
// cursor and music draw.
TEST_F(GestorEntradaTest, PassesRunInRegistrationOrderAndEndWithGuiCursorAndMusic)
{
    conServicios();
    gestor().setDibujarCursor(true);
    TareaPrueba a(registro, "a");
    TareaPrueba b(registro, "b");
    EscuchaPrueba e1(registro, "e1");
    EscuchaPrueba e2(registro, "e2");
    // Tasks are switched on through activar. Listeners are switched on by writing activo directly.
    a.activar();
    b.activar();
    e1.activo = 1;
    e2.activo = 1;
    tomar();

    gestor().pasadaEntrada();
    frame();
    EXPECT_THAT(tomar(), ElementsAre("e1 cliente 1", "e2 cliente 1", "gui actualizar", "a 1", "b 1", "a 2", "b 2",
                                     "gui dibujar", "cursor", "musica"));
}

TEST_F(GestorEntradaTest, ListenersRunOnlyWhenActivoIsOneAndTasksWhenItIsNotZero)
{
    // Built first, so the objects below find a scheduler and register. Without services the
    // listeners log only their names.
    gestor();
    EscuchaPrueba e0(registro, "e0");
    EscuchaPrueba e1(registro, "e1");
    EscuchaPrueba e2(registro, "e2");
    TareaPrueba t0(registro, "t0");
    TareaPrueba t1(registro, "t1");
    TareaPrueba t2(registro, "t2");
    // Listeners run only for activo == 1, so e2 with 2 is skipped. Tasks run for any non-zero
    // value, so t2 runs, and t0 with 0 does not.
    e1.activo = 1;
    e2.activo = 2;
    t1.activo = 1;
    t2.activo = 2;
    gestor().pasadaEntrada();
    frame();
    EXPECT_THAT(tomar(), ElementsAre("e1", "t1 1", "t2 1", "t1 2", "t2 2"));
}

// An object built before the scheduler exists, or while it is being built (from inside the
// crearGui hook), is never added, even when active.
TEST_F(GestorEntradaTest, ObjectsBuiltWithoutAReadySchedulerAreNeverRegistered)
{
    TareaPrueba antes(registro, "antes");
    antes.activo = 1;
    std::unique_ptr<TareaPrueba> durante;
    // crearGui is called during construction; it answers an empty GUI pointer, so this scheduler
    // has no GUI.
    serviciosFrame().crearGui = [&] {
        durante = std::make_unique<TareaPrueba>(registro, "durante");
        durante->activo = 1;
        return std::unique_ptr<CServicioGui>();
    };
    gestor();
    frame();
    EXPECT_THAT(tomar(), IsEmpty());
    EXPECT_THAT(gestor().getTareas(), IsEmpty());
    // The task made during construction is freed before the scheduler is destroyed.
    durante.reset();
    destruirGestorEntrada();
}

TEST_F(GestorEntradaTest, ChangesWaitForThePassThatOwnsTheList)
{
    gestor();
    TareaPrueba a(registro, "a");
    a.activo = 1;
    std::unique_ptr<TareaPrueba> nueva;
    std::unique_ptr<EscuchaPrueba> escucha;
    // alDibujar runs in the first pass. The !nueva guard makes it create the new task and listener
    // only once.
    a.alDibujar = [&] {
        if (!nueva) {
            nueva = std::make_unique<TareaPrueba>(registro, "nueva");
            nueva->activo = 1;
            escucha = std::make_unique<EscuchaPrueba>(registro, "escucha");
            escucha->activo = 1;
        }
    };
    frame();
    EXPECT_THAT(tomar(), ElementsAre("a 1", "a 2")) << "queued during the frame: not in its second pass";
    gestor().pasadaEntrada();
    frame();
    // The listener joins at the next input pass and the task at the next first pass. From then on
    // the new task runs in both of its passes.
    EXPECT_THAT(tomar(), ElementsAre("escucha", "a 1", "nueva 1", "a 2", "nueva 2"));
}

TEST_F(GestorEntradaTest, AddThenRemoveLeavesOutAndRemoveThenAddAppends)
{
    gestor();
    TareaPrueba a(registro, "a");
    TareaPrueba b(registro, "b");
    TareaPrueba c(registro, "c");
    // c registered itself when built, so removing it before any pass cancels the pending add and
    // it never appears.
    gestor().quitarTarea(&c);  // added and removed before any pass
    gestor().pasadaTareas();
    EXPECT_EQ(gestor().getTareas(), (std::vector<CTareaInterfaz*>{&a, &b}));

    // A removal followed by a re-add moves a to the end of the list instead of leaving it where it
    // was.
    gestor().quitarTarea(&a);
    gestor().agregarTarea(&a);
    gestor().pasadaTareas();
    EXPECT_EQ(gestor().getTareas(), (std::vector<CTareaInterfaz*>{&b, &a}));

    EscuchaPrueba e(registro, "e");
    EscuchaPrueba f(registro, "f");
    gestor().quitarEscucha(&e);
    gestor().agregarEscucha(&e);
    gestor().pasadaEntrada();
    EXPECT_EQ(gestor().getEscuchas(), (std::vector<CEscuchaEntrada*>{&f, &e}));
}

// A task freed in the first pass stops that pass: c gets no "c 1". The second pass still runs,
// without the freed task.
TEST_F(GestorEntradaTest, ATaskDestroyedInTheFirstPassStopsItAndIsNotWalkedInTheSecond)
{
    gestor();
    auto a = std::make_unique<TareaPrueba>(registro, "a");
    auto b = std::make_unique<TareaPrueba>(registro, "b");
    auto c = std::make_unique<TareaPrueba>(registro, "c");
    a->activo = b->activo = c->activo = 1;
    // b leaves the screen it belongs to and frees itself, as the manager freeing the race HUD's panels does.
    b->alDibujar = [&] { b.reset(); };
    frame();
    EXPECT_THAT(tomar(), ElementsAre("a 1", "b 1", "b destruida", "a 2", "c 2"));
    frame();
    EXPECT_THAT(tomar(), ElementsAre("a 1", "c 1", "a 2", "c 2"));
    // The freed task is gone from the list as well, not just skipped.
    EXPECT_EQ(gestor().getTareas(), (std::vector<CTareaInterfaz*>{a.get(), c.get()}));
}

// Freeing any registered task, not only the running one, stops the pass under way. Here a frees c,
// so b is not called in the first pass, and c never runs again.
TEST_F(GestorEntradaTest, ATaskFreeingALaterTaskStopsThePassAndTheFreedOneIsNeverCalled)
{
    gestor();
    auto a = std::make_unique<TareaPrueba>(registro, "a");
    auto b = std::make_unique<TareaPrueba>(registro, "b");
    auto c = std::make_unique<TareaPrueba>(registro, "c");
    a->activo = b->activo = c->activo = 1;
    a->alDibujar = [&] { c.reset(); };
    frame();
    EXPECT_THAT(tomar(), ElementsAre("a 1", "c destruida", "a 2", "b 2"));

    // Freed in the second pass: that pass stops, and the next frame does not see it.
    a->alDibujar = nullptr;
    // The same rule holds in the second pass: b ran its first pass, but it is freed before its
    // second, and that pass stops there.
    a->alDibujarDespues = [&] { b.reset(); };
    frame();
    EXPECT_THAT(tomar(), ElementsAre("a 1", "b 1", "a 2", "b destruida"));
    a->alDibujarDespues = nullptr;
    frame();
    EXPECT_THAT(tomar(), ElementsAre("a 1", "a 2"));
}

TEST_F(GestorEntradaTest, ObjectsFreedOutsideTheirPassesAreNeverCalledAgain)
{
    gestor();
    auto t = std::make_unique<TareaPrueba>(registro, "t");
    t->activo = 1;
    auto otra = std::make_unique<TareaPrueba>(registro, "otra");
    otra->activo = 1;
    EscuchaPrueba quien(registro, "quien");
    quien.activo = 1;
    auto e = std::make_unique<EscuchaPrueba>(registro, "e");
    e->activo = 1;
    gestor().pasadaEntrada();
    frame();
    tomar();

    // A listener frees a task and another listener during the input pass.
    quien.alProcesar = [&] {
        t.reset();
        e.reset();
    };
    gestor().pasadaEntrada();
    frame();
    EXPECT_THAT(tomar(), ElementsAre("quien", "t destruida", "otra 1", "otra 2"));

    // An object that unregisters itself without being destroyed is left out at once as well.
    quien.alProcesar = nullptr;
    // otra removes itself during its first pass. It is left out of that frame's second pass and of
    // the next frame, so only "otra 1" is logged.
    otra->alDibujar = [&] { gestor().quitarTarea(otra.get()); };
    frame();
    frame();
    EXPECT_THAT(tomar(), ElementsAre("otra 1"));
}

// a frees itself during the input pass, which stops the listeners, so b is skipped that time; the
// GUI update after the listeners still happens.
TEST_F(GestorEntradaTest, AListenerDestroyedInTheInputPassStopsItButTheGuiStillUpdates)
{
    conServicios();
    gestor();
    auto a = std::make_unique<EscuchaPrueba>(registro, "a");
    EscuchaPrueba b(registro, "b");
    a->activo = b.activo = 1;
    a->alProcesar = [&] { a.reset(); };
    tomar();
    gestor().pasadaEntrada();
    EXPECT_THAT(tomar(), ElementsAre("a cliente 1", "gui actualizar"));
    gestor().pasadaEntrada();
    EXPECT_THAT(tomar(), ElementsAre("b cliente 1", "gui actualizar"));
}

// A stop request lasts only for the pass that is running when it is made.
TEST_F(GestorEntradaTest, StopFlagsLastOnlyForThePassUnderWay)
{
    gestor();
    TareaPrueba a(registro, "a");
    TareaPrueba b(registro, "b");
    a.activo = b.activo = 1;
    gestor().pasadaTareas();
    tomar();
    // Made between passes, so the second pass still calls both a and b.
    gestor().pararPasadaTareas(&a);  // outside any pass
    gestor().pasadaTareasDespues();
    EXPECT_THAT(tomar(), ElementsAre("a 2", "b 2"));

    std::unique_ptr<TareaPrueba> suelta;  // queued, not yet in the list: no stop
    // The new task is only queued when the stop is asked for it, so the stop does nothing and b
    // still runs.
    a.alDibujar = [&] {
        suelta = std::make_unique<TareaPrueba>(registro, "suelta");
        gestor().pararPasadaTareas(suelta.get());
    };
    gestor().pasadaTareas();
    EXPECT_THAT(tomar(), ElementsAre("a 1", "b 1"));
}

// activo starts at 0, and the hooks fire only when the state really changes. Tracing the calls:
// desactivar does nothing, the first activar fires, the second activar and setActivo(true) do
// nothing, alternar deactivates, setActivo(false) does nothing, alternar activates, and
// setActivo(false) deactivates. That gives four hook lines.
TEST_F(GestorEntradaTest, TaskActivationCallsItsHooksOnlyOnChange)
{
    TareaPrueba t(registro, "t");
    EXPECT_EQ(t.activo, 0);
    EXPECT_EQ(t.datoA, -1);
    EXPECT_EQ(t.datoB, 1);
    t.desactivar();
    t.activar();
    t.activar();
    t.setActivo(true);
    t.alternar();
    t.setActivo(false);
    t.alternar();
    t.setActivo(false);
    EXPECT_THAT(tomar(), ElementsAre("t al activar", "t al desactivar", "t al activar", "t al desactivar"));
    EXPECT_EQ(t.activo, 0);
    // With activo 0 neither draw call runs. Any non-zero value, such as 3, lets both run.
    t.dibujarSiActiva();
    t.dibujarDespuesSiActiva();
    t.activo = 3;
    t.dibujarSiActiva();
    t.dibujarDespuesSiActiva();
    EXPECT_THAT(tomar(), ElementsAre("t 1", "t 2"));
}

} // namespace
