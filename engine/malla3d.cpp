/*
 * Loads, saves, checks and uploads textured mesh geometry, and draws placed meshes either directly
 * or through a CLoteDibujo batch. CGeometriaMalla reads the bounds through CGeometria, then the
 * positions, the optional texture coordinates, normals and colours, and the parts, replacing its
 * members only after every read has passed. CMalla3D::cargar validates the geometry and hands it
 * to setGeometria, which copies out the parts and bounds. prepararGeometria or
 * usarBufferCompartido then writes the vertices into a device buffer and drops the CPU geometry.
 * From then on, drawing uses only partes_ and buffer_, and guardar fails.
 */
#include "engine/malla3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/dispositivo_render.h"
#include "engine/gestor_texturas.h"
#include "engine/lote_dibujo.h"
#include "engine/tabla_buffers.h"

// The readers and writers treat these arrays as flat runs of floats through a pointer to the first
// member. That works only without padding: three, two and three floats.
static_assert(sizeof(CVector3D) == 12 && sizeof(CCoordTextura) == 8 && sizeof(CColorVertice) == 12);

namespace {

// A colour channel 0..1 as a byte, truncated; out of range and not-a-number values held at the ends.
std::uint32_t canalColor(float c)
{
    // The test is written as !(c > 0) so that NaN, which fails every comparison, goes to 0
    // together with the negatives. For example, 0.5 gives 127, which is 127.5 truncated.
    if (!(c > 0.0f))
        return 0;
    if (c >= 1.0f)
        return 255;
    return std::uint32_t(c * 255.0f);
}

// An array of v elements of floats after its presence word: absent for a word of 0, else v elements.
template <class T>
bool leerArrayPresente(CLectorRegistro& r, std::uint32_t v, std::shared_ptr<std::vector<T>>& destino)
{
    std::uint32_t presencia = 0;
    if (!r.leer(presencia))
        return false;
    // Any non-zero word means present, and the length is always v, the positions' count. So each
    // optional array ends up either absent or exactly as long as the positions.
    if (presencia == 0)
        return true;
    // The room check comes before make_shared, so a count the record cannot hold fails before the
    // vector is made.
    if (!r.cabe(v, sizeof(T)))
        return false;
    destino = std::make_shared<std::vector<T>>(v);
    // Each element is sizeof(T)/4 floats: 2 for CCoordTextura, 3 for CVector3D and CColorVertice.
    // When v is 0 nothing is read.
    return v == 0 || r.leerFloats(reinterpret_cast<float*>(destino->data()), std::size_t(v) * (sizeof(T) / 4));
}

} // namespace

// ---- CParteMalla

bool CParteMalla::cargar(CFlujo* flujo, const CLectorRegistro* padre)
{
    if (flujo == nullptr)
        return false;
    CLectorRegistro r(*flujo, padre);
    std::uint32_t textura32 = 0;
    std::uint16_t n = 0;
    // textura goes through a local variable and the indices into a new list, and both are assigned
    // only after every read succeeds. inicio, fin, primerVertice and numVertices are read straight
    // into the members.
    if (!r.valido() || !r.leer(textura32) || !r.leer(inicio) || !r.leer(fin) || !r.leer(primerVertice) ||
        !r.leer(numVertices) || !r.leer(n) || !r.cabe(n, 2))
        return false;
    auto lista = std::make_shared<std::vector<std::uint16_t>>(n);
    if (n > 0 && !r.leerU16(lista->data(), n))
        return false;
    textura = std::int32_t(textura32);
    indices = std::move(lista);
    return true;
}

bool CParteMalla::guardar(CFlujo& flujo) const
{
    // This check runs before the record writer is created, so a refused part writes nothing.
    // numIndices() would cut a larger size to 16 bits.
    if (indices->size() > kMaxIndicesParte)
        return false;
    CEscritorRegistro registro(flujo, ID_PARTE_MALLA);
    flujo.escribirUInt(std::uint32_t(textura));
    flujo.escribirUInt(inicio);
    flujo.escribirUInt(fin);
    flujo.escribirUInt(primerVertice);
    flujo.escribirUInt(numVertices);
    flujo.escribirUShort(numIndices());
    escribirU16(flujo, datosIndices(), indices->size());
    return true;
}

// ---- bounds

