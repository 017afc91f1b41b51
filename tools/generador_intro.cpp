/*
 * Renders the intro film picture by picture, builds its sound, and passes both to the platform
 * video encoder. Each picture is drawn on a Lienzo at kSobremuestreo times the output size. The
 * sky, sun and hills are drawn once onto a cached background canvas and copied into a second
 * cached canvas. Clouds, ground, roadside objects and rider are then painted over that copy in
 * this order, each layer covering the ones before it. The result is averaged down to ARGB and
 * scaled by a fade factor. generarIntro renders the whole sound first, then writes each picture
 * followed by its own slice of the samples.
 */
#include "tools/generador_intro.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/video_codificador.h"
#include "tools/generador_sonidos.h"

namespace {

// Used only for the pedal phase in dibujarCiclista.
constexpr double kPi = 3.14159265358979323846;
// Every picture is drawn at twice its size and averaged down, which smooths every edge.
constexpr int kSobremuestreo = 2;
// The scene in the units of an 800 x 600 picture.
constexpr double kAnchoEscena = 800;
// Scene row where sky meets ground: the sky fills rows 0 to 270 and the ground fills the rows
// below.
constexpr double kHorizonte = 270;
// Scene x of the road's centre line, which is also the point the road vanishes to.
constexpr double kCentro = 400;
// Ground rows: a row d units below the horizon shows the ground kProfundidad / d metres ahead, and a metre across
// there is d / kAlturaCamara units wide.
constexpr double kAlturaCamara = 3.2;
// 1920 in all. The bottom row (d = 330) shows the ground about 5.8 m ahead, and a row d = 1 shows
// it 1920 m ahead.
constexpr double kProfundidad = 600 * kAlturaCamara;
constexpr double kVelocidad = 10; // metres a second
constexpr double kFundido = 0.6;  // seconds of fade at each end
constexpr double kCadencia = 1.5; // pedal turns a second

// Channels are 0–255 held as doubles and are only rounded and clamped when the picture is output.
struct Color {
    double r, g, b;
};

// Linear blend: t = 0 gives a and t = 1 gives b. t is not clamped.
Color mezclar(Color a, Color b, double t)
{
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

class Lienzo {
public:
    // The vector value-initialises every pixel to black.
    Lienzo(int ancho, int alto) : ancho_(ancho), alto_(alto), px_(std::size_t(ancho) * std::size_t(alto)) {}
    int ancho() const { return ancho_; }
    int alto() const { return alto_; }
    // Scene units per canvas pixel.
    double escala() const { return kAnchoEscena / ancho_; }
    // Takes the other canvas's pixels into its own storage (no allocation per picture).
    void copiar(const Lienzo& otro) { std::copy(otro.px_.begin(), otro.px_.end(), px_.begin()); }
    // No bounds check here. Callers must stay on the canvas, and pintar does the clipping.
    Color& en(int x, int y) { return px_[std::size_t(y) * std::size_t(ancho_) + std::size_t(x)]; }
    void pintar(int x, int y, Color c, double alfa)
    {
        // Clipping lets shapes reach past the canvas edges.
        if (x < 0 || y < 0 || x >= ancho_ || y >= alto_)
            return;
        Color& d = en(x, y);
        // alfa 1 replaces the pixel and smaller values blend with what is already there.
        d = mezclar(d, c, alfa);
    }
    // Calls f(x, y, sx, sy) for each canvas pixel whose centre (sx, sy, in scene units) lies in the box.
    template <class F> void recorrer(double x0, double y0, double x1, double y1, F f)
    {
        const double s = escala();
        // The box becomes pixel indices, floored and ceiled so that edge pixels are kept, then
        // clamped to the canvas. A box wholly off the canvas gives i0 > i1, so no pixel is
        // visited. Example: at 1600 pixels wide, s = 0.5 and x0 = 10.2 gives i0 = 20.
        const int i0 = std::max(0, int(std::floor(x0 / s)));
        const int i1 = std::min(ancho_ - 1, int(std::ceil(x1 / s)));
        const int j0 = std::max(0, int(std::floor(y0 / s)));
        const int j1 = std::min(alto_ - 1, int(std::ceil(y1 / s)));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                f(i, j, (i + 0.5) * s, (j + 0.5) * s);
    }
    void elipse(double cx, double cy, double rx, double ry, Color c, double alfa = 1)
    {
        recorrer(cx - rx, cy - ry, cx + rx, cy + ry, [&](int i, int j, double x, double y) {
            const double u = (x - cx) / rx;
            const double v = (y - cy) / ry;
            if (u * u + v * v <= 1)
                pintar(i, j, c, alfa);
        });
    }
    // A thick segment with round ends.
    void trazo(double ax, double ay, double bx, double by, double r, Color c, double alfa = 1)
    {
        const double dx = bx - ax;
        const double dy = by - ay;
        // The floor keeps a zero-length segment, which draws a dot, from dividing by zero.
        const double l2 = std::max(1e-9, dx * dx + dy * dy);
        recorrer(std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r,
            [&](int i, int j, double x, double y) {
                // t is where the pixel projects onto the segment, clamped to the segment's ends.
                // The distance to that clamped point is what rounds the ends.
                const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0);
                const double ex = x - (ax + t * dx);
                const double ey = y - (ay + t * dy);
                if (ex * ex + ey * ey <= r * r)
                    pintar(i, j, c, alfa);
            });
    }
    // A convex polygon, its corners in either order.
    void poligono(std::initializer_list<std::pair<double, double>> puntos, Color c)
    {
        // The list is copied so that edges can be indexed with wrap-around, the last corner
        // pairing with the first.
        const std::vector<std::pair<double, double>> p(puntos);
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (auto [x, y] : p) {
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
        recorrer(x0, y0, x1, y1, [&](int i, int j, double x, double y) {
            int positivos = 0;
            int negativos = 0;
            for (std::size_t k = 0; k < p.size(); ++k) {
                const auto [ax, ay] = p[k];
                const auto [bx, by] = p[(k + 1) % p.size()];
                // The sign of the cross product says which side of edge k the pixel lies on. The
                // pixel is inside when every edge gives the same sign, whichever way the corners
                // wind. A pixel exactly on an edge counts as positive.
                const double cruz = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
                (cruz >= 0 ? positivos : negativos)++;
            }
            if (positivos == 0 || negativos == 0)
                pintar(i, j, c, 1);
        });
    }

private:
    int ancho_;
    int alto_;
    std::vector<Color> px_;
};

// Height of the far ridge in scene units: three sines around 212. Rows below it belong to the
// hill.
double crestaLejana(double x)
{
    return 212 + 18 * std::sin(x * 0.011 + 1) + 10 * std::sin(x * 0.027 + 2) + 5 * std::sin(x * 0.061);
}

// Near ridge around 244, reaching at most 265, so it always ends above the horizon at 270.
double crestaCercana(double x)
{
    return 244 + 11 * std::sin(x * 0.008 + 3) + 7 * std::sin(x * 0.023) + 3 * std::sin(x * 0.07 + 1);
}

// Base layer: every sky pixel is written outright, with no blending.
void dibujarCielo(Lienzo& l)
{
    const Color arriba{38, 88, 168};
    const Color abajo{246, 214, 172};
    const Color brillo{255, 226, 170};
    const double solX = 610;
    const double solY = 188;
    l.recorrer(0, 0, kAnchoEscena, kHorizonte, [&](int i, int j, double x, double y) {
        const double h = std::clamp(y / kHorizonte, 0.0, 1.0);
        // The power of 1.6 keeps the upper sky blue longer before it warms towards the horizon.
        Color c = mezclar(arriba, abajo, std::pow(h, 1.6));
        const double d = std::hypot(x - solX, y - solY);
        // Glow around the sun. At 80 units away its weight is 0.45 / e, about 0.17.
        c = mezclar(c, brillo, 0.45 * std::exp(-d / 80));
        l.en(i, j) = c;
    });
    l.elipse(solX, solY, 34, 34, Color{255, 244, 214});
}

// Clouds drift slowly left, above the hills and clear of the sun.
void dibujarNubes(Lienzo& l, double t)
{
    struct Nube {
        double x, y, ancho;
    };
    for (const Nube& n : {Nube{150, 80, 1.0}, Nube{420, 120, 0.7}, Nube{720, 60, 0.85}}) {
        // Each cloud moves left 7 units a second on a 900-unit loop spanning x from −50 to 850. At
        // t = 0 the three clouds start at 100, 370 and 670.
        const double x = std::fmod(n.x - 7 * t + 900, 900) - 50;
        const Color blanco{252, 248, 244};
        l.elipse(x, n.y, 55 * n.ancho, 16 * n.ancho, blanco, 0.9);
        l.elipse(x - 28 * n.ancho, n.y + 4, 34 * n.ancho, 12 * n.ancho, blanco, 0.9);
        l.elipse(x + 20 * n.ancho, n.y - 9 * n.ancho, 30 * n.ancho, 15 * n.ancho, blanco, 0.9);
    }
}

void dibujarColinas(Lienzo& l)
{
    const Color lejana{128, 146, 178};
    const Color cercana{88, 136, 96};
    l.recorrer(0, 180, kAnchoEscena, kHorizonte, [&](int i, int j, double x, double y) {
        // The near hill is tested first so that it covers the far one. Its top is tinted paler, up
        // to 0.4: at y = 250 the weight is (270 − 250) / 60 ≈ 0.33.
        if (y >= crestaCercana(x))
            l.en(i, j) = mezclar(cercana, Color{150, 170, 160}, std::clamp((kHorizonte - y) / 60, 0.0, 0.4));
        else if (y >= crestaLejana(x))
            l.en(i, j) = lejana;
    });
}

// The ground, row by row: grass in bands, a gravel verge, the road with its edge lines and centre dashes, all
// fading into the haze towards the horizon.
void dibujarSuelo(Lienzo& l, double recorrido)
{
    const Color hierbaA{98, 164, 72};
    const Color hierbaB{84, 146, 62};
    const Color grava{156, 144, 118};
    const Color asfaltoA{92, 92, 98};
    const Color asfaltoB{86, 86, 92};
    const Color linea{238, 238, 228};
    const Color bruma{196, 204, 196};
    const double s = l.escala();
    // Starts at the first row at or below the horizon. The check on d skips a row centred on the
    // horizon itself, where z would divide by zero.
    for (int j = int(kHorizonte / s); j < l.alto(); ++j) {
        const double d = (j + 0.5) * s - kHorizonte;
        if (d <= 0)
            continue;
        const double z = kProfundidad / d; // metres ahead
        const double detalle = std::exp(-z / 140); // far bands and lines melt together
        const double niebla = 1 - std::exp(-z / 500);
        // Bands alternate every 8 m of ground. Adding recorrido moves them towards the camera as
        // the rider advances. Example: z = 20 and recorrido = 10 give floor(30 / 8) = 3, which is
        // odd, so the band is B.
        const bool banda = int(std::floor((z + recorrido) / 8)) % 2 == 0;
        // Centre dashes: 5 m painted in every 12 m.
        const bool raya = std::fmod(z + recorrido, 12) < 5;
        // detalle blends the band colours towards their average with distance. At z = 140 only
        // about 37% of the contrast remains.
        const Color firme = mezclar(mezclar(asfaltoA, asfaltoB, 0.5), banda ? asfaltoA : asfaltoB, detalle);
        const Color asfalto = mezclar(firme, bruma, niebla);
        const Color pintura = mezclar(mezclar(firme, linea, 0.25 + 0.75 * detalle), bruma, niebla);
        const Color arcen = mezclar(grava, bruma, niebla);
        const Color hierba =
            mezclar(mezclar(mezclar(hierbaA, hierbaB, 0.5), banda ? hierbaA : hierbaB, detalle), bruma, niebla);
        const double metrosPorUnidad = kAlturaCamara / d;
        for (int i = 0; i < l.ancho(); ++i) {
            // Example: on the bottom row metrosPorUnidad ≈ 0.0097, so a pixel at x = 760 lies 3.49
            // m from the centre, just inside the road.
            const double a = std::abs(((i + 0.5) * s - kCentro) * metrosPorUnidad); // metres from the centre
            Color c;
            // The road is 3.5 m each side of the centre, with an edge line from 3.15 to 3.35 m, a
            // centre dash 0.08 m each side, and gravel out to 4.1 m.
            if (a < 3.5)
                c = (a > 3.15 && a < 3.35) || (raya && a < 0.08) ? pintura : asfalto;
            else if (a < 4.1)
                c = arcen;
            else
                c = hierba;
            l.en(i, j) = c;
        }
    }
}

// Screen position of a point on the ground: lateral metres across, z metres ahead.
double pantallaX(double lateral, double z)
{
    // Inverse of the ground mapping in dibujarSuelo. A post 4.6 m out at z = 25 falls at x ≈
    // 510.4.
    return kCentro + lateral * kProfundidad / (z * kAlturaCamara);
}

double pantallaY(double z)
{
    // z = 25 gives y = 270 + 76.8 = 346.8.
    return kHorizonte + kProfundidad / z;
}

// Trees and roadside posts, from the farthest to the nearest.
void dibujarBorde(Lienzo& l, double recorrido)
{
    struct Objeto {
        double z, lateral;
        bool arbol;
    };
    std::vector<Objeto> objetos;
    for (int k = 0; k < 40; ++k) {
        // Posts stand every 25 m on both sides, the nearest in (0, 25] m. Trees stand every 40 m,
        // offset by 13 m, on alternating sides at 9.5, 11.5 or 13.5 m out.
        const double zPoste = 25 * k + 25 - std::fmod(recorrido, 25);
        objetos.push_back({zPoste, -4.6, false});
        objetos.push_back({zPoste, 4.6, false});
        const double zArbol = 40 * k + 40 - std::fmod(recorrido + 13, 40);
        objetos.push_back({zArbol, (k % 2 ? -1 : 1) * (9.5 + 2.0 * (k % 3)), true});
    }
    // Farthest first, so that nearer objects paint over farther ones.
    std::sort(objetos.begin(), objetos.end(), [](const Objeto& a, const Objeto& b) { return a.z > b.z; });
    for (const Objeto& o : objetos) {
        // Objects nearer than 3 m or farther than 700 m are not drawn.
        if (o.z < 3 || o.z > 700)
            continue;
        // At z = 25 this is 24 units per metre, so a tree's 2.2 m trunk is about 53 units tall.
        const double escala = kProfundidad / (o.z * kAlturaCamara); // units per metre there
        const double x = pantallaX(o.lateral, o.z);
        const double y = pantallaY(o.z);
        const double nitidez = std::exp(-o.z / 500);
        const Color bruma{196, 204, 196};
        if (o.arbol) {
            l.trazo(x, y, x, y - 2.2 * escala, 0.18 * escala, mezclar(bruma, Color{92, 64, 40}, nitidez));
            l.elipse(x, y - 3.6 * escala, 1.6 * escala, 2.0 * escala, mezclar(bruma, Color{46, 104, 52}, nitidez));
            l.elipse(x - 0.4 * escala, y - 3.9 * escala, 0.9 * escala, 1.0 * escala,
                mezclar(bruma, Color{64, 126, 66}, nitidez));
        } else {
            const double ancho = 0.07 * escala;
            l.trazo(x, y, x, y - 1.0 * escala, ancho, mezclar(bruma, Color{240, 240, 236}, nitidez));
            l.trazo(x, y - 0.75 * escala, x, y - 0.9 * escala, ancho, mezclar(bruma, Color{30, 30, 30}, nitidez));
        }
    }
}

// The rider from behind, pedalling; the camera rides with him.
void dibujarCiclista(Lienzo& l, double t)
{
    // At 1.5 turns a second, the pedals go round once every 2/3 s.
    const double fase = 2 * kPi * kCadencia * t;
    const double balanceo = 2.5 * std::sin(fase);
    const Color piel{228, 182, 146};
    const Color culotte{30, 30, 36};
    const Color maillot{204, 38, 46};
    const Color franja{246, 202, 44};
    const Color oscuro{26, 26, 30};
    const double cx = 462;

    // Drawn back to front: the shadow, the strokes below the saddle, the legs, then the body, arms
    // and head over them.
    l.elipse(cx, 577, 36, 6, Color{0, 0, 0}, 0.3);
    l.trazo(cx, 506, cx, 572, 5, oscuro);
    l.trazo(cx, 470, cx, 506, 3, Color{60, 60, 66});
    // Legs: each foot goes round with the pedals, half a turn apart.
    for (int lado : {-1, 1}) {
        // lado −1 and +1 flip the sign of the offset, so the feet are half a turn apart, each
        // moving ±22 units around y = 528.
        const double pie = 528 + lado * 22 * std::sin(fase);
        const double caderaX = cx + balanceo * 0.4 + lado * 11;
        const double rodillaX = cx + lado * 15;
        // The knee sits 45% of the way down from the hip row (455) to the foot.
        const double rodillaY = 455 + (pie - 455) * 0.45;
        l.trazo(caderaX, 455, rodillaX, rodillaY, 7.5, culotte);
        l.trazo(rodillaX, rodillaY, cx + lado * 9, pie - 8, 5.5, piel);
        l.trazo(cx + lado * 9, pie - 10, cx + lado * 9, pie - 2, 5, Color{245, 245, 245});
        l.trazo(cx + lado * 9, pie, cx + lado * 9, pie + 4, 5.5, oscuro);
    }
    // The body sways with the pedalling, while the strokes drawn at cx, the lower legs among them,
    // stay on the rider's centre line.
    const double bx = cx + balanceo;
    l.elipse(bx, 452, 24, 14, culotte);
    l.poligono({{bx - 24, 450}, {bx + 24, 450}, {bx + 34, 402}, {bx - 34, 402}}, maillot);
    l.poligono({{bx - 29, 428}, {bx + 29, 428}, {bx + 31, 419}, {bx - 31, 419}}, franja);
    for (int lado : {-1, 1}) {
        l.trazo(bx + lado * 30, 407, bx + lado * 40, 424, 6.5, maillot);
        l.trazo(bx + lado * 40, 424, cx + lado * 48, 442, 5, piel);
        l.trazo(cx + lado * 48, 443, cx + lado * 56, 447, 3.5, oscuro);
    }
    l.elipse(bx, 398, 8, 7, piel);
    l.elipse(bx, 385, 17, 15, Color{246, 246, 246});
    l.trazo(bx, 371, bx, 396, 3, maillot);
}

} // namespace

void dibujarImagenIntro(const AjustesIntro& ajustes, int n, std::vector<std::uint32_t>& argb)
{
    // The sky with its sun and the hills never move: drawn once for a size.
    static std::unique_ptr<Lienzo> fondo;
    // These canvases are shared by every call and are rebuilt only when the output size changes.
    if (!fondo || fondo->ancho() != ajustes.ancho * kSobremuestreo || fondo->alto() != ajustes.alto * kSobremuestreo) {
        fondo = std::make_unique<Lienzo>(ajustes.ancho * kSobremuestreo, ajustes.alto * kSobremuestreo);
        dibujarCielo(*fondo);
        dibujarColinas(*fondo);
    }
    static std::unique_ptr<Lienzo> lienzo;
    if (!lienzo || lienzo->ancho() != fondo->ancho() || lienzo->alto() != fondo->alto())
        lienzo = std::make_unique<Lienzo>(fondo->ancho(), fondo->alto());
    Lienzo& l = *lienzo;
    // Copying restores the bare background, which wipes the previous picture's moving layers.
    l.copiar(*fondo);
    // Example: n = 50 at 25 pictures a second gives t = 2 s and 20 m travelled.
    const double t = double(n) / ajustes.imagenesPorSegundo;
    const double duracion = double(ajustes.numImagenes) / ajustes.imagenesPorSegundo;
    const double recorrido = kVelocidad * t;
    dibujarNubes(l, t);
    dibujarSuelo(l, recorrido);
    dibujarBorde(l, recorrido);
    dibujarCiclista(l, t);

    // Fades in over the first 0.6 s and out over the last 0.6 s. With 100 pictures at 25 a second,
    // n = 5 gives luz 0.33 and n = 99 gives about 0.07.
    const double luz = std::clamp(std::min(t / kFundido, (duracion - t) / kFundido), 0.0, 1.0);
    argb.assign(std::size_t(ajustes.ancho) * std::size_t(ajustes.alto), 0);
    // Each output pixel is the mean of a 2 × 2 block of canvas pixels.
    constexpr double kMuestras = kSobremuestreo * kSobremuestreo;
    for (int y = 0; y < ajustes.alto; ++y)
        for (int x = 0; x < ajustes.ancho; ++x) {
            double r = 0, g = 0, b = 0;
            for (int j = 0; j < kSobremuestreo; ++j)
                for (int i = 0; i < kSobremuestreo; ++i) {
                    const Color& c = l.en(x * kSobremuestreo + i, y * kSobremuestreo + j);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            // The + 0.5 rounds the value, and the clamp keeps it within a byte.
            auto canal = [&](double v) { return std::uint32_t(std::clamp(v / kMuestras * luz + 0.5, 0.0, 255.0)); };
            argb[std::size_t(y) * std::size_t(ajustes.ancho) + std::size_t(x)] =
                0xFF000000u | canal(r) << 16 | canal(g) << 8 | canal(b);
        }
}

bool sonidoIntro(const AjustesIntro& ajustes, std::vector<std::int16_t>& muestras, std::string& error)
{
    // The sound lasts exactly as long as the pictures, and the noise line spans that whole length
    // too.
    const double segundos = double(ajustes.numImagenes) / ajustes.imagenesPorSegundo;
    // A bright C major chord that swells in and dies away before the picture fades, over a breath of wind.
    const std::string lista = "sound intro 44100 " + std::to_string(segundos) +
                              "\n"
                              "chord sine 0.25 3.2 0.11 0.08 2.2 0 C4 E4 G4 C5\n"
                              "chord triangle 0.25 3.2 0.05 0.08 2.2 0 C3 G3\n"
                              "tone sine 0.9 2.5 0.05 0.3 1.8 0.4 E5\n"
                              "noise 0 " +
                              std::to_string(segundos) + " 0.02 1.2 1.2 -0.2\n";
    std::vector<SonidoGenerado> sonidos;
    if (!generarSonidos(lista, sonidos, error))
        return false;
    // The list declares a single 44,100-Hz sound, so any other result counts as a failure.
    if (sonidos.size() != 1 || sonidos[0].frecuencia != 44100) {
        error = "the intro's sound did not render";
        return false;
    }
    muestras.resize(sonidos[0].muestras.size());
    for (std::size_t i = 0; i < muestras.size(); ++i)
        muestras[i] = std::int16_t(std::lround(std::clamp(sonidos[0].muestras[i], -1.0f, 1.0f) * 32767));
    return true;
}

bool generarIntro(const std::string& ruta, const AjustesIntro& ajustes, std::string& error)
{
    std::vector<std::int16_t> sonido;
    if (!sonidoIntro(ajustes, sonido, error))
        return false;
    plataforma::AjustesCodificacion codificacion;
    codificacion.ancho = ajustes.ancho;
    codificacion.alto = ajustes.alto;
    codificacion.imagenesPorSegundo = ajustes.imagenesPorSegundo;
    codificacion.frecuenciaSonido = 44100;
    // On failure, this function returns false with error left as crear set it.
    std::unique_ptr<plataforma::CodificadorVideo> c = plataforma::CodificadorVideo::crear(ruta, codificacion, error);
    if (!c)
        return false;
    // Sound goes in beside each picture, so the two interleave evenly in the file.
    const std::size_t porImagen = 44100 / std::size_t(ajustes.imagenesPorSegundo);
    std::vector<std::uint32_t> imagen;
    for (int n = 0; n < ajustes.numImagenes; ++n) {
        dibujarImagenIntro(ajustes, n, imagen);
        // desde and hasta count frames and are clamped to the samples that exist. The last picture
        // takes whatever remains, so a rate that does not divide 44100 drops no sound. At 24
        // pictures a second, 1837 frames go with each picture and the leftovers go with the last.
        const std::size_t desde = std::min(sonido.size() / 2, std::size_t(n) * porImagen);
        const std::size_t hasta = n + 1 == ajustes.numImagenes ? sonido.size() / 2
                                                                 : std::min(sonido.size() / 2, desde + porImagen);
        // Each stereo frame is two int16 values, which is why the frame index is doubled to give
        // the pointer offset.
        if (!c->escribirImagen(imagen.data()) || !c->escribirSonido(sonido.data() + desde * 2, hasta - desde)) {
            error = c->error();
            return false;
        }
    }
    // The encoder is finalised only after the last picture and its sound are written, and any
    // failure is reported through c->error().
    if (!c->terminar()) {
        error = c->error();
        return false;
    }
    return true;
}
