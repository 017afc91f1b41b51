#pragma once
// The text label: one text in a bitmap font laid out inside the control with one of nine alignments, optional word
// wrap and fitting of the control to the text, a hover colour or highlight, an icon instead of the text, and the
// blinking caret of the entry box.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/dispositivo_render.h"
#include "engine/fuente.h"
#include "gui/param_controles.h"

class Estatico;
class CNumeroDecimal;

// Event sent when a label is pressed.
constexpr int EV_TEXTO_PULSADO = 118;
// The caret blinks with this half period.
constexpr std::uint32_t kMsParpadeoCursor = 300;

class Texto : public CControl {
public:
    // Where one laid-out glyph sits, relative to the control's top-left.
    struct Colocado {
        int x = 0;
        int y = 0;
        int alto = 0;
        int ancho = 0;
        int glifo = -1; // index in the composed glyphs; -1 for a line break
        int vertice = 0;
    };

    Texto(CGrupoControles* grupo, CControl* padre);
    Texto(CGrupoControles* grupo, CControl* padre, const CParamTexto& param);
    ~Texto() override;

    void dibujar() override;
    void cargar(CNodoPropiedades* seccion) override;
    void alEntrarRaton(CEventoControl* e) override;
    void alSalirRaton(CEventoControl* e) override;
    void alPulsar(CEventoControl* e) override;
    void alTick(CEventoControl* e) override;
    void alCambiarTamano(CEventoControl* e) override;

    void setTexto(const char* texto);
    void asignarTexto();
    const char* getTexto() const { return texto_ ? texto_->c_str() : ""; }
    // The digits of the text (others skipped) as a decimal number, saturated at the largest int.
    int getEntero() const;
    void getNumeroDecimal(CNumeroDecimal& numero) const;
    void insertarTexto(const char* texto);
    void borrarAnterior();
    void moverCursorDerecha();
    void moverCursorIzquierda();
    void crearCursor();
    void setCursorActivo(bool activo);
    void setIcono(const CInfoImagen& info, int ajuste, int centrado);
    void setIcono(const CInfoImagen& info);
    void setEncima(bool encima) { encima_ = encima; }
    void setFuente(int fuente);
    void setColores(std::uint32_t colRep, std::uint32_t colAct);

    int getAjuste() const { return ajuste_; }
    int getCentrado() const { return centrado_; }
    int getFuente() const { return fuente_; }
    int getAnchoTexto() const { return anchoTexto_; }
    int getAltoTexto() const { return altoTexto_; }
    int getNumColocados() const { return numColocados_; }
    int getNumVertices() const { return numVertices_; }
    const std::vector<Colocado>& getColocados() const { return colocados_; }
    int getPosCursor() const { return posCursor_; }
    bool getCursorActivo() const { return cursorActivo_; }
    bool hayCursor() const { return hayCursor_; }
    std::uint32_t getColorCursor() const { return colorCursor_; }
    std::uint32_t getColorActual() const { return colorActual_; }
    bool getRomperLineas() const { return romperLineas_; }
    void setRomperLineas(bool romper) { romperLineas_ = romper; }
    Estatico* getIcono() const { return icono_; }

private:
    void maquetar(int ajuste, int centrado);
    void alinear(int centrado);
    void colorearVertices(std::uint32_t color);
    void quitarIcono();

    std::optional<std::string> texto_;
    int ajuste_ = AJUSTE_NO;
    int centrado_ = 3;
    float desplX_ = 0.0f;
    float desplY_ = 0.0f;
    int numColocados_ = 0;
    std::vector<CGlifo> glifos_;
    std::vector<Colocado> colocados_;
    std::vector<VERTICE_TL> vertices_;
    std::vector<int> texturasQuads_; // the texture of each quad of vertices_, set as it is drawn
    int anchoTexto_ = 0;
    int altoTexto_ = 0;
    int fuente_ = -1;
    int numVertices_ = 0;
    bool hayCursor_ = false;
    CGlifo glifoCursor_{};
    bool cursorActivo_ = false;
    int posCursor_ = 0;
    std::uint32_t colorCursor_ = 0xFFFFFFFF;
    std::uint32_t colorActual_ = 0xFFFFFFFF;
    std::uint32_t colRep_ = 0xFFFFFFFF;
    std::uint32_t colAct_ = 0xFFFFFFFF;
    std::uint32_t colSel_ = 0xFFFFFFFF;
    std::uint32_t colAct2_ = 0xFF000000;
    std::uint32_t colSel2_ = 0xFF000000;
    int efAct_ = EFECTO_NINGUNO;
    int efSel_ = EFECTO_NINGUNO;
    int margenes_[4] = {0, 0, 0, 0};
    bool romperLineas_ = false;
    bool encima_ = false;
    Estatico* icono_ = nullptr;
    bool maquetando_ = false;
};
