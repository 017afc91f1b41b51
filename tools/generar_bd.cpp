// generar_bd --out FILE [--seed N] [--season YEAR]: writes the default game database, reads it back and checks it.
#include "tools/generador_bd.h"

#include "core/sistema_ficheros.h"
#include "season/fichero_base_datos.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// This is a printf format: the two %d are filled with the default seed and year on every use.
const char* const kUso = "usage: generar_bd --out FILE [--seed N] [--season YEAR]\n"
                         "  Writes the default game database (countries, teams, riders, directors) drawn from the\n"
                         "  seed N (default %d); riders' ages count from YEAR (default %d). The file is read back\n"
                         "  and validated; any finding is an error.\n";

// The whole text must be a base-10 integer within minimo..maximo. "", "12x" and values past the
// range of long all fail; for the last, strtol returns an extreme that falls outside the range.
bool entero(const char* texto, long minimo, long maximo, long& valor)
{
    char* fin = nullptr;
    valor = std::strtol(texto, &fin, 10);
    return fin != texto && *fin == '\0' && valor >= minimo && valor <= maximo;
}

} // namespace

int main(int argc, char** argv)
{
    std::string salida;
    long semilla = kSemillaBDDefecto;
    long anio = kAnioTemporadaBDDefecto;
    // Every option except --help takes the following argument as its value. An option with no
    // value after it ends the run with exit code 1.
    for (int i = 1; i < argc; ++i) {
        const std::string opcion = argv[i];
        if (opcion == "--help") {
            std::printf(kUso, kSemillaBDDefecto, kAnioTemporadaBDDefecto);
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "generar_bd: %s needs a value\n", opcion.c_str());
            return 1;
        }
        const char* valor = argv[++i];
        if (opcion == "--out") {
            salida = valor;
        } else if (opcion == "--seed") {
            // The upper bound keeps the seed inside std::int32_t for the cast at generation.
            if (!entero(valor, 1, 2147483646, semilla)) {
                std::fprintf(stderr, "generar_bd: --seed takes a whole number from 1 to 2147483646\n");
                return 1;
            }
        } else if (opcion == "--season") {
            if (!entero(valor, 1940, 2200, anio)) {
                std::fprintf(stderr, "generar_bd: --season takes a year from 1940 to 2200\n");
                return 1;
            }
        } else {
            std::fprintf(stderr, "generar_bd: unknown option %s\n", opcion.c_str());
            std::fprintf(stderr, kUso, kSemillaBDDefecto, kAnioTemporadaBDDefecto);
            return 1;
        }
    }
    // --out is the only required option.
    if (salida.empty()) {
        std::fprintf(stderr, kUso, kSemillaBDDefecto, kAnioTemporadaBDDefecto);
        return 1;
    }

    // raiz comes from the factory. Every exit path after this point frees it with
    // liberarFicheroBaseDatos.
    CFicheroBaseDatos* raiz = crearFicheroBaseDatos();
    if (!raiz->crearParaEscritura(salida.c_str())) {
        std::fprintf(stderr, "generar_bd: %s\n", raiz->getError().c_str());
        liberarFicheroBaseDatos(&raiz);
        return 1;
    }
    ResumenBD resumen;
    CBaseDatosJuego generada;
    try {
        // Generation reports failure by throwing ErrorGeneradorBD; the message is printed and the
        // run ends with exit code 1.
        resumen = generarBaseDatos(generada, static_cast<std::int32_t>(semilla), static_cast<int>(anio));
    } catch (const ErrorGeneradorBD& e) {
        std::fprintf(stderr, "generar_bd: %s\n", e.what());
        liberarFicheroBaseDatos(&raiz);
        return 1;
    }
    // The writer puts each table last record first; passing the tables once through the format turns them round,
    // so that the file lists every table in id order.
    std::vector<unsigned char> bytes;
    std::string error;
    CFicheroBaseDatos invertida;
    if (!componerFicheroBD(generada, bytes, error) || !invertida.leerBytes(bytes.data(), bytes.size())) {
        std::fprintf(stderr, "generar_bd: %s%s\n", error.c_str(), invertida.getError().c_str());
        liberarFicheroBaseDatos(&raiz);
        return 1;
    }
    // The reordered tables are moved into the writer's database, and cerrar then writes the file.
    raiz->getBaseDatos()->traspasarDe(*invertida.getBaseDatos());
    if (!raiz->cerrar()) {
        std::fprintf(stderr, "generar_bd: %s\n", raiz->getError().c_str());
        liberarFicheroBaseDatos(&raiz);
        return 1;
    }

    // What was written must read back whole, with the same counts and without a single finding.
    CSistemaFicheros::activar();
    bool bien = raiz->leer(salida.c_str());
    if (!bien)
        std::fprintf(stderr, "generar_bd: %s\n", raiz->getError().c_str());
    CBaseDatosJuego& bd = *raiz->getBaseDatos();
    int hallazgos = 0;
    if (bien) {
        // validar passes each finding to the callback. The check passes only if validar returns
        // true and the callback counted no finding.
        bien = bd.validar([&](const char* m) {
            ++hallazgos;
            std::fprintf(stderr, "generar_bd: %s\n", m);
        }) && hallazgos == 0;
        // The counts read back must equal the ones the generator reported in resumen.
        if (bd.numPaises() != resumen.paises || bd.numDirectores() != resumen.directores
            || bd.numCorredores() != resumen.corredores || bd.numEquipos() != resumen.equipos) {
            std::fprintf(stderr, "generar_bd: %s reads back with other counts than it was written with\n",
                salida.c_str());
            bien = false;
        }
    }
    liberarFicheroBaseDatos(&raiz);
    CSistemaFicheros::cerrarTodo();
    if (!bien) {
        // On any failure the output file is deleted, so no database that failed its checks is left
        // behind.
        std::remove(salida.c_str());
        return 1;
    }
    std::printf("%s: %d countries, %d teams, %d riders (%d without a team), %d directors\n", salida.c_str(),
        resumen.paises, resumen.equipos, resumen.corredores, resumen.corredoresSinEquipo, resumen.directores);
    return 0;
}
