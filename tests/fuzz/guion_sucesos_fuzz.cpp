// An events script's check on any bytes: it answers without crashing, names a line inside the text, says what is
// wrong exactly when it refuses, and refuses whatever the race's own reading of the script stops at.
#include "race_ai/referee/guion_sucesos.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/tokenizador.h"

namespace {

class CNada : public COyenteGuion {
public:
    void bloqueTemporal(int, int) override {}
    void bloqueEventual(const std::string&, int) override {}
    void accion(const TLineaSuceso&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const std::string texto(reinterpret_cast<const char*>(datos), tamano);
    int linea = -1;
    std::string error;
    const bool bien = comprobarGuionSucesos(texto, linea, error);
    const int lineas = 1 + static_cast<int>(std::count(texto.begin(), texto.end(), '\n'));
    if (bien != (linea == 0) || bien != error.empty() || linea < 0 || linea > lineas)
        __builtin_trap();
    // The race reads up to a NUL byte.
    CTokenizador t(texto.c_str());
    CNada nada;
    if (!leerGuionSucesos(t, nada) && bien)
        __builtin_trap();
    return 0;
}
