#pragma once
// The form of an events script, shared by the race's loader and the tools that check a script before a race:
//   // a comment to the end of its line
//   EN TIEMPO 30 HACER:        a timed block: its actions run at AI step 30
//   ATACAR 0 3 4               an action: its name and the rest of its line
//   NOLOG CORTE 0 8            an action whose result is not logged
//   FIN
//   EN EVENTO LLEGADA HACER:   an eventual block: its actions run at every AI event of that type
//   SPRINT 0
//   FIN
//   ##                         the end: nothing after it is read
#include <string>

class CTokenizador;

// The AI event type names a script may wait for; the position is the type code.
inline constexpr const char* kNombresEventoSuceso[] = {"NULO", "CRE_GRUPOS", "SEP_GRUPOS", "FUS_GRUPOS",
    "ANTES_FUS_GRUPOS", "ELIMINACION_GRUPO", "SPRINT", "ATAQUE", "DESCUELGUE", "LLEGADA", "LLEGADAFINAL", "GRUPOVACIO",
    "ULTIMO"};
// The code of a name; 0 for an unknown one.
int tipoEventoSuceso(const std::string& nombre);

struct TLineaSuceso {
    std::string nombre;     // the action ("CORTE", "ATACAR" ...)
    std::string parametros; // the rest of its line
    bool log = true;        // false when the line began with "NOLOG"
};

// Told what a script holds, in text order; every action belongs to the block read last. Positions are offsets in
// the text.
class COyenteGuion {
public:
    virtual ~COyenteGuion() = default;
    virtual void bloqueTemporal(int tiempo, int posicion) = 0;
    virtual void bloqueEventual(const std::string& evento, int posicion) = 0;
    virtual void accion(const TLineaSuceso& linea) = 0;
};

struct TFalloGuion {
    int posicion = 0;          // where the text stops making sense
    const char* esperado = ""; // what should have stood there
};

// From the tokenizer's position to the end of the text or "##". False at the first fault of form, `fallo` (may be
// null) saying where and what was expected; what was read before it has been told.
bool leerGuionSucesos(CTokenizador& t, COyenteGuion& oyente, TFalloGuion* fallo = nullptr);

// A script's text checked for a tool that must refuse what a race would pass over: false with the line of the
// first fault (from 1) and what it is. Besides what stops the loader, an unknown event name (its block would never
// run), timed actions that would never run or run at a later step than written, and a NUL byte (the loader stops
// reading there) are faults.
bool comprobarGuionSucesos(const std::string& texto, int& linea, std::string& error);
