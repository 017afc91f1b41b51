// The career's operations: the player's choices, and what the screens and the race context read.
#include "season/temporada.h"

#include "core/tabla_textos.h"
#include "season/noticias.h"
#include "season/temporada_noticias.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Refuses a null name, or a career with no player entry. If that entry is already flagged as the
// player, the choice was made earlier and nothing changes.
int CTemporada::elegirEquipo(const char* nombre, int idEquipo)
{
    CParticipante* jugador = getParticipanteJugador();
    if (!nombre || !jugador)
        return R_RECHAZADO;
    // Entry 0 stays the player's until a team is chosen. Its flag tells whether the choice is
    // still open.
    if (jugador->esJugador())
        return R_EQUIPO_ELEGIDO;
    const auto conNombre = std::find_if(participantes_.begin(), participantes_.end(),
        [nombre](const auto& p) { return std::strcmp(p->getNombre(), nombre) == 0; });
    // Only a name held by another team is refused. Giving the chosen team its own current name
    // passes.
    if (conNombre != participantes_.end() && (*conNombre)->getEquipo()->getId() != idEquipo)
        return R_NOMBRE_USADO;
    const auto elegido = std::find_if(participantes_.begin(), participantes_.end(),
        [idEquipo](const auto& p) { return p->getEquipo()->getId() == idEquipo; });
    if (elegido == participantes_.end())
        return R_RECHAZADO;
    (*elegido)->setNombre(nombre);
    (*elegido)->setJugador(true);
    // The chosen team moves to the front, where the day step and the season end expect the
    // player's entry. The former front entry takes the chosen one's old place.
    std::swap(*elegido, participantes_.front());
    // The career begins with the team chosen: quitting before anything else happened loses nothing.
    marcarGuardada();
    return R_HECHO;
}

// Entering a race the player is already in returns R_HECHO before the race is even looked up. So a
// repeated request is harmless.
int CTemporada::inscribirEnCarrera(int idCarrera)
{
    CParticipante* jugador = getParticipanteJugador();
    if (!jugador)
        return R_RECHAZADO;
    if (jugador->estaInscritoId(idCarrera))
        return R_HECHO;
    CCarrera* carrera = buscarCarrera(idCarrera);
    if (!carrera)
        return R_RECHAZADO;
    // A race that starts today is still open. One that started earlier is reported as finished if
    // its end date has also passed, and as under way otherwise.
    if (*carrera->getFechaInicio() < fecha_)
        return *carrera->getFechaFin() < fecha_ ? R_CARRERA_TERMINADA : R_CARRERA_EMPEZADA;
    jugador->inscribir(carrera, viajes_.get());
    // Entering today's race rebuilds the race's participant list, so the new entry takes part in
    // the current day.
    if (carrera == carreraActual_)
        reconstruirParticipantesCarrera();
    return R_HECHO;
}

// A negative count is treated as zero. Any race that started before today is refused here, with no
// separate answer for a finished one.
int CTemporada::setAlineacion(const int* idsCorredores, int numIds, int idCarrera)
{
    const CCarrera* carrera = buscarCarrera(idCarrera);
    CParticipante* jugador = getParticipanteJugador();
    if (!carrera || !jugador)
        return R_RECHAZADO;
    if (*carrera->getFechaInicio() < fecha_)
        return R_CARRERA_EMPEZADA;
    return jugador->setAlineacion(idsCorredores, std::max(numIds, 0), idCarrera) ? R_HECHO : R_RECHAZADO;
}

// primerDia is true only on the race's start date. carreraEnCurso_ stays set until terminarEtapa
// clears it.
int CTemporada::empezarCarrera()
{
    if (!carreraActual_)
        return R_RECHAZADO;
    carreraEnCurso_ = true;
    const bool primerDia = *carreraActual_->getFechaInicio() == fecha_;
    for (const auto& p : participantes_)
        p->empezarCarrera(carreraActual_, primerDia);
    return R_HECHO;
}

// Once a player entry exists the answer is always R_HECHO. Whatever the participant does with the
// day or code is not reported back.
int CTemporada::setEntrenamiento(int idCorredor, int dia, int codigo)
{
    CParticipante* jugador = getParticipanteJugador();
    if (!jugador)
        return R_RECHAZADO;
    jugador->setEntrenamiento(idCorredor, dia, codigo);
    return R_HECHO;
}

