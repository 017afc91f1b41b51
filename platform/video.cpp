#include "platform/video.h"

namespace plataforma {

namespace {

// Our own identifiers: 16 bytes of a name.
constexpr Guid guidDe(const char (&nombre)[17])
{
    Guid g;
    for (int i = 0; i < 16; ++i)
        g.bytes[i] = static_cast<std::uint8_t>(nombre[i]);
    return g;
}

} // namespace

const Guid kGuidDispositivoSoftware = guidDe("rodalia-3d-soft.");
const Guid kGuidDispositivoHal = guidDe("rodalia-3d-hal..");
const Guid kGuidDispositivoTnLHal = guidDe("rodalia-3d-tnl..");

namespace {

// Saved settings keep these texts and careers keep mode positions: the texts never change and new modes only ever
// go at the end of the list.
constexpr const char* kNombreDriver = "display";
constexpr const char* kDescripcionDriver = "Primary display (OpenGL)";
constexpr const char* kNombreDispositivo = "OpenGL";
constexpr const char* kDescripcionDispositivo = "OpenGL 2.1 hardware transform and lighting";
constexpr int kTamanos[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};

} // namespace

InformeVideo enumerarVideo()
{
    DriverReportado driver;
    driver.descripcion = kDescripcionDriver;
    driver.nombre = kNombreDriver;
    driver.dispositivos.push_back(
        Dispositivo3DReportado{kNombreDispositivo, kDescripcionDispositivo, kGuidDispositivoTnLHal});
    for (const auto& t : kTamanos)
        for (int bpp : {16, 32})
            driver.modos.push_back(ModoReportado{t[0], t[1], bpp, true});
    InformeVideo informe;
    informe.drivers.push_back(std::move(driver));
    return informe;
}

} // namespace plataforma
