// A rider's record: overall rating, morale, contract, offers and his choice among them, requirements, training,
// travel and the saved block.
#include "season/corredor.h"

#include "core/informe_error.h"
#include "season/azar_registros.h"
#include "season/entrenamiento.h"
#include "season/noticias.h"
#include "season/viaje.h"
#include "season/viajes.h"

#include "fichero_memoria.h"
#include "registros_prueba.h"
#include "script_texto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Checks the starting state of a fresh rider made by the fixture's nuevoCorredor: the copied
// ratings and values, the name "Rider N", a birth date of 15 March 1980 that makes him 22 in the
// 2002 career, morale and energy at 99, form 50, no team, contract year 1 and no accepted offer,
// for which leerOfertaAceptada answers -1.
TEST(Corredor, CopiaLaBaseDeDatosYEmpiezaDescansado)
{
    DatosCorredor d;
    d.subida = 71, d.llano = 62, d.sprint = 53, d.descenso = 44, d.crono = 35;
    d.valor1 = 1, d.valor2 = 2, d.valor3 = 3, d.rol = 4, d.idPais = 49;
    const auto c = nuevoCorredor(7, d);
    EXPECT_EQ(c->getId(), 7);
    EXPECT_STREQ(c->getNombre(), "Rider 7");
    EXPECT_EQ(c->getIdPais(), 49);
    EXPECT_EQ(c->getFechaNacimiento(), CFecha(15, 3, 1980));
    EXPECT_EQ(c->getEdad(), 22);
    EXPECT_FLOAT_EQ(c->getSubida(), 71.0f);
    EXPECT_FLOAT_EQ(c->getLlano(), 62.0f);
    EXPECT_FLOAT_EQ(c->getSprint(), 53.0f);
    EXPECT_FLOAT_EQ(c->getDescenso(), 44.0f);
    EXPECT_FLOAT_EQ(c->getCrono(), 35.0f);
    EXPECT_EQ(c->getValor1(), 1);
    EXPECT_EQ(c->getValor2(), 2);
    EXPECT_EQ(c->getValor3(), 3);
    EXPECT_EQ(c->getRol(), 4);
    EXPECT_EQ(c->getMoral(), 99);
    EXPECT_FLOAT_EQ(c->getForma(), 50.0f);
    EXPECT_FLOAT_EQ(c->getEnergia(), 99.0f);
    EXPECT_EQ(c->getEquipo(), nullptr);
    EXPECT_EQ(c->getAnioContrato(), 1);
    EXPECT_FALSE(c->hayOfertaAceptada());
    OfertaCorredor o;
    EXPECT_EQ(c->leerOfertaAceptada(o), -1);
}

TEST(Corredor, UnRolFueraDeTablaEsGregario)
{
    DatosCorredor d;
    d.rol = 9;
    // The error register is built before the rider so that the "ROL ABSURDO" message, logged while
    // the out-of-range role 9 is replaced by 1, lands in it.
    CRegistroErrores errores;
    EXPECT_EQ(nuevoCorredor(1, d)->getRol(), 1);
    EXPECT_TRUE(errores.contiene("ROL ABSURDO"));
}

// The expected averages fit 25 plus a weighted sum s shifted right by three bits, where climbing
// counts twice, the time trial half (truncated) and valor3 a quarter: climbing 99 alone gives 198
// >> 3 = 24, so 49.
TEST(Corredor, MediaGeneral)
{
    const struct {
        int subida, llano, sprint, descenso, crono, valor1, valor2, valor3, media;
    } casos[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 25},
        {60, 60, 60, 60, 60, 60, 60, 60, 70},  // s = 360
        {99, 0, 0, 0, 0, 0, 0, 0, 49},         // s = 198
        {0, 0, 0, 0, 7, 0, 0, 0, 25},          // 3.5 truncated, then shifted away
        {0, 0, 0, 0, 0, 0, 0, 32, 26},         // a quarter of 32 is 8, one step
        {-8, -8, -8, -8, -8, -8, -8, -8, 19},  // s = -48: an arithmetic shift gives -6
    };
    for (const auto& c : casos) {
        DatosCorredor d;
        d.subida = c.subida, d.llano = c.llano, d.sprint = c.sprint, d.descenso = c.descenso, d.crono = c.crono;
        d.valor1 = c.valor1, d.valor2 = c.valor2, d.valor3 = c.valor3;
        EXPECT_EQ(nuevoCorredor(1, d)->getMedia(), c.media) << c.subida << " " << c.crono << " " << c.valor3;
    }
}

