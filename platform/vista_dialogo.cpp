/*
 * Draws a dialog's controls into an ARGB pixel buffer with the built-in bitmap font, and runs a
 * modal SDL window around it. Vista holds only the input state: focus, tab order, which drop-down
 * list is open and how far it is scrolled. Keys and clicks become the Dialogo's own calls
 * (pulsarBoton, pulsarCasilla, elegir, desplegar, cerrar), and every draw reads selections, ticks
 * and entries back from the dialog. mostrarVistaDialogo makes the window and calls iniciar. It
 * then loops until the dialog reports it is finished: repaint a fresh Lienzo when something may
 * have changed, wait for one event, dispatch it.
 */
#include "platform/vista_dialogo.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/codificacion.h"
#include "platform/eventos.h"
#include "platform/fuente_dialogo.h"
#include "platform/icono.h"
#include "platform/ventana.h"

namespace plataforma {

// Sums each byte's glyph advance, with no kerning, and the font is indexed by the unsigned byte
// value. The result is the width Lienzo::texto would use if nothing were cut.
int anchoTextoDialogo(std::string_view texto)
{
    int ancho = 0;
    for (unsigned char c : texto)
        ancho += kFuenteDialogo.glifos[c].avance;
    return ancho;
}

namespace {

// Dialog units into pixels for an 8-point font of about 6 x 13 pixels.
constexpr int kBaseX = 6;
constexpr int kBaseY = 13;
// A horizontal dialog unit is a quarter of the base width, and integer division rounds down: 100
// units give 100*6/4 = 150 pixels.
int px(int dluX)
{
    return dluX * kBaseX / 4;
}
int py(int dluY)
{
    return dluY * kBaseY / 8;
}

// The classic grey look.
constexpr std::uint32_t kFondo = 0xFFD4D0C8;
// Colours are ARGB with the alpha byte always FF.
constexpr std::uint32_t kClaro = 0xFFFFFFFF;
constexpr std::uint32_t kSombra = 0xFF808080;
constexpr std::uint32_t kOscuro = 0xFF404040;
constexpr std::uint32_t kNegro = 0xFF000000;
constexpr std::uint32_t kBlanco = 0xFFFFFFFF;
// Background of the selected entry or of a focused list's text field.
constexpr std::uint32_t kResalte = 0xFF0A246A;

// Half-open on both axes: contiene takes x but not x + w, so a rectangle of width or height 0
// contains no point.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contiene(int px_, int py_) const { return px_ >= x && px_ < x + w && py_ >= y && py_ < y + h; }
};

// An ARGB canvas of ancho x alto pixels in row-major order, filled with the dialog background at
// the start. Every write is clipped to the canvas, so controls may reach past its edges without
// harm.
class Lienzo {
public:
    Lienzo(int ancho, int alto) : ancho_(ancho), alto_(alto), pixeles_(size_t(ancho) * size_t(alto), kFondo) {}

    void rellenar(Rect r, std::uint32_t color)
    {
        // The rectangle is clamped to the canvas before the loops, and a negative width or height
        // gives an empty range.
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, alto_); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, ancho_); ++x)
                pixeles_[size_t(y) * size_t(ancho_) + size_t(x)] = color;
    }
    void punto(int x, int y, std::uint32_t color)
    {
        if (x >= 0 && y >= 0 && x < ancho_ && y < alto_)
            pixeles_[size_t(y) * size_t(ancho_) + size_t(x)] = color;
    }
    // A raised or sunken edge of two lines each side.
    void borde(Rect r, std::uint32_t arribaIzq, std::uint32_t abajoDer)
    {
        // The top and left lines come first and the bottom and right lines last, so the second
        // colour owns the bottom-left and top-right corners.
        rellenar({r.x, r.y, r.w, 1}, arribaIzq);
        rellenar({r.x, r.y, 1, r.h}, arribaIzq);
        rellenar({r.x, r.y + r.h - 1, r.w, 1}, abajoDer);
        rellenar({r.x + r.w - 1, r.y, 1, r.h}, abajoDer);
    }
    // The focus rectangle: every other pixel.
    void punteado(Rect r)
    {
        // Steps by two from the corner: for w = 5 it marks x, x+2 and x+4 on both the top and the
        // bottom line.
        for (int x = r.x; x < r.x + r.w; x += 2) {
            punto(x, r.y, kNegro);
            punto(x, r.y + r.h - 1, kNegro);
        }
        for (int y = r.y; y < r.y + r.h; y += 2) {
            punto(r.x, y, kNegro);
            punto(r.x + r.w - 1, y, kNegro);
        }
    }
    // Text with its top-left corner at (x, y), cut at the right edge limite.
    void texto(std::string_view t, int x, int y, std::uint32_t color, int limite)
    {
        // base is the baseline, the font's ascent below the top. Each glyph's bitmap starts
        // g.arriba rows above it and g.izquierda columns right of the pen.
        const int base = y + kFuenteDialogo.ascenso;
        for (unsigned char c : t) {
            const GlifoDialogo& g = kFuenteDialogo.glifos[c];
            // A glyph that would pass limite is not drawn in part: drawing stops there and the
            // rest of the string is dropped.
            if (x + g.avance > limite)
                break;
            // Glyph pixels are coverage values in a shared table, starting at g.inicio, row by
            // row, with g.ancho values per row.
            for (int fy = 0; fy < g.alto; ++fy)
                for (int fx = 0; fx < g.ancho; ++fx)
                    mezclar(x + g.izquierda + fx, base - g.arriba + fy, color,
                        kFuenteDialogo.pixeles[g.inicio + unsigned(fy * g.ancho + fx)]);
            x += g.avance;
        }
    }
    const std::uint32_t* datos() const { return pixeles_.data(); }

