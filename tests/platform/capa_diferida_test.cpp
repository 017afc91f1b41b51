// The layer that spares the real one the frames that repeat the last: what reaches the real layer, and the pacing,
// on a recorder and a clock moved by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/capa_diferida.h"
#include "platform/capa_grabadora.h"

namespace {

using namespace plataforma;
using Reloj = std::chrono::steady_clock;

// Notes, with every draw, its first vertex's colour and the blending, texture and viewport it was drawn with.
class GrabadoraDibujos : public CapaGrabadora {
public:
    std::vector<std::string>* dibujos = nullptr;
    // False as a layer that drew its last frame straight into the window says it.
    bool conserva = true;
    bool imagenConservada() const override { return conserva; }
    void dibujar(Primitiva p, FormatoVertice f, const void* v, unsigned n) override
    {
        CapaGrabadora::dibujar(p, f, v, n);
        dibujos->push_back("dibujar " + std::to_string(static_cast<const VerticeTL*>(v)->color) + " mezcla " +
                           std::to_string(estado(EstadoCapa::Mezcla)) + " textura " + std::to_string(texturaActual()) +
                           " viewport " + std::to_string(viewport().ancho));
    }
};

class RelojManual : public RelojFrames {
public:
    Reloj::time_point* t;
    std::vector<double>* sueños;
    Reloj::time_point ahora() override { return *t; }
    void dormirHasta(Reloj::time_point m) override
    {
        sueños->push_back(std::chrono::duration<double, std::milli>(m - *t).count());
        *t = m;
    }
    // Input comes after *entrada ms of the wait, when set and sooner than its end.
    std::optional<double>* entrada;
    bool esperarEntrada(Reloj::time_point m) override
    {
        const double espera = std::chrono::duration<double, std::milli>(m - *t).count();
        if (entrada->has_value() && **entrada < espera) {
            sueños->push_back(**entrada);
            *t += std::chrono::duration_cast<Reloj::duration>(std::chrono::duration<double, std::milli>(**entrada));
            entrada->reset();
            return true;
        }
        dormirHasta(m);
        return false;
    }
    bool* perdida;
    bool imagenPerdida() override { return std::exchange(*perdida, false); }
};

class CapaDiferidaPrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto real = std::make_unique<GrabadoraDibujos>();
        real->dibujos = &dibujos;
        grabadora = real.get();
        auto reloj = std::make_unique<RelojManual>();
        reloj->t = &t;
        reloj->sueños = &sueños;
        reloj->entrada = &entrada;
        reloj->perdida = &perdida;
        capa = std::make_unique<CapaDiferida>(std::move(real), 50, std::move(reloj));
        ASSERT_TRUE(capa->iniciar(nullptr, false, 800, 600));
        textura = capa->crearTextura(&nivel, 1);
        ASSERT_GE(textura, 0);
        // The frame that made the texture ends; the next one is drawn whole whatever it asks.
        capa->presentar();
        grabadora->vaciarRegistro();
    }

    // A frame as the manager screens draw one: cleared, then two quads with states between them.
    void frame(std::uint32_t colorSegundo = 0xFF00FF00u, std::uint32_t mezcla = 1)
    {
        capa->limpiar(true, 0xFF000000u, true, 1.0f);
        capa->setEstado(EstadoCapa::Mezcla, 0);
        capa->usarTextura(0, -1);
        capa->dibujar(Primitiva::Tira, FormatoVertice::TL, quad(0xFFFF0000u).data(), 4);
        capa->setEstado(EstadoCapa::Mezcla, mezcla);
        capa->usarTextura(0, textura);
        ASSERT_TRUE(capa->setViewport(Viewport{0, 0, 400, 300}));
        capa->dibujar(Primitiva::Tira, FormatoVertice::TL, quad(colorSegundo).data(), 4);
        ASSERT_TRUE(capa->setViewport(Viewport{0, 0, 800, 600}));
        capa->presentar();
    }
    static std::vector<VerticeTL> quad(std::uint32_t color)
    {
        std::vector<VerticeTL> v(4, VerticeTL{0, 0, 0, 1, color, 0, 0});
        v[1].x = v[3].x = 10;
        v[2].y = v[3].y = 10;
        return v;
    }
    int veces(const std::string& llamada) const
    {
        int n = 0;
        for (const std::string& linea : grabadora->registro)
            n += linea.rfind(llamada, 0) == 0;
        return n;
    }

    std::vector<std::string> dibujos;
    Reloj::time_point t{};
    std::vector<double> sueños;
    std::optional<double> entrada;
    bool perdida = false;
    GrabadoraDibujos* grabadora = nullptr;
    std::unique_ptr<CapaDiferida> capa;
    std::uint32_t texel = 0xFFFFFFFFu;
    NivelTextura nivel{1, 1, &texel};
    int textura = -1;
};

