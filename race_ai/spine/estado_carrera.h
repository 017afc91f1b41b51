#pragma once
// The race being run: everything that races, the road they race on, and the 100-ms step that advances them.
// One exists at a time, reachable through getInstanciaActual.
#include <memory>
#include <string>
#include <vector>

#include "race_ai/referee/administrador_camaras.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/comp_manager.h"
#include "race_ai/teams/equipo.h"
#include "race_ai/road/estiramiento.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/spine/lista_por_id.h"
#include "race_ai/spine/tabla_recorrido.h"

class CInitFile;
class CInterfazContextoCarrera;
class CListasAcciones;
class CMensajeria;
class CMotorIA;
class CResultadoEtapa;
class CResultadoEtapaIA;
class CVigilanteEtapa;

class CEstadoCarrera {
public:
    // The current race state, or a new one built with these arguments when there is none.
    static CEstadoCarrera* getInstancia(CMotorIA* motor, const CInitFile* fichero,
        const CInterfazContextoCarrera* contexto, const std::string& directorio);
    static CEstadoCarrera* getInstanciaActual();
    ~CEstadoCarrera();
    CEstadoCarrera(const CEstadoCarrera&) = delete;
    CEstadoCarrera& operator=(const CEstadoCarrera&) = delete;

    void update();
    // False when the start fails (a rider that cannot be placed): the race cannot run.
    bool comenzar();
    bool haTerminado() const;
    // Made and filled on the first call; owned by the race state.
    CResultadoEtapa* getResultado();

    CMotorIA* getMotor() const { return motor_; }
    const CInitFile* getFichero() const { return fichero_; }
    const CInterfazContextoCarrera* getContexto() const { return contexto_; }
    CTablaRecorrido& getTabla() { return tabla_; }
    const CTablaRecorrido& getTabla() const { return tabla_; }
    int getTick() const { return tick_; }

    CListaPorId<CCiclista>& getCiclistas() { return ciclistas_; }
    int numCiclistas() const { return ciclistas_.size(); }
    CCiclista* getCiclista(int numero) const { return ciclistas_[numero]; }

    bool agregarEquipo(std::unique_ptr<EQUIPO> e);
    int numEquipos() const { return static_cast<int>(equipos_.size()); }
    EQUIPO* getEquipo(int i) const;
    int getEquipoJugador() const { return equipoJugador_; }

    CGroupManager& getGroupManager() { return groupManager_; }
    const CGroupManager& getGroupManager() const { return groupManager_; }
    CCompManager& getCompManager() { return compManager_; }
    CAdministradorCamaras& getCamaras() { return camaras_; }
    CVigilanteEtapa* getVigilante() const { return vigilante_.get(); }
    void setVigilante(std::unique_ptr<CVigilanteEtapa> v);
    CMensajeria* getMensajeria() const { return mensajeria_.get(); }
    // The actions' blackboards; null when the tuning file did not load.
    CListasAcciones* getListas() const { return listas_.get(); }

private:
    CEstadoCarrera(CMotorIA* motor, const CInitFile* fichero, const CInterfazContextoCarrera* contexto,
        const std::string& directorio);

    CMotorIA* motor_;
    const CInitFile* fichero_;
    const CInterfazContextoCarrera* contexto_;
    CTablaRecorrido tabla_;
    CListaPorId<CCiclista> ciclistas_;
    std::vector<std::unique_ptr<EQUIPO>> equipos_;
    CGroupManager groupManager_;
    CCompManager compManager_;
    std::unique_ptr<CVigilanteEtapa> vigilante_;
    CAdministradorCamaras camaras_;
    CEstiramiento estiramiento_;
    std::unique_ptr<CListasAcciones> listas_;
    std::unique_ptr<CMensajeria> mensajeria_;
    int tick_ = 0;
    std::unique_ptr<CResultadoEtapaIA> resultado_;
    int equipoJugador_ = -1;
};
