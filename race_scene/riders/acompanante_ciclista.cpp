/*
 * Gives each rider his own copy of the shared shadow plus a selection marker, advancing both every
 * frame and drawing them on request.
 */
#include "race_scene/riders/acompanante_ciclista.h"

CSombraYMarcador::CSombraYMarcador(const CSombras* sombra)
{
    if (sombra != nullptr)
        sombra_ = std::make_unique<CSombras>(*sombra);
}

void CSombraYMarcador::seguir(unsigned dt, std::uint32_t tiempo, const CMatriz& cuadro)
{
    marcador_.avanzar(float(dt));
    if (sombra_) {
        sombra_->setTiempo(tiempo);
        float m[16];
        // The frame matrix is flattened row by row: element [r][c] goes to index r*4+c.
        for (int i = 0; i < 16; ++i)
            m[i] = cuadro.m[i / 4][i % 4];
        sombra_->setMatrizLocal(m);
    }
}

void CSombraYMarcador::dibujarSombra(CLoteDibujo& lote)
{
    if (sombra_)
        sombra_->agregar(lote);
}

void CSombraYMarcador::dibujarMarcador(const CVector3D& posicion, CCamaraBase* camara)
{
    marcador_.dibujar(posicion, camara);
}
