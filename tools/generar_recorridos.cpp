// generar_recorridos --scripts FOLDER --out FOLDER: writes the 3D course of every stage of the season's races, and
// the pieces, tables and textures they are made of, into the install folder, then checks every course.
#include "tools/generador_recorridos.h"
#include "tools/opciones_herramienta.h"

#include "core/informe_error.h"
#include "core/sistema_ficheros.h"
#include "season/lectura_script.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// A path in the file layer, under the mounted "scripts/" root.
constexpr const char* kRutaCamaras = "scripts/cameras.sb";

const char* const kUso = "usage: generar_recorridos --scripts FOLDER --out FOLDER\n"
                         "  Writes a 3D course for every stage of the races of FOLDER/competicion/carreras.sb, at the\n"
                         "  path each stage's SIMULADOR entry names under the install folder --out, with the road\n"
                         "  pieces, props, sky, piece catalogue, texture table and textures; then loads each course\n"
                         "  back and checks it against its stage, and writes beside each course its camera segment\n"
                         "  file (.seg) from FOLDER/cameras.sb. FOLDER is the scripts folder of the install folder\n"
                         "  or of its sources.\n";

} // namespace

int main(int argc, char** argv)
{
    std::string scripts, salida;
    const int fin =
        leerOpcionesHerramienta(argc, argv, "generar_recorridos", kUso, {{"--scripts", &scripts}, {"--out", &salida}});
    if (fin >= 0)
        return fin;
    // Timing starts after option parsing, so the printed seconds cover reading, generation and
    // checks.
    const auto inicio = std::chrono::steady_clock::now();
    int informes = 0;
    // Reports from the readers add to informes, which is checked after loading and again after
    // generation.
    contarInformesHerramienta("generar_recorridos", informes);
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz("/", "/");
    // Mounting the folder as "scripts/" lets both kRutaCarreras and kRutaCamaras resolve inside
    // it.
    CSistemaFicheros::agregarRaiz((std::filesystem::absolute(scripts).string() + "/").c_str(), "scripts/");
    ListaCarreras carreras;
    // Any report while loading races fails the run even when loading returned a list.
    if (!cargarCarreras(kRutaCarreras, nullptr, carreras) || carreras.empty() || informes > 0) {
        std::fprintf(stderr, "generar_recorridos: cannot read the races of %s/competicion/carreras.sb\n",
            scripts.c_str());
        return 1;
    }
    const CNodoScript camaras = leerScriptRuta(kRutaCamaras);
    // An unreadable camera script stops the run before any course is written.
    if (camaras.esNulo()) {
        std::fprintf(stderr, "generar_recorridos: cannot read %s/cameras.sb\n", scripts.c_str());
        return 1;
    }
    // Open files are closed after reading the scripts, before generation. The call is repeated
    // after generation for whatever that opens.
    CSistemaFicheros::cerrarTodo();
    ResumenRecorridos resumen;
    std::string error;
    const bool hecho =
        generarRecorridos(carreras, std::filesystem::absolute(salida).string() + "/", resumen, error, true, &camaras);
    CSistemaFicheros::cerrarTodo();
    // A run also fails when the generator succeeded but readers reported faults while loading the
    // courses back.
    if (!hecho || informes > 0) {
        // Report counts carry no message of their own, so a generic line stands in when error is
        // empty.
        std::fprintf(stderr, "generar_recorridos: %s\n", error.empty() ? "the course readers reported faults" : error.c_str());
        return 1;
    }
    const double segundos =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    std::printf("%d courses, %lld bytes; the longest, %s, of %d pieces; %d camera segment files (%.1f s)\n",
        resumen.recorridos, resumen.bytesRecorridos, resumen.masLargo.c_str(), resumen.piezasMaximas,
        resumen.segmentos, segundos);
    return 0;
}
