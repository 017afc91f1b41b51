// 180 riders on a default course drawn on OpenGL in a real window: the race AI races them, the rider-model manager
// places and draws the test models (the default rider content is not there yet) behind a camera over the bunch.
// The bunch shows its teams' jerseys, two instants 200 ms apart differ, and a click at a rider's projected centre
// selects him and puts his marker over him.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "carpeta_temporal.h"
#include "contenido_ciclistas_prueba.h"
#include "core/propiedades.h"
#include "core/script.h"
#include "core/sistema_ficheros.h"
#include "engine/camara_base.h"
#include "engine/dispositivo_entrada.h"
#include "engine/dispositivo_render.h"
#include "engine/sistema_grafico.h"
#include "fixtures_ia.h"
#include "pantalla_prueba.h"
#include "platform/mensajes.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/trayectorias.h"
#include "race_scene/course/recorrido_ia.h"
#include "race_scene/driver/sesion_carrera.h"
#include "race_scene/riders/biblioteca_animaciones.h"
#include "race_scene/riders/gestor_ciclistas3d.h"
#include "race_scene/riders/raton_carrera.h"

namespace ciclistas3d_pantalla {

// The trailing slash lets sub-paths such as "scripts/" be appended directly; the same string is
// passed to the AI as its installation root.
const std::string kInstalacion = std::string(RODALIA_INSTALL_DIR) + "/";
const char* const kCurso = "gfx/recorridos/carrera01_etapa01.bin";
constexpr std::uint32_t kMagenta = 0xFFFF00FF;
constexpr std::uint32_t kCian = 0xFF00FFFF;

// Window procedure for abrirVentanaOpenGL: every message goes to the platform's default handling,
// so the test feeds mouse input to the input device by hand instead.
plataforma::ResultadoMensaje procedimiento(plataforma::Ventana* v, unsigned m, plataforma::ParamW w, plataforma::ParamL l)
{
    return plataforma::procesarPorDefecto(v, m, w, l);
}

// Twenty teams of nine, alternately in magenta and cyan.
std::vector<TEquipoPrueba> equipos()
{
    std::vector<TEquipoPrueba> e;
    for (int t = 0; t < 20; ++t) {
        // Team ids are 10, 20 … 200 and rider ids are 100*(t+1)+i, so team t=3 has id 40 and
        // riders 400 to 408; SetUp keys the jersey colours by these same team ids.
        TEquipoPrueba equipo{10 * (t + 1), "Equipo " + std::to_string(t), {}};
        for (int i = 0; i < 9; ++i)
            equipo.ciclistas.push_back({100 * (t + 1) + i, "C" + std::to_string(i), i == 0 ? 0 : 1});
        e.push_back(equipo);
    }
    return e;
}

class Ciclistas3DPantallaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        contenido_ciclistas::OpcionesCiclistas o;
        o.carpeta = "ciclistas/";
        o.carpetaScripts = "ciclistas/";
        o.equipos.clear();
        for (int t = 0; t < 20; ++t)
            o.equipos[10 * (t + 1)] = t % 2 == 0 ? kMagenta : kCian;
        contenido_ciclistas::escribirCiclistas(tmp, o);
        ASSERT_FALSE(HasFatalFailure());
        // Open roots are closed before activating, then scripts/ and gfx/ from the installation
        // and the temporary rider folder are mounted; later paths such as kCurso resolve through
        // these mount prefixes.
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        for (const char* sub : {"scripts/", "gfx/"})
            ASSERT_TRUE(CSistemaFicheros::agregarRaiz((kInstalacion + sub).c_str(), sub));
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "ciclistas/").c_str(), "ciclistas/"));
        pantalla_prueba::abrirVentanaOpenGL(ventana, procedimiento);
        ASSERT_FALSE(HasFatalFailure());
        d = getDispositivoRender();
        pantalla_prueba::iniciarServicios3D("gfx/texturas/grandes/");
        ASSERT_FALSE(HasFatalFailure());
        getGestorTexturas()->agregarRuta("ciclistas/");
        ASSERT_NE(crearDispositivoEntrada(kEntradaMensajes, nullptr), nullptr);

        // The course must load before the AI starts, because the AI's view is built from its road.
        ASSERT_TRUE(recorrido.cargar(kCurso, false)) << recorrido.getError();
        // Fixed seeds make the AI's race the same on every run; TearDown resets them with nullopt.
        CMotorIA::fijarSemillas(1234, 5678);
        {
            // The AI's view lives in an inner block, so it is destroyed as soon as iniciar
            // returns.
            const CRecorridoIA vista(recorrido.getRecorrido());
            ASSERT_TRUE(motorIA().iniciar(vista, contexto, CSesionCarrera::kRutaAjustesIA, kInstalacion));
        }
        motorIA().comenzarCarrera();

        gestor = CGestorCiclistas3D::getInstancia();
        gestor->setRecorrido(&recorrido.getRecorrido());
        ASSERT_TRUE(contenido_ciclistas::cargarGestor(*gestor, "ciclistas/", contexto, true));
        // 180 is the 20 teams of 9 riders from equipos().
        ASSERT_EQ(gestor->getNumCiclistas(), 180);
        camara.setPlanoLejano(100000.0f);
    }

    void TearDown() override
    {
        // Release runs roughly opposite to setup: the mouse and rider singletons first, then
        // animations, 3D resources, AI, seeds, course and input, and the window last.
        CRatonCarrera::liberarInstancia();
        CGestorCiclistas3D::liberarInstancia();
        CBibliotecaAnimaciones::getInstancia().liberar();
        liberarTablaRecursos3D();
        motorIA().liberar();
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
        recorrido.liberar();
        liberarDispositivoEntrada();
        pantalla_prueba::cerrarServicios3D(ventana);
    }

    // The camera behind and above the last rider of the line-up, looking along the road over the bunch.
    void seguirBunch()
    {
        // Index 179 is the last of the 180 riders.
        const TPosicionDisplay& registro = motorIA().getTrayectorias()->getPosicion(179);
        const CRecorrido3D& r = recorrido.getRecorrido();
        PuntoCarretera p;
        p.segmento = registro.segmento;
        p.carril = 6;
        p.punto = registro.desplazamiento;
        PuntoCarretera delante = p;
        // The point twenty steps ahead gives the road's direction; dir keeps only its horizontal
        // part because y is zeroed.
        for (int i = 0; i < 20; ++i)
            delante = r.avanzarPunto(delante);
        CVector3D objetivo, lejos;
        // If either point has no world position, the camera keeps its last placement.
        if (!r.getPosicionPunto(p, objetivo) || !r.getPosicionPunto(delante, lejos))
            return;
        const CVector3D dir(lejos.x - objetivo.x, 0.0f, lejos.z - objetivo.z);
        // With dir = (1000, 0, 0), the camera sits 600 behind the rider and 900 above him, aimed
        // 300 ahead of him at his height.
        camara.setPosicion(CVector3D(objetivo.x - dir.x * 0.6f, objetivo.y + 900.0f, objetivo.z - dir.z * 0.6f));
        camara.setObjetivo(CVector3D(objetivo.x + dir.x * 0.3f, objetivo.y, objetivo.z + dir.z * 0.3f));
    }

    // One frame of ms of race time: the AI, the camera, the course's visible road, the riders, then the picture.
    void frame(unsigned ms)
    {
        // The order matters: the AI moves the riders, the camera follows them, the course picks
        // its visible road from that camera, and then the manager updates with the same camera and
        // ms.
        motorIA().update(ms);
        seguirBunch();
        recorrido.update(&camara);
        gestor->actualizar(&camara, ms);
        d->limpiar(0, 0, 0);
        d->iniciarEscena();
        setCamara(&camara);
        recorrido.dibujarCielo(&camara);
        setCamara(&camara);
        recorrido.dibujar(&camara);
        gestor->dibujar(&camara);
        d->finalizarEscena();
        // A failed read is a fatal assertion inside this helper, which is why the test checks
        // HasFatalFailure after calling frame.
        imagen.clear();
        ASSERT_TRUE(d->leerImagen(imagen));
    }

    int pixelesDe(std::uint32_t color) const
    {
        int n = 0;
        for (std::uint32_t p : imagen)
            n += pantalla_prueba::cercaRGB(p, color, 40) ? 1 : 0;
        return n;
    }

    // The screen pixel of a world point (the inverse of the camera's picking ray).
    bool proyectar(const CVector3D& p, int& x, int& y)
    {
        CVector3D v;
        transformarPunto(p, v, camara.getMatrizVista());
        // Points at a view depth of 1 or less are rejected, which also avoids dividing by zero or
        // by a negative depth.
        if (v.z <= 1.0f)
            return false;
        // f is the focal length in pixels, taken from the width. For example, width 800 and a 90°
        // field of view give f = 400/tan(45°) = 400, so the view point (100, 50, 400) maps to x =
        // 400 + 100 = 500.
        const float f = float(d->getAncho()) * 0.5f / std::tan(camara.getCampoVision() * 0.5f);
        x = int(std::lround(float(d->getAncho()) * 0.5f + v.x * f / v.z));
        // y is subtracted because screen rows grow downward while view y grows upward.
        y = int(std::lround(float(d->getAlto()) * 0.5f - v.y * f / v.z));
        // x and y are written even when the point falls off-screen; only the return value reports
        // that case.
        return x >= 0 && x < d->getAncho() && y >= 0 && y < d->getAlto();
    }

    CarpetaTemporal tmp;
    plataforma::Ventana* ventana = nullptr;
    CDispositivoRender* d = nullptr;
    CRecorridoCarrera recorrido;
    // This one context is shared by the AI's iniciar and by cargarGestor.
    CContextoPrueba contexto{equipos()};
    CGestorCiclistas3D* gestor = nullptr;
    CCamaraBase camara;
    std::vector<std::uint32_t> imagen;
};

