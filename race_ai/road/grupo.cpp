#include "race_ai/road/grupo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/tabla_recorrido.h"

namespace {
constexpr const char* FORMATO_GRUPO =
    "GROUP N: %d POS(%d/%d,%02.02f) HEADING:%02.02f DST:(%d/%d)\nTKS %d LOCKS %d %d\nSPD: %d p %d t SYNC: %d "
    "CORRECTION: %02.02f\n";
constexpr int FILAS_CRECIMIENTO = 10; // rows a rider's request adds to an end of the grid
// A synchronisation searches at most this many road points ahead.
constexpr int MAX_PUNTOS_SINCRONIZACION = REJILLA::FILAS;

const CTablaRecorrido& tablaVacia()
{
    static const CTablaRecorrido t;
    return t;
}
} // namespace

int CGrupo::nuevoId()
{
    static int ultimo = 0;
    return ++ultimo;
}

CGrupo::CGrupo(int n, const CTablaRecorrido* t)
    : numero(n), nav(this, t, 0.0f), arbitro(this), rejilla(miembros), tabla(t)
{
    calcularCola();
}

CGrupo::CGrupo(int n, const CTablaRecorrido* t, int filas)
    : numero(n), nav(this, t, 0.0f), arbitro(this), rejilla(miembros, filas), tabla(t)
{
    calcularCola();
}

CGrupo::CGrupo(int n, int segmento, int punto, float kmh, int largo, const CTablaRecorrido* t)
    : numero(n),
      nav(this, t, kmh),
      arbitro(this),
      rejilla(miembros, largo),
      POS{segmento, punto},
      DST{segmento, punto},
      tabla(t)
{
    nav.RTM = kmh * 0.025f;
    rumbo = rumboDestino = orientacion(POS);
    calcularCola();
}

const CTablaRecorrido& CGrupo::getTabla() const
{
    return tabla ? *tabla : tablaVacia();
}

TPosicionTramo CGrupo::mover(TPosicionTramo p, int n) const
{
    const CTablaRecorrido& t = getTabla();
    return t.valido(p.segmento) ? t.mover(p, n) : p;
}

float CGrupo::orientacion(const TPosicionTramo& p) const
{
    const CTablaRecorrido& t = getTabla();
    return t.valido(p.segmento) ? t.orientacion(p) : 0.0f;
}

void CGrupo::calcularCola()
{
    cola = mover(POS, rejilla.getCabeza() - rejilla.getCola());
}

void CGrupo::situar(CCiclista* c, int tick) const
{
    const TPosicionTramo p = mover(POS, -c->fila);
    c->gpos = {c->carril, p.desplazamiento, p.segmento};
    c->tickMovimiento = tick;
}

void CGrupo::situarMiembros(int tick)
{
    for (CCiclista* c : miembros)
        situar(c, tick);
}

void CGrupo::update(int tick)
{
    arbitro.update(comportamientos);
    // By index: a member's step may grow the grid but never changes the member list.
    for (size_t i = 0; i < miembros.size(); ++i) {
        if (i + 1 < miembros.size())
            miembros[i + 1]->precargar();
        miembros[i]->tick();
    }
    const bool llega = TKS == 1;
    --TKS;
    // A speed row taken part-way through a move (keeping the pace of the group ahead, say) changes the rate but
    // not the move: the progress never runs past the move's end, or the riders would fall back when it is reached.
    const CTablaRecorrido& t = getTabla();
    fraccion = std::min(fraccion + ritmoFila() + correccion,
        static_cast<float>(std::max(0, t.puntoAbsoluto(DST) - t.puntoAbsoluto(POS))));
    if (!llega && TKS > 0)
        return;
    POS = DST;
    fraccion = 0.0f;
    rumbo = rumboDestino;
    calcularCola();
    nav.update();
    DST = mover(POS, nav.actual->puntos);
    TKS = nav.actual->ticks;
    rumboDestino = orientacion(DST);
    situarMiembros(tick);
}

bool CGrupo::agregarCiclista(CCiclista* c, int carril, int fila, int tick)
{
    if (!c || std::find(miembros.begin(), miembros.end(), c) != miembros.end())
        return false;
    if (!rejilla.colocar(c, carril, fila))
        return false;
    c->grupo = this;
    miembros.push_back(c);
    situar(c, tick);
    return true;
}

bool CGrupo::quitarCiclista(CCiclista* c)
{
    if (!c || c->grupo != this)
        return false;
    auto it = std::find(miembros.begin(), miembros.end(), c);
    if (it == miembros.end())
        return false;
    miembros.erase(it);
    return true;
}

void CGrupo::seguirRejilla(int antes)
{
    const int d = rejilla.getDesplazamiento() - antes;
    if (d == 0)
        return;
    POS = mover(POS, d);
    DST = mover(DST, d);
    calcularCola();
}

bool CGrupo::avanzarCabeza(CCiclista* c)
{
    if (bloqueado || !c || c->fila != 0)
        return false;
    const int antes = rejilla.getDesplazamiento();
    const bool hecho = rejilla.crecerCabeza(FILAS_CRECIMIENTO) != -1 || rejilla.getDesplazamiento() != antes;
    seguirRejilla(antes);
    return hecho;
}

