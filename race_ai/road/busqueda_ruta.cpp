#include "race_ai/road/busqueda_ruta.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "race_ai/riders/ciclista.h"
#include "race_ai/road/inundacion.h"

namespace {
constexpr size_t NUM_NODOS = static_cast<size_t>(REJILLA::COLUMNAS) * REJILLA::FILAS;

int cuadradoDistancia(int carril, int fila, TCasilla objetivo)
{
    const int dx = carril - objetivo.carril;
    const int dy = fila - objetivo.fila;
    return dx * dx + dy * dy;
}

// The grid's steps in the nodes' row-major index.
constexpr std::array<int, NUM_DIRECCIONES> PASO_INDICE = [] {
    std::array<int, NUM_DIRECCIONES> p{};
    for (int d = 0; d < NUM_DIRECCIONES; ++d)
        p[static_cast<size_t>(d)] = PASO_FILA[d] * REJILLA::COLUMNAS + PASO_CARRIL[d];
    return p;
}();

// A node's eight neighbours as nine bits in reading order (the row above in bits 0-2, its own row in 3-5 with bit 4
// the node itself, the row below in 6-8; left to right within a row): three rows' column masks, each shifted so that
// bit 1 is the node's column, go in whole.
constexpr unsigned enLectura(unsigned arriba, unsigned aqui, unsigned abajo)
{
    return (arriba & 7u) | (aqui & 5u) << 3 | (abajo & 7u) << 6;
}
constexpr int VECINO_EN_LECTURA[NUM_DIRECCIONES] = {1, 2, 5, 8, 7, 6, 3, 0}; // each direction's bit
// The node index's step to each bit's neighbour (none for the node's own bit).
constexpr std::array<int, 9> PASO_LECTURA = [] {
    std::array<int, 9> p{};
    for (int d = 0; d < NUM_DIRECCIONES; ++d)
        p[static_cast<size_t>(VECINO_EN_LECTURA[d])] = PASO_INDICE[static_cast<size_t>(d)];
    return p;
}();
// Reading-order bits as direction bits: the pushes go in direction order, which decides ties.
constexpr std::array<std::uint8_t, 512> COMO_DIRECCIONES = [] {
    std::array<std::uint8_t, 512> t{};
    for (unsigned m = 0; m < 512; ++m) {
        unsigned b = 0;
        for (int d = 0; d < NUM_DIRECCIONES; ++d)
            b |= (m >> VECINO_EN_LECTURA[d] & 1u) << d;
        t[m] = static_cast<std::uint8_t>(b);
    }
    return t;
}();

// Whether a rider of ancho x largo cells with its top-left at (carril, fila) touches j's cells from behind or beside.
bool toca(int carril, int fila, int ancho, int largo, const TJuntoA& j)
{
    const int x = j.casilla.carril, y = j.casilla.fila;
    const bool alLado = (carril + ancho == x || carril == x + j.ancho) && fila < y + j.largo && fila + largo > y;
    const bool detras = fila == y + j.largo && carril < x + j.ancho && carril + ancho > x;
    return alLado || detras;
}

// Rows a settled search's flood may grow beyond where it started, and the longest route whose steps it checks, before
// the check costs more than it saves.
constexpr int FILAS_INUNDACION = 4;
constexpr int PASOS_BOLA = 64;

bool dentro(TCasilla c, int filasUsadas)
{
    return c.carril >= 0 && c.carril < REJILLA::COLUMNAS && c.fila >= 0 && c.fila < filasUsadas;
}
} // namespace

CBusquedaRuta::TMemoria& CBusquedaRuta::memoria()
{
    static TMemoria m = [] {
        TMemoria n;
        n.nodos.resize(NUM_NODOS + 2 * MARGEN_NODOS);
        // A node is pushed again only when its cost falls, so the open list holds at most a few entries per node.
        // One spare entry before the first lets the heap count from one and stops every rise at the root.
        n.abiertos.resize(NUM_NODOS * 2 + 1);
        n.abiertos[0] = {-1, -1};
        n.filas.resize(REJILLA::FILAS + 2); // a row before the first and one after the last, marked unasked
        n.vistas.resize(REJILLA::FILAS + 2);
        n.alcance.resize(REJILLA::FILAS + 2);
        n.bola.resize(REJILLA::FILAS + 2);
        n.bolaSiguiente.resize(REJILLA::FILAS + 2);
        return n;
    }();
    return m;
}

