#pragma once
// The commentary's phrase file: the ground words (groups, sizes, places, times, reasons, checkpoints) and, per
// message type, alternative phrases of literal text, %VARIABLES% bound by the poster and #functions(...) evaluated
// when the message is built.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/aleatorio.h"

class CEstadoCarrera;
class CCiclista;
class CGrupo;

// Message types; the phrase file names them exactly so ("NONE" is MSG_NONE).
enum TipoMensaje : int {
    MSG_NONE = 0,
    INDIVIDUAL_ATTACK_START,
    MULTIPLE_ATTACK_START,
    INDIVIDUAL_ATTACK_SUCCESS,
    MULTIPLE_ATTACK_SUCCESS,
    INDIVIDUAL_FALLBEHIND_START,
    MULTIPLE_FALLBEHIND_START,
    INDIVIDUAL_FALLBEHIND_SUCCESS,
    MULTIPLE_FALLBEHIND_SUCCESS,
    SPRINT_START,
    SPRINT_BEGIN_SPRINT,
    GROUP_BREAK,
    GROUP_CONNECT_GROUP,
    GROUP_GETS_TO_GROUP,
    COUNTERCLOCK_CYCLIST_GETS_TO_CYCLIST,
    COUNTERCLOCK_CYCLIST_PASSES_CYCLIST,
    GROUP_ARRIVING_FINISH_FIRST,
    GROUP_ARRIVING_FINISH_AFTER,
    KILOMETER_CHECKPOINT_PASS,
    POINTS_CHECKPOINT_FIRST,
    POINTS_CHECKPOINT_AFTER,
    MOUNTAIN_CHECKPOINT_FIRST,
    MOUNTAIN_CHECKPOINT_AFTER,
    FOOD_CHECKPOINT,
    COUNTER_CLOCK_PRESTART,
    COUNTER_CLOCK_START,
    COUNTER_CLOCK_CHECKPOINT_BEST_TIME,
    COUNTER_CLOCK_CHECKPOINT,
    COUNTER_CLOCK_END,
    COUNTER_CLOCK_END_BEST_TIME,
    FALL,
    RETIREMENT,
    TIME_DIFFERENCES_CYCLIST_CYCLIST,
    TIME_DIFFERENCES_CYCLIST_GROUP,
    TIME_DIFFERENCES_GROUP_GROUP,
    TERRAIN_GROUP_CLIMBING_UP,
    TERRAIN_GROUP_CLIMBING_DOWN,
    TERRAIN_GROUP_PLAIN,
    TEAM_CARRYING_GROUP,
    HIGH_SPEED,
    LOW_SPEED,
    MAIN_GROUP_HIGH_SPEED,
    BREAKAWAY_ARRIVING_FINISH,
    VIRTUAL_LIDER_GENERAL,
    ORDER_ATTACK_FAIL,
    ORDER_ATTACK_SUCCESS,
    ORDER_WATCH_FAIL,
    ORDER_HELP_FAIL,
    ORDER_FALLBEHIND_SUCCESS,
    ORDER_COLLABORATE_FAIL,
    ORDER_NO_COLLABORATE_FAIL,
    ORDER_WATCH_FOR_BREAKAWAYS_FAIL,
    ORDER_CARRY_GROUP_FAIL,
    ORDER_CARRY_GROUP_SUCCESS,
    ORDER_CARRY_GROUP_END,
    STATE_TIRED_SUFFERING,
    STATE_TIRED_EXTENUATED,
    STATE_ENERGY_LOW,
    STATE_ENERGY_MINIMAL,
    STATE_CONTROL_GROUP_GET_TO,
    STATE_CONTROL_GROUP_LEFT,
    REACTION_TIRED_DROPBACK,
    REACTION_TIRED_FALLBEHIND,
    REACTION_ATTACK_POSIBILITY,
    REACTION_EXTENUATION_LOWERING_TARGET_EFFORT,
};
constexpr int NUM_TIPOS_MENSAJE = 65;

// "NONE", "INDIVIDUAL_ATTACK_START", ..; nullptr out of range.
const char* nombreTipoMensaje(int tipo);
// -1 for a name that is not a type (compared exactly).
int tipoMensajeDeNombre(std::string_view nombre);

