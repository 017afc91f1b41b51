/*
 * Turns race happenings into commentary messages. Handlers for bus events (splits, merges,
 * attacks, drop-offs, checkpoint crossings) and the periodic generators all end in publicar, which
 * reads the type table kTipos, drops disabled types and other teams' rider messages, binds each
 * argument to its slot's named variable, picks the subject, and has the phrase file write the text
 * into the next slot of a fixed ring of messages. The ring (primero_, numMensajes_), the
 * read-and-clear flags hayNuevos_ and hayAviso_, the publicados record and each generator's next
 * allowed tick are the shared state. The constructor subscribes to the bus and the destructor
 * unsubscribes; setEstado is optional, and comentarioPeriodico is meant to be called repeatedly as
 * the race runs.
 */
#include "race_ai/commentary/mensajeria.h"

#include <algorithm>
#include <utility>

#include "core/informe_error.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/comp_manager.h"
#include "race_ai/formations/comportamiento.h"
#include "race_ai/teams/equipo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/spine/ruta_datos.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_ai/referee/vigilante_etapa.h"

namespace {
// printf-style formats for reportarErrorFormato: the parse error takes the error's name and the
// tokenizer position, the type error the bad type number, the argument error the slot index and
// the type's name.
constexpr const char* ERROR_PARSEO = "ERROR DE PARSEO DEL FICHERO DE MENSAJES: %s POS %d";
constexpr const char* ERROR_TIPO = "TIPO DE MENSAJE ABSURDO %d EN MENSAJERIA";
constexpr const char* ERROR_ARGUMENTO = "ARGUMENTO %d DE TIPO ERRONEO EN MENSAJE %s";
constexpr const char* ERROR_SEPARACION =
    "TIPO DE SEPARACION ABSURDA EN  CMensajeria::TMensajesEventuales::eventoSeparacionGrupos";
constexpr const char* ERROR_FUSION = "TIPO ABSURDO DE FUSION EN CMensajeria::TMensajesEventuales::eventoFusionGrupos";

// A long mountain stage posts some 20 000 to 35 000 times (a climb that splits the bunch often, exhausted riders
// told one by one): the record's room is taken up front, so it never grows (and copies itself) inside a race step.
constexpr size_t RESERVA_PUBLICADOS = 1 << 16;
// Bounds on ritmoComparacion: velocidad takes them inclusively (1.2 counts as high),
// grupoMasGrande strictly (the largest group at exactly 1.2 is not told).
constexpr float RITMO_ALTO = 1.2f;
constexpr float RITMO_BAJO = 0.8f;
// Route points between the leading breakaway and the finish at or under which escapadaLlegando
// speaks.
constexpr int PUNTOS_LLEGADA_ESCAPADA = 2000;
// Race time of a tick: tick 350 gives 35 000 ms in the message.
constexpr int MS_POR_TICK = 100;

// Internal subject kinds, mapped onto TipoSujeto by publicar; S_NINGUNO leaves the pending set's
// subject fields untouched.
enum Sujeto { S_NINGUNO, S_CICLISTA, S_GRUPO, S_META, S_POSICION };

// One variable a type binds: the name a phrase refers to and the value kind an argument must have.
struct TVariableTipo {
    const char* nombre;
    int tipo;
};
// Slot i of variables binds argument i of publicar (a..e); a slot with a null name ignores its
// argument.
struct TTipoMensaje {
    std::array<TVariableTipo, 5> variables;
    int sujeto;
};

// Shared descriptors for the table; the phrase file's %VARIABLES% are looked up by these exact
// names.
constexpr TVariableTipo CYCLIST{"CYCLIST", VM_CICLISTA}, CYCLIST1{"CYCLIST1", VM_CICLISTA},
    CYCLIST2{"CYCLIST2", VM_CICLISTA}, GROUP{"GROUP", VM_GRUPO}, GROUP1{"GROUP1", VM_GRUPO}, GROUP2{"GROUP2", VM_GRUPO},
    CHECKPOINT{"CHECKPOINT", VM_META}, REASON{"REASON", VM_MOTIVO}, TIME{"TIME", VM_TIEMPO},
    BEST_TIME{"BEST_TIME", VM_TIEMPO}, TEAM{"TEAM", VM_EQUIPO};

// Variables bound by the arguments a, b, c, d, e of each type, and the kind of its subject.
const TTipoMensaje kTipos[NUM_TIPOS_MENSAJE] = {
    {{}, S_NINGUNO},                                                 // NONE
    {{GROUP, CYCLIST}, S_CICLISTA},                                  // INDIVIDUAL_ATTACK_START
    {{GROUP, CYCLIST1, CYCLIST2}, S_CICLISTA},                       // MULTIPLE_ATTACK_START
    {{GROUP, CYCLIST}, S_CICLISTA},                                  // INDIVIDUAL_ATTACK_SUCCESS
    {{GROUP1, GROUP2}, S_GRUPO},                                     // MULTIPLE_ATTACK_SUCCESS
    {{CYCLIST, GROUP}, S_CICLISTA},                                  // INDIVIDUAL_FALLBEHIND_START
    {{GROUP, CYCLIST1, CYCLIST2}, S_CICLISTA},                       // MULTIPLE_FALLBEHIND_START
    {{CYCLIST, GROUP}, S_CICLISTA},                                  // INDIVIDUAL_FALLBEHIND_SUCCESS
    {{GROUP1, GROUP2}, S_GRUPO},                                     // MULTIPLE_FALLBEHIND_SUCCESS
    {{GROUP, CHECKPOINT}, S_GRUPO},                                  // SPRINT_START
    {{GROUP, CHECKPOINT}, S_GRUPO},                                  // SPRINT_BEGIN_SPRINT
    {{GROUP1, GROUP2, REASON}, S_GRUPO},                             // GROUP_BREAK
    {{GROUP1, GROUP2}, S_GRUPO},                                     // GROUP_CONNECT_GROUP
    {{GROUP1, GROUP2}, S_GRUPO},                                     // GROUP_GETS_TO_GROUP
    {{CYCLIST1, CYCLIST2}, S_CICLISTA},                              // COUNTERCLOCK_CYCLIST_GETS_TO_CYCLIST
    {{CYCLIST1, CYCLIST2}, S_CICLISTA},                              // COUNTERCLOCK_CYCLIST_PASSES_CYCLIST
    {{GROUP, CHECKPOINT, TIME}, S_META},                             // GROUP_ARRIVING_FINISH_FIRST
    {{GROUP, CHECKPOINT, TIME, BEST_TIME}, S_META},                  // GROUP_ARRIVING_FINISH_AFTER
    {{GROUP, CHECKPOINT}, S_GRUPO},                                  // KILOMETER_CHECKPOINT_PASS
    {{GROUP, CHECKPOINT}, S_GRUPO},                                  // POINTS_CHECKPOINT_FIRST
    {{GROUP, CHECKPOINT, TIME}, S_GRUPO},                            // POINTS_CHECKPOINT_AFTER
    {{GROUP, CHECKPOINT}, S_GRUPO},                                  // MOUNTAIN_CHECKPOINT_FIRST
    {{GROUP, CHECKPOINT, TIME}, S_GRUPO},                            // MOUNTAIN_CHECKPOINT_AFTER
    {{GROUP, CHECKPOINT}, S_GRUPO},                                  // FOOD_CHECKPOINT
    {{CYCLIST}, S_META},                                             // COUNTER_CLOCK_PRESTART
    {{CYCLIST}, S_CICLISTA},                                         // COUNTER_CLOCK_START
    {{CHECKPOINT, CYCLIST, TIME}, S_CICLISTA},                       // COUNTER_CLOCK_CHECKPOINT_BEST_TIME
    {{CHECKPOINT, CYCLIST1, TIME, CYCLIST2, BEST_TIME}, S_CICLISTA}, // COUNTER_CLOCK_CHECKPOINT
    {{CYCLIST, TIME, BEST_TIME, CHECKPOINT}, S_META},                // COUNTER_CLOCK_END
    {{CYCLIST, TIME, CHECKPOINT}, S_META},                           // COUNTER_CLOCK_END_BEST_TIME
    {{}, S_NINGUNO},                                                 // FALL
    {{CYCLIST}, S_POSICION},                                         // RETIREMENT
    {{CYCLIST1, CYCLIST2}, S_CICLISTA},                              // TIME_DIFFERENCES_CYCLIST_CYCLIST
    {{CYCLIST, GROUP}, S_CICLISTA},                                  // TIME_DIFFERENCES_CYCLIST_GROUP
    {{GROUP1, GROUP2}, S_GRUPO},                                     // TIME_DIFFERENCES_GROUP_GROUP
    {{GROUP}, S_GRUPO},                                              // TERRAIN_GROUP_CLIMBING_UP
    {{GROUP}, S_GRUPO},                                              // TERRAIN_GROUP_CLIMBING_DOWN
    {{GROUP}, S_GRUPO},                                              // TERRAIN_GROUP_PLAIN
    {{TEAM, GROUP}, S_GRUPO},                                        // TEAM_CARRYING_GROUP
    {{GROUP}, S_GRUPO},                                              // HIGH_SPEED
    {{GROUP}, S_GRUPO},                                              // LOW_SPEED
    {{GROUP}, S_GRUPO},                                              // MAIN_GROUP_HIGH_SPEED
    {{GROUP1, GROUP2}, S_GRUPO},                                     // BREAKAWAY_ARRIVING_FINISH
    {{CYCLIST1, CYCLIST2, TIME}, S_CICLISTA},                        // VIRTUAL_LIDER_GENERAL
    {{CYCLIST, GROUP}, S_CICLISTA},                                  // ORDER_ATTACK_FAIL
    {{CYCLIST, GROUP1, GROUP2}, S_CICLISTA},                         // ORDER_ATTACK_SUCCESS
    {{CYCLIST1, CYCLIST2, GROUP1, GROUP2}, S_CICLISTA},              // ORDER_WATCH_FAIL
    {{CYCLIST1, CYCLIST2, GROUP1, GROUP2}, S_CICLISTA},              // ORDER_HELP_FAIL
    {{CYCLIST, GROUP1, GROUP2}, S_CICLISTA},                         // ORDER_FALLBEHIND_SUCCESS
    {{CYCLIST, GROUP}, S_CICLISTA},                                  // ORDER_COLLABORATE_FAIL
    {{CYCLIST, GROUP}, S_CICLISTA},                                  // ORDER_NO_COLLABORATE_FAIL
    {{CYCLIST, GROUP}, S_CICLISTA},                                  // ORDER_WATCH_FOR_BREAKAWAYS_FAIL
    {{CYCLIST, GROUP}, S_CICLISTA},                                  // ORDER_CARRY_GROUP_FAIL
    {{CYCLIST, GROUP}, S_CICLISTA},                                  // ORDER_CARRY_GROUP_SUCCESS
    {{CYCLIST, GROUP}, S_CICLISTA},                                  // ORDER_CARRY_GROUP_END
    {{CYCLIST, GROUP}, S_CICLISTA},                                  // STATE_TIRED_SUFFERING
    {{CYCLIST, GROUP}, S_CICLISTA},                                  // STATE_TIRED_EXTENUATED
    {{CYCLIST, GROUP}, S_CICLISTA},                                  // STATE_ENERGY_LOW
    {{CYCLIST, GROUP}, S_CICLISTA},                                  // STATE_ENERGY_MINIMAL
    {{CYCLIST, GROUP}, S_CICLISTA},                                  // STATE_CONTROL_GROUP_GET_TO
    {{CYCLIST, GROUP}, S_CICLISTA},                                  // STATE_CONTROL_GROUP_LEFT
    {{CYCLIST, GROUP}, S_CICLISTA},                                  // REACTION_TIRED_DROPBACK
    {{CYCLIST, GROUP}, S_CICLISTA},                                  // REACTION_TIRED_FALLBEHIND
    {{CYCLIST, GROUP}, S_CICLISTA},                                  // REACTION_ATTACK_POSIBILITY
    {{CYCLIST, GROUP}, S_CICLISTA},                                  // REACTION_EXTENUATION_LOWERING_TARGET_EFFORT
};

// Orders, states and reactions of one rider: only the player's team hears of them unless "mensajes_todos".
constexpr int PRIMER_TIPO_EQUIPO = ORDER_ATTACK_FAIL;

// Periodic generators, in table order.
enum Generador {
    // Index order is what siguienteGenerador_ and generar use; comentarioPeriodico walks the list
    // cyclically from a random start.
    G_DIF_CICLISTAS,
    G_DIF_CICLISTA_GRUPO,
    G_DIF_GRUPOS,
    G_SUBIENDO,
    G_BAJANDO,
    G_LLANO,
    G_EQUIPO,
    G_VELOCIDAD_ALTA,
    G_VELOCIDAD_BAJA,
    G_GRUPO_MAYOR_RAPIDO,
    G_ESCAPADA_LLEGANDO,
    // generar has no case for G_NINGUNO and returns false for it.
    G_NINGUNO,
};

// The group's pace as its navigation compares it, the value RITMO_ALTO and RITMO_BAJO are measured
// against.
float ritmo(const CGrupo& g)
{
    return g.nav.ritmoComparacion();
}

// The group's front member, or nullptr for a null or empty group; a nullptr argument becomes
// VM_NULO and its variable stays unbound.
const CCiclista* primerCiclista(const CGrupo* g)
{
    return g && !g->miembros.empty() ? g->miembros.front() : nullptr;
}

// The stage watcher's terrain decides when there is a watcher; otherwise the context's stage type;
// false with neither.
bool esContrarreloj(const CEstadoCarrera& e)
{
    if (const CVigilanteEtapa* v = e.getVigilante())
        return v->getTerreno() == TerrenoEtapa::CONTRARRELOJ;
    const CInterfazContextoCarrera* ctx = e.getContexto();
    return ctx && ctx->getTipoEtapa() == static_cast<int>(TipoEtapa::CONTRARRELOJ);
}
} // namespace

