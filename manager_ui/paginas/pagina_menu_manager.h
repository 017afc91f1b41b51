#pragma once
// The season's hub page: the race of the day, the player's riders and the two news lists; "Continuar" moves the
// season on and sends the player to the race of the day, or resolves a stage the player's team does not ride.
#include "manager_ui/paginas/pagina_manager.h"
#include "season/control_lista.h"

class CControlGrafico;
class Multilista;
class Texto;

// The news lists write into a page's tables through this.
class CListaNoticiasPagina : public CControlLista {
public:
    explicit CListaNoticiasPagina(Multilista* lista = nullptr) : lista_(lista) {}
    void vaciar() override;
    void insertarFila(int fila) override;
    void setTextoCelda(const char* texto, int columna, int fila) override;

private:
    Multilista* lista_;
};

// What the rider card opens with.
struct CParamFichaCorredor {
    int idCorredor = -1;
    bool mostrarRenovar = true;
    bool mostrarMercado = true;
};

class CPaginaMenuManager : public CPaginaManager {
public:
    static constexpr const char* kRutaPreEtapa = "scripts/manager/PreEtapa.sb";
    static constexpr const char* kRutaMensaje = "scripts/manager/dlgMessageBox.sb";
    static constexpr const char* kRutaGrabar = "scripts/manager/dlgGrabar.sb";
    static constexpr const char* kRutaCargar = "scripts/manager/dlgCargar.sb";
    static constexpr const char* kRutaFicha = "scripts/manager/dlgFichaCorredor.sb";
    static constexpr const char* kRutaMenuPpal = "scripts/manager/MenuPPal.sb";
    static constexpr int kContextoFicha = 1;
    static constexpr int kContextoFinTemporada = 666;
    static constexpr int kContextoCargar = 6969;
    static constexpr const char* kRutaGrabarAntes = "scripts/manager/dlgGrabarAntes.sb";
    // The question before quitting a career with unsaved changes, and the save it may lead to.
    static constexpr int kContextoAbandonar = 7;
    static constexpr int kContextoGrabarYSalir = 8;

    bool onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro) override;
    bool onSalir() override;
    void onEvento(const CEventoControl& evento) override;
    void onResultadoDialogo(CValorPantalla resultado, int contexto) override;

    void mostrarCarreraDelDia();
    void irACarrera();
    void simularEtapaSinJugador();

private:
    void buscarControles();
    void continuar();
    void refrescar();
    void rellenarCorredores();
    void rellenarNoticias();
    void mensaje(const char* titulo, const char* texto, int contexto);
    void mostrarFinTemporada();
    // The career starts again and the player goes to the main menu.
    void abandonar();

    Texto* carreraTexto_ = nullptr;
    Texto* etapa_ = nullptr;
    Texto* nombreEtapa_ = nullptr;
    Texto* kmEtapa_ = nullptr;
    Texto* bandera_ = nullptr;
    CControlGrafico* tipo_ = nullptr;
    CControlGrafico* dificultad_ = nullptr;
    CListaNoticiasPagina noticias_;
    CListaNoticiasPagina noticiasHumano_;
};
