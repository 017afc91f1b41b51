#pragma once
// What a race (3D or simulated) reads of the career: race, stage, route events, teams, riders and standings.
// Implemented by the season; the race never owns it. Texts are kept by the context and handed out by reference, so
// a race reading them inside its steps allocates nothing.
#include <string>

class CInterfazContextoCarrera {
public:
    virtual ~CInterfazContextoCarrera() = default;

    virtual int getTipoCarrera() const = 0;
    virtual int numEtapas() const = 0;
    virtual int getEtapaActual() const = 0;
    virtual int getTipoEtapa() const = 0; // a TipoEtapa code; other values come from bad data
    virtual const std::string& getOrigen() const = 0;
    virtual const std::string& getDestino() const = 0;
    virtual int numTramos() const = 0;
    virtual const std::string& getNombreTramo(int tramo) const = 0;
    virtual int getTipoTramo(int tramo) const = 0;
    virtual int* getNulo(int, int, int* salida) const = 0;
    virtual bool getKilometrosTramo(int tramo, int* inicio, int* fin) const = 0;
    virtual int getLongitudEtapa() const = 0;
    virtual const std::string& getNombreTramoEnMetro(int metro) const = 0;
    virtual bool getAlturasTramo(int tramo, int* inicio, int* fin) const = 0;
    virtual int numAvituallamientos() const = 0;
    virtual int getAvituallamiento(int i) const = 0;
    virtual int numCronos() const = 0;
    virtual int getCrono(int i) const = 0;
    virtual const std::string& getSimulador() const = 0;

    virtual int numAlineaciones() const = 0;
    virtual int getIdEquipoAlineacion(int i) const = 0; // -1 out of range
    virtual const std::string& getNombreEquipo(int idEquipo) const = 0;
    virtual int numCorredoresEquipo(int idEquipo) const = 0;
    virtual int getIdCorredorEquipo(int idEquipo, int i) const = 0; // -1 out of range
    virtual int getIdEquipoJugador() const = 0;

    virtual int numCiclistas() const = 0;
    virtual int getIdCiclista(int i) const = 0;
    virtual const std::string& getNombreCiclista(int id) const = 0;
    virtual int getIdEquipoCiclista(int id) const = 0;
    virtual int getRolCiclista(int id) const = 0; // a RolContexto code
    virtual int getSubidaCiclista(int id) const = 0;
    virtual int getLlanoCiclista(int id) const = 0;
    virtual int getDescensoCiclista(int id) const = 0;
    virtual int getCronoCiclista(int id) const = 0;
    virtual int getSprintCiclista(int id) const = 0;
    virtual int getFormaCiclista(int id) const = 0;
    virtual int getEnergiaCiclista(int id) const = 0;
    // The four further rider values, in this order, are what the AI calls values A to D.
    virtual int getCombatividadCiclista(int id) const = 0;
    virtual int getExperienciaCiclista(int id) const = 0;
    virtual int getMoralCiclista(int id) const = 0;
    virtual int getRegularidadCiclista(int id) const = 0;
    virtual int getIndiceId(int id) const = 0;
    virtual int getIdIndice(int indice) const = 0;

    virtual int getTiempoGeneral(int id) const = 0;
    virtual int getPuestoGeneral(int id) const = 0;
    virtual int getIdPuestoGeneral(int puesto) const = 0;
    virtual int getTiempoPuestoGeneral(int puesto) const = 0;
    virtual int getPuntosMontana(int id) const = 0;
    virtual int getPuestoMontana(int id) const = 0;
    virtual int getPuntosPuestoMontana(int puesto) const = 0;
    virtual int getIdPuestoMontana(int puesto) const = 0;
    virtual int getPuntosRegularidad(int id) const = 0;
    virtual int getPuestoRegularidad(int id) const = 0;
    virtual int getPuntosPuestoRegularidad(int puesto) const = 0;
    virtual int getIdPuestoRegularidad(int puesto) const = 0;
    virtual int getPuntosSprints(int id) const = 0;
    virtual int getPuestoSprints(int id) const = 0;
    virtual int getPuntosPuestoSprints(int puesto) const = 0;
    virtual int getIdPuestoSprints(int puesto) const = 0;
    virtual int getTiempoEquipo(int idEquipo) const = 0;
    virtual int getPuestoEquipo(int idEquipo) const = 0;
    virtual int getIdPuestoEquipo(int puesto) const = 0;
    virtual int getTiempoPuestoEquipo(int puesto) const = 0;

    // Values A to D of a rider as the AI's physical profile reads them.
    int getValorACiclista(int id) const { return getCombatividadCiclista(id); }
    int getValorBCiclista(int id) const { return getExperienciaCiclista(id); }
    int getValorCCiclista(int id) const { return getMoralCiclista(id); }
    int getValorDCiclista(int id) const { return getRegularidadCiclista(id); }
};
