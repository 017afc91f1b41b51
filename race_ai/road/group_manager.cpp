#include "race_ai/road/group_manager.h"

#include <algorithm>
#include <cstdio>

#include "core/informe_error.h"
#include "race_ai/spine/bus_eventos_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/comportamiento.h"
#include "race_ai/formations/comportamientos_grupo.h"
#include "race_ai/formations/gcomp.h"
#include "race_ai/formations/gcomp_peloton.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/tabla_recorrido.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/teams/reglas_rol.h"

namespace {
constexpr const char* CLAVE_ALARMA_FUSION = "gm_alarma_fusion";
constexpr const char* CLAVE_REFERENCIA_SEPARACION = "gm_referencia_separacion";
constexpr const char* CLAVE_SEPARACION_ESTANCADA = "gm_separacion_estancada";
constexpr const char* CLAVE_ATAQUE_TRAS_DESCUELGUE = "gm_ataque_tras_descuelgue";
constexpr const char* CLAVE_CORTE_EMPINADO = "gm_corte_empinado";
constexpr const char* ERROR_ESTADO_NULO = "ESTADO NULO EN UN DESCRIPTOR DE GRUPO EN COMPMANAGER";
constexpr const char* ERROR_TIPO_FUSION = "TIPO DE FUSION ABSURDO EN GROUP MANAGER";
constexpr const char* ERROR_TIPO_SEPARACION = "TIPO DE SEPARACION ABSURDO EN GROUP MANAGER";
constexpr const char* FORMATO_CABECERA = "GROUP MANAGER: %d GROUPS\n";
constexpr const char* FORMATO_DESCRIPTOR = "GRP %d STATE: %s REF %d %d CHK R%d D%d DIS %d\n";
// An attack's front part rides this much above the rear's rhythm.
constexpr float FACTOR_ATAQUE = 1.10546875f;
// A chaser not yet in contact rides this much above the group ahead, or eases off by the second value.
constexpr float EXCESO_PERSECUCION = 0.1f;
constexpr float ALIVIO_PERSECUCION = 0.005f;
// Points: a group's head this close to the tail of the grid ahead may have riders beside those of that group.
constexpr int ALCANCE_CONTENCION = 10;
constexpr float PENDIENTE_SUBIDA = 4.0f; // percent: a climb, where a group's own pace keeps it apart
// The riders whose climbing sets the pace of a cut's front part up a steep climb, as a bunch's head would.
constexpr size_t FUERTES_CORTE = 5;

// The pace the strongest riders of a group can climb at where its head is: the mean of the best few possible speeds
// up its head's gradient over the road's own speed there; 0 without riders or road.
float ritmoDeLosFuertes(const CGrupo& g)
{
    float mejores[FUERTES_CORTE] = {};
    size_t n = 0;
    const int pendiente = static_cast<int>(g.pendiente());
    for (const CCiclista* c : g.miembros) {
        const float v = c->getEstadoFisico().velocidadPosible(pendiente);
        if (n < FUERTES_CORTE) {
            mejores[n++] = v;
        } else {
            float* menor = std::min_element(mejores, mejores + n);
            *menor = std::max(*menor, v);
        }
    }
    if (n == 0)
        return 0.0f;
    float suma = 0.0f;
    for (size_t i = 0; i < n; ++i)
        suma += mejores[i];
    return std::max(0.0f, ritmoParaVelocidad(&g, suma / static_cast<float>(n)));
}

void fijarModo(CGrupo& g, ModoNavegacion m)
{
    g.nav.setModo(m);
}

// Where a group's first rider is on the road, in points, with the group's progress into its move.
float puntoPrimero(const CTablaRecorrido& t, const CGrupo& g)
{
    int primera = g.miembros.front()->fila;
    for (const CCiclista* c : g.miembros)
        primera = std::min(primera, c->fila);
    return static_cast<float>(t.puntoAbsoluto(g.POS) - primera) + std::max(0.0f, g.fraccion);
}
} // namespace

const char* nombreEstado(EstadoDescriptor e)
{
    switch (e) {
    case EstadoDescriptor::NULO:
        return "NONE";
    case EstadoDescriptor::NORM:
        return "NORM";
    case EstadoDescriptor::SEPA:
        return "SPLIT";
    case EstadoDescriptor::FUSI:
        return "MERGE";
    }
    return "?";
}

