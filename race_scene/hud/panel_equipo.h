#pragma once
// The orders panel of a 3D race, on control group 5: the player's riders with their live values, a three-page card
// of the shown rider (state, standings, ratings) and the switches through which the player gives his riders their
// orders; the camera and follow buttons, the commentary ticker, a stage profile with one indicator per group and
// the three-icon chain of the followed group; the opening sound of the stage; and a listener to the race AI that
// moves the view at the first arrival and near the finish.
#include <memory>
#include <string>

#include "frame/tarea_interfaz.h"
#include "gui/evento_control.h"
#include "race_ai/spine/bus_eventos_ia.h"

class Boton;
class Barra;
class CCiclista;
class CControl;
class CControlGrafico;
class CEstadoCarrera;
class CEventosSonido;
class CInterfazCarrera;
class CInterfazContextoCarrera;
class Desplazador;
class GrafPerfil;
class Multilista;
class Switch;
class Texto;

// What the orders panel asks of the race HUD that owns it: the shared selection (shown rider, followed group,
// chosen checkpoint, the order waiting for a target), the sound-event player, the driver's time factor and the
// race context.
class CAnfitrionPanelEquipo {
public:
    virtual ~CAnfitrionPanelEquipo() = default;
    // The rider whose data the panels show, -1 for none; run once a frame.
    virtual int actualizarSeleccion() = 0;
    // A rider picked in a list (-1 none); returns the rider shown afterwards.
    virtual int elegirCiclista(int ciclista) = 0;
    virtual void setOrdenPendiente(bool pendiente) = 0;
    // 0 a rider, 1 a group, 2 a checkpoint.
    virtual int getModoSeguimiento() const = 0;
    virtual void setModoSeguimiento(int modo) = 0;
    // The followed group's index in the race's group list, -1 when there are no groups.
    virtual int grupoSeguido() = 0;
    virtual void seguirCiclista() = 0;
    virtual void seguirGrupo() = 0;
    virtual void elegirMeta(int meta) = 0;
    virtual void metaSiguiente() = 0;
    virtual void metaAnterior() = 0;
    // The checkpoints of the course and their distances from the start in metres.
    virtual int numEtiquetas() const = 0;
    virtual float distanciaEtiqueta(int meta) const = 0;
    // What a player calls the checkpoint: its place, else its kind ("Feed zone"); empty when it has neither.
    virtual std::string nombreEtiqueta(int meta) const = 0;
    // Null when the HUD has none.
    virtual CEventosSonido* getEventosSonido() = 0;
    // The race driver's time factor.
    virtual void setVelocidad(int factor) = 0;
    virtual const CInterfazContextoCarrera* getContexto() const = 0;
};

class CPanelEquipo;

// The panel's listener on the race AI's event bus: the first arrival switches the view to the front group, the end
// of the followed group (or of the shown rider's) turns it to the finish.
class CEscuchaEventosHUD : public CEscuchaEventosIA {
public:
    explicit CEscuchaEventosHUD(CAnfitrionPanelEquipo* hud) : hud_(hud) {}
    void procesarEvento(const PEventoIA& evento) override;

private:
    CAnfitrionPanelEquipo* hud_;
};

class CPanelEquipo : public CTareaInterfaz, public CEscuchaControl {
public:
    static constexpr int kGrupo = 5;
    static constexpr int kNumPaginas = 3;

    // Made by the race HUD, which it asks through an owned go-between.
    CPanelEquipo(CInterfazCarrera* hud, const CInterfazContextoCarrera* contexto);
    explicit CPanelEquipo(CAnfitrionPanelEquipo* hud);
    ~CPanelEquipo() override;

    void procesarEvento(CEventoControl* evento) override;
    void dibujar() override;
    void dibujarDespues() override {}
    void dibujarTercerPase() override {}
    void alActivar() override;
    void alDesactivar() override;

    // The profile's group indicators (icon indices of the profile control), for tests.
    int getPrimerMarcador() const { return primerMarcador_; }
    int getNumMarcadores() const { return numMarcadores_; }
    float getFinPerfil() const { return finPerfil_; }
    // Kept only when it is an index of the race's team list.
    void setEquipoJugador(int equipo);
    // 1 state, 2 standings, 3 ratings; 0 hides all three.
    void setPagina(int pagina);
    // The stage's opening sound event, queued.
    void anunciarEtapa(const CInterfazContextoCarrera* contexto);
    // The rider id of the overall leader; -1 for none (the first stage), apart from every rider id.
    void setLider(int idLider) { idLider_ = idLider; }
    void setSonidos(bool sonidos) { sonidos_ = sonidos; }
    bool getSonidos() const { return sonidos_; }

