// The standings of a race fed stage by stage, and the World Cup fed race by race.
#include "season/clasificaciones.h"
#include "season/copa_mundo.h"
#include "season/puntuaciones.h"

#include "fichero_memoria.h"
#include "resultado_falso.h"
#include "script_texto.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Lista = std::vector<CEntradaClasificacion>;
using C = CClasificaciones;
using Meta = CResultadoFalso::Meta;

// Mountain: special .. fourth category by column; sprints; points (finish, sprint); World Cup.
const char* const kPuntos = R"(
.SECUNDARIAS [
    .MONTANA [ [ 10 8 6 4 2 ] [ 5 4 3 2 1 ] ]
    .METAS_VOLANTES [ 3 2 1 ]
    .REGULARIDAD [ [ 20 4 ] [ 15 2 ] [ 10 1 ] ]
]
.COPA_MUNDO [ 50 30 20 ]
)";

// Riders 1, 2, 3 and 7 ride for team 10, riders 4 and 5 for team 20, rider 6 for team 30.
int equipo(int corredor)
{
    return corredor == 4 || corredor == 5 ? 20 : corredor == 6 ? 30 : 10;
}

// A checkpoint passed by these riders in this order; times only matter at the finish.
Meta meta(int tipo, std::vector<std::pair<int, int>> corredoresYTiempos)
{
    Meta m{tipo, {}};
    for (const auto& [corredor, tiempo] : corredoresYTiempos)
        m.pasos.push_back({corredor, equipo(corredor), tiempo});
    return m;
}

Meta paso(int tipo, std::vector<int> corredores)
{
    std::vector<std::pair<int, int>> conTiempo;
    for (int c : corredores)
        conTiempo.emplace_back(c, 0);
    return meta(tipo, conTiempo);
}

// Rider-keyed entries {rider, value}; the team follows from the rider.
Lista corredores(std::vector<std::pair<int, int>> v)
{
    Lista l;
    for (const auto& [corredor, valor] : v)
        l.push_back({equipo(corredor), corredor, valor});
    return l;
}

const char* const kNombres[C::kNumListas] = {"stage individual", "stage mountain", "stage sprints", "stage points",
    "overall individual", "overall mountain", "overall sprints", "overall points", "stage teams", "overall teams"};

void comprobar(const CClasificaciones& c, const Lista (&esperadas)[C::kNumListas])
{
    for (int l = 0; l < C::kNumListas; ++l)
        EXPECT_EQ(c.getLista(l), esperadas[l]) << kNombres[l];
}

// Stage 1: a second-category climb, then the finish; rider 1 and 4 finish together.
const CResultadoFalso kEtapa1({
    paso(EV_NULL, {6, 5, 4}),
    paso(EV_PRT2, {4, 1, 6, 2, 3, 5}),
    meta(EV_MFIN, {{1, 1000}, {4, 1000}, {2, 1005}, {6, 1010}, {3, 1020}, {5, 1030}}),
});

// Stage 2: two intermediate sprints, a fourth-category climb; rider 6 (all of team 30) does not finish.
const CResultadoFalso kEtapa2({
    paso(EV_MVOL, {2, 5, 1, 3, 4, 6}),
    paso(EV_MVOL, {5, 2, 4, 1, 3, 6}),
    paso(EV_PRT4, {3, 5, 6, 1, 2, 4}),
    meta(EV_MFIN, {{5, 2000}, {3, 2000}, {1, 2004}, {2, 2010}, {4, 2050}}),
});