void CBusquedaRuta::preparar()
{
    TMemoria& m = memoria();
    m.tickPaso = -1;
    m.celdasPaso = 0;
}

int CBusquedaRuta::celdasDelPaso(int tick)
{
    const TMemoria& m = memoria();
    return m.tickPaso == tick ? m.celdasPaso : 0;
}

void CBusquedaRuta::sumarCeldasDelPaso(int tick, int celdas)
{
    TMemoria& m = memoria();
    if (m.tickPaso != tick) {
        m.tickPaso = tick;
        m.celdasPaso = 0;
    }
    m.celdasPaso += celdas;
}

CBusquedaRuta::CBusquedaRuta()
    : nodos_(memoria().nodos), abiertos_(memoria().abiertos), filas_(memoria().filas), vistas_(memoria().vistas),
      vuelta_(memoria().vuelta)
{
}

unsigned CBusquedaRuta::ajenasEn(int fila, const REJILLA& rejilla, const CCiclista* c)
{
    TFila& f = filas_[static_cast<size_t>(fila + 1)];
    if (f.vueltaAjenas != vuelta_) {
        f.vueltaAjenas = vuelta_;
        // The rider's own cells and his reservation lie within a row of the rows he stands on: elsewhere every
        // cell someone holds is another's.
        if (!c || fila < c->fila - 1 || fila > c->fila + REJILLA::largoDe(c)) {
            f.ajenas = static_cast<std::uint16_t>(rejilla.usadas(fila));
            return f.ajenas;
        }
        unsigned bits = 0;
        for (int x = 0; x < REJILLA::COLUMNAS; ++x) {
            const TCeldaRejilla& k = *rejilla.celda(x, fila);
            const bool ajena = (k.ocupante != nullptr && k.ocupante != c) | (k.reserva != nullptr && k.reserva != c);
            bits |= static_cast<unsigned>(ajena) << x;
        }
        f.ajenas = static_cast<std::uint16_t>(bits);
    }
    return f.ajenas;
}

void CBusquedaRuta::calcularLibres(int fila, const REJILLA& rejilla, const CCiclista* c, int ancho, int largo)
{
    TFila& f = filas_[static_cast<size_t>(fila + 1)];
    f.libres = 0;
    // As REJILLA::estaLibre: the rectangle within the used rows and the 13 columns, none of its cells another's.
    if (fila + largo - 1 > rejilla.getLargo() - 1 || ancho > REJILLA::COLUMNAS)
        return;
    unsigned ocupadas = 0;
    for (int y = fila; y < fila + largo; ++y)
        ocupadas |= ajenasEn(y, rejilla, c);
    unsigned tapadas = ocupadas; // a column is out when any of the `ancho` columns from it is taken
    for (int k = 1; k < ancho; ++k)
        tapadas |= ocupadas >> k;
    const unsigned columnas = (1u << (REJILLA::COLUMNAS - ancho + 1)) - 1;
    f.libres = static_cast<std::uint16_t>(~tapadas & columnas);
}

void CBusquedaRuta::cubrir(TTramo& t, int desde, int hasta)
{
    desde = std::max(desde, 0);
    hasta = std::min(hasta, t.filasUsadas - 1);
    if (desde < t.primera) {
        const int nueva = std::max(0, desde - 7);
        for (int f = nueva; f < t.primera; ++f)
            calcularLibres(f, t.rejilla, t.c, t.ancho, t.largo);
        t.primera = nueva;
    }
    if (hasta > t.ultima) {
        const int nueva = std::min(t.filasUsadas - 1, hasta + 7);
        for (int f = t.ultima + 1; f <= nueva; ++f)
            calcularLibres(f, t.rejilla, t.c, t.ancho, t.largo);
        t.ultima = nueva;
    }
}

unsigned CBusquedaRuta::libresEn(TTramo& t, int fila)
{
    cubrir(t, fila, fila);
    return filas_[static_cast<size_t>(fila + 1)].libres;
}

