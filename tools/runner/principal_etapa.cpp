/*
 * Reads the headless stage runner's command line, checks every option and input file before any
 * racing, then races one stage and writes its report. ejecutarEtapa walks the arguments once
 * through CLectorOpciones, whose methods each take the current option's value, check it and keep
 * an error naming the option. After that loop it checks the options that depend on each other,
 * reads the race script, the events script and the field, and checks the player's team and each
 * scheduled order against that field and the tuning. It then works out the step cap and builds a
 * generated stage or one from the race script. Bad arguments or unreadable input files return
 * SALIDA_ARGUMENTOS, an install folder or course that cannot start the race returns SALIDA_INICIO,
 * and a broken invariant returns SALIDA_INVARIANTE.
 */
#include "tools/runner/principal_etapa.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "race_ai/referee/guion_sucesos.h"
#include "race_ai/riders/orden.h"
#include "race_ai/spine/claves_ia.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/tipos_carrera.h"
#include "tools/runner/corredor_etapa.h"
#include "tools/runner/etapa_carrera.h"
#include "tools/runner/etapa_generada.h"
#include "tools/runner/informe_etapa.h"
#include "tools/runner/texto.h"

namespace fs = std::filesystem;

namespace {
// The defaults and ranges listed here repeat the starting values and the numero bounds in
// ejecutarEtapa, so a change to one has to be made in the other as well.
constexpr const char* AYUDA =
    "usage: etapa_headless [options]\n"
    "Races one stage without a display and prints what happened (docs/stage-runner.md).\n"
    "  --seed N             the race's seed, and the generated field's (1; 1 to 1000000000)\n"
    "  --profile P          flat, hilly, mountain, time-trial or punchy (flat)\n"
    "  --km N               the stage's length (20; 1 to 1000)\n"
    "  --race FILE          a stage of this race script instead of a generated course (its kind and length too),\n"
    "                       raced on the 3D course the stage names from the install folder, else on its route events\n"
    "  --stage N            the race script's stage, from 1 (1)\n"
    "  --teams N            teams of the generated field (20; 1 to 50)\n"
    "  --riders N           riders per team of the generated field (9; 1 to 20)\n"
    "  --field FILE         the field read from a file instead of generated\n"
    "  --player N           the player's team by its place in the line-up, from 0; -1 none (-1)\n"
    "  --install-dir DIR    the install folder (the build's)\n"
    "  --tuning FILE        the AI's tuning file inside it (scripts/ia+.ini)\n"
    "  --set KEY=VALUE      sets a tuning key for this race (repeatable)\n"
    "  --groups FILE        the race starts from the groups of this file\n"
    "  --events FILE        an events script\n"
    "  --order S:R:C[:T]    after S steps rider R (race number, from 0) gets order C, aimed at rider T (repeatable)\n"
    "  --max-steps N        a cap on 100-ms steps (by the stage's length)\n"
    "  --check-invariants   checks the AI's invariants after every step; exit code 3 at the first one broken\n"
    "  --check-commentary   reads the commentary against the race and reports each message it contradicts\n"
    "  --format F           text or json (text)\n"
    "  --empty-groups       prints how many steps left a group without riders in the race AI's group list, the\n"
    "                       most at once and the most steps in a row one stayed\n"
    "  --timing             prints the mean cost of a step\n"
    "  --help               this text\n"
    "Exit codes: 0 raced, 1 bad arguments or input files, 2 the race could not start (the stage's course does not\n"
    "read, say), 3 an invariant broken.\n";
// Formats for textoFormato: each %s, %d and %g must match, in order and type, the arguments its
// call site passes.
constexpr const char* ERROR_OPCION = "unknown option \"%s\" (--help lists them)";
constexpr const char* ERROR_SIN_VALOR = "%s wants a value";
constexpr const char* ERROR_NUMERO = "%s takes a whole number from %d to %d, not \"%s\"";
constexpr const char* ERROR_AJUSTE_FORMA = "--set takes KEY=VALUE, not \"%s\"";
constexpr const char* ERROR_AJUSTE_LINEA =
    "--set %s: a value is one line without \"//\" (the tuning file would cut it)";
constexpr const char* ERROR_AJUSTE_CLAVE = "--set %s: the race AI has no tuning key \"%s\"";
constexpr const char* ERROR_AJUSTE_ENTERO = "--set %s: %s takes a whole number (%g to %g)";
constexpr const char* ERROR_AJUSTE_REAL = "--set %s: %s takes a number (%g to %g)";
constexpr const char* ERROR_AJUSTE_TEXTO = "--set %s: %s takes a text that is not empty";
constexpr const char* ERROR_ORDEN_FORMA = "--order takes STEP:RIDER:ORDER or STEP:RIDER:ORDER:TARGET (whole numbers, "
                                          "STEP 0 or more), not \"%s\"";
constexpr const char* ERROR_ORDEN_CODIGO = "--order %s: no order has code %d (1 to 14, see docs/stage-runner.md)";
constexpr const char* ERROR_ORDEN_CICLISTA = "--order %s: rider %d is not in the race (race numbers 0 to %d)";
constexpr const char* ERROR_ORDEN_OBJETIVO = "--order %s: target %d is not in the race (race numbers 0 to %d)";
constexpr const char* ERROR_ORDEN_JUGADOR =
    "--order %s: rider %d is not in the player's team, and the race takes orders for that team only (--player "
    "names the team; --set order_all=1 lets orders reach every rider)";
constexpr const char* ERROR_ORDEN_CRONO =
    "--order %s: a time trial takes only order 9 (pace) without a target";
constexpr const char* ERROR_JUGADOR = "--player %d: the field has %d teams (0 to %d, or -1 for none)";
constexpr const char* ERROR_CARPETA = "install folder not found: %s";
constexpr const char* ERROR_AJUSTES = "cannot read the tuning file %s";
constexpr const char* ERROR_ES_CARPETA = "%s is a folder, not a file";
constexpr const char* ERROR_FICHERO = "cannot read %s";
constexpr const char* ERROR_CAMPO = "field file %s: %s";
constexpr const char* ERROR_GUION = "events script %s, line %d: %s";
constexpr const char* ERROR_CARRERA = "race script %s: %s";
constexpr const char* ERROR_CARRERA_Y_PERFIL =
    "%s with --race: the race script gives the stage's kind and length";
constexpr const char* ERROR_ETAPA_SIN_CARRERA = "--stage needs --race";
constexpr const char* ERROR_ETAPA_LIBRE =
    "race script %s: stage %d is a free stage (FREE); the race AI races flat, mountain and time-trial stages";
constexpr const char* ERROR_ARRANQUE = "the race could not start: %s";
constexpr const char* ERROR_ARRANQUE_SIN_RAZON = "the race could not start";
constexpr const char* AVISO_ABANDONOS = "nobody finished: all %d riders abandoned the stage";
constexpr const char* AJUSTES_POR_DEFECTO = "scripts/ia+.ini";
constexpr const char* CLAVE_ORDENES_TODOS = "order_all";
// The largest generated field, 50 teams of 20, must fit the field context, or the build fails
// here.
constexpr int EQUIPOS_MAXIMOS = 50;
constexpr int CORREDORES_MAXIMOS = 20;
static_assert(EQUIPOS_MAXIMOS * CORREDORES_MAXIMOS <= CContextoCampo::kMaxCorredores);
// The upper bound --max-steps accepts.
constexpr int PASOS_TOPE = 100000000;
constexpr int PASOS_POR_KM = 1000;      // a bunch at 36 km/h rides 1 km in 1000 steps
constexpr int MARGEN_PASOS = 36000;     // an hour of race time on top
constexpr int SALIDA_CRONO_PASOS = 600; // room for a minute per starter of a time trial
constexpr int ETAPAS_MAXIMAS = 1000;
// Order codes outside COLABORAR..ABANDONAR are refused by falloOrden.
constexpr int ORDEN_MINIMA = COLABORAR, ORDEN_MAXIMA = ABANDONAR;

// Splits the text at each ':' and reads every piece as a whole number, so "50:3:9" gives step 50,
// rider 3, order 9 and no target (-1), and "50:3:9:7" aims it at rider 7.
bool leerOrden(const std::string& t, TOrdenProgramada& o)
{
    std::vector<int> v;
    size_t i = 0;
    // The loop uses <= so that the text after the last colon is read even when it is empty:
    // "5:2:9:" then fails on its empty fourth piece instead of passing as three numbers.
    while (i <= t.size()) {
        const size_t j = std::min(t.find(':', i), t.size());
        int x = 0;
        if (!leerEntero(t.substr(i, j - i), x))
            return false;
        v.push_back(x);
        i = j + 1;
    }
    // Only the piece count and a non-negative step are checked here; the rider, target and code
    // ranges need the field, so falloOrden checks them.
    if (v.size() < 3 || v.size() > 4 || v[0] < 0)
        return false;
    o = {v[0], v[1], v[2], v.size() == 4 ? v[3] : -1};
    return true;
}

// What the race would make of a tuning key: the last --set of it, else the tuning file's line.
std::string valorAjuste(const TOpcionesEtapa& o, const char* clave)
{
    // Searching from the back means that, with --set k=1 --set k=0, the 0 is returned.
    for (auto it = o.cambios.rbegin(); it != o.cambios.rend(); ++it)
        if (it->first == clave)
            return it->second;
    // The file is read only when no --set names the key. A key the file lacks gives an empty text,
    // which never equals "1" for order_all.
    const CInitFile fichero((fs::path(o.carpeta) / o.ajustes).string().c_str());
    return fichero.existe(clave) ? fichero.getString(clave) : std::string();
}

// An order the race would pass over, with the reason; empty when it is taken. Race numbers follow the field.
std::string falloOrden(const TOrdenProgramada& orden, const std::string& texto, const std::vector<TEquipoCampo>& campo,
    int jugador, bool aTodos, bool crono)
{
    // Race numbers run through the teams in line-up order, so this pass finds the player's
    // half-open range: with 9 riders a team, team 2 holds 18 to 26. With no player (-1) both
    // bounds stay 0, so the range is empty and every order fails the team check unless aTodos is
    // set.
    int corredores = 0, primeroJugador = 0, finJugador = 0;
    for (size_t e = 0; e < campo.size(); ++e) {
        if (static_cast<int>(e) == jugador)
            primeroJugador = corredores;
        corredores += static_cast<int>(campo[e].corredores.size());
        if (static_cast<int>(e) == jugador)
            finJugador = corredores;
    }
    // The checks run in this order, so an order with several faults reports the first: code, then
    // rider, then target, then team, then time trial.
    if (orden.orden < ORDEN_MINIMA || orden.orden > ORDEN_MAXIMA)
        return textoFormato(ERROR_ORDEN_CODIGO, texto.c_str(), orden.orden);
    if (orden.ciclista < 0 || orden.ciclista >= corredores)
        return textoFormato(ERROR_ORDEN_CICLISTA, texto.c_str(), orden.ciclista, corredores - 1);
    if (orden.objetivo != -1 && (orden.objetivo < 0 || orden.objetivo >= corredores))
        return textoFormato(ERROR_ORDEN_OBJETIVO, texto.c_str(), orden.objetivo, corredores - 1);
    if (!aTodos && (orden.ciclista < primeroJugador || orden.ciclista >= finJugador))
        return textoFormato(ERROR_ORDEN_JUGADOR, texto.c_str(), orden.ciclista);
    if (crono && orden.objetivo < 0 && orden.orden != MODIFICAR_RITMO)
        return textoFormato(ERROR_ORDEN_CRONO, texto.c_str());
    return {};
}
} // namespace

