#pragma once
// The one entry point of the race AI. The race driver hands it the course, the race context, the tuning file's
// name and the install folder, starts the race, feeds it the elapsed race time every frame, relays the player's
// orders, asks for the stage result and releases it. It runs headless.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CBufferIA;
struct TFrameIA;
class CEstadoCarrera;
class CGestorSucesos;
class CInitFile;
class CInterfazContextoCarrera;
class CInterfazRecorrido;
class CResultadoEtapa;
class CTrayectorias;

class CMotorIA {
public:
    static constexpr int MS_PASO = 100;
    static constexpr int PERIODO_COMENTARIO = 600000;

    CMotorIA();
    ~CMotorIA();
    CMotorIA(const CMotorIA&) = delete;
    CMotorIA& operator=(const CMotorIA&) = delete;

    // False at once when already initialised. On any other failure everything built is freed again. Either way
    // getMotivosFallo says why.
    bool iniciar(const CInterfazRecorrido& recorrido, const CInterfazContextoCarrera& contexto,
        const std::string& fichero, const std::string& directorio);
    // False when not initialised or when the start fails; the driver then stops loading the race.
    bool comenzarCarrera();
    // Elapsed ms already multiplied by the time factor; runs one 100-ms step per whole 100 ms, keeping the rest.
    void update(unsigned ms);
    // (rider number, class word) of every group member standing on one of the listed segments.
    const std::vector<std::pair<int, int>>& ciclistasEnTramos(const std::vector<int>& tramos);
    void darOrden(int numeroCiclista, int orden);
    void darOrdenObjetivo(int numeroCiclista, int orden, int objetivo);
    // Null unless initialised.
    CResultadoEtapa* getResultado();
    void liberar();

    // Seeds in place of the clock for the shared AI state at start and when the trajectories are built;
    // std::nullopt goes back to the clock.
    static void fijarSemillas(std::optional<int> inicio, std::optional<int> trayectorias);

    bool inicializado() const { return inicializado_; }
    bool hayFrameNuevo() const { return frameNuevo_; }
    int getTiempoTotal() const { return tiempoTotal_; }
    int getUltimoTiempo() const { return ultimoTiempo_; }
    int getResto() const { return resto_; }
    int getCuentaComentario() const { return cuentaComentario_; }
    void setCuentaComentario(int ms) { cuentaComentario_ = ms; }
    CEstadoCarrera* getEstado() const { return estado_.get(); }
    CBufferIA* getBuffer() const { return buffer_.get(); }
    CTrayectorias* getTrayectorias() const { return trayectorias_.get(); }
    const CInitFile* getFichero() const { return fichero_.get(); }
    // Why the last start was refused, in English, a line a fault, naming the tuning file as it was given when the
    // fault is in it; empty after a start that went well. The error hook's reports say it too, for the trace.
    const std::vector<std::string>& getMotivosFallo() const { return motivosFallo_; }

private:
    bool crearPartes(const CInterfazRecorrido& recorrido, const CInterfazContextoCarrera& contexto,
        const std::string& fichero, const std::string& directorio);
    void destruirPartes();
    void paso();
    void escribirFrame();
    // The buffer's writer of a frame's riders' slots.
    static void escribirCiclistas(void* motor, TFrameIA& frame);
    void logIpos(int totalAnterior);
    void logsPaso();
    bool ordenAdmitida(int numeroCiclista, int orden, bool contrarrelojCuenta) const;

    std::unique_ptr<CInitFile> fichero_;
    std::unique_ptr<CGestorSucesos> sucesos_;
    std::unique_ptr<CEstadoCarrera> estado_;
    std::unique_ptr<CBufferIA> buffer_;
    std::unique_ptr<CTrayectorias> trayectorias_;
    bool inicializado_ = false;
    bool logActivo_ = false;
    bool soloEquipoJugador_ = true;
    int tiempoTotal_ = 0;
    int ultimoTiempo_ = 0;
    int resto_ = 0;
    int periodoComentario_ = -1;
    int cuentaComentario_ = -1;
    bool frameNuevo_ = true;
    std::vector<std::pair<int, int>> enTramos_;
    std::vector<std::string> motivosFallo_;
    // Log switches, read once.
    bool logIpos_ = false;
    bool logMov_ = false;
    bool logGrp_ = false;
    bool logFis_ = false;
};

// The one engine of the program.
CMotorIA& motorIA();
