// The stage header of the pre-stage screen and the race panel of the manager menu, from the installed scripts, read
// back from what the recording layer draws: the stage-kind and difficulty pictures for every kind and difficulty
// (and none on a day without a stage), the length text, the team jerseys at rest, under the pointer and pressed,
// and the sponsor logo.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/sistema_ficheros.h"
#include "entorno_paginas.h"
#include "gui/control_grafico.h"
#include "manager_ui/paginas/resolver_etapa.h"
#include "season/tablas_texturas.h"
#include "rutas_pantallas.h"

namespace {

using namespace entorno_paginas;

constexpr int kVolta = 7;

// The three-day race of the small season replaced by five stages, one a day from Monday 11 March 2002, whose kinds
// and climbs give the difficulties 1 to 5 (a stage's difficulty never leaves 1..5).
const char* const kVolta5 = R"(.CARRERA [ .ID 7 .NOMBRE "Volta de Prova" .IDPAIS 34 .MAX_EQUIPO 9 .CLASE 10 .FECHA_INICIO [ 11 3 2002 ]
  .ETAPAS [
    [ .TIPO LLAN .ORIGEN A .DESTINO B .TRAMOS [ [ .NOMBRE s .EVENTO NULL .KILOMETRO [ 0 0 ] ] [ .NOMBRE m .EVENTO MFIN .KILOMETRO [ 130.5 130.5 ] ] ] ]
    [ .TIPO MONT .ORIGEN B .DESTINO C .TRAMOS [ [ .NOMBRE s .EVENTO NULL .KILOMETRO [ 0 0 ] ] [ .NOMBRE p .EVENTO PRT2 .KILOMETRO [ 10 20 ] ]
        [ .NOMBRE m .EVENTO MFIN .KILOMETRO [ 50 50 ] ] ] ]
    [ .TIPO CRNO .ORIGEN C .DESTINO D .TRAMOS [ [ .NOMBRE s .EVENTO NULL .KILOMETRO [ 0 0 ] ] [ .NOMBRE m .EVENTO MFIN .KILOMETRO [ 8 8 ] ] ] ]
    [ .TIPO FREE .ORIGEN D .DESTINO E .TRAMOS [ [ .NOMBRE s .EVENTO NULL .KILOMETRO [ 0 0 ] ] [ .NOMBRE p .EVENTO PRT1 .KILOMETRO [ 10 20 ] ]
        [ .NOMBRE q .EVENTO PRT1 .KILOMETRO [ 30 40 ] ] [ .NOMBRE m .EVENTO MFIN .KILOMETRO [ 60 60 ] ] ] ]
    [ .TIPO MONT .ORIGEN E .DESTINO F .TRAMOS [ [ .NOMBRE s .EVENTO NULL .KILOMETRO [ 0 0 ] ] [ .NOMBRE p .EVENTO PRTE .KILOMETRO [ 10 20 ] ]
        [ .NOMBRE q .EVENTO PRT1 .KILOMETRO [ 30 40 ] ] [ .NOMBRE m .EVENTO MFIN .KILOMETRO [ 210 210 ] ] ] ]
  ] ])";

// A piece of a picture: its top-left corner in the texture, in pixels; {-1, -1} when nothing is drawn.
struct Trozo {
    int u, v;
    bool operator==(const Trozo&) const = default;
};
constexpr Trozo kNada{-1, -1};
// The installed scripts' pieces: a blank (transparent) piece for no picture, then the kind's flat, mountain and
// time-trial pictures, and the five difficulty bars.
constexpr Trozo kNinguno{0, 0};
constexpr Trozo kTipos[] = {kNinguno, {85, 158}, {85, 172}, {85, 144}};
constexpr Trozo kDificultades[] = {kNinguno, {105, 112}, {105, 104}, {105, 96}, {105, 88}, {105, 80}};

std::ostream& operator<<(std::ostream& o, const Trozo& t)
{
    return o << "(" << t.u << ", " << t.v << ")";
}