CGroupManager::CGroupManager(const CInitFile* fichero, const CTablaRecorrido& tabla) : tabla_(tabla)
{
    if (fichero) {
        alarmaFusion_ = fichero->getInt(CLAVE_ALARMA_FUSION);
        referenciaSeparacion_ = fichero->getInt(CLAVE_REFERENCIA_SEPARACION);
        if (fichero->existe(CLAVE_SEPARACION_ESTANCADA))
            separacionEstancada_ = fichero->getInt(CLAVE_SEPARACION_ESTANCADA);
        if (fichero->existe(CLAVE_ATAQUE_TRAS_DESCUELGUE))
            ataqueTrasDescuelgue_ = fichero->getInt(CLAVE_ATAQUE_TRAS_DESCUELGUE);
        corteEmpinado_ = fichero->getFloat(CLAVE_CORTE_EMPINADO);
        leerAjustesNavegacion(*fichero);
    }
}

CGroupManager::~CGroupManager() = default;

void CGroupManager::vaciar()
{
    for (DescriptorGrupo& d : descriptores_)
        for (CCiclista* c : d.grupo->miembros)
            if (c->grupo == d.grupo.get())
                c->grupo = nullptr;
    descriptores_.clear();
    pendientes_.clear();
}

CGrupo* CGroupManager::getGrupo(int i) const
{
    return i >= 0 && i < numGrupos() ? descriptores_[static_cast<size_t>(i)].grupo.get() : nullptr;
}

int CGroupManager::indice(const CGrupo* g) const
{
    for (int i = 0; i < numGrupos(); ++i)
        if (descriptores_[static_cast<size_t>(i)].grupo.get() == g)
            return i;
    return -1;
}

const DescriptorGrupo* CGroupManager::getDescriptor(const CGrupo* g) const
{
    const int i = indice(g);
    return i < 0 ? nullptr : &descriptores_[static_cast<size_t>(i)];
}

int CGroupManager::distancia(const TPosicionTramo& a, const TPosicionTramo& b) const
{
    return tabla_.puntoAbsoluto(b) - tabla_.puntoAbsoluto(a);
}

void CGroupManager::setComportamientos(CInterfazComportamientosGrupo* c)
{
    comportamientos_ = c;
    for (DescriptorGrupo& d : descriptores_)
        d.grupo->comportamientos = c;
}

void CGroupManager::numerar()
{
    for (size_t i = 0; i < descriptores_.size(); ++i)
        descriptores_[i].grupo->numero = static_cast<int>(i);
}

void CGroupManager::insertar(DescriptorGrupo d)
{
    const int cabeza = tabla_.puntoAbsoluto(d.grupo->POS);
    auto it = std::find_if(descriptores_.begin(), descriptores_.end(),
        [&](const DescriptorGrupo& o) { return tabla_.puntoAbsoluto(o.grupo->POS) > cabeza; });
    descriptores_.insert(it, std::move(d));
    numerar();
}

void CGroupManager::liberar(DescriptorGrupo& d)
{
    reiniciar(d);
    d.grupo->bloqueado = 0;
    fijarModo(*d.grupo, NORMAL);
}

void CGroupManager::reiniciar(DescriptorGrupo& d)
{
    d.siguienteRevision = d.siguienteParejas = 0;
    d.referencia = d.grupo->cola;
    d.tickReferencia = tick_;
    d.hueco = d.huecoAnterior = -1;
    d.enContacto = 0;
    d.activo = 0;
    d.rechazada = 0;
    d.estado = EstadoDescriptor::NORM;
}

CGrupo* CGroupManager::crearGrupo(int segmento, int punto, float velocidad, int filas)
{
    DescriptorGrupo d;
    d.grupo = std::make_unique<CGrupo>(numGrupos(), segmento, punto, velocidad, filas, &tabla_);
    CGrupo* g = d.grupo.get();
    g->comportamientos = comportamientos_;
    reiniciar(d);
    insertar(std::move(d));
    // Unmeasured gap: close means faster and within twice the fusion distance.
    const int i = indice(g);
    if (!contrarreloj_ && i + 1 < numGrupos() && cerca(i) == 1)
        comenzarFusion(i, i + 1, tipoFusion(i, i + 1));
    busEventosIA().publicar(crearCompartidoIA<CEventoGrupo>(CREACION_GRUPOS, g));
    return g;
}

void CGroupManager::programarEliminacion(CGrupo* g)
{
    if (g && std::find(pendientes_.begin(), pendientes_.end(), g) == pendientes_.end())
        pendientes_.push_back(g);
}

bool CGroupManager::porEliminar(const CGrupo* g) const
{
    return std::find(pendientes_.begin(), pendientes_.end(), g) != pendientes_.end();
}

