#pragma once
// The camera administrator: which rider the race cameras follow; the engine copies the target into every frame.

class CCiclista;

class CAdministradorCamaras {
public:
    CCiclista* getObjetivo() const { return objetivo_; }
    void setObjetivo(CCiclista* c) {
        objetivo_ = c;
        cambiado = true;
    }
    void actualizar() {}

    bool cambiado = false;  // cleared by the engine once the display has followed the change

private:
    CCiclista* objetivo_ = nullptr;
};
