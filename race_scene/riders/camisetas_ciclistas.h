#pragma once
// The jersey file ("scripts/camisetas.ini", a script tree) and the rider models it dresses: team jerseys by team id,
// personal jerseys and heads by rider id, and the leaders' jerseys of the three grand tours. The riders are lined up
// as the race AI numbers them: team by team in the race context's order, each team in line-up order.
#include <map>
#include <string>
#include <vector>

class CInterfazContextoCarrera;
class CNodoScript;

class CCamisetasCiclistas {
public:
    struct Corredor {
        int id = 0;
        std::string camiseta;
        std::string cabeza;
    };

    // "EQUIPOS", "CORREDORES" and "ESPECIALES" of the tree; an entry that is missing leaves its table empty, a name
    // that is missing is empty.
    void leer(const CNodoScript& raiz);

    // The team's jersey (a team listed twice takes the later name); null when it has none.
    const std::string* getCamisetaEquipo(int idEquipo) const;
    const std::vector<Corredor>& getCorredores() const { return corredores_; }
    // The "ESPECIALES" name under the key; empty when absent.
    std::string getEspecial(const std::string& clave) const;

    // The leaders' key suffix of a race kind: "_GIRO" for 2, "_VUELTA" for 1, "_TOUR" for any other.
    static const char* sufijoCarrera(int tipoCarrera);

private:
    std::map<int, std::string> equipos_;
    std::vector<Corredor> corredores_;
    std::map<std::string, std::string> especiales_;
};

// One rider model to build: its rider's ids, and the jerseys and heads it is given in order (a later one that loads
// replaces an earlier one; one that does not load changes nothing).
struct CCiclistaAlineado {
    int idCiclista = -1;
    int idEquipo = -1;
    std::vector<std::string> camisetas;
    std::vector<std::string> cabezas;
};

// Every rider lined up, entry n for the AI's rider n: the team's jersey, the personal jersey and head of the first
// entry of that rider id, and from the second stage on the leaders' jerseys, sprints, points, mountain and general
// in that order, so the general leader's wins over the others.
std::vector<CCiclistaAlineado> alinearCiclistas(const CInterfazContextoCarrera& contexto, const CCamisetasCiclistas& tabla);