void CGroupManager::eliminarGrupo(CGrupo* g)
{
    const int i = indice(g);
    if (i < 0)
        return;
    std::erase(pendientes_, g);
    if (i > 0) {
        DescriptorGrupo& detras = descriptores_[static_cast<size_t>(i - 1)];
        if (detras.estado != EstadoDescriptor::NORM && detras.activo) {
            liberar(detras);
        } else {
            // Its next pair check falls due at once.
            detras.hueco = -1;
            detras.huecoAnterior = -2;
        }
    }
    if (i + 1 < numGrupos()) {
        // A passive partner of a fusion or split with g would stay locked for ever.
        DescriptorGrupo& delante = descriptores_[static_cast<size_t>(i + 1)];
        const bool pareja = descriptores_[static_cast<size_t>(i)].activo &&
                            delante.estado == descriptores_[static_cast<size_t>(i)].estado;
        if (delante.estado != EstadoDescriptor::NORM && !delante.activo && pareja) {
            delante.estado = EstadoDescriptor::NORM;
            delante.grupo->bloqueado = 0;
            fijarModo(*delante.grupo, NORMAL);
        }
    }
    for (CCiclista* c : g->miembros)
        if (c->grupo == g)
            c->grupo = nullptr;
    descriptores_.erase(descriptores_.begin() + i);
    numerar();
}

void CGroupManager::update(int t)
{
    tick_ = t;
    for (int i = 0; i < numGrupos(); ++i) {
        refrescarHueco(i);
        DescriptorGrupo& d = descriptores_[static_cast<size_t>(i)];
        if (d.siguienteRevision <= t) {
            if (d.estado != EstadoDescriptor::SEPA && d.estado != EstadoDescriptor::FUSI)
                d.grupo->revisarRejilla(MARGEN_RECORTE, MINIMO_LIBRES);
            d.siguienteRevision = t + PERIODO_REVISION;
        }
        if (d.siguienteParejas <= t)
            revisarParejas(i);
        contener(i);
    }
    // A rider's step may split its group: each group is found again after its own step.
    for (int i = 0; i < numGrupos(); ++i) {
        CGrupo* g = getGrupo(i);
        g->update(t);
        const int j = indice(g);
        i = j >= 0 ? j : i - 1;
    }
    while (!pendientes_.empty()) {
        CGrupo* g = pendientes_.back();
        pendientes_.pop_back();
        if (indice(g) < 0)
            continue;
        busEventosIA().publicar(crearCompartidoIA<CEventoGrupo>(ELIMINACION_GRUPO, g));
        eliminarGrupo(g);
    }
    reordenar();
}

void CGroupManager::reordenar()
{
    // Two groups that can merge do so before their riders meet; two that cannot (both crossing a line) or may not
    // (against the clock) ride side by side, and a rider may pass the first rider of the other. The list follows
    // the road: such a pair changes places, its gap measured afresh, and the group that moved back is compared
    // with the one behind it again (three riders abreast may pass in one step). So does a chaser whose first rider
    // passes the first rider of the group it merges with, its merge called off: a merge refused for want of room
    // in one grid is begun again every other step, and a pass in such a step would leave the list out of order.
    bool cambio = false;
    for (int i = 0; i + 1 < numGrupos(); ++i) {
        DescriptorGrupo& d = descriptores_[static_cast<size_t>(i)];
        DescriptorGrupo& delante = descriptores_[static_cast<size_t>(i + 1)];
        const bool fusionando = d.estado == EstadoDescriptor::FUSI && d.activo &&
                                delante.estado == EstadoDescriptor::FUSI && !delante.activo;
        if ((!fusionando && (d.estado != EstadoDescriptor::NORM || delante.estado != EstadoDescriptor::NORM)) ||
            d.grupo->miembros.empty() || delante.grupo->miembros.empty() ||
            distancia(d.grupo->POS, delante.grupo->cola) > 1 ||
            puntoPrimero(tabla_, *d.grupo) <= puntoPrimero(tabla_, *delante.grupo))
            continue;
        if (fusionando)
            anularFusion(i);
        std::swap(d, delante);
        // The behaviours are kept by group number: theirs change places too, or each group would ride to what the
        // other's riders ask.
        if (comportamientos_)
            comportamientos_->alIntercambiar(i);
        reiniciar(d);
        reiniciar(delante);
        if (i > 0)
            descriptores_[static_cast<size_t>(i - 1)].hueco = -1;
        cambio = true;
        i = std::max(-1, i - 2);
    }
    if (cambio)
        numerar();
}

