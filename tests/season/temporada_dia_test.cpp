// The career's calendar: steps to the next race day or Monday, the Monday market with the career's own draws, the
// monthly salaries, the market expiry, the stage end and the World Cup, the debt watch, the season's end.
#include "season/temporada.h"

#include "season/azar_registros.h"
#include "season/noticias.h"
#include "season/temporada_noticias.h"

#include "dia_temporada_fixture.h"
#include "resultado_falso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

// Every rider of the race finishes, in the order given, a second apart, with his energy and form set.
class CResultadoLlegadaEnForma : public CResultadoLlegada {
public:
    using CResultadoLlegada::CResultadoLlegada;
    int getEnergia(int) const override { return 80; }
    int getForma(int) const override { return 60; }
};

// The career with its calendar and debt fields at hand.
class TemporadaPrueba : public CTemporada {
public:
    using CTemporada::enDeuda_;
    using CTemporada::fechaDeuda_;
};


TEST_F(DiaTemporada, PasosHastaDiaDeCarreraOLunes)
{
    CTemporada t;
    ASSERT_TRUE(t.cargar());
    const struct {
        CFecha fecha;
        int carrera; // -1 none
    } pasos[] = {
        {{2, 3, 2002}, 3},   // Thursday to the Saturday race, through a new month
        {{4, 3, 2002}, -1},  // to Monday
        {{11, 3, 2002}, 7},  // a race starting on Monday
        {{12, 3, 2002}, 7},
        {{13, 3, 2002}, 7},
        {{18, 3, 2002}, -1},
        {{25, 3, 2002}, -1},
        {{1, 4, 2002}, -1},
    };
    for (const auto& p : pasos) {
        EXPECT_EQ(paso(t), 0);
        EXPECT_EQ(t.getFecha(), p.fecha);
        EXPECT_EQ(t.getCarreraActual() ? t.getCarreraActual()->getId() : -1, p.carrera);
        for (const auto& e : t.getParticipantes())
            EXPECT_EQ(e->getFecha(), p.fecha) << "every entry's daily task has the day";
    }
}

TEST_F(DiaTemporada, SueldosCadaMes)
{
    // A third of the salaries, once a month: paid after the Monday's signings, so on the team as it then is.
    CTemporada t;
    ASSERT_TRUE(t.cargar());
    std::vector<int> pagado(t.getParticipantes().size(), 0);
    while (t.getFecha() < CFecha(1, 5, 2002)) {
        const int mes = t.getFecha().getMes();
        ASSERT_EQ(paso(t), 0);
        const bool nuevoMes = t.getFecha().getMes() != mes;
        for (std::size_t i = 0; i < pagado.size(); ++i) {
            const CParticipante& e = *t.getParticipantes()[i];
            if (nuevoMes)
                pagado[i] += e.getEquipo()->getCosteSalarios();
            EXPECT_EQ(e.getGastoSueldos(), pagado[i]) << t.getFechaTexto() << " " << i;
        }
    }
    EXPECT_GT(pagado[0], 0);
}

