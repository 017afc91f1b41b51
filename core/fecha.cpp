/*
 * Holds a Gregorian day, month and year and does its date arithmetic through a day count from a
 * fixed origin: numeroDia converts the date to a count and desdeNumeroDia converts a count back.
 * The setters guard each field and depend on the year and month being set before the day. Dates
 * are stored and loaded either as three ints or as a 43-int block with fixed tables. Both forms
 * are written as 32-bit little-endian ints, and both pass through desdeEnteros when read.
 */
#include "core/fecha.h"

#include <cstdlib>

#include "core/fichero.h"

namespace {

// The two constants and the cumulative day tables of the raw block.
constexpr std::int32_t kConstante1 = 1721423;
constexpr std::int32_t kConstante2 = 2299169;
constexpr std::array<std::int32_t, 26> kDiasAcumulados = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365, 0,
    31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// Writes each value as four bytes, low byte first. It stops at the first short write.
bool escribirInts(CFichero& fichero, const std::int32_t* valores, int n)
{
    for (int i = 0; i < n; ++i) {
        const auto v = static_cast<std::uint32_t>(valores[i]);
        const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        if (fichero.escribir(bytes, 4) != 4)
            return false;
    }
    return true;
}

// On a short read it returns false with the earlier values already filled in. The callers then
// skip the check and keep the date as it was.
bool leerInts(CFichero& fichero, std::int32_t* valores, int n)
{
    for (int i = 0; i < n; ++i) {
        unsigned char bytes[4];
        if (fichero.leer(bytes, 4) != 4)
            return false;
        valores[i] = static_cast<std::int32_t>(std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                               std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24);
    }
    return true;
}

} // namespace

CFecha::CFecha(int dia, int mes, int anio)
{
    setAnio(anio);
    setMes(mes);
    setDia(dia);
}

void CFecha::setAnio(int anio)
{
    anio_ = anio;
}

void CFecha::setMes(int mes)
{
    if (mes >= 1 && mes <= 12)
        mes_ = mes;
}

void CFecha::setDia(int dia)
{
    // mes_ is always in 1..12, so diasDelMes never returns 0 here.
    if (dia <= diasDelMes(mes_, anio_))
        dia_ = dia;
}

