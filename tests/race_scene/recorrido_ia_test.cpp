// The race AI's course table built from a fixture course agrees with the course's segments and checkpoints.
#include <gtest/gtest.h>

#include "fixtures_ia.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/tabla_recorrido.h"
#include "race_scene/course/recorrido_ia.h"
#include "recorrido_prueba.h"

namespace {

using namespace recorrido_prueba;

TEST(RecorridoIA, TheAICourseTableAgreesWithTheSegments)
{
    CarpetaTemporal tmp;
    escribirMundo(tmp);
    CFlujoBytes f(binarioPrueba());
    RecursosPrueba recursos;
    CRecorrido3D r;
    ASSERT_TRUE(r.leerBinario(f, true, recursos)) << r.getError();
    const CRecorridoIA ia(r);
    CTablaRecorrido tabla;
    tabla.rellenar(ia);
    ASSERT_EQ(tabla.numTramos(), 5);
    EXPECT_EQ(tabla.totalPuntos(), 82);
    // Segments of 10, 30, 30, 10 and 2 points, starting at course points 0, 10, 40, 70, 80; turns above 0.1 rad
    // kept, gradients as stored.
    const int primeros[5] = {0, 10, 40, 70, 80};
    const float giros[5] = {0.0f, 0.2f, -0.2f, 0.0f, -0.3f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tabla.tramo(i).primerPunto, primeros[i]) << i;
        EXPECT_EQ(tabla.tramo(i).numPuntos, r.getSegmento(i)->numPuntos) << i;
        EXPECT_FLOAT_EQ(tabla.tramo(i).giro, giros[i]) << i;
    }
    EXPECT_NEAR(tabla.tramo(1).pendiente, 1.7455f, 1e-4);
    // The AI reads the course's own records: each segment's piece and its first point along that piece's road
    // (the inverted piece 1 takes its road's 30-point segment first).
    const int terrenos[5] = {0, 0, 1, 1, 2}, primerosEnPieza[5] = {0, 10, 0, 30, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ia.getSegmento(i).terreno, terrenos[i]) << i;
        EXPECT_EQ(ia.getSegmento(i).primerPunto, primerosEnPieza[i]) << i;
    }
    // Each checkpoint's course point is its segment's first point plus its point, as the course numbered it.
    ASSERT_EQ(ia.getMetas().size(), 4u);
    for (const TMetaRecorrido& m : ia.getMetas())
        EXPECT_EQ(tabla.puntoAbsoluto(m.segmento, m.punto), m.puntoGlobal) << m.tipo;
    EXPECT_EQ(ia.getSegmento(5).numPuntos, 0);
    EXPECT_EQ(ia.getSegmento(-1).numPuntos, 0);
    CSistemaFicheros::cerrarTodo();
}

// The race AI set up on the fixture course (its checkpoints put in road order: the start, a sprint at point 35 of
// piece 0, the finish at point 35 of the inverted piece 1) builds its table from the course's segments and starts.
TEST(RecorridoIA, TheRaceAIStartsOnAFixtureCourse)
{
    CarpetaTemporal tmp;
    escribirMundo(tmp);
    RecorridoFichero fichero = recorridoPrueba();
    fichero.metas = {{SALIDA, 0, 0}, {SPRINT_ESPECIAL, 0, 35}, {LLEGADA, 1, 35}};
    CFlujoBytes f(binarioPrueba(fichero));
    RecursosPrueba recursos;
    CRecorrido3D r;
    ASSERT_TRUE(r.leerBinario(f, true, recursos)) << r.getError();
    const CRecorridoIA ia(r);

    CarpetaTemporal ajustes;
    escribirAjustes(ajustes, ajustesPrueba());
    const CContextoPrueba contexto = contextoDosEquipos(3);
    CMotorIA::fijarSemillas(7, 8);
    CMotorIA motor;
    ASSERT_TRUE(motor.iniciar(ia, contexto, "scripts/ia+.ini", ajustes.ruta()));
    const CTablaRecorrido& tabla = motor.getEstado()->getTabla();
    ASSERT_EQ(tabla.numTramos(), r.getNumSegmentos());
    int primero = 0;
    for (int i = 0; i < tabla.numTramos(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tabla.tramo(i).primerPunto, primero);
        EXPECT_EQ(tabla.tramo(i).numPuntos, r.getSegmento(i)->numPuntos);
        primero += r.getSegmento(i)->numPuntos;
    }
    EXPECT_EQ(tabla.totalPuntos(), r.getNumPuntos());
    // The finish's course point is the inverted piece's first global point (40) plus 35, as the course gave it.
    EXPECT_EQ(r.getMetas()[2].puntoGlobal, 75);
    EXPECT_EQ(tabla.puntoAbsoluto(r.getMetas()[2].segmento, r.getMetas()[2].punto), 75);
    EXPECT_TRUE(motor.comenzarCarrera());
    motor.update(1000);
    motor.liberar();
    CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
    r.liberar(recursos);
    CSistemaFicheros::cerrarTodo();
}

} // namespace
