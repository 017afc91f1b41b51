/*
 * Team panel of the race HUD: a list of the player's riders, a card for the rider the host reports
 * as selected, and the order, food, rhythm, role and page controls that turn GUI events into AI
 * orders. It reaches the HUD only through a CAnfitrionPanelEquipo host; when built from a
 * CInterfazCarrera it owns an adapter that forwards to it. iniciar subscribes a listener to AI
 * group events, caches typed pointers to the group-kGrupo controls it uses often, and loads texts
 * by code; the destructor undoes the subscriptions with the same stage-type condition. Each frame,
 * dibujar refreshes in a fixed order: list, selection, title, order switches, card, then the
 * remaining indicators. The card has page 1 (effort, energy, order target, group, role, food),
 * page 2 (classification places) and page 3 (fixed figures), and a rival shows only his name and
 * role.
 */
#include "race_scene/hud/panel_equipo.h"

#include <cstdio>

#include "core/tabla_textos.h"
#include "gui/barra.h"
#include "gui/control_grafico.h"
#include "gui/desplazador.h"
#include "gui/gestor_controles.h"
#include "gui/graf_perfil.h"
#include "gui/multi_lista.h"
#include "gui/texto.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/teams/equipo.h"
#include "race_scene/driver/sesion_carrera.h"
#include "race_scene/hud/interfaz_carrera.h"
#include "race_scene/hud/panel_equipo_ids.h"

namespace {

using namespace panel_equipo;

// Null when there is no control manager, no group kGrupo, or no control with that id.
CControl* buscarControlPanelEquipo(int id)
{
    CGestorControles* gestor = CGestorControles::instancia();
    CGrupoControles* grupo = gestor ? gestor->buscarGrupo(CPanelEquipo::kGrupo) : nullptr;
    return grupo != nullptr ? grupo->buscarId(id) : nullptr;
}

template <class T>
T* buscarTipoPanelEquipo(int id)
{
    // Also null when the id names a control of another type.
    return dynamic_cast<T*>(buscarControlPanelEquipo(id));
}

void ocultarPanelEquipo(int id, bool oculto)
{
    if (CControl* c = buscarControlPanelEquipo(id))
        c->setOculto(oculto);
}

// The switch's look without an event.
void pulsarPanelEquipo(Switch* s, bool pulsado)
{
    if (s != nullptr)
        s->setPulsado(pulsado);
}

// A food switch's mode, with the tooltip its script gave it kept.
std::uint32_t flagsComida(const Switch* s, std::uint32_t flags)
{
    // Only the tooltip bits of the switch's current flags survive; every other bit comes from the
    // given mode.
    return flags | (s->getFlags() & (CF_TOOLTIP | CF_TOOLTIP_EVENTOS));
}

// The race HUD as the panel asks it.
class CAnfitrionHudPanelEquipo : public CAnfitrionPanelEquipo {
public:
    // A non-owning adapter: each call forwards to the HUD unchanged, except the label and speed
    // helpers below.
    explicit CAnfitrionHudPanelEquipo(CInterfazCarrera* hud) : hud_(hud) {}
    int actualizarSeleccion() override { return hud_->actualizarSeleccion(); }
    int elegirCiclista(int ciclista) override { return hud_->elegirCiclista(ciclista); }
    void setOrdenPendiente(bool pendiente) override { hud_->setOrdenPendiente(pendiente); }
    int getModoSeguimiento() const override { return hud_->getModoSeguimiento(); }
    void setModoSeguimiento(int modo) override { hud_->setModoSeguimiento(modo); }
    int grupoSeguido() override { return hud_->grupoSeguido(); }
    void seguirCiclista() override { hud_->seguirCiclista(); }
    void seguirGrupo() override { hud_->seguirGrupo(); }
    void elegirMeta(int meta) override { hud_->elegirMeta(meta); }
    void metaSiguiente() override { hud_->metaSiguiente(); }
    void metaAnterior() override { hud_->metaAnterior(); }
    int numEtiquetas() const override { return hud_->numEtiquetas(); }
    float distanciaEtiqueta(int meta) const override
    {
        // A label index out of range gives distance 0.
        return meta >= 0 && meta < hud_->numEtiquetas() ? hud_->getEtiquetas()[static_cast<std::size_t>(meta)].distancia
                                                        : 0.0f;
    }
    std::string nombreEtiqueta(int meta) const override
    {
        if (meta < 0 || meta >= hud_->numEtiquetas())
            return {};
        const TEtiquetaMeta& e = hud_->getEtiquetas()[static_cast<std::size_t>(meta)];
        // The stored name comes first, then the label's C string, then an empty string.
        if (!e.nombre.empty())
            return e.nombre;
        return e.etiqueta != nullptr ? e.etiqueta : "";
    }
    CEventosSonido* getEventosSonido() override { return hud_->getEventos(); }
    void setVelocidad(int factor) override
    {
        if (CSesionCarrera* sesion = hud_->getSesion())
            sesion->setVelocidad(factor);
    }
    const CInterfazContextoCarrera* getContexto() const override { return hud_->getContexto(); }

private:
    CInterfazCarrera* hud_;
};

} // namespace

