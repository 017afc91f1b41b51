#pragma once
// The stage-result simulator: resolves one stage of a race at once, without the 3D race, from the riders' ratings,
// the route's gradients and checkpoints and random draws, and hands back a stage result.
#include <memory>
#include <utility>
#include <vector>

#include "core/aleatorio.h"

class CInterfazContextoCarrera;
class CResultadoEtapa;
struct CParametrosModoResultado;

// The simulator's own role coding (the race context and the stage result use another, see rolSimuladoDeContexto).
enum RolSimulado : int { RS_LIDER = 0, RS_SPRINTER, RS_MONTANIA, RS_LLANO, RS_LIBRE, RS_GREG };

int rolSimuladoDeContexto(int rolContexto);
int rolContextoDeSimulado(int rolSimulado);

// Checkpoint kinds of a simulated route event.
enum TipoTramoSimulado : int {
    TS_NINGUNO = 0,
    TS_SPRINT,
    TS_PUERTO_ESPECIAL,
    TS_PUERTO_PRIMERA,
    TS_PUERTO_SEGUNDA,
    TS_PUERTO_TERCERA,
    TS_PUERTO_CUARTA,
    TS_LLEGADA_SIN_GRUPOS,
    TS_LLEGADA_LLANO,
    TS_LLEGADA_MONTANA,
};

// From the route event's kind and the stage kind.
int tipoTramoSimulado(int tipoTramo, int tipoEtapa);
// The gradient level of a gradient in percent; a route event under one whole kilometre is level 0.
int nivelPendiente(double pendiente);

struct CCiclistaSimulado {
    int id = -1;
    int equipo = -1;
    int rol = RS_GREG;
    int montana = 0;
    float factorSubida = 0.0f;
    int llano = 0;
    float factorLlano = 0.0f;
    int descenso = 0;
    float factorDescenso = 0.0f;
    int crono = 0;
    int sprint = 0;
    int combatividad = 0;
    int experiencia = 0;
    int regularidad = 0;
    int formaInicial = 0;
    int energiaInicial = 0;
    int valorLider = 0;
    bool retirado = false;
    float forma = 0.0f;
    float energia = 0.0f;
    int valorLlano = 0;
    int valorMontana = 0;
    int valorSprint = 0;
    int valorCrono = 0;
};

struct CTramoSimulado {
    int tipo = TS_NINGUNO;
    int km = 0;
    int nivel = 0;
    int kmHastaMeta = 0;
    // The road before the event that no route event covers (scripts give sprints and finishes as points): metres
    // from the end of the furthest earlier event to this one's start, ridden at level 0, and the whole kilometres from
    // its start to the finish.
    int metrosAproximacion = 0;
    int kmHastaMetaAproximacion = 0;
    // (rider id, time in ms), in order of passage.
    std::vector<std::pair<int, int>> llegadas;
};

// One group of riders at a checkpoint.
struct CGrupoSimulado {
    int hueco = 0;
    int tiempo = 0;
    std::vector<int> ciclistas;
    std::vector<int> tiempos;
};

// The simulators' uniform generator, one state for the process: 6081975 until a simulator seeds it.
CSemillaAleatoria& getUniformeModoResultado();
// Both generators of the simulators set from the seed as if newly made, with no normal value pending. A simulator
// prepares its riders with the numbers its predecessor left and only then re-seeds from the clock; seeded this way
// first (and with the clock seed fixed), a stage resolves the same whatever was drawn before it, so a season saved,
// loaded and continued resolves its stages as it would have without stopping.
void sembrarModoResultado(std::int32_t semilla);

// Every redraw loop of the simulator gives up after this many draws and takes the nearest acceptable value.
constexpr int kMaximoSorteos = 1000;

class CModoResultado {
public:
    // contexto must outlive the simulator. The two texts are not used. Loads the tuning file, prepares the route
    // events and the riders, settles the team roles, then seeds both generators from the clock.
    CModoResultado(const CInterfazContextoCarrera* contexto, const char* = "nada", const char* = "nada");
    ~CModoResultado();
    CModoResultado(const CModoResultado&) = delete;
    CModoResultado& operator=(const CModoResultado&) = delete;

    // The first call resolves the stage; later calls give the same result. Owned by the simulator.
    const CResultadoEtapa* simular();

    const std::vector<CCiclistaSimulado>& getCiclistas() const { return ciclistas_; }
    const std::vector<CTramoSimulado>& getTramos() const { return tramos_; }
    // Whether the time trial was taken as a climbing one (after simular).
    bool esCronoescalada() const { return cronoescalada_; }

private:
    void prepararTramo(int i);
    void prepararCiclista(int i);
    void normalizarRoles();
    void elegirRol(const std::vector<int>& equipo, int rol);

    // Segment time of route event i in whole seconds, and the energy of the riders over it.
    long long recorrerTramo(int i, float ritmo);
    void gastarEnergia(int nivel, long long segundos, int km, int kmHastaMeta, float ritmo);
    float sortearRitmo(float base, float variabilidad);

    void resolverEtapa();
    void resolverCrono();
    void resolverMeta(int i, long long segundos);
    std::vector<CGrupoSimulado> formarGrupos(int tipo, int numCorriendo);
    int puntuar(const CCiclistaSimulado& c, int tipo, bool unGrupo) const;
    float apoyoEquipo(int equipo) const;

    const CInterfazContextoCarrera* contexto_;
    const CParametrosModoResultado& p_;
    std::vector<CCiclistaSimulado> ciclistas_;
    std::vector<CTramoSimulado> tramos_;
    bool preparado_ = false;
    bool cronoescalada_ = false;
    std::unique_ptr<CResultadoEtapa> resultado_;
};