private:
    // Blends the colour over the pixel already there, weighted by a coverage of 0..255 and rounded
    // to nearest. Black under white at coverage 128 gives (0*127 + 255*128 + 127)/255 = 128 per
    // channel.
    void mezclar(int x, int y, std::uint32_t color, unsigned cobertura)
    {
        // A coverage of 0 leaves the pixel untouched; points off the canvas are skipped.
        if (cobertura == 0 || x < 0 || y < 0 || x >= ancho_ || y >= alto_)
            return;
        std::uint32_t& d = pixeles_[size_t(y) * size_t(ancho_) + size_t(x)];
        std::uint32_t r = 0xFF000000;
        // s takes the values 0, 8 and 16, which are blue, green and red in ARGB. Alpha is not
        // blended but set to FF.
        for (int s = 0; s < 24; s += 8) {
            const unsigned a = (d >> s) & 0xFF;
            const unsigned b = (color >> s) & 0xFF;
            r |= ((a * (255 - cobertura) + b * cobertura + 127) / 255) << s;
        }
        d = r;
    }

    int ancho_;
    int alto_;
    std::vector<std::uint32_t> pixeles_;
};

constexpr int kAltoCombo = 21;  // a closed drop-down list, whatever its template height
constexpr int kAltoFila = 15;   // one entry of an open list
constexpr int kLadoCasilla = 13;

// Only lists, check boxes and buttons take focus or a place in the tab order; labels and group
// boxes never do.
bool enfocable(ClaseControl c)
{
    return c == ClaseControl::ListaDesplegable || c == ClaseControl::Casilla || c == ClaseControl::Boton ||
           c == ClaseControl::BotonDefecto;
}

bool esBoton(ClaseControl c)
{
    return c == ClaseControl::Boton || c == ClaseControl::BotonDefecto;
}

// Keyboard and mouse state and drawing for one dialog. It keeps a reference, so the Dialogo must
// outlive the Vista.
class Vista {
public:
    explicit Vista(Dialogo& d) : d_(d)
    {
        for (const Dialogo::Control& c : d.controles())
            if (enfocable(c.plantilla.clase))
                orden_.push_back(c.plantilla.id);
        // Focus starts on the first focusable control in template order. With none it is 0, and
        // tecla treats a focus without a control as a label.
        foco_ = orden_.empty() ? 0 : orden_.front();
    }

    // Window size in pixels, from the template's dialog units.
    int ancho() const { return px(d_.plantilla().ancho); }
    int alto() const { return py(d_.plantilla().alto); }

