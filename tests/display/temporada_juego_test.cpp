// A whole short season played through the manager screens in the real game under Xvfb, by real clicks and keys only.
// The fixture is the default content with three races moved into the season's first weeks (a one-day race, a
// three-stage race with a time trial, a one-day race whose stage names a course file; the other two races' stages name
// none) and the race list cut to them; the seed is fixed. The career is made, entered, lined up, led and sent on its
// travels; every race day runs through its pre-stage screen (the course stage through its options and the simulator
// screen) to its standings; a save after the first race comes back whole after a day played; riders whose contracts end
// are renewed from their cards and the career runs past the next season's start (49 presses of "Continuar"); then it is
// quit and the game left from its menu.
// Screenshots of the menu, the main page, a line-up box, the pre-stage screen and the standings are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "juego_prueba.h"

namespace {

using namespace juego_prueba;

constexpr const char* kIndGeneral = "scripts/manager/IndGeneral.sb";

// The fixture's races: script, new first day, and what else changes in it.
struct CarreraFixture {
    const char* script;
    const char* fecha;
};
constexpr CarreraFixture kCarreras[] = {
    {"carrera02.sb", "[ 8 1 2025 ]"},  // one day
    {"carrera01.sb", "[ 14 1 2025 ]"}, // cut to three stages, the time trial second
    {"carrera05.sb", "[ 22 1 2025 ]"}, // one day on a course file
};

std::string leer(const fs::path& ruta)
{
    return leerTexto(ruta);
}
void guardar(const fs::path& ruta, const std::string& texto)
{
    std::ofstream(ruta, std::ios::binary | std::ios::trunc) << texto;
}

// The stage winners of the season test, for the second run with the same seed.
std::vector<std::string>& ganadoresPrimeraPartida()
{
    static std::vector<std::string> ganadores;
    return ganadores;
}

class TemporadaJuego : public JuegoPrueba {
protected:
    void SetUp() override
    {
        JuegoPrueba::SetUp();
        ASSERT_NO_FATAL_FAILURE(escribirTemporada());
    }

