#pragma once
// The point on the road the race cameras look at. It follows a group's head or tail, or a rider, and moves along
// the road on the speed ladder like the groups do, so it glides even when what it watches changes; when a merge,
// a removal or the finish makes the watched object go away, a new target takes over where the old one stood.
#include "race_ai/spine/bus_eventos_ia.h"
#include "race_ai/spine/posiciones.h"
#include "race_ai/road/tabla_velocidades.h"

class CCiclista;
class CGrupo;
class CTablaRecorrido;

class CObjetivoCamara {
public:
    CObjetivoCamara(const CTablaRecorrido* tabla = nullptr, TPosicionTramo posicion = {}, int filaVelocidad = 0,
        int desplazamiento = 0);
    virtual ~CObjetivoCamara() = default;
    // Road points from the followed position to the target.
    virtual int distancia() const = 0;
    // km/h the target should ride at.
    virtual float velocidadDeseada() const = 0;
    virtual int carril() const;
    // One race tick: raise or clear a speed request, then step along the road.
    void update();

    // Where the target stands (lane, offset, segment) and its record: where it goes next and in how many ticks.
    TPosicionCiclista getPosicion() const;
    TRegistroPosicion getRegistro() const;

    TPosicionTramo actual;
    TPosicionTramo siguiente;
    TRefFila velocidad;
    int ticks = 1;
    int espera = 0;
    bool ACC = false;
    bool BRK = false;
    int desplazamiento; // wished distance ahead of the followed position, in points

protected:
    const CTablaRecorrido* tabla_;
    int punto(const TPosicionTramo& p) const;
};

// A standing point; never asks for speed.
class CObjetivoLibre : public CObjetivoCamara {
public:
    CObjetivoLibre(const CTablaRecorrido* tabla = nullptr, TPosicionTramo posicion = {});
    int distancia() const override { return 0; }
    float velocidadDeseada() const override { return 0.0f; }
};

class CCamaraGrupo : public CObjetivoCamara {
public:
    CCamaraGrupo() = default;
    // At the group's head (or tail) moved by the offset, at the group's speed row; its head as it is seen (over a
    // summit its first riders draw ahead of the grid's).
    CCamaraGrupo(CGrupo* grupo, bool cabeza, int desplazamiento);
    int distancia() const override;
    float velocidadDeseada() const override;

    CGrupo* grupo = nullptr;
    bool cabeza = true;
};

class CCamaraCiclista : public CObjetivoCamara {
public:
    CCamaraCiclista() = default;
    CCamaraCiclista(CCiclista* ciclista, int desplazamiento);
    int distancia() const override;
    float velocidadDeseada() const override;
    int carril() const override;

    CCiclista* ciclista = nullptr;
};

class CAdministradorCamaras : public CEscuchaEventosIA {
public:
    enum Modo : int { SIN_MODO = 0, MODO_CICLISTA = 1, MODO_GRUPO = 2, MODO_LIBRE = 3 };

    // Listens to merges, group removals and arrivals.
    CAdministradorCamaras();
    ~CAdministradorCamaras() override;
    CAdministradorCamaras(const CAdministradorCamaras&) = delete;
    CAdministradorCamaras& operator=(const CAdministradorCamaras&) = delete;

    // Targets the race scene picks.
    void setObjetivo(CCiclista* c, int desplazamiento = 0);
    void seguirGrupo(CGrupo* g, bool cabeza, int desplazamiento = 0);
    void setLibre(const CTablaRecorrido* tabla, TPosicionTramo posicion);

    // The target's step, once per race tick.
    void update();
    void procesarEvento(const PEventoIA& evento) override;

    CObjetivoCamara* getObjetivo() const { return objetivo_; }
    int getModo() const { return modo_; }

    bool cambiado = true; // a new target was made; the engine clears it once the display has followed

private:
    void cambiar(CObjetivoCamara* o, int modo);
    void dejarLibre();

    // One target of each kind, remade in place: a change of target inside a race step allocates nothing.
    CObjetivoLibre libre_;
    CCamaraGrupo grupo_;
    CCamaraCiclista ciclista_;
    CObjetivoCamara* objetivo_ = nullptr;
    int modo_ = SIN_MODO;
};
