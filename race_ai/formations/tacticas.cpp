/*
 * Thin bridges from the tactical behaviours to the current race state, which each helper looks up
 * anew on every call; without a race they answer plainly: no split, or a raw offset.
 */
#include "race_ai/formations/tacticas.h"

#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/formations/gcomp.h"
#include "race_ai/road/grupo.h"

bool separarTacticas(CGrupo* g, int fila, int tipo)
{
    CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    return e && g && e->getGroupManager().separarGrupo(g, fila, tipo);
}

int puntoRecorrido(const CCiclista& c)
{
    const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    // Without a race the rider's offset inside his own segment is returned as it is, which only
    // compares riders on one segment.
    return e ? e->getTabla().puntoAbsoluto(c.gpos.segmento, c.gpos.desplazamiento) : c.gpos.desplazamiento;
}

int puntoRecorrido(const CGrupo& g)
{
    return g.getTabla().puntoAbsoluto(g.POS);
}

float ritmoDe(const CCiclista& c)
{
    return ritmoParaVelocidad(c.grupo, c.getEstadoFisico().velocidadPosible());
}
