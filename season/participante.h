#pragma once
// One team's place in the career: its team record (owned), the name shown for it, the season's money, the races it
// is entered in with a travel record and a line-up for each, the prize money and morale it earns from stage
// results, and the computer's decisions of the transfer market.
#include "core/fecha.h"
#include "season/alineacion.h"
#include "season/carrera.h"
#include "season/equipo_temporada.h"
#include "season/viaje.h"

#include <memory>
#include <string>
#include <vector>

class CDineroPorGanar;
class CEntrenamiento;
class CFichero;
class CMoral;
class CResultadoEtapa;
class CViajes;

// A rider on the transfer market: listed by a team (origen -1) or as a free rider (origen his index among them).
struct EntradaMercado {
    int idCorredor = -1;
    int origen = -1;
    CFecha fecha;
};

// The league's means of the transfer figures over every season entry.
struct MediasLiga {
    int contrato = 0;
    int clausula = 0;
    int contratoPorPunto = 0; // per point of overall rating
    int clausulaPorPunto = 0;
    int presupuesto = 0;
};

// The offer a computer team chose to make this week.
struct OfertaComputadora {
    int idCorredor = -1;
    int idEquipoCorredor = -1; // the market entry's origin, -1 for a rider who has a team
    int idEquipoOfertante = -1;
    int importe = 0;
    int clausula = 0;
    int anios = 1;
};

// The order in which a computer team considers riders: free riders first, the better first; then riders with a
// team, the cheaper first (salary plus clause, the clause left out in the last year of the contract).
bool precedeEnOferta(const CCorredor& a, const CCorredor& b);

class CParticipante {
public:
    static constexpr int kTamanoNombre = 256;
    // Riders a line-up is filled to.
    static constexpr int kCorredoresAlineacion = 9;
    // A team with fewer riders cannot go on into a new season.
    static constexpr int kMinimoCorredores = 9;

    // Money 0, no races, not the player's. The rules are not owned; the name is cut to 255 bytes.
    CParticipante(std::unique_ptr<CEquipoTemporada> equipo, const char* nombre, const CDineroPorGanar* dinero,
        const CMoral* moral);
    ~CParticipante();
    CParticipante(const CParticipante&) = delete;
    CParticipante& operator=(const CParticipante&) = delete;

    // An entry from its saved block; null, with a report, when the block is short or unusable. Races the career
    // does not have are dropped with their travel records, and so are line-ups for them and their unknown riders,
    // each with a report.
    static std::unique_ptr<CParticipante> cargar(CFichero& f, const CDineroPorGanar* dinero, const CMoral* moral,
        const CEntrenamiento* reglas, const CViajes* viajes, const ListaCarreras& carreras);
    bool guardar(CFichero& f) const;

    CEquipoTemporada* getEquipo() const { return equipo_.get(); }
    const char* getNombre() const { return nombre_.c_str(); }
    // Cut to 255 bytes: the saved field has room for no more. Null empties the name.
    void setNombre(const char* nombre);
    // The same name, the letters A to Z in either case.
    bool tieneNombre(const char* nombre) const;
    bool esJugador() const { return esJugador_; }
    // The team's flag too; the player's entry starts without races, travel or line-ups.
    void setJugador(bool jugador);
    const CFecha& getFecha() const { return fecha_; }

    // Races, travel and line-ups.
    void inscribir(CCarrera* carrera, const CViajes* viajes);
    void desinscribir(const CCarrera* carrera);
    void limpiarCarreras();
    int numCarreras() const { return static_cast<int>(carreras_.size()); }
    const std::vector<CCarrera*>& getCarreras() const { return carreras_; }
    bool estaInscritoId(int idCarrera) const;
    bool estaInscrito(const CCarrera* carrera) const { return carrera && estaInscritoId(carrera->getId()); }
    CAlineacion* getAlineacion(int idCarrera) const;
    CViaje* getViaje(int idCarrera) const;
    int numAlineaciones() const { return static_cast<int>(alineaciones_.size()); }
    // Replaces the line-up of an entered race: the given riders of the team in their order (ids the team does not
    // have, or given twice, are dropped with a report), then riders drawn from the team up to nine or until every
    // rider is in. The player's line-up gets valid roles (CAlineacion::repartirRoles); a computer team's riders
    // keep their own. False, changing nothing, for a race the entry has not entered.
    bool setAlineacion(const int* idsCorredores, int numIds, int idCarrera);
    void setRolCorredor(int idCarrera, int idCorredor, int rol);
    void setViaje(int idCarrera, int transporte, int hotel);
    // The first day of a race (pagar): the trip is paid and the line-up's riders feel it.
    void empezarCarrera(const CCarrera* carrera, bool pagar);
    // A stage of the race raced: the night's hotel, prizes, morale and news for the team's winners, form and
    // energy, riders out of the race; the race leaves the entry on its last day or when nobody of the team is left.
    void aplicarResultado(const CResultadoEtapa* resultado, CCarrera* carrera, bool ultimoDia);

