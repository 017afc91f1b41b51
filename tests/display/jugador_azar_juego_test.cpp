// A random player: the real game played for a while with seeded random input, as a careless player would play it.
// Clicks on the controls the probe shows (most often "Continuar", OK, list rows and the pages' tabs), keys, careers
// saved and loaded under random names, and in a 3D race its time factor, riders, orders and the display's panels;
// Esc now and then. A fault is the game ending with a status other than 0 or by a signal, a sanitizer's report or a
// failed assertion on its standard error, no new probe frame while the game spent 10 s of processor time or for 60 s
// (a hang), or SIGTERM at the end not ending it cleanly; the report gives the seed and the last actions, to play the same seed again.
//
// RODALIA_PLAY_SEEDS (comma-separated, default 1) and RODALIA_PLAY_SECONDS (each seed's time, default 120) choose
// what is played; RODALIA_PLAY_TRACE set prints every action as it is made.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

#include "juego_prueba.h"
#include "sonda_carrera.h"

namespace jugador_azar {

using namespace juego_prueba;
using Reloj = std::chrono::steady_clock;

// A hang is judged on the game's own processor time, since a loaded machine may leave a race's loading without a
// core for longer than a spinning game would take; a game that waits on nothing at all is caught by the wall clock.
constexpr double kColgadoCpu = 10.0;
constexpr auto kColgado = std::chrono::seconds(60);
constexpr std::size_t kAccionesMostradas = 40;
// The race display's time panel: its factor and its double-speed button.
constexpr int kControlFactor = 1610;
constexpr int kControlDoble = 1070;
// The saved career entered in races.
constexpr const char* kInscrita = "Entered";

std::vector<unsigned> semillasPedidas()
{
    std::vector<unsigned> semillas;
    const char* v = std::getenv("RODALIA_PLAY_SEEDS");
    std::stringstream s(v != nullptr && *v != '\0' ? v : "1");
    for (std::string parte; std::getline(s, parte, ',');)
        if (!parte.empty())
            semillas.push_back(unsigned(std::strtoul(parte.c_str(), nullptr, 10)));
    return semillas;
}

int segundosPedidos()
{
    const char* v = std::getenv("RODALIA_PLAY_SECONDS");
    const int n = v != nullptr ? std::atoi(v) : 0;
    return n > 0 ? n : 120;
}

// What in the game's standard error is a fault of its own.
const char* informeEn(const std::string& errores)
{
    for (const char* informe : {"AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer",
             "runtime error:", "Assertion", "assertion", "Segmentation fault"})
        if (errores.find(informe) != std::string::npos)
            return informe;
    return nullptr;
}

class JugadorAzarJuego : public JuegoPrueba {
protected:
    // A new career leaves the player's team out of every race: among the saved careers is one that the season runner
    // entered in its team's usual races, a few days before the season's first race, so that a load of it leads to 3D
    // races.
    void SetUp() override
    {
        JuegoPrueba::SetUp();
        const fs::path partidas = fs::path(instalacion.ruta()) / "savegame";
        fs::create_directories(partidas);
        ASSERT_EQ(shell(std::string("'") + RODALIA_TEMPORADA_HEADLESS + "' --seed 1 --days 6 --install-dir '" +
                        RODALIA_INSTALL_DIR + "' --save '" + (partidas / (std::string(kInscrita) + ".tch")).string() +
                        "' > /dev/null"),
            0);
    }

    // Plays one seed for its time; false (and the fault written to fallo) at the first fault.
    bool jugar(unsigned s, int segundos)
    {
        semilla = s;
        azar.seed(s);
        ultimas.clear();
        fallo.clear();
        const auto fin = Reloj::now() + std::chrono::seconds(segundos);
        if (!arrancarPartida())
            return false;
        while (Reloj::now() < fin) {
            if (pid < 0 && !arrancarPartida())
                return false;
            if (!accion())
                return false;
            ++acciones;
        }
        // The end: the game closed as the window's close does; it must end cleanly, its leaks checked.
        if (pid < 0)
            return true;
        anotar("end of the time: SIGTERM");
        kill(pid, SIGTERM);
        const int estado = esperarFin(120);
        if (estado != 0)
            return fallar("the game did not end cleanly on SIGTERM: status " + std::to_string(estado));
        return informeEn(errores()) == nullptr || fallar("a fault was reported as the game ended");
    }

