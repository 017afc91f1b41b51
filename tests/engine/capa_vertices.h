#pragma once
// The recording graphics layer that also keeps the screen-space vertices of every draw, for tests of what is drawn
// where.
#include <vector>

#include "engine/dispositivo_render.h"
#include "platform/capa_grabadora.h"

class CapaConVertices : public plataforma::CapaGrabadora {
public:
    struct Dibujo {
        plataforma::Primitiva primitiva;
        std::vector<VERTICE_TL> vertices;
        int textura = -1; // bound to stage 0 at the draw
    };
    void dibujar(plataforma::Primitiva primitiva, plataforma::FormatoVertice formato, const void* vertices,
        unsigned numVertices) override
    {
        CapaGrabadora::dibujar(primitiva, formato, vertices, numVertices);
        if (formato == plataforma::FormatoVertice::TL) {
            const auto* v = static_cast<const VERTICE_TL*>(vertices);
            dibujos.push_back({primitiva, std::vector<VERTICE_TL>(v, v + numVertices), texturaActual()});
        }
    }
    // An indexed draw of screen-space vertices (the device's text) keeps its vertices, four a quad.
    void dibujarIndexado(plataforma::Primitiva primitiva, plataforma::FormatoVertice formato, const void* vertices,
        unsigned numVertices, const std::uint16_t* indices, unsigned numIndices) override
    {
        CapaGrabadora::dibujarIndexado(primitiva, formato, vertices, numVertices, indices, numIndices);
        if (formato == plataforma::FormatoVertice::TL) {
            const auto* v = static_cast<const VERTICE_TL*>(vertices);
            dibujos.push_back({primitiva, std::vector<VERTICE_TL>(v, v + numVertices), texturaActual()});
        }
    }
    std::vector<Dibujo> dibujos;
};
