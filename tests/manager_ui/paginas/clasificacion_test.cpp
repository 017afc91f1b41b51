// The standings pages over the small career season with its three-stage race resolved by the stage-result
// simulator: time texts, individual, points and team rows, a rider missing from his team, the World Cup page, the
// page buttons keeping the race shown, the header's stage by date, and the race shown looked up again after the
// career was restarted or loaded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/fecha.h"
#include "entorno_paginas.h"
#include "manager_ui/paginas/pagina_clasificacion.h"
#include "manager_ui/paginas/resolver_etapa.h"
#include "season/clasificaciones.h"
#include "season/copa_mundo.h"
#include "season/corredor.h"
#include "season/equipo_temporada.h"
#include "rutas_pantallas.h"

namespace {

using namespace entorno_paginas;

// The same id enters the teams in the race, finds it with buscarCarrera and is handed to the pages
// as the race to show.
constexpr int kVoltaClasificacion = 7; // three stages, 11 to 13 March 2002, a World Cup race

// Hours appear only when there are any; once they do, minutes and seconds stay even at zero ("1H
// 0m 0s"). Milliseconds under a second are dropped (999 gives "0s"), and the '+' comes only from
// the second argument.
TEST(TextoTiempo, HorasMinutosYSegundos)
{
    struct Caso {
        int ms;
        bool mas;
        const char* texto;
    };
    const Caso casos[] = {
        {3725000, false, "1H 2m 5s"},
        {3725000, true, "+1H 2m 5s"},
        {65000, true, "+1m 5s"},
        {65000, false, "1m 5s"},
        {5000, false, "5s"},
        {999, false, "0s"},
        {0, true, "+0s"},
        {3600000, false, "1H 0m 0s"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(textoTiempo(c.ms, c.mas), c.texto) << c.ms;
    // Four bytes hold "1H " and its terminator, so the longer "1H 2m 5s" is cut to three
    // characters and still ended.
    char corto[4];
    textoTiempo(3725000, corto, sizeof corto, false);
    EXPECT_STREQ(corto, "1H ") << "cut, always ended";
}

// Every page gets the three texts and a five-column list (place, country, name, team, time or
// points), plus one button per entry of kBotones so each page can reach every other. The stage
// header and its two pictures are added only when asked.
std::string scriptClasificacion(bool cabecera)
{
    std::string s = ".CONTROLES [\n" + sTexto("Tip") + sTexto("Fecha") + sTexto("NomEq");
    if (cabecera)
        s += sTexto("Carrera") + sTexto("Etapa") + sTexto("NombreEtapa") + sTexto("KmEtapa") + sTexto("Bandera") +
             sImagen("Tipo") + sImagen("Dificultad");
    s += sLista("Clasif", 5);
    for (const auto& b : CPaginaClasificacion::kBotones)
        s += sBoton(b.boton);
    return s + "]";
}

class ClasificacionTest : public EntornoPaginas {
protected:
    void SetUp() override
    {
        EntornoPaginas::SetUp();
        // The race shown is static page state that outlives each test, so it is cleared before
        // mounting; otherwise a race left by another test would fill these pages.
        CPaginaClasificacion::setIdCarreraMostrada(-1);
        for (const auto& b : CPaginaClasificacion::kBotones)
            script(b.ruta, scriptClasificacion(std::string(b.boton) != "CopaMundo"));
        montar([](int) -> std::unique_ptr<CPantalla> { return nullptr; });
        ASSERT_EQ(carrera()->elegirEquipo("Mine", 1), 0);
    }
    void TearDown() override
    {
        // Cleared again so the next test does not start with this test's race shown.
        CPaginaClasificacion::setIdCarreraMostrada(-1);
        EntornoPaginas::TearDown();
    }
    // Every team enters the Volta with a full line-up; every race day is resolved until that many of its stages
    // are (the third has no route events, so nobody reaches its finish and its stage lists are empty).
    void correrVolta(int etapas = 3)
    {
        inscribir(kVoltaClasificacion, true);
        // Participant 0 is the player, already entered by inscribir; the loop enters every other
        // participant and gives each a line-up, which must succeed.
        for (int i = 1; i < carrera()->numParticipantes(); ++i) {
            CParticipante* p = carrera()->getParticipante(i);
            p->inscribir(carrera()->buscarCarrera(kVoltaClasificacion), nullptr);
            ASSERT_TRUE(p->setAlineacion(nullptr, 0, kVoltaClasificacion));
        }
        // Each pass resolves one race day. The loop stops once the career's date reaches 11 +
        // etapas March (13 March for two stages, after the days of the 11th and 12th) and never
        // runs more than ten passes.
        for (int i = 0; i < 10 && carrera()->getFecha() < CFecha(11 + etapas, 3, 2002); ++i) {
            ASSERT_GE(hastaDiaDeCarrera(), 0);
            carrera()->empezarCarrera();
            ASSERT_TRUE(resolverEtapaConSimulador(carrera(), nullptr));
        }
        // More than two general rows are needed because later tests read row 1 and compare rows
        // against the leader.
        ASSERT_GT(volta()->getClasificaciones()->numIndGeneral(), 2);
    }
    const CCarrera* volta() const { return carrera()->buscarCarrera(kVoltaClasificacion); }
    void verCarrera(const char* ruta, int id)
    {
        // The race id travels with the navigation. Two frames pass before the route is checked.
        gp->irA(ruta, CValorPantalla::carrera(id));
        frame(2);
        ASSERT_EQ(rutaActual(), ruta);
    }
    const CEquipoTemporada* equipo(int idEquipo) const
    {
        const CParticipante* p = carrera()->getParticipanteDeEquipo(idEquipo);
        // Null when no participant runs that team.
        return p != nullptr ? p->getEquipo() : nullptr;
    }
    // An optional '+', then optional hours and minutes, then seconds that are always there: "+1m
    // 5s" and "1H 2m 5s" match, "1m" does not.
    const std::regex tiempo{R"(^\+?(\d+H )?(\d+m )?\d+s$)"};
};

// The victory pages name the winner and the race: the stage's first on the stage page, the overall first on the race
// page, in the news' words.
TEST_F(ClasificacionTest, VictoryPagesNameTheWinnerAndTheRace)
{
    for (const char* r : {rutas::kVictoriaEtapa, rutas::kVictoriaCarrera})
        script(r, ".CONTROLES [\n" + sTexto("Mensaje") + sBoton("Continuar") + "]");
    ASSERT_NO_FATAL_FAILURE(correrVolta(2));
    // Falls back to "?" when the team or the rider cannot be found, so the expected message can
    // still be built.
    const auto nombre = [&](const CEntradaClasificacion& e) {
        const CEquipoTemporada* eq = equipo(e.idEquipo);
        const CCorredor* c = eq != nullptr ? eq->buscarCorredor(e.idCorredor) : nullptr;
        return c != nullptr ? std::string(c->getNombre()) : std::string("?");
    };
    const auto& etapa = volta()->getClasificaciones()->getLista(CClasificaciones::IND_ETAPA);
    const auto& general = volta()->getClasificaciones()->getLista(CClasificaciones::IND_GENERAL);
    ASSERT_FALSE(etapa.empty());
    ASSERT_FALSE(general.empty());
    const struct {
        const char* ruta;
        std::string mensaje;
    } casos[] = {
        {rutas::kVictoriaEtapa, nombre(etapa[0]) + " wins the stage at " + volta()->getNombre()},
        {rutas::kVictoriaCarrera, nombre(general[0]) + " wins " + volta()->getNombre()},
    };
    for (const auto& c : casos) {
        verCarrera(c.ruta, kVoltaClasificacion);
        EXPECT_EQ(texto("Mensaje", TC_TEXTO), c.mensaje) << c.ruta;
    }
}

TEST_F(ClasificacionTest, FilasIndividualesConElTiempoDelLiderYLasDiferencias)
{
    correrVolta(2);
    for (const char* ruta : {rutas::kIndEtapa, rutas::kIndGeneral}) {
        SCOPED_TRACE(ruta);
        verCarrera(ruta, kVoltaClasificacion);
        // The route decides which of the two lists the rows are compared against.
        const int cual = ruta == rutas::kIndEtapa ? CClasificaciones::IND_ETAPA : CClasificaciones::IND_GENERAL;
        const auto& entradas = volta()->getClasificaciones()->getLista(cual);
        ASSERT_GT(entradas.size(), 2u);
        ASSERT_EQ(filas("Clasif"), int(entradas.size()));
        for (int i = 0; i < int(entradas.size()); ++i) {
            const CEntradaClasificacion& e = entradas[std::size_t(i)];
            const CCorredor* c = equipo(e.idEquipo)->buscarCorredor(e.idCorredor);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(celda("Clasif", i, 0), std::to_string(i + 1));
            EXPECT_EQ(lista("Clasif")->getValor(i, 1), c->getIdPais());
            EXPECT_EQ(celda("Clasif", i, 2), c->getNombre());
            EXPECT_EQ(celda("Clasif", i, 3), equipo(e.idEquipo)->getNombre());
            // The leader's cell shows his own total; every other row shows the gap to the leader.
            // For example, with the leader on 3725000 ms and the next rider 65000 ms behind, the
            // cells read "1H 2m 5s" and "+1m 5s".
            const int diferencia = i == 0 ? e.valor : e.valor - entradas[0].valor;
            EXPECT_EQ(celda("Clasif", i, 4), textoTiempo(diferencia, i != 0)) << i;
            EXPECT_TRUE(std::regex_match(celda("Clasif", i, 4), tiempo)) << celda("Clasif", i, 4);
            // Only row 0 lacks the '+'.
            EXPECT_EQ(celda("Clasif", i, 4)[0] == '+', i != 0);
        }
    }
}

TEST_F(ClasificacionTest, FilasDePuntosYDeEquipos)
{
    // All three stages are run; the third adds nothing to the stage lists, but the general lists
    // read here stay filled.
    correrVolta();
    struct Caso {
        const char* ruta;
        int lista;
        bool equipos;
    };
    const Caso casos[] = {
        {"scripts/manager/MontanaGeneral.sb", CClasificaciones::MONTANA_GENERAL, false},
        {"scripts/manager/RegularidadGeneral.sb", CClasificaciones::REGULARIDAD_GENERAL, false},
        {"scripts/manager/EquiposGeneral.sb", CClasificaciones::EQUIPOS_GENERAL, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.ruta);
        verCarrera(k.ruta, kVoltaClasificacion);
        const auto& entradas = volta()->getClasificaciones()->getLista(k.lista);
        ASSERT_FALSE(entradas.empty());
        ASSERT_EQ(filas("Clasif"), int(entradas.size()));
        // Only the last row is checked, which tests that the page fills the whole list and not
        // just the top.
        const CEntradaClasificacion& e = entradas.back();
        const int i = int(entradas.size()) - 1;
        EXPECT_EQ(celda("Clasif", i, 0), std::to_string(i + 1));
        if (k.equipos) {
            // Team rows carry the team's country as the value of column 1, the team's name in
            // column 2 and its participant's name in column 3.
            EXPECT_EQ(lista("Clasif")->getValor(i, 1), equipo(e.idEquipo)->getIdPais());
            EXPECT_EQ(celda("Clasif", i, 2), equipo(e.idEquipo)->getNombre());
            EXPECT_EQ(celda("Clasif", i, 3), carrera()->getParticipanteDeEquipo(e.idEquipo)->getNombre());
            // The leading team's cell is its own total time, without '+'.
            EXPECT_EQ(celda("Clasif", 0, 4), textoTiempo(entradas[0].valor, false));
            EXPECT_TRUE(std::regex_match(celda("Clasif", i, 4), tiempo));
        } else {
            EXPECT_EQ(celda("Clasif", i, 2), equipo(e.idEquipo)->buscarCorredor(e.idCorredor)->getNombre());
            // Points show as the bare integer of the entry's value.
            EXPECT_EQ(celda("Clasif", i, 4), std::to_string(e.valor)) << "points as they are";
        }
    }
}

TEST_F(ClasificacionTest, CorredorAusenteConservaSuPuestoYCeldasVacias)
{
    correrVolta();
    // The entry is copied; index 1 of the general list is the row shown with place "2".
    const CEntradaClasificacion e = *volta()->getClasificaciones()->getIndGeneral(1);
    CEquipoTemporada* suyo = carrera()->getParticipanteDeEquipo(e.idEquipo)->getEquipo();
    // The rider leaves his team and is held here, so the standings still name him while the team
    // no longer knows him.
    std::unique_ptr<CCorredor> fuera = suyo->quitarCorredor(e.idCorredor);
    ASSERT_NE(fuera, nullptr);
    verCarrera(rutas::kIndGeneral, kVoltaClasificacion);
    EXPECT_EQ(filas("Clasif"), volta()->getClasificaciones()->numIndGeneral());
    EXPECT_EQ(celda("Clasif", 1, 0), "2");
    // With no rider to look up, the country and name cells are left empty, but the row and its
    // place remain.
    EXPECT_EQ(celda("Clasif", 1, 1), "");
    EXPECT_EQ(celda("Clasif", 1, 2), "");
    EXPECT_EQ(celda("Clasif", 1, 3), suyo->getNombre()) << "the team is still known";
    EXPECT_EQ(celda("Clasif", 1, 4).substr(0, 1), "+");
    // The rider is put back so the team is whole again after the check.
    ASSERT_TRUE(suyo->agregarCorredor(fuera));
}

TEST_F(ClasificacionTest, CopaDelMundoSinCabeceraYSinCarreraPaginasVacias)
{
    // No race shown: the race pages show nothing, whatever the career holds.
    correrVolta();
    // Passing 0 as the value leaves the race shown at -1 from SetUp, so the page has no race even
    // though the career has run one.
    gp->irA(rutas::kIndEtapa, 0);
    frame(2);
    EXPECT_EQ(filas("Clasif"), 0);
    EXPECT_EQ(texto("Carrera", TC_TEXTO), "-");

    // The World Cup page fills from the career's World Cup, so it has rows without any race shown.
    pulsar("CopaMundo");
    ASSERT_EQ(rutaActual(), "scripts/manager/CopaMundo.sb");
    const CCopaMundo* copa = carrera()->getCopaMundo();
    ASSERT_GT(copa->numEntradas(), 0) << "the Volta is a World Cup race";
    ASSERT_EQ(filas("Clasif"), copa->numEntradas());
    EXPECT_EQ(celda("Clasif", 0, 4), std::to_string(copa->getEntrada(0)->valor));
    EXPECT_EQ(celda("Clasif", 0, 2), equipo(copa->getEntrada(0)->idEquipo)->buscarCorredor(copa->getEntrada(0)->idCorredor)->getNombre());
    EXPECT_EQ(control("Carrera", TC_TEXTO), nullptr) << "the World Cup page has no stage header";
}

TEST_F(ClasificacionTest, BotonesDePaginaConservanLaCarrera)
{
    correrVolta();
    verCarrera(rutas::kIndEtapa, kVoltaClasificacion);
    EXPECT_EQ(texto("Carrera", TC_TEXTO), volta()->getNombre());
    pulsar("indgeneral");
    ASSERT_EQ(rutaActual(), rutas::kIndGeneral);
    EXPECT_EQ(filas("Clasif"), volta()->getClasificaciones()->numIndGeneral());
    EXPECT_EQ(texto("Carrera", TC_TEXTO), volta()->getNombre());
    EXPECT_EQ(CPaginaClasificacion::getIdCarreraMostrada(), kVoltaClasificacion);
    // A tooltip event from a page button does not navigate.
    ASSERT_TRUE(enviar("IndEtapa", TC_BOTON, EV_TOOLTIP_ENTRAR, 0, 0, "tip"));
    frame(2);
    EXPECT_EQ(rutaActual(), rutas::kIndGeneral);
}

TEST_F(ClasificacionTest, LaCabeceraMuestraLaEtapaDelDiaAnterior)
{
    // No race is run here: the header is filled straight from the race's stages and a date that
    // each case chooses.
    gp->irA(rutas::kIndEtapa, 0);
    frame(2);
    const CCarrera* c = volta();
    struct Caso {
        CFecha hoy;
        const char* etapa;
        const char* nombre;
    };
    // The header shows the last stage dated before today: on 12 March the stage of the 11th, and
    // from 14 March on the third. On 11 March or earlier nothing has been raced, so the texts show
    // "-".
    const Caso casos[] = {
        {CFecha(14, 3, 2002), "3", "Gamma - Delta"}, // the day after the last stage
        {CFecha(21, 3, 2002), "3", "Gamma - Delta"}, // a week later
        {CFecha(12, 3, 2002), "1", "Alfa - Beta"},
        {CFecha(13, 3, 2002), "2", "Beta - Gamma"},
        {CFecha(11, 3, 2002), "-", "-"}, // the first day: nothing raced yet
        {CFecha(1, 3, 2002), "-", "-"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::to_string(k.hoy.getDia()) + "/" + std::to_string(k.hoy.getMes()));
        for (const char* n : {"Carrera", "Etapa", "NombreEtapa"})
            dynamic_cast<Texto*>(control(n, TC_TEXTO))->setTexto("-");
        rellenarCabeceraClasificacion(gp.get(), gp->getActual(), *c, k.hoy);
        EXPECT_EQ(texto("Carrera", TC_TEXTO), c->getNombre());
        EXPECT_EQ(texto("Etapa", TC_TEXTO), k.etapa);
        EXPECT_EQ(texto("NombreEtapa", TC_TEXTO), k.nombre);
    }
    // Kind pieces: flat 1, mountain 2, time trial 3, and free 0, the blank piece. Difficulty
    // pieces match 1 to 5 and fall to 0 outside that range.
    EXPECT_EQ(piezaTipoEtapa(int(TipoEtapa::LLANO)), 1);
    EXPECT_EQ(piezaTipoEtapa(int(TipoEtapa::MONTANA)), 2);
    EXPECT_EQ(piezaTipoEtapa(int(TipoEtapa::CONTRARRELOJ)), 3);
    EXPECT_EQ(piezaTipoEtapa(int(TipoEtapa::LIBRE)), 0);
    EXPECT_EQ(piezaDificultad(5), 5);
    EXPECT_EQ(piezaDificultad(6), 0);
    EXPECT_EQ(piezaDificultad(0), 0);
}

// The race shown outlives the career it came from: each visit looks it up in the career as it is then.
TEST_F(ClasificacionTest, TrasReiniciarOCargarLaCarreraSeBuscaDeNuevo)
{
    correrVolta();
    // Counted and saved before the career changes, so the load can be checked against these
    // numbers.
    const int filasGuardadas = volta()->getClasificaciones()->numIndGeneral();
    const std::string partida = tmp / "partida.sav";
    ASSERT_EQ(carrera()->guardarPartida(partida.c_str()), 0);
    verCarrera(rutas::kIndGeneral, kVoltaClasificacion);
    ASSERT_EQ(filas("Clasif"), filasGuardadas);

    // What "Abortar" does, then a new game.
    carrera()->reiniciar();
    ASSERT_EQ(carrera()->elegirEquipo("Mine", 1), 0);
    gp->irA(rutas::kIndEtapa, 0);
    frame(2);
    EXPECT_EQ(texto("Carrera", TC_TEXTO), volta()->getNombre());
    gp->irA(rutas::kIndGeneral, 0);
    frame(2);
    EXPECT_EQ(filas("Clasif"), 0) << "the new career's race has no standings yet";

    // Loading brings back the saved standings, and the next visit finds them under the same id.
    ASSERT_EQ(carrera()->cargarPartida(partida.c_str()), 0);
    gp->irA(rutas::kIndEtapa, 0);
    frame(2);
    gp->irA(rutas::kIndGeneral, 0);
    frame(2);
    ASSERT_EQ(rutaActual(), rutas::kIndGeneral);
    EXPECT_EQ(filas("Clasif"), filasGuardadas);

    // A race the career does not have shows as no race.
    CPaginaClasificacion::setIdCarreraMostrada(999);
    gp->irA(rutas::kIndGeneral, 0);
    frame(2);
    EXPECT_EQ(filas("Clasif"), 0);
}

} // namespace
