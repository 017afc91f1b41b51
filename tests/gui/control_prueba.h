#pragma once
// A control that writes down every handler call as "name:code" and lets a test hook any code.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gui/control.h"
#include "gui/gestor_controles.h"

class ControlPrueba : public CControl {
public:
    using Gancho = std::function<void(ControlPrueba&, CEventoControl&)>;

    ControlPrueba(CGrupoControles* grupo, CControl* padre, std::string nombre, std::vector<std::string>& registro)
        : CControl(grupo, padre), nombre(std::move(nombre)), registro(registro)
    {
    }
    ControlPrueba(CGrupoControles* grupo, CControl* padre, const CParamControl& param,
        std::vector<std::string>& registro)
        : CControl(grupo, padre, param), nombre(param.nombre), registro(registro)
    {
        aplicarParam(param);
    }

    void dibujar() override
    {
        ++dibujos;
        if (alDibujar)
            alDibujar(*this);
    }
    void cargar(CNodoPropiedades*) override {}
    void alEntrarRaton(CEventoControl* e) override { anotar(e); }
    void alSalirRaton(CEventoControl* e) override { anotar(e); }
    void alPulsar(CEventoControl* e) override { anotar(e); }
    void alSoltar(CEventoControl* e) override { anotar(e); }
    void alMoverRaton(CEventoControl* e) override { anotar(e, false); }
    void alAgregarHijo(CEventoControl* e) override { anotar(e); }
    void alTick(CEventoControl* e) override { anotar(e); }
    void alMover(CEventoControl* e) override { anotar(e); }
    void alCambiarTamano(CEventoControl* e) override { anotar(e); }
    void alDobleClic(CEventoControl* e) override { anotar(e); }
    void alPulsarFuera(CEventoControl* e) override { anotar(e); }
    void alMostrar(CEventoControl* e) override { anotar(e); }
    void alOcultar(CEventoControl* e) override { anotar(e); }

    std::string nombre;
    std::vector<std::string>& registro;
    std::map<int, Gancho> ganchos;
    std::function<void(ControlPrueba&)> alDibujar;
    std::vector<CEventoControl> recibidos;
    int dibujos = 0;

private:
    // Moves are frequent: they are kept in recibidos but not written down unless asked.
    void anotar(CEventoControl* e, bool escribir = true)
    {
        recibidos.push_back(*e);
        if (escribir)
            registro.push_back(nombre + ":" + std::to_string(e->codigo));
        auto it = ganchos.find(e->codigo);
        if (it != ganchos.end())
            it->second(*this, *e); // may destroy this control: nothing of it is touched after
    }
};

// A listener that writes down "code@id" and may act on each event.
class EscuchaPrueba : public CEscuchaControl {
public:
    void procesarEvento(CEventoControl* e) override
    {
        eventos.push_back(std::to_string(e->codigo) + "@" + std::to_string(e->id));
        if (alRecibir)
            alRecibir(*e);
    }
    std::vector<std::string> eventos;
    std::function<void(CEventoControl&)> alRecibir;
};
