#pragma once
// The race AI's invariants, checked after a step: grid cells exclusive, every grouped rider among its group's
// members and on its grid, groups ordered along the road by their first riders, a group without riders only when
// the group manager removes it in its next step, 0 <= fatigue <= energy, target effort <= its ceiling, riders
// conserved (each rider in at most one group, the field's size unchanged).
#include <string>
#include <utility>
#include <vector>

class CEstadoCarrera;

// The first violation found, or an empty text.
std::string comprobarInvariantes(CEstadoCarrera& estado, int campo);

// Groups without riders in the group list, seen after each step. A group emptied by a rider leaving the race is
// seen once, after the step he left in: the group manager removes it in its next step.
struct TGruposVacios {
    int pasos = 0;   // steps after which the list held an empty group
    int maximo = 0;  // the most at once
    int masLargo = 0; // the most steps in a row one group was seen empty
};

class CContadorGruposVacios {
public:
    // Called after every step.
    void observar(const CEstadoCarrera& estado);
    const TGruposVacios& cifras() const { return cifras_; }

private:
    TGruposVacios cifras_;
    std::vector<std::pair<int, int>> vistos_; // group id, steps in a row seen empty up to the last step
    std::vector<std::pair<int, int>> ahora_;
};
