/*
 * Debug panel over the race AI: it registers itself as the listener for each of its GUI controls,
 * moves through groups, group members and pages when buttons are pressed, and each frame rewrites
 * two labels and one text area. dibujar first updates the indices from the race mouse's first
 * selected rider. It then checks them against the live group manager and resets them to zero when
 * they no longer name a member. Only after that does it build the page text, which relies on both
 * indices being in range. The text is cut to what the area can show in its font, and the page-3
 * speed is measured between successive draws from the stored last position and time.
 */
#include "race_scene/hud/panel_depuracion.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/formato.h"
#include "engine/fuente.h"
#include "engine/gestor_fuentes.h"
#include "gui/control_grafico.h"
#include "gui/gestor_controles.h"
#include "gui/texto.h"
#include "race_ai/formations/gcomp.h"
#include "race_ai/formations/icomp.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/trayectorias.h"
#include "race_ai/referee/vigilante_etapa.h"
#include "race_ai/road/grupo.h"
#include "race_scene/driver/sesion_carrera.h"
#include "race_scene/riders/raton_carrera.h"

namespace {

// These ids are registered as listeners in the constructor and unregistered in the destructor; the
// three text ids are also captured as watched controls.
constexpr int kControlesPanelDepuracion[] = {CPanelDepuracion::kEtiquetaGrupo, CPanelDepuracion::kEtiquetaMovil,
    CPanelDepuracion::kTexto, CPanelDepuracion::kGrupoAnterior, CPanelDepuracion::kGrupoSiguiente,
    CPanelDepuracion::kMovilAnterior, CPanelDepuracion::kMovilSiguiente, CPanelDepuracion::kPaginaNavegacion,
    CPanelDepuracion::kPaginaCerebro, CPanelDepuracion::kPaginaCiclista, CPanelDepuracion::kPaginaGrupos};

// The race being run; null before the AI starts or after it is released.
CEstadoCarrera* estadoPanelDepuracion()
{
    CMotorIA& motor = motorIA();
    return motor.inicializado() ? motor.getEstado() : nullptr;
}

} // namespace

// With no GUI manager, the three watched texts stay empty, their get() returns null, and drawing
// writes nothing.
CPanelDepuracion::CPanelDepuracion(CRatonCarrera* raton)
    : raton_(raton != nullptr ? raton : CRatonCarrera::getInstancia())
{
    CGestorControles* gui = CGestorControles::instancia();
    if (gui == nullptr)
        return;
    for (int id : kControlesPanelDepuracion) {
        CControl* control = gui->agregarEscucha(kGrupoControles, id, this);
        if (id == kEtiquetaGrupo)
            tomar(etiquetaGrupo_, control);
        else if (id == kEtiquetaMovil)
            tomar(etiquetaMovil_, control);
        else if (id == kTexto)
            tomar(texto_, control);
    }
}

CPanelDepuracion::~CPanelDepuracion()
{
    // Listeners are removed before the group is destroyed, so the manager holds no pointer to this
    // panel afterwards.
    if (CGestorControles* gui = CGestorControles::instancia()) {
        for (int id : kControlesPanelDepuracion)
            gui->quitarEscucha(kGrupoControles, id, this);
        gui->destruirGrupo(kGrupoControles);
    }
}

void CPanelDepuracion::tomar(CTextoVigilado& destino, CControl* control)
{
    // A control of another type under that id shows nothing here.
    destino.control = dynamic_cast<Texto*>(control);
    // The witness flag lets get() notice later that the GUI system has freed the control, instead
    // of the panel writing through a dangling pointer.
    destino.vivo = destino.control != nullptr ? destino.control->testigo() : nullptr;
}

void CPanelDepuracion::alActivar()
{
    if (CGestorControles* gui = CGestorControles::instancia())
        gui->mostrarGrupo(kGrupoControles);
}

void CPanelDepuracion::alDesactivar()
{
    if (CGestorControles* gui = CGestorControles::instancia())
        gui->ocultarGrupo(kGrupoControles);
}

