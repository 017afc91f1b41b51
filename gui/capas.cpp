/*
 * Keeps the table of 2D graphic items behind CGestorCapas's static instance, together with the
 * item kinds that draw them. A handle is an index into the table. Building calls append an item,
 * and adding frames or pieces switches on getTipo, which may put an item of another kind into the
 * same slot. Releasing gives back the textures and empties the slot. Animated kinds draw their
 * current frame and then advance it on their own timer, so each dibujar call is also the
 * animation's tick.
 */
#include "gui/capas.h"

#include "engine/gestor_texturas.h"

namespace {

std::unique_ptr<CGestorCapas> g_capas;

// A piece without a texture (-1) holds no texture reference, so nothing is given back for it.
void liberarTextura(const CTrozoImagen& trozo)
{
    CInterfazTexturas* texturas = getGestorTexturas();
    if (trozo.textura != -1 && texturas != nullptr)
        texturas->liberarTextura(trozo.textura);
}

// Pieces of animations and composites are drawn with white at both ends of the gradient; only a
// single picture uses the item's colours.
void dibujarBlanco(const CTrozoImagen& trozo, int x, int y)
{
    dibujarSpriteDegradado(trozo, 0xFFFFFFFF, float(x), float(y), 0xFFFFFFFF);
}

// Drops a textureless last piece: it only held a frame open.
void quitarUltimoVacio(std::vector<CTrozoImagen>& trozos)
{
    if (!trozos.empty() && trozos.back().textura == -1)
        trozos.pop_back();
}

} // namespace

void CCapaGrafica::pasoAnimacion(CCronometro& cronometro)
{
    // Mode 0 never advances; otherwise the frame moves once periodo has passed on the item's
    // timer, and the timer restarts only when it moves.
    if (modoAnimacion == 0 || cronometro.getTranscurrido() < std::uint32_t(periodo))
        return;
    cronometro.reiniciar();
    // Example with 3 frames: mode 2 goes 0, 1, 2 and stays on 2; a looping mode goes 0, 1, 2, 0.
    if (modoAnimacion == 2) {
        if (frameActual < numFrames() - 1)
            ++frameActual;
    } else if (++frameActual >= numFrames()) {
        frameActual = 0;
    }
}

void CCapaImagen::liberarTexturas()
{
    liberarTextura(trozo);
}

void CCapaImagen::dibujar(int x, int y)
{
    dibujarSpriteDegradado(trozo, colorAbajo, float(x), float(y), colorArriba);
}

void CCapaAnimacion::liberarTexturas()
{
    for (const CTrozoImagen& t : frames)
        liberarTextura(t);
}

void CCapaAnimacion::dibujar(int x, int y)
{
    // A frame set out of range by setFrameActual draws nothing and freezes the animation there.
    if (!frameValido())
        return;
    dibujarBlanco(frames[std::size_t(frameActual)], x, y);
    // The step comes after drawing, so a frame change shows on the next call.
    pasoAnimacion(cronometro);
}

void CCapaCompuesta::liberarTexturas()
{
    for (const CTrozoImagen& t : trozos)
        liberarTextura(t);
}

void CCapaCompuesta::dibujar(int x, int y)
{
    for (const CTrozoImagen& t : trozos)
        dibujarBlanco(t, x, y);
}

void CCapaAnimacionCompuesta::liberarTexturas()
{
    for (const auto& frame : frames)
        for (const CTrozoImagen& t : frame)
            liberarTextura(t);
}

void CCapaAnimacionCompuesta::dibujar(int x, int y)
{
    if (!frameValido())
        return;
    for (const CTrozoImagen& t : frames[std::size_t(frameActual)])
        dibujarBlanco(t, x, y);
    pasoAnimacion(cronometro);
}

// ---- the table ----

void CGestorCapas::crear()
{
    // A second crear keeps the existing table and its handles.
    if (!g_capas)
        g_capas = std::make_unique<CGestorCapas>();
}

