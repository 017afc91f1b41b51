/*
 * Routes AI events to listeners held in a map from (type, id) to subscription lists. publicar
 * delivers to the addressed list and then to the id-0 list, counting nested deliveries in
 * entregando_. A removal made during a delivery only nulls the entry and sets hayHuecos_, and
 * compactar erases those nulls once the outermost delivery returns. Gated subscriptions carry a
 * byte checked at each delivery; those bytes come from a pool of 512-byte blocks with a free list,
 * and the pool is never freed.
 */
#include "race_ai/spine/bus_eventos_ia.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

CBusEventosIA& busEventosIA()
{
    static CBusEventosIA bus;
    return bus;
}

void CBusEventosIA::publicar(PEventoIA evento)
{
    if (!evento)
        return;
    ++entregando_;
    // With destinatario 0 the addressed pass is skipped, so the id-0 listeners hear the event
    // once; otherwise they hear it after the addressed listeners.
    if (evento->destinatario != 0)
        entregar({evento->tipo, evento->destinatario}, evento);
    entregar({evento->tipo, 0}, evento);
    // Only the outermost delivery compacts, because inner ones still have the outer loops walking
    // these lists by index.
    if (--entregando_ == 0)
        compactar();
}

void CBusEventosIA::entregar(Clave clave, const PEventoIA& evento)
{
    // By index, the list's size read again each time: listeners appended during the delivery are called too, and a
    // removal only leaves a null in place, so nobody behind it is skipped. A key is never erased while a delivery
    // is under way, so the list found stays where it is.
    auto it = registro_.find(clave);
    if (it == registro_.end())
        return;
    const ListaEscuchas& lista = it->second;
    for (size_t i = 0; i < lista.size(); ++i) {
        const TEntrada& e = lista[i];
        // An entry without a byte always hears the event; one with a byte hears it only while that
        // byte is nonzero.
        if (e.escucha && (!e.oye || *e.oye != 0))
            e.escucha->procesarEvento(evento);
    }
}

void CBusEventosIA::suscribir(CEscuchaEventosIA* escucha, int tipo, int id)
{
    if (!escucha)
        return;
    // A second subscription of the same listener to the same key adds another entry, so that
    // listener then hears each event twice.
    registro_[{tipo, id}].push_back({escucha, nullptr});
}

void CBusEventosIA::suscribirMientras(CEscuchaEventosIA* escucha, int tipo, const std::uint8_t* oye)
{
    // A null byte is refused here because a null oye in an entry means the listener always hears.
    if (!escucha || !oye)
        return;
    registro_[{tipo, 0}].push_back({escucha, oye});
}

void CBusEventosIA::suscribirTodos(CEscuchaEventosIA* escucha)
{
    // Subscribes under id 0 for every type from 0 to NUM_TIPOS_EVENTO_BUS - 1.
    for (int tipo = 0; tipo < NUM_TIPOS_EVENTO_BUS; ++tipo)
        suscribirTipo(escucha, tipo);
}

void CBusEventosIA::quitar(ListaEscuchas& lista, CEscuchaEventosIA* escucha)
{
    // During a delivery, entries are nulled instead of erased so that entregar's indices keep
    // pointing at the same listeners.
    if (entregando_ > 0) {
        for (auto& e : lista)
            if (e.escucha == escucha) {
                e.escucha = nullptr;
                hayHuecos_ = true;
            }
    } else {
        std::erase_if(lista, [escucha](const TEntrada& e) { return e.escucha == escucha; });
    }
}

void CBusEventosIA::desuscribirTipo(CEscuchaEventosIA* escucha, int tipo)
{
    // The map orders keys by type and then id, so starting from the lowest int id reaches the
    // type's first key, and the loop ends at the next type.
    for (auto it = registro_.lower_bound({tipo, std::numeric_limits<int>::min()});
         it != registro_.end() && it->first.first == tipo; ++it)
        quitar(it->second, escucha);
}

