/*
 * Prepares the screen shown before the day's stage of the current race. It draws the stage profile
 * and dresses up to kNumBotonesEquipo buttons with the jerseys of the race's teams, storing each
 * team id as the button's data. It marks the player's button, shows that team's line-up, and fills
 * the race and stage header. Pressing a numbered button shows that team's line-up in SubEquipo.
 * Continuar goes to the 3D simulator for a stage that names one; otherwise it starts the race,
 * resolves the stage through resolverEtapaConSimulador and hands on to irTrasEtapa.
 */
#include "manager_ui/paginas/pantalla_pre_etapa.h"

#include <cstdlib>
#include <string>
#include <strings.h>
#include <vector>

#include "gui/control_grafico.h"
#include "gui/evento_control.h"
#include "gui/graf_perfil.h"
#include "gui/multi_lista.h"
#include "gui/texto.h"
#include "manager_ui/paginas/rellenar_listas.h"
#include "manager_ui/paginas/resolver_etapa.h"
#include "season/alineacion.h"
#include "season/carrera.h"
#include "season/equipo_temporada.h"
#include "season/etapa.h"
#include "season/localizacion.h"
#include "season/participante.h"
#include "season/tablas_texturas.h"
#include "season/temporada.h"

namespace {

// A button's team id when none is stored: no team has it.
constexpr int kSinEquipo = -1;

// The button index a name writes in decimal without leading zeros, else -1 ("07" is no button).
int indiceBoton(const char* nombre)
{
    // Compares the name with each index's decimal text, so "3" gives 3, while "03", "-1" or a
    // number past the last button give -1.
    for (int i = 0; i < CPantallaPreEtapa::kNumBotonesEquipo; ++i)
        if (std::to_string(i) == nombre)
            return i;
    return -1;
}

void ponerImagen(CControlGrafico* control, int frame, const CEntradaTextura* e)
{
    // A missing entry or an empty texture name leaves that frame as it was.
    if (e == nullptr || e->textura == nullptr || e->textura[0] == '\0')
        return;
    control->setImagenFrame(frame, e->textura, e->u, e->v, e->ancho, e->alto);
}

bool conRecorrido3D(const CEtapa* etapa)
{
    // True only when the stage's simulator name is not empty. The comparison ignores case.
    return etapa != nullptr && strcasecmp(etapa->getSimulador(), "") != 0;
}

} // namespace

const CEtapa* CPantallaPreEtapa::etapaDelDia() const
{
    const CCarrera* c = carrera_ != nullptr ? carrera_->getCarreraActual() : nullptr;
    // Gives the current race's stage on the career's date, or null when there is no career, no
    // race or no stage that day.
    return c != nullptr ? c->getEtapaEnFecha(carrera_->getFecha()) : nullptr;
}

bool CPantallaPreEtapa::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    // The base result is ignored, so this screen always reports true.
    CPantallaComun::onEntrar(navegador, carrera, std::move(parametro));
    if (navegador_ == nullptr || carrera_ == nullptr)
        return true;
    perfil_ = navegador_->buscar<GrafPerfil>(indice_, "Perfil", TC_GRAF_PERFIL);
    subEquipo_ = navegador_->buscar<Multilista>(indice_, "SubEquipo", TC_MULTI_LISTA);
    equipoSelec_ = navegador_->buscar<Texto>(indice_, "EquipoSelec", TC_TEXTO);
    // Buttons are named "0", "1" and so on in the script. A missing one stays null and is skipped
    // everywhere.
    for (int i = 0; i < kNumBotonesEquipo; ++i)
        botones_[i] = navegador_->buscar<Boton>(indice_, std::to_string(i).c_str(), TC_BOTON);

    const CCarrera* c = carrera_->getCarreraActual();
    const CEtapa* etapa = etapaDelDia();
    if (perfil_ != nullptr && etapa != nullptr)
        dibujarPerfilEtapa(etapa, perfil_);
    mostrarEquipos(c);
    // Must run after mostrarEquipos, since it matches the player's team id against the data the
    // buttons have just received.
    marcarEquipoJugador();
    mostrarCabecera(c, etapa);
    mostrarLogotipo();
    return true;
}