bool leerLimites(CLectorRegistro& r, CCaja& caja, CEsfera& esfera)
{
    float datos[28];
    if (!r.leerFloats(datos, 28))
        return false;
    // Corner i takes floats 3i to 3i+2, so corner 7 takes floats 21 to 23.
    for (int i = 0; i < 8; ++i)
        caja.esquinas[i].set(datos[3 * i], datos[3 * i + 1], datos[3 * i + 2]);
    esfera.radio = datos[24];
    esfera.centro.set(datos[25], datos[26], datos[27]);
    return true;
}

void escribirLimites(CFlujo& flujo, const CCaja& caja, const CEsfera& esfera)
{
    // The order here is the one leerLimites reads: corners, then radius, then centre.
    for (const CVector3D& e : caja.esquinas)
        flujo.escribir(e.x, e.y, e.z);
    flujo.escribirFloat(esfera.radio);
    flujo.escribir(esfera.centro.x, esfera.centro.y, esfera.centro.z);
}

// ---- CGeometria

bool CGeometria::cargar(CFlujo* flujo, const CLectorRegistro* padre)
{
    if (flujo == nullptr)
        return false;
    CLectorRegistro r(*flujo, padre);
    if (!r.valido() || !leerLimites(r, caja_, esfera_))
        return false;
    limitesValidos_ = true;
    return true;
}

const CVector3D* CGeometria::getVertice(std::uint32_t) const
{
    // The base geometry has no vertices. Every index gets the same zero vector, so callers never
    // receive null.
    static const CVector3D cero;
    return &cero;
}

bool CGeometria::guardar(CFlujo& flujo)
{
    // Bounds are brought up to date before writing. In the mesh subclass this recomputes them from
    // the positions when they are stale.
    actualizarLimites();
    CEscritorRegistro registro(flujo, ID_GEOMETRIA);
    escribirLimites(flujo, caja_, esfera_);
    return true;
}

void CGeometria::actualizarLimites()
{
    limitesValidos_ = true;
}

// ---- CGeometriaMalla

void CGeometriaMalla::vaciar()
{
    CGeometria::vaciar();
    posiciones_.reset();
    coordenadas_.reset();
    normales_.reset();
    colores_.reset();
    numVertices_ = 0;
    partes_.clear();
}

bool CGeometriaMalla::cargar(CFlujo* flujo, const CLectorRegistro* padre)
{
    if (flujo == nullptr)
        return false;
    // Emptied first, so a failed load leaves an empty geometry instead of the previous one.
    vaciar();
    CLectorRegistro r(*flujo, padre);
    CIdClase id;
    // The bounds are a nested record with its own id, read by CGeometria::cargar with r as its
    // parent. On success it marks the bounds valid.
    if (!r.valido() || !r.leer(id) || !(id == ID_GEOMETRIA) || !CGeometria::cargar(flujo, &r))
        return false;
    std::uint32_t v = 0;
    // The room check is 12 bytes per position, which is three floats.
    if (!r.leer(v) || !r.cabe(v, 12))
        return false;
    auto posiciones = std::make_shared<std::vector<CVector3D>>(v);
    if (v > 0 && !r.leerFloats(&(*posiciones)[0].x, std::size_t(v) * 3))
        return false;
    std::shared_ptr<std::vector<CCoordTextura>> coordenadas;
    std::shared_ptr<std::vector<CVector3D>> normales;
    std::shared_ptr<std::vector<CColorVertice>> colores;
    if (!leerArrayPresente(r, v, coordenadas) || !leerArrayPresente(r, v, normales) || !leerArrayPresente(r, v, colores))
        return false;
    std::uint32_t numPartes = 0;
    // A part record is at least its id, its length and 22 bytes of fields.
    if (!r.leer(numPartes) || !r.cabe(numPartes, 34))
        return false;
    // Parts load into a local vector. Each part must be preceded by ID_PARTE_MALLA, and the first
    // failure abandons the whole load.
    std::vector<CParteMalla> partes(numPartes);
    for (CParteMalla& parte : partes) {
        if (!r.leer(id) || !(id == ID_PARTE_MALLA) || !parte.cargar(flujo, &r))
            return false;
    }
    // Members are replaced only here, so any failure above leaves the geometry as vaciar left it.
    posiciones_ = std::move(posiciones);
    coordenadas_ = std::move(coordenadas);
    normales_ = std::move(normales);
    colores_ = std::move(colores);
    numVertices_ = v;
    partes_ = std::move(partes);
    return true;
}

