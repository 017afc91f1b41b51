// Screen-space primitives and 2D graphic layers on the recording layer.
#include <gtest/gtest.h>

#include "entorno_gui.h"
#include "gui/capas.h"
#include "gui/dibujo.h"

namespace {

using namespace entorno_gui;
using plataforma::Primitiva;

class CapasTest : public EntornoGui {
protected:
    // The base set-up runs first, so tmp and the recording layer exist before the pictures are
    // written and the layer manager is created.
    void SetUp() override
    {
        EntornoGui::SetUp();
        tmp.escribir("piel.tga", tga32(256, 128, 0xFF336699));
        tmp.escribir("otra.tga", tga32(64, 64, 0xFF00FF00));
        CGestorCapas::crear();
        capas = CGestorCapas::get();
    }
    // Tear-down runs in the reverse order of set-up.
    void TearDown() override
    {
        CGestorCapas::destruir();
        EntornoGui::TearDown();
    }

    // Valid from SetUp to TearDown.
    CGestorCapas* capas = nullptr;
};

TEST_F(CapasTest, RectanguloEnAbanicoDesdeAbajoDerechaSinTextura)
{
    tmp.escribir("x.tga", tga32(4, 4, 0xFFFFFFFF));
    CTrozoImagen trozo;
    crearSprite(trozo, "x.tga", 0, 0, 4, 4);
    dibujarSprite(trozo, 0xFF000000, 0.0f, 0.0f); // leaves a texture bound
    // Records from the sprite are dropped so the rectangle is the only draw.
    grabadora->dibujos.clear();

    // The arguments are top colour, bottom colour, then x, y, width and height: corners 10,20 and
    // 40,60. The fan goes bottom right, bottom left, top left, top right, and the bottom pair
    // takes the second colour.
    rellenarRectDegradado(0xFF111111, 0xFF222222, 10.0f, 20.0f, 30.0f, 40.0f);
    ASSERT_EQ(grabadora->dibujos.size(), 1u);
    const Dibujo& d = grabadora->dibujos[0];
    EXPECT_EQ(d.primitiva, Primitiva::Abanico);
    // The draw has no texture, although the sprite left one bound.
    EXPECT_EQ(d.textura, -1);
    ASSERT_EQ(d.vertices.size(), 4u);
    const float esperado[4][2] = {{40, 60}, {10, 60}, {10, 20}, {40, 20}};
    const std::uint32_t colores[4] = {0xFF222222, 0xFF222222, 0xFF111111, 0xFF111111};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.vertices[i].x, esperado[i][0]) << i;
        EXPECT_EQ(d.vertices[i].y, esperado[i][1]) << i;
        EXPECT_EQ(d.vertices[i].z, 0.0f);
        EXPECT_EQ(d.vertices[i].rhw, 1.0f);
        EXPECT_EQ(d.vertices[i].color, colores[i]) << i;
    }

    dibujarMarcoRect(0xFF0000FF, 0.0f, 0.0f, 5.0f, 5.0f);
    ASSERT_EQ(grabadora->dibujos.size(), 2u);
    EXPECT_EQ(grabadora->dibujos[1].primitiva, Primitiva::Lineas);
    // Eight vertices: each of the four sides as its own two-point line.
    EXPECT_EQ(grabadora->dibujos[1].vertices.size(), 8u);
    // colorRGB sets alpha to FF, so 190, 240, 240 become 0xFFBEF0F0.
    EXPECT_EQ(colorRGB(190, 240, 240), 0xFFBEF0F0u);
}

