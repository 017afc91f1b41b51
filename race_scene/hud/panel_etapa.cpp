#include "race_scene/hud/panel_etapa.h"

#include "gui/gestor_controles.h"

CPanelEtapa::CPanelEtapa(CInterfazCarrera* hud, const CInterfazContextoCarrera*) : hud_(hud)
{
}

CPanelEtapa::~CPanelEtapa()
{
    if (CGestorControles* gui = CGestorControles::instancia())
        gui->destruirGrupo(kGrupo);
}

void CPanelEtapa::alActivar()
{
    // Behind the other panels: it fills the screen's middle while the scene is frozen.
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
