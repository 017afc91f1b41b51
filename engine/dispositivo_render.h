#pragma once
// The render device: the one object everything in the game draws through. Callers set transforms, render states,
// a material and a light and hand it vertex arrays in one of three layouts; it draws an image of the display mode's
// size whatever the window's, which can be read back, and shows it in the window. It runs on the graphics layer of
// platform/ (OpenGL, or the recorder in tests).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/matriz.h"
#include "engine/tarjetas_video.h"
#include "platform/capa_grafica.h"
#include "platform/ventana.h"

using VERTICE_TL = plataforma::VerticeTL;         // screen pixels, depth 0..1, 1/w, ARGB colour, u, v
using VERTICE_COLOR = plataforma::VerticeColor;   // position, ARGB colour, u, v
using VERTICE_NORMAL = plataforma::VerticeNormal; // position, normal, u, v; lit by the device's light

// Render-state codes of setEstado.
enum EstadoRender : int {
    ER_RECORTE = 0,         // 0 off, 1 on
    ER_ILUMINACION = 1,     // 0 off, 1 on
    ER_TRAMADO = 2,         // 0 off, 1 on
    ER_COLOR_VERTICE = 3,   // 0 off, 1 on
    ER_AMBIENTE = 4,        // ARGB of the global ambient light
    ER_CARAS = 5,           // culled: 1 none, 2 clockwise, 3 counter-clockwise (as seen on the screen)
    ER_MEZCLA = 6,          // alpha blending: 0 off, 1 on
    ER_MEZCLA_DESTINO = 7,  // blend code 1-8
    ER_MEZCLA_ORIGEN = 8,   // blend code 1-8
    ER_REFERENCIA_ALFA = 9, // any value
    ER_PRUEBA_ALFA = 10,    // 0 off; 1 on, passing alpha at least the reference
    ER_ZBUFFER = 11,        // 0 test off; 1 test on, less-or-equal, depth writes on
};
// Blend codes: 1 zero, 2 one, 3 source colour, 4 destination colour, 5 source alpha, 6 inverse source colour,
// 7 inverse destination colour, 8 inverse source alpha.

// Results of the operations that give one.
using ResultadoRender = int;
constexpr ResultadoRender RR_BIEN = 0;
constexpr ResultadoRender RR_FALLO = -1;
constexpr ResultadoRender RR_SUPERFICIE_PERDIDA = -2;
constexpr ResultadoRender RR_NO_LISTO = -3;

// A material: diffuse, ambient, specular and emissive colours (r, g, b, a) and the specular power.
using MATERIAL = plataforma::Material;

// Transform kinds of setTransformacion.
constexpr int TRANSFORMACION_MUNDO = 0;
constexpr int TRANSFORMACION_VISTA = 1;
constexpr int TRANSFORMACION_PROYECCION = 2;

