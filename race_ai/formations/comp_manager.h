#pragma once
// The competition manager: for every group of the race, the group behaviours alive in it. It deals a rider to a
// behaviour of a kind (creating one through the factory when the group has none), re-deals the riders when groups
// are created, split, merged or removed, and answers the groups' questions about their behaviours.
#include <memory>
#include <string>
#include <vector>

#include "race_ai/spine/bus_eventos_ia.h"
#include "race_ai/formations/comportamientos_grupo.h"
#include "race_ai/formations/fabrica_comportamientos.h"
#include "race_ai/formations/gcomp.h"
#include "race_ai/spine/memoria_ia.h"

class CCiclista;
class CEstadoCarrera;
class CGrupo;

inline constexpr int MIN_CICLISTAS_PELOTON = 16; // 16 riders is the first peloton size

class CCompManager : public CEscuchaEventosIA, public CInterfazComportamientosGrupo {
public:
    using ListaComportamientos = VectorIA<std::unique_ptr<GComp>>;

    // Hears kinds 5, 1, 2 and 4 of the AI event bus, in this order.
    explicit CCompManager(CEstadoCarrera* estado);
    ~CCompManager() override;
    CCompManager(const CCompManager&) = delete;
    CCompManager& operator=(const CCompManager&) = delete;

    void procesarEvento(const PEventoIA& evento) override;

    // The behaviour the rider now belongs to; null (nothing changed) when the rider has no group or the factory
    // refuses the kind.
    GComp* asignar(CCiclista* c, int tipo, const TParametroComportamiento& parametro = {}, bool forzarNuevo = false);
    // Keeps the rider in `actual` when it works in the rider's group, else asignar.
    GComp* cambiarOMantener(CCiclista* c, int tipo, const TParametroComportamiento& parametro, GComp* actual);
    // Deletes every behaviour while the riders still exist (the race's end); riders are left with none.
    void vaciar();
    // Leaves the rider with no behaviour (a rider leaving the race).
    void quitarCiclista(CCiclista* c);
    void quitar(CCiclista* c) { quitarCiclista(c); }
    // Every behaviour of the kind, groups in table order; the list is reused by the next search.
    const VectorIA<GComp*>& buscarComportamientos(int tipo);
    // The list of the group's number (an empty list for a number outside the table).
    const ListaComportamientos& comportamientosDeGrupo(const CGrupo& g) const;
    int numGrupos() const { return static_cast<int>(grupos_.size()); }
    // The kind of the rider's current behaviour; CP_NULO without one.
    int getTipo(const CCiclista* c) const;
    // "COMP MANAGER: TOTAL GRUPOS %d\n", then "GRUPO %d:\n" and each behaviour's dump per list.
    void volcar(std::string& texto) const;

    static int tipoPorDefecto(const CGrupo& g);

    // While one lives a rider leaving a bunch's, a cut's or a drop-back's behaviour leaves a gap in its list, and the
    // lists are closed when the last one ends: a split, a merge or a finish deals a whole group one rider at a time,
    // and closing each gap at once would shift the list once per rider. None of those kinds reads its list meanwhile
    // but to skip gaps.
    class Reparto {
    public:
        explicit Reparto(CCompManager& m) : cm_(m) { ++cm_.repartiendo_; }
        ~Reparto();
        Reparto(const Reparto&) = delete;
        Reparto& operator=(const Reparto&) = delete;

    private:
        CCompManager& cm_;
    };

    // Asked by the groups and the group manager.
    int numComportamientos(const CGrupo& g) const override;
    float getRitmoPedido(const CGrupo& g, int i) const override;
    bool tieneComportamiento(const CGrupo& g, int tipo) const override;
    void alIntercambiar(int numero) override;

private:
    ListaComportamientos* lista(int numero);
    void insertarLista(int numero);
    void borrarLista(int numero);
    void soltarMiembros(const ListaComportamientos& l);
    void sacarDeSuComportamiento(CCiclista* c);
    void unirA(CCiclista* c, GComp* g);

    void alSeparar(int tipo, CGrupo& a, CGrupo& b);
    void alFusionar(int tipo, CGrupo& s, CGrupo& x);
    void conectar(CGrupo& s, CGrupo& x);
    // The riders of S in a sprint go back to tipoDefecto, but for the sprint S takes over (sprintHeredado_).
    void reasignarSprints(CGrupo& s, CGrupo& x, int tipoDefecto);
    // Of the sprints under way in S and X, the one with most riders, moved into S's list; null when none.
    GComp* heredarSprint(CGrupo& s, CGrupo& x);
    // A rider the merge leaves in the sprint S took over.
    bool enSprintHeredado(const CCiclista* c) const;
    // The riders of S still dealt to a behaviour of X after a merge get dealt again (the kind they have, or S's
    // default), and behaviours left in X's list are deleted with it.
    void recogerRestos(CGrupo& s, CGrupo& x);

    CEstadoCarrera* estado_;
    VectorIA<UnicoIA<ListaComportamientos>> grupos_;
    int siguienteId_ = 0;
    VectorIA<GComp*> encontrados_;
    GComp* sprintHeredado_ = nullptr; // while a merge is dealt
    int repartiendo_ = 0;             // deals under way (Reparto; one inside another's counts twice)
};
