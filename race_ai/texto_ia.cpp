/*
 * Appends printf-formatted text to a string by measuring the output first, then writing it in
 * place.
 */
#include "race_ai/texto_ia.h"

#include <cstdarg>
#include <cstdio>

void anadirFormato(std::string& texto, const char* formato, ...) {
    va_list args;
    va_start(args, formato);
    va_list copia;
    va_copy(copia, args);
    const int n = std::vsnprintf(nullptr, 0, formato, copia);
    va_end(copia);
    if (n > 0) {
        const size_t antes = texto.size();
        // One extra byte for the terminator vsnprintf writes; the resize after the write drops it
        // again.
        texto.resize(antes + static_cast<size_t>(n) + 1);
        std::vsnprintf(texto.data() + antes, static_cast<size_t>(n) + 1, formato, args);
        texto.resize(antes + static_cast<size_t>(n));
    }
    va_end(args);
}
