#include "manager_ui/sonda_pantallas.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "engine/gestor_fuentes.h"
#include "gui/control_grafico.h"
#include "gui/edit.h"
#include "gui/graf_perfil.h"
#include "gui/lista_texto.h"
#include "gui/multi_lista.h"
#include "gui/texto.h"
#include "gui/gestor_controles.h"
#include "manager_ui/gestor_pantallas.h"
#include "manager_ui/paginas/pantalla_simulador.h"
#include "platform/codificacion.h"
#include "platform/sonda_interfaz.h"
#include "race_scene/interfaz_sesion_carrera.h"

namespace {

// How often a probe that shows nothing new is written again.
constexpr auto kSondaSinCambios = std::chrono::milliseconds(100);

const char* nombreTipo(int tipo)
{
    static const char* const kNombres[] = {
        "", "BOTON", "FONDO", "PICTURE", "TEXTO", "EDITBOX", "MULTI_LISTA", "SWITCH", "GRAFICA", "GRAF_PERFIL"};
    return tipo >= 0 && tipo <= TC_GRAF_PERFIL ? kNombres[tipo] : "";
}

// A JSON string of a game text (Windows-1252 bytes).
void cadena(std::string& s, const char* texto)
{
    s += '"';
    for (unsigned char c : plataforma::windows1252AUtf8(texto != nullptr ? texto : "")) {
        if (c == '"' || c == '\\') {
            s += '\\';
            s += static_cast<char>(c);
        } else if (c < 0x20) {
            char u[8];
            std::snprintf(u, sizeof u, "\\u%04x", c);
            s += u;
        } else {
            s += static_cast<char>(c);
        }
    }
    s += '"';
}

bool visible(const CControl* c)
{
    for (; c != nullptr; c = c->getPadre())
        if (c->getOculto())
            return false;
    return true;
}

// Whether the last glyph (not a blank) of every line of the text was laid out: a text that its box cut short
// leaves its tail out.
bool textoEntero(const Texto& t)
{
    if (t.getIcono() != nullptr || t.getFuente() == -1)
        return true;
    std::vector<CGlifo> glifos;
    CGestorFuentes::componerTexto(t.getFuente(), t.getTexto(), glifos);
    std::vector<bool> colocado(glifos.size(), false);
    for (int i = 0; i < t.getNumColocados() && std::size_t(i) < t.getColocados().size(); ++i) {
        const int g = t.getColocados()[std::size_t(i)].glifo;
        if (g >= 0 && std::size_t(g) < glifos.size())
            colocado[std::size_t(g)] = true;
    }
    int ultimo = -1; // the line's last glyph that is not a blank
    for (std::size_t i = 0; i <= glifos.size(); ++i) {
        if (i == glifos.size() || glifos[i].codigo == '\n') {
            if (ultimo >= 0 && !colocado[std::size_t(ultimo)])
                return false;
            ultimo = -1;
        } else if (glifos[i].codigo != ' ') {
            ultimo = int(i);
        }
    }
    return true;
}

// Where the text's laid-out glyphs or its icon lie on the screen: "ink" [x0, y0, x1, y1], the far edges excluded;
// "whole" whether nothing of it was cut.
void tinta(std::string& s, const Texto& t)
{
    const RectControl& r = t.getRect();
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    if (const Estatico* icono = t.getIcono()) {
        const RectControl& ri = icono->getRect();
        x0 = ri.izquierda, y0 = ri.superior, x1 = ri.izquierda + ri.ancho, y1 = ri.superior + ri.alto;
    }
    for (int i = 0; i < t.getNumColocados() && std::size_t(i) < t.getColocados().size(); ++i) {
        const Texto::Colocado& c = t.getColocados()[std::size_t(i)];
        if (c.glifo < 0 || c.ancho <= 0)
            continue;
        x0 = std::min(x0, r.izquierda + c.x);
        y0 = std::min(y0, r.superior + c.y);
        x1 = std::max(x1, r.izquierda + c.x + c.ancho);
        y1 = std::max(y1, r.superior + c.y + c.alto);
    }
    if (x1 > x0)
        s += ",\"ink\":[" + std::to_string(x0) + "," + std::to_string(y0) + "," + std::to_string(x1) + "," +
             std::to_string(y1) + "]";
    s += std::string(",\"whole\":") + (textoEntero(t) ? "true" : "false");
}

const Texto* textoDe(const CControl* c)
{
    if (const auto* t = dynamic_cast<const Texto*>(c))
        return t;
    if (const auto* b = dynamic_cast<const Boton*>(c))
        return b->getEtiqueta();
    if (const auto* w = dynamic_cast<const Switch*>(c))
        return w->getEtiqueta();
    return nullptr;
}

void control(std::string& s, const CControlPantalla& entrada)
{
    const CControl* c = entrada.control;
    const RectControl& r = c->getRect();
    s += "{\"name\":";
    cadena(s, c->getNombre());
    s += ",\"kind\":";
    cadena(s, nombreTipo(entrada.tipo));
    s += ",\"id\":" + std::to_string(entrada.id);
    s += ",\"rect\":[" + std::to_string(r.izquierda) + "," + std::to_string(r.superior) + "," +
         std::to_string(r.ancho) + "," + std::to_string(r.alto) + "]";
    s += std::string(",\"visible\":") + (visible(c) ? "true" : "false");
    if (const char* texto = textoMostrado(c)) {
        s += ",\"text\":";
        cadena(s, texto);
    }
    if (const Texto* t = textoDe(c))
        tinta(s, *t);
    if (const auto* w = dynamic_cast<const Switch*>(c))
        s += std::string(",\"on\":") + (w->getPulsado() ? "true" : "false");
    if (const auto* l = dynamic_cast<const Multilista*>(c)) {
        s += ",\"rows\":[";
        for (int f = 0; f < l->getNumFilas(); ++f) {
            s += f > 0 ? ",[" : "[";
            for (int k = 0; k < l->getNumColumnas(); ++k) {
                if (k > 0)
                    s += ",";
                cadena(s, l->getTexto(f, k));
            }
            s += "]";
        }
        // Each column's place and width, and each shown cell's text or icon as "cells" of [row, column, whole,
        // x0, y0, x1, y1] (screen pixels, the far edges excluded).
        s += "],\"columns\":[";
        for (int k = 0; k < l->getNumColumnas(); ++k) {
            const ListaTextos* columna = l->getColumna(k);
            const RectControl rc = columna != nullptr ? columna->getRect() : RectControl{};
            s += (k > 0 ? ",[" : "[") + std::to_string(rc.izquierda) + "," + std::to_string(rc.ancho) + "]";
        }
        s += "],\"cells\":[";
        bool primera = true;
        for (int k = 0; k < l->getNumColumnas(); ++k) {
            const ListaTextos* columna = l->getColumna(k);
            for (int f = 0; columna != nullptr && f < columna->getNumFilas(); ++f) {
                const Texto* t = columna->getFila(f);
                if (t == nullptr || !visible(t))
                    continue;
                std::string celda;
                tinta(celda, *t);
                const std::size_t i = celda.find("\"ink\":[");
                if (i == std::string::npos)
                    continue;
                const std::size_t fin = celda.find(']', i);
                s += std::string(primera ? "" : ",") + "[" + std::to_string(f) + "," + std::to_string(k) + "," +
                     (textoEntero(*t) ? "true" : "false") + "," + celda.substr(i + 7, fin - i - 7) + "]";
                primera = false;
            }
        }
        s += "],\"selected\":[";
        for (int i = 0; i < l->getNumSeleccionadas(); ++i)
            s += (i > 0 ? "," : "") + std::to_string(l->getSeleccionada(i));
        s += "]";
    }
    s += "}";
}

// A profile's text labels (place names over the line) are texts a player reads too: each follows its graph as a
// "TEXTO" named after the graph and the label's index.
void etiquetasPerfil(std::string& s, const GrafPerfil& g)
{
    const std::vector<GrafPerfil::Etiqueta>& etiquetas = g.getEtiquetas();
    for (std::size_t i = 0; i < etiquetas.size(); ++i) {
        const GrafPerfil::Etiqueta& e = etiquetas[i];
        const auto* t = e.vivo && *e.vivo ? dynamic_cast<const Texto*>(e.control) : nullptr;
        if (t == nullptr || t->getIcono() != nullptr)
            continue;
        const RectControl& r = t->getRect();
        s += ",{\"name\":";
        cadena(s, (std::string(g.getNombre() != nullptr ? g.getNombre() : "") + "/" + std::to_string(i)).c_str());
        s += ",\"kind\":\"TEXTO\",\"rect\":[" + std::to_string(r.izquierda) + "," + std::to_string(r.superior) + "," +
             std::to_string(r.ancho) + "," + std::to_string(r.alto) + "]";
        s += std::string(",\"visible\":") + (visible(t) ? "true" : "false") + ",\"text\":";
        cadena(s, t->getTexto());
        tinta(s, *t);
        s += "}";
    }
}

// The kind a screen's builder would give the control, for the race display's controls that no builder made.
int tipoDeControl(const CControl* c)
{
    if (dynamic_cast<const Boton*>(c) != nullptr)
        return TC_BOTON;
    if (dynamic_cast<const Switch*>(c) != nullptr)
        return TC_SWITCH;
    if (dynamic_cast<const Texto*>(c) != nullptr)
        return TC_TEXTO;
    if (dynamic_cast<const Estatico*>(c) != nullptr)
        return TC_PICTURE;
    return 0;
}

void controlesCarrera(std::string& s, CControl* c, bool& primero)
{
    if (!primero)
        s += ",";
    primero = false;
    control(s, CControlPantalla{c->getId(), tipoDeControl(c), c});
    for (CControl* h : c->getHijos())
        controlesCarrera(s, h, primero);
}

std::string lista(const std::vector<int>& v)
{
    std::string s = "[";
    for (std::size_t i = 0; i < v.size(); ++i)
        s += (i > 0 ? "," : "") + std::to_string(v[i]);
    return s + "]";
}

// The race under way: the driver's state, the cameras' subject, what the display follows and shows, the player's
// riders' orders, the controls of its shown groups (each with its group's id) and the riders on screen.
void carrera(std::string& s, const TSondaCarrera& r)
{
    auto b = [](bool v) { return v ? "true" : "false"; };
    s += std::string(",\"race\":{\"active\":") + b(r.activa) + ",\"paused\":" + b(r.pausada) +
         ",\"fast\":" + b(r.modoRapido) + ",\"finished\":" + b(r.terminada) + ",\"aborted\":" + b(r.abortada) +
         ",\"factor\":" + std::to_string(r.factor) + ",\"clock_ms\":" + std::to_string(r.relojMs) +
         ",\"camera\":" + std::to_string(r.camara) + ",\"subject\":[" + std::to_string(r.tipoSujeto) + "," +
         std::to_string(r.sujeto) + "],\"follow\":" + std::to_string(r.modoSeguimiento) +
         ",\"shown_rider\":" + std::to_string(r.ciclistaMostrado) + ",\"selection\":" + lista(r.seleccion) +
         ",\"selected_group\":" + std::to_string(r.grupoSeleccion) +
         ",\"selected_checkpoint\":" + std::to_string(r.metaSeleccion) + ",\"orders\":[";
    for (std::size_t i = 0; i < r.ordenes.size(); ++i)
        s += (i > 0 ? ",[" : "[") + std::to_string(r.ordenes[i].ciclista) + "," + std::to_string(r.ordenes[i].tipo) +
             "," + std::to_string(r.ordenes[i].objetivo) + "]";
    s += "],\"groups\":[";
    bool primerGrupo = true;
    const CGestorControles* gui = CGestorControles::instancia();
    for (int id : r.grupos) {
        const CGrupoControles* g = gui != nullptr ? gui->buscarGrupo(id) : nullptr;
        const bool mostrado = g != nullptr && std::find(gui->getMostrados().begin(), gui->getMostrados().end(), g) !=
                                                  gui->getMostrados().end();
        if (!mostrado || g->getOculto())
            continue;
        s += std::string(primerGrupo ? "" : ",") + "{\"id\":" + std::to_string(id) + ",\"controls\":[";
        primerGrupo = false;
        bool primero = true;
        for (CControl* c : g->getControles())
            controlesCarrera(s, c, primero);
        s += "]}";
    }
    s += "],\"riders\":[";
    for (std::size_t i = 0; i < r.ciclistas.size(); ++i)
        s += (i > 0 ? ",[" : "[") + std::to_string(r.ciclistas[i].ciclista) + "," + std::to_string(r.ciclistas[i].x) +
             "," + std::to_string(r.ciclistas[i].y) + "," + std::to_string(r.ciclistas[i].marcaX) + "," +
             std::to_string(r.ciclistas[i].marcaY) + "]";
    s += "]}";
}

} // namespace

