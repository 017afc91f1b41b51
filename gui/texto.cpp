/*
 * Lays a string out as textured glyph quads in a font, aligns them in the control and draws them
 * with hover and selection effects, a blinking edit cursor or an icon child in place of the text.
 * The text is composed into glifos_. maquetar turns it into placed entries in colocados_, which
 * hold position, glyph index and first vertex, and into vertices_, which hold texture coordinates
 * and color. alinear then shifts the entries, and dibujar writes screen positions into the
 * vertices just before drawing. Any change of text, font or size runs maquetar again. Editing
 * calls move posCursor_, and ticks blink the cursor.
 */
#include "gui/texto.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/numero_decimal.h"
#include "core/propiedades.h"
#include "engine/gestor_fuentes.h"
#include "gui/control_grafico.h"
#include "gui/dibujo.h"
#include "gui/factoria.h"

namespace {

// Blending on and alpha test off for translucent drawing; estadosOpacos reverses it, and dibujar
// brackets each blended pass with this pair.
void estadosMezcla(CDispositivoRender* d)
{
    d->setEstado(ER_PRUEBA_ALFA, 0);
    d->setEstado(ER_MEZCLA, 1);
    d->setEstado(ER_MEZCLA_ORIGEN, 5);
    d->setEstado(ER_MEZCLA_DESTINO, 8);
}

void estadosOpacos(CDispositivoRender* d)
{
    d->setEstado(ER_MEZCLA, 0);
    d->setEstado(ER_PRUEBA_ALFA, 1);
}

// The name's index 0-3 is the matching AJUSTE_ value; an unknown name gives AJUSTE_NO.
int leerAjuste(const char* v)
{
    static const char* const kNombres[] = {"NO", "AN", "AL", "TO"};
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(v, kNombres[i]) == 0)
            return i;
    return AJUSTE_NO;
}

// Names run row by row, so the index is fila*3+columna as alinear splits it; an unknown name gives
// 3.
int leerCentrado(const char* v)
{
    static const char* const kNombres[] = {
        "ARR_IZ", "ARR_CT", "ARR_DE", "CT_IZ", "CT_CT", "CT_DE", "ABA_IZ", "ABA_CT", "ABA_DE"};
    for (int i = 0; i < 9; ++i)
        if (std::strcmp(v, kNombres[i]) == 0)
            return i;
    return 3;
}

// A missing key and an unknown name both give EFECTO_NINGUNO.
int leerEfecto(CNodoPropiedades* s, const char* clave)
{
    if (!s->tieneClave(clave))
        return EFECTO_NINGUNO;
    static const char* const kNombres[] = {"NINGUNO", "COLOR", "REC_LISO", "REC_DEGR"};
    const char* v = s->getTexto(clave);
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(v, kNombres[i]) == 0)
            return i;
    return EFECTO_NINGUNO;
}

} // namespace

Texto::Texto(CGrupoControles* grupo, CControl* padre) : CControl(grupo, padre)
{
}

Texto::Texto(CGrupoControles* grupo, CControl* padre, const CParamTexto& param) : CControl(grupo, padre, param)
{
    aplicarParam(param);
    fuente_ = resolverFuente(param.fuente);
    colRep_ = colorActual_ = param.colRep;
    efAct_ = param.efAct;
    colAct_ = param.colAct;
    colAct2_ = param.colAct2;
    std::copy(std::begin(param.margenes), std::end(param.margenes), margenes_);
    efSel_ = param.efSel;
    colSel_ = param.colSel;
    colSel2_ = param.colSel2;
    setDato(param.dato);
    romperLineas_ = param.romperLineas;
    texto_ = param.texto;
    // The cursor starts after the last character.
    posCursor_ = int(param.texto.size());
    // Layout runs last, once font, colors and text are set, because it paints the vertices with
    // colorActual_.
    maquetar(param.ajuste, param.centrado);
}

Texto::~Texto() = default;

