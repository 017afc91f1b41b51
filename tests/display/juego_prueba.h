#pragma once
// The driver of the window tests. The real game under Xvfb: started on a temporary copy of the install folder with
// its own registry file, driven by real X input through xdotool, read back from its F8 screenshots and from the
// manager screens' probe file (RODALIA_UI_PROBE), which says where each control of the shown screens lies. The
// tests of lone windows (configuration dialog, control sampler) use only its xdotool part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "carpeta_temporal.h"
#include "core/fichero.h"
#include "core/sanitizador.h"
#include "engine/ficheros_imagen.h"
#include "engine/imagen.h"

// Real input through the X server (XTest) with xdotool.
namespace xdotool_prueba {

// A shell fragment that waits up to `segundos` for the window of exactly that title (xdotool search's `opciones`
// too) and leaves its id in $W; it fails when no such window shows up.
inline std::string buscarVentana(const std::string& titulo, int segundos = 100, const std::string& opciones = "")
{
    // A search fails outright when another window goes away while it reads the windows' names: it is tried again
    // until the time allowed is up.
    return "fin=$(($(date +%s) + " + std::to_string(segundos) +
           ")); W=; while [ -z \"$W\" ] && [ $(date +%s) -lt $fin ]; do W=$(timeout $((fin - $(date +%s))) "
           "xdotool search --sync " + opciones + " --name '^" + titulo +
           "$' 2>/dev/null | head -n 1); [ -n \"$W\" ] || sleep 0.5; done; [ -n \"$W\" ]";
}

// Runs a shell command line; true when it ended with status 0.
inline bool shell(const std::string& orden)
{
    return std::system(orden.c_str()) == 0;
}

} // namespace xdotool_prueba

namespace juego_prueba {

// The screens the window tests go through, as the probe names them.
constexpr const char* kInicio = "scripts/manager/Inicio.sb";
constexpr const char* kMenu = "scripts/manager/menuppal.sb";
constexpr const char* kPartidaNueva = "scripts/manager/empezarPartida.sb";
constexpr const char* kMenuManager = "scripts/manager/MenuManager.sb";
constexpr const char* kListaCarreras = "scripts/manager/ListaCarreras.sb";
constexpr const char* kSubEquipos = "scripts/manager/Sub-Equipos.sb";
constexpr const char* kEstrategia = "scripts/manager/Estrategia.sb";
constexpr const char* kViajes = "scripts/manager/Viajes.sb";
constexpr const char* kEntrenamiento = "scripts/manager/Entrenamiento.sb";
constexpr const char* kPreEtapa = "scripts/manager/PreEtapa.sb";
constexpr const char* kIndEtapa = "scripts/manager/IndEtapa.sb";
constexpr const char* kMensaje = "scripts/manager/dlgMessageBox.sb";
constexpr const char* kDlgCargar = "scripts/manager/dlgCargar.sb";
constexpr const char* kBaseMain = "scripts/manager/BaseMain.sb";
constexpr const char* kBaseEquipo = "scripts/manager/BaseEquipo.sb";
constexpr const char* kBaseCorredor = "scripts/manager/BaseCorredor.sb";
constexpr const char* kBaseDirector = "scripts/manager/BaseDirector.sb";
constexpr const char* kInfoCarrera = "scripts/manager/InfoCarrera.sb";
constexpr const char* kInfoEtapa = "scripts/manager/InfoEtapa.sb";
constexpr const char* kVictoriaEtapa = "scripts/manager/VictoriaEtapa.sb";
constexpr const char* kVictoriaCarrera = "scripts/manager/VictoriaCarrera.sb";
constexpr const char* kCreditos = "scripts/manager/Creditos.sb";
constexpr const char* kAgradece = "scripts/manager/Agradece.sb";
constexpr const char* kConfigSim = "scripts/manager/ConfigSimulador.sb";
constexpr const char* kSimulador = "scripts/manager/Simulador.sb";

// The manager lists' rows are as tall as their tallest cell, a 10-pixel line (a flag is as tall), with the scripts'
// spacing of 2.
constexpr int kFilaCarrera = 12;
constexpr int kFilaCorredor = 12;
constexpr int kPasoFila = 12;

namespace fs = std::filesystem;

// A screenshot's pixels, 0xRRGGBB, rows from the top.
struct Imagen {
    int ancho = 0;
    int alto = 0;
    std::vector<std::uint32_t> pixeles;
    std::uint32_t en(int x, int y) const { return pixeles[std::size_t(y * ancho + x)]; }
};

inline std::uint32_t leer32(const std::string& d, std::size_t i)
{
    return std::uint32_t(std::uint8_t(d[i])) | std::uint32_t(std::uint8_t(d[i + 1])) << 8 |
           std::uint32_t(std::uint8_t(d[i + 2])) << 16 | std::uint32_t(std::uint8_t(d[i + 3])) << 24;
}

// An uncompressed 24- or 32-bit BMP.
inline bool leerBmp(const fs::path& ruta, Imagen& imagen)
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
            imagen.pixeles[std::size_t(y * ancho + x)] = std::uint32_t(std::uint8_t(d[p + 2])) << 16 |
                                                         std::uint32_t(std::uint8_t(d[p + 1])) << 8 |
                                                         std::uint8_t(d[p]);
        }
    }
    return true;
}

