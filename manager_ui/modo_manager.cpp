/*
 * Builds the manager front end. The kPantallas table gives each screen index its script path, and
 * crearPantalla gives the same index a new screen object, so the two must list screens in the same
 * order. init clears any earlier state, makes the news list and the career, and loads the career.
 * It then makes the screen manager, initialises it with the three script paths and registers every
 * screen in table order. shutdown undoes this in reverse: the screen manager first, then the
 * career, then the news list, which is freed only if init made it. The destructor runs shutdown.
 */
#include "manager_ui/modo_manager.h"

#include "manager_ui/gestor_pantallas.h"
#include "manager_ui/paginas/base_datos.h"
#include "manager_ui/paginas/dlg_entrenamientos.h"
#include "manager_ui/paginas/dlg_ficha_corredor.h"
#include "manager_ui/paginas/dlg_info_equipo.h"
#include "manager_ui/paginas/dlg_oferta.h"
#include "manager_ui/paginas/pagina_entrenamiento.h"
#include "manager_ui/paginas/pagina_estrategia.h"
#include "manager_ui/paginas/pagina_fichajes.h"
#include "manager_ui/paginas/pagina_finanzas.h"
#include "manager_ui/paginas/pagina_sub_equipos.h"
#include "manager_ui/paginas/pagina_viajes.h"
#include "manager_ui/paginas/pagina_menu_manager.h"
#include "manager_ui/paginas/pantalla_config_simulador.h"
#include "manager_ui/paginas/pantalla_pre_etapa.h"
#include "manager_ui/paginas/pantalla_simulador.h"
#include "manager_ui/paginas/pagina_clasificacion.h"
#include "manager_ui/paginas/pagina_lista_carreras.h"
#include "manager_ui/paginas/paginas_info.h"
#include "manager_ui/pantallas/dlg_message_box.h"
#include "manager_ui/pantallas/dlg_partidas.h"
#include "manager_ui/pantallas/empezar_partida.h"
#include "manager_ui/pantallas/pantallas_simples.h"
#include "engine/sistema_grafico.h"
#include "season/noticias.h"
#include "season/temporada.h"

namespace {

// The order fixes each screen's index; screens find each other by path only.
const char* const kPantallas[CModoManager::kNumPantallas] = {
    "scripts/manager/Inicio.sb",
    "scripts/manager/menuppal.sb",
    "scripts/manager/MenuManager.sb",
    "scripts/manager/ListaCarreras.sb",
    "scripts/manager/Entrenamiento.sb",
    "scripts/manager/Estrategia.sb",
    "scripts/manager/Viajes.sb",
    "scripts/manager/Sub-Equipos.sb",
    "scripts/manager/Finanzas.sb",
    "scripts/manager/Fichajes.sb",
    "scripts/manager/BaseMain.sb",
    "scripts/manager/BaseEquipo.sb",
    "scripts/manager/BaseCorredor.sb",
    "scripts/manager/BaseDirector.sb",
    "scripts/manager/IndEtapa.sb",
    "scripts/manager/MontanaEtapa.sb",
    "scripts/manager/SprintsEtapa.sb",
    "scripts/manager/RegularidadEtapa.sb",
    "scripts/manager/EquiposEtapa.sb",
    "scripts/manager/IndGeneral.sb",
    "scripts/manager/MontanaGeneral.sb",
    "scripts/manager/SprintsGeneral.sb",
    "scripts/manager/RegularidadGeneral.sb",
    "scripts/manager/EquiposGeneral.sb",
    "scripts/manager/CopaMundo.sb",
    "scripts/manager/InfoCarrera.sb",
    "scripts/manager/InfoEtapa.sb",
    "scripts/manager/empezarPartida.sb",
    "scripts/manager/Simulador.sb",
    "scripts/manager/PreEtapa.sb",
    "scripts/manager/ConfigSimulador.sb",
    "scripts/manager/VictoriaEtapa.sb",
    "scripts/manager/VictoriaCarrera.sb",
    "scripts/manager/Creditos.sb",
    "scripts/manager/Agradece.sb",
    "scripts/manager/dlgMessageBox.sb",
    "scripts/manager/dlgInfoEquipo.sb",
    "scripts/manager/dlgEntrenamientos.sb",
    "scripts/manager/dlgFichaCorredor.sb",
    "scripts/manager/dlgOferta.sb",
    "scripts/manager/dlgGrabar.sb",
    "scripts/manager/dlgCargar.sb",
    "scripts/manager/dlgGrabarAntes.sb",
};

} // namespace

CModoManager::CModoManager() = default;

CModoManager::~CModoManager()
{
    // Called by qualified name, so this class's own teardown is the one that runs while the object
    // is destroyed.
    CModoManager::shutdown();
}

const char* CModoManager::rutaPantalla(int i)
{
    // Null outside the table: with kNumPantallas at 43, rutaPantalla(43) and rutaPantalla(-1) both
    // give null.
    return i >= 0 && i < kNumPantallas ? kPantallas[i] : nullptr;
}

