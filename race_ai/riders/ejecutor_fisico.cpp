/*
 * Turns a physical order into grid moves. Each order kind maps to one direction or a short list of
 * fallbacks, tried in turn until the group's grid reserves a cell. A started move keeps the rider
 * busy for a drawn number of ticks that depends on priority, group speed and a random term.
 * tickOcupado counts those ticks down, empties the old cell after tiempoLiberacion ticks, and
 * moves the rider into the new cell at the end. Reversals of the last move are refused a few
 * times, and a blocked ABRIR_PASO leaves a step-aside request in the blocking rider's agenda.
 */
#include "race_ai/riders/ejecutor_fisico.h"

#include <algorithm>
#include <cstdlib>

#include "race_ai/spine/aleatorio_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "core/formato.h"

namespace {
constexpr const char* CLAVE_MULT_PRIORIDAD = "fc_multiplicador_prioridad";
constexpr const char* CLAVE_MULT_VELOCIDAD = "fc_multiplicador_velocidad";
constexpr const char* CLAVE_TIEMPO_BASE = "fc_tiempo_base";
constexpr const char* CLAVE_TIEMPO_MINIMO = "fc_tiempo_minimo";
constexpr const char* CLAVE_FUDGE = "fc_fudge_factor";
constexpr const char* CLAVE_TIEMPO_LIBERACION = "fc_tiempo_liberacion";
constexpr const char* CLAVE_ANTI_MENEOS = "fc_tiempo_anti_meneos";
constexpr const char* CLAVE_FRECUENCIA = "fc_frecuencia_est_fis";

// Indexed by movement type; an out-of-range type reads slot 0.
constexpr const char* kNombresMovimiento[NUM_TIPOS_MOVIMIENTO] = {"NONE", "MOVE", "MOVE_TOWARDS", "MOVE_TO_TARGET",
    "MOVE_UP", "MOVE_BACK", "OVERTAKE", "DROP_BACK", "MOVE_LIST", "MAKE_WAY", "FOLLOW"};
constexpr const char* kNombresDireccion[NUM_DIRECCIONES] = {"AHEAD", "AHEAD_RIGHT", "RIGHT", "BACK_RIGHT",
    "BACK", "BACK_LEFT", "LEFT", "AHEAD_LEFT"};

// By the last direction: the three that would undo it.
constexpr int kReversiones[NUM_DIRECCIONES][3] = {
    {4, 3, 5}, {5, 6, 4}, {6, 7, 5}, {7, 6, 0}, {0, 7, 1}, {1, 0, 2}, {2, 1, 3}, {3, 4, 2}};
// MOVER_HACIA: the direction, then its two neighbours.
constexpr int kHacia[NUM_DIRECCIONES][3] = {
    {0, 7, 1}, {1, 2, 0}, {2, 3, 1}, {3, 4, 2}, {4, 3, 5}, {5, 4, 6}, {6, 5, 7}, {7, 6, 0}};
// Forward first, then the two forward diagonals, then plain sideways steps as a last resort.
constexpr int kAvanzar[] = {ADELANTE, ADELANTE_IZQUIERDA, ADELANTE_DERECHA, DERECHA, IZQUIERDA};
// The same order for dropping back: straight back, both back diagonals, then sideways.
constexpr int kRetroceder[] = {ATRAS, ATRAS_IZQUIERDA, ATRAS_DERECHA, DERECHA, IZQUIERDA};

constexpr int PRIORIDAD_TOPE = 9; // priorities run up to 9: the quickest moves
constexpr int PRIORIDAD_ABRIR_PASO = 7;
constexpr int CADUCIDAD_ABRIR_PASO = 20; // ticks a request to step aside stands

bool direccionValida(int d)
{
    return d >= 0 && d < NUM_DIRECCIONES;
}
} // namespace

const char* nombreMovimiento(int tipo)
{
    return tipo >= 0 && tipo < NUM_TIPOS_MOVIMIENTO ? kNombresMovimiento[tipo] : kNombresMovimiento[0];
}

const char* nombreDireccion(int d)
{
    return direccionValida(d) ? kNombresDireccion[d] : "NONE";
}

void TAjustesEjecutor::leer(const CInitFile& f)
{
    multiplicadorPrioridad = f.getFloat(CLAVE_MULT_PRIORIDAD);
    multiplicadorVelocidad = f.getFloat(CLAVE_MULT_VELOCIDAD);
    tiempoBase = f.getInt(CLAVE_TIEMPO_BASE);
    tiempoMinimo = f.getInt(CLAVE_TIEMPO_MINIMO);
    fudgeFactor = f.getInt(CLAVE_FUDGE);
    tiempoLiberacion = f.getInt(CLAVE_TIEMPO_LIBERACION);
    tiempoAntiMeneos = f.getInt(CLAVE_ANTI_MENEOS);
    frecuenciaEstFis = f.getInt(CLAVE_FRECUENCIA);
}

