/*
 * Loads one geometry file into a node and writes such files back. cargar first checks the node's
 * class id and skips an int32. It then reads a count of object records and sorts each record by
 * its class id into meshes, animated models or plain objects. Next, cargarMateriales registers
 * each material's texture file with the texture manager. Finally, asignarMateriales replaces the
 * material indices held by this load's meshes and models with texture handles. Every count read
 * from the file is bounded by the bytes left before any loop runs.
 */
#include "engine/nodo_geometria.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "engine/gestor_texturas.h"

namespace {

// The smallest object or material record: its class id and its length.
constexpr long long kRegistroMinimo = 12;

// A linear scan that returns the position of the first match within this one list, or -1.
template <class T>
int buscarEn(const std::vector<CPtrContado<T>>& lista, const char* nombre)
{
    for (std::size_t i = 0; i < lista.size(); ++i)
        if (lista[i]->tieneNombre(nombre))
            return int(i);
    return -1;
}

// Bytes left in the stream from here; a large number when it cannot tell.
long long bytesRestantes(CFlujo& flujo)
{
    const long long tamano = flujo.getTamano();
    // A negative size means the stream cannot tell its length, so 2^40 leaves the count checks
    // effectively unbounded.
    if (tamano < 0)
        return 1LL << 40;
    const long long r = tamano - flujo.getPosicion().valor();
    // A position past the reported size counts as nothing left, so every nonzero count then fails.
    return r > 0 ? r : 0;
}

bool leerEntero(CFlujo& flujo, std::int32_t& v)
{
    int x = 0;
    // On a failed read, v keeps its old value.
    if (!flujo.leer(x))
        return false;
    v = x;
    return true;
}

bool leerId(CFlujo& flujo, CIdClase& id)
{
    // The second half is read only if the first was read.
    return flujo.leer(id.a) && flujo.leer(id.b);
}

} // namespace

bool CNodoGeometria::cargar(const char* carpeta, const char* fichero, bool cargarTexturas)
{
    // leerFichero3D opens the joined path, runs this stream overload on it and closes the stream
    // on every path.
    return leerFichero3D(carpeta, fichero, [&](CFlujo& flujo) { return cargar(&flujo, cargarTexturas); });
}

bool CNodoGeometria::cargar(CFlujo* flujo, bool cargarTexturas)
{
    if (flujo == nullptr || !flujo->estaAbierto())
        return false;
    CIdClase id;
    // Comparing against getTipo() rather than a fixed id lets a derived node check its own file
    // id.
    if (!leerId(*flujo, id) || !(id == getTipo()))
        return false;
    std::int32_t ignorado = 0, n = 0;
    if (!leerEntero(*flujo, ignorado) || !leerEntero(*flujo, n))
        return false;
    // Each record takes at least 12 bytes, so with 120 bytes left at most 10 records fit; a larger
    // count fails before any allocation.
    if (n < 0 || n > bytesRestantes(*flujo) / kRegistroMinimo)
        return false;
    bool bien = true;
    // The node appends to what earlier loads left, so these counts mark which trailing entries
    // asignarMateriales may remap.
    std::size_t nuevasMallas = 0, nuevosModelos = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        if (!leerId(*flujo, id))
            return false;
        if (id == ID_MALLA3D) {
            CPtrContado<CMalla3D> malla(new CMalla3D());
            if (malla->cargar(flujo)) {
                mallas_.push_back(malla);
                ++nuevasMallas;
            } else {
                // A failed object marks the load as failed, but the loop goes on with the next
                // record.
                bien = false;
            }
        } else if (id == ID_MODELO_ANIMADO3D) {
            CPtrContado<CModeloAnimado3D> modelo(new CModeloAnimado3D());
            if (modelo->cargar(flujo)) {
                modelos_.push_back(modelo);
                ++nuevosModelos;
            } else {
                bien = false;
            }
        } else if (id == ID_OBJETO3D) {
            CPtrContado<CObjeto3D> objeto(new CObjeto3D());
            if (objeto->cargar(flujo))
                objetos_.push_back(objeto);
            else
                bien = false;
        } else {
            // A kind the node does not hold: skipped by its length, and the load fails rather than misreading.
            CLectorRegistro desconocido(*flujo);
            bien = false;
            // Without a valid length the next record's start is unknown, so the load stops.
            if (!desconocido.valido())
                return false;
        }
    }
    // Material index to texture handle, -1 when the material had no texture or it did not load.
    std::map<std::int32_t, int> texturas;
    if (!cargarMateriales(*flujo, texturas, cargarTexturas))
        bien = false;
    // This also runs after a material failure, so the objects that loaded still get whatever
    // textures were found.
    asignarMateriales(nuevasMallas, nuevosModelos, texturas);
    return bien;
}

