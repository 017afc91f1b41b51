#pragma once
// The race cameras built from "scripts/cameras.sb": a fixed camera that stands where its entry puts it, and a
// tracking camera that follows a subject along the road with its own speed, inertia, turn rate and limits, and knows
// on which road segments it sees the whole road.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/script.h"
#include "engine/camara_base.h"
#include "race_scene/cameras/controladores_camara.h"
#include "race_scene/cameras/posicion_carretera.h"

class CFlujo;

constexpr int kCamaraFija = 1;
constexpr int kCamaraSeguimiento = 2;

// A segment mask with every row seen: the only value that makes a segment valid for a camera.
constexpr std::uint16_t kMascaraValida = 0xFFFF;

// Three reals of a list of exactly three entries; (0, 0, 0) for anything else.
CVector3D leerVector(const CNodoScript& elemento, const char* clave);

class CCamaraCarrera : public CCamaraBase {
public:
    explicit CCamaraCarrera(int tipo) : tipo_(tipo) {}

    virtual bool cargar(const CNodoScript& elemento) = 0;
    virtual void update(int dt, int pasos) = 0;
    virtual void moverConRaton(bool izquierdo, bool derecho, float dx, float dy) = 0;
    virtual void reiniciar(bool) {}
    // Position and target of the other camera.
    virtual void copiarEstado(const CCamaraCarrera& otra);
    virtual void desplazarOffset(const CVector3D& v) { offset_ += v; }
    virtual void setOffset(const CVector3D& v) { offset_ = v; }

    int getTipo() const { return tipo_; }
    const CVector3D& getOffset() const { return offset_; }

protected:
    int tipo_;
    CVector3D offset_;
};

class CCamaraFija : public CCamaraCarrera {
public:
    CCamaraFija() : CCamaraCarrera(kCamaraFija) {}
    // "OffsetPos" and "OffsetTarget" in world coordinates.
    bool cargar(const CNodoScript& elemento) override;
    // A fixed camera never moves by itself.
    void update(int, int) override {}
    void moverConRaton(bool, bool, float, float) override {}
};

class CCamaraSeguimiento : public CCamaraCarrera {
public:
    CCamaraSeguimiento();
    ~CCamaraSeguimiento() override;

    // False, with the values loaded all the same, when rechazo() finds a value it cannot work with.
    bool cargar(const CNodoScript& elemento) override;
    // Why the loaded values cannot be used: a far plane not beyond the near one, a negative inertia or acceleration;
    // empty when they can.
    std::string rechazo() const;
    // One step of dt ms taken pasos times at once.
    void update(int dt, int pasos) override;
    void moverConRaton(bool izquierdo, bool derecho, float dx, float dy) override;
    // Straight onto the subject with the loaded offsets; completo also puts the group place back.
    void reiniciar(bool completo) override;
    void copiarEstado(const CCamaraCarrera& otra) override;
    void desplazarOffset(const CVector3D& angulos) override;
    void setOffset(const CVector3D& angulos) override;
    void orbitar(const CVector3D& v);
    void desplazarObjetivo(const CVector3D& v);

    // True when AllSegsValid, for a segment outside the mask table (or without one), or for a mask of 0xFFFF.
    bool esValidaEnSegmento(int segmento) const;
    // Replaces the mask table with n masks read from the stream; false when they cannot all be read (the camera is
    // then left without a table).
    bool leerSegmentos(CFlujo& flujo, int n);
    // The masks of every road segment of the course, sampled every paso points; false without a subject.
    bool calcularSegmentosValidos(int paso);
    const std::vector<std::uint16_t>& getMascaras() const { return mascaras_; }
    void setMascaras(std::vector<std::uint16_t> m) { mascaras_ = std::move(m); }

