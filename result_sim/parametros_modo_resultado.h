#pragma once
// The stage-result simulator's tuning ("scripts/ModoResultado.ini", a script tree of three keyed blocks): one
// process-wide set of parameters, reloaded each time a simulator is created. A file that lacks a key or holds a value
// the simulator cannot work with is refused as a whole, with a report per fault, and the built-in values are used.
#include <string>
#include <vector>

#include "core/script.h"

constexpr const char* kRutaModoResultado = "scripts/ModoResultado.ini";

// Group formation of one checkpoint family: mean and spread of the number of groups, mean, floor and spread of the
// gap in seconds between consecutive groups.
struct CGruposMeta {
    float n = 0.0f;
    float v = 0.0f;
    float tMed = 0.0f;
    float tMin = 0.0f;
    float tVar = 0.0f;
};

// Placing on a climb of one category.
struct CPuertoMeta {
    int bonusMontania = 0;
    int bonusLibre = 0;
    float variabilidad = 0.0f;
};

// Checkpoint families, the index into CParametrosModoResultado::grupos.
enum FamiliaMeta : int { FM_SPRT = 0, FM_MESP, FM_MPRI, FM_MSEG, FM_MTER, FM_MCUA, FM_FLLANO, NUM_FAMILIAS_META };

// Gradient levels -10..+10 of the speed table.
constexpr int kNivelMinimo = -10;
constexpr int kNivelMaximo = 10;
constexpr int kNumVelocidades = kNivelMaximo - kNivelMinimo + 1;

// The built-in values are those of the shipped file, so that a refused file changes nothing a player would notice.
struct CParametrosModoResultado {
    // PARAMETROS_CICLISTA
    float bonusMoralMultiplicador = 0.1f;
    int malusRegularidadBase = 5;
    int malusRegularidadMaximo = 10;
    float escalaGastoEnergia = 0.004f;
    float energiaMinima = 5.0f;
    float perdidaFormaXKm = 1.0f;
    int maximaPerdidaForma = 10;
    float vLlanoPesoLlano = 0.5f, vLlanoPesoForma = 0.3f, vLlanoPesoCombatividad = 0.1f, vLlanoPesoExperiencia = 0.1f;
    float vLlanoVariabilidad = 10.0f;
    float vMontPesoMontania = 0.5f, vMontPesoForma = 0.3f, vMontPesoCombatividad = 0.1f, vMontPesoExperiencia = 0.1f;
    float vMontVariabilidad = 5.0f;
    float vSprtPesoSprint = 0.7f, vSprtPesoForma = 0.1f, vSprtPesoExperiencia = 0.1f, vSprtPesoCombatividad = 0.1f;
    float vSprtVariabilidad = 5.0f;
    float vCrnPesoCrono = 0.5f, vCrnPesoLlano = 0.2f, vCrnPesoForma = 0.1f, vCrnPesoCombatividad = 0.1f;
    float vCrnPesoExperiencia = 0.1f;
    float vCrnVariabilidad = 5.0f;

    // PARAMETROS_VELOCIDADES: km/h by gradient level + 10.
    float velocidades[kNumVelocidades] = {68.0f, 66.0f, 64.0f, 62.0f, 60.0f, 58.0f, 56.0f, 53.0f, 50.0f, 44.0f, 44.0f,
                                          44.0f, 36.0f, 31.0f, 27.0f, 24.0f, 22.0f, 20.0f, 18.5f, 17.0f, 15.5f};
    float ritmoBaseLlano = 1.15f, ritmoVarLlano = 0.1f;
    float ritmoBaseMontania = 1.1f, ritmoVarMontania = 0.05f;
    float ritmoBaseCrono = 1.2f, ritmoVarCrono = 0.02f;
    float ritmoBaseCronoescalada = 1.1f, ritmoVarCronoescalada = 0.02f;

    // PARAMETROS_METAS
    CGruposMeta grupos[NUM_FAMILIAS_META] = {
        {1, 1, 120, 15, 120}, {7, 5, 70, 15, 120}, {5, 5, 60, 15, 120}, {4, 4, 25, 15, 120},
        {2, 4, 15, 5, 60},    {2, 2, 15, 5, 30},   {1, 1, 120, 15, 240},
    };
    int sprt1gBonusRolLlano = 20, sprt1gBonusRolSprinter = 10, sprt1gBonusSprinterXGreg = 1;
    float sprt1gVariabilidad = 10.0f;
    int sprt2gBonusRolLibre = 20, sprt2gBonusRolLlano = 10;
    float sprt2gVariabilidad = 20.0f;
    // Special to fourth category, as FM_MESP..FM_MCUA.
    CPuertoMeta puertos[5] = {{20, 5, 5}, {20, 5, 5}, {17, 8, 5}, {10, 10, 5}, {5, 15, 5}};
    int fcrononBonusRolLider = 10;
    float fcrononVariabilidad = 5.0f;
    float fcrononDifTXKmMed = 2.0f;
    float fcronoePesoCrono = 0.5f, fcronoePesoMontania = 0.5f;
    int fcronoeBonusRolLider = 10;
    float fcronoeVariabilidad = 10.0f;
    float fcronoeDifTXKmMed = 4.0f;
    int fllano1gBonusRolSprinter = 20, fllano1gBonusSprinterXGreg = 1;
    float fllano1gVariabilidad = 10.0f;
    int fllano2gBonusRolLibre = 15, fllano2gBonusRolLlano = 5, fllano2gBonusRolLider = 5;
    float fllano2gVariabilidad = 10.0f;
    float fmontBonusRolMontania = 10.0f, fmontBonusRolLider = 10.0f, fmontBonusLiderXGreg = 1.0f;
    float fmontVariabilidad = 5.0f;
    float generalMultGregPuro = 2.0f;
};

// Reads every key from the tree into destino (a missing key reads as 0) and checks what the simulator needs: every
// key present with a single value, reals finite, speeds above 0, group and gap draws able to succeed, gap floors not
// negative. Each fault is appended to fallos (upper-case texts, as the error hook takes them); true when there is none.
bool leerParametrosModoResultado(const CNodoScript& raiz, CParametrosModoResultado& destino,
                                 std::vector<std::string>& fallos);

// Loads the tuning file through the file layer into the process-wide parameters; a file that cannot be opened or
// read, or that leerParametrosModoResultado refuses, is reported and leaves the built-in values. True when the file
// was taken.
bool CargarModoResultado();

const CParametrosModoResultado& getParametrosModoResultado();

// Every key of the file in load order, as "BLOQUE.CLAVE" (documentation and tests).
std::vector<std::string> clavesModoResultado();
