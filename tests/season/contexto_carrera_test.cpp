// The race context over the career: the race and stage of the day with its route events, the teams and riders
// lined up with every rider slot against the career's records, the favourites, and the standings read within their
// bounds.
#include "season/contexto_carrera.h"

#include "season/azar_registros.h"
#include "season/temporada.h"

#include "resultado_falso.h"
#include "temporada_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// These tests build a career in the fixture and then check a CContextoCarrera built from it. SetUp
// loads the season with fixed seeds and enters the player's team 1 and computer team 3 in race 7.
// It then moves the calendar until race 7 is the current race. Each test builds a fresh context
// from the season at the moment it checks, often after closing stages, and compares the context's
// reads with the career's own records or with fixed tables. TemporadaPrueba adds one helper for
// entering a computer team, and the two result subclasses each override a single answer of the
// fake result.
class TemporadaPrueba : public CTemporada {
public:
    // A computer team entered with a line-up, as the pre-decided entries do.
    void inscribirComputadora(int idEquipo, int idCarrera, const std::vector<int>& ids)
    {
        // The team's existing participant is entered in the race, then given its line-up for that
        // same race id.
        CParticipante* p = getParticipanteDeEquipo(idEquipo);
        p->inscribir(buscarCarrera(idCarrera), viajes_.get());
        ASSERT_TRUE(p->setAlineacion(ids.data(), static_cast<int>(ids.size()), idCarrera));
    }
};

class CResultadoLlegadaSinRol : public CResultadoLlegada {
public:
    using CResultadoLlegada::CResultadoLlegada;
    // Every rider reports role -1. Everything else comes from the base finish result built from
    // the arrival list.
    int getRol(int) const override { return -1; }
};

class Contexto : public Temporada {
protected:
    void SetUp() override
    {
        Temporada::SetUp();
        // Fixed seeds make participants and riders come out the same on every run, and the
        // expected ids, names and line-up sizes depend on this.
        semillaParticipantes().setSemilla(31);
        semillaCorredores().setSemilla(32);
        ASSERT_TRUE(t.cargar());
        ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
        ASSERT_EQ(t.inscribirEnCarrera(7), 0);
        // The player's nine riders in this order. The context later lists them the same way, so
        // rider 9 is at index 0.
        const int ids[] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
        ASSERT_EQ(t.setAlineacion(ids, 9, 7), 0);
        // Race 7, rider 5, role 0. This makes rider 5 the leader, and the favourites' +10 bonus
        // and getRolCiclista(5) == 0 rely on it.
        ASSERT_EQ(t.setRolCorredor(7, 5, 0), 0);
        // Only three ids are given for team 3, but the first test expects its line-up in the
        // context to hold five riders.
        t.inscribirComputadora(3, 7, {19, 20, 21});
        // When another race is current, its stage is closed with the empty result; otherwise the
        // day advances. The loop stops once race 7 is the current race.
        while (!t.getCarreraActual() || t.getCarreraActual()->getId() != 7)
            t.getCarreraActual() ? t.terminarEtapa(&vacio) : t.avanzarDia();
    }

    // What the context must give for each rider, from the career's own records.
    void compararCiclista(const CContextoCarrera& c, const CCorredor& r, int idEquipo, int rol)
    {
        // Each context value must equal the career's value for the same id. Numeric attributes are
        // compared after conversion to int.
        const int id = r.getId();
        EXPECT_EQ(c.getNombreCiclista(id), r.getNombre());
        EXPECT_EQ(c.getIdEquipoCiclista(id), idEquipo);
        EXPECT_EQ(c.getRolCiclista(id), rol);
        EXPECT_EQ(c.getSubidaCiclista(id), static_cast<int>(r.getSubida()));
        EXPECT_EQ(c.getLlanoCiclista(id), static_cast<int>(r.getLlano()));
        EXPECT_EQ(c.getDescensoCiclista(id), static_cast<int>(r.getDescenso()));
        EXPECT_EQ(c.getCronoCiclista(id), static_cast<int>(r.getCrono()));
        EXPECT_EQ(c.getSprintCiclista(id), static_cast<int>(r.getSprint()));
        EXPECT_EQ(c.getFormaCiclista(id), static_cast<int>(r.getForma()));
        EXPECT_EQ(c.getEnergiaCiclista(id), static_cast<int>(r.getEnergia()));
        // Combativeness and the A value both come from getValor1. Regularity and the D value both
        // come from getValor2, and experience comes from getValor3.
        EXPECT_EQ(c.getCombatividadCiclista(id), r.getValor1());
        EXPECT_EQ(c.getExperienciaCiclista(id), r.getValor3());
        EXPECT_EQ(c.getMoralCiclista(id), r.getMoral());
        EXPECT_EQ(c.getRegularidadCiclista(id), r.getValor2());
        EXPECT_EQ(c.getValorACiclista(id), r.getValor1());
        EXPECT_EQ(c.getValorDCiclista(id), r.getValor2());
        EXPECT_EQ(c.getMediaCiclista(id), r.getMedia());
    }

