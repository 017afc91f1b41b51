/*
 * Implements the race HUD. The constructor makes the panels, sound events and music, reads the
 * label texts, builds the checkpoint table from the course's checkpoints and the race context, and
 * points the cameras at the start. Each frame procesarEntrada first runs seguirCabeza, which hands
 * the cameras from the start to the leading group until the player chooses something, then reads
 * the panel and quit keys. What is followed lives in modoSeguimiento_ and in the followed group's
 * index and id, kept in step with the race mouse's group, so a mouse pick of another group counts
 * as a player choice. Race numbers come from the AI engine's state, and the counts answer 0 while
 * there is none.
 */
#include "race_scene/hud/interfaz_carrera.h"

#include <algorithm>

#include "core/tabla_textos.h"
#include "engine/dispositivo_entrada.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_scene/cameras/controladores_camara.h"
#include "race_scene/cameras/gestor_camaras.h"
#include "race_scene/driver/sesion_carrera.h"
#include "race_scene/hud/panel_depuracion.h"
#include "race_scene/hud/panel_equipo.h"
#include "race_scene/hud/panel_etapa.h"
#include "race_scene/hud/panel_informacion.h"
#include "race_scene/hud/panel_tiempo.h"
#include "race_scene/riders/raton_carrera.h"
#include "race_scene/sound/eventos_sonido.h"
#include "race_scene/sound/musica_carrera.h"

namespace {

// Shared by every HUD and read by anotar at each call, so a change through setObservador also
// reaches HUDs already made; while it is empty, the calls go unreported.
std::function<void(const std::string&)> g_observadorHud;

CEstadoCarrera* estadoHud()
{
    // It may be null; numGrupos and numCiclistas then answer 0, which keeps the paths that run
    // past a nonzero count from reading it.
    return motorIA().getEstado();
}

} // namespace

// Text codes in the order of Etiqueta, so one ET_ value indexes both this table and
// textosEtiquetas_.
const char* const CInterfazCarrera::kCodigosEtiquetas[NUM_ETIQUETAS] = {"SALi", "PRTE", "PRT1", "PRT2", "PRT3",
    "PRT4", "MVOL", "M1km", "M5km", "M10k", "M20k", "PCRn", "AVIT", "META"};

CInterfazCarrera::CInterfazCarrera(CSesionCarrera* sesion, const CInterfazContextoCarrera* contexto)
    : sesion_(sesion), contexto_(contexto), seleccion_(CRatonCarrera::getInstancia())
{
    equipo_ = std::make_unique<CPanelEquipo>(this, contexto);
    informacion_ = std::make_unique<CPanelInformacion>(this, contexto);
    tiempo_ = std::make_unique<CPanelTiempo>(this);
    camaras_ = std::make_unique<CEscuchaCamaras>();
    depuracion_ = std::make_unique<CPanelDepuracion>(seleccion_);
    etapa_ = std::make_unique<CPanelEtapa>(this, contexto);

    // Team, information and time panels start shown; the debug and stage panels start hidden, and
    // pause and fast mode show the stage panel later.
    equipo_->activar();
    depuracion_->desactivar();
    informacion_->activar();
    tiempo_->activar();
    camaras_->activo = 1;
    etapa_->desactivar();

    for (int i = 0; i < NUM_ETIQUETAS; ++i)
        textosEtiquetas_[i] = CTablaTextos::getTexto(codigoTexto(kCodigosEtiquetas[i]));
    // Without a course or a context the table stays empty, so no checkpoint can be picked and the
    // opening camera below is skipped.
    const CRecorridoCarrera* recorrido = getRecorridoCarrera();
    if (recorrido != nullptr && contexto_ != nullptr)
        etiquetas_ = construirEtiquetas(recorrido->getRecorrido().getMetas(), *contexto_, textosEtiquetas_);

    // The follow starts on checkpoint 0 with no group; seguirCabeza switches to the leading group
    // once the start is passed, unless the player has chosen first.
    modoSeguimiento_ = SEGUIR_META;
    seleccion_->setMetaSeleccionada(0);
    seleccion_->setGrupo(-1);
    ordenPendiente_ = false;
    grupoSeguidoIndice_ = -1;
    grupoSeguidoId_ = 0;
    // The race opens on the start, as the checkpoint view shows it.
    if (numEtiquetas() > 0)
        camara(kControladorMeta, 0);

    // The first team marked as the player's; equipoJugador_ stays -1 when none is, or when there
    // is no race state.
    if (const CEstadoCarrera* estado = estadoHud())
        for (int i = 0; i < estado->numEquipos(); ++i)
            if (estado->getEquipo(i) != nullptr && estado->getEquipo(i)->esJugador) {
                equipoJugador_ = i;
                break;
            }
    equipo_->setEquipoJugador(equipoJugador_);

    // Without the event list the race runs without commentary sounds.
    eventos_ = std::make_unique<CEventosSonido>(true);
    eventos_->cargar(kRutaEventos);
    musica_ = std::make_unique<CMusicaCarrera>();
}

