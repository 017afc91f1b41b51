#pragma once
// The rule tables of the six roles and the questions about the race that their rules ask. Road distances are in
// road points of 0.5 m: "20 km" in a rule's name is 20,000 points, 10 km of road.
#include "race_ai/teams/rol.h"

class CCiclista;
class CEstadoCarrera;
class CGroupManager;
class CGrupo;
struct TAjustesFisicos;

struct TTablaReglas {
    const TReglaRol* reglas = nullptr;
    int numReglas = 0;
};

// The table of a role; empty for R_NULO.
TTablaReglas tablaReglas(RolCiclista rol);

namespace reglas_rol {

// Road points.
constexpr int DISTANCIA_20KM = 20000;
constexpr int DISTANCIA_80KM = 80000;
constexpr int DISTANCIA_CERCA = 40000; // a checkpoint counts as near

// The stage's terrain code as its road reads (1 mountain, 2 flat, 3 time trial); 0 without a race.
int terreno(CEstadoCarrera* e);
bool etapaMontania(CEstadoCarrera* e);
bool etapaLlana(CEstadoCarrera* e);
bool etapaContrarreloj(CEstadoCarrera* e);
// A massed-start stage, flat or mountain: the rules of our own that read the road, not the stage's label, ask this.
bool etapaEnLinea(CEstadoCarrera* e);
// A massed-start stage whose road has no categorised climb: the flat-road rules' stage.
bool carreteraLlana(CEstadoCarrera* e);
// A massed-start stage the sprinters' teams race for: no categorised climb tops within the rider's
// rr_control_subida_final km of the finish. Its bunch lets the day's move go and brings it back.
bool finalParaSprinters(CEstadoCarrera* e, const CCiclista& c);

// The team's first R_LIDER still in the race, else its first rider; null without a team.
CCiclista* liderDelEquipo(const CCiclista& c);
// The team's first R_SPRINTER still in the race, or null.
CCiclista* sprinterDelEquipo(const CCiclista& c);

// The finish's road point: the first finish checkpoint, else the end of the road.
int distanciaMeta(CEstadoCarrera* e);
// The road point of the group's head.
int distanciaGrupo(CEstadoCarrera* e, const CGrupo& g);
bool aMenosDe(CEstadoCarrera* e, const CGrupo& g, int puntos);
// Kind and road point of the group's next checkpoint; false when none is left.
bool siguienteMeta(CEstadoCarrera* e, const CGrupo& g, int& tipo, int& punto);
bool puertoCerca(CEstadoCarrera* e, const CGrupo& g);
bool metaVolanteCerca(CEstadoCarrera* e, const CGrupo& g);
bool objetivoCerca(CEstadoCarrera* e, const CGrupo& g);
// The categorised climbs among the checkpoints ahead of the group; -1 without a race.
int puertosDelante(CEstadoCarrera* e, const CGrupo& g);
// Exactly one climb among the checkpoints ahead of the group.
bool ultimoPuerto(CEstadoCarrera* e, const CGrupo& g);
// A categorised climb tops within `km` of the finish.
bool puertoEnElFinal(CEstadoCarrera* e, float km);
// The rider's group climbs to a summit finish: on a rise of 4 % or more, no other categorised climb left before it,
// and one topping within a kilometre of the line.
bool subidaAMetaEnAlto(const CCiclista& c);
// The only categorised climb left ahead of the group is the one to a summit finish (topping within a kilometre of
// the line), however far its foot.
bool soloQuedaLaMetaEnAlto(CEstadoCarrera* e, const CGrupo& g);
// Where a rule whose key reads 0, 1 or 2 applies: 1 on the way to a summit finish, 2 anywhere, 0 nowhere.
constexpr int ALCANCE_HACIA_META_EN_ALTO = 1;
constexpr int ALCANCE_SIEMPRE = 2;
bool alcanzaAlGrupo(int alcance, const CGrupo* g);
// A road segment of `pendiente` % or more ends within `km` of the finish.
bool rampaEnElFinal(CEstadoCarrera* e, float km, float pendiente);
// 0, 1 or 2: the third of the stage the group rides in (the finish straight counts as the last); -1 without a
// finish.
int parteDeEtapa(CEstadoCarrera* e, const CGrupo& g);
float kmAMeta(CEstadoCarrera* e, const CGrupo& g);

// A behaviour of that kind (TipoComportamiento) rides in the group.
bool tieneComportamiento(const CGrupo& g, int tipo);
bool hayEscapada(const CGrupo& g);
bool hayPeloton(const CGrupo& g);
bool grupoDeCabeza(CEstadoCarrera* e, const CGrupo& g);
// The group is a breakaway, or fewer than a quarter of its members ride ahead of the rider.
bool enCabeza(const CCiclista& c);
bool puedeLlegar(CEstadoCarrera* e, const CCiclista& c);
bool lideraGeneral(CEstadoCarrera* e, const CCiclista& c);
bool liderGeneralDelante(CEstadoCarrera* e, const CCiclista& c);
// A rider of another team ranked at most `puesto` rides in a group ahead of the rider's.
bool rivalDelante(CEstadoCarrera* e, const CCiclista& c, int puesto);
int gregariosEnGrupo(const CCiclista& c, const CGrupo& g);
// The rider's team mates in its group, the rider included.
int companerosEnGrupo(const CCiclista& c);
// A rider of another team in g threatens c's overall standing.
bool rivalPeligrosoEnGrupo(CEstadoCarrera* e, const CCiclista& c, const CGrupo& g);
// The time (ticks) `detras` takes at its speed to ride the road up to the tail of `delante`; 0 when stopped.
int huecoPorCarretera(const CGroupManager& gm, const CGrupo& detras, const CGrupo& delante);
// Sum of the time gaps (ticks) from the group up to the leading group (rr_hueco_sin_medir: unmeasured ones too).
int huecoConCabeza(CEstadoCarrera* e, const CGrupo& g);
// The gap (ticks) a sprinters' stage's bunch lets a break take with `km` left to the finish.
int huecoPermitido(const TAjustesFisicos& a, float km);
// The same for a bunch that brings the move back by `kmCaza` km from the finish.
int huecoPermitido(const TAjustesFisicos& a, float km, float kmCaza);
// A flat road whose finale is over a climb, no sprinters' stage, where the bunch still lets the day's move go
// (rr_km_caza_subida_final above 0).
bool movimientoHastaSubidaFinal(CEstadoCarrera* e, const CCiclista& c);
// The km from the finish by which c's bunch brings the day's move back: rr_km_caza on a sprinters' stage,
// rr_km_caza_subida_final on a flat road whose finale is over a climb; negative where it gives the move no room.
float kmCazaMovimiento(CEstadoCarrera* e, const CCiclista& c);
// In a stage race l rides in the first rr_puestos_amenaza places overall, and a group of at most 20 riders ahead of g
// holds a rider of another team whose overall time, less his lead on g, comes within rr_margen_amenaza of l's.
bool escapadaAmenazaGeneral(CEstadoCarrera* e, const CCiclista& l, const CGrupo& g);
// On a stage whose bunch lets the move go (kmCazaMovimiento) the group is a bunch big enough to control a race, with
// a break of two or more at the head of the race no further ahead than the bunch allows.
bool escapadaConsentida(CEstadoCarrera* e, const CCiclista& c);
// The break of two or more at the head of such a stage's race that c's group, a bunch big enough to control a
// race and the first bunch behind it, keeps on a gap schedule, however far ahead; null when there is none.
const CGrupo* movimientoControlado(CEstadoCarrera* e, const CCiclista& c);
// On such a stage, far from the finish, the rider rides alone with a small group (not a bunch) a minute or less
// behind him.
bool esperaCompania(CEstadoCarrera* e, const CCiclista& c);

} // namespace reglas_rol
