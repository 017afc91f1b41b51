#pragma once
// The race driver as the manager's simulator screen sees it: made with the music and commentary wishes, started over
// a race context, fed the elapsed time every frame and drawn in two passes, until it reports the race finished (or
// quit by the player) and hands back the stage result. Start-up chooses which driver the factory makes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CInterfazContextoCarrera;
class CResultadoEtapa;

// What a race under way shows, for the UI probe: read, never changed.
struct TSondaCarrera {
    struct Orden {
        int ciclista = -1;
        int tipo = 0;
        int objetivo = -1;
    };
    struct Punto {
        int ciclista = -1;
        int x = 0;
        int y = 0;
        // Where a selection marker above him is drawn (the middle of its sweep); -1 when off the screen.
        int marcaX = -1;
        int marcaY = -1;
    };
    bool activa = false;
    bool pausada = false;
    bool modoRapido = false;
    bool terminada = false;
    bool abortada = false;
    int factor = 1;
    int relojMs = 0;
    int camara = -1;
    int tipoSujeto = 0; // 1 rider, 2 group, 3 checkpoint, 0 none
    int sujeto = -1;
    int modoSeguimiento = -1;
    int ciclistaMostrado = -1;
    std::vector<int> seleccion;
    int grupoSeleccion = -1;
    int metaSeleccion = -1;
    // The current order of each of the player's riders.
    std::vector<Orden> ordenes;
    // The GUI groups of the race's display.
    std::vector<int> grupos;
    // The riders on screen: where each stands, in the screen's pixels.
    std::vector<Punto> ciclistas;
};

class CInterfazSesionCarrera {
public:
    virtual ~CInterfazSesionCarrera() = default;

    // False when the race could not be built; finalizar still undoes what was built.
    virtual bool iniciar(const char* carpetaInstalacion, const CInterfazContextoCarrera* contexto, bool objetos,
        bool sombras) = 0;
    // After iniciar failed: why, in English for the player, naming the file refused; empty when there is nothing to
    // say.
    virtual std::string motivoFallo() const { return {}; }
    virtual void update(std::uint32_t milisegundos) = 0;
    virtual void dibujarCielo() = 0;
    virtual void dibujarEscena() = 0;
    virtual bool getTerminada() const = 0;
    virtual bool getAbortada() const = 0;
    // Null unless the race finished; owned by the driver until finalizar.
    virtual const CResultadoEtapa* getResultado() const = 0;
    virtual void finalizar() = 0;
    // False for a driver with nothing to show.
    virtual bool leerSonda(TSondaCarrera&) const { return false; }
};

using FabricaSesionCarrera = std::function<std::unique_ptr<CInterfazSesionCarrera>(bool musica, bool comentarios)>;

// The install folder the race reads its files under ("" until start-up sets it: the current folder).
void setCarpetaInstalacionCarrera(const char* carpeta);
const char* getCarpetaInstalacionCarrera();

// A driver from the factory start-up set, else the stand-in below.
std::unique_ptr<CInterfazSesionCarrera> crearSesionCarrera(bool musica, bool comentarios);
// An empty factory brings the stand-in back.
void setFabricaSesionCarrera(FabricaSesionCarrera fabrica);

// Until the 3D race exists: starts at once, draws nothing, and its first frame finishes the race with the
// stage-result simulator's result over the given context, which it keeps until finalizar.
class CSesionCarreraSimulada : public CInterfazSesionCarrera {
public:
    CSesionCarreraSimulada();
    ~CSesionCarreraSimulada() override;
    bool iniciar(const char* carpetaInstalacion, const CInterfazContextoCarrera* contexto, bool objetos,
        bool sombras) override;
    void update(std::uint32_t milisegundos) override;
    void dibujarCielo() override {}
    void dibujarEscena() override {}
    bool getTerminada() const override { return terminada_; }
    bool getAbortada() const override { return false; }
    const CResultadoEtapa* getResultado() const override;
    void finalizar() override;

private:
    struct Simulador;
    const CInterfazContextoCarrera* contexto_ = nullptr;
    std::unique_ptr<Simulador> simulador_;
    bool terminada_ = false;
};
