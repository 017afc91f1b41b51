#pragma once
// The new-game screen: the player picks a team by one of the script's team buttons (named by the team's id), sees
// the team's name and its manager's, edits the manager's name and takes the team with "Continuar"; "Cargar" opens
// the load dialog, "InfoEquipo" the chosen team's card, "Abortar" reloads the career and returns to the menu.
#include "manager_ui/pantalla.h"

class CPantallaEmpezarPartida : public CPantallaComun {
public:
    static constexpr const char* kRuta = "scripts/manager/empezarPartida.sb";
    // The context the load dialog is opened with from here.
    static constexpr int kContextoCargar = 666;

    void onEvento(const CEventoControl& evento) override;
    // The load dialog closed after a load that succeeded: on to the manager's main page. Anything else stays.
    void onResultadoDialogo(CValorPantalla resultado, int contexto) override;

    // The chosen team; -1 until one is picked, and kept across visits.
    int getEquipoElegido() const { return equipo_; }

    // The team id a button name chooses: its leading decimal digits; -1 when it has none, or when they read 0 and
    // the name is not "0" itself ("0" 0, "07" 7, "12ab" 12, "ab" -1, "00" -1).
    static int idDeBoton(const char* nombre);

private:
    // Takes the chosen team under the typed name; false (a message shown when there is something to say) when
    // the career refuses.
    bool empezar();
    void elegir(int idEquipo);

    int equipo_ = -1;
};
