// muestrario [--data FOLDER] [--script FILE] [--tree]: the control gallery. Shows a GUI definition script (the
// gallery's by default) in an 800 x 600 window and prints every event its controls send; F8 writes a screenshot
// into the install folder, Esc quits. Without a display, or with --tree, it builds the script headless and prints
// the built tree.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/sistema_ficheros.h"
#include "core/tabla_textos.h"
#include "tools/muestrario.h"

namespace {

const char* const kUso =
    "usage: muestrario [--data FOLDER] [--script FILE] [--tree]\n"
    "  Shows the GUI definition script FILE (default %s, inside the install folder\n"
    "  FOLDER, default " RODALIA_INSTALL_DIR ") in an 800 x 600 window and prints one line per control event.\n"
    "  F8 writes a screenshot into FOLDER; Esc quits. With --tree, or when no window can be opened, the script is\n"
    "  built without a display and the tree of controls is printed instead.\n";

void imprimir(const std::string& linea)
{
    std::printf("%s\n", linea.c_str());
    std::fflush(stdout);
}

// The install folder's data folders as the game maps them, and the folder itself for what is written.
bool prepararRaices(const std::string& carpeta)
{
    if (!CSistemaFicheros::activar())
        return false;
    bool bien = CSistemaFicheros::agregarRaiz((carpeta + "/").c_str(), "./");
    for (const char* sub : {"gfx/", "snd/", "scripts/", "db/"})
        bien = CSistemaFicheros::agregarRaiz((carpeta + "/" + sub).c_str(), sub) && bien;
    return bien;
}

} // namespace

int main(int argc, char** argv)
{
    std::string carpeta = RODALIA_INSTALL_DIR;
    std::string guion = kGuionMuestrario;
    bool soloArbol = false;
    for (int i = 1; i < argc; ++i) {
        const std::string opcion = argv[i];
        if (opcion == "--help") {
            std::printf(kUso, kGuionMuestrario);
            return 0;
        }
        if (opcion == "--tree") {
            soloArbol = true;
        } else if ((opcion == "--data" || opcion == "--script") && i + 1 < argc) {
            (opcion == "--data" ? carpeta : guion) = argv[++i];
        } else {
            std::fprintf(stderr, "muestrario: unknown option or missing value: %s\n", opcion.c_str());
            std::fprintf(stderr, kUso, kGuionMuestrario);
            return 1;
        }
    }
    carpeta = std::filesystem::absolute(carpeta).lexically_normal().string();
    if (!prepararRaices(carpeta)) {
        std::fprintf(stderr, "muestrario: %s: the install folder cannot be used\n", carpeta.c_str());
        return 1;
    }
    CTablaTextos::cargar((carpeta + "/" + CTablaTextos::kFichero).c_str());

    CSesionMuestrario sesion;
    std::string error;
    bool conVentana = !soloArbol && sesion.iniciar(true, error);
    if (!soloArbol && !conVentana)
        std::fprintf(stderr, "muestrario: %s; building the script without a display\n", error.c_str());
    if (!conVentana && !sesion.iniciar(false, error)) {
        std::fprintf(stderr, "muestrario: %s\n", error.c_str());
        return 1;
    }
    int codigo = 0;
    {
        CMuestrario muestrario(imprimir);
        if (!muestrario.cargar(guion.c_str())) {
            std::fprintf(stderr, "muestrario: %s: the script cannot be read\n", guion.c_str());
            codigo = 1;
        } else if (!conVentana) {
            std::printf("%s", muestrario.arbol().c_str());
        } else {
            while (sesion.frame()) {
            }
        }
    }
    sesion.terminar();
    CTablaTextos::liberar();
    CSistemaFicheros::cerrarTodo();
    return codigo;
}
