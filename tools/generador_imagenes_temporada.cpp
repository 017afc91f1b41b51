/*
 * Draws the season's art from the game database at build time: a flag for each country, three
 * jersey looks for each team and a set of sponsor logos, saved as TGA textures under the install
 * folder, plus one .sb script per family telling the screens which texture and offset holds each
 * item. Flags and jerseys are packed into grids of textures in database order, and each script is
 * built alongside the drawing so that every entry's .TEX, .U and .V match where its pixels were
 * painted. Every picture is computed pixel by pixel from a colour function of the pixel's centre.
 * ResumenImagenes gathers the counts and the relative path of each file written, and the first
 * failure stops the run with error set.
 */
#include "tools/generador_imagenes_temporada.h"

#include "tools/colores_equipo.h"
#include "tools/escribir_tga.h"

#include "engine/imagen.h"
#include "season/base_datos_juego.h"
#include "season/registros_bd.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

constexpr std::uint32_t kBlanco = 0xFFFFFFFF;

// Texture sizes: flags 16 x 12 to a texture, jerseys 8 x 4; the tables take up to 8 flag textures and 3 jersey
// textures of each kind.
constexpr int kAnchoTexturaBanderas = 256, kAltoTexturaBanderas = 128;
constexpr int kAnchoTexturaCamisetas = 512, kAltoTexturaCamisetas = 256;
constexpr int kMaxTexturasBanderas = 8, kMaxTexturasCamisetas = 3;
constexpr int kTiposCamiseta = 3;

std::uint32_t rgb(std::uint32_t c)
{
    // Makes an 0xRRGGBB colour opaque by setting the alpha byte; the colour tables below are
    // written without alpha and pass through here.
    return 0xFF000000u | c;
}

// Horizontal bands of the given relative heights, top first.
std::uint32_t bandas(double t, std::initializer_list<std::pair<std::uint32_t, double>> b)
{
    // Weights are relative, so they are summed first: Spain's {1, 2, 1} gives bounds 0.25, 0.75
    // and 1.0, and v = 0.5 falls in the second, yellow band.
    double total = 0;
    for (const auto& p : b)
        total += p.second;
    double acumulado = 0;
    for (const auto& p : b) {
        acumulado += p.second / total;
        if (t < acumulado)
            return rgb(p.first);
    }
    // Reached only when t is not below the last bound, as at t >= 1 or when rounding leaves the
    // sum just under 1; the last band takes it.
    return rgb(std::prev(b.end())->first);
}

// A cross whose arms are grosor wide (as fractions of the height), centred at (cu, 0.5).
bool enCruz(double u, double v, double cu, double grosor, double aspecto)
{
    // The vertical arm's offset is multiplied by the width-to-height ratio, so both arms have the
    // same thickness in pixels, grosor being measured in flag heights.
    return std::fabs(v - 0.5) < grosor / 2 || std::fabs((u - cu) * aspecto) < grosor / 2;
}

// The union flag, simplified: white and red diagonals, a white cross and a red cross on blue.
std::uint32_t union_(double u, double v)
{
    const double aspecto = static_cast<double>(kAnchoBandera) / kAltoBandera;
    const double d1 = std::fabs(v - u), d2 = std::fabs(v - (1 - u));
    // Thinner layers are tested first so they paint over wider ones: the 0.12 red cross over the
    // 0.3 white cross, then the 0.05 red diagonals over the 0.13 white ones, leaving white fringes
    // round each red stripe.
    if (enCruz(u, v, 0.5, 0.12, aspecto))
        return rgb(0xC8102E);
    if (enCruz(u, v, 0.5, 0.3, aspecto))
        return kBlanco;
    // |v - u| and |v - (1 - u)| measure distance from the two corner-to-corner diagonals in unit
    // coordinates, so the diagonals reach the flag's corners whatever its aspect.
    if (d1 < 0.05 || d2 < 0.05)
        return rgb(0xC8102E);
    if (d1 < 0.13 || d2 < 0.13)
        return kBlanco;
    return rgb(0x012169);
}

