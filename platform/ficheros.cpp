/*
 * Maps the data files' case-insensitive, backslash-separated paths onto a POSIX file system and
 * wraps the plain and buffered file calls on the result. Every function here that takes a path
 * passes it through rutaReal first. rutaReal tries the path as spelt and otherwise walks it
 * component by component, looking each missing one up in a case-folded listing of its folder.
 * Those listings live in one process-wide cache, refreshed when a folder's modification time
 * changes. The same Windows-1252 folding serves comparison, path resolution and wildcard matching.
 */
#include "platform/ficheros.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <unordered_map>

namespace plataforma {

// Adding 32 maps 'A'..'Z' and À..Þ onto their lower-case forms. The four capitals outside that
// block are mapped one by one, e.g. 0x8A to 0x9A.
unsigned char plegarMayusculas(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    // Windows-1252 capitals: À..Þ but the multiplication sign, and Š Œ Ž Ÿ.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

// Folded bytes are compared as unsigned values up to the shorter length. When one text is a prefix
// of the other the shorter sorts first, so "ab" against "ABC" gives -1.
int compararSinMayusculas(std::string_view a, std::string_view b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const int x = plegarMayusculas(static_cast<unsigned char>(a[i]));
        const int y = plegarMayusculas(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool igualesSinMayusculas(std::string_view a, std::string_view b)
{
    // Folding never changes length, so differing sizes settle it before any byte is folded.
    return a.size() == b.size() && compararSinMayusculas(a, b) == 0;
}

namespace {

// A folded copy: the key under which listing names are stored and looked up.
std::string plegar(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(plegarMayusculas(static_cast<unsigned char>(c)));
    return r;
}

// Folder listings keyed by folder path, refreshed when the folder's modification time changes, so that a path is
// not a directory scan per component each time it is resolved.
struct Listado {
    struct timespec mtime {};
    std::unordered_map<std::string, std::string> porNombrePlegado;
};

std::unordered_map<std::string, Listado>& cacheListados()
{
    // Built on first use and kept for the whole process, shared by every call.
    static std::unordered_map<std::string, Listado> cache;
    return cache;
}

// Returns the cached listing of a folder ("" meaning the current one), or null when it is not a
// directory or cannot be opened. A hit needs the cached mtime to match to the nanosecond;
// otherwise the folder is read again.
const Listado* listado(const std::string& carpeta)
{
    struct stat st {};
    const std::string abrir = carpeta.empty() ? std::string(".") : carpeta;
    if (::stat(abrir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return nullptr;
    auto& cache = cacheListados();
    auto it = cache.find(abrir);
    if (it != cache.end() && it->second.mtime.tv_sec == st.st_mtim.tv_sec &&
        it->second.mtime.tv_nsec == st.st_mtim.tv_nsec)
        return &it->second;
    DIR* d = ::opendir(abrir.c_str());
    if (!d)
        return nullptr;
    Listado nuevo;
    nuevo.mtime = st.st_mtim;
    while (dirent* e = ::readdir(d)) {
        std::string nombre = e->d_name;
        if (nombre == "." || nombre == "..")
            continue;
        // Two names differing only in case: keep the first; an exact match is tried before the listing anyway.
        nuevo.porNombrePlegado.emplace(plegar(nombre), nombre);
    }
    ::closedir(d);
    // Assigning over an existing entry replaces a stale listing in place.
    return &(cache[abrir] = std::move(nuevo));
}

bool existeExacto(const std::string& ruta)
{
    struct stat st {};
    // lstat, so a dangling symbolic link still counts as existing under its own spelling.
    return ::lstat(ruta.c_str(), &st) == 0;
}

} // namespace

// Example: "Data\Cars\X.bmp" with data/cars/x.bmp on disk. The exact lstat fails, so the walk
// finds "data" in the listing of ".", "cars" in "data/" and "x.bmp" in "data/cars/", giving
// "data/cars/x.bmp".
std::string rutaReal(std::string_view ruta)
{
    std::string limpia(ruta);
    for (char& c : limpia)
        if (c == '\\')
            c = '/';
    // Most paths are spelt as on disk: one lstat instead of one per component. Each folder on the way then exists
    // as spelt too, so the walk below would keep every component as it stands (it only drops doubled separators).
    if (limpia.find("//") == std::string::npos && existeExacto(limpia))
        return limpia;

    std::string resultado;
    size_t i = 0;
    // A leading '/' keeps the result absolute; the first component is then looked up in the
    // listing of "/".
    if (!limpia.empty() && limpia[0] == '/') {
        resultado.push_back('/');
        i = 1;
    }
    // Once a component is found neither as spelt nor under another case, nothing below it can
    // exist, so the rest is appended as given.
    bool resolviendo = true;
    while (i < limpia.size()) {
        size_t fin = limpia.find('/', i);
        if (fin == std::string::npos)
            fin = limpia.size();
        std::string componente = limpia.substr(i, fin - i);
        const bool separador = fin < limpia.size();
        // At the last component fin is the size, so i passes the end and the loop stops.
        i = fin + 1;
        if (componente.empty())
            continue; // doubled separator
        // '.' and '..' are appended without a lookup; listado never holds them.
        if (resolviendo && componente != "." && componente != "..") {
            const std::string exacta = resultado + componente;
            if (!existeExacto(exacta)) {
                const std::string* enDisco = nullptr;
                if (const Listado* l = listado(resultado)) {
                    auto it = l->porNombrePlegado.find(plegar(componente));
                    if (it != l->porNombrePlegado.end())
                        enDisco = &it->second;
                }
                if (enDisco)
                    componente = *enDisco;
                else
                    resolviendo = false;
            }
        }
        resultado += componente;
        if (separador)
            resultado += '/';
    }
    return resultado;
}

TipoEntrada tipoEntrada(std::string_view ruta)
{
    struct stat st {};
    // stat follows symbolic links, so a link to a folder is Carpeta and a dangling link Ninguna.
    if (::stat(rutaReal(ruta).c_str(), &st) != 0)
        return TipoEntrada::Ninguna;
    return S_ISDIR(st.st_mode) ? TipoEntrada::Carpeta : TipoEntrada::Fichero;
}

int abrirFichero(std::string_view ruta, bool escritura, bool crear)
{
    // O_TRUNC empties an existing file; mode 0644 applies only when the file is created, less the
    // umask.
    int flags = escritura ? O_RDWR : O_RDONLY;
    if (crear)
        flags |= O_CREAT | O_TRUNC;
    const int fd = ::open(rutaReal(ruta).c_str(), flags | O_CLOEXEC, 0644);
    if (fd == -1)
        return -1;
    struct stat st {};
    // POSIX lets a directory be opened read-only, so fstat rejects one here and only files get
    // handles.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// read may return fewer bytes than asked, hence the loop; it stops early at end of file. An error
// after some bytes returns the count so far, so -1 means nothing was read.
long leerFichero(int handle, void* buffer, unsigned long n)
{
    if (handle < 0)
        return -1;
    unsigned long total = 0;
    auto* p = static_cast<char*>(buffer);
    while (total < n) {
        const ssize_t r = ::read(handle, p + total, n - total);
        if (r < 0)
            return total ? static_cast<long>(total) : -1;
        if (r == 0)
            break;
        total += static_cast<unsigned long>(r);
    }
    return static_cast<long>(total);
}

long escribirFichero(int handle, const void* buffer, unsigned long n)
{
    if (handle < 0)
        return -1;
    unsigned long total = 0;
    auto* p = static_cast<const char*>(buffer);
    while (total < n) {
        const ssize_t r = ::write(handle, p + total, n - total);
        // A write returning 0 ends the loop like an error so it cannot spin; bytes already written
        // are still reported.
        if (r <= 0)
            return total ? static_cast<long>(total) : -1;
        total += static_cast<unsigned long>(r);
    }
    return static_cast<long>(total);
}

long long posicionarFichero(int handle, int origen, long long desplazamiento)
{
    if (handle < 0)
        return -1;
    // Any origen other than 1 or 2 is taken as the start.
    const int whence = origen == 1 ? SEEK_CUR : origen == 2 ? SEEK_END : SEEK_SET;
    return ::lseek(handle, desplazamiento, whence);
}

void cerrarFichero(int handle)
{
    if (handle >= 0)
        ::close(handle);
}

std::FILE* abrirFicheroC(std::string_view ruta, const char* modo)
{
    const std::string real = rutaReal(ruta);
    // Folders are refused before fopen, so a folder never yields a stream.
    if (tipoEntrada(real) == TipoEntrada::Carpeta)
        return nullptr;
    return std::fopen(real.c_str(), modo);
}

long long tamanoFicheroC(std::FILE* fichero)
{
    struct stat st;
    if (fichero == nullptr || fstat(fileno(fichero), &st) != 0)
        return -1;
    return static_cast<long long>(st.st_size);
}

// Example: "CAR1.BMP" against "car?.b*". C, A, R match folded, '?' takes '1', and '.' and 'b'
// match. The '*' then records its place, and each remaining letter backtracks to just past it with
// the mark one further until the name ends.
bool coincidePatron(std::string_view nombre, std::string_view patron)
{
    // Iterative wildcard match with one backtrack point for the last '*'.
    size_t n = 0, p = 0, estrella = std::string_view::npos, marca = 0;
    while (n < nombre.size()) {
        if (p < patron.size() && patron[p] == '*') {
            estrella = p++;
            marca = n;
        } else if (p < patron.size() &&
                   (patron[p] == '?' || plegarMayusculas(static_cast<unsigned char>(patron[p])) ==
                                            plegarMayusculas(static_cast<unsigned char>(nombre[n])))) {
            ++p;
            ++n;
        } else if (estrella != std::string_view::npos) {
            p = estrella + 1;
            n = ++marca;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "a*" matches "a"; an empty pattern matches only an
    // empty name.
    while (p < patron.size() && patron[p] == '*')
        ++p;
    return p == patron.size();
}

// Only the folder path is resolved. Names come back as the disk spells them, in readdir order. A
// folder that cannot be opened gives an empty list.
std::vector<std::string> listarCarpeta(std::string_view carpeta, std::string_view patron)
{
    std::vector<std::string> nombres;
    std::string real = rutaReal(carpeta);
    DIR* d = ::opendir(real.empty() ? "." : real.c_str());
    if (!d)
        return nombres;
    while (dirent* e = ::readdir(d)) {
        std::string_view nombre = e->d_name;
        if (nombre == "." || nombre == "..")
            continue;
        if (coincidePatron(nombre, patron))
            nombres.emplace_back(nombre);
    }
    ::closedir(d);
    return nombres;
}

bool crearCarpeta(std::string_view ruta)
{
    const std::string real = rutaReal(ruta);
    // A folder that already exists counts as success: after a failed mkdir, what is there is
    // checked.
    return ::mkdir(real.c_str(), 0755) == 0 || tipoEntrada(real) == TipoEntrada::Carpeta;
}

bool borrarFichero(std::string_view ruta)
{
    return ::unlink(rutaReal(ruta).c_str()) == 0;
}

bool renombrarFichero(std::string_view origen, std::string_view destino)
{
    // Both paths are resolved first. A destino that does not exist keeps its missing components as
    // given.
    return std::rename(rutaReal(origen).c_str(), rutaReal(destino).c_str()) == 0;
}

} // namespace plataforma
