/*
 * Owns the road's groups and keeps them sorted by the absolute road point of their heads, rearmost
 * first, with each group's numero equal to its index. An update advances each head on ticks that
 * divide by its ticks per step and drifts riders a lane at random. It then lays members back
 * behind the head by row, re-sorts, and only after that removes the groups scheduled for removal.
 */
#include "race_ai/group_manager.h"

#include <algorithm>
#include <cmath>

#include "race_ai/aleatorio_ia.h"
#include "race_ai/bus_eventos_ia.h"
#include "race_ai/ciclista.h"
#include "race_ai/grupo.h"
#include "race_ai/init_file.h"
#include "race_ai/tabla_recorrido.h"

namespace {
constexpr const char* CLAVE_ALARMA_FUSION = "gm_alarma_fusion";
constexpr const char* CLAVE_REFERENCIA_SEPARACION = "gm_referencia_separacion";
}  // namespace

CGroupManager::CGroupManager(const CInitFile* fichero, const CTablaRecorrido& tabla) : tabla_(tabla) {
    if (fichero) {
        // A key missing from the file reads as -1 and still replaces the default; only with no
        // file do 40 and 80 stay.
        alarmaFusion_ = fichero->getInt(CLAVE_ALARMA_FUSION);
        referenciaSeparacion_ = fichero->getInt(CLAVE_REFERENCIA_SEPARACION);
    }
}

CGroupManager::~CGroupManager() = default;

CGrupo* CGroupManager::crearGrupo(int segmento, int punto, float velocidad, int filas) {
    auto g = std::make_unique<CGrupo>();
    g->cabeza = tabla_.mover({segmento, 0}, punto);
    g->cola = g->cabeza;
    g->referencia = g->cabeza;
    g->longitud = filas;
    g->velocidad = velocidad;
    // Whole road points per step: 18 km/h is one point per 100-ms step.
    g->velocidadPuntos = std::max(0, static_cast<int>(std::lround(velocidad / 18.0f)));
    g->velocidadTicks = 1;
    CGrupo* p = g.get();
    DescriptorGrupo d;
    d.grupo = std::move(g);
    descriptores_.push_back(std::move(d));
    // The group is sorted into place before the creation event goes out, so listeners already see
    // its final numero.
    ordenar();
    busEventosIA().publicar(std::make_shared<CEventoGrupo>(CREACION_GRUPOS, p));
    return p;
}

void CGroupManager::colocar(CGrupo* g, CCiclista* c, int carril, int fila, int tick) {
    g->agregar(c, carril, fila);
    situar(*g, tick);
}

void CGroupManager::eliminarGrupo(CGrupo* g) {
    auto it = std::find_if(descriptores_.begin(), descriptores_.end(),
                           [g](const DescriptorGrupo& d) { return d.grupo.get() == g; });
    if (it == descriptores_.end()) return;
    // The event is published while the group is still owned, before its riders are unlinked and it
    // is destroyed.
    busEventosIA().publicar(std::make_shared<CEventoGrupo>(ELIMINACION_GRUPO, g));
    for (CCiclista* c : g->miembros)
        if (c->grupo == g) c->grupo = nullptr;
    descriptores_.erase(it);
    numerar();
}

void CGroupManager::update(int tick) {
    for (DescriptorGrupo& d : descriptores_) {
        CGrupo& g = *d.grupo;
        if (tick % std::max(1, g.velocidadTicks) == 0) g.cabeza = tabla_.mover(g.cabeza, g.velocidadPuntos);
        // Riders drift across the road; the draws follow group and member order.
        for (CCiclista* c : g.miembros) {
            const int paso = aleatorioIA().siguiente() % 3 - 1;
            c->carril = std::clamp(c->carril + paso, 0, NUM_CARRILES - 1);
        }
        situar(g, tick);
    }
    ordenar();
    // Removals wait until the loop is over, because eliminarGrupo erases from the vector being
    // walked.
    for (CGrupo* g : pendientes_) eliminarGrupo(g);
    pendientes_.clear();
}

void CGroupManager::situar(CGrupo& g, int tick) {
    int ultimaFila = 0;
    g.referencia = g.cabeza;
    for (CCiclista* c : g.miembros) {
        // Rows count back from the head: row 0 stands on the head, row 3 three road points behind
        // it.
        const TPosicionTramo p = tabla_.mover(g.cabeza, -c->fila);
        c->gpos = {c->carril, p.desplazamiento, p.segmento};
        c->registro = {p.segmento, c->carril, p.desplazamiento, 0.0f, 1};
        c->tickMovimiento = tick;
        ultimaFila = std::max(ultimaFila, c->fila);
    }
    // The tail is the deepest occupied row, found in the same pass.
    g.cola = tabla_.mover(g.cabeza, -ultimaFila);
}

void CGroupManager::vaciar() {
    descriptores_.clear();
    pendientes_.clear();
}

CGrupo* CGroupManager::getGrupo(int i) const {
    return i >= 0 && i < numGrupos() ? descriptores_[static_cast<size_t>(i)].grupo.get() : nullptr;
}

int CGroupManager::distancia(const TPosicionTramo& a, const TPosicionTramo& b) const {
    return tabla_.puntoAbsoluto(b) - tabla_.puntoAbsoluto(a);
}

void CGroupManager::ordenar() {
    // Insertion sort: the list is nearly in order every step, and a step must not allocate.
    for (size_t i = 1; i < descriptores_.size(); ++i) {
        const int cabeza = tabla_.puntoAbsoluto(descriptores_[i].grupo->cabeza);
        for (size_t j = i; j > 0 && tabla_.puntoAbsoluto(descriptores_[j - 1].grupo->cabeza) > cabeza; --j)
            std::swap(descriptores_[j - 1], descriptores_[j]);
    }
    numerar();
}

void CGroupManager::numerar() {
    for (size_t i = 0; i < descriptores_.size(); ++i) descriptores_[i].grupo->numero = static_cast<int>(i);
}
