// The game database reader on any bytes: it must read the whole file or refuse it, never crash, read out of bounds
// or leave records behind. What reads is validated and written again, and the written bytes must read back with the
// same number of records.
#include "season/fichero_base_datos.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

int registros(CBaseDatosJuego& bd)
{
    return bd.numPaises() + bd.numDirectores() + bd.numCorredores() + bd.numEquipos();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    CFicheroBaseDatos raiz;
    if (!raiz.leerBytes(datos, tamano)) {
        if (registros(*raiz.getBaseDatos()) != 0 || raiz.estaAbierto())
            __builtin_trap();
        return 0;
    }
    CBaseDatosJuego& bd = *raiz.getBaseDatos();
    std::size_t largo = 0;
    bd.validar([&](const char* mensaje) { largo += std::string(mensaje).size(); });
    std::vector<unsigned char> bytes;
    std::string error;
    CFicheroBaseDatos otra;
    if (!componerFicheroBD(bd, bytes, error) || !otra.leerBytes(bytes.data(), bytes.size())
        || registros(*otra.getBaseDatos()) != registros(bd))
        __builtin_trap();
    return 0;
}
