#include "core/tabla_textos.h"

#include "platform/ficheros.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// "?", room for a code, NUL.
char marcador[6] = {'?', 0, 0, 0, 0, 0};

// Every text, each ending in NUL, in one block (a file of millions of lines would otherwise take an allocation per
// line), and the codes with where their text starts, sorted by code, descending.
struct TTabla {
    std::string textos;
    std::vector<std::pair<unsigned, size_t>> entradas;
};
// Null while no table exists.
std::unique_ptr<TTabla> tabla;

constexpr unsigned kLongitudLinea = 1024;
constexpr unsigned kCodigoComentario = codigoTexto("****");

// Serves the file a line at a time. A line ends after LF, CR LF or a lone CR (kept in the line, as the text ends at
// the first CR or LF anyway), after kLongitudLinea bytes of text, or at the end of the file.
class LectorLineas {
public:
    explicit LectorLineas(int handle) : handle_(handle) {}

    bool leer(std::string& linea)
    {
        linea.clear();
        while (mirar() >= 0) {
            // The run of text up to a line end or the line's limit, taken from the block at once.
            const char* b = bloque_ + pos_;
            const unsigned limite = std::min(lleno_ - pos_, kLongitudLinea - static_cast<unsigned>(linea.size()));
            unsigned k = 0;
            while (k < limite && b[k] != '\n' && b[k] != '\r')
                ++k;
            linea.append(b, k);
            pos_ += k;
            if (k < limite) {
                const int c = siguiente();
                linea.push_back(static_cast<char>(c));
                if (c == '\r' && mirar() == '\n')
                    linea.push_back(static_cast<char>(siguiente()));
                return true;
            }
            if (linea.size() == kLongitudLinea)
                return true;
        }
        return !linea.empty();
    }

private:
    int mirar()
    {
        if (pos_ == lleno_) {
            const long n = plataforma::leerFichero(handle_, bloque_, sizeof(bloque_));
            pos_ = 0;
            lleno_ = n > 0 ? static_cast<unsigned>(n) : 0;
            if (lleno_ == 0)
                return -1;
        }
        return static_cast<unsigned char>(bloque_[pos_]);
    }
    int siguiente()
    {
        const int c = mirar();
        if (c >= 0)
            ++pos_;
        return c;
    }

    int handle_;
    char bloque_[4096];
    unsigned pos_ = 0;
    unsigned lleno_ = 0;
};

void leerLinea(const std::string& linea, TTabla& t)
{
    size_t i = linea.find_first_not_of(' ');
    if (i == std::string::npos || linea.size() - i < 5)
        return;
    const unsigned codigo = codigoTexto(linea.c_str() + i);
    if (codigo == kCodigoComentario)
        return;
    i += 4;
    while (i < linea.size() && (linea[i] == ' ' || linea[i] == ';'))
        ++i;
    const size_t fin = std::min(linea.find_first_of("\r\n", i), linea.size());
    t.entradas.emplace_back(codigo, t.textos.size());
    t.textos.append(linea, i, fin - i);
    t.textos.push_back('\0');
}

} // namespace

bool CTablaTextos::cargar(const char* ruta)
{
    if (!ruta)
        return false;
    liberar();
    std::fill(std::begin(marcador) + 1, std::end(marcador), '\0');

    const int handle = plataforma::abrirFichero(ruta, false, false);
    if (handle == -1)
        return true;

    auto t = std::make_unique<TTabla>();
    auto& entradas = t->entradas;
    // The texts take at most the file's bytes: room for them at once spares copying a large file's texts as the
    // block grows (past 64 MiB it grows as it must).
    const long long tamano = plataforma::posicionarFichero(handle, 2, 0);
    plataforma::posicionarFichero(handle, 0, 0);
    if (tamano > 0)
        t->textos.reserve(static_cast<size_t>(std::min(tamano, 64LL << 20)));
    LectorLineas lector(handle);
    std::string linea;
    while (lector.leer(linea))
        leerLinea(linea, *t);
    plataforma::cerrarFichero(handle);

    // The first definition of a code wins: a stable sort keeps it ahead of the later ones.
    std::stable_sort(entradas.begin(), entradas.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    entradas.erase(std::unique(entradas.begin(), entradas.end(),
                       [](const auto& a, const auto& b) { return a.first == b.first; }),
        entradas.end());
    tabla = std::move(t);
    return true;
}

const char* CTablaTextos::getTexto(unsigned codigo)
{
    if (!tabla) {
        for (int i = 0; i < 4; ++i)
            marcador[1 + i] = static_cast<char>(codigo >> (8 * (3 - i)));
        marcador[5] = '\0';
        return marcador;
    }
    const auto& entradas = tabla->entradas;
    const auto it = std::lower_bound(
        entradas.begin(), entradas.end(), codigo, [](const auto& entrada, unsigned c) { return entrada.first > c; });
    if (it != entradas.end() && it->first == codigo)
        return tabla->textos.c_str() + it->second;
    return marcador;
}

void CTablaTextos::liberar()
{
    tabla.reset();
}
