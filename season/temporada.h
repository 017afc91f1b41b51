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

#include <memory>
#include <string>
#include <vector>

class CFichero;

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
    void liberarListas();
    // liberarListas, then cargar; 0.
    int reiniciar();
    // English, empty after a success.
    const std::string& getError() const { return error_; }

    // 1 when the file cannot be created, written or put in place of the old one (which is then as it was), else 0.
    virtual int guardarPartida(const char* nombre);
    // 1 when the file cannot be opened or is not a complete, consistent career of this season: the career is then
    // untouched. Else the whole saved state replaces the career's and 0.
    virtual int cargarPartida(const char* nombre);
    virtual bool esFinTemporada() const { return finTemporada_; }

    bool estaCargada() const { return cargada_; }
    bool hayCarreraEnCurso() const { return carreraEnCurso_; }
    const CFecha& getFecha() const { return fecha_; }
    const CFecha& getFechaInicio() const { return fechaInicio_; }
    const ListaCarreras& getCarreras() const { return carreras_; }
    CCarrera* getCarreraActual() const { return carreraActual_; }
    const std::vector<std::unique_ptr<CCorredor>>& getCorredoresLibres() const { return corredoresLibres_; }
    const std::vector<std::unique_ptr<CParticipante>>& getParticipantes() const { return participantes_; }
    const std::vector<CParticipante*>& getParticipantesCarrera() const { return participantesCarrera_; }
    const std::vector<CPais>& getPaises() const { return paises_; }
    // Null for an id no rider has.
    CCorredor* getCorredorPorId(int id) const;
    const std::vector<EntradaMercado>& getMercado() const { return mercado_; }
    const MediasLiga& getMedias() const { return medias_; }
    const COpcionesCarrera& getOpciones() const { return opciones_; }
    void setOpciones(const COpcionesCarrera& opciones) { opciones_ = opciones; }
    const CCopaMundo* getCopaMundo() const { return copaMundo_.get(); }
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
    bool escribirPartida(CFichero& f) const;
    void reconstruirCorredoresPorId();
    void aplicarNombres();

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
    std::string error_;
};
