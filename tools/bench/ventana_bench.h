#pragma once
// The window of the render benchmarks: 800 x 600, shown, with the process's render device started in it on OpenGL.
#include <cstdlib>
#include <string>

#include "engine/dispositivo_render.h"
#include "engine/tarjetas_video.h"
#include "platform/capa_diferida.h"
#include "platform/ventana.h"

namespace ventana_bench {

// Every frame drawn and shown at once, unpaced: the benchmarks measure the drawing.
inline void sinLimite()
{
    setenv(plataforma::kVariableSinLimite, "1", 1);
}

inline plataforma::ResultadoMensaje procedimiento(
    plataforma::Ventana* v, unsigned m, plataforma::ParamW w, plataforma::ParamL l)
{
    return plataforma::procesarPorDefecto(v, m, w, l);
}

// The device, or null with error saying why (no display, or a device that does not start).
inline CDispositivoRender* abrir(const char* titulo, plataforma::Ventana*& ventana, std::string& error)
{
    sinLimite();
    ventana = plataforma::crearVentana(titulo, 800, 600, procedimiento);
    if (ventana == nullptr) {
        error = "no display: run it under xvfb-run -a";
        return nullptr;
    }
    plataforma::mostrarVentana(ventana, true);
    const CListaTarjetas tarjetas(true);
    crearDispositivoRender(false);
    CDispositivoRender* d = getDispositivoRender();
    if (!d->iniciarVentana(ventana, tarjetas.get(0), tarjetas.get(0).dispositivos[0],
            plataforma::rectanguloClientePantalla(ventana))) {
        error = "the render device did not start";
        return nullptr;
    }
    return d;
}

// The device released and the window destroyed.
inline void cerrar(plataforma::Ventana*& ventana)
{
    liberarDispositivoRender();
    if (ventana != nullptr)
        plataforma::destruirVentana(ventana);
    ventana = nullptr;
}

} // namespace ventana_bench
