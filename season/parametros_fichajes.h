#pragma once
// The tuning of the transfer market, read from the section CONTROL_JUEGO.FICHAJES of
// "scripts/competicion/controlJuego.sb" when a career is loaded, and kept as one process-wide instance.
//
//   .FICHAJES [ .OFTMAX "2.500.000" .CLAMAX "10.000.000" .ANSMAX 5 .PEQCRVT 20 .VARCRVT 3 .PGENOFT 30 .TMPVNTA 60
//               .BNFVNTA 20 .PNZVNTA 30 .PFICHJS 50
//               .NIVMORL [ 30 60 ]  .BNFMORL [ -20 0 10 ]                 # n levels, n + 1 values
//               .NIVPRES [ 0 ] .NIVSLDO [ 0 ] .TABOFER [ [ 5 20 ] [ 40 70 ] ] ]   # (m + 1) x (k + 1) values
//
// A level table turns a key into a band, the number of its levels that lie strictly below the key: with the levels
// 30 and 60, a morale of 30 is in band 0, 31 to 60 in band 1, 61 and more in band 2. The value is the cell of the
// bands of the first and second key (a one-key table has no second levels: its second band is always 0).
#include "core/numero_decimal.h"
#include "core/script.h"

#include <vector>

class CTablaNivelBonus {
public:
    // More levels than this for one key are refused: the cells grow with the product of the two counts.
    static constexpr int kMaxNiveles = 1000;

    // Empty and invalid: every lookup gives 0. A table read with an empty level list is invalid too, yet its one
    // band still has its value.
    CTablaNivelBonus() = default;

    // One-key table: the values V by the levels L. Read only when the section holds both keys; otherwise, or with
    // too many levels, the table is left empty. Reading again first drops what the table held.
    void leer(const CNodoScript& seccion, const char* claveValores, const char* claveNiveles);
    // Two-key table: the matrix M, a list of m + 1 rows of k + 1 values, by the levels L1 (rows) and L2 (columns).
    void leer(const CNodoScript& seccion, const char* claveMatriz, const char* claveNiveles1, const char* claveNiveles2);

    // Valid when its first level count is above 0.
    bool esValida() const { return !filas_.empty(); }
    int numNivelesFila() const { return static_cast<int>(filas_.size()); }
    int numNivelesColumna() const { return static_cast<int>(columnas_.size()); }

    // The band of a key among levels: 0 with no levels or a key at or below the first; n above the last of n;
    // i + 1 for level i < key <= level i + 1.
    static int banda(const std::vector<int>& niveles, long long clave);
    // The value of the bands of x (rows) and y (columns); 0 for a cell the script did not give.
    int valor(long long x, long long y = 0) const;

private:
    void vaciar();

    std::vector<int> filas_;
    std::vector<int> columnas_;
    // (rows + 1) x (columns + 1), row by row.
    std::vector<int> valores_;
};

class CParametrosFichajes {
public:
    // Both amounts 0, every int 0, every table empty.
    CParametrosFichajes() = default;
    explicit CParametrosFichajes(const CNodoScript& fichajes);

    CNumeroDecimal ofertaMaxima;  // OFTMAX
    CNumeroDecimal clausulaMaxima; // CLAMAX
    int aniosMaximos = 0;          // ANSMAX
    int probVentaComputadora = 0;  // PEQCRVT, percent a week
    int variacion = 0;             // VARCRVT
    int probGenerarOferta = 0;     // PGENOFT, percent a week
    int diasVenta = 0;             // TMPVNTA
    int bonusVenta = 0;            // BNFVNTA
    int penalizacionVenta = 0;     // PNZVNTA
    int porcentajeFichajes = 0;    // PFICHJS
    CTablaNivelBonus tablaOferta;        // TABOFER by NIVPRES and NIVSLDO
    CTablaNivelBonus tablaMoral;         // BNFMORL by NIVMORL
    CTablaNivelBonus tablaClausula;      // BNFCLAU by NIVCLAU
    CTablaNivelBonus tablaSalarioMoral;  // PNZSLMR by NIVSLMR
    CTablaNivelBonus tablaSaldo;         // BNFSLDO by NIVPRE2 and NIVCORR
    CTablaNivelBonus tablaCorteOferta;   // BNFCTOF by NIVMDIA
};

// Reads the instance from the FICHAJES section when none exists; a second call keeps the first reading. True.
bool crearParametrosFichajes(const CNodoScript& fichajes);
// Null before crearParametrosFichajes and after liberarParametrosFichajes.
const CParametrosFichajes* getParametrosFichajes();
// The instance, or empty parameters (every chance and bonus 0) while there is none.
const CParametrosFichajes& parametrosFichajes();
void liberarParametrosFichajes();
