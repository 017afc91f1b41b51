/*
 * Builds on the headless GUI surroundings. It writes a white texture and the round-metric font
 * under three file names into the temporary folder, starts the font manager on that folder,
 * creates the control manager and loads one font, so each test begins ready. Tests feed scripts
 * through cargar, drive whole frames with frame, and read results back as text with arbol, which
 * walks each group's controls depth first through volcar and tipo. SetUp calls the base SetUp
 * first because the files need its folder and file layer, and TearDown undoes the steps in reverse
 * order.
 */
#pragma once
// The GUI system over the headless surroundings, a small font of round metrics written by the test, and scripts
// written into the temporary folder.
#include <sstream>
#include <string>
#include <typeinfo>

#include "control_prueba.h"
#include "core/informe_error.h"
#include "engine/gestor_fuentes.h"
#include "engine/sistema_sonido.h"
#include "entorno_gui.h"
#include "gui/barra.h"
#include "gui/control_grafico.h"
#include "gui/estatico2d.h"
#include "gui/factoria.h"
#include "gui/gestor_controles.h"
#include "gui/graf_perfil.h"
#include "gui/grafica.h"
#include "gui/grupo_sel.h"
#include "gui/temporizador.h"
#include "gui/texto.h"

namespace entorno_gui {

// Glyph metrics of "redonda.dat": 'a' and 'b' 8 x 10 advancing 10 (1 + 8 + 1), 'W' 8 x 20 advancing 10, ' '
// 5 x 10 advancing 5, '_' the caret 8 x 2 at 9 below the top.
inline std::string fuenteRedonda()
{
    // One glyph: the character code, the texture rectangle from (u1, v1) to (u2, v2), the three
    // width parts written as widthA to widthC, and h written as heightA.
    struct L {
        int ascii, u1, v1, u2, v2, a, b, c, h;
    };
    // 'W' is twice as tall as 'a' yet advances the same 10 (1 + 8 + 1), and the caret '_' has
    // heightA 9, which places it 9 below the top.
    const L letras[] = {{'a', 0, 0, 8, 10, 1, 8, 1, 0}, {'b', 8, 0, 16, 10, 1, 8, 1, 0},
        {'W', 16, 0, 24, 20, 1, 8, 1, 0}, {' ', 24, 0, 29, 10, 0, 5, 0, 0}, {'_', 32, 0, 40, 2, 0, 8, 0, 9}};
    std::string s = "[FUENTE:fuente] {\n [TEXTURAS:lista] {\n  [t0:textura] {\n textura = redonda.tga\n }\n }\n"
                    " [LETRAS:lista] {\n  altura = 0\n  corr_v = 0\n";
    int i = 0;
    for (const L& l : letras)
        s += "  [l" + std::to_string(i++) + ":letra] {\n ascii = " + std::to_string(l.ascii) +
             "\n textura = 0\n u1 = " + std::to_string(l.u1) + "\n v1 = " + std::to_string(l.v1) +
             "\n u2 = " + std::to_string(l.u2) + "\n v2 = " + std::to_string(l.v2) +
             "\n widthA = " + std::to_string(l.a) + "\n widthB = " + std::to_string(l.b) +
             "\n widthC = " + std::to_string(l.c) + "\n heightA = " + std::to_string(l.h) + "\n }\n";
    return s + " }\n}\n";
}

// A sound that counts how often it was asked to play, and the copies it was asked to play (a looping copy counts
// 100).
class SonidoContado : public CSonido {
public:
    int getReferencias() const override { return 1; }
    int agregarRef() override { return 1; }
    int liberar() override { return 0; }
    void reproducir(bool, int) override { ++veces; }
    void parar(int) override {}
    void rebobinar(int) override {}
    // Plain copies add 1 and looping copies add 100, so one counter holds both while fewer than
    // 100 plain copies are asked for: 203 means two looping and three plain.
    int reproducirCopia(bool bucle) override
    {
        copias += bucle ? 100 : 1;
        return 0;
    }
    bool algunoSonando() const override { return false; }
    bool estaSonando(int) const override { return false; }
    unsigned getPosicion(int) const override { return 0; }
    void setFrecuencia(float, int) override {}
    void setVolumen(float, int) override {}
    void setPan(float, int) override {}
    float getFrecuencia(int) const override { return 0.0f; }
    float getVolumen(int) const override { return 0.0f; }
    float getPan(int) const override { return 0.0f; }
    int numCopias() const override { return 0; }
    int numCopiasActivas() const override { return 0; }
    void actualizarStream() override {}
    int veces = 0;
    int copias = 0;
};

class EntornoControles : public EntornoGui {
protected:
    void SetUp() override
    {
        EntornoGui::SetUp();
        // 64 x 32 covers every glyph rectangle of fuenteRedonda, whose rightmost edge is u = 40
        // and lowest edge v = 20.
        tmp.escribir("fonts/redonda.tga", tga32(64, 32, 0xFFFFFFFF));
        tmp.escribir("fonts/redonda.dat", fuenteRedonda());
        // The other font names get the same metrics, so scripts that name them load too.
        tmp.escribir("fonts/Ocr10.dat", fuenteRedonda());
        tmp.escribir("fonts/redonda2.dat", fuenteRedonda());
        CGestorFuentes::crear();
        // The font path lies under the temporary folder, which the base setup maps to "./".
        CGestorFuentes::agregarRuta("./fonts/");
        gui = std::make_unique<CGestorControles>();
        fuente = CGestorFuentes::cargarFuente("redonda.dat");
        ASSERT_GE(fuente, 0);
    }
    void TearDown() override
    {
        gui.reset();
        CGestorFuentes::liberar();
        EntornoGui::TearDown();
    }

