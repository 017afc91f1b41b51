/*
 * Tests the loading of a groups file at engine start. Each test writes the file into a temporary
 * folder, sets the key use_grupos_file, and starts the engine over a four-section course with
 * riders 0..3. It then checks the groups, cells and behaviours that result, or the message logged
 * in a CRegistroErrores. Seeds are fixed in SetUp. TearDown frees the engine and clears the seeds,
 * so a loop that starts again must call motor.liberar between tries. kResto ends every valid text
 * with the second group and the "##" end mark.
 */
#include "race_ai/referee/fichero_grupos.h"

#include <string>

#include <gtest/gtest.h>

#include "carpeta_temporal.h"
#include "core/informe_error.h"
#include "fixtures_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/comp_manager.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/referee/vigilante_etapa.h"

namespace {
class FicheroGruposTest : public ::testing::Test {
protected:
    void SetUp() override { CMotorIA::fijarSemillas(4321, 8765); }
    void TearDown() override {
        motor.liberar();
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
    }
    // Rewrites scripts/grupos.txt and the settings on every call, so a loop can try several texts
    // in one folder. The result is that of motor.iniciar, with use_grupos_file set to usar.
    bool iniciar(const std::string& grupos, const std::string& usar = "1") {
        carpeta.escribir("scripts/grupos.txt", grupos);
        escribirAjustes(carpeta, ajustesPrueba({{"use_grupos_file", usar}}));
        return motor.iniciar(recorrido, contexto, "scripts/ia+.ini", carpeta.ruta());
    }
    // Dereferences getEstado without a check, so it is only valid after a successful iniciar;
    // after liberar the state is null.
    CEstadoCarrera& estado() { return *motor.getEstado(); }
    CCiclista& ciclista(int n) { return *estado().getCiclista(n); }

    CarpetaTemporal carpeta;
    // Start line at 20, the finish at 780.
    CRecorridoPrueba recorrido{{200, 200, 200, 200}, {{SALIDA, 20}, {SPRINT_ESPECIAL, 400}, {LLEGADA, 780}}};
    CContextoPrueba contexto = contextoDosEquipos(2);  // riders 0..3
    CMotorIA motor;
};

// Riders 2 and 3 in a second group; the first part of a file places riders 0 and 1.
const std::string kResto = "GRUPO 0 10 30.0 20 : COMPORTAMIENTO 5 0 ACTORES 2 0 0 | 3 2 0 @ ##";
// Each value carries its own trailing blank, so the result goes straight before "ACTORES". For
// example, parametros(2) is "1.5 1.5 ".
std::string parametros(int n) {
    std::string t;
    for (int i = 0; i < n; ++i) t += "1.5 ";
    return t;
}
}  // namespace

