/*
 * Ties each frame task's lifetime to the frame scheduler and keeps its active flag. The
 * constructor hands the task to the scheduler, and the destructor stops a task pass under way
 * before handing over its removal. activar and desactivar flip activo before calling the derived
 * task's alActivar or alDesactivar.
 */
#include "frame/tarea_interfaz.h"

#include "frame/gestor_entrada.h"

CTareaInterfaz::CTareaInterfaz()
{
    if (gestorEntradaListo())
        getGestorEntrada()->agregarTarea(this);
}

CTareaInterfaz::~CTareaInterfaz()
{
    // The fields go back to a new task's values before the task leaves the scheduler.
    activo = 0;
    datoA = -1;
    datoB = 1;
    if (gestorEntradaListo()) {
        // The stop test needs the task still in the list, which the removal empties at once.
        getGestorEntrada()->pararPasadaTareas(this);
        getGestorEntrada()->quitarTarea(this);
    }
}

void CTareaInterfaz::activar()
{
    if (activo != 0)
        return;
    activo = 1;
    alActivar();
}

void CTareaInterfaz::desactivar()
{
    if (activo == 0)
        return;
    activo = 0;
    alDesactivar();
}

void CTareaInterfaz::alternar()
{
    if (activo == 0)
        activar();
    else
        desactivar();
}

void CTareaInterfaz::setActivo(bool activa)
{
    if (activa)
        activar();
    else
        desactivar();
}

void CTareaInterfaz::dibujarSiActiva()
{
    if (activo != 0)
        dibujar();
}

void CTareaInterfaz::dibujarDespuesSiActiva()
{
    if (activo != 0)
        dibujarDespues();
}