void CPanelDepuracion::procesarEvento(CEventoControl* evento)
{
    if (evento == nullptr || evento->codigo != EV_BOTON_PULSADO)
        return;
    CEstadoCarrera* estado = estadoPanelDepuracion();
    // With no race, grupos is 0, so "next group" cannot advance and "next rider" is blocked by its
    // own test.
    const int grupos = estado != nullptr ? estado->getGroupManager().numGrupos() : 0;
    switch (evento->id) {
    case kGrupoAnterior:
        if (grupo_ > 0)
            --grupo_;
        break;
    case kGrupoSiguiente:
        if (grupo_ + 1 < grupos)
            ++grupo_;
        break;
    case kMovilAnterior:
        if (movil_ > 0)
            --movil_;
        break;
    case kMovilSiguiente:
        // grupo_ may be stale from an earlier frame, so its range is checked before getGrupo is
        // called.
        if (grupos > 0 && grupo_ >= 0 && grupo_ < grupos &&
            movil_ + 1 < estado->getGroupManager().getGrupo(grupo_)->numMiembros())
            ++movil_;
        break;
    case kPaginaNavegacion:
        pagina_ = 0;
        break;
    case kPaginaCerebro:
        // The brain button toggles between pages 1 and 2; from any other page it goes to 1.
        pagina_ = pagina_ == 1 ? 2 : 1;
        break;
    case kPaginaCiclista:
        pagina_ = 3;
        break;
    case kPaginaGrupos:
        // The groups button cycles 4→5→6→4, and from pages 0 to 3 it goes to 4; for example, page
        // 3 gives 4, then 5, 6, 4.
        pagina_ = pagina_ == 4 ? 5 : (pagina_ == 5 ? 6 : 4);
        break;
    default:
        break;
    }
}

void CPanelDepuracion::seguirSeleccion()
{
    if (raton_ == nullptr || raton_->numSeleccionados() < 1)
        return;
    const int ciclista = raton_->getSeleccionado(0);
    // It reacts only when the selection changes, so the buttons can move away from a rider who
    // stays selected without being pulled back every frame.
    if (ciclista == ultimoCiclista_)
        return;
    ultimoCiclista_ = ciclista;
    CEstadoCarrera* estado = estadoPanelDepuracion();
    // A number the race does not know, or a rider out of every group, leaves the indices alone.
    if (estado == nullptr || ciclista < 0 || ciclista >= estado->numCiclistas())
        return;
    const CCiclista* c = estado->getCiclista(ciclista);
    if (c == nullptr || c->grupo == nullptr)
        return;
    // The group's numero is used as its index in the manager; if it is out of range, dibujar
    // resets the indices afterwards.
    grupo_ = c->grupo->numero;
    const auto& miembros = c->grupo->miembros;
    const auto it = std::find(miembros.begin(), miembros.end(), c);
    if (it != miembros.end())
        movil_ = int(it - miembros.begin());
}

void CPanelDepuracion::dibujar()
{
    // The selection is followed before the labels read grupo_ and movil_.
    seguirSeleccion();
    char linea[32];
    std::snprintf(linea, sizeof linea, "Group %d", grupo_);
    ponerTexto(etiquetaGrupo_, linea);
    std::snprintf(linea, sizeof linea, "Rider %d", movil_);
    ponerTexto(etiquetaMovil_, linea);

    CEstadoCarrera* estado = estadoPanelDepuracion();
    const CGroupManager* gm = estado != nullptr ? &estado->getGroupManager() : nullptr;
    const int grupos = gm != nullptr ? gm->numGrupos() : 0;
    // gm is non-null whenever grupos > 0, so the range test also guards the dereference.
    const CGrupo* g = grupo_ >= 0 && grupo_ < grupos ? gm->getGrupo(grupo_) : nullptr;
    if (g == nullptr || movil_ < 0 || movil_ >= g->numMiembros()) {
        // Groups merge and split under the panel: indices that no longer name a member start again.
        grupo_ = 0;
        movil_ = 0;
        // An empty string clears the area through the same trimming path.
        ponerTextoArea(std::string());
        return;
    }
    // textoPagina dereferences the state, the group and the member without checks; it is reached
    // only after the range test above.
    ponerTextoArea(textoPagina());
}

std::string CPanelDepuracion::textoPagina()
{
    CEstadoCarrera& estado = *estadoPanelDepuracion();
    CGroupManager& gm = estado.getGroupManager();
    CGrupo& g = *gm.getGrupo(grupo_);
    CCiclista& c = *g.miembros[std::size_t(movil_)];
    std::string t;
    switch (pagina_) {
    case 0: {
        // Page 0: the group's navigator text, then the rider's navigator appended, then the
        // terrain piece, or -1 when there is no race route.
        t = g.nav.toString();
        c.cerebro.getNavegador().toString(t);
        const CRecorridoCarrera* recorrido = getRecorridoCarrera();
        anadirFormato(
            t, "\nTerrain piece: %d\n", recorrido != nullptr ? recorrido->getRecorrido().getTerrenoActual() : -1);
        break;
    }
    case 1:
        // Page 1 writes the individual behaviour and then its nested behaviour; with no behaviour
        // the page is empty.
        if (const IComp* individual = c.cerebro.getComportamiento()) {
            individual->volcar(t);
            if (individual->comportamiento != nullptr)
                individual->comportamiento->volcar(t);
        }
        break;
    case 2:
        c.cerebro.toString(t);
        break;
    case 3:
        t = c.toString();
        anadirVelocidad(t, c.numero);
        break;
    case 4:
        t = g.toString();
        anadirFormato(t, "\nTIME %d TICKS", estado.getTick());
        break;
    case 5:
        gm.toString(t);
        break;
    case 6:
        // Page 6 prefers the referee's dump of the competition manager and otherwise dumps the
        // manager directly.
        if (const CVigilanteEtapa* vigilante = estado.getVigilante())
            vigilante->volcarCompManager(t);
        else
            estado.getCompManager().volcar(t);
        break;
    // Page numbers outside 0 to 6 give an empty text.
    default:
        break;
    }
    return t;
}

