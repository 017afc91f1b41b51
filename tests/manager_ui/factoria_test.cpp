// The control factory: small screen-script entries with their DefControles styles, read back from the creation
// records handed to recording creators; the colour and effect readers; the interface sound table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>

#include "../engine/ondas_prueba.h"
#include "../season/script_texto.h"
#include "engine/sistema_sonido.h"
#include "entorno_manager.h"
#include "manager_ui/colores_script.h"
#include "manager_ui/entorno_script.h"
#include "rutas_pantallas.h"

namespace {

// Prints uppercase hex with no prefix and no leading zeros, so 0x150 gives "150" and 0x01020304
// gives "1020304"; the 16-byte buffer holds the at most eight digits and the terminator.
std::string hex(std::uint32_t v)
{
    char b[16];
    std::snprintf(b, sizeof b, "%X", v);
    return b;
}

// Flattens the fields every control record shares into one line, so one expected string checks
// name, place, anchor, size, flags and tooltip together; " rel" appears only when tamanoRelativo
// is set.
std::string comun(const CParamControl& p)
{
    std::ostringstream s;
    s << "name='" << p.nombre << "' xy=" << p.x << "," << p.y << " cp=" << p.ancla << " " << p.ancho << "x" << p.alto
      << (p.tamanoRelativo ? " rel" : "") << " f=" << hex(p.flags) << " tip='" << p.textoTooltip << "'";
    return s.str();
}

// Writes "m" and the animation mode, then one bracketed group per frame with its pieces joined by
// "; ", each as file, source x,y, size and "@" offset; an image with no frames prints only its
// mode, e.g. "m0".
std::string imagen(const CDescImagen& d)
{
    std::ostringstream s;
    s << "m" << d.modoAnimacion;
    for (const CDescFrame& f : d.frames) {
        s << " [";
        for (std::size_t j = 0; j < f.trozos.size(); ++j) {
            const CDescTrozo& t = f.trozos[j];
            s << (j ? "; " : "") << "'" << t.fichero << "' " << t.x << "," << t.y << " " << t.ancho << "x" << t.alto
              << " @" << t.desplX << "," << t.desplY;
        }
        s << "]";
    }
    return s.str();
}

// Every record the factory hands over, kept by kind; the fonts asked for by name, their index being their place.
struct Grabacion {
    std::vector<CParamBoton> botones;
    std::vector<CParamImagen> imagenes;
    std::vector<CParamTexto> textos;
    std::vector<CParamSwitch> interruptores;
    std::vector<CParamFondo> fondos;
    std::vector<CParamEdit> edits;
    std::vector<CParamMultiLista> listas;
    std::vector<CParamControl> graficas;
    std::vector<CParamGrafPerfil> perfiles;
    // The font creator returns each name's position here, so a record's font index maps back to
    // the name it asked for.
    std::vector<std::string> fuentes;

    // Counts records of all nine kinds; fonts are left out, so entries that only ask for a font
    // still total zero.
    std::size_t total() const
    {
        return botones.size() + imagenes.size() + textos.size() + interruptores.size() + fondos.size() + edits.size() +
               listas.size() + graficas.size() + perfiles.size();
    }
    // A negative or out-of-range index gives "default", which is what the cases print when no FONT
    // reached the record.
    std::string fuente(int i) const { return i >= 0 && i < int(fuentes.size()) ? fuentes[std::size_t(i)] : "default"; }
};

// Each creator copies its record into g by kind and returns nullptr, so no real control is built;
// g is captured by reference and must outlive every call through the returned set. The font
// creator appends on each call, so the same name asked twice gets two indexes.
CCreadoresControles grabadores(Grabacion& g)
{
    CCreadoresControles c;
    c.boton = [&g](const CParamBoton& p, CGrupoControles*, CControl*) -> CControl* {
        g.botones.push_back(p);
        return nullptr;
    };
    c.imagen = [&g](const CParamImagen& p, CGrupoControles*, CControl*) -> CControl* {
        g.imagenes.push_back(p);
        return nullptr;
    };
    c.texto = [&g](const CParamTexto& p, CGrupoControles*, CControl*) -> CControl* {
        g.textos.push_back(p);
        return nullptr;
    };
    c.interruptor = [&g](const CParamSwitch& p, CGrupoControles*, CControl*) -> CControl* {
        g.interruptores.push_back(p);
        return nullptr;
    };
    c.fondo = [&g](const CParamFondo& p, CGrupoControles*, CControl*) -> CControl* {
        g.fondos.push_back(p);
        return nullptr;
    };
    c.edit = [&g](const CParamEdit& p, CGrupoControles*, CControl*) -> CControl* {
        g.edits.push_back(p);
        return nullptr;
    };
    c.multiLista = [&g](const CParamMultiLista& p, CGrupoControles*, CControl*) -> CControl* {
        g.listas.push_back(p);
        return nullptr;
    };
    c.grafica = [&g](const CParamControl& p, CGrupoControles*, CControl*) -> CControl* {
        g.graficas.push_back(p);
        return nullptr;
    };
    c.grafPerfil = [&g](const CParamGrafPerfil& p, CGrupoControles*, CControl*) -> CControl* {
        g.perfiles.push_back(p);
        return nullptr;
    };
    c.fuente = [&g](const std::string& nombre) {
        g.fuentes.push_back(nombre);
        return int(g.fuentes.size()) - 1;
    };
    return c;
}

class FactoriaTest : public entorno_manager::EntornoManager {
protected:
    // Builds the entries in order with the given DefControles; each entry is a screen script's control element.
    Grabacion construir(const std::string& def, const std::vector<std::string>& entradas)
    {
        // The style script is written first, then the environment is built over that path and the
        // sound table path.
        script(rutas::kDefControles, def);
        CEntornoScript entorno(gui, rutas::kDefControles, rutas::kSonidos);
        Grabacion g;
        entorno.setCreadores(grabadores(g));
        // One group holds every entry of the call and is destroyed once all of them are built.
        const int grupo = gui->crearGrupo(1);
        for (const std::string& e : entradas) {
            CControlPantalla registro;
            // Because every recording creator returns nullptr, crearControl is expected to return
            // nullptr too; the record's id and kind are kept in entry order.
            EXPECT_EQ(entorno.crearControl(scriptDeTexto(e), registro, grupo, nullptr, nullptr), nullptr);
            ids.push_back(registro.id);
            tipos.push_back(registro.tipo);
        }
        gui->destruirGrupo(grupo);
        return g;
    }