bool CBusquedaRuta::ningunaMasCerca(
    TTramo& t, float limite, TCasilla objetivo, int primeraVista, int ultimaVista, bool conMejor)
{
    // The cells that count are those whose square is below `umbral`, the first whose distance is not below the
    // limit as the search works it out; they lie within `radio` rows of the goal's.
    if (!(limite <= 20.0f))
        return false;
    const int umbral = cuadradoNoMenor(limite);
    int radio = 0;
    while ((radio + 1) * (radio + 1) < umbral)
        ++radio;
    std::array<std::uint16_t, 2 * 20 + 1> cerca{};
    for (int dy = -radio; dy <= radio; ++dy) {
        int w = 0; // the widest |dx| with dx * dx + dy * dy below the threshold
        while ((w + 1) * (w + 1) + dy * dy < umbral)
            ++w;
        const int a = std::max(0, objetivo.carril - w), b = std::min(REJILLA::COLUMNAS - 1, objetivo.carril + w);
        if (dy * dy < umbral && a <= b)
            cerca[static_cast<size_t>(dy + radio)] = static_cast<std::uint16_t>(((1u << (b - a + 1)) - 1) << a);
    }
    const auto cercaDe = [&](int f) {
        const int k = f - objetivo.fila + radio;
        return k >= 0 && k <= 2 * radio ? unsigned{cerca[static_cast<size_t>(k)]} : 0u;
    };
    const auto libresDe = [&](int f) { return libresEn(t, f); };
    std::uint16_t* const alcance = memoria().alcance.data() + 1;
    const std::uint16_t* const vistas = vistas_.data() + 1;
    if (conMejor) {
        // From the near cells, which a packed bunch often shuts in: touching a cell the search has reached joins
        // them to it.
        const int lo = std::max(objetivo.fila - radio, 0), hi = std::min(objetivo.fila + radio, t.filasUsadas - 1);
        for (int f = lo; f <= hi; ++f)
            alcance[f] = static_cast<std::uint16_t>(cercaDe(f) & libresDe(f));
        const auto tocaVista = [&](int f) { return unsigned{vistas[f]}; };
        return inundarFilas(alcance, lo, hi, t.filasUsadas, hi - lo + 1 + FILAS_INUNDACION, libresDe, tocaVista) == 0;
    }
    // With no near cell reached yet, the search is most often shut in: from the reached cells, touching a near cell
    // joins them.
    const int pv = std::max(primeraVista, 0), uv = std::min(ultimaVista, t.filasUsadas - 1);
    for (int f = pv; f <= uv; ++f)
        alcance[f] = static_cast<std::uint16_t>(vistas[f] & libresDe(f));
    return inundarFilas(alcance, pv, uv, t.filasUsadas, uv - pv + 1 + FILAS_INUNDACION, libresDe, cercaDe) == 0;
}

bool CBusquedaRuta::rutaSeguida(int mejorNodo) const
{
    // The cheap part first: a route too long to be worth checking, or one along which a cost has fallen since it was
    // reached (two steps' costs not one apart), which will turn.
    const TNodo* const nodos = nodos_.data() + MARGEN_NODOS;
    if (nodos[mejorNodo].coste > PASOS_BOLA)
        return false;
    for (int v = mejorNodo; nodos[v].direccion >= 0;) {
        const int u = v - PASO_INDICE[static_cast<size_t>(nodos[v].direccion)];
        if (nodos[v].coste != nodos[u].coste + 1)
            return false;
        v = u;
    }
    return true;
}

bool CBusquedaRuta::rutaMasCorta(TTramo& t, int mejorNodo, TCasilla inicio)
{
    // A cell of the route lies at most its cost in steps from the start, and the last at most as many steps from it
    // as their costs differ: so every cell of it lies no nearer the start than its cost (none can fall) exactly when
    // the last lies no nearer than its own.
    const int largoRuta = nodos_[static_cast<size_t>(MARGEN_NODOS + mejorNodo)].coste;
    const TCasilla fin{mejorNodo % REJILLA::COLUMNAS, mejorNodo / REJILLA::COLUMNAS};
    return sinCaminoMasCorto([&](int f) { return libresEn(t, f); }, t.filasUsadas, inicio, fin, largoRuta,
        memoria().bola.data() + 1, memoria().bolaSiguiente.data() + 1);
}

// The open list is a binary min-heap on the distance to the goal, moved step for step as libstdc++'s push_heap and
// pop_heap move it: many cells lie at the same distance, and the order such ties leave in decides the routes. Written
// out, the choice between two children takes no branch, and no compare reads a node.
inline void CBusquedaRuta::empujar(TAbierto* h, std::ptrdiff_t& n, std::ptrdiff_t capacidad, int cuadrado, int indice)
{
    // The heap's capacity is fixed: a search that would outgrow it drops the push rather than allocate.
    if (n == capacidad)
        return;
    subir(h, n, {cuadrado, indice});
    ++n;
}

