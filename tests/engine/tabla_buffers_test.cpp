// The device-object table and the frame statistics, on the recording graphics layer with the manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/dispositivo_render.h"
#include "engine/escritor_texto.h"
#include "engine/estadisticas.h"
#include "engine/tabla_buffers.h"
#include "platform/capa_grabadora.h"
#include "platform/reloj.h"

namespace {

using plataforma::CapaGrabadora;
using Lineas = std::vector<std::string>;

// The process-wide device on the recorder, started unless told otherwise, with the table and the statistics.
class TablaBuffersTest : public ::testing::Test {
protected:
    // The manual clock is set to 1000 before the statistics exist, so the rate test starts from a
    // known time: six 100 ms steps end at 1600. The raw recorder pointer is taken before the
    // unique_ptr moves into the device, so the tests can still read its log and set its failure
    // switches.
    void SetUp() override
    {
        plataforma::fijarRelojManual(1000);
        auto capa = std::make_unique<CapaGrabadora>();
        grabadora = capa.get();
        ASSERT_TRUE(crearDispositivoRender(false, std::move(capa)));
        crearTablaBuffers();
        crearEstadisticas();
    }

    // Frees in the reverse order of SetUp: the statistics and the table go before the device they
    // were made on. The real clock is restored last so no later test runs on manual time.
    void TearDown() override
    {
        liberarEstadisticas();
        liberarTablaBuffers();
        liberarDispositivoRender();
        plataforma::usarRelojReal();
    }

    // Starts full screen at 800 x 600 x 16 on the first card, by default on its first device. It
    // then clears the log so each test's expectations see only its own calls; tests that skip it
    // run with the device not started.
    void iniciar(const CInfoDispositivo3D& dispositivo = lista().get(0).dispositivos[0])
    {
        ASSERT_TRUE(getDispositivoRender()->iniciarPantallaCompleta(
            nullptr, lista().get(0), dispositivo, CModoVideo(800, 600, 16)));
        grabadora->vaciarRegistro();
    }

    // A function-local static, enumerated on first use only, so the card and device references
    // handed to iniciarPantallaCompleta stay alive after the call returns.
    static const CListaTarjetas& lista()
    {
        static const CListaTarjetas l(true);
        return l;
    }

