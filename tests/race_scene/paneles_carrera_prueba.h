/*
 * Builds the fixture the panel tests derive from. ContextoPaneles and HudPrueba answer from public
 * fields, which tests change between frames and which are read on each call. SetUp writes the GUI
 * script, string table and fonts into the temporary directory, loads the GUI and hands the context
 * to the HUD. arrancar must run before estado or grupo, because both dereference the AI's state.
 * TearDown releases in the reverse order of creation.
 */
#pragma once
// The information and stage panels' surroundings: the GUI system over the recording layer with the race's own GUI
// script, a small font under every font name the script uses, localised texts of the panels, the real race AI on a
// small straight course (three groups of two riders laid out by a groups file) and a HUD stand-in that the test
// steers.
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../gui/entorno_controles.h"
#include "core/tabla_textos.h"
#include "fixtures_ia.h"
#include "gui/gestor_controles.h"
#include "gui/texto.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_scene/hud/seleccion_hud.h"
#include "race_scene/riders/raton_carrera.h"

namespace paneles_prueba {

// A stage of the context: its index, route events, standings and length.
struct TTramoPrueba {
    std::string nombre;
    int tipo;
    // getKilometrosTramo returns these two as they are.
    int inicio, fin; // metres
    int alturaInicio, alturaFin;
};

// A stage index out of range gives an empty name, type 0, or false with the outputs left
// unwritten. The catering and time-check getters use at(), which throws std::out_of_range on a bad
// index.
class ContextoPaneles : public CContextoPrueba {
public:
    explicit ContextoPaneles(CContextoPrueba c) : CContextoPrueba(std::move(c)) {}

    int getEtapaActual() const override { return etapa; }
    const std::string& getOrigen() const override { return origen; }
    const std::string& getDestino() const override { return destino; }
    int getLongitudEtapa() const override { return longitud; }
    int numTramos() const override { return int(tramos.size()); }
    const std::string& getNombreTramo(int i) const override { return valido(i) ? tramos[std::size_t(i)].nombre : nada; }
    int getTipoTramo(int i) const override { return valido(i) ? tramos[std::size_t(i)].tipo : 0; }
    bool getKilometrosTramo(int i, int* a, int* b) const override
    {
        if (!valido(i))
            return false;
        *a = tramos[std::size_t(i)].inicio;
        *b = tramos[std::size_t(i)].fin;
        return true;
    }
    bool getAlturasTramo(int i, int* a, int* b) const override
    {
        if (!valido(i))
            return false;
        *a = tramos[std::size_t(i)].alturaInicio;
        *b = tramos[std::size_t(i)].alturaFin;
        return true;
    }
    int numAvituallamientos() const override { return int(avituallamientos.size()); }
    int getAvituallamiento(int i) const override { return avituallamientos.at(std::size_t(i)); }
    int numCronos() const override { return int(cronos.size()); }
    int getCrono(int i) const override { return cronos.at(std::size_t(i)); }

    // Standings by place from 0, as the context counts them.
    int getPuestoGeneral(int id) const override { return puesto(general, id); }
    int getIdPuestoGeneral(int p) const override { return p >= 0 && p < int(general.size()) ? general[std::size_t(p)] : -1; }
    // -1 when the rider has no time.
    int getTiempoGeneral(int id) const override { return tiempos.count(id) ? tiempos.at(id) : -1; }
    // Chains place to id to time, so an invalid place gives id -1 and then -1 unless -1 has a
    // time.
    int getTiempoPuestoGeneral(int p) const override { return getTiempoGeneral(getIdPuestoGeneral(p)); }
    int getPuestoSprints(int id) const override { return puesto(sprints, id); }
    int getPuestoMontana(int id) const override { return puesto(montana, id); }
    int getPuestoRegularidad(int id) const override { return puesto(puntos, id); }