    // The favourites as the rating (plus 10 for a leader) and the overall places' bonus order them.
    static std::vector<int> favoritosEsperados(const CContextoCarrera& c)
    {
        // Each rider in the race starts from its rating, plus 10 when its role is 0.
        std::vector<std::pair<int, int>> pares;
        for (int i = 0; i < c.numCiclistas(); ++i) {
            const int id = c.getIdCiclista(i);
            pares.push_back({id, c.getMediaCiclista(id) + (c.getRolCiclista(id) == 0 ? 10 : 0)});
        }
        // Only the first min(stage, 10) overall places earn a bonus. Place n-1-j gets
        // (j+1)(j+2)/2. With n = 3, place 2 gets 1, place 1 gets 3 and place 0 gets 6. On stage 0,
        // n is 0 and no bonus is added.
        const int n = std::min(c.getEtapaActual(), 10);
        for (int j = 0; j < n; ++j)
            for (auto& p : pares)
                if (p.first == c.getIdPuestoGeneral(n - 1 - j))
                    p.second += (j + 1) * (j + 2) / 2;
        // A stable sort, so riders with equal scores keep the context's rider order (the player's
        // line-up first).
        std::stable_sort(pares.begin(), pares.end(), [](auto& a, auto& b) { return a.second > b.second; });
        std::vector<int> ids;
        for (const auto& p : pares)
            ids.push_back(p.first);
        return ids;
    }

    // The season every test reads and drives.
    TemporadaPrueba t;
    // An empty result, used to close stages without any arrivals.
    const CResultadoFalso vacio{};
};

TEST_F(Contexto, EquiposYCiclistasDeLaCarrera)
{
    // Built on race 7's day before it starts, so the current stage is 0.
    const CContextoCarrera c(&t);
    EXPECT_EQ(c.getTipoCarrera(), 0);
    EXPECT_EQ(c.numEtapas(), 3);
    EXPECT_EQ(c.getEtapaActual(), 0);
    EXPECT_EQ(c.getOrigen(), "Alfa");
    EXPECT_EQ(c.getDestino(), "Beta");

    // The player's line-up first, in its order; then the computer's.
    ASSERT_EQ(c.numAlineaciones(), 2);
    EXPECT_EQ(c.getIdEquipoAlineacion(0), 1);
    EXPECT_EQ(c.getIdEquipoAlineacion(1), 3);
    // An index past the two line-ups, or a negative one, gives -1.
    EXPECT_EQ(c.getIdEquipoAlineacion(2), -1);
    EXPECT_EQ(c.getIdEquipoAlineacion(-1), -1);
    EXPECT_EQ(c.getIdEquipoJugador(), 1);
    EXPECT_EQ(c.getNombreEquipo(3), "T3");
    EXPECT_EQ(c.getNombreEquipo(2), t.getParticipanteDeEquipo(2)->getEquipo()->getNombre());
    // A team id that is not in the season gives an empty name.
    EXPECT_EQ(c.getNombreEquipo(99), "");
    const struct {
        int equipo, indice, id;
    } equipos[] = {{1, 0, 9}, {1, 8, 1}, {1, 9, -1}, {1, -1, -1}, {3, 2, 21}, {3, 5, -1}, {2, 0, -1}, {99, 0, -1}};
    for (const auto& e : equipos)
        EXPECT_EQ(c.getIdCorredorEquipo(e.equipo, e.indice), e.id) << e.equipo << " " << e.indice;
    EXPECT_EQ(c.numCorredoresEquipo(1), 9);
    // The computer's line-up is filled from its team up to nine: all five.
    EXPECT_EQ(c.numCorredoresEquipo(3), 5);
    EXPECT_EQ(c.numCorredoresEquipo(2), 0);

    // Fourteen riders: nine for the player and five for team 3.
    ASSERT_EQ(c.numCiclistas(), 14);
    EXPECT_EQ(c.getIdCiclista(0), 9);
    // Team 3 starts at index 9, so index 11 is its third rider, 21.
    EXPECT_EQ(c.getIdCiclista(11), 21);
    EXPECT_EQ(c.getIdCiclista(14), -1);
    EXPECT_EQ(c.getIdCiclista(-1), -1);
    const CAlineacion* propia = t.getParticipanteJugador()->getAlineacion(7);
    for (int i = 0; i < propia->numCorredores(); ++i)
        compararCiclista(c, *propia->getCorredores()[static_cast<std::size_t>(i)], 1, propia->getRol(i));
    EXPECT_EQ(c.getRolCiclista(5), 0);
    // Rider 20 is second in team 3's line-up, so its role is read at line-up index 1.
    compararCiclista(c, *t.getCorredor(20), 3, t.getParticipanteDeEquipo(3)->getAlineacion(7)->getRol(1));

    // Riders outside the race: below the table's end, past it, negative.
    for (int id : {10, 0, 24, 25, 5000, -1}) {
        EXPECT_EQ(c.getNombreCiclista(id), "") << id;
        EXPECT_EQ(c.getIdEquipoCiclista(id), -1) << id;
        EXPECT_EQ(c.getRolCiclista(id) + c.getSubidaCiclista(id) + c.getLlanoCiclista(id) + c.getDescensoCiclista(id) +
                      c.getCronoCiclista(id) + c.getSprintCiclista(id) + c.getFormaCiclista(id) +
                      c.getEnergiaCiclista(id) + c.getCombatividadCiclista(id) + c.getExperienciaCiclista(id) +
                      c.getMoralCiclista(id) + c.getRegularidadCiclista(id) + c.getMediaCiclista(id),
            0)
            << id;
        EXPECT_EQ(c.getIndiceId(id), -1) << id;
    }
    // Texts are the context's own: the same object at every call.
    EXPECT_EQ(&c.getNombreCiclista(9), &c.getNombreCiclista(9));
}

