// The scroll bar and its thumb, from a script and from records: the range rules, the step buttons at their limits,
// the knob dragged and the track pressed through injected mouse messages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "entorno_controles.h"
#include "gui/desplazador.h"

namespace {

using namespace entorno_gui;

// At (100, 100), 20 x 200: up arrow on top, down arrow at the bottom, the thumb's track between them (160 tall,
// from y 120) with a 40-pixel knob.
const char* const kScript = "[GLOBAL:g] {\n font = redonda.dat\n}\n[GRUPOS:g] {\n [a:G] {\n id = 1\n"
                            " [d:CONTROL] {\n Tipo = Desplazador\n id = 50\n cx = 100\n cy = 100\n ancho = 20\n"
                            " alto = 200\n"
                            "  [BOTONUP:b] {\n id = 51\n modo = 16\n ancho = 20\n alto = 20\n }\n"
                            "  [BOTONDOWN:b] {\n id = 52\n cy = 180\n ancho = 20\n alto = 20\n }\n"
                            "  [BARRA:b] {\n id = 53\n modo = 25\n cy = 20\n ancho = 20\n alto = 160\n tipo = vertical\n"
                            "   [DESP:d] {\n id = 54\n modo = 123\n ancho = 20\n alto = 40\n }\n"
                            "  }\n }\n }\n}\n";

// Fixture for the script-built scroll bar: SetUp loads kScript, finds the bar as the shown group's
// first control, and records what it sends; frame(x, y, down, ms) feeds one mouse sample at a
// time, so ms must keep rising.
class DesplazadorTest : public EntornoControles {
protected:
    void SetUp() override
    {
        EntornoControles::SetUp();
        // cargar returning 1 is the success value these tests require; ASSERT stops SetUp before d
        // is touched.
        ASSERT_EQ(cargar(kScript), 1);
        gui->mostrarGrupo(1);
        // dynamic_cast gives null if the first control is not a Desplazador, which the next ASSERT
        // catches.
        d = dynamic_cast<Desplazador*>(gui->buscarGrupo(1)->getControles().at(0));
        ASSERT_NE(d, nullptr);
        escucha.alRecibir = [this](CEventoControl& e) {
            // Each move is written as "value<extra"; in the traces below extra is always the
            // position before the move, so "2<1" is a step from 1 to 2.
            if (e.codigo == EV_DESPLAZADOR_MOVIDO)
                movidos.push_back(std::to_string(e.valor) + "<" + std::to_string(e.extra));
            if (e.codigo == EV_BARRA_MOVIDA)
                fracciones.push_back(e.fraccion);
        };
        d->registrarEscucha(&escucha);
        // A first frame with the mouse at the origin, away from every control, so the first real
        // press starts from a known released state.
        frame(0, 0, false, ms);
    }
    // The mouse comes over the spot first: a button already down when it arrives is no press.
    void clic(int x, int y)
    {
        frame(x, y, false, ms += 50);
        frame(x, y, true, ms += 50);
        frame(x, y, false, ms += 50);
    }
    // Knob top relative to its track, which has 160 - 40 = 120 pixels of travel; a position p in
    // [min, max] maps to (p - min) / (max - min) * 120.
    int yDesp() const { return d->getBarra()->getDesp()->getYRelativa(); }

