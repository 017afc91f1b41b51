/*
 * Checks how raicesDatos turns scripts/install.ini into search roots. Each folder in
 * kCarpetasDatos resolves under the install folder or the given CD path, depending on its own key.
 * The install folder itself, with prefix "./", follows as one extra root. A missing file or the
 * build's default install folder keeps every folder at home. prepararRutasDatos registers these
 * roots with CSistemaFicheros only while the file layer is closed.
 */
#include "app/rutas_datos.h"

#include "carpeta_temporal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each data folder's flag, as one line of "scripts/install.ini" (nullptr: no key).
struct Caso {
    const char* nombre;
    const char* bandera;
    // Expected outcome: true means the folder resolves under the install folder. The table shows
    // that a missing key, "1" and "1x" count as true, while "0", "2", "abc" and "" count as false.
    bool enInstalacion;
};

TEST(RutasDatos, EachFolderFollowsItsFlagAndTheInstallFolderComesLast)
{
    const Caso casos[] = {
        {"one", "1", true},
        {"missing", nullptr, true},
        {"zero", "0", false},
        {"two", "2", false},
        {"not a number", "abc", false},
        {"empty", "", false},
        {"one with text after", "1x", true},
    };
    CarpetaTemporal instalacion;
    const std::string cd = "/media/cdrom/";
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The flag under test goes to one folder in turn; the others say 1 or 0 alternately.
        for (size_t k = 0; k < std::size(kCarpetasDatos); ++k) {
            // The same cd string is passed to raicesDatos below, so the expected paths hold
            // whichever of the two sources the code reads.
            std::string ini = "[INSTALACION]\npathCD=" + cd + "\n";
            for (size_t j = 0; j < std::size(kCarpetasDatos); ++j) {
                if (j != k)
                    ini += std::string(kCarpetasDatos[j]) + (j % 2 ? "=0\n" : "=1\n");
                else if (caso.bandera != nullptr)
                    ini += std::string(kCarpetasDatos[j]) + "=" + caso.bandera + "\n";
            }
            instalacion.escribir("scripts/install.ini", ini);
            const std::vector<RaizBusqueda> raices = raicesDatos(instalacion.ruta(), cd);
            // One root per data folder, then the install folder itself.
            ASSERT_EQ(raices.size(), std::size(kCarpetasDatos) + 1);
            for (size_t j = 0; j < std::size(kCarpetasDatos); ++j) {
                // Mirrors the file built above: even indices were written as 1 and so stay in the
                // install folder, odd ones move to the CD.
                const bool enInstalacion = j == k ? caso.enInstalacion : j % 2 == 0;
                const std::string nombre = kCarpetasDatos[j];
                EXPECT_EQ(raices[j].ruta, (enInstalacion ? instalacion.ruta() : cd) + nombre + "/") << nombre;
                EXPECT_EQ(raices[j].prefijo, nombre + "/");
            }
            EXPECT_EQ(raices.back().ruta, instalacion.ruta());
            EXPECT_EQ(raices.back().prefijo, "./");
        }
    }
}

TEST(RutasDatos, WithoutTheFileEveryFolderIsInTheInstallFolder)
{
    CarpetaTemporal instalacion;
    const std::vector<RaizBusqueda> raices = raicesDatos(instalacion.ruta(), "");
    // No install.ini and an empty CD path still give six folder roots plus the install root, with
    // gfx first and competicion sixth.
    ASSERT_EQ(raices.size(), 7u);
    EXPECT_EQ(raices[0].ruta, instalacion.ruta() + "gfx/");
    EXPECT_EQ(raices[5].ruta, instalacion.ruta() + "competicion/");
}

// The default install folder keeps everything at home.
TEST(RutasDatos, DefaultInstallFolderKeepsEveryFolderAtHome)
{
    const std::string instalacion = std::string(RODALIA_INSTALL_DIR) + "/";
    // rfind with position 0 is a prefix test, so each root must start with the install folder even
    // though a different CD path is given.
    for (const RaizBusqueda& r : raicesDatos(instalacion, "/elsewhere/"))
        EXPECT_EQ(r.ruta.rfind(instalacion, 0), 0u) << r.ruta;
}

TEST(RutasDatos, RegistersTheRootsOnceTheFileLayerSwitchesOn)
{
    CarpetaTemporal instalacion;
    CarpetaTemporal cd;
    instalacion.escribir("scripts/install.ini", "[INSTALACION]\nsnd=0\n");
    instalacion.escribir("gfx/a.txt", "install");
    cd.escribir("snd/b.txt", "disc");
    instalacion.escribir("Strings.txt", "x");
    setDirectorioInstalacion(instalacion.ruta());
    setRutaCD(cd.ruta());
    // The layer must be closed first; a second prepararRutasDatos below shows that an open layer
    // makes the call fail.
    CSistemaFicheros::cerrarTodo();
    ASSERT_TRUE(prepararRutasDatos());
    EXPECT_TRUE(CSistemaFicheros::existe("gfx/a.txt"));
    // b.txt exists only in the CD folder, so finding it proves snd=0 sent snd to the CD.
    EXPECT_TRUE(CSistemaFicheros::existe("snd/b.txt"));
    EXPECT_TRUE(CSistemaFicheros::existe("./Strings.txt"));
    // A layer already on is a failure of start-up, and the roots stay as they were.
    EXPECT_FALSE(prepararRutasDatos());
    EXPECT_TRUE(CSistemaFicheros::existe("snd/b.txt"));
    CSistemaFicheros::cerrarTodo();
    // Global paths and the layer are reset so later tests start from the defaults.
    setDirectorioInstalacion("");
    setRutaCD("");
}

} // namespace
