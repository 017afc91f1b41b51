#include "season/temporada.h"

#include "core/fichero.h"
#include "core/informe_error.h"
#include "platform/ficheros.h"
#include "season/azar_registros.h"
#include "season/campos_fichero.h"
#include "season/cola_partida.h"
#include "season/enteros_fichero.h"
#include "season/fichero_base_datos.h"
#include "season/lectura_script.h"
#include "season/localizacion.h"
#include "season/noticias.h"
#include "season/parametros_fichajes.h"
#include "season/predecision.h"
#include "season/rotacion_vocales.h"
#include "season/tablas_texturas.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <unordered_map>

namespace {

// A saved career is read whole into memory first: the races are validated on copies and read again into the
// career's own only once the whole file proved sound, and a re-read from memory cannot fail half-way.
class CFicheroMemoriaPartida : public CFichero {
public:
    CFicheroMemoriaPartida(const unsigned char* datos, std::size_t tamano) : datos_(datos), tamano_(tamano) {}
    void cerrar() override {}
    unsigned leer(void* buffer, unsigned n) override
    {
        if (!buffer)
            return 0;
        const std::size_t quedan = tamano_ - pos_;
        const std::size_t k = std::min<std::size_t>(n, quedan);
        if (k == 0)
            return 0;
        std::memcpy(buffer, datos_ + pos_, k);
        pos_ += k;
        return static_cast<unsigned>(k);
    }
    unsigned escribir(const void*, unsigned) override { return 0; }
    bool posicionar(int origen, long desplazamiento) override
    {
        const long base = origen == 0 ? 0 : origen == 1 ? static_cast<long>(pos_) : static_cast<long>(tamano_);
        const long destino = base + desplazamiento;
        if (destino < 0 || destino > static_cast<long>(tamano_))
            return false;
        pos_ = static_cast<std::size_t>(destino);
        return true;
    }
    unsigned getPosicion() override { return static_cast<unsigned>(pos_); }
    bool fin() override { return pos_ >= tamano_; }
    std::size_t quedan() const { return tamano_ - pos_; }

private:
    const unsigned char* datos_;
    std::size_t tamano_;
    std::size_t pos_ = 0;
};

// The writer's side: bytes gathered in memory, written to disk in one go.
class CFicheroEscrituraPartida : public CFichero {
public:
    void cerrar() override {}
    unsigned leer(void*, unsigned) override { return 0; }
    unsigned escribir(const void* buffer, unsigned n) override
    {
        if (!buffer)
            return 0;
        const auto* b = static_cast<const unsigned char*>(buffer);
        datos.insert(datos.end(), b, b + n);
        return n;
    }
    bool posicionar(int, long) override { return false; }
    unsigned getPosicion() override { return static_cast<unsigned>(datos.size()); }
    bool fin() override { return true; }
    std::vector<unsigned char> datos;
};

// FNV-1a of a save's bytes: the trailer's checksum alone is 32 bits, too few to trust for "nothing changed".
std::uint64_t huella(const std::vector<unsigned char>& datos)
{
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char b : datos)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

// Smallest sizes of the variable records, to bound a count by the bytes left before anything is built.
constexpr std::size_t kBytesEntradaMercado = 8 + CFecha::kEnterosBloque * 4;
constexpr std::size_t kMinimoBloqueRegistro = 4;

bool leerFecha(CFichero& f, CFecha& fecha)
{
    std::int32_t e[CFecha::kEnterosTres];
    for (auto& v : e)
        if (!leerEntero32(f, v))
            return false;
    CFecha d;
    if (!d.desdeEnteros(e) || d.getDia() != e[0] || d.getMes() != e[1])
        return false;
    fecha = d;
    return true;
}

bool leerByteEstricto(CFichero& f, bool& valor)
{
    unsigned char b = 0;
    if (f.leer(&b, 1) != 1 || b > 1)
        return false;
    valor = b == 1;
    return true;
}

bool leerBool32(CFichero& f, bool& valor)
{
    std::int32_t v = 0;
    if (!leerEntero32(f, v) || (v != 0 && v != 1))
        return false;
    valor = v == 1;
    return true;
}

// A count of records of at least minimo bytes each: 0 or more, and no more than the bytes left can hold.
bool leerCuenta(CFicheroMemoriaPartida& f, std::size_t minimo, int& n, const char* bloque, const char* campo)
{
    const std::size_t despues = f.quedan() - std::min<std::size_t>(f.quedan(), 4);
    const auto maximo = static_cast<std::int32_t>(std::min<std::size_t>(despues / minimo, INT32_MAX));
    return leerEnteroEn(f, n, 0, maximo, bloque, campo);
}

// The file written first and renamed over the save: in the same folder, its name no longer than the save's own
// when that is at the file system's limit (a name of 255 bytes with ".tmp" after it could not be created).
std::string nombreTemporal(const std::string& nombre)
{
    constexpr std::size_t kMaxComponente = 255;
    constexpr std::string_view kSufijo = ".tmp";
    const std::size_t barra = nombre.find_last_of("/\\");
    const std::size_t inicio = barra == std::string::npos ? 0 : barra + 1;
    std::string base = nombre.substr(inicio);
    if (base.size() + kSufijo.size() > kMaxComponente)
        base.resize(kMaxComponente - kSufijo.size());
    return nombre.substr(0, inicio) + base + std::string(kSufijo);
}

// The ids of the modified team names and the country whose riders are renamed in every other team.
const std::vector<int> kEquiposNombresModificados = {32, 20, 17, 19, 25, 16, 28, 15, 10, 8, 13};
constexpr int kPaisNombresModificados = 27;

} // namespace

