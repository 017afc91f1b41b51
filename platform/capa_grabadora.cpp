/*
 * Records every call as one line of text in registro, through anotar, and keeps just enough state
 * to answer the way a graphics layer would. Textures, vertex buffers and 2D pictures live in
 * vectors whose index is the handle. Freeing one resets its slot but keeps it in the vector, so a
 * handle is never reused and a freed one stays unknown. Vertex, index and pixel data is read byte
 * by byte into suma_, so a short input shows up under the address sanitizer. Failure switches and
 * queued answers let a test make creation, start, resize or a scene fail on demand.
 */
#include "platform/capa_grabadora.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace plataforma {

namespace {

// Polilinea and any value missing from the switch both reach the last return, so every primitive
// gets a name for the log.
const char* nombrePrimitiva(Primitiva p)
{
    switch (p) {
    case Primitiva::Triangulos:
        return "Triangulos";
    case Primitiva::Abanico:
        return "Abanico";
    case Primitiva::Tira:
        return "Tira";
    case Primitiva::Lineas:
        return "Lineas";
    case Primitiva::Polilinea:
        break;
    }
    return "Polilinea";
}

// As with primitives, Normal and any unlisted format fall to the final return.
const char* nombreFormato(FormatoVertice f)
{
    switch (f) {
    case FormatoVertice::TL:
        return "TL";
    case FormatoVertice::Color:
        return "Color";
    case FormatoVertice::Normal:
        break;
    }
    return "Normal";
}

// Proyeccion and any unlisted kind share the final return.
const char* nombreTransformacion(Transformacion t)
{
    switch (t) {
    case Transformacion::Mundo:
        return "Mundo";
    case Transformacion::Vista:
        return "Vista";
    case Transformacion::Proyeccion:
        break;
    }
    return "Proyeccion";
}

} // namespace

// States start at the layer's initial values, so a test can compare them before any setEstado or
// setEstadoEtapa.
CapaGrabadora::CapaGrabadora()
{
    for (int i = 0; i < kNumEstadosCapa; ++i)
        estados_[i] = estadoInicial(EstadoCapa(i));
    for (int i = 0; i < kNumEstadosEtapa; ++i)
        estadosEtapa_[i] = estadoEtapaInicial(EstadoEtapa(i));
}

// A handle is valid only if it is not negative, lies within the vector and its slot is still live;
// a freed slot gives null.
const CapaGrabadora::Textura* CapaGrabadora::textura(int indice) const
{
    if (indice < 0 || std::size_t(indice) >= texturas_.size() || !texturas_[std::size_t(indice)].viva)
        return nullptr;
    return &texturas_[std::size_t(indice)];
}

// Freed slots stay in the vector, so the count walks it and counts only live ones.
int CapaGrabadora::numTexturas() const
{
    int n = 0;
    for (const Textura& t : texturas_)
        n += t.viva ? 1 : 0;
    return n;
}

// An unknown or freed handle gets a static empty vector, so the returned reference is always
// valid.
const std::vector<std::uint32_t>& CapaGrabadora::texels(int indice) const
{
    static const std::vector<std::uint32_t> kNinguno;
    const Textura* t = textura(indice);
    return t ? t->texels : kNinguno;
}

int CapaGrabadora::nivelesTextura(int indice) const
{
    const Textura* t = textura(indice);
    return t ? t->niveles : 0;
}

// A null or empty level list is logged and refused. With crearTexturaFalla set, the creation line
// is still logged before -1 is returned. Only level 0's texels are kept; the other levels are only
// summed. The handle is the new slot's index: after two textures, the next is 2 even if one was
// freed.
int CapaGrabadora::crearTextura(const NivelTextura* niveles, int numNiveles)
{
    if (niveles == nullptr || numNiveles <= 0) {
        anotar("crearTextura sin niveles");
        return -1;
    }
    anotar("crearTextura %dx%d %d", niveles[0].ancho, niveles[0].alto, numNiveles);
    if (crearTexturaFalla)
        return -1;
    Textura t;
    t.niveles = numNiveles;
    t.viva = true;
    // Every texel of every level is read, so a level shorter than it claims shows up under the address sanitizer.
    for (int n = 0; n < numNiveles; ++n) {
        const NivelTextura& nivel = niveles[n];
        const std::size_t cuenta = std::size_t(nivel.ancho) * std::size_t(nivel.alto);
        if (n == 0)
            t.texels.assign(nivel.argb, nivel.argb + cuenta);
        else
            for (std::size_t i = 0; i < cuenta; ++i)
                suma_ = suma_ + nivel.argb[i];
    }
    texturas_.push_back(std::move(t));
    return int(texturas_.size()) - 1;
}

