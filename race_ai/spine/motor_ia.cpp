/*
 * Runs the race AI for one race at a time through the process-wide engine from motorIA(). iniciar
 * checks the tuning file and builds the race state, the event manager, the frame buffer and the
 * display trajectories, collecting a reason for each fault in motivosFallo_. comenzarCarrera fills
 * the current frame, and update then turns elapsed milliseconds into fixed MS_PASO steps. Each
 * step runs timed events, advances the state, writes the logs and publishes a frame. Orders from
 * the player are first checked by ordenAdmitida, and the buffer is completed before the rider gets
 * them.
 */
#include "race_ai/spine/motor_ia.h"

#include <algorithm>
#include <climits>
#include <new>
#include <type_traits>

#include "core/formato.h"
#include "core/informe_error.h"
#include "race_ai/spine/aleatorio_ia.h"
#include "race_ai/spine/buffer_ia.h"
#include "race_ai/spine/bus_eventos_ia.h"
#include "race_ai/spine/claves_ia.h"
#include "race_ai/road/busqueda_ruta.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/referee/gestor_sucesos.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/instantanea_ciclista.h"
#include "race_ai/spine/memoria_ia.h"
#include "race_ai/commentary/mensajeria.h"
#include "race_ai/riders/orden.h"
#include "race_ai/spine/ruta_datos.h"
#include "race_ai/spine/trayectorias.h"
#include "race_ai/referee/vigilante_etapa.h"

