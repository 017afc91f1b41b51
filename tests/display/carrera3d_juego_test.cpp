// A stage raced in 3D in the real game under Xvfb, by real clicks and keys only, paced by the probe. The fixture is
// the default content with one race left in the season: a one-day race on 8 January whose only stage is a short road
// stage (60 km, an intermediate sprint and a fourth-category climb) with its course generated as the build does;
// the seed is fixed and the race options (music, commentary, objects, shadows) are on. A career is made, the race
// entered and lined up, and the days run to its pre-stage screen and into the race.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "juego_prueba.h"
#include "servidor_propio.h"
#include "sonda_carrera.h"

namespace carrera3d_juego {

using namespace juego_prueba;

constexpr const char* kCurso = "gfx/recorridos/e2e_etapa01.bin";
constexpr const char* kSemilla = "5261";

// The race's only stage, in place of the default race's stages. Its long run-in keeps the finish away while a loaded
// machine, halving the factor at every stall, takes twenty presses of ">>" to reach x512.
constexpr const char* kEtapas = R"(.ETAPAS [
        # Stage 1, 8 January: Kortebeke - Kortebeke, 60.0 km
        [ .TIPO LLAN .SIMULADOR "gfx/recorridos/e2e_etapa01.bin" .ORIGEN "Kortebeke" .DESTINO "Kortebeke"
          .TRAMOS [
            [ .NOMBRE "Kortebeke" .EVENTO NULL .KILOMETRO [ 0.0 8.0 ] .ALTURA [ 293 300 ] ]
            [ .NOMBRE "Berendries-Dorp" .EVENTO MVOL .KILOMETRO [ 8.0 8.2 ] .ALTURA [ 300 300 ] ]
            [ .NOMBRE "Geraardsveld" .EVENTO NULL .KILOMETRO [ 8.2 15.0 ] .ALTURA [ 300 320 ] ]
            [ .NOMBRE "Muur van Stockeu-Vieux" .EVENTO PRT4 .KILOMETRO [ 15.0 17.0 ] .ALTURA [ 320 440 ] ]
            [ .NOMBRE "Descent of the Muur van Stockeu-Vieux" .EVENTO NULL .KILOMETRO [ 17.0 21.0 ] .ALTURA [ 440 300 ] ]
            [ .NOMBRE "Bastenoir" .EVENTO NULL .KILOMETRO [ 21.0 59.8 ] .ALTURA [ 300 295 ] ]
            [ .NOMBRE "Kortebeke" .EVENTO MFIN .KILOMETRO [ 59.8 60.0 ] .ALTURA [ 295 295 ] ]
          ]
          .AVITUALLAMIENTOS [ 12 ]
        ]
    ]
]
)";

// Sky pixels: blue over red, light enough not to be a shadow or a panel.
bool cielo(std::uint32_t rgb)
{
    const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
    return b > 120 && b > r + 20 && b >= g;
}

// The sky at half its light, as the paused picture dims it; not the dark blue of the start's banner.
bool cieloAtenuado(std::uint32_t rgb)
{
    const std::uint32_t doble = (rgb & 0x7F7F7Fu) << 1;
    return cielo(doble) && ((doble >> 16) & 0xFF) > 120;
}

// Black, as the 3D view is cleared to.
bool negro(std::uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) < 24;
}

// The selection marker's yellow.
bool amarillo(std::uint32_t rgb)
{
    const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
    return r > 180 && g > 160 && b < 110;
}

// The race watched untouched: x1 to this race time, then each factor from x2 to x32 for this many frames.
constexpr int kSegundosSinTocar = 40;
constexpr int kFramesPorFactor = 60;

// The display's groups: orders, information, stage, time.
constexpr int kGrupoEquipo = 5;
constexpr int kGrupoInformacion = 6;
constexpr int kGrupoEtapa = 8;
constexpr int kGrupoTiempo = 9;
// The time panel's controls, the orders panel's and the stage panel's background.
constexpr int kPanelTiempo = 1000;
constexpr int kFactor = 1610;
constexpr int kDoble = 1070;
constexpr int kPausa = 1230;
constexpr int kCamaraSiguiente = 1021;
// The low side camera of the game's cameras script.
constexpr int kCamaraBaja = 4;
constexpr int kSeguirGrupo = 1040;
constexpr int kSeguirMeta = 1041;
constexpr int kListaEquipo = 1630;
constexpr int kAtacar = 1150;
constexpr int kPanelEtapa = 8000;
// The AI's order to attack.
constexpr int kOrdenAtacar = 5;

class Carrera3DJuego : public JuegoPrueba {
protected:
    void SetUp() override
    {
        JuegoPrueba::SetUp();
        ASSERT_NO_FATAL_FAILURE(escribirFixture());
    }