bool enDisco(double u, double v, double cu, double cv, double radio)
{
    const double aspecto = static_cast<double>(kAnchoBandera) / kAltoBandera;
    // Horizontal distance is scaled to height units so the disc is round in pixels; radio is a
    // fraction of the flag's height.
    const double du = (u - cu) * aspecto, dv = v - cv;
    return du * du + dv * dv < radio * radio;
}

std::uint32_t escalar(std::uint32_t c, double f)
{
    auto canal = [&](int d) {
        // Each channel is multiplied, clamped to 0 to 255 and truncated: 0x80 times 0.7 is 89.6,
        // stored as 89. Alpha is kept as it was.
        const double x = ((c >> d) & 0xFF) * f;
        return static_cast<std::uint32_t>(std::clamp(x, 0.0, 255.0)) << d;
    };
    return (c & 0xFF000000u) | canal(16) | canal(8) | canal(0);
}

// Lighter towards white by f (0 to 1).
std::uint32_t aclarar(std::uint32_t c, double f)
{
    auto canal = [&](int d) {
        const double x = (c >> d) & 0xFF;
        // Moves each channel the fraction f of the way to 255: a channel of 0 with f = 0.3 gives
        // 76.5, stored as 76; with f in 0 to 1 the result stays within a byte.
        return static_cast<std::uint32_t>(x + (255 - x) * f) << d;
    };
    return (c & 0xFF000000u) | canal(16) | canal(8) | canal(0);
}

void pintar(CImagen& img, int x, int y, std::uint32_t argb)
{
    // Nothing here checks bounds: callers keep x and y inside the image, as the tile offsets below
    // do.
    std::uint32_t* fila = reinterpret_cast<std::uint32_t*>(img.getFila(y));
    fila[x] = argb;
}

// A short-sleeved jersey seen from the front, on a transparent square: body and a chest band in the main colour
// and the second one, sleeves in the second, a dark collar and a thin dark outline.
std::uint32_t colorCamiseta(int x, int y, std::uint32_t principal, std::uint32_t secundario)
{
    const int n = kLadoCamiseta;
    // Each pixel is sampled at its centre in unit coordinates of the square, so the shape scales
    // with kLadoCamiseta.
    const double u = (x + 0.5) / n, v = (y + 0.5) / n;
    const bool cuerpo = u >= 0.25 && u <= 0.75 && v >= 0.12 && v <= 0.94;
    // Sleeves slope from the shoulders down and out.
    const double hombro = 0.12 + std::fabs(u - 0.5) * 0.25;
    // At the outermost sleeve column, u = 0.06, the shoulder line is 0.12 + 0.44 * 0.25 = 0.23,
    // and the sleeve reaches 0.2 below it.
    const bool manga = !cuerpo && u >= 0.06 && u <= 0.94 && v >= hombro && v <= hombro + 0.2;
    // Pixels outside body and sleeves return 0, fully clear; the jersey loop in
    // generarImagenesTemporada relies on 0 meaning background.
    if (!cuerpo && !manga)
        return 0;
    // A V-shaped collar of half-width 0.1 at the body's top, v = 0.12, narrowing to 0.02 at v =
    // 0.2; it is tested before the outline so it keeps its colour at the neckline.
    const bool cuello = cuerpo && v < 0.2 && std::fabs(u - 0.5) < 0.1 - (v - 0.12);
    if (cuello)
        return rgb(0x202020);
    // One pixel of outline where the shape meets the background.
    auto dentro = [&](int xx, int yy) {
        // Neighbours outside the square count as background, so shape pixels on the square's edge
        // also get an outline.
        if (xx < 0 || yy < 0 || xx >= n || yy >= n)
            return false;
        const double uu = (xx + 0.5) / n, vv = (yy + 0.5) / n;
        // The same body and sleeve tests as above, repeated for the neighbour; a change to the
        // shape must be made in both places.
        const bool c2 = uu >= 0.25 && uu <= 0.75 && vv >= 0.12 && vv <= 0.94;
        const double h2 = 0.12 + std::fabs(uu - 0.5) * 0.25;
        return c2 || (uu >= 0.06 && uu <= 0.94 && vv >= h2 && vv <= h2 + 0.2);
    };
    if (!dentro(x - 1, y) || !dentro(x + 1, y) || !dentro(x, y - 1) || !dentro(x, y + 1))
        return rgb(0x181818);
    if (manga)
        return secundario;
    // The chest band between 0.4 and 0.55 is unshaded; the rest of the body is scaled by 1 - 0.25
    // * (2|u - 0.5|)^3, which is 1 in the middle and 0.96875 at the body's edge, u = 0.25.
    if (v > 0.4 && v < 0.55)
        return secundario;
    // A little shading down the sides gives the cloth some body.
    return escalar(principal, 1.0 - 0.25 * std::pow(std::fabs(u - 0.5) * 2, 3));
}

