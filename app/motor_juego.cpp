// The game's engine behind start-up: the graphics facade, the engine's frame services, the GUI system and the
// manager module.
#include "app/motor_inicio.h"

#include "app/inicio.h"
#include "app/rutas_datos.h"
#include "core/mensaje.h"
#include "engine/audio_cd.h"
#include "engine/dispositivo_entrada.h"
#include "engine/reproductor_video.h"
#include "engine/servicios_motor.h"
#include "engine/sistema_grafico.h"
#include "engine/sistema_sonido.h"
#include "frame/gestor_entrada.h"
#include "frame/servicios_frame.h"
#include "gui/gestor_controles.h"
#include "manager_ui/modo_manager.h"
#include "manager_ui/pantallas/pantallas_simples.h"
#include "race_scene/driver/sesion_carrera.h"
#include "race_scene/sound/musica_carrera.h"
#include "season/temporada.h"

namespace {

// The sound system as the game asks for it: the primary buffer kind, 44100 Hz, four buffers' format word.
constexpr int kTipoSonido = 1;
constexpr int kCooperacionSonido = 1;
constexpr int kFrecuenciaSonido = 44100;
constexpr int kFormatoSonido = 4;

// The manager module: one instance for the whole process.
CModoManager g_modoManager;

class CMotorJuego : public CMotorInicio {
public:
    int getNumTarjetas() override { return getSistemaGrafico()->getNumTarjetas(); }
    const char* getDescTarjeta(int tarjeta) override { return getSistemaGrafico()->getDescTarjeta(tarjeta); }
    int getNumDispositivos3D(int tarjeta) override { return getSistemaGrafico()->getNumDispositivos3D(tarjeta); }
    const char* getDescDispositivo3D(int tarjeta, int dispositivo) override
    {
        return getSistemaGrafico()->getDescDispositivo3D(tarjeta, dispositivo);
    }
    int getNumModos(int tarjeta) override { return getSistemaGrafico()->getNumModos(tarjeta); }
    bool buscarTarjeta(int& indice, const char* texto) override
    {
        return getSistemaGrafico()->buscarTarjeta(indice, texto);
    }
    bool buscarDispositivo3D(int& indice, int tarjeta, const char* texto) override
    {
        return getSistemaGrafico()->buscarDispositivo3D(indice, tarjeta, texto);
    }
    bool buscarModo(int& indice, int tarjeta, const char* texto) override
    {
        return getSistemaGrafico()->buscarModo(indice, tarjeta, texto);
    }
    bool setModo(plataforma::Ventana* ventana, const CConfigVideo& config) override
    {
        if (!getSistemaGrafico()->setModo(ventana, nullptr, config))
            return false;
        conectarServiciosMotor();
        return true;
    }
    void liberarSistemaGrafico() override
    {
        desconectarServiciosMotor();
        ::liberarSistemaGrafico();
    }
    bool crearDispositivoEntrada(plataforma::Ventana* ventana) override
    {
        ::crearDispositivoEntrada(kEntradaDirecta, ventana);
        return entradaDisponible();
    }
    void liberarDispositivoEntrada() override { ::liberarDispositivoEntrada(); }
    bool crearSistemaSonido(plataforma::Ventana* ventana) override
    {
        return ::crearSistemaSonido(kTipoSonido, ventana, kCooperacionSonido, kFrecuenciaSonido, kFormatoSonido);
    }
    void destruirSistemaSonido() override { ::destruirSistemaSonido(); }
    bool crearReproductorVideo(plataforma::Ventana* ventana) override
    {
        if (!::crearReproductorVideo(ventana))
            return false;
        serviciosFrame().video = getReproductorVideo();
        return true;
    }
    void destruirReproductorVideo() override
    {
        serviciosFrame().video = nullptr;
        ::destruirReproductorVideo();
    }
    void destruirAudioCD() override { ::destruirAudioCD(); }
    bool crearGestorEntrada() override
    {
        // The scheduler builds the GUI system and the between-races music as it is made.
        conectarServicioGui();
        conectarServicioMusica();
        return ::crearGestorEntrada();
    }
    void destruirGestorEntrada() override
    {
        ::destruirGestorEntrada();
        desconectarServicioMusica();
        desconectarServicioGui();
    }
    bool iniciarManager() override
    {
        // The main menu's way out ends the game by destroying its window.
        CPantallaMenuPpal::setVentanaJuego(getVentana);
        motivo_.clear();
        // Stages are raced in 3D by the race driver, which reads the race AI's files under the install folder.
        setCarpetaInstalacionCarrera(getDirectorioInstalacion().c_str());
        setFabricaSesionCarrera([](bool musica, bool comentarios) -> std::unique_ptr<CInterfazSesionCarrera> {
            return std::make_unique<CSesionCarrera>(musica, comentarios);
        });
        // A database the career cannot play with is refused before any career is made from it.
        CTemporada comprobacion;
        if (!comprobacion.comprobarBaseDatos()) {
            motivo_ = comprobacion.getError();
            return false;
        }
        if (!g_modoManager.init()) {
            motivo_ = g_modoManager.getError();
            return false;
        }
        return true;
    }
    void terminarManager() override
    {
        g_modoManager.shutdown();
        setFabricaSesionCarrera(nullptr);
    }
    std::string motivoFalloManager() const override { return motivo_; }
    void mensaje(plataforma::Ventana* propietario, const char* texto) override
    {
        mensajeVentana(propietario, texto);
    }

private:
    std::string motivo_;
};

CMotorJuego g_motorJuego;
CMotorInicio* g_motor = &g_motorJuego;

} // namespace

CMotorInicio& motorInicio()
{
    return *g_motor;
}

void setMotorInicio(CMotorInicio* motor)
{
    g_motor = motor != nullptr ? motor : &g_motorJuego;
}
