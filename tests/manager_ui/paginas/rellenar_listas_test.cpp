// The list fillers over the small career season: the rider row's cells and values, a copied row refused twice,
// sale rows with and without a team, race rows with their class texts, history columns and their special results,
// and stage profiles with their altitude range, closing point and icons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../season/script_texto.h"
#include "core/tabla_textos.h"
#include "entorno_manager.h"
#include "gui/graf_perfil.h"
#include "manager_ui/paginas/rellenar_listas.h"
#include "season/carrera.h"
#include "season/corredor.h"
#include "season/equipo_temporada.h"
#include "season/etapa.h"
#include "season/participante.h"
#include "season/registros_bd.h"
#include "season/temporada.h"

namespace {

// Fixture for the fillers: SetUp initialises the game mode, keeps its season in carrera and
// creates one GUI group, which every list and graph below is built in.
class RellenarListasTest : public entorno_manager::EntornoManager {
protected:
    void SetUp() override
    {
        EntornoManager::SetUp();
        // ASSERT_TRUE stops SetUp here, so no test runs against a season that failed to
        // initialise.
        ASSERT_TRUE(modo.init());
        carrera = modo.getTemporada();
        // The group id is kept so nuevaLista and nuevoPerfil can look the group up again.
        grupo = gui->crearGrupo(0);
    }

    // Builds a 600x200 multilist whose column c starts at x = c*30 and is 30 wide. For example, 19
    // columns end at 570, which fits inside the width.
    Multilista* nuevaLista(int columnas)
    {
        CParamMultiLista p;
        p.id = gui->nuevoIdControl();
        p.ancho = 600;
        p.alto = 200;
        for (int c = 0; c < columnas; ++c)
            p.columnas.push_back({c * 30, 30, 4, "redonda.dat", 0xFF000000});
        return crearMultilistaParam(p, gui->buscarGrupo(grupo), nullptr);
    }

    // A 400x100 profile graph in the same group, for the stage drawing tests.
    GrafPerfil* nuevoPerfil()
    {
        CParamGrafPerfil p;
        p.id = gui->nuevoIdControl();
        p.ancho = 400;
        p.alto = 100;
        return crearGrafPerfilParam(p, gui->buscarGrupo(grupo), nullptr);
    }

    // Raw pointers to the player's team riders, in team order, because the fillers take a pointer
    // array and a count. The team keeps ownership.
    std::vector<CCorredor*> corredoresJugador() const
    {
        std::vector<CCorredor*> v;
        for (const auto& c : carrera->getParticipanteJugador()->getEquipo()->getCorredores())
            v.push_back(c.get());
        return v;
    }

