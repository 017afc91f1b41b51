/*
 * Answers a course reading that nothing draws. cargarGeometria opens a geometry file, contarMallas
 * walks its top-level records and counts the meshes, and the count is stored in mallas_. The
 * handle returned is the index of that count. numMallas and numPartes answer from that list alone.
 * cargarCielo only checks that the sky file exists.
 */
#include "race_scene/course/recursos_lectura.h"

#include <climits>
#include <cstdint>

#include "core/sistema_ficheros.h"
#include "race_scene/course/recorrido3d.h"

int CRecursosLectura::contarMallas(CFlujo& flujo)
{
    // A negative size skips the checks against the stream's end below, leaving only the INT_MAX
    // check.
    const long long tamano = flujo.getTamano();
    const auto posicion = [&flujo] { return static_cast<long long>(flujo.getPosicion().valor()); };
    CIdClase id;
    std::int32_t ignorado = 0, n = 0;
    if (!flujo.leer(id.a) || !flujo.leer(id.b) || !(id == ID_NODO_GEOMETRIA) || !flujo.leer(ignorado) ||
        !flujo.leer(n))
        return -1;
    // Each record is at least its class id and its length.
    if (n < 0 || (tamano >= 0 && n > (tamano - posicion()) / 12))
        return -1;
    int mallas = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        std::uint32_t longitud = 0;
        if (!flujo.leer(id.a) || !flujo.leer(id.b) || !flujo.leer(longitud))
            return -1;
        // The record's body ends this many bytes after its length field; past INT_MAX the end
        // would not fit the int stream position.
        const long long fin = posicion() + longitud;
        if (fin > INT_MAX || (tamano >= 0 && fin > tamano))
            return -1;
        if (id == ID_MALLA3D)
            ++mallas;
        else if (!(id == ID_MODELO_ANIMADO3D) && !(id == ID_OBJETO3D))
            return -1;
        // Jumps over the body unread, so only records at the top level are counted.
        flujo.setPosicion(CPosicionFlujo(static_cast<int>(fin)));
    }
    return mallas;
}

int CRecursosLectura::cargarGeometria(const std::string& nombre)
{
    const std::string ruta = CRecorrido3D::kCarpetaGeometria + nombre;
    CFlujo* flujo = CSistemaFicheros::abrirFlujo(ruta.c_str(), false, true);
    if (flujo == nullptr)
        return -1;
    // The stream is closed on both paths before the count is judged, so a refused file adds no
    // entry to mallas_.
    const int mallas = flujo->estaAbierto() ? contarMallas(*flujo) : -1;
    CSistemaFicheros::cerrarFlujo(flujo);
    if (mallas < 0)
        return -1;
    mallas_.push_back(mallas);
    // The handle is the new count's index: the first geometry loaded is 0, the next 1.
    return static_cast<int>(mallas_.size()) - 1;
}

int CRecursosLectura::numMallas(int geometria) const
{
    return geometria >= 0 && geometria < static_cast<int>(mallas_.size()) ? mallas_[std::size_t(geometria)] : 0;
}

int CRecursosLectura::numPartes(int geometria, int malla) const
{
    // INT_MAX sets no limit, so every texture id listed for an existing mesh is kept; a mesh
    // outside the count has 0.
    return malla >= 0 && malla < numMallas(geometria) ? INT_MAX : 0;
}

bool CRecursosLectura::cargarCielo(const std::string& nombre)
{
    return nombre.size() <= 251 &&
        CSistemaFicheros::existe((CRecorrido3D::kCarpetaGeometria + nombre + ".geo").c_str());
}
