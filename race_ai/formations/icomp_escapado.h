#pragma once
// A rider of a breakaway: it pulls at the front for a drawn number of steps, falls back behind the next puller,
// rides in the relay four rows behind the rider ahead of it in the ring, or holds its row in the pack.
#include <string>

#include "race_ai/formations/icomp.h"

class GCompEscapados;

// Shared by every breakaway rider; read again at each construction.
struct TAjustesICompEscapados {
    int prioridadBase = 20;
    int prioridadAlta = 60;
    int tLiderNormal = 200;
    int tLiderSubida = 100;
    float multTLider = 2.0f;
    int alturaBase = 10;
    float probabilidadMeneo = 0.02f;
    float esfuerzoLider = 1.2f;
    float esfuerzoRelevando = 1.0f;
    float esfuerzoPaquete = 0.9f;
};
const TAjustesICompEscapados& ajustesICompEscapados();

class ICompEscapados : public IComp {
public:
    enum Estado : int { NULO = 0, LIDER, RELEVANDO, CAYENDO, PAQUETE };
    static constexpr const char* ERROR_ESTADO = "ESTADO BASURA EN UN ICOMPESCAPADOS";

    ICompEscapados(CCiclista* c, GCompEscapados* g);

    const OrdenFisica* actualizar() override;
    void reiniciar() override;
    float getEsfuerzo(bool empinado) const override;
    void volcar(std::string& texto) const override;

    // Starts a turn at the front; returns its length in ticks.
    int tomarRelevo();
    void relevar();
    void alPaquete();
    void marcarDesde();
    // Forwarded to the breakaway with this member.
    void irAlPaquete();
    void unirseAlRelevo();

    static const char* nombreEstado(int estado); // "?" outside the states

    ICompEscapados* siguiente = nullptr; // the ring member this rider rotates behind
    int desde = -1;
    int duracionTurno = 0;
    TMeneo meneo;
    int filaObjetivo = -1; // the row a pack rider holds
    bool sinRitmo = false; // let go up the climb to a summit finish: he rides behind the pack and stays out of the ring

private:
    GCompEscapados* escapados() const;
    const OrdenFisica* paso(bool& repetir);
};