namespace {
// Read only when log_enabled is 1; each of the four trace blocks is then on when its key is
// non-zero.
constexpr const char* CLAVE_LOG_ENABLED = "log_enabled";
constexpr const char* CLAVE_LOG_FILE = "log_file";
constexpr const char* CLAVE_LOG_IPOS = "log_ipos_info";
constexpr const char* CLAVE_LOG_MOV = "log_mov_info";
constexpr const char* CLAVE_LOG_GRP = "log_grp_info";
constexpr const char* CLAVE_LOG_FIS = "log_estado_fisico";
// A value of 1 lets orders reach riders of every team; any other value keeps them to the player's
// team.
constexpr const char* CLAVE_ORDER_ALL = "order_all";
// Sizes the CBufferIA; it is also in kClavesPositivas, so it is above 0 by the time the buffer is
// built.
constexpr const char* CLAVE_BUFFER_SIZE = "buffer_ia_size";
// Spare group grids made at set-up, so that a split never builds one mid-race: two for every five riders, at least
// 16 (with 180 riders a time trial put 58 groups on the road at once, each rider its own; a mountain stage 38).
constexpr int REJILLAS_MINIMAS = 16;
// The ERROR_ texts go to the error hook through reportarErrorFormato. The MOTIVO_ texts below are
// the English reasons kept in motivosFallo_ for the caller.
constexpr const char* ERROR_CLAVE_DIVISOR =
    "INIT-FILE ERROR: VALOR NO VALIDO (DEBE SER MAYOR QUE 0) EN IDENTIFICADOR %s";
constexpr const char* ERROR_CLAVE_AUSENTE = "INIT-FILE ERROR: SOLICITADO IDENTIFICADOR INEXISTENTE %s";
constexpr const char* ERROR_CLAVE_INVALIDA = "INIT-FILE ERROR: VALOR NO VALIDO EN IDENTIFICADOR %s";
constexpr const char* MOTIVO_YA_INICIADA = "the race AI is already running a race";
constexpr const char* MOTIVO_SIN_PREPARAR = "the race AI could not set the race up";
constexpr const char* MOTIVO_CLAVE_AUSENTE = "%s: the race AI's tuning file has no key %s";
constexpr const char* MOTIVO_SIN_CLAVES = "%s: the race AI's tuning file is missing, too big or holds no key";
constexpr const char* MOTIVO_CLAVE_POSITIVA = "%s: the race AI's tuning key %s takes a number above 0, not \"%s\"";
constexpr const char* MOTIVO_CLAVE_POSITIVA_ENTERA =
    "%s: the race AI's tuning key %s takes a whole number above 0, not \"%s\"";
constexpr const char* MOTIVO_CLAVE_ENTERA =
    "%s: the race AI's tuning key %s takes a whole number from %g to %g, not \"%s\"";
constexpr const char* MOTIVO_CLAVE_REAL = "%s: the race AI's tuning key %s takes a number from %g to %g, not \"%s\"";
constexpr const char* MOTIVO_CLAVE_TEXTO = "%s: the race AI's tuning key %s takes a text, not an empty one";
constexpr const char* MOTIVO_LINEA = "%s: the race AI's tuning file has a line that is not \"key = value\"";

// Keys the AI divides by, takes a modulo of or sizes with: a missing or zero value would crash later, so the
// engine refuses to start instead.
constexpr const char* kClavesPositivas[] = {
    CLAVE_BUFFER_SIZE,
    "tr_frecuencia_minima",
    "pl_corte_factor_tamanio",
    "cc_prob_cero_meneo",
    "cc_tamanio_max_meneo",
    "fc_fudge_factor",
    "fc_n_raciones_inicial",
    "fc_tiempo_recuperacion",
    "sp_tiempo_minimo_lanzador",
};
// The same for keys read as real numbers (a value such as 0.25 is fine).
constexpr const char* kClavesPositivasReales[] = {
    "fc_energia_minima",
    "fc_cansancio_cansado",
    "fc_forma_div_bonus",
    "fc_extenuado_div_bonus",
    "fc_ataque_div_bonus",
    "fc_vigilar_div_bonus",
    "fc_corte_div_bonus",
    "fc_esf_llano_c4",
    "fc_esf_subida_c4",
    "fc_energia_divisor",
    "nv_mult_curvatura",
    "nv_mult_longitud",
    "ng_max_pendiente",
    "ng_mult_curvatura",
    "ng_mult_longitud",
};

// A key's value as the file writes it, without the blanks round it.
std::string valorClave(const CInitFile& fichero, const char* clave)
{
    // Example: "  12 \r" gives "12". A value of only blanks empties at the first erase, and
    // find_first_not_of on the empty text gives npos, so the min keeps the second erase at
    // position 0 and it removes nothing.
    std::string v = fichero.getString(clave);
    const std::size_t fin = v.find_last_not_of(" \t\r");
    v.erase(fin == std::string::npos ? 0 : fin + 1);
    v.erase(0, std::min(v.size(), v.find_first_not_of(" \t")));
    return v;
}

// The reasons in English, the file named as the caller gave it.
std::string motivoClavePositiva(const std::string& ruta, const CInitFile& fichero, const char* clave, bool entera)
{
    std::string t;
    // An empty table is named first, so a missing or too big file gives one reason instead of
    // naming a missing key.
    if (fichero.vacio())
        anadirFormato(t, MOTIVO_SIN_CLAVES, ruta.c_str());
    else if (!fichero.existe(clave))
        anadirFormato(t, MOTIVO_CLAVE_AUSENTE, ruta.c_str(), clave);
    else
        anadirFormato(t, entera ? MOTIVO_CLAVE_POSITIVA_ENTERA : MOTIVO_CLAVE_POSITIVA, ruta.c_str(), clave,
            valorClave(fichero, clave).c_str());
    return t;
}

// The reason for a key that comprobarClaveIA refused: either it is missing, or its value is off,
// with the value shown without its blanks. Any kind other than ENTERA and REAL gets the empty-text
// reason.
std::string motivoClave(const std::string& ruta, const CInitFile& fichero, const TClaveIA& clave)
{
    std::string t;
    if (!fichero.existe(clave.clave)) {
        anadirFormato(t, MOTIVO_CLAVE_AUSENTE, ruta.c_str(), clave.clave);
        return t;
    }
    const std::string valor = valorClave(fichero, clave.clave);
    if (clave.tipo == TipoClaveIA::ENTERA)
        anadirFormato(t, MOTIVO_CLAVE_ENTERA, ruta.c_str(), clave.clave, clave.minimo, clave.maximo, valor.c_str());
    else if (clave.tipo == TipoClaveIA::REAL)
        anadirFormato(t, MOTIVO_CLAVE_REAL, ruta.c_str(), clave.clave, clave.minimo, clave.maximo, valor.c_str());
    else
        anadirFormato(t, MOTIVO_CLAVE_TEXTO, ruta.c_str(), clave.clave);
    return t;
}

// Unset means seeded from the clock. The values are static, so what fijarSemillas sets holds for
// every later race until set again.
std::optional<int>& semillaInicio()
{
    static std::optional<int> s;
    return s;
}
// Seeds the generator a second time, just before the trajectories are built, so their randomness
// can be fixed apart from the race's.
std::optional<int>& semillaTrayectorias()
{
    static std::optional<int> s;
    return s;
}

} // namespace