inline bool negro(std::uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) < 16 && ((rgb >> 8) & 0xFF) < 16 && (rgb & 0xFF) < 16;
}

inline bool claro(std::uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) > 160 && ((rgb >> 8) & 0xFF) > 160 && (rgb & 0xFF) > 160;
}

// The largest difference of one channel between two 0xRRGGBB colours.
inline int distancia(std::uint32_t a, std::uint32_t b)
{
    int d = 0;
    for (int s = 0; s < 24; s += 8)
        d = std::max(d, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return d;
}

// A manager background of the build's install folder ("fondo_pagina.tga", ...) as 0xRRGGBB, rows from the top;
// empty when it cannot be read.
inline Imagen fondoInstalado(const std::string& nombre)
{
    Imagen imagen;
    CFicheroDisco f;
    CImagen leida, argb;
    const std::string ruta = std::string(RODALIA_INSTALL_DIR) + "/gfx/manager/" + nombre;
    if (!f.abrir(ruta.c_str(), true, false) || !leerTGA(f, leida) ||
        !argb.crear({leida.getAncho(), leida.getAlto(), 0, FORMATO_A8R8G8B8}) || !argb.convertir(leida))
        return imagen;
    imagen.ancho = leida.getAncho();
    imagen.alto = leida.getAlto();
    for (int y = 0; y < imagen.alto; ++y) {
        const auto* fila = reinterpret_cast<const std::uint32_t*>(argb.getFila(y));
        for (int x = 0; x < imagen.ancho; ++x)
            imagen.pixeles.push_back(fila[x] & 0xFFFFFF);
    }
    return imagen;
}

// The share of a rectangle's pixels (two in from its edge) that differ from the background's by more than a
// little: a control drawn over it covers most of it.
inline double cubierto(const Imagen& captura, const Imagen& fondo, int x0, int y0, int ancho, int alto)
{
    int distintos = 0, total = 0;
    for (int y = y0 + 2; y < y0 + alto - 2 && y < captura.alto && y < fondo.alto; ++y)
        for (int x = x0 + 2; x < x0 + ancho - 2 && x < captura.ancho && x < fondo.ancho; ++x) {
            ++total;
            distintos += distancia(captura.en(x, y), fondo.en(x, y)) > 24 ? 1 : 0;
        }
    return total > 0 ? double(distintos) / total : 0;
}

inline std::string leerTexto(const fs::path& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline int shell(const std::string& orden)
{
    return std::system(orden.c_str());
}

inline bool igualesSinMayusculas(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// One control of the probe file.
struct ControlSonda {
    std::string nombre;
    std::string tipo;
    int x = 0, y = 0, ancho = 0, alto = 0; // in the 800 x 600 logical screen
    bool visible = false;
    std::optional<std::string> texto;
    std::vector<std::vector<std::string>> filas; // a list's rows, each a text per column
    std::vector<int> seleccionadas;              // a list's selected rows
    // Where the drawn text or icon lies, screen pixels [x0, y0, x1, y1) (none: nothing drawn), and whether the
    // text was laid out whole.
    std::optional<std::vector<int>> tinta;
    bool entero = true;
    // A list's columns (x, width) and its shown cells.
    struct Celda {
        int fila = 0, columna = 0;
        bool entera = true;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    std::vector<std::pair<int, int>> columnas;
    std::vector<Celda> celdas;
};

// A control's rectangle of a screenshot, to tell two pictures apart.
inline std::vector<std::uint32_t> recorte(const Imagen& imagen, const ControlSonda& c)
{
    std::vector<std::uint32_t> v;
    for (int y = c.y; y < c.y + c.alto && y < imagen.alto; ++y)
        for (int x = c.x; x < c.x + c.ancho && x < imagen.ancho; ++x)
            v.push_back(imagen.en(x, y));
    return v;
}

// What the probe file says about one frame.
struct Sonda {
    long frame = -1;
    std::string actual;
    std::vector<std::string> dialogos;
    std::vector<ControlSonda> controles;

    // The first control of that name (any case) and, when given, kind; null when there is none.
    const ControlSonda* buscar(const std::string& nombre, const std::string& tipo = "") const
    {
        for (const ControlSonda& c : controles)
            if (igualesSinMayusculas(c.nombre, nombre) && (tipo.empty() || c.tipo == tipo))
                return &c;
        return nullptr;
    }
};

// A reader of the JSON the probe writes: objects, arrays, strings, numbers and true/false/null. False on anything
// else, so a torn or foreign file is never taken for a frame.
class LectorJson {
public:
    explicit LectorJson(const std::string& texto) : t_(texto) {}

    bool sonda(Sonda& s)
    {
        s = Sonda();
        if (!caracter('{'))
            return false;
        do {
            std::string clave;
            if (!cadena(clave) || !caracter(':'))
                return false;
            if (clave == "frame") {
                double n = 0;
                if (!numero(n))
                    return false;
                s.frame = long(n);
            } else if (clave == "current") {
                if (!cadena(s.actual))
                    return false;
            } else if (clave == "dialogs") {
                if (!lista([&] {
                        std::string d;
                        const bool bien = cadena(d);
                        s.dialogos.push_back(d);
                        return bien;
                    }))
                    return false;
            } else if (clave == "controls") {
                if (!lista([&] {
                        s.controles.emplace_back();
                        return control(s.controles.back());
                    }))
                    return false;
            } else if (!saltar()) {
                return false;
            }
        } while (caracter(','));
        return caracter('}');
    }

protected:
    // The pieces of the grammar, for readers of other shapes.
    void espacios()
    {
        while (p_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[p_])))
            ++p_;
    }
    bool caracter(char c)
    {
        espacios();
        if (p_ < t_.size() && t_[p_] == c) {
            ++p_;
            return true;
        }
        return false;
    }
    bool cadena(std::string& s)
    {
        s.clear();
        if (!caracter('"'))
            return false;
        while (p_ < t_.size() && t_[p_] != '"') {
            char c = t_[p_++];
            if (c == '\\') {
                if (p_ >= t_.size())
                    return false;
                c = t_[p_++];
                if (c == 'u') {
                    if (p_ + 4 > t_.size())
                        return false;
                    c = char(std::strtol(t_.substr(p_, 4).c_str(), nullptr, 16));
                    p_ += 4;
                } else if (c == 'n') {
                    c = '\n';
                }
            }
            s += c;
        }
        return caracter('"');
    }
    bool numero(double& n)
    {
        espacios();
        const char* inicio = t_.c_str() + p_;
        char* fin = nullptr;
        n = std::strtod(inicio, &fin);
        if (fin == inicio)
            return false;
        p_ += std::size_t(fin - inicio);
        return true;
    }
    bool palabra(const char* w)
    {
        espacios();
        const std::string s = w;
        if (t_.compare(p_, s.size(), s) != 0)
            return false;
        p_ += s.size();
        return true;
    }
    template <typename F>
    bool lista(F elemento)
    {
        if (!caracter('['))
            return false;
        if (caracter(']'))
            return true;
        do {
            if (!elemento())
                return false;
        } while (caracter(','));
        return caracter(']');
    }
    bool saltar()
    {
        espacios();
        if (p_ >= t_.size())
            return false;
        std::string s;
        double n = 0;
        switch (t_[p_]) {
        case '"':
            return cadena(s);
        case '[':
            return lista([&] { return saltar(); });
        case '{':
            ++p_;
            if (caracter('}'))
                return true;
            do {
                if (!cadena(s) || !caracter(':') || !saltar())
                    return false;
            } while (caracter(','));
            return caracter('}');
        case 't':
            return palabra("true");
        case 'f':
            return palabra("false");
        case 'n':
            return palabra("null");
        default:
            return numero(n);
        }
    }
    bool enteros(std::vector<int>& v)
    {
        return lista([&] {
            double n = 0;
            const bool leido = numero(n);
            v.push_back(int(n));
            return leido;
        });
    }
    bool control(ControlSonda& c)
    {
        if (!caracter('{'))
            return false;
        do {
            std::string clave;
            if (!cadena(clave) || !caracter(':'))
                return false;
            bool bien = true;
            if (clave == "name") {
                bien = cadena(c.nombre);
            } else if (clave == "kind") {
                bien = cadena(c.tipo);
            } else if (clave == "rect") {
                std::vector<double> r;
                bien = lista([&] {
                    double n = 0;
                    const bool leido = numero(n);
                    r.push_back(n);
                    return leido;
                }) && r.size() == 4;
                if (bien) {
                    c.x = int(r[0]);
                    c.y = int(r[1]);
                    c.ancho = int(r[2]);
                    c.alto = int(r[3]);
                }
            } else if (clave == "visible") {
                c.visible = palabra("true");
                bien = c.visible || palabra("false");
            } else if (clave == "text") {
                std::string s;
                bien = cadena(s);
                c.texto = s;
            } else if (clave == "rows") {
                bien = lista([&] {
                    c.filas.emplace_back();
                    return lista([&] {
                        c.filas.back().emplace_back();
                        return cadena(c.filas.back().back());
                    });
                });
            } else if (clave == "ink") {
                std::vector<int> v;
                bien = enteros(v) && v.size() == 4;
                c.tinta = v;
            } else if (clave == "whole") {
                c.entero = palabra("true");
                bien = c.entero || palabra("false");
            } else if (clave == "columns") {
                bien = lista([&] {
                    std::vector<int> v;
                    const bool leida = enteros(v) && v.size() == 2;
                    if (leida)
                        c.columnas.emplace_back(v[0], v[1]);
                    return leida;
                });
            } else if (clave == "cells") {
                bien = lista([&] {
                    // [row, column, whole, x0, y0, x1, y1]
                    ControlSonda::Celda celda;
                    double n = 0;
                    if (!caracter('[') || !numero(n))
                        return false;
                    celda.fila = int(n);
                    if (!caracter(',') || !numero(n))
                        return false;
                    celda.columna = int(n);
                    if (!caracter(','))
                        return false;
                    celda.entera = palabra("true");
                    if (!celda.entera && !palabra("false"))
                        return false;
                    int* destino[] = {&celda.x0, &celda.y0, &celda.x1, &celda.y1};
                    for (int* d : destino) {
                        if (!caracter(',') || !numero(n))
                            return false;
                        *d = int(n);
                    }
                    c.celdas.push_back(celda);
                    return caracter(']');
                });
            } else if (clave == "selected") {
                bien = lista([&] {
                    double n = 0;
                    const bool leido = numero(n);
                    c.seleccionadas.push_back(int(n));
                    return leido;
                });
            } else {
                bien = saltar();
            }
            if (!bien)
                return false;
        } while (caracter(','));
        return caracter('}');
    }

    const std::string& t_;
    std::size_t p_ = 0;
};

// The game under test. Each test starts it with arrancar and may start it again after it ended; TearDown kills
// what is still running.
class JuegoPrueba : public ::testing::Test {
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
        EXPECT_LE(reintentos, 1) << "clicks tried again in this run";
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

    // Starts the game in the work folder with these variables (besides the registry file's, the probe file's and
    // the automation ones); its standard error goes to a file.
    void arrancar(const std::map<std::string, std::string>& variables)
    {
        inicio = std::chrono::steady_clock::now();
        fs::remove(rutaSonda());
        const std::string precarga = precargaFugas();
        // Without it a sanitized game's leak check at its exit could not name what Mesa keeps.
        EXPECT_TRUE(!RODALIA_COMPILACION_SANITIZADA || !precarga.empty())
            << "a sanitized build starts the game with no GL library or Mesa driver preloaded";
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
            setenv("RODALIA_UI_PROBE", rutaSonda().c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            // The game's leaks are checked at its exit. Mesa's driver would be unloaded by then, and what it keeps
            // could not be named for a suppression: it is loaded from the start, after the sanitizer's runtime,
            // which must come first.
            if (!precarga.empty())
                setenv("LD_PRELOAD", precarga.c_str(), 1);
#ifdef RODALIA_FUENTES
            // Those suppressions and options, also when the tests run without ctest's environment.
            setenv("LSAN_OPTIONS",
                "suppressions=" RODALIA_FUENTES "/tests/display/lsan.supp:" RODALIA_OPCIONES_LSAN, 0);
#endif
            unsetenv("RODALIA_WINDOWED");
            for (const auto& [nombre, valor] : variables)
                setenv(nombre.c_str(), valor.c_str(), 1);
            execl(RODALIA_JUEGO, RODALIA_JUEGO, static_cast<char*>(nullptr));
            _exit(121);
        }
    }

    // For a sanitized build: the sanitizer's runtime where it is a library of its own, as this process has it (g++'s;
    // clang links it into each program), then the GL libraries and Mesa's software driver that are found; empty
    // otherwise.
    static std::string precargaFugas()
    {
#if RODALIA_CON_ASAN
        std::string precarga;
        std::ifstream mapas("/proc/self/maps");
        for (std::string linea; std::getline(mapas, linea) && precarga.empty();) {
            const std::size_t i = linea.find('/');
            if (i != std::string::npos && linea.find("/libasan.so", i) != std::string::npos)
                precarga = linea.substr(i);
        }
        const char* carpetaDri = std::getenv("LIBGL_DRIVERS_PATH");
        std::vector<std::string> carpetas = {"/usr/lib/x86_64-linux-gnu", "/usr/lib64", "/usr/lib"};
        for (const char* lib :
            {"libGLdispatch.so.0", "libGLX_mesa.so.0", "libGL.so.1", "libglapi.so.0", "dri/swrast_dri.so"})
            for (const std::string& c : carpetas) {
                const fs::path ruta = std::string(lib).rfind("dri/", 0) == 0 && carpetaDri != nullptr
                                          ? fs::path(carpetaDri) / "swrast_dri.so"
                                          : fs::path(c) / lib;
                if (fs::exists(ruta)) {
                    precarga += (precarga.empty() ? "" : ":") + ruta.string();
                    break;
                }
            }
        return precarga;
#else
        return "";
#endif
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

    // Finds the game window once shown, gives it the focus and reads its size; its id, empty when it never showed.
    std::string ventana()
    {
        const std::string salida = (tmp / "ventana.txt");
        // The game's start makes and drops windows of its own: the search is tried again within the minute.
        shell(xdotool_prueba::buscarVentana("Rodalia", 60, "--onlyvisible") + "; echo \"$W\" > " + salida);
        std::string id = leerTexto(salida);
        while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
            id.pop_back();
        if (!id.empty()) {
            shell("xdotool windowfocus --sync " + id + " 2>/dev/null; sleep 0.5");
            shell("xdotool getwindowgeometry --shell " + id + " > " + tmp / "geometria.txt");
            std::istringstream geometria(leerTexto(tmp / "geometria.txt"));
            for (std::string linea; std::getline(geometria, linea);) {
                if (linea.rfind("WIDTH=", 0) == 0)
                    anchoVentana = std::atoi(linea.c_str() + 6);
                else if (linea.rfind("HEIGHT=", 0) == 0)
                    altoVentana = std::atoi(linea.c_str() + 7);
            }
        }
        idVentana = id;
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
                if (igualesSinMayusculas(e.path().filename().string(), nombre)) {
                    // A loaded machine can take seconds to write it all: it is read again until it reads whole.
                    for (int intento = 0; intento < 300; ++intento) {
                        if (leerBmp(e.path(), imagen))
                            return true;
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    }
                    return false;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    bool haySetup(const CarpetaTemporal& c) const { return fs::exists(fs::path(c.ruta()) / "setup.ini"); }
    std::string errores() const { return leerTexto(tmp / "stderr.txt"); }

    std::string rutaSonda() const { return tmp / "probe.json"; }
    // The probe file as last written; frame -1 when there is none yet.
    Sonda sonda() const
    {
        Sonda s;
        const std::string texto = leerTexto(rutaSonda());
        if (!LectorJson(texto).sonda(s))
            s = Sonda();
        return s;
    }
    // Waits until the probe says frame is at least n frames past the one it said first; false after the time
    // allowed.
    bool esperarFrames(int n, int segundos = 30)
    {
        const long desde = sonda().frame;
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
        while (std::chrono::steady_clock::now() < fin) {
            if (sonda().frame >= desde + n)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Waits until what the game shows meets the condition, however slowly a loaded machine passes the input on;
    // false after the time allowed.
    bool esperarQue(const std::function<bool()>& hecho, int segundos = 30)
    {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
        while (!hecho()) {
            if (std::chrono::steady_clock::now() >= fin)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }
    // Waits until the probe shows these dialogs over the page; false after the time allowed.
    bool esperarDialogos(const std::vector<std::string>& dialogos, int segundos = 30)
    {
        return esperarQue([&] { return sonda().dialogos == dialogos; }, segundos);
    }
    // The processor time every thread of the game has used so far, in seconds; -1 when it cannot be read (no game).
    double cpuJuego() const
    {
        if (pid <= 0)
            return -1;
        std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
        std::string linea;
        if (!std::getline(f, linea))
            return -1;
        // After the command's name, which is in parentheses and may hold spaces: utime and stime are the 12th and
        // 13th fields that follow.
        const std::size_t fin = linea.rfind(')');
        if (fin == std::string::npos)
            return -1;
        std::istringstream campos(linea.substr(fin + 1));
        std::string campo;
        long utime = 0;
        long stime = 0;
        for (int i = 1; i <= 13 && campos >> campo; ++i) {
            if (i == 12)
                utime = std::stol(campo);
            else if (i == 13)
                stime = std::stol(campo);
        }
        return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
    }
    // Waits until the current screen is this path (any case); the probe of that moment, frame -1 after the time
    // allowed.
    Sonda esperarPantalla(const std::string& ruta, int segundos = 30)
    {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
        while (std::chrono::steady_clock::now() < fin) {
            const Sonda s = sonda();
            if (s.frame >= 0 && igualesSinMayusculas(s.actual, ruta))
                return s;
            // A 3D race on the way to another screen is left with Esc.
            if (s.frame >= 0 && igualesSinMayusculas(s.actual, kSimulador) && !igualesSinMayusculas(ruta, kSimulador))
                dejarCarrera3D();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return Sonda();
    }

    // The window pixel showing the logical screen's point (x, y): the 800 x 600 image is scaled as large as the
    // window allows, aspect kept, and centred.
    std::pair<int, int> enVentana(double x, double y) const
    {
        const double escala = std::min(anchoVentana / 800.0, altoVentana / 600.0);
        const double ox = (anchoVentana - 800.0 * escala) / 2;
        const double oy = (altoVentana - 600.0 * escala) / 2;
        return {int(ox + x * escala), int(oy + y * escala)};
    }
    void moverA(double x, double y)
    {
        const auto [vx, vy] = enVentana(x, y);
        shell("xdotool mousemove --window " + idVentana + " " + std::to_string(vx) + " " + std::to_string(vy));
        esperarFrames(2);
    }
    // A press and a release in the middle of the control of that name the probe shows now, each with frames of
    // its own; false when the probe shows no such visible control.
    bool pulsar(const std::string& nombre, const std::string& tipo = "BOTON")
    {
        const Sonda s = sonda();
        const ControlSonda* c = s.buscar(nombre, tipo);
        if (c == nullptr || !c->visible)
            return false;
        clicEn(c->x + c->ancho / 2.0, c->y + c->alto / 2.0);
        return true;
    }
    // Starts the game and holds Esc through the intro until the start screen is up; false when it never comes.
    bool arrancarHastaInicio(const char* respuesta = "open-cards,open-devices,ok")
    {
        arrancar({{"RODALIA_CONFIG_ANSWER", respuesta}});
        if (ventana().empty())
            return false;
        shell("xdotool keydown Escape");
        const Sonda s = esperarPantalla(kInicio, 120);
        shell("xdotool keyup Escape");
        return s.frame >= 0 && esperarFrames(2);
    }
    // Presses a button of the shown screen and waits for the screen it leads to.
    void ir(const std::string& boton, const char* destino)
    {
        ASSERT_TRUE(pulsar(boton)) << boton << " is not on " << sonda().actual;
        const long soltado = sonda().frame;
        ASSERT_GE(esperarPantalla(destino).frame, 0)
            << boton << " did not lead to " << destino << ", but to " << sonda().actual << " (released by frame "
            << soltado << ", waited to frame " << sonda().frame << ")\n"
            << errores();
        ASSERT_TRUE(esperarFrames(2));
    }
    // The text of the shown control of that name and kind; "<none>" when the probe shows none.
    std::string texto(const char* nombre, const char* tipo = "TEXTO") const
    {
        const Sonda s = sonda();
        const ControlSonda* c = s.buscar(nombre, tipo);
        return c != nullptr ? c->texto.value_or("") : "<none>";
    }
    // A press and a release at the logical screen's point (x, y), each with frames of its own.
    void clicEn(double x, double y)
    {
        moverA(x, y);
        shell("xdotool mousedown 1");
        esperarFrames(2);
        shell("xdotool mouseup 1");
        esperarFrames(2);
    }

    // The input device keeps every press and release until a frame reads it, so a click that the probe does not
    // show taking effect was lost: a fault. A test may still try a click once more in a run (counted here, with
    // the screen and the frame); a second retry fails the test.
    void reintento(const std::string& que)
    {
        ++reintentos;
        const Sonda s = sonda();
        std::printf("retry %d: %s, on %s at frame %ld\n", reintentos, que.c_str(), s.actual.c_str(), s.frame);
        EXPECT_LE(reintentos, 1) << que << ", on " << s.actual << " at frame " << s.frame;
    }
    // A stage with a 3D course is raced in real time: a test that wants only its result leaves the race with Esc, as
    // a player may, and the simulator resolves the stage. Returns at once when the game is not on the race screen.
    void dejarCarrera3D()
    {
        for (int intento = 0; intento < 5 && igualesSinMayusculas(sonda().actual, kSimulador); ++intento) {
            // The race may still be loading; Esc is seen once it runs.
            tecla("Escape");
            for (int n = 0; n < 100 && igualesSinMayusculas(sonda().actual, kSimulador); ++n)
                esperarFrames(1);
        }
        EXPECT_FALSE(igualesSinMayusculas(sonda().actual, kSimulador)) << "Esc did not end the race\n" << errores();
    }
    // Presses the shown button and waits until the probe shows it took effect (another screen, a dialog or the date
    // moved); a failure names the screen, the button and the frames of the press and of the wait's end.
    void pulsarConEfecto(const std::string& boton, int segundos = 60)
    {
        const Sonda antes = sonda();
        const ControlSonda* c = antes.buscar(boton, "BOTON");
        ASSERT_TRUE(c != nullptr && c->visible) << boton << " is not on " << antes.actual;
        const std::string donde = std::to_string(c->x + c->ancho / 2) + "," + std::to_string(c->y + c->alto / 2);
        const std::string fecha = texto("Fecha");
        ASSERT_TRUE(pulsar(boton));
        const long soltado = sonda().frame;
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
        while (std::chrono::steady_clock::now() < fin) {
            const Sonda s = sonda();
            if (s.frame >= 0 && (s.actual != antes.actual || s.dialogos != antes.dialogos || texto("Fecha") != fecha)) {
                esperarFrames(2);
                return dejarCarrera3D();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        FAIL() << "click lost: " << boton << " at " << donde << " on " << antes.actual << ", pressed at frame "
               << antes.frame << " and released by frame " << soltado << ", did nothing by frame " << sonda().frame
               << "\n"
               << errores();
    }

    // Starts the game to the main menu by the start screen's "OK".
    bool arrancarHastaMenu()
    {
        if (!arrancarHastaInicio())
            return false;
        pulsarConEfecto("OK");
        return !::testing::Test::HasFatalFailure() && igualesSinMayusculas(sonda().actual, kMenu) && esperarFrames(2);
    }

    // Starts the game and a new career with the first team, to its main page.
    void arrancarHastaPaginaManager()
    {
        ASSERT_TRUE(arrancarHastaMenu()) << errores();
        ASSERT_NO_FATAL_FAILURE(ir("MainManager", kPartidaNueva));
        ASSERT_TRUE(pulsar("1"));
        ASSERT_TRUE(esperarFrames(3));
        ASSERT_NO_FATAL_FAILURE(ir("Continuar", kMenuManager));
    }

    // The last visible control of that name and kind: a dialog's over its page's.
    static const ControlSonda* ultimo(const Sonda& s, const std::string& nombre, const std::string& tipo)
    {
        const ControlSonda* hallado = nullptr;
        for (const ControlSonda& c : s.controles)
            if (igualesSinMayusculas(c.nombre, nombre) && c.tipo == tipo && c.visible)
                hallado = &c;
        return hallado;
    }
    // A press and a release on the topmost control of that name: in the open dialog when it has one.
    bool pulsarEnDialogo(const std::string& nombre, const std::string& tipo = "BOTON")
    {
        const Sonda s = sonda();
        const ControlSonda* c = ultimo(s, nombre, tipo);
        if (c == nullptr)
            return false;
        clicEn(c->x + c->ancho / 2.0, c->y + c->alto / 2.0);
        return true;
    }
    // The shown list of that name; an empty one when the probe shows none.
    ControlSonda lista(const std::string& nombre) const
    {
        const Sonda s = sonda();
        const ControlSonda* c = ultimo(s, nombre, "MULTI_LISTA");
        return c != nullptr ? *c : ControlSonda();
    }
    std::vector<std::vector<std::string>> filas(const std::string& nombre) const { return lista(nombre).filas; }
    std::vector<int> seleccionadas(const std::string& nombre) const { return lista(nombre).seleccionadas; }
    // A click on the first column of the list's shown row (0 at its top) whose rows are paso pixels apart; false
    // when the list is not shown.
    bool pulsarFila(const std::string& nombre, int fila, int paso)
    {
        const ControlSonda l = lista(nombre);
        if (l.filas.empty() && l.ancho == 0)
            return false;
        clicEn(l.x + 8, l.y + fila * paso + paso / 2.0);
        // A row reports a single click only once the double-click time has passed with no second one.
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        return esperarFrames(2);
    }
    // The list's row alone selected: clicked unless it is so already, since a click on a selected row unselects it.
    // A failure says what the list had selected before the click and after it.
    ::testing::AssertionResult elegirFila(const std::string& nombre, int fila, int paso)
    {
        const Sonda s = sonda();
        const ControlSonda* l = ultimo(s, nombre, "MULTI_LISTA");
        const std::vector<int> antes = l != nullptr ? l->seleccionadas : std::vector<int>();
        if (antes == std::vector<int>{fila})
            return ::testing::AssertionSuccess();
        if (!pulsarFila(nombre, fila, paso))
            return ::testing::AssertionFailure() << nombre << " is not shown";
        // The probe may be written a frame behind the game.
        if (esperarQue([&] { return seleccionadas(nombre) == std::vector<int>{fila}; }, 2))
            return ::testing::AssertionSuccess();
        const ControlSonda despues = lista(nombre);
        return ::testing::AssertionFailure()
               << "row " << fila << " of " << nombre << " clicked at frame " << s.frame << " on " << s.actual
               << ": selected before " << ::testing::PrintToString(antes) << ", after "
               << ::testing::PrintToString(despues.seleccionadas) << " of " << despues.filas.size() << " rows";
    }
    // A switch's state, from the probe's object of that control: 1 lit, 0 not, -1 no such switch.
    int encendido(const std::string& nombre) const
    {
        const std::string t = leerTexto(rutaSonda());
        const std::size_t i = t.find("{\"name\":\"" + nombre + "\",\"kind\":\"SWITCH\"");
        if (i == std::string::npos)
            return -1;
        const std::string o = t.substr(i, t.find("{\"name\":", i + 1) - i);
        if (o.find("\"on\":true") != std::string::npos)
            return 1;
        return o.find("\"on\":false") != std::string::npos ? 0 : -1;
    }
    // Holds a key over frames of its own: one that goes down and up between two frames is not seen.
    void tecla(const std::string& nombre)
    {
        shell("xdotool keydown " + nombre);
        esperarFrames(2);
        shell("xdotool keyup " + nombre);
        esperarFrames(2);
    }
    // Types text into the focused control, a character at a time with frames between.
    void escribir(const std::string& texto)
    {
        shell("xdotool type --delay 80 '" + texto + "'");
        esperarFrames(2);
    }
    // Replaces the name in the open save or load dialog's box with this one (the box comes with a name of its own).
    void escribirNombreDialogo(const std::string& nombre)
    {
        ASSERT_TRUE(pulsarEnDialogo("EditNombre", "EDITBOX"));
        for (int i = 0; i < 40 && !texto("EditNombre", "EDITBOX").empty(); ++i)
            tecla("BackSpace");
        escribir(nombre);
        for (int i = 0; i < 40 && texto("EditNombre", "EDITBOX") != nombre; ++i)
            ASSERT_TRUE(esperarFrames(3));
        ASSERT_EQ(texto("EditNombre", "EDITBOX"), nombre);
    }
    // The header's date, day-month-year, as yyyymmdd; 0 when it reads otherwise.
    int fechaCabecera() const
    {
        int d = 0, m = 0, a = 0;
        return std::sscanf(texto("Fecha").c_str(), "%d-%d-%d", &d, &m, &a) == 3 ? a * 10000 + m * 100 + d : 0;
    }

    CarpetaTemporal tmp;
    CarpetaTemporal instalacion;
    CarpetaTemporal trabajo;
    pid_t pid = -1;
    std::chrono::steady_clock::time_point inicio;
    std::string idVentana;
    int anchoVentana = 800;
    int altoVentana = 600;
    int reintentos = 0;
};

} // namespace juego_prueba
