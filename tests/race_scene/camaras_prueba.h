#pragma once
// What the race cameras' tests share: a script read from text, a subject that stands where the test puts it, a race
// of riders and groups the test lays out, and a one-piece straight course (two segments of 1000 points; point k of
// row f at (50 f, 0, 50 k), every road angle 0) with a bank on its left (slope code 3), a flat field on its right
// and the objects the test places, loaded headless with its placed pieces for the line of sight.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/script.h"
#include "fichero_memoria.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_scene/cameras/camaras_carrera.h"
#include "race_scene/cameras/posicion_carretera.h"
#include "race_scene/scenery/dibujo_recorrido.h"
#include "race_scene/scenery/recursos_motor.h"
#include "recorrido_prueba.h"
#include "recorrido_recto.h"

namespace camaras_prueba {

inline CNodoScript script(const std::string& texto)
{
    CFicheroMemoria f(texto);
    return leerScript(&f);
}

// A subject that reports what the test sets and counts how often the camera asks.
class SujetoFalso : public CControladorCamara {
public:
    explicit SujetoFalso(int tipo = kControladorMeta, int valor = 0) : CControladorCamara(valor, tipo) {}
    PosicionCarretera getPosicion(CVector3D& a, CVector3D& g, float&, float&) override
    {
        ++llamadas;
        a = ancla;
        g = angulos;
        return posicion;
    }
    float getVelocidad() override { return velocidad; }
    bool pedirCambio(int& c, int& v) override
    {
        ++preguntas;
        if (!pide)
            return false;
        c = cambio;
        v = valorCambio;
        return true;
    }

    PosicionCarretera posicion;
    CVector3D ancla, angulos;
    float velocidad = 0.0f;
    int llamadas = 0;
    int preguntas = 0;
    bool pide = false;
    int cambio = 0, valorCambio = 0;
};

// Riders by number and groups by index, as the test lays them out.
class CarreraFalsa : public CCarreraCamaras {
public:
    struct Ciclista {
        PosicionCarretera posicion;
        bool enCarrera = true;
        float velocidad = 0.0f;
    };
    struct Grupo {
        int id = 0;
        float velocidad = 0.0f;
        std::vector<int> miembros;
    };
    std::vector<Ciclista> ciclistas;
    std::vector<Grupo> grupos;

    int numCiclistas() override { return static_cast<int>(ciclistas.size()); }
    PosicionCarretera posicionCiclista(int n) override { return ciclistas.at(std::size_t(n)).posicion; }
    bool ciclistaEnCarrera(int n) override { return ciclistas.at(std::size_t(n)).enCarrera; }
    float velocidadCiclista(int n) override { return ciclistas.at(std::size_t(n)).velocidad; }
    int numGrupos() override { return static_cast<int>(grupos.size()); }
    int idGrupo(int i) override { return grupos.at(std::size_t(i)).id; }
    float velocidadGrupo(int i) override { return grupos.at(std::size_t(i)).velocidad; }
    void miembrosGrupo(int i, std::vector<int>& n) override { n = grupos.at(std::size_t(i)).miembros; }

