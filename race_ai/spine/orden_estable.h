#pragma once
// Stable sorts that never allocate (std::stable_sort takes a buffer from the heap), for the short lists a race step
// reorders: binary insertion, and merges or counting on keys read once into a buffer on the stack.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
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

// At most this many out-of-order elements after a list's part in order are sorted among themselves and merged
// into it; more are sorted by counting.
constexpr std::size_t COLA_POR_MEZCLA = 48;

namespace orden_estable_detalle {
// An element and its key, read once.
template <typename V>
struct Par {
    std::uint64_t k;
    V v;
};

// The first `enOrden` of the n pairs are in order: the rest (at most COLA_POR_MEZCLA) are sorted by binary
// insertion, each after the tail's elements with a key not above its own, then the two parts are merged, the first
// part's element first on a tie; both keep equal keys in the order they came. The list from `primero` is written
// from the first place that changes.
template <typename V, typename It>
void mezclarCola(Par<V>* origen, Par<V>* destino, std::size_t n, std::size_t enOrden, It primero)
{
    const auto menorQue = [](std::uint64_t k, const Par<V>& p) { return k < p.k; };
    for (std::size_t i = enOrden + 1; i < n; ++i) {
        const Par<V> x = origen[i];
        Par<V>* sitio = std::upper_bound(origen + enOrden, origen + i, x.k, menorQue);
        std::move_backward(sitio, origen + i, origen + i + 1);
        *sitio = x;
    }
    // The first part's elements up to the tail's least key stay where they are.
    const auto desde =
        static_cast<std::size_t>(std::upper_bound(origen, origen + enOrden, origen[enOrden].k, menorQue) - origen);
    std::size_t i = desde, j = enOrden, k = desde;
    while (i < enOrden && j < n)
        destino[k++] = origen[j].k < origen[i].k ? origen[j++] : origen[i++];
    while (i < enOrden)
        destino[k++] = origen[i++];
    while (j < n)
        destino[k++] = origen[j++];
    std::advance(primero, static_cast<std::ptrdiff_t>(desde));
    for (std::size_t m = desde; m < n; ++m, ++primero)
        *primero = destino[m].v;
}

// Counting by bytes, lowest first; a byte in which no key differs from the first (`distintos`) costs no pass.
template <int BYTES, typename V, typename It>
void contarPorBytes(Par<V>* origen, Par<V>* destino, std::size_t n, std::uint64_t distintos, It primero)
{
    for (int b = 0; b < BYTES; ++b) {
        if (((distintos >> (8 * b)) & 0xFFu) == 0)
            continue;
        std::array<std::uint16_t, 256> sitio{};
        for (std::size_t i = 0; i < n; ++i)
            ++sitio[(origen[i].k >> (8 * b)) & 0xFFu];
        std::uint16_t suma = 0;
        for (auto& c : sitio)
            suma = static_cast<std::uint16_t>(suma + std::exchange(c, suma));
        for (std::size_t i = 0; i < n; ++i)
            destino[sitio[(origen[i].k >> (8 * b)) & 0xFFu]++] = origen[i];
        std::swap(origen, destino);
    }
    for (std::size_t i = 0; i < n; ++i, ++primero)
        *primero = origen[i].v;
}

// Reads the n elements from `primero` and their keys into `uno` (`visto` sees each key as it is read). A list in
// order is left alone and one in order but for at most COLA_POR_MEZCLA last elements has those merged in: false.
// Otherwise true, with the bits in which some key differs from the first in `distintos`, for the caller to sort.
template <typename V, typename It, typename ClaveEntera, typename Visto>
bool leerSinOrdenar(It primero, std::size_t n, Par<V>* uno, Par<V>* otro, ClaveEntera claveEntera, Visto visto,
    std::uint64_t& distintos)
{
    std::size_t enOrden = n; // the length of the list's first part in order
    distintos = 0;
    It it = primero;
    for (std::size_t i = 0; i < n; ++i, ++it) {
        const std::uint64_t k = claveEntera(*it);
        uno[i] = {k, *it};
        distintos |= k ^ uno[0].k;
        if (enOrden == n && i > 0 && k < uno[i - 1].k)
            enOrden = i;
        visto(k);
    }
    if (enOrden == n)
        return false;
    if (n - enOrden > COLA_POR_MEZCLA)
        return true;
    mezclarCola(uno, otro, n, enOrden, primero);
    return false;
}
} // namespace orden_estable_detalle

