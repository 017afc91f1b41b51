// The screen manager's navigation: requests queued and carried out one a frame, dialogs over their opener, the
// values screens hand each other, and the controls a screen finds by name and kind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/dispositivo_entrada.h"
#include "entorno_manager.h"
#include "platform/mensajes.h"
#include "pantalla_prueba.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The four paths load the same three-control script in SetUp, so every screen built here has a
// "Titulo" text, an "Ok" button and a nameless text at XY 1 2.
constexpr const char* kPaginaA = "scripts/manager/a.sb";
constexpr const char* kPaginaB = "scripts/manager/b.sb";
constexpr const char* kC = "scripts/manager/c.sb";
constexpr const char* kD = "scripts/manager/dlgD.sb";

class NavegadorTest : public entorno_manager::EntornoManager {
protected:
    void SetUp() override
    {
        EntornoManager::SetUp();
        // Each path gets its own copy of the script. Later tests look up controls by these names
        // and kinds, so renaming them here breaks those lookups.
        for (const char* ruta : {kPaginaA, kPaginaB, kC, kD})
            script(ruta, R"(.CONTROLES [
  [ .TIPO "TEXTO" .PARAM [ .ID "Titulo" .TEXTO [ .CADENA "title" ] ] ]
  [ .TIPO "BOTON" .PARAM [ .ID "Ok" .SIZE [ 40 20 ] ] ]
  [ .TIPO "TEXTO" .PARAM [ .XY [ 1 2 ] .MODO 16 ] ]
])");
        // The manager has no season (nullptr) and is initialised with null arguments. The first
        // test expects a second inicializar on it to fail.
        gp = std::make_unique<CGestorPantallas>(nullptr);
        ASSERT_TRUE(gp->inicializar(nullptr, nullptr, nullptr));
    }
    void TearDown() override
    {
        gp.reset();
        EntornoManager::TearDown();
    }

    // Registers a new test screen and returns a reference to it. The manager owns the screen after
    // the move, so the reference stays valid only until liberar or TearDown.
    PantallaPrueba& registrar(const std::string& nombre, const char* ruta)
    {
        auto p = std::make_unique<PantallaPrueba>(nombre, log);
        PantallaPrueba& ref = *p;
        EXPECT_TRUE(gp->registrarPantalla(std::move(p), ruta));
        return ref;
    }
    CGestorPantallas* gestor() const override { return gp.get(); }
    // Returns the callback log collected so far and leaves it empty, so each check sees only what
    // happened since the previous call.
    std::vector<std::string> tomar() { return std::exchange(log, {}); }
    CControl* de(int pantalla, const char* nombre, int tipo) { return gp->buscarControl(pantalla, nombre, tipo); }
    bool grupoVisible(int pantalla)
    {
        // Looks up the GUI group recorded in the screen's registry entry. A missing group counts
        // as not visible, as does a hidden one.
        const CGrupoControles* g = gui->buscarGrupo(gp->getRegistro(pantalla).grupo);
        return g != nullptr && !g->getOculto();
    }
    // Sends the screen's "Ok" button press through the GUI system's queue.
    void pulsarOk(int pantalla)
    {
        CControl* ok = de(pantalla, "Ok", TC_BOTON);
        ASSERT_NE(ok, nullptr);
        CEventoControl e;
        e.codigo = EV_BOTON_PULSADO;
        e.id = ok->getId();
        e.control = ok;
        e.nombre = ok->getNombre();
        // The event is only queued. The screen receives it during the next frame, which is why the
        // tests call frame() after pulsarOk.
        gui->encolarEvento(gp.get(), e);
    }

    std::vector<std::string> log;
    std::unique_ptr<CGestorPantallas> gp;
};

