#pragma once
// A rider of the race AI: identity, team and group, its place on the road and in its group's grid, its physical
// values and its brain. This is the spine's rider; its physical state, executor and brain grow in later work.
#include <array>
#include <string>
#include <vector>

#include "race_ai/posiciones.h"
#include "race_ai/roles.h"

class CGrupo;
class EQUIPO;

// The twelve physical-profile values the race set-up reads from the race context.
using TPerfilFisico = std::array<int, 12>;

// An order posted into a rider's brain.
struct TOrdenCerebro {
    int tipo = 0;
    int ciclista = -1;  // rider number
    int cumplida = 0;
    int a = 0;
    int b = 0;
    int c = 0;
};

class CEREBRO {
public:
    void setRol(int codigo);
    RolCiclista getRol() const { return rol_; }
    void recibirOrden(const TOrdenCerebro& orden) { ordenes_.push_back(orden); }
    const std::vector<TOrdenCerebro>& ordenes() const { return ordenes_; }
    void reiniciar() {}

private:
    RolCiclista rol_ = R_NULO;
    std::vector<TOrdenCerebro> ordenes_;
};

class CCiclista {
public:
    CCiclista(std::string nombre, int id, int puesto, const TPerfilFisico& perfil);
    virtual ~CCiclista() = default;

    // "CCL: %d NAME: %s EQP: %s GRP: %d\nPOS(%d,%d) GPOS(%d,%d,%d)\n"
    virtual std::string toString() const;

    // The position record the display and the logs read; unchanged while the rider has no group.
    const TRegistroPosicion& posicion() const { return registro; }
    void salir();
    void setRol(int codigo) { cerebro.setRol(codigo); }
    void recogerRacion() { ++raciones; }

    std::string nombre;
    int propio = 0;
    int id;
    int puesto;
    int numero = -1;
    EQUIPO* equipo = nullptr;
    CGrupo* grupo = nullptr;
    TPosicionCiclista gpos;        // column, offset, segment
    int tickMovimiento = 0;        // tick of the latest move, beside the group position
    TRegistroPosicion registro;
    int carril = 0;
    int fila = 0;
    int largo = 4;                 // rows the rider takes in the grid
    int ancho = 1;                 // columns
    int pasoSalida = 0;            // step at which the rider started
    int clase = 0;                 // rider class word (0 for every rider the set-up creates)

    // Physical values.
    TPerfilFisico perfil;
    float esfuerzo = 0.0f;
    float energia = 0.0f;          // thousandths of the race context's energy scale
    float cansancio = 0.0f;
    int forma = 0;
    int formaGastada = 0;
    int raciones = 0;

    CEREBRO cerebro;
};
