#pragma once
// Textured meshes. The CPU geometry (vertex arrays and parts, with bounds) is read from its record, copied into a
// device vertex buffer and then dropped; the placed mesh keeps its parts and the buffer, one texture and one indexed
// triangle list per part. Several meshes can share one buffer, each at its own first vertex.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/flujo.h"
#include "core/ptr_contado.h"
#include "core/vector3d.h"
#include "core/volumenes.h"
#include "engine/objeto3d.h"
#include "engine/registro3d.h"

class CLoteDibujo;

// The most vertices one buffer, and so one mesh, can hold, and the most indices of one draw: counts are 16-bit.
constexpr std::uint32_t kMaxVerticesBuffer = 65535;
constexpr std::uint32_t kMaxIndicesParte = 65535;

// One part: a texture and an indexed triangle list over vertices primerVertice .. primerVertice + numVertices - 1
// of the buffer, the indices counting from primerVertice. Copies share the index array.
struct CParteMalla {
    std::int32_t textura = 0; // in a file the material index; after the materials, a texture index or -1
    std::uint32_t inicio = 0;
    std::uint32_t fin = 0;
    std::uint32_t primerVertice = 0;
    std::uint32_t numVertices = 0;
    std::shared_ptr<const std::vector<std::uint16_t>> indices = std::make_shared<std::vector<std::uint16_t>>();

    std::uint16_t numIndices() const { return std::uint16_t(indices->size()); }
    const std::uint16_t* datosIndices() const { return indices->empty() ? nullptr : indices->data(); }
    // The part's record (length and body; the class id read by the caller). More indices than the record holds
    // fail.
    bool cargar(CFlujo* flujo, const CLectorRegistro* padre = nullptr);
    // Class id and record; false (nothing written) for more than 65,535 indices.
    bool guardar(CFlujo& flujo) const;
};

// Bounds as the records hold them: the box's eight corners, the sphere's radius, then its centre (28 floats).
bool leerLimites(CLectorRegistro& r, CCaja& caja, CEsfera& esfera);
void escribirLimites(CFlujo& flujo, const CCaja& caja, const CEsfera& esfera);

// Bounds of a geometry: the box of eight corners, the sphere.
class CGeometria {
public:
    CGeometria() = default;
    virtual ~CGeometria() = default;

    virtual void vaciar() { limitesValidos_ = false; }
    // The bounds record (length and body).
    virtual bool cargar(CFlujo* flujo, const CLectorRegistro* padre = nullptr);
    virtual void reasignarTextura(std::int32_t anterior, std::int32_t nueva) = 0;
    virtual void setTexturaTodas(std::int32_t textura) = 0;
    virtual CIdClase getTipo() const { return ID_GEOMETRIA; }
    virtual bool validar() const { return false; }
    virtual std::uint32_t getNumVertices() const { return 0; }
    virtual std::uint32_t getTotalRango() const { return 0; }
    virtual const CVector3D* getVertice(std::uint32_t i) const;
    // Class id and record.
    virtual bool guardar(CFlujo& flujo);
    virtual void actualizarLimites();

    const CCaja& getCaja()
    {
        actualizarLimites();
        return caja_;
    }
    const CEsfera& getEsfera()
    {
        actualizarLimites();
        return esfera_;
    }
    bool limitesValidos() const { return limitesValidos_; }

protected:
    CCaja caja_;
    CEsfera esfera_;
    bool limitesValidos_ = false;
};

struct CColorVertice {
    float r = 1.0f, g = 1.0f, b = 1.0f;
};
struct CCoordTextura {
    float u = 0.0f, v = 0.0f;
};

// Vertex arrays (positions; texture coordinates, normals and colours each present or not) and parts. Copies share
// the arrays.
class CGeometriaMalla : public CGeometria {
public:
    void vaciar() override;
    // The geometry's record (length and body). Counts past what the record holds fail before anything is kept.
    bool cargar(CFlujo* flujo, const CLectorRegistro* padre = nullptr) override;
    void reasignarTextura(std::int32_t anterior, std::int32_t nueva) override;
    void setTexturaTodas(std::int32_t textura) override;
    CIdClase getTipo() const override { return ID_GEOMETRIA_MALLA; }
    // Vertices (at most 65,535), at least one part, and every part's range and indices inside the vertices.
    bool validar() const override;
    std::uint32_t getNumVertices() const override { return numVertices_; }
    std::uint32_t getTotalRango() const override;
    const CVector3D* getVertice(std::uint32_t i) const override;
    // False (nothing written) for arrays of another length than the positions' or a part of too many indices.
    bool guardar(CFlujo& flujo) override;
    // Box from the vertices' extremes; radius the farthest vertex from the origin; centre kept.
    void actualizarLimites() override;

    bool tieneNormales() const { return normales_ != nullptr; }
    bool tieneColores() const { return colores_ != nullptr; }
    bool tieneCoordenadas() const { return coordenadas_ != nullptr; }
    std::size_t getNumPartes() const { return partes_.size(); }
    const CParteMalla& getParte(std::size_t i) const { return partes_[i]; }
    const std::vector<CParteMalla>& getPartes() const { return partes_; }

