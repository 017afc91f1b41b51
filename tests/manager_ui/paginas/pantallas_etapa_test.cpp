// The screens around a stage over the small career season: the pre-stage screen (header, jersey buttons, a team's
// line-up, Continuar resolving a stage at once and routing), the simulator screen with the stand-in race and with
// fakes (finishing late, quit, failing to start) under a running display, and the simulator options screen.
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/sistema_ficheros.h"
#include "engine/dispositivo_render.h"
#include "engine/servicios_motor.h"
#include "engine/sistema_grafico.h"
#include "entorno_paginas.h"
#include "gui/graf_perfil.h"
#include "manager_ui/paginas/pantalla_config_simulador.h"
#include "manager_ui/paginas/pantalla_pre_etapa.h"
#include "manager_ui/paginas/pantalla_simulador.h"
#include "manager_ui/sonda_pantallas.h"
#include "manager_ui/paginas/resolver_etapa.h"
#include "platform/mensajes.h"
#include "race_ai/spine/motor_ia.h"
#include "engine/tabla_buffers.h"
#include "race_scene/driver/sesion_carrera.h"
#include "race_scene/interfaz_sesion_carrera.h"
#include "recorrido_recto.h"
#include "result_sim/modo_resultado.h"
#include "season/clasificaciones.h"
#include "season/contexto_carrera.h"
#include "season/tablas_texturas.h"
#include "rutas_pantallas.h"

