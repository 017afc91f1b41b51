// The graphics layer on OpenGL 2.1 (compatibility, fixed function) with framebuffer objects. Everything is drawn
// into an off-screen image of the display mode's size; presenting scales it into the window. A frame that starts by
// clearing the whole image, in a window of the image's size, is drawn straight into the window's back buffer
// instead, which spares the copy (see limpiar). The 3D interface's conventions are kept by construction:
// - its matrices are row-major for row vectors, which is OpenGL's column-major memory for column vectors, so they load
//   as they are; projected depth 0..1 is stretched to OpenGL's -1..1 by one extra matrix before the projection;
// - pixel centres sit on integers: everything drawn is moved by half a pixel (less a 64th, so that an edge on an
//   integer never ties with a pixel centre: a quad from 10 to 20 covers exactly pixels 10..19);
// - the image's top row is OpenGL's highest, so windings and cull modes read as they are seen on the screen;
// - colours are ARGB words: vertices with colours are copied with red and blue swapped before OpenGL reads them.
#include <SDL.h>
#include <SDL_opengl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/capa_grafica.h"
#include "platform/capa_diferida.h"
#include "platform/encuadre.h"
#include "platform/ventana.h"

namespace plataforma {

namespace {

constexpr float kMedioPixel = 0.5f - 1.0f / 64.0f;

// A transformed vertex as OpenGL reads it: the position carries w = 1 / rhw so that colours and texture coordinates
// are interpolated with perspective.
struct VerticeTLGL {
    float x, y, z, w;
    std::uint32_t color; // bytes R, G, B, A
    float u, v;
};
static_assert(sizeof(VerticeTLGL) == sizeof(VerticeTL));

std::uint32_t argbARgbaBytes(std::uint32_t c)
{
    // 0xAARRGGBB is stored B, G, R, A; OpenGL wants R, G, B, A.
    return (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16);
}

ColorRGBA colorDeArgb(std::uint32_t c)
{
    return ColorRGBA{float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, float(c & 0xFF) / 255.0f,
        float(c >> 24) / 255.0f};
}

GLenum primitivaGL(Primitiva p)
{
    switch (p) {
    case Primitiva::Triangulos:
        return GL_TRIANGLES;
    case Primitiva::Abanico:
        return GL_TRIANGLE_FAN;
    case Primitiva::Tira:
        return GL_TRIANGLE_STRIP;
    case Primitiva::Lineas:
        return GL_LINES;
    case Primitiva::Polilinea:
        break;
    }
    return GL_LINE_STRIP;
}

GLenum factorGL(std::uint32_t f)
{
    switch (f) {
    case kFactorCero:
        return GL_ZERO;
    case kFactorColorOrigen:
        return GL_SRC_COLOR;
    case kFactorColorDestino:
        return GL_DST_COLOR;
    case kFactorAlfaOrigen:
        return GL_SRC_ALPHA;
    case kFactorInvColorOrigen:
        return GL_ONE_MINUS_SRC_COLOR;
    case kFactorInvColorDestino:
        return GL_ONE_MINUS_DST_COLOR;
    case kFactorInvAlfaOrigen:
        return GL_ONE_MINUS_SRC_ALPHA;
    default:
        return GL_ONE;
    }
}

GLenum comparacionGL(std::uint32_t c)
{
    switch (c) {
    case kComparacionNunca:
        return GL_NEVER;
    case kComparacionMenor:
        return GL_LESS;
    case kComparacionIgual:
        return GL_EQUAL;
    case kComparacionMenorIgual:
        return GL_LEQUAL;
    case kComparacionMayor:
        return GL_GREATER;
    case kComparacionDistinta:
        return GL_NOTEQUAL;
    case kComparacionMayorIgual:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

void activar(GLenum cap, bool si)
{
    if (si)
        glEnable(cap);
    else
        glDisable(cap);
}

// Column-major product a x b.
void multiplicar(const float a[16], const float b[16], float out[16])
{
    for (int c = 0; c < 4; ++c)
        for (int f = 0; f < 4; ++f) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[k * 4 + f] * b[c * 4 + k];
            out[c * 4 + f] = s;
        }
}

void identidad(float m[16])
{
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

bool tieneExtension(const char* extensiones, const char* nombre)
{
    if (extensiones == nullptr)
        return false;
    const std::size_t n = std::strlen(nombre);
    for (const char* p = std::strstr(extensiones, nombre); p != nullptr; p = std::strstr(p + n, nombre))
        if ((p == extensiones || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    return false;
}

class CapaOpenGL : public CapaGrafica {
public:
    ~CapaOpenGL() override { terminar(); }

    bool iniciar(Ventana* ventana, bool pantallaCompleta, int ancho, int alto) override;
    bool cambiarTamano(int ancho, int alto) override;
    void terminar() override;
    std::string error() const override { return error_; }
    int bppEscritorio() override;
    ResultadoCapa iniciarEscena() override { return contexto_ != nullptr ? ResultadoCapa::Bien : ResultadoCapa::Fallo; }
    ResultadoCapa finalizarEscena() override
    {
        return contexto_ != nullptr ? ResultadoCapa::Bien : ResultadoCapa::Fallo;
    }
    // OpenGL never loses the image.
    void restaurarSuperficies() override {}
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
    void optimizarBuffer(int) override {}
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
    bool copiarImagen2D(int imagen, int x, int y, int origenX, int origenY, int ancho, int alto) override;
    void liberarImagen2D(int imagen) override;
    void presentar() override;
    bool leerImagen(std::vector<std::uint32_t>& pixeles, int& ancho, int& alto) override;
    bool leerVentana(std::vector<std::uint32_t>& pixeles, int& ancho, int& alto) override;
    bool imagenConservada() const override { return !imagenEnVentana_; }

private:
    struct Buffer {
        GLuint id = 0;
        FormatoVertice formato = FormatoVertice::Normal;
        unsigned numVertices = 0;
        std::vector<std::byte> datos; // as the caller writes them
        GLenum uso = GL_STATIC_DRAW;
        bool bloqueado = false;
        BloqueoBuffer bloqueo; // the current lock, its range worked out
        bool vivo = false;
    };
    // A kept picture: its texture, read through a framebuffer of its own by the copies.
    struct Imagen2D {
        GLuint textura = 0;
        GLuint fbo = 0;
        int ancho = 0;
        int alto = 0;
        bool viva = false;
    };
    struct Textura {
        GLuint id = 0;
        int niveles = 0;
        bool viva = false;
    };
    enum class Modo { Ninguno, Pantalla, Espacio };
    Textura* textura(int indice);
    Imagen2D* imagen2D(int indice);
    void liberarObjetosImagen2D(Imagen2D& imagen);
    // The stage's operations onto the texture environment, and its filters onto the bound texture.
    void aplicarEtapa();
    void aplicarFiltros();

    bool fallar(const std::string& texto);
    // Rows of the bound read framebuffer's read buffer, turned top first and opaque.
    void leerFilas(int ancho, int alto, std::vector<std::uint32_t>& pixeles);
    bool cargarFunciones();
    // Full screen: the window covers the desktop of its display (its place is kept to give it back).
    bool cubrirEscritorio(SDL_Window* sdl);
    bool crearImagen(int ancho, int alto);
    void liberarImagen();
    // Whether this frame may be drawn straight into the window's back buffer.
    bool puedeDibujarEnVentana();
    // Before anything reads or changes the image: a frame drawn into the window and shown is taken back into the
    // off-screen image first.
    void tocarImagen();
    void recuperarImagen();
    void aplicarEstadosIniciales();
    void aplicarMaterial();
    // Transforms, viewport, lighting and colour source for a draw in this format.
    void prepararDibujo(FormatoVertice formato);
    // Points OpenGL at vertices (in its own layout) at this address or offset into the bound buffer.
    void apuntarVertices(FormatoVertice formato, std::uintptr_t base);
    // The vertices in OpenGL's layout; Normal vertices need no copy.
    const void* convertir(
        FormatoVertice formato, const void* vertices, unsigned numVertices, std::vector<std::byte>& destino);
    Buffer* buffer(int indice);

    Ventana* ventana_ = nullptr; // its SDL window is looked up at each use: the window may go first
    SDL_GLContext contexto_ = nullptr;
    bool pantallaCompleta_ = false;
    Rectangulo ventanaAnterior_;
    int ancho_ = 0;
    int alto_ = 0;
    std::string error_;
    GLuint fbo_ = 0;
    GLuint rbColor_ = 0;
    GLuint rbProfundidad_ = 0;
    // Where the image is drawn now: fbo_, or 0 (the window's back buffer) for a frame drawn straight into it.
    GLuint destino_ = 0;
    bool ventanaConProfundidad_ = false; // the window's own depth buffer is as fine as the image's
    bool imagenEnVentana_ = false;       // that frame was shown: the window alone holds the image
    bool frameEmpezado_ = false;         // the image was touched since the last presentation
    bool empezoLimpiando_ = false;       // and its first touch cleared all of it
    int framesEnteros_ = 0;              // presentations in a row of frames that began so

    std::uint32_t estados_[kNumEstadosCapa] = {};
    float mundo_[16];
    float vista_[16];
    float proyeccion_[16];
    Viewport viewport_;
    LuzDireccional luz_;
    bool hayLuz_ = false;
    Material material_;
    bool materialAlterado_ = false; // colour-vertex drawing overwrote the diffuse material
    Modo modo_ = Modo::Ninguno;
    bool transformacionesSucias_ = true;
    std::vector<std::byte> temporal_;
    std::vector<std::uint32_t> lectura_; // leerFilas's rows as OpenGL gives them, kept from one read to the next
    std::vector<Buffer> buffers_;
    std::vector<Textura> texturas_;
    std::vector<Imagen2D> imagenes2D_;
    int copia_ = -1; // the picture copiarPixeles goes through
    int texturaActual_ = -1;
    std::uint32_t estadosEtapa_[kNumEstadosEtapa] = {};
    PFNGLFRAMEBUFFERTEXTURE2DPROC glFramebufferTexture2D_ = nullptr;

    PFNGLGENFRAMEBUFFERSPROC glGenFramebuffers_ = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC glDeleteFramebuffers_ = nullptr;
    PFNGLBINDFRAMEBUFFERPROC glBindFramebuffer_ = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC glFramebufferRenderbuffer_ = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC glCheckFramebufferStatus_ = nullptr;
    PFNGLGENRENDERBUFFERSPROC glGenRenderbuffers_ = nullptr;
    PFNGLDELETERENDERBUFFERSPROC glDeleteRenderbuffers_ = nullptr;
    PFNGLBINDRENDERBUFFERPROC glBindRenderbuffer_ = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC glRenderbufferStorage_ = nullptr;
    PFNGLBLITFRAMEBUFFERPROC glBlitFramebuffer_ = nullptr;
    PFNGLGENBUFFERSPROC glGenBuffers_ = nullptr;
    PFNGLDELETEBUFFERSPROC glDeleteBuffers_ = nullptr;
    PFNGLBINDBUFFERPROC glBindBuffer_ = nullptr;
    PFNGLBUFFERDATAPROC glBufferData_ = nullptr;
    PFNGLBUFFERSUBDATAPROC glBufferSubData_ = nullptr;
};

bool CapaOpenGL::fallar(const std::string& texto)
{
    error_ = texto;
    terminar();
    return false;
}

template <typename T>
bool cargar(T& funcion, const char* nombre)
{
    funcion = reinterpret_cast<T>(SDL_GL_GetProcAddress(nombre));
    return funcion != nullptr;
}

bool CapaOpenGL::cargarFunciones()
{
    return cargar(glGenFramebuffers_, "glGenFramebuffers") && cargar(glDeleteFramebuffers_, "glDeleteFramebuffers") &&
           cargar(glBindFramebuffer_, "glBindFramebuffer") &&
           cargar(glFramebufferRenderbuffer_, "glFramebufferRenderbuffer") &&
           cargar(glCheckFramebufferStatus_, "glCheckFramebufferStatus") &&
           cargar(glGenRenderbuffers_, "glGenRenderbuffers") &&
           cargar(glDeleteRenderbuffers_, "glDeleteRenderbuffers") &&
           cargar(glBindRenderbuffer_, "glBindRenderbuffer") &&
           cargar(glRenderbufferStorage_, "glRenderbufferStorage") && cargar(glBlitFramebuffer_, "glBlitFramebuffer") &&
           cargar(glFramebufferTexture2D_, "glFramebufferTexture2D") && cargar(glGenBuffers_, "glGenBuffers") &&
           cargar(glDeleteBuffers_, "glDeleteBuffers") && cargar(glBindBuffer_, "glBindBuffer") &&
           cargar(glBufferData_, "glBufferData") && cargar(glBufferSubData_, "glBufferSubData");
}

// Mesa's software renderer takes the memory of a frame's binned triangles from the heap while the frame is drawn and
// frees it when the frame is shown. Where those blocks end up at the top of the heap, glibc gives them back to the
// system at once and the next frame faults every page in again: the race's frames then cost three to five times
// their work. The heap keeps up to this much free memory at its top instead.
void mantenerMemoriaDeFrames()
{
#if defined(__GLIBC__)
    static const bool hecho = [] { return mallopt(M_TRIM_THRESHOLD, 256 << 20) == 1; }();
    (void)hecho;
#endif
}

bool CapaOpenGL::iniciar(Ventana* ventana, bool pantallaCompleta, int ancho, int alto)
{
    mantenerMemoriaDeFrames();
    terminar();
    error_.clear();
    SDL_Window* sdl = ventanaSdl(ventana);
    if (sdl == nullptr)
        return fallar("no window to draw into");
    if ((SDL_GetWindowFlags(sdl) & SDL_WINDOW_OPENGL) == 0)
        return fallar("the window cannot draw with OpenGL");
    if (ancho <= 0 || alto <= 0)
        return fallar("the image has no size");
    ventana_ = ventana;
    pantallaCompleta_ = pantallaCompleta;
    if (pantallaCompleta && !cubrirEscritorio(sdl))
        return fallar(std::string("full screen: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    contexto_ = SDL_GL_CreateContext(sdl);
    if (contexto_ == nullptr)
        return fallar(std::string("OpenGL context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(sdl, contexto_);
    // Shown in step with the display, tearing rather than waiting a whole retrace where the driver allows it; the
    // benchmarks draw unpaced. A driver that cannot wait is paced by the layer in front (capa_diferida.h).
    if (sinLimiteFrames())
        SDL_GL_SetSwapInterval(0);
    else if (SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int mayor = 0;
    int menor = 0;
    if (version == nullptr || std::sscanf(version, "%d.%d", &mayor, &menor) != 2 || mayor * 10 + menor < 21)
        return fallar(std::string("OpenGL 2.1 is needed; the context gives ") + (version ? version : "none"));
    const char* extensiones = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (mayor < 3 && !tieneExtension(extensiones, "GL_ARB_framebuffer_object"))
        return fallar("OpenGL framebuffer objects are needed");
    if (!cargarFunciones())
        return fallar("the OpenGL framebuffer and buffer functions are missing");
    GLint bitsProfundidad = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bitsProfundidad);
    ventanaConProfundidad_ = bitsProfundidad >= 24;
    if (!crearImagen(ancho, alto))
        return fallar(error_);
    aplicarEstadosIniciales();
    return true;
}

bool CapaOpenGL::cubrirEscritorio(SDL_Window* sdl)
{
    int x = 0;
    int y = 0;
    int ancho = 0;
    int alto = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    SDL_GetWindowSize(sdl, &ancho, &alto);
    ventanaAnterior_ = Rectangulo{x, y, x + ancho, y + alto};
    SDL_Rect escritorio;
    const int pantalla = SDL_GetWindowDisplayIndex(sdl);
    if (pantalla < 0 || SDL_GetDisplayBounds(pantalla, &escritorio) != 0)
        return false;
    // A borderless window over the whole desktop, as a pop-up window would be; without a window manager to honour
    // the full-screen request this is what covers the screen.
    SDL_SetWindowBordered(sdl, SDL_FALSE);
    SDL_SetWindowPosition(sdl, escritorio.x, escritorio.y);
    SDL_SetWindowSize(sdl, escritorio.w, escritorio.h);
    return SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

bool CapaOpenGL::crearImagen(int ancho, int alto)
{
    liberarImagen();
    glGenFramebuffers_(1, &fbo_);
    glGenRenderbuffers_(1, &rbColor_);
    glGenRenderbuffers_(1, &rbProfundidad_);
    glBindRenderbuffer_(GL_RENDERBUFFER, rbColor_);
    glRenderbufferStorage_(GL_RENDERBUFFER, GL_RGBA8, ancho, alto);
    glBindRenderbuffer_(GL_RENDERBUFFER, rbProfundidad_);
    glRenderbufferStorage_(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, ancho, alto);
    glBindRenderbuffer_(GL_RENDERBUFFER, 0);
    glBindFramebuffer_(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer_(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rbColor_);
    glFramebufferRenderbuffer_(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rbProfundidad_);
    if (glCheckFramebufferStatus_(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        liberarImagen();
        ancho_ = alto_ = 0;
        error_ = "cannot make an image of " + std::to_string(ancho) + " x " + std::to_string(alto);
        return false;
    }
    ancho_ = ancho;
    alto_ = alto;
    viewport_ = Viewport{0, 0, ancho, alto};
    modo_ = Modo::Ninguno;
    glDisable(GL_SCISSOR_TEST);
    destino_ = fbo_;
    imagenEnVentana_ = frameEmpezado_ = empezoLimpiando_ = false;
    framesEnteros_ = 0;
    return true;
}

void CapaOpenGL::liberarImagen()
{
    if (contexto_ == nullptr || glBindFramebuffer_ == nullptr)
        return;
    glBindFramebuffer_(GL_FRAMEBUFFER, 0);
    if (fbo_ != 0)
        glDeleteFramebuffers_(1, &fbo_);
    if (rbColor_ != 0)
        glDeleteRenderbuffers_(1, &rbColor_);
    if (rbProfundidad_ != 0)
        glDeleteRenderbuffers_(1, &rbProfundidad_);
    fbo_ = rbColor_ = rbProfundidad_ = 0;
    destino_ = 0;
    imagenEnVentana_ = false;
}

bool CapaOpenGL::cambiarTamano(int ancho, int alto)
{
    if (contexto_ == nullptr)
        return false;
    if (ancho <= 0 || alto <= 0) {
        liberarImagen();
        ancho_ = alto_ = 0;
        return false;
    }
    return crearImagen(ancho, alto);
}

void CapaOpenGL::terminar()
{
    SDL_Window* sdl = ventanaSdl(ventana_);
    if (contexto_ != nullptr) {
        // Without its window the context went with the video system, and its objects with it.
        if (sdl != nullptr) {
            for (Buffer& b : buffers_)
                if (b.vivo && b.id != 0)
                    glDeleteBuffers_(1, &b.id);
            for (Textura& t : texturas_)
                if (t.viva && t.id != 0)
                    glDeleteTextures(1, &t.id);
            for (Imagen2D& i : imagenes2D_)
                liberarObjetosImagen2D(i);
            liberarImagen();
            SDL_GL_MakeCurrent(sdl, nullptr);
            SDL_GL_DeleteContext(contexto_);
        }
        contexto_ = nullptr;
    }
    fbo_ = rbColor_ = rbProfundidad_ = 0;
    destino_ = 0;
    imagenEnVentana_ = false;
    buffers_.clear();
    // Their handles stay unknown from now on: texturaPerdida answers true for them.
    for (Textura& t : texturas_)
        t = Textura{};
    for (Imagen2D& i : imagenes2D_)
        i = Imagen2D{};
    copia_ = -1;
    texturaActual_ = -1;
    // A window that is still there goes back to being the window it was.
    if (sdl != nullptr && pantallaCompleta_) {
        SDL_SetWindowFullscreen(sdl, 0);
        SDL_SetWindowBordered(sdl, SDL_TRUE);
        SDL_SetWindowPosition(sdl, ventanaAnterior_.izquierda, ventanaAnterior_.arriba);
        SDL_SetWindowSize(sdl, ventanaAnterior_.derecha - ventanaAnterior_.izquierda,
            ventanaAnterior_.abajo - ventanaAnterior_.arriba);
    }
    ventana_ = nullptr;
    ancho_ = alto_ = 0;
}

int CapaOpenGL::bppEscritorio()
{
    SDL_DisplayMode modo;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDesktopDisplayMode(0, &modo) != 0)
        return 0;
    // A 24-bit desktop keeps its pixels in 32-bit words, as the system reports it.
    return SDL_BYTESPERPIXEL(modo.format) * 8;
}

void CapaOpenGL::aplicarEstadosIniciales()
{
    identidad(mundo_);
    identidad(vista_);
    identidad(proyeccion_);
    transformacionesSucias_ = true;
    for (int i = 0; i < kNumEstadosCapa; ++i)
        setEstado(EstadoCapa(i), estadoInicial(EstadoCapa(i)));
    glShadeModel(GL_SMOOTH);
    glDisable(GL_NORMALIZE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glDisable(GL_LIGHT0);
    hayLuz_ = false;
    material_ = Material{};
    aplicarMaterial();
    glEnableClientState(GL_VERTEX_ARRAY);
    for (int i = 0; i < kNumEstadosEtapa; ++i)
        estadosEtapa_[i] = estadoEtapaInicial(EstadoEtapa(i));
    const float blanco[4] = {1, 1, 1, 1}; // the texture factor
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, blanco);
    texturaActual_ = -1;
    glBindTexture(GL_TEXTURE_2D, 0);
    aplicarEtapa();
}

void CapaOpenGL::setEstado(EstadoCapa estado, std::uint32_t valor)
{
    if (int(estado) < 0 || int(estado) >= kNumEstadosCapa)
        return;
    estados_[int(estado)] = valor;
    if (contexto_ == nullptr)
        return;
    switch (estado) {
    case EstadoCapa::Recorte: // OpenGL always clips
    case EstadoCapa::Iluminacion:
    case EstadoCapa::ColorVertice:
        break; // applied at each draw, which knows its format
    case EstadoCapa::Tramado:
        activar(GL_DITHER, valor != 0);
        break;
    case EstadoCapa::LuzAmbiente: {
        const ColorRGBA c = colorDeArgb(valor);
        const float v[4] = {c.r, c.g, c.b, c.a};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, v);
        break;
    }
    case EstadoCapa::Caras:
        activar(GL_CULL_FACE, valor != kCarasTodas);
        glCullFace(GL_BACK);
        // The winding that is kept is the front one.
        glFrontFace(valor == kCarasHorarias ? GL_CCW : GL_CW);
        break;
    case EstadoCapa::Mezcla:
        activar(GL_BLEND, valor != 0);
        break;
    case EstadoCapa::FactorOrigen:
    case EstadoCapa::FactorDestino:
        glBlendFunc(
            factorGL(estados_[int(EstadoCapa::FactorOrigen)]), factorGL(estados_[int(EstadoCapa::FactorDestino)]));
        break;
    case EstadoCapa::ReferenciaAlfa:
    case EstadoCapa::ComparacionAlfa:
        glAlphaFunc(comparacionGL(estados_[int(EstadoCapa::ComparacionAlfa)]),
            std::clamp(float(estados_[int(EstadoCapa::ReferenciaAlfa)]) / 255.0f, 0.0f, 1.0f));
        break;
    case EstadoCapa::PruebaAlfa:
        activar(GL_ALPHA_TEST, valor != 0);
        break;
    case EstadoCapa::PruebaProfundidad:
        activar(GL_DEPTH_TEST, valor != 0);
        break;
    case EstadoCapa::ComparacionProfundidad:
        glDepthFunc(comparacionGL(valor));
        break;
    case EstadoCapa::EscrituraProfundidad:
        glDepthMask(valor != 0 ? GL_TRUE : GL_FALSE);
        break;
    case EstadoCapa::Relleno:
        glPolygonMode(GL_FRONT_AND_BACK, valor == kRellenoAlambre ? GL_LINE : GL_FILL);
        break;
    }
}

void CapaOpenGL::setTransformacion(Transformacion tipo, const float matriz[16])
{
    float* destino = tipo == Transformacion::Mundo ? mundo_ : tipo == Transformacion::Vista ? vista_ : proyeccion_;
    std::memcpy(destino, matriz, sizeof(float) * 16);
    transformacionesSucias_ = true;
}

bool CapaOpenGL::setViewport(const Viewport& v)
{
    if (contexto_ == nullptr || v.ancho <= 0 || v.alto <= 0 || v.x < 0 || v.y < 0 || v.x + v.ancho > ancho_ ||
        v.y + v.alto > alto_)
        return false;
    viewport_ = v;
    transformacionesSucias_ = true;
    return true;
}

void CapaOpenGL::setLuz(const LuzDireccional& luz)
{
    luz_ = luz;
    hayLuz_ = true;
    if (contexto_ == nullptr)
        return;
    const float ambiente[4] = {luz.ambiente.r, luz.ambiente.g, luz.ambiente.b, luz.ambiente.a};
    const float difusa[4] = {luz.difusa.r, luz.difusa.g, luz.difusa.b, luz.difusa.a};
    const float especular[4] = {luz.especular.r, luz.especular.g, luz.especular.b, luz.especular.a};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambiente);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, difusa);
    glLightfv(GL_LIGHT0, GL_SPECULAR, especular);
    glEnable(GL_LIGHT0);
    // Its direction is given in world space: it is placed under the view alone at the next draw.
    transformacionesSucias_ = true;
}

void CapaOpenGL::setMaterial(const Material& material)
{
    material_ = material;
    aplicarMaterial();
}

void CapaOpenGL::aplicarMaterial()
{
    if (contexto_ == nullptr)
        return;
    const Material& m = material_;
    const float difusa[4] = {m.difusa.r, m.difusa.g, m.difusa.b, m.difusa.a};
    const float ambiente[4] = {m.ambiente.r, m.ambiente.g, m.ambiente.b, m.ambiente.a};
    const float emisiva[4] = {m.emisiva.r, m.emisiva.g, m.emisiva.b, m.emisiva.a};
    // Specular highlights are off in the interface the game was written for, whatever the material says.
    const float nada[4] = {0, 0, 0, 0};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, difusa);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambiente);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emisiva);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, nada);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.potencia, 0.0f, 128.0f));
    materialAlterado_ = false;
}

bool CapaOpenGL::puedeDibujarEnVentana()
{
    // Two frames in a row that began so: a screen that draws otherwise, or shows its image again, stays off-screen.
    if (!ventanaConProfundidad_ || framesEnteros_ < 2)
        return false;
    SDL_Window* sdl = ventanaSdl(ventana_);
    if (sdl == nullptr)
        return false;
    int anchoVentana = 0;
    int altoVentana = 0;
    SDL_GL_GetDrawableSize(sdl, &anchoVentana, &altoVentana);
    return anchoVentana == ancho_ && altoVentana == alto_;
}

void CapaOpenGL::tocarImagen()
{
    if (imagenEnVentana_)
        recuperarImagen();
    if (!frameEmpezado_) {
        frameEmpezado_ = true;
        empezoLimpiando_ = false;
    }
}

void CapaOpenGL::recuperarImagen()
{
    // The window shows it; its back buffer is undefined once swapped.
    glBindFramebuffer_(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_FRONT);
    glBindFramebuffer_(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer_(0, 0, ancho_, alto_, 0, 0, ancho_, alto_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glReadBuffer(GL_BACK);
    glBindFramebuffer_(GL_FRAMEBUFFER, fbo_);
    destino_ = fbo_;
    imagenEnVentana_ = false;
    framesEnteros_ = 0;
}

void CapaOpenGL::limpiar(bool color, std::uint32_t argb, bool profundidad, float z)
{
    if (contexto_ == nullptr || (!color && !profundidad))
        return;
    const bool entera = color && profundidad && viewport_.x == 0 && viewport_.y == 0 && viewport_.ancho == ancho_ &&
                        viewport_.alto == alto_;
    if (entera && !frameEmpezado_) {
        // Nothing of the last frame is kept: this one may go straight into the window, and no image shown
        // there needs taking back.
        frameEmpezado_ = true;
        empezoLimpiando_ = true;
        const GLuint destino = puedeDibujarEnVentana() ? 0 : fbo_;
        if (destino != destino_)
            glBindFramebuffer_(GL_FRAMEBUFFER, destino);
        destino_ = destino;
        imagenEnVentana_ = false;
    } else {
        tocarImagen();
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport_.x, alto_ - viewport_.y - viewport_.alto, viewport_.ancho, viewport_.alto);
    GLbitfield bits = 0;
    if (color) {
        const ColorRGBA c = colorDeArgb(argb);
        glClearColor(c.r, c.g, c.b, c.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (profundidad) {
        glClearDepth(z);
        glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(bits);
    glDepthMask(estados_[int(EstadoCapa::EscrituraProfundidad)] != 0 ? GL_TRUE : GL_FALSE);
    glDisable(GL_SCISSOR_TEST);
}

void CapaOpenGL::prepararDibujo(FormatoVertice formato)
{
    const Modo modo = formato == FormatoVertice::TL ? Modo::Pantalla : Modo::Espacio;
    if (modo != modo_ || (modo == Modo::Espacio && transformacionesSucias_)) {
        if (modo == Modo::Pantalla) {
            // Screen pixels (y down, depth 0..1) straight onto the whole image.
            glViewport(0, 0, ancho_, alto_);
            const float w = float(ancho_);
            const float h = float(alto_);
            const float pantalla[16] = {2.0f / w, 0, 0, 0, 0, -2.0f / h, 0, 0, 0, 0, 2, 0,
                2.0f * kMedioPixel / w - 1.0f, 1.0f - 2.0f * kMedioPixel / h, -1, 1};
            glMatrixMode(GL_PROJECTION);
            glLoadMatrixf(pantalla);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
        } else {
            const Viewport& v = viewport_;
            glViewport(v.x, alto_ - v.y - v.alto, v.ancho, v.alto);
            // Depth 0..1 to -1..1, and the half-pixel move, after the caller's projection.
            const float ajuste[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 2.0f * kMedioPixel / float(v.ancho),
                -2.0f * kMedioPixel / float(v.alto), -1, 1};
            float proyeccion[16];
            multiplicar(ajuste, proyeccion_, proyeccion);
            glMatrixMode(GL_PROJECTION);
            glLoadMatrixf(proyeccion);
            glMatrixMode(GL_MODELVIEW);
            glLoadMatrixf(vista_);
            if (hayLuz_) {
                // Towards the light, under the view alone: a direction in world space.
                const float posicion[4] = {-luz_.direccion[0], -luz_.direccion[1], -luz_.direccion[2], 0};
                glLightfv(GL_LIGHT0, GL_POSITION, posicion);
            }
            glMultMatrixf(mundo_);
            transformacionesSucias_ = false;
        }
        modo_ = modo;
    }
    // Transformed vertices are never lit.
    const bool iluminar = modo == Modo::Espacio && estados_[int(EstadoCapa::Iluminacion)] != 0;
    activar(GL_LIGHTING, iluminar);
    const bool colorMaterial =
        iluminar && formato == FormatoVertice::Color && estados_[int(EstadoCapa::ColorVertice)] != 0;
    if (colorMaterial) {
        glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        materialAlterado_ = true;
    } else {
        glDisable(GL_COLOR_MATERIAL);
        if (materialAlterado_)
            aplicarMaterial();
    }
    if (formato == FormatoVertice::Normal)
        glColor4f(1, 1, 1, 1); // a vertex without a colour is white
    else
        glNormal3f(0, 0, 0); // and one without a normal takes only ambient light
}

void CapaOpenGL::apuntarVertices(FormatoVertice formato, std::uintptr_t base)
{
    const GLsizei paso = GLsizei(tamanoVertice(formato));
    const auto en = [base](std::size_t desplazamiento) { return reinterpret_cast<const void*>(base + desplazamiento); };
    switch (formato) {
    case FormatoVertice::TL:
        glVertexPointer(4, GL_FLOAT, paso, en(offsetof(VerticeTLGL, x)));
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, paso, en(offsetof(VerticeTLGL, color)));
        glDisableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, paso, en(offsetof(VerticeTLGL, u)));
        break;
    case FormatoVertice::Color:
        glVertexPointer(3, GL_FLOAT, paso, en(offsetof(VerticeColor, x)));
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, paso, en(offsetof(VerticeColor, color)));
        glDisableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, paso, en(offsetof(VerticeColor, u)));
        break;
    case FormatoVertice::Normal:
        glVertexPointer(3, GL_FLOAT, paso, en(offsetof(VerticeNormal, x)));
        glDisableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, paso, en(offsetof(VerticeNormal, nx)));
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, paso, en(offsetof(VerticeNormal, u)));
        break;
    }
}

const void* CapaOpenGL::convertir(
    FormatoVertice formato, const void* vertices, unsigned numVertices, std::vector<std::byte>& destino)
{
    if (formato == FormatoVertice::Normal)
        return vertices;
    destino.resize(tamanoVertice(formato) * numVertices);
    if (formato == FormatoVertice::TL) {
        const auto* origen = static_cast<const VerticeTL*>(vertices);
        auto* salida = reinterpret_cast<VerticeTLGL*>(destino.data());
        for (unsigned i = 0; i < numVertices; ++i) {
            const VerticeTL& o = origen[i];
            const float w = (o.rhw > 0.0f && std::isfinite(o.rhw)) ? 1.0f / o.rhw : 1.0f;
            salida[i] = VerticeTLGL{o.x * w, o.y * w, o.z * w, w, argbARgbaBytes(o.color), o.u, o.v};
        }
    } else {
        const auto* origen = static_cast<const VerticeColor*>(vertices);
        auto* salida = reinterpret_cast<VerticeColor*>(destino.data());
        for (unsigned i = 0; i < numVertices; ++i) {
            salida[i] = origen[i];
            salida[i].color = argbARgbaBytes(origen[i].color);
        }
    }
    return destino.data();
}

void CapaOpenGL::dibujar(Primitiva primitiva, FormatoVertice formato, const void* vertices, unsigned numVertices)
{
    if (contexto_ == nullptr || vertices == nullptr || numVertices == 0)
        return;
    tocarImagen();
    prepararDibujo(formato);
    const void* datos = convertir(formato, vertices, numVertices, temporal_);
    apuntarVertices(formato, reinterpret_cast<std::uintptr_t>(datos));
    glDrawArrays(primitivaGL(primitiva), 0, GLsizei(numVertices));
}

void CapaOpenGL::dibujarIndexado(Primitiva primitiva, FormatoVertice formato, const void* vertices,
    unsigned numVertices, const std::uint16_t* indices, unsigned numIndices)
{
    if (contexto_ == nullptr || vertices == nullptr || indices == nullptr || numVertices == 0 || numIndices == 0)
        return;
    tocarImagen();
    prepararDibujo(formato);
    const void* datos = convertir(formato, vertices, numVertices, temporal_);
    apuntarVertices(formato, reinterpret_cast<std::uintptr_t>(datos));
    glDrawRangeElements(primitivaGL(primitiva), 0, numVertices - 1, GLsizei(numIndices), GL_UNSIGNED_SHORT, indices);
}

CapaOpenGL::Buffer* CapaOpenGL::buffer(int indice)
{
    if (indice < 0 || std::size_t(indice) >= buffers_.size() || !buffers_[std::size_t(indice)].vivo)
        return nullptr;
    return &buffers_[std::size_t(indice)];
}

int CapaOpenGL::crearBuffer(const CreacionBuffer& c)
{
    if (contexto_ == nullptr || c.numVertices == 0)
        return -1;
    Buffer b;
    b.formato = c.formato;
    b.numVertices = c.numVertices;
    b.datos.resize(tamanoVertice(c.formato) * c.numVertices);
    b.uso = c.soloEscritura ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW;
    b.vivo = true;
    glGenBuffers_(1, &b.id);
    glBindBuffer_(GL_ARRAY_BUFFER, b.id);
    glBufferData_(GL_ARRAY_BUFFER, GLsizeiptr(b.datos.size()), nullptr, b.uso);
    glBindBuffer_(GL_ARRAY_BUFFER, 0);
    buffers_.push_back(std::move(b));
    return int(buffers_.size() - 1);
}

void* CapaOpenGL::bloquearBuffer(int indice, const BloqueoBuffer& bloqueo)
{
    Buffer* b = buffer(indice);
    if (b == nullptr || bloqueo.primerVertice >= b->numVertices)
        return nullptr;
    const unsigned resto = b->numVertices - bloqueo.primerVertice;
    if (bloqueo.numVertices > resto)
        return nullptr;
    b->bloqueo = bloqueo;
    if (b->bloqueo.numVertices == 0)
        b->bloqueo.numVertices = resto;
    b->bloqueado = true;
    return b->datos.data() + tamanoVertice(b->formato) * bloqueo.primerVertice;
}

void CapaOpenGL::desbloquearBuffer(int indice)
{
    Buffer* b = buffer(indice);
    if (b == nullptr || contexto_ == nullptr || !b->bloqueado)
        return;
    b->bloqueado = false;
    if (b->bloqueo.soloLectura)
        return;
    const std::size_t tamano = tamanoVertice(b->formato);
    const std::size_t desde = tamano * b->bloqueo.primerVertice;
    const void* datos = convertir(b->formato, b->datos.data() + desde, b->bloqueo.numVertices, temporal_);
    glBindBuffer_(GL_ARRAY_BUFFER, b->id);
    // Orphaned: draws already made keep reading the old store while this one is written.
    if (b->bloqueo.descartar)
        glBufferData_(GL_ARRAY_BUFFER, GLsizeiptr(b->datos.size()), nullptr, b->uso);
    glBufferSubData_(GL_ARRAY_BUFFER, GLintptr(desde), GLsizeiptr(tamano * b->bloqueo.numVertices), datos);
    glBindBuffer_(GL_ARRAY_BUFFER, 0);
}

void CapaOpenGL::liberarBuffer(int indice)
{
    Buffer* b = buffer(indice);
    if (b == nullptr)
        return;
    if (contexto_ != nullptr && b->id != 0)
        glDeleteBuffers_(1, &b->id);
    b->id = 0;
    b->vivo = false;
    b->datos = {};
}

void CapaOpenGL::dibujarBuffer(
    int indice, unsigned primerVertice, unsigned numVertices, const std::uint16_t* indices, unsigned numIndices)
{
    Buffer* b = buffer(indice);
    if (contexto_ == nullptr || b == nullptr || indices == nullptr || numVertices == 0 || numIndices == 0 ||
        std::size_t(primerVertice) + numVertices > b->numVertices)
        return;
    tocarImagen();
    prepararDibujo(b->formato);
    glBindBuffer_(GL_ARRAY_BUFFER, b->id);
    // Offsets into the bound buffer, starting at the first vertex: indices count from there.
    apuntarVertices(b->formato, tamanoVertice(b->formato) * primerVertice);
    glDrawRangeElements(GL_TRIANGLES, 0, numVertices - 1, GLsizei(numIndices), GL_UNSIGNED_SHORT, indices);
    glBindBuffer_(GL_ARRAY_BUFFER, 0);
}

CapaOpenGL::Textura* CapaOpenGL::textura(int indice)
{
    if (indice < 0 || std::size_t(indice) >= texturas_.size() || !texturas_[std::size_t(indice)].viva)
        return nullptr;
    return &texturas_[std::size_t(indice)];
}

int CapaOpenGL::crearTextura(const NivelTextura* niveles, int numNiveles)
{
    if (contexto_ == nullptr || niveles == nullptr || numNiveles <= 0)
        return -1;
    GLint maximo = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maximo);
    if (niveles[0].ancho <= 0 || niveles[0].alto <= 0 || niveles[0].ancho > maximo || niveles[0].alto > maximo)
        return -1;
    Textura t;
    t.niveles = numNiveles;
    t.viva = true;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows from the top go in first: texture coordinate v = 0 is the picture's top row, as the 3D interface has it.
    for (int n = 0; n < numNiveles; ++n)
        glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, niveles[n].ancho, niveles[n].alto, 0, GL_BGRA,
            GL_UNSIGNED_INT_8_8_8_8_REV, niveles[n].argb);
    // Only the levels given count: the texture is complete whatever its mip filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, numNiveles - 1);
    // Handles are never given twice: one that was lost stays lost.
    const std::size_t indice = texturas_.size();
    texturas_.push_back(t);
    // The stage keeps its texture.
    const Textura* actual = textura(texturaActual_);
    glBindTexture(GL_TEXTURE_2D, actual ? actual->id : 0);
    return int(indice);
}

