/*
 * Runs a stage for the race AI. It builds the watched checkpoint list and lines the field up as
 * one bunch at the start. Each update moves every followed group past the checkpoints its head has
 * reached, recording one passing time per member. Groups are followed or dropped as group events
 * arrive from the AI event bus, and are kept ordered rearmost first. Riders leave through
 * retirarCiclista, which empties groups, fills the arrived and abandoned lists and marks the stage
 * finished once those two lists together hold every rider; inicializarCarrera builds the watcher,
 * course table, teams and riders from the init file and the race context.
 */
#include "race_ai/vigilante_etapa.h"

#include <algorithm>

#include "core/informe_error.h"
#include "race_ai/ciclista.h"
#include "race_ai/comportamiento.h"
#include "race_ai/estado_carrera.h"
#include "race_ai/grupo.h"
#include "race_ai/init_file.h"
#include "race_ai/interfaz_contexto_carrera.h"
#include "race_ai/mensajeria.h"
#include "race_ai/ruta_datos.h"

namespace {
constexpr const char* CLAVE_GRUPOS_FILE = "grupos_file";
constexpr const char* CLAVE_USE_GRUPOS_FILE = "use_grupos_file";
constexpr const char* CLAVE_POS_SALIDA_NORMAL = "ve_pos_salida_normal";
constexpr const char* CLAVE_VEL_INI_NORMAL = "ve_vel_ini_normal";
constexpr const char* CLAVE_RACIONES_INICIAL = "fc_n_raciones_inicial";
constexpr const char* ERROR_TIPO_ETAPA = "TIPO ABSURDO DE ETAPA EN INICIALIZACION";
constexpr const char* ERROR_ROL = "ROL ABSURDO EN INICIALIZACION CICLISTA %d";
constexpr const char* ERROR_TIPO_SALIDA = "TIPO ABSURDO DE SALIDA EN VIGILANTE DE ETAPA";
constexpr const char* ERROR_EVENTO = "EVENTO ABSURDO EN VIGILANTE DE ETAPA";
constexpr const char* ERROR_MOTIVO = "MOTIVO ABSURDO DE RETIRADA DE CICLISTA";
constexpr const char* ERROR_GRUPOS_FILE = "FICHERO DE GRUPOS NO DISPONIBLE";
} // namespace

CVigilanteEtapa::CVigilanteEtapa(
    CEstadoCarrera& estado, const std::vector<TMetaRecorrido>& metas, int tipo, TerrenoEtapa terreno)
    : estado_(estado), tipo_(tipo), terreno_(terreno)
{
    int porTipo[NUM_TIPOS_META] = {};
    for (size_t i = 0; i < metas.size(); ++i) {
        const int t = metas[i].tipo;
        // Ordinals count per kind from 1: kinds A, B, A in course order give ordinals 1, 1, 2; a
        // kind outside the table always gets 1.
        const int ordinal = t >= 0 && t < NUM_TIPOS_META ? ++porTipo[t] : 1;
        metas_.push_back({metas[i].puntoAbsoluto, t, ordinal, static_cast<int>(i)});
    }
    // One passing list per checkpoint, indexed like metas_.
    pasos_.resize(metas_.size());
    // Without an init file the start offset and start speed stay 0.
    if (const CInitFile* f = estado_.getFichero()) {
        posSalidaNormal_ = f->getInt(CLAVE_POS_SALIDA_NORMAL);
        velSalidaNormal_ = f->getFloat(CLAVE_VEL_INI_NORMAL);
    }
    // Only these four group events reach procesarEvento; the destructor removes the subscription.
    for (int t : {SEP_GRUPO, FUS_GRUPOS, CREACION_GRUPOS, ELIMINACION_GRUPO})
        busEventosIA().suscribirTipo(this, t);
}

CVigilanteEtapa::~CVigilanteEtapa()
{
    busEventosIA().desuscribir(this);
}

