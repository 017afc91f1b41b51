// The default season played through the manager screens the way a player plays it, headless: a new career, every
// race day through the stage start and every standings page, line-ups, offers, training changes and the pages
// that show them, careers saved and loaded again from the main page and from the new-career screen over the career
// being played, on to the end of May. Under the sanitizers, a screen, the career or a list left holding what a load
// freed fails the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/lista_partidas.h"
#include "core/tabla_textos.h"
#include "entorno_manager.h"
#include "gui/edit.h"
#include "manager_ui/valor_pantalla.h"
#include "season/alineacion.h"
#include "season/carrera.h"
#include "season/corredor.h"
#include "season/equipo_temporada.h"
#include "season/participante.h"
#include "season/temporada.h"

#ifdef RODALIA_INSTALL_DIR

namespace {

namespace fs = std::filesystem;

const std::string kManager = "scripts/manager/";
const std::string kMenuManager = kManager + "MenuManager.sb";
const std::string kPreEtapa = kManager + "PreEtapa.sb";
const std::string kMensaje = kManager + "dlgMessageBox.sb";
const char* const kClasificaciones[] = {"IndEtapa", "MontanaEtapa", "SprintsEtapa", "RegularidadEtapa",
    "EquiposEtapa", "IndGeneral", "MontanaGeneral", "SprintsGeneral", "RegularidadGeneral", "EquiposGeneral",
    "CopaMundo", "InfoCarrera", "InfoEtapa"};
const char* const kPaginas[] = {"ListaCarreras", "Entrenamiento", "Estrategia", "Viajes", "Sub-Equipos", "Finanzas",
    "Fichajes"};

class PartidaLargaTest : public entorno_manager::EntornoManager {
protected:
    void SetUp() override
    {
        EntornoManager::SetUp();
        // The installed season, database and front end over the small one.
        const std::string instalacion = std::string(RODALIA_INSTALL_DIR) + "/";
        const auto opciones = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(instalacion + "scripts", tmp / "scripts", opciones);
        fs::copy(instalacion + "db", tmp / "db", opciones);
        frontalInstalado();
        ASSERT_TRUE(CTablaTextos::cargar((instalacion + "Strings.txt").c_str()));
        ASSERT_TRUE(crearListaPartidas((tmp / "savegame/").c_str(), "tch"));
    }
    void TearDown() override
    {
        EntornoManager::TearDown();
        liberarListaPartidas();
        CTablaTextos::liberar();
    }

    CTemporada* carrera() const { return modo.getTemporada(); }
    std::string hoy() const { return carrera()->getFechaTexto(); }
    void ir(const std::string& ruta, CValorPantalla parametro = CValorPantalla())
    {
        gestor()->irA(ruta.c_str(), std::move(parametro));
        frame(2);
    }
    bool pulsar(const char* nombre)
    {
        if (!enviar(nombre, TC_BOTON, EV_BOTON_PULSADO))
            return false;
        frame(3);
        return true;
    }
    // The open message boxes are answered.
    void cerrarMensajes()
    {
        for (int i = 0; i < 5 && !dialogos().empty() && dialogos().back() == kMensaje; ++i)
            pulsar("OK");
    }

    // The save or load dialog from the current screen's button, the name typed, OK and the message answered.
    bool partida(const char* boton, const std::string& nombre)
    {
        if (!pulsar(boton))
            return false;
        auto* edit = dynamic_cast<Edit*>(control("EditNombre", TC_EDITBOX));
        if (edit == nullptr)
            return false;
        edit->setTexto(nombre.c_str());
        pulsar("OK");
        cerrarMensajes();
        frame(3);
        return true;
    }

    // The player's week: races starting within a fortnight entered with a line-up of valid roles, offers for the
    // riders on sale, the week's training changed, and the pages that show them visited.
    void semana(int n)
    {
        CTemporada* t = carrera();
        CParticipante* jugador = t->getParticipanteJugador();
        ASSERT_NE(jugador, nullptr);
        for (int i = 0; i < t->numCarreras(); ++i) {
            const CCarrera* c = t->getCarrera(i);
            if (jugador->estaInscritoId(c->getId()) || *c->getFechaInicio() < t->getFecha() ||
                t->getFecha() + 14 < *c->getFechaInicio())
                continue;
            if (t->inscribirEnCarrera(c->getId()) != 0 || t->setAlineacion(nullptr, 0, c->getId()) != 0)
                continue;
            if (const CAlineacion* a = jugador->getAlineacion(c->getId()))
                for (int k = 0; k < a->numCorredores(); ++k)
                    t->setRolCorredor(c->getId(), a->getCorredores()[std::size_t(k)]->getId(), k == 0 ? 0 : 1);
        }
        for (int i = 0, hechas = 0; i < t->numMercado() && hechas < 2; ++i) {
            const CCorredor* c = t->getCorredorMercado(i);
            if (c == nullptr || c->getEquipo() == jugador->getEquipo())
                continue;
            t->hacerOferta(c->getId(), jugador->getEquipo()->getId(), c->getSalario() * 2 + 1000, c->getClausula(), 2);
            ++hechas;
        }
        if (n % 3 == 1 && jugador->getCorredores().size() > 14)
            t->ponerEnMercado(jugador->getCorredores().back()->getId());
        for (const auto& c : jugador->getCorredores())
            t->setEntrenamiento(c->getId(), n % 7, (n + c->getId()) % 6);
        for (const char* pagina : kPaginas) {
            // The transfers and training pages each week, the others every fourth.
            if (n % 4 != 0 && std::string(pagina) != "Fichajes" && std::string(pagina) != "Entrenamiento")
                continue;
            ir(kManager + pagina + ".sb");
            // A row of each list picked, as the player reads the page.
            for (const char* lista : {"CORREDORES", "CARR_ELEGIDAS", "Venta", "CARRERAS"})
                if (filas(lista) > 0)
                    enviar(lista, TC_MULTI_LISTA, EV_MULTILISTA_PULSADA, n % filas(lista), 1);
            frame(2);
        }
        ir(kMenuManager);
    }