// Morale starts at 99 and each change is clamped into 1..99 before the next one, so -98 then -1
// stays at 1 and -50 then +10 reaches 59. The INT_MIN and INT_MAX changes must still end exactly
// at the bounds.
TEST(Corredor, LaMoralSeQuedaEntre1Y99)
{
    const struct {
        int cambios[2];
        int moral;
    } casos[] = {{{-200, 0}, 1}, {{200, 0}, 99}, {{-50, 0}, 49}, {{-50, 10}, 59}, {{-98, -1}, 1},
        {{std::numeric_limits<int>::min(), 0}, 1}, {{-10, std::numeric_limits<int>::max()}, 99}};
    for (const auto& c : casos) {
        auto r = nuevoCorredor(1);
        r->ajustarMoral(c.cambios[0]);
        r->ajustarMoral(c.cambios[1]);
        EXPECT_EQ(r->getMoral(), c.moral) << c.cambios[0] << " " << c.cambios[1];
    }
}

// Years by age (drawn below 30), salary by the team's budget: every rating 60 makes m = 6 and the salary f^6.
TEST(Corredor, ContratoPorEdadYPresupuesto)
{
    const struct {
        int nacimiento; // the career starts in 2002
        int presupuesto;
        int salario;
    } casos[] = {
        {1981, 50000, 2000},     // 21: 3 to 5 years; 1.2^6 = 2.98
        {1980, 150000, 4000},    // 22: 2 to 4; 1.3^6 = 4.83
        {1977, 350000, 9000},    // 25: 2 to 4; 1.45^6 = 9.29
        {1976, 450000, 4000},    // 26: 1 to 3; below 500000 the factor is 1.3 again
        {1973, 950000, 30000},   // 29: 1 to 3; 1.77^6 = 30.75
        {1972, 1500000, 34000},  // 30: exactly 1, nothing drawn; 1.8^6 = 34.01
        {1960, 1000000, 34000},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nacimiento);
        DatosCorredor d;
        d.anioNacimiento = c.nacimiento;
        auto equipo = nuevoEquipo(1, c.presupuesto);
        auto propio = nuevoCorredor(1, d);
        CCorredor* r = propio.get();
        ASSERT_TRUE(equipo->agregarCorredor(propio));
        // Seeding the shared rider generator and a local replica with the same value lets the test
        // replay asignarContrato's draws: one for the years when the age base is nonzero, then one
        // for the clause multiplier of 2 or 3 times the salary. The final seed check proves no
        // other draw is made.
        semillaCorredores().setSemilla(12345);
        CSemillaAleatoria replica(12345);
        r->asignarContrato();
        const int edad = 2002 - c.nacimiento;
        // From 30 the base is 0 and the contract is one year with no draw, so the short-circuit
        // skips replica.siguiente() and the replica stays in step with the rider generator.
        const int base = edad < 22 ? 3 : edad < 26 ? 2 : edad < 30 ? 1 : 0;
        const int anios = base ? base + replica.siguiente() % 3 : 1;
        EXPECT_EQ(r->getAniosContrato(), anios);
        // The expected salaries are f^6 cut down to whole thousands, e.g. 1.45^6 = 9.29 gives
        // 9000. A budget of 1000000 already yields the same 34000 as 1500000.
        EXPECT_EQ(r->getSalario(), c.salario);
        EXPECT_EQ(r->getClausula(), (2 + replica.siguiente() % 2) * c.salario);
        EXPECT_EQ(semillaCorredores().getSemilla(), replica.getSemilla());
    }
}

// A rider without a team gets an all-zero contract. With every value at 2000000000, the salary and
// clause saturate at INT_MAX instead of overflowing.
TEST(Corredor, ContratoSinEquipoYConValoresEnormes)
{
    auto libre = nuevoCorredor(1);
    libre->asignarContrato();
    EXPECT_EQ(libre->getAniosContrato(), 0);
    EXPECT_EQ(libre->getSalario(), 0);
    EXPECT_EQ(libre->getClausula(), 0);

    DatosCorredor d;
    d.valor1 = d.valor2 = d.valor3 = 2000000000;
    auto equipo = nuevoEquipo(1, 2000000);
    auto propio = nuevoCorredor(2, d);
    CCorredor* r = propio.get();
    equipo->agregarCorredor(propio);
    r->asignarContrato();
    EXPECT_EQ(r->getSalario(), std::numeric_limits<int>::max());
    EXPECT_EQ(r->getClausula(), std::numeric_limits<int>::max());
}

