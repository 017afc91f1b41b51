#pragma once
// One rider's body during a race: effort, energy, fatigue, the effort ceiling fatigue imposes, rations, and the
// terrain ratings adjusted for form and for a bad day. Updated by the rider tick every fc_frecuencia_est_fis ticks.
#include <array>

class CCiclista;
class CInitFile;
class CMensajeria;

// The twelve physical-profile values the race set-up reads from the race context.
using TPerfilFisico = std::array<int, 12>;

// Tuning of the body. Values below are those of the default tuning file, used when no file is at hand.
struct TAjustesFisicos {
    float energiaPorTick = 0.5f; // fc_energia_x_tick
    float energiaPoca = 20000.0f;
    float energiaMinima = 5000.0f; // > 0: energy never reaches 0
    float cansancioCansado = 0.5f; // > 0
    float cansancioExtenuacion = 0.85f;
    float deltaEsfuerzo = 5.0f;
    float esfuerzoExtenuacion = 90.0f;
    float esfuerzoAlto = 75.0f;
    float umbralAnaerobico = 85.0f;
    float gMax = 25.0f;   // already times 1000
    float gNormal = 2.0f; // already times 1000
    int maximoGastoForma = 10;
    int kmMetaLlegarSiempre = 10;
    float formaDivBonus = 10.0f;
    float maxEsfObjExtenuado = 60.0f;
    float minEsfObjExtenuado = 40.0f;
    float extenuadoDivBonus = 10.0f;
    float ataqueProbBase = 2.0f;
    float ataqueDivBonus = 20.0f;
    float vigilarDifBase = 20.0f;
    float vigilarDivBonus = 2.0f;
    float corteDivBonus = 2.0f;
    int nRacionesMax = 5;
    int nRacionesInicial = 3;
    int tiempoAbsorcion = 600;
    int tiempoRecuperacion = 300;
    float energiaRecuperada = 5000.0f; // already times 1000
    std::array<float, 3> pEsfuerzo{60.0f, 75.0f, 90.0f};
    // A sprinters' stage's bunch and a break up the road: the gap (ticks) it lets the break take, at most
    // `huecoMaximo`, `huecoPorKm` for each km left beyond `kmCaza`, and the effort its riders ride at while the gap
    // is smaller.
    // A bunch of fewer riders than `ciclistasControl` has not the numbers to give a break room and bring it back.
    float esfuerzoControl = 60.0f;
    int ciclistasControl = 40;
    int huecoMaximo = 3600;
    int huecoPorKm = 45;
    float kmCaza = 22.0f;
    // A gap between two groups not yet measured (a group formed or passed in between): 0 counts it as nothing,
    // 1 reckons it from the road between them at the rear group's speed.
    int huecoSinMedir = 1;
    // A stage whose categorised climb tops this close to the finish (km) is no sprinters' stage: its bunch gives the
    // day's move no room (rr_control_subida_final; 0: any massed-start stage is one).
    float kmControlSubidaFinal = 25.0f;
    // On a flat road whose finale is over a climb (no sprinters' stage) the bunch still lets the day's move go, and
    // its gap schedule brings it back by this many km from the finish instead of `kmCaza` (rr_km_caza_subida_final;
    // 0: it gives the move no room).
    float kmCazaSubidaFinal = 10.0f;
    // There, too, a lone rider up the road waits for company (rr_espera_subida_final 1; 0: only on a sprinters' stage).
    int esperaSubidaFinal = 1;
    // Up the climb to a summit finish the summit counts as near to the riders (their attacks, watching, placing)
    // though the last kilometres' markers lie before it (rr_puerto_meta_cerca 1; 0: only the next checkpoint counts).
    int puertoMetaCerca = 1;
    // In a stage race a team whose leader rides in the first `puestosAmenaza` places overall chases, however far
    // from the finish, a break holding a rider of another team whose overall time less his lead comes within
    // `margenAmenaza` seconds of the leader's (rr_puestos_amenaza 0: nobody).
    int puestosAmenaza = 10;
    int margenAmenaza = 120;
    // Such a chase takes in the domestiques riding beside their leader, who otherwise only help him
    // (rr_gregarios_amenaza 1; 0: it is left to the riders free of him).
    int gregariosAmenaza = 1;
    // A rider far back, with nothing to ride for, paces himself by the energy he has left (fc_dosificar_*).
    float dosificarSegundos = 180.0f;
    int dosificarDelante = 20;
    float dosificarKmh = 25.0f;
    float dosificarReserva = 15000.0f;
    float dosificarMinimo = 40.0f;
    // In a stage race of fc_subida_vuelta_etapas stages or more the climb factor keeps this share of its spread by
    // rating about a rating of 80 (1: all of it).
    float subidaVueltaLarga = 0.9f;
    int subidaVueltaEtapas = 15;
    // ... and against the clock the time-trial factor keeps this share of its spread by rating about 80 (1: all of it).
    float cronoVueltaLarga = 0.7f;
    int dosificarGeneral = 0; // this many of the overall standings ride their own race however far back (0: none)
    // In a one-day race a rider paces himself far back only on a road with a climb of the first category or beyond
    // (fc_dosificar_un_dia 1; 0: on any road with a categorised climb, as in a stage race).
    int dosificarUnDia = 1;
    // In a stage race of fc_dosificar_bajada_etapas stages or more, down a descent this steep (percent) or steeper a
    // rider pacing himself rides at no more than his paced effort, the road carrying him at his group's speed
    // (fc_dosificar_bajada; 1000: never).
    float dosificarBajada = 4.0f;
    int dosificarBajadaEtapas = 15;
    // Climbing speed costs effort as the gradient does: beyond this slope (percent) a climb's speed counts as much
    // more as the slope is steeper (fc_pendiente_empinada; 1000: never).
    float pendienteEmpinada = 1000.0f;
    // Drafting is aerodynamic and worth little at a steep climb's speed: from this slope (percent) up a bunch offers
    // the pace a small group does, not a sheltered one (fc_pendiente_sin_abrigo; 1000: never).
    float pendienteSinAbrigo = 8.0f;
    // Formula constants: form-bonus base c0; required effort c1-c4 (flat, then climbs of 4 % or more); energy scale
    // c5, c6; possible speed c7, c8 (flat), c9, c10 (climbs); climb factor slope A, offset B, base D; fall-off K, F.
    float c0 = 50.0f;
    std::array<float, 4> esfLlano{-14.2857f, 1600.0f, 40.0f, 1.0f};
    std::array<float, 4> esfSubida{-25.0f, 1225.0f, 35.0f, 1.0f};
    float c5 = 400000.0f;
    float c6 = 0.75f;
    float c7 = -0.07f, c8 = 5.6f, c9 = -0.04f, c10 = 2.8f;
    float factorA = 0.008f, factorB = 0.8f, factorD = 1.42f;
    float factorK = 1.15f, factorF = 1.0f;

