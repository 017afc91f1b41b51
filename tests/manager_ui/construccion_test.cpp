// Building a screen's controls from its script, the shared controls script and the control styles, at every
// entry to the screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "entorno_manager.h"
#include "pantalla_prueba.h"
#include "rutas_pantallas.h"

namespace {

using ::testing::ElementsAre;

// iniciar registers kA as screen "A" at index 0 and kB as "B" at index 1.
constexpr const char* kA = "scripts/manager/menuppal.sb";
constexpr const char* kB = "scripts/manager/b.sb";

class ConstruccionTest : public entorno_manager::EntornoManager {
protected:
    void SetUp() override
    {
        EntornoManager::SetUp();
        // Screen A: two typed controls, one entry without TIPO, and one text using style Grande.
        script(kA, R"(.CONTROLES [
  [ .TIPO "TEXTO" .PARAM [ .ID "Fondo" .SIZE [ 800 600 ] .MODO 16 ] ]
  [ .TIPO "BOTON" .PARAM [ .ID "Ok" ] ]
  [ .PARAM [ .ID "SinTipo" ] ]
  [ .TIPO "TEXTO" .PARAM [ .ID "Etiqueta" .ESTILO "Grande" ] ]
])");
        script(kB, ".CONTROLES [ ]");
        // Salir is listed for A with the path in capitals, and for B. Doble is listed twice for A,
        // Ajeno only for an unregistered screen, and the last entry has no TIPO.
        script(rutas::kComunes, R"(.CONTROLES_COMUNES [
  [ .TIPO "BOTON" .PARAM [ .ID "Salir" ] .INCLUIDO [ [ .SCRIPT "SCRIPTS/MANAGER/MENUPPAL.SB" ] [ .SCRIPT "scripts/manager/b.sb" ] ] ]
  [ .TIPO "TEXTO" .PARAM [ .ID "Doble" ] .INCLUIDO [ [ .SCRIPT "scripts/manager/menuppal.sb" ] [ .SCRIPT "scripts/manager/menuppal.sb" ] ] ]
  [ .TIPO "TEXTO" .PARAM [ .ID "Ajeno" ] .INCLUIDO [ [ .SCRIPT "scripts/manager/other.sb" ] ] ]
  [ .PARAM [ .ID "SinTipo" ] .INCLUIDO [ [ .SCRIPT "scripts/manager/menuppal.sb" ] ] ]
])");
        // The style script sets the default font and places style Grande at 100, 40.
        script(rutas::kDefControles, R"(.PARAMETROS [ .FONT "redonda.dat" ] .TEXTO [ .Grande [ .XY [ 100 40 ] .MODO 16 ] ])");
    }
    void TearDown() override
    {
        // The manager is freed before the environment's own TearDown runs.
        gp.reset();
        EntornoManager::TearDown();
    }
    CGestorPantallas* gestor() const override { return gp.get(); }

    void iniciar(const char* def = rutas::kDefControles, const char* comunes = rutas::kComunes)
    {
        gp = std::make_unique<CGestorPantallas>(nullptr);
        ASSERT_TRUE(gp->inicializar(def, comunes, nullptr));
        // The registration order fixes the registry indices, 0 for A and 1 for B.
        ASSERT_TRUE(gp->registrarPantalla(std::make_unique<PantallaPrueba>("A", log), kA));
        ASSERT_TRUE(gp->registrarPantalla(std::make_unique<PantallaPrueba>("B", log), kB));
        frame();
    }
    void ir(const char* ruta)
    {
        gp->irA(ruta);
        frame();
    }
    // "kind:name" of every entry, "-" for an entry without a control.
    std::vector<std::string> entradas(int i) const
    {
        std::vector<std::string> s;
        for (const CControlPantalla& c : gp->getRegistro(i).controles)
            s.push_back(c.control == nullptr ? "-" : std::to_string(c.tipo) + ":" + c.control->getNombre());
        return s;
    }
    std::vector<int> ids(int i) const
    {
        std::vector<int> v;
        for (const CControlPantalla& c : gp->getRegistro(i).controles)
            v.push_back(c.id);
        return v;
    }

    std::vector<std::string> log;
    std::unique_ptr<CGestorPantallas> gp;
};

