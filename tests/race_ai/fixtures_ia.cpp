/*
 * Test fixtures built in code: a course of flat segments laid end to end, a race context backed by
 * vectors of teams and riders, tuning maps, and groups placed into a running race. The context
 * searches its teams linearly. When an id or index is not found, its lookups return -1, 0 or an
 * empty string rather than failing. Tuning maps are built in three layers: built-in values, then
 * the install's default file, then per-test changes. They are written into a temporary folder as
 * "key = value" lines for the engine to read.
 */
#include "fixtures_ia.h"

#include <fstream>

#include "carpeta_temporal.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/estado_carrera.h"

// Each segment's first point is the running sum of the earlier counts, so {3000, 2000} gives first
// points 0 and 3000.
CRecorridoPrueba::CRecorridoPrueba(std::vector<int> puntos, std::vector<std::pair<int, int>> ms) {
    int primero = 0;
    for (int p : puntos) {
        segmentos.push_back({.numPuntos = p, .primerPunto = primero});
        primero += p;
    }
    for (auto [tipo, punto] : ms) metas.push_back({.tipo = tipo, .puntoGlobal = punto});
}

CContextoPrueba::CContextoPrueba(std::vector<TEquipoPrueba> e, int t, int j)
    : equipos(std::move(e)), tipoEtapa(t), jugador(j) {}

int CContextoPrueba::getIdEquipoAlineacion(int i) const {
    // The index follows the order of the equipos vector; any index outside it gives -1.
    return i >= 0 && i < numAlineaciones() ? equipos[static_cast<size_t>(i)].id : -1;
}

const std::string& CContextoPrueba::getNombreEquipo(int idEquipo) const {
    // The static empty string keeps the returned reference valid when no team has the id.
    static const std::string vacio;
    for (const auto& e : equipos)
        if (e.id == idEquipo) return e.nombre;
    return vacio;
}

int CContextoPrueba::numCorredoresEquipo(int idEquipo) const {
    for (const auto& e : equipos)
        if (e.id == idEquipo) return static_cast<int>(e.ciclistas.size());
    return 0;
}

int CContextoPrueba::getIdCorredorEquipo(int idEquipo, int i) const {
    for (const auto& e : equipos)
        if (e.id == idEquipo && i >= 0 && i < static_cast<int>(e.ciclistas.size()))
            return e.ciclistas[static_cast<size_t>(i)].id;
    return -1;
}

int CContextoPrueba::numCiclistas() const {
    int n = 0;
    for (const auto& e : equipos) n += static_cast<int>(e.ciclistas.size());
    return n;
}

// Riders are numbered team after team: each team's size is subtracted until the index falls inside
// one. With two teams of 3, index 4 is the second team's rider at position 1. A negative index
// gives -1 at the first team.
int CContextoPrueba::getIdCiclista(int i) const {
    for (const auto& e : equipos) {
        if (i < static_cast<int>(e.ciclistas.size())) return i >= 0 ? e.ciclistas[static_cast<size_t>(i)].id : -1;
        i -= static_cast<int>(e.ciclistas.size());
    }
    return -1;
}

const TCiclistaPrueba* CContextoPrueba::buscar(int id) const {
    for (const auto& e : equipos)
        for (const auto& c : e.ciclistas)
            if (c.id == id) return &c;
    return nullptr;
}

const std::string& CContextoPrueba::getNombreCiclista(int id) const {
    static const std::string vacio;
    const auto* c = buscar(id);
    return c ? c->nombre : vacio;
}

int CContextoPrueba::getIdEquipoCiclista(int id) const {
    for (const auto& e : equipos)
        for (const auto& c : e.ciclistas)
            if (c.id == id) return e.id;
    return -1;
}

int CContextoPrueba::getRolCiclista(int id) const {
    const auto* c = buscar(id);
    return c ? c->rol : 0;
}

// This is the inverse of getIdCiclista, found by trying every global index in turn.
int CContextoPrueba::getIndiceId(int id) const {
    for (int i = 0; i < numCiclistas(); ++i)
        if (getIdCiclista(i) == id) return i;
    return -1;
}

int CContextoPrueba::getTiempoGeneral(int id) const {
    const int p = getPuestoGeneral(id);
    // The time comes from the rider's own entry in general; a rider not listed gives -1.
    return p >= 0 ? general[static_cast<size_t>(p)].second : -1;
}

// The position in general is the standing, since the vector is kept best first.
int CContextoPrueba::getPuestoGeneral(int id) const {
    for (size_t i = 0; i < general.size(); ++i)
        if (general[i].first == id) return static_cast<int>(i);
    return -1;
}

int CContextoPrueba::getIdPuestoGeneral(int puesto) const {
    return puesto >= 0 && puesto < static_cast<int>(general.size()) ? general[static_cast<size_t>(puesto)].first : -1;
}

int CContextoPrueba::getTiempoPuestoGeneral(int puesto) const {
    return puesto >= 0 && puesto < static_cast<int>(general.size()) ? general[static_cast<size_t>(puesto)].second : -1;
}

