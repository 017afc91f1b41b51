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
    };
    void dibujar(plataforma::Primitiva primitiva, plataforma::FormatoVertice formato, const void* vertices,
        unsigned numVertices) override
    {
        CapaGrabadora::dibujar(primitiva, formato, vertices, numVertices);
        if (formato == plataforma::FormatoVertice::TL) {
            const auto* v = static_cast<const VERTICE_TL*>(vertices);
            dibujos.push_back({primitiva, std::vector<VERTICE_TL>(v, v + numVertices)});
        }
    }
    std::vector<Dibujo> dibujos;
};
