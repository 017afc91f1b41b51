#include "race_ai/spine/bus_eventos_ia.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
struct Escucha : CEscuchaEventosIA {
    Escucha(std::string n, std::vector<std::string>& d) : nombre(std::move(n)), diario(d) {}
    void procesarEvento(const PEventoIA& e) override {
        diario.push_back(nombre + ":" + std::to_string(e->tipo));
        if (accion) accion(e);
    }
    std::string nombre;
    std::vector<std::string>& diario;
    std::function<void(const PEventoIA&)> accion;
};

PEventoIA evento(int tipo, int destinatario = 0) {
    auto e = std::make_shared<CEventoGrupo>(tipo, nullptr);
    e->destinatario = destinatario;
    return e;
}
}  // namespace

TEST(BusEventosIA, OrdenDeEntrega) {
    CBusEventosIA bus;
    std::vector<std::string> d;
    Escucha a("a", d), b("b", d), c("c", d);
    bus.suscribirTipo(&a, 5);
    bus.suscribir(&b, 5, 7);
    bus.suscribirTipo(&c, 5);
    bus.suscribirTipo(&c, 5);  // twice: hears twice

    bus.publicar(evento(5));
    EXPECT_EQ(d, (std::vector<std::string>{"a:5", "c:5", "c:5"}));
    d.clear();
    bus.publicar(evento(5, 7));
    EXPECT_EQ(d, (std::vector<std::string>{"b:5", "a:5", "c:5", "c:5"}));
    d.clear();
    bus.publicar(evento(6));
    EXPECT_TRUE(d.empty());

    bus.desuscribirTipo(&c, 5);
    bus.publicar(evento(5));
    EXPECT_EQ(d, (std::vector<std::string>{"a:5"}));
    d.clear();
    bus.limpiar();
    bus.publicar(evento(5, 7));
    EXPECT_TRUE(d.empty());
}

TEST(BusEventosIA, SuscribirTodosYDesuscribir) {
    CBusEventosIA bus;
    std::vector<std::string> d;
    Escucha a("a", d);
    bus.suscribirTodos(&a);
    for (int t = 0; t < NUM_TIPOS_EVENTO_BUS; ++t) EXPECT_EQ(bus.numEscuchas(t, 0), 1);
    bus.desuscribir(&a);
    for (int t = 0; t < NUM_TIPOS_EVENTO_BUS; ++t) EXPECT_EQ(bus.numEscuchas(t, 0), 0);
    bus.desuscribir(&a);  // not registered: nothing
}

TEST(BusEventosIA, CambiosDuranteLaEntrega) {
    CBusEventosIA bus;
    std::vector<std::string> d;
    Escucha a("a", d), b("b", d), c("c", d), nuevo("nuevo", d);
    // a removes itself and b; c, behind them, must still hear; the listener a adds is heard too.
    a.accion = [&](const PEventoIA&) {
        bus.desuscribir(&a);
        bus.desuscribir(&b);
        bus.suscribirTipo(&nuevo, 1);
    };
    bus.suscribirTipo(&a, 1);
    bus.suscribirTipo(&b, 1);
    bus.suscribirTipo(&c, 1);
    bus.publicar(evento(1));
    EXPECT_EQ(d, (std::vector<std::string>{"a:1", "c:1", "nuevo:1"}));
    EXPECT_EQ(bus.numEscuchas(1, 0), 2);
    d.clear();
    bus.publicar(evento(1));
    EXPECT_EQ(d, (std::vector<std::string>{"c:1", "nuevo:1"}));
}

TEST(BusEventosIA, EntregaAnidadaYVidaDelEvento) {
    CBusEventosIA bus;
    std::vector<std::string> d;
    Escucha a("a", d), b("b", d), guarda("g", d);
    PEventoIA guardado;
    std::weak_ptr<CEventoIA> visto;
    a.accion = [&](const PEventoIA& e) {
        if (e->tipo == 1) bus.publicar(evento(2));
    };
    guarda.accion = [&](const PEventoIA& e) { guardado = e; };
    bus.suscribirTipo(&a, 1);
    bus.suscribirTipo(&b, 1);
    bus.suscribirTipo(&b, 2);
    bus.suscribirTipo(&guarda, 3);
    bus.publicar(evento(1));
    EXPECT_EQ(d, (std::vector<std::string>{"a:1", "b:2", "b:1"}));

    {
        auto e = evento(3);
        visto = e;
        bus.publicar(std::move(e));
    }
    EXPECT_FALSE(visto.expired());  // the listener keeps it
    guardado.reset();
    EXPECT_TRUE(visto.expired());
    {
        auto e = evento(9);
        visto = e;
        bus.publicar(std::move(e));
    }
    EXPECT_TRUE(visto.expired());  // nobody listened
}

// Only the newest subscription to the type goes, under every id; the other listeners keep their order, other types
// keep the listener, and a removal during a delivery leaves the listeners behind it their event.
TEST(BusEventosIA, DesuscribirLaUltima) {
    CBusEventosIA bus;
    std::vector<std::string> d;
    Escucha a("a", d), b("b", d), x("x", d), y("y", d);
    bus.suscribirTipo(&a, 1);
    bus.suscribirTipo(&x, 1);
    bus.suscribirTipo(&y, 1);
    bus.suscribirTipo(&b, 1);
    bus.suscribirTipo(&y, 1);
    bus.suscribir(&x, 1, 7);
    bus.suscribirTipo(&x, 2);
    bus.desuscribirUltima(&x, 1);  // from the middle of (1, 0) and from (1, 7)
    bus.desuscribirUltima(&y, 1);  // the later of its two
    bus.desuscribirUltima(&b, 3);  // no such subscription: nothing
    bus.publicar(evento(1, 7));
    EXPECT_EQ(d, (std::vector<std::string>{"a:1", "y:1", "b:1"}));
    d.clear();
    bus.publicar(evento(2));
    EXPECT_EQ(d, (std::vector<std::string>{"x:2"}));
    d.clear();
    bus.desuscribirUltima(&y, 1);
    bus.suscribirTipo(&x, 1);
    a.accion = [&](const PEventoIA&) { bus.desuscribirUltima(&b, 1); };
    bus.publicar(evento(1));
    EXPECT_EQ(d, (std::vector<std::string>{"a:1", "x:1"}));
    EXPECT_EQ(bus.numEscuchas(1, 0), 2);
    EXPECT_EQ(bus.numEscuchas(1, 7), 0);
}
