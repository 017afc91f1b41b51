/*
 * Fills the six prize rows from the parsed script, element i of each list becoming the amount for
 * race class i, and guards every lookup by class through one shared check.
 */
#include "season/dinero_por_ganar.h"

#include "core/informe_error.h"

CDineroPorGanar::CDineroPorGanar(const CNodoScript& raiz)
{
    const CNodoScript etapa = raiz.getValor("ETAPA");
    const CNodoScript carrera = raiz.getValor("CARRERA");
    const CNodoScript montana = raiz.getValor("MONTANA");
    const CNodoScript sprints = raiz.getValor("SPRINTS");
    const CNodoScript regularidad = raiz.getValor("REGULARIDAD");
    const CNodoScript equipos = raiz.getValor("EQUIPOS");
    for (int i = 0; i < kNumClases; ++i) {
        etapa_[i] = etapa.getElemento(i).getEntero();
        carrera_[i] = carrera.getElemento(i).getEntero();
        montana_[i] = montana.getElemento(i).getEntero();
        sprints_[i] = sprints.getElemento(i).getEntero();
        regularidad_[i] = regularidad.getElemento(i).getEntero();
        equipos_[i] = equipos.getElemento(i).getEntero();
    }
}

// All six getters go through this check. A class outside 0..11 is reported and pays nothing
// instead of reading past the row, so class 12 returns 0.
int CDineroPorGanar::valor(const int (&fila)[kNumClases], int clase)
{
    if (clase < 0 || clase >= kNumClases) {
        reportarErrorFormato("CLASE DE CARRERA ABSURDA EN DINEROPORGANAR %d", clase);
        return 0;
    }
    return fila[clase];
}
