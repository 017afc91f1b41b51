#pragma once
// One stage of a season resolved headless: by the stage-result simulator, or raced by the race AI on the stage's 3D
// course (the road of its route events for a stage that names none, tools/runner/etapa_carrera.h). Either way the
// stage result is handed over while it lives, and one seed gives one result whatever was resolved before.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CContextoCarrera;
class CEtapa;
class CInterfazContextoCarrera;
class CResultadoEtapa;
class CTemporada;

enum class Resolutor : int { SIMULADOR = 0, IA, CONDUCTOR };

struct TOpcionesResolucion {
    Resolutor resolutor = Resolutor::SIMULADOR;
    // Seeds the simulators' generators and every clock-derived seed, or the race.
    int semilla = 1;
    // The race AI's install folder and tuning file inside it.
    std::string carpeta;
    std::string ajustes = "scripts/ia+.ini";
    // The race AI's invariants checked after every step; a broken one fails the stage.
    bool invariantes = false;
    // The race driver's time factor.
    int factor = 512;
    // With the race AI: the commentary read against the race (tools/runner/revisor_comentario.h); told after each
    // stage of the messages read, those the race contradicts and those the reviewer could not read.
    std::function<void(
        int leidos, const std::vector<std::string>& contradichos, const std::vector<std::string>& sinLeer)>
        alRevisarComentario;
};

// One stage raced through the race driver (tools/runner_3d/carrera_3d.h).
struct TOpcionesCarrera3D {
    // Install folder (the race AI's files) and the frames.
    std::string carpeta;
    int factor = 512;
    unsigned msFrame = 100;
    // Frames before the race is given up.
    long long maxFrames = 1000000;
    // Seeds every clock-derived seed and the race AI's.
    int semilla = 1;
};

// The race driver's race, which lives in tools/runner_3d so that programs without the race scene (the calibration,
// the race AI's tests) do not link it. Until a program sets it (enlazarCarrera3D()), the driver resolver is refused
// with an error.
using CorrerCarrera3D = bool (*)(const CInterfazContextoCarrera& contexto, const TOpcionesCarrera3D& opciones,
    const std::function<void(const CResultadoEtapa&)>& terminar, std::string& error);
void setCorrerCarrera3D(CorrerCarrera3D correr);

// The stage the context describes (etapa is its script's stage, for the course). The simulator reads its tuning
// through the file layer, which the caller has set up. The race AI does not race a free stage nor a stage without
// road (no route events, or none that cover a distance): those go to the simulator whichever resolver is chosen.
// False with an English error when the stage's course does not read, the race could not start, did not end within
// its step cap, broke an invariant or gave no result; `terminar` is then not called. The race driver races the stage
// on its 3D course (the context's course file, through the file layer) as the game does; a stage without a course
// file goes to the simulator, as in the game.
bool resolverEtapa(const CInterfazContextoCarrera& contexto, const CEtapa& etapa, const TOpcionesResolucion& opciones,
    const std::function<void(const CResultadoEtapa&)>& terminar, std::string& error);

// The context a headless season resolves its day's stage with, for that resolver. Nobody gives the player's team its
// orders there: the race AI races it as it races the computer teams (fed, its riders' roles followed); as the
// player's it would ride unfed, and lose its riders on the first long mountain stage. The simulator and the race
// driver are given the career as the game gives it to them.
std::unique_ptr<CContextoCarrera> contextoResolucion(const CTemporada& temporada, Resolutor resolutor);

// The ids of the riders at the finish, in their order.
std::vector<int> ordenLlegada(const CResultadoEtapa& resultado);
