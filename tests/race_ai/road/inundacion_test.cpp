#include "race_ai/road/inundacion.h"

#include <cmath>
#include <deque>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {
constexpr int kColumnas = REJILLA::COLUMNAS;

// Row masks with margins: row -1 and the rows past the last read as clear.
struct Filas {
    explicit Filas(int n) : filas(n), datos(static_cast<size_t>(n) + 9, 0) {}
    std::uint16_t* operator*() { return datos.data() + 1; }
    std::uint16_t& operator[](int f) { return datos[static_cast<size_t>(f + 1)]; }
    bool libre(int x, int f) const {
        return x >= 0 && x < kColumnas && f >= 0 && f < filas && (datos[static_cast<size_t>(f + 1)] >> x & 1u) != 0;
    }
    bool vacia() const {
        for (std::uint16_t m : datos)
            if (m != 0) return false;
        return true;
    }
    int filas;
    std::vector<std::uint16_t> datos;
};

Filas filasAlAzar(std::mt19937& azar, int n, int densidad) {
    Filas libres(n);
    for (int f = 0; f < n; ++f)
        for (int x = 0; x < kColumnas; ++x)
            if (static_cast<int>(azar() % 100) >= densidad) libres[f] = static_cast<std::uint16_t>(libres[f] | 1u << x);
    return libres;
}

// Steps from `desde` to each cell, cell by cell (the start need not be free; -1 where none leads).
std::vector<int> pasosDesde(const Filas& libres, TCasilla desde) {
    std::vector<int> d(static_cast<size_t>(libres.filas * kColumnas), -1);
    std::deque<TCasilla> cola{desde};
    d[static_cast<size_t>(desde.fila * kColumnas + desde.carril)] = 0;
    while (!cola.empty()) {
        const TCasilla c = cola.front();
        cola.pop_front();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const TCasilla v{c.carril + dx, c.fila + dy};
                if (!libres.libre(v.carril, v.fila)) continue;
                int& dv = d[static_cast<size_t>(v.fila * kColumnas + v.carril)];
                if (dv >= 0) continue;
                dv = d[static_cast<size_t>(c.fila * kColumnas + c.carril)] + 1;
                cola.push_back(v);
            }
    }
    return d;
}
}  // namespace

// Random grids, seeds and cells to touch: the flood says exactly whether the seeds' free cells join a cell to touch;
// held to a few rows it may give up, but only when what joins the seeds spans more rows than that. It leaves its
// rows clear.
TEST(Inundacion, DiceSiLasSemillasLleganALaMetaComoCeldaACelda) {
    std::mt19937 azar(7);
    int porResultado[3] = {0, 0, 0};
    for (int caso = 0; caso < 3000; ++caso) {
        const int n = 1 + static_cast<int>(azar() % 40);
        const Filas libres = filasAlAzar(azar, n, 20 + static_cast<int>(azar() % 60));
        Filas meta(n);
        for (int k = static_cast<int>(azar() % 4); k > 0; --k) {
            const int f = static_cast<int>(azar() % static_cast<unsigned>(n));
            meta[f] = static_cast<std::uint16_t>(meta[f] | 1u << (azar() % kColumnas));
        }
        const int lo = static_cast<int>(azar() % static_cast<unsigned>(n));
        const int hi = std::min(n - 1, lo + static_cast<int>(azar() % 4));
        Filas alcance(n);
        std::vector<TCasilla> semillas;
        for (int f = lo; f <= hi; ++f)
            for (int x = 0; x < kColumnas; ++x)
                if (libres.libre(x, f) && azar() % 4 == 0) {
                    alcance[f] = static_cast<std::uint16_t>(alcance[f] | 1u << x);
                    semillas.push_back({x, f});
                }
        // What joins the seeds, cell by cell, and the rows it spans.
        bool toca = false;
        int primera = n, ultima = -1;
        for (const TCasilla s : semillas) {
            const std::vector<int> d = pasosDesde(libres, s);
            for (int f = 0; f < n; ++f)
                for (int x = 0; x < kColumnas; ++x)
                    if (d[static_cast<size_t>(f * kColumnas + x)] >= 0) {
                        toca = toca || (meta.datos[static_cast<size_t>(f + 1)] >> x & 1u) != 0;
                        primera = std::min(primera, f);
                        ultima = std::max(ultima, f);
                    }
        }
        // The flood counts the seeds' rows as its own from the start.
        primera = std::min(primera, lo);
        ultima = std::max(ultima, hi);
        const int maxFilas = azar() % 2 == 0 ? n : hi - lo + 1 + static_cast<int>(azar() % 4);
        Filas libresLeidas = libres, metaLeida = meta;
        const int r = inundarFilas(*alcance, lo, hi, n, maxFilas, [&](int f) { return unsigned{libresLeidas[f]}; },
                                   [&](int f) { return unsigned{metaLeida[f]}; });
        if (r < 0) {
            ASSERT_GT(ultima - primera + 1, maxFilas) << caso;
        } else {
            ASSERT_EQ(r == 1, toca) << caso;
        }
        ASSERT_TRUE(alcance.vacia()) << caso;
        ++porResultado[r + 1];
    }
    // The draw reaches every answer.
    EXPECT_GT(porResultado[0], 100);
    EXPECT_GT(porResultado[1], 100);
    EXPECT_GT(porResultado[2], 100);
}