// Travel follows the same start-date rule as the line-up. It is refused only for a race that began
// before today.
int CTemporada::setViaje(int idCarrera, int transporte, int hotel)
{
    const CCarrera* carrera = buscarCarrera(idCarrera);
    CParticipante* jugador = getParticipanteJugador();
    if (!carrera || !jugador)
        return R_RECHAZADO;
    if (*carrera->getFechaInicio() < fecha_)
        return R_CARRERA_EMPEZADA;
    jugador->setViaje(idCarrera, transporte, hotel);
    return R_HECHO;
}

// Listings use origin -1, the mark caducarMercado reads as "a team's rider". On expiry it hands
// such a rider to his owner's caducarOfertas.
int CTemporada::ponerEnMercado(int idCorredor)
{
    CParticipante* jugador = getParticipanteJugador();
    const CCorredor* corredor = getCorredor(idCorredor);
    // Only the player's own riders: a listing of another team's rider would hang on the market with nobody to
    // sell him.
    if (!jugador || !corredor || !jugador->tieneCorredor(idCorredor))
        return R_RECHAZADO;
    if (buscarMercado(idCorredor) >= 0)
        return R_YA_EN_MERCADO;
    jugador->ponerEnVenta(idCorredor);
    mercado_.push_back({idCorredor, -1, fecha_});
    if (CNoticias* noticias = getNoticias()) {
        // The wording depends on the team flag. The player's team gets the player-only news form;
        // any other team is named in the text.
        if (jugador->getEquipo()->esJugador())
            noticias->agregarNoticia2(kDiasNoticiaLarga, "%s %s", textoNoticia("NW11").c_str(), corredor->getNombre());
        else
            noticias->agregarNoticia(kDiasNoticiaLarga, "%s %s %s", jugador->getEquipo()->getNombre(),
                textoNoticia("NW02").c_str(), corredor->getNombre());
    }
    return R_HECHO;
}

// Any listed rider can be removed. The player entry is then told to clear its sale mark for that
// id.
int CTemporada::quitarDelMercado(int idCorredor)
{
    if (buscarMercado(idCorredor) < 0)
        return R_NO_EN_MERCADO;
    quitarMercado(idCorredor);
    if (CParticipante* jugador = getParticipanteJugador())
        jugador->quitarDeVenta(idCorredor);
    return R_HECHO;
}

int CTemporada::setRenovarCorredor(int idCorredor, bool renovar)
{
    CParticipante* jugador = getParticipanteJugador();
    if (!jugador)
        return R_RECHAZADO;
    jugador->getEquipo()->setRenovar(idCorredor, renovar);
    return R_HECHO;
}

// A rider with a team is decided by his team's owner. A teamless rider takes offers only if he is
// held in corredoresLibres_. Any other rider leaves the offer not taken.
int CTemporada::hacerOferta(int idCorredor, int idEquipo, int importe, int clausula, int anios)
{
    CCorredor* corredor = getCorredor(idCorredor);
    CParticipante* ofertante = getParticipanteDeEquipo(idEquipo);
    if (!corredor || !ofertante)
        return R_RECHAZADO;
    bool tomada = false;
    if (const CEquipoTemporada* equipo = corredor->getEquipo()) {
        if (CParticipante* dueno = getParticipanteDeEquipo(equipo->getId()))
            tomada = dueno->decidirOferta(idCorredor, idEquipo, importe, clausula, anios, ofertante->getPresupuesto());
    } else if (std::any_of(corredoresLibres_.begin(), corredoresLibres_.end(),
                   [corredor](const auto& c) { return c.get() == corredor; })) {
        tomada = corredor->registrarOferta(idEquipo, importe, clausula, anios, ofertante->getPresupuesto());
    }
    // An offer that is not taken still answers R_HECHO, unless the rider already has an accepted
    // offer. In that case the refusal is final.
    if (!tomada)
        return corredor->hayOfertaAceptada() ? R_OFERTA_RECHAZADA_FINAL : R_HECHO;
    if (CNoticias* noticias = getNoticias()) {
        // The news text is chosen by whether the rider reports no earlier offers from this team.
        const bool primera = corredor->numOfertasDe(idEquipo) == 0;
        if (ofertante->getEquipo()->esJugador())
            noticias->agregarNoticia2(kDiasNoticiaCorta, "%s %s", textoNoticia(primera ? "NW08" : "NW09").c_str(),
                corredor->getNombre());
        else
            noticias->agregarNoticia(kDiasNoticiaCorta, "%s %s %s", ofertante->getEquipo()->getNombre(),
                textoNoticia(primera ? "NW03" : "NW05").c_str(), corredor->getNombre());
    }
    return R_HECHO;
}