void CPantallaPreEtapa::mostrarEquipos(const CCarrera* c)
{
    const CTablaCamisetas* camisetas = getTablaCamisetas();
    // Without a current race n is 0, so every button is hidden.
    const int n = c != nullptr ? carrera_->numParticipantesCarrera() : 0;
    for (int i = 0; i < kNumBotonesEquipo; ++i) {
        Boton* b = botones_[i];
        if (b == nullptr)
            continue;
        const CParticipante* p = i < n ? carrera_->getParticipanteCarrera(i) : nullptr;
        const CEquipoTemporada* equipo = p != nullptr ? p->getEquipo() : nullptr;
        if (equipo == nullptr) {
            // A button of no team is hidden: an empty slot tells the player nothing, and one that wore a jersey in
            // an earlier race would still show (and answer with) that race's team.
            b->setDato(kSinEquipo);
            b->setOculto(true);
            continue;
        }
        b->setOculto(false);
        const int id = equipo->getId();
        b->liberarFrames();
        // Frame 0 shows jersey entry 2, and frames 1 and 2 show entries 0 and 1.
        b->setNumFrames(3);
        if (camisetas != nullptr) {
            ponerImagen(b, 1, camisetas->getCamiseta(id, 0));
            ponerImagen(b, 2, camisetas->getCamiseta(id, 1));
            ponerImagen(b, 0, camisetas->getCamiseta(id, 2));
        }
        b->setFrame(0);
        // The stored id is what elegirEquipo and marcarEquipoJugador read back.
        b->setDato(id);
    }
}

void CPantallaPreEtapa::marcarEquipoJugador()
{
    auto* marca = navegador_->buscar<Texto>(indice_, "MarcaJugador", TC_TEXTO);
    const CParticipante* jugador = carrera_->getParticipanteJugador();
    const int id = jugador != nullptr && jugador->getEquipo() != nullptr ? jugador->getEquipo()->getId() : kSinEquipo;
    for (int i = 0; i < kNumBotonesEquipo; ++i) {
        // The id == kSinEquipo test keeps a player without a team from matching buttons that store
        // kSinEquipo.
        if (botones_[i] == nullptr || botones_[i]->getOculto() || botones_[i]->getDato() != id || id == kSinEquipo)
            continue;
        // The player's jersey has its mark under it, and its line-up shows at once.
        if (marca != nullptr) {
            const RectControl& b = botones_[i]->getRect();
            const RectControl& m = marca->getRect();
            // The mark is centred under the button: a 60-wide button at x 100 and a 20-wide mark
            // place the mark at x 120, 2 pixels below the button's bottom.
            marca->setPosicion(b.izquierda + (b.ancho - m.ancho) / 2, b.superior + b.alto + 2);
            marca->setOculto(false);
        }
        elegirEquipo(i);
        return;
    }
    // When no visible button holds the player's team, the mark is hidden and SubEquipo is left
    // unchanged.
    if (marca != nullptr)
        marca->setOculto(true);
}

