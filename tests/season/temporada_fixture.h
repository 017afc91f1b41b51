#pragma once
// The small season beside this file (two races, a light market) with a game database of teams of the given sizes,
// written to a temporary folder, for the career's tests.
#include "core/sistema_ficheros.h"
#include "season/fichero_base_datos.h"
#include "season/localizacion.h"
#include "season/parametros_fichajes.h"
#include "season/tablas_texturas.h"
#include "season/temporada.h"

#include "carpeta_temporal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::string carpetaFixture()
{
    const std::string fuente = __FILE__;
    return fuente.substr(0, fuente.find_last_of('/') + 1) + "temporada/";
}

// Teams of the given sizes (ids 1, 2, ...), riders numbered from 1 in team order, then libres riders of no team.
// Budgets of 1,000,000 times the team's number unless given.
inline std::vector<unsigned char> baseDatos(
    const std::vector<int>& equipos, int libres, const std::vector<int>& presupuestos = {})
{
    CBaseDatosJuego bd;
    CPaisBD* pais = bd.nuevoPais();
    pais->setId(34);
    pais->setNombre("Spain");
    int id = 1;
    for (std::size_t e = 0; e < equipos.size(); ++e) {
        CEquipoBD* equipo = bd.nuevoEquipo();
        equipo->setId(static_cast<int>(e) + 1);
        equipo->setNombreCorto(("T" + std::to_string(e + 1)).c_str());
        equipo->setNombreLargo(("Team " + std::to_string(e + 1)).c_str());
        equipo->setPresupuesto(e < presupuestos.size() ? presupuestos[e] : 1000000 * static_cast<int>(e + 1));
        equipo->setIdPais(34);
        for (int i = 0; i < equipos[e]; ++i)
            equipo->agregarCorredor(id + i);
        id += equipos[e];
    }
    const int total = id - 1 + libres;
    for (int i = 1; i <= total; ++i) {
        CCorredorBD* c = bd.nuevoCorredor();
        c->setId(i);
        c->setNombreCorto(("Rider " + std::to_string(i)).c_str());
        c->setNombreLargo(("Rider Long " + std::to_string(i)).c_str());
        const int nacimiento[3] = {1975 + i % 8, 3, 15};
        c->setFechaNacimiento(nacimiento);
        c->setIdPais(34);
        c->setSubida(50 + i % 30);
        c->setLlano(55 + i % 20);
        c->setSprint(40 + i % 40);
        c->setDescenso(60);
        c->setCrono(45 + i % 35);
        c->setRol(1);
    }
    std::vector<unsigned char> bytes;
    std::string error;
    EXPECT_TRUE(componerFicheroBD(bd, bytes, error)) << error;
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

    // The career's saved bytes.
    std::string guardado(CTemporada& t, const std::string& nombre = "partida.sav")
    {
        EXPECT_EQ(t.guardarPartida((tmp / nombre).c_str()), 0);
        return tmp.leer(nombre);
    }

    CarpetaTemporal tmp;
};
