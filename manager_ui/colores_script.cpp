/*
 * Reads colours and highlight effects from script nodes. leerARGB packs four integers into one
 * word, leerEfecto maps a node's EFECTO code to an effect kind and its colours, leerEfectoControl
 * picks the control's or the style's effect with a plain colour as fallback, and leerCodigo4 maps
 * a four-letter code to a caller's value.
 */
#include "manager_ui/colores_script.h"

#include "core/script.h"
#include "season/lectura_script.h"

std::uint32_t leerARGB(const CNodoScript& nodo)
{
    std::uint32_t color = 0;
    for (int i = 0; i < 4; ++i)
        color = color << 8 | (static_cast<std::uint32_t>(nodo.getElemento(i).getEntero()) & 0xFFu);
    return color;
}

namespace {

constexpr std::uint32_t kNegroOpaco = 0xFF000000;

} // namespace

void leerEfecto(const CNodoScript& nodo, int& tipo, std::uint32_t& color1, std::uint32_t& color2)
{
    static const char* const kCodigos[] = {"NOEF", "LISO", "CCOL", "DEGR"};
    const CNodoScript argb = nodo.getValor("ARGB");
    // The code's index is not the kind: LISO gives kind 2 and CCOL kind 1.
    switch (buscarCodigo4(nodo.getValor("EFECTO").getTexto(), kCodigos, 4)) {
    case 0:
        tipo = 0;
        color1 = leerARGB(argb);
        break;
    case 1:
        tipo = 2;
        color1 = leerARGB(argb);
        break;
    case 2:
        tipo = 1;
        color1 = leerARGB(argb.getElemento(0));
        color2 = leerARGB(argb.getElemento(1));
        break;
    case 3:
        tipo = 3;
        color1 = leerARGB(argb.getElemento(0));
        color2 = leerARGB(argb.getElemento(1));
        break;
    default:
        tipo = 0;
        color1 = kNegroOpaco;
        break;
    }
}

void leerEfectoControl(
    const CNodoScript& control, const CNodoScript& estilo, int& tipo, std::uint32_t& color1, std::uint32_t& color2)
{
    if (control.tieneClave("EFECTO")) {
        leerEfecto(control, tipo, color1, color2);
        return;
    }
    if (estilo.tieneClave("EFECTO")) {
        leerEfecto(estilo, tipo, color1, color2);
        return;
    }
    tipo = 0;
    if (control.tieneClave("ARGB"))
        color1 = leerARGB(control.getValor("ARGB"));
    else if (estilo.tieneClave("ARGB"))
        color1 = leerARGB(estilo.getValor("ARGB"));
    else
        color1 = kNegroOpaco;
}

int leerCodigo4(const char* texto, const char* const* codigos, const int* valores, int numCodigos, int otro)
{
    const int i = buscarCodigo4(texto, codigos, numCodigos);
    // A code that is not found gives a negative index, and so the caller's fallback.
    return i >= 0 ? valores[i] : otro;
}
