// What the manager pages' backgrounds and lists look like in the real game under Xvfb on the default data, read
// from its screenshots, and where a click on a list row counts: the page gradient shows no bands, a list's rows
// keep their flags inside them with the script's spacing clear between them, and a click anywhere in a row's
// band (its edge pixels and the spacing below it) selects that row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "juego_prueba.h"

namespace {

using namespace juego_prueba;


// A line of list text is 10 pixels, a flag as tall; the scripts ask for a spacing of 2.
constexpr int kAltoLinea = 10;
// A column of the page body that no control covers, between the menu bar and the tip line.
constexpr int kXFondo = 792;
constexpr int kYCuerpo = 90, kYPie = 564;

class ListasJuego : public JuegoPrueba {
protected:
    // The page's screenshot with the mouse out of the way, so that no row is lit by it.
    Imagen capturar(int n)
    {
        moverA(4, 4);
        Imagen imagen;
        EXPECT_TRUE(captura(n, imagen)) << errores();
        return imagen;
    }
    // Pixels of the list's spacing lines (the two below each shown row, columns 0 to ancho) that are not the page
    // background; each row's contents must stay inside the row.
    static int fueraDeFila(const Imagen& imagen, const ControlSonda& l, int filas, int ancho)
    {
        int n = 0;
        for (int f = 0; f < filas; ++f)
            for (int y = l.y + f * kPasoFila + kAltoLinea; y < l.y + (f + 1) * kPasoFila; ++y)
                for (int x = l.x; x < l.x + ancho; ++x)
                    n += distancia(imagen.en(x, y), imagen.en(kXFondo, y)) > 6 ? 1 : 0;
        return n;
    }
    // Pixels of the list's rows that are not the page background: the rows do show something.
    static int enFilas(const Imagen& imagen, const ControlSonda& l, int filas, int ancho)
    {
        int n = 0;
        for (int f = 0; f < filas; ++f)
            for (int y = l.y + f * kPasoFila; y < l.y + f * kPasoFila + kAltoLinea; ++y)
                for (int x = l.x; x < l.x + ancho; ++x)
                    n += distancia(imagen.en(x, y), imagen.en(kXFondo, y)) > 6 ? 1 : 0;
        return n;
    }
};

TEST_F(ListasJuego, BackgroundsRowsFlagsSpacingAndClicksAnywhereInARow)
{
    ASSERT_TRUE(arrancarHastaMenu()) << errores();
    ASSERT_NO_FATAL_FAILURE(ir("MainManager", kPartidaNueva));
    ASSERT_TRUE(pulsar("1"));
    ASSERT_TRUE(esperarFrames(3));
    ASSERT_NO_FATAL_FAILURE(ir("Continuar", kMenuManager));

    // The page body's gradient, down a column: many colours, none for more than a few rows (the display mode is
    // 16-bit; at 5-6-5 it stepped every few dozen rows).
    {
        const Imagen pagina = capturar(0);
        ASSERT_EQ(pagina.ancho, 800);
        int tramo = 1, mayor = 1;
        std::vector<std::uint32_t> vistos;
        for (int y = kYCuerpo; y < kYPie; ++y) {
            const std::uint32_t p = pagina.en(kXFondo, y);
            tramo = y > kYCuerpo && p == pagina.en(kXFondo, y - 1) ? tramo + 1 : 1;
            mayor = std::max(mayor, tramo);
            if (std::find(vistos.begin(), vistos.end(), p) == vistos.end())
                vistos.push_back(p);
        }
        EXPECT_LE(mayor, 8);
        EXPECT_GE(vistos.size(), 20u);
    }

    // The calendar: every race's row holds its date, flag and name inside its 10 pixels; the spacing is clear.
    ASSERT_NO_FATAL_FAILURE(ir("Carreras", kListaCarreras));
    const ControlSonda carreras = lista("CARRERAS");
    ASSERT_GE(carreras.filas.size(), 12u);
    const int filas = std::min<int>(int(carreras.filas.size()), carreras.alto / kPasoFila);
    {
        const Imagen calendario = capturar(1);
        // The columns end at 488; the scroll bar lies beyond.
        EXPECT_EQ(fueraDeFila(calendario, carreras, filas, 488), 0);
        EXPECT_GT(enFilas(calendario, carreras, filas, 488), filas * 50);
    }

    // A click on a row's first pixel row and column, in the spacing below it, or on its last pixel column, selects
    // that row; the logical pixel's middle is aimed at, as the window may be scaled.
    const struct {
        const char* donde;
        int fila;
        double x, y; // from the row's top left
    } clics[] = {
        {"top left pixel of the name", 3, 132.5, 0.5},
        {"spacing below the row", 6, 300.5, 11.5},
        {"last pixel column of the class", 9, 487.5, 5.5},
        {"top pixel of the flag's cell", 2, 110.5, 0.5},
    };
    for (const auto& c : clics) {
        SCOPED_TRACE(c.donde);
        clicEn(carreras.x + c.x, carreras.y + c.fila * kPasoFila + c.y);
        // A row reports a single click only once the double-click time has passed with no second one.
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        ASSERT_TRUE(esperarFrames(2));
        EXPECT_EQ(seleccionadas("CARRERAS"), std::vector<int>{c.fila});
    }

    // A rider list: a bullet, the name, the flag and the day's state in each row, with the same clear spacing.
    ASSERT_NO_FATAL_FAILURE(ir("Entrenamiento", kEntrenamiento));
    const ControlSonda corredores = lista("CORREDORES");
    ASSERT_GE(corredores.filas.size(), 10u);
    {
        const Imagen entrenamiento = capturar(2);
        const int n = std::min<int>(int(corredores.filas.size()), corredores.alto / kPasoFila);
        // Bullet, name, flag and state columns: 16 + 150 + 20 + 16 pixels.
        EXPECT_EQ(fueraDeFila(entrenamiento, corredores, n, 202), 0);
        EXPECT_GT(enFilas(entrenamiento, corredores, n, 202), n * 50);
    }
}

} // namespace
