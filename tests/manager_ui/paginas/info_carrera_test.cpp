// The race and stage information pages over the small career season: the stage list with its icons, the stage
// opened by the button or a double click, stepping through the stages and their edges, the route events without
// the NULL ones, the profile, and the stage index kept between visits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/fecha.h"
#include "entorno_paginas.h"
#include "gui/graf_perfil.h"
#include "gui/lista_texto.h"
#include "manager_ui/paginas/paginas_info.h"
#include "season/localizacion.h"
#include "rutas_pantallas.h"

namespace {

using namespace entorno_paginas;

// The same id serves as the value the race page is opened with and as the race set through
// setIdCarreraMostrada before the stage page is entered, so both pages read one race.
constexpr int kVolta = 7; // three stages; the second a mountain stage with a NULL event, a climb, a sprint, a finish

// Adds one button for each entry of CPaginaClasificacion::kBotones, so both info scripts carry the
// shared page buttons; the stepping test presses "IndEtapa" among them and expects it to change
// the page.
std::string botonesPagina()
{
    std::string s;
    for (const auto& b : CPaginaClasificacion::kBotones)
        s += sBoton(b.boton);
    return s;
}

// The stage list lets the player choose one stage or none.
std::string unaONinguna(std::string lista)
{
    // Only the first "UNAX" is replaced. If the list script had no such token, find would give
    // npos and std::string::replace would throw std::out_of_range.
    return lista.replace(lista.find("UNAX"), 4, "UNA0");
}

class InfoCarreraTest : public EntornoPaginas {
protected:
    void SetUp() override
    {
        EntornoPaginas::SetUp();
        CTablaTextos::liberar();
        // The route list takes its kind texts from this table, so the expected cells
        // "First-category climb", "Sprint" and "Finish" depend on these keys.
        tmp.escribir("Strings.txt", "PTRE Special climb\nPRT1 First-category climb\nMVOL Sprint\nMFIN Finish\n");
        ASSERT_TRUE(CTablaTextos::cargar((tmp / "Strings.txt").c_str()));
        // The shown race id is set through a static call and outlives a test, so it is cleared
        // before mounting; otherwise a race left by an earlier test would fill the pages.
        CPaginaClasificacion::setIdCarreraMostrada(-1);
        const std::string base = sTexto("Tip") + sTexto("Fecha") + sTexto("NomEq") + sTexto("Carrera") +
                                 sTexto("Bandera") + botonesPagina();
        // Both pages share the header texts and the page buttons. Only the stage list accepts an
        // empty selection, which the button test needs in order to press "InfoEtapa" with no row
        // chosen.
        script(rutas::kInfoCarrera, ".CONTROLES [\n" + base + unaONinguna(sLista("ListaEtapas", 6)) + sBoton("InfoEtapa") + "]");
        // The profile graph has no helper, so its control is written inline with a 400 by 100
        // size.
        script(rutas::kInfoEtapa, ".CONTROLES [\n" + base + sTexto("Etapa") + sTexto("NombreEtapa") + sTexto("KmEtapa") +
                               sImagen("Tipo") + sImagen("Dificultad") + sLista("ListaTramos", 3) +
                               "[ .TIPO \"GRAF_PERFIL\" .PARAM [ .ID \"Perfil\" .SIZE [ 400 100 ] ] ]\n" +
                               sBoton("InfoCarrera") + sBoton("EtapaAnterior") + sBoton("EtapaSiguiente") + "]");
        montar([](int) -> std::unique_ptr<CPantalla> { return nullptr; });
    }
    void TearDown() override
    {
        // Cleared again so that the next test starts with no race shown, whatever this one set.
        CPaginaClasificacion::setIdCarreraMostrada(-1);
        EntornoPaginas::TearDown();
    }
    const CCarrera* volta() const { return carrera()->buscarCarrera(kVolta); }
    CPaginaInfoEtapa* paginaEtapa() const
    {
        // Registry slot 26 is taken to hold the stage page. dynamic_cast gives null if it holds
        // another type.
        return dynamic_cast<CPaginaInfoEtapa*>(gp->getRegistro(26).pantalla.get());
    }
    void verCarrera()
    {
        // Opens the race page with kVolta as its value, then runs two frames so the page has
        // filled before any check.
        gp->irA(rutas::kInfoCarrera, CValorPantalla::carrera(kVolta));
        frame(2);
        ASSERT_EQ(rutaActual(), rutas::kInfoCarrera);
    }
    const RectControl* icono(const char* nombreLista, int fila, int columna) const
    {
        // Gives the icon rectangle of one cell, or null when the row has no cell or the cell has
        // no icon, so a missing icon fails the ASSERT_NE that follows.
        const Texto* celda = lista(nombreLista)->getColumna(columna)->getFila(fila);
        return celda != nullptr && celda->getIcono() != nullptr ? &celda->getIcono()->getRect() : nullptr;
    }
};

TEST_F(InfoCarreraTest, ListaDeEtapasConSusIconos)
{
    verCarrera();
    const CCarrera* c = volta();
    ASSERT_EQ(filas("ListaEtapas"), c->numEtapas());
    EXPECT_EQ(texto("Carrera", TC_TEXTO), c->getNombre());
    for (int i = 0; i < c->numEtapas(); ++i) {
        SCOPED_TRACE(i);
        const CEtapa* e = c->getEtapa(i);
        EXPECT_EQ(celda("ListaEtapas", i, 0), std::to_string(i + 1));
        // The row value is the zero-based stage index, while the text in column 0 is one-based.
        EXPECT_EQ(lista("ListaEtapas")->getValor(i, 0), i);
        // Day-month-year, as every screen writes a date.
        const CFecha dia = c->getFechaEtapa(i);
        EXPECT_EQ(celda("ListaEtapas", i, 1), std::to_string(dia.getDia()) + "-" + std::to_string(dia.getMes()) + "-" +
                                                  std::to_string(dia.getAnio()));
        EXPECT_EQ(celda("ListaEtapas", i, 2), std::string(e->getOrigen()) + " - " + e->getDestino());
        EXPECT_EQ(celda("ListaEtapas", i, 4), textoDistancia(e->getLongitud()));
        const RectControl* tipo = icono("ListaEtapas", i, 3);
        ASSERT_NE(tipo, nullptr);
        EXPECT_EQ(tipo->ancho, 17);
        EXPECT_EQ(tipo->alto, 14);
        const RectControl* dificultad = icono("ListaEtapas", i, 5);
        ASSERT_NE(dificultad, nullptr);
        EXPECT_EQ(dificultad->ancho, 45);
        EXPECT_EQ(dificultad->alto, 8);
    }
    // The second stage's fixed date shows that day and month are written without leading zeros.
    EXPECT_EQ(celda("ListaEtapas", 1, 1), "12-3-2002");

    // The rectangles cut from the control sheet.
    struct Caso {
        CInfoImagen icono;
        int ancho, alto, x, y;
    };
    // All icons are cut from one sheet. The flat and free kinds share one rectangle, and each
    // difficulty level sits 8 pixels above the one before it: 112, 104, 96, 88, 80.
    const Caso casos[] = {
        {iconoTipoEtapa(int(TipoEtapa::LLANO)), 17, 14, 85, 158},
        {iconoTipoEtapa(int(TipoEtapa::MONTANA)), 17, 14, 85, 172},
        {iconoTipoEtapa(int(TipoEtapa::CONTRARRELOJ)), 17, 14, 85, 144},
        {iconoTipoEtapa(int(TipoEtapa::LIBRE)), 17, 14, 85, 158},
        {iconoDificultad(1), 45, 8, 105, 112},
        {iconoDificultad(2), 45, 8, 105, 104},
        {iconoDificultad(3), 45, 8, 105, 96},
        {iconoDificultad(4), 45, 8, 105, 88},
        {iconoDificultad(5), 45, 8, 105, 80},
    };
    for (const Caso& k : casos) {
        EXPECT_EQ(k.icono.fichero, "gfx/controles/Controles_0000.tga");
        EXPECT_EQ(k.icono.ancho, k.ancho);
        EXPECT_EQ(k.icono.alto, k.alto);
        EXPECT_EQ(k.icono.x, k.x);
        EXPECT_EQ(k.icono.y, k.y);
    }
    // A difficulty outside 1 to 5, or kind 4, gives an empty file name and so no icon.
    EXPECT_TRUE(iconoDificultad(0).fichero.empty());
    EXPECT_TRUE(iconoDificultad(6).fichero.empty());
    EXPECT_TRUE(iconoTipoEtapa(4).fichero.empty());
}

TEST_F(InfoCarreraTest, BotonYDobleClicAbrenLaMismaEtapa)
{
    verCarrera();
    // Without a selection the button does nothing.
    lista("ListaEtapas")->deseleccionarTodo();
    pulsar("InfoEtapa");
    EXPECT_EQ(rutaActual(), rutas::kInfoCarrera);

    // The row is chosen through the click event rather than by seleccionar, so the page itself
    // sees the selection before "InfoEtapa" is pressed.
    ASSERT_TRUE(enviar("ListaEtapas", TC_MULTI_LISTA, EV_MULTILISTA_PULSADA, 1));
    frame(2);
    ASSERT_EQ(seleccion("ListaEtapas"), std::vector<int>{1});
    pulsar("InfoEtapa");
    ASSERT_EQ(rutaActual(), rutas::kInfoEtapa);
    EXPECT_EQ(paginaEtapa()->getIndiceEtapa(), 1);
    EXPECT_EQ(texto("Etapa", TC_TEXTO), "2");
    EXPECT_EQ(texto("NombreEtapa", TC_TEXTO), "Beta - Gamma");

    // The route events but the NULL one, with their kind's text and end.
    ASSERT_EQ(filas("ListaTramos"), 3);
    // The first row is the climb: the stage's NULL event is left out, which leaves three rows.
    EXPECT_EQ(celda("ListaTramos", 0, 0), "Coll Gran");
    EXPECT_EQ(celda("ListaTramos", 0, 1), "First-category climb");
    EXPECT_EQ(celda("ListaTramos", 0, 2), textoDistancia(20000));
    EXPECT_EQ(celda("ListaTramos", 1, 1), "Sprint");
    EXPECT_EQ(celda("ListaTramos", 2, 1), "Finish");
    const auto* perfil = dynamic_cast<const GrafPerfil*>(control("Perfil", TC_GRAF_PERFIL));
    ASSERT_NE(perfil, nullptr);
    // The graph's distance range is set to the stage length, so the profile spans the whole width.
    EXPECT_EQ(perfil->getRangoDistancia(), volta()->getEtapa(1)->getLongitud()) << "the profile fills the graph";
    EXPECT_FALSE(perfil->getPuntos().empty());

    // Going back keeps the race because the shown race id is still kVolta; the three rows confirm
    // it.
    pulsar("InfoCarrera");
    ASSERT_EQ(rutaActual(), rutas::kInfoCarrera);
    EXPECT_EQ(filas("ListaEtapas"), 3) << "the race shown stays";
    // A double click on row 2 opens that stage directly, with no button press.
    ASSERT_TRUE(enviar("ListaEtapas", TC_MULTI_LISTA, EV_MULTILISTA_DOBLE_CLIC, 2));
    frame(2);
    ASSERT_EQ(rutaActual(), rutas::kInfoEtapa);
    EXPECT_EQ(paginaEtapa()->getIndiceEtapa(), 2);
    EXPECT_EQ(texto("Etapa", TC_TEXTO), "3");
}

TEST_F(InfoCarreraTest, SiguienteYAnteriorSeDetienenEnLosExtremos)
{
    // The race is set first, because the stage page is then entered with only the stage index (1)
    // as its value.
    CPaginaClasificacion::setIdCarreraMostrada(kVolta);
    gp->irA(rutas::kInfoEtapa, 1);
    frame(2);
    ASSERT_EQ(texto("Etapa", TC_TEXTO), "2");
    pulsar("EtapaSiguiente");
    EXPECT_EQ(texto("Etapa", TC_TEXTO), "3");
    EXPECT_EQ(filas("ListaTramos"), 0) << "a stage without route events";
    // At the last stage (index 2), "next" leaves the index unchanged.
    pulsar("EtapaSiguiente");
    EXPECT_EQ(paginaEtapa()->getIndiceEtapa(), 2) << "the last stage";
    EXPECT_EQ(texto("Etapa", TC_TEXTO), "3");
    // Three presses from index 2 would reach -1 if the index were not held at 0.
    for (int i = 0; i < 3; ++i)
        pulsar("EtapaAnterior");
    EXPECT_EQ(paginaEtapa()->getIndiceEtapa(), 0) << "the first stage";
    EXPECT_EQ(texto("Etapa", TC_TEXTO), "1");

    // The index outlives a visit: entering without one shows the same stage.
    pulsar("IndEtapa");
    // The shared page button leads to the stage index screen.
    ASSERT_EQ(rutaActual(), "scripts/manager/IndEtapa.sb");
    // Entering with no value keeps index 0 from the earlier visit instead of resetting it.
    gp->irA(rutas::kInfoEtapa);
    frame(2);
    EXPECT_EQ(paginaEtapa()->getIndiceEtapa(), 0);
    EXPECT_EQ(texto("Etapa", TC_TEXTO), "1");
}

TEST_F(InfoCarreraTest, SinCarreraOEtapaFueraDeRangoNoSeRellenaNada)
{
    // With value 0 the stage list stays empty and the race text keeps the script's "-".
    gp->irA(rutas::kInfoCarrera, 0);
    frame(2);
    EXPECT_EQ(filas("ListaEtapas"), 0);
    EXPECT_EQ(texto("Carrera", TC_TEXTO), "-");

    CPaginaClasificacion::setIdCarreraMostrada(kVolta);
    // Index 3 is one past the last of the three stages, so the texts stay "-" and the page lists
    // no route events.
    gp->irA(rutas::kInfoEtapa, 3);
    frame(2);
    EXPECT_EQ(texto("Etapa", TC_TEXTO), "-");
    EXPECT_EQ(texto("Carrera", TC_TEXTO), "-");
    EXPECT_EQ(filas("ListaTramos"), 0);
    // From an out-of-range index, "next" does not move the index.
    pulsar("EtapaSiguiente");
    EXPECT_EQ(paginaEtapa()->getIndiceEtapa(), 3);

    // The NULL kind and an unknown kind both give the text "ERROR".
    EXPECT_STREQ(textoTipoTramo(EV_NULL), "ERROR");
    EXPECT_STREQ(textoTipoTramo(99), "ERROR");
    EXPECT_STREQ(textoTipoTramo(EV_PRTE), "Special climb") << "kind PRTE shows the text PTRE";
}

} // namespace
