#pragma once
// The movement order a proposer (navigator, agenda, individual behaviour) hands the brain, and the brain hands the
// physical executor: what to do, how urgent, and up to three directions or a target.
#include "race_ai/road/rejilla.h"

using Direccion = DireccionRejilla;

// Scoped: the order names AVANZAR and RETROCEDER also name rider orders.
enum class TipoMovimiento : int {
    NULA = 0,
    MOVER = 1,
    MOVER_HACIA = 2,
    MOVER_DESTINO = 3,
    AVANZAR = 4,
    RETROCEDER = 5,
    ADELANTAR = 6,
    RETRASAR = 7,
    MOVER_LISTA = 8,
    ABRIR_PASO = 9,
    SEGUIR_A = 10,
};
constexpr int NUM_TIPOS_MOVIMIENTO = 11;

struct OrdenFisica {
    TipoMovimiento tipo = TipoMovimiento::NULA;
    int prioridad = 0; // weight in the brain's draw
    int a = 0;
    int b = 0;
    int c = 0;
};

// "NULA" outside the range.
const char* nombreMovimiento(int tipo);
const char* nombreDireccion(int direccion);
