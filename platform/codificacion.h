#pragma once
// The game's texts are Windows-1252 bytes; SDL and the terminal speak UTF-8.
#include <string>
#include <string_view>

namespace plataforma {

// UTF-8 into Windows-1252; a character the code page lacks becomes sustituto, or is dropped when it is 0.
std::string utf8AWindows1252(std::string_view texto, char sustituto = '?');
// Windows-1252 into UTF-8; the five bytes the code page leaves undefined keep their C1 code points.
std::string windows1252AUtf8(std::string_view texto);
// The code point of one Windows-1252 byte.
char32_t codigoWindows1252(unsigned char b);

} // namespace plataforma