// Built on first call and shared by the whole process.
CMotorIA& motorIA()
{
    static CMotorIA motor;
    return motor;
}

CMotorIA::CMotorIA() = default;

CMotorIA::~CMotorIA()
{
    destruirPartes();
}

// Takes effect at the next crearPartes, not on a race already running.
void CMotorIA::fijarSemillas(std::optional<int> inicio, std::optional<int> trayectorias)
{
    semillaInicio() = inicio;
    semillaTrayectorias() = trayectorias;
}

// A running race is refused without touching it. The reasons and enTramos_ are cleared, so a
// caller's stale reference from ciclistasEnTramos is empty. On failure at least one reason is
// left.
bool CMotorIA::iniciar(const CInterfazRecorrido& recorrido, const CInterfazContextoCarrera& contexto,
    const std::string& fichero, const std::string& directorio)
{
    if (inicializado_) {
        motivosFallo_ = {MOTIVO_YA_INICIADA};
        return false;
    }
    motivosFallo_.clear();
    enTramos_.clear();
    if (crearPartes(recorrido, contexto, fichero, directorio))
        return true;
    // Nothing of a failed start may be reused by the next race.
    destruirPartes();
    if (motivosFallo_.empty())
        motivosFallo_.push_back(MOTIVO_SIN_PREPARAR);
    return false;
}