namespace {

using namespace entorno_paginas;
using ::testing::IsEmpty;

// The small season's races: a one-day race on 2-3-2002 and a three-day race from 11-3-2002 whose second stage
// has a 3D course.
constexpr int kClasica = 3;
constexpr int kVolta = 7;

// Every team of the career rides the current race (the small season enters no team but the player's).
class CTemporadaTodos : public CTemporada {
public:
    int numParticipantesCarrera() const override
    {
        return getCarreraActual() != nullptr ? std::min(numParticipantes(), limite) : 0;
    }
    CParticipante* getParticipanteCarrera(int i) const override
    {
        return i < numParticipantesCarrera() ? getParticipante(i) : nullptr;
    }
    int limite = 1000;
};

// A race driver that finishes after n frames with the stage-result simulator's result, or is quit, or cannot
// start; what it was given is kept in the shared record.
struct RegistroSesion {
    bool musica = false, comentarios = false, objetos = false, sombras = false;
    int updates = 0, finalizados = 0, dibujos = 0;
    int modoDuranteCarrera = -1;
};

class CSesionFalsa : public CInterfazSesionCarrera {
public:
    CSesionFalsa(RegistroSesion& r, int frames, bool abortar, bool arranca, std::string motivo = "")
        : r_(r), frames_(frames), abortar_(abortar), arranca_(arranca), motivo_(std::move(motivo))
    {
    }
    bool iniciar(const char*, const CInterfazContextoCarrera* contexto, bool objetos, bool sombras) override
    {
        r_.objetos = objetos;
        r_.sombras = sombras;
        contexto_ = contexto;
        return arranca_;
    }
    std::string motivoFallo() const override { return motivo_; }
    void update(std::uint32_t) override
    {
        ++r_.updates;
        if (getSistemaGrafico()->inicializado())
            r_.modoDuranteCarrera = getSistemaGrafico()->getModoActual();
        if (--frames_ > 0 || terminada_)
            return;
        terminada_ = true;
        if (!abortar_) {
            modo_ = std::make_unique<CModoResultado>(contexto_, "nada", "nada");
            resultado_ = modo_->simular();
        }
    }
    void dibujarCielo() override { ++r_.dibujos; }
    void dibujarEscena() override {}
    bool getTerminada() const override { return terminada_; }
    bool getAbortada() const override { return terminada_ && abortar_; }
    const CResultadoEtapa* getResultado() const override { return resultado_; }
    void finalizar() override
    {
        ++r_.finalizados;
        modo_.reset();
        resultado_ = nullptr;
    }

private:
    RegistroSesion& r_;
    int frames_;
    bool abortar_, arranca_;
    std::string motivo_;
    bool terminada_ = false;
    const CInterfazContextoCarrera* contexto_ = nullptr;
    std::unique_ptr<CModoResultado> modo_;
    const CResultadoEtapa* resultado_ = nullptr;
};

class PantallasEtapaTest : public EntornoPaginas {
protected:
    void SetUp() override
    {
        liberarSistemaGrafico();
        EntornoPaginas::SetUp();
        std::string botones;
        for (int i = 0; i < CPantallaPreEtapa::kNumBotonesEquipo; ++i)
            botones += sBoton(std::to_string(i).c_str());
        script(rutas::kPreEtapa, ".CONTROLES [\n" + sTexto("Tip") + sTexto("Carrera") + sTexto("Etapa") +
                              sTexto("NombreEtapa") + sTexto("KmEtapa") + sTexto("Bandera") + sImagen("Tipo") +
                              sImagen("Dificultad") + sImagen("PUBLIC") + sTexto("EquipoSelec") + sTexto("MarcaJugador") +
                              sLista("SubEquipo", 19) +
                              "[ .TIPO \"GRAF_PERFIL\" .PARAM [ .ID \"Perfil\" .SIZE [ 400 100 ] ] ]\n" + botones +
                              sBoton("07") + sBoton("Continuar") + sBoton("ConfigSim") + "]");
        script(rutas::kSimulador, ".CONTROLES [\n" + sTexto("Nada") + "]");
        script(rutas::kConfigSimulador, ".CONTROLES [\n" + sLista("Texturas", 1) + sLista("Resolucion", 1) + sSwitch("Sombras") +
                            sSwitch("Objetos") + sSwitch("Musica") + sSwitch("Comentarios") + sBoton("Atras") + "]");
        for (const char* r : {rutas::kMenuManager, rutas::kVictoriaEtapa, rutas::kVictoriaCarrera, "scripts/manager/IndEtapa.sb"})
            script(r, ".CONTROLES [\n" + sTexto("Nada") + "]");
        // The jerseys of 25 teams, every kind from one texture.
        const std::string c = "gfx/camisetas/c.tga";
        tmp.escribir("gfx/camisetas/camisetas.sb", scriptCamisetas(25, {c, c, c}));
        tmp.escribir("gfx/camisetas/c.tga", entorno_gui::tga32(256, 32, 0xFF00FF00));
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "gfx/").c_str(), "gfx/"));
    }
    void TearDown() override
    {
        setFabricaSesionCarrera(nullptr);
        EntornoPaginas::TearDown();
        liberarSistemaGrafico();
    }
    static std::string sSwitch(const char* nombre)
    {
        return std::string("[ .TIPO \"SWITCH\" .PARAM [ .ID \"") + nombre + "\" .SIZE [ 16 16 ] ] ]\n";
    }
    void montarModulo()
    {
        montar([](int) -> std::unique_ptr<CPantalla> { return nullptr; });
        ASSERT_EQ(carrera()->elegirEquipo("Mine", 1), 0);
    }
    // The display runs on card 0 in mode 1 with the game's texture folder.
    void pantalla()
    {
        ASSERT_TRUE(crearSistemaGrafico(entorno_manager::tarjetasTresModos()));
        // The facade starts the device itself: a fresh recorder in place of the one already started.
        liberarDispositivoRender();
        auto capa = std::make_unique<entorno_gui::CapaConVertices>();
        grabadora = capa.get();
        ASSERT_TRUE(crearDispositivoRender(false, std::move(capa)));
        CConfigVideo c;
        c.tarjeta = 0;
        c.dispositivo3D = 0;
        c.modo = 1;
        c.setRutaTexturas(kRutaTexturasJuego);
        ASSERT_TRUE(getSistemaGrafico()->setModo(nullptr, nullptr, c));
    }
    // The player's valid line-up in the three-day race, on its first day.
    void enLaVolta()
    {
        inscribir(kVolta, true);
        ASSERT_TRUE(hastaCarrera(kVolta));
    }
    // The first stage (no route: nobody is placed) resolved; the second, 50 km over a pass, is the day's.
    void segundaEtapa()
    {
        carrera()->empezarCarrera();
        ASSERT_TRUE(resolverEtapaConSimulador(carrera(), nullptr));
        ASSERT_EQ(carrera()->getCarreraActual()->getNumeroEtapaEnFecha(carrera()->getFecha()), 2);
    }
    void opciones(int modo, const char* ruta, bool musica = true)
    {
        COpcionesCarrera o = carrera()->getRutaTexturas();
        o.modoVisualizacion = modo;
        o.rutaTexturas = ruta;
        o.musica = musica;
        carrera()->setRutaTexturas(o);
    }
    void fabricaFalsa(int frames, bool abortar, bool arranca)
    {
        setFabricaSesionCarrera([this, frames, abortar, arranca](bool musica, bool comentarios) {
            registro.musica = musica;
            registro.comentarios = comentarios;
            return std::make_unique<CSesionFalsa>(registro, frames, abortar, arranca);
        });
    }
    CControlGrafico* boton(const char* nombre) const
    {
        return dynamic_cast<CControlGrafico*>(control(nombre, TC_BOTON));
    }

    RegistroSesion registro;
};

