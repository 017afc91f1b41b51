#include "core/mensaje.h"

#include "entorno_temporal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Keeps every box on standard error, where the test reads it.
class Mensaje : public ::testing::Test {
protected:
    void SetUp() override
    {
        entorno.poner(plataforma::kVariableSinMensajes, "1");
        ::testing::internal::CaptureStderr();
    }
    std::string mostrado() { return ::testing::internal::GetCapturedStderr(); }

    EntornoTemporal entorno;
};

TEST_F(Mensaje, UnTextoSoloSeMuestraTalCual)
{
    // A localised text holding '%' signs is data, never a format.
    const char* texto = "?REGI 100% %s %n %d";
    mensaje(texto);
    mensajeVentana(nullptr, texto);
    EXPECT_EQ(mostrado(), "Message: ?REGI 100% %s %n %d\nMessage: ?REGI 100% %s %n %d\n");
}

TEST_F(Mensaje, ConArgumentosSeFormatea)
{
    mensaje("%s: %d%%", "JUEGO:INIT", 5);
    mensajeVentana(nullptr, "%.2f", 1.5);
    mensaje(static_cast<const char*>(nullptr));
    EXPECT_EQ(mostrado(), "Message: JUEGO:INIT: 5%\nMessage: 1.50\nMessage: \n");
}

} // namespace
