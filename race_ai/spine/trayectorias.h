#pragma once
// Smooth display positions between the AI's 100-ms steps: each asked-for rider moves toward its latest AI
// position so that it arrives when the AI moves again, with a small wander so riders do not ride on rails; the
// camera target likewise, without wander. Display only: nothing here feeds back into the AI.
#include <cstddef>
#include <vector>

#include "core/aleatorio.h"
#include "race_ai/spine/posiciones.h"

class CBufferIA;
class CEstadoCarrera;
class CInitFile;

struct TPosicionDisplay {
    int segmento = 0;
    int carril = 0;
    int desplazamiento = 0;
    float fraccionDesplazamiento = 0.0f;
    float fraccionCarril = 0.0f;
    bool pedido = false;                  // asked for in this frame
    bool calculado = false;               // already computed in this frame
    float inicioDeriva[2] = {0.0f, 0.0f}; // road points, lanes
    float objetivoDeriva[2] = {0.0f, 0.0f};
    float progresoDeriva = 1.0f;
};

class CTrayectorias {
public:
    // Reads the "tr_" keys (tr_frecuencia_minima must be positive: the engine checks it first).
    CTrayectorias(CEstadoCarrera& estado, CBufferIA& buffer, const CInitFile& fichero);

    // The rider's display position for this frame; computed once per frame.
    const TPosicionDisplay& getPosicion(int numero);
    // The camera's record; the race scene sets its pedido flag when it reads it.
    TPosicionDisplay& getCamara() { return camara_; }
    void reiniciarCamara();
    void actualizar(int resto, int tiempoFrame);

    int numPosiciones() const { return static_cast<int>(posiciones_.size()); }
    const TPosicionDisplay& getRegistro(int numero) const { return posiciones_[static_cast<size_t>(numero)]; }

private:
    struct TPunto {
        float ruta;
        float carril;
    };
    TPunto deriva(TPosicionDisplay& p, int t);
    TPunto puntoDe(const TPosicionDisplay& p) const;
    // Moves p that part of the way toward the record's position plus the wander.
    void acercar(TPosicionDisplay& p, const TRegistroPosicion& reg, int tiempoDeriva, float parte);
    // Lane clamped to 0..12; the segment searched forward from pista (and backward too for the camera).
    void normalizar(TPosicionDisplay& p, TPunto punto, int pista, bool ambosSentidos) const;

    CEstadoCarrera& estado_;
    CBufferIA& buffer_;
    std::vector<TPosicionDisplay> posiciones_;
    TPosicionDisplay camara_;
    // Some rider is asked for or computed: the pass over every rider's flags is skipped without one.
    bool hayMarcados_ = false;
    int resto_ = 0;
    int tiempoFrame_ = 0;
    CSemillaAleatoria aleatorio_{1};
    int frecuenciaMinima_ = 1;
    float incrementoAproximacion_ = 0.0f;
    float maximoModulo_ = 0.0f;
};