TEST(Corredor, AniosDeContrato)
{
    auto equipo = nuevoEquipo(1, 100000);
    auto r = nuevoCorredor(1);
    // fichar takes the team, salary, clause and years, and marks the rider as just signed.
    r->fichar(equipo.get(), 1000, 3000, 2);
    EXPECT_EQ(r->getEquipo(), equipo.get());
    EXPECT_TRUE(r->getRecienFichado());
    // Signed: the first season only clears the flag; then year 2 of 2 is the last; then it ends.
    EXPECT_TRUE(r->avanzarAnio());
    EXPECT_FALSE(r->getRecienFichado());
    EXPECT_EQ(r->getAnioContrato(), 1);
    EXPECT_FALSE(r->ultimoAnioContrato());
    EXPECT_TRUE(r->avanzarAnio());
    EXPECT_EQ(r->getAnioContrato(), 2);
    EXPECT_TRUE(r->ultimoAnioContrato());
    // Past the last year, avanzarAnio answers false and the contract year goes back to 1.
    EXPECT_FALSE(r->avanzarAnio());
    EXPECT_EQ(r->getAnioContrato(), 1);

    r->setRenovar(true);
    // Renewal adds its three years to the two already held, giving 5, replaces salary and clause,
    // and drops the renew flag.
    r->renovarContrato(1500, 4000, 3);
    EXPECT_EQ(r->getAniosContrato(), 5);
    EXPECT_EQ(r->getSalario(), 1500);
    EXPECT_EQ(r->getClausula(), 4000);
    EXPECT_FALSE(r->getRenovar());
}

TEST(Corredor, FicharSacaDelMercado)
{
    auto r = nuevoCorredor(1);
    r->setEnVenta(true);
    r->setRenovar(true);
    // Signing, even with a null team, takes the rider off the market and clears the renew flag.
    r->fichar(nullptr, 1, 1, 1);
    EXPECT_FALSE(r->getEnVenta());
    EXPECT_FALSE(r->getRenovar());
}

TEST(Corredor, OfertasPorEquipo)
{
    auto equipo = nuevoEquipo(1, 100000);
    auto r = nuevoCorredor(1);
    r->fichar(equipo.get(), 1000, 3000, 3);
    // registrarOferta takes the team id, salary, clause, years and that team's budget. A second
    // offer from team 20 overwrites the first one's terms in its slot ahead of team 30 and raises
    // its repeat count, which numOfertasDe reports.
    EXPECT_TRUE(r->registrarOferta(20, 5000, 9000, 2, 700000));
    EXPECT_TRUE(r->registrarOferta(30, 4000, 8000, 1, 600000));
    EXPECT_TRUE(r->registrarOferta(20, 6000, 9500, 3, 700001));
    ASSERT_EQ(r->numOfertas(), 2);
    // The same team twice keeps one record, counted once more.
    EXPECT_EQ(r->getOfertas()[0], (OfertaCorredor{1, -1, 20, 6000, 9500, 3, 700001, 1, 3000}));
    // The record's last field carries the rider's current clause of 3000 as the clause owed; in a
    // contract's last year it is 0 instead.
    EXPECT_EQ(r->getOfertas()[1], (OfertaCorredor{1, -1, 30, 4000, 8000, 1, 600000, 0, 3000}));
    EXPECT_EQ(r->numOfertasDe(20), 1);
    EXPECT_EQ(r->numOfertasDe(30), 0);
    EXPECT_EQ(r->numOfertasDe(40), 0);

    // In the last year of the contract no clause is owed.
    auto ultimo = nuevoCorredor(2);
    ultimo->fichar(equipo.get(), 1000, 3000, 1);
    ultimo->registrarOferta(20, 1, 1, 1, 1);
    EXPECT_EQ(ultimo->getOfertas()[0].clausulaDebida, 0);

    std::vector<OfertaCorredor> lista(1);
    // vaciarOfertas appends the offers to what the list already holds (1 + 2 = 3) and leaves the
    // rider with none.
    r->vaciarOfertas(lista);
    EXPECT_EQ(lista.size(), 3u);
    EXPECT_EQ(r->numOfertas(), 0);
}

TEST(Corredor, OfertaAceptadaSeLeeYSeToma)
{
    ParametrosDePrueba parametros;
    auto r = nuevoCorredor(1);
    r->registrarOferta(20, 5000, 9000, 2, 700000);
    std::vector<OfertaCorredor> rechazadas;
    // With the fixture's parameters in place, a free rider's single paid offer is accepted and
    // nothing is declined.
    r->elegirOferta(rechazadas);
    ASSERT_TRUE(r->hayOfertaAceptada());
    EXPECT_TRUE(rechazadas.empty());
    // Refused while it waits, and the week's choice does nothing.
    EXPECT_FALSE(r->registrarOferta(30, 1, 1, 1, 1));
    EXPECT_EQ(r->numOfertas(), 0);

    OfertaCorredor o;
    EXPECT_TRUE(r->verOfertaAceptada(o));
    EXPECT_EQ(o.idEquipo, 20);
    // leerOfertaAceptada counts its reads, answering 1 and then 2, while verOfertaAceptada only
    // copies the offer. tomarOfertaAceptada copies and removes it, after which new offers are
    // registered again.
    EXPECT_EQ(r->leerOfertaAceptada(o), 1);
    EXPECT_EQ(r->leerOfertaAceptada(o), 2);
    OfertaCorredor tomada;
    EXPECT_TRUE(r->tomarOfertaAceptada(tomada));
    EXPECT_EQ(tomada, o);
    EXPECT_FALSE(r->hayOfertaAceptada());
    EXPECT_FALSE(r->tomarOfertaAceptada(tomada));
    EXPECT_FALSE(r->verOfertaAceptada(tomada));
    EXPECT_TRUE(r->registrarOferta(30, 1, 1, 1, 1));
}

