#include "race_ai/spine/memoria_ia.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "core/sanitizador.h"

namespace {
constexpr bool CON_ASAN = RODALIA_CON_ASAN != 0;

constexpr int CLASES_PEQUENAS = 16;
constexpr std::size_t PASO_PEQUENO = 16;
constexpr std::size_t LOSA_MINIMA = 32 * 1024; // a slab holds at least this much, or one block

// Blocks per rider a race keeps in use at most, by class, with half as much again to spare: the most seen over the
// calibration's flat, mountain and time-trial stages (20 seeds each, a full field). Classes left out fill on demand.
struct ReservaClase {
    std::size_t bytes;
    double porCiclista;
};
constexpr ReservaClase RESERVA_CARRERA[] = {
    {16, 2.0},
    {32, 0.75},
    {48, 0.75},
    {64, 3.0},
    {80, 1.0},
    {96, 1.5},
    {112, 0.05},
    {128, 0.25},
    {144, 0.05},
    {160, 0.3},
    {176, 0.1},
    {192, 0.05},
    {208, 0.05},
    {224, 0.05},
    {240, 0.05},
    {256, 1.5},
    {512, 0.6},
    {1024, 0.55},
    {2048, 0.75},
    {4096, 0.9},
    {8192, 0.65},
    {16384, 0.3},
    {32768, 0.05},
};
} // namespace

CMemoriaIA::CMemoriaIA(bool directo) : directo_(directo)
{
}

CMemoriaIA::~CMemoriaIA()
{
    for (void* l : losas_)
        ::operator delete(l);
}

CMemoriaIA& CMemoriaIA::global()
{
    thread_local CMemoriaIA* const m = [] {
        // Kept where the leak checker sees them, so a pool is no leak when its thread ends.
        static std::mutex cerrojo;
        static auto* todas = new std::vector<CMemoriaIA*>;
        auto* nueva = new CMemoriaIA(CON_ASAN);
        const std::lock_guard<std::mutex> l(cerrojo);
        todas->push_back(nueva);
        return nueva;
    }();
    return *m;
}

int CMemoriaIA::clase(std::size_t n)
{
    if (n <= PASO_PEQUENO * CLASES_PEQUENAS)
        return n == 0 ? 0 : static_cast<int>((n - 1) / PASO_PEQUENO);
    if (n > MAX_BLOQUE)
        return -1;
    int c = CLASES_PEQUENAS;
    for (std::size_t t = 2 * PASO_PEQUENO * CLASES_PEQUENAS; t < n; t *= 2)
        ++c;
    return c;
}

std::size_t CMemoriaIA::tamanoClase(int c)
{
    if (c < CLASES_PEQUENAS)
        return static_cast<std::size_t>(c + 1) * PASO_PEQUENO;
    return (PASO_PEQUENO * CLASES_PEQUENAS) << (c - CLASES_PEQUENAS + 1);
}

void CMemoriaIA::ampliar(int c, std::size_t bloques)
{
    const std::size_t tam = tamanoClase(c);
    bloques = std::max(bloques, std::max<std::size_t>(1, LOSA_MINIMA / tam));
    char* losa = static_cast<char*>(::operator new(tam* bloques));
    losas_.push_back(losa);
    ++ampliaciones_;
    Clase& k = clases_[static_cast<size_t>(c)];
    for (std::size_t i = bloques; i-- > 0;) {
        auto* l = reinterpret_cast<Libre*>(losa + i * tam);
        l->siguiente = k.libres;
        k.libres = l;
    }
    k.numLibres += bloques;
}

void* CMemoriaIA::tomar(std::size_t n)
{
    const int c = clase(n);
    if (directo_ || c < 0)
        return ::operator new(n);
    Clase& k = clases_[static_cast<size_t>(c)];
    if (!k.libres)
        ampliar(c, 0);
    Libre* b = k.libres;
    k.libres = b->siguiente;
    --k.numLibres;
    k.pico = std::max(k.pico, ++k.enUso);
    return b;
}

void CMemoriaIA::devolver(void* p, std::size_t n) noexcept
{
    if (!p)
        return;
    const int c = clase(n);
    if (directo_ || c < 0) {
        ::operator delete(p);
        return;
    }
    Clase& k = clases_[static_cast<size_t>(c)];
    auto* b = static_cast<Libre*>(p);
    b->siguiente = k.libres;
    k.libres = b;
    ++k.numLibres;
    k.enUso -= k.enUso > 0 ? 1 : 0; // a block from another thread's pool was never counted here
}

void CMemoriaIA::reservar(std::size_t n, std::size_t bloques)
{
    const int c = clase(n);
    if (directo_ || c < 0)
        return;
    const Clase& k = clases_[static_cast<size_t>(c)];
    if (k.numLibres < bloques)
        ampliar(c, bloques - k.numLibres);
}

void CMemoriaIA::reservarParaCarrera(int ciclistas)
{
    const auto n = static_cast<double>(std::max(ciclistas, 1));
    for (const ReservaClase& r : RESERVA_CARRERA)
        reservar(r.bytes, static_cast<std::size_t>(r.porCiclista * n) + 1);
}

std::int64_t CMemoriaIA::ampliaciones() const
{
    return ampliaciones_;
}

std::size_t CMemoriaIA::libres(int c) const
{
    return clases_[static_cast<size_t>(c)].numLibres;
}

std::size_t CMemoriaIA::enUso(int c) const
{
    return clases_[static_cast<size_t>(c)].enUso;
}

std::size_t CMemoriaIA::picoEnUso(int c) const
{
    return clases_[static_cast<size_t>(c)].pico;
}
