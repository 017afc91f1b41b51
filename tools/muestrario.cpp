#include "tools/muestrario.h"

#include <cstdio>

#include "engine/captura_pantalla.h"
#include "engine/dispositivo_entrada.h"
#include "engine/dispositivo_render.h"
#include "engine/sistema_grafico.h"
#include "gui/control_grafico.h"
#include "gui/gestor_controles.h"
#include "gui/texto.h"
#include "platform/capa_grabadora.h"
#include "platform/mensajes.h"
#include "platform/ventana.h"

namespace {

// The last group id a definition script may give.
constexpr int kMaxGrupoGuion = 9999;

void escribirArbol(const CControl* c, int nivel, std::string& texto)
{
    const RectControl& r = c->getRect();
    char linea[160];
    std::snprintf(linea, sizeof linea, "%*s%s id %d (%d, %d) %d x %d modo 0x%x\n", 2 * nivel, "",
        CMuestrario::tipo(c), c->getId(), r.izquierda, r.superior, r.ancho, r.alto, unsigned(c->getFlags()));
    texto += linea;
    for (const CControl* h : c->getHijos())
        escribirArbol(h, nivel + 1, texto);
}

bool g_ventanaCerrada = false;

plataforma::ResultadoMensaje procedimiento(
    plataforma::Ventana* ventana, unsigned mensaje, plataforma::ParamW wParam, plataforma::ParamL lParam)
{
    using namespace plataforma;
    CDispositivoEntrada* entrada = getDispositivoEntrada();
    switch (mensaje) {
    case WM_ACTIVATE:
        if (entrada != nullptr)
            entrada->setActivo((wParam & 0xFFFF) != WA_INACTIVE);
        break;
    case WM_DESTROY:
        g_ventanaCerrada = true;
        break;
    // Only input reaches the device: any other message would end the frame's mouse activity.
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        if (entrada != nullptr)
            entrada->procesarMensaje(mensaje, wParam, lParam);
        return 0;
    default:
        break;
    }
    return procesarPorDefecto(ventana, mensaje, wParam, lParam);
}

} // namespace

CSesionMuestrario::CSesionMuestrario() = default;

CSesionMuestrario::~CSesionMuestrario()
{
    terminar();
}

bool CSesionMuestrario::iniciar(bool conVentana, std::string& error)
{
    terminar();
    iniciada_ = true;
    g_ventanaCerrada = false;
    if (conVentana) {
        ventana_ = plataforma::crearVentana(kTituloMuestrario, 800, 600, procedimiento);
        if (ventana_ == nullptr) {
            error = std::string("no window: ") + plataforma::errorVentana();
            terminar();
            return false;
        }
        plataforma::mostrarVentana(ventana_, true);
    } else {
        crearDispositivoRender(false, std::make_unique<plataforma::CapaGrabadora>());
    }
    CSistemaGrafico* sistema = getSistemaGrafico();
    CConfigVideo config;
    // The recording stand-in has no window to draw in: it takes the mode as a full screen.
    config.pantallaCompleta = !conVentana;
    config.tarjeta = 0;
    config.dispositivo3D = 0;
    config.setRutaTexturas(kRutaTexturasJuego);
    config.setRutaFuentes(kRutaFuentesJuego);
    config.setFuente(kFuenteJuego);
    if (sistema == nullptr || sistema->getNumTarjetas() == 0 || !sistema->buscarModo(config.modo, 0, kModoJuego) ||
        !sistema->setModo(ventana_, nullptr, config)) {
        error = "the graphics engine does not start in 800 x 600";
        terminar();
        return false;
    }
    // The system's own cursor: positions come with the window's mouse messages.
    CDispositivoEntrada* entrada = crearDispositivoEntrada(kEntradaMensajes, ventana_);
    if (entrada == nullptr) {
        error = "the input device does not start";
        terminar();
        return false;
    }
    if (!conVentana || plataforma::ventanaSiempreActiva())
        entrada->setActivo(true);
    teclado_ = entrada->crearCliente();
    gui_ = std::make_unique<CGestorControles>();
    return true;
}

void CSesionMuestrario::terminar()
{
    if (!iniciada_)
        return;
    iniciada_ = false;
    gui_.reset();
    if (CDispositivoEntrada* entrada = getDispositivoEntrada(); entrada != nullptr && teclado_ != nullptr)
        entrada->eliminarCliente(teclado_);
    teclado_ = nullptr;
    liberarDispositivoEntrada();
    liberarSistemaGrafico();
    if (ventana_ != nullptr)
        plataforma::destruirVentana(ventana_);
    ventana_ = nullptr;
    plataforma::vaciarMensajes();
}

bool CSesionMuestrario::frame()
{
    plataforma::Mensaje m;
    while (plataforma::sacarMensaje(m)) {
        if (m.mensaje == plataforma::WM_QUIT)
            g_ventanaCerrada = true;
        else
            plataforma::despacharMensaje(m);
    }
    if (g_ventanaCerrada || !iniciada_)
        return false;
    gui_->actualizar();
    iniciarFrame();
    gui_->dibujar();
    if (teclado_ != nullptr && teclado_->teclaPulsada(plataforma::VK_F8))
        capturarPantalla();
    finalizarFrame();
    return teclado_ == nullptr || !teclado_->teclaPulsada(plataforma::VK_ESCAPE);
}

CMuestrario::CMuestrario(Salida salida) : salida_(std::move(salida)) {}

CMuestrario::~CMuestrario() = default;

bool CMuestrario::cargar(const char* guion)
{
    CGestorControles* gui = CGestorControles::instancia();
    if (gui == nullptr || gui->cargarDefinicion(guion) == 0)
        return false;
    for (int id = 0; id <= kMaxGrupoGuion; ++id)
        if (CGrupoControles* g = gui->buscarGrupo(id)) {
            for (CControl* c : g->getControles())
                escuchar(c);
            gui->mostrarGrupo(id);
        }
    return true;
}

void CMuestrario::escuchar(CControl* control)
{
    control->agregarEscuchaDirecta(this);
    for (CControl* h : control->getHijos())
        escuchar(h);
}

void CMuestrario::procesarEvento(CEventoControl* evento)
{
    if (evento != nullptr && salida_)
        salida_(lineaEvento(*evento));
}

std::string CMuestrario::lineaEvento(const CEventoControl& e)
{
    char linea[128];
    std::snprintf(linea, sizeof linea, "evento %d id %d valor %d extra %d extra2 %d", e.codigo, e.id, e.valor,
        e.extra, e.extra2);
    return linea;
}

const char* CMuestrario::tipo(const CControl* c)
{
    if (dynamic_cast<const Boton*>(c) != nullptr)
        return "Boton";
    if (dynamic_cast<const Switch*>(c) != nullptr)
        return "Switch";
    if (dynamic_cast<const Estatico*>(c) != nullptr)
        return "Estatico";
    if (dynamic_cast<const Texto*>(c) != nullptr)
        return "Texto";
    return "?";
}

std::string CMuestrario::arbol() const
{
    std::string texto;
    CGestorControles* gui = CGestorControles::instancia();
    if (gui == nullptr)
        return texto;
    for (int id = 0; id <= kMaxGrupoGuion; ++id)
        if (const CGrupoControles* g = gui->buscarGrupo(id)) {
            texto += "GRUPO " + std::to_string(id) + "\n";
            for (const CControl* c : g->getControles())
                escribirArbol(c, 1, texto);
        }
    return texto;
}