class CabeceraEtapaTest : public EntornoPaginas {
protected:
    void SetUp() override
    {
        EntornoPaginas::SetUp();
        frontalInstalado();
        tmp.escribir("scripts/competicion/vuelta.sb", kVolta5);
        // Jerseys: team t at (t * 8, 0) of each kind's texture; the kinds' textures are 256, 128 and 64 wide, so a
        // drawn jersey of team 1 starts at u = 8.5 / 256, 8.5 / 128 or 8.5 / 64.
        tmp.escribir("gfx/camisetas/camisetas.sb",
            scriptCamisetas(3, {"gfx/camisetas/c0.tga", "gfx/camisetas/c1.tga", "gfx/camisetas/c2.tga"}));
        tmp.escribir("gfx/camisetas/c0.tga", entorno_gui::tga32(256, 32, 0xFF00FF00));
        tmp.escribir("gfx/camisetas/c1.tga", entorno_gui::tga32(128, 32, 0xFF00FF00));
        tmp.escribir("gfx/camisetas/c2.tga", entorno_gui::tga32(64, 32, 0xFF00FF00));
        tmp.escribir("gfx/logotipos/logotipos.sb", "[ .TEXTURA \"gfx/logotipos/logo.tga\" ]");
        tmp.escribir("gfx/logotipos/logo.tga", entorno_gui::tga32(128, 128, 0xFFFF0000));
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "gfx/").c_str(), "gfx/"));
        std::ifstream f(tmp / "gfx/controles/Controles_0000.tga", std::ios::binary);
        unsigned char cabecera[18] = {};
        f.read(reinterpret_cast<char*>(cabecera), sizeof cabecera);
        anchoControles_ = cabecera[12] | (cabecera[13] << 8);
        altoControles_ = cabecera[14] | (cabecera[15] << 8);
        ASSERT_GT(anchoControles_, 0);
    }

    // The textured quads drawn inside the control's rectangle in one more frame.
    std::vector<entorno_gui::Dibujo> dibujosEn(const CControl* c)
    {
        grabadora->dibujos.clear();
        frame();
        std::vector<entorno_gui::Dibujo> r;
        if (c == nullptr)
            return r;
        const RectControl& q = c->getRect();
        for (const auto& d : grabadora->dibujos) {
            if (d.textura == -1 || d.vertices.empty())
                continue;
            bool dentro = true;
            for (const auto& v : d.vertices)
                dentro = dentro && v.x >= q.izquierda - 0.5f && v.x <= q.izquierda + q.ancho + 0.5f &&
                         v.y >= q.superior - 0.5f && v.y <= q.superior + q.alto + 0.5f;
            if (dentro)
                r.push_back(d);
        }
        return r;
    }
    // The piece a picture shows: none, or the top-left corner of its one textured quad in the controls' texture.
    Trozo trozo(const char* nombre)
    {
        const auto d = dibujosEn(control(nombre, TC_PICTURE));
        if (d.empty())
            return kNada;
        EXPECT_EQ(d.size(), 1u) << nombre << ": one piece at a time";
        float u = 1e9f, v = 1e9f;
        for (const auto& x : d.front().vertices) {
            u = std::min(u, x.u);
            v = std::min(v, x.v);
        }
        return {static_cast<int>(std::floor(u * anchoControles_)), static_cast<int>(std::floor(v * altoControles_))};
    }

    int anchoControles_ = 0, altoControles_ = 0;
};