    CapaGrabadora* grabadora = nullptr;
};

// With no started device, each entry point answers its failure value (-1, null or 0 polygons), and
// the layer's log stays empty.
TEST_F(TablaBuffersTest, NothingBeforeTheDeviceStarts)
{
    EXPECT_EQ(crearBuffer(100, BUFFER_VERTICE_NORMAL, true, 0), -1);
    EXPECT_EQ(bloquearBuffer(0, 0), nullptr);
    const std::uint16_t indices[3] = {0, 1, 2};
    EXPECT_EQ(dibujarBuffer(0, 0, 3, indices, 3), 0);
    EXPECT_TRUE(grabadora->registro.empty());
}

TEST_F(TablaBuffersTest, CreationPassesLayoutClippingWriteOnlyAndMemory)
{
    iniciar();
    struct Caso {
        int numVertices, formato;
        bool recorte;
        unsigned banderas;
        int indice;
        const char* linea; // null: nothing reaches the layer
    };
    // In the third row, 65536 + 5 vertices are created with a count of 5, while exactly 65536 is
    // refused. Format 3 and a negative count are refused too, and none of the refused rows reaches
    // the layer.
    const Caso casos[] = {
        {100, BUFFER_VERTICE_NORMAL, true, 0, 0, "crearBuffer 0 Normal 100"},
        {100, BUFFER_VERTICE_TL, false, BUFFER_SOLO_ESCRITURA, 1, "crearBuffer 1 TL 100 soloEscritura sinRecorte"},
        {65536 + 5, BUFFER_VERTICE_COLOR, true, 0x1, 2, "crearBuffer 2 Color 5"},
        {65536, BUFFER_VERTICE_COLOR, true, 0, -1, nullptr},
        {10, 3, true, 0, -1, nullptr},
        {-1, BUFFER_VERTICE_TL, true, 0, -1, nullptr},
    };
    // The log is cleared per case so the compared lines hold this creation's call alone.
    for (const Caso& c : casos) {
        grabadora->vaciarRegistro();
        EXPECT_EQ(crearBuffer(c.numVertices, c.formato, c.recorte, c.banderas), c.indice) << c.numVertices;
        EXPECT_EQ(grabadora->registro, c.linea ? Lineas{c.linea} : Lineas{}) << c.numVertices;
    }
    // With the recorder set to refuse creation, the table answers -1 instead of handing out an
    // index.
    grabadora->crearBufferFalla = true;
    EXPECT_EQ(crearBuffer(10, BUFFER_VERTICE_TL, true, 0), -1);
}

TEST_F(TablaBuffersTest, BuffersOfADeviceWithoutHardwareLightingLiveInSystemMemory)
{
    // This HAL device is hardware but has no hardware transform and lighting (esTnLHal is false
    // for it in the card tests). Its buffer is created with memoriaSistema, unlike those on the
    // first device in the other tests.
    const CInfoDispositivo3D hal("HAL", "hardware", plataforma::kGuidDispositivoHal);
    iniciar(hal);
    EXPECT_EQ(crearBuffer(4, BUFFER_VERTICE_NORMAL, true, 0), 0);
    EXPECT_EQ(grabadora->registro, (Lineas{"crearBuffer 0 Normal 4 memoriaSistema"}));
}

TEST_F(TablaBuffersTest, LocksPassTheirFlagsAndOnlyForIndicesTheTableGave)
{
    iniciar();
    ASSERT_EQ(crearBuffer(4, BUFFER_VERTICE_NORMAL, true, 0), 0);
    struct Caso {
        unsigned banderas;
        const char* linea;
    };
    for (Caso c : {Caso{0, "bloquearBuffer 0"}, Caso{BLOQUEO_SOLO_LECTURA, "bloquearBuffer 0 soloLectura"},
             Caso{BLOQUEO_SOLO_ESCRITURA, "bloquearBuffer 0 soloEscritura"},
             Caso{BLOQUEO_DESCARTAR, "bloquearBuffer 0 descartar"},
             Caso{BLOQUEO_SOLO_ESCRITURA | BLOQUEO_DESCARTAR, "bloquearBuffer 0 soloEscritura descartar"}}) {
        grabadora->vaciarRegistro();
        EXPECT_NE(bloquearBuffer(0, c.banderas), nullptr);
        EXPECT_EQ(grabadora->registro, (Lineas{c.linea}));
    }
    grabadora->vaciarRegistro();
    // Only index 0 exists, so 1 and -1 give null, and unlocking 5 or optimizing -2 are dropped
    // without reaching the layer.
    EXPECT_EQ(bloquearBuffer(1, 0), nullptr);
    EXPECT_EQ(bloquearBuffer(-1, 0), nullptr);
    desbloquearBuffer(5);
    optimizarBuffer(-2);
    EXPECT_TRUE(grabadora->registro.empty());
    desbloquearBuffer(0);
    optimizarBuffer(0);
    EXPECT_EQ(grabadora->registro, (Lineas{"desbloquearBuffer 0", "optimizarBuffer 0"}));
}

// A lock of a range points at its first vertex and names it to the layer; a range past the buffer gets nothing.
TEST_F(TablaBuffersTest, ALockOfARangePointsAtItsFirstVertex)
{
    iniciar();
    ASSERT_EQ(crearBuffer(10, BUFFER_VERTICE_TL, true, 0), 0);
    auto* todo = static_cast<VERTICE_TL*>(bloquearBuffer(0, BLOQUEO_SOLO_ESCRITURA));
    ASSERT_NE(todo, nullptr);
    struct Caso {
        int primero, numero;
        int desplazamiento; // vertices from the buffer's start; -1: refused
        const char* linea;  // null: nothing reaches the layer
    };
    // 9+1 ends exactly at the tenth vertex and is allowed. 9+2 and 10+1 run past it and are
    // refused, and 0+0 locks the whole buffer with no range named.
    const Caso casos[] = {
        {0, 0, 0, "bloquearBuffer 0 soloEscritura"}, {3, 4, 3, "bloquearBuffer 0 soloEscritura 3+4"},
        {0, 10, 0, "bloquearBuffer 0 soloEscritura 0+10"}, {9, 1, 9, "bloquearBuffer 0 soloEscritura 9+1"},
        {9, 2, -1, nullptr}, {10, 1, -1, nullptr}, {-1, 2, -1, nullptr}, {2, -1, -1, nullptr},
        {2, 0, -1, nullptr}, // a start without a count is no range
    };
    for (const Caso& c : casos) {
        grabadora->vaciarRegistro();
        void* p = bloquearBuffer(0, BLOQUEO_SOLO_ESCRITURA, c.primero, c.numero);
        if (c.desplazamiento < 0)
            EXPECT_EQ(p, nullptr) << c.primero << "+" << c.numero;
        else
            EXPECT_EQ(p, todo + c.desplazamiento) << c.primero << "+" << c.numero;
        EXPECT_EQ(grabadora->registro, c.linea ? Lineas{c.linea} : Lineas{}) << c.primero << "+" << c.numero;
    }
}

TEST_F(TablaBuffersTest, DrawingAddsPolygonsAndCountsFromTheFirstVertex)
{
    iniciar();
    ASSERT_EQ(crearBuffer(100, BUFFER_VERTICE_NORMAL, true, 0), 0);
    std::vector<std::uint16_t> indices(100);
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = std::uint16_t(i % 10);
    grabadora->vaciarRegistro();
    iniciarEstadisticasFrame();
    // 100 indices make 33 triangles, with the last index left over, and 6 indices make 2. The
    // second draw covers vertices 90..99, the last ten. The totals add the same way: vertices 10 +
    // 10 = 20 and polygons 33 + 2 = 35.
    EXPECT_EQ(dibujarBuffer(0, 0, 10, indices.data(), 100), 33);
    EXPECT_EQ(dibujarBuffer(0, 90, 10, indices.data(), 6), 2);
    EXPECT_EQ(grabadora->registro, (Lineas{"dibujarBuffer 0 0 10 100", "dibujarBuffer 0 90 10 6"}));
    const CEstadisticas& e = *getEstadisticas();
    EXPECT_EQ(e.objetos, 2u);
    EXPECT_EQ(e.vertices, 20u);
    EXPECT_EQ(e.poligonos, 35u);
    EXPECT_EQ(e.llamadas, 2u);
}

TEST_F(TablaBuffersTest, DrawsPastTheBufferOrItsVerticesDrawNothing)
{
    iniciar();
    ASSERT_EQ(crearBuffer(100, BUFFER_VERTICE_NORMAL, true, 0), 0);
    const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 9};
    grabadora->vaciarRegistro();
    struct Caso {
        int indice, primero, numVertices, numIndices;
    };
    // 91 + 10 runs past 100 vertices and -1 is no start. With 9 vertices, index 9 in the list
    // falls outside the range. Buffers 1 and -1 do not exist, and 0 indices draw nothing; none of
    // these is logged or counted.
    for (Caso c : {Caso{0, 91, 10, 6}, Caso{0, -1, 10, 6}, Caso{0, 0, 9, 6}, Caso{1, 0, 10, 6}, Caso{-1, 0, 10, 6},
             Caso{0, 0, 10, 0}})
        EXPECT_EQ(dibujarBuffer(c.indice, c.primero, c.numVertices, indices, c.numIndices), 0)
            << c.indice << " " << c.primero << " " << c.numVertices;
    EXPECT_EQ(dibujarBuffer(0, 0, 10, nullptr, 6), 0);
    EXPECT_TRUE(grabadora->registro.empty());
    EXPECT_EQ(getEstadisticas()->objetos, 0u);
    EXPECT_EQ(getEstadisticas()->llamadas, 0u);
}

