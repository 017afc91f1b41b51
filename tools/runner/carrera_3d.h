#pragma once
// One stage raced through the race driver with no display: the render device on the recording layer, the GUI system
// of the frame scheduler, no sound and no input, frames of a fixed length at a fixed time factor. What it finds
// already made (a device, a scheduler) it uses and leaves; what it makes it frees.
#include <functional>
#include <string>

class CInterfazContextoCarrera;
class CResultadoEtapa;

struct TOpcionesCarrera3D {
    // Install folder (the race AI's files) and the frames.
    std::string carpeta;
    int factor = 512;
    unsigned msFrame = 100;
    // Frames before the race is given up.
    long long maxFrames = 1000000;
    // Seeds every clock-derived seed and the race AI's.
    int semilla = 1;
};

// False, with an English error, when the race did not start (the driver's report), or did not end within
// maxFrames; terminar gets the stage result of a race that ended by itself.
bool correrCarrera3D(const CInterfazContextoCarrera& contexto, const TOpcionesCarrera3D& opciones,
    const std::function<void(const CResultadoEtapa&)>& terminar, std::string& error);
