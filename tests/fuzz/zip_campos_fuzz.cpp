// Zip folders built sound and then damaged: an archive of the input's members (names, bytes, stored or deflated)
// with a few of its header words overwritten (sizes, offsets, name lengths, methods, CRCs). Reaches the checks
// behind the archive's structure far more often than raw bytes do.
#include "core/fichero.h"
#include "core/flujo.h"
#include "core/sistema_ficheros.h"

#include "tests/fuzz/fuzz_comun.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Each run writes a fresh archive from the input, overwrites a few of its words in place, then
// reads every member by the name it was written under. It always returns 0, so only crashes and
// sanitizer reports count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    FuzzedDataProvider fdp(datos, tamano);
    // Named c.zip so that, once the scratch folder is mounted at "./", its members are looked up
    // under "./c/".
    const std::string ruta = fuzz::carpeta() + "c.zip";
    std::vector<std::string> miembros;
    {
        zipFile z = zipOpen(ruta.c_str(), APPEND_STATUS_CREATE);
        fuzz::exigir(z != nullptr, "the scratch archive is written");
        const int n = fdp.ConsumeIntegralInRange(1, 4);
        for (int i = 0; i < n; ++i) {
            std::string nombre = fdp.ConsumeRandomLengthString(fdp.ConsumeBool() ? 2000 : 20);
            // An empty name, or one holding a NUL, is replaced by "m" and the index, because
            // c_str() would cut the name at the NUL and the stored name would then differ from the
            // recorded one. Names are not checked for duplicates.
            if (nombre.empty() || nombre.find('\0') != std::string::npos)
                nombre = "m" + std::to_string(i);
            const std::string bytes = fdp.ConsumeRandomLengthString(300);
            const bool deflate = fdp.ConsumeBool();
            zip_fileinfo info{};
            // Method 0 stores the bytes as they are, and Z_DEFLATED compresses them at the default
            // level. Return codes are not checked.
            zipOpenNewFileInZip(z, nombre.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, deflate ? Z_DEFLATED : 0,
                deflate ? Z_DEFAULT_COMPRESSION : 0);
            zipWriteInFileInZip(z, bytes.data(), static_cast<unsigned>(bytes.size()));
            zipCloseFileInZip(z);
            miembros.push_back(nombre);
        }
        zipClose(z, nullptr);
    }
    // Damage: words of the input's choosing at offsets of its choosing.
    std::FILE* f = std::fopen(ruta.c_str(), "r+b");
    std::fseek(f, 0, SEEK_END);
    const long largo = std::ftell(f);
    for (int golpes = fdp.ConsumeIntegralInRange(0, 4); golpes > 0 && largo >= 4; --golpes) {
        // The offset leaves room for a four-byte word: with largo 100 it lies in 0..96.
        const long donde = fdp.ConsumeIntegralInRange<long>(0, largo - 4);
        const std::uint32_t valor = fdp.ConsumeBool() ? fdp.ConsumeIntegral<std::uint32_t>()
                                                      : fdp.PickValueInArray<std::uint32_t>({0u, 1u, 0xFFFFu, 0x10000000u,
                                                            0x7FFFFFFFu, 0xFFFFFFFFu});
        // The word is split least significant byte first, the order zip headers use.
        const unsigned char b[4] = {static_cast<unsigned char>(valor), static_cast<unsigned char>(valor >> 8),
            static_cast<unsigned char>(valor >> 16), static_cast<unsigned char>(valor >> 24)};
        std::fseek(f, donde, SEEK_SET);
        // Writing only two bytes puts the low half of the word over a 16-bit field.
        std::fwrite(b, 1, fdp.ConsumeBool() ? 2 : 4, f);
    }
    // Closing flushes the damage before the file layer opens the archive.
    std::fclose(f);

    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz(fuzz::carpeta().c_str(), "./");
    for (const std::string& m : miembros) {
        const std::string logica = "./c/" + m;
        CSistemaFicheros::existe(logica.c_str());
        if (CFichero* fichero = CSistemaFicheros::abrir(logica.c_str(), false, true)) {
            char buffer[512];
            while (fichero->leer(buffer, sizeof buffer) > 0) {
            }
            CSistemaFicheros::cerrar(fichero);
        }
        if (CFlujo* s = CSistemaFicheros::abrirFlujo(logica.c_str(), false, true)) {
            // A member shorter than four bytes gives this read too few bytes.
            s->leerInt();
            CSistemaFicheros::cerrarFlujo(s);
        }
    }
    CSistemaFicheros::cerrarTodo();
    return 0;
}