// Sponsor logos: simple marks in two colours on a transparent square.
std::uint32_t colorLogotipo(int k, int x, int y)
{
    // k indexes this table, one pair of colours per logo; cases 0 to 4 draw their own marks and
    // every other k draws the shield.
    static const std::uint32_t colores[kNumLogotipos][2] = {{0xD62828, 0xF7F7F7}, {0x1D3557, 0xF1C40F},
        {0x2A9D8F, 0xFFFFFF}, {0xF77F00, 0x003049}, {0x6A4C93, 0xFFCA3A}, {0x111111, 0x8AC926}};
    // u and v run from -0.5 to 0.5 about the square's centre and r is the distance from it; each
    // mark returns 0 for clear pixels.
    const double u = (x + 0.5) / kLadoLogotipo - 0.5, v = (y + 0.5) / kLadoLogotipo - 0.5;
    const double r = std::sqrt(u * u + v * v);
    const std::uint32_t a = rgb(colores[k][0]), b = rgb(colores[k][1]);
    switch (k) {
    case 0: // a ring around a disc
        return r < 0.2 ? a : r < 0.3 ? b : r < 0.45 ? a : 0;
    case 1: // a chevron on a rounded square
        return std::fabs(u) < 0.42 && std::fabs(v) < 0.42 ? (std::fabs(v + 0.1 - std::fabs(u)) < 0.1 ? b : a) : 0;
    case 2: // a diamond with a bar
        return std::fabs(u) + std::fabs(v) < 0.45 ? (std::fabs(v) < 0.06 ? b : a) : 0;
    case 3: // three stripes on a disc
        // (u + 0.5) * 7 cuts the width into seven stripes, the odd ones in the second colour.
        return r < 0.45 ? (static_cast<int>((u + 0.5) * 7) % 2 ? b : a) : 0;
    case 4: // a star-like mark: a disc with four notches
        // The notches are the thin arms within 0.05 of an axis, cut only beyond r = 0.25, so the
        // centre stays whole.
        return r < 0.45 && !(r > 0.25 && std::min(std::fabs(u), std::fabs(v)) < 0.05) ? (r < 0.15 ? b : a) : 0;
    default: // a shield
        // The lower edge 0.45 - |u| rises towards the sides, giving the shield a point; its left
        // half takes the first colour, the right half the second.
        return std::fabs(u) < 0.35 && v > -0.4 && v < 0.45 - std::fabs(u) ? (u < 0 ? a : b) : 0;
    }
}

bool escribirTexto(const std::string& ruta, const std::string& texto, std::string& error)
{
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    f << texto;
    // The stream's state reflects both a failure to open and a failed write.
    if (!f) {
        error = "cannot write " + ruta;
        return false;
    }
    return true;
}

