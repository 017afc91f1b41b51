/*
 * Reads one stage of a race script into a TEtapaCarrera. The checks run in order: size, brackets,
 * race, stage number, the stage's and route events' codes, then the route events' order and
 * length. The first fault stops the read with an English error. CEtapaDeCarrera then races the
 * stage: its context hands out the stage count, number, ends and route event names from copies
 * made at construction. Its road is the route events' road until CCarreteraEtapa::cargar reads the
 * stage's 3D course and wraps it for the AI.
 */
#include "tools/runner/etapa_carrera.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/fichero.h"
#include "core/informe_error.h"
#include "core/script.h"
#include "core/sistema_ficheros.h"
#include "race_ai/spine/tipos_carrera.h"
#include "season/lectura_script.h"
#include "tools/runner/principal_etapa.h"
#include "tools/runner/texto.h"

namespace {
// The counts passed with these tables at the code checks below, 4 and 8, are their lengths.
constexpr const char* const kTiposEtapa[] = {"LLAN", "MONT", "CRNO", "FREE"};
constexpr const char* const kTiposEvento[] = {"NULL", "PRTE", "PRT1", "PRT2", "PRT3", "PRT4", "MVOL", "MFIN"};

constexpr const char* ERROR_FICHERO_CARRERA = "race script %s: %s";
constexpr const char* ERROR_RECORRIDO = "the stage's course %s does not read: %s";
constexpr const char* ERROR_GRANDE = "the race script is over %lld bytes";
constexpr const char* ERROR_CORCHETES = "the race script does not read: its brackets do not balance";
constexpr const char* ERROR_SIN_CARRERA = "the race script holds no race (.CARRERA [ ... ])";
constexpr const char* ERROR_SIN_ETAPAS = "the race \"%s\" has no stages (.ETAPAS)";
constexpr const char* ERROR_NUMERO = "the race \"%s\" has %d stages (1 to %d), not %d";
constexpr const char* ERROR_TIPO = "stage %d: .TIPO \"%s\" is none of LLANO, MONTANA, CRNO or FREE";
constexpr const char* ERROR_SIN_TRAMOS = "stage %d has no route events (.TRAMOS) to build a course from";
constexpr const char* ERROR_EVENTO = "stage %d, route event %d: .EVENTO \"%s\" is none of NULL, PRTE, PRT1, PRT2, "
                                     "PRT3, PRT4, MVOL or MFIN";
constexpr const char* ERROR_AL_REVES = "stage %d, route event %d: it ends (km %.3f) before it starts (km %.3f)";
constexpr const char* ERROR_DESORDEN =
    "stage %d, route event %d: it starts (km %.3f) before route event %d (km %.3f); route events go in route order";
constexpr const char* ERROR_SIN_LONGITUD = "stage %d has no road: its route events cover no distance";
constexpr const char* ERROR_LARGA = "stage %d is %.3f km long; a headless race takes up to %d km";

// The text of a race script, read as the file layer would hand it over.
class CFicheroTexto : public CFichero {
public:
    // Keeps only a reference to the text, so the string must outlive the reader.
    explicit CFicheroTexto(const std::string& texto) : texto_(texto) {}
    void cerrar() override {}
    unsigned leer(void* buffer, unsigned n) override
    {
        // A null buffer or a position at or past the end reads nothing.
        if (!buffer || posicion_ >= texto_.size())
            return 0;
        const size_t k = std::min<size_t>(n, texto_.size() - posicion_);
        std::memcpy(buffer, texto_.data() + posicion_, k);
        posicion_ += k;
        return static_cast<unsigned>(k);
    }
    unsigned escribir(const void*, unsigned) override { return 0; }
    // origen 1 counts from the current position, 2 from the end, and any other value from the
    // start. A negative result is refused. A position past the end is accepted; leer then returns
    // 0 and fin is true.
    bool posicionar(int origen, long desplazamiento) override
    {
        const long long base = origen == 1 ? static_cast<long long>(posicion_)
            : origen == 2                  ? static_cast<long long>(texto_.size())
                                           : 0;
        if (base + desplazamiento < 0)
            return false;
        posicion_ = static_cast<size_t>(base + desplazamiento);
        return true;
    }
    unsigned getPosicion() override { return static_cast<unsigned>(posicion_); }
    bool fin() override { return posicion_ >= texto_.size(); }

private:
    const std::string& texto_;
    size_t posicion_ = 0;
};

// Metres to kilometres for the error texts: 12500 gives 12.5.
double km(int metros)
{
    return metros / 1000.0;
}

// Stores the error and returns false, so each check ends in a single return.
bool fallar(std::string& error, std::string texto)
{
    error = std::move(texto);
    return false;
}
} // namespace

