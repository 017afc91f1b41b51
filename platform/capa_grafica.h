#pragma once
// What the render device asks of the graphics hardware, in the terms of the fixed-function 3D interface the game
// was written for: render states by their codes, row-vector matrices, projected depth 0..1, screen-space vertices
// with pixel centres on integers, one directional light, vertex buffers, an image drawn at the display mode's size
// and then shown in the window. Two implementations: OpenGL on the SDL window (crearCapaOpenGL) and a recorder that
// draws nothing (capa_grabadora.h), on which the device and everything drawn through it run without a display.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plataforma {

struct Ventana;

// The three vertex layouts. Colours are 32-bit ARGB (0xAARRGGBB).
struct VerticeTL { // screen pixels, depth 0..1, reciprocal of w
    float x, y, z, rhw;
    std::uint32_t color;
    float u, v;
};
struct VerticeColor {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};
struct VerticeNormal {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(VerticeTL) == 28 && sizeof(VerticeColor) == 24 && sizeof(VerticeNormal) == 32);

enum class FormatoVertice { TL, Color, Normal };
std::size_t tamanoVertice(FormatoVertice formato);

enum class Primitiva { Triangulos, Abanico, Tira, Lineas, Polilinea };

// Render states. Switches take 0 or 1; the rest take the codes below.
enum class EstadoCapa {
    Recorte,
    Iluminacion,
    Tramado,
    ColorVertice, // a vertex's colour is the diffuse material of lit drawing
    LuzAmbiente,  // ARGB
    Caras,        // kCaras*
    Mezcla,
    FactorOrigen, // kFactor*
    FactorDestino,
    ReferenciaAlfa, // 0..255
    PruebaAlfa,
    ComparacionAlfa, // kComparacion*
    PruebaProfundidad,
    ComparacionProfundidad,
    EscrituraProfundidad,
    Relleno, // kRelleno*
};
constexpr int kNumEstadosCapa = int(EstadoCapa::Relleno) + 1;
const char* nombreEstado(EstadoCapa estado);
// The value each state has when the layer starts, as the 3D interface starts its device: clipping, lighting and
// colour vertex on, dithering off, global ambient 0, counter-clockwise triangles culled, blending off (one, zero),
// alpha test off (always, reference 0), depth test on with less-or-equal and writes, solid fill.
std::uint32_t estadoInicial(EstadoCapa estado);

// Which triangles are culled, by their winding as seen on the screen.
constexpr std::uint32_t kCarasTodas = 1;
constexpr std::uint32_t kCarasHorarias = 2;
constexpr std::uint32_t kCarasAntihorarias = 3;

constexpr std::uint32_t kFactorCero = 1;
constexpr std::uint32_t kFactorUno = 2;
constexpr std::uint32_t kFactorColorOrigen = 3;
constexpr std::uint32_t kFactorColorDestino = 4;
constexpr std::uint32_t kFactorAlfaOrigen = 5;
constexpr std::uint32_t kFactorInvColorOrigen = 6;
constexpr std::uint32_t kFactorInvColorDestino = 7;
constexpr std::uint32_t kFactorInvAlfaOrigen = 8;

constexpr std::uint32_t kComparacionNunca = 1;
constexpr std::uint32_t kComparacionMenor = 2;
constexpr std::uint32_t kComparacionIgual = 3;
constexpr std::uint32_t kComparacionMenorIgual = 4;
constexpr std::uint32_t kComparacionMayor = 5;
constexpr std::uint32_t kComparacionDistinta = 6;
constexpr std::uint32_t kComparacionMayorIgual = 7;
constexpr std::uint32_t kComparacionSiempre = 8;

constexpr std::uint32_t kRellenoAlambre = 2;
constexpr std::uint32_t kRellenoSolido = 3;

enum class Transformacion { Mundo, Vista, Proyeccion };

struct ColorRGBA {
    float r = 0, g = 0, b = 0, a = 0;
};
struct LuzDireccional {
    float direccion[3] = {0, 0, 1}; // where the light travels, in world space
    ColorRGBA ambiente, difusa, especular;
};
struct Material {
    ColorRGBA difusa, ambiente, especular, emisiva;
    float potencia = 0;
};
// In pixels of the image, y down; depth range 0..1.
struct Viewport {
    int x = 0, y = 0, ancho = 0, alto = 0;
};

