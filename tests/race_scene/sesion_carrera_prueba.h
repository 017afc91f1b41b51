#pragma once
// The race driver's headless surroundings: the GUI system built by the frame scheduler over the recording render
// device, a small font, loading texts, the race's GUI definition script, and a straight fixture course of two pieces
// (4000 road points, start at point 50, finish at point 3500) with ground, road and sky geometries, raced by the
// real race AI with the install folder's tuning and two teams of three riders.
#include <iostream>
#include <memory>
#include <string>

#include "../gui/entorno_controles.h"
#include "core/tabla_textos.h"
#include "engine/tabla_buffers.h"
#include "fixtures_ia.h"
#include "frame/gestor_entrada.h"
#include "gui/gestor_controles.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_scene/driver/sesion_carrera.h"
#include "race_scene/provisionales.h"
#include "recorrido_prueba.h"
#include "tools/autor_3d.h"

namespace sesion_prueba {

// A race context whose stage is raced on that course file.
class ContextoConRecorrido : public CContextoPrueba {
public:
    ContextoConRecorrido(CContextoPrueba c, std::string f) : CContextoPrueba(std::move(c)), fichero(std::move(f)) {}
    const std::string& getSimulador() const override { return fichero; }
    std::string fichero;
};

inline void geometriaCaja(const CarpetaTemporal& tmp, const std::string& nombre, const CVector3D& a, const CVector3D& b)
{
    CAutorNodo nodo;
    CAutorMalla m(nombre, CAutorMalla::Formato::Colores);
    m.caja(a, b, CColorVertice{0.3f, 0.6f, 0.3f});
    nodo.agregar(m.construir());
    ASSERT_TRUE(nodo.escribirFichero((tmp / ("gfx/geometria/" + nombre + ".geo")).c_str()));
}

// Two pieces of one straight road of two 1000-point segments; points 50 units apart along z, rows 50 apart in x.
inline RecorridoFichero recorridoRecto()
{
    RecorridoFichero r;
    r.cielo = "cielo";
    RecorridoFichero::Pieza p;
    p.carretera = 7;
    p.partes[0] = {1, {}};
    p.partes[1] = {2, {}};
    RecorridoFichero::Pieza q = p;
    q.z = 1;
    r.piezas = {p, q};
    r.metas = {{SALIDA, 0, 50}, {LLEGADA, 1, 1500}};
    return r;
}

inline void escribirRecorridoRecto(const CarpetaTemporal& tmp)
{
    recorrido_prueba::escribirMundo(tmp);
    tmp.escribir("gfx/geometria/recta.map", recorrido_prueba::bytesDe([](CFlujo& f) {
        escribirFicheroCarretera(f, {{1000, 0.0f, 0.0f}, {1000, 0.0f, 0.0f}},
            recorrido_prueba::rejillaPrueba(2000, [](int fila, int k) { return CVector3D(50.0f * fila, 0.0f, 50.0f * k); }));
    }));
    geometriaCaja(tmp, "recta", CVector3D(0, 0, 0), CVector3D(600, 10, 100000));
    geometriaCaja(tmp, "prado", CVector3D(-20000, -10, 0), CVector3D(0, 0, 100000));
    geometriaCaja(tmp, "bosque", CVector3D(600, -10, 0), CVector3D(20000, 0, 100000));
    geometriaCaja(tmp, "cielo", CVector3D(-1000, -1000, -1000), CVector3D(1000, 1000, 1000));
    tmp.escribir("pistas/recta.bin", recorrido_prueba::binarioPrueba(recorridoRecto()));
}

class EntornoSesion : public entorno_gui::EntornoGui {
protected:
    void SetUp() override
    {
        EntornoGui::SetUp();
        crearTablaBuffers();
        escribirRecorridoRecto(tmp);
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz(tmp.ruta().c_str(), "./"));
        tmp.escribir("scripts/controles/recursos.dat",
            "[GLOBAL:global]\n{\n  font = redonda.dat\n}\n[GRUPOS:grupos]\n{\n}\n");
        tmp.escribir("Strings.txt", "CAR1 a\nCAR2 ab\nCAR3 abb\n");
        ASSERT_TRUE(CTablaTextos::cargar((tmp / "Strings.txt").c_str()));
        tmp.escribir("fonts/redonda.tga", entorno_gui::tga32(64, 32, 0xFFFFFFFF));
        tmp.escribir("fonts/redonda.dat", entorno_gui::fuenteRedonda());
        CGestorFuentes::crear();
        CGestorFuentes::agregarRuta("./fonts/");
        ASSERT_EQ(CGestorFuentes::cargarFuente("redonda.dat"), 0);
        conectarServicioGui();
        ASSERT_TRUE(crearGestorEntrada());
        CMotorIA::fijarSemillas(1234, 5678);
        CInterfazCarreraProvisional::setObservador([this](const std::string& l) { hud.push_back(l); });
    }
    void TearDown() override
    {
        CInterfazCarreraProvisional::setObservador(nullptr);
        sesion.reset();
        motorIA().liberar();
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
        destruirGestorEntrada();
        desconectarServicioGui();
        CGestorFuentes::liberar();
        CTablaTextos::liberar();
        liberarTablaBuffers();
        EntornoGui::TearDown();
    }

    bool arrancar(const std::string& fichero = "pistas/recta.bin", bool comentarios = true)
    {
        contexto = std::make_unique<ContextoConRecorrido>(contextoDosEquipos(3), fichero);
        sesion = std::make_unique<CSesionCarrera>(true, comentarios);
        // What the start reported goes on to any hook the test installed, and shows when the start fails.
        std::vector<std::string> textos;
        GanchoError anterior;
        anterior = instalarGanchoError([&](std::string_view t) {
            textos.emplace_back(t);
            if (anterior)
                anterior(t);
        });
        const bool bien = sesion->iniciar(RODALIA_INSTALL_DIR, contexto.get(), true, true);
        instalarGanchoError(anterior);
        for (const std::string& t : textos)
            if (!bien)
                std::cerr << fichero << ": " << t << "\n";
        return bien;
    }

    std::unique_ptr<ContextoConRecorrido> contexto;
    std::unique_ptr<CSesionCarrera> sesion;
    std::vector<std::string> hud;
};

} // namespace sesion_prueba
