/*
 * Loads a commentary file whose sections come in a fixed order: group phrases, size words, place
 * words, time words, reasons, checkpoint words, then phrases listed under each message type. Each
 * phrase is stored as literal, variable and function elements. A failed load keeps a status code
 * and the position where parsing stopped. At race time construirMensaje tries a type's phrases
 * from a random start until one builds from the caller's variables. Functions read groups, riders,
 * checkpoints, the road table and the race context through the race state. Names written into the
 * message are recorded so sentence capitalization leaves them alone.
 */
#include "race_ai/commentary/fichero_mensajes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/informe_error.h"
#include "core/tokenizador.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/teams/equipo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_ai/referee/vigilante_etapa.h"

// Pins the enum values that kNombresTipo depends on, since the table is indexed by message type
// and a shifted enum would pair names with the wrong types.
static_assert(COUNTER_CLOCK_PRESTART == 24 && RETIREMENT == 31 && ORDER_ATTACK_FAIL == 44 &&
              STATE_CONTROL_GROUP_GET_TO == 59 && REACTION_EXTENUATION_LOWERING_TARGET_EFFORT == NUM_TIPOS_MENSAJE - 1);

namespace {
// Indexed by message type; tipoMensajeDeNombre matches each "@" block name in the messages section
// against it.
constexpr const char* kNombresTipo[NUM_TIPOS_MENSAJE] = {
    "NONE",
    "INDIVIDUAL_ATTACK_START",
    "MULTIPLE_ATTACK_START",
    "INDIVIDUAL_ATTACK_SUCCESS",
    "MULTIPLE_ATTACK_SUCCESS",
    "INDIVIDUAL_FALLBEHIND_START",
    "MULTIPLE_FALLBEHIND_START",
    "INDIVIDUAL_FALLBEHIND_SUCCESS",
    "MULTIPLE_FALLBEHIND_SUCCESS",
    "SPRINT_START",
    "SPRINT_BEGIN_SPRINT",
    "GROUP_BREAK",
    "GROUP_CONNECT_GROUP",
    "GROUP_GETS_TO_GROUP",
    "COUNTERCLOCK_CYCLIST_GETS_TO_CYCLIST",
    "COUNTERCLOCK_CYCLIST_PASSES_CYCLIST",
    "GROUP_ARRIVING_FINISH_FIRST",
    "GROUP_ARRIVING_FINISH_AFTER",
    "KILOMETER_CHECKPOINT_PASS",
    "POINTS_CHECKPOINT_FIRST",
    "POINTS_CHECKPOINT_AFTER",
    "MOUNTAIN_CHECKPOINT_FIRST",
    "MOUNTAIN_CHECKPOINT_AFTER",
    "FOOD_CHECKPOINT",
    "COUNTER_CLOCK_PRESTART",
    "COUNTER_CLOCK_START",
    "COUNTER_CLOCK_CHECKPOINT_BEST_TIME",
    "COUNTER_CLOCK_CHECKPOINT",
    "COUNTER_CLOCK_END",
    "COUNTER_CLOCK_END_BEST_TIME",
    "FALL",
    "RETIREMENT",
    "TIME_DIFFERENCES_CYCLIST_CYCLIST",
    "TIME_DIFFERENCES_CYCLIST_GROUP",
    "TIME_DIFFERENCES_GROUP_GROUP",
    "TERRAIN_GROUP_CLIMBING_UP",
    "TERRAIN_GROUP_CLIMBING_DOWN",
    "TERRAIN_GROUP_PLAIN",
    "TEAM_CARRYING_GROUP",
    "HIGH_SPEED",
    "LOW_SPEED",
    "MAIN_GROUP_HIGH_SPEED",
    "BREAKAWAY_ARRIVING_FINISH",
    "VIRTUAL_LIDER_GENERAL",
    "ORDER_ATTACK_FAIL",
    "ORDER_ATTACK_SUCCESS",
    "ORDER_WATCH_FAIL",
    "ORDER_HELP_FAIL",
    "ORDER_FALLBEHIND_SUCCESS",
    "ORDER_COLLABORATE_FAIL",
    "ORDER_NO_COLLABORATE_FAIL",
    "ORDER_WATCH_FOR_BREAKAWAYS_FAIL",
    "ORDER_CARRY_GROUP_FAIL",
    "ORDER_CARRY_GROUP_SUCCESS",
    "ORDER_CARRY_GROUP_END",
    "STATE_TIRED_SUFFERING",
    "STATE_TIRED_EXTENUATED",
    "STATE_ENERGY_LOW",
    "STATE_ENERGY_MINIMAL",
    "STATE_CONTROL_GROUP_GET_TO",
    "STATE_CONTROL_GROUP_LEFT",
    "REACTION_TIRED_DROPBACK",
    "REACTION_TIRED_FALLBEHIND",
    "REACTION_ATTACK_POSIBILITY",
    "REACTION_EXTENUATION_LOWERING_TARGET_EFFORT",
};

// Indexed by the FM_ status codes; nombreErrorMensajes bounds its index by FM_BAD_FUNCTION_ERROR.
constexpr const char* kNombresError[] = {
    "NINGUNO",
    "FICHERO_ERRONEO",
    "GROUND_MESSAGES_ERROR",
    "GROUND_GROUPS_ERROR",
    "GROUND_SIZES_ERROR",
    "GROUND_PLACES_ERROR",
    "GROUND_TIME_ERROR",
    "GROUND_REASONS_ERROR",
    "GROUND_CHECKPOINTS_ERROR",
    "MESSAGE_ERROR",
    "MESSAGES_BEGIN_ERROR",
    "UNKOWN_MESSAGE_TYPE",
    "SENTENCE_ERROR",
    "BAD_FUNCTION_ERROR",
};

struct TFuncion {
    const char* nombre;     // as the file writes it
    const char* mayusculas; // as the reports write it
    int argumentos;
};
// Indexed by the FN_ codes. parsearFuncion finds a function by its lower-case name, and the parsed
// argument count must equal argumentos.
constexpr TFuncion kFunciones[NUM_FUNCIONES_MENSAJE] = {
    {"important", "IMPORTANT", 2},
    {"difference", "DIFFERENCE", 2},
    {"number", "NUMBER", 1},
    {"size", "SIZE", 1},
    {"km2finish", "KM2FINISH", 1},
    {"km2start", "KM2START", 1},
    {"name", "NAME", 1},
    {"points", "POINTS", 2},
    {"place", "PLACE", 2},
    {"placeOf", "PLACEOF", 2},
    {"time", "TIME", 2},
    {"classification", "CLASSIFICATION", 1},
    {"pendient", "PENDIENT", 1},
    {"speed", "SPEED", 1},
    {"terrainSection", "TERRAINSECTION", 1},
    {"lider", "LIDER", 1},
    {"lead", "LEAD", 2},
    {"deficit", "DEFICIT", 2},
    {"group", "GROUP", 1},
};

constexpr const char* COMENTARIO = "//";
constexpr const char* GROUND_TERMS = "GROUND_TERMS:";
constexpr const char* MESSAGES = "MESSAGES:";
constexpr const char* SECCION_GROUP = "@GROUP";
constexpr const char* SECCION_SIZE = "@SIZE";
constexpr const char* SECCION_PLACE = "@PLACE";
constexpr const char* SECCION_TIME = "@TIME";
constexpr const char* SECCION_REASON = "@REASON";
constexpr const char* SECCION_CHECKPOINT = "@CHECKPOINT";
constexpr int NUM_TIEMPOS = 6;

// Variables of a "@GROUP" phrase.
constexpr const char* VAR_GRUPO_SIZE = "SIZE";
constexpr const char* VAR_GRUPO_PLACE = "PLACE";
constexpr const char* VAR_GRUPO_RIDERS = "RIDERS";
constexpr const char* VAR_GRUPO_CYCLIST = "CYCLIST";

constexpr const char* ERROR_ELEMENTO = "TIPO DE ELEMENTO ABSURDO EN LA CONSTRUCCION DE UNA FRASE";
constexpr const char* ERROR_ESTADO_FRASE = "ESTADO ABSURDO PARSEANDO UNA FRASE DEL SISTEMA DE MENSAJES";
constexpr const char* ERROR_ARGUMENTOS = "ESTADO ABSURDO PARSEANDO VARIABLES DE UNA FUNCION";
constexpr const char* ERROR_GROUND = "TIPO DE GROUND ABSURDO";
constexpr const char* ERROR_TIPO_DINAMICO = "TIPO DINAMICO DE DATO ERRONEO EN FUNCION %s";
constexpr const char* ERROR_SIN_LIDER = "EQUIPO SIN LIDER: MENSAJES FUNCI\xD3N LIDER";

// At half a metre per point, 2000 points make a kilometre. Callers truncate, so 1999 points reads
// as 0 km.
constexpr double KM_POR_PUNTO = 0.0005;

bool esBlanco(char c)
{
    return CTokenizador::esBlanco(static_cast<unsigned char>(c));
}

// Runs of blanks (line ends of a phrase written over several lines) become one space; the ends are trimmed.
std::string compactar(const std::string& s)
{
    std::string r;
    bool blanco = false;
    for (char c : s) {
        if (esBlanco(c)) {
            blanco = true;
            continue;
        }
        // A space goes only between kept characters. Leading blanks fall away because r is still
        // empty, and trailing ones because nothing follows them: " a \n  b " gives "a b".
        if (blanco && !r.empty())
            r += ' ';
        blanco = false;
        r += c;
    }
    return r;
}

// True when the character comes next (after blanks); nothing is consumed.
bool siguienteEs(CTokenizador& t, char c)
{
    if (t.hayError())
        return false;
    // A match is stepped back so the caller can still accept the character.
    const bool si = t.aceptarCaracter(c);
    if (si)
        t.retroceder();
    return si;
}

// A text up to its ";", which is consumed.
bool leerTexto(CTokenizador& t, std::string& salida)
{
    t.saltarBlancos();
    if (t.hayError() || t.fin())
        return false;
    salida = compactar(t.leerHasta(';'));
    // The ';' must then be accepted, so a last text with no ';' before the end of the file fails.
    return !t.hayError() && t.aceptarCaracter(';');
}

bool esEntero(std::string_view s)
{
    // The sign is skipped only when more characters follow, so "-" alone fails on its '-', and an
    // empty string fails the size check.
    size_t i = s.size() > 1 && s[0] == '-' ? 1 : 0;
    if (i >= s.size())
        return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

// Turns "name(args)" into a function element. An argument written "%VAR%" becomes a variable
// reference and an integer becomes a constant. Anything else is a sentence error, and a count that
// differs from the table's is a bad function.
int parsearFuncion(const std::string& texto, TElementoFrase& e)
{
    const size_t abre = texto.find('(');
    if (abre == std::string::npos)
        return FM_BAD_FUNCTION_ERROR;
    const std::string nombre = compactar(texto.substr(0, abre));
    e.tipo = EF_FUNCION;
    e.funcion = -1;
    for (int f = 0; f < NUM_FUNCIONES_MENSAJE; ++f)
        if (nombre == kFunciones[f].nombre)
            e.funcion = f;
    if (e.funcion < 0)
        return FM_BAD_FUNCTION_ERROR;
    // texto ends with the ")".
    const std::string lista = texto.substr(abre + 1, texto.size() - abre - 2);
    size_t inicio = 0;
    // A blank list gives no arguments. Otherwise each comma-separated piece is read in turn, and
    // the last piece runs to the end and leaves through the break.
    while (!compactar(lista).empty()) {
        const size_t coma = lista.find(',', inicio);
        const std::string arg =
            compactar(lista.substr(inicio, coma == std::string::npos ? std::string::npos : coma - inicio));
        TArgumentoFuncion a;
        // At least three characters are needed, so "%%" alone is not read as an empty variable
        // name.
        if (arg.size() >= 3 && arg.front() == '%' && arg.back() == '%') {
            a.nombre = arg.substr(1, arg.size() - 2);
        } else if (esEntero(arg)) {
            a.variable = false;
            a.numero = std::atoi(arg.c_str());
        } else {
            reportarError(ERROR_ARGUMENTOS);
            return FM_SENTENCE_ERROR;
        }
        e.argumentos.push_back(std::move(a));
        if (coma == std::string::npos)
            break;
        inicio = coma + 1;
    }
    if (static_cast<int>(e.argumentos.size()) != kFunciones[e.funcion].argumentos)
        return FM_BAD_FUNCTION_ERROR;
    return FM_NINGUNO;
}

void informarTipo(int funcion)
{
    reportarErrorFormato(ERROR_TIPO_DINAMICO, kFunciones[funcion].mayusculas);
}

void anadirNumero(int n, std::string& salida)
{
    // Sixteen characters hold any 32-bit int with its sign.
    char buffer[16];
    const auto fin = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
    salida.append(buffer, fin);
}

// Values are set field by field: a text keeps the room it had.
void fijar(TValorMensaje& r, int tipo, int v)
{
    r.tipo = tipo;
    r.valor = v;
    r.texto.clear();
}
std::string& fijarTexto(TValorMensaje& r)
{
    fijar(r, VM_TEXTO, 0);
    return r.texto;
}

// What a function reads of its arguments.
struct TArgumento {
    int tipo = VM_NULO;
    int valor = 0;
};

// Room taken when the file is loaded, so that a race step does not grow it: a word (a size, a place, a section
// name), a group's riders and the names in a message. Longer words and larger groups still fit; they grow the room
// once.
constexpr std::size_t RESERVA_PALABRA = 64;
constexpr std::size_t RESERVA_CICLISTAS = 256;
constexpr std::size_t RESERVA_NOMBRES = 8;
} // namespace

const char* nombreTipoMensaje(int tipo)
{
    return tipo >= 0 && tipo < NUM_TIPOS_MENSAJE ? kNombresTipo[tipo] : nullptr;
}

int tipoMensajeDeNombre(std::string_view nombre)
{
    for (int t = 0; t < NUM_TIPOS_MENSAJE; ++t)
        if (nombre == kNombresTipo[t])
            return t;
    return -1;
}

const char* nombreErrorMensajes(int codigo)
{
    // Codes out of range read as "?" instead of indexing past the table.
    return codigo >= 0 && codigo <= FM_BAD_FUNCTION_ERROR ? kNombresError[codigo] : "?";
}

void TVariablesMensaje::vaciar()
{
    // Only the first num_ slots are reset. Their texts are cleared, not freed, so the room given
    // by reservar stays. The subject goes back to SUJETO_META with no id.
    for (int i = 0; i < num_; ++i) {
        TVariable& v = variables_[static_cast<size_t>(i)];
        v.nombre = nullptr;
        fijar(v.valor, VM_NULO, 0);
    }
    num_ = 0;
    tipoSujeto = SUJETO_META;
    idSujeto = -1;
}

bool TVariablesMensaje::agregar(const char* nombre, const TValorMensaje& v)
{
    // When the table is full or the name is null, nothing is added. Duplicates are not checked,
    // and buscar returns the first one added.
    if (num_ >= MAX_VARIABLES || !nombre)
        return false;
    TVariable& variable = variables_[static_cast<size_t>(num_++)];
    variable.nombre = nombre;
    variable.valor.tipo = v.tipo;
    variable.valor.valor = v.valor;
    variable.valor.texto.assign(v.texto);
    return true;
}

// Returns the stored text so the caller can write into it directly; null when nothing could be
// added.
std::string* TVariablesMensaje::agregarTexto(const char* nombre, std::string_view texto)
{
    if (num_ >= MAX_VARIABLES || !nombre)
        return nullptr;
    TVariable& variable = variables_[static_cast<size_t>(num_++)];
    variable.nombre = nombre;
    fijarTexto(variable.valor).assign(texto);
    return &variable.valor.texto;
}

void TVariablesMensaje::reservar(std::size_t caracteres)
{
    for (TVariable& v : variables_)
        v.valor.texto.reserve(caracteres);
}

const TValorMensaje* TVariablesMensaje::buscar(std::string_view nombre) const
{
    // A linear search in insertion order; the first variable with the name wins.
    for (int i = 0; i < num_; ++i)
        if (nombre == variables_[static_cast<size_t>(i)].nombre)
            return &variables_[static_cast<size_t>(i)].valor;
    return nullptr;
}

// A small state machine splits the text. Text between '%' marks is a variable, and '#' opens a
// function that runs to the next ')'. Anything else is literal. "#name(%M%) at %T%" gives the
// function name(%M%), the literal " at " and the variable T.
int parsearFrase(std::string_view texto, TFrase& frase)
{
    enum { INICIO, LITERAL, VARIABLE, FUNCION } estado = INICIO;
    std::string buffer;
    for (char c : texto) {
        switch (estado) {
        case LITERAL:
            if (c != '%' && c != '#') {
                buffer += c;
                break;
            }
            // The '%' or '#' that ends a literal falls through to INICIO, so it also opens the
            // next element.
            frase.push_back({EF_LITERAL, std::move(buffer), -1, {}});
            buffer.clear();
            [[fallthrough]];
        case INICIO:
            // The '#' itself is not kept: the function text starts with its name.
            estado = c == '%' ? VARIABLE : c == '#' ? FUNCION : LITERAL;
            if (estado == LITERAL)
                buffer = c;
            break;
        case VARIABLE:
            if (c != '%') {
                buffer += c;
            } else {
                // "%%" is a percent sign.
                if (buffer.empty())
                    frase.push_back({EF_LITERAL, "%", -1, {}});
                else
                    frase.push_back({EF_VARIABLE, std::move(buffer), -1, {}});
                buffer.clear();
                estado = INICIO;
            }
            break;
        case FUNCION:
            buffer += c;
            // Arguments hold no nested calls, so the first ')' closes the function.
            if (c == ')') {
                TElementoFrase e;
                if (const int error = parsearFuncion(buffer, e); error != FM_NINGUNO)
                    return error;
                frase.push_back(std::move(e));
                buffer.clear();
                estado = INICIO;
            }
            break;
        default:
            reportarError(ERROR_ESTADO_FRASE);
            return FM_SENTENCE_ERROR;
        }
    }
    // An unclosed variable or function at the end fails the phrase; a trailing literal is kept.
    if (estado == LITERAL)
        frase.push_back({EF_LITERAL, std::move(buffer), -1, {}});
    return estado == VARIABLE || estado == FUNCION ? FM_SENTENCE_ERROR : FM_NINGUNO;
}

CFicheroMensajes::CFicheroMensajes(const std::string& ruta)
{
    int posicion = 0;
    error_ = parsear(ruta, posicion);
    // posicion_ is the stopping point only on failure, and zero after a good load. The reserves
    // below size the buffers that each message build reuses.
    posicion_ = error_ == FM_NINGUNO ? 0 : posicion;
    texto_.reserve(CMensaje::RESERVA_TEXTO);
    nombres_.reserve(RESERVA_NOMBRES);
    resultado_.texto.reserve(RESERVA_PALABRA);
    variablesGrupo_.reservar(RESERVA_PALABRA);
    orden_.reserve(RESERVA_CICLISTAS);
}

int CFicheroMensajes::parsear(const std::string& ruta, int& posicion)
{
    CTokenizadorFichero t(ruta.c_str());
    if (!t.cargado())
        return FM_FICHERO_ERRONEO;
    t.quitarComentarios(COMENTARIO);
    // Every failure below leaves the position where the tokenizer stopped.
    auto fallo = [&](int codigo) {
        posicion = t.getPosicion();
        return codigo;
    };
    // Texts up to ";" until the next "@" (not consumed); false on a text without its ";" or the end of the file.
    auto leerTextos = [&](auto&& guardar) {
        for (;;) {
            t.saltarBlancos();
            if (t.hayError() || t.fin())
                return false;
            if (siguienteEs(t, '@'))
                return true;
            std::string s;
            if (!leerTexto(t, s) || !guardar(s))
                return false;
        }
    };

    // The section markers must come in this order, and the first one missing decides the error
    // code.
    if (!t.aceptar(GROUND_TERMS))
        return fallo(FM_GROUND_MESSAGES_ERROR);

    if (!t.aceptar(SECCION_GROUP))
        return fallo(FM_GROUND_GROUPS_ERROR);
    int errorFrase = FM_NINGUNO;
    if (!leerTextos([&](const std::string& s) {
            TFrase f;
            errorFrase = parsearFrase(s, f);
            if (errorFrase != FM_NINGUNO)
                return false;
            grupos_.push_back(std::move(f));
            return true;
        }))
        return fallo(errorFrase != FM_NINGUNO ? errorFrase : FM_GROUND_GROUPS_ERROR);

    if (!t.aceptar(SECCION_SIZE))
        return fallo(FM_GROUND_SIZES_ERROR);
    for (;;) {
        t.saltarBlancos();
        if (t.hayError() || t.fin())
            return fallo(FM_GROUND_SIZES_ERROR);
        if (siguienteEs(t, '@'))
            break;
        // Each entry reads "%N% word;". palabraTamano scans the entries in file order for the
        // first N at least the member count.
        int minimo = 0;
        std::string s;
        if (!t.aceptarCaracter('%'))
            return fallo(FM_GROUND_SIZES_ERROR);
        minimo = t.leerEntero();
        if (t.hayError() || !t.aceptarCaracter('%') || !leerTexto(t, s))
            return fallo(FM_GROUND_SIZES_ERROR);
        tamanos_.emplace_back(minimo, std::move(s));
    }
    // The size and place words are indexed by counts: an empty list would leave nothing to fall back on.
    if (tamanos_.empty())
        return fallo(FM_GROUND_SIZES_ERROR);

    if (!t.aceptar(SECCION_PLACE))
        return fallo(FM_GROUND_PLACES_ERROR);
    if (!leerTextos([&](const std::string& s) {
            lugares_.push_back(s);
            return true;
        }) ||
        lugares_.empty())
        return fallo(FM_GROUND_PLACES_ERROR);

    if (!t.aceptar(SECCION_TIME))
        return fallo(FM_GROUND_TIME_ERROR);
    // Exactly as many time texts as tiempos_ holds, then the next "@" section must follow at once.
    for (std::string& s : tiempos_)
        if (!leerTexto(t, s))
            return fallo(FM_GROUND_TIME_ERROR);
    if (!siguienteEs(t, '@'))
        return fallo(FM_GROUND_TIME_ERROR);

    if (!t.aceptar(SECCION_REASON))
        return fallo(FM_GROUND_REASONS_ERROR);
    if (!leerTextos([&](const std::string& s) {
            motivos_.push_back(s);
            return true;
        }))
        return fallo(FM_GROUND_REASONS_ERROR);

    if (!t.aceptar(SECCION_CHECKPOINT))
        return fallo(FM_GROUND_CHECKPOINTS_ERROR);
    for (;;) {
        t.saltarBlancos();
        if (t.hayError() || t.fin())
            break; // "MESSAGES:" missing: reported below
        // The marker is stepped back so the check after the loop accepts it again. If the file
        // ends first, that check fails with FM_MESSAGES_BEGIN_ERROR.
        if (t.aceptar(MESSAGES)) {
            t.retroceder();
            break;
        }
        std::string s;
        if (!leerTexto(t, s))
            return fallo(FM_GROUND_CHECKPOINTS_ERROR);
        metas_.push_back(std::move(s));
    }

    if (!t.aceptar(MESSAGES))
        return fallo(FM_MESSAGES_BEGIN_ERROR);
    // Each "@TYPE" block collects phrases until the next "@". A type named twice appends to the
    // same list, and the end of the file closes the section.
    for (;;) {
        t.saltarBlancos();
        if (t.hayError() || t.fin())
            break;
        if (!t.aceptarCaracter('@'))
            return fallo(FM_MESSAGE_ERROR);
        const int tipo = tipoMensajeDeNombre(t.leerIdentificador());
        if (t.hayError() || tipo < 0)
            return fallo(FM_UNKOWN_MESSAGE_TYPE);
        for (;;) {
            t.saltarBlancos();
            if (t.hayError() || t.fin() || siguienteEs(t, '@'))
                break;
            std::string s;
            if (!leerTexto(t, s))
                return fallo(FM_SENTENCE_ERROR);
            TFrase f;
            if (const int error = parsearFrase(s, f); error != FM_NINGUNO)
                return fallo(error);
            frases_[static_cast<size_t>(tipo)].push_back(std::move(f));
        }
    }
    return FM_NINGUNO;
}

int CFicheroMensajes::numFrases(int tipo) const
{
    // Out-of-range types have no phrases, so construirMensaje returns false for them.
    return tipo >= 0 && tipo < NUM_TIPOS_MENSAJE ? static_cast<int>(frases_[static_cast<size_t>(tipo)].size()) : 0;
}

int CFicheroMensajes::siguienteAleatorio()
{
    return aleatorio_.siguiente();
}

CEstadoCarrera* CFicheroMensajes::estado() const
{
    // Falls back to the race's current instance when no state was set. The result may still be
    // null, and each reader checks for it.
    return estado_ ? estado_ : CEstadoCarrera::getInstanciaActual();
}

namespace {
// A group's words ("the bunch ..") or a reason may open a sentence, the message's first or one after ".", "!" or
// "?": each sentence starts with a capital whatever its text came from. A name is written as the race writes it,
// wherever it stands: its letters are not changed, and its full stops ("P. ten Pol") end no sentence. The names'
// places are in text order.
void mayusculasDeFrase(std::string& texto, const std::vector<std::pair<size_t, size_t>>& nombres)
{
    bool inicio = true;
    auto nombre = nombres.begin();
    for (size_t i = 0; i < texto.size(); ++i) {
        // nombres holds [start, end) ranges in text order, so one forward iterator is enough. A
        // character inside a range is left as written and clears the sentence start.
        while (nombre != nombres.end() && nombre->second <= i)
            ++nombre;
        if (nombre != nombres.end() && nombre->first <= i) {
            inicio = false;
            continue;
        }
        const char c = texto[i];
        if (inicio && c >= 'a' && c <= 'z')
            texto[i] = static_cast<char>(c - 'a' + 'A');
        // A stop opens a sentence only when a space follows: "go. the" becomes "Go. The", while
        // "3.5" is left as it is.
        if (c == '.' || c == '!' || c == '?')
            inicio = i + 1 < texto.size() && texto[i + 1] == ' ';
        else if (c != ' ')
            inicio = false;
    }
}
} // namespace

bool CFicheroMensajes::construirMensaje(int tipo, int tiempoMs, const TVariablesMensaje& variables, CMensaje& salida)
{
    const int n = numFrases(tipo);
    if (n == 0)
        return false;
    const auto& frases = frases_[static_cast<size_t>(tipo)];
    // The phrases are walked circularly from a random start: with n 3 and inicio 2 the order is 2,
    // 0, 1. Phrases that fail or build empty are skipped.
    const int inicio = siguienteAleatorio() % n;
    for (int k = 0; k < n; ++k) {
        // A failed build leaves partial text and name ranges behind, so both are cleared before
        // each try.
        texto_.clear();
        nombres_.clear();
        if (!construirFrase(frases[static_cast<size_t>((inicio + k) % n)], variables, texto_) || texto_.empty())
            continue;
        mayusculasDeFrase(texto_, nombres_);
        salida.tipo = tipo;
        salida.tiempo = tiempoMs;
        salida.variables = variables;
        salida.texto.assign(texto_);
        return true;
    }
    return false;
}

bool CFicheroMensajes::construirFrase(const TFrase& frase, const TVariablesMensaje& variables, std::string& salida)
{
    for (const TElementoFrase& e : frase) {
        switch (e.tipo) {
        case EF_LITERAL:
            salida += e.texto;
            break;
        case EF_VARIABLE: {
            // A variable the poster did not bind fails the phrase: no "%NAME%" reaches the player.
            const TValorMensaje* v = variables.buscar(e.texto);
            if (!v || !texto(*v, salida))
                return false;
            break;
        }
        case EF_FUNCION: {
            // The function's text starts here, so a name function can record its range afterwards.
            const size_t desde = salida.size();
            if (!evaluar(e, variables, resultado_) || !texto(resultado_, salida))
                return false;
            // A checkpoint's or a section's name, as the course names it.
            if (e.funcion == FN_NAME || e.funcion == FN_TERRAINSECTION)
                anotarNombre(salida, desde);
            break;
        }
        default:
            reportarError(ERROR_ELEMENTO);
            return false;
        }
    }
    return true;
}

std::string CFicheroMensajes::textoTiempo(int decimas) const
{
    std::string t;
    anadirTiempo(decimas, t);
    return t;
}

void CFicheroMensajes::anadirTiempo(int decimas, std::string& salida) const
{
    // Tenths are split into hours, minutes and seconds. 37254 gives s 3725, h 1, min 2, seg 5 and
    // reads "1:02:05". 754 reads "1:15", 12 gives one second in the singular, and 0 reads as 0 in
    // the plural. Tenths are shown only below one second.
    if (decimas < 0) {
        // The most negative value has no positive twin: it reads as the largest one.
        salida += '-';
        anadirTiempo(decimas == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -decimas, salida);
        return;
    }
    const int s = decimas / 10, d = decimas % 10;
    const int seg = s % 60, min = (s / 60) % 60, h = s / 3600;
    // Singular and plural of seconds; the minutes' and hours' words are not needed by a clock time.
    const std::string& segundo = tiempos_[0];
    const std::string& segundos = tiempos_[1];
    if (s == 0 && d != 0) {
        // Under a second the tenths are all there is to tell: "0.4 seconds".
        salida += "0.";
        anadirNumero(d, salida);
        salida += ' ';
        salida += segundos;
        return;
    }
    if (s < 60) {
        anadirNumero(s, salida);
        salida += ' ';
        salida += s == 1 ? segundo : segundos;
        return;
    }
    // "m:ss" or "h:mm:ss"; by hand, as printf costs several microseconds in a race step.
    auto dosCifras = [&](int n) {
        if (n < 10)
            salida += '0';
        anadirNumero(n, salida);
    };
    if (h != 0) {
        anadirNumero(h, salida);
        salida += ':';
        dosCifras(min);
    } else {
        anadirNumero(min, salida);
    }
    salida += ':';
    dosCifras(seg);
}

bool CFicheroMensajes::textoLugar(int lugar, std::string& salida) const
{
    // The words for places 1 to n-1 are written out; from n on, the number is followed by the last
    // word. With three words, place 2 takes the second word, and place 5 writes "5" then the
    // third.
    const int n = static_cast<int>(lugares_.size());
    if (n == 0 || lugar < 1)
        return false;
    if (lugar < n) {
        salida += lugares_[static_cast<size_t>(lugar - 1)];
    } else {
        anadirNumero(lugar, salida);
        salida += lugares_.back();
    }
    return true;
}

void CFicheroMensajes::anotarNombre(const std::string& salida, size_t desde)
{
    // Only ranges in texto_ are recorded, since mayusculasDeFrase reads them against that string.
    // The address comparison tells it apart from other outputs.
    if (&salida == &texto_)
        nombres_.emplace_back(desde, salida.size());
}

// Appends one value as words. It fails when the rider, team, group, checkpoint word or reason
// named cannot be found, which fails the whole phrase.
bool CFicheroMensajes::texto(const TValorMensaje& v, std::string& salida)
{
    CEstadoCarrera* e = estado();
    switch (v.tipo) {
    case VM_NULO:
        salida += "NULL";
        return true;
    case VM_CICLISTA: {
        const CCiclista* c = e ? e->getCiclista(v.valor) : nullptr;
        if (!c)
            return false;
        salida += c->nombre;
        // The range is taken after appending: it starts at the new size minus the name's length.
        anotarNombre(salida, salida.size() - c->nombre.size());
        return true;
    }
    case VM_EQUIPO: {
        const EQUIPO* q = e ? e->getEquipo(v.valor) : nullptr;
        if (!q)
            return false;
        salida += q->nombre;
        anotarNombre(salida, salida.size() - q->nombre.size());
        return true;
    }
    case VM_GRUPO:
        return textoGrupo(v.valor, salida);
    case VM_META:
        return textoMeta(v.valor, salida);
    case VM_MOTIVO:
        if (v.valor < 0 || v.valor >= static_cast<int>(motivos_.size()))
            return false;
        salida += motivos_[static_cast<size_t>(v.valor)];
        return true;
    case VM_NUMERO:
        anadirNumero(v.valor, salida);
        return true;
    case VM_TIEMPO:
        anadirTiempo(v.valor, salida);
        return true;
    case VM_TEXTO:
        salida += v.texto;
        return true;
    default:
        reportarError(ERROR_GROUND);
        return false;
    }
}

namespace {
// A group's place from the front of the race, as a commentator counts: the groups already home, then those on the
// road ahead of it that somebody rides in (a group emptied this step may still be in the list).
int lugarGrupo(CEstadoCarrera& e, const CGrupo& g)
{
    const CGroupManager& gm = e.getGroupManager();
    const CVigilanteEtapa* v = e.getVigilante();
    int lugar = 1 + (v ? v->numGruposLlegados() : 0);
    for (int i = g.numero + 1; i < gm.numGrupos(); ++i)
        if (const CGrupo* delante = gm.getGrupo(i); delante && delante->numMiembros() > 0)
            ++lugar;
    return lugar;
}
} // namespace

bool CFicheroMensajes::textoMeta(int indice, std::string& salida) const
{
    const CEstadoCarrera* e = estado();
    const CVigilanteEtapa* vigilante = e ? e->getVigilante() : nullptr;
    if (!vigilante || indice < 0 || indice >= vigilante->numMetas())
        return false;
    const TMetaVigilada& meta = vigilante->getMeta(indice);
    // Time checks are told apart by their own words: the first one is word 14, the second word 15, ...
    const int palabra = meta.tipo == PUNTO_DE_CRONOMETRAJE ? meta.tipo + std::max(0, meta.ordinal - 1) : meta.tipo;
    if (palabra < 0 || palabra >= static_cast<int>(metas_.size()))
        return false;
    salida += metas_[static_cast<size_t>(palabra)];
    return true;
}

const std::string& CFicheroMensajes::palabraTamano(int miembros) const
{
    // Takes the first entry whose minimum is at least the count, and counts above every entry take
    // the last word. With entries 1, 5, 20, three riders take the word for 5 and fifty take the
    // word for 20. Callers ensure tamanos_ is not empty.
    for (const auto& [minimo, palabra] : tamanos_)
        if (minimo >= miembros)
            return palabra;
    return tamanos_.back().second;
}

bool CFicheroMensajes::textoGrupo(int numero, std::string& salida)
{
    CEstadoCarrera* e = estado();
    const CGroupManager* gm = e ? &e->getGroupManager() : nullptr;
    const CGrupo* g = gm ? gm->getGrupo(numero) : nullptr;
    // A group nobody rides in has no words: a size word would call it a lone rider.
    if (!g || g->numMiembros() == 0 || tamanos_.empty())
        return false;
    const int miembros = g->numMiembros();
    TVariablesMensaje& v = variablesGrupo_;
    // The shared group table is emptied before this group's variables are bound.
    v.vaciar();
    // PLACE is bound first and filled in place through the returned pointer. A group whose place
    // has no word fails here.
    if (!textoLugar(lugarGrupo(*e, *g), *v.agregarTexto(VAR_GRUPO_PLACE)))
        return false;
    v.agregarTexto(VAR_GRUPO_SIZE, palabraTamano(miembros));
    v.agregar(VAR_GRUPO_RIDERS, {VM_NUMERO, miembros, {}});
    if (miembros == 1)
        v.agregar(VAR_GRUPO_CYCLIST, {VM_CICLISTA, g->miembros.front()->numero, {}});
    // The first phrase in file order that builds: a file lists its lone-rider phrases first. A phrase that fails
    // halfway leaves nothing behind.
    const size_t antes = salida.size();
    for (const TFrase& f : grupos_) {
        if (construirFrase(f, v, salida))
            return true;
        salida.resize(antes);
        // Name ranges that started in the discarded text are dropped too, which keeps nombres_ in
        // step with the output.
        while (!nombres_.empty() && nombres_.back().first >= antes)
            nombres_.pop_back();
    }
    return false;
}

namespace {
// Absolute road point of a rider, or of a group's head.
bool puntoDe(CEstadoCarrera& e, const TArgumento& v, int& punto)
{
    const CTablaRecorrido& tabla = e.getTabla();
    if (v.tipo == VM_CICLISTA) {
        const CCiclista* c = e.getCiclista(v.valor);
        if (!c)
            return false;
        // A rider's point comes from its own road position, and a group's from its head position.
        punto = tabla.puntoAbsoluto(c->gpos.segmento, c->gpos.desplazamiento);
        return true;
    }
    if (v.tipo == VM_GRUPO) {
        const CGrupo* g = e.getGroupManager().getGrupo(v.valor);
        if (!g)
            return false;
        punto = tabla.puntoAbsoluto(g->POS);
        return true;
    }
    return false;
}

// A rider stands for the group it rides in. The result is null for a rider with no group and for
// any other type.
const CGrupo* grupoDe(CEstadoCarrera& e, const TArgumento& v)
{
    if (v.tipo == VM_GRUPO)
        return e.getGroupManager().getGrupo(v.valor);
    if (v.tipo == VM_CICLISTA) {
        const CCiclista* c = e.getCiclista(v.valor);
        return c ? c->grupo : nullptr;
    }
    return nullptr;
}

// Tenths the first of two groups rides ahead of the second (negative: behind): the time from the rear group's head
// to where the front group's tail was, summed over the groups between them. The group manager's own sum also counts
// the front group's gap to the group ahead of it. False for one group, or when a gap on the way is not measured yet.
bool ventajaEntre(const CGroupManager& gm, const CGrupo& x, const CGrupo& y, long long& ventaja)
{
    // Example: with gaps 30, 40 and 50 at descriptors 2, 3 and 4, groups 5 and 2 give 120 tenths.
    // It is +120 when group 5 is the first argument and -120 when group 2 is.
    if (x.numero == y.numero)
        return false;
    const auto& descriptores = gm.descriptores();
    const int detras = std::max(0, std::min(x.numero, y.numero));
    const int delante = std::min(gm.numGrupos(), std::max(x.numero, y.numero));
    long long suma = 0;
    for (int i = detras; i < delante; ++i) {
        const int hueco = descriptores[static_cast<size_t>(i)].hueco;
        // A negative gap has not been measured yet.
        if (hueco < 0)
            return false;
        suma += hueco;
    }
    ventaja = x.numero > y.numero ? suma : -suma;
    return true;
}

// Appends the name of the stage section of the race context that holds the road point; nothing when none does. A
// checkpoint stands at the end of its route event (a climb's summit, a sprint's line), where the next event starts:
// it is named after the event it ends ("over the Alto de Cumbre Roja", not over its descent), a point either way.
void anadirSeccion(const CEstadoCarrera& e, int punto, bool meta, std::string& salida)
{
    const CInterfazContextoCarrera* ctx = e.getContexto();
    if (!ctx)
        return;
    // The context gives its route events in metres from the start line, which a course may put some way down its
    // road (the riders waiting behind it are in the first section); a road point is half a metre.
    constexpr double MARGEN_META = 1.0;
    const CVigilanteEtapa* v = e.getVigilante();
    // The start line is the first checkpoint when that one is a SALIDA; otherwise points count
    // from zero.
    const int linea = v && v->numMetas() > 0 && v->getMeta(0).tipo == SALIDA ? v->getMeta(0).punto : 0;
    // Points behind the line count as zero metres; 3000 points past it are 1500 metres.
    const double metros = std::max(0, punto - linea) * KM_POR_PUNTO * 1000.0;
    // When meta is true, the first pass looks for a section that ends within a metre of the point.
    // Failing that, the second pass takes the section that contains it, start included and end
    // excluded.
    for (int pasada = meta ? 0 : 1; pasada < 2; ++pasada)
        for (int t = 0; t < ctx->numTramos(); ++t) {
            int inicio = 0, fin = 0;
            if (!ctx->getKilometrosTramo(t, &inicio, &fin))
                continue;
            const bool acaba = metros > inicio && std::abs(metros - fin) <= MARGEN_META;
            if (pasada == 0 ? acaba : metros >= inicio && metros < fin) {
                salida += ctx->getNombreTramo(t);
                return;
            }
        }
}

int puntoMeta(const CEstadoCarrera& e, int indice)
{
    const CVigilanteEtapa* v = e.getVigilante();
    return v && indice >= 0 && indice < v->numMetas() ? v->getMeta(indice).punto : -1;
}

int puntoLlegada(const CEstadoCarrera& e)
{
    const CVigilanteEtapa* v = e.getVigilante();
    // The finish is the last checkpoint's point, or the whole table's length when there are no
    // checkpoints.
    return v && v->numMetas() > 0 ? v->getMeta(v->numMetas() - 1).punto : e.getTabla().totalPuntos();
}

const std::vector<TPaso>* pasosDe(const CEstadoCarrera& e, int indice)
{
    const CVigilanteEtapa* v = e.getVigilante();
    return v && indice >= 0 && indice < v->numMetas() ? &v->getPasos(indice) : nullptr;
}
} // namespace

// Resolves up to two arguments into type and value pairs: constants become numbers and variables
// are looked up by name. It then computes the function from the race state into r. A missing
// variable or race object fails quietly, while a wrong argument type is also reported.
bool CFicheroMensajes::evaluar(const TElementoFrase& f, const TVariablesMensaje& variables, TValorMensaje& r)
{
    std::array<TArgumento, 2> a{};
    const size_t n = f.argumentos.size();
    if (f.funcion < 0 || f.funcion >= NUM_FUNCIONES_MENSAJE || n > a.size())
        return false;
    for (size_t i = 0; i < n; ++i) {
        const TArgumentoFuncion& arg = f.argumentos[i];
        if (!arg.variable) {
            a[i] = {VM_NUMERO, arg.numero};
            continue;
        }
        const TValorMensaje* v = variables.buscar(arg.nombre);
        if (!v)
            return false;
        a[i] = {v->tipo, v->valor};
    }
    CEstadoCarrera* e = estado();
    // Every function but "points" and a difference of two times reads the race.
    auto tipoErroneo = [&] {
        informarTipo(f.funcion);
        return false;
    };
    switch (f.funcion) {
    case FN_IMPORTANT: {
        if (a[0].tipo != VM_GRUPO || a[1].tipo != VM_NUMERO)
            return tipoErroneo();
        const CGrupo* g = e ? e->getGroupManager().getGrupo(a[0].valor) : nullptr;
        if (!g || a[1].valor < 1 || a[1].valor > g->numMiembros())
            return false;
        // The n-th by place, riders of the same place in group order: the index breaks the ties.
        orden_.clear();
        for (size_t i = 0; i < g->miembros.size(); ++i)
            orden_.emplace_back(g->miembros[i]->puesto, static_cast<int>(i));
        const auto nesimo = orden_.begin() + (a[1].valor - 1);
        // nth_element puts the n-th smallest (puesto, index) pair at nesimo. With puestos 7, 3, 3
        // and n 2, the pairs order as (3,1), (3,2), (7,0), so member 2 is chosen.
        std::nth_element(orden_.begin(), nesimo, orden_.end());
        fijar(r, VM_CICLISTA, g->miembros[static_cast<size_t>(nesimo->second)]->numero);
        return true;
    }
    case FN_DIFFERENCE:
    case FN_LEAD:
    case FN_DEFICIT: {
        // How far the first is ahead of the second: the lower of two times is ahead.
        long long ventaja = 0;
        const bool cuerpos =
            (a[0].tipo == VM_CICLISTA || a[0].tipo == VM_GRUPO) && (a[1].tipo == VM_CICLISTA || a[1].tipo == VM_GRUPO);
        if (a[0].tipo == VM_TIEMPO && a[1].tipo == VM_TIEMPO) {
            // Lower times are ahead: 1200 against 1500 gives a lead of 300.
            ventaja = static_cast<long long>(a[1].valor) - a[0].valor;
        } else if (cuerpos) {
            const CGrupo* x = e ? grupoDe(*e, a[0]) : nullptr;
            const CGrupo* y = e ? grupoDe(*e, a[1]) : nullptr;
            if (!x || !y || !ventajaEntre(e->getGroupManager(), *x, *y, ventaja))
                return false;
        } else {
            return tipoErroneo();
        }
        // A lead is told only of the one ahead, a deficit only of the one behind.
        if ((f.funcion == FN_LEAD && ventaja <= 0) || (f.funcion == FN_DEFICIT && ventaja >= 0))
            return false;
        // The gap is written as a positive time capped to the int range. Its sign only decided
        // between LEAD and DEFICIT.
        const long long hueco = std::min<long long>(ventaja < 0 ? -ventaja : ventaja, std::numeric_limits<int>::max());
        fijar(r, VM_TIEMPO, static_cast<int>(hueco));
        return true;
    }
    case FN_NUMBER: {
        if (a[0].tipo == VM_CICLISTA) {
            const CCiclista* c = e ? e->getCiclista(a[0].valor) : nullptr;
            if (!c)
                return false;
            // A rider's number is its id, while a group's number is its place from the front.
            fijar(r, VM_NUMERO, c->id);
            return true;
        }
        if (a[0].tipo != VM_GRUPO)
            return tipoErroneo();
        const CGrupo* g = e ? e->getGroupManager().getGrupo(a[0].valor) : nullptr;
        if (!g)
            return false;
        fijar(r, VM_NUMERO, lugarGrupo(*e, *g));
        return true;
    }
    case FN_SIZE: {
        if (a[0].tipo != VM_GRUPO)
            return tipoErroneo();
        const CGrupo* g = e ? e->getGroupManager().getGrupo(a[0].valor) : nullptr;
        if (!g || tamanos_.empty())
            return false;
        fijarTexto(r) = palabraTamano(g->numMiembros());
        return true;
    }
    case FN_KM2FINISH:
    case FN_KM2START: {
        int punto = 0;
        if (f.funcion == FN_KM2START && a[0].tipo == VM_META) {
            punto = e ? puntoMeta(*e, a[0].valor) : -1;
            if (punto < 0)
                return false;
        } else if (a[0].tipo == VM_CICLISTA || a[0].tipo == VM_GRUPO) {
            if (!e || !puntoDe(*e, a[0], punto))
                return false;
        } else {
            return tipoErroneo();
        }
        // KM2FINISH measures from the point to the finish, never below zero. KM2START uses the
        // absolute point, and 2999 points truncates to 1 km.
        const int puntos = f.funcion == FN_KM2FINISH ? std::max(0, puntoLlegada(*e) - punto) : punto;
        fijar(r, VM_NUMERO, static_cast<int>(puntos * KM_POR_PUNTO));
        return true;
    }
    case FN_NAME: {
        if (a[0].tipo != VM_META)
            return tipoErroneo();
        const int punto = e ? puntoMeta(*e, a[0].valor) : -1;
        std::string& nombre = fijarTexto(r);
        if (punto >= 0)
            anadirSeccion(*e, punto, true, nombre);
        // An empty name, from no checkpoint point or no matching section, fails the phrase instead
        // of leaving a blank.
        return !nombre.empty();
    }
    case FN_POINTS:
        return false;
    case FN_PLACE:
    case FN_PLACEOF:
    case FN_TIME: {
        // PLACE takes a position and gives the rider who passed there. PLACEOF and TIME take a
        // rider and give its place or its time at the checkpoint.
        const int otro = f.funcion == FN_PLACE ? VM_NUMERO : VM_CICLISTA;
        if (a[0].tipo != VM_META || a[1].tipo != otro)
            return tipoErroneo();
        const std::vector<TPaso>* pasos = e ? pasosDe(*e, a[0].valor) : nullptr;
        if (!pasos)
            return false;
        if (f.funcion == FN_PLACE) {
            if (a[1].valor < 1 || a[1].valor > static_cast<int>(pasos->size()))
                return false;
            fijar(r, VM_CICLISTA, (*pasos)[static_cast<size_t>(a[1].valor - 1)].ciclista);
            return true;
        }
        auto p = std::find_if(pasos->begin(), pasos->end(), [&](const TPaso& x) { return x.ciclista == a[1].valor; });
        if (p == pasos->end())
            return false;
        if (f.funcion == FN_TIME) {
            // Adding 0.5 before truncating rounds a non-negative time to the nearest whole unit.
            fijar(r, VM_TIEMPO, static_cast<int>(p->tiempo + 0.5f));
            return true;
        }
        return textoLugar(static_cast<int>(p - pasos->begin()) + 1, fijarTexto(r));
    }
    case FN_CLASSIFICATION: {
        if (a[0].tipo != VM_CICLISTA)
            return tipoErroneo();
        const CCiclista* c = e ? e->getCiclista(a[0].valor) : nullptr;
        const CInterfazContextoCarrera* ctx = e ? e->getContexto() : nullptr;
        const int puesto = c && ctx ? ctx->getPuestoGeneral(c->id) : -1;
        if (puesto < 1)
            return false; // no overall classification yet
        fijar(r, VM_NUMERO, puesto);
        return true;
    }
    case FN_GROUP: {
        // A phrase that reads only of several riders ("nobody in the bunch") fails for a lone rider.
        if (a[0].tipo != VM_GRUPO)
            return tipoErroneo();
        const CGrupo* g = e ? e->getGroupManager().getGrupo(a[0].valor) : nullptr;
        if (!g || g->numMiembros() < 2)
            return false;
        // The result is the group itself, so a phrase can then write its words.
        fijar(r, VM_GRUPO, a[0].valor);
        return true;
    }
    case FN_PENDIENT: {
        if (a[0].tipo != VM_GRUPO)
            return tipoErroneo();
        const CGrupo* g = e ? e->getGroupManager().getGrupo(a[0].valor) : nullptr;
        if (!g || !e->getTabla().valido(g->POS.segmento))
            return false;
        // The slope of the segment under the group's head, truncated to an integer.
        fijar(r, VM_NUMERO, static_cast<int>(e->getTabla().tramo(g->POS.segmento).pendiente));
        return true;
    }
    case FN_SPEED: {
        if (a[0].tipo != VM_CICLISTA && a[0].tipo != VM_GRUPO)
            return tipoErroneo();
        const CGrupo* g = e ? grupoDe(*e, a[0]) : nullptr;
        if (!g)
            return false;
        fijar(r, VM_NUMERO, static_cast<int>(g->velocidad()));
        return true;
    }
    case FN_TERRAINSECTION: {
        if (a[0].tipo != VM_CICLISTA && a[0].tipo != VM_GRUPO)
            return tipoErroneo();
        int punto = 0;
        if (!e || !puntoDe(*e, a[0], punto))
            return false;
        std::string& nombre = fijarTexto(r);
        anadirSeccion(*e, punto, false, nombre);
        return !nombre.empty();
    }
    case FN_LIDER: {
        const EQUIPO* q = nullptr;
        if (a[0].tipo == VM_EQUIPO) {
            q = e ? e->getEquipo(a[0].valor) : nullptr;
        } else if (a[0].tipo == VM_CICLISTA) {
            const CCiclista* c = e ? e->getCiclista(a[0].valor) : nullptr;
            q = c ? c->equipo : nullptr;
        } else {
            return tipoErroneo();
        }
        if (!q)
            return false;
        // The first rider with the leader role is taken; a team with none is reported as an error.
        for (const CCiclista* c : q->ciclistas)
            if (c->cerebro.getRol() == R_LIDER) {
                fijar(r, VM_CICLISTA, c->numero);
                return true;
            }
        reportarError(ERROR_SIN_LIDER);
        return false;
    }
    default:
        return false;
    }
}
