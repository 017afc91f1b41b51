#include "race_scene/hud/panel_equipo.h"

#include "gui/gestor_controles.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/spine/motor_ia.h"
#include "race_scene/hud/interfaz_carrera.h"
#include "race_scene/sound/eventos_sonido.h"

namespace {

// The first opening sound event of each race kind (stage races by kind 1 to 3), then the one of every other race.
constexpr int kPanelEquipoAperturaTipo1 = 87;
constexpr int kPanelEquipoAperturaTipo2 = 44;
constexpr int kPanelEquipoAperturaTipo3 = 66;
constexpr int kPanelEquipoAperturaOtra = 108;

} // namespace

CPanelEquipo::CPanelEquipo(CInterfazCarrera* hud, const CInterfazContextoCarrera*) : hud_(hud)
{
}

CPanelEquipo::~CPanelEquipo()
{
    if (CGestorControles* gui = CGestorControles::instancia())
        gui->destruirGrupo(kGrupo);
}

void CPanelEquipo::procesarEvento(CEventoControl*)
{
}

void CPanelEquipo::dibujar()
{
    if (CEventosSonido* eventos = hud_ != nullptr ? hud_->getEventos() : nullptr)
        eventos->actualizar();
}

void CPanelEquipo::alActivar()
{
    if (CGestorControles* gui = CGestorControles::instancia())
        gui->mostrarGrupo(kGrupo);
}

void CPanelEquipo::alDesactivar()
{
    if (CGestorControles* gui = CGestorControles::instancia())
        gui->ocultarGrupo(kGrupo);
}

void CPanelEquipo::setEquipoJugador(int equipo)
{
    const CEstadoCarrera* estado = motorIA().getEstado();
    if (estado != nullptr && equipo >= 0 && equipo < estado->numEquipos())
        equipoJugador_ = equipo;
}

void CPanelEquipo::anunciarEtapa(const CInterfazContextoCarrera* contexto)
{
    CEventosSonido* eventos = hud_ != nullptr ? hud_->getEventos() : nullptr;
    if (contexto == nullptr || eventos == nullptr || !sonidos_)
        return;
    const int etapa = contexto->getEtapaActual();
    int evento = kPanelEquipoAperturaOtra;
    switch (contexto->getTipoCarrera()) {
    case 1:
        evento = kPanelEquipoAperturaTipo1 + etapa;
        break;
    case 2:
        evento = kPanelEquipoAperturaTipo2 + etapa;
        break;
    case 3:
        evento = kPanelEquipoAperturaTipo3 + etapa;
        break;
    default:
        break;
    }
    eventos->reproducir(evento, CEventosSonido::kEncolar);
}