// Builds an owned adapter and points hud_ at it; a null HUD leaves both null, and every host call
// below is skipped.
CPanelEquipo::CPanelEquipo(CInterfazCarrera* hud, const CInterfazContextoCarrera*)
    : propio_(hud != nullptr ? std::make_unique<CAnfitrionHudPanelEquipo>(hud) : nullptr), hud_(propio_.get())
{
    iniciar();
}

// The host is borrowed, not owned.
CPanelEquipo::CPanelEquipo(CAnfitrionPanelEquipo* hud) : hud_(hud)
{
    iniciar();
}

void CPanelEquipo::iniciar()
{
    ultimoCiclistaPagina3_ = -1;
    grupoTitulado_ = -1;
    metaTitulada_ = -1;
    sonidos_ = true;

    const CEstadoCarrera* e = estado();
    const CInterfazContextoCarrera* contexto = hud_ ? hud_->getContexto() : nullptr;
    // Stage type 2 decides whether group arrivals are subscribed; the destructor tests the same
    // flag so each subscription is matched.
    contrarreloj_ = contexto != nullptr && contexto->getTipoEtapa() == 2;
    escucha_ = std::make_unique<CEscuchaEventosHUD>(hud_);
    if (!contrarreloj_)
        busEventosIA().suscribirTipo(escucha_.get(), LLEGADA_GRUPO);
    busEventosIA().suscribirTipo(escucha_.get(), FIN_GRUPO);
    busEventosIA().suscribirTipo(escucha_.get(), GRUPO_VACIO);
    // The overall leader, from the second stage on.
    if (contexto != nullptr && contexto->getEtapaActual() > 0 && e != nullptr)
        for (int i = 0; i < e->numCiclistas(); ++i)
            if (const CCiclista* c = e->getCiclista(i); c && contexto->getPuestoGeneral(c->id) == 0)
                idLider_ = c->id;

    buscarControles();
    if (confirmar_)
        confirmar_->setOculto(true);
    if (cancelar_)
        cancelar_->setOculto(true);
    if (ritmo_)
        ritmo_->setRango(0, 0, 99);
    if (comida1_)
        comida1_->setFlags(flagsComida(comida1_, kFlagsComidaLibre));
    if (comida2_)
        comida2_->setFlags(flagsComida(comida2_, kFlagsComidaInicial2));
    if (lista_)
        for (int i = 0; i < kFilasIniciales; ++i)
            lista_->insertarFila(-1);
    filasLista_ = 0;

    const char* codigos[4] = {"cpno", "cpgr", "cpci", "cpme"};
    for (int i = 0; i < 4; ++i)
        textos_[i] = texto(codigos[i]);
    // Role code 0, and any code outside 0 to 6, shows this blank entry.
    textosRol_[0] = " ";
    const char* roles[6] = {"rLID", "rMON", "rMVO", "rSPR", "rLIB", "rGRE"};
    for (int i = 0; i < 6; ++i)
        textosRol_[i + 1] = texto(roles[i]);
    textoSuspendido_ = texto("rSUS");

    construirPerfil();

    // The first actualizarTitulo writes the title even if nothing has changed yet.
    forzarTitulo_ = true;
    mostrarPagina1(true);
    mostrarControles(kPagina2, kNumPagina2, false);
    mostrarControles(kPagina3, kNumPagina3, false);
    pagina_ = 1;
}

