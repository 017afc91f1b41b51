/*
 * Rotates vowels in place: rotar moves each vowel one step round a five-member cycle for its set,
 * so five passes restore any text.
 */
#include "season/rotacion_vocales.h"

namespace {

unsigned char rotar(unsigned char c)
{
    switch (c) {
    case 'a': return 'e';
    case 'e': return 'i';
    case 'i': return 'o';
    case 'o': return 'u';
    case 'u': return 'a';
    case 'A': return 'E';
    case 'E': return 'I';
    case 'I': return 'O';
    case 'O': return 'U';
    case 'U': return 'A';
    case 0xE4: return 0xEB; // a diaeresis -> e diaeresis
    case 0xEB: return 0xEF;
    case 0xEF: return 0xF6;
    case 0xF6: return 0xFC;
    case 0xFC: return 0xE4;
    default: return c;
    }
}

} // namespace

void rotarVocales(char* texto)
{
    if (!texto)
        return;
    for (char* p = texto; *p; ++p)
        *p = static_cast<char>(rotar(static_cast<unsigned char>(*p)));
}