bool guardar(const CImagen& img, const std::string& carpeta, const std::string& relativa, ResumenImagenes& resumen,
    std::string& error)
{
    const std::string ruta = carpeta + relativa;
    if (!img.guardarTGA(ruta.c_str())) {
        error = "cannot write " + ruta;
        return false;
    }
    // The relative path is recorded only after the file is written, so resumen.ficheros lists only
    // files that were saved.
    resumen.ficheros.push_back(relativa);
    return true;
}

} // namespace

// Maps a database country id to a simplified flag: u and v run from 0 to 1 across and down from
// the top-left, and an id not listed draws plain grey.
std::uint32_t colorBandera(int idPais, double u, double v)
{
    const double aspecto = static_cast<double>(kAnchoBandera) / kAltoBandera;
    switch (idPais) {
    case 1: // Spain
        return bandas(v, {{0xAA151B, 1}, {0xF1BF00, 2}, {0xAA151B, 1}});
    case 2: // France
        return bandas(u, {{0x0055A4, 1}, {0xFFFFFF, 1}, {0xEF4135, 1}});
    case 3: // Italy
        return bandas(u, {{0x009246, 1}, {0xFFFFFF, 1}, {0xCE2B37, 1}});
    case 4: // Belgium
        return bandas(u, {{0x000000, 1}, {0xFAE042, 1}, {0xED2939, 1}});
    case 5: // Netherlands
        return bandas(v, {{0xAE1C28, 1}, {0xFFFFFF, 1}, {0x21468B, 1}});
    case 6: // Germany
        return bandas(v, {{0x000000, 1}, {0xDD0000, 1}, {0xFFCE00, 1}});
    case 7: { // Switzerland: a white cross on red, in a square field
        const double du = std::fabs(u - 0.5) * aspecto, dv = std::fabs(v - 0.5);
        // Both arms are 0.2 heights thick and 0.64 long after scaling u, so the cross is even in
        // pixels.
        const bool cruz = (du < 0.1 && dv < 0.32) || (dv < 0.1 && du < 0.32);
        return cruz ? kBlanco : rgb(0xDA291C);
    }
    case 8: // Austria
        return bandas(v, {{0xED2939, 1}, {0xFFFFFF, 1}, {0xED2939, 1}});
    case 9: // Denmark
        return enCruz(u, v, 0.37, 0.2, aspecto) ? kBlanco : rgb(0xC8102E);
    case 10: // Norway
        if (enCruz(u, v, 0.37, 0.12, aspecto))
            return rgb(0x00205B);
        return enCruz(u, v, 0.37, 0.26, aspecto) ? kBlanco : rgb(0xBA0C2F);
    case 11: // Great Britain
        return union_(u, v);
    case 12: // Ireland
        return bandas(u, {{0x169B62, 1}, {0xFFFFFF, 1}, {0xFF883E, 1}});
    case 13: { // United States: thirteen stripes and a blue canton with a few stars
        if (u < 0.42 && v < 7.0 / 13)
            return static_cast<int>(u * 18) % 2 == 0 && static_cast<int>(v * 18) % 2 == 0 ? kBlanco : rgb(0x3C3B6E);
        // Stripe index v * 13: even stripes red, odd ones white, so the top and bottom stripes are
        // red.
        return static_cast<int>(v * 13) % 2 ? kBlanco : rgb(0xB22234);
    }
    case 14: // Australia: the union in the canton and white stars on blue
    case 15: { // New Zealand: the same with red stars
        if (u < 0.5 && v < 0.5)
            return union_(u * 2, v * 2);
        const std::uint32_t estrella = idPais == 14 ? kBlanco : rgb(0xC8102E);
        if (enDisco(u, v, 0.25, 0.75, 0.09) || enDisco(u, v, 0.75, 0.25, 0.06) || enDisco(u, v, 0.85, 0.55, 0.06) ||
            enDisco(u, v, 0.72, 0.8, 0.06))
            return estrella;
        return rgb(0x012169);
    }
    case 16: { // Canada: a red leaf, drawn as a diamond, on the white centre
        // The outer quarters are the red side bars; the leaf is a diamond of half-size 0.3 in
        // height units.
        if (u < 0.25 || u >= 0.75)
            return rgb(0xD52B1E);
        return std::fabs(u - 0.5) * aspecto + std::fabs(v - 0.5) < 0.3 ? rgb(0xD52B1E) : kBlanco;
    }
    case 17: // Colombia
        return bandas(v, {{0xFCD116, 2}, {0x003893, 1}, {0xCE1126, 1}});
    case 18: // Ecuador: the same colours with the emblem in the centre
        if (enDisco(u, v, 0.5, 0.45, 0.14))
            return rgb(0x8B5A2B);
        return bandas(v, {{0xFFDD00, 2}, {0x034EA2, 1}, {0xED1C24, 1}});
    case 19: // Portugal
        if (enDisco(u, v, 0.4, 0.5, 0.2))
            return rgb(0xFFE000);
        return bandas(u, {{0x006600, 2}, {0xFF0000, 3}});
    case 20: // Slovenia: the arms in the upper hoist
        if (u > 0.22 && u < 0.36 && v > 0.18 && v < 0.5)
            return rgb(0x005DA4);
        return bandas(v, {{0xFFFFFF, 1}, {0x005DA4, 1}, {0xED1C24, 1}});
    case 21: // Poland
        return bandas(v, {{0xFFFFFF, 1}, {0xDC143C, 1}});
    case 22: // Czech Republic: a blue triangle from the hoist
        // The triangle's apex meets the middle row at u * aspecto = 0.5, half a height from the
        // hoist; u < 0.5 also bounds it.
        if (u * aspecto < 0.5 - std::fabs(v - 0.5) && u < 0.5)
            return rgb(0x11457E);
        return bandas(v, {{0xFFFFFF, 1}, {0xD7141A, 1}});
    case 23: // Slovakia: the arms towards the hoist
        if (u > 0.2 && u < 0.4 && v > 0.25 && v < 0.75 - std::fabs(u - 0.3))
            return rgb(0xEE1C25);
        return bandas(v, {{0xFFFFFF, 1}, {0x0B4EA2, 1}, {0xEE1C25, 1}});
    case 24: // Luxembourg
        return bandas(v, {{0xEF3340, 1}, {0xFFFFFF, 1}, {0x00A3E0, 1}});
    case 25: // Kazakhstan: a golden sun on sky blue
        return enDisco(u, v, 0.5, 0.42, 0.2) ? rgb(0xFEC50C) : rgb(0x00AFCA);
    case 26: // Eritrea: a red triangle over green and blue, with a gold emblem
        // The triangle spans the full height at the hoist, and its apex reaches the fly at v =
        // 0.5.
        if (u < 1.0 - std::fabs(v - 0.5) * 2)
            return enDisco(u, v, 0.2, 0.5, 0.14) ? rgb(0xFFC726) : rgb(0xEA0437);
        return bandas(v, {{0x12AD2B, 1}, {0x4189DD, 1}});
    default:
        return rgb(0xB0B0B0);
    }
}