// What a saved career holds, read whole before any of it is taken.
struct CTemporada::Partida {
    CFecha fecha;
    CFecha fechaInicio;
    std::vector<unsigned> posicionesCarreras;
    bool carreraEnCurso = false;
    bool enDeuda = false;
    CFecha fechaDeuda;
    CCarrera* carreraActual = nullptr;
    std::vector<EntradaMercado> mercado;
    MediasLiga medias;
    COpcionesCarrera opciones;
    std::unique_ptr<CCopaMundo> copaMundo;
    CEntrenamiento entrenamiento;
    std::vector<std::unique_ptr<CParticipante>> participantes;
    std::vector<std::unique_ptr<CCorredor>> corredoresLibres;
    // From the trailer: each entry's last released rider, in entry order.
    std::vector<std::int32_t> liberados;
};

CTemporada::CTemporada() = default;

CTemporada::~CTemporada()
{
    liberarListas();
}

CCorredor* CTemporada::getCorredor(int id) const
{
    if (id < 0 || id >= static_cast<int>(corredoresPorId_.size()))
        return nullptr;
    return corredoresPorId_[static_cast<std::size_t>(id)];
}

void CTemporada::liberarListas()
{
    participantesCarrera_.clear();
    carreraActual_ = nullptr;
    corredoresPorId_.clear();
    mercado_.clear();
    // Entries hold pointers to the races: they go first.
    participantes_.clear();
    corredoresLibres_.clear();
    carreras_.clear();
    paises_.clear();
    copaMundo_.reset();
    puntuaciones_.reset();
    entrenamiento_.reset();
    viajes_.reset();
    dineroPorGanar_.reset();
    moral_.reset();
    liberarParametrosFichajes();
    fecha_ = CFecha(14, 10, 1977);
    fechaInicio_ = fecha_;
    cargada_ = false;
    huellaGuardada_.reset();
}

int CTemporada::reiniciar()
{
    liberarListas();
    sembrarDesdeReloj();
    cargar();
    return R_HECHO;
}

