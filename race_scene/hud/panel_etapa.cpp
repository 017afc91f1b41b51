/*
 * Builds the stage profile that both this stage panel and the orders panel use, and runs the stage
 * panel on its own control group. construirPerfilEtapa draws the route's silhouette with its event
 * icons and returns where it ends, and moverIndicadoresGrupos keeps one three-state indicator per
 * race group in line with the AI's groups. CPanelEtapa registers for its profile, title and two
 * warning switches when it is made; construir fills the title and profile and sets the road origin
 * and the leader. Each dibujar then moves the group indicators and the position marker, and
 * procesarEvento turns commentary warnings on and off.
 */
#include "race_scene/hud/panel_etapa.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <string>

#include "core/tabla_textos.h"
#include "gui/control_grafico.h"
#include "gui/gestor_controles.h"
#include "gui/graf_perfil.h"
#include "gui/texto.h"
#include "race_ai/commentary/mensajeria.h"
#include "race_ai/referee/vigilante_etapa.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/spine/motor_ia.h"
#include "race_scene/hud/seleccion_hud.h"
#include "race_scene/riders/raton_carrera.h"

namespace panel_etapa {

constexpr const char* kHojaIconos = "gfx/controles/interface02.tga";
// The altitude scale always spans at least -300 to 2500; construirPerfilEtapa only widens it,
// never narrows it.
constexpr int kAltitudMinima = -300;
constexpr int kAltitudMaxima = 2500;
// Room over a point's altitude for its icon.
constexpr int kMargenAltitud = 20;

// porTipo is indexed by route-event kind minus one, so it covers only kinds 1 to 6; other kinds
// get no icon.
const TIconosPerfilEtapa kIconos = {
    kHojaIconos,
    {
        {15, 14, 196, 81, -7, 15},
        {15, 14, 241, 67, -7, 15},
        {15, 14, 226, 67, -7, 15},
        {15, 14, 211, 67, -7, 15},
        {15, 14, 196, 67, -7, 15},
        {15, 14, 226, 81, -7, 15},
    },
    {15, 14, 211, 81, -7, 15},
    {15, 14, 241, 81, -7, 15},
    50,
    40,
};
const TIconoPerfil kPosicion = {10, 10, 175, 83, -5, 30};
// The three states of one group indicator; moverIndicadoresGrupos uses state 2 for the leader's
// group, 1 for the followed group and 0 for the rest.
const TIconoPerfil kGrupos[3] = {{6, 6, 208, 61, -3, 3}, {6, 6, 202, 61, -3, 3}, {6, 6, 196, 61, -3, 3}};

// Returns the index the profile gives the new icon; indicators and markers are moved later by that
// index.
int agregarIcono(GrafPerfil& perfil, const char* fichero, const TIconoPerfil& i, int distancia)
{
    return perfil.agregarIcono(fichero, i.ancho, i.alto, i.u, i.v, distancia, MODO_ETIQUETA_PERFIL, i.dx, i.dy);
}

} // namespace panel_etapa

using namespace panel_etapa;

const TIconosPerfilEtapa& iconosPanelEtapa()
{
    return kIconos;
}

const TIconoPerfil& iconoPosicionEtapa()
{
    return kPosicion;
}

const TIconoPerfil& iconoGrupoEtapa(int frame)
{
    // Out-of-range frames take the nearest state, e.g. 5 gives state 2 and -1 gives state 0.
    return kGrupos[std::clamp(frame, 0, 2)];
}