    // One press of the main page's Continue and everything it leads to: the stage start, the standings pages (each
    // one visited), the messages, and back to the main page.
    void continuar()
    {
        ASSERT_EQ(rutaActual(), kMenuManager);
        const CCarrera* c = carrera()->getCarreraActual();
        const int idCarrera = c != nullptr ? c->getId() : -1;
        pulsar("Continuar");
        for (int paso = 0; paso < 10; ++paso) {
            if (!dialogos().empty()) {
                cerrarMensajes();
                continue;
            }
            const std::string ruta = rutaActual();
            if (ruta == kMenuManager)
                return;
            if (ruta == kPreEtapa) {
                ++etapasDelJugador;
                // The teams' line-ups looked at, then the stage.
                pulsar("0");
                pulsar("1");
                pulsar("Continuar");
                continue;
            }
            // Every standings page on a race's last day, the stage's and the overall standings on the others.
            const bool ultimo = c != nullptr && carrera()->getCarreraActual() != c;
            for (const char* pagina : kClasificaciones)
                if (ultimo || std::string(pagina) == "IndEtapa" || std::string(pagina) == "IndGeneral")
                    ir(kManager + pagina + ".sb", CValorPantalla::carrera(idCarrera));
            ir(kMenuManager);
            return;
        }
        FAIL() << "stuck on " << rutaActual() << " on " << hoy();
    }

    // Days pass through the main page until the date is reached; each Monday the player's week.
    void hasta(int dia, int mes)
    {
        const CFecha fin(dia, mes, carrera()->getFecha().getAnio());
        for (int i = 0; i < 400 && carrera()->getFecha() < fin && !carrera()->esFinTemporada(); ++i) {
            if (carrera()->getFecha().diaSemana() == 1 && carrera()->getCarreraActual() == nullptr)
                semana(i);
            continuar();
            if (HasFatalFailure())
                return;
        }
        ASSERT_FALSE(carrera()->esFinTemporada()) << carrera()->getMensajeFin();
    }

    // The stages the player's team raced through the stage start.
    int etapasDelJugador = 0;
};

TEST_F(PartidaLargaTest, HastaMayoConOfertasYPartidasGuardadasYCargadasSobreLaQueSeJuega)
{
    ASSERT_TRUE(modo.init());
    frame();
    ir(kManager + "empezarPartida.sb");
    const CParticipante* primero = carrera()->getParticipante(0);
    ASSERT_NE(primero, nullptr);
    ASSERT_TRUE(pulsar(std::to_string(primero->getEquipo()->getId()).c_str()));
    ASSERT_TRUE(pulsar("Continuar"));
    ASSERT_EQ(rutaActual(), kMenuManager);

    hasta(15, 2);
    ASSERT_TRUE(partida("Grabar", "febrero"));
    hasta(20, 3);
    ASSERT_TRUE(partida("Grabar", "marzo"));
    hasta(10, 4);
    // Loaded over the career played on from it, from the main page.
    ASSERT_TRUE(partida("Cargar", "febrero"));
    ASSERT_EQ(rutaActual(), kMenuManager);
    EXPECT_EQ(carrera()->getFecha().getMes(), 2) << hoy();
    hasta(5, 3);
    // Given up, and the later career loaded from the new-career screen.
    ASSERT_TRUE(pulsar("Abortar"));
    ir(kManager + "empezarPartida.sb");
    ASSERT_TRUE(partida("Cargar", "marzo"));
    ASSERT_EQ(rutaActual(), kMenuManager);
    EXPECT_EQ(carrera()->getFecha().getMes(), 3) << hoy();
    hasta(1, 5);
    ASSERT_TRUE(partida("Grabar", "mayo"));
    hasta(14, 5);
    ASSERT_TRUE(partida("Cargar", "mayo"));
    hasta(31, 5);
    EXPECT_GE(carrera()->getFecha().getMes(), 5) << hoy();
    EXPECT_GT(etapasDelJugador, 20);
}

} // namespace

#endif