TEST_F(CapasTest, TrozoDeUnaTexturaDe256Por128)
{
    CTrozoImagen t;
    crearSprite(t, "piel.tga", 10, 20, 32, 16);
    ASSERT_NE(t.textura, -1);
    // Coordinates aim at texel centres: u = (10 + 0.5) / 256 = 21/512 and v = (20 + 0.5) / 128 =
    // 41/256. The far edge adds the piece size over the texture size.
    EXPECT_FLOAT_EQ(t.uIzq, 21.0f / 512.0f);
    EXPECT_FLOAT_EQ(t.vSup, 41.0f / 256.0f);
    EXPECT_FLOAT_EQ(t.uDer, 21.0f / 512.0f + 32.0f / 256.0f);
    EXPECT_FLOAT_EQ(t.vInf, 41.0f / 256.0f + 16.0f / 128.0f);
    EXPECT_EQ(t.ancho, 32.0f);
    EXPECT_EQ(t.alto, 16.0f);
    EXPECT_EQ(t.desplX, 0.0f);
    // The picture shows: the texture exists, point-sampled, without mip levels.
    CTexture* textura = getGestorTexturas()->getTextura(t.textura);
    EXPECT_NE(textura->getSuperficie(), -1);
    EXPECT_EQ(textura->filtroMag, 1);
    EXPECT_EQ(textura->filtroMin, 1);
    EXPECT_EQ(grabadora->nivelesTextura(textura->getSuperficie()), 1);

    t.desplX = 5.0f;
    t.desplY = 6.0f;
    // The first colour goes to the bottom and the last to the top. The position adds the piece
    // offsets: 100 + 5 = 105 to 105 + 32 = 137 across, and 200 + 6 = 206 to 206 + 16 = 222 down.
    dibujarSpriteDegradado(t, 0xFF000002, 100.0f, 200.0f, 0xFF000001);
    ASSERT_EQ(grabadora->dibujos.size(), 1u);
    const Dibujo& d = grabadora->dibujos[0];
    EXPECT_EQ(d.textura, textura->getSuperficie());
    EXPECT_EQ(d.vertices[0].x, 137.0f); // bottom right
    EXPECT_EQ(d.vertices[0].y, 222.0f);
    EXPECT_EQ(d.vertices[0].u, t.uDer);
    EXPECT_EQ(d.vertices[0].v, t.vInf);
    EXPECT_EQ(d.vertices[0].color, 0xFF000002u);
    EXPECT_EQ(d.vertices[2].x, 105.0f); // top left
    EXPECT_EQ(d.vertices[2].y, 206.0f);
    EXPECT_EQ(d.vertices[2].u, t.uIzq);
    EXPECT_EQ(d.vertices[2].v, t.vSup);
    EXPECT_EQ(d.vertices[2].color, 0xFF000001u);

    // A missing picture leaves no texture and zero coordinates but keeps the requested size.
    CTrozoImagen falta;
    crearSprite(falta, "no_existe.tga", 0, 0, 8, 9);
    EXPECT_EQ(falta.textura, -1);
    EXPECT_EQ(falta.ancho, 8.0f);
    EXPECT_EQ(falta.uDer, 0.0f);
}

// Each row: what is done to a fresh item, the kind and frame count after it, and the last result.
TEST_F(CapasTest, CambiosDeTipo)
{
    CTrozoImagen conTextura;
    crearSprite(conTextura, "otra.tga", 0, 0, 8, 8);
    enum Op { VACIA, IMAGEN, FRAME, FRAME_VACIO, TROZO0, TROZO1, TROZO2 };
    struct Caso {
        const char* nombre;
        std::vector<Op> ops;
        int tipo;
        int frames;
        int resultado; // of the last frame operation, -1 when there was none
    };
    // Kinds are the numbers getTipo returns. agregarFrame and agregarFrameVacio return the index
    // of the frame they fill or open. A picture plus a frame becomes kind 1 with two frames,
    // returning 1. A second empty frame while one is still open adds nothing and returns 1 again.
    // A piece sent to frame 2 of a two-frame animation is ignored, leaving kind 1.
    const std::vector<Caso> casos = {
        {"vacia", {VACIA}, 4, 1, -1},
        {"imagen", {IMAGEN}, 0, 1, -1},
        {"vacia + frame", {VACIA, FRAME}, 0, 1, 0},
        {"vacia + frame vacio", {VACIA, FRAME_VACIO}, 4, 1, 0},
        {"imagen + frame", {IMAGEN, FRAME}, 1, 2, 1},
        {"imagen + frame vacio", {IMAGEN, FRAME_VACIO}, 5, 2, 1},
        {"dos frames vacios abren uno", {IMAGEN, FRAME_VACIO, FRAME_VACIO}, 5, 2, 1},
        {"el trozo llena el frame abierto", {IMAGEN, FRAME_VACIO, TROZO0}, 1, 2, 1},
        {"animacion + frame", {IMAGEN, FRAME, FRAME}, 1, 3, 2},
        {"imagen + trozo", {IMAGEN, TROZO0}, 2, 1, -1},
        {"compuesta + trozo", {IMAGEN, TROZO0, TROZO0}, 2, 1, -1},
        {"compuesta + frame", {IMAGEN, TROZO0, FRAME}, 3, 2, 1},
        {"animacion + trozo al frame 1", {IMAGEN, FRAME, TROZO1}, 3, 2, 1},
        {"animacion compuesta + frame", {IMAGEN, FRAME, TROZO1, FRAME}, 3, 3, 2},
        {"trozo a un frame igual al numero de frames", {IMAGEN, FRAME, TROZO2}, 1, 2, 1},
        {"vacia + trozo", {VACIA, TROZO0}, 0, 1, -1},
    };
    for (const Caso& c : casos) {
        // h stays -1 until a creation step runs, and resultado stays -1 when the row has no frame
        // step.
        int h = -1;
        int resultado = -1;
        for (Op op : c.ops) {
            switch (op) {
            case VACIA: h = capas->crearVacia(30, 20); break;
            case IMAGEN: h = capas->crearDesdeImagen("piel.tga", 0, 0, 16, 16); break;
            case FRAME: resultado = capas->agregarFrame(h, "otra.tga", 0, 0, 8, 8); break;
            case FRAME_VACIO: resultado = capas->agregarFrameVacio(h); break;
            case TROZO0: capas->agregarTrozo(h, 0, conTextura); break;
            case TROZO1: capas->agregarTrozo(h, 1, conTextura); break;
            case TROZO2: capas->agregarTrozo(h, 2, conTextura); break;
            }
        }
        // Each row looks its item up by the handle from creation, which must still resolve after
        // every change of kind.
        CCapaGrafica* item = capas->getCapa(h);
        ASSERT_NE(item, nullptr) << c.nombre;
        EXPECT_EQ(item->getTipo(), c.tipo) << c.nombre;
        EXPECT_EQ(item->numFrames(), c.frames) << c.nombre;
        EXPECT_EQ(resultado, c.resultado) << c.nombre;
    }
}

