/*
 * Implements the camera manager, a single instance held in g_gestor that is created once from the
 * script and released explicitly. Each frame, update first lets the current tracking camera's
 * subject ask for a new subject, then steps the camera. It then checks whether another tracking
 * camera should take over for the road segment now under the subject, handing the subject across
 * by swapping controllers. The same per-segment masks decide which camera the player may choose,
 * and they are written to and read from the segment file, whose bytes anadirInt and anadirMascara
 * lay out low byte first.
 */
#include "race_scene/cameras/gestor_camaras.h"

#include <cstdint>
#include <cstdlib>

#include "core/flujo.h"
#include "core/informe_error.h"
#include "core/sistema_ficheros.h"
#include "engine/dispositivo_entrada.h"
#include "platform/ficheros.h"
#include "platform/sonda_interfaz.h"
#include "race_scene/course/recorrido3d.h"

namespace {

std::unique_ptr<CGestorCamaras> g_gestor;

// Four bytes, low byte first: 258 gives 02 01 00 00, and a negative value keeps its two's
// complement bits.
void anadirInt(std::string& bytes, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Two bytes, low byte first, matching one uint16 mask of the file.
void anadirMascara(std::string& bytes, std::uint16_t v)
{
    bytes.push_back(static_cast<char>(v & 0xFF));
    bytes.push_back(static_cast<char>(v >> 8));
}

// Names the player's file layer would resolve outside the install folder.
bool nombreSeguro(const std::string& ruta)
{
    // An empty name, a leading slash or backslash, or any colon is refused; after that, any ".."
    // anywhere is refused, so even "a..b" fails.
    if (ruta.empty() || ruta[0] == '/' || ruta[0] == '\\' || ruta.find(':') != std::string::npos)
        return false;
    return ruta.find("..") == std::string::npos;
}

// An unknown kind gives null, which setControlador takes as leaving the subject unchanged.
std::unique_ptr<CControladorCamara> crearControlador(int tipo, int valor)
{
    switch (tipo) {
    case kControladorCiclista:
        return std::make_unique<CControladorCiclista>(valor);
    case kControladorGrupo:
        return std::make_unique<CControladorGrupo>(valor);
    case kControladorMeta:
        return std::make_unique<CControladorMeta>(valor);
    default:
        return nullptr;
    }
}

} // namespace

bool CGestorCamaras::crear(const CNodoScript& raiz)
{
    // A second call keeps the existing manager and returns false without loading anything.
    if (g_gestor)
        return false;
    g_gestor.reset(new CGestorCamaras());
    // The manager stays installed even when loading fails, so getInstancia still returns it with
    // getError set.
    return g_gestor->cargar(raiz);
}

CGestorCamaras* CGestorCamaras::getInstancia()
{
    return g_gestor.get();
}

void CGestorCamaras::liberar()
{
    g_gestor.reset();
}

bool CGestorCamaras::cargar(const CNodoScript& raiz)
{
    error_.clear();
    if (raiz.getNumElementos() == 0) {
        error_ = "no cameras (the file is missing or empty)";
        return false;
    }
    const CNodoScript lista = raiz.getValor("Cameras");
    for (int i = 0; i < lista.getNumElementos(); ++i) {
        const CNodoScript e = lista.getElemento(i);
        std::unique_ptr<CCamaraCarrera> c;
        // Entries with any other ID are skipped without an error.
        switch (e.getValor("ID").getEntero()) {
        case kCamaraFija:
            c = std::make_unique<CCamaraFija>();
            break;
        case kCamaraSeguimiento:
            c = std::make_unique<CCamaraSeguimiento>();
            break;
        default:
            continue;
        }
        if (!c->cargar(e)) {
            // Its values would give a degenerate view or a camera running away: the race does not start.
            const auto* s = dynamic_cast<const CCamaraSeguimiento*>(c.get());
            // Only a tracking camera has a reason to give; a fixed camera's refusal comes with an
            // empty reason.
            const std::string motivo = s != nullptr ? s->rechazo() : std::string();
            error_ = "camera " + std::to_string(i) + ": " + motivo;
            reportarErrorFormato("CAMERAS: %s, camera %d: %s", kRutaScript, i, motivo.c_str());
            return false;
        }
        camaras_.push_back(std::move(c));
    }
    // An out-of-range default falls back to 0; with no cameras, actual_ stays -1 and every lookup
    // of the current camera gives null.
    int inicial = raiz.getValor("DefaultCamera").getEntero();
    if (inicial < 0 || inicial >= getNumCamaras())
        inicial = 0;
    if (inicial < getNumCamaras())
        actual_ = inicial;
    // Each tracking camera starts on its subject with its group place restored; a fixed camera's
    // reset does nothing.
    for (auto& c : camaras_)
        c->reiniciar(true);
    return true;
}

CCamaraCarrera* CGestorCamaras::getCamara(int i) const
{
    return i >= 0 && i < getNumCamaras() ? camaras_[std::size_t(i)].get() : nullptr;
}

CCamaraSeguimiento* CGestorCamaras::getSeguimiento(int i) const
{
    CCamaraCarrera* c = getCamara(i);
    return c != nullptr && c->getTipo() == kCamaraSeguimiento ? static_cast<CCamaraSeguimiento*>(c) : nullptr;
}

CCamaraCarrera* CGestorCamaras::getCamaraActual()
{
    return getCamara(actual_);
}

void CGestorCamaras::update(int dt, int factor)
{
    CCamaraCarrera* camara = getCamaraActual();
    if (camara == nullptr)
        return;
    // The subject change is asked for before stepping, so this frame's step already follows the
    // new subject.
    if (CCamaraSeguimiento* s = getSeguimiento(actual_)) {
        int cambio = 0, valor = 0;
        if (s->pedirCambio(cambio, valor)) {
            if (cambio == kCambioMismoTipo)
                setControlador(s->getControlador()->getTipo(), valor);
            else if (cambio == kCambioMeta)
                setControlador(kControladorMeta, valor);
        }
    }
    // A factor of 0 or less gives one step, 1 to 15 give that many single steps (factor 3 makes
    // three update(dt, 1) calls), and 16 or more gives one call with pasos set, which puts the
    // camera straight on its subject.
    if (factor <= 0)
        camara->update(dt, 1);
    else if (factor < CCamaraSeguimiento::kPasosSalto)
        for (int i = 0; i < factor; ++i)
            camara->update(dt, 1);
    else
        camara->update(dt, factor);

    CCamaraSeguimiento* viejo = getSeguimiento(actual_);
    if (viejo == nullptr)
        return;
    const int s = viejo->getSegmento();
    int nuevo = actual_;
    bool vuelta = false;
    // Going back to the camera that was left takes priority: if it can show the segment now under
    // the subject, it takes over and the memory is cleared.
    if (anterior_ != -1 && getSeguimiento(anterior_) != nullptr && getSeguimiento(anterior_)->esValidaEnSegmento(s)) {
        nuevo = anterior_;
        anterior_ = -1;
        vuelta = true;
    } else {
        const int n = getNumCamaras();
        // Otherwise the search starts at the current camera and wraps around, so with 4 cameras
        // and actual_ 2 the order is 2, 3, 0, 1, and the current camera is kept whenever it is
        // still valid there.
        for (int k = 0; k < n; ++k) {
            const int j = (actual_ + k) % n;
            if (CCamaraSeguimiento* c = getSeguimiento(j); c != nullptr && c->esValidaEnSegmento(s)) {
                nuevo = j;
                break;
            }
        }
    }
    if (nuevo == actual_)
        return;
    CCamaraSeguimiento* otra = getSeguimiento(nuevo);
    // The old camera is reset first, the new one copies its position and target as a starting
    // view, the two swap controllers so the new camera follows what the old one did, and only then
    // does the new camera reset onto that subject.
    viejo->reiniciar(false);
    otra->copiarEstado(*viejo);
    otra->intercambiarControlador(*viejo);
    otra->reiniciar(false);
    const int dejado = actual_;
    actual_ = nuevo;
    // Only the first camera left by an automatic switch is remembered, so later switches do not
    // overwrite the way back.
    if (!vuelta && anterior_ == -1)
        anterior_ = dejado;
}

void CGestorCamaras::moverConRaton(bool izquierdo, bool derecho, float dx, float dy)
{
    if (CCamaraCarrera* c = getCamaraActual())
        c->moverConRaton(izquierdo, derecho, dx, dy);
}

bool CGestorCamaras::setFicheroSegmentos(const char* ruta)
{
    // A null path clears the name, after which cargarSegmentos returns false.
    ficheroSegmentos_ = ruta != nullptr ? ruta : "";
    return true;
}

bool CGestorCamaras::calcularFichero(int paso, std::string& bytes)
{
    bytes.clear();
    // The count comes first, then for each camera its index, its mask count and its masks; a fixed
    // camera writes a count of 0 and no masks.
    anadirInt(bytes, getNumCamaras());
    for (int i = 0; i < getNumCamaras(); ++i) {
        anadirInt(bytes, i);
        CCamaraSeguimiento* c = getSeguimiento(i);
        if (c == nullptr) {
            anadirInt(bytes, 0);
            continue;
        }
        // A single tracking camera that fails aborts the whole buffer, so guardarSegmentos writes
        // nothing.
        if (!c->calcularSegmentosValidos(paso))
            return false;
        anadirInt(bytes, static_cast<int>(c->getMascaras().size()));
        for (std::uint16_t m : c->getMascaras())
            anadirMascara(bytes, m);
    }
    return true;
}

bool CGestorCamaras::guardarSegmentos(int paso)
{
    if (!nombreSeguro(ficheroSegmentos_))
        return false;
    std::string bytes;
    if (!calcularFichero(paso, bytes))
        return false;
    // Written where the reading finds it: under the file layer's root for the name, else as given.
    std::string carpeta, resto;
    CSistemaFicheros::resolver(ficheroSegmentos_.c_str(), carpeta, resto);
    const std::string ruta = plataforma::rutaReal(carpeta.empty() ? ficheroSegmentos_ : carpeta + resto);
    return plataforma::escribirFicheroEntero(ruta, bytes);
}

bool CGestorCamaras::cargarSegmentos()
{
    if (ficheroSegmentos_.empty())
        return false;
    CFlujo* f = CSistemaFicheros::abrirFlujo(ficheroSegmentos_.c_str(), false, true);
    if (f == nullptr)
        return false;
    bool bien = f->estaAbierto();
    int n = 0;
    // The file's camera count is followed only up to the cameras loaded, so a file with 5 entries
    // read by 3 cameras fills 3 and leaves the rest unread.
    if (bien)
        bien = f->leer(n);
    for (int i = 0; bien && i < n && i < getNumCamaras(); ++i) {
        int indice = 0, entradas = 0;
        // The stored index is read, but the masks go to camera i by their position in the file.
        bien = f->leer(indice) && f->leer(entradas);
        if (!bien)
            break;
        if (CCamaraSeguimiento* c = getSeguimiento(i)) {
            bien = c->leerSegmentos(*f, entradas);
        } else {
            // A fixed camera has no masks; any a damaged file gives it are passed over.
            std::uint16_t m = 0;
            for (int k = 0; bien && k < entradas; ++k)
                bien = f->leer(m);
        }
    }
    // Once the stream is opened, it is closed on every path.
    CSistemaFicheros::cerrarFlujo(f);
    return bien;
}

bool CGestorCamaras::seleccionarCamara(int i)
{
    // Selecting the current camera, or an index outside the list, changes nothing and returns
    // false.
    if (i < 0 || i >= getNumCamaras() || i == actual_)
        return false;
    CCamaraCarrera* actual = getCamaraActual();
    CCamaraSeguimiento* desde = getSeguimiento(actual_);
    CCamaraSeguimiento* hacia = getSeguimiento(i);
    if (desde != nullptr && hacia != nullptr) {
        // Between two tracking cameras, the target must be able to show the segment the current
        // one is on; a refusal also forgets the automatic way back.
        if (!hacia->esValidaEnSegmento(desde->getSegmento())) {
            anterior_ = -1;
            return false;
        }
        // The target camera is reset before it takes the subject, and it copies the old view
        // below.
        hacia->reiniciar(true);
        hacia->intercambiarControlador(*desde);
    }
    // When either camera is fixed, the view is still copied, but the subject stays with the camera
    // that had it.
    if (actual != nullptr)
        camaras_[std::size_t(i)]->copiarEstado(*actual);
    actual_ = i;
    // A manual choice always clears the camera to return to.
    anterior_ = -1;
    return true;
}

bool CGestorCamaras::siguienteCamara()
{
    const int n = getNumCamaras();
    bool hecho = false;
    for (int k = 1; k < n && !hecho; ++k)
        hecho = seleccionarCamara(((actual_ < 0 ? 0 : actual_) + k) % n);
    return hecho;
}

bool CGestorCamaras::anteriorCamara()
{
    const int n = getNumCamaras();
    bool hecho = false;
    for (int k = 1; k < n && !hecho; ++k)
        hecho = seleccionarCamara((((actual_ < 0 ? 0 : actual_) - k) % n + n) % n);
    return hecho;
}

void CGestorCamaras::setControlador(int tipo, int valor)
{
    CCamaraSeguimiento* c = getSeguimiento(actual_);
    if (c == nullptr)
        return;
    const PosicionCarretera antes = c->getPosicionCarretera();
    CControladorCamara* s = c->getControlador();
    // For the same kind of subject, an equal value does nothing and another value is set in place,
    // so the subject object keeps state such as a group's smoothed length.
    if (s != nullptr && s->getTipo() == tipo) {
        if (s->getValor() == valor)
            return;
        s->setValor(valor);
    } else {
        std::unique_ptr<CControladorCamara> nuevo = crearControlador(tipo, valor);
        if (!nuevo)
            return;
        c->setControlador(std::move(nuevo));
    }
    CVector3D ancla, angulos;
    float avance = c->getAvanceEnGrupo(), lateral = c->getCarrilLateral();
    // The new subject's place is read using copies of the camera's group place, so any clamping
    // here leaves the camera's own values alone.
    const PosicionCarretera despues = c->getControlador()->getPosicion(ancla, angulos, avance, lateral);
    const CRecorrido3D* r = entornoCamaras().recorrido;
    // The distance in road points is multiplied by 50 and compared with kDistanciaDeslizar: 100
    // points gives 5000 and the camera slides there, while 101 points, or any move to another
    // segment, resets it onto the subject.
    const long long d = r != nullptr ? std::llabs(static_cast<long long>(distanciaEnPuntos(*r, despues, antes))) * 50 : 0;
    if (d <= kDistanciaDeslizar && despues.segmento == antes.segmento)
        return;
    c->reiniciar(true);
}

void CEscuchaCamaras::procesarEntrada(CClienteEntrada* cliente)
{
    CGestorCamaras* g = CGestorCamaras::getInstancia();
    if (g == nullptr || cliente == nullptr)
        return;
    // Ctrl held with S pressed saves the masks and reads them straight back, so the cameras use
    // what was just written; the read also runs when the save failed.
    if (cliente->teclaAbajo(kTeclaControl) && cliente->teclaPulsada(kTeclaS)) {
        g->guardarSegmentos(CGestorCamaras::kPasoGuardar);
        g->cargarSegmentos();
    }
    int dx = 0, dy = 0;
    bool izquierdo = false, derecho = false;
    if (!cliente->getMovimientoRaton(dx, dy, izquierdo, derecho))
        return;
    const CDispositivoEntrada* d = getDispositivoEntrada();
    // The mouse moves the camera only with a button down or the cursor at a screen edge, and the
    // vertical motion is passed with its sign flipped.
    if ((d != nullptr && d->cursorEnBorde()) || izquierdo || derecho)
        g->moverConRaton(izquierdo, derecho, static_cast<float>(dx), static_cast<float>(-dy));
}