void CGroupManager::refrescarHueco(int i)
{
    if (i + 1 >= numGrupos())
        return;
    DescriptorGrupo& d = descriptores_[static_cast<size_t>(i)];
    DescriptorGrupo& delante = descriptores_[static_cast<size_t>(i + 1)];
    const TPosicionTramo& cabeza = d.grupo->POS;
    const bool pasado =
        cabeza.segmento > delante.referencia.segmento ||
        (cabeza.segmento == delante.referencia.segmento && cabeza.desplazamiento > delante.referencia.desplazamiento);
    if (!pasado)
        return;
    d.huecoAnterior = d.hueco;
    d.hueco = tick_ - delante.tickReferencia;
    delante.referencia = delante.grupo->cola;
    delante.tickReferencia = tick_;
    if (d.huecoAnterior == -1)
        d.huecoAnterior = d.hueco;
}

int CGroupManager::cerca(int i) const
{
    const DescriptorGrupo& d = descriptores_[static_cast<size_t>(i)];
    const CGrupo& g = *d.grupo;
    const CGrupo& delante = *descriptores_[static_cast<size_t>(i + 1)].grupo;
    const bool masRapido = g.nav.ritmoComparacion() > delante.nav.ritmoComparacion();
    const int dist = distancia(g.POS, delante.cola);
    if (d.hueco == -1) {
        if (!masRapido)
            return -1;
        return dist <= 2 * alarmaFusion_ ? 1 : 0;
    }
    if (d.hueco < HUECO_CORTO && masRapido)
        return 1;
    return dist <= alarmaFusion_ ? 1 : 0;
}

bool CGroupManager::rezagadoEnSubida(int i) const
{
    // Uphill a group riding no faster than the one ahead (riders who could not hold its pace) stays behind it
    // unless it touches it: there a gap opens from a few metres.
    const CGrupo& g = *descriptores_[static_cast<size_t>(i)].grupo;
    const CGrupo& delante = *descriptores_[static_cast<size_t>(i + 1)].grupo;
    return g.nav.ritmoComparacion() <= delante.nav.ritmoComparacion() && tabla_.valido(g.POS.segmento) &&
           tabla_.tramo(g.POS.segmento).pendiente >= PENDIENTE_SUBIDA &&
           distancia(g.POS, delante.cola) > ALCANCE_CONTENCION;
}

int CGroupManager::tipoFusion(int /*trasero*/, int delantero) const
{
    if (contrarreloj_)
        return FUS_DOBLAR;
    const CGrupo& b = *descriptores_[static_cast<size_t>(delantero)].grupo;
    if (comportamientos_ && comportamientos_->tieneComportamiento(b, CP_ESCAPADOS))
        return FUS_ALCANZAR;
    return FUS_CONECTAR;
}

void CGroupManager::revisarParejas(int i)
{
    DescriptorGrupo& d = descriptores_[static_cast<size_t>(i)];
    const bool ultimo = i + 1 >= numGrupos();
    switch (d.estado) {
    case EstadoDescriptor::NORM: {
        if (ultimo)
            return;
        if (contrarreloj_) {
            // Against the clock a rider who catches another rides past him: no merge.
            d.siguienteParejas = tick_ + PERIODO_REVISION;
            return;
        }
        const int c = cerca(i) == 1 && !rezagadoEnSubida(i) ? 1 : 0;
        if (c != 1) {
            d.rechazada = 0;
            d.siguienteParejas = extrapolado(d);
            return;
        }
        const DescriptorGrupo& delante = descriptores_[static_cast<size_t>(i + 1)];
        if ((!d.rechazada || CGrupo::puedeFusionar(*d.grupo, *delante.grupo)) &&
            comenzarFusion(i, i + 1, tipoFusion(i, i + 1))) {
            d.siguienteParejas = tick_ + 1;
            return;
        }
        if (delante.estado == EstadoDescriptor::SEPA && delante.activo && i + 2 < numGrupos())
            terminarSeparacion(i + 1, i + 2, delante.tipoSeparacion);
        // It stays on the heels of the group ahead (see contener) and tries again at the next step.
        d.siguienteParejas = tick_ + 1;
        return;
    }
    case EstadoDescriptor::SEPA:
        d.siguienteParejas = tick_ + 1;
        if (d.activo) {
            if (ultimo) {
                liberar(d); // its front part is gone
                return;
            }
            const int dist = distancia(d.grupo->POS, descriptores_[static_cast<size_t>(i + 1)].grupo->cola);
            // A bunch lining up a finish clear of climbs is held to no split's pace: held, it would ride on at a late
            // attacker's heels at his speed to the line, chasing nobody and racing no finale.
            const bool enFinal = kmFinalLlanoRapido(CEstadoCarrera::getInstanciaActual(), *d.grupo) >= 0.0f;
            const bool sigue = !enFinal && ((d.hueco == -1 && dist <= 4 * alarmaFusion_) ||
                                               (d.hueco != -1 && d.hueco <= referenciaSeparacion_));
            // Two parts held at the split's paces a few seconds apart, the gap neither closing nor growing, would
            // ride so for ever: the split ends and each rides its own pace again.
            bool estancada = false;
            if (separacionEstancada_ > 0 && tick_ - d.tickEstancada >= separacionEstancada_) {
                estancada = std::max(0, d.hueco) - std::max(0, d.huecoEstancada) < HUECO_CRECE;
                d.tickEstancada = tick_;
                d.huecoEstancada = d.hueco;
            }
            if (!sigue || estancada)
                terminarSeparacion(i, i + 1, d.tipoSeparacion);
        } else if (!contrarreloj_ && !ultimo && cerca(i) == 1) {
            if (i > 0)
                terminarSeparacion(i - 1, i, d.tipoSeparacion);
            comenzarFusion(i, i + 1, tipoFusion(i, i + 1));
        }
        return;
    case EstadoDescriptor::FUSI:
        pasoFusion(i);
        return;
    case EstadoDescriptor::NULO:
        reportarError(ERROR_ESTADO_NULO);
        return;
    }
}

