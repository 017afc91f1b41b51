#pragma once
// The dialogs' bitmap font, compiled in (tools/fuente_dialogo bakes it at build time): 8-bit coverage per
// pixel for every Windows-1252 character.
#include <string_view>

namespace plataforma {

struct GlifoDialogo {
    short avance;    // pen advance in pixels
    short ancho;     // coverage rows of ancho bytes
    short alto;
    short izquierda; // from the pen to the first column
    short arriba;    // from the baseline up to the first row
    unsigned inicio; // first byte in pixeles
};

struct FuenteDialogo {
    int alto;    // line height
    int ascenso; // from the top of a line to the baseline
    const GlifoDialogo* glifos; // 256, by Windows-1252 byte; a character the font lacks advances 0
    const unsigned char* pixeles;
};

extern const FuenteDialogo kFuenteDialogo;

// Width in pixels of a Windows-1252 text.
int anchoTextoDialogo(std::string_view texto);

} // namespace plataforma
