/*
 * Loads, stores and draws vertex-animated models. A process-wide table of CRecursoModelo3D records
 * gives each model name its levels of detail, CAnimacionVertices holds the keyframe meshes, and
 * CModeloAnimado3D joins the two. Loading a CModeloAnimado3D reads its keyframes, finds its own
 * name in the table and creates a device buffer from frame 0, so the table must be loaded before
 * the models. Each draw picks the two frames around the object's time through getFotogramas and
 * blends the current level's positions through poseActual. The blended positions are then either
 * written into the buffer or handed to a batch.
 */
#include "engine/modelo_animado3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <strings.h>

#include "engine/dispositivo_render.h"
#include "engine/gestor_texturas.h"
#include "engine/lote_dibujo.h"
#include "engine/tabla_buffers.h"

namespace {

// The smallest record a count can promise: its class id and its length.
constexpr std::size_t kRegistroMinimoModelo = 12;

// Owns the table: getTablaRecursos3D creates it on first use, and after liberarTablaRecursos3D the
// next call makes a new empty one.
std::unique_ptr<CTablaRecursos3D> g_tablaRecursos;

} // namespace

// ---- CRecursoModelo3D

bool CRecursoModelo3D::cargar(CFlujo* flujo, const CLectorRegistro* padre)
{
    if (flujo == nullptr)
        return false;
    // Name and levels are cleared first, so a failed load keeps only the levels read before the
    // failure.
    nombre_.clear();
    niveles_.clear();
    CLectorRegistro r(*flujo, padre);
    std::uint32_t n = 0;
    // The level count is refused by cabe unless that many records of at least 12 bytes can fit, so
    // a corrupt count cannot drive the loop.
    if (!r.valido() || !r.leerTexto(nombre_, kMaxNombre3D) || !r.leer(n) || !r.cabe(n, kRegistroMinimoModelo))
        return false;
    bool bien = true;
    for (std::uint32_t i = 0; i < n; ++i) {
        CIdClase id;
        // A level of another class id stops the whole load; a level whose own load fails is
        // removed, the loop goes on, and false is returned at the end.
        if (!r.leer(id) || !(id == ID_PARTE_MALLA))
            return false;
        niveles_.emplace_back();
        if (!niveles_.back().cargar(flujo, &r)) {
            niveles_.pop_back();
            bien = false;
        }
    }
    return bien;
}

bool CRecursoModelo3D::guardar(CFlujo& flujo) const
{
    CEscritorRegistro registro(flujo, ID_RECURSO_MODELO3D);
    // The name is written with its terminating NUL, nombre_.size() + 1 bytes.
    flujo.escribir(nombre_.c_str(), 1, nombre_.size() + 1);
    flujo.escribirUInt(std::uint32_t(niveles_.size()));
    for (const CParteMalla& nivel : niveles_)
        if (!nivel.guardar(flujo))
            return false;
    return true;
}

bool CRecursoModelo3D::tieneNombre(const char* nombre) const
{
    // The comparison ignores case, so "Rider" and "RIDER" match; a null name matches nothing.
    return nombre != nullptr && strcasecmp(nombre_.c_str(), nombre) == 0;
}

bool CRecursoModelo3D::setNombre(const char* nombre)
{
    if (nombre == nullptr || std::strlen(nombre) > kMaxNombre3D)
        return false;
    nombre_ = nombre;
    return true;
}

CParteMalla* CRecursoModelo3D::getLOD(int i)
{
    return i >= 0 && i < getNumLODs() ? &niveles_[std::size_t(i)] : nullptr;
}

const CParteMalla* CRecursoModelo3D::getLOD(int i) const
{
    return i >= 0 && i < getNumLODs() ? &niveles_[std::size_t(i)] : nullptr;
}

// ---- CTablaRecursos3D

bool CTablaRecursos3D::cargar(const char* carpeta, const char* fichero)
{
    // The file layer opens carpeta and fichero and hands the open stream to the stream overload.
    return leerFichero3D(carpeta, fichero, [this](CFlujo& flujo) { return cargar(flujo); });
}