    // The scripts folder copied whole, the three races re-dated and listed alone, and the computer teams' decision
    // table rebuilt from them as the build does.
    void escribirTemporada()
    {
        const fs::path inst = instalacion.ruta();
        fs::remove(inst / "scripts");
        fs::copy(fs::path(RODALIA_INSTALL_DIR) / "scripts", inst / "scripts", fs::copy_options::recursive);
        const fs::path comp = inst / "scripts" / "competicion";
        std::string lista = ".LISTA_CARRERAS [\n";
        for (const CarreraFixture& c : kCarreras) {
            std::string s = leer(comp / c.script);
            const std::regex fecha(R"(\.FECHA_INICIO \[ [0-9]+ [0-9]+ [0-9]+ \])");
            ASSERT_TRUE(std::regex_search(s, fecha)) << c.script;
            s = std::regex_replace(s, fecha, std::string(".FECHA_INICIO ") + c.fecha);
            if (std::string(c.script) == "carrera01.sb") {
                // Stages 2 and 3 out: the first, the time trial and the last stay.
                const std::size_t desde = s.find("# Stage 2,");
                const std::size_t hasta = s.find("# Stage 4,");
                ASSERT_NE(desde, std::string::npos);
                ASSERT_NE(hasta, std::string::npos);
                s.erase(desde, hasta - desde);
                ASSERT_NE(s.find(".TIPO CRNO"), std::string::npos);
            }
            // Every default stage names its 3D course, and each one the game opens is loaded whole before the test
            // leaves it with Esc: only the last race keeps its course, the others are resolved at once.
            if (std::string(c.script) == "carrera05.sb")
                ASSERT_NE(s.find(".SIMULADOR \""), std::string::npos) << c.script;
            else
                s = std::regex_replace(s, std::regex(R"( \.SIMULADOR "[^"]*")"), "");
            guardar(comp / c.script, s);
            lista += std::string("    [ .FICHERO \"scripts/competicion/") + c.script + "\" ]\n";
        }
        guardar(comp / "carreras.sb", lista + "]\n");
        ASSERT_EQ(shell(std::string("'") + RODALIA_GENERAR_PREDECISION + "' --db '" +
                        (inst / "db/db/dbase.cdb").string() + "' --scripts '" + (inst / "scripts").string() +
                        "' --out '" + (comp / "predecision.dat").string() + "' > /dev/null"),
            0);
    }

    // Presses a button of the shown screen and waits for what it does: another screen, another day or a dialog.
    // The balance the finances page shows, back on the main page after.
    std::string saldo()
    {
        ir("Finanzas", "scripts/manager/Finanzas.sb");
        const std::string disponible = texto("Disponible");
        ir("Menu Manager", kMenuManager);
        return disponible;
    }
    // Types a name into the open save or load dialog's box and presses its OK.
    void nombrarEnDialogo(const std::string& nombre)
    {
        ASSERT_NO_FATAL_FAILURE(escribirNombreDialogo(nombre));
        ASSERT_TRUE(pulsarEnDialogo("OK"));
        ASSERT_TRUE(esperarFrames(4));
    }
    // The career saved as "e2e" (after "../x" is refused), the next day played, and "e2e" loaded: its date, team
    // and balance are back.
    void guardarYCargar()
    {
        const fs::path partidas = fs::path(instalacion.ruta()) / "savegame";
        const std::string fecha = texto("Fecha");
        const std::string equipo = texto("NomEq");
        const std::string disponible = saldo();
        ASSERT_FALSE(disponible.empty());

        ASSERT_TRUE(pulsar("Grabar"));
        ASSERT_TRUE(esperarFrames(4));
        ASSERT_FALSE(sonda().dialogos.empty());
        ASSERT_NO_FATAL_FAILURE(nombrarEnDialogo("../x"));
        ASSERT_EQ(sonda().dialogos.back(), kMensaje);
        EXPECT_NE(texto("<Param2>").find("could not be saved"), std::string::npos) << texto("<Param2>");
        // "savegame/../x" would be the install folder's x: nothing of that name anywhere in it.
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(instalacion.ruta()))
            EXPECT_NE(e.path().stem().string(), "x") << e.path();
        while (!sonda().dialogos.empty() &&
               !igualesSinMayusculas(sonda().dialogos.back(), "scripts/manager/dlgGrabar.sb")) {
            ASSERT_TRUE(pulsarEnDialogo("OK"));
            ASSERT_TRUE(esperarFrames(4));
        }
        if (sonda().dialogos.empty()) {
            ASSERT_TRUE(pulsar("Grabar"));
            ASSERT_TRUE(esperarFrames(4));
        }
        ASSERT_NO_FATAL_FAILURE(nombrarEnDialogo("e2e"));
        while (!sonda().dialogos.empty()) {
            EXPECT_EQ(texto("<Param2>"), "The career has been saved.");
            ASSERT_TRUE(pulsarEnDialogo("OK"));
            ASSERT_TRUE(esperarFrames(4));
        }
        fs::path guardado;
        for (const fs::directory_entry& e : fs::directory_iterator(partidas))
            if (e.path().filename().string().rfind("e2e", 0) == 0)
                guardado = e.path();
        ASSERT_FALSE(guardado.empty()) << "no e2e in savegame/";
        const std::string bytes = leerTexto(guardado);
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(leer32(bytes, 0), 0x3FD53F7Du);

        ASSERT_NO_FATAL_FAILURE(avanzar("Continuar"));
        ASSERT_NE(texto("Fecha"), fecha);
        ASSERT_TRUE(pulsar("Cargar"));
        ASSERT_TRUE(esperarFrames(4));
        ASSERT_FALSE(sonda().dialogos.empty());
        ASSERT_NO_FATAL_FAILURE(nombrarEnDialogo("e2e"));
        while (!sonda().dialogos.empty()) {
            EXPECT_EQ(texto("<Param2>"), "The career has been loaded.");
            ASSERT_TRUE(pulsarEnDialogo("OK"));
            ASSERT_TRUE(esperarFrames(4));
        }
        for (int i = 0; i < 100 && texto("Fecha") != fecha; ++i)
            esperarFrames(2);
        EXPECT_EQ(texto("Fecha"), fecha);
        EXPECT_EQ(texto("NomEq"), equipo);
        EXPECT_EQ(saldo(), disponible);
    }

    // An F8 screenshot of the shown screen, the pointer out of the way: 800 x 600, and every shown button's face
    // covers the background the screen is drawn on.
    Imagen fotografiar(const char* fondo)
    {
        moverA(4, 4);
        Imagen imagen;
        EXPECT_TRUE(captura(numCaptura++, imagen)) << errores();
        EXPECT_EQ(imagen.ancho, 800);
        EXPECT_EQ(imagen.alto, 600);
        const Imagen f = fondoInstalado(fondo);
        EXPECT_GE(f.ancho, 800) << fondo;
        if (imagen.ancho != 800 || imagen.alto != 600 || f.ancho < 800 || f.alto < 600)
            return imagen;
        const Sonda s = sonda();
        int botones = 0;
        for (const ControlSonda& c : s.controles) {
            if (c.tipo != "BOTON" || !c.visible)
                continue;
            ++botones;
            // A team's jersey button shows the background between its sleeves.
            EXPECT_GT(cubierto(imagen, f, c.x, c.y, c.ancho, c.alto), c.texto.value_or("").empty() ? 0.3 : 0.75)
                << s.actual << ": button " << c.nombre << " at " << c.x << "," << c.y;
        }
        EXPECT_GT(botones, 0) << s.actual;
        return imagen;
    }
    // Light text pixels in each of a list's first rows.
    static void filasConTexto(const Imagen& imagen, const ControlSonda& l, int filas, int paso)
    {
        for (int f = 0; f < filas; ++f) {
            int claros = 0;
            for (int y = l.y + f * paso; y < l.y + (f + 1) * paso && y < imagen.alto; ++y)
                for (int x = l.x; x < l.x + l.ancho && x < imagen.ancho; ++x)
                    claros += claro(imagen.en(x, y)) ? 1 : 0;
            EXPECT_GT(claros, 10) << l.nombre << " row " << f;
        }
    }

    int numCaptura = 0;

    // From the game's start to the three races entered, lined up, led and travelled to, back on the main page.
    void empezarTemporada()
    {
        arrancar({{"RODALIA_CONFIG_ANSWER", "open-cards,open-devices,ok"}, {"RODALIA_WINDOWED", "1"},
            {"RODALIA_SEED", "4817"}});
        ASSERT_FALSE(ventana().empty()) << errores();
        shell("xdotool keydown Escape");
        const Sonda arranque = esperarPantalla("scripts/manager/Inicio.sb", 120);
        shell("xdotool keyup Escape");
        ASSERT_GE(arranque.frame, 0) << errores();
        ASSERT_TRUE(esperarFrames(2));
        ASSERT_NO_FATAL_FAILURE(pulsarConEfecto("OK"));
        ASSERT_TRUE(igualesSinMayusculas(sonda().actual, kMenu)) << errores();
        ASSERT_TRUE(esperarFrames(2));
        fotografiar("fondo_menu.tga");

        // A new career: a team, a manager's name typed in place of the one it shows.
        ASSERT_NO_FATAL_FAILURE(ir("MainManager", kPartidaNueva));
        ASSERT_TRUE(pulsar("1"));
        ASSERT_TRUE(esperarFrames(3));
        const std::string equipo = texto("NombreEq");
        ASSERT_TRUE(pulsar("EditNombre", "EDITBOX"));
        for (int i = 0; i < 40 && !texto("EditNombre", "EDITBOX").empty(); ++i)
            tecla("BackSpace");
        ASSERT_EQ(texto("EditNombre", "EDITBOX"), "");
        escribir("Ines Arbeloa");
        for (int i = 0; i < 40 && texto("EditNombre", "EDITBOX") != "Ines Arbeloa"; ++i)
            ASSERT_TRUE(esperarFrames(3));
        ASSERT_EQ(texto("EditNombre", "EDITBOX"), "Ines Arbeloa");
        ASSERT_NO_FATAL_FAILURE(ir("Continuar", kMenuManager));
        EXPECT_EQ(texto("NomEq"), equipo);
        EXPECT_EQ(texto("Fecha"), "1-1-2025");
        fotografiar("fondo_pagina.tga");

        // The three races entered from the calendar.
        ASSERT_NO_FATAL_FAILURE(ir("Carreras", kListaCarreras));
        calendario = filas("CARRERAS");
        ASSERT_EQ(calendario.size(), 3u);
        for (int f = 0; f < 3; ++f) {
            if (filas("CARR_ELEGIDAS").size() > std::size_t(f))
                continue;
            ASSERT_TRUE(elegirFila("CARRERAS", f, kFilaCarrera)) << f;
            ASSERT_TRUE(pulsar("Inscribir"));
            ASSERT_TRUE(esperarFrames(3));
            ASSERT_TRUE(sonda().dialogos.empty()) << texto("<Param2>");
        }
        ASSERT_EQ(filas("CARR_ELEGIDAS").size(), 3u);

        // Nine riders for each race: the first by a click, eight more with Shift held; "OK" enters them.
        ASSERT_NO_FATAL_FAILURE(ir("Sub-Equipos", kSubEquipos));
        for (int r = 0; r < 3; ++r) {
            ASSERT_TRUE(elegirFila("Carreras", r, kFilaCarrera)) << r;
            // The rows the last race's line-up left selected: a click may first take some away.
            bool elegida = false;
            for (int i = 0; i < 3 && !elegida; ++i)
                elegida = elegirFila("Corredores", 0, kFilaCorredor);
            ASSERT_TRUE(elegida) << testing::PrintToString(seleccionadas("Corredores"));
            // Eight more with Shift held, the next rows down; a row whose click does not take is passed over.
            shell("xdotool keydown Shift_L");
            esperarFrames(2);
            const int total = int(filas("Corredores").size());
            for (int f = 1; f < total && seleccionadas("Corredores").size() < 9; ++f)
                sumarFila("Corredores", f);
            shell("xdotool keyup Shift_L");
            esperarFrames(2);
            ASSERT_EQ(seleccionadas("Corredores").size(), 9u) << testing::PrintToString(seleccionadas("Corredores"));
            ASSERT_TRUE(pulsar("Inscribir"));
            ASSERT_TRUE(esperarFrames(3));
            ASSERT_EQ(filas("Subequipo").size(), 9u);
            Imagen pagina;
            if (r == 0)
                pagina = fotografiar("fondo_pagina.tga");
            ASSERT_TRUE(pulsar("OK"));
            ASSERT_TRUE(esperarFrames(3));
            ASSERT_EQ(sonda().dialogos, std::vector<std::string>{kMensaje});
            EXPECT_EQ(texto("<Param2>"), "The line-up has been entered.");
            if (r == 0) {
                // The box's panel lies over the page: inside its rectangle the picture is no longer the page's.
                const Imagen caja = fotografiar("fondo_pagina.tga");
                // Both pictures are read pixel by pixel below: without either there is nothing to compare.
                ASSERT_TRUE(caja.ancho == 800 && caja.alto == 600 && pagina.ancho == 800 && pagina.alto == 600);
                const Sonda s = sonda();
                const ControlSonda* panel = ultimo(s, "Fondo", "FONDO");
                ASSERT_NE(panel, nullptr);
                // The box's own background shows inside it where the page's did not.
                const Imagen dialogo = fondoInstalado("fondo_dialogo.tga");
                ASSERT_GT(dialogo.ancho, 0);
                int suyos = 0, dePagina = 0, total = 0;
                for (int y = panel->y; y < panel->y + std::min(panel->alto, dialogo.alto) && y < 600; ++y)
                    for (int x = panel->x; x < panel->x + std::min(panel->ancho, dialogo.ancho) && x < 800; ++x) {
                        ++total;
                        suyos += distancia(caja.en(x, y), dialogo.en(x - panel->x, y - panel->y)) <= 24 ? 1 : 0;
                        dePagina += distancia(caja.en(x, y), pagina.en(x, y)) <= 24 ? 1 : 0;
                    }
                EXPECT_GT(suyos, total / 2);
                EXPECT_GT(suyos, dePagina);
            }
            ASSERT_TRUE(pulsarEnDialogo("OK"));
            ASSERT_TRUE(esperarFrames(3));
            ASSERT_TRUE(sonda().dialogos.empty());
        }

        // One leader per race; the others holding a role a race allows once become domestiques.
        ASSERT_NO_FATAL_FAILURE(ir("Estrategia", kEstrategia));
        for (int r = 0; r < 3; ++r) {
            ASSERT_TRUE(pulsarFila("CARR_ELEGIDAS", r, kFilaCarrera));
            ASSERT_EQ(seleccionadas("CARR_ELEGIDAS"), std::vector<int>{r});
            ASSERT_EQ(filas("CORREDORES").size(), 9u);
            ASSERT_TRUE(pulsarFila("CORREDORES", 1, kFilaCorredor));
            ASSERT_TRUE(pulsar("Lider", "SWITCH"));
            ASSERT_TRUE(esperarFrames(3));
            for (int f = 0; f < 9; ++f) {
                const std::string rol = filas("CORREDORES").at(std::size_t(f)).at(16);
                if (f == 1 ||
                    (rol != "Leader" && rol != "Sprinter" && rol != "Climber" && rol != "Intermediate sprints"))
                    continue;
                ASSERT_TRUE(pulsarFila("CORREDORES", f, kFilaCorredor));
                ASSERT_TRUE(pulsar("Gregario", "SWITCH"));
                ASSERT_TRUE(esperarFrames(3));
            }
            EXPECT_EQ(filas("CORREDORES").at(1).at(16), "Leader") << r;
        }

        // Train and the third hotel for each race.
        ASSERT_NO_FATAL_FAILURE(ir("Viajes", kViajes));
        for (int r = 0; r < 3; ++r) {
            ASSERT_TRUE(pulsarFila("carr_elegidas", r, kFilaCarrera));
            ASSERT_EQ(seleccionadas("carr_elegidas"), std::vector<int>{r});
            ASSERT_TRUE(pulsar("Tren", "SWITCH"));
            ASSERT_TRUE(esperarFrames(3));
            ASSERT_TRUE(pulsar("Hotel3", "SWITCH"));
            ASSERT_TRUE(esperarFrames(3));
            EXPECT_EQ(encendido("Tren"), 1) << r;
            EXPECT_EQ(encendido("Hotel3"), 1) << r;
        }
        ASSERT_NO_FATAL_FAILURE(ir("Menu Manager", kMenuManager));
    }

    std::vector<std::vector<std::string>> calendario;

    // With Shift held, a row added to the list's selection by one click; a click that did not take is tried once more
    // (a counted retry).
    bool sumarFila(const char* nombre, int fila)
    {
        const auto tiene = [&](int f) {
            const std::vector<int> s = seleccionadas(nombre);
            return std::find(s.begin(), s.end(), f) != s.end();
        };
        for (int vez = 0; vez < 2 && !tiene(fila); ++vez) {
            if (vez > 0)
                reintento(std::string("row ") + std::to_string(fila) + " of " + nombre + " not added");
            const std::vector<int> antes = seleccionadas(nombre);
            const ControlSonda l = lista(nombre);
            clicEn(l.x + 8, l.y + fila * kFilaCorredor + kFilaCorredor / 2.0);
            // A row reports a single click only once the double-click time has passed with no second one.
            std::this_thread::sleep_for(std::chrono::milliseconds(350));
            esperarFrames(2);
            EXPECT_TRUE(tiene(fila) || seleccionadas(nombre) == antes)
                << "a click on row " << fila << " of " << nombre << " changed other rows: "
                << testing::PrintToString(antes) << " -> " << testing::PrintToString(seleccionadas(nombre));
        }
        return tiene(fila);
    }

    // One press of a button that moves the game on; a press that does nothing fails (pulsarConEfecto).
    void avanzar(const char* boton)
    {
        ASSERT_NO_FATAL_FAILURE(pulsarConEfecto(boton)) << texto("Carrera");
    }
};

TEST_F(TemporadaJuego, AShortSeasonPlayedThroughTheScreensSavedLoadedAndOnIntoTheNextSeason)
{
    const auto comienzo = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(empezarTemporada());

    // The days run to the end of the third race; every screen met is recorded.
    std::vector<std::string> pantallas;
    std::vector<std::string> ganadores;
    bool configurado = false;
    bool guardada = false;
    for (int i = 0; i < 60 && !(fechaCabecera() > 20250122 && igualesSinMayusculas(sonda().actual, kMenuManager));
         ++i) {
        const Sonda s = sonda();
        if (pantallas.empty() || pantallas.back() != s.actual)
            pantallas.push_back(s.actual);
        if (!s.dialogos.empty()) {
            std::printf(
                "on %s: %s: %s\n", texto("Fecha").c_str(), texto("<Param1>").c_str(), texto("<Param2>").c_str());
            ASSERT_TRUE(pulsarEnDialogo("OK"));
            esperarFrames(3);
        } else if (igualesSinMayusculas(s.actual, kMenuManager) && !guardada && fechaCabecera() > 20250108) {
            ASSERT_NO_FATAL_FAILURE(guardarYCargar());
            guardada = true;
        } else if (igualesSinMayusculas(s.actual, kMenuManager)) {
            ASSERT_NO_FATAL_FAILURE(avanzar("Continuar"));
        } else if (igualesSinMayusculas(s.actual, kPreEtapa)) {
            if (ganadores.empty())
                fotografiar("fondo_pagina.tga");
            if (texto("Carrera") == calendario[2].at(2) && !configurado) {
                // The course stage: its options first, the music switched off.
                ASSERT_NO_FATAL_FAILURE(ir("ConfigSim", kConfigSim));
                pantallas.push_back(kConfigSim);
                ASSERT_TRUE(pulsar("Musica", "SWITCH"));
                ASSERT_TRUE(esperarFrames(3));
                EXPECT_EQ(encendido("Musica"), 0);
                ASSERT_NO_FATAL_FAILURE(ir("Atras", kPreEtapa));
                configurado = true;
            }
            ASSERT_NO_FATAL_FAILURE(avanzar("Continuar"));
        } else if (igualesSinMayusculas(s.actual, kIndEtapa)) {
            // The stage's standings: every row a place, a rider and a time, the leader's whole and the others' as gaps.
            const auto clasif = filas("Clasif");
            ASSERT_GE(clasif.size(), 20u);
            const std::regex tiempo(R"(^(\d+H )?(\d+m )?\d+s$)");
            for (std::size_t f = 0; f < clasif.size(); ++f) {
                ASSERT_EQ(clasif[f].size(), 5u);
                EXPECT_EQ(clasif[f][0], std::to_string(f + 1));
                EXPECT_FALSE(clasif[f][2].empty());
                const std::string valor = f == 0 ? clasif[f][4] : clasif[f][4].substr(clasif[f][4][0] == '+' ? 1 : 0);
                EXPECT_TRUE(f == 0 || clasif[f][4][0] == '+') << clasif[f][4];
                EXPECT_TRUE(std::regex_match(valor, tiempo)) << clasif[f][4];
            }
            if (ganadores.empty()) {
                const Imagen clasificacion = fotografiar("fondo_pagina.tga");
                filasConTexto(clasificacion, lista("Clasif"), 10, 12);
            }
            ganadores.push_back(texto("Carrera") + " " + texto("Etapa") + ": " + clasif[0].at(2));
            ASSERT_NO_FATAL_FAILURE(ir("IndGeneral", kIndGeneral));
            pantallas.push_back(kIndGeneral);
            ASSERT_NO_FATAL_FAILURE(ir("Menu Manager", kMenuManager));
        } else {
            ASSERT_NO_FATAL_FAILURE(avanzar("Continuar"));
        }
    }
    ganadoresPrimeraPartida() = ganadores;

    // Five race days, each through its pre-stage screen to its standings, the course stage through its options.
    const std::vector<std::string> dia = {kMenuManager, kPreEtapa, kIndEtapa, kIndGeneral};
    std::vector<std::string> esperadas;
    for (int d = 0; d < 5; ++d) {
        esperadas.insert(esperadas.end(), dia.begin(), dia.end());
        if (d == 4)
            esperadas.insert(esperadas.begin() + std::ptrdiff_t(esperadas.size()) - 2, kConfigSim);
    }
    // A stage the player's rider wins shows its victory screen between the pre-stage screen and the standings.
    const std::string victoria = "scripts/manager/VictoriaEtapa.sb";
    const auto victorias = std::count(pantallas.begin(), pantallas.end(), victoria);
    pantallas.erase(std::remove(pantallas.begin(), pantallas.end(), victoria), pantallas.end());
    std::printf("%d stage victories of the player's riders\n", int(victorias));
    EXPECT_EQ(pantallas, esperadas);
    EXPECT_EQ(ganadores.size(), 5u);
    for (const std::string& g : ganadores)
        std::printf("%s\n", g.c_str());
    // Riders whose contracts end with the season are renewed from their cards (a double click on the main page's
    // list, "renv", "OK"), enough for the team to keep nine.
    {
        const auto corredores = filas("CORREDORES");
        int siguen = 0;
        for (const auto& f : corredores)
            siguen += std::atoi(f.at(16).c_str()) >= 2 ? 1 : 0;
        const ControlSonda l = lista("CORREDORES");
        const int visibles = l.alto / kFilaCorredor;
        for (int f = 0; f < int(corredores.size()) && f < visibles && siguen < 9; ++f) {
            if (std::atoi(corredores[std::size_t(f)].at(16).c_str()) >= 2)
                continue;
            moverA(l.x + 40, l.y + f * kFilaCorredor + kFilaCorredor / 2.0);
            // A double click as a person makes one: both clicks in 150 ms, whatever the frames do meanwhile. On a
            // loaded machine xdotool itself may be held between them past the double-click time: then the game
            // rightly saw two clicks, and the double click is sent once more.
            const long antes = sonda().frame;
            for (int intento = 0; intento < 2 && sonda().dialogos.empty(); ++intento) {
                if (intento > 0)
                    reintento("the rider card's double click came as two clicks");
                shell("xdotool mousedown 1 sleep 0.05 mouseup 1 sleep 0.05 mousedown 1 sleep 0.05 mouseup 1");
                const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(15);
                while (sonda().dialogos.empty() && std::chrono::steady_clock::now() < fin)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            ASSERT_FALSE(sonda().dialogos.empty()) << "no rider card for row " << f << ": double click sent at frame "
                                                   << antes << ", none by frame " << sonda().frame;
            if (encendido("renv") == 0) {
                ASSERT_TRUE(pulsarEnDialogo("renv", "SWITCH"));
                ASSERT_TRUE(esperarFrames(3));
            }
            const bool renovado = encendido("renv") == 1;
            ASSERT_TRUE(pulsarEnDialogo("ok"));
            // Waited on by the card itself: a loaded machine may take more than a few frames to close it, and a
            // click on the page meanwhile would fall on the card.
            ASSERT_TRUE(esperarQue([&] { return sonda().dialogos.empty(); }))
                << "the rider card of row " << f << " stayed open after its OK (frame " << sonda().frame << ")";
            siguen += renovado ? 1 : 0;
        }
        std::printf("%d riders stay\n", siguen);
    }

    // On past the next season's start: the finances page names the new season and the calendar lists the races a
    // year on.
    ASSERT_NO_FATAL_FAILURE(ir("Finanzas", "scripts/manager/Finanzas.sb"));
    const std::string temporada = texto("TEMPORADA");
    ASSERT_NO_FATAL_FAILURE(ir("Menu Manager", kMenuManager));
    int pulsaciones = 0;
    const auto desde = std::chrono::steady_clock::now();
    while (fechaCabecera() < 20260101 && pulsaciones < 120) {
        if (!sonda().dialogos.empty()) {
            ADD_FAILURE() << texto("Fecha") << ": " << texto("<Param1>") << ": " << texto("<Param2>");
            ASSERT_TRUE(pulsarEnDialogo("OK"));
            ASSERT_TRUE(esperarFrames(3));
            continue;
        }
        ASSERT_TRUE(igualesSinMayusculas(sonda().actual, kMenuManager)) << sonda().actual << " " << texto("Fecha");
        ASSERT_NO_FATAL_FAILURE(avanzar("Continuar"));
        ++pulsaciones;
    }
    std::printf("%d presses to %s in %.0f s\n", pulsaciones, texto("Fecha").c_str(),
        std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count());
    ASSERT_GE(fechaCabecera(), 20260101) << texto("Fecha");
    ASSERT_NO_FATAL_FAILURE(ir("Finanzas", "scripts/manager/Finanzas.sb"));
    EXPECT_NE(texto("TEMPORADA"), temporada);
    std::printf("season: %s -> %s\n", temporada.c_str(), texto("TEMPORADA").c_str());
    ASSERT_NO_FATAL_FAILURE(ir("Carreras", kListaCarreras));
    {
        const auto nuevas = filas("CARRERAS");
        ASSERT_EQ(nuevas.size(), 3u);
        for (std::size_t r = 0; r < 3; ++r) {
            EXPECT_EQ(nuevas[r].at(2), calendario[r].at(2));
            EXPECT_NE(nuevas[r].at(0).find("2026"), std::string::npos) << nuevas[r].at(0);
        }
    }

    // The career quit without saving it (the season played asks first), the main menu, and the game's way out.
    ASSERT_NO_FATAL_FAILURE(ir("Menu Manager", kMenuManager));
    ASSERT_TRUE(pulsar("Abortar"));
    for (int i = 0; i < 5 && !igualesSinMayusculas(sonda().actual, kMenu); ++i) {
        esperarFrames(4);
        if (!sonda().dialogos.empty()) {
            std::printf("quit: %s\n", texto("<Param2>").c_str());
            if (!pulsarEnDialogo("Salir"))
                pulsarEnDialogo("OK");
        }
    }
    ASSERT_GE(esperarPantalla(kMenu).frame, 0) << sonda().actual;
    ASSERT_TRUE(esperarFrames(2));
    ASSERT_TRUE(pulsar("MainSalir"));
    EXPECT_EQ(esperarFin(), 0) << errores();
    // A sanitized build's game reports what it found on its standard error.
    EXPECT_EQ(errores().find("runtime error"), std::string::npos) << errores();
    EXPECT_EQ(errores().find("AddressSanitizer"), std::string::npos) << errores();
    std::printf("elapsed %.0f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - comienzo).count());
}

// The same seed and the same clicks give the same winner of the first race's stage as the season test's run.
TEST_F(TemporadaJuego, TheSameSeedGivesTheSameFirstStageWinner)
{
    if (ganadoresPrimeraPartida().empty())
        GTEST_SKIP() << "the season test did not run first in this process";
    ASSERT_NO_FATAL_FAILURE(empezarTemporada());
    for (int i = 0; i < 20 && !igualesSinMayusculas(sonda().actual, kIndEtapa); ++i) {
        const Sonda s = sonda();
        ASSERT_TRUE(s.dialogos.empty()) << texto("<Param2>");
        ASSERT_TRUE(igualesSinMayusculas(s.actual, kMenuManager) || igualesSinMayusculas(s.actual, kPreEtapa))
            << s.actual;
        if (igualesSinMayusculas(s.actual, kPreEtapa))
            fotografiar("fondo_pagina.tga");
        ASSERT_NO_FATAL_FAILURE(avanzar("Continuar"));
    }
    ASSERT_TRUE(igualesSinMayusculas(sonda().actual, kIndEtapa)) << sonda().actual;
    fotografiar("fondo_pagina.tga");
    const auto clasif = filas("Clasif");
    ASSERT_FALSE(clasif.empty());
    EXPECT_EQ(texto("Carrera") + " " + texto("Etapa") + ": " + clasif[0].at(2), ganadoresPrimeraPartida().front());
}

} // namespace
