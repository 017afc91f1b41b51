/*
 * Implements the render device on top of a platform graphics layer and keeps one process-wide
 * instance plus a texture-restoration callback. A start (window or full screen) goes through
 * completarInicio, which marks the device ready, stamps a new generation, sets the viewport and
 * default material and clears the image; nearly every later call does nothing, or answers
 * RR_NO_LISTO or false, until then. Scenes bracket the draws, and when the layer reports lost
 * surfaces the layer and then the textures are restored and the call is retried once. Every typed
 * draw wrapper funnels into dibujar or dibujarIndexado, which clamp counts to 16 bits and count
 * each draw that reaches the layer. Text quads go through dibujarQuadsTL, which splits them into
 * batches sharing one prebuilt index table.
 */
#include "engine/dispositivo_render.h"

#include "engine/estadisticas.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <iterator>
#include <cstdio>
#include <new>
#include <utility>

#include "engine/escritor_texto.h"

using plataforma::EstadoCapa;
using plataforma::FormatoVertice;
using plataforma::Primitiva;
using plataforma::ResultadoCapa;

namespace {

// Made by crearDispositivoRender and destroyed by liberarDispositivoRender, whose reset runs the
// destructor that ends the layer.
std::unique_ptr<CDispositivoRender> g_dispositivo;
// Installed by setRestauracionTexturas; while empty, restaurarSuperficies restores only the
// layer's surfaces.
std::function<void()> g_restaurarTexturas;

// Fallo, and any value outside the three named ones, both end as RR_FALLO.
ResultadoRender resultadoDe(ResultadoCapa r)
{
    switch (r) {
    case ResultadoCapa::Bien:
        return RR_BIEN;
    case ResultadoCapa::SuperficiePerdida:
        return RR_SUPERFICIE_PERDIDA;
    case ResultadoCapa::Fallo:
        break;
    }
    return RR_FALLO;
}

// Counts reach the hardware as 16-bit values: 65,536 vertices draw none. A negative count draws nothing.
unsigned cuenta16(int n)
{
    // Example: 70,000 becomes 70,000 - 65,536 = 4,464, so only the first 4,464 vertices are drawn.
    return n < 0 ? 0u : unsigned(std::uint16_t(n));
}

// The 4x4 identity is symmetric, so it reads the same in row or column order;
// restablecerTransformaciones sends it for all three transforms.
const float kIdentidad[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Starts of the graphics layer in this process.
unsigned g_generaciones = 0;

// Quads a draw: their vertices stay within 16-bit indices; a text of more is split.
constexpr unsigned kQuadsLote = 4096;

// Two triangles a quad, as a strip of its four vertices makes them: (0, 1, 2) and (2, 1, 3).
const std::uint16_t* indicesQuads()
{
    // Built on the first call only, holding 24,576 indices: quad q uses vertices 4q to 4q+3, so
    // quad 1 gives 4, 5, 6, 6, 5, 7. dibujarLote uses only the first 6 x numQuads of them.
    static const std::vector<std::uint16_t> indices = [] {
        std::vector<std::uint16_t> v;
        v.reserve(6 * kQuadsLote);
        for (unsigned q = 0; q < kQuadsLote; ++q)
            for (unsigned k : {0u, 1u, 2u, 2u, 1u, 3u})
                v.push_back(std::uint16_t(4 * q + k));
        return v;
    }();
    return indices.data();
}

// The layer state each code sets and the values it accepts, by code.
struct ReglaEstado {
    EstadoCapa estado;
    // Inclusive bounds checked by setEstado; a minimum of 0 with kCualquiera as the maximum
    // accepts every 32-bit value.
    std::uint32_t minimo;
    std::uint32_t maximo;
};
constexpr std::uint32_t kCualquiera = UINT32_MAX;
// Indexed directly by the EstadoRender code, so entries must stay in the enum's order; the
// static_assert checks only the count.
constexpr ReglaEstado kReglasEstado[] = {
    {EstadoCapa::Recorte, 0, 1},
    {EstadoCapa::Iluminacion, 0, 1},
    {EstadoCapa::Tramado, 0, 1},
    {EstadoCapa::ColorVertice, 0, 1},
    {EstadoCapa::LuzAmbiente, 0, kCualquiera},
    {EstadoCapa::Caras, plataforma::kCarasTodas, plataforma::kCarasAntihorarias},
    {EstadoCapa::Mezcla, 0, 1},
    {EstadoCapa::FactorDestino, plataforma::kFactorCero, plataforma::kFactorInvAlfaOrigen},
    {EstadoCapa::FactorOrigen, plataforma::kFactorCero, plataforma::kFactorInvAlfaOrigen},
    {EstadoCapa::ReferenciaAlfa, 0, kCualquiera},
    {EstadoCapa::PruebaAlfa, 0, 1},
    {EstadoCapa::PruebaProfundidad, 0, 1},
};
static_assert(std::size(kReglasEstado) == ER_ZBUFFER + 1);

} // namespace

CDispositivoRender::CDispositivoRender(std::unique_ptr<plataforma::CapaGrafica> capa)
    : capa_(capa != nullptr ? std::move(capa) : plataforma::crearCapaOpenGL())
{
}

CDispositivoRender::~CDispositivoRender()
{
    // Ends the layer before capa_ is destroyed together with the object.
    capa_->terminar();
    listo_ = false;
    enVentana_ = false;
}

bool CDispositivoRender::iniciarPantallaCompleta(plataforma::Ventana* ventana, const CInfoTarjeta& tarjeta,
    const CInfoDispositivo3D& dispositivo, const CModoVideo& modo)
{
    // A ready device refuses a second start; size changes go through cambiarModo instead.
    if (listo_ || modo.getAncho() <= 0 || modo.getAlto() <= 0)
        return false;
    if (!capa_->iniciar(ventana, true, modo.getAncho(), modo.getAlto()))
        return false;
    ventana_ = ventana;
    modo_ = modo;
    enVentana_ = false;
    return completarInicio(tarjeta, dispositivo, true);
}

bool CDispositivoRender::iniciarVentana(plataforma::Ventana* ventana, const CInfoTarjeta& tarjeta,
    const CInfoDispositivo3D& dispositivo, const plataforma::Rectangulo& rectangulo)
{
    // Example: left 10 and right 650 give a width of 640.
    const int ancho = rectangulo.derecha - rectangulo.izquierda;
    const int alto = rectangulo.abajo - rectangulo.arriba;
    if (listo_ || !tarjeta.puedeVentana() || ancho <= 0 || alto <= 0)
        return false;
    // A window takes its colour depth from the desktop, and a depth of 8 bits or fewer is refused
    // before the layer is touched.
    const int bpp = capa_->bppEscritorio();
    if (bpp <= 8)
        return false;
    if (!capa_->iniciar(ventana, false, ancho, alto))
        return false;
    ventana_ = ventana;
    // getAncho and getAlto then answer the rectangle's size.
    modo_ = CModoVideo(ancho, alto, bpp);
    enVentana_ = true;
    rectanguloVentana_ = rectangulo;
    return completarInicio(tarjeta, dispositivo, false);
}

bool CDispositivoRender::completarInicio(
    const CInfoTarjeta& tarjeta, const CInfoDispositivo3D& dispositivo, bool limpiarColor)
{
    // listo_ must be true before setViewport, which answers false on a device that is not ready.
    tarjeta_ = tarjeta;
    dispositivo_ = dispositivo;
    listo_ = true;
    enEscena_ = false;
    // A new start of the layer: nothing it held before is there.
    generacion_ = ++g_generaciones;
    // On failure the layer is ended and the flags cleared so another start can be tried; the
    // generation number stays advanced.
    if (!setViewport(0, 0, getAncho(), getAlto())) {
        capa_->terminar();
        listo_ = false;
        enVentana_ = false;
        return false;
    }
    setMaterialPorDefecto();
    // Full screen clears colour to black and depth; a window clears only depth, to 1.0.
    if (limpiarColor)
        limpiar(0, 0, 0);
    else
        capa_->limpiar(false, 0, true, 1.0f);
    plataforma::setTamanoImagen(ventana_, getAncho(), getAlto());
    return true;
}

bool CDispositivoRender::cambiarModo(const CModoVideo& modo)
{
    if (!listo_)
        return false;
    // An identical mode answers true without touching the layer, viewport or material.
    if (modo.mismoModo(modo_))
        return true;
    // On failure modo_ still holds the old mode, which restaurarModo re-applies; until then the
    // device is not ready.
    if (!capa_->cambiarTamano(modo.getAncho(), modo.getAlto())) {
        listo_ = false;
        return false;
    }
    modo_ = modo;
    setViewport(0, 0, getAncho(), getAlto());
    setMaterialPorDefecto();
    // A scene in progress is dropped, so the next iniciarEscena begins a new one.
    enEscena_ = false;
    plataforma::setTamanoImagen(ventana_, getAncho(), getAlto());
    return true;
}

bool CDispositivoRender::restaurarModo()
{
    if (listo_)
        return true;
    if (modo_.getAncho() <= 0 || modo_.getAlto() <= 0 || !capa_->cambiarTamano(modo_.getAncho(), modo_.getAlto()))
        return false;
    listo_ = true;
    enEscena_ = false;
    setViewport(0, 0, getAncho(), getAlto());
    setMaterialPorDefecto();
    plataforma::setTamanoImagen(ventana_, getAncho(), getAlto());
    return true;
}

bool CDispositivoRender::setEstado(EstadoRender estado, std::uint32_t valor)
{
    // A negative or out-of-table code is refused before the table is read.
    if (estado < 0 || std::size_t(estado) >= std::size(kReglasEstado))
        return false;
    const ReglaEstado& regla = kReglasEstado[estado];
    // Example: ER_MEZCLA with 2 is above its maximum of 1, so nothing is set and the answer is
    // false.
    if (valor < regla.minimo || valor > regla.maximo || !listo_)
        return false;
    // The value is passed to the layer unchanged, under the state this code maps to.
    capa_->setEstado(regla.estado, valor);
    // Switching a test on also sets its comparison (and, for depth, writing); switching it off leaves them.
    if (estado == ER_PRUEBA_ALFA && valor == 1)
        capa_->setEstado(EstadoCapa::ComparacionAlfa, plataforma::kComparacionMayorIgual);
    if (estado == ER_ZBUFFER && valor == 1) {
        capa_->setEstado(EstadoCapa::ComparacionProfundidad, plataforma::kComparacionMenorIgual);
        capa_->setEstado(EstadoCapa::EscrituraProfundidad, 1);
    }
    return true;
}

void CDispositivoRender::restaurarSuperficies()
{
    // The layer comes first so the textures are reloaded into restored surfaces.
    capa_->restaurarSuperficies();
    if (g_restaurarTexturas)
        g_restaurarTexturas();
}

ResultadoRender CDispositivoRender::iniciarEscena()
{
    if (!listo_)
        return RR_NO_LISTO;
    // A second begin while a scene is open answers RR_BIEN without calling the layer.
    if (enEscena_)
        return RR_BIEN;
    ResultadoCapa r = capa_->iniciarEscena();
    // Set even when beginning failed, so that the scene is not begun twice.
    enEscena_ = true;
    // Retried only once; a second loss is returned as RR_SUPERFICIE_PERDIDA.
    if (r == ResultadoCapa::SuperficiePerdida) {
        restaurarSuperficies();
        r = capa_->iniciarEscena();
    }
    return resultadoDe(r);
}

ResultadoRender CDispositivoRender::finalizarEscena()
{
    if (!listo_)
        return RR_NO_LISTO;
    // Ending with no open scene answers RR_BIEN.
    if (!enEscena_)
        return RR_BIEN;
    ResultadoCapa r = capa_->finalizarEscena();
    // Cleared before any retry, so a failed end still leaves the device outside a scene.
    enEscena_ = false;
    if (r == ResultadoCapa::SuperficiePerdida) {
        restaurarSuperficies();
        r = capa_->finalizarEscena();
    }
    return resultadoDe(r);
}

void CDispositivoRender::dibujar(Primitiva primitiva, FormatoVertice formato, const void* vertices, int numVertices)
{
    // Clamped first, so 65,536 vertices become 0 and return here.
    const unsigned n = cuenta16(numVertices);
    if (!listo_ || vertices == nullptr || n == 0)
        return;
    // Counted only for draws that reach the layer.
    contarLlamada();
    capa_->dibujar(primitiva, formato, vertices, n);
}

void CDispositivoRender::dibujarIndexado(
    FormatoVertice formato, const void* vertices, int numVertices, const std::uint16_t* indices, int numIndices)
{
    const unsigned n = cuenta16(numVertices);
    const unsigned ni = cuenta16(numIndices);
    if (!listo_ || vertices == nullptr || indices == nullptr || n == 0 || ni == 0)
        return;
    // An index past the vertices given would read past the caller's array: such a draw is dropped.
    for (unsigned i = 0; i < ni; ++i)
        if (indices[i] >= n)
            return;
    // Indexed draws are always triangle lists, whichever wrapper called.
    contarLlamada();
    capa_->dibujarIndexado(Primitiva::Triangulos, formato, vertices, n, indices, ni);
}

// This wrapper and those below fix only the primitive and vertex layout; every count is in
// vertices, not primitives.
void CDispositivoRender::dibujarTriangulosTL(const VERTICE_TL* v, int n)
{
    dibujar(Primitiva::Triangulos, FormatoVertice::TL, v, n);
}

void CDispositivoRender::dibujarTriangulosColor(const VERTICE_COLOR* v, int n)
{
    dibujar(Primitiva::Triangulos, FormatoVertice::Color, v, n);
}

void CDispositivoRender::dibujarTriangulos(const VERTICE_NORMAL* v, int n)
{
    dibujar(Primitiva::Triangulos, FormatoVertice::Normal, v, n);
}

void CDispositivoRender::dibujarAbanicoTL(const VERTICE_TL* v, int n)
{
    dibujar(Primitiva::Abanico, FormatoVertice::TL, v, n);
}

void CDispositivoRender::dibujarAbanico(const VERTICE_NORMAL* v, int n)
{
    dibujar(Primitiva::Abanico, FormatoVertice::Normal, v, n);
}

void CDispositivoRender::dibujarTiraTL(const VERTICE_TL* v, int n)
{
    dibujar(Primitiva::Tira, FormatoVertice::TL, v, n);
}

void CDispositivoRender::dibujarTira(const VERTICE_NORMAL* v, int n)
{
    dibujar(Primitiva::Tira, FormatoVertice::Normal, v, n);
}

void CDispositivoRender::dibujarTriangulosIndexados(
    const VERTICE_NORMAL* v, int n, const std::uint16_t* indices, int numIndices)
{
    dibujarIndexado(FormatoVertice::Normal, v, n, indices, numIndices);
}

void CDispositivoRender::dibujarTriangulosIndexadosColor(
    const VERTICE_COLOR* v, int n, const std::uint16_t* indices, int numIndices)
{
    dibujarIndexado(FormatoVertice::Color, v, n, indices, numIndices);
}

void CDispositivoRender::dibujarLineasTL(const VERTICE_TL* v, int n)
{
    dibujar(Primitiva::Lineas, FormatoVertice::TL, v, n);
}

void CDispositivoRender::dibujarLineasColor(const VERTICE_COLOR* v, int n)
{
    dibujar(Primitiva::Lineas, FormatoVertice::Color, v, n);
}

void CDispositivoRender::dibujarLineas(const VERTICE_NORMAL* v, int n)
{
    dibujar(Primitiva::Lineas, FormatoVertice::Normal, v, n);
}

void CDispositivoRender::dibujarPolilineaTL(const VERTICE_TL* v, int n)
{
    dibujar(Primitiva::Polilinea, FormatoVertice::TL, v, n);
}

void CDispositivoRender::dibujarPolilineaColor(const VERTICE_COLOR* v, int n)
{
    dibujar(Primitiva::Polilinea, FormatoVertice::Color, v, n);
}

void CDispositivoRender::dibujarPolilinea(const VERTICE_NORMAL* v, int n)
{
    dibujar(Primitiva::Polilinea, FormatoVertice::Normal, v, n);
}

void CDispositivoRender::setTransformacion(int tipo, const CMatriz* matriz)
{
    // The kind is passed to the layer by its number 0 to 2; &m[0][0] hands over the matrix's 16
    // floats in memory order.
    if (!listo_ || matriz == nullptr || tipo < TRANSFORMACION_MUNDO || tipo > TRANSFORMACION_PROYECCION)
        return;
    capa_->setTransformacion(plataforma::Transformacion(tipo), &matriz->m[0][0]);
}

void CDispositivoRender::restablecerTransformaciones()
{
    if (!listo_)
        return;
    capa_->setTransformacion(plataforma::Transformacion::Mundo, kIdentidad);
    capa_->setTransformacion(plataforma::Transformacion::Vista, kIdentidad);
    capa_->setTransformacion(plataforma::Transformacion::Proyeccion, kIdentidad);
}

bool CDispositivoRender::setViewport(int x, int y, int ancho, int alto)
{
    // False when not ready or when the layer refuses the rectangle.
    return listo_ && capa_->setViewport(plataforma::Viewport{x, y, ancho, alto});
}

ResultadoRender CDispositivoRender::setLuz(float dx, float dy, float dz, float ar, float ag, float ab, float dr,
    float dg, float db, float sr, float sg, float sb)
{
    if (!listo_)
        return RR_NO_LISTO;
    plataforma::LuzDireccional luz;
    luz.direccion[0] = dx;
    luz.direccion[1] = dy;
    luz.direccion[2] = dz;
    // Each of the three colours gets an alpha of 0.
    luz.ambiente = {ar, ag, ab, 0};
    luz.difusa = {dr, dg, db, 0};
    luz.especular = {sr, sg, sb, 0};
    capa_->setLuz(luz);
    return RR_BIEN;
}

ResultadoRender CDispositivoRender::setMaterial(const MATERIAL* material)
{
    if (!listo_)
        return RR_NO_LISTO;
    // Readiness is checked first, so a device that is not ready answers RR_NO_LISTO even for a
    // null material.
    if (material == nullptr)
        return RR_FALLO;
    capa_->setMaterial(*material);
    return RR_BIEN;
}

ResultadoRender CDispositivoRender::setMaterialPorDefecto()
{
    // Diffuse and ambient are white; applied by every start, every mode change and restaurarModo.
    MATERIAL material;
    material.difusa = {1, 1, 1, 1};
    material.ambiente = {1, 1, 1, 1};
    return setMaterial(&material);
}

ResultadoRender CDispositivoRender::setAlambre(bool alambre)
{
    if (!listo_)
        return RR_NO_LISTO;
    // Wireframe is the layer's fill state, not one of the setEstado codes.
    capa_->setEstado(EstadoCapa::Relleno, alambre ? plataforma::kRellenoAlambre : plataforma::kRellenoSolido);
    return RR_BIEN;
}

ResultadoRender CDispositivoRender::presentar()
{
    if (!listo_)
        return RR_NO_LISTO;
    // Answers RR_BIEN whenever the device is ready.
    capa_->presentar();
    return RR_BIEN;
}

void CDispositivoRender::repintar()
{
    // The image keeps the last frame until the next one clears it.
    if (listo_)
        capa_->presentar();
}

ResultadoRender CDispositivoRender::limpiar(std::uint8_t rojo, std::uint8_t verde, std::uint8_t azul)
{
    if (!listo_)
        return RR_NO_LISTO;
    // Example: (255, 128, 0) gives 0xFFFF8000; alpha is always opaque, and depth is cleared to 1.0
    // as well.
    const std::uint32_t argb = 0xFF000000u | (std::uint32_t(rojo) << 16) | (std::uint32_t(verde) << 8) | azul;
    capa_->limpiar(true, argb, true, 1.0f);
    return RR_BIEN;
}

void CDispositivoRender::setRectanguloVentana(const plataforma::Rectangulo* rectangulo)
{
    // Ignored in full screen, when not ready or for a null rectangle.
    if (listo_ && enVentana_ && rectangulo != nullptr)
        rectanguloVentana_ = *rectangulo;
}

ResultadoRender CDispositivoRender::escribirTexto(
    float x, float y, std::uint8_t c1, std::uint8_t c2, std::uint8_t c3, const char* formato, ...)
{
    if (!listo_)
        return RR_NO_LISTO;
    if (formato == nullptr)
        return RR_FALLO;
    char texto[kTamanoTextoRender];
    va_list args;
    va_start(args, formato);
    // Output longer than the buffer is cut to kTamanoTextoRender - 1 characters plus the
    // terminator.
    std::vsnprintf(texto, sizeof texto, formato, args);
    va_end(args);
    // Example: c1 0x10, c2 0x20, c3 0x30 give 0xFF302010, with c3 in the red byte.
    const std::uint32_t color = 0xFF000000u | (std::uint32_t(c3) << 16) | (std::uint32_t(c2) << 8) | c1;
    // Coordinates are truncated toward zero to whole pixels: 10.7 becomes 10 and -0.5 becomes 0.
    escribirConFuente(0, float(int(x)), float(int(y)), color, texto);
    return RR_BIEN;
}

void CDispositivoRender::dibujarQuadsTL(const VERTICE_TL* vertices, int numQuads)
{
    if (!listo_ || vertices == nullptr || numQuads <= 0)
        return;
    // Example: 10,000 quads draw as 4,096, 4,096 and 1,808, with the pointer advancing four
    // vertices per quad.
    for (unsigned resto = unsigned(numQuads); resto > 0;) {
        const unsigned quads = std::min(resto, kQuadsLote);
        dibujarLote(vertices, quads);
        vertices += 4 * quads;
        resto -= quads;
    }
}

void CDispositivoRender::dibujarLote(const VERTICE_TL* vertices, unsigned numQuads)
{
    // From the caller's memory: the renderer streams it as it draws. Written into a vertex buffer of the layer
    // between draws, the same text drew at about half the frames a second on the software renderer.
    contarLlamada();
    // Each batch restarts at vertex 0, so the shared index prefix fits every batch.
    capa_->dibujarIndexado(
        Primitiva::Triangulos, FormatoVertice::TL, vertices, 4 * numQuads, indicesQuads(), 6 * numQuads);
}

bool CDispositivoRender::leerImagen(std::vector<std::uint32_t>& pixeles)
{
    int ancho = 0;
    int alto = 0;
    // The width and height the layer reports are discarded; the size follows getAncho() x
    // getAlto().
    return listo_ && capa_->leerImagen(pixeles, ancho, alto);
}

bool crearDispositivoRender(bool, std::unique_ptr<plataforma::CapaGrafica> capa)
{
    // An existing device is kept, not replaced.
    if (g_dispositivo != nullptr)
        return false;
    try {
        g_dispositivo = std::make_unique<CDispositivoRender>(std::move(capa));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void liberarDispositivoRender()
{
    // getDispositivoRender answers null afterwards, and pointers taken from it earlier must not be
    // used.
    g_dispositivo.reset();
}

CDispositivoRender* getDispositivoRender()
{
    return g_dispositivo.get();
}

std::function<void()> setRestauracionTexturas(std::function<void()> restaurar)
{
    // Installs the new callback and hands back the one it replaces, which may be empty.
    return std::exchange(g_restaurarTexturas, std::move(restaurar));
}
