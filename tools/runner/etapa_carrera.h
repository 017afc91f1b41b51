#pragma once
// A stage of a race script raced headless: the stage read through the season's race-script reader, its 3D course or
// a road built from its route events, and a race context that gives the stage's route events, feed zones and time
// checks around a field (generated or read from a file).
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "race_scene/course/recorrido3d.h"
#include "race_scene/course/recorrido_ia.h"
#include "race_scene/course/recursos_lectura.h"
#include "season/etapa.h"
#include "tools/runner/campo_etapa.h"
#include "tools/runner/fuente_etapa.h"
#include "tools/runner/recorrido_etapa.h"

// One stage of a race script, as a headless race takes it.
struct TEtapaCarrera {
    std::string carrera; // the race's name
    int numEtapas = 0;
    int numero = 0; // the stage's number, from 1
    CEtapa etapa;
};

// A race script larger than this is refused before it is read (the largest grand tour is a few kilobytes).
inline constexpr long long kMaximoScriptCarrera = 4LL << 20;
// The longest stage a headless race takes, in metres.
inline constexpr int kMaximoMetrosEtapa = 1000 * 1000;

// Stage `numero` (from 1) of the race script's text. False with an English error when the script does not read
// (unbalanced brackets), holds no race or no such stage, or the stage gives no road to race: no route events, a
// route event that ends before it starts or starts before the one listed ahead of it, no length or a length over
// kMaximoMetrosEtapa. A stage of any kind is taken, a free stage too (the caller knows what it can race).
bool leerEtapaCarrera(const std::string& texto, int numero, TEtapaCarrera& salida, std::string& error);
// The same from a file; the error names the file.
bool leerFicheroCarrera(const std::string& ruta, int numero, TEtapaCarrera& salida, std::string& error);

// The race context of a race-script stage: the field's context with the race's stage count, the stage's number,
// ends, route events, feed zones and time checks.
class CContextoEtapaCarrera : public CContextoCampo {
public:
    // The texts the context hands out, in the type the interface asks for.
    using Texto = decltype(std::declval<const CInterfazContextoCarrera&>().getOrigen());

    // jugador: the player's team id (-1 none).
    CContextoEtapaCarrera(const TEtapaCarrera& etapa, std::vector<TEquipoCampo> campo, int jugador);

    int numEtapas() const override { return numEtapas_; }
    int getEtapaActual() const override { return etapaActual_; }
    Texto getOrigen() const override { return origen_; }
    Texto getDestino() const override { return destino_; }
    int numTramos() const override { return etapa_.numTramos(); }
    Texto getNombreTramo(int tramo) const override;
    int getTipoTramo(int tramo) const override;
    // The metres of the race script, as the season gives them; false outside the route events.
    bool getKilometrosTramo(int tramo, int* inicio, int* fin) const override;
    Texto getNombreTramoEnMetro(int metro) const override;
    bool getAlturasTramo(int tramo, int* inicio, int* fin) const override;
    int numAvituallamientos() const override { return etapa_.numAvituallamientos(); }
    int getAvituallamiento(int i) const override { return etapa_.getAvituallamiento(i); }
    int numCronos() const override { return etapa_.numCronos(); }
    int getCrono(int i) const override { return etapa_.getCrono(i); }
    Texto getSimulador() const override { return simulador_; }

private:
    CEtapa etapa_;
    int numEtapas_;
    int etapaActual_;
    std::string origen_, destino_, simulador_;
    std::vector<std::string> nombresTramos_;
    std::string vacio_;
};

// The road a stage of a race script is raced on headless. A stage that names a 3D course (its "SIMULADOR" entry, as
// every default stage does) rides that course, read as the race scene reads it but without drawing it, so that the
// headless and the 3D race ride one road; a stage without one (a hand-written script) rides the road CRecorridoEtapa
// builds from its route events.
class CCarreteraEtapa {
public:
    // The route events' road, until cargar reads a course.
    explicit CCarreteraEtapa(const CEtapa& etapa);
    ~CCarreteraEtapa();
    CCarreteraEtapa(const CCarreteraEtapa&) = delete;
    CCarreteraEtapa& operator=(const CCarreteraEtapa&) = delete;

    // Reads the course the stage names, if it names one, from the install folder carpeta: through the file layer
    // when it is on (the season runner's, whose roots are that folder's), else through a layer of its own for the
    // reading. False with an English error naming the course when it does not read; the road is then still the route
    // events'.
    bool cargar(const CEtapa& etapa, const std::string& carpeta, std::string& error);
    const CInterfazRecorrido& recorrido() const;
    // The 3D course read, or null.
    const CRecorrido3D* recorrido3D() const { return ia_ ? recorrido3D_.get() : nullptr; }

private:
    CRecorridoEtapa etapa_;
    std::unique_ptr<CRecorrido3D> recorrido3D_;
    std::unique_ptr<CRecorridoIA> ia_;
    CRecursosLectura recursos_;
};

class CEtapaDeCarrera : public CFuenteEtapa {
public:
    // On the route events' road until cargarRecorrido reads the stage's 3D course.
    CEtapaDeCarrera(const TEtapaCarrera& etapa, std::vector<TEquipoCampo> campo, int jugador);
    // See CCarreteraEtapa::cargar.
    bool cargarRecorrido(const std::string& carpeta, std::string& error)
    {
        return carretera_.cargar(etapa_, carpeta, error);
    }
    const CInterfazRecorrido& recorrido() const override { return carretera_.recorrido(); }
    const CInterfazContextoCarrera& contexto() const override { return contexto_; }
    const CCarreteraEtapa& carretera() const { return carretera_; }

private:
    CEtapa etapa_;
    CCarreteraEtapa carretera_;
    CContextoEtapaCarrera contexto_;
};

// The generated profile whose step cap and time-trial rules fit the stage's kind.
PerfilEtapa perfilDeTipoEtapa(int tipoEtapa);
