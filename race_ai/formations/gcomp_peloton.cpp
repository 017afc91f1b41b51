#include "race_ai/formations/gcomp_peloton.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "core/formato.h"
#include "core/informe_error.h"
#include "race_ai/formations/gcomp_retrasarse.h"
#include "race_ai/spine/aleatorio_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/road/grupo.h"
#include "race_ai/formations/comp_manager.h"
#include "race_ai/formations/gcomp_sprint.h"
#include "race_ai/formations/icomp_peloton.h"
#include "race_ai/spine/orden_estable.h"
#include "race_ai/spine/tabla_recorrido.h"
#include "race_ai/referee/vigilante_etapa.h"
#include "race_ai/teams/reglas_rol.h"

namespace {
constexpr int FILAS_DELANTE_DEL_CORTE = 4; // the cut opens this many rows ahead of its weakest rider
constexpr int FUERZA_INICIAL_CABEZA = 1000;
constexpr int FUERZA_INICIAL_CORTE = 10000;
constexpr float PENDIENTE_PIE_SUBIDA = 4.0f; // percent: the road rises enough to split a bunch
constexpr double MODULO_ALEATORIO = 2147483647.0;
constexpr float PUNTOS_POR_KM_RAMPA = 2000.0f; // road points a km
constexpr float PENDIENTE_CAZA_LLANO = 2.0f; // percent either way: the chase of the move is a flat road's rule
// In a climb-free road's finale (pl_ciclistas_corte_llano on), on a road rising less than PENDIENTE_PIE_SUBIDA, the
// bunch is tried this many times as often, up to this many road points from the line.
constexpr int DIVISOR_CORTE_FINAL_LLANO = 3;
constexpr int DISTANCIA_LLEGADA_SIN_CORTE_LLANO = 2000;

// The flat road's own splits: no categorised climb, and no steep ramp near the finish (that finale is raced as the
// road reads).
bool llanoSinRampa(CEstadoCarrera* e)
{
    return reglas_rol::carreteraLlana(e) && !e->getVigilante()->tieneRampaFinal();
}

TAjustesPeloton& ajustes()
{
    static TAjustesPeloton a;
    return a;
}

// A one-day race has no gruppetto where no climb is of the first category or beyond (fc_dosificar_un_dia): far from
// its finale the teams of a bunch left behind bring it back as on a climb-free road, wherever the small climbs lie.
bool lejosDelFinalEnUnDia(CEstadoCarrera* e, const CGrupo& g)
{
    const float km = ajustes().kmCazaPelotonUnDia;
    const CInterfazContextoCarrera* ctx = e->getContexto();
    const CVigilanteEtapa* v = e->getVigilante();
    return km > 0.0f && (!ctx || ctx->numEtapas() < 2) && v && !v->tienePuertoDeMontana() &&
           reglas_rol::etapaEnLinea(e) && reglas_rol::kmAMeta(e, g) > km;
}

// A body rider's place in the bunch's sort, read once per sort: its part first, then its value, lower first.
struct ClaveCuerpo {
    int parte;
    float valor; // a row plus its shift, or a climbing speed negated: both exact in it
};

// The order and the keys are function objects: the sort is a template, and a function handed to it by its address
// is called, not inlined, for every comparison.
constexpr auto antesClave = [](const ClaveCuerpo& a, const ClaveCuerpo& b) {
    return a.parte != b.parte ? a.parte < b.parte : a.valor < b.valor;
};

// Body riders before tail riders; the body by row plus its shift, the tail by row. A row plus its shift is sorted as
// the integer it is.
constexpr int PARTES_CUERPO = 2;
constexpr auto filaEnCuerpo = [](const ICompPeloton* m) {
    const int fila = m->ciclista->fila;
    if (m->estado == ICompPeloton::COLA)
        return ClaveParteValor{1, fila};
    return ClaveParteValor{0, fila + m->desplazar};
};

constexpr auto claveEnCuerpo = [](const ICompPeloton* m) {
    const ClaveParteValor c = filaEnCuerpo(m);
    return ClaveCuerpo{c.parte, static_cast<float>(c.valor)};
};

// On a climb the riders who cannot hold the group's pace slide back behind those who can: the body first, then
// the tail; each part by row plus its shift.
constexpr int PARTES_CUERPO_SUBIENDO = 4;
constexpr auto filaEnCuerpoSubiendo = [](const ICompPeloton* m) {
    return ClaveParteValor{
        (m->estado == ICompPeloton::COLA ? 2 : 0) + (m->aguantaSubida ? 0 : 1), m->ciclista->fila + m->desplazar};
};

// Before and up a steep ramp near the finish: the body by what each rider can climb it at, the fastest first (a
// finite speed: the sort needs a strict order); the tail last, by row.
constexpr auto claveEnCuerpoRampa = [](const ICompPeloton* m) {
    if (m->estado == ICompPeloton::COLA)
        return claveEnCuerpo(m);
    return ClaveCuerpo{0, -m->fuerzaRampa};
};

// Room for the keys of the largest field on the stack; a longer body is sorted by binary insertion. A body whose
// parts times the span of its rows are more than the buckets is sorted by bytes.
constexpr std::size_t CLAVES_ORDEN = 256;
constexpr std::size_t CUBETAS_ORDEN = 2048;

constexpr float PENDIENTE_ORDEN_SUBIDA = 4.0f;
// The riders whose climbing sets a bunch's pace up the climb to a summit finish (pl_esfuerzo_subida_meta).
constexpr size_t FUERTES_SUBIDA_META = 5;
// Only a big bunch (pl_ciclistas_orden_subida) is strung out so that a rider who cannot hold the pace is far from its
// front: the same bunches the drop-back splits behind the riders who hold it.
} // namespace