TEST_F(NavegadorTest, LaPrimeraPantallaRegistradaEntraEnElPrimerFrameConParametroCero)
{
    // A manager that was never initialised refuses registrations, and so does an initialised one
    // given a null screen or a null path.
    CGestorPantallas sinIniciar(nullptr);
    EXPECT_FALSE(sinIniciar.registrarPantalla(std::make_unique<PantallaPrueba>("x", log), kPaginaA));
    EXPECT_FALSE(gp->registrarPantalla(nullptr, kPaginaA));
    EXPECT_FALSE(gp->registrarPantalla(std::make_unique<PantallaPrueba>("y", log), nullptr));
    // A refused screen is destroyed at once rather than kept, which the log shows as its "deleted"
    // entry.
    EXPECT_THAT(tomar(), ElementsAre("x:deleted", "y:deleted")) << "a refused screen is not kept";
    EXPECT_FALSE(gp->inicializar(nullptr, nullptr, nullptr)) << "initialised once";
    // activo stays 0 until a screen is registered.
    EXPECT_EQ(gp->activo, 0);

    PantallaPrueba& a = registrar("A", kPaginaA);
    registrar("B", kPaginaB);
    EXPECT_EQ(a.getIndice(), 0);
    // The first registration queues one order to enter screen 0. Until the next frame carries it
    // out, getActual is still -1.
    EXPECT_EQ(gp->numOrdenes(), 1u);
    EXPECT_NE(gp->activo, 0);
    EXPECT_EQ(gp->getActual(), -1);
    // The first frame enters screen A with the integer parameter 0, builds its controls and shows
    // its group.
    frame();
    EXPECT_THAT(tomar(), ElementsAre("A:onEntrar(0)"));
    EXPECT_EQ(rutaActual(), kPaginaA);
    EXPECT_TRUE(grupoVisible(0));
    EXPECT_NE(de(0, "Titulo", TC_TEXTO), nullptr);
}

TEST_F(NavegadorTest, DosPeticionesEnUnManejadorAcabanEnLaPrimera)
{
    PantallaPrueba& a = registrar("A", kPaginaA);
    registrar("B", kPaginaB);
    registrar("C", kC);
    // Both requests are made in one event handler. The log below shows the later one (C) carried
    // out first and the earlier one (B) a frame later, so navigation ends on the first request
    // made.
    a.alEvento = [](PantallaPrueba& p, const CEventoControl&) {
        p.navegador()->irA(kPaginaB);
        p.navegador()->irA(kC);
    };
    frame();
    pulsarOk(0);
    // Drops A's entry log so the next check sees only the event frame.
    tomar();
    frame();
    // In a single frame the event is handled, A is left and C is entered.
    EXPECT_THAT(tomar(), ElementsAre("A:onEvento(120)", "A:onSalir", "C:onEntrar(-)"));
    frame();
    EXPECT_THAT(tomar(), ElementsAre("C:onSalir", "B:onEntrar(-)"));
    frame();
    EXPECT_THAT(tomar(), IsEmpty());
    EXPECT_EQ(rutaActual(), kPaginaB);
    // Only the screen finally entered keeps a visible group, and a screen that was left has its
    // controls removed.
    EXPECT_FALSE(grupoVisible(0));
    EXPECT_FALSE(grupoVisible(2));
    EXPECT_TRUE(grupoVisible(1));
    EXPECT_EQ(de(0, "Ok", TC_BOTON), nullptr) << "a screen left has no controls";
}

TEST_F(NavegadorTest, IrALaPantallaActualLaReconstruyeConLosMismosIds)
{
    PantallaPrueba& a = registrar("A", kPaginaA);
    frame();
    CControl* antes = de(0, "Ok", TC_BOTON);
    ASSERT_NE(antes, nullptr);
    const int id = antes->getId();
    const int grupo = gp->getRegistro(0).grupo;
    // The path differs from kPaginaA only in case, so it still names screen A. The test expects A
    // to be rebuilt with parameter 3.
    a.alUpdate = [](PantallaPrueba& p) { p.navegador()->irA("SCRIPTS/MANAGER/A.SB", 3); };
    tomar();
    // Two frames are needed: in the first, A's update queues the request, and in the second the
    // request is carried out.
    frame(2);
    EXPECT_THAT(tomar(), ElementsAre("A:onSalir", "A:onEntrar(3)"));
    CControl* despues = de(0, "Ok", TC_BOTON);
    ASSERT_NE(despues, nullptr);
    // Rebuilding the same screen gives its controls the same ids as before and reuses the same
    // group.
    EXPECT_EQ(despues->getId(), id);
    EXPECT_EQ(gp->getRegistro(0).grupo, grupo) << "the group is made once";
    EXPECT_TRUE(grupoVisible(0));
    const std::vector<CControl*>& raices = gui->buscarGrupo(grupo)->getControles();
    ASSERT_EQ(raices.size(), 1u) << "the old controls went";
    EXPECT_EQ(raices[0]->getHijos().size(), 2u) << "the first control carries the others";
}

