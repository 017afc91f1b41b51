#pragma once
// The career's dated news: the general news and the player's news, each item with the day it was written and the
// day it expires. The news screens show both lists newest first in two list controls.
#include "core/fecha.h"

#include <cstdarg>
#include <vector>

class CControlLista;

struct Noticia {
    static constexpr int kTamanoTexto = 128;
    // At most 127 characters, NUL-ended.
    char texto[kTamanoTexto] = {};
    CFecha fecha;
    CFecha caducidad;
};

class CNoticias {
public:
    // A list holding more than this many items loses its oldest kPurgaPorNumero at the next purge.
    static constexpr int kMaxNoticias = 500;
    static constexpr int kPurgaPorNumero = 250;

    // Dated 1 January 1900, no items, no controls.
    CNoticias() = default;

    // An item valid for that many days, formatted printf-style and cut to 127 characters, at the end of the general
    // (agregarNoticia) or the player's (agregarNoticia2) news; an attached control shows it at once on its top row.
    void agregarNoticia(int diasValidez, const char* formato, ...) __attribute__((format(printf, 3, 4)));
    void agregarNoticia2(int diasValidez, const char* formato, ...) __attribute__((format(printf, 3, 4)));
    // Drops the oldest items of an overfull list, then every item expiring on or before the date, which becomes the
    // news' date.
    void purgar(const CFecha& fecha);
    // Empties both lists and purges with the date (a loaded career).
    void reiniciar(const CFecha& fecha);

    // Attaches the controls that show each list; a null control detaches it, and its list is filled whole the next
    // time.
    void setListas(CControlLista* lista1, CControlLista* lista2);
    // Fills each given control whose list changed since it was last shown: the date "%d-%d-%d" in column 0, the text
    // in column 1, newest on top.
    void rellenarListas(CControlLista* lista1, CControlLista* lista2);

    const CFecha& getFecha() const { return fecha_; }
    const std::vector<Noticia>& getNoticias() const { return listas_[0].noticias; }
    const std::vector<Noticia>& getNoticias2() const { return listas_[1].noticias; }

private:
    struct ListaNoticias {
        std::vector<Noticia> noticias;
        CControlLista* control = nullptr;
        bool cambiada = false;
    };

    void agregar(ListaNoticias& lista, int diasValidez, const char* formato, std::va_list args);
    void rellenar(ListaNoticias& lista, CControlLista* control);

    CFecha fecha_;
    ListaNoticias listas_[2];
};

// The one news list of the run: false when it exists already.
bool crearNoticias();
CNoticias* getNoticias();
void liberarNoticias();