    // Both lists grow across calls to construir, so a test that builds more than once must clear
    // them between builds.
    std::vector<int> ids;
    std::vector<int> tipos;
};

// One table row: the name streamed on failure, the DefControles text, the entries to build, a
// reader that turns the recording into a string, and the string it must give.
struct Caso {
    const char* nombre;
    const char* def;
    std::vector<std::string> entradas;
    std::function<std::string(const Grabacion&)> leer;
    const char* esperado;
};

TEST_F(FactoriaTest, RegistrosDeCreacion)
{
    // "none" when nothing was recorded keeps a failing case readable instead of reading an empty
    // vector.
    auto texto0 = [](const Grabacion& g) { return g.textos.empty() ? "none" : comun(g.textos.back()); };
    // Prints the common fields and then the three image states in the order reposo, activo,
    // pulsado.
    auto boton = [](const Grabacion& g) {
        if (g.botones.empty())
            return std::string("none");
        const CParamBoton& b = g.botones.back();
        return comun(b) + " | " + imagen(b.reposo) + " | " + imagen(b.activo) + " | " + imagen(b.pulsado);
    };
    // Reads back() without a check, so every case using it must record a button; key and colour
    // print in hex, the font as its name or "default".
    auto etiqueta = [](const Grabacion& g) {
        const CParamBoton& b = g.botones.back();
        return "key=" + hex(unsigned(b.tecla)) + " text='" + b.etiqueta.texto +
               "' font=" + g.fuente(b.etiqueta.fuente) + " at " + std::to_string(b.etiqueta.offX) + "," +
               std::to_string(b.etiqueta.offY) + " c=" + hex(b.etiqueta.color);
    };
    // Effect kinds print in decimal and colours in hex; " wrap" is added only when romperLineas is
    // set.
    auto textoPropio = [](const Grabacion& g) {
        const CParamTexto& t = g.textos.back();
        return "'" + t.texto + "' font=" + g.fuente(t.fuente) + " rep=" + hex(t.colRep) +
               " act=" + std::to_string(t.efAct) + "/" + hex(t.colAct) + "/" + hex(t.colAct2) +
               " sel=" + std::to_string(t.efSel) + "/" + hex(t.colSel) + "/" + hex(t.colSel2) +
               " fit=" + std::to_string(t.ajuste) + " al=" + std::to_string(t.centrado) +
               (t.romperLineas ? " wrap" : "");
    };
    auto edit = [](const Grabacion& g) {
        const CParamEdit& t = g.edits.back();
        return "'" + t.texto + "' font=" + g.fuente(t.fuente) + " rep=" + hex(t.colRep) +
               " fit=" + std::to_string(t.ajuste) + " al=" + std::to_string(t.centrado) +
               (t.romperLineas ? " wrap" : "");
    };
    // Each column prints as posicion+ancho:centrado:fuente:color, fuente being a name string here
    // rather than an index; with no columns the line ends in " cols".
    auto lista = [](const Grabacion& g) {
        const CParamMultiLista& l = g.listas.back();
        std::string s = "sel=" + std::to_string(l.tipoSel) + " sp=" + std::to_string(l.interlineado) +
                        " act=" + std::to_string(l.efAct) + "/" + hex(l.colAct) + "/" + hex(l.colAct2) +
                        " selc=" + std::to_string(l.efSel) + "/" + hex(l.colSel) + "/" + hex(l.colSel2) + " cols";
        for (const CColumnaLista& c : l.columnas)
            s += " " + std::to_string(c.posicion) + "+" + std::to_string(c.ancho) + ":" + std::to_string(c.centrado) +
                 ":" + c.fuente + ":" + hex(c.color);
        return s;
    };
    // "bg " and "thumb " come from the two flags, then the scroll bar's common fields, its up
    // arrow with its resting image and its thumb with its picture.
    auto desplazador = [](const Grabacion& g) {
        const CParamDesplazador& d = g.listas.back().desplazador;
        return std::string(d.tieneFondo ? "bg " : "") + (d.tieneBarra ? "thumb " : "") + comun(d) + " | up " +
               comun(d.flechaArriba) + " " + imagen(d.flechaArriba.reposo) + " | thumb " + comun(d.barra) + " pic " +
               imagen(d.barra.imagen.desc);
    };
    // Only frames[0] and frames[3] are printed; the PULSADO+ACTIVO case shows its image in the
    // second of them.
    auto interruptor = [](const Grabacion& g) {
        const CParamSwitch& w = g.interruptores.back();
        return "'" + w.etiqueta.texto + "' font=" + g.fuente(w.etiqueta.fuente) + " c=" + hex(w.etiqueta.color) +
               " | " + imagen(w.frames[0]) + " | " + imagen(w.frames[3]);
    };

    // PARAM values win over the style's key by key and missing ones take zero, not the style's:
    // style XY [3 4] under PARAM XY [7] gives xy=7,0. Without ESTILO the section's own keys act as
    // defaults. CP codes match on their first four letters, so "B_DERECHA" gives 9 like "B_DE",
    // while an unknown, shorter or lower-case code gives 5 and "NULA" or no CP gives 0. RELSIZE
    // replaces SIZE and sets " rel". Kinds must match exactly, so "boton" and "TEXTO " build
    // nothing.
    const Caso casos[] = {
        {"no MODO anywhere, no CP, no ID", "", {R"(.TIPO "TEXTO" .PARAM [ ])"}, texto0,
            "name='' xy=0,0 cp=0 0x0 f=150 tip=''"},
        {"MODO 0 with TIP", "", {R"(.TIPO "TEXTO" .PARAM [ .MODO 0 .TIP "hint" .ID "T" ])"}, texto0,
            "name='T' xy=0,0 cp=0 0x0 f=804 tip='hint'"},
        {"MODO $150 with TOOLTIP", "", {R"(.TIPO "TEXTO" .PARAM [ .MODO $150 .TOOLTIP "box" ])"}, texto0,
            "name='' xy=0,0 cp=0 0x0 f=C54 tip='box'"},
        {"TIP, TOOLTIP and ID in the style are not read", R"(.TEXTO [ .S [ .TIP "x" .TOOLTIP "y" .ID "n" .MODO 1 ] ])",
            {R"(.TIPO "TEXTO" .PARAM [ .ESTILO "S" ])"}, texto0, "name='' xy=0,0 cp=0 0x0 f=1 tip=''"},
        {"the style gives XY, SIZE, CP and MODO",
            R"(.TEXTO [ .S [ .XY [ 3 4 ] .SIZE [ 50 60 ] .CP "B_DE" .MODO 16 ] ])",
            {R"(.TIPO "TEXTO" .PARAM [ .ESTILO "S" .XY [ 7 ] ])"}, texto0, "name='' xy=7,0 cp=9 50x60 f=10 tip=''"},
        {"section keys are defaults without ESTILO", R"(.TEXTO [ .SIZE [ 11 12 ] .S [ .SIZE [ 1 1 ] ] ])",
            {R"(.TIPO "TEXTO" .PARAM [ ])"}, texto0, "name='' xy=0,0 cp=0 11x12 f=150 tip=''"},
        {"an unknown style name gives no style", R"(.TEXTO [ .SIZE [ 11 12 ] ])",
            {R"(.TIPO "TEXTO" .PARAM [ .ESTILO "Nope" ])"}, texto0, "name='' xy=0,0 cp=0 0x0 f=150 tip=''"},
        {"RELSIZE over SIZE", "", {R"(.TIPO "TEXTO" .PARAM [ .SIZE [ 5 6 ] .RELSIZE [ -10 -20 ] ])"}, texto0,
            "name='' xy=0,0 cp=0 -10x-20 rel f=150 tip=''"},
        {"RELSIZE of zeros", "", {R"(.TIPO "TEXTO" .PARAM [ .RELSIZE [ 0 0 ] ])"}, texto0,
            "name='' xy=0,0 cp=0 0x0 rel f=150 tip=''"},
        {"CP C_CT", "", {R"(.TIPO "TEXTO" .PARAM [ .CP "C_CT" ])"}, texto0, "name='' xy=0,0 cp=5 0x0 f=150 tip=''"},
        {"CP that is no code", "", {R"(.TIPO "TEXTO" .PARAM [ .CP "HERE" ])"}, texto0,
            "name='' xy=0,0 cp=5 0x0 f=150 tip=''"},
        {"CP NULA", "", {R"(.TIPO "TEXTO" .PARAM [ .CP "NULA" ])"}, texto0, "name='' xy=0,0 cp=0 0x0 f=150 tip=''"},
        {"CP B_DE and more", "", {R"(.TIPO "TEXTO" .PARAM [ .CP "B_DERECHA" ])"}, texto0,
            "name='' xy=0,0 cp=9 0x0 f=150 tip=''"},
        {"CP shorter than a code", "", {R"(.TIPO "TEXTO" .PARAM [ .CP "A_I" ])"}, texto0,
            "name='' xy=0,0 cp=5 0x0 f=150 tip=''"},
        {"CP in lower case", "", {R"(.TIPO "TEXTO" .PARAM [ .CP "a_iz" ])"}, texto0,
            "name='' xy=0,0 cp=5 0x0 f=150 tip=''"},
        {"empty PARAM frames fall back to the style's; missing SIZE, UV, XY",
            R"(.BOTON [ .DIR "gfx/" .REPOSO [ .FRAMES [ [ [ .FILE "b.tga" .UV [ 4 5 ] ] [ ] ] ] ] ])",
            {R"(.TIPO "BOTON" .PARAM [ .SIZE [ 30 20 ] .REPOSO [ .FRAMES [ ] .ANIM "CICL" ] ])"}, boton,
            "name='' xy=0,0 cp=0 30x20 f=150 tip='' | m1 ['gfx/b.tga' 4,5 30x20 @0,0; 'gfx/' 0,0 30x20 @0,0] | m0 | "
            "m0"},
        {"pieces fall back to the style's same piece, XY never",
            R"(.BOTON [ .ACTIVO [ .FRAMES [ [ [ .FILE "s.tga" .SIZE [ 9 8 ] .XY [ 5 5 ] ] ] ] ] ])",
            {R"(.TIPO "BOTON" .PARAM [ .ACTIVO [ .ANIM "SECN" .FRAMES [ [ [ .UV [ 1 2 ] ] [ .FILE "t.tga" ] ] ] ] ])"},
            boton, "name='' xy=0,0 cp=0 0x0 f=150 tip='' | m0 | m2 ['s.tga' 1,2 9x8 @0,0; 't.tga' 0,0 0x0 @0,0] | m0"},
        {"ANIM in the style is not read", R"(.BOTON [ .PULSADO [ .ANIM "CICL" .FRAMES [ [ [ .FILE "p" ] ] ] ] ])",
            {R"(.TIPO "BOTON" .PARAM [ ])"}, boton,
            "name='' xy=0,0 cp=0 0x0 f=150 tip='' | m0 | m0 | m0 ['p' 0,0 0x0 @0,0]"},
        {"DIR of the first style never leaks into the second",
            R"(.BOTON [ .A [ .DIR "a/" ] .B [ ] ] .PICTURE [ .P [ .DIR "p/" ] ])",
            {R"(.TIPO "BOTON" .PARAM [ .ESTILO "A" .REPOSO [ .FRAMES [ [ [ .FILE "x" ] ] ] ] ])",
                R"(.TIPO "BOTON" .PARAM [ .ESTILO "B" .DIR "param/" .REPOSO [ .FRAMES [ [ [ .FILE "y" ] ] ] ] ])"},
            [](const Grabacion& g) { return imagen(g.botones[0].reposo) + " then " + imagen(g.botones[1].reposo); },
            "m0 ['a/x' 0,0 0x0 @0,0] then m0 ['y' 0,0 0x0 @0,0]"},
        {"a picture reads IMAGEN with the style's as fallback",
            R"(.PICTURE [ .DIR "p/" .IMAGEN [ .FRAMES [ [ [ .FILE "s" .SIZE [ 2 3 ] ] ] ] ] ])",
            {R"(.TIPO "PICTURE" .PARAM [ .SIZE [ 40 50 ] .IMAGEN [ .FRAMES [ [ [ .UV [ 6 7 ] ] ] ] ] ])"},
            [](const Grabacion& g) { return comun(g.imagenes.back()) + " | " + imagen(g.imagenes.back().desc); },
            "name='' xy=0,0 cp=0 40x50 f=150 tip='' | m0 ['p/s' 6,7 2x3 @0,0]"},
        {"button caption only from PARAM's TEXTO, style lends font, place and colour",
            R"(.BOTON [ .TEXTO [ .FONT "big.dat" .XY [ 3 4 ] .COLOR [ .ARGB [ 255 1 2 3 ] ] .CADENA "style" ] ])",
            {R"(.TIPO "BOTON" .PARAM [ .TECLA "DR_SPACE" .TEXTO [ .CADENA "Go" ] ])"}, etiqueta,
            "key=53 text='Go' font=big.dat at 3,4 c=FF010203"},
        {"a style's TEXTO alone gives no caption", R"(.BOTON [ .TEXTO [ .FONT "big.dat" .CADENA "style" ] ])",
            {R"(.TIPO "BOTON" .PARAM [ .TECLA "DR_X" ])"}, etiqueta, "key=0 text='' font=default at 0,0 c=FF000000"},
        {"a text's defaults", "", {R"(.TIPO "TEXTO" .PARAM [ ])"}, textoPropio,
            "'' font=default rep=FF000000 act=0/FF000000/FF000000 sel=0/FF000000/FF000000 fit=3 al=4"},
        {"a style's SIZE does not fix a text, nor its ALINEADO align it",
            R"(.TEXTO [ .SIZE [ 10 10 ] .FONT "s.dat" .TEXTO [ .ALINEADO "A_IZ" ] .REPOSO [ .ARGB [ 1 2 3 4 ] ] ])",
            {R"(.TIPO "TEXTO" .PARAM [ .BREAK_LINES "_NO_" .TEXTO [ .CADENA "hi" ] ])"}, textoPropio,
            "'hi' font=s.dat rep=1020304 act=0/FF000000/FF000000 sel=0/FF000000/FF000000 fit=3 al=4"},
        {"a text's own SIZE, ALINEADO, BREAK_LINES and effects", R"(.TEXTO [ .SELEC [ .EFECTO "DEGR" ] ])",
            {R"(.TIPO "TEXTO" .PARAM [ .SIZE [ 1 1 ] .FONT "p.dat" .BREAK_LINES "_SI_" .TEXTO [ .ALINEADO "NULA" ]
                .ACTIVO [ .EFECTO "LISO" .ARGB [ 128 0 255 0 ] ] .SELEC [ .ARGB [ 1 1 1 1 ] ] ])"},
            textoPropio, "'' font=p.dat rep=FF000000 act=2/8000FF00/FF000000 sel=3/0/0 fit=0 al=9 wrap"},
        {"BREAK_LINES other than _SI_", "", {R"(.TIPO "TEXTO" .PARAM [ .BREAK_LINES "yes" ])"}, textoPropio,
            "'' font=default rep=FF000000 act=0/FF000000/FF000000 sel=0/FF000000/FF000000 fit=3 al=4"},
        {"background without NOMBRE", R"(.FONDO [ .DIR "f/" ])", {R"(.TIPO "FONDO" .PARAM [ ])"},
            [](const Grabacion& g) { return "'" + g.fondos.back().imagen + "'"; }, "''"},
        {"background NOMBRE behind the style's DIR", R"(.FONDO [ .DIR "f/" .NOMBRE "style.tga" ])",
            {R"(.TIPO "FONDO" .PARAM [ .NOMBRE "bg.tga" ])"},
            [](const Grabacion& g) { return "'" + g.fondos.back().imagen + "'"; }, "'f/bg.tga'"},
        {"columns without POS follow each other", "",
            {R"(.TIPO "MULTI_LISTA" .PARAM [ .COLUMNAS [ [ .ANCHO 30 ] [ .ANCHO 50 .ALINEADO "C_DE" ] [ .ANCHO 10 .FONT "f.dat" .COLOR [ .ARGB [ 255 255 0 0 ] ] ] ] ])"},
            lista,
            "sel=3 sp=0 act=0/FF000000/FF000000 selc=0/FF000000/FF000A41 cols 0+30:4::FF000000 30+50:5::FF000000 "
            "80+10:4:f.dat:FFFF0000"},
        {"columns from a named set, POS and keys per column",
            R"(.COLUMNAS [ .Tabla [ [ .ANCHO 20 .POS 5 ] [ .ANCHO 40 .FONT "c.dat" ] ] ])",
            {R"(.TIPO "MULTI_LISTA" .PARAM [ .TIPOSEL "UNAX" .COLUMNAS [ .ESTILO "Tabla" ] ])"}, lista,
            "sel=2 sp=0 act=0/FF000000/FF000000 selc=0/FF000000/FF000A41 cols 5+20:4::FF000000 20+40:4:c.dat:FF000000"},
        {"an empty COLUMNAS defers to the style's",
            R"(.MULTI_LISTA [ .TIPOSEL "UNA0" .INTERLINEADO 3 .COLUMNAS [ [ .ANCHO 7 ] ] .SELEC [ .EFECTO "LISO" .ARGB [ 255 0 0 9 ] ] ])",
            {R"(.TIPO "MULTI_LISTA" .PARAM [ .COLUMNAS [ ] ])"}, lista,
            "sel=1 sp=3 act=0/FF000000/FF000000 selc=2/FF000009/FF000A41 cols 0+7:4::FF000000"},
        {"selection ACTV", "", {R"(.TIPO "MULTI_LISTA" .PARAM [ .TIPOSEL "ACTV" ])"}, lista,
            "sel=3 sp=0 act=0/FF000000/FF000000 selc=0/FF000000/FF000A41 cols"},
        {"selection that is no code", "", {R"(.TIPO "MULTI_LISTA" .PARAM [ .TIPOSEL "MANY" ])"}, lista,
            "sel=0 sp=0 act=0/FF000000/FF000000 selc=0/FF000000/FF000A41 cols"},
        {"no scroll bar keeps both flags", "", {R"(.TIPO "MULTI_LISTA" .PARAM [ ])"}, desplazador,
            "bg thumb name='' xy=0,0 cp=0 0x0 f=101 tip='' | up name='' xy=0,0 cp=0 0x0 f=101 tip='' m0 | thumb "
            "name='' xy=0,0 cp=0 0x0 f=101 tip='' pic m0"},
        {"a scroll bar's arrows and a thumb without GRAFICO",
            R"(.DESPLAZADOR [ .Fina [ .SIZE [ 12 100 ] ] ] .BOTON [ .DIR "b/" ])",
            {R"(.TIPO "MULTI_LISTA" .PARAM [ .DESPLAZADOR [ .ESTILO "Fina" .FLECHA_ARRIBA [ .SIZE [ 12 12 ] .REPOSO [ .FRAMES [ [ [ .FILE "up" ] ] ] ] ] .BARRA [ .XY [ 0 12 ] ] ] ])"},
            desplazador,
            "thumb name='' xy=0,0 cp=0 12x100 f=150 tip='' | up name='' xy=0,0 cp=0 12x12 f=150 tip='' m0 ['b/up' "
            "0,0 12x12 @0,0] | thumb name='' xy=0,12 cp=0 0x0 f=150 tip='' pic m0"},
        {"an edit box ignores BREAK_LINES and the style's ALINEADO",
            R"(.EDITBOX [ .TEXTO [ .ALINEADO "A_IZ" .FONT "e.dat" ] ])",
            {R"(.TIPO "EDITBOX" .PARAM [ .BREAK_LINES "_SI_" .SIZE [ 9 9 ] .TEXTO [ .CADENA "abc" ] ])"}, edit,
            "'abc' font=e.dat rep=FF000000 fit=0 al=4"},
        {"a switch without TEXTO in PARAM has no text", R"(.SWITCH [ .TEXTO [ .CADENA "s" .FONT "x.dat" ] ])",
            {R"(.TIPO "SWITCH" .PARAM [ .SIZE [ 8 8 ] .PULSADO+ACTIVO [ .FRAMES [ [ [ .FILE "pa" ] ] ] ] ])"},
            interruptor, "'' font=default c=FFFFFFFF | m0 | m0 ['pa' 0,0 8x8 @0,0]"},
        {"a switch's caption", R"(.SWITCH [ .TEXTO [ .FONT "x.dat" ] ])",
            {R"(.TIPO "SWITCH" .PARAM [ .TEXTO [ .CADENA "On" ] ])"}, interruptor,
            "'On' font=x.dat c=FFFFFFFF | m0 | m0"},
        {"GRAF_PERFIL styles sit among SWITCH's, the gradient without DIR",
            R"(.SWITCH [ .DIR "d/" .Perfil [ .SIZE [ 300 100 ] .IMGDGR "grad.tga" ] ] .GRAF_PERFIL [ .Perfil [ .SIZE [ 1 1 ] ] ])",
            {R"(.TIPO "GRAF_PERFIL" .PARAM [ .ESTILO "Perfil" ])"},
            [](const Grabacion& g) { return comun(g.perfiles.back()) + " '" + g.perfiles.back().imagen + "'"; },
            "name='' xy=0,0 cp=0 300x100 f=150 tip='' 'grad.tga'"},
        {"a chart", R"(.GRAFICA [ .SIZE [ 200 80 ] ])", {R"(.TIPO "GRAFICA" .PARAM [ .ID "G" ])"},
            [](const Grabacion& g) { return comun(g.graficas.back()); }, "name='G' xy=0,0 cp=0 200x80 f=150 tip=''"},
        {"CAJA_LISTA, lower-case kinds, no PARAM and no TIPO build nothing", ".TEXTO [ ]",
            {R"(.TIPO "CAJA_LISTA" .PARAM [ ])", R"(.TIPO "boton" .PARAM [ ])", R"(.TIPO "TEXTO")", R"(.PARAM [ ])",
                R"(.TIPO "TEXTO " .PARAM [ ])"},
            [](const Grabacion& g) { return std::to_string(g.total()); }, "0"},
    };
    // construir appends to ids and tipos, so they are emptied before each case; the case name is
    // streamed on failure to show which row broke.
    for (const Caso& c : casos) {
        ids.clear();
        tipos.clear();
        const Grabacion g = construir(c.def, c.entradas);
        EXPECT_EQ(c.leer(g), c.esperado) << c.nombre;
    }
}