void CPantallaPreEtapa::mostrarCabecera(const CCarrera* c, const CEtapa* etapa)
{
    auto* carreraTexto = navegador_->buscar<Texto>(indice_, "Carrera", TC_TEXTO);
    auto* numero = navegador_->buscar<Texto>(indice_, "Etapa", TC_TEXTO);
    auto* nombre = navegador_->buscar<Texto>(indice_, "NombreEtapa", TC_TEXTO);
    auto* km = navegador_->buscar<Texto>(indice_, "KmEtapa", TC_TEXTO);
    auto* bandera = navegador_->buscar<Texto>(indice_, "Bandera", TC_TEXTO);
    auto* dificultad = navegador_->buscar<CControlGrafico>(indice_, "Dificultad", TC_PICTURE);
    auto* tipo = navegador_->buscar<CControlGrafico>(indice_, "Tipo", TC_PICTURE);
    // The controls are looked up before the checks, and without a race nothing is written.
    if (c == nullptr)
        return;
    if (carreraTexto != nullptr)
        carreraTexto->setTexto(c->getNombre());
    if (bandera != nullptr)
        bandera->setIcono(rellenar::iconoBandera(c->getIdPais()), 0, 4);
    if (etapa == nullptr)
        return;
    if (numero != nullptr)
        numero->setTexto(std::to_string(c->getNumeroEtapaEnFecha(carrera_->getFecha())).c_str());
    if (nombre != nullptr)
        nombre->setTexto((std::string(etapa->getOrigen()) + " - " + etapa->getDestino()).c_str());
    if (km != nullptr) {
        char texto[32] = "";
        // Without a localisation the km text stays empty.
        if (const CLocalizacion* loc = getLocalizacion())
            loc->distanciaATexto(etapa->getLongitud(), texto, sizeof texto, true);
        km->setTexto(texto);
    }
    if (tipo != nullptr) {
        const int t = etapa->getTipo();
        // Kinds 0 to 2 use pieces 1 to 3 and anything else uses piece 0, so kind 1 shows piece 2.
        tipo->setTrozo(t >= 0 && t <= 2 ? t + 1 : 0);
    }
    if (dificultad != nullptr) {
        const int d = etapa->getDificultad();
        // Classes 1 to 5 pick the piece with the same number, and any other class shows piece 0.
        dificultad->setTrozo(d >= 1 && d <= 5 ? d : 0);
    }
}

void CPantallaPreEtapa::mostrarLogotipo()
{
    mostrarLogotipoAleatorio(navegador_->buscar<CControlGrafico>(indice_, "PUBLIC", TC_PICTURE));
}

void CPantallaPreEtapa::onEvento(const CEventoControl& evento)
{
    CPantallaComun::onEvento(evento);
    if (evento.codigo != EV_BOTON_PULSADO || evento.nombre == nullptr || navegador_ == nullptr || carrera_ == nullptr)
        return;
    if (strcasecmp(evento.nombre, "Continuar") == 0) {
        continuar();
    } else if (strcasecmp(evento.nombre, "ConfigSim") == 0) {
        // For a stage with no simulator name, ConfigSim does nothing.
        if (conRecorrido3D(etapaDelDia()))
            navegador_->irA(kRutaConfigSimulador, 0);
    } else if (const int i = indiceBoton(evento.nombre); i >= 0) {
        elegirEquipo(i);
    }
}

void CPantallaPreEtapa::elegirEquipo(int boton)
{
    // boton comes from indiceBoton or from the marking loop, so it is always within the array.
    if (botones_[boton] == nullptr)
        return;
    const int id = botones_[boton]->getDato();
    // A hidden button's kSinEquipo id finds no participant.
    const CParticipante* p = id != kSinEquipo ? carrera_->getParticipanteDeEquipo(id) : nullptr;
    if (p == nullptr || p->getEquipo() == nullptr)
        return;
    if (equipoSelec_ != nullptr)
        equipoSelec_->setTexto(p->getEquipo()->getNombre());
    const CCarrera* c = carrera_->getCarreraActual();
    const CAlineacion* a = c != nullptr ? p->getAlineacion(c->getId()) : nullptr;
    // Without a line-up for this race, the team name still changes but SubEquipo keeps the
    // previous team's riders.
    if (a == nullptr || subEquipo_ == nullptr)
        return;
    const std::vector<CCorredor*>& corredores = a->getCorredores();
    rellenarListaCorredores(corredores.data(), int(corredores.size()), subEquipo_);
}

void CPantallaPreEtapa::continuar()
{
    CCarrera* c = carrera_->getCarreraActual();
    const CEtapa* etapa = etapaDelDia();
    if (etapa == nullptr)
        return;
    // A stage with a simulator name is left to the simulator screen to resolve.
    if (conRecorrido3D(etapa)) {
        navegador_->irA(kRutaSimulador, 0);
        return;
    }
    carrera_->empezarCarrera();
    // Compares the race's end date with the career date as it stands before
    // resolverEtapaConSimulador runs.
    const bool ultima = *c->getFechaFin() == carrera_->getFecha();
    const bool aplicado = resolverEtapaConSimulador(carrera_, nullptr);
    // irTrasEtapa receives both whether this was the race's last day and whether the resolver
    // applied the stage.
    irTrasEtapa(navegador_, carrera_, c, ultima, aplicado);
}