// Works through flags, jerseys and logos in turn; each family's textures are saved before its
// script, and the first failure returns with error set and resumen holding what was already
// written.
bool generarImagenesTemporada(CBaseDatosJuego& bd, const std::string& carpeta, ResumenImagenes& resumen,
    std::string& error)
{
    // Cleared first so the counts and file list describe this run only.
    resumen = ResumenImagenes{};
    for (const char* sub : {"gfx/banderas", "gfx/camisetas", "gfx/logotipos"})
        std::filesystem::create_directories(carpeta + sub);

    // Flags.
    constexpr int porFila = kAnchoTexturaBanderas / kAnchoBandera;
    constexpr int porTextura = porFila * (kAltoTexturaBanderas / kAltoBandera);
    const int paises = bd.numPaises();
    // Ceiling division, with at least one texture so the script always names one even for an empty
    // database.
    const int texturasBanderas = std::max(1, (paises + porTextura - 1) / porTextura);
    // Checked before drawing, so too many countries leave no flag texture written.
    if (texturasBanderas > kMaxTexturasBanderas) {
        error = "the flag table holds " + std::to_string(kMaxTexturasBanderas * porTextura) + " countries, the database has " +
                std::to_string(paises);
        return false;
    }
    std::string script = "# Flags of the countries of the game database, drawn at build time: texture, then each\n"
                         "# country's place in it.\n.TEXTURAS [\n";
    for (int t = 0; t < texturasBanderas; ++t)
        script += "    [ .TEXTURA \"gfx/banderas/banderas" + std::to_string(t) + ".tga\" ]\n";
    script += "]\n.BANDERAS [\n    .ANCHO " + std::to_string(kAnchoBandera) + " .ALTO " + std::to_string(kAltoBandera) + "\n";
    for (int t = 0; t < texturasBanderas; ++t) {
        CImagen img;
        if (!crearImagenARGB(img, kAnchoTexturaBanderas, kAltoTexturaBanderas)) {
            error = "out of memory";
            return false;
        }
        // Each texture takes the next porTextura countries in database order; slot i % porTextura
        // fills rows left to right, then top to bottom.
        for (int i = t * porTextura; i < std::min(paises, (t + 1) * porTextura); ++i) {
            const CPaisBD* pais = bd.paisEn(i);
            const int x0 = (i % porTextura) % porFila * kAnchoBandera, y0 = (i % porTextura) / porFila * kAltoBandera;
            for (int y = 0; y < kAltoBandera; ++y)
                for (int x = 0; x < kAnchoBandera; ++x)
                    pintar(img, x0 + x, y0 + y,
                        colorBandera(pais->getId(), (x + 0.5) / kAnchoBandera, (y + 0.5) / kAltoBandera));
            // The entry records the texture and offset just painted, so script and image cannot
            // disagree.
            script += "    [ .ID " + std::to_string(pais->getId()) + " .TEX " + std::to_string(t) + " .U " +
                      std::to_string(x0) + " .V " + std::to_string(y0) + " ]\n";
            ++resumen.banderas;
        }
        if (!guardar(img, carpeta, "gfx/banderas/banderas" + std::to_string(t) + ".tga", resumen, error))
            return false;
    }
    script += "]\n";
    if (!escribirTexto(carpeta + "gfx/banderas/banderas.sb", script, error))
        return false;
    resumen.ficheros.push_back("gfx/banderas/banderas.sb");

    // Jerseys: one texture set per kind, the kinds being the three looks of a team button (highlighted, pressed,
    // at rest).
    constexpr int camisetasPorFila = kAnchoTexturaCamisetas / kLadoCamiseta;
    constexpr int camisetasPorTextura = camisetasPorFila * (kAltoTexturaCamisetas / kLadoCamiseta);
    // Team ids are gathered once so all three kinds walk the same list by index, giving each team
    // the same slot in every kind.
    std::vector<int> equipos;
    for (CEquipoBD* e = bd.primerEquipo(); e; e = bd.siguienteEquipo())
        equipos.push_back(e->getId());
    const int n = static_cast<int>(equipos.size());
    const int texturasCamisetas = std::max(1, (n + camisetasPorTextura - 1) / camisetasPorTextura);
    if (texturasCamisetas > kMaxTexturasCamisetas) {
        error = "the jersey table holds " + std::to_string(kMaxTexturasCamisetas * camisetasPorTextura) +
                " teams, the database has " + std::to_string(n);
        return false;
    }
    script = "# Team jerseys, drawn at build time. Three kinds, one per look of a team button: highlighted, pressed,\n"
             "# at rest; each kind lists its textures, and every team has the same place in all of them.\n.TEXTURAS [\n";
    for (int k = 0; k < kTiposCamiseta; ++k) {
        script += "    [";
        for (int t = 0; t < texturasCamisetas; ++t)
            script += " [ .TEXTURA \"gfx/camisetas/camisetas" + std::to_string(k) + "_" + std::to_string(t) + ".tga\" ]";
        script += " ]\n";
    }
    script += "]\n.CAMISETAS [\n    .ANCHO " + std::to_string(kLadoCamiseta) + " .ALTO " + std::to_string(kLadoCamiseta) + "\n";
    for (int i = 0; i < n; ++i) {
        const int j = i % camisetasPorTextura;
        script += "    [ .ID_EQUIPO " + std::to_string(equipos[static_cast<std::size_t>(i)]) + " .TEX " +
                  std::to_string(i / camisetasPorTextura) + " .U " + std::to_string(j % camisetasPorFila * kLadoCamiseta) +
                  " .V " + std::to_string(j / camisetasPorFila * kLadoCamiseta) + " ]\n";
    }
    script += "]\n";
    for (int k = 0; k < kTiposCamiseta; ++k) {
        for (int t = 0; t < texturasCamisetas; ++t) {
            CImagen img;
            if (!crearImagenARGB(img, kAnchoTexturaCamisetas, kAltoTexturaCamisetas)) {
                error = "out of memory";
                return false;
            }
            for (int i = t * camisetasPorTextura; i < std::min(n, (t + 1) * camisetasPorTextura); ++i) {
                std::uint32_t a = 0, b = 0;
                coloresEquipo(equipos[static_cast<std::size_t>(i)], a, b);
                const int j = i % camisetasPorTextura;
                const int x0 = j % camisetasPorFila * kLadoCamiseta, y0 = j / camisetasPorFila * kLadoCamiseta;
                for (int y = 0; y < kLadoCamiseta; ++y)
                    for (int x = 0; x < kLadoCamiseta; ++x) {
                        std::uint32_t c = colorCamiseta(x, y, a, b);
                        // Kind 0, highlighted, is lightened by 0.3; kind 1, pressed, is darkened
                        // to 0.7; kind 2, at rest, stays as drawn. Clear pixels are skipped so
                        // they stay exactly 0.
                        if (c && k == 0)
                            c = aclarar(c, 0.3);
                        else if (c && k == 1)
                            c = escalar(c, 0.7);
                        pintar(img, x0 + x, y0 + y, c);
                    }
                // Counted in the first kind only, so each team counts once.
                if (k == 0)
                    ++resumen.camisetas;
            }
            if (!guardar(img, carpeta, "gfx/camisetas/camisetas" + std::to_string(k) + "_" + std::to_string(t) + ".tga",
                    resumen, error))
                return false;
        }
    }
    if (!escribirTexto(carpeta + "gfx/camisetas/camisetas.sb", script, error))
        return false;
    resumen.ficheros.push_back("gfx/camisetas/camisetas.sb");

    // Logos.
    script = "# Sponsor logos, drawn at build time; the screens pick one at random.\n";
    for (int k = 0; k < kNumLogotipos; ++k) {
        CImagen img;
        if (!crearImagenARGB(img, kLadoLogotipo, kLadoLogotipo)) {
            error = "out of memory";
            return false;
        }
        for (int y = 0; y < kLadoLogotipo; ++y)
            for (int x = 0; x < kLadoLogotipo; ++x)
                pintar(img, x, y, colorLogotipo(k, x, y));
        // Logo files are numbered from 1 while k starts at 0.
        const std::string nombre = "gfx/logotipos/logotipo" + std::to_string(k + 1) + ".tga";
        if (!guardar(img, carpeta, nombre, resumen, error))
            return false;
        script += "[ .TEXTURA \"" + nombre + "\" ]\n";
        ++resumen.logotipos;
    }
    if (!escribirTexto(carpeta + "gfx/logotipos/logotipos.sb", script, error))
        return false;
    resumen.ficheros.push_back("gfx/logotipos/logotipos.sb");
    return true;
}
