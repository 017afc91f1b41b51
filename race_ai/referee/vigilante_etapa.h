#pragma once
// The stage watcher, the referee of the race: it starts the race (a bunch start or one-by-one time-trial starts),
// follows every group along the checkpoints, raises the sprint and arrival events, times every rider at every
// checkpoint, takes riders out of the race when they arrive or abandon and says when the race is over.
// And the race set-up that builds it from the race context and the course.
#include <string>
#include <vector>

#include "race_ai/spine/bus_eventos_ia.h"
#include "race_ai/spine/interfaz_recorrido.h"
#include "race_ai/referee/marco_sprint.h"
#include "race_ai/spine/posiciones.h"
#include "race_ai/spine/tipos_carrera.h"

class CCiclista;
class CEstadoCarrera;
class CGrupo;
class CInitFile;
class CInterfazContextoCarrera;

struct TMetaVigilada {
    int punto = 0;   // absolute road point
    int tipo = 0;    // TipoMeta
    int ordinal = 0; // 1-based among the checkpoints of its kind
    int indice = 0;  // index in the course list
};

struct TPaso {
    int ciclista = -1;   // rider number
    double tiempo = 0.0; // steps from the rider's own start, with a fraction: the time he is given
    double propio = 0.0; // the same when he himself crossed the line; a finish may give him a time before it
};

// Kinds of start procedure.
enum TipoSalida : int { SALIDA_NINGUNA = 0, SALIDA_EN_LINEA = 1, SALIDA_CONTRARRELOJ = 2 };
// Reasons to take a rider out of the race.
enum MotivoRetirada : int { RETIRADA_LLEGADA = 0, RETIRADA_ABANDONO = 1, RETIRADA_SACADO = 2 };

class CVigilanteEtapa : public CEscuchaEventosIA {
public:
    // A group this close to a checkpoint (road points) may raise its sprint; this close its crossing opens.
    static constexpr int DISTANCIA_SPRINT = 4000;
    static constexpr int DISTANCIA_CRUCE = 20;
    // The finish's crossing closes once the group's tail is this far past the line.
    static constexpr int MARGEN_LLEGADA = 200;
    // With ve_cronometrar_avance, the riders' places are noted for the finish's timing this far before it.
    static constexpr int CERCA_LLEGADA = 1000;
    // At a road stage's finish a rider less than this many steps behind the rider ahead gets that rider's time.
    static constexpr double PASOS_MISMO_TIEMPO = 10.0;
    static constexpr int FILAS_GRUPO_CONTRARRELOJ = 10;
    static constexpr int CARRIL_SALIDA_CONTRARRELOJ = 6;

    struct TGrupoSeguido {
        CGrupo* grupo = nullptr;
        int siguienteMeta = 0;
        bool sprintHecho = false;
        int puntoSprint = -1; // -1: not computed yet
        int contados = 0;     // riders this group added to its next checkpoint's sprint count
        CMarcoSprint marco;
    };
    struct TMiembroCruce {
        CCiclista* ciclista = nullptr;
        bool pasado = false;
    };
    struct TCruce {
        CGrupo* grupo = nullptr;
        int meta = 0;
        std::vector<TMiembroCruce> miembros;
    };
    struct TSacado {
        CCiclista* ciclista = nullptr;
        int segmento = 0;
        int desplazamiento = 0;
    };

    // Reads the start and sprint keys, builds the checkpoint table and listens to event types 2, 4, 1 and 5.
    CVigilanteEtapa(CEstadoCarrera& estado, const std::vector<TMetaRecorrido>& metas, int tipo, TerrenoEtapa terreno);
    ~CVigilanteEtapa() override;
    CVigilanteEtapa(const CVigilanteEtapa&) = delete;
    CVigilanteEtapa& operator=(const CVigilanteEtapa&) = delete;

