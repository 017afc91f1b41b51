#include "race_ai/road/busqueda_ruta.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/init_file.h"

namespace {
std::unique_ptr<CCiclista> ciclistaRuta(int id, int largo, int ancho) {
    auto c = std::make_unique<CCiclista>("C" + std::to_string(id), id, 0, TPerfilFisico{});
    c->largo = largo;
    c->ancho = ancho;
    return c;
}

// A 20-row grid, a one-cell searcher, and walls placed as riders of the given shapes.
struct Escenario {
    VectorIA<CCiclista*> miembros;
    REJILLA rejilla{miembros, 20};
    std::unique_ptr<CCiclista> yo = ciclistaRuta(1, 1, 1);
    std::vector<std::unique_ptr<CCiclista>> muros;
    CBusquedaRuta busqueda;
    VectorIA<Direccion> ruta;

    void muro(int carril, int fila, int ancho, int largo = 1) {
        muros.push_back(ciclistaRuta(10 + static_cast<int>(muros.size()), largo, ancho));
        ASSERT_TRUE(rejilla.colocar(muros.back().get(), carril, fila));
        miembros.push_back(muros.back().get());
    }
    ResultadoRuta buscar(TCasilla desde, TCasilla hasta, float tolerancia, TAjustesRuta aj = {}, int filas = 20,
                         const TJuntoA* junto = nullptr) {
        return busqueda.buscar(rejilla, yo.get(), filas, desde, hasta, tolerancia, aj, ruta, junto);
    }
    // Walks the route; every cell on the way must be free for the searcher.
    TCasilla recorrer(TCasilla desde) const {
        TCasilla c = desde;
        for (Direccion d : ruta) {
            c = REJILLA::vecina(c, d);
            EXPECT_TRUE(rejilla.estaLibre(c.carril, c.fila, yo.get())) << c.carril << "," << c.fila;
        }
        return c;
    }
};
}  // namespace

// The search's tuning before any file is read is the shipped file's.
TEST(BusquedaRuta, LosAjustesPorDefectoSonLosDelFichero) {
    const CInitFile f(RODALIA_INSTALL_DIR "/scripts/ia+.ini");
    ASSERT_TRUE(f.cargado());
    const TAjustesRuta aj;
    EXPECT_EQ(aj.margenPorDefecto, f.getInt("sg_margen_por_defecto"));
    EXPECT_EQ(aj.proximidad, f.getInt("sg_proximidad"));
    EXPECT_EQ(aj.acotacion, f.getInt("sg_acotacion_busqueda"));
    EXPECT_EQ(aj.llegadaJunto, f.getInt("sg_llegada_junto"));
    EXPECT_EQ(aj.celdasPaso, f.getInt("sg_celdas_paso"));
}

TEST(BusquedaRuta, EnCampoAbiertoVaRectaAlObjetivo) {
    Escenario e;
    EXPECT_EQ(e.buscar({6, 15}, {6, 2}, 1.0f), ResultadoRuta::LLEGADA);
    EXPECT_EQ(e.ruta, VectorIA<Direccion>(13, ADELANTE));
    // Diagonal goal: the route still ends on it.
    EXPECT_EQ(e.buscar({0, 19}, {12, 3}, 1.0f), ResultadoRuta::LLEGADA);
    EXPECT_EQ(e.recorrer({0, 19}), (TCasilla{12, 3}));
}

TEST(BusquedaRuta, ObjetivoYaDentroDelMargenDaUnaRutaSinPasos) {
    Escenario e;
    EXPECT_EQ(e.buscar({6, 10}, {7, 9}, 3.0f), ResultadoRuta::LLEGADA);
    EXPECT_TRUE(e.ruta.empty());
}

TEST(BusquedaRuta, RodeaUnMuroPorElHueco) {
    Escenario e;
    e.muro(2, 8, 11);  // columns 2..12 of row 8 taken: the way round is columns 0-1
    EXPECT_EQ(e.buscar({6, 15}, {6, 2}, 1.0f), ResultadoRuta::LLEGADA);
    EXPECT_EQ(e.recorrer({6, 15}), (TCasilla{6, 2}));
    bool pasaPorElHueco = false;
    TCasilla c{6, 15};
    for (Direccion d : e.ruta) {
        c = REJILLA::vecina(c, d);
        pasaPorElHueco = pasaPorElHueco || (c.fila == 8 && c.carril < 2);
    }
    EXPECT_TRUE(pasaPorElHueco);
}

