#pragma once
// The peloton: a large group ridden as one leader, a head that sets the pace and takes turns, a body and a tail.
// It keeps its members in formation order, lays out their lines, rotates the head, lets riders into and out of it,
// and now and then announces a cut to its riders.
#include <string>
#include <vector>

#include "race_ai/formations/gcomp.h"
#include "race_ai/spine/memoria_ia.h"

class CEstadoFisico;
class ICompPeloton;

// Shared by every peloton; read again at each construction.
struct TAjustesPeloton {
    float factorForma = 2.0f;
    float factorVelocidad = 10.0f;
    int ciclistasPorLinea = 10;
    int ciclistasCabeza = 5;
    int maxCiclistasCabeza = 8;
    int tiempoRecalculo = 50;
    int tiempoRecalculoVc = 100;
    int alturaBase = 10;
    int preponderanciaCabeza = 3;
    int tiempoCorte = 3000;
    int ciclistasCorte = 30;
    int distanciaCorte = 20000;
    float pBaseCorte = 1.0f;
    float corteModPendiente = 1.0f;
    float corteModRitmo = 1.0f;
    int corteFactorTamanio = 20;
    int tiempoGuarda = 100;
    // From this gradient (percent) up a cut opens ahead of the first rider who cannot hold the pace, tried at every
    // recalculation up the climb (gm_corte_empinado; 1000: never).
    float corteEmpinado = 8.0f;
    // Within the last `KM_FINAL_RAMPA` km, from `kmColocacionRampa` km before a climb of `corteEmpinado` % or more
    // (0: never) and up it, a big bunch's body is ordered by what each rider can climb on it, the strongest first.
    float kmColocacionRampa = 8.0f;
    // A road stage's finale clear of climbs: within `kmFinalRapido` km of the line (0: never) a bunch of
    // `rr_ciclistas_control` riders or more rides at least the road's speed times 1 + a share that grows from
    // `ritmoFinalInicio` there to `ritmoFinalMeta` at the line.
    float kmFinalRapido = 0.0f;
    float ritmoFinalInicio = 0.0f;
    float ritmoFinalMeta = 0.0f;
    // A climb-free road's bunch whose day's move is further ahead than it allows rides at least the move's pace times
    // this (0: never).
    float cazaMovimiento = 0.0f;
    // A climb-free road's bunch behind another bunch rides at least that bunch's pace times this (0: never): a split
    // bunch comes back together, and only the riders who cannot hold the chase are left.
    float cazaPeloton = 0.0f;
    // The same on a flat road whose finale is over a climb, where the bunch lets the day's move go: a bunch big enough
    // to control a race, once the bunch ahead is further ahead than the move's gap schedule allows, up to the km from
    // the finish by which it brings the move back (pl_caza_peloton_subida_final 1; 0: a climb-free road's only).
    int cazaPelotonSubidaFinal = 1;
    // In a one-day race whose climbs are all below the first category, further than this many km from the finish (0:
    // never) a bunch behind another bunch chases it as on a climb-free road, both under 2 % either way.
    float kmCazaPelotonUnDia = 60.0f;
    // On a climb-free road a cut opens ahead of the weakest of the bunch's last this many riders, and in the finale is
    // tried more often and nearer the line (0: ahead of the weakest of any, as elsewhere).
    int ciclistasCorteLlano = 0;
    // In a climb-free road's finale, until this many km from the line (0: never), a body or tail rider whose bunch's
    // speed asks more than his effort ceiling lets the bunch go.
    float kmSoltarseFinal = 3.0f;
    // A bunch of this many riders or more on a climb orders its body by who can hold the pace, and the riders
    // dropping back split off behind those who hold it (pl_ciclistas_orden_subida).
    int ciclistasOrdenSubida = 80;
    // Up the climb to a summit finish the race's leading bunch rides what its best climbers hold at this effort (0:
    // what its head riders offer, as on any climb).
    float esfuerzoSubidaMeta = 0.0f;
    // Up the climb to a summit finish a bunch is split as up a steep climb (gm_corte_empinado) from this gradient
    // (percent) on: ahead of the first rider who cannot hold its pace, tried at every recalculation (1000: never).
    float pendienteCorteSubidaMeta = 1000.0f;
    // 1: up a steep climb (gm_corte_empinado) every bunch the cut is tried on works out who holds its pace and orders
    // its body by it, as a big bunch does; 2: a bunch that does not work it out opens no steep climb's cut (0: only a
    // big bunch works it out, and a smaller one's cut reads what was last worked out, or nothing).
    int corteEmpinadoTodos = 0;
};
const TAjustesPeloton& ajustesPeloton();
// The km to the line of a bunch in a road stage's finale clear of climbs, where the sprinters' teams line the finish up
// (pl_km_final_rapido); -1.0 elsewhere, over a finale with a climb and for a bunch too small to control the race.
float kmFinalLlanoRapido(CEstadoCarrera* e, const CGrupo& g);
// Whether a rider at the most his fatigue leaves him, in a climbing group's shelter, climbs `pendiente` % at `kmh`:
// what orders a climbing bunch's body and who counts as cracked in it.
bool aguantaRitmoSubida(const CEstadoFisico& f, int pendiente, float kmh);

