/*
 * Keeps the install folder and disc path that start-up sets, and turns them into the file layer's
 * search roots. raicesDatos reads "scripts/install.ini" under the install folder once per data
 * folder. prepararRutasDatos registers the result in that order, and only after the file layer
 * switches on.
 */
#include "app/rutas_datos.h"

#include "core/fichero_ini.h"
#include "platform/perfil.h"

namespace {

std::string g_dirInstalacion;
std::string g_rutaCD;

} // namespace

const std::string& getDirectorioInstalacion()
{
    return g_dirInstalacion;
}

const std::string& getRutaCD()
{
    return g_rutaCD;
}

void setDirectorioInstalacion(std::string carpeta)
{
    g_dirInstalacion = std::move(carpeta);
}

void setRutaCD(std::string ruta)
{
    g_rutaCD = std::move(ruta);
}

std::vector<RaizBusqueda> raicesDatos(const std::string& dirInstalacion, const std::string& rutaCD)
{
    const std::string ruta = dirInstalacion + kFicheroInstalacion;
    const CFicheroIni ini(ruta.c_str());
    std::vector<RaizBusqueda> raices;
    for (const char* carpeta : kCarpetasDatos) {
        // A key that is there reads as atoi reads it: empty or not a number is 0, the disc.
        int bandera = 0;
        ini.getEntero(kSeccionInstalacion, carpeta, &bandera);
        const bool presente = plataforma::leerPerfil(ruta, kSeccionInstalacion, carpeta).has_value();
        // The flag counts only when the key is in the file. For example, "snd=2" gives the disc
        // path + "snd/" under prefix "snd/", while a missing key, or one that reads as 1, keeps
        // the install folder.
        const std::string& base = !presente || bandera == 1 ? dirInstalacion : rutaCD;
        raices.push_back({base + carpeta + "/", std::string(carpeta) + "/"});
    }
    raices.push_back({dirInstalacion, "./"});
    return raices;
}

bool prepararRutasDatos()
{
    if (!CSistemaFicheros::activar())
        return false;
    for (const RaizBusqueda& r : raicesDatos(g_dirInstalacion, g_rutaCD))
        CSistemaFicheros::agregarRaiz(r.ruta.c_str(), r.prefijo.c_str());
    return true;
}