CInterfazCarrera::~CInterfazCarrera()
{
    etiquetas_.clear();
    depuracion_.reset();
    informacion_.reset();
    tiempo_.reset();
    camaras_.reset();
    equipo_.reset();
    etapa_.reset();
    if (eventos_)
        eventos_->liberar();
    eventos_.reset();
    if (musica_)
        musica_->liberar();
    musica_.reset();
}

void CInterfazCarrera::setObservador(std::function<void(const std::string&)> observador)
{
    g_observadorHud = std::move(observador);
}

void CInterfazCarrera::anotar(const std::string& llamada) const
{
    if (g_observadorHud)
        g_observadorHud(llamada);
}

std::vector<int> CInterfazCarrera::gruposInterfaz()
{
    return {CPanelDepuracion::kGrupoControles, CPanelEquipo::kGrupo, CPanelInformacion::kGrupo, CPanelEtapa::kGrupo,
        CPanelTiempo::kGrupo};
}

// Walks the course's checkpoints in order, pairing each with the context's data: kilometre markers
// count back from the stage length, feeding and timing points take the context's lists in turn,
// and finishes, sprints and climbs each take the next route event after the last one used.
std::vector<TEtiquetaMeta> CInterfazCarrera::construirEtiquetas(const std::vector<TMetaRecorrido>& metas,
    const CInterfazContextoCarrera& contexto, const char* const etiquetas[NUM_ETIQUETAS])
{
    // Entries the walk never reaches keep no name, no label and distance 0.
    std::vector<TEtiquetaMeta> tabla(metas.size());
    const int eventos = contexto.numTramos();
    const float longitud = static_cast<float>(contexto.getLongitudEtapa());
    int evento = 0;
    int avituallamiento = 0;
    int crono = 0;
    // The walk ends once every route event is used, so later checkpoints, markers included, stay
    // empty; with numTramos 0 the whole table stays empty.
    for (std::size_t i = 0; i < metas.size() && evento < eventos; ++i) {
        TEtiquetaMeta& e = tabla[i];
        const int tipo = metas[i].tipo;
        switch (tipo) {
        case SALIDA:
            e.nombre = contexto.getOrigen();
            e.etiqueta = etiquetas[ET_SALIDA];
            break;
        case KILOMETRO_1:
        case KILOMETROS_5:
        case KILOMETROS_10:
        case KILOMETROS_20: {
            static const float kAntes[] = {1000.0f, 5000.0f, 10000.0f, 20000.0f};
            // Relies on the four marker kinds being consecutive from KILOMETRO_1, as their labels
            // are from ET_1KM. Example: a stage of 180000 m and KILOMETROS_10 pick kAntes[2],
            // giving a distance of 170000 and the ET_10KM label.
            e.distancia = longitud - kAntes[tipo - KILOMETRO_1];
            e.etiqueta = etiquetas[ET_1KM + (tipo - KILOMETRO_1)];
            break;
        }
        case AVITUALLAMIENTO:
            // Feeding points take the context's list in order; once it is used up, further ones
            // stay unnamed, and the same holds for timing points below.
            if (avituallamiento < contexto.numAvituallamientos()) {
                e.distancia = static_cast<float>(contexto.getAvituallamiento(avituallamiento++));
                e.etiqueta = etiquetas[ET_AVITUALLAMIENTO];
            }
            break;
        case PUNTO_DE_CRONOMETRAJE:
            if (crono < contexto.numCronos()) {
                e.distancia = static_cast<float>(contexto.getCrono(crono++));
                e.etiqueta = etiquetas[ET_CRONO];
            }
            break;
        case LLEGADA:
        case SPRINT_ESPECIAL:
        case PUERTO_CATEGORIA_ESPECIAL:
        case PUERTO_DE_PRIMERA:
        case PUERTO_DE_SEGUNDA:
        case PUERTO_DE_TERCERA:
        case PUERTO_DE_CUARTA: {
            // The next route event of any kind but none; its own kind is not held against the checkpoint's.
            int k = evento;
            while (k < eventos && contexto.getTipoTramo(k) == EV_NULL)
                ++k;
            if (k >= eventos)
                break;
            int inicio = 0, fin = 0;
            // The event's end gives the checkpoint's distance.
            contexto.getKilometrosTramo(k, &inicio, &fin);
            e.nombre = contexto.getNombreTramo(k);
            e.distancia = static_cast<float>(fin);
            // Climb labels step with the climb kinds: PUERTO_DE_SEGUNDA is two past
            // PUERTO_CATEGORIA_ESPECIAL and gets ET_PUERTO_2.
            e.etiqueta = tipo == LLEGADA           ? etiquetas[ET_LLEGADA]
                         : tipo == SPRINT_ESPECIAL ? etiquetas[ET_META_VOLANTE]
                                                   : etiquetas[ET_PUERTO_ESPECIAL + (tipo - PUERTO_CATEGORIA_ESPECIAL)];
            // Consumes the event, so the next event checkpoint searches from the one after it.
            evento = k + 1;
            break;
        }
        default: // NULO and unknown kinds name nothing
            break;
        }
    }
    return tabla;
}

