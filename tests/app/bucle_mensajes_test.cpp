#include "servicios_falsos.h"

#include <deque>

#include "app/bucle_mensajes.h"

namespace {

using namespace plataforma;
using ::testing::ElementsAre;

constexpr unsigned kMensajeA = 0x0401;
constexpr unsigned kMensajeB = 0x0402;

// A queue of injected messages that logs how the loop reads them; dispatching goes to the game's procedure.
class ColaPrueba : public CColaMensajes {
public:
    explicit ColaPrueba(Registro& r) : registro(r) {}
    bool sacar(Mensaje& m) override
    {
        registro.push_back("sacar");
        if (mensajes.empty())
            return false;
        m = mensajes.front();
        mensajes.pop_front();
        return true;
    }
    bool esperar(Mensaje& m) override
    {
        registro.push_back("esperar");
        // An empty queue would block for ever: the test has gone wrong.
        EXPECT_FALSE(mensajes.empty());
        m = mensajes.empty() ? Mensaje{nullptr, WM_QUIT, 0, 0} : mensajes.front();
        if (!mensajes.empty())
            mensajes.pop_front();
        return m.mensaje != WM_QUIT;
    }
    void traducir(const Mensaje&) override {}
    void despachar(const Mensaje& m) override
    {
        registro.push_back("despachar " + std::to_string(m.mensaje));
        procesarMensajeVentana(m.ventana, m.mensaje, m.wParam, m.lParam);
    }
    void poner(unsigned mensaje, ParamW wParam = 0) { mensajes.push_back(Mensaje{nullptr, mensaje, wParam, 0}); }

    Registro& registro;
    std::deque<Mensaje> mensajes;
};

class BucleTest : public ShellPrueba {
protected:
    // A tick that logs itself and answers true for its first `vueltas` calls.
    std::function<bool()> tick(int vueltas)
    {
        return [this, vueltas]() mutable {
            registro.push_back("tick");
            return --vueltas >= 0;
        };
    }
    ColaPrueba cola{registro};
};

TEST_F(BucleTest, AnActiveWindowPeeksHandlesEveryWaitingMessageFirstAndTicksOnAnEmptyQueue)
{
    estadoShell().ventanaActiva = true;
    cola.poner(kMensajeA);
    cola.poner(kMensajeB);
    EXPECT_EQ(ejecutarBucleMensajes(cola, tick(1)), 0);
    EXPECT_THAT(tomar(), ElementsAre("sacar", "despachar 1025", "sacar", "despachar 1026", "sacar", "tick", "sacar",
                                     "tick"));
}

TEST_F(BucleTest, AnInactiveWindowWaitsAndTicksOnlyOnTheQuitMessage)
{
    cola.poner(kMensajeA);
    cola.poner(kMensajeB);
    cola.poner(WM_QUIT, 3);
    EXPECT_EQ(ejecutarBucleMensajes(cola, tick(100)), 3);
    EXPECT_THAT(tomar(), ElementsAre("esperar", "despachar 1025", "esperar", "despachar 1026", "esperar", "tick"));
}

TEST_F(BucleTest, APeekedQuitMessageEndsTheLoopWithoutATick)
{
    estadoShell().ventanaActiva = true;
    cola.poner(WM_QUIT, 5);
    cola.poner(kMensajeA);
    EXPECT_EQ(ejecutarBucleMensajes(cola, tick(100)), 5);
    EXPECT_THAT(tomar(), ElementsAre("sacar", "despachar 18"));
}

TEST_F(BucleTest, ActivationSwitchesBetweenWaitingAndPeeking)
{
    cola.poner(WM_ACTIVATE, WA_ACTIVE);
    cola.poner(kMensajeA);
    EXPECT_EQ(ejecutarBucleMensajes(cola, [&] {
                  registro.push_back("tick");
                  // The game loses the focus during its frame.
                  cola.poner(WM_ACTIVATE, WA_INACTIVE);
                  cola.poner(WM_QUIT);
                  return true;
              }),
              0);
    EXPECT_THAT(tomar(), ElementsAre("esperar", "despachar 6", "sacar", "despachar 1025", "sacar", "tick", "sacar",
                                     "despachar 6", "esperar", "tick"));
}

TEST_F(BucleTest, TheGameLoopStopsAtOnceWhenTheGameIsNotInitialised)
{
    // The real queue and tick: a peek on the empty queue, then a tick that reports the game is not running.
    estadoShell().ventanaActiva = true;
    EXPECT_EQ(ejecutarBucleMensajes(), 0);
}

TEST_F(BucleTest, TheGameLoopEndsOnTheQuitMessageThatWmDestroyPosts)
{
    estadoShell().juegoIniciado = true;
    procesarMensajeVentana(nullptr, WM_DESTROY, 0, 0);
    EXPECT_EQ(ejecutarBucleMensajes(), 0);
    Mensaje m;
    EXPECT_FALSE(sacarMensaje(m));
}

} // namespace