void Texto::cargar(CNodoPropiedades* s)
{
    const int fuente = leerFuenteClave(s, "Ocr10.dat");
    const bool cambia = fuente != fuente_;
    fuente_ = fuente;
    // When the font changes on a text that already shows a cursor, the cursor glyph is taken again
    // from the new font.
    if (cambia && numColocados_ > 0 && hayCursor_)
        crearCursor();
    // Missing keys reset the fit and the alignment to their defaults rather than keeping earlier
    // values.
    const int ajuste = s->tieneClave("ajuste") ? leerAjuste(s->getTexto("ajuste")) : AJUSTE_NO;
    const int centrado = s->tieneClave("centrado") ? leerCentrado(s->getTexto("centrado")) : 3;
    if (s->tieneClave("break_lines"))
        romperLineas_ = std::strcmp(s->getTexto("break_lines"), "on") == 0;
    texto_ = leerTextoClave(s);
    posCursor_ = int(texto_->size());
    // Layout runs before the colors are read, so the fresh vertices carry the old colorActual_;
    // colorearVertices at the end repaints them with colRep_.
    maquetar(ajuste, centrado);
    efAct_ = leerEfecto(s, "ef_act");
    efSel_ = leerEfecto(s, "ef_sel");
    colRep_ = colorActual_ = leerColorClave(s, "colRep", 0xFFFFFFFF);
    // Hover and selection colors default to the rest color.
    colAct_ = leerColorClave(s, "colAct", colRep_);
    colAct2_ = leerColorClave(s, "colAct2", 0xFF000000);
    colSel_ = leerColorClave(s, "colSel", colRep_);
    colSel2_ = leerColorClave(s, "colSel2", 0xFF000000);
    colorearVertices(colRep_);
}

void Texto::setFuente(int fuente)
{
    fuente_ = fuente;
    maquetar(ajuste_, centrado_);
}

void Texto::setColores(std::uint32_t colRep, std::uint32_t colAct)
{
    colRep_ = colorActual_ = colRep;
    colAct_ = colAct;
    colorearVertices(colRep_);
}

void Texto::colorearVertices(std::uint32_t color)
{
    // Only the first numVertices_ vertices are in use; vertices_ may be larger.
    for (int i = 0; i < numVertices_; ++i)
        vertices_[std::size_t(i)].color = color;
}

void Texto::quitarIcono()
{
    if (icono_ == nullptr)
        return;
    Estatico* icono = icono_;
    icono_ = nullptr;
    quitarHijo(icono); // destroys it
}