void CTemporada::sembrarDesdeReloj()
{
    const std::int32_t semilla = semillaDelReloj();
    semilla_.setSemilla(semilla);
    semillaCorredores().setSemilla(semilla);
    semillaEquipos().setSemilla(semilla);
    semillaParticipantes().setSemilla(semilla);
    getAleatorioRegistros().reiniciar(semilla);
    // Each stage seeds the simulator again, but a normal value left pending by the last stage would be its first
    // draw.
    getAleatorioSimulador().reiniciar(semilla);
}

void CTemporada::reconstruirParticipantesCarrera()
{
    participantesCarrera_.clear();
    if (!carreraActual_)
        return;
    for (const auto& p : participantes_)
        if (p->estaInscrito(carreraActual_))
            participantesCarrera_.push_back(p.get());
}

void CTemporada::reconstruirCorredoresPorId()
{
    corredoresPorId_.clear();
    auto guardar = [this](CCorredor* c) {
        const auto id = static_cast<std::size_t>(c->getId());
        if (id >= corredoresPorId_.size())
            corredoresPorId_.resize(id + 1, nullptr);
        corredoresPorId_[id] = c;
    };
    for (const auto& c : corredoresLibres_)
        guardar(c.get());
    for (const auto& p : participantes_)
        for (const auto& c : p->getCorredores())
            guardar(c.get());
}

void CTemporada::aplicarNombres()
{
    if (!modificarNombres_)
        return;
    for (const auto& p : participantes_)
        p->aplicarNombres(kPaisNombresModificados, kEquiposNombresModificados, rotarVocales);
}

void CTemporada::aplicarPredecision()
{
    const CPredecision predecision(CPredecision::kRuta);
    for (const auto& p : participantes_) {
        const int idEquipo = p->getEquipo()->getId();
        for (int i = 0; i < predecision.numEntradas(idEquipo); ++i) {
            const CPredecision::Entrada* e = predecision.getEntrada(idEquipo, i);
            CCarrera* carrera = ::buscarCarrera(carreras_, (*e)[0]);
            if (!carrera) {
                reportarErrorFormato("%s: team %d names race %d, which the season does not have", CPredecision::kRuta,
                    idEquipo, (*e)[0]);
                continue;
            }
            p->inscribir(carrera, viajes_.get());
            p->setAlineacion(e->data() + 1, CPredecision::kCorredoresEntrada, carrera->getId());
        }
    }
}