    bool arrancarPartida()
    {
        ++arranques;
        haciaCarrera = false;
        anotar("start the game (RODALIA_SEED " + std::to_string(semilla) + ")");
        arrancar({{"RODALIA_CONFIG_ANSWER", "open-cards,open-devices,ok"}, {"RODALIA_WINDOWED", "1"},
            {"RODALIA_SEED", std::to_string(semilla)}});
        if (ventana().empty())
            return fallar("the game's window never showed");
        shell("xdotool keydown Escape");
        const Sonda s = esperarPantalla(kInicio, 120);
        shell("xdotool keyup Escape");
        if (s.frame < 0)
            return fallar("the start screen never came");
        frameVisto = -1;
        return pasar(2);
    }

    bool fallar(const std::string& que)
    {
        fallo = que;
        return false;
    }

    void anotar(const std::string& que)
    {
        const Sonda s = sonda();
        ultimas.push_back("[" + std::to_string(s.frame) + " " + s.actual +
                          (s.dialogos.empty() ? "" : " + " + s.dialogos.back()) + "] " + que);
        if (ultimas.size() > kAccionesMostradas)
            ultimas.pop_front();
        if (std::getenv("RODALIA_PLAY_TRACE") != nullptr)
            std::printf("%s\n", ultimas.back().c_str());
    }

    std::string informe() const
    {
        std::string r = "seed " + std::to_string(semilla) + ": " + fallo + "\nlast actions:\n";
        for (const std::string& a : ultimas)
            r += "  " + a + "\n";
        const std::string e = errores();
        r += "standard error (its end):\n" + e.substr(e.size() > 12000 ? e.size() - 12000 : 0);
        return r;
    }

    // The game's state: false when it ended by itself (its own Exit aside), reported a fault or drew no frame for
    // too long.
    bool vigilar()
    {
        if (pid > 0) {
            int estado = 0;
            if (waitpid(pid, &estado, WNOHANG) == pid) {
                pid = -1;
                const int codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : 1000 + WTERMSIG(estado);
                // Status 0 is the game's own end (its Exit, Esc on the start screen): it is started again.
                if (codigo != 0)
                    return fallar("the game ended with status " + std::to_string(codigo) + " (1000 + n: signal n)");
                if (informeEn(errores()) != nullptr)
                    return fallar("a fault was reported as the game ended");
                anotar("the game ended by itself, status 0");
                return true;
            }
        }
        if (const char* i = informeEn(errores()))
            return fallar(std::string("the game reported a fault (") + i + ")");
        const long f = sonda().frame;
        const auto ahora = Reloj::now();
        const double cpu = cpuJuego();
        if (f != frameVisto || pid < 0) {
            frameVisto = f;
            cuandoVisto = ahora;
            cpuVisto = cpu;
        } else if (cpu - cpuVisto > kColgadoCpu) {
            return fallar("hang: no new probe frame while the game spent 10 s of processor time (frame " +
                          std::to_string(f) + ")");
        } else if (ahora - cuandoVisto > kColgado) {
            return fallar("hang: no new probe frame for 60 s (frame " + std::to_string(f) + ")");
        }
        return true;
    }

    // Lets n frames pass, watching the game.
    bool pasar(int n)
    {
        const long desde = sonda().frame;
        while (pid > 0 && sonda().frame < desde + n) {
            if (!vigilar())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return vigilar();
    }

    int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); }
    bool probable(double p) { return std::uniform_real_distribution<double>(0, 1)(azar) < p; }

    bool clic(double x, double y, bool doble = false)
    {
        const auto [vx, vy] = enVentana(x, y);
        shell("xdotool mousemove --window " + idVentana + " " + std::to_string(vx) + " " + std::to_string(vy));
        for (int vez = 0; vez < (doble ? 2 : 1); ++vez) {
            shell("xdotool mousedown 1");
            if (!pasar(1))
                return false;
            shell("xdotool mouseup 1");
            if (!pasar(1))
                return false;
        }
        return true;
    }

    bool pulsarTecla(const std::string& tecla)
    {
        shell("xdotool keydown " + tecla);
        if (!pasar(2))
            return false;
        shell("xdotool keyup " + tecla);
        return pasar(2);
    }

    std::string nombreAzar()
    {
        static const char* const kNombres[] = {"career", "run", "Tour", "mine", "x", "a b", "save1", "Long_name_0"};
        return std::string(kNombres[entre(0, 7)]) + std::to_string(entre(0, 3));
    }

