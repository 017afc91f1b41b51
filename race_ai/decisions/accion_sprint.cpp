/*
 * Drives a rider's sprint to a checkpoint. Each tick first records the arrival tick and ends the
 * action TICKS_TRAS_LLEGADA ticks later; until then a rider within FILAS_CABEZA rows of the head
 * goes into SPRINT with the frame and asks for his role, and one further back works his way up.
 * The arrival check runs before the finalizada test, so a finished action still ends after
 * arrival.
 */
#include "race_ai/decisions/accion_sprint.h"

#include "core/formato.h"
#include "core/informe_error.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/gcomp.h"
#include "race_ai/decisions/maniobras.h"

namespace {
constexpr const char* ERROR_ROL = "ESTADO ABSURDO EN ACCION SPRINT";
constexpr int ESTADO_SPRINT_ACABADO = 4; // the rider's sprint behaviour has run its last phase
} // namespace

CAccionSprint::CAccionSprint(CCiclista* c, const CMarcoSprint& objetivo, int rol)
    : CAccion(c), objetivo_(objetivo), rol_(rol)
{
}

void CAccionSprint::tick()
{
    const int tick = tickCarrera();
    // Arrival at tick 2000 ends the action at tick 2101.
    if (llegada_ >= 0 && tick > llegada_ + TICKS_TRAS_LLEGADA) {
        terminar();
        return;
    }
    // Arrival is when the checkpoint is reached or the rider's own sprint behaviour has run its
    // last phase, whichever comes first.
    if (llegada_ < 0 && (sprintAlcanzado(objetivo_) || (tipoComportamiento(ciclista) == CP_SPRINT &&
                                                          estadoIndividual(ciclista) == ESTADO_SPRINT_ACABADO)))
        llegada_ = tick;
    if (finalizada)
        return;
    // Any other role reports an error on each tick and leaves the rider alone.
    if (rol_ != SPRINT_LANZADOR && rol_ != SPRINT_SPRINTER) {
        reportarError(ERROR_ROL);
        return;
    }
    const int tipo = tipoComportamiento(ciclista);
    // Row 40 still sprints, row 41 moves up.
    if (ciclista->fila <= FILAS_CABEZA) {
        if (tipo != CP_SPRINT)
            ponerEnComportamiento(ciclista, CP_SPRINT, 0, &objetivo_);
        pedirPapelSprint(ciclista, rol_ == SPRINT_SPRINTER);
        return;
    }
    // Further back: work up to the front.
    const int estado = estadoIndividual(ciclista);
    // In a peloton the tail first stops collaborating and the body moves up; in a breakaway the
    // rider collaborates.
    if (tipo == CP_PELOTON) {
        if (estado == PL_COLA)
            dejarDeColaborar(ciclista);
        else if (estado == PL_CUERPO)
            adelantarEnPeloton(ciclista);
    } else if (tipo == CP_ESCAPADOS) {
        colaborar(ciclista);
    }
}

void CAccionSprint::terminar()
{
    // Only a rider still in SPRINT is sent back; others keep their behaviour.
    if (tipoComportamiento(ciclista) == CP_SPRINT)
        volverAPrimeroPorTamanio(ciclista);
    finalizada = true;
}

void CAccionSprint::toString(std::string& texto) const
{
    anadirFormato(texto, "ACTION SPRINT: ROLE %s DONE %d\n", rol_ == SPRINT_SPRINTER ? "SPRINTER" : "LEADOUT",
        finalizada ? 1 : 0);
}