TEST(Clasificaciones, TresEtapasListaPorLista)
{
    const CPuntuaciones puntos(scriptDeTexto(kPuntos));
    CClasificaciones c(&puntos);

    // The first stage copies every stage list into its overall list.
    c.actualizar(&kEtapa1);
    const Lista tras1[C::kNumListas] = {
        corredores({{1, 1000}, {4, 1000}, {2, 1005}, {6, 1010}, {3, 1020}, {5, 1030}}),
        corredores({{4, 6}, {1, 3}, {6, 0}, {2, 0}, {3, 0}, {5, 0}}),
        {},
        corredores({{1, 20}, {4, 15}, {2, 10}, {6, 0}, {3, 0}, {5, 0}}),
        corredores({{1, 1000}, {4, 1000}, {2, 1005}, {6, 1010}, {3, 1020}, {5, 1030}}),
        corredores({{4, 6}, {1, 3}, {6, 0}, {2, 0}, {3, 0}, {5, 0}}),
        {},
        corredores({{1, 20}, {4, 15}, {2, 10}, {6, 0}, {3, 0}, {5, 0}}),
        {{30, 1, 1010}, {20, 2, 2030}, {10, 3, 3025}},
        {{30, 1, 1010}, {20, 2, 2030}, {10, 3, 3025}},
    };
    comprobar(c, tras1);

    // Each sprint adds its points once in the sprints list and once in the points list; the non-finisher leaves
    // every overall list, and his team, without finishers, the team list.
    c.actualizar(&kEtapa2);
    const Lista tras2[C::kNumListas] = {
        corredores({{5, 2000}, {3, 2000}, {1, 2004}, {2, 2010}, {4, 2050}}),
        corredores({{3, 2}, {5, 1}, {1, 0}, {2, 0}, {4, 0}}),
        corredores({{2, 5}, {5, 5}, {1, 1}, {4, 1}, {3, 0}}),
        corredores({{5, 20 + 2 + 4}, {3, 15}, {1, 10 + 1}, {2, 4 + 2}, {4, 1}}),
        corredores({{1, 3004}, {2, 3015}, {3, 3020}, {5, 3030}, {4, 3050}}),
        corredores({{4, 6}, {1, 3}, {3, 2}, {5, 1}, {2, 0}}),
        corredores({{2, 5}, {5, 5}, {1, 1}, {4, 1}, {3, 0}}),
        corredores({{1, 31}, {5, 26}, {4, 16}, {2, 16}, {3, 15}}),
        {{20, 2, 4050}, {10, 3, 6014}},
        {{20, 2, 6080}, {10, 3, 9039}},
    };
    comprobar(c, tras2);

    // A stage without a finish empties the stage lists and keeps the overall ones.
    const CResultadoFalso sinLlegada({paso(EV_MVOL, {1, 2, 3}), paso(EV_PRT1, {3, 2, 1})});
    c.actualizar(&sinLlegada);
    Lista tras3[C::kNumListas];
    for (int l : {C::IND_GENERAL, C::MONTANA_GENERAL, C::SPRINTS_GENERAL, C::REGULARIDAD_GENERAL, C::EQUIPOS_GENERAL})
        tras3[l] = tras2[l];
    comprobar(c, tras3);
}

TEST(Clasificaciones, EtapasQueNoCambianLaGeneral)
{
    const CPuntuaciones puntos(scriptDeTexto(kPuntos));
    const struct {
        const char* caso;
        CResultadoFalso resultado;
    } casos[] = {
        {"no finish", CResultadoFalso({paso(EV_PRT1, {1, 2})})},
        {"no checkpoints", CResultadoFalso()},
        // A free stage, or a simulated mountain finish without a climb: the finish list is empty.
        {"finish without arrivals", CResultadoFalso({paso(EV_MVOL, {1, 2}), paso(EV_MFIN, {})})},
        {"unclassified list only", CResultadoFalso({paso(EV_NULL, {1, 2})})},
    };
    for (const auto& k : casos) {
        CClasificaciones c(&puntos);
        c.actualizar(&kEtapa1);
        Lista antes[C::kNumListas];
        for (int l = 0; l < C::kNumListas; ++l)
            antes[l] = c.getLista(l);
        c.actualizar(&k.resultado);
        for (int l = 0; l < C::kNumListas; ++l) {
            const bool general = (l >= C::IND_GENERAL && l <= C::REGULARIDAD_GENERAL) || l == C::EQUIPOS_GENERAL;
            EXPECT_EQ(c.getLista(l), general ? antes[l] : Lista{}) << k.caso << ": " << kNombres[l];
        }
    }

    // A null result changes nothing at all.
    CClasificaciones c(&puntos);
    c.actualizar(&kEtapa1);
    const Lista etapa = c.getLista(C::IND_ETAPA);
    c.actualizar(nullptr);
    EXPECT_EQ(c.getLista(C::IND_ETAPA), etapa);
}

