// Paths that scripts and players give: logical paths through the file layer (two roots, a plain file, a zip folder),
// the extension of any path into a buffer of any size, and a saved career's name that must never leave its folder.
#include "core/fichero.h"
#include "core/lista_partidas.h"
#include "core/sistema_ficheros.h"

#include "tests/fuzz/fuzz_comun.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <zip.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes the scratch files the paths can reach: "plano.txt" holding "texto", and "gfx.zip" with a
// single entry "fonts/OCR20.dat" of the six bytes "fuente".
void preparar()
{
    const std::string& c = fuzz::carpeta();
    fuzz::escribir("plano.txt", "texto");
    zipFile z = zipOpen((c + "gfx.zip").c_str(), APPEND_STATUS_CREATE);
    fuzz::exigir(z != nullptr, "the scratch archive is written");
    zip_fileinfo info{};
    zipOpenNewFileInZip(z, "fonts/OCR20.dat", &info, nullptr, 0, nullptr, 0, nullptr, 0, 0);
    zipWriteInFileInZip(z, "fuente", 6);
    zipCloseFileInZip(z);
    zipClose(z, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    // The static is initialised on the first input only, so the scratch files are written once per
    // process and every later input reuses them.
    static const bool listo = (preparar(), true);
    (void)listo;
    FuzzedDataProvider fdp(datos, tamano);
    // A size of -1 or 0 hands obtenerExtension a non-positive buffer size; the vector below still
    // gets one byte so that data() points at real memory.
    const int tamanoExtension = fdp.ConsumeIntegralInRange(-1, 40);
    const std::string nombre = fdp.ConsumeRandomLengthString(64);
    const std::string ruta = fdp.ConsumeRemainingBytesAsString();

    // The roots are registered again for each input, both on the same folder, so a path may
    // resolve through either prefix.
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz(fuzz::carpeta().c_str(), "./");
    CSistemaFicheros::agregarRaiz(fuzz::carpeta().c_str(), "gfx\\");
    std::string carpeta, resto;
    CSistemaFicheros::resolver(ruta.c_str(), carpeta, resto);
    CSistemaFicheros::existe(ruta.c_str());
    CSistemaFicheros::existeEn("./", ruta.c_str());
    if (CFichero* f = CSistemaFicheros::abrir(ruta.c_str(), false, true)) {
        char buffer[64];
        f->leer(buffer, sizeof buffer);
        CSistemaFicheros::cerrar(f);
    }
    // Closing everything here keeps an input's open files from reaching the next input.
    CSistemaFicheros::cerrarTodo();

    // The buffer is filled with 'x' so the property below can tell a write from no write.
    std::vector<char> extension(static_cast<size_t>(tamanoExtension > 0 ? tamanoExtension : 1), 'x');
    obtenerExtension(ruta.c_str(), extension.data(), tamanoExtension);
    // Either a terminating NUL lies inside the buffer, or the first byte is still 'x' because
    // nothing was written there.
    if (tamanoExtension > 0)
        fuzz::exigir(std::memchr(extension.data(), '\0', extension.size()) != nullptr || extension[0] == 'x',
            "an extension written ends in its buffer");

    // The composed name must begin with this folder, and the part after it must hold no '/' or
    // '\\' and must not begin with "..".
    const CListaPartidas lista("/juego/savegame/", "tch");
    char destino[300];
    if (lista.componerRuta(nombre.c_str(), destino, sizeof destino)) {
        const std::string compuesta = destino;
        const std::string dentro = compuesta.substr(std::strlen("/juego/savegame/"));
        fuzz::exigir(compuesta.rfind("/juego/savegame/", 0) == 0 && dentro.find_first_of("/\\") == std::string::npos &&
                         dentro.rfind("..", 0) != 0,
            "a saved career stays in its folder");
    }
    return 0;
}
