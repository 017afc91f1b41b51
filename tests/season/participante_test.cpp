// A team's season entry: name, races, travel and line-ups, money, a stage result with its prizes, morale, hotel
// and news, the transfer market through the entry, the computer's offers and the saved block.
#include "season/participante.h"

#include "core/informe_error.h"
#include "race_ai/spine/tipos_carrera.h"
#include "season/azar_registros.h"
#include "season/dinero_por_ganar.h"
#include "season/moral.h"
#include "season/noticias.h"
#include "season/puntuaciones.h"
#include "season/rotacion_vocales.h"
#include "season/viajes.h"

#include "fichero_memoria.h"
#include "registros_prueba.h"
#include "script_texto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

// Builds a class-3 race with the given id, the name "Volta <id>" and that many flat stages from
// A<i> to B<i>. Race 1's three stages, A0-B0 to A2-B2, show up in the news texts below.
std::string scriptCarrera(int id, int etapas, const char* inicio = "7 1 2002")
{
    std::string texto = ".CARRERA [ .ID " + std::to_string(id) + " .NOMBRE \"Volta " + std::to_string(id) +
                        "\" .CLASE 3 .FECHA_INICIO [ " + inicio + " ] .ETAPAS [ ";
    for (int i = 0; i < etapas; ++i)
        texto += "[ .TIPO LLAN .ORIGEN A" + std::to_string(i) + " .DESTINO B" + std::to_string(i) + " ] ";
    return texto + "] ]";
}

// The rules and races of a small career; class 3 pays 1000 a stage, 5000 the race, 700 the mountain, 600 the
// sprints, 800 the points and 900 the teams' prize.
struct Temporada {
    // Travel option i costs COSTE_TRANSPORTE[i], and hotel option i costs COSTE_HOTEL[i] and gives
    // ENERGIA_HOTEL[i]. For example, hotel 3 costs 40 and gives 4 energy.
    Temporada()
        : dinero(scriptDeTexto(".ETAPA [ 0 0 0 1000 ] .CARRERA [ 0 0 0 5000 ] .MONTANA [ 0 0 0 700 ] "
                               ".SPRINTS [ 0 0 0 600 ] .REGULARIDAD [ 0 0 0 800 ] .EQUIPOS [ 0 0 0 900 ]"))
        , moral(scriptDeTexto(".GANAR_ETAPA 5 .GANAR_CARRERA 20 .PERDER_CARRERA_SIENDO_LIDER -10"))
        , viajes(scriptDeTexto(".COSTE_TRANSPORTE [ 100 200 300 ] .ENERGIA_TRANSPORTE [ -1 -2 -3 ] "
                               ".COSTE_HOTEL [ 10 20 30 40 50 ] .ENERGIA_HOTEL [ 1 2 3 4 5 ]"))
        , puntos(scriptDeTexto(".SECUNDARIAS [ .MONTANA [ [ 10 10 10 10 10 ] [ 5 5 5 5 5 ] ] .METAS_VOLANTES [ 6 4 ] "
                               ".REGULARIDAD [ [ 25 6 ] [ 20 4 ] [ 16 2 ] ] ]"))
    {
        // Race ids 1 and 2 are the keys that getViaje, setViaje and setAlineacion take below; race
        // 2 has one stage and starts on 20/1/2002.
        carreras.push_back(std::make_unique<CCarrera>(scriptDeTexto(scriptCarrera(1, 3)), &puntos));
        carreras.push_back(std::make_unique<CCarrera>(scriptDeTexto(scriptCarrera(2, 1, "20 1 2002")), &puntos));
    }
    CCarrera* carrera(int i) { return carreras[static_cast<std::size_t>(i)].get(); }
    // Each entry gets a team of n riders numbered from primerId, with a budget of 1000. All
    // entries share the career's prize and morale tables.
    std::unique_ptr<CParticipante> participante(int idEquipo, int n, int primerId, const char* nombre = "")
    {
        return std::make_unique<CParticipante>(equipoCon(idEquipo, 1000, n, primerId), nombre, &dinero, &moral);
    }

    CDineroPorGanar dinero;
    CMoral moral;
    CViajes viajes;
    CPuntuaciones puntos;
    ListaCarreras carreras;
};

std::vector<int> idsDe(const CAlineacion& a)
{
    std::vector<int> v;
    for (const CCorredor* c : a.getCorredores())
        v.push_back(c->getId());
    return v;
}

TEST(Participante, Nombre)
{
    Temporada t;
    auto p = t.participante(20, 1, 1, "Jan de Vries");
    EXPECT_STREQ(p->getNombre(), "Jan de Vries");
    // The name matches in any letter case, but a null name never matches.
    EXPECT_TRUE(p->tieneNombre("JAN DE VRIES"));
    EXPECT_TRUE(p->tieneNombre("jan de vries"));
    EXPECT_FALSE(p->tieneNombre("Jan de Vrie"));
    EXPECT_FALSE(p->tieneNombre(nullptr));
    // Only A to Z fold.
    p->setNombre("\xC9mile");
    EXPECT_FALSE(p->tieneNombre("\xE9mile"));
    EXPECT_TRUE(p->tieneNombre("\xC9MILE"));

    // A typed name longer than the saved field is cut to it.
    CRegistroErrores errores;
    // A name over 255 characters is cut to 255 and logged, a null name becomes empty, and the
    // constructor cuts a long name in the same way.
    p->setNombre(std::string(400, 'n').c_str());
    EXPECT_EQ(std::string(p->getNombre()), std::string(255, 'n'));
    EXPECT_TRUE(errores.contiene("NOMBRE DE PARTICIPANTE DEMASIADO LARGO"));
    p->setNombre(nullptr);
    EXPECT_STREQ(p->getNombre(), "");
    EXPECT_EQ(std::string(t.participante(1, 0, 1, std::string(300, 'x').c_str())->getNombre()).size(), 255u);
}