void CInterfazCarrera::procesarEntrada(CClienteEntrada* cliente)
{
    // Runs ahead of the null check so the head follow advances even on frames with no input
    // client.
    seguirCabeza();
    if (cliente == nullptr)
        return;
    if (cliente->teclaPulsada(kTeclaPanelEquipo) && equipo_)
        equipo_->alternar();
    if (cliente->teclaPulsada(kTeclaPanelInformacion) && informacion_)
        informacion_->alternar();
    if (cliente->teclaPulsada(kTeclaPanelDepuracion) && depuracion_)
        depuracion_->alternar();
    if (cliente->teclaPulsada(kTeclaSalir) && sesion_ != nullptr)
        sesion_->salir();
}

void CInterfazCarrera::anunciarCarrera()
{
    anotar("anunciarCarrera");
    if (equipo_ && contexto_ != nullptr)
        equipo_->anunciarEtapa(contexto_);
}

// Does nothing when no camera manager exists.
void CInterfazCarrera::camara(int tipo, int valor)
{
    if (CGestorCamaras* c = CGestorCamaras::getInstancia())
        c->setControlador(tipo, valor);
}

int CInterfazCarrera::numGrupos()
{
    CEstadoCarrera* estado = estadoHud();
    return estado != nullptr ? estado->getGroupManager().numGrupos() : 0;
}

int CInterfazCarrera::numCiclistas()
{
    const CEstadoCarrera* estado = estadoHud();
    return estado != nullptr ? estado->numCiclistas() : 0;
}

