/*
 * Generates the default game database from a seed and a season year: the countries of the country
 * tables, 18 teams with a home country, strength level and invented sponsor names, 14 to 16 riders
 * per team by role, two or three directors per team, a budget covering each squad, then 30 to 40
 * riders without a team. Every random choice goes through one Dados in a fixed order of calls, so
 * the same seed and year always give the same database; a second Dados only redraws clashing
 * surnames. Names are composed from UTF-8 parts with unirPartesNombre and stored as Windows-1252
 * through cp, which throws ErrorGeneradorBD for text that code page cannot hold.
 */
#include "tools/generador_bd.h"

#include "tools/paises_bd.h"

#include "core/aleatorio.h"
#include "core/fecha.h"
#include "platform/codificacion.h"
#include "season/base_datos_juego.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// Role codes of the database: leader, domestique, free, sprinter, climber, intermediate sprints.
enum Rol { kLider = 0, kGregario = 1, kLibre = 2, kSprinter = 3, kEscalador = 4, kMetasVolantes = 5 };
// A free rider whose strength is the time trial.
constexpr int kRodador = 10;

// Rider kinds and race kinds as the rider card shows them.
constexpr int kTipoEscalador = 1, kTipoContrarrelojista = 2, kTipoRodador = 4, kTipoSprinter = 8;
// Both these and the kTipo values are bits, OR-ed together when a rider fits several.
constexpr int kPruebasGrandes = 1, kPruebasCortas = 2, kPruebasClasicas = 4;

// Also the length of kPaisesEquipos and the range of team ids, 1 to 18.
constexpr int kEquipos = 18;
// The budget floor, and the budget passed when costing salaries: at 1,000,000 factorPresupuesto
// already gives its top factor, 1.8.
constexpr int kMinPresupuesto = 1000000;
// Room for a season's travel and hotels (a computer team races 16-18 races, some 100 nights, with the charter plane
// and the best hotel) and for the salaries that signings and renewals add, on top of the salaries of the squad.
constexpr int kMargenPresupuestoPorCiento = 60;

// Indexed by month - 1.
const char* const kMeses[] = {"January", "February", "March", "April", "May", "June", "July", "August",
    "September", "October", "November", "December"};

// The teams' home countries, by id; the seed decides which team gets which.
const int kPaisesEquipos[kEquipos] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 6, 9, 10, 11, 13, 14, 17, 25, 7};

// Each call to entre consumes one draw, so adding, removing or reordering a call anywhere shifts
// everything drawn after it and changes the whole database.
class Dados {
public:
    explicit Dados(std::int32_t semilla)
        : semilla_(semilla)
    {
    }
    // Inclusive at both ends.
    int entre(int a, int b) { return a + static_cast<int>(semilla_.siguiente() % (b - a + 1)); }
    // Draws 0 to 99, so porCiento(50) is true for 50 of the 100 outcomes.
    bool porCiento(int p) { return entre(0, 99) < p; }
    template <class T>
    const T& uno(const std::vector<T>& v)
    {
        // The vector must not be empty: the index is drawn in 0 .. size - 1.
        return v[static_cast<std::size_t>(entre(0, static_cast<int>(v.size()) - 1))];
    }
    template <class T>
    void barajar(std::vector<T>& v)
    {
        // Fisher-Yates from the back: each position swaps with one at or before it.
        for (int i = static_cast<int>(v.size()) - 1; i > 0; --i)
            std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(entre(0, i))]);
    }

private:
    CSemillaAleatoria semilla_;
};