TEST_F(CabeceraEtapaTest, CadaTipoYDificultadMuestraSuPiezaYUnDiaSinEtapaNinguna)
{
    montar([](int) -> std::unique_ptr<CPantalla> { return nullptr; });
    ASSERT_EQ(carrera()->elegirEquipo("Mine", 1), 0);
    inscribir(kVolta, true);
    ASSERT_TRUE(hastaCarrera(kVolta));
    const struct {
        const char* etapa;
        int tipo, dificultad;
        const char* km;
    } dias[] = {
        {"1", 1, 1, "130"}, // flat, no climb, 130.5 km
        {"2", 2, 2, "50"},  // mountain, a second-category climb
        {"3", 3, 3, "8"},   // a time trial of 10 km or less
        {"4", 0, 4, "60"},  // a free stage: no kind picture; two first-category climbs
        {"5", 2, 5, "210"}, // a special and a first-category climb over 200 km: 6, held at 5
    };
    for (const auto& d : dias) {
        SCOPED_TRACE(std::string("stage ") + d.etapa);
        ir(rutas::kPreEtapa);
        ASSERT_EQ(rutaActual(), rutas::kPreEtapa);
        EXPECT_EQ(texto("Etapa", TC_TEXTO), d.etapa);
        EXPECT_EQ(trozo("Tipo"), kTipos[d.tipo]);
        EXPECT_EQ(trozo("Dificultad"), kDificultades[d.dificultad]);
        EXPECT_EQ(texto("KmEtapa", TC_TEXTO), std::string(d.km) + "km");

        ir(rutas::kMenuManager);
        ASSERT_EQ(rutaActual(), rutas::kMenuManager);
        EXPECT_EQ(texto("Etapa", TC_TEXTO), d.etapa);
        EXPECT_EQ(trozo("Tipo"), kTipos[d.tipo]);
        EXPECT_EQ(trozo("Dificultad"), kDificultades[d.dificultad]);
        EXPECT_EQ(texto("KmEtapa", TC_TEXTO), d.km) << "the panel's length has no unit";

        carrera()->empezarCarrera();
        ASSERT_TRUE(resolverEtapaConSimulador(carrera(), nullptr));
    }
    // The day after the race: the panel shows no stage.
    ASSERT_EQ(carrera()->getCarreraActual(), nullptr);
    ir(rutas::kPreEtapa);
    ir(rutas::kMenuManager);
    EXPECT_EQ(texto("KmEtapa", TC_TEXTO), "");
    EXPECT_EQ(trozo("Tipo"), kNinguno);
    EXPECT_EQ(trozo("Dificultad"), kNinguno);
}

TEST_F(CabeceraEtapaTest, LasCamisetasCambianAlPasarYPulsarYHayUnLogotipo)
{
    montar([](int) -> std::unique_ptr<CPantalla> { return nullptr; });
    ASSERT_EQ(carrera()->elegirEquipo("Mine", 1), 0);
    inscribir(kVolta, true);
    ASSERT_TRUE(hastaCarrera(kVolta));
    ir(rutas::kPreEtapa);
    ASSERT_EQ(rutaActual(), rutas::kPreEtapa);
    const CControl* b = control("0", TC_BOTON);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->getDato(), 1) << "the player's team on the first button";
    // The kind of team 1's jersey drawn on the button: 0, 1 or 2; -1 for none.
    auto camiseta = [&]() -> int {
        for (const auto& x : dibujosEn(b)) {
            float u = 1e9f;
            for (const auto& w : x.vertices)
                u = std::min(u, w.u);
            switch (static_cast<int>(std::floor(u * 256))) {
            case 8: return 0;
            case 17: return 1;
            case 34: return 2;
            default: break;
            }
        }
        return -1;
    };
    const RectControl& r = b->getRect();
    const int cx = (r.izquierda + r.derecha) / 2, cy = (r.superior + r.inferior) / 2;
    raton(799, 599, false);
    frame(2);
    EXPECT_EQ(camiseta(), 2) << "at rest: the third kind";
    raton(cx, cy, false);
    frame(2);
    EXPECT_EQ(camiseta(), 0) << "under the pointer: the first kind";
    raton(cx, cy, true);
    frame();
    EXPECT_EQ(camiseta(), 1) << "pressed: the second kind";
    raton(cx, cy, false);
    frame(2);

    // The sponsor logo fills its picture with the whole logo.
    const auto logo = dibujosEn(control("PUBLIC", TC_PICTURE));
    ASSERT_EQ(logo.size(), 1u);
    float u0 = 1e9f, u1 = -1e9f;
    for (const auto& v : logo.front().vertices) {
        u0 = std::min(u0, v.u);
        u1 = std::max(u1, v.u);
    }
    // (The texel centres: half a texel of 128 either way.)
    EXPECT_NEAR(u0, 0.0f, 0.5f / 128);
    EXPECT_NEAR(u1, 1.0f, 0.5f / 128);
}

} // namespace