enum class ResultadoCapa { Bien, SuperficiePerdida, Fallo };

struct CreacionBuffer {
    FormatoVertice formato = FormatoVertice::Normal;
    unsigned numVertices = 0;
    bool soloEscritura = false;
    bool sinRecorte = false;
    bool memoriaSistema = false;
};
// The vertices a lock reads or writes: numVertices 0 runs to the buffer's end, so the default is the whole buffer.
// A discard lock gives up everything the buffer held (a new store for it, while draws already made keep the old).
struct BloqueoBuffer {
    bool soloLectura = false;
    bool soloEscritura = false;
    bool descartar = false;
    unsigned primerVertice = 0;
    unsigned numVertices = 0;
};

// Textures: one level of texels, 32-bit ARGB, rows from the top.
struct NivelTextura {
    int ancho = 0;
    int alto = 0;
    const std::uint32_t* argb = nullptr;
};

// Texture-stage states, as the 3D interface's stage 0 keeps them.
enum class EstadoEtapa {
    OperacionColor,
    OperacionAlfa,
    ArgColor1,
    ArgColor2,
    ArgAlfa1,
    ArgAlfa2,
    FiltroMag,
    FiltroMin,
    FiltroMip
};
constexpr int kNumEstadosEtapa = int(EstadoEtapa::FiltroMip) + 1;
const char* nombreEstadoEtapa(EstadoEtapa estado);
// Operations: the stage's result is the vertex colour (disabled), one argument, or both combined.
constexpr std::uint32_t kOperacionDesactivar = 1;
constexpr std::uint32_t kOperacionArg1 = 2;
constexpr std::uint32_t kOperacionArg2 = 3;
constexpr std::uint32_t kOperacionModular = 4;
constexpr std::uint32_t kOperacionSumar = 5;
constexpr std::uint32_t kOperacionRestar = 6;
// Arguments.
constexpr std::uint32_t kArgDifuso = 1; // the vertex colour
constexpr std::uint32_t kArgTextura = 2;
constexpr std::uint32_t kArgFactor = 3; // the texture factor, white
// Magnification and minification filters.
constexpr std::uint32_t kFiltroPunto = 1;
constexpr std::uint32_t kFiltroLineal = 2;
constexpr std::uint32_t kFiltroAnisotropico = 3;
// Mip filters.
constexpr std::uint32_t kMipNinguno = 0;
constexpr std::uint32_t kMipPunto = 1;
constexpr std::uint32_t kMipLineal = 2;
// Stage 0 as the 3D interface starts it: colour = texture x vertex colour, alpha = texture alpha (the vertex's
// when no texture is bound), point sampling, no mip levels used.
std::uint32_t estadoEtapaInicial(EstadoEtapa estado);
bool valorEtapaValido(EstadoEtapa estado, std::uint32_t valor);

class CapaGrafica {
public:
    virtual ~CapaGrafica() = default;

    // Starts on the window with an image of ancho x alto pixels: full screen covers the desktop with the image,
    // scaled with its aspect kept (black bars); windowed shows it in the window, scaled into whatever size it has.
    // The states start as the 3D interface's defaults. False on failure (error() tells why).
    virtual bool iniciar(Ventana* ventana, bool pantallaCompleta, int ancho, int alto) = 0;
    // A new image size (a display-mode change); false leaves no image to draw into.
    virtual bool cambiarTamano(int ancho, int alto) = 0;
    virtual void terminar() = 0;
    virtual std::string error() const = 0;
    // Bits per pixel of the desktop.
    virtual int bppEscritorio() = 0;

    virtual ResultadoCapa iniciarEscena() = 0;
    virtual ResultadoCapa finalizarEscena() = 0;
    // Brings back the image and depth surfaces after SuperficiePerdida.
    virtual void restaurarSuperficies() = 0;

    virtual void setEstado(EstadoCapa estado, std::uint32_t valor) = 0;
    // Row-major 4x4 matrices for row vectors (p' = p x M).
    virtual void setTransformacion(Transformacion tipo, const float matriz[16]) = 0;
    // False for a rectangle that is empty or not inside the image.
    virtual bool setViewport(const Viewport& viewport) = 0;
    // Light 0, switched on.
    virtual void setLuz(const LuzDireccional& luz) = 0;
    virtual void setMaterial(const Material& material) = 0;
    // Inside the viewport only.
    virtual void limpiar(bool color, std::uint32_t argb, bool profundidad, float z) = 0;

