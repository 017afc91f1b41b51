#pragma once
// One rider on a bicycle in the 3D race: the animated body, five bike meshes per level of detail (head, frame,
// wheels, cranks), what travels with him (shadow, selection marker), and the state that places him on the road from
// the race AI's display data, plays his animation and answers picking rays. World units: one unit per ms is 36 km/h.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/rayo.h"
#include "core/vector3d.h"
#include "core/volumenes.h"
#include "engine/malla3d.h"
#include "engine/modelo_animado3d.h"
#include "race_ai/spine/instantanea_ciclista.h"
#include "race_ai/spine/trayectorias.h"
#include "race_scene/course/tipos_recorrido.h"
#include "race_scene/riders/biblioteca_animaciones.h"
#include "race_scene/riders/separacion_ciclistas.h"

class CCamaraBase;
class CLoteDibujo;
class CNodoGeometria;
class CRecorrido3D;

// The road grid the riders stand on: a point's position and angles, and the point after it along the road.
class CRejillaCiclistas {
public:
    virtual ~CRejillaCiclistas() = default;
    // False for a point the course lacks.
    virtual bool getPosicion(const PuntoCarretera& p, CVector3D& posicion) const = 0;
    virtual bool getOrientacion(const PuntoCarretera& p, CVector3D& angulos) const = 0;
    virtual PuntoCarretera siguiente(const PuntoCarretera& p) const = 0;
};

// The 3D course's road as that grid.
class CRejillaRecorrido : public CRejillaCiclistas {
public:
    explicit CRejillaRecorrido(const CRecorrido3D& recorrido) : recorrido_(recorrido) {}
    bool getPosicion(const PuntoCarretera& p, CVector3D& posicion) const override;
    bool getOrientacion(const PuntoCarretera& p, CVector3D& angulos) const override;
    PuntoCarretera siguiente(const PuntoCarretera& p) const override;

private:
    const CRecorrido3D& recorrido_;
};

// What travels with a rider besides his body and bike, each frame he is in view: his shadow, which follows the
// bicycle frame and his animation time, and his selection marker, which spins on while he is seen and is drawn over
// him when he is selected. The shadow goes into the batch of the shadows' pass.
class CAcompananteCiclista {
public:
    virtual ~CAcompananteCiclista() = default;
    // dt ms, the rider's animation time and the world matrix of his bicycle frame.
    virtual void seguir(unsigned dt, std::uint32_t tiempo, const CMatriz& cuadro) = 0;
    virtual void dibujarSombra(CLoteDibujo& lote) = 0;
    virtual void dibujarMarcador(const CVector3D& posicion, CCamaraBase* camara) = 0;
};

// A difference of two angles wrapped into -pi .. pi.
float diferenciaAngulo(float d);

class CCiclista3D {
public:
    // The levels from which the split frame, wheels and head stop being drawn, and the cranks.
    static constexpr int kNivelSinBielas = 1;
    static constexpr int kNivelSinDetalle = 4;
    // The last lane of the road (13 lanes).
    static constexpr int kUltimoCarril = 12;

    // One level of detail of the bicycle: five meshes shared with the level's geometry, and the square of the
    // distance up to which the level is used.
    struct Nivel {
        CMalla3D cabeza;
        CMalla3D cuadro;
        CMalla3D ruedaDelantera;
        CMalla3D ruedaTrasera;
        CMalla3D bielas;
        float distancia2 = 0.0f;
    };

    CCiclista3D();

    // Appends a level: the five meshes of the tree found by name ("Cabeza", "cuadro", "RuedaDel", "RuedaTras",
    // "Bielas", any case), each without its own view test, up to that distance. False (nothing appended) when the
    // tree lacks one.
    bool agregarNivel(const CNodoGeometria& arbol, float distancia);

    // Animation i of the library at a random phase, the state moving on once (at creation, i = 0).
    void setAnimacion(int i, std::uint32_t& estadoAleatorio);
    // Animation i at once: the queue emptied, time and loops 0, the body and parts showing it.
    void fijarAnimacion(int i);
    // The playback clock for dt ms at the rider's speed; a queued animation starts at the first key of a loop.
    void avanzarAnimacion(unsigned dt);
    // The choice for this snapshot, queued along the transition graph (Eleccion says what it did).
    CReproductorAnimacion::Eleccion elegirAnimacion(
        const CInstantaneaCiclista& instantanea, const TUmbralesEstado& umbrales, const CGrafoTransiciones& grafo);