    // One action drawn from what the screen shows.
    bool accion()
    {
        const Sonda s = sonda();
        if (s.frame < 0)
            return pasar(1);
        const std::string pantalla = s.actual.substr(s.actual.rfind('/') + 1);
        pantallas.insert(pantalla);
        // Out of a career (the menus, the database browser, the credits) a run is steered back after a while:
        // Esc first, then a new start.
        const bool fuera = pantalla.rfind("Base", 0) == 0 || igualesSinMayusculas(s.actual, kInicio) ||
                           igualesSinMayusculas(s.actual, kMenu) || igualesSinMayusculas(s.actual, kCreditos) ||
                           igualesSinMayusculas(s.actual, kAgradece);
        fueraSeguidas = fuera ? fueraSeguidas + 1 : 0;
        if (fueraSeguidas > 60) {
            anotar("out of a career too long: the game started again");
            fueraSeguidas = 0;
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -1;
            return true;
        }
        if (fueraSeguidas > 30 && probable(0.3)) {
            anotar("key Escape (out of a career)");
            return pulsarTecla("Escape");
        }
        if (igualesSinMayusculas(s.actual, kSimulador)) {
            haciaCarrera = false;
            return accionCarrera();
        }
        carreraContada = false;
        // After a load of the entered career the player mostly heads for its race: a random walk through the pages
        // and the reloads it draws would hardly ever reach a race day.
        if (haciaCarrera && probable(0.75)) {
            const bool dialogo = !s.dialogos.empty();
            const char* boton =
                dialogo ? "OK"
                : igualesSinMayusculas(s.actual, kMenuManager) || igualesSinMayusculas(s.actual, kPreEtapa)
                    ? "Continuar"
                    : "Menu Manager";
            const ControlSonda* b = dialogo ? ultimo(s, boton, "BOTON") : s.buscar(boton, "BOTON");
            if (b != nullptr && b->visible) {
                anotar(std::string("click BOTON ") + boton + " (towards the race, on " + texto("Fecha") + ")");
                return clic(b->x + b->ancho / 2.0, b->y + b->alto / 2.0);
            }
        }
        // A message left open holds the career still: the probe lists the page's controls under it too, so its OK is
        // taken often.
        if (!haciaCarrera && !s.dialogos.empty() && probable(0.3)) {
            const ControlSonda* ok = ultimo(s, "OK", "BOTON");
            if (ok != nullptr && ok->visible) {
                anotar("click BOTON OK (the dialog's)");
                return clic(ok->x + ok->ancho / 2.0, ok->y + ok->alto / 2.0);
            }
        }
        // Until its first 3D race a run goes back to the main page and loads the entered career oftener.
        const bool sinCarrera = carreras3D == 0;
        if (sinCarrera && !haciaCarrera && s.dialogos.empty() && !igualesSinMayusculas(s.actual, kMenuManager) &&
            probable(0.5)) {
            const ControlSonda* b = s.buscar("Menu Manager", "BOTON");
            if (b != nullptr && b->visible) {
                anotar("click BOTON Menu Manager (to load the entered career)");
                return clic(b->x + b->ancho / 2.0, b->y + b->alto / 2.0);
            }
        }
        if (igualesSinMayusculas(s.actual, kMenuManager) && s.dialogos.empty() &&
            probable(haciaCarrera ? 0.01
                     : sinCarrera ? 0.3
                                  : 0.12))
            return !sinCarrera && probable(0.4) ? guardar() : cargar();
        struct Opcion {
            double peso;
            const ControlSonda* c;
        };
        std::vector<Opcion> opciones;
        for (const ControlSonda& c : s.controles) {
            if (!c.visible || c.ancho <= 0 || c.alto <= 0)
                continue;
            double peso = 0;
            if (c.tipo == "BOTON") {
                if (igualesSinMayusculas(c.nombre, "Continuar") || igualesSinMayusculas(c.nombre, "MainManager"))
                    peso = 12;
                else if (igualesSinMayusculas(c.nombre, "OK"))
                    peso = 6;
                else if (igualesSinMayusculas(c.nombre, "MainSalir") || igualesSinMayusculas(c.nombre, "Abortar"))
                    peso = 0.2;
                else if (haciaCarrera &&
                         (igualesSinMayusculas(c.nombre, "Cargar") || igualesSinMayusculas(c.nombre, "Grabar")))
                    peso = 0.1;
                else
                    peso = 2;
            } else if (c.tipo == "MULTI_LISTA") {
                peso = c.filas.empty() ? 0.5 : 4;
            } else if (c.tipo == "SWITCH" || c.tipo == "EDITBOX") {
                peso = 1;
            }
            if (peso > 0)
                opciones.push_back({peso, &c});
        }
        double total = 3 + 1; // keys, a click anywhere
        for (const Opcion& o : opciones)
            total += o.peso;
        double r = std::uniform_real_distribution<double>(0, total)(azar);
        for (const Opcion& o : opciones) {
            if (r >= o.peso) {
                r -= o.peso;
                continue;
            }
            const ControlSonda& c = *o.c;
            if (c.tipo == "MULTI_LISTA" && !c.filas.empty()) {
                const int fila = entre(0, int(c.filas.size()) - 1);
                int y = c.y + fila * kPasoFila + kPasoFila / 2;
                for (const ControlSonda::Celda& celda : c.celdas)
                    if (celda.fila == fila) {
                        y = (celda.y0 + celda.y1) / 2;
                        break;
                    }
                if (y >= c.y + c.alto)
                    y = c.y + c.alto / 2;
                const bool doble = probable(0.25);
                anotar(
                    std::string(doble ? "double-click" : "click") + " row " + std::to_string(fila) + " of " + c.nombre);
                return clic(c.x + entre(4, std::max(4, c.ancho / 2)), y, doble);
            }
            anotar("click " + c.tipo + " " + c.nombre);
            if (!clic(c.x + c.ancho / 2.0, c.y + c.alto / 2.0))
                return false;
            if (c.tipo == "EDITBOX" && probable(0.7)) {
                const std::string nombre = nombreAzar();
                anotar("type " + nombre);
                shell("xdotool type --delay 60 '" + nombre + "'");
                return pasar(2);
            }
            return true;
        }
        if (r < 3)
            return teclaAzar(false);
        const int x = entre(0, 799), y = entre(0, 599);
        anotar("click at " + std::to_string(x) + "," + std::to_string(y));
        return clic(x, y);
    }

