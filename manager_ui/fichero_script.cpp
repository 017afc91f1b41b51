/*
 * Reads a manager script by path into a tree and keeps one such tree as the reloadable style
 * script. leerScriptManager does the file work for both the first load and every reload.
 * CFicheroScript stores the path so that recargar can read the same file again.
 */
#include "manager_ui/fichero_script.h"

#include "core/fichero.h"
#include "core/informe_error.h"
#include "core/sistema_ficheros.h"

CNodoScript leerScriptManager(const char* ruta)
{
    if (ruta == nullptr)
        return {};
    // The file is closed as soon as parsing is done, before the tree is checked.
    CFichero* f = CSistemaFicheros::abrir(ruta, false, true);
    if (f == nullptr) {
        reportarErrorFormato("INTERFAZ MANAGER: NO SE ENCUENTRA EL SCRIPT %s", ruta);
        return {};
    }
    CNodoScript arbol = leerScript(f);
    CSistemaFicheros::cerrar(f);
    // The error is reported, yet the null tree is still returned to the caller.
    if (arbol.esNulo())
        reportarErrorFormato("INTERFAZ MANAGER: SCRIPT MAL FORMADO %s", ruta);
    return arbol;
}

bool CFicheroScript::cargar(const char* ruta)
{
    if (ruta == nullptr) {
        cargado_ = false;
        return false;
    }
    ruta_ = ruta;
    arbol_ = leerScriptManager(ruta_.c_str());
    // The script counts as loaded even if reading failed, so recargar keeps retrying the path.
    cargado_ = true;
    return true;
}

void CFicheroScript::recargar()
{
    if (cargado_)
        arbol_ = leerScriptManager(ruta_.c_str());
}

bool CFicheroScript::getSeccion(const char* clave, CNodoScript& seccion) const
{
    if (clave == nullptr)
        return false;
    CNodoScript valor = arbol_.getValor(clave);
    if (valor.esNulo())
        return false;
    // seccion is written only on success; on failure the caller's node is left unchanged.
    seccion = std::move(valor);
    return true;
}

const char* CFicheroScript::getFuente() const
{
    const CNodoScript fuente = arbol_.getValor("PARAMETROS").getValor("FONT");
    // The text lives in the tree, which this object keeps.
    return fuente.esNulo() ? nullptr : fuente.getTexto();
}
