#pragma once
// Best-first route search over a group's grid: from a rider's cell towards a goal cell, around the cells other
// riders hold. The open list is ordered by straight-line distance to the goal; the cost from the start only decides
// which predecessor a cell keeps. Every table is sized once, so a search allocates nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "race_ai/riders/orden_fisica.h"
#include "race_ai/road/rejilla.h"

class CCiclista;

// The tuning of a search ("sg_" keys).
struct TAjustesRuta {
    int margenPorDefecto = 3; // sg_margen_por_defecto: a distance to the goal below this counts as arrived
    int proximidad = 10;      // sg_proximidad: a fallback route ends nearer than this to the goal
    int acotacion = 400;      // sg_acotacion_busqueda: most cells expanded by one search
    // sg_llegada_junto: 1, a follower's route aims at his target's wheel and has arrived beside or behind him
    int llegadaJunto = 0;
    // sg_celdas_paso: a step's later searches start only while the cells they could expand keep the step's total
    // within this (0: no cap); the first search of a step always starts
    int celdasPaso = 0;
    // Not in the file: a search asks whether its answer is settled this many expansions after it last came nearer
    // the goal (0: never), and not before the given count of expansions.
    int esperaComprobacion = 32;
    int primeraComprobacion = 128;
};

// The cells a followed rider holds: a route that reaches a cell from which its rider touches them, behind or beside,
// has arrived.
struct TJuntoA {
    TCasilla casilla; // top-left
    int ancho = 1;
    int largo = 1;
};

enum class ResultadoRuta {
    NINGUNA,     // nothing found: the route is empty
    LLEGADA,     // the route ends within the tolerance of the goal
    APROXIMACION // the route ends at the reachable cell nearest to the goal
};

class CBusquedaRuta {
public:
    CBusquedaRuta();
    // Makes the shared search nodes now (a race's set-up) rather than in the first search's step, and clears the
    // count of a step's cells.
    static void preparar();
    // The cells the searches of race step `tick` have expanded so far, and adding to them.
    static int celdasDelPaso(int tick);
    static void sumarCeldasDelPaso(int tick, int celdas);

