#pragma once
// The stage watcher: starts the race, follows every group along the checkpoints, times the riders, takes them
// out of the race when they arrive or abandon and says when the race is over. And the race set-up that builds it.
// On this spine a group is timed as a whole when its head reaches a checkpoint; sprints, crossings and the
// time-trial starts come with the race step.
#include <string>
#include <vector>

#include "race_ai/bus_eventos_ia.h"
#include "race_ai/interfaz_recorrido.h"
#include "race_ai/tipos_carrera.h"

class CCiclista;
class CEstadoCarrera;
class CGrupo;
class CInitFile;

struct TMetaVigilada {
    int punto = 0;   // absolute road point
    int tipo = 0;    // TipoMeta
    int ordinal = 0; // 1-based among the checkpoints of its kind
    int indice = 0;  // index in the course list
};

struct TPaso {
    int ciclista = -1;   // rider number
    float tiempo = 0.0f; // steps from the rider's own start
};

// Kinds of start procedure.
enum TipoSalida : int { SALIDA_NINGUNA = 0, SALIDA_EN_LINEA = 1, SALIDA_CONTRARRELOJ = 2 };
// Reasons to take a rider out of the race.
enum MotivoRetirada : int { RETIRADA_LLEGADA = 0, RETIRADA_ABANDONO = 1, RETIRADA_SACADO = 2 };

class CVigilanteEtapa : public CEscuchaEventosIA {
public:
    CVigilanteEtapa(CEstadoCarrera& estado, const std::vector<TMetaRecorrido>& metas, int tipo, TerrenoEtapa terreno);
    ~CVigilanteEtapa() override;

    void comenzar();
    void update();
    void procesarEvento(const PEventoIA& evento) override;
    bool retirarCiclista(CCiclista* c, int motivo);
    bool haTerminado() const { return terminado_; }

    int getTipo() const { return tipo_; }
    void setTipo(int tipo) { tipo_ = tipo; }
    TerrenoEtapa getTerreno() const { return terreno_; }
    int numMetas() const { return static_cast<int>(metas_.size()); }
    const TMetaVigilada& getMeta(int i) const { return metas_[static_cast<size_t>(i)]; }
    const std::vector<TPaso>& getPasos(int i) const { return pasos_[static_cast<size_t>(i)]; }
    const std::vector<CCiclista*>& getLlegados() const { return llegados_; }
    const std::vector<CCiclista*>& getAbandonados() const { return abandonados_; }
    bool haLlegado(const CCiclista* c) const;

private:
    struct TGrupoSeguido {
        CGrupo* grupo;
        int siguienteMeta;
    };
    void seguir(CGrupo* g);
    void dejarDeSeguir(CGrupo* g);
    void comprobarFin();

    CEstadoCarrera& estado_;
    std::vector<TMetaVigilada> metas_;
    std::vector<std::vector<TPaso>> pasos_;
    std::vector<TGrupoSeguido> seguidos_;
    std::vector<CCiclista*> llegados_;
    std::vector<CCiclista*> abandonados_;
    int tipo_;
    TerrenoEtapa terreno_;
    bool terminado_ = false;
    int posSalidaNormal_ = 0;
    float velSalidaNormal_ = 0.0f;
};

// Builds the course table, the stage watcher, the teams and riders and, when asked to, the groups of the groups
// file. False at the first failure.
bool inicializarCarrera(const CInitFile* fichero, const std::string& directorio, const CInterfazRecorrido& recorrido,
    CEstadoCarrera& estado);
