#pragma once
// The control factory: builds controls from the CONTROL sections of a GUI definition script, or from creation
// records filled by screen code, and attaches each to its parent control or its group.
#include <cstdint>
#include <string>

#include "gui/param_controles.h"

class CNodoPropiedades;

using CreadorScript = CControl* (*)(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre);

struct TipoControl {
    const char* nombre;
    // Null while that control type is not built: its sections build nothing.
    CreadorScript creador;
};

constexpr int kNumTiposControl = 15;
// The "Tipo" names in the order they are compared.
const TipoControl* tiposControl();

// Builds the CONTROL sub-sections of nodo, in order, with their nested CONTROL sections as children.
void construirControles(CNodoPropiedades* nodo, CGrupoControles* grupo, CControl* padre);
// The keys every control section has, then the control's own cargar.
void cargarPropiedadesComunes(CControl* control, CNodoPropiedades* seccion);
// "name, a, b": the name runs to the first comma as written; false when a comma is missing.
bool leerNombreYDosEnteros(const char* texto, std::string& nombre, int* a, int* b);

// Script value readers: a missing or unreadable key gives the default (an unreadable one is reported).
int leerEnteroClave(CNodoPropiedades* seccion, const char* clave, int defecto);
// ARGB colours as signed (-16777216) or unsigned (4278190080) decimal.
std::uint32_t leerColorClave(CNodoPropiedades* seccion, const char* clave, std::uint32_t defecto);
// The "texto" key, else the localised text of the "textoFli" code, else empty.
std::string leerTextoClave(CNodoPropiedades* seccion);
// The font of the "font" key (or the default name) in the font table; -1 when it cannot be had.
int leerFuenteClave(CNodoPropiedades* seccion, const char* defecto);
// Attaches a new control to its parent, else to its group.
void adjuntarControl(CControl* control, CGrupoControles* grupo, CControl* padre);

CControl* crearBoton(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre);
CControl* crearEstatico(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre);
CControl* crearTexto(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre);
CControl* crearSwitch(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre);

class Boton;
class Estatico;
class Texto;
class Switch;
Boton* crearBotonParam(const CParamBoton& param, CGrupoControles* grupo, CControl* padre);
Estatico* crearEstaticoParam(const CParamImagen& param, CGrupoControles* grupo, CControl* padre);
Texto* crearTextoParam(const CParamTexto& param, CGrupoControles* grupo, CControl* padre);
Switch* crearSwitchParam(const CParamSwitch& param, CGrupoControles* grupo, CControl* padre);