void CVigilanteEtapa::comenzar()
{
    // SALIDA_NINGUNA, set when groups come from a file, places nobody.
    if (tipo_ == SALIDA_NINGUNA)
        return;
    if (tipo_ != SALIDA_EN_LINEA && tipo_ != SALIDA_CONTRARRELOJ) {
        reportarError(ERROR_TIPO_SALIDA);
        return;
    }
    // Both kinds start as one bunch here; one-by-one time-trial starts come with the race step.
    const CTablaRecorrido& tabla = estado_.getTabla();
    const int primera = metas_.empty() ? 0 : metas_.front().punto;
    // The start sits posSalidaNormal_ points before the first checkpoint, kept on the table: a
    // first checkpoint at 40 with an offset of 100 gives point 0.
    const int punto = std::clamp(primera - posSalidaNormal_, 0, std::max(0, tabla.totalPuntos() - 1));
    const int segmento = std::max(0, tabla.tramoDePunto(punto));
    const int n = estado_.numCiclistas();
    CGroupManager& gm = estado_.getGroupManager();
    // Bunch length comes from the field size: 30 riders give int(4.0) x 4 = 16, and 5 riders give
    // 0.
    CGrupo* g = gm.crearGrupo(segmento, punto - tabla.puntoAbsoluto(segmento, 0), velSalidaNormal_,
        static_cast<int>(static_cast<float>(n) * 0.13333334f) * 4);
    // Rows alternate lanes 0, 2, .., 12 and 1, 3, .., 11, two rows apart.
    int carril = 0, fila = 0;
    for (int i = 0; i < n; ++i) {
        CCiclista* c = estado_.getCiclista(i);
        // A small field gets too few rows from the bunch's length (5 riders: none): the grid grows to fit.
        if (fila + c->largo > g->getLargo())
            g->crecerCola(fila + c->largo - g->getLargo());
        // Every rider is placed at the same tick and takes it as its own start, so passing times
        // count from here.
        g->agregarCiclista(c, carril, fila, estado_.getTick());
        c->pasoSalida = estado_.getTick();
        estado_.getCompManager().asignar(c, CP_PELOTON);
        carril += 2;
        // Lane overflow moves two rows back and switches parity: after an even row the odd lanes
        // start at 1, after an odd row the even lanes start at 0.
        if (carril >= NUM_CARRILES) {
            fila += 2;
            carril = carril % 2 == 0 ? 1 : 0;
        }
    }
}

void CVigilanteEtapa::update()
{
    const CTablaRecorrido& tabla = estado_.getTabla();
    std::vector<CGrupo*> acabados;
    for (TGrupoSeguido& s : seguidos_) {
        // Checkpoints are compared against the group's head point; several can be passed in one
        // update.
        const int cabeza = tabla.puntoAbsoluto(s.grupo->POS);
        while (s.siguienteMeta < numMetas() && cabeza >= metas_[static_cast<size_t>(s.siguienteMeta)].punto) {
            auto& pasos = pasos_[static_cast<size_t>(s.siguienteMeta)];
            // The first group to reach a checkpoint finds its list empty, so its arrival event is
            // marked as first.
            const bool primero = pasos.empty();
            for (CCiclista* c : s.grupo->miembros)
                pasos.push_back({c->numero, static_cast<float>(estado_.getTick() - c->pasoSalida)});
            busEventosIA().publicar(std::make_shared<CEventoLlegada>(s.grupo, s.siguienteMeta, primero));
            ++s.siguienteMeta;
        }
        // Finished groups are collected and handled after the loop, since dejarDeSeguir erases
        // from seguidos_.
        if (s.siguienteMeta >= numMetas())
            acabados.push_back(s.grupo);
    }
    for (CGrupo* g : acabados) {
        dejarDeSeguir(g);
        busEventosIA().publicar(std::make_shared<CEventoGrupo>(FIN_GRUPO, g));
        // A copy, because retiring each rider removes it from g->miembros.
        const std::vector<CCiclista*> miembros = g->miembros;
        for (CCiclista* c : miembros)
            retirarCiclista(c, RETIRADA_LLEGADA);
    }
}