CContextoPrueba contextoDosEquipos(int porEquipo, int tipoEtapa) {
    std::vector<TEquipoPrueba> equipos = {{10, "Azul", {}}, {20, "Rojo", {}}};
    for (int i = 0; i < porEquipo; ++i) {
        // Roles cycle through 0 to 5 in Azul, and Rojo is shifted by three, so Rojo's rider 0 has
        // role 3; the context is built with team 10 (Azul) as the player's team.
        equipos[0].ciclistas.push_back({100 + i, "Azul " + std::to_string(i), i % 6});
        equipos[1].ciclistas.push_back({200 + i, "Rojo " + std::to_string(i), (i + 3) % 6});
    }
    return CContextoPrueba(std::move(equipos), tipoEtapa, 10);
}

std::map<std::string, std::string> ajustesPorDefecto() {
    std::map<std::string, std::string> a;
    // If the file cannot be opened, the first getline fails and the map comes back empty.
    std::ifstream f(RODALIA_INSTALL_DIR "/scripts/ia+.ini");
    // Trims spaces, tabs and carriage returns; a string made only of these becomes empty.
    auto recortar = [](std::string t) {
        const size_t i = t.find_first_not_of(" \t\r"), j = t.find_last_not_of(" \t\r");
        return i == std::string::npos ? std::string() : t.substr(i, j - i + 1);
    };
    for (std::string linea; std::getline(f, linea);) {
        // Everything from "//" onward is dropped. Lines without '=' and pairs with an empty key or
        // value are skipped. With emplace, the first of any duplicate keys wins.
        linea = linea.substr(0, linea.find("//"));
        const size_t igual = linea.find('=');
        if (igual == std::string::npos) continue;
        std::string clave = recortar(linea.substr(0, igual)), valor = recortar(linea.substr(igual + 1));
        if (!clave.empty() && !valor.empty()) a.emplace(std::move(clave), std::move(valor));
    }
    return a;
}

std::map<std::string, std::string> ajustesPrueba(const std::map<std::string, std::string>& cambios) {
    std::map<std::string, std::string> a = {
        {"log_enabled", "0"},          {"order_all", "0"},
        {"buffer_ia_size", "4"},       {"mensajes_todos", "0"},
        {"mensajes_file", "scripts/mensajes.txt"},
        {"grupos_file", "scripts/grupos.txt"},
        {"use_grupos_file", "0"},      {"tr_frecuencia_minima", "50"},
        {"tr_incremento_aproximacion", "0.25"},
        {"tr_maximo_modulo", "0.5"},   {"st_velocidad_normal", "35.0"},
        {"st_poca_pendiente", "6.0"},  {"st_mucha_pendiente", "10.0"},
        {"st_cansado", "50.0"},        {"st_mucho_esfuerzo", "1.5"},
        {"st_inclinacion", "0.75"},    {"st_max_inclinacion", "6.0"},
        {"ve_vel_ini_normal", "36.0"}, {"ve_pos_salida_normal", "10"},
        {"fc_n_raciones_inicial", "2"}, {"gm_alarma_fusion", "40"},
        {"gm_referencia_separacion", "80"},
        {"pl_corte_factor_tamanio", "20"}, {"cc_prob_cero_meneo", "100"},
        {"cc_tamanio_max_meneo", "3"}, {"fc_fudge_factor", "5"},
        {"fc_tiempo_recuperacion", "300"}, {"sp_tiempo_minimo_lanzador", "50"},
    };
    // Every other key takes its value from the default tuning file, so that new keys need no copy here.
    for (const auto& [k, v] : ajustesPorDefecto()) a.emplace(k, v);
    // Changes are applied last. An empty value removes the key, so {"log_enabled", ""} leaves it
    // out of the file, while any other value replaces the default.
    for (const auto& [k, v] : cambios) {
        if (v.empty())
            a.erase(k);
        else
            a[k] = v;
    }
    return a;
}

void escribirAjustes(const CarpetaTemporal& carpeta, const std::map<std::string, std::string>& ajustes,
                     const std::string& nombre) {
    std::string texto;
    // The map's ordering writes the keys sorted.
    for (const auto& [k, v] : ajustes) texto += k + " = " + v + "\n";
    carpeta.escribir(nombre, texto);
}

std::vector<CGrupo*> colocarGrupos(CEstadoCarrera& estado, int huecoPeloton, const std::vector<TGrupoColocado>& grupos) {
    CGroupManager& gm = estado.getGroupManager();
    // r[0] is always group 0, the bunch, whatever the entries hold.
    std::vector<CGrupo*> r = {gm.getGrupo(0)};
    for (size_t i = 0; i < grupos.size(); ++i) {
        CGrupo* g = gm.crearGrupo(static_cast<int>(i) + 1, 10, 40.0f, 40);
        // Each rider is moved out of his current group before joining the new one. The row value
        // starts at 6 and rises by 8 per rider: 6, 14, 22 and so on.
        int fila = 6;
        for (int n : grupos[i].ciclistas) {
            CCiclista* c = estado.getCiclista(n);
            if (!c || !c->grupo || !c->grupo->quitarCiclista(c) || !g->agregarCiclista(c, 5, fila, estado.getTick()))
                return {};
            fila += 8;
        }
        r.push_back(g);
    }
    // Once every group is on the road: a new group may set the gaps of those around it.
    gm.getDescriptor(r[0])->hueco = huecoPeloton;
    // Entry i's gap goes on r[i + 1], because r[0] holds the bunch.
    for (size_t i = 0; i < grupos.size(); ++i) gm.getDescriptor(r[i + 1])->hueco = grupos[i].hueco;
    return r;
}