// Freeing the bound texture also unbinds it, so later reads of texturaActual_ never name a dead
// slot.
void CapaGrabadora::liberarTextura(int indice)
{
    anotar("liberarTextura %d", indice);
    if (textura(indice) == nullptr)
        return;
    texturas_[std::size_t(indice)] = Textura{};
    if (texturaActual_ == indice)
        texturaActual_ = -1;
}

// texturasPerdidas is the list of handles the test marks as lost; the layer itself never loses
// one.
bool CapaGrabadora::texturaPerdida(int indice)
{
    for (int p : texturasPerdidas)
        if (p == indice)
            return true;
    return false;
}

// Only stage 0 exists. -1 unbinds; an unknown or freed handle is refused and leaves the bound
// texture as it was.
bool CapaGrabadora::usarTextura(int etapa, int indice)
{
    anotar("usarTextura %d %d", etapa, indice);
    if (etapa != 0 || (indice != -1 && textura(indice) == nullptr))
        return false;
    texturaActual_ = indice;
    return true;
}

// The call is logged even when refused; on false, estadosEtapa_ keeps its old value.
bool CapaGrabadora::setEstadoEtapa(int etapa, EstadoEtapa estado, std::uint32_t valor)
{
    anotar("setEstadoEtapa %d %s %u", etapa, nombreEstadoEtapa(estado), valor);
    if (etapa != 0 || int(estado) < 0 || int(estado) >= kNumEstadosEtapa || !valorEtapaValido(estado, valor))
        return false;
    estadosEtapa_[int(estado)] = valor;
    return true;
}

// Null pixels or a size of zero or less are logged but nothing is read.
void CapaGrabadora::copiarPixeles(int x, int y, int ancho, int alto, const std::uint32_t* argb)
{
    anotar("copiarPixeles %d %d %dx%d", x, y, ancho, alto);
    if (argb == nullptr || ancho <= 0 || alto <= 0)
        return;
    for (std::size_t i = 0; i < std::size_t(ancho) * std::size_t(alto); ++i)
        suma_ = suma_ + argb[i];
}

const CapaGrabadora::Imagen2D* CapaGrabadora::imagen2D(int indice) const
{
    if (indice < 0 || std::size_t(indice) >= imagenes2D_.size() || !imagenes2D_[std::size_t(indice)].viva)
        return nullptr;
    return &imagenes2D_[std::size_t(indice)];
}

int CapaGrabadora::numImagenes2D() const
{
    int n = 0;
    for (const Imagen2D& i : imagenes2D_)
        n += i.viva ? 1 : 0;
    return n;
}

const std::vector<std::uint32_t>& CapaGrabadora::pixelesImagen2D(int indice) const
{
    static const std::vector<std::uint32_t> kNinguna;
    const Imagen2D* i = imagen2D(indice);
    return i ? i->pixeles : kNinguna;
}

// Pictures can only be made while started; after terminar this returns -1.
int CapaGrabadora::crearImagen2D(int ancho, int alto, const std::uint32_t* argb)
{
    anotar("crearImagen2D %dx%d", ancho, alto);
    if (!iniciada_ || argb == nullptr || ancho <= 0 || alto <= 0)
        return -1;
    Imagen2D i;
    // Every pixel is read, so a picture shorter than it claims shows up under the address sanitizer.
    i.pixeles.assign(argb, argb + std::size_t(ancho) * std::size_t(alto));
    i.ancho = ancho;
    i.alto = alto;
    i.viva = true;
    imagenes2D_.push_back(std::move(i));
    return int(imagenes2D_.size()) - 1;
}

// The new pixels are read to the count given at creation. Null pixels leave the picture as it was
// but still return true.
bool CapaGrabadora::actualizarImagen2D(int indice, const std::uint32_t* argb)
{
    anotar("actualizarImagen2D %d", indice);
    if (imagen2D(indice) == nullptr)
        return false;
    Imagen2D& i = imagenes2D_[std::size_t(indice)];
    if (argb != nullptr)
        i.pixeles.assign(argb, argb + i.pixeles.size());
    return true;
}

