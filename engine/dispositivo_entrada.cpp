/*
 * Gathers window messages into per-key press counts, a typed-text buffer, an ordered queue of
 * presses and characters and per-button change queues, which consumers read through
 * CClienteEntrada handles that see nothing while another client holds a keyboard or mouse lock.
 * crearDispositivoEntrada makes one process-wide device: the message-only kind, or the direct kind
 * that also reads relative motion from a CFuenteRatonRelativo, reacquiring a lost mouse. The mouse
 * is read in passes: each frame's pass sees at most one change per button and terminarPasadaRaton
 * moves to the next queued one. A software cursor set loaded from a properties file is clamped to
 * the screen and drawn as a textured quad.
 */
#include "engine/dispositivo_entrada.h"

#include <algorithm>
#include <climits>

#include "core/fichero.h"
#include "core/propiedades.h"
#include "core/sistema_ficheros.h"
#include "engine/dispositivo_render.h"
#include "engine/gestor_texturas.h"
#include "platform/eventos.h"
#include "platform/raton.h"
#include "platform/ventana.h"

namespace {

// Owned here: made by crearDispositivoEntrada, deleted by liberarDispositivoEntrada.
CDispositivoEntrada* g_dispositivo = nullptr;
// Read through sinEntrada, so the key, mouse and queue reads that check it answer false when the
// direct kind could not start.
bool g_entradaDisponible = false;

// A mouse that keeps reporting lost input while acquiring succeeds would otherwise hold the frame forever.
constexpr int kMaxReintentos = 8;

// The logical platform size, replaced by the render device's mode once both its sides are
// positive.
void tamanoPorDefecto(int& ancho, int& alto)
{
    ancho = plataforma::kAnchoLogico;
    alto = plataforma::kAltoLogico;
    const CDispositivoRender* render = getDispositivoRender();
    if (render != nullptr && render->getAncho() > 0 && render->getAlto() > 0) {
        ancho = render->getAncho();
        alto = render->getAlto();
    }
}

// Tracks whether it holds the mouse so that liberar gives it back only once and leer answers
// perdida, never fallo, while it does not.
class CFuenteRatonPlataforma : public CFuenteRatonRelativo {
public:
    bool adquirir() override
    {
        adquirido_ = plataforma::adquirirRaton();
        return adquirido_;
    }
    void liberar() override
    {
        if (adquirido_)
            plataforma::liberarRaton();
        adquirido_ = false;
    }
    Lectura leer(int& dx, int& dy) override
    {
        if (!adquirido_)
            return Lectura::perdida;
        plataforma::leerMovimientoRaton(dx, dy);
        return Lectura::correcta;
    }
    ~CFuenteRatonPlataforma() override { liberar(); }

private:
    bool adquirido_ = false;
};

class CDispositivoEntradaMensajes : public CDispositivoEntrada {
};

class CDispositivoEntradaDirecta : public CDispositivoEntrada {
public:
    explicit CDispositivoEntradaDirecta(std::unique_ptr<CFuenteRatonRelativo> fuente) : fuente_(std::move(fuente))
    {
    }
    ~CDispositivoEntradaDirecta() override
    {
        if (fuente_)
            fuente_->liberar();
    }

    // True whenever a source exists, even if acquiring fails now; only a missing source leaves the
    // device unavailable.
    bool iniciar()
    {
        if (!fuente_)
            return false;
        // Without the focus yet the mouse cannot be taken; the window's activation will take it.
        fuente_->adquirir();
        return true;
    }

    // The base sets both the keyboard and mouse flags first; the mouse is then taken on activation
    // and given back on deactivation.
    void setActivo(bool activo) override
    {
        CDispositivoEntrada::setActivo(activo);
        if (!fuente_)
            return;
        if (activo)
            fuente_->adquirir();
        else
            fuente_->liberar();
    }