const TAjustesPeloton& ajustesPeloton()
{
    return ajustes();
}

GCompPeloton::GCompPeloton(int id, CGrupo* grupo) : GComp(id, CP_PELOTON, grupo), tickCorte(tickComportamientos())
{
    const CInitFile* f = ficheroComportamientos();
    TAjustesPeloton& a = ajustes();
    // A cut makes a bunch behaviour for each part: the keys are looked up once per tuning table.
    static std::uint64_t leido = 0;
    if (!ajustesPorLeer(f, leido))
        return;
    leerAjuste(f, "pl_factor_forma", a.factorForma);
    leerAjuste(f, "pl_factor_velocidad", a.factorVelocidad);
    leerAjuste(f, "pl_ciclistas_por_linea", a.ciclistasPorLinea);
    leerAjuste(f, "pl_ciclistas_cabeza", a.ciclistasCabeza);
    leerAjuste(f, "pl_max_ciclistas_cabeza", a.maxCiclistasCabeza);
    leerAjuste(f, "pl_tiempo_recalculo", a.tiempoRecalculo);
    leerAjuste(f, "pl_tiempo_recalculo_vc", a.tiempoRecalculoVc);
    leerAjuste(f, "pl_altura_base", a.alturaBase);
    leerAjuste(f, "pl_preponderancia_cabeza", a.preponderanciaCabeza);
    leerAjuste(f, "pl_tiempo_corte", a.tiempoCorte);
    leerAjuste(f, "pl_ciclistas_corte", a.ciclistasCorte);
    leerAjuste(f, "pl_distancia_corte", a.distanciaCorte);
    leerAjuste(f, "pl_p_base_corte", a.pBaseCorte);
    leerAjuste(f, "pl_corte_mod_pendiente", a.corteModPendiente);
    leerAjuste(f, "pl_corte_mod_ritmo", a.corteModRitmo);
    leerAjuste(f, "pl_corte_factor_tamanio", a.corteFactorTamanio);
    leerAjuste(f, "pl_tiempo_guarda", a.tiempoGuarda);
    leerAjuste(f, "gm_corte_empinado", a.corteEmpinado);
    leerAjuste(f, "pl_km_colocacion_rampa", a.kmColocacionRampa);
    leerAjuste(f, "pl_km_final_rapido", a.kmFinalRapido);
    leerAjuste(f, "pl_ritmo_final_inicio", a.ritmoFinalInicio);
    leerAjuste(f, "pl_ritmo_final_meta", a.ritmoFinalMeta);
    leerAjuste(f, "pl_caza_movimiento", a.cazaMovimiento);
    leerAjuste(f, "pl_caza_peloton", a.cazaPeloton);
    leerAjuste(f, "pl_caza_peloton_subida_final", a.cazaPelotonSubidaFinal);
    leerAjuste(f, "pl_km_caza_peloton_un_dia", a.kmCazaPelotonUnDia);
    leerAjuste(f, "pl_ciclistas_corte_llano", a.ciclistasCorteLlano);
    leerAjuste(f, "pl_km_soltarse_final", a.kmSoltarseFinal);
    leerAjuste(f, "pl_ciclistas_orden_subida", a.ciclistasOrdenSubida);
    leerAjuste(f, "pl_esfuerzo_subida_meta", a.esfuerzoSubidaMeta);
    leerAjuste(f, "pl_pendiente_corte_subida_meta", a.pendienteCorteSubidaMeta);
    leerAjuste(f, "gm_corte_empinado_todos", a.corteEmpinadoTodos);
}

bool GCompPeloton::corteSubidaMeta() const
{
    // Up the climb that ends the stage a bunch nearly all of which has cracked still rides its fresh climbers' speed:
    // its riders dropping back all at once cannot get behind one another. It is split as up a steep climb, in front
    // of the first rider who cannot hold that speed, and what is left splits again.
    const TAjustesPeloton& a = ajustes();
    return grupo && !grupo->miembros.empty() && grupo->pendiente() >= a.pendienteCorteSubidaMeta &&
           grupo->numMiembros() >= a.ciclistasCorte && reglas_rol::subidaAMetaEnAlto(*grupo->miembros.front());
}

bool GCompPeloton::corteEmpinadoTodos() const
{
    // The steep climb's cut opens ahead of the first rider who cannot hold the pace: in a bunch that does not work
    // that out the cut reads whatever was left from when the bunch was bigger, and a rider who joined since counts
    // as holding it.
    const TAjustesPeloton& a = ajustes();
    return a.corteEmpinadoTodos == 1 && grupo && grupo->numMiembros() >= a.ciclistasCorte &&
           grupo->pendiente() >= a.corteEmpinado;
}

std::unique_ptr<IComp> GCompPeloton::crearMiembro(CCiclista* c)
{
    auto m = std::make_unique<ICompPeloton>(c, this);
    nuevos.push_back(m.get());
    return m;
}

void GCompPeloton::quitarDeOrden(ICompPeloton* m)
{
    orden.erase(std::find(orden.begin(), orden.end(), m));
}