// Clears the profile and then adds one point per stretch at its start and altitude, plus a last
// point at the last stretch's end. Icons and names go at the end of each stretch of kinds 1 to 6,
// then feed zones and time checks go at their distances. Returns the last stretch's end, or 0 with
// no stretches.
float construirPerfilEtapa(GrafPerfil& perfil, const CInterfazContextoCarrera& contexto,
    const TIconosPerfilEtapa& iconos)
{
    perfil.borrar();
    const int n = contexto.numTramos();
    const int longitud = contexto.getLongitudEtapa();
    int minima = kAltitudMinima;
    int maxima = kAltitudMaxima;
    for (int i = 0; i < n; ++i) {
        int inicio = 0, fin = 0, a0 = 0, a1 = 0;
        contexto.getKilometrosTramo(i, &inicio, &fin);
        contexto.getAlturasTramo(i, &a0, &a1);
        perfil.agregarPunto(inicio, a0);
        const int tipo = contexto.getTipoTramo(i);
        if (tipo >= 1 && tipo <= 6)
            agregarIcono(perfil, iconos.fichero, iconos.porTipo[tipo - 1], fin);
        minima = std::min(minima, a0);
        // The margin leaves room for an icon above the highest point; e.g. a point at 2600 raises
        // the top of the scale to 2620.
        maxima = std::max(maxima, a0 + kMargenAltitud);
    }
    for (int i = 0; i < n && iconos.nombres; ++i) {
        const int tipo = contexto.getTipoTramo(i);
        if (tipo < 1 || tipo > 6)
            continue;
        int inicio = 0, fin = 0;
        contexto.getKilometrosTramo(i, &inicio, &fin);
        // Kinds 1 to 4 take alturaEtiquetaPuerto for their name, and kinds 5 and 6 take
        // alturaEtiquetaMenor.
        const int altura = tipo <= 4 ? iconos.alturaEtiquetaPuerto : iconos.alturaEtiquetaMenor;
        perfil.agregarTexto(contexto.getNombreTramo(i).c_str(), CPanelEtapa::kFuenteEtiquetas, fin,
            MODO_ETIQUETA_PERFIL, 0, altura);
    }
    float finPerfil = 0.0f;
    if (n > 0) {
        int inicio = 0, fin = 0, a0 = 0, a1 = 0;
        contexto.getKilometrosTramo(n - 1, &inicio, &fin);
        contexto.getAlturasTramo(n - 1, &a0, &a1);
        perfil.agregarPunto(fin, a1);
        finPerfil = static_cast<float>(fin);
        minima = std::min(minima, a1);
        maxima = std::max(maxima, a1 + kMargenAltitud);
    }
    for (int i = 0; i < contexto.numAvituallamientos(); ++i)
        agregarIcono(perfil, iconos.fichero, iconos.avituallamiento, contexto.getAvituallamiento(i));
    for (int i = 0; i < contexto.numCronos(); ++i)
        agregarIcono(perfil, iconos.fichero, iconos.crono, contexto.getCrono(i));
    // The horizontal scale is the stage length from the context, not the returned end of the last
    // stretch.
    perfil.setEscalas(longitud, minima, maxima);
    return finPerfil;
}

CPanelEtapa::CPanelEtapa(CInterfazCarrera* hud, const CInterfazContextoCarrera* contexto)
    : CPanelEtapa(crearSeleccionHud(hud, contexto))
{
}

// The raw-pointer constructor runs first and already registers the panel and builds it; ownership
// is taken afterwards, so the selection lives as long as the panel.
CPanelEtapa::CPanelEtapa(std::unique_ptr<CSeleccionHud> propia) : CPanelEtapa(propia.get())
{
    propia_ = std::move(propia);
}

// A profile control that is not a GrafPerfil leaves perfil_ null, and dibujar then does nothing.
CPanelEtapa::CPanelEtapa(CSeleccionHud* hud) : hud_(hud)
{
    if (CGestorControles* gui = CGestorControles::instancia()) {
        perfil_ = dynamic_cast<GrafPerfil*>(gui->agregarEscucha(kGrupo, kPerfil, this));
        titulo_ = gui->agregarEscucha(kGrupo, kTitulo, this);
        gui->agregarEscucha(kGrupo, kAvisoAtaques, this);
        gui->agregarEscucha(kGrupo, kAvisoFusiones, this);
    }
    construir();
}

