#pragma once
// The two kinds of image the device holds: textures that meshes and models are drawn with (owned and shared by the
// texture manager), and 2D pictures copied straight onto the drawn image (backgrounds, panels, the GUI skin).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/imagen.h"

// Names are at most this many characters (the NUL of the game's fixed buffers makes 256).
constexpr std::size_t kMaxNombreTextura = 255;

// Counted references; Release never deletes: the owner deletes when the count reaches 0.
class CRefCounted {
public:
    virtual ~CRefCounted() = default;
    virtual int AddRef() { return ++referencias_; }
    virtual int Release() { return --referencias_; }
    int referencias() const { return referencias_; }

private:
    int referencias_ = 0;
};

// Sampling settings: 1 point, 2 linear, 3 anisotropic.
class CTexture : public CRefCounted {
public:
    virtual bool setNombre(const char* nombre) = 0;
    virtual bool crear(bool mipmaps, bool filtro) = 0;
    virtual void liberar() = 0;
    virtual void vaciar() = 0;
    virtual bool setFormato(const CabeceraImagen& formato) = 0;
    virtual const CabeceraImagen& getFormato() const = 0;
    virtual bool tieneNombre(const char* nombre) const = 0;
    virtual const char* getNombre() const = 0;
    virtual void reservado() {}
    virtual bool recargar() = 0;
    // The device's handle of its texels, -1 while it has none.
    virtual int getSuperficie() const = 0;

    int filtroMag = 2;
    int filtroMin = 2;
    int filtroMip = 2;
    std::uint8_t marca = 0;
};

class CTextureDX7 : public CTexture {
public:
    CTextureDX7() = default;
    ~CTextureDX7() override;
    CTextureDX7(const CTextureDX7&) = delete;
    CTextureDX7& operator=(const CTextureDX7&) = delete;

    // Refused while the texture exists, for an empty name or one longer than kMaxNombreTextura, and for a file the
    // file layer does not find.
    bool setNombre(const char* nombre) override;
    // Reads the named image and makes the device texture: its own mip chain (each level averaged from the one above
    // with filtro, every other texel without) when mipmaps is asked for. True at once when it exists; false when the
    // device is not ready, no name is set, or the image cannot be read or made into a texture.
    bool crear(bool mipmaps, bool filtro) override;
    void liberar() override;
    void vaciar() override;
    bool setFormato(const CabeceraImagen& formato) override;
    const CabeceraImagen& getFormato() const override { return formato_; }
    bool tieneNombre(const char* nombre) const override;
    const char* getNombre() const override { return nombre_.c_str(); }
    bool recargar() override { return crear(mipmaps_, filtro_); }
    int getSuperficie() const override { return superficie_; }

    bool nombrePuesto() const { return nombrePuesto_; }
    bool mipmaps() const { return mipmaps_; }
    bool filtro() const { return filtro_; }

private:
    std::string nombre_ = "CTextureDX7.bmp";
    bool nombrePuesto_ = false;
    bool mipmaps_ = true;
    bool filtro_ = true;
    CabeceraImagen formato_;
    int superficie_ = -1;
};

// The levels of a mip chain below an image of ARGB texels (rows from the top): each half the one above, down to
// 1 x 1; with filtro each texel averages the 2 x 2 (or 2 x 1) above it, without it takes every other texel.
std::vector<std::vector<std::uint32_t>> cadenaMip(const std::uint32_t* argb, int ancho, int alto, bool filtro);

// A 2D picture, loaded on first use. Copies share the loaded pixels and the graphics layer's copy of them, which
// is made when the picture loads and kept while it lives: a frame copies it without sending its pixels again. It is
// made again only when the layer lost it (a new start of the device).
class CTextureHandle : public CRefCounted {
public:
    CTextureHandle() = default;

    // Takes the name (refused, false, past kMaxNombreTextura) and answers whether the file layer finds the file.
    bool setNombre(const char* nombre);
    // Reads the picture; false when the file does not exist or cannot be read; true at once when loaded.
    bool cargar();
    bool tieneNombre(const char* nombre) const;
    // Copies the picture opaque and pixel for pixel onto the drawn image with its top-left corner at (x, y); with
    // recortar the part outside the image is cut away. Only the smallest rectangle holding every pixel that is not
    // fully transparent is copied: a panel in the corner of a larger, otherwise clear picture covers only itself.
    // Nothing when not loaded or the device is not ready.
    void dibujar(int x, int y, bool recortar);

    const char* getNombre() const { return nombre_.c_str(); }
    bool existe() const { return existe_; }
    bool cargada() const { return cargada_ != nullptr; }
    int getAncho() const { return ancho_; }
    int getAlto() const { return alto_; }

private:
    // The loaded pixels and the layer's picture of them.
    struct Cargada {
        Cargada() = default;
        Cargada(const Cargada&) = delete;
        Cargada& operator=(const Cargada&) = delete;
        ~Cargada();
        // Makes the layer's picture unless the device's current start has it.
        bool subir(int ancho, int alto);

        std::vector<std::uint32_t> pixeles; // ARGB, opaque, rows from the top
        int imagen = -1;                    // the layer's picture, -1 none
        unsigned generacion = 0;            // the device start it was made in
    };

    std::string nombre_ = "default.bmp";
    bool existe_ = false;
    std::shared_ptr<Cargada> cargada_;
    int ancho_ = 0;
    int alto_ = 0;
    // The rectangle of the picture that is not fully transparent; empty when all of it is.
    int visibleX_ = 0, visibleY_ = 0, visibleAncho_ = 0, visibleAlto_ = 0;
};
