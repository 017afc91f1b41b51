#pragma once
// Carries out the movement orders a rider's brain chooses: moves the rider cell by cell through its group's grid,
// keeps it busy for a while per move, frees the old cell after a delay, refuses moves that undo the last one too
// soon (lateral jitter), and for ABRIR_PASO asks the rider in the way to step aside. Holds the physical state.
#include <string>

#include "race_ai/riders/estado_fisico.h"
#include "race_ai/riders/orden_fisica.h"

class CCiclista;
class CInitFile;

// The values of the default tuning file, used when no file is at hand.
struct TAjustesEjecutor {
    float multiplicadorPrioridad = 1.0f;
    float multiplicadorVelocidad = 0.1f;
    int tiempoBase = 8;
    int tiempoMinimo = 2;
    int fudgeFactor = 5; // > 0, checked when the file is read
    int tiempoLiberacion = 3;
    int tiempoAntiMeneos = 3;
    int frecuenciaEstFis = 10;
    void leer(const CInitFile& f);
    bool operator==(const TAjustesEjecutor&) const = default;
};

class CEjecutorFisico {
public:
    // The tuning comes from the given file, else from the current race's, else the defaults.
    CEjecutorFisico(
        CCiclista* c, const TPerfilFisico& perfil, const CInitFile* fichero = nullptr, bool contrarreloj = false);

    // True when a move started (SEGUIR_A: also when already close enough).
    bool ejecutar(const OrdenFisica& orden);
    void tickOcupado();
    // The rider leaves its grid; enRejilla false: the grid no longer holds it (searching it costs a whole grid's scan).
    void liberar(bool enRejilla = true);
    // "FIS: BUSY(%d) ORDER(%s,%d) TKS(%d) DIR(%s)\n"
    void toString(std::string& texto) const;

    // The directions refused right after a move in `ultima` while anti-jitter refusals remain.
    static bool esReversion(int ultima, int direccion);
    // The ticks a move takes at this priority and group speed (one draw).
    int duracionMovimiento(int prioridad, float velocidadGrupo);

    const TAjustesEjecutor& ajustes() const { return aj_; }

    CCiclista* ciclista;
    CEstadoFisico estadoFisico;
    int cuentaEstadoFisico = 0;
    bool ocupado = false;
    int direccion = 0;
    int ticks = 0;
    int liberacion = -1;
    OrdenFisica orden;
    int ultimaDireccion = 0;
    int antiMeneo = 0;
    int duracion = 0; // ticks the move in progress was given

private:
    bool intentar(int d);
    bool intentarLista(const int* dirs, int n);
    bool abrirPaso(int a);
    bool seguirA();

    TAjustesEjecutor aj_;
};
