/*
 * Checks CSemillaAleatoria against std::minstd_rand, whose multiplier is 48271 and modulus 2^31 -
 * 1, with hand-worked steps at the edges of the reduction and with long runs from several seeds.
 * CAleatorio's normal draws are compared pair by pair with a polar-method reference built on the
 * same engine. Other tests cover seeds outside the range being read as 1, the pending second value
 * of a pair across setSemilla and reiniciar, seeding from a clock fixed through the platform
 * hooks, and the two generators shared by the whole process.
 */
#include "core/aleatorio.h"

#include <climits>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "platform/reloj.h"

namespace {

// The polar method written out over the standard library's minimal-standard engine.
class NormalDeReferencia {
public:
    // Seeded the same way as the generator under test, so both produce the same raw draws.
    explicit NormalDeReferencia(std::uint32_t semilla) : motor_(semilla) {}
    double normal() {
        // The second value of a pair reuses the accepted point from the previous call and costs no
        // draw.
        if (pendiente_) {
            pendiente_ = false;
            return v2_ * std::sqrt(-2.0 * std::log(s_) / s_);
        }
        do {
            // This is the same scale factor that CSemillaAleatoria::uniforme applies, as the
            // seed-5 check further down shows.
            const double u1 = motor_() * 4.656612875245797e-10;
            const double u2 = motor_() * 4.656612875245797e-10;
            v1_ = 2.0 * u1 - 1.0;
            v2_ = 2.0 * u2 - 1.0;
            s_ = v1_ * v1_ + v2_ * v2_;
        } while (s_ >= 1.0 || s_ == 0.0);
        pendiente_ = true;
        return v1_ * std::sqrt(-2.0 * std::log(s_) / s_);
    }

private:
    std::minstd_rand motor_;
    double v1_ = 0, v2_ = 0, s_ = 0;
    bool pendiente_ = false;
};

TEST(CSemillaAleatoria, FirstDrawsFromSeedOne) {
    CSemillaAleatoria semilla(1);
    // The first value is 1 × 48271; each later one multiplies the previous value by the same
    // factor modulo 2^31 - 1.
    const std::int32_t esperados[] = {48271, 182605794, 1291394886, 1914720637, 2078669041, 407355683};
    for (const std::int32_t e : esperados) EXPECT_EQ(semilla.siguiente(), e);
}

// Steps worked by hand at the edges of the reduction modulo 2^31 - 1: 48271 x 1899818559 is one more than a multiple
// of the prime (its high and low bits add up to the prime plus one), 48271 x 247665088 one less; 48271 x (2^31 - 2)
// is -48271; 48271 x 44489 = 2^31 - 1 + 44872.
TEST(CSemillaAleatoria, StepsAtTheEdgesOfTheReduction) {
    const struct {
        std::int32_t semilla, siguiente;
    } casos[] = {{1899818559, 1}, {247665088, 2147483646}, {2147483646, 2147483647 - 48271}, {44489, 44872}};
    for (const auto& k : casos) {
        CSemillaAleatoria semilla(k.semilla);
        EXPECT_EQ(semilla.siguiente(), k.siguiente) << k.semilla;
        // The state after a step equals the value returned, so getSemilla reads the last draw.
        EXPECT_EQ(semilla.getSemilla(), k.siguiente) << k.semilla;
    }
}

TEST(CSemillaAleatoria, MatchesTheMinimalStandardEngine) {
    // 44488 is the largest seed whose product with 48271 stays below the modulus (2147480248);
    // 44489 is the first that passes it.
    const std::int32_t semillas[] = {1, 2, 6081975, 1234567, 44488, 44487, 2147483646, 0x7FFF0000};
    for (const std::int32_t s : semillas) {
        CSemillaAleatoria semilla(s);
        std::minstd_rand referencia(static_cast<std::uint32_t>(s));
        for (int i = 0; i < 20000; ++i) {
            const std::int32_t valor = semilla.siguiente();
            // The engine returns an unsigned type, so the signed value is converted before the
            // comparison. Every value must lie between 1 and the modulus minus one.
            ASSERT_EQ(static_cast<std::uint32_t>(valor), referencia()) << "seed " << s << " step " << i;
            ASSERT_GE(valor, 1);
            ASSERT_LE(valor, CSemillaAleatoria::kModulo - 1);
        }
    }
}

TEST(CSemillaAleatoria, SeedsOutsideTheRangeActAsOne) {
    // INT_MAX equals the modulus, so it falls outside the range just as zero and the negatives do.
    const std::int32_t fuera[] = {0, -1, -6081975, INT_MIN, INT_MAX};
    for (const std::int32_t s : fuera) {
        CSemillaAleatoria semilla(s);
        EXPECT_EQ(semilla.getSemilla(), 1) << s;
        EXPECT_EQ(semilla.siguiente(), 48271) << s;
        CAleatorio normal(s);
        EXPECT_EQ(normal.getSemilla(), 1) << s;
    }
    CSemillaAleatoria semilla(5);
    const double u = semilla.uniforme();
    // uniforme steps the state to 5 × 48271 = 241355 and scales it.
    EXPECT_DOUBLE_EQ(u, 5 * 48271 * 4.656612875245797e-10);
}

TEST(CAleatorio, NormalDrawsFollowThePolarMethodInPairs) {
    const std::int32_t semillas[] = {1, 6081975, 987654321};
    for (const std::int32_t s : semillas) {
        CAleatorio aleatorio(s);
        NormalDeReferencia referencia(static_cast<std::uint32_t>(s));
        for (int i = 0; i < 2000; ++i) {
            // The first of a pair leaves the second pending; the second clears it.
            EXPECT_EQ(aleatorio.hayPendiente(), i % 2 == 1);
            // Each draw is compared separately, so a pair whose halves were swapped would fail
            // here.
            ASSERT_DOUBLE_EQ(aleatorio.normal(), referencia.normal()) << "seed " << s << " draw " << i;
        }
    }
}

TEST(CAleatorio, SameSeedSameSequenceAndPendingValueSurvivesReseeding) {
    CAleatorio a(31337), b(31337);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.normal(), b.normal());

