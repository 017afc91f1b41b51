#pragma once
// The attacker: under the group behaviour ATACAR it leads the attack, rides up to the attackers or sits in their
// group until the attack is launched. While it lives its rider's navigator stays silent.
#include "race_ai/formations/icomp.h"

class GCompAtacar;

// Shared by every attacker; read again by each construction.
struct TAjustesAtaque {
    int prioridadBase = 4;       // at_prioridad_base
    int prioridadMaxima = 8;     // at_prioridad_maxima
    float esfuerzoNormal = 1.2f; // at_esfuerzo_normal
    int cercaSeguir = 25;        // at_cerca_seguir: squared distance in cells
    int nAvances = 10;           // at_n_avances
};

class ICompAtaque : public IComp {
public:
    enum Estado : int { NULO = 0, LIDER = 1, CONECTANDO = 2, GRUPO = 3, FINALIZANDO = 4 };

    ICompAtaque(CCiclista* c, GComp* g);
    ~ICompAtaque() override;

    const OrdenFisica* actualizar() override;
    void reiniciar() override { estado = CONECTANDO; }
    float getEsfuerzo(bool empinado) const override;
    // "ESTADO %s ALTURA %d SIGUIENDO A %d\n"
    void volcar(std::string& texto) const override;

    void setLider() { estado = LIDER; }
    void finalizar() { estado = FINALIZANDO; }
    int prioridad() const;

    static const TAjustesAtaque& ajustes();
    static void setAjustes(const TAjustesAtaque& a);

    ICompAtaque* seguido = nullptr;
    int carrilAnterior = 0;
    int filaAnterior = 0;
    bool movido = false;

private:
    GCompAtacar& atacar() const;
    // SEGUIR_A four rows behind x when near enough, else AVANZAR.
    const OrdenFisica* seguirOAvanzar(const CCiclista* x, int p);
};