TEST_F(PantallasEtapaTest, VeinticincoEquiposLlenanLosBotonesYUnBotonMuestraSuAlineacion)
{
    // 25 teams of 9 riders, every one riding.
    tmp.escribir("db/db/dbase.cdb", [] {
        const auto b = baseDatos(std::vector<int>(25, 9), 2);
        return std::string(b.begin(), b.end());
    }());
    propia = std::make_unique<CTemporadaTodos>();
    montarModulo();
    enLaVolta();
    ASSERT_EQ(carrera()->numParticipantesCarrera(), 25);
    ASSERT_GT(getTablaCamisetas()->numCamisetas(), 0);
    ir(rutas::kPreEtapa);
    ASSERT_EQ(rutaActual(), rutas::kPreEtapa);
    for (int i = 0; i < CPantallaPreEtapa::kNumBotonesEquipo; ++i) {
        const CControl* b = control(std::to_string(i).c_str(), TC_BOTON);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getDato(), carrera()->getParticipanteCarrera(i)->getEquipo()->getId()) << i;
        EXPECT_GE(boton(std::to_string(i).c_str())->getCapaFrame(1), 0) << i << ": a jersey in the hover frame";
    }
    EXPECT_EQ(control("07", TC_BOTON)->getDato(), 0) << "no team beyond the 22 buttons";
    EXPECT_EQ(texto("Carrera", TC_TEXTO), "Volta de Prova");
    EXPECT_EQ(texto("Etapa", TC_TEXTO), "1");
    EXPECT_EQ(texto("NombreEtapa", TC_TEXTO), "Alfa - Beta");

    // The player's team ("0") shows its line-up from the start, its jersey marked; "07" is no team button and
    // changes nothing.
    EXPECT_EQ(texto("EquipoSelec", TC_TEXTO), carrera()->getParticipanteJugador()->getEquipo()->getNombre());
    EXPECT_EQ(filas("SubEquipo"), 9);
    // (Where the mark sits under the jersey is checked on the screen by the window tests.)
    const CControl* marca = control("MarcaJugador", TC_TEXTO);
    ASSERT_NE(marca, nullptr);
    EXPECT_FALSE(marca->getOculto());
    pulsar("07");
    EXPECT_EQ(texto("EquipoSelec", TC_TEXTO), carrera()->getParticipanteJugador()->getEquipo()->getNombre());
    EXPECT_EQ(filas("SubEquipo"), 9);
    pulsar("0");
    EXPECT_EQ(texto("EquipoSelec", TC_TEXTO), carrera()->getParticipanteJugador()->getEquipo()->getNombre());
    EXPECT_EQ(filas("SubEquipo"), 9);
    // A team without a line-up for the race only shows its name.
    pulsar("3");
    EXPECT_EQ(texto("EquipoSelec", TC_TEXTO), carrera()->getParticipanteCarrera(3)->getEquipo()->getNombre());
    EXPECT_EQ(filas("SubEquipo"), 9);

    // A later race of three teams: the other buttons no longer show nor answer with an earlier race's teams.
    ir(rutas::kMenuManager);
    static_cast<CTemporadaTodos*>(carrera())->limite = 3;
    ir(rutas::kPreEtapa);
    EXPECT_FALSE(control("2", TC_BOTON)->getOculto());
    EXPECT_TRUE(control("3", TC_BOTON)->getOculto());
    EXPECT_EQ(control("3", TC_BOTON)->getDato(), -1);
    pulsar("0");
    pulsar("3");
    EXPECT_EQ(texto("EquipoSelec", TC_TEXTO), carrera()->getParticipanteJugador()->getEquipo()->getNombre());
}

