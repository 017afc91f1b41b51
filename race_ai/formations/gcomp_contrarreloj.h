#pragma once
// CONTRARRELOJ: riders of a time-trial group keep to rows in order of pace, the fastest in front, and a rider who
// has caught another is let past by splitting the group between them (kind REBASAR). Against the clock each rider
// starts in a group of his own, and a lone rider passes another without joining his group.
#include <utility>
#include <vector>

#include "race_ai/formations/gcomp.h"
#include "race_ai/formations/icomp.h"
#include "race_ai/spine/memoria_ia.h"

class CEstadoCarrera;
class ICompContrareloj;

struct TAjustesContrarreloj {
    float margenRitmos = 0.05f; // cc_margen_ritmos: a larger spread of paces splits the group
    int maxMiembros = 1;        // cc_max_miembros: a larger group splits whatever the paces
    int ritmoPropio = 1;        // cc_ritmo_propio: 1, a group rides its rider's own pace between the speed rows
    int ritmoEnlaces = 0;       // cc_ritmo_enlaces: 1, and at his own pace into the joins between road segments
};

class GCompContrareloj : public GComp {
public:
    GCompContrareloj(int id, CGrupo* grupo);

    std::unique_ptr<IComp> crearMiembro(CCiclista* c) override;
    void alQuitarMiembro(std::unique_ptr<IComp> m) override;
    // Every member back to rest at pace 1.0 (a lone member stays at rest too).
    void actualizar() override;
    // The mean pace of the members; -1.0 without any.
    float getFactorRitmo() const override;
    // "GCOMPCONTRARELOJ: MIEMBROS %d RITMO %f DE %d"
    void volcar(std::string& texto) const override;

    // Splits the group between its first two riders when the paces are spread (or the group is too large), the
    // riders ride in order of pace and the first two are 13 rows apart or more. True means the split happened and
    // this behaviour may be gone.
    bool separar();
    // Sorts by pace, fastest first, and gives every member its index.
    void ordenar();

    // (pace, member), fastest first.
    VectorIA<std::pair<float, ICompContrareloj*>> ritmos;

    static TAjustesContrarreloj ajustes;
};

struct TAjustesCrono {
    int prioridadBase = 5;           // cc_prioridad_base
    int alturaBase = 2;              // cc_altura_base: row of the first rider
    int separacion = 15;             // cc_separacion: rows between two places
    float esfuerzoBase = 1.0f;       // cc_esfuerzo_base
    float pesoEsfuerzoBase = 0.5f;   // cc_peso_esfuerzo_base
    float pesoParametroCrono = 0.5f; // cc_peso_parametro_crono
    float probBaseMeneo = 0.05f;     // cc_prob_base_meneo
    int probCeroMeneo = 100;         // cc_prob_cero_meneo (read as a float)
    int tamanioMaxMeneo = 3;         // cc_tamanio_max_meneo
};

// A time-trial rider: holds the row of its place in the pace order and now and then drifts sideways.
class ICompContrareloj : public IComp {
public:
    enum Estado : int { NULO = 0, QUIETO = 1, ACTIVO = 2 };

    ICompContrareloj(CCiclista* c, GComp* g);
    ~ICompContrareloj() override;

    const OrdenFisica* actualizar() override;
    float getEsfuerzo(bool /*empinado*/) const override { return esfuerzo; }
    // "ICOMPCONTRARELOJ: ID %d EST %d ALT %d MEN %d %d DIR %d\n"
    void volcar(std::string& texto) const override;

    int puesto = -1;
    bool meneando = false;
    int pasosMeneo = 0;
    Direccion direccionMeneo = DERECHA;
    float esfuerzo = 1.0f;
    bool enRueda = false; // alone in his group, on the wheel of a rider in another group ahead

    static TAjustesCrono ajustes;

private:
    const OrdenFisica* pasoMeneo();
    // Alone in his group and closing on the rider ahead: a move aside, or null.
    const OrdenFisica* apartarse();
    void contarAlcance(CEstadoCarrera* e, const CCiclista* cerca, int distancia);

    int pasosFreno_ = 0;                    // steps braked on a wheel: a speed row down every other one
    bool navInhibida_ = false;              // passing, he turned his navigator off
    const CCiclista* alcanzado_ = nullptr;  // the rider he has caught and not yet passed
};
