/*
 * Holds the single error hook in a function-local static and sends every report through it when
 * one is installed. A registry installs a recording hook when built and puts the previous one back
 * when destroyed, so nested registries must end in reverse order.
 */
#include "core/informe_error.h"

#include "core/formato.h"

#include <cstdarg>

namespace {
GanchoError& gancho()
{
    static GanchoError g;
    return g;
}
} // namespace

void reportarError(std::string_view texto)
{
    if (gancho())
        gancho()(texto);
}

void reportarErrorFormato(const char* formato, ...)
{
    // With no hook installed, the text is never composed.
    if (!gancho())
        return;
    std::string texto;
    va_list args;
    va_start(args, formato);
    anadirFormatoV(texto, formato, args);
    va_end(args);
    gancho()(texto);
}

GanchoError instalarGanchoError(GanchoError nuevo)
{
    GanchoError anterior = std::move(gancho());
    gancho() = std::move(nuevo);
    return anterior;
}

bool hayGanchoError()
{
    return static_cast<bool>(gancho());
}

CRegistroErrores::CRegistroErrores()
{
    anterior_ = instalarGanchoError([this](std::string_view t) { textos_.emplace_back(t); });
}

CRegistroErrores::~CRegistroErrores()
{
    instalarGanchoError(std::move(anterior_));
}

bool CRegistroErrores::contiene(std::string_view parte) const
{
    for (const auto& t : textos_)
        if (t.find(parte) != std::string::npos)
            return true;
    return false;
}
