#pragma once
// Helpers shared by the harnesses that draw: blank pictures in the scratch folder, the recording graphics layer
// with an 800 x 600 screen and the texture manager, the GUI system over them, and mouse messages.
#include "core/fichero.h"
#include "core/sistema_ficheros.h"
#include "engine/dispositivo_entrada.h"
#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"
#include "engine/ficheros_imagen.h"
#include "engine/gestor_fuentes.h"
#include "engine/gestor_texturas.h"
#include "engine/imagen.h"
#include "engine/tabla_buffers.h"
#include "gui/gestor_controles.h"
#include "platform/capa_grabadora.h"
#include "platform/mensajes.h"
#include "platform/reloj.h"

#include "fuzz_comun.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace fuzz {

// A blank TGA picture of that size in the scratch folder.
inline void escribirImagen(const std::string& nombre, int ancho, int alto)
{
    CImagen imagen;
    if (!imagen.crear({ancho, alto, 0, FORMATO_A8R8G8B8}))
        std::abort();
    CFicheroDisco f;
    if (!f.abrir((carpeta() + nombre).c_str(), false, true) || !escribirTGA(f, imagen))
        std::abort();
}

// The render device on the recording layer, full screen at 800 x 600, and the texture manager.
inline void prepararPantalla()
{
    crearDispositivoRender(false, std::make_unique<plataforma::CapaGrabadora>());
    const CListaTarjetas lista(true);
    if (!getDispositivoRender()->iniciarPantallaCompleta(
            nullptr, lista.get(0), lista.get(0).dispositivos[0], CModoVideo(800, 600, 32)))
        std::abort();
    crearGestorTexturas(0);
}

// For the 3D objects, once: the scratch folder as "./" (also a folder of textures), the screen, the texture manager,
// the buffer table and the frame statistics.
inline void prepararObjetos3D()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz(carpeta().c_str(), "./");
    prepararPantalla();
    getGestorTexturas()->agregarRuta("./");
    crearTablaBuffers();
    crearEstadisticas();
}

// The GUI system on the manual clock, with the scratch folder as "./", the pictures "letras.tga" and "a.tga", the
// font "Ocr10.dat" of that text and the input device fed window messages. Never destroyed: it outlives every input.
inline CGestorControles* prepararGui(const char* fuente)
{
    plataforma::fijarRelojManual(0);
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz(carpeta().c_str(), "./");
    escribirImagen("letras.tga", 32, 32);
    escribirImagen("a.tga", 32, 32);
    escribir("Ocr10.dat", fuente);
    prepararPantalla();
    getGestorTexturas()->agregarRuta("./");
    crearDispositivoEntrada(kEntradaMensajes, nullptr);
    CGestorFuentes::crear();
    CGestorFuentes::agregarRuta("./");
    return new CGestorControles();
}

inline void raton(unsigned mensaje, int x, int y)
{
    getDispositivoEntrada()->procesarMensaje(mensaje, 0, plataforma::empaquetarPalabras(x, y));
}

// Pointer steps of the frames a harness runs: x, y, left button held. Across the screen with a click and a press
// that ends at the far corner.
constexpr int kPasosRaton[][3] = {{5, 5, 0}, {150, 120, 0}, {150, 120, 1}, {150, 120, 0}, {400, 300, 1}, {799, 599, 0}};

} // namespace fuzz
