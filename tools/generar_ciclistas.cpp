// generar_ciclistas --db FILE --out FOLDER: writes the 3D riders (body, animations, bicycle levels, jerseys, heads,
// shadows and their two scripts) into the install folder FOLDER, from the game database FILE.
#include "tools/generador_ciclistas.h"
#include "tools/opciones_herramienta.h"

#include "core/informe_error.h"
#include "core/sistema_ficheros.h"
#include "season/fichero_base_datos.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const char* const kUso = "usage: generar_ciclistas --db FILE --out FOLDER\n"
                         "  Writes the 3D riders into the install folder FOLDER: the animated body and its model\n"
                         "  table, the animations and the bicycle's levels of detail under gfx/ciclistas, a jersey\n"
                         "  for every team of the game database FILE, the leaders' jerseys, heads and shadow frames\n"
                         "  in the three texture-size folders, and scripts/ciclistas.ini and scripts/camisetas.ini.\n"
                         "  Teams that share both jersey colours are reported.\n";

} // namespace

int main(int argc, char** argv)
{
    std::string db, salida;
    // A non-negative result is the exit code to stop with, either for help or for bad options. A
    // negative result means carry on.
    const int fin = leerOpcionesHerramienta(argc, argv, "generar_ciclistas", kUso, {{"--db", &db}, {"--out", &salida}});
    if (fin >= 0)
        return fin;
    const auto inicio = std::chrono::steady_clock::now();
    int informes = 0;
    // informes is read after generation. Any count above zero fails the run, even when
    // generarCiclistas returned true.
    contarInformesHerramienta("generar_ciclistas", informes);
    CSistemaFicheros::activar();
    // The file layer maps "/" onto itself, so the database and output paths, both made absolute,
    // resolve through it.
    CSistemaFicheros::agregarRaiz("/", "/");
    CFicheroBaseDatos raiz;
    if (!raiz.leer(std::filesystem::absolute(db).string().c_str())) {
        std::fprintf(stderr, "generar_ciclistas: %s: %s\n", db.c_str(), raiz.getError().c_str());
        return 1;
    }
    ciclista3d::ResumenCiclistas resumen;
    std::string error;
    const bool hecho = ciclista3d::generarCiclistas(
        *raiz.getBaseDatos(), std::filesystem::absolute(salida).string() + "/", resumen, error);
    CSistemaFicheros::cerrarTodo();
    // On failure the program exits before the shared-colour lines are printed.
    if (!hecho || informes > 0) {
        std::fprintf(stderr, "generar_ciclistas: %s\n", error.empty() ? "the writers reported faults" : error.c_str());
        return 1;
    }
    // Teams wearing the same colours only produce warnings; the exit code stays 0.
    for (const std::string& l : resumen.mismosColores)
        std::fprintf(stderr, "generar_ciclistas: teams %s wear the same two colours\n", l.c_str());
    // The elapsed time is measured from after option parsing, so it covers reading the database
    // and generating the riders.
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    std::printf("body of %d vertices (%d and %d triangles), %d animations, bicycle of %d vertices in %d levels "
                "(vertices and triangles drawn:",
        resumen.verticesCuerpo, resumen.triangulosCuerpo[0], resumen.triangulosCuerpo[1], resumen.animaciones,
        resumen.verticesBici, ciclista3d::kNumNiveles);
    for (const auto& n : resumen.niveles)
        std::printf(" %d/%d", n.vertices, n.triangulos);
    std::printf("), %d team jerseys (%.1f s)\n", resumen.camisetas, segundos);
    return 0;
}