TEST_F(TablaBuffersTest, ReleasingTheTableReleasesTheLastBufferFirst)
{
    iniciar();
    ASSERT_EQ(crearBuffer(4, BUFFER_VERTICE_NORMAL, true, 0), 0);
    ASSERT_EQ(crearBuffer(4, BUFFER_VERTICE_TL, true, 0), 1);
    grabadora->vaciarRegistro();
    // Release walks the table from the last buffer down. Afterwards, creation answers -1.
    liberarTablaBuffers();
    EXPECT_EQ(grabadora->registro, (Lineas{"liberarBuffer 1", "liberarBuffer 0"}));
    EXPECT_EQ(grabadora->numBuffers(), 0);
    EXPECT_EQ(crearBuffer(4, BUFFER_VERTICE_NORMAL, true, 0), -1);
}

TEST_F(TablaBuffersTest, RatesChangeOnlyWhenMoreThanHalfASecondHasPassed)
{
    CEstadisticas& e = *getEstadisticas();
    // Frames at 1100..1500 are at most 500 ms past the start at 1000, so the rates stay 0. The
    // sixth frame, at 1600, is 600 ms on: 6 frames / 0.6 s = 10 per second, and 6 x 10 polygons /
    // 0.6 s = 100. After that the frame count restarts and the update time becomes 1600.
    for (int frame = 1; frame <= 6; ++frame) {
        plataforma::avanzarReloj(100);
        iniciarEstadisticasFrame();
        contarObjeto(30, 10);
        dibujarEstadisticas();
        if (frame < 6) {
            EXPECT_EQ(e.framesPorSegundo, 0.0f) << frame;
        }
    }
    EXPECT_FLOAT_EQ(e.framesPorSegundo, 10.0f);
    EXPECT_FLOAT_EQ(e.poligonosPorSegundo, 100.0f);
    EXPECT_EQ(e.frames, 0u);
    EXPECT_EQ(e.ultimaActualizacion, 1600u);
    // Across the clock's wrap the time that passed still counts.
    plataforma::fijarRelojManual(0xFFFFFF00u);
    // The last update is put just below the wrap so the 1000 ms step crosses it. Only
    // dibujarEstadisticas runs, and its one frame over 1000 ms gives 1 per second.
    e.ultimaActualizacion = 0xFFFFFF00u;
    plataforma::avanzarReloj(1000);
    dibujarEstadisticas();
    EXPECT_FLOAT_EQ(e.framesPorSegundo, 1.0f);
}

