/*
 * Tests the INI-style profile files. leerPerfil finds a key in a section, both matched without
 * regard to case or surrounding blanks, and gives nullopt or the given default when the key is
 * absent. escribirPerfil rewrites the file keeping every other line, and refuses names and values
 * that would break its layout. seccionesPerfil and recorrerSeccionesPerfil walk the section
 * headers. Every case writes its file into a fresh CarpetaTemporal, and the parameterised suites
 * name their tests after the case descriptions.
 */
#include "platform/perfil.h"

#include "carpeta_temporal.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace {

using plataforma::escribirPerfil;
using plataforma::leerPerfil;

constexpr const char* kIni = "setup.ini";

// The case's description as a test name.
template <class Caso>
std::string nombreCaso(const ::testing::TestParamInfo<Caso>& info)
{
    // GoogleTest accepts only letters, digits and '_' in parameter names, so every other byte
    // becomes '_': "fin de linea CRLF" becomes fin_de_linea_CRLF. The cast keeps std::isalnum
    // defined for bytes above 127.
    std::string n = info.param.nombre;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
}

struct CasoLectura {
    const char* nombre;
    const char* contenido;
    const char* seccion;
    const char* clave;
    // nullopt when the read should find no value.
    std::optional<std::string> esperado;
};

// A case shows as its description: GoogleTest would print the struct's raw bytes, pointers included, which change
// from one build to the next and end up in the registered test names.
void PrintTo(const CasoLectura& c, std::ostream* os)
{
    *os << c.nombre;
}

class LecturaPerfil : public ::testing::TestWithParam<CasoLectura> {};

TEST_P(LecturaPerfil, LeeComoLosFicherosDeConfiguracion)
{
    // The second read shows the default is used only when no value exists, so an existing empty
    // value stays empty.
    const CasoLectura& c = GetParam();
    CarpetaTemporal tmp;
    tmp.escribir(kIni, c.contenido);
    EXPECT_EQ(leerPerfil(tmp / kIni, c.seccion, c.clave), c.esperado);
    EXPECT_EQ(leerPerfil(tmp / kIni, c.seccion, c.clave, "por defecto"), c.esperado.value_or("por defecto"));
}

// The first matching section and the first matching key win, so a repeated section is never
// searched again. A header lacking ']' still opens its section. Lines starting with ';' or lacking
// '=' are skipped, and keys before any header belong to none. One pair of matching quotes, double
// or single, is stripped from a value.
INSTANTIATE_TEST_SUITE_P(
    Casos, LecturaPerfil,
    ::testing::Values(
        CasoLectura{"exacta", "[Video]\nHardwareMouse=1\n", "Video", "HardwareMouse", "1"},
        CasoLectura{"mayusculas", "[VIDEO]\nhardwaremouse=0\n", "video", "HARDWAREMOUSE", "0"},
        CasoLectura{"acentos", "[C\xC1MARA]\nV\xCD\x41=2\n", "c\xE1mara", "v\xED" "a", "2"},
        CasoLectura{"recortados", "  [ Video ]  \n\t Clave \t=  valor con blancos \t\n", "Video", "Clave",
                    "valor con blancos"},
        CasoLectura{"nombres de la llamada recortados", "[Video]\nClave=1\n", " Video ", " Clave ", "1"},
        CasoLectura{"comillas dobles", "[s]\nk=\" a b \"\n", "s", "k", " a b "},
        CasoLectura{"comillas simples", "[s]\nk='x'\n", "s", "k", "x"},
        CasoLectura{"solo un par de comillas", "[s]\nk=\"\"x\"\"\n", "s", "k", "\"x\""},
        CasoLectura{"comillas distintas se quedan", "[s]\nk=\"x'\n", "s", "k", "\"x'"},
        CasoLectura{"una comilla sola se queda", "[s]\nk=\"\n", "s", "k", "\""},
        CasoLectura{"valor con igual", "[s]\nk=a=b\n", "s", "k", "a=b"},
        CasoLectura{"valor vacio existe", "[s]\nk=\n", "s", "k", ""},
        CasoLectura{"fin de linea CRLF", "[s]\r\nk=v\r\n", "s", "k", "v"},
        CasoLectura{"sin salto final", "[s]\nk=v", "s", "k", "v"},
        CasoLectura{"seccion sin corchete de cierre", "[s\nk=v\n", "s", "k", "v"},
        CasoLectura{"primera clave repetida", "[s]\nk=1\nk=2\n", "s", "k", "1"},
        CasoLectura{"primera seccion repetida", "[s]\nk=1\n[s]\nk=2\nj=3\n", "s", "j", std::nullopt},
        CasoLectura{"clave en otra seccion", "[a]\nk=1\n[b]\nj=2\n", "b", "k", std::nullopt},
        CasoLectura{"clave antes de toda seccion", "k=1\n[s]\n", "s", "k", std::nullopt},
        CasoLectura{"comentario", "[s]\n;k=1\n", "s", "k", std::nullopt},
        CasoLectura{"linea sin igual", "[s]\nk\n", "s", "k", std::nullopt},
        CasoLectura{"seccion ausente", "[s]\nk=1\n", "t", "k", std::nullopt},
        CasoLectura{"fichero vacio", "", "s", "k", std::nullopt}),
    nombreCaso<CasoLectura>);

