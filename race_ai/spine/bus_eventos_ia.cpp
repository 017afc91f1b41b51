#include "race_ai/spine/bus_eventos_ia.h"

#include <algorithm>
#include <limits>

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
    if (evento->destinatario != 0)
        entregar({evento->tipo, evento->destinatario}, evento);
    entregar({evento->tipo, 0}, evento);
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
    for (size_t i = 0; i < lista.size(); ++i)
        if (CEscuchaEventosIA* escucha = lista[i])
            escucha->procesarEvento(evento);
}

void CBusEventosIA::suscribir(CEscuchaEventosIA* escucha, int tipo, int id)
{
    if (!escucha)
        return;
    registro_[{tipo, id}].push_back(escucha);
}

void CBusEventosIA::suscribirTodos(CEscuchaEventosIA* escucha)
{
    for (int tipo = 0; tipo < NUM_TIPOS_EVENTO_BUS; ++tipo)
        suscribirTipo(escucha, tipo);
}

void CBusEventosIA::quitar(VectorIA<CEscuchaEventosIA*>& lista, CEscuchaEventosIA* escucha)
{
    if (entregando_ > 0) {
        for (auto& e : lista)
            if (e == escucha) {
                e = nullptr;
                hayHuecos_ = true;
            }
    } else {
        std::erase(lista, escucha);
    }
}

void CBusEventosIA::desuscribirTipo(CEscuchaEventosIA* escucha, int tipo)
{
    for (auto it = registro_.lower_bound({tipo, std::numeric_limits<int>::min()});
         it != registro_.end() && it->first.first == tipo; ++it)
        quitar(it->second, escucha);
}

void CBusEventosIA::desuscribirUltima(CEscuchaEventosIA* escucha, int tipo)
{
    for (auto it = registro_.lower_bound({tipo, std::numeric_limits<int>::min()});
         it != registro_.end() && it->first.first == tipo; ++it) {
        ListaEscuchas& lista = it->second;
        const auto r = std::find(lista.rbegin(), lista.rend(), escucha);
        if (r == lista.rend())
            continue;
        if (entregando_ > 0) {
            *r = nullptr;
            hayHuecos_ = true;
        } else {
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
            std::fill(lista.begin(), lista.end(), nullptr);
        hayHuecos_ = true;
        return;
    }
    registro_.clear();
}

void CBusEventosIA::compactar()
{
    if (!hayHuecos_)
        return;
    for (auto& [clave, lista] : registro_)
        std::erase(lista, nullptr);
    hayHuecos_ = false;
}

int CBusEventosIA::numEscuchas(int tipo, int id) const
{
    auto it = registro_.find({tipo, id});
    if (it == registro_.end())
        return 0;
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(), [](auto* e) { return e; }));
}
