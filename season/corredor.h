#pragma once
// The career's record of one rider: identity and physical data copied from the game database, the ratings, form,
// energy and morale, the contract, the transfer offers received and the training progression. A team owns the
// records of its riders and the career those of the riders without a team; every other holder only looks them up.
#include "core/fecha.h"
#include "season/progresion_corredor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCorredorBD;
class CEntrenamiento;
class CEquipoTemporada;
class CFichero;
class CResultadoEtapa;
class CViaje;

// An offer for a rider, nine ints in the order of the saved records.
struct OfertaCorredor {
    std::int32_t idCorredor = -1;
    std::int32_t marca = -1;
    std::int32_t idEquipo = -1; // the offering team
    std::int32_t salario = 0;
    std::int32_t clausula = 0;
    std::int32_t anios = 0; // contract years, kept for the transfer
    std::int32_t presupuesto = 0; // the offering team's budget
    std::int32_t repeticiones = 0; // offers repeated by that team, 0 on the first
    std::int32_t clausulaDebida = 0; // the rider's clause while his contract has years left, else 0

    bool operator==(const OfertaCorredor&) const = default;
};

// A text rewritten in place without changing its length (the vowel rotation of modified names).
using ModificarNombre = void (*)(char* texto);

class CCorredor {
public:
    static constexpr int kTamanoNombre = 64;
    static constexpr int kMoralMinima = 1;
    static constexpr int kMoralMaxima = 99;

    // From the database rider: morale 99, form 50, energy 99, no team, no contract yet, no offers; the progression
    // has the rider's age on hoy and today's plan decides whether he trains today. reglas is not owned.
    CCorredor(const CCorredorBD& bd, const CEntrenamiento* reglas, const CFecha& hoy);
    CCorredor(const CCorredor&) = delete;
    CCorredor& operator=(const CCorredor&) = delete;

    // A rider from his saved block; null, with a report, when the block is short or unusable.
    static std::unique_ptr<CCorredor> cargar(CFichero& f, const CEntrenamiento* reglas);
    bool guardar(CFichero& f) const;

    int getId() const { return id_; }
    const char* getNombre() const { return nombre_.c_str(); }
    const std::string& textoNombre() const { return nombre_; }
    // Rewrites the name in place; a null routine changes nothing.
    void modificarNombre(ModificarNombre modificar);
    const CFecha& getFechaNacimiento() const { return fechaNacimiento_; }
    int getIdPais() const { return idPais_; }
    int getAnioDebut() const { return anioDebut_; }
    int getAltura() const { return altura_; }
    int getPulsaciones() const { return pulsaciones_; }
    // Combativeness, consistency and experience.
    int getValor1() const { return valor1_; }
    int getValor2() const { return valor2_; }
    int getValor3() const { return valor3_; }
    // The default role in a line-up, 0..5.
    int getRol() const { return rol_; }
    int getPeso() const { return peso_; }

    int getMoral() const { return moral_; }
    // Adds n and holds the morale within 1..99.
    void ajustarMoral(int n);
    float getSubida() const { return valores_[CProgresionCorredor::SUBIDA]; }
    float getLlano() const { return valores_[CProgresionCorredor::LLANO]; }
    float getSprint() const { return valores_[CProgresionCorredor::SPRINT]; }
    float getDescenso() const { return valores_[CProgresionCorredor::DESCENSO]; }
    float getCrono() const { return valores_[CProgresionCorredor::CRONO]; }
    float getForma() const { return valores_[CProgresionCorredor::FORMA]; }
    float getEnergia() const { return valores_[CProgresionCorredor::ENERGIA]; }
    const CProgresionCorredor& getProgresion() const { return progresion_; }
    CProgresionCorredor& getProgresion() { return progresion_; }

    // Overall rating: s = 2 subida + 2 llano + (crono + valor2) / 2 + (descenso + sprint + valor3 + valor1) / 4,
    // truncated; s >> 3 plus 25 (every rating 0 gives 25).
    int getMedia() const;
    // Year of the date last seen minus year of birth.
    int getEdad() const;
    const CFecha& getFechaActual() const { return fechaActual_; }

    // The team that owns the record; null while the career holds him.
    CEquipoTemporada* getEquipo() const { return equipo_; }
    void setEquipo(CEquipoTemporada* equipo) { equipo_ = equipo; }

