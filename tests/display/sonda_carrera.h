#pragma once
// The race's part of the probe file (the 3D race under way: its clock, riders in view and the display's controls),
// read by a small JSON tree on the probe reader's grammar.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "juego_prueba.h"

namespace juego_prueba {

// The race's part of the probe file, read by a small JSON tree.
struct Json {
    enum Tipo { NULO, BOOLEANO, NUMERO, CADENA, LISTA, OBJETO } tipo = NULO;
    bool booleano = false;
    double numero = 0;
    std::string cadena;
    std::vector<Json> lista;
    // An object's members, the value of claves[i] in valores[i]: a pair holding Json would need it complete here.
    std::vector<std::string> claves;
    std::vector<Json> valores;

    const Json* operator[](const std::string& clave) const
    {
        for (std::size_t i = 0; i < claves.size(); ++i)
            if (claves[i] == clave)
                return &valores[i];
        return nullptr;
    }
    int entero(const std::string& clave, int defecto = -1) const
    {
        const Json* v = (*this)[clave];
        return v != nullptr && v->tipo == NUMERO ? int(v->numero) : defecto;
    }
    bool verdad(const std::string& clave) const
    {
        const Json* v = (*this)[clave];
        return v != nullptr && v->tipo == BOOLEANO && v->booleano;
    }
};

// The probe's JSON as a tree, on the probe reader's grammar.
class LectorArbol : public LectorJson {
public:
    using LectorJson::LectorJson;
    bool leer(Json& v)
    {
        espacios();
        if (p_ >= t_.size())
            return false;
        switch (t_[p_]) {
        case '{':
            v.tipo = Json::OBJETO;
            ++p_;
            if (caracter('}'))
                return true;
            do {
                std::string clave;
                Json valor;
                if (!cadena(clave) || !caracter(':') || !leer(valor))
                    return false;
                v.claves.push_back(std::move(clave));
                v.valores.push_back(std::move(valor));
            } while (caracter(','));
            return caracter('}');
        case '[':
            v.tipo = Json::LISTA;
            return lista([&] {
                v.lista.emplace_back();
                return leer(v.lista.back());
            });
        case '"':
            v.tipo = Json::CADENA;
            return cadena(v.cadena);
        case 't':
        case 'f':
            v.tipo = Json::BOOLEANO;
            v.booleano = t_[p_] == 't';
            return palabra(v.booleano ? "true" : "false");
        case 'n':
            v.tipo = Json::NULO;
            return palabra("null");
        default:
            v.tipo = Json::NUMERO;
            return numero(v.numero);
        }
    }
};

// One control of the race's display as the probe shows it, with its GUI group.
struct ControlCarrera {
    int grupo = -1;
    int id = -1;
    std::string nombre;
    int x = 0, y = 0, ancho = 0, alto = 0;
    bool visible = false;
    bool encendido = false;
    std::string texto;
    std::vector<std::string> filas; // a list's rows, their first column
};

// The race under way as the probe shows it; frame -1 when the probe shows no race.
struct SondaCarrera {
    long frame = -1;
    bool activa = false, pausada = false, rapida = false, terminada = false, abortada = false;
    int factor = 0, relojMs = 0, camara = -1, tipoSujeto = 0, sujeto = -1, seguimiento = -1, mostrado = -1;
    std::vector<int> seleccion;
    std::vector<int> grupos;
    std::vector<std::vector<int>> ordenes;    // [rider, kind, target]
    std::vector<std::vector<int>> ciclistas;  // [rider, x, y]
    std::vector<std::vector<int>> marcas;     // [rider, x, y] of a selection marker above him
    std::vector<ControlCarrera> controles;

    // Ids repeat across groups.
    const ControlCarrera* control(int grupo, int id) const
    {
        for (const ControlCarrera& c : controles)
            if (c.grupo == grupo && c.id == id)
                return &c;
        return nullptr;
    }
    static const std::vector<int>* de(const std::vector<std::vector<int>>& puntos, int ciclista)
    {
        for (const std::vector<int>& c : puntos)
            if (c.size() == 3 && c[0] == ciclista)
                return &c;
        return nullptr;
    }
    const std::vector<int>* punto(int ciclista) const { return de(ciclistas, ciclista); }
    const std::vector<int>* marca(int ciclista) const { return de(marcas, ciclista); }
    bool grupoMostrado(int id) const { return std::find(grupos.begin(), grupos.end(), id) != grupos.end(); }
};

inline std::vector<int> enteros(const Json* v)
{
    std::vector<int> r;
    if (v != nullptr)
        for (const Json& e : v->lista)
            r.push_back(int(e.numero));
    return r;
}

inline SondaCarrera leerCarrera(const std::string& texto)
{
    SondaCarrera s;
    Json raiz;
    if (!LectorArbol(texto).leer(raiz) || raiz.tipo != Json::OBJETO)
        return s;
    const Json* r = raiz["race"];
    if (r == nullptr || r->tipo != Json::OBJETO)
        return s;
    s.frame = raiz.entero("frame");
    s.activa = r->verdad("active");
    s.pausada = r->verdad("paused");
    s.rapida = r->verdad("fast");
    s.terminada = r->verdad("finished");
    s.abortada = r->verdad("aborted");
    s.factor = r->entero("factor");
    s.relojMs = r->entero("clock_ms");
    s.camara = r->entero("camera");
    s.seguimiento = r->entero("follow");
    s.mostrado = r->entero("shown_rider");
    const std::vector<int> sujeto = enteros((*r)["subject"]);
    if (sujeto.size() == 2) {
        s.tipoSujeto = sujeto[0];
        s.sujeto = sujeto[1];
    }
    s.seleccion = enteros((*r)["selection"]);
    if (const Json* o = (*r)["orders"])
        for (const Json& e : o->lista)
            s.ordenes.push_back(enteros(&e));
    if (const Json* c = (*r)["riders"])
        for (const Json& e : c->lista) {
            std::vector<int> v = enteros(&e);
            if (v.size() == 5)
                s.marcas.push_back({v[0], v[3], v[4]});
            v.resize(std::min<std::size_t>(v.size(), 3));
            s.ciclistas.push_back(v);
        }
    if (const Json* g = (*r)["groups"])
        for (const Json& grupo : g->lista) {
            s.grupos.push_back(grupo.entero("id"));
            if (const Json* cs = grupo["controls"])
                for (const Json& c : cs->lista) {
                    ControlCarrera k;
                    k.grupo = s.grupos.back();
                    k.id = c.entero("id");
                    if (const Json* n = c["name"])
                        k.nombre = n->cadena;
                    const std::vector<int> rect = enteros(c["rect"]);
                    if (rect.size() == 4) {
                        k.x = rect[0];
                        k.y = rect[1];
                        k.ancho = rect[2];
                        k.alto = rect[3];
                    }
                    k.visible = c.verdad("visible");
                    k.encendido = c.verdad("on");
                    if (const Json* t = c["text"])
                        k.texto = t->cadena;
                    if (const Json* filas = c["rows"])
                        for (const Json& f : filas->lista)
                            k.filas.push_back(f.lista.empty() ? "" : f.lista.front().cadena);
                    s.controles.push_back(k);
                }
        }
    return s;
}

} // namespace juego_prueba