// The whole text must be the number: "12x", " 12" and "" fail, "-3" is read, and a value beyond
// int fails through from_chars' range error.
bool leerEntero(const std::string& t, int& v)
{
    const char* fin = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), fin, v);
    return ec == std::errc() && p == fin;
}

// Moves past the option; value-taking methods then take the following argument, so the loop in the
// callers never mistakes a value for an option.
bool CLectorOpciones::siguiente()
{
    if (i_ >= args_.size())
        return false;
    opcion_ = args_[i_++];
    return true;
}

// Keeps the message for error() and returns false, so callers can write return fallar(...).
bool CLectorOpciones::fallar(const std::string& texto)
{
    error_ = texto;
    return false;
}

// The value is the next argument whatever it looks like, so "--race --km" takes "--km" as the file
// name.
bool CLectorOpciones::valor(std::string& v)
{
    if (i_ >= args_.size())
        return fallar(textoFormato(ERROR_SIN_VALOR, opcion_.c_str()));
    v = args_[i_++];
    return true;
}

// On any failure v is left alone, so the caller's default remains.
bool CLectorOpciones::numero(int& v, int minimo, int maximo)
{
    std::string t;
    if (!valor(t))
        return false;
    int x = 0;
    if (!leerEntero(t, x) || x < minimo || x > maximo)
        return fallar(textoFormato(ERROR_NUMERO, opcion_.c_str(), minimo, maximo, t.c_str()));
    v = x;
    return true;
}

