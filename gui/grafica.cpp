/*
 * Keeps each series as ready-made screen vertices: agregarPunto maps a value pair into the
 * control's current rectangle once, and dibujar only hands each non-empty series to the render
 * device as a polyline. Because the vertices hold screen positions, alMover shifts them all by how
 * far the rectangle moved since the origin was last recorded, and nothing here rescales them when
 * the control changes size. Series are found by id with a linear scan, and emptying a series keeps
 * its id.
 */
#include "gui/grafica.h"

#include "gui/dibujo.h"
#include "gui/factoria.h"

Grafica::Grafica(CGrupoControles* grupo, CControl* padre) : CControl(grupo, padre) {}

Grafica::Grafica(CGrupoControles* grupo, CControl* padre, const CParamControl& param)
    : CControl(grupo, padre, param)
{
    aplicarParam(param);
    // As cargar does: points placed on the screen must follow the chart when it moves.
    setFlags(getFlags() | CF_AVISAR_MOVER);
    // Recording the start position lets the first alMover shift the points by the whole distance
    // moved since creation.
    origenX_ = getRect().izquierda;
    origenY_ = getRect().superior;
}

void Grafica::cargar(CNodoPropiedades*)
{
    setFlags(getFlags() | CF_AVISAR_MOVER);
    origenX_ = getRect().izquierda;
    origenY_ = getRect().superior;
}

Grafica::Serie* Grafica::buscarSerie(int id)
{
    for (Serie& s : series_)
        if (s.id == id)
            return &s;
    return nullptr;
}

int Grafica::agregarSerie(std::uint32_t color, float xMin, float xMax, float yMin, float yMax)
{
    Serie s;
    s.color = color;
    s.id = numSeries_++;
    s.xMin = xMin;
    s.xMax = xMax;
    s.yMin = yMin;
    s.yMax = yMax;
    series_.push_back(std::move(s));
    return series_.back().id;
}

void Grafica::vaciarSerie(int id)
{
    if (Serie* s = buscarSerie(id))
        s->puntos.clear();
}

void Grafica::agregarPunto(int id, float x, float y)
{
    Serie* s = buscarSerie(id);
    // The range test is written as a negation, so a NaN x fails both comparisons and is dropped as
    // well.
    if (s == nullptr || !(s->xMin <= x && x <= s->xMax))
        return;
    // An empty range would divide by zero: such a series shows nothing.
    if (s->xMax == s->xMin || s->yMax == s->yMin)
        return;
    const RectControl& r = getRect();
    // The vertex is computed from the current rectangle, so the origin alMover measures from is
    // moved to it too.
    origenX_ = r.izquierda;
    origenY_ = r.superior;
    const float ancho = float(r.ancho);
    const float alto = float(r.alto);
    VERTICE_TL v{};
    // Example: x range 0 to 10, left 100, width 200 and x 5 give 0.5 × 200 + 100 = 200; y range 0
    // to 100, top 20, height 50 and y 25 give 50 − 12.5 + 20 = 57.5, so larger y values sit higher
    // on screen.
    v.x = (x - s->xMin) / (s->xMax - s->xMin) * ancho + float(r.izquierda);
    v.y = alto - (y - s->yMin) / (s->yMax - s->yMin) * alto + float(r.superior);
    v.z = 0.0f;
    v.rhw = 1.0f;
    v.color = s->color;
    v.u = 0.0f;
    v.v = 0.0f;
    // Before the last listed point that lies further right, else at the end.
    auto antes = s->puntos.end();
    for (auto it = s->puntos.begin(); it != s->puntos.end(); ++it)
        if (it->x > v.x)
            antes = it;
    s->puntos.insert(antes, v);
}

void Grafica::alMover(CEventoControl*)
{
    const RectControl& r = getRect();
    // Example: a chart whose left edge went from 100 to 130 moves every stored vertex 30 pixels
    // right.
    const float dx = float(r.izquierda - origenX_);
    const float dy = float(r.superior - origenY_);
    for (Serie& s : series_)
        for (VERTICE_TL& v : s.puntos) {
            v.x += dx;
            v.y += dy;
        }
    origenX_ = r.izquierda;
    origenY_ = r.superior;
}

void Grafica::dibujar()
{
    seleccionarTextura(-1);
    CDispositivoRender* dispositivo = getDispositivoRender();
    if (dispositivo == nullptr)
        return;
    for (const Serie& s : series_)
        if (!s.puntos.empty())
            dispositivo->dibujarPolilineaTL(s.puntos.data(), int(s.puntos.size()));
}

CControl* crearGrafica(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre)
{
    auto* grafica = new Grafica(grupo, padre);
    adjuntarControl(grafica, grupo, padre);
    cargarPropiedadesComunes(grafica, seccion);
    return grafica;
}

Grafica* crearGraficaParam(const CParamControl& param, CGrupoControles* grupo, CControl* padre)
{
    auto* grafica = new Grafica(grupo, padre, param);
    adjuntarControl(grafica, grupo, padre);
    return grafica;
}