    // Set in SetUp from modo.getTemporada(). Each test reads it and none replaces it.
    CTemporada* carrera = nullptr;
    int grupo = -1;
};

TEST_F(RellenarListasTest, FilaDeCorredorConSusDiecinueveCeldas)
{
    Multilista* l = nuevaLista(19);
    // A stale row is planted before filling. The row-count assert below shows that the filler
    // empties the list before writing one row per rider.
    l->insertarFila(-1);
    l->setTexto("old", 1, -1, 999);
    const auto corredores = corredoresJugador();
    ASSERT_FALSE(corredores.empty());
    ASSERT_TRUE(rellenarListaCorredores(corredores.data(), int(corredores.size()), l));
    ASSERT_EQ(l->getNumFilas(), int(corredores.size())) << "emptied first";
    const CCorredor* c = corredores[0];
    EXPECT_EQ(l->getTexto(0, 1), std::string(c->getNombre()));
    EXPECT_EQ(l->getValor(0, 1), c->getId());
    EXPECT_EQ(l->getValor(0, 2), c->getIdPais());
    EXPECT_EQ(l->getValor(0, 3), c->getEstadoHoy());
    struct Caso {
        int columna;
        int valor;
    };
    // Columns 4 to 16 must hold the same number as text and as value. Column 16 is the difference
    // of the two contract fields: with 3 and 1 it shows "2" and holds 2.
    const Caso casos[] = {{4, int(c->getSubida())}, {5, int(c->getLlano())}, {6, int(c->getCrono())},
        {7, int(c->getSprint())}, {8, int(c->getDescenso())}, {9, c->getValor1()}, {10, c->getValor2()},
        {11, c->getValor3()}, {12, c->getMedia()}, {13, int(c->getForma())}, {14, c->getMoral()},
        {15, int(c->getEnergia())}, {16, c->getAniosContrato() - c->getAnioContrato()}};
    for (const Caso& k : casos) {
        EXPECT_EQ(l->getTexto(0, k.columna), std::to_string(k.valor)) << "column " << k.columna;
        EXPECT_EQ(l->getValor(0, k.columna), k.valor) << "column " << k.columna;
    }
    // For columns 17 and 18 only the values are fixed. Column 18's text only has to be non-empty,
    // so its format is left free.
    EXPECT_EQ(l->getValor(0, 17), c->getClausula());
    EXPECT_EQ(l->getValor(0, 18), c->getSalario());
    EXPECT_FALSE(std::string(l->getTexto(0, 18)).empty());

    // Count 0 only empties.
    EXPECT_TRUE(rellenarListaCorredores(corredores.data(), 0, l));
    EXPECT_EQ(l->getNumFilas(), 0);
    EXPECT_FALSE(rellenarListaCorredores(corredores.data(), 1, nullptr));
}

TEST_F(RellenarListasTest, CopiarFilaRechazaUnCorredorRepetido)
{
    Multilista* origen = nuevaLista(19);
    Multilista* destino = nuevaLista(19);
    const auto corredores = corredoresJugador();
    // Only the first three riders fill origen, as rows 0 to 2, so row 7 does not exist further
    // down.
    rellenarListaCorredores(corredores.data(), 3, origen);
    EXPECT_TRUE(copiarFilaCorredor(origen, 1, destino));
    ASSERT_EQ(destino->getNumFilas(), 1);
    // Columns 1 to 18 are compared. Column 0 is not checked by this test.
    for (int c = 1; c < 19; ++c) {
        EXPECT_EQ(std::string(destino->getTexto(0, c)), origen->getTexto(1, c)) << c;
        EXPECT_EQ(destino->getValor(0, c), origen->getValor(1, c)) << c;
    }
    // The refusal depends on the rider already being in destino, not on the source row: row 2
    // still goes in afterwards.
    EXPECT_FALSE(copiarFilaCorredor(origen, 1, destino)) << "the same rider twice";
    EXPECT_TRUE(copiarFilaCorredor(origen, 2, destino));
    EXPECT_EQ(destino->getNumFilas(), 2);
    EXPECT_FALSE(copiarFilaCorredor(origen, 7, destino)) << "no such row";
    EXPECT_FALSE(copiarFilaCorredor(nullptr, 0, destino));
    EXPECT_FALSE(copiarFilaCorredor(origen, 0, nullptr));
}

TEST_F(RellenarListasTest, FilasDeMercadoConYSinEquipo)
{
    Multilista* l = nuevaLista(8);
    // The player's first rider has a team, while the season's first free rider has none. This
    // makes row 0 and row 1 take opposite branches.
    const CCorredor* conEquipo = corredoresJugador()[0];
    const CCorredor* libre = carrera->getCorredoresLibres().at(0).get();
    agregarFilaMercado(conEquipo, l);
    agregarFilaMercado(libre, l);
    agregarFilaCorredorCorta(conEquipo, l);
    ASSERT_EQ(l->getNumFilas(), 3);
    EXPECT_EQ(l->getTexto(0, 4), std::string(conEquipo->getEquipo()->getNombre()));
    EXPECT_EQ(l->getValor(0, 4), conEquipo->getEquipo()->getId());
    EXPECT_EQ(l->getValor(0, 5), conEquipo->getAniosContrato() - conEquipo->getAnioContrato());
    EXPECT_EQ(l->getValor(0, 7), conEquipo->getSalario());
    // A rider without a team shows the NOEQ text in column 4, -1 as the value of columns 4 to 7,
    // and "-" as the text of columns 5 to 7.
    EXPECT_EQ(l->getTexto(1, 4), std::string(CTablaTextos::getTexto(codigoTexto("NOEQ"))));
    for (int c = 4; c <= 7; ++c)
        EXPECT_EQ(l->getValor(1, c), -1) << c;
    for (int c = 5; c <= 7; ++c)
        EXPECT_EQ(l->getTexto(1, c), std::string("-")) << c;
    EXPECT_EQ(l->getValor(2, 3), conEquipo->getMedia());
    // The short row writes only up to column 3, so column 4 keeps the empty text of a new cell.
    EXPECT_EQ(l->getTexto(2, 4), std::string()) << "the short row stops at column 3";

    // A team row carries the team id in column 0 and lands as row 3 after the three rider rows.
    agregarFilaEquipo(conEquipo->getEquipo(), l);
    EXPECT_EQ(l->getValor(3, 0), conEquipo->getEquipo()->getId());
}

TEST_F(RellenarListasTest, CarrerasYTextosDeClase)
{
    Multilista* l = nuevaLista(5);
    std::vector<CCarrera*> carreras;
    for (int i = 0; i < carrera->numCarreras(); ++i)
        carreras.push_back(carrera->getCarrera(i));
    ASSERT_TRUE(rellenarListaCarreras(carreras.data(), int(carreras.size()), l));
    ASSERT_EQ(l->getNumFilas(), int(carreras.size()));
    const CCarrera* c = carreras[0];
    const CFecha* f = c->getFechaInicio();
    // The start date is written day-month-year with plain integer formatting, with no zero
    // padding.
    EXPECT_EQ(l->getTexto(0, 0),
        std::to_string(f->getDia()) + "-" + std::to_string(f->getMes()) + "-" + std::to_string(f->getAnio()));
    EXPECT_EQ(l->getValor(0, 2), c->getId());
    EXPECT_EQ(l->getTexto(0, 3), std::to_string(c->numEtapas()));

    // Class indices 0 to 11 map to fixed texts, with 0, 1 and 3 sharing "1.1". Indices outside
    // that range, such as 12 and -1, give an empty string.
    const std::pair<int, const char*> clases[] = {{0, "1.1"}, {1, "1.1"}, {2, "1.2"}, {3, "1.1"}, {4, "1 HC"},
        {5, "2.4"}, {6, "2.3"}, {7, "2.2"}, {8, "2.1"}, {9, "2 HC"}, {10, "CM"}, {11, "GT"}, {12, ""}, {-1, ""}};
    for (const auto& [clase, texto] : clases)
        EXPECT_STREQ(rellenar::textoClase(clase), texto) << clase;
}

// The history row puts the year, texto1 and valor first, then resultado1, resultado3 and
// resultado2. Only column 0 carries a value (the year); every other value is 0.
TEST_F(RellenarListasTest, TrayectoriaEnColumnasR1R2R4R3)
{
    Multilista* l = nuevaLista(6);
    CTrayectoriaBD t;
    t.anio = 2001;
    t.texto1 = "Blue Team";
    t.valor = 12;
    t.resultado1 = 0;
    t.resultado2 = 5;
    t.resultado3 = -1;
    agregarFilaTrayectoria(t, l);
    ASSERT_EQ(l->getNumFilas(), 1);
    const std::string nopa = CTablaTextos::getTexto(codigoTexto("NOPA"));
    const std::string aban = CTablaTextos::getTexto(codigoTexto("ABAN"));
    const std::vector<std::string> esperado = {"2001", "Blue Team", "12", nopa, aban, "5"};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(l->getTexto(0, c), esperado[std::size_t(c)]) << c;
        // Result 0 becomes the NOPA text and -1 becomes the ABAN text. A positive result such as 5
        // is printed as the number.
        EXPECT_EQ(l->getValor(0, c), c == 0 ? 2001 : 0) << c;
    }
}