// Kinds of the values a phrase renders. VM_TEXTO is what the word functions give back.
enum TipoValorMensaje : int {
    VM_NULO = 0,
    VM_CICLISTA = 1, // rider number
    VM_GRUPO = 2,    // group number when bound
    VM_META = 3,     // index in the stage watcher's checkpoints
    VM_MOTIVO = 4,   // index of a "@REASON" word
    VM_NUMERO = 5,
    VM_TIEMPO = 6, // tenths of a second
    VM_EQUIPO = 7, // index in the race's teams
    VM_TEXTO = 8,
};

struct TValorMensaje {
    int tipo = VM_NULO;
    int valor = 0;
    std::string texto; // VM_TEXTO only
};

// Subject kinds of a message: what the race HUD jumps the camera to.
enum TipoSujeto : int { SUJETO_CICLISTA = 1, SUJETO_GRUPO = 2, SUJETO_POSICION = 3, SUJETO_META = 4 };

// The variables of one message (at most five) and its subject; names are the static names of the type table.
class TVariablesMensaje {
public:
    static constexpr int MAX_VARIABLES = 5;
    struct TVariable {
        const char* nombre = nullptr;
        TValorMensaje valor;
    };

    // Texts keep their room, so a set that is filled again and again stops asking for memory.
    void vaciar();
    bool agregar(const char* nombre, const TValorMensaje& valor);
    // A text value copied into the variable's own room; the caller may append to what it gives back.
    // nullptr when the set is full.
    std::string* agregarTexto(const char* nombre, std::string_view texto = {});
    void reservar(std::size_t caracteres);
    const TValorMensaje* buscar(std::string_view nombre) const;
    int num() const { return num_; }
    const TVariable& get(int i) const { return variables_[static_cast<size_t>(i)]; }

    int tipoSujeto = SUJETO_META; // a checkpoint subject of -1 is "none"
    int idSujeto = -1;

private:
    std::array<TVariable, MAX_VARIABLES> variables_{};
    int num_ = 0;
};

class CMensaje {
public:
    // Room a text is given before its first message: a hint, a longer text still comes out whole.
    static constexpr std::size_t RESERVA_TEXTO = 256;

    int tipo = MSG_NONE;
    int tiempo = 0; // ms of race time
    TVariablesMensaje variables;
    std::string texto;

    int tipoSujeto() const { return variables.tipoSujeto; }
    int idSujeto() const { return variables.idSujeto; }
};

// Parse results; nombreErrorMensajes gives the names the report prints.
enum ErrorFicheroMensajes : int {
    FM_NINGUNO = 0,
    FM_FICHERO_ERRONEO,
    FM_GROUND_MESSAGES_ERROR,
    FM_GROUND_GROUPS_ERROR,
    FM_GROUND_SIZES_ERROR,
    FM_GROUND_PLACES_ERROR,
    FM_GROUND_TIME_ERROR,
    FM_GROUND_REASONS_ERROR,
    FM_GROUND_CHECKPOINTS_ERROR,
    FM_MESSAGE_ERROR,
    FM_MESSAGES_BEGIN_ERROR,
    FM_UNKOWN_MESSAGE_TYPE,
    FM_SENTENCE_ERROR,
    FM_BAD_FUNCTION_ERROR,
};
const char* nombreErrorMensajes(int codigo);

// Functions a phrase may call, in table order.
enum FuncionMensaje : int {
    FN_IMPORTANT = 0,
    FN_DIFFERENCE,
    FN_NUMBER,
    FN_SIZE,
    FN_KM2FINISH,
    FN_KM2START,
    FN_NAME,
    FN_POINTS,
    FN_PLACE,
    FN_PLACEOF,
    FN_TIME,
    FN_CLASSIFICATION,
    FN_PENDIENT,
    FN_SPEED,
    FN_TERRAINSECTION,
    FN_LIDER,
    FN_LEAD,
    FN_DEFICIT,
    FN_GROUP,
    NUM_FUNCIONES_MENSAJE
};

struct TArgumentoFuncion {
    bool variable = true;
    std::string nombre; // variable name
    int numero = 0;     // literal number
};

enum TipoElementoFrase : int { EF_LITERAL = 0, EF_VARIABLE = 1, EF_FUNCION = 2 };

