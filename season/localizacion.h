#pragma once
// How money and distances are shown to the player: conversion factors from the stored amounts, the unit texts and
// the step by which the screens raise or lower an amount. Read from "scripts/competicion/localizacion.dat".
#include "core/numero_decimal.h"

#include <cstddef>
#include <string>

class CFecha;
class CNodoScript;

class CLocalizacion {
public:
    static constexpr const char* kRuta = "scripts/competicion/localizacion.dat";

    // Money x1000 in "ptas", abbreviated x1, distances x0.001 in "km", a step of 1000000.
    CLocalizacion();

    // Takes every value from the file; a key it lacks gives the script's empty value. False, with the values
    // untouched, when the file cannot be opened or read as a script.
    bool leer(const char* ruta);
    void leer(const CNodoScript& raiz);

    // Texts go into destino, cut to tamano - 1 characters and always NUL-ended; false when they were cut.
    // 1234 -> "1.234.000 ptas"; -5 without unit -> "-5.000".
    bool dineroATexto(int importe, char* destino, std::size_t tamano, bool conUnidad) const;
    // The amount (at least 0) times the abbreviated factor, whole digits only.
    bool dineroAbreviadoATexto(int importe, char* destino, std::size_t tamano) const;
    // Metres times the distance factor, truncated: 12345 with unit -> "12km".
    bool distanciaATexto(int metros, char* destino, std::size_t tamano, bool conUnidad) const;
    // "%d/%d/%d": day, month, year.
    static bool fechaATexto(const CFecha& fecha, char* destino, std::size_t tamano);
    // No factor: the number as it is, with thousands points in its whole part.
    bool importeATexto(const CNumeroDecimal& importe, char* destino, std::size_t tamano, bool conUnidad) const;
    // The displayed amount back in stored units through the inverse factor, truncated.
    int importeAEntero(const CNumeroDecimal& importe) const;
    int getIncremento() const { return incremento_; }

    const CNumeroDecimal& getFactorDinero() const { return factorDinero_; }
    const char* getUnidadDinero() const { return unidadDinero_.c_str(); }
    float getFactorDistancia() const { return factorDistancia_; }
    const char* getUnidadDistancia() const { return unidadDistancia_.c_str(); }

private:
    CNumeroDecimal factorDinero_;
    CNumeroDecimal factorInverso_;
    CNumeroDecimal factorAbreviado_;
    std::string unidadDinero_;
    float factorDistancia_;
    std::string unidadDistancia_;
    int incremento_;
};

// Points before every third digit from the right of a run of digits: "1234567" -> "1.234.567".
std::string separarMiles(const std::string& digitos);

// The one instance of the run. cargarLocalizacion creates it with the defaults and reads the file; when one
// exists already it changes nothing and answers false.
bool cargarLocalizacion(const char* ruta);
CLocalizacion* getLocalizacion();
void liberarLocalizacion();
