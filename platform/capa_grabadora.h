#pragma once
// The graphics layer without a display: it writes down every call, one line each ("setEstado Caras 3"), keeps the
// states and buffers it is given, and answers with what a test sets. The render device and everything that draws
// through it run on it headless. Every vertex and index a draw names is read, so a draw that points past its arrays
// shows up under the address sanitizer.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/capa_grafica.h"

namespace plataforma {

class CapaGrabadora : public CapaGrafica {
public:
    CapaGrabadora();

    // What was asked, in order.
    std::vector<std::string> registro;
    // Answers.
    bool iniciarFalla = false;
    bool cambiarTamanoFalla = false;
    bool crearBufferFalla = false;
    int bpp = 32;
    std::deque<ResultadoCapa> respuestasIniciarEscena; // Bien once they run out
    std::deque<ResultadoCapa> respuestasFinalizarEscena;
    std::vector<std::uint32_t> imagen; // what leerImagen gives, padded with black to the image size
    bool crearTexturaFalla = false;
    std::vector<int> texturasPerdidas; // handles texturaPerdida answers true for

    // What it holds now.
    bool iniciada() const { return iniciada_; }
    bool pantallaCompleta() const { return pantallaCompleta_; }
    int ancho() const { return ancho_; }
    int alto() const { return alto_; }
    Ventana* ventana() const { return ventana_; }
    std::uint32_t estado(EstadoCapa e) const { return estados_[int(e)]; }
    const Viewport& viewport() const { return viewport_; }
    int numBuffers() const; // live ones
    // Vertices drawn and draw calls since the last vaciarRegistro.
    unsigned verticesDibujados() const { return vertices_; }

    // The texture bound to stage 0 (-1 none), a stage state, and the live textures' sizes and levels.
    int texturaActual() const { return texturaActual_; }
    std::uint32_t estadoEtapa(EstadoEtapa e) const { return estadosEtapa_[int(e)]; }
    int numTexturas() const; // live ones
    // Level 0's texels of a live texture (empty for an unknown one) and its number of levels.
    const std::vector<std::uint32_t>& texels(int textura) const;
    int nivelesTextura(int textura) const;
    // The live kept pictures, and one's pixels (empty for an unknown one).
    int numImagenes2D() const;
    const std::vector<std::uint32_t>& pixelesImagen2D(int imagen) const;

    void vaciarRegistro();

    bool iniciar(Ventana* ventana, bool pantallaCompleta, int ancho, int alto) override;
    bool cambiarTamano(int ancho, int alto) override;
    void terminar() override;
    std::string error() const override;
    int bppEscritorio() override { return bpp; }
    ResultadoCapa iniciarEscena() override;
    ResultadoCapa finalizarEscena() override;
    void restaurarSuperficies() override;
    void setEstado(EstadoCapa estado, std::uint32_t valor) override;
    void setTransformacion(Transformacion tipo, const float matriz[16]) override;
    bool setViewport(const Viewport& viewport) override;
    void setLuz(const LuzDireccional& luz) override;
    void setMaterial(const Material& material) override;
    void limpiar(bool color, std::uint32_t argb, bool profundidad, float z) override;
    void dibujar(Primitiva primitiva, FormatoVertice formato, const void* vertices, unsigned numVertices) override;
    void dibujarIndexado(Primitiva primitiva, FormatoVertice formato, const void* vertices, unsigned numVertices,
        const std::uint16_t* indices, unsigned numIndices) override;
    int crearBuffer(const CreacionBuffer& creacion) override;
    void* bloquearBuffer(int buffer, const BloqueoBuffer& bloqueo) override;
    void desbloquearBuffer(int buffer) override;
    void optimizarBuffer(int buffer) override;
    void liberarBuffer(int buffer) override;
    void dibujarBuffer(int buffer, unsigned primerVertice, unsigned numVertices, const std::uint16_t* indices,
        unsigned numIndices) override;
    int crearTextura(const NivelTextura* niveles, int numNiveles) override;
    void liberarTextura(int textura) override;
    bool texturaPerdida(int textura) override;
    bool usarTextura(int etapa, int textura) override;
    bool setEstadoEtapa(int etapa, EstadoEtapa estado, std::uint32_t valor) override;
    void copiarPixeles(int x, int y, int ancho, int alto, const std::uint32_t* argb) override;
    int crearImagen2D(int ancho, int alto, const std::uint32_t* argb) override;
    bool actualizarImagen2D(int imagen, const std::uint32_t* argb) override;
    // Written down as the copy of pixels it is ("copiarPixeles X Y WxH"), after any cut.
    bool copiarImagen2D(int imagen, int x, int y, int origenX, int origenY, int ancho, int alto) override;
    void liberarImagen2D(int imagen) override;
    void presentar() override;
    bool leerImagen(std::vector<std::uint32_t>& pixeles, int& ancho, int& alto) override;
    // There is no window: false.
    bool leerVentana(std::vector<std::uint32_t>&, int&, int&) override { return false; }

private:
    struct Buffer {
        FormatoVertice formato = FormatoVertice::Normal;
        unsigned numVertices = 0;
        std::vector<std::byte> datos;
        bool vivo = false;
    };

    void anotar(const char* formato, ...) __attribute__((format(printf, 2, 3)));
    // Reads every vertex and index; an index past the vertices is written down as a fault.
    void leerDibujo(const void* vertices, std::size_t bytes, unsigned numVertices, const std::uint16_t* indices,
        unsigned numIndices);
    Buffer* buffer(int indice);
    struct Imagen2D {
        std::vector<std::uint32_t> pixeles;
        int ancho = 0;
        int alto = 0;
        bool viva = false;
    };
    const Imagen2D* imagen2D(int indice) const;
    struct Textura {
        std::vector<std::uint32_t> texels;
        int niveles = 0;
        bool viva = false;
    };
    const Textura* textura(int indice) const;

    bool iniciada_ = false;
    bool pantallaCompleta_ = false;
    int ancho_ = 0;
    int alto_ = 0;
    Ventana* ventana_ = nullptr;
    std::uint32_t estados_[kNumEstadosCapa] = {};
    Viewport viewport_;
    std::vector<Buffer> buffers_;
    std::vector<Textura> texturas_;
    std::vector<Imagen2D> imagenes2D_;
    int texturaActual_ = -1;
    std::uint32_t estadosEtapa_[kNumEstadosEtapa] = {};
    unsigned vertices_ = 0;
    volatile std::uint32_t suma_ = 0; // keeps the reads of leerDibujo
};

} // namespace plataforma
