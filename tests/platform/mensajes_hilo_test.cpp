// Messages posted from another thread (the video decoder's): they wake a waiting loop and arrive in order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/ventana.h"

namespace {

using namespace plataforma;

ResultadoMensaje procedimiento(Ventana* v, unsigned mensaje, ParamW wParam, ParamL lParam)
{
    return procesarPorDefecto(v, mensaje, wParam, lParam);
}

TEST(MensajesHiloTest, MessagesFromAnotherThreadWakeTheWaitAndKeepTheirOrder)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    vaciarMensajes();
    Ventana* ventana = crearVentana("Rodalia", 320, 200, procedimiento);
    ASSERT_NE(ventana, nullptr) << errorVentana();
    Mensaje m;
    while (sacarMensaje(m)) {
    }
    std::thread hilo([ventana] {
        for (ParamW i = 1; i <= 3; ++i)
            EXPECT_TRUE(publicarMensajeHilo(ventana, WM_APP + 1, i));
    });
    // The wait blocks until the first one comes.
    for (ParamW i = 1; i <= 3; ++i) {
        ASSERT_TRUE(esperarMensaje(m));
        EXPECT_EQ(m.ventana, ventana);
        EXPECT_EQ(m.mensaje, WM_APP + 1);
        EXPECT_EQ(m.wParam, i);
        EXPECT_EQ(m.lParam, 0);
    }
    hilo.join();
    EXPECT_FALSE(sacarMensaje(m));
    destruirVentana(ventana);
    vaciarMensajes();
}

} // namespace
