#pragma once
// Frame statistics: objects, vertices, polygons and textures drawn in the frame, with frames and polygons per
// second worked out about every half second, and shown as a text overlay when visible.
#include <cstdint>

struct CEstadisticas {
    bool visible = false; // draw the overlay
    // This frame.
    std::uint32_t objetos = 0;
    std::uint32_t vertices = 0;
    std::uint32_t poligonos = 0;
    std::uint32_t texturas = 0;
    // Draw calls handed to the graphics layer, whatever drew them.
    std::uint32_t llamadas = 0;
    // Since the last rate update, at this time of the platform clock.
    std::uint32_t ultimaActualizacion = 0;
    std::uint32_t frames = 0;
    std::uint32_t poligonosAcumulados = 0;
    float poligonosPorSegundo = 0;
    float framesPorSegundo = 0;
};

// The process-wide statistics: made (unless they exist) with the rates counted from now.
void crearEstadisticas();
void liberarEstadisticas();
CEstadisticas* getEstadisticas();

// Clears this frame's counters.
void iniciarEstadisticasFrame();
// A texture bound in this frame.
void contarTextura();
// One object drawn with these vertices and polygons.
void contarObjeto(std::uint32_t vertices, std::uint32_t poligonos);
// One draw call handed to the graphics layer.
void contarLlamada();
// Counts the frame, updates the rates when more than 500 ms have passed since the last update, and writes the
// overlay with font 0 when visible.
void dibujarEstadisticas();