void Texto::maquetar(int ajuste, int centrado)
{
    // With no text at all nothing changes; an empty string still lays out to zero glyphs.
    if (!texto_)
        return;
    if (fuente_ == -1) {
        numVertices_ = 0;
        numColocados_ = 0;
        return;
    }
    // A text layout removes any icon, since dibujar shows either the icon or the glyphs.
    quitarIcono();
    glifos_.clear();
    CGestorFuentes::componerTexto(fuente_, texto_->c_str(), glifos_);
    const std::size_t n = glifos_.size();
    // colocados_ gets one entry per glyph, and vertices_ grows to four per glyph but never
    // shrinks; only the first numColocados_ and numVertices_ count.
    colocados_.assign(n, Colocado{});
    if (4 * n > vertices_.size())
        vertices_.resize(4 * n);

    const int anchoControl = getRect().ancho;
    const int altoControl = getRect().alto;
    const bool ajustaAncho = ajuste == AJUSTE_ANCHO || ajuste == AJUSTE_TODO;
    const bool ajustaAlto = ajuste == AJUSTE_ALTO || ajuste == AJUSTE_TODO;
    // x and y are the pen, h the tallest glyph so far, w the widest line, e the next entry of
    // colocados_ and v the next free vertex.
    int x = 0, y = 0, h = 0, w = 0, e = 0, v = 0;
    struct Espacio {
        int entrada, x, v;
        std::size_t glifo;
    };
    // Remembers the last space: the entry, pen x and vertex it was reached with and its glyph
    // index, so a wrap can rewind there.
    std::optional<Espacio> espacio;
    for (std::size_t i = 0; i < n; ++i) {
        const CGlifo& g = glifos_[i];
        h = std::max(h, g.alto);
        // A newline moves down by h and takes an entry with no glyph; without height fitting,
        // layout stops once the next line would reach the bottom.
        if (g.codigo == '\n') {
            y += h;
            w = std::max(w, x);
            x = 0;
            colocados_[std::size_t(e)] = Colocado{};
            ++e;
            if (!ajustaAlto && y + g.alto >= altoControl)
                break;
            continue;
        }
        if (g.codigo == ' ')
            espacio = Espacio{e, x, v, i};
        // A glyph whose right edge reaches the width, without width fitting, is not placed as it
        // stands: with width 100, pen at 90 and widthB+widthC of 12, 102 >= 100, so it wraps or is
        // cut.
        if (!ajustaAncho && x + g.widthB + g.widthC >= anchoControl) {
            // A wrap rewinds e, v and x to the last space and resumes at the glyph after it, so
            // the entries from the space on are rewritten on the next line. It needs line breaking
            // on, a fit other than height, a space that is not the last glyph and at least one
            // entry before it.
            if (romperLineas_ && ajuste != AJUSTE_ALTO && espacio && espacio->entrada > 0 && e > 0 && i > 0 &&
                espacio->glifo != n - 1) {
                y += h;
                w = std::max(w, espacio->x);
                x = 0;
                e = espacio->entrada;
                v = espacio->v;
                i = espacio->glifo;
                // A wrap uses its space up: a word still too wide afterwards is cut, not wrapped again.
                espacio.reset();
            }
            // Without a wrap the glyph is dropped and the scan goes on, so later glyphs and lines
            // can still be placed.
            continue;
        }
        colocados_[std::size_t(e)] = Colocado{x + g.widthA, y, g.alto, g.ancho, int(i), v};
        ++e;
        // Vertex k takes the right u when bit 0 is set and the bottom v when bit 1 is set:
        // top-left, top-right, bottom-left, bottom-right, the order in which dibujar writes
        // positions.
        for (int k = 0; k < 4; ++k) {
            VERTICE_TL& vt = vertices_[std::size_t(v + k)];
            vt.z = 0.0f;
            vt.rhw = 1.0f;
            vt.color = colorActual_;
            vt.u = (k & 1) ? g.uDer : g.uIzq;
            vt.v = (k & 2) ? g.vInf : g.vSup;
        }
        v += 4;
        x += g.widthA + g.widthB + g.widthC;
    }
    y += h;
    w = std::max(w, x);
    numVertices_ = v;
    numColocados_ = e;
    altoTexto_ = y;
    anchoTexto_ = w;

    // maquetando_ makes alCambiarTamano ignore the size changes made here; vivo is read after each
    // resize and, once false, the method returns without touching any member.
    const bool antes = maquetando_;
    maquetando_ = true;
    auto vivo = testigo();
    if (ajustaAlto)
        setAlto(h);
    if (*vivo && ajustaAncho)
        setAncho(x);
    if (!*vivo)
        return;
    maquetando_ = antes;
    // Full fit skips alignment and keeps the offsets. Otherwise they are zeroed before alinear,
    // because the fresh positions hold no offset yet.
    if (ajuste != AJUSTE_TODO) {
        desplX_ = desplY_ = 0.0f;
        alinear(centrado);
    }
    // alCambiarTamano restores this afterwards, since its own layout runs with AJUSTE_NO.
    ajuste_ = ajuste;
}

void Texto::alinear(int centrado)
{
    // Values outside 0-8 change nothing, not even centrado_.
    if (centrado < 0 || centrado > 8)
        return;
    // centrado 5 gives fila 1 and columna 2: centred vertically, against the right edge.
    const int fila = centrado / 3;
    const int columna = centrado % 3;
    const int ancho = getRect().ancho;
    const int alto = getRect().alto;
    // With an icon, only the icon moves; the glyph positions stay as they are.
    if (icono_ != nullptr) {
        const int ai = icono_->getRect().ancho;
        const int hi = icono_->getRect().alto;
        const int dy = fila == 0 ? 0 : (fila == 1 ? (alto - hi) / 2 : alto - hi);
        const int dx = columna == 0 ? 0 : (columna == 1 ? (ancho - ai) / 2 : ancho - ai);
        icono_->setPosicion(dx, dy);
        centrado_ = centrado;
        return;
    }
    centrado_ = centrado;
    if (numColocados_ == 0)
        return;
    const int dy = fila == 0 ? 0 : (fila == 1 ? (alto - altoTexto_) / 2 : alto - altoTexto_);
    const int dx = columna == 0 ? 0 : (columna == 1 ? (ancho - anchoTexto_) / 2 : ancho - anchoTexto_);
    // Glyphs move by the change from the previous offset, so aligning twice does not add up: going
    // from dx 10 to dx 30 moves each glyph 20.
    const int mx = dx - int(desplX_);
    const int my = dy - int(desplY_);
    for (int i = 0; i < numColocados_; ++i) {
        colocados_[std::size_t(i)].x += mx;
        colocados_[std::size_t(i)].y += my;
    }
    desplX_ = float(dx);
    desplY_ = float(dy);
}

