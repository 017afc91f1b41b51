#pragma once
// A graphics layer in front of another that spares it the frames that repeat the one before. While a frame asks
// for the same calls, with the same vertices and pixels, as the last frame drawn, its drawing is held back; once a
// call differs, or a buffer, texture or picture changes, what was held back is sent and the rest of the frame goes
// straight through. A frame that ended as the last one is neither drawn nor shown: the image still holds it. Frames
// are also paced to the display's refresh rate, as a retrace wait would pace them where the driver has none; after
// half a second of frames spared, to five a second, until the player's input or a frame that differs.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/capa_grafica.h"

namespace plataforma {

// The automation switch that keeps every frame drawn and shown, unpaced: the benchmarks' way to measure the
// drawing itself.
inline constexpr const char* kVariableSinLimite = "RODALIA_UNCAPPED";
// Whether that variable is set to anything but empty or "0".
bool sinLimiteFrames();

// What the pacing asks of time; the game's is the steady clock.
class RelojFrames {
public:
    virtual ~RelojFrames() = default;
    virtual std::chrono::steady_clock::time_point ahora() = 0;
    virtual void dormirHasta(std::chrono::steady_clock::time_point momento) = 0;
    // Waits until then or until the player's input comes, whichever is first; true when input came.
    virtual bool esperarEntrada(std::chrono::steady_clock::time_point momento) = 0;
    // True once after the window was uncovered or resized: its image must be shown again though nothing changed.
    virtual bool imagenPerdida() { return false; }
};

class CapaDiferida : public CapaGrafica {
public:
    // hz: the frames a second to pace to; 0 asks the window's display once started (60 when it does not say).
    // A null clock is the steady clock.
    CapaDiferida(std::unique_ptr<CapaGrafica> real, int hz = 0, std::unique_ptr<RelojFrames> reloj = nullptr);

    // Frames the real layer drew and showed, and frames spared since the start.
    long framesDibujados() const { return dibujados_; }
    long framesAhorrados() const { return ahorrados_; }

    bool iniciar(Ventana* ventana, bool pantallaCompleta, int ancho, int alto) override;
    bool cambiarTamano(int ancho, int alto) override;
    void terminar() override;
    std::string error() const override { return real_->error(); }
    int bppEscritorio() override { return real_->bppEscritorio(); }
    ResultadoCapa iniciarEscena() override { return real_->iniciarEscena(); }
    ResultadoCapa finalizarEscena() override { return real_->finalizarEscena(); }
    void restaurarSuperficies() override;
    void setEstado(EstadoCapa estado, std::uint32_t valor) override;
    void setTransformacion(Transformacion tipo, const float matriz[16]) override;
    bool setViewport(const Viewport& viewport) override;
    void setLuz(const LuzDireccional& luz) override;
    void setMaterial(const Material& material) override;
    void limpiar(bool color, std::uint32_t argb, bool profundidad, float z) override;
    void dibujar(Primitiva primitiva, FormatoVertice formato, const void* vertices, unsigned numVertices) override;
    void dibujarIndexado(Primitiva primitiva, FormatoVertice formato, const void* vertices, unsigned numVertices,
        const std::uint16_t* indices, unsigned numIndices) override;
    int crearBuffer(const CreacionBuffer& creacion) override;
    void* bloquearBuffer(int buffer, const BloqueoBuffer& bloqueo) override;
    void desbloquearBuffer(int buffer) override;
    void optimizarBuffer(int buffer) override;
    void liberarBuffer(int buffer) override;
    void dibujarBuffer(int buffer, unsigned primerVertice, unsigned numVertices, const std::uint16_t* indices,
        unsigned numIndices) override;
    int crearTextura(const NivelTextura* niveles, int numNiveles) override;
    void liberarTextura(int textura) override;
    bool texturaPerdida(int textura) override { return real_->texturaPerdida(textura); }
    bool usarTextura(int etapa, int textura) override;
    bool setEstadoEtapa(int etapa, EstadoEtapa estado, std::uint32_t valor) override;
    void copiarPixeles(int x, int y, int ancho, int alto, const std::uint32_t* argb) override;
    int crearImagen2D(int ancho, int alto, const std::uint32_t* argb) override;
    bool actualizarImagen2D(int imagen, const std::uint32_t* argb) override;
    bool copiarImagen2D(int imagen, int x, int y, int origenX, int origenY, int ancho, int alto) override;
    void liberarImagen2D(int imagen) override;
    void presentar() override;
    bool leerImagen(std::vector<std::uint32_t>& pixeles, int& ancho, int& alto) override;
    bool leerVentana(std::vector<std::uint32_t>& pixeles, int& ancho, int& alto) override;
    bool imagenConservada() const override { return real_->imagenConservada(); }

private:
    // A held call: its kind, its arguments, and where its vertices, indices or pixels lie in datos_ (one store
    // kept from frame to frame, so that holding a frame allocates nothing).
    struct Retenida {
        int tipo = 0;
        int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;
        std::uint32_t u = 0;
        float z = 0;
        bool b1 = false, b2 = false;
        std::size_t datos = 0, nDatos = 0, indices = 0;
    };
    // The states as the real layer holds them, to put them back before held calls are sent.
    struct Estados {
        std::optional<std::uint32_t> capa[kNumEstadosCapa];
        std::optional<std::array<float, 16>> transformacion[3];
        std::optional<Viewport> viewport;
        std::optional<LuzDireccional> luz;
        std::optional<Material> material;
        std::optional<int> textura;
        std::optional<std::uint32_t> etapa[kNumEstadosEtapa];
    };

    // A call of the frame: true when it is held (the frame still repeats the last one), false when the caller
    // sends it on now. A call that differs sends what was held first.
    bool retener(std::uint64_t huella);
    // Keeps bytes for a held call; their place in datos_.
    std::size_t guardar(const void* datos, std::size_t n);
    void enviar(const Retenida& r);
    // The frame differs from the last one: what was held back is sent.
    void soltar();
    // A buffer, texture or picture changes: the held calls are sent before it, and the frame counts as new.
    void cambio();
    void empezarFrame();
    void esperarTurno();

    std::unique_ptr<CapaGrafica> real_;
    std::unique_ptr<RelojFrames> reloj_;
    int hz_;
    bool iniciada_ = false;
    int ancho_ = 0;
    int alto_ = 0;
    std::unordered_set<int> imagenes_;

    Estados estados_;
    Estados estadosInicio_;
    bool reteniendo_ = false;
    bool nuevo_ = false;
    bool cambioEnFrame_ = false;
    std::vector<Retenida> retenidas_;
    std::vector<std::uint8_t> datos_;
    std::vector<std::uint64_t> huellas_;
    std::vector<std::uint64_t> huellasAnteriores_;
    bool hayAnterior_ = false;

    std::chrono::steady_clock::time_point turno_{};
    std::chrono::steady_clock::time_point ultimoMostrado_{};
    long dibujados_ = 0;
    long ahorrados_ = 0;
    int ahorradosSeguidos_ = 0;
};

} // namespace plataforma
