// The control gallery in a real window, driven by real pointer and key events through the X server (xdotool), with
// the skin's faces read back where the controls are.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "carpeta_temporal.h"
#include "core/fichero.h"
#include "core/sistema_ficheros.h"
#include "core/tabla_textos.h"
#include "engine/dispositivo_entrada.h"
#include "engine/ficheros_imagen.h"
#include "engine/imagen.h"
#include "gui/edit.h"
#include "gui/gestor_controles.h"
#include "platform/ventana.h"
#include "tools/generador_controles.h"
#include "tools/muestrario.h"
#include "juego_prueba.h"
#include "muestrario_prueba.h"

namespace {

using xdotool_prueba::shell;

// The selection band of the gallery's table and the tooltip's box.
constexpr std::uint32_t kColorSeleccion = 0xFFD0A020;
constexpr std::uint32_t kColorTooltip = 0xFFBEF0F0;

bool parecido(std::uint32_t a, std::uint32_t b)
{
    for (int d = 0; d < 24; d += 8)
        if (std::abs(int((a >> d) & 0xFF) - int((b >> d) & 0xFF)) > 2)
            return false;
    return true;
}

std::uint32_t cara(const char* nombre)
{
    const CaraControl* c = buscarCara(nombre);
    EXPECT_NE(c, nullptr) << nombre;
    return c != nullptr ? c->color : 0;
}

class MuestrarioPantalla : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(abrirMuestrario(tmp, sesion, muestrario, [this](const std::string& l) { lineas.push_back(l); }));
        esperar(300);
        ASSERT_TRUE(shell(xdotool_prueba::buscarVentana(kTituloMuestrario) +
                          " && xdotool windowfocus --sync $W && echo $W > " + tmp / "ventana"));
        ventana = tmp.leer("ventana");
        while (!ventana.empty() && (ventana.back() == '\n' || ventana.back() == ' '))
            ventana.pop_back();
        ASSERT_FALSE(ventana.empty());
        // Keys sent before the window has taken the focus would be lost.
        esperar(500);
        lineas.clear();
    }
    void TearDown() override
    {
        muestrario.reset();
        sesion.terminar();
        CTablaTextos::liberar();
        CSistemaFicheros::cerrarTodo();
    }

    // Frames for that long (at least two): the gallery takes what X has queued meanwhile.
    void esperar(int ms)
    {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (int n = 0; n < 2 || std::chrono::steady_clock::now() < fin; ++n)
            ASSERT_TRUE(sesion.frame());
    }
    void mover(int x, int y)
    {
        ASSERT_TRUE(shell("xdotool mousemove --window " + ventana + " " + std::to_string(x) + " " + std::to_string(y)));
        esperar(200);
    }
    // Each half of a click or a key gets frames of its own, so the gallery sees both states. A loaded X server may
    // pass the button on late: the frames run until the input device has it (5 s at most).
    void boton(bool abajo)
    {
        ASSERT_TRUE(shell(std::string("xdotool ") + (abajo ? "mousedown" : "mouseup") + " 1"));
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < fin) {
            ASSERT_TRUE(sesion.frame());
            CDispositivoEntrada* entrada = getDispositivoEntrada();
            int x = 0, y = 0;
            bool izquierdo = false, derecho = false;
            if (entrada == nullptr || !entrada->getRaton(x, y, izquierdo, derecho) || izquierdo == abajo)
                break;
        }
        esperar(200);
    }
    void clic(int x, int y)
    {
        mover(x, y);
        boton(true);
        boton(false);
    }
    void tecla(const char* nombre)
    {
        ASSERT_TRUE(shell(std::string("xdotool keydown ") + nombre));
        esperar(250);
        ASSERT_TRUE(shell(std::string("xdotool keyup ") + nombre));
        esperar(250);
    }
    std::vector<std::uint32_t> imagen()
    {
        std::vector<std::uint32_t> pixeles;
        EXPECT_TRUE(sesion.frame(&pixeles));
        EXPECT_EQ(pixeles.size(), 800u * 600u);
        pixeles.resize(800u * 600u);
        return pixeles;
    }
    // The screenshot F8 wrote as the next numbered file.
    std::vector<std::uint32_t> captura(int numero)
    {
        std::vector<std::uint32_t> pixeles;
        char nombre[32];
        std::snprintf(nombre, sizeof nombre, "default%04d.TGA", numero);
        CFicheroDisco f;
        CImagen leida, argb;
        if (!f.abrir((tmp / nombre).c_str(), true, false) || !leerTGA(f, leida) ||
            !argb.crear({leida.getAncho(), leida.getAlto(), 0, FORMATO_A8R8G8B8}) || !argb.convertir(leida)) {
            ADD_FAILURE() << "no screenshot " << nombre;
            return std::vector<std::uint32_t>(800u * 600u);
        }
        EXPECT_EQ(leida.getAncho(), 800);
        EXPECT_EQ(leida.getAlto(), 600);
        for (int y = 0; y < leida.getAlto(); ++y) {
            const auto* fila = reinterpret_cast<const std::uint32_t*>(argb.getFila(y));
            pixeles.insert(pixeles.end(), fila, fila + leida.getAncho());
        }
        return pixeles;
    }
    static std::uint32_t pixel(const std::vector<std::uint32_t>& img, int x, int y)
    {
        return img[std::size_t(y) * 800 + std::size_t(x)];
    }
    // The printed lines that start so.
    int contar(const std::string& inicio) const
    {
        int n = 0;
        for (const std::string& l : lineas)
            n += l.rfind(inicio, 0) == 0;
        return n;
    }
    std::string todas() const
    {
        std::string t;
        for (const std::string& l : lineas)
            t += l + "\n";
        return t;
    }

    CarpetaTemporal tmp;
    CSesionMuestrario sesion;
    std::unique_ptr<CMuestrario> muestrario;
    std::vector<std::string> lineas;
    std::string ventana;
};

