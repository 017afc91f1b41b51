#pragma once
// Reads the race commentary as a listener hears it and notes every message that the race contradicts:
// - a rider named twice in one message ("X jumps away from X");
// - "all together again" said of a catch that leaves a group ahead, or made by a lone rider or a pair;
// - a best time announced that is slower than one announced before at the same checkpoint, or that is not the
//   rider's own; a gap that is not the rider's own gap to the best, or told to the rider who holds the best time;
// - the sprinters' teams taking charge before anything but the finish of a flat stage;
// - a stage winner who is not named when the first group crosses the finish.
#include <string>
#include <vector>

#include "race_ai/spine/bus_eventos_ia.h"

class CEstadoCarrera;
class CMensaje;

class CRevisorComentario : public CEscuchaEventosIA {
public:
    CRevisorComentario() = default;
    ~CRevisorComentario() override;
    CRevisorComentario(const CRevisorComentario&) = delete;
    CRevisorComentario& operator=(const CRevisorComentario&) = delete;

    // After every race step: reads the messages posted since the last call. It starts listening to the race's
    // merges at its first call, after the commentary, so it hears of each catch as the commentary has told it.
    void observar(CEstadoCarrera& estado);
    void procesarEvento(const PEventoIA& evento) override;
    // One message, read against the race as it stands.
    void revisar(const CMensaje& m, CEstadoCarrera& estado);

    // One text per contradiction: what is wrong, then the message as written.
    std::vector<std::string> contradicciones;
    int revisados = 0; // messages read

private:
    struct TFusion {
        int tick;
        int queda;     // group numbers when the catch was told
        int absorbido;
        int miembrosQueda;
        bool absorbidoEnCabeza; // nothing rode ahead of the caught group
    };

    // Starts listening and learns the riders' names and the checkpoints, once.
    void preparar(CEstadoCarrera& estado);
    void anotar(const char* que, const CMensaje& m);

    bool suscrito_ = false;
    std::vector<std::string> nombres_;
    std::vector<TFusion> fusiones_;
    // The newest message already read.
    int ultimoTiempo_ = -1;
    int ultimoTipo_ = -1;
    std::string ultimoTexto_;
    // The best time announced so far at each checkpoint (tenths); -1 none.
    std::vector<int> mejorAnunciado_;
};
