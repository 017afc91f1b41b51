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
#include "race_scene/hud/panel_etapa.h"
#include "race_scene/riders/raton_carrera.h"

namespace {

constexpr const char* kIconosPerfilEquipo = "gfx/controles/interface02.tga";
// The 9 x 9 icons of the route events by kind (special-category to fourth-category climbs, intermediate sprint), the
// feed zone and the time check; no names.
const TIconosPerfilEtapa kIconosRutaEquipo = {
    kIconosPerfilEquipo,
    {
        {9, 9, 36, 243, -4, 10},
        {9, 9, 27, 243, -4, 10},
        {9, 9, 18, 243, -4, 10},
        {9, 9, 9, 243, -4, 10},
        {9, 9, 0, 243, -4, 10},
        {9, 9, 54, 243, -4, 10},
    },
    {9, 9, 45, 243, -4, 10},
    {9, 9, 63, 243, -4, 10},
    0,
    0,
    false,
};

} // namespace

void CPanelEquipo::construirPerfil()
{
    const CInterfazContextoCarrera* contexto = hud_ ? hud_->getContexto() : nullptr;
    if (perfil_ == nullptr || contexto == nullptr)
        return;
    numMarcadores_ = 0;
    finPerfil_ = construirPerfilEtapa(*perfil_, *contexto, kIconosRutaEquipo);
    marcador_ = perfil_->agregarIcono(kIconosPerfilEquipo, 10, 10, 175, 83, 0, 1, -5, 22);
    const CEstadoCarrera* e = estado();
    const CVigilanteEtapa* vigilante = e != nullptr ? e->getVigilante() : nullptr;
    origenCarretera_ = vigilante != nullptr && vigilante->numMetas() > 0
                           ? static_cast<float>(vigilante->getMeta(0).punto) * 0.5f
                           : 0.0f;
}

void CPanelEquipo::actualizarIndicadores()
{
    CEstadoCarrera* e = estado();
    if (perfil_ == nullptr || e == nullptr || hud_ == nullptr)
        return;
    float posicionSeguido = 0.0f;
    const bool hayPosicion = moverIndicadoresGrupos(*perfil_, *e, primerMarcador_, numMarcadores_, origenCarretera_,
        finPerfil_, hud_->grupoSeguido(), grupoDelLider(), posicionSeguido);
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
