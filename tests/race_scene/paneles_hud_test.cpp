// The race panels as the race HUD builds them, over the race's own GUI script, in a race run by
// the race driver: what they show through the HUD itself.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "gui/barra.h"
#include "gui/control_grafico.h"
#include "gui/desplazador.h"
#include "gui/graf_perfil.h"
#include "gui/multi_lista.h"
#include "gui/tooltip.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_scene/hud/panel_etapa.h"
#include "race_scene/hud/panel_informacion.h"
#include "race_scene/hud/panel_tiempo.h"
#include "sesion_carrera_prueba.h"

namespace {

// Reads controls through the CGestorControles singleton that the race HUD fills, not a GUI of its
// own.
class PanelesHudTest : public sesion_prueba::EntornoSesion {
protected:
    void SetUp() override
    {
        EntornoSesion::SetUp();
        std::ifstream script(RODALIA_FUENTES "/data/scripts/controles/recursos.dat");
        std::stringstream texto;
        texto << script.rdbuf();
        tmp.escribir("scripts/controles/recursos.dat", texto.str());
        for (const char* f : {"ocr12.dat", "Ocr10.dat"})
            tmp.escribir(std::string("fonts/") + f, entorno_gui::fuenteRedonda());
        // Only ocr12 and Ocr10 are written here; the string table holds just the keys these tests
        // read.
        tmp.escribir("Strings.txt", "CAR1 a\nCAR2 ab\nCAR3 abb\nSALi Start\nLLEG Passed\nKMMT To go\nETPA Stage\ncpgr Group\n");
        ASSERT_TRUE(CTablaTextos::cargar((tmp / "Strings.txt").c_str()));
    }
    // The three fallback strings tell a missing group, a missing control and a control that is not
    // a Texto apart.
    static std::string texto(int grupo, int id)
    {
        if (CGestorControles::instancia()->buscarGrupo(grupo) == nullptr)
            return "<no group>";
        const CControl* c = buscar(grupo, id);
        if (c == nullptr)
            return "<none>";
        return dynamic_cast<const Texto*>(c) != nullptr ? dynamic_cast<const Texto*>(c)->getTexto() : "<?>";
    }
    static const CControl* buscar(int grupo, int id)
    {
        const CGrupoControles* g = CGestorControles::instancia()->buscarGrupo(grupo);
        if (g == nullptr)
            return nullptr;
        // Iterative depth-first search: the last control pushed is searched first, and children
        // are pushed after their parent is popped.
        std::vector<const CControl*> pila(g->getControles().begin(), g->getControles().end());
        while (!pila.empty()) {
            const CControl* c = pila.back();
            pila.pop_back();
            if (c->getId() == id)
                return c;
            pila.insert(pila.end(), c->getHijos().begin(), c->getHijos().end());
        }
        return nullptr;
    }
};

} // namespace

TEST_F(PanelesHudTest, ThePausedStagePanelShowsAnIndicatorPerGroupAndTheInformationPanelTheStart)
{
    ASSERT_TRUE(arrancar());
    CInterfazCarrera* interfaz = sesion->getInterfaz();
    ASSERT_NE(interfaz, nullptr);
    CPanelInformacion* informacion = interfaz->getPanelInformacion();
    CPanelEtapa* etapa = interfaz->getPanelEtapa();
    ASSERT_NE(informacion, nullptr);
    ASSERT_NE(etapa, nullptr);
    // Five updates of 40 ms let the HUD build its panels' state before they are read.
    for (int i = 0; i < 5; ++i)
        sesion->update(40);

    // The race starts looking at checkpoint 0; then the group the HUD follows.
    informacion->dibujar();
    // rfind with position 0 only matches at the start, so this checks a prefix.
    EXPECT_EQ(texto(CPanelInformacion::kGrupo, CPanelInformacion::kTexto).rfind("Passed: ", 0), 0u);
    interfaz->setModoSeguimiento(SEGUIR_GRUPO);
    informacion->dibujar();
    const int n = motorIA().getEstado()->getGroupManager().numGrupos();
    EXPECT_EQ(texto(CPanelInformacion::kGrupo, CPanelInformacion::kTitulo),
        "Group " + std::to_string(n - interfaz->grupoSeguido()));

    EXPECT_EQ(etapa->activo, 0);
    EXPECT_TRUE(CGestorControles::instancia()->buscarGrupo(CPanelEtapa::kGrupo)->getOculto());
    // Pausing activates the stage panel and shows its group; resuming hides it again.
    interfaz->setPausa(true);
    EXPECT_NE(etapa->activo, 0);
    EXPECT_FALSE(CGestorControles::instancia()->buscarGrupo(CPanelEtapa::kGrupo)->getOculto());
    etapa->dibujar();
    const int grupos = motorIA().getEstado()->getGroupManager().numGrupos();
    ASSERT_GT(grupos, 0);
    // One marker for each group in the race.
    EXPECT_EQ(etapa->getNumMarcadores(), grupos);
    EXPECT_EQ(texto(CPanelEtapa::kGrupo, CPanelEtapa::kTitulo).rfind("Stage 1:", 0), 0u);
    interfaz->setPausa(false);
    EXPECT_TRUE(CGestorControles::instancia()->buscarGrupo(CPanelEtapa::kGrupo)->getOculto());
}