TEST(Participante, CarrerasYViajes)
{
    Temporada t;
    auto p = t.participante(20, 9, 1);
    // Entering the same race twice keeps one entry, so two races are counted.
    p->inscribir(t.carrera(0), &t.viajes);
    p->inscribir(t.carrera(0), &t.viajes);
    p->inscribir(t.carrera(1), &t.viajes);
    EXPECT_EQ(p->numCarreras(), 2);
    EXPECT_TRUE(p->estaInscrito(t.carrera(1)));
    EXPECT_FALSE(p->estaInscrito(nullptr));
    ASSERT_NE(p->getViaje(1), nullptr);
    EXPECT_EQ(p->getViaje(1)->getCantidad(), 3);
    EXPECT_EQ(p->getViaje(9), nullptr);
    p->setViaje(1, 0, 1);
    EXPECT_EQ(p->getViaje(1)->getTransporte(), 0);
    EXPECT_EQ(p->getViaje(1)->getHotel(), 1);
    p->setViaje(9, 0, 1); // not entered: nothing

    // Leaving a race drops its line-up and travel plan too; leaving it again changes nothing.
    ASSERT_TRUE(p->setAlineacion(nullptr, 0, 1));
    p->desinscribir(t.carrera(0));
    EXPECT_EQ(p->getCarreras(), (std::vector<CCarrera*>{t.carrera(1)}));
    EXPECT_EQ(p->getAlineacion(1), nullptr);
    EXPECT_EQ(p->getViaje(1), nullptr);
    p->desinscribir(t.carrera(0));
    EXPECT_EQ(p->numCarreras(), 1);

    CRegistroErrores errores;
    // A null race is logged and not entered.
    p->inscribir(nullptr, &t.viajes);
    EXPECT_EQ(p->numCarreras(), 1);
    EXPECT_TRUE(errores.contiene("CARRERA NULA"));
}

TEST(Participante, ElJugadorEmpiezaSinCarreras)
{
    Temporada t;
    auto p = t.participante(20, 9, 1);
    p->inscribir(t.carrera(0), &t.viajes);
    p->setViaje(1, 0, 0);
    p->setAlineacion(nullptr, 0, 1);
    // Becoming the player clears the races and line-ups entered before and marks the team as the
    // player's. Re-entering a race starts from the default transport and hotel, not the earlier
    // choice.
    p->setJugador(true);
    EXPECT_TRUE(p->esJugador());
    EXPECT_TRUE(p->getEquipo()->esJugador());
    EXPECT_EQ(p->numCarreras(), 0);
    EXPECT_EQ(p->numAlineaciones(), 0);
    p->inscribir(t.carrera(0), &t.viajes);
    EXPECT_EQ(p->getViaje(1)->getTransporte(), CViaje::kTransportePorDefecto);
    EXPECT_EQ(p->getViaje(1)->getHotel(), CViaje::kHotelPorDefecto);
}

