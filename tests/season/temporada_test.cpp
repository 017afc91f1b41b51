// The career: its load from the scripts and the database of the small season beside this file, the refusal of a
// career the market cannot run, and saved careers (byte for byte, and refused whole when damaged or foreign).
#include "season/temporada.h"

#include "core/informe_error.h"
#include "core/sistema_ficheros.h"
#include "season/fichero_base_datos.h"
#include "season/parametros_fichajes.h"
#include "core/lista_partidas.h"
#include "season/cola_partida.h"

#include "temporada_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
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
    guionesEnTmp();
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
    guionesEnTmp();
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

// A saved career's body (its own layout, without the trailer) and a body sealed with a sound trailer, so that the
// body's own checks are reached.
struct Sellado {
    std::string cuerpo;
    std::vector<std::int32_t> liberados;

    explicit Sellado(const std::string& fichero)
    {
        const std::vector<unsigned char> datos(fichero.begin(), fichero.end());
        cola_partida::Lectura lectura;
        EXPECT_EQ(cola_partida::comprobar(datos, lectura), cola_partida::Estado::BIEN);
        cuerpo = fichero.substr(0, lectura.tamanoCuerpo);
        liberados = lectura.extension;
    }
    static std::string sellar(const std::string& cuerpo, const std::vector<std::int32_t>& liberados)
    {
        std::vector<unsigned char> datos(cuerpo.begin(), cuerpo.end());
        cola_partida::sellar(datos, liberados);
        return std::string(datos.begin(), datos.end());
    }
    std::string sellar(const std::string& otroCuerpo) const { return sellar(otroCuerpo, liberados); }
};

