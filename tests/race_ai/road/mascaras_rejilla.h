#pragma once
// The grid's per-row masks of held columns against its cells: a grid test checks them after whatever it did.
#include <gtest/gtest.h>

#include "race_ai/road/rejilla.h"

inline ::testing::AssertionResult mascarasComoCeldas(const REJILLA& r)
{
    for (int y = 0; y < r.getLargo(); ++y) {
        unsigned bits = 0;
        for (int x = 0; x < REJILLA::COLUMNAS; ++x)
            if (r.ocupante(x, y) || r.reserva(x, y))
                bits |= 1u << x;
        if (r.usadas(y) != bits)
            return ::testing::AssertionFailure() << "row " << y << " mask " << r.usadas(y) << " cells " << bits;
    }
    return ::testing::AssertionSuccess();
}