TEST(Perfil, LineasLargasYBloquesDeLectura)
{
    // A read goes through the file in blocks of 64 KiB and looks at the first 64 KiB of each line.
    constexpr size_t kBloque = 64 * 1024;
    // largo is 3 × 65536 + 17 = 196625 bytes, longer than three blocks.
    const std::string largo(3 * kBloque + 17, 'x');
    struct Caso {
        std::string contenido;
        std::optional<std::string> esperado;
    };
    // With kBloque − 5 semicolons and a newline, '[' starts at byte kBloque − 4, so the CR falls
    // at kBloque − 1 and the LF opens the next block. With kBloque − 9, "k=" starts at kBloque −
    // 4, so the value's 'c' is the first byte of the next block. A key line holding largo keeps
    // 65536 − 2 bytes of value. A line whose '=' lies past its first 64 KiB counts as having none.
    const Caso casos[] = {
        {";" + largo + "\n[s]\nk=v\n", "v"},
        {"[s]\nbasura=" + largo + "\nk=v", "v"},
        // A CR LF and a value split across a block boundary.
        {std::string(kBloque - 5, ';') + "\n[s]\r\nk=abc\r\n", "abc"},
        {std::string(kBloque - 9, ';') + "\n[s]\nk=abc\r\n", "abc"},
        {std::string(kBloque - 1, ';') + "\n[s]\nk=sin salto", "sin salto"},
        // A value past 64 KiB keeps its first 64 KiB (minus the key and '=').
        {"[s]\nk=" + largo + "\n", std::string(kBloque - 2, 'x')},
        {"[s]\n" + largo + "=1\nk=2\n", "2"},
    };
    for (const Caso& c : casos) {
        CarpetaTemporal tmp;
        tmp.escribir(kIni, c.contenido);
        EXPECT_EQ(leerPerfil(tmp / kIni, "s", "k"), c.esperado) << c.contenido.size();
    }
}

TEST(Perfil, FicheroAusenteDaElValorPorDefecto)
{
    CarpetaTemporal tmp;
    // Without the file, a read gives nullopt or the default and there are no sections.
    EXPECT_EQ(leerPerfil(tmp / "no.ini", "s", "k"), std::nullopt);
    EXPECT_EQ(leerPerfil(tmp / "no.ini", "s", "k", "def"), "def");
    EXPECT_TRUE(plataforma::seccionesPerfil(tmp / "no.ini").empty());
}

TEST(Perfil, RutaSinDistinguirMayusculasNiSeparador)
{
    CarpetaTemporal tmp;
    tmp.escribir("Scripts/Install.ini", "[INSTALACION]\npathCD=/cd/\n");
    EXPECT_EQ(leerPerfil(tmp / "scripts\\install.INI", "instalacion", "pathcd"), "/cd/");
    // The write goes into the file already there, under its own spelling, instead of creating a
    // second file with the given one.
    ASSERT_TRUE(escribirPerfil(tmp / "SCRIPTS/INSTALL.ini", "INSTALACION", "gfx", "1"));
    EXPECT_EQ(tmp.leer("Scripts/Install.ini"), "[INSTALACION]\npathCD=/cd/\ngfx=1\n");
}

