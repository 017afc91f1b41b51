#pragma once
// SPRINT: the riders of a group who contest a sprint form trains, one per team: a sprinter behind its lead-out
// riders. The last rider of a train leads it up to the front; when the sprint window opens the trains are ranked
// and the best sprinters launched one after another, and the group's pace rises towards the sprint.
#include <utility>
#include <vector>

#include "race_ai/formations/gcomp.h"
#include "race_ai/formations/icomp.h"
#include "race_ai/referee/marco_sprint.h"
#include "race_ai/spine/memoria_ia.h"

class ICompSprint;

struct TAjustesSprint {
    float maxFactorVelocidad = 1.3f;  // sp_max_factor_velocidad: pace at a finish
    float norFactorVelocidad = 1.15f; // sp_nor_factor_velocidad: pace at another checkpoint
    int alturaBase = 10;              // sp_altura_base: row the trains aim at
    int bonusPorLanzador = 5;         // sp_bonus_x_lanzador: score per lead-out rider
    int maxSprinters = 3;             // sp_max_sprinters: trains launched at most
    int heredar = 1;                  // sp_heredar_sprint: 1, a finish sprint under way goes on in its group made anew
};

class GCompSprint : public GComp {
public:
    struct TTren {
        int clave = -1;                  // the team's index in the race
        int numLanzadores = 0;           // lead-outs counted so far
        VectorIA<ICompSprint*> miembros; // the sprinter first, then its lead-out riders
    };

    // Posts the sprint's start to the commentary.
    GCompSprint(int id, CGrupo* grupo, const CMarcoSprint& marco);

    std::unique_ptr<IComp> crearMiembro(CCiclista* c) override;
    void alQuitarMiembro(std::unique_ptr<IComp> m) override;
    float getFactorRitmo() const override;
    // The frame follows the behaviour to its new group.
    void setGrupo(CGrupo* g) override;
    // "GCompSprint: N_GS %d SPR %d FIN %d\n"
    void volcar(std::string& texto) const override;

    // m to the front of its team's train (a new train when none); the former sprinter becomes a lead-out. Once a
    // carried sprint is launched a train keeps its sprinter and m joins it as a lead-out ("sp_heredar_sprint").
    void agregarSprinter(ICompSprint* m, int clave);
    // m to the back of its team's train as a lead-out (the sprinter of a new train when none).
    void agregarLanzador(ICompSprint* m, int clave);
    // m is done and leaves its train.
    void quitarDeTren(ICompSprint* m, int clave);
    // The row a train's last rider leads it to; "sp_altura_base" for a rider that closes no train.
    int getAlturaObjetivo(const ICompSprint* m);
    // The sprinters' step, every tick: the launch when the sprint begins, the end at the checkpoint, otherwise the
    // row of the first rider who does not sprint.
    void actualizarSprint();

    // Under way: a finish sprint whose group is between the start of its lead-out phase and the checkpoint. A
    // group split or merged there takes such a sprint over as it stands (launched or not, its trains and their
    // order, its frame) rather than starting one anew ("sp_heredar_sprint"). An intermediate sprint never is.
    bool seHereda() const;
    // A merge carries the sprint into G only while its riders stay at G's head: their first row within the rows the
    // trains aim at of G's first rider (a caught rider far ahead would have the trains ride from far back).
    bool encabeza(const CGrupo& g) const;

    // The train holding m, or null.
    TTren* trenDe(const ICompSprint* m);
    TTren* trenDeClave(int clave);

    CMarcoSprint ventana;
    float factorMaximo;
    VectorIA<TTren> trenes;
    VectorIA<std::pair<int, int>> ranking; // (train, score), best first; filled at the launch
    unsigned char lanzado = 0;
    unsigned char terminado = 0;
    unsigned char heredado = 0; // a group made anew took it over (seHereda)
    int altura;
    int ultimoCalculo = -1;

    static TAjustesSprint ajustes;

private:
    // "sp_heredar_sprint" is on and this is the finish sprint.
    bool heredable() const;
    void evaluar(TTren& t);
    void lanzar();
    // Takes m out of its train; a train left empty goes.
    void sacar(const ICompSprint* m);
};

struct TAjustesSprinter {
    float esfuerzoBase = 1.0f;    // sp_esfuerzo_base
    float esfuerzoLider = 1.2f;   // sp_esfuerzo_lider
    float esfuerzoSprint = 0.02f; // sp_esfuerzo_sprint, per sprint rating point
    float esfuerzoAcabado = 0.9f; // sp_esfuerzo_acabado
    int prioridadNormal = 4;      // sp_prioridad_normal
    int prioridadLider = 6;       // sp_prioridad_lider
    int prioridadSprint = 9;      // sp_prioridad_sprint
};

class ICompSprint : public IComp {
public:
    enum Rol : int { R_NINGUNO = 0, LANZADOR = 1, SPRINTER = 2 };
    enum Estado : int { NULO = 0, LIDER = 1, SIGUIENDO = 2, SPRINTANDO = 3, ACABADO = 4 };
    // A lead-out rider with no more than this energy left above the floor is spent and leaves its train.
    static constexpr float ENERGIA_LANZADOR = 7000.0f;
    // A leading lead-out rider this close to the checkpoint leaves its train to its sprinter.
    static constexpr int DISTANCIA_FINAL_LANZADOR = 100;

    ICompSprint(CCiclista* c, GComp* g);

    const OrdenFisica* actualizar() override;
    float getEsfuerzo(bool empinado) const override;
    // "ICompSprint R %s E %s SIG_A %d T_HTA %d ALT %d\n"
    void volcar(std::string& texto) const override;

    void hacerSprinter() { rol = SPRINTER; }
    void hacerLanzador() { rol = LANZADOR; }
    // The role when it has one; otherwise joins its team's train as sprinter / lead-out and returns the new role.
    int pedirSprinter(int clave);
    int pedirLanzador(int clave);
    // The team's index in the race, the key of its train; -1 without a team.
    int clave() const;
    // A lead-out rider with little energy left: the energy deficit (maximum minus current) is compared as the energy
    // that remains above the floor, so a fresh rider is far from spent.
    bool agotado() const;

    float potencia = 0.0f; // sprint rating
    int rol = R_NINGUNO;
    CCiclista* seguido = nullptr;
    int hasta = 0;
    int filaSprint = -1;

    static TAjustesSprinter ajustes;

private:
    GCompSprint& sprint() const;
};
