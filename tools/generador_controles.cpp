#include "tools/generador_controles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include "core/fichero.h"
#include "engine/ficheros_imagen.h"
#include "engine/imagen.h"

namespace {

// Faces of one control side by side share a row, so the scripts cut a state by moving along x.
const std::vector<CaraControl> kCaras = {
    // Blues dark enough for the light captions to read at 4.5:1 in every state.
    {"boton_reposo", 0, 0, 128, 32, 0xFF34548C, MarcaCara::ninguna},
    {"boton_activo", 128, 0, 128, 32, 0xFF4068B0, MarcaCara::ninguna},
    {"boton_pulsado", 256, 0, 128, 32, 0xFF243C70, MarcaCara::ninguna},
    // A check box with clear room for its caption: a switch is cut 128 wide from its box.
    {"switch_reposo", 0, 320, 16, 16, 0xFFC8C8C8, MarcaCara::ninguna},
    {"switch_activo", 0, 336, 16, 16, 0xFFE8E0A0, MarcaCara::ninguna},
    {"switch_pulsado", 0, 352, 16, 16, 0xFF58B058, MarcaCara::tilde},
    {"switch_pulsado_activo", 0, 368, 16, 16, 0xFF88D880, MarcaCara::tilde},
    {"arriba_reposo", 384, 16, 16, 16, 0xFF708090, MarcaCara::flechaArriba},
    {"arriba_activo", 400, 16, 16, 16, 0xFF98B0C8, MarcaCara::flechaArriba},
    {"arriba_pulsado", 416, 16, 16, 16, 0xFF485868, MarcaCara::flechaArriba},
    {"abajo_reposo", 432, 16, 16, 16, 0xFF788890, MarcaCara::flechaAbajo},
    {"abajo_activo", 448, 16, 16, 16, 0xFFA0B8C8, MarcaCara::flechaAbajo},
    {"abajo_pulsado", 464, 16, 16, 16, 0xFF506068, MarcaCara::flechaAbajo},
    {"pomo", 480, 0, 16, 32, 0xFFD09040, MarcaCara::ninguna},
    {"pista", 496, 0, 16, 512, 0xFF303840, MarcaCara::ninguna},
    {"edit", 0, 32, 256, 32, 0xFFF0F0E6, MarcaCara::ninguna},
    {"panel", 0, 64, 384, 256, 0xFF2C3C4C, MarcaCara::ninguna},
    // The training page's day pictures, one per workout in the career's order of codes.
    {"entreno_fondo", 0, 384, 48, 48, 0xFF3878C8, MarcaCara::ninguna},
    {"entreno_potencia", 48, 384, 48, 48, 0xFFC83838, MarcaCara::ninguna},
    {"entreno_subida", 96, 384, 48, 48, 0xFF906030, MarcaCara::ninguna},
    {"entreno_series", 144, 384, 48, 48, 0xFFE09020, MarcaCara::ninguna},
    {"entreno_series_subida", 192, 384, 48, 48, 0xFF8848B0, MarcaCara::ninguna},
    {"entreno_descanso", 240, 384, 48, 48, 0xFF70A070, MarcaCara::ninguna},
};

// The icon sheet's rectangles are fixed by the screens that cut them: 15 x 14 icons for the stage panel, 9 x 9 ones
// for the race profile, the 10 x 10 position marker and the 6 x 6 group markers.
const std::vector<IconoInterfaz> kIconos = {
    {"montana_especial", 196, 81, 15, 14, 0xFF801818, FormaIcono::monte},
    {"montana_1", 241, 67, 15, 14, 0xFFD02828, FormaIcono::monte},
    {"montana_2", 226, 67, 15, 14, 0xFFE07820, FormaIcono::monte},
    {"montana_3", 211, 67, 15, 14, 0xFFE0C020, FormaIcono::monte},
    {"montana_4", 196, 67, 15, 14, 0xFF60A830, FormaIcono::monte},
    {"sprint", 226, 81, 15, 14, 0xFF20A060, FormaIcono::cuadro},
    {"avituallamiento", 211, 81, 15, 14, 0xFF3070D0, FormaIcono::circulo},
    {"control_tiempo", 241, 81, 15, 14, 0xFF9040B0, FormaIcono::rombo},
    {"montana_especial_peq", 36, 243, 9, 9, 0xFF801818, FormaIcono::monte},
    {"montana_1_peq", 27, 243, 9, 9, 0xFFD02828, FormaIcono::monte},
    {"montana_2_peq", 18, 243, 9, 9, 0xFFE07820, FormaIcono::monte},
    {"montana_3_peq", 9, 243, 9, 9, 0xFFE0C020, FormaIcono::monte},
    {"montana_4_peq", 0, 243, 9, 9, 0xFF60A830, FormaIcono::monte},
    {"sprint_peq", 54, 243, 9, 9, 0xFF20A060, FormaIcono::cuadro},
    {"avituallamiento_peq", 45, 243, 9, 9, 0xFF3070D0, FormaIcono::circulo},
    {"control_tiempo_peq", 63, 243, 9, 9, 0xFF9040B0, FormaIcono::rombo},
    {"posicion", 175, 83, 10, 10, 0xFFF0F0F0, FormaIcono::marcador},
    // Frame 0 any group, 1 the followed group, 2 the overall leader's.
    {"grupo_0", 208, 61, 6, 6, 0xFFE0E0E0, FormaIcono::disco},
    {"grupo_1", 202, 61, 6, 6, 0xFF30C0F0, FormaIcono::disco},
    {"grupo_2", 196, 61, 6, 6, 0xFFF0D020, FormaIcono::disco},
    // The orders panel's group chain, in the same colours: piece 0 a group before or after the followed one, 1 the
    // followed group, 2 the overall leader's.
    {"cadena_0", 0, 200, 24, 12, 0xFFE0E0E0, FormaIcono::cuadro},
    {"cadena_1", 24, 200, 24, 12, 0xFF30C0F0, FormaIcono::cuadro},
    {"cadena_2", 48, 200, 24, 12, 0xFFF0D020, FormaIcono::cuadro},
};

// Difficulty runs from green (class 1) to red (class 5); the stage kinds are a flat bar, a climb and a clock-like
// diamond.
const std::vector<IconoInterfaz> kIconosControles = {
    {"fila", 72, 144, 6, 8, 0xFFE0A030, FormaIcono::disco},
    {"estado_descanso", 72, 182, 13, 10, 0xFF8898A8, FormaIcono::circulo},
    {"estado_entreno", 72, 172, 13, 10, 0xFF40B040, FormaIcono::circulo},
    {"estado_otro", 72, 162, 13, 10, 0xFFE08020, FormaIcono::circulo},
    {"etapa_llana", 85, 158, 17, 14, 0xFF50A0E0, FormaIcono::cuadro},
    {"etapa_montana", 85, 172, 17, 14, 0xFFC04030, FormaIcono::monte},
    {"etapa_crono", 85, 144, 17, 14, 0xFFB060D0, FormaIcono::rombo},
    {"dificultad_1", 105, 112, 45, 8, 0xFF40B040, FormaIcono::cuadro},
    {"dificultad_2", 105, 104, 45, 8, 0xFFA0C030, FormaIcono::cuadro},
    {"dificultad_3", 105, 96, 45, 8, 0xFFE0C020, FormaIcono::cuadro},
    {"dificultad_4", 105, 88, 45, 8, 0xFFE07820, FormaIcono::cuadro},
    {"dificultad_5", 105, 80, 45, 8, 0xFFD02828, FormaIcono::cuadro},
};

// The profile sheet's rectangles are the ones the stage-profile filler cuts.
const std::vector<IconoInterfaz> kIconosPerfil = {
    {"montana_4", 0, 0, 15, 14, 0xFF60A830, FormaIcono::monte},
    {"montana_3", 15, 0, 15, 14, 0xFFE0C020, FormaIcono::monte},
    {"montana_2", 30, 0, 15, 14, 0xFFE07820, FormaIcono::monte},
    {"montana_1", 45, 0, 15, 14, 0xFFD02828, FormaIcono::monte},
    {"montana_especial", 0, 14, 15, 14, 0xFF801818, FormaIcono::monte},
    {"sprint", 30, 14, 15, 14, 0xFF20A060, FormaIcono::cuadro},
};

class Lienzo {
public:
    Lienzo(int ancho, int alto) : ancho_(ancho), alto_(alto), pixeles_(std::size_t(ancho) * std::size_t(alto)) {}
    void poner(int x, int y, std::uint32_t c)
    {
        if (x >= 0 && y >= 0 && x < ancho_ && y < alto_)
            pixeles_[std::size_t(y) * std::size_t(ancho_) + std::size_t(x)] = c;
    }
    void rellenar(int x, int y, int ancho, int alto, std::uint32_t c)
    {
        for (int j = y; j < y + alto; ++j)
            for (int i = x; i < x + ancho; ++i)
                poner(i, j, c);
    }
    bool escribir(const std::string& ruta) const;

private:
    int ancho_, alto_;
    std::vector<std::uint32_t> pixeles_;
};

bool Lienzo::escribir(const std::string& ruta) const
{
    CImagen imagen;
    if (!imagen.crear({ancho_, alto_, 0, FORMATO_A8R8G8B8}))
        return false;
    for (int y = 0; y < alto_; ++y)
        std::memcpy(imagen.getFila(y), pixeles_.data() + std::size_t(y) * std::size_t(ancho_), std::size_t(ancho_) * 4);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(ruta).parent_path(), ec);
    const std::string temporal = ruta + ".tmp";
    CFicheroDisco f;
    if (!f.abrir(temporal.c_str(), false, true))
        return false;
    const bool bmp = ruta.size() > 4 && ruta.compare(ruta.size() - 4, 4, ".bmp") == 0;
    const bool bien = bmp ? escribirBMP(f, imagen) : escribirTGA(f, imagen);
    f.cerrar();
    if (bien)
        std::filesystem::rename(temporal, ruta, ec);
    if (!bien || ec) {
        std::filesystem::remove(temporal, ec);
        return false;
    }
    return true;
}