void GCompPeloton::alQuitarMiembro(std::unique_ptr<IComp> i)
{
    auto* m = static_cast<ICompPeloton*>(i.get());
    // A finish or a split takes the riders out one by one: removals since the last lay-out only moved a rider
    // towards the front, so he is searched for from the place it gave him down first.
    const auto hasta = orden.begin() + std::clamp<std::ptrdiff_t>(m->indice + 1, 0, std::ssize(orden));
    auto it = orden.end();
    for (auto k = hasta; k != orden.begin();)
        if (*--k == m) {
            it = k;
            break;
        }
    if (it == orden.end())
        it = std::find(hasta, orden.end(), m);
    if (it == orden.end()) {
        std::erase(nuevos, m);
        return;
    }
    // A deal takes a bunch's riders out one by one: the place stays empty until the next lay-out or the deal's end,
    // instead of the rest of the order being shifted over it for every rider.
    if (quitandoConHueco()) {
        *it = nullptr;
        ++huecosOrden_;
    } else {
        orden.erase(it);
    }
    switch (m->estado) {
    case ICompPeloton::LIDER:
        --numCabeza;
        hayLider = 0;
        recalcularYa(false);
        break;
    case ICompPeloton::CABEZA:
        --numCabeza;
        recalcularYa(false);
        break;
    case ICompPeloton::CUERPO:
        --numCuerpo;
        break;
    case ICompPeloton::COLA:
        --numCola;
        break;
    default:
        reportarError(ERROR_QUITAR_NULO);
        break;
    }
}

void GCompPeloton::cerrarOrden()
{
    if (huecosOrden_ == 0)
        return;
    std::erase(orden, nullptr);
    huecosOrden_ = 0;
}

void GCompPeloton::compactarMiembros()
{
    GComp::compactarMiembros();
    cerrarOrden();
}

void GCompPeloton::actualizar()
{
    cerrarOrden();
    hayLider = numCabeza = numCuerpo = numCola = 0;
    for (ICompPeloton* m : orden) {
        m->reiniciar();
        nuevos.push_back(m);
    }
    orden.clear();
    recalcularYa();
}

ICompPeloton* GCompPeloton::getLider() const
{
    return hayLider && !orden.empty() ? orden.front() : nullptr;
}

float GCompPeloton::getFactorRitmo() const
{
    const int n = std::min(numCabeza, static_cast<int>(orden.size()));
    if (n <= 0)
        return -1.0f;
    // Once a sprint is launched in the group its trains set the pace: the riders behind them follow, they do not
    // hold the group back at what they can give at the end of the stage.
    if (CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual(); e && grupo)
        for (const auto& c : e->getCompManager().comportamientosDeGrupo(*grupo))
            if (c->tipo == CP_SPRINT && static_cast<const GCompSprint&>(*c).ventana.haComenzadoSprint())
                return -1.0f;
    if (const float fuertes = ritmoSubidaMeta(); fuertes >= 0.0f)
        return fuertes;
    const float w = static_cast<float>(ajustes().preponderanciaCabeza);
    float suma = w * orden.front()->ciclista->getEstadoFisico().velocidadPosible();
    for (int i = 1; i < n; ++i)
        suma += orden[static_cast<size_t>(i)]->ciclista->getEstadoFisico().velocidadPosible();
    const float peso = w + static_cast<float>(n - 1);
    const float ritmo = peso > 0.0f ? ritmoParaVelocidad(grupo, suma / peso) : -1.0f;
    return ritmo < 0.0f ? ritmo : std::max({ritmo, ritmoFinalLlano(), ritmoCazaMovimiento(), ritmoCazaPeloton()});
}

float GCompPeloton::ritmoSubidaMeta() const
{
    // The race's head climbs to the line at the pace the strongest team sets for its leader, one he can hold to the
    // top: whoever cannot follow it cracks and is shed, while the best still have something left. A pace set by
    // whoever happens to be at the head sends every rider, the best too, into the red together.
    const float esfuerzo = ajustes().esfuerzoSubidaMeta;
    if (esfuerzo <= 0.0f || !grupo || grupo->miembros.empty() ||
        !reglas_rol::subidaAMetaEnAlto(*grupo->miembros.front()))
        return -1.0f;
    // Only the race's head: a group behind rides what its own head riders can give, and falls further back the more
    // of them have cracked.
    CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    if (!e || grupo->numero != e->getGroupManager().numGrupos() - 1)
        return -1.0f;
    const int pendiente = static_cast<int>(grupo->pendiente());
    const float abrigo = ajustesICompPeloton().esfuerzoCabeza; // everyone's on a climb
    float mejores[FUERTES_SUBIDA_META] = {};
    size_t n = 0;
    for (const ICompPeloton* m : orden) {
        const CEstadoFisico& f = m->ciclista->getEstadoFisico();
        const float v = f.velocidadConEsfuerzo(std::min(esfuerzo, f.esfuerzoMaximo), pendiente, abrigo);
        if (n < FUERTES_SUBIDA_META) {
            mejores[n++] = v;
        } else {
            float* menor = std::min_element(mejores, mejores + n);
            *menor = std::max(*menor, v);
        }
    }
    if (n == 0)
        return -1.0f;
    float suma = 0.0f;
    for (size_t i = 0; i < n; ++i)
        suma += mejores[i];
    return ritmoParaVelocidad(grupo, suma / static_cast<float>(n));
}