TEST_F(Contexto, FavoritosYClasificaciones)
{
    {
        // First stage: rating and the leader's bonus alone; no standings yet, every read bounded.
        const CContextoCarrera c(&t);
        // Stage 0: the order depends only on rating and the leader's bonus. getIndiceId must be
        // the exact inverse of getIdIndice.
        const std::vector<int> esperado = favoritosEsperados(c);
        for (int i = 0; i < c.numCiclistas(); ++i) {
            EXPECT_EQ(c.getIdIndice(i), esperado[static_cast<std::size_t>(i)]);
            EXPECT_EQ(c.getIndiceId(esperado[static_cast<std::size_t>(i)]), i);
        }
        EXPECT_EQ(c.getIdIndice(14), -1);
        EXPECT_EQ(c.getIdIndice(-1), -1);
        // Before any stage ends, every standings read gives -1, whatever position or id is passed.
        for (int x : {0, 1, -1, 1000}) {
            EXPECT_EQ(c.getTiempoGeneral(x), -1);
            EXPECT_EQ(c.getIdPuestoGeneral(x), -1);
            EXPECT_EQ(c.getTiempoPuestoGeneral(x), -1);
            EXPECT_EQ(c.getIdPuestoMontana(x), -1);
            EXPECT_EQ(c.getPuntosPuestoRegularidad(x), -1);
            EXPECT_EQ(c.getIdPuestoSprints(x), -1);
            EXPECT_EQ(c.getIdPuestoEquipo(x), -1);
            EXPECT_EQ(c.getTiempoPuestoEquipo(x), -1);
        }
    }
    // The weakest rider wins the first stage.
    std::vector<std::pair<int, int>> llegada;
    {
        const CContextoCarrera c(&t);
        // The list runs from the last favourite to the first, so the lowest-scored rider arrives
        // first and wins the stage.
        for (int i = c.numCiclistas() - 1; i >= 0; --i)
            llegada.push_back({c.getIdIndice(i), c.getIdEquipoCiclista(c.getIdIndice(i))});
    }
    ASSERT_EQ(t.empezarCarrera(), 0);
    // Each pair is a rider id and its team id, given in arrival order.
    const CResultadoLlegadaSinRol resultado(llegada);
    ASSERT_EQ(t.terminarEtapa(&resultado), 0);
    // terminarEtapa must also move the season's date on.
    ASSERT_EQ(t.getFecha(), CFecha(12, 3, 2002));

    const CContextoCarrera c(&t);
    EXPECT_EQ(c.getEtapaActual(), 1);
    const CClasificaciones& cl = *t.getCarreraActual()->getClasificaciones();
    const int n = cl.numIndGeneral();
    ASSERT_GT(n, 0);
    // The stage winner leads the overall standings, and their position and time match the
    // classification.
    EXPECT_EQ(c.getIdPuestoGeneral(0), llegada[0].first);
    EXPECT_EQ(c.getPuestoGeneral(llegada[0].first), 0);
    EXPECT_EQ(c.getTiempoGeneral(llegada[0].first), cl.getIndGeneral(0)->valor);
    EXPECT_EQ(c.getTiempoPuestoGeneral(n - 1), cl.getIndGeneral(n - 1)->valor);
    // Past the end of a short classification.
    EXPECT_EQ(c.getIdPuestoGeneral(n), -1);
    EXPECT_EQ(c.getTiempoPuestoGeneral(n), -1);
    // Rider 24 is not in the race, so it has no overall place.
    EXPECT_EQ(c.getPuestoGeneral(24), -1);
    // Teams are keyed by team id.
    ASSERT_GT(cl.numEquiposGeneral(), 0);
    // Team reads take team ids, not indices, and must match the classification's first team.
    const int equipo = cl.getEquiposGeneral(0)->idEquipo;
    EXPECT_EQ(c.getIdPuestoEquipo(0), equipo);
    EXPECT_EQ(c.getPuestoEquipo(equipo), 0);
    EXPECT_EQ(c.getTiempoEquipo(equipo), cl.getEquiposGeneral(0)->valor);
    EXPECT_EQ(c.getIdPuestoEquipo(cl.numEquiposGeneral()), -1);
    EXPECT_EQ(c.getPuestoEquipo(99), -1);
    // The leader moves up among the favourites.
    const std::vector<int> esperado = favoritosEsperados(c);
    for (int i = 0; i < c.numCiclistas(); ++i)
        EXPECT_EQ(c.getIdIndice(i), esperado[static_cast<std::size_t>(i)]);
}

