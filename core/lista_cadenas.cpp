/*
 * Keeps its own copies of the texts, so the callers' pointers need not outlive the list.
 */
#include "core/lista_cadenas.h"

bool CListaCadenas::asignarLista(const char* const* textos)
{
    textos_.clear();
    for (; textos != nullptr && *textos != nullptr; ++textos)
        textos_.emplace_back(*textos);
    return true;
}

const char* CListaCadenas::getCadena(int i) const
{
    // Out of range gives a static empty literal.
    if (i < 0 || i >= getNumero())
        return "";
    return textos_[static_cast<std::size_t>(i)].c_str();
}

void CListaCadenas::liberar()
{
    textos_.clear();
}
