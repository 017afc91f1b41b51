#include "race_ai/spine/init_file.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "core/informe_error.h"
#include "core/tokenizador.h"

namespace {
std::uint64_t siguienteSerie()
{
    static std::atomic<std::uint64_t> serie{0};
    return ++serie;
}

constexpr const char* ERROR_CLAVE = "INIT-FILE ERROR: SOLICITADO IDENTIFICADOR INEXISTENTE %s";
constexpr const char* ERROR_TAMANO = "INIT-FILE ERROR: FICHERO DEMASIADO GRANDE %s";
constexpr const char* MARCA_COMENTARIO = "//";
} // namespace

CInitFile::CInitFile(const char* ruta) : serie_(siguienteSerie())
{
    // Asked before reading: a file of hundreds of megabytes would take seconds and a gigabyte to hold.
    std::error_code error;
    if (ruta && std::filesystem::file_size(ruta, error) > kMaxTamano && !error) {
        reportarErrorFormato(ERROR_TAMANO, ruta);
        return;
    }
    CTokenizadorFichero tok(ruta);
    if (!tok.cargado())
        return;
    tok.quitarComentarios(MARCA_COMENTARIO);
    cargado_ = true;
    for (;;) {
        tok.saltarBlancos();
        if (tok.fin())
            break;
        std::string clave = tok.leerIdentificador();
        if (tok.hayError()) {
            // Not an identifier: the line is skipped and the file counts as faulty.
            tok.recuperar();
            tok.leerLinea();
            cargado_ = false;
            continue;
        }
        // Blanks, an optional "=", blanks, then the rest of the line. Blank skipping stays on the line, so a
        // key with nothing behind it gets an empty value instead of the next line.
        tok.saltarEspacios();
        if (!tok.fin() && !tok.aceptarCaracter('='))
            tok.saltarEspacios();
        tok.saltarEspacios();
        std::string valor = tok.fin() ? std::string() : tok.leerLinea();
        guardar(std::move(clave), std::move(valor));
    }
}

CInitFile::CInitFile(const std::map<std::string, std::string>& valores) : cargado_(true), serie_(siguienteSerie())
{
    for (const auto& [clave, valor] : valores)
        guardar(clave, valor);
}

void CInitFile::guardar(std::string clave, std::string valor)
{
    if (valores_.find(std::string_view(clave)) != valores_.end())
        return; // the first occurrence wins
    TValor v;
    const long n = std::strtol(valor.c_str(), nullptr, 10);
    v.entero = n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
    v.real = static_cast<float>(std::strtod(valor.c_str(), nullptr));
    v.texto = std::move(valor);
    valores_.emplace(std::move(clave), std::move(v));
}

const CInitFile::TValor* CInitFile::buscar(const char* clave) const
{
    auto it = valores_.find(std::string_view(clave ? clave : ""));
    if (it != valores_.end())
        return &it->second;
    reportarErrorFormato(ERROR_CLAVE, clave ? clave : "");
    return nullptr;
}

int CInitFile::getInt(const char* clave) const
{
    const TValor* v = buscar(clave);
    return v ? v->entero : -1;
}

float CInitFile::getFloat(const char* clave) const
{
    const TValor* v = buscar(clave);
    return v ? v->real : -1.0f;
}

std::string CInitFile::getString(const char* clave) const
{
    const TValor* v = buscar(clave);
    return v ? v->texto : std::string();
}