bool CVigilanteEtapa::retirarCiclista(CCiclista* c, int motivo)
{
    // A null rider or a reason outside arrival..taken-out is refused before anything changes.
    if (!c || motivo < RETIRADA_LLEGADA || motivo > RETIRADA_SACADO) {
        reportarError(ERROR_MOTIVO);
        return false;
    }
    CGrupo* g = c->grupo;
    if (g) {
        g->rejilla.quitar(c);
        g->quitarCiclista(c);
    }
    c->salir();
    // Arrived riders stay in their team; only abandons and take-outs leave it.
    if (motivo != RETIRADA_LLEGADA && c->equipo)
        c->equipo->quitar(c);
    if (g && g->miembros.empty()) {
        busEventosIA().publicar(std::make_shared<CEventoGrupo>(GRUPO_VACIO, g));
        estado_.getGroupManager().programarEliminacion(g);
    }
    // A rider taken out (RETIRADA_SACADO) goes into neither list, so it does not count toward the
    // end in comprobarFin.
    if (motivo == RETIRADA_LLEGADA)
        llegados_.push_back(c);
    if (motivo == RETIRADA_ABANDONO) {
        if (CMensajeria* m = estado_.getMensajeria())
            m->publicar(RETIREMENT, c->numero);
        abandonados_.push_back(c);
    }
    comprobarFin();
    return true;
}

void CVigilanteEtapa::comprobarFin()
{
    // Example: with 20 riders, 17 arrived and 3 abandoned ends the stage; nothing here sets
    // terminado_ back to false.
    if (static_cast<int>(llegados_.size() + abandonados_.size()) == estado_.numCiclistas())
        terminado_ = true;
}

bool CVigilanteEtapa::haLlegado(const CCiclista* c) const
{
    return std::find(llegados_.begin(), llegados_.end(), c) != llegados_.end();
}

void CVigilanteEtapa::procesarEvento(const PEventoIA& evento)
{
    // The downcasts rely on each event kind being published with its matching class.
    switch (evento->tipo) {
    case CREACION_GRUPOS:
        seguir(static_cast<const CEventoGrupo&>(*evento).grupo);
        break;
    // On a split only the new group is followed; the original keeps its entry and progress.
    case SEP_GRUPO:
        seguir(static_cast<const CEventoSeparacion&>(*evento).nuevo);
        break;
    case FUS_GRUPOS:
        // On a merge the absorbed group stops being followed; the absorbing one keeps its
        // progress.
        dejarDeSeguir(static_cast<const CEventoFusion&>(*evento).absorbido);
        break;
    case ELIMINACION_GRUPO:
        dejarDeSeguir(static_cast<const CEventoGrupo&>(*evento).grupo);
        break;
    default:
        reportarError(ERROR_EVENTO);
        break;
    }
}

void CVigilanteEtapa::seguir(CGrupo* g)
{
    if (!g)
        return;
    const CTablaRecorrido& tabla = estado_.getTabla();
    const int cabeza = tabla.puntoAbsoluto(g->POS);
    int siguiente = 0;
    // Checkpoints strictly behind the head are skipped; one exactly at the head is still due, so
    // the next update records it at once.
    while (siguiente < numMetas() && metas_[static_cast<size_t>(siguiente)].punto < cabeza)
        ++siguiente;
    // Kept along the road, rearmost first.
    auto it = std::find_if(seguidos_.begin(), seguidos_.end(),
        [&](const TGrupoSeguido& s) { return tabla.puntoAbsoluto(s.grupo->POS) >= cabeza; });
    // Inserted before the first group at or ahead of it; entries are ordered at insertion only,
    // and update does not reorder them.
    seguidos_.insert(it, {g, siguiente});
}

void CVigilanteEtapa::dejarDeSeguir(CGrupo* g)
{
    std::erase_if(seguidos_, [g](const TGrupoSeguido& s) { return s.grupo == g; });
}

namespace {
bool cargarFicheroGrupos(bool usar, const std::string& ruta)
{
    // Without the groups file nothing is loaded and set-up succeeds.
    if (!usar)
        return true;
    // Prepared starts are not read yet.
    reportarErrorFormato("%s: %s", ERROR_GRUPOS_FILE, ruta.c_str());
    return false;
}
} // namespace