// -1 for an index out of range, with no race state, or for a rider outside every group.
int CInterfazCarrera::grupoDe(int ciclista)
{
    const CEstadoCarrera* estado = estadoHud();
    if (estado == nullptr || ciclista < 0 || ciclista >= estado->numCiclistas())
        return -1;
    const CCiclista* c = estado->getCiclista(ciclista);
    return c != nullptr && c->grupo != nullptr ? c->grupo->numero : -1;
}

// With the player's choice made or no groups, nothing changes. In group mode grupoSeguido runs
// before the choice is checked again, because it marks a choice itself when the mouse's group
// differs from the followed one; the head follow then leaves that pick alone.
void CInterfazCarrera::seguirCabeza()
{
    const int n = numGrupos();
    if (eleccionJugador_ || n == 0)
        return;
    if (modoSeguimiento_ != SEGUIR_GRUPO) {
        // The start's view while riders still stand at or behind the line.
        if (!carreraPasadaMeta(0))
            return;
        modoSeguimiento_ = SEGUIR_GRUPO;
        ponerGrupoSeguido(n - 1);
        return;
    }
    // The list runs from the rearmost group to the leading one.
    if (grupoSeguido() != n - 1 && !eleccionJugador_)
        ponerGrupoSeguido(n - 1);
}

// Any call counts as a player choice, even one naming the current mode, which then moves no
// camera.
void CInterfazCarrera::setModoSeguimiento(int modo)
{
    eleccionJugador_ = true;
    if (modo == modoSeguimiento_)
        return;
    modoSeguimiento_ = modo;
    if (modo == SEGUIR_CICLISTA || modo == SEGUIR_GRUPO) {
        // A shown, still selected rider first sets the mouse's group to his own, so following a
        // group starts from his.
        if (seleccion_->numSeleccionados() > 0 && ciclistaMostrado_ >= 0) {
            const int g = grupoDe(ciclistaMostrado_);
            if (g >= 0)
                seleccion_->setGrupo(g);
        }
        if (modo == SEGUIR_CICLISTA)
            seguirCiclista();
        else
            seguirGrupo();
    } else if (modo == SEGUIR_META) {
        const int c = seleccion_->getMetaSeleccionada();
        if (c >= 0 && c < numEtiquetas())
            camara(kControladorMeta, c);
    }
}

void CInterfazCarrera::seguirCiclista()
{
    if (seleccion_->numSeleccionados() > 0)
        camara(kControladorCiclista, seleccion_->getSeleccionado(0));
}

void CInterfazCarrera::seguirGrupo()
{
    const int g = grupoSeguido();
    if (g >= 0 && g < numGrupos())
        camara(kControladorGrupo, g);
}

// Keeps index and id together; an index with no group records id 0. The camera moves only in group
// mode, while the mouse's group is set in every mode.
void CInterfazCarrera::ponerGrupoSeguido(int indice)
{
    CEstadoCarrera* estado = estadoHud();
    const CGrupo* g = estado != nullptr ? estado->getGroupManager().getGrupo(indice) : nullptr;
    grupoSeguidoIndice_ = indice;
    grupoSeguidoId_ = g != nullptr ? g->id : 0;
    seleccion_->setGrupo(indice);
    if (modoSeguimiento_ == SEGUIR_GRUPO)
        camara(kControladorGrupo, indice);
}

// Reconciles the followed group with the list as it renumbers. No groups clear everything. A mouse
// group that differs from the recorded index is a player pick, clamped into range (-1 with 4
// groups gives 0). The recorded index still holding the recorded id stays. Otherwise the id is
// searched for, and when no group has it the one before takes over, so index 2 with 3 groups left
// moves to 1.
int CInterfazCarrera::grupoSeguido()
{
    CEstadoCarrera* estado = estadoHud();
    const int n = numGrupos();
    if (n == 0) {
        grupoSeguidoId_ = 0;
        grupoSeguidoIndice_ = -1;
        seleccion_->setGrupo(-1);
        return -1;
    }
    // Past the zero count the race state exists, since numGrupos answers 0 without one.
    const CGroupManager& grupos = estado->getGroupManager();
    const int s = seleccion_->getGrupo();
    if (s != grupoSeguidoIndice_) {
        eleccionJugador_ = true;
        ponerGrupoSeguido(std::clamp(s, 0, n - 1));
        return grupoSeguidoIndice_;
    }
    if (s >= 0 && s < n && grupos.getGrupo(s)->id == grupoSeguidoId_)
        return s;
    for (int i = 0; i < n; ++i)
        if (grupos.getGrupo(i)->id == grupoSeguidoId_) {
            ponerGrupoSeguido(i);
            return i;
        }
    // The group is gone: its neighbour takes the follow.
    ponerGrupoSeguido(std::clamp(s >= 0 ? s - 1 : s + 1, 0, n - 1));
    return grupoSeguidoIndice_;
}

