#pragma once
// The engine's sound service: one process-wide system that owns every loaded sound, keeps streamed sounds fed once
// a frame and applies a master volume. Sounds play through the platform mixer; a sound is a static buffer plus its
// duplicates for overlapping playback, or a stream in a 16-block ring.
#include "engine/fichero_wav.h"

#include <list>
#include <memory>
#include <vector>

namespace mezclador {
struct Buffer;
}

// Creation flags of a sound.
constexpr unsigned kSonidoFrecuencia = 1;
constexpr unsigned kSonidoPan = 2;
constexpr unsigned kSonidoVolumen = 4;
constexpr unsigned kSonidoStream = 8;

constexpr int kBloquesStream = 16;

class CSistemaSonido;

class CSonido {
public:
    virtual ~CSonido() = default;
    virtual int getReferencias() const = 0;
    virtual int agregarRef() = 0;
    virtual int liberar() = 0;
    virtual void reproducir(bool bucle, int indice = 0) = 0;
    virtual void parar(int indice = 0) = 0;
    virtual void rebobinar(int indice = 0) = 0;
    virtual int reproducirCopia(bool bucle) = 0;
    virtual bool algunoSonando() const = 0;
    virtual bool estaSonando(int indice = 0) const = 0;
    // Play cursor of a buffer in bytes (0 without one).
    virtual unsigned getPosicion(int indice = 0) const = 0;
    virtual void setFrecuencia(float f, int indice = 0) = 0;
    virtual void setVolumen(float v, int indice = 0) = 0;
    virtual void setPan(float p, int indice = 0) = 0;
    virtual float getFrecuencia(int indice = 0) const = 0;
    virtual float getVolumen(int indice = 0) const = 0;
    virtual float getPan(int indice = 0) const = 0;
    virtual int numCopias() const = 0;
    virtual int numCopiasActivas() const = 0;
    virtual void actualizarStream() = 0;
};

class CSistemaSonido {
public:
    virtual ~CSistemaSonido() = default;
    // ventana is kept for the call's shape: the output does not belong to a window here.
    virtual bool iniciar(void* ventana, int cooperacion, int frecuencia, int formato) = 0;
    virtual void finalizar() = 0;
    virtual CSonido* crearSonido(const char* nombre, unsigned flags) = 0;
    virtual int numSonidos() const = 0;
    virtual void actualizar() = 0;
    virtual void setVolumen(float v) = 0;
    virtual float getVolumen() const = 0;
};

// False when a system exists already or tipo is not 1; otherwise the new system is current (even when iniciar
// fails, so that it can be destroyed) and the answer is its iniciar's.
bool crearSistemaSonido(int tipo, void* ventana, int cooperacion, int frecuencia, int formato);
void destruirSistemaSonido();
CSistemaSonido* getSistemaSonido();
// Mixes by hand instead of opening the sound card (tests, headless runs): read before iniciar.
void usarMezclaManual(bool manual);

// The conversions between the game's 0..1 (or -1..1) values and the mixer's units.
long frecuenciaAHz(float f);
long volumenACentesimas(float v);
long panACentesimas(float p);
float hzAFrecuencia(long hz);
float centesimasAVolumen(long v);
float centesimasAPan(long p);

class CSonidoMezcla;

// The one implementation, over the platform mixer.
class CSistemaSonidoMezcla : public CSistemaSonido {
public:
    ~CSistemaSonidoMezcla() override;
    bool iniciar(void* ventana, int cooperacion, int frecuencia, int formato) override;
    void finalizar() override;
    CSonido* crearSonido(const char* nombre, unsigned flags) override;
    int numSonidos() const override { return static_cast<int>(sonidos_.size()); }
    void actualizar() override;
    void setVolumen(float v) override;
    float getVolumen() const override { return volumen_; }

    void quitar(CSonidoMezcla* sonido);

private:
    bool salida_ = false;
    std::list<CSonidoMezcla*> sonidos_;
    float volumen_ = 1.0f;
};

class CSonidoMezcla : public CSonido {
public:
    explicit CSonidoMezcla(CSistemaSonidoMezcla* sistema) : sistema_(sistema) {}
    ~CSonidoMezcla() override;

    bool cargar(const char* nombre, unsigned flags);

    int getReferencias() const override { return referencias_; }
    int agregarRef() override { return ++referencias_; }
    int liberar() override;
    void reproducir(bool bucle, int indice = 0) override;
    void parar(int indice = 0) override;
    void rebobinar(int indice = 0) override;
    int reproducirCopia(bool bucle) override;
    bool algunoSonando() const override;
    bool estaSonando(int indice = 0) const override;
    unsigned getPosicion(int indice = 0) const override;
    void setFrecuencia(float f, int indice = 0) override;
    void setVolumen(float v, int indice = 0) override;
    void setPan(float p, int indice = 0) override;
    float getFrecuencia(int indice = 0) const override;
    float getVolumen(int indice = 0) const override;
    float getPan(int indice = 0) const override;
    int numCopias() const override { return static_cast<int>(copias_.size()); }
    int numCopiasActivas() const override;
    void actualizarStream() override;

    bool esStream() const { return stream_ != nullptr; }

private:
    struct Stream {
        CFicheroWav wav;
        unsigned ultimoCursor = 0;
        unsigned tamanoBuffer = 0;
        unsigned bloque = 0;
        unsigned long long reproducidos = 0;
        bool agotado = false;
        unsigned escritura = 0;
        bool bucle = false;
        unsigned notificaciones[kBloquesStream] = {};
        // A looped wave shorter than the ring, read once: the ring is filled from this copy in whole passes, never
        // by reading and rewinding the file for each few bytes.
        std::vector<uint8_t> corto;
        std::size_t posicionCorto = 0;
    };

    mezclador::Buffer* buffer(int indice) const;
    void llenar(uint8_t* destino, unsigned n);
    void llenarDeCorto(uint8_t* destino, unsigned n);
    void escribirBloque(unsigned desplazamiento, unsigned n);

    CSistemaSonidoMezcla* sistema_;
    int referencias_ = 1;
    std::unique_ptr<Stream> stream_;
    std::vector<mezclador::Buffer*> copias_;
};
