// The real game under Xvfb, on a temporary copy of the install folder and its own registry file: the configuration
// dialog answered, the intro, the start screen with the software cursor, closing, and the start-up failures a
// player can meet. Driven by xdotool; what it drew is read back from its own screenshots.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "carpeta_temporal.h"

namespace {

namespace fs = std::filesystem;


// A screenshot's pixels, 0xRRGGBB, rows from the top.
struct Imagen {
    int ancho = 0;
    int alto = 0;
    std::vector<std::uint32_t> pixeles;
    std::uint32_t en(int x, int y) const { return pixeles[std::size_t(y * ancho + x)]; }
};

std::uint32_t leer32(const std::string& d, std::size_t i)
{
    return std::uint32_t(std::uint8_t(d[i])) | std::uint32_t(std::uint8_t(d[i + 1])) << 8 |
           std::uint32_t(std::uint8_t(d[i + 2])) << 16 | std::uint32_t(std::uint8_t(d[i + 3])) << 24;
}

// An uncompressed 24- or 32-bit BMP.
bool leerBmp(const fs::path& ruta, Imagen& imagen)
{
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    const std::string d = s.str();
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M')
        return false;
    const std::uint32_t inicio = leer32(d, 10);
    const int ancho = int(leer32(d, 18));
    int alto = int(leer32(d, 22));
    const int bits = std::uint8_t(d[28]) | std::uint8_t(d[29]) << 8;
    const bool abajoArriba = alto > 0;
    alto = std::abs(alto);
    if ((bits != 24 && bits != 32) || ancho <= 0)
        return false;
    const std::size_t paso = (std::size_t(ancho) * std::size_t(bits / 8) + 3) & ~std::size_t(3);
    if (d.size() < inicio + paso * std::size_t(alto))
        return false;
    imagen = {ancho, alto, std::vector<std::uint32_t>(std::size_t(ancho * alto))};
    for (int y = 0; y < alto; ++y) {
        const std::size_t fila = inicio + paso * std::size_t(abajoArriba ? alto - 1 - y : y);
        for (int x = 0; x < ancho; ++x) {
            const std::size_t p = fila + std::size_t(x * (bits / 8));
            imagen.pixeles[std::size_t(y * ancho + x)] =
                std::uint32_t(std::uint8_t(d[p + 2])) << 16 | std::uint32_t(std::uint8_t(d[p + 1])) << 8 |
                std::uint8_t(d[p]);
        }
    }
    return true;
}

bool negro(std::uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) < 16 && ((rgb >> 8) & 0xFF) < 16 && (rgb & 0xFF) < 16;
}

bool claro(std::uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) > 160 && ((rgb >> 8) & 0xFF) > 160 && (rgb & 0xFF) > 160;
}