    Desplazador* d = nullptr;
    EscuchaPrueba escucha;
    std::vector<std::string> movidos;
    std::vector<float> fracciones;
    // Timestamp in milliseconds, advanced by 50 before every frame.
    std::uint32_t ms = 0;
};

TEST_F(DesplazadorTest, ScriptBuildsTheArrowsWithForcedFlagsAndTheKnobInsideTheThumb)
{
    ASSERT_NE(d->getBotonArriba(), nullptr);
    ASSERT_NE(d->getBotonAbajo(), nullptr);
    ASSERT_NE(d->getBarra(), nullptr);
    // The script declares no background block, so none is built.
    EXPECT_EQ(d->getFondo(), nullptr);
    // Written without the relative flag, the down arrow still sits 180 below the bar's top.
    for (const Boton* b : {d->getBotonArriba(), d->getBotonAbajo()})
        EXPECT_EQ(b->getFlags(), 0x1Du);
    // 100 (control top) + 180 = 280.
    EXPECT_EQ(d->getBotonAbajo()->getRect().superior, 280);
    EXPECT_EQ(d->getBotonArriba()->getRect().superior, 100);
    EXPECT_TRUE(d->getBarra()->getVertical());
    EXPECT_EQ(d->getPosicion(), 0);
    EXPECT_EQ(d->getMinimo(), 0);
    // The default maximum is 6 here, although the script never sets one.
    EXPECT_EQ(d->getMaximo(), 6);
    // Track top 100 + 20 = 120, and the knob starts there at position 0.
    EXPECT_EQ(d->getBarra()->getDesp()->getRect().superior, 120);
}

TEST_F(DesplazadorTest, RangeRules)
{
    struct Caso {
        const char* nombre;
        std::function<void(Desplazador&)> operacion;
        int posicion, minimo, maximo, yDesp;
    };
    // Each case starts from setRango(2, 1, 5), where the knob sits at (2 - 1) / 4 * 120 = 30.
    // Invalid calls leave all three values as they were; setMaximo(4) gives (2 - 1) / 3 * 120 =
    // 40; with minimum equal to maximum there is no span and the knob stays at 0.
    const Caso casos[] = {
        {"setRango(5, 0, 3): position outside", [](Desplazador& x) { x.setRango(5, 0, 3); }, 2, 1, 5, 30},
        {"setRango(-1, 0, 3): position below", [](Desplazador& x) { x.setRango(-1, 0, 3); }, 2, 1, 5, 30},
        {"setRango(2, 3, 1): maximum below minimum", [](Desplazador& x) { x.setRango(2, 3, 1); }, 2, 1, 5, 30},
        {"setRango(3, 1, 5)", [](Desplazador& x) { x.setRango(3, 1, 5); }, 3, 1, 5, 60},
        {"setMaximo(4) keeps a lower position", [](Desplazador& x) { x.setMaximo(4); }, 2, 1, 4, 40},
        {"setMaximo(0) lowers position and minimum", [](Desplazador& x) { x.setMaximo(0); }, 0, 0, 0, 0},
        {"setPosicion(9) clamps", [](Desplazador& x) { x.setPosicion(9); }, 5, 1, 5, 120},
        {"setPosicion(-9) clamps", [](Desplazador& x) { x.setPosicion(-9); }, 1, 1, 5, 0},
        {"minimum = maximum: knob at the start", [](Desplazador& x) { x.setRango(3, 3, 3); }, 3, 3, 3, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        d->setRango(2, 1, 5);
        c.operacion(*d);
        EXPECT_EQ(d->getPosicion(), c.posicion);
        EXPECT_EQ(d->getMinimo(), c.minimo);
        EXPECT_EQ(d->getMaximo(), c.maximo);
        EXPECT_EQ(yDesp(), c.yDesp);
    }
    // One more frame lets anything the setters queued reach the listener before the check.
    frame(0, 0, false, ms += 50);
    EXPECT_TRUE(escucha.eventos.empty()) << "the setters send nothing";
}

TEST_F(DesplazadorTest, ArrowsStepAndSendNothingAtTheirLimits)
{
    // The up arrow spans y 100..120 and the down arrow y 280..300.
    d->setRango(0, 0, 2);
    clic(110, 110); // up at the minimum
    EXPECT_TRUE(movidos.empty());
    clic(110, 290);
    clic(110, 290);
    // Already at 2, so this third press moves nothing and sends nothing.
    clic(110, 290); // down at the maximum
    EXPECT_EQ(movidos, (std::vector<std::string>{"1<0", "2<1"}));
    EXPECT_EQ(yDesp(), 120);
    clic(110, 110);
    EXPECT_EQ(movidos.back(), "1<2");
    // Position 1 of 0..2 is half of the 120-pixel travel.
    EXPECT_EQ(yDesp(), 60);
}

TEST_F(DesplazadorTest, KnobDraggedToTheEndGivesTheMaximum)
{
    d->setRango(0, 0, 6);
    // The knob spans y 120..160, so the press at 130 grabs it 10 pixels below its top.
    frame(110, 130, false, ms += 50);
    frame(110, 130, true, ms += 50);
    EXPECT_TRUE(d->getBarra()->getArrastrandoDesp());
    // Knob top follows at 200 - 10 - 120 = 70 relative: 70 / 120 * 6 = 3.5, giving 3.
    frame(110, 200, true, ms += 50);
    // 500 would put the knob far past the track; it stops at 120, fraction 1, position 6.
    frame(110, 500, true, ms += 50);
    frame(110, 500, false, ms += 50);
    EXPECT_FALSE(d->getBarra()->getArrastrandoDesp());
    EXPECT_EQ(yDesp(), 120) << "kept inside the track";
    EXPECT_FLOAT_EQ(d->getBarra()->getFraccion(), 1.0f);
    EXPECT_EQ(d->getPosicion(), 6);
    // 70 pixels of 120 gives 3.5, truncated.
    EXPECT_EQ(movidos, (std::vector<std::string>{"3<0", "6<3"}));
}

TEST_F(DesplazadorTest, PressOnTheTrackJumpsWithOneEvent)
{
    d->setRango(0, 0, 6);
    // The same listener is added to the bar so its fraction events are recorded too.
    d->getBarra()->registrarEscucha(&escucha);
    clic(110, 210); // 90 pixels down the track: the knob's top goes there
    EXPECT_EQ(yDesp(), 90);
    ASSERT_EQ(fracciones.size(), 1u);
    // 90 / 120 = 0.75, and 0.75 * 6 = 4.5 becomes position 4.
    EXPECT_FLOAT_EQ(fracciones[0], 0.75f);
    EXPECT_EQ(movidos, (std::vector<std::string>{"4<0"}));
    // 278 - 120 = 158 exceeds the 120-pixel travel, so the knob top is held at 120 and the
    // position goes from 4 to 6.
    clic(110, 278); // past the reach of the knob's top: clamped
    EXPECT_EQ(yDesp(), 120);
    EXPECT_EQ(movidos.back(), "6<4");
}

TEST(BarraDesplazador, FractionIsClampedAndNotANumberCountsAsZero)
{
    // A bar with no parent or owner, used only for its fraction setter.
    BarraDesplazador barra(nullptr, nullptr);
    // Each pair is input then expected result: inputs are clamped to [0, 1], infinity reaching 1
    // and NaN reading 0.
    const float casos[][2] = {{0.5f, 0.5f}, {-3.0f, 0.0f}, {7.0f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), 1.0f}};
    for (const auto& c : casos) {
        barra.setFraccion(c[0]);
        EXPECT_EQ(barra.getFraccion(), c[1]) << c[0];
    }
}

class DesplazadorParamTest : public EntornoControles {
protected:
    // Builds a record for the same layout as kScript at (300, 100); altoDesp sets the knob length
    // and barra whether a track exists at all.
    CParamDesplazador record(int altoDesp, bool barra)
    {
        CParamDesplazador p;
        p.id = 60;
        p.x = 300;
        p.y = 100;
        p.ancho = 20;
        p.alto = 200;
        p.tieneFondo = false;
        p.tieneBarra = barra;
        p.flechaArriba.id = 61;
        p.flechaArriba.flags = 0x1D;
        p.flechaArriba.ancho = p.flechaArriba.alto = 20;
        // The down arrow copies the up arrow's size and flags, then takes its own id and offset.
        p.flechaAbajo = p.flechaArriba;
        p.flechaAbajo.id = 62;
        p.flechaAbajo.y = 180;
        p.barra.id = 63;
        p.barra.flags = 0x19;
        p.barra.y = 20;
        p.barra.ancho = 20;
        p.barra.alto = 160;
        p.barra.imagen.id = 64;
        p.barra.imagen.flags = 0x7B;
        p.barra.imagen.ancho = 20;
        p.barra.imagen.alto = altoDesp;
        return p;
    }
    Desplazador* crear(const CParamDesplazador& p)
    {
        // A fresh group per test, so the control built from the record is its only content.
        const int grupo = gui->crearGrupo(0);
        Desplazador* d = crearDesplazadorParam(p, gui->buscarGrupo(grupo), nullptr);
        gui->mostrarGrupo(grupo);
        d->registrarEscucha(&escucha);
        // Every event's value is recorded, whatever its code.
        escucha.alRecibir = [this](CEventoControl& e) { valores.push_back(e.valor); };
        frame(0, 0, false, ms);
        return d;
    }
    EscuchaPrueba escucha;
    std::vector<int> valores;
    std::uint32_t ms = 0;
};

TEST_F(DesplazadorParamTest, KnobAsLongAsItsTrackGivesZeroInAJumpAndADrag)
{
    // A 160-pixel knob in a 160-pixel track leaves zero travel, so the knob top is 0 even at
    // position 3.
    Desplazador* d = crear(record(160, true));
    d->setRango(3, 0, 6);
    EXPECT_EQ(d->getBarra()->getDesp()->getYRelativa(), 0);
    // The knob covers the track: press it, drag, release.
    frame(310, 150, false, ms += 50);
    // y 150 is inside both the knob and the track, which spans 120..280.
    frame(310, 150, true, ms += 50);
    frame(310, 170, true, ms += 50);
    frame(310, 170, false, ms += 50);
    // With no travel a drag cannot change the fraction, so it stays 0 and the position falls to
    // the minimum.
    EXPECT_EQ(d->getBarra()->getFraccion(), 0.0f);
    EXPECT_EQ(d->getPosicion(), 0);
    // A jump on the thumb itself: the knob is hidden, so the track takes the press.
    d->setRango(3, 0, 6);
    d->getBarra()->getDesp()->setOculto(true);
    frame(310, 150, false, ms += 50);
    frame(310, 150, true, ms += 50);
    frame(310, 150, false, ms += 50);
    // A press on the bare track also yields fraction 0 when the knob fills the track.
    EXPECT_EQ(d->getBarra()->getFraccion(), 0.0f);
    EXPECT_EQ(d->getPosicion(), 0);
}

TEST_F(DesplazadorParamTest, WithoutAThumbTheArrowsAloneMoveIt)
{
    Desplazador* d = crear(record(40, false));
    // tieneBarra false builds no track or knob.
    EXPECT_EQ(d->getBarra(), nullptr);
    EXPECT_EQ(d->getFondo(), nullptr);
    d->setRango(0, 0, 2);
    for (int i = 0; i < 3; ++i) {
        // The down arrow spans y 280..300 at x 300..320; the third press finds the position
        // already at 2 and sends no value.
        frame(310, 290, false, ms += 50);
        frame(310, 290, true, ms += 50);
        frame(310, 290, false, ms += 50);
    }
    EXPECT_EQ(d->getPosicion(), 2);
    EXPECT_EQ(valores, (std::vector<int>{1, 2}));
}

} // namespace