    // The race start. False (reported) when a rider cannot be placed on the start grid: the race cannot run.
    bool comenzar();
    // The race step.
    void update();
    void procesarEvento(const PEventoIA& evento) override;
    // Takes a rider out of the race (MotivoRetirada). Refused while the rider's group crosses a checkpoint (unless
    // he arrives), for a rider already out and for an unknown reason.
    bool retirarCiclista(CCiclista* c, int motivo);
    // The rider abandons as soon as his group is free of checkpoint crossings.
    void programarRetirada(CCiclista* c);
    bool haTerminado() const { return terminado_; }
    // The competition manager's dump, for the race debug panel.
    void volcarCompManager(std::string& texto) const;

    int getTipo() const { return tipo_; }
    void setTipo(int tipo) { tipo_ = tipo; }
    TerrenoEtapa getTerreno() const { return terreno_; }
    bool esContrarreloj() const { return terreno_ == TerrenoEtapa::CONTRARRELOJ; }
    // The stage's kind as its road reads, which the riders race by: a flat stage whose steep ramp tops near the finish
    // is a mountain stage, a mountain stage without a categorised climb a flat one; otherwise its label.
    TerrenoEtapa getTerrenoCarretera() const;
    void setRampaFinal(bool rampa) { rampaFinal_ = rampa; }
    bool tieneRampaFinal() const { return rampaFinal_; }

    int numMetas() const { return static_cast<int>(metas_.size()); }
    // A categorised climb among the checkpoints: the road climbs, whatever kind of stage it is told to be.
    bool tienePuertos() const { return puertos_; }
    // A climb of the first category or beyond: a mountain road.
    bool tienePuertoDeMontana() const { return puertosMontana_; }
    const TMetaVigilada& getMeta(int i) const { return metas_[static_cast<size_t>(i)]; }
    const std::vector<TPaso>& getPasos(int i) const { return pasos_[static_cast<size_t>(i)]; }
    bool metaLibre(int i) const { return libre_[static_cast<size_t>(i)] != 0; }
    // Sprint weight of a checkpoint kind: how many riders may contest sprints at a checkpoint of that kind.
    int getPesoSprint(int tipoMeta) const;
    // Riders that have contested a sprint at checkpoint i.
    int getContadosSprint(int i) const { return contadosSprint_[static_cast<size_t>(i)]; }

    const std::vector<TGrupoSeguido>& getSeguidos() const { return seguidos_; }
    const TGrupoSeguido* getSeguido(const CGrupo* g) const;
    int numCruces() const { return numCruces_; }
    const TCruce& getCruce(int i) const { return cruces_[static_cast<size_t>(i)]; }
    bool hayCruce(const CGrupo* g) const;

    const std::vector<CCiclista*>& getListaSalida() const { return listaSalida_; }
    int getCuentaSalida() const { return cuentaSalida_; }
    const std::vector<CCiclista*>& getPorRetirar() const { return porRetirar_; }
    const std::vector<CCiclista*>& getLlegados() const { return llegados_; }
    // Groups whose finish crossing has closed: the groups home, each told of as it crossed.
    int numGruposLlegados() const { return gruposLlegados_; }
    const std::vector<CCiclista*>& getAbandonados() const { return abandonados_; }
    const std::vector<TSacado>& getSacados() const { return sacados_; }
    bool haLlegado(const CCiclista* c) const;
    // Still racing: neither arrived, abandoned nor taken out.
    bool enCarrera(const CCiclista* c) const;

private:
    enum EstadoCiclista : unsigned char { EN_CARRERA = 0, LLEGADO, ABANDONADO, SACADO };

    // enRejilla false: the caller has already cleared the rider's group grid.
    bool retirar(CCiclista* c, int motivo, bool enRejilla);
    // Room for every rider in every list, so that the race step does not allocate.
    void reservar();
    bool salidaEnLinea();
    void prepararContrarreloj();
    void pasoContrarreloj();
    bool salirContrarreloj(CCiclista* c);
    // (segment, offset) of the point `antes` road points before the first checkpoint, held on the road.
    TPosicionTramo puntoDeSalida(int antes) const;

