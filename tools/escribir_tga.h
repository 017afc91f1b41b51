#pragma once
// The generators' textures: a 32-bit TGA image drawn pixel by pixel.
#include <cstdint>
#include <functional>
#include <string>

class CImagen;

// Makes img an ancho x alto 32-bit image (0xAARRGGBB pixels), every pixel 0. False when it cannot be made.
bool crearImagenARGB(CImagen& img, int ancho, int alto);

// Writes an ancho x alto image whose pixel (x, y), from the top left, is color(x, y) as 0xAARRGGBB, through the
// file layer (which must be started). False when the image cannot be made or written.
bool escribirTGA(const std::string& ruta, int ancho, int alto, const std::function<std::uint32_t(int, int)>& color);
