#pragma once
// A breakaway: a relay ring whose members take turns pulling at the front, and a pack riding in lines behind it.
#include <string>
#include <vector>

#include "race_ai/formations/gcomp.h"
#include "race_ai/spine/memoria_ia.h"

class ICompEscapados;

// Shared by every breakaway; read again at each construction.
struct TAjustesEscapados {
    float proporcionCabeza = 0.6f;
    float estiramiento = 10.0f;
    int frecuenciaRecalculo = 50;
    // The day's move on a road stage with no categorised climb: the group at the head of the race, two riders or
    // more, ahead of a bunch that controls the race, asks its riders' pace times this on the flat (0: never).
    float ritmoLlano = 0.0f;
    // A break on such a stage shares its work evenly, as real breaks do: its riders' effort factors times this (1:
    // as on any other road).
    float relevoLlano = 1.0f;
    // Up the climb to a summit finish, this close to the line (km), the break rides what its best climber holds at
    // his ceiling, and those whose own ceiling falls short of his by more than `margenSeleccionMeta` (a share) are
    // let go behind the others (0: the relay's pace to the line).
    float kmSeleccionMeta = 0.0f;
    float margenSeleccionMeta = 0.03f;
};
const TAjustesEscapados& ajustesEscapados();

class GCompEscapados : public GComp {
public:
    static constexpr const char* ERROR_ESTADO = "ESTADO BASURA ELIMINANDO UN ICOMPESCAPADOS";
    static constexpr int FILA_MINIMA_RELEVO = 10; // the pack's base row is never ahead of it
    static constexpr int FILAS_POR_LINEA = 4;

    GCompEscapados(int id, CGrupo* grupo);

    std::unique_ptr<IComp> crearMiembro(CCiclista* c) override;
    void alQuitarMiembro(std::unique_ptr<IComp> m) override;
    void actualizar() override;
    float getFactorRitmo() const override;
    // The factor on its riders' pace the group asks as the day's move on the flat; -1 when it is not that move or
    // not on the flat.
    float ritmoMovimientoLlano() const;
    void volcar(std::string& texto) const override;

    // Places the members not yet placed.
    void colocar();
    // The pack's lines and target rows, when due (or at once).
    void disponerPaquete(bool ahora = false);
    // The turn goes to the ring member before the puller; returns the member the old puller falls in behind, or
    // null with fewer than two in the ring.
    ICompEscapados* pasarTurno();
    void irAlPaquete(ICompEscapados* m);
    void unirseAlRelevo(ICompEscapados* m);
    // es_km_seleccion_meta, when due: the pace of the break's best climber, and the riders who cannot hold it sent
    // behind those who can and split off once a free row lies between them. True when the group split: its
    // behaviours are dealt out again and this one may be gone.
    bool seleccionarSubidaMeta();
    float getRitmoSeleccion() const { return ritmoSeleccion_; }

    ICompEscapados* getLider() const;
    int getTurno() const { return turno; }
    const VectorIA<ICompEscapados*>& getRelevo() const { return relevo; }
    const VectorIA<ICompEscapados*>& getPaquete() const { return paquete; }
    const VectorIA<int>& getLineasPaquete() const { return lineasPaquete; }

private:
    void enlazar();
    // Takes the member out of the ring, the turn kept on the same puller.
    void sacarDelRelevo(ICompEscapados* m);
    // After the puller has left: the ring member before it pulls; the pack's last one when the ring is empty.
    void relevarLider();
    void ordenarPorFila(VectorIA<ICompEscapados*>& v) const;

    VectorIA<ICompEscapados*> nuevos;
    int turno = -1;
    VectorIA<ICompEscapados*> relevo;
    VectorIA<ICompEscapados*> paquete;
    VectorIA<int> lineasPaquete;
    int ultimoCalculo = 0;
    bool dispuesto_ = false; // the first layout runs whenever asked
    float ritmoSeleccion_ = -1.0f;
    int ultimaSeleccion_ = 0;
    bool seleccionHecha_ = false; // the first look runs whenever asked
};
