/*
 * Builds a race stage and its route events from one script node, turning the script's kilometres
 * into metres, and rates the stage's difficulty once, at the end of construction. The CEtapa
 * constructor reads the type, course file, origin and destination, then one CEventoRecorrido per
 * TRAMOS element, then the feed-zone and time-check lists. calcularDificultad then counts the
 * climbs by category and adds for length. A type or event code that matches no entry is reported
 * and stored as 0, so a faulty script still loads.
 */
#include "season/etapa.h"

#include "core/informe_error.h"
#include "season/lectura_script.h"

#include <algorithm>
#include <climits>

namespace {

// The index of the matching code is the stored stage type, so the order here must follow the
// TipoEtapa numbering.
const char* const kTiposEtapa[] = {"LLAN", "MONT", "CRNO", "FREE"};
// The index of the matching code is the stored event kind; text matching none of these gets 0, the
// first entry.
const char* const kTiposEvento[] = {"NULL", "PRTE", "PRT1", "PRT2", "PRT3", "PRT4", "MVOL", "MFIN"};

// Lengths in metres: a time trial over 10 km, stages of at least 250 km and at least 200 km.
constexpr int kLongitudCronoLarga = 10000;
constexpr int kLongitudMuyLarga = 250000;
constexpr int kLongitudLarga = 200000;
constexpr int kPuertosMenoresParaSubir = 7;
constexpr int kDificultadMaxima = 5;

// Returns the index buscarCodigo4 finds for texto among the n codes; an unknown text is reported
// with lugar and yields 0 rather than failing.
int codigoOCero(const char* texto, const char* const* codigos, int n, const char* lugar)
{
    const int codigo = buscarCodigo4(texto, codigos, n);
    if (codigo >= 0)
        return codigo;
    reportarErrorFormato("%s ABSURDO %s", lugar, texto);
    return 0;
}

// The kilometre lists of feed zones and time checks: whole kilometres.
std::vector<int> leerKilometrosEnteros(const CNodoScript& lista)
{
    std::vector<int> metros;
    for (int i = 0; i < lista.getNumElementos(); ++i) {
        // Multiplied in long long so that a huge kilometre figure cannot overflow int; the result
        // is then clamped into the int range.
        const long long m = static_cast<long long>(lista.getElemento(i).getEntero()) * 1000;
        metros.push_back(static_cast<int>(std::clamp<long long>(m, INT_MIN, INT_MAX)));
    }
    return metros;
}

// The base difficulty from the special, first and second category climbs.
int dificultadBase(int e, int c1, int c2)
{
    // Two or more special climbs always give 5. Example: no special, one first and two second
    // category climbs give min(2 + 2, 5) = 4; one special and one second category climb give 3 + 1
    // = 4.
    if (e >= 2)
        return 5;
    if (e == 1)
        return c1 >= 1 ? 5 : std::min(3 + c2, 5);
    if (c1 >= 3)
        return 5;
    if (c1 == 2)
        return c2 == 0 ? 4 : 5;
    if (c1 == 1)
        return c2 <= 1 ? 3 : std::min(2 + c2, 5);
    return std::min(1 + c2, 5);
}

} // namespace

CEventoRecorrido::CEventoRecorrido(const CNodoScript& nodo)
{
    nombre_ = nodo.getValor("NOMBRE").getTexto();
    tipo_ = codigoOCero(nodo.getValor("EVENTO").getTexto(), kTiposEvento, 8, "EVENTO DE RECORRIDO");
    const CNodoScript altura = nodo.getValor("ALTURA");
    // ALTURA is a pair: element 0 is the height at the start, element 1 the height at the end.
    alturaInicio_ = altura.getElemento(0).getEntero();
    alturaFin_ = altura.getElemento(1).getEntero();
    const CNodoScript km = nodo.getValor("KILOMETRO");
    inicio_ = kilometrosAMetros(km.getElemento(0).getReal());
    fin_ = kilometrosAMetros(km.getElemento(1).getReal());
}