    bool getMovimientoRaton(int& dx, int& dy, bool& izquierdo, bool& derecho) override
    {
        if (!fuente_ || sinEntrada())
            return false;
        // At most kMaxReintentos + 1 = 9 reads: each lost read reacquires and tries again, a
        // failed reacquire or a fallo read ends with false, and dx, dy are written only on a good
        // read.
        for (int intento = 0; intento <= kMaxReintentos; ++intento) {
            int x = 0;
            int y = 0;
            switch (fuente_->leer(x, y)) {
            case CFuenteRatonRelativo::Lectura::correcta:
                dx = x;
                dy = y;
                izquierdo = botonIzquierdo();
                derecho = botonDerecho();
                return true;
            case CFuenteRatonRelativo::Lectura::perdida:
                if (!fuente_->adquirir())
                    return false;
                break;
            case CFuenteRatonRelativo::Lectura::fallo:
                return false;
            }
        }
        return false;
    }

private:
    std::unique_ptr<CFuenteRatonRelativo> fuente_;
};

bool teclaValida(int tecla)
{
    return tecla >= 0 && tecla < kNumTeclas;
}

} // namespace

std::unique_ptr<CFuenteRatonRelativo> crearFuenteRatonPlataforma()
{
    return std::make_unique<CFuenteRatonPlataforma>();
}

// Values above 255 match neither the ranges nor the table below.
bool caracterAceptado(unsigned c)
{
    if ((c >= 0x20 && c <= 0x5D) || c == '_' || (c >= 0x61 && c <= 0x7B) || c == '}')
        return true;
    // Spanish punctuation and the accented letters of the languages the game is written in.
    static constexpr unsigned char kLatinos[] = {0xA1, 0xAA, 0xBA, 0xBF, 0xC1, 0xC9, 0xCD, 0xD1, 0xD3, 0xDA,
        0xE0, 0xE1, 0xE2, 0xE8, 0xE9, 0xEA, 0xEC, 0xED, 0xEE, 0xF1, 0xF2, 0xF3, 0xF4, 0xF9, 0xFA, 0xFB};
    return std::find(std::begin(kLatinos), std::end(kLatinos), c) != std::end(kLatinos);
}

// ---- CConjuntoCursores ----

void CConjuntoCursores::mover(int x, int y, int anchoPantalla, int altoPantalla)
{
    // A zero or negative size makes both limits 0, pinning the cursor at (0, 0) at the edge. With
    // width 800, maxX is 799: x = 799 or 900 both end at 799 with enBorde_ true, x = 400 is
    // inside.
    const int maxX = std::max(anchoPantalla - 1, 0);
    const int maxY = std::max(altoPantalla - 1, 0);
    enBorde_ = x < 1 || y < 1 || x >= maxX || y >= maxY;
    xi_ = std::clamp(x, 0, maxX);
    yi_ = std::clamp(y, 0, maxY);
    x_ = float(xi_);
    y_ = float(yi_);
}

namespace {

// A hot spot past the cursor's size is held at its edge (a size below any int holds it at INT_MIN).
int limitarPuntoActivo(int punto, float tamano)
{
    // With hsx 150 and ancho 100 the hot spot becomes 100; a NaN size fails the comparison and
    // leaves the point as it was.
    if (!(float(punto) > tamano))
        return punto;
    return tamano < float(INT_MIN) ? INT_MIN : int(tamano);
}

} // namespace

