#pragma once
// The riders' vertex-animated bodies. Every animation is a run of complete vertex frames (the keyframes); the drawn
// pose blends two consecutive frames into a device vertex buffer each time the model is drawn. The levels of detail
// of a body are ranges of its vertices kept in a process-wide table of model resources, found by the model's name.
// Keyframes and the vertex buffer are shared by every rider that copies one model.
#include <cstdint>
#include <string>
#include <vector>

#include "core/flujo.h"
#include "core/ptr_contado.h"
#include "core/volumenes.h"
#include "engine/malla3d.h"
#include "engine/objeto3d.h"
#include "engine/registro3d.h"

// The playback speeds of one rider animation, in km/h: the rider's speed at which it plays at its own rate, and the
// limits the rider's speed is held to.
class CVelocidadAnimacion {
public:
    void setVelocidad(float v) { Velocidad = v; }
    void setMaxVelocidad(float v) { MaxVelocidad = v; }
    void setMinVelocidad(float v) { MinVelocidad = v; }

    float Velocidad = 30.0f;
    float MaxVelocidad = 70.0f;
    float MinVelocidad = 6.0f;
};

// One model of the table: a name and its levels of detail (level 0 first), each a range of the body's vertices
// with its triangles. Copies share the levels' index arrays.
class CRecursoModelo3D {
public:
    // The record's length and body (the class id read by the caller). A name over 255 characters or a level of
    // another class id ends the load with false; a level that fails is left out and the load answers false.
    bool cargar(CFlujo* flujo, const CLectorRegistro* padre = nullptr);
    // Class id and record; false (the stream's contents undefined) for a level that cannot be written.
    bool guardar(CFlujo& flujo) const;

    bool tieneNombre(const char* nombre) const;
    bool mismoNombre(const CRecursoModelo3D& otro) const { return tieneNombre(otro.nombre_.c_str()); }
    const char* getNombre() const { return nombre_.c_str(); }
    // False for a name over 255 characters (the name is then unchanged).
    bool setNombre(const char* nombre);

    int getNumLODs() const { return int(niveles_.size()); }
    // Level i, or null outside 0..getNumLODs() - 1.
    CParteMalla* getLOD(int i);
    const CParteMalla* getLOD(int i) const;
    void agregarLOD(const CParteMalla& nivel) { niveles_.push_back(nivel); }

private:
    std::vector<CParteMalla> niveles_;
    std::string nombre_;
};

// The process-wide list of model resources. Loads add to it; a record whose name is already present is skipped.
class CTablaRecursos3D {
public:
    // Reads carpeta + fichero through the file layer. False for a missing file, a wrong file id or a record of
    // another class id (the records before it stay), and for a record that does not load (the others are still
    // read and kept).
    bool cargar(const char* carpeta, const char* fichero);
    // The same from a stream already open.
    bool cargar(CFlujo& flujo);

    int getNumRecursos() const { return int(recursos_.size()); }
    // Record i, or null outside the list.
    CRecursoModelo3D* getRecurso(int i);
    // The first record of that name without regard to case; -1 for none.
    int buscar(const char* nombre) const;
    // Appends a copy unless a record of that name is there already; false then.
    bool agregar(const CRecursoModelo3D& recurso);

private:
    std::vector<CRecursoModelo3D> recursos_;
};

// The table, made empty on first use; liberarTablaRecursos3D destroys every record and the table.
CTablaRecursos3D* getTablaRecursos3D();
void liberarTablaRecursos3D();

// Writes a model table file: its id, a word 0, the count and the records. False (the stream's contents undefined)
// when a record cannot be written.
bool guardarFicheroModelos(CFlujo& flujo, const std::vector<CRecursoModelo3D>& recursos);

// The vertex keyframes of one animation: one complete mesh per frame at a frame rate, the parts read with them
// (dropped once the model has taken its texture from them) and the bounds over every frame.
class CAnimacionVertices {
public:
    // The record's length and body (the class id read by the caller). A frame or part of another class id, or a
    // part that fails, ends the load with false; a frame whose own record fails inside is kept as it came out.
    bool cargar(CFlujo* flujo, const CLectorRegistro* padre = nullptr);
    // Class id and record; false (the stream's contents undefined) for a frame or part that cannot be written.
    bool guardar(CFlujo& flujo);

