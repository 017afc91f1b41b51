// The race mouse fed window messages through the input device: selection on release, plain clicks replacing it,
// Ctrl+clicks appending the nearest rider, nothing while another client holds the mouse.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/dispositivo_entrada.h"
#include "platform/mensajes.h"
#include "race_scene/riders/raton_carrera.h"

namespace {

using namespace plataforma;

// Riders under a screen column, nearest first; every question is counted.
class BuscadorFalso : public CBuscadorCiclistas {
public:
    void buscarCiclistas(std::vector<int>& lista, CCamaraBase*, int x, int) override
    {
        ++preguntas;
        const auto it = columnas.find(x);
        if (it != columnas.end())
            lista.insert(lista.end(), it->second.begin(), it->second.end());
    }
    std::map<int, std::vector<int>> columnas = {{100, {7, 3}}, {200, {12}}, {300, {3}}};
    int preguntas = 0;
};

class RatonCarreraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        d = crearDispositivoEntrada(kEntradaMensajes, nullptr);
        ASSERT_NE(d, nullptr);
        CRatonCarrera::setBuscador(&buscador);
        raton = CRatonCarrera::getInstancia();
    }
    void TearDown() override
    {
        CRatonCarrera::liberarInstancia();
        CRatonCarrera::setBuscador(nullptr);
        liberarDispositivoEntrada();
    }
    // One frame: the messages, the mouse's pass, the end of the frame's mouse pass.
    void frame(const std::vector<std::pair<unsigned, int>>& mensajes = {})
    {
        for (const auto& [m, x] : mensajes)
            if (m == WM_MOUSEMOVE)
                d->procesarMensaje(WM_MOUSEMOVE, 0, empaquetarPalabras(x, 50));
            else if (m == WM_KEYDOWN)
                d->procesarMensaje(WM_KEYDOWN, ParamW(x), 0);
            else if (m == WM_KEYUP)
                d->procesarMensaje(WM_KEYUP, ParamW(x), KF_SOLTADA | KF_ANTES_ABAJO | 1);
            else
                d->procesarMensaje(m, 0, empaquetarPalabras(x, 50));
        raton->actualizar(nullptr);
        d->terminarPasadaRaton();
    }
    void clic(int x, bool control = false)
    {
        if (control)
            frame({{WM_KEYDOWN, 0x11}});
        frame({{WM_MOUSEMOVE, x}, {WM_LBUTTONDOWN, x}});
        frame({{WM_LBUTTONUP, x}});
        if (control)
            frame({{WM_KEYUP, 0x11}});
    }

    CDispositivoEntrada* d = nullptr;
    CRatonCarrera* raton = nullptr;
    BuscadorFalso buscador;
};

TEST_F(RatonCarreraTest, StartsEmptyWithItsOwnClient)
{
    EXPECT_EQ(raton->numSeleccionados(), 0);
    EXPECT_EQ(raton->getMetaSeleccionada(), -1);
    EXPECT_EQ(raton->getGrupo(), -1);
    EXPECT_EQ(d->numClientes(), 1u);
    CRatonCarrera::liberarInstancia();
    EXPECT_EQ(d->numClientes(), 0u);
    raton = CRatonCarrera::getInstancia();
}

TEST_F(RatonCarreraTest, SelectsOnReleaseTheRiderUnderTheCursorThen)
{
    // Pressed over riders 7 and 3, held for three frames, released over rider 12.
    frame({{WM_MOUSEMOVE, 100}, {WM_LBUTTONDOWN, 100}});
    EXPECT_TRUE(raton->getPulsado());
    frame();
    frame({{WM_MOUSEMOVE, 200}});
    EXPECT_EQ(raton->numSeleccionados(), 0);
    EXPECT_EQ(buscador.preguntas, 0);
    frame({{WM_LBUTTONUP, 200}});
    EXPECT_EQ(raton->getSeleccion(), std::vector<int>{12});
    EXPECT_EQ(buscador.preguntas, 1);
    // Later frames without a click leave it.
    frame();
    frame({{WM_MOUSEMOVE, 100}});
    EXPECT_EQ(raton->getSeleccion(), std::vector<int>{12});
    EXPECT_EQ(buscador.preguntas, 1);
}

TEST_F(RatonCarreraTest, PlainClicksReplaceControlClicksAppendTheNearest)
{
    struct Paso {
        int x;
        bool control;
        std::vector<int> seleccion;
    };
    const Paso pasos[] = {
        {100, false, {7}},      // the nearest of 7 and 3
        {200, true, {7, 12}},   // appended
        {500, true, {7, 12}},   // open ground with Ctrl keeps the selection
        {300, true, {7, 12, 3}},
        {100, true, {12, 3}},   // a selected rider is taken out
        {100, true, {12, 3, 7}}, // and put back: never twice
        {200, false, {12}},     // a plain click replaces it all
        {500, false, {}},       // a plain click on open ground empties it
    };
    for (const Paso& p : pasos) {
        clic(p.x, p.control);
        EXPECT_EQ(raton->getSeleccion(), p.seleccion) << p.x << (p.control ? " ctrl" : "");
    }
}

