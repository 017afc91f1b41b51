/*
 * Implements the sound service over the platform mixer. crearSistemaSonido makes the single
 * system, which opens the mixer, keeps each loaded sound in a list and deletes any that remain at
 * finalizar. A sound loads a PCM wave in one of two ways: into a static buffer, whose duplicates
 * at indices 1 and up play over it, or into a 16-block ring that actualizarStream refills each
 * time the play cursor passes the end of a block. Sounds are reference counted, and the last
 * liberar takes a sound out of the system's list. usarMezclaManual must be called before
 * crearSistemaSonido, because iniciar reads the flag.
 */
#include "engine/sistema_sonido.h"

#include "platform/mezclador.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <string>

namespace {

// Only crearSistemaSonido sets this and only destruirSistemaSonido clears it, so at most one
// system exists at a time.
CSistemaSonido* g_sistema = nullptr;
bool g_manual = false;

bool indiceValido(const std::vector<mezclador::Buffer*>& copias, int indice)
{
    return indice >= 0 && static_cast<size_t>(indice) < copias.size();
}

} // namespace

// Linear maps. Frequency 0..1 becomes 100..100000 Hz, so 0.5 gives 100 + 49950 = 50050 Hz. Volume
// 0..1 becomes -10000..0 hundredths, so 0.5 gives -5000. Pan -1..1 becomes -10000..10000. The
// three below invert them, with 1.001001e-5 being about 1/99900.
long frecuenciaAHz(float f) { return 100 + static_cast<long>(f * 99900.0f); }
long volumenACentesimas(float v) { return -10000 + static_cast<long>(v * 10000.0f); }
long panACentesimas(float p) { return static_cast<long>(p * 10000.0f); }
float hzAFrecuencia(long hz) { return static_cast<float>(hz - 100) * 1.001001e-5f; }
float centesimasAVolumen(long v) { return static_cast<float>(v + 10000) * 0.0001f; }
float centesimasAPan(long p) { return static_cast<float>(p) * 0.0001f; }

bool crearSistemaSonido(int tipo, void* ventana, int cooperacion, int frecuencia, int formato)
{
    if (g_sistema || tipo != 1)
        return false;
    g_sistema = new CSistemaSonidoMezcla;
    return g_sistema->iniciar(ventana, cooperacion, frecuencia, formato);
}

void destruirSistemaSonido()
{
    if (!g_sistema)
        return;
    g_sistema->finalizar();
    delete g_sistema;
    g_sistema = nullptr;
}

CSistemaSonido* getSistemaSonido() { return g_sistema; }

void usarMezclaManual(bool manual) { g_manual = manual; }

// ---- system ----

CSistemaSonidoMezcla::~CSistemaSonidoMezcla()
{
    // A system deleted without finalizar still deletes its sounds and closes the mixer.
    finalizar();
}

bool CSistemaSonidoMezcla::iniciar(void*, int cooperacion, int frecuencia, int formato)
{
    // A second iniciar on an open system answers false and does not reopen the mixer.
    if (salida_)
        return false;
    if (!mezclador::abrir(g_manual))
        return false;
    // This is set before the parameter checks so that finalizar, on the failure paths, closes the
    // mixer that was just opened.
    salida_ = true;
    if (cooperacion < 1 || cooperacion > 4) {
        finalizar();
        return false;
    }
    // The card's format is checked as the game asks for it; the mixer always runs at 44,100 Hz 16-bit stereo.
    if ((frecuencia != 11025 && frecuencia != 22050 && frecuencia != 44100) || formato < 1 || formato > 4) {
        finalizar();
        return false;
    }
    instalarProcedimientoWav();
    return true;
}

void CSistemaSonidoMezcla::finalizar()
{
    // Sounds are deleted here whatever their reference counts, so any CSonido pointer the game
    // still holds must not be used afterwards.
    while (!sonidos_.empty()) {
        CSonidoMezcla* s = sonidos_.front();
        sonidos_.pop_front();
        delete s;
    }
    if (salida_) {
        mezclador::cerrar();
        salida_ = false;
    }
    quitarProcedimientoWav();
}

