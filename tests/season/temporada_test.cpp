// The career: its load from the scripts and the database of the small season beside this file, the refusal of a
// career the market cannot run, and saved careers (byte for byte, and refused whole when damaged or foreign).
#include "season/temporada.h"

#include "core/informe_error.h"
#include "core/sistema_ficheros.h"
#include "season/fichero_base_datos.h"
#include "season/parametros_fichajes.h"

#include "temporada_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST_F(Temporada, CargaEnSuOrden)
{
    CTemporada t;
    ASSERT_TRUE(t.cargar()) << t.getError();
    EXPECT_TRUE(t.estaCargada());
    EXPECT_EQ(t.getFecha(), CFecha(28, 2, 2002));
    EXPECT_EQ(t.getFechaInicio(), CFecha(28, 2, 2002));
    EXPECT_FALSE(t.getModificarNombres());
    ASSERT_NE(getParametrosFichajes(), nullptr);
    EXPECT_EQ(getParametrosFichajes()->aniosMaximos, 3);

    // Races sorted by start date.
    ASSERT_EQ(t.getCarreras().size(), 2u);
    EXPECT_EQ(t.getCarreras()[0]->getId(), 3);
    EXPECT_EQ(t.getCarreras()[1]->getId(), 7);
    EXPECT_EQ(t.getCarreraActual(), nullptr);

    // Teams take their riders, with contracts; the riders no team lists stay free. The database file holds its
    // records last first, and that is the tables' order.
    ASSERT_EQ(t.getParticipantes().size(), 3u);
    EXPECT_STREQ(t.getParticipantes()[0]->getNombre(), "Team 3");
    EXPECT_EQ(t.getParticipantes()[0]->numCorredores(), 5);
    EXPECT_TRUE(t.getParticipantes()[0]->tieneCorredor(19));
    EXPECT_EQ(t.getParticipantes()[2]->numCorredores(), 9);
    EXPECT_TRUE(t.getParticipantes()[2]->tieneCorredor(1));
    for (const auto& c : t.getParticipantes()[1]->getCorredores())
        EXPECT_GT(c->getAniosContrato(), 0);
    ASSERT_EQ(t.getCorredoresLibres().size(), 2u);
    EXPECT_EQ(t.getCorredoresLibres()[0]->getId(), 25);
    EXPECT_EQ(t.getCorredoresLibres()[0]->getAniosContrato(), 0);
    for (int id = 1; id <= 25; ++id)
        EXPECT_EQ(t.getCorredorPorId(id) ? t.getCorredorPorId(id)->getId() : -1, id);
    EXPECT_EQ(t.getCorredorPorId(0), nullptr);
    EXPECT_EQ(t.getCorredorPorId(26), nullptr);
    EXPECT_EQ(t.getCorredorPorId(-1), nullptr);

    ASSERT_EQ(t.getPaises().size(), 1u);
    EXPECT_EQ(t.getPaises()[0].nombre, "Spain");
    EXPECT_EQ(t.getOpciones(), COpcionesCarrera()) << "no display mode given: the first";

    t.liberarListas();
    EXPECT_EQ(t.getFecha(), CFecha(14, 10, 1977));
    EXPECT_EQ(t.getFechaInicio(), CFecha(14, 10, 1977));
    EXPECT_TRUE(t.getParticipantes().empty());
}

TEST_F(Temporada, LasOpcionesTomanElModoDePantallaDeLaCarga)
{
    // Whatever the options held, a load resets them to their defaults in the display mode given before it.
    CTemporada t;
    COpcionesCarrera otras;
    otras.modoVisualizacion = 1;
    otras.sombras = false;
    otras.valor1 = 7;
    t.setOpciones(otras);
    t.setModoActual(3);
    ASSERT_TRUE(t.cargar());
    COpcionesCarrera esperadas;
    esperadas.modoVisualizacion = 3;
    EXPECT_EQ(t.getOpciones(), esperadas);
    EXPECT_EQ(t.getOpciones().rutaTexturas, "gfx/Texturas/Grandes/");
    EXPECT_EQ(t.getOpciones().valor1, 99);
    EXPECT_EQ(t.getOpciones().valor2, 99);

    // A restart takes the mode in force then.
    t.setModoActual(2);
    EXPECT_EQ(t.reiniciar(), 0);
    esperadas.modoVisualizacion = 2;
    EXPECT_EQ(t.getOpciones(), esperadas);
}