    // A texture registered and made resident through the texture manager, on the frame mesh's part 0 of every level
    // but the last and on the body (setCamiseta), or on the head mesh's part 0 of the same levels (setCabeza).
    // False, and nothing changes, when the texture cannot be had.
    bool setCamiseta(const char* textura);
    bool setCabeza(const char* textura);
    void setAcompanante(std::unique_ptr<CAcompananteCiclista> acompanante) { acompanante_ = std::move(acompanante); }
    CAcompananteCiclista* getAcompanante() const { return acompanante_.get(); }

    // The frame's update: placed on the road, speed, animation clock, view test on the camera's side, top and
    // bottom planes, and, in view, level of detail, times and matrices of body, bike and companions. The lean comes
    // from the snapshot (getInclinacion). Nothing at dt 0.
    void actualizar(CCamaraBase& camara, const TPosicionDisplay& posicion, const CInstantaneaCiclista& instantanea,
        unsigned dt, const CRejillaCiclistas& rejilla);
    // The same with the lean given.
    void actualizar(CCamaraBase& camara, const TPosicionDisplay& posicion, float inclinacion, unsigned dt,
        const CRejillaCiclistas& rejilla);
    // The frame's update in the two halves between which the manager keeps riders apart: placed on the road (false,
    // nothing changed, off the course or at dt 0), then drawn that far off it (apartar), then the rest (completar).
    bool situar(const TPosicionDisplay& posicion, const CRejillaCiclistas& rejilla, unsigned dt);
    void apartar(const CVector3D& desplazamiento);
    void completar(CCamaraBase& camara, float inclinacion, unsigned dt);
    // The footprint of the rider on his bicycle, from the boxes of the first level's bicycle meshes and of the body
    // in their first pose; the default one for models without boxes.
    HuellaCiclista medirHuella();
    // The bilinear blend of the four grid points around the display position (headings along the road taken the
    // short way round). False, with nothing changed, for a position off the course.
    bool colocar(const TPosicionDisplay& posicion, const CRejillaCiclistas& rejilla);
    // The first level, but the last, whose distance lies beyond the camera's; the last otherwise.
    void elegirLOD(const CCamaraBase& camara);

    // The draw passes, each into its pass's batch, which draws every rider's parts together; each only while in
    // view, the marker (drawn at once) whatever.
    void dibujarCuerpo(CLoteDibujo& lote);
    void dibujarCabeza(CLoteDibujo& lote);
    void dibujarBicicleta(CLoteDibujo& lote);
    void dibujarSombra(CLoteDibujo& lote);
    void dibujarMarcador(CCamaraBase* camara);

    // The ray meets the sphere and then the bicycle's box (raised 50) or the rider's (raised 120), both turned by
    // the rider's angles. False while out of view.
    bool intersecta(const CRayo& rayo) const;
    float distanciaA(const CCamaraBase& camara) const;
    float getVelocidadKmh() const { return velocidad_ * 36.0f; }

    int idCiclista = -1;

    int getNumNiveles() const { return int(niveles_.size()); }
    const Nivel& getNivel(int i) const { return niveles_[std::size_t(i)]; }
    int getNivelActual() const { return nivel_; }
    const CModeloAnimado3D& getCuerpo() const { return cuerpo_; }
    const CVector3D& getPosicion() const { return posicion_; }
    // Where the road puts him, before the move that keeps him clear of other riders.
    const CVector3D& getPosicionRuta() const { return posicionRuta_; }
    const CVector3D& getOrientacion() const { return orientacion_; }
    const CEsfera& getEsfera() const { return esfera_; }
    bool esVisible() const { return visible_; }
    float getVelocidad() const { return velocidad_; }
    const CReproductorAnimacion& getReproductor() const { return reproductor_; }
    const CMatriz& getMatrizCuadro() const { return matrizCuadro_; }

private:
    // Entry i of the library on the body and every level's parts; nothing for an index the library lacks.
    void aplicarAnimacion(int i);
    bool ponerTextura(const char* textura, bool camiseta);
    // The view test on planes 2 to 5 of the camera's world set; a model the near plane would cut is out of view.
    bool enVista(CCamaraBase& camara) const;

    std::vector<Nivel> niveles_;
    CModeloAnimado3D cuerpo_;
    // The jersey set on the body, kept when the body takes another animation's model.
    std::int32_t texturaCuerpo_ = -1;
    int nivel_ = 0;
    CVector3D posicion_;
    // Where the road puts him, before any move that keeps him clear of other riders.
    CVector3D posicionRuta_;
    CVector3D orientacion_;
    CEsfera esfera_;
    CCajaOrientada cajaBici_;
    CCajaOrientada cajaCiclista_;
    bool visible_ = true;
    bool colocado_ = false;
    float velocidad_ = 0.0f;
    CReproductorAnimacion reproductor_;
    CMatriz matrizCuadro_;
    std::unique_ptr<CAcompananteCiclista> acompanante_;
};