TEST_F(PantallasEtapaTest, ContinuarResuelveLasEtapasYLlevaALaVictoriaOAlSimulador)
{
    montarModulo();
    enLaVolta();
    ir(rutas::kPreEtapa);
    // The player's team rides alone: its riders win every stage.
    pulsar("ConfigSim");
    EXPECT_EQ(rutaActual(), rutas::kPreEtapa) << "a stage without a 3D course has no options";
    pulsar("Continuar");
    EXPECT_EQ(rutaActual(), rutas::kIndEtapa) << "a stage without a route places nobody: the stage standings";

    // The second stage has a 3D course: the simulator screen, whose stand-in finishes it at once; the player's
    // team rides alone and wins it.
    ir(rutas::kPreEtapa);
    EXPECT_EQ(texto("Etapa", TC_TEXTO), "2");
    pulsar("ConfigSim");
    EXPECT_EQ(rutaActual(), rutas::kConfigSimulador);
    int sesiones = 0;
    setFabricaSesionCarrera([&sesiones](bool, bool) {
        ++sesiones;
        return std::make_unique<CSesionCarreraSimulada>();
    });
    ir(rutas::kPreEtapa);
    pulsar("Continuar");
    frame(2);
    EXPECT_EQ(sesiones, 1);
    EXPECT_EQ(rutaActual(), rutas::kVictoriaEtapa);
    EXPECT_EQ(carrera()->getFecha(), *carrera()->buscarCarrera(kVolta)->getFechaFin());

    // The last stage: tested before the result moves the date past the race's end, the overall lead is ours.
    ir(rutas::kPreEtapa);
    pulsar("Continuar");
    EXPECT_EQ(rutaActual(), rutas::kVictoriaCarrera);
}

TEST(RutaTrasEtapa, TablaDeRutas)
{
    // Season over wins over everything.
    class CTemporadaAcabada : public CTemporada {
    public:
        bool esFinTemporada() const override { return true; }
    } acabada;
    EXPECT_STREQ(rutaTrasEtapa(&acabada, nullptr, true), etapa_manager::kRutaMenuManager);
}

TEST_F(PantallasEtapaTest, EtapaAjenaVaALaClasificacion)
{
    montarModulo();
    ASSERT_TRUE(hastaCarrera(kClasica));
    CCarrera* clasica = carrera()->getCarreraActual();
    carrera()->empezarCarrera();
    ASSERT_TRUE(resolverEtapaConSimulador(carrera(), nullptr));
    EXPECT_STREQ(rutaTrasEtapa(carrera(), clasica, true), etapa_manager::kRutaIndEtapa);
    // A result that could not be made never reaches the career.
    const CFecha antes = carrera()->getFecha();
    EXPECT_FALSE(aplicarResultadoEtapa(carrera(), nullptr));
    EXPECT_EQ(carrera()->getFecha(), antes);
}

struct CasoSimulador {
    const char* nombre;
    int frames;
    bool abortar;
    bool arranca;
    int modoOpciones;
    int modoEnCarrera;
};

class SimuladorTest : public PantallasEtapaTest, public ::testing::WithParamInterface<CasoSimulador> {};

TEST_P(SimuladorTest, AplicaElResultadoEnrutaYRestauraLaPantalla)
{
    const CasoSimulador& k = GetParam();
    pantalla();
    montarModulo();
    enLaVolta();
    segundaEtapa();
    opciones(k.modoOpciones, "gfx/texturas/medianas/", false);
    fabricaFalsa(k.frames, k.abortar, k.arranca);
    const CFecha dia = carrera()->getFecha();
    ir(rutas::kSimulador);
    frame(k.frames + 4);
    if (!k.arranca) {
        // A race that could not start says so in a box over the screen after the stage.
        EXPECT_EQ(dialogos(), std::vector<std::string>{rutas::kMensaje}) << k.nombre;
        pulsar("OK");
    }
    EXPECT_THAT(dialogos(), IsEmpty()) << k.nombre;
    EXPECT_EQ(rutaActual(), rutas::kVictoriaEtapa) << k.nombre;
    EXPECT_TRUE(dia < carrera()->getFecha()) << k.nombre << ": the stage result reached the career";
    EXPECT_EQ(registro.finalizados, 1) << k.nombre;
    EXPECT_FALSE(registro.musica);
    EXPECT_TRUE(registro.comentarios);
    if (k.arranca) {
        EXPECT_GE(registro.updates, k.frames) << k.nombre;
        EXPECT_EQ(registro.modoDuranteCarrera, k.modoEnCarrera) << k.nombre;
    } else {
        EXPECT_EQ(registro.updates, 0) << k.nombre;
    }
    EXPECT_EQ(getSistemaGrafico()->getModoActual(), 1) << k.nombre << ": the mode of before the race";
    EXPECT_STREQ(getSistemaGrafico()->getConfigActual().getRutaTexturas(), "gfx/texturas/medianas/") << k.nombre;
    EXPECT_FALSE(dynamic_cast<CPantallaSimulador*>(gp->getRegistro(28).pantalla.get())->enCarrera());
}