    // The scripts folder copied whole with one race left, its stage cut short; the computer teams' decision table
    // and the stage's course made from them as the build does; the install folder's graphics linked but for the
    // courses, which hold the new one alone.
    void escribirFixture()
    {
        const fs::path inst = instalacion.ruta();
        fs::remove(inst / "scripts");
        fs::copy(fs::path(RODALIA_INSTALL_DIR) / "scripts", inst / "scripts", fs::copy_options::recursive);
        const fs::path comp = inst / "scripts" / "competicion";
        std::string s = leerTexto(comp / "carrera02.sb");
        const std::size_t etapas = s.find(".ETAPAS [");
        ASSERT_NE(etapas, std::string::npos);
        s = std::regex_replace(s.substr(0, etapas) + kEtapas,
            std::regex(R"(\.FECHA_INICIO \[ [0-9]+ [0-9]+ [0-9]+ \])"), ".FECHA_INICIO [ 8 1 2025 ]");
        std::ofstream(comp / "carrera02.sb", std::ios::binary | std::ios::trunc) << s;
        std::ofstream(comp / "carreras.sb", std::ios::binary | std::ios::trunc)
            << ".LISTA_CARRERAS [\n    [ .FICHERO \"scripts/competicion/carrera02.sb\" ]\n]\n";
        ASSERT_EQ(shell(std::string("'") + RODALIA_GENERAR_PREDECISION + "' --db '" +
                        (inst / "db/db/dbase.cdb").string() + "' --scripts '" + (inst / "scripts").string() +
                        "' --out '" + (comp / "predecision.dat").string() + "' > /dev/null"),
            0);
        const fs::path hecho = tmp / "recorridos";
        ASSERT_EQ(shell(std::string("'") + RODALIA_GENERAR_RECORRIDOS + "' --scripts '" + (inst / "scripts").string() +
                        "' --out '" + hecho.string() + "' > /dev/null"),
            0);
        fs::remove(inst / "gfx");
        fs::create_directories(inst / "gfx" / "recorridos");
        for (const fs::directory_entry& e : fs::directory_iterator(fs::path(RODALIA_INSTALL_DIR) / "gfx"))
            if (e.path().filename() != "recorridos")
                fs::create_symlink(e.path(), inst / "gfx" / e.path().filename());
        fs::copy_file(hecho / kCurso, inst / kCurso);
        fs::copy_file(fs::path(hecho / kCurso).replace_extension(".seg"), fs::path(inst / kCurso).replace_extension(".seg"));
    }

    SondaCarrera carrera() const { return leerCarrera(leerTexto(rutaSonda())); }

