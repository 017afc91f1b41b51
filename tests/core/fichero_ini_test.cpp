/*
 * Tests CFicheroIni, which reads and writes key=value entries grouped under [section] headers in a
 * text file named at construction. getCadena and getEntero report false when a key is missing or
 * empty and set the output to an empty or zero value. setCadena and setEntero rewrite the file so
 * comments, blank lines and other sections stay in place. Each test builds its own file inside a
 * CarpetaTemporal, so no test depends on another.
 */
#include "core/fichero_ini.h"

#include "carpeta_temporal.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

TEST(FicheroIni, CadenaCortadaAlTamanoDelDestino)
{
    CarpetaTemporal tmp;
    tmp.escribir("setup.ini", "[Video]\nTarjetaVideoDesc=Tarjeta 3D\nVacia=\n");
    const CFicheroIni ini((tmp / "setup.ini").c_str());
    // A six-byte buffer holds five characters and the terminator, so "Tarjeta 3D" comes back as
    // "Tarje" and the call still reports true.
    char destino[6];
    EXPECT_TRUE(ini.getCadena("Video", "TarjetaVideoDesc", destino, sizeof destino));
    EXPECT_STREQ(destino, "Tarje");
    char grande[64] = "basura";
    // Section and key names match without regard to case.
    EXPECT_TRUE(ini.getCadena("video", "tarjetavideodesc", grande, sizeof grande));
    EXPECT_STREQ(grande, "Tarjeta 3D");
    // Missing or empty: the empty text and false.
    std::strcpy(grande, "basura");
    EXPECT_FALSE(ini.getCadena("Video", "Vacia", grande, sizeof grande));
    EXPECT_STREQ(grande, "");
    std::strcpy(grande, "basura");
    EXPECT_FALSE(ini.getCadena("Video", "NoEsta", grande, sizeof grande));
    EXPECT_STREQ(grande, "");
    // A zero-sized destination has no room even for the terminator, so the read fails.
    EXPECT_FALSE(ini.getCadena("Video", "TarjetaVideoDesc", grande, 0));
    // A file that does not exist reads like a missing key.
    EXPECT_FALSE(CFicheroIni((tmp / "no.ini").c_str()).getCadena("Video", "TarjetaVideoDesc", grande, 64));
}

TEST(FicheroIni, EnteroComoAtoi)
{
    CarpetaTemporal tmp;
    tmp.escribir("install.ini", "[INSTALACION]\n"
                                "gfx=1\nsnd=0\ndb=2\ntexto=abc\nmezcla=12abc\nnegativo= -7 \nhex=0x10\n"
                                "grande=99999999999\npequeno=-99999999999\nvacia=\ncomillas=\"5\"\n");
    const CFicheroIni ini((tmp / "install.ini").c_str());
    struct Caso {
        const char* clave;
        int valor;
        bool hay;
    };
    // Values parse like atoi. Only leading digits count ("12abc" gives 12, "0x10" gives 0), and
    // "abc" gives 0 yet reports true. Blanks around the number are skipped and quotes are
    // stripped. Out-of-range values clamp to INT_MAX or INT_MIN. An empty or absent key reports
    // false and sets the output from 1234 to 0.
    for (const Caso& c : {Caso{"gfx", 1, true}, Caso{"snd", 0, true}, Caso{"db", 2, true}, Caso{"texto", 0, true},
                          Caso{"mezcla", 12, true}, Caso{"negativo", -7, true}, Caso{"hex", 0, true},
                          Caso{"grande", INT_MAX, true}, Caso{"pequeno", INT_MIN, true}, Caso{"vacia", 0, false},
                          Caso{"comillas", 5, true}, Caso{"competicion", 0, false}}) {
        int valor = 1234;
        EXPECT_EQ(ini.getEntero("INSTALACION", c.clave, &valor), c.hay) << c.clave;
        EXPECT_EQ(valor, c.valor) << c.clave;
    }
    // A null output pointer is refused.
    EXPECT_FALSE(ini.getEntero("INSTALACION", "gfx", nullptr));
}

TEST(FicheroIni, EscribirLosAjustesDeVideoConservaElResto)
{
    CarpetaTemporal tmp;
    tmp.escribir("setup.ini", "; ajustes del juego\n"
                              "[Video]\n"
                              "TarjetaVideoDesc=Vieja\n"
                              "Resolucion=800x600\n"
                              "\n"
                              "[Sonido]\n"
                              "Volumen=80\n");
    const CFicheroIni ini((tmp / "setup.ini").c_str());
    // An existing key is rewritten on its own line. A new key goes after the last entry of its
    // section, ahead of the blank line that separates it from [Sonido].
    ASSERT_TRUE(ini.setCadena("Video", "TarjetaVideoDesc", "Mesa 100%"));
    ASSERT_TRUE(ini.setCadena("Video", "TarjetaVideoDevice", "OpenGL"));
    ASSERT_TRUE(ini.setEntero("Video", "HardwareMouse", 0));
    ASSERT_TRUE(ini.setEntero("Sonido", "Volumen", -3));
    EXPECT_EQ(tmp.leer("setup.ini"), "; ajustes del juego\n"
                                     "[Video]\n"
                                     "TarjetaVideoDesc=Mesa 100%\n"
                                     "Resolucion=800x600\n"
                                     "TarjetaVideoDevice=OpenGL\n"
                                     "HardwareMouse=0\n"
                                     "\n"
                                     "[Sonido]\n"
                                     "Volumen=-3\n");
    int raton = 1;
    EXPECT_TRUE(ini.getEntero("Video", "HardwareMouse", &raton));
    EXPECT_EQ(raton, 0);
    // Null text and text with a line break are refused, since neither fits on one value line.
    EXPECT_FALSE(ini.setCadena("Video", "TarjetaVideoDesc", nullptr));
    EXPECT_FALSE(ini.setCadena("Video", "TarjetaVideoDesc", "dos\nlineas"));
}

TEST(FicheroIni, EscribirEnUnaCarpetaAusenteFalla)
{
    CarpetaTemporal tmp;
    // The folder "no" does not exist and is not created, so the write fails.
    EXPECT_FALSE(CFicheroIni((tmp / "no/setup.ini").c_str()).setEntero("Video", "HardwareMouse", 1));
}

} // namespace
