/*
 * The transition graph keeps an n by n table of 32-bit entries, the row being the animation
 * playing and the column the target. An entry is kDirecta for a declared or identity transition
 * and kSinDeclarar until calcular runs; after that it is the next animation to play or kSinCamino.
 * crear sizes and seeds the table, setTransicion marks entries and invalidates the routes,
 * calcular fills every entry that is not direct, and getCamino walks those entries to the target.
 * CGeometriaLOD checks that all meshes of all levels share their colour and normal flags, then
 * sizes one buffer for all their vertices and gives each mesh its start offset.
 */
#include "engine/geometria_lod.h"

#include "engine/tabla_buffers.h"

#include <algorithm>
#include <new>

void CGrafoTransiciones::liberar()
{
    tabla_.clear();
    tabla_.shrink_to_fit();
    n_ = 0;
    calculado_ = false;
}

bool CGrafoTransiciones::crear(int n)
{
    // Released first, so a crear that fails leaves an empty table with n_ at 0 rather than the
    // previous size.
    liberar();
    if (n < 0)
        return false;
    try {
        // The product is taken in size_t, so a large n does not overflow int, and an allocation
        // failure becomes false. An n of 0 gives an empty table and true.
        tabla_.assign(std::size_t(n) * std::size_t(n), kSinDeclarar);
    } catch (const std::bad_alloc&) {
        return false;
    }
    n_ = n;
    // The diagonal is direct, so getEntrada(i, i) is never kSinCamino. getCamino(i, i) then
    // succeeds with nothing appended, and calcular leaves these entries alone.
    for (int i = 0; i < n; ++i)
        entrada(i, i) = kDirecta;
    return true;
}

bool CGrafoTransiciones::setTransicion(int desde, int hasta)
{
    if (desde < 0 || hasta < 0 || desde >= n_ || hasta >= n_)
        return false;
    entrada(desde, hasta) = kDirecta;
    // A new transition can shorten any route, so getCamino refuses to answer until calcular has
    // run again.
    calculado_ = false;
    return true;
}