TEST_F(Ciclistas3DPantallaTest, TheBunchShowsItsJerseysMovesAndAnswersClicks)
{
    // Into the race until the bunch has rolled off.
    for (int i = 0; i < 40; ++i)
        frame(100);
    ASSERT_FALSE(HasFatalFailure());
    int vistos = 0;
    // getVisibles lists the riders on the course's visible road, and esVisible narrows them to the
    // ones actually in view.
    for (const auto& [n, clase] : gestor->getVisibles())
        vistos += gestor->getCiclista(n)->esVisible() ? 1 : 0;
    std::cout << "riders on the visible road " << gestor->getVisibles().size() << ", in view " << vistos << "\n";
    ASSERT_GT(vistos, 20);
    EXPECT_GT(pixelesDe(kMagenta), 200);
    EXPECT_GT(pixelesDe(kCian), 200);

    // The image is snapshotted, then two 100 ms frames run, so the comparison spans 200 ms of race
    // time.
    const std::vector<std::uint32_t> antes = imagen;
    frame(100);
    frame(100);
    ASSERT_FALSE(HasFatalFailure());
    int distintos = 0;
    for (std::size_t i = 0; i < imagen.size(); ++i)
        distintos += imagen[i] != antes[i] ? 1 : 0;
    EXPECT_GT(distintos, 500);

    // The nearest rider in view whose centre is on the screen: nobody stands before him.
    int elegido = -1, x = 0, y = 0;
    float mejor = 0.0f;
    for (const auto& [n, clase] : gestor->getVisibles()) {
        const CCiclista3D* c = gestor->getCiclista(n);
        int cx = 0, cy = 0;
        // The nearest on-screen rider wins by distanciaA, so a click at his projected centre
        // cannot land on someone closer.
        if (c->esVisible() && proyectar(c->getEsfera().centro, cx, cy) &&
            (elegido == -1 || c->distanciaA(camara) < mejor)) {
            elegido = n;
            mejor = c->distanciaA(camara);
            x = cx;
            y = cy;
        }
    }
    ASSERT_NE(elegido, -1);
    CDispositivoEntrada* entrada = getDispositivoEntrada();
    CRatonCarrera* raton = CRatonCarrera::getInstancia();
    // Move, then press, a pass, release and another pass: each actualizar reads the mouse state,
    // and terminarPasadaRaton closes that pass before the next message.
    entrada->procesarMensaje(plataforma::WM_MOUSEMOVE, 0, plataforma::empaquetarPalabras(x, y));
    entrada->procesarMensaje(plataforma::WM_LBUTTONDOWN, 0, plataforma::empaquetarPalabras(x, y));
    raton->actualizar(&camara);
    entrada->terminarPasadaRaton();
    entrada->procesarMensaje(plataforma::WM_LBUTTONUP, 0, plataforma::empaquetarPalabras(x, y));
    raton->actualizar(&camara);
    entrada->terminarPasadaRaton();
    ASSERT_EQ(raton->numSeleccionados(), 1);
    EXPECT_EQ(raton->getSeleccionado(0), elegido);
    // A zero-ms frame redraws without advancing the race, so the marker appears over the rider
    // where he was clicked.
    frame(0);
    EXPECT_GT(pixelesDe(0xFFFFFF00), 20); // his yellow marker

    // How long a frame of the riders takes here (the AI's step left out), with the camera drawn back and up until
    // the whole bunch is in view: reported, not judged.
    CVector3D centro;
    for (int n = 0; n < gestor->getNumCiclistas(); ++n) {
        const CVector3D& p = gestor->getCiclista(n)->getPosicion();
        // The centroid is built by adding each position divided by 180, which relies on the count
        // asserted in SetUp.
        centro.set(centro.x + p.x / 180.0f, centro.y + p.y / 180.0f, centro.z + p.z / 180.0f);
    }
    const CVector3D desde = camara.getPosicion();
    // The horizontal vector from the centroid to the current camera is stretched 1.5 times, and
    // the camera is raised 3500 above the centroid.
    const CVector3D atras(desde.x - centro.x, 0.0f, desde.z - centro.z);
    camara.setPosicion(CVector3D(centro.x + atras.x * 1.5f, centro.y + 3500.0f, centro.z + atras.z * 1.5f));
    camara.setObjetivo(centro);
    // One update before counting sets the visible road and the riders for the new camera.
    recorrido.update(&camara);
    gestor->actualizar(&camara, 40);
    vistos = 0;
    for (const auto& [n, clase] : gestor->getVisibles())
        vistos += gestor->getCiclista(n)->esVisible() ? 1 : 0;
    const auto t0 = std::chrono::steady_clock::now();
    constexpr int kFrames = 20;
    // Unlike frame, this loop skips the AI and the sky, reads no image and calls presentar.
    for (int i = 0; i < kFrames; ++i) {
        gestor->actualizar(&camara, 40);
        d->limpiar(0, 0, 0);
        d->iniciarEscena();
        setCamara(&camara);
        recorrido.dibujar(&camara);
        gestor->dibujar(&camara);
        d->finalizarEscena();
        d->presentar();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::cout << "frame of the course and " << vistos << " riders in view: " << ms / kFrames << " ms\n";
    // The per-frame average is stored as a test property in the test's report.
    RecordProperty("ms_por_frame", std::to_string(ms / kFrames));
}

} // namespace ciclistas3d_pantalla
