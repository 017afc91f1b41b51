#pragma once
// The texture manager: every 3D texture of the process, by index. The same file loaded twice gives the same index
// with one more reference; entries are never removed, a released one only loses its texels. It binds textures to
// the device's stage (skipping the texture already bound), sets the stage's states and brings back lost textures.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/textura.h"

class CInterfazTexturas {
public:
    virtual ~CInterfazTexturas() = default;
    virtual bool agregarRuta(const char* carpeta) = 0;
    virtual void borrarRutas() = 0;
    virtual int cargarTextura(const char* carpeta, const char* nombre) = 0;
    virtual int liberarTextura(int indice) = 0;
    virtual bool crearTextura(int indice, bool mipmaps, bool filtro) = 0;
    virtual void liberarSuperficie(int indice) = 0;
    virtual void usarTextura(int etapa, int indice) = 0;
    virtual bool setEstadoEtapa(int etapa, int ajuste, int valor) = 0;
    virtual void setParametroTextura(int indice, int ajuste, int valor) = 0;
    virtual void setMarcaTextura(int indice, std::uint8_t marca) = 0;
    virtual void restaurarTexturas() = 0;
    virtual int buscarTextura(const char* carpeta, const char* nombre) = 0;
    // Copies the name with its NUL into nombre, which holds kMaxNombreTextura + 1 characters.
    virtual bool getNombreTextura(int indice, char* nombre) = 0;
    virtual CTexture* getTextura(int indice) = 0;
    virtual void liberarTexturasDispositivo() = 0;
};

// Stage settings of setEstadoEtapa (values as the graphics layer's stage states take them).
constexpr int AJUSTE_OPERACION_COLOR = 0;
constexpr int AJUSTE_OPERACION_ALFA = 1;
constexpr int AJUSTE_ARG_COLOR1 = 2;
constexpr int AJUSTE_ARG_COLOR2 = 3;
constexpr int AJUSTE_ARG_ALFA1 = 4;
constexpr int AJUSTE_ARG_ALFA2 = 5;
constexpr int AJUSTE_FILTRO_MAG = 6; // 1 point, 2 linear, 3 anisotropic
constexpr int AJUSTE_FILTRO_MIN = 7;
constexpr int AJUSTE_FILTRO_MIP = 8; // 1 point, 2 linear; 3 accepted and ignored

class CGestorTexturas : public CInterfazTexturas {
public:
    CGestorTexturas() = default;
    ~CGestorTexturas() override;
    CGestorTexturas(const CGestorTexturas&) = delete;
    CGestorTexturas& operator=(const CGestorTexturas&) = delete;

    bool agregarRuta(const char* carpeta) override;
    void borrarRutas() override;
    int cargarTextura(const char* carpeta, const char* nombre) override;
    int liberarTextura(int indice) override;
    bool crearTextura(int indice, bool mipmaps, bool filtro) override;
    void liberarSuperficie(int indice) override;
    void usarTextura(int etapa, int indice) override;
    bool setEstadoEtapa(int etapa, int ajuste, int valor) override;
    void setParametroTextura(int indice, int ajuste, int valor) override;
    void setMarcaTextura(int indice, std::uint8_t marca) override;
    void restaurarTexturas() override;
    int buscarTextura(const char* carpeta, const char* nombre) override;
    bool getNombreTextura(int indice, char* nombre) override;
    CTexture* getTextura(int indice) override;
    void liberarTexturasDispositivo() override;

    int numTexturas() const { return int(texturas_.size()); }
    const std::vector<std::string>& rutas() const { return rutas_; }
    int texturaActual() const { return texturaActual_; }

private:
    bool valido(int indice) const { return indice >= 0 && std::size_t(indice) < texturas_.size(); }

    std::vector<std::unique_ptr<CTexture>> texturas_;
    std::vector<std::string> rutas_;
    int filtroMinActual_ = 1;
    int filtroMagActual_ = 1;
    int filtroMipActual_ = 1;
    int texturaActual_ = -1;
};

// The process-wide manager: made only when none exists and tipo is 0. While it exists it restores the device's
// lost textures.
bool crearGestorTexturas(int tipo);
void liberarGestorTexturas();
CInterfazTexturas* getGestorTexturas();