bool CGroupManager::comenzarFusion(int ia, int ib, int tipo)
{
    DescriptorGrupo& a = descriptores_[static_cast<size_t>(ia)];
    DescriptorGrupo& b = descriptores_[static_cast<size_t>(ib)];
    if (b.estado != EstadoDescriptor::NORM)
        return false;
    a.activo = 1;
    a.esperaSincro = -1;
    a.tipoFusion = tipo;
    a.estado = EstadoDescriptor::FUSI;
    b.estado = EstadoDescriptor::FUSI;
    b.tipoFusion = tipo;
    b.esperaSincro = -1;
    b.activo = 0;
    for (CGrupo* g : {a.grupo.get(), b.grupo.get()}) {
        fijarModo(*g, RITMO_FIJADO);
        g->nav.RITMO_F = g->nav.RTM;
        g->bloqueado = 1;
    }
    return true;
}

void CGroupManager::pasoFusion(int i)
{
    DescriptorGrupo& a = descriptores_[static_cast<size_t>(i)];
    a.siguienteParejas = tick_ + 1;
    if (!a.activo)
        return;
    if (i + 1 >= numGrupos()) {
        liberar(a); // the group it chased is gone
        return;
    }
    CGrupo& ga = *a.grupo;
    CGrupo& gb = *descriptores_[static_cast<size_t>(i + 1)].grupo;
    if (!a.enContacto && distancia(ga.POS, gb.cola) > alarmaFusion_) {
        ga.nav.RITMO_F = ga.nav.RTM > gb.nav.RTM + EXCESO_PERSECUCION ? ga.nav.RTM - ALIVIO_PERSECUCION
                                                                      : gb.nav.RTM + EXCESO_PERSECUCION;
        return;
    }
    a.enContacto = 1;
    fijarModo(ga, INHIBIRSE);
    fijarModo(gb, INHIBIRSE);
    // A move that already ends inside the grid ahead leaves no road to match that group's moves over:
    // synchronising finishes the move at once, and when that would set this group's first rider past the first
    // rider ahead the two merge where they are.
    const bool solapados = !ga.sincronizando && distancia(ga.DST, gb.cola) <= 0 && !ga.miembros.empty() &&
                           !gb.miembros.empty() &&
                           puntoPrimero(tabla_, ga) + static_cast<float>(distancia(ga.POS, ga.DST)) -
                                   std::max(0.0f, ga.fraccion) >=
                               puntoPrimero(tabla_, gb);
    if (solapados || ga.sincronizado(gb) || a.esperaSincro == 0) {
        if (!fusionarGrupos(&ga, &gb, a.tipoFusion)) {
            anularFusion(i);
            return;
        }
        // The merged group's descriptor may have moved when the absorbed one was removed.
        const int j = indice(&ga);
        liberar(descriptores_[static_cast<size_t>(j)]);
        if (j + 1 < numGrupos() && cerca(j) == 1)
            comenzarFusion(j, j + 1, tipoFusion(j, j + 1));
        return;
    }
    const int ticks = ga.sincronizar(gb, tick_);
    --a.esperaSincro;
    if (ticks != -1)
        a.esperaSincro = ticks;
}