TEST_F(Temporada, NombresModificadosSoloConUno)
{
    // The fixture's scripts copied, with the game control changed.
    CSistemaFicheros::cerrarTodo();
    ASSERT_TRUE(CSistemaFicheros::activar());
    std::filesystem::copy(carpetaFixture() + "scripts", tmp / "scripts", std::filesystem::copy_options::recursive);
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "scripts/").c_str(), "scripts/"));
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "db/").c_str(), "db/"));
    const struct {
        const char* clave;
        bool modificar;
    } casos[] = {{"", false}, {".MODIFICAR_NOMBRES 1", true}, {".MODIFICAR_NOMBRES 2", false}};
    for (const auto& caso : casos) {
        tmp.escribir("scripts/competicion/controlJuego.sb",
            std::string(".CONTROL_JUEGO [ ") + caso.clave + " .INICIO [ .FECHA [ 28 2 2002 ] ] ]");
        CTemporada t;
        ASSERT_TRUE(t.cargar()) << caso.clave;
        EXPECT_EQ(t.getModificarNombres(), caso.modificar) << caso.clave;
        liberarParametrosFichajes();
    }
}

TEST_F(Temporada, SinDosEquiposDeNueveNoEmpieza)
{
    const struct {
        std::vector<int> equipos;
        bool empieza;
    } casos[] = {{{9, 8, 20}, true}, {{9, 8, 8}, false}, {{}, false}, {{30}, false}, {{9, 9}, true}};
    for (const auto& caso : casos) {
        escribirBaseDatos(caso.equipos, 0);
        CTemporada t;
        EXPECT_EQ(t.cargar(), caso.empieza) << caso.equipos.size();
        EXPECT_EQ(t.getError().empty(), caso.empieza);
        EXPECT_EQ(t.guardarPartida((tmp / "x.sav").c_str()), caso.empieza ? 0 : 1);
    }
}

// One race script of the calendar that cannot be read stops the career with the file named, never a career with the
// race left out or an empty calendar.
TEST_F(Temporada, CarreraIlegibleNoEmpieza)
{
    CSistemaFicheros::cerrarTodo();
    ASSERT_TRUE(CSistemaFicheros::activar());
    std::filesystem::copy(carpetaFixture() + "scripts", tmp / "scripts", std::filesystem::copy_options::recursive);
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "scripts/").c_str(), "scripts/"));
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "db/").c_str(), "db/"));
    const std::string ruta = "scripts/competicion/vuelta.sb";
    const std::string original = tmp.leer(ruta);
    ASSERT_FALSE(original.empty());
    const struct {
        const char* caso;
        bool existe;
        std::string contenido;
        bool empieza;
    } casos[] = {
        {"intact", true, original, true},
        {"missing", false, "", false},
        {"empty", true, "", false},
        {"truncated", true, original.substr(0, original.size() / 2), false},
        {"cut before its last bracket", true, original.substr(0, original.find_last_of(']')), false},
        {"malformed", true, "] ] .CARRERA [ .ID 7 [", false},
        {"no CARRERA section", true, ".OTRA [ .ID 7 ]", false},
        {"binary", true, std::string("\x00\xff[\x80\x00\"", 6), false},
    };
    for (const auto& caso : casos) {
        std::filesystem::remove(tmp / ruta);
        if (caso.existe)
            tmp.escribir(ruta, caso.contenido);
        CRegistroErrores errores;
        CTemporada t;
        EXPECT_EQ(t.cargar(), caso.empieza) << caso.caso;
        EXPECT_EQ(t.estaCargada(), caso.empieza) << caso.caso;
        if (caso.empieza) {
            EXPECT_EQ(t.getCarreras().size(), 2u);
            EXPECT_TRUE(t.getError().empty()) << t.getError();
        } else {
            EXPECT_NE(t.getError().find("cannot start"), std::string::npos) << caso.caso << ": " << t.getError();
            EXPECT_NE(t.getError().find(ruta), std::string::npos) << caso.caso << ": " << t.getError();
            EXPECT_TRUE(errores.contiene(t.getError())) << caso.caso;
            EXPECT_EQ(t.guardarPartida((tmp / "x.sav").c_str()), 1) << caso.caso;
        }
        liberarParametrosFichajes();
    }

    // The race list itself: missing, or without its list.
    const struct {
        const char* caso;
        bool existe;
        const char* contenido;
    } listas[] = {{"list missing", false, ""}, {"no LISTA_CARRERAS", true, ".CARRERAS [ ]"},
        {"entry without FICHERO", true, ".LISTA_CARRERAS [ [ .NOMBRE x ] ]"}};
    tmp.escribir(ruta, original);
    for (const auto& caso : listas) {
        std::filesystem::remove(tmp / kRutaCarreras);
        if (caso.existe)
            tmp.escribir(kRutaCarreras, caso.contenido);
        CRegistroErrores errores;
        CTemporada t;
        EXPECT_FALSE(t.cargar()) << caso.caso;
        EXPECT_NE(t.getError().find(kRutaCarreras), std::string::npos) << caso.caso << ": " << t.getError();
        liberarParametrosFichajes();
    }
}