bool inicializarCarrera(const CInitFile* fichero, const std::string& directorio, const CInterfazRecorrido& recorrido,
    CEstadoCarrera& estado)
{
    if (!fichero)
        return false;
    std::string rutaGrupos;
    // The groups path is resolved before the file's load state is checked; hayRutaGrupos is only
    // used at the end.
    const bool hayRutaGrupos = rutaDatos(directorio, fichero->getString(CLAVE_GRUPOS_FILE), rutaGrupos);
    if (!fichero->cargado())
        return false;
    const CInterfazContextoCarrera* contexto = estado.getContexto();
    if (!contexto)
        return false;
    const bool usarGrupos = fichero->getInt(CLAVE_USE_GRUPOS_FILE) != 0;

    int tipo = 0;
    TerrenoEtapa terreno{};
    // The stage type chooses both the start procedure and the terrain; an unknown type stops
    // set-up before anything is built.
    switch (contexto->getTipoEtapa()) {
    case static_cast<int>(TipoEtapa::LLANO):
        tipo = SALIDA_EN_LINEA;
        terreno = TerrenoEtapa::LLANO;
        break;
    case static_cast<int>(TipoEtapa::MONTANA):
        tipo = SALIDA_EN_LINEA;
        terreno = TerrenoEtapa::MONTANA;
        break;
    case static_cast<int>(TipoEtapa::CONTRARRELOJ):
        tipo = SALIDA_CONTRARRELOJ;
        terreno = TerrenoEtapa::CONTRARRELOJ;
        break;
    default:
        reportarError(ERROR_TIPO_ETAPA);
        return false;
    }
    const bool contrarreloj = tipo == SALIDA_CONTRARRELOJ;
    estado.getGroupManager().setContrarreloj(contrarreloj);
    auto vigilante = std::make_unique<CVigilanteEtapa>(estado, recorrido.getMetas(), tipo, terreno);
    if (usarGrupos)
        vigilante->setTipo(SALIDA_NINGUNA);
    // The state takes ownership of the watcher, as it does below of each team and rider.
    estado.setVigilante(std::move(vigilante));
    estado.getTabla().rellenar(recorrido);

    // Riders start with no rations in a time trial, otherwise with the file's count.
    const int raciones = contrarreloj ? 0 : fichero->getInt(CLAVE_RACIONES_INICIAL);
    const int jugador = contexto->getIdEquipoJugador();
    for (int i = 0; i < contexto->numAlineaciones(); ++i) {
        const int idEquipo = contexto->getIdEquipoAlineacion(i);
        auto equipo = std::make_unique<EQUIPO>(contexto->getNombreEquipo(idEquipo), idEquipo);
        equipo->jugador = idEquipo == jugador;
        EQUIPO* e = equipo.get();
        estado.agregarEquipo(std::move(equipo));
        for (int j = 0; j < contexto->numCorredoresEquipo(idEquipo); ++j) {
            const int id = contexto->getIdCorredorEquipo(idEquipo, j);
            // The profile's order is the physical state's, not the context's.
            const TPerfilFisico perfil = {contexto->getSubidaCiclista(id), contexto->getCronoCiclista(id),
                contexto->getEnergiaCiclista(id), contexto->getValorCCiclista(id), contexto->getLlanoCiclista(id),
                contexto->getSprintCiclista(id), contexto->getValorACiclista(id), contexto->getValorDCiclista(id),
                contexto->getDescensoCiclista(id), contexto->getFormaCiclista(id), contexto->getValorBCiclista(id), 0};
            const int puesto = contexto->getIndiceId(id);
            auto ciclista = std::make_unique<CCiclista>(contexto->getNombreCiclista(id), id, puesto, perfil);
            CCiclista* c = ciclista.get();
            estado.getCiclistas().insertar(std::move(ciclista));
            c->equipo = e;
            e->agregar(c);
            RolCiclista rol;
            // On an unknown context role the error is reported and setRol is not called.
            if (rolDesdeContexto(contexto->getRolCiclista(id), rol))
                c->setRol(rol);
            else
                reportarErrorFormato(ERROR_ROL, id);
            for (int r = 0; r < raciones; ++r)
                c->recogerRacion();
        }
        e->terminarInicializacion();
    }
    // When the groups file is asked for, set-up returns false either here or in
    // cargarFicheroGrupos, with teams and riders already built.
    if (usarGrupos && !hayRutaGrupos)
        return false;
    return cargarFicheroGrupos(usarGrupos, rutaGrupos);
}
