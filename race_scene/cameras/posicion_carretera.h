#pragma once
// Places on the road of the race's course as the cameras see them, the arithmetic the cameras and their subjects
// share over the course's road grid, and what the cameras read of the race: the course, the race AI's riders and
// groups (through an interface the tests can stand in for) and the placed pieces the line of sight looks at.
#include <vector>

#include "core/vector3d.h"

class CDibujoRecorrido;
class CRecorrido3D;
struct TPosicionDisplay;

// A place on the road: segment, row (0..12, 6 the middle), point inside the segment, and the shares of the way to
// the next point and to the next row.
struct PosicionCarretera {
    int segmento = 0;
    int carril = 0;
    int punto = 0;
    float fraccionPunto = 0.0f;
    float fraccionCarril = 0.0f;
};

constexpr int kFilasCarretera = 13;
constexpr int kFilaCentral = 6;

// The race AI's display record of a rider (or of the camera) as a road place: its offset is the point.
PosicionCarretera posicionDeDisplay(const TPosicionDisplay& d);

// Bilinear blend of the four grid points around the place (the row after 12 stays 12; the point after a
// segment's last is point 0 of the next segment, and the course's last point is its own next). Zero when the
// place's segment does not exist.
CVector3D puntoMundo(const CRecorrido3D& r, const PosicionCarretera& p);
// The road's three angles blended the same way, each heading difference taken the short way round.
CVector3D angulosMundo(const CRecorrido3D& r, const PosicionCarretera& p);
// n points further along (row and shares kept); past the course's last point, that point with share 0.99. A place
// whose segment does not exist is returned as it is.
PosicionCarretera avanzarPuntos(const CRecorrido3D& r, PosicionCarretera p, int n);
// Signed points from b to a along the course (positive when a is ahead).
int distanciaEnPuntos(const CRecorrido3D& r, const PosicionCarretera& a, const PosicionCarretera& b);
// A course-wide point number, for ordering places along the road.
int puntoGlobal(const CRecorrido3D& r, const PosicionCarretera& p);

// What the cameras read of the race AI. Rider numbers and group indices outside the counts are never asked for.
class CCarreraCamaras {
public:
    virtual ~CCarreraCamaras() = default;
    virtual int numCiclistas() = 0;
    // The rider's display place for this frame.
    virtual PosicionCarretera posicionCiclista(int numero) = 0;
    // False once the rider has finished or left the race: he is no longer to be followed.
    virtual bool ciclistaEnCarrera(int numero) = 0;
    // km/h.
    virtual float velocidadCiclista(int numero) = 0;
    virtual int numGrupos() = 0;
    // Never reused within a race: a group is followed by this, so that a shift of the list keeps the same group.
    virtual int idGrupo(int indice) = 0;
    virtual float velocidadGrupo(int indice) = 0;
    // The numbers of the members still racing.
    virtual void miembrosGrupo(int indice, std::vector<int>& numeros) = 0;
};

// The race AI engine's race as the cameras read it.
class CCarreraCamarasIA : public CCarreraCamaras {
public:
    int numCiclistas() override;
    PosicionCarretera posicionCiclista(int numero) override;
    bool ciclistaEnCarrera(int numero) override;
    float velocidadCiclista(int numero) override;
    int numGrupos() override;
    int idGrupo(int indice) override;
    float velocidadGrupo(int indice) override;
    void miembrosGrupo(int indice, std::vector<int>& numeros) override;
};

// What the cameras of the race being run work over; the race driver fills it at start-up and empties it at the
// end. A camera or subject finds the course missing and does nothing.
struct EntornoCamaras {
    const CRecorrido3D* recorrido = nullptr;
    CCarreraCamaras* carrera = nullptr;
    // The course's placed pieces, for the line of sight; null leaves every line clear but the terrain's.
    CDibujoRecorrido* escena = nullptr;
};
EntornoCamaras& entornoCamaras();
