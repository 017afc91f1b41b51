/*
 * Builds field texts of a given number of teams and riders and checks that CContextoCampo::leer
 * accepts fields up to kMaxCorredores riders and refuses larger ones, with a message naming the
 * refused line and the cap.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/runner/campo_etapa.h"

namespace {

// n teams of m riders each, one line per team and per rider.
std::string campo(int equipos, int porEquipo)
{
    std::string texto;
    for (int e = 0; e < equipos; ++e) {
        texto += "EQUIPO Equipo " + std::to_string(e) + "\n";
        for (int c = 0; c < porEquipo; ++c)
            texto += "1 60 60 60 60 60 60 99 50 50 50 50 Corredor " + std::to_string(c) + "\n";
    }
    return texto;
}

TEST(CampoEtapa, NoMasCorredoresNiEquiposDeLosQueCabenEnUnaCarrera)
{
    constexpr int kMax = CContextoCampo::kMaxCorredores;
    struct Caso {
        int equipos, porEquipo;
        bool leido;
        int lineaError; // the line named by the refusal
    };
    const Caso casos[] = {
        {10, kMax / 10, true, 0},
        {1, kMax, true, 0},
        {1, kMax + 1, false, kMax + 2},
        {20, kMax / 10, false, 10 * (kMax / 10 + 1) + 2},
        {kMax, 0, false, 0},
        {kMax + 1, 0, false, kMax + 1},
    };
    for (const Caso& c : casos) {
        std::vector<TEquipoCampo> equipos;
        std::string error;
        EXPECT_EQ(CContextoCampo::leer(campo(c.equipos, c.porEquipo), equipos, error), c.leido)
            << c.equipos << "x" << c.porEquipo;
        // A zero line means the message is not checked.
        if (c.lineaError > 0) {
            EXPECT_NE(error.find(std::to_string(c.lineaError)), std::string::npos) << error;
            EXPECT_NE(error.find(std::to_string(kMax)), std::string::npos) << error;
        }
    }
}

} // namespace
