// The riders' animation library and the animation choice: the rider file's animations section (bodies and the five
// bike objects by name, speeds, transitions, what is refused), the choice table at every boundary of the AI's
// thresholds, the queue along the transition graph, the playback clock and the first random phases.
#include <gtest/gtest.h>

#include <string>

#include "ciclistas_prueba.h"
#include "core/propiedades.h"
#include "fichero_memoria.h"
#include "race_scene/riders/biblioteca_animaciones.h"

namespace {

using ciclistas_prueba::CiclistasTest;

CInstantaneaCiclista instantanea(float g, float v, float e, float energia)
{
    CInstantaneaCiclista s;
    s.pendiente = g;
    s.velocidadGrupo = v;
    s.esfuerzo = e;
    // The snapshot carries fatigue, the share of the energy spent.
    s.cansancio = 100.0f - energia;
    return s;
}

TEST(EleccionAnimacion, TheTableAtEveryBoundary)
{
    struct Caso {
        float g, v, e, p;
        int t;
    };
    // Fresh: e >= 1.5 and p >= 50; spent: e < 1.5 and p < 50.
    const Caso casos[] = {
        {-0.01f, 20, 2, 80, 10},
        {-5, 60, 1, 10, 10},
        // Flat (0 to 6): slow riders pedal easily; fast ones hard unless spent.
        {0, 35, 2, 80, 1},
        {0, 35.01f, 2, 80, 0},
        {6, 35.01f, 2, 80, 0},
        {6, 35.01f, 1.49f, 49.9f, 1},
        {6, 35.01f, 1.5f, 49.9f, 0},
        {6, 35.01f, 1.49f, 50, 0},
        // Climbing (above 6 to 10), slow: the four corners of effort and energy.
        {6.01f, 35, 1.49f, 49.9f, 3},
        {10, 35, 1.49f, 50, 2},
        {10, 35, 1.5f, 49.9f, 7},
        {10, 35, 1.5f, 50, 6},
        // Climbing fast.
        {10, 35.01f, 1.49f, 49.9f, 5},
        {10, 35.01f, 1.5f, 49.9f, 4},
        // Steep (above 10).
        {10.01f, 35.01f, 2, 80, 7},
        {10.01f, 35, 1.49f, 49.9f, 7},
        {10.01f, 35, 1.49f, 50, 6},
        {20, 10, 3, 20, 6},
    };
    const TUmbralesEstado umbrales;
    for (const Caso& c : casos)
        EXPECT_EQ(animacionObjetivo(instantanea(c.g, c.v, c.e, c.p), umbrales), c.t)
            << "g " << c.g << " v " << c.v << " e " << c.e << " p " << c.p;
    // A changed threshold moves the boundary: with "st_" normal speed 40, 38 km/h on the flat is easy pedalling.
    TUmbralesEstado lentos;
    lentos.velocidadNormal = 40;
    EXPECT_EQ(animacionObjetivo(instantanea(3, 38, 2, 80), umbrales), 0);
    EXPECT_EQ(animacionObjetivo(instantanea(3, 38, 2, 80), lentos), 1);
    TUmbralesEstado empinado;
    empinado.pocaPendiente = 8;
    EXPECT_EQ(animacionObjetivo(instantanea(7, 20, 2, 80), empinado), 1);
}

// A graph of 11 animations: 0 <-> 1 directly, 0 -> 9 -> 4, 4 -> 0; nothing reaches 10.
CGrafoTransiciones grafoPrueba()
{
    CGrafoTransiciones g;
    g.crear(11);
    g.setTransicion(0, 1);
    g.setTransicion(1, 0);
    g.setTransicion(0, 9);
    g.setTransicion(9, 4);
    g.setTransicion(4, 0);
    g.calcular();
    return g;
}

TEST(ReproductorAnimacion, TheQueueFollowsTheChoice)
{
    const CGrafoTransiciones grafo = grafoPrueba();
    CReproductorAnimacion r;
    r.fijar(0);
    // A route through 9 to 4.
    EXPECT_EQ(r.elegir(4, grafo), CReproductorAnimacion::Eleccion::Ruta);
    EXPECT_EQ(r.getCola(), (std::deque<int>{9, 4}));
    EXPECT_EQ(r.getActual(), 0);
    // The same choice again keeps the queue as it is.
    EXPECT_EQ(r.elegir(4, grafo), CReproductorAnimacion::Eleccion::Igual);
    EXPECT_EQ(r.getCola(), (std::deque<int>{9, 4}));
    // A new choice: the route from the running animation, not from the queue's end.
    EXPECT_EQ(r.elegir(1, grafo), CReproductorAnimacion::Eleccion::Ruta);
    EXPECT_EQ(r.getCola(), (std::deque<int>{1}));
    // Back to the running one: the empty route replaces the queue.
    EXPECT_EQ(r.elegir(0, grafo), CReproductorAnimacion::Eleccion::Ruta);
    EXPECT_TRUE(r.getCola().empty());
    EXPECT_EQ(r.getActual(), 0);
    // No route at all: the target at once, whatever was queued.
    r.elegir(4, grafo);
    EXPECT_EQ(r.elegir(10, grafo), CReproductorAnimacion::Eleccion::Fijada);
    EXPECT_TRUE(r.getCola().empty());
    EXPECT_EQ(r.getActual(), 10);
    EXPECT_EQ(r.getTiempo(), 0u);
    EXPECT_EQ(r.elegir(10, grafo), CReproductorAnimacion::Eleccion::Igual);
}

// Limits that play at the animation's own rate at 36 km/h (one world unit per ms), held between 9 and 72 km/h.
CVelocidadAnimacion limitesPrueba()
{
    CVelocidadAnimacion v;
    v.setVelocidad(36);
    v.setMaxVelocidad(72);
    v.setMinVelocidad(9);
    return v;
}

TEST(ReproductorAnimacion, TheClockFollowsTheSpeedWithinItsLimits)
{
    // A body of 1000 ms, 30 keys at 30 a second.
    const CVelocidadAnimacion limites = limitesPrueba();
    struct Caso {
        float velocidad; // world units per ms
        unsigned dt;
        std::uint32_t tiempo;
    };
    const Caso casos[] = {
        {1.0f, 100, 100},
        {1.5f, 100, 150},
        // Above the most: exactly as fast as 72 km/h.
        {2.0f, 90, 180},
        {5.0f, 90, 180},
        // Standing: as slow as 9 km/h.
        {0.0f, 100, 25},
        {0.25f, 100, 25},
        // A fraction of a ms is dropped: 45 km/h for 33 ms is 41.25 ms.
        {1.25f, 33, 41},
    };
    for (const Caso& c : casos) {
        CReproductorAnimacion r;
        r.fijar(0);
        EXPECT_EQ(r.avanzar(c.dt, c.velocidad, limites, 1000, 30.0f, 30), -1);
        EXPECT_EQ(r.getTiempo(), c.tiempo) << c.velocidad << " units/ms";
    }
    // The record's defaults: 30 km/h plays at the own rate, held between 6 and 70.
    CReproductorAnimacion defecto;
    defecto.fijar(0);
    defecto.avanzar(100, 5.0f, CVelocidadAnimacion(), 1000, 30.0f, 30);
    EXPECT_EQ(defecto.getTiempo(), 233u);
    // Past the loop's end the time goes round once and a loop is counted.
    CReproductorAnimacion r;
    r.fijar(0);
    r.avanzar(900, 1.0f, limites, 1000, 30.0f, 30);
    r.avanzar(150, 1.0f, limites, 1000, 30.0f, 30);
    EXPECT_EQ(r.getTiempo(), 50u);
    EXPECT_EQ(r.getVueltas(), 1);
    // A body of no duration stays at phase 0 and counts no loops.
    CReproductorAnimacion quieto;
    std::uint32_t estado = 1234567;
    quieto.iniciar(0, 0, estado);
    EXPECT_EQ(quieto.getTiempo(), 0u);
    quieto.avanzar(500, 1.0f, limites, 0, 30.0f, 0);
    EXPECT_EQ(quieto.getVueltas(), 0);
}

TEST(ReproductorAnimacion, AQueuedChangeWaitsForTheFirstKeyOfALoop)
{
    // A loop of 1000 ms over 10 keys (100 ms each), played at its own rate.
    const CGrafoTransiciones grafo = grafoPrueba();
    const CVelocidadAnimacion limites = limitesPrueba();
    CReproductorAnimacion r;
    r.fijar(0);
    r.elegir(1, grafo);
    // Steps of 350: 350, 700, 1050 -> 50 (key 0 of the second loop: taken).
    EXPECT_EQ(r.avanzar(350, 1.0f, limites, 1000, 10.0f, 10), -1);
    EXPECT_EQ(r.avanzar(350, 1.0f, limites, 1000, 10.0f, 10), -1);
    EXPECT_EQ(r.avanzar(350, 1.0f, limites, 1000, 10.0f, 10), 1);
    EXPECT_EQ(r.getActual(), 1);
    EXPECT_EQ(r.getTiempo(), 0u);
    EXPECT_EQ(r.getVueltas(), 0);
    // Steps of 400: 400, 800, 1200 -> 200 (key 2: waits), 600, 1000 -> 0 (key 0: taken).
    r.elegir(0, grafo);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(r.avanzar(400, 1.0f, limites, 1000, 10.0f, 10), -1) << i;
    EXPECT_EQ(r.getVueltas(), 1);
    EXPECT_EQ(r.avanzar(400, 1.0f, limites, 1000, 10.0f, 10), -1);
    EXPECT_EQ(r.avanzar(400, 1.0f, limites, 1000, 10.0f, 10), 0);
}

TEST(ReproductorAnimacion, TheFirstPhasesFollowTheMinimalStandardSequence)
{
    // 48271 x 1234567 mod (2^31 - 1) = 1611725188, then 548986432, then 175855092; over a loop of 200 ms.
    std::uint32_t estado = 1234567;
    const std::uint32_t fases[] = {188, 32, 92};
    for (std::uint32_t fase : fases) {
        CReproductorAnimacion r;
        r.iniciar(0, 200, estado);
        EXPECT_EQ(r.getTiempo(), fase);
        EXPECT_EQ(r.getActual(), 0);
    }
    EXPECT_EQ(estado, 175855092u);
    // Schrage's method near the top of the range: 48271 x (2^31 - 2) mod (2^31 - 1) = 2^31 - 1 - 48271.
    std::uint32_t alto = 2147483646u;
    EXPECT_EQ(siguienteAleatorioMinimo(alto), 2147483647u - 48271u);
}

// The rider file's animations section around the given children.
// Each key on its own line: a value runs to the line's end.
std::string ficheroCiclistas(const std::string& hijos, const std::string& claves = "Path = ./ciclistas/\nLODsCiclista = lods.bin\n")
{
    return "[Definiciones:def] {\n[Animaciones:a] {\n" + claves + hijos + "}\n}\n";
}

// An animation section of those keys.
std::string animacion(const std::string& nombre, const std::string& claves)
{
    return "[" + nombre + ":a] {\n" + claves + "\n}\n";
}

// n more animations, all of the file llano.geo: the rest of the eleven the choice rule needs.
std::string relleno(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += animacion("Relleno" + std::to_string(i), "Anim = llano.geo");
    return s;
}

bool cargarBiblioteca(const std::string& texto)
{
    CFicheroMemoria f(texto);
    CFicheroPropiedades p(&f);
    const bool bien = CBibliotecaAnimaciones::getInstancia().cargar(p);
    EXPECT_FALSE(p.hayError());
    return bien;
}

TEST_F(CiclistasTest, TheLibraryReadsItsAnimationsInFileOrder)
{
    ciclistas_prueba::escribirTablaModelos(tmp);
    ciclistas_prueba::escribirAnimacion(tmp, "llano.geo");
    ciclistas_prueba::escribirAnimacion(tmp, "cambio.geo");
    ASSERT_TRUE(cargarBiblioteca(ficheroCiclistas(
        animacion("Llano", "Anim = llano.geo") +
        animacion("Cambio", "Anim = cambio.geo\nVelocidad = 20.5\nMaxVelocidad = 50\nMinVelocidad = 2\nTransicion = true") +
        relleno(9))))
        << CBibliotecaAnimaciones::getInstancia().getError();
    const CBibliotecaAnimaciones& b = CBibliotecaAnimaciones::getInstancia();
    ASSERT_EQ(b.numAnimaciones(), 11);
    EXPECT_EQ(getTablaRecursos3D()->buscar("cuerpo"), 0);
    // Defaults where the section says nothing.
    EXPECT_FLOAT_EQ(b.getVelocidad(0).Velocidad, 30.0f);
    EXPECT_FLOAT_EQ(b.getVelocidad(0).MaxVelocidad, 70.0f);
    EXPECT_FLOAT_EQ(b.getVelocidad(0).MinVelocidad, 6.0f);
    EXPECT_FLOAT_EQ(b.getVelocidad(1).Velocidad, 20.5f);
    EXPECT_FLOAT_EQ(b.getVelocidad(1).MaxVelocidad, 50.0f);
    EXPECT_FLOAT_EQ(b.getVelocidad(1).MinVelocidad, 2.0f);
    // The five objects found whatever their case; the body has its two frames.
    const CAnimacionCiclista& a = b.getAnimacion(0);
    EXPECT_TRUE(a.cabeza->tieneNombre("Cabeza"));
    EXPECT_TRUE(a.bielas->tieneNombre("bielas"));
    EXPECT_TRUE(a.cuadro->tieneNombre("cuadro"));
    EXPECT_TRUE(a.ruedaDelantera->tieneNombre("RuedaDel"));
    EXPECT_TRUE(a.ruedaTrasera->tieneNombre("RuedaTras"));
    EXPECT_EQ(a.cuerpo->getAnimacion()->getNumFotogramas(), 2);
    EXPECT_EQ(a.cuerpo->getDuracion(), 200);
    // "Transicion" stops all six tracks wrapping; the others still loop.
    EXPECT_TRUE(a.cuerpo->getBucle());
    EXPECT_TRUE(a.ruedaTrasera->getBucle());
    const CAnimacionCiclista& c = b.getAnimacion(1);
    for (const CObjeto3D* o : std::initializer_list<const CObjeto3D*>{c.cuerpo.get(), c.cabeza.get(), c.bielas.get(),
             c.cuadro.get(), c.ruedaDelantera.get(), c.ruedaTrasera.get()})
        EXPECT_FALSE(o->getBucle()) << o->getNombre();
    // A second load starts again rather than appending.
    ASSERT_TRUE(cargarBiblioteca(ficheroCiclistas(animacion("Llano", "Anim = llano.geo") + relleno(11))));
    EXPECT_EQ(b.numAnimaciones(), 12);
}

TEST_F(CiclistasTest, AFileNamedByManyAnimationsIsReadOnce)
{
    ciclistas_prueba::escribirTablaModelos(tmp);
    ciclistas_prueba::escribirAnimacion(tmp, "llano.geo");
    ciclistas_prueba::escribirAnimacion(tmp, "cambio.geo");
    // Entry 1 is llano.geo again as a change of position; entries 2 to 11 llano.geo looping.
    ASSERT_TRUE(cargarBiblioteca(ficheroCiclistas(animacion("Llano", "Anim = llano.geo") +
        animacion("Sienta", "Anim = llano.geo\nTransicion = true") + animacion("Cambio", "Anim = cambio.geo") +
        relleno(9))))
        << CBibliotecaAnimaciones::getInstancia().getError();
    const CBibliotecaAnimaciones& b = CBibliotecaAnimaciones::getInstancia();
    ASSERT_EQ(b.numAnimaciones(), 12);
    const CAnimacionCiclista& llano = b.getAnimacion(0);
    // Every looping entry of llano.geo is the first one's objects; cambio.geo is a read of its own.
    for (int i = 3; i < 12; ++i) {
        EXPECT_EQ(b.getAnimacion(i).cuerpo.get(), llano.cuerpo.get()) << i;
        EXPECT_EQ(b.getAnimacion(i).bielas.get(), llano.bielas.get()) << i;
    }
    EXPECT_NE(b.getAnimacion(2).cuerpo->getAnimacion(), llano.cuerpo->getAnimacion());
    // The change of position shares the keyframes but stops at its end while the flat entries go on looping.
    const CAnimacionCiclista& sienta = b.getAnimacion(1);
    EXPECT_EQ(sienta.cuerpo->getAnimacion(), llano.cuerpo->getAnimacion());
    for (const CObjeto3D* o : std::initializer_list<const CObjeto3D*>{sienta.cuerpo.get(), sienta.cabeza.get(),
             sienta.bielas.get(), sienta.cuadro.get(), sienta.ruedaDelantera.get(), sienta.ruedaTrasera.get()})
        EXPECT_FALSE(o->getBucle()) << o->getNombre();
    for (const CObjeto3D* o : std::initializer_list<const CObjeto3D*>{llano.cuerpo.get(), llano.cabeza.get(),
             llano.bielas.get(), llano.cuadro.get(), llano.ruedaDelantera.get(), llano.ruedaTrasera.get()})
        EXPECT_TRUE(o->getBucle()) << o->getNombre();
    EXPECT_TRUE(sienta.cabeza->tieneNombre("Cabeza"));
    EXPECT_EQ(sienta.cuerpo->getDuracion(), 200);
}

TEST_F(CiclistasTest, WhatTheLibraryRefuses)
{
    ciclistas_prueba::escribirTablaModelos(tmp);
    ciclistas_prueba::escribirAnimacion(tmp, "llano.geo");
    ciclistas_prueba::escribirAnimacion(tmp, "sinbielas.geo", "BIELAS");
    struct Caso {
        std::string fichero;
        std::string error; // a part of the message
    };
    const Caso casos[] = {
        {"[Otra:def] {\n}\n", "\"Definiciones\" / \"Animaciones\""},
        {ficheroCiclistas("", "LODsCiclista = lods.bin\n"), "\"Path\""},
        {ficheroCiclistas("", "Path = ./ciclistas/\n"), "\"LODsCiclista\""},
        {ficheroCiclistas("", "Path = ./ciclistas/\nLODsCiclista = falta.bin\n"), "falta.bin"},
        {ficheroCiclistas(animacion("Llano", "Fichero = llano.geo")), "\"Anim\""},
        {ficheroCiclistas(animacion("Llano", "Anim = nada.geo")), "nada.geo"},
        // A file lacking a named object: the message names both.
        {ficheroCiclistas(animacion("Llano", "Anim = llano.geo") + animacion("Sube", "Anim = sinbielas.geo")),
            "sinbielas.geo\" lacks the object \"bielas\""},
        {ficheroCiclistas(animacion("Llano", "Anim = llano.geo\nVelocidad = 0")), "\"Velocidad\""},
        {ficheroCiclistas(animacion("Llano", "Anim = llano.geo\nVelocidad = rapido")), "\"Velocidad\""},
        // One short of what the choice rule asks for: the riders could never leave the first animation.
        {ficheroCiclistas(animacion("Llano", "Anim = llano.geo") + relleno(9)),
            "the rider file lists 10 animations; the riders need 11"},
        {ficheroCiclistas(""), "lists 0 animations"},
    };
    for (const Caso& c : casos) {
        EXPECT_FALSE(cargarBiblioteca(c.fichero)) << c.fichero;
        EXPECT_NE(CBibliotecaAnimaciones::getInstancia().getError().find(c.error), std::string::npos)
            << CBibliotecaAnimaciones::getInstancia().getError();
    }
}

} // namespace
