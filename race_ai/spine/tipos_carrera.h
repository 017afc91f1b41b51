#pragma once
// Codings the race AI shares with the season, the stage-result simulator and the 3D course.

// Stage kind as the race context gives it.
enum class TipoEtapa : int { LLANO = 0, MONTANA = 1, CONTRARRELOJ = 2, LIBRE = 3 };

// The stage watcher's own terrain code (a different numbering from TipoEtapa).
enum class TerrenoEtapa : int { MONTANA = 1, LLANO = 2, CONTRARRELOJ = 3 };

// Checkpoint kinds of a course, in course-file order.
enum TipoMeta : int {
    NULO = 0,
    LLEGADA = 1,
    SALIDA = 2,
    KILOMETRO_1 = 3,
    KILOMETROS_5 = 4,
    KILOMETROS_10 = 5,
    KILOMETROS_20 = 6,
    AVITUALLAMIENTO = 7,
    SPRINT_ESPECIAL = 8,
    PUERTO_CATEGORIA_ESPECIAL = 9,
    PUERTO_DE_PRIMERA = 10,
    PUERTO_DE_SEGUNDA = 11,
    PUERTO_DE_TERCERA = 12,
    PUERTO_DE_CUARTA = 13,
    PUNTO_DE_CRONOMETRAJE = 14,
};
constexpr int NUM_TIPOS_META = 15;

// Route-event kinds of a stage, the coding of a stage result's checkpoint lists.
enum TipoEventoRecorrido : int { EV_NULL = 0, EV_PRTE, EV_PRT1, EV_PRT2, EV_PRT3, EV_PRT4, EV_MVOL, EV_MFIN };

// The route-event kind a checkpoint kind is classified under; EV_NULL for unclassified ones.
TipoEventoRecorrido eventoRecorridoDeMeta(int tipoMeta);
