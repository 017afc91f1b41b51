#pragma once
// The slot grid a group lays its riders out on: 13 columns across the road, 600 rows along it (one row per road
// point). Only the rows CABEZA..COLA are in use; a rider's row is counted from CABEZA (its row 0 is the head row).
// A cell holds the rider standing on it (ocupante) and, separately, the rider moving into it (reserva).
// After every operation 0 <= CABEZA <= COLA <= 599.
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "race_ai/spine/memoria_ia.h"
#include "race_ai/spine/posiciones.h"

class CCiclista;

// Directions of a one-cell step; row - 1 is toward the head of the group.
enum DireccionRejilla {
    ADELANTE = 0,
    ADELANTE_DERECHA = 1,
    DERECHA = 2,
    ATRAS_DERECHA = 3,
    ATRAS = 4,
    ATRAS_IZQUIERDA = 5,
    IZQUIERDA = 6,
    ADELANTE_IZQUIERDA = 7,
};
constexpr int NUM_DIRECCIONES = 8;
// Column and row steps of the eight directions.
inline constexpr int PASO_CARRIL[NUM_DIRECCIONES] = {0, 1, 1, 1, 0, -1, -1, -1};
inline constexpr int PASO_FILA[NUM_DIRECCIONES] = {-1, -1, 0, 1, 1, 1, 0, -1};

struct TCeldaRejilla {
    CCiclista* ocupante = nullptr;
    CCiclista* reserva = nullptr;
};

// A (column, row) cell; the row is relative to CABEZA.
struct TCasilla {
    int carril = 0;
    int fila = 0;
    bool operator==(const TCasilla&) const = default;
};

class REJILLA {
public:
    static constexpr int COLUMNAS = NUM_CARRILES;
    static constexpr int FILAS = 600;

    // All cells empty; CABEZA 50, COLA 549.
    explicit REJILLA(VectorIA<CCiclista*>& miembros);
    // All cells empty; the block of `largo` rows centred in the 600 rows.
    REJILLA(VectorIA<CCiclista*>& miembros, int largo);
    REJILLA(const REJILLA&) = delete;
    REJILLA& operator=(const REJILLA&) = delete;
    ~REJILLA();

    // Keeps at least n grids' cells ready (a race's set-up), so the groups a split makes need not fault in memory.
    static void reservarCeldas(int n);

    static TCasilla vecina(int carril, int fila, int direccion);
    static TCasilla vecina(TCasilla casilla, int direccion) { return vecina(casilla.carril, casilla.fila, direccion); }

    // The rider's rectangle at (carril, fila) lies in the grid and no other rider stands on it or reserved it.
    bool estaLibre(int carril, int fila, const CCiclista* c) const;
    // The same for a rider of the given size (at least 1 by 1): a route search asks it thousands of times.
    bool estaLibre(int carril, int fila, const CCiclista* c, int ancho, int largo) const
    {
        if (carril < 0 || carril + ancho > COLUMNAS || fila < 0 || fila + largo - 1 > cola_ - cabeza_)
            return false;
        for (int x = carril; x < carril + ancho; ++x)
            for (int y = fila; y < fila + largo; ++y) {
                const TCeldaRejilla& k = abs(x, cabeza_ + y);
                if ((k.ocupante && k.ocupante != c) || (k.reserva && k.reserva != c))
                    return false;
            }
        return true;
    }
    // A rider's size on the grid: never below one cell.
    static int anchoDe(const CCiclista* c);
    static int largoDe(const CCiclista* c);
    bool estaLibreHacia(const CCiclista* c, int direccion) const;
    // Each writes only when the whole target rectangle is free. colocar also sets the rider's column and row and
    // leaves the cells it held in this grid.
    bool colocar(CCiclista* c, int carril, int fila);
    bool reservar(CCiclista* c, int direccion);
    // Empties the cells the rider stands on, then occupies the neighbouring rectangle and updates its column and
    // row; when that rectangle is not free the rider stays where it was.
    bool mover(CCiclista* c, int direccion);
    // Clears the rider as occupant of its rectangle at its current column and row (cells another rider
    // occupies are left alone).
    void vaciar(const CCiclista* c);
    // Clears every reference to the rider in the used rows (a rider leaving the race).
    void quitar(const CCiclista* c);
    // Clears every cell of the used rows (the whole group leaving at once).
    void vaciarCeldas();
    // A split point: a row in 0..LARGO-2 with all 13 columns empty in both references.
    bool filaVacia(int fila) const;
    // filaVacia asked of many rows of the grid as it stands: the rows the members stand on are worked out once, at
    // the first row whose cells are empty, instead of every member being looked at again for each row.
    class FilasVacias {
    public:
        explicit FilasVacias(const REJILLA& r) : r_(r) {}
        bool operator()(int fila);

    private:
        const REJILLA& r_;
        std::bitset<FILAS> deMiembros_;
        bool calculadas_ = false;
    };