TEST(Participante, AlineacionConIdsDesconocidosSeCompletaConNueve)
{
    Temporada t;
    auto p = t.participante(20, 15, 1);
    p->inscribir(t.carrera(0), &t.viajes);
    CRegistroErrores errores;
    // 99 and -1 name no rider of the team and the second 4 is a repeat, so each is skipped and the
    // known ids keep their order 4, 2, 11. The other six places are drawn from the team without
    // repeats, and the fixed seed makes the draw the same on every run.
    const int ids[] = {4, 99, 2, -1, 11, 4};
    semillaParticipantes().setSemilla(7);
    ASSERT_TRUE(p->setAlineacion(ids, 6, 1));
    const CAlineacion* a = p->getAlineacion(1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getIdEquipo(), 20);
    EXPECT_EQ(a->getCarrera(), t.carrera(0));
    const std::vector<int> elegidos = idsDe(*a);
    ASSERT_EQ(elegidos.size(), 9u);
    EXPECT_EQ(std::vector<int>(elegidos.begin(), elegidos.begin() + 3), (std::vector<int>{4, 2, 11}));
    EXPECT_EQ(std::set<int>(elegidos.begin(), elegidos.end()).size(), 9u);
    for (const int id : elegidos)
        EXPECT_TRUE(p->tieneCorredor(id)) << id;
    EXPECT_TRUE(errores.contiene("CORREDOR 99 DESCONOCIDO O REPETIDO"));
    EXPECT_TRUE(errores.contiene("CORREDOR 4 DESCONOCIDO O REPETIDO"));

    // A second line-up replaces the first.
    const int otros[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // A new line-up for the same race replaces the old one in the given order, so setRolCorredor
    // finds rider 10 at position 9.
    ASSERT_TRUE(p->setAlineacion(otros, 10, 1));
    EXPECT_EQ(p->numAlineaciones(), 1);
    EXPECT_EQ(idsDe(*p->getAlineacion(1)), std::vector<int>(otros, otros + 10));
    p->setRolCorredor(1, 10, 4);
    EXPECT_EQ(p->getAlineacion(1)->getRol(9), 4);
}

// Riders of equal ratings, all domestiques by their own role: a computer team's line-up keeps those roles (no
// leader); the player's starts valid, the first riders in order taking leader, sprinter, climber and flat rider.
TEST(Participante, LaAlineacionDelJugadorEmpiezaConRolesValidos)
{
    Temporada t;
    // Both kinds of team get the same ids; only setJugador differs.
    for (const bool jugador : {false, true}) {
        auto p = t.participante(20, 12, 1);
        p->setJugador(jugador);
        p->inscribir(t.carrera(0), &t.viajes);
        const int ids[] = {5, 6, 7, 8, 9, 10, 11, 12, 1};
        ASSERT_TRUE(p->setAlineacion(ids, 9, 1));
        const CAlineacion* a = p->getAlineacion(1);
        ASSERT_NE(a, nullptr);
        std::vector<int> roles;
        for (int i = 0; i < a->numCorredores(); ++i)
            roles.push_back(a->getRol(i));
        if (jugador) {
            EXPECT_EQ(roles, (std::vector<int>{0, 3, 4, 5, 1, 1, 1, 1, 1}));
            EXPECT_TRUE(a->esValida());
        } else {
            EXPECT_EQ(roles, std::vector<int>(9, 1));
            EXPECT_FALSE(a->esValida());
        }
    }
}

// With nine riders or fewer and no ids given, the line-up takes every rider, even when there are
// none.
TEST(Participante, UnEquipoCortoAlineaATodos)
{
    Temporada t;
    for (const int n : {0, 1, 5, 8, 9}) {
        auto p = t.participante(20, n, 1);
        p->inscribir(t.carrera(0), &t.viajes);
        ASSERT_TRUE(p->setAlineacion(nullptr, 0, 1)) << n;
        EXPECT_EQ(p->getAlineacion(1)->numCorredores(), n);
    }
}

TEST(Participante, SinInscripcionNoHayAlineacion)
{
    Temporada t;
    auto p = t.participante(20, 9, 1);
    CRegistroErrores errores;
    const int ids[] = {1, 2, 3};
    // An entry not entered in race 1 gets no line-up, and the reason is logged.
    EXPECT_FALSE(p->setAlineacion(ids, 3, 1));
    EXPECT_EQ(p->numAlineaciones(), 0);
    EXPECT_TRUE(errores.contiene("NO ESTA INSCRITO"));
}

// A stage result: one finish with the riders in that order, one second apart.
ResultadoCorredores llegada(const std::vector<std::pair<int, int>>& corredorEquipo)
{
    CResultadoFalso::Meta meta{EV_MFIN, {}};
    // The time is raised before each use, so the first rider finishes at 2000.
    int tiempo = 1000;
    for (const auto& [corredor, equipo] : corredorEquipo)
        meta.pasos.push_back({corredor, equipo, tiempo += 1000});
    return ResultadoCorredores({meta});
}

// Budget 1000; expenses 300 (a month of three salaries of 300), income 50 (a stage won) and 20 (a rider sold).
TEST(Participante, CerrarCuentas)
{
    ParametrosDePrueba parametros;
    // The offer's answer and the rest of the line-up are drawn: a fixed draw, whatever ran before.
    semillaParticipantes().setSemilla(7);
    Temporada t;
    const CDineroPorGanar cincuenta(scriptDeTexto(".ETAPA [ 0 0 0 50 ]"));
    const CViajes gratis;
    // A prize table paying 50 for a class-3 stage and a travel table with no costs keep the sums
    // to the figures in the comment above.
    CParticipante p(equipoCon(20, 1000, 11, 1), "", &cincuenta, &t.moral);
    for (int i = 0; i < 3; ++i)
        p.getEquipo()->getCorredor(i)->fichar(p.getEquipo(), 300, 20, 3);
    p.pagarSueldos();
    EXPECT_EQ(p.getGastoSueldos(), 300);

    // Rider 1 is listed, so his offer resolves as an acceptance and registrarVentas books one
    // transfer, worth 20 in income.
    p.ponerEnVenta(1);
    EXPECT_TRUE(p.decidirOferta(1, 77, 900000, 20, 1, 900000));
    std::vector<OfertaCorredor> rechazadas, aceptadas;
    EXPECT_TRUE(p.resolverOfertas(rechazadas, aceptadas));
    std::vector<Traspaso> traspasos;
    p.registrarVentas(traspasos);
    ASSERT_EQ(traspasos.size(), 1u);
    EXPECT_EQ(p.getIngresoVentas(), 20);

    p.inscribir(t.carrera(1), &gratis);
    const int ganador[] = {2};
    // Rider 2 runs race 2 alone and wins its only stage, which pays the 50.
    ASSERT_TRUE(p.setAlineacion(ganador, 1, 2));
    auto resultado = llegada({{2, 20}});
    t.carrera(1)->terminarEtapa(&resultado);
    p.aplicarResultado(&resultado, t.carrera(1), true);
    EXPECT_EQ(p.getIngresoVictorias(), 50);

    // Income counts the 1000 budget, so 1000 + 50 + 20 = 1070, and the amount available is 1070 -
    // 300 = 770.
    EXPECT_EQ(p.getGastos(), 300);
    EXPECT_EQ(p.getIngresos(), 1070);
    EXPECT_EQ(p.getDisponible(), 770);
    // Closing turns what is available into the balance and opens a new season with the budget
    // added again, 770 + 1000. It also sets every counter back to zero.
    p.cerrarCuentas();
    EXPECT_EQ(p.getSaldo(), 770);
    EXPECT_EQ(p.getDisponible(), 770 + 1000);
    for (int v : {p.getGastoTransporte(), p.getGastoAlojamiento(), p.getGastoFichajes(), p.getGastoSueldos(),
             p.getIngresoVictorias(), p.getIngresoVentas()})
        EXPECT_EQ(v, 0);
    // A second season's accounts carry the first's balance; two of the three salaries are left.
    p.pagarSueldos();
    p.cerrarCuentas();
    // 1770 less the 200 for the two remaining salaries gives 1570.
    EXPECT_EQ(p.getSaldo(), 770 + 1000 - 200);
}

TEST(Participante, ElDineroSeQuedaEnLosLimitesDelEntero)
{
    Temporada t;
    // Sums are clamped to the int range: five payments of INT_MAX stop at INT_MAX, leaving
    // 2000000000 - 2147483647 = -147483647.
    CParticipante p(equipoCon(20, 2000000000, 1, 1), "", &t.dinero, &t.moral);
    p.getEquipo()->getCorredor(0)->fichar(p.getEquipo(), 2147483647, 0, 1);
    for (int i = 0; i < 5; ++i)
        p.pagarSueldos();
    EXPECT_EQ(p.getGastoSueldos(), 2147483647);
    EXPECT_EQ(p.getDisponible(), 2000000000 - 2147483647);
    p.cerrarCuentas();
    EXPECT_EQ(p.getSaldo(), 2000000000 - 2147483647);
    // The next close adds the budget: -147483647 + 2000000000 = 1852516353. One more close would
    // pass INT_MAX, so the balance is held there.
    p.cerrarCuentas();
    EXPECT_EQ(p.getSaldo(), 1852516353);
    p.cerrarCuentas();
    EXPECT_EQ(p.getSaldo(), 2147483647);
}

TEST(Participante, ElPrimerDiaSePagaElViaje)
{
    Temporada t;
    auto p = t.participante(20, 9, 1);
    p->inscribir(t.carrera(0), &t.viajes);
    p->setViaje(1, 1, 2);
    p->setAlineacion(nullptr, 0, 1);
    // Only the call flagged as the first day charges travel: transport option 1 costs 200. Every
    // rider of the nine-man team then has day state 2 and energy 97.
    p->empezarCarrera(t.carrera(0), false);
    EXPECT_EQ(p->getGastoTransporte(), 0);
    EXPECT_EQ(p->getEquipo()->getCorredor(0)->getEstadoHoy(), 0);
    p->empezarCarrera(t.carrera(0), true);
    EXPECT_EQ(p->getGastoTransporte(), 200);
    for (const auto& c : p->getCorredores()) {
        EXPECT_EQ(c->getEstadoHoy(), 2);
        EXPECT_FLOAT_EQ(c->getEnergia(), 97.0f);
    }
    // This entry has no line-up for race 2, so nothing more is charged.
    p->empezarCarrera(t.carrera(1), true); // no line-up there
    EXPECT_EQ(p->getGastoTransporte(), 200);
}

// Team 20 (riders 1..9) against team 30 (riders 101..109), three stages: rider 2 crests each climb first, rider 3
// takes each sprint, rider 1 wins each stage and team 20's riders finish first.
ResultadoCorredores etapaDelEquipo20()
{
    // Rider i of team 20 comes back with energy 80 - i and form 60 + i, and team 30's riders
    // finish well behind rider 9.
    CResultadoFalso::Meta puerto{EV_PRT1, {{2, 20, 0}, {101, 30, 0}}};
    CResultadoFalso::Meta sprint{EV_MVOL, {{3, 20, 0}, {102, 30, 0}}};
    CResultadoFalso::Meta meta{EV_MFIN, {}};
    for (int i = 1; i <= 9; ++i)
        meta.pasos.push_back({i, 20, 1000 * i});
    for (int i = 101; i <= 109; ++i)
        meta.pasos.push_back({i, 30, 20000 + i});
    ResultadoCorredores r({puerto, sprint, meta});
    for (int i = 1; i <= 9; ++i) {
        r.energia[i] = 80 - i;
        r.forma[i] = 60 + i;
    }
    return r;
}

TEST(Participante, ResultadosDeUnaCarreraConPremiosMoralHotelYNoticias)
{
    Temporada t;
    ASSERT_TRUE(crearNoticias());
    auto p = t.participante(20, 9, 1);
    auto rival = t.participante(30, 9, 101);
    for (auto* x : {p.get(), rival.get()}) {
        x->inscribir(t.carrera(0), &t.viajes);
        x->setViaje(1, 2, 3); // 40 a night, 4 energy
        x->setAlineacion(nullptr, 0, 1);
        x->setFecha(CFecha(7, 1, 2002));
    }
    // Rider 1 starts at morale 99, so this leaves him at 49 and makes the stage gain visible.
    p->getEquipo()->getCorredor(0)->ajustarMoral(-50);
    CCarrera& carrera = *t.carrera(0);

    auto primera = etapaDelEquipo20();
    primera.retirados = {9};
    carrera.terminarEtapa(&primera);
    // Both entries apply the same result, but only team 20 wins: only p earns the 1000 stage prize
    // and pays one night at 40.
    p->aplicarResultado(&primera, &carrera, false);
    rival->aplicarResultado(&primera, &carrera, false);
    EXPECT_EQ(p->getIngresoVictorias(), 1000);
    EXPECT_EQ(rival->getIngresoVictorias(), 0);
    EXPECT_EQ(p->getGastoAlojamiento(), 40);
    const CCorredor* ganador = p->getEquipo()->getCorredor(0);
    // The winner gains the stage's 5 morale and has the result's energy 79 plus the hotel's 4,
    // along with the result's form of 61.
    EXPECT_EQ(ganador->getMoral(), 49 + 5);
    EXPECT_FLOAT_EQ(ganador->getEnergia(), 79.0f + 4);
    EXPECT_FLOAT_EQ(ganador->getForma(), 61.0f);
    // The rider out of the race leaves the line-up and trains again.
    EXPECT_EQ(p->getAlineacion(1)->numCorredores(), 8);
    // Rider 9, out of the race, is back on training state 1.
    EXPECT_EQ(p->getEquipo()->getCorredor(8)->getEstadoHoy(), 1);
    ASSERT_EQ(getNoticias()->getNoticias().size(), 1u);
    EXPECT_STREQ(getNoticias()->getNoticias()[0].texto, "Rider 1 ?GANE A0 - B0 ?DEDE Volta 1");

    for (int dia = 8; dia <= 9; ++dia) {
        p->setFecha(CFecha(dia, 1, 2002));
        auto etapa = etapaDelEquipo20();
        etapa.retirados = {9};
        carrera.terminarEtapa(&etapa);
        // Only the last day's call closes the race and adds the race, mountain, sprint, points and
        // team prizes.
        p->aplicarResultado(&etapa, &carrera, dia == 9);
    }
    // One night a stage: three nights, not three whole stays.
    EXPECT_EQ(p->getGastoAlojamiento(), 3 * 40);
    // The prizes total 3 × 1000 + 5000 + 700 + 600 + 800 + 900 = 11000, and morale gains 3 × 5 for
    // the stages plus 20 for the race.
    EXPECT_EQ(p->getIngresoVictorias(), 3 * 1000 + 5000 + 700 + 600 + 800 + 900);
    EXPECT_EQ(ganador->getMoral(), 49 + 3 * 5 + 20);
    EXPECT_EQ(p->numCarreras(), 0);
    EXPECT_EQ(p->getAlineacion(1), nullptr);
    // The line-up trains again (rider 9 did after the first stage, and follows his plan since).
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(p->getEquipo()->getCorredor(i)->getEstadoHoy(), 1) << i;

    // A computer team's news go to the general list: one item per stage won, then the race, then
    // one each for rider 2, rider 3, rider 1 and team 20. The player's list gets nothing.
    std::vector<std::string> textos;
    for (const Noticia& n : getNoticias()->getNoticias())
        textos.push_back(n.texto);
    EXPECT_EQ(textos, (std::vector<std::string>{
                          "Rider 1 ?GANE A0 - B0 ?DEDE Volta 1",
                          "Rider 1 ?GANE A1 - B1 ?DEDE Volta 1",
                          "Rider 1 ?GANE A2 - B2 ?DEDE Volta 1",
                          "Rider 1 ?GANC Volta 1",
                          "Rider 2 ?gMON ?DEDE Volta 1",
                          "Rider 3 ?gSPR ?DEDE Volta 1",
                          "Rider 1 ?gREG ?DEDE Volta 1",
                          "Team 20 ?gEQP ?DEDE Volta 1",
                      }));
    EXPECT_TRUE(getNoticias()->getNoticias2().empty());
    liberarNoticias();
}

TEST(Participante, LasNoticiasDelJugadorVanASuLista)
{
    Temporada t;
    ASSERT_TRUE(crearNoticias());
    auto p = t.participante(20, 9, 1);
    p->setJugador(true);
    p->inscribir(t.carrera(0), &t.viajes);
    p->setAlineacion(nullptr, 0, 1);
    p->setFecha(CFecha(9, 1, 2002));
    auto etapa = etapaDelEquipo20();
    t.carrera(0)->terminarEtapa(&etapa);
    // For the player each item goes to the second list and lasts 8 days from its date, except the
    // team's, which lasts 15; the general list stays empty.
    p->aplicarResultado(&etapa, t.carrera(0), true);
    std::vector<std::pair<std::string, int>> textos;
    for (const Noticia& n : getNoticias()->getNoticias2())
        textos.emplace_back(n.texto, n.caducidad.diasEntre(n.fecha));
    EXPECT_EQ(textos, (std::vector<std::pair<std::string, int>>{
                          {"?FELI Rider 1 ?GANE A2 - B2", 8},
                          {"?NW99 Volta 1", 8},
                          {"Rider 2 ?gMON ?DEDE Volta 1", 8},
                          {"Rider 3 ?gSPR ?DEDE Volta 1", 8},
                          {"Rider 1 ?gREG ?DEDE Volta 1", 8},
                          {"Team 20 ?gEQP ?DEDE Volta 1", 15},
                      }));
    EXPECT_TRUE(getNoticias()->getNoticias().empty());
    liberarNoticias();
}

TEST(Participante, UnaCarreraDeUnaEtapaNoDaNoticiaDeEtapa)
{
    Temporada t;
    ASSERT_TRUE(crearNoticias());
    auto p = t.participante(20, 9, 1);
    p->inscribir(t.carrera(1), &t.viajes);
    p->setAlineacion(nullptr, 0, 2);
    auto resultado = llegada({{5, 20}, {6, 20}});
    t.carrera(1)->terminarEtapa(&resultado);
    // A one-stage race pays the stage, race, points and team prizes but no mountain or sprint
    // prize, since the result has neither event.
    p->aplicarResultado(&resultado, t.carrera(1), true);
    EXPECT_EQ(p->getIngresoVictorias(), 1000 + 5000 + 800 + 900);
    // Rider 5 wins both stage and race, yet his morale stays at 99, the value it starts from.
    EXPECT_EQ(p->getEquipo()->getCorredor(4)->getMoral(), 99);
    ASSERT_FALSE(getNoticias()->getNoticias().empty());
    // No item holds the token that each stage item of race 1 carries.
    for (const Noticia& n : getNoticias()->getNoticias())
        EXPECT_EQ(std::string(n.texto).find("GANE"), std::string::npos) << n.texto;
    liberarNoticias();
}

TEST(Participante, SinNadieEnCarreraLaCarreraSeVaAntesDelUltimoDia)
{
    Temporada t;
    auto p = t.participante(20, 9, 1);
    p->inscribir(t.carrera(0), &t.viajes);
    p->setAlineacion(nullptr, 0, 1);
    auto etapa = etapaDelEquipo20();
    // With every line-up rider out, the race is dropped before its last day.
    for (int i = 1; i <= 9; ++i)
        etapa.retirados.insert(i);
    t.carrera(0)->terminarEtapa(&etapa);
    p->aplicarResultado(&etapa, t.carrera(0), false);
    EXPECT_EQ(p->numCarreras(), 0);
    EXPECT_EQ(p->getAlineacion(1), nullptr);

    // A race the entry has no line-up for changes nothing.
    const int antes = p->getGastoAlojamiento();
    // Repeating the result for a race no longer entered, or passing a null race, leaves the hotel
    // spending as it was.
    p->aplicarResultado(&etapa, t.carrera(0), false);
    p->aplicarResultado(&etapa, nullptr, true);
    EXPECT_EQ(p->getGastoAlojamiento(), antes);
}

TEST(Participante, UnCorredorQueYaNoEsDelEquipoNoCuenta)
{
    Temporada t;
    auto p = t.participante(20, 9, 1);
    p->inscribir(t.carrera(0), &t.viajes);
    p->setAlineacion(nullptr, 0, 1);
    // Rider 1 leaves the team but stays alive with the career.
    auto ido = p->liberarCorredor(1);
    ASSERT_NE(ido, nullptr);
    EXPECT_EQ(p->getIdUltimoCorredorLiberado(), 1);
    auto etapa = etapaDelEquipo20();
    t.carrera(0)->terminarEtapa(&etapa);
    p->aplicarResultado(&etapa, t.carrera(0), false);
    // The result still has rider 1 winning, but he no longer counts: there is no prize, and his
    // morale of 99 and form of 50 are untouched.
    EXPECT_EQ(p->getIngresoVictorias(), 0);
    EXPECT_EQ(ido->getMoral(), 99);
    EXPECT_FLOAT_EQ(ido->getForma(), 50.0f);
    EXPECT_EQ(p->liberarCorredor(1), nullptr);
}

// --- Transfer market ---

TEST(Participante, RondaDeOfertasDeUnEquipoDelOrdenador)
{
    ParametrosDePrueba parametros;
    Temporada t;
    // Twelve riders sign on salary 1000 and clause 5000 for 3 years; each sale below brings 5000.
    auto p = t.participante(20, 12, 1);
    for (const auto& c : p->getCorredores())
        c->fichar(p->getEquipo(), 1000, 5000, 3);
    // Three riders listed with offers they are sure to take; one unlisted rider gets a poor offer (chance 0 - 30
    // + 10).
    for (const int id : {3, 5, 7}) {
        p->ponerEnVenta(id);
        // Listed riders 3, 5 and 7 each get an offer of 200000.
        EXPECT_TRUE(p->decidirOferta(id, 40 + id, 200000, 5000, 2, 900000));
    }
    semillaParticipantes().setSemilla(semillaQueSaca(99)); // the team does not answer
    // Rider 9 is not listed, and with the fixed draw his team does not take the offer, so it ends
    // up rejected.
    EXPECT_TRUE(p->decidirOferta(9, 50, 1000, 5000, 2, 10));
    std::vector<OfertaCorredor> rechazadas, aceptadas;
    EXPECT_TRUE(p->resolverOfertas(rechazadas, aceptadas));
    // Twelve riders: only two may go, the first two in list order.
    ASSERT_EQ(aceptadas.size(), 2u);
    EXPECT_EQ(aceptadas[0].idCorredor, 3);
    EXPECT_EQ(aceptadas[1].idCorredor, 5);
    ASSERT_EQ(rechazadas.size(), 2u);
    EXPECT_EQ(rechazadas[0].idCorredor, 7);
    EXPECT_EQ(rechazadas[1].idCorredor, 9);

    std::vector<Traspaso> traspasos;
    // Only the accepted offers become transfers: two riders leave and ten stay.
    p->registrarVentas(traspasos);
    EXPECT_EQ(traspasos.size(), 2u);
    EXPECT_EQ(p->numCorredores(), 10);
    EXPECT_EQ(p->getIngresoVentas(), 2 * 5000);

    // The buyer signs one and pays his fee.
    auto comprador = t.participante(45, 9, 201);
    Traspaso& tr = traspasos[0];
    // The buyer takes ownership, leaving the transfer's pointer null, and pays the 5000 owed. The
    // rider joins at salary 200000, marked as newly signed and off the market.
    EXPECT_TRUE(comprador->ficharCorredor(tr.corredor, tr.salario, tr.clausula, tr.anios, tr.clausulaDebida));
    EXPECT_EQ(tr.corredor, nullptr);
    EXPECT_EQ(comprador->getGastoFichajes(), 5000);
    const CCorredor* nuevo = comprador->getEquipo()->buscarCorredor(3);
    ASSERT_NE(nuevo, nullptr);
    EXPECT_EQ(nuevo->getEquipo(), comprador->getEquipo());
    EXPECT_EQ(nuevo->getSalario(), 200000);
    EXPECT_TRUE(nuevo->getRecienFichado());
    EXPECT_FALSE(nuevo->getEnVenta());
    auto repetido = nuevoCorredor(3);
    // A second rider with id 3 is refused, and nothing more is spent.
    EXPECT_FALSE(comprador->ficharCorredor(repetido, 1, 1, 1, 99));
    EXPECT_EQ(comprador->getGastoFichajes(), 5000);
}

// An offer for a rider who is not for sale: below the chance for his rating (ratings 60 make 70: 80 percent) the
// team offers him 5% more itself.
TEST(Participante, ElEquipoDefiendeAUnCorredorQueNoVende)
{
    ParametrosDePrueba parametros;
    Temporada t;
    // Draw 79 is under the 80 percent chance, so the team adds its own offer of 100001 × 1.05 =
    // 105001.05, cut to 105001, along with a news item. Draw 80 is not under it, so only the
    // buyer's offer stays.
    for (const int resto : {79, 80}) {
        ASSERT_TRUE(crearNoticias());
        auto p = t.participante(20, 9, 1);
        p->getEquipo()->getCorredor(0)->fichar(p->getEquipo(), 1000, 3000, 2);
        semillaParticipantes().setSemilla(semillaQueSaca(resto));
        EXPECT_TRUE(p->decidirOferta(1, 50, 100001, 4000, 2, 700000));
        const CCorredor* c = p->getEquipo()->getCorredor(0);
        if (resto == 79) {
            ASSERT_EQ(c->numOfertas(), 2);
            EXPECT_EQ(c->getOfertas()[1], (OfertaCorredor{1, -1, 20, 105001, 3000, 2, 1000, 0, 3000}));
            ASSERT_EQ(getNoticias()->getNoticias().size(), 1u);
            EXPECT_STREQ(getNoticias()->getNoticias()[0].texto, "Team 20 ?NW06 Rider 1");
        } else {
            EXPECT_EQ(c->numOfertas(), 1);
            EXPECT_TRUE(getNoticias()->getNoticias().empty());
        }
        liberarNoticias();
    }
    // A listed rider is let go without an answer; an unknown one takes no offer.
    auto p = t.participante(20, 9, 1);
    // A listed rider keeps only the buyer's offer, with no counter even at draw 0, and an unknown
    // id is refused.
    p->ponerEnVenta(1);
    semillaParticipantes().setSemilla(semillaQueSaca(0));
    EXPECT_TRUE(p->decidirOferta(1, 50, 100001, 4000, 2, 700000));
    EXPECT_EQ(p->getEquipo()->getCorredor(0)->numOfertas(), 1);
    EXPECT_FALSE(p->decidirOferta(99, 50, 1, 1, 1, 1));
}

TEST(Participante, FinDeContratos)
{
    Temporada t;
    for (const int n : {10, 9}) {
        SCOPED_TRACE(n);
        auto p = t.participante(20, n, 1);
        for (const auto& c : p->getCorredores())
            c->fichar(p->getEquipo(), 1000, 2000, c->getId() <= 2 ? 1 : 2);
        for (const auto& c : p->getCorredores())
            c->avanzarAnio(); // the signing season
        p->getEquipo()->setRenovar(2, true);
        std::vector<int> terminados;
        // Rider 1 leaves; rider 2 asked to renew and stays.
        EXPECT_EQ(p->finDeContratos(terminados), n == 10);
        EXPECT_EQ(terminados, (std::vector<int>{1}));
        // Rider 2, marked for renewal, gets a new two-year contract; both he and rider 3 read year
        // 2.
        EXPECT_EQ(p->getEquipo()->getCorredor(1)->getAniosContrato(), 2);
        EXPECT_EQ(p->getEquipo()->getCorredor(1)->getAnioContrato(), 2);
        EXPECT_EQ(p->getEquipo()->getCorredor(2)->getAnioContrato(), 2);
    }
}

TEST(Participante, ElAvisoDeFinDeTemporadaSoloRenuevaAlOrdenador)
{
    Temporada t;
    for (const bool jugador : {false, true}) {
        auto p = t.participante(20, 9, 1);
        p->setJugador(jugador);
        for (const auto& c : p->getCorredores())
            c->fichar(p->getEquipo(), 1000, 2000, 1);
        // The notice extends a computer team's one-year contracts to two and leaves the player's
        // at one.
        p->avisoFinTemporada();
        EXPECT_EQ(p->getEquipo()->getCorredor(0)->getAniosContrato(), jugador ? 1 : 2);
    }
}

TEST(Participante, NombresModificadosPorListaYPorPais)
{
    Temporada t;
    auto enLista = t.participante(20, 1, 1, "Ana");
    auto fuera = t.participante(30, 1, 2, "Ana");
    const std::vector<int> lista = {10, 20};
    // Only entry 20, whose team is in the list, has its own name and team name changed. With code
    // 34 the rider names of both entries change, but with 49 rider 2's name stays as it was.
    enLista->aplicarNombres(34, lista, rotarVocales);
    fuera->aplicarNombres(34, lista, rotarVocales);
    EXPECT_STREQ(enLista->getNombre(), "Ene");
    EXPECT_STREQ(enLista->getEquipo()->getNombre(), "Tiem 20");
    EXPECT_STREQ(enLista->getEquipo()->getCorredor(0)->getNombre(), "Rodir 1");
    EXPECT_STREQ(fuera->getNombre(), "Ana");
    EXPECT_STREQ(fuera->getEquipo()->getNombre(), "Team 30");
    EXPECT_STREQ(fuera->getEquipo()->getCorredor(0)->getNombre(), "Rodir 2");
    fuera->aplicarNombres(49, lista, rotarVocales);
    EXPECT_STREQ(fuera->getEquipo()->getCorredor(0)->getNombre(), "Rodir 2");
}

TEST(Participante, OrdenDeLosCandidatos)
{
    auto equipo = nuevoEquipo(1, 1);
    DatosCorredor fuerte, flojo;
    fuerte.subida = 90;
    flojo.subida = 30;
    auto libreFuerte = nuevoCorredor(1, fuerte), libreFlojo = nuevoCorredor(2, flojo);
    auto caro = nuevoCorredor(3), barato = nuevoCorredor(4), ultimoAnio = nuevoCorredor(5);
    caro->fichar(equipo.get(), 1000, 5000, 3);
    barato->fichar(equipo.get(), 2000, 3000, 3);
    ultimoAnio->fichar(equipo.get(), 4000, 90000, 1); // his clause no longer counts
    std::vector<CCorredor*> v = {caro.get(), ultimoAnio.get(), libreFlojo.get(), barato.get(), libreFuerte.get()};
    // stable_sort keeps equal riders in input order. The free riders come first, stronger before
    // weaker, then rider 5 in his last year, then the clause of 3000 before the clause of 5000.
    std::stable_sort(v.begin(), v.end(), [](const CCorredor* a, const CCorredor* b) { return precedeEnOferta(*a, *b); });
    std::vector<int> ids;
    for (const CCorredor* c : v)
        ids.push_back(c->getId());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 5, 4, 3}));
}

