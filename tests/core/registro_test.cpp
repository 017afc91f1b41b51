/*
 * Tests the registry key stack against an ini file. The fixture writes sections under
 * HKEY_LOCAL_MACHINE, points the registry variable at the file and starts the service, and
 * TearDown stops it again. Each test opens a path with abrirClave, reads values from the deepest
 * open key with leerValor, and checks the depth that getProfundidadRegistro reports. The cases
 * cover separators, letter case, a 16-component path that opens and a 17-component one that does
 * not, buffer sizes, another root, a stopped service and a missing file.
 */
#include "core/registro.h"

#include "carpeta_temporal.h"
#include "entorno_temporal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using plataforma::RaizRegistro;

constexpr RaizRegistro kHKLM = RaizRegistro::MaquinaLocal;

// A path of n components "C1/C2/...".
std::string ruta(int n)
{
    std::string r;
    for (int i = 1; i <= n; ++i)
        r += (i > 1 ? "/C" : "C") + std::to_string(i);
    return r;
}

class PilaRegistro : public ::testing::Test {
protected:
    void SetUp() override
    {
        tmp.escribir("registry.ini", "[HKEY_LOCAL_MACHINE/Software/Brasvent/PCRodalia]\n"
                                     "szDirInstall=/juego/\n"
                                     "[HKEY_LOCAL_MACHINE/" + ruta(16) + "]\n"
                                     "v=16\n"
                                     "[HKEY_LOCAL_MACHINE/" + ruta(17) + "]\n"
                                     "v=17\n");
        // The file is found through this variable when a key is opened, not when the service
        // starts: SinFicheroDeRegistroFalla changes it afterwards, and the open then fails.
        entorno.poner(plataforma::kVariableRegistro, tmp / "registry.ini");
        iniciarRegistro();
    }
    void TearDown() override { terminarRegistro(); }

    CarpetaTemporal tmp;
    EntornoTemporal entorno;
};

TEST_F(PilaRegistro, AbrirClave)
{
    struct Caso {
        const char* ruta;
        bool abre;
        int profundidad;
    };
    // substr(6) drops "C1/C2/", so de16conBarras is "C1//C2\C3/.../C16/"; the doubled slash, the
    // backslash and the trailing slash still leave 16 components.
    const std::string de16 = ruta(16), de17 = ruta(17), de16conBarras = "C1//C2\\" + ruta(16).substr(6) + "/";
    for (const Caso& c : {Caso{"Software/Brasvent/PCRodalia", true, 3}, Caso{"Software\\Brasvent\\PCRodalia", true, 3},
                          Caso{"software//BRASVENT/pcrodalia/", true, 3}, Caso{"Software", true, 1},
                          Caso{"Software/Brasvent/Otro", false, 0}, Caso{"Otro", false, 0},
                          Caso{"/Software", false, 0}, Caso{"\\Software", false, 0}, Caso{nullptr, false, 0},
                          Caso{de16.c_str(), true, 16}, Caso{de16conBarras.c_str(), true, 16},
                          Caso{de17.c_str(), false, 0}}) {
        // Each case starts from an empty stack, so a failed open is expected to leave depth 0.
        cerrarClaves();
        EXPECT_EQ(abrirClave(kHKLM, c.ruta), c.abre) << (c.ruta ? c.ruta : "null");
        EXPECT_EQ(getProfundidadRegistro(), c.profundidad) << (c.ruta ? c.ruta : "null");
    }
}

TEST_F(PilaRegistro, LeerElDirectorioDeInstalacion)
{
    ASSERT_TRUE(abrirClave(kHKLM, "Software/Brasvent/PCRodalia"));
    char destino[260];
    ASSERT_TRUE(leerValor("szDirInstall", destino, sizeof destino));
    EXPECT_STREQ(destino, "/juego/");
    // "/juego/" takes 8 bytes with its terminator: 7 do not hold it, and nothing is written.
    char justo[8];
    EXPECT_TRUE(leerValor("szDirInstall", justo, sizeof justo));
    EXPECT_STREQ(justo, "/juego/");
    char corto[7] = "intact";
    EXPECT_FALSE(leerValor("szDirInstall", corto, sizeof corto));
    EXPECT_STREQ(corto, "intact");
    EXPECT_FALSE(leerValor("noEsta", destino, sizeof destino));
    EXPECT_FALSE(leerValor(nullptr, destino, sizeof destino));
    EXPECT_FALSE(leerValor("szDirInstall", nullptr, 260));
    EXPECT_TRUE(cerrarClaves());
    EXPECT_FALSE(leerValor("szDirInstall", destino, sizeof destino));
}

TEST_F(PilaRegistro, ValorDeLaClaveMasProfunda)
{
    ASSERT_TRUE(abrirClave(kHKLM, ruta(16).c_str()));
    char v[4];
    ASSERT_TRUE(leerValor("v", v, sizeof v));
    EXPECT_STREQ(v, "16");
    // Opening another path without closing first starts again from the root.
    ASSERT_TRUE(abrirClave(kHKLM, "Software/Brasvent/PCRodalia"));
    EXPECT_EQ(getProfundidadRegistro(), 3);
    // Only the 16-deep key holds v, so the stack was rebuilt rather than pushed onto.
    EXPECT_FALSE(leerValor("v", v, sizeof v));
    // The empty path opens nothing and leaves the open keys as they were.
    EXPECT_TRUE(abrirClave(kHKLM, ""));
    EXPECT_EQ(getProfundidadRegistro(), 3);
}

TEST_F(PilaRegistro, OtraRaizOtrasClaves)
{
    // The file holds only HKEY_LOCAL_MACHINE sections.
    EXPECT_FALSE(abrirClave(RaizRegistro::UsuarioActual, "Software/Brasvent/PCRodalia"));
}

TEST_F(PilaRegistro, SoloConElServicioListo)
{
    EXPECT_TRUE(terminarRegistro());
    EXPECT_FALSE(abrirClave(kHKLM, "Software"));
    // With the service running the empty path succeeds, but once stopped even it fails.
    EXPECT_FALSE(abrirClave(kHKLM, ""));
    iniciarRegistro();
    EXPECT_TRUE(abrirClave(kHKLM, "Software"));
    // A new start empties the stack.
    iniciarRegistro();
    EXPECT_EQ(getProfundidadRegistro(), 0);
}

TEST_F(PilaRegistro, SinFicheroDeRegistroFalla)
{
    entorno.poner(plataforma::kVariableRegistro, tmp / "no.ini");
    EXPECT_FALSE(abrirClave(kHKLM, "Software/Brasvent/PCRodalia"));
}

} // namespace
