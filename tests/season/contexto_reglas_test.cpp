// The race context's rules worked by hand: the race kind of every race id of its table, the favourites' bonus
// for the overall places from the second stage on (55, 45, ... 1 for the first ten, nothing after), and a route
// event that ends exactly at the stage's length.
#include "season/contexto_carrera.h"

#include "season/azar_registros.h"
#include "season/temporada.h"

#include "resultado_falso.h"
#include "script_texto.h"
#include "temporada_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A career whose race of the day is one the test wrote.
class TemporadaConCarrera : public CTemporada {
public:
    CCarrera* getCarreraActual() const override { return propia ? propia.get() : CTemporada::getCarreraActual(); }
    void inscribir(int idEquipo, const std::vector<int>& ids)
    {
        CParticipante* p = getParticipanteDeEquipo(idEquipo);
        p->inscribir(propia.get(), viajes_.get());
        ASSERT_TRUE(p->setAlineacion(ids.data(), static_cast<int>(ids.size()), propia->getId()));
    }
    std::unique_ptr<CCarrera> propia;
};

std::string fechaScript(const CFecha& f)
{
    return std::to_string(f.getDia()) + " " + std::to_string(f.getMes()) + " " + std::to_string(f.getAnio());
}

// A race of the given id and stages starting on that date; every stage flat with the given route events.
std::unique_ptr<CCarrera> carrera(int id, const CFecha& inicio, int etapas, const std::string& tramos = "")
{
    std::string texto = ".CARRERA [ .ID " + std::to_string(id) + " .NOMBRE R .IDPAIS 34 .MAX_EQUIPO 9 .CLASE 3 .FECHA_INICIO [ " +
                        fechaScript(inicio) + " ] .ETAPAS [ ";
    for (int i = 0; i < etapas; ++i)
        texto += "[ .TIPO LLAN .ORIGEN A .DESTINO B .TRAMOS [ " + tramos + " ] ] ";
    return std::make_unique<CCarrera>(scriptDeTexto(texto + "] ]"), nullptr);
}

class ContextoReglas : public Temporada {
protected:
    // The player's team 1 and team 2 with all their riders in a 12-stage race whose stage of the day is the given
    // index.
    static void dosEquiposEnUnaVuelta(TemporadaConCarrera& t, int indiceEtapa)
    {
        semillaParticipantes().setSemilla(31);
        semillaCorredores().setSemilla(32);
        ASSERT_TRUE(t.cargar());
        ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
        t.propia = carrera(21, t.getFecha() + (-indiceEtapa), 12);
        for (int equipo : {1, 2}) {
            std::vector<int> ids;
            for (const auto& c : t.getParticipanteDeEquipo(equipo)->getCorredores())
                ids.push_back(c->getId());
            t.inscribir(equipo, ids);
        }
    }
};

TEST_F(ContextoReglas, TipoDeCarreraPorSuId)
{
    const struct {
        int id, tipo;
    } casos[] = {{13, 2}, {14, 3}, {15, 1}, {12, 0}, {16, 0}, {0, 0}, {1, 0}, {3, 0}, {7, 0}, {-1, 0}, {113, 0}};
    for (const auto& caso : casos) {
        TemporadaConCarrera t;
        t.propia = carrera(caso.id, t.getFecha(), 1);
        const CContextoCarrera c(&t);
        EXPECT_EQ(c.getTipoCarrera(), caso.tipo) << "race id " << caso.id;
    }
}