void Texto::setTexto(const char* texto)
{
    // Null becomes an empty text, and the cursor goes to the end.
    texto_ = texto != nullptr ? texto : "";
    posCursor_ = int(texto_->size());
    maquetar(ajuste_, centrado_);
}

void Texto::asignarTexto()
{
    maquetar(ajuste_, centrado_);
}

int Texto::getEntero() const
{
    // Digits are read wherever they stand and all else is skipped: "1-2a3" gives 123 and a sign is
    // lost. A value past INT_MAX returns INT_MAX at once.
    long long v = 0;
    for (char c : texto_.value_or(std::string())) {
        if (c < '0' || c > '9')
            continue;
        v = v * 10 + (c - '0');
        if (v > INT_MAX)
            return INT_MAX;
    }
    return int(v);
}

void Texto::getNumeroDecimal(CNumeroDecimal& numero) const
{
    numero.asignarTexto(getTexto());
}

void Texto::insertarTexto(const char* texto)
{
    if (texto == nullptr)
        return;
    std::string s = texto_.value_or(std::string());
    // The cursor is clamped into 0..size: a cursor of 8 in a 5-character text inserts at 5.
    const std::size_t pos = std::min(std::size_t(std::max(posCursor_, 0)), s.size());
    s.insert(pos, texto);
    texto_ = s;
    posCursor_ = int(pos + std::strlen(texto));
    maquetar(ajuste_, centrado_);
}

void Texto::borrarAnterior()
{
    if (!texto_ || texto_->empty() || posCursor_ <= 0)
        return;
    --posCursor_;
    // The cursor moves back even when it stood past the text's end, but a character is erased only
    // where one exists.
    if (std::size_t(posCursor_) < texto_->size())
        texto_->erase(std::size_t(posCursor_), 1);
    maquetar(ajuste_, centrado_);
}

void Texto::moverCursorDerecha()
{
    // The bound is the number of placed entries, not the text length, so the cursor cannot pass
    // what was laid out.
    if (hayCursor_ && cursorActivo_ && posCursor_ < numColocados_)
        ++posCursor_;
}

void Texto::moverCursorIzquierda()
{
    if (hayCursor_ && cursorActivo_ && posCursor_ > 0)
        --posCursor_;
}

void Texto::crearCursor()
{
    // Without the font or its '_' glyph, hayCursor_ becomes false and no cursor is drawn or moved.
    const CFont* fuente = CGestorFuentes::getFuente(fuente_);
    const CGlifo* g = fuente != nullptr ? fuente->buscarGlifo('_') : nullptr;
    hayCursor_ = g != nullptr;
    if (!hayCursor_)
        return;
    glifoCursor_ = *g;
    // Ticks are switched on only when the cursor is active; the blink interval is set in either
    // case.
    if (cursorActivo_)
        setFlags(getFlags() | CF_TICK);
    setIntervaloTick(kMsParpadeoCursor);
}

void Texto::setCursorActivo(bool activo)
{
    cursorActivo_ = activo;
    setFlags(activo ? (getFlags() | CF_TICK) : (getFlags() & ~CF_TICK));
}

