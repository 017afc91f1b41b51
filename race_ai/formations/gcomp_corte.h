#pragma once
// CORTE: the group is cut at a given row. The riders ahead of it move forward, those behind move back, and one
// marked rider asks for the cut (kind CORTE) once the rows around the cut are free. A cut not made within
// "ct_tiempo_maximo" ticks is called off and its riders ride in their group again.
#include "race_ai/formations/gcomp.h"
#include "race_ai/formations/icomp.h"

class ICompCorte;

class GCompCorte : public GComp {
public:
    GCompCorte(int id, CGrupo* grupo, int puntoCorte);

    std::unique_ptr<IComp> crearMiembro(CCiclista* c) override;
    void alQuitarMiembro(std::unique_ptr<IComp> m) override;
    // "PARTIENDO POR %d"
    void volcar(std::string& texto) const override;

    // Refused unless the "ct_ancho_busqueda" rows on each side of the cut are free; a refused split puts the
    // members back to moving. True means the split happened and this behaviour may be gone.
    bool cortar();
    // Once the cut has had its time: the group's riders' cut reactions end and its CORTE riders go back to the
    // group's PELOTON or ESCAPADOS (by the group's size without one). True means it was called off and this
    // behaviour is gone.
    bool anularSiVencido();

    ICompCorte* marcado = nullptr;
    int puntoCorte;
    int tickInicio; // race tick at construction

    static int anchoBusqueda; // ct_ancho_busqueda
    static int tiempoMaximo;  // ct_tiempo_maximo
};

// A rider on either side of a cut: it moves away from the cut row until the split is done.
class ICompCorte : public IComp {
public:
    enum Estado : int { MARCADO = 0, MOVIENDO = 1, PARADO = 2 };

    ICompCorte(CCiclista* c, GComp* g, Direccion direccion);

    const OrdenFisica* actualizar() override;
    float getEsfuerzo(bool /*empinado*/) const override { return esfuerzo; }
    // "ICOMPCORTE: DIRECCION %s"
    void volcar(std::string& texto) const override;

    Direccion direccion;
    float esfuerzo = 1.0f; // the previous behaviour's

    static int prioridadBase; // ct_prioridad_base
};
