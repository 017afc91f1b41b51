#include "app/inicio.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/bucle_mensajes.h"
#include "app/config_video.h"
#include "app/motor_inicio.h"
#include "app/rutas_datos.h"
#include "app/ventana_juego.h"
#include "core/fichero_ini.h"
#include "core/informe_error.h"
#include "core/lista_palabras.h"
#include "core/lista_partidas.h"
#include "core/registro.h"
#include "core/sistema_ficheros.h"
#include "core/tabla_textos.h"
#include "engine/sistema_grafico.h"
#include "frame/gestor_entrada.h"
#include "frame/servicios_frame.h"
#include "platform/mensaje.h"

using namespace plataforma;

namespace {

// The install folder and the disc path were read into 260-byte fields, the descriptions into 256-byte ones.
constexpr unsigned kTamanoRuta = 260;

struct EstadoInicio {
    bool enEjecucion = false;
    // Cleared when the dialog is cancelled; with it the display settings are written back.
    bool aceptado = true;
    // The dialog was confirmed in this run: only then are there settings worth writing.
    bool confirmado = false;
    unsigned char ratonHardware = 1;
    void* instancia = nullptr;
    void* instanciaPrevia = nullptr;
    Ventana* ventana = nullptr;
    std::string descTarjeta;
    std::string descDispositivo;
    int anchoPantalla = 0;
    int altoPantalla = 0;
    CListaPalabras palabras;
    // The error hook this run installed, and the one it replaced, put back at the end.
    bool ganchoPropio = false;
    GanchoError ganchoAnterior;
};

EstadoInicio g_estado;

// The start-up's own messages in English: the first of them comes before the text table is loaded (the table lives
// in the install folder it reports missing), and any of them may come when the table failed to load.
struct TextoPropio {
    const char* codigo;
    const char* texto;
};
constexpr TextoPropio kTextosPropios[] = {
    {"APPN", "Rodalia"},
    {"REGI", "Rodalia's install folder is not recorded, or is gone: run ./play.sh from the game's sources, or record "
             "the folder with tools/registrar FOLDER (build/tools/registrar)."},
    {"WIND", "The game window could not be created."},
    {"TARJ", "The selected video card could not be found. Please choose another one."},
    {"DISP", "The selected 3D device could not be found. Please choose another one."},
    {"MODV", "The video card does not support the display mode 800 x 600 in 16-bit colour."},
    {"CFGE", "The graphics engine could not be started with the selected video card and 3D device."},
    {"INIM", "The manager mode could not be started."},
};

const char* texto(const char* codigo)
{
    const char* t = CTablaTextos::getTexto(codigoTexto(codigo));
    // The table answers a code it does not hold with "?" and the code.
    const bool falta = t == nullptr || (t[0] == '?' && (t[1] == '\0' || std::strcmp(t + 1, codigo) == 0));
    if (falta)
        for (const TextoPropio& p : kTextosPropios)
            if (std::strcmp(p.codigo, codigo) == 0)
                return p.texto;
    return t;
}

// The install folder named by the registry, when the key, the value and the folder are all there.
bool leerDirectorioInstalacion(std::string& carpeta)
{
    iniciarRegistro();
    char valor[kTamanoRuta] = {};
    const bool leido = abrirClave(RaizRegistro::MaquinaLocal, kClaveInstalacion) &&
                       leerValor(kValorInstalacion, valor, kTamanoRuta);
    cerrarClaves();
    if (!leido)
        return false;
    std::error_code error;
    if (!std::filesystem::exists(valor, error))
        return false;
    carpeta = valor;
    // Every data path is the folder glued to a relative name: a value written without its last separator would
    // put them beside the folder instead of in it.
    if (!carpeta.empty() && carpeta.back() != '/')
        carpeta += '/';
    return true;
}

std::string leerRutaCD(const std::string& dirInstalacion)
{
    char ruta[kTamanoRuta] = {};
    const CFicheroIni ini((dirInstalacion + kFicheroInstalacion).c_str());
    if (!ini.getCadena(kSeccionInstalacion, kClaveRutaCD, ruta, kTamanoRuta))
        ruta[0] = '\0';
    return ruta;
}

// Ends start-up after a failure.
int fallo()
{
    cerrarAplicacion();
    return -1;
}

} // namespace

