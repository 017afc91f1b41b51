#include "platform/perfil.h"

#include "platform/ficheros.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_set>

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

// What one line says; the views point into the line.
struct Analisis {
    TipoLinea tipo = TipoLinea::Otra;
    std::string_view nombre; // section or key name, trimmed
    std::string_view valor;  // key value, trimmed and unquoted
};

Analisis analizarLinea(std::string_view crudo)
{
    Analisis a;
    const std::string_view t = recortar(crudo);
    if (t.empty() || t.front() == ';')
        return a;
    if (t.front() == '[') {
        const size_t cierre = t.find(']');
        a.tipo = TipoLinea::Seccion;
        a.nombre = recortar(t.substr(1, cierre == std::string_view::npos ? std::string_view::npos : cierre - 1));
        return a;
    }
    const size_t igual = t.find('=');
    if (igual == std::string_view::npos)
        return a;
    const std::string_view clave = recortar(t.substr(0, igual));
    if (clave.empty())
        return a;
    a.tipo = TipoLinea::Clave;
    a.nombre = clave;
    a.valor = quitarComillas(recortar(t.substr(igual + 1)));
    return a;
}

// One line of the file: its raw bytes (line break included) and what it says.
struct Linea {
    std::string crudo;
    TipoLinea tipo = TipoLinea::Otra;
    std::string nombre;
    std::string valor;

    bool enBlanco() const { return recortar(crudo).empty(); }
};

Linea analizar(std::string crudo)
{
    Linea l;
    l.crudo = std::move(crudo);
    const Analisis a = analizarLinea(l.crudo);
    l.tipo = a.tipo;
    l.nombre = a.nombre;
    l.valor = a.valor;
    return l;
}

// The longest part of a line that a read looks at; the rest of a longer line is passed over.
constexpr size_t kMaxLinea = 64 * 1024;
constexpr size_t kBloqueLectura = 64 * 1024;

// Hands each line of the file (without its line feed, cut to kMaxLinea bytes) to cada until it answers false.
// A read holds one block and one line whatever the file's size, and stops where the answer is known.
template <class F>
void recorrerLineas(std::string_view ruta, F cada)
{
    if (tipoEntrada(ruta) == TipoEntrada::Ninguna)
        return;
    std::FILE* f = abrirFicheroC(ruta, "rb");
    if (!f)
        return;
    const std::unique_ptr<char[]> bloque(new char[kBloqueLectura]);
    std::string linea;
    bool seguir = true;
    size_t n;
    while (seguir && (n = std::fread(bloque.get(), 1, kBloqueLectura, f)) > 0) {
        for (size_t i = 0; seguir && i < n;) {
            const void* salto = std::memchr(bloque.get() + i, '\n', n - i);
            const size_t fin = salto ? static_cast<size_t>(static_cast<const char*>(salto) - bloque.get()) : n;
            if (linea.size() < kMaxLinea)
                linea.append(bloque.get() + i, std::min(fin - i, kMaxLinea - linea.size()));
            if (!salto)
                break;
            seguir = cada(std::string_view(linea));
            linea.clear();
            i = fin + 1;
        }
    }
    if (seguir && !linea.empty())
        cada(std::string_view(linea));
    std::fclose(f);
}

// The case-folded name, for sets of names that match without regard to case.
std::string plegado(std::string_view nombre)
{
    std::string r(nombre);
    for (char& c : r)
        c = static_cast<char>(plegarMayusculas(static_cast<unsigned char>(c)));
    return r;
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
    std::optional<std::string> valor;
    bool enSeccion = false;
    recorrerLineas(ruta, [&](std::string_view linea) {
        const Analisis a = analizarLinea(linea);
        if (a.tipo == TipoLinea::Seccion) {
            // Only the first section of that name is looked in.
            if (enSeccion)
                return false;
            enSeccion = igualesSinMayusculas(a.nombre, seccion);
        } else if (enSeccion && a.tipo == TipoLinea::Clave && igualesSinMayusculas(a.nombre, clave)) {
            valor = std::string(a.valor);
            return false;
        }
        return true;
    });
    return valor;
}

std::string leerPerfil(
    std::string_view ruta, std::string_view seccion, std::string_view clave, std::string_view porDefecto)
{
    std::optional<std::string> valor = leerPerfil(ruta, seccion, clave);
    return valor ? std::move(*valor) : std::string(porDefecto);
}

void recorrerSeccionesPerfil(std::string_view ruta, const std::function<bool(std::string_view)>& cada)
{
    recorrerLineas(ruta, [&](std::string_view linea) {
        const Analisis a = analizarLinea(linea);
        return a.tipo != TipoLinea::Seccion || cada(a.nombre);
    });
}

std::vector<std::string> seccionesPerfil(std::string_view ruta)
{
    std::vector<std::string> nombres;
    // An index of the names seen keeps a file of many sections linear.
    std::unordered_set<std::string> vistos;
    recorrerSeccionesPerfil(ruta, [&](std::string_view nombre) {
        if (vistos.insert(plegado(nombre)).second)
            nombres.emplace_back(nombre);
        return true;
    });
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
