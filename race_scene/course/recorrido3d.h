#pragma once
// The 3D course of a stage: terrain pieces on a grid of cells, the road cut into segments, the checkpoints, the
// initial heading and the sky, read from a binary course (".bin") or a text course script (".dat"). The race AI,
// the cameras and the HUD read the road model; the pieces near the camera are the visible set.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/flujo.h"
#include "race_scene/course/pieza_recorrido.h"
#include "race_scene/course/recursos_recorrido.h"
#include "race_scene/course/tipos_recorrido.h"

class CNodoPropiedades;

// The contents of a binary course file, for its writer.
struct RecorridoFichero {
    struct Parte {
        int id = 0;
        std::vector<int> texturas;
    };
    struct Objeto {
        int id = 0;
        CVector3D posicion;
        CVector3D rotacion; // degrees
        std::vector<int> texturas; // one per mesh of the object's geometry
    };
    struct Pieza {
        int x = 0, z = 0, altura = 0;
        float angulo = 0.0f;
        int carretera = 0;
        int invertida = 0;
        int textura = -1;
        Parte partes[2];
        std::vector<Objeto> objetos;
    };
    struct Meta {
        int tipo = 0, terreno = 0, punto = 0;
    };
    std::string cielo;
    float orientacion = 0.0f; // degrees
    int terrenoInicial = 0;
    std::vector<Pieza> piezas;
    std::vector<Meta> metas;
};
void escribirRecorridoBinario(CFlujo& flujo, const RecorridoFichero& recorrido);

class CRecorrido3D {
public:
    // The shared tables' and folders' paths, under the file layer.
    static constexpr const char* kRutaPiezasBin = "scripts/piezas/piezas.bin";
    static constexpr const char* kRutaPiezasDat = "scripts/piezas/piezas.dat";
    static constexpr const char* kRutaTexturas = "scripts/piezas/texturas.bin";
    static constexpr const char* kRutaPublicidad = "scripts/piezas/publicidad.sb";
    static constexpr const char* kCarpetaGeometria = "gfx/geometria/";
    // The furthest cell from the origin a piece may stand in, either way.
    static constexpr int kMaxCelda = 100000;
    // The furthest height step from 0 a piece may stand at, either way: 16,000,000 units, where a float still holds
    // a road point to the unit; beyond 2^24 units it rounds by 2 and more, and consecutive roads no longer meet.
    static constexpr int kMaxAltura = 20000;
    static constexpr int kMaxTerrenos = 10000;
    static constexpr int kMaxPuntosRecorrido = 1 << 28;

    struct TexturaUsada {
        int textura = -1;
        int usos = 0;
        int primerTerreno = 0;
        int ultimoTerreno = 0;
        bool marca = false; // made resident with mipmaps and filtering
    };

    // By the extension (upper-cased): "BIN" binary course, "DAT" text course script; anything else, a file that
    // does not open or a reading that fails is false, with getError() saying why.
    bool cargar(const char* fichero, bool objetos, CRecursosRecorrido& recursos);
    bool leerBinario(CFlujo& flujo, bool objetos, CRecursosRecorrido& recursos);
    bool leerTexto(const CNodoPropiedades& raiz, bool objetos, CRecursosRecorrido& recursos);
    // Frees everything; each texture reference the readings took goes back through the resources they used.
    void liberar(CRecursosRecorrido& recursos);