TEST_F(FactoriaTest, IdsYTiposDeCadaClase)
{
    // One control of each kind in one build, CAJA_LISTA last because it has no builder.
    const Grabacion g = construir(
        "", {R"(.TIPO "BOTON" .PARAM [ ])", R"(.TIPO "FONDO" .PARAM [ ])", R"(.TIPO "PICTURE" .PARAM [ ])",
                R"(.TIPO "TEXTO" .PARAM [ ])", R"(.TIPO "EDITBOX" .PARAM [ ])", R"(.TIPO "MULTI_LISTA" .PARAM [ ])",
                R"(.TIPO "SWITCH" .PARAM [ ])", R"(.TIPO "GRAFICA" .PARAM [ ])", R"(.TIPO "GRAF_PERFIL" .PARAM [ ])",
                R"(.TIPO "CAJA_LISTA" .PARAM [ ])"});
    // Kinds follow entry order 1 to 9, with CAJA_LISTA recorded as 0.
    EXPECT_THAT(tipos, ::testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 0));
    EXPECT_EQ(ids.back(), -1) << "nothing is written for a kind without a builder";
    // The last entry is skipped: it is the builder-less one checked above to stay -1.
    for (std::size_t i = 0; i + 1 < ids.size(); ++i)
        EXPECT_GE(ids[i], 100000) << i;
    // The id written to the control record is the same one each creator received.
    EXPECT_EQ(g.graficas.back().id, ids[7]);
    EXPECT_EQ(g.perfiles.back().id, ids[8]);
    EXPECT_EQ(g.botones.back().id, ids[0]);
    // The list asks a further id for its scroll bar, and the scroll bar one for each of its three parts.
    EXPECT_EQ(g.listas.back().desplazador.id, 0) << "no DESPLAZADOR: the record as constructed";
    // The switch is built right after the list, and its id lies two past the list's.
    EXPECT_EQ(ids[6], ids[5] + 2);
}