bool CMotorIA::crearPartes(const CInterfazRecorrido& recorrido, const CInterfazContextoCarrera& contexto,
    const std::string& fichero, const std::string& directorio)
{
    // Set before anything else; every early return below sets it back to false, and iniciar's
    // destruirPartes does as well.
    inicializado_ = true;
    logActivo_ = false;
    soloEquipoJugador_ = true;
    tiempoTotal_ = ultimoTiempo_ = resto_ = 0;
    periodoComentario_ = cuentaComentario_ = -1;
    frameNuevo_ = true;
    logIpos_ = logMov_ = logGrp_ = logFis_ = false;

    busEventosIA().limpiar();
    // Seeded before the file is read, so the event bus and everything built later draw from a
    // known sequence when a seed is fixed.
    aleatorioIA().setSemilla(semillaInicio().value_or(semillaDelReloj()));

    fichero_ = std::make_unique<CInitFile>(unirRuta(directorio, fichero).c_str());
    // A missing log_enabled reads as -1 and is reported, but it only leaves logging off.
    if (fichero_->getInt(CLAVE_LOG_ENABLED) == 1) {
        logActivo_ = true;
        fichero_->getString(CLAVE_LOG_FILE); // trace blocks go to the error hook, not to a file
        logIpos_ = fichero_->getInt(CLAVE_LOG_IPOS) != 0;
        logMov_ = fichero_->getInt(CLAVE_LOG_MOV) != 0;
        logGrp_ = fichero_->getInt(CLAVE_LOG_GRP) != 0;
        logFis_ = fichero_->getInt(CLAVE_LOG_FIS) != 0;
    }
    if (fichero_->getInt(CLAVE_ORDER_ALL) == 1)
        soloEquipoJugador_ = false;
    // Read as whole numbers, so "0.5" gives 0 and fails here. The first bad key ends the start
    // with that single reason.
    for (const char* clave : kClavesPositivas) {
        if (fichero_->getInt(clave) <= 0) {
            reportarErrorFormato(ERROR_CLAVE_DIVISOR, clave);
            motivosFallo_.push_back(motivoClavePositiva(fichero, *fichero_, clave, true));
            inicializado_ = false;
            return false;
        }
    }
    for (const char* clave : kClavesPositivasReales) {
        // Written as a negation so that NaN fails too, as does the -1.0 of a missing key.
        if (!(fichero_->getFloat(clave) > 0.0f)) {
            reportarErrorFormato(ERROR_CLAVE_DIVISOR, clave);
            motivosFallo_.push_back(motivoClavePositiva(fichero, *fichero_, clave, false));
            inicializado_ = false;
            return false;
        }
    }
    // Every key against its kind and range, each fault reported: a missing key would read as -1 and a value past
    // its range can break the race many minutes in.
    bool clavesBuenas = true;
    // Unlike the two loops above, every key is checked, and each bad one adds its own reason
    // before the start fails.
    for (const TClaveIA& clave : clavesIA()) {
        const std::string fallo = comprobarClaveIA(*fichero_, clave);
        if (fallo.empty())
            continue;
        // existe tells a value out of range from a key that is not there, so each gets its own
        // message.
        if (fichero_->existe(clave.clave))
            reportarErrorFormato(ERROR_CLAVE_INVALIDA, fallo.c_str());
        else
            reportarErrorFormato(ERROR_CLAVE_AUSENTE, clave.clave);
        motivosFallo_.push_back(motivoClave(fichero, *fichero_, clave));
        clavesBuenas = false;
    }
    if (!clavesBuenas) {
        inicializado_ = false;
        return false;
    }
    // Checked after the keys, so a missing or bad key is named before the vaguer malformed-line
    // reason.
    if (!fichero_->cargado()) {
        // Every key is there, but a line is not one: what it meant is not known.
        motivosFallo_.emplace_back();
        anadirFormato(motivosFallo_.back(), MOTIVO_LINEA, fichero.c_str());
        inicializado_ = false;
        return false;
    }

    // The state is built with this engine, the tuning file and the context, and owned by estado_.
    // inicializarCarrera then reads the course into that state.
    estado_.reset(CEstadoCarrera::getInstancia(this, fichero_.get(), &contexto, directorio));
    sucesos_ = std::make_unique<CGestorSucesos>(fichero_.get(), directorio);
    inicializado_ = inicializarCarrera(fichero_.get(), directorio, recorrido, *estado_);
    if (!inicializado_)
        return false;

    // setEscritor hands the buffer escribirCiclistas with this engine as its argument, so the
    // riders' slots are filled only when a frame is read.
    buffer_ = std::make_unique<CBufferIA>(fichero_->getInt(CLAVE_BUFFER_SIZE), estado_->numCiclistas());
    buffer_->setEscritor(&CMotorIA::escribirCiclistas, this);
    CBusquedaRuta::preparar(); // the route searches' nodes, before any step
    // Example: 180 riders give 180*2/5 = 72 grids; 30 riders give 12, raised to 16.
    REJILLA::reservarCeldas(std::max(REJILLAS_MINIMAS, estado_->numCiclistas() * 2 / 5));
    leerUmbralesEstado(*fichero_);
    aleatorioIA().setSemilla(semillaTrayectorias().value_or(semillaDelReloj()));
    trayectorias_ = std::make_unique<CTrayectorias>(*estado_, *buffer_, *fichero_);
    // The countdown to the first periodic comment starts only once the start has succeeded; before
    // that both are -1 and update skips comments.
    periodoComentario_ = cuentaComentario_ = PERIODO_COMENTARIO;
    if (CMensajeria* m = estado_->getMensajeria()) {
        m->deshabilitar(STATE_CONTROL_GROUP_GET_TO);
        m->deshabilitar(STATE_CONTROL_GROUP_LEFT);
    }
    return true;
}

