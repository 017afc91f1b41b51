#pragma once
// The shadow under a rider's bicycle: one alpha-blended quad whose texture cycles through a numbered series of
// images ("sombra00.tga", "sombra01.tga" ...). Loaded once from the rider file's "Definiciones" section and copied
// into every rider; each copy then follows its bicycle through the local matrix the rider gives it.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/dispositivo_render.h"
#include "engine/objeto3d.h"

class CFicheroPropiedades;
class CLoteDibujo;

class CSombras : public CObjeto3D {
public:
    static constexpr int kNumVertices = 5;

    CSombras() = default;
    CSombras(const CSombras& otra) : CObjeto3D(otra) { copiarDe(otra); }
    // The base's assignment, then the frame rate, the textures and the quad (none when the other has none).
    CSombras& operator=(const CSombras& otra);
    ~CSombras() override = default;

    // The nine keys of "Definiciones", then every frame's texture registered and made resident. False for a missing
    // section or key, a frame count below 1, a negative frame rate, or a texture that cannot be had.
    using CObjeto3D::cargar;
    bool cargar(CFicheroPropiedades& propiedades);
    // The frame of the animation time, blended over what is drawn; nothing without a quad or textures.
    void dibujar();
    // The same quad and frame into a batch of shadows under the world matrix; nothing without a quad or textures.
    void agregar(CLoteDibujo& lote);
    // A batch of shadows drawn as dibujar draws one: the shadow's material, blended; nothing for an empty batch.
    static void dibujarLote(CLoteDibujo& lote);

    // The frame shown at the object's animation time (0 without textures).
    int getFotograma() const;
    bool tieneVertices() const { return !vertices_.empty(); }
    const std::vector<VERTICE_NORMAL>& getVertices() const { return vertices_; }
    const std::vector<int>& getTexturas() const { return texturas_; }
    int getNumTexturas() const { return numTexturas_; }
    float getFps() const { return fps_; }

private:
    void copiarDe(const CSombras& otra);

    std::vector<VERTICE_NORMAL> vertices_;
    std::vector<int> texturas_;
    int numTexturas_ = 0;
    float fps_ = 0.0f;
};
