#include "platform/registro.h"

#include "carpeta_temporal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace plataforma;

// Points the registry at a file of the test's folder, and puts the environment back afterwards.
class Registro : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* v : {kVariableRegistro, "XDG_CONFIG_HOME", "HOME"}) {
            const char* actual = std::getenv(v);
            guardadas_.push_back({v, actual ? std::optional<std::string>(actual) : std::nullopt});
        }
        setenv(kVariableRegistro, fichero().c_str(), 1);
    }
    void TearDown() override
    {
        for (const auto& [nombre, valor] : guardadas_) {
            if (valor)
                setenv(nombre, valor->c_str(), 1);
            else
                unsetenv(nombre);
        }
    }
    std::string fichero() const { return tmp / "registry.ini"; }

    CarpetaTemporal tmp;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> guardadas_;
};

TEST_F(Registro, FicheroPorVariableOCarpetaDeConfiguracion)
{
    EXPECT_EQ(rutaFicheroRegistro(), fichero());
    unsetenv(kVariableRegistro);
    setenv("XDG_CONFIG_HOME", "/xdg", 1);
    setenv("HOME", "/home/ana", 1);
    EXPECT_EQ(rutaFicheroRegistro(), "/xdg/rodalia/registry.ini");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(rutaFicheroRegistro(), "/home/ana/.config/rodalia/registry.ini");
    setenv("XDG_CONFIG_HOME", "relativa", 1); // not absolute: ignored
    EXPECT_EQ(rutaFicheroRegistro(), "/home/ana/.config/rodalia/registry.ini");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    EXPECT_EQ(rutaFicheroRegistro(), "");
}

TEST_F(Registro, SubclavesExistentesSinDistinguirMayusculas)
{
    tmp.escribir("registry.ini", "[HKEY_LOCAL_MACHINE\\Software\\Brasvent\\PCRodalia\\]\nszDirInstall=/juego/\n");
    const ClaveRegistro raiz = claveRaiz(RaizRegistro::MaquinaLocal);
    ClaveRegistro software, brasvent, rodalia, nada;
    ASSERT_TRUE(abrirSubclave(raiz, "SOFTWARE", software));
    ASSERT_TRUE(abrirSubclave(software, "brasvent", brasvent));
    ASSERT_TRUE(abrirSubclave(brasvent, "PCRodalia", rodalia));
    EXPECT_EQ(leerValorRegistro(rodalia, "SZDIRINSTALL"), "/juego/");
    // A key above the one holding values has none itself.
    EXPECT_EQ(leerValorRegistro(brasvent, "szDirInstall"), std::nullopt);
    EXPECT_EQ(leerValorRegistro(rodalia, "otro"), std::nullopt);

    EXPECT_FALSE(abrirSubclave(brasvent, "PCRodal", nada)); // a prefix of a name is not the key
    EXPECT_FALSE(abrirSubclave(raiz, "Software/Brasvent", nada));
    EXPECT_FALSE(abrirSubclave(raiz, "", nada));
    EXPECT_FALSE(abrirSubclave(claveRaiz(RaizRegistro::UsuarioActual), "Software", nada));
}

TEST_F(Registro, SinFicheroNoHayClaves)
{
    ClaveRegistro c;
    EXPECT_FALSE(abrirSubclave(claveRaiz(RaizRegistro::MaquinaLocal), "Software", c));
    EXPECT_EQ(leerValorRegistro(ClaveRegistro{"HKEY_LOCAL_MACHINE/Software"}, "x"), std::nullopt);
}

TEST_F(Registro, EscribirCreaCarpetasYConservaLoDemas)
{
    const std::string anidado = tmp / "config/rodalia/registry.ini";
    setenv(kVariableRegistro, anidado.c_str(), 1);
    const ClaveRegistro clave{"HKEY_LOCAL_MACHINE/Software/Brasvent/PCRodalia"};
    ASSERT_TRUE(escribirValorRegistro(clave, "szDirInstall", "/uno/"));
    ASSERT_TRUE(escribirValorRegistro(ClaveRegistro{"HKEY_CURRENT_USER/Otra"}, "v", "1"));
    // The key as the file spells it, whatever the caller's case and separators.
    ASSERT_TRUE(escribirValorRegistro(ClaveRegistro{"hkey_local_machine\\software\\brasvent\\pcrodalia"},
                                      "szDirInstall", "/dos/"));
    EXPECT_EQ(tmp.leer("config/rodalia/registry.ini"),
              "[HKEY_LOCAL_MACHINE/Software/Brasvent/PCRodalia]\nszDirInstall=/dos/\n\n[HKEY_CURRENT_USER/Otra]\nv=1\n");
    EXPECT_EQ(leerValorRegistro(clave, "szDirInstall"), "/dos/");
}

} // namespace
