/*
 * Interpolates display positions in a flat space of absolute road point and lane, which normalizar
 * turns back into segment and offset. getPosicion builds a rider the first time it is asked after
 * an actualizar, from the buffer's current frame and the time since the rider's last move.
 * actualizar carries each rider asked for since the previous pass one frame's share further, so
 * those riders stay continuous, while any other rider restarts from the frame. The camera target
 * moves only in actualizar.
 */
#include "race_ai/spine/trayectorias.h"

#include <algorithm>
#include <cmath>

#include "race_ai/spine/aleatorio_ia.h"
#include "race_ai/spine/buffer_ia.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/init_file.h"

namespace {
constexpr const char* CLAVE_FRECUENCIA_MINIMA = "tr_frecuencia_minima";
constexpr const char* CLAVE_INCREMENTO_APROXIMACION = "tr_incremento_aproximacion";
constexpr const char* CLAVE_MAXIMO_MODULO = "tr_maximo_modulo";
constexpr float VUELTA = 6.3f; // a little over 2 pi
constexpr int MS_PASO = 100;
} // namespace

CTrayectorias::CTrayectorias(CEstadoCarrera& estado, CBufferIA& buffer, const CInitFile& fichero)
    : estado_(estado), buffer_(buffer)
{
    posiciones_.resize(static_cast<size_t>(buffer_.numCiclistas()));
    // Clamped to at least 1 so the modulo in deriva never divides by zero.
    frecuenciaMinima_ = std::max(1, fichero.getInt(CLAVE_FRECUENCIA_MINIMA));
    incrementoAproximacion_ = fichero.getFloat(CLAVE_INCREMENTO_APROXIMACION);
    maximoModulo_ = fichero.getFloat(CLAVE_MAXIMO_MODULO);
}

CTrayectorias::TPunto CTrayectorias::deriva(TPosicionDisplay& p, int t)
{
    // The draw modulo frecuenciaMinima_ must fall below t, so a larger t passes more draws, and a
    // t at or above frecuenciaMinima_ passes every one.
    if (aleatorio_.siguiente() % frecuenciaMinima_ < t) {
        // A finished approach starts a new one from the old target toward a fresh point at
        // distance maximoModulo_, sine along the road and cosine across it; an unfinished one
        // advances by incrementoAproximacion_.
        if (p.progresoDeriva >= 1.0f) {
            p.inicioDeriva[0] = p.objetivoDeriva[0];
            p.inicioDeriva[1] = p.objetivoDeriva[1];
            const float a = static_cast<float>(aleatorio_.siguiente()) * ESCALA_ALEATORIO_IA * VUELTA;
            p.objetivoDeriva[0] = maximoModulo_ * std::sin(a);
            p.objetivoDeriva[1] = maximoModulo_ * std::cos(a);
            p.progresoDeriva = 0.0f;
        } else {
            p.progresoDeriva += incrementoAproximacion_;
        }
    }
    return {p.inicioDeriva[0] + (p.objetivoDeriva[0] - p.inicioDeriva[0]) * p.progresoDeriva,
        p.inicioDeriva[1] + (p.objetivoDeriva[1] - p.inicioDeriva[1]) * p.progresoDeriva};
}

CTrayectorias::TPunto CTrayectorias::puntoDe(const TPosicionDisplay& p) const
{
    return {
        static_cast<float>(estado_.getTabla().puntoAbsoluto(p.segmento, p.desplazamiento)) + p.fraccionDesplazamiento,
        static_cast<float>(p.carril) + p.fraccionCarril};
}

void CTrayectorias::normalizar(TPosicionDisplay& p, TPunto punto, int pista, bool ambosSentidos) const
{
    // Lane 13.4 clamps to 12 with fraction 0; 5.75 gives lane 5 with fraction 0.75.
    const float carril = std::clamp(punto.carril, 0.0f, static_cast<float>(NUM_CARRILES - 1));
    p.carril = static_cast<int>(carril);
    p.fraccionCarril = carril - static_cast<float>(p.carril);

    const CTablaRecorrido& tabla = estado_.getTabla();
    const int n = tabla.numTramos();
    if (n == 0)
        return;
    int s = std::clamp(pista, 0, n - 1);
    // Searches forward to the last segment starting at or before the point; behind pista the
    // camera walks back as far as needed, a rider one segment at most.
    if (static_cast<float>(tabla.tramo(s).primerPunto) <= punto.ruta) {
        while (s + 1 < n && static_cast<float>(tabla.tramo(s + 1).primerPunto) <= punto.ruta)
            ++s;
    } else if (ambosSentidos) {
        while (s > 0 && static_cast<float>(tabla.tramo(s).primerPunto) > punto.ruta)
            --s;
    } else if (s > 0) {
        --s;
    }
    const float entero = std::floor(punto.ruta);
    p.segmento = s;
    // The offset is the floored road point less the segment's first point: 213.7 in a segment
    // starting at 200 gives offset 13 and fraction 0.7.
    p.desplazamiento = static_cast<int>(entero) - tabla.tramo(s).primerPunto;
    p.fraccionDesplazamiento = punto.ruta - entero;
}