int CTemporada::setRolCorredor(int idCarrera, int idCorredor, int rol)
{
    CParticipante* jugador = getParticipanteJugador();
    if (!buscarCarrera(idCarrera) || !jugador)
        return R_RECHAZADO;
    jugador->setRolCorredor(idCarrera, idCorredor, rol);
    return R_HECHO;
}

// While a race day is current the day cannot be skipped. terminarEtapa moves the calendar on
// itself once the stage ends.
int CTemporada::avanzarDia()
{
    if (finTemporada_)
        return R_FIN_TEMPORADA;
    if (carreraActual_)
        return R_CARRERA_ACTUAL;
    pasoDia();
    return finTemporada_ ? R_FIN_TEMPORADA : R_HECHO;
}

// An out-of-range index gives null rather than failing.
CParticipante* CTemporada::getParticipante(int i) const
{
    return i >= 0 && i < numParticipantes() ? participantes_[static_cast<std::size_t>(i)].get() : nullptr;
}

// A linear search that returns the first entry with the team id, or null.
CParticipante* CTemporada::getParticipanteDeEquipo(int idEquipo) const
{
    for (const auto& p : participantes_)
        if (p->getEquipo()->getId() == idEquipo)
            return p.get();
    return nullptr;
}

CCarrera* CTemporada::getCarrera(int i) const
{
    return i >= 0 && i < numCarreras() ? carreras_[static_cast<std::size_t>(i)].get() : nullptr;
}

CCarrera* CTemporada::buscarCarrera(int idCarrera) const
{
    return ::buscarCarrera(carreras_, idCarrera);
}

const CPais* CTemporada::getPaisDeParticipante(const CParticipante* participante) const
{
    return participante ? buscarPais(participante->getEquipo()->getIdPais()) : nullptr;
}

// Returns a pointer into paises_. It stays valid only while that container is not changed.
const CPais* CTemporada::buscarPais(int idPais) const
{
    for (const CPais& p : paises_)
        if (p.id == idPais)
            return &p;
    return nullptr;
}

// The index runs over market entries. A listed id with no rider behind it gives null.
CCorredor* CTemporada::getCorredorMercado(int i) const
{
    return i >= 0 && i < numMercado() ? getCorredor(mercado_[static_cast<std::size_t>(i)].idCorredor) : nullptr;
}

// The text is day-month-year with no zero padding. It lives in the member buffer, so each call
// overwrites the text an earlier call returned.
const char* CTemporada::getFechaTexto() const
{
    std::snprintf(fechaTexto_, sizeof fechaTexto_, "%d-%d-%d", fecha_.getDia(), fecha_.getMes(), fecha_.getAnio());
    return fechaTexto_;
}

CParticipante* CTemporada::getParticipanteCarrera(int i) const
{
    return i >= 0 && i < numParticipantesCarrera() ? participantesCarrera_[static_cast<std::size_t>(i)] : nullptr;
}

// Returns the team of the rider's accepted offer, or -1 for an unknown rider or one with no
// accepted offer.
int CTemporada::getEquipoAcordado(int idCorredor) const
{
    const CCorredor* c = getCorredor(idCorredor);
    OfertaCorredor oferta;
    return c && c->verOfertaAceptada(oferta) ? oferta.idEquipo : -1;
}

// Returns the index of the first entry with the id, or -1.
int CTemporada::buscarMercado(int idCorredor) const
{
    for (std::size_t i = 0; i < mercado_.size(); ++i)
        if (mercado_[i].idCorredor == idCorredor)
            return static_cast<int>(i);
    return -1;
}

// An id that is not listed changes nothing. Removing an entry shifts every later index down by
// one.
void CTemporada::quitarMercado(int idCorredor)
{
    const int i = buscarMercado(idCorredor);
    if (i >= 0)
        mercado_.erase(mercado_.begin() + i);
}