// The copy is logged as copiarPixeles, so a test sees the same line as for a plain pixel copy. A
// source rectangle outside the picture only adds "IMAGEN FUERA" and still returns true: a 64-wide
// picture with origenX 60 and ancho 8 reaches 68.
bool CapaGrabadora::copiarImagen2D(int indice, int x, int y, int origenX, int origenY, int ancho, int alto)
{
    const Imagen2D* i = imagen2D(indice);
    if (i == nullptr) {
        anotar("copiarImagen2D %d perdida", indice);
        return false;
    }
    anotar("copiarPixeles %d %d %dx%d", x, y, ancho, alto);
    if (ancho <= 0 || alto <= 0 || origenX < 0 || origenY < 0 || origenX + ancho > i->ancho || origenY + alto > i->alto)
        anotar("IMAGEN FUERA");
    return true;
}

void CapaGrabadora::liberarImagen2D(int indice)
{
    anotar("liberarImagen2D %d", indice);
    if (imagen2D(indice) != nullptr)
        imagenes2D_[std::size_t(indice)] = Imagen2D{};
}

// vsnprintf cuts a line at 511 characters, so very long lines are cut short in the log, not
// overrun.
void CapaGrabadora::anotar(const char* formato, ...)
{
    char texto[512];
    va_list args;
    va_start(args, formato);
    std::vsnprintf(texto, sizeof texto, formato, args);
    va_end(args);
    registro.emplace_back(texto);
}

// Only the log and the vertex count are cleared; resources, states and suma_ stay.
void CapaGrabadora::vaciarRegistro()
{
    registro.clear();
    vertices_ = 0;
}

int CapaGrabadora::numBuffers() const
{
    int n = 0;
    for (const Buffer& b : buffers_)
        n += b.vivo ? 1 : 0;
    return n;
}

// Same rule as for textures: out of range or freed gives null.
CapaGrabadora::Buffer* CapaGrabadora::buffer(int indice)
{
    if (indice < 0 || std::size_t(indice) >= buffers_.size() || !buffers_[std::size_t(indice)].vivo)
        return nullptr;
    return &buffers_[std::size_t(indice)];
}

// Summing every byte and index forces each to be read. Only the first index outside the vertices
// is logged, and checking stops there: with 4 vertices, index 4 gives "INDICE FUERA 4 >= 4".
// Indices may be null only when numIndices is 0.
void CapaGrabadora::leerDibujo(
    const void* vertices, std::size_t bytes, unsigned numVertices, const std::uint16_t* indices, unsigned numIndices)
{
    std::uint32_t suma = 0;
    const auto* p = static_cast<const unsigned char*>(vertices);
    for (std::size_t i = 0; i < bytes; ++i)
        suma += p[i];
    for (unsigned i = 0; i < numIndices; ++i) {
        suma += indices[i];
        if (indices[i] >= numVertices) {
            anotar("INDICE FUERA %u >= %u", unsigned(indices[i]), numVertices);
            break;
        }
    }
    suma_ = suma_ + suma;
    vertices_ += numVertices;
}

// A forced failure or a bad size returns before any state changes, so a failed start leaves the
// layer as it was. A successful start resets the viewport to the whole surface.
bool CapaGrabadora::iniciar(Ventana* ventana, bool pantallaCompleta, int ancho, int alto)
{
    anotar("iniciar %s %dx%d", pantallaCompleta ? "completa" : "ventana", ancho, alto);
    if (iniciarFalla || ancho <= 0 || alto <= 0)
        return false;
    iniciada_ = true;
    pantallaCompleta_ = pantallaCompleta;
    ventana_ = ventana;
    ancho_ = ancho;
    alto_ = alto;
    viewport_ = Viewport{0, 0, ancho, alto};
    return true;
}

// Any failure zeroes the size, so setViewport and leerImagen fail until a resize succeeds.
bool CapaGrabadora::cambiarTamano(int ancho, int alto)
{
    anotar("cambiarTamano %dx%d", ancho, alto);
    if (cambiarTamanoFalla || !iniciada_ || ancho <= 0 || alto <= 0) {
        ancho_ = alto_ = 0;
        return false;
    }
    ancho_ = ancho;
    alto_ = alto;
    viewport_ = Viewport{0, 0, ancho, alto};
    return true;
}

