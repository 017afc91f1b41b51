#pragma once
// How fast a group rides: GRP_NAV picks a row of the speed ladder from the road's slope and curvature, the
// group's rhythm and its mode, and climbs or descends the ladder one row at a time; CArbitro moves the rhythm
// toward what the group's behaviours ask for.
#include <string>

#include "race_ai/road/tabla_velocidades.h"

class CGrupo;
class CInitFile;
class CTablaRecorrido;

enum ModoNavegacion : int { NORMAL = 0, RITMO_FIJADO = 1, INHIBIRSE = 2 };
const char* nombreModo(int modo); // "NORMAL", "RITMO_FIJADO", "INHIBIRSE"; "?" otherwise

// Navigation tuning ("ng_" and "av_" keys), process-wide; the values held before the file is read.
struct TAjustesNavegacion {
    float maxPendiente = 20.0f;
    float multBase = 2.0f;
    float modPendiente = 10.0f;
    float multCurvatura = 0.2f;
    float multLongitud = 50.0f;
    float velMinima = 5.0f; // km/h
    // km/h: no group rides a row faster than this down any descent, whatever its gradient and its pace (0: none).
    float velMaxBajada = 0.0f;
    float maxVecesNormal = 2.0f;
    float suavizacionExtremos = 0.5f;
    float pasoRitmo = 0.1f;
    int calmaFrenar = 8;
    int calmaAcelerar = 4;
    int frecuenciaArbitrio = 10;
    // On a road stage with no categorised climb a group of `ciclistasLlano` riders or more (a bunch that controls
    // the race) rides the road's speed on the flat times this, tapering to none at gradients of PENDIENTE_LLANO
    // either way (1: as the gradient formula gives it).
    float factorLlano = 1.0f;
    int ciclistasLlano = 40;
    // Set by the race from its stage's kind and climbs; only such a stage's road takes factorLlano (none without a
    // race).
    bool etapaLlana = false;
    // How a group is seen over a summit (CEstiramiento): on (1) or off; how quickly a rider over the top gains
    // speed on his group's grid (km/h per second) and how much slower than it he is seen closing up (km/h).
    int estirarCima = 1;
    float aceleracionCima = 7.2f;
    float cierreCima = 5.0f;
};
const TAjustesNavegacion& ajustesNavegacion();
void leerAjustesNavegacion(const CInitFile& fichero);
void fijarEtapaLlanaNavegacion(bool llana);
// Back to the values held before any file is read (tests).
void reiniciarAjustesNavegacion();

class GRP_NAV {
public:
    GRP_NAV(CGrupo* grupo, const CTablaRecorrido* tabla, float kmh);

    // The navigation step, once each time the group reaches its destination.
    void update();

    void setRitmo(float x);
    void subirRitmo();
    void bajarRitmo();
    // Mode change: requests cleared, multiplier 1, no wait.
    void setModo(ModoNavegacion m);
    void borrarPeticiones() { ACC = BRK = 0; }
    void reiniciarEspera()
    {
        multiplicador = 1;
        espera = 0;
    }
    // The rhythm groups are compared by: the fixed one when fixed or inhibited.
    float ritmoComparacion() const { return modo == NORMAL ? RTM : RITMO_F; }

    // Terrain speed (km/h) of segment s; sets `dificultad`.
    float velocidadTerreno(int s);
    // The same, leaving the navigation's state as it is (a question from outside the navigation).
    float consultarTerreno(int s) const;
    // kmh, held to ng_vel_max_bajada where segment s goes down.
    float limitarBajada(int s, float kmh) const;
    float velocidadMaxima(int s);

    // "GRP_NAV: SPD %d TGT %d MAX %d RTM %02.02f ACC(%d) BRK(%d)\nMODO %s RITMO_F %02.02f\n"
    std::string toString() const;
    // For a `continuo` group: the row just below the target instead of it, while ahead of the wanted speed.
    void repartirEntreFilas(float destino);

    CGrupo* grupo;
    const CTablaRecorrido* tabla;
    ModoNavegacion modo = NORMAL;
    float RTM = 1.0f;
    float RITMO_F = 1.0f;
    TRefFila actual; // "SPD"
    unsigned char ACC = 0;
    unsigned char BRK = 0;
    int multiplicador = 1;
    int espera = 0;
    TRefFila objetivo; // "TGT"
    TRefFila maximo;   // "MAX"
    float dificultad = 0.0f;
    // A lone rider against the clock rides his own pace, not the nearest pace step, and a speed between two rows
    // of the ladder as the share of time he spends on each.
    bool continuo = false;
    // Such a rider's pace, when above the road's own, carries into the blend toward the neighbouring segments'
    // speed at the joins, where a road group (or a slower rider) blends toward the road's own speed.
    bool ritmoEnEnlaces = false;
    float saldo = 0.0f; // km/h x ticks ridden above (positive: below) the wanted speed, between those two rows

private:
    float terreno(int s, float& dificultad) const;
};

class CInterfazComportamientosGrupo;

class CArbitro {
public:
    explicit CArbitro(CGrupo* grupo) : grupo(grupo) {}
    void update(const CInterfazComportamientosGrupo* comportamientos);

    CGrupo* grupo;
    float ultimaMedia = -1.0f; // -1: none pending
    int contador = 0;
    float ultimaAplicada = 1.0f;
};
