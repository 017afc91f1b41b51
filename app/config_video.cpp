/*
 * Reads and writes the video choice in the install folder's setup file through CFicheroIni.
 * leerConfigVideo fills the dialog record and reports whether any key was missing, and
 * escribirConfigVideo writes the three keys back.
 */
#include "app/config_video.h"

#include "core/fichero_ini.h"
#include "core/tabla_textos.h"

namespace {

// The descriptions were read into 256-byte fields.
constexpr int kTamanoDescripcion = 256;

} // namespace

bool leerConfigVideo(const std::string& dirInstalacion, ConfigVideoDialogo& config)
{
    const CFicheroIni ini((dirInstalacion + kFicheroSetup).c_str());
    bool forzar = false;
    char texto[kTamanoDescripcion];
    // Each pair names a key and the record field it fills, so both descriptions share one read; a
    // failed read puts the "CSUN" text there.
    for (auto [clave, destino] : {std::pair{kClaveTarjeta, &config.descTarjeta},
             std::pair{kClaveDispositivo, &config.descDispositivo}}) {
        if (ini.getCadena(kSeccionVideo, clave, texto, kTamanoDescripcion)) {
            *destino = texto;
        } else {
            *destino = CTablaTextos::getTexto(codigoTexto("CSUN"));
            forzar = true;
        }
    }
    int raton = 1;
    if (!ini.getEntero(kSeccionVideo, kClaveRaton, &raton)) {
        // The default is set again rather than keeping whatever a failed read left in raton.
        raton = 1;
        forzar = true;
    }
    // Any nonzero value counts as on: a 2 in the file gives 1.
    config.ratonHardware = raton != 0 ? 1 : 0;
    return forzar;
}

bool escribirConfigVideo(bool confirmado, const std::string& dirInstalacion, const std::string& descTarjeta,
    const std::string& descDispositivo, bool ratonHardware)
{
    if (!confirmado || dirInstalacion.empty())
        return false;
    const CFicheroIni ini((dirInstalacion + kFicheroSetup).c_str());
    // Each key is written on its own; all three are tried even when one fails.
    bool escrito = ini.setCadena(kSeccionVideo, kClaveTarjeta, descTarjeta.c_str());
    // The write stands before && so that an earlier failure does not skip it.
    escrito = ini.setCadena(kSeccionVideo, kClaveDispositivo, descDispositivo.c_str()) && escrito;
    escrito = ini.setEntero(kSeccionVideo, kClaveRaton, ratonHardware ? 1 : 0) && escrito;
    return escrito;
}