TEST_F(TablaBuffersTest, OverlayWritesSixLinesWithFont0WhenVisible)
{
    Lineas escritas;
    std::vector<float> alturas;
    // setEscritorTexto hands back the writer it replaces. That writer is put back before the
    // checks, so no later code calls this lambda after its captured locals are gone.
    const auto anterior =
        setEscritorTexto([&](int fuente, float x, float y, std::optional<std::uint32_t> color, const char* texto) {
            EXPECT_EQ(fuente, 0);
            EXPECT_EQ(x, 0.0f);
            EXPECT_FALSE(color.has_value());
            escritas.emplace_back(texto);
            alturas.push_back(y);
        });
    iniciarEstadisticasFrame();
    contarObjeto(30, 10);
    contarTextura();
    contarTextura();
    dibujarEstadisticas();
    EXPECT_TRUE(escritas.empty());
    getEstadisticas()->visible = true;
    plataforma::avanzarReloj(1000);
    // Now visible and 1000 ms later, both draws have counted: 2 frames and 2 x 10 polygons over
    // one second give FPS 2.000 and PPS 20. The six lines go down the left edge, 20 units apart.
    dibujarEstadisticas();
    setEscritorTexto(anterior);
    EXPECT_EQ(escritas, (Lineas{"FPS 2.000", "PPS 20", "Objs 1", "Verts 30", "Polys 10", "Texturas 2"}));
    EXPECT_EQ(alturas, (std::vector<float>{0, 20, 40, 60, 80, 100}));
    // A new frame zeroes the texture count that the two contarTextura calls raised to 2.
    iniciarEstadisticasFrame();
    EXPECT_EQ(getEstadisticas()->texturas, 0u);
}

} // namespace
