#pragma once
// The rider-model manager: the one owner of a race's 3D riders. It reads the rider file ("scripts/ciclistas.ini":
// animations, transitions, bicycle levels of detail, shadow) and the jersey file, builds one rider model per rider
// lined up, numbered as the race AI numbers its riders, and every frame places, animates and draws the riders the AI
// reports on the road segments the course shows. The race mouse asks it which riders lie under the cursor.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometria_lod.h"
#include "engine/lote_dibujo.h"
#include "engine/nodo_geometria.h"
#include "race_scene/riders/ciclista3d.h"
#include "race_scene/riders/raton_carrera.h"
#include "race_scene/riders/sombras_ciclista.h"

class CCamaraBase;
class CFicheroPropiedades;
class CInterfazContextoCarrera;
class CNodoScript;
class CRecorrido3D;

class CGestorCiclistas3D : public CBuscadorCiclistas {
public:
    // The random state the riders' first phases are drawn from, the same on every load.
    static constexpr std::uint32_t kSemillaFases = 1234567;

    // Made empty on first use; freed at the end of the race.
    static CGestorCiclistas3D* getInstancia();
    static bool existe();
    static void liberarInstancia();

    CGestorCiclistas3D();
    ~CGestorCiclistas3D() override;
    CGestorCiclistas3D(const CGestorCiclistas3D&) = delete;
    CGestorCiclistas3D& operator=(const CGestorCiclistas3D&) = delete;

    // The whole load, in order: "Antialias", the animation library, the transitions, the levels, one model per rider
    // lined up with its jerseys, and the shadow when sombras (a shadow that does not load leaves the riders without
    // one). False at the first failure, with getError() saying why; what was built stays until liberarInstancia.
    bool cargar(CFicheroPropiedades& propiedades, const CInterfazContextoCarrera& contexto, const CNodoScript& camisetas,
        bool sombras);
    // The course whose road the riders stand on and whose visible segments say who is placed.
    void setRecorrido(const CRecorrido3D* recorrido);

    // The frame: the riders on the visible segments placed with the camera, dt ms (already scaled by the time
    // factor), their animation chosen when the AI has a new frame. Rider numbers that name no model are skipped.
    // Riders placed closer than their footprints allow are drawn apart (separacion_ciclistas.h).
    void actualizar(CCamaraBase* camara, unsigned dt);
    // Shadows (lit), bodies, heads, bicycles (blended when "Antialias"), then the markers of the selected riders.
    // Each pass gathers every visible rider's parts and draws them together: a few draw calls for each texture the
    // pass uses, whatever the riders in view.
    void dibujar(CCamaraBase* camara);
    // The visible riders the ray through (x, y) meets, appended in visible order, then sorted nearest first.
    void buscarCiclistas(std::vector<int>& lista, CCamaraBase* camara, int x, int y) override;

    // Model i; null outside the riders lined up.
    CCiclista3D* getCiclista(int i);
    int getNumCiclistas() const { return int(ciclistas_.size()); }
    bool getCargado() const { return cargado_; }
    bool getAntialias() const { return antialias_; }
    bool getSombras() const { return sombras_; }
    bool tieneSombra() const { return sombra_ != nullptr; }
    const std::vector<CNivelLOD>& getNiveles() const { return niveles_; }
    const CGrafoTransiciones& getGrafo() const { return grafo_; }
    // The (rider number, class) pairs of the last frame.
    const std::vector<std::pair<int, int>>& getVisibles() const { return visibles_; }
    const std::string& getError() const { return error_; }
    // A rider's footprint, measured on the models at loading.
    const HuellaCiclista& getHuella() const { return huella_; }
    // The last frame's keeping riders apart: the riders it worked on and the CPU time it took, ms (for the benchmark).
    int getNumSeparados() const { return numSeparados_; }
    double getMsSeparacion() const { return msSeparacion_; }
    // How long a move that keeps riders apart takes to fade to about a third once it is no longer needed, ms of race.
    static constexpr float kMsDesvanecer = 1500.0f;

private:
    bool fallar(std::string motivo);
    // The models and their jerseys; cannot fail.
    void camisetasLider(const CInterfazContextoCarrera& contexto, const CNodoScript& camisetas);
    bool valido(int numero) const { return numero >= 0 && numero < getNumCiclistas(); }
    // The riders placed this frame, drawn clear of each other.
    void separar(const std::vector<int>& situados, unsigned dt);

    bool cargado_ = false;
    std::vector<CNivelLOD> niveles_;
    CGrafoTransiciones grafo_;
    std::vector<std::unique_ptr<CCiclista3D>> ciclistas_;
    std::vector<std::pair<int, int>> visibles_;
    bool antialias_ = false;
    bool sombras_ = false;
    std::unique_ptr<CSombras> sombra_;
    const CRecorrido3D* recorrido_ = nullptr;
    std::string error_;
    HuellaCiclista huella_;
    // Each rider's move off his road place, and the frame it was last worked out in (a rider who was not placed in
    // the frame before starts again from none).
    std::vector<CVector3D> apartados_;
    std::vector<unsigned> frameApartado_;
    unsigned frame_ = 0;
    // The passes' batch, its storage kept from frame to frame.
    CLoteDibujo lote_;
    int numSeparados_ = 0;
    double msSeparacion_ = 0.0;
};