// A search asks the grid about each cell once and keeps the answer for that search only: the grid changes between
// searches, and every searcher shares the same nodes.
TEST(BusquedaRuta, CadaBusquedaPreguntaALaRejillaDeNuevo) {
    Escenario e;
    CBusquedaRuta otra;  // another rider's searcher, on the same nodes
    auto pasaPorElHueco = [&e](TCasilla c) {
        for (Direccion d : e.ruta) {
            c = REJILLA::vecina(c, d);
            if (c.fila == 8 && c.carril < 2) return true;
        }
        return false;
    };
    // Open road: straight ahead, 13 steps.
    EXPECT_EQ(e.buscar({6, 15}, {6, 2}, 1.0f), ResultadoRuta::LLEGADA);
    EXPECT_EQ(e.ruta, VectorIA<Direccion>(13, ADELANTE));
    // Row 8 taken but for columns 0-1: the same search now goes round through the gap.
    e.muro(2, 8, 11);
    EXPECT_EQ(e.buscar({6, 15}, {6, 2}, 1.0f), ResultadoRuta::LLEGADA);
    EXPECT_EQ(e.recorrer({6, 15}), (TCasilla{6, 2}));
    EXPECT_TRUE(pasaPorElHueco({6, 15}));
    // The wall gone, searched by the other searcher and then by the first: straight ahead again.
    e.rejilla.quitar(e.muros.back().get());
    EXPECT_EQ(otra.buscar(e.rejilla, e.yo.get(), 20, {6, 15}, {6, 2}, 1.0f, {}, e.ruta), ResultadoRuta::LLEGADA);
    EXPECT_EQ(e.ruta, VectorIA<Direccion>(13, ADELANTE));
    EXPECT_EQ(e.buscar({6, 15}, {6, 2}, 1.0f), ResultadoRuta::LLEGADA);
    EXPECT_EQ(e.ruta, VectorIA<Direccion>(13, ADELANTE));
    // A searcher four rows long does not fit where a one-row searcher did: with the wall back and a rider on row 11
    // of columns 0-1, the gap leads a one-row searcher through, while a four-row one standing in it would reach
    // row 11. Its nearest place is on row 9, 7 rows short of the goal: not nearer than a proximity of 7.
    e.muro(2, 8, 11);
    e.muro(0, 11, 2);
    EXPECT_EQ(e.buscar({6, 15}, {6, 2}, 1.0f), ResultadoRuta::LLEGADA);
    EXPECT_TRUE(pasaPorElHueco({6, 15}));
    e.yo->largo = 4;
    TAjustesRuta aj;
    aj.proximidad = 7;
    EXPECT_EQ(e.buscar({6, 12}, {6, 2}, 1.0f, aj), ResultadoRuta::NINGUNA);
    EXPECT_TRUE(e.ruta.empty());
}

TEST(BusquedaRuta, ObjetivoTapiadoLlevaAlNodoAlcanzableMasCercano) {
    Escenario e;
    e.muro(0, 8, 13);  // the whole of row 8
    TAjustesRuta aj;
    aj.proximidad = 10;
    EXPECT_EQ(e.buscar({6, 15}, {6, 2}, 1.0f, aj), ResultadoRuta::APROXIMACION);
    EXPECT_EQ(e.recorrer({6, 15}), (TCasilla{6, 9}));  // 7 cells from the goal
    // Not nearer than the proximity: no route at all.
    aj.proximidad = 7;
    EXPECT_EQ(e.buscar({6, 15}, {6, 2}, 1.0f, aj), ResultadoRuta::NINGUNA);
    EXPECT_TRUE(e.ruta.empty());
}

// A wall across the road, the goal beyond it and no cell near the goal reached yet. Asked after every expansion
// whether it is settled, a search shut in stops early with the rule's answer, and one with a gap at the wall's end
// sees the way through it to the cells near the goal and goes on to arrive.
TEST(BusquedaRuta, SoloSeParaAntesSiNadaMasCercaPuedeAlcanzarse) {
    TAjustesRuta aj;
    aj.proximidad = 10;
    aj.esperaComprobacion = 1;
    aj.primeraComprobacion = 0;
    {
        Escenario e;
        e.muro(0, 11, 13);
        EXPECT_EQ(e.buscar({6, 19}, {6, 1}, 1.0f, aj), ResultadoRuta::NINGUNA);
        EXPECT_LT(e.busqueda.getExpandidos(), 8 * 13);  // the rule expands all the 104 cells behind the wall
    }
    {
        Escenario e;
        e.muro(0, 11, 12);
        EXPECT_EQ(e.buscar({6, 19}, {6, 1}, 1.0f, aj), ResultadoRuta::LLEGADA);
        EXPECT_EQ(e.recorrer({6, 19}), (TCasilla{6, 1}));
    }
}