// Exposes slot i of a type's variables; false for a type or slot out of range or an empty slot,
// with nombre and tipoValor left as they were.
bool variableDeMensaje(int tipo, int i, const char*& nombre, int& tipoValor)
{
    if (tipo < 0 || tipo >= NUM_TIPOS_MENSAJE || i < 0 || i >= 5)
        return false;
    const TVariableTipo& v = kTipos[tipo].variables[static_cast<size_t>(i)];
    if (!v.nombre)
        return false;
    nombre = v.nombre;
    tipoValor = v.tipo;
    return true;
}

// Each pointer constructor gives its kind and number (rider number, group number, team index), or
// VM_NULO with -1 for nullptr, which publicar skips.
TArgMensaje::TArgMensaje(const CCiclista* c) : tipo(c ? VM_CICLISTA : VM_NULO), valor(c ? c->numero : -1)
{
}
TArgMensaje::TArgMensaje(const CGrupo* g) : tipo(g ? VM_GRUPO : VM_NULO), valor(g ? g->numero : -1)
{
}
TArgMensaje::TArgMensaje(const EQUIPO* e) : tipo(e ? VM_EQUIPO : VM_NULO), valor(e ? e->indice : -1)
{
}

// The path found by rutaDatos is used when there is one, else directory and file name joined.
CMensajeria::CMensajeria(std::string dir, std::string nombre, int equipo, bool comentarTodos)
    : directorio(std::move(dir)), fichero(std::move(nombre)), equipoJugador(equipo), todos(comentarTodos)
{
    std::string ruta;
    if (!rutaDatos(directorio, fichero, ruta))
        ruta = unirRuta(directorio, fichero);
    fichero_ = std::make_unique<CFicheroMensajes>(ruta);
    // A parse error is reported but the object stays usable with whatever sections were read
    // before the error.
    if (fichero_->getError() != FM_NINGUNO)
        reportarErrorFormato(ERROR_PARSEO, nombreErrorMensajes(fichero_->getError()), fichero_->getPosicion());
    // Each ring slot gets its text room up front, so building into a slot does not allocate for
    // usual lengths.
    for (CMensaje& m : mensajes_)
        m.texto.reserve(CMensaje::RESERVA_TEXTO);
    publicados.reserve(RESERVA_PUBLICADOS);
    // Every type starts enabled and none raises a warning.
    habilitado_.fill(true);
    aviso_.fill(false);
    // Only these five event kinds reach procesarEvento; the destructor's desuscribir removes this
    // listener from the bus.
    for (int t : {SEP_GRUPO, ANTES_FUS_GRUPOS, ATAQUE, DESCUELGUE, LLEGADA_GRUPO})
        busEventosIA().suscribirTipo(this, t);
}