bool CTablaRecursos3D::cargar(CFlujo& flujo)
{
    CIdClase id;
    std::uint32_t ignorado = 0;
    std::int32_t c = 0;
    // The file header is the table's class id, a word read and ignored, and a signed record count,
    // in the order guardarFicheroModelos writes them.
    if (!flujo.leer(id.a) || !flujo.leer(id.b) || !(id == ID_TABLA_MODELOS) || !flujo.leer(ignorado) || !flujo.leer(c))
        return false;
    // A count of zero or less is an empty but valid file.
    if (c < 1)
        return true;
    // A count the stream cannot hold is refused before anything is read.
    const long long tamano = flujo.getTamano();
    // A negative size means the size is unknown and skips the test. With 120 bytes left, at most
    // 120 / 12 = 10 records fit, so a count of 11 is refused.
    if (tamano >= 0 && (long long)c > (tamano - flujo.getPosicion().valor()) / (long long)kRegistroMinimoModelo)
        return false;
    bool bien = true;
    for (std::int32_t i = 0; i < c; ++i) {
        // A record of another class id stops the load, and the records already added stay.
        if (!flujo.leer(id.a) || !flujo.leer(id.b) || !(id == ID_RECURSO_MODELO3D))
            return false;
        CRecursoModelo3D recurso;
        // A failed record only clears bien. agregar refuses a name already present, so the first
        // record of a name wins.
        if (recurso.cargar(&flujo))
            agregar(recurso);
        else
            bien = false;
    }
    return bien;
}

CRecursoModelo3D* CTablaRecursos3D::getRecurso(int i)
{
    return i >= 0 && i < getNumRecursos() ? &recursos_[std::size_t(i)] : nullptr;
}

int CTablaRecursos3D::buscar(const char* nombre) const
{
    if (nombre == nullptr)
        return -1;
    for (std::size_t i = 0; i < recursos_.size(); ++i)
        if (recursos_[i].tieneNombre(nombre))
            return int(i);
    return -1;
}

bool CTablaRecursos3D::agregar(const CRecursoModelo3D& recurso)
{
    // buscar ignores case, so any record whose name matches without regard to case counts as a
    // duplicate.
    if (buscar(recurso.getNombre()) >= 0)
        return false;
    recursos_.push_back(recurso);
    return true;
}

CTablaRecursos3D* getTablaRecursos3D()
{
    if (g_tablaRecursos == nullptr)
        g_tablaRecursos = std::make_unique<CTablaRecursos3D>();
    return g_tablaRecursos.get();
}

void liberarTablaRecursos3D()
{
    g_tablaRecursos.reset();
}

bool guardarFicheroModelos(CFlujo& flujo, const std::vector<CRecursoModelo3D>& recursos)
{
    // The second word is written as 0 and is skipped on load.
    escribirId(flujo, ID_TABLA_MODELOS);
    flujo.escribirUInt(0);
    flujo.escribirInt(int(recursos.size()));
    for (const CRecursoModelo3D& recurso : recursos)
        if (!recurso.guardar(flujo))
            return false;
    return true;
}

// ---- CAnimacionVertices