bool CGrupo::alargarCola(CCiclista* c)
{
    if (bloqueado || !c || c->fila + std::max(1, c->largo) != rejilla.getLargo())
        return false;
    const int antes = rejilla.getDesplazamiento();
    const bool hecho = rejilla.crecerCola(FILAS_CRECIMIENTO) != -1;
    seguirRejilla(antes);
    return hecho;
}

bool CGrupo::crecerCabeza(int n)
{
    return crecer(&REJILLA::crecerCabeza, n);
}

bool CGrupo::crecerCola(int n)
{
    return crecer(&REJILLA::crecerCola, n);
}

bool CGrupo::crecer(int (REJILLA::*crecimiento)(int), int n)
{
    if (bloqueado)
        return false;
    const int antes = rejilla.getDesplazamiento();
    const bool hecho = (rejilla.*crecimiento)(n) != -1;
    seguirRejilla(antes);
    return hecho;
}

void CGrupo::compactar()
{
    const int antes = rejilla.getDesplazamiento();
    rejilla.compactar();
    seguirRejilla(antes);
}

float CGrupo::posicionDentroDe(int ticks, TPosicionTramo& salida) const
{
    const float avance = ritmoFila() * static_cast<float>(ticks) + fraccion;
    const float entero = std::floor(avance);
    salida = mover(POS, static_cast<int>(entero));
    return avance - entero;
}

int CGrupo::filasOcupadas() const
{
    if (miembros.empty())
        return 0;
    int minimo = miembros.front()->fila, maximo = minimo;
    for (const CCiclista* c : miembros) {
        minimo = std::min(minimo, c->fila);
        maximo = std::max(maximo, c->fila + std::max(1, c->largo) - 1);
    }
    return maximo - minimo + 1;
}

void CGrupo::revisarRejilla(int margen, int minimo)
{
    if (miembros.empty())
        return;
    const auto extremos = [this](int& primera, int& libresDetras) {
        primera = miembros.front()->fila;
        int fin = primera;
        for (const CCiclista* c : miembros) {
            primera = std::min(primera, c->fila);
            fin = std::max(fin, c->fila + std::max(1, c->largo));
        }
        libresDetras = rejilla.getLargo() - fin;
    };
    int primera = 0, libres = 0;
    extremos(primera, libres);
    const int antes = rejilla.getDesplazamiento();
    if (libres < minimo)
        rejilla.crecerCola(FILAS_CRECIMIENTO);
    if (primera < minimo)
        rejilla.crecerCabeza(FILAS_CRECIMIENTO);
    extremos(primera, libres);
    if (!(primera <= margen && libres <= margen))
        rejilla.recortar(margen);
    seguirRejilla(antes);
}

bool CGrupo::separar(CGrupo& n, int fila, int tick)
{
    if (bloqueoCarrera || &n == this || !n.miembros.empty() || fila < 0 || fila > rejilla.getLargo() - 2)
        return false;
    n.POS = POS;
    n.rumbo = rumbo;
    n.fraccion = fraccion;
    n.TKS = TKS;
    n.tabla = tabla;
    n.comportamientos = comportamientos;
    nav.borrarPeticiones();
    n.nav = nav;
    n.nav.grupo = &n;
    // The front part rides on no further than the move under way: a speed row taken part-way through it (the pace
    // of a group ahead, a merge) may give a longer move, whose end would carry its riders forward at once.
    n.DST = DST;
    n.rumboDestino = orientacion(n.DST);
    // Members in rows 0..fila go, in member order; the others close up in one pass (erasing each rider that goes
    // shifted the rest of the list once for every one of them).
    auto queda = miembros.begin();
    for (CCiclista* c : miembros) {
        if (c->fila <= fila) {
            c->grupo = &n;
            n.miembros.push_back(c);
        } else {
            *queda++ = c;
        }
    }
    miembros.erase(queda, miembros.end());
    const int antes = rejilla.getDesplazamiento();
    rejilla.partir(n.rejilla, fila);
    seguirRejilla(antes);
    rumbo = orientacion(POS);
    rumboDestino = orientacion(DST);
    n.calcularCola();
    situarMiembros(tick);
    n.situarMiembros(tick);
    return true;
}

bool CGrupo::puedeFusionar(const CGrupo& a, const CGrupo& b)
{
    if (a.bloqueoCarrera || b.bloqueoCarrera || &a == &b)
        return false;
    const CTablaRecorrido& t = a.getTabla();
    return t.puntoAbsoluto(b.DST) - t.puntoAbsoluto(a.DST) + a.getLargo() < REJILLA::FILAS;
}