// Textures and buffers survive terminar; only pictures are dropped.
void CapaGrabadora::terminar()
{
    anotar("terminar");
    iniciada_ = false;
    // The kept pictures go with the layer; their handles stay unknown.
    for (Imagen2D& i : imagenes2D_)
        i = Imagen2D{};
    ancho_ = alto_ = 0;
}

std::string CapaGrabadora::error() const
{
    return iniciarFalla ? "the test made it fail" : "";
}

// Queued answers are used one per call, front first; once none are left, every scene starts with
// Bien.
ResultadoCapa CapaGrabadora::iniciarEscena()
{
    anotar("iniciarEscena");
    if (respuestasIniciarEscena.empty())
        return ResultadoCapa::Bien;
    const ResultadoCapa r = respuestasIniciarEscena.front();
    respuestasIniciarEscena.pop_front();
    return r;
}

ResultadoCapa CapaGrabadora::finalizarEscena()
{
    anotar("finalizarEscena");
    if (respuestasFinalizarEscena.empty())
        return ResultadoCapa::Bien;
    const ResultadoCapa r = respuestasFinalizarEscena.front();
    respuestasFinalizarEscena.pop_front();
    return r;
}

void CapaGrabadora::restaurarSuperficies()
{
    anotar("restaurarSuperficies");
}

void CapaGrabadora::setEstado(EstadoCapa estado, std::uint32_t valor)
{
    anotar("setEstado %s %u", nombreEstado(estado), valor);
    // A state out of range is logged but not stored.
    if (int(estado) >= 0 && int(estado) < kNumEstadosCapa)
        estados_[int(estado)] = valor;
}

void CapaGrabadora::setTransformacion(Transformacion tipo, const float m[16])
{
    anotar("setTransformacion %s %g %g %g %g %g %g %g %g %g %g %g %g %g %g %g %g", nombreTransformacion(tipo), m[0],
        m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11], m[12], m[13], m[14], m[15]);
}

// The viewport must lie inside the current size: at 800x600, x 700 with ancho 200 reaches 900 and
// is refused.
bool CapaGrabadora::setViewport(const Viewport& v)
{
    anotar("setViewport %d %d %d %d", v.x, v.y, v.ancho, v.alto);
    if (v.ancho <= 0 || v.alto <= 0 || v.x < 0 || v.y < 0 || v.x + v.ancho > ancho_ || v.y + v.alto > alto_)
        return false;
    viewport_ = v;
    return true;
}

void CapaGrabadora::setLuz(const LuzDireccional& l)
{
    anotar("setLuz %g %g %g amb %g %g %g %g dif %g %g %g %g esp %g %g %g %g", l.direccion[0], l.direccion[1],
        l.direccion[2], l.ambiente.r, l.ambiente.g, l.ambiente.b, l.ambiente.a, l.difusa.r, l.difusa.g, l.difusa.b,
        l.difusa.a, l.especular.r, l.especular.g, l.especular.b, l.especular.a);
}

void CapaGrabadora::setMaterial(const Material& m)
{
    anotar("setMaterial dif %g %g %g %g amb %g %g %g %g esp %g %g %g %g emi %g %g %g %g pot %g", m.difusa.r, m.difusa.g,
        m.difusa.b, m.difusa.a, m.ambiente.r, m.ambiente.g, m.ambiente.b, m.ambiente.a, m.especular.r, m.especular.g,
        m.especular.b, m.especular.a, m.emisiva.r, m.emisiva.g, m.emisiva.b, m.emisiva.a, m.potencia);
}

void CapaGrabadora::limpiar(bool color, std::uint32_t argb, bool profundidad, float z)
{
    // The colour is logged as eight hex digits, alpha first.
    if (color && profundidad)
        anotar("limpiar color %08X profundidad %g", argb, z);
    else if (color)
        anotar("limpiar color %08X", argb);
    else
        anotar("limpiar profundidad %g", z);
}

void CapaGrabadora::dibujar(Primitiva primitiva, FormatoVertice formato, const void* vertices, unsigned numVertices)
{
    anotar("dibujar %s %s %u", nombrePrimitiva(primitiva), nombreFormato(formato), numVertices);
    leerDibujo(vertices, tamanoVertice(formato) * numVertices, numVertices, nullptr, 0);
}