void CTrayectorias::acercar(TPosicionDisplay& p, const TRegistroPosicion& reg, int tiempoDeriva, float parte)
{
    const TPunto desde = puntoDe(p);
    const TPunto d = deriva(p, tiempoDeriva);
    const TPunto hacia = {
        static_cast<float>(estado_.getTabla().puntoAbsoluto(reg.segmento, reg.desplazamiento)) + reg.fraccion + d.ruta,
        static_cast<float>(reg.carril) + d.carril};
    // parte is the share of the gap covered: from 100 toward 110 with parte 0.25 gives 102.5; the
    // segment search starts at the record's segment.
    normalizar(p,
        {desde.ruta + (hacia.ruta - desde.ruta) * parte, desde.carril + (hacia.carril - desde.carril) * parte},
        reg.segmento, false);
}

const TPosicionDisplay& CTrayectorias::getPosicion(int numero)
{
    TPosicionDisplay& p = posiciones_[static_cast<size_t>(numero)];
    p.pedido = true;
    hayMarcados_ = true;
    if (p.calculado)
        return p;
    const TFrameIA& frame = buffer_.getEstadoActual();
    const TPosicionCiclista& pos = frame.posiciones[static_cast<size_t>(numero)];
    const TRegistroPosicion& reg = frame.registros[static_cast<size_t>(numero)];
    p.segmento = pos.segmento;
    p.carril = pos.carril;
    p.desplazamiento = pos.desplazamiento;
    p.fraccionDesplazamiento = 0.0f;
    p.fraccionCarril = 0.0f;
    p.calculado = true;

    // Steps since the rider's latest move: the move lasts its duration plus those, and part of it is done.
    const int e = estado_.getTick() - frame.ticksMovimiento[static_cast<size_t>(numero)];
    // With a 3-step move, e 1 and resto_ 40, duracion is 300 and hecho 40, so parte is 40/300; one
    // tick later (e 2) they are 400 and 140.
    const int duracion = (reg.duracion + e - 1) * MS_PASO;
    const int hecho = resto_ + (e - 1) * MS_PASO;
    // A move of no duration leaves the rider on the frame's cell with zero fractions.
    if (duracion <= 0)
        return p;
    acercar(p, reg, hecho, static_cast<float>(hecho) / static_cast<float>(duracion));
    return p;
}

void CTrayectorias::reiniciarCamara()
{
    const TPosicionCiclista& objetivo = buffer_.getPosicionCamara();
    camara_.segmento = objetivo.segmento;
    camara_.carril = objetivo.carril;
    camara_.desplazamiento = objetivo.desplazamiento;
    camara_.fraccionDesplazamiento = 0.0f;
    camara_.fraccionCarril = 0.0f;
}

void CTrayectorias::actualizar(int resto, int tiempoFrame)
{
    resto_ = resto;
    tiempoFrame_ = tiempoFrame;
    const float t = static_cast<float>(tiempoFrame);
    // Nobody asked for a rider since the last pass, and none is marked computed: nothing to do, and the frame's
    // riders need not be written.
    if (hayMarcados_) {
        hayMarcados_ = false;
        const TFrameIA* frame = nullptr;
        for (size_t n = 0; n < posiciones_.size(); ++n) {
            TPosicionDisplay& p = posiciones_[n];
            // Every rider loses calculado, so one not asked for is rebuilt from the frame on its
            // next getPosicion.
            p.calculado = false;
            if (!p.pedido)
                continue;
            if (!frame)
                frame = &buffer_.getEstadoActual();
            const TRegistroPosicion& reg = frame->registros[n];
            // The move's time left plus this frame: duracion 2, resto 30 and frame 20 give 190 ms,
            // so this frame covers 20/190 of the remaining gap.
            const int duracion = reg.duracion * MS_PASO - resto + tiempoFrame;
            if (duracion > 0)
                acercar(p, reg, tiempoFrame, t / static_cast<float>(duracion));
            p.pedido = false;
            // With pedido cleared and calculado set, the next getPosicion returns this result, and
            // hayMarcados_ keeps the next pass running.
            p.calculado = true;
            hayMarcados_ = true;
        }
    }

    // The camera is advanced only when the scene asked for it since the last pass.
    camara_.calculado = false;
    if (!camara_.pedido)
        return;
    const TRegistroPosicion& reg = buffer_.getRegistroCamara();
    const int duracion = reg.duracion * MS_PASO - resto + tiempoFrame;
    if (duracion > 0) {
        const TPunto desde = puntoDe(camara_);
        const TPunto hacia = {
            static_cast<float>(estado_.getTabla().puntoAbsoluto(reg.segmento, reg.desplazamiento)) + reg.fraccion,
            static_cast<float>(reg.carril)};
        const float dr = hacia.ruta - desde.ruta, dc = hacia.carril - desde.carril;
        const float distancia = std::sqrt(dr * dr + dc * dc);
        if (distancia > 0.0f) {
            const float f = t / static_cast<float>(duracion);
            // The search starts from the camera's own segment and may move either way.
            normalizar(camara_, {desde.ruta + dr * f, desde.carril + dc * f}, camara_.segmento, true);
        }
    }
    camara_.pedido = false;
    camara_.calculado = true;
}
