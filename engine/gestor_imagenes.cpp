/*
 * There is one picture table, made on first use by instancia and destroyed by
 * liberarGestorImagenes, after which the next instancia call makes an empty one. An index is a
 * position in imagenes_, which is only appended to.
 */
#include "engine/gestor_imagenes.h"

#include "core/sistema_ficheros.h"

namespace {

std::unique_ptr<CGestorImagenes> g_tabla;

} // namespace

CGestorImagenes& CGestorImagenes::instancia()
{
    if (!g_tabla)
        g_tabla.reset(new CGestorImagenes);
    return *g_tabla;
}

int CGestorImagenes::registrar(const char* ruta, const char* nombre)
{
    if (nombre == nullptr)
        return -1;
    std::string completo;
    if (ruta != nullptr) {
        // When a folder is given, the joined name is used without checking that the file exists.
        completo = std::string(ruta) + nombre;
    } else if (CSistemaFicheros::existe(nombre)) {
        completo = nombre;
    } else {
        for (const std::string& r : rutas_)
            if (CSistemaFicheros::existe((r + nombre).c_str())) {
                completo = r + nombre;
                break;
            }
        if (completo.empty())
            return -1;
    }
    // A name is registered only once: a repeat gives back the index of the earlier entry.
    for (std::size_t i = 0; i < imagenes_.size(); ++i)
        if (imagenes_[i].tieneNombre(completo.c_str()))
            return int(i);
    CTextureHandle imagen;
    // When setNombre refuses the name, nothing is added.
    if (!imagen.setNombre(completo.c_str()))
        return -1;
    imagenes_.push_back(std::move(imagen));
    return int(imagenes_.size()) - 1;
}

CTextureHandle* CGestorImagenes::getImagen(int indice)
{
    return indice >= 0 && std::size_t(indice) < imagenes_.size() ? &imagenes_[std::size_t(indice)] : nullptr;
}

bool CGestorImagenes::cargar(int indice)
{
    CTextureHandle* imagen = getImagen(indice);
    return imagen != nullptr && imagen->cargar();
}

void CGestorImagenes::dibujar(int indice, int x, int y)
{
    if (CTextureHandle* imagen = getImagen(indice))
        imagen->dibujar(x, y, false);
}

void CGestorImagenes::agregarRuta(const char* carpeta)
{
    if (carpeta != nullptr)
        rutas_.emplace_back(carpeta);
}

void liberarGestorImagenes()
{
    g_tabla.reset();
}
