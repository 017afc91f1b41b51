// The career's operations with their result codes: choosing a team, entering races by date, line-ups, travel and
// roles, the transfer market and offers, and what the screens read.
#include "season/temporada.h"

#include "season/azar_registros.h"
#include "season/noticias.h"

#include "resultado_falso.h"
#include "temporada_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Runs on a loaded career, t. News are created before the load and freed before the base fixture
// tears down, the reverse of their setup order. The cases below work on the base fixture's
// database: teams of 9, 9 and 5 riders (ids 1–9, 10–18 and 19–23) and the free riders 24 and 25.
class Operaciones : public Temporada {
protected:
    void SetUp() override
    {
        Temporada::SetUp();
        crearNoticias();
        // The three seeds are fixed before t.cargar(), so any draw the load or later steps take
        // from them repeats from run to run.
        semillaParticipantes().setSemilla(11);
        semillaCorredores().setSemilla(12);
        semillaEquipos().setSemilla(13);
        ASSERT_TRUE(t.cargar()) << t.getError();
    }
    void TearDown() override
    {
        // Freed before the base TearDown closes the file system and the tables, mirroring SetUp.
        liberarNoticias();
        Temporada::TearDown();
    }

    // Counts the entries whose text contains trozo anywhere. strstr is tried once per entry, so an
    // entry that names the piece twice still adds 1.
    static int cuentaNoticias(const std::vector<Noticia>& lista, const char* trozo)
    {
        int n = 0;
        for (const Noticia& x : lista)
            n += std::strstr(x.texto, trozo) != nullptr;
        return n;
    }

    CTemporada t;
    // A stage result with no arrivals, so terminarEtapa can end stages without any rider placings.
    const CResultadoFalso sinLlegadas{};
};

// The cases run in order on one career, so each sees what the ones before it left. Team 99 does
// not exist, "Team 2" is another team's name, and a null name is refused. Once "Mine" has taken
// team 1, any further choice, even the same one, gives R_EQUIPO_ELEGIDO.
TEST_F(Operaciones, ElegirEquipo)
{
    const struct {
        const char* nombre;
        int idEquipo;
        int codigo;
    } casos[] = {
        {"Nobody", 99, CTemporada::R_RECHAZADO},
        {"Team 2", 1, CTemporada::R_NOMBRE_USADO},
        {nullptr, 1, CTemporada::R_RECHAZADO},
        {"Mine", 1, CTemporada::R_HECHO},
        {"Mine", 1, CTemporada::R_EQUIPO_ELEGIDO},
        {"Other", 2, CTemporada::R_EQUIPO_ELEGIDO},
    };
    for (const auto& c : casos)
        EXPECT_EQ(t.elegirEquipo(c.nombre, c.idEquipo), c.codigo) << (c.nombre ? c.nombre : "null");
    const CParticipante* jugador = t.getParticipanteJugador();
    ASSERT_NE(jugador, nullptr);
    EXPECT_EQ(jugador->getEquipo()->getId(), 1);
    EXPECT_STREQ(jugador->getNombre(), "Mine");
    EXPECT_TRUE(jugador->esJugador());
    EXPECT_TRUE(jugador->getEquipo()->esJugador());
    // Three teams in the database give three participants. Team ids 1..3 sit at indexes 0..2, so
    // team 3 is index 2.
    EXPECT_EQ(t.numParticipantes(), 3);
    EXPECT_EQ(t.getParticipanteDeEquipo(3), t.getParticipante(2));

    // Its own name is no obstacle to a team.
    CTemporada otra;
    ASSERT_TRUE(otra.cargar());
    EXPECT_EQ(otra.elegirEquipo("Team 2", 2), CTemporada::R_HECHO);
}