class CInterfazRender {
public:
    virtual bool iniciarVentana(plataforma::Ventana* ventana, const CInfoTarjeta& tarjeta,
        const CInfoDispositivo3D& dispositivo, const plataforma::Rectangulo& rectangulo) = 0;
    virtual bool iniciarPantallaCompleta(plataforma::Ventana* ventana, const CInfoTarjeta& tarjeta,
        const CInfoDispositivo3D& dispositivo, const CModoVideo& modo) = 0;
    virtual bool cambiarModo(const CModoVideo& modo) = 0;
    virtual bool setEstado(EstadoRender estado, std::uint32_t valor) = 0;
    virtual ResultadoRender iniciarEscena() = 0;
    virtual ResultadoRender finalizarEscena() = 0;
    virtual void dibujarTriangulosTL(const VERTICE_TL* vertices, int numVertices) = 0;
    virtual void dibujarTriangulosColor(const VERTICE_COLOR* vertices, int numVertices) = 0;
    virtual void dibujarTriangulos(const VERTICE_NORMAL* vertices, int numVertices) = 0;
    virtual void dibujarAbanicoTL(const VERTICE_TL* vertices, int numVertices) = 0;
    virtual void dibujarAbanico(const VERTICE_NORMAL* vertices, int numVertices) = 0;
    virtual void dibujarTiraTL(const VERTICE_TL* vertices, int numVertices) = 0;
    virtual void dibujarTira(const VERTICE_NORMAL* vertices, int numVertices) = 0;
    virtual void dibujarTriangulosIndexados(
        const VERTICE_NORMAL* vertices, int numVertices, const std::uint16_t* indices, int numIndices) = 0;
    virtual void dibujarTriangulosIndexadosColor(
        const VERTICE_COLOR* vertices, int numVertices, const std::uint16_t* indices, int numIndices) = 0;
    virtual void dibujarLineasTL(const VERTICE_TL* vertices, int numVertices) = 0;
    virtual void dibujarLineasColor(const VERTICE_COLOR* vertices, int numVertices) = 0;
    virtual void dibujarLineas(const VERTICE_NORMAL* vertices, int numVertices) = 0;
    virtual void dibujarPolilineaTL(const VERTICE_TL* vertices, int numVertices) = 0;
    virtual void dibujarPolilineaColor(const VERTICE_COLOR* vertices, int numVertices) = 0;
    virtual void dibujarPolilinea(const VERTICE_NORMAL* vertices, int numVertices) = 0;
    virtual void setTransformacion(int tipo, const CMatriz* matriz) = 0;
    virtual void restablecerTransformaciones() = 0;
    virtual bool setViewport(int x, int y, int ancho, int alto) = 0;
    virtual ResultadoRender setLuz(float dx, float dy, float dz, float ar, float ag, float ab, float dr, float dg,
        float db, float sr, float sg, float sb) = 0;
    virtual ResultadoRender setMaterial(const MATERIAL* material) = 0;
    virtual ResultadoRender setMaterialPorDefecto() = 0;
    virtual ResultadoRender setAlambre(bool alambre) = 0;
    virtual ResultadoRender presentar() = 0;
    virtual ResultadoRender limpiar(std::uint8_t rojo, std::uint8_t verde, std::uint8_t azul) = 0;
    virtual void setRectanguloVentana(const plataforma::Rectangulo* rectangulo) = 0;
    // The colour is c1 x 65536 + c2 x 256 + c3 in the system's text-colour order: c3 is red and c1 blue.
    __attribute__((format(printf, 7, 8))) virtual ResultadoRender escribirTexto(
        float x, float y, std::uint8_t c1, std::uint8_t c2, std::uint8_t c3, const char* formato, ...) = 0;
    virtual int getAncho() const = 0;
    virtual int getAlto() const = 0;
    virtual int getBpp() const = 0;
    // A slot that answers 0.
    virtual int sinUso() = 0;
    virtual ~CInterfazRender() = default;

    // Started and not torn down.
    bool listo() const { return listo_; }

protected:
    bool listo_ = false;
};

// The buffer text is formatted into before it is drawn; longer texts are cut to fit.
constexpr int kTamanoTextoRender = 2048;

class CDispositivoRender : public CInterfazRender {
public:
    // Draws through capa; without one, through OpenGL.
    explicit CDispositivoRender(std::unique_ptr<plataforma::CapaGrafica> capa = nullptr);
    ~CDispositivoRender() override;
    CDispositivoRender(const CDispositivoRender&) = delete;
    CDispositivoRender& operator=(const CDispositivoRender&) = delete;

    bool iniciarVentana(plataforma::Ventana* ventana, const CInfoTarjeta& tarjeta,
        const CInfoDispositivo3D& dispositivo, const plataforma::Rectangulo& rectangulo) override;
    bool iniciarPantallaCompleta(plataforma::Ventana* ventana, const CInfoTarjeta& tarjeta,
        const CInfoDispositivo3D& dispositivo, const CModoVideo& modo) override;
    bool cambiarModo(const CModoVideo& modo) override;
    bool setEstado(EstadoRender estado, std::uint32_t valor) override;
    ResultadoRender iniciarEscena() override;
    ResultadoRender finalizarEscena() override;
    void dibujarTriangulosTL(const VERTICE_TL* vertices, int numVertices) override;
    void dibujarTriangulosColor(const VERTICE_COLOR* vertices, int numVertices) override;
    void dibujarTriangulos(const VERTICE_NORMAL* vertices, int numVertices) override;
    void dibujarAbanicoTL(const VERTICE_TL* vertices, int numVertices) override;
    void dibujarAbanico(const VERTICE_NORMAL* vertices, int numVertices) override;
    void dibujarTiraTL(const VERTICE_TL* vertices, int numVertices) override;
    void dibujarTira(const VERTICE_NORMAL* vertices, int numVertices) override;
    void dibujarTriangulosIndexados(
        const VERTICE_NORMAL* vertices, int numVertices, const std::uint16_t* indices, int numIndices) override;
    void dibujarTriangulosIndexadosColor(
        const VERTICE_COLOR* vertices, int numVertices, const std::uint16_t* indices, int numIndices) override;
    void dibujarLineasTL(const VERTICE_TL* vertices, int numVertices) override;
    void dibujarLineasColor(const VERTICE_COLOR* vertices, int numVertices) override;
    void dibujarLineas(const VERTICE_NORMAL* vertices, int numVertices) override;
    void dibujarPolilineaTL(const VERTICE_TL* vertices, int numVertices) override;
    void dibujarPolilineaColor(const VERTICE_COLOR* vertices, int numVertices) override;
    void dibujarPolilinea(const VERTICE_NORMAL* vertices, int numVertices) override;
    void setTransformacion(int tipo, const CMatriz* matriz) override;
    void restablecerTransformaciones() override;
    bool setViewport(int x, int y, int ancho, int alto) override;
    ResultadoRender setLuz(float dx, float dy, float dz, float ar, float ag, float ab, float dr, float dg, float db,
        float sr, float sg, float sb) override;
    ResultadoRender setMaterial(const MATERIAL* material) override;
    ResultadoRender setMaterialPorDefecto() override;
    ResultadoRender setAlambre(bool alambre) override;
    ResultadoRender presentar() override;
    ResultadoRender limpiar(std::uint8_t rojo, std::uint8_t verde, std::uint8_t azul) override;
    void setRectanguloVentana(const plataforma::Rectangulo* rectangulo) override;
    __attribute__((format(printf, 7, 8))) ResultadoRender escribirTexto(
        float x, float y, std::uint8_t c1, std::uint8_t c2, std::uint8_t c3, const char* formato, ...) override;
    int getAncho() const override { return modo_.getAncho(); }
    int getAlto() const override { return modo_.getAlto(); }
    int getBpp() const override { return modo_.getBpp(); }
    int sinUso() override { return 0; }