    // Waits until the race shows what the test asks; the probe of that moment, frame -1 after the time allowed.
    template <typename F>
    SondaCarrera esperarCarrera(F condicion, int segundos = 60)
    {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
        while (std::chrono::steady_clock::now() < fin) {
            const SondaCarrera s = carrera();
            if (s.frame >= 0 && condicion(s))
                return s;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return SondaCarrera();
    }

    // A press and a release in the middle of the race display's control.
    // A loaded machine's probe can come from a frame where the control is not yet laid out: it is waited for.
    bool pulsarControl(int grupo, int id)
    {
        const SondaCarrera s = esperarCarrera(
            [&](const SondaCarrera& k) {
                const ControlCarrera* c = k.control(grupo, id);
                return c != nullptr && c->visible;
            },
            10);
        const ControlCarrera* c = s.control(grupo, id);
        if (c == nullptr) {
            const SondaCarrera ahora = carrera();
            std::printf("control %d of group %d not shown: frame %ld, factor %d, groups %s\n", id, grupo, ahora.frame,
                ahora.factor, testing::PrintToString(ahora.grupos).c_str());
            return false;
        }
        clicEn(c->x + c->ancho / 2.0, c->y + c->alto / 2.0);
        return true;
    }

    // Riders in the 3D view clear of the panels but the one given.
    static bool enVista(const std::vector<int>& c, int salvo)
    {
        return c.size() == 3 && c[0] != salvo && c[1] >= 40 && c[1] <= 520 && c[2] >= 200 && c[2] <= 560;
    }
    // Where to click to find one of those riders: the one with most room for error, large on the screen (near the
    // camera) and slow on it, none within 60 pixels of the one left out (the camera follows him in the middle of the
    // bunch, and a Ctrl+click that found him would take him out of the selection). The aim is his body, between his
    // feet and his marker's point, moved on by his screen motion over the frames the click is foreseen to take to
    // reach the game. {rider, x, y}; empty when none is in view.
    static std::vector<int> punteria(const SondaCarrera& antes, const SondaCarrera& s, int salvo, double framesClic)
    {
        // The rider's body spans 90 to 150 cm above the road, the marker stands at 195.
        constexpr double kAlturaCuerpo = 120.0 / 195.0;
        const std::vector<int>* apartado = s.punto(salvo);
        const double frames = std::max<long>(1, s.frame - antes.frame);
        std::vector<int> mejor;
        double holgura = 0;
        for (const std::vector<int>& c : s.ciclistas) {
            if (!enVista(c, salvo))
                continue;
            if (apartado != nullptr && std::abs((*apartado)[1] - c[1]) < 60 && std::abs((*apartado)[2] - c[2]) < 60)
                continue;
            const std::vector<int>* p = antes.punto(c[0]);
            const std::vector<int>* m = s.marca(c[0]);
            if (p == nullptr || m == nullptr || (*m)[1] < 0)
                continue;
            const double vx = (c[1] - (*p)[1]) / frames;
            const double vy = (c[2] - (*p)[2]) / frames;
            // Half his body's width seen from behind, less where two frames of his motion could take him.
            const double h = (*m)[2] < c[2] ? c[2] - (*m)[2] : 0;
            const double suya = 0.08 * h - 2 * (std::abs(vx) + std::abs(vy));
            if (suya <= holgura)
                continue;
            holgura = suya;
            mejor = {c[0], int(std::lround(c[1] + ((*m)[1] - c[1]) * kAlturaCuerpo + vx * framesClic)),
                int(std::lround(c[2] + ((*m)[2] - c[2]) * kAlturaCuerpo + vy * framesClic))};
        }
        return mejor;
    }

    // A click (with Ctrl held when asked) on a rider in the 3D view but the one given; the rider it adds to the
    // selection, -1 when none. The riders move between the probe's frame and the click's, by more on a loaded
    // machine's long frames: a click that finds no rider, which the game read (it queues every press and release),
    // is aimed again, up to three times; the rider found may be the one beside the one aimed at.
    int clicEnCiclista(int salvo, bool conControl)
    {
        const auto soltarControl = [&] {
            if (conControl) {
                shell("xdotool keyup Control_L");
                esperarFrames(2);
            }
        };
        // A click usually reaches the game a frame or two after the probe it was aimed by. On a loaded machine it can
        // take several: a miss aims the next try as far ahead as the frames that had passed when the last click went.
        constexpr double kFramesClic = 1.5;
        double framesClic = kFramesClic;
        for (int vez = 0; vez < 3; ++vez) {
            const std::vector<int> antes = carrera().seleccion;
            // Ctrl goes down before the aim is taken: pressed between the aim and the click, its frames would carry
            // the rider on past the point the click goes to.
            if (conControl) {
                shell("xdotool keydown Control_L");
                esperarFrames(2);
            }
            // On a loaded machine's long frames every rider in view can move too far between two of them to be
            // aimed at: look again at later frames until one can be, for as long as riders are waited for.
            std::vector<int> c;
            long frameApuntado = -1;
            const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            do {
                const SondaCarrera previa = esperarCarrera(
                    [&](const SondaCarrera& k) {
                        return std::count_if(k.ciclistas.begin(), k.ciclistas.end(),
                                   [&](const std::vector<int>& r) { return enVista(r, salvo); }) >= 3;
                    },
                    30);
                if (previa.frame < 0)
                    break;
                esperarFrames(1);
                const SondaCarrera ahora = carrera();
                frameApuntado = ahora.frame;
                c = punteria(previa, ahora, salvo, framesClic);
            } while (c.size() != 3 && std::chrono::steady_clock::now() < limite);
            if (c.size() != 3) {
                soltarControl();
                ADD_FAILURE() << "no rider well inside the 3D view";
                return -1;
            }
            // The move and the click in one command: the race reads each press and release with the point it came
            // at, so a rider is picked where the probe's last frame saw him.
            const auto [vx, vy] = enVentana(c[1], c[2]);
            shell("xdotool mousemove --window " + idVentana + " " + std::to_string(vx) + " " + std::to_string(vy) +
                  " click 1");
            const long frameClic = carrera().frame;
            esperarFrames(2);
            soltarControl();
            const SondaCarrera d = esperarCarrera(
                [&](const SondaCarrera& k) {
                    return k.seleccion.size() == (conControl ? antes.size() + 1 : 1) && k.seleccion != antes;
                },
                3);
            if (d.frame < 0 && conControl && carrera().seleccion.size() < antes.size()) {
                ADD_FAILURE() << "a Ctrl+click at " << c[1] << "," << c[2] << " found a selected rider: "
                              << testing::PrintToString(antes) << " became "
                              << testing::PrintToString(carrera().seleccion);
                return -1;
            }
            if (d.frame >= 0) {
                const int nuevo = d.seleccion.back();
                if (nuevo != c[0])
                    std::printf("a click on rider %d found rider %d, beside him\n", c[0], nuevo);
                return nuevo;
            }
            const long tardo = frameClic - frameApuntado;
            std::printf("a click at %d,%d missed the moving rider %d: it went %ld frames after its aim, %.1f foreseen\n",
                c[1], c[2], c[0], tardo, framesClic);
            framesClic = std::max(kFramesClic, tardo + 0.5);
        }
        return -1;
    }

    // An F8 screenshot of the race: 800 x 600, not of one colour and, when asked, sky in the top rows of the 3D
    // view between the left and right panels (a camera high above the road, or one looking down on it, shows
    // little or none). Kept as nombre.bmp in RODALIA_SCREENS_DIR when both are given.
    Imagen fotografiarCarrera(const char* que, bool conCielo = true, const char* nombre = nullptr)
    {
        Imagen imagen;
        const int n = numCaptura++;
        EXPECT_TRUE(captura(n, imagen)) << que << "\n" << errores();
        if (const char* carpeta = std::getenv("RODALIA_SCREENS_DIR"); carpeta != nullptr && nombre != nullptr) {
            char fichero[32];
            std::snprintf(fichero, sizeof fichero, "default%04d.bmp", n);
            for (const fs::directory_entry& e : fs::directory_iterator(instalacion.ruta()))
                if (igualesSinMayusculas(e.path().filename().string(), fichero))
                    fs::copy_file(
                        e.path(), fs::path(carpeta) / (std::string(nombre) + ".bmp"), fs::copy_options::overwrite_existing);
        }
        EXPECT_EQ(imagen.ancho, 800) << que;
        EXPECT_EQ(imagen.alto, 600) << que;
        if (imagen.ancho != 800 || imagen.alto != 600)
            return imagen;
        std::vector<std::uint32_t> colores(imagen.pixeles.begin(), imagen.pixeles.end());
        std::sort(colores.begin(), colores.end());
        EXPECT_GT(std::unique(colores.begin(), colores.end()) - colores.begin(), 64) << que;
        if (!conCielo)
            return imagen;
        int celestes = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 220; x < 500; ++x)
                celestes += cielo(imagen.en(x, y)) ? 1 : 0;
        EXPECT_GT(celestes, 280 * 80 / 20) << que << ": no sky at the top of the 3D view";
        return imagen;
    }
    // Panel pixels: inside the control's rectangle the picture is not the sky.
    static void panelEn(const Imagen& imagen, const ControlCarrera* c, const char* que)
    {
        ASSERT_NE(c, nullptr) << que;
        int celestes = 0, total = 0;
        for (int y = c->y; y < c->y + c->alto && y < imagen.alto; ++y)
            for (int x = c->x; x < c->x + c->ancho && x < imagen.ancho; ++x) {
                ++total;
                celestes += cielo(imagen.en(x, y)) ? 1 : 0;
            }
        EXPECT_GT(total, 0) << que;
        EXPECT_LT(celestes, total / 4) << que << ": the panel is not drawn where the probe puts it";
    }