std::unique_ptr<CPantalla> CModoManager::crearPantalla(int i)
{
    // Out-of-range indices give null here, so the default case below is never reached by a valid
    // index.
    if (i < 0 || i >= kNumPantallas)
        return nullptr;
    // Each case number must match the screen's position in kPantallas. For example, case 35 makes
    // the message box, and kPantallas[35] is its dlgMessageBox script. Moving a line in one list
    // without the other registers a screen under the wrong script.
    switch (i) {
    case 0:
        return std::make_unique<CPantallaInicio>();
    case 1:
        return std::make_unique<CPantallaMenuPpal>();
    case 2:
        return std::make_unique<CPaginaMenuManager>();
    case 3:
        return std::make_unique<CPaginaListaCarreras>();
    case 4:
        return std::make_unique<CPaginaEntrenamiento>();
    case 5:
        return std::make_unique<CPaginaEstrategia>();
    case 6:
        return std::make_unique<CPaginaViajes>();
    case 7:
        return std::make_unique<CPaginaSubEquipos>();
    case 8:
        return std::make_unique<CPaginaFinanzas>();
    case 9:
        return std::make_unique<CPaginaFichajes>();
    case 10:
        return std::make_unique<CPantallaBaseMain>();
    case 11:
        return std::make_unique<CPantallaBaseEquipo>();
    case 12:
        return std::make_unique<CPantallaBaseCorredor>();
    case 13:
        return std::make_unique<CPantallaBaseDirector>();
    case 14:
        return std::make_unique<CPaginaIndEtapa>();
    case 15:
        return std::make_unique<CPaginaMontanaEtapa>();
    case 16:
        return std::make_unique<CPaginaSprintsEtapa>();
    case 17:
        return std::make_unique<CPaginaRegularidadEtapa>();
    case 18:
        return std::make_unique<CPaginaEquiposEtapa>();
    case 19:
        return std::make_unique<CPaginaIndGeneral>();
    case 20:
        return std::make_unique<CPaginaMontanaGeneral>();
    case 21:
        return std::make_unique<CPaginaSprintsGeneral>();
    case 22:
        return std::make_unique<CPaginaRegularidadGeneral>();
    case 23:
        return std::make_unique<CPaginaEquiposGeneral>();
    case 24:
        return std::make_unique<CPaginaCopaMundo>();
    case 25:
        return std::make_unique<CPaginaInfoCarrera>();
    case 26:
        return std::make_unique<CPaginaInfoEtapa>();
    case 27:
        return std::make_unique<CPantallaEmpezarPartida>();
    case 28:
        return std::make_unique<CPantallaSimulador>();
    case 29:
        return std::make_unique<CPantallaPreEtapa>();
    case 30:
        return std::make_unique<CPantallaConfigSimulador>();
    case 31:
        return std::make_unique<CPantallaVictoriaEtapa>();
    case 32:
        return std::make_unique<CPantallaVictoriaCarrera>();
    case 33:
        return std::make_unique<CPantallaCreditos>();
    case 34:
        return std::make_unique<CPantallaAgradece>();
    case 35:
        return std::make_unique<CDlgMessageBox>();
    case 36:
        return std::make_unique<CDlgInfoEquipo>();
    case 37:
        return std::make_unique<CDlgEntrenamientos>();
    case 38:
        return std::make_unique<CDlgFichaCorredor>();
    case 39:
        return std::make_unique<CDlgOferta>();
    case 40:
        return std::make_unique<CDlgGrabar>();
    case 41:
        return std::make_unique<CDlgCargar>();
    case 42:
        return std::make_unique<CDlgGrabarAntes>();
    default:
        break;
    }
    return nullptr;
}

bool CModoManager::init()
{
    // A second init first frees the previous screen manager, career and owned news list, so
    // nothing is left over from the earlier run.
    shutdown();
    // The career writes its news into the run's one list, which must exist before the load purges it: without
    // it every item is dropped and the pages' news lists stay empty.
    noticiasPropias_ = crearNoticias();
    carrera_ = std::make_unique<CTemporada>();
    // The race options start in the display's current mode (kept for every restart of the career: the manager's
    // mode only changes while a race runs, and the race puts it back).
    const CSistemaGrafico* grafico = getSistemaGrafico();
    // Mode 0 is used when there is no graphics system or it has not been initialised yet.
    carrera_->setModoActual(grafico != nullptr && grafico->inicializado() ? grafico->getModoActual() : 0);
    // Cleared before the load so that getError is empty after a success.
    error_.clear();
    // On failure the career object stays allocated and no screen manager is made; shutdown frees
    // the career later.
    if (!carrera_->cargar()) {
        error_ = carrera_->getError();
        return false;
    }
    // The manager gets a non-owning pointer to the career, so the career must outlive it; shutdown
    // keeps that order.
    gestor_ = std::make_unique<CGestorPantallas>(carrera_.get());
    // The result is not checked. If initialisation fails, each registrarPantalla below returns
    // false and deletes its screen.
    gestor_->inicializar(kRutaDefControles, kRutaCommonControls, kRutaSonidos);
    // Registration follows the table order, and the first screen registered queues a goto to
    // itself, so index 0 is the first screen shown.
    for (int i = 0; i < kNumPantallas; ++i)
        gestor_->registrarPantalla(crearPantalla(i), kPantallas[i]);
    return true;
}

void CModoManager::shutdown()
{
    // The screen manager is released first because it still holds the career's address.
    if (gestor_) {
        gestor_->liberar();
        gestor_.reset();
    }
    if (carrera_) {
        // The career's lists are freed explicitly before the object itself is destroyed.
        carrera_->liberarListas();
        carrera_.reset();
    }
    // The news list is freed only when init made it; a list made earlier by someone else is left
    // alone.
    if (noticiasPropias_) {
        liberarNoticias();
        noticiasPropias_ = false;
    }
}