bool CConjuntoCursores::cargar(const char* fichero)
{
    CInterfazTexturas* gestor = getGestorTexturas();
    if (gestor == nullptr || fichero == nullptr)
        return false;
    // The properties are built from the open file before it is closed; no texture manager, a null
    // name or a missing file fail before anything changes.
    CFichero* f = CSistemaFicheros::abrir(fichero, false, true);
    if (f == nullptr)
        return false;
    CFicheroPropiedades propiedades(f);
    CSistemaFicheros::cerrar(f);
    if (propiedades.hayError())
        return false;
    const CNodoPropiedades* seccion = propiedades.getRaiz()->getHijo("CURSORES");
    if (seccion == nullptr || seccion->getNumHijos() > 2 || !seccion->tieneClave("path"))
        return false;
    const std::string carpeta = seccion->getTexto("path");

    // Changes go into a copy of both entries, committed only after every cursor loaded, so any
    // failure leaves the set as it was.
    CEntradaCursor nuevas[2] = {entradas_[0], entradas_[1]};
    // The textures this load registered, given back when it fails.
    std::vector<int> registradas;
    const auto fallar = [&] {
        for (int t : registradas)
            gestor->liberarTextura(t);
        return false;
    };
    // Declared outside the loop so a cursor without "modo" takes the previous cursor's entry, the
    // first one 0; two cursors naming the same entry leave the later one there.
    int modo = 0;
    for (const CNodoPropiedades* cursor : seccion->hijos()) {
        if (cursor->tieneClave("modo"))
            modo = cursor->getEntero("modo");
        // The entry indexes a table of two.
        if (modo != 0 && modo != 1)
            return fallar();
        if (!cursor->tieneClave("img"))
            return fallar();
        CEntradaCursor e;
        if (cursor->tieneClave("ancho"))
            e.ancho = cursor->getReal("ancho");
        if (cursor->tieneClave("alto"))
            e.alto = cursor->getReal("alto");
        if (cursor->tieneClave("hsx"))
            e.hsx = cursor->getEntero("hsx");
        if (cursor->tieneClave("hsy"))
            e.hsy = cursor->getEntero("hsy");
        e.hsx = limitarPuntoActivo(e.hsx, e.ancho);
        e.hsy = limitarPuntoActivo(e.hsy, e.alto);
        e.textura = gestor->cargarTextura(carpeta.c_str(), cursor->getTexto("img"));
        if (e.textura == -1)
            return fallar();
        // Recorded before crearTextura so that a later failure also frees this texture.
        registradas.push_back(e.textura);
        if (!gestor->crearTextura(e.textura, false, false))
            return fallar();
        gestor->setParametroTextura(e.textura, AJUSTE_FILTRO_MAG, 1);
        gestor->setParametroTextura(e.textura, AJUSTE_FILTRO_MIN, 1);
        nuevas[modo] = e;
    }
    entradas_[0] = nuevas[0];
    entradas_[1] = nuevas[1];
    return true;
}

void CConjuntoCursores::dibujar() const
{
    CDispositivoRender* d = getDispositivoRender();
    if (!visible_ || d == nullptr)
        return;
    const CEntradaCursor& e = entradaActual();
    constexpr std::uint32_t kBlanco = 0xFFFFFFFF;
    // Four corners in fan order from the top-left at the clamped cursor position; the pixel that
    // points lies at that corner plus the hot spot, as getPosicionCursor adds it.
    const VERTICE_TL v[4] = {
        {x_, y_, 0.0f, 1.0f, kBlanco, 0.0f, 0.0f},
        {x_ + e.ancho, y_, 0.0f, 1.0f, kBlanco, 1.0f, 0.0f},
        {x_ + e.ancho, y_ + e.alto, 0.0f, 1.0f, kBlanco, 1.0f, 1.0f},
        {x_, y_ + e.alto, 0.0f, 1.0f, kBlanco, 0.0f, 1.0f},
    };
    // Without a texture manager the quad is drawn without binding the cursor's texture.
    if (CInterfazTexturas* gestor = getGestorTexturas())
        gestor->usarTextura(0, e.textura);
    d->dibujarAbanicoTL(v, 4);
}

// ---- CDispositivoEntrada ----

bool CDispositivoEntrada::cargarCursores(const char* fichero)
{
    return cursores_.cargar(fichero);
}

void CDispositivoEntrada::dibujarCursor()
{
    cursores_.dibujar();
}

CDispositivoEntrada::~CDispositivoEntrada() = default;

bool CDispositivoEntrada::sinEntrada() const
{
    return !g_entradaDisponible;
}

void CDispositivoEntrada::anadirCaracter(unsigned caracter)
{
    // Reaching kMaxTexto (16) characters empties the text and drops the new character; a rejected
    // character changes nothing and is not queued.
    if (texto_.size() >= kMaxTexto) {
        texto_.clear();
        return;
    }
    if (caracterAceptado(caracter)) {
        texto_.push_back(char(caracter));
        anotarTecleo(CTecleo{true, caracter});
    }
}

