#pragma once
// What a tracking camera follows: a rider, a group of riders or a checkpoint of the course. A subject says where on
// the road the camera's anchor stands, how fast the subject goes and when the camera should follow something else;
// it also places a camera over any grid point of the road.
#include "core/vector3d.h"
#include "race_scene/cameras/posicion_carretera.h"

constexpr int kControladorCiclista = 1;
constexpr int kControladorGrupo = 2;
constexpr int kControladorMeta = 3;

// What pedirCambio asks for: a subject of the same kind with the value, or a checkpoint subject with it.
constexpr int kCambioMismoTipo = 1;
constexpr int kCambioMeta = 2;

class CControladorCamara {
public:
    CControladorCamara(int valor, int tipo) : valor_(valor), tipo_(tipo) {}
    virtual ~CControladorCamara() = default;
    CControladorCamara(const CControladorCamara&) = delete;
    CControladorCamara& operator=(const CControladorCamara&) = delete;

    // The road place of the anchor for this frame, with the anchor point and the road's angles there.
    virtual PosicionCarretera getPosicion(CVector3D& ancla, CVector3D& angulos, float& avanceEnGrupo,
        float& carrilLateral) = 0;
    // km/h.
    virtual float getVelocidad() = 0;
    virtual int getValor() const { return valor_; }
    virtual void setValor(int valor) { valor_ = valor; }
    // Target and position of a camera over the grid point (row, point, segment) with its two offsets, in the
    // road-aligned frame there.
    virtual void colocarCamara(int carril, int punto, int segmento, const CVector3D& offsetPos,
        const CVector3D& offsetObjetivo, CVector3D& posicion, CVector3D& objetivo);
    virtual bool pedirCambio(int& cambio, int& valor);

    int getTipo() const { return tipo_; }

protected:
    // Anchor and angles of a road place.
    static void anclar(const PosicionCarretera& p, CVector3D& ancla, CVector3D& angulos);

    int valor_;
    int tipo_;
};

// The course's last checkpoint, for subjects that have nothing left to follow; 0 without checkpoints.
int ultimaMeta();
// Whether every rider still racing stands past the checkpoint; false with no rider racing, no course or no such
// checkpoint.
bool carreraPasadaMeta(int meta);

class CControladorCiclista : public CControladorCamara {
public:
    explicit CControladorCiclista(int valor) : CControladorCamara(valor, kControladorCiclista) {}
    PosicionCarretera getPosicion(CVector3D& ancla, CVector3D& angulos, float& avanceEnGrupo,
        float& carrilLateral) override;
    float getVelocidad() override;
    // Once the rider has finished or left the race (or the number names no rider): the last checkpoint.
    bool pedirCambio(int& cambio, int& valor) override;

private:
    bool valido() const;
    // Where the rider was last seen, kept while he cannot be read.
    PosicionCarretera ultima_;
};

class CControladorGrupo : public CControladorCamara {
public:
    explicit CControladorGrupo(int valor);
    // Only an index of a group of the race is taken.
    void setValor(int valor) override;
    PosicionCarretera getPosicion(CVector3D& ancla, CVector3D& angulos, float& avanceEnGrupo,
        float& carrilLateral) override;
    float getVelocidad() override;
    // Another group when this one is gone or empty or the index left the list; the last checkpoint when the race
    // has no group at all.
    bool pedirCambio(int& cambio, int& valor) override;

    int getNumGrupos() const { return numGrupos_; }
    float getLongitudGrupo() const { return longitudGrupo_; }

    // Changes of the group's length below this many points are not followed; larger ones by this share a step.
    static constexpr int kUmbralLongitud = 8;
    static constexpr float kSuavizadoLongitud = 0.2f;

private:
    // The group's current index, found by its id; -1 once the group is no longer in the list.
    int indiceActual();

    int numGrupos_ = 0;
    float longitudGrupo_ = 0.0f;
    int id_ = -1;
    bool perdido_ = false;
    // The index the group had when it was lost, for the one that takes its place.
    int indicePerdido_ = 0;
    PosicionCarretera ultima_;
};

class CControladorMeta : public CControladorCamara {
public:
    explicit CControladorMeta(int valor) : CControladorCamara(valor, kControladorMeta) {}
    // The checkpoint's point on row 6; an index outside the list stands for the last checkpoint.
    PosicionCarretera getPosicion(CVector3D& ancla, CVector3D& angulos, float& avanceEnGrupo,
        float& carrilLateral) override;
    float getVelocidad() override { return 0.0f; }
};
