/*
 * Builds the morale values from three integer keys of a parsed script node.
 */
#include "season/moral.h"

CMoral::CMoral(const CNodoScript& raiz)
    : ganarEtapa(raiz.getValor("GANAR_ETAPA").getEntero())
    , ganarCarrera(raiz.getValor("GANAR_CARRERA").getEntero())
    , perderCarreraSiendoLider(raiz.getValor("PERDER_CARRERA_SIENDO_LIDER").getEntero())
{
}
