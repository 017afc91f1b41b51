// registrar <install folder>: records the folder as the game's install folder in the registry file.
#include "platform/registro.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr const char* kUso =
    "usage: registrar INSTALL_FOLDER\n"
    "Records INSTALL_FOLDER (the game's install folder, e.g. build/install) as the folder the game starts from, in\n"
    "the registry file (RODALIA_REGISTRY, else $XDG_CONFIG_HOME/rodalia/registry.ini, else\n"
    "~/.config/rodalia/registry.ini). A folder without the game's text table (Strings.txt) is refused and nothing\n"
    "is written.\n";

// The first file the game reads from its install folder: a folder without it cannot be one.
constexpr const char* kFicheroInstalacion = "Strings.txt";

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("%s", kUso);
        return 0;
    }
    if (argc != 2 || !argv[1][0] || argv[1][0] == '-') {
        std::fprintf(stderr, "%s", kUso);
        return 2;
    }
    std::error_code error;
    const std::filesystem::path carpeta = std::filesystem::absolute(argv[1], error);
    if (error || !std::filesystem::is_regular_file(carpeta / kFicheroInstalacion, error)) {
        std::fprintf(stderr, "registrar: %s is not an install folder (it holds no %s); nothing recorded\n", argv[1],
            kFicheroInstalacion);
        return 1;
    }
    // The game puts the folder straight in front of relative paths.
    std::string ruta = carpeta.lexically_normal().string();
    if (ruta.back() != '/')
        ruta += '/';
    const auto raiz = plataforma::claveRaiz(plataforma::RaizRegistro::MaquinaLocal);
    const plataforma::ClaveRegistro clave{raiz.ruta + "/Software/Brasvent/PCRodalia"};
    if (!plataforma::escribirValorRegistro(clave, "szDirInstall", ruta)) {
        std::fprintf(
            stderr, "registrar: cannot write the registry file %s\n", plataforma::rutaFicheroRegistro().c_str());
        return 1;
    }
    return 0;
}
