/*
 * Implements the scene object's copying, its record format, naming, animation timing, transform
 * chain and view test. Every setter that can change the world transform clears mundoValida_, and
 * getMatrizMundo rebuilds the cached matrix only when that flag is false. Loading goes through
 * CLectorRegistro, which bounds reads by the record's length and repositions the stream at the
 * record's end. An attached track is read as a record nested in the object's record and held
 * through a counted pointer, so copies and compartirAnimacion share it.
 */
#include "engine/objeto3d.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "engine/camara_base.h"
#include "engine/registro3d.h"

// Members start from their defaults and operator= then fills them, leaving the world matrix to be
// rebuilt.
CObjeto3D::CObjeto3D(const CObjeto3D& otro)
{
    *this = otro;
}

CObjeto3D& CObjeto3D::operator=(const CObjeto3D& otro)
{
    if (this == &otro)
        return *this;
    // All 256 bytes are copied, trailing zeros included.
    std::memcpy(nombre_, otro.nombre_, sizeof nombre_);
    tiempo_ = otro.tiempo_;
    posicion_ = otro.posicion_;
    angulos_ = otro.angulos_;
    matrizLocal_ = otro.matrizLocal_;
    caja_ = otro.caja_;
    esfera_ = otro.esfera_;
    comprobarVista_ = otro.comprobarVista_;
    pista_ = otro.pista_;
    // The cached world matrix is not copied; the flag makes the copy rebuild it on first use.
    mundoValida_ = false;
    return *this;
}

void CObjeto3D::liberarAnimacion()
{
    comprobarVista_ = true;
    tiempo_ = 0;
    mundoValida_ = false;
    // An empty holder releases this object's share of the old track.
    pista_ = CPtrContado<CPistaAnimacion>();
}

void CObjeto3D::compartirAnimacion(const CObjeto3D& otro)
{
    pista_ = otro.pista_;
    mundoValida_ = false;
}

void CObjeto3D::setPista(CPistaAnimacion* pista)
{
    pista_ = CPtrContado<CPistaAnimacion>(pista);
    mundoValida_ = false;
}

bool CObjeto3D::cargar(CFlujo* flujo, const CLectorRegistro* padre)
{
    if (flujo == nullptr)
        return false;
    // Dropping the track first means a failed load leaves the object without one; the name is kept
    // unless the base fields read.
    liberarAnimacion();
    return cargarBase(flujo, padre);
}

bool CObjeto3D::cargarBase(CFlujo* flujo, const CLectorRegistro* padre)
{
    // The reader takes the record length, and when it goes out of scope, early returns included,
    // the stream moves to the record's end.
    CLectorRegistro r(*flujo, padre);
    char nombre[256];
    // Three uint32 values are read and discarded; guardar writes zeros in their place.
    std::uint32_t ignorada;
    CIdClase idPista;
    if (!r.valido() || !r.leerBytes(nombre, sizeof nombre) || !r.leer(ignorada) || !r.leer(ignorada) ||
        !r.leer(ignorada) || !r.leer(idPista))
        return false;
    // 256 bytes without their NUL: a name too long.
    if (std::memchr(nombre, '\0', sizeof nombre) == nullptr)
        return false;
    // The name is copied only after every base field has been read and its NUL found, so a short
    // record keeps the old name.
    std::memcpy(nombre_, nombre, sizeof nombre_);
    mundoValida_ = false;
    // Any other id, such as the {0, 0} that guardar writes without a track, means the record holds
    // no track.
    if (!(idPista == ID_PISTA_ANIMACION))
        return true;
    // The raw track is deleted here on failure; on success setPista wraps it with a count of 1.
    auto* pista = new CPistaAnimacion();
    if (!pista->cargar(flujo, &r)) {
        delete pista;
        return false;
    }
    setPista(pista);
    return true;
}

bool CObjeto3D::cargarBaseInterna(CFlujo* flujo, CLectorRegistro& r)
{
    CIdClase id;
    // Used by derived records: their body starts with ID_OBJETO3D, and the base record is then
    // read nested inside r.
    return r.valido() && r.leer(id) && id == ID_OBJETO3D && cargarBase(flujo, &r);
}

bool CObjeto3D::guardar(CFlujo& flujo) const
{
    CEscritorRegistro registro(flujo, ID_OBJETO3D);
    flujo.escribir(nombre_, 1, sizeof nombre_);
    for (int i = 0; i < 3; ++i)
        flujo.escribirUInt(0);
    if (pista_.get() != nullptr) {
        pista_->guardar(flujo);
    } else {
        // The {0, 0} marker is read back as "no track" by cargarBase.
        escribirId(flujo, CIdClase{0, 0});
    }
    return true;
}

bool CObjeto3D::tieneNombre(const char* nombre) const
{
    return nombre != nullptr && strcasecmp(nombre_, nombre) == 0;
}

bool CObjeto3D::setNombre(const char* nombre)
{
    // The length is checked before clearing, so a rejected name leaves the old one in place.
    if (nombre == nullptr || std::strlen(nombre) > kMaxNombre3D)
        return false;
    // Zero-filling removes any bytes of a longer old name, which guardar would otherwise write
    // out.
    std::memset(nombre_, 0, sizeof nombre_);
    std::memcpy(nombre_, nombre, std::strlen(nombre));
    return true;
}

void CObjeto3D::setCaja(const float (&esquinas)[24])
{
    caja_ = CCaja(esquinas);
}