TEST(Perfil, SeccionesEnOrdenSinRepetir)
{
    CarpetaTemporal tmp;
    // Headers that repeat an earlier one without regard to case, bytes above 127 included, are
    // dropped and the first spelling is kept; the commented header does not count.
    tmp.escribir(kIni, "[Uno]\n[dos]\n;[tres]\n[UNO]\n[Cuatro]\n[\xC1rbol]\n[\xE1RBOL]\n");
    EXPECT_EQ(plataforma::seccionesPerfil(tmp / kIni), (std::vector<std::string>{"Uno", "dos", "Cuatro", "\xC1rbol"}));
    // Every section in order, repeats included, until the caller stops.
    std::vector<std::string> vistas;
    plataforma::recorrerSeccionesPerfil(tmp / kIni, [&](std::string_view s) {
        vistas.emplace_back(s);
        // Returning false after the fourth section stops the walk, which unlike seccionesPerfil
        // keeps the repeated UNO.
        return vistas.size() < 4;
    });
    EXPECT_EQ(vistas, (std::vector<std::string>{"Uno", "dos", "UNO", "Cuatro"}));
}

struct CasoEscritura {
    const char* nombre;
    // nullptr means no file exists before the write.
    const char* antes;
    const char* seccion;
    const char* clave;
    const char* valor;
    const char* despues;
};

void PrintTo(const CasoEscritura& c, std::ostream* os)
{
    *os << c.nombre;
}

class EscrituraPerfil : public ::testing::TestWithParam<CasoEscritura> {};

TEST_P(EscrituraPerfil, ConservaLasDemasLineas)
{
    const CasoEscritura& c = GetParam();
    CarpetaTemporal tmp;
    if (c.antes)
        tmp.escribir(kIni, c.antes);
    ASSERT_TRUE(escribirPerfil(tmp / kIni, c.seccion, c.clave, c.valor));
    EXPECT_EQ(tmp.leer(kIni), c.despues);
    EXPECT_EQ(leerPerfil(tmp / kIni, c.seccion, c.clave), c.valor);
    // Only the file itself is left in the folder: no temporary beside it.
    int ficheros = 0;
    // Counting the entries checks that the write left nothing beside the profile.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tmp.ruta()))
        ++ficheros;
    EXPECT_EQ(ficheros, 1);
}

// A replaced line keeps the file's spelling of the key, drops the blanks around '=' and keeps its
// line ending. A new key goes after the last non-blank line of its section, comments included. A
// new section goes at the end after a blank line, unless the file is empty. A missing final
// newline is added first, and only the first of repeated keys changes.
INSTANTIATE_TEST_SUITE_P(
    Casos, EscrituraPerfil,
    ::testing::Values(
        CasoEscritura{"reemplaza en su sitio",
                      "; ajustes\n[Video]\nTarjetaVideoDesc=Vieja\n  HardwareMouse = 1\n\n[Otra]\nx=1\n", "video",
                      "hardwaremouse", "0",
                      "; ajustes\n[Video]\nTarjetaVideoDesc=Vieja\nHardwareMouse=0\n\n[Otra]\nx=1\n"},
        CasoEscritura{"anade al final de su seccion antes de los blancos", "[Video]\na=1\n\n\n[Otra]\nx=1\n",
                      "Video", "b", "2", "[Video]\na=1\nb=2\n\n\n[Otra]\nx=1\n"},
        CasoEscritura{"anade tras un comentario de la seccion", "[Video]\na=1\n; fin\n[Otra]\n", "Video", "b", "2",
                      "[Video]\na=1\n; fin\nb=2\n[Otra]\n"},
        CasoEscritura{"seccion vacia", "[Video]\n[Otra]\n", "Video", "b", "2", "[Video]\nb=2\n[Otra]\n"},
        CasoEscritura{"ultima seccion sin salto final", "[Video]\na=1", "Video", "b", "2", "[Video]\na=1\nb=2\n"},
        CasoEscritura{"seccion nueva al final", "[Video]\na=1\n", "Sonido", "vol", "7",
                      "[Video]\na=1\n\n[Sonido]\nvol=7\n"},
        CasoEscritura{"seccion nueva tras una linea sin salto", "x=1", "s", "k", "v", "x=1\n\n[s]\nk=v\n"},
        CasoEscritura{"fichero nuevo", nullptr, "Video", "HardwareMouse", "1", "[Video]\nHardwareMouse=1\n"},
        CasoEscritura{"fichero vacio", "", "Video", "HardwareMouse", "1", "[Video]\nHardwareMouse=1\n"},
        CasoEscritura{"CRLF se conserva", "[Video]\r\na=1\r\n[Otra]\r\nx=1\r\n", "Video", "b", "2",
                      "[Video]\r\na=1\r\nb=2\r\n[Otra]\r\nx=1\r\n"},
        CasoEscritura{"reemplazo CRLF", "[Video]\r\na=1\r\n", "Video", "A", "3", "[Video]\r\na=3\r\n"},
        CasoEscritura{"solo la primera clave repetida", "[s]\nk=1\nk=2\n", "s", "k", "9", "[s]\nk=9\nk=2\n"},
        CasoEscritura{"valor vacio", "[s]\nk=1\n", "s", "k", "", "[s]\nk=\n"}),
    nombreCaso<CasoEscritura>);

