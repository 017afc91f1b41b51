#pragma once
// Ways over a grid's free cells kept as one mask per row (bit x the column x, 13 columns), a step to any of a cell's
// eight neighbours: what a route search asks to know that the rest of it cannot change its answer.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "race_ai/road/rejilla.h"

// Floods the free cells (`libres(f)`, row f's mask) from the cells set in `alcance`'s rows lo..hi (a subset of the
// free ones), over rows 0..filas-1: 1 when it touches a cell of `meta(f)`, 0 when it closes without, -1 when its rows
// grow past `maxFilas` (or its list of rows to look at again fills). `alcance` is one mask per row from row -1 to
// row `filas`, clear outside lo..hi; it is left clear.
template <class Libres, class Meta>
int inundarFilas(std::uint16_t* alcance, int lo, int hi, int filas, int maxFilas, Libres&& libres, Meta&& meta)
{
    const auto cerrar = [](unsigned m, unsigned l) { // along a row, through free cells
        for (;;) {
            const unsigned n = m | ((m << 1 | m >> 1) & l);
            if (n == m)
                return m;
            m = n;
        }
    };
    // A row whose neighbour gained cells is looked at again, so a winding way costs what it changes.
    std::array<std::int16_t, 2 * (REJILLA::COLUMNAS + 1) * 64> pendientes;
    std::size_t n = 0;
    const auto vecinas = [&](int f) {
        if (n + 2 > pendientes.size())
            return false;
        if (f > 0)
            pendientes[n++] = static_cast<std::int16_t>(f - 1);
        if (f + 1 < filas)
            pendientes[n++] = static_cast<std::int16_t>(f + 1);
        return true;
    };
    int r = 0;
    for (int f = lo; f <= hi && r == 0; ++f)
        if (alcance[f] != 0) {
            alcance[f] = static_cast<std::uint16_t>(cerrar(alcance[f], libres(f)));
            r = (alcance[f] & meta(f)) != 0 ? 1 : vecinas(f) ? 0 : -1;
        }
    while (r == 0 && n > 0) {
        const int f = pendientes[--n];
        const unsigned a = alcance[f - 1] | alcance[f + 1];
        if (a == 0)
            continue;
        const unsigned l = libres(f);
        const unsigned m = alcance[f] | ((a | a << 1 | a >> 1) & l);
        if (m == alcance[f])
            continue;
        alcance[f] = static_cast<std::uint16_t>(cerrar(m, l));
        lo = std::min(lo, f);
        hi = std::max(hi, f);
        if (hi - lo + 1 > maxFilas)
            r = -1;
        else if ((alcance[f] & meta(f)) != 0)
            r = 1;
        else if (!vecinas(f))
            r = -1;
    }
    std::fill(alcance + lo, alcance + hi + 1, std::uint16_t{0});
    return r;
}

// The least squared distance in cells whose distance, the float square root a route search takes, is not below
// `limite` (squares below it are the cells nearer than the limit). `limite` is at most a few hundred.
inline int cuadradoNoMenor(float limite)
{
    int c = std::max(0, static_cast<int>(limite * limite) - 2);
    while (std::sqrt(static_cast<float>(c)) < limite)
        ++c;
    return c;
}

// Whether no way of fewer than `pasos` steps leads from `desde` to `hasta` over the free cells (`libres(f)`, row f's
// mask, rows 0..filas-1, at most the grid's 600; the start need not be free, every cell stepped to must).
// `bola` and `siguiente` are masks from row -1 to row filas, clear, and are left clear.
template <class Libres>
bool sinCaminoMasCorto(Libres&& libresDe, int filas, TCasilla desde, TCasilla hasta, int pasos, std::uint16_t* bola,
    std::uint16_t* siguiente)
{
    if (std::max(std::abs(hasta.carril - desde.carril), std::abs(hasta.fila - desde.fila)) >= pasos)
        return true; // a step covers a row and a column at most
    if (hasta.carril == desde.carril && hasta.fila == desde.fila)
        return false; // no steps at all
    // A shorter way keeps to the rows r with |r - desde| + |r - hasta| below `pasos`: only those are read.
    const int margen = (pasos - 1 - std::abs(hasta.fila - desde.fila)) / 2;
    const int primera = std::max(std::min(desde.fila, hasta.fila) - margen, 0);
    const int ultima = std::min(std::max(desde.fila, hasta.fila) + margen, filas - 1);
    std::array<std::uint16_t, REJILLA::FILAS> libresFilas{};
    for (int f = primera; f <= ultima; ++f)
        libresFilas[static_cast<size_t>(f)] = static_cast<std::uint16_t>(libresDe(f));
    const std::uint16_t* const libres = libresFilas.data();
    // The cells k steps reach, for k below `pasos`, kept to a window of those from which `hasta` can still be
    // reached in fewer than `pasos` steps in all. Rows outside the window keep what an earlier step reached, which is
    // within this step's reach too.
    bola[desde.fila] = static_cast<std::uint16_t>(1u << desde.carril);
    int escritaPrimera = desde.fila, escritaUltima = desde.fila;
    bool sin = true;
    for (int k = 1; k < pasos && sin; ++k) {
        const int resto = pasos - 1 - k;
        const int lo = std::max({desde.fila - k, hasta.fila - resto, 0});
        const int hi = std::min({desde.fila + k, hasta.fila + resto, filas - 1});
        const int ca = std::max({desde.carril - k, hasta.carril - resto, 0});
        const int cb = std::min({desde.carril + k, hasta.carril + resto, REJILLA::COLUMNAS - 1});
        if (lo > hi || ca > cb)
            break;
        const unsigned columnas = ((1u << (cb - ca + 1)) - 1) << ca;
        for (int f = lo; f <= hi; ++f) {
            const unsigned a = bola[f - 1] | bola[f] | bola[f + 1];
            siguiente[f] = static_cast<std::uint16_t>((a | a << 1 | a >> 1) & libres[f] & columnas);
        }
        escritaPrimera = std::min(escritaPrimera, lo);
        escritaUltima = std::max(escritaUltima, hi);
        std::swap(bola, siguiente);
        sin = (bola[hasta.fila] >> hasta.carril & 1u) == 0;
    }
    std::fill(bola + escritaPrimera, bola + escritaUltima + 1, std::uint16_t{0});
    std::fill(siguiente + escritaPrimera, siguiente + escritaUltima + 1, std::uint16_t{0});
    return sin;
}