float GCompPeloton::ritmoCazaMovimiento() const
{
    // Over the gap it allows, a bunch brings the move back at the move's own pace and more: a break riding faster
    // than the bunch's head riders would offer is not let ride away.
    const TAjustesPeloton& a = ajustes();
    CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    if (a.cazaMovimiento <= 0.0f || !e || !grupo || grupo->miembros.empty() ||
        !(reglas_rol::carreteraLlana(e) || reglas_rol::movimientoHastaSubidaFinal(e, *grupo->miembros.front())))
        return -1.0f;
    // A pace is a share of the road's own speed: the move's, ridden on the flat, would send the bunch down a
    // descent far faster than anyone rides one, and up a climb faster than anyone climbs.
    if (std::fabs(grupo->pendiente()) >= PENDIENTE_CAZA_LLANO)
        return -1.0f;
    const CCiclista& c = *grupo->miembros.front();
    const CGrupo* movimiento = reglas_rol::movimientoControlado(e, c);
    if (!movimiento || reglas_rol::huecoConCabeza(e, *grupo) <=
                           reglas_rol::huecoPermitido(c.getEstadoFisico().ajustes(), reglas_rol::kmAMeta(e, *grupo),
                               reglas_rol::kmCazaMovimiento(e, c)))
        return -1.0f;
    return movimiento->nav.RTM * a.cazaMovimiento;
}

float GCompPeloton::ritmoCazaPeloton() const
{
    // On a flat road a bunch split in two does not ride on apart: the teams left behind chase, and the part behind
    // rides faster than the part ahead until it closes. Those who cannot hold the chase are dropped.
    const TAjustesPeloton& a = ajustes();
    CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    if (a.cazaPeloton <= 0.0f || !e || !grupo || grupo->miembros.empty() ||
        std::fabs(grupo->pendiente()) >= PENDIENTE_CAZA_LLANO)
        return -1.0f;
    // Where the finale is over a climb the bunch that lets the move go also keeps the riders who got away with it
    // over the earlier climbs on the move's gap schedule, and has them back by the time it has the move back: the
    // climb then decides. A small group has not the riders to chase. Far from a one-day race's finale a split bunch
    // is closed whatever the road.
    const bool llano = llanoSinRampa(e);
    const bool subidaFinal = !llano && !lejosDelFinalEnUnDia(e, *grupo);
    const CCiclista& c = *grupo->miembros.front();
    float km = -1.0f, kmCaza = -1.0f;
    if (subidaFinal) {
        if (a.cazaPelotonSubidaFinal == 0 || !reglas_rol::movimientoHastaSubidaFinal(e, c) ||
            grupo->numMiembros() < c.getEstadoFisico().ajustes().ciclistasControl)
            return -1.0f;
        km = reglas_rol::kmAMeta(e, *grupo);
        kmCaza = reglas_rol::kmCazaMovimiento(e, c);
        if (km <= kmCaza)
            return -1.0f;
    }
    // In the finale the bunch ahead rides as fast as its sprinters' teams can: a gap opened there stays.
    const float factor = kmFinalLlanoRapido(e, *grupo) >= 0.0f ? 1.0f : a.cazaPeloton;
    const CGroupManager& gm = e->getGroupManager();
    for (int i = grupo->numero + 1; i < gm.numGrupos(); ++i)
        if (const CGrupo* g = gm.getGrupo(i); g && g != grupo && reglas_rol::hayPeloton(*g)) {
            // A pace is a share of the road's own speed: that of a bunch going up or down a climb is no flat one's.
            if (!llano && std::fabs(g->pendiente()) >= PENDIENTE_CAZA_LLANO)
                return -1.0f;
            if (subidaFinal && reglas_rol::huecoConCabeza(e, *grupo) - reglas_rol::huecoConCabeza(e, *g) <=
                                   reglas_rol::huecoPermitido(c.getEstadoFisico().ajustes(), km, kmCaza))
                return -1.0f;
            return g->nav.RTM * factor;
        }
    return -1.0f;
}

float kmFinalLlanoRapido(CEstadoCarrera* e, const CGrupo& g)
{
    // A finale over a climb is raced as the road reads, and a small bunch has not the riders to keep such a pace.
    const TAjustesPeloton& a = ajustesPeloton();
    if (a.kmFinalRapido <= 0.0f || !e || g.miembros.empty() || !reglas_rol::etapaEnLinea(e) ||
        g.numMiembros() < g.miembros.front()->getEstadoFisico().ajustes().ciclistasControl)
        return -1.0f;
    const float km = reglas_rol::kmAMeta(e, g);
    if (km < 0.0f || km >= a.kmFinalRapido || reglas_rol::puertoEnElFinal(e, a.kmFinalRapido))
        return -1.0f;
    return km;
}

bool aguantaRitmoSubida(const CEstadoFisico& f, int pendiente, float kmh)
{
    return f.velocidadConEsfuerzo(f.esfuerzoMaximo, pendiente, ajustesICompPeloton().esfuerzoCabeza) >= kmh;
}

float GCompPeloton::ritmoFinalLlano() const
{
    // The sprinters' teams line the finish up at the bunch's head, faster the nearer the line.
    const TAjustesPeloton& a = ajustes();
    const float km = grupo ? kmFinalLlanoRapido(CEstadoCarrera::getInstanciaActual(), *grupo) : -1.0f;
    if (km < 0.0f)
        return -1.0f;
    return 1.0f + a.ritmoFinalInicio + (a.ritmoFinalMeta - a.ritmoFinalInicio) * (1.0f - km / a.kmFinalRapido);
}

void GCompPeloton::volcar(std::string& texto) const
{
    const auto lider = std::find_if(orden.begin(), orden.end(), [](const ICompPeloton* m) { return m != nullptr; });
    anadirFormato(texto, "LEADER %s HEAD %d BODY %d TAIL %d LASTCALC %d\n",
        lider == orden.end() ? "" : (*lider)->ciclista->nombre.c_str(), numCabeza, numCuerpo, numCola, ultimoCalculo);
}