CPanelEtapa::~CPanelEtapa()
{
    // Listeners are removed before the group is destroyed.
    if (CGestorControles* gui = CGestorControles::instancia()) {
        for (int id : {kPerfil, kTitulo, kAvisoAtaques, kAvisoFusiones})
            gui->quitarEscucha(kGrupo, id, this);
        gui->destruirGrupo(kGrupo);
    }
}

void CPanelEtapa::alActivar()
{
    if (CGestorControles* gui = CGestorControles::instancia()) {
        gui->mostrarGrupo(kGrupo);
        gui->enviarAlFondo(kGrupo);
    }
}

void CPanelEtapa::alDesactivar()
{
    if (CGestorControles* gui = CGestorControles::instancia())
        gui->ocultarGrupo(kGrupo);
}

void CPanelEtapa::construirTitulo(const CInterfazContextoCarrera& contexto)
{
    auto* texto = dynamic_cast<Texto*>(titulo_);
    if (texto == nullptr)
        return;
    char buffer[512];
    // The stage index is shown from 1 and the length is truncated to whole kilometres; e.g. stage
    // index 0 and 187 400 m give "1" and "187 km".
    std::snprintf(buffer, sizeof buffer, "%s %d:  %s - %s     %d km", CTablaTextos::getTexto(codigoTexto("ETPA")),
        contexto.getEtapaActual() + 1, contexto.getOrigen().c_str(), contexto.getDestino().c_str(),
        contexto.getLongitudEtapa() / 1000);
    texto->setTexto(buffer);
}

void CPanelEtapa::construir()
{
    const CInterfazContextoCarrera* contexto = hud_ != nullptr ? hud_->getContexto() : nullptr;
    if (contexto == nullptr)
        return;
    construirTitulo(*contexto);
    if (perfil_ != nullptr) {
        finPerfil_ = construirPerfilEtapa(*perfil_, *contexto, kIconos);
        marcador_ = agregarIcono(*perfil_, kIconos.fichero, kPosicion, 0);
    }
    // The indicator count is reset so that the first dibujar adds one indicator per group after
    // the profile was rebuilt.
    numMarcadores_ = 0;
    primerMarcador_ = -1;
    const CEstadoCarrera* estado = motorIA().getEstado();
    const CVigilanteEtapa* vigilante = estado != nullptr ? estado->getVigilante() : nullptr;
    // Group positions on the profile are their absolute road points times 0.5 minus this origin,
    // so the first checkpoint sits at 0.
    origenCarretera_ = vigilante != nullptr && vigilante->numMetas() > 0 ? vigilante->getMeta(0).punto * 0.5f : 0.0f;
    // Place 0 of the context's overall standings is the leader; before the first stage is raced there is none.
    const int lider = contexto->getEtapaActual() > 0 ? contexto->getIdPuestoGeneral(0) : -1;
    hayLider_ = lider >= 0;
    // lider_ is 0 when there is no leader; hayLider_ alone says whether it is meaningful.
    lider_ = hayLider_ ? lider : 0;
}