    // Takes the subject, dropping the one held.
    void setControlador(std::unique_ptr<CControladorCamara> controlador) { controlador_ = std::move(controlador); }
    CControladorCamara* getControlador() const { return controlador_.get(); }
    void intercambiarControlador(CCamaraSeguimiento& otra) { controlador_.swap(otra.controlador_); }
    bool pedirCambio(int& cambio, int& valor);

    const PosicionCarretera& getPosicionCarretera() const { return posicion_; }
    int getSegmento() const { return segmento_; }
    float getVelocidad() const { return velocidad_; }
    float getVelMax() const { return velMax_; }
    float getAceleracion() const { return aceleracion_; }
    float getToleranciaVel() const { return toleranciaVel_; }
    float getInercia() const { return inercia_; }
    const CVector3D& getVelAngular() const { return velAngular_; }
    const CVector3D& getOrientacion() const { return orientacion_; }
    const CVector3D& getAncla() const { return ancla_; }
    const CVector3D& getOffsetPos() const { return offsetPos_; }
    const CVector3D& getOffsetPosRef() const { return offsetPosRef_; }
    const CVector3D& getOffsetObjetivo() const { return offsetObjetivo_; }
    const CVector3D& getOffsetPosActual() const { return offsetPosActual_; }
    const CVector3D& getOffsetObjetivoActual() const { return offsetObjetivoActual_; }
    const CVector3D& getUltimoOffsetPos() const { return ultimoOffsetPos_; }
    const CVector3D& getMinAnguloUnion() const { return minAnguloUnion_; }
    const CVector3D& getMaxAnguloUnion() const { return maxAnguloUnion_; }
    float getAvanceEnGrupo() const { return avanceEnGrupo_; }
    float getCarrilLateral() const { return carrilLateral_; }
    int getPendienteIzq() const { return pendienteIzq_; }
    int getPendienteDer() const { return pendienteDer_; }
    bool getSiempreValida() const { return siempreValida_; }

    // The motion's state, for tests and for a camera that takes over.
    void setVelocidad(float v) { velocidad_ = v; }
    void setOrientacion(const CVector3D& o) { orientacion_ = o; }
    void setOffsetsActuales(const CVector3D& pos, const CVector3D& objetivo)
    {
        offsetPosActual_ = pos;
        offsetObjetivoActual_ = objetivo;
    }
    void setOffsetsDeseados(const CVector3D& pos, const CVector3D& objetivo)
    {
        offsetPos_ = pos;
        offsetObjetivo_ = objetivo;
    }
    void setAvanceEnGrupo(float a) { avanceEnGrupo_ = a; }
    void setCarrilLateral(float c) { carrilLateral_ = c; }

    // A step of this many steps at once, or of this many ms or more, puts the camera straight on its subject.
    static constexpr int kPasosSalto = 16;
    static constexpr int kMsSalto = 16 * 40;

private:
    std::unique_ptr<CControladorCamara> controlador_;
    CVector3D offsetPosRef_, offsetObjetivoRef_;
    CVector3D offsetPos_, offsetObjetivo_;
    CVector3D offsetPosActual_, offsetObjetivoActual_;
    CVector3D minAnguloUnion_, maxAnguloUnion_;
    CVector3D minLimiteMov_, maxLimiteMov_;
    float avanceEnGrupo_ = 0.0f;
    float carrilLateral_ = 6.0f;
    float velocidad_ = 0.0f;
    float velMax_ = 150.0f;
    float aceleracion_ = 7.0f;
    float toleranciaVel_ = 0.0f;
    float inercia_ = 0.0f;
    CVector3D velAngular_;
    CVector3D orientacion_;
    CVector3D ancla_;
    CVector3D ultimoOffsetPos_;
    CVector3D minStrafe_, maxStrafe_;
    int pendienteIzq_ = 4;
    int pendienteDer_ = 4;
    std::vector<std::uint16_t> mascaras_;
    int segmento_ = -1;
    PosicionCarretera posicion_;
    bool siempreValida_ = false;
    bool rotX_ = false;
    bool rotY_ = false;
};
