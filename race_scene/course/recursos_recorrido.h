#pragma once
// What a course reading loads besides its own files: geometry files, textures and the sky. The game answers through
// the engine (recursos_motor.h); the tests and the course check can answer without a device.
#include <string>

class CRecursosRecorrido {
public:
    virtual ~CRecursosRecorrido() = default;
    // A geometry file by its name under "gfx/geometria/" ("pieza.geo"): a handle, or -1 when it does not load.
    virtual int cargarGeometria(const std::string& nombre) = 0;
    // Meshes of a loaded geometry, and the parts (one texture each) of one of its meshes.
    virtual int numMallas(int geometria) const = 0;
    virtual int numPartes(int geometria, int malla) const = 0;
    // A texture by file name: a handle, or -1 when it does not load.
    virtual int cargarTextura(const std::string& nombre) = 0;
    // Gives back one reference to a texture that cargarTextura returned.
    virtual void liberarTextura(int textura) = 0;
    // The sky dome's geometry name; false when it does not load (the course then has no sky).
    virtual bool cargarCielo(const std::string& nombre) = 0;
};