    void tecla(SDL_Keycode k, Uint16 mod)
    {
        const bool alt = (mod & KMOD_ALT) != 0;
        const Dialogo::Control* c = d_.control(foco_);
        const ClaseControl clase = c != nullptr ? c->plantilla.clase : ClaseControl::Etiqueta;
        if (abierta_ != 0) {
            // An open list takes every key: arrows choose, the rest closes it.
            if (k == SDLK_UP || k == SDLK_DOWN)
                mover(abierta_, k == SDLK_UP ? -1 : 1);
            else if (k == SDLK_TAB) {
                // Tab closes the list and then moves the focus just as it would with no list open.
                abierta_ = 0;
                moverFoco((mod & KMOD_SHIFT) != 0 ? -1 : 1);
            } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_ESCAPE || k == SDLK_F4 ||
                       (alt && k == SDLK_UP))
                abierta_ = 0;
            return;
        }
        switch (k) {
        case SDLK_TAB:
            moverFoco((mod & KMOD_SHIFT) != 0 ? -1 : 1);
            break;
        case SDLK_F4:
            // Only a plain F4 opens the list; Alt+F4 does nothing here.
            if (clase == ClaseControl::ListaDesplegable && !alt)
                abrir(foco_);
            break;
        case SDLK_UP:
        case SDLK_DOWN:
            if (clase == ClaseControl::ListaDesplegable) {
                // Alt+Down opens the list and Alt+Up does nothing. Plain Up and Down change the
                // selection without opening it.
                if (alt && k == SDLK_DOWN)
                    abrir(foco_);
                else if (!alt)
                    mover(foco_, k == SDLK_UP ? -1 : 1);
            }
            break;
        case SDLK_SPACE:
            if (clase == ClaseControl::Casilla)
                d_.pulsarCasilla(foco_);
            else if (esBoton(clase))
                d_.pulsarBoton(foco_);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // Enter presses the focused button; on any other control it presses the default
            // button.
            d_.pulsarBoton(esBoton(clase) ? foco_ : botonDefecto());
            break;
        case SDLK_ESCAPE:
            // Esc presses Cancel when the dialog has one; otherwise it closes the dialog directly.
            if (d_.control(IDCANCEL) != nullptr)
                d_.pulsarBoton(IDCANCEL);
            else
                d_.cerrar();
            break;
        default:
            break;
        }
    }

    void clic(int x, int y)
    {
        // With a list open, any click closes it. A click inside it picks the row under it: with
        // lista.y = 100, a click at y = 131 and primera_ = 2 gives (131-100-1)/15 = 2, so entry 4.
        if (abierta_ != 0) {
            const int id = abierta_;
            abierta_ = 0;
            const Rect lista = rectLista(id);
            if (lista.contiene(x, y))
                d_.elegir(id, primera_ + (y - lista.y - 1) / kAltoFila);
            // The click that closes a list never reaches a control beneath it.
            return;
        }
        // Controls are tested in template order and the first focusable one under the point wins.
        // A click on a label or empty space changes nothing, not even the focus.
        for (const Dialogo::Control& c : d_.controles()) {
            const ClaseControl clase = c.plantilla.clase;
            if (!enfocable(clase) || !rectControl(c).contiene(x, y))
                continue;
            foco_ = c.plantilla.id;
            if (clase == ClaseControl::ListaDesplegable)
                abrir(foco_);
            else if (clase == ClaseControl::Casilla)
                d_.pulsarCasilla(foco_);
            else
                d_.pulsarBoton(foco_);
            return;
        }
    }

    void dibujar(Lienzo& l) const
    {
        // Controls are drawn in template order, and the open list is drawn last so that it covers
        // the controls below it.
        for (const Dialogo::Control& c : d_.controles())
            dibujarControl(l, c);
        if (abierta_ != 0)
            dibujarLista(l, abierta_);
    }

