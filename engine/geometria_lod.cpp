#include "engine/geometria_lod.h"

#include "engine/tabla_buffers.h"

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
    liberar();
    if (n < 0)
        return false;
    try {
        tabla_.assign(std::size_t(n) * std::size_t(n), kSinDeclarar);
    } catch (const std::bad_alloc&) {
        return false;
    }
    n_ = n;
    for (int i = 0; i < n; ++i)
        entrada(i, i) = kDirecta;
    return true;
}

bool CGrafoTransiciones::setTransicion(int desde, int hasta)
{
    if (desde < 0 || hasta < 0 || desde >= n_ || hasta >= n_)
        return false;
    entrada(desde, hasta) = kDirecta;
    calculado_ = false;
    return true;
}

void CGrafoTransiciones::intermedios(const std::vector<int>& via, int i, int j, std::vector<int>& lista) const
{
    const int k = via[std::size_t(i) * std::size_t(n_) + std::size_t(j)];
    if (k < 0)
        return;
    intermedios(via, i, k, lista);
    lista.push_back(k);
    intermedios(via, k, j, lista);
}

void CGrafoTransiciones::calcular()
{
    if (calculado_)
        return;
    const std::size_t n = std::size_t(n_);
    for (std::int32_t& e : tabla_)
        if (e != kDirecta)
            e = kSinCamino;
    constexpr double kSinArista = 9999999999999.9;
    std::vector<double> distancia(n * n, kSinArista);
    std::vector<int> via(n * n, kSinCamino);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (i == j)
                distancia[i * n + j] = 0.0;
            else if (tabla_[i * n + j] == kDirecta)
                distancia[i * n + j] = 1.0;
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t i = 0; i < n; ++i) {
            if (distancia[i * n + k] == kSinArista)
                continue;
            for (std::size_t j = 0; j < n; ++j) {
                if (distancia[k * n + j] == kSinArista)
                    continue;
                const double suma = distancia[i * n + k] + distancia[k * n + j];
                if (suma < distancia[i * n + j]) {
                    distancia[i * n + j] = suma;
                    via[i * n + j] = int(k);
                }
            }
        }
    for (std::size_t i = 0; i < tabla_.size(); ++i)
        if (tabla_[i] == kDirecta)
            via[i] = kDirecta;
    std::vector<int> lista;
    for (int i = 0; i < n_; ++i)
        for (int j = 0; j < n_; ++j) {
            if (via[std::size_t(i) * n + std::size_t(j)] < 0)
                continue;
            lista.clear();
            intermedios(via, i, j, lista);
            int x = i;
            for (int m : lista) {
                entrada(x, j) = m;
                x = m;
            }
        }
    calculado_ = true;
}

bool CGrafoTransiciones::getCamino(int desde, int hasta, std::deque<int>& camino) const
{
    if (!calculado_ || desde < 0 || hasta < 0 || desde >= n_ || hasta >= n_)
        return false;
    if (getEntrada(desde, hasta) == kSinCamino)
        return false;
    if (desde == hasta)
        return true;
    // At most n - 1 steps: a table that loops is not followed for ever.
    int x = getEntrada(desde, hasta);
    for (int pasos = 0; x != kDirecta && pasos < n_; ++pasos) {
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
            if (malla->getGeometria() == nullptr)
                return false;
            total += malla->getGeometria()->getNumVertices();
            normales = malla->tieneNormales();
            colores = malla->tieneColores();
        }
    if (total < 1 || total > kMaxVerticesBuffer)
        return false;
    const int formato = normales ? BUFFER_VERTICE_NORMAL : colores ? BUFFER_VERTICE_COLOR : -1;
    if (formato < 0)
        return false;
    const int buffer = crearBuffer(int(total), formato, true, BUFFER_SOLO_ESCRITURA);
    if (buffer < 0)
        return false;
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
    buffer_ = buffer;
    return true;
}
