/*
 * A tooltip kind that shows its owner's text in a fitted label, boxed in a framed rectangle beside
 * the mouse cursor. iniciar starts the wait, comprobar moves it to shown on a later frame once the
 * wait has passed, detener returns it to inactive, and dibujar draws only while shown. The owner's
 * shown flag is set and cleared along with those changes, and crearTooltip builds one only for a
 * non-null owner.
 */
#include "gui/tooltip.h"

#include "engine/dispositivo_entrada.h"
#include "engine/dispositivo_render.h"
#include "gui/control.h"
#include "gui/dibujo.h"
#include "gui/texto.h"

namespace {

class CTooltipTexto : public CTooltip {
public:
    CTooltipTexto(CControl* dueno, const std::string& texto, int fuente, int espera, int activo)
        : dueno_(dueno), espera_(espera), activo_(activo)
    {
        CParamTexto p;
        p.id = int(0xDEADDEADu);
        p.x = dueno->getRect().izquierda;
        p.y = dueno->getRect().superior;
        p.ancho = 90;
        p.alto = 100;
        p.flags = CF_SIN_RATON;
        p.texto = texto;
        p.fuente = fuente;
        p.colRep = p.colAct = p.colSel = 0xFF000000;
        // The box fits the text.
        p.ajuste = AJUSTE_TODO;
        p.centrado = 0;
        texto_ = std::make_unique<Texto>(nullptr, nullptr, p);
        // The label fitted itself to the text while it was built, so its rect gives the box size,
        // plus two for the frame.
        alto_ = texto_->getRect().alto + 2;
        ancho_ = texto_->getRect().ancho + 2;
    }

    void iniciar(std::uint32_t ahora) override
    {
        inicio_ = ahora;
        estado_ = kEsperando;
    }
    void detener() override
    {
        estado_ = kInactivo;
        dueno_->setTooltipMostrado(false);
    }
    void comprobar(std::uint32_t ahora) override
    {
        // The unsigned difference read as signed stays right when the tick counter wraps: from
        // 0xFFFFFF00 to 0x100 it is 512. The wait must be strictly exceeded.
        if (estado_ == kEsperando && std::int32_t(ahora - inicio_) > espera_) {
            estado_ = kMostrado;
            dueno_->setTooltipMostrado(true);
        }
    }
    void dibujar() override
    {
        if (estado_ != kMostrado)
            return;
        int x = 0;
        int y = 0;
        if (const CDispositivoEntrada* entrada = getDispositivoEntrada())
            entrada->getPosicionCursor(x, y);
        x += 16;
        y += 16;
        if (const CDispositivoRender* d = getDispositivoRender()) {
            // Kept on screen: on an 800-wide device with a 120-wide box, a cursor at x 750 gives
            // 766, which is moved back to 680.
            if (x + ancho_ > d->getAncho())
                x = d->getAncho() - ancho_;
            if (y + alto_ > d->getAlto())
                y = d->getAlto() - alto_;
        }
        texto_->setPosicion(x, y);
        rellenarRect(colorRGB(190, 240, 240), float(x - 1), float(y - 1), float(ancho_ + 2), float(alto_ + 1));
        dibujarMarcoRect(colorRGB(0, 0, 0), float(x - 1), float(y - 1), float(ancho_ + 2), float(alto_ + 1));
        texto_->dibujar();
    }
    const char* getTexto() const override { return texto_->getTexto(); }

private:
    static constexpr int kInactivo = 0;
    static constexpr int kMostrado = 1;
    static constexpr int kEsperando = 2;

    CControl* dueno_;
    std::unique_ptr<Texto> texto_;
    int espera_;
    [[maybe_unused]] int activo_; // kept with the tooltip; nothing depends on it
    std::uint32_t inicio_ = 0;
    int alto_ = 0;
    int ancho_ = 0;
    int estado_ = kInactivo;
};

} // namespace

std::unique_ptr<CTooltip> crearTooltip(CControl* dueno, const std::string& texto, int fuente, int espera, int activo)
{
    if (dueno == nullptr)
        return nullptr;
    return std::make_unique<CTooltipTexto>(dueno, texto, fuente, espera, activo);
}