// Lets the compiler check the arguments against the format string.
std::string formato(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string formato(const char* f, ...)
{
    // vsnprintf truncates a result longer than 1,023 characters.
    char buffer[1024];
    std::va_list args;
    va_start(args, f);
    std::vsnprintf(buffer, sizeof buffer, f, args);
    va_end(args);
    return buffer;
}

// UTF-8 into the game's Windows-1252; a character the code page lacks is a fault of the tables.
std::string cp(const std::string& utf8)
{
    // The round trip back to UTF-8 differs exactly when a character was replaced by '\0', which is
    // how a missing one is detected.
    const std::string texto = plataforma::utf8AWindows1252(utf8, '\0');
    if (plataforma::windows1252AUtf8(texto) != utf8)
        throw ErrorGeneradorBD("not writable in Windows-1252: " + utf8);
    return texto;
}

std::string unir(const std::string& inicio, const std::string& final)
{
    return unirPartesNombre(inicio, final);
}

// The first character of a UTF-8 text, whatever its length in bytes.
std::string inicial(const std::string& s)
{
    // Skips the UTF-8 continuation bytes (10xxxxxx), so "Élodie" yields both bytes of "É"; an
    // empty text gives an empty result.
    std::size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        ++n;
    return s.substr(0, n);
}

// corto turns "Enzo Rinaloni" into "E. Rinaloni".
struct Persona {
    std::string nombre;
    std::string apellido;
    std::string largo() const { return nombre + " " + apellido; }
    std::string corto() const { return inicial(nombre) + ". " + apellido; }
};

// The tables as UTF-8 lists, parsed once.
struct Partes {
    // One Partes per country, in the same order as paises, so indice() addresses both.
    std::vector<std::string> nombres, apellidosInicio, apellidosFinal, lugaresInicio, lugaresFinal;
};

struct Generador {
    Dados dados;
    int anio;
    // Declared before partes, so it is bound before the constructor body reads it.
    const std::vector<PaisDefectoBD>& paises = paisesDefectoBD();
    std::vector<Partes> partes;
    // Surnames drawn again for a short name already taken, apart from the main dice so that nothing else drawn
    // changes.
    Dados otrosApellidos;
    // These sets span the whole run: riders, directors and team managers share them, so nobody's
    // names repeat.
    std::set<std::string> nombresUsados;
    std::set<std::string> cortosUsados;
    std::set<std::string> marcasUsadas;

    // The XOR with a constant gives the surname dice a sequence distinct from the main dice for
    // the same seed.
    Generador(std::int32_t semilla, int anioTemporada)
        : dados(semilla)
        , anio(anioTemporada)
        , otrosApellidos(semilla ^ 0x5bd1e995)
    {
        for (const PaisDefectoBD& p : paises)
            partes.push_back({partirLista(p.nombres), partirLista(p.idioma->apellidosInicio),
                partirLista(p.idioma->apellidosFinal), partirLista(p.idioma->lugaresInicio),
                partirLista(p.idioma->lugaresFinal)});
    }

    // Linear search; an id absent from the table throws rather than returning a wrong country.
    std::size_t indice(int idPais) const
    {
        for (std::size_t i = 0; i < paises.size(); ++i)
            if (paises[i].id == idPais)
                return i;
        throw ErrorGeneradorBD("no country of id " + std::to_string(idPais));
    }
    const PaisDefectoBD& pais(int idPais) const { return paises[indice(idPais)]; }

    // Weighted draw: with weights 3 and 1, r is in 0..3, 0 to 2 picking the first country and 3
    // the second.
    int paisAlAzar()
    {
        int total = 0;
        for (const PaisDefectoBD& p : paises)
            total += p.peso;
        int r = dados.entre(0, total - 1);
        for (const PaisDefectoBD& p : paises) {
            if (r < p.peso)
                return p.id;
            r -= p.peso;
        }
        return paises.back().id;
    }

    // A clash on the long name redraws all three parts with the main dice; a clash on the short
    // name alone is resolved with otrosApellidos, so the main dice take the same number of draws
    // as if there had been no clash.
    Persona persona(int idPais)
    {
        const Partes& pt = partes[indice(idPais)];
        for (;;) {
            // The draws one by one: a call's arguments are evaluated in an order each compiler chooses, and the
            // database must come out the same whichever builds it.
            std::string nombre = dados.uno(pt.nombres);
            const std::string fin = dados.uno(pt.apellidosFinal);
            Persona p{std::move(nombre), unir(dados.uno(pt.apellidosInicio), fin)};
            // This redraw does consume main draws, so what follows changes with it.
            if (nombresUsados.count(p.largo()))
                continue;
            // The race shows the short name: two riders must not both be "E. Rinaloni".
            while (cortosUsados.count(p.corto()) || nombresUsados.count(p.largo())) {
                const std::string otroFinal = otrosApellidos.uno(pt.apellidosFinal);
                p.apellido = unir(otrosApellidos.uno(pt.apellidosInicio), otroFinal);
            }
            // Both forms are recorded so that later people avoid them.
            nombresUsados.insert(p.largo());
            cortosUsados.insert(p.corto());
            return p;
        }
    }

    std::string lugar(int idPais)
    {
        const Partes& pt = partes[indice(idPais)];
        // Same fixed order as persona(): the end is drawn before the start.
        const std::string fin = dados.uno(pt.lugaresFinal);
        return unir(dados.uno(pt.lugaresInicio), fin);
    }

    // An invented brand: two syllables and an ending, never the same twice.
    std::string marca()
    {
        static const std::vector<std::string> inicios = {"Al", "Bor", "Cel", "Dur", "Fal", "Gal", "Hel", "Ital",
            "Kor", "Lum", "Nor", "Ost", "Pra", "Quan", "Ral", "Sol", "Tor", "Ul", "Vent", "Zen", "Bri", "Cres", "Del",
            "Esk", "Fior", "Grav", "Lis", "Mon", "Nev", "Or"};
        static const std::vector<std::string> medios = {"a", "e", "i", "o", "ar", "en", "or", "un", "ev", "il"};
        static const std::vector<std::string> finales = {"dana", "tex", "vix", "tica", "nova", "sur", "mat", "gen",
            "line", "ven", "cor", "ia", "tron", "via", "ta", "lux", "quia", "ris"};
        // Ending, middle and start in that order; with 30 starts, 10 middles and 18 endings there
        // are at most 5,400 brands, and the loop redraws until one is new.
        for (;;) {
            const std::string fin = dados.uno(finales);
            const std::string medio = dados.uno(medios);
            std::string m = dados.uno(inicios) + medio + fin;
            // insert reports false when the brand was already used.
            if (marcasUsadas.insert(m).second)
                return m;
        }
    }
};

struct Valores {
    int llano, sprint, descenso, subida, crono, combatividad, regularidad;
};

// Ranges of each rating by role: low and high ends of llano, sprint, descenso, subida, crono, combatividad,
// regularidad.
struct Perfil {
    // kRodador appears here although the database has no such role; nuevoCorredor maps it.
    int rol;
    int edadMin, edadMax;
    int altura[2], peso[2];
    int valores[7][2];
};

// A rider's rating is drawn in the role's range and then moved by the team's calidad: a leader's
// subida of 78..84 becomes 81..87 on a +3 team.
const Perfil kPerfiles[] = {
    {kLider, 26, 33, {172, 184}, {62, 70}, {{74, 80}, {52, 64}, {66, 78}, {78, 84}, {72, 80}, {64, 78}, {76, 84}}},
    {kEscalador, 21, 34, {166, 178}, {55, 64}, {{62, 70}, {44, 56}, {64, 78}, {72, 80}, {54, 66}, {62, 76}, {62, 74}}},
    {kSprinter, 22, 34, {174, 186}, {68, 78}, {{70, 78}, {78, 86}, {58, 70}, {44, 56}, {56, 66}, {58, 72}, {62, 74}}},
    {kRodador, 23, 35, {180, 192}, {72, 82}, {{74, 80}, {56, 66}, {62, 72}, {56, 66}, {76, 84}, {56, 70}, {66, 76}}},
    {kMetasVolantes, 21, 32, {172, 184}, {64, 72},
        {{68, 74}, {68, 76}, {60, 70}, {56, 66}, {56, 66}, {72, 84}, {60, 70}}},
    {kGregario, 20, 37, {170, 188}, {62, 76}, {{64, 72}, {50, 62}, {58, 70}, {58, 68}, {56, 66}, {56, 70}, {58, 70}}},
};

const Perfil& perfil(int rol)
{
    for (const Perfil& p : kPerfiles)
        if (p.rol == rol)
            return p;
    // A role with no profile gets the last entry, the domestique, so that entry must stay at index
    // 5.
    return kPerfiles[5];
}

int acotar(int v, int a, int b)
{
    return std::max(a, std::min(b, v));
}

const char* fraseRol(int rol)
{
    switch (rol) {
    case kLider:
        return "The team builds its stage races around him: he climbs with the best and limits his losses against "
               "the clock.";
    case kEscalador:
        return "A light climber who comes alive when the road goes up and the favourites start to attack.";
    case kSprinter:
        return "A fast finisher who needs his team to bring the race back together for the final kilometre.";
    case kRodador:
        return "A powerful rouleur, at his best in time trials and on long, windy flat roads.";
    case kMetasVolantes:
        return "An aggressive rider who hunts intermediate sprints and slips into the day's breakaway.";
    default:
        return "A loyal domestique who fetches bottles, closes gaps and shelters his leaders all day long.";
    }
}

std::string caracteristicas(const CCorredorBD& c)
{
    struct Aspecto {
        int valor;
        const char* fuerte;
        const char* debil;
    } aspectos[] = {
        {c.getSubida(), "on long climbs", "loses time on the big mountains"},
        {c.getCrono(), "against the clock", "is no time triallist"},
        {c.getSprint(), "in bunch sprints", "lacks a finishing kick"},
        {c.getLlano(), "on flat, windy roads", "suffers when the pace is high on the flat"},
        {c.getDescenso(), "on fast descents", "is cautious on descents"},
        {c.getCombatividad(), "in breakaways", "rarely takes the initiative"},
    };
    // Stable, so equal ratings keep the listed order; the first two phrases name the strengths,
    // the last the weakness.
    std::stable_sort(std::begin(aspectos), std::end(aspectos),
        [](const Aspecto& a, const Aspecto& b) { return a.valor > b.valor; });
    // "*" breaks the text into the lines the rider page shows.
    std::string debil = std::end(aspectos)[-1].debil;
    // Capitalises by ASCII arithmetic, which holds because every weak phrase starts with a
    // lowercase ASCII letter.
    debil[0] = static_cast<char>(debil[0] - 'a' + 'A');
    // For example "Strong on long climbs and against the clock.*Is cautious on descents.*178 cm,
    // 66 kg, resting pulse 44."
    return formato("Strong %s and %s.*%s.*%d cm, %d kg, resting pulse %d.", aspectos[0].fuerte, aspectos[1].fuerte,
        debil.c_str(), c.getAltura(), c.getPeso(), c.getPulsaciones());
}

int tipoCorredor(const CCorredorBD& c)
{
    int t = 0;
    if (c.getSubida() >= 70)
        t |= kTipoEscalador;
    if (c.getCrono() >= 72)
        t |= kTipoContrarrelojista;
    if (c.getLlano() >= 72)
        t |= kTipoRodador;
    if (c.getSprint() >= 74)
        t |= kTipoSprinter;
    // A rider meeting no threshold is still given a kind, rouleur.
    return t ? t : kTipoRodador;
}

int tipoPruebas(const CCorredorBD& c, int rol)
{
    int t = 0;
    // Roles grant the bits outright; the rating sums let any role qualify, e.g. subida 80 and
    // crono 70 make 150, both big and short races.
    if (rol == kLider || rol == kEscalador || c.getSubida() + c.getCrono() >= 146)
        t |= kPruebasGrandes;
    if (rol == kRodador || c.getSubida() + c.getCrono() >= 130)
        t |= kPruebasCortas;
    if (rol == kSprinter || rol == kMetasVolantes || c.getSprint() + c.getLlano() + c.getCombatividad() >= 210)
        t |= kPruebasClasicas;
    return t ? t : kPruebasCortas;
}

struct Equipo {
    CEquipoBD* registro;
    int idPais;
    int calidad; // +3 for the best teams, 0, -4 for the weakest
    std::vector<CCorredorBD*> corredores;
};

// Fills one rider of that role: ratings around the role's ranges moved by the team's level.
CCorredorBD* nuevoCorredor(Generador& g, CBaseDatosJuego& bd, int id, int rol, int idPais, int calidad)
{
    Dados& d = g.dados;
    const Perfil& p = perfil(rol);
    CCorredorBD* c = bd.nuevoCorredor();
    c->setId(id);
    c->setIdPais(idPais);
    int v[7];
    for (int i = 0; i < 7; ++i)
        v[i] = acotar(d.entre(p.valores[i][0], p.valores[i][1]) + calidad, 1, 99);
    c->setLlano(v[0]);
    c->setSprint(v[1]);
    c->setDescenso(v[2]);
    c->setSubida(v[3]);
    c->setCrono(v[4]);
    c->setCombatividad(v[5]);
    c->setRegularidad(v[6]);
    const int edad = d.entre(p.edadMin, p.edadMax);
    // Age 27 gives 30 + 21 = 51, plus or minus 6, then clamped to 20..92.
    c->setExperiencia(acotar(30 + (edad - 20) * 3 + d.entre(-6, 6), 20, 92));
    c->setValorExtra((c->getCombatividad() + c->getRegularidad() + c->getExperiencia()) / 3);
    // The database has no time-trial role: a time triallist rides free.
    c->setRol(rol == kRodador ? kLibre : rol);
    c->setAltura(d.entre(p.altura[0], p.altura[1]));
    c->setPeso(d.entre(p.peso[0], p.peso[1]));
    c->setPulsaciones(d.entre(38, 52));
    // The day is drawn up to the length of that month in the birth year, so February has 29 days
    // in leap years.
    const int anioNacimiento = g.anio - edad;
    const int mes = d.entre(1, 12);
    const int fecha[3] = {anioNacimiento, mes, d.entre(1, CFecha::diasDelMes(mes, anioNacimiento))};
    c->setFechaNacimiento(fecha);
    // Debut at 19 up to min(23, age) years after birth: a rider aged 20 debuted at 19 or 20.
    c->setAnioDebut(anioNacimiento + d.entre(19, std::min(23, edad)));
    c->setTipoCorredor(tipoCorredor(*c));
    c->setTipoPruebas(tipoPruebas(*c, rol));

    // Names and birthplace are drawn after all ratings and dates, keeping the dice order fixed.
    const Persona persona = g.persona(idPais);
    const std::string lugar = g.lugar(idPais);
    c->setNombreLargo(cp(persona.largo()).c_str());
    c->setNombreCorto(cp(persona.corto()).c_str());
    c->setLugarNacimiento(cp(lugar).c_str());
    c->setCaracteristicas(cp(caracteristicas(*c)).c_str());
    // Only riders up to 23 or from 33 get the extra sentence; others end with the role phrase.
    const char* edadFrase = edad <= 23 ? " One of the most promising young riders of his generation."
                            : edad >= 33 ? " A veteran whose experience is worth as much as his legs."
                                         : "";
    c->setBiografia(cp(formato("%s was born in %s, %s, on %d %s %d and turned professional in %d. %s%s",
                           persona.largo().c_str(), lugar.c_str(), g.pais(idPais).nombre, fecha[2], kMeses[mes - 1],
                           fecha[0], c->getAnioDebut(), fraseRol(rol), edadFrase))
                        .c_str());
    return c;
}

std::string puesto(int resultado)
{
    if (resultado == 0)
        return "did not ride";
    if (resultado == -1)
        return "abandoned";
    // 11 to 13 take "th" whatever their last digit: 12 gives "12th", 22 "22nd", 111 "111th".
    const int d = resultado % 100 >= 11 && resultado % 100 <= 13 ? 0 : resultado % 10;
    return std::to_string(resultado) + (d == 1 ? "st" : d == 2 ? "nd" : d == 3 ? "rd" : "th");
}

// The story of one past season, from its figures: "*" breaks it into the rider page's lines.
std::string textoTemporada(const CTrayectoriaBD& t, const std::string& equipo, int rol)
{
    // Chosen by the season's wins: 3 or more, then at least one, then domestiques apart from other
    // roles.
    const char* balance = t.valor >= 3   ? "A season to remember."
                          : t.valor >= 1 ? "He raised his arms on the line."
                          : rol == kGregario ? "A season spent working for his leaders."
                                             : "A season without a win.";
    // The history list shows resultado1, resultado3, resultado2 under its three grand-tour headings.
    return formato("%d with %s: %d win%s.*%s*Grand tours: %s, %s, %s.", t.anio, equipo.c_str(), t.valor,
        t.valor == 1 ? "" : "s", balance, puesto(t.resultado1).c_str(), puesto(t.resultado3).c_str(),
        puesto(t.resultado2).c_str());
}

// Past seasons, the most recent five at most, with the team of each year, wins and grand-tour places.
void historial(Generador& g, CCorredorBD& c, int rol, const std::string& equipoActual,
    const std::vector<std::string>& otrosEquipos, int calidad)
{
    Dados& d = g.dados;
    // At most the five seasons before this one, and none before the debut; a rider who debuted
    // this year gets no history.
    const int desde = std::max(c.getAnioDebut(), g.anio - 5);
    // The year he joined his current team, 1 to 5 years back but not before his first recorded
    // season; earlier seasons all go to one other team.
    const int llegada = std::max(desde, g.anio - d.entre(1, 5));
    std::string anterior = d.uno(otrosEquipos);
    for (int a = desde; a < g.anio; ++a) {
        CTrayectoriaBD* t = c.nuevaTrayectoria();
        t->anio = a;
        // A rider with no current team spends every recorded season with that other team.
        const std::string& equipo = equipoActual.empty() || a < llegada ? anterior : equipoActual;
        t->texto1 = cp(equipo);
        const int victorias = rol == kSprinter ? d.entre(0, 6) : rol == kLider ? d.entre(0, 4) : d.entre(0, 1);
        // A strong team adds a win, a coin toss takes one away, and the total never goes below 0.
        t->valor = std::max(0, victorias + (calidad > 0 ? 1 : 0) - (d.porCiento(50) ? 1 : 0));
        // The grand tours in season order, stored in the order the history list reads them.
        for (int* resultado : {&t->resultado1, &t->resultado3, &t->resultado2}) {
            // Chance of riding each grand tour by role: 60% leaders, 45% climbers, 30% the rest.
            const int participa = rol == kLider ? 60 : rol == kEscalador ? 45 : 30;
            if (!d.porCiento(participa))
                *resultado = 0;
            else if (d.porCiento(rol == kSprinter ? 35 : 10))
                *resultado = -1;
            else if (rol == kLider)
                *resultado = d.entre(1, 25 - calidad * 2);
            else if (rol == kEscalador)
                *resultado = d.entre(4, 60);
            else
                *resultado = d.entre(25, 160);
        }
        t->texto2 = cp(textoTemporada(*t, equipo, rol));
    }
}

void nuevoDirector(Generador& g, CBaseDatosJuego& bd, int id, int idPais, const std::string& equipo)
{
    Dados& d = g.dados;
    CDirectorBD* r = bd.nuevoDirector();
    r->setId(id);
    r->setIdPais(idPais);
    // Each declarator is initialised in turn, so the three draws keep a fixed order.
    const int negociacion = d.entre(35, 95), tacticas = d.entre(35, 95), entrenamientos = d.entre(35, 95);
    r->setNegociacion(negociacion);
    r->setTacticas(tacticas);
    r->setEntrenamientos(entrenamientos);
    const Persona p = g.persona(idPais);
    r->setNombreLargo(cp(p.largo()).c_str());
    r->setNombreCorto(cp(p.corto()).c_str());
    const int temporadas = d.entre(6, 14);
    const int desde = g.anio - d.entre(2, 16);
    r->setBiografia(cp(formato("A former %s professional, %s rode for %d seasons before moving into the team car "
                               "in %d. He joined %s as a directeur sportif.",
                           g.pais(idPais).gentilicio, p.largo().c_str(), temporadas, desde, equipo.c_str()))
                        .c_str());
    // The strongest of the three ratings; ties favour tactics, then training.
    const char* fuerte = tacticas >= negociacion && tacticas >= entrenamientos ? "a tactician who reads a race well"
                         : entrenamientos >= negociacion                       ? "a trainer who brings riders to form"
                                                                               : "a shrewd negotiator of contracts";
    r->setCaracteristicas(cp(formato("Above all %s.*Tactics %d, training %d, negotiation %d.", fuerte, tacticas,
                                 entrenamientos, negociacion))
                              .c_str());
    const int victorias = d.entre(1, 12);
    const int comoDirector = d.entre(0, 9);
    // g.lugar is the only argument that draws, so the order in which arguments are evaluated
    // cannot change the result.
    r->setPalmares(cp(formato("As a rider: %d professional win%s, among them the %s Classic. As a directeur sportif: "
                              "%d stage-race victor%s.",
                          victorias, victorias == 1 ? "" : "s", g.lugar(idPais).c_str(), comoDirector,
                          comoDirector == 1 ? "y" : "ies"))
                       .c_str());
}

std::string codigo(const std::string& a, const std::string& b)
{
    // The first two letters of the main brand and the first of the second, uppercased: "Zenatex"
    // and "Orvia" give "ZEO"; each brand is at least two characters.
    std::string c = {a[0], a[1], b[0]};
    for (char& x : c)
        x = static_cast<char>(x >= 'a' && x <= 'z' ? x - 'a' + 'A' : x);
    return c;
}

void textosEquipo(Generador& g, Equipo& e)
{
    Dados& d = g.dados;
    CEquipoBD& r = *e.registro;
    const std::string principal = g.marca();
    const std::string secundario = g.marca();
    const std::string corto = principal + "-" + secundario;
    static const std::vector<std::string> formas = {"Pro Cycling Team", "Cycling Team", "Racing Team", "Pro Team"};
    std::string web = corto;
    for (char& x : web)
        x = static_cast<char>(x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x);
    // Both are place names; calle fills the street template, lugar the town.
    const std::string lugar = g.lugar(e.idPais);
    const std::string calle = g.lugar(e.idPais);
    r.setNombreCorto(cp(corto).c_str());
    r.setNombreLargo(cp(corto + " " + d.uno(formas)).c_str());
    r.setTextoAuxiliar(cp(codigo(principal, secundario)).c_str());
    r.setMail(cp("press@" + web + ".example.org").c_str());
    r.setWeb(cp("www." + web + ".example.com").c_str());
    std::string direccion = g.pais(e.idPais).idioma->calle;
    // The language's street template must contain both "{p}" and "{n}".
    direccion.replace(direccion.find("{p}"), 3, calle);
    direccion.replace(direccion.find("{n}"), 3, std::to_string(d.entre(1, 180)));
    r.setDireccion(cp(direccion + ", " + lugar + ", " + g.pais(e.idPais).nombre).c_str());
    r.setManager(cp(g.persona(e.idPais).largo()).c_str());
    r.setPatrocinador(cp(principal + " (title sponsor), " + secundario + " (co-sponsor)").c_str());
    // Comma-separated: the team page shows one item a line.
    r.setVarios(cp(formato("Founded in %d, Service course in %s, Registered in %s", g.anio - d.entre(2, 30),
                       lugar.c_str(), g.pais(e.idPais).nombre))
                    .c_str());
    // Each equipment sponsor is a fresh brand, so none repeats a team name.
    r.setBicicleta(cp(g.marca() + " Cicli").c_str());
    r.setGrupo(cp(g.marca() + " 12-speed electronic").c_str());
    r.setCoche(cp(g.marca() + " estate cars").c_str());
    r.setRopaCompeticion(cp(g.marca() + " Sportswear").c_str());
    r.setRopaPaseo(cp(g.marca() + " Casual").c_str());
}

double factorPresupuesto(int presupuesto)
{
    struct Tramo {
        int hasta;
        double factor;
    } tramos[] = {{100000, 1.2}, {200000, 1.3}, {300000, 1.4}, {400000, 1.45}, {500000, 1.3}, {600000, 1.55},
        {700000, 1.6}, {800000, 1.65}, {900000, 1.72}, {1000000, 1.77}};
    // The first bracket whose limit exceeds the budget: 250,000 gives 1.4; from 1,000,000 up the
    // factor is 1.8.
    for (const Tramo& t : tramos)
        if (presupuesto < t.hasta)
            return t.factor;
    return 1.8;
}

// The smallest budget, in tens of thousands, that pays the riders' season with room for travel.
int presupuestoPara(const std::vector<CCorredorBD*>& corredores)
{
    // From the lowest budget of the top factor up, the factor no longer changes with the budget.
    const std::int64_t sueldos
        = costeSueldosTemporada(corredores.data(), static_cast<int>(corredores.size()), kMinPresupuesto);
    // With the margin and the 1,000,000 floor, then rounded up to a multiple of 10,000: salaries
    // of 3,660,000 become 5,856,000, then 5,860,000.
    const std::int64_t conMargen = sueldos * (100 + kMargenPresupuestoPorCiento) / 100;
    const std::int64_t redondeado = (std::max<std::int64_t>(conMargen, kMinPresupuesto) + 9999) / 10000 * 10000;
    return static_cast<int>(redondeado);
}

} // namespace

