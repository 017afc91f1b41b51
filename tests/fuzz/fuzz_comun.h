#pragma once
// Helpers shared by the harnesses: a scratch folder of the process, files written into it, and a check that stops
// the run (libFuzzer records the input) when a property of a reader does not hold.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <stdlib.h>
#include <unistd.h>

namespace fuzz {

// One folder per process, removed when it ends; ends in '/'.
inline const std::string& carpeta()
{
    static const std::string ruta = [] {
        char plantilla[] = "/tmp/rodalia_fuzz_XXXXXX";
        const char* hecha = ::mkdtemp(plantilla);
        if (!hecha)
            std::abort();
        static std::string borrar = std::string("rm -rf '") + hecha + "'";
        std::atexit([] { [[maybe_unused]] const int r = std::system(borrar.c_str()); });
        return std::string(hecha) + "/";
    }();
    return ruta;
}

// Writes the bytes to the file of that name in the scratch folder and gives its full path.
inline std::string escribir(const std::string& nombre, std::string_view bytes)
{
    const std::string ruta = carpeta() + nombre;
    std::FILE* f = std::fopen(ruta.c_str(), "wb");
    if (!f)
        std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        std::abort();
    std::fclose(f);
    return ruta;
}

// A broken property is a finding, like a crash.
inline void exigir(bool cierto, const char* que)
{
    if (!cierto) {
        std::fprintf(stderr, "PROPERTY BROKEN: %s\n", que);
        std::abort();
    }
}

} // namespace fuzz
