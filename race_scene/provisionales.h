#pragma once
// Small stand-ins for the parts of the race scene that the race driver calls and that are not built yet: the camera
// manager and the race HUD. Each keeps the shape the driver needs, reads no file
// and succeeds, so that the driver runs whole today; each goes when its real class lands.
#include <functional>
#include <string>
#include <vector>

#include "engine/camara_base.h"
#include "frame/escucha_entrada.h"

class CClienteEntrada;
class CInterfazContextoCarrera;
class CRecorrido3D;
class CSesionCarrera;

// Replaced by the real camera manager: one camera behind and above the race AI's camera record.
class CGestorCamarasProvisional {
public:
    static CGestorCamarasProvisional* crear();
    // Null when there is none.
    static CGestorCamarasProvisional* getInstancia();
    static void liberarInstancia();

    CCamaraBase* getCamaraActual() { return &camara_; }
    // The camera segment file's name is kept; nothing is read.
    void setFicheroSegmentos(std::string nombre) { ficheroSegmentos_ = std::move(nombre); }
    const std::string& getFicheroSegmentos() const { return ficheroSegmentos_; }
    bool leerSegmentos() const { return false; }
    // Places the camera over the course at the AI's camera record; nothing without a course or a race.
    void update(unsigned ms, int factorTiempo, const CRecorrido3D* recorrido);
    void reiniciar(bool completo);
    int getReinicios() const { return reinicios_; }

    // How far behind the record the camera stands and how high above it, in road points: low enough that the
    // horizon, and the sky above it, is in view.
    static constexpr int kPuntosDetras = 30;
    static constexpr int kPuntosArriba = 4;

private:
    CCamaraBase camara_;
    std::string ficheroSegmentos_;
    int reinicios_ = 0;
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