// The chance of each offer, pinned by a draw just below it (taken) and one at it (declined). The rider earns 100000,
// his clause is 300000, his team's budget 500000, and the fixture's tables give the chance.
TEST(Corredor, ProbabilidadDeAceptarUnaOferta)
{
    ParametrosDePrueba parametros;
    const struct {
        int salario;     // offered
        int presupuesto; // of the offering team
        int clausula;    // offered
        int moral;       // the rider's after the change
        bool enVenta;
        bool propio;     // the offer comes from his own team
        int probabilidad;
    } casos[] = {
        {120000, 600000, 300000, 99, false, false, 50 + 10 - 30},   // row 1, col 1; morale band 2; penalty
        {120000, 600000, 300000, 99, true, false, 50 + 10 + 20},    // on the market: bonus, no penalty
        {200000, 400000, 400000, 50, false, false, 60 + 0 + 10 - 30}, // row 2, col 0; morale band 1; clause bonus
        {200000, 600000, 300000, 20, false, true, 80 - 20},         // his own team: no penalty
        {150001, 500000, 300000, 99, false, false, 60 + 10 - 30},   // 50001 more is row 2; an equal budget col 0
        {150000, 500001, 300001, 71, false, false, 50 + 10 + 10 - 30},
    };
    for (const auto& c : casos) {
        // Each case runs twice. semillaQueSaca gives a seed whose draw is either the probability
        // minus one, which must be accepted, or the probability itself, which must be declined, so
        // acceptance needs a draw strictly below the chance.
        for (const int desfase : {1, 0}) {
            SCOPED_TRACE(std::to_string(c.salario) + (desfase ? " below" : " at"));
            auto equipo = nuevoEquipo(1, 500000);
            auto propio = nuevoCorredor(1);
            CCorredor* r = propio.get();
            equipo->agregarCorredor(propio);
            r->fichar(equipo.get(), 100000, 300000, 3);
            // Morale starts at 99, so this shift sets it to the case's value.
            r->ajustarMoral(c.moral - 99);
            r->setEnVenta(c.enVenta);
            // Team 1 is the rider's own team, so the propio cases offer from it and the others
            // from team 2.
            r->registrarOferta(c.propio ? 1 : 2, c.salario, c.clausula, 1, c.presupuesto);
            semillaCorredores().setSemilla(semillaQueSaca(c.probabilidad - desfase));
            std::vector<OfertaCorredor> rechazadas;
            r->elegirOferta(rechazadas);
            EXPECT_EQ(r->hayOfertaAceptada(), desfase == 1);
            // A declined offer from another team goes into rechazadas; one from his own team is
            // dropped without being listed.
            EXPECT_EQ(rechazadas.size(), desfase == 1 || c.propio ? 0u : 1u);
        }
    }
}

