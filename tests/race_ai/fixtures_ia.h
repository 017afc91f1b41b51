#pragma once
// Courses, race contexts and tuning files built in code for the race AI tests.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "race_ai/spine/contexto_sin_carrera.h"
#include "race_ai/spine/interfaz_recorrido.h"

class CarpetaTemporal;

class CRecorridoPrueba : public CInterfazRecorrido {
public:
    // Segments of these point counts (no turn, no gradient) and checkpoints (kind, absolute point).
    CRecorridoPrueba(std::vector<int> puntos, std::vector<std::pair<int, int>> metas);
    int getNumSegmentos() const override { return static_cast<int>(segmentos.size()); }
    TSegmentoRecorrido getSegmento(int i) const override
    {
        return i >= 0 && i < getNumSegmentos() ? segmentos[static_cast<size_t>(i)] : TSegmentoRecorrido{};
    }
    float getOrientacionInicial() const override { return orientacion; }
    const std::vector<TMetaRecorrido>& getMetas() const override { return metas; }

    std::vector<TSegmentoRecorrido> segmentos;
    std::vector<TMetaRecorrido> metas;
    float orientacion = 0.0f;
};

struct TCiclistaPrueba {
    int id;
    std::string nombre;
    int rol;  // context role code
};

struct TEquipoPrueba {
    int id;
    std::string nombre;
    std::vector<TCiclistaPrueba> ciclistas;
};

class CContextoPrueba : public CContextoSinCarrera {
public:
    explicit CContextoPrueba(std::vector<TEquipoPrueba> equipos, int tipoEtapa = 0, int jugador = -1);

    int getTipoEtapa() const override { return tipoEtapa; }
    int getLongitudEtapa() const override { return 0; }

    int numAlineaciones() const override { return static_cast<int>(equipos.size()); }
    int getIdEquipoAlineacion(int i) const override;
    const std::string& getNombreEquipo(int idEquipo) const override;
    int numCorredoresEquipo(int idEquipo) const override;
    int getIdCorredorEquipo(int idEquipo, int i) const override;
    int getIdEquipoJugador() const override { return jugador; }

    int numCiclistas() const override;
    int getIdCiclista(int i) const override;
    const std::string& getNombreCiclista(int id) const override;
    int getIdEquipoCiclista(int id) const override;
    int getRolCiclista(int id) const override;
    int getSubidaCiclista(int id) const override { return valor(id, 60); }
    int getLlanoCiclista(int id) const override { return valor(id, 70); }
    int getDescensoCiclista(int id) const override { return valor(id, 65); }
    int getCronoCiclista(int id) const override { return valor(id, 55); }
    int getSprintCiclista(int id) const override { return valor(id, 50); }
    int getFormaCiclista(int id) const override { return valor(id, 50); }
    int getEnergiaCiclista(int id) const override { return valor(id, 99); }
    int getCombatividadCiclista(int id) const override { return valor(id, 40); }
    int getExperienciaCiclista(int id) const override { return valor(id, 30); }
    int getMoralCiclista(int id) const override { return valor(id, 99); }
    int getRegularidadCiclista(int id) const override { return valor(id, 20); }
    int getIndiceId(int id) const override;
    int getIdIndice(int i) const override { return getIdCiclista(i); }

    // A stage race's stage (from 0) with its overall standings, best first: rider id and time (ms).
    int numEtapas() const override { return etapaActual + 1; }
    int getEtapaActual() const override { return etapaActual; }
    int getTiempoGeneral(int id) const override;
    int getPuestoGeneral(int id) const override;
    int getIdPuestoGeneral(int puesto) const override;
    int getTiempoPuestoGeneral(int puesto) const override;

    std::vector<TEquipoPrueba> equipos;
    int tipoEtapa;
    int jugador;
    int etapaActual = 0;
    std::vector<std::pair<int, int>> general;

private:
    const TCiclistaPrueba* buscar(int id) const;
    int valor(int id, int v) const { return buscar(id) ? v : 0; }
};

// Two teams of n riders each (ids 100.., 200..); team 10 is the player's.
CContextoPrueba contextoDosEquipos(int porEquipo, int tipoEtapa = 0);

// The keys and values of the default tuning file in the install folder.
std::map<std::string, std::string> ajustesPorDefecto();
// The default tuning values the tests start from, with changes; written as "key = value" lines.
std::map<std::string, std::string> ajustesPrueba(const std::map<std::string, std::string>& cambios = {});
void escribirAjustes(const CarpetaTemporal& carpeta, const std::map<std::string, std::string>& ajustes,
                     const std::string& nombre = "scripts/ia+.ini");

class CEstadoCarrera;
class CGrupo;

// A group set out ahead of the race's first group: its riders (race numbers) taken out of their groups, and its time
// gap to the group ahead of it (tenths; -1 not measured).
struct TGrupoColocado {
    std::vector<int> ciclistas;
    int hueco;
};
// The race's only group (the bunch, with its gap to the first group set out) and, ahead of it from the rear, one
// group a segment apart for each entry: all of them, from the rear; none when a rider could not be moved.
std::vector<CGrupo*> colocarGrupos(CEstadoCarrera& estado, int huecoPeloton, const std::vector<TGrupoColocado>& grupos);
