#pragma once
// The race driver: builds the 3D race of one stage over the race context, runs it frame by frame under a time factor
// (the race AI always runs, the 3D side only while not paused), pauses it, ends it and hands its stage result back.
// Besides the race HUD, which it owns, everything it builds is made and freed once per race: the groups of the race's
// GUI script, the 3D course, the race AI engine, the rider models, the cameras and the race mouse.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "race_scene/course/recorrido3d.h"
#include "race_scene/interfaz_sesion_carrera.h"
#include "race_scene/scenery/recursos_motor.h"

class CCamaraCarrera;
class CCamaraBase;
class CFichero;
class CDibujoRecorrido;
class CInterfazCarrera;

// The race's 3D course with the resources it was read with and its draw pass.
class CRecorridoCarrera {
public:
    CRecorridoCarrera();
    ~CRecorridoCarrera();
    // False, with getError() saying why, when the file does not load.
    bool cargar(const char* fichero, bool objetos);
    void liberar();
    void update(CCamaraBase* camara);
    void dibujar(CCamaraBase* camara);
    void dibujarCielo(CCamaraBase* camara);
    const CRecorrido3D& getRecorrido() const { return recorrido_; }
    const std::string& getError() const { return recorrido_.getError(); }
    // The placed pieces; null until a course is loaded.
    CDibujoRecorrido* getDibujo() { return dibujo_.get(); }
    bool cargado() const { return dibujo_ != nullptr; }

private:
    CRecorrido3D recorrido_;
    std::unique_ptr<CRecursosMotor> recursos_;
    std::unique_ptr<CDibujoRecorrido> dibujo_;
};
// The course of the race being built or run; null when there is none.
CRecorridoCarrera* getRecorridoCarrera();

class CSesionCarrera : public CInterfazSesionCarrera {
public:
    static constexpr const char* kRutaRecursos = "scripts/controles/recursos.dat";
    static constexpr const char* kRutaAjustesIA = "scripts/ia+.ini";
    static constexpr const char* kRutaCiclistas = "scripts/ciclistas.ini";
    static constexpr const char* kRutaCamisetas = "scripts/camisetas.ini";
    static constexpr const char* kRutaCamaras = "scripts/cameras.sb";
    static constexpr int kDesplazamientoTexto = 75;
    static constexpr std::uint32_t kMsFrameVacio = 10;
    static constexpr std::uint32_t kMsFrameLargo = 201;
    static constexpr int kFactorMinimo = 1;
    static constexpr int kFactorMaximo = 512;
    static constexpr int kUmbralModoRapido = 32;
    static constexpr int kUmbralSonidos = 8;

    // The frame scheduler's menu music stops while the race is built.
    CSesionCarrera(bool musica, bool comentarios);
    // A race built and not torn down is torn down.
    ~CSesionCarrera() override;

    // The start-up steps in order; false at the first that fails, reported through the error hook, with what was
    // built left for finalizar.
    bool iniciar(const char* carpetaInstalacion, const CInterfazContextoCarrera* contexto, bool objetos,
        bool sombras) override;
    std::string motivoFallo() const override { return motivoFallo_; }
    void update(std::uint32_t milisegundos) override;
    void dibujarCielo() override;
    void dibujarEscena() override;
    bool getTerminada() const override { return terminada_; }
    bool getAbortada() const override { return abortada_; }
    const CResultadoEtapa* getResultado() const override;
    void finalizar() override;
    bool leerSonda(TSondaCarrera& sonda) const override;

    // The player quits: the race counts as ended and quit.
    void salir();
    void doblarVelocidad();
    void setVelocidad(int factor);
    void setPausa(bool pausa);

    bool getActiva() const { return activa_; }
    bool getPausada() const { return pausada_; }
    bool getModoRapido() const { return modoRapido_; }
    int getFactorTiempo() const { return factorTiempo_; }
    CInterfazCarrera* getInterfaz() const { return interfaz_.get(); }

    // The camera segment file of a course: everything from the name's last "." (wherever it stands) replaced by
    // ".seg"; false for a name without ".".
    static bool nombreSegmentos(const std::string& recorrido, std::string& segmentos);

private:
    // The step's report goes to the error hook; motivoJugador is kept for motivoFallo.
    bool parar(int paso, const std::string& motivo, std::string motivoJugador);
    // The rider file open in f (closed here), the jersey file, and the rider models loaded from both.
    bool cargarCiclistas(CFichero* f, const CInterfazContextoCarrera& contexto, bool sombras);
    static void mostrarTextoCarga(const char* codigo);
    static CCamaraCarrera* camaraActual();
    // While paused the 3D view shows its last picture dimmed, with a word that it is paused: black there read as
    // a crash while the race ran on.
    void capturarPausa();
    void mostrarPausa();
    void soltarPausa();
    // Destroys the GUI groups that reading the race's GUI script made and that are still there.
    void soltarGruposInterfaz();

    bool activa_ = false;
    bool pausada_ = false;
    bool musica_;
    bool comentarios_;
    bool modoRapido_ = false;
    std::unique_ptr<CInterfazCarrera> interfaz_;
    bool terminada_ = false;
    bool abortada_ = false;
    std::string motivoFallo_;
    int factorTiempo_ = 1;
    // iniciar was called and finalizar not since.
    bool montada_ = false;
    // The frozen scene is drawn once more after a pause begins, to be kept as the paused picture.
    bool capturaPendiente_ = false;
    std::vector<std::uint32_t> pixelesPausa_;
    int anchoPausa_ = 0;
    int altoPausa_ = 0;
    int imagenPausa_ = -1;
    unsigned generacionPausa_ = 0;
    // The groups that reading the race's GUI script made.
    std::vector<int> gruposInterfaz_;
};
