#pragma once
// A group of riders moving along the road as one block: it owns the grid its riders stand on and advances in
// whole road points at a speed of the speed ladder. Row 0 of its grid is at the head position POS; row r is r
// points behind it.
#include <string>
#include <vector>

#include "race_ai/spine/memoria_ia.h"
#include "race_ai/road/navegacion_grupo.h"
#include "race_ai/spine/posiciones.h"
#include "race_ai/road/rejilla.h"

class CCiclista;
class CInterfazComportamientosGrupo;
class CTablaRecorrido;

class CGrupo {
public:
    RODALIA_OBJETO_IA
    // An empty group whose grid uses rows 50..549 (the front part of a split).
    explicit CGrupo(int numero = 0, const CTablaRecorrido* tabla = nullptr);
    // An empty group whose grid has `filas` empty rows, for a split that lays its grid out again: a bunch's split
    // then empties only the rows it copies.
    CGrupo(int numero, const CTablaRecorrido* tabla, int filas);
    // A group at (segmento, punto) riding at about `kmh`, with a grid of `largo` rows.
    CGrupo(int numero, int segmento, int punto, float kmh, int largo, const CTablaRecorrido* tabla);
    CGrupo(const CGrupo&) = delete;
    CGrupo& operator=(const CGrupo&) = delete;

    // One race tick: the arbiter, the members' own steps, then the move toward DST.
    void update(int tick);

    // Places the rider in the grid and makes it a member; false when its cells are taken or out of the grid.
    bool agregarCiclista(CCiclista* c, int carril, int fila, int tick);
    // Erases a member (order kept); its cells are cleared through the grid.
    bool quitarCiclista(CCiclista* c);
    bool moverCiclista(CCiclista* c, int direccion) { return rejilla.mover(c, direccion); }
    void vaciarCelda(CCiclista* c) { rejilla.vaciar(c); }
    // A rider in row 0 asks for room in front / a rider on the last row asks for room behind (10 rows).
    bool avanzarCabeza(CCiclista* c);
    bool alargarCola(CCiclista* c);
    // Grid growth and compaction with the head position kept in step; growth is refused while `bloqueado`.
    bool crecerCabeza(int n);
    bool crecerCola(int n);
    void compactar();
    // The head position after `ticks` more ticks; returns the fraction of a point beyond it.
    float posicionDentroDe(int ticks, TPosicionTramo& salida) const;

    // The manager's periodic grid check: grow an end with fewer than `minimo` free rows, trim to `margen`.
    void revisarRejilla(int margen, int minimo);
    // Moves the riders in rows 0..fila, with those rows, into the empty group `nuevo`; this group keeps the rest
    // and its head moves back by fila + 1 points. Refused while `bloqueoCarrera` or for a row outside the grid.
    bool separar(CGrupo& nuevo, int fila, int tick);
    // a behind b: both free of the race lock and both blocks fit in one grid.
    static bool puedeFusionar(const CGrupo& a, const CGrupo& b);
    // This group (behind) takes the group ahead's riders, rows and position; b is left empty.
    bool fusionar(CGrupo& b, int tick);
    // Both groups at the start of a road point: this one takes b's speed row and true.
    bool sincronizado(const CGrupo& b);
    // Adjusts this group's next move so that it starts its road points with b; the ticks that takes, or -1.
    int sincronizar(const CGrupo& b, int tick);

    // "GROUP N: ..." followed by the grid's line.
    std::string toString() const;

    int numMiembros() const { return static_cast<int>(miembros.size()); }
    // Rows from the first to the last occupied row, inclusive; 0 when empty.
    int filasOcupadas() const;
    int getLargo() const { return rejilla.getLargo(); }
    float velocidad() const { return nav.actual->kmh; } // km/h of the current speed row
    float ritmoFila() const { return nav.actual->ritmo(); }
    // Gradient (per cent) of the segment under the group's head; 0 off the course.
    float pendiente() const;
    const CTablaRecorrido& getTabla() const;
    // Each member's placement: its column, POS moved back by its row, the tick.
    void situarMiembros(int tick);
    void situar(CCiclista* c, int tick) const;
    void calcularCola();

    int numero;
    // Never reused within a run: what outlives the group (blackboards, orders) names it by this, not by address.
    const int id = nuevoId();
    VectorIA<CCiclista*> miembros;
    unsigned char bloqueado = 0;      // a fusion or separation runs on it: no growth at the riders' request
    unsigned char bloqueoCarrera = 0; // the race step holds it: neither split nor merged
    unsigned char sincronizando = 0;
    float correccion = 0.0f; // points per tick added to the row's rate
    GRP_NAV nav;
    CArbitro arbitro;
    float rumbo = 0.0f;
    REJILLA rejilla;
    TPosicionTramo POS;
    TPosicionTramo cola;
    float fraccion = 0.0f;
    TPosicionTramo DST;
    int TKS = 1;
    float rumboDestino = 0.0f;
    const CTablaRecorrido* tabla;
    // The behaviours attached to this group, for the arbiter; none when null.
    const CInterfazComportamientosGrupo* comportamientos = nullptr;

private:
    static int nuevoId();
    TPosicionTramo mover(TPosicionTramo p, int n) const;
    float orientacion(const TPosicionTramo& p) const;
    // Moves POS and DST by the rows the grid added in front since `antes` (its getDesplazamiento()).
    void seguirRejilla(int antes);
    bool crecer(int (REJILLA::*crecimiento)(int), int n);
};
