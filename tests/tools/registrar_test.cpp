// The registrar that ./play.sh runs: it answers --help, and neither a bad argument nor a folder that holds no
// install touches the registry file; an install folder is recorded as an absolute path the game can put in front of
// its relative ones.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "carpeta_temporal.h"

namespace {

class Registrar : public ::testing::Test {
protected:
    void SetUp() override
    {
        tmp.escribir("registry.ini", kAnterior);
        tmp.escribir("install/Strings.txt", "APPN=Rodalia\n");
        tmp.crearCarpeta("vacia");
    }

    // The registrar's exit code, run from the temporary folder with the test's registry file.
    int registrar(const std::string& argumentos)
    {
        const std::string orden = "cd '" + tmp.ruta() + "' && RODALIA_REGISTRY='" + tmp / "registry.ini" + "' '" +
                                  RODALIA_REGISTRAR + "' " + argumentos + " >salida.txt 2>errores.txt";
        const int estado = std::system(orden.c_str());
        return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    }

    static constexpr const char* kAnterior = "[HKEY_LOCAL_MACHINE/Software/Brasvent/PCRodalia]\nszDirInstall=/antes/\n";
    CarpetaTemporal tmp;
};

TEST_F(Registrar, RefusesWhatIsNoInstallFolderAndLeavesTheRegistryAsItWas)
{
    struct Caso {
        const char* argumentos;
        int codigo;
    };
    const Caso casos[] = {
        {"", 2},                  // no folder
        {"install install", 2},   // two folders
        {"--verbose", 2},         // an option it does not have
        {"''", 2},                // an empty name
        {"vacia", 1},             // a folder without the game's text table
        {"no-such-folder", 1},    // nothing there
        {"install/Strings.txt", 1}, // a file, not a folder
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(registrar(c.argumentos), c.codigo) << c.argumentos;
        EXPECT_FALSE(tmp.leer("errores.txt").empty()) << c.argumentos;
        EXPECT_EQ(tmp.leer("registry.ini"), kAnterior) << c.argumentos;
    }
}

TEST_F(Registrar, HelpSaysHowToUseItAndRecordsNothing)
{
    for (const char* opcion : {"--help", "-h"}) {
        EXPECT_EQ(registrar(opcion), 0) << opcion;
        EXPECT_NE(tmp.leer("salida.txt").find("usage: registrar INSTALL_FOLDER"), std::string::npos) << opcion;
        EXPECT_EQ(tmp.leer("registry.ini"), kAnterior) << opcion;
    }
}

TEST_F(Registrar, RecordsAnInstallFolderAsAnAbsolutePathEndingInASeparator)
{
    ASSERT_EQ(registrar("./install"), 0) << tmp.leer("errores.txt");
    const std::string registro = tmp.leer("registry.ini");
    EXPECT_NE(registro.find("szDirInstall=" + tmp.ruta() + "install/\n"), std::string::npos) << registro;
    EXPECT_EQ(registro.find("/antes/"), std::string::npos) << registro;
}

} // namespace
