#pragma once
// A team of the race: it keeps its roles filled (one leader; a departing rider's role passes to the best-placed
// team mate), sends its riders to eat at regular points of the stage, and organises its sprint when a group
// carrying its riders approaches a contested checkpoint (the sprint event of the bus).
#include <string>
#include <vector>

#include "race_ai/spine/bus_eventos_ia.h"
#include "race_ai/teams/roles.h"

class CCiclista;
class CEstadoCarrera;

class EQUIPO : public CEscuchaEventosIA {
public:
    static constexpr int PERIODO_COMIDA = 600;          // ticks between two feeding checks
    static constexpr int ANTES_AVITUALLAMIENTO = 60000; // road points before the feed zone that feeding begins
    static constexpr int RESERVA_FINAL = 100000;        // road points before the finish left without feeding
    static constexpr int FILA_MAXIMA_SPRINT = 50;       // a rider this far back in its grid is never chosen
    static constexpr int CANSANCIO_MAXIMO_SPRINT = 90;  // fatigue, percent of energy
    static constexpr int GRUPO_GRANDE = 25;             // riders

    // Subscribes to the sprint event. Feeding is off in a time trial; otherwise the feeding points come from the
    // current race's feed zone and finish.
    EQUIPO(std::string nombre, int id, bool contrarreloj = false);
    ~EQUIPO() override;
    EQUIPO(const EQUIPO&) = delete;
    EQUIPO& operator=(const EQUIPO&) = delete;

    // Its riders take orders only from the player (their role rules are held) and are never fed automatically.
    void marcarJugador();
    // Appends the rider with the first feeding point and makes this its team.
    void agregarCiclista(CCiclista* c);
    // After the riders are added: with other than exactly one R_LIDER, every R_LIDER becomes R_METAVOLANTE and the
    // best by the leader's score becomes R_LIDER.
    void asegurarLider();
    // A rider leaves the race: its role (other than R_GREGARIO and R_LIBRE) passes to the best-scored team mate
    // still racing. The rider stays listed.
    void ELEGIRROL(CCiclista* saliente);
    // The player's role button: R_LIDER -> R_MONTANIA -> R_METAVOLANTE -> R_SPRINTER -> R_LIBRE -> R_GREGARIO ->
    // R_LIDER.
    void rotarRol(CCiclista* c);
    // The team's step, after every race step: feeding.
    void update();
    // The sprint event (any other type is reported).
    void procesarEvento(const PEventoIA& evento) override;

    // Score of a rider for a role, -1 when not eligible. `relleno`: a role refilled without a departing rider,
    // where R_LIBRE and R_GREGARIO riders score at least the base when the standings' conditions fail.
    int puntuar(RolCiclista rol, const CCiclista& c, bool relleno = false) const;

    std::string nombre;
    int id;
    int indice = -1; // place in the race's team vector
    bool esJugador = false;
    std::vector<CCiclista*> ciclistas;
    bool alimentar;
    int siguienteComida = 0;        // tick of the next feeding check
    std::vector<int> proximaComida; // per rider: road point of its next feeding
    int primeraComida = 0;
    int intervaloComida = 0;

private:
    // Holds the rule engine of a player's rider; called after every role change the team makes.
    void retener(CCiclista* c) const;
    // The first of `candidatos_` with that role (and, with `soloPequeno`, only in a group that is not big).
    CCiclista* primero(RolCiclista rol) const;
    CCiclista* elegirPuerto(bool grande) const;
    CCiclista* elegirMetaVolante(bool grande) const;
    CCiclista* elegirLlegada(bool grande, bool llana) const;
    CCiclista* mejor(RolCiclista rol, const CCiclista* excluido, bool soloEnCarrera) const;

    std::vector<CCiclista*> candidatos_; // scratch of the sprint event, sized with the riders
};