bool CAnimacionVertices::cargar(CFlujo* flujo, const CLectorRegistro* padre)
{
    if (flujo == nullptr)
        return false;
    // Frames and parts are cleared and the bounds marked stale first, so after a failed load the
    // bounds are worked out from the frames on demand.
    fotogramas_.clear();
    partes_.clear();
    limitesValidos_ = false;
    CLectorRegistro r(*flujo, padre);
    float fps = 0.0f;
    std::uint32_t f = 0;
    if (!r.valido() || !r.leer(fps) || !r.leer(f) || !r.cabe(f, kRegistroMinimoModelo))
        return false;
    fotogramasPorSegundo_ = fps;
    // The frames are sized up front, and each one compares the id read with its own getTipo(), so
    // only ids of the frames' mesh class are accepted.
    fotogramas_.resize(f);
    for (CGeometriaMalla& fotograma : fotogramas_) {
        CIdClase id;
        if (!r.leer(id) || !(id == fotograma.getTipo()))
            return false;
        // A frame that fails inside is kept as it came out; the model checks the frames agree.
        fotograma.cargar(flujo, &r);
    }
    // The part count gets the same fit check as the frame count.
    std::uint32_t p = 0;
    if (!r.leer(p) || !r.cabe(p, kRegistroMinimoModelo))
        return false;
    for (std::uint32_t i = 0; i < p; ++i) {
        CIdClase id;
        CParteMalla parte;
        if (!r.leer(id) || !(id == ID_PARTE_MALLA) || !parte.cargar(flujo, &r))
            return false;
        partes_.push_back(parte);
    }
    // Bounds read from the record count as up to date, so getCaja and getEsfera do not recompute
    // them.
    if (!r.leer(textura_) || !leerLimites(r, caja_, esfera_))
        return false;
    limitesValidos_ = true;
    return true;
}

bool CAnimacionVertices::guardar(CFlujo& flujo)
{
    // The bounds are brought up to date before writing, so the record holds bounds over every
    // frame, including frames added since the load.
    actualizarLimites();
    CEscritorRegistro registro(flujo, ID_ANIMACION_VERTICES);
    flujo.escribirFloat(fotogramasPorSegundo_);
    flujo.escribirUInt(std::uint32_t(fotogramas_.size()));
    for (CGeometriaMalla& fotograma : fotogramas_)
        if (!fotograma.guardar(flujo))
            return false;
    flujo.escribirUInt(std::uint32_t(partes_.size()));
    for (const CParteMalla& parte : partes_)
        if (!parte.guardar(flujo))
            return false;
    flujo.escribirInt(textura_);
    escribirLimites(flujo, caja_, esfera_);
    return true;
}

void CAnimacionVertices::agregarFotograma(const CGeometriaMalla& fotograma)
{
    fotogramas_.push_back(fotograma);
    // A new frame may lie outside the current bounds, so they are marked stale.
    limitesValidos_ = false;
}

void CAnimacionVertices::actualizarLimites()
{
    // With no frames nothing is done, and caja_ and esfera_ stay as they were.
    if (limitesValidos_ || fotogramas_.empty())
        return;
    caja_ = fotogramas_[0].getCaja();
    esfera_ = fotogramas_[0].getEsfera();
    for (std::size_t i = 1; i < fotogramas_.size(); ++i) {
        caja_.unir(fotogramas_[i].getCaja());
        const CEsfera& otra = fotogramas_[i].getEsfera();
        // Each sphere is merged by centring on the midpoint of the two centres and adding the
        // distance moved to the larger radius. Example: centres (0,0,0) and (4,0,0), both of
        // radius 1, give centre (2,0,0) and radius 2 + 1 = 3, which spans -1 to 5 on x.
        const CVector3D centro = (esfera_.centro + otra.centro) * 0.5f;
        esfera_.radio = (centro - esfera_.centro).modulo() + std::max(esfera_.radio, otra.radio);
        esfera_.centro = centro;
    }
    limitesValidos_ = true;
}

const CCaja& CAnimacionVertices::getCaja()
{
    actualizarLimites();
    return caja_;
}

const CEsfera& CAnimacionVertices::getEsfera()
{
    actualizarLimites();
    return esfera_;
}

void CAnimacionVertices::soltarPartes()
{
    // With no parts the texture is left unchanged.
    if (!partes_.empty())
        textura_ = partes_[0].textura;
    partes_.clear();
}

// ---- CModeloAnimado3D