// "$$" opens a second behaviour block inside the same group. Type 2 gives CP_PELOTON and type 5
// gives CP_ESCAPADOS.
TEST_F(FicheroGruposTest, CarreraDesdeElFichero) {
    ASSERT_TRUE(iniciar("GRUPO 1 20 38.5 30 : COMPORTAMIENTO 2 0 ACTORES 0 0 0 | 1 2 0 @\n"
                        "$$ COMPORTAMIENTO 8 1 12.0 ACTORES @\n" +
                        kResto));
    ASSERT_TRUE(motor.comenzarCarrera());
    // With groups taken from the file, the watcher reports no start procedure.
    EXPECT_EQ(estado().getVigilante()->getTipo(), SALIDA_NINGUNA);
    CGroupManager& gm = estado().getGroupManager();
    ASSERT_EQ(gm.numGrupos(), 2);
    const CGrupo& delante = *ciclista(0).grupo;
    const CGrupo& detras = *ciclista(2).grupo;
    // The first two numbers of GRUPO are section and point, not an index: "GRUPO 1 20" gives
    // TPosicionTramo{1, 20}.
    EXPECT_EQ(delante.POS, (TPosicionTramo{1, 20}));
    EXPECT_EQ(delante.getLargo(), 30);
    EXPECT_EQ(detras.POS, (TPosicionTramo{0, 10}));
    EXPECT_EQ(ciclista(1).grupo, &delante);
    EXPECT_EQ(ciclista(3).grupo, &detras);
    // Rider 1 was written as "1 2 0", so it takes lane 2, row 0.
    EXPECT_EQ(ciclista(1).carril, 2);
    EXPECT_EQ(ciclista(1).fila, 0);
    // One behaviour for the actors of a block; a block without actors makes none.
    CCompManager& cm = estado().getCompManager();
    EXPECT_EQ(cm.getTipo(&ciclista(0)), CP_PELOTON);
    EXPECT_EQ(cm.getTipo(&ciclista(2)), CP_ESCAPADOS);
    EXPECT_EQ(cm.comportamientosDeGrupo(delante).size(), 1u);
    EXPECT_EQ(cm.comportamientosDeGrupo(delante)[0]->numMiembros(), 2);
    // The watcher follows both toward their next checkpoints, and the race runs to its end.
    EXPECT_EQ(estado().getVigilante()->getSeguido(&delante)->siguienteMeta, 1);
    EXPECT_EQ(estado().getVigilante()->getSeguido(&detras)->siguienteMeta, 0);
    // At most 5000 steps of 100; the loop stops as soon as the race reports its end.
    for (int i = 0; i < 5000 && !estado().haTerminado(); ++i) motor.update(100);
    EXPECT_TRUE(estado().haTerminado());
    EXPECT_EQ(estado().getVigilante()->getPasos(2).size(), 4u);
    EXPECT_EQ(estado().getVigilante()->getPasos(0).size(), 2u);  // the front group started past the line
}

// Each variant must load without any "FICHERO DE GRUPOS" message and must put riders 0 and 1 in
// one group. The third case shows that a whole speed (38) and a negative parameter are accepted.
TEST_F(FicheroGruposTest, FormasAdmitidas) {
    const std::string casos[] = {
        // No ":" after the length; "ACTORES" straight before "@"; six numbers without "|" are two actors.
        "GRUPO 1 20 38.5 30 COMPORTAMIENTO 2 0 ACTORES 0 0 0 1 2 0 @ " + kResto,
        "GRUPO 1 20 38.5 30 : COMPORTAMIENTO 2 0 ACTORES @ $$ COMPORTAMIENTO 2 0 ACTORES 0 0 0 | 1 2 0 @ " + kResto,
        // Nothing after "##" is read.
        "GRUPO 1 20 38 30 : COMPORTAMIENTO 0 2 1.5 -2 ACTORES 0 0 0 | 1 2 0 @ " + kResto + " GRUPO basura",
        // Twenty parameters at most.
        "GRUPO 1 20 38.5 30 COMPORTAMIENTO 2 20 " + parametros(20) + "ACTORES 0 0 0 1 2 0 @ " + kResto,
        // Line ends of either kind.
        "GRUPO 1 20 38.5 30 :\r\nCOMPORTAMIENTO 2 0\r\nACTORES 0 0 0 |\r\n1 2 0 @\r\n" + kResto,
    };
    for (const std::string& texto : casos) {
        // A fresh log for each text, so contiene only sees the messages of that case.
        CRegistroErrores registro;
        EXPECT_TRUE(iniciar(texto)) << texto;
        EXPECT_FALSE(registro.contiene("FICHERO DE GRUPOS")) << texto;
        EXPECT_EQ(ciclista(1).grupo, ciclista(0).grupo) << texto;
        motor.liberar();
    }
    // A file of "##" alone creates nothing: the set-up then fails, every rider being left out of the race.
    CRegistroErrores registro;
    // The previous iteration freed the engine, so no state is left before the "##"-only try.
    ASSERT_TRUE(motor.getEstado() == nullptr);
    EXPECT_FALSE(iniciar("##"));
    EXPECT_TRUE(registro.contiene("FICHERO DE GRUPOS: EL CICLISTA 0 NO ESTA EN NINGUN GRUPO"));
    // Not read at all while the key is 0.
    motor.liberar();
    // With the key at "0", even a text that would fail to parse lets the engine start.
    EXPECT_TRUE(iniciar("basura", "0"));
}