bool leerEtapaCarrera(const std::string& texto, int numero, TEtapaCarrera& salida, std::string& error)
{
    // The size is checked before the script is parsed.
    if (static_cast<long long>(texto.size()) > kMaximoScriptCarrera)
        return fallar(error, textoFormato(ERROR_GRANDE, kMaximoScriptCarrera));
    // The season's readers report what they make of bad values; here a bad value is an error of its own.
    CRegistroErrores silencio;
    CFicheroTexto fichero(texto);
    const CNodoScript raiz = leerScript(&fichero);
    // A null root is read as unbalanced brackets.
    if (raiz.esNulo())
        return fallar(error, ERROR_CORCHETES);
    const CNodoScript carrera = raiz.getValor("CARRERA");
    if (carrera.esNulo() || !carrera.esLista())
        return fallar(error, ERROR_SIN_CARRERA);
    const std::string nombre = carrera.getValor("NOMBRE").getTexto();
    const CNodoScript etapas = carrera.getValor("ETAPAS");
    const int numEtapas = etapas.getNumElementos();
    if (numEtapas == 0)
        return fallar(error, textoFormato(ERROR_SIN_ETAPAS, nombre.c_str()));
    // Example: a race of 3 stages asked for stage 5 gives "has 3 stages (1 to 3), not 5".
    if (numero < 1 || numero > numEtapas)
        return fallar(error, textoFormato(ERROR_NUMERO, nombre.c_str(), numEtapas, numEtapas, numero));

    // Stages are numbered from 1 and elements from 0.
    const CNodoScript nodo = etapas.getElemento(numero - 1);
    const char* tipo = nodo.getValor("TIPO").getTexto();
    // The codes are checked on the script nodes before CEtapa is built, so a bad code fails with
    // its own text and its route event number, counted from 1.
    if (buscarCodigo4(tipo, kTiposEtapa, 4) < 0)
        return fallar(error, textoFormato(ERROR_TIPO, numero, tipo));
    const CNodoScript tramos = nodo.getValor("TRAMOS");
    for (int i = 0; i < tramos.getNumElementos(); ++i) {
        const char* evento = tramos.getElemento(i).getValor("EVENTO").getTexto();
        if (buscarCodigo4(evento, kTiposEvento, 8) < 0)
            return fallar(error, textoFormato(ERROR_EVENTO, numero, i + 1, evento));
    }

    CEtapa etapa(nodo);
    if (etapa.numTramos() == 0)
        return fallar(error, textoFormato(ERROR_SIN_TRAMOS, numero));
    for (int i = 0; i < etapa.numTramos(); ++i) {
        const CEventoRecorrido& t = *etapa.getTramo(i);
        // Only starts are compared between events, so an event may end past the next one's start.
        // Example: event 2 starting at km 10 after event 1 at km 12 fails.
        if (t.getFin() < t.getInicio())
            return fallar(error, textoFormato(ERROR_AL_REVES, numero, i + 1, km(t.getFin()), km(t.getInicio())));
        const CEventoRecorrido* anterior = etapa.getTramo(i - 1);
        if (anterior && t.getInicio() < anterior->getInicio())
            return fallar(error, textoFormato(ERROR_DESORDEN, numero, i + 1, km(t.getInicio()), i,
                km(anterior->getInicio())));
    }
    // The last event's end past the first one's start; the check above leaves every other event inside.
    const long long longitud =
        static_cast<long long>(etapa.getTramo(etapa.numTramos() - 1)->getFin()) - etapa.getTramo(0)->getInicio();
    if (longitud <= 0)
        return fallar(error, textoFormato(ERROR_SIN_LONGITUD, numero));
    // Example: a first start of 0 and a last end of 1200000 m is 1200 km, over the 1000 km
    // allowed.
    if (longitud > kMaximoMetrosEtapa)
        return fallar(error, textoFormato(ERROR_LARGA, numero, static_cast<double>(longitud) / 1000.0,
            kMaximoMetrosEtapa / 1000));

    salida.carrera = nombre;
    salida.numEtapas = numEtapas;
    salida.numero = numero;
    salida.etapa = std::move(etapa);
    return true;
}

bool leerFicheroCarrera(const std::string& ruta, int numero, TEtapaCarrera& salida, std::string& error)
{
    std::error_code ec;
    // If the size cannot be read, the size check is skipped and the read itself reports.
    const auto tamano = std::filesystem::file_size(ruta, ec);
    std::string texto;
    // A script that is too large sets the error and falls through to the line that adds the path.
    // A failed file read returns its own error unchanged.
    if (!ec && tamano > static_cast<std::uintmax_t>(kMaximoScriptCarrera))
        error = textoFormato(ERROR_GRANDE, kMaximoScriptCarrera);
    else if (!leerFicheroEntero(ruta, texto, error))
        return false; // the error names the file
    else if (leerEtapaCarrera(texto, numero, salida, error))
        return true;
    error = textoFormato(ERROR_FICHERO_CARRERA, ruta.c_str(), error.c_str());
    return false;
}

// The stage, its ends, its simulator text and every route event's name are copied, so the context
// does not depend on the TEtapaCarrera after construction. The current stage is counted from 0.
CContextoEtapaCarrera::CContextoEtapaCarrera(const TEtapaCarrera& etapa, std::vector<TEquipoCampo> campo, int jugador)
    : CContextoCampo(std::move(campo), etapa.etapa.getTipo(), jugador, etapa.etapa.getLongitud())
    , etapa_(etapa.etapa)
    , numEtapas_(etapa.numEtapas)
    , etapaActual_(etapa.numero - 1)
    , origen_(etapa.etapa.getOrigen())
    , destino_(etapa.etapa.getDestino())
    , simulador_(etapa.etapa.getSimulador())
{
    for (int i = 0; i < etapa_.numTramos(); ++i)
        nombresTramos_.emplace_back(etapa_.getTramo(i)->getNombre());
}

