/*
 * Draws an altitude profile. The caller supplies (distance, altitude) points and the scales that
 * map them into the control's rectangle, and each consecutive pair becomes a filled five-vertex
 * fan down to the graph's bottom, textured by height. The fans are kept in screen pixels, so a
 * move shifts them by the position change, while resizes and scale changes rebuild them all.
 * Labels are child text or image controls pinned to a distance, either on the profile line or at
 * the bottom; each placement clamps them inside the graph and staggers the text ones clear of one
 * another. Labels are addressed by their index in the order they were added, and only the last can
 * be removed.
 */
#include "gui/graf_perfil.h"

#include <climits>
#include <cmath>

#include "core/propiedades.h"
#include "engine/gestor_fuentes.h"
#include "gui/control_grafico.h"
#include "gui/dibujo.h"
#include "gui/factoria.h"
#include "gui/gestor_controles.h"
#include "gui/texto.h"

namespace {

// Text labels pushed up by a collision sit this many pixels above the label below.
constexpr int kSeparacionEtiquetas = 2;

// Ids for child labels come from the GUI system; 0 when no system exists.
int nuevoId()
{
    CGestorControles* gui = CGestorControles::instancia();
    return gui != nullptr ? gui->nuevoIdControl() : 0;
}

// Screen coordinates stay far inside int, whatever distances and offsets code gives.
int acotar(double v)
{
    // The limit is INT_MAX / 4 in integer arithmetic, 536870911. Anything at or below its
    // negative, and NaN (the v != v case), takes the first branch. Example: 1e12 gives 536870911,
    // -1e12 gives -536870911, and 12.9 gives 12 by truncation.
    constexpr double kLimite = INT_MAX / 4;
    if (!(v > -kLimite))
        return v != v ? 0 : int(-kLimite);
    return v < kLimite ? int(v) : int(kLimite);
}

} // namespace

// This constructor sets nothing up; cargar does that, after the control is attached.
GrafPerfil::GrafPerfil(CGrupoControles* grupo, CControl* padre) : CControl(grupo, padre) {}

GrafPerfil::GrafPerfil(CGrupoControles* grupo, CControl* padre, const CParamGrafPerfil& param)
    : CControl(grupo, padre, param)
{
    aplicarParam(param);
    if (!param.imagen.empty())
        imagen_ = crearTexturaPropia(param.imagen.c_str());
    // The polygons are in screen pixels: they must hear of every move and resize.
    setFlags(getFlags() | CF_AVISAR_MOVER | CF_AVISAR_TAMANO);
    // The position the bands were computed at; alMover shifts them by the difference from it.
    ultimaIzquierda_ = getRect().izquierda;
    ultimoSuperior_ = getRect().superior;
}

void GrafPerfil::cargar(CNodoPropiedades* seccion)
{
    // The image path is the GUI texture path followed by the img value; without an img key the
    // graph has no texture (-1).
    if (seccion->tieneClave("img") && seccion->getTexto("img") != nullptr) {
        const CGestorControles* gui = CGestorControles::instancia();
        const std::string ruta = gui != nullptr ? gui->getRutaTexturasInterfaz() : std::string();
        imagen_ = crearTexturaPropia((ruta + seccion->getTexto("img")).c_str());
    } else {
        imagen_ = -1;
    }
    setFlags(getFlags() | CF_AVISAR_MOVER | CF_AVISAR_TAMANO);
    reconstruir();
}

// ---- scales and bands ----

bool GrafPerfil::escalasValidas() const
{
    // Both scales must have a span, or the mapping in banda divides by zero.
    return rangoDistancia_ != 0 && altitudMaxima_ != altitudMinima_;
}