// The Accept button (id 12) lies at (24, 48), 128 x 32, its caption in the middle.
TEST_F(MuestrarioPantalla, TheButtonShowsItsFacesAndClicksOnceOnlyWhenReleasedOverIt)
{
    EXPECT_TRUE(parecido(pixel(imagen(), 28, 52), cara("boton_reposo"))) << std::hex << pixel(imagen(), 28, 52);
    mover(60, 64);
    tecla("F8");
    const std::vector<std::uint32_t> encima = captura(0);
    EXPECT_TRUE(parecido(pixel(encima, 28, 52), cara("boton_activo"))) << std::hex << pixel(encima, 28, 52);
    EXPECT_TRUE(parecido(pixel(encima, 146, 74), cara("boton_activo")));

    boton(true);
    EXPECT_TRUE(parecido(pixel(imagen(), 28, 52), cara("boton_pulsado"))) << std::hex << pixel(imagen(), 28, 52);
    boton(false);
    EXPECT_EQ(contar("evento 120 "), 1) << todas();
    EXPECT_EQ(contar("evento 120 id 12 "), 1) << todas();

    // Pressed, taken off and released elsewhere: no click.
    lineas.clear();
    mover(60, 64);
    boton(true);
    mover(300, 220);
    boton(false);
    EXPECT_EQ(contar("evento 120 "), 0) << todas();
    EXPECT_TRUE(parecido(pixel(imagen(), 28, 52), cara("boton_reposo")));
}

// The "Hardware mouse" switch (id 14) at (24, 140), its check box the first 16 x 16.
TEST_F(MuestrarioPantalla, AClickTicksTheSwitch)
{
    EXPECT_TRUE(parecido(pixel(imagen(), 26, 142), cara("switch_reposo")));
    clic(60, 148);
    EXPECT_EQ(contar("evento 109 id 14 valor 1 "), 1) << todas();
    EXPECT_TRUE(parecido(pixel(imagen(), 26, 142), cara("switch_pulsado_activo")))
        << std::hex << pixel(imagen(), 26, 142);
    mover(300, 220);
    EXPECT_TRUE(parecido(pixel(imagen(), 26, 142), cara("switch_pulsado")));
}

// The help box (id 16) at (208, 48) shows its tooltip at once: boxed at the cursor plus 16.
TEST_F(MuestrarioPantalla, TheTooltipWithoutDelayShowsItsBoxAtTheCursor)
{
    mover(280, 60);
    esperar(200);
    const std::vector<std::uint32_t> img = imagen();
    const int x = 280 + 16;
    const int y = 60 + 16;
    // The outline's top row, from the box's left edge on.
    for (int i = x - 1; i < x + 40; ++i)
        EXPECT_TRUE(parecido(pixel(img, i, y - 1), 0xFF000000)) << i << std::hex << " " << pixel(img, i, y - 1);
    EXPECT_TRUE(parecido(pixel(img, x - 1, y + 4), 0xFF000000));
    int relleno = 0;
    for (int j = y; j < y + 10; ++j)
        for (int i = x; i < x + 60; ++i)
            relleno += parecido(pixel(img, i, j), kColorTooltip);
    EXPECT_GT(relleno, 200);
    // Nothing of the kind where the cursor is not.
    EXPECT_FALSE(parecido(pixel(img, 600, 300), kColorTooltip));
}

// The choice of two switches (ids 49 and 50) at (420, 532) and (536, 532): the first starts chosen.
TEST_F(MuestrarioPantalla, ChoosingTheSecondSwitchOfTheGroupUnticksTheFirst)
{
    EXPECT_TRUE(parecido(pixel(imagen(), 422, 534), cara("switch_pulsado")));
    EXPECT_TRUE(parecido(pixel(imagen(), 538, 534), cara("switch_reposo")));
    clic(560, 540);
    EXPECT_EQ(contar("evento 109 id 50 valor 1 "), 1) << todas();
    const std::vector<std::uint32_t> img = imagen();
    EXPECT_TRUE(parecido(pixel(img, 422, 534), cara("switch_reposo"))) << std::hex << pixel(img, 422, 534);
    EXPECT_TRUE(parecido(pixel(img, 538, 534), cara("switch_pulsado_activo"))) << std::hex << pixel(img, 538, 534);
}

