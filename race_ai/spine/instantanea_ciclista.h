#pragma once
// The seven-value summary of a rider written into every display frame, and the display thresholds ("st_" keys)
// the race scene compares it with.

class CCiclista;
class CInitFile;
class CTablaRecorrido;
class CTrayectorias;

struct CInstantaneaCiclista {
    CInstantaneaCiclista() = default;
    explicit CInstantaneaCiclista(const CCiclista& c);

    // The rider's lean for display: 0 at the start of a bend segment, "st_inclinacion" x lateral at its middle,
    // 0 again at its end; within -/+ "st_max_inclinacion". Reads the running race's display trajectories.
    float getInclinacion() const;
    float getInclinacion(CTrayectorias& trayectorias, const CTablaRecorrido& tabla) const;

    float esfuerzo = 0.0f;
    float energia = 0.0f;        // thousandths of the energy value
    float cansancio = 0.0f;      // percentage of the energy
    float velocidadGrupo = 0.0f; // km/h
    float pendiente = 0.0f;
    float lateral = 0.0f;
    int numero = 0;
};

struct TUmbralesEstado {
    float velocidadNormal = 35.0f;
    float pocaPendiente = 6.0f;
    float muchaPendiente = 10.0f;
    float cansado = 50.0f;
    float muchoEsfuerzo = 1.5f;
    float inclinacion = 0.75f;
    float maxInclinacion = 6.0f;
};

// Process-wide; read once by the engine when it builds its parts.
const TUmbralesEstado& umbralesEstado();
void leerUmbralesEstado(const CInitFile& fichero);
