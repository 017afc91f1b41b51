// The race stage panel cuts its icons from the interface sheet: every rectangle it cuts is an icon the art
// generator draws there, whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "race_scene/hud/panel_etapa.h"
#include "tools/generador_controles.h"

namespace {

// The sheet's icon drawn exactly at that rectangle; null when none is.
const IconoInterfaz* iconoEnHoja(const TIconoPerfil& i)
{
    for (const IconoInterfaz& h : iconosInterfaz())
        if (h.x == i.u && h.y == i.v && h.ancho == i.ancho && h.alto == i.alto)
            return &h;
    return nullptr;
}

} // namespace

TEST(IconosPanelEtapa, EveryIconTheStagePanelCutsIsOnTheInterfaceSheet)
{
    const TIconosPerfilEtapa& iconos = iconosPanelEtapa();
    EXPECT_EQ(std::string(iconos.fichero), kFicheroIconos);
    const struct {
        const char* nombre; // the sheet's name for it
        const TIconoPerfil& icono;
    } casos[] = {
        {"montana_especial", iconos.porTipo[0]},
        {"montana_1", iconos.porTipo[1]},
        {"montana_2", iconos.porTipo[2]},
        {"montana_3", iconos.porTipo[3]},
        {"montana_4", iconos.porTipo[4]},
        {"sprint", iconos.porTipo[5]},
        {"avituallamiento", iconos.avituallamiento},
        {"control_tiempo", iconos.crono},
        {"posicion", iconoPosicionEtapa()},
        {"grupo_0", iconoGrupoEtapa(0)},
        {"grupo_1", iconoGrupoEtapa(1)},
        {"grupo_2", iconoGrupoEtapa(2)},
    };
    for (const auto& c : casos) {
        const IconoInterfaz* h = iconoEnHoja(c.icono);
        ASSERT_NE(h, nullptr) << c.nombre;
        EXPECT_EQ(std::string(h->nombre), c.nombre);
    }
}
