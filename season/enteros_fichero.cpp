/*
 * Writes and reads each int as four bytes, lowest byte first, whatever the host's byte order.
 */
#include "season/enteros_fichero.h"

#include "core/fichero.h"

static_assert(sizeof(int) == 4, "season blocks hold 32-bit ints");

bool escribirEntero32(CFichero& f, std::int32_t valor)
{
    // Shifting the unsigned form keeps negative values well defined: -1 is written as four bytes
    // of 255.
    const auto v = static_cast<std::uint32_t>(valor);
    const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    return f.escribir(bytes, 4) == 4;
}

bool leerEntero32(CFichero& f, std::int32_t& valor)
{
    unsigned char bytes[4];
    // A short read returns before valor is touched.
    if (f.leer(bytes, 4) != 4)
        return false;
    valor = static_cast<std::int32_t>(std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                      std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24);
    return true;
}
