#pragma once
// The creation records that screen code fills to build controls without a script, and the picture descriptions
// they carry. Every record owns its data.
#include <cstdint>
#include <string>
#include <vector>

#include "gui/control.h"

class CSonido;

// One piece of a frame: a rectangle of an image file placed at an offset inside the control.
struct CDescTrozo {
    std::string fichero;
    int x = 0;
    int y = 0;
    int ancho = 0;
    int alto = 0;
    int desplX = 0;
    int desplY = 0;
};

struct CDescFrame {
    std::vector<CDescTrozo> trozos;
};

// A picture made of frames of pieces; modoAnimacion as the layer items take it.
struct CDescImagen {
    std::vector<CDescFrame> frames;
    int modoAnimacion = 0;
};

// A picture rectangle (x, y, ancho, alto) of an image file.
struct CInfoImagen {
    std::string fichero;
    int ancho = 0;
    int alto = 0;
    int x = 0;
    int y = 0;
};

// Fitting modes of a text.
constexpr int AJUSTE_NO = 0;
constexpr int AJUSTE_ANCHO = 1;
constexpr int AJUSTE_ALTO = 2;
constexpr int AJUSTE_TODO = 3;

// Highlight effects of a text.
constexpr int EFECTO_NINGUNO = 0;
constexpr int EFECTO_COLOR = 1;
constexpr int EFECTO_REC_LISO = 2;
constexpr int EFECTO_REC_DEGR = 3;

struct CParamTexto : CParamControl {
    // -1: the GUI's default font.
    int fuente = -1;
    std::uint32_t colRep = 0xFFFFFFFF;
    int efAct = EFECTO_NINGUNO;
    std::uint32_t colAct = 0xFFFFFFFF;
    std::uint32_t colAct2 = 0xFF000000;
    int margenes[4] = {0, 0, 0, 0};
    int efSel = EFECTO_NINGUNO;
    std::uint32_t colSel = 0xFFFFFFFF;
    std::uint32_t colSel2 = 0xFF000000;
    int dato = 0;
    bool romperLineas = false;
    std::string texto;
    int ajuste = AJUSTE_NO;
    // 0-8; anything else lays the text out without an alignment pass.
    int centrado = 3;
};

// The caption of a button or switch.
struct CParamEtiqueta {
    std::string texto;
    int fuente = -1;
    std::uint32_t color = 0xFF000000;
    int offX = 0;
    int offY = 0;
};

struct CParamBoton : CParamControl {
    CDescImagen reposo;
    CDescImagen activo;
    CDescImagen pulsado;
    // 0: no keyboard shortcut.
    int tecla = 0;
    // An empty text: no caption.
    CParamEtiqueta etiqueta;
    CSonido* sonidoActivo = nullptr;
    CSonido* sonidoPulsado = nullptr;
};

struct CParamSwitch : CParamControl {
    // reposo, activo, pulsado, pulsado_activo.
    CDescImagen frames[4];
    CParamEtiqueta etiqueta;
};

struct CParamImagen : CParamControl {
    // Not empty: the picture at (x, y) of this file at the control's size; else the description.
    std::string fichero;
    int imagenX = 0;
    int imagenY = 0;
    CDescImagen desc;
};

// The thumb of a scroll bar: its knob's picture.
struct CParamBarra : CParamControl {
    CParamImagen imagen;
};

struct CParamDesplazador : CParamControl {
    bool tieneFondo = true;
    bool tieneBarra = true;
    CParamImagen fondo;
    CParamBoton flechaArriba;
    CParamBoton flechaAbajo;
    CParamBarra barra;
};

// The box's own placement and its text's settings, which its text child takes.
struct CParamEdit : CParamTexto {};

// What every row of a text list is made with.
struct CParamListaTextos : CParamControl {
    int centrado = 3;
    int interlineado = 0;
    // Empty: "Ocr10.dat".
    std::string fuente;
    std::uint32_t colRep = 0xFFFFFFFF;
    int efAct = EFECTO_NINGUNO;
    std::uint32_t colAct = 0xFFFFFFFF;
    std::uint32_t colAct2 = 0xFF000000;
    // Handed to every row as its highlight margins.
    int extra[4] = {0, 0, 0, 0};
    int tipoSel = 3;
    int efSel = EFECTO_NINGUNO;
    std::uint32_t colSel = 0xFFFFFFFF;
    std::uint32_t colSel2 = 0xFF000000;
    // Played (a copy) on a double click; may be null.
    CSonido* sonidoDobleClic = nullptr;
};

struct CColumnaLista {
    int posicion = 0;
    int ancho = 0;
    int centrado = 4;
    // Empty: "Ocr10.dat".
    std::string fuente;
    std::uint32_t color = 0xFF000000;
};

struct CParamMultiLista : CParamControl {
    CParamDesplazador desplazador;
    std::vector<CColumnaLista> columnas;
    int interlineado = 0;
    int efAct = EFECTO_NINGUNO;
    std::uint32_t colAct = 0xFF000000;
    std::uint32_t colAct2 = 0xFF000000;
    int tipoSel = 3;
    int efSel = EFECTO_NINGUNO;
    std::uint32_t colSel = 0xFF000000;
    std::uint32_t colSel2 = 0xFF000A41;
    CSonido* sonidoDobleClic = nullptr;
};

// A picture of the named picture table; an empty name: none.
struct CParamFondo : CParamControl {
    std::string imagen;
};

// The altitude profile's gradient image, as the file layer finds it; an empty name: none.
struct CParamGrafPerfil : CParamControl {
    std::string imagen;
};
