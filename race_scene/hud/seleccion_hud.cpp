/*
 * Adapts the race HUD to the CSeleccionHud interface by forwarding each call to the HUD pointer it
 * was given, and it returns the context it was given. With a null HUD, each query falls back to a
 * neutral answer: follow mode kModoMeta, rider and group -1, no labels, a false label lookup. The
 * setters then do nothing.
 */
#include "race_scene/hud/seleccion_hud.h"

#include "race_scene/hud/interfaz_carrera.h"

namespace seleccion_hud {

// The race HUD itself, asked through the panels' interface.
class CSeleccionInterfaz : public CSeleccionHud {
public:
    CSeleccionInterfaz(CInterfazCarrera* hud, const CInterfazContextoCarrera* contexto) : hud_(hud), contexto_(contexto) {}

    int getModoSeguimiento() const override { return hud_ != nullptr ? hud_->getModoSeguimiento() : kModoMeta; }
    void setModoSeguimiento(int modo) override
    {
        if (hud_ != nullptr)
            hud_->setModoSeguimiento(modo);
    }
    int actualizarSeleccion() override { return hud_ != nullptr ? hud_->actualizarSeleccion() : -1; }
    int getCiclistaMostrado() const override { return hud_ != nullptr ? hud_->getCiclistaMostrado() : -1; }
    int elegirCiclista(int ciclista) override { return hud_ != nullptr ? hud_->elegirCiclista(ciclista) : -1; }
    void seguirCiclista() override
    {
        if (hud_ != nullptr)
            hud_->seguirCiclista();
    }
    int grupoSeguido() override { return hud_ != nullptr ? hud_->grupoSeguido() : -1; }
    int numEtiquetas() const override { return hud_ != nullptr ? hud_->numEtiquetas() : 0; }
    bool getEtiqueta(int i, TDatosEtiqueta& etiqueta) const override
    {
        // The index is checked against the HUD's own count; a negative one, or one at or past
        // numEtiquetas, returns false and leaves etiqueta untouched.
        if (hud_ == nullptr || i < 0 || i >= hud_->numEtiquetas())
            return false;
        const TEtiquetaMeta& e = hud_->getEtiquetas()[static_cast<std::size_t>(i)];
        etiqueta.nombre = e.nombre;
        // A null label becomes an empty string, since a std::string cannot be built from a null
        // pointer.
        etiqueta.etiqueta = e.etiqueta != nullptr ? e.etiqueta : "";
        etiqueta.distancia = e.distancia;
        return true;
    }
    const CInterfazContextoCarrera* getContexto() const override { return contexto_; }

private:
    CInterfazCarrera* hud_;
    const CInterfazContextoCarrera* contexto_;
};

} // namespace seleccion_hud

// The caller owns the adapter, but the HUD and context are only pointed to, so both must outlive
// it.
std::unique_ptr<CSeleccionHud> crearSeleccionHud(CInterfazCarrera* hud, const CInterfazContextoCarrera* contexto)
{
    return std::make_unique<seleccion_hud::CSeleccionInterfaz>(hud, contexto);
}
