/*
 * Tests the registry kept in an INI file. They cover where the file comes from: the override
 * variable first, then XDG_CONFIG_HOME, then HOME. They also cover opening keys one level at a
 * time with names matched regardless of case, and writing values, which creates folders and
 * rewrites a key's section under the spelling already stored. The fixture points the override
 * variable at registry.ini inside its temporary folder. Each test fills that file with
 * tmp.escribir or by writing values, and a test that wants another path replaces or removes the
 * variable itself.
 */
#include "platform/registro.h"

#include "carpeta_temporal.h"
#include "entorno_temporal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace plataforma;

// Points the registry at a file of the test's folder.
class Registro : public ::testing::Test {
protected:
    // SetUp runs before each test body, so rutaFicheroRegistro resolves to fichero() until a test
    // changes the variable.
    void SetUp() override { entorno.poner(kVariableRegistro, fichero()); }
    // Compared as a string with what the registry reports, so both sides must spell the path the
    // same way.
    std::string fichero() const { return tmp / "registry.ini"; }

    CarpetaTemporal tmp;
    EntornoTemporal entorno;
};

TEST_F(Registro, FicheroPorVariableOCarpetaDeConfiguracion)
{
    EXPECT_EQ(rutaFicheroRegistro(), fichero());
    entorno.quitar(kVariableRegistro);
    // With the override gone, an absolute XDG_CONFIG_HOME wins over HOME and gets
    // rodalia/registry.ini appended.
    entorno.poner("XDG_CONFIG_HOME", "/xdg");
    entorno.poner("HOME", "/home/ana");
    EXPECT_EQ(rutaFicheroRegistro(), "/xdg/rodalia/registry.ini");
    entorno.quitar("XDG_CONFIG_HOME");
    // Without XDG_CONFIG_HOME, the path falls back to .config under HOME.
    EXPECT_EQ(rutaFicheroRegistro(), "/home/ana/.config/rodalia/registry.ini");
    entorno.poner("XDG_CONFIG_HOME", "relativa"); // not absolute: ignored
    EXPECT_EQ(rutaFicheroRegistro(), "/home/ana/.config/rodalia/registry.ini");
    entorno.quitar("XDG_CONFIG_HOME");
    entorno.quitar("HOME");
    // With neither variable set there is nothing to build a path from, and the result is an empty
    // string.
    EXPECT_EQ(rutaFicheroRegistro(), "");
}

TEST_F(Registro, SubclavesExistentesSinDistinguirMayusculas)
{
    // The section is written with backslashes and a trailing separator, while the lookups below
    // use other cases. Reading the value proves both are tolerated when the file is parsed.
    tmp.escribir("registry.ini", "[HKEY_LOCAL_MACHINE\\Software\\Brasvent\\PCRodalia\\]\nszDirInstall=/juego/\n");
    const ClaveRegistro raiz = claveRaiz(RaizRegistro::MaquinaLocal);
    ClaveRegistro software, brasvent, rodalia, nada;
    // Each call descends one level from the root handle; the middle levels open although no
    // section is named after them alone.
    ASSERT_TRUE(abrirSubclave(raiz, "SOFTWARE", software));
    ASSERT_TRUE(abrirSubclave(software, "brasvent", brasvent));
    ASSERT_TRUE(abrirSubclave(brasvent, "PCRodalia", rodalia));
    EXPECT_EQ(leerValorRegistro(rodalia, "SZDIRINSTALL"), "/juego/");
    // A key above the one holding values has none itself.
    EXPECT_EQ(leerValorRegistro(brasvent, "szDirInstall"), std::nullopt);
    EXPECT_EQ(leerValorRegistro(rodalia, "otro"), std::nullopt);

    EXPECT_FALSE(abrirSubclave(brasvent, "PCRodal", nada)); // a prefix of a name is not the key
    // A name holding a separator is refused rather than descending two levels in one call.
    EXPECT_FALSE(abrirSubclave(raiz, "Software/Brasvent", nada));
    EXPECT_FALSE(abrirSubclave(raiz, "", nada));
    // The same path under another root is absent, because the file holds it only under the
    // local-machine root.
    EXPECT_FALSE(abrirSubclave(claveRaiz(RaizRegistro::UsuarioActual), "Software", nada));
}

TEST_F(Registro, SinFicheroNoHayClaves)
{
    ClaveRegistro c;
    // With no file at the path nothing opens, and reading gives nullopt instead of an error.
    EXPECT_FALSE(abrirSubclave(claveRaiz(RaizRegistro::MaquinaLocal), "Software", c));
    EXPECT_EQ(leerValorRegistro(ClaveRegistro{"HKEY_LOCAL_MACHINE/Software"}, "x"), std::nullopt);
}

TEST_F(Registro, EscribirCreaCarpetasYConservaLoDemas)
{
    const std::string anidado = tmp / "config/rodalia/registry.ini";
    entorno.poner(kVariableRegistro, anidado);
    const ClaveRegistro clave{"HKEY_LOCAL_MACHINE/Software/Brasvent/PCRodalia"};
    ASSERT_TRUE(escribirValorRegistro(clave, "szDirInstall", "/uno/"));
    ASSERT_TRUE(escribirValorRegistro(ClaveRegistro{"HKEY_CURRENT_USER/Otra"}, "v", "1"));
    // The key as the file spells it, whatever the caller's case and separators.
    ASSERT_TRUE(escribirValorRegistro(ClaveRegistro{"hkey_local_machine\\software\\brasvent\\pcrodalia"},
                                      "szDirInstall", "/dos/"));
    // Three writes leave two sections. The second write to the first key replaced its value in
    // place and kept the spelling written first. Sections are separated by a blank line.
    EXPECT_EQ(tmp.leer("config/rodalia/registry.ini"),
              "[HKEY_LOCAL_MACHINE/Software/Brasvent/PCRodalia]\nszDirInstall=/dos/\n\n[HKEY_CURRENT_USER/Otra]\nv=1\n");
    EXPECT_EQ(leerValorRegistro(clave, "szDirInstall"), "/dos/");
}

TEST_F(Registro, ClavesConBlancosAlrededorSeLeenComoSeEscribieron)
{
    // The file keeps a key's path trimmed, as every section name is read: the path asked for is trimmed alike.
    const char* rutas[] = {"HKEY_CLASSES_ROOT/Mod/Br\r\r\r", "HKEY_CLASSES_ROOT/Mod/Br  ", "  HKEY_CLASSES_ROOT\\Mod\\Br\t/"};
    for (const char* ruta : rutas) {
        SCOPED_TRACE(ruta);
        const ClaveRegistro clave{ruta};
        ASSERT_TRUE(escribirValorRegistro(clave, "v", "1"));
        EXPECT_EQ(leerValorRegistro(clave, "v"), "1");
        EXPECT_EQ(leerValorRegistro(ClaveRegistro{"HKEY_CLASSES_ROOT/Mod/Br"}, "v"), "1");
        ClaveRegistro mod, br;
        ASSERT_TRUE(abrirSubclave(claveRaiz(RaizRegistro::ClasesRaiz), "Mod", mod));
        // The trailing space in "Br " is trimmed like the stored path, so the key still opens.
        ASSERT_TRUE(abrirSubclave(mod, "Br ", br));
        EXPECT_EQ(leerValorRegistro(br, "v"), "1");
    }
    // Three spellings written in turn leave a single section holding a single value.
    EXPECT_EQ(tmp.leer("registry.ini"), "[HKEY_CLASSES_ROOT/Mod/Br]\nv=1\n");
}

} // namespace