INSTANTIATE_TEST_SUITE_P(Casos, SimuladorTest,
    ::testing::Values(CasoSimulador{"finishes after 5 frames", 5, false, true, 2, 2},
        CasoSimulador{"quit", 3, true, true, 0, 0},
        CasoSimulador{"cannot start", 1, false, false, 2, -1},
        CasoSimulador{"mode row beyond the card", 2, false, true, 7, 1}),
    [](const auto& info) { return std::to_string(info.index); });

// A race whose files are refused at its start: the stage is resolved by the simulator all the same, and the player
// is told in a message box over the screen after the stage that the stage could not be shown in 3D, why, and that
// the simulator resolved it; the same line goes to standard error. "OK" leaves him on that screen.
TEST_F(PantallasEtapaTest, UnaCarreraQueNoArrancaLoDiceEnUnMensajeYEnLaSalidaDeErrores)
{
    struct Caso {
        const char* nombre;
        bool conductor; // the factory makes a driver (which gives the reason below), else none at all
        const char* motivo;
        const char* aviso;
    };
    const Caso casos[] = {
        {"a course cut short", true, "gfx/pistas/rota.bin: course file cut short",
            "This stage could not be shown in 3D: gfx/pistas/rota.bin: course file cut short. It was resolved by the "
            "simulator."},
        {"a driver with nothing to say", true, "",
            "This stage could not be shown in 3D. It was resolved by the simulator."},
        {"no driver", false, "", "This stage could not be shown in 3D. It was resolved by the simulator."},
    };
    pantalla();
    montarModulo();
    enLaVolta();
    // One case a stage of the three-day race, in order.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NE(carrera()->getCarreraActual(), nullptr);
        const CFecha dia = carrera()->getFecha();
        setFabricaSesionCarrera([&](bool, bool) -> std::unique_ptr<CInterfazSesionCarrera> {
            if (!c.conductor)
                return nullptr;
            return std::make_unique<CSesionFalsa>(registro, 1, false, false, c.motivo);
        });
        testing::internal::CaptureStderr();
        ir(rutas::kSimulador);
        frame(2);
        const std::string errores = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(dia < carrera()->getFecha()) << "the stage result reached the career";
        ASSERT_EQ(dialogos(), std::vector<std::string>{rutas::kMensaje});
        EXPECT_EQ(texto("<Param1>", TC_TEXTO), "3D race");
        EXPECT_EQ(texto("<Param2>", TC_TEXTO), c.aviso);
        EXPECT_EQ(errores, std::string(c.aviso) + "\n");
        pulsar("OK");
        EXPECT_THAT(dialogos(), IsEmpty());
        const std::string tras = rutaActual();
        EXPECT_TRUE(tras == rutas::kIndEtapa || tras == rutas::kVictoriaEtapa || tras == rutas::kVictoriaCarrera)
            << tras;
    }
}

