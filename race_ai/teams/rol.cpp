/*
 * Builds a rider's role from its rule table and runs the rule engine. Each evaluation steps a
 * cursor round the table, adopts the first rule that both outranks the rule in force and holds,
 * then checks the rule in force again, clearing the order once it fails.
 */
#include "race_ai/teams/rol.h"

#include <algorithm>

#include "race_ai/spine/aleatorio_ia.h"
#include "race_ai/decisions/corden.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/teams/reglas_rol.h"

CRol::CRol(CCiclista* c, RolCiclista cod, const TReglaRol* reglas, int numReglas)
    : ciclista(c),
      codigo(cod),
      cuenta(aleatorioIA().siguiente() % 10),
      reglas_(reglas),
      numReglas_(reglas ? numReglas : 0)
{
}

void CRol::evaluar(CORDEN& orden, int n)
{
    if (!ciclista || numReglas_ <= 0)
        return;
    CEstadoCarrera* estado = CEstadoCarrera::getInstanciaActual();
    // A seven-rule table looked at two rules a time takes four evaluations for a full pass.
    const int pasos = std::min(n, numReglas_ - 1);
    for (int i = 0; i < pasos; ++i) {
        const int actual = cursor_;
        cursor_ = (cursor_ + 1) % numReglas_;
        const TReglaRol& r = reglas_[actual];
        // Equal priority never replaces the rule in force.
        if (r.prioridad > prioridadVigente_ && r.predicado(estado, *ciclista, orden)) {
            vigente_ = actual;
            prioridadVigente_ = r.prioridad;
            break;
        }
    }
    // A rule adopted just above has its predicate called a second time here.
    if (vigente_ >= 0 && !reglas_[vigente_].predicado(estado, *ciclista, orden)) {
        orden.reiniciar();
        vigente_ = -1;
        prioridadVigente_ = 0;
    }
}

std::unique_ptr<CRol> crearRol(CCiclista* c, int codigo)
{
    // An out-of-range code gives no role at all.
    if (codigo < 0 || codigo >= NUM_ROLES_CICLISTA)
        return nullptr;
    const TTablaReglas t = tablaReglas(static_cast<RolCiclista>(codigo));
    return std::make_unique<CRol>(c, static_cast<RolCiclista>(codigo), t.reglas, t.numReglas);
}