void CEventoRecorrido::getKilometros(int* inicio, int* fin) const
{
    if (inicio)
        *inicio = inicio_;
    if (fin)
        *fin = fin_;
}

void CEventoRecorrido::getAlturas(int* inicio, int* fin) const
{
    if (inicio)
        *inicio = alturaInicio_;
    if (fin)
        *fin = alturaFin_;
}

CEtapa::CEtapa(const CNodoScript& nodo)
{
    tipo_ = codigoOCero(nodo.getValor("TIPO").getTexto(), kTiposEtapa, 4, "TIPO DE ETAPA");
    simulador_ = nodo.getValor("SIMULADOR").getTexto();
    origen_ = nodo.getValor("ORIGEN").getTexto();
    destino_ = nodo.getValor("DESTINO").getTexto();
    // Built from the original texts; only the course file name is lowered below.
    nombre_ = origen_ + " - " + destino_;
    // Only ASCII A to Z are lowered; every other byte is kept as is.
    for (char& c : simulador_) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    const CNodoScript tramos = nodo.getValor("TRAMOS");
    for (int i = 0; i < tramos.getNumElementos(); ++i)
        tramos_.emplace_back(tramos.getElemento(i));
    avituallamientos_ = leerKilometrosEnteros(nodo.getValor("AVITUALLAMIENTOS"));
    cronos_ = leerKilometrosEnteros(nodo.getValor("CRONO"));
    // Must come last, since the difficulty reads tipo_ and the route events filled above.
    dificultad_ = calcularDificultad();
}

const CEventoRecorrido* CEtapa::getTramo(int i) const
{
    return i >= 0 && i < numTramos() ? &tramos_[static_cast<std::size_t>(i)] : nullptr;
}

int CEtapa::getLongitud() const
{
    if (tramos_.empty())
        return 0;
    // Relies on the events being in route order: the first event's start and the last event's end,
    // not the smallest and largest values. Example: 0 and 182000 give 182000 metres.
    const long long l = static_cast<long long>(tramos_.back().getFin()) - tramos_.front().getInicio();
    return static_cast<int>(std::clamp<long long>(l, INT_MIN, INT_MAX));
}

int CEtapa::getAvituallamiento(int i) const
{
    return i >= 0 && i < numAvituallamientos() ? avituallamientos_[static_cast<std::size_t>(i)] : 0;
}

int CEtapa::getCrono(int i) const
{
    return i >= 0 && i < numCronos() ? cronos_[static_cast<std::size_t>(i)] : 0;
}

int CEtapa::calcularDificultad() const
{
    const int longitud = getLongitud();
    // A time trial is rated by length alone: 5 when longer than 10 km, otherwise 3.
    if (tipo_ == static_cast<int>(TipoEtapa::CONTRARRELOJ))
        return !tramos_.empty() && longitud > kLongitudCronoLarga ? 5 : 3;

    int especial = 0, primera = 0, segunda = 0, menores = 0;
    for (const CEventoRecorrido& t : tramos_) {
        switch (t.getTipo()) {
        case EV_PRTE: ++especial; break;
        case EV_PRT1: ++primera; break;
        case EV_PRT2: ++segunda; break;
        case EV_PRT3:
        case EV_PRT4: ++menores; break;
        default: break;
        }
    }
    // Example: one first and one second category climb with eight minor climbs over 210 km: base
    // 3, +1 for the minor climbs, +1 for length, giving 5.
    int dificultad = dificultadBase(especial, primera, segunda);
    if (menores >= kPuertosMenoresParaSubir)
        ++dificultad;
    if (!tramos_.empty()) {
        if (longitud >= kLongitudMuyLarga)
            dificultad += 2;
        else if (longitud >= kLongitudLarga)
            dificultad += 1;
    }
    // The length and minor-climb bonuses can push past 5; the cap keeps the rating in 1..5.
    return std::min(dificultad, kDificultadMaxima);
}
