/*
 * Exercises a per-thread pool allocator that rounds each request up to a power-of-two block class
 * and keeps counts per class. Blocks are reserved ahead, handed out by `tomar` and given back by
 * `devolver`, and each class reuses its most recently returned block first. Requests above the
 * largest class go to the ordinary heap. Direct mode keeps no blocks and no counts. Types marked
 * `RODALIA_OBJETO_IA`, the container and the smart-pointer helpers all allocate through the
 * calling thread's own `global()` pool.
 */
#include "race_ai/spine/memoria_ia.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>

namespace {

TEST(MemoriaIA, CadaPeticionCabeEnElBloqueDeSuClase)
{
    struct Caso {
        std::size_t bytes;
        std::size_t bloque; // 0: beyond the pool
    };
    // Each request is rounded up to the next power of two from 16, so 17 bytes needs 32 and 257
    // needs 512; 65537 gets -1, meaning it falls outside every class.
    const Caso casos[] = {
        {0, 16}, {1, 16}, {16, 16}, {17, 32}, {255, 256}, {256, 256}, {257, 512}, {512, 512}, {513, 1024},
        {40000, 65536}, {65536, 65536}, {65537, 0},
    };
    for (const Caso& c : casos) {
        const int k = CMemoriaIA::clase(c.bytes);
        if (c.bloque == 0) {
            EXPECT_EQ(k, -1) << c.bytes;
            continue;
        }
        ASSERT_GE(k, 0) << c.bytes;
        ASSERT_LT(k, CMemoriaIA::NUM_CLASES) << c.bytes;
        EXPECT_EQ(CMemoriaIA::tamanoClase(k), c.bloque) << c.bytes;
    }
}

TEST(MemoriaIA, LoReservadoSirveSinAmpliarYLoDevueltoSeReutiliza)
{
    CMemoriaIA m;
    m.reservar(100, 1000);
    // The growth count is taken after the reservation, so later equal counts show that the 1000
    // takes were served from the reserve alone.
    const std::int64_t losas = m.ampliaciones();
    const int k = CMemoriaIA::clase(100);
    ASSERT_GE(m.libres(k), 1000u);

    std::set<void*> vistos;
    std::vector<void*> tomados;
    for (int i = 0; i < 1000; ++i) {
        void* p = m.tomar(100);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % CMemoriaIA::ALINEACION, 0u);
        // Filling all 100 bytes and later checking byte 99 catches blocks that overlap, because a
        // neighbour's fill would overwrite the checked byte.
        std::memset(p, i & 0xff, 100); // a block's whole size is its own
        EXPECT_TRUE(vistos.insert(p).second) << "a block handed out twice";
        tomados.push_back(p);
    }
    EXPECT_EQ(m.ampliaciones(), losas);
    EXPECT_EQ(m.enUso(k), 1000u);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(static_cast<unsigned char*>(tomados[static_cast<size_t>(i)])[99], i & 0xff);

    void* ultimo = tomados.back();
    for (void* p : tomados)
        m.devolver(p, 100);
    EXPECT_EQ(m.enUso(k), 0u);
    EXPECT_EQ(m.picoEnUso(k), 1000u);
    // A request for 97 bytes falls in the same class as 100, so it gets back the block that was
    // returned last.
    EXPECT_EQ(m.tomar(97), ultimo) << "the last block returned is the first handed out again";
    EXPECT_EQ(m.ampliaciones(), losas);
}

TEST(MemoriaIA, SinReservaAmpliaYLasPeticionesGrandesVanAlMonton)
{
    CMemoriaIA m;
    void* p = m.tomar(24);
    // An empty pool grows once, on the first take.
    EXPECT_EQ(m.ampliaciones(), 1);
    m.devolver(p, 24);

    void* grande = m.tomar(CMemoriaIA::MAX_BLOQUE + 1);
    std::memset(grande, 0, CMemoriaIA::MAX_BLOQUE + 1);
    m.devolver(grande, CMemoriaIA::MAX_BLOQUE + 1);
    m.devolver(nullptr, 24);
    EXPECT_EQ(m.ampliaciones(), 1);
}