CPanelEquipo::~CPanelEquipo()
{
    if (CGestorControles* gestor = CGestorControles::instancia()) {
        // Listeners and the control group go first, then the AI event subscriptions, and only then
        // is the listener object freed.
        gestor->anularEscucha(this);
        gestor->destruirGrupo(kGrupo);
    }
    if (!contrarreloj_)
        busEventosIA().desuscribirTipo(escucha_.get(), LLEGADA_GRUPO);
    busEventosIA().desuscribirTipo(escucha_.get(), FIN_GRUPO);
    busEventosIA().desuscribirTipo(escucha_.get(), GRUPO_VACIO);
    escucha_.reset();
}

std::string CPanelEquipo::texto(const char* codigo)
{
    const char* t = CTablaTextos::getTexto(codigoTexto(codigo));
    return t ? t : "?";
}

void CPanelEquipo::buscarControles()
{
    CGestorControles* gestor = CGestorControles::instancia();
    if (gestor == nullptr)
        return;
    // A lookup gives null when the control is absent or of another type, and every later use
    // checks for it.
    for (int id : kEscuchados)
        gestor->agregarEscucha(kGrupo, id, this);
    nombre_ = buscarTipoPanelEquipo<Texto>(ID_NOMBRE);
    lista_ = buscarTipoPanelEquipo<Multilista>(ID_LISTA);
    rol_ = buscarTipoPanelEquipo<Boton>(ID_ROL);
    comida1_ = buscarTipoPanelEquipo<Switch>(ID_COMIDA_1);
    comida2_ = buscarTipoPanelEquipo<Switch>(ID_COMIDA_2);
    energia_ = buscarTipoPanelEquipo<Barra>(ID_BARRA_ENERGIA);
    cansancio_ = buscarTipoPanelEquipo<Barra>(ID_BARRA_CANSANCIO);
    esfuerzo_ = buscarTipoPanelEquipo<Barra>(ID_BARRA_ESFUERZO);
    ritmo_ = buscarTipoPanelEquipo<Desplazador>(ID_RITMO);
    confirmar_ = buscarTipoPanelEquipo<Boton>(ID_CONFIRMAR);
    cancelar_ = buscarTipoPanelEquipo<Boton>(ID_CANCELAR);
    perfil_ = buscarTipoPanelEquipo<GrafPerfil>(ID_PERFIL);
    for (int i = 0; i < 3; ++i)
        cadena_[i] = buscarTipoPanelEquipo<CControlGrafico>(kCadena[i]);
}

void CPanelEquipo::alActivar()
{
    if (CGestorControles* gestor = CGestorControles::instancia())
        gestor->mostrarGrupo(kGrupo);
}

void CPanelEquipo::alDesactivar()
{
    if (CGestorControles* gestor = CGestorControles::instancia())
        gestor->ocultarGrupo(kGrupo);
}

CEstadoCarrera* CPanelEquipo::estado()
{
    return motorIA().inicializado() ? motorIA().getEstado() : nullptr;
}

CCiclista* CPanelEquipo::ciclistaEn(int indice)
{
    const CEstadoCarrera* e = estado();
    if (e == nullptr || indice < 0 || indice >= e->numCiclistas())
        return nullptr;
    return e->getCiclista(indice);
}

