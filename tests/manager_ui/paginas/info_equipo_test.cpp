// The team card over the small career season: the team's riders, name, country and budget; any button closes; a
// double-clicked rider opens his read-only card and closing it comes back to the team card; no team id, or a team
// the season does not have, leaves the script's texts.
#include <gtest/gtest.h>

#include "entorno_paginas.h"
#include "manager_ui/paginas/dlg_info_equipo.h"
#include "season/equipo_temporada.h"
#include "season/localizacion.h"
#include "rutas_pantallas.h"

namespace {

using namespace entorno_paginas;

// Each test mounts the team card as a dialog over the manager menu, so the tests can check what is
// left after the card closes.
class InfoEquipoTest : public EntornoPaginas {
protected:
    void SetUp() override
    {
        EntornoPaginas::SetUp();
        // Two buttons, "OK" and "Otro", show that any button closes the card.
        script(rutas::kInfoEquipo, ".CONTROLES [\n" + sTexto("NombreEq") + sTexto("NombrePais") + sTexto("Bandera") +
                          sTexto("Presupuesto") + sLista("CORREDORES", 19) + sBoton("OK") + sBoton("Otro") + "]");
        // The rider card carries the two switches so the test can check that both are hidden when
        // the card is opened from a team.
        script(rutas::kFichaCorredor, ".CONTROLES [\n" + sTexto("Nombre") + sBoton("ok") +
                           "[ .TIPO \"SWITCH\" .PARAM [ .ID \"fich\" .SIZE [ 16 16 ] ] ]\n"
                           "[ .TIPO \"SWITCH\" .PARAM [ .ID \"renv\" .SIZE [ 16 16 ] ] ]\n]");
        script(rutas::kMenuManager, ".CONTROLES [\n" + sTexto("Fecha") + "]");
        montar([](int) -> std::unique_ptr<CPantalla> { return nullptr; });
        ASSERT_EQ(carrera()->elegirEquipo("Mine", 1), 0);
        // The menu becomes the page under the dialogs, and closing the team card must come back to
        // it.
        ir(rutas::kMenuManager);
    }
    // Opened as the new-game screen opens it, the path in another case.
    void abrir(std::unique_ptr<int> id)
    {
        // The path is written out in full and the value is an owned int record. The assertion
        // below checks that this path reaches the same route as rutas::kInfoEquipo.
        gp->abrirDialogo("scripts/manager/DlgInfoEquipo.sb", CValorPantalla::registro(std::move(id)), 0);
        frame(2);
        ASSERT_EQ(dialogos(), std::vector<std::string>{rutas::kInfoEquipo});
    }
};

TEST_F(InfoEquipoTest, ElEquipoYUnaFichaDeSoloLecturaQueVuelve)
{
    const CParticipante* p = carrera()->getParticipante(1);
    const CEquipoTemporada* e = p->getEquipo();
    abrir(std::make_unique<int>(e->getId()));
    EXPECT_EQ(texto("NombreEq", TC_TEXTO), e->getNombre());
    ASSERT_NE(carrera()->getPaisDeParticipante(p), nullptr);
    EXPECT_EQ(texto("NombrePais", TC_TEXTO), carrera()->getPaisDeParticipante(p)->nombre);
    char presupuesto[256] = "";
    getLocalizacion()->dineroATexto(e->getPresupuesto(), presupuesto, sizeof presupuesto, true);
    EXPECT_EQ(texto("Presupuesto", TC_TEXTO), presupuesto);
    ASSERT_EQ(filas("CORREDORES"), int(e->getCorredores().size()));
    const std::string nombre = celda("CORREDORES", 2, 1);
    // A double click on row 2 opens that rider's card, which is stacked above the team card.
    ASSERT_TRUE(enviar("CORREDORES", TC_MULTI_LISTA, EV_MULTILISTA_DOBLE_CLIC, 2, 1));
    frame(2);
    ASSERT_EQ(dialogos(), (std::vector<std::string>{rutas::kInfoEquipo, rutas::kFichaCorredor}));
    EXPECT_EQ(texto("Nombre", TC_TEXTO), nombre);
    EXPECT_TRUE(control("fich", TC_SWITCH)->getOculto());
    EXPECT_TRUE(control("renv", TC_SWITCH)->getOculto());
    pulsar("ok");
    ASSERT_EQ(dialogos(), std::vector<std::string>{rutas::kInfoEquipo});
    // A button other than "OK" also closes the team card and leaves the menu showing.
    pulsar("Otro");
    EXPECT_TRUE(dialogos().empty());
    EXPECT_EQ(rutaActual(), rutas::kMenuManager);
}

TEST_F(InfoEquipoTest, SinEquipoQuedanLosTextosDelScript)
{
    // An id taken to match no team: the name and budget keep the script's "-" and the list stays
    // empty.
    abrir(std::make_unique<int>(98765));
    EXPECT_EQ(texto("NombreEq", TC_TEXTO), "-");
    EXPECT_EQ(texto("Presupuesto", TC_TEXTO), "-");
    EXPECT_EQ(filas("CORREDORES"), 0);
    pulsar("OK");
    EXPECT_TRUE(dialogos().empty());
    // An empty value also leaves the script's texts in place.
    gp->abrirDialogo(rutas::kInfoEquipo, CValorPantalla(), 0);
    frame(2);
    ASSERT_EQ(dialogos(), std::vector<std::string>{rutas::kInfoEquipo});
    EXPECT_EQ(texto("NombreEq", TC_TEXTO), "-");
    pulsar("OK");
    EXPECT_TRUE(dialogos().empty());
}

} // namespace