TEST_F(RatonCarreraTest, AClickWithinOneFrameSelectsThoughTheFramesPassHasReadTheButtonFirst)
{
    // As the game orders a frame: the messages, the GUI's mouse pass ended, then the race view.
    const auto frameJuego = [&](const std::vector<std::pair<unsigned, int>>& mensajes) {
        for (const auto& [m, x] : mensajes)
            if (m == WM_KEYDOWN || m == WM_KEYUP)
                d->procesarMensaje(m, ParamW(x), m == WM_KEYUP ? KF_SOLTADA | KF_ANTES_ABAJO | 1 : 0);
            else
                d->procesarMensaje(m, 0, empaquetarPalabras(x, 50));
        d->terminarPasadaRaton();
        raton->actualizar(nullptr);
    };
    frameJuego({{WM_MOUSEMOVE, 100}, {WM_LBUTTONDOWN, 100}, {WM_LBUTTONUP, 100}});
    EXPECT_EQ(raton->getSeleccion(), std::vector<int>{7});
    EXPECT_FALSE(raton->getPulsado());
    frameJuego({{WM_KEYDOWN, 0x11}, {WM_MOUSEMOVE, 200}, {WM_LBUTTONDOWN, 200}, {WM_LBUTTONUP, 200}});
    EXPECT_EQ(raton->getSeleccion(), (std::vector<int>{7, 12}));
    // Two Ctrl+clicks in one frame on a selected rider: taken out, then put back.
    frameJuego({{WM_LBUTTONDOWN, 200}, {WM_LBUTTONUP, 200}, {WM_LBUTTONDOWN, 200}, {WM_LBUTTONUP, 200}});
    EXPECT_EQ(raton->getSeleccion(), (std::vector<int>{7, 12}));
    // Clicks made while the race is paused are not picked once it runs again.
    d->procesarMensaje(WM_LBUTTONDOWN, 0, empaquetarPalabras(100, 50));
    d->procesarMensaje(WM_LBUTTONUP, 0, empaquetarPalabras(100, 50));
    raton->olvidarClics();
    frameJuego({{WM_KEYUP, 0x11}});
    EXPECT_EQ(raton->getSeleccion(), (std::vector<int>{7, 12}));
    // Ctrl held for the click only, and the mouse moved on, all before the frame reads them: the click is a
    // Ctrl+click on the rider under the cursor when it was made.
    frameJuego({{WM_MOUSEMOVE, 100}, {WM_KEYDOWN, 0x11}, {WM_LBUTTONDOWN, 100}, {WM_LBUTTONUP, 100},
                {WM_KEYUP, 0x11}, {WM_MOUSEMOVE, 500}});
    EXPECT_EQ(raton->getSeleccion(), std::vector<int>{12});
    // A plain click made before Ctrl goes down replaces the selection.
    frameJuego({{WM_MOUSEMOVE, 100}, {WM_LBUTTONDOWN, 100}, {WM_LBUTTONUP, 100}, {WM_KEYDOWN, 0x11}});
    EXPECT_EQ(raton->getSeleccion(), std::vector<int>{7});
    frameJuego({{WM_KEYUP, 0x11}});
}

TEST_F(RatonCarreraTest, TheControlFlagOfAMouseMessageCountsAsCtrl)
{
    // The window's own mouse messages carry Ctrl in their flags even when its key message went to another window.
    clic(100);
    d->procesarMensaje(WM_MOUSEMOVE, 0, empaquetarPalabras(200, 50));
    d->procesarMensaje(WM_LBUTTONDOWN, MK_CONTROL, empaquetarPalabras(200, 50));
    d->procesarMensaje(WM_LBUTTONUP, MK_CONTROL, empaquetarPalabras(200, 50));
    d->terminarPasadaRaton();
    raton->actualizar(nullptr);
    EXPECT_EQ(raton->getSeleccion(), (std::vector<int>{7, 12}));
}

TEST_F(RatonCarreraTest, AnotherClientHoldingTheMouseLeavesItBlind)
{
    CClienteEntrada* otro = d->crearCliente();
    otro->bloquearRaton();
    clic(100);
    EXPECT_EQ(raton->numSeleccionados(), 0);
    EXPECT_FALSE(raton->getPulsado());
    otro->liberarRaton();
    clic(100);
    EXPECT_EQ(raton->getSeleccion(), std::vector<int>{7});
    d->eliminarCliente(otro);
}

TEST_F(RatonCarreraTest, HudCallsSetTheSelectionAndIndices)
{
    clic(100);
    raton->seleccionar(42);
    EXPECT_EQ(raton->getSeleccion(), std::vector<int>{42});
    EXPECT_EQ(raton->getSeleccionado(0), 42);
    EXPECT_EQ(raton->getSeleccionado(1), -1);
    raton->limpiarSeleccion();
    EXPECT_EQ(raton->numSeleccionados(), 0);
    raton->setMetaSeleccionada(3);
    raton->setGrupo(2);
    EXPECT_EQ(raton->getMetaSeleccionada(), 3);
    EXPECT_EQ(raton->getGrupo(), 2);
}

} // namespace