// Matching is exact and case-sensitive. The list for the message is built along the way, so the
// error only comes after every word has been tried.
bool CLectorOpciones::palabra(std::string& v, std::initializer_list<const char*> admitidas)
{
    std::string t;
    if (!valor(t))
        return false;
    std::string lista;
    size_t n = 0;
    for (const char* a : admitidas) {
        if (t == a) {
            v = t;
            return true;
        }
        // With {"a", "b", "c"} the pieces are "a", ", b" and " or c", giving "a, b or c"; with two
        // words the result is "text or json".
        lista += std::string(n == 0 ? "" : n + 1 == admitidas.size() ? " or " : ", ") + a;
        ++n;
    }
    return fallar(opcion_ + " takes " + lista + ", not \"" + t + "\"");
}

bool CLectorOpciones::cambioAjuste(std::pair<std::string, std::string>& cambio)
{
    std::string t;
    if (!valor(t))
        return false;
    // The text is split at the first '=', so a value may itself hold '=', while "=5" (an empty
    // key) is refused.
    const size_t igual = t.find('=');
    if (igual == std::string::npos || igual == 0)
        return fallar(textoFormato(ERROR_AJUSTE_FORMA, t.c_str()));
    const std::string clave = t.substr(0, igual), v = t.substr(igual + 1);
    if (v.find_first_of("\r\n") != std::string::npos || v.find("//") != std::string::npos)
        return fallar(textoFormato(ERROR_AJUSTE_LINEA, t.c_str()));
    for (const TClaveIA& c : clavesIA()) {
        if (clave != c.clave)
            continue;
        // The kind only: a value out of its range is the race's to refuse, naming the key.
        TClaveIA soloTipo = c;
        soloTipo.minimo = -DBL_MAX;
        soloTipo.maximo = DBL_MAX;
        // A one-key CInitFile lets the race's own key check judge the value; an empty result means
        // it passed.
        if (comprobarClaveIA(CInitFile(std::map<std::string, std::string>{{clave, v}}), soloTipo).empty()) {
            cambio = {clave, v};
            return true;
        }
        // The message gives the key's real range from c, not the widened copy used for the check.
        if (c.tipo == TipoClaveIA::TEXTO)
            return fallar(textoFormato(ERROR_AJUSTE_TEXTO, t.c_str(), c.clave));
        return fallar(textoFormato(c.tipo == TipoClaveIA::ENTERA ? ERROR_AJUSTE_ENTERO : ERROR_AJUSTE_REAL, t.c_str(),
            c.clave, c.minimo, c.maximo));
    }
    // Reached only when no key of the race AI has this name.
    return fallar(textoFormato(ERROR_AJUSTE_CLAVE, t.c_str(), clave.c_str()));
}

