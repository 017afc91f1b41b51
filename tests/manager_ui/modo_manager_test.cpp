// The manager module over the small career season: the career, the 42 screens in their order, the first frame,
// shut-down, a career that does not load, and the probe file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "entorno_manager.h"
#include "engine/dispositivo_render.h"
#include "engine/sistema_grafico.h"
#include "entorno_temporal.h"
#include "season/noticias.h"
#include "season/temporada.h"
#include "rutas_pantallas.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Adds nothing to the shared fixture, whose modo, gestor, frame and script helpers run the module
// over the small season.
class ModoManagerTest : public entorno_manager::EntornoManager {};

TEST_F(ModoManagerTest, SinScriptsDelManagerArrancaEnLaPantallaDeInicio)
{
    // Lives across init and the first frame, which is where the missing-script reports checked
    // below are made.
    CRegistroErrores errores;
    ASSERT_TRUE(modo.init());
    ASSERT_NE(gestor(), nullptr);
    ASSERT_NE(modo.getTemporada(), nullptr);
    EXPECT_GT(modo.getTemporada()->numCarreras(), 0);
    // 43 records, indexes 0 to 42; the loop checks each against rutaPantalla and its screen's own
    // index, and rutaPantalla(43) returning null marks the end of the table.
    ASSERT_EQ(gestor()->numRegistros(), 43);
    EXPECT_EQ(gestor()->getRegistro(0).ruta, rutas::kInicio);
    EXPECT_EQ(gestor()->getRegistro(1).ruta, "scripts/manager/menuppal.sb");
    EXPECT_EQ(gestor()->getRegistro(27).ruta, "scripts/manager/empezarPartida.sb");
    EXPECT_EQ(gestor()->getRegistro(41).ruta, "scripts/manager/dlgCargar.sb");
    EXPECT_EQ(gestor()->getRegistro(42).ruta, "scripts/manager/dlgGrabarAntes.sb");
    for (int i = 0; i < 43; ++i) {
        EXPECT_EQ(gestor()->getRegistro(i).ruta, CModoManager::rutaPantalla(i));
        EXPECT_EQ(gestor()->getRegistro(i).pantalla->getIndice(), i);
    }
    EXPECT_EQ(CModoManager::rutaPantalla(43), nullptr);
    EXPECT_EQ(gestor()->getEntorno()->getSonidos()->numEntradas(), 0) << "no Sonidos.sb: silence";

    frame();
    EXPECT_EQ(rutaActual(), rutas::kInicio);
    EXPECT_THAT(dialogos(), IsEmpty());
    EXPECT_TRUE(errores.contiene(rutas::kInicio)) << "the missing screen script is reported";
    EXPECT_TRUE(errores.contiene("scripts/manager/DefControles.sb"));

    // A dialog found by its path in any letter case; closing it comes back to the start screen.
    gestor()->abrirDialogo("scripts/manager/DLGOFERTA.SB", 3, 1);
    frame();
    EXPECT_THAT(dialogos(), ElementsAre("scripts/manager/dlgOferta.sb"));
    gestor()->cerrarDialogo(0);
    frame();
    EXPECT_EQ(rutaActual(), rutas::kInicio);
    EXPECT_THAT(dialogos(), IsEmpty());
    // irA also matches regardless of case; three frames run before the current screen is checked.
    gestor()->irA("scripts/Manager/MenuPPal.sb");
    frame(3);
    EXPECT_EQ(rutaActual(), "scripts/manager/menuppal.sb");
}

TEST_F(ModoManagerTest, ShutdownDosVecesYOtraVezInit)
{
    ASSERT_TRUE(modo.init());
    frame();
    // The start screen's group is kept to show that shutdown removes it from the GUI.
    const int grupo = gestor()->getRegistro(0).grupo;
    EXPECT_NE(gui->buscarGrupo(grupo), nullptr);
    modo.shutdown();
    EXPECT_EQ(gestor(), nullptr);
    EXPECT_EQ(modo.getTemporada(), nullptr);
    EXPECT_EQ(gui->buscarGrupo(grupo), nullptr);
    // A second shutdown and a frame with no module run before init succeeds again and returns to
    // the start screen.
    modo.shutdown();
    frame();
    ASSERT_TRUE(modo.init());
    frame();
    EXPECT_EQ(rutaActual(), rutas::kInicio);
}

