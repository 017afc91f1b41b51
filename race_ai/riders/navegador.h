#pragma once
// The part of a rider's brain that rides the bends: before a curve and through its first part it moves the rider
// to one side, through the second part to the other, and after it back to the centre of the road. Its priority
// grows with the sharpness of the curve and falls with its length.
#include <string>

#include "race_ai/riders/orden_fisica.h"

class CCiclista;
class CTablaRecorrido;
class CInitFile;
struct TTramo;

// The values of the default tuning file, used when no file is at hand.
struct TAjustesNavegador {
    int longAntes = 4;   // points of lead per km/h (+10) before a curve
    int longDespues = 2; // points per km/h (+10) after it
    int prioridadBase = 2;
    float multCurvatura = 0.25f; // radians of turn per priority point
    float multLongitud = 100.0f; // curve points per priority point lost
    void leer(const CInitFile& f);
    bool operator==(const TAjustesNavegador&) const = default;
};

class CNavegador {
public:
    enum Estado : int { NULO = 0, RECTA = 1, ANTES = 2, CURVA1 = 3, CURVA2 = 4, DESPUES = 5 };

    // Binds the current race's course table and tuning, when there is a race.
    explicit CNavegador(CCiclista* c);
    void setTabla(const CTablaRecorrido* t) { tabla_ = t; }
    void setAjustes(const TAjustesNavegador& a) { aj_ = a; }

    // A lateral movement order, or null.
    const OrdenFisica* tick();
    // "M_NAV: STD %s REFINDEX %d CVT %02.02f PND %02.02f PRD %d\n"
    void toString(std::string& texto) const;

    int getEstado() const { return estado_; }
    int getReferencia() const { return referencia_; }
    int getPrioridad() const { return prioridad_; }
    int getInicioAntes() const { return inicioAntes_; }
    int getCorte() const { return corte_; }
    int getFinDespues() const { return finDespues_; }

private:
    bool recta(int s) const;
    const TTramo* tramo(int s) const;
    void calcularZonas();
    void entrar(int s, int p);
    const OrdenFisica* proponer(TipoMovimiento tipo, int a, int b = 0, int c = 0);

    const CTablaRecorrido* tabla_ = nullptr;
    CCiclista* ciclista_;
    int siguiente_ = 0;
    int referencia_ = 0;
    int inicioAntes_ = 0;
    int corte_ = 0;
    int finDespues_ = 0;
    int estado_ = NULO;
    OrdenFisica propuesta_;
    int prioridad_ = 0;
    TAjustesNavegador aj_;
};