const std::vector<std::string> kFrameEntero = {
    "dibujar 4294901760 mezcla 0 textura -1 viewport 800",
    "dibujar 4278255360 mezcla 1 textura 0 viewport 400",
};

TEST_F(CapaDiferidaPrueba, AFrameThatRepeatsTheLastIsNeitherDrawnNorShownUntilTwoSecondsHavePassed)
{
    const Reloj::time_point mostrado = t;
    frame();
    EXPECT_EQ(dibujos, kFrameEntero);
    grabadora->vaciarRegistro();
    dibujos.clear();
    for (int i = 0; i < 20; ++i)
        frame();
    // 20 frames at 50 Hz take 400 ms: nothing drawn, nothing shown.
    EXPECT_TRUE(dibujos.empty());
    EXPECT_EQ(veces("limpiar"), 0);
    EXPECT_EQ(veces("presentar"), 0);
    EXPECT_EQ(capa->framesDibujados(), 2) << "the set-up's frame and the first";
    EXPECT_EQ(capa->framesAhorrados(), 20);
    while (t - mostrado < std::chrono::seconds(2))
        frame();
    EXPECT_EQ(veces("presentar"), 0);
    // Two seconds after it was last shown the image is shown again, still without drawing it.
    frame();
    EXPECT_EQ(veces("presentar"), 1);
    EXPECT_TRUE(dibujos.empty());
}

TEST_F(CapaDiferidaPrueba, AWindowThatLostItsImageIsShownItAgainAtTheNextFrameWithoutDrawing)
{
    frame();
    for (int i = 0; i < 5; ++i)
        frame();
    grabadora->vaciarRegistro();
    dibujos.clear();
    perdida = true;
    frame();
    EXPECT_EQ(veces("presentar"), 1);
    EXPECT_TRUE(dibujos.empty());
    EXPECT_FALSE(perdida) << "the layer did not ask";
    frame();
    EXPECT_EQ(veces("presentar"), 1) << "shown again once, not at every frame";
}

TEST_F(CapaDiferidaPrueba, AnImageTheRealLayerDidNotKeepIsDrawnAgainToBeShownAgain)
{
    frame();
    for (int i = 0; i < 5; ++i)
        frame();
    grabadora->conserva = false;
    grabadora->vaciarRegistro();
    dibujos.clear();
    // Shown again at a loss of the window's image, and after two seconds: each time the whole frame, clear first.
    perdida = true;
    frame();
    EXPECT_EQ(dibujos, kFrameEntero);
    const auto primera = [&](const std::string& llamada) {
        const auto& r = grabadora->registro;
        return std::find_if(r.begin(), r.end(), [&](const std::string& l) { return l.rfind(llamada, 0) == 0; }) -
               r.begin();
    };
    EXPECT_LT(primera("limpiar"), primera("dibujar"));
    EXPECT_EQ(veces("presentar"), 1);
    const Reloj::time_point mostrado = t;
    dibujos.clear();
    while (t - mostrado < std::chrono::seconds(2))
        frame();
    EXPECT_TRUE(dibujos.empty()) << "the frames between are still spared";
    frame();
    EXPECT_EQ(dibujos, kFrameEntero);
    EXPECT_EQ(veces("presentar"), 2);
    EXPECT_EQ(capa->framesDibujados(), 2) << "the set-up's frame and the first; the others were spared";
}