inline void CBusquedaRuta::subir(TAbierto* h, std::ptrdiff_t hueco, TAbierto valor)
{
    // Counted from one, a hole's parent is half its number; the spare entry before the first holds a square below
    // any, so the root needs no test of its own.
    TAbierto* const u = h - 1;
    auto j = static_cast<std::size_t>(hueco) + 1;
    while (u[j / 2].cuadrado > valor.cuadrado) {
        u[j] = u[j / 2];
        j /= 2;
    }
    u[j] = valor;
}

inline void CBusquedaRuta::subirUnNivel(TAbierto* h, std::ptrdiff_t hueco, TAbierto valor)
{
    // After a pop's hole sinks, the last entry rises a level or none about as often as not, and seldom more: the
    // first level is a select, so only a longer rise leaves the loop after the first test.
    static_assert(sizeof(TAbierto) == sizeof(std::uint64_t) && offsetof(TAbierto, cuadrado) == 0 &&
                  std::endian::native == std::endian::little);
    TAbierto* const u = h - 1;
    const auto j = static_cast<std::size_t>(hueco) + 1;
    std::uint64_t padre, v;
    std::memcpy(&padre, u + j / 2, sizeof padre);
    std::memcpy(&v, &valor, sizeof v);
    const bool mayor = static_cast<std::int32_t>(padre) > valor.cuadrado; // the square is the entry's low half
    const std::uint64_t nuevo = mayor ? padre : v;
    std::memcpy(u + j, &nuevo, sizeof nuevo);
    subir(h, static_cast<std::ptrdiff_t>(j >> static_cast<unsigned>(mayor)) - 1, valor);
}

inline CBusquedaRuta::TAbierto CBusquedaRuta::sacar(TAbierto* h, std::ptrdiff_t& n)
{
    const TAbierto primero = h[0];
    const std::ptrdiff_t largo = --n; // once the top is out
    if (largo > 0) {
        // The last entry fills the hole the top leaves: the hole sinks to a leaf along the nearer child, and the
        // entry rises from there. Counted from one (the table keeps a spare entry before the first), a hole j's
        // children are 2j and 2j + 1: one aligned pair, and the next hole is twice j plus the choice's bit.
        const TAbierto valor = h[largo];
        TAbierto* const u = h - 1;
        const std::ptrdiff_t ultimoPadre = (largo - 1) / 2;
        std::ptrdiff_t j = 1;
        while (j <= ultimoPadre) {
            // The right child unless the left is nearer: the squares are not negative, so an unsigned compare
            // gives the borrow that picks the left one.
            const std::ptrdiff_t derecho = 2 * j + 1;
            const auto izquierdoMenor = static_cast<std::uint32_t>(u[derecho - 1].cuadrado) <
                                        static_cast<std::uint32_t>(u[derecho].cuadrado);
            const std::ptrdiff_t hijo = derecho - static_cast<std::ptrdiff_t>(izquierdoMenor);
            u[j] = u[hijo];
            j = hijo;
        }
        if ((largo & 1) == 0 && j - 1 == (largo - 2) / 2) {
            u[j] = u[2 * j];
            j = 2 * j;
        }
        subirUnNivel(h, j - 1, valor);
    }
    return primero;
}

void CBusquedaRuta::trazar(int fin, VectorIA<Direccion>& ruta) const
{
    ruta.clear();
    const TNodo* const nodos = nodos_.data() + MARGEN_NODOS;
    for (int n = fin; nodos[n].direccion >= 0;) {
        const int d = nodos[n].direccion;
        ruta.push_back(static_cast<Direccion>(d));
        n -= PASO_INDICE[static_cast<size_t>(d)];
    }
    std::reverse(ruta.begin(), ruta.end());
}

