#pragma once
// Group behaviours (GComp) and the individual behaviours (IComp) they make for their member riders.
#include <memory>
#include <vector>

class CCiclista;
class CGrupo;

enum TipoComportamiento : int {
    CP_NULO = 0,
    CP_SEGUIR_A = 1,
    CP_PELOTON = 2,
    CP_SPRINT = 3,
    CP_ATACAR = 4,
    CP_ESCAPADOS = 5,
    CP_RETRASARSE = 6,
    CP_BAJADA = 7,
    CP_CORTE = 8,
    CP_CONTRARRELOJ = 9,
    CP_RETIRARSE = 10,
};

class IComp {
public:
    explicit IComp(CCiclista* c) : ciclista(c) {}
    virtual ~IComp() = default;
    CCiclista* ciclista;
};

class GComp {
public:
    GComp(int id, int tipo, CGrupo* grupo) : id(id), tipo(tipo), grupo(grupo) {}
    virtual ~GComp() = default;
    void agregarMiembro(CCiclista* c) { miembros.push_back(std::make_unique<IComp>(c)); }

    int id;
    int tipo;
    CGrupo* grupo;
    std::vector<std::unique_ptr<IComp>> miembros;
};
