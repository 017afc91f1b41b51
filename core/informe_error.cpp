#include "core/informe_error.h"

#include <cstdarg>
#include <cstdio>

namespace {
GanchoError& gancho() {
    static GanchoError g;
    return g;
}
}  // namespace

void reportarError(std::string_view texto) {
    if (gancho()) gancho()(texto);
}

void reportarErrorFormato(const char* formato, ...) {
    if (!gancho()) return;
    va_list args;
    va_start(args, formato);
    va_list copia;
    va_copy(copia, args);
    const int n = std::vsnprintf(nullptr, 0, formato, copia);
    va_end(copia);
    std::string texto(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(texto.data(), texto.size() + 1, formato, args);
    va_end(args);
    gancho()(texto);
}

GanchoError instalarGanchoError(GanchoError nuevo) {
    GanchoError anterior = std::move(gancho());
    gancho() = std::move(nuevo);
    return anterior;
}

bool hayGanchoError() { return static_cast<bool>(gancho()); }

CRegistroErrores::CRegistroErrores() {
    anterior_ = instalarGanchoError([this](std::string_view t) { textos_.emplace_back(t); });
}

CRegistroErrores::~CRegistroErrores() { instalarGanchoError(std::move(anterior_)); }

bool CRegistroErrores::contiene(std::string_view parte) const {
    for (const auto& t : textos_)
        if (t.find(parte) != std::string::npos) return true;
    return false;
}
