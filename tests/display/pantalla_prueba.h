#pragma once
// Shared by the window tests that draw through the render device themselves: an 800 x 600 window with the device
// started in it on OpenGL, and colours compared channel by channel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/sistema_ficheros.h"
#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"
#include "engine/gestor_texturas.h"
#include "engine/sistema_grafico.h"
#include "engine/tabla_buffers.h"
#include "engine/tarjetas_video.h"
#include "platform/capa_grafica.h"
#include "platform/ventana.h"

namespace pantalla_prueba {

// Red, green and blue each within tolerancia of the expected ones, and alpha too when conAlfa.
inline ::testing::AssertionResult cercaRGB(std::uint32_t real, std::uint32_t esperado, int tolerancia, bool conAlfa = false)
{
    for (int d = 0; d < (conAlfa ? 32 : 24); d += 8) {
        const int a = int((real >> d) & 0xFF);
        const int b = int((esperado >> d) & 0xFF);
        if (a - b > tolerancia || b - a > tolerancia) {
            char texto[64];
            std::snprintf(texto, sizeof texto, "%08X, expected %08X", real, esperado);
            return ::testing::AssertionFailure() << texto;
        }
    }
    return ::testing::AssertionSuccess();
}

// An 800 x 600 window on X11, shown and always active, its first messages drained, and the process's render device
// started in it on OpenGL. Failures are the test's (ASSERT): the caller checks HasFatalFailure.
inline void abrirVentanaOpenGL(plataforma::Ventana*& ventana, plataforma::ProcedimientoVentana procedimiento)
{
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv(plataforma::kVariableSiempreActiva, "1", 1);
    ventana = plataforma::crearVentana("Rodalia", 800, 600, procedimiento);
    ASSERT_NE(ventana, nullptr) << "no display: " << plataforma::errorVentana();
    plataforma::mostrarVentana(ventana, true);
    plataforma::Mensaje m;
    while (plataforma::sacarMensaje(m)) {
    }
    ASSERT_TRUE(crearDispositivoRender(false, plataforma::crearCapaOpenGL()));
    static const CListaTarjetas lista(true);
    ASSERT_TRUE(getDispositivoRender()->iniciarVentana(
        ventana, lista.get(0), lista.get(0).dispositivos[0], plataforma::rectanguloClientePantalla(ventana)));
}

// The window above with what drawing 3D geometry needs: the buffer table, the statistics, a texture manager looking
// in carpetaTexturas and the device's initial state.
inline void abrirEscena3D(
    plataforma::Ventana*& ventana, plataforma::ProcedimientoVentana procedimiento, const char* carpetaTexturas)
{
    abrirVentanaOpenGL(ventana, procedimiento);
    if (::testing::Test::HasFatalFailure())
        return;
    crearTablaBuffers();
    crearEstadisticas();
    ASSERT_TRUE(crearGestorTexturas(0));
    getGestorTexturas()->agregarRuta(carpetaTexturas);
    setEstadoInicial();
}

// Undoes abrirEscena3D, and closes the file layer.
inline void cerrarEscena3D(plataforma::Ventana* ventana)
{
    liberarGestorTexturas();
    liberarEstadisticas();
    liberarTablaBuffers();
    liberarDispositivoRender();
    plataforma::destruirVentana(ventana);
    plataforma::vaciarMensajes();
    CSistemaFicheros::cerrarTodo();
}

} // namespace pantalla_prueba