    // From the game's start to a new career with the race entered and lined up, on the main page.
    void empezarCarrera()
    {
        // The race is handed a fixed frame time whatever the machine's load, so that what the test sees of it (the
        // time factor, which a long frame halves) is the game's doing and not the machine's speed.
        arrancar({{"RODALIA_CONFIG_ANSWER", "open-cards,open-devices,ok"}, {"RODALIA_WINDOWED", "1"},
            {"RODALIA_SEED", kSemilla}, {"RODALIA_RACE_FRAME_MS", "40"}});
        ASSERT_FALSE(ventana().empty()) << errores();
        shell("xdotool keydown Escape");
        const Sonda arranque = esperarPantalla(kInicio, 120);
        shell("xdotool keyup Escape");
        ASSERT_GE(arranque.frame, 0) << errores();
        ASSERT_TRUE(esperarFrames(2));
        ASSERT_NO_FATAL_FAILURE(pulsarConEfecto("OK"));
        ASSERT_NO_FATAL_FAILURE(ir("MainManager", kPartidaNueva));
        ASSERT_TRUE(pulsar("1"));
        ASSERT_TRUE(esperarFrames(3));
        ASSERT_NO_FATAL_FAILURE(ir("Continuar", kMenuManager));
        equipo = texto("NomEq");

        ASSERT_NO_FATAL_FAILURE(ir("Carreras", kListaCarreras));
        ASSERT_EQ(filas("CARRERAS").size(), 1u);
        carreraFixture = filas("CARRERAS").at(0).at(2);
        ASSERT_TRUE(elegirFila("CARRERAS", 0, kFilaCarrera));
        ASSERT_TRUE(pulsar("Inscribir"));
        ASSERT_TRUE(esperarFrames(3));
        ASSERT_EQ(filas("CARR_ELEGIDAS").size(), 1u);

        // Nine riders: the first by a click, the next eight with Shift held.
        ASSERT_NO_FATAL_FAILURE(ir("Sub-Equipos", kSubEquipos));
        ASSERT_TRUE(elegirFila("Carreras", 0, kFilaCarrera));
        ASSERT_TRUE(elegirFila("Corredores", 0, kFilaCorredor));
        shell("xdotool keydown Shift_L");
        esperarFrames(2);
        const auto elegida = [&](int f) {
            const std::vector<int> v = seleccionadas("Corredores");
            return std::find(v.begin(), v.end(), f) != v.end();
        };
        for (int f = 1; f < int(filas("Corredores").size()) && seleccionadas("Corredores").size() < 9; ++f) {
            pulsarFila("Corredores", f, kFilaCorredor);
            if (!elegida(f)) {
                reintento("row " + std::to_string(f) + " of Corredores not added");
                pulsarFila("Corredores", f, kFilaCorredor);
            }
        }
        shell("xdotool keyup Shift_L");
        esperarFrames(2);
        ASSERT_EQ(seleccionadas("Corredores").size(), 9u) << testing::PrintToString(seleccionadas("Corredores"));
        ASSERT_TRUE(pulsar("Inscribir"));
        ASSERT_TRUE(esperarFrames(3));
        ASSERT_EQ(filas("Subequipo").size(), 9u);
        ASSERT_TRUE(pulsar("OK"));
        ASSERT_TRUE(esperarFrames(3));
        ASSERT_EQ(texto("<Param2>"), "The line-up has been entered.");
        ASSERT_TRUE(pulsarEnDialogo("OK"));
        ASSERT_TRUE(esperarFrames(3));
        ASSERT_TRUE(sonda().dialogos.empty());
        ASSERT_NO_FATAL_FAILURE(ir("Menu Manager", kMenuManager));
    }