void CGestorCapas::destruir()
{
    g_capas.reset();
}

bool CGestorCapas::presente()
{
    return g_capas != nullptr;
}

CGestorCapas* CGestorCapas::get()
{
    return g_capas.get();
}

CCapaGrafica* CGestorCapas::getCapa(int capa)
{
    // Negative, past-the-end and released handles all give null.
    if (capa < 0 || std::size_t(capa) >= capas_.size())
        return nullptr;
    return capas_[std::size_t(capa)].get();
}

int CGestorCapas::agregar(std::unique_ptr<CCapaGrafica> capa)
{
    capas_.push_back(std::move(capa));
    // Items are only appended, so no handle is ever given to another item.
    return int(capas_.size()) - 1;
}

int CGestorCapas::crearVacia(int ancho, int alto)
{
    CTrozoImagen trozo;
    trozo.ancho = float(ancho);
    trozo.alto = float(alto);
    return agregar(std::make_unique<CCapaImagen>(trozo));
}

int CGestorCapas::crearDesdeImagen(const char* fichero, int x, int y, int ancho, int alto)
{
    CTrozoImagen trozo;
    crearSprite(trozo, fichero, x, y, ancho, alto);
    return agregar(std::make_unique<CCapaImagen>(trozo));
}

int CGestorCapas::agregarFrame(int capa, const char* fichero, int x, int y, int ancho, int alto)
{
    // A bad handle gives 0, like the first frame of a good one, and loads nothing.
    if (getCapa(capa) == nullptr)
        return 0;
    CTrozoImagen trozo;
    crearSprite(trozo, fichero, x, y, ancho, alto);
    return agregarFrameTrozo(capa, trozo);
}

int CGestorCapas::agregarFrameVacio(int capa)
{
    if (getCapa(capa) == nullptr)
        return 0;
    return agregarFrameTrozo(capa, kTrozoVacio);
}

int CGestorCapas::agregarFrameTrozo(int capa, const CTrozoImagen& trozo)
{
    // Callers have checked the handle with getCapa, so the slot holds an item.
    std::unique_ptr<CCapaGrafica>& item = capas_[std::size_t(capa)];
    switch (item->getTipo()) {
    // A picture becomes an animation with the old picture as frame 0 and the piece as frame 1, so
    // 1 is returned.
    case 0: {
        auto nueva = std::make_unique<CCapaAnimacion>();
        nueva->frames = {static_cast<CCapaImagen&>(*item).trozo, trozo};
        item = std::move(nueva);
        break;
    }
    case 1:
        static_cast<CCapaAnimacion&>(*item).frames.push_back(trozo);
        break;
    // A composite becomes a composite animation: all its pieces form frame 0, and the new piece
    // alone forms frame 1.
    case 2: {
        auto nueva = std::make_unique<CCapaAnimacionCompuesta>();
        nueva->frames = {static_cast<CCapaCompuesta&>(*item).trozos, {trozo}};
        item = std::move(nueva);
        break;
    }
    case 3:
        static_cast<CCapaAnimacionCompuesta&>(*item).frames.push_back({trozo});
        break;
    // A textureless picture takes the piece as its one frame, so 0 is returned.
    case 4:
        static_cast<CCapaImagen&>(*item).trozo = trozo;
        break;
    default: // 5: a frame is already open; the piece has nowhere to go
        // The texture reference goes back, and the index of the opened frame is returned.
        liberarTextura(trozo);
        break;
    }
    // A replaced item keeps its handle but starts from the new item's default colours, period,
    // current frame and mode.
    return item->numFrames() - 1;
}

void CGestorCapas::agregarTrozo(int capa, int frame, const CTrozoImagen& trozo)
{
    if (getCapa(capa) != nullptr)
        agregarTrozoA(capa, frame, trozo);
}

