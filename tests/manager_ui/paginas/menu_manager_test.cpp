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
#include "../../season/resultado_falso.h"
#include "rutas_pantallas.h"

namespace {

using namespace entorno_paginas;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records the dialog results its page would get, so a stand-in dialog can hand back a chosen value.
class MenuManagerTest : public EntornoPaginas {
protected:
    void SetUp() override
    {
        EntornoPaginas::SetUp();
        script(rutas::kMenuManager, ".CONTROLES [\n" + sTexto("Tip") + sTexto("Fecha") + sTexto("NomEq") + sTexto("Carrera") +
                                 sTexto("Etapa") + sTexto("NombreEtapa") + sTexto("KmEtapa") + sTexto("Bandera") +
                                 sImagen("Tipo") + sImagen("Dificultad") + sLista("NOTICIAS", 2) +
                                 sLista("NOTICIASHUMANO", 2) + sLista("CORREDORES", 19) + sBoton("Continuar") +
                                 sBoton("Grabar") + sBoton("Cargar") + sBoton("Abortar") + sBoton("Fichajes") +
                                 sBoton("menu manager") + "]");
        propia = carreraPropia();
        montar([](int i) -> std::unique_ptr<CPantalla> {
            if (i == 2)
                return std::make_unique<CPaginaMenuManager>();
            return nullptr;
        });
        ASSERT_EQ(carrera()->elegirEquipo("Mine", 1), 0);
        ir(rutas::kMenuManager);
        ASSERT_EQ(rutaActual(), rutas::kMenuManager);
    }
    virtual std::unique_ptr<CTemporada> carreraPropia() { return nullptr; }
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
    EXPECT_EQ(rutaActual(), rutas::kMenuManager);
    pulsar("Fichajes");
    EXPECT_EQ(rutaActual(), "scripts/manager/Fichajes.sb");
    EXPECT_STREQ(rutaMenuManager("MENU MANAGER"), rutas::kMenuManager);
    EXPECT_EQ(rutaMenuManager("Menu"), nullptr);
}

TEST_F(MenuManagerTest, ContinuarMueveLaFechaYLlenaLasNoticias)
{
    const std::string antes = carrera()->getFechaTexto();
    getNoticias()->agregarNoticia(30, "hello %d", 1);
    pulsar("Continuar");
    EXPECT_EQ(rutaActual(), rutas::kMenuManager);
    EXPECT_NE(texto("Fecha", TC_TEXTO), antes);
    EXPECT_EQ(texto("Fecha", TC_TEXTO), carrera()->getFechaTexto());
    EXPECT_GE(filas("NOTICIAS"), 1);
}

// A news line wider than its column (20 pixels: two letters of the test font, a blank ending a line does not fit)
// goes on in the rows under it, broken between words; its date stays on its first row, and a newer line goes on top.
TEST_F(MenuManagerTest, UnaNoticiaMasAnchaQueSuColumnaSigueEnLasFilasDeDebajo)
{
    const int antes = filas("NOTICIAS");
    ASSERT_GE(antes, 0);
    getNoticias()->agregarNoticia(30, "aa ab ba");
    ASSERT_EQ(filas("NOTICIAS"), antes + 3);
    const std::string fecha = celda("NOTICIAS", 0, 0);
    EXPECT_FALSE(fecha.empty());
    const char* lineas[] = {"aa", "ab", "ba"};
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(celda("NOTICIAS", f, 1), lineas[f]) << f;
        EXPECT_EQ(celda("NOTICIAS", f, 0), f == 0 ? fecha : "") << f;
    }
    // A word wider than the column keeps its row alone; what follows it still goes on below.
    getNoticias()->agregarNoticia(30, "aaa b");
    ASSERT_EQ(filas("NOTICIAS"), antes + 5);
    EXPECT_EQ(celda("NOTICIAS", 0, 1), "aaa");
    EXPECT_EQ(celda("NOTICIAS", 1, 1), "b");
    EXPECT_EQ(celda("NOTICIAS", 2, 1), "aa");
    EXPECT_EQ(celda("NOTICIAS", 2, 0), fecha);
    // A line that fits takes one row.
    getNoticias()->agregarNoticia(30, "ab");
    EXPECT_EQ(filas("NOTICIAS"), antes + 6);
    EXPECT_EQ(celda("NOTICIAS", 0, 1), "ab");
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
    EXPECT_EQ(rutaActual(), rutas::kMenuManager);
    // While a race is current the date moves only when its stage is resolved.
    EXPECT_TRUE(dia < carrera()->getFecha()) << "the stage was resolved without the player";
    EXPECT_NE(carrera()->getCarreraActual(), c);
    EXPECT_EQ(texto("Fecha", TC_TEXTO), carrera()->getFechaTexto());
}