    // "Continuar" day by day to the race day's pre-stage screen; there the race options all on, 800 x 600, and
    // "Continuar" into the race, which is waited for until riders are in view.
    void entrarEnCarrera()
    {
        for (int i = 0; i < 20 && !igualesSinMayusculas(sonda().actual, kPreEtapa); ++i) {
            if (!sonda().dialogos.empty()) {
                std::printf("%s: %s\n", texto("Fecha").c_str(), texto("<Param2>").c_str());
                ASSERT_TRUE(pulsarEnDialogo("OK"));
                esperarFrames(3);
                continue;
            }
            ASSERT_TRUE(igualesSinMayusculas(sonda().actual, kMenuManager)) << sonda().actual;
            ASSERT_NO_FATAL_FAILURE(pulsarConEfecto("Continuar"));
        }
        ASSERT_TRUE(igualesSinMayusculas(sonda().actual, kPreEtapa)) << sonda().actual;
        ASSERT_NO_FATAL_FAILURE(ir("ConfigSim", kConfigSim));
        for (const char* opcion : {"Sombras", "Objetos", "Musica", "Comentarios"}) {
            if (encendido(opcion) == 0) {
                ASSERT_TRUE(pulsar(opcion, "SWITCH"));
                ASSERT_TRUE(esperarFrames(3));
            }
            EXPECT_EQ(encendido(opcion), 1) << opcion;
        }
        // The race drawn in 800 x 600, the window's size.
        const auto modos = filas("Resolucion");
        int modo = -1;
        for (std::size_t f = 0; f < modos.size() && modo < 0; ++f)
            if (!modos[f].empty() && modos[f][0].rfind("800 x 600 x 32", 0) == 0)
                modo = int(f);
        ASSERT_GE(modo, 0) << testing::PrintToString(modos);
        ASSERT_TRUE(elegirFila("Resolucion", modo, kPasoFila)) << modos[std::size_t(modo)][0];
        ASSERT_NO_FATAL_FAILURE(ir("Atras", kPreEtapa));
        ASSERT_TRUE(pulsar("Continuar"));
        // Not esperarPantalla: it leaves a race on its way.
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!igualesSinMayusculas(sonda().actual, kSimulador) && std::chrono::steady_clock::now() < fin)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(igualesSinMayusculas(sonda().actual, kSimulador)) << sonda().actual << "\n" << errores();
        const SondaCarrera s =
            esperarCarrera([](const SondaCarrera& c) { return c.activa && c.relojMs > 0 && !c.ciclistas.empty(); }, 120);
        ASSERT_GE(s.frame, 0) << "no riders in view\n" << errores();
    }

    // Esc: the race is left and the simulator resolves the stage; its standings fill. The winner's name.
    std::string dejarConEsc()
    {
        dejarCarrera3D();
        hastaClasificacion();
        return ganadorMostrado();
    }
    // From the race's end to its standings: a stage or race the player's rider wins shows its victory screens
    // first.
    void hastaClasificacion()
    {
        const auto victoria = [&] {
            return igualesSinMayusculas(sonda().actual, kVictoriaEtapa) ||
                   igualesSinMayusculas(sonda().actual, kVictoriaCarrera);
        };
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < fin && !igualesSinMayusculas(sonda().actual, kIndEtapa)) {
            if (victoria()) {
                esperarFrames(2);
                std::printf("%s\n", sonda().actual.c_str());
                ASSERT_NO_FATAL_FAILURE(pulsarConEfecto("Continuar"));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(igualesSinMayusculas(sonda().actual, kIndEtapa)) << sonda().actual << "\n" << errores();
    }

    // The standings shown: every row a place and a rider; the first row's rider.
    std::string ganadorMostrado()
    {
        const auto clasif = filas("Clasif");
        EXPECT_GE(clasif.size(), 20u);
        for (std::size_t f = 0; f < clasif.size(); ++f) {
            EXPECT_EQ(clasif[f].size(), 5u);
            EXPECT_EQ(clasif[f].at(0), std::to_string(f + 1));
            EXPECT_FALSE(clasif[f].at(2).empty()) << f;
        }
        return clasif.empty() ? "" : clasif[0].at(2);
    }

    // The career's results of the race, from the calendar: its stage standings.
    std::string ganadorEnCalendario()
    {
        [&] {
            ASSERT_NO_FATAL_FAILURE(ir("Carreras", kListaCarreras));
            ASSERT_TRUE(elegirFila("CARRERAS", 0, kFilaCarrera));
            ASSERT_NO_FATAL_FAILURE(ir("Result", kIndEtapa));
        }();
        return ::testing::Test::HasFatalFailure() ? "" : ganadorMostrado();
    }

    // The race watched as a player who touches nothing but the time factor: x1 until the race clock reads
    // kSegundosSinTocar (well past the moment the whole field has left the start, where the start's camera sees the
    // bunch go), then x2, x4, x8, x16 and x32, each for kFramesPorFactor frames of the race. Every probe frame read is
    // counted: the share of them with a rider in view.
    double mirarSinTocar()
    {
        long ultimo = -1;
        int frames = 0, conCiclistas = 0, cabeza = -1;
        // A loaded machine draws few frames a second: the time allowed is far beyond what a two-core run takes.
        const auto mirar = [&](const auto& hasta) {
            const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(300);
            for (;;) {
                const SondaCarrera s = carrera();
                if (s.frame >= 0 && s.frame != ultimo) {
                    ultimo = s.frame;
                    ++frames;
                    conCiclistas += s.ciclistas.empty() ? 0 : 1;
                    if (cabeza < 0 && s.tipoSujeto == 2)
                        cabeza = s.relojMs;
                    if (hasta(s))
                        return true;
                }
                if (std::chrono::steady_clock::now() > fin)
                    return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        };
        EXPECT_TRUE(mirar([](const SondaCarrera& s) { return s.relojMs >= kSegundosSinTocar * 1000; }))
            << "the race clock did not reach " << kSegundosSinTocar << " s";
        for (int factor = 2; factor <= 32; factor *= 2) {
            EXPECT_TRUE(pulsarControl(kGrupoTiempo, kDoble));
            moverA(790, 590);
            long desde = -1;
            EXPECT_TRUE(mirar([&](const SondaCarrera& s) {
                if (s.factor != factor)
                    return false;
                if (desde < 0)
                    desde = s.frame;
                return s.frame - desde >= kFramesPorFactor;
            })) << "x" << factor;
        }
        std::printf("riders in view in %d of %d probe frames; %s\n", conCiclistas, frames,
            cabeza < 0 ? "no group followed"
                       : ("a group followed from " + std::to_string(cabeza / 1000) + " s of race").c_str());
        return frames > 0 ? double(conCiclistas) / frames : 0;
    }

    void marca(const char* que) const
    {
        std::printf("%.1f s: %s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count(), que);
    }

    int numCaptura = 0;
    std::string equipo;
    std::string carreraFixture;
};

// Esc quits the race at once: the simulator resolves the stage and the standings fill; a second run with the same
// seed and the same clicks gives the same stage winner.
TEST_F(Carrera3DJuego, EscQuitsTheRaceTheStandingsFillAndTheSameSeedGivesTheSameWinner)
{
    const auto comienzo = std::chrono::steady_clock::now();
    std::vector<std::string> ganadores;
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE("run " + std::to_string(vez + 1));
        if (vez > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -1;
            fs::remove_all(fs::path(instalacion.ruta()) / "savegame");
        }
        ASSERT_NO_FATAL_FAILURE(empezarCarrera());
        marca("lined up");
        ASSERT_NO_FATAL_FAILURE(entrarEnCarrera());
        marca("in the race");
        if (vez == 0)
            fotografiarCarrera("the race's start");
        ganadores.push_back(dejarConEsc());
        ASSERT_FALSE(ganadores.back().empty());
    }
    EXPECT_EQ(ganadores[0], ganadores[1]);
    std::printf("winner %s; elapsed %.0f s\n", ganadores[0].c_str(),
        std::chrono::duration<double>(std::chrono::steady_clock::now() - comienzo).count());
}

// The race left alone stays on the screen: the start's view while the riders are at the start, then the head of
// the race, at x1 and at every factor up to x32. Then the display is lost in the middle of the race (its X server
// ended): the game ends by itself with its message.
TEST_F(Carrera3DJuego, TheRaceLeftAloneStaysOnTheScreenAndTheDisplayLostEndsTheGameWithAMessage)
{
    ServidorPropio servidor;
    ASSERT_TRUE(servidor.arrancar());
    ASSERT_NO_FATAL_FAILURE(empezarCarrera());
    marca("lined up");
    ASSERT_NO_FATAL_FAILURE(entrarEnCarrera());
    marca("in the race");
    moverA(790, 590);
    const double enVista = mirarSinTocar();
    EXPECT_GE(enVista, 0.95) << "the race left the screen";
    marca("watched untouched to x32");
    servidor.matar();
    const int estado = esperarFin(60);
    comprobarFinPorPantalla(estado, errores());
}

// The whole stage raced: riders clicked in the 3D view, an own rider sent to attack from the orders panel, the
// cameras switched and pointed at a group and a checkpoint, the information panel hidden and shown, the time
// doubled to 512 (fast mode), the finish, the standings, and the career's record of the stage from the main page.
TEST_F(Carrera3DJuego, AStageRacedToItsFinishInFastModeAndItsWinnerInTheCareer)
{
    const auto comienzo = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(empezarCarrera());
    marca("lined up");
    ASSERT_NO_FATAL_FAILURE(entrarEnCarrera());
    marca("in the race");
    {
        const Imagen inicio = fotografiarCarrera("the race's start", true, "race-start");
        panelEn(inicio, carrera().control(kGrupoTiempo, kPanelTiempo), "the time panel");
    }

    // A rider clicked at his probe point, well inside the 3D view: selected, followed, a yellow marker above him.
    // The race opens on the start's camera, which the riders soon leave: the cameras follow the first group first.
    ASSERT_TRUE(pulsarControl(kGrupoEquipo, kSeguirGrupo));
    ASSERT_GE(esperarCarrera([](const SondaCarrera& c) { return c.tipoSujeto == 2; }, 20).frame, 0)
        << "subject kind " << carrera().tipoSujeto;
    const int elegido = clicEnCiclista(-1, false);
    ASSERT_GE(elegido, 0) << "no rider was selected by a click";
    {
        const SondaCarrera d = esperarCarrera(
            [&](const SondaCarrera& c) { return c.tipoSujeto == 1 && c.sujeto == elegido; }, 10);
        EXPECT_GE(d.frame, 0) << "the clicked rider " << elegido << " is not followed: the camera follows "
                              << carrera().tipoSujeto << "/" << carrera().sujeto;
        EXPECT_EQ(carrera().seleccion, std::vector<int>{elegido});
        moverA(790, 590);
        // The camera swings round to its new subject: the picture waits until he stands still on the screen, so
        // that it and the probe's point show him in one place.
        for (int n = 0; n < 40; ++n) {
            const SondaCarrera a = carrera();
            ASSERT_TRUE(esperarFrames(5));
            const SondaCarrera b = carrera();
            const std::vector<int>* pa = a.punto(elegido);
            const std::vector<int>* pb = b.punto(elegido);
            if (pa != nullptr && pb != nullptr && std::abs((*pa)[1] - (*pb)[1]) <= 3 &&
                std::abs((*pa)[2] - (*pb)[2]) <= 3)
                break;
        }
        const Imagen marcado = fotografiarCarrera("a rider selected");
        const SondaCarrera visto = carrera();
        // Where the marker stands on the screen grows with the camera's closeness: the probe gives its point.
        const std::vector<int>* p = visto.marca(elegido);
        ASSERT_NE(p, nullptr) << "the followed rider is not in view";
        int amarillos = 0;
        for (int y = std::max(0, (*p)[2] - 50); y < std::min(600, (*p)[2] + 50); ++y)
            for (int x = std::max(0, (*p)[1] - 40); x < std::min(800, (*p)[1] + 40); ++x)
                amarillos += amarillo(marcado.en(x, y)) ? 1 : 0;
        EXPECT_GE(amarillos, 4) << "no yellow marker above rider " << elegido << " at " << (*p)[1] << "," << (*p)[2];
    }
    // Ctrl+click on another rider: both selected.
    {
        const int otro = clicEnCiclista(elegido, true);
        EXPECT_GE(otro, 0) << "Ctrl+click did not add a rider: " << testing::PrintToString(carrera().seleccion);
        const std::vector<int> seleccion = carrera().seleccion;
        EXPECT_EQ(seleccion.size(), 2u) << testing::PrintToString(seleccion);
        EXPECT_NE(std::find(seleccion.begin(), seleccion.end(), elegido), seleccion.end());
    }

    // An own rider chosen in the orders list and sent to attack: his order 5 pending (once more after a second if
    // his brain dropped it at once).
    {
        const SondaCarrera s = carrera();
        ASSERT_TRUE(s.grupoMostrado(kGrupoEquipo)) << "no orders panel";
        const ControlCarrera* lista = s.control(kGrupoEquipo, kListaEquipo);
        ASSERT_NE(lista, nullptr);
        ASSERT_FALSE(lista->filas.empty()) << "no riders in the orders list";
        clicEn(lista->x + 40, lista->y + 5);
        const SondaCarrera d = esperarCarrera([](const SondaCarrera& c) { return c.mostrado >= 0; }, 20);
        ASSERT_GE(d.frame, 0) << "no rider shown from the orders list";
        const int propio = d.mostrado;
        const auto atacando = [&](const SondaCarrera& c) {
            for (const std::vector<int>& o : c.ordenes)
                if (o.size() == 3 && o[0] == propio && o[1] == kOrdenAtacar)
                    return true;
            return false;
        };
        ASSERT_TRUE(pulsarControl(kGrupoEquipo, kAtacar)) << "no ATACAR";
        if (esperarCarrera(atacando, 1).frame < 0) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (esperarCarrera(atacando, 1).frame < 0) {
                ASSERT_TRUE(pulsarControl(kGrupoEquipo, kAtacar));
            }
        }
        EXPECT_GE(esperarCarrera(atacando, 5).frame, 0) << "rider " << propio << " has no attack order";
        const Imagen ordenes = fotografiarCarrera("the orders panel", true, "race-orders");
        panelEn(ordenes, carrera().control(kGrupoEquipo, kListaEquipo), "the orders list");
    }

    // Next camera twice: the probe's camera changes and so does the picture.
    {
        moverA(790, 590);
        const Imagen antes = fotografiarCarrera("before the camera switch");
        int camara = carrera().camara;
        for (int vez = 0; vez < 2; ++vez) {
            ASSERT_TRUE(pulsarControl(kGrupoEquipo, kCamaraSiguiente));
            const SondaCarrera d =
                esperarCarrera([&](const SondaCarrera& c) { return c.camara != camara; }, 20);
            EXPECT_GE(d.frame, 0) << "next camera left camera " << camara;
            camara = carrera().camara;
        }
        moverA(790, 590);
        // The third camera may look down on the road: its picture differs, with or without sky.
        const Imagen despues = fotografiarCarrera("after a camera switch", false);
        EXPECT_NE(antes.pixeles, despues.pixeles);
    }
    // Following a group, then a checkpoint.
    ASSERT_TRUE(pulsarControl(kGrupoEquipo, kSeguirGrupo));
    EXPECT_GE(esperarCarrera([](const SondaCarrera& c) { return c.seguimiento == 1 && c.tipoSujeto == 2; }, 20).frame, 0)
        << "follow " << carrera().seguimiento << ", subject kind " << carrera().tipoSujeto;
    {
        moverA(790, 590);
        esperarFrames(20);
        fotografiarCarrera("the bunch followed", false, "race-bunch");
    }
    {
        // The bunch from the low side camera. Where a bank or the start's props hide the road from it, "next"
        // passes it by: once round the cameras, it is asked for again a second of the race later, for at most 40 s.
        int camara = carrera().camara;
        const int hasta = carrera().relojMs + 40000;
        while (camara != kCamaraBaja && carrera().relojMs < hasta) {
            ASSERT_TRUE(pulsarControl(kGrupoEquipo, kCamaraSiguiente));
            const int reloj = carrera().relojMs;
            esperarCarrera(
                [&](const SondaCarrera& c) { return c.camara != camara || c.relojMs >= reloj + 1000; }, 10);
            camara = carrera().camara;
        }
        ASSERT_EQ(camara, kCamaraBaja) << "the low side camera was never taken";
        moverA(790, 590);
        esperarFrames(20);
        const Imagen baja = fotografiarCarrera("the low side camera", false);
        // From low down the ground runs to the bottom of the picture: none of it cut away to black there, right of
        // the comment panel.
        EXPECT_EQ(carrera().camara, kCamaraBaja);
        int negros = 0;
        for (int y = 586; y < 600; ++y)
            for (int x = 400; x < 790; ++x)
                negros += negro(baja.en(x, y)) ? 1 : 0;
        EXPECT_LT(negros, 14 * 390 / 10) << "the bottom rows of the low camera's picture are black";
        // Nor does a black slit run along the road's near edge, which crosses the lower half of this camera's
        // picture: a step between the asphalt and its verge that nothing closes shows the cleared picture through
        // it, pure black, 6 to 8 rows high across the view. The rows of the cursor, at the bottom, are left out.
        int rendija = 0, filas = 0;
        for (int y = 300; y < 586; ++y) {
            int enFila = 0;
            for (int x = 0; x < 800; ++x)
                enFila += baja.en(x, y) == 0 ? 1 : 0;
            rendija += enFila;
            filas += enFila > 0 ? 1 : 0;
        }
        EXPECT_LT(rendija, 200) << "pure black along the road's edge under the low camera: " << rendija
                                << " pixels in " << filas << " rows";
    }
    ASSERT_TRUE(pulsarControl(kGrupoEquipo, kSeguirMeta));
    EXPECT_GE(esperarCarrera([](const SondaCarrera& c) { return c.seguimiento == 2 && c.tipoSujeto == 3; }, 20).frame, 0)
        << "follow " << carrera().seguimiento << ", subject kind " << carrera().tipoSujeto;
    // '2' hides the information panel and shows it again.
    {
        const bool mostrado = carrera().grupoMostrado(kGrupoInformacion);
        tecla("2");
        EXPECT_GE(esperarCarrera([&](const SondaCarrera& c) { return c.grupoMostrado(kGrupoInformacion) != mostrado; }, 20)
                      .frame,
            0);
        tecla("2");
        EXPECT_GE(esperarCarrera([&](const SondaCarrera& c) { return c.grupoMostrado(kGrupoInformacion) == mostrado; }, 20)
                      .frame,
            0);
    }

    marca("riders clicked, orders, cameras");
    // The time doubled nine times: x512, the fast mode with its pause switch pressed and the stage panel shown.
    // The game is handed a fixed frame time (RODALIA_RACE_FRAME_MS, set at its start), so no frame is long enough to
    // halve the factor however loaded the machine: each press doubles it.
    for (int pulsacion = 1; pulsacion <= 9; ++pulsacion) {
        const int factor = carrera().factor;
        ASSERT_TRUE(pulsarControl(kGrupoTiempo, kDoble));
        const SondaCarrera d = esperarCarrera([&](const SondaCarrera& c) { return c.factor != factor; }, 20);
        ASSERT_GE(d.frame, 0) << "press " << pulsacion << " of >> left the factor at x" << factor;
        ASSERT_EQ(d.factor, factor * 2) << "press " << pulsacion << " of >>";
    }
    {
        const SondaCarrera d = esperarCarrera(
            [](const SondaCarrera& c) {
                const ControlCarrera* f = c.control(kGrupoTiempo, kFactor);
                return f != nullptr && f->texto == "x512";
            },
            20);
        ASSERT_GE(d.frame, 0) << "the time panel does not read x512";
        EXPECT_TRUE(d.rapida);
        const ControlCarrera* pausa = d.control(kGrupoTiempo, kPausa);
        ASSERT_NE(pausa, nullptr);
        EXPECT_TRUE(pausa->encendido) << "the pause switch is not pressed in fast mode";
        EXPECT_TRUE(d.grupoMostrado(kGrupoEtapa)) << "no stage panel in fast mode";
        // The 3D view is not drawn in fast mode, but it keeps its last picture, dimmed, rather than going black:
        // black there reads as a crash.
        const Imagen rapido = fotografiarCarrera("fast mode", false, "race-fast-mode");
        panelEn(rapido, d.control(kGrupoTiempo, kPanelTiempo), "the time panel");
        panelEn(rapido, d.control(kGrupoEtapa, kPanelEtapa), "the stage panel");
        int negros = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 220; x < 500; ++x)
                negros += negro(rapido.en(x, y)) ? 1 : 0;
        EXPECT_LT(negros, 280 * 80 / 4) << "the 3D view is black in fast mode";
        // It keeps its sky: the camera looks at the start, whose banner fills the top rows, and the sky shows
        // between the banner and the horizon.
        int celestes = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 220; x < 500; ++x)
                celestes += cieloAtenuado(rapido.en(x, y)) ? 1 : 0;
        EXPECT_GT(celestes, 280 * 120 / 5) << "no sky in the paused picture";
    }

    // The finish: the stage's standings, and back on the main page the career's record of the stage names the
    // same winner.
    marca("x512");
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (igualesSinMayusculas(sonda().actual, kSimulador) && std::chrono::steady_clock::now() < fin)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_FALSE(igualesSinMayusculas(sonda().actual, kSimulador)) << "the race did not finish";
    marca("finished");
    ASSERT_NO_FATAL_FAILURE(hastaClasificacion());
    const std::string ganador = ganadorMostrado();
    ASSERT_FALSE(ganador.empty());
    ASSERT_NO_FATAL_FAILURE(ir("Menu Manager", kMenuManager));
    for (int i = 0; i < 5 && !sonda().dialogos.empty(); ++i) {
        ASSERT_TRUE(pulsarEnDialogo("OK"));
        esperarFrames(3);
    }
    ASSERT_TRUE(igualesSinMayusculas(sonda().actual, kMenuManager)) << sonda().actual;
    EXPECT_EQ(ganadorEnCalendario(), ganador);
    EXPECT_EQ(errores().find("AddressSanitizer"), std::string::npos) << errores();
    EXPECT_EQ(errores().find("runtime error"), std::string::npos) << errores();
    std::printf("winner %s; elapsed %.0f s\n", ganador.c_str(),
        std::chrono::duration<double>(std::chrono::steady_clock::now() - comienzo).count());
}

} // namespace carrera3d_juego
