#pragma once
// What the tactical group behaviours (attack, cut, time trial, drop back, abandon, sprint, follow) ask of the race
// around them: the current race's tuning, tick, course and group manager. Without a race they get neutral answers.
class CCiclista;
class CGrupo;
class CInitFile;

// The current race's tuning file; null without a race.
const CInitFile* ficheroTacticas();
// The current race tick; 0 without a race.
int tickTacticas();
// Asks the group manager to split g in front of `fila` with that TipoSeparacion; false without a race.
// The split is announced at once and the behaviours are dealt out again: a caller that gets true must not touch
// its behaviour (nor its members) any more.
bool separarTacticas(CGrupo* g, int fila, int tipo);
// Course distance (absolute road point) of a rider's position and of a group's head.
int puntoRecorrido(const CCiclista& c);
int puntoRecorrido(const CGrupo& g);
// The pace a rider can hold as a multiple of its group's terrain speed (the unit of a group's rhythm): its
// possible speed over the terrain speed where its group rides; the possible speed itself without a group.
float ritmoPosible(const CCiclista& c);

// Key reads that keep the value held when there is no file.
void leerClave(const CInitFile* f, const char* clave, int& valor);
void leerClave(const CInitFile* f, const char* clave, float& valor);
