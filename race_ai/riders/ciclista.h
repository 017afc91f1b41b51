#pragma once
// A rider of the race AI: identity, team and group, its place on the road and in its group's grid, its physical
// executor (which holds its body) and its brain. The group ticks it once per AI step.
#include <string>

#include "race_ai/riders/cerebro.h"
#include "race_ai/riders/ejecutor_fisico.h"
#include "race_ai/spine/posiciones.h"
#include "race_ai/teams/roles.h"

class CGrupo;
class CInitFile;
class EQUIPO;

class CCiclista {
public:
    // The tuning comes from the given file, else from the current race's; the role is set afterwards.
    CCiclista(std::string nombre, int id, int puesto, const TPerfilFisico& perfil, const CInitFile* fichero = nullptr,
        bool contrarreloj = false);
    virtual ~CCiclista();
    CCiclista(const CCiclista&) = delete;
    CCiclista& operator=(const CCiclista&) = delete;

    // "CCL: %d NAME: %s EQP: %s GRP: %d\nPOS(%d,%d) GPOS(%d,%d,%d)\n" and the executor's line.
    virtual std::string toString() const;

    // One AI step: the move in progress or the brain's choice, then the physical countdown.
    void tick();
    // The place the display and the logs read: its cell behind the group's head, or during a move the cell the move
    // leads to where it will be when the move ends; unchanged while the rider has no group.
    const TRegistroPosicion& posicion() const;
    // The same place and gpos as a spectator sees them: `adelanto` points further on (inline: the display frame
    // asks for every rider at every step, and most of a race nobody is seen ahead).
    TRegistroPosicion posicionVista() const { return adelanto > 0.0f ? adelantar(posicion()) : posicion(); }
    TPosicionCiclista gposVista() const { return adelanto >= 1.0f ? adelantar(gpos) : gpos; }
    // posicionVista() written straight into the display frame's slot: a copy of the returned record would read back
    // in one wide load what was just stored field by field, and wait for the stores to land.
    void escribirPosicionVista(TRegistroPosicion& destino) const;
    // Asks the memory for the fields a step reads first, ahead of the rider's turn: a field of riders outgrows the
    // cache, and a rider's first touch would otherwise wait on it.
    void precargar() const
    {
        __builtin_prefetch(&gpos);
        __builtin_prefetch(&ejecutor.ocupado);
        __builtin_prefetch(&ejecutor.estadoFisico.esfuerzo);
        __builtin_prefetch(&dormir);
    }
    // Leaves its group and the race; enRejilla false: its group's grid no longer holds it.
    void salir(bool enRejilla = true);
    void setRol(int codigo) { cerebro.setRol(codigo); }
    void recogerRacion() { ejecutor.estadoFisico.recogerRacion(); }
    CEstadoFisico& getEstadoFisico() { return ejecutor.estadoFisico; }
    const CEstadoFisico& getEstadoFisico() const { return ejecutor.estadoFisico; }

    std::string nombre;
    int propio = 0;
    int id;
    int puesto;
    int numero = -1;
    EQUIPO* equipo = nullptr;
    CGrupo* grupo = nullptr;
    TPosicionCiclista gpos; // column, offset, segment
    int tickMovimiento = 0; // tick of the latest placement, beside the group position
    mutable TRegistroPosicion registro;
    int carril = 0;
    int fila = 0;
    // Road points he is seen ahead of his grid place, and how many more than a step before (CEstiramiento). Only
    // what is shown and watched reads them, never the race.
    float adelanto = 0.0f;
    float excesoVisto = 0.0f;
    int largo = 4;      // rows the rider takes in the grid
    int ancho = 1;      // columns
    int pasoSalida = 0; // step at which the rider started
    int clase = 0;      // rider class word (0 for every rider the set-up creates)
    TPerfilFisico perfil;

    CEjecutorFisico ejecutor;
    CEREBRO cerebro;
    int dormir = 0;       // ticks during which the brain is not asked
    int tiempoDormir = 5; // cl_tiempo_dormir

    // Views of the body's values, for the readers that take them from the rider.
    float& esfuerzo;
    float& energia;
    float& cansancio;
    int& forma;
    int& formaGastada;
    int& raciones;

private:
    TRegistroPosicion adelantar(TRegistroPosicion r) const;
    TPosicionCiclista adelantar(TPosicionCiclista p) const;
};