// Stage 1 of the race with id 7. It is null if the season has no such race, which the tests assert
// against.
class PerfilEtapaTest : public RellenarListasTest {
protected:
    const CEtapa* etapaDeMontana() const
    {
        const CCarrera* vuelta = carrera->buscarCarrera(7);
        return vuelta != nullptr ? vuelta->getEtapa(1) : nullptr;
    }
};

TEST_F(PerfilEtapaTest, PuntosIconosYRango)
{
    GrafPerfil* g = nuevoPerfil();
    const CEtapa* etapa = etapaDeMontana();
    ASSERT_NE(etapa, nullptr);
    // A stray point (1,1) is added first. Because it is absent from the expected list, drawing
    // must clear old points.
    g->agregarPunto(1, 1);
    ASSERT_TRUE(dibujarPerfilEtapa(etapa, g));
    // One point per route event's start, then the closing point at the last one's end.
    std::vector<std::pair<int, int>> puntos;
    for (const auto& p : g->getPuntos())
        puntos.emplace_back(p.distancia, p.altitud);
    // The last two points are equal because the closing point sits at the last event's end, which
    // is also where that event starts here.
    const std::vector<std::pair<int, int>> esperado = {{0, 100}, {10000, 200}, {30000, 0}, {50000, 300}, {50000, 300}};
    EXPECT_EQ(puntos, esperado);
    EXPECT_EQ(g->getRangoDistancia(), etapa->getLongitud());
    // This stage stays inside -300..3500. The next test shows that these bounds hold unless the
    // stage's altitudes go beyond them.
    EXPECT_EQ(g->getAltitudMinima(), -300);
    EXPECT_EQ(g->getAltitudMaxima(), 3500);
    // Climb and sprint icons and labels, a feed zone and two time checks.
    EXPECT_EQ(g->getNumEtiquetas(), 2 + 2 + 1 + 2);
    EXPECT_EQ(g->getPila().size(), 2u);

    // Twice gives the same graph.
    dibujarPerfilEtapa(etapa, g);
    EXPECT_EQ(g->getPuntos().size(), esperado.size());
    EXPECT_EQ(g->getNumEtiquetas(), 7);
    // A null stage or a null graph returns false.
    EXPECT_FALSE(dibujarPerfilEtapa(nullptr, g));
    EXPECT_FALSE(dibujarPerfilEtapa(etapa, nullptr));
}

