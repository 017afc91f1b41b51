#pragma once
// A small stand-in for the part of the race scene that the race driver calls and that is not built yet: the race
// HUD. It keeps the shape the driver needs, reads no file and succeeds, so that the driver runs whole today; it goes
// when the real HUD lands.
#include <functional>
#include <string>
#include <vector>

#include "engine/camara_base.h"
#include "frame/escucha_entrada.h"

class CClienteEntrada;
class CInterfazContextoCarrera;
class CSesionCarrera;

// Replaced by the real race HUD: fast mode pauses the driver and leaving it unpauses, Esc quits the race; every
// call the driver makes is written down for inspection.
class CInterfazCarreraProvisional : public CEscuchaEntrada {
public:
    CInterfazCarreraProvisional(CSesionCarrera* sesion, const CInterfazContextoCarrera* contexto);
    ~CInterfazCarreraProvisional() override;

    void procesarEntrada(CClienteEntrada* cliente) override;
    void activarModoRapido();
    void desactivarModoRapido();
    void setSonidosActivos(bool activos);
    void anunciarCarrera();
    bool getSonidosActivos() const { return sonidosActivos_; }

    // The calls in order ("activarModoRapido", "setSonidosActivos 1", ...).
    const std::vector<std::string>& getLlamadas() const { return llamadas_; }
    // Every HUD made from now on reports its calls here too (tests); empty stops it.
    static void setObservador(std::function<void(const std::string&)> observador);

private:
    void anotar(std::string llamada);

    CSesionCarrera* sesion_;
    bool sonidosActivos_ = true;
    std::vector<std::string> llamadas_;
};