TEST(Corredor, GanaLaMejorPagadaDeLasCandidatas)
{
    ParametrosDePrueba parametros;
    auto equipo = nuevoEquipo(1, 500000);
    auto propio = nuevoCorredor(1);
    CCorredor* r = propio.get();
    equipo->agregarCorredor(propio);
    r->fichar(equipo.get(), 100000, 300000, 3);
    r->setEnVenta(true);
    // On the market every offer well above his salary from a richer team is certain (80 + 10 + 20); an offer of
    // 0 never wins, and of two equal salaries the first does.
    r->registrarOferta(2, 0, 300000, 1, 900000);
    r->registrarOferta(3, 400000, 300000, 1, 900000);
    r->registrarOferta(1, 900000, 300000, 1, 900000);
    r->registrarOferta(4, 900000, 300000, 1, 900000);
    r->registrarOferta(5, 500000, 300000, 1, 900000);
    std::vector<OfertaCorredor> rechazadas;
    r->elegirOferta(rechazadas);
    OfertaCorredor o;
    ASSERT_TRUE(r->verOfertaAceptada(o));
    EXPECT_EQ(o.idEquipo, 1);
    // Every other offer but his own team's is declined.
    std::vector<int> equipos;
    for (const OfertaCorredor& x : rechazadas)
        equipos.push_back(x.idEquipo);
    // Declined offers come out in registration order, and elegirOferta leaves the offer list
    // empty.
    EXPECT_EQ(equipos, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(r->numOfertas(), 0);
}

TEST(Corredor, UnCorredorLibreAceptaCualquierOfertaPagada)
{
    ParametrosDePrueba parametros;
    auto r = nuevoCorredor(1);
    // Morale drops to its floor of 1 and the draw is 99, yet only the zero salary is refused. A
    // salary of 1 is taken, so a free rider accepts any offer that pays something even at this
    // draw.
    r->ajustarMoral(-98);
    r->registrarOferta(2, 0, 0, 1, 0);
    semillaCorredores().setSemilla(semillaQueSaca(99));
    std::vector<OfertaCorredor> rechazadas;
    r->elegirOferta(rechazadas);
    EXPECT_FALSE(r->hayOfertaAceptada());
    r->registrarOferta(2, 1, 0, 1, 0);
    semillaCorredores().setSemilla(semillaQueSaca(99));
    r->elegirOferta(rechazadas);
    EXPECT_TRUE(r->hayOfertaAceptada());
}

TEST(Corredor, Requisitos)
{
    DatosCorredor d;
    d.subida = 70, d.llano = 60, d.descenso = 50, d.crono = 40, d.sprint = 30;
    d.valor1 = 20, d.valor2 = 10, d.valor3 = 5;
    const auto r = nuevoCorredor(1, d);
    // Types 1 to 8 test climbing, flat, descent, time trial, sprint, valor1, valor2 and valor3
    // against a minimum, which is met when the value equals it. Types 0, 9 and -1 are never met,
    // even with a minimum of -100.
    const struct {
        int tipo, valor;
        bool cumple;
    } casos[] = {
        {1, 70, true}, {1, 71, false}, {2, 60, true}, {2, 61, false}, {3, 50, true}, {3, 51, false}, {4, 40, true},
        {4, 41, false}, {5, 30, true}, {5, 31, false}, {6, 20, true}, {6, 21, false}, {7, 10, true}, {7, 11, false},
        {8, 5, true}, {8, 6, false}, {0, -100, false}, {9, -100, false}, {-1, 0, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(r->cumpleRequisito(c.tipo, c.valor), c.cumple) << c.tipo << " " << c.valor;
}

TEST(Corredor, Diferencia)
{
    DatosCorredor a, b;
    a.subida = 70, a.llano = 60, a.descenso = 50, a.crono = 40, a.sprint = 30;
    b.subida = 72, b.llano = 60, b.descenso = 47, b.crono = 40, b.sprint = 30;
    b.valor1 = 0; // the other values do not count
    const auto r = nuevoCorredor(1, a), s = nuevoCorredor(2, b);
    // diferencia sums the squared gaps of the five ratings and scales the sum by a quarter.
    // Climbing differs by 2 and descent by 3, so the result is (4 + 9) * 0.25.
    EXPECT_FLOAT_EQ(r->diferencia(*s), (4 + 9) * 0.25f);
    EXPECT_FLOAT_EQ(r->diferencia(*r), 0.0f);
}

// The six-entry rows give each plan code's change. With FOND on the first entry and DESC on the
// last, a week adds 6 × 1 climbing, 6 × 2 - 1 form and 6 × -1 + 3 energy. A rider born in 1978 is
// 24 in 2002, so the ENTRE_22_Y_26 block applies, and one week above form 80 leads to a burnout
// costing 30 form and 20 energy.
const char* const kReglas = R"(
.PREDEFINIDO [
    .ENTRENAMIENTO [ FOND FOND FOND FOND FOND FOND DESC ]
    .DESCANSO_INICIO [ 1 11 2002 ]
    .DESCANSO_FINAL [ 31 12 2002 ]
]
.PETES [ .FORMA_LIMITE 80 .NUM_SEMANAS 1 .FORMA_QUE_PIERDE 30 .ENERGIA_QUE_PIERDE 20 ]
.ENTRE_22_Y_26 [ .LIMITE 5 .SUBIDA [ 1 0 0 0 0 0 ] .FORMA [ 2 0 0 0 0 -1 ] .ENERGIA [ -1 0 0 0 0 3 ] ]
)";

// A week of six FOND days and a rest: climbing +6 (ceiling 60 + 5), form +11, energy -3, each Monday. The form
// passes 80 on 21 January; a week later it still stands above it, and the next day the rider burns out.
TEST(Corredor, EntrenaLosLunesYSeQuemaEnUnPicoLargo)
{
    const CEntrenamiento reglas(scriptDeTexto(kReglas));
    ASSERT_TRUE(crearNoticias());
    DatosCorredor d;
    d.anioNacimiento = 1978;
    auto equipo = nuevoEquipo(1, 100000);
    auto propio = nuevoCorredor(5, d, &reglas, CFecha(1, 1, 2002)); // a Tuesday
    CCorredor* r = propio.get();
    equipo->agregarCorredor(propio);
    // The team is the player's, unlike the computer team of the next test, whose riders go back to
    // the rules' plan.
    equipo->setJugador(true);
    EXPECT_FLOAT_EQ(r->getProgresion().getMaximo(CProgresionCorredor::SUBIDA), 65.0f);
    EXPECT_EQ(r->getEstadoHoy(), 1);

    const struct {
        int dia;
        float subida, forma, energia;
        bool pico;
    } dias[] = {
        {7, 65, 61, 96, false}, {14, 65, 72, 93, false}, {21, 65, 83, 90, true}, {28, 65, 94, 87, true},
        {29, 65, 64, 67, false},
    };
    // Days run one by one from 2 January, since the rider was created on the 1st. Climbing reaches
    // its ceiling of 65 on the first Monday and stays there.
    int dia = 2;
    for (const auto& esperado : dias) {
        for (; dia <= esperado.dia; ++dia)
            equipo->nuevoDia(CFecha(dia, 1, 2002));
        SCOPED_TRACE(esperado.dia);
        EXPECT_FLOAT_EQ(r->getSubida(), esperado.subida);
        EXPECT_FLOAT_EQ(r->getForma(), esperado.forma);
        EXPECT_FLOAT_EQ(r->getEnergia(), esperado.energia);
        // On 29 January the burnout takes 30 from 94 and 20 from 87, giving 64 and 67, and ends
        // the peak.
        EXPECT_EQ(r->getProgresion().enPico(), esperado.pico);
    }
    // There is one history entry per Monday, holding the values from before that week's training:
    // entry 0 has climbing 60 and entry 3 form 83. A field index past the known ones reads 0.
    EXPECT_EQ(r->getProgresion().numHistorial(), 4);
    EXPECT_FLOAT_EQ(r->getProgresion().getHistorial(0, CProgresionCorredor::SUBIDA), 60.0f);
    EXPECT_FLOAT_EQ(r->getProgresion().getHistorial(3, CProgresionCorredor::FORMA), 83.0f);
    EXPECT_FLOAT_EQ(r->getProgresion().getHistorial(3, 7), 0.0f);
    // The burnout is reported once, in the second news list only.
    ASSERT_EQ(getNoticias()->getNoticias2().size(), 1u);
    EXPECT_STREQ(getNoticias()->getNoticias2()[0].texto, "Rider 5 ?PETE");
    EXPECT_TRUE(getNoticias()->getNoticias().empty());
    liberarNoticias();
}

TEST(Corredor, ElPlanDelDiaDecideSiEntrenaHoy)
{
    const CEntrenamiento reglas(scriptDeTexto(kReglas));
    DatosCorredor d;
    d.anioNacimiento = 1978;
    // 5 January 2002 is a Saturday, the plan's rest day.
    auto r = nuevoCorredor(1, d, &reglas, CFecha(5, 1, 2002));
    // On his rest day the state is 0. Setting today's entry (index 6, Saturday) answers the new
    // state: code 2 makes it 1, and code 5 makes it rest again.
    EXPECT_EQ(r->getEstadoHoy(), 0);
    EXPECT_EQ(r->setEntrenamientoDia(6, 2), 1);
    EXPECT_EQ(r->getProgresion().getEntrenamientoDia(6), 2);
    EXPECT_EQ(r->setEntrenamientoDia(6, 5), 0);
    // Another day answers today's weekday; a code outside 0..5 changes nothing.
    EXPECT_EQ(r->setEntrenamientoDia(1, 3), 6);
    EXPECT_EQ(r->getProgresion().getEntrenamientoDia(1), 3);
    EXPECT_EQ(r->setEntrenamientoDia(1, 6), 6);
    EXPECT_EQ(r->getProgresion().getEntrenamientoDia(1), 3);
    // A day index of 7 is outside the week and reads -1.
    EXPECT_EQ(r->getProgresion().getEntrenamientoDia(7), -1);

    // A computer team's rider goes back to the rules' plan; inside the rest period every day rests.
    auto equipo = nuevoEquipo(1, 1);
    // With a computer team, nuevoDia restores the rules' plan, undoing day 1's code 3. On 2
    // November, inside DESCANSO_INICIO..DESCANSO_FINAL, all seven days become rest and today's
    // state is 0.
    r->setEquipo(equipo.get());
    r->nuevoDia(CFecha(6, 1, 2002));
    EXPECT_EQ(r->getProgresion().getEntrenamientoDia(1), ENT_FONDO);
    EXPECT_EQ(r->getEstadoHoy(), 1);
    r->nuevoDia(CFecha(2, 11, 2002));
    for (int dia = 0; dia < 7; ++dia)
        EXPECT_EQ(r->getProgresion().getEntrenamientoDia(dia), ENT_DESCANSO);
    EXPECT_EQ(r->getEstadoHoy(), 0);
}

TEST(Corredor, ViajeHotelYFinDeCarrera)
{
    const CViajes viajes(scriptDeTexto(
        ".COSTE_TRANSPORTE [ 1 2 3 ] .ENERGIA_TRANSPORTE [ -5 -10 -120 ] .COSTE_HOTEL [ 1 1 1 1 1 ] "
        ".ENERGIA_HOTEL [ 1 2 3 4 6 ]"));
    const CEntrenamiento reglas(scriptDeTexto(kReglas));
    DatosCorredor d;
    d.anioNacimiento = 1978;
    auto r = nuevoCorredor(3, d, &reglas, CFecha(7, 1, 2002));
    CViaje viaje(3, &viajes);
    viaje.setTransporte(1);
    // Transport 1 costs the second entry of ENERGIA_TRANSPORTE, 99 - 10 = 89. Travelling puts the
    // rider in state 2 with training paused.
    r->viajar(viaje);
    EXPECT_FLOAT_EQ(r->getEnergia(), 89.0f);
    EXPECT_EQ(r->getEstadoHoy(), 2);
    EXPECT_TRUE(r->getProgresion().getPausa());
    // No training while he races, even on a Monday.
    r->nuevoDia(CFecha(14, 1, 2002));
    EXPECT_EQ(r->getProgresion().numHistorial(), 0);
    EXPECT_EQ(r->getEstadoHoy(), 2);

    ResultadoCorredores resultado;
    // The result arrays are indexed by rider id, here 3.
    resultado.energia[3] = 90;
    resultado.forma[3] = 120;
    r->alojar(&resultado, &viaje); // the best hotel gives 6
    // Energy is 90 + 6 = 96, and the form of 120 is capped at 99.
    EXPECT_FLOAT_EQ(r->getEnergia(), 96.0f);
    EXPECT_FLOAT_EQ(r->getForma(), 99.0f);
    resultado.energia[3] = -40;
    r->alojar(&resultado, &viaje);
    // -40 + 6 floors at 1. A null result then sets both energy and form to 50.
    EXPECT_FLOAT_EQ(r->getEnergia(), 1.0f);
    r->alojar(nullptr, &viaje);
    EXPECT_FLOAT_EQ(r->getEnergia(), 50.0f);
    EXPECT_FLOAT_EQ(r->getForma(), 50.0f);

    viaje.setTransporte(2);
    r->viajar(viaje);
    // Transport 2 costs 120 energy, which floors at 1. reanudarEntrenamiento then lifts the pause
    // and returns the state to 1.
    EXPECT_FLOAT_EQ(r->getEnergia(), 1.0f);
    r->reanudarEntrenamiento();
    EXPECT_FALSE(r->getProgresion().getPausa());
    EXPECT_EQ(r->getEstadoHoy(), 1);
}

// --- Saved block ---

constexpr std::size_t kTamanoBloque = 309;
// On top of the 309-byte fixed part, each offer adds 36 bytes and each weekly history entry adds
// 28.
constexpr std::size_t kTamanoOferta = 36;
constexpr std::size_t kTamanoSemana = 28;

std::unique_ptr<CCorredor> corredorCompleto(const CEntrenamiento* reglas)
{
    DatosCorredor d;
    d.anioNacimiento = 1978;
    d.valor1 = 41, d.valor2 = 42, d.valor3 = 43, d.rol = 3;
    // corredorCompleto fills every saved part: contract, market and renew flags, morale 99 - 9 =
    // 90, two offers, history from the Mondays 7 and 14 January, and code 4 for plan day 3.
    auto r = nuevoCorredor(77, d, reglas, CFecha(1, 1, 2002));
    r->fichar(nullptr, 1000, 2000, 3);
    r->setEnVenta(true);
    r->setRenovar(true);
    r->ajustarMoral(-9);
    r->registrarOferta(5, 6, 7, 8, 9);
    r->registrarOferta(6, 1, 1, 1, 1);
    r->nuevoDia(CFecha(7, 1, 2002));
    r->nuevoDia(CFecha(14, 1, 2002));
    r->setEntrenamientoDia(3, 4);
    return r;
}

std::string bytes(const CCorredor& r)
{
    CFicheroMemoria f;
    EXPECT_TRUE(r.guardar(f));
    return f.datos;
}

TEST(Corredor, BloqueGuardadoIdaYVuelta)
{
    const CEntrenamiento reglas(scriptDeTexto(kReglas));
    const auto r = corredorCompleto(&reglas);
    const std::string guardado = bytes(*r);
    // Two offers and two weeks give 309 + 72 + 56 = 437 bytes.
    EXPECT_EQ(guardado.size(), kTamanoBloque + 2 * kTamanoOferta + 2 * kTamanoSemana);
    // valor1 stands twice, around the pulse.
    std::int32_t v1a, v1b;
    // valor1 is read as a 4-byte integer at offsets 92 and 100.
    std::memcpy(&v1a, guardado.data() + 92, 4);
    std::memcpy(&v1b, guardado.data() + 100, 4);
    EXPECT_EQ(v1a, 41);
    EXPECT_EQ(v1b, 41);

    CFicheroMemoria f(guardado);
    const auto leido = CCorredor::cargar(f, &reglas);
    ASSERT_NE(leido, nullptr);
    // Loading must consume exactly the block, and saving the loaded rider must give the same
    // bytes. The just-signed flag and the team pointer are not part of the block, so they come
    // back as false and null.
    EXPECT_EQ(f.posicion, guardado.size());
    EXPECT_EQ(bytes(*leido), guardado);
    EXPECT_STREQ(leido->getNombre(), "Rider 77");
    EXPECT_EQ(leido->getValor1(), 41);
    EXPECT_EQ(leido->getMoral(), 90);
    EXPECT_EQ(leido->getOfertas(), r->getOfertas());
    EXPECT_EQ(leido->getProgresion().numHistorial(), 2);
    EXPECT_EQ(leido->getProgresion().getEntrenamientoDia(3), 4);
    EXPECT_FALSE(leido->getRecienFichado()); // not saved
    EXPECT_EQ(leido->getEquipo(), nullptr);
    EXPECT_EQ(leido->getMedia(), r->getMedia());
}

TEST(Corredor, UnNombreLargoSeGuardaCortado)
{
    CCorredorBD bd;
    bd.setNombreCorto(std::string(100, 'x').c_str());
    const CCorredor r(bd, nullptr, CFecha(1, 1, 2002));
    // A 100-character name is held as its first 63 characters and comes back unchanged after
    // saving and loading.
    EXPECT_EQ(std::strlen(r.getNombre()), 63u);
    CFicheroMemoria f(bytes(r));
    EXPECT_STREQ(CCorredor::cargar(f, nullptr)->getNombre(), r.getNombre());
}

TEST(Corredor, UnBloqueCortadoNoSeLee)
{
    const auto r = corredorCompleto(nullptr);
    const std::string guardado = bytes(*r);
    CRegistroErrores errores;
    // Every strict prefix, from empty to one byte short, must fail to load, and the failures log
    // "CORREDOR ILEGIBLE".
    for (std::size_t n = 0; n < guardado.size(); ++n) {
        CFicheroMemoria f(guardado.substr(0, n));
        EXPECT_EQ(CCorredor::cargar(f, nullptr), nullptr) << n;
    }
    EXPECT_TRUE(errores.contiene("CORREDOR ILEGIBLE"));
}

TEST(Corredor, UnBloqueConValoresImposiblesNoSeLee)
{
    const std::string guardado = bytes(*corredorCompleto(nullptr));
    // cambiar overwrites four bytes at an offset with a 32-bit value. The NaN's bit pattern is
    // copied into an int so it can patch the float climbing field.
    const auto cambiar = [&](std::size_t pos, std::int32_t v) {
        std::string b = guardado;
        std::memcpy(b.data() + pos, &v, 4);
        return b;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::int32_t bitsNan;
    std::memcpy(&bitsNan, &nan, 4);
    // The offer count sits at offset 227. The 36-byte offers follow its four bytes, and the plan
    // code and weekly count are located from there.
    const std::size_t ofertas = 227;
    const struct {
        const char* que;
        // Each case patches one field: morale outside the 1..99 that ajustarMoral keeps, role 6,
        // state 3, year 0, plan code 6 outside the 0..5 that setEntrenamientoDia accepts, negative
        // counts, or an offer count larger than the data, which must fail rather than be read.
        std::string bloque;
    } casos[] = {
        {"role 6", cambiar(112, 6)},
        {"morale 0", cambiar(120, 0)},
        {"morale 100", cambiar(120, 100)},
        {"climbing not a number", cambiar(124, bitsNan)},
        {"state 3", cambiar(170, 3)},
        {"current date in year 0", cambiar(182, 0)},
        {"offer count -1", cambiar(ofertas, -1)},
        {"offer count beyond the file", cambiar(ofertas, 1000000)},
        {"plan code 6", cambiar(ofertas + 4 + 2 * kTamanoOferta + 5, 6)},
        {"weekly count -1", cambiar(ofertas + 4 + 2 * kTamanoOferta + 74, -1)},
    };
    // The register collects the errors logged while each patched block is rejected.
    CRegistroErrores errores;
    for (const auto& c : casos) {
        CFicheroMemoria f(c.bloque);
        EXPECT_EQ(CCorredor::cargar(f, nullptr), nullptr) << c.que;
    }
}

} // namespace
