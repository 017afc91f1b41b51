// The GUI definition script reader and control factory on any bytes, over the recording graphics layer with a small
// font and a picture at hand: a script is read or refused (0 or 1), whatever it builds survives a few frames of
// mouse input, tooltips and ticks, and goes again with the groups.
#include "core/fichero.h"
#include "core/sistema_ficheros.h"
#include "engine/dispositivo_entrada.h"
#include "engine/dispositivo_render.h"
#include "engine/ficheros_imagen.h"
#include "engine/gestor_fuentes.h"
#include "engine/gestor_texturas.h"
#include "engine/imagen.h"
#include "gui/gestor_controles.h"
#include "platform/capa_grabadora.h"
#include "platform/mensajes.h"
#include "platform/reloj.h"

#include "fuzz_comun.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

const char* const kFuente = "[FUENTE:fuente] {\n [TEXTURAS:lista] {\n  [t0:textura] {\n textura = letras.tga\n }\n }\n"
                            " [LETRAS:lista] {\n  altura = 0\n  corr_v = 0\n"
                            "  [l0:letra] {\n ascii = 97\n textura = 0\n u1 = 0\n v1 = 0\n u2 = 8\n v2 = 10\n"
                            " widthA = 1\n widthB = 8\n widthC = 1\n heightA = 0\n }\n"
                            "  [l1:letra] {\n ascii = 32\n textura = 0\n u1 = 8\n v1 = 0\n u2 = 13\n v2 = 10\n"
                            " widthA = 0\n widthB = 5\n widthC = 0\n heightA = 0\n }\n"
                            "  [l2:letra] {\n ascii = 95\n textura = 0\n u1 = 16\n v1 = 0\n u2 = 24\n v2 = 2\n"
                            " widthA = 0\n widthB = 8\n widthC = 0\n heightA = 9\n }\n }\n}\n";

void escribirImagen(const std::string& nombre, int lado)
{
    CImagen imagen;
    if (!imagen.crear({lado, lado, 0, FORMATO_A8R8G8B8}))
        std::abort();
    CFicheroDisco f;
    if (!f.abrir((fuzz::carpeta() + nombre).c_str(), false, true) || !escribirTGA(f, imagen))
        std::abort();
}

CGestorControles* preparar()
{
    plataforma::fijarRelojManual(0);
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz(fuzz::carpeta().c_str(), "./");
    escribirImagen("letras.tga", 32);
    escribirImagen("a.tga", 32);
    fuzz::escribir("Ocr10.dat", kFuente);
    crearDispositivoRender(false, std::make_unique<plataforma::CapaGrabadora>());
    const CListaTarjetas lista(true);
    if (!getDispositivoRender()->iniciarPantallaCompleta(
            nullptr, lista.get(0), lista.get(0).dispositivos[0], CModoVideo(800, 600, 32)))
        std::abort();
    crearGestorTexturas(0);
    getGestorTexturas()->agregarRuta("./");
    crearDispositivoEntrada(kEntradaMensajes, nullptr);
    CGestorFuentes::crear();
    CGestorFuentes::agregarRuta("./");
    // Never destroyed: it outlives every input.
    return new CGestorControles();
}

void raton(unsigned mensaje, int x, int y)
{
    getDispositivoEntrada()->procesarMensaje(mensaje, 0, plataforma::empaquetarPalabras(x, y));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    static CGestorControles* gui = preparar();
    fuzz::escribir("def.txt", std::string_view(reinterpret_cast<const char*>(datos), tamano));
    const int resultado = gui->cargarDefinicion("./def.txt");
    fuzz::exigir(resultado == 0 || resultado == 1, "the reader answers 0 or 1");
    for (int id = -2; id < 40; ++id)
        gui->mostrarGrupo(id);
    gui->mostrarGrupo(10000);
    // Across the screen with a click, then a key held for the shortcuts and ticks.
    const int pasos[][3] = {{5, 5, 0}, {150, 120, 0}, {150, 120, 1}, {150, 120, 0}, {400, 300, 1}, {799, 599, 0}};
    std::uint32_t ms = 0;
    for (const auto& p : pasos) {
        plataforma::fijarRelojManual(ms += 150);
        raton(plataforma::WM_MOUSEMOVE, p[0], p[1]);
        raton(p[2] ? plataforma::WM_LBUTTONDOWN : plataforma::WM_LBUTTONUP, p[0], p[1]);
        gui->actualizar();
        gui->dibujar();
    }
    gui->destruirTodo();
    return 0;
}