    int getEquipoJugador() const { return equipoJugador_; }
    int getPagina() const { return pagina_; }
    int getCiclista() const { return ciclista_; }
    int getMensaje() const { return mensaje_; }
    int getFilasLista() const { return filasLista_; }

    // The text shown for "%d' %d''" gaps counted in 100-ms steps; "-----" for none.
    static std::string formatearHueco(int pasos);
    // The commentary time "h:mm:ss " of a race time in milliseconds.
    static std::string formatearHora(int ms);

private:
    // The race as the AI runs it; null without one.
    static CEstadoCarrera* estado();
    // The rider at that index of the race's rider list; null when there is none.
    static CCiclista* ciclistaEn(int indice);
    bool esDelJugador(const CCiclista* c) const;
    CCiclista* mostrado() const { return ciclistaEn(ciclista_); }
    static std::string texto(const char* codigo);
    void iniciar();

    void buscarControles();
    void mostrarPagina1(bool mostrar, bool salvoRol = false);
    void mostrarControles(const int* ids, int n, bool mostrar);

    // The rider card.
    void actualizarLista();
    void actualizarCiclista(int r);
    void actualizarComida(const CCiclista& c);
    void actualizarOrdenes(const CCiclista* c);
    void actualizarFicha(const CCiclista& c);
    void seleccionarFila(int r);

    // Orders.
    void darOrden(int tipo);
    void ordenAlternada(int tipo);
    void suspenderRol();
    void pulsarSwitch(int id, int valor);
    void pulsarBoton(int id);
    void moverRitmo(int valor);

    // Following, commentary, profile.
    void actualizarTitulo(bool ciclistaCambiado);
    void actualizarHuecos();
    void actualizarCadena();
    void construirPerfil();
    void actualizarIndicadores();
    // The group index of the overall leader, -1 when there is none or he rides in no group.
    int grupoDelLider() const;
    void pulsarBotonSeguimiento(int id);
    void actualizarComentarios();
    void anteriorSiguiente(int paso);
    void irAlMensaje();

    void setTexto(Texto* t, const std::string& s);
    void setTexto(int id, const std::string& s);

    std::unique_ptr<CAnfitrionPanelEquipo> propio_;
    CAnfitrionPanelEquipo* hud_;

    // The controls the panel keeps; any may be missing from a modded script (null).
    Texto* nombre_ = nullptr;          // 1510
    Multilista* lista_ = nullptr;      // 1630
    Boton* rol_ = nullptr;             // 1560
    Switch* comida1_ = nullptr;        // 1595
    Switch* comida2_ = nullptr;        // 1597
    Barra* energia_ = nullptr;         // 1641
    Barra* cansancio_ = nullptr;       // 1642
    Barra* esfuerzo_ = nullptr;        // 1651
    Desplazador* ritmo_ = nullptr;     // 1653
    Boton* confirmar_ = nullptr;       // 5001
    Boton* cancelar_ = nullptr;        // 5002
    GrafPerfil* perfil_ = nullptr;     // 1660
    CControlGrafico* cadena_[3] = {};  // 1700, 1701, 1702

    std::string textos_[4];            // "cpno", "cpgr", "cpci", "cpme"
    std::string textosRol_[7];         // " ", then the six roles
    std::string textoSuspendido_;      // "rSUS"

    int equipoJugador_ = -1;
    int idLider_ = -1;
    int mensaje_ = 0;
    int filasLista_ = 0;
    int ciclista_ = -1;
    int grupoTitulado_ = -1; // the number the title shows, counted from the front
    int metaTitulada_ = -1;
    bool forzarTitulo_ = true;
    int pagina_ = 1;
    int primerMarcador_ = -1;
    int numMarcadores_ = 0;
    float finPerfil_ = 0.0f;
    float origenCarretera_ = 0.0f;
    int marcador_ = -1;
    int ultimoCiclistaPagina3_ = -1;
    // The abandon confirmation is on show (5001 and 5002): switch 1194 stays pressed until it is answered.
    bool confirmando_ = false;
    bool sonidos_ = true;
    bool contrarreloj_ = false;
    std::unique_ptr<CEscuchaEventosHUD> escucha_;
};
