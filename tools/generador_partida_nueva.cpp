#include "tools/generador_partida_nueva.h"

#include <algorithm>
#include <string>

#include "season/base_datos_juego.h"
#include "season/registros_bd.h"

namespace {

// Team buttons: 128 x 32 skin faces, five to a row, 8 pixels apart, from below the menu bar.
constexpr int kColumnas = 5;
constexpr int kAnchoBoton = 128;
constexpr int kAltoBoton = 32;
constexpr int kHueco = 8;
constexpr int kX0 = (800 - (kColumnas * kAnchoBoton + (kColumnas - 1) * kHueco)) / 2;
constexpr int kY0 = 104;

// A script text holds no quote of its own.
std::string limpio(const char* texto)
{
    std::string s = texto != nullptr ? texto : "";
    std::replace(s.begin(), s.end(), '"', '\'');
    return s;
}

std::string boton(const std::string& id, int x, int y, const std::string& texto, const char* tip)
{
    std::string s = "  [ .TIPO \"BOTON\" .PARAM [ .ID \"" + id + "\" .XY [ " + std::to_string(x) + " " +
                    std::to_string(y) + " ] .SIZE [ 128 32 ]";
    if (tip != nullptr)
        s += std::string(" .TIP \"") + tip + "\"";
    return s + " .TEXTO [ .CADENA \"" + texto + "\" ] ] ]\n";
}

std::string texto(const char* id, const char* estilo, int x, int y, int ancho, const std::string& cadena)
{
    return std::string("  [ .TIPO \"TEXTO\" .PARAM [ .ID \"") + id + "\" .ESTILO \"" + estilo + "\" .XY [ " +
           std::to_string(x) + " " + std::to_string(y) + " ] .SIZE [ " + std::to_string(ancho) +
           " 24 ] .TEXTO [ .CADENA \"" + cadena + "\" .ALINEADO \"C_IZ\" ] ] ]\n";
}

} // namespace

std::string componerPartidaNueva(CBaseDatosJuego& bd)
{
    std::string s = "# Generated at build time from the game database: do not edit. One button per team, named by the\n"
                    "# team's id; the layout follows docs/manager-look.md.\n.CONTROLES [\n";
    s += "  [ .TIPO \"FONDO\" .PARAM [ .ID \"Fondo\" .XY [ 0 0 ] .SIZE [ 800 600 ] .NOMBRE \"fondo_pagina.tga\" ] ]\n";
    s += "  [ .TIPO \"TEXTO\" .PARAM [ .ID \"Titulo\" .ESTILO \"Titulo\" .XY [ 16 12 ] .SIZE [ 768 32 ]"
         " .TEXTO [ .CADENA \"New career\" .ALINEADO \"C_IZ\" ] ] ]\n";
    s += texto("Indicacion", "Normal", 16, 60, 768, "Choose your team, then your manager name.");
    int n = 0;
    for (CEquipoBD* e = bd.primerEquipo(); e != nullptr; e = bd.siguienteEquipo(), ++n) {
        const int x = kX0 + (n % kColumnas) * (kAnchoBoton + kHueco);
        const int y = kY0 + (n / kColumnas) * (kAltoBoton + kHueco);
        s += boton(std::to_string(e->getId()), x, y, limpio(e->getNombreCorto()), nullptr);
    }
    const int filas = (n + kColumnas - 1) / kColumnas;
    const int y = kY0 + filas * (kAltoBoton + kHueco) + 16;
    s += texto("EtiquetaEquipo", "Suave", kX0, y, 160, "Team");
    s += texto("NombreEq", "Normal", kX0 + 168, y, 400, "");
    s += texto("EtiquetaNombre", "Suave", kX0, y + 44, 160, "Manager name");
    s += "  [ .TIPO \"PICTURE\" .PARAM [ .ID \"Campo\" .XY [ " + std::to_string(kX0 + 168) + " " +
         std::to_string(y + 36) + " ] .SIZE [ 256 32 ] .IMAGEN [ .FRAMES [ [ [ .FILE \"piel.tga\" .UV [ 0 32 ] ] ] ] ] ] ]\n";
    s += "  [ .TIPO \"EDITBOX\" .PARAM [ .ID \"EditNombre\" .XY [ " + std::to_string(kX0 + 176) + " " +
         std::to_string(y + 36) + " ] .SIZE [ 240 32 ] .TIP \"Type the name of the team's manager\""
         " .TEXTO [ .CADENA \"\" .ALINEADO \"C_IZ\" ] ] ]\n";
    s += boton("InfoEquipo", 96, 528, "Team card", "Shows the chosen team's card");
    s += boton("Cargar", 240, 528, "Load", "Loads a saved career");
    s += boton("Abortar", 384, 528, "Back", "Back to the main menu");
    s += boton("Continuar", 576, 528, "Start", "Starts the career with the chosen team");
    return s + "]\n";
}