void CMotorIA::destruirPartes()
{
    // Afterwards update, orders and getResultado do nothing until the next successful iniciar,
    // because inicializado_ is false.
    estado_.reset();
    sucesos_.reset();
    fichero_.reset();
    trayectorias_.reset();
    buffer_.reset();
    inicializado_ = false;
}

void CMotorIA::liberar()
{
    destruirPartes();
}

bool CMotorIA::comenzarCarrera()
{
    if (!inicializado_)
        return false;
    const bool comenzada = estado_->comenzar();
    // Sized by the race's rider count and done before the first step, so the steps find free
    // blocks instead of growing slabs.
    CMemoriaIA::global().reservarParaCarrera(estado_->numCiclistas());
    // Writes straight into the current frame, so the display has every grouped rider's place
    // before the first step.
    TFrameIA& frame = buffer_->getEstadoActual();
    for (int n = 0; n < estado_->numCiclistas(); ++n) {
        const CCiclista& c = *estado_->getCiclista(n);
        if (!c.grupo)
            continue;
        const size_t i = static_cast<size_t>(n);
        frame.posiciones[i] = c.gposVista();
        frame.ticksMovimiento[i] = c.tickMovimiento;
        frame.registros[i] = c.posicionVista();
        frame.instantaneas[i] = CInstantaneaCiclista(c);
    }
    frame.posicionCamara = {0, 0, 0};
    frame.registroCamara = {0, 0, 0, 0.0f, 0};
    return comenzada;
}

void CMotorIA::update(unsigned msSinSigno)
{
    if (!inicializado_)
        return;
    // Capped so that the cast to int cannot go negative and adding to the counters cannot overflow
    // on one huge delta.
    const int ms = static_cast<int>(std::min<unsigned>(msSinSigno, INT_MAX / 2));
    if (periodoComentario_ >= 0) {
        cuentaComentario_ -= ms;
        // Fires at most once per update, however long the delta.
        if (cuentaComentario_ < 0) {
            cuentaComentario_ = periodoComentario_; // the overshoot is not carried
            if (CMensajeria* m = estado_->getMensajeria())
                m->comentarioPeriodico();
        }
    }
    // The total before this delta, which is what the IPOS trace records.
    const int totalAnterior = tiempoTotal_;
    tiempoTotal_ += ms;
    ultimoTiempo_ = ms;
    if (logActivo_ && logIpos_)
        logIpos(totalAnterior);

    // Example with 100 ms steps: resto_ 40 plus 260 is 300; one step leaves 200, the loop steps
    // again to 100, and that 100 is carried. resto_ never exceeds MS_PASO after an update.
    resto_ += ms;
    if (resto_ < MS_PASO) {
        // frameNuevo_ tells whether this update published at least one frame.
        frameNuevo_ = false;
    } else {
        resto_ -= MS_PASO;
        paso();
        // A remainder of exactly 100 waits for the next frame.
        while (resto_ > MS_PASO) {
            resto_ -= MS_PASO;
            paso();
        }
        frameNuevo_ = true;
    }
    // Called on every update, stepped or not, with the time carried past the last step.
    trayectorias_->actualizar(resto_, ms);
}

void CMotorIA::paso()
{
    // Timed events run only when the event manager loaded its file.
    if (sucesos_->estaCargado())
        sucesos_->ejecutarTemporales();
    estado_->update();
    logsPaso();
    escribirFrame();
}

void CMotorIA::escribirFrame()
{
    // The camera goes into the frame being written; avanzar then publishes it.
    TFrameIA& frame = buffer_->siguienteEstado();
    CAdministradorCamaras& camaras = estado_->getCamaras();
    const CObjetivoCamara* objetivo = camaras.getObjetivo();
    if (objetivo) {
        frame.posicionCamara = objetivo->getPosicion();
        frame.registroCamara = objetivo->getRegistro();
    }
    // The riders' slots when the frame is first read: a third of a step's cost, and most steps are never read.
    buffer_->avanzar(true);
    // After the frame is current, so that the display snaps to the new target, not to the old one.
    if (objetivo && camaras.cambiado) {
        trayectorias_->reiniciarCamara();
        camaras.cambiado = false;
    }
}

