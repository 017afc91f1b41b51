/*
 * Turns image references into layer handles kept in per-control frame slots, and picks which slot
 * draws, for a static image, a three-state button and a four-state switch. A control's slots are
 * filled either from a parameter record at construction or from a property section in cargar. Each
 * fill first releases the slot's old layer through the layer manager, so no handle is left held.
 * dibujar asks the layer manager to draw the current slot's layer at the control's top-left
 * corner. Mouse and key handlers change the button or switch state, which selects the slot, and a
 * click or toggle is reported upward through enviarEvento.
 */
#include "gui/control_grafico.h"

#include <cstring>

#include "core/propiedades.h"
#include "engine/dispositivo_entrada.h"
#include "engine/gestor_fuentes.h"
#include "engine/sistema_sonido.h"
#include "gui/capas.h"
#include "gui/factoria.h"
#include "gui/gestor_controles.h"
#include "gui/texto.h"

namespace {

// Returns an empty prefix when no control manager exists, so file names are then used as given.
std::string rutaTexturas()
{
    const CGestorControles* gui = CGestorControles::instancia();
    return gui != nullptr ? gui->getRutaTexturasInterfaz() : std::string();
}

// Falls back to id 0 when there is no control manager.
int nuevoId()
{
    CGestorControles* gui = CGestorControles::instancia();
    return gui != nullptr ? gui->nuevoIdControl() : 0;
}

} // namespace

// ---- frame slots ----

CControlGrafico::CControlGrafico(CGrupoControles* grupo, CControl* padre) : CControl(grupo, padre)
{
}

CControlGrafico::CControlGrafico(CGrupoControles* grupo, CControl* padre, const CParamControl& param)
    : CControl(grupo, padre, param)
{
    aplicarParam(param);
}

CControlGrafico::~CControlGrafico()
{
    // Frees every layer the slots still hold when the control is destroyed.
    liberarFrames();
}

// Frees the layer behind slot f if there is one, then marks the slot empty with -1. The slot is
// cleared even when no layer manager exists. f is not range-checked here, so callers must pass
// 0..kMaxFramesControl-1.
void CControlGrafico::liberarSlot(int f)
{
    if (frames_[f] != -1)
        if (CGestorCapas* capas = CGestorCapas::get())
            capas->liberar(frames_[f]);
    frames_[f] = -1;
}

void CControlGrafico::liberarFrames()
{
    for (int f = 0; f < kMaxFramesControl; ++f)
        liberarSlot(f);
}

// A count outside 1..kMaxFramesControl empties every slot and leaves nothing selected. The first
// valid count sets how many slots are usable. A smaller count given afterwards frees the slots
// from n upward.
void CControlGrafico::setNumFrames(int n)
{
    if (n < 1 || n > kMaxFramesControl) {
        liberarFrames();
        numFrames_ = 0;
        frameActual_ = -1;
    } else if (numFrames_ == 0) {
        numFrames_ = n;
    } else if (n < numFrames_) {
        for (int f = n; f < numFrames_; ++f)
            liberarSlot(f);
    }
}

void CControlGrafico::setFrame(int f)
{
    // An out-of-range frame selects -1, which dibujar treats as nothing to draw; e.g. setFrame(3)
    // on a three-frame button hides its picture.
    frameActual_ = frameValido(f) ? f : -1;
}

// Hands i to the layer manager as the current sub-frame of the shown slot's layer; does nothing
// while no slot is selected.
void CControlGrafico::setTrozo(int i)
{
    if (frameActual_ == -1)
        return;
    if (CGestorCapas* capas = CGestorCapas::get())
        capas->setFrameActual(frames_[frameActual_], i);
}

// Replaces slot f with a new layer cut from the image at (x, y) with the given size. An invalid f
// leaves everything unchanged, while a missing layer manager leaves the slot empty.
void CControlGrafico::setImagenFrame(int f, const char* fichero, int x, int y, int ancho, int alto)
{
    if (!frameValido(f))
        return;
    liberarSlot(f);
    if (CGestorCapas* capas = CGestorCapas::get())
        frames_[f] = capas->crearDesdeImagen(fichero, x, y, ancho, alto);
}

