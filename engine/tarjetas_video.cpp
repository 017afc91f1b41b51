/*
 * Builds the list of video cards from a platform video report: each usable driver becomes a card
 * holding its 3D devices and its 16- and 32-bit display modes, in the report's order. The list
 * keeps whether the report said enumeration succeeded, even when every driver is left out. validar
 * then checks a card, device and mode triple against these counts.
 */
#include "engine/tarjetas_video.h"

#include <cstdio>

namespace {

constexpr const char* kSinDar = "From Constructor";

} // namespace

CInfoNombre::CInfoNombre() : nombre_(kSinDar), descripcion_(kSinDar)
{
}

CInfoNombre::CInfoNombre(const std::string& nombre, const std::string& descripcion)
    : nombre_(nombre), descripcion_(descripcion)
{
}

CInfoDispositivo3D::CInfoDispositivo3D(
    const std::string& nombre, const std::string& descripcion, const plataforma::Guid& guid)
    : CInfoNombre(nombre, descripcion), guid_(guid)
{
}

bool CInfoDispositivo3D::esHardware() const
{
    return guid_ == plataforma::kGuidDispositivoHal || guid_ == plataforma::kGuidDispositivoTnLHal;
}

bool CInfoDispositivo3D::esTnLHal() const
{
    return guid_ == plataforma::kGuidDispositivoTnLHal;
}

CModoVideo::CModoVideo() : texto_(kSinDar)
{
}

// The text is formatted at once; 64 characters hold the literal and any three int values.
CModoVideo::CModoVideo(int ancho, int alto, int bpp) : ancho_(ancho), alto_(alto), bpp_(bpp)
{
    char texto[64];
    std::snprintf(texto, sizeof texto, "%d x %d x %d Bpp", ancho, alto, bpp);
    texto_ = texto;
}

bool CModoVideo::mismoModo(const CModoVideo& otro) const
{
    return ancho_ == otro.ancho_ && alto_ == otro.alto_ && bpp_ == otro.bpp_;
}

// The parameters come description first and name second, while the base takes name first; enumerar
// passes them in this order.
CInfoTarjeta::CInfoTarjeta(
    const std::string& descripcion, const std::string& nombre, bool puedeVentana, const plataforma::Guid& guid)
    : CInfoNombre(nombre, descripcion), guid_(guid), puedeVentana_(puedeVentana)
{
}

CListaTarjetas::CListaTarjetas(bool enumerar)
{
    if (enumerar)
        this->enumerar(plataforma::enumerarVideo());
}

CListaTarjetas::CListaTarjetas(const plataforma::InformeVideo& informe)
{
    enumerar(informe);
}

void CListaTarjetas::enumerar(const plataforma::InformeVideo& informe)
{
    enumerado_ = informe.enumerado;
    for (const plataforma::DriverReportado& d : informe.drivers) {
        // A driver that cannot be opened, described or asked for 3D devices is left out; later ones move up.
        if (!d.seAbre || !d.daCapacidades || !d.tiene3D)
            continue;
        // A driver without a GUID gets the default-built one.
        CInfoTarjeta tarjeta(d.descripcion, d.nombre, d.puedeVentana, d.tieneGuid ? d.guid : plataforma::Guid{});
        for (const plataforma::Dispositivo3DReportado& disp : d.dispositivos)
            tarjeta.dispositivos.emplace_back(disp.nombre, disp.descripcion, disp.guid);
        // Example: modes 640 x 480 x 8, 800 x 600 x 16, one incomplete, then 1024 x 768 x 32 keep
        // only 800 x 600 x 16.
        for (const plataforma::ModoReportado& m : d.modos) {
            if (!m.completo)
                break; // a mode without its size or pixel format ends this card's modes
            if (m.bpp == 16 || m.bpp == 32)
                tarjeta.modos.emplace_back(m.ancho, m.alto, m.bpp);
        }
        tarjetas_.push_back(std::move(tarjeta));
    }
}

bool CListaTarjetas::validar(int tarjeta, int dispositivo, int modo) const
{
    if (tarjeta < 0 || tarjeta >= getNum())
        return false;
    const CInfoTarjeta& t = get(tarjeta);
    // A card with no devices or no modes never validates.
    return dispositivo >= 0 && dispositivo < int(t.dispositivos.size()) && modo >= 0 && modo < int(t.modos.size());
}
