/*
 * Maps the finish, the special sprint and the five climb categories to their route events; every
 * other checkpoint kind, unknown numbers included, gives EV_NULL.
 */
#include "race_ai/spine/tipos_carrera.h"

TipoEventoRecorrido eventoRecorridoDeMeta(int tipoMeta)
{
    switch (tipoMeta) {
    case LLEGADA:
        return EV_MFIN;
    case SPRINT_ESPECIAL:
        return EV_MVOL;
    case PUERTO_CATEGORIA_ESPECIAL:
        return EV_PRTE;
    case PUERTO_DE_PRIMERA:
        return EV_PRT1;
    case PUERTO_DE_SEGUNDA:
        return EV_PRT2;
    case PUERTO_DE_TERCERA:
        return EV_PRT3;
    case PUERTO_DE_CUARTA:
        return EV_PRT4;
    default:
        return EV_NULL;
    }
}