// The Monday's listings draw from the career's seed in a fixed order: the free rider's chance, his index, then
// the computer's chance and the team.
TEST_F(DiaTemporada, ListadosDelLunesConSemillaFija)
{
    // Seeds for each outcome of the two chances (25 % for a free rider, 20 % for a computer team).
    struct Caso {
        bool libre;
        bool computadora;
        std::int32_t semilla = 0;
    };
    std::vector<Caso> casos = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (Caso& c : casos) {
        for (std::int32_t s = 1; c.semilla == 0; ++s) {
            CSemillaAleatoria r(s);
            const bool libre = r.siguiente() % 100 < 25;
            if (libre)
                r.siguiente();
            if (libre == c.libre && (r.siguiente() % 100 < 20) == c.computadora)
                c.semilla = s;
        }
    }
    for (const Caso& c : casos) {
        CTemporada t;
        ASSERT_TRUE(t.cargar());
        ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
        ASSERT_EQ(paso(t), 0);
        t.getSemilla().setSemilla(c.semilla);
        CSemillaAleatoria r(c.semilla);
        ASSERT_EQ(paso(t), 0);
        ASSERT_EQ(t.getFecha(), CFecha(4, 3, 2002));

        std::vector<EntradaMercado> esperado;
        if (r.siguiente() % 100 < 25) {
            const int i = r.siguiente() % 2;
            esperado.push_back({t.getCorredoresLibres()[static_cast<std::size_t>(i)]->getId(), i, t.getFecha()});
        }
        int equipo = -1;
        if (r.siguiente() % 100 < 20)
            equipo = 1 + r.siguiente() % 2;
        EXPECT_EQ(t.getSemilla().getSemilla(), r.getSemilla()) << c.semilla;
        ASSERT_GE(t.numMercado(), static_cast<int>(esperado.size()));
        for (std::size_t k = 0; k < esperado.size(); ++k) {
            EXPECT_EQ(t.getMercado()[k].idCorredor, esperado[k].idCorredor);
            EXPECT_EQ(t.getMercado()[k].origen, esperado[k].origen);
            EXPECT_EQ(t.getMercado()[k].fecha, esperado[k].fecha);
        }
        if (equipo < 0) {
            EXPECT_EQ(t.numMercado(), static_cast<int>(esperado.size()));
        } else if (t.numMercado() > static_cast<int>(esperado.size())) {
            // The computer team listed one of its riders (never the player's).
            const EntradaMercado& m = t.getMercado().back();
            EXPECT_EQ(m.origen, -1);
            EXPECT_TRUE(t.getParticipante(equipo)->tieneCorredor(m.idCorredor));
        }
        // Saved and loaded with its market, the career writes the same bytes.
        const std::string uno = guardado(t, "uno.sav");
        CTemporada otra;
        ASSERT_TRUE(otra.cargar());
        ASSERT_EQ(otra.cargarPartida((tmp / "uno.sav").c_str()), 0);
        EXPECT_EQ(guardado(otra, "dos.sav"), uno);
    }
}

TEST_F(DiaTemporada, ElMercadoCaduca)
{
    // No computer offers, no computer listings: only the player's listing is on the market.
    mercado(".OFTMAX \"2.500.000\" .CLAMAX \"10.000.000\" .ANSMAX 3 .PEQCRVT 0 .PGENOFT 0 .TMPVNTA 20");
    CTemporada t;
    ASSERT_TRUE(t.cargar());
    ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
    ASSERT_EQ(t.ponerEnMercado(1), 0);
    const CFecha listado = t.getFecha();
    while (t.getFecha() < CFecha(1, 5, 2002)) {
        ASSERT_EQ(paso(t), 0);
        if (t.getFecha().diaSemana() != 1)
            continue;
        const bool listadoAun = listado.diasEntre(t.getFecha()) <= 20;
        bool enMercado = false;
        for (const auto& m : t.getMercado())
            enMercado = enMercado || m.idCorredor == 1;
        EXPECT_EQ(enMercado, listadoAun) << t.getFechaTexto();
        EXPECT_EQ(t.getCorredor(1)->getEnVenta(), listadoAun) << t.getFechaTexto();
    }
}