CModeloAnimado3D::CModeloAnimado3D(const CModeloAnimado3D& otro) : CObjeto3D(otro)
{
    // The counted keyframe pointer is copied, so both models share the same keyframes and buffer
    // index.
    buffer_ = otro.buffer_;
    recurso_ = otro.recurso_;
    textura_ = otro.textura_;
    nivelDetalle_ = otro.nivelDetalle_;
    animacion_ = otro.animacion_;
}

CModeloAnimado3D& CModeloAnimado3D::operator=(const CModeloAnimado3D& otro)
{
    if (this == &otro)
        return *this;
    CObjeto3D::operator=(otro);
    // The model's own fields are copied only when otro reports the same type; otherwise only the
    // base part is assigned.
    if (otro.getTipo() == getTipo()) {
        buffer_ = otro.buffer_;
        recurso_ = otro.recurso_;
        textura_ = otro.textura_;
        nivelDetalle_ = otro.nivelDetalle_;
        animacion_ = otro.animacion_;
    }
    return *this;
}

void CModeloAnimado3D::liberarAnimacion()
{
    CObjeto3D::liberarAnimacion();
    // Assigning an empty counted pointer drops this model's share of the keyframes.
    animacion_ = CPtrContado<CAnimacionVertices>();
    buffer_ = -1;
    recurso_ = -1;
    textura_ = -1;
    nivelDetalle_ = 0;
}

void CModeloAnimado3D::compartirAnimacion(const CObjeto3D& otro)
{
    CObjeto3D::compartirAnimacion(otro);
    // The buffer and keyframes are taken only from an object of the same type that really is a
    // CModeloAnimado3D; texture, model index and level stay as they were.
    if (!(otro.getTipo() == getTipo()))
        return;
    const auto* modelo = dynamic_cast<const CModeloAnimado3D*>(&otro);
    if (modelo == nullptr)
        return;
    buffer_ = modelo->buffer_;
    animacion_ = modelo->animacion_;
}

bool CModeloAnimado3D::cargar(CFlujo* flujo, const CLectorRegistro* padre)
{
    if (flujo == nullptr)
        return false;
    // Everything from an earlier load is dropped first. buffer_ and recurso_ are set only once
    // every check has passed, so they stay -1 after any failure.
    liberarAnimacion();
    CLectorRegistro r(*flujo, padre);
    if (!cargarBaseInterna(flujo, r))
        return false;
    animacion_ = CPtrContado<CAnimacionVertices>(new CAnimacionVertices());
    CAnimacionVertices& a = *animacion_;
    CIdClase id;
    if (!r.leer(id) || !(id == ID_ANIMACION_VERTICES) || !a.cargar(flujo, &r))
        return false;
    const int frames = a.getNumFotogramas();
    // The frame count must equal the base's key count, and at least one frame must exist because
    // frame 0 is read next.
    if (frames < 1 || std::uint32_t(frames) != getNumClaves())
        return false;
    // Every frame is blended with the next vertex by vertex: they must all hold as many vertices.
    const std::uint32_t vertices = a.getFotograma(0)->getNumVertices();
    for (int i = 0; i < frames; ++i) {
        const std::vector<CVector3D>* p = a.getPosiciones(i);
        if (a.getFotograma(i)->getNumVertices() != vertices || p == nullptr || p->size() != vertices)
            return false;
    }
    // The model of the table is looked up before a device buffer is spent on a model that cannot be drawn.
    CTablaRecursos3D* tabla = getTablaRecursos3D();
    const int indice = tabla->buscar(getNombre());
    if (indice < 0)
        return false;
    // The draw writes each level's vertices of the frames: none may lie past them.
    const CRecursoModelo3D& recurso = *tabla->getRecurso(indice);
    for (int l = 0; l < recurso.getNumLODs(); ++l) {
        const CParteMalla& nivel = *recurso.getLOD(l);
        // The first test keeps primerVertice within the frame before the subtraction. Example:
        // with 100 vertices, a level starting at 90 with 20 vertices fails because 20 > 100 - 90.
        if (nivel.primerVertice > vertices || nivel.numVertices > vertices - nivel.primerVertice)
            return false;
    }
    // The device buffer is made from frame 0 only after all checks; its layout sets the stride
    // that dibujarAnimado writes at.
    const int buffer = crearBufferGeometria(*a.getFotograma(0));
    if (buffer < 0)
        return false;
    buffer_ = buffer;
    recurso_ = indice;
    float caja[24];
    // The eight corners of the bounds over every frame are flattened into x, y, z triples for
    // setCaja; the sphere is passed as centre and radius.
    for (int i = 0; i < 8; ++i) {
        const CVector3D& e = a.getCaja().esquinas[i];
        caja[3 * i] = e.x;
        caja[3 * i + 1] = e.y;
        caja[3 * i + 2] = e.z;
    }
    setCaja(caja);
    const CEsfera& s = a.getEsfera();
    const float esfera[4] = {s.centro.x, s.centro.y, s.centro.z, s.radio};
    setEsfera(esfera);
    // The model takes the texture read with the keyframes. soltarPartes then gives the keyframes
    // the first part's texture and drops the parts.
    textura_ = a.getTextura();
    a.soltarPartes();
    return true;
}