namespace {

// Letters of Windows-1252 text: vowels (with their accented forms) and the rest.
bool vocal(unsigned char c)
{
    // Converted once, on first use, into the byte values compared below.
    static const std::string kVocales = plataforma::utf8AWindows1252(
        "aeiouyAEIOUYàáâãäåæèéêëìíîïòóôõöøùúûüýÀÁÂÃÄÅÆÈÉÊËÌÍÎÏÒÓÔÕÖØÙÚÛÜÝ", '?');
    return kVocales.find(static_cast<char>(c)) != std::string::npos;
}
bool letra(unsigned char c)
{
    // Treats ASCII letters and the code page's accented bytes as letters, since each text here is
    // one byte per character.
    return std::isalpha(c) != 0 || c >= 0xC0 || c == 0x9A || c == 0x9E || c == 0x8A || c == 0x8E;
}
unsigned char minuscula(unsigned char c)
{
    // Shifts by 32, the case distance both in ASCII and in the accented block, skipping the one
    // non-letter inside that block.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 32);
    return c;
}
unsigned char mayuscula(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<unsigned char>(c - 32);
    return c;
}
// How many letters of one kind (vowels or consonants) run from an iterator on.
template <class It>
int seguidas(It i, It fin, bool vocales)
{
    int n = 0;
    // Stops at the first non-letter or the first letter of the other kind.
    for (; i != fin && letra(static_cast<unsigned char>(*i)) && vocal(static_cast<unsigned char>(*i)) == vocales; ++i)
        ++n;
    return n;
}
// ... at the end of a word, and at its start.
int finalDe(const std::string& s, bool vocales)
{
    return seguidas(s.rbegin(), s.rend(), vocales);
}
int inicioDe(const std::string& s, bool vocales)
{
    return seguidas(s.begin(), s.end(), vocales);
}

} // namespace

