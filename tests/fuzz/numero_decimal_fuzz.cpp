// Decimal numbers from any texts (money and units come from the competition scripts): reading, the arithmetic and
// writing never fail, and a number written reads back to the same value.
#include "core/numero_decimal.h"

#include "tests/fuzz/fuzz_comun.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    FuzzedDataProvider fdp(datos, tamano);
    const std::string a = fdp.ConsumeRandomLengthString(200);
    const std::string b = fdp.ConsumeRandomLengthString(200);
    const int n = fdp.ConsumeIntegral<int>();

    CNumeroDecimal x, y;
    x.asignarTexto(a.c_str());
    y.asignarTexto(b.c_str());
    CNumeroDecimal vuelta;
    vuelta.asignarTexto(x.toString().c_str());
    fuzz::exigir(CNumeroDecimal::comparar(vuelta, x) == 0, "a number written reads back");

    CNumeroDecimal suma = x;
    suma += y;
    CNumeroDecimal resta = suma;
    resta -= y;
    fuzz::exigir(CNumeroDecimal::comparar(resta, x) == 0, "adding and taking away cancel out");
    fuzz::exigir(CNumeroDecimal::comparar(suma, x) >= 0, "a sum is not below its parts");
    CNumeroDecimal producto = x * y;
    producto.sumarEntero(n);
    producto.restarEntero(n);
    producto.truncar();
    producto.quitarCerosIzquierda();
    producto.quitarCerosFraccion();
    producto.toEntero();
    char corto[8];
    producto.toString(corto, sizeof corto);
    fuzz::exigir(std::string(corto).size() < sizeof corto, "a cut text ends in its buffer");
    return 0;
}
