#pragma once
// What the machine offers for drawing, as the display-driver enumeration reports it: drivers (video cards), the 3D
// devices of each and their full-screen display modes, with the points where asking a driver can fail. Here there is
// one driver, drawing through OpenGL, with one 3D device and a fixed list of modes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace plataforma {

struct Guid {
    std::array<std::uint8_t, 16> bytes{};
    bool operator==(const Guid&) const = default;
};

// The kinds of 3D device, by the identifiers the device records keep.
extern const Guid kGuidDispositivoSoftware;
extern const Guid kGuidDispositivoHal;
extern const Guid kGuidDispositivoTnLHal;

// One display mode as reported; completo is false when the report lacks its width, height or pixel format.
struct ModoReportado {
    int ancho = 0;
    int alto = 0;
    int bpp = 0;
    bool completo = true;
};

struct Dispositivo3DReportado {
    std::string nombre;
    std::string descripcion;
    Guid guid;
};

struct DriverReportado {
    bool tieneGuid = false; // the primary display driver has none
    Guid guid;
    std::string descripcion;
    std::string nombre;
    bool seAbre = true;        // its drawing object can be created
    bool daCapacidades = true; // its capabilities can be read
    bool tiene3D = true;       // it offers 3D devices at all
    bool puedeVentana = true;  // it can draw into a window
    std::vector<Dispositivo3DReportado> dispositivos;
    std::vector<ModoReportado> modos;
};

struct InformeVideo {
    bool enumerado = true; // the driver enumeration itself succeeded
    std::vector<DriverReportado> drivers;
};

// This machine: one driver without a GUID that draws into windows, one hardware transform-and-lighting 3D device,
// and the modes 640 x 480, 800 x 600, 1024 x 768, 1280 x 1024, each at 16 then 32 bits per pixel.
InformeVideo enumerarVideo();

} // namespace plataforma