TEST(BusquedaRuta, ElTopeDeExpansionesCortaLaBusqueda) {
    Escenario e;
    TAjustesRuta aj;
    aj.acotacion = 3;  // four cells expanded: distances 13, 12, 11, 10
    aj.proximidad = 12;
    EXPECT_EQ(e.buscar({6, 15}, {6, 2}, 1.0f, aj), ResultadoRuta::APROXIMACION);
    EXPECT_EQ(e.busqueda.getExpandidos(), 4);
    EXPECT_EQ(e.recorrer({6, 15}), (TCasilla{6, 12}));  // the best below 12 is the last one expanded, 10 away
    // The best must be strictly nearer than the proximity: 10 is not below 10.
    aj.proximidad = 10;
    EXPECT_EQ(e.buscar({6, 15}, {6, 2}, 1.0f, aj), ResultadoRuta::NINGUNA);
}

TEST(BusquedaRuta, RechazaInicioUObjetivoFueraDeLasFilasUsadas) {
    struct Caso {
        TCasilla desde, hasta;
        int filas;
    };
    const Caso casos[] = {
        {{6, 20}, {6, 2}, 20},   // start on the row after the last used one
        {{6, 15}, {6, -1}, 20},  // goal in front of the head
        {{6, 15}, {13, 2}, 20},  // goal beyond the last column
        {{6, 15}, {6, 2}, 0},    // no used rows
        {{6, 15}, {6, 2}, -5},
        {{6, 15}, {6, 2}, 601},  // more rows than the table holds
        {{6, 15}, {6, 2}, 10},   // start beyond the rows in use
    };
    for (const Caso& c : casos) {
        Escenario e;
        e.ruta.assign(3, ATRAS);
        EXPECT_EQ(e.buscar(c.desde, c.hasta, 1.0f, {}, c.filas), ResultadoRuta::NINGUNA) << c.filas;
        EXPECT_TRUE(e.ruta.empty());
    }
}

// Row 8 walled off but for a gap on its left: a searcher passes where its whole width fits and no other rider
// stands on or reserved the gap; its own reservation does not stop it. Otherwise it stays below the wall, 7 rows
// from the goal, which is not nearer than a proximity of 7.
TEST(BusquedaRuta, PasaPorElHuecoSegunSuAnchoYLasReservas) {
    enum class Reserva { NINGUNA, OTRO, PROPIA };
    struct Caso {
        int hueco, ancho;
        Reserva reserva; // of the gap's first cell, by a rider standing below it
        ResultadoRuta esperado;
    };
    const Caso casos[] = {
        {1, 1, Reserva::NINGUNA, ResultadoRuta::LLEGADA},
        {1, 2, Reserva::NINGUNA, ResultadoRuta::NINGUNA},
        {2, 2, Reserva::NINGUNA, ResultadoRuta::LLEGADA},
        {3, 3, Reserva::NINGUNA, ResultadoRuta::LLEGADA},
        {1, 1, Reserva::OTRO, ResultadoRuta::NINGUNA},
        {1, 1, Reserva::PROPIA, ResultadoRuta::LLEGADA},
    };
    for (const Caso& k : casos) {
        Escenario e;
        e.yo->ancho = k.ancho;
        e.muro(k.hueco, 8, REJILLA::COLUMNAS - k.hueco);
        if (k.reserva != Reserva::NINGUNA) {
            CCiclista* quien = e.yo.get();
            if (k.reserva == Reserva::OTRO) {
                e.muros.push_back(ciclistaRuta(99, 1, 1));
                quien = e.muros.back().get();
            }
            ASSERT_TRUE(e.rejilla.colocar(quien, 0, 9));
            e.miembros.push_back(quien);
            ASSERT_TRUE(e.rejilla.reservar(quien, ADELANTE));
        }
        TAjustesRuta aj;
        aj.proximidad = 7;
        EXPECT_EQ(e.buscar({6, 15}, {6, 2}, 1.0f, aj), k.esperado) << k.hueco << " " << k.ancho;
        if (k.esperado == ResultadoRuta::LLEGADA) {
            EXPECT_EQ(e.recorrer({6, 15}), (TCasilla{6, 2})) << k.hueco << " " << k.ancho;
        }
    }
}