// The computer's weekly offer. Team 1 (budget 500000) is weakest in time trial (average 30); the league means are
// 60000 and 100000, 1000 and 2000 a rating point, budget 400000.
struct Mercado {
    Mercado()
    {
        DatosCorredor propio;
        propio.crono = 30;
        // Team 1 has nine riders rated 30 against the clock and a budget of 500000; team 2 starts
        // empty.
        participante = std::make_unique<CParticipante>(equipoCon(1, 500000, 9, 1, propio), "", nullptr, nullptr);
        otro = equipoCon(2, 1, 0, 0);
        agregar(50, crono(70), false); // free, rating 70
        agregar(51, crono(80), true);  // team 2, rating 71
        agregar(52, crono(20), true);  // too slow against the clock
        agregar(53, crono(40), false); // free, rating 67
        // Rider 51 is under contract with team 2 at salary 30000 and clause 90000.
        otro->buscarCorredor(51)->fichar(otro.get(), 30000, 90000, 3);
    }
    static DatosCorredor crono(int valor)
    {
        DatosCorredor d;
        d.crono = valor;
        return d;
    }
    void agregar(int id, const DatosCorredor& d, bool conEquipo)
    {
        auto c = nuevoCorredor(id, d);
        CCorredor* r = c.get();
        if (conEquipo)
            otro->agregarCorredor(c);
        else
            libres.push_back(std::move(c));
        // porId is indexed by rider id and grown with nulls, so gaps are null entries.
        if (porId.size() <= static_cast<std::size_t>(id))
            porId.resize(static_cast<std::size_t>(id) + 1, nullptr);
        porId[static_cast<std::size_t>(id)] = r;
    }
    // With the draw that lets the team offer, the replica of the draw of the amounts' margin.
    double margen(int resto = 29)
    {
        const int semilla = semillaQueSaca(resto);
        semillaParticipantes().setSemilla(semilla);
        CSemillaAleatoria replica(semilla);
        // Skipping one value keeps the replica in step with the team's generator, whose first
        // value decides whether it offers at all.
        replica.siguiente();
        return 1.0 + replica.siguiente() * 4.656613e-10 * 0.5;
    }

