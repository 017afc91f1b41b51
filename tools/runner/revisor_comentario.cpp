/*
 * Checks a race's commentary against what the race shows, message by message. The first observar()
 * subscribes to group merges and arrivals, indexes the riders' names and the message file's place,
 * size and time words, reads every message already written, and installs a listener on the
 * messaging. From then on each message is checked as it is written (names, groups, who is ahead)
 * and queued. The next observar() runs the later checks that need the passages at a line (best
 * times, winners, "all together"), then clears the queue and the merges recorded since the last
 * call.
 */
#include "tools/runner/revisor_comentario.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "race_ai/commentary/fichero_mensajes.h"
#include "race_ai/commentary/mensajeria.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_ai/referee/vigilante_etapa.h"
#include "tools/runner/texto.h"

namespace {
// A message's time is in milliseconds; dividing by this gives the tick that a recorded merge
// carries, so the two can be matched.
constexpr int MS_POR_TICK = 100;
// So two times are close when they differ by at most one tenth.
constexpr int TOLERANCIA_DECIMAS = 1; // a time is rounded to tenths once when written
constexpr int DECIMAS_SEGUNDO = 10;   // a gap of a second or more is told in whole seconds
// Searched as plain substrings of a message's text, with no word boundaries.
constexpr const char* JUNTOS = "all together";
constexpr const char* SPRINTERS = "sprinters";

// How the default phrases of a type that tells who is ahead read. {A}, {B}, {C}: a rider or a group, named as the
// commentary names them; {T}: a time; {*}: any other words. What each reading says, by letters:
// "A>B" A rides ahead of B; "A@B" rider A rides in group B; "A^" A's group was first over the message's line;
// "Av" A's group crossed it behind the first, {T} down.
struct TLectura {
    // The message type the reading belongs to; a type with no entry here is not read for who is
    // ahead.
    int tipo;
    const char* plantilla;
    const char* dice;
};
// The readings of one type are tried in this order and the first that fits the whole text wins. An
// empty "dice" still counts the message as read (it never goes to sinLeer) but checks nothing.
constexpr TLectura kLecturas[] = {
    {INDIVIDUAL_ATTACK_START, "And here's an attack: {A} goes clear of {B}!", "A@B"},
    {INDIVIDUAL_ATTACK_START, "{A} is out of the saddle and away from {B}!", "A@B"},
    {INDIVIDUAL_ATTACK_START, "{A} jumps away from {B}, and that's a real acceleration.", "A@B"},
    {INDIVIDUAL_ATTACK_START, "{A} tries his luck with {*} km to go!", ""},
    {MULTIPLE_ATTACK_START, "{A} and {B} go together from {C}!", "A@C B@C"},
    {MULTIPLE_ATTACK_START, "A move from {C}: {A} kicks, and {B} is straight onto his wheel.", "A@C B@C"},
    {MULTIPLE_ATTACK_START, "{A} attacks, {B} follows, and {C} has a decision to make.", "A@C B@C"},
    {INDIVIDUAL_ATTACK_SUCCESS, "{A} has a gap now, and {B} is looking around.", "A>B"},
    {INDIVIDUAL_ATTACK_SUCCESS, "{A} is clear! Nobody in {B} wants to chase.", "A>B"},
    {INDIVIDUAL_ATTACK_SUCCESS, "The move sticks: {A} is out on his own ahead of {B}.", "A>B"},
    {MULTIPLE_ATTACK_SUCCESS, "That's the move: {A} is away from {B}.", "A>B"},
    {MULTIPLE_ATTACK_SUCCESS, "{A} has broken clear, and {B} lets them go.", "A>B"},
    {MULTIPLE_ATTACK_SUCCESS, "No answer from {B}, and {A} rides away.", "A>B"},
    {INDIVIDUAL_FALLBEHIND_START, "{A} is in trouble at the back of {B}.", "A@B"},
    {INDIVIDUAL_FALLBEHIND_START, "{A} is hanging on to {B} by a thread.", "A@B"},
    {INDIVIDUAL_FALLBEHIND_START, "Look at {A}: he's sliding out of the back of {B}.", "A@B"},
    {MULTIPLE_FALLBEHIND_START, "{A} and {B} are losing touch with {C}.", "A@C B@C"},
    {MULTIPLE_FALLBEHIND_START, "{C} is shedding riders: {A} and {B} are in difficulty.", "A@C B@C"},
    {INDIVIDUAL_FALLBEHIND_SUCCESS, "{A} has been dropped by {B}.", "B>A"},
    {INDIVIDUAL_FALLBEHIND_SUCCESS, "{A} just can't hold {B} any more.", "B>A"},
    {INDIVIDUAL_FALLBEHIND_SUCCESS, "It's over for {A}, who is off the back of {B}.", "B>A"},
    {MULTIPLE_FALLBEHIND_SUCCESS, "{B} has lost contact with {A}.", "A>B"},
    {MULTIPLE_FALLBEHIND_SUCCESS, "{A} rides on and leaves {B} behind.", "A>B"},
    {GROUP_BREAK, "{*} has split {A}, and {B} goes clear.", "B>A"},
    {GROUP_BREAK, "A split in {A}! {*} has sent {B} clear.", "B>A"},
    {GROUP_BREAK, "{*} splits {A} in two.", ""},
    {GROUP_BREAK, "{*} opens a gap between {A} and {B}.", ""},
    {GROUP_CONNECT_GROUP, "{A} has bridged across to {B}.", "B>A"},
    {GROUP_CONNECT_GROUP, "{A} makes contact with {B}.", "B>A"},
    {GROUP_CONNECT_GROUP, "The gap is closed: {A} is back on terms with {B}.", "B>A"},
    {GROUP_GETS_TO_GROUP, "{A} has caught {B}.", "B>A"},
    {GROUP_GETS_TO_GROUP, "{B} has been swept up by {A}.", "B>A"},
    {GROUP_GETS_TO_GROUP, "{A} brings back {B}. That's the end of that move.", "B>A"},
    {COUNTERCLOCK_CYCLIST_GETS_TO_CYCLIST, "{A} has his minute man in sight: {B} is just ahead.", "B>A"},
    {COUNTERCLOCK_CYCLIST_GETS_TO_CYCLIST, "{A} catches {B}, who set off ahead of him.", "B>A"},
    {COUNTERCLOCK_CYCLIST_PASSES_CYCLIST, "{A} goes past {B}.", "A>B"},
    {COUNTERCLOCK_CYCLIST_PASSES_CYCLIST, "{A} flies past {B} without a glance.", "A>B"},
    {GROUP_ARRIVING_FINISH_FIRST, "{A} wins the stage! First across the {*} in {*}.", "A^"},
    {GROUP_ARRIVING_FINISH_FIRST, "Victory for {A}, first over the {*} in {*}!", "A^"},
    {GROUP_ARRIVING_FINISH_FIRST, "Arms in the air: {A} takes the stage!", "A^"},
    {GROUP_ARRIVING_FINISH_AFTER, "{A} crosses the {*} {T} down on the winner.", "Av"},
    {GROUP_ARRIVING_FINISH_AFTER, "{A} comes home {T} behind.", "Av"},
    {GROUP_ARRIVING_FINISH_AFTER, "{A} finishes in {*}, {T} after the winner.", "Av"},
    {POINTS_CHECKPOINT_FIRST, "{A} is first across the {*}.", "A^"},
    {POINTS_CHECKPOINT_FIRST, "{A} takes the {*} and the points that go with it.", "A^"},
    {POINTS_CHECKPOINT_FIRST, "{A} wins the {*}.", "A^"},
    {POINTS_CHECKPOINT_AFTER, "{A} crosses the {*} {T} down.", "Av"},
    {POINTS_CHECKPOINT_AFTER, "{A} reaches the {*} {T} after the first man across.", "Av"},
    {MOUNTAIN_CHECKPOINT_FIRST, "{A} is first over the top of the {*}.", "A^"},
    {MOUNTAIN_CHECKPOINT_FIRST, "{A} crests the {*} in the lead.", "A^"},
    {MOUNTAIN_CHECKPOINT_FIRST, "{A} takes the points at the top of the {*}.", "A^"},
    {MOUNTAIN_CHECKPOINT_FIRST, "{A} leads over {*}.", "A^"},
    {MOUNTAIN_CHECKPOINT_AFTER, "{A} goes over the {*} {T} down.", "Av"},
    {MOUNTAIN_CHECKPOINT_AFTER, "{A} reaches the top of the {*} {T} behind the leaders.", "Av"},
    {TIME_DIFFERENCES_CYCLIST_CYCLIST, "{A} leads {B} by {T}.", "A>B"},
    {TIME_DIFFERENCES_CYCLIST_CYCLIST, "The gap between {A} and {B} is {T}.", ""},
    {TIME_DIFFERENCES_CYCLIST_GROUP, "{A} has {T} on {B}.", "A>B"},
    {TIME_DIFFERENCES_CYCLIST_GROUP, "The gap from {A} back to {B} is {T}.", "A>B"},
    {TIME_DIFFERENCES_CYCLIST_GROUP, "{A} still has {T} in hand, {*} km from the line.", ""},
    {TIME_DIFFERENCES_CYCLIST_GROUP, "{A} is {T} behind {B}.", "B>A"},
    {TIME_DIFFERENCES_CYCLIST_GROUP, "{A} is chasing {B}, {T} down.", "B>A"},
    {TIME_DIFFERENCES_GROUP_GROUP, "{A} is {T} ahead of {B}.", "A>B"},
    {TIME_DIFFERENCES_GROUP_GROUP, "The gap from {A} back to {B} is {T}.", "A>B"},
    {TIME_DIFFERENCES_GROUP_GROUP, "{B} trails {A} by {T}.", "A>B"},
    {BREAKAWAY_ARRIVING_FINISH, "{A} nears the finish with {B} chasing, {T} back.", "A>B"},
    {BREAKAWAY_ARRIVING_FINISH, "Only {*} km to go: can {A} hold off {B}?", "A>B"},
    {BREAKAWAY_ARRIVING_FINISH, "{A} still holds off {B} as the line draws closer.", "A>B"},
};

// A linear scan of kLecturas.
bool tipoConLectura(int tipo)
{
    return std::any_of(std::begin(kLecturas), std::end(kLecturas), [&](const TLectura& l) { return l.tipo == tipo; });
}

// The value of the message variable of that name, or -1 when the message has none or it holds
// another kind of value. Callers treat -1 as "not given".
int valor(const CMensaje& m, const char* nombre, int tipo)
{
    const TValorMensaje* v = m.variables.buscar(nombre);
    return v && v->tipo == tipo ? v->valor : -1;
}

// Times in tenths, as the commentary writes them.
int decimas(double pasos)
{
    // Rounds to the nearest whole tenth for non-negative times: 47.6 gives 48 and 47.4 gives 47.
    return static_cast<int>(pasos + 0.5);
}

// Two absent values (-1 and -1) also count as close.
bool cerca(int a, int b)
{
    return std::abs(a - b) <= TOLERANCIA_DECIMAS;
}

// The rider's passage at the checkpoint, in tenths; -1 when he has not passed it.
int tiempoDe(const std::vector<TPaso>& pasos, int ciclista)
{
    // The first passage of that rider wins; the list is not assumed to hold him once.
    for (const TPaso& p : pasos)
        if (p.ciclista == ciclista)
            return decimas(p.tiempo);
    return -1;
}

bool esPalabra(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// An empty string is not a number, so "th" alone, with no digits before it, gives no place.
bool soloCifras(const std::string& s)
{
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::string minusculas(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Occurrences of a name as a whole word: "Rider 1" is not found in "Rider 12".
int veces(const std::string& texto, const std::string& nombre)
{
    int n = 0;
    // The search restarts one character past each hit, so overlapping hits are all seen. Only
    // those with no letter or digit on either side are counted.
    for (size_t i = texto.find(nombre); i != std::string::npos; i = texto.find(nombre, i + 1)) {
        const size_t fin = i + nombre.size();
        const bool palabra = (i == 0 || !esPalabra(texto[i - 1])) && (fin >= texto.size() || !esPalabra(texto[fin]));
        n += palabra ? 1 : 0;
    }
    return n;
}

// A reading's pieces: literal text and the letters of what stands between.
struct TPieza {
    char hueco = 0; // 0: literal
    std::string literal;
};

// Splits a template into literal and hole pieces: "{A} has caught {B}." gives hole A, " has caught
// ", hole B and ".". The letter is the character after '{', and the text resumes after the next
// '}', which every template here has.
std::vector<TPieza> piezas(const char* plantilla)
{
    std::vector<TPieza> r;
    const std::string p = plantilla;
    for (size_t i = 0; i < p.size();) {
        if (p[i] == '{') {
            const size_t fin = p.find('}', i);
            r.push_back({p[i + 1], {}});
            i = fin + 1;
            continue;
        }
        const size_t fin = std::min(p.find('{', i), p.size());
        r.push_back({0, p.substr(i, fin - i)});
        i = fin;
    }
    return r;
}
} // namespace

// What a hole reads as: a rider, a group, or both. A rider's indice is his group's place in the
// view.
struct CRevisorComentario::TEntidad {
    int ciclista = -1; // the rider named, if a rider is
    // His group, or the group named, in the view; -1 off the road, a place no group holds, or not known.
    int indice = -1;
};

// The listener given to the messaging holds only a weak pointer to this shared one. Once it is
// gone, late messages no longer reach the reviewer.
CRevisorComentario::CRevisorComentario() : vivo_(std::make_shared<CRevisorComentario*>(this))
{
}

CRevisorComentario::~CRevisorComentario()
{
    // Dropped first, so a message written during or after destruction finds no reviewer to call.
    vivo_.reset();
    if (suscrito_)
        busEventosIA().desuscribir(this);
}

// Bus callback. Arrivals count only at the last checkpoint (the finish) and feed enMeta_, which
// shifts the places read in group names. Merges are kept for the "all together" check.
void CRevisorComentario::procesarEvento(const PEventoIA& evento)
{
    if (!evento)
        return;
    if (evento->tipo == LLEGADA_GRUPO) {
        if (static_cast<const CEventoLlegada&>(*evento).meta == llegada_)
            ++enMeta_;
        return;
    }
    // Any other event type is ignored.
    if (evento->tipo != ANTES_FUS_GRUPOS)
        return;
    const auto& f = static_cast<const CEventoFusion&>(*evento);
    CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    if (!e || !f.queda || !f.absorbido)
        return;
    CGroupManager& gm = e->getGroupManager();
    // Recorded before the merge happens, so the size is that of the kept group alone. The head
    // flag is set when the absorbed group has the group manager's last index, the one treated as
    // the front of the race.
    fusiones_.push_back({e->getTick(), f.queda->numero, f.absorbido->numero, f.queda->numMiembros(),
        f.absorbido->numero == gm.numGrupos() - 1});
}

// Runs once, guarded by suscrito_. Names are stored at their rider numbers; numbers no rider holds
// stay empty strings and are skipped by every lookup.
void CRevisorComentario::preparar(CEstadoCarrera& estado)
{
    if (suscrito_)
        return;
    busEventosIA().suscribirTipo(this, ANTES_FUS_GRUPOS);
    busEventosIA().suscribirTipo(this, LLEGADA_GRUPO);
    suscrito_ = true;
    // Null riders and negative numbers are left out, so they can be neither named nor placed.
    for (const auto& c : estado.getCiclistas()) {
        if (!c || c->numero < 0)
            continue;
        if (static_cast<size_t>(c->numero) >= nombres_.size())
            nombres_.resize(static_cast<size_t>(c->numero) + 1);
        nombres_[static_cast<size_t>(c->numero)] = c->nombre;
    }
    // A lowercase copy aligned by index, so a case-insensitive hit at k can be compared with the
    // race's own spelling at k.
    for (const std::string& n : nombres_)
        nombresMinus_.push_back(minusculas(n));
    // One announced best per checkpoint starts at -1 (none yet). The last checkpoint is taken as
    // the finish whose arrivals are counted.
    if (const CVigilanteEtapa* v = estado.getVigilante()) {
        mejorAnunciado_.assign(static_cast<size_t>(v->numMetas()), -1);
        llegada_ = v->numMetas() - 1;
    }
    // Without a messaging the place and size words stay empty, and revisarAlEscribir then skips
    // the group and who-is-ahead checks.
    if (CMensajeria* m = estado.getMensajeria()) {
        const CFicheroMensajes& f = m->getFichero();
        lugares_ = f.getLugares();
        tamanos_ = f.getTamanos();
        segundo_ = f.getTiempos()[0];
        segundos_ = f.getTiempos()[1];
    }
}

// Call once per race step. Messages written since the last call get their later checks here, after
// the passages of that step are known.
void CRevisorComentario::observar(CEstadoCarrera& estado)
{
    if (!suscrito_) {
        preparar(estado);
        if (CMensajeria* m = estado.getMensajeria()) {
            // What was written before: read as the race stands now. Message 0 is the newest.
            for (int i = m->numMensajes() - 1; i >= 0; --i)
                if (const CMensaje* x = m->getMensaje(i))
                    revisar(*x, estado);
            // The listener reaches the reviewer only through this weak pointer. It uses the state
            // passed to this first call for every later message.
            std::weak_ptr<CRevisorComentario*> vivo = vivo_;
            CEstadoCarrera* e = &estado;
            // Each message written from now on is counted, checked at once against the race as it
            // stands, and queued for the later checks.
            m->setOyente([vivo, e](const CMensaje& x) {
                if (const auto r = vivo.lock()) {
                    CRevisorComentario& revisor = **r;
                    ++revisor.revisados;
                    revisor.revisarAlEscribir(x, *e);
                    revisor.pendientes_.push_back(x);
                }
            });
        }
    }
    // Merges are recorded only while subscribed and are cleared right after, so an "all together"
    // message is matched only against merges of the same step.
    for (const CMensaje& m : pendientes_)
        revisarDespues(m, estado);
    pendientes_.clear();
    fusiones_.clear();
}

// Each contradiction reads "reason: time [type] text", with the time as textoHora writes it.
void CRevisorComentario::anotar(const char* que, const CMensaje& m)
{
    contradicciones.push_back(
        std::string(que) + ": " + textoHora(m.tiempo) + " [" + std::to_string(m.tipo) + "] " + m.texto);
}

void CRevisorComentario::anotar(const std::string& que, const CMensaje& m)
{
    anotar(que.c_str(), m);
}

// Runs both kinds of checks at once, for messages read after they were written.
void CRevisorComentario::revisar(const CMensaje& m, CEstadoCarrera& estado)
{
    preparar(estado);
    ++revisados;
    revisarAlEscribir(m, estado);
    revisarDespues(m, estado);
}

// Groups are listed from the front (group manager's last index) backwards, skipping empty ones.
// View index 0 is then the first group still on the road, and place words are read against these
// indices.
CRevisorComentario::TVista CRevisorComentario::vista(CEstadoCarrera& estado) const
{
    TVista v;
    v.enMeta = enMeta_;
    v.grupoDe.assign(nombres_.size(), -1);
    const CGroupManager& gm = estado.getGroupManager();
    // grupoDe stays -1 for riders in no non-empty group and ignores numbers beyond the named
    // riders.
    for (int i = gm.numGrupos() - 1; i >= 0; --i) {
        const CGrupo* g = gm.getGrupo(i);
        if (!g || g->miembros.empty())
            continue; // nobody rides there: a listener does not count it
        v.grupos.emplace_back();
        for (const CCiclista* c : g->miembros) {
            v.grupos.back().push_back(c->numero);
            if (c->numero >= 0 && static_cast<size_t>(c->numero) < v.grupoDe.size())
                v.grupoDe[static_cast<size_t>(c->numero)] = static_cast<int>(v.grupos.size()) - 1;
        }
    }
    return v;
}

// Checks that only need the race as it is at the moment of writing.
void CRevisorComentario::revisarAlEscribir(const CMensaje& m, CEstadoCarrera& estado)
{
    revisarNombres(m);
    // Both lists are needed for reading group phrases; an empty size list would also break
    // palabraTamano.
    if (lugares_.empty() || tamanos_.empty())
        return;
    const TVista v = vista(estado);
    revisarGrupos(m, v);
    revisarQuienVaDelante(m, estado, v);
}

// Every rider's name as the race writes it: a rule over the text must not change a name's letters.
void CRevisorComentario::revisarNombres(const CMensaje& m)
{
    // A name written twice as a whole word is noted once per message, however many names repeat.
    for (const std::string& n : nombres_)
        if (!n.empty() && veces(m.texto, n) > 1) {
            anotar("names one rider twice", m);
            break;
        }
    // Lowercasing keeps every character in place, so offsets found here index the original text
    // too.
    const std::string texto = minusculas(m.texto);
    for (size_t k = 0; k < nombresMinus_.size(); ++k) {
        const std::string& n = nombresMinus_[k];
        if (n.empty())
            continue;
        for (size_t i = texto.find(n); i != std::string::npos; i = texto.find(n, i + 1)) {
            const size_t fin = i + n.size();
            if ((i > 0 && esPalabra(texto[i - 1])) || (fin < texto.size() && esPalabra(texto[fin])))
                continue;
            // A whole-word hit in another case, such as "rider 1" for "Rider 1", is noted and the
            // check stops at the first such name.
            if (m.texto.compare(i, n.size(), nombres_[k]) != 0) {
                anotar("a name not written as the race writes it (" + nombres_[k] + ")", m);
                return;
            }
        }
    }
}

// Returns the word of the first entry whose number is at least the member count, in the file's
// order, or the last word when none is.
const std::string& CRevisorComentario::palabraTamano(int miembros) const
{
    for (const auto& [minimo, palabra] : tamanos_)
        if (minimo >= miembros)
            return palabra;
    return tamanos_.back().second;
}

// "the second bunch" from desde: its place and size word, and where the words end.
bool CRevisorComentario::leerGrupo(
    const std::string& texto, size_t desde, size_t& fin, int& lugar, std::string& tamano) const
{
    // Only a lowercase or capitalised article starts a group phrase, and only at a word's start.
    if (texto.compare(desde, 4, "the ") != 0 && texto.compare(desde, 4, "The ") != 0)
        return false;
    if (desde > 0 && esPalabra(texto[desde - 1]))
        return false;
    const size_t inicio = desde + 4;
    const size_t espacio = texto.find(' ', inicio);
    if (espacio == std::string::npos)
        return false;
    const std::string palabra = texto.substr(inicio, espacio - inicio);
    lugar = 0;
    // The list's last entry is kept apart as the suffix for numbered places. The others give
    // places 1, 2, … by their position in the list.
    for (size_t i = 0; i + 1 < lugares_.size() && lugar == 0; ++i)
        if (lugares_[i] == palabra)
            lugar = static_cast<int>(i) + 1;
    // Past the list: the number and the last word ("212th").
    const std::string& ultima = lugares_.back();
    if (lugar == 0 && palabra.size() > ultima.size() &&
        palabra.compare(palabra.size() - ultima.size(), ultima.size(), ultima) == 0) {
        const std::string numero = palabra.substr(0, palabra.size() - ultima.size());
        if (soloCifras(numero))
            lugar = std::atoi(numero.c_str());
    }
    if (lugar <= 0)
        return false;
    // The longest size word that follows as whole words.
    size_t mejor = 0;
    // Size words may share a prefix, so the longest that ends at a word boundary is taken.
    for (const auto& par : tamanos_) {
        const std::string& t = par.second;
        const size_t f = espacio + 1 + t.size();
        if (t.size() > mejor && texto.compare(espacio + 1, t.size(), t) == 0 &&
            (f >= texto.size() || !esPalabra(texto[f]))) {
            mejor = t.size();
            tamano = t;
        }
    }
    if (mejor == 0)
        return false;
    // fin points just past the size word, so a caller can demand that the phrase fills a hole
    // exactly.
    fin = espacio + 1 + mejor;
    return true;
}

// A group's words must name a group that is there, by its place from the front (the groups home count) and its
// size.
void CRevisorComentario::revisarGrupos(const CMensaje& m, const TVista& v)
{
    // Each "he " is tried as the end of "the "/"The " one character before it. Position 0 cannot
    // start one.
    for (size_t i = m.texto.find("he "); i != std::string::npos; i = m.texto.find("he ", i + 1)) {
        if (i == 0)
            continue;
        size_t fin = 0;
        int lugar = 0;
        std::string tamano;
        if (!leerGrupo(m.texto, i - 1, fin, lugar, tamano))
            continue;
        // Places count groups already at the finish. With one group home, "the second" is view
        // index 0, the first group still on the road.
        const int indice = lugar - 1 - v.enMeta;
        if (indice < 0 || indice >= static_cast<int>(v.grupos.size())) {
            anotar("a group named by a place no group on the road holds", m);
            return;
        }
        if (palabraTamano(static_cast<int>(v.grupos[static_cast<size_t>(indice)].size())) != tamano) {
            anotar("a group named by the wrong size", m);
            return;
        }
    }
}

// Reads a hole's text as a group phrase that fills it exactly, or as one rider's full name in any
// case. It fails, and so rejects the reading, when it is neither.
bool CRevisorComentario::leerEntidad(const std::string& texto, const TVista& v, TEntidad& e) const
{
    e = {};
    size_t fin = 0;
    int lugar = 0;
    std::string tamano;
    // A group phrase whose place no group holds is still accepted as read, with indice -1, so
    // nothing is checked against it here.
    if (leerGrupo(texto, 0, fin, lugar, tamano) && fin == texto.size()) {
        // A place no group holds is noted by revisarGrupos.
        const int indice = lugar - 1 - v.enMeta;
        if (indice >= 0 && indice < static_cast<int>(v.grupos.size()))
            e.indice = indice;
        return true;
    }
    // A rider by his name; a name that is not written as the race writes it is noted apart.
    const std::string t = minusculas(texto);
    // Every name is compared. A second rider of the same name stops the search at once, keeping
    // the first one's number but no group.
    for (size_t k = 0; k < nombresMinus_.size(); ++k)
        if (nombresMinus_[k] == t) {
            if (e.ciclista >= 0) {
                e.indice = -1; // two riders of one name: nothing to read of where he rides
                return true;
            }
            e.ciclista = static_cast<int>(k);
            e.indice = v.grupoDe[k];
        }
    return e.ciclista >= 0;
}

// "45 seconds", "1 second", "0.4 seconds", "4:19" or "1:02:10".
bool CRevisorComentario::leerTiempo(const std::string& texto, int& d) const
{
    // The second time word is tried first; a text ending in it that does not parse as a number
    // fails outright rather than trying the other word.
    for (const std::string* palabra : {&segundos_, &segundo_}) {
        const std::string cola = " " + *palabra;
        if (texto.size() <= cola.size() || texto.compare(texto.size() - cola.size(), cola.size(), cola) != 0)
            continue;
        const std::string numero = texto.substr(0, texto.size() - cola.size());
        char* fin = nullptr;
        const double s = std::strtod(numero.c_str(), &fin);
        if (fin != numero.c_str() + numero.size() || s < 0)
            return false;
        // Seconds to rounded tenths: "0.4" gives 4, "45" gives 450.
        d = static_cast<int>(s * 10 + 0.5);
        return true;
    }
    // Up to three colon-separated parts of digits only; an empty part such as "4:" fails.
    int partes[3] = {0, 0, 0}, n = 0;
    size_t i = 0;
    while (i <= texto.size() && n < 3) {
        const size_t dos = std::min(texto.find(':', i), texto.size());
        const std::string p = texto.substr(i, dos - i);
        if (!soloCifras(p))
            return false;
        partes[n++] = std::atoi(p.c_str());
        i = dos + 1;
    }
    // One part alone is not a clock time, and i still inside the text means a fourth part is left
    // over, as in "1:2:3:4".
    if (n < 2 || i <= texto.size())
        return false;
    // "4:19" gives (4*60+19)*10 = 2590 tenths; "1:02:10" gives (3600+120+10)*10 = 37300.
    d = (n == 2 ? partes[0] * 60 + partes[1] : partes[0] * 3600 + partes[1] * 60 + partes[2]) * 10;
    return true;
}

namespace {
// Fits the text to a reading's pieces from piece i at position pos; what stands in each hole goes to huecos.
template <typename F>
bool encajar(const std::vector<TPieza>& p, size_t i, const std::string& texto, size_t pos,
    std::array<std::string, 26>& huecos, const F& vale)
{
    // Backtracking match: it succeeds only when the last piece ends exactly at the end of the
    // text.
    if (i == p.size())
        return pos == texto.size();
    if (!p[i].hueco) {
        // A sentence opens with a capital, whatever the phrase's own letter.
        const std::string& l = p[i].literal;
        if (texto.size() - pos < l.size())
            return false;
        for (size_t k = 0; k < l.size(); ++k)
            if (texto[pos + k] != l[k] &&
                !(k == 0 && std::toupper(static_cast<unsigned char>(l[k])) == static_cast<unsigned char>(texto[pos])))
                return false;
        return encajar(p, i + 1, texto, pos + l.size(), huecos, vale);
    }
    // Holes of one letter share a slot, so a repeated letter keeps its last reading.
    std::string& h = huecos[static_cast<size_t>(p[i].hueco - 'A') % 26];
    // A last hole takes the rest of the text, which must be non-empty and accepted.
    if (i + 1 == p.size()) {
        h = texto.substr(pos);
        return !h.empty() && vale(p[i].hueco, h);
    }
    const std::string& siguiente = p[i + 1].literal;
    // A middle hole assumes the next piece is a literal. Its ends are tried at every later
    // occurrence of that literal, nearest first, starting one character on so the hole is never
    // empty, until the remaining pieces also fit.
    for (size_t q = texto.find(siguiente, pos + 1); q != std::string::npos; q = texto.find(siguiente, q + 1)) {
        h = texto.substr(pos, q - pos);
        if (vale(p[i].hueco, h) && encajar(p, i + 1, texto, q, huecos, vale))
            return true;
    }
    return false;
}
} // namespace

// Reads who is ahead from a known phrase. x ahead of y needs x's view index below y's, and "@"
// needs the same index. "^" needs the line's first passage to be from x's group. "v" needs it not
// to be, and the told gap to match that group's own first passage.
void CRevisorComentario::revisarQuienVaDelante(const CMensaje& m, CEstadoCarrera& estado, const TVista& v)
{
    if (!tipoConLectura(m.tipo))
        return;
    std::array<std::string, 26> huecos;
    std::array<TEntidad, 3> entidades;
    int tiempo = -1;
    const TLectura* lectura = nullptr;
    // A hole's reader runs during matching, so entities and the time hold what the fitting reading
    // read.
    for (const TLectura& l : kLecturas) {
        if (l.tipo != m.tipo)
            continue;
        const bool encaja = encajar(piezas(l.plantilla), 0, m.texto, 0, huecos, [&](char hueco, const std::string& h) {
            if (hueco >= 'A' && hueco <= 'C')
                return leerEntidad(h, v, entidades[static_cast<size_t>(hueco - 'A')]);
            if (hueco == 'T')
                return leerTiempo(h, tiempo);
            return true;
        });
        if (encaja) {
            lectura = &l;
            break;
        }
    }
    // A message of a known type that fits no reading is kept in sinLeer, not counted as
    // contradicted.
    if (!lectura) {
        sinLeer.push_back(textoHora(m.tiempo) + " [" + std::to_string(m.tipo) + "] " + m.texto);
        return;
    }
    auto entidad = [&](char letra) -> const TEntidad& { return entidades[static_cast<size_t>(letra - 'A')]; };
    const CVigilanteEtapa* vig = estado.getVigilante();
    // The checkpoint comes from the message's CHECKPOINT variable, and its passages only from a
    // checkpoint the referee knows.
    const int meta = valor(m, "CHECKPOINT", VM_META);
    const std::vector<TPaso>* pasos = vig && meta >= 0 && meta < vig->numMetas() ? &vig->getPasos(meta) : nullptr;
    std::istringstream dice(lectura->dice);
    // Each space-separated token is letter, relation, and for ">" or "@" a second letter: "B>A"
    // reads B ahead of A.
    for (std::string d; dice >> d;) {
        const TEntidad& x = entidad(d[0]);
        const char que = d[1];
        // Off the road, a name two riders share, or a group named wrong (noted by its words): nothing to read.
        if (x.indice < 0)
            continue;
        if (que == '>' || que == '@') {
            const TEntidad& y = entidad(d[2]);
            if (y.indice < 0)
                continue;
            // An equal index means both ride in one group, which gets its own note.
            if (que == '>' && x.indice >= y.indice)
                anotar(
                    x.indice == y.indice ? "told ahead of the group it rides in" : "told ahead of one it rides behind",
                    m);
            if (que == '@' && x.indice != y.indice)
                anotar("told in a group it does not ride in", m);
            continue;
        }
        if (!pasos || pasos->empty())
            continue;
        // The group's first passage at the line.
        const std::vector<int>& grupo = v.grupos[static_cast<size_t>(x.indice)];
        auto delGrupo = [&](const TPaso& p) {
            return std::find(grupo.begin(), grupo.end(), p.ciclista) != grupo.end();
        };
        // The front passage is taken as the first over the line.
        const bool primero = delGrupo(pasos->front());
        if (que == '^' && !primero)
            anotar("told first over a line it did not cross first", m);
        if (que != 'v')
            continue;
        if (primero) {
            anotar("told behind the first over a line it crossed first", m);
            continue;
        }
        const auto propio = std::find_if(pasos->begin(), pasos->end(), delGrupo);
        // Whole seconds are told of a gap of a second or more.
        const int hueco = propio == pasos->end() ? -1 : decimas(propio->tiempo) - decimas(pasos->front().tiempo);
        // A gap of ten tenths or more is told in whole seconds, so it may be off by up to eleven
        // tenths. For example, 47 tenths told as "4 seconds" (40) passes, and told as "6 seconds"
        // (60) is noted.
        const int tolerancia = hueco >= DECIMAS_SEGUNDO ? DECIMAS_SEGUNDO + TOLERANCIA_DECIMAS : TOLERANCIA_DECIMAS;
        if (hueco >= 0 && tiempo >= 0 && std::abs(hueco - tiempo) > tolerancia)
            anotar("a gap to the first that is not the group's own", m);
    }
}

// Checks that need the passages at a line, run once the race has moved past the message. meta must
// also index mejorAnunciado_, which the best-time checks write into.
void CRevisorComentario::revisarDespues(const CMensaje& m, CEstadoCarrera& estado)
{
    const CVigilanteEtapa* v = estado.getVigilante();
    const int meta = valor(m, "CHECKPOINT", VM_META);
    const bool metaValida = v && meta >= 0 && meta < v->numMetas() && meta < static_cast<int>(mejorAnunciado_.size());
    const std::vector<TPaso>* pasos = metaValida ? &v->getPasos(meta) : nullptr;
    const int mejor = pasos && !pasos->empty() ? decimas(pasos->front().tiempo) : -1;
    const int tiempo = valor(m, "TIME", VM_TIEMPO);
    const int mejorDicho = valor(m, "BEST_TIME", VM_TIEMPO);

    switch (m.tipo) {
    case GROUP_CONNECT_GROUP:
    case GROUP_GETS_TO_GROUP: {
        // Only the phrase saying all are together again is checked.
        if (m.texto.find(JUNTOS) == std::string::npos)
            break;
        const int queda = valor(m, "GROUP1", VM_GRUPO), absorbido = valor(m, "GROUP2", VM_GRUPO);
        // The merge must be one recorded at the message's tick, with the same kept and absorbed
        // groups. The kept group must have had more than two riders and have absorbed the head
        // group.
        const int tick = m.tiempo / MS_POR_TICK;
        const auto f = std::find_if(fusiones_.begin(), fusiones_.end(),
            [&](const TFusion& x) { return x.tick == tick && x.queda == queda && x.absorbido == absorbido; });
        if (f == fusiones_.end() || f->miembrosQueda <= 2 || !f->absorbidoEnCabeza)
            anotar("all together again, but not a bunch catching the head of the race", m);
        break;
    }
    case SPRINT_START:
    case SPRINT_BEGIN_SPRINT:
        // The sprinters may only be named before a finish line on a flat stage; any other line, or
        // an unknown checkpoint, is noted.
        if (m.texto.find(SPRINTERS) != std::string::npos &&
            !(metaValida && v->getMeta(meta).tipo == LLEGADA && v->getTerreno() == TerrenoEtapa::LLANO))
            anotar("the sprinters, before a line they do not contest", m);
        break;
    case GROUP_ARRIVING_FINISH_FIRST: {
        // The winner is the rider of the first passage; he must appear in the text as a whole
        // word.
        const CCiclista* ganador = pasos && !pasos->empty() ? estado.getCiclista(pasos->front().ciclista) : nullptr;
        if (!ganador || veces(m.texto, ganador->nombre) == 0)
            anotar("the stage winner is not named", m);
        break;
    }
    case COUNTER_CLOCK_CHECKPOINT_BEST_TIME:
    case COUNTER_CLOCK_END_BEST_TIME: {
        // An unknown checkpoint skips every best-time check.
        if (!pasos)
            break;
        const int ciclista = valor(m, "CYCLIST", VM_CICLISTA);
        if (!cerca(tiempoDe(*pasos, ciclista), tiempo))
            anotar("a best time that is not the rider's own", m);
        // The best announced so far at this checkpoint. A new best slower by more than a tenth is
        // noted, and the stored best only ever decreases.
        int& anunciado = mejorAnunciado_[static_cast<size_t>(meta)];
        if (anunciado >= 0 && tiempo > anunciado + TOLERANCIA_DECIMAS)
            anotar("a new best time slower than one announced before", m);
        if (anunciado < 0 || tiempo < anunciado)
            anunciado = tiempo;
        break;
    }
    case COUNTER_CLOCK_CHECKPOINT:
    case COUNTER_CLOCK_END: {
        if (!pasos)
            break;
        // Finish messages name the rider as CYCLIST, checkpoint messages as CYCLIST1.
        const int ciclista = valor(m, m.tipo == COUNTER_CLOCK_END ? "CYCLIST" : "CYCLIST1", VM_CICLISTA);
        const int propio = tiempoDe(*pasos, ciclista);
        if (!cerca(propio, tiempo))
            anotar("a time that is not the rider's own", m);
        // The best may have improved since the message, never worsened.
        if (mejorDicho < mejor - TOLERANCIA_DECIMAS || tiempo < mejorDicho - TOLERANCIA_DECIMAS)
            anotar("a gap to a time that is not the best", m);
        // Noted when the rider now first at the line was given a best no faster than his own time
        // less a tenth.
        if (!pasos->empty() && pasos->front().ciclista == ciclista && mejorDicho >= tiempo - TOLERANCIA_DECIMAS)
            anotar("the rider with the best time is told he is down", m);
        break;
    }
    default:
        break;
    }
}
