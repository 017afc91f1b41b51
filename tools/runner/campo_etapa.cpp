/*
 * Builds the field of a headless stage and answers the race AI's context queries over it.
 * `generar` draws teams and riders from a seed, and `leer` parses them from text. Both number
 * teams and riders the same way. The constructor flattens the teams into `indice_`, a field-order
 * list of (team, rider) positions, so a rider index leads straight to its record. `getIndiceId`
 * turns an id back into that index by arithmetic alone. Unknown ids or indices give -1, null, 0,
 * an empty name or, for a role, 1.
 */
#include "tools/runner/campo_etapa.h"

#include <algorithm>
#include <sstream>

#include "core/aleatorio.h"
#include "tools/runner/texto.h"

namespace {
constexpr const char* PALABRA_EQUIPO = "EQUIPO";
constexpr const char* ERROR_SIN_EQUIPO = "line %d: a rider before any EQUIPO line";
constexpr const char* ERROR_VALORES = "line %d: expected 12 whole numbers and a name";
constexpr const char* ERROR_RANGO = "line %d: a rating outside 0-99";
constexpr const char* ERROR_ROL = "line %d: a role outside 0-5";
constexpr const char* ERROR_VACIO = "no rider in the file";
constexpr const char* ERROR_DEMASIADOS = "line %d: more than %d riders, the most a race holds";
constexpr const char* ERROR_EQUIPOS = "line %d: more than %d teams";

// Context role codes by a rider's place in his team: leader, sprinter, climber, free rider, intermediate
// sprints, then domestiques.
constexpr int kRolesPorPuesto[] = {0, 3, 4, 2, 5};

int idEquipo(int i)
{
    // Team 0 gets id 10 and team 2 gets id 30.
    return (i + 1) * 10;
}
int idCorredor(int i)
{
    // Rider n of the whole field gets id 1000 + n; `getIndiceId` undoes this by subtraction.
    return 1000 + i;
}

std::string recortar(const std::string& t)
{
    // A line of only spaces, tabs or carriage returns comes back empty.
    const size_t i = t.find_first_not_of(" \t\r"), j = t.find_last_not_of(" \t\r");
    return i == std::string::npos ? std::string() : t.substr(i, j - i + 1);
}
} // namespace

CContextoCampo::CContextoCampo(std::vector<TEquipoCampo> equipos, int tipoEtapa, int jugador, int longitudMetros)
    : equipos_(std::move(equipos)), tipoEtapa_(tipoEtapa), jugador_(jugador), longitud_(longitudMetros)
{
    // Teams are walked in order and riders within each team, so index i matches the order in which
    // `generar` and `leer` hand out ids.
    for (size_t e = 0; e < equipos_.size(); ++e)
        for (size_t c = 0; c < equipos_[e].corredores.size(); ++c)
            indice_.push_back({static_cast<int>(e), static_cast<int>(c)});
}

std::vector<TEquipoCampo> CContextoCampo::generar(int semilla, int equipos, int porEquipo)
{
    CSemillaAleatoria azar(semilla);
    // Scales `uniforme()` onto a..b and truncates: a draw of 0.5 over 40..80 gives 40 + int(0.5 *
    // 41) = 40 + 20 = 60.
    auto entre = [&azar](int a, int b) { return a + static_cast<int>(azar.uniforme() * (b - a + 1)); };
    std::vector<TEquipoCampo> campo;
    int n = 0;
    for (int e = 0; e < equipos; ++e) {
        TEquipoCampo equipo;
        equipo.id = idEquipo(e);
        equipo.nombre = textoFormato("Equipo %02d", e + 1);
        // `n` runs across teams, so ids continue between teams: with 9 per team, team 2's first
        // rider is 1009.
        for (int i = 0; i < porEquipo; ++i, ++n) {
            TCorredorCampo c;
            c.id = idCorredor(n);
            c.nombre = textoFormato("Corredor %02d-%d", e + 1, i + 1);
            // Leaders (code 0) get +8 on climb, flat and time trial, climbers (code 4) +12 on
            // climb and sprinters (code 3) +15 on sprint, each capped at 99. A climber drawing 80
            // climbs at 92, and a leader drawing 95 + 8 is held to 99.
            c.rol = i < 5 ? kRolesPorPuesto[i] : 1;
            const int base = c.rol == 0 ? 8 : 0;
            c.subida = std::min(99, entre(45, 80) + base + (c.rol == 4 ? 12 : 0));
            c.llano = std::min(99, entre(50, 80) + base);
            c.descenso = entre(40, 80);
            c.crono = std::min(99, entre(40, 80) + base);
            c.sprint = std::min(99, entre(40, 75) + (c.rol == 3 ? 15 : 0));
            c.forma = entre(40, 80);
            c.energia = entre(90, 99);
            c.valorA = entre(20, 80);
            c.valorB = entre(20, 80);
            c.valorC = entre(60, 99);
            c.valorD = entre(20, 80);
            equipo.corredores.push_back(std::move(c));
        }
        campo.push_back(std::move(equipo));
    }
    return campo;
}