TEST(Clasificaciones, CasosDeLaGeneral)
{
    const CPuntuaciones puntos(scriptDeTexto(kPuntos));

    // A team counts its first three finishers only; a fourth is skipped.
    {
        CClasificaciones c(&puntos);
        const CResultadoFalso r({meta(EV_MFIN, {{1, 100}, {2, 110}, {7, 120}, {4, 125}, {3, 130}})});
        c.actualizar(&r);
        EXPECT_EQ(c.getLista(C::EQUIPOS_ETAPA), (Lista{{20, 1, 125}, {10, 3, 330}}));
    }
    // A rider absent at the first stage is never added to the overall lists; a time trial's overall list is
    // ordered by time even on the first stage.
    {
        CClasificaciones c(&puntos);
        const CResultadoFalso crono({meta(EV_MFIN, {{1, 300}, {2, 250}, {3, 280}})});
        c.actualizar(&crono);
        EXPECT_EQ(c.getLista(C::IND_GENERAL), corredores({{2, 250}, {3, 280}, {1, 300}}));
        const CResultadoFalso r({meta(EV_MFIN, {{7, 10}, {1, 20}, {2, 30}, {3, 40}})});
        c.actualizar(&r);
        EXPECT_EQ(c.getLista(C::IND_GENERAL), corredores({{2, 280}, {3, 320}, {1, 320}}));
        EXPECT_EQ(c.numIndEtapa(), 4);
    }
    // A stage without climbs leaves the mountain list's finishers with their points.
    {
        CClasificaciones c(&puntos);
        c.actualizar(&kEtapa1);
        const CResultadoFalso llano({meta(EV_MFIN, {{4, 10}, {1, 10}, {2, 10}, {3, 10}, {5, 10}})});
        c.actualizar(&llano);
        EXPECT_EQ(c.numMontanaEtapa(), 0);
        EXPECT_EQ(c.getLista(C::MONTANA_GENERAL), corredores({{4, 6}, {1, 3}, {2, 0}, {3, 0}, {5, 0}}));
    }
    // Places beyond the tables are worth nothing; without a points table nothing scores.
    {
        CClasificaciones c(nullptr);
        c.actualizar(&kEtapa2);
        for (const auto& e : c.getLista(C::SPRINTS_GENERAL))
            EXPECT_EQ(e.valor, 0);
        EXPECT_EQ(c.numIndGeneral(), 5);
    }
}

TEST(Clasificaciones, TiemposQueNoDesbordan)
{
    CClasificaciones c(nullptr);
    const CResultadoFalso r({meta(EV_MFIN, {{1, 2000000000}, {2, 2100000000}})});
    c.actualizar(&r);
    c.actualizar(&r);
    EXPECT_EQ(c.getIndGeneral(0)->valor, 2147483647);
    EXPECT_EQ(c.getEquiposGeneral(0)->valor, 2147483647);
}

TEST(Clasificaciones, AccesoFueraDeRango)
{
    CClasificaciones c(nullptr);
    c.actualizar(&kEtapa1);
    EXPECT_NE(c.getIndGeneral(5), nullptr);
    EXPECT_EQ(c.getIndGeneral(6), nullptr);
    EXPECT_EQ(c.getIndGeneral(-1), nullptr);
    EXPECT_EQ(c.numEntradas(10), 0);
    EXPECT_EQ(c.getEntrada(-1, 0), nullptr);
    c.vaciar();
    for (int l = 0; l < C::kNumListas; ++l)
        EXPECT_EQ(c.numEntradas(l), 0);
}

