#pragma once
// A non-negative decimal number of any length for money amounts: one digit per byte, least significant first, and
// a count of digits behind the decimal comma ','. There is no sign: subtraction stops at zero.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CNumeroDecimal {
public:
    // Zero.
    CNumeroDecimal();

    // Below 0 gives 0.
    CNumeroDecimal& asignarEntero(int n);
    // Digits are kept, the last ',' is the comma, every other character is skipped: "1.200" is 1200, "12,50" is 12,5.
    CNumeroDecimal& asignarTexto(const char* texto);

    // Every stored digit as one integer, the comma ignored: 12,5 gives 125. Saturates at the largest int.
    int toEntero() const;
    // Drops the fraction.
    CNumeroDecimal& truncar();
    // "12,5", "0,5", "1200": no thousands separators.
    std::string toString() const;
    // The same into a caller's buffer; false (and as much as fits, NUL-ended) when it does not fit.
    bool toString(char* destino, std::size_t tamano) const;

    CNumeroDecimal& operator*=(const CNumeroDecimal& otro);
    CNumeroDecimal operator*(const CNumeroDecimal& otro) const;
    // The sum keeps the larger fraction count and is not normalised (0,5 + 0,5 writes "1,0").
    CNumeroDecimal& operator+=(const CNumeroDecimal& otro);
    // A result below zero gives zero.
    CNumeroDecimal& operator-=(const CNumeroDecimal& otro);
    // A negative n subtracts.
    CNumeroDecimal& sumarEntero(int n);
    // A negative n adds.
    CNumeroDecimal& restarEntero(int n);

    // By value, whatever the fraction counts: 10 > 9,5.
    bool operator>(const CNumeroDecimal& otro) const;
    // -1, 0 or 1 as a is below, equal to or above b, by value.
    static int comparar(const CNumeroDecimal& a, const CNumeroDecimal& b);

    void quitarCerosIzquierda();
    void quitarCerosFraccion();

    bool esCero() const { return cero_; }
    int getNumFraccion() const { return fraccion_; }
    // Least significant first.
    const std::vector<std::uint8_t>& getDigitos() const { return digitos_; }

private:
    // Zero digits at the least significant end, raising the fraction count to n.
    void alinearFraccion(int n);
    // Both to the larger fraction count, this at least as long as the other, the zero flag set; the other's copy.
    CNumeroDecimal alinearCon(const CNumeroDecimal& otro);
    void ponerCero();

    std::vector<std::uint8_t> digitos_;
    bool cero_ = true;
    int fraccion_ = 0;
};