TEST_F(Temporada, FicheroRotoOAjenoNoTocaLaCarrera)
{
    CTemporada t;
    ASSERT_TRUE(t.cargar());
    const std::string bueno = guardado(t, "bueno.sav");
    const Sellado sellado(bueno);
    const std::string& cuerpo = sellado.cuerpo;

    CTemporada viva;
    ASSERT_TRUE(viva.cargar());
    COpcionesCarrera opciones;
    opciones.valor2 = 5;
    viva.setOpciones(opciones);
    const std::string antes = guardado(viva, "antes.sav");

    // Damage inside a body under a sound trailer: the body's own checks refuse it.
    auto conByte = [&](std::size_t i, char b) {
        std::string s = cuerpo;
        s[i] = b;
        return sellado.sellar(s);
    };
    std::vector<std::pair<const char*, std::string>> malos = {
        {"empty", ""},
        {"foreign magic", conByte(0, 'P')},
        {"impossible day", conByte(4, 31)},
        {"other race id (out of date)", conByte(28, 9)},
        {"trailing bytes", bueno + "x"},
        {"trailing bytes in the body", sellado.sellar(cuerpo + "x")},
        {"body without its trailer", cuerpo},
        {"one last released rider too few", Sellado::sellar(cuerpo, {-1, -1})},
        {"one last released rider too many", Sellado::sellar(cuerpo, {-1, -1, -1, -1})},
        {"last released rider below -1", Sellado::sellar(cuerpo, {-1, -2, -1})},
        {"last released rider out of range", Sellado::sellar(cuerpo, {CTemporada::kMaxIdCorredor + 1, -1, -1})},
    };
    // Cut at many places, the last byte included: as a file, and as a body under a sound trailer.
    for (std::size_t n = 1; n < cuerpo.size(); n += 1 + cuerpo.size() / 40) {
        malos.emplace_back("truncated", bueno.substr(0, n));
        malos.emplace_back("truncated body", sellado.sellar(cuerpo.substr(0, n)));
    }
    malos.emplace_back("truncated", bueno.substr(0, bueno.size() - 1));
    malos.emplace_back("truncated body", sellado.sellar(cuerpo.substr(0, cuerpo.size() - 1)));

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

// One byte changed anywhere (every block of the body, the trailer's extension, size, version, mark and checksum) is
// refused with a report, the live career untouched and the file kept as it was. So is another version's file whose
// checksum matches.
TEST_F(Temporada, UnByteCambiadoSeRechaza)
{
    CTemporada t;
    ASSERT_TRUE(t.cargar());
    ASSERT_EQ(t.elegirEquipo("Mine", 2), 0);
    ASSERT_EQ(t.inscribirEnCarrera(7), 0);
    const std::string bueno = guardado(t, "bueno.sav");
    const Sellado sellado(bueno);
    const std::size_t n = bueno.size();
    const std::size_t cuerpo = sellado.cuerpo.size();
    ASSERT_EQ(n, cuerpo + 4 + 4 * 3 + cola_partida::kTamanoCola) << "three entries' last released riders";

    CTemporada viva;
    ASSERT_TRUE(viva.cargar());
    const std::string antes = guardado(viva, "antes.sav");

    std::vector<std::pair<std::string, std::size_t>> posiciones = {{"magic", 1}, {"date", 5}, {"first race", 30},
        {"last body byte", cuerpo - 1}, {"extension count", cuerpo}, {"an entry's last released rider", cuerpo + 4},
        {"extension size", n - 16}, {"version", n - 12}, {"mark", n - 8}, {"checksum", n - 1}};
    // And through the whole body: races, market, options, World Cup, training, entries, free riders.
    for (std::size_t i = 33; i < cuerpo; i += 1 + cuerpo / 60)
        posiciones.emplace_back("body byte " + std::to_string(i), i);
    for (const auto& [bloque, i] : posiciones) {
        for (unsigned char cambio : {0x01, 0x80}) {
            std::string malo = bueno;
            malo[i] = static_cast<char>(malo[i] ^ cambio);
            tmp.escribir("malo.sav", malo);
            CRegistroErrores errores;
            EXPECT_EQ(viva.cargarPartida((tmp / "malo.sav").c_str()), 1) << bloque;
            EXPECT_FALSE(errores.textos().empty()) << bloque;
            EXPECT_EQ(tmp.leer("malo.sav"), malo) << bloque << ": the file is kept";
            EXPECT_EQ(guardado(viva, "despues.sav"), antes) << bloque;
        }
    }

    // Another version, its checksum worked out again: refused as such.
    std::vector<unsigned char> otra(bueno.begin(), bueno.end());
    otra[n - 12] = 2;
    const std::uint32_t crc = cola_partida::crc32(otra.data(), n - 4);
    for (int k = 0; k < 4; ++k)
        otra[n - 4 + k] = static_cast<unsigned char>(crc >> (8 * k));
    tmp.escribir("otra.sav", std::string(otra.begin(), otra.end()));
    CRegistroErrores errores;
    EXPECT_EQ(viva.cargarPartida((tmp / "otra.sav").c_str()), 1);
    ASSERT_FALSE(errores.textos().empty());
    EXPECT_NE(errores.textos().back().find("another version"), std::string::npos) << errores.textos().back();
    EXPECT_EQ(guardado(viva, "despues.sav"), antes);
    EXPECT_EQ(viva.cargarPartida((tmp / "bueno.sav").c_str()), 0);
}

// The CRC-32 of the trailer is the common one (zip, PNG): its check value.
TEST(ColaPartida, Crc32DeReferencia)
{
    const std::string texto = "123456789";
    EXPECT_EQ(cola_partida::crc32(reinterpret_cast<const unsigned char*>(texto.data()), texto.size()), 0xCBF43926u);
    EXPECT_EQ(cola_partida::crc32(nullptr, 0), 0u);
}

// Every name the save dialog's box takes (255 characters) is either saved and loaded back under that name, or
// refused as too long before anything is written: the temporary file never makes a name fail on its own.
TEST_F(Temporada, NombresLargos)
{
    tmp.crearCarpeta("savegame");
    const CListaPartidas lista((tmp / "savegame/").c_str(), "tch");
    EXPECT_EQ(lista.maxNombre(), 251u);
    CTemporada t;
    ASSERT_TRUE(t.cargar());
    for (std::size_t largo : {1u, 200u, 247u, 248u, 249u, 250u, 251u, 252u, 255u}) {
        const std::string nombre(largo, 'n');
        char ruta[1024];
        const bool aceptado = lista.componerRuta(nombre.c_str(), ruta, sizeof ruta);
        EXPECT_EQ(aceptado, largo <= 251) << largo;
        EXPECT_EQ(lista.esDemasiadoLargo(nombre.c_str()), largo > 251) << largo;
        if (!aceptado)
            continue;
        ASSERT_EQ(t.guardarPartida(ruta), 0) << largo;
        CTemporada otra;
        ASSERT_TRUE(otra.cargar());
        ASSERT_EQ(otra.cargarPartida(ruta), 0) << largo;
        EXPECT_EQ(guardado(otra, "otra.sav"), guardado(t, "esta.sav")) << largo;
        // Saved again over itself, and nothing but the saves stays in the folder.
        ASSERT_EQ(t.guardarPartida(ruta), 0) << largo;
        char vuelto[1024];
        bool hallado = false;
        for (int i = 0; i < lista.contarFicheros(); ++i)
            hallado = hallado || (lista.getNombreFichero(i, vuelto, sizeof vuelto, false, false) && vuelto == nombre);
        EXPECT_TRUE(hallado) << largo;
    }
    std::size_t ficheros = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp / "savegame")) {
        EXPECT_EQ(e.path().extension(), ".tch") << e.path();
        ++ficheros;
    }
    EXPECT_EQ(ficheros, 7u);
    EXPECT_FALSE(lista.esDemasiadoLargo((std::string(252, 'n') + ".").c_str())) << "refused for its point first";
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