// A searcher four rows long fits no lower than row 16 of 20: a goal on row 18 is reached only to within 2 rows.
TEST(BusquedaRuta, UnCiclistaLargoNoPasaDeLaUltimaFilaQueLoCabe) {
    Escenario e;
    e.yo->largo = 4;
    TAjustesRuta aj;
    aj.proximidad = 10;
    EXPECT_EQ(e.buscar({6, 2}, {6, 18}, 1.0f, aj), ResultadoRuta::APROXIMACION);
    EXPECT_EQ(e.recorrer({6, 2}), (TCasilla{6, 16}));
}

// A followed rider of one column and four rows on column 6, rows 4-7, with the road walled off around him but for one
// lane. A four-row searcher aiming at his cell with a margin that only that cell meets arrives, with `junto`, at the
// first cell from which he touches the rider from behind (row 8 of his column) or beside (rows 1-7 of a column next
// to his), and never reaches the rider's cell without it: the search then takes every cell it can reach and ends at
// the nearest one.
TEST(BusquedaRuta, JuntoAlSeguidoLlegaDetrasOAlLadoYNoEnDiagonal) {
    struct Muro {
        int carril, fila, ancho, largo;
    };
    struct Caso {
        const char* nombre;
        std::vector<Muro> muros;
        int ancho;            // the searcher's columns
        TCasilla desde;
        TCasilla conJunto;    // where the route ends with `junto`
        ResultadoRuta resultadoConJunto;
        TCasilla sinJunto;    // and without: the reachable cell nearest to (6, 4)
    };
    const Caso casos[] = {
        // Only his own column is open behind him: his wheel, row 8, touches him; without, row 8 is still the
        // nearest, 4 away.
        {"behind", {{0, 0, 6, 12}, {7, 0, 6, 12}}, 1, {6, 16}, {6, 8}, ResultadoRuta::LLEGADA, {6, 8}},
        // His wheel taken, column 7 open: row 7 beside him is the first touching cell on the way up; without,
        // the lane leads on to row 4, a cell from his.
        {"beside", {{0, 0, 6, 12}, {6, 8, 1, 4}, {8, 0, 5, 12}}, 1, {7, 16}, {7, 7}, ResultadoRuta::LLEGADA,
         {7, 4}},
        // Column 7 shut above row 8: the cell behind him on the right only meets his corner, and nothing touches.
        {"corner", {{0, 0, 6, 12}, {6, 8, 1, 4}, {7, 0, 1, 8}, {8, 0, 5, 12}}, 1, {7, 16}, {7, 8},
         ResultadoRuta::APROXIMACION, {7, 8}},
        // A two-column searcher on columns 4-5 touches him from the left at row 7; without, it climbs to row 4.
        {"wide", {{0, 0, 4, 12}, {6, 8, 1, 4}, {7, 0, 6, 12}}, 2, {4, 16}, {4, 7}, ResultadoRuta::LLEGADA, {4, 4}},
    };
    const TJuntoA seguido{{6, 4}, 1, 4};
    for (const Caso& c : casos) {
        Escenario e;
        e.yo->largo = 4;
        e.yo->ancho = c.ancho;
        e.muro(6, 4, 1, 4);  // the followed rider
        for (const Muro& m : c.muros) e.muro(m.carril, m.fila, m.ancho, m.largo);
        EXPECT_EQ(e.buscar(c.desde, {6, 4}, 1.0f, {}, 20, &seguido), c.resultadoConJunto) << c.nombre;
        EXPECT_EQ(e.recorrer(c.desde), c.conJunto) << c.nombre;
        EXPECT_EQ(e.buscar(c.desde, {6, 4}, 1.0f), ResultadoRuta::APROXIMACION) << c.nombre;
        EXPECT_EQ(e.recorrer(c.desde), c.sinJunto) << c.nombre;
    }
}