    ParametrosDePrueba parametros;
    std::unique_ptr<CParticipante> participante;
    std::unique_ptr<CEquipoTemporada> otro;
    std::vector<std::unique_ptr<CCorredor>> libres;
    std::vector<CCorredor*> porId;
    const MediasLiga medias{60000, 100000, 1000, 2000, 400000};
};

TEST(Participante, OfertaDelOrdenadorPorUnCorredorDelMercado)
{
    Mercado m;
    ASSERT_EQ(m.participante->getEquipo()->getPeorEspecialidad(), 4);
    // Rating 70 against a mean of 56.25: 13 above, a richer team than the league's: 50000 more.
    const std::vector<EntradaMercado> mercado = {{52, -1, {}}, {51, -1, {}}, {50, 3, {}}};
    const double margen = m.margen();
    OfertaComputadora o;
    // Rider 50 is chosen, with his market team id 3, ahead of riders 52 and 51.
    ASSERT_TRUE(m.participante->elegirOferta(mercado, m.porId, m.medias, o));
    EXPECT_EQ(o.idCorredor, 50);
    EXPECT_EQ(o.idEquipoCorredor, 3);
    EXPECT_EQ(o.idEquipoOfertante, 1);
    // The amount is (50000 + 70 × 1000) × margin, truncated, and the clause is 70 × 2000 = 140000
    // for one year.
    EXPECT_EQ(o.importe, static_cast<int>((50000 + 70 * 1000) * margen));
    EXPECT_EQ(o.clausula, 70 * 2000);
    EXPECT_EQ(o.anios, 1);

    // At the chance the team makes no offer.
    m.margen(30);
    // Draw 30 is not below the chance, so no offer is made.
    EXPECT_FALSE(m.participante->elegirOferta(mercado, m.porId, m.medias, o));
}

