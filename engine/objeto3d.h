#pragma once
// The base of every placed object of the 3D scene: a name, a position and three angles, a local matrix, an
// optional keyframed track shared between objects with its animation time, a bounding box and sphere, and a cached
// world matrix. It reads and writes its record of the binary 3D files and answers whether it lies in a camera's
// view.
#include <cstdint>

#include "core/flujo.h"
#include "core/matriz.h"
#include "core/ptr_contado.h"
#include "core/vector3d.h"
#include "core/volumenes.h"
#include "engine/pista_animacion.h"
#include "engine/registro3d.h"

class CCamaraBase;

// What clasificarEnVista answers for an object wholly outside the view.
constexpr int kFueraDeVista = 32;

class CObjeto3D {
public:
    CObjeto3D() = default;
    // Copies as operator= does; the world matrix is worked out again.
    CObjeto3D(const CObjeto3D& otro);
    // Copies name, time, position, angles, local matrix, box, sphere and the view-test flag, and shares the other's
    // track.
    CObjeto3D& operator=(const CObjeto3D& otro);
    virtual ~CObjeto3D() = default;

    // Drops the track (deleted with its last holder), time 0, view test on.
    virtual void liberarAnimacion();
    // Reads the object's record (length and body: the caller has read the class id). A name of 256 characters or
    // more, a short body or a track that does not load fail. The stream ends at the record's end.
    virtual bool cargar(CFlujo* flujo, const CLectorRegistro* padre = nullptr);
    // Writes the class id and the record.
    virtual bool guardar(CFlujo& flujo) const;
    virtual CIdClase getTipo() const { return ID_OBJETO3D; }
    // Takes the other object's track (nothing when both hold it already).
    virtual void compartirAnimacion(const CObjeto3D& otro);

    // The name without regard to case.
    bool tieneNombre(const char* nombre) const;
    const char* getNombre() const { return nombre_; }
    // False for a name longer than 255 characters (the name is then unchanged).
    bool setNombre(const char* nombre);

    void setCaja(const float (&esquinas)[24]);
    CCaja* getCaja() { return &caja_; }
    void setEsfera(const float (&esfera)[4]);
    CEsfera* getEsfera() { return &esfera_; }

    // Setting the time, even to the same value, makes the world matrix be worked out again.
    void setTiempo(std::uint32_t ms);
    std::uint32_t getTiempo() const { return tiempo_; }
    // The held track's; 0 keys, the default rate and true without one.
    std::uint32_t getNumClaves() const;
    float getClavesPorSegundo() const;
    // Keys x 1000 / keys per second, truncated: 0 without keys.
    int getDuracion() const;
    void setBucle(bool bucle);
    bool getBucle() const;
    // The held track and how many objects hold it (1 for an object without one).
    const CPistaAnimacion* getPista() const { return pista_.get(); }
    int getCuentaPista() const { return pista_.getCuenta(); }
    // Takes this track as its own (count 1), dropping the old one.
    void setPista(CPistaAnimacion* pista);

    void setPosicion(const CVector3D& posicion);
    const CVector3D& getPosicion() const { return posicion_; }
    void setRotacion(float x, float y, float z);
    void rotar(float dx, float dy, float dz);
    const CVector3D& getAngulos() const { return angulos_; }
    // Rotation by the three angles with the position as translation.
    CMatriz& getMatrizPosicion(CMatriz& out) const;
    // The track's matrix at the current time, or the identity.
    CMatriz& getMatrizAnimacion(CMatriz& out) const;
    // world = position matrix x track matrix x local matrix, cached until a setter runs.
    const CMatriz* getMatrizMundo();
    bool mundoValido() const { return mundoValida_; }
    void setMatrizLocal(const float (&m)[16]);
    const CMatriz& getMatrizLocal() const { return matrizLocal_; }
    void setTraslacionLocal(const CVector3D& v);
    void setOrientacionLocal(float x, float y, float z);
    void setOrientacionLocalVector(const CVector3D& angulos);

    // The camera's view test: 0 inside, kFueraDeVista outside, else the bits (2, 4, 8, 16 for planes 2 to 5) of
    // the side planes both the sphere and the box straddle. 0 without testing when the view test is off.
    int clasificarEnVista(CCamaraBase* camara);
    void setComprobarVista(bool comprobar) { comprobarVista_ = comprobar; }
    bool getComprobarVista() const { return comprobarVista_; }

protected:
    // The base record inside an enclosing record of a derived class.
    bool cargarBase(CFlujo* flujo, const CLectorRegistro* padre);
    // The class id and the base record at the start of a derived class's record r.
    bool cargarBaseInterna(CFlujo* flujo, CLectorRegistro& r);
    void invalidar() { mundoValida_ = false; }

private:
    char nombre_[256] = {};
    CPtrContado<CPistaAnimacion> pista_;
    std::uint32_t tiempo_ = 0;
    CVector3D posicion_;
    CVector3D angulos_;
    CMatriz matrizLocal_;
    CCaja caja_;
    CEsfera esfera_;
    bool comprobarVista_ = true;
    CMatriz matrizMundo_;
    bool mundoValida_ = false;
};
