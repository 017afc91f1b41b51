/*
 * Measures on plataforma::ticksMs with unsigned 32-bit subtraction, and while paused both readings
 * use the pause tick. For example, started at 1000, paused at 3000 and resumed at 5000, the start
 * becomes 3000, so at 6000 the elapsed reading is 3000.
 */
#include "core/cronometro.h"

#include "platform/reloj.h"

CCronometro::CCronometro() : inicio_(plataforma::ticksMs()), marca_(inicio_)
{
}

std::uint32_t CCronometro::reiniciar()
{
    inicio_ = plataforma::ticksMs();
    return inicio_;
}

std::uint32_t CCronometro::getTranscurrido() const
{
    return (pausado_ ? tickPausa_ : plataforma::ticksMs()) - inicio_;
}

std::uint32_t CCronometro::getParcial()
{
    const std::uint32_t ahora = pausado_ ? tickPausa_ : plataforma::ticksMs();
    const std::uint32_t parcial = ahora - marca_;
    marca_ = ahora;
    return parcial;
}

void CCronometro::pausar()
{
    if (pausado_)
        return;
    pausado_ = true;
    tickPausa_ = plataforma::ticksMs();
}

void CCronometro::reanudar()
{
    if (!pausado_)
        return;
    const std::uint32_t pausa = plataforma::ticksMs() - tickPausa_;
    inicio_ += pausa;
    marca_ += pausa;
    pausado_ = false;
}