std::string leerTexto(const fs::path& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

int shell(const std::string& orden)
{
    return std::system(orden.c_str());
}

class JuegoPantalla : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The install folder's contents, linked; setup.ini, screenshots and saved careers stay in the copy.
        for (const fs::directory_entry& e : fs::directory_iterator(RODALIA_INSTALL_DIR)) {
            if (e.path().filename() != "setup.ini" && e.path().filename() != "savegame")
                fs::create_symlink(e.path(), fs::path(instalacion.ruta()) / e.path().filename());
        }
        escribirRegistro(instalacion.ruta());
    }
    void TearDown() override
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    void escribirRegistro(const std::string& carpeta)
    {
        tmp.escribir("registry.ini",
            carpeta.empty() ? "" : "[HKEY_LOCAL_MACHINE/Software/Brasvent/PCRodalia]\nszDirInstall=" + carpeta + "\n");
    }

    // Starts the game in the work folder with these variables (besides the registry file's and the automation
    // ones); its standard error goes to a file.
    void arrancar(const std::map<std::string, std::string>& variables)
    {
        inicio = std::chrono::steady_clock::now();
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (chdir(trabajo.ruta().c_str()) != 0)
                _exit(120);
            const int err = open((tmp / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, 2);
            setenv("RODALIA_REGISTRY", (tmp / "registry.ini").c_str(), 1);
            setenv("RODALIA_NO_MESSAGE_BOX", "1", 1);
            setenv("RODALIA_ALWAYS_ACTIVE", "1", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            // Mesa's driver is unloaded before the leak check, which then cannot name it for a suppression; the
            // game's own code is leak-checked by the tests that run it in their process.
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            unsetenv("RODALIA_WINDOWED");
            for (const auto& [nombre, valor] : variables)
                setenv(nombre.c_str(), valor.c_str(), 1);
            execl(RODALIA_JUEGO, RODALIA_JUEGO, static_cast<char*>(nullptr));
            _exit(121);
        }
    }

    // The game's exit code; -1 when it had to be killed after the time allowed.
    int esperarFin(int segundos = 60)
    {
        for (int i = 0; i < segundos * 10; ++i) {
            int estado = 0;
            if (waitpid(pid, &estado, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(estado) ? WEXITSTATUS(estado) : 1000 + WTERMSIG(estado);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return -1;
    }

    // Finds the game window once shown and gives it the focus; its id, empty when it never showed.
    std::string ventana()
    {
        const std::string salida = (tmp / "ventana.txt");
        shell("timeout 60 xdotool search --sync --onlyvisible --name '^Rodalia$' 2>/dev/null | head -n 1 > " + salida);
        std::string id = leerTexto(salida);
        while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
            id.pop_back();
        if (!id.empty())
            shell("xdotool windowfocus --sync " + id + " 2>/dev/null; sleep 0.5");
        return id;
    }

    // Holds F8 until screenshot n is written (in the install folder, the game's "./"): a key that goes down and up
    // between two frames is not seen, and while the intro plays frames can be far apart on a loaded machine. False
    // after the time allowed.
    bool captura(int n, Imagen& imagen)
    {
        shell("xdotool keydown F8");
        const bool hecha = buscarCaptura(n, imagen);
        shell("xdotool keyup F8");
        return hecha;
    }
    bool buscarCaptura(int n, Imagen& imagen)
    {
        char nombre[32];
        std::snprintf(nombre, sizeof nombre, "default%04d.BMP", n);
        for (int i = 0; i < 200; ++i) {
            for (const fs::directory_entry& e : fs::directory_iterator(instalacion.ruta())) {
                std::string f = e.path().filename();
                for (char& c : f)
                    c = char(std::toupper(static_cast<unsigned char>(c)));
                std::string buscado = nombre;
                for (char& c : buscado)
                    c = char(std::toupper(static_cast<unsigned char>(c)));
                if (f == buscado) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    return leerBmp(e.path(), imagen);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    bool haySetup(const CarpetaTemporal& c) const { return fs::exists(fs::path(c.ruta()) / "setup.ini"); }
    std::string errores() const { return leerTexto(tmp / "stderr.txt"); }

    CarpetaTemporal tmp;
    CarpetaTemporal instalacion;
    CarpetaTemporal trabajo;
    pid_t pid = -1;
    std::chrono::steady_clock::time_point inicio;
};

TEST_F(JuegoPantalla, FirstRunShowsTheIntroThenTheStartScreenWithItsCursorAndClosingExitsZero)
{
    arrancar({{"RODALIA_CONFIG_ANSWER", "open-cards,open-devices,toggle-mouse,ok"}});
    const std::string id = ventana();
    ASSERT_FALSE(id.empty()) << errores();
    // The window carries the game's icon.
    EXPECT_EQ(shell("xprop -id " + id + " _NET_WM_ICON | grep -q 'Icon (32 x 32)'"), 0);

    // F8 during the intro saves a frame of it (a road under a sky, once the first picture is up and faded in);
    // Esc skips it.
    int n = 0;
    bool hayIntro = false;
    Imagen intro;
    while (!hayIntro && n < 6) {
        ASSERT_TRUE(captura(n++, intro)) << errores();
        ASSERT_EQ(intro.ancho, 800);
        ASSERT_EQ(intro.alto, 600);
        int pintados = 0;
        for (std::uint32_t p : intro.pixeles)
            pintados += negro(p) ? 0 : 1;
        hayIntro = pintados > 800 * 600 / 2;
    }
    EXPECT_TRUE(hayIntro);
    // Esc held until the start screen shows: on a loaded machine frames of the intro can be far apart. The start
    // screen: the title band's gold rules across the screen and the light subtitle under the title.
    auto esPantallaInicio = [](const Imagen& imagen) {
        for (int x = 20; x < 800; x += 60) {
            const std::uint32_t p = imagen.en(x, 181);
            if (((p >> 16) & 0xFF) < 180 || ((p >> 8) & 0xFF) < 120 || (p & 0xFF) > 100)
                return false;
        }
        int subtitulo = 0;
        for (int y = 248; y < 272; ++y)
            for (int x = 200; x < 600; ++x)
                subtitulo += claro(imagen.en(x, y)) ? 1 : 0;
        return subtitulo > 30;
    };
    shell("xdotool keydown Escape");
    Imagen pantalla;
    bool hayPantalla = false;
    for (int intento = 0; intento < 8 && !hayPantalla; ++intento) {
        ASSERT_TRUE(captura(n++, pantalla)) << errores();
        ASSERT_EQ(pantalla.ancho, 800);
        ASSERT_EQ(pantalla.alto, 600);
        hayPantalla = esPantallaInicio(pantalla);
    }
    shell("xdotool keyup Escape");
    ASSERT_TRUE(hayPantalla);
    EXPECT_NE(intro.pixeles, pantalla.pixeles);

    // The software cursor follows the mouse: the image changes in a small region only.
    shell("for i in 1 2 3 4 5; do xdotool mousemove_relative -- 20 10; sleep 0.05; done; sleep 0.5");
    Imagen movida;
    ASSERT_TRUE(captura(n++, movida)) << errores();
    int cambiados = 0;
    for (std::size_t i = 0; i < pantalla.pixeles.size(); ++i)
        cambiados += pantalla.pixeles[i] != movida.pixeles[i] ? 1 : 0;
    EXPECT_GT(cambiados, 20);
    EXPECT_LT(cambiados, 5000);

    // Closing the window (SDL's quit, as SIGTERM gives it) ends the game normally and keeps the choice.
    kill(pid, SIGTERM);
    EXPECT_EQ(esperarFin(), 0) << errores();
    const std::string setup = leerTexto(fs::path(instalacion.ruta()) / "setup.ini");
    EXPECT_NE(setup.find("TarjetaVideoDesc=Primary display (OpenGL)"), std::string::npos) << setup;
    EXPECT_NE(setup.find("TarjetaVideoDevice=OpenGL 2.1 hardware transform and lighting"), std::string::npos) << setup;
    EXPECT_NE(setup.find("HardwareMouse=0"), std::string::npos) << setup;
    EXPECT_FALSE(haySetup(trabajo));

    // The second run takes the saved choice with a plain confirmation.
    arrancar({{"RODALIA_CONFIG_ANSWER", "ok"}});
    ASSERT_FALSE(ventana().empty()) << errores();
    kill(pid, SIGTERM);
    EXPECT_EQ(esperarFin(), 0) << errores();
    EXPECT_EQ(leerTexto(fs::path(instalacion.ruta()) / "setup.ini"), setup);

    // Giving up in the dialog ends with -1 and leaves the file as it was.
    arrancar({{"RODALIA_CONFIG_ANSWER", "toggle-mouse,cancel"}});
    EXPECT_EQ(esperarFin(), 255) << errores();
    EXPECT_EQ(leerTexto(fs::path(instalacion.ruta()) / "setup.ini"), setup);
}

TEST_F(JuegoPantalla, StartUpFailuresSayWhyAndEndWithMinusOne)
{
    // No install folder in the registry: the placeholder of the untranslated text, nothing written anywhere.
    escribirRegistro("");
    arrancar({{"RODALIA_CONFIG_ANSWER", "open-cards,open-devices,ok"}});
    EXPECT_EQ(esperarFin(), 255);
    EXPECT_NE(errores().find("?REGI"), std::string::npos) << errores();
    EXPECT_FALSE(haySetup(instalacion));
    EXPECT_FALSE(haySetup(trabajo));

    // A video driver that does not exist: no window.
    escribirRegistro(instalacion.ruta());
    arrancar({{"RODALIA_CONFIG_ANSWER", "open-cards,open-devices,ok"}, {"SDL_VIDEODRIVER", "no-such-driver"}});
    EXPECT_EQ(esperarFin(), 255);
    EXPECT_NE(errores().find("The game window could not be created."), std::string::npos) << errores();
    // The dialog was confirmed: the choice is kept even though the game could not start.
    EXPECT_TRUE(haySetup(instalacion));
    EXPECT_FALSE(haySetup(trabajo));
    fs::remove(fs::path(instalacion.ruta()) / "setup.ini");

    // The card the dialog kept unknown cannot be found.
    arrancar({{"RODALIA_CONFIG_ANSWER", "ok"}});
    EXPECT_EQ(esperarFin(), 255);
    EXPECT_NE(errores().find("The selected video card could not be found."), std::string::npos) << errores();
}

} // namespace
