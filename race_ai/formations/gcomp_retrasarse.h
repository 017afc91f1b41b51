#pragma once
// RETRASARSE: riders drop back through their group to rows behind its last rider; once all are there the group is
// split in front of them (kind DESCOLGARSE).
#include "race_ai/formations/gcomp.h"
#include "race_ai/formations/icomp.h"

class GCompRetrasarse : public GComp {
public:
    // Clear rows a dropped rider keeps behind the group's end before the split: one rider's length.
    static constexpr int DISTANCIA_SEPARACION = 4;
    static constexpr float CUOTA_TRAS_LOS_QUE_AGUANTAN = 0.75f;
    static constexpr int MINIMO_TRAS_LOS_QUE_AGUANTAN = 2;
    static constexpr int FILAS_RECUENTO = 1024; // a longer group waits for the ordinary placement

    GCompRetrasarse(int id, CGrupo* grupo);

    std::unique_ptr<IComp> crearMiembro(CCiclista* c) override;
    void alQuitarMiembro(std::unique_ptr<IComp> m) override;
    void actualizar() override;
    // "GCOMP RETRASARSE: COLOCADOS %d SIN COLOCAR %d FIN DE GRUPO %d\n"
    void volcar(std::string& texto) const override;

    // Finds the group's end again; once every member is placed beyond it and the row there is free, splits the
    // group there. True means the split happened and this behaviour may be gone.
    bool colocar();
    // On a climb: splits the group at the first free row behind which at least "CUOTA_TRAS_LOS_QUE_AGUANTAN" of
    // the riders (and two or more) are this behaviour's; they, and whoever rides among them, stay behind. With
    // re_soltar_sin_ritmo reaching the group, a rider the group's speed asks more of than his ceiling counts as going
    // back too, and of the rows allowed the split takes the one with the most riders who hold the pace ahead of it
    // (the first of those). True means the split happened.
    bool separarTrasLosQueAguantan();
    // Splits the group behind the row, the members marked done going with the part behind; refused, they are put
    // back behind the group. True means the split happened.
    bool separarDetras(int fila);

    int finDeGrupo = 0;
    int ultimoCalculo;
    int sinColocar = 0;

    static int tiempoRecalculo; // re_tiempo_recalculo
    static int soltarSinRitmo;  // re_soltar_sin_ritmo: 0, or where it reaches (reglas_rol::alcanzaAlGrupo)
};

struct TAjustesRetraso {
    int prioridadBase = 5; // re_prioridad_base
    float esfuerzo = 0.9f; // re_esfuerzo
    int bastanteAtras = 5; // re_bastante_atras
};

class ICompRetrasarse : public IComp {
public:
    enum Estado : int { NULO = 0, CAYENDO = 1, ATRAS_GRUPO = 2, ACABADO = 3 };

    ICompRetrasarse(CCiclista* c, GComp* g);

    const OrdenFisica* actualizar() override;
    float getEsfuerzo(bool /*empinado*/) const override { return ajustes.esfuerzo; }
    // "ICOMP RETRASARSE: ACTOR %d ESTADO %s ALTURA %d\n"
    void volcar(std::string& texto) const override;

    int desplazamiento = 0; // rows behind the group's end this member aims for

    static TAjustesRetraso ajustes;

private:
    void colocarseDetras(GCompRetrasarse& g);
};