TEST_F(PerfilEtapaTest, UnaCimaDeCuatroMilSubeElTechoYSinTramosNoHayPuntos)
{
    // A start at -500 and a summit at 4000 lie outside -300..3500. They widen the range exactly to
    // those values.
    const CNodoScript alta = scriptDeTexto(
        ".TIPO MONT .ORIGEN A .DESTINO B .TRAMOS [ [ .NOMBRE S .EVENTO NULL .KILOMETRO [ 0 0 ] .ALTURA [ -500 -500 ] ]"
        " [ .NOMBRE Cim .EVENTO PRTE .KILOMETRO [ 0 40 ] .ALTURA [ 100 4000 ] ]"
        " [ .NOMBRE M .EVENTO MFIN .KILOMETRO [ 40 40 ] .ALTURA [ 4000 4000 ] ] ]");
    const CEtapa etapa(alta);
    GrafPerfil* g = nuevoPerfil();
    dibujarPerfilEtapa(&etapa, g);
    EXPECT_EQ(g->getAltitudMinima(), -500);
    EXPECT_EQ(g->getAltitudMaxima(), 4000);

    // A stage with no TRAMOS leaves no points, and the range falls back to -300..3500 even after
    // the previous drawing widened it. The range is therefore recomputed on each call.
    const CEtapa vacia(scriptDeTexto(".TIPO LLAN .ORIGEN A .DESTINO B"));
    dibujarPerfilEtapa(&vacia, g);
    EXPECT_TRUE(g->getPuntos().empty());
    EXPECT_EQ(g->getAltitudMinima(), -300);
    EXPECT_EQ(g->getAltitudMaxima(), 3500);
}

} // namespace