void CGeometriaMalla::reasignarTextura(std::int32_t anterior, std::int32_t nueva)
{
    // Every part whose texture is anterior gets nueva, including repeats. Parts with any other
    // value are untouched.
    for (CParteMalla& p : partes_)
        if (p.textura == anterior)
            p.textura = nueva;
}

void CGeometriaMalla::setTexturaTodas(std::int32_t textura)
{
    for (CParteMalla& p : partes_)
        p.textura = textura;
}

bool CGeometriaMalla::validar() const
{
    if (numVertices_ == 0 || numVertices_ > kMaxVerticesBuffer || partes_.empty())
        return false;
    for (const CParteMalla& p : partes_) {
        // Written as a subtraction so that primerVertice + numVertices cannot overflow 32 bits.
        // With 100 vertices and primerVertice 90, a count of 10 passes and 11 fails.
        if (p.primerVertice > numVertices_ || p.numVertices > numVertices_ - p.primerVertice)
            return false;
        // Indices count from primerVertice, so each one is checked against the part's own count.
        for (std::uint16_t i : *p.indices)
            if (i >= p.numVertices)
                return false;
    }
    return true;
}

std::uint32_t CGeometriaMalla::getTotalRango() const
{
    std::uint32_t total = 0;
    // The sum of each part's fin - inicio. For example, parts 0..10 and 10..25 give 25.
    for (const CParteMalla& p : partes_)
        total += p.fin - p.inicio;
    return total;
}

const CVector3D* CGeometriaMalla::getVertice(std::uint32_t i) const
{
    // With no positions, or an index past them, this falls back to the base class's zero vector
    // and never returns null.
    if (posiciones_ == nullptr || i >= posiciones_->size())
        return CGeometria::getVertice(i);
    return &(*posiciones_)[i];
}

void CGeometriaMalla::setVertices(std::vector<CVector3D> posiciones, std::vector<CCoordTextura> coordenadas,
    std::vector<CVector3D> normales, std::vector<CColorVertice> colores)
{
    numVertices_ = std::uint32_t(posiciones.size());
    posiciones_ = std::make_shared<std::vector<CVector3D>>(std::move(posiciones));
    // An empty optional array becomes absent. Bounds are marked stale so the next getCaja or
    // getEsfera recomputes them.
    coordenadas_ = coordenadas.empty() ? nullptr : std::make_shared<std::vector<CCoordTextura>>(std::move(coordenadas));
    normales_ = normales.empty() ? nullptr : std::make_shared<std::vector<CVector3D>>(std::move(normales));
    colores_ = colores.empty() ? nullptr : std::make_shared<std::vector<CColorVertice>>(std::move(colores));
    limitesValidos_ = false;
}

bool CGeometriaMalla::guardar(CFlujo& flujo)
{
    const std::uint32_t v = numVertices_;
    // Every present array must match v, and positions must exist when v is non-zero. The checks
    // run before the record writer is created, so a refusal writes nothing.
    if ((coordenadas_ && coordenadas_->size() != v) || (normales_ && normales_->size() != v) ||
        (colores_ && colores_->size() != v) || (v > 0 && (!posiciones_ || posiciones_->size() != v)))
        return false;
    for (const CParteMalla& p : partes_)
        if (p.indices->size() > kMaxIndicesParte)
            return false;
    CEscritorRegistro registro(flujo, ID_GEOMETRIA_MALLA);
    // The bounds go inside as their own nested record.
    CGeometria::guardar(flujo);
    flujo.escribirUInt(v);
    if (v > 0)
        escribirFloats(flujo, &(*posiciones_)[0].x, std::size_t(v) * 3);
    // Each optional array is written as its presence word (v, or 0 when absent) followed by its
    // floats, the form leerArrayPresente reads back.
    flujo.escribirUInt(coordenadas_ ? v : 0);
    if (coordenadas_ && v > 0)
        escribirFloats(flujo, &(*coordenadas_)[0].u, std::size_t(v) * 2);
    flujo.escribirUInt(normales_ ? v : 0);
    if (normales_ && v > 0)
        escribirFloats(flujo, &(*normales_)[0].x, std::size_t(v) * 3);
    flujo.escribirUInt(colores_ ? v : 0);
    if (colores_ && v > 0)
        escribirFloats(flujo, &(*colores_)[0].r, std::size_t(v) * 3);
    flujo.escribirUInt(std::uint32_t(partes_.size()));
    for (const CParteMalla& p : partes_)
        p.guardar(flujo);
    return true;
}