TEST_F(Contexto, EtapaYTramos)
{
    // Closing race 7's first stage with no arrivals moves the context on to stage index 1.
    ASSERT_EQ(t.terminarEtapa(&vacio), 0);
    const CContextoCarrera c(&t);
    EXPECT_EQ(c.getEtapaActual(), 1);
    EXPECT_EQ(c.getTipoEtapa(), 1);
    EXPECT_EQ(c.getSimulador(), "cursos/etapa2.bin");
    EXPECT_EQ(c.getLongitudEtapa(), 50000);
    ASSERT_EQ(c.numTramos(), 4);
    // Each row gives the expected outputs for one route event. Rows 4 and -1 are out of range.
    const struct {
        int tramo;
        const char* nombre;
        int tipo;
        int inicio, fin;
        bool kilometros;
        int alturaInicio, alturaFin;
        bool alturas;
    } tramos[] = {
        {0, "Sortida", EV_NULL, 0, 0, false, 100, 100, true},
        {1, "Coll Gran", EV_PRT1, 10000, 20000, true, 200, 900, true},
        {2, "Revers", EV_MVOL, 30000, 25000, false, 0, 0, true},
        {3, "Meta", EV_MFIN, 50000, 50000, false, 300, 300, true},
        {4, "", 0, 0, 0, false, 0, 0, false},
        {-1, "", 0, 0, 0, false, 0, 0, false},
    };
    // The outputs start at -7, and the table expects values to be written to them even when a read
    // returns false: rows 4 and -1 expect 0 from both reads.
    for (const auto& x : tramos) {
        EXPECT_EQ(c.getNombreTramo(x.tramo), x.nombre);
        EXPECT_EQ(c.getTipoTramo(x.tramo), x.tipo);
        int a = -7, b = -7;
        // The kilometres read returns true only for Coll Gran. Revers, whose end comes before its
        // start, and the zero-length Sortida and Meta events still write their start and end.
        EXPECT_EQ(c.getKilometrosTramo(x.tramo, &a, &b), x.kilometros) << x.tramo;
        EXPECT_EQ(a, x.inicio);
        EXPECT_EQ(b, x.fin);
        EXPECT_EQ(c.getAlturasTramo(x.tramo, &a, &b), x.alturas) << x.tramo;
        EXPECT_EQ(a, x.alturaInicio);
        EXPECT_EQ(b, x.alturaFin);
    }
    const struct {
        int metro;
        const char* nombre;
    } metros[] = {{0, "Sortida"}, {15000, "Coll Gran"}, {20000, "Coll Gran"}, {27000, ""}, {50000, "Meta"}, {-5, ""}};
    for (const auto& m : metros)
        EXPECT_EQ(c.getNombreTramoEnMetro(m.metro), m.nombre) << m.metro;
    EXPECT_EQ(c.numAvituallamientos(), 1);
    EXPECT_EQ(c.getAvituallamiento(0), 25000);
    EXPECT_EQ(c.numCronos(), 2);
    EXPECT_EQ(c.getCrono(1), 40000);
    int nulo = 5;
    // getNulo returns the pointer it was given and writes 0 through it.
    EXPECT_EQ(c.getNulo(1, 2, &nulo), &nulo);
    EXPECT_EQ(nulo, 0);
}

