/*
 * Keeps a table of vertex buffers made on the render device's graphics layer and hands callers the
 * table index, not the layer's handle. The calls check that the table exists and the index lies in
 * it; those that use the device also need it ready. Failures answer -1, null, 0 or do nothing.
 * Entries are only appended, so an index stays valid until liberarTablaBuffers frees the layer
 * buffers, newest first, and drops the table. dibujarBuffer also feeds the frame statistics.
 */
#include "engine/tabla_buffers.h"

#include <memory>
#include <vector>

#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"

namespace {

struct EntradaBuffer {
    int capa = -1; // the buffer's handle in the graphics layer
    unsigned numVertices = 0;
    int formato = -1;
};

std::unique_ptr<std::vector<EntradaBuffer>> g_tabla;

unsigned cuenta16(int n)
{
    // Negative values give 0, and others are truncated to 16 bits: 70000 gives 4464, and 65536
    // gives 0, which callers reject.
    return n < 0 ? 0u : unsigned(std::uint16_t(n));
}

// The ready device, or null.
CDispositivoRender* dispositivoListo()
{
    CDispositivoRender* d = getDispositivoRender();
    return d != nullptr && d->listo() ? d : nullptr;
}

const EntradaBuffer* entrada(int indice)
{
    if (g_tabla == nullptr || indice < 0 || std::size_t(indice) >= g_tabla->size())
        return nullptr;
    return &(*g_tabla)[std::size_t(indice)];
}

} // namespace

void crearTablaBuffers()
{
    if (g_tabla == nullptr)
        g_tabla = std::make_unique<std::vector<EntradaBuffer>>();
}

void liberarTablaBuffers()
{
    if (g_tabla == nullptr)
        return;
    // Without a device the layer buffers are not freed, but the table is still dropped.
    if (CDispositivoRender* d = getDispositivoRender())
        for (auto e = g_tabla->rbegin(); e != g_tabla->rend(); ++e)
            d->capa().liberarBuffer(e->capa);
    g_tabla.reset();
}

int crearBuffer(int numVertices, int formato, bool recorte, unsigned banderas)
{
    CDispositivoRender* d = dispositivoListo();
    const unsigned n = cuenta16(numVertices);
    // The format must lie between BUFFER_VERTICE_TL and BUFFER_VERTICE_NORMAL, because it is cast
    // straight to plataforma::FormatoVertice.
    if (d == nullptr || g_tabla == nullptr || n == 0 || formato < BUFFER_VERTICE_TL || formato > BUFFER_VERTICE_NORMAL)
        return -1;
    plataforma::CreacionBuffer creacion;
    creacion.formato = plataforma::FormatoVertice(formato);
    creacion.numVertices = n;
    creacion.soloEscritura = (banderas & BUFFER_SOLO_ESCRITURA) != 0;
    creacion.sinRecorte = !recorte;
    // Only a device that transforms and lights in hardware keeps buffers in its own memory.
    creacion.memoriaSistema = !d->getDispositivo3D().esTnLHal();
    const int capa = d->capa().crearBuffer(creacion);
    if (capa < 0)
        return -1;
    g_tabla->push_back(EntradaBuffer{capa, n, formato});
    // The returned index is the entry's position, since entries are never removed one by one.
    return int(g_tabla->size() - 1);
}

void* bloquearBuffer(int indice, unsigned banderas, int primerVertice, int numVertices)
{
    CDispositivoRender* d = dispositivoListo();
    const EntradaBuffer* e = entrada(indice);
    // A count of 0 means the whole buffer and needs primerVertice 0. Otherwise the range must fit:
    // with 100 vertices, 90 + 10 passes and 90 + 11 is refused.
    if (d == nullptr || e == nullptr || primerVertice < 0 || numVertices < 0 ||
        (numVertices > 0 && unsigned(primerVertice) + unsigned(numVertices) > e->numVertices) ||
        (numVertices == 0 && primerVertice != 0))
        return nullptr;
    plataforma::BloqueoBuffer bloqueo;
    bloqueo.soloLectura = (banderas & BLOQUEO_SOLO_LECTURA) != 0;
    bloqueo.soloEscritura = (banderas & BLOQUEO_SOLO_ESCRITURA) != 0;
    bloqueo.descartar = (banderas & BLOQUEO_DESCARTAR) != 0;
    bloqueo.primerVertice = unsigned(primerVertice);
    bloqueo.numVertices = unsigned(numVertices);
    return d->capa().bloquearBuffer(e->capa, bloqueo);
}

void desbloquearBuffer(int indice)
{
    CDispositivoRender* d = dispositivoListo();
    if (const EntradaBuffer* e = entrada(indice); d != nullptr && e != nullptr)
        d->capa().desbloquearBuffer(e->capa);
}

int formatoBuffer(int indice)
{
    const EntradaBuffer* e = entrada(indice);
    return e != nullptr ? e->formato : -1;
}

int verticesBuffer(int indice)
{
    const EntradaBuffer* e = entrada(indice);
    return e != nullptr ? int(e->numVertices) : -1;
}

void optimizarBuffer(int indice)
{
    CDispositivoRender* d = dispositivoListo();
    if (const EntradaBuffer* e = entrada(indice); d != nullptr && e != nullptr)
        d->capa().optimizarBuffer(e->capa);
}

int dibujarBuffer(int indice, int primerVertice, int numVertices, const std::uint16_t* indices, int numIndices)
{
    CDispositivoRender* d = dispositivoListo();
    const EntradaBuffer* e = entrada(indice);
    const unsigned n = cuenta16(numVertices);
    const unsigned ni = cuenta16(numIndices);
    if (d == nullptr || e == nullptr || indices == nullptr || primerVertice < 0 || n == 0 || ni == 0 ||
        unsigned(primerVertice) + n > e->numVertices)
        return 0;
    // Each index is relative to primerVertice and must be below n. A single bad index refuses the
    // whole draw before anything is counted.
    for (unsigned i = 0; i < ni; ++i)
        if (indices[i] >= n)
            return 0;
    contarLlamada();
    d->capa().dibujarBuffer(e->capa, unsigned(primerVertice), n, indices, ni);
    // The answer is the triangle count, ni / 3; for 10 indices it is 3 and the extra index is
    // dropped.
    const int poligonos = int(ni / 3);
    contarObjeto(n, unsigned(poligonos));
    return poligonos;
}