TEST_F(FactoriaTest, ColoresYEfectos)
{
    struct CasoEfecto {
        const char* control;
        const char* estilo;
        int tipo;
        std::uint32_t c1;
        std::uint32_t c2;
    };
    // The control's effect and ARGB win over the style's: an unknown "XX" gives kind 0 rather than
    // the style's LISO. Names match on four letters, so "LISOS" is LISO (2) and "LIS" is nothing.
    // Each ARGB part keeps its low byte: 300 gives 0x2C and -1 gives 0xFF. A three-part ARGB
    // leaves the last byte 0, [9 9 9] giving 0x09090900. c2 keeps its incoming value except for
    // DEGR, which reads a second colour, and CCOL, which sets it to 0.
    const CasoEfecto casos[] = {
        {R"(.EFECTO "DEGR" .ARGB [ [ 255 255 0 0 ] [ 255 0 0 255 ] ])", "", 3, 0xFFFF0000, 0xFF0000FF},
        {R"(.EFECTO "CCOL" .ARGB [ [ 1 2 3 4 ] ])", "", 1, 0x01020304, 0},
        {R"(.EFECTO "LISO" .ARGB [ 128 0 255 0 ])", "", 2, 0x8000FF00, 0x12345678},
        {R"(.EFECTO "NOEF" .ARGB [ 300 0 0 0 ])", "", 0, 0x2C000000, 0x12345678},
        {R"(.EFECTO "XX")", R"(.EFECTO "LISO" .ARGB [ 1 1 1 1 ])", 0, 0xFF000000, 0x12345678},
        {R"(.EFECTO "LIS")", "", 0, 0xFF000000, 0x12345678},
        {"", R"(.EFECTO "LISOS" .ARGB [ $FF $10 -1 7 ])", 2, 0xFF10FF07, 0x12345678},
        {R"(.ARGB [ 1 2 3 4 ])", R"(.ARGB [ 9 9 9 9 ])", 0, 0x01020304, 0x12345678},
        {"", R"(.ARGB [ 9 9 9 ])", 0, 0x09090900, 0x12345678},
        {"", "", 0, 0xFF000000, 0x12345678},
    };
    // Starting values of -1 and 0x12345678 make visible which outputs leerEfectoControl writes and
    // which it leaves alone.
    for (const CasoEfecto& c : casos) {
        int tipo = -1;
        std::uint32_t c1 = 0x12345678;
        std::uint32_t c2 = 0x12345678;
        leerEfectoControl(scriptDeTexto(c.control), scriptDeTexto(c.estilo), tipo, c1, c2);
        EXPECT_EQ(tipo, c.tipo) << c.control << " / " << c.estilo;
        EXPECT_EQ(c1, c.c1) << c.control << " / " << c.estilo;
        EXPECT_EQ(c2, c.c2) << c.control << " / " << c.estilo;
    }
    // An empty node reads as colour 0, not the 0xFF000000 that leerEfectoControl gives with
    // nothing set.
    EXPECT_EQ(leerARGB(CNodoScript()), 0u);
}

