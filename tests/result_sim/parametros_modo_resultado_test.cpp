// The simulator's tuning file: the shipped file is complete and equals the built-in values; a file the simulator
// cannot work with is refused, reported key by key, and the built-in values stay.
#include "result_sim/parametros_modo_resultado.h"

#include "carpeta_temporal.h"
#include "contexto_falso.h"
#include "core/informe_error.h"
#include "result_sim/modo_resultado.h"
#include "result_sim/resultado_etapa_simulada.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Reads the shipped tuning file whole and in binary, so its line endings stay as written; if the
// file cannot be opened nothing is streamed and the result is an empty string, which the first
// test asserts against.
std::string ficheroInstalado()
{
    std::ifstream f(RODALIA_INSTALL_DIR "/scripts/ModoResultado.ini", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Every field is a 4-byte int or float, so the bytes compare the values.
bool iguales(const CParametrosModoResultado& a, const CParametrosModoResultado& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Replaces only the first occurrence of de; if de is absent the EXPECT_NE fails the test and the
// text comes back unchanged, so a case whose key no longer matches the shipped file shows up as a
// failure instead of quietly testing the unaltered file.
std::string reemplazar(std::string texto, const std::string& de, const std::string& a)
{
    const std::size_t donde = texto.find(de);
    EXPECT_NE(donde, std::string::npos) << de;
    if (donde != std::string::npos)
        texto.replace(donde, de.size(), a);
    return texto;
}

// The tests read the loader's reports from errores_, and each test writes its own files into
// carpeta_.
class ParametrosModoResultado : public ::testing::Test {
protected:
    // Loads text as the tuning file; whether it was taken.
    bool cargar(const std::string& texto)
    {
        // The file is written before the file layer is built, and the layer is a local, so it
        // lasts only for this one load.
        carpeta_.escribir("scripts/ModoResultado.ini", texto);
        CapaFicheros capa(carpeta_ / "scripts/");
        return CargarModoResultado();
    }

    CarpetaTemporal carpeta_;
    CRegistroErrores errores_;
};

TEST_F(ParametrosModoResultado, ElFicheroInstaladoTieneTodasLasClavesYLosValoresInternos)
{
    const std::string texto = ficheroInstalado();
    ASSERT_FALSE(texto.empty());
    // Each key is block, dot, name; only the name is searched for, as ".NAME " with a trailing
    // space, so VELOCIDAD_P_1 is not matched by VELOCIDAD_P_10. A key without a dot gives npos + 1
    // = 0, and the whole key is searched.
    for (const std::string& clave : clavesModoResultado()) {
        const std::string nombre = clave.substr(clave.find('.') + 1);
        EXPECT_NE(texto.find("." + nombre + " "), std::string::npos) << nombre;
    }
    EXPECT_TRUE(cargar(texto));
    EXPECT_TRUE(errores_.textos().empty());
    // A default-constructed object holds the built-in values, so a complete load must reproduce
    // them exactly.
    EXPECT_TRUE(iguales(getParametrosModoResultado(), CParametrosModoResultado{}));
    // 21 speeds, the middle three from one key.
    EXPECT_EQ(clavesModoResultado().size(), 28u + 21u + 8u + 35u + 7u + 15u + 20u);
}

TEST_F(ParametrosModoResultado, UnFicheroInutilizableSeRechazaYQuedanLosValoresInternos)
{
    const std::string bueno = ficheroInstalado();
    // Each case derives from the shipped file. A key written as a bracketed list is reported as
    // missing. Renaming .PARAMETROS_METAS makes that block unreadable, which is reported under
    // GENERAL_MULT_GREG_PURO. NaN, infinity and -1e300, which lies beyond float range, are all
    // refused rather than clamped.
    const struct {
        const char* caso;
        std::string texto;
        const char* aviso;
    } casos[] = {
        {"missing key", reemplazar(bueno, ".ENERGIA_MINIMA 5", ""), "FALTA LA CLAVE ENERGIA_MINIMA"},
        {"missing normal speed", reemplazar(bueno, ".VELOCIDAD_NORMAL 44", ""), "FALTA LA CLAVE VELOCIDAD_NORMAL"},
        {"key as a list", reemplazar(bueno, ".RITMO_VAR_LLANO 0.1", ".RITMO_VAR_LLANO [ 0.1 ]"),
         "FALTA LA CLAVE RITMO_VAR_LLANO"},
        {"zero speed", reemplazar(bueno, ".VELOCIDAD_P_10 15.5", ".VELOCIDAD_P_10 0"),
         "VELOCIDAD NO POSITIVA EN VELOCIDAD_P_10"},
        {"negative speed", reemplazar(bueno, ".VELOCIDAD_B_3 53", ".VELOCIDAD_B_3 -53"),
         "VELOCIDAD NO POSITIVA EN VELOCIDAD_B_3"},
        {"speed not a number", reemplazar(bueno, ".VELOCIDAD_P_2 36", ".VELOCIDAD_P_2 nan"), "VALOR NO VALIDO EN VELOCIDAD_P_2"},
        {"infinite weight", reemplazar(bueno, ".V_CRN_PESO_CRONO 0.5", ".V_CRN_PESO_CRONO inf"),
         "VALOR NO VALIDO EN V_CRN_PESO_CRONO"},
        {"weight beyond a float", reemplazar(bueno, ".RITMO_BASE_CRONO 1.2", ".RITMO_BASE_CRONO -1e300"),
         "VALOR NO VALIDO EN RITMO_BASE_CRONO"},
        {"no group can form", reemplazar(reemplazar(bueno, ".MTER_N_GRUPOS 2", ".MTER_N_GRUPOS 0"), ".MTER_V_GRUPOS 4", ".MTER_V_GRUPOS 0"),
         "NUMERO DE GRUPOS INALCANZABLE EN MTER"},
        {"groups out of reach", reemplazar(bueno, ".SPRT_N_GRUPOS 1", ".SPRT_N_GRUPOS -50"),
         "NUMERO DE GRUPOS INALCANZABLE EN SPRT"},
        {"gap never above its floor", reemplazar(reemplazar(bueno, ".MCUA_T_VAR_GRUPOS 30", ".MCUA_T_VAR_GRUPOS 0"), ".MCUA_T_MED_GRUPOS 15", ".MCUA_T_MED_GRUPOS 5"),
         "HUECO ENTRE GRUPOS INALCANZABLE EN MCUA"},
        {"negative gap floor", reemplazar(bueno, ".MESP_T_MIN_GRUPOS 15", ".MESP_T_MIN_GRUPOS -1"),
         "HUECO MINIMO NEGATIVO EN MESP"},
        {"missing block", reemplazar(bueno, ".PARAMETROS_METAS", ".OTROS"), "FALTA LA CLAVE GENERAL_MULT_GREG_PURO"},
        {"unbalanced brackets", bueno + " ]", "SCRIPT MAL FORMADO"},
        {"empty file", "", "FALTA LA CLAVE BONUS_MORAL_MULTIPLICADOR"},
    };
    for (const auto& caso : casos) {
        // Clearing the log first keeps a report from an earlier case from satisfying contiene.
        errores_.vaciar();
        EXPECT_FALSE(cargar(caso.texto)) << caso.caso;
        EXPECT_TRUE(errores_.contiene(caso.aviso)) << caso.caso;
        EXPECT_TRUE(errores_.contiene("SE USAN LOS VALORES INTERNOS")) << caso.caso;
        // The parameters must still equal the defaults even though every other key in the file was
        // valid.
        EXPECT_TRUE(iguales(getParametrosModoResultado(), CParametrosModoResultado{})) << caso.caso;
    }
}

TEST_F(ParametrosModoResultado, SinFicheroSeAvisaYQuedanLosValoresInternos)
{
    // The layer is rooted at the folder itself and no file was written there, so opening fails and
    // the report names the relative path.
    CapaFicheros capa(carpeta_.ruta());
    EXPECT_FALSE(CargarModoResultado());
    EXPECT_TRUE(errores_.contiene("NO SE PUEDE ABRIR scripts/ModoResultado.ini"));
    EXPECT_TRUE(iguales(getParametrosModoResultado(), CParametrosModoResultado{}));
}

TEST_F(ParametrosModoResultado, ClavesSinDistinguirMayusculasYCadaSimuladorReleeElFichero)
{
    std::string texto = ficheroInstalado();
    texto = reemplazar(texto, ".VELOCIDAD_NORMAL 44", ".velocidad_normal 36");
    texto = reemplazar(texto, ".PARAMETROS_VELOCIDADES", ".Parametros_Velocidades");
    ASSERT_TRUE(cargar(texto));
    // p is taken once, so the second load at 327 is checked through the same reference.
    const CParametrosModoResultado& p = getParametrosModoResultado();
    // One key, VELOCIDAD_NORMAL, fills indexes 9 to 11, while index 8 keeps 50.
    EXPECT_EQ(p.velocidades[9], 36.0f);
    EXPECT_EQ(p.velocidades[10], 36.0f);
    EXPECT_EQ(p.velocidades[11], 36.0f);
    EXPECT_EQ(p.velocidades[8], 50.0f);
    ASSERT_TRUE(cargar(texto));
    EXPECT_EQ(p.velocidades[10], 36.0f);

    // A simulator created after the file changed rides at the new speed: 36 km flat at 36 km/h is one hour.
    auto llegada = [&](const std::string& fichero) {
        carpeta_.escribir("scripts/ModoResultado.ini", fichero);
        CapaFicheros capa(carpeta_ / "scripts/");
        CContextoFalso contexto(etapaScript("LLANO", tramoScript("NULL", 0, 36, 0, 0) + tramoScript("MFIN", 36, 36, 0, 0)),
                                campoGenerado(3, 2));
        fijarAzar(11);
        CModoResultado modo(&contexto);
        const CResultadoEtapa* r = modo.simular();
        return r->getLlegada(0, 0).tiempo;
    };
    EXPECT_EQ(llegada(texto), 3600 * 1000);
    EXPECT_EQ(llegada(reemplazar(texto, ".velocidad_normal 36", ".VELOCIDAD_NORMAL 40")), 3240 * 1000);
}

} // namespace
