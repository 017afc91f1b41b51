/*
 * Checks that imagenIcono returns the game icon as kLadoIcono × kLadoIcono row-major 32-bit pixels
 * with alpha in the top byte: transparent in the corners, opaque at the hub and at the top and
 * bottom edges. Any other id gives no image, and ponerIcono can be called with a null window.
 */
#include "platform/icono.h"

#include <gtest/gtest.h>

namespace {

using namespace plataforma;

TEST(Icono, TheGameIconIsAWheelOnATransparentSquareAndOtherIdsHaveNone)
{
    const std::vector<std::uint32_t> p = imagenIcono(kIdIconoJuego);
    ASSERT_EQ(p.size(), std::size_t(kLadoIcono * kLadoIcono));
    auto en = [&](int x, int y) { return p[std::size_t(y * kLadoIcono + x)]; };
    for (auto [x, y] : {std::pair{0, 0}, {kLadoIcono - 1, 0}, {0, kLadoIcono - 1}, {kLadoIcono - 1, kLadoIcono - 1}})
        EXPECT_EQ(en(x, y) >> 24, 0u) << x << "," << y;
    // Hub, tyre at the top and bottom edges: opaque.
    for (auto [x, y] : {std::pair{kLadoIcono / 2, kLadoIcono / 2}, {kLadoIcono / 2, 1}, {kLadoIcono / 2, kLadoIcono - 2}})
        EXPECT_EQ(en(x, y) >> 24, 0xFFu) << x << "," << y;
    EXPECT_TRUE(imagenIcono(kIdIconoJuego + 1).empty());
    ponerIcono(nullptr, kIdIconoJuego);
}

} // namespace
