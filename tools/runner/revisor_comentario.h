#pragma once
// Reads the race commentary as a listener hears it and notes every message that the race contradicts:
// - a rider named twice in one message ("X jumps away from X"), or a name not written as the race writes it;
// - a group named by a place no group holds, or by the wrong size word ("the second pair" of five riders), places
//   counted from the front of the race with the groups already home;
// - one told ahead of another that it rides behind, or in a group it does not ride in, as the race stands the moment
//   the message is written: the gaps, attacks, riders dropped, catches and time-trial passes;
// - a group told first over a line that it did not cross first, or told its gap to the first when it was first, or a
//   gap that is not its own;
// - "all together again" said of a catch that leaves a group ahead, or made by a lone rider or a pair;
// - a best time announced that is slower than one announced before at the same checkpoint, or that is not the
//   rider's own; a gap that is not the rider's own gap to the best, or told to the rider who holds the best time;
// - the sprinters' teams taking charge before anything but the finish of a flat stage;
// - a stage winner who is not named when the first group crosses the finish.
// The readings of who is ahead are those of the default English phrases; a message of a type that tells who is ahead
// and that no reading fits is kept aside as unread.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "race_ai/spine/bus_eventos_ia.h"

class CEstadoCarrera;
class CMensaje;

class CRevisorComentario : public CEscuchaEventosIA {
public:
    CRevisorComentario();
    ~CRevisorComentario() override;
    CRevisorComentario(const CRevisorComentario&) = delete;
    CRevisorComentario& operator=(const CRevisorComentario&) = delete;

    // After every race step. At its first call it reads the messages written so far and starts listening to the
    // commentary, which then hands it each message as it is written, and to the race's merges and finishes, after
    // the commentary, so that it hears of each catch as the commentary has told it.
    void observar(CEstadoCarrera& estado);
    void procesarEvento(const PEventoIA& evento) override;
    // One message, read against the race as it stands.
    void revisar(const CMensaje& m, CEstadoCarrera& estado);

    // One text per contradiction: what is wrong, then the message as written.
    std::vector<std::string> contradicciones;
    int revisados = 0; // messages read
    // Messages of a type that tells who is ahead that no reading fits: the reviewer does not know what they say.
    std::vector<std::string> sinLeer;

private:
    // How the race stands for a listener: the groups on the road from the front, riders by race number.
    struct TVista {
        int enMeta = 0;                       // groups home
        std::vector<std::vector<int>> grupos; // riders of each group on the road, the first the front one
        std::vector<int> grupoDe;             // index in grupos by race number, -1 off the road
    };
    struct TFusion {
        int tick;
        int queda; // group numbers when the catch was told
        int absorbido;
        int miembrosQueda;
        bool absorbidoEnCabeza; // nothing rode ahead of the caught group
    };
    struct TEntidad;

    // Starts listening and learns the riders' names and the checkpoints, once.
    void preparar(CEstadoCarrera& estado);
    void anotar(const char* que, const CMensaje& m);
    void anotar(const std::string& que, const CMensaje& m);
    TVista vista(CEstadoCarrera& estado) const;
    // What can be read the moment the message is written: names, groups and who is ahead.
    void revisarAlEscribir(const CMensaje& m, CEstadoCarrera& estado);
    // What the step's end may still tell: catches heard, passages, best times.
    void revisarDespues(const CMensaje& m, CEstadoCarrera& estado);
    void revisarNombres(const CMensaje& m);
    void revisarGrupos(const CMensaje& m, const TVista& v);
    void revisarQuienVaDelante(const CMensaje& m, CEstadoCarrera& estado, const TVista& v);
    bool leerEntidad(const std::string& texto, const TVista& v, TEntidad& e) const;
    bool leerGrupo(const std::string& texto, size_t desde, size_t& fin, int& lugar, std::string& tamano) const;
    bool leerTiempo(const std::string& texto, int& decimas) const;
    const std::string& palabraTamano(int miembros) const;

    bool suscrito_ = false;
    std::vector<std::string> nombres_;      // by race number
    std::vector<std::string> nombresMinus_; // the same in small letters
    std::vector<std::string> lugares_;      // the place words of the phrase file
    std::vector<std::pair<int, std::string>> tamanos_;
    std::string segundo_, segundos_;
    std::vector<TFusion> fusiones_;
    int llegada_ = -1; // the finish's checkpoint index
    int enMeta_ = 0;   // groups whose finish crossing has closed
    // Messages handed over as they were written, read again at the step's end.
    std::vector<CMensaje> pendientes_;
    // The commentary holds a weak hold on this: a reviewer gone before the race is no longer told.
    std::shared_ptr<CRevisorComentario*> vivo_;
    // The best time announced so far at each checkpoint (tenths); -1 none.
    std::vector<int> mejorAnunciado_;
};