// Every rider of the line-ups finishes, keeping his role.
class CResultadoTodos : public CResultadoFalso {
public:
    bool haTerminado(int) const override { return true; }
    int getRol(int) const override { return -1; }
};

// Entrada: nine riders entered as the sub-teams page enters them, their roles left as the line-up starts.
enum class Alineacion { NoInscrito, Ninguna, Vacia, Invalida, Valida, Entrada };
enum class Salida { Resuelta, Ipns, Esin, PreEtapa };

struct CasoDiaCarrera {
    const char* nombre;
    int idCarrera;
    bool diaPosterior;
    Alineacion alineacion;
    Salida salida;
};

class DiaDeCarreraTest : public MenuManagerTest, public ::testing::WithParamInterface<CasoDiaCarrera> {};

TEST_P(DiaDeCarreraTest, ContinuarEnDiaDeCarrera)
{
    const CasoDiaCarrera& k = GetParam();
    const int id = k.idCarrera;
    if (k.alineacion == Alineacion::Ninguna)
        ASSERT_EQ(carrera()->inscribirEnCarrera(id), 0);
    else if (k.alineacion == Alineacion::Entrada) {
        ASSERT_EQ(carrera()->inscribirEnCarrera(id), 0);
        std::vector<int> nueve;
        for (const auto& c : carrera()->getParticipanteJugador()->getCorredores())
            nueve.push_back(c->getId());
        nueve.resize(9);
        ASSERT_EQ(carrera()->setAlineacion(nueve.data(), 9, id), 0);
    } else if (k.alineacion != Alineacion::NoInscrito)
        inscribir(id, k.alineacion == Alineacion::Valida);
    ASSERT_TRUE(hastaCarrera(id));
    if (k.diaPosterior) {
        carrera()->empezarCarrera();
        CResultadoTodos todos;
        carrera()->terminarEtapa(&todos);
        ASSERT_NE(carrera()->getCarreraActual(), nullptr);
        ASSERT_EQ(carrera()->getCarreraActual()->getId(), id);
        ASSERT_FALSE(carrera()->getFecha() == *carrera()->getCarreraActual()->getFechaInicio());
    }
    if (k.alineacion == Alineacion::Vacia)
        carrera()->getParticipanteJugador()->getAlineacion(id)->filtrar(CResultadoFalso());
    const CFecha dia = carrera()->getFecha();
    pulsar("Continuar");
    switch (k.salida) {
    case Salida::Resuelta:
        EXPECT_THAT(dialogos(), IsEmpty()) << k.nombre;
        EXPECT_EQ(rutaActual(), rutas::kMenuManager) << k.nombre;
        EXPECT_TRUE(dia < carrera()->getFecha()) << k.nombre << ": the stage was resolved without the player";
        break;
    case Salida::Ipns:
    case Salida::Esin:
        EXPECT_THAT(dialogos(), ElementsAre(rutas::kMensaje)) << k.nombre;
        EXPECT_EQ(texto("<Param1>", TC_TEXTO), "Attention") << k.nombre;
        EXPECT_EQ(texto("<Param2>", TC_TEXTO),
            std::string(carrera()->getCarreraActual()->getNombre()) + "\n" +
                (k.salida == Salida::Ipns ? "No line-up" : "Invalid line-up"))
            << k.nombre;
        EXPECT_EQ(carrera()->getFecha(), dia) << k.nombre << ": the race stays current while the line-up is fixed";
        break;
    case Salida::PreEtapa:
        EXPECT_THAT(dialogos(), IsEmpty()) << k.nombre;
        EXPECT_EQ(rutaActual(), rutas::kPreEtapa) << k.nombre;
        EXPECT_EQ(carrera()->getFecha(), dia) << k.nombre;
        break;
    }
}

