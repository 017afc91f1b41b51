/*
 * Shows the "APPN" text from the text table, centred on the render device, as the one screen of
 * the interim manager module. init first drops any earlier screen. It then needs the frame
 * scheduler ready and the game font loaded before it makes the screen, and shutdown drops it.
 */
#include "app/modo_manager_provisional.h"

#include <algorithm>
#include <vector>

#include "core/tabla_textos.h"
#include "engine/dispositivo_render.h"
#include "engine/gestor_fuentes.h"
#include "engine/sistema_grafico.h"
#include "frame/gestor_entrada.h"
#include "frame/tarea_interfaz.h"

// The start screen: the "APPN" text in the middle of the image.
class CPantallaProvisional : public CTareaInterfaz {
public:
    explicit CPantallaProvisional(int fuente) : fuente_(fuente) { activo = 1; }

    void procesarEvento(CEventoControl*) override {}
    void dibujar() override
    {
        const CFont* fuente = CGestorFuentes::getFuente(fuente_);
        CDispositivoRender* d = getDispositivoRender();
        if (fuente == nullptr || d == nullptr)
            return;
        const char* texto = CTablaTextos::getTexto(codigoTexto("APPN"));
        std::vector<CGlifo> glifos;
        fuente->componer(texto, glifos);
        // Width sums each glyph's three widths, and height takes the tallest heightA + alto. For
        // example, text 200 wide on an 800-wide device gives x = 300; an odd leftover loses its
        // half pixel to the integer division before the float.
        int ancho = 0;
        int alto = 0;
        for (const CGlifo& g : glifos) {
            ancho += g.widthA + g.widthB + g.widthC;
            alto = std::max(alto, g.heightA + g.alto);
        }
        fuente->escribir(float((d->getAncho() - ancho) / 2), float((d->getAlto() - alto) / 2), texto);
    }
    void dibujarDespues() override {}
    void dibujarTercerPase() override {}
    void alActivar() override {}
    void alDesactivar() override {}

private:
    int fuente_;
};

CModoManager::CModoManager() = default;

CModoManager::~CModoManager() = default;

bool CModoManager::init()
{
    // A second init starts from no screen, so when it fails none is left.
    shutdown();
    if (!gestorEntradaListo())
        return false;
    const int fuente = CGestorFuentes::cargarFuente(kFuenteJuego);
    if (fuente < 0)
        return false;
    pantalla_ = std::make_unique<CPantallaProvisional>(fuente);
    return true;
}

void CModoManager::shutdown()
{
    pantalla_.reset();
}
