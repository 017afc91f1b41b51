#include "race_ai/spine/bus_eventos_ia.h"

#include <algorithm>
#include <cstdint>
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

// A listener with a byte hears only while the byte is set, in its place among the others, the byte read at each
// delivery: a listener before it may set or clear it. It leaves as any other, and the byte may then go back.
TEST(BusEventosIA, SuscritoMientrasSuByteLoDiga) {
    CBusEventosIA bus;
    std::vector<std::string> d;
    Escucha a("a", d), m("m", d), z("z", d);
    std::uint8_t* oye = tomarByteEscucha();
    EXPECT_EQ(*oye, 0);
    bus.suscribirTipo(&a, 1);
    bus.suscribirMientras(&m, 1, oye);
    bus.suscribirMientras(&m, 2, nullptr);  // no byte: refused
    bus.suscribirTipo(&z, 1);
    bus.publicar(evento(1));
    EXPECT_EQ(d, (std::vector<std::string>{"a:1", "z:1"}));
    EXPECT_EQ(bus.numEscuchas(1, 0), 3);
    EXPECT_EQ(bus.numEscuchas(2, 0), 0);
    d.clear();
    a.accion = [&](const PEventoIA&) { *oye = 1; };
    bus.publicar(evento(1));
    EXPECT_EQ(d, (std::vector<std::string>{"a:1", "m:1", "z:1"}));
    d.clear();
    bus.publicar(evento(1, 7));  // an event for an id reaches the type's listeners too
    EXPECT_EQ(d, (std::vector<std::string>{"a:1", "m:1", "z:1"}));
    d.clear();
    a.accion = [&](const PEventoIA&) { *oye = 0; };
    bus.publicar(evento(1));
    EXPECT_EQ(d, (std::vector<std::string>{"a:1", "z:1"}));
    d.clear();
    *oye = 1;
    a.accion = [&](const PEventoIA&) { bus.desuscribir(&m); };
    bus.publicar(evento(1));
    EXPECT_EQ(d, (std::vector<std::string>{"a:1", "z:1"}));
    EXPECT_EQ(bus.numEscuchas(1, 0), 2);
    devolverByteEscucha(oye);
}

// The bytes come zeroed and distinct, and one given back is handed out again, zeroed.
TEST(BusEventosIA, BytesDeEscucha) {
    std::vector<std::uint8_t*> bytes;
    for (int i = 0; i < 600; ++i) {
        bytes.push_back(tomarByteEscucha());
        EXPECT_EQ(*bytes.back(), 0);
        *bytes.back() = 1;
    }
    std::vector<std::uint8_t*> ordenados = bytes;
    std::sort(ordenados.begin(), ordenados.end());
    EXPECT_EQ(std::adjacent_find(ordenados.begin(), ordenados.end()), ordenados.end());
    std::uint8_t* devuelto = bytes[300];
    devolverByteEscucha(devuelto);
    std::uint8_t* otra = tomarByteEscucha();
    EXPECT_EQ(otra, devuelto);
    EXPECT_EQ(*otra, 0);
    for (std::uint8_t* b : bytes) devolverByteEscucha(b);
}