// Race 7 has three stages. The player's rider 5 wins the first two and leads; on the last day he loses ten minutes
// and team 3's rider 19, second twice, takes the race. Morale (the small season's rules: a stage +5, the race +20,
// losing a race while leading it -10) starts at 99: rider 5 ends at 89, rider 19 and rider 4, who led nothing,
// at 99.
TEST_F(Contexto, ElLiderQuePierdeLaCarreraPierdeMoral)
{
    const std::vector<int> orden = {5, 19, 1, 2, 3, 4, 6, 7, 8, 9, 20, 21, 22, 23};
    // Ids from 19 upward belong to team 3; the rest belong to team 1.
    const auto equipo = [](int id) { return id >= 19 ? 3 : 1; };
    // Builds one finish-line event. Riders in the given order each arrive 1000 after the previous
    // one, starting at 3601000. The loser, if any, arrives after the last rider plus minutos ×
    // 60000.
    const auto etapa = [&](int perdedor, int minutos) {
        CResultadoFalso::Meta meta{EV_MFIN, {}};
        int tiempo = 3600000;
        for (int id : orden)
            if (id != perdedor)
                meta.pasos.push_back({id, equipo(id), tiempo += 1000});
        if (perdedor >= 0)
            meta.pasos.push_back({perdedor, equipo(perdedor), tiempo + minutos * 60000});
        return std::vector<CResultadoFalso::Meta>{meta};
    };
    class CTodosTerminan : public CResultadoFalso {
    public:
        using CResultadoFalso::CResultadoFalso;
        // Every rider is reported as finished.
        bool haTerminado(int) const override { return true; }
    };
    ASSERT_EQ(t.empezarCarrera(), 0);
    for (int dia = 0; dia < 3; ++dia) {
        ASSERT_NE(t.getCarreraActual(), nullptr);
        ASSERT_EQ(t.getCarreraActual()->getId(), 7);
        // Only on the third day does rider 5 lose time, by ten minutes.
        const CTodosTerminan r(etapa(dia == 2 ? 5 : -1, 10));
        // The reference is taken before the stage closes and read after it, so the same
        // classification object must hold the updated standings.
        const CClasificaciones& cl = *t.getCarreraActual()->getClasificaciones();
        ASSERT_EQ(t.terminarEtapa(&r), 0);
        if (dia < 2) {
            // After the first two stages rider 5 leads. After the third, rider 19 leads instead.
            ASSERT_EQ(cl.getIndGeneral(0)->idCorredor, 5) << "day " << dia;
        } else {
            ASSERT_EQ(cl.getIndGeneral(0)->idCorredor, 19);
        }
    }
    // 99 + 5 + 5 − 20 on the 100 scale would not give 89, so the stage and race bonuses must be
    // capped at the 99 start before the −10 for losing the lead.
    EXPECT_EQ(t.getCorredorPorId(5)->getMoral(), 89);
    EXPECT_EQ(t.getCorredorPorId(19)->getMoral(), 99);
    EXPECT_EQ(t.getCorredorPorId(4)->getMoral(), 99);
}

TEST_F(Contexto, SinCarreraEsVacio)
{
    // Back to a day without a race.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(t.terminarEtapa(&vacio), 0);
    ASSERT_EQ(t.getCarreraActual(), nullptr);
    const CContextoCarrera c(&t);
    EXPECT_EQ(c.getCarrera(), nullptr);
    EXPECT_EQ(c.numCiclistas(), 0);
    EXPECT_EQ(c.numAlineaciones(), 0);
    EXPECT_EQ(c.numTramos(), 0);
    EXPECT_EQ(c.getOrigen(), "");
    EXPECT_EQ(c.getNombreTramo(0), "");
    EXPECT_EQ(c.getIdPuestoGeneral(0), -1);
    EXPECT_EQ(c.getIdIndice(0), -1);
    // Without a race, the context still reports the player's team.
    EXPECT_EQ(c.getIdEquipoJugador(), 1);
    // A context built on a null season gives no riders, team -1 for the player and empty names.
    const CContextoCarrera nulo(nullptr);
    EXPECT_EQ(nulo.numCiclistas(), 0);
    EXPECT_EQ(nulo.getIdEquipoJugador(), -1);
    EXPECT_EQ(nulo.getNombreEquipo(1), "");
}

} // namespace
