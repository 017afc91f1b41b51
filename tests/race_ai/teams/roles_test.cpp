/*
 * Tests three lookups: role codes to and from context codes 0 to 5, checkpoint types to course
 * events, and rutaDatos, which joins a data folder and a relative file name.
 */
#include "race_ai/teams/roles.h"

#include <gtest/gtest.h>

#include "race_ai/spine/ruta_datos.h"
#include "race_ai/spine/tipos_carrera.h"
#include "core/informe_error.h"

TEST(Roles, TablaEnAmbosSentidos) {
    const std::pair<int, RolCiclista> tabla[] = {{0, R_LIDER},  {1, R_GREGARIO}, {2, R_LIBRE},
                                                 {3, R_SPRINTER}, {4, R_MONTANIA}, {5, R_METAVOLANTE}};
    for (auto [codigo, rol] : tabla) {
        RolCiclista r = R_NULO;
        ASSERT_TRUE(rolDesdeContexto(codigo, r));
        EXPECT_EQ(r, rol);
        int c = -1;
        ASSERT_TRUE(rolAContexto(rol, c));
        EXPECT_EQ(c, codigo);
    }
    RolCiclista r = R_LIBRE;
    // A failed conversion leaves the output as it was.
    EXPECT_FALSE(rolDesdeContexto(6, r));
    EXPECT_FALSE(rolDesdeContexto(-1, r));
    EXPECT_EQ(r, R_LIBRE);
    int c = 9;
    EXPECT_FALSE(rolAContexto(R_NULO, c));
    EXPECT_FALSE(rolAContexto(7, c));
    EXPECT_EQ(c, 9);
    EXPECT_STREQ(nombreRol(R_GREGARIO), "R_DOMESTIQUE");
}

TEST(Roles, MetasClasificadas) {
    const std::pair<int, int> tabla[] = {{LLEGADA, EV_MFIN},       {SPRINT_ESPECIAL, EV_MVOL},
                                         {PUERTO_CATEGORIA_ESPECIAL, EV_PRTE}, {PUERTO_DE_PRIMERA, EV_PRT1},
                                         {PUERTO_DE_CUARTA, EV_PRT4}, {AVITUALLAMIENTO, EV_NULL},
                                         {KILOMETRO_1, EV_NULL},     {SALIDA, EV_NULL}, {99, EV_NULL}};
    // Climbs, the finish and the special sprint map to events; feed zones, kilometre markers, the
    // start and unknown codes give EV_NULL.
    for (auto [meta, evento] : tabla) EXPECT_EQ(eventoRecorridoDeMeta(meta), evento) << meta;
}

TEST(RutaDatos, UneRecortaYRechaza) {
    std::string ruta;
    // Trailing blanks and tabs are trimmed from the name.
    ASSERT_TRUE(rutaDatos("/juego", "scripts/grupos.txt   \t", ruta));
    EXPECT_EQ(ruta, "/juego/scripts/grupos.txt");
    // A trailing slash on the folder is not doubled, and a double dot inside a name is kept.
    ASSERT_TRUE(rutaDatos("/juego/", "a..b/c.txt", ruta));
    EXPECT_EQ(ruta, "/juego/a..b/c.txt");
    CRegistroErrores registro;
    // A blank name is refused without a logged message.
    EXPECT_FALSE(rutaDatos("/juego", "   ", ruta));
    EXPECT_TRUE(registro.textos().empty());
    for (const char* malo : {"/etc/passwd", "../fuera.txt", "scripts/../../x", "scripts\\..\\x", "C:\\x"})
        EXPECT_FALSE(rutaDatos("/juego", malo, ruta)) << malo;
    // Each of the five unsafe paths logs one message.
    EXPECT_EQ(registro.textos().size(), 5u);
}