private:
    Rect rectControl(const Dialogo::Control& c) const
    {
        const PlantillaControl& p = c.plantilla;
        Rect r{px(p.x), py(p.y), px(p.ancho), py(p.alto)};
        // A drop-down's template height includes room for its open list, so the closed box is
        // always kAltoCombo pixels high.
        if (p.clase == ClaseControl::ListaDesplegable)
            r.h = kAltoCombo;
        return r;
    }

    // The open list below its control, as tall as the template allows.
    Rect rectLista(int id) const
    {
        const Dialogo::Control* c = d_.control(id);
        const Rect r = rectControl(*c);
        // The row count is the smaller of what the template allows and the number of entries, but
        // never below 1, even for an empty list. The 2 extra pixels are the border. A template 100
        // units high gives py = 162 and (162-21-2)/15 = 9 rows; with 4 entries the list is 4*15+2
        // = 62 pixels.
        const int filas = std::max(1, std::min(filasVisibles(id), int(c->entradas.size())));
        return {r.x, r.y + r.h, r.w, filas * kAltoFila + 2};
    }

    int filasVisibles(int id) const
    {
        const Dialogo::Control* c = d_.control(id);
        // Rows that fit below the closed box within the template height, at least 1, whatever the
        // number of entries.
        return std::max(1, (py(c->plantilla.alto) - kAltoCombo - 2) / kAltoFila);
    }

    // The first BotonDefecto in template order; without one, IDOK, whether or not such a control
    // exists.
    int botonDefecto() const
    {
        for (const Dialogo::Control& c : d_.controles())
            if (c.plantilla.clase == ClaseControl::BotonDefecto)
                return c.plantilla.id;
        return IDOK;
    }

    // Wraps at both ends: with 3 controls, focus at index 0 and paso -1, ((-1) % 3 + 3) % 3 = 2. A
    // focus not in the tab order counts as index 0.
    void moverFoco(int paso)
    {
        if (orden_.empty())
            return;
        const auto it = std::find(orden_.begin(), orden_.end(), foco_);
        const int i = it == orden_.end() ? 0 : int(it - orden_.begin());
        const int n = int(orden_.size());
        foco_ = orden_[size_t(((i + paso) % n + n) % n)];
    }

    // The list is told first, so that it may fill itself before it shows.
    void abrir(int id)
    {
        d_.desplegar(id);
        // desplegar may end the dialog, and then the list is not opened.
        if (d_.terminado())
            return;
        abierta_ = id;
        // A newly opened list starts at the top and is then scrolled to its selection.
        primera_ = 0;
        visible(id);
    }

    void mover(int id, int paso)
    {
        // An empty list does nothing.
        const int n = d_.numEntradas(id);
        if (n == 0)
            return;
        const int actual = d_.getSeleccion(id);
        // With no selection, either arrow picks the first entry. Otherwise the step is clamped to
        // the ends, and elegir is still called when an end holds the selection where it was.
        const int nueva = actual < 0 ? 0 : std::clamp(actual + paso, 0, n - 1);
        d_.elegir(id, nueva);
        if (abierta_ == id)
            visible(id);
    }

    // Scrolls the open list so that its selection shows.
    void visible(int id)
    {
        const int sel = std::max(0, d_.getSeleccion(id));
        const int filas = filasVisibles(id);
        // Scrolls as little as possible: up so the selection becomes the first row, or down so it
        // becomes the last. With 5 rows, primera_ = 0 and selection 7, primera_ becomes 3 and rows
        // 3..7 show.
        if (sel < primera_)
            primera_ = sel;
        else if (sel >= primera_ + filas)
            primera_ = sel - filas + 1;
    }

    void dibujarControl(Lienzo& l, const Dialogo::Control& c) const
    {
        const Rect r = rectControl(c);
        const int altoTexto = kFuenteDialogo.alto;
        const bool enfocado = c.plantilla.id == foco_;
        switch (c.plantilla.clase) {
        case ClaseControl::Grupo: {
            // The frame starts half a text height down so that the caption sits on its line. Two
            // nested edges in swapped colours make an etched line, and the caption's strip is
            // repainted in the background colour to cut the frame behind it.
            const int arriba = r.y + altoTexto / 2;
            l.borde({r.x, arriba, r.w, r.h - (arriba - r.y)}, kSombra, kClaro);
            l.borde({r.x + 1, arriba + 1, r.w - 2, r.h - (arriba - r.y) - 2}, kClaro, kSombra);
            const int ancho = anchoTextoDialogo(c.texto);
            l.rellenar({r.x + 6, r.y, ancho + 4, altoTexto}, kFondo);
            l.texto(c.texto, r.x + 8, r.y, kNegro, r.x + r.w);
            break;
        }
        case ClaseControl::Etiqueta:
            l.texto(c.texto, r.x, r.y, kNegro, r.x + r.w);
            break;
        case ClaseControl::ListaDesplegable: {
            l.borde(r, kSombra, kClaro);
            l.borde({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, kOscuro, kFondo);
            l.rellenar({r.x + 2, r.y + 2, r.w - 4, r.h - 4}, kBlanco);
            // The drop button is 16 pixels wide inside the right edge. Its arrow has 4 rows, 7, 5,
            // 3 and 1 pixels wide, centred on cx.
            const Rect boton{r.x + r.w - 2 - 16, r.y + 2, 16, r.h - 4};
            l.rellenar(boton, kFondo);
            l.borde(boton, kClaro, kOscuro);
            const int cx = boton.x + boton.w / 2;
            const int cy = boton.y + boton.h / 2 - 1;
            for (int i = 0; i < 4; ++i)
                l.rellenar({cx - 3 + i, cy + i, 7 - 2 * i, 1}, kNegro);
            // A selection of -1 shows an empty field.
            const std::string texto = c.seleccion >= 0 ? c.entradas[size_t(c.seleccion)] : std::string();
            const Rect campo{r.x + 3, r.y + 3, boton.x - r.x - 4, r.h - 6};
            // Only a focused, closed list shows its highlight and focus rectangle; while it is
            // open, the highlight is in the list instead.
            if (enfocado && abierta_ == 0) {
                l.rellenar(campo, kResalte);
                l.punteado(campo);
            }
            l.texto(texto, campo.x + 2, r.y + (r.h - altoTexto) / 2, enfocado && abierta_ == 0 ? kBlanco : kNegro,
                campo.x + campo.w - 1);
            break;
        }
        case ClaseControl::Casilla: {
            const Rect caja{r.x, r.y + (r.h - kLadoCasilla) / 2, kLadoCasilla, kLadoCasilla};
            l.borde(caja, kSombra, kClaro);
            l.borde({caja.x + 1, caja.y + 1, caja.w - 2, caja.h - 2}, kOscuro, kFondo);
            l.rellenar({caja.x + 2, caja.y + 2, caja.w - 4, caja.h - 4}, kBlanco);
            if (c.marcado)
                for (int i = 0; i < 7; ++i) {
                    // Seven 3-pixel strokes whose tops run 5, 6, 7 and then 8, 7, 6, 5: down three
                    // steps and up four, which makes the tick.
                    const int y = caja.y + (i < 3 ? 5 + i : 9 - (i - 2));
                    l.rellenar({caja.x + 3 + i, y, 1, 3}, kNegro);
                }
            const int tx = caja.x + caja.w + 4;
            l.texto(c.texto, tx, r.y + (r.h - altoTexto) / 2, kNegro, r.x + r.w);
            if (enfocado)
                l.punteado({tx - 1, r.y, std::min(anchoTextoDialogo(c.texto) + 3, r.x + r.w - tx + 1), r.h});
            break;
        }
        case ClaseControl::Boton:
        case ClaseControl::BotonDefecto: {
            Rect b = r;
            // A default or focused button gets an extra black outline, and the raised edges move
            // one pixel inside it.
            if (c.plantilla.clase == ClaseControl::BotonDefecto || enfocado) {
                l.borde(b, kNegro, kNegro);
                b = {b.x + 1, b.y + 1, b.w - 2, b.h - 2};
            }
            l.borde(b, kClaro, kOscuro);
            l.borde({b.x + 1, b.y + 1, b.w - 2, b.h - 2}, kFondo, kSombra);
            const int ancho = anchoTextoDialogo(c.texto);
            // The caption is centred on both axes and cut two pixels short of the right edge.
            l.texto(c.texto, b.x + (b.w - ancho) / 2, b.y + (b.h - altoTexto) / 2, kNegro, b.x + b.w - 2);
            if (enfocado)
                l.punteado({b.x + 3, b.y + 3, b.w - 6, b.h - 6});
            break;
        }
        }
    }

    void dibujarLista(Lienzo& l, int id) const
    {
        const Dialogo::Control* c = d_.control(id);
        const Rect r = rectLista(id);
        l.rellenar(r, kBlanco);
        l.borde(r, kNegro, kNegro);
        const int filas = filasVisibles(id);
        // Stops at whichever comes first, the last entry or the last visible row.
        for (int i = primera_; i < int(c->entradas.size()) && i < primera_ + filas; ++i) {
            const Rect fila{r.x + 1, r.y + 1 + (i - primera_) * kAltoFila, r.w - 2, kAltoFila};
            const bool sel = i == c->seleccion;
            if (sel)
                l.rellenar(fila, kResalte);
            l.texto(c->entradas[size_t(i)], fila.x + 2, fila.y + (kAltoFila - kFuenteDialogo.alto) / 2,
                sel ? kBlanco : kNegro, fila.x + fila.w - 1);
        }
    }

    Dialogo& d_;
    std::vector<int> orden_; // Tab order: the template's order
    // Id of the focused control; 0 when no control takes focus.
    int foco_ = 0;
    int abierta_ = 0; // id of the open list, 0 when none is
    int primera_ = 0; // first entry shown in the open list
};

