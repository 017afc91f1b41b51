// The control gallery's script as the build installs it, built headless: nothing reported, the tree it prints, the
// pictures and localised texts it names.
#include "tools/muestrario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/informe_error.h"
#include "core/sistema_ficheros.h"
#include "core/tabla_textos.h"
#include "engine/imagen.h"
#include "gui/control.h"
#include "gui/gestor_controles.h"

namespace {

// The install folder with a trailing slash, so subfolder and file names can be appended to it
// directly.
const std::string kInstalacion = RODALIA_INSTALL_DIR "/";

// The whole file as raw bytes; a file that cannot be opened comes back as an empty string.
std::string leerFichero(const std::string& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class MuestrarioTest : public ::testing::Test {
protected:
    // Each test starts from a fresh file layer: gfx/ and scripts/ are mounted from the install,
    // the text table is loaded, then the session starts, and a failed start stops the test with
    // the session's message.
    void SetUp() override
    {
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        for (const char* sub : {"gfx/", "scripts/"})
            ASSERT_TRUE(CSistemaFicheros::agregarRaiz((kInstalacion + sub).c_str(), sub));
        CTablaTextos::cargar((kInstalacion + CTablaTextos::kFichero).c_str());
        std::string error;
        ASSERT_TRUE(sesion.iniciar(false, error)) << error;
    }
    // Undoes SetUp in reverse order: session first, then texts, then mounts.
    void TearDown() override
    {
        sesion.terminar();
        CTablaTextos::liberar();
        CSistemaFicheros::cerrarTodo();
    }

    CSesionMuestrario sesion;
};

TEST_F(MuestrarioTest, TheGalleryBuildsSilentlyIntoTheCheckedInTree)
{
    std::vector<std::string> lineas;
    // The gallery reports through this callback; the lines are kept so the test can require that
    // there are none.
    CMuestrario muestrario([&](const std::string& l) { lineas.push_back(l); });
    {
        // Errors raised while loading are gathered only inside this scope, and each one fails the
        // test.
        CRegistroErrores errores;
        ASSERT_TRUE(muestrario.cargar(kGuionMuestrario));
        for (const std::string& t : errores.textos())
            ADD_FAILURE() << t;
    }
    // The printed tree must match the checked-in text byte for byte.
    EXPECT_EQ(muestrario.arbol(),
        leerFichero(RODALIA_FUENTES "/tests/tools/muestrario/arbol.txt"));
    // Every group is shown, and every control listens to the gallery.
    EXPECT_EQ(sesion.getGui()->getMostrados().size(), 4u);
    for (const CGrupoControles* g : sesion.getGui()->getMostrados())
        for (const CControl* c : g->getControles())
            EXPECT_EQ(c->getEscuchas().size(), 1u);
    EXPECT_TRUE(lineas.empty());
}

TEST_F(MuestrarioTest, EveryPictureLoadsWithPowerOfTwoSidesAndEveryCodeHasItsText)
{
    const std::string guion = leerFichero(kInstalacion + kGuionMuestrario);
    ASSERT_FALSE(guion.empty());
    int imagenes = 0;
    int codigos = 0;
    std::istringstream lineas(guion);
    // The script is read as plain text, and only lines containing " = " count as key and value.
    for (std::string linea; std::getline(lineas, linea);) {
        const std::size_t igual = linea.find(" = ");
        if (igual == std::string::npos)
            continue;
        // The key runs from the first non-space to " = ", so "  img = boton.png" gives key "img"
        // and value "boton.png".
        const std::string clave = linea.substr(linea.find_first_not_of(' '), igual - linea.find_first_not_of(' '));
        const std::string valor = linea.substr(igual + 3);
        if (clave == "textoFli") {
            // A code missing from the table reads back as "?", and each code must be four
            // characters long.
            EXPECT_STRNE(CTablaTextos::getTexto(codigoTexto(valor.c_str())), "?") << valor;
            EXPECT_EQ(valor.size(), 4u) << valor;
            ++codigos;
            continue;
        }
        if (clave != "img" && clave != "reposo" && clave != "activo" && clave != "pulsado" && clave != "pulsado_activo")
            continue;
        // "file, x, y" for the frame keys; the plain file for the picture controls.
        const std::size_t coma = valor.find(',');
        // Frame pictures lie in the script's texture folder; a named picture is a path of its own.
        const std::string nombre = valor.substr(0, coma);
        // A value already under "gfx/" is used as is; otherwise "boton.png, 0, 32" loads
        // gfx/controles/boton.png.
        const std::string fichero = nombre.rfind("gfx/", 0) == 0 ? nombre : "gfx/controles/" + nombre;
        CImagen img;
        ASSERT_TRUE(img.cargar(fichero.c_str())) << fichero;
        // n & (n - 1) clears the lowest set bit, so it is zero only for powers of two: 64 & 63 is
        // 0, but 48 & 47 is 32.
        const auto potencia = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
        EXPECT_TRUE(potencia(img.getAncho()) && potencia(img.getAlto())) << fichero;
        if (coma != std::string::npos) {
            int x = -1, y = -1;
            // Parsing starts at the comma, which the format's ", " consumes; both numbers must
            // parse and name a point inside the picture.
            ASSERT_EQ(std::sscanf(valor.c_str() + coma, ", %d, %d", &x, &y), 2) << linea;
            EXPECT_TRUE(x >= 0 && x < img.getAncho() && y >= 0 && y < img.getAlto()) << linea;
        }
        ++imagenes;
    }
    // Lower bounds catch a scan that silently matches nothing.
    EXPECT_GT(imagenes, 20);
    EXPECT_GE(codigos, 2);
}

} // namespace