TEST_F(ModoManagerTest, LaCarreraEscribeSusNoticiasEnUnaListaQueInitCreaYShutdownLibera)
{
    // No news list exists until init makes one.
    ASSERT_EQ(getNoticias(), nullptr);
    ASSERT_TRUE(modo.init());
    CNoticias* noticias = getNoticias();
    ASSERT_NE(noticias, nullptr);
    CTemporada* carrera = modo.getTemporada();
    EXPECT_EQ(noticias->getFecha(), carrera->getFechaInicio()) << "the load purges the news with the season start";
    ASSERT_EQ(carrera->avanzarDia(), 0);
    EXPECT_EQ(noticias->getFecha(), carrera->getFecha()) << "each day purges the news";
    // An item is added just before shutdown; the list is freed regardless of its content.
    noticias->agregarNoticia(15, "%s", "kept");
    modo.shutdown();
    EXPECT_EQ(getNoticias(), nullptr);

    // A list made by someone else is used and left to them, across init and shutdown.
    ASSERT_TRUE(crearNoticias());
    CNoticias* ajena = getNoticias();
    ASSERT_TRUE(modo.init());
    EXPECT_EQ(getNoticias(), ajena);
    modo.shutdown();
    EXPECT_EQ(getNoticias(), ajena);
    liberarNoticias();
}

TEST_F(ModoManagerTest, LasOpcionesDeCarreraTomanElModoDePantallaActual)
{
    // Without a running display the options keep the first mode.
    liberarSistemaGrafico();
    ASSERT_TRUE(modo.init());
    EXPECT_EQ(modo.getTemporada()->getRutaTexturas().modoVisualizacion, 0);
    modo.shutdown();

    // The display runs in 800 x 600 (mode 1).
    liberarSistemaGrafico();
    ASSERT_TRUE(crearSistemaGrafico(entorno_manager::tarjetasTresModos()));
    liberarDispositivoRender();
    ASSERT_TRUE(crearDispositivoRender(false, std::make_unique<entorno_gui::CapaConVertices>()));
    for (int m : {1}) {
        CConfigVideo c;
        c.tarjeta = 0;
        c.dispositivo3D = 0;
        c.modo = m;
        // The mode is set before init so the loaded career can read it.
        ASSERT_TRUE(getSistemaGrafico()->setModo(nullptr, nullptr, c));
        ASSERT_TRUE(modo.init());
        EXPECT_EQ(modo.getTemporada()->getRutaTexturas().modoVisualizacion, m) << "loaded in mode " << m;
        // A new career started from the menu keeps it.
        modo.getTemporada()->reiniciar();
        EXPECT_EQ(modo.getTemporada()->getRutaTexturas().modoVisualizacion, m) << "restarted in mode " << m;
        modo.shutdown();
    }
    liberarSistemaGrafico();
}

TEST_F(ModoManagerTest, UnaCarreraQueNoCargaNoDejaGestorDePantallas)
{
    // A database file that is not one makes init fail: no screen manager, but the season object
    // stays until shutdown, and a frame and a second shutdown still run.
    tmp.escribir("db/db/dbase.cdb", "not a database");
    EXPECT_FALSE(modo.init());
    EXPECT_EQ(gestor(), nullptr);
    EXPECT_NE(modo.getTemporada(), nullptr) << "kept until shutdown";
    frame();
    modo.shutdown();
    EXPECT_EQ(modo.getTemporada(), nullptr);
    modo.shutdown();
}