    // A rider at (segment, point) on row 6.
    int agregar(int segmento, int punto, int carril = kFilaCentral)
    {
        Ciclista c;
        c.posicion.segmento = segmento;
        c.posicion.punto = punto;
        c.posicion.carril = carril;
        ciclistas.push_back(c);
        return static_cast<int>(ciclistas.size()) - 1;
    }
};

inline PosicionCarretera lugar(int segmento, int punto, int carril = kFilaCentral, float fp = 0.0f, float fc = 0.0f)
{
    PosicionCarretera p;
    p.segmento = segmento;
    p.punto = punto;
    p.carril = carril;
    p.fraccionPunto = fp;
    p.fraccionCarril = fc;
    return p;
}

// The course's checkpoints: the start at 50, two more at 150 and 170, the finish at 1500 (segment 1, point 500).
inline const int kMetas[4][2] = {{SALIDA, 50}, {SPRINT_ESPECIAL, 150}, {PUNTO_DE_CRONOMETRAJE, 170}, {LLEGADA, 1500}};

// A mesh named nombre, one box from a to b, into gfx/geometria/<fichero>.geo.
inline void geometria(const CarpetaTemporal& tmp, const std::string& fichero, const std::string& nombre,
    const CVector3D& a, const CVector3D& b)
{
    sesion_prueba::geometriaCaja(tmp, fichero, a, b, CColorVertice{}, false, nombre);
}

class CursoCamaras {
public:
    // Objects: (catalogue id, place relative to the piece); id 3 is a wall 40 wide, 500 high and as long as the
    // road, at x 0..40 from its place; id 2 is the same wall named as a lamp, which cameras look through.
    explicit CursoCamaras(const std::vector<std::pair<int, CVector3D>>& objetos = {},
        std::function<float(int punto)> rumbo = nullptr)
    {
        recorrido_prueba::escribirMundo(tmp);
        tmp.escribir("gfx/geometria/recta.map", recorrido_prueba::bytesDe([&rumbo](CFlujo& f) {
            escribirFicheroCarretera(f, {{1000, 0.0f, 0.0f}, {1000, 0.0f, 0.0f}}, rejilla(rumbo));
        }));
        geometria(tmp, "recta", "recta", CVector3D(0, 0, -1000), CVector3D(600, 10, 100000));
        geometria(tmp, "prado", "prado", CVector3D(-20000, -10, -1000), CVector3D(0, 0, 100000));
        geometria(tmp, "bosque", "bosque", CVector3D(600, -10, -1000), CVector3D(20000, 0, 100000));
        geometria(tmp, "valla", "valla", CVector3D(0, 0, -1000), CVector3D(40, 500, 100000));
        geometria(tmp, "farola", "OEFAROLA", CVector3D(0, 0, -1000), CVector3D(40, 500, 100000));
        geometria(tmp, "cielo", "cielo", CVector3D(-1000, -1000, -1000), CVector3D(1000, 1000, 1000));
        // The straight fixture's first piece alone, with the objects and checkpoints asked for.
        RecorridoFichero r = sesion_prueba::recorridoRecto();
        r.piezas.resize(1);
        for (const auto& [id, lugar] : objetos)
            r.piezas[0].objetos.push_back({id, lugar, CVector3D(), {-1}});
        r.metas.clear();
        for (const auto& m : kMetas)
            r.metas.push_back({m[0], 0, m[1]});
        tmp.escribir("pistas/camaras.bin", recorrido_prueba::binarioPrueba(r));
        EXPECT_TRUE(recorrido.cargar("pistas/camaras.bin", true, recursos)) << recorrido.getError();
        dibujo = std::make_unique<CDibujoRecorrido>(recorrido, recursos);
        entornoCamaras().recorrido = &recorrido;
        entornoCamaras().escena = dibujo.get();
    }
    ~CursoCamaras()
    {
        entornoCamaras() = EntornoCamaras();
        dibujo.reset();
        recorrido.liberar(recursos);
        CSistemaFicheros::cerrarTodo();
    }

    // Every angle 0 but the heading, when rumbo gives one by point.
    static RejillaCarretera rejilla(const std::function<float(int)>& rumbo)
    {
        RejillaCarretera r;
        r.filas = 13;
        r.columnas = 2000;
        r.numPuntos = 13 * 2000;
        auto p = std::make_shared<std::vector<CVector3D>>();
        auto a = std::make_shared<std::vector<CVector3D>>();
        for (int f = 0; f < 13; ++f)
            for (int k = 0; k < 2000; ++k) {
                p->emplace_back(50.0f * f, 0.0f, 50.0f * k);
                a->emplace_back(0.0f, rumbo ? rumbo(k) : 0.0f, 0.0f);
            }
        r.puntos = p;
        r.angulos = a;
        return r;
    }

    CarpetaTemporal tmp;
    CRecursosMotor recursos;
    CRecorrido3D recorrido;
    std::unique_ptr<CDibujoRecorrido> dibujo;
};

} // namespace camaras_prueba
