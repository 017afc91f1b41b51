#pragma once
// What every manager screen must hold, read from the probe and a screenshot of the same frame: each text whole and
// inside its box, a list's pictures apart from the next row's, no text over another, every text readable against what
// is behind it, an open dialog covering only its own rectangle, and headings over the columns of the lists a player
// reads. Each check returns the faults it found, one line each, empty when the screen holds. RevisionPrueba runs them
// all on a screenshot of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "juego_prueba.h"

namespace revision_prueba {

using juego_prueba::ControlSonda;
using juego_prueba::Imagen;
using juego_prueba::Sonda;

// WCAG's relative luminance of a 0xRRGGBB colour, and the contrast ratio of two (1 to 21).
inline double luminancia(std::uint32_t rgb)
{
    const auto canal = [](std::uint32_t c) {
        const double v = double(c & 0xFF) / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(rgb >> 16) + 0.7152 * canal(rgb >> 8) + 0.0722 * canal(rgb);
}
inline double contraste(std::uint32_t a, std::uint32_t b)
{
    const double la = luminancia(a), lb = luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Caja {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // the far edges excluded
    bool corta(const Caja& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// A drawn text of the screen: a control's or a list cell's.
struct TextoDibujado {
    std::string quien; // for the messages
    std::string texto;
    Caja tinta;
    int capa = 0;      // 0 the page, 1 the first dialog, ...
    bool fila = false; // a list cell, and then of which list, row and column
    const ControlSonda* lista = nullptr;
    int f = 0, c = 0;
};

inline bool conTexto(const ControlSonda& c)
{
    return c.visible && c.texto && !c.texto->empty() &&
           (c.tipo == "TEXTO" || c.tipo == "BOTON" || c.tipo == "SWITCH");
}

// The layer of each control: each dialog's controls follow its background, a FONDO named "Fondo".
inline std::vector<int> capas(const Sonda& s)
{
    std::vector<int> v;
    int capa = -1;
    for (const ControlSonda& c : s.controles) {
        if (c.tipo == "FONDO" && juego_prueba::igualesSinMayusculas(c.nombre, "Fondo"))
            ++capa;
        v.push_back(std::max(capa, 0));
    }
    return v;
}

// The rectangle of the topmost dialog's background; none (all 0) without a dialog.
inline Caja cajaDialogo(const Sonda& s)
{
    Caja caja;
    if (s.dialogos.empty())
        return caja;
    for (const ControlSonda& c : s.controles)
        if (c.tipo == "FONDO" && juego_prueba::igualesSinMayusculas(c.nombre, "Fondo"))
            caja = {c.x, c.y, c.x + c.ancho, c.y + c.alto};
    return caja;
}

inline std::vector<TextoDibujado> textosDibujados(const Sonda& s)
{
    std::vector<TextoDibujado> v;
    const std::vector<int> capa = capas(s);
    for (std::size_t i = 0; i < s.controles.size(); ++i) {
        const ControlSonda& c = s.controles[i];
        if (conTexto(c) && c.tinta)
            v.push_back({c.tipo + " " + c.nombre, *c.texto, {(*c.tinta)[0], (*c.tinta)[1], (*c.tinta)[2], (*c.tinta)[3]},
                capa[i]});
        if (c.tipo != "MULTI_LISTA" || !c.visible)
            continue;
        for (const ControlSonda::Celda& celda : c.celdas) {
            const std::size_t f = std::size_t(celda.fila), k = std::size_t(celda.columna);
            const std::string t = f < c.filas.size() && k < c.filas[f].size() ? c.filas[f][k] : "";
            v.push_back({"list " + c.nombre + " row " + std::to_string(f) + " column " + std::to_string(k), t,
                {celda.x0, celda.y0, celda.x1, celda.y1}, capa[i], true, &c, celda.fila, celda.columna});
        }
    }
    return v;
}

// Every text inside its box: a control's laid out whole inside its rectangle; a list cell's whole inside its column
// and clear of the list's scroll bar (16 pixels at its right edge), a gap of two pixels or more before it.
inline std::vector<std::string> textosDentro(const Sonda& s, int barra = 16)
{
    std::vector<std::string> faltas;
    for (const ControlSonda& c : s.controles) {
        if (conTexto(c)) {
            if (!c.entero)
                faltas.push_back(c.tipo + " " + c.nombre + " \"" + *c.texto + "\" is cut short by its box");
            if (c.tinta && ((*c.tinta)[0] < c.x - 1 || (*c.tinta)[1] < c.y - 1 || (*c.tinta)[2] > c.x + c.ancho + 1 ||
                               (*c.tinta)[3] > c.y + c.alto + 1))
                faltas.push_back(c.tipo + " " + c.nombre + " \"" + *c.texto + "\" is drawn outside its box");
        }
        if (c.tipo != "MULTI_LISTA" || !c.visible)
            continue;
        for (const ControlSonda::Celda& celda : c.celdas) {
            const std::size_t f = std::size_t(celda.fila), k = std::size_t(celda.columna);
            const std::string t = f < c.filas.size() && k < c.filas[f].size() ? c.filas[f][k] : "";
            const std::string donde = "list " + c.nombre + " row " + std::to_string(f) + " column " +
                                      std::to_string(k) + " \"" + t + "\"";
            const auto [x, ancho] = k < c.columnas.size() ? c.columnas[k] : std::pair<int, int>{c.x, c.ancho};
            if (celda.x0 < x - 1 || celda.x1 > x + ancho + 1)
                faltas.push_back(donde + " is drawn outside its column (" + std::to_string(celda.x0) + "-" +
                                 std::to_string(celda.x1) + " in " + std::to_string(x) + "+" +
                                 std::to_string(ancho) + ")");
            if (!celda.entera)
                faltas.push_back(donde + " is cut short by its column");
            if (celda.x1 > c.x + c.ancho - barra - 2 || celda.y1 > c.y + c.alto + 1)
                faltas.push_back(donde + " is drawn under the scroll bar or past the list");
        }
    }
    return faltas;
}

// A list's pictures (flags, bullets: cells without text) keep a clear line between rows: the next row's picture in
// the same column starts at least one pixel below the end of this row's, so that a column of flags does not read
// as one block.
inline std::vector<std::string> iconosSeparados(const Sonda& s)
{
    std::vector<std::string> faltas;
    for (const ControlSonda& c : s.controles) {
        if (c.tipo != "MULTI_LISTA" || !c.visible)
            continue;
        std::map<std::pair<int, int>, const ControlSonda::Celda*> iconos; // by column and row
        for (const ControlSonda::Celda& celda : c.celdas) {
            const std::size_t f = std::size_t(celda.fila), k = std::size_t(celda.columna);
            if (f < c.filas.size() && k < c.filas[f].size() && c.filas[f][k].empty())
                iconos[{celda.columna, celda.fila}] = &celda;
        }
        for (const auto& [clave, celda] : iconos) {
            const auto siguiente = iconos.find({clave.first, clave.second + 1});
            if (siguiente != iconos.end() && siguiente->second->y0 < celda->y1 + 1)
                faltas.push_back("list " + c.nombre + " column " + std::to_string(clave.first) +
                                 ": the pictures of rows " + std::to_string(clave.second) + " and " +
                                 std::to_string(clave.second + 1) + " touch (" + std::to_string(celda->y0) + "-" +
                                 std::to_string(celda->y1) + " and " + std::to_string(siguiente->second->y0) + "-" +
                                 std::to_string(siguiente->second->y1) + ")");
        }
    }
    return faltas;
}

// No drawn text over another of its layer (a dialog's texts lie over its page's by design).
inline std::vector<std::string> sinSolapes(const Sonda& s)
{
    std::vector<std::string> faltas;
    const std::vector<TextoDibujado> v = textosDibujados(s);
    for (std::size_t i = 0; i < v.size(); ++i)
        for (std::size_t j = i + 1; j < v.size(); ++j)
            if (v[i].capa == v[j].capa && v[i].tinta.corta(v[j].tinta))
                faltas.push_back(v[i].quien + " \"" + v[i].texto + "\" and " + v[j].quien + " \"" + v[j].texto +
                                 "\" are drawn over each other");
    return faltas;
}

// The contrast of a drawn text with what is behind it, from the screenshot: the commonest colour in its box is
// the background, the pixel that stands out most from it the letters.
inline double contrasteTexto(const Imagen& imagen, const Caja& caja)
{
    std::map<std::uint32_t, int> cuenta;
    for (int y = std::max(caja.y0, 0); y < std::min(caja.y1, imagen.alto); ++y)
        for (int x = std::max(caja.x0, 0); x < std::min(caja.x1, imagen.ancho); ++x)
            ++cuenta[imagen.en(x, y)];
    if (cuenta.empty())
        return 21;
    const std::uint32_t fondo =
        std::max_element(cuenta.begin(), cuenta.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    double mejor = 1;
    for (const auto& [color, n] : cuenta)
        mejor = std::max(mejor, contraste(color, fondo));
    return mejor;
}

// Every text of the top layer (and of the page, where no dialog lies over it) at least 4.5:1 against what is
// behind it.
inline std::vector<std::string> contrastes(const Sonda& s, const Imagen& imagen, double minimo = 4.5)
{
    std::vector<std::string> faltas;
    const Caja dialogo = cajaDialogo(s);
    const int arriba = s.dialogos.empty() ? 0 : int(s.dialogos.size());
    for (const TextoDibujado& t : textosDibujados(s)) {
        if (t.texto.empty() || (t.capa < arriba && t.tinta.corta(dialogo)))
            continue;
        const double c = contrasteTexto(imagen, t.tinta);
        if (c < minimo) {
            char cifra[16];
            std::snprintf(cifra, sizeof cifra, "%.2f", c);
            faltas.push_back(t.quien + " \"" + t.texto + "\" has a contrast of " + cifra + ":1");
        }
    }
    return faltas;
}

// With a dialog open, the screen outside its rectangle is the page under it as it was drawn before it opened, but
// for the page's buttons (the one that opened it may still show the pointer over it) and the tip line.
inline std::vector<std::string> dialogoEnSuCaja(const Sonda& s, const Imagen& imagen, const Imagen& pagina)
{
    std::vector<std::string> faltas;
    const Caja caja = cajaDialogo(s);
    if (s.dialogos.empty() || imagen.ancho != pagina.ancho || imagen.alto != pagina.alto)
        return faltas;
    std::vector<Caja> aparte = {caja};
    const std::vector<int> capa = capas(s);
    for (std::size_t i = 0; i < s.controles.size(); ++i) {
        const ControlSonda& c = s.controles[i];
        if (capa[i] == 0 && (c.tipo == "BOTON" || juego_prueba::igualesSinMayusculas(c.nombre, "Tip")))
            aparte.push_back({c.x, c.y, c.x + c.ancho, c.y + c.alto});
    }
    int fuera = 0, distintos = 0, primeraFila = -1;
    for (int y = 0; y < imagen.alto; ++y)
        for (int x = 0; x < imagen.ancho; ++x) {
            const Caja punto{x, y, x + 1, y + 1};
            if (std::any_of(aparte.begin(), aparte.end(), [&](const Caja& a) { return a.corta(punto); }))
                continue;
            ++fuera;
            if (juego_prueba::distancia(imagen.en(x, y), pagina.en(x, y)) > 24) {
                ++distintos;
                if (primeraFila < 0)
                    primeraFila = y;
            }
        }
    if (distintos > fuera / 100)
        faltas.push_back("the dialog " + s.dialogos.back() + " changes " + std::to_string(distintos) + " of the " +
                         std::to_string(fuera) + " pixels outside its rectangle (from row " +
                         std::to_string(primeraFila) + ")");
    return faltas;
}

// A heading over each column of the list that shows texts: a shown text whose box ends at most 20 pixels above the
// list and spans part of the column.
inline std::vector<std::string> encabezados(const Sonda& s, const ControlSonda& l)
{
    std::vector<std::string> faltas;
    for (std::size_t k = 0; k < l.columnas.size(); ++k) {
        // Plain names, not a structured binding: clang 14 cannot capture one in the lambda below.
        const int x = l.columnas[k].first, ancho = l.columnas[k].second;
        if (ancho < 20)
            continue;
        const auto fila = std::find_if(l.filas.begin(), l.filas.end(),
            [&](const std::vector<std::string>& f) { return k < f.size() && !f[k].empty(); });
        if (fila == l.filas.end())
            continue;
        const bool hay = std::any_of(s.controles.begin(), s.controles.end(), [&](const ControlSonda& c) {
            return c.tipo == "TEXTO" && conTexto(c) && c.y + c.alto <= l.y + 1 && c.y + c.alto >= l.y - 20 &&
                   c.x < x + ancho && x < c.x + c.ancho;
        });
        if (!hay)
            faltas.push_back("list " + l.nombre + " column " + std::to_string(k) + " (" + (*fila)[k] +
                             ", ...) has no heading");
    }
    return faltas;
}

// The game driver with a look at each screen: a screenshot of the shown screen, the pointer out of the way, checked as
// a player reads it.
class RevisionPrueba : public juego_prueba::JuegoPrueba {
protected:
    // debajo is the page as it was drawn before the open dialog came, listas the lists that must have headings. Kept
    // as nombre.bmp in RODALIA_SCREENS_DIR when that is set.
    juego_prueba::Imagen revisar(const std::string& nombre, const juego_prueba::Imagen* debajo = nullptr,
        const std::vector<std::string>& listas = {})
    {
        namespace fs = std::filesystem;
        moverA(4, 4);
        Imagen imagen;
        const int n = numCaptura++;
        EXPECT_TRUE(captura(n, imagen)) << nombre << "\n" << errores();
        const Sonda s = sonda();
        const auto informar = [&](const std::vector<std::string>& faltas) {
            for (const std::string& f : faltas)
                ADD_FAILURE() << nombre << ": " << f;
        };
        informar(textosDentro(s));
        informar(iconosSeparados(s));
        informar(sinSolapes(s));
        informar(contrastes(s, imagen));
        if (debajo != nullptr)
            informar(dialogoEnSuCaja(s, imagen, *debajo));
        for (const std::string& l : listas) {
            const ControlSonda* c = ultimo(s, l, "MULTI_LISTA");
            if (c == nullptr)
                ADD_FAILURE() << nombre << ": no list " << l;
            else
                informar(encabezados(s, *c));
        }
        if (const char* carpeta = std::getenv("RODALIA_SCREENS_DIR")) {
            char fichero[32];
            std::snprintf(fichero, sizeof fichero, "default%04d.bmp", n);
            for (const fs::directory_entry& e : fs::directory_iterator(instalacion.ruta()))
                if (juego_prueba::igualesSinMayusculas(e.path().filename().string(), fichero))
                    fs::copy_file(
                        e.path(), fs::path(carpeta) / (nombre + ".bmp"), fs::copy_options::overwrite_existing);
        }
        return imagen;
    }

    // The screenshots taken so far, which numbers the next.
    int numCaptura = 0;
};

} // namespace revision_prueba
