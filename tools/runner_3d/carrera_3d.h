#pragma once
// One stage raced through the race driver with no display: the render device on the recording layer, the GUI system
// of the frame scheduler, no sound and no input, frames of a fixed length at a fixed time factor. What it finds
// already made (a device, a scheduler) it uses and leaves; what it makes it frees.
#include <functional>
#include <string>

#include "tools/runner/resolutor_etapa.h"

// False, with an English error, when the race did not start (the driver's report), or did not end within
// maxFrames; terminar gets the stage result of a race that ended by itself.
bool correrCarrera3D(const CInterfazContextoCarrera& contexto, const TOpcionesCarrera3D& opciones,
    const std::function<void(const CResultadoEtapa&)>& terminar, std::string& error);

// Lets the season runner's resolver race through the race driver (Resolutor::CONDUCTOR) in this program.
inline void enlazarCarrera3D()
{
    setCorrerCarrera3D(&correrCarrera3D);
}