TEST_F(ContextoReglas, UnTramoQueAcabaJustoEnLaLongitudDeLaEtapaEsValido)
{
    TemporadaConCarrera t;
    // 50 km from the first route event's start to the last one's end.
    t.propia = carrera(5, t.getFecha(), 1,
        "[ .NOMBRE a .EVENTO NULL .KILOMETRO [ 0 0 ] ] [ .NOMBRE b .EVENTO PRT1 .KILOMETRO [ 10 50 ] ] "
        "[ .NOMBRE c .EVENTO PRT2 .KILOMETRO [ 20 51 ] ] [ .NOMBRE d .EVENTO MVOL .KILOMETRO [ 30 49 ] ] "
        "[ .NOMBRE e .EVENTO MFIN .KILOMETRO [ 50 50 ] ]");
    const CContextoCarrera c(&t);
    ASSERT_EQ(c.getLongitudEtapa(), 50000);
    const struct {
        int tramo, inicio, fin;
        bool valido;
    } casos[] = {
        {1, 10000, 50000, true},  // ends at the length
        {2, 20000, 51000, false}, // beyond it
        {3, 30000, 49000, true},
        {4, 50000, 50000, false}, // starts where it ends
    };
    for (const auto& caso : casos) {
        int a = -1, b = -1;
        EXPECT_EQ(c.getKilometrosTramo(caso.tramo, &a, &b), caso.valido) << caso.tramo;
        EXPECT_EQ(a, caso.inicio) << caso.tramo;
        EXPECT_EQ(b, caso.fin) << caso.tramo;
    }
}

TEST_F(ContextoReglas, LosFavoritosSumanLaBonificacionDeSuPuestoEnLaGeneral)
{
    // The bonus of the overall places from the second stage on, by place: the last of the first n (at most ten)
    // gets 1, the one before 3, then 6, 10, ...: on the eleventh stage (n = 10) 55 for the leader, 45 for the
    // second, 1 for the tenth and nothing for the eleventh.
    const int bonus[11] = {55, 45, 36, 28, 21, 15, 10, 6, 3, 1, 0};
    const int bonusSegunda[] = {3, 1, 0};  // n = 2
    const struct {
        int indiceEtapa;
        const int* tabla;
        int puestos;
    } casos[] = {{10, bonus, 11}, {11, bonus, 11}, {2, bonusSegunda, 3}, {0, nullptr, 0}};
    for (const auto& caso : casos) {
        SCOPED_TRACE("stage index " + std::to_string(caso.indiceEtapa));
        TemporadaConCarrera t;
        ASSERT_NO_FATAL_FAILURE(dosEquiposEnUnaVuelta(t, caso.indiceEtapa));
        std::vector<int> todos;
        {
            const CContextoCarrera c(&t);
            ASSERT_EQ(c.getEtapaActual(), caso.indiceEtapa);
            ASSERT_EQ(c.numCiclistas(), 18);
            for (int i = 0; i < c.numCiclistas(); ++i)
                todos.push_back(c.getIdCiclista(i));
            // The weakest riders lead the overall standings, so that the bonuses turn the order over.
            std::stable_sort(todos.begin(), todos.end(),
                             [&](int a, int b) { return c.getMediaCiclista(a) < c.getMediaCiclista(b); });
        }
        std::vector<std::pair<int, int>> llegada;
        for (int id : todos)
            llegada.push_back({id, t.getCorredor(id)->getEquipo()->getId()});
        if (caso.indiceEtapa > 0) {
            const CResultadoLlegada resultado(llegada);
            t.propia->terminarEtapa(&resultado);
        }

        const CContextoCarrera c(&t);
        auto puntos = [&](int id) {
            const int puesto = c.getPuestoGeneral(id);
            int p = c.getMediaCiclista(id) + (c.getRolCiclista(id) == 0 ? 10 : 0);
            if (caso.tabla != nullptr && puesto >= 0 && puesto < caso.puestos)
                p += caso.tabla[puesto];
            return p;
        };
        if (caso.indiceEtapa > 0) {
            ASSERT_EQ(c.getIdPuestoGeneral(0), todos[0]);
            ASSERT_EQ(c.getIdPuestoGeneral(10), todos[10]);
        }
        std::set<int> vistos;
        for (int i = 0; i < c.numCiclistas(); ++i) {
            const int id = c.getIdIndice(i);
            EXPECT_TRUE(vistos.insert(id).second) << id;
            EXPECT_EQ(c.getIndiceId(id), i);
            if (i > 0) {
                EXPECT_GE(puntos(c.getIdIndice(i - 1)), puntos(id)) << "favourite " << i;
            }
        }
        EXPECT_EQ(vistos.size(), 18u);
    }
}

