#pragma once
// How a rider's ratings, form and energy move day by day: the weekly training of his plan on Mondays, the ceilings
// each value may reach, and the form peak that burns a rider out when it lasts too long.
#include "core/fecha.h"

#include <array>
#include <vector>

class CEntrenamiento;
class CFichero;

class CProgresionCorredor {
public:
    // The seven values, in the order of the saved records and the weekly history.
    enum Valor : int { SUBIDA = 0, LLANO, SPRINT, DESCENSO, CRONO, FORMA, ENERGIA };
    static constexpr int kNumValores = 7;
    static constexpr int kDiasSemana = 7;
    using Valores = std::array<float, kNumValores>;

    // A new rider of that age: each rating's ceiling is the rating plus the age band's limit (held to 1..99), form
    // and energy reach 99; the plan is set for hoy. reglas is not owned and may be null (no training).
    CProgresionCorredor(const CEntrenamiento* reglas, int edad, const Valores& valores, const CFecha& hoy);
    // Empty, for a saved block to be read into.
    explicit CProgresionCorredor(const CEntrenamiento* reglas);

    // The day's work on the rider's values: the week's training on a Monday unless paused, then the peak. True
    // when the rider burnt out today (a peak that lasted too long took its form and energy).
    bool nuevoDia(const CFecha& fecha, Valores& valores);
    // Every day a rest day inside the rules' rest period, the rules' week plan outside it.
    void fijarPlan(const CFecha& fecha);

    // Day 0 Sunday .. 6 Saturday; -1 for another day.
    int getEntrenamientoDia(int dia) const;
    // A day outside 0..6 or a code outside 0..5 changes nothing (false).
    bool setEntrenamientoDia(int dia, int codigo);

    bool getPausa() const { return pausa_; }
    void setPausa(bool pausa) { pausa_ = pausa; }
    int getEdad() const { return edad_; }
    bool enPico() const { return pico_; }
    const CFecha& getFechaPico() const { return fechaPico_; }
    float getMaximo(int valor) const;

    // Value i held between 1 and its ceiling (between the ceiling and 1 when the ceiling is below 1).
    void acotar(Valores& valores, int i) const;

    int numHistorial() const { return static_cast<int>(historial_.size()); }
    // Value j (the order of Valor) of weekly record i; 0 outside the records or above 6.
    float getHistorial(int i, int j) const;
    void borrarHistorial() { historial_.clear(); }

    // pausa (1 byte), edad, the plan (7 ints), pico (1 byte), fechaPico (day, month, year), the ceilings (7
    // floats), the number of weekly records and each record (7 floats).
    bool guardar(CFichero& f) const;
    // All or nothing: a short block, a count below 0, a plan code outside 0..5, an unusable date or a value that
    // is not a finite number is refused (false, nothing changed).
    bool cargar(CFichero& f);

private:
    const CEntrenamiento* reglas_;
    bool pausa_ = false;
    int edad_ = 0;
    std::array<int, kDiasSemana> plan_{};
    bool pico_ = false;
    CFecha fechaPico_;
    Valores maximos_{};
    std::vector<Valores> historial_;
};