void Texto::setIcono(const CInfoImagen& info, int ajuste, int centrado)
{
    // The first call creates a static child that ignores the mouse and passes events up; later
    // calls resize that child and replace its frame.
    if (icono_ == nullptr) {
        CParamImagen p;
        p.flags = CF_SUBIR_EVENTOS | CF_RELATIVO | CF_SIN_RATON;
        p.ancho = info.ancho;
        p.alto = info.alto;
        p.fichero = info.fichero;
        p.imagenX = info.x;
        p.imagenY = info.y;
        icono_ = crearEstaticoParam(p, getGrupo(), this);
    } else {
        icono_->setAncho(info.ancho);
        icono_->setAlto(info.alto);
        icono_->setImagenFrameInfo(0, info);
    }
    // The control itself takes the picture's size only in the directions the fit asks for.
    if (ajuste == AJUSTE_ANCHO || ajuste == AJUSTE_TODO)
        setAncho(info.ancho);
    if (ajuste == AJUSTE_ALTO || ajuste == AJUSTE_TODO)
        setAlto(info.alto);
    // Full fit leaves the icon where it is and ajuste_ unchanged.
    if (ajuste != AJUSTE_TODO && icono_ != nullptr) {
        alinear(centrado);
        ajuste_ = ajuste;
    }
}

void Texto::setIcono(const CInfoImagen& info)
{
    setIcono(info, ajuste_, centrado_);
}

void Texto::alEntrarRaton(CEventoControl*)
{
    encima_ = true;
    // Only the color effect recolors on hover; the rectangle effects are drawn from encima_ in
    // dibujar.
    if (efAct_ == EFECTO_COLOR) {
        colorActual_ = colAct_;
        colorearVertices(colorActual_);
    }
}

void Texto::alSalirRaton(CEventoControl*)
{
    encima_ = false;
    if (efAct_ == EFECTO_COLOR) {
        colorActual_ = colRep_;
        colorearVertices(colorActual_);
    }
}

void Texto::alPulsar(CEventoControl*)
{
    CEventoControl e;
    e.codigo = EV_TEXTO_PULSADO;
    e.id = getId();
    e.control = this;
    e.nombre = getNombre();
    // The event's value is the control's dato.
    e.valor = getDato();
    enviarEvento(e);
}

void Texto::alTick(CEventoControl*)
{
    if (!hayCursor_ || !cursorActivo_)
        return;
    // Each tick swaps the cursor between two colors, at the interval crearCursor set.
    colorCursor_ = colorCursor_ == 0xFFFFFFFF ? 0xFF000000 : 0xFFFFFFFF;
}

void Texto::alCambiarTamano(CEventoControl*)
{
    if (maquetando_)
        return;
    if (icono_ != nullptr) {
        alinear(centrado_);
        return;
    }
    if (!texto_)
        return;
    // The new size is kept, but not for good: a list cell made as tall as its row's tallest cell must still fit
    // the text or picture it is given next, or that one spills over the next row.
    const int ajuste = ajuste_;
    auto vivo = testigo();
    // maquetar ends by setting ajuste_ to AJUSTE_NO, so the earlier fit is put back, unless the
    // layout destroyed the control.
    maquetar(AJUSTE_NO, centrado_);
    if (*vivo)
        ajuste_ = ajuste;
}