TEST_F(NavegadorTest, ElResultadoDeUnDialogoLlegaAlQueLoAbrioAntesDeSuOnSalir)
{
    PantallaPrueba& a = registrar("A", kPaginaA);
    registrar("B", kPaginaB);
    PantallaPrueba& d = registrar("D", kD);
    frame();
    // The case-changed path still finds screen D. The dialog is entered with 5, and 7 is held for
    // the opener: it comes back beside the result in onResultadoDialogo(9,7).
    a.alUpdate = [](PantallaPrueba& p) { p.navegador()->abrirDialogo("scripts/manager/DLGD.sb", 5, 7); };
    tomar();
    frame(2);
    EXPECT_THAT(tomar(), ElementsAre("D:onEntrar(5)"));
    EXPECT_EQ(rutaActual(), kD);
    EXPECT_THAT(dialogos(), ElementsAre(kD));
    // While the dialog is open, the opener's group stays visible and the dialog's group is shown
    // too.
    EXPECT_TRUE(grupoVisible(0)) << "the opener stays shown under its dialog";
    EXPECT_TRUE(grupoVisible(2));

    d.alUpdate = [](PantallaPrueba& p) { p.navegador()->cerrarDialogo(9); };
    frame(2);
    // The opener is given the result before the dialog's onSalir runs.
    EXPECT_THAT(tomar(), ElementsAre("A:onResultadoDialogo(9,7)", "D:onSalir"));
    EXPECT_EQ(rutaActual(), kPaginaA);
    EXPECT_THAT(dialogos(), IsEmpty());
    EXPECT_FALSE(grupoVisible(2));
    EXPECT_EQ(de(2, "Ok", TC_BOTON), nullptr);
    EXPECT_NE(de(0, "Ok", TC_BOTON), nullptr);

    // A dialog cannot open over itself or its opener.
    a.alUpdate = [](PantallaPrueba& p) { p.navegador()->abrirDialogo(kPaginaA, 1, 0); };
    frame(2);
    EXPECT_THAT(tomar(), IsEmpty());
    EXPECT_EQ(rutaActual(), kPaginaA);
}

TEST_F(NavegadorTest, CerrarSinDialogoLlevaALaPantallaCeroConElResultado)
{
    registrar("A", kPaginaA);
    PantallaPrueba& b = registrar("B", kPaginaB);
    frame();
    gp->irA(kPaginaB);
    frame();
    tomar();
    b.alUpdate = [](PantallaPrueba& p) { p.navegador()->cerrarDialogo(4); };
    frame(2);
    // With no dialog open, the close does not act within these two frames.
    EXPECT_THAT(tomar(), IsEmpty()) << "the close becomes a goto that waits a frame";
    frame();
    // Only on the third frame does B exit and screen 0 enter, with the close result 4 as its
    // parameter.
    EXPECT_THAT(tomar(), ElementsAre("B:onSalir", "A:onEntrar(4)"));
}

TEST_F(NavegadorTest, UnIrADesdeUnDialogoDejaTambienLaPantallaDeDebajo)
{
    registrar("A", kPaginaA);
    registrar("B", kPaginaB);
    PantallaPrueba& d = registrar("D", kD);
    frame();
    gp->abrirDialogo(kD, CValorPantalla(), 0);
    frame();
    // A page change requested from inside a dialog leaves the dialog first and then its opener,
    // before B is entered with a race value.
    d.alUpdate = [](PantallaPrueba& p) { p.navegador()->irA(kPaginaB, CValorPantalla::carrera(12)); };
    tomar();
    frame(2);
    EXPECT_THAT(tomar(), ElementsAre("D:onSalir", "A:onSalir", "B:onEntrar(race 12)"));
    EXPECT_THAT(dialogos(), IsEmpty());
    // Both the dialog's controls and the opener's are removed, not just the dialog's.
    EXPECT_FALSE(grupoVisible(0));
    EXPECT_FALSE(grupoVisible(2));
    EXPECT_EQ(de(0, "Ok", TC_BOTON), nullptr);
    EXPECT_EQ(de(2, "Ok", TC_BOTON), nullptr);
    // Closing on a plain screen now goes to screen 0, not back to the old opener.
    gp->cerrarDialogo(0);
    frame(2);
    EXPECT_EQ(rutaActual(), kPaginaA);
}

