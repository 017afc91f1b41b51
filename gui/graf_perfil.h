#pragma once
// The altitude-profile graph: a silhouette of altitude over distance textured from top to bottom with one image,
// with text and picture labels pinned to distances along it. The profile is kept in distance and altitude units
// and turned into screen polygons here, so new scales, a resize or a move redraw the same profile.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/dispositivo_render.h"
#include "gui/param_controles.h"

class CNodoPropiedades;

// Where a label sits vertically.
constexpr int MODO_ETIQUETA_FONDO = 0; // at the bottom edge
constexpr int MODO_ETIQUETA_PERFIL = 1; // on the profile line; any other value: at the top edge

class GrafPerfil : public CControl {
public:
    // One segment's fan: the rectangle under its lower end, then the triangle of the slope.
    using Banda = std::array<VERTICE_TL, 5>;

    struct Punto {
        int distancia = 0;
        int altitud = 0;
    };

    struct Desplazamiento {
        int dx = 0;
        int dy = 0;
    };

    struct Etiqueta {
        int modo = MODO_ETIQUETA_PERFIL;
        int distancia = 0;
        int dx = 0;
        int dy = 0;
        CControl* control = nullptr;
        std::shared_ptr<const bool> vivo;
        int estado = 0;
        // One per state; entry 0 is the offset given at creation.
        std::vector<Desplazamiento> estados;
    };

    GrafPerfil(CGrupoControles* grupo, CControl* padre);
    GrafPerfil(CGrupoControles* grupo, CControl* padre, const CParamGrafPerfil& param);

    void dibujar() override;
    // "img": the gradient image, under the GUI's texture folder.
    void cargar(CNodoPropiedades* seccion) override;
    void alMover(CEventoControl* e) override;
    void alCambiarTamano(CEventoControl* e) override;

    // Appends a point; from the second on, each adds the band of the segment from the one before.
    void agregarPunto(int distancia, int altitud);
    void setEscalas(int rangoDistancia, int altitudMinima, int altitudMaxima);
    // On the line of the last segment holding the distance; 0 outside the profile.
    int getAltitud(int distancia) const;
    // A text centred on its distance, staggered clear of the texts added before it. Its index.
    int agregarTexto(const char* texto, const char* fuente, int distancia, int modo, int dx, int dy);
    // The piece (x, y, ancho, alto) of an image file. Its index.
    int agregarIcono(const char* fichero, int ancho, int alto, int x, int y, int distancia, int modo, int dx, int dy);
    // A further state of a picture label: one more still frame of its picture, with its own offset.
    void agregarEstadoIcono(int etiqueta, const char* fichero, int ancho, int alto, int x, int y, int dx, int dy);
    void setEstadoIcono(int etiqueta, int estado);
    void moverEtiqueta(int etiqueta, int distancia);
    void setColorTexto(std::uint32_t color) { colorTexto_ = color; }
    void quitarUltimaEtiqueta();
    void borrar();
    int getNumEtiquetas() const { return int(etiquetas_.size()); }

    const std::vector<Banda>& getBandas() const { return bandas_; }
    const std::vector<Punto>& getPuntos() const { return puntos_; }
    const std::vector<Etiqueta>& getEtiquetas() const { return etiquetas_; }
    const std::vector<int>& getPila() const { return pila_; }
    int getRangoDistancia() const { return rangoDistancia_; }
    int getAltitudMinima() const { return altitudMinima_; }
    int getAltitudMaxima() const { return altitudMaxima_; }
    int getImagen() const { return imagen_; }

private:
    bool escalasValidas() const;
    Banda banda(const Punto& p, const Punto& q) const;
    void reconstruir();
    void colocar(Etiqueta& e);
    void resolverSolapes();
    Etiqueta* etiqueta(int i);
    int agregarEtiqueta(Etiqueta e, bool texto);

    std::vector<Banda> bandas_;
    std::vector<Punto> puntos_;
    std::vector<Etiqueta> etiquetas_;
    // The text labels in the order added.
    std::vector<int> pila_;
    std::uint32_t colorTexto_ = 0xFFFFFFFF;
    int rangoDistancia_ = 100;
    int altitudMinima_ = 0;
    int altitudMaxima_ = 5000;
    int ultimaIzquierda_ = 0;
    int ultimoSuperior_ = 0;
    int imagen_ = -1;
};

CControl* crearGrafPerfil(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre);
GrafPerfil* crearGrafPerfilParam(const CParamGrafPerfil& param, CGrupoControles* grupo, CControl* padre);
