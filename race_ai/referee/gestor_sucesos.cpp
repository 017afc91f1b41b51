/*
 * Runs a scripted list of actions during a race. The constructor loads the script through
 * leerGuionSucesos with a CCargador listener. The listener groups timed actions into slots of
 * rising step number and files eventual actions by event type, subscribing the manager to the AI
 * event bus once for each new type. After loading, ejecutarTemporales, called once per AI step,
 * counts steps and runs the next slot when its step comes, while procesarEvento runs the actions
 * filed under an incoming event's type.
 */
#include "race_ai/referee/gestor_sucesos.h"

#include "core/informe_error.h"
#include "core/tokenizador.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/ruta_datos.h"

namespace {
constexpr const char* CLAVE_SC_ENABLED = "sc_enabled";
constexpr const char* CLAVE_SC_FILE = "sc_file";
constexpr const char* BLOQUE_TEMPORAL = "<%s : %d>\n%s\n<~%s>";
constexpr const char* BLOQUE_EVENTUAL = "<%s %d>\n%s\n<%s>";
} // namespace

CGestorSucesos::CGestorSucesos(const CInitFile* fichero, const std::string& directorio)
{
    // When disabled, cargado_ stays false and indice_ stays -1, so ejecutarTemporales never runs
    // anything.
    if (!fichero || fichero->getInt(CLAVE_SC_ENABLED) == 0)
        return;
    std::string ruta;
    // A missing name loads nothing, as a missing file does.
    if (!rutaDatos(directorio, fichero->getString(CLAVE_SC_FILE), ruta)) {
        cargado_ = true;
        indice_ = 0;
        return;
    }
    cargado_ = cargar(ruta);
    // The loader moved reloj_ and indice_ while it built slots; both are reset so that counting
    // starts at step 0 with the first slot.
    if (cargado_) {
        reloj_ = 0;
        indice_ = 0;
    }
}

CGestorSucesos::~CGestorSucesos()
{
    // A non-empty eventuales_ means at least one type was subscribed during loading.
    if (!eventuales_.empty())
        busEventosIA().desuscribir(this);
}

// Each action is made as its line is read, so a script that stops at a fault keeps what came before it.
class CGestorSucesos::CCargador : public COyenteGuion {
public:
    explicit CCargador(CGestorSucesos& g) : g_(g) {}
    void bloqueTemporal(int tiempo, int) override
    {
        temporal_ = true;
        tiempo_ = tiempo;
    }
    void bloqueEventual(const std::string& evento, int) override
    {
        temporal_ = false;
        tipo_ = tipoEventoSuceso(evento);
    }
    void accion(const TLineaSuceso& linea) override
    {
        if (temporal_) {
            auto s = crearSucesoTemporal(linea.nombre, linea.parametros, linea.log, tiempo_);
            // Slot times only grow: a block at 30 followed by one at 10 puts the time-10 actions
            // into the slot of 30, where they run at step 30.
            const int ultimo = g_.slots_.empty() ? 0 : g_.slots_.back().tiempo;
            if (tiempo_ > ultimo) {
                g_.slots_.push_back({tiempo_, {}});
                ++g_.indice_;
                g_.reloj_ = tiempo_;
            } else if (g_.slots_.empty()) {
                return; // a time of 0 or less before any slot: no step would ever run it
            }
            g_.slots_.back().sucesos.push_back(std::move(s));
        } else {
            auto [it, nuevo] = g_.eventuales_.try_emplace(tipo_);
            // Only the first action of a type subscribes, so the manager is on the bus once per
            // type; unknown event names are filed under type 0.
            if (nuevo)
                busEventosIA().suscribirTipo(&g_, tipo_);
            it->second.push_back(crearSucesoEventual(linea.nombre, linea.parametros, linea.log, tipo_));
        }
    }

private:
    CGestorSucesos& g_;
    bool temporal_ = true;
    int tiempo_ = 0;
    int tipo_ = 0;
};

bool CGestorSucesos::cargar(const std::string& ruta)
{
    CTokenizadorFichero t(ruta.c_str());
    // An unreadable file counts as a script with nothing in it.
    if (!t.cargado())
        return true;
    CCargador cargador(*this);
    return leerGuionSucesos(t, cargador);
}

int CGestorSucesos::numEventuales(int tipo) const
{
    auto it = eventuales_.find(tipo);
    return it == eventuales_.end() ? 0 : static_cast<int>(it->second.size());
}

void CGestorSucesos::ejecutarTemporales()
{
    // Incremented first, so the first call is step 1 and a slot at step 0 could never run.
    ++reloj_;
    if (indice_ < 0 || indice_ >= numSlots())
        return;
    TSlot& slot = slots_[static_cast<size_t>(indice_)];
    // Only the current slot is examined, and its first action carries the slot's time. With slots
    // at 5 and 9, calls 1 to 4 do nothing, call 5 runs the first slot and call 9 runs the second.
    if (slot.sucesos.empty() || slot.sucesos.front()->getTiempo() != reloj_)
        return;
    for (const auto& s : slot.sucesos) {
        const std::string resultado = s->ejecutar();
        if (s->log) {
            const std::string nombre = s->nombre();
            reportarErrorFormato(BLOQUE_TEMPORAL, nombre.c_str(), reloj_, resultado.c_str(), nombre.c_str());
        }
    }
    ++indice_;
}

void CGestorSucesos::procesarEvento(const PEventoIA& evento)
{
    if (!evento)
        return;
    auto it = eventuales_.find(evento->tipo);
    if (it == eventuales_.end())
        return;
    std::vector<std::unique_ptr<CSucesoEventual>>& lista = it->second;
    // Indexes are checked on every turn: an action may post an event that comes back here and shortens the list.
    for (size_t i = 0; i < lista.size();) {
        std::unique_ptr<CSucesoEventual> unaVez;
        CSucesoEventual* s = lista[i].get();
        // A one-shot action leaves the list before it runs, so an event posted by its own action
        // cannot run it again, and unaVez keeps it alive until this turn ends. After an erase, i
        // stays where it is, since the next action has moved into its place.
        if (s->unaVez) {
            unaVez = std::move(lista[i]);
            lista.erase(lista.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
        const std::string resultado = s->ejecutar();
        if (s->log) {
            const std::string nombre = s->nombre();
            // The logged number is the step count at the time of the event.
            reportarErrorFormato(BLOQUE_EVENTUAL, nombre.c_str(), reloj_, resultado.c_str(), nombre.c_str());
        }
    }
}