// The mark of a face, drawn in its middle and at least four pixels from its edge so that the face colour shows
// round it.
bool enMarca(MarcaCara marca, int i, int j, int ancho, int alto)
{
    const int cx = ancho / 2;
    const int cy = alto / 2;
    switch (marca) {
    case MarcaCara::ninguna:
        return false;
    case MarcaCara::flechaArriba: // a triangle, tip up: rows cy-2 .. cy+2
        return j >= cy - 2 && j <= cy + 2 && std::abs(i - cx) <= j - (cy - 2);
    case MarcaCara::flechaAbajo:
        return j >= cy - 2 && j <= cy + 2 && std::abs(i - cx) <= (cy + 2) - j;
    case MarcaCara::tilde: // a tick two pixels thick from (4, 8) down to (6, 10) and up to (11, 5)
        if (i >= 4 && i <= 6)
            return j - i >= 3 && j - i <= 4;
        if (i > 6 && i <= 11)
            return i + j >= 15 && i + j <= 16;
        return false;
    }
    return false;
}

Lienzo pintarPiel()
{
    Lienzo lienzo(kLadoPiel, kLadoPiel); // clear between the faces
    for (const CaraControl& c : kCaras) {
        lienzo.rellenar(c.x, c.y, c.ancho, c.alto, kColorBordeCara);
        lienzo.rellenar(c.x + 1, c.y + 1, c.ancho - 2, c.alto - 2, c.color);
        for (int j = 0; j < c.alto; ++j)
            for (int i = 0; i < c.ancho; ++i)
                if (enMarca(c.marca, i, j, c.ancho, c.alto))
                    lienzo.poner(c.x + i, c.y + j, kColorBordeCara);
    }
    return lienzo;
}