void GCompPeloton::recalcular()
{
    if (nuevos.empty() && tickComportamientos() <= ultimoCalculo + ajustes().tiempoRecalculo)
        return;
    recalcularYa();
}

void GCompPeloton::recalcularYa(bool conCorte)
{
    cerrarOrden();
    const TAjustesPeloton& a = ajustes();
    for (ICompPeloton* m : nuevos) {
        orden.push_back(m);
        m->aCuerpo();
        ++numCuerpo;
    }
    nuevos.clear();
    numCabeza = std::min(numCabeza, static_cast<int>(orden.size()));
    const bool grande = grupo && grupo->numMiembros() >= ajustes().ciclistasOrdenSubida;
    // Teams fight for the front before a steep ramp that decides the stage: the riders who climb it best ride up
    // behind the head, so that the bunch breaks behind them, not behind whoever happened to be there.
    const int rampa = grande ? rampaDelante() : 0;
    const bool subiendo =
        (grande && grupo->pendiente() >= PENDIENTE_ORDEN_SUBIDA) || corteSubidaMeta() || corteEmpinadoTodos();
    aguantaAlDia = subiendo;
    if (rampa > 0 || subiendo) {
        const int p = static_cast<int>(grupo->pendiente());
        const float abrigo = ajustesICompPeloton().esfuerzoCabeza; // everyone's on a climb
        for (auto it = orden.begin() + numCabeza; it != orden.end(); ++it) {
            // At the most his fatigue leaves him, in the group's shelter.
            const CEstadoFisico& f = (*it)->ciclista->getEstadoFisico();
            if (rampa > 0)
                (*it)->fuerzaRampa = f.velocidadConEsfuerzo(f.esfuerzoMaximo, rampa, abrigo);
            if (subiendo)
                (*it)->aguantaSubida = aguantaRitmoSubida(f, p, grupo->velocidad());
        }
        const auto cuerpo = orden.begin() + numCabeza;
        if (rampa > 0)
            ordenarEstablePorClave<CLAVES_ORDEN>(cuerpo, orden.end(), claveEnCuerpoRampa, antesClave);
        else
            ordenarEstablePorParteYValor<CLAVES_ORDEN, PARTES_CUERPO_SUBIENDO, CUBETAS_ORDEN>(
                cuerpo, orden.end(), filaEnCuerpoSubiendo);
    } else {
        ordenarEstablePorParteYValor<CLAVES_ORDEN, PARTES_CUERPO, CUBETAS_ORDEN>(
            orden.begin() + numCabeza, orden.end(), filaEnCuerpo);
    }
    auto dejarCuenta = [this](const ICompPeloton* m) {
        if (m->estado == ICompPeloton::CUERPO)
            --numCuerpo;
        else if (m->estado == ICompPeloton::COLA)
            --numCola;
    };
    if (!hayLider && !orden.empty()) {
        dejarCuenta(orden.front());
        orden.front()->hacerLider();
        hayLider = 1;
        numCabeza = std::max(numCabeza, 1);
    }
    while (numCabeza < a.ciclistasCabeza && numCabeza < static_cast<int>(orden.size())) {
        ICompPeloton* m = orden[static_cast<size_t>(numCabeza)];
        dejarCuenta(m);
        m->aCabeza();
        ++numCabeza;
    }
    calcularLineas();
    colocar(0, static_cast<int>(orden.size()));
    ultimoCalculo = tickComportamientos();
    for (int i = 0; i < numCabeza; ++i) {
        ICompPeloton* m = orden[static_cast<size_t>(i)];
        if (m->fuerza < 0 || ultimoCalculo - m->tickFuerza > a.tiempoRecalculoVc)
            refrescarFuerza(m);
    }
    if (conCorte)
        intentarCorte();
    soltarSinRitmo();
    // A formation gone wrong is laid out again from scratch, once.
    if (!formacionCorrecta() && profundidad_ == 0) {
        ++profundidad_;
        actualizar();
        --profundidad_;
    }
}

void GCompPeloton::soltarSinRitmo()
{
    // The sprinters' teams wind a flat finale up past what the tired can give: whoever the bunch's speed asks more
    // of than his ceiling lets it go and rolls in behind, sheltered or not. Near the line the whole bunch is at its
    // limit and rides it in together.
    const TAjustesPeloton& a = ajustes();
    if (a.kmSoltarseFinal <= 0.0f || !grupo)
        return;
    CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    if (!e || !llanoSinRampa(e) || grupo->pendiente() >= PENDIENTE_PIE_SUBIDA)
        return;
    const float km = kmFinalLlanoRapido(e, *grupo);
    if (km < a.kmSoltarseFinal)
        return;
    for (auto it = orden.begin() + std::min(numCabeza, static_cast<int>(orden.size())); it != orden.end(); ++it) {
        CCiclista* c = (*it)->ciclista;
        const CEstadoFisico& f = c->getEstadoFisico();
        if (!c->propio && f.esfuerzoPedido(f.entorno()) > f.esfuerzoMaximo)
            c->cerebro.getReacciones().soltarse();
    }
}