bool CPanelEquipo::esDelJugador(const CCiclista* c) const
{
    const CEstadoCarrera* e = estado();
    // A rider belongs to the player when his team pointer is the state's team at index
    // equipoJugador_.
    return c != nullptr && e != nullptr && equipoJugador_ >= 0 && c->equipo != nullptr &&
           c->equipo == e->getEquipo(equipoJugador_);
}

void CPanelEquipo::setEquipoJugador(int equipo)
{
    const CEstadoCarrera* e = estado();
    // An invalid team, or no race, keeps the previous player team.
    if (e != nullptr && equipo >= 0 && equipo < e->numEquipos())
        equipoJugador_ = equipo;
}

void CPanelEquipo::mostrarControles(const int* ids, int n, bool mostrar)
{
    for (int i = 0; i < n; ++i)
        ocultarPanelEquipo(ids[i], !mostrar);
}

void CPanelEquipo::mostrarPagina1(bool mostrar, bool salvoRol)
{
    for (int i = 0; i < kNumPagina1; ++i)
        ocultarPanelEquipo(kPagina1[i], !(mostrar || (salvoRol && kPagina1[i] == ID_ROL)));
}

void CPanelEquipo::setPagina(int p)
{
    // Page 0 hides all three pages.
    mostrarPagina1(p == 1);
    mostrarControles(kPagina2, kNumPagina2, p == 2);
    mostrarControles(kPagina3, kNumPagina3, p == 3);
    pagina_ = p;
}

void CPanelEquipo::setTexto(Texto* t, const std::string& s)
{
    if (t != nullptr && s != t->getTexto())
        t->setTexto(s.c_str());
}

void CPanelEquipo::setTexto(int id, const std::string& s)
{
    setTexto(buscarTipoPanelEquipo<Texto>(id), s);
}

// ---- per frame ----

void CPanelEquipo::dibujar()
{
    actualizarLista();
    // Without a host, -1 means no rider; cambiado is taken before actualizarCiclista overwrites
    // ciclista_.
    const int r = hud_ ? hud_->actualizarSeleccion() : -1;
    const bool cambiado = r != ciclista_;
    actualizarCiclista(r);
    actualizarTitulo(cambiado);
    CCiclista* c = mostrado();
    actualizarOrdenes(c);
    if (c != nullptr)
        actualizarFicha(*c);
    else {
        setTexto(nombre_, textos_[0]);
        // With no rider shown, the name shows the "none" text and page 0 hides every page control.
        if (pagina_ != 0)
            setPagina(0);
    }
    actualizarHuecos();
    actualizarIndicadores();
    actualizarCadena();
    actualizarComentarios();
}

void CPanelEquipo::actualizarLista()
{
    const CEstadoCarrera* e = estado();
    const EQUIPO* equipo = e != nullptr && equipoJugador_ >= 0 ? e->getEquipo(equipoJugador_) : nullptr;
    if (lista_ == nullptr || equipo == nullptr)
        return;
    const int n = static_cast<int>(equipo->ciclistas.size());
    // Rows are rebuilt only when the team size changes and are never removed; surplus rows get
    // blank text and value -1.
    if (n != filasLista_) {
        while (lista_->getNumFilas() < n)
            lista_->insertarFila(-1);
        for (int i = 0; i < lista_->getNumFilas(); ++i) {
            const CCiclista* c = i < n ? equipo->ciclistas[static_cast<std::size_t>(i)] : nullptr;
            lista_->setTexto(c ? c->nombre.c_str() : "", 0, i, c ? c->numero : -1);
            if (c == nullptr) {
                lista_->setTexto("", 1, i);
                lista_->setTexto("", 2, i);
            }
        }
        filasLista_ = n;
    }
    for (int i = 0; i < n; ++i) {
        const CCiclista* c = equipo->ciclistas[static_cast<std::size_t>(i)];
        if (c == nullptr)
            continue;
        // Effort and energy refresh every frame; energy is shown in thousands, so 45300 shows as
        // 45.
        lista_->setTexto(std::to_string(truncarSaturado(c->esfuerzo)).c_str(), 1, i);
        lista_->setTexto(std::to_string(truncarSaturado(c->energia / 1000.0)).c_str(), 2, i);
    }
}

