/*
 * Tests leerConfigVideo and escribirConfigVideo against a setup file in a temporary install
 * folder. SetUp loads a one-line string table so that the "Unknown" text exists. The reading test
 * runs table rows, each from a fresh file or none, and checks the returned flag and the three
 * fields. The writing test checks that only a confirmed choice with a known folder rewrites the
 * file, keeping its other lines, and that the result reads back.
 */
#include "app/config_video.h"

#include "carpeta_temporal.h"
#include "core/tabla_textos.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

class ConfigVideoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // CSUN supplies the "Unknown" text that the rows expect wherever a description is missing
        // or empty.
        textos.escribir("Strings.txt", "CSUN Unknown\n");
        ASSERT_TRUE(CTablaTextos::cargar((textos / "Strings.txt").c_str()));
    }
    // The table is released after every test so that each SetUp loads it fresh.
    void TearDown() override { CTablaTextos::liberar(); }

    CarpetaTemporal textos;
    CarpetaTemporal instalacion;
};

TEST_F(ConfigVideoTest, ReadsTheSavedChoiceAndSaysWhenOneIsMissing)
{
    // forzar is the expected return value. Rows that lack a value or leave it empty expect true,
    // and complete rows expect false, as "mouse not a number" does.
    struct Caso {
        const char* nombre;
        const char* contenido; // nullptr: no file
        bool forzar;
        const char* tarjeta;
        const char* dispositivo;
        unsigned char raton;
    };
    const Caso casos[] = {
        {"all three", "[Video]\nTarjetaVideoDesc=Card B\nTarjetaVideoDevice=B two\nHardwareMouse=0\n", false,
         "Card B", "B two", 0},
        {"no file", nullptr, true, "Unknown", "Unknown", 1},
        {"empty card", "[Video]\nTarjetaVideoDesc=\nTarjetaVideoDevice=B two\nHardwareMouse=1\n", true, "Unknown",
         "B two", 1},
        {"no mouse key", "[Video]\nTarjetaVideoDesc=Card B\nTarjetaVideoDevice=B two\n", true, "Card B", "B two", 1},
        {"mouse not a number", "[Video]\nTarjetaVideoDesc=A\nTarjetaVideoDevice=B\nHardwareMouse=abc\n", false, "A",
         "B", 0},
        {"mouse 7", "[Video]\nTarjetaVideoDesc=A\nTarjetaVideoDevice=B\nHardwareMouse=7\n", false, "A", "B", 1},
        {"another section", "[Audio]\nTarjetaVideoDesc=A\nTarjetaVideoDevice=B\nHardwareMouse=0\n", true, "Unknown",
         "Unknown", 1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Removing the file first means a row with no contents really has no file, not the file of
        // the previous row.
        std::filesystem::remove(instalacion / kFicheroSetup);
        if (caso.contenido != nullptr)
            instalacion.escribir(kFicheroSetup, caso.contenido);
        ConfigVideoDialogo config;
        // The 5 shows that the reader always sets the mouse flag. The rows expect only 0 or 1:
        // "abc" gives 0, 7 gives 1, and a missing key or file gives 1.
        config.ratonHardware = 5;
        EXPECT_EQ(leerConfigVideo(instalacion.ruta(), config), caso.forzar);
        EXPECT_EQ(config.descTarjeta, caso.tarjeta);
        EXPECT_EQ(config.descDispositivo, caso.dispositivo);
        EXPECT_EQ(config.ratonHardware, caso.raton);
    }
    // A description longer than its field is cut to 255 bytes.
    instalacion.escribir(kFicheroSetup, "[Video]\nTarjetaVideoDesc=" + std::string(300, 'x') + "\n");
    ConfigVideoDialogo config;
    leerConfigVideo(instalacion.ruta(), config);
    EXPECT_EQ(config.descTarjeta, std::string(255, 'x'));
}

TEST_F(ConfigVideoTest, WritesBackOnlyAConfirmedChoiceIntoAKnownInstallFolder)
{
    const std::string previo = "; kept\n[Video]\nTarjetaVideoDesc=Old\nTarjetaVideoDevice=Older\nHardwareMouse=1\n";
    struct Caso {
        const char* nombre;
        bool confirmado;
        bool carpetaConocida;
        bool escrito;
    };
    const Caso casos[] = {
        {"confirmed", true, true, true},
        {"cancelled", false, true, false},
        {"no install folder", true, false, false},
        {"neither", false, false, false},
    };
    // Relative paths land in a folder of the test's own.
    CarpetaTemporal trabajo;
    // Moving the working directory means a write with an empty folder would land in trabajo, which
    // the check after each write rules out.
    const auto anterior = std::filesystem::current_path();
    std::filesystem::current_path(trabajo.ruta());
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        instalacion.escribir(kFicheroSetup, previo);
        // An empty folder means no known install folder, and the write must then be refused.
        const std::string dir = caso.carpetaConocida ? instalacion.ruta() : "";
        EXPECT_EQ(escribirConfigVideo(caso.confirmado, dir, "Card B", "B two", false), caso.escrito);
        EXPECT_FALSE(std::filesystem::exists(trabajo / kFicheroSetup));
        // A refused write must leave the earlier file byte for byte.
        if (!caso.escrito) {
            EXPECT_EQ(instalacion.leer(kFicheroSetup), previo);
            continue;
        }
        // The "; kept" line and the section survive, and the false mouse argument is written as 0.
        EXPECT_EQ(instalacion.leer(kFicheroSetup),
            "; kept\n[Video]\nTarjetaVideoDesc=Card B\nTarjetaVideoDevice=B two\nHardwareMouse=0\n");
        ConfigVideoDialogo config;
        // false here means the rewritten file left nothing missing.
        EXPECT_FALSE(leerConfigVideo(instalacion.ruta(), config));
        EXPECT_EQ(config.descTarjeta, "Card B");
        EXPECT_EQ(config.descDispositivo, "B two");
        EXPECT_EQ(config.ratonHardware, 0);
    }
    std::filesystem::current_path(anterior);

    // A fresh install folder gets a new file.
    CarpetaTemporal nueva;
    // A folder with no file gets a new one, and a true mouse argument reads back as 1.
    ASSERT_TRUE(escribirConfigVideo(true, nueva.ruta(), "Card A", "A one", true));
    ConfigVideoDialogo config;
    EXPECT_FALSE(leerConfigVideo(nueva.ruta(), config));
    EXPECT_EQ(config.ratonHardware, 1);
}

} // namespace
