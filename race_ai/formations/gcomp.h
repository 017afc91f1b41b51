#pragma once
// Group behaviours: what a set of riders of one group does together. Each member rider holds an individual
// behaviour (IComp) that its group behaviour built for it. The competition manager owns every group behaviour.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "race_ai/formations/icomp.h"
#include "race_ai/spine/memoria_ia.h"

class CCiclista;
class CGrupo;
class CInitFile;

enum TipoComportamiento : int {
    CP_NULO = 0,
    CP_SEGUIR_A = 1,
    CP_PELOTON = 2,
    CP_SPRINT = 3,
    CP_ATACAR = 4,
    CP_ESCAPADOS = 5,
    CP_RETRASARSE = 6,
    CP_BAJADA = 7, // has no class: the factory refuses it
    CP_CORTE = 8,
    CP_CONTRARRELOJ = 9,
    CP_RETIRARSE = 10,
};
constexpr int NUM_TIPOS_COMPORTAMIENTO = 11;

// The kind's name in dumps ("CP PELOTON"); "SE TE HA OLVIDADO ALGO?" outside the table.
const char* nombreComportamiento(int tipo);

// The current race's tuning file and tick; null and 0 without a race.
const CInitFile* ficheroComportamientos();
int tickComportamientos();
// True the first time a kind's members meet this tuning table: a race makes thousands of members and each would
// read the same dozen keys again.
bool ajustesPorLeer(const CInitFile* f, std::uint64_t& leido);
// A tuning value of a behaviour kind; kept as it is without a file.
void leerAjuste(const CInitFile* f, const char* clave, int& valor);
void leerAjuste(const CInitFile* f, const char* clave, float& valor);

// The rhythm a group would ride at for riders able to hold `kmh`: that speed over its terrain speed.
float ritmoParaVelocidad(const CGrupo* g, float kmh);

// The base is also the null behaviour: its members are null individual behaviours, it asks no pace and never resets.
class GComp {
public:
    RODALIA_OBJETO_IA
    GComp(int id, int tipo, CGrupo* grupo) : id(id), tipo(tipo), grupo(grupo) {}
    // Destroys every member's individual behaviour.
    virtual ~GComp() = default;
    GComp(const GComp&) = delete;
    GComp& operator=(const GComp&) = delete;

    // Builds the individual behaviour of this kind for a rider.
    virtual std::unique_ptr<IComp> crearMiembro(CCiclista* c);
    // Called once the member has left `miembros`; destroys it unless the kind keeps it elsewhere.
    virtual void alQuitarMiembro(std::unique_ptr<IComp> m);
    // Resets the formation and tells the members to start over; the kinds without a formation do nothing.
    virtual void actualizar() {}
    virtual void setGrupo(CGrupo* g) { grupo = g; }
    // The pace factor asked of the group; -1.0 asks nothing.
    virtual float getFactorRitmo() const { return -1.0f; }
    // "GComp %s , N_MIEMBROS %d, ID %d, GRUPO %d" without a newline; kinds with a dump of their own replace it.
    virtual void volcar(std::string& texto) const;

    // Builds the rider's individual behaviour, appends it and returns it.
    IComp* agregarMiembro(CCiclista* c);
    // Takes the member out (the others keep their order) and hands it to alQuitarMiembro; false when not a member.
    // `dejarHueco` leaves a null in its place until compactarMiembros: a split deals a bunch's riders one by one, and
    // closing the gap each time would shift the list once per rider. With it `m` must be a live object (a member
    // of this or another behaviour): its place is read to find it.
    bool eliminarMiembro(IComp* m, bool dejarHueco = false);
    // Closes the gaps left by eliminarMiembro, the members keeping their order; a kind that keeps its members in
    // another list as well closes the gaps it left there too.
    virtual void compactarMiembros();
    int numMiembros() const { return static_cast<int>(miembros.size()) - huecos_; }

    int id;
    int tipo;
    CGrupo* grupo;
    VectorIA<std::unique_ptr<IComp>> miembros; // in order of joining

protected:
    // The base dump line, for kinds that print it before their own.
    void volcarBase(std::string& texto) const;
    // Within alQuitarMiembro: the member leaves a gap in `miembros`, which is closed only by compactarMiembros.
    bool quitandoConHueco() const { return quitandoConHueco_; }

private:
    int huecos_ = 0; // nulls in miembros, left by eliminarMiembro
    bool quitandoConHueco_ = false;
};

// Kind 0.
class GCompNulo : public GComp {
public:
    GCompNulo(int id, CGrupo* grupo) : GComp(id, CP_NULO, grupo) {}
};