// The race driver races the stage with a 3D course on the fixture straight course: at 512 the race ends by itself and
// its result fills the stage standings; Esc quits it and the stage-result simulator resolves the stage.
class ConductorTest : public PantallasEtapaTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ConductorTest, LaCarreraLlenaLaClasificacionYEscLaResuelveConElSimulador)
{
    const bool esc = GetParam();
    {
        // The course's tables, geometries and file written elsewhere (that resets the file layer), then brought in.
        CarpetaTemporal mundo;
        sesion_prueba::escribirRecorridoRecto(mundo);
        const auto copiar = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
        std::filesystem::copy(mundo / "scripts/piezas", tmp / "scripts/piezas", copiar);
        std::filesystem::copy(mundo / "gfx/geometria", tmp / "gfx/geometria", copiar);
        std::filesystem::copy_file(mundo / "scripts/cameras.sb", tmp / "scripts/cameras.sb",
            std::filesystem::copy_options::overwrite_existing);
        tmp.crearCarpeta("cursos");
        std::filesystem::copy_file(mundo / "pistas/recta.bin", tmp / "cursos/etapa2.bin");
        tmp.crearCarpeta("scripts/controles");
        // The race's GUI script and the default riders of the install folder.
        for (const char* f : {"scripts/controles/recursos.dat", "scripts/ciclistas.ini", "scripts/camisetas.ini"})
            std::filesystem::copy_file(std::string(RODALIA_INSTALL_DIR "/") + f, tmp / f,
                std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy(RODALIA_INSTALL_DIR "/gfx/ciclistas", tmp / "gfx/ciclistas", copiar);
        CSistemaFicheros::cerrarTodo();
        CSistemaFicheros::activar();
        // The stage names its course "Cursos/Etapa2.bin": a folder of its own.
        for (const char* raiz : {"scripts/", "db/", "gfx/", "cursos/"})
            ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / raiz).c_str(), raiz));
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz(tmp.ruta().c_str(), "./"));
    }
    // The scheduler made again over the engine's input service, so that its listeners read the keyboard.
    destruirGestorEntrada();
    conectarServiciosMotor();
    ASSERT_TRUE(crearGestorEntrada());
    gui = CGestorControles::instancia();
    montarModulo();
    enLaVolta();
    segundaEtapa();
    setCarpetaInstalacionCarrera(RODALIA_INSTALL_DIR);
    // The game's graphics mode makes the table the riders' bodies are written into; this test sets no mode.
    crearTablaBuffers();
    CSesionCarrera* sesion = nullptr;
    setFabricaSesionCarrera([&sesion](bool musica, bool comentarios) -> std::unique_ptr<CInterfazSesionCarrera> {
        auto s = std::make_unique<CSesionCarrera>(musica, comentarios);
        sesion = s.get();
        return s;
    });
    const CFecha dia = carrera()->getFecha();
    CCarrera* volta = carrera()->getCarreraActual();
    const int corredores = CContextoCarrera(carrera()).numCiclistas();
    ASSERT_GT(corredores, 0);
    CRegistroErrores informes;
    ir(rutas::kSimulador);
    const auto* simulador = dynamic_cast<CPantallaSimulador*>(gp->getRegistro(28).pantalla.get());
    std::string motivo;
    for (const std::string& t : informes.textos())
        if (t.find("SESION CARRERA") != std::string::npos)
            motivo = t;
    ASSERT_TRUE(simulador->enCarrera()) << "the course loads and the race starts: " << motivo;
    ASSERT_TRUE(sesion->getActiva());
    if (esc) {
        frame(3);
        ASSERT_TRUE(sesion->getActiva());
        // The probe shows the race under way: the driver's state and the time panel's controls with their texts.
        const std::string sonda = componerSondaPantallas(*gp);
        EXPECT_NE(sonda.find("\"race\":{\"active\":true,\"paused\":false,\"fast\":false"), std::string::npos)
            << sonda;
        EXPECT_NE(sonda.find("\"factor\":1,\"clock_ms\":"), std::string::npos) << sonda;
        EXPECT_NE(sonda.find("\"follow\":2,\"shown_rider\":-1"), std::string::npos) << sonda;
        EXPECT_NE(sonda.find("{\"id\":9,\"controls\":["), std::string::npos) << sonda;
        EXPECT_NE(sonda.find("\"kind\":\"TEXTO\",\"id\":1610,"), std::string::npos) << sonda;
        EXPECT_NE(sonda.find("\"text\":\"x1\""), std::string::npos) << sonda;
        EXPECT_NE(sonda.find("\"kind\":\"SWITCH\",\"id\":1230,"), std::string::npos) << sonda;
        EXPECT_NE(sonda.find("\"on\":false"), std::string::npos) << sonda;
        mensaje(plataforma::WM_KEYDOWN, plataforma::VK_ESCAPE);
        frame(1);
    } else {
        sesion->setVelocidad(512);
        for (int i = 0; i < 400 && rutaActual() == rutas::kSimulador; ++i)
            frame(1);
    }
    frame(1);
    EXPECT_NE(rutaActual(), rutas::kSimulador);
    EXPECT_TRUE(dia < carrera()->getFecha()) << "the stage result reached the career";
    if (esc)
        EXPECT_GT(volta->getClasificaciones()->numIndEtapa(), 0);
    else
        EXPECT_EQ(volta->getClasificaciones()->numIndEtapa(), corredores) << "every rider arrived";
    EXPECT_EQ(getRecorridoCarrera(), nullptr) << "the race torn down";
    EXPECT_FALSE(motorIA().inicializado());
    setCarpetaInstalacionCarrera("");
    desconectarServiciosMotor();
}

