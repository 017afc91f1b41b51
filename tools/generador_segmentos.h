#pragma once
// The camera segment file of a default course: which tracking camera of "scripts/cameras.sb" sees the whole road
// over which road segment, computed headless with the race's own camera code and written beside the course (its
// name with ".seg" for the extension).
#include <string>

#include "core/script.h"

class CRecorrido3D;
class CRecursosMotor;

// The line of sight is sampled every this many road points (25 m) rather than the game's 4: a bank or a prop that
// hides the road hides it for longer than that, and the season's courses take seconds instead of minutes.
constexpr int kPasoSegmentosDefecto = 50;

// For the loaded course at the logical path curso, over the file layer as it is set up. False, with error saying
// why, when the script holds no camera, the name has no extension or the file cannot be written.
bool escribirSegmentos(CRecorrido3D& recorrido, CRecursosMotor& recursos, const std::string& curso,
    const CNodoScript& camaras, int paso, std::string& error);