void CControlGrafico::setImagenFrameInfo(int f, const CInfoImagen& info)
{
    setImagenFrame(f, info.fichero.c_str(), info.x, info.y, info.ancho, info.alto);
}

void CControlGrafico::setImagenFrameTamano(int f, const char* fichero, int x, int y)
{
    // The piece cut from the image is as large as the control itself.
    setImagenFrame(f, fichero, x, y, getRect().ancho, getRect().alto);
}

void CControlGrafico::setImagenFrameTexto(int f, const char* referencia)
{
    std::string nombre;
    int x = 0;
    int y = 0;
    if (!leerNombreYDosEnteros(referencia, nombre, &x, &y)) {
        borrarFrame(f);
        return;
    }
    // The name is taken relative to the GUI texture folder; e.g. "boton.png, 0, 32" with folder
    // "gui/" loads gui/boton.png from (0, 32), sized to the control.
    setImagenFrame(f, (rutaTexturas() + nombre).c_str(), x, y, getRect().ancho, getRect().alto);
}

// Appends another frame to the layer already in slot f and returns the index the layer manager
// gives it, or -1 when f is invalid or there is no layer manager.
int CControlGrafico::agregarFrameImagen(int f, const char* fichero, int x, int y, int ancho, int alto)
{
    CGestorCapas* capas = CGestorCapas::get();
    if (!frameValido(f) || capas == nullptr)
        return -1;
    return capas->agregarFrame(frames_[f], fichero, x, y, ancho, alto);
}

void CControlGrafico::borrarFrame(int f)
{
    if (frameValido(f))
        liberarSlot(f);
}

// Builds one empty layer the size of the control, then one empty frame per described frame, each
// filled with its pieces at their offsets. An empty description leaves the slot as it was; with no
// layer manager the slot ends up empty.
void CControlGrafico::setFramesDesdeDesc(int f, const CDescImagen& desc)
{
    if (!frameValido(f) || desc.frames.empty())
        return;
    liberarSlot(f);
    CGestorCapas* capas = CGestorCapas::get();
    if (capas == nullptr)
        return;
    const int capa = capas->crearVacia(getRect().ancho, getRect().alto);
    frames_[f] = capa;
    for (const CDescFrame& frame : desc.frames) {
        const int i = capas->agregarFrameVacio(capa);
        for (const CDescTrozo& t : frame.trozos)
            capas->agregarTrozoImagen(capa, i, t.fichero.c_str(), t.x, t.y, t.ancho, t.alto, t.desplX, t.desplY);
    }
    capas->setModoAnimacion(capa, desc.modoAnimacion);
}