CEjecutorFisico::CEjecutorFisico(CCiclista* c, const TPerfilFisico& perfil, const CInitFile* fichero, bool contrarreloj)
    : ciclista(c), estadoFisico(c, perfil, fichero, contrarreloj)
{
    // The given file, else the current race's; with neither, aj_ keeps its defaults.
    if (!fichero)
        if (const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual())
            fichero = e->getFichero();
    if (fichero)
        aj_.leer(*fichero);
}

bool CEjecutorFisico::esReversion(int ultima, int d)
{
    if (!direccionValida(ultima))
        return false;
    // After AHEAD (0), the refused directions are BACK, BACK_RIGHT and BACK_LEFT (4, 3, 5).
    const int* r = kReversiones[ultima];
    return d == r[0] || d == r[1] || d == r[2];
}

int CEjecutorFisico::duracionMovimiento(int prioridad, float velocidadGrupo)
{
    // The fudge factor is a positive tuning value, checked when the file is read.
    const int azar = aleatorioIA().siguiente() % std::max(1, aj_.fudgeFactor);
    // Worked example with the defaults, priority 7 and group speed 20: (9-7)*1 + draw 0..4 + 8 -
    // 20*0.1 gives 8 to 12 ticks. A fast group or a high priority can push the total below
    // tiempoMinimo, which then applies.
    const int t = truncarSaturado(static_cast<double>(PRIORIDAD_TOPE - prioridad) * aj_.multiplicadorPrioridad + azar +
                                  aj_.tiempoBase - static_cast<double>(velocidadGrupo) * aj_.multiplicadorVelocidad);
    return std::max(t, aj_.tiempoMinimo);
}

bool CEjecutorFisico::intentar(int d)
{
    if (!direccionValida(d))
        return false;
    // Each refused reversal uses one refusal, so after tiempoAntiMeneos refusals reversals pass
    // again. Each started move resets the count.
    if (antiMeneo > 0 && esReversion(ultimaDireccion, d)) {
        --antiMeneo;
        return false;
    }
    CGrupo* g = ciclista ? ciclista->grupo : nullptr;
    if (!g || !g->rejilla.reservar(ciclista, d))
        return false;
    ocupado = true;
    direccion = d;
    ultimaDireccion = d;
    antiMeneo = aj_.tiempoAntiMeneos;
    // ejecutar stored the order before this call, so the duration uses that order's priority;
    // duracion keeps the full length while ticks counts down.
    ticks = duracion = duracionMovimiento(orden.prioridad, g->velocidad());
    liberacion = aj_.tiempoLiberacion;
    return true;
}

bool CEjecutorFisico::intentarLista(const int* dirs, int n)
{
    // The first direction the grid accepts wins. Refused reversals inside one list each use up a
    // refusal.
    for (int i = 0; i < n; ++i)
        if (intentar(dirs[i]))
            return true;
    return false;
}

bool CEjecutorFisico::ejecutar(const OrdenFisica& o)
{
    // Stored before the dispatch: intentar reads its priority, and seguirA rewrites a, b and c.
    orden = o;
    switch (orden.tipo) {
    case TipoMovimiento::MOVER:
        return intentar(orden.a);
    case TipoMovimiento::MOVER_HACIA:
        // An out-of-range a is refused before it can index kHacia.
        return direccionValida(orden.a) && intentarLista(kHacia[orden.a], 3);
    case TipoMovimiento::AVANZAR:
        return intentarLista(kAvanzar, 5);
    case TipoMovimiento::RETROCEDER:
        return intentarLista(kRetroceder, 5);
    case TipoMovimiento::ADELANTAR:
        // The group is told first, whether or not the forward move then starts.
        if (ciclista && ciclista->grupo)
            ciclista->grupo->avanzarCabeza(ciclista);
        return intentar(ADELANTE);
    case TipoMovimiento::RETRASAR:
        if (ciclista && ciclista->grupo)
            ciclista->grupo->alargarCola(ciclista);
        return intentar(ATRAS);
    case TipoMovimiento::MOVER_LISTA: {
        const int dirs[3] = {orden.a, orden.b, orden.c};
        return intentarLista(dirs, 3);
    }
    case TipoMovimiento::ABRIR_PASO:
        return abrirPaso(orden.a);
    case TipoMovimiento::SEGUIR_A:
        return seguirA();
    default: // NULA, MOVER_DESTINO and anything out of range
        return false;
    }
}

