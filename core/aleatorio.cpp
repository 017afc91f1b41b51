/*
 * Seeds generators from the platform clock and draws standard normal values by the polar method. A
 * fresh normal call draws uniform pairs until their squared sum s lies in (0, 1). It returns the
 * first value times sqrt(-2 ln s / s) and keeps the pair, so the next call returns the second
 * value with the same factor.
 */
#include "core/aleatorio.h"

#include <cmath>

#include "platform/reloj.h"

std::int32_t semillaDelReloj()
{
    return static_cast<std::int32_t>(plataforma::semillaReloj());
}

CSemillaAleatoria::CSemillaAleatoria()
{
    setSemilla(semillaDelReloj());
}

double CSemillaAleatoria::uniforme()
{
    return siguiente() * kInverso;
}

CAleatorio::CAleatorio() = default;

CAleatorio::CAleatorio(std::int32_t semilla) : semilla_(semilla)
{
}

void CAleatorio::setSemilla(std::int32_t semilla)
{
    semilla_.setSemilla(semilla);
}

void CAleatorio::reiniciar(std::int32_t semilla)
{
    semilla_.setSemilla(semilla);
    pendiente_ = false;
}

double CAleatorio::normal()
{
    if (pendiente_) {
        pendiente_ = false;
        return valor2_ * std::sqrt(-2.0 * std::log(sumaCuadrados_) / sumaCuadrados_);
    }
    do {
        const double u1 = semilla_.uniforme();
        const double u2 = semilla_.uniforme();
        valor1_ = 2.0 * u1 - 1.0;
        valor2_ = 2.0 * u2 - 1.0;
        sumaCuadrados_ = valor1_ * valor1_ + valor2_ * valor2_;
    } while (sumaCuadrados_ >= 1.0 || sumaCuadrados_ == 0.0);
    pendiente_ = true;
    return valor1_ * std::sqrt(-2.0 * std::log(sumaCuadrados_) / sumaCuadrados_);
}

CAleatorio& getAleatorioSimulador()
{
    static CAleatorio instancia(6081975);
    return instancia;
}

CAleatorio& getAleatorioRegistros()
{
    static CAleatorio instancia;
    return instancia;
}