    void leer(const CInitFile& f);
    bool operator==(const TAjustesFisicos&) const = default;
};

// What an update needs from the race around the rider.
struct TEntornoFisico {
    int tick = 0;
    int pendiente = 0;           // truncated gradient at the rider's road point
    float velocidadGrupo = 0.0f; // km/h
    float abrigo = 1.0f;         // the individual behaviour's effort factor
    int kmRestantes = 0;         // to the finish, from the group's road point
    CMensajeria* mensajeria = nullptr;
    float segundosTrasCabeza = 0.0f; // the rider's group behind the race's leading group, at its own speed
    int ciclistasDelante = 0;        // riders in the groups ahead of the rider's
    int puestoGeneral = -1;          // his place overall (0 the leader), -1 outside the standings or not looked up
};

class CEstadoFisico {
public:
    static constexpr float ESFUERZO_NORMAL = 68.0f;
    static constexpr float ESFUERZO_TOPE = 99.0f;

    // Reads the tuning (the current race's file when none is given; the defaults without a race), then converts the
    // profile. The bad-day check draws from the AI random state.
    CEstadoFisico(
        CCiclista* c, const TPerfilFisico& perfil, const CInitFile* fichero = nullptr, bool contrarreloj = false,
        int etapasCarrera = 1); // the race's stages, read from the current race when no file is given

