#pragma once
// The default game database: the real countries with invented riders, team directors and teams, all drawn from one
// seed, so that one seed always gives the same file.
#include <cstdint>
#include <stdexcept>
#include <string>

class CBaseDatosJuego;
class CCorredorBD;

struct ResumenBD {
    int paises = 0;
    int directores = 0;
    int corredores = 0;
    int equipos = 0;
    int corredoresSinEquipo = 0;
};

constexpr std::int32_t kSemillaBDDefecto = 1977;
// The riders' ages, 20 to 37, count from this year: the year the default career starts in.
constexpr int kAnioTemporadaBDDefecto = 2025;

// A text of the tables that the game's Windows-1252 cannot hold.
class ErrorGeneradorBD : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fills empty tables. Throws ErrorGeneradorBD when a name part cannot be written in Windows-1252.
ResumenBD generarBaseDatos(CBaseDatosJuego& bd, std::int32_t semilla, int anioTemporada);

// Two parts of a generated name or place joined as a speaker of the language would: the end's first letter in capitals
// after a blank, an apostrophe or a hyphen; a doubled consonant at the start of a word made single ("Rrubia" is
// "Rubia"); after a consonant, an "e" before an end that opens with two consonants no word starts with ("Urquiz" and
// "nte" make "Urquizente"); an "r" where the seam would run three vowels ("Beau" and "in" make "Beaurin"). An end
// that starts in capitals ("Mc" and "Carran") is only appended. UTF-8 in and out.
std::string unirPartesNombre(const std::string& inicio, const std::string& final);

// The salary a career gives a rider signed by a team of that budget, when it builds the teams: the budget's factor
// raised to a tenth of the mean of the rider's eight ratings, truncated, in thousands.
int salarioContrato(const CCorredorBD& corredor, int presupuesto);
// What a team of that budget pays these riders in a season: twelve monthly payments of a third of each salary.
std::int64_t costeSueldosTemporada(const CCorredorBD* const* corredores, int n, int presupuesto);
