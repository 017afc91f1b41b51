#pragma once
// The standings of a race: for the last stage run and for the race so far, the individual (time), mountain,
// intermediate-sprints, points and team classifications, rebuilt from each stage result.
#include <cstdint>
#include <vector>

class CFichero;
class CPuntuaciones;
class CResultadoEtapa;

struct CEntradaClasificacion {
    // In team lists the team's own id.
    std::int32_t idEquipo = 0;
    // In the stage team list the number of riders counted (1..3); in the overall team list the number it had when
    // the team entered the list.
    std::int32_t idCorredor = 0;
    // Time (the stage result's unit) in the individual and team lists, points in the others.
    std::int32_t valor = 0;

    bool operator==(const CEntradaClasificacion&) const = default;
};

class CClasificaciones {
public:
    // The ten lists, in saved order.
    enum Lista : int {
        IND_ETAPA = 0,
        MONTANA_ETAPA,
        SPRINTS_ETAPA,
        REGULARIDAD_ETAPA,
        IND_GENERAL,
        MONTANA_GENERAL,
        SPRINTS_GENERAL,
        REGULARIDAD_GENERAL,
        EQUIPOS_ETAPA,
        EQUIPOS_GENERAL,
    };
    static constexpr int kNumListas = 10;

    // puntos is not owned; a null table gives no points.
    explicit CClasificaciones(const CPuntuaciones* puntos);

    // Folds one stage result into the standings; a null result does nothing.
    void actualizar(const CResultadoEtapa* resultado);
    // A new season of the race.
    void vaciar();

    int numEntradas(int lista) const;
    // Null outside the list.
    const CEntradaClasificacion* getEntrada(int lista, int i) const;
    // lista must be 0..9.
    const std::vector<CEntradaClasificacion>& getLista(int lista) const { return listas_[lista]; }

    int numIndEtapa() const { return numEntradas(IND_ETAPA); }
    int numMontanaEtapa() const { return numEntradas(MONTANA_ETAPA); }
    int numSprintsEtapa() const { return numEntradas(SPRINTS_ETAPA); }
    int numRegularidadEtapa() const { return numEntradas(REGULARIDAD_ETAPA); }
    int numIndGeneral() const { return numEntradas(IND_GENERAL); }
    int numMontanaGeneral() const { return numEntradas(MONTANA_GENERAL); }
    int numSprintsGeneral() const { return numEntradas(SPRINTS_GENERAL); }
    int numRegularidadGeneral() const { return numEntradas(REGULARIDAD_GENERAL); }
    int numEquiposEtapa() const { return numEntradas(EQUIPOS_ETAPA); }
    int numEquiposGeneral() const { return numEntradas(EQUIPOS_GENERAL); }
    const CEntradaClasificacion* getIndEtapa(int i) const { return getEntrada(IND_ETAPA, i); }
    const CEntradaClasificacion* getMontanaEtapa(int i) const { return getEntrada(MONTANA_ETAPA, i); }
    const CEntradaClasificacion* getSprintsEtapa(int i) const { return getEntrada(SPRINTS_ETAPA, i); }
    const CEntradaClasificacion* getRegularidadEtapa(int i) const { return getEntrada(REGULARIDAD_ETAPA, i); }
    const CEntradaClasificacion* getIndGeneral(int i) const { return getEntrada(IND_GENERAL, i); }
    const CEntradaClasificacion* getMontanaGeneral(int i) const { return getEntrada(MONTANA_GENERAL, i); }
    const CEntradaClasificacion* getSprintsGeneral(int i) const { return getEntrada(SPRINTS_GENERAL, i); }
    const CEntradaClasificacion* getRegularidadGeneral(int i) const { return getEntrada(REGULARIDAD_GENERAL, i); }
    const CEntradaClasificacion* getEquiposEtapa(int i) const { return getEntrada(EQUIPOS_ETAPA, i); }
    const CEntradaClasificacion* getEquiposGeneral(int i) const { return getEntrada(EQUIPOS_GENERAL, i); }

    // Per list its entry count, then its entries of three ints.
    bool guardar(CFichero& f) const;
    // Takes the ten lists only when all were read whole; otherwise false and nothing changed.
    bool cargar(CFichero& f);

    // Swaps the ten lists, each object keeping its own points table.
    void intercambiarListas(CClasificaciones& otra);

    // The most entries a saved list may have: far more riders than any race lines up.
    static constexpr int kMaxEntradasGuardadas = 100000;

private:
    using ListaEntradas = std::vector<CEntradaClasificacion>;

    void pasoMontana(const CResultadoEtapa& resultado, int meta, int tipo);
    void pasoSprint(const CResultadoEtapa& resultado, int meta);
    void pasoPuertoOSprint(ListaEntradas& lista, const ListaEntradas& temporal);
    void clasificacionEquipos();

    const CPuntuaciones* puntos_;
    ListaEntradas listas_[kNumListas];
};

// Ordering used by every list: ties keep the order they had.
void ordenarTiempos(std::vector<CEntradaClasificacion>& lista);
void ordenarPuntos(std::vector<CEntradaClasificacion>& lista);
