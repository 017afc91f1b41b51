// generar_predecision --db FILE --scripts FOLDER --out FILE: writes the default decision table from the game
// database and the season's race scripts.
#include "tools/opciones_herramienta.h"
#include "tools/generador_predecision.h"

#include "core/informe_error.h"
#include "core/sistema_ficheros.h"
#include "season/fichero_base_datos.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char* const kUso = "usage: generar_predecision --db FILE --scripts FOLDER --out FILE\n"
                         "  Writes the decision table of a new career: for every team of the game database FILE, the\n"
                         "  races of FOLDER/competicion/carreras.sb it enters and the nine riders it lines up in each.\n"
                         "  FOLDER is the scripts folder of the install folder or of its sources.\n";

} // namespace

int main(int argc, char** argv)
{
    std::string db, scripts, salida;
    const int fin = leerOpcionesHerramienta(
        argc, argv, "generar_predecision", kUso, {{"--db", &db}, {"--scripts", &scripts}, {"--out", &salida}});
    if (fin >= 0)
        return fin;

    // Any report from the readers is a fault of the sources: the table would not match what a career loads.
    int informes = 0;
    // From here on, reports from the readers add to informes, which lives for all of main.
    contarInformesHerramienta("generar_predecision", informes);
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz("/", "/");
    // The scripts folder is mounted as "scripts/", so kRutaCarreras and the scripts the database
    // refers to resolve there, whether FOLDER is the install copy or the sources.
    CSistemaFicheros::agregarRaiz((std::filesystem::absolute(scripts).string() + "/").c_str(), "scripts/");
    CFicheroBaseDatos raiz;
    if (!raiz.leer(std::filesystem::absolute(db).string().c_str())) {
        std::fprintf(stderr, "generar_predecision: %s: %s\n", db.c_str(), raiz.getError().c_str());
        return 1;
    }
    ListaCarreras carreras;
    // An empty race list is treated as a failure too, since a table with no races is of no use.
    if (!cargarCarreras(kRutaCarreras, nullptr, carreras) || carreras.empty()) {
        std::fprintf(stderr, "generar_predecision: cannot read the races of %s/competicion/carreras.sb\n",
            scripts.c_str());
        return 1;
    }
    const std::vector<BloquePredecision> bloques = generarPredecision(*raiz.getBaseDatos(), carreras);
    // The file layer is closed before the report count is checked, so it is closed when the run
    // stops here.
    CSistemaFicheros::cerrarTodo();
    // Any report stops the run before the output is touched, which leaves the old table in place.
    if (informes > 0)
        return 1;

    // Written whole beside the old table, then put in its place.
    const std::string temporal = salida + ".tmp";
    {
        // The stream is scoped so that it is flushed and closed before the rename below.
        std::ofstream f(temporal, std::ios::binary | std::ios::trunc);
        const std::string bytes = componerPredecision(bloques);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The check after write catches both a failed open and a failed write. The partial
        // temporary is removed and the old table kept.
        if (!f) {
            std::fprintf(stderr, "generar_predecision: cannot write %s\n", temporal.c_str());
            std::remove(temporal.c_str());
            return 1;
        }
    }
    std::error_code error;
    // On failure the temporary is left behind and the old table stays in place.
    std::filesystem::rename(temporal, salida, error);
    if (error) {
        std::fprintf(stderr, "generar_predecision: cannot write %s: %s\n", salida.c_str(), error.message().c_str());
        return 1;
    }
    // Entries are summed over all teams; for example, blocks of 12 and 9 entries print 21 race
    // entries.
    std::size_t entradas = 0;
    for (const BloquePredecision& b : bloques)
        entradas += b.entradas.size();
    std::printf("%s: %zu teams, %zu race entries\n", salida.c_str(), bloques.size(), entradas);
    return 0;
}
