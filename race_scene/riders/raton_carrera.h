#pragma once
// The race mouse: clicks in the 3D race view select riders. A selection acts on the release of the left button; a
// plain click makes the rider nearest the camera under the cursor the whole selection (or empties it on open
// ground), a Ctrl+click appends him, or takes him out when he is in it already. It also keeps the HUD's selected
// checkpoint and followed group.
#include <vector>

class CCamaraBase;
class CClienteEntrada;

// Who answers which riders lie under a screen point: their numbers appended, nearest the camera first.
class CBuscadorCiclistas {
public:
    virtual ~CBuscadorCiclistas() = default;
    virtual void buscarCiclistas(std::vector<int>& lista, CCamaraBase* camara, int x, int y) = 0;
};

class CRatonCarrera {
public:

    // Made on first use with a client of the input device (none when there is no device: it then reads nothing).
    static CRatonCarrera* getInstancia();
    static bool existe();
    // Gives the client back and frees the mouse.
    static void liberarInstancia();

    ~CRatonCarrera();
    CRatonCarrera(const CRatonCarrera&) = delete;
    CRatonCarrera& operator=(const CRatonCarrera&) = delete;

    // One frame with the race camera: every press and release since the last frame, in order; nothing when the
    // mouse cannot be read (another client holds it).
    void actualizar(CCamaraBase* camara);
    // Clicks made while the race view does not read the mouse (paused) are not picked later.
    void olvidarClics();

    void seleccionar(int ciclista);
    void limpiarSeleccion() { seleccion_.clear(); }
    int numSeleccionados() const { return int(seleccion_.size()); }
    // Rider number i of the selection; -1 outside it.
    int getSeleccionado(int i) const;
    const std::vector<int>& getSeleccion() const { return seleccion_; }

    void setMetaSeleccionada(int meta) { metaSeleccionada_ = meta; }
    int getMetaSeleccionada() const { return metaSeleccionada_; }
    void setGrupo(int grupo) { grupoSeguido_ = grupo; }
    int getGrupo() const { return grupoSeguido_; }
    bool getPulsado() const { return pulsado_; }
    CClienteEntrada* getCliente() const { return cliente_; }

    // Where clicks are picked; the rider-model manager unless set (null: back to it).
    static void setBuscador(CBuscadorCiclistas* buscador);

private:
    CRatonCarrera();
    // The nearest rider under the cursor, or -1.
    int elegir(CCamaraBase* camara, int x, int y) const;
    // Ctrl and the cursor as they were at the release.
    void soltar(CCamaraBase* camara, bool control, int x, int y);

    std::vector<int> seleccion_;
    int metaSeleccionada_ = -1;
    int grupoSeguido_ = -1;
    CClienteEntrada* cliente_ = nullptr;
    bool pulsado_ = false;
};
