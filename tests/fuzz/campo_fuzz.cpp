// The stage runner's field file from any bytes: read or refused with a message naming the line; no more riders
// than a race holds. A small field that reads is raced.
#include "tools/runner/campo_etapa.h"

#include "tests/fuzz/carrera_fuzz.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    static const std::string ajustes = fuzz::textoAjustes({});
    std::vector<TEquipoCampo> equipos;
    std::string error;
    if (!CContextoCampo::leer(std::string(reinterpret_cast<const char*>(datos), tamano), equipos, error)) {
        fuzz::exigir(!error.empty(), "a refused field says why");
        return 0;
    }
    size_t corredores = 0;
    for (const TEquipoCampo& e : equipos)
        corredores += e.corredores.size();
    fuzz::exigir(corredores >= 1 && corredores <= CContextoCampo::kMaxCorredores, "a field a race holds");
    if (corredores <= 12)
        fuzz::correrCarrera(ajustes, {}, CContextoCampo(equipos, static_cast<int>(tamano % 3), -1, 4000), 600);
    return 0;
}
