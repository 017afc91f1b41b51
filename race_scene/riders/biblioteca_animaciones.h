#pragma once
// The riders' whole-body animations, shared by every rider through one library read from the "Animaciones" section
// of the rider file, and the rule that picks an animation from what the race AI reports of a rider (gradient,
// group speed, effort, energy). A change is queued as a route through the transition graph and taken when the
// running animation completes a loop; the playback rate follows the rider's speed.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/ptr_contado.h"
#include "engine/geometria_lod.h"
#include "engine/modelo_animado3d.h"
#include "engine/objeto3d.h"
#include "race_ai/spine/instantanea_ciclista.h"

class CFicheroPropiedades;

// One animation: the body and the tracks of the five bike parts, shared by every rider that plays it.
struct CAnimacionCiclista {
    // The plain objects an animation file must hold besides its body, by name (any case).
    static constexpr const char* kNombreCabeza = "Cabeza";
    static constexpr const char* kNombreBielas = "bielas";
    static constexpr const char* kNombreCuadro = "cuadro";
    static constexpr const char* kNombreRuedaDelantera = "RuedaDel";
    static constexpr const char* kNombreRuedaTrasera = "RuedaTras";

    // The geometry file carpeta + fichero: its first animated model and its five named objects. False, with error
    // naming the file and what it lacks, for a file that does not load or lacks one of them.
    bool cargar(const char* carpeta, const char* fichero, std::string& error);
    // The loop flag of all six objects' tracks.
    void setBucle(bool bucle);
    // The same animation with that loop flag, on objects and tracks of its own; the keyframes stay shared.
    CAnimacionCiclista copiaConBucle(bool bucle) const;

    CPtrContado<CModeloAnimado3D> cuerpo;
    CPtrContado<CObjeto3D> cabeza;
    CPtrContado<CObjeto3D> bielas;
    CPtrContado<CObjeto3D> cuadro;
    CPtrContado<CObjeto3D> ruedaDelantera;
    CPtrContado<CObjeto3D> ruedaTrasera;
};

class CBibliotecaAnimaciones {
public:
    // How many animations the choice rule can ask for (0 to 10).
    static constexpr int kAnimacionesElegibles = 11;

    static CBibliotecaAnimaciones& getInstancia();

    // "Definiciones" / "Animaciones": the body model table named by "LODsCiclista" under "Path", then every child
    // section in file order, each with its "Anim" file (read once however many sections name it) and optional
    // speeds and "Transicion". The library is emptied first. False, with getError() saying why, for a missing
    // section or key, a model table or animation file that does not load, a "Velocidad" that is not above 0, or
    // fewer than kAnimacionesElegibles animations; the file's error state is cleared on the way out.
    bool cargar(CFicheroPropiedades& propiedades);
    void liberar();

    int numAnimaciones() const { return int(animaciones_.size()); }
    // Entry i (0 .. numAnimaciones() - 1).
    const CAnimacionCiclista& getAnimacion(int i) const { return animaciones_[std::size_t(i)]; }
    const CVelocidadAnimacion& getVelocidad(int i) const { return velocidades_[std::size_t(i)]; }
    const std::string& getError() const { return error_; }

    // For tests and tools: an entry added by hand.
    void agregar(const CAnimacionCiclista& animacion, const CVelocidadAnimacion& velocidad);

private:
    bool fallar(std::string error);

    std::vector<CAnimacionCiclista> animaciones_;
    std::vector<CVelocidadAnimacion> velocidades_;
    std::string error_;
};

// The remaining energy in percent of the maximum: the AI's snapshot reports fatigue as a share of the energy.
float energiaRestante(const CInstantaneaCiclista& instantanea);

// The animation that fits the rider's snapshot, from the gradient, the group's speed, the effort and the remaining
// energy compared with the AI's display thresholds: 10 downhill; 0 or 1 on the flat; 2 to 7 climbing (seated or
// standing, fresh or tired).
int animacionObjetivo(const CInstantaneaCiclista& instantanea, const TUmbralesEstado& umbrales);

// The minimal standard generator, one step: 48271 x estado mod 2^31 - 1 by Schrage's method. Returns the new state.
std::uint32_t siguienteAleatorioMinimo(std::uint32_t& estado);

// One rider's playback: the animation running, its time in ms, the loops it completed and the animations queued
// after it.
class CReproductorAnimacion {
public:
    // What a choice did.
    enum class Eleccion { Igual, Ruta, Fijada };

    int getActual() const { return actual_; }
    std::uint32_t getTiempo() const { return tiempo_; }
    int getVueltas() const { return vueltas_; }
    const std::deque<int>& getCola() const { return cola_; }

    // Animation i at a random phase: the state moves on once and the time is it modulo duracion (0 for a duration
    // of 0).
    void iniciar(int i, int duracion, std::uint32_t& estadoAleatorio);
    // Animation i at once: queue emptied, time and loops 0.
    void fijar(int i);
    // Aims at t: nothing when t is already the last animation queued (or the one running, with nothing queued);
    // otherwise the route from the running animation replaces the queue, or, without a route, fijar(t).
    Eleccion elegir(int t, const CGrafoTransiciones& grafo);
    // The clock for dt ms at the rider's speed (world units per ms; 1 is 36 km/h) held within the animation's
    // limits, over a body of duracion ms with numClaves keys at clavesPorSegundo. When the time reaches a loop's end
    // it goes round once; when the queue holds more and this frame lands in the first key of a loop after at least
    // one loop, the next animation starts (time and loops 0) and is returned. -1 otherwise.
    int avanzar(unsigned dt, float velocidad, const CVelocidadAnimacion& limites, int duracion,
        float clavesPorSegundo, std::uint32_t numClaves);

private:
    int actual_ = -1;
    std::uint32_t tiempo_ = 0;
    int vueltas_ = 0;
    std::deque<int> cola_;
};
