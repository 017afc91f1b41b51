/*
 * Holds one competitor's season state around its team. This covers the races it is entered in,
 * each paired with a travel record at the same index, the line-ups it has chosen, and running
 * expense and income totals that cerrarCuentas folds into a balance. A race runs through
 * inscribir, setAlineacion and empezarCarrera, which pays the transport; aplicarResultado then
 * runs once per stage, paying lodging, crediting wins and filing news, and unenrols on the last
 * day. Transfer calls mostly pass through to the team while booking fees and sales, and
 * elegirOferta picks a target for a computer-made offer. guardar and cargar handle the fields in
 * one shared order.
 */
#include "season/participante.h"

#include "core/informe_error.h"
#include "core/tabla_textos.h"
#include "race_ai/spine/resultado_etapa.h"
#include "season/azar_registros.h"
#include "season/campos_fichero.h"
#include "season/clasificaciones.h"
#include "season/dinero_por_ganar.h"
#include "season/enteros_fichero.h"
#include "season/lectura_script.h"
#include "season/moral.h"
#include "season/noticias.h"
#include "season/parametros_fichajes.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kDiasNoticiaGeneral = 15;
constexpr int kDiasNoticiaJugador = 8;
// A random real below a limit: the new seed times this times the limit.
constexpr double kEscalaReal = 4.656613e-10;
// The size of the shortlist elegirOferta keeps when it looks for riders like the one the team let
// go.
constexpr int kCandidatosParecidos = 5;

// A localised text, copied: the table's placeholder for a missing code is overwritten by the next lookup.
std::string texto(const char* codigo)
{
    return CTablaTextos::getTexto(codigoTexto(codigo));
}

int siguiente()
{
    // Every random draw in this file comes from semillaParticipantes(), so the number and order of
    // draws here shift every later value it gives.
    return semillaParticipantes().siguiente();
}

double realBajo(double limite)
{
    // Used below as 1.0 + realBajo(0.5) to add a random markup to offer amounts.
    return siguiente() * kEscalaReal * limite;
}

long long coste(const CCorredor& c)
{
    // The release clause counts only while more than the last contract year is left. A salary of
    // 100 with a clause of 500 costs 600, but only 100 in the last year.
    return static_cast<long long>(c.getSalario()) + (c.ultimoAnioContrato() ? 0 : c.getClausula());
}

void cortarNombre(std::string& nombre)
{
    // A name of exactly kTamanoNombre characters is already too long and is cut to one less. This
    // is the length the fixed field in guardar and cargar is given.
    if (nombre.size() >= CParticipante::kTamanoNombre) {
        reportarErrorFormato("NOMBRE DE PARTICIPANTE DEMASIADO LARGO (%zu)", nombre.size());
        nombre.resize(CParticipante::kTamanoNombre - 1);
    }
}

} // namespace

bool precedeEnOferta(const CCorredor& a, const CCorredor& b)
{
    // Free riders come first, ordered by higher average. Riders under contract follow, ordered by
    // lower cost. Two free riders of equal average compare equal, and the stable_sort in
    // elegirOferta keeps them in their input order.
    const bool libreA = !a.getEquipo(), libreB = !b.getEquipo();
    if (libreA != libreB)
        return libreA;
    if (libreA)
        return a.getMedia() > b.getMedia();
    return coste(a) < coste(b);
}

CParticipante::CParticipante(
    std::unique_ptr<CEquipoTemporada> equipo, const char* nombre, const CDineroPorGanar* dinero, const CMoral* moral)
    : equipo_(std::move(equipo)), nombre_(nombre ? nombre : ""), dinero_(dinero), moral_(moral)
{
    // setNombre trims in the same way, so no path can store a name longer than the saved field.
    cortarNombre(nombre_);
}

CParticipante::~CParticipante() = default;

void CParticipante::setNombre(const char* nombre)
{
    nombre_ = nombre ? nombre : "";
    cortarNombre(nombre_);
}

bool CParticipante::tieneNombre(const char* nombre) const
{
    if (!nombre || std::strlen(nombre) != nombre_.size())
        return false;
    // Only the ASCII letters A to Z are folded, and every other byte must match exactly. The
    // length test before the loop keeps it inside both strings.
    const auto plegar = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < nombre_.size(); ++i) {
        if (plegar(nombre[i]) != plegar(nombre_[i]))
            return false;
    }
    return true;
}