void CPanelEquipo::seleccionarFila(int r)
{
    if (lista_ == nullptr)
        return;
    for (int i = 0; i < filasLista_ && i < lista_->getNumFilas(); ++i)
        if (lista_->getValor(i, 0) == r) {
            lista_->seleccionarSolo(i);
            return;
        }
    lista_->deseleccionarTodo();
}

void CPanelEquipo::actualizarCiclista(int r)
{
    CCiclista* c = ciclistaEn(r);
    // On a change of rider: nobody clears the list; a player's rider selects his row and opens the
    // full page 1 with food; a rival shows only name and role.
    if (r != ciclista_) {
        ciclista_ = r;
        if (c == nullptr) {
            if (lista_)
                lista_->deseleccionarTodo();
        } else if (esDelJugador(c)) {
            seleccionarFila(r);
            setTexto(nombre_, c->nombre);
            mostrarPagina1(true);
            mostrarControles(kPagina2, kNumPagina2, false);
            mostrarControles(kPagina3, kNumPagina3, false);
            pagina_ = 1;
            actualizarComida(*c);
        } else {
            setTexto(nombre_, c->nombre);
            if (lista_)
                lista_->deseleccionarTodo();
            mostrarPagina1(false, true);
            mostrarControles(kPagina2, kNumPagina2, false);
            mostrarControles(kPagina3, kNumPagina3, false);
            pagina_ = 1;
        }
        return;
    }
    // The same player's rider keeps his food switches current on page 1 and hidden on any other
    // page.
    if (c != nullptr && esDelJugador(c)) {
        if (pagina_ == 1)
            actualizarComida(*c);
        else {
            ocultarPanelEquipo(ID_COMIDA_1, true);
            ocultarPanelEquipo(ID_COMIDA_2, true);
        }
    }
}

void CPanelEquipo::actualizarComida(const CCiclista& c)
{
    const CEstadoFisico& f = c.getEstadoFisico();
    // Rations are clamped to 0 to 2; for example, 5 counts as 2, and both switches show as free.
    const int comidas = f.raciones < 0 ? 0 : (f.raciones > 2 ? 2 : f.raciones);
    // Digesting: time left to absorb or to recover, and energy still to come.
    const bool come = (f.tiempoAbsorcion > 0 || f.tiempoRecuperacion > 0) &&
                      truncarSaturado(double(f.tiempoRecuperacion) * f.energiaPorTick / 1000.0) != 0;
    const auto poner = [](Switch* s, bool visible, bool pulsado, std::uint32_t flags) {
        if (s == nullptr)
            return;
        s->setOculto(!visible);
        if (!visible)
            return;
        s->setPulsado(pulsado);
        s->setFlags(flagsComida(s, flags));
    };
    // The ration count picks which switch is free and which shows eating; a switch set hidden
    // keeps its pressed state and flags untouched.
    switch (comidas) {
    case 0:
        poner(comida1_, false, false, kFlagsComidaLibre);
        poner(comida2_, come, true, kFlagsComidaComiendo);
        break;
    case 1:
        poner(comida1_, come, true, kFlagsComidaComiendo);
        poner(comida2_, true, false, kFlagsComidaLibre);
        break;
    default:
        poner(comida1_, true, false, kFlagsComidaLibre);
        poner(comida2_, true, false, kFlagsComidaLibre);
        break;
    }
}

