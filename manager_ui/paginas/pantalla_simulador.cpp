#include "manager_ui/paginas/pantalla_simulador.h"

#include "core/cronometro.h"
#include "engine/sistema_grafico.h"
#include "manager_ui/paginas/resolver_etapa.h"
#include "manager_ui/pantallas/dlg_message_box.h"
#include "platform/mensaje.h"
#include "platform/reloj.h"
#include "race_scene/interfaz_sesion_carrera.h"
#include "result_sim/modo_resultado.h"
#include "season/carrera.h"
#include "season/contexto_carrera.h"
#include "season/temporada.h"


namespace {

constexpr const char* kTituloSin3D = "3D race";
constexpr const char* kSin3D = "This stage could not be shown in 3D";
constexpr const char* kResueltaSin3D = "It was resolved by the simulator.";

// What the player and standard error are told when the race cannot be built, with the driver's reason if it gave one.
std::string avisoSin3D(const std::string& motivo)
{
    return std::string(kSin3D) + (motivo.empty() ? "" : ": " + motivo) + ". " + kResueltaSin3D;
}

// The graphics system when the display runs (never in the headless tool runs).
CSistemaGrafico* sistemaActivo()
{
    CSistemaGrafico* s = getSistemaGrafico();
    return s != nullptr && s->inicializado() ? s : nullptr;
}

} // namespace

CPantallaSimulador::CPantallaSimulador() = default;

CPantallaSimulador::~CPantallaSimulador()
{
    desmontar();
}

void CPantallaSimulador::liberar()
{
    desmontar();
}

void CPantallaSimulador::desmontar()
{
    // The driver may refer to the context until it is finished.
    if (sesion_) {
        sesion_->finalizar();
        sesion_.reset();
    }
    contexto_.reset();
    cronometro_.reset();
}

void CPantallaSimulador::cambiarPantalla(int modo)
{
    CSistemaGrafico* s = sistemaActivo();
    if (s == nullptr || carrera_ == nullptr)
        return;
    const int numModos = s->getTarjetaActual() >= 0 ? s->getNumModos(s->getTarjetaActual()) : 0;
    // A row saved on a machine with more modes than this card has: stay in the current one.
    if (modo < 0 || modo >= numModos)
        modo = s->getModoActual();
    CConfigVideo config = s->getConfigActual();
    config.setRutaTexturas(carrera_->getRutaTexturas().rutaTexturas.c_str());
    config.modo = modo;
    s->setModoPendiente(config);
    s->aplicarModoPendiente();
}

void CPantallaSimulador::restaurarPantalla()
{
    if (modoGuardado_ >= 0)
        cambiarPantalla(modoGuardado_);
}

bool CPantallaSimulador::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla)
{
    navegador_ = navegador;
    carrera_ = carrera;
    desmontar();
    if (carrera_ == nullptr)
        return true;
    carrera_->empezarCarrera();
    contexto_ = std::make_unique<CContextoCarrera>(carrera_);
    const CSistemaGrafico* s = sistemaActivo();
    modoGuardado_ = s != nullptr ? s->getModoActual() : -1;
    const COpcionesCarrera opciones = carrera_->getRutaTexturas();
    cambiarPantalla(opciones.modoVisualizacion);
    sesion_ = crearSesionCarrera(opciones.musica, opciones.comentarios);
    activa_ = true;
    if (sesion_ == nullptr ||
        !sesion_->iniciar(getCarpetaInstalacionCarrera(), contexto_.get(), opciones.objetos, opciones.sombras)) {
        // A race that cannot be built would leave the player on a screen with no way out: the stage is resolved
        // as when the race is quit, and the player is told why.
        const std::string aviso = avisoSin3D(sesion_ ? sesion_->motivoFallo() : std::string());
        if (sesion_) {
            sesion_->finalizar();
            sesion_.reset();
        }
        restaurarPantalla();
        terminarEtapa(&aviso);
    }
    return true;
}

bool CPantallaSimulador::onSalir()
{
    desmontar();
    restaurarPantalla();
    return true;
}

void CPantallaSimulador::update()
{
    if (!sesion_)
        return;
    if (!cronometro_)
        cronometro_ = std::make_unique<CCronometro>();
    if (activa_)
        sesion_->update(plataforma::msFrameCarrera(cronometro_->getParcial()));
}

void CPantallaSimulador::dibujar()
{
    if (!sesion_)
        return;
    sesion_->dibujarCielo();
    sesion_->dibujarEscena();
    if (sesion_->getTerminada())
        terminarEtapa();
}

void CPantallaSimulador::terminarEtapa(const std::string* aviso)
{
    if (carrera_ == nullptr)
        return;
    std::unique_ptr<CModoResultado> simulador;
    const CResultadoEtapa* resultado = nullptr;
    if (!sesion_ || sesion_->getAbortada()) {
        simulador = std::make_unique<CModoResultado>(contexto_.get(), "nada", "nada");
        resultado = simulador->simular();
    } else {
        resultado = sesion_->getResultado();
    }
    CCarrera* c = carrera_->getCarreraActual();
    // Tested before the result moves the calendar on.
    const bool ultima = c != nullptr && *c->getFechaFin() == carrera_->getFecha();
    const bool aplicado = aplicarResultadoEtapa(carrera_, resultado);
    simulador.reset();
    desmontar();
    if (aviso != nullptr && aplicado) {
        plataforma::escribirErrorEstandar(*aviso);
        // Requests are carried out newest first: the box asked for before the screen after the stage opens over it.
        abrirMensaje(navegador_, kTituloSin3D, aviso->c_str(), 0);
    }
    irTrasEtapa(navegador_, carrera_, c, ultima, aplicado);
}