bool CTemporada::cargar()
{
    liberarListas();
    error_.clear();

    // 1. Game control: the name setting (off unless the script asks for it) and the first day.
    const CNodoScript control = leerScriptRuta(kRutaControl).getValor("CONTROL_JUEGO");
    modificarNombres_ =
        control.tieneClave("MODIFICAR_NOMBRES") && control.getValor("MODIFICAR_NOMBRES").getEntero() == 1;
    const CNodoScript inicio = control.getValor("INICIO").getValor("FECHA");
    if (inicio.getNumElementos() >= 3) {
        const std::int32_t e[3] = {inicio.getElemento(0).getEntero(), inicio.getElemento(1).getEntero(),
            inicio.getElemento(2).getEntero()};
        CFecha d;
        if (d.desdeEnteros(e))
            fecha_ = d;
        else
            reportarErrorFormato("%s: unusable start date %d-%d-%d", kRutaControl, e[0], e[1], e[2]);
    }
    fechaInicio_ = fecha_;

    // 2. Rule tables.
    // The training rules' rest dates go into every save: a script the save's own load would refuse starts no career.
    const CNodoScript entrenamiento = leerScriptRuta(CEntrenamiento::kRuta);
    std::string motivo;
    if (!CEntrenamiento::comprobar(entrenamiento, motivo)) {
        error_ = std::string("the career cannot start: ") + CEntrenamiento::kRuta + ", " + motivo;
        reportarError(error_);
        return false;
    }
    puntuaciones_ = std::make_unique<CPuntuaciones>(leerScriptRuta(CPuntuaciones::kRuta));
    entrenamiento_ = std::make_unique<CEntrenamiento>(entrenamiento);
    viajes_ = std::make_unique<CViajes>(leerScriptRuta(CViajes::kRuta));
    dineroPorGanar_ = std::make_unique<CDineroPorGanar>(leerScriptRuta(CDineroPorGanar::kRuta));
    moral_ = std::make_unique<CMoral>(leerScriptRuta(CMoral::kRuta));
    copaMundo_ = std::make_unique<CCopaMundo>(puntuaciones_.get());
    carreraEnCurso_ = false;
    opciones_ = COpcionesCarrera();
    opciones_.modoVisualizacion = modoActual_;

    // 3. Transfer market.
    crearParametrosFichajes(control.getValor("FICHAJES"));

    // 4. Image tables, units and news.
    if (!getTablaBanderas())
        crearTablaBanderas(CTablaBanderas::kRuta);
    if (!getTablaCamisetas())
        crearTablaCamisetas(CTablaCamisetas::kRuta);
    if (!getLocalizacion())
        cargarLocalizacion(CLocalizacion::kRuta);
    if (!getTablaLogotipos())
        crearTablaLogotipos(CTablaLogotipos::kRuta);
    // A new career starts with no news: the previous career's items would be dated in another season.
    if (CNoticias* noticias = getNoticias())
        noticias->reiniciar(fechaInicio_);

    // 5. The game database; a fresh root never refuses, a missing or malformed file leaves its tables empty.
    CFicheroBaseDatos raiz;
    if (!raiz.leer(kRutaBaseDatos))
        reportarErrorFormato("%s: %s", kRutaBaseDatos, raiz.getError().c_str());
    CBaseDatosJuego& bd = *raiz.getBaseDatos();

    // 6. Riders. Each rider's place in the list by id, so that a database of any size starts in time linear in it.
    std::unordered_map<int, std::size_t> posicionPorId;
    for (int i = 0; i < bd.numCorredores(); ++i) {
        const CCorredorBD* c = bd.corredorEn(i);
        if (c->getId() < 0 || c->getId() > kMaxIdCorredor) {
            reportarErrorFormato("%s: rider id %d out of range, left out", kRutaBaseDatos, c->getId());
            continue;
        }
        if (!posicionPorId.emplace(c->getId(), corredoresLibres_.size()).second) {
            reportarErrorFormato("%s: rider id %d repeated, left out", kRutaBaseDatos, c->getId());
            continue;
        }
        corredoresLibres_.push_back(std::make_unique<CCorredor>(*c, entrenamiento_.get(), fecha_));
    }

    // 7. Teams and their season entries; contracts once the riders are in their teams. A rider taken leaves an empty
    // place, closed up once every team is served; one a team turns away goes to the end of the list.
    for (CEquipoBD* e = bd.primerEquipo(); e; e = bd.siguienteEquipo()) {
        auto equipo = std::make_unique<CEquipoTemporada>(*e);
        int numero = 0;
        const int* ids = e->getCorredores(&numero);
        for (int k = 0; ids && k < numero; ++k) {
            const auto it = posicionPorId.find(ids[k]);
            if (it == posicionPorId.end() || !corredoresLibres_[it->second])
                continue;
            std::unique_ptr<CCorredor> c = std::move(corredoresLibres_[it->second]);
            if (!equipo->agregarCorredor(c)) {
                it->second = corredoresLibres_.size();
                corredoresLibres_.push_back(std::move(c));
            }
        }
        for (const auto& c : equipo->getCorredores())
            c->asignarContrato();
        participantes_.push_back(std::make_unique<CParticipante>(
            std::move(equipo), e->getNombreLargo(), dineroPorGanar_.get(), moral_.get()));
    }
    corredoresLibres_.erase(std::remove(corredoresLibres_.begin(), corredoresLibres_.end(), nullptr),
        corredoresLibres_.end());
    reconstruirCorredoresPorId();

    // 8. Countries.
    for (int i = 0; i < bd.numPaises(); ++i)
        paises_.push_back(CPais{bd.paisEn(i)->getId(), bd.paisEn(i)->getNombre()});

    // 9. Races. A calendar with a race left out would be another season, so a bad race script stops the career.
    if (!cargarCarreras(kRutaCarreras, puntuaciones_.get(), carreras_, &motivo)) {
        error_ = "the career cannot start: " + motivo;
        reportarError(error_);
        return false;
    }

    // 10. Pre-decided entries and line-ups.
    aplicarPredecision();

    // 11.
    reconstruirParticipantesCarrera();
    aplicarNombres();
    finTemporada_ = false;
    mensajeFin_.clear();
    enDeuda_ = false;

    // The market shares its offers among the teams that can field a line-up: with fewer than two it has nobody to
    // trade with (and its first Monday would divide by zero).
    const auto completos = std::count_if(participantes_.begin(), participantes_.end(),
        [](const auto& p) { return p->numCorredores() >= CParticipante::kMinimoCorredores; });
    if (completos < kMinimoEquipos) {
        error_ = "the career cannot start: it needs at least " + std::to_string(kMinimoEquipos) + " teams of " +
                 std::to_string(CParticipante::kMinimoCorredores) + " riders, the game database has " +
                 std::to_string(completos);
        reportarError(error_);
        return false;
    }
    cargada_ = true;
    // Not begun yet: the baseline comes with the team's choice.
    huellaGuardada_.reset();
    return true;
}