    bool teclaAzar(bool enCarrera)
    {
        static const char* const kTeclas[] = {"Return", "Tab", "Up", "Down", "Left", "Right", "Page_Up", "Page_Down",
            "space", "BackSpace", "a", "z", "1", "5", "F1", "F2", "F3", "F4", "Home", "End", "plus", "minus"};
        static const char* const kPaneles[] = {"1", "2", "3"};
        const std::string t = probable(enCarrera ? 0.04 : 0.15) ? "Escape"
                              : enCarrera && probable(0.4)      ? kPaneles[entre(0, 2)]
                                                                : kTeclas[entre(0, 21)];
        anotar("key " + t);
        return pulsarTecla(t);
    }

    bool accionCarrera()
    {
        const SondaCarrera c = leerCarrera(leerTexto(rutaSonda()));
        if (c.frame < 0)
            return pasar(1);
        // A race counts once the probe shows the race itself.
        if (!carreraContada)
            ++carreras3D;
        carreraContada = true;
        ++enCarrera;
        const int que = entre(0, 99);
        if (que < 30 && !c.ciclistas.empty()) {
            const std::vector<int>& p = c.ciclistas[std::size_t(entre(0, int(c.ciclistas.size()) - 1))];
            if (p.size() == 3) {
                const bool control = probable(0.3);
                anotar(std::string("click rider ") + std::to_string(p[0]) + (control ? " with Ctrl" : ""));
                if (control)
                    shell("xdotool keydown Control_L");
                const bool bien = clic(p[1], p[2] - 10);
                if (control)
                    shell("xdotool keyup Control_L");
                return bien;
            }
        }
        if (que < 85) {
            std::vector<const ControlCarrera*> visibles;
            for (const ControlCarrera& k : c.controles)
                if (k.visible && k.ancho > 0 && k.alto > 0) {
                    visibles.push_back(&k);
                    // The time panel oftener: the factor changed is the race's hardest path.
                    if (k.id == kControlFactor || k.id == kControlDoble)
                        for (int n = 0; n < 6; ++n)
                            visibles.push_back(&k);
                }
            if (!visibles.empty()) {
                const ControlCarrera& k = *visibles[std::size_t(entre(0, int(visibles.size()) - 1))];
                int y = k.y + k.alto / 2;
                if (!k.filas.empty())
                    y = std::min(k.y + k.alto - 2, k.y + entre(0, int(k.filas.size()) - 1) * kPasoFila + kPasoFila / 2);
                anotar("race control " + std::to_string(k.grupo) + "/" + std::to_string(k.id) + " " + k.nombre);
                return clic(k.x + k.ancho / 2.0, y);
            }
        }
        return teclaAzar(true);
    }

