/*
 * Maps registry keys onto the sections of one profile file, with no state kept between calls. Each
 * call first resolves the file through rutaFicheroRegistro, then compares key paths only after
 * normalizar, so case, either separator and stray blanks do not matter. Reads and writes go
 * through seccionDe, which uses the section as the file spells it, so a value is written into a
 * matching section rather than under a new spelling. abrirSubclave only checks the file and
 * extends the path; claveRaiz needs no file at all.
 */
#include "platform/registro.h"

#include "platform/ficheros.h"
#include "platform/perfil.h"

#include <cstdlib>

namespace plataforma {

namespace {

constexpr const char* kCarpetaConfiguracion = "rodalia/";
constexpr const char* kFicheroRegistro = "registry.ini";

// '\' as '/', no empty components, and no blank or separator at either end (the file's section names are read
// trimmed): " A\\B//C\t/\r" -> "A/B/C".
std::string normalizar(std::string_view ruta)
{
    std::string r;
    for (char c : ruta) {
        if (c == '\\')
            c = '/';
        // Runs of separators collapse to one; '\' is turned into '/' first, so "A\\/B" also gives
        // "A/B".
        if (c == '/' && !r.empty() && r.back() == '/')
            continue;
        r += c;
    }
    constexpr std::string_view kFinales = " \t\r\n/";
    const size_t inicio = r.find_first_not_of(kFinales);
    if (inicio == std::string::npos)
        return {};
    // find_last_not_of cannot return npos here, because inicio already found a character that is
    // not trimmed.
    return r.substr(inicio, r.find_last_not_of(kFinales) - inicio + 1);
}

bool esSeparador(char c)
{
    return c == '/' || c == '\\';
}

// The file's spelling of the section of that key, if the file has one.
std::optional<std::string> seccionDe(const std::string& fichero, const ClaveRegistro& clave)
{
    const std::string buscada = normalizar(clave.ruta);
    std::optional<std::string> encontrada;
    // One pass that stops at the first match: a registry of many keys stays linear.
    recorrerSeccionesPerfil(fichero, [&](std::string_view s) {
        // Returning true goes on to the next section; returning false after a match ends the walk.
        if (!igualesSinMayusculas(normalizar(s), buscada))
            return true;
        encontrada = std::string(s);
        return false;
    });
    return encontrada;
}

} // namespace

std::string rutaFicheroRegistro()
{
    // The variable wins over everything else, whatever path it holds; an empty value counts as
    // unset.
    const char* elegido = std::getenv(kVariableRegistro);
    if (elegido && *elegido)
        return elegido;
    std::string carpeta;
    // A relative XDG_CONFIG_HOME is ignored in favour of HOME.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        carpeta = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        carpeta = std::string(home) + "/.config";
    else
        return {};
    // carpeta is never empty here, so back() is valid; this keeps "/cfg" and "/cfg/" from giving
    // different paths.
    if (carpeta.back() != '/')
        carpeta += '/';
    return carpeta + kCarpetaConfiguracion + kFicheroRegistro;
}

ClaveRegistro claveRaiz(RaizRegistro raiz)
{
    switch (raiz) {
    case RaizRegistro::ClasesRaiz:
        return {"HKEY_CLASSES_ROOT"};
    case RaizRegistro::UsuarioActual:
        return {"HKEY_CURRENT_USER"};
    case RaizRegistro::MaquinaLocal:
        return {"HKEY_LOCAL_MACHINE"};
    case RaizRegistro::Usuarios:
        return {"HKEY_USERS"};
    }
    // Reached only for a value outside the enum; the empty path it returns is refused by
    // abrirSubclave and escribirValorRegistro.
    return {};
}

bool abrirSubclave(const ClaveRegistro& padre, std::string_view nombre, ClaveRegistro& clave)
{
    if (nombre.empty() || padre.ruta.empty())
        return false;
    for (char c : nombre)
        if (esSeparador(c))
            return false;
    const std::string ruta = normalizar(padre.ruta + "/" + std::string(nombre));
    const std::string fichero = rutaFicheroRegistro();
    if (fichero.empty())
        return false;
    bool existe = false;
    recorrerSeccionesPerfil(fichero, [&](std::string_view s) {
        const std::string seccion = normalizar(s);
        // The match covers whole components only: a section "A/B/C" proves that "A/B" exists, but
        // "A/BC" does not.
        existe = seccion.size() >= ruta.size() &&
                 igualesSinMayusculas(std::string_view(seccion).substr(0, ruta.size()), ruta) &&
                 (seccion.size() == ruta.size() || seccion[ruta.size()] == '/');
        return !existe;
    });
    if (existe)
        clave.ruta = ruta;
    return existe;
}

std::optional<std::string> leerValorRegistro(const ClaveRegistro& clave, std::string_view nombre)
{
    const std::string fichero = rutaFicheroRegistro();
    if (fichero.empty() || nombre.empty())
        return std::nullopt;
    const std::optional<std::string> seccion = seccionDe(fichero, clave);
    if (!seccion)
        return std::nullopt;
    return leerPerfil(fichero, *seccion, nombre);
}

bool escribirValorRegistro(const ClaveRegistro& clave, std::string_view nombre, std::string_view valor)
{
    const std::string fichero = rutaFicheroRegistro();
    if (fichero.empty() || clave.ruta.empty())
        return false;
    // The configuration folder may not exist yet: make every folder on the way.
    for (size_t barra = fichero.find('/', 1); barra != std::string::npos; barra = fichero.find('/', barra + 1))
        crearCarpeta(fichero.substr(0, barra));
    const std::optional<std::string> seccion = seccionDe(fichero, clave);
    // With no matching section, the normalised key path becomes the name of the new section.
    return escribirPerfil(fichero, seccion ? *seccion : normalizar(clave.ruta), nombre, valor);
}

} // namespace plataforma
