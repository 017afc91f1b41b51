/*
 * Builds a scroll bar from two arrow buttons, an optional background image and an optional
 * draggable thumb, and keeps an integer position between a minimum and a maximum. The thumb maps a
 * fraction from 0 to 1 to an offset along its track and reports user moves with EV_BARRA_MOVIDA.
 * The bar listens to its arrows and thumb, turns either input into a new position and reports
 * changes with EV_DESPLAZADOR_MOVIDO, carrying the new and old values. Position changes made
 * through the setters move the thumb through colocarBarra but send no event.
 */
#include "gui/desplazador.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/propiedades.h"
#include "gui/control_grafico.h"
#include "gui/factoria.h"

namespace {

// Flags forced onto arrows loaded from a section, replacing whatever the section set.
constexpr std::uint32_t kFlagsFlecha = CF_SUBIR_EVENTOS | CF_ENTRAR_SALIR | CF_PULSAR | CF_RELATIVO;

// Null when the section has no child of that name.
CNodoPropiedades* subseccion(CNodoPropiedades* seccion, const char* nombre)
{
    return seccion->tieneHijo(nombre) ? seccion->getHijo(nombre) : nullptr;
}

} // namespace

// ---- thumb ----

BarraDesplazador::BarraDesplazador(CGrupoControles* grupo, CControl* padre) : CControl(grupo, padre) {}

BarraDesplazador::BarraDesplazador(CGrupoControles* grupo, CControl* padre, const CParamBarra& param)
    : CControl(grupo, padre, param)
{
    aplicarParam(param);
    // The knob is a static image created as a child of the thumb.
    desp_ = crearEstaticoParam(param.imagen, grupo, this);
}

// Without a DESP sub-section nothing changes, not even the direction. The track is vertical unless
// tipo is exactly "horizontal".
void BarraDesplazador::cargar(CNodoPropiedades* seccion)
{
    CNodoPropiedades* desp = subseccion(seccion, "DESP");
    if (desp == nullptr)
        return;
    desp_ = static_cast<Estatico*>(crearEstatico(desp, getGrupo(), this));
    const char* tipo = seccion->tieneClave("tipo") ? seccion->getTexto("tipo") : nullptr;
    vertical_ = tipo == nullptr || std::strcmp(tipo, "horizontal") != 0;
}

// Distance the knob's leading edge can travel; e.g. a 200-pixel-tall vertical bar with a 40-pixel
// knob gives 160. With no knob the whole length counts, and a knob longer than the track gives a
// negative value.
int BarraDesplazador::recorrido() const
{
    const int desp = desp_ != nullptr ? (vertical_ ? desp_->getRect().alto : desp_->getRect().ancho) : 0;
    return (vertical_ ? getRect().alto : getRect().ancho) - desp;
}

void BarraDesplazador::colocarDesp()
{
    if (desp_ == nullptr)
        return;
    // Truncates toward zero; e.g. fraction 0.5 on a 161-pixel track gives 80.
    const int desplazamiento = int(std::trunc(float(recorrido()) * fraccion_));
    desp_->setPosicion(vertical_ ? 0 : desplazamiento, vertical_ ? desplazamiento : 0);
}

void BarraDesplazador::setFraccion(float f)
{
    // NaN becomes 0, and any other value is clamped to 0..1 before the knob moves.
    fraccion_ = std::isnan(f) ? 0.0f : (f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f));
    colocarDesp();
}

void BarraDesplazador::enviarFraccion()
{
    CEventoControl e;
    e.codigo = EV_BARRA_MOVIDA;
    e.id = getId();
    e.control = this;
    e.nombre = getNombre();
    e.fraccion = fraccion_;
    // valor also carries the fraction as its raw float bytes.
    std::memcpy(&e.valor, &fraccion_, sizeof fraccion_);
    enviarEvento(e);
}