// Keys pressed while one screen shows, which none of its controls read, do not act on the screen after it: a page
// change, or a dialog opened or closed, drops them (Esc pressed on a manager page would end the 3D race entered
// next). A press made after the change reaches whoever reads it.
TEST_F(NavegadorTest, LasTeclasQueNadieLeyoNoPasanALaPantallaSiguiente)
{
    registrar("A", kPaginaA);
    registrar("B", kPaginaB);
    registrar("D", kD);
    frame();
    CDispositivoEntrada* entrada = getDispositivoEntrada();
    ASSERT_NE(entrada, nullptr);
    // A key press is posted as a key-down message followed by a key-up message. Both are delivered
    // to the engine's input device on the next frame.
    const auto pulsarTecla = [](unsigned tecla) {
        mensaje(plataforma::WM_KEYDOWN, tecla);
        mensaje(plataforma::WM_KEYUP, tecla);
    };
    const struct {
        const char* que;
        std::function<void()> cambiar;
    } casos[] = {
        {"a page change", [this] { gp->irA(kPaginaB); }},
        {"a dialog opened", [this] { gp->abrirDialogo(kD, 0, 0); }},
        {"a dialog closed", [this] { gp->cerrarDialogo(0); }},
        {"the same page again", [this] { gp->irA(kPaginaB); }},
    };
    // The cases run in order and share state: B is shown, a dialog is opened over B and then
    // closed, and finally B is requested again while it is current.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        pulsarTecla(plataforma::VK_ESCAPE);
        pulsarTecla(plataforma::VK_ESCAPE);
        pulsarTecla('1');
        // In this frame the two Esc presses and the '1' press arrive, but no control reads them.
        frame();
        c.cambiar();
        frame();
        // After the change and one more frame, none of the earlier presses is still reported.
        EXPECT_FALSE(entrada->teclaPulsada(plataforma::VK_ESCAPE));
        EXPECT_FALSE(entrada->teclaPulsada('1'));
        pulsarTecla(plataforma::VK_ESCAPE);
        frame();
        EXPECT_TRUE(entrada->teclaPulsada(plataforma::VK_ESCAPE)) << "a press after the change";
        // A press is reported once: a second call in the same frame returns false.
        EXPECT_FALSE(entrada->teclaPulsada(plataforma::VK_ESCAPE));
    }
}

TEST_F(NavegadorTest, BuscarControlPorNombreSinMayusculasYPorTipo)
{
    registrar("A", kPaginaA);
    registrar("B", kPaginaB);
    frame();
    // Name matching ignores case, and the returned control keeps the name as written in the
    // script.
    CControl* titulo = de(0, "titulo", TC_TEXTO);
    ASSERT_NE(titulo, nullptr);
    EXPECT_STREQ(titulo->getNombre(), "Titulo");
    EXPECT_EQ(de(0, "Titulo", TC_BOTON), nullptr) << "another kind";
    EXPECT_EQ(de(0, "Nada", TC_TEXTO), nullptr);
    // An index below 0 or past the registered screens returns nullptr, and so does a screen that
    // is registered but not yet built.
    EXPECT_EQ(de(-1, "Titulo", TC_TEXTO), nullptr);
    EXPECT_EQ(de(2, "Titulo", TC_TEXTO), nullptr);
    EXPECT_EQ(de(1, "Titulo", TC_TEXTO), nullptr) << "a screen not built has no controls";
    // The third control has no .ID. Both an empty name and a null name find it.
    CControl* sinNombre = de(0, "", TC_TEXTO);
    ASSERT_NE(sinNombre, nullptr) << "a control without ID has the name \"\"";
    EXPECT_EQ(sinNombre->getXRelativa(), 1);
    EXPECT_EQ(de(0, nullptr, TC_TEXTO), sinNombre);
    EXPECT_EQ(gp->buscar<Boton>(0, "Ok", TC_BOTON), de(0, "Ok", TC_BOTON));
    // buscar<T> also checks the control's class, so a button found with the right kind but asked
    // for as Texto gives nullptr.
    EXPECT_EQ(gp->buscar<Texto>(0, "Ok", TC_BOTON), nullptr) << "another class";
}