void CMotorIA::escribirCiclistas(void* motor, TFrameIA& frame)
{
    // Static because the buffer calls it through a plain function pointer, with the engine passed
    // as void*.
    const CEstadoCarrera& estado = *static_cast<CMotorIA*>(motor)->estado_;
    for (int n = 0; n < estado.numCiclistas(); ++n) {
        const CCiclista& c = *estado.getCiclista(n);
        // The next rider is fetched ahead while this one is written, which hides the memory wait
        // along the field.
        if (n + 1 < estado.numCiclistas())
            estado.getCiclista(n + 1)->precargar();
        if (!c.grupo)
            continue; // keeps what the frame held
        const size_t i = static_cast<size_t>(n);
        frame.posiciones[i] = c.gposVista();
        frame.ticksMovimiento[i] = c.tickMovimiento;
        c.escribirPosicionVista(frame.registros[i]);
        // Built in place, for the reason escribirPosicionVista gives; the old one needs no destructor.
        static_assert(std::is_trivially_destructible_v<CInstantaneaCiclista>);
        ::new (&frame.instantaneas[i]) CInstantaneaCiclista(c);
    }
}

const std::vector<std::pair<int, int>>& CMotorIA::ciclistasEnTramos(const std::vector<int>& tramos)
{
    // The list is reused, so the returned reference holds only until the next call or the next
    // iniciar.
    enTramos_.clear();
    if (!estado_)
        return enTramos_;
    for (const DescriptorGrupo& d : estado_->getGroupManager().descriptores()) {
        const CGrupo& g = *d.grupo;
        for (int tramo : tramos) {
            // A group covers the segments from its tail to its head. A segment listed twice adds
            // its riders twice.
            if (tramo < g.cola.segmento || tramo > g.POS.segmento)
                continue;
            for (const CCiclista* c : g.miembros)
                if (c->gpos.segmento == tramo)
                    enTramos_.emplace_back(c->numero, c->clase);
        }
    }
    return enTramos_;
}

bool CMotorIA::ordenAdmitida(int numeroCiclista, int orden, bool contrarrelojCuenta) const
{
    if (!inicializado_)
        return false;
    const CCiclista* c = estado_->getCiclista(numeroCiclista);
    if (!c)
        return false;
    const CVigilanteEtapa* v = estado_->getVigilante();
    // At a time-trial start only pace changes are taken, and only when the caller counts them
    // (darOrden passes true).
    if (contrarrelojCuenta && v && v->getTipo() == SALIDA_CONTRARRELOJ && orden != MODIFICAR_RITMO)
        return false;
    // With order_all off, a rider without a team, or of a team not the player's, takes no orders.
    if (soloEquipoJugador_ && !(c->equipo && c->equipo->esJugador))
        return false;
    return true;
}

void CMotorIA::darOrden(int numeroCiclista, int orden)
{
    if (!ordenAdmitida(numeroCiclista, orden, true))
        return;
    buffer_->completar(); // an order obeyed at once must not show in the step's frame
    CCiclista* c = estado_->getCiclista(numeroCiclista);
    CORDEN o;
    o.tipo = orden;
    o.ciclista = c;
    c->cerebro.recibirOrden(o);
}

void CMotorIA::darOrdenObjetivo(int numeroCiclista, int orden, int objetivo)
{
    // The target must also be a valid rider number, or the order is dropped.
    if (!ordenAdmitida(numeroCiclista, orden, false) || !estado_->getCiclista(objetivo))
        return;
    buffer_->completar();
    CCiclista* c = estado_->getCiclista(numeroCiclista);
    CORDEN o;
    o.tipo = orden;
    o.ciclista = c;
    // The target travels both as its number and as a pointer.
    o.a = objetivo;
    o.objetivo = estado_->getCiclista(objetivo);
    c->cerebro.recibirOrden(o);
}

