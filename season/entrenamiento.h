#pragma once
// The rules by which daily training changes a rider, read once from "scripts/competicion/Entrenamiento.sb": per
// age band and training-day kind the change of each rating, the form and the energy; the default week plan; the
// season's rest period (the only part kept in a saved career); and the over-training rule.
#include "core/fecha.h"
#include "core/script.h"

#include <string>

class CFichero;

// Training-day codes, written in the script as their first four characters.
enum CodigoEntrenamiento : int { ENT_FONDO = 0, ENT_POTENCIA, ENT_SUBIDA, ENT_SERIES, ENT_SERIES_SUBIDA, ENT_DESCANSO };
constexpr int NUM_CODIGOS_ENTRENAMIENTO = 6;

class CEntrenamiento {
public:
    static constexpr const char* kRuta = "scripts/competicion/Entrenamiento.sb";
    static constexpr int kNumBandas = 4;
    static constexpr int kDiasSemana = 7;

    struct Banda {
        float limite = 0.0f;
        float subida[NUM_CODIGOS_ENTRENAMIENTO] = {};
        float llano[NUM_CODIGOS_ENTRENAMIENTO] = {};
        float sprint[NUM_CODIGOS_ENTRENAMIENTO] = {};
        float descenso[NUM_CODIGOS_ENTRENAMIENTO] = {};
        float crono[NUM_CODIGOS_ENTRENAMIENTO] = {};
        float forma[NUM_CODIGOS_ENTRENAMIENTO] = {};
        float energia[NUM_CODIGOS_ENTRENAMIENTO] = {};
    };

    // All zero, every weekday a rest day.
    CEntrenamiento();
    explicit CEntrenamiento(const CNodoScript& raiz);

    // Whether the script holds every value a career needs: the week of seven days, both rest dates as dates a saved
    // career can hold (day, month, four-digit year), the over-training values and each age band's limit; a band's
    // list, when given, holds one value per day code. False with the key and the reason in motivo.
    static bool comprobar(const CNodoScript& raiz, std::string& motivo);

    // The code whose four characters begin texto; -1 when none.
    static int codigoDeTexto(const char* texto);
    // 0 below 22, 1 for 22 to 26, 2 for 27 to 30, 3 above.
    static int bandaDeEdad(int edad);

    float getLimite(int edad) const;
    // Sums over the n day codes of the band's value for each code; codes outside 0..5 count nothing.
    double getSubida(int edad, const int* dias, int n) const;
    double getLlano(int edad, const int* dias, int n) const;
    double getSprint(int edad, const int* dias, int n) const;
    double getDescenso(int edad, const int* dias, int n) const;
    double getCrono(int edad, const int* dias, int n) const;
    double getForma(int edad, const int* dias, int n) const;
    double getEnergia(int edad, const int* dias, int n) const;

    // A new season: both rest dates one year on.
    void avanzarTemporada();

    // The rest dates, day, month, year each. cargar takes nothing from a short or unusable block.
    bool guardar(CFichero& f) const;
    bool cargar(CFichero& f);

    CFecha descansoInicio;
    CFecha descansoFinal;
    int semanaPredefinida[kDiasSemana];
    int formaLimite = 0;
    int numSemanas = 0;
    int formaQuePierde = 0;
    int energiaQuePierde = 0;

private:
    using Campo = float (Banda::*)[NUM_CODIGOS_ENTRENAMIENTO];
    double sumar(int edad, const int* dias, int n, Campo campo) const;

    Banda bandas_[kNumBandas];
};
