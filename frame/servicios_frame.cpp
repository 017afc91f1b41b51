/*
 * Holds the one table of frame services, built empty on first call.
 */
#include "frame/servicios_frame.h"

ServiciosFrame& serviciosFrame()
{
    static ServiciosFrame servicios;
    return servicios;
}