CMensajeria::~CMensajeria()
{
    busEventosIA().desuscribir(this);
}

// The phrase file gets the same race, so riders and groups named in a message resolve against the
// race it was built for.
void CMensajeria::setEstado(CEstadoCarrera* e)
{
    estado_ = e;
    fichero_->setEstado(e);
}

// With no race set, the current race instance stands in, read afresh on each call.
CEstadoCarrera* CMensajeria::estado() const
{
    return estado_ ? estado_ : CEstadoCarrera::getInstanciaActual();
}

int CMensajeria::siguienteAleatorio()
{
    return aleatorio_.siguiente();
}

// Out-of-range types are ignored here and in the other switches below.
void CMensajeria::desactivarTipo(int tipo)
{
    if (tipo >= 0 && tipo < NUM_TIPOS_MENSAJE)
        habilitado_[static_cast<size_t>(tipo)] = false;
}

bool CMensajeria::habilitado(int tipo) const
{
    return tipo >= 0 && tipo < NUM_TIPOS_MENSAJE && habilitado_[static_cast<size_t>(tipo)];
}

void CMensajeria::activarAviso(int tipo)
{
    if (tipo >= 0 && tipo < NUM_TIPOS_MENSAJE)
        aviso_[static_cast<size_t>(tipo)] = true;
}

