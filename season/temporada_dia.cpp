// The career's calendar: the stage end, the day step to the next race day or Monday, the weekly transfer market,
// the monthly and season-end work and the player's debt watch.
#include "season/temporada.h"

#include "core/informe_error.h"
#include "season/noticias.h"
#include "season/parametros_fichajes.h"
#include "season/temporada_noticias.h"

#include <algorithm>

namespace {

// A free rider is listed on a Monday with this chance, in percent.
constexpr int kProbListarLibre = 25;
// A player in debt longer than this is dismissed.
constexpr int kDiasGraciaDeuda = 8 * 7;
// The teams' end-of-season work starts this many days before the season ends.
constexpr int kDiasAvisoFin = 30;
constexpr int kLunes = 1;

// The same day a year later; 29 February becomes 28 February in a common year.
CFecha unAnioDespues(const CFecha& d)
{
    const int anio = d.getAnio() + 1;
    return CFecha(std::min(d.getDia(), CFecha::diasDelMes(d.getMes(), anio)), d.getMes(), anio);
}

bool esDelJugador(const CCorredor* c)
{
    return c && c->getEquipo() && c->getEquipo()->esJugador();
}

} // namespace

int CTemporada::terminarEtapa(const CResultadoEtapa* resultado)
{
    if (finTemporada_)
        return R_FIN_TEMPORADA;
    if (!carreraActual_)
        return R_RECHAZADO;
    carreraEnCurso_ = false;
    CCarrera* carrera = carreraActual_;
    const bool ultimoDia = *carrera->getFechaFin() == fecha_;
    // The overall leader going into a stage race's last day: the one rider who can lose the race while leading it.
    const CEntradaClasificacion* antes = carrera->getClasificaciones()->getIndGeneral(0);
    const int liderAntes = ultimoDia && carrera->numEtapas() > 1 && antes ? antes->idCorredor : -1;
    carrera->terminarEtapa(resultado);
    for (const auto& p : participantes_)
        p->aplicarResultado(resultado, carrera, ultimoDia);
    // Morale is won with stages and races; the rules' one loss is a race that slips away from its leader on the
    // last day. Without it a rider's morale could only stay at its ceiling.
    const CEntradaClasificacion* ganador = carrera->getClasificaciones()->getIndGeneral(0);
    if (liderAntes >= 0 && moral_ && (!ganador || ganador->idCorredor != liderAntes)) {
        if (CCorredor* lider = getCorredor(liderAntes))
            lider->ajustarMoral(moral_->perderCarreraSiendoLider);
    }
    if (ultimoDia && carrera->getClase() == CCopaMundo::kClaseCopaMundo && copaMundo_)
        copaMundo_->sumarCarrera(carrera);
    pasoDia();
    return finTemporada_ ? R_FIN_TEMPORADA : R_HECHO;
}

void CTemporada::pasoDia()
{
    const CFecha proximaTemporada = unAnioDespues(fechaInicio_);
    const CFecha avisoFin = proximaTemporada + (-kDiasAvisoFin);
    bool nuevoMes = false, aviso = false, fin = false;
    // A week at most: the step never passes a Monday.
    for (int dias = 0; dias < 7; ++dias) {
        const int mes = fecha_.getMes();
        fecha_.sumarDias(1);
        nuevoMes = nuevoMes || fecha_.getMes() != mes;
        fin = fin || fecha_ == proximaTemporada;
        aviso = aviso || fecha_ == avisoFin;
        carreraActual_ = nullptr;
        for (const auto& c : carreras_) {
            if (c->estaEnCurso(fecha_)) {
                carreraActual_ = c.get();
                break;
            }
        }
        if (carreraActual_ || fecha_.diaSemana() == kLunes)
            break;
    }

    if (enDeuda_ && fechaDeuda_ + kDiasGraciaDeuda < fecha_) {
        finTemporada_ = true;
        mensajeFin_ = textoNoticia("GAO2");
        return;
    }
    if (CNoticias* noticias = getNoticias())
        noticias->purgar(fecha_);

    if (fecha_.diaSemana() == kLunes) {
        resolverTraspasosSemana();
        listarCorredorLibre();
        listarCorredorComputadora();
        caducarMercado();
        ofertasComputadora();
    }
    if (nuevoMes)
        for (const auto& p : participantes_)
            p->pagarSueldos();
    if (aviso)
        for (std::size_t i = 1; i < participantes_.size(); ++i)
            participantes_[i]->avisoFinTemporada();
    if (fin) {
        finDeTemporada();
        if (finTemporada_)
            return;
        fechaInicio_ = proximaTemporada;
    }
    reconstruirParticipantesCarrera();
    for (const auto& p : participantes_)
        p->setFecha(fecha_);

    const CParticipante* jugador = getParticipanteJugador();
    if (!jugador)
        return;
    const int saldo = jugador->getDisponible();
    if (!enDeuda_ && saldo <= 0) {
        enDeuda_ = true;
        fechaDeuda_ = fecha_;
        if (CNoticias* noticias = getNoticias())
            noticias->agregarNoticia2(kDiasNoticiaLarga, "%s", textoNoticia("QUIE").c_str());
    } else if (enDeuda_ && saldo >= 1) {
        enDeuda_ = false;
        if (CNoticias* noticias = getNoticias())
            noticias->agregarNoticia2(kDiasNoticiaCorta, "%s", textoNoticia("QUIF").c_str());
    }
}

