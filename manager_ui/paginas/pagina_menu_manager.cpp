/*
 * Runs the manager's main page: the day's race and stage, the player's riders, two news lists, and
 * buttons that advance the day, save, load and quit. On entry, and again after a career is loaded,
 * the page looks up its controls, hands the news object pointers to its two news lists and
 * refreshes; onSalir takes the pointers back. continuar advances the day, then refreshes, goes to
 * the race or shows the season's end. Each dialog opened here carries a context number, which
 * onResultadoDialogo uses to pick what follows. CListaNoticiasPagina wraps a news list so that a
 * long news line is broken over several rows.
 */
#include "manager_ui/paginas/pagina_menu_manager.h"

#include <memory>
#include <string>
#include <strings.h>
#include <vector>

#include "core/informe_error.h"
#include "core/lista_cadenas.h"
#include "core/tabla_textos.h"
#include "engine/fuente.h"
#include "engine/gestor_fuentes.h"
#include "gui/control_grafico.h"
#include "gui/lista_texto.h"
#include "gui/multi_lista.h"
#include "gui/texto.h"
#include "manager_ui/paginas/rellenar_listas.h"
#include "manager_ui/paginas/resolver_etapa.h"
#include "manager_ui/pantallas/dlg_message_box.h"
#include "manager_ui/pantallas/dlg_partidas.h"
#include "season/alineacion.h"
#include "season/carrera.h"
#include "season/equipo_temporada.h"
#include "season/etapa.h"
#include "season/localizacion.h"
#include "season/noticias.h"
#include "season/participante.h"
#include "season/temporada.h"

void CListaNoticiasPagina::vaciar()
{
    // With no list, this and the other wrappers do nothing.
    if (lista_ != nullptr)
        lista_->vaciar();
}

void CListaNoticiasPagina::insertarFila(int fila)
{
    if (lista_ != nullptr)
        lista_->insertarFila(fila);
}

namespace {

// The column that holds the news text, the only one that gets wrapped.
constexpr int kColumnaNoticia = 1;

// Whether the column lays the text out whole on one line, by the same rule as the column's texts: a glyph is laid
// while it ends inside the width.
bool cabeEnColumna(int fuente, const std::string& texto, int ancho)
{
    // Each glyph is checked by its B and C widths added to the pen position, and the pen then
    // advances by A, B and C. Example: width 20 and glyphs of A 1, B 8, C 1: the first ends at 9
    // and the second at 19, so both fit. The third would end at 29, so the result is false.
    std::vector<CGlifo> glifos;
    CGestorFuentes::componerTexto(fuente, texto.c_str(), glifos);
    int x = 0;
    for (const CGlifo& g : glifos) {
        if (x + g.widthB + g.widthC >= ancho)
            return false;
        x += g.widthA + g.widthB + g.widthC;
    }
    return true;
}

} // namespace

void CListaNoticiasPagina::setTextoCelda(const char* texto, int columna, int fila)
{
    if (lista_ == nullptr)
        return;
    const ListaTextos* columnaLista = lista_->getColumna(columna);
    // Other columns, a null text, or a column without a font are written as they are.
    if (columna != kColumnaNoticia || texto == nullptr || columnaLista == nullptr || columnaLista->getFuente() == -1) {
        lista_->setTexto(texto, columna, fila);
        return;
    }
    // A news line wider than its column goes on in the rows below it, broken between words, so that none is cut.
    const int fuente = columnaLista->getFuente();
    const int ancho = columnaLista->getRect().ancho;
    std::string resto = texto;
    int f = fila;
    // One news line takes at most Noticia::kTamanoTexto passes; each pass writes one row and
    // inserts the next row below it.
    for (int filas = 0; filas < Noticia::kTamanoTexto; ++filas) {
        std::size_t corte = std::string::npos;
        // A text that fits keeps corte at npos and is written whole below.
        if (!cabeEnColumna(fuente, resto, ancho)) {
            // The longest head that ends before a blank and fits; a first word wider than the column is cut.
            for (std::size_t blanco = resto.find(' '); blanco != std::string::npos; blanco = resto.find(' ', blanco + 1)) {
                // Blanks are tried left to right, and the scan stops at the first head that does
                // not fit, so corte ends at the last blank whose head fits. Example: in "aa bb
                // cc", if "aa bb" fits but the whole does not, the blanks at 2 and 5 both fit.
                // corte is 5, the row gets "aa bb" and "cc" goes to the next row.
                if (blanco > 0 && !cabeEnColumna(fuente, resto.substr(0, blanco), ancho))
                    break;
                corte = blanco;
            }
        }
        // When no blank gives a head that fits, the first blank ends the row, so the too-wide
        // first word stands alone on its row.
        if (corte == std::string::npos && !cabeEnColumna(fuente, resto, ancho))
            corte = resto.find(' ');
        // No blank at all, or a leading blank with nothing fitting after it, leaves nothing to
        // break at: the rest goes whole on this row.
        if (corte == std::string::npos || corte == 0) {
            lista_->setTexto(resto.c_str(), columna, f);
            return;
        }
        lista_->setTexto(resto.substr(0, corte).c_str(), columna, f);
        // The blanks after the cut are dropped. If only blanks remain, find_first_not_of gives
        // npos, the whole rest is erased and the check below returns.
        resto.erase(0, resto.find_first_not_of(' ', corte));
        if (resto.empty())
            return;
        // The new row goes right under the one just written, pushing the later rows down.
        lista_->insertarFila(++f);
    }
}

