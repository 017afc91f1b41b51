#pragma once
// Memory for what the race AI makes and drops while a race runs: behaviours and their members, actions, events,
// groups and the small lists they keep. Blocks of a few sizes are kept on free lists and carved from slabs that are
// reserved when a race is set up, so a step of the race does not go to the system's heap (at 512x real time a step
// has 0.2 ms, and a heap call can stall for longer than that).
//
// Under AddressSanitizer every block goes straight to the heap, so use after free is still caught.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

class CMemoriaIA {
public:
    static constexpr std::size_t ALINEACION = 16;
    static constexpr std::size_t MAX_BLOQUE = 64 * 1024; // larger requests go to the heap
    static constexpr int NUM_CLASES = 16 + 8;            // 16..256 bytes by 16, then 512..64 KB by doubling

    explicit CMemoriaIA(bool directo = false);
    ~CMemoriaIA();
    CMemoriaIA(const CMemoriaIA&) = delete;
    CMemoriaIA& operator=(const CMemoriaIA&) = delete;

    // The calling thread's own, so a block is taken and given back without a lock: a race runs on one thread. Never
    // destroyed, so objects freed during static destruction still find it, and a block given back on another thread
    // than the one it came from safely joins that thread's free list (only the counts are then off).
    static CMemoriaIA& global();

    void* tomar(std::size_t n);
    void devolver(void* p, std::size_t n) noexcept;

    // Makes sure at least `bloques` blocks of the class that serves `n` bytes are free.
    void reservar(std::size_t n, std::size_t bloques);
    // What a race of `ciclistas` riders is seen to need at most, with room to spare.
    void reservarParaCarrera(int ciclistas);

    static int clase(std::size_t n); // -1: beyond MAX_BLOQUE
    static std::size_t tamanoClase(int clase);

    bool directo() const { return directo_; }
    std::int64_t ampliaciones() const; // slabs taken from the heap so far
    std::size_t libres(int clase) const;
    std::size_t enUso(int clase) const;
    std::size_t picoEnUso(int clase) const;

private:
    struct Libre {
        Libre* siguiente;
    };
    struct Clase {
        Libre* libres = nullptr;
        std::size_t numLibres = 0;
        std::size_t enUso = 0;
        std::size_t pico = 0;
    };

    void ampliar(int c, std::size_t bloques);

    bool directo_;
    std::array<Clase, NUM_CLASES> clases_{};
    std::vector<void*> losas_;
    std::int64_t ampliaciones_ = 0;
};

// The race AI's class-wide allocation: `new` and `delete` of the class and everything derived from it use the pool.
// The sized delete frees the most derived object's size, so the root's destructor must be virtual.
#define RODALIA_OBJETO_IA                                                                                              \
    static void* operator new(std::size_t n)                                                                           \
    {                                                                                                                  \
        return CMemoriaIA::global().tomar(n);                                                                          \
    }                                                                                                                  \
    static void operator delete(void* p, std::size_t n) noexcept                                                       \
    {                                                                                                                  \
        CMemoriaIA::global().devolver(p, n);                                                                           \
    }

template <class T>
struct AsignadorIA {
    using value_type = T;
    static_assert(alignof(T) <= CMemoriaIA::ALINEACION, "the pool's blocks are 16-byte aligned");

    AsignadorIA() noexcept = default;
    template <class U>
    AsignadorIA(const AsignadorIA<U>&) noexcept
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(CMemoriaIA::global().tomar(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { CMemoriaIA::global().devolver(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const AsignadorIA<U>&) const noexcept
    {
        return true;
    }
};

template <class T>
using VectorIA = std::vector<T, AsignadorIA<T>>;

template <class T, class... A>
std::shared_ptr<T> crearCompartidoIA(A&&... a)
{
    return std::allocate_shared<T>(AsignadorIA<T>(), std::forward<A>(a)...);
}

// One object of exactly type T in the pool, for types that cannot carry RODALIA_OBJETO_IA (a standard container).
struct BorradorIA {
    template <class T>
    void operator()(T* p) const noexcept
    {
        p->~T();
        CMemoriaIA::global().devolver(p, sizeof(T));
    }
};
template <class T>
using UnicoIA = std::unique_ptr<T, BorradorIA>;

template <class T, class... A>
UnicoIA<T> crearUnicoIA(A&&... a)
{
    void* m = CMemoriaIA::global().tomar(sizeof(T));
    try {
        return UnicoIA<T>(::new (m) T(std::forward<A>(a)...));
    } catch (...) {
        CMemoriaIA::global().devolver(m, sizeof(T));
        throw;
    }
}