TEST(Clasificaciones, GuardadasYLeidas)
{
    const CPuntuaciones puntos(scriptDeTexto(kPuntos));
    CClasificaciones c(&puntos);
    c.actualizar(&kEtapa1);
    c.actualizar(&kEtapa2);
    CFicheroMemoria f;
    ASSERT_TRUE(c.guardar(f));
    std::size_t entradas = 0;
    for (int l = 0; l < C::kNumListas; ++l)
        entradas += c.getLista(l).size();
    EXPECT_EQ(f.datos.size(), 4 * C::kNumListas + 12 * entradas);

    CClasificaciones leidas(&puntos);
    f.posicion = 0;
    ASSERT_TRUE(leidas.cargar(f));
    for (int l = 0; l < C::kNumListas; ++l)
        EXPECT_EQ(leidas.getLista(l), c.getLista(l)) << kNombres[l];
    // The next stage goes on from the loaded standings as from the saved ones.
    leidas.actualizar(&kEtapa2);
    c.actualizar(&kEtapa2);
    for (int l = 0; l < C::kNumListas; ++l)
        EXPECT_EQ(leidas.getLista(l), c.getLista(l)) << kNombres[l];

    // A short block leaves the standings as they were.
    CClasificaciones intactas(&puntos);
    intactas.actualizar(&kEtapa1);
    const Lista general = intactas.getLista(C::IND_GENERAL);
    CFicheroMemoria corto(f.datos.substr(0, f.datos.size() - 1));
    EXPECT_FALSE(intactas.cargar(corto));
    EXPECT_EQ(intactas.getLista(C::IND_GENERAL), general);
}

// --- World Cup ---

TEST(CopaMundo, AcumulaCarreraACarrera)
{
    const CPuntuaciones puntos(scriptDeTexto(kPuntos));
    CCopaMundo copa(&puntos);

    // The first race fills the list with its top places.
    CClasificaciones carrera1(&puntos);
    carrera1.actualizar(&kEtapa1);
    carrera1.actualizar(&kEtapa2);
    copa.sumarClasificacion(carrera1);
    EXPECT_EQ(copa.getLista(), corredores({{1, 50}, {2, 30}, {3, 20}}));

    // A race of two riders scores two places; rider 1 keeps his first team though he now rides for team 20.
    CClasificaciones carrera2(&puntos);
    const CResultadoFalso r({Meta{EV_MFIN, {{4, 20, 100}, {1, 20, 110}}}});
    carrera2.actualizar(&r);
    copa.sumarClasificacion(carrera2);
    EXPECT_EQ(copa.getLista(), (Lista{{10, 1, 80}, {20, 4, 50}, {10, 2, 30}, {10, 3, 20}}));
    EXPECT_EQ(copa.getEntrada(4), nullptr);

    CFicheroMemoria f;
    ASSERT_TRUE(copa.guardar(f));
    EXPECT_EQ(f.datos.size(), 4u + 4 * 12);
    CCopaMundo leida(&puntos);
    f.posicion = 0;
    ASSERT_TRUE(leida.cargar(f));
    EXPECT_EQ(leida.getLista(), copa.getLista());
    for (const std::string& malo : {f.datos.substr(0, 30), std::string("\xFF\xFF\xFF\xFF", 4)}) {
        CCopaMundo intacta(&puntos);
        intacta.sumarClasificacion(carrera2);
        CFicheroMemoria m(malo);
        EXPECT_FALSE(intacta.cargar(m));
        EXPECT_EQ(intacta.numEntradas(), 2);
    }

    // A new season starts a new list.
    copa.vaciar();
    copa.sumarClasificacion(carrera2);
    EXPECT_EQ(copa.getLista(), (Lista{{20, 4, 50}, {20, 1, 30}}));
}

} // namespace
