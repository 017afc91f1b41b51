// The training page and its workout picker over the small career season: the weekday buttons and their days, a
// workout stored from the picker with the list's row and scroll kept, copying a week, the chart's switches kept
// from visit to visit and only lit curves drawn, and the picker's radio group.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "entorno_paginas.h"
#include "gui/capas.h"
#include "gui/grafica.h"
#include "manager_ui/paginas/dlg_entrenamientos.h"
#include "manager_ui/paginas/pagina_entrenamiento.h"
#include "season/corredor.h"
#include "season/equipo_temporada.h"
#include "season/progresion_corredor.h"
#include "rutas_pantallas.h"

namespace {

using namespace entorno_paginas;

// Weekday names in script order, Monday first; each names a day picture and, with a "B_" prefix,
// that day's button. Index k maps to day (k + 1) % 7, so Monday (0) is day 1 and Sunday (6) is day
// 0.
constexpr const char* kDias[7] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
// Index i of these chart switches matches chart series i and colour
// CPaginaEntrenamiento::kColores[i]; the chart test lights B_Llano (1) and B_Energia (6).
constexpr const char* kSwitches[7] = {
    "B_Subida", "B_Llano", "B_Sprint", "B_Descenso", "B_Crono", "B_Forma", "B_Energia"};
// Picker switches indexed by workout code 0 to 5, so elegir lights kEntrenos[codigo]; "s_des"
// (code 5) is the one the picker falls back to when nothing else is lit or the code is unknown.
constexpr const char* kEntrenos[6] = {"s_fnd", "s_pot", "s_sub", "s_ser", "s_sersub", "s_des"};

std::string sSwitch(const char* nombre)
{
    return std::string("[ .TIPO \"SWITCH\" .PARAM [ .ID \"") + nombre + "\" .SIZE [ 16 16 ] ] ]\n";
}

// Six frames, one per workout.
std::string sDia(const char* nombre)
{
    // Frame i takes its UV at x = 20 * i, so code 3 shows the frame at (60, 0). trozo reads back
    // the frame index, which therefore equals the workout code shown.
    std::string s = std::string("[ .TIPO \"PICTURE\" .PARAM [ .ID \"") + nombre + "\" .SIZE [ 20 20 ] .IMAGEN [ .FRAMES [ ";
    for (int i = 0; i < 6; ++i)
        s += "[ [ .FILE \"p.tga\" .UV [ " + std::to_string(20 * i) + " 0 ] ] ] ";
    return s + "] ] ] ]\n";
}

// The career, noting the days of the workouts written through it in their order.
class TemporadaQueAnota : public CTemporada {
public:
    // Records the day before delegating, so a test can check the order in which the page writes a
    // pasted week; the base call's result is passed through unchanged.
    int setEntrenamiento(int idCorredor, int dia, int codigo) override
    {
        dias.push_back(dia);
        return CTemporada::setEntrenamiento(idCorredor, dia, codigo);
    }
    std::vector<int> dias;
};

class EntrenamientoTest : public EntornoPaginas {
protected:
    void SetUp() override
    {
        EntornoPaginas::SetUp();
        // Swaps the base table for one holding only ENTR, the prefix that texto("Corredor") is
        // compared against.
        CTablaTextos::liberar();
        tmp.escribir("Strings.txt", "ENTR Training of\n");
        ASSERT_TRUE(CTablaTextos::cargar((tmp / "Strings.txt").c_str()));
        std::string s = ".CONTROLES [\n" + sTexto("Fecha") + sTexto("NomEq") + sTexto("Corredor") +
                        // Two rows show at a time, so that a scroll can be kept.
                        "[ .TIPO \"MULTI_LISTA\" .PARAM [ .ID \"CORREDORES\" .SIZE [ 600 30 ] .TIPOSEL \"UNAX\" "
                        ".COLUMNAS [ [ .ANCHO 20 ] [ .ANCHO 100 ] ] ] ]\n" +
                        "[ .TIPO \"GRAFICA\" .PARAM [ .ID \"Grafica\" .SIZE [ 200 100 ] ] ]\n" + sImagen("PUBLIC") +
                        sBoton("Copiar") + sBoton("Pegar");
        // Each weekday adds its six-frame picture and its "B_" button, the names the page looks
        // up.
        for (const char* d : kDias)
            s += sDia(d) + sBoton((std::string("B_") + d).c_str());
        for (const char* w : kSwitches)
            s += sSwitch(w);
        script(rutas::kEntrenamiento, s + "]");
        std::string d = ".CONTROLES [\n" + sBoton("OK") + sBoton("Otro");
        for (const char* w : kEntrenos)
            d += sSwitch(w);
        script(rutas::kEntrenamientos, d + "]");
        // Set before montar, so montar loads this career and carrera() returns it; the static_cast
        // in the paste test relies on this.
        propia = std::make_unique<TemporadaQueAnota>();
        // Every screen is the module's own, the training page included.
        montar([](int) -> std::unique_ptr<CPantalla> { return nullptr; });
        // Team 1 becomes the player's; the tests use rows 0 to 2, hence the three-rider minimum.
        ASSERT_EQ(carrera()->elegirEquipo("Mine", 1), 0);
        ASSERT_GE(riders().size(), 3u);
    }