void CParticipante::setJugador(bool jugador)
{
    esJugador_ = jugador;
    // The team's flag is set in step with this one. Becoming the player drops every race entry,
    // travel record and line-up.
    equipo_->setJugador(jugador);
    if (jugador)
        limpiarCarreras();
}

void CParticipante::inscribir(CCarrera* carrera, const CViajes* viajes)
{
    if (!carrera) {
        reportarError("INSCRIPCION EN UNA CARRERA NULA");
        return;
    }
    // A repeated entry is ignored, so carreras_ and viajes_ hold one entry per race at matching
    // indices.
    if (estaInscrito(carrera))
        return;
    carreras_.push_back(carrera);
    // getViaje, desinscribir and guardar all rely on the travel record sharing its race's index.
    viajes_.push_back(std::make_unique<CViaje>(carrera->numEtapas(), viajes));
}

void CParticipante::desinscribir(const CCarrera* carrera)
{
    if (!carrera)
        return;
    const int id = carrera->getId();
    for (std::size_t i = 0; i < carreras_.size(); ++i) {
        if (carreras_[i]->getId() == id) {
            // Both vectors are erased at the same index to keep the pairing. The line-up below is
            // removed even when the race was not found.
            carreras_.erase(carreras_.begin() + static_cast<std::ptrdiff_t>(i));
            viajes_.erase(viajes_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    quitarAlineacion(id);
}

void CParticipante::quitarAlineacion(int idCarrera)
{
    const auto a = std::find_if(alineaciones_.begin(), alineaciones_.end(),
        [&](const std::unique_ptr<CAlineacion>& x) { return x->getIdCarrera() == idCarrera; });
    if (a != alineaciones_.end())
        alineaciones_.erase(a);
}

void CParticipante::limpiarCarreras()
{
    carreras_.clear();
    viajes_.clear();
    alineaciones_.clear();
}

bool CParticipante::estaInscritoId(int idCarrera) const
{
    return std::any_of(carreras_.begin(), carreras_.end(), [&](const CCarrera* c) { return c->getId() == idCarrera; });
}

CAlineacion* CParticipante::getAlineacion(int idCarrera) const
{
    for (const auto& a : alineaciones_) {
        if (a->getIdCarrera() == idCarrera)
            return a.get();
    }
    return nullptr;
}

CViaje* CParticipante::getViaje(int idCarrera) const
{
    for (std::size_t i = 0; i < carreras_.size(); ++i) {
        if (carreras_[i]->getId() == idCarrera)
            return viajes_[i].get();
    }
    return nullptr;
}

bool CParticipante::setAlineacion(const int* idsCorredores, int numIds, int idCarrera)
{
    CCarrera* carrera = nullptr;
    for (CCarrera* c : carreras_) {
        if (c->getId() == idCarrera)
            carrera = c;
    }
    // A line-up without its race could never be raced nor found again.
    if (!carrera) {
        reportarErrorFormato("ALINEACION DEL EQUIPO %d PARA LA CARRERA %d, EN LA QUE NO ESTA INSCRITO", equipo_->getId(),
            idCarrera);
        return false;
    }
    // Any earlier line-up for this race is dropped first, so getAlineacion finds the new one.
    quitarAlineacion(idCarrera);

    std::vector<CCorredor*> elegidos;
    const auto elegido = [&](const CCorredor* c) { return std::find(elegidos.begin(), elegidos.end(), c) != elegidos.end(); };
    // Unknown or repeated ids are skipped with a report. A null list adds no one here and leaves
    // the choice to the random filling below.
    for (int i = 0; idsCorredores && i < numIds; ++i) {
        CCorredor* c = equipo_->buscarCorredor(idsCorredores[i]);
        if (!c || elegido(c)) {
            reportarErrorFormato("CORREDOR %d DESCONOCIDO O REPETIDO EN LA ALINEACION DEL EQUIPO %d", idsCorredores[i],
                equipo_->getId());
            continue;
        }
        elegidos.push_back(c);
    }
    // A team of fewer than nine riders lines up all of them.
    const int total = equipo_->numCorredores();
    // A repeated draw is thrown away and drawn again, so each extra rider can cost several seed
    // draws. With an empty team the loop does not run.
    while (static_cast<int>(elegidos.size()) < kCorredoresAlineacion && static_cast<int>(elegidos.size()) < total) {
        CCorredor* c = equipo_->getCorredor(siguiente() % total);
        if (!elegido(c))
            elegidos.push_back(c);
    }
    // The line-up keeps pointers to the team's own rider objects and to the race found above.
    alineaciones_.push_back(std::make_unique<CAlineacion>(
        equipo_->getId(), elegidos.data(), static_cast<int>(elegidos.size()), carrera));
    // The riders' own roles seldom make a valid line-up (three climbers, no leader), and the race day refuses an
    // invalid one: the player's line-up starts valid, and the strategy page changes it.
    if (esJugador())
        alineaciones_.back()->repartirRoles();
    return true;
}

void CParticipante::setRolCorredor(int idCarrera, int idCorredor, int rol)
{
    if (CAlineacion* a = getAlineacion(idCarrera))
        a->setRol(idCorredor, rol);
}

void CParticipante::setViaje(int idCarrera, int transporte, int hotel)
{
    if (CViaje* v = getViaje(idCarrera)) {
        v->setTransporte(transporte);
        v->setHotel(hotel);
    }
}

void CParticipante::empezarCarrera(const CCarrera* carrera, bool pagar)
{
    if (!carrera)
        return;
    const CAlineacion* alineacion = getAlineacion(carrera->getId());
    const CViaje* viaje = getViaje(carrera->getId());
    // Without a line-up, a travel record or pagar, nothing is charged and no rider travels.
    if (!alineacion || !viaje || !pagar)
        return;
    // Transport is charged once per race here, while lodging is charged per stage in
    // aplicarResultado.
    gastoTransporte_ = sumaSaturada(gastoTransporte_, viaje->getCosteTransporte(viaje->getTransporte()));
    for (const CCorredor* c : alineacion->getCorredores()) {
        // Line-up entries are matched back to the team by id, so the change lands on the team's
        // own rider object.
        if (CCorredor* propio = equipo_->buscarCorredor(c->getId()))
            propio->viajar(*viaje);
    }
}

CCorredor* CParticipante::buscarEn(const std::vector<CCorredor*>& corredores, int idCorredor) const
{
    const auto c = std::find_if(
        corredores.begin(), corredores.end(), [&](const CCorredor* x) { return x->getId() == idCorredor; });
    return c == corredores.end() ? nullptr : *c;
}

void CParticipante::aplicarResultado(const CResultadoEtapa* resultado, CCarrera* carrera, bool ultimoDia)
{
    if (!carrera)
        return;
    CAlineacion* alineacion = getAlineacion(carrera->getId());
    if (!alineacion)
        return;
    const CViaje* viaje = getViaje(carrera->getId());
    // One night per stage: the whole stay is priced by the travel record, but each stage pays its own.
    if (viaje)
        gastoAlojamiento_ = sumaSaturada(gastoAlojamiento_, viaje->getCosteNoche());

    // propios is built before filtrar runs, so riders this stage drops still get lodging and their
    // training restarted below.
    std::vector<CCorredor*> propios;
    for (const CCorredor* c : alineacion->getCorredores()) {
        if (CCorredor* propio = equipo_->buscarCorredor(c->getId()))
            propios.push_back(propio);
    }

    const int clase = carrera->getClase();
    const CClasificaciones& clasificaciones = *carrera->getClasificaciones();
    // Entry 0 of the stage ranking is the winner. The prize and morale go only to a winner who is
    // among this team's lined-up riders. A missing money or morale table gives 0.
    if (const CEntradaClasificacion* e = clasificaciones.getIndEtapa(0)) {
        if (CCorredor* ganador = buscarEn(propios, e->idCorredor)) {
            ingresoVictorias_ = sumaSaturada(ingresoVictorias_, dinero_ ? dinero_->getEtapa(clase) : 0);
            ganador->ajustarMoral(moral_ ? moral_->ganarEtapa : 0);
            CNoticias* noticias = getNoticias();
            // One-stage races get no stage news, and the player's team gets its own kind of news.
            if (carrera->numEtapas() > 1 && noticias) {
                const CEtapa* etapa = carrera->getEtapaEnFecha(fecha_);
                const char* nombreEtapa = etapa ? etapa->getNombre() : "";
                if (equipo_->esJugador())
                    noticias->agregarNoticia2(kDiasNoticiaJugador, "%s %s %s %s", texto("FELI").c_str(),
                        ganador->getNombre(), texto("GANE").c_str(), nombreEtapa);
                else
                    noticias->agregarNoticia(kDiasNoticiaGeneral, "%s %s %s %s %s", ganador->getNombre(),
                        texto("GANE").c_str(), nombreEtapa, texto("DEDE").c_str(), carrera->getNombre());
            }
        }
    }
    // Race-end prizes and news run only on the last day, using the same propios list.
    if (ultimoDia)
        noticiasFinales(*carrera, propios);

    for (CCorredor* c : propios)
        c->alojar(resultado, viaje);
    if (resultado)
        alineacion->filtrar(*resultado);

    if (ultimoDia) {
        for (CCorredor* c : propios)
            c->reanudarEntrenamiento();
        // On the last day every lined-up rider resumes training, and desinscribir removes the
        // entry, the travel record and the line-up.
        desinscribir(carrera);
        return;
    }
    for (CCorredor* c : propios) {
        if (!alineacion->tieneCorredor(c->getId()))
            c->reanudarEntrenamiento();
    }
    // A line-up that has emptied mid-race ends the entry early.
    if (alineacion->numCorredores() == 0)
        desinscribir(carrera);
}

void CParticipante::noticiasFinales(const CCarrera& carrera, const std::vector<CCorredor*>& propios)
{
    const int clase = carrera.getClase();
    const CClasificaciones& clasificaciones = *carrera.getClasificaciones();
    CNoticias* noticias = getNoticias();
    const bool jugador = equipo_->esJugador();
    const char* nombreCarrera = carrera.getNombre();

    if (const CEntradaClasificacion* e = clasificaciones.getIndGeneral(0)) {
        if (CCorredor* ganador = buscarEn(propios, e->idCorredor)) {
            ingresoVictorias_ = sumaSaturada(ingresoVictorias_, dinero_ ? dinero_->getCarrera(clase) : 0);
            ganador->ajustarMoral(moral_ ? moral_->ganarCarrera : 0);
            if (noticias && jugador)
                noticias->agregarNoticia2(kDiasNoticiaJugador, "%s %s", texto("NW99").c_str(), nombreCarrera);
            else if (noticias)
                noticias->agregarNoticia(kDiasNoticiaGeneral, "%s %s %s", ganador->getNombre(), texto("GANC").c_str(),
                    nombreCarrera);
        }
    }

    // The mountain, sprints and points winners are handled alike: a prize by race class and a text
    // code for the news.
    struct Secundaria {
        const CEntradaClasificacion* entrada;
        int premio;
        const char* codigo;
    };
    const Secundaria secundarias[] = {
        {clasificaciones.getMontanaGeneral(0), dinero_ ? dinero_->getMontana(clase) : 0, "gMON"},
        {clasificaciones.getSprintsGeneral(0), dinero_ ? dinero_->getSprints(clase) : 0, "gSPR"},
        {clasificaciones.getRegularidadGeneral(0), dinero_ ? dinero_->getRegularidad(clase) : 0, "gREG"},
    };
    for (const Secundaria& s : secundarias) {
        CCorredor* ganador = s.entrada ? buscarEn(propios, s.entrada->idCorredor) : nullptr;
        if (!ganador)
            continue;
        ingresoVictorias_ = sumaSaturada(ingresoVictorias_, s.premio);
        if (noticias && jugador)
            noticias->agregarNoticia2(kDiasNoticiaJugador, "%s %s %s %s", ganador->getNombre(), texto(s.codigo).c_str(),
                texto("DEDE").c_str(), nombreCarrera);
        else if (noticias)
            noticias->agregarNoticia(kDiasNoticiaGeneral, "%s %s %s %s", ganador->getNombre(), texto(s.codigo).c_str(),
                texto("DEDE").c_str(), nombreCarrera);
    }

    const CEntradaClasificacion* equipos = clasificaciones.getEquiposGeneral(0);
    // The team ranking is matched by team id rather than among the lined-up riders.
    if (equipos && equipos->idEquipo == equipo_->getId()) {
        ingresoVictorias_ = sumaSaturada(ingresoVictorias_, dinero_ ? dinero_->getEquipos(clase) : 0);
        if (noticias && jugador)
            noticias->agregarNoticia2(kDiasNoticiaGeneral, "%s %s %s %s", equipo_->getNombre(), texto("gEQP").c_str(),
                texto("DEDE").c_str(), nombreCarrera);
        else if (noticias)
            noticias->agregarNoticia(kDiasNoticiaGeneral, "%s %s %s %s", equipo_->getNombre(), texto("gEQP").c_str(),
                texto("DEDE").c_str(), nombreCarrera);
    }
}

int CParticipante::getGastos() const
{
    // The sum is taken in long long and clamped by saturarEntero, so several large expenses cannot
    // wrap the int.
    return saturarEntero(static_cast<long long>(gastoTransporte_) + gastoAlojamiento_ + gastoFichajes_ + gastoSueldos_);
}

int CParticipante::getIngresos() const
{
    return saturarEntero(static_cast<long long>(getPresupuesto()) + ingresoVictorias_ + ingresoVentas_);
}

int CParticipante::getDisponible() const
{
    const long long ingresos = static_cast<long long>(getPresupuesto()) + ingresoVictorias_ + ingresoVentas_;
    const long long gastos = static_cast<long long>(gastoTransporte_) + gastoAlojamiento_ + gastoFichajes_ + gastoSueldos_;
    // This is one long long expression rather than getIngresos minus getGastos, so clamping
    // happens only once, at the end.
    return saturarEntero(saldo_ + ingresos - gastos);
}

void CParticipante::cerrarCuentas()
{
    // The balance is taken before the totals are reset; in the other order the period's movements
    // would be lost.
    saldo_ = getDisponible();
    gastoTransporte_ = gastoAlojamiento_ = gastoFichajes_ = gastoSueldos_ = 0;
    ingresoVictorias_ = ingresoVentas_ = 0;
}

void CParticipante::setFecha(const CFecha& fecha)
{
    equipo_->nuevoDia(fecha);
    fecha_ = fecha;
}

void CParticipante::setEntrenamiento(int idCorredor, int dia, int codigo)
{
    equipo_->setEntrenamientoDia(idCorredor, dia, codigo);
}

void CParticipante::ponerEnVenta(int idCorredor)
{
    equipo_->ponerEnVenta(idCorredor);
}

void CParticipante::quitarDeVenta(int idCorredor)
{
    equipo_->quitarDeVenta(idCorredor);
}

void CParticipante::pagarSueldos()
{
    gastoSueldos_ = sumaSaturada(gastoSueldos_, equipo_->getCosteSalarios());
}

void CParticipante::avisoFinTemporada()
{
    // The player renews through the riders' renewal flags.
    if (!esJugador_)
        equipo_->renovarContratos();
}

int CParticipante::proponerVenta()
{
    return equipo_->elegirCorredorEnVenta();
}

bool CParticipante::decidirOferta(
    int idCorredor, int idEquipoOfertante, int importe, int clausula, int anios, int presupuestoOfertante)
{
    const bool aceptada =
        equipo_->registrarOferta(idCorredor, idEquipoOfertante, importe, clausula, anios, presupuestoOfertante);
    // A rider the team did not put up for sale: the team may try to keep him.
    if (aceptada && !equipo_->estaEnVenta(idCorredor))
        reaccionarVenta(idCorredor, importe);
    return aceptada;
}

void CParticipante::reaccionarVenta(int idCorredor, int importe)
{
    const CCorredor* c = equipo_->buscarCorredor(idCorredor);
    if (!c)
        return;
    // The chance of a counter-bid, in percent, comes from tablaCorteOferta by the rider's average.
    // With no parameters loaded, every table gives 0.
    if (siguiente() % 100 >= parametrosFichajes().tablaCorteOferta.valor(c->getMedia()))
        return;
    // The team bids at 105% of the offer, so 200000 becomes 210000, and keeps the rider's clause
    // and years. The product is taken in long long and then clamped.
    equipo_->registrarOferta(idCorredor, equipo_->getId(), saturarEntero(static_cast<long long>(importe) * 105 / 100), c->getClausula(),
        c->getAniosContrato(), equipo_->getPresupuesto());
    if (CNoticias* noticias = getNoticias()) {
        if (equipo_->esJugador())
            noticias->agregarNoticia(kDiasNoticiaGeneral, "%s %s", texto("NW10").c_str(), c->getNombre());
        else
            noticias->agregarNoticia(kDiasNoticiaGeneral, "%s %s %s", equipo_->getNombre(), texto("NW06").c_str(),
                c->getNombre());
    }
}

bool CParticipante::ficharCorredor(std::unique_ptr<CCorredor>& corredor, int salario, int clausula, int anios, int traspaso)
{
    if (!equipo_->ficharCorredor(corredor, salario, clausula, anios))
        return false;
    // The transfer fee is booked only after the team has taken the rider.
    gastoFichajes_ = sumaSaturada(gastoFichajes_, traspaso);
    return true;
}

void CParticipante::registrarVentas(std::vector<Traspaso>& traspasos)
{
    const std::size_t antes = traspasos.size();
    equipo_->cerrarTraspasos(traspasos);
    // Only the transfers this team appended, from index antes on, are credited, so the vector may
    // already hold other teams' entries.
    for (std::size_t i = antes; i < traspasos.size(); ++i)
        ingresoVentas_ = sumaSaturada(ingresoVentas_, traspasos[i].clausulaDebida);
}

std::unique_ptr<CCorredor> CParticipante::liberarCorredor(int idCorredor)
{
    std::unique_ptr<CCorredor> c = equipo_->quitarCorredor(idCorredor);
    if (c)
        idUltimoLiberado_ = idCorredor;
    return c;
}

void CParticipante::caducarOfertas(int idCorredor)
{
    equipo_->quitarDeVenta(idCorredor);
}

void CParticipante::procesarOferta(int idCorredor)
{
    equipo_->quitarDeVenta(idCorredor);
}

bool CParticipante::resolverOfertas(std::vector<OfertaCorredor>& rechazadas, std::vector<OfertaCorredor>& aceptadas)
{
    equipo_->rondaOfertas(rechazadas);
    return equipo_->recogerOfertasAceptadas(aceptadas);
}

void CParticipante::calcularMedias(int* salario, int* clausula, int* salarioPorPunto, int* clausulaPorPunto) const
{
    equipo_->getCostesMedios(salario, clausula, salarioPorPunto, clausulaPorPunto);
}

bool CParticipante::finDeContratos(std::vector<int>& terminados)
{
    // Renewals first: a rider whose renewal was asked for must not see his contract end.
    equipo_->renovarSolicitados();
    int quedan = 0;
    for (const auto& c : equipo_->getCorredores()) {
        // avanzarAnio returning true means the contract still runs. The team stays viable only
        // with at least kMinimoCorredores riders left.
        if (c->avanzarAnio())
            ++quedan;
        else
            terminados.push_back(c->getId());
    }
    return quedan >= kMinimoCorredores;
}

void CParticipante::renovarContratos()
{
    equipo_->renovarSolicitados();
}

void CParticipante::nuevaTemporada()
{
    equipo_->borrarHistoriales();
}

void CParticipante::aplicarNombres(int idPais, const std::vector<int>& idsEquipos, ModificarNombre modificar)
{
    if (std::find(idsEquipos.begin(), idsEquipos.end(), equipo_->getId()) != idsEquipos.end()) {
        // modificar edits the team name in place through its character buffer. Teams not in the
        // list only pass idPais on to the team.
        if (modificar && !nombre_.empty())
            modificar(nombre_.data());
        equipo_->modificarNombres(modificar);
    } else {
        equipo_->modificarNombresPais(idPais, modificar);
    }
}

bool CParticipante::elegirOferta(const std::vector<EntradaMercado>& mercado,
    const std::vector<CCorredor*>& corredoresPorId, const MediasLiga& medias, OfertaComputadora& oferta)
{
    const CParametrosFichajes& p = parametrosFichajes();
    // One roll against probGenerarOferta percent per call. With no parameters loaded the
    // percentage is 0.
    if (siguiente() % 100 >= p.probGenerarOferta)
        return false;

    // Riders of other teams and free riders; never the one this team let go.
    const auto ajeno = [&](const CCorredor* c) {
        return c && c->getEquipo() != equipo_.get() && c->getId() != idUltimoLiberado_;
    };
    std::vector<CCorredor*> candidatos;
    // corredoresPorId is indexed by rider id, so the released rider is read directly, with a range
    // check for ids outside the vector.
    const CCorredor* liberado = idUltimoLiberado_ >= 0 && idUltimoLiberado_ < static_cast<int>(corredoresPorId.size())
                                    ? corredoresPorId[static_cast<std::size_t>(idUltimoLiberado_)]
                                    : nullptr;
    // Look-alikes are sought only when the team's average is not above the released rider's.
    if (liberado && !(equipo_->getMedia() > liberado->getMedia())) {
        // The five most like the rider it let go.
        std::vector<std::pair<float, CCorredor*>> parecidos;
        for (CCorredor* c : corredoresPorId) {
            if (!ajeno(c))
                continue;
            const float d = c->diferencia(*liberado);
            // Keeps the five smallest differences: the first five riders fill the list, and each
            // later rider replaces the current largest if he is closer.
            if (parecidos.size() < kCandidatosParecidos) {
                parecidos.emplace_back(d, c);
                continue;
            }
            auto mayor = std::max_element(parecidos.begin(), parecidos.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
            if (d < mayor->first)
                *mayor = {d, c};
        }
        for (const auto& par : parecidos)
            candidatos.push_back(par.second);
    } else {
        // Riders who are good where the team is weakest.
        float media = 0.0f;
        // The team's weakest speciality and its average. Riders who meet that average, truncated,
        // in that speciality become candidates.
        const int tipo = equipo_->getPeorEspecialidad(&media);
        const int umbral = truncarEntero(media);
        for (CCorredor* c : corredoresPorId) {
            if (ajeno(c) && c->cumpleRequisito(tipo, umbral))
                candidatos.push_back(c);
        }
    }
    std::stable_sort(candidatos.begin(), candidatos.end(),
        [](const CCorredor* a, const CCorredor* b) { return precedeEnOferta(*a, *b); });

    const auto llenar = [&](const CCorredor& c, int idEquipoCorredor) {
        const int media = c.getMedia();
        // tablaSaldo rows go by how far the rider's average exceeds the team's, and columns by how
        // far the budget exceeds the league average. A rider at 70 on a team at 65, with a budget
        // of 1200000 against 1000000, gives keys 5 and 200000.
        const int bonus = p.tablaSaldo.valor(truncarEntero(media - static_cast<double>(equipo_->getMedia())),
            static_cast<long long>(equipo_->getPresupuesto()) - medias.presupuesto);
        // Until set below, importe and clausula are 0 and the contract runs one year.
        oferta = {c.getId(), idEquipoCorredor, equipo_->getId(), 0, 0, 1};
        if (idEquipoCorredor != -1) {
            // The base is the larger of the league's average contract and the rider's average
            // times the per-point rate: 50000 against 70 * 1000 gives 70000.
            const double base = std::max<double>(medias.contrato, static_cast<double>(media) * medias.contratoPorPunto);
            oferta.importe = truncarEntero((bonus + base) * (1.0 + realBajo(0.5)));
            oferta.clausula =
                truncarEntero(std::max<double>(medias.clausula, static_cast<double>(media) * medias.clausulaPorPunto));
        } else {
            // An offer off the market (-1) builds on the rider's current salary and keeps his
            // clause.
            oferta.importe = truncarEntero((bonus + static_cast<double>(c.getSalario())) * (1.0 + realBajo(0.5)));
            oferta.clausula = c.getClausula();
        }
    };
    for (const CCorredor* c : candidatos) {
        const auto e = std::find_if(
            mercado.begin(), mercado.end(), [&](const EntradaMercado& m) { return m.idCorredor == c->getId(); });
        if (e != mercado.end()) {
            // The first candidate in sort order who is on the market wins, and e->origen becomes
            // the offer's owning team.
            llenar(*c, e->origen);
            return true;
        }
    }
    // Nobody wanted is on the market: an offer for the first of them, unless he has agreed to go elsewhere.
    if (!candidatos.empty() && candidatos[0]->getEquipo() && !candidatos[0]->hayOfertaAceptada()) {
        llenar(*candidatos[0], -1);
        return true;
    }
    return false;
}

bool CParticipante::guardar(CFichero& f) const
{
    // The write order is cargar's read order: team, player flag, name, seven money fields, date,
    // race count with each race id and travel record, then the line-ups.
    bool ok = equipo_->guardar(f) && escribirByte(f, esJugador_) && escribirCampoTexto(f, nombre_, kTamanoNombre);
    // Writes are chained through ok, so after the first failure nothing more is written.
    for (int v : {gastoTransporte_, gastoAlojamiento_, gastoFichajes_, gastoSueldos_, ingresoVictorias_,
             ingresoVentas_, saldo_})
        ok = ok && escribirEntero32(f, v);
    ok = ok && fecha_.escribirEnteros(f) && escribirEntero32(f, numCarreras());
    for (std::size_t i = 0; i < carreras_.size(); ++i)
        ok = ok && escribirEntero32(f, carreras_[i]->getId()) && viajes_[i]->guardar(f);
    ok = ok && escribirEntero32(f, numAlineaciones());
    for (const auto& a : alineaciones_)
        ok = ok && a->guardar(f);
    return ok;
}

std::unique_ptr<CParticipante> CParticipante::cargar(CFichero& f, const CDineroPorGanar* dinero, const CMoral* moral,
    const CEntrenamiento* reglas, const CViajes* viajes, const ListaCarreras& carreras)
{
    // The team is read first because the line-ups below are resolved against its riders.
    std::unique_ptr<CEquipoTemporada> equipo = CEquipoTemporada::cargar(f, reglas);
    if (!equipo)
        return nullptr;
    // The name starts empty and the stored name replaces it right after.
    std::unique_ptr<CParticipante> p(new CParticipante(std::move(equipo), "", dinero, moral));
    const auto fallo = [&]() {
        reportarError("PARTICIPANTE ILEGIBLE EN LA PARTIDA GUARDADA");
        return nullptr;
    };
    std::int32_t numCarreras = 0, numAlineaciones = 0;
    if (!leerByte(f, p->esJugador_) || !leerCampoTexto(f, kTamanoNombre, p->nombre_))
        return fallo();
    for (int* v : {&p->gastoTransporte_, &p->gastoAlojamiento_, &p->gastoFichajes_, &p->gastoSueldos_,
             &p->ingresoVictorias_, &p->ingresoVentas_, &p->saldo_}) {
        if (!leerEntero32(f, *v))
            return fallo();
    }
    // Counts outside 0 to kMaxCuentaPartida fail the load before any loop runs.
    if (!p->fecha_.leerEnteros(f) || !leerEnteroEn(f, numCarreras, 0, kMaxCuentaPartida, "entry", "races"))
        return fallo();
    for (std::int32_t i = 0; i < numCarreras; ++i) {
        std::int32_t idCarrera = 0;
        auto viaje = std::make_unique<CViaje>(0, viajes);
        // The travel record is read even for a race that is then skipped, so the file position
        // stays in step.
        if (!leerEntero32(f, idCarrera) || !viaje->cargar(f))
            return fallo();
        CCarrera* carrera = buscarCarrera(carreras, idCarrera);
        // An unknown or repeated race is dropped with a report instead of failing the whole load.
        if (!carrera || p->estaInscritoId(idCarrera)) {
            reportarErrorFormato("CARRERA %d DESCONOCIDA O REPETIDA EN EL PARTICIPANTE %d", idCarrera,
                p->equipo_->getId());
            continue;
        }
        p->carreras_.push_back(carrera);
        p->viajes_.push_back(std::move(viaje));
    }
    if (!leerEnteroEn(f, numAlineaciones, 0, kMaxCuentaPartida, "entry", "line-ups"))
        return fallo();
    std::vector<CCorredor*> corredores;
    for (const auto& c : p->getCorredores())
        corredores.push_back(c.get());
    for (std::int32_t i = 0; i < numAlineaciones; ++i) {
        std::unique_ptr<CAlineacion> a;
        if (!CAlineacion::cargar(f, p->equipo_->getId(), corredores, carreras, a))
            return fallo();
        // CAlineacion::cargar can succeed and still leave no line-up; such an entry is skipped
        // quietly.
        if (!a)
            continue;
        // A second line-up for the same race is dropped, keeping at most one per race, as
        // setAlineacion does.
        if (p->getAlineacion(a->getIdCarrera())) {
            reportarErrorFormato("ALINEACION REPETIDA PARA LA CARRERA %d EN EL PARTICIPANTE %d", a->getIdCarrera(),
                p->equipo_->getId());
            continue;
        }
        p->alineaciones_.push_back(std::move(a));
    }
    return p;
}
