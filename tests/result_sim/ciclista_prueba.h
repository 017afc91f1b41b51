#pragma once
// The simulator's record of a rider, by id, for the simulator's tests.
#include "result_sim/modo_resultado.h"

#include <gtest/gtest.h>

// A test failure when the simulator has no such rider.
inline const CCiclistaSimulado& ciclista(const CModoResultado& m, int id)
{
    for (const CCiclistaSimulado& c : m.getCiclistas())
        if (c.id == id)
            return c;
    ADD_FAILURE() << "no rider " << id;
    return m.getCiclistas().front();
}