CResultadoEtapa* CMotorIA::getResultado()
{
    // Null before a race is set up or after liberar.
    return inicializado_ && estado_ ? estado_->getResultado() : nullptr;
}

void CMotorIA::logIpos(int totalAnterior)
{
    std::string t;
    anadirFormato(t, "<IPOS_INFO %d>\nREAL_TIME: %d\n", estado_->getTick() - 1, totalAnterior);
    const CTablaRecorrido& tabla = estado_->getTabla();
    for (int n = 0; n < trayectorias_->numPosiciones(); ++n) {
        const TPosicionDisplay& p = trayectorias_->getRegistro(n);
        if (!p.pedido)
            continue;
        // The first ID field is always 0. Only positions that were requested are written.
        anadirFormato(t, "ID(%d/%d) POS(%d/%d|%f/%f)\n", 0, n, p.carril,
            tabla.puntoAbsoluto(p.segmento, p.desplazamiento), p.fraccionDesplazamiento, p.fraccionCarril);
    }
    t += "<~IPOS_INFO>";
    reportarError(t);
}

void CMotorIA::logsPaso()
{
    // Each block is sent whole in one reportarError call. The movement trace sends one block per
    // group.
    if (!logActivo_)
        return;
    const int tick = estado_->getTick();
    const CTablaRecorrido& tabla = estado_->getTabla();
    const auto& descriptores = estado_->getGroupManager().descriptores();
    if (logGrp_) {
        std::string t;
        anadirFormato(t, "<GRP_INFO %d>\n", tick);
        for (const DescriptorGrupo& d : descriptores) {
            const CGrupo& g = *d.grupo;
            anadirFormato(t, "ID%d GP(%d/%d)(%d) CP(%d/%d)(%d) DS(%d/%d,%d)(%d) L(%d) SPD(%d/%d)\n", g.numero,
                g.POS.segmento, g.POS.desplazamiento, tabla.puntoAbsoluto(g.POS), g.cola.segmento,
                g.cola.desplazamiento, tabla.puntoAbsoluto(g.cola), g.DST.segmento, g.DST.desplazamiento, g.TKS,
                tabla.puntoAbsoluto(g.DST), g.filasOcupadas(), g.nav.actual->puntos, g.nav.actual->ticks);
        }
        t += "<~GRP_INFO>";
        reportarError(t);
    }
    if (logMov_) {
        for (const DescriptorGrupo& d : descriptores) {
            const CGrupo& g = *d.grupo;
            std::string t;
            anadirFormato(t, "<MOV_INFO %d>\n", tick);
            for (const CCiclista* c : g.miembros) {
                const TRegistroPosicion& r = c->posicion();
                anadirFormato(t, "ID(%d/%d) G%d GP(%d/%d/%d)(%d) LP(%d/%d) NP(%d/%d/%d,%d)(%d)\n", c->clase, c->numero,
                    g.numero, c->gpos.segmento, c->gpos.carril, c->gpos.desplazamiento,
                    tabla.puntoAbsoluto(c->gpos.segmento, c->gpos.desplazamiento), c->carril, c->fila, r.segmento,
                    r.carril, r.desplazamiento, r.duracion, tabla.puntoAbsoluto(r.segmento, r.desplazamiento));
            }
            t += "<~MOV_INFO>";
            reportarError(t);
        }
    }
    if (logFis_) {
        std::string t;
        anadirFormato(t, "<STD_FIS_INFO %d>\n", tick);
        for (const DescriptorGrupo& d : descriptores)
            for (const CCiclista* c : d.grupo->miembros) {
                // Built the same way as a frame's snapshot, so the logged effort, energy and
                // fatigue match what the display gets.
                const CInstantaneaCiclista s(*c);
                anadirFormato(t, "ID(%d) ESF(%f) ENG(%f) CAN(%f)\n", c->numero, static_cast<double>(s.esfuerzo),
                    static_cast<double>(s.energia), static_cast<double>(s.cansancio));
            }
        t += "<~STD_FIS_INFO>";
        reportarError(t);
    }
}
