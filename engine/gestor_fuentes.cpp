/*
 * The fonts live in a file-local table that crear makes and liberar destroys. Every entry point
 * checks that the table exists, so calls made before crear or after liberar draw nothing or give
 * -1 or null. An index is a position in the fonts vector, which is only appended to, so it stays
 * valid until liberar. crear also installs a text writer that sends the render device's text calls
 * to the font at the given index.
 */
#include "engine/gestor_fuentes.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>

#include "core/sistema_ficheros.h"
#include "engine/escritor_texto.h"

namespace {

struct TablaFuentes {
    // Each font is a large block: they are held apart so that a load never moves the others.
    std::vector<std::unique_ptr<CFont>> fuentes;
    std::vector<std::string> rutas;
};

std::unique_ptr<TablaFuentes> g_tabla;

CFont* fuente(int indice)
{
    if (g_tabla == nullptr || indice < 0 || std::size_t(indice) >= g_tabla->fuentes.size())
        return nullptr;
    return g_tabla->fuentes[std::size_t(indice)].get();
}

} // namespace

void CGestorFuentes::crear()
{
    if (g_tabla != nullptr)
        return;
    g_tabla = std::make_unique<TablaFuentes>();
    // The font is looked up on every call, so an index out of range draws nothing, and a missing
    // colour means white.
    setEscritorTexto([](int indice, float x, float y, std::optional<std::uint32_t> color, const char* texto) {
        if (const CFont* f = fuente(indice))
            f->escribir(x, y, texto, color.value_or(kColorFuente));
    });
}

bool CGestorFuentes::existe()
{
    return g_tabla != nullptr;
}

bool CGestorFuentes::agregarRuta(const char* carpeta)
{
    if (g_tabla == nullptr || carpeta == nullptr || *carpeta == '\0')
        return false;
    g_tabla->rutas.emplace_back(carpeta);
    return true;
}

int CGestorFuentes::cargarFuenteEn(const char* carpeta, const char* nombre)
{
    if (g_tabla == nullptr)
        return -1;
    auto& fuentes = g_tabla->fuentes;
    // esNombre compares folder plus name without ASCII case, so two spellings of one file share a
    // single index and a single load.
    for (std::size_t i = 0; i < fuentes.size(); ++i)
        if (fuentes[i]->esNombre(carpeta, nombre))
            return int(i);
    auto nueva = std::make_unique<CFont>();
    // A font that fails to load is discarded and the table is left unchanged.
    if (!nueva->cargar(carpeta, nombre))
        return -1;
    fuentes.push_back(std::move(nueva));
    return int(fuentes.size()) - 1;
}

int CGestorFuentes::cargarFuente(const char* nombre)
{
    if (g_tabla == nullptr || nombre == nullptr)
        return -1;
    // Only the first folder holding the file is tried; if loading fails there, the answer is -1
    // without trying later folders.
    for (const std::string& ruta : g_tabla->rutas)
        if (CSistemaFicheros::existeEn(ruta.c_str(), nombre))
            return cargarFuenteEn(ruta.c_str(), nombre);
    return -1;
}

void CGestorFuentes::escribir(int, int indice, float x, float y, const char* formato, ...)
{
    const CFont* f = fuente(indice);
    if (f == nullptr || formato == nullptr)
        return;
    char texto[kTamanoTextoFuente];
    va_list args;
    va_start(args, formato);
    // vsnprintf cuts longer text to kTamanoTextoFuente - 1 bytes and always terminates it.
    std::vsnprintf(texto, sizeof texto, formato, args);
    va_end(args);
    f->escribir(x, y, texto);
}

void CGestorFuentes::componerTexto(int indice, const char* texto, std::vector<CGlifo>& glifos)
{
    if (const CFont* f = fuente(indice))
        f->componer(texto, glifos);
}

void CGestorFuentes::liberar()
{
    if (g_tabla == nullptr)
        return;
    // The writer is unhooked before the table goes, so the render device stops calling into it.
    setEscritorTexto(nullptr);
    for (auto& f : g_tabla->fuentes)
        f->reiniciar();
    g_tabla.reset();
}

int CGestorFuentes::numFuentes()
{
    return g_tabla != nullptr ? int(g_tabla->fuentes.size()) : 0;
}

const CFont* CGestorFuentes::getFuente(int indice)
{
    return fuente(indice);
}
