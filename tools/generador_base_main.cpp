#include "tools/generador_base_main.h"

#include <algorithm>
#include <string>

#include "season/base_datos_juego.h"
#include "season/registros_bd.h"

namespace {

constexpr int kMaxBotones = 32;
// Team buttons: 128 x 32 skin faces, five to a row, 8 pixels apart, from below the menu bar.
constexpr int kColumnas = 5;
constexpr int kAnchoBoton = 128;
constexpr int kAltoBoton = 32;
constexpr int kHueco = 8;
constexpr int kX0 = (800 - (kColumnas * kAnchoBoton + (kColumnas - 1) * kHueco)) / 2;
constexpr int kY0 = 96;
// The lists end above the page's buttons.
constexpr int kFinListas = 516;

std::string n(int v)
{
    return std::to_string(v);
}

// A script text holds no quote of its own.
std::string limpio(const char* texto)
{
    std::string s = texto != nullptr ? texto : "";
    std::replace(s.begin(), s.end(), '"', '\'');
    return s;
}

std::string boton(const std::string& id, int x, int y, const std::string& texto, const char* tip)
{
    std::string s = "  [ .TIPO \"BOTON\" .PARAM [ .ID \"" + id + "\" .XY [ " + n(x) + " " + n(y) +
                    " ] .SIZE [ 128 32 ]";
    if (tip != nullptr)
        s += std::string(" .TIP \"") + tip + "\"";
    return s + " .TEXTO [ .CADENA \"" + texto + "\" ] ] ]\n";
}

std::string texto(const char* id, const char* estilo, int x, int y, int ancho, const std::string& cadena)
{
    return std::string("  [ .TIPO \"TEXTO\" .PARAM [ .ID \"") + id + "\" .ESTILO \"" + estilo + "\" .XY [ " + n(x) +
           " " + n(y) + " ] .SIZE [ " + n(ancho) + " 24 ] .TEXTO [ .CADENA \"" + cadena +
           "\" .ALINEADO \"C_IZ\" ] ] ]\n";
}

// A flag column and a name column, as the database record rows fill them.
std::string lista(const char* id, int x, int y, int ancho, int alto, const char* tip)
{
    return std::string("  [ .TIPO \"MULTI_LISTA\" .PARAM [ .ID \"") + id + "\" .XY [ " + n(x) + " " + n(y) +
           " ] .SIZE [ " + n(ancho) + " " + n(alto) + " ] .INTERLINEADO 2 .TIP \"" + tip +
           "\"\n      .COLUMNAS [ [ .ANCHO 32 .ALINEADO \"C_CT\" ] [ .ANCHO " + n(ancho - 52) +
           " .ALINEADO \"C_IZ\" .FONT \"ocr12.dat\" .COLOR [ .ARGB [ 255 240 240 240 ] ] ] ] ] ]\n";
}

} // namespace

std::string componerBaseMain(const CBaseDatosJuego& bd)
{
    std::string s = "# Generated at build time from the game database: do not edit. Button n stands for the team n\n"
                    "# places from the end of the database's team table; the layout follows docs/manager-look.md.\n"
                    ".CONTROLES [\n";
    s += "  [ .TIPO \"FONDO\" .PARAM [ .ID \"Fondo\" .XY [ 0 0 ] .SIZE [ 800 600 ] .NOMBRE \"fondo_pagina.tga\" ] ]\n";
    s += "  [ .TIPO \"TEXTO\" .PARAM [ .ID \"Titulo\" .ESTILO \"Titulo\" .XY [ 16 12 ] .SIZE [ 768 32 ]"
         " .TEXTO [ .CADENA \"Database\" .ALINEADO \"C_IZ\" ] ] ]\n";
    s += texto("Indicacion", "Suave", 16, 60, 768, "Choose a team, then a rider or a director.");
    const int total = bd.numEquipos();
    const int botones = std::min(total, kMaxBotones);
    for (int b = 1; b <= botones; ++b) {
        const CEquipoBD* e = bd.equipoEn(total - b);
        const int i = b - 1;
        const int x = kX0 + (i % kColumnas) * (kAnchoBoton + kHueco);
        const int y = kY0 + (i / kColumnas) * (kAltoBoton + kHueco);
        s += boton(n(b), x, y, limpio(e->getNombreCorto()), "Shows this team's riders and directors");
    }
    const int filas = (botones + kColumnas - 1) / kColumnas;
    const int y = kY0 + filas * (kAltoBoton + kHueco) + 4;
    s += texto("EtiquetaEquipo", "Suave", 16, y, 120, "Team");
    s += texto("NombreEq", "Normal", 136, y, 648, "");
    const int yListas = y + 32;
    s += texto("EtiquetaCorredores", "Suave", 16, yListas, 360, "Riders");
    s += texto("EtiquetaDirectores", "Suave", 408, yListas, 360, "Team directors");
    const int alto = std::max(48, kFinListas - (yListas + 24));
    s += lista("CORREDORES", 16, yListas + 24, 376, alto, "Choose a rider, then Rider");
    s += lista("DIRECTORES", 408, yListas + 24, 376, alto, "Choose a director, then Director");
    s += boton("InfoEquipo", 16, 528, "Team", "Shows the team's card");
    s += boton("InfoCorredor", 160, 528, "Rider", "Shows the chosen rider's page");
    s += boton("InfoDirector", 304, 528, "Director", "Shows the chosen director's page");
    s += boton("Main", 656, 528, "Main menu", "Back to the main menu");
    return s + "]\n";
}