void CPanelEquipo::actualizarOrdenes(const CCiclista* c)
{
    // Every order switch is released each frame, except abandon while confirming, which stays
    // pressed until confirm or cancel.
    for (int id : kSwitchesOrden)
        if (id != ID_ABANDONAR || !confirmando_)
            pulsarPanelEquipo(buscarTipoPanelEquipo<Switch>(id), false);
    if (c == nullptr || !esDelJugador(c))
        return;
    // A rider of the player without a group shows the abandon switch pressed and no other order.
    if (c->grupo == nullptr) {
        pulsarPanelEquipo(buscarTipoPanelEquipo<Switch>(ID_ABANDONAR), true);
        return;
    }
    int id = 0;
    switch (c->cerebro.getOrden().tipo) {
    // Watching and helping share one switch.
    case VIGILAR:
    case AYUDAR:
        id = ID_VIGILAR_AYUDAR;
        break;
    case ATACAR:
        id = ID_ATACAR;
        break;
    case VIGILAR_CORTE:
        id = ID_VIGILAR_CORTE;
        break;
    case RETRASARSE:
        id = ID_RETRASARSE;
        break;
    case AVANZAR:
        id = ID_AVANZAR;
        break;
    case RETROCEDER:
        id = ID_RETROCEDER;
        break;
    case TIRAR:
        id = ID_TIRAR;
        break;
    default:
        break;
    }
    if (id != 0)
        pulsarPanelEquipo(buscarTipoPanelEquipo<Switch>(id), true);
    // The collaborate switch reflects whether the brain is pulling, independently of the current
    // order.
    if (c->cerebro.estaTirando())
        pulsarPanelEquipo(buscarTipoPanelEquipo<Switch>(ID_COLABORAR), true);
}

void CPanelEquipo::actualizarFicha(const CCiclista& c)
{
    const CEstadoFisico& f = c.getEstadoFisico();
    if (pagina_ == 1) {
        setTexto(ID_ESFUERZO, std::to_string(truncarSaturado(c.esfuerzo)));
        setTexto(ID_RITMO_TEXTO, std::to_string(truncarSaturado(f.esfuerzoObjetivo)));
        setTexto(ID_ENERGIA, std::to_string(truncarSaturado(c.energia / 1000.0)));
        const CORDEN& o = c.cerebro.getOrden();
        const bool conObjetivo = (o.tipo == VIGILAR || o.tipo == AYUDAR) && o.objetivo != nullptr;
        setTexto(ID_OBJETIVO, conObjetivo ? o.objetivo->nombre : textos_[0]);
        std::string grupo = textos_[0];
        const CEstadoCarrera* e = estado();
        if (c.grupo != nullptr && e != nullptr) {
            const int n = const_cast<CEstadoCarrera*>(e)->getGroupManager().numGrupos();
            char buffer[64];
            // The group is counted from the end: with 5 groups, numero 4 shows "1" and numero 0
            // shows "5".
            std::snprintf(buffer, sizeof buffer, "%d", n - c.grupo->numero);
            grupo = textos_[1] + " " + buffer;
        }
        setTexto(ID_GRUPO, grupo);
        if (energia_)
            energia_->setValor(c.energia / 1000.0f);
        if (cansancio_)
            cansancio_->setValor(c.cansancio / 1000.0f);
        if (esfuerzo_)
            esfuerzo_->setValor(c.esfuerzo);
        if (ritmo_)
            ritmo_->setPosicion(truncarSaturado(f.esfuerzoObjetivo));
        if (rol_) {
            const int codigo = c.cerebro.getRol();
            // Role codes outside 0 to 6 fall back to the blank text; a retained role gets the
            // suspended text appended.
            std::string t = codigo >= 0 && codigo < 7 ? textosRol_[codigo] : textosRol_[0];
            if (const CRol* rol = c.cerebro.getRolObjeto(); rol && rol->retenido)
                t += " " + textoSuspendido_;
            // The role text is set only when the button's label is missing or differs.
            if (rol_->getEtiqueta() == nullptr || t != rol_->getEtiqueta()->getTexto())
                rol_->setTexto(t.c_str());
        }
    } else if (pagina_ == 2) {
        const CInterfazContextoCarrera* contexto = hud_ ? hud_->getContexto() : nullptr;
        if (contexto != nullptr) {
            // Places are zero-based in the context, so 1 is added for display.
            setTexto(ID_PUESTO_GENERAL, std::to_string(contexto->getPuestoGeneral(c.id) + 1));
            setTexto(ID_PUESTO_MONTANA, std::to_string(contexto->getPuestoMontana(c.id) + 1));
            setTexto(ID_PUESTO_SPRINTS, std::to_string(contexto->getPuestoSprints(c.id) + 1));
            setTexto(ID_PUESTO_REGULARIDAD, std::to_string(contexto->getPuestoRegularidad(c.id) + 1));
        }
    } else if (pagina_ == 3 && ciclista_ != ultimoCiclistaPagina3_) {
        // The order of these values must match the ids in kPagina3.
        const int valores[kNumPagina3] = {f.r0, f.r1, f.r3, f.r4, f.r2, f.r6, f.r7, f.r3b, f.fiabilidad};
        for (int i = 0; i < kNumPagina3; ++i)
            setTexto(kPagina3[i], std::to_string(valores[i]));
        ultimoCiclistaPagina3_ = ciclista_;
    }
}