namespace {
struct TRutaModelo {
    ResultadoRuta resultado = ResultadoRuta::NINGUNA;
    VectorIA<Direccion> ruta;
    int expandidos = 0;
};

// The search's rule written plainly: the grid asked cell by cell, the open list on the standard library's heap
// ordered on the squared distance to the goal, the neighbours in direction order. Ties between cells at the same
// distance leave that heap in the order that decides routes, so the search must match it step for step.
TRutaModelo buscarModelo(const REJILLA& g, const CCiclista* c, int filas, TCasilla inicio, TCasilla objetivo,
                         float tolerancia, const TAjustesRuta& aj) {
    const int ancho = REJILLA::anchoDe(c), largo = REJILLA::largoDe(c);
    struct Nodo {
        bool visto = false;
        int coste = 0, expandido = -1, direccion = -1;
    };
    std::vector<Nodo> nodos(static_cast<size_t>(REJILLA::COLUMNAS * filas));
    using Entrada = std::pair<int, int>;  // squared distance, cell
    std::vector<Entrada> abiertos;
    const auto mayor = [](const Entrada& a, const Entrada& b) { return a.first > b.first; };
    const auto empujar = [&](TCasilla k) {
        const int dx = k.carril - objetivo.carril, dy = k.fila - objetivo.fila;
        abiertos.push_back({dx * dx + dy * dy, k.fila * REJILLA::COLUMNAS + k.carril});
        std::push_heap(abiertos.begin(), abiertos.end(), mayor);
    };
    TRutaModelo m;
    const auto trazar = [&](int fin) {
        for (int k = fin; nodos[static_cast<size_t>(k)].direccion >= 0;) {
            const int d = nodos[static_cast<size_t>(k)].direccion;
            m.ruta.insert(m.ruta.begin(), static_cast<Direccion>(d));
            k -= PASO_FILA[d] * REJILLA::COLUMNAS + PASO_CARRIL[d];
        }
    };
    nodos[static_cast<size_t>(inicio.fila * REJILLA::COLUMNAS + inicio.carril)].visto = true;
    empujar(inicio);
    float mejor = static_cast<float>(aj.proximidad);
    int mejorNodo = -1;
    while (!abiertos.empty()) {
        std::pop_heap(abiertos.begin(), abiertos.end(), mayor);
        const auto [cuadrado, k] = abiertos.back();
        abiertos.pop_back();
        const float distancia = std::sqrt(static_cast<float>(cuadrado));
        if (distancia < tolerancia) {
            m.resultado = ResultadoRuta::LLEGADA;
            trazar(k);
            return m;
        }
        if (distancia < mejor) {
            mejor = distancia;
            mejorNodo = k;
        }
        Nodo& n = nodos[static_cast<size_t>(k)];
        const bool repetida = n.expandido == n.coste;
        n.expandido = n.coste;
        for (int d = 0; d < NUM_DIRECCIONES && !repetida; ++d) {
            const TCasilla v = REJILLA::vecina(k % REJILLA::COLUMNAS, k / REJILLA::COLUMNAS, d);
            if (v.carril < 0 || v.carril >= REJILLA::COLUMNAS || v.fila < 0 || v.fila >= filas ||
                !g.estaLibre(v.carril, v.fila, c, ancho, largo))
                continue;
            Nodo& w = nodos[static_cast<size_t>(v.fila * REJILLA::COLUMNAS + v.carril)];
            if (w.visto && w.coste <= n.coste + 1) continue;
            if (!w.visto) w.expandido = -1;
            w.visto = true;
            w.coste = n.coste + 1;
            w.direccion = d;
            empujar(v);
        }
        if (++m.expandidos > aj.acotacion) break;
    }
    if (mejorNodo >= 0) {
        m.resultado = ResultadoRuta::APROXIMACION;
        trazar(mejorNodo);
    }
    return m;
}
}  // namespace