TEST_F(Operaciones, InscribirseSegunLaFecha)
{
    // The career starts on 28 February 2002, and its first day step lands on the one-day race,
    // race 3.
    ASSERT_EQ(t.elegirEquipo("Mine", 2), 0);
    // The one-day race on 2 March, the three-day race from 11 to 13 March; each step below is a day step.
    EXPECT_EQ(t.inscribirEnCarrera(99), CTemporada::R_RECHAZADO);
    EXPECT_EQ(t.avanzarDia(), 0);
    EXPECT_EQ(t.getFecha(), CFecha(2, 3, 2002));
    // Ending the one-day race's only stage moves the date on to 4 March, so race 3 can no longer
    // be entered.
    EXPECT_EQ(t.terminarEtapa(&sinLlegadas), 0);
    EXPECT_EQ(t.getFecha(), CFecha(4, 3, 2002));
    EXPECT_EQ(t.inscribirEnCarrera(3), CTemporada::R_CARRERA_TERMINADA);
    EXPECT_EQ(t.avanzarDia(), 0);
    EXPECT_EQ(t.getFecha(), CFecha(11, 3, 2002));
    // No one has entered race 7 yet, although today is its first day.
    EXPECT_EQ(t.numParticipantesCarrera(), 0);
    // On the start date itself, and the current race's entries are rebuilt.
    EXPECT_EQ(t.inscribirEnCarrera(7), 0);
    ASSERT_EQ(t.numParticipantesCarrera(), 1);
    EXPECT_EQ(t.getParticipanteCarrera(0), t.getParticipanteJugador());
    // An index past the count gives null.
    EXPECT_EQ(t.getParticipanteCarrera(1), nullptr);
    EXPECT_EQ(t.terminarEtapa(&sinLlegadas), 0);
    // Entered already: nothing to do, whatever the date.
    EXPECT_EQ(t.inscribirEnCarrera(7), 0);

    // The second career reaches 12 March, race 7's second day. It ends a stage on each race day
    // and steps a day otherwise, so the entry comes after the start.
    CTemporada otra;
    ASSERT_TRUE(otra.cargar());
    ASSERT_EQ(otra.elegirEquipo("Mine", 1), 0);
    while (otra.getFecha() < CFecha(12, 3, 2002))
        otra.getCarreraActual() ? otra.terminarEtapa(&sinLlegadas) : otra.avanzarDia();
    EXPECT_EQ(otra.inscribirEnCarrera(7), CTemporada::R_CARRERA_EMPEZADA);
    EXPECT_EQ(otra.terminarEtapa(&sinLlegadas), 0);
    EXPECT_EQ(otra.inscribirEnCarrera(7), CTemporada::R_CARRERA_EMPEZADA);
    EXPECT_EQ(otra.terminarEtapa(&sinLlegadas), 0);
    // After the last stage the date is 18 March, and the race counts as over rather than started.
    EXPECT_EQ(otra.getFecha(), CFecha(18, 3, 2002));
    EXPECT_EQ(otra.inscribirEnCarrera(7), CTemporada::R_CARRERA_TERMINADA);
}

TEST_F(Operaciones, AlineacionViajeYRoles)
{
    ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
    // The ids of three of team 1's riders, in the order the line-up keeps.
    const int ids[] = {3, 1, 2};
    // Unknown race, a race not entered.
    EXPECT_EQ(t.setAlineacion(ids, 3, 99), CTemporada::R_RECHAZADO);
    // Race 7 exists but has not been entered, so the line-up is refused all the same.
    EXPECT_EQ(t.setAlineacion(ids, 3, 7), CTemporada::R_RECHAZADO);
    EXPECT_EQ(t.setViaje(99, 1, 1), CTemporada::R_RECHAZADO);
    EXPECT_EQ(t.setRolCorredor(99, 1, 0), CTemporada::R_RECHAZADO);
    // Both races are entered before any line-up, trip or role for them is accepted.
    ASSERT_EQ(t.inscribirEnCarrera(7), 0);
    ASSERT_EQ(t.inscribirEnCarrera(3), 0);
    EXPECT_EQ(t.setAlineacion(ids, 3, 7), 0);
    const CAlineacion* a = t.getParticipanteJugador()->getAlineacion(7);
    ASSERT_NE(a, nullptr);
    // The line-up keeps the order given: rider 3 comes first.
    EXPECT_EQ(a->getCorredores()[0]->getId(), 3);
    EXPECT_EQ(t.setRolCorredor(7, 1, 4), 0);
    // A role set through the career reads back from the line-up object fetched earlier.
    EXPECT_EQ(a->getRol(1), 4);
    EXPECT_EQ(t.setViaje(7, 2, 3), 0);
    // setViaje takes the race, then the transport, then the hotel, as the getters below show.
    EXPECT_EQ(t.getParticipanteJugador()->getViaje(7)->getTransporte(), 2);
    EXPECT_EQ(t.getParticipanteJugador()->getViaje(7)->getHotel(), 3);

    // On the race's first day both are still open; a day later they are closed.
    EXPECT_EQ(t.avanzarDia(), 0);
    EXPECT_EQ(t.setAlineacion(ids, 3, 3), 0);
    EXPECT_EQ(t.setViaje(3, 1, 1), 0);
    // Starting race 3 on its day and ending its only stage closes it, so no race is in course
    // afterwards.
    EXPECT_EQ(t.empezarCarrera(), 0);
    EXPECT_TRUE(t.hayCarreraEnCurso());
    EXPECT_EQ(t.terminarEtapa(&sinLlegadas), 0);
    EXPECT_FALSE(t.hayCarreraEnCurso());
    EXPECT_EQ(t.setAlineacion(ids, 3, 3), CTemporada::R_CARRERA_EMPEZADA);
    EXPECT_EQ(t.setViaje(3, 1, 1), CTemporada::R_CARRERA_EMPEZADA);
    // No race today: nothing to start or end.
    EXPECT_EQ(t.empezarCarrera(), CTemporada::R_RECHAZADO);
    EXPECT_FALSE(t.hayCarreraEnCurso());
    EXPECT_EQ(t.terminarEtapa(&sinLlegadas), CTemporada::R_RECHAZADO);
    // The refused start and stage leave the date where the one-day race left it.
    EXPECT_EQ(t.getFecha(), CFecha(4, 3, 2002));
}