// Without a FRAMES child, the slot becomes a plain layer coloured with colorUP and colorDW, both
// 0xFFFFFFFF by default. With FRAMES, each child is either a whole image under "img" or a set of
// pieces under TROZOS. The first whole image creates the layer, and later ones add frames to it.
void CControlGrafico::cargarFrame(int f, CNodoPropiedades* seccion)
{
    const std::uint32_t arriba = leerColorClave(seccion, "colorUP", 0xFFFFFFFF);
    const std::uint32_t abajo = leerColorClave(seccion, "colorDW", 0xFFFFFFFF);
    CGestorCapas* capas = CGestorCapas::get();
    const int ancho = getRect().ancho;
    const int alto = getRect().alto;
    if (!seccion->tieneHijo("FRAMES")) {
        if (!frameValido(f))
            return;
        liberarSlot(f);
        if (capas != nullptr) {
            frames_[f] = capas->crearVacia(ancho, alto);
            capas->setColores(frames_[f], arriba, abajo);
        }
        return;
    }
    if (!frameValido(f) || capas == nullptr)
        return;
    const std::string ruta = rutaTexturas();
    // hayCapa records whether slot f already holds a layer built in this pass, so later frames are
    // appended instead of replacing it.
    bool hayCapa = false;
    bool primera = true;
    for (CNodoPropiedades* frame : seccion->getHijo("FRAMES")->hijos()) {
        // Only the very first child, whether or not it parses, can create the layer from a whole
        // image.
        const bool esPrimera = primera;
        primera = false;
        std::string nombre;
        int x = 0;
        int y = 0;
        if (frame->tieneClave("img")) {
            if (!leerNombreYDosEnteros(frame->getTexto("img"), nombre, &x, &y))
                continue;
            const std::string fichero = ruta + nombre;
            if (esPrimera) {
                setImagenFrame(f, fichero.c_str(), x, y, ancho, alto);
                hayCapa = true;
            } else {
                capas->agregarFrame(frames_[f], fichero.c_str(), x, y, ancho, alto);
            }
            continue;
        }
        if (!frame->tieneHijo("TROZOS"))
            continue;
        // abierto is the frame this child's pieces go into. It is opened on the first usable
        // piece, so a child with no usable pieces adds no frame.
        int abierto = -1;
        for (CNodoPropiedades* trozo : frame->getHijo("TROZOS")->hijos()) {
            if (!trozo->tieneClave("img") || !leerNombreYDosEnteros(trozo->getTexto("img"), nombre, &x, &y))
                continue;
            const std::string fichero = ruta + nombre;
            // Piece offsets default to 0, and the piece size defaults to the control's size.
            const int cx = leerEnteroClave(trozo, "cx", 0);
            const int cy = leerEnteroClave(trozo, "cy", 0);
            const int an = leerEnteroClave(trozo, "ancho", ancho);
            const int al = leerEnteroClave(trozo, "alto", alto);
            if (abierto == -1) {
                // With a layer already present a new empty frame is appended; otherwise the pieces
                // go to frame 0 of a fresh empty layer.
                if (hayCapa) {
                    abierto = capas->agregarFrameVacio(frames_[f]);
                } else {
                    liberarSlot(f);
                    frames_[f] = capas->crearVacia(ancho, alto);
                    abierto = 0;
                    hayCapa = true;
                }
            }
            capas->agregarTrozoImagen(frames_[f], abierto, fichero.c_str(), x, y, an, al, cx, cy);
        }
    }
}

void CControlGrafico::dibujar()
{
    // Draws no picture when no slot is selected or the selected slot is empty; the outline is
    // drawn either way.
    if (frameActual_ != -1 && frames_[frameActual_] != -1)
        if (CGestorCapas* capas = CGestorCapas::get())
            capas->dibujar(frames_[frameActual_], getRect().izquierda, getRect().superior);
    dibujarContorno(colorRGB(200, 100, 100));
}

// The caption takes the control's full size at the given offsets. It uses the same colour for
// colRep and colAct, and every caption gets centrado 4 and no wrapping.
Texto* CControlGrafico::crearEtiqueta(const CParamEtiqueta& etiqueta)
{
    CParamTexto p;
    p.id = nuevoId();
    p.x = etiqueta.offX;
    p.y = etiqueta.offY;
    p.ancho = getRect().ancho;
    p.alto = getRect().alto;
    p.flags = CF_SUBIR_EVENTOS | CF_RELATIVO | CF_SIN_RATON;
    p.fuente = etiqueta.fuente;
    p.texto = etiqueta.texto;
    p.colRep = p.colAct = etiqueta.color;
    p.ajuste = AJUSTE_NO;
    p.centrado = 4;
    return crearTextoParam(p, getGrupo(), this);
}

void CControlGrafico::cambiarEtiqueta(Texto*& actual, Texto* nueva)
{
    // Loading a section again replaces the caption instead of stacking a second one.
    if (actual != nullptr)
        quitarHijo(actual); // destroys it
    actual = nueva;
}

// Returns null when there is no TEXTO child, so callers keep their current caption. Otherwise
// reads offX and offY (default 0), the font (default Ocr10.dat), the text and a colour defaulting
// to 0xFF000000.
Texto* CControlGrafico::cargarEtiqueta(CNodoPropiedades* seccion)
{
    if (!seccion->tieneHijo("TEXTO"))
        return nullptr;
    CNodoPropiedades* t = seccion->getHijo("TEXTO");
    CParamEtiqueta e;
    e.offX = leerEnteroClave(t, "offX", 0);
    e.offY = leerEnteroClave(t, "offY", 0);
    e.fuente = leerFuenteClave(t, "Ocr10.dat");
    e.texto = leerTextoClave(t);
    e.color = leerColorClave(t, "color", 0xFF000000);
    return crearEtiqueta(e);
}

// ---- static image ----