// Every control of the race's panels that a player can press, drag or read as a gauge says in English what it does
// when the cursor rests on it; the parts inside a slider or a list go with their control.
TEST_F(PanelesHudTest, EveryRaceControlSaysWhatItDoesInATooltip)
{
    ASSERT_TRUE(arrancar());
    const int grupos[] = {5, 1, 9, 6, 8};
    int vistos = 0;
    for (int grupo : grupos) {
        const CGrupoControles* g = CGestorControles::instancia()->buscarGrupo(grupo);
        ASSERT_NE(g, nullptr) << "group " << grupo;
        std::vector<const CControl*> pila(g->getControles().begin(), g->getControles().end());
        while (!pila.empty()) {
            const CControl* c = pila.back();
            pila.pop_back();
            // Sliders and lists count as a single control: their children are not pushed, and they
            // themselves are checked.
            const bool dentro = dynamic_cast<const Desplazador*>(c) != nullptr || dynamic_cast<const Multilista*>(c);
            if (!dentro)
                pila.insert(pila.end(), c->getHijos().begin(), c->getHijos().end());
            const bool mando = dynamic_cast<const Boton*>(c) != nullptr || dynamic_cast<const Switch*>(c) != nullptr ||
                               dynamic_cast<const Barra*>(c) != nullptr || dentro;
            if (!mando)
                continue;
            SCOPED_TRACE("group " + std::to_string(grupo) + ", control " + std::to_string(c->getId()));
            ++vistos;
            EXPECT_NE(c->getFlags() & CF_TOOLTIP, 0u);
            ASSERT_NE(c->getTooltip(), nullptr);
            const std::string t = c->getTooltip()->getTexto();
            // Each tooltip needs at least four characters, a capital first letter and only
            // printable ASCII from space to tilde.
            ASSERT_GE(t.size(), 4u);
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(t[0]))) << t;
            for (char ch : t)
                EXPECT_TRUE(ch >= ' ' && ch <= '~') << t;
        }
    }
    // Cameras, following, the card, nine orders and the confirmation, commentary, the debug panel's eight buttons,
    // the time controls and the information and stage panels' controls.
    EXPECT_GE(vistos, 45);

    const struct {
        int grupo, id;
        const char* dice;
    } casos[] = {
        {9, 1230, "race goes on"}, // the pause stops the 3D view only
        {5, 1090, "Next"},
        {5, 1080, "Previous"},
        {5, 1220, "message"},
        {5, 1653, "rhythm"},
    };
    for (const auto& caso : casos) {
        const CControl* c = nullptr;
        std::vector<const CControl*> pila(CGestorControles::instancia()->buscarGrupo(caso.grupo)->getControles().begin(),
            CGestorControles::instancia()->buscarGrupo(caso.grupo)->getControles().end());
        // c is set when the top of the stack matches; children are pushed either way until then.
        while (!pila.empty() && c == nullptr) {
            c = pila.back()->getId() == caso.id ? pila.back() : nullptr;
            const CControl* p = pila.back();
            pila.pop_back();
            pila.insert(pila.end(), p->getHijos().begin(), p->getHijos().end());
        }
        ASSERT_NE(c, nullptr) << caso.id;
        ASSERT_NE(c->getTooltip(), nullptr) << caso.id;
        EXPECT_NE(std::string(c->getTooltip()->getTexto()).find(caso.dice), std::string::npos)
            << caso.id << ": " << c->getTooltip()->getTexto();
    }
}

// The pause switch freezes the 3D view only: its tooltip tells that the race goes on.
TEST_F(PanelesHudTest, ThePauseSwitchTellsThatTheRaceGoesOn)
{
    // Loads the real string table over the one SetUp wrote, before the HUD builds its tooltips.
    ASSERT_TRUE(CTablaTextos::cargar(RODALIA_FUENTES "/data/Strings.txt"));
    ASSERT_TRUE(arrancar());
    const CControl* pausa = buscar(CPanelTiempo::kGrupo, CPanelTiempo::kPausa);
    ASSERT_NE(pausa, nullptr);
    EXPECT_NE(pausa->getFlags() & CF_TOOLTIP, 0u);
    ASSERT_NE(pausa->getTooltip(), nullptr);
    const std::string dice = pausa->getTooltip()->getTexto();
    EXPECT_NE(dice.find("the race goes on"), std::string::npos) << dice;
}
