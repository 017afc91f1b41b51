#pragma once
// Small image files built byte by byte for the reader tests (JPEG ones straight through libjpeg, not our writer).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace imagenes_prueba {

inline void le16(std::string& s, uint32_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

inline void le32(std::string& s, uint32_t v)
{
    le16(s, v & 0xFFFF);
    le16(s, v >> 16);
}

// count little-endian words of `bytes` bytes each.
inline std::string palabras(const uint32_t* valores, int cuenta, int bytes)
{
    std::string s;
    for (int i = 0; i < cuenta; ++i)
        for (int b = 0; b < bytes; ++b)
            s += static_cast<char>((valores[i] >> (8 * b)) & 0xFF);
    return s;
}

inline std::string tga(int ancho, int alto, int profundidad, int descriptor, const std::string& pixeles,
    const std::string& id = "", int tipo = 2, int tipoMapa = 0)
{
    std::string s;
    s += static_cast<char>(id.size());
    s += static_cast<char>(tipoMapa);
    s += static_cast<char>(tipo);
    s += std::string(9, '\0'); // colour-map fields and image origin
    le16(s, static_cast<uint32_t>(ancho));
    le16(s, static_cast<uint32_t>(alto));
    s += static_cast<char>(profundidad);
    s += static_cast<char>(descriptor);
    return s + id + pixeles;
}

struct CabeceraBMP {
    int bits = 24;
    int32_t ancho = 1;
    int32_t alto = 1;
    uint32_t compresion = 0;
    uint32_t colores = 0;
    uint32_t desplazamiento = 0; // 0: right after the headers and the table
    uint32_t tamanoInfo = 40;
};

inline std::string bmp(const CabeceraBMP& c, const std::string& tabla, const std::string& pixeles)
{
    const uint32_t desplazamiento = c.desplazamiento ? c.desplazamiento : static_cast<uint32_t>(54 + tabla.size());
    std::string s = "BM";
    le32(s, static_cast<uint32_t>(54 + tabla.size() + pixeles.size()));
    le32(s, 0);
    le32(s, desplazamiento);
    le32(s, c.tamanoInfo);
    le32(s, static_cast<uint32_t>(c.ancho));
    le32(s, static_cast<uint32_t>(c.alto));
    le16(s, 1);
    le16(s, static_cast<uint32_t>(c.bits));
    le32(s, c.compresion);
    le32(s, 0);
    le32(s, 2835);
    le32(s, 2835);
    le32(s, c.colores);
    le32(s, 0);
    return s + tabla + pixeles;
}

// colours: 0xAARRGGBB, top row first; each row written blue, green, red and padded with `relleno`.
inline std::string bmp24(int ancho, int alto, const uint32_t* colores, char relleno = 0)
{
    std::string pixeles;
    for (int y = alto - 1; y >= 0; --y) {
        std::string fila;
        for (int x = 0; x < ancho; ++x) {
            const uint32_t c = colores[y * ancho + x];
            fila += static_cast<char>(c & 0xFF);
            fila += static_cast<char>((c >> 8) & 0xFF);
            fila += static_cast<char>((c >> 16) & 0xFF);
        }
        while (fila.size() % 4)
            fila += relleno;
        pixeles += fila;
    }
    return bmp({.bits = 24, .ancho = ancho, .alto = alto}, "", pixeles);
}

// An 8-bit file: `cuenta` table entries 0x00RRGGBB; the table is written whole (256 entries) unless `corta`, which
// writes only those and says so in the colours-used field. Indices top row first.
inline std::string bmp8(
    int ancho, int alto, const uint32_t* tabla, int cuenta, const unsigned char* indices, bool corta = false)
{
    std::string t;
    for (int i = 0; i < (corta ? cuenta : 256); ++i)
        le32(t, i < cuenta ? tabla[i] : 0);
    std::string pixeles;
    for (int y = alto - 1; y >= 0; --y) {
        std::string fila(reinterpret_cast<const char*>(indices + y * ancho), static_cast<std::size_t>(ancho));
        while (fila.size() % 4)
            fila += '\0';
        pixeles += fila;
    }
    CabeceraBMP c{.bits = 8, .ancho = ancho, .alto = alto};
    c.colores = corta ? static_cast<uint32_t>(cuenta) : 0;
    return bmp(c, t, pixeles);
}

inline std::string jpeg(int ancho, int alto, int componentes, J_COLOR_SPACE espacio,
    const std::vector<unsigned char>& muestras, bool progresivo = false, int calidad = 90)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* memoria = nullptr;
    unsigned long tamano = 0;
    jpeg_mem_dest(&cinfo, &memoria, &tamano);
    cinfo.image_width = static_cast<JDIMENSION>(ancho);
    cinfo.image_height = static_cast<JDIMENSION>(alto);
    cinfo.input_components = componentes;
    cinfo.in_color_space = espacio;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, calidad, TRUE);
    if (progresivo)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW fila = const_cast<JSAMPROW>(muestras.data() + cinfo.next_scanline * ancho * componentes);
        jpeg_write_scanlines(&cinfo, &fila, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string s(reinterpret_cast<const char*>(memoria), tamano);
    std::free(memoria);
    return s;
}

// One colour 0xRRGGBB all over.
inline std::string jpegUniforme(int ancho, int alto, uint32_t rgb)
{
    std::vector<unsigned char> m;
    for (int i = 0; i < ancho * alto; ++i) {
        m.push_back(static_cast<unsigned char>(rgb >> 16));
        m.push_back(static_cast<unsigned char>(rgb >> 8));
        m.push_back(static_cast<unsigned char>(rgb));
    }
    return jpeg(ancho, alto, 3, JCS_RGB, m);
}

inline std::string jpegDegradado(int ancho, int alto, bool progresivo)
{
    std::vector<unsigned char> m;
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) {
            m.push_back(static_cast<unsigned char>(x * 255 / ancho));
            m.push_back(static_cast<unsigned char>(y * 255 / alto));
            m.push_back(static_cast<unsigned char>((x + y) * 4));
        }
    return jpeg(ancho, alto, 3, JCS_RGB, m, progresivo);
}

// The file with its coded data cut after `quedan` bytes of the first scan and an end marker put right after: the
// data stop at a marker long before the picture is complete.
inline std::string jpegSinDatos(const std::string& jpg, std::size_t quedan)
{
    const std::size_t sos = jpg.find("\xFF\xDA");
    const std::size_t datos =
        sos + 2 + ((static_cast<unsigned char>(jpg[sos + 2]) << 8) | static_cast<unsigned char>(jpg[sos + 3]));
    return jpg.substr(0, datos + quedan) + "\xFF\xD9";
}

inline std::string jpegGris(int ancho, int alto)
{
    return jpeg(ancho, alto, 1, JCS_GRAYSCALE, std::vector<unsigned char>(static_cast<std::size_t>(ancho * alto), 90));
}

} // namespace imagenes_prueba
