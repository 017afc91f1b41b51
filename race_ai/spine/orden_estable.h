#pragma once
// Stable sorts that never allocate (std::stable_sort takes a buffer from the heap), for the short lists a race step
// reorders: binary insertion, and merges or counting on keys read once into a buffer on the stack.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

template <typename It, typename Comp> void ordenarEstable(It primero, It ultimo, Comp antes)
{
    for (auto it = primero; it != ultimo; ++it)
        std::rotate(std::upper_bound(primero, it, *it, antes), it, it + 1);
}

// The list ordenarEstable(primero, ultimo, antes(clave(a), clave(b))) gives, for an `antes` that orders the keys
// strictly and weakly: a stable sort's result is then the only one. Each element's key is read once into a buffer on
// the stack, the runs already in order are found and merged pairwise, so a list in no order (a bunch's 190 new
// riders, for each of which binary insertion shifts much of the list) costs n log n moves, a list out of order in a
// few places (the bunch laid out again after a rider left) a pass or two, and a list in order one pass, not written.
// Lists longer than the buffer are sorted by binary insertion.
template <std::size_t N, typename It, typename Clave, typename Antes>
void ordenarEstablePorClave(It primero, It ultimo, Clave clave, Antes antes)
{
    const auto n = static_cast<std::size_t>(std::distance(primero, ultimo));
    if (n > N) {
        ordenarEstable(primero, ultimo, [&](const auto& a, const auto& b) { return antes(clave(a), clave(b)); });
        return;
    }
    struct Par {
        decltype(clave(*primero)) k;
        typename std::iterator_traits<It>::value_type v;
    };
    std::array<Par, N> uno, otro;
    std::array<std::size_t, N + 1> inicios; // where each run starts, then n
    Par* origen = uno.data();
    Par* destino = otro.data();
    std::size_t tramos = 0;
    It it = primero;
    for (std::size_t i = 0; i < n; ++i, ++it) {
        origen[i] = {clave(*it), *it};
        if (i == 0 || antes(origen[i].k, origen[i - 1].k))
            inicios[tramos++] = i;
    }
    if (tramos <= 1)
        return;
    inicios[tramos] = n;
    while (tramos > 1) {
        std::size_t unidos = 0;
        for (std::size_t t = 0; t < tramos; t += 2) {
            const std::size_t desde = inicios[t], mitad = inicios[std::min(t + 1, tramos)],
                              hasta = inicios[std::min(t + 2, tramos)];
            std::size_t i = desde, j = mitad, k = desde;
            // The right run's element goes first only when strictly before: equal keys keep their order.
            while (i < mitad && j < hasta)
                destino[k++] = antes(origen[j].k, origen[i].k) ? origen[j++] : origen[i++];
            while (i < mitad)
                destino[k++] = origen[i++];
            while (j < hasta)
                destino[k++] = origen[j++];
            inicios[unidos++] = desde; // read already: t / 2 <= t
        }
        inicios[unidos] = n;
        tramos = unidos;
        std::swap(origen, destino);
    }
    it = primero;
    for (std::size_t i = 0; i < n; ++i, ++it)
        *it = origen[i].v;
}

// A finite float as an unsigned integer in the same order: the sign bit set on the positive, every bit flipped on
// the negative. Zero's two signs compare equal as floats: -0 is made +0 first.
inline std::uint32_t enteroEnOrden(float valor)
{
    const auto bits = std::bit_cast<std::uint32_t>(valor + 0.0f);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

// The list ordenarEstable(primero, ultimo, clave(a) < clave(b)) gives, for a key that is an unsigned integer of
// BYTES bytes: a stable sort's result is the only one. Sorted by counting, lowest byte first, with no comparison
// between keys: the merges above mispredict on a list in no pattern (a bunch on a climb, its riders who cannot hold
// the pace sliding back through it). A byte in which all keys agree costs no pass, a list already in order none.
// Lists longer than the buffer are sorted by binary insertion.
template <std::size_t N, int BYTES, typename It, typename Clave>
void ordenarEstablePorClaveEntera(It primero, It ultimo, Clave clave)
{
    static_assert(BYTES >= 1 && BYTES <= 8 && N < 65536);
    const auto n = static_cast<std::size_t>(std::distance(primero, ultimo));
    if (n > N) {
        ordenarEstable(primero, ultimo, [&](const auto& a, const auto& b) { return clave(a) < clave(b); });
        return;
    }
    struct Par {
        std::uint64_t k;
        typename std::iterator_traits<It>::value_type v;
    };
    std::array<Par, N> uno, otro;
    std::array<std::array<std::uint16_t, 256>, BYTES> cuentas{};
    Par* origen = uno.data();
    Par* destino = otro.data();
    bool enOrden = true;
    It it = primero;
    for (std::size_t i = 0; i < n; ++i, ++it) {
        const std::uint64_t k = clave(*it);
        origen[i] = {k, *it};
        enOrden = enOrden && (i == 0 || !(k < origen[i - 1].k));
        for (int b = 0; b < BYTES; ++b)
            ++cuentas[static_cast<std::size_t>(b)][(k >> (8 * b)) & 0xFFu];
    }
    if (enOrden)
        return;
    for (int b = 0; b < BYTES; ++b) {
        const auto& c = cuentas[static_cast<std::size_t>(b)];
        if (c[(origen[0].k >> (8 * b)) & 0xFFu] == n)
            continue;
        std::array<std::uint16_t, 256> sitio;
        std::uint16_t suma = 0;
        for (std::size_t d = 0; d < 256; ++d) {
            sitio[d] = suma;
            suma = static_cast<std::uint16_t>(suma + c[d]);
        }
        for (std::size_t i = 0; i < n; ++i)
            destino[sitio[(origen[i].k >> (8 * b)) & 0xFFu]++] = origen[i];
        std::swap(origen, destino);
    }
    it = primero;
    for (std::size_t i = 0; i < n; ++i, ++it)
        *it = origen[i].v;
}
