/*
 * Tests the error-report hook. reportarError and reportarErrorFormato pass their text to the hook
 * set with instalarGanchoError, and do nothing when none is set. A CRegistroErrores collects the
 * reports while it lives, keeping them from the installed hook, which gets them again once the
 * registry goes out of scope.
 */
#include "core/informe_error.h"

#include <gtest/gtest.h>

TEST(InformeError, SinGanchoNoHaceNada) {
    ASSERT_FALSE(hayGanchoError());
    reportarError("NADA");
    reportarErrorFormato("NADA %d", 1);
}

TEST(InformeError, ElRegistroRecogeYRestauraElAnterior) {
    std::vector<std::string> externos;
    instalarGanchoError([&](std::string_view t) { externos.emplace_back(t); });
    {
        CRegistroErrores registro;
        reportarError("TIPO DE ROL ABSURDO");
        reportarErrorFormato("ROL ABSURDO EN INICIALIZACION CICLISTA %d", 42);
        ASSERT_EQ(registro.textos().size(), 2u);
        EXPECT_EQ(registro.textos()[0], "TIPO DE ROL ABSURDO");
        EXPECT_EQ(registro.textos()[1], "ROL ABSURDO EN INICIALIZACION CICLISTA 42");
        EXPECT_TRUE(registro.contiene("CICLISTA 42"));
        EXPECT_TRUE(externos.empty());
    }
    reportarError("OTRO");
    ASSERT_EQ(externos.size(), 1u);
    EXPECT_EQ(externos[0], "OTRO");
    // An empty function removes the hook.
    instalarGanchoError({});
    EXPECT_FALSE(hayGanchoError());
}

TEST(InformeError, TextoLargoCompleto) {
    CRegistroErrores registro;
    const std::string largo(5000, 'X');
    // A formatted text is not cut at a fixed length: 5000 X's and the "!" arrive whole.
    reportarErrorFormato("%s!", largo.c_str());
    ASSERT_EQ(registro.textos().size(), 1u);
    EXPECT_EQ(registro.textos()[0].size(), 5001u);
}