void CBusEventosIA::desuscribirUltima(CEscuchaEventosIA* escucha, int tipo)
{
    for (auto it = registro_.lower_bound({tipo, std::numeric_limits<int>::min()});
         it != registro_.end() && it->first.first == tipo; ++it) {
        ListaEscuchas& lista = it->second;
        // Searching from the end finds the newest entry, and only that one entry is taken from
        // each id's list.
        const auto r =
            std::find_if(lista.rbegin(), lista.rend(), [escucha](const TEntrada& e) { return e.escucha == escucha; });
        if (r == lista.rend())
            continue;
        if (entregando_ > 0) {
            r->escucha = nullptr;
            hayHuecos_ = true;
        } else {
            // next(r).base() is the forward iterator of the element that r points to.
            lista.erase(std::next(r).base());
        }
    }
}

void CBusEventosIA::desuscribir(CEscuchaEventosIA* escucha)
{
    for (auto& [clave, lista] : registro_)
        quitar(lista, escucha);
}

void CBusEventosIA::limpiar()
{
    if (entregando_ > 0) {
        // Keys stay until the delivery ends; listeners subscribed after this point survive it.
        for (auto& [clave, lista] : registro_)
            for (auto& e : lista)
                e.escucha = nullptr;
        hayHuecos_ = true;
        return;
    }
    // With no delivery under way, the keys go too, so every list is rebuilt on the next
    // subscription.
    registro_.clear();
}

void CBusEventosIA::compactar()
{
    if (!hayHuecos_)
        return;
    for (auto& [clave, lista] : registro_)
        std::erase_if(lista, [](const TEntrada& e) { return e.escucha == nullptr; });
    hayHuecos_ = false;
}

int CBusEventosIA::numEscuchas(int tipo, int id) const
{
    auto it = registro_.find({tipo, id});
    if (it == registro_.end())
        return 0;
    // Counts only non-null entries, so listeners removed during a delivery no longer count. Gated
    // entries count whatever their byte holds.
    return static_cast<int>(
        std::count_if(it->second.begin(), it->second.end(), [](const TEntrada& e) { return e.escucha != nullptr; }));
}

namespace {
// Bytes per block; a new block is allocated only when the newest one is full.
constexpr size_t BYTES_BLOQUE = 512;

struct BytesEscucha {
    std::vector<std::unique_ptr<std::uint8_t[]>> bloques;
    std::vector<std::uint8_t*> libres;
    // Starts at the block size, so the first call finds the newest block full and allocates one.
    size_t usadosUltimo = BYTES_BLOQUE;
};

// Never destroyed: a listener may go after the program's other statics.
BytesEscucha& bytesEscucha()
{
    static auto* b = new BytesEscucha;
    return *b;
}
} // namespace

std::uint8_t* tomarByteEscucha()
{
    BytesEscucha& b = bytesEscucha();
    std::uint8_t* byte = nullptr;
    // Bytes given back are reused first, the most recently returned one first, before any fresh
    // byte is cut from a block.
    if (!b.libres.empty()) {
        byte = b.libres.back();
        b.libres.pop_back();
    } else {
        if (b.usadosUltimo == BYTES_BLOQUE) {
            // Each block is its own heap array, so its bytes keep their addresses when bloques
            // grows and only the owning pointers move.
            b.bloques.push_back(std::make_unique<std::uint8_t[]>(BYTES_BLOQUE));
            b.usadosUltimo = 0;
        }
        byte = b.bloques.back().get() + b.usadosUltimo++;
    }
    *byte = 0;
    // Every byte handed out, whether fresh or reused, has just been set to 0, so a new gated
    // subscription starts out not hearing.
    return byte;
}

void devolverByteEscucha(std::uint8_t* byte)
{
    // A null pointer is ignored. A byte given back goes onto the free list, and its block is never
    // released.
    if (byte)
        bytesEscucha().libres.push_back(byte);
}