struct TElementoFrase {
    int tipo = EF_LITERAL;
    std::string texto; // literal text or variable name
    int funcion = -1;
    std::vector<TArgumentoFuncion> argumentos;
};
using TFrase = std::vector<TElementoFrase>;

class CFicheroMensajes {
public:
    // Parses the file at once; a failed parse keeps the sections read before the error.
    explicit CFicheroMensajes(const std::string& ruta);

    int getError() const { return error_; }
    // Tokenizer position where the parse stopped; 0 when it did not fail.
    int getPosicion() const { return posicion_; }

    // The race whose riders, groups and checkpoints the values name; the current one when none is set.
    void setEstado(CEstadoCarrera* estado) { estado_ = estado; }

    // Picks a phrase of the type that builds with these variables; false (salida untouched) when none does.
    // Once the texts have had their room, building a message asks for no memory.
    bool construirMensaje(int tipo, int tiempoMs, const TVariablesMensaje& variables, CMensaje& salida);
    // Appends the text of a value; false (nothing appended) when it cannot be rendered.
    bool texto(const TValorMensaje& valor, std::string& salida);
    // Tenths of a second as a broadcaster writes a gap or a time: "45 seconds" under a minute (tenths only under a
    // second, "0.4 seconds"), else "4:19" or "1:02:10"; whole seconds are kept, as the timing does.
    std::string textoTiempo(int decimas) const;
    void anadirTiempo(int decimas, std::string& salida) const;

    int numFrases(int tipo) const;
    int numFrasesGrupo() const { return static_cast<int>(grupos_.size()); }
    const std::vector<std::pair<int, std::string>>& getTamanos() const { return tamanos_; }
    const std::vector<std::string>& getLugares() const { return lugares_; }
    const std::array<std::string, 6>& getTiempos() const { return tiempos_; }
    const std::vector<std::string>& getMotivos() const { return motivos_; }
    const std::vector<std::string>& getMetas() const { return metas_; }

    // Appends the word of a place (1-based): its own word, or past the list's other words the number and the last
    // word ("12" + "th"). False for a place below 1.
    bool textoLugar(int lugar, std::string& salida) const;

private:
    int parsear(const std::string& ruta, int& posicion);
    bool construirFrase(const TFrase& frase, const TVariablesMensaje& variables, std::string& salida);
    bool evaluar(const TElementoFrase& funcion, const TVariablesMensaje& variables, TValorMensaje& resultado);
    bool textoGrupo(int numero, std::string& salida);
    // Notes a name just written at the end of the message being built, from desde on.
    void anotarNombre(const std::string& salida, size_t desde);
    // The first size word whose number is at least the count, or the last one; the list must not be empty.
    const std::string& palabraTamano(int miembros) const;
    bool textoMeta(int indice, std::string& salida) const;
    CEstadoCarrera* estado() const;
    int siguienteAleatorio();

    std::array<std::vector<TFrase>, NUM_TIPOS_MENSAJE> frases_;
    std::vector<TFrase> grupos_;
    std::vector<std::pair<int, std::string>> tamanos_;
    std::vector<std::string> lugares_;
    std::array<std::string, 6> tiempos_;
    std::vector<std::string> motivos_;
    std::vector<std::string> metas_;
    int error_ = FM_NINGUNO;
    int posicion_ = 0;
    CSemillaAleatoria aleatorio_{1};
    CEstadoCarrera* estado_ = nullptr;

    // Scratch reused by every message, so that one built inside a race step asks for no memory.
    std::string texto_;
    // Where the names of riders, teams and course sections stand in texto_: a rule over the text leaves them be.
    std::vector<std::pair<size_t, size_t>> nombres_;
    // Only "group" gives back a group, whose number is read before its words evaluate anything over this.
    TValorMensaje resultado_;
    // A group phrase names no group, so a group's words are never built inside another group's.
    TVariablesMensaje variablesGrupo_;
    std::vector<std::pair<int, int>> orden_; // (overall place, index) of a group's riders
};

// Parses one phrase's text; FM_NINGUNO, FM_SENTENCE_ERROR or FM_BAD_FUNCTION_ERROR.
int parsearFrase(std::string_view texto, TFrase& frase);