GrafPerfil::Banda GrafPerfil::banda(const Punto& p, const Punto& q) const
{
    const RectControl& r = getRect();
    const double ancho = r.ancho;
    const double alto = r.alto;
    const double rango = double(altitudMaxima_) - double(altitudMinima_);
    // Distance 0 maps to the left edge and rangoDistancia_ to the right; altitudMaxima_ maps to
    // the top edge and altitudMinima_ to the bottom. Example: a rectangle at 100,50, 200 wide and
    // 100 high, range 1000 and altitudes 0 to 500, puts point (250, 250) at x 150, y 100.
    auto x = [&](int d) { return float(r.izquierda + double(d) * ancho / rangoDistancia_); };
    auto y = [&](int a) { return float(r.superior + (double(altitudMaxima_) - a) * alto / rango); };
    const float xp = x(p.distancia);
    const float yp = y(p.altitud);
    const float xq = x(q.distancia);
    const float yq = y(q.altitud);
    const float fondo = float(r.superior + r.alto);
    auto vertice = [&](float vx, float vy) {
        // The image's left column paints the silhouette by screen height.
        const float v = r.alto > 0 ? float((vy - r.superior) / alto) : 0.0f;
        return VERTICE_TL{vx, vy, 0.0f, 1.0f, 0xFFFFFFFF, 0.0f, v};
    };
    // The five vertices fan from a centre on q's column at the lower endpoint's height. They cover
    // a rectangle from that height down to the bottom plus the triangle up to the higher end, so
    // the band fills everything under the segment.
    if (p.altitud >= q.altitud)
        return {vertice(xq, yq), vertice(xq, fondo), vertice(xp, fondo), vertice(xp, yq), vertice(xp, yp)};
    return {vertice(xq, yp), vertice(xq, fondo), vertice(xp, fondo), vertice(xp, yp), vertice(xq, yq)};
}

void GrafPerfil::agregarPunto(int distancia, int altitud)
{
    puntos_.push_back({distancia, altitud});
    // No band is made until there are two points and both scales have a span; the point is still
    // kept for reconstruir.
    if (puntos_.size() < 2 || !escalasValidas())
        return;
    // The bands so far were computed where the control was then.
    alMover(nullptr);
    bandas_.push_back(banda(puntos_[puntos_.size() - 2], puntos_.back()));
}

void GrafPerfil::setEscalas(int rangoDistancia, int altitudMinima, int altitudMaxima)
{
    rangoDistancia_ = rangoDistancia;
    altitudMinima_ = altitudMinima;
    altitudMaxima_ = altitudMaxima;
    reconstruir();
}

void GrafPerfil::reconstruir()
{
    // Bands are recomputed from scratch at the current rectangle, so the recorded position is
    // reset along with them.
    bandas_.clear();
    ultimaIzquierda_ = getRect().izquierda;
    ultimoSuperior_ = getRect().superior;
    // A scale without span draws no bands (it would divide by zero).
    if (escalasValidas())
        for (std::size_t i = 1; i < puntos_.size(); ++i)
            bandas_.push_back(banda(puntos_[i - 1], puntos_[i]));
    for (Etiqueta& e : etiquetas_)
        colocar(e);
    resolverSolapes();
}

int GrafPerfil::getAltitud(int distancia) const
{
    // Distances outside every segment give 0. Where segments meet, the later one decides, with the
    // same result at the shared point. Example: points (0,100) and (1000,300) at distance 250 give
    // slope 0.2, so 100 + trunc(50) = 150.
    int altitud = 0;
    for (std::size_t i = 0; i + 1 < puntos_.size(); ++i) {
        const Punto& p = puntos_[i];
        const Punto& q = puntos_[i + 1];
        if (!(p.distancia <= distancia && distancia <= q.distancia))
            continue;
        // A zero-length segment has no slope: it holds the first point's altitude.
        if (p.distancia == q.distancia) {
            altitud = p.altitud;
            continue;
        }
        const double pendiente = (double(q.altitud) - p.altitud) / (double(q.distancia) - p.distancia);
        altitud = acotar(p.altitud + std::trunc(pendiente * (double(distancia) - p.distancia)));
    }
    return altitud;
}

// ---- moving and resizing ----

void GrafPerfil::alMover(CEventoControl*)
{
    const RectControl& r = getRect();
    // Only the position change is applied to the stored vertices; a size change goes through
    // reconstruir instead.
    const float dx = float(r.izquierda - ultimaIzquierda_);
    const float dy = float(r.superior - ultimoSuperior_);
    if (dx != 0.0f || dy != 0.0f)
        for (Banda& b : bandas_)
            for (VERTICE_TL& v : b) {
                v.x += dx;
                v.y += dy;
            }
    ultimaIzquierda_ = r.izquierda;
    ultimoSuperior_ = r.superior;
}

