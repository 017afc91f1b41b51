/*
 * Keeps the run's two news lists and mirrors them into optional list controls, newest item on top.
 * Adding an item either inserts one row into the attached control, refills the whole control when
 * a purge left it stale, or marks the list changed when no control is attached. The cambiada flag
 * ties purgar, setListas and rellenar together. It is set whenever the rows on screen may differ
 * from the list, and it is cleared only when the attached control is refilled.
 */
#include "season/noticias.h"

#include "season/control_lista.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int kColumnaFecha = 0;
constexpr int kColumnaTexto = 1;

void textoFecha(const CFecha& fecha, char (&texto)[48])
{
    std::snprintf(texto, sizeof texto, "%d-%d-%d", fecha.getDia(), fecha.getMes(), fecha.getAnio());
}

void insertarArriba(CControlLista& control, const Noticia& noticia)
{
    char fecha[48];
    textoFecha(noticia.fecha, fecha);
    // Each item takes row 0, so refilling in stored order leaves the last added item on top.
    control.insertarFila(0);
    control.setTextoCelda(fecha, kColumnaFecha, 0);
    control.setTextoCelda(noticia.texto, kColumnaTexto, 0);
}

std::unique_ptr<CNoticias>& instancia()
{
    static std::unique_ptr<CNoticias> noticias;
    return noticias;
}

} // namespace

void CNoticias::agregarNoticia(int diasValidez, const char* formato, ...)
{
    std::va_list args;
    va_start(args, formato);
    agregar(listas_[0], diasValidez, formato, args);
    va_end(args);
}

void CNoticias::agregarNoticia2(int diasValidez, const char* formato, ...)
{
    std::va_list args;
    va_start(args, formato);
    agregar(listas_[1], diasValidez, formato, args);
    va_end(args);
}

void CNoticias::agregar(ListaNoticias& lista, int diasValidez, const char* formato, std::va_list args)
{
    Noticia noticia;
    // A null format leaves the text empty but still adds a dated item.
    if (formato)
        std::vsnprintf(noticia.texto, sizeof noticia.texto, formato, args);
    noticia.fecha = fecha_;
    // Expiry counts from the news' own date, the one last set by purgar.
    noticia.caducidad = fecha_ + diasValidez;
    lista.noticias.push_back(noticia);
    if (lista.control && lista.cambiada) {
        // A purge since the control was filled: rows it removed must not stay on screen under the new one.
        rellenar(lista, lista.control);
    } else if (lista.control) {
        insertarArriba(*lista.control, noticia);
    } else {
        lista.cambiada = true;
    }
}

void CNoticias::purgar(const CFecha& fecha)
{
    for (ListaNoticias& lista : listas_) {
        std::vector<Noticia>& n = lista.noticias;
        // The count purge runs before the date purge: 501 items lose their oldest 250, then any
        // expired items among the other 251.
        if (n.size() > static_cast<std::size_t>(kMaxNoticias))
            n.erase(n.begin(), n.begin() + kPurgaPorNumero);
        std::erase_if(n, [&](const Noticia& noticia) { return noticia.caducidad <= fecha; });
        // Every list is marked changed even when nothing was removed, so an attached control is
        // refilled at the next agregar or rellenarListas.
        lista.cambiada = true;
    }
    fecha_ = fecha;
}

void CNoticias::reiniciar(const CFecha& fecha)
{
    for (ListaNoticias& lista : listas_)
        lista.noticias.clear();
    // Purging the emptied lists only sets the date and marks both lists changed.
    purgar(fecha);
}

void CNoticias::setListas(CControlLista* lista1, CControlLista* lista2)
{
    CControlLista* controles[2] = {lista1, lista2};
    for (int i = 0; i < 2; ++i) {
        listas_[i].control = controles[i];
        if (!controles[i])
            listas_[i].cambiada = true;
    }
}

void CNoticias::rellenarListas(CControlLista* lista1, CControlLista* lista2)
{
    rellenar(listas_[0], lista1);
    rellenar(listas_[1], lista2);
}

void CNoticias::rellenar(ListaNoticias& lista, CControlLista* control)
{
    if (!control || !lista.cambiada)
        return;
    control->vaciar();
    for (const Noticia& noticia : lista.noticias)
        insertarArriba(*control, noticia);
    // Only the attached control now shows the list; another one filled on the side changes nothing.
    if (control == lista.control)
        lista.cambiada = false;
}

bool crearNoticias()
{
    if (instancia())
        return false;
    instancia() = std::make_unique<CNoticias>();
    return true;
}

CNoticias* getNoticias()
{
    return instancia().get();
}

void liberarNoticias()
{
    instancia().reset();
}