    int getNumFotogramas() const { return int(fotogramas_.size()); }
    CGeometriaMalla* getFotograma(int i) { return &fotogramas_[std::size_t(i)]; }
    const CGeometriaMalla* getFotograma(int i) const { return &fotogramas_[std::size_t(i)]; }
    // Frame i's positions (null when it has none).
    const std::vector<CVector3D>* getPosiciones(int i) const { return fotogramas_[std::size_t(i)].getPosiciones(); }
    float getFotogramasPorSegundo() const { return fotogramasPorSegundo_; }
    // The bounds over every frame, worked out again when they are out of date.
    const CCaja& getCaja();
    const CEsfera& getEsfera();
    std::int32_t getTextura() const { return textura_; }
    void setTextura(std::int32_t textura) { textura_ = textura; }
    std::size_t getNumPartes() const { return partes_.size(); }
    // The texture becomes the first part's, and the parts go.
    void soltarPartes();

    // For the authoring tools.
    void setFotogramasPorSegundo(float fps) { fotogramasPorSegundo_ = fps; }
    void agregarFotograma(const CGeometriaMalla& fotograma);
    void agregarParte(const CParteMalla& parte) { partes_.push_back(parte); }

private:
    void actualizarLimites();

    float fotogramasPorSegundo_ = 30.0f;
    std::vector<CGeometriaMalla> fotogramas_;
    std::vector<CParteMalla> partes_;
    std::int32_t textura_ = -1;
    CCaja caja_;
    CEsfera esfera_;
    bool limitesValidos_ = false;
};

// A rider's body: a placed object joined to a model of the table (by its own name), a level of detail, shared
// keyframes and a texture. Its track's keys pace the frames; drawing blends the two frames around its time into
// its device buffer.
class CModeloAnimado3D : public CObjeto3D {
public:
    CModeloAnimado3D() = default;
    CModeloAnimado3D(const CModeloAnimado3D& otro);
    // The base's assignment, then the buffer, model, texture and level, and the other's keyframes shared.
    CModeloAnimado3D& operator=(const CModeloAnimado3D& otro);
    ~CModeloAnimado3D() override = default;

    // The base's, then the keyframes dropped; buffer, model and texture -1, level 0. The buffer itself stays.
    void liberarAnimacion() override;
    // The model record: the object record, then the keyframes record. It fails for keyframes that are not as many
    // as the track's keys, frames that differ in vertex count, a first frame that makes no device buffer, a name
    // that is not in the model table, or levels of that model that reach past the frames' vertices.
    bool cargar(CFlujo* flujo, const CLectorRegistro* padre = nullptr) override;
    // Class id and record; false without keyframes.
    bool guardar(CFlujo& flujo) const override;
    CIdClase getTipo() const override { return ID_MODELO_ANIMADO3D; }
    // The base's, then, from another model, its buffer and keyframes.
    void compartirAnimacion(const CObjeto3D& otro) override;

    std::int32_t getTextura() const { return textura_; }
    void setTextura(std::int32_t textura) { textura_ = textura; }
    // The levels of its model in the table (0 when the model is not there).
    int getNumLODs() const;
    void setLOD(int nivel) { nivelDetalle_ = nivel; }
    int getLOD() const { return nivelDetalle_; }
    int getBuffer() const { return buffer_; }
    int getRecurso() const { return recurso_; }
    CAnimacionVertices* getAnimacion() const { return animacion_.get(); }
    int getCuentaAnimacion() const { return animacion_.getCuenta(); }
    // Takes these keyframes as its own (count 1), dropping the old ones: for the authoring tools.
    void setAnimacion(CAnimacionVertices* animacion) { animacion_ = CPtrContado<CAnimacionVertices>(animacion); }

    // The frames around the current time: i, the next one j (frame 0 after the last when the track loops, else the
    // last again) and the blend u from i to j. False without frames.
    bool getFotogramas(int& i, int& j, float& u) const;
    // World transform, the blended positions of the current level written into the buffer, the texture on stage
    // 0, and one indexed draw. Nothing when the first frame has no vertex colours, nor for a level or model that is
    // not in the table.
    void dibujarAnimado();
    // The same pose into a batch under the world matrix instead (the buffer only read), with the texture.
    void agregarAnimado(CLoteDibujo& lote);

private:
    // The current level's vertices in the two frames about the current time, blended at u.
    struct PoseActual {
        const CParteMalla* nivel = nullptr;
        const std::vector<CVector3D>* pi = nullptr;
        const std::vector<CVector3D>* pj = nullptr;
        float u = 0.0f;
        std::uint32_t primero = 0, n = 0;
        bool completa = false; // the first frame has vertex colours and both frames hold the level's vertices
        CVector3D posicion(std::uint32_t v) const { return (*pi)[primero + v] * (1.0f - u) + (*pj)[primero + v] * u; }
    };
    // False for a level or model that is not in the table, or without frames; else the pose, complete or not.
    bool poseActual(PoseActual& pose) const;

    CPtrContado<CAnimacionVertices> animacion_;
    int buffer_ = -1;
    int recurso_ = -1;
    std::int32_t textura_ = -1;
    int nivelDetalle_ = 0;
};