void CGeometriaMalla::actualizarLimites()
{
    // Work happens only when the bounds are stale. They are marked valid even with no positions,
    // which keeps the old box and sphere.
    if (limitesValidos_)
        return;
    limitesValidos_ = true;
    if (numVertices_ == 0 || posiciones_ == nullptr || posiciones_->empty())
        return;
    CVector3D minimo = (*posiciones_)[0], maximo = minimo;
    float radio = 0.0f;
    for (const CVector3D& p : *posiciones_) {
        minimo.set(std::min(minimo.x, p.x), std::min(minimo.y, p.y), std::min(minimo.z, p.z));
        maximo.set(std::max(maximo.x, p.x), std::max(maximo.y, p.y), std::max(maximo.z, p.z));
        // The radius is the distance from the origin, not from the centre, and the centre is not
        // touched.
        radio = std::max(radio, p.modulo());
    }
    caja_.setMinMax(maximo, minimo);
    esfera_.radio = radio;
}

// ---- device buffers

int formatoBufferGeometria(const CGeometriaMalla& g)
{
    // Both layouts carry positions and texture coordinates. Normals win, so a geometry with both
    // normals and colours goes to BUFFER_VERTICE_NORMAL and its colours are not written.
    if (g.getPosiciones() == nullptr || g.getCoordenadas() == nullptr)
        return -1;
    if (g.tieneNormales())
        return BUFFER_VERTICE_NORMAL;
    if (g.tieneColores())
        return BUFFER_VERTICE_COLOR;
    return -1;
}

void escribirVerticesGeometria(const CGeometriaMalla& g, int formato, void* destino)
{
    // The caller passes a layout from formatoBufferGeometria, which guarantees that the arrays
    // dereferenced for that layout exist.
    const std::vector<CVector3D>& pos = *g.getPosiciones();
    const std::vector<CCoordTextura>& uv = *g.getCoordenadas();
    const std::uint32_t n = g.getNumVertices();
    if (formato == BUFFER_VERTICE_NORMAL) {
        const std::vector<CVector3D>& nor = *g.getNormales();
        auto* v = static_cast<VERTICE_NORMAL*>(destino);
        for (std::uint32_t i = 0; i < n; ++i)
            v[i] = VERTICE_NORMAL{pos[i].x, pos[i].y, pos[i].z, nor[i].x, nor[i].y, nor[i].z, uv[i].u, uv[i].v};
    } else {
        const std::vector<CColorVertice>& col = *g.getColores();
        auto* v = static_cast<VERTICE_COLOR*>(destino);
        for (std::uint32_t i = 0; i < n; ++i) {
            // Alpha is always 255. For example, r 1, g 0.5 and b 0 give 0xFFFF7F00.
            const std::uint32_t argb =
                0xFF000000u | canalColor(col[i].r) << 16 | canalColor(col[i].g) << 8 | canalColor(col[i].b);
            v[i] = VERTICE_COLOR{pos[i].x, pos[i].y, pos[i].z, argb, uv[i].u, uv[i].v};
        }
    }
}

int crearBufferGeometria(const CGeometriaMalla& g)
{
    const int formato = formatoBufferGeometria(g);
    const std::uint32_t n = g.getNumVertices();
    // A geometry with no layout, zero vertices or more than 65,535 vertices is refused before any
    // buffer is made.
    if (formato < 0 || n == 0 || n > kMaxVerticesBuffer)
        return -1;
    const int buffer = crearBuffer(int(n), formato, true, BUFFER_SOLO_ESCRITURA);
    if (buffer < 0)
        return -1;
    void* destino = bloquearBuffer(buffer, BLOQUEO_SOLO_ESCRITURA);
    if (destino == nullptr)
        return -1;
    escribirVerticesGeometria(g, formato, destino);
    // The buffer is unlocked only after every vertex has been written through destino.
    desbloquearBuffer(buffer);
    return buffer;
}

// ---- CMalla3D

CMalla3D::CMalla3D(const CMalla3D& otra) : CObjeto3D(otra)
{
    copiarDe(otra);
}

CMalla3D& CMalla3D::operator=(const CMalla3D& otra)
{
    if (this == &otra)
        return *this;
    CObjeto3D::operator=(otra);
    copiarDe(otra);
    return *this;
}

