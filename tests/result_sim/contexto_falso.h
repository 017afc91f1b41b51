/*
 * Parses the stage text once into a CEtapa and keeps the riders in a vector that every rider query
 * searches by id, so a test may change ratings after construction and the simulator sees the
 * change. Standings come from four public maps keyed by rider id, and tests fill them together
 * with etapaActual before simulating. The team lineup is built on each call from the riders' team
 * numbers, in the order each team first appears. The field and stage builders below are pure
 * functions of their seed through CSemillaAleatoria. fijarAzar resets the simulator's generators
 * so that one seed gives one result, and CapaFicheros points the file layer at a scripts folder
 * for the life of a test.
 */
#pragma once
// A race context written in a test: one stage read from race-script text as the season reads it, a field of riders
// given rating by rating, and standings given as places and points per rider. Also a generated field of teams and
// generated flat, mountain and time-trial stages for measuring the simulator's figures.
#include "core/aleatorio.h"
#include "core/sistema_ficheros.h"
#include "platform/reloj.h"
#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "result_sim/modo_resultado.h"
#include "season/etapa.h"

#include "tests/common/fichero_memoria.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// Default ratings are 60 and energy is 99, the ceiling the week-long test caps a rider at after
// each night.
struct CiclistaFalso {
    int id = 0;
    int equipo = 0;
    int rol = 1; // the context's coding
    int subida = 60, llano = 60, descenso = 60, crono = 60, sprint = 60;
    int forma = 50, energia = 99;
    int combatividad = 50, experiencia = 50, moral = 50, regularidad = 50;
};

// A place and points (or time) in one standings list.
struct PuestoFalso {
    // Both stay at -1 when unset, the same values the lookups give for a rider with no entry.
    int puesto = -1;
    int valor = -1;
};

class CContextoFalso : public CInterfazContextoCarrera {
public:
    // The stage is parsed here once; the riders are taken by value and moved in.
    CContextoFalso(const std::string& etapa, std::vector<CiclistaFalso> ciclistas)
        : etapa_(leer(etapa)), ciclistas_(std::move(ciclistas))
    {
    }

    int etapaActual = 0;
    std::map<int, PuestoFalso> general, montana, regularidad, sprints;

    const CEtapa& etapa() const { return etapa_; }
    // Mutable access; edits take effect at once because every getter searches this vector on each
    // call.
    std::vector<CiclistaFalso>& ciclistas() { return ciclistas_; }

    // Fixed answers whatever the stage: race type 0, 21 stages.
    int getTipoCarrera() const override { return 0; }
    int numEtapas() const override { return 21; }
    int getEtapaActual() const override { return etapaActual; }
    int getTipoEtapa() const override { return etapa_.getTipo(); }
    const std::string& getOrigen() const override { return etapa_.textoOrigen(); }
    const std::string& getDestino() const override { return etapa_.textoDestino(); }
    int numTramos() const override { return etapa_.numTramos(); }
    // An index with no route event gives the shared empty name and type 0.
    const std::string& getNombreTramo(int i) const override { return tramo(i) ? tramo(i)->textoNombre() : vacio_; }
    int getTipoTramo(int i) const override { return tramo(i) ? tramo(i)->getTipo() : 0; }
    // Writes 0 through salida and returns the same pointer, so salida must point to an int.
    int* getNulo(int, int, int* salida) const override
    {
        *salida = 0;
        return salida;
    }
    // False for a missing index, for a start not before the end, or for an end past the stage; a
    // sprint at 54 to 54 km is therefore false.
    bool getKilometrosTramo(int i, int* inicio, int* fin) const override
    {
        if (!tramo(i))
            return false;
        tramo(i)->getKilometros(inicio, fin);
        return *inicio < *fin && *fin <= getLongitudEtapa();
    }
    int getLongitudEtapa() const override { return etapa_.getLongitud(); }
    const std::string& getNombreTramoEnMetro(int) const override { return vacio_; }
    // Returns true even for a missing index, in which case inicio and fin keep whatever the caller
    // had.
    bool getAlturasTramo(int i, int* inicio, int* fin) const override
    {
        if (tramo(i))
            tramo(i)->getAlturas(inicio, fin);
        return true;
    }
    int numAvituallamientos() const override { return 0; }
    int getAvituallamiento(int) const override { return 0; }
    int numCronos() const override { return 0; }
    int getCrono(int) const override { return 0; }
    const std::string& getSimulador() const override { return vacio_; }