void GrafPerfil::alCambiarTamano(CEventoControl*)
{
    reconstruir();
}

// ---- labels ----

GrafPerfil::Etiqueta* GrafPerfil::etiqueta(int i)
{
    if (i < 0 || std::size_t(i) >= etiquetas_.size())
        return nullptr;
    return &etiquetas_[std::size_t(i)];
}

void GrafPerfil::colocar(Etiqueta& e)
{
    // A label whose control was destroyed elsewhere (token false) is left alone.
    if (e.control == nullptr || !e.vivo || !*e.vivo)
        return;
    const int ancho = getRect().ancho;
    const int alto = getRect().alto;
    // A scale without span puts every distance, or every altitude, at 0.
    const double x = rangoDistancia_ != 0 ? std::trunc(double(ancho) / rangoDistancia_ * e.distancia) : 0.0;
    double y = 0.0;
    // On the profile, a label sits dy above the line at its distance. With height 100, altitudes 0
    // to 500 and altitude 150 there, the height above the bottom is trunc(150 * 0.2) = 30, so y =
    // 70 - dy. Bottom mode puts y at the graph's height, any other mode puts it at 0, and neither
    // applies dy.
    if (e.modo == MODO_ETIQUETA_PERFIL) {
        const double rango = double(altitudMaxima_) - double(altitudMinima_);
        const double altura =
            rango != 0.0 ? std::trunc((double(getAltitud(e.distancia)) - altitudMinima_) * (alto / rango)) : 0.0;
        y = double(alto) - altura - e.dy;
    } else if (e.modo == MODO_ETIQUETA_FONDO) {
        y = alto;
    }
    // dx shifts the label only horizontally; both coordinates are clamped before use.
    e.control->setPosicion(acotar(x + e.dx), acotar(y));
}

void GrafPerfil::resolverSolapes()
{
    const int ancho = getRect().ancho;
    const int alto = getRect().alto;
    // A text pushed up by one that has since moved away comes back down: the texts start again from their places.
    for (int i : pila_)
        colocar(etiquetas_[std::size_t(i)]);
    // Every live label, icons included, is pushed back inside the graph. The right and bottom
    // checks run last, so a label larger than the graph ends at a negative coordinate, and a
    // bottom-mode label placed at y equal to the height ends flush with the bottom edge.
    for (const Etiqueta& e : etiquetas_) {
        if (e.control == nullptr || !*e.vivo)
            continue;
        const RectControl& r = e.control->getRect();
        int x = e.control->getXRelativa();
        int y = e.control->getYRelativa();
        if (x < 0)
            x = 0;
        if (x + r.ancho > ancho)
            x = ancho - r.ancho;
        if (y < 0)
            y = 0;
        if (y + r.alto > alto)
            y = alto - r.alto;
        e.control->setPosicion(x, y);
    }
    // Each text is staggered clear of every text added before it: above the one it meets, or, when that would
    // leave the graph, below.
    const auto vivo = [](const Etiqueta& e) { return e.control != nullptr && *e.vivo; };
    // Rectangles that only touch at an edge do not overlap.
    const auto solapan = [](const RectControl& a, const RectControl& b) {
        return a.izquierda < b.izquierda + b.ancho && b.izquierda < a.izquierda + a.ancho &&
               a.superior < b.superior + b.alto && b.superior < a.superior + a.alto;
    };
    // Text k is checked only against the texts added before it, in pila_ order; the first text
    // never moves.
    for (std::size_t k = 1; k < pila_.size(); ++k) {
        const Etiqueta& b = etiquetas_[std::size_t(pila_[k])];
        if (!vivo(b))
            continue;
        const int x = b.control->getXRelativa();
        const int base = b.control->getYRelativa();
        const auto escalonar = [&](bool arriba) {
            // Each try starts from the text's own place, not from where the other direction left
            // it.
            b.control->setPosicion(x, base);
            // Each step clears one earlier text for good, so k + 1 steps always settle.
            for (std::size_t paso = 0; paso <= k; ++paso) {
                const Etiqueta* choque = nullptr;
                for (std::size_t j = 0; j < k && choque == nullptr; ++j) {
                    const Etiqueta& a = etiquetas_[std::size_t(pila_[j])];
                    if (vivo(a) && solapan(a.control->getRect(), b.control->getRect()))
                        choque = &a;
                }
                if (choque == nullptr)
                    return true;
                // Upward, the text goes kSeparacionEtiquetas pixels above the text it meets;
                // downward, that far below it. Example: a text 12 high that meets a text at y 45
                // moves up to 45 - 12 - 2 = 31.
                const int y = arriba ? choque->control->getYRelativa() - b.control->getRect().alto - kSeparacionEtiquetas
                                     : choque->control->getYRelativa() + choque->control->getRect().alto +
                                           kSeparacionEtiquetas;
                b.control->setPosicion(x, y);
            }
            return false;
        };
        const bool libreArriba = escalonar(true);
        // The upward placement is kept when it settles without leaving the top.
        if (libreArriba && b.control->getYRelativa() >= 0)
            continue;
        const int yArriba = b.control->getYRelativa();
        // Otherwise the downward placement is tried and kept when it settles inside the bottom.
        // When both fail, the text goes back to where the upward try left it, even if that
        // overlaps or leaves the graph.
        if (escalonar(false) && b.control->getYRelativa() + b.control->getRect().alto <= alto)
            continue;
        b.control->setPosicion(x, yArriba);
    }
}