TEST_F(CapasTest, UnCambioDeTipoConservaElManejadorYReiniciaColoresYFrame)
{
    const int a = capas->crearDesdeImagen("piel.tga", 0, 0, 16, 16);
    const int b = capas->crearVacia(4, 4);
    // Colours, mode and frame are set before the change so the test can see them reset.
    capas->setColores(a, 0xFF123456, 0xFF654321);
    capas->setModoAnimacion(a, 1);
    capas->setFrameActual(a, 0);
    EXPECT_EQ(capas->agregarFrame(a, "otra.tga", 0, 0, 8, 8), 1);
    CCapaGrafica* item = capas->getCapa(a);
    EXPECT_EQ(item->getTipo(), 1);
    EXPECT_EQ(item->colorArriba, 0xFFFFFFFFu);
    EXPECT_EQ(item->colorAbajo, 0xFFFFFFFFu);
    EXPECT_EQ(item->modoAnimacion, 0);
    // 41 is the period the item shows right after its change of kind. The mode 2 test advances the
    // clock by the same step.
    EXPECT_EQ(item->periodo, 41);
    // The other item keeps its own kind, 4.
    EXPECT_EQ(capas->getCapa(b)->getTipo(), 4);

    // The textures moved with the pieces: releasing the item gives both back.
    const int piel = static_cast<CCapaAnimacion*>(item)->frames[0].textura;
    const int otra = static_cast<CCapaAnimacion*>(item)->frames[1].textura;
    CTexture* tPiel = getGestorTexturas()->getTextura(piel);
    CTexture* tOtra = getGestorTexturas()->getTextura(otra);
    EXPECT_EQ(tPiel->referencias(), 1);
    EXPECT_EQ(tOtra->referencias(), 1);
    capas->liberar(a);
    EXPECT_EQ(tPiel->referencias(), 0);
    EXPECT_EQ(tOtra->referencias(), 0);

    // Released handles are never given again, nor after everything was released.
    EXPECT_EQ(capas->getCapa(a), nullptr);
    // Handles were 0 for a and 1 for b, so the next is 2. After liberarTodo, counting goes on at
    // 3, which leaves 0 invalid below.
    const int c = capas->crearVacia(1, 1);
    EXPECT_EQ(c, 2);
    capas->liberarTodo();
    EXPECT_EQ(capas->crearVacia(1, 1), 3);
    // These handles were never issued or are already released. agregarFrameVacio returns 0 for
    // each, and the test only requires dibujar and liberar on them to return.
    for (int malo : {-1, 0, 99}) {
        EXPECT_EQ(capas->agregarFrameVacio(malo), 0);
        capas->dibujar(malo, 0, 0);
        capas->liberar(malo);
    }
}