// The threshold of the cells nearer than a limit, worked by hand: a limit that is a distance between cells is not
// below itself; a limit a hair above one takes it in; a hair below leaves it out.
TEST(Inundacion, CuadradoNoMenorQueElLimite) {
    const struct {
        float limite;
        int cuadrado;
    } kCasos[] = {
        {0.0f, 0}, {0.5f, 1}, {1.0f, 1}, {3.0f, 9}, {std::nextafter(3.0f, 4.0f), 10}, {std::nextafter(3.0f, 0.0f), 9},
        {5.0f, 25}, {std::sqrt(26.0f), 26}, {7.0f, 49}, {10.0f, 100}, {std::nextafter(10.0f, 11.0f), 101},
    };
    for (const auto& c : kCasos) EXPECT_EQ(cuadradoNoMenor(c.limite), c.cuadrado) << c.limite;
}

// Random grids, ends and lengths: there is no way of fewer steps exactly when the fewest steps cell by cell are as
// many or more (or none leads there); a start that is not free still leads to its free neighbours. The tables are
// left clear.
TEST(Inundacion, SinCaminoMasCortoComoCeldaACelda) {
    std::mt19937 azar(11);
    int porResultado[2] = {0, 0};
    for (int caso = 0; caso < 3000; ++caso) {
        const int n = 1 + static_cast<int>(azar() % 80);
        const Filas libres = filasAlAzar(azar, n, 10 + static_cast<int>(azar() % 50));
        const TCasilla desde{static_cast<int>(azar() % kColumnas), static_cast<int>(azar() % static_cast<unsigned>(n))};
        std::vector<TCasilla> libresTodas;
        for (int f = 0; f < n; ++f)
            for (int x = 0; x < kColumnas; ++x)
                if (libres.libre(x, f)) libresTodas.push_back({x, f});
        if (libresTodas.empty()) continue;
        const TCasilla hasta = libresTodas[azar() % libresTodas.size()];
        const int d = pasosDesde(libres, desde)[static_cast<size_t>(hasta.fila * kColumnas + hasta.carril)];
        // Lengths about the fewest steps, where the answer turns.
        const int pasos = d >= 0 && azar() % 4 != 0 ? std::max(0, d + static_cast<int>(azar() % 5) - 2)
                                                     : static_cast<int>(azar() % 90);
        Filas bola(n), siguiente(n);
        const bool sin = sinCaminoMasCorto([&](int f) { return unsigned{libres.datos[static_cast<size_t>(f + 1)]}; }, n,
                                           desde, hasta, pasos, *bola, *siguiente);
        ASSERT_EQ(sin, d < 0 || d >= pasos) << caso << " d=" << d << " pasos=" << pasos;
        ASSERT_TRUE(bola.vacia() && siguiente.vacia()) << caso;
        ++porResultado[sin];
    }
    EXPECT_GT(porResultado[0], 500);
    EXPECT_GT(porResultado[1], 500);
}