int GrafPerfil::agregarEtiqueta(Etiqueta e, bool texto)
{
    // The token lets the graph notice when the label's control is destroyed by other code.
    e.vivo = e.control->testigo();
    // State 0 holds the offsets the label was added with, so setEstadoIcono(i, 0) restores them.
    e.estados.push_back({e.dx, e.dy});
    etiquetas_.push_back(std::move(e));
    const int indice = int(etiquetas_.size()) - 1;
    // Only text labels are staggered; icons are only kept inside the graph.
    if (texto)
        pila_.push_back(indice);
    // Placed at once, so that a label added after the scales shows at its distance.
    colocar(etiquetas_.back());
    resolverSolapes();
    // The index stays valid until the label is removed, and quitarUltimaEtiqueta removes only the
    // last one.
    return indice;
}

int GrafPerfil::agregarTexto(const char* texto, const char* fuente, int distancia, int modo, int dx, int dy)
{
    CParamTexto p;
    p.id = nuevoId();
    p.flags = CF_RELATIVO;
    p.x = dx;
    // A font is loaded only when one is named and the font manager exists; otherwise the parameter
    // keeps its own font.
    if (fuente != nullptr && *fuente != '\0' && CGestorFuentes::existe())
        p.fuente = CGestorFuentes::cargarFuente(fuente);
    p.colRep = colorTexto_;
    p.texto = texto != nullptr ? texto : "";
    // Fitted to the text, so that its width is known.
    p.ajuste = AJUSTE_TODO;
    p.centrado = 3;
    Texto* t = crearTextoParam(p, getGrupo(), this);
    Etiqueta e;
    e.modo = modo;
    e.distancia = distancia;
    // Moving the text left by half its fitted width centres it on its distance; e.g. a text 40
    // pixels wide with dx 0 gets dx -20.
    e.dx = dx - t->getRect().ancho / 2;
    e.dy = dy;
    e.control = t;
    return agregarEtiqueta(std::move(e), true);
}

int GrafPerfil::agregarIcono(
    const char* fichero, int ancho, int alto, int x, int y, int distancia, int modo, int dx, int dy)
{
    CParamImagen p;
    p.id = nuevoId();
    p.flags = CF_RELATIVO;
    p.ancho = ancho;
    p.alto = alto;
    p.fichero = fichero != nullptr ? fichero : "";
    p.imagenX = x;
    p.imagenY = y;
    Etiqueta e;
    e.modo = modo;
    e.distancia = distancia;
    // Icons are not centred: their left edge sits at the distance plus dx.
    e.dx = dx;
    e.dy = dy;
    e.control = crearEstaticoParam(p, getGrupo(), this);
    return agregarEtiqueta(std::move(e), false);
}