// A teammate target gets the help order, any other the watch order; both indexes must name riders,
// which the callers check against the rider count.
void CInterfazCarrera::darOrden(int ciclista, int objetivo) const
{
    const CEstadoCarrera* estado = estadoHud();
    const bool companero = estado->getCiclista(ciclista)->equipo == estado->getCiclista(objetivo)->equipo;
    motorIA().darOrdenObjetivo(ciclista, companero ? kOrdenAyudar : kOrdenVigilar, objetivo);
}

// Reads the mouse's first selected rider against the one shown. With an order pending, a new pick
// is that order's target: the order goes out from the shown rider, the mouse is set back on him
// and he stays shown. Without one, the new pick becomes shown and followed.
int CInterfazCarrera::actualizarSeleccion()
{
    if (seleccion_->numSeleccionados() == 0) {
        ciclistaMostrado_ = -1;
        return ciclistaMostrado_;
    }
    const int r = seleccion_->getSeleccionado(0);
    const int p = ciclistaMostrado_;
    const int n = numCiclistas();
    if (r != p) {
        if (ordenPendiente_ && p >= 0 && p < n && r >= 0 && r < n) {
            darOrden(p, r);
            ordenPendiente_ = false;
            seleccion_->seleccionar(p);
            return p;
        }
        ciclistaMostrado_ = r;
        if (r >= 0) {
            setModoSeguimiento(SEGUIR_CICLISTA);
            seguirCiclista();
        }
        return ciclistaMostrado_;
    }
    if (p < 0)
        return ciclistaMostrado_;
    const int grupo = grupoDe(p);
    if (grupo < 0) {
        // Arrived or out of the race: the view passes to a group, or to the finish when none is left.
        ciclistaMostrado_ = -1;
        seleccion_->limpiarSeleccion();
        if (modoSeguimiento_ == SEGUIR_CICLISTA) {
            int g = seleccion_->getGrupo();
            const int grupos = numGrupos();
            CEstadoCarrera* estado = estadoHud();
            // The mouse's group takes over while it still has riders; otherwise a group next to it
            // does.
            if (g >= 0 && g < grupos && estado->getGroupManager().getGrupo(g)->numMiembros() > 0) {
                seleccion_->setGrupo(g);
                setModoSeguimiento(SEGUIR_GRUPO);
            } else if (grupos > 0) {
                // Example with 3 groups: -1 gives 0, 1 gives 2, 2 wraps to 0, and 5 gives 2.
                g = g < 0 ? 0 : g >= grupos ? grupos - 1 : (g + 1) % grupos;
                if (grupos == 1) {
                    seleccion_->setMetaSeleccionada(numEtiquetas() - 1);
                    setModoSeguimiento(SEGUIR_META);
                }
                seleccion_->setGrupo(g);
                setModoSeguimiento(SEGUIR_GRUPO);
            } else {
                seleccion_->setMetaSeleccionada(numEtiquetas() - 1);
                setModoSeguimiento(SEGUIR_META);
            }
        }
        return -1;
    }
    // In rider mode the mouse's group follows the rider into a new group, and the next
    // grupoSeguido call takes that as a pick and moves the followed group.
    if (modoSeguimiento_ == SEGUIR_CICLISTA && grupo != grupoSeguidoIndice_)
        seleccion_->setGrupo(grupo);
    return ciclistaMostrado_;
}

