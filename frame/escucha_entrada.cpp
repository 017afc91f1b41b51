/*
 * Listeners join the scheduler when built, only if it is ready then; on destruction they disable
 * themselves, halt any input pass reaching them, then leave.
 */
#include "frame/escucha_entrada.h"

#include "frame/gestor_entrada.h"

CEscuchaEntrada::CEscuchaEntrada()
{
    if (gestorEntradaListo())
        getGestorEntrada()->agregarEscucha(this);
}

CEscuchaEntrada::~CEscuchaEntrada()
{
    activo = 0;
    if (gestorEntradaListo()) {
        getGestorEntrada()->pararPasadaEscuchas(this);
        getGestorEntrada()->quitarEscucha(this);
    }
}