bool CFecha::esBisiesto(int anio)
{
    return (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0;
}

int CFecha::diasDelMes(int mes, int anio)
{
    if (mes < 1 || mes > 12)
        return 0;
    if (mes == 2 && esBisiesto(anio))
        return 29;
    return kDiasMes[static_cast<std::size_t>(mes - 1)];
}

long long CFecha::numeroDia() const
{
    long long y = anio_;
    long long m = mes_;
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    // The year counts from March, so (153 * m - 457) / 5 gives the days before the month. For 1
    // March 2000 the result is 730000 + 500 - 20 + 5 + 0 + 1 = 730486. For 1 January 2000 (month
    // 13 of 1999) it is 730426. The difference is 60, which is January plus a leap February.
    return 365 * y + y / 4 - y / 100 + y / 400 + (153 * m - 457) / 5 + dia_;
}

void CFecha::desdeNumeroDia(long long n)
{
    // Inverse of numeroDia. For n = 730486: t = 2520174, c = 69, r = 0, k = 0, r becomes 31, j =
    // 1, so the day is 1, e = 0, the month is 3 and the year is 2000.
    const long long t = n + 1789688;
    const long long c = 4 * t / 146097;
    long long r = t - (146097 * c + 3) / 4;
    const long long k = 4000 * (r + 1) / 1461001;
    r = r - 1461 * k / 4 + 31;
    const long long j = 80 * r / 2447;
    dia_ = static_cast<int>(r - 2447 * j / 80);
    const long long e = j / 11;
    mes_ = static_cast<int>(j + 2 - 12 * e);
    anio_ = static_cast<int>(100 * (c - 49) + k + e);
}

void CFecha::sumarDias(int n)
{
    desdeNumeroDia(numeroDia() + n);
}

void CFecha::sumarSemanas(int n)
{
    desdeNumeroDia(numeroDia() + 7LL * n);
}

CFecha CFecha::operator+(int n) const
{
    CFecha resultado = *this;
    resultado.sumarDias(n);
    return resultado;
}

int CFecha::diasEntre(const CFecha& otra) const
{
    return static_cast<int>(std::llabs(numeroDia() - otra.numeroDia()));
}

int CFecha::diaSemana() const
{
    if (anio_ < 1582 || mes_ < 1 || mes_ > 12)
        return -1;
    // Wide enough for any year and day the setters let in (a year near INT_MAX, a day of INT_MIN).
    const long long y = anio_;
    // Weekday of 1 January of that year. For 2000 the sum is 104 + 1 - 4 + 423 = 524, and 524 % 7
    // = 6 (Saturday). Each operand is positive from 1582 on, so % never sees a negative value.
    long long w = ((y - 1581) / 4 + (y - 1201) / 400 - (y - 1501) / 100 + y - 1577) % 7;
    // Each earlier month moves the weekday on by its length.
    for (int m = 1; m < mes_; ++m)
        w += kDiasMes[static_cast<std::size_t>(m - 1)];
    if (mes_ > 2 && esBisiesto(anio_))
        w += 1;
    // A day of 0 or below (setDia has no lower bound) still gives 0..6.
    return static_cast<int>(((dia_ + w - 1) % 7 + 7) % 7);
}

bool CFecha::operator==(const CFecha& otra) const
{
    return anio_ == otra.anio_ && mes_ == otra.mes_ && dia_ == otra.dia_;
}

bool CFecha::operator!=(const CFecha& otra) const
{
    return !(*this == otra);
}

bool CFecha::operator<(const CFecha& otra) const
{
    // Ordered by year, then month, then day, which is the calendar order for dates the setters
    // accept.
    if (anio_ != otra.anio_)
        return anio_ < otra.anio_;
    if (mes_ != otra.mes_)
        return mes_ < otra.mes_;
    return dia_ < otra.dia_;
}

bool CFecha::operator<=(const CFecha& otra) const
{
    return *this == otra || *this < otra;
}

void CFecha::aEnteros(std::int32_t (&enteros)[kEnterosTres]) const
{
    enteros[0] = dia_;
    enteros[1] = mes_;
    enteros[2] = anio_;
}

bool CFecha::esAnioUsable(int anio)
{
    return anio >= kAnioMinimo && anio <= kAnioMaximo;
}

bool CFecha::desdeEnteros(const std::int32_t (&enteros)[kEnterosTres])
{
    // A corrupt or hand-edited file must not bring in a date the calendar cannot use.
    if (!esAnioUsable(enteros[2]) || enteros[0] < 1)
        return false;
    setAnio(enteros[2]);
    setMes(enteros[1]);
    setDia(enteros[0]);
    // A value the setter refused shows up here as a mismatch. For {31, 2, 2001}, February is taken
    // but day 31 is refused, so the call returns false.
    return mes_ == enteros[1] && dia_ == enteros[0];
}

void CFecha::aBloque(std::int32_t (&bloque)[kEnterosBloque]) const
{
    int i = 0;
    bloque[i++] = kConstante1;
    bloque[i++] = kConstante2;
    for (const std::int32_t d : kDiasMes)
        bloque[i++] = d;
    for (const std::int32_t d : kDiasAcumulados)
        bloque[i++] = d;
    bloque[i++] = anio_;
    bloque[i++] = mes_;
    bloque[i++] = dia_;
}

bool CFecha::desdeBloque(const std::int32_t (&bloque)[kEnterosBloque])
{
    std::int32_t esperado[kEnterosBloque];
    // The expected block comes from a default date. Only its first 40 entries (2 constants, 12
    // month lengths and 26 cumulative days) are compared.
    CFecha().aBloque(esperado);
    bool tablasBuenas = true;
    for (int i = 0; i < kEnterosBloque - 3; ++i)
        tablasBuenas = tablasBuenas && bloque[i] == esperado[i];
    // The block holds year, month, day at indices 40..42; desdeEnteros wants day, month, year.
    const std::int32_t tres[kEnterosTres] = {bloque[42], bloque[41], bloque[40]};
    // desdeEnteros runs first, so a block with wrong tables still sets the date, but the call
    // returns false.
    return desdeEnteros(tres) && tablasBuenas;
}

bool CFecha::escribirEnteros(CFichero& fichero) const
{
    std::int32_t enteros[kEnterosTres];
    aEnteros(enteros);
    return escribirInts(fichero, enteros, kEnterosTres);
}

bool CFecha::leerEnteros(CFichero& fichero)
{
    std::int32_t enteros[kEnterosTres];
    return leerInts(fichero, enteros, kEnterosTres) && desdeEnteros(enteros);
}

bool CFecha::escribirBloque(CFichero& fichero) const
{
    std::int32_t bloque[kEnterosBloque];
    aBloque(bloque);
    return escribirInts(fichero, bloque, kEnterosBloque);
}

bool CFecha::leerBloque(CFichero& fichero)
{
    std::int32_t bloque[kEnterosBloque];
    return leerInts(fichero, bloque, kEnterosBloque) && desdeBloque(bloque);
}
