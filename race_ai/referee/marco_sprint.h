#pragma once
// The sprint frame of a group approaching a sprint checkpoint: from the road ahead, the group's average speed,
// where the lead-out phase and the sprint begin and how many lead-out riders the approach needs. A plain value,
// built once by the race step and copied into the sprint event, the SPRINT behaviour and the SPRINT action.
// Distances are course distances (absolute road points), speeds road points per tick.

class CGrupo;
class CInitFile;
class CTablaRecorrido;

// Shared by every frame: read when the stage watcher is built (the last reading holds for all).
struct TAjustesMarcoSprint {
    float velNormal = 2.2f;        // sp_marco_vel_normal
    float velEscalada = 1.4f;      // sp_marco_vel_escalada
    float modPendiente = 0.15f;    // sp_marco_mod_pendiente
    int tiempoComienzo = 900;      // sp_marco_tiempo_comienzo
    int tiempoSprint = 180;        // sp_marco_tiempo_sprint
    int tiempoMinimoLanzador = 50; // sp_tiempo_minimo_lanzador
};

struct CMarcoSprint {
    // The lowest average speed a frame gives, and the lowest speed a steep section counts with.
    static constexpr float VELOCIDAD_MINIMA = 0.5f;

    CMarcoSprint() = default;
    // The frame of g for checkpoint `indice` of the current race's stage watcher.
    CMarcoSprint(CGrupo* g, int indice);
    // The frame of g over this course table for a checkpoint at course distance `distancia`.
    CMarcoSprint(CGrupo* g, const CTablaRecorrido& secciones, int indice, int distancia);

    static void leerAjustes(const CInitFile& fichero);
    static const TAjustesMarcoSprint& getAjustes();
    static void setAjustes(const TAjustesMarcoSprint& a);

    // The group's course position; -1 without a group or a course.
    int posicionGrupo() const;
    bool haComenzadoSprint() const { return grupo && secciones && posicionGrupo() >= inicioSprint; }
    bool haLlegado() const { return grupo && secciones && posicionGrupo() >= distancia; }

    CGrupo* grupo = nullptr;
    const CTablaRecorrido* secciones = nullptr;
    int indice = -1; // checkpoint index in the stage watcher's list
    float velocidadMedia = VELOCIDAD_MINIMA;
    int inicioFase = 0;
    int inicioSprint = 0;
    int distancia = 0;
    int numLanzadores = 0;

private:
    void calcular();
};
