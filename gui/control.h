#pragma once
// The root of every GUI control, and the control groups a screen or HUD panel shows together. A control holds its
// child tree, listeners, screen rectangle, behaviour flags, mouse state, hide count, tick and delayed click.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/cronometro.h"
#include "gui/evento_control.h"
#include "gui/tooltip.h"

class CClienteEntrada;
class CGrupoControles;
class CNodoPropiedades;

// Control flags.
constexpr std::uint32_t CF_SUBIR_EVENTOS = 0x01;   // mouse events go up the parent chain
constexpr std::uint32_t CF_MOVER_RATON = 0x02;     // code 4 while the mouse is over it; needed to drag
constexpr std::uint32_t CF_ENTRAR_SALIR = 0x04;    // codes 0 and 1
constexpr std::uint32_t CF_PULSAR = 0x08;          // codes 2 and 3/9
constexpr std::uint32_t CF_RELATIVO = 0x10;        // position relative to the parent
constexpr std::uint32_t CF_ARRASTRABLE = 0x20;     // with 0x02 and 0x08
constexpr std::uint32_t CF_LIMITAR = 0x40;         // kept inside the parent or the screen
constexpr std::uint32_t CF_AVISAR_HIJO = 0x80;     // code 5
constexpr std::uint32_t CF_SIN_RATON = 0x100;      // only the children are hit-tested
constexpr std::uint32_t CF_TICK = 0x200;           // code 6
constexpr std::uint32_t CF_TOOLTIP = 0x400;        // tooltip with delay
constexpr std::uint32_t CF_TOOLTIP_EVENTOS = 0x800; // 112 and 113 to the listeners
constexpr std::uint32_t CF_AVISAR_MOVER = 0x1000;  // code 7
constexpr std::uint32_t CF_AVISAR_TAMANO = 0x2000; // code 8
constexpr std::uint32_t CF_ENTRAR_ESCUCHAS = 0x4000; // 115, with 0x04
constexpr std::uint32_t CF_SALIR_ESCUCHAS = 0x8000;  // 116, with 0x04
constexpr std::uint32_t CF_CLIC_RETARDADO = 0x40000; // single click 250 ms late, or a double click
constexpr std::uint32_t CF_HIJOS_NO_OCULTAN = 0x80000; // children stay out of the occlusion list

// Group flags.
constexpr int GF_MODAL = 0x01;
constexpr int GF_AL_FRENTE = 0x02;
constexpr int GF_SIN_ENTRADA = 0x04;

// The milliseconds within which a second release makes a double click.
constexpr std::uint32_t kMsDobleClic = 250;

// Debug aid: the controls that have one draw their outline while this is on. Off; set from code only.
extern bool g_contornosInterfaz;

// A screen rectangle; right = left + width - 1 and bottom = top + height - 1, and a point on an edge is outside.
struct RectControl {
    int inferior = 0;
    int superior = 0;
    int izquierda = 0;
    int derecha = 0;
    int ancho = 0;
    int alto = 0;

    bool contiene(int x, int y) const { return izquierda < x && x < derecha && superior < y && y < inferior; }
};

// The rectangles of the groups above, whose points the groups below must not take.
class ListaOclusion {
public:
    // Left out when it lies inside one rectangle already listed (both corners strictly inside).
    void agregar(const RectControl& r);
    bool cubre(int x, int y) const;
    void vaciar() { rects_.clear(); }
    const std::vector<RectControl>& rects() const { return rects_; }

private:
    std::vector<RectControl> rects_;
};

// What screens fill to create a control; each control type extends it with its own fields.
struct CParamControl {
    CParamControl() = default;
    virtual ~CParamControl() = default;

    int id = 0;
    // Empty: a control without a name.
    std::string nombre;
    int x = 0;
    int y = 0;
    // 0 none; 1-9 a cell of a 3 x 3 grid of the reference area (rows top, middle, bottom; columns left, centre,
    // right).
    int ancla = 0;
    int ancho = 0;
    int alto = 0;
    // The parent's width and height are added to ancho and alto.
    bool tamanoRelativo = false;
    std::uint32_t flags = CF_SUBIR_EVENTOS | CF_SIN_RATON;
    std::string textoTooltip;
    int esperaTooltip = 0;
};

class CControl {
public:
    CControl(CGrupoControles* grupo, CControl* padre);
    CControl(CGrupoControles* grupo, CControl* padre, const CParamControl& param);
    CControl(const CControl&) = delete;
    CControl& operator=(const CControl&) = delete;