// The list ordenarEstable(primero, ultimo, clave(a) < clave(b)) gives, for a key that is an unsigned integer of
// BYTES bytes: a stable sort's result is the only one. A list in order is read once and left alone. A list in order
// but for its last few elements (a bunch laid out again, its new riders after the rest) has those sorted by binary
// insertion and merged into the rest. Any other is sorted by counting, lowest byte first, with no comparison between
// keys: merges mispredict on a list in no pattern (a bunch's new riders in their group's order, or a climbing bunch
// whose riders who cannot hold the pace slide back through it). Lists longer than the buffer are sorted by binary
// insertion.
template <std::size_t N, int BYTES, typename It, typename Clave>
void ordenarEstablePorClaveEntera(It primero, It ultimo, Clave clave)
{
    static_assert(BYTES >= 1 && BYTES <= 8 && N < 65536);
    const auto n = static_cast<std::size_t>(std::distance(primero, ultimo));
    if (n > N) {
        ordenarEstable(primero, ultimo, [&](const auto& a, const auto& b) { return clave(a) < clave(b); });
        return;
    }
    using Par = orden_estable_detalle::Par<typename std::iterator_traits<It>::value_type>;
    std::array<Par, N> uno, otro;
    std::uint64_t distintos = 0;
    if (orden_estable_detalle::leerSinOrdenar(
            primero, n, uno.data(), otro.data(), clave, [](std::uint64_t) {}, distintos))
        orden_estable_detalle::contarPorBytes<BYTES>(uno.data(), otro.data(), n, distintos, primero);
}

// A key of a part (0 to PARTES - 1) and an integer value, in that order: a bunch's rows.
struct ClaveParteValor {
    int parte;
    int valor;
};

// The list ordenarEstable(primero, ultimo, antes) gives, where a comes before b for a lower part or the same part
// and a lower value. As ordenarEstablePorClaveEntera, but a list in no pattern whose parts (up to the highest there)
// times the span of its values fit CUBETAS is sorted by counting in one pass on (part, value), with no byte whose keys
// mostly agree (a bunch's part, the high byte of its rows) to chain its counts one after another; others by bytes.
template <std::size_t N, int PARTES, std::size_t CUBETAS, typename It, typename Clave>
void ordenarEstablePorParteYValor(It primero, It ultimo, Clave clave)
{
    static_assert(PARTES >= 1 && N < 65536 && CUBETAS < 65536);
    const auto entero = [](const ClaveParteValor& c) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.parte)) << 32 |
               (static_cast<std::uint32_t>(c.valor) ^ 0x80000000u);
    };
    const auto n = static_cast<std::size_t>(std::distance(primero, ultimo));
    if (n > N) {
        ordenarEstable(
            primero, ultimo, [&](const auto& a, const auto& b) { return entero(clave(a)) < entero(clave(b)); });
        return;
    }
    using Par = orden_estable_detalle::Par<typename std::iterator_traits<It>::value_type>;
    std::array<Par, N> uno, otro;
    std::uint64_t distintos = 0;
    const auto valorDe = [](std::uint64_t k) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(k) ^ 0x80000000u);
    };
    int minimo = std::numeric_limits<int>::max(), maximo = std::numeric_limits<int>::min(), ultimaParte = 0;
    bool partes = true; // every part within 0 to PARTES - 1
    const auto visto = [&](std::uint64_t k) {
        const auto parte = static_cast<std::int32_t>(k >> 32);
        minimo = std::min(minimo, valorDe(k));
        maximo = std::max(maximo, valorDe(k));
        partes = partes && parte >= 0 && parte < PARTES;
        ultimaParte = std::max(ultimaParte, parte);
    };
    if (!orden_estable_detalle::leerSinOrdenar(
            primero, n, uno.data(), otro.data(), [&](const auto& x) { return entero(clave(x)); }, visto, distintos))
        return;
    const std::int64_t ancho = static_cast<std::int64_t>(maximo) - minimo + 1;
    if (!partes || ancho * (ultimaParte + 1) > static_cast<std::int64_t>(CUBETAS)) {
        orden_estable_detalle::contarPorBytes<5>(uno.data(), otro.data(), n, distintos, primero);
        return;
    }
    // The part and the value as one bucket, the part above: the part times the values' span plus the value's offset.
    const auto cubeta = [&](const Par& p) {
        return static_cast<std::size_t>(p.k >> 32) * static_cast<std::size_t>(ancho) +
               static_cast<std::size_t>(static_cast<std::int64_t>(valorDe(p.k)) - minimo);
    };
    std::array<std::uint16_t, CUBETAS> sitio;
    const auto usadas = static_cast<std::size_t>(ancho) * static_cast<std::size_t>(ultimaParte + 1);
    std::fill_n(sitio.begin(), usadas, std::uint16_t{0});
    for (std::size_t i = 0; i < n; ++i)
        ++sitio[cubeta(uno[i])];
    std::uint16_t suma = 0;
    for (std::size_t d = 0; d < usadas; ++d)
        suma = static_cast<std::uint16_t>(suma + std::exchange(sitio[d], suma));
    for (std::size_t i = 0; i < n; ++i)
        otro[sitio[cubeta(uno[i])]++] = uno[i];
    It it = primero;
    for (std::size_t i = 0; i < n; ++i, ++it)
        *it = otro[i].v;
}
