/*
 * Records a test screen's lifecycle into a log vector it holds by reference, so the log must
 * outlive the screen, including the "deleted" entry its destructor adds. onEntrar and
 * onResultadoDialogo keep their value in recibido. onEntrar and onEvento run the base class before
 * the optional hook, so a hook sees a screen that is already set up. update runs alUpdate at most
 * once per assignment.
 */
#pragma once
// A screen that writes down every call it gets as "name:call(value)" into a shared log, and lets a test act inside
// any of them.
#include <functional>
#include <string>
#include <vector>

#include "core/lista_cadenas.h"
#include "gui/evento_control.h"
#include "manager_ui/pantalla.h"

// "-" for nothing, the int, "race N", or the first text of a list of texts.
inline std::string describir(const CValorPantalla& v)
{
    // A value of any other type falls through to "?". A record that is not a CListaCadenas gives
    // "record". A race value with id 4 gives "race 4", which is the text the victory test matches.
    switch (v.getTipo()) {
    case CValorPantalla::Tipo::Nada:
        return "-";
    case CValorPantalla::Tipo::Entero:
        return std::to_string(v.getEntero());
    case CValorPantalla::Tipo::Carrera:
        return "race " + std::to_string(v.getIdCarrera());
    case CValorPantalla::Tipo::Registro:
        if (const CListaCadenas* l = v.getRegistro<CListaCadenas>())
            return std::string("list ") + l->getCadena(0);
        return "record";
    }
    return "?";
}

class PantallaPrueba : public CPantallaComun {
public:
    PantallaPrueba(std::string nombre, std::vector<std::string>& registro)
        : nombre(std::move(nombre)), registro(registro)
    {
    }
    ~PantallaPrueba() override { registro.push_back(nombre + ":deleted"); }

    void liberar() override { registro.push_back(nombre + ":liberar"); }
    bool onEntrar(CNavegadorPantallas* n, CTemporada* c, CValorPantalla parametro) override
    {
        registro.push_back(nombre + ":onEntrar(" + describir(parametro) + ")");
        // The parameter is kept here so tests can inspect it, because the base onEntrar below only
        // ever receives an empty value.
        recibido = std::move(parametro);
        CPantallaComun::onEntrar(n, c, CValorPantalla());
        if (alEntrar)
            alEntrar(*this);
        return true;
    }
    bool onSalir() override
    {
        registro.push_back(nombre + ":onSalir");
        return true;
    }
    void onEvento(const CEventoControl& e) override
    {
        registro.push_back(nombre + ":onEvento(" + std::to_string(e.codigo) + ")");
        CPantallaComun::onEvento(e);
        if (alEvento)
            alEvento(*this, e);
    }
    void onResultadoDialogo(CValorPantalla resultado, int contexto) override
    {
        registro.push_back(
            nombre + ":onResultadoDialogo(" + describir(resultado) + "," + std::to_string(contexto) + ")");
        recibido = std::move(resultado);
    }
    void update() override
    {
        if (alUpdate) {
            // The hook is moved out and cleared before the call, so f may assign a fresh alUpdate
            // for the following update without it being wiped afterwards.
            auto f = std::move(alUpdate);
            alUpdate = nullptr;
            f(*this);
        }
    }

    CNavegadorPantallas* navegador() const { return navegador_; }
    Texto* tip() const { return tip_; }

    std::string nombre;
    // Owned by the caller, for example the fixture's registro member.
    std::vector<std::string>& registro;
    CValorPantalla recibido;
    std::function<void(PantallaPrueba&)> alEntrar;
    std::function<void(PantallaPrueba&, const CEventoControl&)> alEvento;
    // Runs once, at the next update.
    std::function<void(PantallaPrueba&)> alUpdate;
};