    // Writes the script and reads it.
    int cargar(const std::string& texto, const char* nombre = "def.txt")
    {
        // Written relative to the temporary root and read back through the "./" prefix mapped onto
        // it; the value returned is cargarDefinicion's, which the tests compare with 1.
        tmp.escribir(nombre, texto);
        return gui->cargarDefinicion((std::string("./") + nombre).c_str());
    }
    // The clock is set before the mouse messages, which take their time from it; then one update
    // and one draw make the frame.
    void frame(int x, int y, bool boton, std::uint32_t ms)
    {
        plataforma::fijarRelojManual(ms);
        raton(x, y, boton);
        gui->actualizar();
        gui->dibujar();
    }

    // Checks run in this order and the first match wins; a class not listed gives "?".
    static const char* tipo(const CControl* c)
    {
        if (dynamic_cast<const Boton*>(c))
            return "Boton";
        if (dynamic_cast<const Switch*>(c))
            return "Switch";
        if (dynamic_cast<const Estatico*>(c))
            return "Estatico";
        if (dynamic_cast<const Texto*>(c))
            return "Texto";
        if (dynamic_cast<const Barra*>(c))
            return "Barra";
        if (dynamic_cast<const Estatico2D*>(c))
            return "Estatico2D";
        if (dynamic_cast<const GrupoSel*>(c))
            return "GrupoSel";
        if (dynamic_cast<const Temp*>(c))
            return "Temp";
        if (dynamic_cast<const Grafica*>(c))
            return "Grafica";
        if (dynamic_cast<const GrafPerfil*>(c))
            return "GrafPerfil";
        if (dynamic_cast<const MultiEstatico*>(c))
            return "MultiEstatico";
        return "?";
    }
    // Two spaces per level, flags in hex, each parent before its children: "    Boton 2 15,26
    // 30x10 10" is level 2 with flags 0x10.
    static void volcar(std::ostringstream& s, const CControl* c, int nivel)
    {
        const RectControl& r = c->getRect();
        s << std::string(std::size_t(nivel) * 2, ' ') << tipo(c) << " " << c->getId() << " " << r.izquierda << ","
          << r.superior << " " << r.ancho << "x" << r.alto << " " << std::hex << c->getFlags() << std::dec << "\n";
        for (const CControl* h : c->getHijos())
            volcar(s, h, nivel + 1);
    }
    // Every group with its tree: "g<id>" then one line per control (type, id, x,y, width x height, flags).
    std::string arbol(std::initializer_list<int> grupos) const
    {
        std::ostringstream s;
        for (int id : grupos) {
            const CGrupoControles* g = gui->buscarGrupo(id);
            // A missing group prints "g<id> none", so a test can check that a group was not built.
            if (g == nullptr) {
                s << "g" << id << " none\n";
                continue;
            }
            s << "g" << id << "\n";
            for (const CControl* c : g->getControles())
                volcar(s, c, 1);
        }
        return s.str();
    }

    std::unique_ptr<CGestorControles> gui;
    int fuente = -1;
};

} // namespace entorno_gui