// Inside the shape, with u and v from 0 to 1 across the icon.
bool enForma(FormaIcono forma, double u, double v)
{
    const double du = u - 0.5;
    const double dv = v - 0.5;
    switch (forma) {
    case FormaIcono::monte: // tip up
        return std::fabs(du) <= 0.55 * v;
    case FormaIcono::cuadro:
        return true;
    case FormaIcono::circulo:
    case FormaIcono::disco:
        return du * du + dv * dv <= 0.25;
    case FormaIcono::rombo:
        return std::fabs(du) + std::fabs(dv) <= 0.55;
    case FormaIcono::marcador: // tip down
        return std::fabs(du) <= 0.55 * (1.0 - v);
    }
    return false;
}

Lienzo pintarHojaIconos(const std::vector<IconoInterfaz>& iconos, int ancho, int alto, std::uint32_t fondo = 0)
{
    Lienzo lienzo(ancho, alto);
    for (const IconoInterfaz& icono : iconos) {
        if (fondo != 0)
            lienzo.rellenar(icono.x, icono.y, icono.ancho, icono.alto, fondo);
        const auto dentro = [&](int i, int j) {
            return i >= 0 && j >= 0 && i < icono.ancho && j < icono.alto &&
                   enForma(icono.forma, (i + 0.5) / icono.ancho, (j + 0.5) / icono.alto);
        };
        for (int j = 0; j < icono.alto; ++j)
            for (int i = 0; i < icono.ancho; ++i) {
                if (!dentro(i, j))
                    continue;
                const bool borde = !dentro(i - 1, j) || !dentro(i + 1, j) || !dentro(i, j - 1) || !dentro(i, j + 1);
                lienzo.poner(icono.x + i, icono.y + j, borde ? kColorBordeCara : icono.color);
            }
    }
    return lienzo;
}