void CMensajeria::desactivarAviso(int tipo)
{
    if (tipo >= 0 && tipo < NUM_TIPOS_MENSAJE)
        aviso_[static_cast<size_t>(tipo)] = false;
}

bool CMensajeria::aviso(int tipo) const
{
    return tipo >= 0 && tipo < NUM_TIPOS_MENSAJE && aviso_[static_cast<size_t>(tipo)];
}

// Read and clear: true at most once after any run of successful publications, false again until
// the next one.
bool CMensajeria::hayNuevos()
{
    return std::exchange(hayNuevos_, false);
}
bool CMensajeria::hayAviso()
{
    return std::exchange(hayAviso_, false);
}

// i = 0 is the newest message. With primero_ = 3 and numMensajes_ = 5 (ring large enough), i = 0
// reads slot 7 and i = 4 slot 3, the oldest.
const CMensaje* CMensajeria::getMensaje(int i) const
{
    if (i < 0 || i >= numMensajes_)
        return nullptr;
    return &mensajes_[static_cast<size_t>((primero_ + numMensajes_ - 1 - i) % MAX_MENSAJES)];
}

// Arguments are positional against the type's slots; unused ones default to null and are skipped.
bool CMensajeria::publicar(TipoMensaje t, TArgMensaje a, TArgMensaje b, TArgMensaje c, TArgMensaje d, TArgMensaje e)
{
    const int tipo = t;
    if (tipo < 0 || tipo >= NUM_TIPOS_MENSAJE) {
        reportarErrorFormato(ERROR_TIPO, tipo);
        return false;
    }
    // A disabled type returns before anything is recorded.
    if (!habilitado_[static_cast<size_t>(tipo)])
        return false;
    // The warning flag is raised even when the message is later filtered out or fails to build.
    if (aviso_[static_cast<size_t>(tipo)])
        hayAviso_ = true;
    const std::array<TArgMensaje, 5> args = {a, b, c, d, e};
    const TTipoMensaje& info = kTipos[tipo];
    {
        // publicados records the type with the first rider argument in a bound slot (-1 if none),
        // also for messages later filtered or not built.
        int ciclista = -1;
        for (size_t i = 0; i < args.size() && ciclista < 0; ++i)
            if (info.variables[i].nombre && args[i].tipo == VM_CICLISTA)
                ciclista = args[i].valor;
        publicados.push_back({tipo, ciclista});
    }
    CEstadoCarrera* estado = this->estado();
    if (tipo >= PRIMER_TIPO_EQUIPO && !todos) {
        const CCiclista* ciclista = estado && a.tipo == VM_CICLISTA ? estado->getCiclista(a.valor) : nullptr;
        const int equipo = ciclista && ciclista->equipo ? ciclista->equipo->indice : -1;
        if (!ciclista || equipo != equipoJugador)
            return false;
    }

    // Emptied before and after each build, so no variable of one message leaks into the next.
    pendiente_.vaciar();
    for (size_t i = 0; i < args.size(); ++i) {
        const TVariableTipo& v = info.variables[i];
        if (!v.nombre || args[i].tipo == VM_NULO)
            continue;
        // An argument of the wrong kind is reported and left out; the phrase may still build
        // without it.
        if (args[i].tipo != v.tipo) {
            reportarErrorFormato(ERROR_ARGUMENTO, static_cast<int>(i), nombreTipoMensaje(tipo));
            continue;
        }
        pendiente_.agregar(v.nombre, {args[i].tipo, args[i].valor, {}});
    }
    // The subject: the first variable of the subject's kind.
    auto primero = [&](int tipoValor) {
        for (int i = 0; i < pendiente_.num(); ++i)
            if (pendiente_.get(i).valor.tipo == tipoValor)
                return pendiente_.get(i).valor.valor;
        return -1;
    };
    // E.g. GROUP_BREAK binds GROUP1, GROUP2 and REASON; its subject is GROUP1's number, the first
    // group variable.
    switch (info.sujeto) {
    case S_CICLISTA:
        pendiente_.tipoSujeto = SUJETO_CICLISTA;
        pendiente_.idSujeto = primero(VM_CICLISTA);
        break;
    case S_GRUPO:
        pendiente_.tipoSujeto = SUJETO_GRUPO;
        pendiente_.idSujeto = primero(VM_GRUPO);
        break;
    case S_META:
        pendiente_.tipoSujeto = SUJETO_META;
        pendiente_.idSujeto = primero(VM_META);
        break;
    // Position subject: the rider's absolute route point, -1 when the rider cannot be found.
    case S_POSICION: {
        const CCiclista* ciclista = estado ? estado->getCiclista(primero(VM_CICLISTA)) : nullptr;
        pendiente_.tipoSujeto = SUJETO_POSICION;
        pendiente_.idSujeto =
            ciclista ? estado->getTabla().puntoAbsoluto(ciclista->gpos.segmento, ciclista->gpos.desplazamiento) : -1;
        break;
    }
    default:
        break;
    }

    // Race time in ms, 0 when there is no race.
    const int ms = (estado ? estado->getTick() : 0) * MS_POR_TICK;
    // The next free slot, or the oldest when the ring is full; a message that cannot be built leaves it as it was.
    CMensaje& m = mensajes_[static_cast<size_t>((primero_ + numMensajes_) % MAX_MENSAJES)];
    // Built straight into the ring slot; on failure the slot keeps its old text and the ring does
    // not move.
    const bool hecho = fichero_->construirMensaje(tipo, ms, pendiente_, m);
    pendiente_.vaciar();
    if (!hecho)
        return false;
    // A full ring advances primero_, so the slot just written replaces the oldest message.
    if (numMensajes_ < MAX_MENSAJES)
        ++numMensajes_;
    else
        primero_ = (primero_ + 1) % MAX_MENSAJES;
    hayNuevos_ = true;
    // The listener gets the ring slot itself; its contents are overwritten once the ring wraps
    // back to that slot.
    if (oyente_)
        oyente_(m);
    return true;
}

