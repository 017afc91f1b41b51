#pragma once
// Every key the race AI reads from its tuning file, with the kind of value it takes and a wide sane range: a
// check that the file is complete and not absurd, not a calibration.
#include <span>
#include <string>

class CInitFile;

enum class TipoClaveIA : int { ENTERA, REAL, TEXTO };

struct TClaveIA {
    const char* clave;
    TipoClaveIA tipo;
    double minimo; // inclusive; unused for text
    double maximo;
};

std::span<const TClaveIA> clavesIA();

// The first fault of one key: missing, not a number of its kind, empty text or out of range; empty when fine.
std::string comprobarClaveIA(const CInitFile& fichero, const TClaveIA& clave);
