#pragma once
// The text list: a vertical list of text rows, each a child label owned by the list, scrolled by a first shown
// row and selectable in one of four modes. The list lays its rows out, keeps the selection and turns its rows'
// mouse events into list events; it changes no selection on them itself (the multi-column list or the screen does).
#include <cstdint>
#include <string>
#include <vector>

#include "gui/param_controles.h"

class Texto;

// Selection modes.
constexpr int SEL_NINGUNA = 0;
constexpr int SEL_UNA_NINGUNA = 1;
constexpr int SEL_SIEMPRE_UNA = 2;
constexpr int SEL_MULTIPLE = 3;

// List events: {code, list, row index, row value}.
constexpr int EV_FILA_SOLTADA = 106;
constexpr int EV_FILAS_VISIBLES = 119; // the row index word carries the shown count
constexpr int EV_FILA_ENTRAR = 121;
constexpr int EV_FILA_DOBLE_CLIC = 122;
constexpr int EV_FILA_PULSADA = 124;
constexpr int EV_FILA_SALIR = 126;

// Keywords of the script keys shared with the multi-column list.
int leerTipoSeleccion(const char* valor);
int leerEfectoLista(const char* valor);
int leerCentradoLista(const char* valor);
// The font of that file, else "Ocr10.dat"; -1 without a font table.
int cargarFuenteLista(const char* fichero);

class ListaTextos : public CControl {
public:
    ListaTextos(CGrupoControles* grupo, CControl* padre);
    ListaTextos(CGrupoControles* grupo, CControl* padre, const CParamListaTextos& param);
    ~ListaTextos() override;

    void dibujar() override;
    void cargar(CNodoPropiedades* seccion) override;
    void alEntrarRaton(CEventoControl* e) override;
    void alSalirRaton(CEventoControl* e) override;
    void alPulsar(CEventoControl* e) override;
    void alSoltar(CEventoControl* e) override;
    void alDobleClic(CEventoControl* e) override;
    void alMostrar(CEventoControl* e) override;

    // Row operations: unless said otherwise a row at or past the end means the last row, and nothing happens on
    // an empty list.
    void agregarFila(const char* texto);
    // Before row r; r at or past the end appends; a negative r does nothing.
    void insertarFila(const char* texto, int r);
    // A negative r means the last row too.
    void setTextoFila(const char* texto, int r);
    void setTextoFila(const char* texto, int r, int valor);
    void setIconoFila(const CInfoImagen& icono, int r);
    void setIconoFila(const CInfoImagen& icono, int r, int valor);
    // Empty text and 0 for a negative r or an empty list.
    const char* getTextoFila(int r) const;
    int getValorFila(int r) const;
    int getAltoFila(int r) const;
    void setAltoFila(int r, int alto);
    int getNumFilas() const { return int(filas_.size()); }
    void quitarUltimaFila();
    // r out of range: nothing.
    void quitarFila(int r);
    void vaciar();
    void setPrimeraFila(int r);
    int getPrimeraFila() const { return primera_; }
    int getNumFilasVisibles() const { return visibles_; }

    void seleccionar(int r);
    void seleccionarSolo(int r);
    void alternarSeleccion(int r);
    void deseleccionarTodo();
    int getNumSeleccionadas() const;
    // 0 when i is not below the count: callers compare with getNumSeleccionadas first.
    int getSeleccionada(int i) const;
    void marcarFila(int r, bool encima);
    bool filaSeleccionada(int r) const;

    int getTipoSel() const { return tipoSel_; }
    int getCentrado() const { return centrado_; }
    int getInterlineado() const { return intl_; }
    int getFuente() const { return fuente_; }
    int getEfAct() const { return efAct_; }
    std::uint32_t getColRep() const { return colRep_; }
    int getAltoUsado() const { return usado_; }
    Texto* getFila(int r) const { return r >= 0 && r < getNumFilas() ? filas_[std::size_t(r)] : nullptr; }

private:
    // r mapped as the row operations take it: -1 when there is no such row.
    int filaOperacion(int r) const;
    int indiceFila(const CControl* control) const;
    Texto* crearFila(const char* texto, int y);
    std::uint32_t flagsFila() const;
    void maquetar();
    int colocarFilas();
    bool cabe(int alto) const;
    // usado + alto + intl, saturated.
    int sumar(int usado, std::int64_t alto) const;
    void reconstruirCache() const;
    void enviarFila(int codigo, int r);
    void destruirFila(Texto* fila);
    // A text with line breaks makes its row as tall as the text.
    void ajustarAltoTexto(Texto* fila);

    std::vector<Texto*> filas_;
    mutable std::vector<int> seleccionadas_;
    mutable bool cacheValida_ = false;
    int primera_ = 0;
    int usado_ = 0;
    int intl_ = 0;
    int fuente_ = -1;
    int efAct_ = EFECTO_NINGUNO;
    int efSel_ = EFECTO_NINGUNO;
    std::uint32_t colRep_ = 0xFFFFFFFF;
    std::uint32_t colAct_ = 0xFFFF0000;
    std::uint32_t colAct2_ = 0xFF000000;
    std::uint32_t colSel_ = 0xFFFFFFFF;
    std::uint32_t colSel2_ = 0xFF000000;
    int extra_[4] = {0, 0, 0, 0};
    int visibles_ = 0;
    bool cambioVisibles_ = false;
    int centrado_ = 3;
    int tipoSel_ = SEL_MULTIPLE;
    CSonido* sonido_ = nullptr;
    // Showing the list shows its rows after its own handler ran; the draw pass lays them out again.
    bool remaquetar_ = false;
};

CControl* crearListaTextos(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre);
ListaTextos* crearListaTextosParam(const CParamListaTextos& param, CGrupoControles* grupo, CControl* padre);