CSonido* CSistemaSonidoMezcla::crearSonido(const char* nombre, unsigned flags)
{
    // When cargar fails, the half-made sound is deleted, so the list holds only loaded sounds.
    // Each new sound starts with one reference.
    if (!salida_ || !nombre)
        return nullptr;
    auto* s = new CSonidoMezcla(this);
    if (!s->cargar(nombre, flags)) {
        delete s;
        return nullptr;
    }
    sonidos_.push_back(s);
    return s;
}

void CSistemaSonidoMezcla::actualizar()
{
    for (CSonidoMezcla* s : sonidos_)
        if (s->esStream())
            s->actualizarStream();
}

void CSistemaSonidoMezcla::setVolumen(float v)
{
    // The value is stored so that sounds loaded later with kSonidoVolumen pick it up in cargar.
    // For existing sounds it reaches buffer 0 only; duplicates keep their own volume.
    volumen_ = v;
    for (CSonidoMezcla* s : sonidos_)
        s->setVolumen(v, 0);
}

void CSistemaSonidoMezcla::quitar(CSonidoMezcla* sonido)
{
    sonidos_.remove(sonido);
}

// ---- sound ----

CSonidoMezcla::~CSonidoMezcla()
{
    for (mezclador::Buffer* b : copias_)
        if (b)
            mezclador::liberarBuffer(b);
}

int CSonidoMezcla::liberar()
{
    // At zero the sound removes itself from the system's list before deleting itself. The caller
    // must not touch the pointer after that, even though it gets the remaining count back.
    const int quedan = --referencias_;
    if (quedan <= 0) {
        sistema_->quitar(this);
        delete this;
    }
    return quedan;
}

bool CSonidoMezcla::cargar(const char* nombre, unsigned flags)
{
    // A second load into the same object is refused.
    if (!copias_.empty())
        return false;
    // The suffix routes the reader through the file layer, which cuts it off again.
    const std::string ruta = std::string(nombre) + "+ABC";
    const bool streamed = (flags & kSonidoStream) != 0;
    std::vector<uint8_t> datos;
    const FormatoWav* fw = nullptr;
    // This object stays alive for the whole call, because for a static load fw points into it.
    CFicheroWav todo;
    if (streamed) {
        stream_ = std::make_unique<Stream>();
        if (stream_->wav.abrir(ruta.c_str()) != kWavBien) {
            stream_.reset();
            return false;
        }
        fw = stream_->wav.formato();
    } else {
        unsigned leidos = 0;
        if (todo.leerTodo(ruta.c_str(), datos, &leidos) != kWavBien)
            return false;
        fw = todo.formato();
    }
    // Only PCM with one or two channels and 8 or 16 bits is accepted. For a static load stream_ is
    // already null, so the reset does nothing.
    if (fw->etiqueta != kWavPcm || (fw->canales != 1 && fw->canales != 2) ||
        (fw->bitsPorMuestra != 8 && fw->bitsPorMuestra != 16)) {
        stream_.reset();
        return false;
    }
    mezclador::FormatoBuffer formato;
    formato.canales = fw->canales;
    formato.bits = fw->bitsPorMuestra;
    formato.frecuencia = fw->muestrasPorSegundo;
    const unsigned alineacion = static_cast<unsigned>(formato.alineacion());
    unsigned controles = 0;
    if (flags & kSonidoFrecuencia)
        controles |= mezclador::kControlFrecuencia;
    if (flags & kSonidoPan)
        controles |= mezclador::kControlPan;
    if (flags & kSonidoVolumen)
        controles |= mezclador::kControlVolumen;

    mezclador::Buffer* b = nullptr;
    if (streamed) {
        // About 3/8 s a block, 16 blocks a ring.
        unsigned bloque = static_cast<unsigned>(static_cast<unsigned long long>(alineacion) * formato.frecuencia * 6 / 16);
        // Worked case: alignment 4 at 22050 Hz gives 4*22050*6/16 = 33075, rounded down to 33072.
        // The ring is then 529152 bytes and the notifications fall at 33071, 66143 and so on, the
        // last byte of each block. A header with zero frequency gives a block of 0, which is
        // rejected.
        bloque -= bloque % alineacion;
        if (bloque == 0) {
            stream_.reset();
            return false;
        }
        stream_->bloque = bloque;
        stream_->tamanoBuffer = bloque * kBloquesStream;
        for (int i = 0; i < kBloquesStream; ++i)
            stream_->notificaciones[i] = (i + 1) * bloque - 1;
        // The stream buffer starts empty; reproducir fills the whole ring before it plays.
        b = mezclador::crearBuffer(formato, stream_->tamanoBuffer, controles);
    } else {
        // A static buffer is sized to the data, and the copy is clamped to the locked size. If the
        // lock fails the buffer stays unfilled, yet the load still succeeds.
        b = mezclador::crearBuffer(formato, static_cast<unsigned>(datos.size()), controles);
        if (b) {
            void* p1 = nullptr;
            unsigned n1 = 0;
            if (mezclador::bloquear(b, 0, mezclador::tamano(b), &p1, &n1, nullptr, nullptr)) {
                std::copy_n(datos.begin(), std::min<size_t>(n1, datos.size()), static_cast<uint8_t*>(p1));
                mezclador::desbloquear(b);
            }
        }
    }
    if (!b) {
        stream_.reset();
        return false;
    }
    // Index 0 is always the loaded buffer; reproducirCopia places duplicates from index 1.
    copias_.push_back(b);
    if (flags & kSonidoVolumen)
        setVolumen(sistema_->getVolumen(), 0);
    return true;
}