// A group the file gives no rider is removed at the end of the first step, as a group emptied in the race is; the
// others race on.
TEST_F(FicheroGruposTest, UnGrupoSinCiclistasSeEliminaEnElPrimerPaso) {
    // The group written first has no actors and lies furthest along. Indices follow road position,
    // not file order: the section-2 group is index 2 and is the one left empty.
    ASSERT_TRUE(iniciar("GRUPO 2 50 38.5 30 : COMPORTAMIENTO 2 0 ACTORES @\n"
                        "GRUPO 1 20 38.5 30 : COMPORTAMIENTO 2 0 ACTORES 0 0 0 | 1 2 0 @\n" +
                        kResto));
    ASSERT_TRUE(motor.comenzarCarrera());
    CGroupManager& gm = estado().getGroupManager();
    ASSERT_EQ(gm.numGrupos(), 3);
    const CGrupo* vacio = gm.getGrupo(2);
    ASSERT_TRUE(vacio->miembros.empty());
    EXPECT_TRUE(gm.porEliminar(vacio));
    // A single step of 100 is enough for the marked group to go. The two remaining groups keep
    // indices 1 and 0.
    motor.update(100);
    ASSERT_EQ(gm.numGrupos(), 2);
    EXPECT_EQ(gm.getGrupo(1), ciclista(0).grupo);
    EXPECT_EQ(gm.getGrupo(0), ciclista(2).grupo);
}