    virtual void dibujar() = 0;
    // The type's own keys of its script section.
    virtual void cargar(CNodoPropiedades* seccion) = 0;
    virtual void alEntrarRaton(CEventoControl*) {}
    virtual void alSalirRaton(CEventoControl*) {}
    virtual void alPulsar(CEventoControl*) {}
    virtual void alSoltar(CEventoControl*) {}
    virtual void alMoverRaton(CEventoControl*) {}
    virtual void alAgregarHijo(CEventoControl*) {}
    virtual void alTick(CEventoControl*) {}
    virtual void alMover(CEventoControl*) {}
    virtual void alCambiarTamano(CEventoControl*) {}
    virtual void alDobleClic(CEventoControl*) {}
    virtual void alPulsarFuera(CEventoControl*) {}
    virtual void alMostrar(CEventoControl*) {}
    virtual void alOcultar(CEventoControl*) {}
    virtual ~CControl();

    void aplicarParam(const CParamControl& param);
    void setPosicion(int x, int y);
    void setX(int x);
    void setY(int y);
    void setAncho(int ancho);
    void setAlto(int alto);

    void agregarHijo(CControl* hijo);
    void agregarEscuchaDirecta(CEscuchaControl* escucha);
    void registrarEscucha(CEscuchaControl* escucha) { agregarEscuchaDirecta(escucha); }
    CControl* agregarEscucha(int id, CEscuchaControl* escucha);
    bool quitarEscucha(int id, CEscuchaControl* escucha);
    // Removes every occurrence of a listener from this tree (the listener is going away).
    void olvidarEscucha(CEscuchaControl* escucha);
    bool contieneId(int id) const;
    // This control or the first of its tree with that id, depth first; null for none.
    CControl* buscarId(int id);
    bool contiene(const CControl* control) const;
    bool quitarHijo(CControl* control);
    void enviarEvento(const CEventoControl& evento);
    void setOculto(bool oculto);
    void setCapturaRaton(bool capturar);

    // The per-frame passes.
    void dibujarYActualizar();
    bool procesarRaton(const ListaOclusion& lista);
    bool comprobarCaptura();
    void agregarOclusion(ListaOclusion& lista) const;

    // A texture of its own, released when the control goes.
    int crearTexturaPropia(const char* fichero);
    // -1 gives the GUI system's default font.
    int resolverFuente(int indice) const;
    // The outline of the rectangle while g_contornosInterfaz is on.
    void dibujarContorno(std::uint32_t color) const;

    // The owner's tooltip reached its shown state, or left it: the GUI system's current tooltip follows.
    void setTooltipMostrado(bool mostrado);
    // Replaces the control's tooltip (a definition script's TOOLTIP section).
    void setTooltip(std::unique_ptr<CTooltip> tooltip);

    std::uint32_t getFlags() const { return flags_; }
    void setFlags(std::uint32_t flags) { flags_ = flags; }
    int getId() const { return id_; }
    void setId(int id) { id_ = id; }
    const char* getNombre() const { return nombre_ ? nombre_->c_str() : nullptr; }
    const RectControl& getRect() const { return rect_; }
    int getXRelativa() const { return xRel_; }
    int getYRelativa() const { return yRel_; }
    int getEstadoRaton() const { return estadoRaton_; }
    // A list row takes the mouse over its whole band: its edge pixels, which the strict test of the rectangle
    // leaves to nobody, and the spacing below it. Rows so laid out then leave no point between them unclaimed.
    void setBandaFila(int espacioDebajo)
    {
        bandaFila_ = true;
        espacioFila_ = espacioDebajo > 0 ? espacioDebajo : 0;
    }
    // Whether the mouse at (x, y) is on the control, before other controls cover it.
    bool bajoRaton(int x, int y) const;
    bool getOculto() const { return oculto_; }
    int getCuentaOculto() const { return cuentaOculto_; }
    bool getSeleccionado() const { return seleccionado_; }
    void setSeleccionado(bool s) { seleccionado_ = s; }
    // The integer that buttons, switches, texts and edit boxes carry in their events and screens set and read.
    int getDato() const { return dato_; }
    void setDato(int dato) { dato_ = dato; }
    std::uint32_t getIntervaloTick() const { return intervaloTick_; }
    void setIntervaloTick(std::uint32_t ms) { intervaloTick_ = ms; }
    bool getArrastrando() const { return arrastrando_; }
    bool getCapturaExclusiva() const { return capturaExclusiva_; }
    // The control's own handle on the input device (null without one).
    CClienteEntrada* getCliente() const { return cliente_; }
    CControl* getPadre() const { return padre_; }
    CGrupoControles* getGrupo() const { return grupo_; }
    const std::vector<CControl*>& getHijos() const { return hijos_; }
    const std::vector<CEscuchaControl*>& getEscuchas() const { return escuchas_; }
    CTooltip* getTooltip() const { return tooltip_.get(); }
    std::shared_ptr<const bool> testigo() const { return testigo_.ver(); }

protected:
    void crearTooltipPropio(const std::string& texto, int espera, int fuente);
    std::vector<int> imagenes_; // named-picture entries the control registered

private:
    using Manejador = void (CControl::*)(CEventoControl*);