mezclador::Buffer* CSonidoMezcla::buffer(int indice) const
{
    // An out-of-range index yields null. parar, estaSonando and getPosicion pass that null to the
    // mixer without checking it.
    return indiceValido(copias_, indice) ? copias_[static_cast<size_t>(indice)] : nullptr;
}

void CSonidoMezcla::llenarDeCorto(uint8_t* destino, unsigned n)
{
    Stream& s = *stream_;
    const std::size_t k = s.corto.size();
    // One pass from where the loop stands (two copies at most), then that pass doubled in place: each copy starts on a
    // multiple of the pass, so the phase holds.
    std::size_t hechos = 0;
    while (hechos < n && hechos < k) {
        // Worked case with k = 4, posicionCorto = 3, n = 10. This loop copies c3, then c0..c2
        // (hechos = 4). Doubling copies 4 bytes and then 2. The line at the end sets the position
        // to (3 + 6) % 4 = 1, which is c1, the next byte due. The caller guarantees k > 0.
        const std::size_t m = std::min({k - s.posicionCorto, static_cast<std::size_t>(n) - hechos, k - hechos});
        std::memcpy(destino + hechos, s.corto.data() + s.posicionCorto, m);
        hechos += m;
        s.posicionCorto = (s.posicionCorto + m) % k;
    }
    while (hechos < n) {
        const std::size_t m = std::min(hechos, static_cast<std::size_t>(n) - hechos);
        std::memcpy(destino + hechos, destino, m);
        hechos += m;
    }
    s.posicionCorto = (s.posicionCorto + (n - std::min<std::size_t>(n, k))) % k;
}