bool CEjecutorFisico::abrirPaso(int a)
{
    // Folds any int into 0..7, negatives too: -1 gives 7.
    const int d = ((a % NUM_DIRECCIONES) + NUM_DIRECCIONES) % NUM_DIRECCIONES;
    // d and its two neighbours: for d 2 (RIGHT) the list is 2, 3, 1.
    const int dirs[3] = {d, (d + 1) % NUM_DIRECCIONES, (d + 7) % NUM_DIRECCIONES};
    if (intentarLista(dirs, 3))
        return true;
    CGrupo* g = ciclista ? ciclista->grupo : nullptr;
    if (!g)
        return false;
    const TCasilla v = REJILLA::vecina(ciclista->carril, ciclista->fila, d);
    // Only a neighbour cell inside the grid can hold someone to ask.
    if (v.carril < 0 || v.carril >= NUM_CARRILES || v.fila < 0 || v.fila >= g->rejilla.getLargo())
        return false;
    CCiclista* otro = g->rejilla.ocupante(v.carril, v.fila);
    // A long rider's neighbour cell behind it is its own: nobody to ask.
    if (!otro || otro == ciclista)
        return false;
    const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    TPeticionAgenda p;
    p.solicitante = ciclista;
    p.clase = CAgenda::CLASE_MOVIMIENTO;
    p.prioridad = PRIORIDAD_ABRIR_PASO;
    p.caduca = (e ? e->getTick() : 0) + CADUCIDAD_ABRIR_PASO;
    // The blocker is asked to step at right angles to d, either way, else along d: for d 0 that is
    // 2, 6, 0 (RIGHT, LEFT, AHEAD).
    p.dir1 = (d + 2) % NUM_DIRECCIONES;
    p.dir2 = (d + 6) % NUM_DIRECCIONES;
    p.dir3 = d;
    otro->cerebro.getAgenda().insertar(p);
    // Returns true with ocupado still false, so the rider is not put to sleep and its brain is
    // asked again next tick.
    return true;
}

bool CEjecutorFisico::seguirA()
{
    if (!ciclista)
        return false;
    // Gaps from the target lane a and row b; c is the tolerance allowed on each.
    const int dx = ciclista->carril - orden.a;
    const int dy = ciclista->fila - orden.b;
    const int tolerancia = orden.c;
    auto probar = [this](int a, int b, int c) {
        orden.a = a;
        orden.b = b;
        orden.c = c;
    };
    // The lane gap is closed first when it beats the tolerance and is more than half the row gap.
    // dx 2 with dy 3 moves sideways; dx 1 with dy 3 does not.
    if (2 * std::abs(dx) > std::abs(dy) && std::abs(dx) > tolerancia) {
        if (dx < 1)
            probar(DERECHA, ADELANTE_DERECHA, ATRAS_DERECHA);
        else
            probar(IZQUIERDA, ADELANTE_IZQUIERDA, ATRAS_IZQUIERDA);
    } else if (std::abs(dy) <= tolerancia) {
        // Reached only with both gaps within tolerance: success with no move started.
        return true;
    } else if (dy < 1) {
        probar(ATRAS, ATRAS_IZQUIERDA, ATRAS_DERECHA);
    } else {
        probar(ADELANTE, ADELANTE_IZQUIERDA, ADELANTE_DERECHA);
    }
    // probar overwrote orden.a to orden.c, so the stored order and its dump show the chosen
    // directions, not the target.
    const int dirs[3] = {orden.a, orden.b, orden.c};
    return intentarLista(dirs, 3);
}

void CEjecutorFisico::tickOcupado()
{
    CGrupo* g = ciclista ? ciclista->grupo : nullptr;
    --ticks;
    // The old cell is emptied on the tick liberacion steps from 1 to 0, the third busy tick with
    // tiempoLiberacion 3. Below 0 it never matches again until the next move resets it.
    if (liberacion-- == 1 && g)
        g->vaciarCelda(ciclista);
    if (ticks > 0)
        return;
    // Only when the countdown ends does the group place the rider in the cell in direccion.
    if (g)
        g->moverCiclista(ciclista, direccion);
    ocupado = false;
}

void CEjecutorFisico::liberar(bool enRejilla)
{
    // enRejilla false skips the grid search. ticks and the stored order are left for the caller.
    if (enRejilla && ciclista && ciclista->grupo)
        ciclista->grupo->rejilla.quitar(ciclista);
    ocupado = false;
    liberacion = 0;
    antiMeneo = 0;
}

void CEjecutorFisico::toString(std::string& texto) const
{
    // Reports the stored order's type, priority and the last direction, even when the rider is
    // idle.
    anadirFormato(texto, "FIS: BUSY(%d) ORDER(%s,%d) TKS(%d) DIR(%s)\n", ocupado ? 1 : 0,
        nombreMovimiento(static_cast<int>(orden.tipo)), orden.prioridad, ticks, nombreDireccion(direccion));
}