bool CTemporada::comprobarBaseDatos()
{
    constexpr int kMaxMostrados = 5;
    error_.clear();
    CFicheroBaseDatos raiz;
    if (!raiz.leer(kRutaBaseDatos)) {
        error_ = std::string("the game database ") + kRutaBaseDatos + " cannot be read: " + raiz.getError();
        reportarError(error_);
        return false;
    }
    std::vector<std::string> hallazgos;
    raiz.getBaseDatos()->validarCarrera(
        [&](const char* m) { hallazgos.emplace_back(m); }, CParticipante::kMinimoCorredores);
    if (hallazgos.empty())
        return true;
    error_ = std::string("the game database ") + kRutaBaseDatos + " cannot start a career (" +
             std::to_string(hallazgos.size()) + (hallazgos.size() == 1 ? " finding" : " findings") +
             ", the tool volcar_bd lists them all):";
    for (std::size_t i = 0; i < hallazgos.size() && i < kMaxMostrados; ++i)
        error_ += "\n" + hallazgos[i];
    if (hallazgos.size() > kMaxMostrados)
        error_ += "\n...";
    reportarError(error_);
    return false;
}

bool CTemporada::escribirPartida(CFichero& f) const
{
    bool ok = escribirEntero32(f, kMagia) && fecha_.escribirEnteros(f) && fechaInicio_.escribirEnteros(f);
    for (const auto& c : carreras_)
        ok = ok && c->guardar(f);
    ok = ok && escribirByte(f, carreraEnCurso_) && escribirEntero32(f, enDeuda_ ? 1 : 0) &&
         fechaDeuda_.escribirEnteros(f) && escribirEntero32(f, carreraActual_ ? carreraActual_->getId() : -1) &&
         escribirEntero32(f, static_cast<std::int32_t>(mercado_.size()));
    for (const auto& m : mercado_)
        ok = ok && escribirEntero32(f, m.idCorredor) && escribirEntero32(f, m.origen) && m.fecha.escribirBloque(f);
    ok = ok && escribirEntero32(f, medias_.contrato) && escribirEntero32(f, medias_.clausula) &&
         escribirEntero32(f, medias_.contratoPorPunto) && escribirEntero32(f, medias_.clausulaPorPunto) &&
         escribirEntero32(f, medias_.presupuesto);
    ok = ok && escribirEntero32(f, opciones_.modoVisualizacion) &&
         escribirCampoTexto(f, opciones_.rutaTexturas, COpcionesCarrera::kTamanoRuta) &&
         escribirByte(f, opciones_.sombras) && escribirByte(f, opciones_.objetos) && escribirByte(f, opciones_.musica) &&
         escribirByte(f, opciones_.comentarios) && escribirEntero32(f, opciones_.valor1) &&
         escribirEntero32(f, opciones_.valor2);
    ok = ok && copaMundo_ && copaMundo_->guardar(f) && entrenamiento_ && entrenamiento_->guardar(f);
    ok = ok && escribirEntero32(f, static_cast<std::int32_t>(participantes_.size()));
    for (const auto& p : participantes_)
        ok = ok && p->guardar(f);
    ok = ok && escribirEntero32(f, static_cast<std::int32_t>(corredoresLibres_.size()));
    for (const auto& c : corredoresLibres_)
        ok = ok && c->guardar(f);
    return ok;
}

