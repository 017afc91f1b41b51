/*
 * Answers the tactical behaviours through the current race instance, and each call falls back to a
 * neutral value when there is none.
 */
#include "race_ai/tacticas.h"

#include "race_ai/ciclista.h"
#include "race_ai/estado_carrera.h"
#include "race_ai/grupo.h"
#include "race_ai/init_file.h"

const CInitFile* ficheroTacticas()
{
    const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    return e ? e->getFichero() : nullptr;
}

int tickTacticas()
{
    const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    return e ? e->getTick() : 0;
}

bool separarTacticas(CGrupo* g, int fila, int tipo)
{
    CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    return e && g && e->getGroupManager().separarGrupo(g, fila, tipo);
}

int puntoRecorrido(const CCiclista& c)
{
    const CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    // Without a race only the offset inside the segment is returned.
    return e ? e->getTabla().puntoAbsoluto(c.gpos.segmento, c.gpos.desplazamiento) : c.gpos.desplazamiento;
}

int puntoRecorrido(const CGrupo& g)
{
    // Uses the group's own table, so it needs no current race.
    return g.getTabla().puntoAbsoluto(g.POS);
}

float ritmoPosible(const CCiclista& c)
{
    const float v = c.getEstadoFisico().velocidadPosible();
    if (!c.grupo || !c.grupo->tabla)
        return v;
    // A copy: the terrain speed query leaves a value behind in the navigation it is asked of.
    GRP_NAV nav = c.grupo->nav;
    const float terreno = nav.velocidadTerreno(c.grupo->POS.segmento);
    // A possible speed of 6.0 over a terrain speed of 4.0 gives 1.5; a terrain speed of 0 or less
    // leaves the possible speed.
    return terreno > 0.0f ? v / terreno : v;
}

void leerClave(const CInitFile* f, const char* clave, int& valor)
{
    if (f)
        valor = f->getInt(clave);
}

void leerClave(const CInitFile* f, const char* clave, float& valor)
{
    if (f)
        valor = f->getFloat(clave);
}
