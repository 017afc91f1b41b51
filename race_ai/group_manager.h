#pragma once
// The groups on the road, ordered from the rearmost to the leading one, and their creation, movement and removal.
// This is the spine's group manager: groups ride at their speed and their riders hold their grid cells; merging
// and splitting come with the group behaviours.
#include <memory>
#include <vector>

#include "race_ai/posiciones.h"

class CCiclista;
class CGrupo;
class CInitFile;
class CTablaRecorrido;

struct DescriptorGrupo {
    std::unique_ptr<CGrupo> grupo;
    int siguienteRevision = 0;
    int siguienteParejas = 0;
    TPosicionTramo referencia;
    int tickReferencia = 0;
    int hueco = -1;
    int huecoAnterior = -1;
    int estado = 1;
};

class CGroupManager {
public:
    CGroupManager(const CInitFile* fichero, const CTablaRecorrido& tabla);
    ~CGroupManager();

    CGrupo* crearGrupo(int segmento, int punto, float velocidad, int filas);
    void colocar(CGrupo* g, CCiclista* c, int carril, int fila, int tick);
    void eliminarGrupo(CGrupo* g);
    void programarEliminacion(CGrupo* g) { pendientes_.push_back(g); }
    void update(int tick);
    void vaciar();

    int numGrupos() const { return static_cast<int>(descriptores_.size()); }
    const std::vector<DescriptorGrupo>& descriptores() const { return descriptores_; }
    CGrupo* getGrupo(int i) const;
    int distancia(const TPosicionTramo& a, const TPosicionTramo& b) const;

private:
    void ordenar();
    void numerar();
    void situar(CGrupo& g, int tick);

    const CTablaRecorrido& tabla_;
    std::vector<DescriptorGrupo> descriptores_;
    std::vector<CGrupo*> pendientes_;
    int alarmaFusion_ = 40;
    int referenciaSeparacion_ = 80;
};