    virtual void dibujar(Primitiva primitiva, FormatoVertice formato, const void* vertices, unsigned numVertices) = 0;
    // Indices count from the first vertex given; every index is below numVertices.
    virtual void dibujarIndexado(Primitiva primitiva, FormatoVertice formato, const void* vertices,
        unsigned numVertices, const std::uint16_t* indices, unsigned numIndices) = 0;

    // A buffer's handle, or -1.
    virtual int crearBuffer(const CreacionBuffer& creacion) = 0;
    // The locked range's first vertex; null for an unknown buffer or a range past its end.
    virtual void* bloquearBuffer(int buffer, const BloqueoBuffer& bloqueo) = 0;
    // Sends the locked range, and only it, to the hardware (nothing after a read-only lock).
    virtual void desbloquearBuffer(int buffer) = 0;
    virtual void optimizarBuffer(int buffer) = 0;
    virtual void liberarBuffer(int buffer) = 0;
    // An indexed triangle list from vertices primerVertice .. primerVertice + numVertices - 1 of the buffer; the
    // indices count from primerVertice and are below numVertices.
    virtual void dibujarBuffer(int buffer, unsigned primerVertice, unsigned numVertices, const std::uint16_t* indices,
        unsigned numIndices) = 0;

    // A texture of these levels (level 0 first, each half the previous, at least 1 x 1); its handle, or -1.
    virtual int crearTextura(const NivelTextura* niveles, int numNiveles) = 0;
    virtual void liberarTextura(int textura) = 0;
    // Its texels are gone and it must be made again.
    virtual bool texturaPerdida(int textura) = 0;
    // Binds a texture to a stage (-1: none). Only stage 0 exists; false for another stage or an unknown texture.
    virtual bool usarTextura(int etapa, int textura) = 0;
    // False for another stage than 0 or a value the state does not take. The filters hold for whichever texture
    // is bound; a texture without mip levels is never sampled through a mip filter.
    virtual bool setEstadoEtapa(int etapa, EstadoEtapa estado, std::uint32_t valor) = 0;
    // Copies ARGB pixels (rows from the top) onto the image with their top-left corner at (x, y), unfiltered and
    // opaque, past every render state, which stay as they were; what falls outside the image is cut.
    virtual void copiarPixeles(int x, int y, int ancho, int alto, const std::uint32_t* argb) = 0;
    // A picture the layer keeps for copiarImagen2D, its ARGB pixels (rows from the top) sent to the hardware once
    // here and again only by actualizarImagen2D; its handle, or -1. Handles are never given twice.
    virtual int crearImagen2D(int ancho, int alto, const std::uint32_t* argb) = 0;
    // New pixels for the whole picture; false for an unknown handle.
    virtual bool actualizarImagen2D(int imagen, const std::uint32_t* argb) = 0;
    // Copies the part of the picture from (origenX, origenY), ancho x alto, as copiarPixeles copies pixels. False
    // for a handle the layer does not know (never given, freed, or lost with the layer's restart): the caller
    // makes the picture again.
    virtual bool copiarImagen2D(int imagen, int x, int y, int origenX, int origenY, int ancho, int alto) = 0;
    virtual void liberarImagen2D(int imagen) = 0;

    // Shows the image in the window.
    virtual void presentar() = 0;
    // The image as drawn so far, ARGB, rows from the top; false when there is none.
    virtual bool leerImagen(std::vector<std::uint32_t>& pixeles, int& ancho, int& alto) = 0;
    // What the window shows since the last presentation, ARGB, rows from the top, in window pixels; false when it
    // cannot be read. For the tests of what a player sees.
    virtual bool leerVentana(std::vector<std::uint32_t>& pixeles, int& ancho, int& alto) = 0;
    // Whether the image still holds the frame last shown. A layer that drew that frame straight into the window
    // may have only the window's copy: showing it again as it was then takes drawing it again.
    virtual bool imagenConservada() const { return true; }
};

// OpenGL 2.1 (compatibility) with framebuffer objects, on the window's SDL GL context, shown in step with the
// display; behind a CapaDiferida (capa_diferida.h) unless RODALIA_UNCAPPED is set.
std::unique_ptr<CapaGrafica> crearCapaOpenGL();

} // namespace plataforma
