/*
 * Builds one manager script from the game database. It reads the database named by --db through
 * the file layer and has the tool's own componer turn it into text. It then writes that text to
 * the tool's path under --out, by way of a temporary file renamed over the old one.
 */
#include "tools/script_desde_bd.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/sistema_ficheros.h"
#include "season/fichero_base_datos.h"
#include "tools/opciones_herramienta.h"

int ejecutarScriptDesdeBd(int argc, char** argv, const TScriptDesdeBd& s)
{
    std::string db, salida;
    const int fin = leerOpcionesHerramienta(argc, argv, s.herramienta, s.uso, {{"--db", &db}, {"--out", &salida}});
    // A nonnegative value is the exit code the option reader settled on; only a negative one goes
    // on.
    if (fin >= 0)
        return fin;
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz("/", "/");
    CFicheroBaseDatos raiz;
    const bool leida = raiz.leer(std::filesystem::absolute(db).string().c_str());
    CSistemaFicheros::cerrarTodo();
    if (!leida) {
        std::fprintf(stderr, "%s: %s: %s\n", s.herramienta, db.c_str(), raiz.getError().c_str());
        return 1;
    }
    const std::string texto = s.componer(*raiz.getBaseDatos());
    const std::filesystem::path ruta = std::filesystem::path(salida) / s.fichero;
    std::error_code ec;
    // A folder that cannot be made is not reported here; the write below then fails and says so.
    std::filesystem::create_directories(ruta.parent_path(), ec);
    // Written whole beside the old script, then put in its place.
    const std::string temporal = ruta.string() + ".tmp";
    {
        std::ofstream f(temporal, std::ios::binary | std::ios::trunc);
        f << texto;
        if (!f.flush()) {
            std::fprintf(stderr, "%s: cannot write %s\n", s.herramienta, temporal.c_str());
            return 1;
        }
    }
    std::filesystem::rename(temporal, ruta, ec);
    if (ec) {
        std::filesystem::remove(temporal, ec);
        std::fprintf(stderr, "%s: cannot write %s\n", s.herramienta, ruta.string().c_str());
        return 1;
    }
    std::printf("%s: %s\n", ruta.string().c_str(), s.descripcion);
    return 0;
}
