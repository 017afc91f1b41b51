/*
 * Runs the workout picker. Entry takes the choice record, finds the six switches by name, tags
 * each with its workout code and lights the workout it was entered with. Switch events keep a
 * single workout lit, falling back to rest when the lit one is turned off. A button press returns
 * a new choice with the selected code and the entry's weekday. The entry record is kept until
 * onSalir drops it.
 */
#include "manager_ui/paginas/dlg_entrenamientos.h"

#include "gui/control_grafico.h"
#include "gui/evento_control.h"

namespace {

// Indexed by workout code: entry i names the switch for code i, so rest (kDescanso, 5) is the last
// one.
constexpr const char* kSwitches[CDlgEntrenamientos::kNumEntrenamientos] = {
    "s_fnd", "s_pot", "s_sub", "s_ser", "s_sersub", "s_des"};

} // namespace

bool CDlgEntrenamientos::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    parametro_ = parametro.tomarRegistro<CEleccionEntrenamiento>();
    navegador_ = navegador;
    carrera_ = carrera;
    // Cleared first so that a switch the script lacks stays null and never points at a control
    // from an earlier entry.
    switches_.fill(nullptr);
    for (int i = 0; i < kNumEntrenamientos; ++i) {
        Switch* s = navegador_ != nullptr ? navegador_->buscar<Switch>(indice_, kSwitches[i], TC_SWITCH) : nullptr;
        switches_[std::size_t(i)] = s;
        // The code stored on the switch is what onEvento later reads from evento.extra.
        if (s != nullptr)
            s->setDato(i);
    }
    // A workout the rules do not know is shown, and kept, as rest.
    const int codigo = parametro_ ? parametro_->codigo : kDescanso;
    // Out-of-range codes fall back to rest, for example 9 or -1 becomes 5; entering without a
    // record also starts on rest.
    seleccionado_ = codigo >= 0 && codigo < kNumEntrenamientos ? codigo : kDescanso;
    encender(seleccionado_);
    return true;
}

bool CDlgEntrenamientos::onSalir()
{
    parametro_.reset();
    return true;
}

void CDlgEntrenamientos::encender(int codigo)
{
    // Takes a code in 0..5: callers pass rest or the selection, which entry and onEvento keep
    // within that range.
    if (Switch* s = switches_[std::size_t(codigo)])
        s->setPulsado(true);
}

void CDlgEntrenamientos::onEvento(const CEventoControl& evento)
{
    if (navegador_ == nullptr)
        return;
    if (evento.codigo == EV_SWITCH_CAMBIADO) {
        // A switch turned off relights rest, even when rest itself was the switch turned off.
        if (evento.valor == 0) {
            encender(kDescanso);
            seleccionado_ = kDescanso;
            return;
        }
        const int nuevo = evento.extra;
        if (nuevo < 0 || nuevo >= kNumEntrenamientos)
            return;
        // The previously lit switch is turned off so only the new one stays on; seleccionado_
        // starts at -1 before any entry, hence the check.
        if (seleccionado_ != nuevo && seleccionado_ >= 0)
            if (Switch* s = switches_[std::size_t(seleccionado_)])
                s->setPulsado(false);
        seleccionado_ = nuevo;
    } else if (evento.codigo == EV_BOTON_PULSADO) {
        // Without an entry record there is no weekday to report, so the dialog closes with an
        // empty value.
        if (!parametro_) {
            navegador_->cerrarDialogo(CValorPantalla());
            return;
        }
        // Any button confirms. The reply is a fresh record, because the entry record stays held
        // here until onSalir.
        auto eleccion = std::make_unique<CEleccionEntrenamiento>();
        eleccion->codigo = seleccionado_;
        eleccion->dia = parametro_->dia;
        navegador_->cerrarDialogo(CValorPantalla::registro(std::move(eleccion)));
    }
}