    bool guardar()
    {
        const std::string nombre = nombreAzar();
        anotar("save as " + nombre);
        const Sonda s = sonda();
        const ControlSonda* b = s.buscar("Grabar", "BOTON");
        if (b == nullptr || !b->visible)
            return pasar(1);
        if (!clic(b->x + b->ancho / 2.0, b->y + b->alto / 2.0) || !pasar(3))
            return false;
        return nombrar(nombre);
    }

    bool cargar()
    {
        anotar("load");
        const Sonda s = sonda();
        const ControlSonda* b = s.buscar("Cargar", "BOTON");
        if (b == nullptr || !b->visible)
            return pasar(1);
        if (!clic(b->x + b->ancho / 2.0, b->y + b->alto / 2.0) || !pasar(3))
            return false;
        const ControlSonda l = lista("Ficheros");
        if (!l.filas.empty()) {
            // Most loads take the career entered in races.
            int fila = entre(0, int(l.filas.size()) - 1);
            if (carreras3D == 0 || probable(0.7))
                for (std::size_t f = 0; f < l.filas.size(); ++f)
                    if (!l.filas[f].empty() && l.filas[f][0] == kInscrita)
                        fila = int(f);
            const std::string nombre = l.filas[std::size_t(fila)].empty() ? "" : l.filas[std::size_t(fila)][0];
            anotar("pick " + nombre);
            haciaCarrera = nombre == kInscrita;
            if (!clic(l.x + 8, l.y + fila * kPasoFila + kPasoFila / 2.0))
                return false;
        }
        return pulsarOk();
    }

    bool nombrar(const std::string& nombre)
    {
        const Sonda s = sonda();
        const ControlSonda* e = ultimo(s, "EditNombre", "EDITBOX");
        if (e == nullptr)
            return pasar(1);
        if (!clic(e->x + e->ancho / 2.0, e->y + e->alto / 2.0))
            return false;
        for (int i = 0; i < 30 && !texto("EditNombre", "EDITBOX").empty(); ++i)
            if (!pulsarTecla("BackSpace"))
                return false;
        shell("xdotool type --delay 60 '" + nombre + "'");
        return pasar(3) && pulsarOk();
    }

    bool pulsarOk()
    {
        const Sonda s = sonda();
        const ControlSonda* ok = ultimo(s, "OK", "BOTON");
        if (ok == nullptr)
            return pasar(1);
        anotar("OK");
        return clic(ok->x + ok->ancho / 2.0, ok->y + ok->alto / 2.0) && pasar(3);
    }

    std::mt19937 azar;
    unsigned semilla = 0;
    std::deque<std::string> ultimas;
    std::string fallo;
    long frameVisto = -1;
    Reloj::time_point cuandoVisto = Reloj::now();
    double cpuVisto = 0.0;
    long acciones = 0;
    long enCarrera = 0;
    int carreras3D = 0;
    bool carreraContada = false;
    bool haciaCarrera = false;
    int arranques = 0;
    std::set<std::string> pantallas;
    int fueraSeguidas = 0;
};

TEST_F(JugadorAzarJuego, PlaysEachSeedForItsTimeWithoutAFault)
{
    const int segundos = segundosPedidos();
    for (unsigned s : semillasPedidas()) {
        const auto comienzo = Reloj::now();
        acciones = enCarrera = 0;
        carreras3D = 0;
        carreraContada = haciaCarrera = false;
        pantallas.clear();
        arranques = 0;
        const bool bien = jugar(s, segundos);
        const double minutos = std::chrono::duration<double>(Reloj::now() - comienzo).count() / 60;
        std::string vistas;
        for (const std::string& p : pantallas)
            vistas += " " + p;
        std::printf("seed %u: %.1f min, %ld actions, %d 3D races entered (%ld actions in them), %d starts: %s\n"
                    "screens seen:%s\n",
            s, minutos, acciones, carreras3D, enCarrera, arranques, bien ? "no fault" : fallo.c_str(), vistas.c_str());
        std::fflush(stdout);
        if (!bien) {
            ADD_FAILURE() << informe();
            return;
        }
        // Two minutes of play at an ordinary pace (150 actions or more) are enough to load the entered career and
        // reach its race: a run that never raced in 3D tested less than it claims. A machine too loaded for that
        // pace is said so, not failed, as the actions are what the seed decides.
        if (segundos >= 120 && acciones >= 150)
            EXPECT_GT(carreras3D, 0) << "seed " << s << " entered no 3D race in " << acciones << " actions";
        else if (carreras3D == 0)
            std::printf("seed %u: no 3D race in %ld actions (a slow machine's pace)\n", s, acciones);
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
}

} // namespace jugador_azar
