#pragma once
// The calendar date of the season: Gregorian day, month and year, moved by days and weeks and compared.
#include <array>
#include <cstdint>

class CFichero;

class CFecha {
public:
    // 1 January 1900.
    CFecha() = default;
    // From 1 January 1900 through setAnio, setMes and setDia, in that order: what they refuse stays as it was.
    CFecha(int dia, int mes, int anio);

    int getAnio() const { return anio_; }
    int getMes() const { return mes_; }
    int getDia() const { return dia_; }

    // Stored unchecked.
    void setAnio(int anio);
    // Kept only within 1..12.
    void setMes(int mes);
    // Kept only when it does not pass the end of the month held (so set the month first); no lower bound.
    void setDia(int dia);

    void sumarDias(int n);
    void sumarSemanas(int n);
    CFecha operator+(int n) const;
    // The absolute number of days between the two dates.
    int diasEntre(const CFecha& otra) const;
    // 0 Sunday, 1 Monday ... 6 Saturday; -1 before 1582 or with no valid month.
    int diaSemana() const;

    bool operator==(const CFecha& otra) const;
    bool operator!=(const CFecha& otra) const;
    bool operator<(const CFecha& otra) const;
    bool operator<=(const CFecha& otra) const;

    static bool esBisiesto(int anio);
    // Days of that month in that year; 0 for a month outside 1..12.
    static int diasDelMes(int mes, int anio);

    // The years a date read from a file may have: from the first year with a weekday to the last of four digits.
    static constexpr int kAnioMinimo = 1582;
    static constexpr int kAnioMaximo = 9999;
    static bool esAnioUsable(int anio);

    // The three-int form of records and files: day, month, year.
    static constexpr int kEnterosTres = 3;
    void aEnteros(std::int32_t (&enteros)[kEnterosTres]) const;
    // A year outside kAnioMinimo..kAnioMaximo or a day below 1 is refused whole (false, nothing changed).
    // Otherwise sets year, then month, then day, each through its setter; true when all three were taken.
    bool desdeEnteros(const std::int32_t (&enteros)[kEnterosTres]);

    // The raw block of market entries: the two constants, the month lengths, the cumulative day tables (normal year,
    // then leap year), then year, month, day.
    static constexpr int kEnterosBloque = 43;
    void aBloque(std::int32_t (&bloque)[kEnterosBloque]) const;
    // Takes year, month and day as desdeEnteros does; the tables are this program's own, never the block's.
    // True when the block's constants and tables are the expected ones and the three values were taken.
    bool desdeBloque(const std::int32_t (&bloque)[kEnterosBloque]);

    // Both forms through a file, 32-bit little-endian ints; false on a short read or write.
    bool escribirEnteros(CFichero& fichero) const;
    bool leerEnteros(CFichero& fichero);
    bool escribirBloque(CFichero& fichero) const;
    bool leerBloque(CFichero& fichero);

    static constexpr std::array<std::int32_t, 12> kDiasMes = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

private:
    // Days from a fixed origin; the year counts from March so that the leap day ends it.
    long long numeroDia() const;
    void desdeNumeroDia(long long n);

    int anio_ = 1900;
    int mes_ = 1;
    int dia_ = 1;
};
