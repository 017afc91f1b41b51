// Ini files from any bytes: reads answer or give the empty text, and a write that succeeds reads back as written
// (trimmed and unquoted, as every value is read), with the file's other keys unchanged.
#include "core/fichero_ini.h"
#include "platform/ficheros.h"
#include "platform/perfil.h"

#include "tests/fuzz/fuzz_comun.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string_view recortar(std::string_view s)
{
    const size_t inicio = s.find_first_not_of(" \t\r\n");
    if (inicio == std::string_view::npos)
        return {};
    return s.substr(inicio, s.find_last_not_of(" \t\r\n") - inicio + 1);
}

std::string leido(std::string_view v)
{
    v = recortar(v);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    FuzzedDataProvider fdp(datos, tamano);
    const std::string seccion = fdp.ConsumeRandomLengthString(24);
    const std::string clave = fdp.ConsumeRandomLengthString(24);
    const std::string valor = fdp.ConsumeRandomLengthString(64);
    const std::string otra = fdp.ConsumeRandomLengthString(24);
    const int tamanoDestino = fdp.ConsumeIntegralInRange(-1, 300);
    const std::string ruta = fuzz::escribir("setup.ini", fdp.ConsumeRemainingBytesAsString());

    const CFicheroIni ini(ruta.c_str());
    std::vector<char> destino(static_cast<size_t>(tamanoDestino > 0 ? tamanoDestino : 1));
    ini.getCadena(seccion.c_str(), clave.c_str(), destino.data(), tamanoDestino);
    int n = 0;
    ini.getEntero(seccion.c_str(), otra.c_str(), &n);
    const std::vector<std::string> secciones = plataforma::seccionesPerfil(ruta);

    // What another key of the file reads before and after the write.
    const std::string seccionOtra = secciones.empty() ? seccion : secciones.front();
    const std::optional<std::string> antes = plataforma::leerPerfil(ruta, seccionOtra, otra);
    if (!plataforma::escribirPerfil(ruta, seccion, clave, valor))
        return 0;
    fuzz::exigir(plataforma::leerPerfil(ruta, seccion, clave) == leido(valor), "a written value reads back");
    // Names match without regard to case.
    const bool mismaSeccion = plataforma::igualesSinMayusculas(recortar(seccion), recortar(seccionOtra));
    const bool mismaClave = mismaSeccion && plataforma::igualesSinMayusculas(recortar(clave), recortar(otra));
    if (!mismaClave)
        fuzz::exigir(plataforma::leerPerfil(ruta, seccionOtra, otra) == antes, "a write leaves other keys alone");
    return 0;
}