void CGrafoTransiciones::calcular()
{
    if (calculado_)
        return;
    // One breadth-first search per destination over the transitions reversed: n x (n + transitions) steps, where
    // the all-pairs method it replaces took n^3 and a modder's list of thousands of animations took minutes.
    const std::size_t n = std::size_t(n_);
    // Because i and j both run upwards, each siguientes list ends up in ascending order, which the
    // tie-break below relies on.
    std::vector<std::vector<int>> siguientes(n), anteriores(n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (i != j && tabla_[i * n + j] == kDirecta) {
                siguientes[i].push_back(int(j));
                anteriores[j].push_back(int(i));
            }
    std::vector<int> distancia(n);
    // A queue of n slots is enough, because an animation is queued only when its distance is first
    // set, so at most once per search.
    std::vector<int> cola(n);
    // For each destination j, the search over anteriores leaves in distancia[x] the number of
    // transitions from x to j, or -1 when j cannot be reached.
    for (std::size_t j = 0; j < n; ++j) {
        std::fill(distancia.begin(), distancia.end(), -1);
        distancia[j] = 0;
        std::size_t leido = 0, escrito = 0;
        cola[escrito++] = int(j);
        while (leido < escrito) {
            const int x = cola[leido++];
            for (int p : anteriores[std::size_t(x)])
                if (distancia[std::size_t(p)] < 0) {
                    distancia[std::size_t(p)] = distancia[std::size_t(x)] + 1;
                    cola[escrito++] = p;
                }
        }
        for (std::size_t x = 0; x < n; ++x) {
            // Only column j changes here, and the search reads only the lists, so overwriting the
            // table while working is harmless.
            std::int32_t& e = tabla_[x * n + j];
            if (e == kDirecta)
                continue;
            e = kSinCamino;
            if (distancia[x] < 0)
                continue;
            // The lowest next animation that is one step nearer: the successors are listed in ascending order.
            for (int y : siguientes[x])
                if (distancia[std::size_t(y)] == distancia[x] - 1) {
                    // For example, with 0→1, 0→2, 1→3 and 2→3 and j = 3, distancia[0] is 2 and
                    // both 1 and 2 lie at 1. siguientes[0] is {1, 2}, so entry (0, 3) becomes 1.
                    e = y;
                    break;
                }
        }
    }
    calculado_ = true;
}

bool CGrafoTransiciones::getCamino(int desde, int hasta, std::deque<int>& camino) const
{
    if (!calculado_ || desde < 0 || hasta < 0 || desde >= n_ || hasta >= n_)
        return false;
    // With desde equal to hasta the entry is the direct diagonal, so this test passes and the next
    // one answers.
    if (getEntrada(desde, hasta) == kSinCamino)
        return false;
    if (desde == hasta)
        return true;
    // At most n - 1 steps: a table that loops is not followed for ever.
    int x = getEntrada(desde, hasta);
    // Each step appends the next animation and reads its entry towards hasta. With the example
    // above, getCamino(0, 3) reads 1, appends it, finds entry (1, 3) direct and stops, then
    // appends 3, giving 1, 3. A direct desde→hasta appends only hasta.
    for (int pasos = 0; x != kDirecta && pasos < n_; ++pasos) {
        // An entry that is not an animation index, such as kSinCamino, ends the walk with false.
        if (x < 0 || x >= n_)
            return false;
        camino.push_back(x);
        x = getEntrada(x, hasta);
    }
    camino.push_back(hasta);
    return true;
}

bool CGeometriaLOD::formatosIguales() const
{
    // The first mesh found, in whatever level, sets the reference flags. Levels without meshes are
    // skipped, and a set with no meshes at all gives true.
    bool primera = true;
    bool colores = false, normales = false;
    for (const CNodoGeometria* nivel : niveles_)
        for (int i = 0; i < nivel->getNumMallas(); ++i) {
            const CPtrContado<CMalla3D> malla = nivel->getMalla(i);
            if (primera) {
                colores = malla->tieneColores();
                normales = malla->tieneNormales();
                primera = false;
            } else if (malla->tieneColores() != colores || malla->tieneNormales() != normales) {
                return false;
            }
        }
    return true;
}

bool CGeometriaLOD::crearBuffers()
{
    if (!formatosIguales())
        return false;
    // A mesh takes as many vertices of the buffer as it writes: its geometry's.
    std::uint64_t total = 0;
    bool normales = false, colores = false;
    for (const CNodoGeometria* nivel : niveles_)
        for (int i = 0; i < nivel->getNumMallas(); ++i) {
            const CPtrContado<CMalla3D> malla = nivel->getMalla(i);
            // A mesh without geometry fails before any buffer is made.
            if (malla->getGeometria() == nullptr)
                return false;
            total += malla->getGeometria()->getNumVertices();
            // The flags come from the last mesh, which is enough because formatosIguales has
            // already shown that all meshes agree.
            normales = malla->tieneNormales();
            colores = malla->tieneColores();
        }
    // The sum is kept in 64 bits so it cannot wrap before the limit check. No meshes, or meshes
    // with no vertices, give 0 and fail.
    if (total < 1 || total > kMaxVerticesBuffer)
        return false;
    // Normals take precedence, so meshes with both normals and colours use the normal format;
    // meshes with neither give -1.
    const int formato = normales ? BUFFER_VERTICE_NORMAL : colores ? BUFFER_VERTICE_COLOR : -1;
    if (formato < 0)
        return false;
    const int buffer = crearBuffer(int(total), formato, true, BUFFER_SOLO_ESCRITURA);
    if (buffer < 0)
        return false;
    // For example, meshes of 100 and 40 vertices in one level and 20 in the next start at 0, 100
    // and 140, for a total of 160.
    std::uint32_t primero = 0;
    for (const CNodoGeometria* nivel : niveles_)
        for (int i = 0; i < nivel->getNumMallas(); ++i) {
            CPtrContado<CMalla3D> malla = nivel->getMalla(i);
            const std::uint32_t n = malla->getGeometria()->getNumVertices();
            if (!malla->usarBufferCompartido(buffer, primero))
                return false;
            primero += n;
        }
    optimizarBuffer(buffer);
    // buffer_ is set only once every mesh has accepted its range, so on failure getBuffer keeps
    // its earlier value.
    buffer_ = buffer;
    return true;
}