bool CModeloAnimado3D::guardar(CFlujo& flujo) const
{
    // Without keyframes nothing is written, not even the class id.
    if (animacion_.get() == nullptr)
        return false;
    CEscritorRegistro registro(flujo, ID_MODELO_ANIMADO3D);
    return CObjeto3D::guardar(flujo) && animacion_->guardar(flujo);
}

int CModeloAnimado3D::getNumLODs() const
{
    // An index of -1, or one past the end of the table, gives null and so 0 levels.
    CRecursoModelo3D* recurso = getTablaRecursos3D()->getRecurso(recurso_);
    return recurso != nullptr ? recurso->getNumLODs() : 0;
}

bool CModeloAnimado3D::getFotogramas(int& i, int& j, float& u) const
{
    const CAnimacionVertices* a = animacion_.get();
    if (a == nullptr || a->getNumFotogramas() < 1)
        return false;
    const int n = a->getNumFotogramas();
    // In double, as the frame rate times the time in single precision: no rate or time overflows the frame number.
    const double f = double(a->getFotogramasPorSegundo()) * double(float(getTiempo())) * 0.001;
    // A product that is not finite or not positive counts as frame 0 with no blend. Example: 30
    // frames per second and getTiempo() 2550 give f = 76.5; with 10 frames, k = 76, i = 6, j = 7
    // and u = 0.5. At i = 9, j is 0 when the track loops, else 9 again.
    const double k = std::isfinite(f) && f > 0.0 ? std::trunc(f) : 0.0;
    i = int(std::fmod(k, double(n)));
    j = i + 1 < n ? i + 1 : getBucle() ? 0 : i;
    u = std::isfinite(f) && f > 0.0 ? float(f - k) : 0.0f;
    return true;
}

bool CModeloAnimado3D::poseActual(PoseActual& pose) const
{
    CAnimacionVertices* a = animacion_.get();
    CTablaRecursos3D* tabla = getTablaRecursos3D();
    CRecursoModelo3D* recurso = tabla->getRecurso(recurso_);
    // A level index outside the model, or a model index outside the table, gives a null level and
    // false.
    pose.nivel = recurso != nullptr ? recurso->getLOD(nivelDetalle_) : nullptr;
    int i = 0, j = 0;
    if (pose.nivel == nullptr || !getFotogramas(i, j, pose.u))
        return false;
    pose.completa = false;
    // Without vertex colours in frame 0 the pose stays incomplete but the call still succeeds, so
    // dibujarAnimado still sets the world transform.
    if (!a->getFotograma(0)->tieneColores())
        return true;
    pose.pi = a->getPosiciones(i);
    pose.pj = a->getPosiciones(j);
    pose.primero = pose.nivel->primerVertice;
    pose.n = pose.nivel->numVertices;
    const std::vector<CVector3D>*pi = pose.pi, *pj = pose.pj;
    // The pose is complete only when primero..primero+n lies inside frame i and frame j has as
    // many vertices, so posicion never indexes past either vector.
    pose.completa = pi != nullptr && pj != nullptr && pose.primero <= pi->size() &&
                    pose.n <= pi->size() - pose.primero && pj->size() == pi->size();
    return true;
}