// Short form by rider number: when the type's second slot is a group, the rider's current group
// fills it; an unknown rider leaves both null and the type check is still done by publicar.
void CMensajeria::publicar(int tipo, int ciclista)
{
    const CEstadoCarrera* e = estado();
    const CCiclista* c = e ? e->getCiclista(ciclista) : nullptr;
    TArgMensaje grupo;
    if (tipo >= 0 && tipo < NUM_TIPOS_MENSAJE && kTipos[tipo].variables[1].tipo == VM_GRUPO && c)
        grupo = c->grupo;
    publicar(static_cast<TipoMensaje>(tipo), TArgMensaje::ciclista(ciclista), grupo);
}

// ---- Events ----

void CMensajeria::procesarEvento(const PEventoIA& evento)
{
    // A null event is ignored.
    if (!evento)
        return;
    // Each cast relies on the event's tipo matching its concrete class.
    switch (evento->tipo) {
    case SEP_GRUPO:
        eventoSeparacion(static_cast<const CEventoSeparacion&>(*evento));
        break;
    case ANTES_FUS_GRUPOS:
        eventoFusion(static_cast<const CEventoFusion&>(*evento));
        break;
    case ATAQUE:
    case DESCUELGUE:
        eventoComportamiento(static_cast<const CEventoComportamiento&>(*evento));
        break;
    case LLEGADA_GRUPO:
        eventoLlegada(static_cast<const CEventoLlegada&>(*evento));
        break;
    default:
        break;
    }
}

// A split leaves the riders of the front part in the new group, ahead of the group that split. An attack or a cut:
// the group that split is GROUP1 (or GROUP), the new one GROUP2 (or the lone rider). Riders dropped: they are the
// group that split, now behind (the lone rider, or GROUP2), and the new group rides on (GROUP, or GROUP1).
void CMensajeria::eventoSeparacion(const CEventoSeparacion& ev)
{
    const CGrupo* viejo = ev.grupo;
    const CGrupo* nuevo = ev.nuevo;
    // A one-rider new group is told as a lone attacker, anything larger as a group.
    const bool solo = nuevo && nuevo->numMiembros() == 1;
    // A one-rider old group means a single rider dropped off.
    const bool soloDetras = viejo && viejo->numMiembros() == 1;
    switch (ev.tipoSeparacion) {
    case SEP_CORTE:
        // ev.uno is passed as the index of the reason word.
        publicar(GROUP_BREAK, viejo, nuevo, TArgMensaje::motivo(ev.uno));
        break;
    case SEP_ATAQUE:
        if (solo)
            publicar(INDIVIDUAL_ATTACK_SUCCESS, viejo, primerCiclista(nuevo));
        else
            publicar(MULTIPLE_ATTACK_SUCCESS, viejo, nuevo);
        break;
    case SEP_DESCOLGARSE:
        if (soloDetras)
            publicar(INDIVIDUAL_FALLBEHIND_SUCCESS, primerCiclista(viejo), nuevo);
        else
            publicar(MULTIPLE_FALLBEHIND_SUCCESS, nuevo, viejo);
        break;
    case SEP_REBASAR:
        publicar(COUNTERCLOCK_CYCLIST_PASSES_CYCLIST, primerCiclista(nuevo), primerCiclista(viejo));
        break;
    case SEP_OTRO:
        break;
    default:
        reportarError(ERROR_SEPARACION);
        break;
    }
}