TEST_F(ModoManagerTest, SondasYFicheroDeSonda)
{
    EntornoTemporal entorno;
    // Points the probe environment variable at a file in the temporary folder.
    entorno.poner("RODALIA_UI_PROBE", tmp / "probe.json");
    script(rutas::kInicio, R"(.CONTROLES [
  [ .TIPO "TEXTO" .PARAM [ .ID "Titulo" .XY [ 10 20 ] .TEXTO [ .CADENA "Rodalia\one" ] ] ]
  [ .TIPO "SWITCH" .PARAM [ .ID "Musica" .XY [ 30 40 ] .SIZE [ 16 16 ] .TEXTO [ .CADENA "Music" ] ] ]
  [ .TIPO "MULTI_LISTA" .PARAM [ .ID "Tabla" .XY [ 0 100 ] .SIZE [ 200 100 ] .TIPOSEL "UNAX"
      .COLUMNAS [ [ .ANCHO 100 ] [ .ANCHO 100 ] ] ] ]
  [ .TIPO "BOTON" .PARAM [ .ID "Boton" .XY [ 5 5 ] .SIZE [ 20 10 ] ] ]
])");
    ASSERT_TRUE(modo.init());
    frame();
    // The backslash in the script text is kept as written.
    EXPECT_EQ(texto("Titulo", TC_TEXTO), "Rodalia\\one");
    EXPECT_EQ(texto("Titulo", TC_BOTON), "<none>");
    EXPECT_EQ(texto("Musica", TC_SWITCH), "Music");
    EXPECT_EQ(pulsado("Musica"), 0);
    EXPECT_EQ(filas("Tabla"), 0);
    Multilista* tabla = lista("Tabla");
    ASSERT_NE(tabla, nullptr);
    for (const char* fila : {"a", "b", "c"}) {
        // -1 appends each row at the end, so "c" ends up in row 2.
        tabla->insertarFila(-1);
        tabla->setTexto(fila, 0, -1);
        tabla->setTexto("x", 1, -1);
    }
    // enviar succeeds only when the kind matches the control, as the TC_TEXTO attempt on the
    // button shows.
    EXPECT_TRUE(enviar("Tabla", TC_MULTI_LISTA, EV_MULTILISTA_PULSADA, 1));
    EXPECT_TRUE(enviar("Boton", TC_BOTON, EV_BOTON_PULSADO));
    EXPECT_FALSE(enviar("Boton", TC_TEXTO, EV_BOTON_PULSADO));
    frame();
    EXPECT_EQ(celda("Tabla", 2, 0), "c");
    EXPECT_THAT(seleccion("Tabla"), ElementsAre(1));

    const std::string sonda = tmp.leer("probe.json");
    // Two frames have run, so the probe reports frame 2 on the start screen with no dialogs open.
    EXPECT_THAT(sonda, HasSubstr("{\"frame\":2,\"current\":\"scripts/manager/Inicio.sb\",\"dialogs\":[],"));
    EXPECT_THAT(sonda, HasSubstr("{\"name\":\"Titulo\",\"kind\":\"TEXTO\""));
    EXPECT_THAT(sonda, HasSubstr("\"rect\":[10,20,"));
    // Each text with where its glyphs lie and whether it was laid out whole; each list with its columns and shown
    // cells.
    EXPECT_THAT(sonda, HasSubstr("\"visible\":true,\"text\":\"Rodalia\\\\one\",\"ink\":[11,20,"));
    EXPECT_THAT(sonda, HasSubstr("{\"name\":\"Musica\",\"kind\":\"SWITCH\",\"id\":"));
    EXPECT_THAT(sonda, HasSubstr("\"visible\":true,\"text\":\"Music\",\"whole\":true,\"on\":false}"));
    EXPECT_THAT(sonda, HasSubstr("\"rows\":[[\"a\",\"x\"],[\"b\",\"x\"],[\"c\",\"x\"]],\"columns\":[[10,100],[110,100]],"
                                 "\"cells\":[[0,0,true,"));
    EXPECT_THAT(sonda, HasSubstr("]],\"selected\":[1]}"));
    // No probe.json.tmp is left in the folder after the probe is written.
    EXPECT_FALSE(std::filesystem::exists(tmp / "probe.json.tmp"));
}

} // namespace