// On a race day a day step is refused with R_CARRERA_ACTUAL. Comparing the two saved files byte
// for byte shows that nothing the save writes moved.
TEST_F(Operaciones, AvanzarEnDiaDeCarreraNoCambiaNada)
{
    ASSERT_EQ(t.avanzarDia(), 0);
    ASSERT_NE(t.getCarreraActual(), nullptr);
    const std::string antes = guardado(t, "antes.sav");
    EXPECT_EQ(t.avanzarDia(), CTemporada::R_CARRERA_ACTUAL);
    EXPECT_EQ(guardado(t, "despues.sav"), antes);
}

// The cases run in order on one career. Only the player's own riders can be listed: rider 10 is
// team 2's and rider 25 is free. Rider 1 is listed, unlisted and listed again, and rider 2 is
// listed too.
TEST_F(Operaciones, PonerYQuitarDelMercado)
{
    ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
    const struct {
        bool poner;
        int id;
        int codigo;
    } casos[] = {
        {true, 99, CTemporada::R_RECHAZADO},
        {true, 10, CTemporada::R_RECHAZADO}, // another team's rider
        {true, 25, CTemporada::R_RECHAZADO}, // a free rider
        {true, 1, 0},
        {true, 1, CTemporada::R_YA_EN_MERCADO},
        {false, 1, 0},
        {false, 1, CTemporada::R_NO_EN_MERCADO},
        {false, 99, CTemporada::R_NO_EN_MERCADO},
        {true, 1, 0},
        {true, 2, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.poner ? t.ponerEnMercado(c.id) : t.quitarDelMercado(c.id), c.codigo) << c.poner << " " << c.id;
    // Two entries stay, rider 1 at index 0 and rider 2 at index 1.
    ASSERT_EQ(t.numMercado(), 2);
    EXPECT_EQ(t.getMercado()[0].idCorredor, 1);
    // The player's own listing carries origen -1 and today's date.
    EXPECT_EQ(t.getMercado()[0].origen, -1);
    EXPECT_EQ(t.getMercado()[0].fecha, t.getFecha());
    // getCorredorMercado indexes the market: index 1 is rider 2, and indexes outside 0..1 give
    // null.
    EXPECT_EQ(t.getCorredorMercado(1), t.getCorredor(2));
    EXPECT_EQ(t.getCorredorMercado(2), nullptr);
    EXPECT_EQ(t.getCorredorMercado(-1), nullptr);
    EXPECT_TRUE(t.getCorredor(1)->getEnVenta());
    // The player's news tells of each listing.
    EXPECT_EQ(cuentaNoticias(getNoticias()->getNoticias2(), t.getCorredor(1)->getNombre()), 2);
    EXPECT_EQ(t.quitarDelMercado(2), 0);
    EXPECT_FALSE(t.getCorredor(2)->getEnVenta());
}

TEST_F(Operaciones, Ofertas)
{
    ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
    EXPECT_EQ(t.hacerOferta(99, 1, 500000, 1000000, 2), CTemporada::R_RECHAZADO);
    EXPECT_EQ(t.hacerOferta(25, 99, 500000, 1000000, 2), CTemporada::R_RECHAZADO);
    CCorredor* libre = t.getCorredor(25);
    ASSERT_EQ(libre->getEquipo(), nullptr);
    const std::string nombre = libre->getNombre();
    // After the first offer numOfertasDe(1) still reads 0, and after the higher second one it
    // reads 1. Both offers still reach the player's news.
    EXPECT_EQ(t.hacerOferta(25, 1, 500000, 1000000, 2), 0);
    EXPECT_EQ(libre->numOfertasDe(1), 0);
    EXPECT_EQ(t.hacerOferta(25, 1, 600000, 1000000, 2), 0);
    EXPECT_EQ(libre->numOfertasDe(1), 1);
    EXPECT_EQ(cuentaNoticias(getNoticias()->getNoticias2(), nombre.c_str()), 2);

    // A rider who accepted another team's offer takes no more: the offer is refused for good.
    CCorredor* otro = t.getCorredor(24);
    // An offer from team 2, which is not the player's, shows in the other news list, getNoticias.
    EXPECT_EQ(t.hacerOferta(24, 2, 400000, 800000, 1), 0);
    EXPECT_EQ(cuentaNoticias(getNoticias()->getNoticias(), otro->getNombre()), 1);
    std::vector<OfertaCorredor> rechazadas;
    // Rider 24 picks among his offers and accepts team 2's, which getEquipoAcordado then reports.
    // Riders with no agreement, and unknown ids, give -1.
    otro->elegirOferta(rechazadas);
    EXPECT_EQ(t.getEquipoAcordado(24), 2);
    EXPECT_EQ(t.getEquipoAcordado(25), -1);
    EXPECT_EQ(t.getEquipoAcordado(99), -1);
    // The refusal holds even though this offer is higher.
    EXPECT_EQ(t.hacerOferta(24, 1, 900000, 800000, 1), CTemporada::R_OFERTA_RECHAZADA_FINAL);

    // On Monday the free riders decide and sign: 25 joins the player's team, 24 the team he agreed with.
    EXPECT_EQ(t.avanzarDia(), 0);
    EXPECT_EQ(t.terminarEtapa(&sinLlegadas), 0);
    // The one-day race's stage takes the career past the Monday on which the free riders signed.
    ASSERT_EQ(t.getFecha(), CFecha(4, 3, 2002));
    ASSERT_NE(libre->getEquipo(), nullptr);
    EXPECT_EQ(libre->getEquipo()->getId(), 1);
    // The salary is the second, higher offer's 600000.
    EXPECT_EQ(libre->getSalario(), 600000);
    EXPECT_FALSE(libre->getRecienFichado());
    ASSERT_NE(otro->getEquipo(), nullptr);
    EXPECT_EQ(otro->getEquipo()->getId(), 2);
    EXPECT_TRUE(t.getParticipanteJugador()->tieneCorredor(25));
    // Both free riders signed, so none are left, and rider 25 is still the same object.
    EXPECT_TRUE(t.getCorredoresLibres().empty());
    EXPECT_EQ(t.getCorredor(25), libre);
}

// Quitting loses something exactly when what a save would write moved on since the team was chosen or the career
// was last saved or loaded: each kind of change the player or the calendar makes counts, a call that changes nothing
// does not. Each case starts from a save of the state the cases before it left.
TEST_F(Operaciones, CambiosSinGuardarDesdeLaUltimaPartida)
{
    EXPECT_FALSE(t.hayCambiosSinGuardar()) << "a career just loaded";
    ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
    EXPECT_FALSE(t.hayCambiosSinGuardar()) << "a career just begun";
    const int ids[] = {3, 1, 2};
    // Picks, for rider 1's day 2, the one of two training kinds that differs from the current one,
    // so the call is a real change.
    const auto otroEntrenamiento = [](const CTemporada& c) {
        return c.getCorredor(1)->getProgresion().getEntrenamientoDia(2) == ENT_FONDO ? ENT_SUBIDA : ENT_FONDO;
    };
    const struct {
        const char* que;
        std::function<int(CTemporada&)> hacer;
        int codigo;
        bool cambia;
    } casos[] = {
        {"an unlisted rider taken off the market", [](CTemporada& c) { return c.quitarDelMercado(1); },
            CTemporada::R_NO_EN_MERCADO, false},
        {"the renewal set as it is",
            [](CTemporada& c) { return c.setRenovarCorredor(1, c.getCorredor(1)->getRenovar()); }, 0, false},
        {"a race refused", [](CTemporada& c) { return c.inscribirEnCarrera(99); }, CTemporada::R_RECHAZADO, false},
        {"a race entered", [](CTemporada& c) { return c.inscribirEnCarrera(7); }, 0, true},
        {"the same race entered again", [](CTemporada& c) { return c.inscribirEnCarrera(7); }, 0, false},
        {"a line-up", [&ids](CTemporada& c) { return c.setAlineacion(ids, 3, 7); }, 0, true},
        {"a role", [](CTemporada& c) { return c.setRolCorredor(7, 1, 4); }, 0, true},
        {"a trip", [](CTemporada& c) { return c.setViaje(7, 2, 3); }, 0, true},
        {"a training day",
            [&otroEntrenamiento](CTemporada& c) { return c.setEntrenamiento(1, 2, otroEntrenamiento(c)); }, 0, true},
        {"a rider put on the market", [](CTemporada& c) { return c.ponerEnMercado(1); }, 0, true},
        {"the renewal turned", [](CTemporada& c) { return c.setRenovarCorredor(1, !c.getCorredor(1)->getRenovar()); },
            0, true},
        {"an offer for a free rider", [](CTemporada& c) { return c.hacerOferta(25, 1, 600000, 1000000, 2); }, 0, true},
        {"the race options", [](CTemporada& c) {
             // The options change only through setRutaTexturas, which takes the whole options
             // struct.
             COpcionesCarrera o = c.getOpciones();
             o.sombras = !o.sombras;
             c.setRutaTexturas(o);
             return 0;
         },
            0, true},
        {"a day advanced", [](CTemporada& c) { return c.avanzarDia(); }, 0, true},
        {"a race day's race started", [](CTemporada& c) { return c.empezarCarrera(); }, 0, true},
        {"its stage raced", [this](CTemporada& c) { return c.terminarEtapa(&sinLlegadas); }, 0, true},
    };
    // Each case first saves to clear the flag, so cambia measures that case alone. The last case
    // saves base.sav just before its stage.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.que);
        ASSERT_EQ(t.guardarPartida((tmp / "base.sav").c_str()), 0);
        EXPECT_FALSE(t.hayCambiosSinGuardar()) << "just saved";
        EXPECT_EQ(caso.hacer(t), caso.codigo);
        EXPECT_EQ(t.hayCambiosSinGuardar(), caso.cambia);
    }

    // A load is a fresh start too, whatever the career held before it; a change after it counts again, and a change
    // put back counts no more.
    ASSERT_EQ(t.setRenovarCorredor(3, !t.getCorredor(3)->getRenovar()), 0);
    ASSERT_TRUE(t.hayCambiosSinGuardar());
    // The load drops the pending change to rider 3 together with the flag.
    ASSERT_EQ(t.cargarPartida((tmp / "base.sav").c_str()), 0);
    EXPECT_FALSE(t.hayCambiosSinGuardar()) << "just loaded";
    const bool renovar = t.getCorredor(1)->getRenovar();
    ASSERT_EQ(t.setRenovarCorredor(1, !renovar), 0);
    EXPECT_TRUE(t.hayCambiosSinGuardar());
    // Turning the renewal back makes the career equal to what was loaded, so nothing counts as
    // lost.
    ASSERT_EQ(t.setRenovarCorredor(1, renovar), 0);
    EXPECT_FALSE(t.hayCambiosSinGuardar());
    // A load that fails leaves the career, and what it has not saved, as they were.
    ASSERT_EQ(t.setRenovarCorredor(3, !t.getCorredor(3)->getRenovar()), 0);
    tmp.escribir("roto.sav", "not a career");
    // The broken file fails to load, and rider 3's change stays pending.
    EXPECT_NE(t.cargarPartida((tmp / "roto.sav").c_str()), 0);
    EXPECT_TRUE(t.hayCambiosSinGuardar());
    // A restart is a career of its own, not yet begun.
    EXPECT_EQ(t.reiniciar(), 0);
    EXPECT_FALSE(t.hayCambiosSinGuardar());
    // Nothing loaded, nothing to lose.
    EXPECT_FALSE(CTemporada().hayCambiosSinGuardar());
}