// ---- orders ----

void CPanelEquipo::darOrden(int tipo)
{
    // The order goes to index ciclista_, the rider from the last selection update.
    motorIA().darOrden(ciclista_, tipo);
}

void CPanelEquipo::suspenderRol()
{
    if (CCiclista* c = mostrado())
        if (CRol* rol = c->cerebro.getRolObjeto())
            rol->retenido = true;
}

void CPanelEquipo::ordenAlternada(int tipo)
{
    const CCiclista* c = mostrado();
    // Repeating the rider's current order cancels it with NINGUNA; any other order replaces it.
    darOrden(c != nullptr && c->cerebro.getOrden().tipo == tipo ? NINGUNA : tipo);
}

void CPanelEquipo::procesarEvento(CEventoControl* e)
{
    if (e == nullptr)
        return;
    switch (e->codigo) {
    case EV_SWITCH_CAMBIADO:
        pulsarSwitch(e->id, e->valor);
        break;
    case EV_DESPLAZADOR_MOVIDO:
        if (e->id == ID_RITMO)
            moverRitmo(e->valor);
        break;
    case EV_BOTON_PULSADO:
        pulsarBoton(e->id);
        break;
    case EV_MULTILISTA_PULSADA:
        // The selected row's stored value becomes the rider, or -1 when there is no selection or a
        // blank row is picked; the row is then resynchronised with ciclista_.
        if (e->id == ID_LISTA && lista_ != nullptr && hud_ != nullptr) {
            int r = -1;
            if (lista_->getNumSeleccionadas() > 0) {
                const int fila = lista_->getSeleccionada(0);
                if (fila >= 0 && fila < filasLista_)
                    r = lista_->getValor(fila, 0);
            }
            hud_->elegirCiclista(r);
            seleccionarFila(ciclista_);
        }
        break;
    default:
        break;
    }
}