TEST_F(Temporada, GuardarYCargarDaLosMismosBytes)
{
    CTemporada t;
    ASSERT_TRUE(t.cargar());
    COpcionesCarrera opciones;
    opciones.rutaTexturas = std::string(511, 'x');
    opciones.sombras = false;
    opciones.musica = false;
    opciones.valor1 = 7;
    opciones.modoVisualizacion = 3;
    t.setOpciones(opciones);
    const std::string uno = guardado(t, "uno.sav");
    // Magic, both dates, the first race's id, and the texture folder's last byte is its NUL.
    EXPECT_EQ(uno.substr(0, 4), std::string("\x7D\x3F\xD5\x3F", 4));
    EXPECT_EQ(uno.substr(4, 12), std::string("\x1c\0\0\0\x02\0\0\0\xd2\x07\0\0", 12));
    EXPECT_EQ(uno.substr(28, 4), std::string("\x03\0\0\0", 4));

    CTemporada otra;
    ASSERT_TRUE(otra.cargar());
    ASSERT_EQ(otra.cargarPartida((tmp / "uno.sav").c_str()), 0);
    EXPECT_EQ(otra.getOpciones(), opciones);
    EXPECT_EQ(otra.getFecha(), t.getFecha());
    EXPECT_EQ(otra.getCarreraActual(), nullptr);
    EXPECT_EQ(otra.getParticipantes().size(), 3u);
    EXPECT_EQ(otra.getCorredoresLibres().size(), 2u);
    EXPECT_EQ(otra.getCorredorPorId(24), otra.getCorredoresLibres()[1].get());
    EXPECT_EQ(guardado(otra, "dos.sav"), uno);
}

TEST_F(Temporada, FicheroRotoOAjenoNoTocaLaCarrera)
{
    CTemporada t;
    ASSERT_TRUE(t.cargar());
    const std::string bueno = guardado(t, "bueno.sav");

    CTemporada viva;
    ASSERT_TRUE(viva.cargar());
    COpcionesCarrera opciones;
    opciones.valor2 = 5;
    viva.setOpciones(opciones);
    const std::string antes = guardado(viva, "antes.sav");

    auto conByte = [&](std::size_t i, char b) {
        std::string s = bueno;
        s[i] = b;
        return s;
    };
    std::vector<std::pair<const char*, std::string>> malos = {
        {"empty", ""},
        {"foreign magic", conByte(0, 'P')},
        {"impossible day", conByte(4, 31)},
        {"other race id (out of date)", conByte(28, 9)},
        {"trailing bytes", bueno + "x"},
    };
    // Cut at many places, the last byte included.
    for (std::size_t n = 1; n < bueno.size(); n += 1 + bueno.size() / 40)
        malos.emplace_back("truncated", bueno.substr(0, n));
    malos.emplace_back("truncated", bueno.substr(0, bueno.size() - 1));

    for (const auto& [motivo, bytes] : malos) {
        tmp.escribir("malo.sav", bytes);
        EXPECT_EQ(viva.cargarPartida((tmp / "malo.sav").c_str()), 1) << motivo << " " << bytes.size();
        EXPECT_EQ(guardado(viva, "despues.sav"), antes) << motivo;
    }
    EXPECT_EQ(viva.cargarPartida((tmp / "no_existe.sav").c_str()), 1);
    // The sound file still loads into the career that refused the others.
    EXPECT_EQ(viva.cargarPartida((tmp / "bueno.sav").c_str()), 0);
    EXPECT_EQ(guardado(viva, "despues.sav"), bueno);
}

TEST_F(Temporada, GuardarQueFallaNoPierdeNada)
{
    CTemporada t;
    ASSERT_TRUE(t.cargar());
    // The name is a folder that rename cannot replace: the save fails, no temporary file stays.
    tmp.escribir("ocupado/dentro", "keep");
    EXPECT_EQ(t.guardarPartida((tmp / "ocupado").c_str()), 1);
    EXPECT_EQ(tmp.leer("ocupado/dentro"), "keep");
    EXPECT_EQ(t.guardarPartida((tmp / "no/such/folder.sav").c_str()), 1);
    tmp.escribir("viejo.sav", "old");
    EXPECT_EQ(t.guardarPartida((tmp / "viejo.sav").c_str()), 0);
    EXPECT_NE(tmp.leer("viejo.sav"), "old");
}

} // namespace