TEST(Participante, OfertaDelOrdenadorPorUnCorredorListadoPorSuEquipo)
{
    Mercado m;
    const std::vector<EntradaMercado> mercado = {{51, -1, {}}};
    const double margen = m.margen();
    OfertaComputadora o;
    ASSERT_TRUE(m.participante->elegirOferta(mercado, m.porId, m.medias, o));
    EXPECT_EQ(o.idCorredor, 51);
    EXPECT_EQ(o.idEquipoCorredor, -1);
    // A rider who has a team is priced from his salary instead, 50000 + 30000, and keeps his
    // clause of 90000; the team id reads -1.
    EXPECT_EQ(o.importe, static_cast<int>((50000 + 30000) * margen));
    EXPECT_EQ(o.clausula, 90000);
}

TEST(Participante, OfertaDelOrdenadorFueraDelMercado)
{
    Mercado m;
    OfertaComputadora o;
    // The first wanted rider is free and not on the market: no offer.
    m.margen();
    // Rider 50 is free and absent from the market list, and no offer is made.
    EXPECT_FALSE(m.participante->elegirOferta({}, m.porId, m.medias, o));
    // Without the free riders the first wanted has a team: an offer out of the blue.
    m.porId[50] = m.porId[53] = nullptr;
    const double margen = m.margen();
    ASSERT_TRUE(m.participante->elegirOferta({}, m.porId, m.medias, o));
    EXPECT_EQ(o.idCorredor, 51);
    EXPECT_EQ(o.idEquipoCorredor, -1);
    EXPECT_EQ(o.importe, static_cast<int>((50000 + 30000) * margen));
    // Not when he has agreed to go elsewhere.
    ParametrosDePrueba parametros;
    m.otro->ponerEnVenta(51);
    // Team 2 lists rider 51 and records a high offer; once he has chosen it, he is no longer a
    // target.
    m.otro->registrarOferta(51, 9, 900000, 90000, 1, 900000);
    std::vector<OfertaCorredor> nada;
    m.porId[51]->elegirOferta(nada);
    ASSERT_TRUE(m.porId[51]->hayOfertaAceptada());
    m.margen();
    EXPECT_FALSE(m.participante->elegirOferta({}, m.porId, m.medias, o));
}