    // Money.
    int getGastoTransporte() const { return gastoTransporte_; }
    int getGastoAlojamiento() const { return gastoAlojamiento_; }
    int getGastoFichajes() const { return gastoFichajes_; }
    int getGastoSueldos() const { return gastoSueldos_; }
    int getIngresoVictorias() const { return ingresoVictorias_; }
    int getIngresoVentas() const { return ingresoVentas_; }
    int getSaldo() const { return saldo_; }
    int getPresupuesto() const { return equipo_->getPresupuesto(); }
    int getGastos() const;
    int getIngresos() const;
    // saldo + income - expenses, held at the int limits.
    int getDisponible() const;
    // The balance carries the available money; every other item starts again at 0.
    void cerrarCuentas();

    // The team's work, with the entry's bookkeeping.
    // The day's training of the riders; the date is kept.
    void setFecha(const CFecha& fecha);
    void setEntrenamiento(int idCorredor, int dia, int codigo);
    void ponerEnVenta(int idCorredor);
    void quitarDeVenta(int idCorredor);
    // A month's salaries: a third of each.
    void pagarSueldos();
    // A month before the season ends a computer team decides which contracts it renews.
    void avisoFinTemporada();
    // A rider the computer team lists for sale; -1 when none.
    int proponerVenta();
    // The rider's answer to an offer (true: taken). When a rider who is not for sale takes it, his team may
    // answer with its own better offer.
    bool decidirOferta(
        int idCorredor, int idEquipoOfertante, int importe, int clausula, int anios, int presupuestoOfertante);
    // Signs the rider (taken from corredor) and pays the fee to his old team; false when the team has him already.
    bool ficharCorredor(std::unique_ptr<CCorredor>& corredor, int salario, int clausula, int anios, int traspaso);
    // The riders who accepted offers leave with their transfer records; the entry earns what each one's clause
    // was owed.
    void registrarVentas(std::vector<Traspaso>& traspasos);
    // Lets the rider go (null when the team does not have him) and remembers him as the last one released.
    std::unique_ptr<CCorredor> liberarCorredor(int idCorredor);
    int getIdUltimoCorredorLiberado() const { return idUltimoLiberado_; }
    // A loaded career's (the saved entry's layout has no room for it).
    void setIdUltimoCorredorLiberado(int id) { idUltimoLiberado_ = id; }
    // A listing that expired, an offer settled: the rider is no longer for sale.
    void caducarOfertas(int idCorredor);
    void procesarOferta(int idCorredor);
    // The week's offer round: declined offers to rechazadas, newly accepted ones to aceptadas (true when any).
    bool resolverOfertas(std::vector<OfertaCorredor>& rechazadas, std::vector<OfertaCorredor>& aceptadas);
    void calcularMedias(int* salario, int* clausula, int* salarioPorPunto, int* clausulaPorPunto) const;
    // A new contract year: the renewals asked for are made, then every contract advances; the ids of the riders
    // whose contract ended go to terminados. False when the team cannot go on (fewer than nine riders would stay).
    bool finDeContratos(std::vector<int>& terminados);
    // The renewals asked for through the riders' renewal flags.
    void renovarContratos();
    // A new season's training history.
    void nuevaTemporada();
    int numCorredores() const { return equipo_->numCorredores(); }
    const std::vector<std::unique_ptr<CCorredor>>& getCorredores() const { return equipo_->getCorredores(); }
    bool tieneCorredor(int idCorredor) const { return equipo_->tieneCorredor(idCorredor); }

    // Modified names: a team of the list has its entry's name, its name and its riders' names modified; any other
    // team only the names of its riders of that country.
    void aplicarNombres(int idPais, const std::vector<int>& idsEquipos, ModificarNombre modificar);

    // The computer's weekly choice of a rider to make an offer for (the riders are looked up by id); false when it
    // makes none.
    bool elegirOferta(const std::vector<EntradaMercado>& mercado, const std::vector<CCorredor*>& corredoresPorId,
        const MediasLiga& medias, OfertaComputadora& oferta);

private:
    void reaccionarVenta(int idCorredor, int importe);
    void noticiasFinales(const CCarrera& carrera, const std::vector<CCorredor*>& corredores);
    CCorredor* buscarEn(const std::vector<CCorredor*>& corredores, int idCorredor) const;
    void quitarAlineacion(int idCarrera);

    std::unique_ptr<CEquipoTemporada> equipo_;
    bool esJugador_ = false;
    std::string nombre_;
    int gastoTransporte_ = 0;
    int gastoAlojamiento_ = 0;
    int gastoFichajes_ = 0;
    int gastoSueldos_ = 0;
    int ingresoVictorias_ = 0;
    int ingresoVentas_ = 0;
    int saldo_ = 0;
    CFecha fecha_;
    std::vector<CCarrera*> carreras_;
    // Element i travels to carreras_[i].
    std::vector<std::unique_ptr<CViaje>> viajes_;
    std::vector<std::unique_ptr<CAlineacion>> alineaciones_;
    const CDineroPorGanar* dinero_;
    const CMoral* moral_;
    // An id, not a pointer: the rider may be signed, freed or saved away before the team looks for his like.
    int idUltimoLiberado_ = -1;
};
