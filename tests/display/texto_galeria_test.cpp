// The control gallery's text controls and its 2D picture in a real window, compared pixel for pixel with the image
// drawn when every glyph was its own draw and every picture was uploaded at each copy: drawing a string in one call
// a texture page and keeping pictures uploaded change what a frame costs, never what it shows.
//
// The fixture (galeria_textos.gz beside this file) holds the gallery's first screen, 800 x 600 ARGB words, little
// endian, rows from the top, gzip-compressed, with every pixel outside the compared rectangles zero. Run with
// RODALIA_ESCRIBIR_FIXTURE=<file> the test writes that image instead of comparing.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "carpeta_temporal.h"
#include "core/sistema_ficheros.h"
#include "core/tabla_textos.h"
#include "gui/control.h"
#include "gui/estatico2d.h"
#include "gui/gestor_controles.h"
#include "gui/texto.h"
#include "platform/ventana.h"
#include "tools/muestrario.h"
#include "juego_prueba.h"
#include "muestrario_prueba.h"

namespace {

constexpr int kAncho = 800;
constexpr int kAlto = 600;
const std::string kFixture = RODALIA_FUENTES "/tests/display/galeria_textos.gz";

// Marks a control's rectangle, cut to the screen.
void marcar(const CControl* c, std::vector<bool>& mascara)
{
    const RectControl& r = c->getRect();
    for (int y = std::max(r.superior, 0); y < std::min(r.superior + r.alto, kAlto); ++y)
        for (int x = std::max(r.izquierda, 0); x < std::min(r.izquierda + r.ancho, kAncho); ++x)
            mascara[std::size_t(y) * kAncho + std::size_t(x)] = true;
}

// Every text control (but one with a blinking caret) and every 2D picture, children included.
void marcarTextos(const CControl* c, std::vector<bool>& mascara)
{
    if (const auto* t = dynamic_cast<const Texto*>(c); t != nullptr && !t->getCursorActivo())
        marcar(c, mascara);
    if (dynamic_cast<const Estatico2D*>(c) != nullptr)
        marcar(c, mascara);
    for (const CControl* h : c->getHijos())
        marcarTextos(h, mascara);
}

bool leerGzip(const std::string& ruta, std::vector<std::uint32_t>& pixeles)
{
    gzFile f = gzopen(ruta.c_str(), "rb");
    if (f == nullptr)
        return false;
    pixeles.assign(std::size_t(kAncho) * kAlto, 0);
    const int bytes = int(pixeles.size() * 4);
    const int leidos = gzread(f, pixeles.data(), unsigned(bytes));
    gzclose(f);
    return leidos == bytes;
}

bool escribirGzip(const std::string& ruta, const std::vector<std::uint32_t>& pixeles)
{
    gzFile f = gzopen(ruta.c_str(), "wb9");
    if (f == nullptr)
        return false;
    const int bytes = int(pixeles.size() * 4);
    const bool bien = gzwrite(f, pixeles.data(), unsigned(bytes)) == bytes;
    return gzclose(f) == Z_OK && bien;
}

class TextoGaleria : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(abrirMuestrario(tmp, sesion, muestrario, [](const std::string&) {}));
        frames(300);
        // The pointer rests in the gap between the gallery's four panels: nothing is hovered.
        ASSERT_TRUE(xdotool_prueba::shell(
            xdotool_prueba::buscarVentana(kTituloMuestrario) + " && xdotool mousemove --window $W 400 300"));
        frames(400);
    }
    void TearDown() override
    {
        muestrario.reset();
        sesion.terminar();
        CTablaTextos::liberar();
        CSistemaFicheros::cerrarTodo();
    }
    void frames(int ms)
    {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (int n = 0; n < 2 || std::chrono::steady_clock::now() < fin; ++n)
            ASSERT_TRUE(sesion.frame());
    }

    CarpetaTemporal tmp;
    CSesionMuestrario sesion;
    std::unique_ptr<CMuestrario> muestrario;
};

TEST_F(TextoGaleria, TheTextControlsAndThePictureShowTheSamePixelsAsBefore)
{
    std::vector<std::uint32_t> imagen;
    ASSERT_TRUE(sesion.frame(&imagen));
    ASSERT_EQ(imagen.size(), std::size_t(kAncho) * kAlto);
    std::vector<bool> mascara(imagen.size(), false);
    for (int id = 0; id < 100; ++id)
        if (CGrupoControles* g = sesion.getGui()->buscarGrupo(id))
            for (const CControl* c : g->getControles())
                marcarTextos(c, mascara);
    std::size_t comparados = 0;
    for (std::size_t i = 0; i < imagen.size(); ++i) {
        if (!mascara[i])
            imagen[i] = 0;
        comparados += mascara[i] ? 1 : 0;
    }
    // The title, the buttons' captions, the note, the table's cells, the list's rows, the picture...
    ASSERT_GT(comparados, 40000u);

    if (const char* salida = std::getenv("RODALIA_ESCRIBIR_FIXTURE")) {
        ASSERT_TRUE(escribirGzip(salida, imagen)) << salida;
        GTEST_SKIP() << "fixture written to " << salida;
    }
    std::vector<std::uint32_t> antes;
    ASSERT_TRUE(leerGzip(kFixture, antes)) << kFixture;
    int distintos = 0;
    std::ostringstream primeros;
    for (std::size_t i = 0; i < imagen.size(); ++i) {
        // The fixture's zeros outside its rectangles: a rectangle that moved shows up as a difference.
        if ((mascara[i] || antes[i] != 0) && imagen[i] != antes[i]) {
            if (++distintos <= 10)
                primeros << " (" << i % kAncho << "," << i / kAncho << ") " << std::hex << antes[i] << " -> "
                         << imagen[i] << std::dec;
        }
    }
    EXPECT_EQ(distintos, 0) << primeros.str();
}

} // namespace
