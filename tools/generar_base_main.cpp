// generar_base_main --db FILE --out FOLDER: writes the database browser's main page script for the teams of the game
// database FILE into the install folder FOLDER.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/sistema_ficheros.h"
#include "season/fichero_base_datos.h"
#include "tools/generador_base_main.h"
#include "tools/opciones_herramienta.h"

namespace {

const char* const kUso = "usage: generar_base_main --db FILE --out FOLDER\n"
                         "  Writes FOLDER/scripts/manager/BaseMain.sb: a numbered button per team of the game\n"
                         "  database FILE (at most 32).\n";

} // namespace

int main(int argc, char** argv)
{
    std::string db, salida;
    const int fin =
        leerOpcionesHerramienta(argc, argv, "generar_base_main", kUso, {{"--db", &db}, {"--out", &salida}});
    if (fin >= 0)
        return fin;
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz("/", "/");
    CFicheroBaseDatos raiz;
    const bool leida = raiz.leer(std::filesystem::absolute(db).string().c_str());
    CSistemaFicheros::cerrarTodo();
    if (!leida) {
        std::fprintf(stderr, "generar_base_main: %s: %s\n", db.c_str(), raiz.getError().c_str());
        return 1;
    }
    const std::string texto = componerBaseMain(*raiz.getBaseDatos());
    const std::filesystem::path ruta = std::filesystem::path(salida) / kFicheroBaseMain;
    std::error_code ec;
    std::filesystem::create_directories(ruta.parent_path(), ec);
    // Written whole beside the old script, then put in its place.
    const std::string temporal = ruta.string() + ".tmp";
    {
        std::ofstream f(temporal, std::ios::binary | std::ios::trunc);
        f << texto;
        if (!f.flush()) {
            std::fprintf(stderr, "generar_base_main: cannot write %s\n", temporal.c_str());
            return 1;
        }
    }
    std::filesystem::rename(temporal, ruta, ec);
    if (ec) {
        std::filesystem::remove(temporal, ec);
        std::fprintf(stderr, "generar_base_main: cannot write %s\n", ruta.string().c_str());
        return 1;
    }
    std::printf("%s: database browser script\n", ruta.string().c_str());
    return 0;
}
