// Calendar dates from any ints, as the readers of records and files take them, and from any setter calls: a date
// read is in the usable range or refused, and no arithmetic on any date overflows.
#include "core/fecha.h"

#include "tests/common/fichero_memoria.h"
#include "tests/fuzz/fuzz_comun.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    FuzzedDataProvider fdp(datos, tamano);
    std::int32_t tres[CFecha::kEnterosTres];
    for (std::int32_t& v : tres)
        v = fdp.ConsumeIntegral<std::int32_t>();
    const int dias = fdp.ConsumeIntegral<int>();

    CFecha leida;
    if (leida.desdeEnteros(tres)) {
        fuzz::exigir(CFecha::esAnioUsable(leida.getAnio()), "a date read has a usable year");
        fuzz::exigir(leida.getDia() >= 1 && leida.getDia() <= CFecha::diasDelMes(leida.getMes(), leida.getAnio()),
            "a date read has a day of its month");
        std::int32_t otra[CFecha::kEnterosTres];
        leida.aEnteros(otra);
        fuzz::exigir(otra[0] == tres[0] && otra[1] == tres[1] && otra[2] == tres[2], "a date read writes back");
        // Moves of up to 1,369 years keep the year above 0, where the day count is exact.
        const CFecha luego = leida + (dias % 500000);
        fuzz::exigir(leida.diasEntre(luego) == std::abs(dias % 500000), "days between agree with the move");
        fuzz::exigir(luego + -(dias % 500000) == leida, "a move and its opposite cancel out");
    }

    // The same ints through a file, both forms.
    CFicheroMemoria fichero(datos, tamano);
    CFecha deFichero;
    deFichero.leerEnteros(fichero);
    deFichero.leerBloque(fichero);

    // Any date code can set: its weekday and moves stay defined.
    CFecha f;
    f.setAnio(tres[2]);
    f.setMes(tres[1]);
    f.setDia(tres[0]);
    const int d = f.diaSemana();
    fuzz::exigir(d >= -1 && d <= 6, "a weekday or none");
    f.sumarDias(dias);
    f.sumarSemanas(dias);
    f.diasEntre(leida);
    f.diaSemana();
    (void)(f < leida);
    return 0;
}