TEST_F(Operaciones, LecturasDeLaPantalla)
{
    // The date text is day-month-year without zero padding.
    EXPECT_STREQ(t.getFechaTexto(), "28-2-2002");
    ASSERT_EQ(t.avanzarDia(), 0);
    EXPECT_STREQ(t.getFechaTexto(), "2-3-2002");
    EXPECT_EQ(t.getFechaInicio(), CFecha(28, 2, 2002));

    // Two races: race 3 at index 0 and race 7 at index 1. On 2 March the current race is race 3.
    EXPECT_EQ(t.numCarreras(), 2);
    EXPECT_EQ(t.getCarrera(0)->getId(), 3);
    EXPECT_EQ(t.getCarrera(2), nullptr);
    EXPECT_EQ(t.getCarrera(-1), nullptr);
    EXPECT_EQ(t.buscarCarrera(7), t.getCarrera(1));
    EXPECT_EQ(t.buscarCarrera(8), nullptr);
    EXPECT_EQ(t.getCarreraActual(), t.getCarrera(0));

    // With three participants, index 3 is already out of range.
    EXPECT_EQ(t.getParticipante(3), nullptr);
    EXPECT_EQ(t.getParticipante(-1), nullptr);
    EXPECT_EQ(t.getParticipanteDeEquipo(99), nullptr);
    ASSERT_NE(t.getPaisDeParticipante(t.getParticipante(1)), nullptr);
    EXPECT_EQ(t.getPaisDeParticipante(t.getParticipante(1))->nombre, "Spain");
    EXPECT_EQ(t.getPaisDeParticipante(nullptr), nullptr);
    // Looked up by id, 34 is found and 35 is not.
    EXPECT_EQ(t.buscarPais(34)->id, 34);
    EXPECT_EQ(t.buscarPais(35), nullptr);
    EXPECT_EQ(t.getCorredor(-1), nullptr);
    // An id far beyond every rider gives null, as a negative one does.
    EXPECT_EQ(t.getCorredor(1 << 30), nullptr);

    EXPECT_FALSE(t.esFinTemporada());
    EXPECT_EQ(t.getMensajeFin(), nullptr);
    COpcionesCarrera o;
    o.rutaTexturas = "gfx/Texturas/Pequenas/";
    o.comentarios = false;
    t.setRutaTexturas(o);
    // The options read back equal to the struct that was set, compared whole.
    EXPECT_EQ(t.getRutaTexturas(), o);
    EXPECT_NE(t.getCopaMundo(), nullptr);
}