    int etapa = 0;
    std::string origen = "Vilaboa";
    std::string destino = "Montcerd";
    int longitud = 4500;
    std::vector<TTramoPrueba> tramos;
    std::vector<int> avituallamientos;
    std::vector<int> cronos;
    std::vector<int> general, sprints, montana, puntos;
    std::map<int, int> tiempos;

private:
    bool valido(int i) const { return i >= 0 && i < int(tramos.size()); }
    static int puesto(const std::vector<int>& l, int id)
    {
        for (std::size_t i = 0; i < l.size(); ++i)
            if (l[i] == id)
                return int(i);
        return -1;
    }
    // Member so that the reference returned for a bad index outlives the call.
    std::string nada;
};

// What the panels ask of the race HUD, answered from fields the test sets, with every call written down.
class HudPrueba : public CSeleccionHud {
public:
    // Each getter returns its field unchanged; actualizarSeleccion does not change the selection.
    int getModoSeguimiento() const override { return modo; }
    void setModoSeguimiento(int m) override
    {
        // Calls that change state are recorded in order in llamadas before the field changes.
        llamadas.push_back("setModoSeguimiento " + std::to_string(m));
        modo = m;
    }
    int actualizarSeleccion() override { return mostrado; }
    int getCiclistaMostrado() const override { return mostrado; }
    int elegirCiclista(int c) override
    {
        llamadas.push_back("elegirCiclista " + std::to_string(c));
        mostrado = c;
        return c;
    }
    void seguirCiclista() override { llamadas.push_back("seguirCiclista"); }
    int grupoSeguido() override { return grupo; }
    int numEtiquetas() const override { return int(etiquetas.size()); }
    bool getEtiqueta(int i, TDatosEtiqueta& e) const override
    {
        if (i < 0 || i >= numEtiquetas())
            return false;
        e = etiquetas[std::size_t(i)];
        return true;
    }
    const CInterfazContextoCarrera* getContexto() const override { return contexto; }

    // Tests that do not set a mode start in checkpoint mode.
    int modo = kModoMeta;
    int mostrado = -1;
    int grupo = -1;
    std::vector<TDatosEtiqueta> etiquetas;
    const CInterfazContextoCarrera* contexto = nullptr;
    std::vector<std::string> llamadas;
};

// Two teams of three: rider ids 0 to 2 ride for "Azulejo" (the player's), 200 to 202 for "Rojizo".
inline CContextoPrueba contextoPaneles()
{
    std::vector<TEquipoPrueba> equipos = {{10, "Azulejo", {}}, {20, "Rojizo", {}}};
    for (int i = 0; i < 3; ++i) {
        equipos[0].ciclistas.push_back({i, "Azul " + std::to_string(i), i % 6});
        equipos[1].ciclistas.push_back({200 + i, "Rojo " + std::to_string(i), (i + 3) % 6});
    }
    return CContextoPrueba(std::move(equipos), 0, 10);
}

// SetUp and TearDown bracket every test; arrancar is left to each test so panels can also be built
// before a race exists.
class EntornoPaneles : public entorno_gui::EntornoGui {
protected:
    // Start at road point 20, a sprint at 3000, the finish at 8000 (half metres); the race's groups, rearmost first:
    // riders 0 and 3 at 1100, 1 and 4 at 600, 2 and 5 at 100.
    static constexpr int kSalida = 20, kSprint = 3000, kLlegada = 8000;

