#pragma once
// The single-line entry box: a text child with a blinking caret that, while the box has the focus, holds the
// keyboard and takes typed characters and editing keys. Losing the focus reports the text as event 111. Boxes can
// be chained so that Tab moves on; in a ring, taking the focus by a click takes it from the others.
#include <memory>

#include "gui/param_controles.h"

class CNumeroDecimal;
class Texto;

constexpr int EV_EDIT_TERMINADO = 111;
// The longest name a career keeps; more typing is ignored.
constexpr std::size_t kMaxLargoEdit = 255;

class Edit : public CControl {
public:
    Edit(CGrupoControles* grupo, CControl* padre);
    Edit(CGrupoControles* grupo, CControl* padre, const CParamEdit& param);

    void dibujar() override {}
    void cargar(CNodoPropiedades* seccion) override;
    void alSoltar(CEventoControl* e) override;
    void alTick(CEventoControl* e) override;
    void alPulsarFuera(CEventoControl* e) override;

    // Empty, 0 and zero without a text child.
    const char* getTexto() const;
    int getEntero() const;
    void getNumeroDecimal(CNumeroDecimal& numero) const;
    void setTexto(const char* texto);

    void enlazar(Edit* siguiente);
    // Takes the keyboard and the mouse capture; the caret blinks.
    void activar();
    // activar, then every other box met along the chain from here is deactivated.
    void tomarFoco();
    // Event 111 with the text's value word; keyboard and capture given back; the caret stops.
    void desactivar();

    bool tieneFoco() const { return getCapturaExclusiva(); }
    Texto* getTextoHijo() const { return texto_; }
    Edit* getAnterior() const { return anterior_.get(); }
    Edit* getSiguiente() const { return siguiente_.get(); }

private:
    // A box of the chain, forgotten when it goes first.
    class Enlace {
    public:
        void fijar(Edit* edit);
        Edit* get() const { return vivo_ && *vivo_ ? edit_ : nullptr; }

    private:
        Edit* edit_ = nullptr;
        std::shared_ptr<const bool> vivo_;
    };

    void prepararHijo();

    Texto* texto_ = nullptr;
    Enlace anterior_;
    Enlace siguiente_;
};

CControl* crearEdit(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre);
Edit* crearEditParam(const CParamEdit& param, CGrupoControles* grupo, CControl* padre);
