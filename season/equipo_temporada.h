#pragma once
// The career's record of one team: identity and budget from the game database, the riders it owns, the averages of
// their ratings with the team's best and weakest specialty, and the team's steps of the transfer market: offer
// rounds, the rider it lists for sale, contract renewals and the transfers of its sold riders.
#include "season/corredor.h"

#include <memory>
#include <string>
#include <vector>

class CEquipoBD;
class CEntrenamiento;
class CFichero;

// A rider who accepted an offer, on his way to the offering team. The record owns the rider until the new team
// signs him.
struct Traspaso {
    std::unique_ptr<CCorredor> corredor;
    int idEquipo = -1; // the team he goes to
    int salario = 0;
    int clausula = 0;
    int anios = 0;
    int clausulaDebida = 0; // what the selling team receives
    int idCorredor = -1;
    int origen = -1;
    int idEquipoDestino = -1;
};

class CEquipoTemporada {
public:
    static constexpr int kTamanoNombre = 256;
    // An offer round never lets a team fall below this many riders.
    static constexpr int kMinimoTrasOfertas = 10;
    // The riders whose contract renewals may fail at random.
    static constexpr int kPlantillaLarga = 15;

    // The eight averaged ratings, in the order of the specialty kinds 1..8, and their mean.
    enum Media : int { M_SUBIDA = 0, M_LLANO, M_DESCENSO, M_CRONO, M_SPRINT, M_VALOR1, M_VALOR2, M_VALOR3, M_TOTAL };
    static constexpr int kNumMedias = 9;

    // Id, short name, budget and country from the database team; no riders.
    explicit CEquipoTemporada(const CEquipoBD& bd);
    ~CEquipoTemporada();
    CEquipoTemporada(const CEquipoTemporada&) = delete;
    CEquipoTemporada& operator=(const CEquipoTemporada&) = delete;

    // A team from its saved block, every rider read from it and owned; null, with a report, when the block is short
    // or unusable. A rider id repeated in the block keeps its first record (the repeat is reported and dropped).
    static std::unique_ptr<CEquipoTemporada> cargar(CFichero& f, const CEntrenamiento* reglas);
    bool guardar(CFichero& f) const;

    int getId() const { return id_; }
    const char* getNombre() const { return nombre_.c_str(); }
    const std::string& textoNombre() const { return nombre_; }
    int getPresupuesto() const { return presupuesto_; }
    // The database's further value of the team: its country.
    int getIdPais() const { return valorBD_; }
    bool esJugador() const { return esJugador_; }
    void setJugador(bool jugador) { esJugador_ = jugador; }

    int numCorredores() const { return static_cast<int>(corredores_.size()); }
    // Null outside 0..numCorredores()-1.
    CCorredor* getCorredor(int i) const;
    const std::vector<std::unique_ptr<CCorredor>>& getCorredores() const { return corredores_; }
    // The rider of that id, null when absent; indice (when given) gets his index, or the count when absent.
    CCorredor* buscarCorredor(int idCorredor, int* indice = nullptr) const;
    bool tieneCorredor(int idCorredor) const { return buscarCorredor(idCorredor) != nullptr; }

    // Takes the rider (corredor is left empty) unless one of the same id is in the team already (false; the
    // caller keeps him). The rider's team becomes this one.
    bool agregarCorredor(std::unique_ptr<CCorredor>& corredor);
    // As agregarCorredor, then the rider signs the contract.
    bool ficharCorredor(std::unique_ptr<CCorredor>& corredor, int salario, int clausula, int anios);
    // Gives the rider up, his team cleared; null when absent.
    std::unique_ptr<CCorredor> quitarCorredor(int idCorredor);

    void nuevoDia(const CFecha& fecha);
    void setEntrenamientoDia(int idCorredor, int dia, int codigo);
    void ponerEnVenta(int idCorredor);
    void quitarDeVenta(int idCorredor);
    bool estaEnVenta(int idCorredor) const;
    // The rider's answer to the offer; false when he is not in the team.
    bool registrarOferta(int idCorredor, int idEquipo, int salario, int clausula, int anios, int presupuesto);
    void setRenovar(int idCorredor, bool renovar);

    // Lists a weak rider for sale (the riders are sorted by overall rating, weakest first, and one near the bottom
    // drawn): his id, or -1 with no riders or when the one drawn is listed already.
    int elegirCorredorEnVenta();
    // Each rider decides on his offers, in list order, until only ten would stay; declined offers go to rechazadas.
    void rondaOfertas(std::vector<OfertaCorredor>& rechazadas);
    // Appends each accepted offer read for the first time; true when any was.
    bool recogerOfertasAceptadas(std::vector<OfertaCorredor>& ofertas);
    // Every rider who accepted an offer leaves the team, owned by his transfer record.
    void cerrarTraspasos(std::vector<Traspaso>& traspasos);
    // The computer's renewals of the riders in the last year of their contract.
    void renovarContratos();
    // The renewals asked for: riders in their last year with the renewal flag keep salary, clause and length.
    void renovarSolicitados();

    // The kind 1..8 and its average; kind 0 and 0 for a team without riders.
    int getMejorEspecialidad(float* valor = nullptr) const;
    int getPeorEspecialidad(float* valor = nullptr) const;
    float getMediaTipo(int media) const;
    // The mean of the eight averages.
    float getMedia() const { return medias_[M_TOTAL]; }
    // Average salary, clause, salary per rating point and clause per rating point (integer divisions); zeros for
    // a team without riders.
    void getCostesMedios(int* salario, int* clausula, int* salarioPorPunto, int* clausulaPorPunto) const;
    // A third of every salary, for each month.
    int getCosteSalarios() const;
    int getOfertasAceptadas() const { return ofertasAceptadas_; }

    void modificarNombres(ModificarNombre modificar);
    void modificarNombresPais(int idPais, ModificarNombre modificar);
    void borrarHistoriales();

private:
    CEquipoTemporada() = default;
    bool leer(CFichero& f, const CEntrenamiento* reglas);
    void recalcularMedias();

    bool esJugador_ = false;
    int id_ = -1;
    std::string nombre_;
    int presupuesto_ = 0;
    int valorBD_ = -1;
    std::vector<std::unique_ptr<CCorredor>> corredores_;
    int ofertasAceptadas_ = 0;
    int mejorEspecialidad_ = 0;
    int peorEspecialidad_ = 0;
    float medias_[kNumMedias] = {};
};
