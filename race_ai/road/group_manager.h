#pragma once
// The groups on the road, ordered from the rearmost to the leading one ("ADMIN GRUPOS"): their creation, the
// catching of one group by another (fusion), the completion of splits (separation), the upkeep of their grids
// and their removal. Every change is announced on the AI event bus.
#include <memory>
#include <string>
#include <vector>

#include "race_ai/spine/memoria_ia.h"
#include "race_ai/spine/posiciones.h"

class CCiclista;
class CGrupo;
class CInitFile;
class CInterfazComportamientosGrupo;
class CTablaRecorrido;

enum class EstadoDescriptor : int { NULO = 0, NORM = 1, SEPA = 2, FUSI = 3 };
const char* nombreEstado(EstadoDescriptor e); // "NULO", "NORM", "SEPA", "FUSI"

struct DescriptorGrupo {
    std::unique_ptr<CGrupo> grupo;
    int siguienteRevision = 0; // "CHK R": next periodic grid check
    int siguienteParejas = 0;  // "D": next pair check
    TPosicionTramo referencia; // this group's tail when the group behind last measured its gap
    int tickReferencia = 0;
    int hueco = -1; // ticks this head took to reach the ahead group's tail; -1 not measured
    int huecoAnterior = -1;
    EstadoDescriptor estado = EstadoDescriptor::NORM;
    unsigned char activo = 0;     // FUSI: the chasing (rear) group; SEPA: the rear group
    unsigned char enContacto = 0; // the chaser came within the fusion distance
    unsigned char rechazada = 0;  // a merge with the group ahead was refused: begin again only when they fit
    int esperaSincro = -1;        // steps left before a forced merge; -1 none
    int tipoFusion = 0;
    int tipoSeparacion = 0;
    // SEPA, the rear group: when the split's gap was last seen to grow, and what it was then.
    int tickEstancada = 0;
    int huecoEstancada = -1;
};

class CGroupManager {
public:
    static constexpr int PERIODO_REVISION = 50; // ticks between grid checks of a group
    static constexpr int MARGEN_RECORTE = 25;   // free rows kept around the riders when a grid is trimmed
    static constexpr int MINIMO_LIBRES = 5;     // fewer free rows than this at an end: the grid grows there
    static constexpr int HUECO_CORTO = 10;      // ticks: a shorter gap closes when the rear group is faster
    static constexpr int FILAS_SEPARACION = 40; // rows a split adds between the two parts
    static constexpr float MARGEN_PRIMEROS = 1; // points: a group's first rider a step's ride and this much behind
                                                // the first rider ahead rides no faster than that group
    static constexpr int CONTACTO_PRIMEROS = 2; // points: this close, the two groups merge at once
    static constexpr int HUECO_CRECE = 10;      // ticks a split's gap must grow by over gm_separacion_estancada

    // Reads "gm_alarma_fusion", "gm_referencia_separacion", "gm_separacion_estancada" and the navigation tuning.
    CGroupManager(const CInitFile* fichero, const CTablaRecorrido& tabla);
    ~CGroupManager();
    CGroupManager(const CGroupManager&) = delete;
    CGroupManager& operator=(const CGroupManager&) = delete;

    // A group at (segmento, punto) riding at about `velocidad` km/h with a grid of `filas` rows.
    CGrupo* crearGrupo(int segmento, int punto, float velocidad, int filas);
    // Splits g in front of grid row `fila` (an empty row) with separation kind `tipo` (TipoSeparacion). Refused when
    // the rear part's first rider would lie behind the first rider of the group behind g.
    bool separarGrupo(CGrupo* g, int fila, int tipo);
    // The group ahead joins the rear group and is removed.
    bool fusionarGrupos(CGrupo* trasero, CGrupo* delantero, int tipo);
    void eliminarGrupo(CGrupo* g);
    // Removed at the end of the step (a group that lost its last rider).
    void programarEliminacion(CGrupo* g);
    // Whether g waits to be removed at the end of the manager's step.
    bool porEliminar(const CGrupo* g) const;
    // The step; `tick` is the current race tick.
    void update(int tick);
    void vaciar();