std::string unirPartesNombre(const std::string& inicioUtf8, const std::string& finalUtf8)
{
    // Works in Windows-1252 so that every letter is one byte and the checks below can index
    // characters.
    const std::string inicio = plataforma::utf8AWindows1252(inicioUtf8, '?');
    std::string final = plataforma::utf8AWindows1252(finalUtf8, '?');
    // An empty start counts as a space, so the end then opens a new word.
    const unsigned char ultimo = inicio.empty() ? ' ' : static_cast<unsigned char>(inicio.back());
    const bool palabraNueva = ultimo == ' ' || ultimo == '\'' || ultimo == '-';
    if (palabraNueva) {
        // No word starts with a doubled consonant.
        if (final.size() > 1 && !vocal(static_cast<unsigned char>(final[0])) &&
            minuscula(static_cast<unsigned char>(final[0])) == minuscula(static_cast<unsigned char>(final[1])))
            final.erase(0, 1);
        if (!final.empty())
            final[0] = static_cast<char>(mayuscula(static_cast<unsigned char>(final[0])));
    } else if (!inicio.empty() && !final.empty() && mayuscula(static_cast<unsigned char>(final[0])) !=
                                                           static_cast<unsigned char>(final[0])) {
        // An end that opens with two consonants ("nte", "lde", "rreta") follows a vowel; after a consonant it takes
        // one. Two consonants that start words anyway (a consonant and then r, l or h: "croft") stay as they are.
        bool grupo = inicioDe(final, false) >= 2;
        if (grupo) {
            const unsigned char c0 = minuscula(static_cast<unsigned char>(final[0]));
            const unsigned char c1 = minuscula(static_cast<unsigned char>(final[1]));
            // Worked: "Ros" + "nte" (n then t) is a group and becomes "Rosente"; "Ros" + "croft"
            // keeps "cr" and stays "Roscroft".
            grupo = c0 == c1 || (c1 != 'r' && c1 != 'l' && c1 != 'h');
        }
        if (finalDe(inicio, false) > 0 && grupo)
            final.insert(0, 1, 'e');
        else if (finalDe(inicio, true) > 0 && finalDe(inicio, true) + inicioDe(final, true) >= 3)
            final.insert(0, 1, 'r');
    }
    return plataforma::windows1252AUtf8(inicio + final);
}