    // Teams are counted from the riders' distinct team numbers; 20 generated teams give 20.
    int numAlineaciones() const override { return static_cast<int>(equipos().size()); }
    // Out of range gives -1; the team list is rebuilt on each call.
    int getIdEquipoAlineacion(int i) const override
    {
        const auto e = equipos();
        return i >= 0 && i < static_cast<int>(e.size()) ? e[static_cast<std::size_t>(i)] : -1;
    }
    const std::string& getNombreEquipo(int) const override { return vacio_; }
    int numCorredoresEquipo(int equipo) const override
    {
        return static_cast<int>(std::count_if(ciclistas_.begin(), ciclistas_.end(),
                                              [&](const CiclistaFalso& c) { return c.equipo == equipo; }));
    }
    // Counts down i over that team's riders in field order, so i = 2 is its third rider; past the
    // team's size gives -1.
    int getIdCorredorEquipo(int equipo, int i) const override
    {
        for (const CiclistaFalso& c : ciclistas_)
            if (c.equipo == equipo && i-- == 0)
                return c.id;
        return -1;
    }
    // The first rider's team stands for the player's, and -1 for an empty field.
    int getIdEquipoJugador() const override { return ciclistas_.empty() ? -1 : ciclistas_.front().equipo; }

    int numCiclistas() const override { return static_cast<int>(ciclistas_.size()); }
    // i must lie in [0, numCiclistas()); no range check is made.
    int getIdCiclista(int i) const override { return ciclistas_[static_cast<std::size_t>(i)].id; }
    const std::string& getNombreCiclista(int) const override { return vacio_; }
    // An unknown id gives team -1, role 0 and ratings of 0.
    int getIdEquipoCiclista(int id) const override { return c(id) ? c(id)->equipo : -1; }
    int getRolCiclista(int id) const override { return c(id) ? c(id)->rol : 0; }
    int getSubidaCiclista(int id) const override { return c(id) ? c(id)->subida : 0; }
    int getLlanoCiclista(int id) const override { return c(id) ? c(id)->llano : 0; }
    int getDescensoCiclista(int id) const override { return c(id) ? c(id)->descenso : 0; }
    int getCronoCiclista(int id) const override { return c(id) ? c(id)->crono : 0; }
    int getSprintCiclista(int id) const override { return c(id) ? c(id)->sprint : 0; }
    int getFormaCiclista(int id) const override { return c(id) ? c(id)->forma : 0; }
    int getEnergiaCiclista(int id) const override { return c(id) ? c(id)->energia : 0; }
    int getCombatividadCiclista(int id) const override { return c(id) ? c(id)->combatividad : 0; }
    int getExperienciaCiclista(int id) const override { return c(id) ? c(id)->experiencia : 0; }
    int getMoralCiclista(int id) const override { return c(id) ? c(id)->moral : 0; }
    int getRegularidadCiclista(int id) const override { return c(id) ? c(id)->regularidad : 0; }
    int getIndiceId(int) const override { return -1; }
    int getIdIndice(int) const override { return -1; }

    // Standings read the maps by rider id; every per-place query answers -1.
    int getTiempoGeneral(int id) const override { return valor(general, id); }
    int getPuestoGeneral(int id) const override { return puesto(general, id); }
    int getIdPuestoGeneral(int) const override { return -1; }
    int getTiempoPuestoGeneral(int) const override { return -1; }
    int getPuntosMontana(int id) const override { return valor(montana, id); }
    int getPuestoMontana(int id) const override { return puesto(montana, id); }
    int getPuntosPuestoMontana(int) const override { return -1; }
    int getIdPuestoMontana(int) const override { return -1; }
    int getPuntosRegularidad(int id) const override { return valor(regularidad, id); }
    int getPuestoRegularidad(int id) const override { return puesto(regularidad, id); }
    int getPuntosPuestoRegularidad(int) const override { return -1; }
    int getIdPuestoRegularidad(int) const override { return -1; }
    int getPuntosSprints(int id) const override { return valor(sprints, id); }
    int getPuestoSprints(int id) const override { return puesto(sprints, id); }
    int getPuntosPuestoSprints(int) const override { return -1; }
    int getIdPuestoSprints(int) const override { return -1; }
    int getTiempoEquipo(int) const override { return -1; }
    int getPuestoEquipo(int) const override { return -1; }
    int getIdPuestoEquipo(int) const override { return -1; }
    int getTiempoPuestoEquipo(int) const override { return -1; }

private:
    // Feeds the text through an in-memory file to the same script reader the season uses.
    static CEtapa leer(const std::string& texto)
    {
        CFicheroMemoria f(texto);
        return CEtapa(leerScript(&f));
    }
    const CEventoRecorrido* tramo(int i) const { return etapa_.getTramo(i); }
    // Linear search that returns the first rider with that id, or null; the pointer is valid until
    // ciclistas_ changes.
    const CiclistaFalso* c(int id) const
    {
        for (const CiclistaFalso& x : ciclistas_)
            if (x.id == id)
                return &x;
        return nullptr;
    }
    // Distinct teams in order of first appearance: the generated field gives 100 to 119.
    std::vector<int> equipos() const
    {
        std::vector<int> e;
        for (const CiclistaFalso& x : ciclistas_)
            if (std::find(e.begin(), e.end(), x.equipo) == e.end())
                e.push_back(x.equipo);
        return e;
    }
    static int puesto(const std::map<int, PuestoFalso>& m, int id)
    {
        const auto it = m.find(id);
        return it == m.end() ? -1 : it->second.puesto;
    }
    static int valor(const std::map<int, PuestoFalso>& m, int id)
    {
        const auto it = m.find(id);
        return it == m.end() ? -1 : it->second.valor;
    }