void CTemporada::resolverTraspasosSemana()
{
    CNoticias* noticias = getNoticias();
    // 1. Each team's riders decide on the offers of the week; the declined ones are gathered for the news.
    std::vector<OfertaCorredor> rechazadas;
    for (const auto& p : participantes_) {
        std::vector<OfertaCorredor> aceptadas;
        p->resolverOfertas(rechazadas, aceptadas);
        for (const OfertaCorredor& o : aceptadas) {
            const CCorredor* c = getCorredor(o.idCorredor);
            const CParticipante* comprador = getParticipanteDeEquipo(o.idEquipo);
            if (c && comprador && noticias) {
                if (comprador->getEquipo()->esJugador())
                    noticias->agregarNoticia2(
                        kDiasNoticiaCorta, "%s %s", c->getNombre(), textoNoticia("NW13").c_str());
                else if (p->getEquipo()->esJugador())
                    noticias->agregarNoticia2(kDiasNoticiaCorta, "%s %s %s", c->getNombre(),
                        textoNoticia("NW04").c_str(), comprador->getEquipo()->getNombre());
                else
                    noticias->agregarNoticia(kDiasNoticiaCorta, "%s %s %s", c->getNombre(),
                        textoNoticia("NW04").c_str(), comprador->getEquipo()->getNombre());
            }
            quitarMercado(o.idCorredor);
            p->procesarOferta(o.idCorredor);
        }
    }

    // 2. The free riders decide; one who accepts leaves the free riders for his new team.
    std::vector<Traspaso> traspasos;
    for (std::size_t i = 0; i < corredoresLibres_.size();) {
        CCorredor* c = corredoresLibres_[i].get();
        c->elegirOferta(rechazadas);
        OfertaCorredor o;
        const CParticipante* comprador = nullptr;
        if (!c->verOfertaAceptada(o) || !(comprador = getParticipanteDeEquipo(o.idEquipo))) {
            ++i;
            continue;
        }
        c->tomarOfertaAceptada(o);
        if (noticias) {
            if (comprador->getEquipo()->esJugador())
                noticias->agregarNoticia2(kDiasNoticiaCorta, "%s %s", c->getNombre(), textoNoticia("NW14").c_str());
            else
                noticias->agregarNoticia(kDiasNoticiaCorta, "%s %s %s", c->getNombre(), textoNoticia("NW15").c_str(),
                    comprador->getEquipo()->getNombre());
        }
        const int id = c->getId();
        traspasos.push_back(
            {std::move(corredoresLibres_[i]), o.idEquipo, o.salario, o.clausula, o.anios, o.clausulaDebida, id, -1,
                o.idEquipo});
        corredoresLibres_.erase(corredoresLibres_.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // 3. The declined offers.
    for (const OfertaCorredor& o : rechazadas) {
        const CCorredor* c = getCorredor(o.idCorredor);
        const CParticipante* equipo = getParticipanteDeEquipo(o.idEquipo);
        if (!c || !equipo || !noticias)
            continue;
        if (equipo->getEquipo()->esJugador())
            noticias->agregarNoticia2(kDiasNoticiaCorta, "%s %s", c->getNombre(), textoNoticia("NW12").c_str());
        else if (esDelJugador(c))
            noticias->agregarNoticia2(kDiasNoticiaCorta, "%s %s %s", c->getNombre(), textoNoticia("NW07").c_str(),
                equipo->getEquipo()->getNombre());
        else
            noticias->agregarNoticia(kDiasNoticiaCorta, "%s %s %s", c->getNombre(), textoNoticia("NW07").c_str(),
                equipo->getEquipo()->getNombre());
    }

    // 4. The free riders who accepted sign now (their news is out already).
    ejecutarTraspasos(traspasos, std::vector<bool>(), false, true);
}

void CTemporada::ejecutarTraspasos(
    std::vector<Traspaso>& traspasos, const std::vector<bool>& delJugador, bool conNoticias, bool limpiarRecienFichado)
{
    CNoticias* noticias = conNoticias ? getNoticias() : nullptr;
    for (std::size_t i = 0; i < traspasos.size(); ++i) {
        Traspaso& t = traspasos[i];
        if (!t.corredor)
            continue;
        CCorredor* c = t.corredor.get();
        CParticipante* nuevo = getParticipanteDeEquipo(t.idEquipo);
        if (!nuevo || !nuevo->ficharCorredor(t.corredor, t.salario, t.clausula, t.anios, t.clausulaDebida)) {
            // A team that is gone or has him already: he stays in the career as a free rider.
            reportarErrorFormato("rider %d cannot join team %d; he stays free", c->getId(), t.idEquipo);
            corredoresLibres_.push_back(std::move(t.corredor));
            continue;
        }
        if (limpiarRecienFichado)
            c->limpiarRecienFichado();
        if (noticias) {
            if (nuevo->getEquipo()->esJugador())
                noticias->agregarNoticia2(kDiasNoticiaMedia, "%s %s", textoNoticia("NW16").c_str(), c->getNombre());
            else if (i < delJugador.size() && delJugador[i])
                noticias->agregarNoticia2(kDiasNoticiaMedia, "%s %s %s", c->getNombre(), textoNoticia("NW01").c_str(),
                    nuevo->getEquipo()->getNombre());
            else
                noticias->agregarNoticia(kDiasNoticiaMedia, "%s %s %s", c->getNombre(), textoNoticia("NW01").c_str(),
                    nuevo->getEquipo()->getNombre());
        }
        quitarMercado(c->getId());
    }
}

void CTemporada::listarCorredorLibre()
{
    if (corredoresLibres_.empty() || sorteo() % 100 >= kProbListarLibre)
        return;
    const int i = sorteo() % static_cast<int>(corredoresLibres_.size());
    const CCorredor* c = corredoresLibres_[static_cast<std::size_t>(i)].get();
    if (buscarMercado(c->getId()) >= 0)
        return;
    if (CNoticias* noticias = getNoticias())
        noticias->agregarNoticia(kDiasNoticiaCorta, "%s %s", textoNoticia("NW00").c_str(), c->getNombre());
    mercado_.push_back({c->getId(), i, fecha_});
}

void CTemporada::listarCorredorComputadora()
{
    const CParametrosFichajes* parametros = getParametrosFichajes();
    const int probabilidad = parametros ? parametros->probVentaComputadora : 0;
    // Entry 0 is the player's: with no other entry there is nobody to draw.
    if (sorteo() % 100 >= probabilidad || participantes_.size() < 2)
        return;
    const int n = static_cast<int>(participantes_.size());
    CParticipante* p = participantes_[static_cast<std::size_t>(1 + sorteo() % (n - 1))].get();
    const int id = p->proponerVenta();
    const CCorredor* c = getCorredor(id);
    if (id == -1 || !c || buscarMercado(id) >= 0)
        return;
    if (CNoticias* noticias = getNoticias())
        noticias->agregarNoticia(kDiasNoticiaMedia, "%s %s", textoNoticia("NW00").c_str(), c->getNombre());
    mercado_.push_back({id, -1, fecha_});
}

void CTemporada::caducarMercado()
{
    const CParametrosFichajes* parametros = getParametrosFichajes();
    const int dias = parametros ? parametros->diasVenta : 0;
    for (std::size_t i = 0; i < mercado_.size();) {
        const EntradaMercado m = mercado_[i];
        if (m.fecha.diasEntre(fecha_) <= dias) {
            ++i;
            continue;
        }
        mercado_.erase(mercado_.begin() + static_cast<std::ptrdiff_t>(i));
        CCorredor* c = getCorredor(m.idCorredor);
        if (!c)
            continue;
        // The rider is found by id: a free rider's index may have moved since he was listed.
        if (m.origen == -1 && c->getEquipo()) {
            if (CParticipante* dueno = getParticipanteDeEquipo(c->getEquipo()->getId()))
                dueno->caducarOfertas(m.idCorredor);
        } else {
            c->setEnVenta(false);
        }
    }
}

void CTemporada::ofertasComputadora()
{
    if (participantes_.empty())
        return;
    long long suma[5] = {};
    for (const auto& p : participantes_) {
        int v[4] = {};
        p->calcularMedias(&v[0], &v[1], &v[2], &v[3]);
        for (int k = 0; k < 4; ++k)
            suma[k] += v[k];
        suma[4] += p->getPresupuesto();
    }
    const long long n = static_cast<long long>(participantes_.size());
    medias_ = MediasLiga{static_cast<int>(suma[0] / n), static_cast<int>(suma[1] / n), static_cast<int>(suma[2] / n),
        static_cast<int>(suma[3] / n), static_cast<int>(suma[4] / n)};
    for (std::size_t i = 1; i < participantes_.size(); ++i) {
        CParticipante* p = participantes_[i].get();
        OfertaComputadora o;
        if (p->elegirOferta(mercado_, corredoresPorId_, medias_, o))
            hacerOferta(o.idCorredor, p->getEquipo()->getId(), o.importe, o.clausula, o.anios);
    }
}

void CTemporada::liberarAlMercado(std::unique_ptr<CCorredor> corredor)
{
    const int id = corredor->getId();
    const int indice = static_cast<int>(corredoresLibres_.size());
    corredoresLibres_.push_back(std::move(corredor));
    const int m = buscarMercado(id);
    if (m >= 0) {
        mercado_[static_cast<std::size_t>(m)].origen = indice;
        mercado_[static_cast<std::size_t>(m)].fecha = fecha_;
    } else {
        mercado_.push_back({id, indice, fecha_});
    }
}

void CTemporada::finDeTemporada()
{
    CNoticias* noticias = getNoticias();
    // 1. The same races a year later; a new World Cup and training year.
    for (const auto& c : carreras_)
        c->avanzarTemporada();
    if (copaMundo_)
        copaMundo_->vaciar();
    if (entrenamiento_)
        entrenamiento_->avanzarTemporada();

    // 2. The riders who accepted offers leave their teams; accounts close, renewals are made.
    std::vector<Traspaso> traspasos;
    std::vector<bool> delJugador;
    for (const auto& p : participantes_) {
        p->registrarVentas(traspasos);
        delJugador.resize(traspasos.size(), p->getEquipo()->esJugador());
        p->cerrarCuentas();
        p->renovarContratos();
    }
    // 3. They join their new teams.
    ejecutarTraspasos(traspasos, delJugador, true, false);

    // 4. Contracts end.
    for (std::size_t k = 0; k < participantes_.size(); ++k) {
        CParticipante* p = participantes_[k].get();
        std::vector<int> terminados;
        const bool sigue = p->finDeContratos(terminados);
        const bool jugador = k == 0;
        if (jugador && !sigue) {
            finTemporada_ = true;
            mensajeFin_ = textoNoticia("GAO3");
            return;
        }
        for (int id : terminados) {
            std::unique_ptr<CCorredor> c = p->liberarCorredor(id);
            if (!c)
                continue;
            if (noticias) {
                if (jugador)
                    noticias->agregarNoticia2(
                        kDiasNoticiaCorta, "%s %s", textoNoticia("NW18").c_str(), c->getNombre());
                else
                    noticias->agregarNoticia(kDiasNoticiaCorta, "%s %s %s", c->getNombre(),
                        textoNoticia("NW17").c_str(), p->getEquipo()->getNombre());
            }
            liberarAlMercado(std::move(c));
        }
    }

    // 5. Riders still listed by their teams go free.
    for (std::size_t i = 0; i < mercado_.size(); ++i) {
        const CCorredor* c = getCorredor(mercado_[i].idCorredor);
        if (!c || !c->getEquipo())
            continue;
        CParticipante* dueno = getParticipanteDeEquipo(c->getEquipo()->getId());
        std::unique_ptr<CCorredor> libre = dueno ? dueno->liberarCorredor(c->getId()) : nullptr;
        if (!libre)
            continue;
        mercado_[i].origen = static_cast<int>(corredoresLibres_.size());
        corredoresLibres_.push_back(std::move(libre));
    }

    // 6. The new season's pre-decided entries; the player's training history starts again.
    aplicarPredecision();
    if (CParticipante* jugador = getParticipanteJugador())
        jugador->nuevaTemporada();
    reconstruirCorredoresPorId();
}
