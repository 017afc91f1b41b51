// Zip folders from any bytes: the archive stands for a folder of the file layer, and every member it lists (and a
// name of the input's choosing) is looked up, opened as a file and as a stream, and read to its end. A member is
// either read whole with its CRC checked or refused; nothing is allocated for sizes the archive cannot hold.
#include "core/fichero.h"
#include "core/fichero_zip.h"
#include "core/flujo.h"
#include "core/sistema_ficheros.h"

#include "tests/fuzz/fuzz_comun.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <unzip.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The members' names as minizip lists them.
std::vector<std::string> nombres(const std::string& ruta)
{
    std::vector<std::string> lista;
    unzFile z = static_cast<unzFile>(abrirMinizip(ruta.c_str()));
    if (!z)
        return lista;
    for (int r = unzGoToFirstFile(z); r == UNZ_OK && lista.size() < 16; r = unzGoToNextFile(z)) {
        unz_file_info info;
        if (unzGetCurrentFileInfo(z, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        std::string nombre(info.size_filename, '\0');
        if (unzGetCurrentFileInfo(z, &info, nombre.data(), nombre.size(), nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        lista.push_back(nombre.substr(0, nombre.find('\0')));
    }
    unzClose(z);
    return lista;
}

void leerMiembro(const std::string& archivo, const std::string& miembro)
{
    const std::string logica = "./a/" + miembro;
    CSistemaFicheros::existe(logica.c_str());
    if (CFichero* f = CSistemaFicheros::abrir(logica.c_str(), false, true)) {
        char buffer[4096];
        while (f->leer(buffer, sizeof buffer) > 0) {
        }
        f->posicionar(2, -3);
        f->getPosicion();
        CSistemaFicheros::cerrar(f);
    }
    if (CFlujo* s = CSistemaFicheros::abrirFlujo(logica.c_str(), false, true)) {
        while (!s->leerCadena().empty()) {
        }
        CSistemaFicheros::cerrarFlujo(s);
    }
    CFicheroZip zip;
    if (zip.abrir(archivo.c_str(), miembro.c_str()))
        fuzz::exigir(zip.getPosicion() == 0 && zip.tamano() <= static_cast<long>(kMaxMiembroZip), "a sane member");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    FuzzedDataProvider fdp(datos, tamano);
    const std::string elegido = fdp.ConsumeRandomLengthString(40);
    const std::string archivo = fuzz::escribir("a.zip", fdp.ConsumeRemainingBytesAsString());

    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz(fuzz::carpeta().c_str(), "./");
    for (const std::string& miembro : nombres(archivo))
        leerMiembro(archivo, miembro);
    leerMiembro(archivo, elegido);
    CSistemaFicheros::cerrarTodo();
    return 0;
}
