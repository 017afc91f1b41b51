#include "gui/fuente_interfaz.h"

int indiceFuenteInterfaz(const std::string&)
{
    // No font table yet: text controls draw no text.
    return -1;
}
