#pragma once
// A stable sort that never allocates (std::stable_sort takes a buffer from the heap): binary insertion, cheap on
// the short, nearly sorted lists a race step reorders.
#include <algorithm>

template <typename It, typename Comp> void ordenarEstable(It primero, It ultimo, Comp antes)
{
    for (auto it = primero; it != ultimo; ++it)
        std::rotate(std::upper_bound(primero, it, *it, antes), it, it + 1);
}