TEST_F(DiaTemporada, FinDeEtapaYCopaDelMundo)
{
    CTemporada t;
    ASSERT_TRUE(t.cargar());
    ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
    ASSERT_EQ(t.inscribirEnCarrera(7), 0);
    const int ids[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_EQ(t.setAlineacion(ids, 9, 7), 0);
    while (!t.getCarreraActual() || t.getCarreraActual()->getId() != 7)
        ASSERT_EQ(paso(t), 0);
    std::vector<std::pair<int, int>> llegada;
    for (const CCorredor* c : t.getParticipanteJugador()->getAlineacion(7)->getCorredores())
        llegada.push_back({c->getId(), 1});
    std::reverse(llegada.begin(), llegada.end());
    const CResultadoLlegadaEnForma resultado(llegada);
    CCarrera* vuelta = t.getCarreraActual();
    for (int etapa = 0; etapa < 3; ++etapa) {
        ASSERT_EQ(t.empezarCarrera(), 0);
        EXPECT_EQ(t.getCopaMundo()->numEntradas(), 0) << "only a finished race counts";
        ASSERT_EQ(t.terminarEtapa(&resultado), 0);
        ASSERT_EQ(vuelta->getClasificaciones()->numIndGeneral(), 9);
        EXPECT_EQ(vuelta->getClasificaciones()->getIndGeneral(0)->idCorredor, llegada[0].first);
    }
    EXPECT_EQ(t.getFecha(), CFecha(18, 3, 2002));
    EXPECT_GT(t.getCopaMundo()->numEntradas(), 0);
    EXPECT_EQ(t.getCopaMundo()->getEntrada(0)->idCorredor, llegada[0].first);
    // Each stage's night was paid.
    EXPECT_GT(t.getParticipanteJugador()->getGastoAlojamiento(), 0);
    // Standings, World Cup, line-ups and money are saved and read back to the same bytes.
    const std::string uno = guardado(t, "uno.sav");
    CTemporada otra;
    ASSERT_TRUE(otra.cargar());
    ASSERT_EQ(otra.cargarPartida((tmp / "uno.sav").c_str()), 0);
    EXPECT_EQ(otra.getCopaMundo()->getLista(), t.getCopaMundo()->getLista());
    EXPECT_EQ(guardado(otra, "dos.sav"), uno);
}

TEST_F(DiaTemporada, VigilanciaDeLaDeuda)
{
    // The player's team starts with a budget below its costs.
    escribirBaseDatos({9, 9, 9}, 2, {-5000000, 2000000, 3000000});
    TemporadaPrueba t;
    ASSERT_TRUE(t.cargar());
    ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
    ASSERT_EQ(paso(t), 0);
    ASSERT_TRUE(t.estaEnDeuda());
    const CFecha deuda = t.getFechaDeuda();
    EXPECT_EQ(deuda, t.getFecha());
    const std::string quie = textoNoticia("QUIE");
    EXPECT_EQ(cuenta(getNoticias()->getNoticias2(), quie), 1);
    for (;;) {
        const int codigo = paso(t);
        // Eight weeks of grace, the day itself included.
        if (!(deuda + 56 < t.getFecha())) {
            ASSERT_EQ(codigo, 0) << t.getFechaTexto();
            EXPECT_EQ(t.getFechaDeuda(), deuda);
            continue;
        }
        EXPECT_EQ(codigo, CTemporada::R_FIN_TEMPORADA);
        break;
    }
    EXPECT_EQ(cuenta(getNoticias()->getNoticias2(), quie), 1) << "written once";
    EXPECT_TRUE(t.esFinTemporada());
    ASSERT_NE(t.getMensajeFin(), nullptr);
    EXPECT_EQ(std::string(t.getMensajeFin()), textoNoticia("GAO2"));
    const CFecha fin = t.getFecha();
    EXPECT_EQ(t.avanzarDia(), CTemporada::R_FIN_TEMPORADA);
    EXPECT_EQ(t.terminarEtapa(&sinLlegadas), CTemporada::R_FIN_TEMPORADA);
    EXPECT_EQ(t.getFecha(), fin);
}

TEST_F(DiaTemporada, OchoSemanasDeGracia)
{
    escribirBaseDatos({9, 9, 9}, 2, {-5000000, 2000000, 3000000});
    // The first step lands on 2 March.
    const struct {
        int diasDeuda;
        int codigo;
    } casos[] = {{55, 0}, {56, 0}, {57, CTemporada::R_FIN_TEMPORADA}, {400, CTemporada::R_FIN_TEMPORADA}};
    for (const auto& c : casos) {
        TemporadaPrueba t;
        ASSERT_TRUE(t.cargar());
        ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
        t.enDeuda_ = true;
        t.fechaDeuda_ = CFecha(2, 3, 2002) + (-c.diasDeuda);
        EXPECT_EQ(paso(t), c.codigo) << c.diasDeuda;
        EXPECT_EQ(t.getFecha(), CFecha(2, 3, 2002));
        EXPECT_TRUE(t.estaEnDeuda());
        EXPECT_EQ(t.esFinTemporada(), c.codigo != 0);
    }
}

TEST_F(DiaTemporada, DeudaSaldadaLevantaLaVigilancia)
{
    TemporadaPrueba t;
    ASSERT_TRUE(t.cargar());
    ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
    t.enDeuda_ = true;
    t.fechaDeuda_ = t.getFecha();
    ASSERT_EQ(paso(t), 0);
    EXPECT_FALSE(t.estaEnDeuda());
    EXPECT_EQ(cuenta(getNoticias()->getNoticias2(), textoNoticia("QUIF")), 1);
    // Long past the grace period, but the balance is positive: the career goes on.
    t.enDeuda_ = true;
    t.fechaDeuda_ = CFecha(1, 1, 2002);
    EXPECT_EQ(paso(t), CTemporada::R_FIN_TEMPORADA);
}

TEST_F(DiaTemporada, FinDeTemporada)
{
    const struct {
        int equipo;             // -1: no team chosen, entry 0 (five riders) plays
        bool renovar;           // the player asks every renewal
        bool sigue;             // the career goes on into the next season
    } casos[] = {{1, true, true}, {-1, false, false}};
    for (const auto& caso : casos) {
        CTemporada t;
        ASSERT_TRUE(t.cargar());
        if (caso.equipo > 0) {
            ASSERT_EQ(t.elegirEquipo("Mine", caso.equipo), 0);
        }
        if (caso.renovar) {
            for (const auto& c : t.getParticipanteJugador()->getCorredores())
                ASSERT_EQ(t.setRenovarCorredor(c->getId(), true), 0);
        }
        int codigo = 0;
        int pasos = 0;
        while (codigo == 0 && t.getFechaInicio() == CFecha(28, 2, 2002) && pasos++ < 200) {
            codigo = paso(t);
            if (caso.renovar)
                for (const auto& c : t.getParticipanteJugador()->getCorredores())
                    t.setRenovarCorredor(c->getId(), true);
        }
        // The step that passes 28 February 2003 ends the season.
        EXPECT_LE(CFecha(28, 2, 2003), t.getFecha());
        EXPECT_LT(t.getFecha(), CFecha(28, 2, 2003) + 7);
        if (caso.sigue) {
            ASSERT_EQ(codigo, 0) << (t.getMensajeFin() ? t.getMensajeFin() : "");
            EXPECT_EQ(t.getFechaInicio(), CFecha(28, 2, 2003));
            EXPECT_EQ(*t.buscarCarrera(3)->getFechaInicio(), CFecha(2, 3, 2003));
            EXPECT_EQ(*t.buscarCarrera(7)->getFechaFin(), CFecha(13, 3, 2003));
            EXPECT_EQ(t.getCopaMundo()->numEntradas(), 0);
            EXPECT_GE(t.getParticipanteJugador()->numCorredores(), CParticipante::kMinimoCorredores);
            // Every rider is still in the career, in one place.
            int total = static_cast<int>(t.getCorredoresLibres().size());
            for (const auto& e : t.getParticipantes())
                total += e->numCorredores();
            EXPECT_EQ(total, 25);
            for (int id = 1; id <= 25; ++id)
                EXPECT_NE(t.getCorredor(id), nullptr) << id;
        } else {
            EXPECT_EQ(codigo, CTemporada::R_FIN_TEMPORADA);
            ASSERT_NE(t.getMensajeFin(), nullptr);
            EXPECT_EQ(std::string(t.getMensajeFin()), textoNoticia("GAO3"));
        }
    }
}

} // namespace