TEST(Perfil, RechazaLoQueRomperiaElFichero)
{
    CarpetaTemporal tmp;
    const std::string antes = "[s]\nk=1\n";
    tmp.escribir(kIni, antes);
    struct Caso {
        const char* seccion;
        const char* clave;
        const char* valor;
    };
    // Empty or blank names, ']' in a section, '=' or a leading '[' or ';' in a key, and CR or LF
    // in a value or section are all refused, leaving the file as it was.
    for (const Caso& c : {Caso{"", "k", "v"}, Caso{"s", "", "v"}, Caso{"s", "  ", "v"}, Caso{"s]", "k", "v"},
                          Caso{"s", "a=b", "v"}, Caso{"s", "[k", "v"}, Caso{"s", ";k", "v"}, Caso{"s", "k", "a\nb"},
                          Caso{"s", "k", "a\rb"}, Caso{"a\nb", "k", "v"}}) {
        EXPECT_FALSE(escribirPerfil(tmp / kIni, c.seccion, c.clave, c.valor)) << c.seccion << "|" << c.clave;
    }
    EXPECT_EQ(tmp.leer(kIni), antes);
}

TEST(Perfil, CarpetaAusenteFallaSinDejarNada)
{
    CarpetaTemporal tmp;
    // With the folder missing, the write fails and creates nothing.
    EXPECT_FALSE(escribirPerfil(tmp / "no/setup.ini", "s", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_empty(tmp.ruta()));
}

TEST(Perfil, NoReemplazaLoQueNoPudoLeer)
{
    CarpetaTemporal tmp;
    // A folder in the file's place cannot be read, so the write fails and the folder stays.
    tmp.crearCarpeta(kIni);
    EXPECT_FALSE(escribirPerfil(tmp / kIni, "s", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(tmp / kIni));
    tmp.escribir("bloqueado.ini", "[s]\nk=1\n");
    // Mode 0200 leaves the owner only write permission, so the file cannot be read and must not be
    // rewritten.
    ASSERT_EQ(::chmod((tmp / "bloqueado.ini").c_str(), 0200), 0);
    if (::geteuid() != 0) {
        EXPECT_FALSE(escribirPerfil(tmp / "bloqueado.ini", "s", "j", "2"));
    } else {
        // Root reads a file without read permission: a child that gives root up tries the write, in a folder it
        // may write, so that a replacement would go through.
        ASSERT_EQ(::chmod(tmp.ruta().c_str(), 0777), 0);
        // The child exits with 2 if it could not give root up, 1 if the write went through and 0
        // if it was refused.
        const pid_t hijo = ::fork();
        ASSERT_NE(hijo, -1);
        if (hijo == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            ::_exit(escribirPerfil(tmp / "bloqueado.ini", "s", "j", "2") ? 1 : 0);
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
        ASSERT_TRUE(WIFEXITED(estado));
        ASSERT_NE(WEXITSTATUS(estado), 2) << "could not give root up";
        EXPECT_EQ(WEXITSTATUS(estado), 0) << "the write went through";
    }
    // Read permission comes back so the contents can be checked as unchanged.
    ASSERT_EQ(::chmod((tmp / "bloqueado.ini").c_str(), 0600), 0);
    EXPECT_EQ(tmp.leer("bloqueado.ini"), "[s]\nk=1\n");
}

TEST(Perfil, ConservaLosPermisos)
{
    CarpetaTemporal tmp;
    tmp.escribir(kIni, "[s]\n");
    ASSERT_EQ(::chmod((tmp / kIni).c_str(), 0640), 0);
    ASSERT_TRUE(escribirPerfil(tmp / kIni, "s", "k", "v"));
    struct stat st {};
    ASSERT_EQ(::stat((tmp / kIni).c_str(), &st), 0);
    // The rewritten file keeps the 0640 mode it had before the write.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

} // namespace
