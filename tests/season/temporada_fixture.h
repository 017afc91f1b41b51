#pragma once
// The small season beside this file (two races, a light market) with a game database of teams of the given sizes,
// written to a temporary folder, for the career's tests.
#include "core/sistema_ficheros.h"
#include "season/fichero_base_datos.h"
#include "season/localizacion.h"
#include "season/parametros_fichajes.h"
#include "season/tablas_texturas.h"
#include "season/temporada.h"

#include "base_datos_prueba.h"

#include "carpeta_temporal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

inline std::string carpetaFixture()
{
    return RODALIA_FUENTES "/tests/season/temporada/";
}

// Teams of the given sizes (ids 1, 2, ...), riders numbered from 1 in team order, then libres riders of no team.
// Budgets of 1,000,000 times the team's number unless given.
inline std::vector<unsigned char> baseDatos(
    const std::vector<int>& equipos, int libres, const std::vector<int>& presupuestos = {})
{
    std::string error;
    const std::vector<unsigned char> bytes = componerBaseDatosPrueba(equipos, libres, presupuestos, error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

class Temporada : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz((carpetaFixture() + "scripts/").c_str(), "scripts/"));
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "db/").c_str(), "db/"));
        escribirBaseDatos({9, 9, 5}, 2);
    }
    void TearDown() override
    {
        CSistemaFicheros::cerrarTodo();
        liberarParametrosFichajes();
        // The career creates these once per run; other tests create their own.
        destruirTablaBanderas();
        destruirTablaCamisetas();
        destruirTablaLogotipos();
        liberarLocalizacion();
    }

    void escribirBaseDatos(const std::vector<int>& equipos, int libres, const std::vector<int>& presupuestos = {})
    {
        const auto bytes = baseDatos(equipos, libres, presupuestos);
        tmp.escribir("db/db/dbase.cdb", std::string(bytes.begin(), bytes.end()));
    }

    // The fixture's scripts copied into the temporary folder and read from there, so that a test can change them.
    void guionesEnTmp()
    {
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        std::filesystem::copy(carpetaFixture() + "scripts", tmp / "scripts",
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "scripts/").c_str(), "scripts/"));
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "db/").c_str(), "db/"));
    }

    // The career's saved bytes.
    std::string guardado(CTemporada& t, const std::string& nombre = "partida.sav")
    {
        EXPECT_EQ(t.guardarPartida((tmp / nombre).c_str()), 0);
        return tmp.leer(nombre);
    }

    CarpetaTemporal tmp;
};
