// The GUI control art: what the generator writes, read back through the image reader, against its two tables.
#include "tools/generador_controles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "carpeta_temporal.h"
#include "core/fichero.h"
#include "engine/ficheros_imagen.h"
#include "engine/imagen.h"

namespace {

// The art is generated once for the whole suite into one temporary folder that every test reads.
// The files written must be the six fixed ones, in that order, followed by each manager background
// in table order.
class GeneradorControles : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        carpeta = new CarpetaTemporal;
        std::vector<std::string> ficheros;
        std::string error;
        ASSERT_TRUE(generarArteControles(carpeta->ruta(), ficheros, error)) << error;
        std::vector<std::string> esperados = {
            kFicheroPiel, kFicheroDegradado, kFicheroFoto, kFicheroIconos, kFicheroControles, kFicheroIconosPerfil};
        for (const FondoManager& f : fondosManager())
            esperados.push_back(f.fichero);
        EXPECT_EQ(ficheros, esperados);
    }
    static void TearDownTestSuite()
    {
        delete carpeta;
        carpeta = nullptr;
    }

    // The file read back as 0xAARRGGBB pixels, rows from the top.
    static std::vector<std::uint32_t> leer(const char* relativa, int ancho, int alto)
    {
        CFicheroDisco f;
        CImagen leida;
        EXPECT_TRUE(f.abrir((*carpeta / relativa).c_str(), true, false)) << relativa;
        EXPECT_TRUE(leerTGA(f, leida)) << relativa;
        EXPECT_EQ(leida.getAncho(), ancho) << relativa;
        EXPECT_EQ(leida.getAlto(), alto) << relativa;
        EXPECT_EQ(leida.getFormato().bits, 32u) << relativa;
        CImagen argb;
        std::vector<std::uint32_t> pixeles;
        if (!leida.esValida() || !argb.crear({ancho, alto, 0, FORMATO_A8R8G8B8}) || !argb.convertir(leida))
            return pixeles;
        pixeles.resize(std::size_t(ancho) * std::size_t(alto));
        for (int y = 0; y < alto; ++y)
            std::memcpy(&pixeles[std::size_t(y) * std::size_t(ancho)], argb.getFila(y), std::size_t(ancho) * 4);
        return pixeles;
    }

    // The folder is shared by all tests in the suite. It is created in SetUpTestSuite and deleted
    // in TearDownTestSuite.
    static CarpetaTemporal* carpeta;
};

CarpetaTemporal* GeneradorControles::carpeta = nullptr;

struct Rect {
    int x, y, ancho, alto;
};

// Rectangles are half-open, so touching edges do not overlap: x 0 with width 10 and x 10 with
// width 5 share no pixel.
bool solapan(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.ancho && b.x < a.x + a.ancho && a.y < b.y + b.alto && b.y < a.y + a.alto;
}

// Every rectangle inside the image and none over another, so no cut picks up a neighbour's pixels.
void comprobarDisposicion(const std::vector<std::pair<std::string, Rect>>& rects, int lado)
{
    // Each pair is compared once, i before j.
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const Rect& r = rects[i].second;
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.ancho <= lado && r.y + r.alto <= lado) << rects[i].first;
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(solapan(r, rects[j].second)) << rects[i].first << " and " << rects[j].first;
    }
}