bool CContextoCampo::leer(const std::string& texto, std::vector<TEquipoCampo>& equipos, std::string& error)
{
    equipos.clear();
    std::istringstream entrada(texto);
    int numLinea = 0, corredores = 0;
    for (std::string linea; std::getline(entrada, linea);) {
        ++numLinea;
        // Text from "//" on is dropped before trimming, so a line holding only a comment is
        // skipped.
        linea = recortar(linea.substr(0, linea.find("//")));
        if (linea.empty())
            continue;
        std::istringstream campos(linea);
        std::string primera;
        campos >> primera;
        if (primera == PALABRA_EQUIPO) {
            // The team count is capped by the same limit as the riders.
            if (static_cast<int>(equipos.size()) == kMaxCorredores) {
                error = textoFormato(ERROR_EQUIPOS, numLinea, kMaxCorredores);
                return false;
            }
            TEquipoCampo e;
            // Team ids follow the teams' order in the file.
            e.id = idEquipo(static_cast<int>(equipos.size()));
            std::getline(campos, e.nombre);
            e.nombre = recortar(e.nombre);
            equipos.push_back(std::move(e));
            continue;
        }
        if (equipos.empty()) {
            error = textoFormato(ERROR_SIN_EQUIPO, numLinea);
            return false;
        }
        // Rewinds the line so the first word, read as a possible keyword, is read again as the
        // role. `clear` resets the flags left by that read first.
        campos.clear();
        campos.seekg(0);
        TCorredorCampo c;
        int* valores[] = {&c.rol, &c.subida, &c.llano, &c.descenso, &c.crono, &c.sprint, &c.forma, &c.energia,
            &c.valorA, &c.valorB, &c.valorC, &c.valorD};
        // Fewer than twelve numbers, or a non-number among them, stops with the values error.
        for (int* v : valores)
            if (!(campos >> *v)) {
                error = textoFormato(ERROR_VALORES, numLinea);
                return false;
            }
        // Everything after the twelfth number, inner spaces included, becomes the name.
        std::getline(campos, c.nombre);
        c.nombre = recortar(c.nombre);
        if (c.nombre.empty()) {
            error = textoFormato(ERROR_VALORES, numLinea);
            return false;
        }
        // The role is checked before the general 0-99 range, so a role of 7 reports the role
        // error.
        if (c.rol < 0 || c.rol > 5) {
            error = textoFormato(ERROR_ROL, numLinea);
            return false;
        }
        for (int* v : valores)
            if (*v < 0 || *v > 99) {
                error = textoFormato(ERROR_RANGO, numLinea);
                return false;
            }
        // The limit is checked only after the line has proved valid, so the reported line is the
        // first valid rider over the limit.
        if (corredores == kMaxCorredores) {
            error = textoFormato(ERROR_DEMASIADOS, numLinea, kMaxCorredores);
            return false;
        }
        // Ids count riders across all teams, not within a team.
        c.id = idCorredor(corredores++);
        equipos.back().corredores.push_back(std::move(c));
    }
    // A file holding only EQUIPO lines or comments fails here.
    if (corredores == 0) {
        error = ERROR_VACIO;
        return false;
    }
    return true;
}

const TEquipoCampo* CContextoCampo::equipo(int idEquipo) const
{
    for (const TEquipoCampo& e : equipos_)
        if (e.id == idEquipo)
            return &e;
    return nullptr;
}

const TCorredorCampo* CContextoCampo::corredor(int id) const
{
    const int i = getIndiceId(id);
    if (i < 0)
        return nullptr;
    const TIndice& x = indice_[static_cast<size_t>(i)];
    return &equipos_[static_cast<size_t>(x.equipo)].corredores[static_cast<size_t>(x.corredor)];
}

int CContextoCampo::getIdEquipoAlineacion(int i) const
{
    return i >= 0 && i < numAlineaciones() ? equipos_[static_cast<size_t>(i)].id : -1;
}

const std::string& CContextoCampo::getNombreEquipo(int idEquipo) const
{
    // A static empty string lets an unknown id still return a reference.
    static const std::string vacio;
    const TEquipoCampo* e = equipo(idEquipo);
    return e ? e->nombre : vacio;
}

int CContextoCampo::numCorredoresEquipo(int idEquipo) const
{
    const TEquipoCampo* e = equipo(idEquipo);
    return e ? static_cast<int>(e->corredores.size()) : 0;
}

int CContextoCampo::getIdCorredorEquipo(int idEquipo, int i) const
{
    const TEquipoCampo* e = equipo(idEquipo);
    return e && i >= 0 && i < static_cast<int>(e->corredores.size()) ? e->corredores[static_cast<size_t>(i)].id : -1;
}

int CContextoCampo::getIdCiclista(int i) const
{
    if (i < 0 || i >= numCiclistas())
        return -1;
    const TIndice& x = indice_[static_cast<size_t>(i)];
    return equipos_[static_cast<size_t>(x.equipo)].corredores[static_cast<size_t>(x.corredor)].id;
}

const std::string& CContextoCampo::getNombreCiclista(int id) const
{
    static const std::string vacio;
    const TCorredorCampo* c = corredor(id);
    return c ? c->nombre : vacio;
}

int CContextoCampo::getIdEquipoCiclista(int id) const
{
    const int i = getIndiceId(id);
    return i < 0 ? -1 : equipos_[static_cast<size_t>(indice_[static_cast<size_t>(i)].equipo)].id;
}

int CContextoCampo::getRolCiclista(int id) const
{
    const TCorredorCampo* c = corredor(id);
    // An unknown id reads as role 1, the code `generar` gives places beyond the fifth.
    return c ? c->rol : 1;
}

int CContextoCampo::getIndiceId(int id) const
{
    // Ids are given in field order from the first id on.
    const int i = id - idCorredor(0);
    // Id 1005 gives index 5. Comparing with the id stored at that index rejects a field whose ids
    // do not follow this numbering, such as one built by hand.
    return i >= 0 && i < numCiclistas() && getIdCiclista(i) == id ? i : -1;
}