    CEventoControl evento(int codigo, int valor = 0, int extra = 0) const;
    // Own handler, then up the parent chain with 0x01 for the mouse codes; false when this control did not
    // survive the handlers.
    bool notificar(int codigo, int valor = 0, int extra = 0);
    bool subirCadena(int codigo, CEventoControl& e);
    bool grupoTomaEntrada() const;

    // The mouse steps; false when the control did not survive them.
    bool entrar();
    bool salir();
    bool pulsar(int x, int y);
    bool soltar();
    bool mover(int x, int y);
    // Hides for itself or an ancestor; shows against the count of the control being shown.
    bool ocultarCon();
    bool mostrarCon(int cuenta);
    bool recolocarHijos();

    CTestigo testigo_;
    std::uint32_t flags_ = 0;
    std::vector<CControl*> hijos_;
    std::vector<CEscuchaControl*> escuchas_;
    int xRel_ = 0;
    int yRel_ = 0;
    RectControl rect_;
    int estadoRaton_ = 0; // 0 not yet placed, 1 inside, 2 outside
    bool bandaFila_ = false;
    int espacioFila_ = 0;
    bool botonAbajo_ = false;
    CControl* padre_ = nullptr;
    std::vector<int> texturas_;
    int id_ = 0;
    std::optional<std::string> nombre_;
    bool oculto_ = false;
    int cuentaOculto_ = 0;
    bool seleccionado_ = false;
    int dato_ = 0;
    std::uint32_t ultimoTick_ = 0;
    std::uint32_t intervaloTick_ = 100;
    bool arrastrando_ = false;
    int arrastreX_ = 0;
    int arrastreY_ = 0;
    CCronometro cronoClic_;
    // The message time of the release the running stopwatch waits on: a second release is a double click when
    // the player made it within 250 ms of this one, however far apart the frames that read them.
    std::uint32_t tiempoSoltado_ = 0;
    std::unique_ptr<CTooltip> tooltip_;
    bool tooltipMostrado_ = false;
    CGrupoControles* grupo_ = nullptr;
    CClienteEntrada* cliente_ = nullptr;
    bool capturaExclusiva_ = false;
    // The last valid mouse reading: a control locked out of the mouse keeps where it last saw it.
    int ratonX_ = -1;
    int ratonY_ = -1;
};

class CGrupoControles {
public:
    CGrupoControles(int id, int flags);
    ~CGrupoControles();
    CGrupoControles(const CGrupoControles&) = delete;
    CGrupoControles& operator=(const CGrupoControles&) = delete;

    void agregarControl(CControl* control);
    void dibujar();
    void procesarRaton(const ListaOclusion& lista);
    void agregarOclusion(ListaOclusion& lista) const;
    CControl* agregarEscucha(int id, CEscuchaControl* escucha);
    bool quitarEscucha(int id, CEscuchaControl* escucha);
    bool contieneId(int id) const;
    // The first control of the group's trees with that id; null for none.
    CControl* buscarId(int id) const;
    bool quitarControl(CControl* control);
    void destruirControles();
    void setOculto(bool oculto);
    void traerAlFrente();

    int getId() const { return id_; }
    int getFlags() const { return flags_; }
    const std::vector<CControl*>& getControles() const { return controles_; }
    bool getOculto() const { return oculto_; }
    std::shared_ptr<const bool> testigo() const { return testigo_.ver(); }

    // Rewritten by the GUI system's mouse pass each frame.
    bool tomaEntrada = true;
    // Set when the root list or a tree in it loses a control, so that a walk over it stops.
    bool cambiado = false;

private:
    CTestigo testigo_;
    int id_;
    int flags_;
    std::vector<CControl*> controles_;
    bool oculto_ = true;
};
