// Typed streams over any bytes, read as the bytes themselves direct: each byte picks the next read (values, texts,
// raw blocks, skips over block sizes read from the data, bookmarks), on a file stream and on a zip member in
// memory. Reads past the end give nothing; no position arithmetic overflows.
#include "core/flujo.h"
#include "core/sistema_ficheros.h"

#include "tests/fuzz/fuzz_comun.h"

#include <zip.h>

#include <cstdint>
#include <string>

namespace {

void leerComoDice(CFlujo& s)
{
    CMarcaFlujo marca;
    unsigned char buffer[64 * 64];
    for (int paso = 0; paso < 2000; ++paso) {
        const CPosicionFlujo antes = s.getPosicion();
        const unsigned char op = s.leerUChar();
        if (s.getPosicion() == antes)
            break; // nothing left
        switch (op % 14) {
        case 0: s.leerInt(); break;
        case 1: s.leerShort(); break;
        case 2: s.leerFloat(); break;
        case 3: s.leerCadena(); break;
        case 4: {
            const std::size_t tamano = s.leerUChar() % 65, cuenta = s.leerUChar() % 65;
            fuzz::exigir(s.leer(buffer, tamano, cuenta) <= cuenta, "no more items than asked");
            break;
        }
        case 5: {
            int a = 0, b = 0, c = 0;
            s.leer(a, b, c);
            break;
        }
        case 6: {
            // Skipping a block not understood: its size, then past it.
            const int tamano = s.leerInt();
            s.setPosicion(s.getPosicion() + tamano);
            break;
        }
        case 7: marca.set(&s, s.getPosicion() + s.leerInt()); break;
        case 8: marca.volver(); break;
        case 9: s.getPosicion().distancia(CPosicionFlujo(s.leerInt())); break;
        case 10: s.abrirBloque(); break;
        case 11: s.cerrarBloque(); break;
        case 12: s.setPosicion(CPosicionFlujo(s.leerInt())); break;
        default: {
            unsigned short u = 0;
            s >> u;
            break;
        }
        }
    }
}

void escribirZip(const std::string& ruta, const std::string& bytes)
{
    zipFile z = zipOpen(ruta.c_str(), APPEND_STATUS_CREATE);
    fuzz::exigir(z != nullptr, "the scratch archive is written");
    zip_fileinfo info{};
    zipOpenNewFileInZip(z, "m", &info, nullptr, 0, nullptr, 0, nullptr, 0, 0);
    zipWriteInFileInZip(z, bytes.data(), static_cast<unsigned>(bytes.size()));
    zipCloseFileInZip(z);
    zipClose(z, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const std::string bytes(reinterpret_cast<const char*>(datos), tamano);

    CFlujoFichero* fichero = CFlujoFichero::crear(fuzz::escribir("flujo.bin", bytes).c_str(), false, true);
    fuzz::exigir(fichero->estaAbierto(), "the file stream opens");
    leerComoDice(*fichero);
    delete fichero;

    escribirZip(fuzz::carpeta() + "z.zip", bytes);
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz(fuzz::carpeta().c_str(), "./");
    CFlujo* memoria = CSistemaFicheros::abrirFlujo("./z/m", false, true);
    fuzz::exigir(memoria != nullptr, "the member opens as a stream");
    leerComoDice(*memoria);
    CSistemaFicheros::cerrarFlujo(memoria);
    CSistemaFicheros::cerrarTodo();
    return 0;
}
