#pragma once
// The race HUD's stage panel: a title line (stage, route, length) and the stage's altitude profile with an icon per
// climb, intermediate sprint, feed zone and time check, an indicator per group of the race and one for what the
// cameras follow. Shown while the race is paused or in fast mode. Two switches make attack and group-join messages
// alert the player. It works on control group 8 of the race's GUI script.
#include <memory>

#include "frame/tarea_interfaz.h"
#include "gui/evento_control.h"

class CControl;
class CEstadoCarrera;
class CInterfazCarrera;
class CInterfazContextoCarrera;
class CSeleccionHud;
class GrafPerfil;

// A piece of the HUD's icon sheet and where it sits against its profile distance.
struct TIconoPerfil {
    int ancho, alto;
    int u, v;
    int dx, dy;
};

// The icons of a stage profile: by route-event kind (1 to 6: the climbs from special to fourth category, the
// intermediate sprint), the feed zone and the time check; the label heights above the line of the climbs of kinds 1
// to 4 and of kinds 5 and 6.
struct TIconosPerfilEtapa {
    const char* fichero;
    TIconoPerfil porTipo[6];
    TIconoPerfil avituallamiento;
    TIconoPerfil crono;
    int alturaEtiquetaPuerto;
    int alturaEtiquetaMenor;
    // Without names the route events show their icons alone (the orders panel's small profile).
    bool nombres = true;
};

// The stage panel's icons, and its position and group indicators (frames 0 any group, 1 the followed group, 2 the
// overall leader's).
const TIconosPerfilEtapa& iconosPanelEtapa();
const TIconoPerfil& iconoPosicionEtapa();
const TIconoPerfil& iconoGrupoEtapa(int frame);

// The profile of the context's stage built into the graph with those icons: points, route-event icons and names,
// the final point, feed zones and time checks, and the scales (lowest altitude at most -300, highest at least 2500,
// and 20 m of room over every point). The end of the last route event in metres (0 without route events).
float construirPerfilEtapa(GrafPerfil& perfil, const CInterfazContextoCarrera& contexto,
    const TIconosPerfilEtapa& iconos);

// One indicator per group of the race on a stage profile, kept in step with the groups (added from `primero` on, or
// the last ones removed, so that `cuantos` is their number), each moved to its group's place on the road less
// `origen` (past `fin`, at fin - 0.01) with frame 2 for the leader's group, 1 for the followed one, 0 any other.
// Whether the followed group was placed, and where in `posicionSeguido`.
bool moverIndicadoresGrupos(GrafPerfil& perfil, CEstadoCarrera& estado, int& primero, int& cuantos, float origen,
    float fin, int seguido, int lider, float& posicionSeguido);

class CPanelEtapa : public CTareaInterfaz, public CEscuchaControl {
public:
    static constexpr int kGrupo = 8;
    static constexpr int kTitulo = 1010;
    static constexpr int kPerfil = 1110;
    static constexpr int kAvisoAtaques = 1560;
    static constexpr int kAvisoFusiones = 1570;
    static constexpr const char* kFuenteEtiquetas = "ocr10.dat";

    explicit CPanelEtapa(CSeleccionHud* hud);
    // The race HUD's panel: it asks the HUD itself.
    CPanelEtapa(CInterfazCarrera* hud, const CInterfazContextoCarrera* contexto);
    ~CPanelEtapa() override;

    // The two alert switches.
    void procesarEvento(CEventoControl* evento) override;
    // The group indicators and the position indicator, once a frame while active.
    void dibujar() override;
    void dibujarDespues() override {}
    void dibujarTercerPase() override {}
    void alActivar() override;
    void alDesactivar() override;

    // The title and the profile, once.
    void construir();

    float getFinPerfil() const { return finPerfil_; }
    float getOrigenCarretera() const { return origenCarretera_; }
    int getMarcador() const { return marcador_; }
    bool getHayLider() const { return hayLider_; }
    int getLider() const { return lider_; }
    int getPrimerMarcador() const { return primerMarcador_; }
    int getNumMarcadores() const { return numMarcadores_; }

private:
    CPanelEtapa(std::unique_ptr<CSeleccionHud> propia);

    void construirTitulo(const CInterfazContextoCarrera& contexto);
    void marcadoresGrupos(CEstadoCarrera& estado);

    CSeleccionHud* hud_;
    GrafPerfil* perfil_ = nullptr;
    CControl* titulo_ = nullptr;
    float finPerfil_ = 0.0f;
    float origenCarretera_ = 0.0f;
    int marcador_ = -1;
    // The overall leader's rider id; none on the first stage, whatever the ids of the riders.
    bool hayLider_ = false;
    int lider_ = 0;
    int primerMarcador_ = -1;
    int numMarcadores_ = 0;
    // Where the followed group was drawn last; the position indicator stays there while no group is followed.
    float posicionSeguido_ = 0.0f;
    // The HUD interface this panel made for itself, when built by the HUD.
    std::unique_ptr<CSeleccionHud> propia_;
};
