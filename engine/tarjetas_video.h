#pragma once
// The video cards, their 3D devices and display modes that the machine offers, listed once when the graphics facade
// is made. Choices are stored by their texts, so the texts and the order of the list are part of saved settings.
#include <string>
#include <vector>

#include "platform/video.h"

// A name and a description, both "From Constructor" until given.
class CInfoNombre {
public:
    CInfoNombre();
    CInfoNombre(const std::string& nombre, const std::string& descripcion);

    const char* getNombre() const { return nombre_.c_str(); }
    const char* getDescripcion() const { return descripcion_.c_str(); }

private:
    std::string nombre_;
    std::string descripcion_;
};

class CInfoDispositivo3D : public CInfoNombre {
public:
    CInfoDispositivo3D() = default;
    CInfoDispositivo3D(const std::string& nombre, const std::string& descripcion, const plataforma::Guid& guid);

    const plataforma::Guid& getGUID() const { return guid_; }
    // A hardware device: with or without hardware transform and lighting.
    bool esHardware() const;
    bool esTnLHal() const;

private:
    plataforma::Guid guid_;
};

class CModoVideo {
public:
    // "From Constructor", all zero.
    CModoVideo();
    // Described "%d x %d x %d Bpp": "800 x 600 x 16 Bpp".
    CModoVideo(int ancho, int alto, int bpp);

    int getAncho() const { return ancho_; }
    int getAlto() const { return alto_; }
    int getBpp() const { return bpp_; }
    const char* getTexto() const { return texto_.c_str(); }
    // Same size and depth.
    bool mismoModo(const CModoVideo& otro) const;

private:
    std::string texto_;
    int ancho_ = 0;
    int alto_ = 0;
    int bpp_ = 0;
};

class CInfoTarjeta : public CInfoNombre {
public:
    CInfoTarjeta() = default;
    CInfoTarjeta(
        const std::string& descripcion, const std::string& nombre, bool puedeVentana, const plataforma::Guid& guid);

    // All zero for the primary display driver.
    const plataforma::Guid& getGUID() const { return guid_; }
    // It can draw into a window.
    bool puedeVentana() const { return puedeVentana_; }

    std::vector<CInfoDispositivo3D> dispositivos;
    std::vector<CModoVideo> modos;

private:
    plataforma::Guid guid_;
    bool puedeVentana_ = false;
};

class CListaTarjetas {
public:
    // With enumerar, lists this machine; without, stays empty and not enumerated.
    explicit CListaTarjetas(bool enumerar);
    // Lists what a report offers (tests give their own).
    explicit CListaTarjetas(const plataforma::InformeVideo& informe);

    int getNum() const { return int(tarjetas_.size()); }
    // i from 0 to getNum() - 1.
    const CInfoTarjeta& get(int i) const { return tarjetas_[std::size_t(i)]; }
    // card, device and mode each within the counts of the list and of that card.
    bool validar(int tarjeta, int dispositivo, int modo) const;
    bool enumeracionCorrecta() const { return enumerado_; }

private:
    void enumerar(const plataforma::InformeVideo& informe);

    std::vector<CInfoTarjeta> tarjetas_;
    bool enumerado_ = false;
};
