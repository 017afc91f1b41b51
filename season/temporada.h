#pragma once
// The career: one season of the game for one player. It loads the competition scripts and the game database, owns
// every rider, team, season entry, race and rule table, keeps the transfer market and the player's race options,
// and saves itself to (and loads itself from) one file of raw little-endian values.
#include "core/aleatorio.h"
#include "core/fecha.h"
#include "season/carrera.h"
#include "season/copa_mundo.h"
#include "season/corredor.h"
#include "season/dinero_por_ganar.h"
#include "season/entrenamiento.h"
#include "season/moral.h"
#include "season/participante.h"
#include "season/puntuaciones.h"
#include "season/viajes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CFichero;
class CResultadoEtapa;

// A country of the database.
struct CPais {
    int id = 0;
    std::string nombre;
};

// The player's race options.
struct COpcionesCarrera {
    static constexpr const char* kRutaTexturas = "gfx/Texturas/Grandes/";
    static constexpr int kTamanoRuta = 512;

    int modoVisualizacion = 0;
    std::string rutaTexturas = kRutaTexturas;
    bool sombras = true;
    bool objetos = true;
    bool musica = true;
    bool comentarios = true;
    int valor1 = 99;
    int valor2 = 99;

    bool operator==(const COpcionesCarrera&) const = default;
};

class CTemporada {
public:
    // Result codes of the operations.
    enum Resultado : int {
        R_HECHO = 0,
        R_RECHAZADO = 1,
        R_NOMBRE_USADO = 2,
        R_EQUIPO_ELEGIDO = 3,
        R_CARRERA_ACTUAL = 4,
        R_CARRERA_EMPEZADA = 5,
        R_CARRERA_TERMINADA = 6,
        R_YA_EN_MERCADO = 7,
        R_NO_EN_MERCADO = 8,
        R_OFERTA_RECHAZADA_FINAL = 12,
        R_FIN_TEMPORADA = 13,
    };

    static constexpr const char* kRutaControl = "scripts/competicion/controlJuego.sb";
    static constexpr const char* kRutaBaseDatos = "db/db/dbase.cdb";
    static constexpr std::int32_t kMagia = 0x3FD53F7D;
    // The market needs this many teams of at least kMinimoCorredores riders to share its offers among.
    static constexpr int kMinimoEquipos = 2;
    // Rider ids index a table; a larger id is refused (the table would not fit in memory).
    static constexpr int kMaxIdCorredor = 1 << 20;
    // A saved career larger than this is refused before it is read.
    static constexpr unsigned kMaxFicheroPartida = 256u << 20;

    // Empty: no lists, no rule tables, dates at their defaults, the name setting on, the four switches on.
    CTemporada();
    virtual ~CTemporada();
    CTemporada(const CTemporada&) = delete;
    CTemporada& operator=(const CTemporada&) = delete;

    // Loads a new career from the scripts and the database. False when the database root refuses to read or when
    // fewer than two teams have nine riders (getError says why).
    bool cargar();
    // The game's start asks this before any career: false (getError says why, naming the first findings) when the
    // game database cannot be read or fails the further check a career needs (CBaseDatosJuego::validarCarrera).
    bool comprobarBaseDatos();
    void liberarListas();
    // English, empty after a success.
    const std::string& getError() const { return error_; }

    // The operations the manager screens, the result screens and the race context act through, in their order.
    // Operations on a team work on the player entry (entry 0). A race id no race has answers 1 before any date
    // test; a rider or team id the career does not have answers 1 too.

