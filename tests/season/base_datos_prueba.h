#pragma once
// A small game database for the career's tests, benchmarks and fuzzing harnesses: teams of the given sizes (ids 1,
// 2, ...), riders numbered from 1 in team order, then libres riders of no team, all of one country.
#include "season/base_datos_juego.h"
#include "season/fichero_base_datos.h"
#include "season/registros_bd.h"

#include <string>
#include <vector>

// The file's bytes; empty, with the reason in error, when it cannot be composed. Budgets of 1,000,000 times the
// team's number unless given.
inline std::vector<unsigned char> componerBaseDatosPrueba(
    const std::vector<int>& equipos, int libres, const std::vector<int>& presupuestos, std::string& error)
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
    if (!componerFicheroBD(bd, bytes, error))
        bytes.clear();
    return bytes;
}