// The gallery's own scroll bar (id 26, range 0 to 20): its knob (16 x 32 at (760, 40)) dragged past the track's end.
TEST_F(MuestrarioPantalla, DraggingTheKnobToTheEndGivesTheMaximum)
{
    mover(768, 56);
    boton(true);
    for (int y : {100, 160, 220, 280})
        mover(768, y);
    boton(false);
    EXPECT_GE(contar("evento 107 id 26 valor 20 "), 1) << todas();
    EXPECT_EQ(contar("evento 107 id 26 valor 21 "), 0);
    // The knob rests at the bottom of its track (y 40 + 192 - 32).
    EXPECT_TRUE(parecido(pixel(imagen(), 762, 202), cara("pomo")));
    EXPECT_TRUE(parecido(pixel(imagen(), 762, 50), cara("pista")));
}

// The table (id 31) at (16, 344): rows a 12-pixel line each, 14 pixels apart; row 2 from y 372.
TEST_F(MuestrarioPantalla, ClickingTheThirdRowSelectsItWithItsBand)
{
    clic(100, 378);
    EXPECT_EQ(contar("evento 114 id 31 valor 2 "), 1) << todas();
    const std::vector<std::uint32_t> img = imagen();
    EXPECT_TRUE(parecido(pixel(img, 240, 378), kColorSeleccion)) << std::hex << pixel(img, 240, 378);
    EXPECT_FALSE(parecido(pixel(img, 240, 365), kColorSeleccion));

    // Row 1's rider, "Bruno Castellet" (no letter reaching below the line), stands on one baseline: every letter,
    // a run of columns with ink between clear ones, ends on the same row, give or take the row a round letter's
    // edge may shade.
    const std::uint32_t fondo = pixel(img, 240, 364);
    std::vector<int> finales;
    int fin = -1;
    for (int x = 72; x < 240; ++x) {
        int columna = -1;
        for (int y = 358; y < 370; ++y) {
            const std::uint32_t p = pixel(img, x, y);
            for (int d = 0; d < 24; d += 8)
                if (std::abs(int((p >> d) & 0xFF) - int((fondo >> d) & 0xFF)) > 60)
                    columna = y;
        }
        if (columna < 0 && fin >= 0) {
            finales.push_back(fin);
            fin = -1;
        }
        fin = std::max(fin, columna);
    }
    ASSERT_GE(finales.size(), 10u);
    const int linea = *std::max_element(finales.begin(), finales.end());
    for (const int f : finales)
        EXPECT_GE(f, linea - 1);
}

// The two entry boxes (ids 45 and 47) at (604, 464) and (604, 492), 180 x 24, Tab going round them.
TEST_F(MuestrarioPantalla, TypingIntoTheFirstBoxAndTabbingReportsItsText)
{
    CGrupoControles* g = sesion.getGui()->buscarGrupo(4);
    ASSERT_NE(g, nullptr);
    const Edit* primero = nullptr;
    const Edit* segundo = nullptr;
    for (const CControl* c : g->getControles().front()->getHijos()) {
        if (c->getId() == 45)
            primero = dynamic_cast<const Edit*>(c);
        if (c->getId() == 47)
            segundo = dynamic_cast<const Edit*>(c);
    }
    ASSERT_NE(primero, nullptr);
    ASSERT_NE(segundo, nullptr);
    // A loaded X server hands the keys on late: frames run until the box shows them (10 s at most), so the test
    // waits on the gallery and not on the machine; each key is sent once.
    const auto hasta = [&](const std::function<bool()>& hecho) {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!hecho() && std::chrono::steady_clock::now() < fin)
            esperar(50);
        return hecho();
    };
    const auto texto = [&] { return std::string(primero->getTexto() != nullptr ? primero->getTexto() : ""); };
    clic(700, 476);
    ASSERT_TRUE(shell("xdotool type --delay 150 'Eq 42'"));
    EXPECT_TRUE(hasta([&] { return texto() == "Eq 42"; })) << "the first box holds \"" << texto() << "\"";
    tecla("BackSpace");
    EXPECT_TRUE(hasta([&] { return texto() == "Eq 4"; })) << "the first box holds \"" << texto() << "\"";
    tecla("Tab");
    EXPECT_TRUE(hasta([&] { return segundo->tieneFoco(); })) << "the second box never took the focus";
    EXPECT_EQ(contar("evento 111 id 45 valor 0 extra 0 extra2 0 texto \"Eq 4\""), 1) << todas();
    tecla("F8");
    const std::vector<std::uint32_t> img = captura(0);
    int tinta = 0;
    for (int j = 466; j < 486; ++j)
        for (int i = 606; i < 700; ++i)
            tinta += !parecido(pixel(img, i, j), cara("edit"));
    EXPECT_GT(tinta, 30);
}

} // namespace
