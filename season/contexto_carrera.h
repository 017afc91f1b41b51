#pragma once
// The race context over the career: what a race (3D or simulated) reads of the race of the day, its stage, the
// teams and riders lined up, the favourites and the standings. Built when a stage is about to be raced, valid while
// the career's race, date and line-ups stay as they were. Everything is fixed or found at construction; no read
// allocates, so the race AI may call it inside its steps.
#include "race_ai/spine/interfaz_contexto_carrera.h"

#include <string>
#include <vector>

class CAlineacion;
class CCarrera;
class CCorredor;
class CEquipoTemporada;
class CEtapa;
class CEventoRecorrido;
class CTemporada;
struct CEntradaClasificacion;

class CContextoCarrera : public CInterfazContextoCarrera {
public:
    // The career is not owned. Without a current race the context is empty: no stage, no teams, no riders.
    explicit CContextoCarrera(const CTemporada* temporada);

    int getTipoCarrera() const override;
    int numEtapas() const override;
    int getEtapaActual() const override;
    // Stage reads on a day without a stage answer 0, empty texts and false.
    int getTipoEtapa() const override;
    const std::string& getOrigen() const override;
    const std::string& getDestino() const override;
    int numTramos() const override;
    const std::string& getNombreTramo(int tramo) const override;
    int getTipoTramo(int tramo) const override;
    int* getNulo(int, int, int* salida) const override;
    // Writes both ends (0 and 0 outside the route events); true when the event starts before it ends and ends
    // within the stage.
    bool getKilometrosTramo(int tramo, int* inicio, int* fin) const override;
    int getLongitudEtapa() const override;
    const std::string& getNombreTramoEnMetro(int metro) const override;
    // False, with 0 and 0, outside the route events.
    bool getAlturasTramo(int tramo, int* inicio, int* fin) const override;
    int numAvituallamientos() const override;
    int getAvituallamiento(int i) const override;
    int numCronos() const override;
    int getCrono(int i) const override;
    const std::string& getSimulador() const override;

    int numAlineaciones() const override { return static_cast<int>(alineaciones_.size()); }
    int getIdEquipoAlineacion(int i) const override;
    const std::string& getNombreEquipo(int idEquipo) const override;
    int numCorredoresEquipo(int idEquipo) const override;
    int getIdCorredorEquipo(int idEquipo, int i) const override;
    int getIdEquipoJugador() const override;

    int numCiclistas() const override { return static_cast<int>(participantes_.size()); }
    // -1 outside 0..numCiclistas()-1.
    int getIdCiclista(int i) const override;
    // A rider not in the race (any id) answers an empty name, team -1 and 0 for the rest.
    const std::string& getNombreCiclista(int id) const override;
    int getIdEquipoCiclista(int id) const override;
    int getRolCiclista(int id) const override;
    int getSubidaCiclista(int id) const override;
    int getLlanoCiclista(int id) const override;
    int getDescensoCiclista(int id) const override;
    int getCronoCiclista(int id) const override;
    int getSprintCiclista(int id) const override;
    int getFormaCiclista(int id) const override;
    int getEnergiaCiclista(int id) const override;
    int getCombatividadCiclista(int id) const override;
    int getExperienciaCiclista(int id) const override;
    int getMoralCiclista(int id) const override;
    int getRegularidadCiclista(int id) const override;
    // Place among the favourites, and the favourite at a place; -1 when absent.
    int getIndiceId(int id) const override;
    int getIdIndice(int indice) const override;
    int getMediaCiclista(int id) const;

    // The standings are read live through the race. Every read at a place outside the list answers -1.
    int getTiempoGeneral(int id) const override;
    int getPuestoGeneral(int id) const override;
    int getIdPuestoGeneral(int puesto) const override;
    int getTiempoPuestoGeneral(int puesto) const override;
    int getPuntosMontana(int id) const override;
    int getPuestoMontana(int id) const override;
    int getPuntosPuestoMontana(int puesto) const override;
    int getIdPuestoMontana(int puesto) const override;
    int getPuntosRegularidad(int id) const override;
    int getPuestoRegularidad(int id) const override;
    int getPuntosPuestoRegularidad(int puesto) const override;
    int getIdPuestoRegularidad(int puesto) const override;
    int getPuntosSprints(int id) const override;
    int getPuestoSprints(int id) const override;
    int getPuntosPuestoSprints(int puesto) const override;
    int getIdPuestoSprints(int puesto) const override;
    int getTiempoEquipo(int idEquipo) const override;
    int getPuestoEquipo(int idEquipo) const override;
    int getIdPuestoEquipo(int puesto) const override;
    int getTiempoPuestoEquipo(int puesto) const override;

    const CCarrera* getCarrera() const { return carrera_; }
    const CEtapa* getEtapa() const { return etapa_; }

private:
    struct Participante {
        const CCorredor* corredor = nullptr;
        const CEquipoTemporada* equipo = nullptr;
        int rol = 0;
    };

    const Participante* buscar(int id) const;
    const CAlineacion* alineacionDe(int idEquipo) const;
    const CEventoRecorrido* tramo(int i) const;
    // A standings list of the race; an empty one without a race.
    const std::vector<CEntradaClasificacion>& lista(int cual) const;
    int valorDe(int cual, int id, bool porEquipo) const;
    int puestoDe(int cual, int id, bool porEquipo) const;
    int valorEn(int cual, int puesto) const;
    int idEn(int cual, int puesto, bool porEquipo) const;

    const CTemporada* temporada_;
    const CCarrera* carrera_ = nullptr;
    const CEtapa* etapa_ = nullptr;
    std::vector<Participante> participantes_;
    std::vector<int> indice_;
    std::vector<int> favoritos_;
    std::vector<const CAlineacion*> alineaciones_;
};