int CTemporada::guardarPartida(const char* nombre)
{
    if (!nombre || !*nombre || !cargada_)
        return R_RECHAZADO;
    CFicheroEscrituraPartida memoria;
    if (!datosPartida(memoria.datos)) {
        reportarErrorFormato("%s: the career could not be written", nombre);
        return R_RECHAZADO;
    }
    // A save its own load would refuse loses the career: what was written is read back with the load's rules first,
    // and the old file stays when it fails.
    {
        Partida p;
        std::size_t tamanoCuerpo = 0;
        std::string motivo;
        if (!leerPartidaSellada(memoria.datos, p, tamanoCuerpo, motivo)) {
            reportarErrorFormato("%s: not saved, the career's state would not load again (%s); the old file is kept",
                nombre, motivo.c_str());
            return R_RECHAZADO;
        }
    }
    // The old file is replaced only by a complete new one.
    const std::string temporal = nombreTemporal(nombre);
    const int handle = plataforma::abrirFichero(temporal, true, true);
    if (handle == -1) {
        reportarErrorFormato("cannot create %s", temporal.c_str());
        return R_RECHAZADO;
    }
    const long escritos = plataforma::escribirFichero(handle, memoria.datos.data(), memoria.datos.size());
    plataforma::cerrarFichero(handle);
    if (escritos != static_cast<long>(memoria.datos.size()) || !plataforma::renombrarFichero(temporal, nombre)) {
        plataforma::borrarFichero(temporal);
        reportarErrorFormato("cannot write %s", nombre);
        return R_RECHAZADO;
    }
    huellaGuardada_ = huella(memoria.datos);
    return R_HECHO;
}

bool CTemporada::datosPartida(std::vector<unsigned char>& datos) const
{
    CFicheroEscrituraPartida memoria;
    if (!escribirPartida(memoria))
        return false;
    std::vector<std::int32_t> liberados;
    for (const auto& p : participantes_)
        liberados.push_back(p->getIdUltimoCorredorLiberado());
    cola_partida::sellar(memoria.datos, liberados);
    datos = std::move(memoria.datos);
    return true;
}

std::optional<std::uint64_t> CTemporada::huellaPartida() const
{
    std::vector<unsigned char> datos;
    if (!cargada_ || !datosPartida(datos))
        return std::nullopt;
    return huella(datos);
}

bool CTemporada::hayCambiosSinGuardar() const
{
    // A career not begun has nothing to lose.
    if (!huellaGuardada_)
        return false;
    const std::optional<std::uint64_t> ahora = huellaPartida();
    return ahora.has_value() && ahora != huellaGuardada_;
}

