#pragma once
// The default decision table: which races each team of the game database enters in a new career and the nine riders
// it lines up in each. Teams enter the races their strength fits (the best teams the grand tours and the World Cup,
// the weaker ones the smaller races first), never two races at once, and rest their riders between races.
#include "season/carrera.h"
#include "season/predecision.h"

#include <string>
#include <vector>

class CBaseDatosJuego;

struct BloquePredecision {
    int idEquipo = 0;
    std::vector<CPredecision::Entrada> entradas;
};

// One block per team of the database with at least nine riders, in the database's team order; entries in calendar
// order.
std::vector<BloquePredecision> generarPredecision(CBaseDatosJuego& bd, const ListaCarreras& carreras);

// The file's bytes: 32-bit little-endian ints, the block count, then per block its team id, entry count and entries.
std::string componerPredecision(const std::vector<BloquePredecision>& bloques);