void CPanelDepuracion::anadirVelocidad(std::string& texto, int ciclista)
{
    CMotorIA& motor = motorIA();
    CEstadoCarrera& estado = *motor.getEstado();
    // This starts at the last measured position, so without trajectories for this rider the
    // distance, and so the speed, is 0.
    float posicion = ultimaPosicion_;
    if (CTrayectorias* trayectorias = motor.getTrayectorias();
        trayectorias != nullptr && ciclista >= 0 && ciclista < trayectorias->numPosiciones()) {
        const TPosicionDisplay& p = trayectorias->getPosicion(ciclista);
        // The absolute road point of the segment and displacement, plus the fraction within the
        // point.
        posicion = float(estado.getTabla().puntoAbsoluto(p.segmento, p.desplazamiento)) + p.fraccionDesplazamiento;
    }
    const float tiempo = float(motor.getTiempoTotal()) * 0.01f;
    const float transcurrido = tiempo - ultimoTiempo_;
    // No time since the last measure (two frames in one tick of a paused race): no speed can be told.
    const float v = transcurrido > 0.0f ? (posicion - ultimaPosicion_) / transcurrido : 0.0f;
    // The measure is kept per panel, not per rider: the first speed after switching riders is
    // taken from the previous rider's position.
    ultimaPosicion_ = posicion;
    ultimoTiempo_ = tiempo;
    anadirFormato(texto, "Speed %f pts/tick %f km/h", double(v), double(v * kKmhPorPuntoTick));
}

void CPanelDepuracion::ponerTexto(const CTextoVigilado& control, const std::string& texto)
{
    Texto* t = control.get();
    // Comparing first avoids setting the same text again on every frame.
    if (t != nullptr && texto != t->getTexto())
        t->setTexto(texto.c_str());
}

void CPanelDepuracion::ponerTextoArea(std::string texto)
{
    Texto* t = texto_.get();
    if (t == nullptr)
        return;
    // The area's capacity in its font: the tallest glyph a line, the narrowest advance a column.
    int alto = 0;
    int avance = INT_MAX;
    if (const CFont* fuente = CGestorFuentes::getFuente(t->getFuente())) {
        for (int i = 0; i < fuente->getNumGlifos(); ++i) {
            const CGlifo& g = fuente->getGlifo(i);
            // Each line is as tall as the tallest glyph; the advance is A+B+C widths, and glyphs
            // with no advance are skipped.
            alto = std::max(alto, g.alto);
            const int a = g.widthA + g.widthB + g.widthC;
            if (a > 0)
                avance = std::min(avance, a);
        }
    }
    // Without a font the area shows nothing.
    const int lineas = alto > 0 ? std::max(t->getRect().alto / alto, 1) : 0;
    // Example: a rect 200 high with 16-high glyphs gives 12 lines, and 300 wide with a narrowest
    // advance of 7 gives 42 columns; a rect smaller than one glyph still gets 1.
    const int columnas = avance != INT_MAX ? std::max(t->getRect().ancho / avance, 1) : 0;
    recortar(texto, lineas, columnas);
    ponerTexto(texto_, texto);
}

void CPanelDepuracion::recortar(std::string& texto, int lineas, int columnas)
{
    std::string salida;
    std::size_t inicio = 0;
    // Example: "abc\ndefgh\nij" with 2 lines and 3 columns gives "abc\ndef", because the second
    // line is cut to three characters and the third is never reached; 0 lines gives "".
    for (int n = 0; n < lineas && inicio < texto.size(); ++n) {
        std::size_t fin = texto.find('\n', inicio);
        // A text that does not end in a break has its last line end at the string's end.
        const bool ultima = fin == std::string::npos;
        if (ultima)
            fin = texto.size();
        // Negative columns count as 0, so lines are kept empty.
        salida.append(texto, inicio, std::min(fin - inicio, std::size_t(std::max(columnas, 0))));
        if (ultima)
            break;
        // The break that opens a line the area does not show goes with it.
        if (n + 1 < lineas)
            salida += '\n';
        inicio = fin + 1;
    }
    texto = std::move(salida);
}
