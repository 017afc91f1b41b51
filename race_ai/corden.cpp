/*
 * Carries out and prints a rider's order: ejecutar applies the eat, rhythm and abandon orders to
 * the rider's physical state or reactions, and toString appends one line per order, built from its
 * arguments or taken from a table indexed by type.
 */
#include "race_ai/corden.h"

#include "core/informe_error.h"
#include "race_ai/ciclista.h"
#include "core/formato.h"

namespace {
constexpr const char* ERROR_TIPO = "TIPO DE ORDEN ABSURDA EN CORDEN TOSTRING";
constexpr const char* kTextos[] = {
    "ORDEN: NINGUNA\n",
    "ORDEN COLABORAR\n",
    "ORDEN NO_COLABORAR\n",
    "ORDEN VIGILAR\n",
    nullptr,
    nullptr,
    "ORDEN COMER\n",
    "ORDEN VIGILAR_CORTE\n",
    "ORDEN SPRINTAR\n",
    "ORDEN MODIFICAR RITMO\n",
    "ORDEN RETRASARSE\n",
    "ORDEN AVANZAR\n",
    "RETROCEDER\n",
    "TIRAR\n",
    "ABANDONAR\n",
};
constexpr float ESFUERZO_MINIMO_RITMO = 40.0f; // lowest target effort an absolute rhythm order may set
} // namespace

void CORDEN::reiniciar()
{
    tipo = NINGUNA;
    cumplida = false;
    a = b = c = 0;
    objetivo = nullptr;
    accion = 0;
}

void CORDEN::ejecutar()
{
    if (!ciclista)
        return;
    CEstadoFisico& f = ciclista->getEstadoFisico();
    switch (tipo) {
    case COMER:
        f.comer();
        cumplida = true;
        break;
    case MODIFICAR_RITMO:
        // A nonzero b makes the change relative (b of 1 or more adds a, a negative b subtracts
        // it). A zero b sets a itself, and only between 40 and the rider's maximum effort, so an a
        // of 35 is ignored.
        if (b != 0)
            f.setEsfuerzoObjetivo(f.esfuerzoObjetivo + static_cast<float>(b >= 1 ? a : -a));
        else if (static_cast<float>(a) >= ESFUERZO_MINIMO_RITMO && static_cast<float>(a) <= f.esfuerzoMaximo)
            f.setEsfuerzoObjetivo(static_cast<float>(a));
        break;
    case ABANDONAR:
        ciclista->cerebro.getReacciones().abandonar();
        break;
    default:
        break;
    }
}

void CORDEN::toString(std::string& texto) const
{
    // Checked before the table is indexed, so an out-of-range type appends nothing.
    if (tipo < 0 || tipo > ABANDONAR) {
        reportarError(ERROR_TIPO);
        return;
    }
    if (tipo == AYUDAR) {
        anadirFormato(texto, "ORDEN AYUDAR: A %d ESTADO %d\n", objetivo ? objetivo->numero : a, b);
    } else if (tipo == ATACAR) {
        // accion 0 means no action has started yet.
        const char* fase = accion == 0 ? "DECIDIENDO" : b == 0 ? "ATAQUE" : "AVANZANDO";
        anadirFormato(texto, "ORDEN ATACAR: %s, FINALIZADA %d\n", fase, cumplida ? 1 : 0);
    } else {
        texto += kTextos[tipo];
    }
}
