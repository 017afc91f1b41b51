#pragma once
// Calibration of the race AI against professional road racing: a case is a generated stage raced over several
// seeds; each race is measured (speed, who wins, time groups, breakaways, abandons, energy, step cost) and the
// case's marks are checked over all its seeds.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/runner/fuente_etapa.h"

class CEstadoCarrera;

struct TCasoCalibracion {
    std::string nombre;
    PerfilEtapa perfil = PerfilEtapa::LLANO;
    int tipoEtapa = -1; // the stage kind the race is told (0 flat, 1 mountain, ...); -1 the profile's own
    int km = 180;
    int semillas = 20;
    int equipos = 20;
    int porEquipo = 9;
    // A stage of the install folder's race scripts instead of a generated course: the script (relative to the
    // install folder) and the stage's number, from 1. Its road is its 3D course, its length the script's.
    std::string carrera = {};
    int etapaCarrera = 0;
    // Raced only when named (--case): a case whose marks the race AI does not meet yet, or a race script's stage
    // the full table leaves out (docs/calibration.md).
    bool soloPorNombre = false;
    // Marks; a range with both ends 0 is not checked.
    double kmhMin = 0, kmhMax = 0;     // the winner's average speed, every seed
    int rangoGanador = 10;             // the winner ranks among this many best of the case's terrain
    double fraccionGanadorBueno = 0;   // ... in at least this share of the seeds
    double fraccionMejorMax = 0;       // the field's best on the terrain wins in at most this share (0: not checked)
    double fraccionBunchSprint = 0;    // share of the seeds where half the finishers share the winner's time
    double fraccionBunchSprintMax = 0; // ... at most this share (0: not checked)
    // Share of the seeds in which the winner's time group holds at most `grupoGanadorMax` of the finishers (a
    // selection); 0 not checked.
    double fraccionSeleccion = 0, grupoGanadorMax = 0;
    double fraccionEscapadaMinuto = 0; // share of the seeds with a 2-10 rider break a minute or more ahead
    // Share of the seeds whose move (see TMedidaEtapa) had 2-6 riders, and as many whose move led by 3-8 minutes,
    // went in the first 30 km and was caught in the last 25 km.
    double fraccionFuga = 0;
    double diferenciaDecimoMin = 0, diferenciaDecimoMax = 0; // seconds between the winner and the tenth
    double fraccionDecimo = 0;                               // share of the seeds where the tenth is within that range
    // A summit finish that selects: at most `juntosGanadorMax` riders (the winner among them) within a second of the
    // winner in at least `fraccionJuntosGanador` of the seeds, and fewer than `cercaGanadorTope` within ten seconds
    // in every seed; 0 not checked.
    int juntosGanadorMax = 0;
    double fraccionJuntosGanador = 0;
    int cercaGanadorTope = 0;
    int gruposMin = 0;                                       // time groups at the finish, in most seeds
    // A road race's finish as professional racing has it: the whole field on one time in at most
    // `fraccionUnTiempoMax` of the seeds, some riders behind the main bunch (see TMedidaEtapa) in at least
    // `fraccionDetras`, and a big group a minute down in at most `fraccionCorteGrandeMax`; 0 not checked.
    double fraccionUnTiempoMax = 0, fraccionDetras = 0, fraccionCorteGrandeMax = 0;
    // A long one-day race: no time group of CORTE_GRANDE_CICLISTAS or more finishes more than `minutosGrandeTope`
    // behind the winner in any seed, and the main bunch finishes within a minute of him in at least
    // `fraccionPelotonMinuto` of the seeds; 0 not checked.
    double minutosGrandeTope = 0, fraccionPelotonMinuto = 0;
    double abandonosMax = 1;                                 // share of the field, every seed
    // km/h no group, no rider (over a second) and no rider on flat road outside a sprint exceeds, every seed;
    // 0 not checked.
    double kmhGrupoTope = 0, kmhCiclistaTope = 0, kmhLlanoTope = 0;
    bool sinSaltosAtras = false; // no rider ever falls back on the road from one step to the next
    // No rider in a group with others, nor on another's wheel (in any group), longer than these seconds, every seed;
    // 0 not checked.
    double segundosAcompanadoTope = 0, segundosRuedaTope = 0;
    // No two riders given one time, one after the other on the line, more than this apart, every seed; 0 not
    // checked.
    double segundosMismoTiempoTope = 0;
    // Share of the seeds in which no two of the first ten finish within this many seconds of each other (0: not
    // checked): against the clock each rider rides his own speed, and two times that match are chance.
    double fraccionDiezSeparados = 0, segundosSeparacionDiez = 0;
};

