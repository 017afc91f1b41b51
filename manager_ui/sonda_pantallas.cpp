#include "manager_ui/sonda_pantallas.h"

#include <algorithm>
#include <cstdio>

#include "gui/control_grafico.h"
#include "gui/edit.h"
#include "gui/multi_lista.h"
#include "gui/texto.h"
#include "manager_ui/gestor_pantallas.h"
#include "platform/codificacion.h"
#include "platform/sonda_interfaz.h"

namespace {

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
        s += "],\"selected\":[";
        for (int i = 0; i < l->getNumSeleccionadas(); ++i)
            s += (i > 0 ? "," : "") + std::to_string(l->getSeleccionada(i));
        s += "]";
    }
    s += "}";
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
        }
    }
    s += "]}\n";
    return s;
}

void escribirSondaPantallas(const CGestorPantallas& gestor)
{
    const char* ruta = plataforma::rutaSondaInterfaz();
    if (ruta != nullptr)
        plataforma::escribirFicheroEntero(ruta, componerSondaPantallas(gestor));
}