    // Rows added in front; returns the points the head position moves forward, -1 when there is no room.
    int crecerCabeza(int n);
    // Rows added behind; returns the negated compaction result (0 when none), -1 when there is no room.
    int crecerCola(int n);
    // Leaves one empty row before the first rider and one after the last; returns how many rows the riders moved
    // forward (-1: a row was added in front).
    int compactar();
    // Keeps `margen` rows around the riders; returns the head's shift.
    int recortar(int margen);
    // Rows in front of the first cell a rider stands on or has reserved (LARGO when none).
    int filasLibresDelante() const;
    // Gives up n empty rows in front (at most those free); the riders' rows drop by that many.
    void soltarCabeza(int n);
    // Rows behind the last cell a rider stands on or has reserved (LARGO when none), and giving up n of them (at
    // most those free; the riders' rows stay).
    int filasLibresDetras() const;
    void soltarCola(int n);
    // Moves rows 0..fila into `nueva`, whose members are already the riders that go (those in rows 0..fila);
    // this grid keeps the rest. Refused (false) unless 0 <= fila <= LARGO - 2.
    bool partir(REJILLA& nueva, int fila);
    // Puts the used rows of the grid of the group ahead immediately in front of CABEZA; the members this grid
    // holds move back by the other grid's LARGO. Refused (false) when both blocks do not fit in the 600 rows.
    // With `solape` rows the other grid's last rows are laid over this grid's first ones instead (their riders
    // then move back by LARGO - solape): only when no cell of them holds a rider of each (see solapable).
    bool absorber(const REJILLA& otra, int solape = 0);
    // Whether the other grid's last `solape` rows can be laid over this grid's rows from `desde` on: no cell would
    // hold, as occupant or reservation, a rider of each.
    bool solapable(const REJILLA& otra, int desde, int solape) const;

    // "REJILLA: LARGO %d CABEZA %d COLA %d"
    std::string toString() const;

    int getCabeza() const { return cabeza_; }
    int getCola() const { return cola_; }
    int getLargo() const { return cola_ - cabeza_ + 1; }
    // The cell at a row relative to CABEZA; nullptr outside the used rows.
    const TCeldaRejilla* celda(int carril, int fila) const
    {
        if (carril < 0 || carril >= COLUMNAS || fila < 0 || fila > cola_ - cabeza_)
            return nullptr;
        return &abs(carril, cabeza_ + fila);
    }
    CCiclista* ocupante(int carril, int fila) const
    {
        const TCeldaRejilla* k = celda(carril, fila);
        return k ? k->ocupante : nullptr;
    }
    CCiclista* reserva(int carril, int fila) const
    {
        const TCeldaRejilla* k = celda(carril, fila);
        return k ? k->reserva : nullptr;
    }
    // The columns of a used row (relative to CABEZA) whose cell holds someone, as occupant or reservation: bit x
    // for column x. Kept with every write, so a route search reads a row at once instead of its 13 cells.
    unsigned usadas(int fila) const { return *usadasAbs(cabeza_ + fila); }
    const VectorIA<CCiclista*>& miembros() const { return miembros_; }
    // Rows added in front of the riders so far (net of compactions and trims): a change of it is how far the
    // group's head position must move for its riders to stay where they are on the road.
    int getDesplazamiento() const { return desplazamiento_; }

private:
    TCeldaRejilla& abs(int carril, int filaAbsoluta)
    {
        return celdas_.celda[static_cast<size_t>(carril * FILAS + filaAbsoluta)];
    }
    const TCeldaRejilla& abs(int carril, int filaAbsoluta) const
    {
        return celdas_.celda[static_cast<size_t>(carril * FILAS + filaAbsoluta)];
    }
    // A row in 0..LARGO-2 whose 13 cells hold nobody in either reference (the members' rows aside).
    bool celdasVacias(int fila) const;
    void vaciarFilas(int desde, int hasta);                    // absolute rows, inclusive, both references
    void copiarFilas(int desde, int hasta, int destino);       // absolute rows, every column, as memmove
    void desplazarBloque(int desplazamiento);                  // moves CABEZA..COLA by that many rows
    bool extremosMiembros(int& primera, int& finUltima) const; // false without members
    void sumarFilas(int n);
    // Room for n more rows, compacting first when needed; the compaction's result in `compactacion`.
    bool hacerSitio(int n, int& compactacion);
    void centrar(int largo, bool vaciar = true); // without vaciar the block's rows hold anything
    // Clears references to riders other than the members in the used rows desde..hasta (relative to CABEZA).
    void depurar(int desde, int hasta);
    std::uint16_t* usadasAbs(int filaAbsoluta) { return &celdas_.usadas[static_cast<size_t>(filaAbsoluta)]; }
    const std::uint16_t* usadasAbs(int filaAbsoluta) const
    {
        return &celdas_.usadas[static_cast<size_t>(filaAbsoluta)];
    }
    // Marks a rectangle (its row relative to CABEZA) held.
    void marcarUsadas(int carril, int fila, int ancho, int largo)
    {
        const auto bits = static_cast<std::uint16_t>(((1u << ancho) - 1) << carril);
        for (int y = cabeza_ + fila; y < cabeza_ + fila + largo; ++y)
            *usadasAbs(y) |= bits;
    }
    // The mask of an absolute row worked out again from its cells.
    void renovarFila(int filaAbsoluta);

    struct TCeldas {
        std::array<TCeldaRejilla, COLUMNAS * FILAS> celda;
        // Per absolute row, as `usadas`; like the cells, rows outside CABEZA..COLA hold anything.
        std::array<std::uint16_t, FILAS> usadas;
    };
    // A grid's cells (125 KB) are kept when it goes and handed to the next grid: a split or merge mid-race then
    // neither allocates them nor has the system map and unmap them. Rows outside CABEZA..COLA hold anything: a
    // grid empties rows before it takes them in.
    static std::vector<std::unique_ptr<TCeldas>>& celdasLibres();
    static TCeldas& tomarCeldas();
    static void devolverCeldas(TCeldas& celdas);

    TCeldas& celdas_ = tomarCeldas();
    int cabeza_ = 50;
    int cola_ = 549;
    int desplazamiento_ = 0;
    VectorIA<CCiclista*>& miembros_;
};