INSTANTIATE_TEST_SUITE_P(Casos, ConductorTest, ::testing::Values(false, true),
    [](const auto& info) { return info.param ? "esc" : "raced"; });

TEST_F(PantallasEtapaTest, ElSustitutoTerminaConElResultadoDelSimulador)
{
    montarModulo();
    enLaVolta();
    CContextoCarrera contexto(carrera());
    auto s = crearSesionCarrera(true, true);
    ASSERT_TRUE(s->iniciar("", &contexto, true, true));
    EXPECT_FALSE(s->getTerminada());
    EXPECT_EQ(s->getResultado(), nullptr);
    s->update(0);
    EXPECT_TRUE(s->getTerminada());
    EXPECT_FALSE(s->getAbortada());
    EXPECT_NE(s->getResultado(), nullptr);
    s->finalizar();
    EXPECT_EQ(s->getResultado(), nullptr);
}

TEST_F(PantallasEtapaTest, OpcionesDelSimulador)
{
    pantalla();
    montarModulo();
    opciones(2, "GFX/TEXTURAS/GRANDES/");
    ir(rutas::kConfigSimulador);
    ASSERT_EQ(rutaActual(), rutas::kConfigSimulador);
    EXPECT_THAT(seleccion("Texturas"), ::testing::ElementsAre(0));
    EXPECT_EQ(celda("Texturas", 1, 0), "Medium");
    ASSERT_EQ(filas("Resolucion"), 3);
    EXPECT_EQ(celda("Resolucion", 2, 0), "1024 x 768 x 32 Bpp");
    EXPECT_THAT(seleccion("Resolucion"), ::testing::ElementsAre(2));
    EXPECT_EQ(pulsado("Musica"), 1);

    // Music off, then out by "Atras": stored, and the folder written in the list's spelling.
    ASSERT_TRUE(enviar("Musica", TC_SWITCH, EV_SWITCH_CAMBIADO, 0));
    ASSERT_TRUE(enviar("Resolucion", TC_MULTI_LISTA, EV_MULTILISTA_PULSADA, 1));
    pulsar("Atras");
    EXPECT_EQ(rutaActual(), rutas::kPreEtapa);
    EXPECT_FALSE(carrera()->getRutaTexturas().musica);
    EXPECT_EQ(carrera()->getRutaTexturas().modoVisualizacion, 1);
    EXPECT_EQ(carrera()->getRutaTexturas().rutaTexturas, "gfx/texturas/grandes/");

    // An unknown folder shows as small and is stored back as small; switches are kept on any way out.
    opciones(9, "gfx/otra/");
    ir(rutas::kConfigSimulador);
    EXPECT_THAT(seleccion("Texturas"), ::testing::ElementsAre(2));
    EXPECT_THAT(seleccion("Resolucion"), ::testing::ElementsAre(1)) << "a row beyond the card shows the current mode";
    ASSERT_TRUE(enviar("Sombras", TC_SWITCH, EV_SWITCH_CAMBIADO, 0));
    ir(rutas::kMenuManager);
    EXPECT_EQ(carrera()->getRutaTexturas().rutaTexturas, "gfx/texturas/pequenas/");
    EXPECT_FALSE(carrera()->getRutaTexturas().sombras);
    EXPECT_EQ(carrera()->getRutaTexturas().modoVisualizacion, 1);
}

TEST_F(PantallasEtapaTest, OpcionesSinListasNoTocanLoCopiado)
{
    montarModulo();
    script(rutas::kConfigSimulador, ".CONTROLES [\n" + sSwitch("Musica") + "]");
    opciones(2, "gfx/otra/");
    ir(rutas::kConfigSimulador);
    ir(rutas::kMenuManager);
    EXPECT_EQ(carrera()->getRutaTexturas().rutaTexturas, "gfx/otra/");
    EXPECT_EQ(carrera()->getRutaTexturas().modoVisualizacion, 2);
}

} // namespace