    void actualizar(); // from the current race
    void actualizar(const TEntornoFisico& e);
    // Starts absorbing a ration; returns the rations left (0 and nothing happens without one).
    int comer();
    void recogerRacion();
    // Never above the ceiling nor below 0.
    void setEsfuerzoObjetivo(float e);

    float velocidadPosible() const { return velocidadPosible(pendienteActual()); }
    float velocidadPosible(int pendiente) const;
    // The same at his ceiling rather than his target effort: the most he can offer his group up that gradient.
    float velocidadTecho(int pendiente) const;
    // The speed he can ride up (or down) that gradient at that effort, with that shelter factor (1: none).
    float velocidadConEsfuerzo(float esfuerzo, int pendiente, float abrigo) const;
    bool intentaAtacar();
    bool vigila();
    int fuerzaAtaque();
    int fuerzaCorte();

    // Terrain factor F at a gradient.
    float factorTerreno(int pendiente) const;
    // Effort the current speed asks for, before the update moves toward it.
    float esfuerzoRequerido(const TEntornoFisico& e) const;
    // The same without the ceiling of 100: how far beyond his best the speed asks a rider to go.
    float esfuerzoPedido(const TEntornoFisico& e) const;
    int pendienteActual() const;
    TEntornoFisico entorno() const;
    const TAjustesFisicos& ajustes() const { return aj_; }

    CCiclista* ciclista;
    int ultimoTick = 0;
    bool activo = true;
    int estadoCansancio = 0; // 0 fresh, 1 suffering, 2 extenuated
    int estadoEnergia = 0;   // 0 normal, 1 low, 2 minimal
    bool malDia = false;
    bool abandonoDecidido = false;
    float esfuerzo = ESFUERZO_NORMAL;
    float esfuerzoObjetivo = ESFUERZO_NORMAL;
    float esfuerzoMaximo = ESFUERZO_TOPE;
    float energia = 0.0f;
    float cansancio = 0.0f;
    // Ratings 0-100 and their factor pairs (a, b): climb, flat, descent, r3, sprint, form.
    int r0 = 0, r1 = 0, r2 = 0, r3 = 0, r4 = 0, forma = 0;
    std::array<float, 6> fa{};
    std::array<float, 6> fb{};
    int r6 = 0, r7 = 0, r3b = 0, fiabilidad = 0, r8 = 0, global = 0;
    int raciones = 0;
    int tiempoAbsorcion = 0;
    float energiaPorTick = 0.0f;
    int tiempoRecuperacion = 0;
    int ultimoKm = -1;
    int formaGastada = 0;
    // The most effort the pace a rider offers his group is set at: below the ceiling only for a rider far back
    // pacing himself to the finish.
    float esfuerzoDosificado = ESFUERZO_TOPE;

private:
    void calcularFactores(bool contrarreloj, int etapasCarrera);
    void comprobarAgotado(const TEntornoFisico& e);
    void dosificar(const TEntornoFisico& e);
    int valorTerreno(int pendiente) const;
    float abrigoPropio(int pendiente) const;
    int tiradaMod(int modulo);

    TAjustesFisicos aj_;
    bool contrarreloj_ = false; // the time-trial rating stands for the flat one in the terrain factor
    bool bajaDosificado_ = false; // a long stage race: pacing himself, he freewheels down steep descents
    bool unDia_ = false;          // a one-day race: no next stage to save for
};

// Truncation toward 0 that saturates instead of overflowing (NaN gives 0).
int truncarSaturado(double v);