// An empty career (not loaded) answers every operation without a player entry.
TEST(TemporadaVacia, OperacionesSinEquipos)
{
    // A career that has never been loaded: there are no teams, races or riders. Taking a rider off
    // the market still gives R_NO_EN_MERCADO rather than R_RECHAZADO.
    CTemporada t;
    const int ids[] = {1};
    EXPECT_EQ(t.elegirEquipo("x", 1), CTemporada::R_RECHAZADO);
    EXPECT_EQ(t.inscribirEnCarrera(1), CTemporada::R_RECHAZADO);
    EXPECT_EQ(t.setAlineacion(ids, 1, 1), CTemporada::R_RECHAZADO);
    EXPECT_EQ(t.setViaje(1, 1, 1), CTemporada::R_RECHAZADO);
    EXPECT_EQ(t.setEntrenamiento(1, 1, 1), CTemporada::R_RECHAZADO);
    EXPECT_EQ(t.ponerEnMercado(1), CTemporada::R_RECHAZADO);
    EXPECT_EQ(t.quitarDelMercado(1), CTemporada::R_NO_EN_MERCADO);
    EXPECT_EQ(t.setRenovarCorredor(1, true), CTemporada::R_RECHAZADO);
    EXPECT_EQ(t.hacerOferta(1, 1, 1, 1, 1), CTemporada::R_RECHAZADO);
    EXPECT_EQ(t.empezarCarrera(), CTemporada::R_RECHAZADO);
    EXPECT_EQ(t.getParticipanteJugador(), nullptr);
    EXPECT_EQ(t.getEquipoAcordado(1), -1);
}

} // namespace