class GCompPeloton : public GComp {
public:
    static constexpr const char* ERROR_QUITAR_NULO = "INTENTO DE ELIMINAR UN CICLISTA DE ESTADO NULO EN UN PELOTON";
    static constexpr int DISTANCIA_META_SIN_CORTE = 6000; // road points before a checkpoint where no cut starts
    static constexpr int FILAS_ALREDEDOR_CORTE = 10;      // riders must stand further than this on both sides
    static constexpr int MAX_CANDIDATOS_CABEZA = 5;       // body riders a head replacement is drawn from
    static constexpr float VELOCIDAD_MINIMA_MS = 0.5f;    // floor of the speed the line width divides by
    static constexpr float PENDIENTE_EMPINADA = 4.0f;     // from this gradient head and body ride alike
    static constexpr float KM_FINAL_RAMPA = 15.0f;        // the finale in which the strong move up for a steep ramp

    GCompPeloton(int id, CGrupo* grupo);

    std::unique_ptr<IComp> crearMiembro(CCiclista* c) override;
    void alQuitarMiembro(std::unique_ptr<IComp> m) override;
    void compactarMiembros() override;
    void actualizar() override;
    float getFactorRitmo() const override;
    // The least pace a road stage's finale clear of climbs asks of the bunch; -1.0 outside it.
    float ritmoFinalLlano() const;
    // The least pace a bunch asks while the day's move it controls is further ahead than it allows; -1.0 otherwise.
    float ritmoCazaMovimiento() const;
    // The least pace a bunch asks while another bunch rides ahead of it on a climb-free road; -1.0 otherwise.
    float ritmoCazaPeloton() const;
    // The pace of the race's leading group up the climb to a summit finish: what its five best climbers hold at
    // pl_esfuerzo_subida_meta (their ceiling if lower); -1.0 elsewhere, for a group behind, or with the key at 0.
    float ritmoSubidaMeta() const;
    void volcar(std::string& texto) const override;

    // Runs when members are waiting or the periodic time has come.
    void recalcular();
    // `conCorte` false leaves out the cut attempt: a member leaving is in the middle of its own move, and a cut
    // notice would end the very action that is moving it.
    void recalcularYa(bool conCorte = true);
    void rotarCabeza();
    void pedirCabeza(ICompPeloton* m);
    void dejarCabeza(ICompPeloton* m);
    void irACola(ICompPeloton* m);
    ICompPeloton* getLider() const;

    int getNumCabeza() const { return numCabeza; }
    int getNumCuerpo() const { return numCuerpo; }
    int getNumCola() const { return numCola; }
    // Under a deal it holds a null for each member taken out since the last lay-out, until the deal ends.
    const VectorIA<ICompPeloton*>& getOrden() const { return orden; }
    const VectorIA<int>& getLineas() const { return lineas; }
    int getUltimoCorte() const { return ultimoCorte; }
    int getTickCorte() const { return tickCorte; }
    // Cut attempts that reached the draw, and cuts announced to the riders.
    int getIntentosCorte() const { return intentosCorte; }
    int getCortesAnunciados() const { return cortesAnunciados; }
    // Turns at the front handed on by a head rotation.
    int getRotaciones() const { return rotaciones; }
    // Riders per line and the width ratio of the lines, as the layout takes them from the road and the speed.
    void medidasLineas(int& porLinea, float& ratio) const;
    // The furthest row back with at least `ciclistas` of the riders on it or behind it (rows grow towards the
    // tail); -1 when there is none (too few riders, `ciclistas` below 1, or that row lies before row 0).
    static int filaDeCola(const VectorIA<CCiclista*>& miembros, int ciclistas);

private:
    void calcularLineas();
    void colocar(int desde, int hasta);
    void refrescarFuerza(ICompPeloton* m);
    void intentarCorte();
    bool formacionCorrecta() const;
    // The gradient of the steep ramp the bunch's head is on or reaches within the placing distance, in the
    // stage's finale; 0 when there is none.
    int rampaDelante() const;
    // In a climb-free road's finale the riders the bunch's speed asks more of than their ceiling let it go.
    void soltarSinRitmo();
    void quitarDeOrden(ICompPeloton* m);
    // Closes the gaps a deal's removals left in the order, the others keeping theirs.
    void cerrarOrden();
    // Up the climb to a summit finish, steep enough (pl_pendiente_corte_subida_meta), a bunch big enough to cut is
    // split as up a steep climb.
    bool corteSubidaMeta() const;
    // Up a steep climb every bunch big enough to cut works out who holds its pace, not only a big one
    // (gm_corte_empinado_todos 1).
    bool corteEmpinadoTodos() const;
    // A body rider takes the first place behind the head and joins it.
    void entrarEnCabeza(ICompPeloton* m);
    // The group's road is below the gradient from which every member rides at the head's effort.
    bool enLlano() const;
    static float esfuerzoDe(const ICompPeloton* m);
    // The head rider, the leader aside, who wants to ride the easiest (the first found on a tie), or null.
    ICompPeloton* masFlojoDeCabeza() const;
    // A head rider who wants to ride harder than the leader takes its turn at the front.
    void tomarElRelevo(ICompPeloton* m);

    int tickCorte;
    VectorIA<ICompPeloton*> orden;
    int hayLider = 0;
    int numCabeza = 0;
    int numCuerpo = 0;
    int numCola = 0;
    VectorIA<ICompPeloton*> nuevos;
    VectorIA<int> lineas;
    int ultimoCalculo = 0;
    int ultimoCorte = 0;
    bool corteEnSubida = false; // a cut was tried on the climb the group is on
    bool aguantaAlDia = false;  // the last recalculation worked out who holds the pace
    int rotaciones = 0;
    int intentosCorte = 0;
    int cortesAnunciados = 0;
    int profundidad_ = 0; // a reset from inside a recalculation runs once
    int huecosOrden_ = 0; // nulls in orden, left by members taken out under a deal
};