void CPanelEquipo::pulsarSwitch(int id, int valor)
{
    if (id == ID_ABANDONAR) {
        // Abandon only acts on the player's own rider, and its state shows or hides the confirm
        // and cancel buttons.
        if (!esDelJugador(mostrado()))
            return;
        confirmando_ = valor != 0;
        if (confirmar_)
            confirmar_->setOculto(!confirmando_);
        if (cancelar_)
            cancelar_->setOculto(!confirmando_);
        return;
    }
    bool conocido = id == ID_COMIDA_1 || id == ID_COMIDA_2;
    for (int s : kSwitchesOrden)
        conocido = conocido || s == id;
    // Ids not handled here are ignored before any pending order is cleared.
    if (!conocido)
        return;
    if (hud_)
        hud_->setOrdenPendiente(false);
    CCiclista* c = mostrado();
    if (c == nullptr)
        return;
    if (id == ID_COMIDA_1 || id == ID_COMIDA_2) {
        // Either food switch gives the same order to eat.
        darOrden(COMER);
        return;
    }
    // Any order switch retains the rider's role before the order is given.
    suspenderRol();
    switch (id) {
    case ID_VIGILAR_AYUDAR: {
        const int pendiente = c->cerebro.getOrden().tipo;
        // If the rider is not already watching or helping, only a pending order is marked on the
        // host; otherwise the order is cancelled and the mark cleared.
        if (pendiente != VIGILAR && pendiente != AYUDAR) {
            if (hud_)
                hud_->setOrdenPendiente(true);
        } else {
            darOrden(NINGUNA);
            if (hud_)
                hud_->setOrdenPendiente(false);
        }
        break;
    }
    case ID_ATACAR:
        ordenAlternada(ATACAR);
        break;
    case ID_VIGILAR_CORTE:
        ordenAlternada(VIGILAR_CORTE);
        break;
    case ID_AVANZAR:
        ordenAlternada(AVANZAR);
        break;
    case ID_RETROCEDER:
        ordenAlternada(RETROCEDER);
        break;
    case ID_RETRASARSE:
        ordenAlternada(RETRASARSE);
        break;
    case ID_TIRAR:
        ordenAlternada(TIRAR);
        break;
    case ID_COLABORAR:
        // Collaborate toggles: it gives NO_COLABORAR while the brain is pulling and COLABORAR
        // otherwise.
        darOrden(c->cerebro.estaTirando() ? NO_COLABORAR : COLABORAR);
        break;
    default:
        break;
    }
}

void CPanelEquipo::moverRitmo(int valor)
{
    if (hud_)
        hud_->setOrdenPendiente(false);
    CCiclista* c = mostrado();
    if (c == nullptr)
        return;
    suspenderRol();
    // The amount goes in a; b = 0 asks for it as the new target effort rather than a step up or down.
    CORDEN o;
    o.tipo = MODIFICAR_RITMO;
    o.ciclista = c;
    o.a = valor;
    o.b = 0;
    // This order goes straight to the rider's brain, not through motorIA().darOrden.
    c->cerebro.recibirOrden(o);
}

void CPanelEquipo::pulsarBoton(int id)
{
    switch (id) {
    case ID_ROL: {
        if (hud_)
            hud_->setOrdenPendiente(false);
        CCiclista* c = mostrado();
        if (c == nullptr)
            return;
        CRol* rol = c->cerebro.getRolObjeto();
        // On a retained role, the first press resumes it; later presses rotate the rider's role
        // within his team.
        if (rol != nullptr && rol->retenido)
            rol->retenido = false;
        else if (c->equipo != nullptr)
            c->equipo->rotarRol(c);
        return;
    }
    case ID_CONFIRMAR:
        if (mostrado() != nullptr)
            darOrden(ABANDONAR);
        // After abandoning, confirm falls through to the same reset as cancel, which hides both
        // buttons and releases the switch.
        [[fallthrough]];
    case ID_CANCELAR:
        confirmando_ = false;
        if (confirmar_)
            confirmar_->setOculto(true);
        if (cancelar_)
            cancelar_->setOculto(true);
        pulsarPanelEquipo(buscarTipoPanelEquipo<Switch>(ID_ABANDONAR), false);
        return;
    case ID_PAGINA: {
        // A rival's card has no pages to turn: only his name and role show.
        if (!esDelJugador(mostrado()))
            return;
        // The page button cycles 1→3→2→1.
        setPagina(pagina_ == 1 ? 3 : (pagina_ == 3 ? 2 : 1));
        return;
    }
    default:
        // Every other id goes to the follow and camera buttons.
        pulsarBotonSeguimiento(id);
        return;
    }
}
