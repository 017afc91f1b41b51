// The orders panel's stage profile: the stage's route events as a silhouette with a small icon for every climb,
// intermediate sprint, feed zone and time check, one indicator per group of the race and the indicator of what the
// cameras follow.
#include <algorithm>

#include "gui/graf_perfil.h"
#include "race_ai/referee/vigilante_etapa.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/spine/motor_ia.h"
#include "race_scene/hud/panel_equipo.h"
#include "race_scene/hud/panel_equipo_ids.h"
#include "race_scene/riders/raton_carrera.h"

namespace {

constexpr const char* kIconosPerfilEquipo = "gfx/controles/interface02.tga";
constexpr int kLadoIconoPerfilEquipo = 9;
constexpr int kVIconoPerfilEquipo = 243;
// The u of the 9 x 9 icon of a route-event kind: special-category climb (1), first- to fourth-category climbs
// (2 to 5), intermediate sprint (6); -1 for a kind without an icon.
int uIconoPerfilEquipo(int tipo)
{
    constexpr int u[] = {-1, 36, 27, 18, 9, 0, 54};
    return tipo >= 1 && tipo <= 6 ? u[tipo] : -1;
}
constexpr int kUAvituallamientoPerfilEquipo = 45;
constexpr int kUCronoPerfilEquipo = 63;
// Group indicators: frame 0 any group, 1 the followed one, 2 the overall leader's.
constexpr int kUGrupoPerfilEquipo[3] = {208, 202, 196};
constexpr int kVGrupoPerfilEquipo = 61;
constexpr int kLadoGrupoPerfilEquipo = 6;
constexpr int kLimiteBajoPerfilEquipo = -300;
constexpr int kLimiteAltoPerfilEquipo = 2500;

} // namespace

void CPanelEquipo::construirPerfil()
{
    const CInterfazContextoCarrera* contexto = hud_ ? hud_->getContexto() : nullptr;
    if (perfil_ == nullptr || contexto == nullptr)
        return;
    perfil_->borrar();
    numMarcadores_ = 0;
    int minimo = kLimiteBajoPerfilEquipo;
    int maximo = kLimiteAltoPerfilEquipo;
    const int n = contexto->numTramos();
    int fin = 0;
    int alturaFin = 0;
    for (int i = 0; i < n; ++i) {
        int inicio = 0;
        int final = 0;
        int a0 = 0;
        int a1 = 0;
        if (!contexto->getKilometrosTramo(i, &inicio, &final) || !contexto->getAlturasTramo(i, &a0, &a1))
            continue;
        perfil_->agregarPunto(inicio, a0);
        if (const int u = uIconoPerfilEquipo(contexto->getTipoTramo(i)); u >= 0)
            perfil_->agregarIcono(kIconosPerfilEquipo, kLadoIconoPerfilEquipo, kLadoIconoPerfilEquipo, u,
                kVIconoPerfilEquipo, final, 1, -4, 10);
        minimo = std::min(minimo, a0);
        maximo = std::max(maximo, a0 + 20);
        fin = final;
        alturaFin = a1;
    }
    if (n > 0) {
        perfil_->agregarPunto(fin, alturaFin);
        minimo = std::min(minimo, alturaFin);
        maximo = std::max(maximo, alturaFin + 20);
    }
    finPerfil_ = static_cast<float>(fin);
    for (int i = 0; i < contexto->numAvituallamientos(); ++i)
        perfil_->agregarIcono(kIconosPerfilEquipo, kLadoIconoPerfilEquipo, kLadoIconoPerfilEquipo,
            kUAvituallamientoPerfilEquipo, kVIconoPerfilEquipo, contexto->getAvituallamiento(i), 1, -4, 10);
    for (int i = 0; i < contexto->numCronos(); ++i)
        perfil_->agregarIcono(kIconosPerfilEquipo, kLadoIconoPerfilEquipo, kLadoIconoPerfilEquipo,
            kUCronoPerfilEquipo, kVIconoPerfilEquipo, contexto->getCrono(i), 1, -4, 10);
    marcador_ = perfil_->agregarIcono(kIconosPerfilEquipo, 10, 10, 175, 83, 0, 1, -5, 22);
    const CEstadoCarrera* e = estado();
    const CVigilanteEtapa* vigilante = e != nullptr ? e->getVigilante() : nullptr;
    origenCarretera_ = vigilante != nullptr && vigilante->numMetas() > 0
                           ? static_cast<float>(vigilante->getMeta(0).punto) * 0.5f
                           : 0.0f;
    perfil_->setEscalas(contexto->getLongitudEtapa(), minimo, maximo);
}

void CPanelEquipo::actualizarIndicadores()
{
    CEstadoCarrera* e = estado();
    if (perfil_ == nullptr || e == nullptr || hud_ == nullptr)
        return;
    CGroupManager& grupos = e->getGroupManager();
    const int k = grupos.numGrupos();
    while (numMarcadores_ < k) {
        const int icono = perfil_->agregarIcono(kIconosPerfilEquipo, kLadoGrupoPerfilEquipo, kLadoGrupoPerfilEquipo,
            kUGrupoPerfilEquipo[0], kVGrupoPerfilEquipo, 0, 1, -3, 3);
        for (int f = 1; f < 3; ++f)
            perfil_->agregarEstadoIcono(icono, kIconosPerfilEquipo, kLadoGrupoPerfilEquipo, kLadoGrupoPerfilEquipo,
                kUGrupoPerfilEquipo[f], kVGrupoPerfilEquipo, -3, 3);
        if (numMarcadores_ == 0)
            primerMarcador_ = icono;
        ++numMarcadores_;
    }
    while (numMarcadores_ > k) {
        perfil_->quitarUltimaEtiqueta();
        --numMarcadores_;
    }
    const int f = hud_->grupoSeguido();
    const int l = grupoDelLider();
    bool hayPosicion = false;
    float posicionSeguido = 0.0f;
    for (int i = 0; i < k; ++i) {
        const CGrupo* g = grupos.getGrupo(i);
        if (g == nullptr)
            continue;
        float posicion = static_cast<float>(e->getTabla().puntoAbsoluto(g->POS)) * 0.5f - origenCarretera_;
        if (posicion >= finPerfil_)
            posicion = finPerfil_ - 0.01f;
        perfil_->moverEtiqueta(primerMarcador_ + i, static_cast<int>(posicion));
        perfil_->setEstadoIcono(primerMarcador_ + i, i == l ? 2 : (i == f ? 1 : 0));
        if (i == f) {
            hayPosicion = true;
            posicionSeguido = posicion;
        }
    }
    // With no followed group the indicator stays where it was.
    if (hud_->getModoSeguimiento() == 2) {
        const int meta = CRatonCarrera::existe() ? CRatonCarrera::getInstancia()->getMetaSeleccionada() : -1;
        perfil_->moverEtiqueta(marcador_, meta >= 0 ? static_cast<int>(hud_->distanciaEtiqueta(meta)) : 0);
    } else if (hayPosicion)
        perfil_->moverEtiqueta(marcador_, static_cast<int>(posicionSeguido));
}

int CPanelEquipo::grupoDelLider() const
{
    const CEstadoCarrera* e = estado();
    if (idLider_ < 0 || e == nullptr)
        return -1;
    for (int i = 0; i < e->numCiclistas(); ++i)
        if (const CCiclista* c = e->getCiclista(i); c && c->id == idLider_)
            return c->grupo != nullptr ? c->grupo->numero : -1;
    return -1;
}
