// The database browser over a database of 20 teams that the test writes with the game's own writer: the numbered
// team buttons counting from the end of the table, the remembered rows, the rider, director and team pages with
// their labels, photo, texts and Next/Prev at both ends, records that are not there, an unreadable database, and
// the rule that breaks long texts into rows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "core/sistema_ficheros.h"
#include "core/tabla_textos.h"
#include "entorno_paginas.h"
#include "manager_ui/paginas/base_datos.h"
#include "season/base_datos_juego.h"
#include "season/fichero_base_datos.h"
#include "season/registros_bd.h"

namespace {

using namespace entorno_paginas;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kEquipos = 20;
// Team 7's card fields are filled, but it gets no riders and no directors.
constexpr int kSinCorredores = 7; // a team with no riders and no directors
// The rider id whose photo file SetUp writes.
constexpr int kConFoto = 42;

// A 24-bit BMP of 8 x 8 grey pixels.
std::string bmp()
{
    // Each row is 8 pixels of 3 bytes, which is 24 bytes and already a multiple of 4, so no row
    // padding is needed. The pixel data totals 24 * 8 = 192 bytes.
    const int ancho = 8, alto = 8, fila = ancho * 3, datos = fila * alto;
    // The 54-byte header plus 192 data bytes make 246 bytes. Every byte starts as 0x80, which
    // leaves the pixels grey; the header bytes are then overwritten.
    std::string s(54 + datos, '\x80');
    // Writes a 32-bit value little-endian, as the BMP header stores it.
    auto u32 = [&](int pos, unsigned v) {
        for (int i = 0; i < 4; ++i)
            s[std::size_t(pos + i)] = char((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](int pos, unsigned v) {
        s[std::size_t(pos)] = char(v & 0xFF);
        s[std::size_t(pos + 1)] = char((v >> 8) & 0xFF);
    };
    s[0] = 'B';
    s[1] = 'M';
    // Bytes 2 to 5 hold the total file size, here 246.
    u32(2, unsigned(s.size()));
    u32(6, 0);
    // Pixel data starts at offset 54: the 14-byte file header plus the 40-byte info header written
    // next.
    u32(10, 54);
    u32(14, 40);
    u32(18, ancho);
    u32(22, alto);
    // One plane at 24 bits per pixel, uncompressed, with a stated image size of 192 bytes.
    u16(26, 1);
    u16(28, 24);
    u32(30, 0);
    u32(34, unsigned(datos));
    u32(38, 2835);
    u32(42, 2835);
    u32(46, 0);
    u32(50, 0);
    return s;
}

// Teams 1 to 20, each with three riders (ids team * 10 + 1..3, team 4 holding rider 42) and two directors (ids
// team * 10 + 1..2), but team 7 that has none. Rider 41 has flags 1 and 8, events 6 and a history of three seasons;
// rider 42 has a photo.
std::vector<unsigned char> baseDatosNavegador()
{
    // The database is built in memory and serialised by componerFicheroBD, the same writer the
    // game uses, so the browser reads a real file format.
    CBaseDatosJuego bd;
    CPaisBD* pais = bd.nuevoPais();
    pais->setId(34);
    pais->setNombre("Spain");
    for (int e = 1; e <= kEquipos; ++e) {
        CEquipoBD* equipo = bd.nuevoEquipo();
        equipo->setId(e);
        // The main page shows these short names, "T1" to "T20".
        equipo->setNombreCorto(("T" + std::to_string(e)).c_str());
        equipo->setNombreLargo(("Team number " + std::to_string(e)).c_str());
        equipo->setIdPais(34);
        equipo->setPresupuesto(1000000 + e);
        equipo->setDireccion(("Road " + std::to_string(e)).c_str());
        equipo->setManager("Anna Manager");
        equipo->setMail("press@team.example.org");
        equipo->setWeb("www.team.example.com");
        // The embedded newline forces a row break on the team page, in addition to breaks by
        // length.
        equipo->setPatrocinador("Main sponsor and co-sponsor of the team\nSecond line");
        equipo->setBicicleta("Bikes");
        equipo->setGrupo("Groupset");
        equipo->setCoche("Cars");
        // The team page shows each comma-separated part on its own line.
        equipo->setVarios("Founded 1990, Home town,Service course");
        equipo->setRopaCompeticion("Race kit");
        equipo->setRopaPaseo("Casual kit");
        // The continue comes after the card fields are set, so team 7 has a full card and empty
        // rider and director lists.
        if (e == kSinCorredores)
            continue;
        for (int i = 1; i <= 3; ++i) {
            // Team 4's riders are 41, 42 and 43. Directors use the same numbering, so ids 41 and
            // 42 also exist as directors of team 4.
            const int id = e * 10 + i;
            equipo->agregarCorredor(id);
            CCorredorBD* c = bd.nuevoCorredor();
            c->setId(id);
            c->setIdPais(34);
            c->setNombreCorto(("R" + std::to_string(id)).c_str());
            c->setNombreLargo(("Rider number " + std::to_string(id)).c_str());
            // The rider page shows this date as "4-7-1990".
            const int nacimiento[3] = {1990, 7, 4};
            c->setFechaNacimiento(nacimiento);
            c->setLugarNacimiento("Townsville");
            c->setAnioDebut(2011);
            c->setAltura(181);
            c->setPeso(70);
            c->setPulsaciones(44);
            // Rider 41's kinds show as "Climber" and "Sprinter"; every other rider shows
            // "Rouleur".
            c->setTipoCorredor(id == 41 ? 1 | 8 : 4);
            c->setTipoPruebas(id == 41 ? 6 : 1);
            // On the rider page, the "*" starts a new row of the technical text.
            c->setCaracteristicas("Strong climber*Weak sprint");
            c->setBiografia("Born in Townsville.");
            if (id == 41)
                for (int anio = 2021; anio <= 2023; ++anio) {
                    CTrayectoriaBD* t = c->nuevaTrayectoria();
                    t->anio = anio;
                    t->texto1 = "Team of " + std::to_string(anio);
                    // The "*" in the second text splits each season's history text into two rows.
                    t->texto2 = "Season " + std::to_string(anio) + "*a good one";
                }
        }
        for (int i = 1; i <= 2; ++i) {
            const int id = e * 10 + i;
            equipo->agregarDirector(id);
            CDirectorBD* d = bd.nuevoDirector();
            d->setId(id);
            d->setIdPais(34);
            d->setNombreLargo(("Director number " + std::to_string(id)).c_str());
            d->setNombreCorto(("D" + std::to_string(id)).c_str());
            d->setCaracteristicas("A tactician*who reads races");
            d->setBiografia("Former rider.");
        }
    }
    std::vector<unsigned char> bytes;
    std::string error;
    // The check sits inside the helper because a fatal assertion cannot be used in a function that
    // returns a value. The writer's message is printed on failure.
    EXPECT_TRUE(componerFicheroBD(bd, bytes, error)) << error;
    return bytes;
}

class BaseDatosTest : public EntornoPaginas {
protected:
    static constexpr const char* kMain = "scripts/manager/BaseMain.sb";
    static constexpr const char* kEquipo = "scripts/manager/BaseEquipo.sb";
    static constexpr const char* kCorredor = "scripts/manager/BaseCorredor.sb";
    static constexpr const char* kDirector = "scripts/manager/BaseDirector.sb";
    static constexpr const char* kMenu = "scripts/manager/menuppal.sb";

    void SetUp() override
    {
        EntornoPaginas::SetUp();
        // The loaded string table is dropped first, so the kind labels come only from the file
        // written here.
        CTablaTextos::liberar();
        // Each line pairs a four-letter code with its label. The rider page uses these labels for
        // kinds and event types.
        tmp.escribir("Strings.txt", "ESCA Climber\nCONT Time triallist\nRODA Rouleur\nSPRI Sprinter\n"
                                    "VGRA Grand tours\nVPEQ Stage races\nVCLA Classics\nNOPA DNS\nABAN DNF\n");
        ASSERT_TRUE(CTablaTextos::cargar((tmp / "Strings.txt").c_str()));
        std::string main = ".CONTROLES [\n" + sTexto("Tip") + sTexto("NombreEq") + sLista("CORREDORES", 2) +
                           sLista("DIRECTORES", 2) + sBoton("InfoEquipo") + sBoton("InfoCorredor") +
                           sBoton("InfoDirector") + sBoton("Main");
        // Buttons run from "1" to "21", one more than the number of teams, so a press past the
        // last team can be tested.
        for (int n = 1; n <= kEquipos + 1; ++n)
            main += sBoton(std::to_string(n).c_str());
        script(kMain, main + "]");
        std::string corredor = ".CONTROLES [\n" + sImagen("Foto") + sLista("TRAYECTORIA", 6) + sLista("TEXTO", 1);
        for (const char* t : {"Nombre", "FechaNac", "LugarNac", "Nacionalidad", "Debut", "Estatura", "Peso",
                 "Pulsaciones", "TipoCorredor", "TipoPruebas"})
            corredor += sTexto(t);
        for (const char* b : {"Equipos", "CTecnicas", "Biografia", "Trayectorias", "Next", "Prev"})
            corredor += sBoton(b);
        script(kCorredor, corredor + "]");
        script(kDirector, ".CONTROLES [\n" + sTexto("Nombre") + sTexto("Nacionalidad") + sLista("TEXTO1", 1) +
                              sLista("TEXTO2", 1) + sBoton("Equipos") + sBoton("Next") + sBoton("Prev") + "]");
        std::string equipo = ".CONTROLES [\n" + sLista("PatrocinadorEq", 1);
        for (const char* t : kCamposEquipo)
            equipo += sTexto(t);
        script(kEquipo, equipo + sBoton("Equipos") + sBoton("Next") + sBoton("Prev") + "]");
        script(kMenu, ".CONTROLES [\n" + sBoton("MainBaseDatos") + "]");
        // The photo for rider 42 is written at the path rutaFoto(42) gives.
        tmp.escribir("db/fotos/00042.bmp", bmp());
    }

    // The module's screens over this test's database, written after the career read the fixture's.
    void montarNavegador(const std::string& bytes)
    {
        // The mode is initialised over the fixture's career database. Its own screen manager is
        // then freed, and the file is overwritten so that the new manager's pages read the test's
        // bytes.
        const auto carrera = baseDatos({9, 9, 5}, 2);
        tmp.escribir("db/db/dbase.cdb", std::string(carrera.begin(), carrera.end()));
        ASSERT_TRUE(modo.init());
        modo.getGestorPantallas()->liberar();
        tmp.escribir("db/db/dbase.cdb", bytes);
        gp = std::make_unique<CGestorPantallas>(modo.getTemporada());
        ASSERT_TRUE(gp->inicializar(CModoManager::kRutaDefControles, nullptr, nullptr));
        // Every module screen is registered in index order, and the results are not checked.
        // frame() then enters screen 0.
        for (int i = 0; i < CModoManager::kNumPantallas; ++i)
            gp->registrarPantalla(CModoManager::crearPantalla(i), CModoManager::rutaPantalla(i));
        frame();
    }
    void montarNavegador()
    {
        const auto bytes = baseDatosNavegador();
        montarNavegador(std::string(bytes.begin(), bytes.end()));
    }

    // Registry index 10 is cast to the main database page; dynamic_cast yields nullptr if that
    // entry is another class.
    CPantallaBaseMain* principal() const { return dynamic_cast<CPantallaBaseMain*>(gp->getRegistro(10).pantalla.get()); }
    // The tables come from the main page's context. They are nullptr when the database could not
    // be read.
    CBaseDatosJuego* tablas() const { return principal()->getContexto().tablas; }
    // The team button n stands for, read from the tables as the game read them.
    const CEquipoBD* equipoDeBoton(int n) const { return tablas()->equipoEn(tablas()->numEquipos() - n); }
    // Scans buttons 1 to numEquipos for the team id and returns -1 when none matches, so
    // pulsarEquipo then presses a button named "-1".
    int botonDeEquipo(int id) const
    {
        for (int n = 1; n <= tablas()->numEquipos(); ++n)
            if (equipoDeBoton(n)->getId() == id)
                return n;
        return -1;
    }
    void pulsarEquipo(int id) { pulsar(std::to_string(botonDeEquipo(id)).c_str()); }
    void elegirFila(const char* lista, int fila)
    {
        // Clicks the given row of the named multi-list. The two frames let the page handle the
        // click and carry out any navigation it queues.
        ASSERT_TRUE(enviar(lista, TC_MULTI_LISTA, EV_MULTILISTA_PULSADA, fila));
        frame(2);
    }
    // The page of ruta entered with a context of the test's own.
    void irCon(const char* ruta, CContextoBaseDatos* contexto)
    {
        // The context pointer is wrapped in a CParamBaseDatos record. The caller's context must
        // outlive the visit, because the page keeps and updates it, as later checks on its fields
        // show.
        gp->irA(ruta, CValorPantalla::registro(std::make_unique<CParamBaseDatos>(CParamBaseDatos{contexto})));
        frame(2);
        ASSERT_EQ(rutaActual(), ruta);
    }
    // Collects column 0 of every row of the named list, top to bottom.
    std::vector<std::string> columna(const char* nombre) const
    {
        std::vector<std::string> filasTexto;
        for (int i = 0; i < filas(nombre); ++i)
            filasTexto.push_back(celda(nombre, i, 0));
        return filasTexto;
    }
    const CControlGrafico* foto() const { return dynamic_cast<const CControlGrafico*>(control("Foto", TC_PICTURE)); }

    // The team page's text fields. They are used both to build that page's script and to check
    // that every field is empty for a missing team.
    static constexpr const char* kCamposEquipo[] = {"NombreEq", "DireccionEq", "ManagerEq", "MailEq", "WebEq",
        "PresupuestoEq", "PaisEq", "BicicletaEq", "GrupoEq", "CocheEq", "VariosEq", "RopaCompEq", "RopaPasEq"};
};

TEST_F(BaseDatosTest, LosBotonesCuentanDesdeElFinalYUnoDeMasNoCambiaElEquipo)
{
    montarNavegador();
    ir(kMenu);
    pulsar("MainBaseDatos");
    ASSERT_EQ(rutaActual(), kMain);
    ASSERT_EQ(tablas()->numEquipos(), kEquipos);
    // The first visit shows team 1.
    EXPECT_EQ(texto("NombreEq", TC_TEXTO), "T1");
    EXPECT_EQ(filas("CORREDORES"), 3);
    EXPECT_EQ(celda("CORREDORES", 0, 1), "R11");
    // Column 1 shows the rider's short name and holds the rider id as its value, 11 for team 1's
    // first rider.
    EXPECT_EQ(lista("CORREDORES")->getValor(0, 1), 11);

    pulsar("1");
    const CEquipoBD* ultimo = tablas()->equipoEn(kEquipos - 1);
    EXPECT_EQ(texto("NombreEq", TC_TEXTO), ultimo->getNombreCorto());
    EXPECT_EQ(principal()->getIdEquipo(), ultimo->getId());
    pulsar("20");
    const CEquipoBD* primero = tablas()->equipoEn(0);
    EXPECT_EQ(texto("NombreEq", TC_TEXTO), primero->getNombreCorto());
    EXPECT_EQ(filas("DIRECTORES"), 2);
    // Row 1 of the directors list holds the team's second director, id team * 10 + 2.
    EXPECT_EQ(lista("DIRECTORES")->getValor(1, 1), primero->getId() * 10 + 2);
    // Beyond the number of teams, and a name that is no button number, keep the team.
    pulsar("21");
    EXPECT_EQ(texto("NombreEq", TC_TEXTO), primero->getNombreCorto());
    // Only a plain number from 1 to the team count names a team: a leading zero and 33 both give
    // nullptr.
    EXPECT_EQ(CPantallaBaseMain::equipoDeBoton(*tablas(), "01"), nullptr);
    EXPECT_EQ(CPantallaBaseMain::equipoDeBoton(*tablas(), "33"), nullptr);
    EXPECT_EQ(CPantallaBaseMain::equipoDeBoton(*tablas(), "1"), ultimo);

    pulsar("Main");
    EXPECT_EQ(rutaActual(), kMenu);
}

TEST_F(BaseDatosTest, LasFilasElegidasSeRecuerdanYUnEquipoNuevoLasVuelveAlPrincipio)
{
    montarNavegador();
    ir(kMain);
    pulsarEquipo(5);
    // Row 2 of team 5's riders is rider 53.
    elegirFila("CORREDORES", 2);
    pulsar("InfoCorredor");
    ASSERT_EQ(rutaActual(), kCorredor);
    EXPECT_EQ(texto("Nombre", TC_TEXTO), "Rider number 53");
    pulsar("Equipos");
    ASSERT_EQ(rutaActual(), kMain);
    EXPECT_EQ(texto("NombreEq", TC_TEXTO), "T5");
    EXPECT_THAT(seleccion("CORREDORES"), ElementsAre(2));
    // The director list that was not touched keeps row 0 selected.
    EXPECT_THAT(seleccion("DIRECTORES"), ElementsAre(0));
    elegirFila("DIRECTORES", 1);
    pulsar("InfoDirector");
    ASSERT_EQ(rutaActual(), kDirector);
    EXPECT_EQ(texto("Nombre", TC_TEXTO), "Director number 52");
    pulsar("Equipos");
    EXPECT_THAT(seleccion("CORREDORES"), ElementsAre(2));
    EXPECT_THAT(seleccion("DIRECTORES"), ElementsAre(1));
    // Leaving the browser keeps the context.
    pulsar("Main");
    pulsar("MainBaseDatos");
    EXPECT_EQ(texto("NombreEq", TC_TEXTO), "T5");
    EXPECT_THAT(seleccion("CORREDORES"), ElementsAre(2));

    pulsarEquipo(6);
    EXPECT_EQ(texto("NombreEq", TC_TEXTO), "T6");
    // Choosing another team sets both list selections back to row 0.
    EXPECT_THAT(seleccion("CORREDORES"), ElementsAre(0));
    EXPECT_THAT(seleccion("DIRECTORES"), ElementsAre(0));
}

TEST_F(BaseDatosTest, PaginaDelCorredorEtiquetasFotoTextosYPasos)
{
    montarNavegador();
    ir(kMain);
    pulsarEquipo(4);
    pulsar("InfoCorredor");
    ASSERT_EQ(rutaActual(), kCorredor);
    EXPECT_EQ(texto("Nombre", TC_TEXTO), "Rider number 41");
    // The stored date is shown as day-month-year.
    EXPECT_EQ(texto("FechaNac", TC_TEXTO), "4-7-1990");
    EXPECT_EQ(texto("LugarNac", TC_TEXTO), "Townsville");
    EXPECT_EQ(texto("Nacionalidad", TC_TEXTO), "Spain");
    EXPECT_EQ(texto("Debut", TC_TEXTO), "2011");
    EXPECT_EQ(texto("Estatura", TC_TEXTO), "181");
    EXPECT_EQ(texto("Peso", TC_TEXTO), "70");
    EXPECT_EQ(texto("Pulsaciones", TC_TEXTO), "44");
    // Each kind label is followed by a newline, including the last.
    EXPECT_EQ(texto("TipoCorredor", TC_TEXTO), "Climber\nSprinter\n");
    EXPECT_EQ(texto("TipoPruebas", TC_TEXTO), "Stage races\nClassics\n");
    ASSERT_EQ(filas("TRAYECTORIA"), 3);
    // History column 0 holds the season year, and column 1 holds the first history text.
    EXPECT_EQ(celda("TRAYECTORIA", 1, 0), "2022");
    EXPECT_EQ(celda("TRAYECTORIA", 1, 1), "Team of 2022");
    // The text follows the history list's first selected row, the first row when none is.
    EXPECT_THAT(columna("TEXTO"), ElementsAre("Season 2021", "a good one"));
    ASSERT_NE(foto(), nullptr);
    EXPECT_TRUE(foto()->getOculto()) << "no photo of rider 41";

    // A release event on row 2 also selects that row, so the text follows season 2023.
    ASSERT_TRUE(enviar("TRAYECTORIA", TC_MULTI_LISTA, EV_MULTILISTA_SOLTADA, 2));
    frame(2);
    EXPECT_THAT(columna("TEXTO"), ElementsAre("Season 2023", "a good one"));
    pulsar("CTecnicas");
    // The technical text is split into rows at its "*".
    EXPECT_THAT(columna("TEXTO"), ElementsAre("Strong climber", "Weak sprint"));
    pulsar("Biografia");
    EXPECT_THAT(columna("TEXTO"), ElementsAre("Born in Townsville."));
    elegirFila("TRAYECTORIA", 1);
    pulsar("Trayectorias");
    EXPECT_THAT(columna("TEXTO"), ElementsAre("Season 2022", "a good one"));

    // Prev on the first rider keeps him; Next steps to the end and stays there.
    pulsar("Prev");
    EXPECT_EQ(texto("Nombre", TC_TEXTO), "Rider number 41");
    pulsar("Next");
    EXPECT_EQ(texto("Nombre", TC_TEXTO), "Rider number 42");
    EXPECT_EQ(texto("TipoCorredor", TC_TEXTO), "Rouleur\n");
    EXPECT_FALSE(foto()->getOculto());
    // The photo's first frame has a layer once the BMP has loaded.
    EXPECT_NE(foto()->getCapaFrame(0), -1);
    // After Next, the text shows the technical text, because rider 42 has no history rows.
    EXPECT_THAT(columna("TEXTO"), ElementsAre("Strong climber", "Weak sprint"));
    EXPECT_EQ(filas("TRAYECTORIA"), 0);
    pulsar("Next");
    EXPECT_EQ(texto("Nombre", TC_TEXTO), "Rider number 43");
    EXPECT_TRUE(foto()->getOculto()) << "no photo of rider 43";
    // Next on the team's last rider keeps him.
    pulsar("Next");
    EXPECT_EQ(texto("Nombre", TC_TEXTO), "Rider number 43");
    pulsar("Equipos");
    EXPECT_EQ(rutaActual(), kMain);
}

TEST_F(BaseDatosTest, LaFotoSeBuscaPorLaCapaDeFicheros)
{
    // The id is padded with zeros to five digits.
    EXPECT_EQ(base_datos::rutaFoto(kConFoto), "db/fotos/00042.bmp");
    EXPECT_EQ(base_datos::rutaFoto(7), "db/fotos/00007.bmp");
    montarNavegador();
    // Team 4 with rider 42 selected.
    CContextoBaseDatos contexto{tablas(), 4, kConFoto};
    irCon(kCorredor, &contexto);
    ASSERT_NE(foto(), nullptr);
    EXPECT_FALSE(foto()->getOculto());
    // The same rider without his photo: the picture hides.
    std::filesystem::remove(tmp / "db/fotos/00042.bmp");
    // Prev and Next reload rider 42 with the file now gone.
    pulsar("Prev");
    pulsar("Next");
    EXPECT_EQ(texto("Nombre", TC_TEXTO), "Rider number 42");
    EXPECT_TRUE(foto()->getOculto());
}

TEST_F(BaseDatosTest, UnIdSinRegistroMuestraUnaPaginaVacia)
{
    montarNavegador();
    // A stale rider id: nothing shown, and stepping from it finds 0, still nothing.
    CContextoBaseDatos contexto{tablas(), 4, 999};
    irCon(kCorredor, &contexto);
    EXPECT_EQ(texto("Nombre", TC_TEXTO), "");
    EXPECT_EQ(texto("FechaNac", TC_TEXTO), "");
    EXPECT_EQ(texto("TipoCorredor", TC_TEXTO), "");
    EXPECT_EQ(filas("TRAYECTORIA"), 0);
    EXPECT_EQ(filas("TEXTO"), 0);
    EXPECT_TRUE(foto()->getOculto());
    pulsar("Next");
    // Next from an id that is not in the team's list gives 0, which the test then expects to show
    // nothing.
    EXPECT_EQ(contexto.idSeleccionado, 0);
    EXPECT_EQ(texto("Nombre", TC_TEXTO), "");
    pulsar("Biografia");
    EXPECT_EQ(filas("TEXTO"), 0);

    // A team without riders or directors opens both pages empty.
    ir(kMain);
    // Team 7 has no riders or directors.
    pulsarEquipo(kSinCorredores);
    EXPECT_EQ(filas("CORREDORES"), 0);
    pulsar("InfoDirector");
    ASSERT_EQ(rutaActual(), kDirector);
    EXPECT_EQ(texto("Nombre", TC_TEXTO), "");
    EXPECT_EQ(filas("TEXTO1"), 0);
    pulsar("Prev");
    EXPECT_EQ(texto("Nombre", TC_TEXTO), "");
    pulsar("Equipos");
    pulsar("InfoCorredor");
    ASSERT_EQ(rutaActual(), kCorredor);
    EXPECT_EQ(texto("Nombre", TC_TEXTO), "");

    // A page entered without a context refuses it and shows nothing.
    CPantallaBaseEquipo sola;
    // A plain integer is not a context record, so onEntrar refuses it.
    EXPECT_FALSE(sola.onEntrar(gp.get(), carrera(), CValorPantalla(3)));
}

TEST_F(BaseDatosTest, PaginaDelDirector)
{
    montarNavegador();
    ir(kMain);
    pulsarEquipo(3);
    pulsar("InfoDirector");
    ASSERT_EQ(rutaActual(), kDirector);
    EXPECT_EQ(texto("Nombre", TC_TEXTO), "Director number 31");
    EXPECT_EQ(texto("Nacionalidad", TC_TEXTO), "Spain");
    EXPECT_THAT(columna("TEXTO1"), ElementsAre("A tactician", "who reads races"));
    EXPECT_THAT(columna("TEXTO2"), ElementsAre("Former rider."));
    // Prev on the first director keeps him; two Nexts end on the last director, 32.
    pulsar("Prev");
    EXPECT_EQ(texto("Nombre", TC_TEXTO), "Director number 31");
    pulsar("Next");
    pulsar("Next");
    EXPECT_EQ(texto("Nombre", TC_TEXTO), "Director number 32");
    pulsar("Equipos");
    EXPECT_EQ(rutaActual(), kMain);
}

TEST_F(BaseDatosTest, PaginaDelEquipoYSusPasos)
{
    montarNavegador();
    ir(kMain);
    // Button 1 selects the table's last entry.
    pulsar("1");
    pulsar("InfoEquipo");
    ASSERT_EQ(rutaActual(), kEquipo);
    const CEquipoBD* e = equipoDeBoton(1);
    EXPECT_EQ(texto("NombreEq", TC_TEXTO), e->getNombreLargo());
    EXPECT_EQ(texto("DireccionEq", TC_TEXTO), e->getDireccion());
    EXPECT_EQ(texto("ManagerEq", TC_TEXTO), "Anna Manager");
    EXPECT_EQ(texto("MailEq", TC_TEXTO), "press@team.example.org");
    EXPECT_EQ(texto("WebEq", TC_TEXTO), "www.team.example.com");
    // The first row goes past the limit as far as the next blank and keeps that blank. The newline
    // then starts "Second line" on its own row.
    EXPECT_THAT(columna("PatrocinadorEq"), ElementsAre("Main sponsor and co-sponsor ", "of the team", "Second line"));
    EXPECT_NE(texto("PresupuestoEq", TC_TEXTO), "");
    EXPECT_EQ(texto("PaisEq", TC_TEXTO), "Spain");
    EXPECT_EQ(texto("BicicletaEq", TC_TEXTO), "Bikes");
    EXPECT_EQ(texto("GrupoEq", TC_TEXTO), "Groupset");
    EXPECT_EQ(texto("CocheEq", TC_TEXTO), "Cars");
    // The commas become line breaks, and the blank after each comma is dropped.
    EXPECT_EQ(texto("VariosEq", TC_TEXTO), "Founded 1990\nHome town\nService course");
    EXPECT_EQ(texto("RopaCompEq", TC_TEXTO), "Race kit");
    EXPECT_EQ(texto("RopaPasEq", TC_TEXTO), "Casual kit");

    // Prev on button 1's team keeps it; Next goes to button 2's.
    pulsar("Prev");
    EXPECT_EQ(texto("NombreEq", TC_TEXTO), equipoDeBoton(1)->getNombreLargo());
    pulsar("Next");
    EXPECT_EQ(texto("NombreEq", TC_TEXTO), equipoDeBoton(2)->getNombreLargo());
    pulsar("Equipos");
    ASSERT_EQ(rutaActual(), kMain);
    EXPECT_EQ(texto("NombreEq", TC_TEXTO), equipoDeBoton(2)->getNombreCorto());
    EXPECT_EQ(lista("CORREDORES")->getValor(0, 1), equipoDeBoton(2)->getId() * 10 + 1);

    // Next on the highest button's team keeps it; Prev goes to the one below.
    pulsar(std::to_string(kEquipos).c_str());
    pulsar("InfoEquipo");
    pulsar("Next");
    EXPECT_EQ(texto("NombreEq", TC_TEXTO), equipoDeBoton(kEquipos)->getNombreLargo());
    pulsar("Prev");
    EXPECT_EQ(texto("NombreEq", TC_TEXTO), equipoDeBoton(kEquipos - 1)->getNombreLargo());
}

TEST_F(BaseDatosTest, PaginaDelEquipoConUnIdQueNoEsta)
{
    montarNavegador();
    // A team id that is not in the tables, with no rider selected.
    CContextoBaseDatos contexto{tablas(), 999, 0};
    irCon(kEquipo, &contexto);
    for (const char* campo : kCamposEquipo)
        EXPECT_EQ(texto(campo, TC_TEXTO), "") << campo;
    EXPECT_EQ(filas("PatrocinadorEq"), 0);
    pulsar("Next");
    // Next from a missing team sets the context's team id to 0 and shows an empty card.
    EXPECT_EQ(contexto.idEquipo, 0);
    EXPECT_EQ(texto("NombreEq", TC_TEXTO), "");
    // Prev from a team that is not there goes to the last entry, button 1's.
    pulsar("Prev");
    EXPECT_EQ(contexto.idEquipo, equipoDeBoton(1)->getId());
    EXPECT_EQ(texto("NombreEq", TC_TEXTO), equipoDeBoton(1)->getNombreLargo());
}

TEST_F(BaseDatosTest, UnaBaseDeDatosIlegibleAbreElNavegadorVacioConSusSalidas)
{
    const auto bytes = baseDatosNavegador();
    // The two unreadable inputs are the first 40 bytes of a valid file and a string that is no
    // database at all.
    for (const std::string& malo : {std::string(bytes.begin(), bytes.begin() + 40), std::string("not a database")}) {
        SCOPED_TRACE(malo.size());
        montarNavegador(malo);
        // The test expects the main page's index to be -1 after an unreadable database.
        EXPECT_EQ(principal()->getIndice(), -1);
        EXPECT_EQ(tablas(), nullptr);
        ir(kMenu);
        pulsar("MainBaseDatos");
        ASSERT_EQ(rutaActual(), kMain);
        EXPECT_EQ(filas("CORREDORES"), 0);
        EXPECT_EQ(filas("DIRECTORES"), 0);
        // With no tables, the team buttons and the Next/Prev buttons change nothing; every page
        // opens empty and its exit buttons still work.
        pulsar("1");
        EXPECT_EQ(filas("CORREDORES"), 0);
        pulsar("InfoCorredor");
        ASSERT_EQ(rutaActual(), kCorredor);
        EXPECT_EQ(texto("Nombre", TC_TEXTO), "");
        pulsar("Next");
        pulsar("Equipos");
        ASSERT_EQ(rutaActual(), kMain);
        pulsar("InfoEquipo");
        ASSERT_EQ(rutaActual(), kEquipo);
        EXPECT_EQ(texto("NombreEq", TC_TEXTO), "");
        pulsar("Next");
        pulsar("Prev");
        pulsar("Equipos");
        pulsar("InfoDirector");
        pulsar("Equipos");
        pulsar("Main");
        EXPECT_EQ(rutaActual(), kMenu);
        // The manager is freed and the mode shut down, so that the next iteration's
        // montarNavegador can init the mode again from scratch.
        gp.reset();
        modo.shutdown();
    }
}

TEST(PasoIdBaseDatos, SiguienteYAnteriorEnElArray)
{
    const int ids[] = {5, 9, 12};
    struct Caso {
        int id;
        bool siguiente;
        int esperado;
    } casos[] = {{5, true, 9}, {9, true, 12}, {12, true, 12}, {12, false, 9}, {5, false, 5}, {7, true, 0},
        {7, false, 0}, {0, true, 0}};
    for (const Caso& c : casos)
        EXPECT_EQ(base_datos::pasoId(ids, 3, c.id, c.siguiente), c.esperado) << c.id << " " << c.siguiente;
    // An empty or null array gives 0.
    EXPECT_EQ(base_datos::pasoId(nullptr, 0, 5, true), 0);
}

TEST(ComasALineas, CadaComaEsUnaLineaSinLosBlancosQueLaSiguen)
{
    EXPECT_EQ(comasALineas("alpha, beta,gamma"), "alpha\nbeta\ngamma");
    // Blanks before the first part and after each comma are dropped, while trailing blanks stay. A
    // leading comma gives an empty first line.
    EXPECT_EQ(comasALineas("  lead,   trail "), "lead\ntrail ");
    EXPECT_EQ(comasALineas(",a"), "\na");
    EXPECT_EQ(comasALineas(""), "");
    EXPECT_EQ(comasALineas(nullptr), "");
}

// The rows rule over a real list of the rider page.
TEST_F(BaseDatosTest, TextoEnFilas)
{
    montarNavegador();
    CContextoBaseDatos contexto{tablas(), 4, 41};
    irCon(kCorredor, &contexto);
    Multilista* l = lista("TEXTO");
    ASSERT_NE(l, nullptr);

    std::string palabras;
    // The string "ab cde " is repeated and then cut to exactly 120 characters.
    while (palabras.size() < 120)
        palabras += "ab cde ";
    palabras.resize(120);
    const std::string sinBlancos(5000, 'x');
    // A byte above 0x7F followed by control characters. The case below expects the high byte kept
    // and the control characters dropped.
    const std::string alto = "caf\xE9 \x01\tbar\r";
    // A full row of kMaxLinea characters followed by a blank.
    const std::string llenaYBlanco = std::string(base_datos::kMaxLinea, 'x') + " yz";

    struct Caso {
        const char* nombre;
        std::string texto;
        int limite;
        bool asterisco;
        std::vector<std::string> filas; // empty: checked below
    } casos[] = {
        {"one star", "alpha*beta", 50, true, {"alpha", "beta"}},
        {"blank after a star", "alpha* beta", 50, true, {"alpha", "beta"}},
        {"star and newline, blank lines dropped", "a**b\n\nc*", 50, true, {"a", "b", "c"}},
        {"leading blanks", "   lead", 50, true, {"lead"}},
        {"high bytes kept, controls dropped", alto, 50, true, {"caf\xE9 bar"}},
        {"sponsor keeps stars", "a*b c\nd", 23, false, {"a*b c", "d"}},
        {"sponsor blank after a star kept", "a* b", 23, false, {"a* b"}},
        {"director", std::string(54, 'y') + " z w", 55, true, {std::string(54, 'y') + " z ", "w"}},
        {"rider limit", std::string(50, 'y') + " z", 50, true, {std::string(50, 'y') + " ", "z"}},
        {"a full row ends at its blank", llenaYBlanco, 50, true, {std::string(base_datos::kMaxLinea, 'x'), "yz"}},
    };
    for (const Caso& c : casos) {
        // The last argument chooses whether "*" breaks rows and drops the blank after it. With
        // false, stars stay in the text, as on the sponsor list.
        rellenarListaTexto(c.texto.c_str(), l, c.limite, c.asterisco);
        EXPECT_EQ(columna("TEXTO"), c.filas) << c.nombre;
    }

    // Short words: rows of at least limit + 1 characters ending in a blank, then a shorter last row.
    for (const int limite : {base_datos::kLineaCorredor, base_datos::kLineaDirector, base_datos::kLineaPatrocinador}) {
        SCOPED_TRACE(limite);
        rellenarListaTexto(palabras.c_str(), l, limite, limite != base_datos::kLineaPatrocinador);
        const std::vector<std::string> r = columna("TEXTO");
        ASSERT_GE(r.size(), 2u);
        for (std::size_t i = 0; i + 1 < r.size(); ++i) {
            EXPECT_GE(int(r[i].size()), limite + 1) << r[i];
            EXPECT_EQ(r[i].back(), ' ') << r[i];
        }
        EXPECT_LE(int(r.back().size()), limite);
        // Joining the rows gives back the input, so no blank or letter is lost at the breaks.
        EXPECT_EQ(std::accumulate(r.begin(), r.end(), std::string()), palabras);
    }

    // A run without a break is cut where a row is full, and nothing is lost.
    rellenarListaTexto(sinBlancos.c_str(), l, base_datos::kLineaCorredor, true);
    const std::vector<std::string> r = columna("TEXTO");
    // Five rows of exactly kMaxLinea characters, so the test holds only when 5000 is five times
    // kMaxLinea.
    ASSERT_EQ(r.size(), 5u);
    for (const std::string& f : r)
        EXPECT_EQ(int(f.size()), base_datos::kMaxLinea);
    // A null text leaves the list empty.
    rellenarListaTexto(nullptr, l, 50, true);
    EXPECT_EQ(filas("TEXTO"), 0);
}

} // namespace

// The default database fills what the browser shows: the team card's fields with the web and mail on the reserved
// example domains and a comma-separated "various" text, every rider's personal data, kinds and texts (the technical
// text in "*" lines), history texts, and both texts of every director.
TEST(BaseDatosDefecto, LlenaLoQueMuestraElNavegador)
{
    // The file layer is switched on with a root at "/", so the absolute install path can be read.
    // It is closed again before any checks run.
    CSistemaFicheros::activar();
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz("/", "/"));
    CFicheroBaseDatos raiz;
    const bool leida = raiz.leer((std::string(RODALIA_INSTALL_DIR) + "/db/db/dbase.cdb").c_str());
    CSistemaFicheros::cerrarTodo();
    ASSERT_TRUE(leida) << raiz.getError();
    const CBaseDatosJuego& bd = *raiz.getBaseDatos();
    ASSERT_GT(bd.numEquipos(), 1);
    for (int i = 0; i < bd.numEquipos(); ++i) {
        const CEquipoBD& e = *bd.equipoEn(i);
        SCOPED_TRACE(e.getNombreCorto());
        for (const char* campo : {e.getNombreLargo(), e.getDireccion(), e.getManager(), e.getPatrocinador(),
                 e.getBicicleta(), e.getGrupo(), e.getCoche(), e.getRopaCompeticion(), e.getRopaPaseo()})
            EXPECT_STRNE(campo, "");
        EXPECT_THAT(e.getWeb(), ::testing::EndsWith(".example.com"));
        EXPECT_THAT(e.getMail(), ::testing::EndsWith(".example.org"));
        // At least two commas, which gives at least three lines on the team card.
        EXPECT_GE(std::count(e.getVarios(), e.getVarios() + std::strlen(e.getVarios()), ','), 2);
        EXPECT_GT(e.getPresupuesto(), 0);
    }
    int historiales = 0;
    for (int i = 0; i < bd.numCorredores(); ++i) {
        const CCorredorBD& c = *bd.corredorEn(i);
        SCOPED_TRACE(c.getNombreLargo());
        EXPECT_STRNE(c.getLugarNacimiento(), "");
        EXPECT_STRNE(c.getBiografia(), "");
        EXPECT_THAT(c.getCaracteristicas(), ::testing::HasSubstr("*"));
        EXPECT_GT(c.getAnioDebut(), 1990);
        EXPECT_GT(c.getAltura(), 150);
        EXPECT_GT(c.getPeso(), 40);
        EXPECT_GT(c.getPulsaciones(), 30);
        // Each rider must have at least one of the four low kind bits set, and at least one of the
        // three low event-type bits.
        EXPECT_NE(c.getTipoCorredor() & 15, 0);
        EXPECT_NE(c.getTipoPruebas() & 7, 0);
        for (int h = 0; h < c.numTrayectorias(); ++h) {
            EXPECT_FALSE(c.trayectoriaEn(h)->texto2.empty());
            // Each history text begins with its season's year.
            EXPECT_THAT(c.trayectoriaEn(h)->texto2, ::testing::StartsWith(std::to_string(c.trayectoriaEn(h)->anio)));
        }
        historiales += c.numTrayectorias() > 0;
    }
    // More than half of the riders have a history; with integer division, 101 riders means at
    // least 51.
    EXPECT_GT(historiales, bd.numCorredores() / 2);
    for (int i = 0; i < bd.numDirectores(); ++i) {
        EXPECT_STRNE(bd.directorEn(i)->getCaracteristicas(), "");
        EXPECT_STRNE(bd.directorEn(i)->getBiografia(), "");
    }
}