bool CTemporada::leerPartida(CFichero& fichero, Partida& p)
{
    auto& f = static_cast<CFicheroMemoriaPartida&>(fichero);
    std::int32_t magia = 0;
    if (!leerEntero32(f, magia) || magia != kMagia)
        return false;
    if (!leerFecha(f, p.fecha) || !leerFecha(f, p.fechaInicio))
        return false;
    // Each race block must be this season's race, in this season's order; it is read once here to be checked.
    for (const auto& c : carreras_) {
        const unsigned posicion = f.getPosicion();
        std::int32_t id = 0;
        if (!leerEntero32(f, id) || id != c->getId() || !f.posicionar(0, posicion))
            return false;
        CClasificaciones clasificaciones(nullptr);
        CFecha inicio, fin;
        if (!leerEntero32(f, id) || !clasificaciones.cargar(f) || !inicio.leerEnteros(f) || !fin.leerEnteros(f))
            return false;
        // A race keeps its length from season to season.
        if (fin != inicio + (c->numEtapas() - 1))
            return false;
        p.posicionesCarreras.push_back(posicion);
    }
    std::int32_t idActual = 0;
    int n = 0;
    if (!leerByteEstricto(f, p.carreraEnCurso) || !leerBool32(f, p.enDeuda) || !leerFecha(f, p.fechaDeuda) ||
        !leerEntero32(f, idActual) || !leerCuenta(f, kBytesEntradaMercado, n, "market", "entries"))
        return false;
    if (idActual != -1) {
        p.carreraActual = ::buscarCarrera(carreras_, idActual);
        if (!p.carreraActual)
            return false;
    }
    for (int i = 0; i < n; ++i) {
        EntradaMercado m;
        std::int32_t id = 0, origen = 0;
        if (!leerEntero32(f, id) || !leerEntero32(f, origen) || !m.fecha.leerBloque(f))
            return false;
        m.idCorredor = id;
        m.origen = origen;
        p.mercado.push_back(m);
    }
    std::int32_t medias[5];
    for (auto& v : medias)
        if (!leerEntero32(f, v))
            return false;
    p.medias = MediasLiga{medias[0], medias[1], medias[2], medias[3], medias[4]};
    std::int32_t modo = 0, v1 = 0, v2 = 0;
    if (!leerEntero32(f, modo) || !leerCampoTexto(f, COpcionesCarrera::kTamanoRuta, p.opciones.rutaTexturas) ||
        !leerByteEstricto(f, p.opciones.sombras) || !leerByteEstricto(f, p.opciones.objetos) ||
        !leerByteEstricto(f, p.opciones.musica) || !leerByteEstricto(f, p.opciones.comentarios) ||
        !leerEntero32(f, v1) || !leerEntero32(f, v2))
        return false;
    p.opciones.modoVisualizacion = modo;
    p.opciones.valor1 = v1;
    p.opciones.valor2 = v2;

    p.copaMundo = std::make_unique<CCopaMundo>(puntuaciones_.get());
    if (!p.copaMundo->cargar(f))
        return false;
    if (entrenamiento_)
        p.entrenamiento = *entrenamiento_;
    if (!p.entrenamiento.cargar(f))
        return false;

    if (!leerCuenta(f, kMinimoBloqueRegistro, n, "career", "entries"))
        return false;
    for (int i = 0; i < n; ++i) {
        auto e = CParticipante::cargar(f, dineroPorGanar_.get(), moral_.get(), entrenamiento_.get(), viajes_.get(),
            carreras_);
        if (!e)
            return false;
        p.participantes.push_back(std::move(e));
    }
    if (!leerCuenta(f, kMinimoBloqueRegistro, n, "career", "free riders"))
        return false;
    for (int i = 0; i < n; ++i) {
        auto c = CCorredor::cargar(f, entrenamiento_.get());
        if (!c)
            return false;
        p.corredoresLibres.push_back(std::move(c));
    }
    if (f.quedan() != 0)
        return false;

    // Every rider once, with an id the rider table can hold.
    std::set<int> ids;
    auto registrar = [&ids](const CCorredor& c) {
        return c.getId() >= 0 && c.getId() <= kMaxIdCorredor && ids.insert(c.getId()).second;
    };
    for (const auto& c : p.corredoresLibres)
        if (!registrar(*c))
            return false;
    for (const auto& e : p.participantes)
        for (const auto& c : e->getCorredores())
            if (!registrar(*c))
                return false;
    return true;
}

