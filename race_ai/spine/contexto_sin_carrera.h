/*
 * Answers every race-context question as for one stage with nothing around it: one stage at index
 * 0, no route sections, feed zones or time checks, and an empty string for every name. Every
 * standings query (time, place, points and holder for each classification and for teams) answers
 * -1. Text getters return a reference to one shared empty string, so a caller may keep that
 * reference. Only the field and the stage kind are left to a subclass.
 */
#pragma once
// A race context for a lone stage with no career around it (headless runs, tests): one stage without route
// events, feed zones or time checks, and no standings. A subclass gives the field and the stage kind.
#include <string>

#include "race_ai/spine/interfaz_contexto_carrera.h"

class CContextoSinCarrera : public CInterfazContextoCarrera {
public:
    int getTipoCarrera() const override { return 0; }
    int numEtapas() const override { return 1; }
    int getEtapaActual() const override { return 0; }
    const std::string& getOrigen() const override { return vacio(); }
    const std::string& getDestino() const override { return vacio(); }
    int numTramos() const override { return 0; }
    const std::string& getNombreTramo(int) const override { return vacio(); }
    int getTipoTramo(int) const override { return 0; }
    // Writes 0 through the caller's pointer and returns that same pointer, so the result can be
    // read straight away or ignored; the pointer must point to writable memory.
    int* getNulo(int, int, int* salida) const override
    {
        *salida = 0;
        return salida;
    }
    // Reports that there are no kilometre marks and leaves both outputs untouched, so a caller
    // must test the false result before it reads them.
    bool getKilometrosTramo(int, int*, int*) const override { return false; }
    const std::string& getNombreTramoEnMetro(int) const override { return vacio(); }
    // Like the kilometres, the heights leave their outputs unwritten and return false.
    bool getAlturasTramo(int, int*, int*) const override { return false; }
    int numAvituallamientos() const override { return 0; }
    int getAvituallamiento(int) const override { return 0; }
    int numCronos() const override { return 0; }
    int getCrono(int) const override { return 0; }
    const std::string& getSimulador() const override { return vacio(); }

    // All twenty classification getters from here down give -1 for any rider or team, because
    // there are no standings without a career; callers must treat -1 as "no value", not as a place
    // or a time.
    int getTiempoGeneral(int) const override { return -1; }
    int getPuestoGeneral(int) const override { return -1; }
    int getIdPuestoGeneral(int) const override { return -1; }
    int getTiempoPuestoGeneral(int) const override { return -1; }
    int getPuntosMontana(int) const override { return -1; }
    int getPuestoMontana(int) const override { return -1; }
    int getPuntosPuestoMontana(int) const override { return -1; }
    int getIdPuestoMontana(int) const override { return -1; }
    int getPuntosRegularidad(int) const override { return -1; }
    int getPuestoRegularidad(int) const override { return -1; }
    int getPuntosPuestoRegularidad(int) const override { return -1; }
    int getIdPuestoRegularidad(int) const override { return -1; }
    int getPuntosSprints(int) const override { return -1; }
    int getPuestoSprints(int) const override { return -1; }
    int getPuntosPuestoSprints(int) const override { return -1; }
    int getIdPuestoSprints(int) const override { return -1; }
    int getTiempoEquipo(int) const override { return -1; }
    int getPuestoEquipo(int) const override { return -1; }
    int getIdPuestoEquipo(int) const override { return -1; }
    int getTiempoPuestoEquipo(int) const override { return -1; }

protected:
    // The function-local static is built on the first call and lives until the program exits, so
    // every reference handed out stays valid.
    static const std::string& vacio()
    {
        static const std::string texto;
        return texto;
    }
};