// After letting a good rider go the team looks among the five riders most like him, never at him again.
TEST(Participante, OfertaDelOrdenadorPorUnoParecidoAlQueSeFue)
{
    Mercado m;
    DatosCorredor estrella;
    estrella.subida = 95;
    auto liberado = nuevoCorredor(60, estrella);
    CCorredor* r = liberado.get();
    m.participante->getEquipo()->agregarCorredor(liberado);
    auto suelto = m.participante->liberarCorredor(60);
    ASSERT_EQ(suelto.get(), r);
    m.porId.resize(61, nullptr);
    m.porId[60] = r;
    // Climbing 95 - 8k: rider 70 + k is 16 k^2 away and rates a little lower with each k. A sixth rider, 76,
    // would rate best of all but stands further away than the five.
    std::vector<EntradaMercado> mercado = {{60, 0, {}}};
    for (int k = 1; k <= 6; ++k) {
        DatosCorredor d;
        d.subida = k < 6 ? 95 - 8 * k : 95;
        if (k == 6)
            d.llano = d.sprint = 99;
        m.agregar(70 + k, d, false);
        mercado.push_back({70 + k, k, {}});
    }
    // These checks hold the premise: rider 76 rates best but is furthest from the rider who left.
    ASSERT_GT(m.porId[76]->getMedia(), m.porId[71]->getMedia());
    ASSERT_GT(m.porId[76]->diferencia(*r), m.porId[75]->diferencia(*r));
    m.margen();
    OfertaComputadora o;
    ASSERT_TRUE(m.participante->elegirOferta(mercado, m.porId, m.medias, o));
    // Rider 71 is chosen; rider 60 himself is on the market list but is not chosen.
    EXPECT_EQ(o.idCorredor, 71);
}

