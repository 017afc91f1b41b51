#pragma once
// The race cameras of one 3D race: built from "scripts/cameras.sb", the current one stepped every frame under the
// race's time factor, an automatic switch between tracking cameras as the subject moves from one road segment to the
// next, the player's camera commands, and the per-stage camera segment file (".seg") that says which tracking camera
// may show which road segment.
//
// The segment file, little-endian, no header: int32 N (cameras written), then per camera in order int32 index
// (ignored when read), int32 n (the course's road segments for a tracking camera, 0 for a fixed one) and n uint16
// row masks (bit i: row i seen over the whole segment; all 13 rows is stored as 0xFFFF, the only valid value).
#include <memory>
#include <string>
#include <vector>

#include "core/script.h"
#include "frame/escucha_entrada.h"
#include "race_scene/cameras/camaras_carrera.h"

class CGestorCamaras {
public:
    static constexpr const char* kRutaScript = "scripts/cameras.sb";
    // The road points between samples of the line of sight when the player saves the segment file.
    static constexpr int kPasoGuardar = 4;
    // A new subject this far away or further (road points x 50), or on another segment, is jumped to.
    static constexpr int kDistanciaDeslizar = 5000;

    // False when a manager exists already (it is kept) or when loading fails.
    static bool crear(const CNodoScript& raiz);
    // Null when there is none.
    static CGestorCamaras* getInstancia();
    static void liberar();

    // Fixed (ID 1) and tracking (ID 2) cameras, the others skipped; "DefaultCamera" current; every camera reset.
    // False for a root without elements, and false with a message naming the script, the camera and the key when a
    // camera's values are refused (CCamaraSeguimiento::rechazo).
    bool cargar(const CNodoScript& raiz);
    // Why cargar failed, in English; empty after a load that worked.
    const std::string& getError() const { return error_; }
    void update(int dt, int factor);
    CCamaraCarrera* getCamaraActual();
    void moverConRaton(bool izquierdo, bool derecho, float dx, float dy);
    bool setFicheroSegmentos(const char* ruta);
    const std::string& getFicheroSegmentos() const { return ficheroSegmentos_; }
    // Computes every tracking camera's masks and writes the file whole in place of the old one, at the path the
    // file layer reads it from. False, with the old file untouched, when a camera cannot compute its masks, the
    // name is absolute or climbs out with "..", or the file cannot be written.
    bool guardarSegmentos(int paso);
    // Reads the file into the cameras; false when it does not open or ends early (the cameras read by then keep
    // their masks, the one cut short has none).
    bool cargarSegmentos();
    bool seleccionarCamara(int indice);
    bool siguienteCamara();
    bool anteriorCamara();
    // The current tracking camera follows a rider (1), a group (2) or a checkpoint (3).
    void setControlador(int tipo, int valor);

    int getActual() const { return actual_; }
    int getAnterior() const { return anterior_; }
    int getNumCamaras() const { return static_cast<int>(camaras_.size()); }
    CCamaraCarrera* getCamara(int i) const;
    // The camera as a tracking camera; null for a fixed one or an index outside the list.
    CCamaraSeguimiento* getSeguimiento(int i) const;

private:
    CGestorCamaras() = default;
    // The segment file's bytes for every camera; false when a tracking camera cannot compute its masks.
    bool calcularFichero(int paso, std::string& bytes);

    std::string ficheroSegmentos_;
    std::string error_;
    std::vector<std::unique_ptr<CCamaraCarrera>> camaras_;
    int actual_ = -1;
    int anterior_ = -1;
};

// The race's camera keys and mouse: Ctrl+S saves the segment file and reads it back; the mouse moves the current
// camera while a button is held or the cursor stands at a screen edge.
class CEscuchaCamaras : public CEscuchaEntrada {
public:
    static constexpr int kTeclaControl = 0x11;
    static constexpr int kTeclaS = 0x53;
    void procesarEntrada(CClienteEntrada* cliente) override;
};
