#pragma once
// The AI event bus: listeners registered by (event type, id); id 0 hears every event of the type.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "race_ai/spine/evento_ia.h"
#include "race_ai/spine/memoria_ia.h"

class CEscuchaEventosIA {
public:
    virtual ~CEscuchaEventosIA() = default;
    virtual void procesarEvento(const PEventoIA& evento) = 0;
};

class CBusEventosIA {
public:
    // Listeners of (type, id) hear the event first, then those of (type, 0), each list in subscription order.
    // A listener may publish, subscribe or unsubscribe from inside procesarEvento.
    void publicar(PEventoIA evento);

    void suscribir(CEscuchaEventosIA* escucha, int tipo, int id);
    void suscribirTipo(CEscuchaEventosIA* escucha, int tipo) { suscribir(escucha, tipo, 0); }
    void suscribirTodos(CEscuchaEventosIA* escucha);
    // Hears the type's events (id 0) only while *oye is not zero, read at each delivery. The bus reads the byte, not
    // the listener: a whole field of listeners that mostly let an event pass costs a few cache lines, not a call
    // each. The byte must outlive the subscription (tomarByteEscucha).
    void suscribirMientras(CEscuchaEventosIA* escucha, int tipo, const std::uint8_t* oye);
    void desuscribirTipo(CEscuchaEventosIA* escucha, int tipo);
    // Takes out only the listener's newest subscription to the type under each id, searching each list from its end:
    // for a listener that subscribed once and late (a rider's action among the whole field's reactions) the same as
    // desuscribirTipo, without reading a list of some 200 listeners through.
    void desuscribirUltima(CEscuchaEventosIA* escucha, int tipo);
    void desuscribir(CEscuchaEventosIA* escucha);
    // Forgets every key and listener (start of a race).
    void limpiar();
    // The same, when the race state goes.
    void liberar() { limpiar(); }

    int numEscuchas(int tipo, int id) const;

private:
    using Clave = std::pair<int, int>;
    struct TEntrada {
        CEscuchaEventosIA* escucha = nullptr; // null once taken out during a delivery
        const std::uint8_t* oye = nullptr;    // null: always
    };
    using ListaEscuchas = VectorIA<TEntrada>;
    void entregar(Clave clave, const PEventoIA& evento);
    void quitar(ListaEscuchas& lista, CEscuchaEventosIA* escucha);
    void compactar();

    std::map<Clave, ListaEscuchas, std::less<Clave>, AsignadorIA<std::pair<const Clave, ListaEscuchas>>> registro_;
    int entregando_ = 0;     // depth of nested deliveries
    bool hayHuecos_ = false; // removed listeners left as null until the outermost delivery ends
};

// The bus of the race AI, for the whole program.
CBusEventosIA& busEventosIA();

// A byte for suscribirMientras, zero, from blocks that keep every listener's byte side by side and never move; and
// giving it back.
std::uint8_t* tomarByteEscucha();
void devolverByteEscucha(std::uint8_t* byte);