// Group i's indicator is icon primero + i, so new indicators must follow one another and surplus
// ones are removed from the end. No other icon may therefore be added after the indicators.
// Returns whether the followed group was placed, and writes its position only then.
bool moverIndicadoresGrupos(GrafPerfil& perfil, CEstadoCarrera& estado, int& primero, int& cuantos, float origen,
    float fin, int seguido, int lider, float& posicionSeguido)
{
    CGroupManager& grupos = estado.getGroupManager();
    const int k = grupos.numGrupos();
    for (int i = cuantos; i < k; ++i) {
        const int indice = agregarIcono(perfil, kIconos.fichero, kGrupos[0], 0);
        for (int frame = 1; frame < 3; ++frame) {
            const TIconoPerfil& f = kGrupos[frame];
            perfil.agregarEstadoIcono(indice, kIconos.fichero, f.ancho, f.alto, f.u, f.v, f.dx, f.dy);
        }
        if (i == 0)
            primero = indice;
    }
    for (int i = k; i < cuantos; ++i)
        perfil.quitarUltimaEtiqueta();
    cuantos = k;
    if (k == 0)
        primero = -1;

    bool colocado = false;
    const CTablaRecorrido& tabla = estado.getTabla();
    for (int i = 0; i < k; ++i) {
        const CGrupo* g = grupos.getGrupo(i);
        if (g == nullptr)
            continue;
        // A group at or past the end is drawn just inside it; e.g. with fin 180000 it goes to
        // 179999.99, drawn at 179999.
        float posicion = static_cast<float>(tabla.puntoAbsoluto(g->POS)) * 0.5f - origen;
        if (posicion >= fin)
            posicion = fin - 0.01f;
        perfil.moverEtiqueta(primero + i, static_cast<int>(posicion));
        // When the leader rides in the followed group, that indicator shows the leader state.
        perfil.setEstadoIcono(primero + i, i == lider ? 2 : i == seguido ? 1 : 0);
        if (i == seguido) {
            colocado = true;
            posicionSeguido = posicion;
        }
    }
    return colocado;
}

void CPanelEtapa::marcadoresGrupos(CEstadoCarrera& estado)
{
    // The leader's group number is looked up by his id; -1 when there is no leader, he is not
    // found or he rides in no group.
    int l = -1;
    if (hayLider_)
        if (const CCiclista* c = estado.getCiclistas().buscar(lider_); c != nullptr && c->grupo != nullptr)
            l = c->grupo->numero;
    moverIndicadoresGrupos(*perfil_, estado, primerMarcador_, numMarcadores_, origenCarretera_, finPerfil_,
        hud_->grupoSeguido(), l, posicionSeguido_);
}

void CPanelEtapa::dibujar()
{
    CEstadoCarrera* estado = motorIA().getEstado();
    if (estado == nullptr || perfil_ == nullptr || hud_ == nullptr)
        return;
    marcadoresGrupos(*estado);
    const int modo = hud_->getModoSeguimiento();
    // Both modes show the followed group's position, which keeps its last value while no group is
    // followed.
    if (modo == CSeleccionHud::kModoCiclista || modo == CSeleccionHud::kModoGrupo) {
        perfil_->moverEtiqueta(marcador_, static_cast<int>(posicionSeguido_));
    } else if (modo == CSeleccionHud::kModoMeta) {
        const CRatonCarrera* seleccion = CRatonCarrera::existe() ? CRatonCarrera::getInstancia() : nullptr;
        TDatosEtiqueta etiqueta;
        const bool hay = seleccion != nullptr && hud_->getEtiqueta(seleccion->getMetaSeleccionada(), etiqueta);
        perfil_->moverEtiqueta(marcador_, hay ? static_cast<int>(etiqueta.distancia) : 0);
    }
}

void CPanelEtapa::procesarEvento(CEventoControl* evento)
{
    if (evento == nullptr || evento->codigo != EV_SWITCH_CAMBIADO)
        return;
    const CEstadoCarrera* estado = motorIA().getEstado();
    CMensajeria* mensajeria = estado != nullptr ? estado->getMensajeria() : nullptr;
    if (mensajeria == nullptr)
        return;
    // A switch value of 1 turns the warning on and any other value turns it off. The attacks
    // switch drives warning types 1 and 2, and the merges switch drives type 11.
    const auto avisar = [&](int tipo) {
        if (evento->valor == 1)
            mensajeria->activarAviso(tipo);
        else
            mensajeria->desactivarAviso(tipo);
    };
    if (evento->id == kAvisoAtaques) {
        avisar(1);
        avisar(2);
    } else if (evento->id == kAvisoFusiones) {
        avisar(11);
    }
}