// A group as the calibration samples it: its head's point on the road, its speed and its riders' ids.
struct TGrupoVisto {
    int punto = 0;
    double kmh = 0;
    std::vector<int> ids;
};

// The day's first break: the first front group of 1-10 riders to lead the biggest group by half a minute, with its
// riders as they were then. Its lead is the foremost group's holding any of them, while one rides ahead of the
// biggest group; it is caught where the biggest group rides level with the last of them, in km to the line. The
// move columns follow the race's last front group instead, which on a hilly road is the group over its last climb.
class CPrimeraEscapada {
public:
    explicit CPrimeraEscapada(int llegada) : llegada_(llegada) {}
    // One sample of the race's groups, in any order.
    void observar(const std::vector<TGrupoVisto>& grupos);
    bool vista() const { return !ids_.empty(); }

    double lead = 0;      // seconds: its largest lead
    double cazadaKm = -1; // km to the line where it was caught; negative: never
    int tamanio = 0;      // its riders when it first led by half a minute

private:
    int llegada_;
    std::vector<int> ids_;
    bool cazada_ = false;
};

// What one race gave.
struct TMedidaEtapa {
    int semilla = 0;
    bool terminada = false;
    std::string invarianteRoto; // the first invariant a step broke, with the step; empty: every one held
    double kmh = 0;                  // the winner's average speed
    int rangoGanador = 0;            // 1 = the best of the field on the case's terrain
    int rolGanador = -1;             // the winner's context role code (0 leader, 1 domestique, ... 5)
    int rangoSprintGanador = 0;      // the winner's rank in the field by sprint rating, whatever the case
    double fraccionGrupoGanador = 0; // finishers sharing the winner's time
    int grupos = 0;                  // time groups at the finish (a gap of a second or more opens a new one)
    int detrasPeloton = 0;           // finishers behind the main bunch (see TGruposLlegada)
    int corteGrande = 0;             // riders of a big group a minute down (see TGruposLlegada); 0 none
    double huecoPeloton = 0;         // seconds between the winner and the main bunch
    int ultimoGrande = 0;            // riders of the last time group of CORTE_GRANDE_CICLISTAS or more; 0 none
    double huecoUltimoGrande = 0;    // seconds between the winner and that group
    int vaciosLlegada = 0;           // finishers with an energy under 10 (of 99) at the line
    double decimo = 0;               // seconds between the winner and the tenth
    int juntosGanador = 0;           // finishers within a second of the winner's time, the winner among them
    int cercaGanador = 0;            // ... within ten seconds
    double escapadaMaxima = 0;       // seconds: the largest lead a front group of 2-10 riders had on the biggest group
    bool escapadaCazada = true;      // no rider of that break finished ahead of the biggest time group
    // The move: the front group of 1-10 riders at the largest lead any had on the biggest group (seconds), the
    // riders the front group had when it first led by a minute, the km at which the race last got a group ahead of the biggest one before it, and the km to the
    // finish at which the biggest group rode level with its last rider (negative: never caught).
    double fugaLead = 0;
    int fugaTamanio = 0;
    double fugaKm = -1;
    double fugaCazadaKm = -1;
    // The day's first break (CPrimeraEscapada): riders (0: none), its largest lead and the km to the line where it
    // was caught (negative: never).
    int primeraTamanio = 0;
    double primeraLead = 0;
    double primeraCazadaKm = -1;
    double abandonos = 0;            // share of the field
    double energiaMinima = 0;        // the lowest energy any rider had at any time
    double usMedio = 0, usPeor = 0;  // cost of one AI step, microseconds
    int informes = 0;                // reports to the error hook
    std::string primerInforme;       // the first of them, which names what stopped a race that never started
    bool iniciada = true;            // false when the race AI refused the stage or its tuning
    double kmhGrupoMax = 0;          // the fastest any group rode
    double kmhCiclistaMax = 0;       // the fastest any rider rode over a second
    double kmhLlanoMax = 0;          // ... on flat road, not sprinting
    double kmhBajada = 0;            // groups' mean speed on 5-7 % descents (0: none)
    int saltosAtras = 0;             // steps on which a rider fell back on the road
    double acompanadoMax = 0;        // seconds: the longest a rider rode in a group with others
    double fraccionAcompanado = 0;   // share of rider-time in a group with others
    double ruedaMax = 0;             // seconds: the longest a rider rode on another's wheel (observador_realismo.h)
    // Seconds: the largest gap, as a spectator saw them cross the line one after the other, between two riders
    // given one time (a road race's time group joins only riders within a second of the rider ahead).
    double mismoTiempoMax = 0;
    double huecoDiezMin = 0; // seconds: the smallest gap between two riders next to each other in the first ten
    // Over the summits of categorised climbs, each group of 20 or more: its riders' spread on the road as the last
    // crossed, against their spread as the first crossed (1: over the top as a block); the mean and the least, 0
    // without a summit measured.
    double estiramientoCima = 0, estiramientoCimaMin = 0;
    std::vector<std::string> contradicciones; // commentary that the race contradicts (revisor_comentario.h)
};

