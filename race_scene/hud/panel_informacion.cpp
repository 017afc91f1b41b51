#include "race_scene/hud/panel_informacion.h"

#include "gui/gestor_controles.h"

CPanelInformacion::CPanelInformacion(CInterfazCarrera* hud, const CInterfazContextoCarrera*) : hud_(hud)
{
}

CPanelInformacion::~CPanelInformacion()
{
    if (CGestorControles* gui = CGestorControles::instancia())
        gui->destruirGrupo(kGrupo);
}

void CPanelInformacion::alActivar()
{
    if (CGestorControles* gui = CGestorControles::instancia())
        gui->mostrarGrupo(kGrupo);
}

void CPanelInformacion::alDesactivar()
{
    if (CGestorControles* gui = CGestorControles::instancia())
        gui->ocultarGrupo(kGrupo);
}