    CEtapa etapa_;
    std::vector<CiclistaFalso> ciclistas_;
    // Every empty name returns a reference to this member, so the reference stays valid as long as
    // the context does.
    std::string vacio_;
};

// One route event of a race script.
inline std::string tramoScript(const char* evento, double inicioKm, double finKm, int alturaInicio, int alturaFin)
{
    // std::to_string of a double gives six decimals, for example 54.000000; every event is named
    // x.
    return "[ .NOMBRE x .EVENTO " + std::string(evento) + " .KILOMETRO [ " + std::to_string(inicioKm) + " " +
           std::to_string(finKm) + " ] .ALTURA [ " + std::to_string(alturaInicio) + " " + std::to_string(alturaFin) +
           " ] ]";
}

inline std::string etapaScript(const char* tipo, const std::string& tramos)
{
    // Origin and destination are always A and B.
    return ".TIPO " + std::string(tipo) + " .ORIGEN A .DESTINO B .TRAMOS [ " + tramos + " ]";
}

// Both generators of the simulator in a known state, with no normal value pending, and the clock seed fixed, so
// that one seed gives one stage.
inline void fijarAzar(int semilla)
{
    // The seed is cast to an unsigned 32-bit clock seed, so a negative seed wraps around.
    plataforma::fijarSemillaReloj(static_cast<std::uint32_t>(semilla));
    getUniformeModoResultado().setSemilla(semilla);
    CAleatorio& normal = getAleatorioSimulador();
    // Reseeding alone leaves a pending normal value, as the stage test on history shows, so it is
    // drawn off first.
    if (normal.hayPendiente())
        normal.normal();
    normal.setSemilla(semilla);
}

// A field of teams of eight: a leader, a sprinter, a climber, a rider for the intermediate sprints, a free rider
// and three domestiques, rated around what each role asks for.
inline std::vector<CiclistaFalso> campoGenerado(int semilla, int numEquipos = 20)
{
    CSemillaAleatoria azar(semilla);
    auto cerca = [&](int media, int dispersion) {
        // Uniform in [media − d, media + d], clamped to 0..100: cerca(90, 9) gives 81 to 99, and
        // energy never passes 99.
        return std::clamp(media - dispersion + static_cast<int>(azar.siguiente() % (2 * dispersion + 1)), 0, 100);
    };
    struct Perfil {
        int rol, subida, llano, descenso, crono, sprint;
    };
    // Eight profiles a team; with 20 teams that is 160 riders with ids 1 to 160. The draws come in
    // a fixed order, so changing one call shifts every later rider.
    const Perfil perfiles[] = {
        {0, 82, 74, 72, 78, 55}, {3, 50, 74, 62, 60, 84}, {4, 80, 62, 70, 62, 45}, {5, 58, 76, 64, 66, 70},
        {2, 70, 70, 68, 68, 62}, {1, 62, 66, 62, 60, 55}, {1, 60, 66, 62, 58, 58}, {1, 64, 64, 62, 58, 52},
    };
    std::vector<CiclistaFalso> campo;
    int id = 1;
    for (int e = 0; e < numEquipos; ++e) {
        for (const Perfil& p : perfiles) {
            CiclistaFalso c;
            c.id = id++;
            c.equipo = 100 + e;
            c.rol = p.rol;
            c.subida = cerca(p.subida, 6);
            c.llano = cerca(p.llano, 6);
            c.descenso = cerca(p.descenso, 6);
            c.crono = cerca(p.crono, 6);
            c.sprint = cerca(p.sprint, 6);
            c.forma = cerca(60, 10);
            c.energia = cerca(90, 9);
            c.combatividad = cerca(60, 15);
            c.experiencia = cerca(60, 15);
            c.moral = cerca(60, 20);
            c.regularidad = cerca(60, 20);
            campo.push_back(c);
        }
    }
    return campo;
}