bool CTemporada::leerLiberados(const std::vector<std::int32_t>& ids, Partida& p) const
{
    if (ids.size() != p.participantes.size())
        return false;
    for (std::int32_t id : ids)
        if (id < -1 || id > kMaxIdCorredor)
            return false;
    p.liberados = ids;
    return true;
}

bool CTemporada::leerPartidaSellada(
    const std::vector<unsigned char>& datos, Partida& p, std::size_t& tamanoCuerpo, std::string& motivo)
{
    cola_partida::Lectura cola;
    const cola_partida::Estado estado = cola_partida::comprobar(datos, cola);
    if (estado != cola_partida::Estado::BIEN) {
        motivo = cola_partida::describir(estado);
        return false;
    }
    olvidarCampoRechazado();
    CFicheroMemoriaPartida f(datos.data(), cola.tamanoCuerpo);
    if (!leerPartida(f, p) || !leerLiberados(cola.extension, p)) {
        motivo = "not a saved career of this season, or damaged";
        if (!motivoCampoRechazado().empty())
            motivo += ": " + motivoCampoRechazado();
        return false;
    }
    tamanoCuerpo = cola.tamanoCuerpo;
    return true;
}

int CTemporada::cargarPartida(const char* nombre)
{
    if (!nombre || !*nombre || !cargada_)
        return R_RECHAZADO;
    CFicheroDisco disco;
    if (!disco.abrir(nombre, true, false))
        return R_RECHAZADO;
    std::vector<unsigned char> datos;
    unsigned char bloque[65536];
    for (;;) {
        const unsigned leidos = disco.leer(bloque, sizeof bloque);
        if (leidos == 0)
            break;
        if (datos.size() + leidos > kMaxFicheroPartida) {
            reportarErrorFormato("%s: too large for a saved career", nombre);
            return R_RECHAZADO;
        }
        datos.insert(datos.end(), bloque, bloque + leidos);
    }
    disco.cerrar();

    Partida p;
    std::size_t tamanoCuerpo = 0;
    std::string motivo;
    if (!leerPartidaSellada(datos, p, tamanoCuerpo, motivo)) {
        reportarErrorFormato("%s: %s; the career is unchanged", nombre, motivo.c_str());
        return R_RECHAZADO;
    }

    // Everything proved sound: the saved state replaces the career's.
    CFicheroMemoriaPartida f(datos.data(), tamanoCuerpo);
    for (std::size_t i = 0; i < carreras_.size(); ++i) {
        f.posicionar(0, static_cast<long>(p.posicionesCarreras[i]));
        carreras_[i]->cargar(f);
    }
    fecha_ = p.fecha;
    fechaInicio_ = p.fechaInicio;
    carreraEnCurso_ = p.carreraEnCurso;
    enDeuda_ = p.enDeuda;
    fechaDeuda_ = p.fechaDeuda;
    carreraActual_ = p.carreraActual;
    mercado_ = std::move(p.mercado);
    medias_ = p.medias;
    opciones_ = p.opciones;
    copaMundo_ = std::move(p.copaMundo);
    if (entrenamiento_)
        *entrenamiento_ = p.entrenamiento;
    participantesCarrera_.clear();
    corredoresPorId_.clear();
    participantes_ = std::move(p.participantes);
    for (std::size_t i = 0; i < participantes_.size(); ++i)
        participantes_[i]->setIdUltimoCorredorLiberado(p.liberados[i]);
    corredoresLibres_ = std::move(p.corredoresLibres);
    reconstruirParticipantesCarrera();
    reconstruirCorredoresPorId();
    // What the career goes on to draw must not depend on what was played before the load in this run: with a fixed
    // seed, one save gives one season.
    sembrarDesdeReloj();
    // The news restart with the loaded date: the items of the career played before belong to another day.
    if (CNoticias* noticias = getNoticias())
        noticias->reiniciar(fecha_);
    marcarGuardada();
    return R_HECHO;
}
