/*
 * Races one stage with no display. A guard object supplies the render device, buffer table and
 * input manager that the driver draws to, makes only what the process lacks and frees only what it
 * made. The race function seeds the clock and the AI from the options and starts a race session
 * with the error hook catching its reports. It then runs fixed-length frames of update and drawing
 * until the session ends or the frame limit is reached. The session lives in an inner block, so it
 * is finalized and destroyed before the seeds are cleared and the guard tears the display down.
 */
#include "tools/runner_3d/carrera_3d.h"

#include <memory>

#include "core/informe_error.h"
#include "engine/dispositivo_render.h"
#include "engine/tabla_buffers.h"
#include "engine/tarjetas_video.h"
#include "frame/gestor_entrada.h"
#include "gui/gestor_controles.h"
#include "platform/capa_grabadora.h"
#include "platform/reloj.h"
#include "platform/video.h"
#include "race_ai/spine/motor_ia.h"
#include "race_scene/driver/sesion_carrera.h"
#include "tools/runner/texto.h"

namespace {

// The display the driver draws to, made for the race unless the process has one.
class CPantallaHeadless {
public:
    CPantallaHeadless()
    {
        if (getDispositivoRender() == nullptr) {
            // The device takes ownership of the layer. capa_ keeps a plain pointer so that olvidar
            // can empty its log and the destructor knows the device was made here.
            auto capa = std::make_unique<plataforma::CapaGrabadora>();
            capa_ = capa.get();
            plataforma::InformeVideo informe;
            plataforma::DriverReportado d;
            d.descripcion = "Recording display";
            d.nombre = "display";
            // One driver with one software device and one 800 x 600, 16-bit mode; the start call
            // below picks it as card 0, device 0 of the list built from this report.
            d.dispositivos = {{"RGB", "RGB Emulation", plataforma::kGuidDispositivoSoftware}};
            d.modos = {{800, 600, 16}};
            informe.drivers = {d};
            const CListaTarjetas tarjetas(informe);
            // A device that does not start leaves the loading texts undrawn; the race is the same.
            if (crearDispositivoRender(false, std::move(capa)))
                getDispositivoRender()->iniciarPantallaCompleta(
                    nullptr, tarjetas.get(0), tarjetas.get(0).dispositivos[0], CModoVideo(800, 600, 16));
            crearTablaBuffers();
            tabla_ = true;
        }
        if (getGestorEntrada() == nullptr) {
            conectarServicioGui();
            gestor_ = crearGestorEntrada();
        }
    }
    // Frees in the reverse order of making, and each part only if this object made it.
    ~CPantallaHeadless()
    {
        if (gestor_) {
            destruirGestorEntrada();
            desconectarServicioGui();
        }
        if (tabla_)
            liberarTablaBuffers();
        if (capa_ != nullptr)
            liberarDispositivoRender();
    }
    // The recorder keeps every call: a long race forgets them frame by frame.
    void olvidar()
    {
        if (capa_ != nullptr)
            capa_->vaciarRegistro();
    }

private:
    plataforma::CapaGrabadora* capa_ = nullptr;
    bool tabla_ = false;
    bool gestor_ = false;
};

} // namespace

bool correrCarrera3D(const CInterfazContextoCarrera& contexto, const TOpcionesCarrera3D& opciones,
    const std::function<void(const CResultadoEtapa&)>& terminar, std::string& error)
{
    CPantallaHeadless pantalla;
    plataforma::fijarSemillaReloj(static_cast<std::uint32_t>(opciones.semilla));
    // The AI gets two seeds, semilla and semilla + 1, so the same options give the same seeds on
    // every run.
    CMotorIA::fijarSemillas(opciones.semilla, opciones.semilla + 1);
    bool bien = false;
    {
        std::string informe;
        CSesionCarrera sesion(false, false);
        // The hook keeps only the last report, and the previous hook is back in place right after
        // the start call.
        const GanchoError anterior = instalarGanchoError([&](std::string_view t) { informe = t; });
        const bool iniciada = sesion.iniciar(opciones.carpeta.c_str(), &contexto, true, false);
        instalarGanchoError(anterior);
        if (!iniciada) {
            // The driver's own reason is the player's, in English and naming the file; the hook's last report is
            // only what a driver that kept none said.
            const std::string motivo = sesion.motivoFallo().empty() ? informe : sesion.motivoFallo();
            error = "the race driver could not start the stage" + (motivo.empty() ? std::string() : ": " + motivo);
        } else {
            sesion.setVelocidad(opciones.factor);
            long long frames = 0;
            // A maxFrames of 0 or less runs no frame and reports 0 frames.
            while (!sesion.getTerminada() && frames < opciones.maxFrames) {
                sesion.update(opciones.msFrame);
                sesion.dibujarCielo();
                sesion.dibujarEscena();
                pantalla.olvidar();
                ++frames;
            }
            if (!sesion.getTerminada())
                error = textoFormato("the race did not end within %lld frames", frames);
            else if (const CResultadoEtapa* r = sesion.getResultado()) {
                terminar(*r);
                bien = true;
            } else
                error = "the race gave no result";
        }
        // Reached on every path, a failed start included.
        sesion.finalizar();
    }
    // Both seeds are cleared only once the session is gone.
    CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
    plataforma::fijarSemillaReloj(std::nullopt);
    return bien;
}