void CSonidoMezcla::llenar(uint8_t* destino, unsigned n)
{
    Stream& s = *stream_;
    // corto is filled only by reproducir, and only for a looped wave shorter than the ring.
    if (s.bucle && !s.corto.empty()) {
        llenarDeCorto(destino, n);
        return;
    }
    unsigned hechos = 0;
    while (hechos < n) {
        unsigned leidos = 0;
        // The status returned by leer is ignored; only the count of bytes read advances the fill.
        s.wav.leer(n - hechos, destino + hechos, &leidos);
        hechos += leidos;
        if (hechos == n)
            break;
        // A loop of no data would never fill: such a wave ends like any other.
        if (s.bucle && leidos + s.wav.tamanoDatos() > 0 && s.wav.rebobinar() == kWavBien &&
            s.wav.tamanoDatos() > 0)
            continue;
        // The rest of the piece is filled with silence. agotado lets actualizarStream stop
        // playback once the played bytes reach the data size. 8-bit PCM is unsigned, so its
        // silence is 128.
        s.agotado = true;
        const uint8_t silencio = s.wav.formato()->bitsPorMuestra == 8 ? 128 : 0;
        std::fill(destino + hechos, destino + n, silencio);
        break;
    }
}

void CSonidoMezcla::escribirBloque(unsigned desplazamiento, unsigned n)
{
    mezclador::Buffer* b = buffer(0);
    void* p1 = nullptr;
    void* p2 = nullptr;
    unsigned n1 = 0, n2 = 0;
    // A lock may wrap at the end of the ring into two pieces, filled in order. A failed lock
    // writes nothing.
    if (!mezclador::bloquear(b, desplazamiento, n, &p1, &n1, &p2, &n2))
        return;
    llenar(static_cast<uint8_t*>(p1), n1);
    if (p2 && n2 > 0)
        llenar(static_cast<uint8_t*>(p2), n2);
    mezclador::desbloquear(b);
}

void CSonidoMezcla::reproducir(bool bucle, int indice)
{
    mezclador::Buffer* b = buffer(indice);
    if (!b)
        return;
    if (stream_) {
        Stream& s = *stream_;
        // Restarting a stream resets every counter and rewinds the file, so reproducir always
        // plays from the start of the wave.
        mezclador::parar(b);
        s.bucle = bucle;
        s.agotado = false;
        s.reproducidos = 0;
        s.ultimoCursor = 0;
        s.escritura = 0;
        s.posicionCorto = 0;
        s.wav.rebobinar();
        // The wave is read into corto only once. If that read fails, corto is cleared and llenar
        // falls back to reading the file.
        if (bucle && s.corto.empty() && s.wav.tamanoDatos() > 0 && s.wav.tamanoDatos() < s.tamanoBuffer) {
            s.corto.resize(s.wav.tamanoDatos());
            unsigned leidos = 0;
            if (s.wav.leer(s.wav.tamanoDatos(), s.corto.data(), &leidos) != kWavBien)
                s.corto.clear();
            s.wav.rebobinar();
        }
        // The ring is prefilled and always played looping; the end of a wave that does not loop is
        // detected by actualizarStream.
        escribirBloque(0, s.tamanoBuffer);
        mezclador::setPosicion(b, 0);
        mezclador::reproducir(b, true);
        return;
    }
    mezclador::reproducir(b, bucle);
}

void CSonidoMezcla::parar(int indice)
{
    mezclador::parar(buffer(indice));
}

void CSonidoMezcla::rebobinar(int indice)
{
    mezclador::Buffer* b = buffer(indice);
    if (!b)
        return;
    mezclador::parar(b);
    // Index 0 only returns to position 0. A duplicate is freed instead, and its slot is set to
    // null for reproducirCopia to reuse, so rebobinar ends that copy.
    if (indice == 0) {
        mezclador::setPosicion(b, 0);
    } else {
        mezclador::liberarBuffer(b);
        copias_[static_cast<size_t>(indice)] = nullptr;
    }
}