TEST_F(GeneradorControles, EveryFaceIsItsOwnColourInsideADarkFrameOnAClearAtlas)
{
    const std::vector<std::uint32_t> piel = leer(kFicheroPiel, kLadoPiel, kLadoPiel);
    ASSERT_EQ(piel.size(), std::size_t(kLadoPiel) * kLadoPiel);
    // Pixels are stored row-major with kLadoPiel pixels per row.
    const auto pixel = [&](int x, int y) { return piel[std::size_t(y) * kLadoPiel + std::size_t(x)]; };
    std::vector<std::pair<std::string, Rect>> rects;
    std::vector<bool> cubierto(piel.size());
    for (const CaraControl& c : carasControles()) {
        rects.push_back({c.nombre, {c.x, c.y, c.ancho, c.alto}});
        // The four corners of the face just inside the frame, and the frame's corners.
        for (const auto& [i, j] : {std::pair{1, 1}, {c.ancho - 2, 1}, {1, c.alto - 2}, {c.ancho - 2, c.alto - 2}})
            EXPECT_EQ(pixel(c.x + i, c.y + j), c.color) << c.nombre << " at " << i << ", " << j;
        for (const auto& [i, j] : {std::pair{0, 0}, {c.ancho - 1, 0}, {0, c.alto - 1}, {c.ancho - 1, c.alto - 1}})
            EXPECT_EQ(pixel(c.x + i, c.y + j), kColorBordeCara) << c.nombre;
        // The middle shows the mark when the face has one, else the face.
        const std::uint32_t centro = pixel(c.x + c.ancho / 2, c.y + c.alto / 2);
        // A face that has a mark shows the border colour at its centre.
        EXPECT_EQ(centro, c.marca == MarcaCara::ninguna ? c.color : kColorBordeCara) << c.nombre;
        for (int j = 0; j < c.alto; ++j)
            for (int i = 0; i < c.ancho; ++i)
                cubierto[std::size_t(c.y + j) * kLadoPiel + std::size_t(c.x + i)] = true;
    }
    comprobarDisposicion(rects, kLadoPiel);
    int claros = 0;
    for (std::size_t p = 0; p < piel.size(); ++p) {
        // Alpha must be 0xFF exactly on pixels covered by a face and 0 elsewhere. The loop stops
        // once the test has any failure, so a wrong atlas reports one pixel rather than thousands.
        EXPECT_EQ(piel[p] >> 24, cubierto[p] ? 0xFFu : 0u) << p % kLadoPiel << ", " << p / kLadoPiel;
        claros += !cubierto[p];
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_GT(claros, 0);
    // Each state of a control differs from its other states.
    for (std::size_t i = 0; i < carasControles().size(); ++i)
        for (std::size_t j = i + 1; j < carasControles().size(); ++j)
            EXPECT_NE(carasControles()[i].color, carasControles()[j].color)
                << carasControles()[i].nombre << " " << carasControles()[j].nombre;
    // Room for a switch's caption: clear right of each switch face, up to the switch's width.
    for (const char* nombre : {"switch_reposo", "switch_activo", "switch_pulsado", "switch_pulsado_activo"}) {
        const CaraControl& c = *buscarCara(nombre);
        for (int j = 0; j < c.alto; ++j)
            for (int i = c.ancho; i < kAnchoSwitch; ++i)
                ASSERT_EQ(pixel(c.x + i, c.y + j) >> 24, 0u) << nombre;
    }
    ASSERT_NE(buscarCara("boton_activo"), nullptr);
    EXPECT_EQ(buscarCara("boton_activo")->x, 128);
    EXPECT_EQ(buscarCara("nada"), nullptr);
}

TEST_F(GeneradorControles, TheSwitchTickShowsOnlyOnTheOnFaces)
{
    const std::vector<std::uint32_t> piel = leer(kFicheroPiel, kLadoPiel, kLadoPiel);
    ASSERT_FALSE(piel.empty());
    // Counts border-coloured pixels inside a face, skipping a 2-pixel margin so the frame itself
    // is not counted.
    const auto oscuros = [&](const char* nombre) {
        const CaraControl& c = *buscarCara(nombre);
        int n = 0;
        for (int j = 2; j < c.alto - 2; ++j)
            for (int i = 2; i < c.ancho - 2; ++i)
                n += piel[std::size_t(c.y + j) * kLadoPiel + std::size_t(c.x + i)] == kColorBordeCara;
        return n;
    };
    EXPECT_EQ(oscuros("switch_reposo"), 0);
    EXPECT_EQ(oscuros("switch_activo"), 0);
    // A pressed switch shows more than 10 dark pixels, the tick, and the pressed-active face shows
    // exactly as many.
    EXPECT_GT(oscuros("switch_pulsado"), 10);
    EXPECT_EQ(oscuros("switch_pulsado"), oscuros("switch_pulsado_activo"));
    // The up-arrow face carries a mark too, drawn in the same dark colour.
    EXPECT_GT(oscuros("arriba_reposo"), 10);
}

TEST_F(GeneradorControles, ProfileIconsStandOnLightBadgesInABitmap)
{
    CFicheroDisco f;
    CImagen leida;
    ASSERT_TRUE(f.abrir((*carpeta / kFicheroIconosPerfil).c_str(), true, false));
    // Unlike the other sheets, this one is a BMP, so it is read here rather than through leer.
    ASSERT_TRUE(leerBMP(f, leida));
    CImagen argb;
    ASSERT_TRUE(argb.crear({kAnchoIconosPerfil, kAltoIconosPerfil, 0, FORMATO_A8R8G8B8}));
    ASSERT_TRUE(argb.convertir(leida));
    const auto pixel = [&](int x, int y) { return reinterpret_cast<const std::uint32_t*>(argb.getFila(y))[x]; };
    ASSERT_EQ(iconosPerfil().size(), 6u);
    for (const IconoInterfaz& i : iconosPerfil()) {
        EXPECT_EQ(pixel(i.x + i.ancho / 2, i.y + i.alto / 2), i.color) << i.nombre;
        // For mountain-shaped icons the top-left corner lies outside the shape, so it shows the
        // badge.
        if (i.forma == FormaIcono::monte) {
            EXPECT_EQ(pixel(i.x, i.y), kColorFondoIconoPerfil) << i.nombre << ": the top corner shows the badge";
        }
    }
}

TEST_F(GeneradorControles, IconsLieAtTheirRectanglesOnAClearSheet)
{
    const struct {
        const char* fichero;
        // Each sheet is 256 × 256, paired with the table of rectangles drawn on it.
        const std::vector<IconoInterfaz>& iconos;
    } hojas[] = {{kFicheroIconos, iconosInterfaz()}, {kFicheroControles, iconosControles()}};
    for (const auto& h : hojas) {
        SCOPED_TRACE(h.fichero);
        const std::vector<std::uint32_t> hoja = leer(h.fichero, 256, 256);
        ASSERT_EQ(hoja.size(), 256u * 256u);
        const auto pixel = [&](int x, int y) { return hoja[std::size_t(y) * 256 + std::size_t(x)]; };
        std::vector<std::pair<std::string, Rect>> rects;
        std::vector<bool> cubierto(hoja.size());
        for (const IconoInterfaz& i : h.iconos) {
            rects.push_back({i.nombre, {i.x, i.y, i.ancho, i.alto}});
            EXPECT_EQ(pixel(i.x + i.ancho / 2, i.y + i.alto / 2), i.color) << i.nombre;
            int opacos = 0;
            for (int y = 0; y < i.alto; ++y)
                for (int x = 0; x < i.ancho; ++x) {
                    cubierto[std::size_t(i.y + y) * 256 + std::size_t(i.x + x)] = true;
                    const std::uint32_t a = pixel(i.x + x, i.y + y) >> 24;
                    // Alpha is only ever fully clear or fully opaque, never partly transparent.
                    EXPECT_TRUE(a == 0 || a == 0xFF) << i.nombre;
                    opacos += a == 0xFF;
                }
            // A shape, not a dot: at least a third of its box.
            EXPECT_GE(opacos * 3, i.ancho * i.alto) << i.nombre;
        }
        comprobarDisposicion(rects, 256);
        for (std::size_t p = 0; p < hoja.size(); ++p) {
            if (!cubierto[p]) {
                ASSERT_EQ(hoja[p] >> 24, 0u) << p % 256 << ", " << p / 256;
            }
        }
    }

    // The rectangles the stage screens cut (a few of them), and three group markers of three colours.
    const auto buscar = [&](const char* nombre) -> const IconoInterfaz& {
        for (const IconoInterfaz& i : iconosInterfaz())
            if (std::string(i.nombre) == nombre)
                return i;
        ADD_FAILURE() << nombre;
        return iconosInterfaz().front();
    };
    EXPECT_EQ(buscar("montana_especial").x, 196);
    EXPECT_EQ(buscar("montana_especial").y, 81);
    EXPECT_EQ(buscar("control_tiempo_peq").x, 63);
    EXPECT_EQ(buscar("control_tiempo_peq").y, 243);
    EXPECT_EQ(buscar("posicion").ancho, 10);
    EXPECT_NE(buscar("grupo_0").color, buscar("grupo_1").color);
    EXPECT_NE(buscar("grupo_1").color, buscar("grupo_2").color);
    EXPECT_NE(buscar("grupo_0").color, buscar("grupo_2").color);
    // The orders panel's chain cuts three 24 x 12 pieces side by side at v 200.
    for (int i = 0; i < 3; ++i) {
        const IconoInterfaz& pieza = buscar(("cadena_" + std::to_string(i)).c_str());
        // Piece i starts at x = 24 × i: 0, 24 and 48.
        EXPECT_EQ(pieza.x, 24 * i);
        EXPECT_EQ(pieza.y, 200);
        EXPECT_EQ(pieza.ancho, 24);
        EXPECT_EQ(pieza.alto, 12);
    }
    EXPECT_NE(buscar("cadena_1").color, buscar("cadena_2").color);
    // The interface table holds 23 icons.
    EXPECT_EQ(iconosInterfaz().size(), 23u);
}

TEST_F(GeneradorControles, TheGradientRunsFromSkyToGrassAndThePictureIsOpaque)
{
    const std::vector<std::uint32_t> tira = leer(kFicheroDegradado, kAnchoDegradado, kAltoDegradado);
    ASSERT_EQ(tira.size(), std::size_t(kAnchoDegradado) * kAltoDegradado);
    for (int y = 0; y < kAltoDegradado; ++y)
        for (int x = 0; x < kAnchoDegradado; ++x)
            ASSERT_EQ(tira[std::size_t(y) * kAnchoDegradado + std::size_t(x)], colorDegradado(y)) << x << ", " << y;
    // Reads the byte at shift d: 0 is blue and 8 is green in 0xAARRGGBB.
    const auto canal = [](std::uint32_t c, int d) { return int((c >> d) & 0xFF); };
    // Blue above green at the top, green above blue at the bottom.
    EXPECT_GT(canal(colorDegradado(0), 0), canal(colorDegradado(0), 8));
    EXPECT_GT(canal(colorDegradado(kAltoDegradado - 1), 8), canal(colorDegradado(kAltoDegradado - 1), 0));
    EXPECT_EQ(colorDegradado(0) >> 24, 0xFFu);

    const std::vector<std::uint32_t> foto = leer(kFicheroFoto, kLadoFoto, kLadoFoto);
    ASSERT_EQ(foto.size(), std::size_t(kLadoFoto) * kLadoFoto);
    std::vector<std::uint32_t> distintos;
    for (const std::uint32_t p : foto) {
        ASSERT_EQ(p >> 24, 0xFFu);
        // Collects at most eight distinct colours. Requiring eight means the picture has at least
        // eight.
        if (distintos.size() < 8 && std::find(distintos.begin(), distintos.end(), p) == distintos.end())
            distintos.push_back(p);
    }
    EXPECT_EQ(distintos.size(), 8u);
}

// Every manager background is a square power-of-two 32-bit picture, opaque over the part the screens show; the
// manager page shows its header band, gold rule, menu bar and tip line at the rows the layout rules give.
TEST_F(GeneradorControles, FondosDelManager)
{
    for (const FondoManager& f : fondosManager()) {
        SCOPED_TRACE(f.fichero);
        // A side that shares no bit with itself minus one is a power of two.
        EXPECT_EQ(f.lado & (f.lado - 1), 0);
        EXPECT_GE(f.lado, std::max(f.ancho, f.alto));
        const std::vector<std::uint32_t> p = leer(f.fichero, f.lado, f.lado);
        ASSERT_EQ(p.size(), std::size_t(f.lado) * std::size_t(f.lado));
        // Alpha is sampled every 7 pixels over the ancho × alto part, not over the whole square.
        for (int y = 0; y < f.alto; y += 7)
            for (int x = 0; x < f.ancho; x += 7)
                ASSERT_EQ(p[std::size_t(y) * std::size_t(f.lado) + std::size_t(x)] >> 24, 0xFFu) << x << "," << y;
    }
    const std::vector<std::uint32_t> pagina = leer("gfx/manager/fondo_pagina.tga", 1024, 1024);
    ASSERT_EQ(pagina.size(), 1024u * 1024u);
    const auto en = [&](int x, int y) { return pagina[std::size_t(y) * 1024 + std::size_t(x)]; };
    EXPECT_EQ(en(400, 10), kColorBandaCabecera);
    // The last header row belongs to the gold rule, not the band.
    EXPECT_NE(en(400, kAltoCabecera - 1), kColorBandaCabecera) << "the gold rule";
    EXPECT_EQ(en(400, 60), kColorBarraMenu);
    EXPECT_EQ(en(400, 590), kColorBandaCabecera);
    EXPECT_NE(en(400, 300), kColorBarraMenu);
    // The body's gradient spans a few levels over hundreds of rows: dithered, no colour holds for long down a
    // column, where plain levels would hold some sixty rows each.
    for (int x : {16, 401, 790}) {
        SCOPED_TRACE(x);
        int tramo = 1, mayor = 1;
        std::vector<std::uint32_t> vistos;
        // tramo counts how many rows running down the column keep one colour, and mayor keeps the
        // longest such run. A run of 8 at most and at least 20 distinct colours mean the gradient
        // is dithered.
        for (int y = kFinBarraMenu + 1; y < kInicioPie; ++y) {
            tramo = en(x, y) == en(x, y - 1) ? tramo + 1 : 1;
            mayor = std::max(mayor, tramo);
            if (std::find(vistos.begin(), vistos.end(), en(x, y)) == vistos.end())
                vistos.push_back(en(x, y));
        }
        EXPECT_LE(mayor, 8);
        EXPECT_GE(vistos.size(), 20u);
    }
}

TEST(GeneradorControlesFallo, AnUnwritableFolderIsReportedAndLeavesNoFile)
{
    CarpetaTemporal tmp;
    // A file where the folder should be.
    tmp.escribir("gfx/controles", "not a folder");
    std::vector<std::string> ficheros;
    std::string error;
    EXPECT_FALSE(generarArteControles(tmp.ruta(), ficheros, error));
    // The error names the first file the generator tried to write, and the list of files written
    // stays empty.
    EXPECT_EQ(error, "cannot write " + tmp.ruta() + kFicheroPiel);
    EXPECT_TRUE(ficheros.empty());
}

} // namespace