// Mode 2 moves one frame per draw after 41 ms and stops at the last: the first draw shows frame 0,
// then 1, then 2 three times.
TEST_F(CapasTest, AnimacionDeModo2ConTresFramesSeQuedaEnElUltimo)
{
    const int h = capas->crearDesdeImagen("piel.tga", 0, 0, 16, 16);
    capas->agregarFrame(h, "piel.tga", 16, 0, 16, 16);
    capas->agregarFrame(h, "piel.tga", 32, 0, 16, 16);
    capas->setModoAnimacion(h, 2);
    std::vector<int> mostrados;
    for (int i = 0; i < 5; ++i) {
        plataforma::avanzarReloj(41);
        grabadora->dibujos.clear();
        capas->dibujar(h, 0, 0);
        ASSERT_EQ(grabadora->dibujos.size(), 1u);
        // Which frame drew shows in its left texture coordinate: 16 texels per frame.
        mostrados.push_back(int(grabadora->dibujos[0].vertices[2].u * 256.0f) / 16);
    }
    EXPECT_EQ(mostrados, (std::vector<int>{0, 1, 2, 2, 2}));
}

TEST_F(CapasTest, FrameFueraDeRangoNiDibujaNiAvanzaYModo0NoAvanza)
{
    const int h = capas->crearDesdeImagen("piel.tga", 0, 0, 16, 16);
    capas->agregarFrame(h, "piel.tga", 16, 0, 16, 16);
    CCapaGrafica* item = capas->getCapa(h);
    plataforma::avanzarReloj(100);
    capas->dibujar(h, 0, 0);
    EXPECT_EQ(item->frameActual, 0); // mode 0 stays

    capas->setModoAnimacion(h, 1);
    // Frame 5 lies outside the two frames, so nothing is drawn and the frame stays 5 despite the
    // 100 ms.
    capas->setFrameActual(h, 5);
    grabadora->dibujos.clear();
    plataforma::avanzarReloj(100);
    capas->dibujar(h, 0, 0);
    EXPECT_TRUE(grabadora->dibujos.empty());
    EXPECT_EQ(item->frameActual, 5);

    // Frame 1 is the last, so mode 1 draws it and wraps to 0.
    capas->setFrameActual(h, 1);
    capas->dibujar(h, 0, 0);
    EXPECT_EQ(grabadora->dibujos.size(), 1u);
    EXPECT_EQ(item->frameActual, 0); // looped
}

TEST_F(CapasTest, CompuestaDibujaCadaTrozoEnBlancoEnSuDesplazamiento)
{
    const int h = capas->crearDesdeImagen("piel.tga", 0, 0, 16, 16);
    // One piece of otra.tga, 8 x 8, at offset 3, 4 inside frame 0.
    capas->agregarTrozoImagen(h, 0, "otra.tga", 0, 0, 8, 8, 3, 4);
    capas->setColores(h, 0xFF000000, 0xFF000000);
    // Drawn at 50, 60, the piece's top left lands at 53, 64, after the picture's own draw.
    capas->dibujar(h, 50, 60);
    ASSERT_EQ(grabadora->dibujos.size(), 2u);
    EXPECT_EQ(grabadora->dibujos[1].vertices[2].x, 53.0f);
    EXPECT_EQ(grabadora->dibujos[1].vertices[2].y, 64.0f);
    // Black was set, yet every vertex is white: this item ignores its colours.
    for (const Dibujo& d : grabadora->dibujos)
        for (const auto& v : d.vertices)
            EXPECT_EQ(v.color, 0xFFFFFFFFu);

    // A picture in a gradient of its own colours; a textureless one is an untextured rectangle.
    const int vacia = capas->crearVacia(30, 20);
    capas->setColores(vacia, 0xFF0000AA, 0xFF0000BB);
    grabadora->dibujos.clear();
    // 30 x 20 at 1, 2, so the bottom right x is 31. The bottom corner takes the second colour and
    // the top right the first.
    capas->dibujar(vacia, 1, 2);
    ASSERT_EQ(grabadora->dibujos.size(), 1u);
    EXPECT_EQ(grabadora->dibujos[0].textura, -1);
    EXPECT_EQ(grabadora->dibujos[0].vertices[0].color, 0xFF0000BBu);
    EXPECT_EQ(grabadora->dibujos[0].vertices[3].color, 0xFF0000AAu);
    EXPECT_EQ(grabadora->dibujos[0].vertices[0].x, 31.0f);
}

} // namespace