    void SetUp() override
    {
        EntornoGui::SetUp();
        // RODALIA_FUENTES points at the source tree; the emptiness assert fails SetUp if the
        // script is not found.
        std::ifstream script(RODALIA_FUENTES "/data/scripts/controles/recursos.dat");
        std::stringstream texto;
        texto << script.rdbuf();
        ASSERT_FALSE(texto.str().empty());
        tmp.escribir("scripts/controles/recursos.dat", texto.str());
        // Each line holds a four-letter key, a space and its text.
        tmp.escribir("Strings.txt", "PUGE Overall\nPUAL Gap\nPUSP Sprints\nPUMO Mountain\nPURE Points\n"
                                    "cpgr Group\nCRRS Riders\nKMMT To go\nPEND Grade\nLLEG Passed\nPOSm At\n"
                                    "ETPA Stage\n");
        ASSERT_TRUE(CTablaTextos::cargar((tmp / "Strings.txt").c_str()));
        tmp.escribir("fonts/redonda.tga", entorno_gui::tga32(64, 32, 0xFFFFFFFF));
        // The same font is written under each name the script uses, including the differing cases.
        for (const char* f : {"ocr12.dat", "Ocr10.dat", "OCR20.dat"})
            tmp.escribir(std::string("fonts/") + f, entorno_gui::fuenteRedonda());
        CGestorFuentes::crear();
        CGestorFuentes::agregarRuta("./fonts/");
        gui = std::make_unique<CGestorControles>();
        ASSERT_EQ(gui->cargarDefinicion("./scripts/controles/recursos.dat"), 1);
        // Fixed seeds make the race, and so group speeds and pass order, the same on every run;
        // TearDown clears them with nullopt.
        CMotorIA::fijarSemillas(1234, 5678);
        hud.contexto = &contexto;
    }
    void TearDown() override
    {
        // The AI goes first, then the mouse singleton, and the GUI before the font manager and
        // text table.
        motorIA().liberar();
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
        CRatonCarrera::liberarInstancia();
        gui.reset();
        CGestorFuentes::liberar();
        CTablaTextos::liberar();
        EntornoGui::TearDown();
    }

    // The race on the course, from the three groups.
    bool arrancar(std::map<std::string, std::string> cambios = {})
    {
        // Three GRUPO entries at road points 100, 600 and 1100, each naming two riders.
        tmp.escribir("scripts/grupos.txt", "GRUPO 0 100 38.5 20 : COMPORTAMIENTO 2 0 ACTORES 2 0 0 | 5 2 0 @ "
                                           "GRUPO 0 600 38.5 20 : COMPORTAMIENTO 2 0 ACTORES 1 0 0 | 4 2 0 @ "
                                           "GRUPO 0 1100 38.5 20 : COMPORTAMIENTO 2 0 ACTORES 0 0 0 | 3 2 0 @ ##");
        // Set after the caller's changes, so the groups file is always used.
        cambios["use_grupos_file"] = "1";
        escribirAjustes(tmp, ajustesPrueba(cambios));
        // && stops comenzarCarrera from running when iniciar fails.
        return motorIA().iniciar(recorrido, contexto, "scripts/ia+.ini", tmp.ruta()) && motorIA().comenzarCarrera();
    }
    CEstadoCarrera& estado() { return *motorIA().getEstado(); }
    CGrupo& grupo(int i) { return *estado().getGroupManager().getGrupo(i); }

    // Depth-first, each control before its children, returning the first match.
    static CControl* buscar(const std::vector<CControl*>& controles, int id)
    {
        for (CControl* c : controles) {
            if (c->getId() == id)
                return c;
            if (CControl* h = buscar(c->getHijos(), id))
                return h;
        }
        return nullptr;
    }
    CControl* control(int grupo, int id) const
    {
        const CGrupoControles* g = gui->buscarGrupo(grupo);
        return g != nullptr ? buscar(g->getControles(), id) : nullptr;
    }
    std::string texto(int grupo, int id) const
    {
        const auto* t = dynamic_cast<const Texto*>(control(grupo, id));
        return t != nullptr ? t->getTexto() : "<none>";
    }

    // The route events put the start, the sprint and the finish at the road points given by the
    // constants.
    CRecorridoPrueba recorrido{{3000, 3000, 3000}, {{SALIDA, kSalida}, {SPRINT_ESPECIAL, kSprint}, {LLEGADA, kLlegada}}};
    ContextoPaneles contexto{contextoPaneles()};
    HudPrueba hud;
    std::unique_ptr<CGestorControles> gui;
};

} // namespace paneles_prueba