// The rear group (the one that stays) is GROUP1, the front group GROUP2.
void CMensajeria::eventoFusion(const CEventoFusion& ev)
{
    switch (ev.tipoFusion) {
    case FUS_CONECTAR:
        publicar(GROUP_CONNECT_GROUP, ev.queda, ev.absorbido);
        break;
    case FUS_ALCANZAR:
        publicar(GROUP_GETS_TO_GROUP, ev.queda, ev.absorbido);
        break;
    case FUS_DOBLAR:
        // Catching in a time trial names the lead riders of both groups: the one staying catches
        // the one absorbed.
        publicar(COUNTERCLOCK_CYCLIST_GETS_TO_CYCLIST, primerCiclista(ev.queda), primerCiclista(ev.absorbido));
        break;
    case FUS_OTRO:
        break;
    default:
        reportarError(ERROR_FUSION);
        break;
    }
}

void CMensajeria::eventoComportamiento(const CEventoComportamiento& ev)
{
    const GComp* comp = ev.comportamiento;
    const size_t n = comp ? comp->miembros.size() : 0;
    // Riders who make up their whole group have nobody to attack or to lose contact with: "X attacks from X".
    if (!ev.grupo || ev.grupo->miembros.size() <= n)
        return;
    // Only the first two behaviour members are named; three or more attackers still give the
    // multiple message with two names.
    const CCiclista* uno = n > 0 ? comp->miembros[0]->ciclista : nullptr;
    const CCiclista* dos = n > 1 ? comp->miembros[1]->ciclista : nullptr;
    if (ev.tipo == ATAQUE) {
        if (n > 1)
            publicar(MULTIPLE_ATTACK_START, ev.grupo, uno, dos);
        else
            publicar(INDIVIDUAL_ATTACK_START, ev.grupo, uno);
    } else {
        if (n > 1)
            publicar(MULTIPLE_FALLBEHIND_START, ev.grupo, uno, dos);
        else
            publicar(INDIVIDUAL_FALLBEHIND_START, uno, ev.grupo);
    }
}

// A checkpoint passed. Times are the passages' own (tenths from each rider's start), sorted: the group's first
// passage is its time and its rider, the checkpoint's first the best time. The group is first, or sets a new best
// time, only when it holds the checkpoint's first passage; the event's flag (the first crossing to close there,
// or one that changed the first passage) may name a group that crossed behind the best, which would then be
// announced as a best time slower than one already given, or told it is "00:00:00 down".
void CMensajeria::eventoLlegada(const CEventoLlegada& ev)
{
    CEstadoCarrera* e = estado();
    const CVigilanteEtapa* v = e ? e->getVigilante() : nullptr;
    // No watcher, no group or a checkpoint index out of range: nothing to tell.
    if (!v || !ev.grupo || ev.meta < 0 || ev.meta >= v->numMetas())
        return;
    const TMetaVigilada& meta = v->getMeta(ev.meta);
    const std::vector<TPaso>& pasos = v->getPasos(ev.meta);
    // The group's first passage: the earliest timed rider who is now a member of the group.
    auto propio = std::find_if(pasos.begin(), pasos.end(), [&](const TPaso& p) {
        const CCiclista* c = e->getCiclista(p.ciclista);
        return c && c->grupo == ev.grupo;
    });
    if (propio == pasos.end())
        return; // nobody of the group has been timed there: nothing to tell
    // Seconds in the passage become tenths rounded to nearest: 1234.6 gives 1235.
    auto decimas = [](const TPaso& p) { return static_cast<int>(p.tiempo + 0.5); };
    // First means the group holds the checkpoint's earliest passage.
    const bool primero = propio == pasos.begin();
    const int tiempo = decimas(*propio);
    const int mejor = decimas(pasos.front());
    const CCiclista* cabeza = e->getCiclista(propio->ciclista);
    const CCiclista* mejorCiclista = e->getCiclista(pasos.front().ciclista);
    const TArgMensaje m = TArgMensaje::meta(ev.meta);
    const bool contrarreloj = v->getTerreno() == TerrenoEtapa::CONTRARRELOJ;
    switch (meta.tipo) {
    case LLEGADA:
        if (contrarreloj && primero)
            publicar(COUNTER_CLOCK_END_BEST_TIME, cabeza, TArgMensaje::tiempo(tiempo), m);
        else if (contrarreloj)
            publicar(COUNTER_CLOCK_END, cabeza, TArgMensaje::tiempo(tiempo), TArgMensaje::tiempo(mejor), m);
        else if (primero)
            publicar(GROUP_ARRIVING_FINISH_FIRST, ev.grupo, m, TArgMensaje::tiempo(tiempo));
        else
            publicar(GROUP_ARRIVING_FINISH_AFTER, ev.grupo, m, TArgMensaje::tiempo(tiempo), TArgMensaje::tiempo(mejor));
        break;
    // Intermediate time checks are told only in time trials.
    case PUNTO_DE_CRONOMETRAJE:
        if (!contrarreloj)
            break;
        if (primero)
            publicar(COUNTER_CLOCK_CHECKPOINT_BEST_TIME, m, cabeza, TArgMensaje::tiempo(tiempo));
        else
            publicar(COUNTER_CLOCK_CHECKPOINT, m, cabeza, TArgMensaje::tiempo(tiempo), mejorCiclista,
                TArgMensaje::tiempo(mejor));
        break;
    // Kilometre markers are told for any group that crosses.
    case KILOMETRO_1:
    case KILOMETROS_5:
    case KILOMETROS_10:
    case KILOMETROS_20:
        publicar(KILOMETER_CHECKPOINT_PASS, ev.grupo, m);
        break;
    case AVITUALLAMIENTO:
        publicar(FOOD_CHECKPOINT, ev.grupo, m);
        break;
    case SPRINT_ESPECIAL:
        if (primero)
            publicar(POINTS_CHECKPOINT_FIRST, ev.grupo, m);
        else
            publicar(POINTS_CHECKPOINT_AFTER, ev.grupo, m, TArgMensaje::tiempo(tiempo - mejor));
        break;
    case PUERTO_CATEGORIA_ESPECIAL:
    case PUERTO_DE_PRIMERA:
    case PUERTO_DE_SEGUNDA:
    case PUERTO_DE_TERCERA:
    case PUERTO_DE_CUARTA:
        if (primero)
            publicar(MOUNTAIN_CHECKPOINT_FIRST, ev.grupo, m);
        else
            publicar(MOUNTAIN_CHECKPOINT_AFTER, ev.grupo, m, TArgMensaje::tiempo(tiempo - mejor));
        break;
    default:
        break;
    }
}