namespace {

// The latest day of any item in either news list; 1-1-1900 when both are empty.
CFecha ultimaNoticia()
{
    CFecha ultima(1, 1, 1900);
    for (const auto* lista : {&getNoticias()->getNoticias(), &getNoticias()->getNoticias2()})
        for (const Noticia& n : *lista)
            ultima = std::max(ultima, n.fecha);
    return ultima;
}

// Two careers in one run: a saved one loaded over a played one, and a new one started after it, show none of the
// news the played career wrote after their own date.
TEST_F(DiaTemporada, NoticiasDeOtraCarreraNoQuedan)
{
    enum Cambio { CARGAR_EN_LA_MISMA, CARGAR_EN_OTRA, NUEVA_CON_REINICIAR, NUEVA_EN_OTRA };
    for (Cambio cambio : {CARGAR_EN_LA_MISMA, CARGAR_EN_OTRA, NUEVA_CON_REINICIAR, NUEVA_EN_OTRA}) {
        CTemporada t;
        ASSERT_TRUE(t.cargar());
        ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
        ASSERT_EQ(t.guardarPartida((tmp / "marzo.sav").c_str()), 0);
        const CFecha guardada = t.getFecha();
        while (t.getFecha() < CFecha(1, 6, 2002))
            ASSERT_EQ(paso(t), 0);
        ASSERT_LT(CFecha(1, 5, 2002), ultimaNoticia()) << "the played career wrote news in May";

        CTemporada otra;
        CTemporada& siguiente = cambio == CARGAR_EN_OTRA || cambio == NUEVA_EN_OTRA ? otra : t;
        switch (cambio) {
        case CARGAR_EN_LA_MISMA:
            ASSERT_EQ(t.cargarPartida((tmp / "marzo.sav").c_str()), 0);
            break;
        case CARGAR_EN_OTRA:
            ASSERT_TRUE(otra.cargar());
            ASSERT_EQ(otra.cargarPartida((tmp / "marzo.sav").c_str()), 0);
            break;
        case NUEVA_CON_REINICIAR:
            ASSERT_EQ(t.reiniciar(), 0);
            break;
        case NUEVA_EN_OTRA:
            ASSERT_TRUE(otra.cargar());
            break;
        }
        EXPECT_EQ(siguiente.getFecha(), guardada) << cambio;
        EXPECT_LE(ultimaNoticia(), siguiente.getFecha()) << cambio;
        EXPECT_EQ(getNoticias()->getFecha(), siguiente.getFecha()) << cambio;
        // The next day's news are the new career's own.
        ASSERT_EQ(paso(siguiente), 0);
        EXPECT_LE(ultimaNoticia(), siguiente.getFecha()) << cambio;
    }
}

} // namespace

