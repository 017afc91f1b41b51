#include "race_ai/init_file.h"

#include <climits>
#include <cstdlib>

#include "core/informe_error.h"
#include "core/tokenizador.h"

namespace {
constexpr const char* ERROR_CLAVE = "INIT-FILE ERROR: SOLICITADO IDENTIFICADOR INEXISTENTE %s";
constexpr const char* MARCA_COMENTARIO = "//";
} // namespace

CInitFile::CInitFile(const char* ruta)
{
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
        valores_.emplace(std::move(clave), std::move(valor)); // the first occurrence wins
    }
}

const std::string* CInitFile::buscar(const char* clave) const
{
    auto it = valores_.find(std::string_view(clave ? clave : ""));
    if (it != valores_.end())
        return &it->second;
    reportarErrorFormato(ERROR_CLAVE, clave ? clave : "");
    return nullptr;
}

int CInitFile::getInt(const char* clave) const
{
    const std::string* v = buscar(clave);
    if (!v)
        return -1;
    const long n = std::strtol(v->c_str(), nullptr, 10);
    if (n > INT_MAX)
        return INT_MAX;
    if (n < INT_MIN)
        return INT_MIN;
    return static_cast<int>(n);
}

float CInitFile::getFloat(const char* clave) const
{
    const std::string* v = buscar(clave);
    if (!v)
        return -1.0f;
    return static_cast<float>(std::strtod(v->c_str(), nullptr));
}

std::string CInitFile::getString(const char* clave) const
{
    const std::string* v = buscar(clave);
    return v ? *v : std::string();
}
