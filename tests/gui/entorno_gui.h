#pragma once
// The GUI's headless surroundings: the file layer in a temporary folder, the render device on a recording layer
// that also keeps every vertex drawn, the texture manager, the input device fed window messages, the manual clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "carpeta_temporal.h"
#include "core/sistema_ficheros.h"
#include "engine/dispositivo_entrada.h"
#include "engine/dispositivo_render.h"
#include "engine/gestor_texturas.h"
#include "engine/tarjetas_video.h"
#include "platform/capa_grabadora.h"
#include "platform/mensajes.h"
#include "platform/reloj.h"
#include "platform/ventana.h"

namespace entorno_gui {

// One draw call with its vertices.
struct Dibujo {
    plataforma::Primitiva primitiva;
    std::vector<plataforma::VerticeTL> vertices;
    int textura; // bound to stage 0 at the draw, -1 none
};

class CapaConVertices : public plataforma::CapaGrabadora {
public:
    void dibujar(plataforma::Primitiva primitiva, plataforma::FormatoVertice formato, const void* vertices,
        unsigned numVertices) override
    {
        if (formato == plataforma::FormatoVertice::TL) {
            const auto* v = static_cast<const plataforma::VerticeTL*>(vertices);
            dibujos.push_back(Dibujo{primitiva, {v, v + numVertices}, texturaActual()});
        }
        CapaGrabadora::dibujar(primitiva, formato, vertices, numVertices);
    }
    // An indexed draw of screen-space vertices (the device's text) keeps its vertices, four a quad.
    void dibujarIndexado(plataforma::Primitiva primitiva, plataforma::FormatoVertice formato, const void* vertices,
        unsigned numVertices, const std::uint16_t* indices, unsigned numIndices) override
    {
        if (formato == plataforma::FormatoVertice::TL) {
            const auto* v = static_cast<const plataforma::VerticeTL*>(vertices);
            dibujos.push_back(Dibujo{primitiva, {v, v + numVertices}, texturaActual()});
        }
        CapaGrabadora::dibujarIndexado(primitiva, formato, vertices, numVertices, indices, numIndices);
    }
    std::vector<Dibujo> dibujos;
};

// An uncompressed 32-bit TGA, rows from the top.
inline std::string tga32(int ancho, int alto, std::uint32_t argb)
{
    std::string s(18, '\0');
    s[2] = 2;
    s[12] = char(ancho & 0xFF);
    s[13] = char(ancho >> 8);
    s[14] = char(alto & 0xFF);
    s[15] = char(alto >> 8);
    s[16] = 32;
    s[17] = 0x28;
    for (int i = 0; i < ancho * alto; ++i)
        for (int b = 0; b < 4; ++b)
            s += char((argb >> (8 * b)) & 0xFF);
    return s;
}

class EntornoGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        plataforma::fijarRelojManual(0);
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz(tmp.ruta().c_str(), "./"));
        auto capa = std::make_unique<CapaConVertices>();
        grabadora = capa.get();
        ASSERT_TRUE(crearDispositivoRender(false, std::move(capa)));
        ASSERT_TRUE(getDispositivoRender()->iniciarPantallaCompleta(nullptr, CListaTarjetas(true).get(0),
            CListaTarjetas(true).get(0).dispositivos[0], CModoVideo(800, 600, 32)));
        ASSERT_TRUE(crearGestorTexturas(0));
        getGestorTexturas()->agregarRuta("./");
        ASSERT_NE(crearDispositivoEntrada(kEntradaMensajes, nullptr), nullptr);
        grabadora->dibujos.clear();
    }
    void TearDown() override
    {
        liberarDispositivoEntrada();
        liberarGestorTexturas();
        liberarDispositivoRender();
        CSistemaFicheros::cerrarTodo();
        plataforma::usarRelojReal();
    }

    // A message made now, by the manual clock.
    static void mensaje(unsigned m, plataforma::ParamW w = 0, plataforma::ParamL l = 0)
    {
        mensajeEn(plataforma::tiempoMs(), m, w, l);
    }
    // A message the player made at that time, whenever the frame takes it.
    static void mensajeEn(std::uint32_t tiempo, unsigned m, plataforma::ParamW w = 0, plataforma::ParamL l = 0)
    {
        plataforma::fijarTiempoMensaje(tiempo);
        getDispositivoEntrada()->procesarMensaje(m, w, l);
    }
    static void moverRaton(int x, int y)
    {
        mensaje(plataforma::WM_MOUSEMOVE, 0, plataforma::empaquetarPalabras(x, y));
    }
    // The mouse at (x, y) with the left button as given: a button message follows the move when the button
    // changes, so the frame's last input message is a mouse message either way.
    void raton(int x, int y, bool boton)
    {
        moverRaton(x, y);
        if (boton != boton_)
            mensaje(boton ? plataforma::WM_LBUTTONDOWN : plataforma::WM_LBUTTONUP, 0,
                plataforma::empaquetarPalabras(x, y));
        boton_ = boton;
    }
    // A keyboard message only: the frame has no mouse activity.
    static void sinRaton() { mensaje(plataforma::WM_KEYUP, 'A', 0); }

    CarpetaTemporal tmp;
    CapaConVertices* grabadora = nullptr;
    bool boton_ = false;
};

} // namespace entorno_gui