ResultadoRuta CBusquedaRuta::buscar(const REJILLA& rejilla, const CCiclista* c, int filasUsadas, TCasilla inicio,
    TCasilla objetivo, float tolerancia, const TAjustesRuta& aj, VectorIA<Direccion>& ruta, const TJuntoA* junto)
{
    ruta.clear();
    expandidos_ = 0;
    if (filasUsadas < 1 || filasUsadas > REJILLA::FILAS || !dentro(inicio, filasUsadas) ||
        !dentro(objetivo, filasUsadas))
        return ResultadoRuta::NINGUNA;
    // Nothing to clear before a search: each search stamps the rows whose other riders' columns it works out, and
    // only when the count wraps are the stamps cleared; it works out a row's free columns before reading them, and
    // the reached cells it marks it clears itself at its end.
    if (++vuelta_ == 0) {
        for (TFila& f : filas_)
            f.vueltaAjenas = 0;
        vuelta_ = 1;
    }

    const int iPrimero = indice(inicio.carril, inicio.fila);
    TNodo& primero = nodos_[static_cast<size_t>(MARGEN_NODOS + iPrimero)];
    primero.coste = 0;
    primero.direccion = -1;
    primero.costeExpandido = -1;
    // The rows marked reached lie between these two, each within a row of an expanded node's.
    std::uint16_t* const vistas = vistas_.data() + 1;
    vistas[inicio.fila] = static_cast<std::uint16_t>(1u << inicio.carril);
    int primeraVista = inicio.fila, ultimaVista = inicio.fila;
    const auto olvidarVistas = [&] { std::fill(vistas + primeraVista, vistas + ultimaVista + 1, std::uint16_t{0}); };
    TAbierto* const h = abiertos_.data() + 1;
    const auto capacidad = static_cast<std::ptrdiff_t>(abiertos_.size()) - 1;
    std::ptrdiff_t abiertos = 0;
    empujar(h, abiertos, capacidad, cuadradoDistancia(inicio.carril, inicio.fila, objetivo), iPrimero);

    const int ancho = c ? REJILLA::anchoDe(c) : 1, largo = c ? REJILLA::largoDe(c) : 1;
    float mejor = static_cast<float>(aj.proximidad);
    int mejorNodo = -1;
    // Read once into locals: a write to a node's one-byte field may alias anything, so members and the open
    // list's length would be read again from memory after every such write.
    TNodo* const nodos = nodos_.data() + MARGEN_NODOS;
    TFila* const filas = filas_.data() + 1;
    const int acotacion = aj.acotacion;
    int expandidos = 0;
    // The rows whose free columns are worked out: the reached rows are one run, so this one grows at either end,
    // eight rows at a time, and reading a row asks nothing. Kept in locals, copied into a TTramo to grow.
    int librePrimera = inicio.fila, libreUltima = inicio.fila - 1;
    const auto libres = [&](int f) { return unsigned{filas[f].libres}; };
    // When to ask whether the search is settled: a while after it last came nearer the goal, and not early on (most
    // searches end or come nearer again first). Not with the arrival beside a followed rider (the check knows only
    // distances), nor under a step's cap on cells, which counts the cells a search expands as the whole search would.
    const bool comprobar = c && !junto && aj.celdasPaso <= 0 && aj.esperaComprobacion > 0;
    const int espera = aj.esperaComprobacion;
    int comprobarEn = -1;
    int cercano = INT32_MAX; // the least square popped so far
    // Marks as reached the columns `bits` (bit 1 the column `carril`) of row f.
    const auto marcar = [&](int f, unsigned bits, int carril) {
        vistas[f] = static_cast<std::uint16_t>(vistas[f] | (bits << carril >> 1));
    };
    while (abiertos > 0) {
        const TAbierto a = sacar(h, abiertos);
        const int i = a.nodo;
        TNodo& n = nodos[i];
        const float distancia = std::sqrt(static_cast<float>(a.cuadrado));
        if (distancia < tolerancia ||
            (junto && toca(i % REJILLA::COLUMNAS, i / REJILLA::COLUMNAS, ancho, largo, *junto))) {
            expandidos_ = expandidos;
            olvidarVistas();
            trazar(i, ruta);
            return ResultadoRuta::LLEGADA;
        }
        if (distancia < mejor) {
            mejor = distancia;
            mejorNodo = i;
        }
        // Selects, not a branch: whether a pop comes nearer follows the data.
        const bool masCerca = a.cuadrado < cercano;
        cercano = masCerca ? a.cuadrado : cercano;
        comprobarEn = masCerca && comprobar ? std::max(expandidos + espera, aj.primeraComprobacion) : comprobarEn;
        if (expandidos == comprobarEn) {
            comprobarEn = -1; // once, until it comes nearer again
            TTramo t{rejilla, c, ancho, largo, filasUsadas, librePrimera, libreUltima};
            const bool decidida =
                (mejorNodo < 0 || rutaSeguida(mejorNodo)) &&
                ningunaMasCerca(t, std::max(mejor, tolerancia), objetivo, primeraVista, ultimaVista, mejorNodo >= 0) &&
                (mejorNodo < 0 || rutaMasCorta(t, mejorNodo, inicio));
            librePrimera = t.primera;
            libreUltima = t.ultima;
            if (decidida)
                break;
        }
        const bool repetida = n.costeExpandido == n.coste;
        n.costeExpandido = n.coste;
        if (!repetida && c) {
            const int carril = i % REJILLA::COLUMNAS, fila = i / REJILLA::COLUMNAS;
            // Every step costs one, a diagonal too (its extra half was always truncated away).
            const auto coste = static_cast<std::int16_t>(n.coste + 1);
            // The rows around the node, worked out first if the run of worked rows does not reach them.
            if (std::max(fila - 1, 0) < librePrimera || std::min(fila + 1, filasUsadas - 1) > libreUltima) {
                TTramo t{rejilla, c, ancho, largo, filasUsadas, librePrimera, libreUltima};
                cubrir(t, fila - 1, fila + 1);
                librePrimera = t.primera;
                libreUltima = t.ultima;
            }
            // The neighbours the rider fits at, in reading order. A first or last column needs no test: the shift
            // leaves nothing left of column 0, and the masks hold nothing right of the last column. The rows off
            // the used ones are left out.
            const unsigned arriba = fila > 0 ? libres(fila - 1) << 1 >> carril : 0;
            const unsigned aqui = libres(fila) << 1 >> carril;
            const unsigned abajo = fila < filasUsadas - 1 ? libres(fila + 1) << 1 >> carril : 0;
            const unsigned direcciones = enLectura(arriba, aqui, abajo);
            // The neighbours reached already, the same way; of those only the ones whose cost this node lowers go
            // on the list again. Each neighbour's cost is read unasked: a node not reached holds anything, and its
            // bit is not taken.
            const unsigned vistos = enLectura(unsigned{vistas[fila - 1]} << 1 >> carril,
                unsigned{vistas[fila]} << 1 >> carril, unsigned{vistas[fila + 1]} << 1 >> carril);
            unsigned menores = 0;
            for (int k = 0; k < 9; ++k)
                if (k != 4)
                    menores |= static_cast<unsigned>(coste < nodos[i + PASO_LECTURA[static_cast<size_t>(k)]].coste)
                               << k;
            const unsigned nuevos = direcciones & ~vistos;
            const unsigned mejorados = direcciones & vistos & menores;
            // One pass in direction order, lowest first, writes each neighbour whole and pushes it: the pushes'
            // order decides ties. Each is marked not yet expanded: one reached again at a lower cost was expanded,
            // if at all, at a higher one, which no pop at its new cost could match either. A neighbour's square
            // comes from the node's own offsets to the goal.
            const int dx = carril - objetivo.carril, dy = fila - objetivo.fila;
            for (unsigned b = COMO_DIRECCIONES[nuevos | mejorados]; b != 0; b &= b - 1) {
                const int d = std::countr_zero(b);
                const int v = i + PASO_INDICE[static_cast<size_t>(d)];
                nodos[v] = {coste, -1, static_cast<std::int8_t>(d)};
                const int x = dx + PASO_CARRIL[d], y = dy + PASO_FILA[d];
                empujar(h, abiertos, capacidad, x * x + y * y, v);
            }
            // Each row's three bits back under its columns, bit 1 the node's column; all three rows are marked,
            // with no bit or some, without asking (the rows off the grid's ends are kept for it).
            primeraVista = std::min(primeraVista, fila - 1);
            ultimaVista = std::max(ultimaVista, fila + 1);
            marcar(fila - 1, nuevos & 7u, carril);
            marcar(fila, nuevos >> 3 & 7u, carril);
            marcar(fila + 1, nuevos >> 6 & 7u, carril);
        }
        if (++expandidos > acotacion)
            break;
    }
    expandidos_ = expandidos;
    olvidarVistas();
    if (mejorNodo < 0)
        return ResultadoRuta::NINGUNA;
    trazar(mejorNodo, ruta);
    return ResultadoRuta::APROXIMACION;
}