void BarraDesplazador::alPulsar(CEventoControl* e)
{
    // A press on the knob only starts a drag. A press on the thumb control itself jumps, and
    // presses on any other control are ignored.
    if (e->control != nullptr && e->control == desp_) {
        arrastrando_ = true;
        return;
    }
    if (e->control != this)
        return;
    // A jump: the knob's leading edge goes to the mouse. A knob as long as its track has nowhere to go.
    const int recorrido = this->recorrido();
    // e->valor and e->extra are the mouse x and y; e.g. with top 100 and track 160, a click at y
    // 180 gives 80 / 160 = 0.5.
    const int desde = vertical_ ? e->extra - getRect().superior : e->valor - getRect().izquierda;
    setFraccion(recorrido > 0 ? float(desde) / float(recorrido) : 0.0f);
    enviarFraccion();
}

void BarraDesplazador::alSoltar(CEventoControl* e)
{
    if (e->control != nullptr && e->control == desp_)
        arrastrando_ = false;
}

void BarraDesplazador::alMoverRaton(CEventoControl*)
{
    // Only a drag makes the fraction follow the knob. The result is clamped, so a knob outside the
    // track still gives 0..1.
    if (!arrastrando_ || desp_ == nullptr)
        return;
    // The knob has followed the mouse by its own drag; its offset along the track gives the fraction.
    const int desplazamiento = vertical_ ? desp_->getRect().superior - getRect().superior
                                         : desp_->getRect().izquierda - getRect().izquierda;
    const int recorrido = this->recorrido();
    const float f = recorrido > 0 ? float(desplazamiento) / float(recorrido) : 0.0f;
    fraccion_ = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    enviarFraccion();
}

// ---- scroll bar ----

Desplazador::Desplazador(CGrupoControles* grupo, CControl* padre) : CControl(grupo, padre) {}

Desplazador::Desplazador(CGrupoControles* grupo, CControl* padre, const CParamDesplazador& param)
    : CControl(grupo, padre, param)
{
    aplicarParam(param);
    hayFondo_ = param.tieneFondo;
    hayBarra_ = param.tieneBarra;
    if (hayFondo_)
        fondo_ = crearEstaticoParam(param.fondo, grupo, this);
    arriba_ = crearBotonParam(param.flechaArriba, grupo, this);
    abajo_ = crearBotonParam(param.flechaAbajo, grupo, this);
    // Both arrows are always created, and listening to them routes their clicks to procesarEvento.
    arriba_->registrarEscucha(this);
    abajo_->registrarEscucha(this);
    idArriba_ = arriba_->getId();
    idAbajo_ = abajo_->getId();
    // Without a thumb the arrows alone move the position.
    if (hayBarra_) {
        barra_ = crearBarraDesplazadorParam(param.barra, grupo, this);
        barra_->registrarEscucha(this);
    }
    colocarBarra();
}

Boton* Desplazador::cargarBoton(CNodoPropiedades* seccion, int& id)
{
    auto* boton = static_cast<Boton*>(crearBoton(seccion, getGrupo(), this));
    // The position is read before the flags are overwritten, because whether it is relative
    // depends on the button's old flags.
    const bool relativo = (boton->getFlags() & CF_RELATIVO) != 0;
    const int x = relativo ? boton->getXRelativa() : boton->getRect().izquierda;
    const int y = relativo ? boton->getYRelativa() : boton->getRect().superior;
    boton->setFlags(kFlagsFlecha);
    boton->setPosicion(x, y);
    boton->registrarEscucha(this);
    // id receives the button's id, which is stored in idArriba_ or idAbajo_.
    id = boton->getId();
    return boton;
}

// Each sub-section that is present creates its child; absent ones leave any earlier child in
// place. colocarBarra then syncs the thumb with the current position.
void Desplazador::cargar(CNodoPropiedades* seccion)
{
    if (CNodoPropiedades* s = subseccion(seccion, "FONDO")) {
        fondo_ = static_cast<Estatico*>(crearEstatico(s, getGrupo(), this));
        hayFondo_ = true;
    }
    if (CNodoPropiedades* s = subseccion(seccion, "BOTONUP"))
        arriba_ = cargarBoton(s, idArriba_);
    if (CNodoPropiedades* s = subseccion(seccion, "BOTONDOWN"))
        abajo_ = cargarBoton(s, idAbajo_);
    if (CNodoPropiedades* s = subseccion(seccion, "BARRA")) {
        barra_ = static_cast<BarraDesplazador*>(crearBarraDesplazador(s, getGrupo(), this));
        barra_->registrarEscucha(this);
        hayBarra_ = true;
    }
    colocarBarra();
}

