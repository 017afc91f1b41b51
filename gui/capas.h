#pragma once
// 2D graphic items: the pictures of the image-drawn controls, one or more pieces in one or more animation frames.
// Every item lives in the one layer table; controls keep only its handle, an index that is never reused. Adding
// frames or pieces may replace an item by one of another kind under the same handle.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/cronometro.h"
#include "gui/dibujo.h"

class CCapaGrafica {
public:
    virtual ~CCapaGrafica() = default;
    // 0 picture, 1 animation, 2 composite, 3 composite animation, 4 picture without texture, 5 animation whose
    // last frame was opened and not yet filled.
    virtual int getTipo() const = 0;
    virtual void liberarTexturas() = 0;
    virtual int numFrames() const = 0;
    virtual void dibujar(int x, int y) = 0;

    std::uint32_t colorArriba = 0xFFFFFFFF;
    std::uint32_t colorAbajo = 0xFFFFFFFF;
    int periodo = 41;
    int frameActual = 0;
    // 0 still, 2 once and stop on the last frame, anything else loops.
    int modoAnimacion = 0;

protected:
    bool frameValido() const { return frameActual >= 0 && frameActual < numFrames(); }
    void pasoAnimacion(CCronometro& cronometro);
};

class CCapaImagen : public CCapaGrafica {
public:
    explicit CCapaImagen(const CTrozoImagen& t) : trozo(t) {}
    int getTipo() const override { return trozo.textura != -1 ? 0 : 4; }
    void liberarTexturas() override;
    int numFrames() const override { return 1; }
    void dibujar(int x, int y) override;

    CTrozoImagen trozo;
};

class CCapaAnimacion : public CCapaGrafica {
public:
    int getTipo() const override { return !frames.empty() && frames.back().textura == -1 ? 5 : 1; }
    void liberarTexturas() override;
    int numFrames() const override { return int(frames.size()); }
    void dibujar(int x, int y) override;

    std::vector<CTrozoImagen> frames;
    CCronometro cronometro;
};

class CCapaCompuesta : public CCapaGrafica {
public:
    int getTipo() const override { return 2; }
    void liberarTexturas() override;
    int numFrames() const override { return 1; }
    void dibujar(int x, int y) override;

    std::vector<CTrozoImagen> trozos;
};

class CCapaAnimacionCompuesta : public CCapaGrafica {
public:
    int getTipo() const override { return 3; }
    void liberarTexturas() override;
    int numFrames() const override { return int(frames.size()); }
    void dibujar(int x, int y) override;

    std::vector<std::vector<CTrozoImagen>> frames;
    CCronometro cronometro;
};

class CGestorCapas {
public:
    // The table; without it every handle a control asks for is -1.
    static void crear();
    static void destruir();
    static bool presente();
    // Null while absent.
    static CGestorCapas* get();

    int crearVacia(int ancho, int alto);
    int crearDesdeImagen(const char* fichero, int x, int y, int ancho, int alto);
    int agregarFrame(int capa, const char* fichero, int x, int y, int ancho, int alto);
    int agregarFrameVacio(int capa);
    void agregarTrozo(int capa, int frame, const CTrozoImagen& trozo);
    void agregarTrozoImagen(int capa, int frame, const char* fichero, int x, int y, int ancho, int alto,
        int desplX, int desplY);
    void setColores(int capa, std::uint32_t arriba, std::uint32_t abajo);
    void setFrameActual(int capa, int frame);
    void setModoAnimacion(int capa, int modo);
    void dibujar(int capa, int x, int y);
    void liberar(int capa);
    void liberarTodo();

    // The item behind a handle, null for a bad or released one (for the controls' own reads).
    CCapaGrafica* getCapa(int capa);
    int numCapas() const { return int(capas_.size()); }

private:
    int agregar(std::unique_ptr<CCapaGrafica> capa);
    // The frame index of the last frame, after adding the piece as a new frame.
    int agregarFrameTrozo(int capa, const CTrozoImagen& trozo);
    // False when the item did not take the piece; its texture reference is then given back.
    bool agregarTrozoA(int capa, int frame, const CTrozoImagen& trozo);

    std::vector<std::unique_ptr<CCapaGrafica>> capas_;
};