Lienzo pintarIconos()
{
    return pintarHojaIconos(kIconos, kLadoIconos, kLadoIconos);
}

Lienzo pintarControles()
{
    return pintarHojaIconos(kIconosControles, kLadoControles, kLadoControles);
}

Lienzo pintarIconosPerfil()
{
    return pintarHojaIconos(kIconosPerfil, kAnchoIconosPerfil, kAltoIconosPerfil, kColorFondoIconoPerfil);
}

std::uint32_t mezclar(std::uint32_t a, std::uint32_t b, double t)
{
    std::uint32_t c = 0xFF000000;
    for (int d = 0; d < 24; d += 8) {
        const double x = double((a >> d) & 0xFF) * (1.0 - t) + double((b >> d) & 0xFF) * t;
        c |= std::uint32_t(std::lround(x)) << d;
    }
    return c;
}

Lienzo pintarDegradado()
{
    Lienzo lienzo(kAnchoDegradado, kAltoDegradado);
    for (int y = 0; y < kAltoDegradado; ++y)
        lienzo.rellenar(0, y, kAnchoDegradado, 1, colorDegradado(y));
    return lienzo;
}

// A road through green hills under a sky with a sun: opaque everywhere.
Lienzo pintarFoto()
{
    Lienzo lienzo(kLadoFoto, kLadoFoto);
    for (int y = 0; y < kLadoFoto; ++y)
        for (int x = 0; x < kLadoFoto; ++x) {
            const double u = (x + 0.5) / kLadoFoto;
            const double v = (y + 0.5) / kLadoFoto;
            const double colina = 0.55 + 0.08 * std::sin(u * 9.0) + 0.04 * std::sin(u * 23.0 + 1.0);
            std::uint32_t c = mezclar(0xFF3C78C8, 0xFFB4D8F0, v / 0.6);
            if ((u - 0.75) * (u - 0.75) + (v - 0.2) * (v - 0.2) < 0.008)
                c = 0xFFF8E060;
            if (v > colina)
                c = mezclar(0xFF4C9A38, 0xFF2E6A22, (v - colina) / (1.0 - colina));
            // The road narrows towards the hills.
            const double ancho = 0.02 + 0.3 * (v - 0.62);
            if (v > 0.62 && std::fabs(u - 0.5 - 0.1 * (1.0 - v)) < ancho)
                c = 0xFF606468;
            lienzo.poner(x, y, c);
        }
    return lienzo;
}