    const std::vector<std::unique_ptr<CCorredor>>& riders() const
    {
        return carrera()->getParticipanteJugador()->getCorredores();
    }
    CCorredor* rider(int fila) const { return riders()[std::size_t(fila)].get(); }
    CPaginaEntrenamiento* pagina() const
    {
        // Null when the current screen is not the training page.
        return dynamic_cast<CPaginaEntrenamiento*>(gp->getRegistro(gp->getActual()).pantalla.get());
    }
    void entrar()
    {
        ir(rutas::kEntrenamiento);
        ASSERT_EQ(rutaActual(), rutas::kEntrenamiento);
    }
    void clic(int fila)
    {
        ASSERT_TRUE(enviar("CORREDORES", TC_MULTI_LISTA, EV_MULTILISTA_PULSADA, fila, 1));
        frame();
    }
    // The workout a day picture shows.
    int trozo(const char* dia) const
    {
        // -1 when the control is not a picture, has no current frame, or its layer is missing;
        // otherwise the layer's frame index.
        const auto* p = dynamic_cast<const CControlGrafico*>(control(dia, TC_PICTURE));
        if (p == nullptr || p->getFrameActual() < 0)
            return -1;
        const CCapaGrafica* c = CGestorCapas::get()->getCapa(p->getCapaFrame(p->getFrameActual()));
        return c != nullptr ? c->frameActual : -1;
    }
    // The switch turned by the player: its new state, then its event.
    void conmutar(const char* nombre, bool on)
    {
        auto* s = dynamic_cast<Switch*>(control(nombre, TC_SWITCH));
        ASSERT_NE(s, nullptr) << nombre;
        s->setPulsado(on);
        ASSERT_TRUE(enviar(nombre, TC_SWITCH, EV_SWITCH_CAMBIADO, on ? 1 : 0));
        frame();
    }
    // Opens the picker for a weekday button, picks workout codigo there and confirms with boton.
    void elegir(const char* botonDia, int codigo, const char* boton = "OK")
    {
        // The picker must be the only dialog open after the weekday button, and none once
        // confirmed.
        pulsar(botonDia);
        ASSERT_EQ(dialogos(), std::vector<std::string>{rutas::kEntrenamientos});
        conmutar(kEntrenos[codigo], true);
        pulsar(boton);
        ASSERT_TRUE(dialogos().empty());
    }
};

TEST_F(EntrenamientoTest, CadaBotonDeDiaGuardaSuDiaYLaListaConservaFilaYDesplazamiento)
{
    entrar();
    EXPECT_EQ(texto("Corredor", TC_TEXTO), std::string("Training of ") + rider(0)->getNombre());
    clic(2);
    // The list scrolls to row 1 and row 2 is clicked again, so the page holds both a selection and
    // a scroll to keep through the seven picker round trips checked below.
    lista("CORREDORES")->setPrimeraFila(1);
    clic(2);
    EXPECT_EQ(pagina()->getIdCorredor(), rider(2)->getId());
    const CProgresionCorredor& p = rider(2)->getProgresion();
    // "B_Domingo" is day 0, the others 1 to 6; each workout lands on its own day only.
    const int codigos[7] = {0, 1, 2, 3, 4, 0, 2};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(kDias[k]);
        // For k = 6 ("Domingo") this gives day (6 + 1) % 7 = 0, which gets code 2.
        const int dia = (k + 1) % 7;
        elegir((std::string("B_") + kDias[k]).c_str(), codigos[k]);
        EXPECT_EQ(p.getEntrenamientoDia(dia), codigos[k]);
        // The day picture shows the stored code, refreshed after each pick.
        EXPECT_EQ(trozo(kDias[k]), codigos[k]);
    }
    EXPECT_EQ(seleccion("CORREDORES"), std::vector<int>{2});
    EXPECT_EQ(lista("CORREDORES")->getPrimeraFila(), 1);
    EXPECT_EQ(texto("Corredor", TC_TEXTO), std::string("Training of ") + rider(2)->getNombre());
    // Other riders keep their weeks.
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(rider(1)->getProgresion().getEntrenamientoDia(d), rider(0)->getProgresion().getEntrenamientoDia(d));
}