int salarioContrato(const CCorredorBD& c, int presupuesto)
{
    const int suma = c.getCombatividad() + c.getRegularidad() + c.getExperiencia() + c.getCrono() + c.getDescenso()
                     + c.getSprint() + c.getLlano() + c.getSubida();
    // The mean of eight ratings, divided by 10 and truncated: a sum of 560 gives m = 7.
    const int m = suma / 8 / 10;
    // The power is truncated before multiplying: 1.8 to the 7th is about 61.2, so 61,000.
    return static_cast<int>(std::pow(factorPresupuesto(presupuesto), m)) * 1000;
}

std::int64_t costeSueldosTemporada(const CCorredorBD* const* corredores, int n, int presupuesto)
{
    std::int64_t mes = 0;
    for (int i = 0; i < n; ++i)
        mes += salarioContrato(*corredores[i], presupuesto) / 3;
    return mes * 12;
}

ResumenBD generarBaseDatos(CBaseDatosJuego& bd, std::int32_t semilla, int anioTemporada)
{
    Generador g(semilla, anioTemporada);
    Dados& d = g.dados;
    ResumenBD resumen;

    // Countries keep the table's ids and order.
    for (const PaisDefectoBD& p : g.paises) {
        CPaisBD* r = bd.nuevoPais();
        r->setId(p.id);
        r->setNombre(cp(p.nombre).c_str());
    }
    resumen.paises = static_cast<int>(g.paises.size());

    // Teams: a home country each, a third of them strong, a third weak.
    std::vector<int> paisesEquipos(std::begin(kPaisesEquipos), std::end(kPaisesEquipos));
    // Shuffled once so the seed decides which team gets which country.
    d.barajar(paisesEquipos);
    std::vector<int> calidades;
    for (int i = 0; i < kEquipos; ++i)
        calidades.push_back(i % 3 == 0 ? 3 : i % 3 == 1 ? 0 : -4);
    d.barajar(calidades);
    std::vector<Equipo> equipos;
    for (int i = 0; i < kEquipos; ++i) {
        Equipo e{bd.nuevoEquipo(), paisesEquipos[static_cast<std::size_t>(i)], calidades[static_cast<std::size_t>(i)],
            {}};
        e.registro->setId(i + 1);
        e.registro->setIdPais(e.idPais);
        // Every team's texts are drawn before any rider, so all team brands come from the start of
        // the dice sequence.
        textosEquipo(g, e);
        equipos.push_back(e);
    }
    // Kept in UTF-8 because histories pass team names through cp again.
    std::vector<std::string> nombresEquipos;
    for (const Equipo& e : equipos)
        nombresEquipos.push_back(plataforma::windows1252AUtf8(e.registro->getNombreCorto()));

    int idCorredor = 0;
    int idDirector = 0;
    for (Equipo& e : equipos) {
        const int plantilla = d.entre(14, 16);
        // Nine fixed roles; domestiques fill up to the squad of 14 to 16, so there are 5 to 7 of
        // them.
        std::vector<int> roles = {kLider, kEscalador, kEscalador, kEscalador, kSprinter, kSprinter, kRodador,
            kRodador, kMetasVolantes};
        while (static_cast<int>(roles.size()) < plantilla)
            roles.push_back(kGregario);
        // Every other team, matched by short name, as the possible former team.
        std::vector<std::string> otros;
        for (const std::string& n : nombresEquipos)
            if (n != plataforma::windows1252AUtf8(e.registro->getNombreCorto()))
                otros.push_back(n);
        for (int rol : roles) {
            // Half the riders share the team's country; the rest follow the country weights.
            const int idPais = d.porCiento(50) ? e.idPais : g.paisAlAzar();
            CCorredorBD* c = nuevoCorredor(g, bd, ++idCorredor, rol, idPais, e.calidad);
            historial(g, *c, rol, plataforma::windows1252AUtf8(e.registro->getNombreCorto()), otros, e.calidad);
            e.corredores.push_back(c);
            e.registro->agregarCorredor(c->getId());
        }
        const std::string nombreEquipo = plataforma::windows1252AUtf8(e.registro->getNombreCorto());
        for (int k = d.entre(2, 3); k > 0; --k) {
            const int idPais = d.porCiento(70) ? e.idPais : g.paisAlAzar();
            nuevoDirector(g, bd, ++idDirector, idPais, nombreEquipo);
            e.registro->agregarDirector(idDirector);
        }
        // Set after the squad is complete, since it is costed from those riders.
        e.registro->setPresupuesto(presupuestoPara(e.corredores));
    }
    resumen.equipos = kEquipos;

    // Riders without a team: any role, a little weaker, often older.
    const int libres = d.entre(30, 40);
    for (int i = 0; i < libres; ++i) {
        static const std::vector<int> roles
            = {kGregario, kGregario, kGregario, kEscalador, kSprinter, kRodador, kMetasVolantes, kLider};
        const int rol = d.uno(roles);
        // Drawn in its own statement so that only paisAlAzar draws among nuevoCorredor's
        // arguments, keeping the dice order fixed.
        const int calidad = d.entre(-8, -2); // drawn apart, as in persona()
        CCorredorBD* c = nuevoCorredor(g, bd, ++idCorredor, rol, g.paisAlAzar(), calidad);
        // Riders without a team have histories with other teams only, at the weak level -4.
        historial(g, *c, rol, "", nombresEquipos, -4);
    }
    // Rider ids run from 1 without gaps, so the last id is also the count.
    resumen.corredores = idCorredor;
    resumen.corredoresSinEquipo = libres;
    resumen.directores = idDirector;
    return resumen;
}
