// The season's blocks of a saved career on any bytes, read one after another as a load reads them: a race with its
// standings, the World Cup, a travel record, the training rest dates. Each reads whole or changes nothing; what
// reads is written again byte for byte.
#include "core/script.h"
#include "season/carrera.h"
#include "season/copa_mundo.h"
#include "season/entrenamiento.h"
#include "season/puntuaciones.h"
#include "season/viaje.h"
#include "season/viajes.h"

#include "tests/common/fichero_memoria.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace {

// Reads one block with cargar and, when it reads, checks that guardar writes the same bytes.
template <typename T> void bloque(CFicheroMemoria& f, T& objeto)
{
    const std::size_t inicio = f.posicion;
    if (!objeto.cargar(f))
        return;
    CFicheroMemoria escrito;
    if (!objeto.guardar(escrito))
        __builtin_trap();
    const std::string leido = f.datos.substr(inicio, f.posicion - inicio);
    // A race's stored id is not kept: its first four bytes are the script's.
    const std::size_t desde = std::is_same_v<T, CCarrera> ? 4 : 0;
    if (escrito.datos.size() != leido.size() || escrito.datos.compare(desde, std::string::npos, leido, desde) != 0)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    CFicheroMemoria f(datos, tamano);
    const CPuntuaciones puntos;
    const CViajes viajes;
    CFicheroMemoria vacio;
    CCarrera carrera(leerScript(&vacio), &puntos);
    CCopaMundo copa(&puntos);
    CViaje viaje(3, &viajes);
    CEntrenamiento entrenamiento;
    bloque(f, carrera);
    bloque(f, copa);
    bloque(f, viaje);
    bloque(f, entrenamiento);
    return 0;
}