// ---- Periodic commentary ----

void CMensajeria::comentarioPeriodico()
{
    // Counts every call, including those that publish nothing.
    ++comentariosPeriodicos;
    CEstadoCarrera* e = estado();
    // The group count check also keeps terreno and velocidad from taking a remainder by zero.
    if (!e || esContrarreloj(*e) || e->getGroupManager().numGrupos() == 0)
        return;
    const int tick = e->getTick();
    // A random starting generator, so the order of tries changes from call to call.
    const int inicio = siguienteAleatorio() % NUM_GENERADORES;
    for (int k = 0; k < NUM_GENERADORES; ++k) {
        const int i = (inicio + k) % NUM_GENERADORES;
        // A generator still waiting out its pause is passed over.
        if (tick < siguienteGenerador_[static_cast<size_t>(i)])
            continue;
        if (generar(i, *e)) {
            // At most one message per call; only the generator that published is paused, so one
            // that found nothing can try again next call.
            siguienteGenerador_[static_cast<size_t>(i)] = tick + ESPERA_GENERADOR;
            return;
        }
    }
}

bool CMensajeria::generar(int generador, CEstadoCarrera& e)
{
    // Signs for terreno: 1 climbing, -1 descending, 0 flat.
    switch (generador) {
    case G_DIF_CICLISTAS:
    case G_DIF_CICLISTA_GRUPO:
    case G_DIF_GRUPOS:
        return diferencias(generador, e);
    case G_SUBIENDO:
        return terreno(1, e);
    case G_BAJANDO:
        return terreno(-1, e);
    case G_LLANO:
        return terreno(0, e);
    case G_EQUIPO:
        return equipoTirando(e);
    case G_VELOCIDAD_ALTA:
        return velocidad(true, e);
    case G_VELOCIDAD_BAJA:
        return velocidad(false, e);
    case G_GRUPO_MAYOR_RAPIDO:
        return grupoMasGrande(e);
    case G_ESCAPADA_LLEGANDO:
        return escapadaLlegando(e);
    default:
        return false;
    }
}

// From the rear, the last (frontmost) lone riders and groups of more than one rider. Of two lone riders or two groups
// the first argument is the one ahead; the frontmost lone rider may be ahead of the frontmost group or behind it, and
// the phrase tells which (a lead or a deficit).
bool CMensajeria::diferencias(int generador, CEstadoCarrera& e)
{
    const CGroupManager& gm = e.getGroupManager();
    const CGrupo *solo1 = nullptr, *solo2 = nullptr, *grupo1 = nullptr, *grupo2 = nullptr; // 1: frontmost
    // Groups run rear to front, so the last single and multi-rider groups seen are the frontmost.
    // Sizes by index [5, 1, 8, 1] give solo1 = 3, solo2 = 1, grupo1 = 2, grupo2 = 0.
    for (int i = 0; i < gm.numGrupos(); ++i) {
        const CGrupo* g = gm.getGrupo(i);
        if (g->numMiembros() == 1) {
            solo2 = solo1;
            solo1 = g;
        } else if (g->numMiembros() > 1) {
            grupo2 = grupo1;
            grupo1 = g;
        }
    }
    const CGrupo *uno = nullptr, *otro = nullptr;
    TipoMensaje tipo = TIME_DIFFERENCES_GROUP_GROUP;
    if (generador == G_DIF_CICLISTAS) {
        uno = solo1, otro = solo2, tipo = TIME_DIFFERENCES_CYCLIST_CYCLIST;
    } else if (generador == G_DIF_CICLISTA_GRUPO) {
        uno = solo1, otro = grupo1, tipo = TIME_DIFFERENCES_CYCLIST_GROUP;
    } else {
        uno = grupo1, otro = grupo2;
    }
    // Missing either side, or a gap under 1 in the manager's measure, tells nothing.
    if (!uno || !otro || gm.diferenciaTiempo(uno, otro) < 1)
        return false;
    switch (tipo) {
    case TIME_DIFFERENCES_CYCLIST_CYCLIST:
        return publicar(tipo, primerCiclista(uno), primerCiclista(otro));
    case TIME_DIFFERENCES_CYCLIST_GROUP:
        return publicar(tipo, primerCiclista(uno), otro);
    default:
        return publicar(tipo, uno, otro);
    }
}

