#pragma once
// What rider actions, orders and reactions ask of the rider's behaviours and of the competition manager: which
// behaviour the rider is in, moving it into another, and the few plain operations of the peloton, breakaway,
// attack, drop-back, follow, sprint and abandon riders they steer. One place, so that those callers read as the
// rules they carry out.
class CCiclista;
class CGrupo;
class CInitFile;
class CMensajeria;
class GComp;
class IComp;
struct CMarcoSprint;

// The current race's tuning file, tick and commentary; null, 0 and null without a race.
const CInitFile* ficheroCarrera();
int tickCarrera();
CMensajeria* mensajeriaCarrera();

// A new target effort, taken only when it is at least 40 and at most the rider's effort ceiling.
void fijarEsfuerzoObjetivo(CCiclista* c, float esfuerzo);
// The group is being merged into another.
bool grupoFusionando(const CGrupo* g);
// The group of that id among the race's groups, or null.
CGrupo* grupoPorId(int id);

// The kind of the rider's group behaviour (TipoComportamiento); CP_NULO outside one.
int tipoComportamiento(const CCiclista* c);
// The state of the rider's individual behaviour; 0 outside one.
int estadoIndividual(const CCiclista* c);
// Moves the rider into a behaviour of that kind in its group (the group's one, else a new one). Null without a
// group. `fila` is the cut row of CORTE; `marco` the sprint frame of SPRINT.
GComp* ponerEnComportamiento(CCiclista* c, int tipo, int fila = 0, const CMarcoSprint* marco = nullptr);
// The group's first behaviour of that kind, or null.
GComp* comportamientoDeGrupo(const CGrupo* g, int tipo);
// The group's first behaviour that is a PELOTON or an ESCAPADOS, or null.
GComp* pelotonOEscapadosDeGrupo(const CGrupo* g);

// Back to riding in the group: PELOTON, or ESCAPADOS when the group has no PELOTON.
void volverAPeloton(CCiclista* c);
// Into the group's first PELOTON or ESCAPADOS behaviour; without one, ESCAPADOS.
void volverAPrimero(CCiclista* c);
// Into the group's first PELOTON or ESCAPADOS behaviour; without one, by the group's size (fewer than 20: ESCAPADOS).
void volverAPrimeroPorTamanio(CCiclista* c);

// Peloton and breakaway riders. Individual states of a PELOTON rider.
enum EstadoPeloton : int { PL_NULO = 0, PL_LIDER, PL_CABEZA, PL_CUERPO, PL_COLA };
enum EstadoEscapado : int { ES_NULO = 0, ES_LIDER, ES_RELEVANDO, ES_CAYENDO, ES_PAQUETE };
// PELOTON: a body rider asks to join the head; ESCAPADOS: joins the relay.
void colaborar(CCiclista* c);
// PELOTON: a rider in any state but NULO and CUERPO asks to leave the head; ESCAPADOS: leaves the relay.
void dejarDeColaborar(CCiclista* c);
// PELOTON: a body rider on line 2 or further back moves up by a random amount.
void adelantarEnPeloton(CCiclista* c);
// PELOTON: a body rider aims two lines further back.
void retrasarEnPeloton(CCiclista* c);
// PELOTON and ESCAPADOS: the rider's turn at the front is refreshed with the current tick.
void seguirEnCabeza(CCiclista* c);
// The rider's place in its PELOTON's order; -1 outside one.
int puestoEnPeloton(const CCiclista* c);

// Attack riders. States of an ATACAR rider.
enum EstadoAtaque : int { AT_NULO = 0, AT_LIDER, AT_CONECTANDO, AT_GRUPO, AT_FINALIZANDO };
// The rider's ATACAR behaviour has launched the attack.
bool ataqueListo(const CCiclista* c);
// The rider leading the rider's ATACAR behaviour, or null.
CCiclista* liderDeAtaque(const CCiclista* c);

// Drop-back riders: every member of the behaviour has got behind the group (ATRAS or ACABADO).
bool todosRetrasados(const GComp* g);
// Follow riders: the rider's SEGUIR A behaviour is told to follow the target.
void seguirA(CCiclista* c, CCiclista* objetivo);
// The group of the sprint frame has reached its checkpoint.
bool sprintAlcanzado(const CMarcoSprint& m);
// Sprint riders: the rider's SPRINT behaviour takes it into its team's train as sprinter or lead-out rider.
void pedirPapelSprint(CCiclista* c, bool sprinter);
// Abandon riders: the rider has reached the road's edge.
bool retiradaColocada(const CCiclista* c);
// The race takes the abandoning rider out once its group is free.
void retirarDeCarrera(CCiclista* c);

// The grid distance between two riders, in cells.
int distanciaCuadrada(const CCiclista* a, const CCiclista* b);