void CObjeto3D::setEsfera(const float (&esfera)[4])
{
    esfera_.centro.set(esfera[0], esfera[1], esfera[2]);
    esfera_.radio = esfera[3];
}

void CObjeto3D::setTiempo(std::uint32_t ms)
{
    tiempo_ = ms;
    mundoValida_ = false;
}

std::uint32_t CObjeto3D::getNumClaves() const
{
    return pista_ ? pista_->getNumClaves() : 0;
}

float CObjeto3D::getClavesPorSegundo() const
{
    // 30 keys per second matches the default rate of a new track.
    return pista_ ? pista_->getClavesPorSegundo() : 30.0f;
}

int CObjeto3D::getDuracion() const
{
    // The !(rate > 0) test also rejects NaN.
    if (!pista_ || pista_->getNumClaves() == 0 || !(pista_->getClavesPorSegundo() > 0.0f))
        return 0;
    // For example, 90 keys at 30 per second gives 3000 ms; the product is formed in double and
    // clamped to INT_MAX.
    const double d = double(pista_->getNumClaves()) * 1000.0 / double(pista_->getClavesPorSegundo());
    return d >= double(INT_MAX) ? INT_MAX : int(d);
}

void CObjeto3D::setBucle(bool bucle)
{
    if (pista_)
        pista_->setBucle(bucle);
}

bool CObjeto3D::getBucle() const
{
    // Looping is reported as on without a track, the same as a new track's default.
    return pista_ ? pista_->getBucle() : true;
}

void CObjeto3D::setPosicion(const CVector3D& posicion)
{
    posicion_ = posicion;
    mundoValida_ = false;
}

void CObjeto3D::setRotacion(float x, float y, float z)
{
    angulos_.set(x, y, z);
    mundoValida_ = false;
}

void CObjeto3D::rotar(float dx, float dy, float dz)
{
    angulos_ += CVector3D(dx, dy, dz);
    mundoValida_ = false;
}

CMatriz& CObjeto3D::getMatrizPosicion(CMatriz& out) const
{
    out.identidad();
    out.setOrientacion(angulos_.x, angulos_.y, angulos_.z);
    return out.setTraslacionVector(posicion_);
}

CMatriz& CObjeto3D::getMatrizAnimacion(CMatriz& out) const
{
    if (!pista_)
        return out.identidad();
    return pista_->getMatriz(out, tiempo_);
}

const CMatriz* CObjeto3D::getMatrizMundo()
{
    // The matrix is rebuilt only after a setter has cleared the flag, and the flag is set only
    // once both products are done.
    if (!mundoValida_) {
        CMatriz p, a;
        getMatrizPosicion(p);
        getMatrizAnimacion(a);
        p.multiplicar(a, matrizMundo_);
        matrizMundo_.multiplicar(matrizLocal_, matrizMundo_);
        mundoValida_ = true;
    }
    return &matrizMundo_;
}

void CObjeto3D::setMatrizLocal(const float (&m)[16])
{
    // The 16 floats are copied as raw bytes into the matrix storage.
    std::memcpy(matrizLocal_.m, m, sizeof matrizLocal_.m);
    mundoValida_ = false;
}

void CObjeto3D::setTraslacionLocal(const CVector3D& v)
{
    matrizLocal_.setTraslacionVector(v);
    mundoValida_ = false;
}

void CObjeto3D::setOrientacionLocal(float x, float y, float z)
{
    matrizLocal_.setOrientacion(x, y, z);
    mundoValida_ = false;
}

void CObjeto3D::setOrientacionLocalVector(const CVector3D& angulos)
{
    setOrientacionLocal(angulos.x, angulos.y, angulos.z);
}

int CObjeto3D::clasificarEnVista(CCamaraBase* camara)
{
    // A disabled test reports 0, which counts as inside.
    if (!comprobarVista_)
        return 0;
    if (camara == nullptr)
        return 0;
    const CMatriz& mundo = *getMatrizMundo();
    // The sphere's centre here is the world translation, and its radius is used without scaling;
    // esfera_.centro is not read.
    const CVector3D centro = mundo.getTraslacion();
    const float r = esfera_.radio;
    CVector3D esquinas[8];
    for (int i = 0; i < 8; ++i)
        transformarPunto(caja_.esquinas[i], esquinas[i], mundo);
    int conjuntoEsfera = 0;
    int conjuntoCaja = 0;
    // Only planes 2 to 5 are tested; the bit is 1 << (k - 1), so plane 2 gives 2 and plane 5 gives
    // 16.
    for (int k = 2; k <= 5; ++k) {
        const CPlano& plano = camara->getPlano(k, false);
        const int bit = 1 << (k - 1);
        const float s = plano.distancia(centro);
        // The sphere lies wholly behind this plane.
        if (s < -r)
            return kFueraDeVista;
        if (s < r)
            conjuntoEsfera |= bit;
        bool alguna = false, detras = false;
        for (const CVector3D& e : esquinas) {
            if (plano.distancia(e) >= 0.0f)
                alguna = true;
            else
                detras = true;
        }
        // Every box corner lies behind this plane.
        if (!alguna)
            return kFueraDeVista;
        if (detras)
            conjuntoCaja |= bit;
    }
    // A bit survives only if both shapes straddle that plane: a sphere on planes 2 and 3 (6) and a
    // box on plane 3 only (4) give 4.
    return conjuntoEsfera & conjuntoCaja;
}
