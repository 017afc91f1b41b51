/*
 * Reads key = value files through CInitFile. The tests cover trailing "//" comments, the first
 * occurrence winning, numeric conversions, the size limit, malformed lines and a missing file. A
 * CRegistroErrores alive in the test collects the error texts that lookups and loading report. A
 * missing key yields -1, or an empty string from getString.
 */
#include "race_ai/spine/init_file.h"

#include <gtest/gtest.h>

#include "carpeta_temporal.h"
#include "core/informe_error.h"

namespace {
// Each call rewrites ia.ini in the temporary folder and loads it by its full path.
CInitFile leer(const CarpetaTemporal& carpeta, const std::string& texto) {
    carpeta.escribir("ia.ini", texto);
    return CInitFile((carpeta / "ia.ini").c_str());
}
}  // namespace

TEST(InitFile, ComentarioDetrasDelValorDejaBlancos) {
    CarpetaTemporal carpeta;
    // The nine characters of "// minimo" become blanks, so getString keeps "12 " plus nine spaces
    // while getInt still reads 12. The \r does not reach the value.
    CInitFile f = leer(carpeta, "ng_vel_minima = 12 // minimo\r\n// linea de comentario\n\n  otra=3\n");
    EXPECT_TRUE(f.cargado());
    EXPECT_EQ(f.getInt("ng_vel_minima"), 12);
    EXPECT_EQ(f.getString("ng_vel_minima"), "12 " + std::string(9, ' '));
    EXPECT_EQ(f.getInt("otra"), 3);
}

TEST(InitFile, ConversionesYPrimeraAparicion) {
    CarpetaTemporal carpeta;
    // A repeated key keeps its first value. getInt truncates 2.5 to 2, gives 0 for letters and
    // reads the leading -7 of -7xyz. A line with no '=' still yields 5, and a last line with no
    // newline is read.
    CInitFile f = leer(carpeta,
                       "doble = 1\ndoble = 2\nreal = 2.5\nletras = abc\nsin_igual 5\nnegativo = -7xyz\n"
                       "flotante = 0.75\nvacio =\nultima = 9");
    EXPECT_TRUE(f.cargado());
    EXPECT_EQ(f.getInt("doble"), 1);
    EXPECT_EQ(f.getInt("real"), 2);
    EXPECT_FLOAT_EQ(f.getFloat("real"), 2.5f);
    EXPECT_EQ(f.getInt("letras"), 0);
    EXPECT_EQ(f.getInt("sin_igual"), 5);
    EXPECT_EQ(f.getInt("negativo"), -7);
    EXPECT_FLOAT_EQ(f.getFloat("flotante"), 0.75f);
    EXPECT_EQ(f.getString("vacio"), "");
    EXPECT_EQ(f.getInt("ultima"), 9);
}

TEST(InitFile, ClaveAusenteSeInformaYDaMenosUno) {
    CarpetaTemporal carpeta;
    CInitFile f = leer(carpeta, "Clave = 4\n");
    CRegistroErrores registro;
    EXPECT_EQ(f.getInt("clave"), -1);  // case-sensitive
    EXPECT_FLOAT_EQ(f.getFloat("nada"), -1.0f);
    EXPECT_EQ(f.getString("nada"), "");
    // Each of the three failed lookups adds one text, and the successful lookup at the next step
    // adds none.
    ASSERT_EQ(registro.textos().size(), 3u);
    EXPECT_EQ(registro.textos()[0], "INIT-FILE ERROR: SOLICITADO IDENTIFICADOR INEXISTENTE clave");
    EXPECT_EQ(f.getInt("Clave"), 4);
    EXPECT_EQ(registro.textos().size(), 3u);
    // No key at all is a missing key, never a crash.
    EXPECT_FALSE(f.existe(nullptr));
    EXPECT_TRUE(f.existe("Clave"));
    EXPECT_EQ(f.getInt(nullptr), -1);
}

TEST(InitFile, FicheroDemasiadoGrandeSeInformaYQuedaVacio) {
    CarpetaTemporal carpeta;
    const std::string linea = "clave = 1\n";
    std::string texto = linea;
    // A file of exactly kMaxTamano bytes loads. The inner scope ends that first registry before
    // the one-byte-larger file is read.
    texto.resize(CInitFile::kMaxTamano, ' ');
    {
        CRegistroErrores registro;
        const CInitFile f = leer(carpeta, texto);
        EXPECT_TRUE(f.cargado());
        EXPECT_EQ(f.getInt("clave"), 1);
        EXPECT_TRUE(registro.textos().empty());
    }
    texto.push_back('\n');
    CRegistroErrores registro;
    const CInitFile f = leer(carpeta, texto);
    // An oversized file is not loaded at all, so even its first key is absent, and the error names
    // the file's path.
    EXPECT_FALSE(f.cargado());
    EXPECT_FALSE(f.existe("clave"));
    ASSERT_FALSE(registro.textos().empty());
    EXPECT_EQ(registro.textos()[0], "INIT-FILE ERROR: FICHERO DEMASIADO GRANDE " + (carpeta / "ia.ini"));
}

TEST(InitFile, LineaMalFormadaSeSaltaYMarcaElFichero) {
    CarpetaTemporal carpeta;
    // "3mal = 2" and "= 5" are skipped without dropping the lines around them, but the file is no
    // longer reported as loaded.
    CInitFile f = leer(carpeta, "antes = 1\n3mal = 2\n= 5\ndespues = 3\n");
    EXPECT_FALSE(f.cargado());
    EXPECT_EQ(f.getInt("antes"), 1);
    EXPECT_EQ(f.getInt("despues"), 3);
    CRegistroErrores registro;
    // The skipped line does not register a key "mal".
    EXPECT_EQ(f.getInt("mal"), -1);
}

TEST(InitFile, FicheroAusente) {
    CInitFile f("/no/existe/ia+.ini");
    EXPECT_FALSE(f.cargado());
    CRegistroErrores registro;
    // A file that never loaded still answers -1 and reports the requested key name.
    EXPECT_EQ(f.getInt("buffer_ia_size"), -1);
    EXPECT_TRUE(registro.contiene("buffer_ia_size"));
}