bool CPaginaMenuManager::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    const bool hecho = CPaginaManager::onEntrar(navegador, carrera, std::move(parametro));
    if (carrera_ == nullptr)
        return hecho;
    // At the season's end only the end message is shown: the controls are not looked up, the lists
    // are not filled, and true is returned.
    if (carrera_->esFinTemporada()) {
        mostrarFinTemporada();
        return true;
    }
    buscarControles();
    // The news object gets pointers to this page's two list members.
    if (CNoticias* n = getNoticias())
        n->setListas(&noticias_, &noticiasHumano_);
    refrescar();
    rellenarNoticias();
    return true;
}

bool CPaginaMenuManager::onSalir()
{
    CPaginaManager::onSalir();
    // Cleared on leaving, so the news object keeps no pointers to this page's lists.
    if (CNoticias* n = getNoticias())
        n->setListas(nullptr, nullptr);
    return true;
}

void CPaginaMenuManager::buscarControles()
{
    carreraTexto_ = navegador_->buscar<Texto>(indice_, "Carrera", TC_TEXTO);
    etapa_ = navegador_->buscar<Texto>(indice_, "Etapa", TC_TEXTO);
    nombreEtapa_ = navegador_->buscar<Texto>(indice_, "NombreEtapa", TC_TEXTO);
    kmEtapa_ = navegador_->buscar<Texto>(indice_, "KmEtapa", TC_TEXTO);
    bandera_ = navegador_->buscar<Texto>(indice_, "Bandera", TC_TEXTO);
    tipo_ = navegador_->buscar<CControlGrafico>(indice_, "Tipo", TC_PICTURE);
    dificultad_ = navegador_->buscar<CControlGrafico>(indice_, "Dificultad", TC_PICTURE);
    // Each wrapper is rebuilt around the list found now, so after a load it wraps the current
    // control.
    noticias_ = CListaNoticiasPagina(navegador_->buscar<Multilista>(indice_, "NOTICIAS", TC_MULTI_LISTA));
    noticiasHumano_ = CListaNoticiasPagina(navegador_->buscar<Multilista>(indice_, "NOTICIASHUMANO", TC_MULTI_LISTA));
}

void CPaginaMenuManager::refrescar()
{
    // Header, riders and the day's race; the news are filled separately by rellenarNoticias.
    actualizarCabecera();
    rellenarCorredores();
    mostrarCarreraDelDia();
}

void CPaginaMenuManager::rellenarCorredores()
{
    auto* lista = navegador_->buscar<Multilista>(indice_, "CORREDORES", TC_MULTI_LISTA);
    const CParticipante* jugador = carrera_->getParticipanteJugador();
    // Without the list, a player or a team nothing is written, and the list keeps its old rows.
    if (lista == nullptr || jugador == nullptr || jugador->getEquipo() == nullptr)
        return;
    std::vector<CCorredor*> corredores;
    for (const auto& c : jugador->getEquipo()->getCorredores())
        corredores.push_back(c.get());
    rellenarListaCorredores(corredores.data(), int(corredores.size()), lista);
}

void CPaginaMenuManager::rellenarNoticias()
{
    if (CNoticias* n = getNoticias())
        n->rellenarListas(&noticias_, &noticiasHumano_);
}