    // 0, 1 (no team with the id), 2 (the name belongs to another team) or 3 (a team is chosen already).
    virtual int elegirEquipo(const char* nombre, int idEquipo);
    // 0, 1, 5 (the race started before today) or 6 (it is over). Entering on the first day is allowed.
    virtual int inscribirEnCarrera(int idCarrera);
    // 1 (no race, or the entry refuses the line-up: a race it has not entered), 5 (the race started) or 0.
    virtual int setAlineacion(const int* idsCorredores, int numIds, int idCarrera);
    // The current race starts: every entry is told, paying its trip on the race's first day. 1 without a race.
    virtual int empezarCarrera();
    // The stage just raced (by either side) goes to the race's standings and every entry, the World Cup takes a
    // finished class-10 race, and the calendar moves on one step. 13 when the career is over, 1 without a race.
    virtual int terminarEtapa(const CResultadoEtapa* resultado);
    virtual int setEntrenamiento(int idCorredor, int dia, int codigo);
    virtual int setViaje(int idCarrera, int transporte, int hotel);
    // 7 when the rider is listed already.
    virtual int ponerEnMercado(int idCorredor);
    // 8 when the rider is not listed.
    virtual int quitarDelMercado(int idCorredor);
    virtual int setRenovarCorredor(int idCorredor, bool renovar);
    // An offer of the team idEquipo: amount, release amount, contract years. 0 whether taken or not, 12 when it
    // was not taken because the rider has accepted another.
    virtual int hacerOferta(int idCorredor, int idEquipo, int importe, int clausula, int anios);
    virtual int setRolCorredor(int idCarrera, int idCorredor, int rol);
    // 4 while a race day is current (it must be raced first); else one day step, then 13 when the career is
    // over, else 0.
    virtual int avanzarDia();
    virtual void setRutaTexturas(const COpcionesCarrera& opciones) { opciones_ = opciones; }
    // 1 when the file cannot be opened, its trailer's version or checksum does not match, or it is not a complete,
    // consistent career of this season: the career is then untouched and the file kept. Else the whole saved state
    // replaces the career's, the generators are seeded as at start-up, and 0.
    virtual int cargarPartida(const char* nombre);
    // The career's layout, then a trailer with each entry's last released rider, the version and a checksum.
    // 1 when the file cannot be created, written or put in place of the old one (which is then as it was), else 0.
    virtual int guardarPartida(const char* nombre);
    // liberarListas, the generators seeded as at start-up, then cargar; 0.
    virtual int reiniciar();
    // Whether quitting now loses anything: what a save would write differs from what the career held when it was
    // last saved, loaded or begun (its team chosen); false before it is begun. A call that changed nothing (an order
    // repeated, a setting put back) leaves it false.
    virtual bool hayCambiosSinGuardar() const;
    virtual bool esFinTemporada() const { return finTemporada_; }
    // Why the career ended; null while it goes on.
    virtual const char* getMensajeFin() const { return finTemporada_ ? mensajeFin_.c_str() : nullptr; }
    virtual const COpcionesCarrera& getRutaTexturas() const { return opciones_; }
    virtual const CCopaMundo* getCopaMundo() const { return copaMundo_.get(); }
    virtual int numParticipantes() const { return static_cast<int>(participantes_.size()); }
    // Null before the career is loaded.
    virtual CParticipante* getParticipanteJugador() const { return getParticipante(0); }
    // Null outside 0..numParticipantes()-1.
    virtual CParticipante* getParticipante(int i) const;
    virtual CParticipante* getParticipanteDeEquipo(int idEquipo) const;
    virtual int numCarreras() const { return static_cast<int>(carreras_.size()); }
    virtual CCarrera* getCarreraActual() const { return carreraActual_; }
    // Null outside 0..numCarreras()-1.
    virtual CCarrera* getCarrera(int i) const;
    virtual CCarrera* buscarCarrera(int idCarrera) const;
    virtual const CPais* getPaisDeParticipante(const CParticipante* participante) const;
    virtual const CPais* buscarPais(int idPais) const;
    // Null for an id no rider has.
    virtual CCorredor* getCorredor(int idCorredor) const;
    virtual int numMercado() const { return static_cast<int>(mercado_.size()); }
    virtual CCorredor* getCorredorMercado(int i) const;
    // "day-month-year", in a buffer of the career that the next call overwrites.
    virtual const char* getFechaTexto() const;
    virtual const CFecha& getFecha() const { return fecha_; }
    virtual const CFecha& getFechaInicio() const { return fechaInicio_; }
    virtual int numParticipantesCarrera() const { return static_cast<int>(participantesCarrera_.size()); }
    // Null outside 0..numParticipantesCarrera()-1.
    virtual CParticipante* getParticipanteCarrera(int i) const;
    // The team whose offer the rider accepted; -1 when none waits.
    virtual int getEquipoAcordado(int idCorredor) const;

