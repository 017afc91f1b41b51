// The registry store from any bytes: key paths open or fail, values read or fail, and a value written reads back.
#include "core/registro.h"
#include "platform/registro.h"

#include "tests/fuzz/fuzz_comun.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    static const std::string fichero = fuzz::carpeta() + "registry.ini";
    static const bool puesto = ::setenv(plataforma::kVariableRegistro, fichero.c_str(), 1) == 0;
    fuzz::exigir(puesto, "the registry file is ours");

    FuzzedDataProvider fdp(datos, tamano);
    const std::string ruta = fdp.ConsumeRandomLengthString(64);
    const std::string nombre = fdp.ConsumeRandomLengthString(24);
    const std::string valor = fdp.ConsumeRandomLengthString(40);
    const unsigned tamanoDestino = fdp.ConsumeIntegralInRange<unsigned>(0, 300);
    const auto raiz = static_cast<plataforma::RaizRegistro>(fdp.ConsumeIntegralInRange(0, 3));
    fuzz::escribir("registry.ini", fdp.ConsumeRemainingBytesAsString());

    iniciarRegistro();
    if (abrirClave(raiz, ruta.c_str())) {
        fuzz::exigir(getProfundidadRegistro() <= kMaxClavesRegistro, "the key stack holds its keys");
        char destino[300];
        leerValor(nombre.c_str(), destino, tamanoDestino);
    }
    terminarRegistro();

    // Write a value under a key made of the path's components and read it back through the stack.
    plataforma::ClaveRegistro clave = plataforma::claveRaiz(raiz);
    clave.ruta += "/" + ruta;
    if (plataforma::escribirValorRegistro(clave, nombre, valor)) {
        const std::optional<std::string> leido = plataforma::leerValorRegistro(clave, nombre);
        fuzz::exigir(leido.has_value(), "a value written is there");
    }
    return 0;
}