void CPaginaMenuManager::mostrarCarreraDelDia()
{
    // Without any one of the four main texts, the whole race panel is left untouched.
    if (carreraTexto_ == nullptr || etapa_ == nullptr || nombreEtapa_ == nullptr || kmEtapa_ == nullptr)
        return;
    const CCarrera* carrera = carrera_->getCarreraActual();
    const CEtapa* etapa = carrera != nullptr ? carrera->getEtapaEnFecha(carrera_->getFecha()) : nullptr;
    // With no race today, or no stage on today's date, every text is emptied and both pictures go
    // to piece 0.
    if (carrera == nullptr || etapa == nullptr) {
        for (Texto* t : {carreraTexto_, nombreEtapa_, kmEtapa_, etapa_, bandera_})
            if (t != nullptr)
                t->setTexto("");
        for (CControlGrafico* g : {dificultad_, tipo_})
            if (g != nullptr)
                g->setTrozo(0);
        return;
    }
    carreraTexto_->setTexto(carrera->getNombre());
    nombreEtapa_->setTexto(etapa->getNombre());
    // The buffer stays empty when there is no localization.
    char km[8] = "";
    if (const CLocalizacion* loc = getLocalizacion())
        loc->distanciaATexto(etapa->getLongitud(), km, sizeof km, false);
    kmEtapa_->setTexto(km);
    // The stage number within the race for today's date.
    etapa_->setTexto(std::to_string(carrera->getNumeroEtapaEnFecha(carrera_->getFecha())).c_str());
    if (bandera_ != nullptr)
        bandera_->setIcono(rellenar::iconoBandera(carrera->getIdPais()), 0, 4);
    if (dificultad_ != nullptr) {
        const int d = etapa->getDificultad();
        // Pieces 1 to 5 show the difficulty; any other value gives piece 0.
        dificultad_->setTrozo(d >= 1 && d <= 5 ? d : 0);
    }
    if (tipo_ != nullptr) {
        const int t = etapa->getTipo();
        // Types 0 to 2 map to pieces 1 to 3, so type 2 shows piece 3; any other type gives 0.
        tipo_->setTrozo(t >= 0 && t <= 2 ? t + 1 : 0);
    }
}

void CPaginaMenuManager::onEvento(const CEventoControl& evento)
{
    CPaginaManager::onEvento(evento);
    if (navegador_ == nullptr || carrera_ == nullptr || evento.nombre == nullptr)
        return;
    // A double click on the player's riders opens that rider's sheet, with column 1 as the rider
    // id. Its result comes back under kContextoFicha and refills the news.
    if (evento.codigo == EV_MULTILISTA_DOBLE_CLIC && strcasecmp(evento.nombre, "CORREDORES") == 0) {
        const auto* lista = dynamic_cast<const Multilista*>(evento.control);
        if (lista == nullptr)
            return;
        auto param = std::make_unique<CParamFichaCorredor>();
        param->idCorredor = lista->getValor(evento.valor, 1);
        navegador_->abrirDialogo(kRutaFicha, CValorPantalla::registro(std::move(param)), kContextoFicha);
        return;
    }
    if (evento.codigo != EV_BOTON_PULSADO)
        return;
    if (strcasecmp(evento.nombre, "Continuar") == 0) {
        continuar();
    } else if (strcasecmp(evento.nombre, "Grabar") == 0) {
        navegador_->abrirDialogo(kRutaGrabar, 0, 0);
    } else if (strcasecmp(evento.nombre, "Cargar") == 0) {
        // The page is refreshed when the dialog hands back a loaded career.
        navegador_->abrirDialogo(kRutaCargar, 0, kContextoCargar);
    } else if (strcasecmp(evento.nombre, "Abortar") == 0) {
        // Days played since the last save are not thrown away without a question.
        if (carrera_->hayCambiosSinGuardar())
            abrirMensajeCodigos(navegador_, "APPN", "QSAL", kContextoAbandonar, kRutaGrabarAntes);
        else
            abandonar();
    }
}

void CPaginaMenuManager::abandonar()
{
    // The career is reset before leaving for the main menu.
    carrera_->reiniciar();
    navegador_->irA(kRutaMenuPpal, 0);
}

void CPaginaMenuManager::continuar()
{
    // Any other result leaves the page as it is; the news are refilled in every case.
    const int r = carrera_->avanzarDia();
    if (r == CTemporada::R_HECHO) {
        refrescar();
    } else if (r == CTemporada::R_CARRERA_ACTUAL) {
        irACarrera();
        // irACarrera may end the season through a simulated stage, which has already shown the end
        // message; in that case there is no refresh.
        if (!carrera_->esFinTemporada())
            refrescar();
    } else if (r == CTemporada::R_FIN_TEMPORADA) {
        mostrarFinTemporada();
    }
    rellenarNoticias();
}