bool CGestorCapas::agregarTrozoA(int capa, int frame, const CTrozoImagen& trozo)
{
    std::unique_ptr<CCapaGrafica>& item = capas_[std::size_t(capa)];
    // The frame must exist; single-frame kinds accept only 0.
    if (frame < 0 || frame >= item->numFrames())
        return false;
    switch (item->getTipo()) {
    // A picture with a second piece becomes a composite that draws both in one frame.
    case 0: {
        auto nueva = std::make_unique<CCapaCompuesta>();
        nueva->trozos = {static_cast<CCapaImagen&>(*item).trozo, trozo};
        item = std::move(nueva);
        break;
    }
    // Each animation frame becomes a one-piece frame of a composite animation, and the piece joins
    // the asked frame; a frame holding only a textureless placeholder loses it first.
    case 1: {
        auto nueva = std::make_unique<CCapaAnimacionCompuesta>();
        for (const CTrozoImagen& t : static_cast<CCapaAnimacion&>(*item).frames)
            nueva->frames.push_back({t});
        auto& destino = nueva->frames[std::size_t(frame)];
        quitarUltimoVacio(destino);
        destino.push_back(trozo);
        item = std::move(nueva);
        break;
    }
    case 2:
        static_cast<CCapaCompuesta&>(*item).trozos.push_back(trozo);
        break;
    case 3: {
        auto& destino = static_cast<CCapaAnimacionCompuesta&>(*item).frames[std::size_t(frame)];
        quitarUltimoVacio(destino);
        destino.push_back(trozo);
        break;
    }
    case 4:
        static_cast<CCapaImagen&>(*item).trozo = trozo;
        break;
    default: { // 5: the piece fills the opened frame, whatever frame was asked
        auto& frames = static_cast<CCapaAnimacion&>(*item).frames;
        quitarUltimoVacio(frames);
        frames.push_back(trozo);
        break;
    }
    }
    return true;
}

void CGestorCapas::agregarTrozoImagen(int capa, int frame, const char* fichero, int x, int y, int ancho, int alto,
    int desplX, int desplY)
{
    if (getCapa(capa) == nullptr)
        return;
    CTrozoImagen trozo;
    crearSprite(trozo, fichero, x, y, ancho, alto);
    trozo.desplX = float(desplX);
    trozo.desplY = float(desplY);
    // A piece the item refused for its frame gives its texture back, so nothing stays loaded for
    // it.
    if (!agregarTrozoA(capa, frame, trozo))
        liberarTextura(trozo);
}

// Only a single picture draws with these colours.
void CGestorCapas::setColores(int capa, std::uint32_t arriba, std::uint32_t abajo)
{
    if (CCapaGrafica* c = getCapa(capa)) {
        c->colorArriba = arriba;
        c->colorAbajo = abajo;
    }
}

void CGestorCapas::setFrameActual(int capa, int frame)
{
    // The frame is not checked against the frame count; drawing skips an out-of-range frame.
    if (CCapaGrafica* c = getCapa(capa))
        c->frameActual = frame;
}

void CGestorCapas::setModoAnimacion(int capa, int modo)
{
    if (CCapaGrafica* c = getCapa(capa))
        c->modoAnimacion = modo;
}

void CGestorCapas::dibujar(int capa, int x, int y)
{
    if (CCapaGrafica* c = getCapa(capa))
        c->dibujar(x, y);
}

void CGestorCapas::liberar(int capa)
{
    CCapaGrafica* c = getCapa(capa);
    if (c == nullptr)
        return;
    // The textures go back before the item is freed; the empty slot makes getCapa return null for
    // this handle from then on.
    c->liberarTexturas();
    capas_[std::size_t(capa)].reset();
}

void CGestorCapas::liberarTodo()
{
    for (auto& c : capas_)
        if (c) {
            c->liberarTexturas();
            c.reset();
        }
    // The slots stay: a handle that some control still holds must never name a later item.
}
