#pragma once
// Course resources for a reading that nothing draws (the headless runners): a geometry file is read only for its
// count of meshes, which a course's object records depend on; no texture loads, and the sky is there when its file
// is. A geometry file whose records are framed right counts, whatever its meshes hold: the race scene's own reading
// (race_scene/scenery/recursos_motor.h) checks every mesh, and the generator of the default courses checks each
// course through it.
#include <string>
#include <vector>

#include "core/flujo.h"
#include "race_scene/course/recursos_recorrido.h"

class CRecursosLectura : public CRecursosRecorrido {
public:
    // Reads "gfx/geometria/" + nombre through the file layer; -1 when it does not open, is not a geometry file or a
    // record runs past its end.
    int cargarGeometria(const std::string& nombre) override;
    int numMallas(int geometria) const override;
    // Unknown without reading the meshes: every texture list is kept as read (no texture loads anyway).
    int numPartes(int geometria, int malla) const override;
    int cargarTextura(const std::string&) override { return -1; }
    void liberarTextura(int) override {}
    bool cargarCielo(const std::string& nombre) override;

    // The meshes of a geometry file's stream (from its start): -1 when it is not a geometry file, holds a record of
    // a kind a geometry node does not take, or a record runs past the stream.
    static int contarMallas(CFlujo& flujo);

private:
    std::vector<int> mallas_;
};
