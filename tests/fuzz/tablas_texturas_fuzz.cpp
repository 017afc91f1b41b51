// The flag, jersey and logo readers on any script: each reads or refuses, and every lookup afterwards answers an
// entry (or, for an empty logo table, none) whose texture name can be read.
#include "core/script.h"
#include "season/tablas_texturas.h"

#include "tests/common/fichero_memoria.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

std::size_t tocar(const CEntradaTextura* e)
{
    if (!e)
        __builtin_trap();
    return (e->textura ? std::strlen(e->textura) : 0) + static_cast<std::size_t>(e->ancho + e->alto + e->u + e->v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    CFicheroMemoria f(datos, tamano);
    const CNodoScript raiz = leerScript(&f);
    std::size_t suma = 0;

    CTablaBanderas banderas;
    const bool conBanderas = banderas.leer(raiz);
    if (!conBanderas && banderas.numBanderas() != 0)
        __builtin_trap();
    CTablaCamisetas camisetas;
    camisetas.leer(raiz);
    CTablaLogotipos logotipos(1);
    logotipos.leer(raiz);

    for (int id : {-1, 0, 1, 2, 7, 34, 1000, INT32_MIN, INT32_MAX}) {
        suma += tocar(banderas.getBandera(id));
        for (int tipo = -1; tipo <= 3; ++tipo)
            suma += tocar(camisetas.getCamiseta(id, tipo));
    }
    for (int i = 0; i < 4; ++i) {
        const CEntradaTextura* logo = logotipos.getLogotipoAleatorio();
        if ((logo == nullptr) != (logotipos.numLogotipos() == 0))
            __builtin_trap();
        if (logo)
            suma += tocar(logo);
    }
    return suma == 1 ? 1 : 0;
}