void CMalla3D::copiarDe(const CMalla3D& otra)
{
    // A source with a built buffer has no CPU geometry left, so the copy shares its buffer id.
    // Otherwise the copy shares the counted geometry and must build its own buffer.
    if (otra.bufferListo_) {
        buffer_ = otra.buffer_;
        bufferListo_ = true;
        geometria_ = CPtrContado<CGeometriaMalla>();
    } else {
        geometria_ = otra.geometria_;
        buffer_ = -1;
        bufferListo_ = false;
    }
    tieneColores_ = otra.tieneColores_;
    tieneNormales_ = otra.tieneNormales_;
    // Copied parts share their index arrays, but primerVertice and textura belong to each copy.
    partes_ = otra.partes_;
}

void CMalla3D::liberarAnimacion()
{
    CObjeto3D::liberarAnimacion();
    geometria_ = CPtrContado<CGeometriaMalla>();
    partes_.clear();
    buffer_ = -1;
    tieneColores_ = tieneNormales_ = bufferListo_ = false;
}

void CMalla3D::setGeometria(CGeometriaMalla* geometria)
{
    // CPtrContado takes the raw pointer. The colour and normal flags and the parts are copied out
    // so that they survive once the geometry is dropped.
    geometria_ = CPtrContado<CGeometriaMalla>(geometria);
    partes_.clear();
    buffer_ = -1;
    bufferListo_ = false;
    tieneColores_ = geometria != nullptr && geometria->tieneColores();
    tieneNormales_ = geometria != nullptr && geometria->tieneNormales();
    if (geometria == nullptr)
        return;
    partes_ = geometria->getPartes();
    float caja[24];
    // getCaja recomputes stale bounds before the eight corners are flattened into 24 floats for
    // setCaja.
    for (int i = 0; i < 8; ++i) {
        const CVector3D& e = geometria->getCaja().esquinas[i];
        caja[3 * i] = e.x;
        caja[3 * i + 1] = e.y;
        caja[3 * i + 2] = e.z;
    }
    setCaja(caja);
    const CEsfera& s = geometria->getEsfera();
    // setEsfera takes the centre first and the radius last, unlike the record order.
    const float esfera[4] = {s.centro.x, s.centro.y, s.centro.z, s.radio};
    setEsfera(esfera);
}

bool CMalla3D::cargar(CFlujo* flujo, const CLectorRegistro* padre)
{
    if (flujo == nullptr)
        return false;
    // Emptied first, so a failed load leaves the mesh with no geometry and no buffer.
    liberarAnimacion();
    CLectorRegistro r(*flujo, padre);
    CIdClase id;
    if (!cargarBaseInterna(flujo, r))
        return false;
    auto* geometria = new CGeometriaMalla();
    // The geometry must pass validar as well as load. It is deleted on any failure; on success
    // setGeometria takes ownership.
    if (!r.leer(id) || !(id == geometria->getTipo()) || !geometria->cargar(flujo, &r) || !geometria->validar()) {
        delete geometria;
        return false;
    }
    setGeometria(geometria);
    return true;
}

bool CMalla3D::guardar(CFlujo& flujo) const
{
    // After the buffer is built the geometry is dropped, so a built mesh cannot be saved.
    if (geometria_.get() == nullptr)
        return false;
    CEscritorRegistro registro(flujo, ID_MALLA3D);
    CObjeto3D::guardar(flujo);
    return geometria_->guardar(flujo);
}

std::uint32_t CMalla3D::getNumVerticesTotal() const
{
    std::uint32_t total = 0;
    for (const CParteMalla& p : partes_)
        total += std::uint16_t(p.numVertices);
    return total;
}

bool CMalla3D::prepararGeometria()
{
    // Without geometry, the result only tells whether a buffer was already built.
    if (geometria_.get() == nullptr)
        return bufferListo_;
    const int buffer = crearBufferGeometria(*geometria_);
    bufferListo_ = buffer >= 0;
    // On failure the geometry is kept, so the build can be tried again.
    if (!bufferListo_)
        return false;
    buffer_ = buffer;
    geometria_ = CPtrContado<CGeometriaMalla>();
    return true;
}