TEST_F(ContextoReglas, LaBonificacionDelLiderYDelSegundoDecideSuOrdenPorUnPunto)
{
    // The test database's riders 1-18 in two line-ups; their overall ratings, and team 1's line-up makes rider 9
    // its leader (10 more). On the eleventh and twelfth stages the bonus is 55 for the leader and 45 for the second,
    // so a leader whose score is 9 below the second's ends a point ahead of him, and one 11 below a point behind.
    const int media[19] = {0, 57, 58, 58, 59, 60, 60, 61, 61, 62, 63, 63, 64, 64, 65, 66, 66, 67, 67};
    const struct {
        int indiceEtapa;
        std::vector<int> general;                 // the overall standings after the first two, in id order
        std::vector<std::vector<int>> favoritos;  // groups of equal scores, highest first
    } casos[] = {
        // Leader 1: 57 + 55 = 112; second 15: 66 + 45 = 111; then 2: 58 + 36, 3: 58 + 28, 4: 59 + 21, 5: 60 + 15,
        // 6: 60 + 10, 7: 61 + 6, 8: 61 + 3, 9: 62 + 10 + 1 = 73, 10: 63 and the rest without a bonus.
        {10, {1, 15}, {{1}, {15}, {2}, {3}, {4}, {5}, {9}, {6}, {7, 17, 18}, {16}, {14}, {8, 12, 13}, {10, 11}}},
        // Leader 7: 61 + 55 = 116; second 9: 72 + 45 = 117; then 1: 57 + 36, 2: 58 + 28, 3: 58 + 21, 4: 59 + 15,
        // 5: 60 + 10, 6: 60 + 6, 8: 61 + 3, tenth 10: 63 + 1, eleventh 11: 63 and nothing.
        {11, {7, 9}, {{9}, {7}, {1}, {2}, {3}, {4}, {5}, {17, 18}, {6, 15, 16}, {14}, {8, 10, 12, 13}, {11}}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE("stage index " + std::to_string(caso.indiceEtapa));
        TemporadaConCarrera t;
        ASSERT_NO_FATAL_FAILURE(dosEquiposEnUnaVuelta(t, caso.indiceEtapa));
        {
            const CContextoCarrera c(&t);
            ASSERT_EQ(c.numCiclistas(), 18);
            for (int id = 1; id <= 18; ++id) {
                ASSERT_EQ(c.getMediaCiclista(id), media[id]) << "rider " << id;
                ASSERT_EQ(c.getRolCiclista(id) == 0, id == 9) << "rider " << id;
            }
        }
        std::vector<int> orden = caso.general;
        for (int id = 1; id <= 18; ++id)
            if (std::find(orden.begin(), orden.end(), id) == orden.end())
                orden.push_back(id);
        std::vector<std::pair<int, int>> llegada;
        for (int id : orden)
            llegada.push_back({id, t.getCorredor(id)->getEquipo()->getId()});
        const CResultadoLlegada resultado(llegada);
        t.propia->terminarEtapa(&resultado);

        const CContextoCarrera c(&t);
        ASSERT_EQ(c.getEtapaActual(), caso.indiceEtapa);
        ASSERT_EQ(c.getIdPuestoGeneral(0), orden[0]);
        int i = 0;
        for (const auto& grupo : caso.favoritos) {
            std::set<int> vistos;
            for (std::size_t k = 0; k < grupo.size(); ++k)
                vistos.insert(c.getIdIndice(i++));
            EXPECT_EQ(vistos, std::set<int>(grupo.begin(), grupo.end())) << "favourites " << i - grupo.size() << "..";
        }
        EXPECT_EQ(i, 18);
    }
}

} // namespace
