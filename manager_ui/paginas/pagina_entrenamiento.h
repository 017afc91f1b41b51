#pragma once
// The training page: one rider of the player's team at a time, his week plan as seven day pictures (one workout
// each) and a chart of his weekly history whose seven curves the player lights with their switches. A weekday
// button opens the workout picker; "Copiar" and "Pegar" copy a whole week to another rider.
#include <array>
#include <cstdint>

#include "manager_ui/paginas/pagina_manager.h"

class CControlGrafico;
class CProgresionCorredor;
class Grafica;
class Multilista;
class Switch;
class Texto;

// What the workout picker opens with and hands back: workout 0..5 and weekday (0 Sunday .. 6 Saturday).
struct CEleccionEntrenamiento {
    int codigo = 0;
    int dia = 0;
};

class CPaginaEntrenamiento : public CPaginaManager {
public:
    static constexpr const char* kRuta = "scripts/manager/Entrenamiento.sb";
    static constexpr const char* kRutaDialogo = "scripts/manager/dlgEntrenamientos.sb";
    static constexpr const char* kRutaFicha = "scripts/manager/dlgFichaCorredor.sb";
    static constexpr int kContextoFicha = 1;
    static constexpr int kContextoDialogo = 2;
    static constexpr int kNumSeries = 7;
    // The chart's colours (alpha, red, green, blue), one per history value.
    static const std::array<std::uint32_t, kNumSeries> kColores;

    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    void onEvento(const CEventoControl& evento) override;
    void onResultadoDialogo(CValorPantalla resultado, int contexto) override;

    int getIdCorredor() const { return idCorredor_; }
    bool getSerieEncendida(int i) const { return i >= 0 && i < kNumSeries && encendidas_[std::size_t(i)]; }
    // The chart's series of history value i.
    int getSerie(int i) const { return i >= 0 && i < kNumSeries ? series_[std::size_t(i)] : -1; }

private:
    void seleccionarFila(int fila);
    void actualizarGrafica();
    void rellenarCorredores();
    void refrescar();
    void pegar();
    void abrirDia(int dia);
    void mostrarLogotipo();

    Multilista* corredores_ = nullptr;
    std::array<CControlGrafico*, 7> dias_{};
    Texto* titulo_ = nullptr;
    Grafica* grafica_ = nullptr;
    std::array<int, kNumSeries> series_{-1, -1, -1, -1, -1, -1, -1};
    // Kept from visit to visit.
    std::array<bool, kNumSeries> encendidas_{};
    std::array<Switch*, kNumSeries> switches_{};
    int idCorredor_ = -1;
    // Both forgotten at each entry: a career may be loaded between two visits.
    const CProgresionCorredor* actual_ = nullptr;
    const CProgresionCorredor* copia_ = nullptr;
    int primeraFila_ = 0;
    int fila_ = 0;
};
