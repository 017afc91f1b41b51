/*
 * Creates a uniquely named folder with mkdtemp when constructed and removes the whole tree when
 * destroyed. The stored path ends in '/', so every other method builds its paths by plain
 * concatenation of a relative name.
 */
#include "carpeta_temporal.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <cstdlib>

namespace fs = std::filesystem;

CarpetaTemporal::CarpetaTemporal()
{
    std::string plantilla = (fs::temp_directory_path() / "rodalia-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer itself, so afterwards the string holds the
    // folder's real name.
    if (!mkdtemp(plantilla.data()))
        throw std::runtime_error("mkdtemp failed");
    ruta_ = plantilla + "/";
}

CarpetaTemporal::~CarpetaTemporal()
{
    // This overload reports failures through ec instead of throwing, which keeps the destructor
    // from throwing.
    std::error_code ec;
    fs::remove_all(ruta_, ec);
}

void CarpetaTemporal::escribir(const std::string& relativa, const std::string& contenido) const
{
    fs::path p = ruta_ + relativa;
    // Intermediate folders named in the relative path are created first, so a nested file can be
    // written in one call.
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(contenido.data(), static_cast<std::streamsize>(contenido.size()));
    if (!f)
        throw std::runtime_error("cannot write " + p.string());
}

std::string CarpetaTemporal::leer(const std::string& relativa) const
{
    // A missing file yields an empty string instead of an error.
    std::ifstream f(ruta_ + relativa, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void CarpetaTemporal::crearCarpeta(const std::string& relativa) const
{
    fs::create_directories(ruta_ + relativa);
}