CContextoEtapaCarrera::Texto CContextoEtapaCarrera::getNombreTramo(int tramo) const
{
    // An index outside the route events gives the empty text.
    return tramo >= 0 && tramo < numTramos() ? nombresTramos_[static_cast<size_t>(tramo)] : vacio_;
}

int CContextoEtapaCarrera::getTipoTramo(int tramo) const
{
    const CEventoRecorrido* t = etapa_.getTramo(tramo);
    // A route event that getTramo does not give yields EV_NULL.
    return t ? t->getTipo() : EV_NULL;
}

bool CContextoEtapaCarrera::getKilometrosTramo(int tramo, int* inicio, int* fin) const
{
    const CEventoRecorrido* t = etapa_.getTramo(tramo);
    if (!t)
        return false;
    t->getKilometros(inicio, fin);
    return true;
}

CContextoEtapaCarrera::Texto CContextoEtapaCarrera::getNombreTramoEnMetro(int metro) const
{
    // Each route event covers its start up to but not including its end. The first one listed
    // wins. Example: with events 0–5000 and 5000–12000, metre 5000 falls in the second. A metre at
    // the last event's end gives the empty text.
    for (int i = 0; i < numTramos(); ++i) {
        const CEventoRecorrido& t = *etapa_.getTramo(i);
        if (metro >= t.getInicio() && metro < t.getFin())
            return nombresTramos_[static_cast<size_t>(i)];
    }
    return vacio_;
}

bool CContextoEtapaCarrera::getAlturasTramo(int tramo, int* inicio, int* fin) const
{
    const CEventoRecorrido* t = etapa_.getTramo(tramo);
    if (!t)
        return false;
    t->getAlturas(inicio, fin);
    return true;
}

CCarreteraEtapa::CCarreteraEtapa(const CEtapa& etapa) : etapa_(etapa) {}

CCarreteraEtapa::~CCarreteraEtapa()
{
    // The course's pieces are freed through the same recursos_ they were read with.
    if (recorrido3D_)
        recorrido3D_->liberar(recursos_);
}

bool CCarreteraEtapa::cargar(const CEtapa& etapa, const std::string& carpeta, std::string& error)
{
    // A stage without a simulator entry keeps the route events' road and succeeds.
    const std::string& fichero = etapa.textoSimulador();
    if (fichero.empty())
        return true;
    // The AI wrapper goes before the course it wraps is freed.
    ia_.reset();
    if (recorrido3D_)
        recorrido3D_->liberar(recursos_);
    recorrido3D_ = std::make_unique<CRecorrido3D>();
    // The course names its tables and pieces under "scripts/" and "gfx/", and the stage names the course from the
    // install folder, as in the game.
    const bool propia = !CSistemaFicheros::activo();
    if (propia) {
        CSistemaFicheros::activar();
        for (const char* raiz : {"scripts/", "gfx/"})
            CSistemaFicheros::agregarRaiz((std::filesystem::path(carpeta) / raiz).string().c_str(), raiz);
        CSistemaFicheros::agregarRaiz((std::filesystem::path(carpeta) / "").string().c_str(), "./");
    }
    const bool leido = recorrido3D_->cargar(fichero.c_str(), false, recursos_);
    if (propia)
        CSistemaFicheros::cerrarTodo();
    // On failure the course is freed and dropped. ia_ was already reset, so recorrido() falls back
    // to the route events' road.
    if (!leido) {
        error = textoFormato(ERROR_RECORRIDO, fichero.c_str(), recorrido3D_->getError().c_str());
        recorrido3D_->liberar(recursos_);
        recorrido3D_.reset();
        return false;
    }
    ia_ = std::make_unique<CRecorridoIA>(*recorrido3D_);
    return true;
}

const CInterfazRecorrido& CCarreteraEtapa::recorrido() const
{
    // The 3D course's AI view once one is read, else the route events' road.
    if (ia_)
        return *ia_;
    return etapa_;
}

CEtapaDeCarrera::CEtapaDeCarrera(const TEtapaCarrera& etapa, std::vector<TEquipoCampo> campo, int jugador)
    : etapa_(etapa.etapa), carretera_(etapa.etapa), contexto_(etapa, std::move(campo), jugador)
{
}

PerfilEtapa perfilDeTipoEtapa(int tipoEtapa)
{
    // Every value other than the mountain and time-trial kinds, flat and free stages included,
    // gives the flat profile.
    switch (tipoEtapa) {
    case static_cast<int>(TipoEtapa::MONTANA):
        return PerfilEtapa::MONTANA;
    case static_cast<int>(TipoEtapa::CONTRARRELOJ):
        return PerfilEtapa::CONTRARRELOJ;
    default:
        return PerfilEtapa::LLANO;
    }
}