Ventana* getVentana()
{
    return g_estado.ventana;
}

void* getInstancia()
{
    return g_estado.instancia;
}

void getConfigVideo(const std::string*& tarjeta, const std::string*& dispositivo, const unsigned char*& ratonHardware)
{
    tarjeta = &g_estado.descTarjeta;
    dispositivo = &g_estado.descDispositivo;
    ratonHardware = &g_estado.ratonHardware;
}

bool enEjecucion()
{
    return g_estado.enEjecucion;
}

bool configurarVideo(ConfigVideoDialogo& config, bool forzar)
{
    CMotorInicio& motor = motorInicio();
    config.tarjetas.clear();
    const int numTarjetas = motor.getNumTarjetas();
    for (int i = 0; i < numTarjetas; ++i) {
        TarjetaDialogo tarjeta;
        const int numDispositivos = motor.getNumDispositivos3D(i);
        tarjeta.descripcion = motor.getDescTarjeta(i);
        for (int j = 0; j < numDispositivos; ++j)
            tarjeta.dispositivos.push_back(motor.getDescDispositivo3D(i, j));
        motor.getNumModos(i);
        config.tarjetas.push_back(std::move(tarjeta));
    }
    if (leerConfigVideo(getDirectorioInstalacion(), config))
        forzar = true;
    if (!forzar)
        return true;
    return mostrarDialogoConfig(g_estado.ventana, &config);
}

bool iniciarJuego()
{
    CMotorInicio& motor = motorInicio();
    EstadoInicio& e = g_estado;
    CConfigVideo config;
    config.pantallaCompleta = !juegoEnVentana();
    const std::string* tarjeta = nullptr;
    const std::string* dispositivo = nullptr;
    const unsigned char* ratonHardware = nullptr;
    getConfigVideo(tarjeta, dispositivo, ratonHardware);

    if (!motor.buscarTarjeta(config.tarjeta, tarjeta->c_str())) {
        motor.mensaje(e.ventana, texto("TARJ"));
        return false;
    }
    if (!motor.buscarDispositivo3D(config.dispositivo3D, config.tarjeta, dispositivo->c_str())) {
        motor.mensaje(e.ventana, texto("DISP"));
        return false;
    }
    if (!motor.buscarModo(config.modo, config.tarjeta, kModoJuego)) {
        motor.mensaje(e.ventana, texto("MODV"));
        return false;
    }
    config.setRutaTexturas(kRutaTexturasJuego);
    config.setRutaFuentes(kRutaFuentesJuego);
    config.setFuente(kFuenteJuego);
    const bool iniciado = motor.setModo(e.ventana, config);
    config.liberar();
    if (!iniciado) {
        motor.mensaje(e.ventana, texto("CFGE"));
        return false;
    }

    if (!motor.crearDispositivoEntrada(e.ventana)) {
        motor.mensaje(nullptr, kErrorEntrada);
        return false;
    }
    CServicioEntrada* entrada = serviciosFrame().entrada;
    if (estadoShell().ventanaActiva && entrada != nullptr) {
        entrada->activar(true);
        estadoShell().clienteTeclado = entrada->crearCliente();
    }
    motor.crearSistemaSonido(e.ventana);
    if (!motor.crearReproductorVideo(e.ventana))
        return false;
    if (!motor.crearGestorEntrada()) {
        motor.mensaje(nullptr, kErrorInterfaz);
        return false;
    }
    if (*ratonHardware == 0)
        getGestorEntrada()->setDibujarCursor(true);
    crearListaPartidas((getDirectorioInstalacion() + kCarpetaPartidas).c_str(), kExtensionPartidas);
    // A manager module that does not start would leave a black screen with no way on: say so and stop.
    if (!motor.iniciarManager()) {
        std::string aviso = texto("INIM");
        const std::string motivo = motor.motivoFalloManager();
        if (!motivo.empty())
            aviso += "\n" + motivo;
        motor.mensaje(e.ventana, aviso.c_str());
        return false;
    }
    estadoShell().juegoIniciado = true;
    return true;
}