TEST_F(NavegadorTest, ValoresDePeticionesPerdidasODobladasSeLiberanUnaVez)
{
    registrar("A", kPaginaA);
    PantallaPrueba& x1 = registrar("X1", kPaginaB);
    // This path differs from kPaginaB only in case, so both X1 and X2 answer to it.
    PantallaPrueba& x2 = registrar("X2", "SCRIPTS/manager/B.sb");
    frame();
    tomar();
    auto lista = [](const char* texto) {
        auto l = std::make_unique<CListaCadenas>();
        l->asignar(texto, nullptr);
        return CValorPantalla::registro(std::move(l));
    };
    // A path no screen has, a null dialog path and a null goto path are each dropped without
    // queuing an order. The test expects the records passed with them to be freed with them.
    gp->irA("scripts/manager/none.sb", lista("lost"));
    gp->abrirDialogo(nullptr, lista("lost"), 1);
    gp->irA(nullptr);
    EXPECT_EQ(gp->numOrdenes(), 0u);

    gp->irA(kPaginaB, lista("shared"));
    // One goto queues an order for every screen whose path matches, here two.
    EXPECT_EQ(gp->numOrdenes(), 2u) << "two screens share the path";
    frame(2);
    // Only X1 receives the record; X2 is entered with nothing ("-").
    EXPECT_THAT(tomar(), ElementsAre("A:onSalir", "X2:onEntrar(-)", "X2:onSalir", "X1:onEntrar(list shared)"));
    EXPECT_EQ(describir(x1.recibido), "list shared");
    // Asking for the record as another type gives nullptr, and it does not take the record either.
    EXPECT_EQ(x1.recibido.getRegistro<std::string>(), nullptr) << "a record of another type";
    EXPECT_EQ(x1.recibido.tomarRegistro<std::string>(), nullptr);
    // A value that holds a record reads as integer 0 and race id -1.
    EXPECT_EQ(x1.recibido.getEntero(), 0);
    EXPECT_EQ(x1.recibido.getIdCarrera(), -1);
    // Taking the record moves it out of the value, which then holds nothing, so a second take
    // returns nullptr.
    std::unique_ptr<CListaCadenas> tomada = x1.recibido.tomarRegistro<CListaCadenas>();
    ASSERT_NE(tomada, nullptr);
    EXPECT_TRUE(x1.recibido.esNada());
    EXPECT_EQ(x1.recibido.tomarRegistro<CListaCadenas>(), nullptr);
    EXPECT_EQ(describir(x2.recibido), "-");

    // A record closed without a dialog travels to screen 0; one left queued at shut-down goes with the stack.
    gp->cerrarDialogo(lista("result"));
    frame(2);
    EXPECT_THAT(tomar(), ElementsAre("X1:onSalir", "A:onEntrar(list result)"));
    // This goto is never carried out. Its record is released by liberar along with the queued
    // orders.
    gp->irA(kPaginaB, lista("queued"));
    gp->liberar();
}

TEST_F(NavegadorTest, LiberarQuitaGruposYPantallasUnaVez)
{
    registrar("A", kPaginaA);
    registrar("B", kPaginaB);
    frame();
    const int grupo = gp->getRegistro(0).grupo;
    ASSERT_NE(gui->buscarGrupo(grupo), nullptr);
    tomar();
    gp->liberar();
    // Screens are released in registration order, each getting liberar before it is destroyed.
    EXPECT_THAT(tomar(), ElementsAre("A:liberar", "A:deleted", "B:liberar", "B:deleted"));
    EXPECT_EQ(gui->buscarGrupo(grupo), nullptr);
    EXPECT_EQ(gp->numRegistros(), 0);
    EXPECT_EQ(gp->activo, 0);
    EXPECT_FALSE(gp->getInicializado());
    // A second liberar, and a frame after liberar, do nothing.
    gp->liberar();
    frame();
    EXPECT_THAT(tomar(), IsEmpty());
}

TEST_F(NavegadorTest, LosAvisosDeTooltipVanAlTextoTip)
{
    // B's script is replaced before registration so that B has a "Tip" text and an "Ok" button
    // carrying .TIP.
    script(kPaginaB, R"(.CONTROLES [ [ .TIPO "TEXTO" .PARAM [ .ID "Tip" .SIZE [ 100 10 ] ] ]
  [ .TIPO "BOTON" .PARAM [ .ID "Ok" .TIP "Press me" ] ] ])");
    PantallaPrueba& a = registrar("A", kPaginaA);
    PantallaPrueba& b = registrar("B", kPaginaB);
    frame();
    // Screen A has no "Tip" control, so the tooltip event sent to A has nothing to update.
    EXPECT_EQ(a.tip(), nullptr);
    CEventoControl e;
    e.codigo = EV_TOOLTIP_ENTRAR;
    e.texto = "hello";
    e.control = de(0, "Ok", TC_BOTON);
    gui->encolarEvento(gp.get(), e);
    frame();
    gp->irA(kPaginaB);
    frame();
    // The event is pointed at B's button, because A's controls were removed when A was left.
    e.control = de(1, "Ok", TC_BOTON);
    ASSERT_NE(b.tip(), nullptr);
    EXPECT_EQ(b.tip(), de(1, "Tip", TC_TEXTO));
    gui->encolarEvento(gp.get(), e);
    frame();
    // Entering a tooltip copies the event text into the Tip control, and leaving it clears the
    // text.
    EXPECT_STREQ(b.tip()->getTexto(), "hello");
    e.codigo = EV_TOOLTIP_SALIR;
    gui->encolarEvento(gp.get(), e);
    frame();
    EXPECT_STREQ(b.tip()->getTexto(), "");
    EXPECT_EQ(de(1, "Ok", TC_BOTON)->getFlags(), 0x854u) << "TIP: tooltip events to the screen";
}

} // namespace