Estatico::Estatico(CGrupoControles* grupo, CControl* padre) : CControlGrafico(grupo, padre)
{
    // A static image has a single slot, which is always the one shown.
    setNumFrames(1);
    setFrame(0);
}

Estatico::Estatico(CGrupoControles* grupo, CControl* padre, const CParamImagen& param)
    : CControlGrafico(grupo, padre, param)
{
    setNumFrames(1);
    setFrame(0);
    // A file name takes precedence. Without one the slot is built from the description, which
    // leaves the slot empty if the description has no frames.
    if (!param.fichero.empty())
        setImagenFrameTamano(0, param.fichero.c_str(), param.imagenX, param.imagenY);
    else
        setFramesDesdeDesc(0, param.desc);
}

// An img key wins over an IMG_INFO sub-section; with neither, the old picture is dropped.
void Estatico::cargar(CNodoPropiedades* seccion)
{
    if (seccion->tieneClave("img"))
        setImagenFrameTexto(0, seccion->getTexto("img"));
    else if (seccion->tieneHijo("IMG_INFO"))
        cargarFrame(0, seccion->getHijo("IMG_INFO"));
    else
        borrarFrame(0);
}

// ---- button ----

Boton::Boton(CGrupoControles* grupo, CControl* padre) : CControlGrafico(grupo, padre)
{
    // Slots 0, 1 and 2 are the idle, hovered and pressed looks, matching estado_.
    setNumFrames(3);
    setFrame(0);
}

Boton::Boton(CGrupoControles* grupo, CControl* padre, const CParamBoton& param) : CControlGrafico(grupo, padre, param)
{
    setNumFrames(3);
    setFrame(0);
    if (param.reposo.frames.empty())
        borrarFrame(0);
    else
        setFramesDesdeDesc(0, param.reposo);
    setFramesDesdeDesc(1, param.activo);
    setFramesDesdeDesc(2, param.pulsado);
    // A nonzero key turns on ticks at interval 100, so alTick can poll that key.
    if (param.tecla != 0) {
        tecla_ = param.tecla;
        setFlags(getFlags() | CF_TICK);
        setIntervaloTick(100);
    }
    if (!param.etiqueta.texto.empty())
        etiqueta_ = crearEtiqueta(param.etiqueta);
    // The sounds are only pointed to and played here; nothing in this class frees them.
    sonidoActivo_ = param.sonidoActivo;
    sonidoPulsado_ = param.sonidoPulsado;
}

// Each state's image comes from its own key, and a missing key clears that slot. Afterwards the
// button returns to idle. The caption is replaced only when the section has a TEXTO child.
void Boton::cargar(CNodoPropiedades* seccion)
{
    static const char* const kClaves[] = {"reposo", "activo", "pulsado"};
    for (int f = 0; f < 3; ++f) {
        if (seccion->tieneClave(kClaves[f]))
            setImagenFrameTexto(f, seccion->getTexto(kClaves[f]));
        else
            borrarFrame(f);
    }
    if (estado_ != 0) {
        estado_ = 0;
        setFrame(0);
    }
    if (Texto* etiqueta = cargarEtiqueta(seccion))
        cambiarEtiqueta(etiqueta_, etiqueta);
}

void Boton::setTexto(const char* texto)
{
    if (etiqueta_ != nullptr)
        etiqueta_->setTexto(texto);
}

void Boton::alEntrarRaton(CEventoControl*)
{
    // Hovering always shows slot 1 and plays the hover sound when one is set.
    estado_ = 1;
    setFrame(1);
    if (sonidoActivo_ != nullptr)
        sonidoActivo_->reproducir(false);
}

void Boton::alSalirRaton(CEventoControl*)
{
    if (estado_ != 0) {
        estado_ = 0;
        setFrame(0);
    }
}

void Boton::pulsado()
{
    if (estado_ != 2) {
        estado_ = 2;
        setFrame(2);
    }
}

