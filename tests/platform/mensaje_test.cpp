/*
 * Tests how a message is shown. hayPantallaParaMensajes decides from DISPLAY, WAYLAND_DISPLAY,
 * SDL_VIDEODRIVER and kVariableSinMensajes, which the fixture clears through EntornoTemporal
 * before each case. Without a display, mostrarMensaje writes its text to standard error in UTF-8
 * after "Message: ".
 */
#include "platform/mensaje.h"

#include "entorno_temporal.h"

#include <gtest/gtest.h>

namespace {

using namespace plataforma;

// Starts every case with none of the variables that decide on a display.
class Mensajes : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* v : {kVariableSinMensajes, "SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"})
            entorno.quitar(v);
    }

    EntornoTemporal entorno;
};

TEST_F(Mensajes, SoloHayCajaConPantallaDeVerdad)
{
    EXPECT_FALSE(hayPantallaParaMensajes());
    entorno.poner("DISPLAY", ":99");
    EXPECT_TRUE(hayPantallaParaMensajes());
    // The dummy and OFFSCREEN driver names count as no display even with DISPLAY set.
    for (const char* controlador : {"dummy", "OFFSCREEN"}) {
        entorno.poner("SDL_VIDEODRIVER", controlador);
        EXPECT_FALSE(hayPantallaParaMensajes()) << controlador;
    }
    entorno.poner("SDL_VIDEODRIVER", "x11");
    EXPECT_TRUE(hayPantallaParaMensajes());
    // The variable turns boxes off even with a real driver named.
    entorno.poner(kVariableSinMensajes, "1");
    EXPECT_FALSE(hayPantallaParaMensajes());
    entorno.quitar(kVariableSinMensajes);
    entorno.quitar("DISPLAY");
    entorno.poner("WAYLAND_DISPLAY", "wayland-0");
    EXPECT_TRUE(hayPantallaParaMensajes());
}

TEST_F(Mensajes, SinPantallaElTextoVaAErrorEnUtf8)
{
    ::testing::internal::CaptureStderr();
    // The text is written as given, % sequences untouched, with only its bytes above 127 turned
    // into UTF-8.
    mostrarMensaje("Pa\xEDs: 100% \x80 %s %n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Message: Pa\xC3\xADs: 100% \xE2\x82\xAC %s %n\n");
}

} // namespace