int GCompPeloton::rampaDelante() const
{
    const TAjustesPeloton& a = ajustes();
    CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    if (a.kmColocacionRampa <= 0.0f || !e || !grupo || !grupo->tabla)
        return 0;
    const float km = reglas_rol::kmAMeta(e, *grupo);
    if (km < 0.0f || km > KM_FINAL_RAMPA)
        return 0;
    const CTablaRecorrido& t = *grupo->tabla;
    const int hasta = t.puntoAbsoluto(grupo->POS) + static_cast<int>(a.kmColocacionRampa * PUNTOS_POR_KM_RAMPA);
    for (int i = std::max(0, grupo->POS.segmento); t.valido(i) && t.tramo(i).primerPunto <= hasta; ++i)
        if (t.tramo(i).pendiente >= a.corteEmpinado)
            return static_cast<int>(t.tramo(i).pendiente);
    return 0;
}

bool GCompPeloton::formacionCorrecta() const
{
    for (size_t i = 0; i < orden.size(); ++i) {
        const int e = orden[i]->estado;
        const int p = static_cast<int>(i);
        const int esperado = i == 0 && hayLider          ? ICompPeloton::LIDER
                             : p < numCabeza             ? ICompPeloton::CABEZA
                             : p < numCabeza + numCuerpo ? ICompPeloton::CUERPO
                                                         : ICompPeloton::COLA;
        if (e != esperado)
            return false;
    }
    return true;
}

void GCompPeloton::refrescarFuerza(ICompPeloton* m)
{
    m->fuerza = m->ciclista->getEstadoFisico().fuerzaAtaque();
    m->tickFuerza = tickComportamientos();
}

void GCompPeloton::medidasLineas(int& porLinea, float& ratio) const
{
    const TAjustesPeloton& a = ajustes();
    float pendiente = 0.0f, ms = VELOCIDAD_MINIMA_MS, kmh = 0.0f;
    if (grupo) {
        pendiente = grupo->pendiente();
        // Row 0 of the speed ladder stands still: the width would divide by zero.
        ms = std::max(grupo->nav.actual->ms, VELOCIDAD_MINIMA_MS);
        kmh = grupo->nav.actual->kmh;
    }
    const int p = static_cast<int>(pendiente);
    ratio = a.factorForma * std::pow(a.factorVelocidad / ms, 3.0f);
    if (p > 0) {
        porLinea = a.ciclistasPorLinea - 5 - static_cast<int>(0.2f * static_cast<float>(p));
        if (ratio >= 0.45f)
            ratio = 0.5f;
    } else {
        porLinea = a.ciclistasPorLinea + static_cast<int>(-0.1f * kmh);
    }
    porLinea = std::max(porLinea, 2);
}

void GCompPeloton::calcularLineas()
{
    int porLinea = 2;
    float r = 0.0f;
    medidasLineas(porLinea, r);
    const int n = static_cast<int>(orden.size());
    lineas.assign(orden.size(), 0);
    int linea = 0, cuenta = 0;
    float limite = r;
    // The head widens by r riders a line, the body by 2r, both capped at porLinea.
    auto situar = [&](int i, float crecimiento) {
        if (static_cast<float>(cuenta) >= limite || cuenta >= porLinea) {
            ++linea;
            cuenta = 0;
            limite += crecimiento;
        }
        lineas[static_cast<size_t>(i)] = linea;
        ++cuenta;
    };
    const int cabeza = std::min(numCabeza, n);
    for (int i = 0; i < cabeza; ++i)
        situar(i, r);
    if (cabeza < n)
        lineas[static_cast<size_t>(cabeza)] = linea;
    for (int i = cabeza + 1; i < n; ++i)
        situar(i, 2.0f * r);
}

void GCompPeloton::colocar(int desde, int hasta)
{
    for (int i = desde; i < hasta && i < static_cast<int>(orden.size()); ++i) {
        ICompPeloton* m = orden[static_cast<size_t>(i)];
        m->indice = i;
        m->setPuesto(i < static_cast<int>(lineas.size()) ? lineas[static_cast<size_t>(i)]
                                                         : (lineas.empty() ? 0 : lineas.back()));
    }
}

void GCompPeloton::rotarCabeza()
{
    if (!hayLider) {
        recalcularYa();
        return;
    }
    if (orden.size() < 2)
        return;
    const int n = std::min(numCabeza, static_cast<int>(orden.size()));
    if (n < 2) {
        // A head of one: the leader starts a new turn.
        orden.front()->hacerLider();
        return;
    }
    ICompPeloton* viejo = orden.front();
    std::rotate(orden.begin(), orden.begin() + 1, orden.begin() + n);
    orden.front()->hacerLider();
    viejo->aCabeza();
    colocar(0, n);
    ++rotaciones;
}

void GCompPeloton::pedirCabeza(ICompPeloton* m)
{
    const TAjustesPeloton& a = ajustes();
    if (!m || m->estado != ICompPeloton::CUERPO || std::find(orden.begin(), orden.end(), m) == orden.end())
        return;
    // The head sets the bunch's pace: on the flat a rider who wants to ride harder than a head rider takes its
    // place, so that a chase is as fast as the riders who chase, not as the ones who sat at the front. On climbs
    // every member rides at the head's effort and the usual rule stands.
    if (ICompPeloton* flojo = masFlojoDeCabeza(); flojo && enLlano() && esfuerzoDe(flojo) < esfuerzoDe(m)) {
        dejarCabeza(flojo);
        if (m->estado == ICompPeloton::CUERPO && numCabeza < a.maxCiclistasCabeza)
            entrarEnCabeza(m);
        tomarElRelevo(m);
        return;
    }
    if (numCabeza >= a.maxCiclistasCabeza) {
        ICompPeloton* debil = nullptr;
        int minimo = FUERZA_INICIAL_CABEZA;
        for (int i = hayLider ? 1 : 0; i < numCabeza; ++i) {
            ICompPeloton* h = orden[static_cast<size_t>(i)];
            if (h->fuerza < minimo) {
                minimo = h->fuerza;
                debil = h;
            }
        }
        if (m->fuerza < 0 || tickComportamientos() - m->tickFuerza > a.tiempoRecalculoVc)
            refrescarFuerza(m);
        if (!debil || m->fuerza <= minimo)
            return;
        dejarCabeza(debil);
        if (m->estado != ICompPeloton::CUERPO)
            return; // drawn as the replacement
    }
    entrarEnCabeza(m);
    if (enLlano())
        tomarElRelevo(m);
}