void CGroupManager::anularFusion(int i)
{
    DescriptorGrupo& a = descriptores_[static_cast<size_t>(i)];
    DescriptorGrupo& b = descriptores_[static_cast<size_t>(i + 1)];
    CGrupo& ga = *a.grupo;
    ga.correccion = 0.0f;
    ga.sincronizando = 0;
    liberar(a);
    a.rechazada = 1;
    // The group ahead keeps its measurements; its grid check was held while it merged.
    b.estado = EstadoDescriptor::NORM;
    b.grupo->bloqueado = 0;
    b.siguienteRevision = 0;
    fijarModo(*b.grupo, NORMAL);
    a.grupo->revisarRejilla(MARGEN_RECORTE, MINIMO_LIBRES);
    b.grupo->revisarRejilla(MARGEN_RECORTE, MINIMO_LIBRES);
    a.siguienteRevision = b.siguienteRevision = tick_ + PERIODO_REVISION;
}

void CGroupManager::contener(int i)
{
    if (i + 1 >= numGrupos())
        return;
    DescriptorGrupo& d = descriptores_[static_cast<size_t>(i)];
    if (d.estado == EstadoDescriptor::FUSI && d.activo)
        return; // a chaser closes in on purpose
    if (contrarreloj_)
        return; // against the clock a faster rider rides past the one ahead, beside him (reordenar swaps them)
    CGrupo& g = *d.grupo;
    const CGrupo& delante = *descriptores_[static_cast<size_t>(i + 1)].grupo;
    const int tope = delante.nav.actual.indice;
    const int dist = distancia(g.POS, delante.cola);
    if (dist <= std::max(alarmaFusion_, ALCANCE_CONTENCION)) {
        if (unirseEnContacto(i))
            return;
        sujetarTrasPrimero(g, delante);
    }
    if (dist > alarmaFusion_)
        return;
    // Within the fusion distance its pair check is due whatever the gap last measured foretold (a pair check
    // put off for a long gap would let its head ride on into the grid ahead, and its first riders past the last
    // riders there).
    if (d.estado == EstadoDescriptor::NORM)
        d.siguienteParejas = std::min(d.siguienteParejas, tick_ + 1);
    if (g.nav.actual.indice < tope)
        return;
    // Its riders cannot ride through those ahead: it rides no faster than the group ahead until they merge or
    // that group pulls away. It may still slow down; a wait keeps it from stepping up when it wants more speed.
    g.nav.actual = delante.nav.actual;
    if (g.nav.objetivo.indice > tope)
        g.nav.espera = std::max(g.nav.espera, 1);
}

bool CGroupManager::unirseEnContacto(int i)
{
    DescriptorGrupo& d = descriptores_[static_cast<size_t>(i)];
    const DescriptorGrupo& delante = descriptores_[static_cast<size_t>(i + 1)];
    CGrupo& g = *d.grupo;
    CGrupo& gd = *delante.grupo;
    // Its first rider already beside the first rider ahead: the two ride as one, even when the group ahead is
    // busy chasing or leaving a group further on (a merge begun only with a group at rest would leave them side
    // by side, and one rider's move up his group would carry him past the other). So does a group that is itself
    // being chased or left behind by the group behind it: that bond is with the group behind and goes on with the
    // larger group; the list, which cannot swap a bound group, would otherwise see it pass the one ahead.
    const bool ligadoDetras = d.estado != EstadoDescriptor::NORM && !d.activo;
    if ((d.estado != EstadoDescriptor::NORM && !ligadoDetras) ||
        (delante.estado != EstadoDescriptor::NORM && !delante.activo) || g.miembros.empty() ||
        gd.miembros.empty() ||
        puntoPrimero(tabla_, gd) - puntoPrimero(tabla_, g) > static_cast<float>(CONTACTO_PRIMEROS) ||
        !CGrupo::puedeFusionar(g, gd) || !fusionarGrupos(&g, &gd, tipoFusion(i, i + 1)))
        return false;
    if (!ligadoDetras)
        liberar(descriptores_[static_cast<size_t>(indice(&g))]);
    return true;
}

void CGroupManager::sujetarTrasPrimero(CGrupo& g, const CGrupo& delante) const
{
    // Its first rider within a step's ride of the first rider ahead: no faster than that group really rides, a
    // synchronising group riding its row with a correction, or the two would swap places while they cannot merge.
    if (g.miembros.empty() || delante.miembros.empty() ||
        puntoPrimero(tabla_, delante) - puntoPrimero(tabla_, g) > g.ritmoFila() + MARGEN_PRIMEROS)
        return;
    const float ritmoDelante = delante.ritmoFila() + delante.correccion;
    int k = g.nav.actual.indice;
    while (k > 0 && fila(k)->ritmo() > ritmoDelante)
        --k;
    if (k == g.nav.actual.indice)
        return;
    g.nav.actual = fila(k);
    g.nav.espera = std::max(g.nav.espera, 1);
}

