/*
 * Keeps one process-wide stack of open registry keys for a single path and reads text values from
 * its deepest key. iniciarRegistro must run before abrirClave can succeed. Each abrirClave with a
 * non-empty path first discards the previous keys, then opens one subkey per path component below
 * the chosen root. If any step fails, every key is closed. terminarRegistro closes the stack and
 * blocks further opens until the next iniciarRegistro.
 */
#include "core/registro.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>

namespace {

// There is one slot per path component up to kMaxClavesRegistro; profundidad counts the filled
// slots, and the deepest key is at profundidad - 1.
struct PilaClaves {
    std::array<std::optional<plataforma::ClaveRegistro>, kMaxClavesRegistro> claves;
    int profundidad = 0;
    bool listo = false;
};

PilaClaves& pila()
{
    static PilaClaves p;
    return p;
}

bool esSeparador(char c)
{
    return c == '\\' || c == '/';
}

int contarComponentes(const char* ruta)
{
    // Counts runs of non-separator characters, so "a//b/" gives 2.
    int n = 0;
    for (const char* p = ruta; *p; ++p)
        if (!esSeparador(*p) && (p == ruta || esSeparador(p[-1])))
            ++n;
    return n;
}

} // namespace

void iniciarRegistro()
{
    cerrarClaves();
    pila().listo = true;
}

bool abrirClave(plataforma::RaizRegistro raiz, const char* ruta)
{
    PilaClaves& p = pila();
    // A path that starts with a separator is refused; an empty path succeeds and leaves the keys
    // already open untouched.
    if (!ruta || !p.listo || esSeparador(ruta[0]))
        return false;
    if (ruta[0] == '\0')
        return true;
    // Every open starts from the root: keys of an earlier path would otherwise hold the slots.
    cerrarClaves();
    // A path with too many components fails before any key is opened, with the previous keys
    // already closed.
    if (contarComponentes(ruta) > kMaxClavesRegistro)
        return false;
    const char* c = ruta;
    while (*c) {
        while (esSeparador(*c))
            ++c;
        const char* fin = c;
        while (*fin && !esSeparador(*fin))
            ++fin;
        if (fin == c)
            break;
        // The first component opens under the root key, and each later one under the key just
        // opened.
        const plataforma::ClaveRegistro padre =
            p.profundidad == 0 ? plataforma::claveRaiz(raiz) : *p.claves[p.profundidad - 1];
        plataforma::ClaveRegistro clave;
        if (!plataforma::abrirSubclave(padre, std::string_view(c, static_cast<size_t>(fin - c)), clave)) {
            cerrarClaves();
            return false;
        }
        p.claves[p.profundidad++] = std::move(clave);
        c = fin;
    }
    return true;
}

bool leerValor(const char* nombre, void* destino, unsigned tamano)
{
    const PilaClaves& p = pila();
    // Nothing can be read until a path with at least one component is open.
    if (!nombre || !destino || p.profundidad == 0)
        return false;
    const std::optional<std::string> valor = plataforma::leerValorRegistro(*p.claves[p.profundidad - 1], nombre);
    // The stored text counts its terminator, as the caller's size does.
    if (!valor || valor->size() + 1 > tamano)
        return false;
    std::memcpy(destino, valor->c_str(), valor->size() + 1);
    return true;
}

bool cerrarClaves()
{
    PilaClaves& p = pila();
    for (auto& clave : p.claves)
        clave.reset();
    p.profundidad = 0;
    return true;
}

bool terminarRegistro()
{
    cerrarClaves();
    pila().listo = false;
    return true;
}

int getProfundidadRegistro()
{
    return pila().profundidad;
}