void GCompPeloton::entrarEnCabeza(ICompPeloton* m)
{
    if (numCabeza >= static_cast<int>(orden.size()))
        return;
    auto it = std::find(orden.begin(), orden.end(), m);
    const int pos = static_cast<int>(it - orden.begin());
    std::swap(orden[static_cast<size_t>(pos)], orden[static_cast<size_t>(numCabeza)]);
    m->aCabeza();
    ++numCabeza;
    --numCuerpo;
    colocar(std::min(pos, numCabeza - 1), std::max(pos, numCabeza - 1) + 1);
}

bool GCompPeloton::enLlano() const
{
    return !grupo || grupo->pendiente() < PENDIENTE_EMPINADA;
}

float GCompPeloton::esfuerzoDe(const ICompPeloton* m)
{
    return m->ciclista->getEstadoFisico().esfuerzoObjetivo;
}

ICompPeloton* GCompPeloton::masFlojoDeCabeza() const
{
    ICompPeloton* flojo = nullptr;
    const int n = std::min(numCabeza, static_cast<int>(orden.size()));
    for (int i = hayLider ? 1 : 0; i < n; ++i) {
        ICompPeloton* h = orden[static_cast<size_t>(i)];
        if (!flojo || esfuerzoDe(h) < esfuerzoDe(flojo))
            flojo = h;
    }
    return flojo;
}

void GCompPeloton::tomarElRelevo(ICompPeloton* m)
{
    ICompPeloton* lider = getLider();
    if (!lider || m->estado != ICompPeloton::CABEZA || esfuerzoDe(lider) >= esfuerzoDe(m))
        return;
    const auto fin = orden.begin() + std::min(numCabeza, static_cast<int>(orden.size()));
    const auto it = std::find(orden.begin(), fin, m);
    if (it == fin)
        return;
    std::iter_swap(orden.begin(), it);
    m->hacerLider();
    lider->aCabeza();
    colocar(0, numCabeza);
}

void GCompPeloton::dejarCabeza(ICompPeloton* m)
{
    const TAjustesPeloton& a = ajustes();
    if (!m || std::find(orden.begin(), orden.end(), m) == orden.end())
        return;
    if (numCabeza <= a.ciclistasCabeza && numCuerpo < 1)
        return;
    if (m->estado == ICompPeloton::COLA) {
        m->aCuerpo();
        --numCola;
        ++numCuerpo;
        return;
    }
    if (m->estado == ICompPeloton::LIDER) {
        rotarCabeza();
        if (orden.front() == m)
            return;
    }
    if (m->estado != ICompPeloton::CABEZA)
        return;
    const int cuerpoAntes = numCuerpo;
    quitarDeOrden(m);
    orden.push_back(m);
    m->aCuerpo();
    if (numCabeza > a.ciclistasCabeza) {
        --numCabeza;
        ++numCuerpo;
    } else {
        const int candidatos = std::min(cuerpoAntes, MAX_CANDIDATOS_CABEZA);
        const int hueco = numCabeza - 1; // the last head place, now the first body place
        const int elegido = hueco + aleatorioIA().siguiente() % candidatos;
        std::rotate(orden.begin() + hueco, orden.begin() + elegido, orden.begin() + elegido + 1);
        orden[static_cast<size_t>(hueco)]->aCabeza();
    }
    colocar(0, static_cast<int>(orden.size()));
}

void GCompPeloton::irACola(ICompPeloton* m)
{
    if (!m || m->estado != ICompPeloton::CUERPO)
        return;
    m->aCola();
    --numCuerpo;
    ++numCola;
}

int GCompPeloton::filaDeCola(const VectorIA<CCiclista*>& miembros, int ciclistas)
{
    if (ciclistas < 1 || static_cast<size_t>(ciclistas) > miembros.size())
        return -1;
    // The rows' k-th largest, the riders on one row each counted.
    VectorIA<int> filas;
    filas.reserve(miembros.size());
    for (const CCiclista* c : miembros)
        filas.push_back(c->fila);
    const auto k = filas.begin() + (ciclistas - 1);
    std::nth_element(filas.begin(), k, filas.end(), std::greater<>());
    return std::max(*k, -1);
}