    const std::string& getError() const { return error_; }
    int getNumTerrenos() const { return static_cast<int>(terrenos_.size()); }
    const CPiezaRecorrido& getTerreno(int i) const { return terrenos_[std::size_t(i)]; }
    int getTerrenoInicial() const { return terrenoInicial_; }
    float getOrientacionInicial() const { return orientacionInicial_; }
    int getNumSegmentos() const { return static_cast<int>(segmentos_.size()); }
    // Null outside 0 .. count - 1.
    const SegmentoCarretera* getSegmento(int i) const;
    const std::vector<SegmentoCarretera>& getSegmentos() const { return segmentos_; }
    const std::vector<MetaRecorrido>& getMetas() const { return metas_; }
    // What the piece of a segment holds: null, 0 or slope code 0 for a segment, mesh or part that does not exist.
    int getNumMallasObjetos(int segmento) const;
    const MallaPieza* getMallaObjeto(int segmento, int malla) const;
    int getNumMallasTerreno(int segmento) const;
    const MallaPieza* getMallaTerreno(int segmento, int malla) const;
    const MallaPieza* getMallaPrincipal(int segmento) const; // null when the piece has no main mesh
    int getPendienteTerreno(int segmento, int parte) const;
    // A texture id that names no texture, a texture that did not load or a list longer than its mesh's parts: the
    // reading goes on with no texture in those slots and says so here.
    bool getAvisoTexturas() const { return avisoTexturas_; }
    int getNumPuntos() const { return numPuntos_; }
    const std::string& getCielo() const { return cielo_; }
    bool tieneCielo() const { return conCielo_; }
    const std::vector<TexturaUsada>& getTexturasUsadas() const { return texturasUsadas_; }
    int getAnchoRejilla() const { return anchoRejilla_; }
    int getAltoRejilla() const { return altoRejilla_; }
    int getZMinRejilla() const { return zMinRejilla_; }
    // The piece that stands in a cell (the lower index when two share it); -1 for none.
    int buscarCelda(int x, int z) const;

    // The nearest cell of a coordinate, halves away from zero.
    static int celdaDe(float coordenada);
    // Finds the camera's piece (kept when the camera is over no piece) and rebuilds the visible pieces (it and
    // each neighbour the test accepts, in neighbour order) and their segments.
    void update(const CVector3D& camara, const std::function<bool(int terreno)>& visible);
    int getTerrenoActual() const { return terrenoActual_; }
    const std::vector<int>& getTerrenosVisibles() const { return terrenosVisibles_; }
    const std::vector<int>& getSegmentosVisibles() const { return segmentosVisibles_; }

    // Road points; false (out untouched) for a point whose segment does not exist.
    bool getPosicionPunto(const PuntoCarretera& p, CVector3D& posicion) const;
    bool getOrientacionPunto(const PuntoCarretera& p, CVector3D& angulos) const;
    PuntoCarretera avanzarPunto(const PuntoCarretera& p) const;
    bool getPosicionMeta(PuntoCarretera& p, int meta) const;

private:
    friend class LectorRecorrido;
    bool fallar(std::string error);
    void agregarSegmentos(int terreno, const std::vector<SegmentoFichero>& leidos, bool invertida);
    bool calcularDatos();
    bool resolverMeta(MetaRecorrido& meta, int terreno, int punto);
    // A race starts at the first checkpoint and ends at the last: a course needs two, the last past the first.
    bool comprobarSalidaYLlegada();
    const CPiezaRecorrido* piezaDeSegmento(int segmento) const;
    // The sky named in cielo_; one that does not load is reported and the course has none.
    void cargarCielo(CRecursosRecorrido& recursos);
    // Loads a texture through the resources and counts the reference taken.
    int tomarTextura(CRecursosRecorrido& recursos, const std::string& nombre);

    std::vector<CPiezaRecorrido> terrenos_;
    int terrenoInicial_ = 0;
    float orientacionInicial_ = 0.0f;
    std::vector<SegmentoCarretera> segmentos_;
    std::string cielo_;
    bool conCielo_ = false;
    std::vector<int> terrenosVisibles_;
    std::vector<int> segmentosVisibles_;
    std::vector<MetaRecorrido> metas_;
    int numPuntos_ = 0;
    int anchoRejilla_ = 0;
    int altoRejilla_ = 0;
    int zMinRejilla_ = 0;
    std::vector<std::map<int, int>> filasRejilla_;
    int terrenoActual_ = 0;
    std::vector<TexturaUsada> texturasUsadas_;
    std::map<int, int> referencias_; // texture -> references taken
    bool avisoTexturas_ = false;
    std::string error_;
};
