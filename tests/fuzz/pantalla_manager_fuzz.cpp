// The manager screens' script reading on any bytes: the input is a screen script, the control styles, the shared
// controls and the interface sounds, split at NUL bytes. Two screens share the script's path; the first is built,
// lives through frames of mouse input and is built again, and everything goes with the screen manager's shut-down,
// leaving no group behind.
#include "gui/gestor_controles.h"
#include "manager_ui/gestor_pantallas.h"
#include "manager_ui/pantallas/pantallas_simples.h"
#include "platform/mensajes.h"
#include "platform/reloj.h"

#include "fuzz_grafico.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

const char* const kFuente = "[FUENTE:fuente] {\n [TEXTURAS:lista] {\n  [t0:textura] {\n textura = letras.tga\n }\n }\n"
                            " [LETRAS:lista] {\n  altura = 0\n  corr_v = 0\n"
                            "  [l0:letra] {\n ascii = 97\n textura = 0\n u1 = 0\n v1 = 0\n u2 = 8\n v2 = 10\n"
                            " widthA = 1\n widthB = 8\n widthC = 1\n heightA = 0\n }\n }\n}\n";

const char* const kPantalla = "scripts/manager/s.sb";
const char* const kFicheros[] = {"s.sb", "DefControles.sb", "CommonControls.sb", "Sonidos.sb"};

CGestorControles* preparar()
{
    CGestorControles* gui = fuzz::prepararGui(kFuente);
    ::mkdir((fuzz::carpeta() + "manager").c_str(), 0700);
    CSistemaFicheros::agregarRaiz((fuzz::carpeta() + "manager/").c_str(), "scripts/manager/");
    fuzz::escribir("redonda.dat", kFuente);
    return gui;
}

void frames(CGestorPantallas& gestor, CGestorControles* gui, std::uint32_t& ms)
{
    for (const auto& p : fuzz::kPasosRaton) {
        plataforma::fijarRelojManual(ms += 150);
        fuzz::raton(plataforma::WM_MOUSEMOVE, p[0], p[1]);
        fuzz::raton(p[2] ? plataforma::WM_LBUTTONDOWN : plataforma::WM_LBUTTONUP, p[0], p[1]);
        gui->actualizar();
        gestor.dibujar();
        gestor.dibujarDespues();
        gui->dibujar();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    static CGestorControles* gui = preparar();
    const std::string_view bytes(reinterpret_cast<const char*>(datos), tamano);
    std::size_t inicio = 0;
    for (const char* nombre : kFicheros) {
        const std::size_t fin = std::min(bytes.find('\0', inicio), bytes.size());
        fuzz::escribir(
            std::string("manager/") + nombre, inicio <= bytes.size() ? bytes.substr(inicio, fin - inicio) : "");
        inicio = fin + 1;
    }
    std::vector<int> grupos;
    {
        CGestorPantallas gestor(nullptr);
        gestor.inicializar(
            "scripts/manager/DefControles.sb", "scripts/manager/CommonControls.sb", "scripts/manager/Sonidos.sb");
        gestor.registrarPantalla(std::make_unique<CPantallaCreditos>(), kPantalla);
        gestor.registrarPantalla(std::make_unique<CPantallaAgradece>(), "SCRIPTS/MANAGER/S.SB");
        std::uint32_t ms = 0;
        gestor.dibujar();
        frames(gestor, gui, ms);
        // Both screens of the path, the second built while the first is shown, then the first again.
        gestor.irA(kPantalla);
        frames(gestor, gui, ms);
        gestor.abrirDialogo(kPantalla, 1, 2);
        gestor.cerrarDialogo(3);
        frames(gestor, gui, ms);
        for (int i = 0; i < gestor.numRegistros(); ++i)
            grupos.push_back(gestor.getRegistro(i).grupo);
        gestor.liberar();
    }
    for (int g : grupos)
        fuzz::exigir(g == -1 || gui->buscarGrupo(g) == nullptr, "the screen manager leaves no group behind");
    fuzz::exigir(gui->getMostrados().empty(), "no group stays shown");
    return 0;
}
