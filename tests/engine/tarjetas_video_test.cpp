/*
 * Builds the list of video cards either from this machine (the bool constructor) or from a
 * hand-made InformeVideo, then checks the result. The checks cover which drivers and reported
 * modes survive into the list, the fixed texts and order of the machine's modes, and validar's
 * bounds on card, device and mode. The helper driver() makes a report entry that passes every
 * check, so each test changes only the field it is about.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tarjetas_video.h"

namespace {

using plataforma::DriverReportado;
using plataforma::InformeVideo;
using plataforma::ModoReportado;

// Collects mode texts in list order, so one comparison checks both the texts and their positions.
std::vector<std::string> textosModos(const CInfoTarjeta& t)
{
    std::vector<std::string> r;
    for (const CModoVideo& m : t.modos)
        r.emplace_back(m.getTexto());
    return r;
}

// Opens, describes and has 3D unless a test clears those flags. It has one HAL device and, by
// default, a single complete 640 x 480 x 16 mode.
DriverReportado driver(const char* descripcion, std::vector<ModoReportado> modos = {{640, 480, 16, true}})
{
    DriverReportado d;
    d.descripcion = descripcion;
    d.nombre = "driver";
    d.dispositivos.push_back({"HAL", "hardware", plataforma::kGuidDispositivoHal});
    d.modos = std::move(modos);
    return d;
}

TEST(TarjetasVideo, ThisMachineOffersOneCardOneDeviceAndTheFixedModes)
{
    // Built from this machine: one card with an empty GUID, able to run windowed, with one
    // hardware transform-and-lighting device.
    const CListaTarjetas lista(true);
    EXPECT_TRUE(lista.enumeracionCorrecta());
    ASSERT_EQ(lista.getNum(), 1);
    const CInfoTarjeta& t = lista.get(0);
    EXPECT_STREQ(t.getDescripcion(), "Primary display (OpenGL)");
    EXPECT_EQ(t.getGUID(), plataforma::Guid{});
    EXPECT_TRUE(t.puedeVentana());
    ASSERT_EQ(t.dispositivos.size(), 1u);
    EXPECT_STREQ(t.dispositivos[0].getDescripcion(), "OpenGL 2.1 hardware transform and lighting");
    EXPECT_TRUE(t.dispositivos[0].esHardware());
    EXPECT_TRUE(t.dispositivos[0].esTnLHal());
    // Saved settings keep these texts and careers the positions: the list only ever grows at its end.
    EXPECT_EQ(textosModos(t), (std::vector<std::string>{"640 x 480 x 16 Bpp", "640 x 480 x 32 Bpp",
                                  "800 x 600 x 16 Bpp", "800 x 600 x 32 Bpp", "1024 x 768 x 16 Bpp",
                                  "1024 x 768 x 32 Bpp", "1280 x 1024 x 16 Bpp", "1280 x 1024 x 32 Bpp"}));
    EXPECT_EQ(t.modos[2].getAncho(), 800);
    EXPECT_EQ(t.modos[2].getAlto(), 600);
    EXPECT_EQ(t.modos[2].getBpp(), 16);
}

TEST(TarjetasVideo, DriversThatCannotOpenDescribeOrDraw3DAreLeftOut)
{
    // Drivers whose seAbre, daCapacidades or tiene3D is false are dropped. A driver with no
    // devices is kept but fails validar, because its device 0 does not exist.
    InformeVideo informe;
    informe.drivers.push_back(driver("uno"));
    informe.drivers.push_back(driver("no se abre"));
    informe.drivers.back().seAbre = false;
    informe.drivers.push_back(driver("sin capacidades"));
    informe.drivers.back().daCapacidades = false;
    informe.drivers.push_back(driver("sin 3D"));
    informe.drivers.back().tiene3D = false;
    informe.drivers.push_back(driver("sin dispositivos"));
    informe.drivers.back().dispositivos.clear();
    const CListaTarjetas lista(informe);
    ASSERT_EQ(lista.getNum(), 2);
    EXPECT_STREQ(lista.get(0).getDescripcion(), "uno");
    // Later drivers move up; a card without 3D devices is still listed.
    EXPECT_STREQ(lista.get(1).getDescripcion(), "sin dispositivos");
    EXPECT_TRUE(lista.validar(0, 0, 0));
    EXPECT_FALSE(lista.validar(1, 0, 0));
}

TEST(TarjetasVideo, ModesKeep16And32BitsTwiceWhenReportedTwiceAndStopAtAnIncompleteOne)
{
    InformeVideo informe;
    // 8-bit and 24-bit modes are dropped, and the duplicate 800 x 600 x 16 is kept twice. The 1024
    // x 768 mode is reported incomplete (false), which ends the list, so the complete 1280 x 1024
    // after it is never reached.
    informe.drivers.push_back(
        driver("uno", {{640, 480, 8, true}, {640, 480, 16, true}, {640, 480, 24, true}, {640, 480, 32, true},
                          {800, 600, 16, true}, {800, 600, 16, true}, {1024, 768, 16, false}, {1280, 1024, 16, true}}));
    const CListaTarjetas lista(informe);
    ASSERT_EQ(lista.getNum(), 1);
    EXPECT_EQ(textosModos(lista.get(0)), (std::vector<std::string>{"640 x 480 x 16 Bpp", "640 x 480 x 32 Bpp",
                                             "800 x 600 x 16 Bpp", "800 x 600 x 16 Bpp"}));
}

TEST(TarjetasVideo, ValidarChecksEachIndexAgainstItsCount)
{
    InformeVideo informe;
    // With one card, one device and two modes, each index is valid from 0 to its count minus one;
    // -1 and the count itself are refused.
    informe.drivers.push_back(driver("uno", {{640, 480, 16, true}, {800, 600, 16, true}}));
    const CListaTarjetas lista(informe);
    struct Caso {
        int tarjeta, dispositivo, modo;
        bool valido;
    };
    for (Caso c : {Caso{0, 0, 0, true}, Caso{0, 0, 1, true}, Caso{-1, 0, 0, false}, Caso{1, 0, 0, false},
             Caso{0, -1, 0, false}, Caso{0, 1, 0, false}, Caso{0, 0, -1, false}, Caso{0, 0, 2, false}})
        EXPECT_EQ(lista.validar(c.tarjeta, c.dispositivo, c.modo), c.valido)
            << c.tarjeta << " " << c.dispositivo << " " << c.modo;
}

TEST(TarjetasVideo, ListsNothingWithoutEnumerating)
{
    // The false constructor does not enumerate, so the list is empty and reports failure. A report
    // with enumerado false reports failure as well.
    const CListaTarjetas lista(false);
    EXPECT_EQ(lista.getNum(), 0);
    EXPECT_FALSE(lista.enumeracionCorrecta());
    InformeVideo fallido;
    fallido.enumerado = false;
    EXPECT_FALSE(CListaTarjetas(fallido).enumeracionCorrecta());
}

TEST(TarjetasVideo, RecordsStartFromConstructorAndModesDescribeThemselves)
{
    EXPECT_STREQ(CInfoNombre().getNombre(), "From Constructor");
    EXPECT_STREQ(CModoVideo().getTexto(), "From Constructor");
    EXPECT_EQ(CModoVideo().getAncho(), 0);
    EXPECT_STREQ(CModoVideo(800, 600, 16).getTexto(), "800 x 600 x 16 Bpp");
    EXPECT_TRUE(CModoVideo(800, 600, 16).mismoModo(CModoVideo(800, 600, 16)));
    EXPECT_FALSE(CModoVideo(800, 600, 16).mismoModo(CModoVideo(800, 600, 32)));
    // The HAL device is hardware, but unlike the machine's device it is not a
    // transform-and-lighting HAL.
    const CInfoDispositivo3D software("RGB", "software", plataforma::kGuidDispositivoSoftware);
    const CInfoDispositivo3D hal("HAL", "hardware", plataforma::kGuidDispositivoHal);
    EXPECT_FALSE(software.esHardware());
    EXPECT_TRUE(hal.esHardware());
    EXPECT_FALSE(hal.esTnLHal());
}

} // namespace