bool CGroupManager::fusionarGrupos(CGrupo* a, CGrupo* b, int tipo)
{
    if (!a || !b || indice(a) < 0 || indice(b) < 0 || !CGrupo::puedeFusionar(*a, *b))
        return false;
    busEventosIA().publicar(crearCompartidoIA<CEventoFusion>(ANTES_FUS_GRUPOS, tipo, a, b));
    if (!a->fusionar(*b, tick_))
        return false;
    switch (tipo) {
    case FUS_CONECTAR:
        a->nav.RTM = b->nav.RTM;
        break;
    case FUS_ALCANZAR:
    case FUS_DOBLAR:
    case FUS_OTRO:
        break;
    default:
        reportarError(ERROR_TIPO_FUSION);
        break;
    }
    busEventosIA().publicar(crearCompartidoIA<CEventoFusion>(FUS_GRUPOS, tipo, a, b));
    eliminarGrupo(b);
    return true;
}

bool CGroupManager::separarGrupo(CGrupo* g, int fila, int tipo)
{
    const int i = indice(g);
    if (i < 0 || !g->rejilla.filaVacia(fila))
        return false;
    // The riders let go off the back are behind already: an attack does not wait until they are a split's gap down,
    // which a rider hanging a few seconds back may take minutes to be. That split ends, each part at its own pace.
    if (tipo == SEP_ATAQUE && reglas_rol::alcanzaAlGrupo(ataqueTrasDescuelgue_, g) && i > 0 &&
        descriptores_[static_cast<size_t>(i)].estado == EstadoDescriptor::SEPA &&
        !descriptores_[static_cast<size_t>(i)].activo) {
        const DescriptorGrupo& atras = descriptores_[static_cast<size_t>(i - 1)];
        if (atras.estado == EstadoDescriptor::SEPA && atras.activo && atras.tipoSeparacion == SEP_DESCOLGARSE)
            terminarSeparacion(i - 1, i, SEP_DESCOLGARSE);
    }
    if (descriptores_[static_cast<size_t>(i)].estado != EstadoDescriptor::NORM)
        return false;
    // A strung-out group's last riders may lie behind the first rider of the group on its heels: a rear part made of
    // them would ride behind a group the list has behind it.
    if (i > 0) {
        const CGrupo& detras = *descriptores_[static_cast<size_t>(i - 1)].grupo;
        int primeraTrasera = -1;
        for (const CCiclista* c : g->miembros)
            if (c->fila > fila && (primeraTrasera < 0 || c->fila < primeraTrasera))
                primeraTrasera = c->fila;
        if (primeraTrasera >= 0 && !detras.miembros.empty() &&
            static_cast<float>(tabla_.puntoAbsoluto(g->POS) - primeraTrasera) + std::max(0.0f, g->fraccion) <
                puntoPrimero(tabla_, detras))
            return false;
    }
    DescriptorGrupo d;
    d.grupo = std::make_unique<CGrupo>(numGrupos(), &tabla_, 1);
    CGrupo* n = d.grupo.get();
    if (!g->separar(*n, fila, tick_))
        return false;
    reiniciar(d);
    // Right in front of the group it came from, whatever the padding in front of either grid says.
    descriptores_.insert(descriptores_.begin() + i + 1, std::move(d));
    numerar();
    comenzarSeparacion(i, i + 1, tipo);
    busEventosIA().publicar(crearCompartidoIA<CEventoSeparacion>(tipo, g, n));
    // A row in front of every rider (all of them going back) or behind them all (all of them attacking) leaves one
    // part empty: the split is over at once, the riders keeping its pace as its end gives it (a whole group going
    // back eases off as a drop-off's rear part), and the empty part goes at the end of the step.
    if (n->miembros.empty() || g->miembros.empty()) {
        terminarSeparacion(i, i + 1, tipo);
        programarEliminacion(n->miembros.empty() ? n : g);
    }
    return true;
}