TEST_F(FactoriaTest, TablaDeSonidos)
{
    usarMezclaManual(true);
    ASSERT_TRUE(crearSistemaSonido(1, nullptr, 1, 44100, 4));
    // A 64-frame silent stereo 16-bit 44100 Hz file, enough to load as a sound.
    tmp.escribir("snd/clic.wav",
        ondaWav(formatoPcm(2, 16, 44100), datosEstereo(
                                              64, [](unsigned) { return 0; }, [](unsigned) { return 0; })));
    // Maps the temporary snd folder under the "snd/" prefix so the table's "snd/clic.wav" paths
    // resolve there.
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "snd/").c_str(), "snd/"));
    // Five entries: two good ones, one with no file, one whose file does not exist, and one whose
    // name is a list instead of a string.
    script(rutas::kSonidos, R"(.SONIDOS [ [ "Clic" "snd/clic.wav" ] [ "NombreDeVeinteLetras" "snd/clic.wav" ]
        [ "Mudo" ] [ "Roto" "snd/none.wav" ] [ [ 1 ] "snd/clic.wav" ] ])");
    {
        CTablaSonidosUI tabla;
        ASSERT_TRUE(tabla.cargar(rutas::kSonidos));
        // All five stay as entries, even those no name lookup finds.
        ASSERT_EQ(tabla.numEntradas(), 5);
        EXPECT_NE(tabla.buscar("Clic"), nullptr);
        EXPECT_EQ(tabla.buscar("clic"), nullptr) << "names are case-sensitive";
        // Names are cut to 15 characters, so the 20-letter name is stored and found only as
        // "NombreDeVeinteL".
        EXPECT_EQ(tabla.getNombre(1), "NombreDeVeinteL");
        EXPECT_EQ(tabla.buscar("NombreDeVeinteLetras"), nullptr);
        EXPECT_NE(tabla.buscar("NombreDeVeinteL"), nullptr);
        // An entry with no file or an unloadable one cannot be found by name.
        EXPECT_EQ(tabla.buscar("Mudo"), nullptr);
        EXPECT_EQ(tabla.buscar("Roto"), nullptr);
        // The entry whose name is not a string gets an empty name yet keeps its sound.
        EXPECT_EQ(tabla.getNombre(4), "");
        EXPECT_EQ(tabla.buscar(nullptr), nullptr);
        // Three sounds are live: "Clic", the shortened name and the nameless entry; "Mudo" and
        // "Roto" hold none.
        EXPECT_EQ(getSistemaSonido()->numSonidos(), 3) << "a nameless entry keeps its sound";

        // A button takes its sounds from the table by name.
        script(rutas::kDefControles, R"(.BOTON [ .SNDPUL "Clic" ])");
        CEntornoScript entorno(gui, rutas::kDefControles, rutas::kSonidos);
        Grabacion g;
        entorno.setCreadores(grabadores(g));
        const int grupo = gui->crearGrupo(1);
        CControlPantalla registro;
        entorno.crearControl(
            scriptDeTexto(R"(.TIPO "BOTON" .PARAM [ .SNDACT "Clic" ])"), registro, grupo, nullptr, nullptr);
        ASSERT_EQ(g.botones.size(), 1u);
        EXPECT_EQ(g.botones[0].sonidoActivo, entorno.getSonidos()->buscar("Clic"));
        EXPECT_EQ(g.botones[0].sonidoPulsado, entorno.getSonidos()->buscar("Clic"));
        entorno.crearControl(
            scriptDeTexto(R"(.TIPO "MULTI_LISTA" .PARAM [ .SNDDBCL "Nada" ])"), registro, grupo, nullptr, nullptr);
        // A name missing from the table leaves the sound null.
        EXPECT_EQ(g.listas[0].sonidoDobleClic, nullptr);
    }
    // Leaving the block destroyed both the table and the environment, and the sound system count
    // is back to zero.
    EXPECT_EQ(getSistemaSonido()->numSonidos(), 0) << "the tables gave their sounds back";
    {
        CTablaSonidosUI tabla;
        // A script without a SONIDOS section fails to load, as does a missing file, and the table
        // stays empty.
        script(rutas::kSonidos, ".OTRA [ ]");
        EXPECT_FALSE(tabla.cargar(rutas::kSonidos));
        EXPECT_FALSE(tabla.cargar("scripts/manager/none.sb"));
        EXPECT_EQ(tabla.numEntradas(), 0);
    }
    // The sound system is torn down before manual mixing is switched off, the reverse of the setup
    // order.
    destruirSistemaSonido();
    usarMezclaManual(false);
}

} // namespace
