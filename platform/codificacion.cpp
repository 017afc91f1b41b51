#include "platform/codificacion.h"

namespace plataforma {

namespace {

// Code points of the bytes 0x80 to 0x9F of Windows-1252; the five it leaves undefined keep their C1 code, so
// every byte goes to UTF-8 and back unchanged.
constexpr char32_t kTabla80a9F[32] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

// The byte of a code point, or -1 when Windows-1252 has none.
int byteWindows1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (kTabla80a9F[i] == c)
            return 0x80 + i;
    return -1;
}

// Next code point of a UTF-8 text; a malformed sequence yields U+FFFD and skips one byte.
char32_t siguienteCodigo(std::string_view t, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(t[i]);
    int longitud = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    if (longitud == 0 || i + longitud > t.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = longitud == 1 ? b0 : longitud == 2 ? (b0 & 0x1F) : longitud == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int k = 1; k < longitud; ++k) {
        const auto b = static_cast<unsigned char>(t[i + k]);
        if ((b >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += longitud;
    return c;
}

void anadirUtf8(std::string& s, char32_t c)
{
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
}

} // namespace

char32_t codigoWindows1252(unsigned char b)
{
    return b >= 0x80 && b <= 0x9F ? kTabla80a9F[b - 0x80] : char32_t(b);
}

std::string utf8AWindows1252(std::string_view texto, char sustituto)
{
    std::string salida;
    salida.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size();) {
        const int b = byteWindows1252(siguienteCodigo(texto, i));
        if (b >= 0)
            salida += char(b);
        else if (sustituto != '\0')
            salida += sustituto;
    }
    return salida;
}

std::string windows1252AUtf8(std::string_view texto)
{
    std::string salida;
    salida.reserve(texto.size() + texto.size() / 4);
    for (char c : texto) {
        const auto b = static_cast<unsigned char>(c);
        anadirUtf8(salida, codigoWindows1252(b));
    }
    return salida;
}

} // namespace plataforma