    // Fills `ruta` with the steps from `inicio` to the goal over rows 0..filasUsadas-1, the cells free for `c`.
    // A start or goal outside those rows gives an empty route (NINGUNA); so does a used-row count outside 1..600.
    // With `junto`, a cell from which c touches those cells from behind or beside counts as arrived too.
    ResultadoRuta buscar(const REJILLA& rejilla, const CCiclista* c, int filasUsadas, TCasilla inicio,
        TCasilla objetivo, float tolerancia, const TAjustesRuta& aj, VectorIA<Direccion>& ruta,
        const TJuntoA* junto = nullptr);
    int getExpandidos() const { return expandidos_; }

private:
    // Row-major, so a cell's eight neighbours lie within three short runs of memory.
    static constexpr int indice(int carril, int fila) { return fila * REJILLA::COLUMNAS + carril; }
    // Six bytes, so the cells a search goes through take few cache lines. A cost counts the steps of a path
    // through distinct cells, fewer than the grid's 7,800. Only nodes the search has reached (its rows' `vistas`)
    // are read, so a node needs no stamp of its own.
    struct TNodo {
        std::int16_t coste = 0;
        // The cost it was last expanded at in this search: popped again at that cost (it went back on the list
        // at a lower cost and was expanded at that cost already) it can lower no neighbour's cost.
        std::int16_t costeExpandido = -1;
        std::int8_t direccion = -1; // how it was reached: the node it came from lies the other way; -1 at the start
    };
    // Nodes kept before the first and after the last, so that a node's eight neighbours can be read unasked.
    static constexpr int MARGEN_NODOS = REJILLA::COLUMNAS + 1;
    // A grid row as one search sees it, worked out once per search: the grid does not change while a search runs,
    // and a bit per column lets a cell's eight neighbours be tested together, without a branch per cell.
    struct TFila {
        std::uint32_t vueltaAjenas = 0; // the search that filled `ajenas`
        std::uint16_t ajenas = 0;       // columns another rider stands on or reserved
        // Columns where the rider's rectangle, its top-left there, is free: a search works out the rows around
        // the ones it reaches before it reads them.
        std::uint16_t libres = 0;
    };
    // An open-list entry carries its node's squared straight-line distance to the goal, in cells: ordering the
    // heap then reads no node, and compares integers. The squares are below 2^24, exact in a float, and their
    // rounded square roots keep their order and their ties, so the heap moves as it would on the distances.
    struct TAbierto {
        std::int32_t cuadrado;
        std::int32_t nodo;
    };
    // The columns of a row where the rider fits (REJILLA::estaLibre for each column), into the row's `libres`;
    // the row is in 0..599.
    void calcularLibres(int fila, const REJILLA& rejilla, const CCiclista* c, int ancho, int largo);
    unsigned ajenasEn(int fila, const REJILLA& rejilla, const CCiclista* c);
    // The rows a search has worked out, [primera, ultima], and what working out another needs.
    struct TTramo {
        const REJILLA& rejilla;
        const CCiclista* c;
        int ancho, largo, filasUsadas;
        int primera, ultima;
    };
    // Works out the rows desde..hasta (within the used ones), and seven more beyond each end it grows.
    void cubrir(TTramo& t, int desde, int hasta);
    // A row's free columns, the row worked out first if need be.
    unsigned libresEn(TTramo& t, int fila);
    // A search that has not come nearer the goal for a while can often stop at once with the answer it would end
    // with, when both of these hold:
    // - no cell it could still reach lies nearer the goal than `limite` (so none improves on the best or arrives);
    // - the best cell's route is as short as any, step by step (so no later cost lowers one of its cells and turns
    //   it). With no best cell this holds by itself.
    // Each check gives up (the search goes on) where working it out would cost more than it saves.
    bool ningunaMasCerca(TTramo& t, float limite, TCasilla objetivo, int primeraVista, int ultimaVista, bool conMejor);
    bool rutaSeguida(int mejorNodo) const;
    bool rutaMasCorta(TTramo& t, int mejorNodo, TCasilla inicio);
    // The open list's `n` entries live in a table of `capacidad`; a search keeps n in a local.
    static void empujar(TAbierto* h, std::ptrdiff_t& n, std::ptrdiff_t capacidad, int cuadrado, int indice);
    static TAbierto sacar(TAbierto* h, std::ptrdiff_t& n);
    static void subir(TAbierto* h, std::ptrdiff_t hueco, TAbierto valor);
    static void subirUnNivel(TAbierto* h, std::ptrdiff_t hueco, TAbierto valor);
    // The directions from the start to the node `fin`, start first.
    void trazar(int fin, VectorIA<Direccion>& ruta) const;

    struct TMemoria {
        std::vector<TNodo> nodos;
        std::vector<TAbierto> abiertos; // the open list's table, of fixed size
        std::vector<TFila> filas;
        // Per row, the columns whose node the running search has reached; all clear between searches, each search
        // clearing the rows it marked.
        std::vector<std::uint16_t> vistas;
        // A settled search's check: the cells a flood reaches, per row, and the cells within k steps of the start
        // (two tables, the next worked out from the last), all clear between checks.
        std::vector<std::uint16_t> alcance, bola, bolaSiguiente;
        std::uint32_t vuelta = 0; // searches so far: a row's `ajenas` from an older one count as not worked out
        int tickPaso = -1;        // the step whose cells `celdasPaso` counts
        int celdasPaso = 0;
    };
    // Every search resets the nodes it reads, and the AI runs one search at a time on one thread: all searchers
    // share one set of nodes, so a follow behaviour made mid-race neither allocates nor touches their 47 KB.
    static TMemoria& memoria();

    std::vector<TNodo>& nodos_;
    std::vector<TAbierto>& abiertos_;
    std::vector<TFila>& filas_;
    std::vector<std::uint16_t>& vistas_;
    std::uint32_t& vuelta_;
    int expandidos_ = 0;
};