// Generated stages: flat (160-210 km, two intermediate sprints, now and then a fourth-category climb), mountain
// (150-190 km, a second- and a first-category climb with their descents and a summit finish of first or special
// category) and a flat time trial of longitudKm.
inline std::string etapaLlanaGenerada(int semilla)
{
    CSemillaAleatoria azar(semilla);
    // 160 to 210 km.
    const int longitud = 160 + static_cast<int>(azar.siguiente() % 51);
    std::string t = tramoScript("NULL", 0, 0, 50, 50);
    // Sprints at 30 % and 70 %: 60 and 140 km of a 200-km stage.
    t += tramoScript("MVOL", longitud * 0.3, longitud * 0.3, 60, 60);
    // A 3-km climb at the midpoint, on about one seed in two.
    if (azar.siguiente() % 2 == 0)
        t += tramoScript("PRT4", longitud * 0.5, longitud * 0.5 + 3, 100, 220);
    t += tramoScript("MVOL", longitud * 0.7, longitud * 0.7, 60, 60);
    t += tramoScript("MFIN", longitud, longitud, 40, 40);
    return etapaScript("LLANO", t);
}

inline std::string etapaMontanaGenerada(int semilla)
{
    CSemillaAleatoria azar(semilla);
    // 150 to 190 km.
    const int longitud = 150 + static_cast<int>(azar.siguiente() % 41);
    const int l1 = 8 + static_cast<int>(azar.siguiente() % 5);  // second category, about 5 %
    const int l2 = 12 + static_cast<int>(azar.siguiente() % 6); // first category, about 7 %
    const int l3 = 10 + static_cast<int>(azar.siguiente() % 8); // summit finish, about 8 %
    // One draw in three makes the summit finish special category.
    const bool especial = azar.siguiente() % 3 == 0;
    // c is where the summit climb starts; 170 km with l3 = 12 gives 158.
    const double a = longitud * 0.2, b = longitud * 0.5, c = longitud - l3;
    std::string t = tramoScript("NULL", 0, 0, 300, 300);
    t += tramoScript("PRT2", a, a + l1, 400, 400 + l1 * 50);
    // A descent as long as the climb, back down to 400 m.
    t += tramoScript("NULL", a + l1, a + 2 * l1, 400 + l1 * 50, 400);
    // An intermediate sprint 20 km before the first-category climb.
    t += tramoScript("MVOL", b - 20, b - 20, 400, 400);
    t += tramoScript("PRT1", b, b + l2, 500, 500 + l2 * 70);
    t += tramoScript("NULL", b + l2, b + 2 * l2, 500 + l2 * 70, 500);
    t += tramoScript(especial ? "PRTE" : "PRT1", c, longitud, 600, 600 + l3 * 80);
    t += tramoScript("MFIN", longitud, longitud, 600 + l3 * 80, 600 + l3 * 80);
    return etapaScript("MONTANA", t);
}

inline std::string etapaCronoGenerada(double longitudKm = 40)
{
    // The last 2 km form their own finish event, so longitudKm must exceed 2 for the first event
    // to run forwards.
    std::string t = tramoScript("NULL", 0, longitudKm - 2, 100, 120);
    t += tramoScript("MFIN", longitudKm - 2, longitudKm, 120, 125);
    return etapaScript("CRNO", t);
}

// The file layer over the install folder's scripts (the shipped tuning file), or over a folder of the test's own.
class CapaFicheros {
public:
#ifdef RODALIA_INSTALL_DIR
    // The default constructor uses the scripts folder under the install directory, where the
    // shipped tuning file lives.
    CapaFicheros() : CapaFicheros(RODALIA_INSTALL_DIR "/scripts/") {}
#endif
    explicit CapaFicheros(const std::string& carpetaScripts)
    {
        // Closes whatever an earlier test left open before the root is mapped.
        CSistemaFicheros::cerrarTodo();
        CSistemaFicheros::activar();
        CSistemaFicheros::agregarRaiz(carpetaScripts.c_str(), "scripts/");
    }
    ~CapaFicheros() { CSistemaFicheros::cerrarTodo(); }
    // Not copyable, so only one object closes the layer when it goes out of scope.
    CapaFicheros(const CapaFicheros&) = delete;
    CapaFicheros& operator=(const CapaFicheros&) = delete;
};
