#pragma once
// What a spectator would see of each rider and group, step by step: where a rider is on the road (his group's
// head, its progress into its move, his row behind it, and how far he is seen ahead of that over a summit), so
// whether he ever jumps backwards and how fast he rides; how fast the groups ride, down descents and over summits.
#include <map>
#include <vector>

class CEstadoCarrera;

class CObservadorRealismo {
public:
    // A rider falling back more than this on one step has jumped: a rider moving back through his group falls
    // back by one row at most, less his group's progress.
    static constexpr double SALTO_MINIMO_METROS = 1.0;
    // A rider's speed is taken over this many steps (a second); a road this steep or steeper counts as a climb, as
    // a descent the other way, and flat up to FLAT.
    static constexpr int PASOS_VELOCIDAD = 10;
    static constexpr float PENDIENTE_SUBIDA = 4.0f;
    static constexpr float PENDIENTE_LLANO = 1.0f;
    static constexpr float DESCENSO_MIN = 5.0f, DESCENSO_MAX = 7.0f;

    void observar(CEstadoCarrera& e, int paso);

    int saltosAtras = 0;      // steps on which a rider fell back more than SALTO_MINIMO_METROS
    double saltoMaximo = 0.0; // metres, the largest of them

    double grupoMaximo = 0.0;     // km/h, the fastest any group with riders rode
    double ciclistaMaximo = 0.0;  // km/h, the fastest any rider rode over a second
    double llanoMaximo = 0.0;     // km/h, the fastest a rider rode over a second on flat road, not sprinting
    double cimaMaxima = 0.0;      // km/h, the fastest a group rode over a summit, its tail still on the climb
    double bajadaMedia = 0.0;     // km/h, groups' mean speed on 5-7 % descents (0: none)
    double bajadaMaxima = 0.0;    // km/h, and their fastest

    // Riding with others: the longest a rider stayed in a group with another rider (seconds) and the share of all
    // rider-time spent so (a time trial is ridden alone).
    double acompanadoMaximo = 0.0;
    double fraccionAcompanado = 0.0;

    // On a wheel: a rider whose nearest rider ahead on the road, in whatever group, rides within RUEDA_METROS of
    // him and at most a lane to the side. The longest any rider stayed so (seconds, measured once a second).
    static constexpr double RUEDA_METROS = 10.0;
    double ruedaMaxima = 0.0;

    // Where a rider crossed the finish line as a spectator saw him (his place on the road step by step, between
    // the two steps on either side of the line), by rider id, in race seconds; set the line's road point first.
    double puntoLlegada = -1.0;
    std::map<int, double> cruces;

    // Over a climb's summit: each group of GRUPO_CIMA_MIN riders or more whose head has crossed it while its tail
    // has not, and how far its riders are spread on the road when the last of them crosses, against their spread as
    // the first crossed. A group that crosses as a block keeps 1; one that strings out over the top, its head already
    // speeding down while its tail still climbs, lengthens. The climbs are the stage watcher's categorised ones
    // short of the finish.
    static constexpr int GRUPO_CIMA_MIN = 20;
    static constexpr int CIMA_LLEGADA = 200; // road points: a summit this close to the finish is a summit finish
    int cimasMedidas = 0;
    double estiramientoCimaMedio = 0.0; // the mean of those ratios (0: no summit measured)
    double estiramientoCimaMinimo = 0.0;

private:
    void medirRuedas();
    void medirCimas(CEstadoCarrera& e, double primero, double ultimo);

    std::vector<double> punto_;   // each rider's road point at the last step; negative: not in a group
    std::vector<double> muestra_; // his road point PASOS_VELOCIDAD steps ago; negative: none
    std::vector<int> racha_;      // steps each rider has ridden in a group with others, this time
    std::vector<int> rachaRueda_; // seconds each rider has ridden on a wheel, this time
    std::vector<char> enRueda_;   // by rider number, this second: on a wheel
    struct TSitio {
        double punto;
        int carril;
        int numero;
    };
    std::vector<TSitio> sitios_; // riders on the road this second, by road point
    struct TCima {
        double punto;
        std::vector<char> contado; // by rider number: already in a group measured over this summit
    };
    struct TPasoCima {
        double punto;               // the summit's road point
        std::vector<int> ciclistas; // rider numbers of the group as its head crossed
        double largoInicial;        // their spread on the road (points) then
    };
    std::vector<TCima> cimas_;
    std::vector<TPasoCima> pasosCima_; // groups whose head has crossed a summit and whose tail has not yet
    std::vector<double> grupoDelante_, grupoDetras_; // by group number, this step: its riders' road points
    std::vector<char> grupoNuevo_;
    bool cimasLeidas_ = false;
    double estiramientoSuma_ = 0.0;
    long long pasosEnGrupo_ = 0, pasosAcompanado_ = 0;
    double bajadaSuma_ = 0.0;
    int bajadaPasos_ = 0;
};
