#pragma once
// The graphics facade: the one entry point through which start-up lists the video cards, 3D devices and display
// modes, brings the engine up on the main window with chosen settings, and through which the game brackets its
// frames, switches the display mode while it runs, and shuts the engine down.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/tarjetas_video.h"
#include "platform/ventana.h"

class CCamaraBase;

// Video settings. A path or font that is not set stays absent through copies.
class CConfigVideo {
public:
    void setRutaTexturas(const char* ruta) { rutaTexturas_ = copia(ruta); }
    void setRutaFuentes(const char* ruta) { rutaFuentes_ = copia(ruta); }
    void setFuente(const char* fuente) { fuente_ = copia(fuente); }
    // Null when absent.
    const char* getRutaTexturas() const { return texto(rutaTexturas_); }
    const char* getRutaFuentes() const { return texto(rutaFuentes_); }
    const char* getFuente() const { return texto(fuente_); }
    // Forgets the three texts.
    void liberar();

    bool pantallaCompleta = true;
    // In full screen, the window is restyled as a top-most pop-up before the device starts.
    bool cambiarEstilo = true;
    int tarjeta = -1;
    int dispositivo3D = -1;
    int modo = -1;
    std::uint32_t referenciaAlfa = 50;

private:
    static std::optional<std::string> copia(const char* texto)
    {
        return texto != nullptr ? std::optional<std::string>(texto) : std::nullopt;
    }
    static const char* texto(const std::optional<std::string>& t) { return t ? t->c_str() : nullptr; }

    std::optional<std::string> rutaTexturas_;
    std::optional<std::string> rutaFuentes_;
    std::optional<std::string> fuente_;
};

// What game start-up asks for.
constexpr const char* kRutaTexturasJuego = "gfx/texturas/grandes/";
constexpr const char* kRutaFuentesJuego = "gfx/fonts/";
constexpr const char* kFuenteJuego = "OCR20.dat";
constexpr const char* kModoJuego = "800 x 600 x 16 Bpp";

class CSistemaGrafico {
public:
    explicit CSistemaGrafico(std::unique_ptr<CListaTarjetas> tarjetas);
    CSistemaGrafico(const CSistemaGrafico&) = delete;
    CSistemaGrafico& operator=(const CSistemaGrafico&) = delete;

    // Makes the engine's services that do not exist yet and starts the render device on the window with the
    // settings' card, 3D device and mode (full screen or in the window's client area), then sets the default render
    // state, the texture and font folders, the default font and the alpha test. False, with nothing started, for an
    // index outside the card list, and when the device does not start. The handle is not used.
    bool setModo(plataforma::Ventana* ventana, void* handle, const CConfigVideo& config);
    // Keeps a copy for aplicarModoPendiente and returns it.
    CConfigVideo* setModoPendiente(const CConfigVideo& config);
    // Switches the running device to the pending settings' mode (on the current card), texture folder and alpha
    // reference, which then become the current settings. A mode index outside the current card, or a change the
    // device cannot make, leaves the device in its previous mode with the current settings and answers false. False
    // without pending settings.
    bool aplicarModoPendiente();

    // Indices are not checked: callers take them from the counts.
    int getNumTarjetas() const;
    const char* getDescTarjeta(int tarjeta) const;
    int getNumDispositivos3D(int tarjeta) const;
    const char* getDescDispositivo3D(int tarjeta, int dispositivo) const;
    int getNumModos(int tarjeta) const;
    const char* getDescModo(int tarjeta, int modo) const;
    // The first entry whose text equals texto byte for byte; false (indice untouched) for none or a null text.
    bool buscarTarjeta(int& indice, const char* texto) const;
    bool buscarDispositivo3D(int& indice, int tarjeta, const char* texto) const;
    bool buscarModo(int& indice, int tarjeta, const char* texto) const;

    int getTarjetaActual() const { return actual_.tarjeta; }
    int getModoActual() const { return actual_.modo; }
    const CConfigVideo& getConfigActual() const { return actual_; }
    const CConfigVideo* getConfigPendiente() const { return pendiente_.get(); }
    bool inicializado() const { return inicializado_; }
    const CListaTarjetas& getTarjetas() const { return *tarjetas_; }

private:
    bool inicializado_ = false;
    std::unique_ptr<CListaTarjetas> tarjetas_;
    CConfigVideo actual_;
    std::unique_ptr<CConfigVideo> pendiente_;
};

// The process's facade, made on first use with this machine's cards.
CSistemaGrafico* getSistemaGrafico();
// Makes it over a given card list unless it exists (tests); true when it made it.
bool crearSistemaGrafico(std::unique_ptr<CListaTarjetas> tarjetas);
// Stops the engine (statistics, screenshots, pictures, fonts, device buffers, textures, then the render device) and
// forgets the facade. Safe when nothing was made.
void liberarSistemaGrafico();

// A frame: cleared to black, the scene begun and the frame's counters cleared; then the statistics overlay, the
// scene ended and the image shown.
void iniciarFrame();
void finalizarFrame();
// The device's view and projection transforms become the camera's.
void setCamara(CCamaraBase* camara);
void setZBuffer(bool activo);
void setIluminacion(bool activa);
// Depth test, clipping, lighting and dithering on, colour vertex off, counter-clockwise faces culled; linear
// filters on stage 0; light 0 from above and behind the viewer.
void setEstadoInicial();