// The subtraction is done in 64 bits, so maximum minus minimum cannot overflow int; e.g. position
// 5 in 0..10 gives 0.5.
void Desplazador::colocarBarra()
{
    if (barra_ == nullptr)
        return;
    // An empty range gives 0 / 0, which the thumb takes as 0.
    barra_->setFraccion(maximo_ > minimo_ ? float(double(std::int64_t(posicion_) - minimo_) /
                                                  double(std::int64_t(maximo_) - minimo_))
                                          : std::numeric_limits<float>::quiet_NaN());
}

void Desplazador::setRango(int posicion, int minimo, int maximo)
{
    // Inconsistent input, such as a position outside the range, is ignored and the previous range
    // is kept.
    if (maximo < minimo || posicion < minimo || posicion > maximo)
        return;
    posicion_ = posicion;
    minimo_ = minimo;
    maximo_ = maximo;
    colocarBarra();
}

// Lowering the maximum pulls the position and minimum down with it; e.g. position 8 in 0..10 with
// maximum 5 becomes 5.
void Desplazador::setMaximo(int maximo)
{
    maximo_ = maximo;
    if (posicion_ > maximo_)
        posicion_ = maximo_;
    if (minimo_ > maximo_)
        minimo_ = maximo_;
    colocarBarra();
}

void Desplazador::setPosicion(int posicion)
{
    // Clamps into minimo_..maximo_; e.g. -3 in 0..10 becomes 0.
    posicion_ = posicion < minimo_ ? minimo_ : (posicion > maximo_ ? maximo_ : posicion);
    colocarBarra();
}

void Desplazador::procesarEvento(CEventoControl* e)
{
    // Events without a source control are ignored.
    if (e->control == nullptr)
        return;
    const int antes = posicion_;
    if (e->codigo == EV_BARRA_MOVIDA && e->control == barra_) {
        // A thumb move maps the fraction to a position by truncation; e.g. 0.37 over 0..10 gives
        // 3. The thumb is not re-placed, so the knob stays where the user put it.
        const double tramo = double(std::int64_t(maximo_) - minimo_);
        const std::int64_t p = std::int64_t(std::trunc(tramo * double(e->fraccion))) + minimo_;
        posicion_ = int(p < minimo_ ? minimo_ : (p > maximo_ ? maximo_ : p));
    } else if (e->codigo == EV_BOTON_PULSADO && e->control == arriba_) {
        if (posicion_ > minimo_)
            --posicion_;
        colocarBarra();
    } else if (e->codigo == EV_BOTON_PULSADO && e->control == abajo_) {
        if (posicion_ < maximo_)
            ++posicion_;
        colocarBarra();
    } else {
        return;
    }
    // No event is sent when the position did not change, e.g. an arrow clicked at its end.
    if (posicion_ == antes)
        return;
    CEventoControl s;
    s.codigo = EV_DESPLAZADOR_MOVIDO;
    s.id = getId();
    s.control = this;
    s.nombre = getNombre();
    s.valor = posicion_;
    s.extra = antes;
    enviarEvento(s);
}

// Section-built controls are attached to group and parent before their common properties are read;
// the param-built variants below get everything from their constructors.
CControl* crearBarraDesplazador(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre)
{
    auto* barra = new BarraDesplazador(grupo, padre);
    adjuntarControl(barra, grupo, padre);
    cargarPropiedadesComunes(barra, seccion);
    return barra;
}

BarraDesplazador* crearBarraDesplazadorParam(const CParamBarra& param, CGrupoControles* grupo, CControl* padre)
{
    auto* barra = new BarraDesplazador(grupo, padre, param);
    adjuntarControl(barra, grupo, padre);
    return barra;
}

CControl* crearDesplazador(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre)
{
    auto* desplazador = new Desplazador(grupo, padre);
    adjuntarControl(desplazador, grupo, padre);
    cargarPropiedadesComunes(desplazador, seccion);
    return desplazador;
}

Desplazador* crearDesplazadorParam(const CParamDesplazador& param, CGrupoControles* grupo, CControl* padre)
{
    auto* desplazador = new Desplazador(grupo, padre, param);
    adjuntarControl(desplazador, grupo, padre);
    return desplazador;
}