int CSonidoMezcla::reproducirCopia(bool bucle)
{
    if (copias_.empty() || !copias_[0])
        return -1;
    mezclador::Buffer* copia = mezclador::duplicarBuffer(copias_[0]);
    if (!copia)
        return -1;
    // The first null slot from index 1 is reused. For example, with [b0, c1, null, c3] the new
    // copy goes to index 2.
    size_t indice = 1;
    while (indice < copias_.size() && copias_[indice])
        ++indice;
    if (indice == copias_.size())
        copias_.push_back(copia);
    else
        copias_[indice] = copia;
    mezclador::reproducir(copia, bucle);
    return static_cast<int>(indice);
}

bool CSonidoMezcla::algunoSonando() const
{
    return std::any_of(copias_.begin(), copias_.end(), [](mezclador::Buffer* b) { return mezclador::sonando(b); });
}

bool CSonidoMezcla::estaSonando(int indice) const
{
    return mezclador::sonando(buffer(indice));
}

unsigned CSonidoMezcla::getPosicion(int indice) const
{
    return mezclador::getPosicion(buffer(indice));
}

void CSonidoMezcla::setFrecuencia(float f, int indice)
{
    if (mezclador::Buffer* b = buffer(indice))
        mezclador::setFrecuencia(b, static_cast<unsigned long>(std::max(0L, frecuenciaAHz(f))));
}

void CSonidoMezcla::setVolumen(float v, int indice)
{
    if (mezclador::Buffer* b = buffer(indice))
        mezclador::setVolumen(b, volumenACentesimas(v));
}

void CSonidoMezcla::setPan(float p, int indice)
{
    if (mezclador::Buffer* b = buffer(indice))
        mezclador::setPan(b, panACentesimas(p));
}

float CSonidoMezcla::getFrecuencia(int indice) const
{
    mezclador::Buffer* b = buffer(indice);
    return b ? hzAFrecuencia(static_cast<long>(mezclador::getFrecuencia(b))) : 0.0f;
}

float CSonidoMezcla::getVolumen(int indice) const
{
    mezclador::Buffer* b = buffer(indice);
    return b ? centesimasAVolumen(mezclador::getVolumen(b)) : 0.0f;
}

float CSonidoMezcla::getPan(int indice) const
{
    mezclador::Buffer* b = buffer(indice);
    return b ? centesimasAPan(mezclador::getPan(b)) : 0.0f;
}

int CSonidoMezcla::numCopiasActivas() const
{
    // Counts live buffers only; numCopias also counts the freed null slots.
    return static_cast<int>(std::count_if(copias_.begin(), copias_.end(), [](mezclador::Buffer* b) { return b; }));
}

void CSonidoMezcla::actualizarStream()
{
    mezclador::Buffer* b = buffer(0);
    if (!stream_ || !b)
        return;
    Stream& s = *stream_;
    const unsigned cursor = mezclador::getPosicion(b);
    // The wrap is handled through the ring size: with a 529152-byte ring, last = 500000 and cursor
    // = 10000, the distance is 29152 + 10000 = 39152.
    const unsigned distancia =
        cursor >= s.ultimoCursor ? cursor - s.ultimoCursor : s.tamanoBuffer - s.ultimoCursor + cursor;
    s.reproducidos += distancia;
    bool pasado = false;
    for (unsigned n : s.notificaciones) {
        // The notification lies in (last, current], wrapping at the ring's end.
        const bool dentro = s.ultimoCursor <= cursor ? n >= s.ultimoCursor && n < cursor
                                                     : n >= s.ultimoCursor || n < cursor;
        // A cursor that has not moved refills nothing. Only one block is written per call, so
        // calls must come more often than once per block's play time.
        if (dentro && distancia > 0) {
            pasado = true;
            break;
        }
    }
    s.ultimoCursor = cursor;
    if (!pasado)
        return;
    // escritura starts at 0 after the prefill, so each notification rewrites the block that just
    // finished playing.
    escribirBloque(s.escritura, s.bloque);
    if (s.agotado && s.reproducidos >= s.wav.tamanoDatos())
        mezclador::parar(b);
    s.escritura = (s.escritura + s.bloque) % s.tamanoBuffer;
}
