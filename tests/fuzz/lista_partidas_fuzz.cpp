// The saved-career list on any folder: files of any names (any bytes but '/' and NUL, any case of the extension,
// folders named like careers) listed for the save and load dialogs. Every listed entry is a file of the folder with
// the extension; a name is written whole with its terminator inside the buffer or not at all, never past it; a name
// the list gives back, when the save takes it, names a file in the same folder.
#include "core/lista_partidas.h"

#include "fuzz_comun.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano)
{
    FuzzedDataProvider d(datos, tamano);
    const std::string carpeta = fuzz::carpeta() + "savegame/";
    std::filesystem::remove_all(carpeta);
    std::filesystem::create_directories(carpeta);
    const std::string extension = d.PickValueInArray({"tch", "TCH", "t", "sav.tch", ""});
    const int numFicheros = d.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < numFicheros; ++i) {
        std::string nombre = d.ConsumeRandomLengthString(300);
        for (char& c : nombre)
            if (c == '/' || c == '\0')
                c = '_';
        if (nombre.empty() || nombre == "." || nombre == "..")
            continue;
        // A name the file system refuses (too long, a folder's already) is simply not made.
        std::error_code e;
        if (d.ConsumeBool()) {
            std::filesystem::create_directory(carpeta + nombre, e);
        } else if (std::FILE* f = std::fopen((carpeta + nombre).c_str(), "wb")) {
            std::fputc('x', f);
            std::fclose(f);
        }
    }

    const CListaPartidas lista(carpeta.c_str(), extension.c_str());
    const int n = lista.contarFicheros();
    fuzz::exigir(n >= 0 && n <= numFicheros, "at most one entry per file made");
    for (int i = -1; i <= n; ++i) {
        for (bool conCarpeta : {false, true}) {
            for (bool conExtension : {false, true}) {
                const int espacio = d.ConsumeIntegralInRange(0, 600);
                std::vector<char> buffer(static_cast<std::size_t>(espacio) + 16, '\x7f');
                const bool dado = lista.getNombreFichero(i, buffer.data(), espacio, conCarpeta, conExtension);
                for (std::size_t k = static_cast<std::size_t>(espacio); k < buffer.size(); ++k)
                    fuzz::exigir(buffer[k] == '\x7f', "nothing written past the buffer");
                if (!dado) {
                    fuzz::exigir(espacio == 0 || buffer[0] == '\x7f', "a name not given writes nothing");
                    continue;
                }
                fuzz::exigir(i >= 0 && i < n, "names only for the entries listed");
                fuzz::exigir(std::memchr(buffer.data(), '\0', static_cast<std::size_t>(espacio)) != nullptr,
                    "a name given ends inside its buffer");
                const std::string nombre = buffer.data();
                if (conCarpeta && conExtension)
                    fuzz::exigir(std::filesystem::is_regular_file(nombre), "a listed entry is a file of the folder");
                if (!conCarpeta && !conExtension) {
                    char ruta[1024];
                    if (lista.componerRuta(nombre.c_str(), ruta, sizeof ruta)) {
                        const std::string dentro = std::string(ruta).substr(carpeta.size());
                        fuzz::exigir(std::string(ruta).rfind(carpeta, 0) == 0 &&
                                         dentro.find_first_of("/\\") == std::string::npos,
                            "a name taken back stays in the folder");
                    }
                }
            }
        }
    }
    return 0;
}