// The small season's races: a one-day race (id 3) and a three-day race (id 7).
INSTANTIATE_TEST_SUITE_P(Casos, DiaDeCarreraTest,
    ::testing::Values(CasoDiaCarrera{"one-day, not entered", 3, false, Alineacion::NoInscrito, Salida::Resuelta},
        CasoDiaCarrera{"one-day, no line-up", 3, false, Alineacion::Ninguna, Salida::Ipns},
        CasoDiaCarrera{"one-day, empty", 3, false, Alineacion::Vacia, Salida::Ipns},
        CasoDiaCarrera{"one-day, invalid", 3, false, Alineacion::Invalida, Salida::Esin},
        CasoDiaCarrera{"one-day, valid", 3, false, Alineacion::Valida, Salida::PreEtapa},
        CasoDiaCarrera{"one-day, entered", 3, false, Alineacion::Entrada, Salida::PreEtapa},
        CasoDiaCarrera{"first day, not entered", 7, false, Alineacion::NoInscrito, Salida::Resuelta},
        CasoDiaCarrera{"first day, no line-up", 7, false, Alineacion::Ninguna, Salida::Ipns},
        CasoDiaCarrera{"first day, empty", 7, false, Alineacion::Vacia, Salida::Ipns},
        CasoDiaCarrera{"first day, invalid", 7, false, Alineacion::Invalida, Salida::Esin},
        CasoDiaCarrera{"first day, valid", 7, false, Alineacion::Valida, Salida::PreEtapa},
        CasoDiaCarrera{"first day, entered", 7, false, Alineacion::Entrada, Salida::PreEtapa},
        CasoDiaCarrera{"later day, not entered", 7, true, Alineacion::NoInscrito, Salida::Resuelta},
        CasoDiaCarrera{"later day, no line-up", 7, true, Alineacion::Ninguna, Salida::Resuelta},
        CasoDiaCarrera{"later day, empty", 7, true, Alineacion::Vacia, Salida::Esin},
        CasoDiaCarrera{"later day, invalid", 7, true, Alineacion::Invalida, Salida::Esin},
        CasoDiaCarrera{"later day, valid", 7, true, Alineacion::Valida, Salida::PreEtapa}),
    [](const auto& info) { return std::to_string(info.index); });

// A career whose season ends when the test says: at once, or at the next day advance.
class CTemporadaFin : public CTemporada {
public:
    bool esFinTemporada() const override { return fin || CTemporada::esFinTemporada(); }
    const char* getMensajeFin() const override { return fin ? "The season is over." : CTemporada::getMensajeFin(); }
    int avanzarDia() override
    {
        if (finAlAvanzar) {
            fin = true;
            return R_FIN_TEMPORADA;
        }
        return CTemporada::avanzarDia();
    }
    int reiniciar() override
    {
        ++reinicios;
        fin = finAlAvanzar = false;
        return CTemporada::reiniciar();
    }
    bool fin = false;
    bool finAlAvanzar = false;
    int reinicios = 0;
};

class FinTemporadaTest : public MenuManagerTest {
protected:
    std::unique_ptr<CTemporada> carreraPropia() override { return std::make_unique<CTemporadaFin>(); }
    CTemporadaFin* fin() const { return static_cast<CTemporadaFin*>(carrera()); }
    void finDeTemporadaMostrado()
    {
        EXPECT_THAT(dialogos(), ElementsAre(rutas::kMensaje));
        EXPECT_EQ(texto("<Param1>", TC_TEXTO), "Game over");
        EXPECT_EQ(texto("<Param2>", TC_TEXTO), "The season is over.");
        // Its OK restarts the career and leads to the main menu.
        pulsar("OK");
        frame(2);
        EXPECT_EQ(fin()->reinicios, 1);
        EXPECT_EQ(rutaActual(), "scripts/manager/menuppal.sb");
    }
};

TEST_F(FinTemporadaTest, AlEntrar)
{
    ir("scripts/manager/menuppal.sb");
    fin()->fin = true;
    ir(rutas::kMenuManager);
    finDeTemporadaMostrado();
}

TEST_F(FinTemporadaTest, AlAvanzarElDia)
{
    fin()->finAlAvanzar = true;
    pulsar("Continuar");
    finDeTemporadaMostrado();
}

// A career with days played since it began is quit only once the player says so, and then it starts again.
TEST_F(MenuManagerTest, AbortarReiniciaYVaAlMenu)
{
    script(CPaginaMenuManager::kRutaGrabarAntes,
        ".CONTROLES [\n" + sBoton("Grabar") + sBoton("Salir") + sBoton("Cancelar") + "]");
    carrera()->avanzarDia();
    pulsar("Abortar");
    EXPECT_THAT(dialogos(), ElementsAre(CPaginaMenuManager::kRutaGrabarAntes));
    pulsar("Salir");
    EXPECT_THAT(dialogos(), IsEmpty());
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