void CDispositivoEntrada::procesarMensaje(unsigned mensaje, plataforma::ParamW wParam, plataforma::ParamL lParam)
{
    using namespace plataforma;
    if (tecladoActivo_) {
        // Codes past the table come from no keyboard of ours; they are dropped rather than indexed.
        if (mensaje == WM_KEYDOWN && wParam < ParamW(kNumTeclas)) {
            // Each press marks the key new and adds one unread press, capped at 16, and is queued
            // for the keyboard-lock holder.
            Tecla& tecla = teclas_[wParam];
            tecla.estado = kTeclaNueva;
            tecla.sinLeer = std::min(tecla.sinLeer + 1, kMaxPulsacionesSinLeer);
            anotarTecleo(CTecleo{false, unsigned(wParam)});
        } else if (mensaje == WM_KEYUP && wParam < ParamW(kNumTeclas)) {
            // A release changes only the state; presses still unread stay for teclaPulsada.
            teclas_[wParam].estado = kTeclaArriba;
        } else if (mensaje == WM_CHAR) {
            anadirCaracter(unsigned(wParam));
        }
    }
    if (!ratonActivo_)
        return;
    switch (mensaje) {
    case WM_MOUSEMOVE: {
        x_ = xDeParam(lParam);
        y_ = yDeParam(lParam);
        // The screen size comes from the source set by setFuenteTamano, else tamanoPorDefecto; x_,
        // y_ keep the raw position, the cursor set the clamped one.
        int ancho = 0;
        int alto = 0;
        (fuenteTamano_ != nullptr ? fuenteTamano_ : tamanoPorDefecto)(ancho, alto);
        cursores_.mover(x_, y_, ancho, alto);
        movido_ = true;
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: {
        const bool abajo = mensaje != WM_LBUTTONUP;
        CClienteEntrada::CambioBoton cambio;
        cambio.abajo = abajo;
        // Ctrl counts when the message carries it or the Ctrl key is not up; the cursor, hot spot
        // included, is taken at this moment.
        cambio.control = (wParam & MK_CONTROL) != 0 || teclas_[VK_CONTROL].estado != kTeclaArriba;
        getPosicionCursor(cambio.x, cambio.y);
        // The device's own button gets every change whether or not a client records it; each
        // client filters by its settings and locks in anotarBoton.
        izquierdo_.recibir(abajo, tiempoMensaje(), cambio.x, cambio.y);
        for (const auto& c : clientes_)
            c->anotarBoton(cambio);
        break;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP: {
        int x = 0;
        int y = 0;
        getPosicionCursor(x, y);
        // Right-button changes reach only the device's button, never the clients' queues.
        derecho_.recibir(mensaje != WM_RBUTTONUP, tiempoMensaje(), x, y);
        break;
    }
    default:
        break;
    }
}

void CDispositivoEntrada::setActivo(bool activo)
{
    ratonActivo_ = activo;
    tecladoActivo_ = activo;
}

bool CDispositivoEntrada::teclaAbajo(int tecla)
{
    // Down means either new or seen.
    if (sinEntrada() || !teclaValida(tecla))
        return false;
    return teclas_[tecla].estado != kTeclaArriba;
}

// Each true consumes one unread press: two presses in one frame make two calls true and the third
// false. The first read also marks a still-new key as seen.
bool CDispositivoEntrada::teclaPulsada(int tecla)
{
    if (sinEntrada() || !teclaValida(tecla))
        return false;
    Tecla& t = teclas_[tecla];
    if (t.sinLeer == 0)
        return false;
    --t.sinLeer;
    if (t.estado == kTeclaNueva)
        t.estado = kTeclaVista;
    return true;
}

void CDispositivoEntrada::borrarTexto()
{
    texto_.clear();
    // Only queued characters go; queued key presses stay for siguienteTecleo.
    std::erase_if(tecleo_, [](const CTecleo& t) { return t.caracter; });
}

// Nothing is queued while no client holds the keyboard; past kMaxTecleo (256) entries new ones are
// dropped.
void CDispositivoEntrada::anotarTecleo(const CTecleo& tecleo)
{
    // Kept only while a holder reads them.
    if (bloqueosTeclado_ > 0 && tecleo_.size() < kMaxTecleo)
        tecleo_.push_back(tecleo);
}

bool CDispositivoEntrada::siguienteTecleo(CTecleo& tecleo)
{
    if (sinEntrada() || tecleo_.empty())
        return false;
    // The characters waiting are the typed text's last ones, in order.
    const auto enCola =
        std::size_t(std::count_if(tecleo_.begin(), tecleo_.end(), [](const CTecleo& t) { return t.caracter; }));
    tecleo = tecleo_.front();
    tecleo_.pop_front();
    if (tecleo.caracter) {
        // enCola was counted before the pop, so it includes the character taken. Text "ab" with
        // both queued gives enCola 2 and i 0; texto_[0] is 'a', the popped one, so the text
        // becomes "b". If the text was cleared meanwhile, the index or the match fails and it is
        // left alone.
        const std::size_t i = texto_.size() >= enCola ? texto_.size() - enCola : texto_.size();
        if (i < texto_.size() && static_cast<unsigned char>(texto_[i]) == tecleo.codigo)
            texto_.erase(i, 1);
    } else if (teclaValida(int(tecleo.codigo))) {
        // A press read here also counts as read for teclaPulsada: its unread count drops by one,
        // never below zero.
        Tecla& t = teclas_[tecleo.codigo];
        t.sinLeer = std::max(t.sinLeer - 1, 0);
        if (t.estado == kTeclaNueva)
            t.estado = kTeclaVista;
    }
    return true;
}

void CDispositivoEntrada::devolverTecla(unsigned codigo)
{
    if (!teclaValida(int(codigo)))
        return;
    Tecla& t = teclas_[codigo];
    // Comes back as one unread press for the next teclaPulsada on that key; the state is left as
    // it is.
    t.sinLeer = std::min(t.sinLeer + 1, kMaxPulsacionesSinLeer);
}

void CDispositivoEntrada::olvidarPulsaciones()
{
    // A key still new keeps one press, so a held key never read is seen once; every other count
    // goes to zero and the ordered queue empties.
    for (Tecla& tecla : teclas_)
        tecla.sinLeer = tecla.estado == kTeclaNueva ? 1 : 0;
    tecleo_.clear();
}

void CDispositivoEntrada::cambiarBloqueosTeclado(int delta)
{
    // Runs both on taking and on giving back a lock.
    bloqueosTeclado_ += delta;
    olvidarPulsaciones();
}

// The message-only kind has no relative motion; only the direct kind answers otherwise.
bool CDispositivoEntrada::getMovimientoRaton(int&, int&, bool&, bool&)
{
    return false;
}

bool CDispositivoEntrada::getRaton(int& x, int& y, bool& izquierdo, bool& derecho)
{
    if (sinEntrada() || !ratonActivo_)
        return false;
    // While the pass reads a press, its position wins over the current cursor.
    if (!posicionPulsacion(x, y))
        getPosicionCursor(x, y);
    izquierdo = botonIzquierdo();
    derecho = botonDerecho();
    return true;
}

bool CDispositivoEntrada::hayActividadRaton()
{
    if (sinEntrada())
        return false;
    // evento is set even by a message that changed nothing, so a repeated release still counts as
    // activity until the pass ends.
    return movido_ || izquierdo_.evento || izquierdo_.sinLeer || derecho_.evento || derecho_.sinLeer;
}

void CDispositivoEntrada::terminarPasadaRaton()
{
    // A pass that read the cursor where a press was made leaves the cursor's present place to a later one.
    int x = 0;
    int y = 0;
    int xCursor = 0;
    int yCursor = 0;
    // Read before the buttons move on: when the press the pass read was made away from where the
    // cursor is now, movido_ stays true so the next pass still runs and reads the present place. A
    // press at (10, 10) with the cursor now at (50, 10) leaves movido_ true.
    getPosicionCursor(xCursor, yCursor);
    movido_ = posicionPulsacion(x, y) && (x != xCursor || y != yCursor);
    izquierdo_.terminarPasada();
    derecho_.terminarPasada();
}

bool CDispositivoEntrada::posicionPulsacion(int& x, int& y) const
{
    // The left button is preferred; a button not going down or already read gives no press
    // position.
    const Boton* b = izquierdo_.sinLeer && izquierdo_.abajo  ? &izquierdo_
                     : derecho_.sinLeer && derecho_.abajo ? &derecho_
                                                          : nullptr;
    if (b == nullptr)
        return false;
    x = b->x;
    y = b->y;
    return true;
}

bool CDispositivoEntrada::pulsacionIzquierda() const
{
    return !sinEntrada() && izquierdo_.sinLeer && izquierdo_.abajo;
}

void CDispositivoEntrada::Boton::recibir(bool pulsado, std::uint32_t cuando, int xCambio, int yCambio)
{
    evento = true;
    // A message that changes nothing (a release of a button already up) is no change to pass on.
    const bool ultimo = cambios.empty() ? abajo : cambios.back().abajo;
    if (pulsado == ultimo)
        return;
    // The first change after a pass goes straight into the read fields; later ones queue, up to
    // kMaxCambios (32). A press and its release in one frame: this pass reads the press,
    // terminarPasada moves the release in, and the next pass reads it with sinLeer true.
    if (!sinLeer && cambios.empty()) {
        abajo = pulsado;
        tiempo = cuando;
        x = xCambio;
        y = yCambio;
        sinLeer = true;
    } else if (cambios.size() < kMaxCambios) {
        cambios.push_back({pulsado, cuando, xCambio, yCambio});
    }
}

void CDispositivoEntrada::Boton::terminarPasada()
{
    // Both flags drop; then the oldest queued change, if any, becomes what the next pass reads,
    // marked unread.
    evento = false;
    sinLeer = false;
    if (cambios.empty())
        return;
    abajo = cambios.front().abajo;
    tiempo = cambios.front().tiempo;
    x = cambios.front().x;
    y = cambios.front().y;
    cambios.pop_front();
    sinLeer = true;
}

CClienteEntrada* CDispositivoEntrada::crearCliente()
{
    // The device owns the client; the pointer stays valid until eliminarCliente or the device's
    // deletion.
    clientes_.push_back(std::make_unique<CClienteEntrada>(this));
    return clientes_.back().get();
}

void CDispositivoEntrada::eliminarCliente(CClienteEntrada* cliente)
{
    auto it = std::find_if(clientes_.begin(), clientes_.end(),
        [cliente](const std::unique_ptr<CClienteEntrada>& c) { return c.get() == cliente; });
    if (cliente == nullptr || it == clientes_.end())
        return;
    // Locks are given back first so the device's lock counts do not keep a client that is gone; a
    // null or unknown pointer changes nothing.
    cliente->liberarTeclado();
    cliente->liberarRaton();
    clientes_.erase(it);
}

void CDispositivoEntrada::getPosicionCursor(int& x, int& y) const
{
    const CEntradaCursor& entrada = cursores_.entradaActual();
    // The clamped cursor position plus the current image's hot spot.
    x = cursores_.getX() + entrada.hsx;
    y = cursores_.getY() + entrada.hsy;
}

// ---- CClienteEntrada ----

bool CClienteEntrada::tecladoBloqueado() const
{
    // Blocked only for a client without the lock while some client holds it; the holder reads as
    // usual.
    return !bloqueoTeclado_ && dispositivo_->getBloqueosTeclado() != 0;
}

bool CClienteEntrada::ratonBloqueado() const
{
    return !bloqueoRaton_ && dispositivo_->getBloqueosRaton() != 0;
}

bool CClienteEntrada::teclaAbajo(int tecla)
{
    return !tecladoBloqueado() && dispositivo_->teclaAbajo(tecla);
}

bool CClienteEntrada::teclaPulsada(int tecla)
{
    return !tecladoBloqueado() && dispositivo_->teclaPulsada(tecla);
}

const char* CClienteEntrada::getTexto() const
{
    // Null unless this client holds the keyboard, and also while the text is empty.
    if (!bloqueoTeclado_ || dispositivo_->getTexto().empty())
        return nullptr;
    return dispositivo_->getTexto().c_str();
}

void CClienteEntrada::borrarTexto()
{
    if (bloqueoTeclado_)
        dispositivo_->borrarTexto();
}

void CClienteEntrada::recibirBotones(bool recibir)
{
    recibeBotones_ = recibir;
    botones_.clear();
}

void CClienteEntrada::anotarBoton(const CambioBoton& cambio)
{
    // Recorded only while asked for and no other client holds the mouse; past kMaxBotones (64)
    // unread, later changes are dropped.
    if (recibeBotones_ && !ratonBloqueado() && botones_.size() < kMaxBotones)
        botones_.push_back(cambio);
}

bool CClienteEntrada::siguienteBoton(CambioBoton& cambio)
{
    if (botones_.empty())
        return false;
    cambio = botones_.front();
    botones_.pop_front();
    return true;
}

bool CClienteEntrada::siguienteTecleo(CTecleo& tecleo)
{
    // Clients without the lock get false and leave the device's queue untouched.
    return bloqueoTeclado_ && dispositivo_->siguienteTecleo(tecleo);
}

void CClienteEntrada::devolverTecla(unsigned codigo)
{
    if (bloqueoTeclado_)
        dispositivo_->devolverTecla(codigo);
}

bool CClienteEntrada::getMovimientoRaton(int& dx, int& dy, bool& izquierdo, bool& derecho)
{
    return !ratonBloqueado() && dispositivo_->getMovimientoRaton(dx, dy, izquierdo, derecho);
}

bool CClienteEntrada::getRaton(int& x, int& y, bool& izquierdo, bool& derecho)
{
    return !ratonBloqueado() && dispositivo_->getRaton(x, y, izquierdo, derecho);
}

bool CClienteEntrada::hayActividadRaton()
{
    // These go straight to the device with no lock check.
    return dispositivo_->hayActividadRaton();
}

void CClienteEntrada::terminarPasadaRaton()
{
    dispositivo_->terminarPasadaRaton();
}

std::uint32_t CClienteEntrada::getTiempoBotonIzquierdo() const
{
    return dispositivo_->getTiempoBotonIzquierdo();
}

bool CClienteEntrada::hayBotonesPendientes() const
{
    return dispositivo_->hayBotonesPendientes();
}

bool CClienteEntrada::pulsacionIzquierda() const
{
    return !ratonBloqueado() && dispositivo_->pulsacionIzquierda();
}

void CClienteEntrada::bloquearTeclado()
{
    // Each client counts at most once in the device's totals: a second call does nothing, and the
    // release calls likewise undo only a lock this client holds.
    if (bloqueoTeclado_)
        return;
    bloqueoTeclado_ = true;
    dispositivo_->cambiarBloqueosTeclado(1);
}

void CClienteEntrada::bloquearRaton()
{
    if (bloqueoRaton_)
        return;
    bloqueoRaton_ = true;
    dispositivo_->cambiarBloqueosRaton(1);
}

void CClienteEntrada::liberarTeclado()
{
    if (!bloqueoTeclado_)
        return;
    bloqueoTeclado_ = false;
    dispositivo_->cambiarBloqueosTeclado(-1);
}

void CClienteEntrada::liberarRaton()
{
    if (!bloqueoRaton_)
        return;
    bloqueoRaton_ = false;
    dispositivo_->cambiarBloqueosRaton(-1);
}

// ---- the process's device ----

CDispositivoEntrada* crearDispositivoEntrada(int tipo, plataforma::Ventana*, std::unique_ptr<CFuenteRatonRelativo> fuente)
{
    // Later calls return the existing device, whatever kind or source they pass.
    if (g_dispositivo != nullptr)
        return g_dispositivo;
    // Reset first so an unknown kind leaves no device, no input and a null result.
    g_entradaDisponible = false;
    if (tipo == kEntradaMensajes) {
        g_dispositivo = new CDispositivoEntradaMensajes();
        g_entradaDisponible = true;
    } else if (tipo == kEntradaDirecta) {
        // A supplied source takes the place of the platform's mouse.
        auto* directa = new CDispositivoEntradaDirecta(fuente ? std::move(fuente) : crearFuenteRatonPlataforma());
        g_dispositivo = directa;
        g_entradaDisponible = directa->iniciar();
    }
    return g_dispositivo;
}

void liberarDispositivoEntrada()
{
    // The clients the device owns go with it, so every CClienteEntrada pointer handed out is
    // invalid afterwards.
    delete g_dispositivo;
    g_dispositivo = nullptr;
    g_entradaDisponible = false;
}

CDispositivoEntrada* getDispositivoEntrada()
{
    return g_dispositivo;
}

bool entradaDisponible()
{
    return g_entradaDisponible;
}
