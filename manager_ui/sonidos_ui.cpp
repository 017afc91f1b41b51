#include "manager_ui/sonidos_ui.h"

#include <cstring>

#include "engine/sistema_sonido.h"
#include "manager_ui/fichero_script.h"

bool CTablaSonidosUI::cargar(const char* ruta)
{
    const CNodoScript raiz = leerScriptManager(ruta);
    const CNodoScript lista = raiz.getValor("SONIDOS");
    if (lista.esNulo())
        return false;
    const int n = lista.getNumElementos();
    // Entries past the new size go, with their sounds.
    while (static_cast<int>(entradas_.size()) > n) {
        if (entradas_.back().sonido != nullptr)
            entradas_.back().sonido->liberar();
        entradas_.pop_back();
    }
    entradas_.resize(static_cast<std::size_t>(n));
    CSistemaSonido* sistema = getSistemaSonido();
    for (int i = 0; i < n; ++i) {
        const CNodoScript elemento = lista.getElemento(i);
        Entrada& e = entradas_[static_cast<std::size_t>(i)];
        const char* nombre = elemento.getElemento(0).getTexto();
        e.nombre.assign(nombre, strnlen(nombre, kMaxNombre));
        if (e.sonido != nullptr) {
            e.sonido->liberar();
            e.sonido = nullptr;
        }
        const char* muestra = elemento.getElemento(1).getTexto();
        if (*muestra != '\0' && sistema != nullptr)
            e.sonido = sistema->crearSonido(muestra, kSonidoVolumen);
    }
    return true;
}

CSonido* CTablaSonidosUI::buscar(const char* nombre) const
{
    if (nombre == nullptr)
        return nullptr;
    for (const Entrada& e : entradas_)
        if (e.nombre == nombre)
            return e.sonido;
    return nullptr;
}

void CTablaSonidosUI::vaciar()
{
    for (Entrada& e : entradas_)
        if (e.sonido != nullptr)
            e.sonido->liberar();
    entradas_.clear();
}