// A release only counts as a click when it follows a press on this button, so a press that began
// elsewhere does nothing. A click returns to the hover look, sends EV_BOTON_PULSADO with getDato()
// as its value, then plays the click sound.
void Boton::soltado()
{
    if (estado_ != 2)
        return;
    estado_ = 1;
    setFrame(1);
    CEventoControl e;
    e.codigo = EV_BOTON_PULSADO;
    e.id = getId();
    e.control = this;
    e.nombre = getNombre();
    e.valor = getDato();
    enviarEvento(e);
    if (sonidoPulsado_ != nullptr)
        sonidoPulsado_->reproducir(false);
}

void Boton::alPulsar(CEventoControl*)
{
    pulsado();
}

void Boton::alSoltar(CEventoControl*)
{
    soltado();
}

void Boton::alTick(CEventoControl* e)
{
    // Ticks addressed to other controls are ignored. While the key stays down, ticks alternate
    // between press and release, so ticks 1 to 4 held give press, click, press, click. Letting go
    // resets the toggle, so the next hold starts with a press.
    if (e == nullptr || e->control != this || tecla_ == 0)
        return;
    CDispositivoEntrada* entrada = getDispositivoEntrada();
    if (entrada != nullptr && entrada->teclaAbajo(tecla_)) {
        if (!teclaPulsada_)
            pulsado();
        else
            soltado();
        teclaPulsada_ = !teclaPulsada_;
    } else {
        teclaPulsada_ = false;
    }
}

// ---- switch ----

Switch::Switch(CGrupoControles* grupo, CControl* padre) : CControlGrafico(grupo, padre)
{
    // Slots 0 to 3 are idle, hovered, on, and on-and-hovered; adding 2 to an off look gives its on
    // counterpart.
    setNumFrames(4);
    setFrame(0);
}

Switch::Switch(CGrupoControles* grupo, CControl* padre, const CParamSwitch& param)
    : CControlGrafico(grupo, padre, param)
{
    setNumFrames(4);
    setFrame(0);
    for (int f = 0; f < 4; ++f)
        setFramesDesdeDesc(f, param.frames[f]);
    if (!param.etiqueta.texto.empty())
        etiqueta_ = crearEtiqueta(param.etiqueta);
}

void Switch::mostrar(int estado)
{
    // Keeps estado_ and the shown slot equal.
    estado_ = estado;
    setFrame(estado);
}

void Switch::cargar(CNodoPropiedades* seccion)
{
    static const char* const kClaves[] = {"reposo", "activo", "pulsado", "pulsado_activo"};
    for (int f = 0; f < 4; ++f) {
        if (seccion->tieneClave(kClaves[f]))
            setImagenFrameTexto(f, seccion->getTexto(kClaves[f]));
        else
            borrarFrame(f);
    }
    // Returns to the idle-off look, while the selected flag itself is left as it was.
    if (estado_ != 0)
        mostrar(0);
    if (Texto* etiqueta = cargarEtiqueta(seccion))
        cambiarEtiqueta(etiqueta_, etiqueta);
}

void Switch::setTexto(const char* texto)
{
    if (etiqueta_ != nullptr)
        etiqueta_->setTexto(texto);
}

// Changes the on state without sending an event. The look keeps its hover part; e.g. hovered-off
// (1) becomes hovered-on (3).
void Switch::setPulsado(bool pulsado)
{
    setSeleccionado(pulsado);
    if (pulsado && (estado_ == 0 || estado_ == 1))
        mostrar(estado_ + 2);
    else if (!pulsado && (estado_ == 2 || estado_ == 3))
        mostrar(estado_ - 2);
}

void Switch::alEntrarRaton(CEventoControl*)
{
    mostrar(getSeleccionado() ? 3 : 1);
}

void Switch::alSalirRaton(CEventoControl*)
{
    mostrar(getSeleccionado() ? 2 : 0);
}

// Every release toggles the switch, with no prior press needed. It shows the hovered look for the
// new state and sends EV_SWITCH_CAMBIADO with valor 1 for on, 0 for off, and getDato() in extra.
void Switch::alSoltar(CEventoControl*)
{
    const bool on = !getSeleccionado();
    setSeleccionado(on);
    mostrar(on ? 3 : 1);
    CEventoControl e;
    e.codigo = EV_SWITCH_CAMBIADO;
    e.id = getId();
    e.control = this;
    e.nombre = getNombre();
    e.valor = on ? 1 : 0;
    e.extra = getDato();
    enviarEvento(e);
}