void GCompPeloton::intentarCorte()
{
    const TAjustesPeloton& a = ajustes();
    if (!grupo || grupo->numMiembros() < a.ciclistasCorte)
        return;
    // Up a steep climb the bunch is tried wherever and whenever it stands: it splits where riders cannot hold on, and
    // what is left splits again, not at a spot nor after a wait.
    const float pendiente = grupo->pendiente();
    const bool empinada = pendiente >= a.corteEmpinado || corteSubidaMeta();
    CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    // A climb-free road's finale strings the bunch out at its sprinters' teams' pace: riders lose the wheel all the
    // way to the last km, not only at the usual spacing of the tries.
    const bool finalLlano = a.ciclistasCorteLlano > 0 && pendiente < PENDIENTE_PIE_SUBIDA && llanoSinRampa(e) &&
                            kmFinalLlanoRapido(e, *grupo) >= 0.0f;
    const int espaciado = finalLlano ? DIVISOR_CORTE_FINAL_LLANO : 1;
    if (ultimoCalculo - tickCorte < a.tiempoCorte / espaciado && !empinada)
        return;
    if (!e || !grupo->tabla)
        return;
    const CGroupManager& gm = e->getGroupManager();
    const int n = grupo->numero;
    if (n > 0 && n - 1 < gm.numGrupos()) {
        if (gm.descriptores()[static_cast<size_t>(n - 1)].hueco < a.tiempoGuarda)
            return;
    } else if (n == 0 && gm.numGrupos() > 2 && gm.descriptores().front().hueco < a.tiempoGuarda) {
        return;
    }
    const int x = grupo->tabla->puntoAbsoluto(grupo->POS);
    const CVigilanteEtapa* v = e->getVigilante();
    int meta = -1, tipoMeta = -1, llegada = -1;
    for (int i = 0; v && i < v->numMetas(); ++i) {
        const TMetaVigilada& m = v->getMeta(i);
        if (m.punto > x && meta < 0) {
            meta = m.punto;
            tipoMeta = m.tipo;
        }
        if (m.tipo == LLEGADA)
            llegada = m.punto;
    }
    // A climb's summit is no line to contest: a short steep climb splits the bunch right up to it, away from the
    // finish.
    const bool cima = tipoMeta >= PUERTO_CATEGORIA_ESPECIAL && tipoMeta <= PUERTO_DE_CUARTA &&
                      (llegada < 0 || x + DISTANCIA_META_SIN_CORTE < llegada);
    const int sinCorte = finalLlano && meta == llegada ? DISTANCIA_LLEGADA_SIN_CORTE_LLANO : DISTANCIA_META_SIN_CORTE;
    if (meta < 0 || (x + sinCorte >= meta && !cima))
        return;
    // A bunch splits at the foot of a climb: the first try on a rise comes at once, whatever the road since the last.
    const bool enSubida = pendiente >= PENDIENTE_PIE_SUBIDA;
    if (!enSubida)
        corteEnSubida = false;
    if (x < ultimoCorte + a.distanciaCorte / espaciado && !(enSubida && !corteEnSubida) && !empinada)
        return;
    corteEnSubida = enSubida;
    ultimoCorte = x;
    ++intentosCorte;
    const float modPendiente = pendiente > 0.0f ? pendiente * a.corteModPendiente : 0.0f;
    const float ritmo = grupo->nav.modo != NORMAL ? grupo->nav.RITMO_F : grupo->nav.RTM;
    const float modRitmo = ritmo > 1.0f ? (ritmo - 1.0f) * 10.0f * a.corteModRitmo : 0.0f;
    const float p = (a.pBaseCorte + modPendiente + modRitmo) * static_cast<float>(grupo->numMiembros()) /
                    static_cast<float>(a.corteFactorTamanio);
    const double u = static_cast<double>(aleatorioIA().siguiente()) / MODULO_ALEATORIO * 100.0;
    if (u >= static_cast<double>(p))
        return;
    // On a climb-free road the bunch strings out from its tail: the riders who lose the wheel are at the back, and a
    // cut leaves a few dozen behind, not half the bunch.
    int filaCola = -1;
    if (a.ciclistasCorteLlano > 0 && !empinada && llanoSinRampa(e) && grupo->numMiembros() > a.ciclistasCorteLlano) {
        filaCola = filaDeCola(grupo->miembros, a.ciclistasCorteLlano);
    }
    CCiclista* debil = nullptr;
    int minimo = FUERZA_INICIAL_CORTE;
    for (CCiclista* c : grupo->miembros) {
        if (c->propio || c->fila < filaCola)
            continue;
        const int f = c->getEstadoFisico().fuerzaCorte();
        if (f < minimo) {
            minimo = f;
            debil = c;
        }
    }
    if (empinada) {
        if (a.corteEmpinadoTodos == 2 && !aguantaAlDia)
            return; // who holds the pace is not known here: a flag from another moment would place the cut
        // The first rider of the body who cannot hold the pace: the bunch splits in front of him, not at a draw.
        const ICompPeloton* suelto = nullptr;
        for (auto it = orden.begin() + std::min(numCabeza, static_cast<int>(orden.size())); it != orden.end(); ++it)
            if (!(*it)->aguantaSubida && !(*it)->ciclista->propio &&
                (!suelto || (*it)->ciclista->fila < suelto->ciclista->fila))
                suelto = *it;
        if (!suelto)
            return;
        debil = suelto->ciclista;
    }
    if (!debil)
        return;
    const int fila = debil->fila - FILAS_DELANTE_DEL_CORTE;
    bool detras = false, delante = false;
    for (const CCiclista* c : grupo->miembros) {
        detras = detras || c->fila > fila + FILAS_ALREDEDOR_CORTE;
        delante = delante || c->fila < fila - FILAS_ALREDEDOR_CORTE;
    }
    if (!detras || !delante || fila <= 0)
        return;
    const VectorIA<CCiclista*> avisados = grupo->miembros;
    for (CCiclista* c : avisados)
        c->cerebro.getReacciones().unirseACorte(fila);
    tickCorte = ultimoCalculo;
    ++cortesAnunciados;
}