// Every text must fail to start and must log a message containing the expected text. Keywords are
// matched case-sensitively.
TEST_F(FicheroGruposTest, FicherosMalos) {
    struct Caso {
        std::string texto;
        std::string error;
    } casos[] = {
        {"grupo 1 20 38.5 30 : COMPORTAMIENTO 2 0 ACTORES 0 0 0 @ ##", "SE ESPERABA GRUPO"},
        {"GRUPO 1 20 38.5 30 : Comportamiento 2 0 ACTORES 0 0 0 @ ##", "SE ESPERABA COMPORTAMIENTO"},
        {"GRUPO 1 20 38.5 30 : COMPORTAMIENTO 2 0 ACTOR 0 0 0 @ ##", "SE ESPERABA ACTORES"},
        {"GRUPO 1 20 38.5 30 : COMPORTAMIENTO 2 0 ACTORES 0 0 0 @", "SE ESPERABA GRUPO"},  // no "##"
        {"GRUPO 1 x 38.5 30 : ##", "NUMERO NO VALIDO"},
        {"GRUPO 1 20 38.5 30 : COMPORTAMIENTO 2 0 ACTORES 0 0 @ ##", "NUMERO NO VALIDO"},
        {"GRUPO 9 20 38.5 30 : ##", "POSICION ABSURDA DE GRUPO (TRAMO 9 PUNTO 20)"},
        {"GRUPO 1 200 38.5 30 : ##", "POSICION ABSURDA DE GRUPO (TRAMO 1 PUNTO 200)"},
        {"GRUPO 3 190 38.5 30 : ##", "GRUPO DETRAS DE LA LLEGADA"},
        {"GRUPO 1 20 0 30 : ##", "VELOCIDAD"},
        {"GRUPO 1 20 38.5 0 : ##", "LARGO 0"},
        {"GRUPO 1 20 38.5 601 : ##", "LARGO 601"},
        {"GRUPO 1 20 38.5 30 : COMPORTAMIENTO 7 0 ACTORES 0 0 0 @ ##", "COMPORTAMIENTO ABSURDO 7"},
        {"GRUPO 1 20 38.5 30 : COMPORTAMIENTO 11 0 ACTORES 0 0 0 @ ##", "COMPORTAMIENTO ABSURDO 11"},
        {"GRUPO 1 20 38.5 30 : COMPORTAMIENTO 2 21 " + parametros(21) + "ACTORES @ ##",
         "NUMERO ABSURDO DE PARAMETROS 21"},
        {"GRUPO 1 20 38.5 30 : COMPORTAMIENTO 2 -1 ACTORES @ ##", "NUMERO ABSURDO DE PARAMETROS -1"},
        {"GRUPO 1 20 38.5 30 : COMPORTAMIENTO 2 0 ACTORES 4 0 0 @ ##", "CICLISTA ABSURDO 4"},
        {"GRUPO 1 20 38.5 30 : COMPORTAMIENTO 2 0 ACTORES -1 0 0 @ ##", "CICLISTA ABSURDO -1"},
        {"GRUPO 1 20 38.5 30 : COMPORTAMIENTO 2 0 ACTORES 0 0 0 | 0 4 0 @ ##", "CICLISTA 0 YA COLOCADO"},
        {"GRUPO 1 20 38.5 30 : COMPORTAMIENTO 2 0 ACTORES 0 13 0 @ ##", "CASILLA ABSURDA (13, 0)"},
        {"GRUPO 1 20 38.5 30 : COMPORTAMIENTO 2 0 ACTORES 0 0 -1 @ ##", "CASILLA ABSURDA (0, -1)"},
        {"GRUPO 1 20 38.5 30 : COMPORTAMIENTO 2 0 ACTORES 0 0 27 @ ##", "CASILLA ABSURDA (0, 27)"},
        // Ints at their limit must not overflow the check of the cell.
        {"GRUPO 1 20 38.5 30 : COMPORTAMIENTO 2 0 ACTORES 0 2147483647 0 @ ##", "CASILLA ABSURDA (2147483647, 0)"},
        {"GRUPO 1 20 38.5 30 : COMPORTAMIENTO 2 0 ACTORES 0 0 2147483647 @ ##", "CASILLA ABSURDA (0, 2147483647)"},
        {"GRUPO 1 20 38.5 30 : COMPORTAMIENTO 2 0 ACTORES 0 0 0 | 1 " + std::string(80, '5') + " 0 @ ##",
         "CASILLA ABSURDA (2147483647, 0)"},
        {"GRUPO 1 20 38.5 30 : COMPORTAMIENTO 2 0 ACTORES 0 0 0 | 1 0 2 @ ##", "CASILLA (0, 2) OCUPADA"},
    };
    for (const Caso& c : casos) {
        CRegistroErrores registro;
        EXPECT_FALSE(iniciar(c.texto)) << c.texto;
        EXPECT_TRUE(registro.contiene(c.error)) << c.texto;
        motor.liberar();
    }
}

// Exactly 9999 characters load; one more blank makes 10000 and the file is refused as too large.
TEST_F(FicheroGruposTest, TamanioYFicheroAusente) {
    std::string texto = "GRUPO 1 20 38.5 30 : COMPORTAMIENTO 2 0 ACTORES 0 0 0 | 1 2 0 @ " + kResto;
    texto.resize(9999, ' ');  // blanks after "##" are never read
    EXPECT_TRUE(iniciar(texto));
    motor.liberar();
    texto.push_back(' ');
    // This log stays alive through both the size failure and the missing-file try below, so it
    // holds both messages.
    CRegistroErrores registro;
    EXPECT_FALSE(iniciar(texto));
    EXPECT_TRUE(registro.contiene("FICHERO DE GRUPOS DEMASIADO GRANDE"));
    motor.liberar();

    // grupos_file points to a file the folder lacks, so the start fails as unavailable.
    escribirAjustes(carpeta, ajustesPrueba({{"use_grupos_file", "1"}, {"grupos_file", "scripts/no_existe.txt"}}));
    EXPECT_FALSE(motor.iniciar(recorrido, contexto, "scripts/ia+.ini", carpeta.ruta()));
    EXPECT_TRUE(registro.contiene("FICHERO DE GRUPOS NO DISPONIBLE"));
}
