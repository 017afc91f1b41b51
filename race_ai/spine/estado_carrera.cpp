/*
 * Holds the single race state. getInstancia creates it on the first call and records it in one
 * file-local pointer, which getInstanciaActual reads and the destructor clears. The action lists
 * and the messaging are built only when the tuning file has loaded. Each update advances the
 * groups, the stage referee, the field's spread and the cameras, then the tick, then the teams.
 * Each added team takes its position in the list as its index, and the result is built once, when
 * first asked for.
 */
#include "race_ai/spine/estado_carrera.h"

#include "race_ai/spine/bus_eventos_ia.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/decisions/listas_acciones.h"
#include "race_ai/commentary/mensajeria.h"
#include "race_ai/spine/resultado_etapa_ia.h"
#include "race_ai/referee/vigilante_etapa.h"

namespace {
constexpr const char* CLAVE_MENSAJES_TODOS = "mensajes_todos";
constexpr const char* CLAVE_MENSAJES_FILE = "mensajes_file";

// Returns a reference to the one stored pointer, so callers can both read it and overwrite it. It
// starts null, is set only by getInstancia and is cleared only by the destructor of the state it
// holds.
CEstadoCarrera*& actual()
{
    static CEstadoCarrera* estado = nullptr;
    return estado;
}
} // namespace

CEstadoCarrera* CEstadoCarrera::getInstancia(
    CMotorIA* motor, const CInitFile* fichero, const CInterfazContextoCarrera* contexto, const std::string& directorio)
{
    // Later calls ignore their arguments and return the existing state, even when they pass a
    // different file, context or directory.
    if (!actual())
        actual() = new CEstadoCarrera(motor, fichero, contexto, directorio);
    return actual();
}

CEstadoCarrera* CEstadoCarrera::getInstanciaActual()
{
    return actual();
}

CEstadoCarrera::CEstadoCarrera(
    CMotorIA* motor, const CInitFile* fichero, const CInterfazContextoCarrera* contexto, const std::string& directorio)
    : motor_(motor), fichero_(fichero), contexto_(contexto), groupManager_(fichero, tabla_), compManager_(this)
{
    // Without a loaded file the action lists and the messaging are never made, so getListas and
    // getMensajeria return null and equipoJugador_ stays -1.
    if (!fichero_ || !fichero_->cargado())
        return;
    listas_ = std::make_unique<CListasAcciones>();
    if (contexto_) {
        const int jugador = contexto_->getIdEquipoJugador();
        // equipoJugador_ is the lineup index, not the team id. With lineups 7, 3, 9 and player
        // team 3 it becomes 1. When nothing matches it stays -1.
        for (int i = 0; i < contexto_->numAlineaciones(); ++i)
            if (contexto_->getIdEquipoAlineacion(i) == jugador) {
                equipoJugador_ = i;
                break;
            }
    }
    // Only an exact 1 turns on messages for all teams; any other value, 2 included, counts as off.
    const bool todos = fichero_->getInt(CLAVE_MENSAJES_TODOS) == 1;
    std::string nombre = fichero_->getString(CLAVE_MENSAJES_FILE);
    mensajeria_ = std::make_unique<CMensajeria>(directorio, std::move(nombre), equipoJugador_, todos);
}

CEstadoCarrera::~CEstadoCarrera()
{
    // The owned helpers go first, then the behaviours, the event bus and the global pointer. The
    // groups, teams and riders are released last.
    listas_.reset();
    mensajeria_.reset();
    vigilante_.reset();
    resultado_.reset();
    // Behaviours go while their riders still exist: some give their rider back its brain's switches.
    compManager_.vaciar();
    busEventosIA().liberar();
    if (actual() == this)
        actual() = nullptr;
    groupManager_.vaciar();
    equipos_.clear();
    ciclistas_.liberar();
}

void CEstadoCarrera::update()
{
    // Groups get the tick before the increment: on the first update they see 0, and any event
    // built during this update records 0.
    groupManager_.update(tick_);
    if (vigilante_)
        vigilante_->update();
    // The time-trial flag is true only when a referee exists and reports a time trial.
    estiramiento_.actualizar(groupManager_, vigilante_ && vigilante_->esContrarreloj());
    camaras_.update();
    ++tick_;
    for (auto& e : equipos_)
        e->update();
}

bool CEstadoCarrera::comenzar()
{
    // With no referee set, the start counts as a success.
    return !vigilante_ || vigilante_->comenzar();
}

bool CEstadoCarrera::haTerminado() const
{
    return vigilante_ && vigilante_->haTerminado();
}

CResultadoEtapa* CEstadoCarrera::getResultado()
{
    // Built and filled once. Later calls return the same object even after the race has moved on.
    if (!resultado_) {
        resultado_ = std::make_unique<CResultadoEtapaIA>(*this);
        resultado_->rellenar();
    }
    return resultado_.get();
}

bool CEstadoCarrera::agregarEquipo(std::unique_ptr<EQUIPO> e)
{
    if (!e)
        return false;
    // The index is the slot the team takes in equipos_, so getEquipo(e->indice) finds it again. A
    // null team is refused and the count does not change.
    e->indice = numEquipos();
    equipos_.push_back(std::move(e));
    return true;
}

EQUIPO* CEstadoCarrera::getEquipo(int i) const
{
    return i >= 0 && i < numEquipos() ? equipos_[static_cast<size_t>(i)].get() : nullptr;
}

void CEstadoCarrera::setVigilante(std::unique_ptr<CVigilanteEtapa> v)
{
    vigilante_ = std::move(v);
    std::vector<int> lineas;
    // The finish points are copied in the referee's order. With a null referee the list is empty
    // and the spread gets no lines.
    for (int i = 0; vigilante_ && i < vigilante_->numMetas(); ++i)
        lineas.push_back(vigilante_->getMeta(i).punto);
    estiramiento_.setLineas(std::move(lineas));
}