void CModeloAnimado3D::dibujarAnimado()
{
    CDispositivoRender* d = getDispositivoRender();
    PoseActual pose;
    if (d == nullptr || !poseActual(pose))
        return;
    // The world transform is set even for an incomplete pose, which then draws nothing.
    d->setTransformacion(TRANSFORMACION_MUNDO, getMatrizMundo());
    if (!pose.completa)
        return;
    const std::uint32_t primero = pose.primero, n = pose.n;
    // Positions go into the first 12 bytes of each vertex, at the stride of the layout the buffer was made in.
    const int formato = formatoBuffer(buffer_);
    // Any format other than BUFFER_VERTICE_NORMAL is stepped at the size of VERTICE_COLOR.
    const std::size_t paso = formato == BUFFER_VERTICE_NORMAL ? sizeof(VERTICE_NORMAL) : sizeof(VERTICE_COLOR);
    if (n > 0) {
        auto* destino =
            static_cast<unsigned char*>(bloquearBuffer(buffer_, BLOQUEO_SOLO_ESCRITURA, int(primero), int(n)));
        if (destino == nullptr)
            return;
        for (std::uint32_t v = 0; v < n; ++v) {
            const CVector3D p = pose.posicion(v);
            std::memcpy(destino + std::size_t(v) * paso, &p, sizeof p);
        }
        desbloquearBuffer(buffer_);
    }
    if (CInterfazTexturas* texturas = getGestorTexturas())
        texturas->usarTextura(0, textura_);
    // The draw uses the level's own index array over the range from primero, even when n is 0 and
    // no positions were written.
    dibujarBuffer(buffer_, int(primero), int(n), pose.nivel->datosIndices(), int(pose.nivel->indices->size()));
}

void CModeloAnimado3D::agregarAnimado(CLoteDibujo& lote)
{
    PoseActual pose;
    // Unlike dibujarAnimado, an incomplete or empty pose adds nothing here.
    if (!poseActual(pose) || !pose.completa || pose.n == 0)
        return;
    const std::uint32_t primero = pose.primero, n = pose.n;
    const CParteMalla* nivel = pose.nivel;
    const int formato = formatoBuffer(buffer_);
    // Buffers of any other layout are not batched.
    if (formato != BUFFER_VERTICE_NORMAL && formato != BUFFER_VERTICE_COLOR)
        return;
    // The pose is blended here; colours and texture coordinates are the buffer's, which no pose changes.
    static thread_local std::vector<CVector3D> posiciones;
    // The vector is kept per thread across calls, so it grows only when a level has more vertices
    // than any earlier one on that thread.
    posiciones.resize(n);
    for (std::uint32_t v = 0; v < n; ++v)
        posiciones[v] = pose.posicion(v);
    // The buffer is locked for reading over the level's range so the batch can take colours and
    // texture coordinates from it; it is unlocked only after lote.agregar.
    const void* vertices = bloquearBuffer(buffer_, BLOQUEO_SOLO_LECTURA, int(primero), int(n));
    if (vertices == nullptr)
        return;
    CLoteDibujo::Pieza pieza;
    pieza.textura = textura_;
    pieza.formato =
        formato == BUFFER_VERTICE_NORMAL ? plataforma::FormatoVertice::Normal : plataforma::FormatoVertice::Color;
    pieza.vertices = vertices;
    pieza.numVertices = n;
    pieza.posiciones = posiciones.data();
    pieza.indices = nivel->datosIndices();
    pieza.numIndices = unsigned(nivel->indices->size());
    lote.agregar(pieza, *getMatrizMundo());
    desbloquearBuffer(buffer_);
}