TEST_F(EntrenamientoTest, ElDialogoEsUnGrupoDeRadioSinCancelar)
{
    entrar();
    clic(1);
    // The picker opens with the day's workout lit alone.
    carrera()->setEntrenamiento(rider(1)->getId(), 3, 3);
    clic(1);
    pulsar("B_Miercoles");
    ASSERT_EQ(dialogos(), std::vector<std::string>{rutas::kEntrenamientos});
    // Only "s_ser" (code 3) is lit, matching the stored workout.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pulsado(kEntrenos[i]), i == 3 ? 1 : 0) << kEntrenos[i];
    // Lighting "s_pot" must turn "s_ser" off, as in a radio group.
    conmutar("s_pot", true);
    EXPECT_EQ(pulsado("s_ser"), 0);
    EXPECT_EQ(pulsado("s_pot"), 1);
    // Turning the lit one off lights rest, and so does turning rest off.
    conmutar("s_pot", false);
    EXPECT_EQ(pulsado("s_des"), 1);
    conmutar("s_des", false);
    EXPECT_EQ(pulsado("s_des"), 1);
    // Any button confirms.
    pulsar("Otro");
    EXPECT_TRUE(dialogos().empty());
    // "Otro" stored the rest code 5 for day 3 and the picture shows it.
    EXPECT_EQ(rider(1)->getProgresion().getEntrenamientoDia(3), 5);
    EXPECT_EQ(trozo("Miercoles"), 5);
    elegir("B_Miercoles", 1);
    EXPECT_EQ(rider(1)->getProgresion().getEntrenamientoDia(3), 1);
}

TEST_F(EntrenamientoTest, UnEntrenamientoDesconocidoSeAbreYSeGuardaComoDescanso)
{
    // Day 4 is first set to 0, so a 5 after OK can come only from the fallback for code 9, not
    // from an earlier value.
    carrera()->setEntrenamiento(rider(0)->getId(), 4, 0);
    entrar();
    auto e = std::make_unique<CEleccionEntrenamiento>();
    e->codigo = 9;
    e->dia = 4;
    // Opens the picker directly with an out-of-range code 9 for day 4, under the page's dialog
    // context, bypassing the weekday button.
    gp->abrirDialogo(rutas::kEntrenamientos, CValorPantalla::registro(std::move(e)), CPaginaEntrenamiento::kContextoDialogo);
    frame(2);
    ASSERT_EQ(dialogos(), std::vector<std::string>{rutas::kEntrenamientos});
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pulsado(kEntrenos[i]), i == 5 ? 1 : 0) << kEntrenos[i];
    pulsar("OK");
    EXPECT_EQ(rider(0)->getProgresion().getEntrenamientoDia(4), 5);
}