TEST_F(CapaDiferidaPrueba, AFrameThatDiffersIsDrawnWholeWithTheStatesEachCallHad)
{
    struct Caso {
        const char* que;
        std::uint32_t color;
        std::uint32_t mezcla;
    };
    const Caso casos[] = {
        {"the last quad's colour", 0xFF0000FFu, 1},
        {"a state between the quads", 0xFF00FF00u, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        frame();
        frame();
        dibujos.clear();
        grabadora->vaciarRegistro();
        frame(c.color, c.mezcla);
        const std::vector<std::string> esperado = {
            "dibujar 4294901760 mezcla 0 textura -1 viewport 800",
            "dibujar " + std::to_string(c.color) + " mezcla " + std::to_string(c.mezcla) + " textura 0 viewport 400",
        };
        EXPECT_EQ(dibujos, esperado);
        EXPECT_EQ(veces("limpiar"), 1);
        EXPECT_EQ(veces("presentar"), 1);
        // The states end as the frame left them.
        EXPECT_EQ(grabadora->estado(EstadoCapa::Mezcla), c.mezcla);
        EXPECT_EQ(grabadora->viewport().ancho, 800);
        EXPECT_EQ(grabadora->texturaActual(), textura);
        // And the frame after it, the same, is spared.
        dibujos.clear();
        frame(c.color, c.mezcla);
        EXPECT_TRUE(dibujos.empty());
    }
}

TEST_F(CapaDiferidaPrueba, AFrameWithFewerOrMoreCallsIsDrawn)
{
    frame();
    dibujos.clear();
    // The same calls as the last frame's first ones, and then it ends.
    capa->limpiar(true, 0xFF000000u, true, 1.0f);
    capa->presentar();
    EXPECT_EQ(veces("limpiar"), 2);
    EXPECT_EQ(veces("presentar"), 2);
    frame();
    EXPECT_EQ(dibujos, kFrameEntero);
}

TEST_F(CapaDiferidaPrueba, APictureChangedAfterTheDrawsHasTheNextFrameDrawnAgain)
{
    const std::uint32_t pixeles[4] = {1, 2, 3, 4};
    const int imagen = capa->crearImagen2D(2, 2, pixeles);
    ASSERT_GE(imagen, 0);
    const auto conImagen = [&] {
        capa->limpiar(true, 0xFF000000u, true, 1.0f);
        EXPECT_TRUE(capa->copiarImagen2D(imagen, 0, 0, 0, 0, 2, 2));
        // A picture the layer does not hold is refused, held or not.
        EXPECT_FALSE(capa->copiarImagen2D(imagen + 1, 0, 0, 0, 0, 2, 2));
    };
    // Made in the frame: that frame and the next are drawn, the third is spared.
    for (int i = 0; i < 3; ++i) {
        conImagen();
        capa->presentar();
    }
    EXPECT_EQ(veces("presentar"), 2);
    // New pixels after the copy: this frame showed the old ones, the next must copy the new.
    conImagen();
    EXPECT_TRUE(capa->actualizarImagen2D(imagen, pixeles));
    capa->presentar();
    EXPECT_EQ(veces("presentar"), 3);
    grabadora->vaciarRegistro();
    conImagen();
    capa->presentar();
    EXPECT_EQ(veces("copiarPixeles"), 1) << "the picture's copy";
    EXPECT_EQ(veces("presentar"), 1);
}

TEST_F(CapaDiferidaPrueba, ReadingTheImageSendsWhatWasHeldFirst)
{
    frame();
    grabadora->vaciarRegistro();
    dibujos.clear();
    capa->limpiar(true, 0xFF000000u, true, 1.0f);
    capa->setEstado(EstadoCapa::Mezcla, 0);
    capa->usarTextura(0, -1);
    capa->dibujar(Primitiva::Tira, FormatoVertice::TL, quad(0xFFFF0000u).data(), 4);
    EXPECT_TRUE(dibujos.empty());
    std::vector<std::uint32_t> pixeles;
    int ancho = 0;
    int alto = 0;
    capa->leerImagen(pixeles, ancho, alto);
    ASSERT_EQ(dibujos.size(), 1u);
    EXPECT_EQ(dibujos[0], kFrameEntero[0]);
    EXPECT_EQ(grabadora->registro.back(), "leerImagen");
}

TEST_F(CapaDiferidaPrueba, FramesArePacedToTheRefreshRateWithoutCatchingUpAfterASlowOne)
{
    // 50 Hz: 20 ms a frame, the first after the set-up's taking all of it.
    t += std::chrono::milliseconds(20);
    frame();
    t += std::chrono::milliseconds(5);
    frame();
    t += std::chrono::milliseconds(35);
    frame();
    frame();
    frame();
    ASSERT_EQ(sueños.size(), 3u);
    EXPECT_NEAR(sueños[0], 15, 1e-6);
    // The slow frame is not followed by a quick one.
    EXPECT_NEAR(sueños[1], 20, 1e-6);
    EXPECT_NEAR(sueños[2], 20, 1e-6);
}

TEST_F(CapaDiferidaPrueba, AScreenLeftAloneIsLookedAtFiveTimesASecondUntilInputComes)
{
    frame();
    for (int i = 0; i < 30; ++i)
        frame();
    // Thirty frames spared at 20 ms each; from then on, a frame every 200 ms.
    sueños.clear();
    frame();
    frame();
    EXPECT_EQ(sueños, (std::vector<double>{200, 200}));
    // Input 30 ms into the wait: the next frame at once, then frames at the full rate again.
    sueños.clear();
    entrada = 30.0;
    frame();
    frame();
    frame();
    EXPECT_EQ(sueños, (std::vector<double>{30, 20, 20}));
    // A frame that differs also brings the full rate back.
    for (int i = 0; i < 31; ++i)
        frame();
    sueños.clear();
    frame(0xFF123456u);
    frame(0xFF123456u);
    EXPECT_EQ(sueños, (std::vector<double>{20, 20}));
}

} // namespace