    CAleatorio c(1), d(1);
    const double primero = c.normal();
    EXPECT_EQ(d.normal(), primero);
    const double segundo = d.normal();
    // Reseeding keeps the value already waiting, so the next draw is still d's second value.
    c.setSemilla(999);
    EXPECT_TRUE(c.hayPendiente());
    EXPECT_EQ(c.normal(), segundo);
    // The pending value costs no draw; the next pair comes from the new seed.
    EXPECT_EQ(c.getSemilla(), 999);
    // After the pending value is used, the next draw matches the first draw of a fresh generator
    // with the new seed.
    EXPECT_EQ(c.normal(), CAleatorio(999).normal());
    c.setSemilla(-3);
    EXPECT_EQ(c.getSemilla(), 1);
}

TEST(CAleatorio, RestartingDropsThePendingValue) {
    CAleatorio c(5);
    c.normal();
    ASSERT_TRUE(c.hayPendiente());
    // Unlike setSemilla, reiniciar discards the pending value, so the next four draws match a
    // fresh generator exactly.
    c.reiniciar(999);
    EXPECT_FALSE(c.hayPendiente());
    EXPECT_EQ(c.getSemilla(), 999);
    CAleatorio nuevo(999);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.normal(), nuevo.normal()) << i;
    c.reiniciar(0);
    EXPECT_EQ(c.getSemilla(), 1);
}

// The seed is fixed, so the result is the same on every run; 0.03 is roughly six standard errors
// for 40000 draws, both for the mean and for the variance.
TEST(CAleatorio, DrawsLookStandardNormal) {
    CAleatorio aleatorio(6081975);
    const int n = 40000;
    double suma = 0, sumaCuadrados = 0;
    for (int i = 0; i < n; ++i) {
        const double v = aleatorio.normal();
        suma += v;
        sumaCuadrados += v * v;
    }
    const double media = suma / n;
    EXPECT_NEAR(media, 0.0, 0.03);
    EXPECT_NEAR(sumaCuadrados / n - media * media, 1.0, 0.03);
}

TEST(CAleatorio, ClockSeedsCanBeFixedFromOutside) {
    // A fixed clock seed overrides the clock for every seedless constructor; clearing it
    // afterwards keeps it out of later tests.
    plataforma::fijarSemillaReloj(4242u);
    EXPECT_EQ(semillaDelReloj(), 4242);
    EXPECT_EQ(CSemillaAleatoria().getSemilla(), 4242);
    EXPECT_EQ(CAleatorio().getSemilla(), 4242);
    // A clock value beyond the int range reads as negative, so it becomes 1.
    plataforma::fijarSemillaReloj(0x80000005u);
    EXPECT_EQ(CSemillaAleatoria().getSemilla(), 1);
    plataforma::fijarSemillaReloj(std::nullopt);

    // With no fixed seed, the value of the manual clock becomes the seed.
    plataforma::fijarRelojManual(123456);
    EXPECT_EQ(CAleatorio().getSemilla(), 123456);
    plataforma::usarRelojReal();
}

TEST(CAleatorio, ProcessWideInstances) {
    EXPECT_EQ(&getAleatorioSimulador(), &getAleatorioSimulador());
    EXPECT_EQ(getAleatorioSimulador().getSemilla(), 6081975);
    EXPECT_NE(&getAleatorioSimulador(), &getAleatorioRegistros());
}

} // namespace
