/*
 * Declares a base control that keeps layer handles for its visual states, and three subclasses
 * built on it. The base owns the layers behind its slots and frees them in its destructor. Each
 * subclass fixes its slot count in its constructors and then calls setFrame as its state changes.
 * Button and switch each hold a raw pointer to a caption child and report user actions with the
 * event codes declared beside them.
 */
#pragma once
// The controls drawn from pictures: up to four frame slots, one per visual state, each the handle of a 2D layer
// item; the button, the switch and the static image choose which slot shows.
#include <cstdint>
#include <string>

#include "gui/param_controles.h"

class CNodoPropiedades;
class CSonido;
class Texto;

// Upper bound on slots per control; the switch uses all four.
constexpr int kMaxFramesControl = 4;

class CControlGrafico : public CControl {
public:
    CControlGrafico(CGrupoControles* grupo, CControl* padre);
    CControlGrafico(CGrupoControles* grupo, CControl* padre, const CParamControl& param);
    ~CControlGrafico() override;

    void dibujar() override;

    void setNumFrames(int n);
    void setFrame(int f);
    void setTrozo(int i);
    void setImagenFrame(int f, const char* fichero, int x, int y, int ancho, int alto);
    void setImagenFrameInfo(int f, const CInfoImagen& info);
    void setImagenFrameTamano(int f, const char* fichero, int x, int y);
    // "file, x, y" with the GUI texture folder in front; a reference without both commas empties the slot.
    void setImagenFrameTexto(int f, const char* referencia);
    int agregarFrameImagen(int f, const char* fichero, int x, int y, int ancho, int alto);
    void borrarFrame(int f);
    void liberarFrames();
    void setFramesDesdeDesc(int f, const CDescImagen& desc);
    void cargarFrame(int f, CNodoPropiedades* seccion);

    int getNumFrames() const { return numFrames_; }
    int getFrameActual() const { return frameActual_; }
    // Unlike frameValido, checks only the array size, so slots beyond getNumFrames() can be
    // queried; -1 means empty or out of range.
    int getCapaFrame(int f) const { return f >= 0 && f < kMaxFramesControl ? frames_[f] : -1; }

protected:
    // Usable slots are 0..numFrames_-1; with numFrames_ at 0, every index is invalid.
    bool frameValido(int f) const { return f >= 0 && f < numFrames_; }
    // The caption child of buttons and switches, from a TEXTO sub-section or a record.
    Texto* crearEtiqueta(const CParamEtiqueta& etiqueta);
    Texto* cargarEtiqueta(CNodoPropiedades* seccion);
    void cambiarEtiqueta(Texto*& actual, Texto* nueva);

private:
    void liberarSlot(int f);

    // 0 means the slot count has not been set yet.
    int numFrames_ = 0;
    // -1 means no slot is selected and nothing is drawn.
    int frameActual_ = -1;
    // Each entry is a layer handle, or -1 for an empty slot.
    int frames_[kMaxFramesControl] = {-1, -1, -1, -1};
};

class Estatico : public CControlGrafico {
public:
    Estatico(CGrupoControles* grupo, CControl* padre);
    Estatico(CGrupoControles* grupo, CControl* padre, const CParamImagen& param);
    void cargar(CNodoPropiedades* seccion) override;
};

// Sent by a button on a completed click.
constexpr int EV_BOTON_PULSADO = 120;

class Boton : public CControlGrafico {
public:
    Boton(CGrupoControles* grupo, CControl* padre);
    Boton(CGrupoControles* grupo, CControl* padre, const CParamBoton& param);

    void cargar(CNodoPropiedades* seccion) override;
    void alEntrarRaton(CEventoControl* e) override;
    void alSalirRaton(CEventoControl* e) override;
    void alPulsar(CEventoControl* e) override;
    void alSoltar(CEventoControl* e) override;
    void alTick(CEventoControl* e) override;

    void setTexto(const char* texto);
    int getEstado() const { return estado_; }
    Texto* getEtiqueta() const { return etiqueta_; }
    int getTecla() const { return tecla_; }

private:
    void pulsado();
    void soltado();

    // 0 idle, 1 hovered, 2 pressed; always equal to the slot shown.
    int estado_ = 0;
    Texto* etiqueta_ = nullptr;
    int tecla_ = 0;
    // Flips on each tick while the key is held.
    bool teclaPulsada_ = false;
    CSonido* sonidoActivo_ = nullptr;
    CSonido* sonidoPulsado_ = nullptr;
};

// Sent by a switch each time a mouse release toggles it.
constexpr int EV_SWITCH_CAMBIADO = 109;

class Switch : public CControlGrafico {
public:
    Switch(CGrupoControles* grupo, CControl* padre);
    Switch(CGrupoControles* grupo, CControl* padre, const CParamSwitch& param);

    void cargar(CNodoPropiedades* seccion) override;
    void alEntrarRaton(CEventoControl* e) override;
    void alSalirRaton(CEventoControl* e) override;
    void alSoltar(CEventoControl* e) override;

    void setPulsado(bool pulsado);
    bool getPulsado() const { return getSeleccionado(); }
    void setTexto(const char* texto);
    int getEstado() const { return estado_; }
    Texto* getEtiqueta() const { return etiqueta_; }

private:
    void mostrar(int estado);

    // 0 to 3, the same number as the slot shown.
    int estado_ = 0;
    Texto* etiqueta_ = nullptr;
};