void CapaOpenGL::liberarTextura(int indice)
{
    Textura* t = textura(indice);
    if (t == nullptr)
        return;
    if (contexto_ != nullptr)
        glDeleteTextures(1, &t->id);
    *t = Textura{};
    if (texturaActual_ == indice) {
        texturaActual_ = -1;
        aplicarEtapa();
    }
}

bool CapaOpenGL::texturaPerdida(int indice)
{
    return textura(indice) == nullptr;
}

bool CapaOpenGL::usarTextura(int etapa, int indice)
{
    if (contexto_ == nullptr || etapa != 0)
        return false;
    const Textura* t = indice == -1 ? nullptr : textura(indice);
    if (indice != -1 && t == nullptr)
        return false;
    texturaActual_ = indice;
    glBindTexture(GL_TEXTURE_2D, t ? t->id : 0);
    aplicarFiltros();
    aplicarEtapa();
    return true;
}

bool CapaOpenGL::setEstadoEtapa(int etapa, EstadoEtapa estado, std::uint32_t valor)
{
    if (contexto_ == nullptr || etapa != 0 || int(estado) < 0 || int(estado) >= kNumEstadosEtapa ||
        !valorEtapaValido(estado, valor))
        return false;
    estadosEtapa_[int(estado)] = valor;
    if (estado == EstadoEtapa::FiltroMag || estado == EstadoEtapa::FiltroMin || estado == EstadoEtapa::FiltroMip)
        aplicarFiltros();
    else
        aplicarEtapa();
    return true;
}

