// The manager page base and the season's main page over the small career season: the header and the menu bar, the
// race panel, "Continuar" on ordinary and race days (resolved without the player, the line-up messages, the
// pre-stage screen), the season's end, "Abortar", the rider card and the load dialog's refresh.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "entorno_paginas.h"
#include "manager_ui/paginas/pagina_menu_manager.h"
#include "manager_ui/paginas/resolver_etapa.h"
#include "season/clasificaciones.h"
#include "season/noticias.h"

namespace {

using namespace entorno_paginas;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kMenuManager = "scripts/manager/MenuManager.sb";
constexpr const char* kMensaje = "scripts/manager/dlgMessageBox.sb";
constexpr const char* kPreEtapa = "scripts/manager/PreEtapa.sb";

// Records the dialog results its page would get, so a stand-in dialog can hand back a chosen value.
class MenuManagerTest : public EntornoPaginas {
protected:
    void SetUp() override
    {
        EntornoPaginas::SetUp();
        script(kMenuManager, ".CONTROLES [\n" + sTexto("Tip") + sTexto("Fecha") + sTexto("NomEq") + sTexto("Carrera") +
                                 sTexto("Etapa") + sTexto("NombreEtapa") + sTexto("KmEtapa") + sTexto("Bandera") +
                                 sImagen("Tipo") + sImagen("Dificultad") + sLista("NOTICIAS", 2) +
                                 sLista("NOTICIASHUMANO", 2) + sLista("CORREDORES", 19) + sBoton("Continuar") +
                                 sBoton("Grabar") + sBoton("Cargar") + sBoton("Abortar") + sBoton("Fichajes") +
                                 sBoton("menu manager") + "]");
        montar([](int i) -> std::unique_ptr<CPantalla> {
            if (i == 2)
                return std::make_unique<CPaginaMenuManager>();
            return nullptr;
        });
        ASSERT_EQ(carrera()->elegirEquipo("Mine", 1), 0);
        ir(kMenuManager);
        ASSERT_EQ(rutaActual(), kMenuManager);
    }
    CPaginaMenuManager* pagina() const
    {
        return dynamic_cast<CPaginaMenuManager*>(gp->getRegistro(2).pantalla.get());
    }
};

TEST_F(MenuManagerTest, CabeceraCorredoresYBarraDeMenu)
{
    EXPECT_EQ(texto("Fecha", TC_TEXTO), carrera()->getFechaTexto());
    EXPECT_EQ(texto("NomEq", TC_TEXTO), carrera()->getParticipanteJugador()->getEquipo()->getNombre());
    EXPECT_EQ(filas("CORREDORES"), carrera()->getParticipanteJugador()->getEquipo()->numCorredores());
    EXPECT_EQ(lista("CORREDORES")->getValor(0, 1), carrera()->getParticipanteJugador()->getEquipo()->getCorredor(0)->getId());
    // A menu name on another event code never navigates.
    ASSERT_TRUE(enviar("Fichajes", TC_BOTON, EV_TOOLTIP_ENTRAR, 0, 0, "tip"));
    frame(2);
    EXPECT_EQ(rutaActual(), kMenuManager);
    pulsar("Fichajes");
    EXPECT_EQ(rutaActual(), "scripts/manager/Fichajes.sb");
    EXPECT_STREQ(rutaMenuManager("MENU MANAGER"), kMenuManager);
    EXPECT_EQ(rutaMenuManager("Menu"), nullptr);
}

TEST_F(MenuManagerTest, ContinuarMueveLaFechaYLlenaLasNoticias)
{
    const std::string antes = carrera()->getFechaTexto();
    getNoticias()->agregarNoticia(30, "hello %d", 1);
    pulsar("Continuar");
    EXPECT_EQ(rutaActual(), kMenuManager);
    EXPECT_NE(texto("Fecha", TC_TEXTO), antes);
    EXPECT_EQ(texto("Fecha", TC_TEXTO), carrera()->getFechaTexto());
    EXPECT_GE(filas("NOTICIAS"), 1);
}

TEST_F(MenuManagerTest, DiaDeCarreraSinElJugadorSeResuelve)
{
    const int id = hastaDiaDeCarrera();
    ASSERT_GE(id, 0);
    const CCarrera* c = carrera()->getCarreraActual();
    pagina()->mostrarCarreraDelDia();
    EXPECT_EQ(texto("Carrera", TC_TEXTO), c->getNombre());
    EXPECT_EQ(texto("Etapa", TC_TEXTO), "1");
    const CFecha dia = carrera()->getFecha();
    pulsar("Continuar");
    EXPECT_THAT(dialogos(), IsEmpty());
    EXPECT_EQ(rutaActual(), kMenuManager);
    // While a race is current the date moves only when its stage is resolved.
    EXPECT_TRUE(dia < carrera()->getFecha()) << "the stage was resolved without the player";
    EXPECT_NE(carrera()->getCarreraActual(), c);
    EXPECT_EQ(texto("Fecha", TC_TEXTO), carrera()->getFechaTexto());
}

struct CasoDiaCarrera {
    const char* nombre;
    bool inscrito;
    bool lider;
    const char* dialogo;
    const char* ruta;
};

class DiaDeCarreraTest : public MenuManagerTest, public ::testing::WithParamInterface<CasoDiaCarrera> {};

TEST_P(DiaDeCarreraTest, PrimerDia)
{
    const CasoDiaCarrera& k = GetParam();
    // The race stays ahead while the player enters it.
    int id = -1;
    for (int c = 0; c < carrera()->numCarreras() && id < 0; ++c)
        if (carrera()->getFecha() < *carrera()->getCarrera(c)->getFechaInicio())
            id = carrera()->getCarrera(c)->getId();
    ASSERT_GE(id, 0);
    if (k.inscrito)
        inscribir(id, k.lider);
    ASSERT_EQ(hastaDiaDeCarrera(), id);
    pulsar("Continuar");
    if (k.dialogo != nullptr) {
        EXPECT_THAT(dialogos(), ElementsAre(k.dialogo)) << k.nombre;
        ASSERT_NE(carrera()->getCarreraActual(), nullptr) << "the race stays current while the line-up is fixed";
        EXPECT_EQ(carrera()->getCarreraActual()->getId(), id);
    } else
        EXPECT_THAT(dialogos(), IsEmpty()) << k.nombre;
    EXPECT_EQ(rutaActual(), k.ruta) << k.nombre;
}

INSTANTIATE_TEST_SUITE_P(Casos, DiaDeCarreraTest,
    ::testing::Values(CasoDiaCarrera{"not entered", false, false, nullptr, kMenuManager},
        CasoDiaCarrera{"invalid", true, false, kMensaje, kMensaje},
        CasoDiaCarrera{"valid", true, true, nullptr, kPreEtapa}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(MenuManagerTest, AbortarReiniciaYVaAlMenu)
{
    carrera()->avanzarDia();
    pulsar("Abortar");
    EXPECT_EQ(rutaActual(), "scripts/manager/menuppal.sb");
    EXPECT_EQ(carrera()->getFecha(), carrera()->getFechaInicio());
}

TEST_F(MenuManagerTest, FichaSoloRefrescaNoticiasYCargaRefrescaTodo)
{
    lista("CORREDORES")->vaciar();
    pagina()->onResultadoDialogo(0, CPaginaMenuManager::kContextoFicha);
    EXPECT_EQ(filas("CORREDORES"), 0) << "the rider card refreshes only the news";

    // A load dialog closed without loading changes nothing; one that loaded refreshes the page.
    pagina()->onResultadoDialogo(0, CPaginaMenuManager::kContextoCargar);
    EXPECT_EQ(filas("CORREDORES"), 0);
    carrera()->avanzarDia();
    pagina()->onResultadoDialogo(CValorPantalla::registro(std::make_unique<int>(1)), CPaginaMenuManager::kContextoCargar);
    EXPECT_GT(filas("CORREDORES"), 0);
    EXPECT_EQ(texto("Fecha", TC_TEXTO), carrera()->getFechaTexto());
}

TEST(RutaTrasEtapa, SinCarreraOFinDeTemporadaVaAlMenu)
{
    EXPECT_STREQ(rutaTrasEtapa(nullptr, nullptr, true), etapa_manager::kRutaMenuManager);
}

} // namespace
