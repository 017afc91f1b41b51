// The transfer offer dialog over the small career season: the steps and the maxima (a table of presses and typed
// texts), the starting values by mode and for a rider without a team, the focus ring of the three boxes, and "OK"
// offering for the player's team.
#include <gtest/gtest.h>

#include "entorno_paginas.h"
#include "manager_ui/paginas/dlg_oferta.h"
#include "season/corredor.h"
#include "season/equipo_temporada.h"
#include "season/localizacion.h"
#include "season/parametros_fichajes.h"
#include "rutas_pantallas.h"

namespace {

using namespace entorno_paginas;

// Builds the script text for an edit box with the given id, 100 by 20 pixels and an empty starting
// text, in the same shape as the other control helpers.
std::string sEdit(const char* nombre)
{
    return std::string("[ .TIPO \"EDITBOX\" .PARAM [ .ID \"") + nombre +
           "\" .SIZE [ 100 20 ] .TEXTO [ .CADENA \"\" ] ] ]\n";
}

// Sets up the offer dialog, the main page and the message box as scripts over a career where the
// player runs "Mine"; the caps are narrowed so that a few presses reach them.
class OfertaTest : public EntornoPaginas {
protected:
    void SetUp() override
    {
        EntornoPaginas::SetUp();
        std::string s = ".CONTROLES [\n" + sTexto("NOMBRE") + sTexto("EQUIPO") + sEdit("VOFERT") + sEdit("VRESC") +
                        sEdit("TMP");
        // Each box has its own up and down button, and the names must match the ones the cases
        // below press.
        for (const char* b : {"UP_OFERT", "DW_OFERT", "UP_RESC", "DW_RESC", "UP_TMP", "DW_TMP", "OK", "CANCEL"})
            s += sBoton(b);
        script(rutas::kOferta, s + "]");
        script(rutas::kMenuManager, ".CONTROLES [\n" + sTexto("Fecha") + "]");
        script(rutas::kMensaje, ".CONTROLES [\n" + sTexto("<Param1>") + sTexto("<Param2>") + sBoton("OK") + "]");
        // The factory builds no page object for any index.
        montar([](int) -> std::unique_ptr<CPantalla> { return nullptr; });
        ASSERT_EQ(carrera()->elegirEquipo("Mine", 1), 0);
        ASSERT_NE(getLocalizacion(), nullptr);
        ASSERT_NE(getParametrosFichajes(), nullptr);
        // The step that each up or down press moves the amount by; a zero step would leave every
        // press where it started.
        paso = getLocalizacion()->getIncremento();
        ASSERT_GT(paso, 0);
        // The largest salary is five steps.
        auto* p = const_cast<CParametrosFichajes*>(getParametrosFichajes());
        // Caps an offer at five steps: with a step of 1000 the cap is 5000, so the sixth press in
        // a row holds at 5000.
        p->ofertaMaxima.asignarEntero(5 * paso);
        anios = p->aniosMaximos;
        // At least two years are needed so that one UP_TMP press from 1 can be seen to reach 2.
        ASSERT_GE(anios, 2);
        ir(rutas::kMenuManager);
    }
    // A rider of another team, with a contract of more than a year.
    const CCorredor* ajeno() const
    {
        // Skips participant 0 and returns the first rider of the first later participant that has
        // any, or null when none does.
        for (int i = 1; i < carrera()->numParticipantes(); ++i)
            for (const auto& c : carrera()->getParticipante(i)->getCorredores())
                return c.get();
        return nullptr;
    }
    // Hands the rider and the mode to the dialog through a registered screen value with context 0;
    // two frames let it open before it is checked as the only dialog.
    void abrir(int id, int modo)
    {
        auto p = std::make_unique<CParamOferta>();
        p->idCorredor = id;
        p->modo = modo;
        gp->abrirDialogo(rutas::kOferta, CValorPantalla::registro(std::move(p)), 0);
        frame(2);
        ASSERT_EQ(dialogos(), std::vector<std::string>{rutas::kOferta});
    }
    void teclear(const char* edit, const char* texto)
    {
        // Writes the text straight into the box, then sends the end-of-edit event a player would
        // send, so the dialog reads and clamps it on the next frame.
        auto* e = dynamic_cast<Edit*>(control(edit, TC_EDITBOX));
        ASSERT_NE(e, nullptr);
        e->setTexto(texto);
        ASSERT_TRUE(enviar(edit, TC_EDITBOX, EV_EDIT_TERMINADO));
        frame();
    }
    std::string importe(long long n) const
    {
        // Formats an amount through the localisation, the same way the dialog shows amounts, so
        // the expectations follow whatever money format is configured.
        CNumeroDecimal d;
        d.asignarTexto(std::to_string(n).c_str());
        char t[64] = "";
        getLocalizacion()->importeATexto(d, t, sizeof t, true);
        return t;
    }
    std::string valores() const
    {
        // Joins the three boxes with " | " so one comparison checks them all.
        return texto("VOFERT", TC_EDITBOX) + " | " + texto("VRESC", TC_EDITBOX) + " | " + texto("TMP", TC_EDITBOX);
    }
    int paso = 0;
    int anios = 0;
};

TEST_F(OfertaTest, PasosYMaximos)
{
    abrir(ajeno()->getId(), 1);
    EXPECT_EQ(valores(), importe(0) + " | " + importe(0) + " | 1");
    struct Caso {
        const char* accion;
        const char* texto; // typed into the box the action names, or null for a button
        const char* box;
        std::string esperado;
    };
    const std::string ans = std::to_string(anios);
    // Zero is a floor and five steps a ceiling, whether pressed or typed; 12 is kept as typed; the
    // years stay between 1 and the maximum, and text with no digits or a 0 gives 1.
    const Caso casos[] = {
        {"DW_OFERT", nullptr, "VOFERT", importe(0)},
        {"UP_OFERT", nullptr, "VOFERT", importe(paso)},
        {"UP_OFERT", nullptr, "VOFERT", importe(2LL * paso)},
        {"UP_OFERT", nullptr, "VOFERT", importe(3LL * paso)},
        {"UP_OFERT", nullptr, "VOFERT", importe(4LL * paso)},
        {"UP_OFERT", nullptr, "VOFERT", importe(5LL * paso)},
        {"UP_OFERT", nullptr, "VOFERT", importe(5LL * paso)},
        {"DW_OFERT", nullptr, "VOFERT", importe(4LL * paso)},
        {"VOFERT", "999999999999", "VOFERT", importe(5LL * paso)},
        {"VOFERT", "12", "VOFERT", importe(12)},
        {"DW_OFERT", nullptr, "VOFERT", importe(0)},
        {"UP_RESC", nullptr, "VRESC", importe(paso)},
        {"DW_RESC", nullptr, "VRESC", importe(0)},
        {"DW_TMP", nullptr, "TMP", "1"},
        {"UP_TMP", nullptr, "TMP", "2"},
        {"TMP", "99", "TMP", ans},
        {"UP_TMP", nullptr, "TMP", ans},
        {"TMP", "no digits", "TMP", "1"},
        {"TMP", "0", "TMP", "1"},
    };
    // Each case either types into the box it names or presses the button, then checks the one box
    // it affects.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.accion) + " " + (c.texto ? c.texto : ""));
        if (c.texto != nullptr)
            teclear(c.accion, c.texto);
        else
            pulsar(c.accion);
        EXPECT_EQ(texto(c.box, TC_EDITBOX), c.esperado);
    }
    pulsar("CANCEL");
    EXPECT_TRUE(dialogos().empty());
}