    // For the authoring tools: the arrays (each of the positions' length, or null for none) and the parts.
    void setVertices(std::vector<CVector3D> posiciones, std::vector<CCoordTextura> coordenadas,
        std::vector<CVector3D> normales, std::vector<CColorVertice> colores);
    void agregarParte(const CParteMalla& parte) { partes_.push_back(parte); }
    const std::vector<CVector3D>* getPosiciones() const { return posiciones_.get(); }
    const std::vector<CCoordTextura>* getCoordenadas() const { return coordenadas_.get(); }
    const std::vector<CVector3D>* getNormales() const { return normales_.get(); }
    const std::vector<CColorVertice>* getColores() const { return colores_.get(); }
    // How many holders share the positions (for tests of sharing).
    long cuentaPosiciones() const { return posiciones_.use_count(); }

private:
    std::shared_ptr<std::vector<CVector3D>> posiciones_;
    std::shared_ptr<std::vector<CCoordTextura>> coordenadas_;
    std::shared_ptr<std::vector<CVector3D>> normales_;
    std::shared_ptr<std::vector<CColorVertice>> colores_;
    std::uint32_t numVertices_ = 0;
    std::vector<CParteMalla> partes_;
};

// The layout a geometry's vertices take in a device buffer: normals first (BUFFER_VERTICE_NORMAL), else colours
// (BUFFER_VERTICE_COLOR); -1 with neither, or without positions or texture coordinates.
int formatoBufferGeometria(const CGeometriaMalla& geometria);
// Writes the geometry's vertices in that layout into the vertices of a locked buffer.
void escribirVerticesGeometria(const CGeometriaMalla& geometria, int formato, void* destino);
// A device buffer of the geometry's vertices in its layout, filled; -1 when it has no layout, more than 65,535
// vertices, or the buffer cannot be made or locked.
int crearBufferGeometria(const CGeometriaMalla& geometria);

class CMalla3D : public CObjeto3D {
public:
    CMalla3D() = default;
    // A mesh copied after its buffer was built shares the buffer; before, it shares the geometry and builds its own.
    CMalla3D(const CMalla3D& otra);
    CMalla3D& operator=(const CMalla3D& otra);
    ~CMalla3D() override = default;

    void liberarAnimacion() override;
    // The mesh record: the object record, then the geometry record, which must pass validar.
    bool cargar(CFlujo* flujo, const CLectorRegistro* padre = nullptr) override;
    // False while the CPU geometry is gone (after the buffer was built).
    bool guardar(CFlujo& flujo) const override;
    CIdClase getTipo() const override { return ID_MALLA3D; }

    std::size_t getNumPartes() const { return partes_.size(); }
    std::int32_t getTexturaParte(std::size_t i) const { return partes_[i].textura; }
    void setTexturaParte(std::size_t i, std::int32_t textura) { partes_[i].textura = textura; }
    const CParteMalla& getParte(std::size_t i) const { return partes_[i]; }
    // The parts' vertex counts summed, each as 16 bits.
    std::uint32_t getNumVerticesTotal() const;
    bool tieneColores() const { return tieneColores_; }
    bool tieneNormales() const { return tieneNormales_; }
    int getBuffer() const { return buffer_; }
    bool bufferListo() const { return bufferListo_; }
    // The CPU geometry, until the buffer is built (null after).
    CGeometriaMalla* getGeometria() const { return geometria_.get(); }
    int getCuentaGeometria() const { return geometria_.getCuenta(); }
    // Takes this geometry (the authoring tools), its parts and formats.
    void setGeometria(CGeometriaMalla* geometria);

    // Builds the mesh's own buffer and drops the CPU geometry.
    bool prepararGeometria();
    // Writes the vertices into a buffer of the same layout from vertex offset (its low 16 bits) on; false when the
    // buffer's layout differs, the vertices do not fit, or the mesh has no layout.
    bool escribirEnBuffer(int buffer, std::uint32_t offset) const;
    // escribirEnBuffer; on success the mesh draws from that buffer, every part's first vertex moved by offset.
    bool usarBufferCompartido(int buffer, std::uint32_t offset);

    // World transform, then each part: its texture on stage 0 and one indexed draw.
    void dibujar();
    void dibujarParte(std::size_t i, bool conTransformacion);
    // Part i, or every part, into a batch under the world matrix instead of drawn now (vertices read back from the
    // buffer); a part the batch refuses is left out, as a draw would leave it.
    void agregarParte(CLoteDibujo& lote, std::size_t i);
    void agregar(CLoteDibujo& lote);
    // Draws unless the view test says the mesh lies outside the camera's view.
    void dibujarSiVisible(CCamaraBase* camara);

private:
    void copiarDe(const CMalla3D& otra);

    CPtrContado<CGeometriaMalla> geometria_;
    bool tieneColores_ = false;
    bool tieneNormales_ = false;
    int buffer_ = -1;
    bool bufferListo_ = false;
    std::vector<CParteMalla> partes_;
};