namespace {

// The game's start checks the database before any career: a team too small to field a line-up, or a file that does
// not read, is refused with the reason; a sound database passes.
TEST_F(Temporada, ComprobarBaseDatosAntesDeLaCarrera)
{
    const struct {
        const char* caso;
        std::vector<int> equipos;
        std::vector<int> presupuestos;
        bool ilegible;
        std::string motivo; // empty: accepted
    } casos[] = {
        {"sound", {9, 9, 9}, {}, false, ""},
        {"a team of five", {9, 9, 5}, {}, false, "(Team id: 3, Riders: 5, Long name: Team 3)"},
        {"a budget of 0", {9, 9, 9}, {1000000, 0, 3000000}, false, "Team budget of 0 or less: (Team id: 2, Budget: 0"},
        {"not a database", {}, {}, true, "cannot be read"},
    };
    for (const auto& caso : casos) {
        if (caso.ilegible)
            tmp.escribir("db/db/dbase.cdb", "not a database");
        else
            escribirBaseDatos(caso.equipos, 2, caso.presupuestos);
        CRegistroErrores errores;
        CTemporada t;
        EXPECT_EQ(t.comprobarBaseDatos(), caso.motivo.empty()) << caso.caso;
        EXPECT_FALSE(t.estaCargada()) << caso.caso;
        if (caso.motivo.empty()) {
            EXPECT_TRUE(t.getError().empty()) << caso.caso << ": " << t.getError();
            continue;
        }
        EXPECT_NE(t.getError().find(caso.motivo), std::string::npos) << caso.caso << ": " << t.getError();
        EXPECT_TRUE(errores.contiene(caso.motivo)) << caso.caso;
    }
}

// A training script the career's saves could not hold (empty, a key missing, a rest date with a two-digit year) once
// started a career whose every save its load then refused. It is refused when the season loads, with the file, the
// key and the reason.
TEST_F(Temporada, GuionDeEntrenamientoInservibleNoEmpieza)
{
    guionesEnTmp();
    const std::string ruta = "scripts/competicion/Entrenamiento.sb";
    const std::string original = tmp.leer(ruta);
    const auto cambiado = [&](const std::string& de, const std::string& a) {
        std::string s = original;
        const auto i = s.find(de);
        EXPECT_NE(i, std::string::npos) << de;
        return i == std::string::npos ? s : s.replace(i, de.size(), a);
    };
    const struct {
        const char* caso;
        std::string contenido;
        const char* clave; // null: the career starts
    } casos[] = {
        {"intact", original, nullptr},
        {"empty", "", "PREDEFINIDO.ENTRENAMIENTO"},
        {"two-digit years", cambiado("[ 15 11 2002 ]", "[ 15 11 02 ]"), "PREDEFINIDO.DESCANSO_INICIO"},
        {"day past its month", cambiado("[ 31 12 2002 ]", "[ 31 11 2002 ]"), "PREDEFINIDO.DESCANSO_FINAL"},
        {"rest end missing", cambiado(".DESCANSO_FINAL [ 31 12 2002 ]", ""), "PREDEFINIDO.DESCANSO_FINAL"},
        {"six days a week", cambiado("DESCANSO DESCANSO ]", "DESCANSO ]"), "PREDEFINIDO.ENTRENAMIENTO"},
        {"over-training value missing", cambiado(".NUM_SEMANAS 3", ""), "PETES.NUM_SEMANAS"},
        {"band limit missing", cambiado(".LIMITE 75", ""), "MAS_DE_30.LIMITE"},
        {"band list short", cambiado("LLANO [ 1 1 1 1 1 0 ]", "LLANO [ 1 1 ]"), "ENTRE_27_Y_30.LLANO"},
    };
    for (const auto& caso : casos) {
        tmp.escribir(ruta, caso.contenido);
        CRegistroErrores errores;
        CTemporada t;
        EXPECT_EQ(t.cargar(), caso.clave == nullptr) << caso.caso;
        if (!caso.clave) {
            guardado(t, "uno.sav");
            CTemporada otra;
            ASSERT_TRUE(otra.cargar());
            EXPECT_EQ(otra.cargarPartida((tmp / "uno.sav").c_str()), 0) << caso.caso;
            liberarParametrosFichajes();
            continue;
        }
        EXPECT_NE(t.getError().find("Entrenamiento.sb"), std::string::npos) << caso.caso << ": " << t.getError();
        EXPECT_NE(t.getError().find(caso.clave), std::string::npos) << caso.caso << ": " << t.getError();
        EXPECT_EQ(t.guardarPartida((tmp / "x.sav").c_str()), 1) << caso.caso;
        liberarParametrosFichajes();
    }
}

// A value out of its range in a saved block (a team's accepted offers of INT32_MIN, a rider's morale) refuses the
// whole file with the block and the field named; the career and the file stay as they were.
TEST_F(Temporada, ValorFueraDeRangoEnLaPartidaSeRechaza)
{
    CTemporada t;
    ASSERT_TRUE(t.cargar());
    const Sellado sellado(guardado(t, "bueno.sav"));
    CTemporada viva;
    ASSERT_TRUE(viva.cargar());
    const std::string antes = guardado(viva, "antes.sav");
    // The first team's block: its flag, then id 1 and the short name "T1" in a 256-byte field; the first rider's: id
    // 1, the name in a 64-byte field, the birth date, then ten ints before the morale.
    const std::size_t equipo = sellado.cuerpo.find(std::string("\x01\0\0\0T1", 6) + std::string(254, '\0'));
    const std::size_t corredor = sellado.cuerpo.find(std::string("\x01\0\0\0Rider 1\0", 12));
    ASSERT_NE(equipo, std::string::npos);
    ASSERT_NE(corredor, std::string::npos);
    const struct {
        std::size_t pos;
        std::int32_t valor;
        const char* mensaje;
    } casos[] = {
        {equipo - 1 + 1 + 4 + 256 + 4 + 4 + 8 + 36, INT32_MIN, "team block, accepted offers: -2147483648"},
        {corredor + 4 + 64 + 12 + 40, 100, "rider block, morale: 100 is outside 1..99"},
        {corredor + 4 + 64 + 12 + 40, 0, "rider block, morale: 0"},
    };
    for (const auto& c : casos) {
        std::string cuerpo = sellado.cuerpo;
        std::memcpy(cuerpo.data() + c.pos, &c.valor, 4);
        const std::string malo = sellado.sellar(cuerpo);
        tmp.escribir("malo.sav", malo);
        CRegistroErrores errores;
        EXPECT_EQ(viva.cargarPartida((tmp / "malo.sav").c_str()), 1) << c.mensaje;
        ASSERT_FALSE(errores.textos().empty());
        EXPECT_NE(errores.textos().back().find(c.mensaje), std::string::npos) << errores.textos().back();
        EXPECT_EQ(tmp.leer("malo.sav"), malo);
        EXPECT_EQ(guardado(viva, "despues.sav"), antes) << c.mensaje;
    }
}

// A career never writes a save its own load refuses: what it wrote is read back with the load's rules before it
// replaces the old file, and a refusal keeps the old file and says why. Here the rest dates have gone past the years
// a save holds.
class TemporadaFechasDescanso : public CTemporada {
public:
    void romperDescanso() { entrenamiento_->descansoInicio.setAnio(10000); }
};

TEST_F(Temporada, NuncaGuardaLoQueSuCargaRechaza)
{
    TemporadaFechasDescanso t;
    ASSERT_TRUE(t.cargar());
    tmp.escribir("viejo.sav", "old");
    t.romperDescanso();
    CRegistroErrores errores;
    EXPECT_EQ(t.guardarPartida((tmp / "viejo.sav").c_str()), 1);
    EXPECT_EQ(tmp.leer("viejo.sav"), "old");
    ASSERT_FALSE(errores.textos().empty());
    EXPECT_NE(errores.textos().back().find("training block, rest start"), std::string::npos)
        << errores.textos().back();
    EXPECT_NE(errores.textos().back().find("old file is kept"), std::string::npos) << errores.textos().back();
    for (const auto& entrada : std::filesystem::directory_iterator(tmp.ruta()))
        EXPECT_NE(entrada.path().extension(), ".tmp") << "no temporary file stays: " << entrada.path();
}

} // namespace
