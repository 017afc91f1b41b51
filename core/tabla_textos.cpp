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

// Sorted by code, descending; null while no table exists.
std::unique_ptr<std::vector<std::pair<unsigned, std::string>>> tabla;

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
        int c;
        while ((c = siguiente()) >= 0) {
            if (c == '\n') {
                linea.push_back('\n');
                return true;
            }
            if (c == '\r') {
                linea.push_back('\r');
                if (mirar() == '\n')
                    linea.push_back(static_cast<char>(siguiente()));
                return true;
            }
            linea.push_back(static_cast<char>(c));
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

void leerLinea(const std::string& linea, std::vector<std::pair<unsigned, std::string>>& entradas)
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
    const size_t fin = linea.find_first_of("\r\n", i);
    entradas.emplace_back(codigo, linea.substr(i, fin == std::string::npos ? std::string::npos : fin - i));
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

    auto entradas = std::make_unique<std::vector<std::pair<unsigned, std::string>>>();
    LectorLineas lector(handle);
    std::string linea;
    while (lector.leer(linea))
        leerLinea(linea, *entradas);
    plataforma::cerrarFichero(handle);

    // The first definition of a code wins: a stable sort keeps it ahead of the later ones.
    std::stable_sort(
        entradas->begin(), entradas->end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    entradas->erase(std::unique(entradas->begin(), entradas->end(),
                        [](const auto& a, const auto& b) { return a.first == b.first; }),
        entradas->end());
    tabla = std::move(entradas);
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
    const auto it = std::lower_bound(
        tabla->begin(), tabla->end(), codigo, [](const auto& entrada, unsigned c) { return entrada.first > c; });
    if (it != tabla->end() && it->first == codigo)
        return it->second.c_str();
    return marcador;
}

void CTablaTextos::liberar()
{
    tabla.reset();
}