TEST(MemoriaIA, EnModoDirectoNoGuardaNada)
{
    // Passing true selects direct mode, in which the pool is bypassed.
    CMemoriaIA m(true);
    m.reservarParaCarrera(180);
    void* p = m.tomar(64);
    m.devolver(p, 64);
    EXPECT_EQ(m.ampliaciones(), 0);
    EXPECT_EQ(m.picoEnUso(CMemoriaIA::clase(64)), 0u);
}

struct Base {
    RODALIA_OBJETO_IA
    virtual ~Base() = default;
    int a = 1;
};
int destruidos = 0;
struct Derivada : Base {
    ~Derivada() override { ++destruidos; }
    // The padding moves `Derivada` into a larger class than `Base`, so a delete that used the
    // base's size would free the wrong class.
    char relleno[300] = {}; // another class than the base's
};

TEST(MemoriaIA, LosObjetosYContenedoresDeLaCarreraVuelvenASuClase)
{
    CMemoriaIA& m = CMemoriaIA::global();
    const int kBase = CMemoriaIA::clase(sizeof(Base));
    const int kDerivada = CMemoriaIA::clase(sizeof(Derivada));
    ASSERT_NE(kBase, kDerivada);
    const std::size_t antesBase = m.enUso(kBase), antesDerivada = m.enUso(kDerivada);

    destruidos = 0;
    {
        std::unique_ptr<Base> b = std::make_unique<Derivada>();
        // Direct mode moves no counts, so the rise is only checked when pooling is on.
        if (!m.directo()) {
            EXPECT_EQ(m.enUso(kDerivada), antesDerivada + 1);
        }
    }
    EXPECT_EQ(destruidos, 1);
    EXPECT_EQ(m.enUso(kBase), antesBase);
    EXPECT_EQ(m.enUso(kDerivada), antesDerivada) << "the sized delete must free the derived object's class";

    VectorIA<int> v;
    for (int i = 0; i < 5000; ++i)
        v.push_back(i);
    EXPECT_EQ(v[4999], 4999);

    {
        UnicoIA<Derivada> u = crearUnicoIA<Derivada>();
        std::shared_ptr<Derivada> s = crearCompartidoIA<Derivada>();
        EXPECT_EQ(u->a + s->a, 2);
    }
    // The count includes the earlier object plus `u` and `s`.
    EXPECT_EQ(destruidos, 3);
}

TEST(MemoriaIA, CadaHiloTomaDeLaSuyaYUnBloqueDevueltoEnOtroNoDescuadraLaCuenta)
{
    // Blocks are taken and given back without a lock: two threads must never share a pool's lists.
    CMemoriaIA& aqui = CMemoriaIA::global();
    const int kDerivada = CMemoriaIA::clase(sizeof(Derivada));
    const std::size_t antes = aqui.enUso(kDerivada);
    const CMemoriaIA* alli = nullptr;
    const CMemoriaIA* alliOtraVez = nullptr;
    Base* deAlli = nullptr;
    std::thread([&] {
        alli = &CMemoriaIA::global();
        alliOtraVez = &CMemoriaIA::global();
        // The block comes from the other thread's pool but is deleted on this thread.
        deAlli = new Derivada;
    }).join();
    EXPECT_NE(alli, &aqui);
    EXPECT_EQ(alli, alliOtraVez) << "a thread keeps one pool";

    destruidos = 0;
    delete deAlli; // given back here, to this thread's pool
    EXPECT_EQ(destruidos, 1);
    // Uses LE rather than EQ because a block this pool never handed out must not push its unsigned
    // count below zero.
    EXPECT_LE(aqui.enUso(kDerivada), antes) << "a block this pool never handed out must not wrap its count";
    std::unique_ptr<Base> otro = std::make_unique<Derivada>();
    EXPECT_EQ(otro->a, 1);
}

} // namespace
