#pragma once
// What the tactical group behaviours (attack, cut, time trial, drop back, sprint) ask of the race around them
// beyond the behaviours' shared helpers: splits of their group and course distances.
class CCiclista;
class CGrupo;

// Asks the group manager to split g in front of `fila` with that TipoSeparacion; false without a race.
// The split is announced at once and the behaviours are dealt out again: a caller that gets true must not touch
// its behaviour (nor its members) any more.
bool separarTacticas(CGrupo* g, int fila, int tipo);
// Course distance (absolute road point) of a rider's position and of a group's head.
int puntoRecorrido(const CCiclista& c);
int puntoRecorrido(const CGrupo& g);
// The pace a rider can hold as a multiple of its group's terrain speed (the unit of a group's rhythm).
float ritmoDe(const CCiclista& c);