void Texto::dibujar()
{
    CDispositivoRender* d = getDispositivoRender();
    if (d == nullptr)
        return;
    const RectControl& r = getRect();
    estadosMezcla(d);
    // Selection wins over hover. A selected text fills the whole control, while a hovered one
    // fills the control grown by margenes_: margins (-2, -2, 4, 4) turn a 100x20 box into 104x24,
    // starting 2 pixels up and left.
    if (getSeleccionado()) {
        if (efSel_ == EFECTO_REC_LISO)
            rellenarRect(colSel_, float(r.izquierda), float(r.superior), float(r.ancho), float(r.alto));
        else if (efSel_ == EFECTO_REC_DEGR)
            rellenarRectDegradado(
                colSel_, colSel2_, float(r.izquierda), float(r.superior), float(r.ancho), float(r.alto));
    } else if (encima_) {
        const float x = float(r.izquierda + margenes_[0]);
        const float y = float(r.superior + margenes_[1]);
        const float an = float(r.ancho + margenes_[2]);
        const float al = float(r.alto + margenes_[3]);
        if (efAct_ == EFECTO_REC_LISO)
            rellenarRect(colAct_, x, y, an, al);
        else if (efAct_ == EFECTO_REC_DEGR)
            rellenarRectDegradado(colAct_, colAct2_, x, y, an, al);
    }
    estadosOpacos(d);
    // An icon is drawn instead of the text and cursor.
    if (icono_ != nullptr) {
        icono_->dibujar();
    } else {
        if (numVertices_ > 0) {
            estadosMezcla(d);
            // The placed glyphs hold the quads of vertices_ in order, one each: the visible text is one draw a
            // texture.
            const int numQuads = numVertices_ / 4;
            // -1 marks quads that no entry fills; the count of filled ones decides between one
            // draw of the member arrays and a compacted copy.
            texturasQuads_.assign(std::size_t(numQuads), -1);
            int colocados = 0;
            for (int i = 0; i < numColocados_; ++i) {
                const Colocado& c = colocados_[std::size_t(i)];
                // Newline entries carry no glyph and are skipped.
                if (c.glifo < 0)
                    continue;
                VERTICE_TL* v = &vertices_[std::size_t(c.vertice)];
                const float x0 = float(r.izquierda + c.x);
                const float y0 = float(r.superior + c.y);
                const float x1 = x0 + float(c.ancho);
                const float y1 = y0 + float(c.alto);
                v[0].x = x0, v[0].y = y0;
                v[1].x = x1, v[1].y = y0;
                v[2].x = x0, v[2].y = y1;
                v[3].x = x1, v[3].y = y1;
                texturasQuads_[std::size_t(c.vertice / 4)] = glifos_[std::size_t(c.glifo)].textura;
                ++colocados;
            }
            if (colocados == numQuads) {
                dibujarGlifos(vertices_.data(), texturasQuads_.data(), numQuads);
            } else {
                // Quads no glyph holds are left out.
                std::vector<VERTICE_TL> vertices;
                std::vector<int> texturas;
                for (int i = 0; i < numColocados_; ++i)
                    if (const Colocado& c = colocados_[std::size_t(i)]; c.glifo >= 0) {
                        const auto v = vertices_.begin() + c.vertice;
                        vertices.insert(vertices.end(), v, v + 4);
                        texturas.push_back(glifos_[std::size_t(c.glifo)].textura);
                    }
                dibujarGlifos(vertices.data(), texturas.data(), int(texturas.size()));
            }
            estadosOpacos(d);
        }
        if (hayCursor_ && cursorActivo_) {
            float x0 = 0.0f, y0 = 0.0f, y1 = 0.0f;
            const CGlifo& g = glifoCursor_;
            // With nothing placed, the cursor sits at the alignment offset with the cursor glyph's
            // full height. Otherwise it sits left of the entry at posCursor_, or right of the last
            // entry when the cursor is at or past the end.
            if (numColocados_ == 0) {
                x0 = float(r.izquierda) + desplX_;
                y0 = float(r.superior) + desplY_;
                y1 = y0 + float(g.alto + g.heightA);
            } else {
                const bool alFinal = posCursor_ >= numColocados_;
                const Colocado& c = colocados_[std::size_t(alFinal ? numColocados_ - 1 : std::max(posCursor_, 0))];
                x0 = float(r.izquierda + c.x + (alFinal ? c.ancho : 0));
                y0 = float(r.superior + c.y);
                y1 = y0 + float(g.alto);
            }
            const float x1 = x0 + float(g.ancho);
            const VERTICE_TL v[4] = {
                {x0, y0, 0.0f, 1.0f, colorCursor_, g.uIzq, g.vSup},
                {x1, y0, 0.0f, 1.0f, colorCursor_, g.uDer, g.vSup},
                {x0, y1, 0.0f, 1.0f, colorCursor_, g.uIzq, g.vInf},
                {x1, y1, 0.0f, 1.0f, colorCursor_, g.uDer, g.vInf},
            };
            seleccionarTextura(g.textura);
            d->dibujarTiraTL(v, 4);
        }
    }
    // The outline is drawn last, over the text or icon.
    dibujarContorno(colorRGB(0, 255, 0));
}