void CapaOpenGL::aplicarFiltros()
{
    const Textura* t = textura(texturaActual_);
    if (t == nullptr)
        return;
    // Anisotropic sampling is drawn linear.
    const bool magLineal = estadosEtapa_[int(EstadoEtapa::FiltroMag)] != kFiltroPunto;
    const bool minLineal = estadosEtapa_[int(EstadoEtapa::FiltroMin)] != kFiltroPunto;
    // A texture without mip levels would sample black through a mip filter.
    const std::uint32_t mip = t->niveles > 1 ? estadosEtapa_[int(EstadoEtapa::FiltroMip)] : kMipNinguno;
    GLint min = minLineal ? GL_LINEAR : GL_NEAREST;
    if (mip == kMipPunto)
        min = minLineal ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    else if (mip == kMipLineal)
        min = minLineal ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magLineal ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
}

void CapaOpenGL::aplicarEtapa()
{
    const std::uint32_t opColor = estadosEtapa_[int(EstadoEtapa::OperacionColor)];
    // Without a texture, or with the stage disabled, the vertex colour and alpha pass as they are.
    if (textura(texturaActual_) == nullptr || opColor == kOperacionDesactivar) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    const auto fuente = [](std::uint32_t arg) -> GLint {
        switch (arg) {
        case kArgTextura:
            return GL_TEXTURE;
        case kArgFactor:
            return GL_CONSTANT;
        default:
            return GL_PRIMARY_COLOR;
        }
    };
    const auto combinar = [&](std::uint32_t op, std::uint32_t arg1, std::uint32_t arg2, GLenum combinacion,
                              GLenum fuente0, GLenum fuente1) {
        GLint modo = GL_REPLACE;
        GLint a = fuente(arg1);
        GLint b = fuente(arg2);
        switch (op) {
        case kOperacionDesactivar:
            a = GL_PRIMARY_COLOR;
            break;
        case kOperacionArg2:
            a = b;
            break;
        case kOperacionModular:
            modo = GL_MODULATE;
            break;
        case kOperacionSumar:
            modo = GL_ADD;
            break;
        case kOperacionRestar:
            modo = GL_SUBTRACT;
            break;
        default:
            break;
        }
        glTexEnvi(GL_TEXTURE_ENV, combinacion, modo);
        glTexEnvi(GL_TEXTURE_ENV, fuente0, a);
        glTexEnvi(GL_TEXTURE_ENV, fuente1, b);
    };
    combinar(opColor, estadosEtapa_[int(EstadoEtapa::ArgColor1)], estadosEtapa_[int(EstadoEtapa::ArgColor2)],
        GL_COMBINE_RGB, GL_SRC0_RGB, GL_SRC1_RGB);
    combinar(estadosEtapa_[int(EstadoEtapa::OperacionAlfa)], estadosEtapa_[int(EstadoEtapa::ArgAlfa1)],
        estadosEtapa_[int(EstadoEtapa::ArgAlfa2)], GL_COMBINE_ALPHA, GL_SRC0_ALPHA, GL_SRC1_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
}

void CapaOpenGL::copiarPixeles(int x, int y, int ancho, int alto, const std::uint32_t* argb)
{
    if (contexto_ == nullptr || fbo_ == 0 || argb == nullptr || ancho <= 0 || alto <= 0)
        return;
    // One picture kept for the copies (a film's frames are all of one size): a texture made for each copy is new
    // memory to the driver each time. A framebuffer blit: no render state touches it, and it changes none.
    const Imagen2D* copia = imagen2D(copia_);
    if (copia != nullptr && (copia->ancho != ancho || copia->alto != alto)) {
        liberarImagen2D(copia_);
        copia = nullptr;
    }
    if (copia == nullptr)
        copia_ = crearImagen2D(ancho, alto, argb);
    else
        actualizarImagen2D(copia_, argb);
    copiarImagen2D(copia_, x, y, 0, 0, ancho, alto);
}

CapaOpenGL::Imagen2D* CapaOpenGL::imagen2D(int indice)
{
    if (indice < 0 || std::size_t(indice) >= imagenes2D_.size() || !imagenes2D_[std::size_t(indice)].viva)
        return nullptr;
    return &imagenes2D_[std::size_t(indice)];
}

void CapaOpenGL::liberarObjetosImagen2D(Imagen2D& imagen)
{
    if (!imagen.viva || contexto_ == nullptr)
        return;
    if (imagen.fbo != 0)
        glDeleteFramebuffers_(1, &imagen.fbo);
    if (imagen.textura != 0)
        glDeleteTextures(1, &imagen.textura);
    imagen = Imagen2D{};
}

int CapaOpenGL::crearImagen2D(int ancho, int alto, const std::uint32_t* argb)
{
    if (contexto_ == nullptr || fbo_ == 0 || argb == nullptr || ancho <= 0 || alto <= 0)
        return -1;
    GLint maximo = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maximo);
    if (ancho > maximo || alto > maximo)
        return -1;
    Imagen2D imagen;
    imagen.ancho = ancho;
    imagen.alto = alto;
    imagen.viva = true;
    glGenTextures(1, &imagen.textura);
    glBindTexture(GL_TEXTURE_2D, imagen.textura);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ancho, alto, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers_(1, &imagen.fbo);
    glBindFramebuffer_(GL_READ_FRAMEBUFFER, imagen.fbo);
    glFramebufferTexture2D_(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, imagen.textura, 0);
    const bool completo = glCheckFramebufferStatus_(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer_(GL_FRAMEBUFFER, destino_);
    const Textura* actual = textura(texturaActual_);
    glBindTexture(GL_TEXTURE_2D, actual ? actual->id : 0);
    if (!completo) {
        liberarObjetosImagen2D(imagen);
        return -1;
    }
    imagenes2D_.push_back(imagen);
    return int(imagenes2D_.size() - 1);
}

bool CapaOpenGL::actualizarImagen2D(int indice, const std::uint32_t* argb)
{
    Imagen2D* imagen = imagen2D(indice);
    if (imagen == nullptr || contexto_ == nullptr)
        return false;
    if (argb == nullptr)
        return true;
    glBindTexture(GL_TEXTURE_2D, imagen->textura);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, imagen->ancho, imagen->alto, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
    const Textura* actual = textura(texturaActual_);
    glBindTexture(GL_TEXTURE_2D, actual ? actual->id : 0);
    return true;
}

bool CapaOpenGL::copiarImagen2D(int indice, int x, int y, int origenX, int origenY, int ancho, int alto)
{
    const Imagen2D* imagen = imagen2D(indice);
    if (imagen == nullptr || contexto_ == nullptr || fbo_ == 0)
        return false;
    if (ancho <= 0 || alto <= 0 || origenX < 0 || origenY < 0 || origenX + ancho > imagen->ancho ||
        origenY + alto > imagen->alto)
        return true;
    tocarImagen();
    // The texture's first row is the picture's top, which is the image's higher OpenGL row.
    glBindFramebuffer_(GL_READ_FRAMEBUFFER, imagen->fbo);
    glBindFramebuffer_(GL_DRAW_FRAMEBUFFER, destino_);
    glBlitFramebuffer_(origenX, origenY, origenX + ancho, origenY + alto, x, alto_ - y, x + ancho, alto_ - y - alto,
        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer_(GL_FRAMEBUFFER, destino_);
    return true;
}

void CapaOpenGL::liberarImagen2D(int indice)
{
    if (Imagen2D* imagen = imagen2D(indice)) {
        liberarObjetosImagen2D(*imagen);
        *imagen = Imagen2D{};
    }
}

void CapaOpenGL::presentar()
{
    if (contexto_ == nullptr || fbo_ == 0)
        return;
    SDL_Window* sdl = ventanaSdl(ventana_);
    if (sdl == nullptr)
        return;
    framesEnteros_ = frameEmpezado_ && empezoLimpiando_ ? framesEnteros_ + 1 : 0;
    const bool enVentana = frameEmpezado_ && destino_ == 0;
    frameEmpezado_ = false;
    modo_ = Modo::Ninguno;
    if (enVentana) {
        SDL_GL_SwapWindow(sdl);
        imagenEnVentana_ = true;
        return;
    }
    // Shown again: a frame drawn into the window is taken back to be copied as any other.
    if (imagenEnVentana_)
        recuperarImagen();
    int anchoVentana = 0;
    int altoVentana = 0;
    SDL_GL_GetDrawableSize(sdl, &anchoVentana, &altoVentana);
    const Rectangulo r = encuadrarImagen(anchoVentana, altoVentana, ancho_, alto_);
    const bool mismoTamano = r.derecha - r.izquierda == ancho_ && r.abajo - r.arriba == alto_;
    glBindFramebuffer_(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer_(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, anchoVentana, altoVentana);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlitFramebuffer_(0, 0, ancho_, alto_, r.izquierda, altoVentana - r.abajo, r.derecha, altoVentana - r.arriba,
        GL_COLOR_BUFFER_BIT, mismoTamano ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(sdl);
    glBindFramebuffer_(GL_FRAMEBUFFER, fbo_);
}

void CapaOpenGL::leerFilas(int ancho, int alto, std::vector<std::uint32_t>& pixeles)
{
    const std::size_t fila = std::size_t(ancho);
    std::vector<std::uint32_t>& abajoArriba = lectura_;
    abajoArriba.resize(fila * std::size_t(alto));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, ancho, alto, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, abajoArriba.data());
    pixeles.resize(abajoArriba.size());
    for (int y = 0; y < alto; ++y) {
        const std::uint32_t* origen = abajoArriba.data() + fila * std::size_t(alto - 1 - y);
        std::uint32_t* destino = pixeles.data() + fila * std::size_t(y);
        // The screen has no alpha.
        for (std::size_t x = 0; x < fila; ++x)
            destino[x] = origen[x] | 0xFF000000u;
    }
}

bool CapaOpenGL::leerImagen(std::vector<std::uint32_t>& pixeles, int& ancho, int& alto)
{
    if (contexto_ == nullptr || fbo_ == 0)
        return false;
    tocarImagen();
    // Drawn into the window, the frame so far is in its back buffer.
    glBindFramebuffer_(GL_READ_FRAMEBUFFER, destino_);
    if (destino_ == 0)
        glReadBuffer(GL_BACK);
    leerFilas(ancho_, alto_, pixeles);
    ancho = ancho_;
    alto = alto_;
    return true;
}

bool CapaOpenGL::leerVentana(std::vector<std::uint32_t>& pixeles, int& ancho, int& alto)
{
    SDL_Window* sdl = ventanaSdl(ventana_);
    if (contexto_ == nullptr || sdl == nullptr)
        return false;
    int anchoVentana = 0;
    int altoVentana = 0;
    SDL_GL_GetDrawableSize(sdl, &anchoVentana, &altoVentana);
    if (anchoVentana <= 0 || altoVentana <= 0)
        return false;
    glBindFramebuffer_(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    leerFilas(anchoVentana, altoVentana, pixeles);
    glBindFramebuffer_(GL_FRAMEBUFFER, destino_);
    ancho = anchoVentana;
    alto = altoVentana;
    return true;
}

} // namespace

std::unique_ptr<CapaGrafica> crearCapaOpenGL()
{
    if (sinLimiteFrames())
        return std::make_unique<CapaOpenGL>();
    return std::make_unique<CapaDiferida>(std::make_unique<CapaOpenGL>());
}

} // namespace plataforma