bool CNodoGeometria::cargarMateriales(CFlujo& flujo, std::map<std::int32_t, int>& texturas, bool cargarTexturas)
{
    std::int32_t m = 0;
    // The material count gets the same 12-byte plausibility bound as the object count.
    if (!leerEntero(flujo, m) || m < 0 || m > bytesRestantes(flujo) / kRegistroMinimo)
        return false;
    bool bien = true;
    CInterfazTexturas* gestor = getGestorTexturas();
    for (std::int32_t i = 0; i < m; ++i) {
        CIdClase id;
        // A foreign id here leaves the record's extent unknown, so the whole section fails.
        if (!leerId(flujo, id) || !(id == ID_MATERIAL3D))
            return false;
        CMaterial3D material;
        if (!material.cargar(&flujo)) {
            bien = false;
            // A material that fails is left out of the map, so parts naming it get -1 later.
            continue;
        }
        int textura = -1;
        if (gestor != nullptr && !material.textura.empty()) {
            textura = gestor->cargarTextura(nullptr, material.textura.c_str());
            // The texture is always registered by name; device creation happens only when asked
            // for and the handle is valid.
            if (textura >= 0 && cargarTexturas)
                gestor->crearTextura(textura, true, true);
        }
        // If two materials share an index, the later one wins.
        texturas[material.indice] = textura;
    }
    return bien;
}

void CNodoGeometria::asignarMateriales(
    std::size_t numMallas, std::size_t numModelos, const std::map<std::int32_t, int>& texturas)
{
    const auto textura = [&](std::int32_t material) {
        const auto e = texturas.find(material);
        return e != texturas.end() ? e->second : -1;
    };
    // With 3 models from earlier loads and 2 new ones, this visits indices 3 and 4. getTextura
    // still holds the material index read from the file.
    for (std::size_t i = modelos_.size() - numModelos; i < modelos_.size(); ++i)
        modelos_[i]->setTextura(textura(modelos_[i]->getTextura()));
    // Each part of a new mesh is remapped the same way, part by part.
    for (std::size_t i = mallas_.size() - numMallas; i < mallas_.size(); ++i) {
        CMalla3D& malla = *mallas_[i];
        for (std::size_t p = 0; p < malla.getNumPartes(); ++p)
            malla.setTexturaParte(p, textura(malla.getTexturaParte(p)));
    }
}

int CNodoGeometria::buscar(const char* nombre) const
{
    if (nombre == nullptr)
        return -1;
    // Meshes are searched first, then models, then plain objects; the result does not say which
    // list matched.
    if (const int i = buscarEn(mallas_, nombre); i >= 0)
        return i;
    if (const int i = buscarEn(modelos_, nombre); i >= 0)
        return i;
    return buscarEn(objetos_, nombre);
}

bool CNodoGeometria::prepararMallas()
{
    // Meshes before a failing one stay prepared.
    for (CPtrContado<CMalla3D>& malla : mallas_)
        if (!malla->prepararGeometria())
            return false;
    return true;
}

int clasificarCajaPlano(const CCaja& caja, const CPlano& plano)
{
    int delante = 0;
    for (const CVector3D& e : caja.esquinas)
        if (plano.distancia(e) >= 0.0f)
            ++delante;
    // A corner exactly on the plane counts as in front: 8 in front gives 1, none gives 0, and 3
    // gives 2.
    return delante == 0 ? 0 : delante == 8 ? 1 : 2;
}

bool guardarFicheroGeometria(
    CFlujo& flujo, const std::vector<const CObjeto3D*>& objetos, const std::vector<CMaterial3D>& materiales)
{
    // The layout mirrors cargar: the node id, a 0 in the ignored int32 slot, the object count, the
    // objects, then the material count and the materials.
    escribirId(flujo, ID_NODO_GEOMETRIA);
    flujo.escribirInt(0);
    flujo.escribirInt(int(objetos.size()));
    for (const CObjeto3D* objeto : objetos)
        if (objeto == nullptr || !objeto->guardar(flujo))
            return false;
    flujo.escribirInt(int(materiales.size()));
    for (const CMaterial3D& material : materiales)
        if (!material.guardar(flujo))
            return false;
    return true;
}

void ordenarNiveles(std::vector<CNivelLOD>& niveles)
{
    // A distance that is not a number goes last, so the order stays a strict one.
    const auto clave = [](float d) { return std::isnan(d) ? HUGE_VALF : d; };
    // NaN mapped to infinity keeps the comparator a strict weak ordering; std::sort does not keep
    // the order of equal distances.
    std::sort(niveles.begin(), niveles.end(),
        [&](const CNivelLOD& a, const CNivelLOD& b) { return clave(a.Dist) < clave(b.Dist); });
}