TEST_F(EntrenamientoTest, PegarCopiaLaSemanaSoloAOtroCorredorYTrasCopiar)
{
    entrar();
    // Rider 0's week by day number: Sunday (0) gets 5, Monday (1) gets 0, and so on.
    const int semana[7] = {5, 0, 1, 2, 3, 4, 0};
    for (int d = 0; d < 7; ++d)
        carrera()->setEntrenamiento(rider(0)->getId(), d, semana[d]);
    // Rider 1's week is kept so the paste without a copy can be shown to change nothing.
    std::array<int, 7> antes{};
    for (int d = 0; d < 7; ++d)
        antes[std::size_t(d)] = rider(1)->getProgresion().getEntrenamientoDia(d);
    // Nothing before "Copiar".
    clic(1);
    pulsar("Pegar");
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(rider(1)->getProgresion().getEntrenamientoDia(d), antes[std::size_t(d)]);
    clic(0);
    pulsar("Copiar");
    // Onto the copied rider: nothing (his week stays even after a change).
    elegir("B_Lunes", 4);
    pulsar("Pegar");
    EXPECT_EQ(rider(0)->getProgresion().getEntrenamientoDia(1), 4);
    clic(1);
    // Valid because propia holds a TemporadaQueAnota; cleared so only the paste's writes are
    // recorded.
    auto& dias = static_cast<TemporadaQueAnota*>(carrera())->dias;
    dias.clear();
    pulsar("Pegar");
    // Rider 1 gets rider 0's week as it stands now, Monday 4 included, not as it was at "Copiar".
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(rider(1)->getProgresion().getEntrenamientoDia(d), rider(0)->getProgresion().getEntrenamientoDia(d))
            << d;
    // Monday to Saturday, then Sunday.
    EXPECT_EQ(dias, (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
    EXPECT_EQ(trozo("Lunes"), 4);
    // Sunday shows semana[0], code 5.
    EXPECT_EQ(trozo("Domingo"), 5);
    EXPECT_EQ(seleccion("CORREDORES"), std::vector<int>{1});
    // The copy is forgotten on leaving.
    ir("scripts/manager/MenuManager.sb");
    entrar();
    clic(2);
    const int lunes = rider(2)->getProgresion().getEntrenamientoDia(1);
    pulsar("Pegar");
    EXPECT_EQ(rider(2)->getProgresion().getEntrenamientoDia(1), lunes);
}

TEST_F(EntrenamientoTest, SoloLasSeriesEncendidasTienenPuntosYLosSwitchesSeRecuerdan)
{
    // A few weeks of history.
    for (int i = 0; i < 60 && rider(0)->getProgresion().numHistorial() < 2 && !carrera()->esFinTemporada(); ++i) {
        if (carrera()->getCarreraActual() != nullptr) {
            carrera()->empezarCarrera();
            ASSERT_TRUE(resolverEtapaConSimulador(carrera(), nullptr));
        } else {
            carrera()->avanzarDia();
        }
    }
    const int n = rider(0)->getProgresion().numHistorial();
    ASSERT_GE(n, 1);
    entrar();
    const auto* g = dynamic_cast<const Grafica*>(control("Grafica", TC_GRAFICA));
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->getSeries().size(), 7u);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(g->getSeries()[std::size_t(i)].color, CPaginaEntrenamiento::kColores[std::size_t(i)]);
    auto puntos = [&] {
        std::vector<std::size_t> v;
        for (const auto& s : dynamic_cast<const Grafica*>(control("Grafica", TC_GRAFICA))->getSeries())
            v.push_back(s.puntos.size());
        return v;
    };
    // On a first visit no switch is lit, so every series is empty.
    EXPECT_EQ(puntos(), std::vector<std::size_t>(7, 0));
    conmutar("B_Llano", true);
    conmutar("B_Energia", true);
    // A lit series holds one point per history entry.
    const std::size_t k = std::size_t(n);
    EXPECT_EQ(puntos()[1], k);
    EXPECT_GT(puntos()[1], 0u);
    EXPECT_EQ(puntos()[6], puntos()[1]);
    EXPECT_EQ(puntos()[0] + puntos()[2] + puntos()[3] + puntos()[4] + puntos()[5], 0u);
    conmutar("B_Energia", false);
    EXPECT_EQ(puntos()[6], 0u);
    ir("scripts/manager/MenuManager.sb");
    entrar();
    // Only B_Llano is still lit after the round trip, and the chart is redrawn from it.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(pulsado(kSwitches[i]), i == 1 ? 1 : 0) << kSwitches[i];
    EXPECT_EQ(puntos()[1], k);
    EXPECT_EQ(puntos()[6], 0u);
}

TEST_F(EntrenamientoTest, SinCorredoresLosBotonesNoHacenNada)
{
    CEquipoTemporada* equipo = carrera()->getParticipanteJugador()->getEquipo();
    // A team emptied of riders still shows the page.
    std::vector<std::unique_ptr<CCorredor>> fuera;
    // Every rider is removed while ownership is kept in fuera, so the team can be restored before
    // TearDown.
    while (!equipo->getCorredores().empty())
        fuera.push_back(equipo->quitarCorredor(equipo->getCorredores().front()->getId()));
    entrar();
    // With zero rows, the day, copy and paste buttons open no dialog and the page stays current.
    EXPECT_EQ(filas("CORREDORES"), 0);
    pulsar("B_Lunes");
    pulsar("Copiar");
    pulsar("Pegar");
    EXPECT_TRUE(dialogos().empty());
    EXPECT_EQ(rutaActual(), rutas::kEntrenamiento);
    for (auto& c : fuera)
        equipo->agregarCorredor(c);
}

} // namespace