void CapaGrabadora::dibujarIndexado(Primitiva primitiva, FormatoVertice formato, const void* vertices,
    unsigned numVertices, const std::uint16_t* indices, unsigned numIndices)
{
    anotar("dibujarIndexado %s %s %u %u", nombrePrimitiva(primitiva), nombreFormato(formato), numVertices, numIndices);
    leerDibujo(vertices, tamanoVertice(formato) * numVertices, numVertices, indices, numIndices);
}

// The handle is chosen before logging, so a forced failure logs -1. Storage is vertex size times
// count, zero-filled.
int CapaGrabadora::crearBuffer(const CreacionBuffer& c)
{
    const int indice = crearBufferFalla ? -1 : int(buffers_.size());
    anotar("crearBuffer %d %s %u%s%s%s", indice, nombreFormato(c.formato), c.numVertices,
        c.soloEscritura ? " soloEscritura" : "", c.sinRecorte ? " sinRecorte" : "",
        c.memoriaSistema ? " memoriaSistema" : "");
    if (indice < 0)
        return -1;
    Buffer b;
    b.formato = c.formato;
    b.numVertices = c.numVertices;
    b.datos.resize(tamanoVertice(c.formato) * c.numVertices);
    b.vivo = true;
    buffers_.push_back(std::move(b));
    return indice;
}

// The first vertex must lie inside the buffer, and the count must fit in what remains. The
// subtraction cannot wrap, because the first check has already passed. For a 10-vertex buffer, 8+3
// asks for 3 where 2 remain and gets null.
void* CapaGrabadora::bloquearBuffer(int indice, const BloqueoBuffer& bl)
{
    // A range other than the whole buffer is written after the flags, as first+count.
    char rango[32] = "";
    if (bl.primerVertice != 0 || bl.numVertices != 0)
        std::snprintf(rango, sizeof rango, " %u+%u", bl.primerVertice, bl.numVertices);
    anotar("bloquearBuffer %d%s%s%s%s", indice, bl.soloLectura ? " soloLectura" : "",
        bl.soloEscritura ? " soloEscritura" : "", bl.descartar ? " descartar" : "", rango);
    Buffer* b = buffer(indice);
    if (b == nullptr || bl.primerVertice >= b->numVertices || bl.numVertices > b->numVertices - bl.primerVertice)
        return nullptr;
    return b->datos.data() + tamanoVertice(b->formato) * bl.primerVertice;
}

void CapaGrabadora::desbloquearBuffer(int indice)
{
    anotar("desbloquearBuffer %d", indice);
}

void CapaGrabadora::optimizarBuffer(int indice)
{
    anotar("optimizarBuffer %d", indice);
}

// The slot stays in the vector but its bytes are released.
void CapaGrabadora::liberarBuffer(int indice)
{
    anotar("liberarBuffer %d", indice);
    if (Buffer* b = buffer(indice)) {
        b->vivo = false;
        b->datos = {};
    }
}

// The sum is taken in size_t so large unsigned arguments cannot wrap past the check: first
// 4294967295 plus 2 vertices is refused rather than seen as 1.
void CapaGrabadora::dibujarBuffer(
    int indice, unsigned primerVertice, unsigned numVertices, const std::uint16_t* indices, unsigned numIndices)
{
    anotar("dibujarBuffer %d %u %u %u", indice, primerVertice, numVertices, numIndices);
    Buffer* b = buffer(indice);
    if (b == nullptr || std::size_t(primerVertice) + numVertices > b->numVertices) {
        anotar("BUFFER FUERA");
        return;
    }
    const std::size_t tamano = tamanoVertice(b->formato);
    leerDibujo(b->datos.data() + tamano * primerVertice, tamano * numVertices, numVertices, indices, numIndices);
}

void CapaGrabadora::presentar()
{
    anotar("presentar");
}

// The stored image is padded or cut to the current size, new pixels opaque black: with an empty
// imagen at 2x2, four 0xFF000000 come back.
bool CapaGrabadora::leerImagen(std::vector<std::uint32_t>& pixeles, int& ancho, int& alto)
{
    anotar("leerImagen");
    if (!iniciada_ || ancho_ <= 0 || alto_ <= 0)
        return false;
    pixeles = imagen;
    pixeles.resize(std::size_t(ancho_) * std::size_t(alto_), 0xFF000000u);
    ancho = ancho_;
    alto = alto_;
    return true;
}

} // namespace plataforma
