#include "race_ai/spine/aleatorio_ia.h"

CSemillaAleatoria& aleatorioIA()
{
    static CSemillaAleatoria estado(1);
    return estado;
}