void CPaginaMenuManager::irACarrera()
{
    const CParticipante* jugador = carrera_->getParticipanteJugador();
    const CCarrera* carrera = carrera_->getCarreraActual();
    if (jugador == nullptr || carrera == nullptr)
        return;
    const bool inscrito = jugador->estaInscritoId(carrera->getId());
    const CAlineacion* alineacion = inscrito ? jugador->getAlineacion(carrera->getId()) : nullptr;
    // On a later day of a multi-stage race only the lineup is checked, and without one the stage
    // is simulated without the player. On the first day, or in a one-stage race, a team not
    // entered is simulated without the player. An entered team with no riders gets the IPNS
    // message instead.
    const bool diaPosterior = carrera->numEtapas() > 1 && !(carrera_->getFecha() == *carrera->getFechaInicio());
    if (diaPosterior) {
        if (alineacion == nullptr) {
            simularEtapaSinJugador();
            return;
        }
    } else {
        if (!inscrito) {
            simularEtapaSinJugador();
            return;
        }
        if (alineacion == nullptr || alineacion->numCorredores() == 0) {
            mensaje("ATN!", (std::string(carrera->getNombre()) + "\n" + CTablaTextos::getTexto(codigoTexto("IPNS"))).c_str(), 0);
            return;
        }
    }
    // Reached only with a lineup: a valid one goes to the pre-stage page, and an invalid one gets
    // the ESIN message.
    if (alineacion->esValida())
        navegador_->irA(kRutaPreEtapa, 0);
    else
        mensaje("ATN!", (std::string(carrera->getNombre()) + "\n" + CTablaTextos::getTexto(codigoTexto("ESIN"))).c_str(), 0);
}

void CPaginaMenuManager::simularEtapaSinJugador()
{
    // The race is started and its stage resolved by the simulator with no player input; this may
    // end the season.
    carrera_->empezarCarrera();
    resolverEtapaConSimulador(carrera_, nullptr);
    if (carrera_->esFinTemporada())
        mostrarFinTemporada();
}

void CPaginaMenuManager::mensaje(const char* titulo, const char* texto, int contexto)
{
    auto lista = std::make_unique<CListaCadenas>();
    // The title is a text code looked up here; the body is used as given.
    lista->asignar("<Param1>", CTablaTextos::getTexto(codigoTexto(titulo)), "<Param2>", texto);
    navegador_->abrirDialogo(kRutaMensaje, CValorPantalla::registro(std::move(lista)), contexto);
}

void CPaginaMenuManager::mostrarFinTemporada()
{
    const char* fin = carrera_->getMensajeFin();
    // When this box closes, the result comes back with kContextoFinTemporada and the career is
    // abandoned.
    mensaje("GAOV", fin != nullptr ? fin : "", kContextoFinTemporada);
}

void CPaginaMenuManager::onResultadoDialogo(CValorPantalla resultado, int contexto)
{
    if (navegador_ == nullptr || carrera_ == nullptr)
        return;
    if (contexto == kContextoFicha) {
        rellenarNoticias();
    } else if (contexto == kContextoFinTemporada) {
        abandonar();
    } else if (contexto == kContextoAbandonar) {
        // This answers the question asked before quitting. kSalir quits and kGrabar opens the save
        // dialog in its before-quitting mode. Any other answer keeps the career.
        if (resultado.getEntero() == CDlgGrabarAntes::kSalir)
            abandonar();
        else if (resultado.getEntero() == CDlgGrabarAntes::kGrabar)
            navegador_->abrirDialogo(kRutaGrabar, CDlgGrabar::kAntesDeSalir, kContextoGrabarYSalir);
    } else if (contexto == kContextoGrabarYSalir) {
        // Only a save that succeeded quits; after a failure or a cancel the career stays.
        if (resultado.getEntero() == 1)
            abandonar();
    } else if (contexto == kContextoCargar && !resultado.esNada() && resultado.getTipo() == CValorPantalla::Tipo::Registro) {
        // Only now is the loaded career in place: refresh from it, not from the one before.
        if (carrera_->esFinTemporada()) {
            mostrarFinTemporada();
            return;
        }
        // The same steps as onEntrar, run against the loaded career.
        buscarControles();
        if (CNoticias* n = getNoticias())
            n->setListas(&noticias_, &noticiasHumano_);
        refrescar();
        rellenarNoticias();
    }
}