bool CMensajeria::terreno(int signo, CEstadoCarrera& e)
{
    const CGroupManager& gm = e.getGroupManager();
    const CTablaRecorrido& tabla = e.getTabla();
    const int n = gm.numGrupos();
    // A random starting group so the same group is not always named; groups on an invalid segment
    // are skipped.
    const int inicio = siguienteAleatorio() % n;
    for (int k = 0; k < n; ++k) {
        const CGrupo* g = gm.getGrupo((inicio + k) % n);
        if (!tabla.valido(g->POS.segmento))
            continue;
        const float p = tabla.tramo(g->POS.segmento).pendiente;
        // Flat means a slope of exactly zero.
        if ((signo > 0 && p > 0.0f) || (signo < 0 && p < 0.0f) || (signo == 0 && p == 0.0f)) {
            const TipoMensaje t = signo > 0   ? TERRAIN_GROUP_CLIMBING_UP
                                  : signo < 0 ? TERRAIN_GROUP_CLIMBING_DOWN
                                              : TERRAIN_GROUP_PLAIN;
            return publicar(t, g);
        }
    }
    return false;
}

// From the leading group back: a team holding the two front places of a group is carrying it.
bool CMensajeria::equipoTirando(CEstadoCarrera& e)
{
    const CGroupManager& gm = e.getGroupManager();
    // Starts at the last index, the leading group.
    for (int i = gm.numGrupos() - 1; i >= 0; --i) {
        const CGrupo* g = gm.getGrupo(i);
        // At least three riders, which also guarantees segundo is set below.
        if (g->numMiembros() < 3)
            continue;
        const CCiclista *primero = nullptr, *segundo = nullptr;
        for (const CCiclista* c : g->miembros) {
            // Lowest fila is the front; on a tie the rider met first keeps the better place.
            if (!primero || c->fila < primero->fila) {
                segundo = primero;
                primero = c;
            } else if (!segundo || c->fila < segundo->fila) {
                segundo = c;
            }
        }
        // If publishing fails (e.g. the type is disabled) the next group back is tried.
        if (primero->equipo && primero->equipo == segundo->equipo && publicar(TEAM_CARRYING_GROUP, primero->equipo, g))
            return true;
    }
    return false;
}

bool CMensajeria::velocidad(bool alta, CEstadoCarrera& e)
{
    const CGroupManager& gm = e.getGroupManager();
    const int n = gm.numGrupos();
    const int inicio = siguienteAleatorio() % n;
    for (int k = 0; k < n; ++k) {
        const CGrupo* g = gm.getGrupo((inicio + k) % n);
        // First group from the random start whose pace meets the bound, inclusive on both sides.
        if (alta ? ritmo(*g) >= RITMO_ALTO : ritmo(*g) <= RITMO_BAJO)
            return publicar(alta ? HIGH_SPEED : LOW_SPEED, g);
    }
    return false;
}

bool CMensajeria::grupoMasGrande(CEstadoCarrera& e)
{
    const CGroupManager& gm = e.getGroupManager();
    const CGrupo* mayor = nullptr;
    // Largest by member count; on a tie the rearmost stays.
    for (int i = 0; i < gm.numGrupos(); ++i)
        if (!mayor || gm.getGrupo(i)->numMiembros() > mayor->numMiembros())
            mayor = gm.getGrupo(i);
    return mayor && ritmo(*mayor) > RITMO_ALTO && publicar(HIGH_SPEED, mayor);
}

bool CMensajeria::escapadaLlegando(CEstadoCarrera& e)
{
    const CGroupManager& gm = e.getGroupManager();
    const int n = gm.numGrupos();
    if (n < 2)
        return false;
    // The leading group counts only when its front rider's behaviour type is CP_ESCAPADOS.
    const CGrupo* cabeza = gm.getGrupo(n - 1);
    const CCiclista* c = primerCiclista(cabeza);
    if (!c || e.getCompManager().getTipo(c) != CP_ESCAPADOS)
        return false;
    const CVigilanteEtapa* v = e.getVigilante();
    // The finish is the last checkpoint's point, or the route's total points without checkpoints.
    const int llegada = v && v->numMetas() > 0 ? v->getMeta(v->numMetas() - 1).punto : e.getTabla().totalPuntos();
    // Finish at 150 000 and the head at 148 500 leave 1 500 points, within 2 000, so it is told.
    if (llegada - e.getTabla().puntoAbsoluto(cabeza->POS) > PUNTOS_LLEGADA_ESCAPADA)
        return false;
    // GROUP2 is the group right behind the breakaway.
    return publicar(BREAKAWAY_ARRIVING_FINISH, cabeza, gm.getGrupo(n - 2));
}
