/*
 * Checks the AI key table against settings files. The installed ini must pass comprobarClaveIA for
 * every entry of clavesIA(). The table itself must have unique key names and a minimo no greater
 * than its maximo. Small in-memory files built from a map exercise each error text.
 * comprobarClaveIA returns an empty string when the key is fine and otherwise a message that
 * starts with the key name.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "race_ai/spine/claves_ia.h"
#include "race_ai/spine/init_file.h"

namespace {

TEST(AjustesIA, ElFicheroInstaladoTieneTodasLasClavesEnRango)
{
    // The install directory is a string-literal macro pasted in front of the relative path at
    // compile time.
    const CInitFile fichero(RODALIA_INSTALL_DIR "/scripts/ia+.ini");
    // ASSERT ends the test here, so the per-key checks never run against a file that did not load.
    ASSERT_TRUE(fichero.cargado());
    for (const TClaveIA& c : clavesIA())
        EXPECT_EQ(comprobarClaveIA(fichero, c), "") << c.clave;
}

TEST(AjustesIA, LaTablaNoRepiteClavesYSusRangosSonValidos)
{
    std::set<std::string> vistas;
    for (const TClaveIA& c : clavesIA()) {
        // insert's second member is false when the name is already in the set, so a repeated key
        // fails at its second appearance.
        EXPECT_TRUE(vistas.insert(c.clave).second) << c.clave;
        EXPECT_LE(c.minimo, c.maximo) << c.clave;
    }
}

TEST(AjustesIA, CadaFalloNombraLaClave)
{
    const TClaveIA entera{"k_entera", TipoClaveIA::ENTERA, 1, 10};
    const TClaveIA real{"k_real", TipoClaveIA::REAL, -1.0, 1.0};
    const TClaveIA texto{"k_texto", TipoClaveIA::TEXTO, 0, 0};
    struct Caso {
        const TClaveIA* clave;
        const char* valor; // nullptr: the key is missing
        const char* error; // expected prefix; "" when fine
    };
    // The integer cases cover both range ends (1 and 10 pass, 0 and 11 fail), trailing blanks, a
    // fraction and an empty value.
    const Caso casos[] = {
        {&entera, nullptr, "k_entera: falta la clave"},
        {&entera, "5", ""},
        {&entera, "5   ", ""},
        {&entera, "1", ""},
        {&entera, "10", ""},
        {&entera, "0", "k_entera: fuera de rango"},
        {&entera, "11", "k_entera: fuera de rango"},
        {&entera, "2.5", "k_entera: no es un entero"},
        {&entera, "", "k_entera: no es un entero"},
        {&entera, "abc", "k_entera: no es un entero"},
        {&real, "-0.5", ""},
        {&real, "1", ""},
        {&real, "1.01", "k_real: fuera de rango"},
        {&real, "0.3x", "k_real: no es un numero"},
        {&texto, "scripts/a.txt", ""},
        {&texto, "   ", "k_texto: texto vacio"},
        {&texto, nullptr, "k_texto: falta la clave"},
    };
    for (const Caso& caso : casos) {
        std::map<std::string, std::string> valores;
        if (caso.valor)
            valores[caso.clave->clave] = caso.valor;
        const std::string error = comprobarClaveIA(CInitFile(valores), *caso.clave);
        // For failures only the prefix is compared: rfind(prefix, 0) == 0 holds just when the
        // error starts with it.
        if (*caso.error == '\0')
            EXPECT_EQ(error, "") << caso.clave->clave << " = " << (caso.valor ? caso.valor : "(none)");
        else
            EXPECT_EQ(error.rfind(caso.error, 0), 0u) << error;
    }
}

} // namespace