    // After a mode change that failed and left the device not ready: the image of the mode it had is made again, and
    // the device is ready as it was. False when that fails too or the device was never started.
    bool restaurarModo();
    // Shows the last frame again (the window was uncovered while the game draws no frames).
    void repintar();
    // The image drawn so far, ARGB, rows from the top, getAncho() x getAlto(); false when not ready.
    bool leerImagen(std::vector<std::uint32_t>& pixeles);
    // Quads of four screen-space vertices each (top-left, top-right, bottom-left, bottom-right: the order a strip
    // of four draws) in one indexed draw call, with the texture and states set now: the same triangles the strips
    // would draw. More than 4,096 quads take a draw each 4,096.
    void dibujarQuadsTL(const VERTICE_TL* vertices, int numQuads);
    // Counts the starts of the graphics layer, process-wide: what the layer keeps (pictures) from a start with
    // another number is gone.
    unsigned getGeneracion() const { return generacion_; }

    bool enEscena() const { return enEscena_; }
    bool enVentana() const { return enVentana_; }
    const plataforma::Rectangulo& getRectanguloVentana() const { return rectanguloVentana_; }
    const CModoVideo& getModo() const { return modo_; }
    const CInfoTarjeta& getTarjeta() const { return tarjeta_; }
    const CInfoDispositivo3D& getDispositivo3D() const { return dispositivo_; }

    // The device-object table's way to its buffers.
    plataforma::CapaGrafica& capa() { return *capa_; }

private:
    // The shared end of both starts: viewport, default material, a cleared image.
    bool completarInicio(const CInfoTarjeta& tarjeta, const CInfoDispositivo3D& dispositivo, bool limpiarColor);
    void restaurarSuperficies();
    void dibujar(
        plataforma::Primitiva primitiva, plataforma::FormatoVertice formato, const void* vertices, int numVertices);
    void dibujarIndexado(plataforma::FormatoVertice formato, const void* vertices, int numVertices,
        const std::uint16_t* indices, int numIndices);
    // At most 4,096 quads, one draw.
    void dibujarLote(const VERTICE_TL* vertices, unsigned numQuads);

    std::unique_ptr<plataforma::CapaGrafica> capa_;
    bool enEscena_ = false;
    CInfoTarjeta tarjeta_;
    CInfoDispositivo3D dispositivo_;
    CModoVideo modo_;
    bool enVentana_ = false;
    plataforma::Rectangulo rectanguloVentana_;
    plataforma::Ventana* ventana_ = nullptr;
    unsigned generacion_ = 0;
};

// The process-wide device. crearDispositivoRender makes it unless one exists (true only when it made one), drawing
// through capa or, without one, OpenGL; forzar is kept for the callers and changes nothing.
bool crearDispositivoRender(bool forzar, std::unique_ptr<plataforma::CapaGrafica> capa = nullptr);
void liberarDispositivoRender();
CDispositivoRender* getDispositivoRender();

// What a scene whose surfaces were lost does after restoring them: the texture manager plugs in its restoration of
// every lost texture. Returns the previous one.
std::function<void()> setRestauracionTexturas(std::function<void()> restaurar);
