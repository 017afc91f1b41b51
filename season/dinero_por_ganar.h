#pragma once
// The prize money of the season, read once from "scripts/competicion/DineroPorGanar.sb": six rows (stage, race,
// mountain, sprints, points, teams) of twelve amounts in the career's money unit, each row indexed by the race's
// class (0..11).
#include "core/script.h"

class CDineroPorGanar {
public:
    static constexpr const char* kRuta = "scripts/competicion/DineroPorGanar.sb";
    static constexpr int kNumClases = 12;

    CDineroPorGanar() = default;
    explicit CDineroPorGanar(const CNodoScript& raiz);

    // The amount of that row for a race class; 0 (with a report) outside 0..11.
    int getEtapa(int clase) const { return valor(etapa_, clase); }
    int getCarrera(int clase) const { return valor(carrera_, clase); }
    int getMontana(int clase) const { return valor(montana_, clase); }
    int getSprints(int clase) const { return valor(sprints_, clase); }
    int getRegularidad(int clase) const { return valor(regularidad_, clase); }
    int getEquipos(int clase) const { return valor(equipos_, clase); }

private:
    static int valor(const int (&fila)[kNumClases], int clase);

    int etapa_[kNumClases] = {};
    int carrera_[kNumClases] = {};
    int montana_[kNumClases] = {};
    int sprints_[kNumClases] = {};
    int regularidad_[kNumClases] = {};
    int equipos_[kNumClases] = {};
};
