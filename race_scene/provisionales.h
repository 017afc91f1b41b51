#pragma once
// Small stand-ins for the parts of the race scene that the race driver calls and that are not built yet: the rider
// models, the race mouse and the race HUD. Each keeps the shape the driver needs, reads no file
// and succeeds, so that the driver runs whole today; each goes when its real class lands.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/camara_base.h"
#include "frame/escucha_entrada.h"

class CClienteEntrada;
class CInterfazContextoCarrera;
class CSesionCarrera;

// One object of the class for the race: made on first ask, freed when the race is torn down.
template <class T>
class CUnicoPorCarrera {
public:
    static T* getInstancia()
    {
        if (!unico())
            unico() = std::make_unique<T>();
        return unico().get();
    }
    static void liberarInstancia() { unico().reset(); }
    static bool existe() { return unico() != nullptr; }

private:
    static std::unique_ptr<T>& unico()
    {
        static std::unique_ptr<T> u;
        return u;
    }
};

// Replaced by the real rider-model manager: no models, nothing drawn.
class CGestorCiclistas3DProvisional : public CUnicoPorCarrera<CGestorCiclistas3DProvisional> {
public:
    bool cargar(const CInterfazContextoCarrera*, bool) { return true; }
    void actualizar(CCamaraBase*, unsigned) {}
    void dibujar(CCamaraBase*) {}
};

// Replaced by the real race mouse: nothing to pick.
class CRatonCarreraProvisional : public CUnicoPorCarrera<CRatonCarreraProvisional> {
public:
    void actualizar(CCamaraBase*) {}
};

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