    void vigilarGrupo(CGrupo* g);
    void vigilarSprint(TGrupoSeguido& s, int cabeza);
    void abrirCruce(CGrupo* g, int meta);
    // True when the crossing closed (it is then gone from the list).
    bool pasoCruce(int i);
    void cronometrar(TCruce& cruce, TMiembroCruce& m);
    void cerrarCruce(int i);
    void quitarCruce(int i);
    void liberarGrupo(CGrupo* g);
    void anotarPosiciones();
    double posicion(const CCiclista& c) const;
    // The group's head where its move has got to, and a rider's row behind it (ve_cronometrar_avance).
    double cabezaEnMovimiento(const CGrupo& g) const;
    double lugar(const CCiclista& c) const;

    void seguir(CGrupo* g);
    void dejarDeSeguir(CGrupo* g);
    void alFusionar(CGrupo* absorbido);
    int indiceSeguido(const CGrupo* g) const;
    void comprobarFin();
    EstadoCiclista estadoDe(const CCiclista* c) const;

    CEstadoCarrera& estado_;
    std::vector<TMetaVigilada> metas_;
    bool puertos_ = false;
    bool puertosMontana_ = false;
    std::vector<TGrupoSeguido> seguidos_;
    // Open crossings are the first numCruces_; the records behind them keep their room for the next ones.
    std::vector<TCruce> cruces_;
    int numCruces_ = 0;
    std::vector<std::vector<TPaso>> pasos_;
    std::vector<unsigned char> libre_;
    std::vector<unsigned char> primeroCerrado_;
    int gruposLlegados_ = 0;
    int pesos_[NUM_TIPOS_META] = {};
    std::vector<int> contadosSprint_;
    std::vector<CCiclista*> porRetirar_;
    std::vector<CCiclista*> llegados_;
    std::vector<CCiclista*> abandonados_;
    std::vector<TSacado> sacados_;
    std::vector<CCiclista*> listaSalida_; // starts are taken from its end
    int cuentaSalida_ = 0;
    int tipo_;
    bool terminado_ = false;
    TerrenoEtapa terreno_;
    bool rampaFinal_ = false; // a steep ramp tops near the finish
    // Per rider number: whether he is still racing, and his road position at the start of the step.
    std::vector<EstadoCiclista> estadoCiclistas_;
    std::vector<double> posicionInicio_;
    std::vector<double> lugarInicio_; // with ve_cronometrar_avance: lugar() at the step's start
    std::vector<CGrupo*> grupos_;      // scratch: the tracked groups of one step
    std::vector<CCiclista*> miembros_; // scratch: the members of an arriving group

    int avisoCrono_ = 0;
    int salidaCrono_ = 0;
    float velCrono_ = 0.0f;
    float velNormal_ = 0.0f;
    int posSalidaCrono_ = 0;
    int posSalidaNormal_ = 0;
    bool cronometrarAvance_ = true;
};

// The race set-up: the course table, the stage watcher, the teams and riders and, when asked to, the groups of the
// groups file. False at the first failure.
bool inicializarCarrera(const CInitFile* fichero, const std::string& directorio, const CInterfazRecorrido& recorrido,
    CEstadoCarrera& estado);

// The time-trial start list of a field: ordered by overall place (riders without a place last, then by rider
// number), or by rider number on a first stage; then team mates are pulled apart. Starts are taken from its end.
std::vector<CCiclista*> listaSalidaContrarreloj(
    const std::vector<CCiclista*>& ciclistas, const CInterfazContextoCarrera* contexto);
// From the last place to the first, a rider next to a team mate is exchanged with the nearest rider (below him
// first, then above) such that neither of the two then stands next to a team mate; e.g. A1 B1 B2 C1 -> A1 B1 C1 B2.
void separarCompaneros(std::vector<CCiclista*>& lista);
// A road stage's finish: the riders in the order they crossed the line, each with his own time, except that a rider
// less than a second behind the rider ahead gets that rider's time (so a whole bunch gets its first rider's):
// crossings at 100.0, 100.5, 109.4 and 125.0 steps are given 100.0, 100.0, 100.0 and 125.0.
void tiemposDeLlegada(std::vector<TPaso>& pasos);
