#pragma once
// The race HUD's information panel: what the race cameras follow, described. The shown rider (name, team, his
// standings and the riders of his group), the followed group (number, speed, riders, distance to go, gradient) or
// the selected checkpoint (place, label, riders passed and their times), by the HUD's follow mode. It works on
// control group 6 of the race's GUI script; the key '2' toggles it.
#include <memory>
#include <string>
#include <vector>

#include "frame/tarea_interfaz.h"
#include "gui/evento_control.h"

class CControl;
class CEstadoCarrera;
class CGrupo;
class CInterfazCarrera;
class CInterfazContextoCarrera;
class CRatonCarrera;
class CSeleccionHud;
class Multilista;

class CPanelInformacion : public CTareaInterfaz, public CEscuchaControl {
public:
    static constexpr int kGrupo = 6;
    static constexpr int kTitulo = 1010;
    static constexpr int kSubtitulo = 1020;
    static constexpr int kTexto = 1030;
    static constexpr int kBotonLista = 1040;
    static constexpr int kMarco = 2000;
    static constexpr int kLista = 2100;

    // The list frame starts hidden.
    explicit CPanelInformacion(CSeleccionHud* hud);
    // The race HUD's panel: it asks the HUD itself.
    CPanelInformacion(CInterfazCarrera* hud, const CInterfazContextoCarrera* contexto);
    ~CPanelInformacion() override;

    // The list button and a row click.
    void procesarEvento(CEventoControl* evento) override;
    // The readout of the follow mode, once a frame while active.
    void dibujar() override;
    void dibujarDespues() override {}
    void dibujarTercerPase() override {}
    void alActivar() override;
    void alDesactivar() override;

    // Empties the list and appends the group's riders: place in the group, name (the rider's number as the cell's
    // value), the first three letters of his team; the shown rider's row selected and scrolled into view.
    static void llenarListaGrupo(Multilista* lista, const CGrupo* grupo, int mostrado);
    // "h:mm:ss " (with the trailing blank) of a race time in milliseconds; a negative time reads as 0.
    static std::string formatearTiempo(int ms);

    bool getListaOculta() const { return listaOculta_; }
    bool getDesplazar() const { return desplazar_; }
    // The id of the group whose riders the rider readout listed last; -1 for none.
    int getGrupoListado() const { return grupoListado_; }

private:
    CPanelInformacion(std::unique_ptr<CSeleccionHud> propia);

    void lecturaCiclista(CEstadoCarrera* estado);
    void lecturaGrupo(CEstadoCarrera* estado);
    void lecturaMeta(CEstadoCarrera* estado);
    void escribirCiclista(const CEstadoCarrera& estado, int ciclista);
    // The rider's list refilled with his group; false when he has none.
    bool listarGrupoDe(const CEstadoCarrera& estado, int ciclista);
    void listarGrupo(const CGrupo* grupo, int mostrado);
    void listarPasos(const CEstadoCarrera& estado, int meta);
    void vaciarLista();
    void escribir(CControl* control, const std::string& texto);

    CControl* titulo_ = nullptr;
    CControl* subtitulo_ = nullptr;
    CControl* texto_ = nullptr;
    CControl* marco_ = nullptr;
    Multilista* lista_ = nullptr;
    bool listaOculta_ = true;
    CSeleccionHud* hud_;
    CRatonCarrera* seleccion_;
    int ciclista_ = -1;
    int grupo_ = -1;
    bool refrescarLista_ = true;
    std::vector<int> idsLista_;
    int modoAnterior_ = -1;
    bool desplazar_ = true;
    bool cambioModo_ = false;
    int meta_ = -1;
    int pasos_ = -1;
    // By the group's id: a group that merges away is freed, and its id is never reused within a race.
    int grupoListado_ = -1;
    // The HUD interface this panel made for itself, when built by the HUD.
    std::unique_ptr<CSeleccionHud> propia_;
};
