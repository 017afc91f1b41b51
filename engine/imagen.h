#pragma once
// An image in memory, and its TGA, BMP and JPEG files read and written through the file layer (so that images may
// lie in zip archives).
#include "engine/formato_pixel.h"

#include <cstdint>
#include <memory>

// What a file's header may claim: each side 1 to kMaxLadoImagen pixels. The game's largest pictures are 1,024 square
// and the render devices it was made for took textures of 4,096 at most; a side of 16,384 decoded to 805 MB and made
// a 3.3 GB texture, so a picture beyond the cap is refused from its header, before any decoding.
constexpr int kMaxLadoImagen = 4096;

struct CabeceraImagen {
    int ancho = 0;
    int alto = 0;
    int pitch = 0; // bytes from one row to the next
    CFormatoPixel formato;
};

// The palette of an 8-bit image: 256 entries and the format they are written in.
struct PaletaImagen {
    uint32_t entradas[256] = {};
    CFormatoPixel formato = FORMATO_X8R8G8B8;
};

class CImagen {
public:
    CImagen() = default;
    CImagen(const CImagen&) = delete;
    CImagen& operator=(const CImagen&) = delete;
    // The moved-from image is left empty and invalid.
    CImagen(CImagen&& otra) noexcept;
    CImagen& operator=(CImagen&& otra) noexcept;

    // Frees what it held and takes the header's size and format. Without pixels, allocates and owns them (pitch
    // bytes-per-pixel x width); otherwise describes the given memory with the header's pitch. An 8-bit image uses
    // the given palette or allocates one in FORMATO_X8R8G8B8. False when the size is negative or memory runs out.
    bool crear(const CabeceraImagen& cabecera, void* pixeles = nullptr, PaletaImagen* paleta = nullptr);
    // Fills this image from another of the same size. False on a size mismatch, a depth it cannot convert, or a
    // true-colour source going into an 8-bit image.
    bool convertir(const CImagen& origen);

    // "TGA", "BMP" and "JPG" (any case) read that file only; any other name is tried as name + ".TGA", ".BMP" and
    // ".JPG" in that order, the first file that opens and decodes winning. False when nothing could be read.
    bool cargar(const char* nombre);
    bool guardarTGA(const char* ruta) const;
    bool guardarBMP(const char* ruta) const;
    bool guardarJPG(const char* ruta, int calidad) const;

    // Back to an empty, invalid image.
    void liberar();

    bool esValida() const { return valida_; }
    int getAncho() const { return cabecera_.ancho; }
    int getAlto() const { return cabecera_.alto; }
    int getPitch() const { return cabecera_.pitch; }
    const CFormatoPixel& getFormato() const { return cabecera_.formato; }
    const CabeceraImagen& getCabecera() const { return cabecera_; }
    unsigned char* getPixeles() { return pixeles_; }
    const unsigned char* getPixeles() const { return pixeles_; }
    unsigned char* getFila(int y) { return pixeles_ + static_cast<std::ptrdiff_t>(y) * cabecera_.pitch; }
    const unsigned char* getFila(int y) const { return pixeles_ + static_cast<std::ptrdiff_t>(y) * cabecera_.pitch; }
    // Null unless the image has 8 bits per pixel.
    PaletaImagen* getPaleta() { return paleta_; }
    const PaletaImagen* getPaleta() const { return paleta_; }

private:
    CabeceraImagen cabecera_;
    bool valida_ = false;
    std::unique_ptr<unsigned char[]> pixelesPropios_;
    std::unique_ptr<PaletaImagen> paletaPropia_;
    unsigned char* pixeles_ = nullptr;
    PaletaImagen* paleta_ = nullptr;
};