// Packed grids drawn at random (riders of one to three columns and one to four rows, some with a reservation ahead,
// the searcher among them with his own): every search, cut at its bound or not, gives the route, the result and the
// count of cells the plain rule gives, with one searcher's tables reused from grid to grid.
TEST(BusquedaRuta, SigueLaReglaLlanaEnRejillasLlenas) {
    std::mt19937 azar(21);
    const auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    CBusquedaRuta busqueda;
    VectorIA<Direccion> ruta;
    int porResultado[3] = {0, 0, 0};
    int antes = 0; // searches that stopped before the rule's end, settled
    for (int escena = 0; escena < 120; ++escena) {
        const int filas = entre(12, 60);
        VectorIA<CCiclista*> miembros;
        REJILLA rejilla(miembros, filas);
        std::vector<std::unique_ptr<CCiclista>> ciclistas;
        const auto colocar = [&](int ancho, int largo) -> CCiclista* {
            auto c = ciclistaRuta(static_cast<int>(ciclistas.size()) + 1, largo, ancho);
            if (!rejilla.colocar(c.get(), entre(0, REJILLA::COLUMNAS - 1), entre(0, filas - 1))) return nullptr;
            miembros.push_back(c.get());
            if (entre(0, 3) == 0) rejilla.reservar(c.get(), ADELANTE);
            ciclistas.push_back(std::move(c));
            return ciclistas.back().get();
        };
        CCiclista* yo = nullptr;
        while (!yo) yo = colocar(entre(1, 2), entre(1, 4));
        const int muros = filas * entre(1, 5);
        for (int k = 0; k < muros; ++k) colocar(entre(1, 3), entre(1, 4));
        for (int busca = 0; busca < 4; ++busca) {
            const TCasilla desde{entre(0, REJILLA::COLUMNAS - 1), entre(0, filas - 1)};
            const TCasilla hasta{entre(0, REJILLA::COLUMNAS - 1), entre(0, filas - 1)};
            TAjustesRuta aj;
            aj.acotacion = busca == 3 ? entre(0, 20) : 400;
            aj.proximidad = entre(2, 12);
            const float tolerancia = static_cast<float>(entre(0, 3));
            const TRutaModelo m = buscarModelo(rejilla, yo, filas, desde, hasta, tolerancia, aj);
            ResultadoRuta r = busqueda.buscar(rejilla, yo, filas, desde, hasta, tolerancia, aj, ruta);
            ASSERT_EQ(r, m.resultado) << escena << " " << busca;
            ASSERT_EQ(ruta, m.ruta) << escena << " " << busca;
            ASSERT_LE(busqueda.getExpandidos(), m.expandidos) << escena << " " << busca;
            antes += busqueda.getExpandidos() < m.expandidos;
            // Under a step's cap on cells, the search counts its cells as the rule does.
            TAjustesRuta conTope = aj;
            conTope.celdasPaso = 1000;
            r = busqueda.buscar(rejilla, yo, filas, desde, hasta, tolerancia, conTope, ruta);
            ASSERT_EQ(r, m.resultado) << escena << " " << busca;
            ASSERT_EQ(ruta, m.ruta) << escena << " " << busca;
            ASSERT_EQ(busqueda.getExpandidos(), m.expandidos) << escena << " " << busca;
            ++porResultado[static_cast<int>(r)];
        }
    }
    // The draw reaches every kind of ending.
    EXPECT_GT(porResultado[static_cast<int>(ResultadoRuta::NINGUNA)], 20);
    EXPECT_GT(porResultado[static_cast<int>(ResultadoRuta::LLEGADA)], 20);
    EXPECT_GT(porResultado[static_cast<int>(ResultadoRuta::APROXIMACION)], 20);
    EXPECT_GT(antes, 20);
}