// The folder is checked first, so a wrong --install-dir is reported as a missing folder rather
// than as a missing tuning file.
bool comprobarAjustes(const std::string& carpeta, const std::string& ajustes, std::string& error)
{
    std::error_code ec;
    if (!fs::is_directory(carpeta, ec)) {
        error = textoFormato(ERROR_CARPETA, carpeta.c_str());
        return false;
    }
    const std::string ruta = (fs::path(carpeta) / ajustes).string();
    // The tuning file must be a regular file that also opens for reading.
    if (!fs::is_regular_file(ruta, ec) || !std::ifstream(ruta, std::ios::binary)) {
        error = textoFormato(ERROR_AJUSTES, ruta.c_str());
        return false;
    }
    return true;
}

bool leerFicheroEntero(const std::string& ruta, std::string& texto, std::string& error)
{
    std::error_code ec;
    // A folder is refused by name before any open is tried.
    if (fs::is_directory(ruta, ec)) {
        error = textoFormato(ERROR_ES_CARPETA, ruta.c_str());
        return false;
    }
    std::ifstream f(ruta, std::ios::binary);
    std::ostringstream s;
    if (f)
        s << f.rdbuf();
    // Fails when the open failed or the read left the stream bad; an empty file reads as empty
    // text without error.
    if (!f || f.bad()) {
        error = textoFormato(ERROR_FICHERO, ruta.c_str());
        return false;
    }
    texto = s.str();
    return true;
}