const char* textoMostrado(const CControl* c)
{
    if (const auto* t = dynamic_cast<const Texto*>(c))
        return t->getTexto();
    if (const auto* e = dynamic_cast<const Edit*>(c))
        return e->getTexto();
    const Texto* etiqueta = nullptr;
    if (const auto* b = dynamic_cast<const Boton*>(c))
        etiqueta = b->getEtiqueta();
    else if (const auto* w = dynamic_cast<const Switch*>(c))
        etiqueta = w->getEtiqueta();
    return etiqueta != nullptr ? etiqueta->getTexto() : nullptr;
}

std::string componerSondaPantallas(const CGestorPantallas& gestor)
{
    std::string s = "{\"frame\":" + std::to_string(gestor.getNumFrame()) + ",\"current\":";
    cadena(s, gestor.getRutaActual());
    const std::vector<int> dialogos = gestor.getDialogosAbiertos();
    s += ",\"dialogs\":[";
    for (std::size_t k = 0; k < dialogos.size(); ++k) {
        if (k > 0)
            s += ",";
        cadena(s, gestor.getRegistro(dialogos[k]).ruta.c_str());
    }
    // The shown screens: the one under the dialogs, then each dialog.
    std::vector<int> mostradas = dialogos;
    const int base = dialogos.empty() ? gestor.getActual() : gestor.getRegistro(dialogos.front()).padre;
    if (base >= 0 && base < gestor.numRegistros() &&
        std::find(mostradas.begin(), mostradas.end(), base) == mostradas.end())
        mostradas.insert(mostradas.begin(), base);
    s += "],\"controls\":[";
    bool primero = true;
    for (int i : mostradas) {
        const CGestorPantallas::CRegistroPantalla& r = gestor.getRegistro(i);
        if (!r.construido)
            continue;
        for (const CControlPantalla& entrada : r.controles) {
            if (entrada.control == nullptr)
                continue;
            if (!primero)
                s += ",";
            primero = false;
            control(s, entrada);
            if (const auto* g = dynamic_cast<const GrafPerfil*>(entrada.control))
                etiquetasPerfil(s, *g);
        }
    }
    s += "]";
    // While the simulator screen races, the race's own display.
    const int actual = gestor.getActual();
    if (actual >= 0 && actual < gestor.numRegistros())
        if (const auto* simulador = dynamic_cast<const CPantallaSimulador*>(gestor.getRegistro(actual).pantalla.get()))
            if (const CInterfazSesionCarrera* sesion = simulador->getSesion()) {
                TSondaCarrera r;
                if (sesion->leerSonda(r))
                    carrera(s, r);
            }
    s += "}\n";
    return s;
}

void escribirSondaPantallas(const CGestorPantallas& gestor)
{
    const char* ruta = plataforma::rutaSondaInterfaz();
    if (ruta == nullptr)
        return;
    // A frame that shows what the last file showed is written only now and then, with its number: whoever waits
    // for frames still sees them go by, and a screen left alone does not rewrite a file 60 times a second.
    static std::string rutaEscrita;
    static std::string escrito;
    static std::chrono::steady_clock::time_point cuando;
    const std::string s = componerSondaPantallas(gestor);
    const std::size_t tras = s.find(",\"current\":");
    const std::string_view cuerpo = std::string_view(s).substr(tras == std::string::npos ? 0 : tras);
    const auto ahora = std::chrono::steady_clock::now();
    if (ruta == rutaEscrita && cuerpo == escrito && ahora - cuando < kSondaSinCambios)
        return;
    if (plataforma::escribirFicheroEntero(ruta, s)) {
        rutaEscrita = ruta;
        escrito = cuerpo;
        cuando = ahora;
    }
}