namespace {

// A career saved after the season's turnover keeps each team's last released rider, whom that team does not bid
// for: loaded, it goes on as the unsaved one would.
TEST_F(DiaTemporada, UltimoLiberadoSeGuarda)
{
    CTemporada t;
    ASSERT_TRUE(t.cargar());
    ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
    for (int pasos = 0; t.getFechaInicio() == CFecha(28, 2, 2002) && pasos < 200; ++pasos) {
        for (const auto& c : t.getParticipanteJugador()->getCorredores())
            t.setRenovarCorredor(c->getId(), true);
        ASSERT_EQ(paso(t), 0) << (t.getMensajeFin() ? t.getMensajeFin() : "");
    }
    ASSERT_EQ(t.getFechaInicio(), CFecha(28, 2, 2003));
    std::vector<int> liberados;
    for (const auto& e : t.getParticipantes())
        liberados.push_back(e->getIdUltimoCorredorLiberado());
    ASSERT_TRUE(std::any_of(liberados.begin(), liberados.end(), [](int id) { return id >= 0; }))
        << "contracts ended at the turnover";

    const std::string uno = guardado(t, "vuelta.sav");
    CTemporada otra;
    ASSERT_TRUE(otra.cargar());
    ASSERT_EQ(otra.cargarPartida((tmp / "vuelta.sav").c_str()), 0);
    ASSERT_EQ(otra.getParticipantes().size(), liberados.size());
    for (std::size_t i = 0; i < liberados.size(); ++i)
        EXPECT_EQ(otra.getParticipantes()[i]->getIdUltimoCorredorLiberado(), liberados[i]) << i;
    EXPECT_EQ(guardado(otra, "otra.sav"), uno);
}

} // namespace

namespace {

// The largest budget a validated database may hold: months of salaries, trips and prize money go by without any
// sum wrapping (the sanitizer build stops on a signed overflow), and the balance stays the budget less the costs.
TEST_F(DiaTemporada, PresupuestoMaximoNoDesborda)
{
    constexpr int kMaximo = std::numeric_limits<int>::max();
    escribirBaseDatos({9, 9, 9}, 2, {kMaximo, kMaximo, kMaximo});
    CTemporada t;
    ASSERT_TRUE(t.comprobarBaseDatos()) << t.getError();
    ASSERT_TRUE(t.cargar());
    ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
    ASSERT_EQ(t.inscribirEnCarrera(7), 0);
    while (t.getFecha() < CFecha(1, 7, 2002))
        ASSERT_EQ(paso(t), 0);
    for (const auto& e : t.getParticipantes()) {
        EXPECT_GT(e->getGastoSueldos(), 0);
        EXPECT_GT(e->getDisponible(), kMaximo - e->getGastos() - 1) << "no money lost to a wrap";
        EXPECT_LE(e->getDisponible(), kMaximo);
        EXPECT_EQ(e->getIngresos(), kMaximo) << "income saturates at the largest amount";
    }
    EXPECT_FALSE(t.estaEnDeuda());
}

} // namespace
