#pragma once
// SEGUIR A: members follow a chosen rider through their group. Far from it a member walks a route of single steps
// that the group behaviour finds over the grid around the other riders; near it the member simply follows it.
#include <vector>

#include "race_ai/road/busqueda_ruta.h"
#include "race_ai/formations/gcomp.h"
#include "race_ai/formations/icomp.h"
#include "race_ai/spine/memoria_ia.h"

class ICompSeguir;

class GCompSeguir : public GComp {
public:
    GCompSeguir(int id, CGrupo* grupo);

    std::unique_ptr<IComp> crearMiembro(CCiclista* c) override;
    // "GCOMP SEGUIRA: SIN ESTADO\n"
    void volcar(std::string& texto) const override;

    // Fills m's route from its place to its target's cell (his wheel with "sg_llegada_junto"), within
    // "sg_margen_por_defecto"; the rows searched are the group's used rows.
    ResultadoRuta buscarRuta(ICompSeguir& m);
    // Whether this step's searches leave room for one more ("sg_celdas_paso").
    static bool quedanCeldas();

    static TAjustesRuta ajustes;

private:
    CBusquedaRuta busqueda_;
};

struct TAjustesSeguir {
    int tiempoRecalculo = 20;  // sg_tiempo_recalculo: ticks between two route searches while far
    int distanciaObjetivo = 6; // sg_distancia_objetivo: cells from the target where plain following starts
    int prioridadBase = 5;     // sg_prioridad_base
};

class ICompSeguir : public IComp {
public:
    enum Estado : int { NULO = 0, SIGUIENDO_RUTA = 1, SIGUIENDO_NORMAL = 2 };

    ICompSeguir(CCiclista* c, GComp* g);

    const OrdenFisica* actualizar() override;
    void reiniciar() override;
    float getEsfuerzo(bool /*empinado*/) const override { return esfuerzo; }
    // "IC-SEGUIR A: %s EST: %s RUTA %d PASO %d\n"
    void volcar(std::string& texto) const override;

    void setObjetivo(CCiclista* x);
    // Cells from the target's wheel (four rows behind it); 0 without a target.
    float distancia() const;

    float esfuerzo = 1.0f; // the previous behaviour's
    CCiclista* objetivo = nullptr;
    VectorIA<Direccion> ruta;
    int paso = 0;
    int ultimoCalculo = -1;

    static TAjustesSeguir ajustes;

private:
    // Searches a route now, or, when the step's searches have spent their cells, at the next step: meanwhile the
    // follower rides what is left of his route, or with `vaciar` his target's wheel.
    void calcularRuta(bool vaciar);
    const OrdenFisica* seguir();
};