TEST_F(ConstruccionTest, PropiosPrimeroLuegoComunesConIdsPropiosEstables)
{
    iniciar();
    // A's own four come first in script order, the TIPO-less one as "-". Then come the shared
    // ones: Salir, matched despite the capitals, and Doble twice; Ajeno and the TIPO-less shared
    // entry add nothing.
    EXPECT_THAT(entradas(0), ElementsAre("4:Fondo", "1:Ok", "-", "4:Etiqueta", "1:Salir", "4:Doble", "4:Doble"));
    const std::vector<int> antes = ids(0);
    EXPECT_EQ(antes[2], -1) << "an entry without TIPO asks no id";
    ir(kB);
    EXPECT_THAT(entradas(1), ElementsAre("1:Salir"));
    // Leaving A keeps its seven entries but drops their controls.
    EXPECT_THAT(entradas(0), ElementsAre("-", "-", "-", "-", "-", "-", "-")) << "left: no controls, ids kept";
    ir(kA);
    const std::vector<int> despues = ids(0);
    ASSERT_EQ(despues.size(), 7u);
    // After returning, own ids are unchanged, while shared controls come back with ids above the
    // largest earlier one, antes[6].
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(despues[std::size_t(k)], antes[std::size_t(k)]) << "own control " << k;
    for (int k = 4; k < 7; ++k)
        EXPECT_GT(despues[std::size_t(k)], antes[6]) << "shared control " << k << " is new";
    EXPECT_EQ(gp->buscarControl(0, "SinTipo", TC_TEXTO), nullptr);

    // The first control carries every later one, the shared ones too; buttons send their events here.
    CControl* fondo = gp->buscarControl(0, "Fondo", TC_TEXTO);
    ASSERT_NE(fondo, nullptr);
    EXPECT_EQ(gui->buscarGrupo(gp->getRegistro(0).grupo)->getControles(), std::vector<CControl*>{fondo});
    // Ok, Etiqueta, Salir and the two Doble: five children; the TIPO-less entry made none.
    EXPECT_EQ(fondo->getHijos().size(), 5u);
    CControl* salir = gp->buscarControl(0, "Salir", TC_BOTON);
    ASSERT_NE(salir, nullptr);
    EXPECT_EQ(salir->getPadre(), fondo);
    EXPECT_THAT(salir->getEscuchas(), ElementsAre(gp.get()));
    EXPECT_TRUE(gp->buscarControl(0, "Etiqueta", TC_TEXTO)->getEscuchas().empty()) << "texts take no listener";
    // The default font comes from the style script's .PARAMETROS.
    EXPECT_EQ(gui->getFuentePorDefecto(), "redonda.dat");
}

TEST_F(ConstruccionTest, AutogestionSoloConOnEnMayusculas)
{
    // "ON" in capitals makes B self-managed: no group, not built, no entries, yet B is still the
    // current route.
    script(kB, R"(.AUTOGESTION "ON" .CONTROLES [ [ .TIPO "TEXTO" .PARAM [ .ID "X" ] ] ])");
    iniciar();
    ir(kB);
    EXPECT_EQ(gp->getRegistro(1).grupo, -1);
    EXPECT_FALSE(gp->getRegistro(1).construido);
    EXPECT_TRUE(gp->getRegistro(1).controles.empty());
    EXPECT_EQ(rutaActual(), kB);

    // Lowercase "on" builds as usual; the script is read again on the next entry, giving own X,
    // then shared Salir.
    script(kB, R"(.AUTOGESTION "on" .CONTROLES [ [ .TIPO "TEXTO" .PARAM [ .ID "X" ] ] ])");
    ir(kA);
    ir(kB);
    EXPECT_NE(gp->getRegistro(1).grupo, -1);
    EXPECT_THAT(entradas(1), ElementsAre("4:X", "1:Salir"));
}

TEST_F(ConstruccionTest, LosEstilosSeLeenDeNuevoEnCadaVisita)
{
    iniciar();
    EXPECT_EQ(gp->buscarControl(0, "Etiqueta", TC_TEXTO)->getXRelativa(), 100);
    ir(kB);
    // The style changes while A is not shown, and the next entry reads 250.
    script(rutas::kDefControles, R"(.TEXTO [ .Grande [ .XY [ 250 40 ] .MODO 16 ] ])");
    ir(kA);
    EXPECT_EQ(gp->buscarControl(0, "Etiqueta", TC_TEXTO)->getXRelativa(), 250);
}

TEST_F(ConstruccionTest, ScriptsQueFaltanONoSeLeen)
{
    CRegistroErrores errores;
    // A's script lacks its closing bracket.
    script(kA, ".CONTROLES [ [ .TIPO \"TEXTO\" .PARAM [ .ID \"Fondo\" ] ]");
    const std::string fuente = gui->getFuentePorDefecto();
    // The style script named here does not exist.
    iniciar("scripts/manager/none.sb");
    EXPECT_TRUE(errores.contiene("scripts/manager/menuppal.sb")) << "the malformed script is named";
    EXPECT_TRUE(errores.contiene("scripts/manager/none.sb"));
    EXPECT_NE(gp->getRegistro(0).grupo, -1) << "an unreadable screen still gets its group";
    // Only the shared entries remain for A.
    EXPECT_THAT(entradas(0), ElementsAre("1:Salir", "4:Doble", "4:Doble"));
    EXPECT_EQ(gui->getFuentePorDefecto(), fuente) << "no style script: the default font stays";
    EXPECT_EQ(gp->buscarControl(0, "Salir", TC_BOTON)->getPadre(), nullptr) << "no first control, no parent";

    gp.reset();
    errores.vaciar();
    // With A's script well formed and the shared-controls script absent, only A's own entry
    // appears.
    script(kA, ".CONTROLES [ [ .TIPO \"TEXTO\" .PARAM [ .ID \"Fondo\" ] ] ]");
    iniciar(rutas::kDefControles, "scripts/manager/missing.sb");
    EXPECT_TRUE(errores.contiene("scripts/manager/missing.sb"));
    EXPECT_THAT(entradas(0), ElementsAre("4:Fondo"));
    gp.reset();
    // With no shared-controls script at all, the result is the same.
    iniciar(rutas::kDefControles, nullptr);
    EXPECT_THAT(entradas(0), ElementsAre("4:Fondo"));
}

} // namespace
