#include "season/fichero_base_datos.h"

#include "core/sistema_ficheros.h"

#include "base_datos_defecto_prueba.h"

#include <gtest/gtest.h>

namespace {

// The database the build puts in the install folder, read as a career reads it.
TEST(BaseDatosDefecto, LaDeLaCarpetaDeInstalacionCumpleSusPromesas)
{
    CSistemaFicheros::cerrarTodo();
    ASSERT_TRUE(CSistemaFicheros::activar());
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz(RODALIA_INSTALL_DIR "/db", "db/"));
    CFicheroBaseDatos raiz;
    EXPECT_TRUE(raiz.leer("db/db/dbase.cdb")) << raiz.getError();
    for (const std::string& problema : problemasBaseDefecto(*raiz.getBaseDatos(), kAnioCarreraDefecto))
        ADD_FAILURE() << problema;
    // The file lists every table in id order.
    for (int i = 0; i < raiz.getBaseDatos()->numEquipos(); ++i)
        EXPECT_EQ(raiz.getBaseDatos()->equipoEn(i)->getId(), i + 1);
    CSistemaFicheros::cerrarTodo();
}

} // namespace