    bool estaCargada() const { return cargada_; }
    bool hayCarreraEnCurso() const { return carreraEnCurso_; }
    const ListaCarreras& getCarreras() const { return carreras_; }
    const std::vector<std::unique_ptr<CCorredor>>& getCorredoresLibres() const { return corredoresLibres_; }
    const std::vector<std::unique_ptr<CParticipante>>& getParticipantes() const { return participantes_; }
    const std::vector<CParticipante*>& getParticipantesCarrera() const { return participantesCarrera_; }
    const std::vector<CPais>& getPaises() const { return paises_; }
    CCorredor* getCorredorPorId(int id) const { return getCorredor(id); }
    const std::vector<EntradaMercado>& getMercado() const { return mercado_; }
    const MediasLiga& getMedias() const { return medias_; }
    const COpcionesCarrera& getOpciones() const { return opciones_; }
    void setOpciones(const COpcionesCarrera& opciones) { opciones_ = opciones; }
    const CEntrenamiento* getEntrenamiento() const { return entrenamiento_.get(); }
    const CPuntuaciones* getPuntuaciones() const { return puntuaciones_.get(); }
    bool getModificarNombres() const { return modificarNombres_; }
    bool estaEnDeuda() const { return enDeuda_; }
    const CFecha& getFechaDeuda() const { return fechaDeuda_; }
    CSemillaAleatoria& getSemilla() { return semilla_; }
    // The display mode the options take when a career is loaded (the graphics system's current one).
    void setModoActual(int modo) { modoActual_ = modo; }

    // The entries entered in the current race, in entry order.
    void reconstruirParticipantesCarrera();

protected:
    struct Partida;
    bool leerPartida(CFichero& f, Partida& p);
    // The trailer's last released riders: one per entry, each -1 or an id the rider table can hold.
    bool leerLiberados(const std::vector<std::int32_t>& ids, Partida& p) const;
    // A whole saved file (body and trailer) checked and read into p with the load's rules; false with the reason (the
    // trailer's fault, or the block and field refused) in motivo. tamanoCuerpo gets the body's size.
    bool leerPartidaSellada(const std::vector<unsigned char>& datos, Partida& p, std::size_t& tamanoCuerpo,
        std::string& motivo);
    bool escribirPartida(CFichero& f) const;
    // The bytes a save would write (body and trailer); false when the career cannot be written.
    bool datosPartida(std::vector<unsigned char>& datos) const;
    // A digest of datosPartida; none before the career is loaded or when it cannot be written.
    std::optional<std::uint64_t> huellaPartida() const;
    // The state just saved, loaded or begun is the one quitting is measured against.
    void marcarGuardada() { huellaGuardada_ = huellaPartida(); }
    void reconstruirCorredoresPorId();
    // Every generator the career and the stage-result simulator draw from, seeded from the clock (the fixed seed of
    // a test or RODALIA_SEED) as a fresh run has them, and the simulator's pending normal value dropped.
    void sembrarDesdeReloj();
    void aplicarNombres();
    void aplicarPredecision();
    // The day step and its parts.
    void pasoDia();
    void resolverTraspasosSemana();
    void listarCorredorLibre();
    void listarCorredorComputadora();
    void caducarMercado();
    void ofertasComputadora();
    void finDeTemporada();
    // Carries out transfer records: each rider signs for his new team (or stays free when it cannot take him).
    // delJugador[i]: record i's rider comes from the player's team.
    void ejecutarTraspasos(std::vector<Traspaso>& traspasos, const std::vector<bool>& delJugador, bool conNoticias,
        bool limpiarRecienFichado);
    // A rider freed from a team joins the free riders and is listed as one.
    void liberarAlMercado(std::unique_ptr<CCorredor> corredor);
    int buscarMercado(int idCorredor) const;
    void quitarMercado(int idCorredor);
    std::int32_t sorteo() { return semilla_.siguiente(); }

    bool cargada_ = false;
    bool carreraEnCurso_ = false;
    CFecha fecha_;
    CFecha fechaInicio_;
    std::vector<CPais> paises_;
    ListaCarreras carreras_;
    std::vector<std::unique_ptr<CCorredor>> corredoresLibres_;
    std::vector<std::unique_ptr<CParticipante>> participantes_;
    CCarrera* carreraActual_ = nullptr;
    std::vector<CCorredor*> corredoresPorId_;
    std::vector<EntradaMercado> mercado_;
    CSemillaAleatoria semilla_;
    MediasLiga medias_;
    std::vector<CParticipante*> participantesCarrera_;
    std::unique_ptr<CPuntuaciones> puntuaciones_;
    std::unique_ptr<CEntrenamiento> entrenamiento_;
    std::unique_ptr<CViajes> viajes_;
    std::unique_ptr<CDineroPorGanar> dineroPorGanar_;
    std::unique_ptr<CMoral> moral_;
    COpcionesCarrera opciones_;
    std::unique_ptr<CCopaMundo> copaMundo_;
    bool modificarNombres_ = true;
    bool finTemporada_ = false;
    std::string mensajeFin_;
    CFecha fechaDeuda_;
    bool enDeuda_ = false;
    int modoActual_ = 0;
    std::optional<std::uint64_t> huellaGuardada_;
    std::string error_;
    mutable char fechaTexto_[48] = {};
};
