#include "platform/perfil.h"

#include "platform/ficheros.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace plataforma {

namespace {

constexpr std::string_view kBlancos = " \t\r\n";

std::string_view recortar(std::string_view s)
{
    const size_t inicio = s.find_first_not_of(kBlancos);
    if (inicio == std::string_view::npos)
        return {};
    const size_t fin = s.find_last_not_of(kBlancos);
    return s.substr(inicio, fin - inicio + 1);
}

std::string_view quitarComillas(std::string_view v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

enum class TipoLinea { Otra, Seccion, Clave };

// One line of the file: its raw bytes (line break included) and what it says.
struct Linea {
    std::string crudo;
    TipoLinea tipo = TipoLinea::Otra;
    std::string nombre; // section or key name, trimmed
    std::string valor;  // key value, trimmed and unquoted

    bool enBlanco() const { return recortar(crudo).empty(); }
};

Linea analizar(std::string crudo)
{
    Linea l;
    l.crudo = std::move(crudo);
    const std::string_view t = recortar(l.crudo);
    if (t.empty() || t.front() == ';')
        return l;
    if (t.front() == '[') {
        const size_t cierre = t.find(']');
        l.tipo = TipoLinea::Seccion;
        l.nombre = recortar(t.substr(1, cierre == std::string_view::npos ? std::string_view::npos : cierre - 1));
        return l;
    }
    const size_t igual = t.find('=');
    if (igual == std::string_view::npos)
        return l;
    const std::string_view clave = recortar(t.substr(0, igual));
    if (clave.empty())
        return l;
    l.tipo = TipoLinea::Clave;
    l.nombre = clave;
    l.valor = quitarComillas(recortar(t.substr(igual + 1)));
    return l;
}

// The file's lines: none for a missing file, nullopt when it is there but cannot be read (a write must not
// replace what it could not read).
std::optional<std::vector<Linea>> leerLineas(std::string_view ruta)
{
    std::vector<Linea> lineas;
    if (tipoEntrada(ruta) == TipoEntrada::Ninguna)
        return lineas;
    std::FILE* f = abrirFicheroC(ruta, "rb");
    if (!f)
        return std::nullopt;
    std::string texto;
    char bloque[4096];
    size_t n;
    while ((n = std::fread(bloque, 1, sizeof bloque, f)) > 0)
        texto.append(bloque, n);
    const bool error = std::ferror(f) != 0;
    std::fclose(f);
    if (error)
        return std::nullopt;
    size_t inicio = 0;
    while (inicio < texto.size()) {
        size_t fin = texto.find('\n', inicio);
        fin = fin == std::string::npos ? texto.size() : fin + 1;
        lineas.push_back(analizar(texto.substr(inicio, fin - inicio)));
        inicio = fin;
    }
    return lineas;
}

// Index of the first section of that name, or lineas.size().
size_t buscarSeccion(const std::vector<Linea>& lineas, std::string_view seccion)
{
    for (size_t i = 0; i < lineas.size(); ++i)
        if (lineas[i].tipo == TipoLinea::Seccion && igualesSinMayusculas(lineas[i].nombre, seccion))
            return i;
    return lineas.size();
}

// One past the last line of the section that starts at inicio.
size_t finSeccion(const std::vector<Linea>& lineas, size_t inicio)
{
    size_t i = inicio + 1;
    while (i < lineas.size() && lineas[i].tipo != TipoLinea::Seccion)
        ++i;
    return i;
}

// Index of the first key of that name in the section that starts at inicio, or the section's end.
size_t buscarClave(const std::vector<Linea>& lineas, size_t inicio, std::string_view clave)
{
    const size_t fin = finSeccion(lineas, inicio);
    for (size_t i = inicio + 1; i < fin; ++i)
        if (lineas[i].tipo == TipoLinea::Clave && igualesSinMayusculas(lineas[i].nombre, clave))
            return i;
    return fin;
}

bool nombreValido(std::string_view nombre, std::string_view prohibidos)
{
    return !nombre.empty() && nombre.find_first_of(prohibidos) == std::string_view::npos;
}

// Writes the text beside the file and renames it over the file.
bool reemplazarFichero(std::string_view ruta, const std::string& texto)
{
    const std::string real = rutaReal(ruta);
    std::string temporal = real + ".XXXXXX";
    const int fd = ::mkstemp(temporal.data());
    if (fd == -1)
        return false;
    struct stat st {};
    ::fchmod(fd, ::stat(real.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    bool bien = true;
    size_t escrito = 0;
    while (bien && escrito < texto.size()) {
        const ssize_t n = ::write(fd, texto.data() + escrito, texto.size() - escrito);
        if (n > 0)
            escrito += static_cast<size_t>(n);
        else
            bien = false;
    }
    bien = ::close(fd) == 0 && bien;
    if (bien && renombrarFichero(temporal, real))
        return true;
    ::unlink(temporal.c_str());
    return false;
}

} // namespace

std::optional<std::string> leerPerfil(std::string_view ruta, std::string_view seccion, std::string_view clave)
{
    seccion = recortar(seccion);
    clave = recortar(clave);
    const std::vector<Linea> lineas = leerLineas(ruta).value_or(std::vector<Linea>{});
    const size_t s = buscarSeccion(lineas, seccion);
    if (s == lineas.size())
        return std::nullopt;
    const size_t i = buscarClave(lineas, s, clave);
    if (i == finSeccion(lineas, s))
        return std::nullopt;
    return lineas[i].valor;
}

std::string leerPerfil(
    std::string_view ruta, std::string_view seccion, std::string_view clave, std::string_view porDefecto)
{
    std::optional<std::string> valor = leerPerfil(ruta, seccion, clave);
    return valor ? std::move(*valor) : std::string(porDefecto);
}

std::vector<std::string> seccionesPerfil(std::string_view ruta)
{
    std::vector<std::string> nombres;
    for (const Linea& l : leerLineas(ruta).value_or(std::vector<Linea>{})) {
        if (l.tipo != TipoLinea::Seccion)
            continue;
        bool repetida = false;
        for (const std::string& n : nombres)
            repetida = repetida || igualesSinMayusculas(n, l.nombre);
        if (!repetida)
            nombres.push_back(l.nombre);
    }
    return nombres;
}

bool escribirPerfil(std::string_view ruta, std::string_view seccion, std::string_view clave, std::string_view valor)
{
    seccion = recortar(seccion);
    clave = recortar(clave);
    if (!nombreValido(seccion, "]\r\n") || !nombreValido(clave, "=\r\n") || clave.front() == '[' ||
        clave.front() == ';' || valor.find_first_of("\r\n") != std::string_view::npos)
        return false;

    std::optional<std::vector<Linea>> leidas = leerLineas(ruta);
    if (!leidas)
        return false;
    std::vector<Linea>& lineas = *leidas;
    // New lines take the file's own line break.
    std::string salto = "\n";
    if (!lineas.empty() && lineas.front().crudo.ends_with("\r\n"))
        salto = "\r\n";
    auto nueva = [&](std::string_view texto) {
        Linea l;
        l.crudo = std::string(texto) + salto;
        return l;
    };
    auto terminarUltima = [&] {
        if (!lineas.empty() && !lineas.back().crudo.ends_with('\n'))
            lineas.back().crudo += salto;
    };

    const std::string par = std::string(clave) + "=" + std::string(valor);
    const size_t s = buscarSeccion(lineas, seccion);
    if (s == lineas.size()) {
        terminarUltima();
        if (!lineas.empty() && !lineas.back().enBlanco())
            lineas.push_back(nueva(""));
        lineas.push_back(nueva("[" + std::string(seccion) + "]"));
        lineas.push_back(nueva(par));
    } else {
        const size_t fin = finSeccion(lineas, s);
        const size_t i = buscarClave(lineas, s, clave);
        if (i < fin) {
            Linea& l = lineas[i];
            const bool conSalto = l.crudo.ends_with('\n');
            const std::string finLinea = l.crudo.ends_with("\r\n") ? "\r\n" : (conSalto ? "\n" : "");
            l.crudo = l.nombre + "=" + std::string(valor) + finLinea;
        } else {
            // After the section's last non-blank line, so blank lines before the next section stay there.
            size_t despues = fin;
            while (despues > s + 1 && lineas[despues - 1].enBlanco())
                --despues;
            if (!lineas[despues - 1].crudo.ends_with('\n'))
                lineas[despues - 1].crudo += salto;
            lineas.insert(lineas.begin() + static_cast<std::ptrdiff_t>(despues), nueva(par));
        }
    }

    std::string texto;
    for (const Linea& l : lineas)
        texto += l.crudo;
    return reemplazarFichero(ruta, texto);
}

} // namespace plataforma
