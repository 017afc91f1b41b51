#pragma once
// Screens match the control an event comes from by its script name, whatever its case.
#include <strings.h>

#include "gui/evento_control.h"

inline bool nombreEs(const CEventoControl& evento, const char* nombre)
{
    return evento.nombre != nullptr && strcasecmp(evento.nombre, nombre) == 0;
}