struct TResultadoCaso {
    TCasoCalibracion caso;
    std::vector<TMedidaEtapa> medidas;
    std::vector<std::string> fallos; // marks missed, one text each; empty: the case holds
};

// The finish's time groups, from the finishers' times in the order they crossed (ms). The main bunch is the biggest
// time group (the first of them on a tie); a big group a minute down is a time group of at least
// CORTE_GRANDE_CICLISTAS riders whose time is a minute or more behind the first such group's: a split bunch, whichever
// of its halves is the bigger.
struct TGruposLlegada {
    int grupos = 0;
    int detrasPeloton = 0; // finishers in the time groups behind the main bunch
    int corteGrande = 0;   // riders of the biggest group a minute down; 0 none
    int msPeloton = 0;     // the main bunch behind the first finisher
    // The last time group of at least CORTE_GRANDE_CICLISTAS riders: its riders (0 none) and how far it finished
    // behind the first finisher.
    int ultimoGrande = 0;
    int msUltimoGrande = 0;
};
constexpr int CORTE_GRANDE_CICLISTAS = 20;
TGruposLlegada contarGruposLlegada(const std::vector<int>& tiemposMs);

// The cases of the full table, 20 seeds each: flat 180 km, mountain 160 km, time trial 40 km, hilly 170 km, a
// flat 180 km with 21 riders (three teams of seven), and the punchy 120 km told to the race as flat and as mountain;
// then the cases raced only by name: four long summit finishes and the default calendar's seven one-day races longer
// than 240 km (classic-*).
std::vector<TCasoCalibracion> casosCalibracion();

// Checks a case's races against its marks; each mark missed, and each race that broke an invariant, adds a text.
void comprobarMarcas(TResultadoCaso& r);

// Races a case seed by seed from `primeraSemilla`; `traza` (may be null) hears every step, `alMedir` (may be null)
// every race's measures as it ends.
TResultadoCaso calibrar(const TCasoCalibracion& caso, const std::string& carpeta, const std::string& ajustes,
    int primeraSemilla = 1, const std::vector<std::pair<std::string, std::string>>& cambios = {},
    const std::function<void(CEstadoCarrera&, int)>& traza = {},
    const std::function<void(const TMedidaEtapa&)>& alMedir = {});

// A case's table: its head, a row per seed, then the means and every mark missed. The tool prints the rows as the
// races end.
void escribirCalibracion(const TResultadoCaso& r, std::ostream& salida);
void escribirCabeceraCalibracion(const TCasoCalibracion& c, std::ostream& salida);
void escribirMedidaCalibracion(const TMedidaEtapa& m, std::ostream& salida);
void escribirPieCalibracion(const TResultadoCaso& r, std::ostream& salida);

// The command line of tools/calibracion (see its help).
int ejecutarCalibracion(const std::vector<std::string>& args, std::ostream& salida, std::ostream& errores);