void GrafPerfil::agregarEstadoIcono(int i, const char* fichero, int ancho, int alto, int x, int y, int dx, int dy)
{
    Etiqueta* e = etiqueta(i);
    if (e == nullptr || !*e->vivo)
        return;
    // Only a label whose control is a CControlGrafico takes states; others are ignored.
    auto* imagen = dynamic_cast<CControlGrafico*>(e->control);
    if (imagen == nullptr)
        return;
    // A still frame of its own: the states show one at a time.
    imagen->agregarFrameImagen(0, fichero, x, y, ancho, alto);
    // States are numbered in the order added, after state 0 from agregarIcono, and each has its
    // own offsets.
    e->estados.push_back({dx, dy});
}

void GrafPerfil::setEstadoIcono(int i, int estado)
{
    Etiqueta* e = etiqueta(i);
    // Asking for the current state, a negative one or one past the list changes nothing.
    if (e == nullptr || !*e->vivo || estado == e->estado || estado < 0 || std::size_t(estado) >= e->estados.size())
        return;
    if (auto* imagen = dynamic_cast<CControlGrafico*>(e->control))
        imagen->setTrozo(estado);
    e->estado = estado;
    e->dx = e->estados[std::size_t(estado)].dx;
    e->dy = e->estados[std::size_t(estado)].dy;
    // Re-placed at the new offsets; no overlap pass follows.
    colocar(*e);
}

void GrafPerfil::moverEtiqueta(int i, int distancia)
{
    Etiqueta* e = etiqueta(i);
    if (e == nullptr)
        return;
    e->distancia = distancia;
    colocar(*e);
    resolverSolapes();
}

void GrafPerfil::quitarUltimaEtiqueta()
{
    if (etiquetas_.empty())
        return;
    const int indice = int(etiquetas_.size()) - 1;
    // Dropped from the stacking list before the control goes, so resolverSolapes never indexes a
    // removed label.
    std::erase(pila_, indice);
    Etiqueta e = std::move(etiquetas_.back());
    etiquetas_.pop_back();
    if (e.control != nullptr && *e.vivo)
        quitarHijo(e.control); // destroys it
}

void GrafPerfil::borrar()
{
    std::vector<Etiqueta> etiquetas;
    // Labels leave the list before their controls are destroyed. The scales are kept, and
    // reconstruir leaves no bands since no points remain.
    etiquetas.swap(etiquetas_);
    pila_.clear();
    for (const Etiqueta& e : etiquetas)
        if (e.control != nullptr && *e.vivo)
            quitarHijo(e.control);
    puntos_.clear();
    reconstruir();
}

// ---- drawing ----

void GrafPerfil::dibujar()
{
    // The bands draw as triangle fans with imagen_ selected (-1 when there is none), then the
    // outline on top.
    seleccionarTextura(imagen_);
    if (CDispositivoRender* dispositivo = getDispositivoRender())
        for (const Banda& b : bandas_)
            dispositivo->dibujarAbanicoTL(b.data(), int(b.size()));
    dibujarContorno(colorRGB(180, 255, 255));
}

CControl* crearGrafPerfil(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre)
{
    // From a script: built bare, attached, then cargarPropiedadesComunes reads the section's keys
    // and ends in cargar, which sets the image and builds the bands.
    auto* grafica = new GrafPerfil(grupo, padre);
    adjuntarControl(grafica, grupo, padre);
    cargarPropiedadesComunes(grafica, seccion);
    return grafica;
}

GrafPerfil* crearGrafPerfilParam(const CParamGrafPerfil& param, CGrupoControles* grupo, CControl* padre)
{
    // From a parameter record: the constructor does all the setup, and cargar is not called.
    auto* grafica = new GrafPerfil(grupo, padre, param);
    adjuntarControl(grafica, grupo, padre);
    return grafica;
}