// Long packed bunches, searches aimed as a follower aims (from behind his own cell at a cell another rider holds) and
// run to the bound of 400: many stand a long while at a best cell, so the search asks whether it is settled, and it
// must stop only where the plain rule's answer can no longer change.
TEST(BusquedaRuta, SigueLaReglaLlanaAlPararseAntesEnPelotonesLargos) {
    std::mt19937 azar(88);
    const auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    CBusquedaRuta busqueda;
    VectorIA<Direccion> ruta;
    int antes = 0, antesCadaVez = 0, buscadas = 0;
    for (int escena = 0; escena < 90; ++escena) {
        const int filas = entre(80, 250);
        VectorIA<CCiclista*> miembros;
        REJILLA rejilla(miembros, filas);
        std::vector<std::unique_ptr<CCiclista>> ciclistas;
        const auto colocar1 = [&](int carril, int fila) {
            auto c = ciclistaRuta(static_cast<int>(ciclistas.size()) + 1, 1, 1);
            if (!rejilla.colocar(c.get(), carril, fila)) return;
            miembros.push_back(c.get());
            ciclistas.push_back(std::move(c));
        };
        const auto colocar = [&](int ancho, int largo, int fila) -> CCiclista* {
            auto c = ciclistaRuta(static_cast<int>(ciclistas.size()) + 1, largo, ancho);
            if (!rejilla.colocar(c.get(), entre(0, REJILLA::COLUMNAS - 1), fila)) return nullptr;
            miembros.push_back(c.get());
            if (entre(0, 3) == 0) rejilla.reservar(c.get(), ADELANTE);
            ciclistas.push_back(std::move(c));
            return ciclistas.back().get();
        };
        // A bunch packed more or less tightly (walls with gaps, pockets, lanes) on open road, the searcher behind
        // it; or, every other scene, a cup open at the back with the searcher in it and the goal in front of it:
        // the search fills the cup, standing at its best cell, then leaves by the back and comes round either side
        // nearer the goal.
        CCiclista* yo = nullptr;
        std::vector<const CCiclista*> seguibles;
        int detras = 4;
        if (escena % 3 == 2) {
            // A maze of single cells: winding ways, pockets, and greedy routes that later searching shortens.
            const int arriba = entre(5, 20), abajo = arriba + entre(25, 60);
            const int densidad = entre(25, 45);
            for (int y = arriba; y <= abajo; ++y)
                for (int x = 0; x < REJILLA::COLUMNAS; ++x)
                    if (entre(0, 99) < densidad) colocar1(x, y);
            while (seguibles.empty())
                if (const CCiclista* x = colocar(1, 1, entre(arriba, arriba + 8))) seguibles.push_back(x);
            while (!yo) {
                auto c = ciclistaRuta(static_cast<int>(ciclistas.size()) + 1, 1, 1);
                if (rejilla.colocar(c.get(), entre(0, REJILLA::COLUMNAS - 1), entre(abajo - 8, abajo))) {
                    miembros.push_back(c.get());
                    ciclistas.push_back(std::move(c));
                    yo = ciclistas.back().get();
                }
            }
            detras = 0;
        } else if (escena % 3 == 1) {
            const int frente = entre(12, 24), fondo = frente + entre(6, 20);
            const int izquierda = entre(1, 4), derecha = entre(8, 11);
            for (int x = izquierda; x <= derecha; ++x) colocar1(x, frente);
            for (int y = frente + 1; y <= fondo; ++y) {
                colocar1(izquierda, y);
                colocar1(derecha, y);
            }
            while (seguibles.empty())
                if (const CCiclista* x = colocar(1, entre(1, 2), frente - entre(3, 9))) seguibles.push_back(x);
            while (!yo) {
                auto c = ciclistaRuta(static_cast<int>(ciclistas.size()) + 1, entre(1, 2), 1);
                if (rejilla.colocar(c.get(), entre(izquierda + 1, derecha - 1), entre(frente + 1, fondo - 2))) {
                    miembros.push_back(c.get());
                    ciclistas.push_back(std::move(c));
                    yo = ciclistas.back().get();
                }
            }
            detras = 0;
        } else {
            const int cabeza = entre(5, 30), cola = std::min(cabeza + entre(20, 80), filas - 20);
            const int intentos = (cola - cabeza) * entre(4, 14);
            for (int k = 0; k < intentos; ++k)
                if (const CCiclista* x = colocar(entre(1, 2), entre(1, 4), entre(cabeza, cola))) seguibles.push_back(x);
            while (!yo) yo = colocar(entre(1, 2), entre(1, 4), entre(cola + 1, filas - 6));
        }
        for (int k = 0; k < filas / 4; ++k) colocar(1, entre(1, 4), entre(0, filas - 1));
        for (int busca = 0; busca < 3 && !seguibles.empty(); ++busca) {
            const CCiclista* x = seguibles[static_cast<size_t>(entre(0, static_cast<int>(seguibles.size()) - 1))];
            const TCasilla desde{yo->carril, std::min(yo->fila + detras, filas - 1)};
            const TCasilla hasta{x->carril, x->fila};
            TAjustesRuta aj;
            aj.proximidad = entre(6, 12);
            const float tolerancia = static_cast<float>(entre(2, 3));
            const TRutaModelo m = buscarModelo(rejilla, yo, filas, desde, hasta, tolerancia, aj);
            // As shipped, and asking after every expansion that does not come nearer, from the first.
            for (const int espera : {aj.esperaComprobacion, 1}) {
                aj.esperaComprobacion = espera;
                aj.primeraComprobacion = espera == 1 ? 0 : aj.primeraComprobacion;
                const ResultadoRuta r = busqueda.buscar(rejilla, yo, filas, desde, hasta, tolerancia, aj, ruta);
                ASSERT_EQ(r, m.resultado) << escena << " " << busca << " " << espera;
                ASSERT_EQ(ruta, m.ruta) << escena << " " << busca << " " << espera;
                ASSERT_LE(busqueda.getExpandidos(), m.expandidos) << escena << " " << busca << " " << espera;
                (espera == 1 ? antesCadaVez : antes) += busqueda.getExpandidos() < m.expandidos;
            }
            ++buscadas;
        }
    }
    // Some searches stop early both ways (14 and 17 of 270 with this draw).
    EXPECT_GE(antes, 10);
    EXPECT_GE(antesCadaVez, 10);
    EXPECT_EQ(buscadas, 270);
}

