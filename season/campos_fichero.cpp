/*
 * Reads and writes the single-byte, float and fixed-width text fields through CFichero. It also
 * keeps the per-thread message of the last refused field and brings doubles and wide integers into
 * int without leaving its range. Floats travel as their raw bits through the 32-bit int writer, so
 * they share its byte order.
 */
#include "season/campos_fichero.h"

#include "core/fichero.h"
#include "core/informe_error.h"
#include "season/enteros_fichero.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

bool escribirByte(CFichero& f, bool valor)
{
    const unsigned char b = valor ? 1 : 0;
    // Only 1 or 0 is written; success means exactly one byte went out.
    return f.escribir(&b, 1) == 1;
}

bool leerByte(CFichero& f, bool& valor)
{
    unsigned char b = 0;
    if (f.leer(&b, 1) != 1)
        return false;
    valor = b != 0;
    return true;
}

bool escribirReal32(CFichero& f, float valor)
{
    static_assert(sizeof(float) == 4, "saved floats are 4 bytes");
    std::uint32_t bits;
    // memcpy moves the bit pattern unchanged, where a cast would convert the value.
    std::memcpy(&bits, &valor, 4);
    return escribirEntero32(f, static_cast<std::int32_t>(bits));
}

bool leerReal32(CFichero& f, float& valor)
{
    std::int32_t bits = 0;
    if (!leerEntero32(f, bits))
        return false;
    std::memcpy(&valor, &bits, 4);
    return true;
}

bool escribirCampoTexto(CFichero& f, const std::string& texto, int tamano)
{
    if (tamano < 1)
        return false;
    std::vector<char> campo(static_cast<std::size_t>(tamano), '\0');
    // strlen stops at an embedded NUL, so only the text before it is written. Example: "Abcdef" in
    // a 4-byte field writes "Abc" and one NUL.
    const std::size_t n = std::min(std::strlen(texto.c_str()), campo.size() - 1);
    std::memcpy(campo.data(), texto.data(), n);
    return f.escribir(campo.data(), static_cast<unsigned>(tamano)) == static_cast<unsigned>(tamano);
}

bool leerCampoTexto(CFichero& f, int tamano, std::string& texto)
{
    if (tamano < 1)
        return false;
    std::vector<char> campo(static_cast<std::size_t>(tamano), '\0');
    if (f.leer(campo.data(), static_cast<unsigned>(tamano)) != static_cast<unsigned>(tamano))
        return false;
    // Forcing the last byte to NUL bounds the text at tamano - 1 bytes when the field holds none.
    campo.back() = '\0';
    texto.assign(campo.data());
    return true;
}

namespace {
// There is one message per thread, so loads on different threads do not overwrite each other's
// reason.
thread_local std::string campoRechazado;
} // namespace

bool leerEnteroEn(CFichero& f, std::int32_t& valor, std::int32_t minimo, std::int32_t maximo, const char* bloque,
    const char* campo)
{
    std::int32_t v = 0;
    if (!leerEntero32(f, v))
        return false;
    if (v < minimo || v > maximo) {
        // Example: 7 read for a 0..5 range keeps "<bloque> block, <campo>: 7 is outside 0..5".
        // valor is not touched on failure.
        rechazarCampo(bloque, campo,
            std::to_string(v) + " is outside " + std::to_string(minimo) + ".." + std::to_string(maximo));
        return false;
    }
    valor = v;
    return true;
}

void rechazarCampo(const char* bloque, const char* campo, const std::string& razon)
{
    campoRechazado = std::string(bloque) + " block, " + campo + ": " + razon;
    reportarError(campoRechazado);
}

const std::string& motivoCampoRechazado()
{
    return campoRechazado;
}

void olvidarCampoRechazado()
{
    campoRechazado.clear();
}

int truncarEntero(double valor)
{
    // NaN is tested first because every comparison with it is false, and casting it to int is
    // undefined.
    if (std::isnan(valor))
        return 0;
    // Values at or past the limits are clamped before the cast, which is undefined out of range.
    // The cast truncates toward zero, so -2.7 gives -2.
    if (valor >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (valor <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(valor);
}

int saturarEntero(long long valor)
{
    return valor > INT_MAX ? INT_MAX : valor < INT_MIN ? INT_MIN : static_cast<int>(valor);
}