// --- Saved block ---

std::string bytes(const CParticipante& p)
{
    // Saves into memory and returns the raw bytes for comparison.
    CFicheroMemoria f;
    EXPECT_TRUE(p.guardar(f));
    return f.datos;
}

// A player entry with two races, a chosen hotel, a three-rider line-up with a role set, a date and
// a salary payment fills many fields of the block.
TEST(Participante, BloqueGuardadoIdaYVuelta)
{
    Temporada t;
    auto p = t.participante(20, 10, 1, "Jan");
    p->setJugador(true);
    p->inscribir(t.carrera(0), &t.viajes);
    p->inscribir(t.carrera(1), &t.viajes);
    p->setViaje(1, 0, 1);
    const int ids[] = {3, 1, 2};
    p->setAlineacion(ids, 3, 1);
    p->setAlineacion(nullptr, 0, 2);
    p->setRolCorredor(1, 2, 0);
    p->setFecha(CFecha(5, 1, 2002));
    p->pagarSueldos();
    const std::string guardado = bytes(*p);

    CFicheroMemoria f(guardado);
    // Loading must consume exactly the saved bytes and write them back unchanged.
    const auto leido = CParticipante::cargar(f, f.datos.empty() ? nullptr : &t.dinero, &t.moral, nullptr, &t.viajes, t.carreras);
    ASSERT_NE(leido, nullptr);
    EXPECT_EQ(f.posicion, guardado.size());
    EXPECT_EQ(bytes(*leido), guardado);
    EXPECT_STREQ(leido->getNombre(), "Jan");
    EXPECT_TRUE(leido->esJugador());
    EXPECT_EQ(leido->getFecha(), CFecha(5, 1, 2002));
    EXPECT_EQ(leido->getCarreras(), p->getCarreras());
    EXPECT_EQ(leido->getViaje(1)->getHotel(), 1);
    ASSERT_NE(leido->getAlineacion(1), nullptr);
    EXPECT_EQ(idsDe(*leido->getAlineacion(1)), idsDe(*p->getAlineacion(1)));
    EXPECT_EQ(leido->getAlineacion(1)->getRol(2), 0);
    // The line-up's riders are the loaded team's own records.
    EXPECT_EQ(leido->getAlineacion(1)->getCorredores()[0], leido->getEquipo()->buscarCorredor(3));

    // A career without race 2: that race, its travel and its line-up are dropped.
    ListaCarreras soloUna;
    soloUna.push_back(std::make_unique<CCarrera>(scriptDeTexto(scriptCarrera(1, 3)), nullptr));
    CRegistroErrores errores;
    CFicheroMemoria g(guardado);
    // Race 2 is missing from this career, so its entry, travel plan and line-up are dropped with
    // logged errors. Race 1's line-up points at the new career's race.
    const auto parcial = CParticipante::cargar(g, &t.dinero, &t.moral, nullptr, &t.viajes, soloUna);
    ASSERT_NE(parcial, nullptr);
    EXPECT_EQ(parcial->numCarreras(), 1);
    EXPECT_EQ(parcial->numAlineaciones(), 1);
    EXPECT_EQ(parcial->getAlineacion(1)->getCarrera(), soloUna[0].get());
    EXPECT_TRUE(errores.contiene("CARRERA 2 DESCONOCIDA O REPETIDA"));
    EXPECT_TRUE(errores.contiene("CARRERA DESCONOCIDA 2"));

    // Every cut at a multiple of 5 bytes, each short of the full block, must make loading return
    // null instead of a partial entry.
    for (std::size_t n = 0; n < guardado.size(); n += 5) {
        CFicheroMemoria corto(guardado.substr(0, n));
        EXPECT_EQ(CParticipante::cargar(corto, &t.dinero, &t.moral, nullptr, &t.viajes, t.carreras), nullptr) << n;
    }
}

} // namespace