// With an order pending, a negative pick clears the shown rider and selection but leaves the order
// pending, a pick past the rider count changes nothing, and any other becomes the order's target.
// Without one, only a rider in a group can be picked; anything else clears the selection.
int CInterfazCarrera::elegirCiclista(int ciclista)
{
    if (ciclista == ciclistaMostrado_)
        return ciclistaMostrado_;
    const int n = numCiclistas();
    const int p = ciclistaMostrado_;
    if (ordenPendiente_ && p >= 0 && p < n) {
        if (ciclista < 0) {
            seleccion_->limpiarSeleccion();
            ciclistaMostrado_ = -1;
        } else if (ciclista < n) {
            darOrden(p, ciclista);
            ordenPendiente_ = false;
            seleccion_->seleccionar(p);
            ciclistaMostrado_ = ciclista;
        }
        return ciclistaMostrado_;
    }
    if (ciclista >= 0 && grupoDe(ciclista) >= 0) {
        eleccionJugador_ = true;
        modoSeguimiento_ = SEGUIR_CICLISTA;
        seleccion_->seleccionar(ciclista);
        camara(kControladorCiclista, ciclista);
        ciclistaMostrado_ = ciclista;
    } else {
        seleccion_->limpiarSeleccion();
        ciclistaMostrado_ = -1;
    }
    return ciclistaMostrado_;
}

// Indexes outside the table are ignored; a valid pick marks a player choice and moves the
// checkpoint camera without changing the follow mode.
void CInterfazCarrera::elegirMeta(int meta)
{
    if (meta < 0 || meta >= numEtiquetas())
        return;
    eleccionJugador_ = true;
    seleccion_->setMetaSeleccionada(meta);
    camara(kControladorMeta, meta);
}

// Stops at the last checkpoint; with an empty table nothing changes.
void CInterfazCarrera::metaSiguiente()
{
    const int meta = seleccion_->getMetaSeleccionada() + 1;
    if (meta < 0 || meta >= numEtiquetas())
        return;
    eleccionJugador_ = true;
    seleccion_->setMetaSeleccionada(meta);
    camara(kControladorMeta, meta);
}

// Stops at checkpoint 0.
void CInterfazCarrera::metaAnterior()
{
    const int meta = seleccion_->getMetaSeleccionada() - 1;
    if (meta < 0)
        return;
    eleccionJugador_ = true;
    seleccion_->setMetaSeleccionada(meta);
    camara(kControladorMeta, meta);
}

// Fast mode pauses the session, shows the stage panel and tells the time panel of fast mode;
// desactivarModoRapido undoes each step.
void CInterfazCarrera::activarModoRapido()
{
    anotar("activarModoRapido");
    if (sesion_ != nullptr)
        sesion_->setPausa(true);
    if (etapa_)
        etapa_->activar();
    if (tiempo_)
        tiempo_->setModoRapido(true);
}

void CInterfazCarrera::desactivarModoRapido()
{
    anotar("desactivarModoRapido");
    if (sesion_ != nullptr)
        sesion_->setPausa(false);
    if (etapa_)
        etapa_->desactivar();
    if (tiempo_)
        tiempo_->setModoRapido(false);
}

// The call is reported first; the team panel then holds the switch that getSonidosActivos reads.
void CInterfazCarrera::setSonidosActivos(bool activos)
{
    anotar(std::string("setSonidosActivos ") + (activos ? "1" : "0"));
    if (equipo_)
        equipo_->setSonidos(activos);
}

// False without a team panel.
bool CInterfazCarrera::getSonidosActivos() const
{
    return equipo_ && equipo_->getSonidos();
}

// The stage panel is shown exactly while paused.
void CInterfazCarrera::setPausa(bool pausa)
{
    if (sesion_ != nullptr)
        sesion_->setPausa(pausa);
    if (etapa_)
        etapa_->setActivo(pausa);
}