// True for SDL's drivers without a visible screen, compared without case. A null driver name
// counts as having a screen.
bool controladorSinPantalla(const char* controlador)
{
    return controlador != nullptr && (SDL_strcasecmp(controlador, "dummy") == 0 ||
                                         SDL_strcasecmp(controlador, "offscreen") == 0);
}

} // namespace

int mostrarVistaDialogo(Dialogo& dialogo, ParamL parametro, std::string& error)
{
    // Video stays on once the dialog has shown: the game window follows at once, and closing the display
    // connection in between lets a display server that has no other client (Xvfb) reset under the game.
    static bool videoIniciado = false;
    if (!videoIniciado) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return -1;
        }
        videoIniciado = true;
        vigilarPerdidaPantalla();
    }
    // With no screen the dialog could never be answered, so it fails before any window exists or
    // the dialog is started.
    if (controladorSinPantalla(SDL_GetCurrentVideoDriver())) {
        error = "no display to show it on; set RODALIA_CONFIG_ANSWER to answer it";
        return -1;
    }
    // The click that focuses the dialog also acts, as the system's dialogs do; the game window keeps SDL's way.
    const char* pasoPrevio = SDL_GetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH);
    const bool habiaPaso = pasoPrevio != nullptr;
    // Copied before SetHint replaces it, so it can be put back afterwards. A hint that was unset
    // is restored to unset by passing nullptr.
    const std::string pasoAnterior = habiaPaso ? pasoPrevio : "";
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    Vista vista(dialogo);
    // Created hidden so that the dialog is initialised and the icon and title are set before
    // anything shows.
    SDL_Window* ventana = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, vista.ancho(),
        vista.alto(), SDL_WINDOW_HIDDEN);
    if (ventana == nullptr) {
        error = SDL_GetError();
        // Each way out of this function puts the click-through hint back.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, habiaPaso ? pasoAnterior.c_str() : nullptr);
        return -1;
    }
    dialogo.iniciar(parametro);
    ponerIcono(ventana, kIdIconoJuego);
    SDL_SetWindowTitle(ventana, windows1252AUtf8(dialogo.getTitulo()).c_str());
    SDL_ShowWindow(ventana);
    SDL_RaiseWindow(ventana);
    const Uint32 id = SDL_GetWindowID(ventana);

    bool dibujar = true;
    while (!dialogo.terminado()) {
        if (dibujar) {
            // Each repaint draws a fresh canvas. The source surface uses the canvas pixels without
            // copying them, so it is freed before the canvas goes out of scope.
            Lienzo lienzo(vista.ancho(), vista.alto());
            vista.dibujar(lienzo);
            SDL_Surface* origen = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(lienzo.datos()),
                vista.ancho(), vista.alto(), 32, vista.ancho() * 4, SDL_PIXELFORMAT_ARGB8888);
            SDL_Surface* destino = SDL_GetWindowSurface(ventana);
            if (origen != nullptr && destino != nullptr) {
                SDL_BlitSurface(origen, nullptr, destino, nullptr);
                SDL_UpdateWindowSurface(ventana);
            }
            SDL_FreeSurface(origen);
            dibujar = false;
        }
        SDL_Event e;
        // SDL_WaitEvent returns 0 on failure. The loop then ends with the dialog unfinished, which
        // is reported below.
        if (SDL_WaitEvent(&e) == 0)
            break;
        switch (e.type) {
        case SDL_QUIT:
            dialogo.cerrar();
            break;
        case SDL_WINDOWEVENT:
            // Events of other windows, such as the game's, are ignored.
            if (e.window.windowID != id)
                break;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                dialogo.cerrar();
            // Any event of this window, including exposure, causes a repaint.
            dibujar = true;
            break;
        case SDL_KEYDOWN:
            if (e.key.windowID == id) {
                vista.tecla(e.key.keysym.sym, e.key.keysym.mod);
                dibujar = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT) {
                vista.clic(e.button.x, e.button.y);
                dibujar = true;
            }
            break;
        default:
            break;
        }
    }
    // A press ends the dialog (Play, Exit): its release comes later, to this window.
    esperarBotonesSueltos();
    SDL_DestroyWindow(ventana);
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, habiaPaso ? pasoAnterior.c_str() : nullptr);
    // The events of the closed window are not the game's.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // An unfinished dialog means the event wait failed, and SDL's error text is the reason given.
    if (!dialogo.terminado()) {
        error = SDL_GetError();
        return -1;
    }
    return dialogo.getResultado();
}

} // namespace plataforma