bool CMalla3D::escribirEnBuffer(int buffer, std::uint32_t offset) const
{
    const CGeometriaMalla* g = geometria_.get();
    if (g == nullptr)
        return false;
    const int formato = formatoBufferGeometria(*g);
    // Only the low 16 bits of offset are used: 65,540 becomes 4.
    const std::uint32_t primero = offset & 0xFFFFu;
    if (formato < 0 || formato != formatoBuffer(buffer) || g->getNumVertices() == 0)
        return false;
    // Only the mesh's range is locked, from primero to primero + count - 1.
    void* destino = bloquearBuffer(buffer, BLOQUEO_SOLO_ESCRITURA, int(primero), int(g->getNumVertices()));
    if (destino == nullptr)
        return false;
    escribirVerticesGeometria(*g, formato, destino);
    desbloquearBuffer(buffer);
    return true;
}

bool CMalla3D::usarBufferCompartido(int buffer, std::uint32_t offset)
{
    // bufferListo_ takes the result of the write.
    bufferListo_ = escribirEnBuffer(buffer, offset);
    if (!bufferListo_)
        return false;
    geometria_ = CPtrContado<CGeometriaMalla>();
    buffer_ = buffer;
    for (CParteMalla& p : partes_)
        p.primerVertice += offset & 0xFFFFu;
    return true;
}

void CMalla3D::dibujarParte(std::size_t i, bool conTransformacion)
{
    CDispositivoRender* d = getDispositivoRender();
    if (d == nullptr || i >= partes_.size() || !bufferListo_)
        return;
    // dibujar sets the transform once and passes false for each part.
    if (conTransformacion)
        d->setTransformacion(TRANSFORMACION_MUNDO, getMatrizMundo());
    const CParteMalla& p = partes_[i];
    // A count a 16-bit draw cannot carry is not cut short: the part is left out.
    if (p.indices->size() > kMaxIndicesParte)
        return;
    if (CInterfazTexturas* texturas = getGestorTexturas())
        texturas->usarTextura(0, p.textura);
    // Indices are relative to primerVertice, which is handed to the draw along with the part's
    // count.
    dibujarBuffer(buffer_, int(p.primerVertice), int(p.numVertices), p.datosIndices(), int(p.indices->size()));
}

void CMalla3D::agregarParte(CLoteDibujo& lote, std::size_t i)
{
    if (i >= partes_.size() || !bufferListo_)
        return;
    const CParteMalla& p = partes_[i];
    // The layout comes from the buffer, because the geometry is gone by the time the buffer is
    // ready.
    const int formato = formatoBuffer(buffer_);
    if ((formato != BUFFER_VERTICE_NORMAL && formato != BUFFER_VERTICE_COLOR) || p.numVertices == 0 ||
        p.indices->empty() || p.numVertices > kMaxVerticesBuffer)
        return;
    // The part's vertices are read back from the buffer. The lock is held until lote.agregar has
    // copied them, and only then released.
    const void* vertices =
        bloquearBuffer(buffer_, BLOQUEO_SOLO_LECTURA, int(p.primerVertice), int(p.numVertices));
    if (vertices == nullptr)
        return;
    CLoteDibujo::Pieza pieza;
    pieza.textura = p.textura;
    pieza.formato = formato == BUFFER_VERTICE_NORMAL ? plataforma::FormatoVertice::Normal
                                                     : plataforma::FormatoVertice::Color;
    pieza.vertices = vertices;
    pieza.numVertices = p.numVertices;
    pieza.indices = p.datosIndices();
    pieza.numIndices = unsigned(p.indices->size());
    // The result is ignored, so a refused piece is simply left out. posiciones stays null, so the
    // positions are the ones read from the buffer.
    lote.agregar(pieza, *getMatrizMundo());
    desbloquearBuffer(buffer_);
}

void CMalla3D::agregar(CLoteDibujo& lote)
{
    for (std::size_t i = 0; i < partes_.size(); ++i)
        agregarParte(lote, i);
}

void CMalla3D::dibujar()
{
    CDispositivoRender* d = getDispositivoRender();
    if (d == nullptr || !bufferListo_)
        return;
    // The world matrix is set once for all parts, which is why each dibujarParte call passes
    // false.
    d->setTransformacion(TRANSFORMACION_MUNDO, getMatrizMundo());
    for (std::size_t i = 0; i < partes_.size(); ++i)
        dibujarParte(i, false);
}

void CMalla3D::dibujarSiVisible(CCamaraBase* camara)
{
    // Every classification other than kFueraDeVista draws, including a mesh only partly in view.
    if (clasificarEnVista(camara) != kFueraDeVista)
        dibujar();
}