// On a grid of all 600 rows, searches that start, end or run along its first and last rows and columns (where a
// cell's neighbours lie off the grid) give what the plain rule gives: a single-cell searcher, riders dotted over
// both ends, and a wall across row 300 with one gap: some searches arrive, some are cut at their bound with no
// route, and one aims at a cell of the wall and ends at the nearest it reaches.
TEST(BusquedaRuta, SigueLaReglaLlanaEnLosBordesDeLaRejilla) {
    constexpr int kFilas = REJILLA::FILAS;
    VectorIA<CCiclista*> miembros;
    REJILLA rejilla(miembros, kFilas);
    ASSERT_EQ(rejilla.getLargo(), kFilas);
    std::vector<std::unique_ptr<CCiclista>> ciclistas;
    const auto colocar = [&](int carril, int fila, int ancho) {
        ciclistas.push_back(ciclistaRuta(static_cast<int>(ciclistas.size()) + 2, 1, ancho));
        ASSERT_TRUE(rejilla.colocar(ciclistas.back().get(), carril, fila));
        miembros.push_back(ciclistas.back().get());
    };
    for (int fila : {1, 3, kFilas - 4, kFilas - 2})
        for (int carril = fila % 2; carril < REJILLA::COLUMNAS; carril += 3) colocar(carril, fila, 1);
    colocar(0, 300, 6);
    colocar(7, 300, 6);
    const auto yo = ciclistaRuta(1, 1, 1);
    CBusquedaRuta busqueda;
    VectorIA<Direccion> ruta;
    const struct {
        TCasilla desde, hasta;
    } kCasos[] = {
        {{0, 0}, {12, 0}},                  // along the first row
        {{12, kFilas - 1}, {0, kFilas - 1}},  // along the last row
        {{0, kFilas - 1}, {12, kFilas - 12}}, // out of the last row's corner
        {{12, 0}, {12, 40}},                // down the last column
        {{0, 40}, {0, 0}},                  // up the first column
        {{6, 0}, {6, kFilas - 1}},          // through the wall's gap, cut at the bound
        {{3, kFilas - 1}, {3, 0}},          // the other way, cut too
        {{0, 310}, {0, 300}},               // up the first column to a cell of the wall: the nearest cell instead
    };
    for (const auto& caso : kCasos) {
        const TAjustesRuta aj;
        const TRutaModelo m = buscarModelo(rejilla, yo.get(), kFilas, caso.desde, caso.hasta, 1.0f, aj);
        const ResultadoRuta r = busqueda.buscar(rejilla, yo.get(), kFilas, caso.desde, caso.hasta, 1.0f, aj, ruta);
        const auto nombre = std::to_string(caso.desde.carril) + "," + std::to_string(caso.desde.fila);
        EXPECT_EQ(r, m.resultado) << nombre;
        EXPECT_EQ(ruta, m.ruta) << nombre;
        EXPECT_LE(busqueda.getExpandidos(), m.expandidos) << nombre;
        TAjustesRuta conTope = aj;
        conTope.celdasPaso = 1000;
        EXPECT_EQ(busqueda.buscar(rejilla, yo.get(), kFilas, caso.desde, caso.hasta, 1.0f, conTope, ruta), m.resultado)
            << nombre;
        EXPECT_EQ(ruta, m.ruta) << nombre;
        EXPECT_EQ(busqueda.getExpandidos(), m.expandidos) << nombre;
    }
}
