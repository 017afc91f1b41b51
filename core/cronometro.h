#pragma once
// A millisecond stopwatch on the tick counter, with a lap reading and pause/resume.
#include <cstdint>

class CCronometro {
public:
    // Starts now, running.
    CCronometro();

    // The start becomes now (the lap point and the pause state are left alone); returns that tick.
    std::uint32_t reiniciar();
    // Milliseconds since the start; while paused, up to the pause.
    std::uint32_t getTranscurrido() const;
    // Milliseconds since the last lap reading (or the start), and a new lap starts there.
    std::uint32_t getParcial();
    // Only when running; a second pause keeps the first pause tick.
    void pausar();
    // Only when paused: start and lap move forward by the paused time, so it counts in neither reading.
    void reanudar();
    bool estaPausado() const { return pausado_; }

private:
    // Ticks wrap at 2^32; differences stay right across the wrap.
    std::uint32_t inicio_;
    std::uint32_t marca_;
    bool pausado_ = false;
    std::uint32_t tickPausa_ = 0;
};