void terminarJuego()
{
    CMotorInicio& motor = motorInicio();
    EstadoShell& shell = estadoShell();
    motor.terminarManager();
    if (shell.clienteTeclado != nullptr) {
        if (CServicioEntrada* entrada = serviciosFrame().entrada)
            entrada->eliminarCliente(shell.clienteTeclado);
        shell.clienteTeclado = nullptr;
    }
    motor.destruirGestorEntrada();
    motor.liberarSistemaGrafico();
    motor.liberarDispositivoEntrada();
    motor.destruirReproductorVideo();
    motor.destruirSistemaSonido();
    motor.destruirAudioCD();
    liberarListaPartidas();
    shell.juegoIniciado = false;
}

void cerrarAplicacion()
{
    EstadoInicio& e = g_estado;
    terminarJuego();
    CSistemaFicheros::cerrarTodo();
    terminarRegistro();
    e.palabras.liberar();
    CTablaTextos::liberar();
    if (e.ventana != nullptr) {
        destruirVentana(e.ventana);
        e.ventana = nullptr;
    }
    escribirConfigVideo(e.aceptado && e.confirmado, getDirectorioInstalacion(), e.descTarjeta, e.descDispositivo,
        e.ratonHardware != 0);
    e.enEjecucion = false;
    if (e.ganchoPropio) {
        instalarGanchoError(std::move(e.ganchoAnterior));
        e.ganchoAnterior = nullptr;
        e.ganchoPropio = false;
    }
}

int WinMain(void* instancia, void* instanciaPrevia, const char* lineaComandos, int mostrar)
{
    EstadoInicio& e = g_estado;
    if (e.enEjecucion)
        return fallo();
    if (!e.ganchoPropio) {
        // What the game reports (a refused file, an impossible state, the race AI's traces) would otherwise go nowhere.
        e.ganchoAnterior = instalarGanchoError(escribirErrorEstandar);
        e.ganchoPropio = true;
    }
    // A fresh shell: nothing of an earlier run in this process carries over.
    e.aceptado = true;
    e.confirmado = false;
    e.ratonHardware = 1;
    e.descTarjeta.clear();
    e.descDispositivo.clear();
    e.anchoPantalla = 0;
    e.altoPantalla = 0;
    estadoShell() = EstadoShell{};
    vaciarMensajes();
    setDirectorioInstalacion("");
    setRutaCD("");
    e.instancia = instancia;
    e.instanciaPrevia = instanciaPrevia;
    e.ventana = nullptr;

    std::string dirInstalacion;
    if (!leerDirectorioInstalacion(dirInstalacion)) {
        motorInicio().mensaje(nullptr, texto("REGI"));
        return fallo();
    }
    setDirectorioInstalacion(dirInstalacion);
    setRutaCD(leerRutaCD(dirInstalacion));
    CTablaTextos::cargar((dirInstalacion + CTablaTextos::kFichero).c_str());
    e.palabras.partir(lineaComandos != nullptr ? lineaComandos : "");

    e.aceptado = true;
    e.descTarjeta = texto("CSUN");
    e.descDispositivo = texto("CSUN");
    ConfigVideoDialogo config;
    if (configurarVideo(config, true)) {
        e.confirmado = true;
        e.descTarjeta = config.descTarjeta;
        e.descDispositivo = config.descDispositivo;
        e.anchoPantalla = kAnchoPantalla;
        e.altoPantalla = kAltoPantalla;
        e.ratonHardware = config.ratonHardware;
    } else {
        e.aceptado = false;
    }
    config.tarjetas.clear();
    if (!e.aceptado)
        return fallo();

    e.ventana = crearVentana(texto("APPN"), e.anchoPantalla, e.altoPantalla, procesarMensajeVentana);
    if (e.ventana == nullptr) {
        motorInicio().mensaje(nullptr, texto("WIND"));
        return fallo();
    }
    if (!prepararRutasDatos())
        return fallo();
    if (e.ratonHardware == 0)
        mostrarCursor(false);
    if (!iniciarJuego())
        return fallo();

    mostrarVentana(e.ventana, mostrar != 0);
    actualizarVentana(e.ventana);
    enfocarVentana(e.ventana);
    e.enEjecucion = true;
    ejecutarBucleMensajes();
    cerrarAplicacion();
    return 0;
}