const std::vector<FondoManager> kFondos = {
    {"gfx/manager/fondo_titulo.tga", 1024, 800, 600},
    {"gfx/manager/fondo_menu.tga", 1024, 800, 600},
    {"gfx/manager/fondo_pagina.tga", 1024, 800, 600},
    {"gfx/manager/fondo_victoria.tga", 1024, 800, 600},
    {"gfx/manager/fondo_dialogo.tga", 512, 512, 256},
};

constexpr std::uint32_t kOro = 0xFFE0A030;
constexpr std::uint32_t kLineaSuave = 0xFF3C5A78;

// Top to bottom from one colour to another over rows y0..y1. The two colours are only a few levels apart, so
// each level would span tens of rows and show as a band: each channel's fraction is dithered down the rows by a
// 16-step ordered sequence, shifted per column and per channel so that no colour holds for more than a few rows.
void degradadoVertical(Lienzo& l, int x0, int y0, int ancho, int y1, std::uint32_t arriba, std::uint32_t abajo)
{
    static constexpr int kOrden[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    for (int y = y0; y < y1; ++y) {
        const double t = double(y - y0) / std::max(1, y1 - y0 - 1);
        for (int x = x0; x < x0 + ancho; ++x) {
            std::uint32_t c = 0xFF000000;
            for (int canal = 0; canal < 3; ++canal) {
                const int d = 8 * canal;
                const double umbral = (kOrden[(y + 5 * x + 5 * canal) & 15] + 0.5) / 16.0;
                const double v = double((arriba >> d) & 0xFF) * (1.0 - t) + double((abajo >> d) & 0xFF) * t;
                c |= std::uint32_t(std::clamp(int(std::floor(v + umbral)), 0, 255)) << d;
            }
            l.poner(x, y, c);
        }
    }
}

void marco(Lienzo& l, int x, int y, int ancho, int alto, std::uint32_t c)
{
    l.rellenar(x, y, ancho, 1, c);
    l.rellenar(x, y + alto - 1, ancho, 1, c);
    l.rellenar(x, y, 1, alto, c);
    l.rellenar(x + ancho - 1, y, 1, alto, c);
}

// The start screen: a night-blue sky over a lighter band that carries the game's name, edged in gold.
Lienzo pintarFondoTitulo()
{
    Lienzo l(1024, 1024);
    degradadoVertical(l, 0, 0, 1024, 1024, 0xFF1C3048, 0xFF0A1018);
    degradadoVertical(l, 0, 180, 800, 300, 0xFF2A4460, 0xFF1E3248);
    l.rellenar(0, 180, 800, 2, kOro);
    l.rellenar(0, 298, 800, 2, kOro);
    // A road running to the horizon under the band.
    for (int y = 330; y < 600; ++y) {
        const int medio = 400 + (y - 330) / 6;
        const int ancho = 4 + (y - 330) * 9 / 10;
        l.rellenar(medio - ancho / 2, y, ancho, 1, mezclar(0xFF1A2430, 0xFF2C3844, double(y - 330) / 270));
    }
    return l;
}

// The menu screens: a dark gradient with a framed panel down the middle where the buttons sit.
Lienzo pintarFondoMenu()
{
    Lienzo l(1024, 1024);
    degradadoVertical(l, 0, 0, 1024, 1024, 0xFF1A2633, 0xFF0E151C);
    degradadoVertical(l, 140, 100, 520, 500, 0xFF22384F, 0xFF1A2C3E);
    marco(l, 140, 100, 520, 400, 0xFF5A7896);
    l.rellenar(141, 166, 518, 1, kOro);
    return l;
}

// The manager pages: the header band with a gold rule, the menu bar, the body and the tip line at the foot.
Lienzo pintarFondoPagina()
{
    Lienzo l(1024, 1024);
    degradadoVertical(l, 0, 0, 1024, 1024, 0xFF1A2633, 0xFF121B24);
    l.rellenar(0, 0, 800, kAltoCabecera, kColorBandaCabecera);
    l.rellenar(0, kAltoCabecera - 2, 800, 2, kOro);
    l.rellenar(0, kAltoCabecera, 800, kFinBarraMenu - kAltoCabecera, kColorBarraMenu);
    l.rellenar(0, kFinBarraMenu - 1, 800, 1, kLineaSuave);
    l.rellenar(0, kInicioPie, 800, 600 - kInicioPie, kColorBandaCabecera);
    l.rellenar(0, kInicioPie, 800, 1, kLineaSuave);
    return l;
}

// The victory pages: a deep blue glow brightening towards the middle, with faint rays.
Lienzo pintarFondoVictoria()
{
    Lienzo l(1024, 1024);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x) {
            const double dx = x - 400.0, dy = y - 240.0;
            const double d = std::min(1.0, std::sqrt(dx * dx + dy * dy) / 520.0);
            std::uint32_t c = mezclar(0xFF34508A, 0xFF10142A, d);
            const double angulo = std::atan2(dy, dx);
            if (std::fmod(angulo + 7.0 * 3.14159265358979, 3.14159265358979 / 8) < 0.06 && d < 0.9)
                c = mezclar(c, 0xFF5A78B4, 0.35 * (1.0 - d));
            l.poner(x, y, c);
        }
    return l;
}