TEST_F(OfertaTest, ValoresDeSalidaPorModoYSinEquipo)
{
    const CCorredor* c = ajeno();
    abrir(c->getId(), 1);
    EXPECT_EQ(texto("NOMBRE", TC_TEXTO), c->getNombre());
    EXPECT_EQ(texto("EQUIPO", TC_TEXTO), c->getEquipo()->getNombre());
    EXPECT_EQ(valores(), importe(0) + " | " + importe(0) + " | 1");
    pulsar("CANCEL");
    // Mode 0 starts from his contract, held within the maxima.
    abrir(c->getId(), 0);
    // Mode 0 expects the contract clamped: a salary of seven steps shows five, and a contract of 0
    // years shows 1.
    const long long salario = std::min<long long>(c->getSalario(), 5LL * paso);
    const int a = std::min(std::max(c->getAniosContrato(), 1), anios);
    EXPECT_EQ(texto("VOFERT", TC_EDITBOX), importe(salario));
    EXPECT_EQ(texto("TMP", TC_EDITBOX), std::to_string(a));
    pulsar("CANCEL");
    // A free rider has no team, and mode 0 still starts him at zero and one year.
    ASSERT_FALSE(carrera()->getCorredoresLibres().empty());
    const CCorredor* libre = carrera()->getCorredoresLibres().front().get();
    abrir(libre->getId(), 0);
    EXPECT_EQ(texto("EQUIPO", TC_TEXTO), "No team");
    EXPECT_EQ(valores(), importe(0) + " | " + importe(0) + " | 1");
    // The three boxes form a focus ring.
    const auto* oferta = dynamic_cast<const Edit*>(control("VOFERT", TC_EDITBOX));
    const auto* resc = dynamic_cast<const Edit*>(control("VRESC", TC_EDITBOX));
    const auto* tmp = dynamic_cast<const Edit*>(control("TMP", TC_EDITBOX));
    EXPECT_EQ(oferta->getSiguiente(), resc);
    EXPECT_EQ(resc->getSiguiente(), tmp);
    EXPECT_EQ(tmp->getSiguiente(), oferta);
    pulsar("CANCEL");
}

TEST_F(OfertaTest, OkOfertaPorElEquipoDelJugador)
{
    ASSERT_FALSE(carrera()->getCorredoresLibres().empty());
    const CCorredor* libre = carrera()->getCorredoresLibres().front().get();
    const int equipo = carrera()->getParticipanteJugador()->getEquipo()->getId();
    // With no offers from this team before, the single offer counted at the end comes from this
    // dialog.
    ASSERT_EQ(libre->numOfertasDe(equipo), 0);
    abrir(libre->getId(), 1);
    // One step of salary and one press up from a single year, so the recorded offer is expected to
    // run 2 years.
    pulsar("UP_OFERT");
    pulsar("UP_TMP");
    pulsar("OK");
    // A box says the offer was made, and to whom.
    ASSERT_EQ(dialogos(), std::vector<std::string>{rutas::kMensaje});
    EXPECT_EQ(texto("<Param1>", TC_TEXTO), "Transfer offer");
    EXPECT_EQ(texto("<Param2>", TC_TEXTO), std::string("You make an offer for ") + libre->getNombre() + " (No team).");
    pulsar("OK");
    EXPECT_TRUE(dialogos().empty());
    ASSERT_EQ(libre->numOfertas(), 1);
    EXPECT_EQ(libre->getOfertas()[0].idEquipo, equipo);
    EXPECT_EQ(libre->getOfertas()[0].anios, 2);
}

} // namespace