int pasosMaximos(PerfilEtapa perfil, int km, int corredores)
{
    // A 20 km flat stage gets 20*1000*2 + 36000 = 76000 steps; a time trial with 180 riders adds
    // 180*600 = 108000 more.
    return km * PASOS_POR_KM * 2 + MARGEN_PASOS +
           (perfil == PerfilEtapa::CONTRARRELOJ ? corredores * SALIDA_CRONO_PASOS : 0);
}

// The options are read in one pass and each value is range-checked at once; checks that need
// several options or the field come afterwards. Every error returns at once, so at most one
// message is printed.
int ejecutarEtapa(const std::vector<std::string>& args, std::ostream& salida, std::ostream& errores)
{
    TOpcionesEtapa o;
    o.carpeta = RODALIA_INSTALL_DIR;
    o.ajustes = AJUSTES_POR_DEFECTO;
    PerfilEtapa perfil = PerfilEtapa::LLANO;
    // These match the defaults in AYUDA; maxPasos -1 means the cap comes from pasosMaximos.
    int km = 20, equipos = 20, porEquipo = 9, jugador = -1, maxPasos = -1;
    std::string ficheroCampo, ficheroSucesos, ficheroCarrera, formato = "text";
    std::string opcionPerfil; // --profile or --km, which --race leaves out
    int numeroEtapa = -1;
    std::vector<std::string> textosOrdenes;
    bool tiempos = false, vacios = false;

    CLectorOpciones l(args);
    while (l.siguiente()) {
        const std::string& a = l.opcion();
        std::string t;
        bool bien = true;
        if (a == "--help") {
            salida << AYUDA;
            return SALIDA_BIEN;
        } else if (a == "--seed")
            bien = l.numero(o.semilla, 1, SEMILLA_MAXIMA);
        else if (a == "--profile") {
            bien = l.palabra(t, {"flat", "hilly", "mountain", "time-trial", "punchy"});
            // palabra has already limited t to the listed names, so perfilDeNombre only ever sees
            // one of them.
            if (bien)
                perfilDeNombre(t, perfil);
            opcionPerfil = a;
        } else if (a == "--km") {
            bien = l.numero(km, 1, KM_MAXIMO);
            opcionPerfil = a;
        } else if (a == "--race")
            bien = l.valor(ficheroCarrera);
        else if (a == "--stage")
            bien = l.numero(numeroEtapa, 1, ETAPAS_MAXIMAS);
        else if (a == "--teams")
            bien = l.numero(equipos, 1, EQUIPOS_MAXIMOS);
        else if (a == "--riders")
            bien = l.numero(porEquipo, 1, CORREDORES_MAXIMOS);
        else if (a == "--field")
            bien = l.valor(ficheroCampo);
        else if (a == "--player")
            bien = l.numero(jugador, -1, CContextoCampo::kMaxCorredores - 1);
        else if (a == "--install-dir")
            bien = l.valor(o.carpeta);
        else if (a == "--tuning")
            bien = l.valor(o.ajustes);
        else if (a == "--set") {
            std::pair<std::string, std::string> cambio;
            bien = l.cambioAjuste(cambio);
            if (bien)
                o.cambios.push_back(cambio);
        } else if (a == "--groups" || a == "--events") {
            std::string error;
            bien = l.valor(t);
            // The file is read at once into the options. An unreadable file prints its own error
            // rather than the reader's.
            if (bien && !leerFicheroEntero(t, a == "--groups" ? o.textoGrupos : o.textoSucesos, error)) {
                errores << error << "\n";
                return SALIDA_ARGUMENTOS;
            }
            // The events file name is kept only so that the later script check can name it in its
            // error.
            if (bien && a == "--events")
                ficheroSucesos = t;
        } else if (a == "--order") {
            TOrdenProgramada orden;
            bien = l.valor(t);
            // A text that does not split into numbers exits here; range checks wait for the field.
            if (bien && !leerOrden(t, orden)) {
                errores << textoFormato(ERROR_ORDEN_FORMA, t.c_str()) << "\n";
                return SALIDA_ARGUMENTOS;
            }
            if (bien) {
                o.ordenes.push_back(orden);
                // textosOrdenes stays parallel to o.ordenes, index for index, so each later error
                // quotes the order as typed.
                textosOrdenes.push_back(t);
            }
        } else if (a == "--max-steps")
            bien = l.numero(maxPasos, 0, PASOS_TOPE);
        else if (a == "--check-invariants")
            o.invariantes = true;
        else if (a == "--check-commentary")
            o.revisarComentario = true;
        else if (a == "--format")
            bien = l.palabra(formato, {"text", "json"});
        else if (a == "--timing")
            tiempos = true;
        else if (a == "--empty-groups")
            vacios = true;
        else {
            errores << textoFormato(ERROR_OPCION, a.c_str()) << "\n";
            return SALIDA_ARGUMENTOS;
        }
        if (!bien) {
            errores << l.error() << "\n";
            return SALIDA_ARGUMENTOS;
        }
    }

    std::string error;
    TEtapaCarrera etapaCarrera;
    // numeroEtapa starts at -1, so any --stage given without --race is refused.
    if (ficheroCarrera.empty() && numeroEtapa >= 0) {
        errores << ERROR_ETAPA_SIN_CARRERA << "\n";
        return SALIDA_ARGUMENTOS;
    }
    if (!ficheroCarrera.empty()) {
        // The race script sets the stage's kind and length, so --profile or --km next to --race is
        // refused and named.
        if (!opcionPerfil.empty()) {
            errores << textoFormato(ERROR_CARRERA_Y_PERFIL, opcionPerfil.c_str()) << "\n";
            return SALIDA_ARGUMENTOS;
        }
        // Without --stage, the script's stage 1 is read.
        if (!leerFicheroCarrera(ficheroCarrera, std::max(1, numeroEtapa), etapaCarrera, error)) {
            errores << error << "\n";
            return SALIDA_ARGUMENTOS;
        }
        if (etapaCarrera.etapa.getTipo() == static_cast<int>(TipoEtapa::LIBRE)) {
            errores << textoFormato(ERROR_ETAPA_LIBRE, ficheroCarrera.c_str(), etapaCarrera.numero) << "\n";
            return SALIDA_ARGUMENTOS;
        }
        // The kind and length replace the defaults here. Length is in metres: 162500 m becomes
        // (162500 + 999) / 1000 = 163 km.
        perfil = perfilDeTipoEtapa(etapaCarrera.etapa.getTipo());
        // Whole kilometres, rounded up, for the step cap.
        km = (etapaCarrera.etapa.getLongitud() + 999) / 1000;
    }
    if (!ficheroSucesos.empty()) {
        int linea = 0;
        // The events script is only checked here, so a bad script fails as a bad argument with its
        // line, before any race starts.
        if (!comprobarGuionSucesos(o.textoSucesos, linea, error)) {
            errores << textoFormato(ERROR_GUION, ficheroSucesos.c_str(), linea, error.c_str()) << "\n";
            return SALIDA_ARGUMENTOS;
        }
    }
    std::vector<TEquipoCampo> campo;
    if (!ficheroCampo.empty()) {
        std::string texto;
        if (!leerFicheroEntero(ficheroCampo, texto, error)) {
            errores << error << "\n";
            return SALIDA_ARGUMENTOS;
        }
        if (!CContextoCampo::leer(texto, campo, error)) {
            errores << textoFormato(ERROR_CAMPO, ficheroCampo.c_str(), error.c_str()) << "\n";
            return SALIDA_ARGUMENTOS;
        }
    } else {
        // A generated field uses the same seed as the race.
        campo = CContextoCampo::generar(o.semilla, equipos, porEquipo);
    }
    const int numEquipos = static_cast<int>(campo.size());
    // -1 (no player) passes; only the upper bound against the field's teams is left to check.
    if (jugador >= numEquipos) {
        errores << textoFormato(ERROR_JUGADOR, jugador, numEquipos, numEquipos - 1) << "\n";
        return SALIDA_ARGUMENTOS;
    }
    // This must come before valorAjuste, which reads the tuning file. A missing folder or file
    // returns SALIDA_INICIO, as the help text's exit codes say.
    if (!comprobarAjustes(o.carpeta, o.ajustes, error)) {
        errores << error << "\n";
        return SALIDA_INICIO;
    }
    // order_all is looked up only when there are orders, so a run without orders never reads the
    // tuning file here.
    const bool ordenesATodos = !o.ordenes.empty() && valorAjuste(o, CLAVE_ORDENES_TODOS) == "1";
    for (size_t i = 0; i < o.ordenes.size(); ++i) {
        error = falloOrden(o.ordenes[i], textosOrdenes[i], campo, jugador, ordenesATodos,
            perfil == PerfilEtapa::CONTRARRELOJ);
        if (!error.empty()) {
            errores << error << "\n";
            return SALIDA_ARGUMENTOS;
        }
    }

    // The stage gets the player's team by its id, not by its place in the line-up.
    const int idJugador = jugador >= 0 ? campo[static_cast<size_t>(jugador)].id : -1;
    // Riders are counted before the field is moved into the stage below, because the step cap
    // needs the count.
    int corredores = 0;
    for (const TEquipoCampo& e : campo)
        corredores += static_cast<int>(e.corredores.size());
    o.maxPasos = maxPasos >= 0 ? maxPasos : pasosMaximos(perfil, km, corredores);

    std::unique_ptr<CFuenteEtapa> etapa;
    if (ficheroCarrera.empty()) {
        etapa = std::make_unique<CEtapaGenerada>(perfil, km, std::move(campo), idJugador);
    } else {
        auto deCarrera = std::make_unique<CEtapaDeCarrera>(etapaCarrera, std::move(campo), idJugador);
        // A stage whose 3D course does not load returns SALIDA_INICIO, not an argument error.
        if (!deCarrera->cargarRecorrido(o.carpeta, error)) {
            errores << error << "\n";
            return SALIDA_INICIO;
        }
        etapa = std::move(deCarrera);
    }
    // The report is written even when the race did not start; the reasons then also go to the
    // error stream.
    const TInformeEtapa informe = correrEtapa(*etapa, o);
    if (formato == "json")
        escribirJson(informe, salida, tiempos, vacios);
    else
        escribirTexto(informe, salida, tiempos, vacios);
    if (!informe.iniciada) {
        // The report has the error hook's reports; a script reads why from standard error, in English where the
        // race AI said it.
        const std::vector<std::string>& razones = informe.motivos.empty() ? informe.informes : informe.motivos;
        for (const std::string& razon : razones)
            errores << textoFormato(ERROR_ARRANQUE, razon.c_str()) << "\n";
        if (razones.empty())
            errores << ERROR_ARRANQUE_SIN_RAZON << "\n";
        return SALIDA_INICIO;
    }
    // This only warns; the exit code still depends only on whether an invariant broke.
    if (informe.terminada && informe.campo > 0 && informe.abandonos == informe.campo)
        errores << textoFormato(AVISO_ABANDONOS, informe.campo) << "\n";
    return informe.pasoViolacion >= 0 ? SALIDA_INVARIANTE : SALIDA_BIEN;
}