// The dialog panel: a light frame, a title band with a gold rule, a body darkening downwards. The panel is the
// top half of a square picture, like every background; the rest stays clear.
Lienzo pintarFondoDialogo()
{
    Lienzo l(512, 512);
    degradadoVertical(l, 0, 0, 512, 256, 0xFF2C3C4C, 0xFF222E3A);
    l.rellenar(0, 0, 512, 32, 0xFF3A5470);
    l.rellenar(2, 32, 508, 1, kOro);
    marco(l, 0, 0, 512, 256, 0xFF8CA0B4);
    marco(l, 1, 1, 510, 254, 0xFF101418);
    return l;
}

} // namespace

const std::vector<FondoManager>& fondosManager()
{
    return kFondos;
}

const std::vector<CaraControl>& carasControles()
{
    return kCaras;
}

const CaraControl* buscarCara(const char* nombre)
{
    for (const CaraControl& c : kCaras)
        if (std::strcmp(c.nombre, nombre) == 0)
            return &c;
    return nullptr;
}

const std::vector<IconoInterfaz>& iconosInterfaz()
{
    return kIconos;
}

const std::vector<IconoInterfaz>& iconosControles()
{
    return kIconosControles;
}

const std::vector<IconoInterfaz>& iconosPerfil()
{
    return kIconosPerfil;
}

std::uint32_t colorDegradado(int y)
{
    return mezclar(0xFF78B4E8, 0xFF3C8C30, double(y) / (kAltoDegradado - 1));
}

bool generarArteControles(const std::string& carpeta, std::vector<std::string>& ficheros, std::string& error)
{
    const std::pair<const char*, std::function<Lienzo()>> imagenes[] = {
        {kFicheroPiel, pintarPiel},
        {kFicheroDegradado, pintarDegradado},
        {kFicheroFoto, pintarFoto},
        {kFicheroIconos, pintarIconos},
        {kFicheroControles, pintarControles},
        {kFicheroIconosPerfil, pintarIconosPerfil},
        {kFondos[0].fichero, pintarFondoTitulo},
        {kFondos[1].fichero, pintarFondoMenu},
        {kFondos[2].fichero, pintarFondoPagina},
        {kFondos[3].fichero, pintarFondoVictoria},
        {kFondos[4].fichero, pintarFondoDialogo},
    };
    for (const auto& [relativa, pintar] : imagenes) {
        const std::string ruta = carpeta + relativa;
        if (!pintar().escribir(ruta)) {
            error = "cannot write " + ruta;
            return false;
        }
        ficheros.push_back(relativa);
    }
    return true;
}