    // Sum of the time gaps of the descriptors from one group's number to the other's, both included.
    int diferenciaTiempo(const CGrupo* a, const CGrupo* b) const;
    // Road points from a to b.
    int distancia(const TPosicionTramo& a, const TPosicionTramo& b) const;
    // Appends "ADMIN GRUPOS: %d GRUPOS\n" and one line per group.
    void toString(std::string& salida) const;

    // Where the groups' behaviours are asked from (the competition manager); none when null.
    void setComportamientos(CInterfazComportamientosGrupo* c);
    // Merges in a time trial are of kind FUS_DOBLAR.
    void setContrarreloj(bool c) { contrarreloj_ = c; }

    int numGrupos() const { return static_cast<int>(descriptores_.size()); }
    const VectorIA<DescriptorGrupo>& descriptores() const { return descriptores_; }
    CGrupo* getGrupo(int i) const;
    // The descriptor of a group, or null.
    const DescriptorGrupo* getDescriptor(const CGrupo* g) const;
    DescriptorGrupo* getDescriptor(const CGrupo* g)
    {
        return const_cast<DescriptorGrupo*>(static_cast<const CGroupManager*>(this)->getDescriptor(g));
    }
    int getAlarmaFusion() const { return alarmaFusion_; }

private:
    int indice(const CGrupo* g) const;
    void insertar(DescriptorGrupo d);
    void numerar();
    // Fresh measurements, state NORM.
    void reiniciar(DescriptorGrupo& d);
    // The same, and the group unlocked in normal navigation.
    void liberar(DescriptorGrupo& d);
    void refrescarHueco(int i);
    // Whether the group of descriptor i is close enough to the one ahead to begin a fusion; -1 when its gap is
    // unmeasured and it is not faster (it waits for the next measurement).
    int cerca(int i) const;
    // Whether the group of descriptor i rides uphill, no faster than the one ahead and not touching it: then it
    // stays apart, however near.
    bool rezagadoEnSubida(int i) const;
    void revisarParejas(int i);
    void pasoFusion(int i);
    // A merge that cannot be made calls its fusion off: both groups free again.
    void anularFusion(int trasero);
    // A group on the heels of the one ahead never rides faster than it unless they are merging.
    void contener(int i);
    bool unirseEnContacto(int i);
    void sujetarTrasPrimero(CGrupo& g, const CGrupo& delante) const;
    void reordenar();
    int tipoFusion(int trasero, int delantero) const;
    bool comenzarFusion(int trasero, int delantero, int tipo);
    void comenzarSeparacion(int trasero, int delantero, int tipo);
    void terminarSeparacion(int trasero, int delantero, int tipo);
    int extrapolado(const DescriptorGrupo& d) const { return tick_ + 2 * d.hueco - d.huecoAnterior; }

    const CTablaRecorrido& tabla_;
    VectorIA<DescriptorGrupo> descriptores_;
    VectorIA<CGrupo*> pendientes_;
    CInterfazComportamientosGrupo* comportamientos_ = nullptr;
    bool contrarreloj_ = false;
    int tick_ = 0;
    int alarmaFusion_ = 40;
    int referenciaSeparacion_ = 80;
    // Ticks a split may go without its gap growing by HUECO_CRECE before it ends (gm_separacion_estancada; 0: never).
    int separacionEstancada_ = 1800;
    // An attack splits off a group whose dropped riders are still splitting off behind it, ending that split, on the
    // way to a summit finish (1) or anywhere (2) (gm_ataque_tras_descuelgue; 0: it waits until that split is over).
    int ataqueTrasDescuelgue_ = 0;
    // From this gradient (percent) up a cut's front part rides no faster than its strongest riders can climb
    // (gm_corte_empinado; 1000: never).
    float corteEmpinado_ = 8.0f;
};