    // The contract drawn when the career is built: years by age, salary by the team's budget and the ratings, a
    // clause of two or three salaries. A rider without a team gets none.
    void asignarContrato();
    void fichar(CEquipoTemporada* equipo, int salario, int clausula, int anios);
    // A new season of the contract: false when it ended (its year goes back to 1); a newly signed rider only loses
    // that flag.
    bool avanzarAnio();
    bool ultimoAnioContrato() const { return anioContrato_ == aniosContrato_; }
    // Extends the contract by anios with a new salary and clause; nothing while an accepted offer waits.
    void renovarContrato(int salario, int clausula, int anios);
    int getAniosContrato() const { return aniosContrato_; }
    int getAnioContrato() const { return anioContrato_; }
    // The contract's years after the current season, the one figure every screen shows: 0 in its last year, whose
    // end the rider leaves with unless he is renewed.
    int getAniosRestantes() const { return aniosContrato_ - anioContrato_; }
    int getClausula() const { return clausula_; }
    int getSalario() const { return salario_; }
    bool getRenovar() const { return renovar_; }
    void setRenovar(bool renovar) { renovar_ = renovar; }
    bool getEnVenta() const { return enVenta_; }
    void setEnVenta(bool enVenta) { enVenta_ = enVenta; }
    bool getRecienFichado() const { return recienFichado_; }
    void limpiarRecienFichado() { recienFichado_ = false; }

    // Refused (false) while an accepted offer waits; otherwise the team's earlier offer is updated and counted, or
    // a new one appended.
    bool registrarOferta(int idEquipo, int salario, int clausula, int anios, int presupuesto);
    // The repeat count of that team's offer; 0 when it made none.
    int numOfertasDe(int idEquipo) const;
    int numOfertas() const { return static_cast<int>(ofertas_.size()); }
    const std::vector<OfertaCorredor>& getOfertas() const { return ofertas_; }
    // Moves every offer to the end of the list.
    void vaciarOfertas(std::vector<OfertaCorredor>& lista);
    // The week's decision, when no accepted offer waits: each offer is a candidate with its chance (one draw of the
    // riders' generator each), the best paid candidate is accepted, the others from other teams are declined into
    // rechazadas, and the rider's offers are emptied.
    void elegirOferta(std::vector<OfertaCorredor>& rechazadas);
    bool hayOfertaAceptada() const { return hayOfertaAceptada_; }
    // Copies the waiting offer and clears it; false when none waits.
    bool tomarOfertaAceptada(OfertaCorredor& oferta);
    bool verOfertaAceptada(OfertaCorredor& oferta) const;
    // Copies the waiting offer and returns how often it has now been read; -1 when none waits.
    int leerOfertaAceptada(OfertaCorredor& oferta);

    // Kind 1 subida, 2 llano, 3 descenso, 4 crono, 5 sprint, 6..8 valor1..valor3: the rating is at least valor.
    bool cumpleRequisito(int tipo, int valor) const;
    // A quarter of the sum of the squared differences of the five ratings (the other's truncated).
    float diferencia(const CCorredor& otro) const;

    // Sets the plan of a weekday (0 Sunday); on today's weekday the rider trains today unless the code rests.
    // Returns whether he trains today (0 rests, 1 trains, 2 travels), or today's weekday for another day.
    int setEntrenamientoDia(int dia, int codigo);
    int getEstadoHoy() const { return estadoHoy_; }
    // A new day: the progression's work, the burn-out news for the player's riders, the plan of the computer's.
    void nuevoDia(const CFecha& fecha);
    // The trip to a race: the transport's energy, training paused.
    void viajar(const CViaje& viaje);
    // The race is over for him: training goes on.
    void reanudarEntrenamiento();
    // The night after a stage: energy from the result plus the hotel's, form from the result; 50 each without a
    // result.
    void alojar(const CResultadoEtapa* resultado, const CViaje* viaje);

private:
    explicit CCorredor(const CEntrenamiento* reglas);
    bool leer(CFichero& f);
    void acotarValor(int i) { progresion_.acotar(valores_, i); }

    CEquipoTemporada* equipo_ = nullptr;
    int id_ = 0;
    std::string nombre_;
    CFecha fechaNacimiento_;
    int idPais_ = 0;
    int anioDebut_ = 0;
    int altura_ = 0;
    int pulsaciones_ = 0;
    int valor1_ = 0;
    int valor2_ = 0;
    int valor3_ = 0;
    int rol_ = 1;
    int peso_ = 0;
    int moral_ = kMoralMaxima;
    CProgresionCorredor::Valores valores_{};
    CProgresionCorredor progresion_;
    int aniosContrato_ = 0;
    int clausula_ = 0;
    int salario_ = 0;
    bool enVenta_ = false;
    int anioContrato_ = 1;
    bool recienFichado_ = false;
    bool renovar_ = false;
    int estadoHoy_ = 0;
    CFecha fechaActual_;
    OfertaCorredor ofertaAceptada_;
    bool hayOfertaAceptada_ = false;
    int usosOferta_ = 0;
    std::vector<OfertaCorredor> ofertas_;
};