void CGroupManager::comenzarSeparacion(int ir, int iF, int tipo)
{
    DescriptorGrupo& r = descriptores_[static_cast<size_t>(ir)];
    DescriptorGrupo& f = descriptores_[static_cast<size_t>(iF)];
    CGrupo& gr = *r.grupo;
    CGrupo& gf = *f.grupo;
    r.estado = EstadoDescriptor::SEPA;
    r.activo = 1;
    r.tickEstancada = tick_;
    r.huecoEstancada = -1;
    r.tipoSeparacion = tipo;
    gr.compactar();
    gr.crecerCola(FILAS_SEPARACION);
    gr.bloqueado = 1;
    gf.compactar();
    gf.crecerCabeza(FILAS_SEPARACION);
    gf.bloqueado = 1;
    reiniciar(f);
    f.estado = EstadoDescriptor::SEPA;
    f.tipoSeparacion = tipo;
    fijarModo(gr, RITMO_FIJADO);
    fijarModo(gf, RITMO_FIJADO);
    const float rtm = gr.nav.RTM;
    switch (tipo) {
    case SEP_CORTE: {
        // Up a steep climb a share of the bunch's pace above what the front part's best can climb would spend
        // everyone alike and sort nobody: the front rides what its strongest hold, the rear as much slower.
        float escala = 1.0f;
        if (gf.pendiente() >= corteEmpinado_ && rtm > 0.0f)
            if (const float fuertes = ritmoDeLosFuertes(gf); fuertes > 0.0f)
                escala = std::min(1.0f, fuertes / (rtm * 1.05f));
        gr.nav.RITMO_F = rtm * 0.85f * escala;
        gf.nav.RITMO_F = rtm * 1.05f * escala;
        break;
    }
    case SEP_ATAQUE:
        gr.nav.RITMO_F = rtm;
        gf.nav.RITMO_F = rtm * FACTOR_ATAQUE;
        gf.nav.RTM *= FACTOR_ATAQUE;
        gf.nav.borrarPeticiones();
        break;
    case SEP_DESCOLGARSE:
        gr.nav.RITMO_F = rtm * 0.8f;
        gf.nav.RITMO_F = rtm;
        break;
    case SEP_REBASAR:
        gr.nav.RITMO_F = rtm * 0.9f;
        gf.nav.RITMO_F = rtm * 1.2f;
        break;
    case SEP_OTRO:
        gr.nav.RITMO_F = rtm * 0.9f;
        gf.nav.RITMO_F = gf.nav.RTM * 1.1f;
        break;
    default:
        reportarError(ERROR_TIPO_SEPARACION);
        break;
    }
}

void CGroupManager::terminarSeparacion(int ia, int ib, int tipo)
{
    DescriptorGrupo& a = descriptores_[static_cast<size_t>(ia)];
    DescriptorGrupo& b = descriptores_[static_cast<size_t>(ib)];
    CGrupo& ga = *a.grupo;
    CGrupo& gb = *b.grupo;
    fijarModo(ga, NORMAL);
    fijarModo(gb, NORMAL);
    a.estado = b.estado = EstadoDescriptor::NORM;
    ga.bloqueado = gb.bloqueado = 0;
    switch (tipo) {
    case SEP_CORTE:
    case SEP_DESCOLGARSE:
    case SEP_OTRO:
        ga.nav.RTM = ga.nav.RITMO_F;
        gb.nav.RTM = gb.nav.RITMO_F;
        break;
    case SEP_ATAQUE:
        ga.nav.RTM = ga.nav.RITMO_F;
        break;
    case SEP_REBASAR:
        break;
    default:
        reportarError(ERROR_TIPO_SEPARACION);
        break;
    }
}

int CGroupManager::diferenciaTiempo(const CGrupo* a, const CGrupo* b) const
{
    if (!a || !b)
        return 0;
    const int desde = std::max(0, std::min(a->numero, b->numero));
    const int hasta = std::min(numGrupos() - 1, std::max(a->numero, b->numero));
    int suma = 0;
    for (int i = desde; i <= hasta; ++i)
        suma += descriptores_[static_cast<size_t>(i)].hueco;
    return suma;
}

void CGroupManager::toString(std::string& salida) const
{
    char linea[160];
    std::snprintf(linea, sizeof linea, FORMATO_CABECERA, numGrupos());
    salida += linea;
    for (int i = 0; i < numGrupos(); ++i) {
        const DescriptorGrupo& d = descriptores_[static_cast<size_t>(i)];
        const int dist =
            i + 1 < numGrupos() ? distancia(d.grupo->POS, descriptores_[static_cast<size_t>(i + 1)].grupo->cola) : -1;
        std::snprintf(linea, sizeof linea, FORMATO_DESCRIPTOR, i, nombreEstado(d.estado), d.hueco, d.huecoAnterior,
            d.siguienteRevision, d.siguienteParejas, dist);
        salida += linea;
    }
}
