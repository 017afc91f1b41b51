// The race calendar over a season of five races (two one-day races already run, two stage races in progress, one
// to come): the race of the day highlighted at the top, entering races and the refusals explained one message box
// after another, "Result" and "Info" with one selected race only, and a double click.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/fecha.h"
#include "entorno_paginas.h"
#include "gui/lista_texto.h"
#include "manager_ui/paginas/pagina_clasificacion.h"
#include "manager_ui/paginas/pagina_lista_carreras.h"
#include "manager_ui/paginas/resolver_etapa.h"
#include "rutas_pantallas.h"

namespace {

using namespace entorno_paginas;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Rows of "CARRERAS" in date order.
enum Fila { UNO, DOS, TRES, CUATRO, CINCO };
// The race ids in row order; a Fila value indexes both this array and the rows of "CARRERAS".
constexpr int kIds[] = {11, 12, 13, 14, 15};

// Builds one race script with the given id and name, starting on the given day of March 2002, with
// the given number of flat stages whose origins are A0, A1… and whose destinations are B0, B1….
std::string carreraScript(int id, const char* nombre, int dia, int etapas)
{
    std::string s = ".CARRERA [ .ID " + std::to_string(id) + " .NOMBRE \"" + nombre +
                    "\" .IDPAIS 34 .MAX_EQUIPO 9 .CLASE 3 .FECHA_INICIO [ " + std::to_string(dia) +
                    " 3 2002 ]\n .ETAPAS [ ";
    for (int i = 0; i < etapas; ++i)
        s += "[ .TIPO LLAN .ORIGEN A" + std::to_string(i) + " .DESTINO B" + std::to_string(i) + " ] ";
    return s + "] ]\n";
}

class ListaCarrerasTest : public EntornoPaginas {
protected:
    void SetUp() override
    {
        EntornoPaginas::SetUp();
        CTablaTextos::liberar();
        tmp.escribir("Strings.txt", "ERR1 Not possible\nINVA Some races could not be entered.\n"
                                    "ER12 has started.\nER13 is over.\n");
        ASSERT_TRUE(CTablaTextos::cargar((tmp / "Strings.txt").c_str()));
        struct Carrera {
            const char* nombre;
            int dia;
            int etapas;
        };
        // Uno (day 1) and Dos (day 2) are one-day races. Tres (3 stages) and Cuatro (2 stages)
        // both start on day 4, and Cinco starts on day 20, so on 5 March two races are over, two
        // are under way and one is still to come.
        const Carrera carreras[] = {{"Uno", 1, 1}, {"Dos", 2, 1}, {"Tres", 4, 3}, {"Cuatro", 4, 2}, {"Cinco", 20, 1}};
        std::string lista = ".LISTA_CARRERAS [\n";
        for (int i = 0; i < 5; ++i) {
            // Each race goes in its own file, and carreras.sb lists those files in this order.
            const std::string fichero = std::string("scripts/competicion/c") + std::to_string(kIds[i]) + ".sb";
            script(fichero, carreraScript(kIds[i], carreras[i].nombre, carreras[i].dia, carreras[i].etapas));
            lista += "[ .FICHERO \"" + fichero + "\" ]\n";
        }
        script("scripts/competicion/carreras.sb", lista + "]");
        script(rutas::kMensaje, ".CONTROLES [\n" + sTexto("<Param1>") + sTexto("<Param2>") + sBoton("OK") + "]");
        // Two rows show at a time, so the race of the day can be scrolled to the top.
        script(rutas::kListaCarreras, ".CONTROLES [\n" + sTexto("Tip") + sTexto("Fecha") + sTexto("NomEq") +
                           "[ .TIPO \"MULTI_LISTA\" .PARAM [ .ID \"CARRERAS\" .SIZE [ 600 30 ] .TIPOSEL \"ACTV\" "
                           ".COLUMNAS [ [ .ANCHO 60 ] [ .ANCHO 20 ] [ .ANCHO 100 ] [ .ANCHO 20 ] [ .ANCHO 20 ] ] ] ]\n" +
                           sLista("CARR_ELEGIDAS", 5) + sBoton("Inscribir") + sBoton("Info") + sBoton("Result") +
                           sBoton("Carreras") + "]");
        // The shown race id is static state, and "Result" and "Info" set it, so it is cleared both
        // here and in TearDown.
        CPaginaClasificacion::setIdCarreraMostrada(-1);
        montar([](int) -> std::unique_ptr<CPantalla> { return nullptr; });
        ASSERT_EQ(carrera()->elegirEquipo("Mine", 1), 0);
    }
    void TearDown() override
    {
        CPaginaClasificacion::setIdCarreraMostrada(-1);
        EntornoPaginas::TearDown();
    }
    // Days pass, each race day resolved, until that day.
    void hasta(const CFecha& dia)
    {
        // At most 100 steps. On a day with a current race, the race is started and one stage is
        // resolved with the simulator; on any other day the date moves on. The final assertion
        // fails if the date never lands exactly on the target day.
        for (int i = 0; i < 100 && carrera()->getFecha() < dia; ++i) {
            if (carrera()->getCarreraActual() != nullptr) {
                carrera()->empezarCarrera();
                ASSERT_TRUE(resolverEtapaConSimulador(carrera(), nullptr));
            } else {
                carrera()->avanzarDia();
            }
        }
        ASSERT_EQ(carrera()->getFecha(), dia);
    }
    void entrar()
    {
        gp->irA(rutas::kListaCarreras);
        frame(2);
        ASSERT_EQ(rutaActual(), rutas::kListaCarreras);
    }
    void elegir(std::initializer_list<int> filasElegidas)
    {
        Multilista* l = lista("CARRERAS");
        // Every column of each row is toggled, so the whole row becomes selected. A row listed
        // twice would end up unselected.
        l->deseleccionarTodo();
        for (int f : filasElegidas)
            for (int c = 0; c < l->getNumColumnas(); ++c)
                l->getColumna(c)->alternarSeleccion(f);
    }
    // The texts of the message boxes shown, closing each, until none is left.
    std::vector<std::string> mensajes()
    {
        std::vector<std::string> textos;
        // At most 10 boxes are read. Each must be the only dialog open and carry "Not possible" as
        // its title, and pressing OK shows the next one.
        for (int i = 0; i < 10 && !dialogos().empty(); ++i) {
            EXPECT_THAT(dialogos(), ElementsAre(rutas::kMensaje));
            EXPECT_EQ(texto("<Param1>", TC_TEXTO), "Not possible");
            textos.push_back(texto("<Param2>", TC_TEXTO));
            pulsar("OK");
        }
        return textos;
    }
    CPaginaListaCarreras* pagina() const
    {
        // Registry slot 3 is taken to hold the calendar page; dynamic_cast gives null otherwise.
        return dynamic_cast<CPaginaListaCarreras*>(gp->getRegistro(3).pantalla.get());
    }
};

TEST_F(ListaCarrerasTest, AlEntrarLaCarreraDelDiaQuedaArribaYElegida)
{
    entrar();
    ASSERT_EQ(filas("CARRERAS"), 5);
    for (int f = UNO; f <= CINCO; ++f)
        EXPECT_EQ(lista("CARRERAS")->getValor(f, CPaginaListaCarreras::kColumnaId), kIds[f]);
    // On the first day no race is under way, so the next race to come is chosen.
    EXPECT_EQ(seleccion("CARRERAS"), std::vector<int>{UNO}) << "before the season's first race: the next one";

    hasta(CFecha(5, 3, 2002));
    entrar();
    EXPECT_EQ(seleccion("CARRERAS"), std::vector<int>{TRES}) << "the race in progress";
    // The race under way is scrolled to the top, which the two-row-high list makes possible.
    EXPECT_EQ(lista("CARRERAS")->getPrimeraFila(), int(TRES));
}

TEST_F(ListaCarrerasTest, RechazosUnoTrasOtroEnElOrdenDeLaPagina)
{
    hasta(CFecha(5, 3, 2002));
    entrar();
    elegir({UNO, DOS, TRES});
    pulsar("Inscribir");
    // A summary comes first, then one box for each refused race, here from the last chosen row
    // back to the first.
    EXPECT_THAT(mensajes(), ElementsAre("Some races could not be entered.", "Tres\nhas started.", "Dos\nis over.",
                                "Uno\nis over."));
    EXPECT_THAT(dialogos(), IsEmpty());
    // Nothing was entered: no race is recorded as under way, no finished ids are kept, and the
    // chosen list stays empty.
    EXPECT_EQ(pagina()->getIdCarreraEnCurso(), -1);
    EXPECT_THAT(pagina()->getIdsTerminadas(), IsEmpty());
    EXPECT_EQ(filas("CARR_ELEGIDAS"), 0);

    // Two races in progress: the later one alone is explained.
    elegir({TRES, CUATRO});
    // Tres and Cuatro have both started, yet only Cuatro gets its own box.
    pulsar("Inscribir");
    EXPECT_THAT(mensajes(), ElementsAre("Some races could not be entered.", "Cuatro\nhas started."));
}

TEST_F(ListaCarrerasTest, CarreraInscritaSinMensajeYEnLaListaDeElegidas)
{
    hasta(CFecha(5, 3, 2002));
    entrar();
    // Entering the same race a second time shows no message and still leaves a single row in
    // "CARR_ELEGIDAS".
    for (int vez = 0; vez < 2; ++vez) {
        elegir({CINCO});
        pulsar("Inscribir");
        EXPECT_THAT(dialogos(), IsEmpty()) << "an entered race, then the same again";
        ASSERT_EQ(filas("CARR_ELEGIDAS"), 1);
        EXPECT_EQ(celda("CARR_ELEGIDAS", 0, 2), "Cinco");
    }
    EXPECT_TRUE(carrera()->getParticipanteJugador()->estaInscritoId(kIds[CINCO]));
    // The entered race is listed again on the next visit.
    entrar();
    // The chosen list is rebuilt from the player's entries when the page is entered again.
    EXPECT_EQ(filas("CARR_ELEGIDAS"), 1);
}

TEST_F(ListaCarrerasTest, ResultadoEInfoSoloConUnaCarreraElegida)
{
    hasta(CFecha(5, 3, 2002));
    // Both buttons act only when exactly one row is chosen. Each pass re-enters the page, because
    // a successful press leaves it.
    for (const char* boton : {"Result", "Info"}) {
        SCOPED_TRACE(boton);
        entrar();
        elegir({});
        pulsar(boton);
        EXPECT_EQ(rutaActual(), rutas::kListaCarreras) << "no row";
        elegir({UNO, DOS});
        pulsar(boton);
        EXPECT_EQ(rutaActual(), rutas::kListaCarreras) << "two rows";
        elegir({DOS});
        pulsar(boton);
        // "Result" leads to the stage index and "Info" to the race information, and both set the
        // shown race to Dos.
        EXPECT_EQ(rutaActual(), std::string(boton) == "Result" ? "scripts/manager/IndEtapa.sb"
                                                                : "scripts/manager/InfoCarrera.sb");
        EXPECT_EQ(CPaginaClasificacion::getIdCarreraMostrada(), kIds[DOS]);
        // Reset so that the next button starts with no race shown.
        CPaginaClasificacion::setIdCarreraMostrada(-1);
    }
    entrar();
    // A double click on a row opens the race information for that row without a button press.
    ASSERT_TRUE(enviar("CARRERAS", TC_MULTI_LISTA, EV_MULTILISTA_DOBLE_CLIC, CUATRO));
    frame(2);
    EXPECT_EQ(rutaActual(), "scripts/manager/InfoCarrera.sb");
    EXPECT_EQ(CPaginaClasificacion::getIdCarreraMostrada(), kIds[CUATRO]);
}

} // namespace
