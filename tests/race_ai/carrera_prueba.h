#pragma once
// A race of two teams started as one bunch on a course built in code, with both seeds fixed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "carpeta_temporal.h"
#include "fixtures_ia.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/motor_ia.h"

class CarreraPruebaTest : public ::testing::Test {
protected:
    explicit CarreraPruebaTest(CRecorridoPrueba r) : recorrido(std::move(r)) {}
    void SetUp() override { CMotorIA::fijarSemillas(1234, 5678); }
    void TearDown() override
    {
        motor.liberar();
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
    }
    // `porEquipo` riders in each of the two teams; `cambios` replaces tuning values.
    void arrancarCarrera(int porEquipo, const std::map<std::string, std::string>& cambios)
    {
        contexto = contextoDosEquipos(porEquipo);
        escribirAjustes(carpeta, ajustesPrueba(cambios));
        ASSERT_TRUE(motor.iniciar(recorrido, contexto, "scripts/ia+.ini", carpeta.ruta()));
        motor.comenzarCarrera();
    }
    CEstadoCarrera& estado() { return *motor.getEstado(); }

    CarpetaTemporal carpeta;
    CRecorridoPrueba recorrido;
    CContextoPrueba contexto = contextoDosEquipos(1);
    CMotorIA motor;
};
