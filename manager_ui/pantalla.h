#pragma once
// The manager screens' bases: the navigator through which a screen asks for another screen or a dialog and finds
// its controls, the screen base with its defaults, and the common base that shows tooltips in a "Tip" text.
#include "manager_ui/valor_pantalla.h"

class CControl;
class CEventoControl;
class CTemporada;
class Texto;

// The kind codes of a screen's controls, as the control factory records them; screens find controls by name and
// one of these.
enum TipoControlPantalla : int {
    TC_NINGUNO = 0,
    TC_BOTON = 1,
    TC_FONDO = 2,
    TC_PICTURE = 3,
    TC_TEXTO = 4,
    TC_EDITBOX = 5,
    TC_MULTI_LISTA = 6,
    TC_SWITCH = 7,
    TC_GRAFICA = 8,
    TC_GRAF_PERFIL = 9,
};

// Requests are queued and carried out at the start of a later frame, one a frame, the newest first. Screens name
// each other by script path, compared ignoring letter case.
class CNavegadorPantallas {
public:
    virtual ~CNavegadorPantallas() = default;
    virtual void abrirDialogo(const char* ruta, CValorPantalla parametro, int contexto) = 0;
    virtual void irA(const char* ruta, CValorPantalla parametro) = 0;
    virtual void cerrarDialogo(CValorPantalla resultado) = 0;
    // The first control of screen indice, in build order, of that kind whose name equals nombre ignoring case (a
    // control without a name has the name ""); null when there is none. Every caller checks the result.
    virtual CControl* buscarControl(int indice, const char* nombre, int tipo) = 0;

    void irA(const char* ruta) { irA(ruta, CValorPantalla()); }
    void cerrarDialogo(int resultado) { cerrarDialogo(CValorPantalla(resultado)); }
    // buscarControl with the control's class as well: null when the control is of another class.
    template <class T>
    T* buscar(int indice, const char* nombre, int tipo)
    {
        return dynamic_cast<T*>(buscarControl(indice, nombre, tipo));
    }
};

class CPantalla {
public:
    CPantalla() = default;
    CPantalla(const CPantalla&) = delete;
    CPantalla& operator=(const CPantalla&) = delete;
    virtual ~CPantalla() = default;

    virtual bool setIndice(int indice)
    {
        indice_ = indice;
        return true;
    }
    // Once, at shut-down, before the screen is deleted.
    virtual void liberar() {}
    // The screen becomes current; it owns the parameter.
    virtual bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) = 0;
    virtual bool onSalir() { return true; }
    // Every frame while current, in the first frame pass.
    virtual void update() {}
    // Second frame pass while current: drawn under the screen's controls.
    virtual void dibujar() {}
    virtual void dibujarTercerPase() {}
    virtual void onEvento(const CEventoControl& evento) = 0;
    // A dialog this screen opened closed: its result (now this screen's) and the context given when it opened.
    virtual void onResultadoDialogo(CValorPantalla resultado, int contexto)
    {
        (void)resultado;
        (void)contexto;
    }

    int getIndice() const { return indice_; }

protected:
    int indice_ = -1;
};

class CPantallaComun : public CPantalla {
public:
    // Keeps navigator and career and looks up the "Tip" text; the parameter is not kept.
    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    // 112 writes the tooltip's text into "Tip", 113 empties it. Derived screens call this first.
    void onEvento(const CEventoControl& evento) override;

protected:
    CNavegadorPantallas* navegador_ = nullptr;
    CTemporada* carrera_ = nullptr;
    // Null when the screen has no "Tip" text.
    Texto* tip_ = nullptr;
};
