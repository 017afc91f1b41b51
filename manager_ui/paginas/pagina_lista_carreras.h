#pragma once
// The race calendar: every race of the season in "CARRERAS", the player's races in "CARR_ELEGIDAS", the race of the
// day (or the next one) highlighted at the top; "Inscribir" enters the player's team in the selected races and
// explains the refusals one message box after another; "Info" (or a double click) and "Result" lead to a race's
// information and standings.
#include <vector>

#include "manager_ui/paginas/pagina_manager.h"

class CCarrera;
class Multilista;

class CPaginaListaCarreras : public CPaginaManager {
public:
    static constexpr const char* kRuta = "scripts/manager/ListaCarreras.sb";
    static constexpr const char* kRutaIndEtapa = "scripts/manager/IndEtapa.sb";
    static constexpr const char* kRutaInfoCarrera = "scripts/manager/InfoCarrera.sb";
    // The column of "CARRERAS" whose value is the race id.
    static constexpr int kColumnaId = 2;

    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    void onEvento(const CEventoControl& evento) override;
    // Each message box closing opens the next refusal: the race in progress, then the finished races, the last
    // selected first.
    void onResultadoDialogo(CValorPantalla resultado, int contexto) override;

    // The refusals still to explain, by race id.
    int getIdCarreraEnCurso() const { return idEnCurso_; }
    const std::vector<int>& getIdsTerminadas() const { return idsTerminadas_; }

private:
    void rellenarElegidas();
    void inscribir();
    // The race of that row of "CARRERAS"; null for a row or race that does not exist.
    const CCarrera* carreraDeFila(int fila) const;
    // The race of the only selected row; null with none or several selected.
    const CCarrera* carreraSeleccionada() const;
    void mensajeCarrera(const CCarrera* carrera, const char* codigo);

    Multilista* carreras_ = nullptr;
    Multilista* elegidas_ = nullptr;
    // Ids, not pointers: the career may be restarted or loaded between two visits.
    std::vector<int> idsTerminadas_;
    int idEnCurso_ = -1;
};
