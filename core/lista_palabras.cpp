/*
 * Splits a line once into owned words, reading at most kMaxCaracteres characters. liberar clears
 * both the words and the done flag, so partir can run again.
 */
#include "core/lista_palabras.h"

#include <cstring>

bool CListaPalabras::partir(const char* linea)
{
    if (hecho_ || !linea)
        return false;
    const char* p = linea;
    const char* fin = linea + strnlen(linea, kMaxCaracteres);
    while (p < fin && numero() < kMaxPalabras) {
        while (p < fin && *p == ' ')
            ++p;
        if (p == fin)
            break;
        // An unclosed quote runs to the end of the line: `a "b c` gives a and b c.
        const char cierre = *p == '"' ? '"' : ' ';
        if (cierre == '"')
            ++p;
        const char* inicio = p;
        while (p < fin && *p != cierre)
            ++p;
        palabras_.emplace_back(inicio, p);
        if (p < fin)
            ++p;
    }
    hecho_ = true;
    return true;
}

void CListaPalabras::liberar()
{
    palabras_.clear();
    hecho_ = false;
}

const char* CListaPalabras::getPalabra(int i) const
{
    if (i < 0 || i >= numero())
        return "";
    return palabras_[static_cast<size_t>(i)].c_str();
}
