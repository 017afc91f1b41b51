#pragma once
// What travels with each rider model: his copy of the shadow (none when shadows are off or did not load) and his
// selection marker.
#include <memory>

#include "race_scene/riders/ciclista3d.h"
#include "race_scene/riders/marcador_seleccion.h"
#include "race_scene/riders/sombras_ciclista.h"

class CSombraYMarcador : public CAcompananteCiclista {
public:
    // A copy of sombra, or no shadow for null.
    explicit CSombraYMarcador(const CSombras* sombra);

    // The marker spins on; the shadow takes the animation time and rides on the bicycle frame.
    void seguir(unsigned dt, std::uint32_t tiempo, const CMatriz& cuadro) override;
    void dibujarSombra(CLoteDibujo& lote) override;
    void dibujarMarcador(const CVector3D& posicion, CCamaraBase* camara) override;

    const CSombras* getSombra() const { return sombra_.get(); }
    const CMarcadorSeleccion& getMarcador() const { return marcador_; }

private:
    std::unique_ptr<CSombras> sombra_;
    CMarcadorSeleccion marcador_;
};