bool CGrupo::fusionar(CGrupo& b, int tick)
{
    if (!puedeFusionar(*this, b))
        return false;
    const CTablaRecorrido& t = getTabla();
    // The rows between the two blocks, measured from where both heads are within their moves: this group's riders
    // take b's head and progress, so counting from POS alone would set them back by the part of its move this
    // group has ridden (a whole synchronising move of 30 points and more). Rounded down: a rider may gain a
    // fraction of a point, never fall back. When the blocks overlap on the road, the empty rows in front of this
    // group's riders give way first, after the empty rows behind b's riders; this group's riders are pushed back
    // only when those are not enough. Rows a rider has reserved for a move are not empty, and nothing behind this
    // group's riders is given up.
    const float avance = std::max(0.0f, b.fraccion) - std::max(0.0f, fraccion);
    const int distancia = t.puntoAbsoluto(b.POS) - t.puntoAbsoluto(POS) + static_cast<int>(std::floor(avance));
    b.rejilla.soltarCola(b.getLargo() - distancia);
    b.calcularCola();
    int hueco = distancia - b.getLargo();
    const int cedidas = std::clamp(-hueco, 0, rejilla.filasLibresDelante());
    // Riders of both groups may already ride side by side over the rows still shared: the rows are laid over one
    // another when no cell would hold two riders, else this group's riders are pushed back.
    int solape = std::max(0, -hueco - cedidas);
    if (solape > 0 && !rejilla.solapable(b.rejilla, cedidas, solape))
        solape = 0;
    if (getLargo() - cedidas + std::max(hueco, 0) + b.getLargo() - solape >= REJILLA::FILAS)
        return false;
    rejilla.soltarCabeza(cedidas);
    hueco = std::max(hueco, 0);
    POS = b.POS;
    DST = b.DST;
    rumbo = b.rumbo;
    rumboDestino = b.rumboDestino;
    correccion = 0.0f;
    nav.actual = b.nav.actual;
    sincronizando = 0;
    rejilla.crecerCabeza(hueco);
    rejilla.absorber(b.rejilla, solape);
    for (CCiclista* c : b.miembros) {
        c->grupo = this;
        miembros.push_back(c);
    }
    b.miembros.clear();
    fraccion = b.fraccion;
    TKS = b.TKS;
    calcularCola();
    situarMiembros(tick);
    return true;
}

bool CGrupo::sincronizado(const CGrupo& b)
{
    if (TKS != 1 || b.TKS != 1)
        return false;
    correccion = 0.0f;
    nav.actual = b.nav.actual;
    sincronizando = 0;
    return true;
}

int CGrupo::sincronizar(const CGrupo& b, int tick)
{
    if (sincronizando || TKS != 1)
        return -1;
    const float R = b.ritmoFila();
    // A group ahead that is standing still cannot be matched.
    if (R <= 0.0f)
        return -1;
    sincronizando = 1;
    const CTablaRecorrido& t = getTabla();
    const int G = std::min(t.puntoAbsoluto(b.cola) - t.puntoAbsoluto(DST), MAX_PUNTOS_SINCRONIZACION);
    const int tB = std::max(1, b.nav.actual->ticks);
    const int T = b.TKS;
    float mejor = 0.0f, mejorDiferencia = R;
    int mejorN = 1, mejorTicks = 1;
    // Divisors T - 1, T - 1 + tB, ...: moves that end when b's do. T - 1 is no divisor when T is 1.
    const int kInicial = T - 1 > 0 ? 0 : (-(T - 1)) / tB + 1;
    for (int n = 1; n <= G; ++n) {
        const float fn = static_cast<float>(n);
        // The first divisor with n / d <= R, found without stepping from the smallest one.
        int k = std::max(kInicial, static_cast<int>((fn / R - static_cast<float>(T - 1)) / static_cast<float>(tB)) - 1);
        while (fn / static_cast<float>(T - 1 + k * tB) > R)
            ++k;
        const int d = T - 1 + k * tB;
        float ratio = fn / static_cast<float>(d);
        int divisor = d;
        if (k > kInicial) {
            const int dArriba = d - tB;
            const float arriba = fn / static_cast<float>(dArriba);
            if (arriba - R < R - ratio) {
                ratio = arriba;
                divisor = dArriba;
            }
        }
        const float diferencia = std::fabs(ratio - R);
        if (diferencia < mejorDiferencia) {
            mejor = ratio;
            mejorDiferencia = diferencia;
            mejorN = n;
            mejorTicks = divisor + 1;
        }
    }
    nav.actual = b.nav.actual;
    correccion = mejor - R;
    TKS = mejorTicks;
    POS = DST;
    rumbo = rumboDestino;
    fraccion = -(R + correccion);
    calcularCola();
    DST = mover(POS, mejorN);
    rumboDestino = orientacion(DST);
    situarMiembros(tick);
    return mejorTicks;
}

std::string CGrupo::toString() const
{
    char texto[320];
    std::snprintf(texto, sizeof texto, FORMATO_GRUPO, numero, POS.segmento, POS.desplazamiento,
        static_cast<double>(fraccion), static_cast<double>(rumbo), DST.segmento, DST.desplazamiento, TKS, bloqueado,
        bloqueoCarrera, nav.actual->puntos, nav.actual->ticks, sincronizando, static_cast<double>(correccion));
    return texto + rejilla.toString();
}

float CGrupo::pendiente() const
{
    return tabla && tabla->valido(POS.segmento) ? tabla->tramo(POS.segmento).pendiente : 0.0f;
}
