#include "tools/generador_recorridos.h"
#include "tools/generador_segmentos.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "core/sistema_ficheros.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_scene/course/catalogo_piezas.h"
#include "race_scene/course/comprobar_recorrido.h"
#include "race_scene/course/ficheros_carretera.h"
#include "race_scene/course/lista_texturas.h"
#include "race_scene/scenery/recursos_motor.h"
#include "season/etapa.h"
#include "tools/autor_3d.h"
#include "tools/escribir_tga.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kMedio = 10000.0f;         // half a cell
constexpr float kPaso = 50.0f;             // road points 0.5 m apart
constexpr float kMedioAncho = 300.0f;      // the road is 6 m wide
constexpr float kBordeArcen = 700.0f;      // 4-m verges on either side
constexpr int kFilaMedia = 6;
constexpr int kMaxCeldaRecorrido = 47;     // cells -47 .. 47: within 10^6 units of the origin
constexpr double kPendienteCurva = 6.0;    // steepest profile (%) a flat curve may stand on

// Texture ids of the table: the ground's, then the faces of the banners over the road.
enum Textura {
    T_ASFALTO,
    T_ARCEN,
    T_HIERBA,
    T_ROCA,
    T_MARCAS,
    T_PANCARTA_5KM,
    T_PANCARTA_1KM,
    T_PANCARTA_500M,
    T_PANCARTA_SPRINT,
    T_PANCARTA_PUERTO,
    T_PANCARTA_SALIDA,
    T_PANCARTA_META,
    T_NUM
};
const char* const kNombresTextura[T_NUM] = {"asfalto.tga", "arcen.tga", "hierba.tga", "roca.tga", "marcas.tga",
    "pancarta_5km.tga", "pancarta_1km.tga", "pancarta_500m.tga", "pancarta_sprint.tga", "pancarta_puerto.tga",
    "pancarta_salida.tga", "pancarta_meta.tga"};
const char* const kAnuncios[] = {"anuncio1.tga", "anuncio2.tga", "anuncio3.tga"};

// Objects of the catalogue. Groups of things (a copse, a row of poplars, a few houses, a crowd) are one object each,
// so that the scenery costs few draws; crash barriers and rock faces run a whole straight, one object for each
// gradient of straight (kVallas + rise steps, kRocas + rise steps), as the straight's own meshes do.
enum Objeto {
    O_ARBOL = 1,
    O_POSTES,
    O_METAFINAL,
    O_CARTEL,
    O_CONIFERA,
    O_ARBOLEDA,
    O_PINAR,
    O_ALAMOS,
    O_SETO,
    O_TRIGAL,
    O_ARADO,
    O_CASAS,
    O_IGLESIA,
    O_EDIFICIO,
    O_SALIDA,
    O_PANCARTA,
    O_PUBLICO,
    O_ESPECTADORES,
    O_NUM
};
const char* const kNombresObjeto[O_NUM] = {"", "ARBOL", "POSTES", "METAFINAL", "CARTEL", "CONIFERA", "ARBOLEDA",
    "PINAR", "ALAMOS", "SETO", "TRIGAL", "ARADO", "CASAS", "IGLESIA", "EDIFICIO", "SALIDA", "PANCARTA", "PUBLICO",
    "ESPECTADORES"};
constexpr int kVallas = 100;
constexpr int kRocas = 200;
// The props whose second part shows the adverts in turn.
const char* const kEspaciosPublicidad[] = {"CARTEL", "PUBLICO"};

// Slope codes of terrain parts.
enum Pendiente { P_LLANO, P_TALUD, P_ESCARPADO };

// A road kind: a straight that rises `subida` steps from entry offset `entrada`, or a flat left-hand quarter curve.
struct Clase {
    bool curva = false;
    int entrada = 0;
    int subida = 0;

    int id() const { return curva ? 200 + entrada : 1 + entrada * 20 + subida; }
    int puntos() const { return curva ? kPuntosCurva : kPuntosRecta; }
    std::string nombre() const
    {
        char b[32];
        if (curva)
            std::snprintf(b, sizeof b, "curva_h%d", entrada);
        else
            std::snprintf(b, sizeof b, "recta_h%d_s%02d", entrada, subida);
        return b;
    }
};

// The ground on one side of a straight: its slope code, and at each end (local z -kMedio, +kMedio) the code it
// meets the next piece's ground with there. Two pieces meet at the gentler of their codes, so that their grounds
// share the cell's side; the piece's own code holds away from its ends.
struct Suelo {
    int pendiente = P_LLANO;
    int extremos[2] = {P_LLANO, P_LLANO};

    bool uniforme() const { return extremos[0] == pendiente && extremos[1] == pendiente; }
};

int idTerreno(const Clase& c, int lado, const Suelo& s)
{
    if (s.uniforme())
        return 1000 + c.id() * 10 + lado * 3 + s.pendiente;
    return 10000 + c.id() * 100 + lado * 27 + s.extremos[0] * 9 + s.pendiente * 3 + s.extremos[1];
}

// The side and the ground of a terrain part's id.
Suelo sueloDeId(const Clase& c, int id, int& lado)
{
    Suelo s;
    if (id < 10000) {
        lado = (id - 1000 - c.id() * 10) / 3;
        s.pendiente = s.extremos[0] = s.extremos[1] = (id - 1000 - c.id() * 10) % 3;
        return s;
    }
    const int resto = id - 10000 - c.id() * 100;
    lado = resto / 27;
    s.extremos[0] = resto / 9 % 3;
    s.pendiente = resto / 3 % 3;
    s.extremos[1] = resto % 3;
    return s;
}

// "suelo_r_h2_s03_01": the ground of a road kind ("r" straight, "c" bend), its side and its slope code; a ground
// that meets gentler ones adds the codes of its ends ("suelo_r_h2_s07_02_01").
std::string nombreTerreno(const Clase& c, int lado, const Suelo& s)
{
    std::string n = "suelo_" + c.nombre().substr(0, 1) + c.nombre().substr(5) + "_" + std::to_string(lado) +
        std::to_string(s.pendiente);
    if (!s.uniforme())
        n += "_" + std::to_string(s.extremos[0]) + std::to_string(s.extremos[1]);
    return n;
}

// How far the ground rises from the verge's edge to the cell's side for a slope code.
float subidaTalud(int pendiente, float distancia)
{
    const float t = std::max(0.0f, distancia - kBordeArcen) / (kMedio - kBordeArcen);
    return pendiente == P_LLANO ? 0.0f : (pendiente == P_TALUD ? 1500.0f : 5000.0f) * t;
}

// A straight's ground is a grid of kPasosSuelo x kFilasSuelo quads across and along; an end's code holds at its
// row and turns into the piece's own code over the next (50 m).
constexpr int kPasosSuelo = 4, kFilasSuelo = 8;

float subidaSuelo(const Suelo& s, int fila, float distancia)
{
    const int a = fila <= 1 ? s.extremos[0] : (fila >= kFilasSuelo - 1 ? s.extremos[1] : s.pendiente);
    const int b = fila == 1 || fila == kFilasSuelo - 1 ? s.pendiente : a;
    return a == b ? subidaTalud(a, distancia) : 0.5f * (subidaTalud(a, distancia) + subidaTalud(b, distancia));
}

// The road's middle at point i of a kind, in the piece's own frame, with its heading (radians) and the direction
// across the road toward higher rows.
struct PuntoLocal {
    CVector3D centro;
    float rumbo = 0.0f;
    CVector3D lado;
};

float alturaLocal(const Clase& c, int i)
{
    const float base = float(c.entrada * kPasoSubida);
    return c.curva ? base : base + float(c.subida * kPasoSubida) * float(i) / float(kPuntosRecta - 1);
}

PuntoLocal puntoLocal(const Clase& c, int i)
{
    PuntoLocal p;
    const float y = alturaLocal(c, i);
    if (!c.curva) {
        p.centro = CVector3D(0.0f, y, -kMedio + kPaso * float(i));
        p.lado = CVector3D(1.0f, 0.0f, 0.0f);
        return p;
    }
    const double phi = kPi / 2.0 * double(i) / double(kPuntosCurva - 1);
    const float co = float(std::cos(phi)), si = float(std::sin(phi));
    p.centro = CVector3D(-kMedio + kMedio * co, y, -kMedio + kMedio * si);
    p.rumbo = float(-phi);
    p.lado = CVector3D(co, 0.0f, si);
    return p;
}

// A corner of a straight's ground quads: jx across from the verge's edge to the cell's side, jz along.
CVector3D verticeSuelo(const Clase& c, int lado, const Suelo& suelo, int jx, int jz)
{
    const float d = kBordeArcen + (kMedio - kBordeArcen) * float(jx) / kPasosSuelo;
    const float z = -kMedio + 2.0f * kMedio * float(jz) / kFilasSuelo;
    const int i = int(std::lround((z + kMedio) / kPaso));
    return CVector3D(lado == 0 ? -d : d, alturaLocal(c, i) + subidaSuelo(suelo, jz, d) - 3.0f, z);
}

// The height of a straight's ground at a distance from the road's middle and a z, on the triangle the mesh draws
// there (a quad's two triangles part along the diagonal the mesh author gives them: bd to ai).
float alturaSuelo(const Clase& c, int lado, const Suelo& suelo, float distancia, float z)
{
    const float fx = std::clamp((distancia - kBordeArcen) / (kMedio - kBordeArcen) * kPasosSuelo, 0.0f,
        float(kPasosSuelo));
    const float fz = std::clamp((z + kMedio) / (2.0f * kMedio) * kFilasSuelo, 0.0f, float(kFilasSuelo));
    const int ix = std::min(int(fx), kPasosSuelo - 1), iz = std::min(int(fz), kFilasSuelo - 1);
    const float u = fx - float(ix), v = fz - float(iz);
    const auto h = [&](int dx, int dz) { return verticeSuelo(c, lado, suelo, ix + dx, iz + dz).y; };
    if (lado == 1) // from the verge outward: corners (0,0) (1,0) (0,1) (1,1) split along (1,0)-(0,1)
        return u + v <= 1.0f ? h(0, 0) + u * (h(1, 0) - h(0, 0)) + v * (h(0, 1) - h(0, 0))
                             : h(1, 1) + (1.0f - u) * (h(0, 1) - h(1, 1)) + (1.0f - v) * (h(1, 0) - h(1, 1));
    // Mirrored: split along (0,0)-(1,1).
    return u >= v ? h(0, 0) + u * (h(1, 0) - h(0, 0)) + v * (h(1, 1) - h(1, 0))
                  : h(0, 0) + v * (h(0, 1) - h(0, 0)) + u * (h(1, 1) - h(0, 1));
}

// The road file of a kind: its segments and its 13-row grid.
void ficheroCarretera(const Clase& c, std::vector<SegmentoFichero>& segmentos, RejillaCarretera& rejilla)
{
    segmentos.clear();
    if (c.curva) {
        // Three segments of 105 points, a third of the turn each.
        for (int s = 0; s < 3; ++s)
            segmentos.push_back({kPuntosCurva / 3, float(-kPi / 6.0), 0.0f});
    } else {
        segmentos.push_back({kPuntosRecta, 0.0f, float(std::atan2(double(c.subida * kPasoSubida), 20000.0))});
    }
    const int n = c.puntos();
    auto puntos = std::make_shared<std::vector<CVector3D>>();
    auto angulos = std::make_shared<std::vector<CVector3D>>();
    const float cabeceo = c.curva ? 0.0f : segmentos[0].pendiente;
    for (int f = 0; f < RejillaCarretera::kFilas; ++f)
        for (int i = 0; i < n; ++i) {
            const PuntoLocal p = puntoLocal(c, i);
            const float d = float(f - kFilaMedia) * kPaso;
            puntos->push_back(CVector3D(p.centro.x + p.lado.x * d, p.centro.y, p.centro.z + p.lado.z * d));
            angulos->push_back(CVector3D(cabeceo, p.rumbo, 0.0f));
        }
    rejilla.filas = RejillaCarretera::kFilas;
    rejilla.columnas = n;
    rejilla.numPuntos = n * RejillaCarretera::kFilas;
    rejilla.puntos = puntos;
    rejilla.angulos = angulos;
}

const CColorVertice kBlanco{1.0f, 1.0f, 1.0f};

// A horizontal-ish quad as seen from above: corners at lateral a..b between two points of the road's middle, dyA and
// dyB over the road there.
void bandaCarretera(CAutorMalla& m, const Clase& c, int i0, int i1, float a, float b, float dyA, float dyB)
{
    const PuntoLocal p0 = puntoLocal(c, i0), p1 = puntoLocal(c, i1);
    const auto en = [](const PuntoLocal& p, float d, float dy) {
        return CVector3D(p.centro.x + p.lado.x * d, p.centro.y + dy, p.centro.z + p.lado.z * d);
    };
    m.cuadrilatero(en(p0, a, dyA), en(p0, b, dyB), en(p1, a, dyA), en(p1, b, dyB), kBlanco);
}

// Road points per quad along a bend's main mesh: its verges' edges are chords of that many points.
constexpr int kTramoCurva = 18;

// The main mesh of a kind: asphalt, then the lane and edge lines, then the verges.
std::unique_ptr<CMalla3D> mallaPrincipal(const Clase& c, std::string& error)
{
    CAutorMalla m(c.nombre(), CAutorMalla::Formato::Colores);
    const int n = c.puntos() - 1;
    const int tramo = c.curva ? kTramoCurva : 40; // points per quad along
    m.parte(0);
    for (int i = 0; i < n; i += tramo)
        bandaCarretera(m, c, i, std::min(n, i + tramo), -kMedioAncho, kMedioAncho, 0.0f, 0.0f);
    m.parte(1);
    for (int i = 0; i < n; i += tramo) {
        const int j = std::min(n, i + tramo);
        bandaCarretera(m, c, i, j, -kMedioAncho + 10.0f, -kMedioAncho + 25.0f, 2.0f, 2.0f);
        bandaCarretera(m, c, i, j, kMedioAncho - 25.0f, kMedioAncho - 10.0f, 2.0f, 2.0f);
        if ((i / tramo) % 2 == 0)
            bandaCarretera(m, c, i, j, -7.0f, 7.0f, 2.0f, 2.0f);
    }
    // The verges fall from the asphalt's edge to the ground's height, 3 units under the road, at their outer edge: a
    // step at the asphalt's edge would open a slit under the road, drawn black from a camera low beside it.
    m.parte(2);
    for (int i = 0; i < n; i += tramo) {
        const int j = std::min(n, i + tramo);
        bandaCarretera(m, c, i, j, -kBordeArcen, -kMedioAncho, -3.0f, 0.0f);
        bandaCarretera(m, c, i, j, kMedioAncho, kBordeArcen, 0.0f, -3.0f);
    }
    auto malla = m.construir();
    if (!malla)
        error = m.error();
    return malla;
}

// A terrain part: the ground on one side of the road (lado 0 toward lower rows, 1 toward higher), rising away from
// the verge as its slope code says.
std::unique_ptr<CMalla3D> mallaTerreno(const Clase& c, int lado, const Suelo& suelo, std::string& error)
{
    CAutorMalla m(nombreTerreno(c, lado, suelo), CAutorMalla::Formato::Colores);
    m.parte(0);
    if (!c.curva) {
        for (int iz = 0; iz < kFilasSuelo; ++iz)
            for (int ix = 0; ix < kPasosSuelo; ++ix) {
                const auto en = [&](int jx, int jz) { return verticeSuelo(c, lado, suelo, jx, jz); };
                if (lado == 1)
                    m.cuadrilatero(en(ix, iz), en(ix + 1, iz), en(ix, iz + 1), en(ix + 1, iz + 1), kBlanco);
                else
                    m.cuadrilatero(en(ix + 1, iz), en(ix, iz), en(ix + 1, iz + 1), en(ix, iz + 1), kBlanco);
            }
    } else {
        // Inside the bend (toward lower rows): a fan from the cell's corner; outside: out to the cell's sides. Both
        // meet the verges on the verges' own chords, so that no sliver opens between them; outside, the quad over
        // the cell's far corner is split there.
        const float y = alturaLocal(c, 0) - 3.0f;
        const auto en = [&](double phi, float r) {
            return CVector3D(-kMedio + r * float(std::cos(phi)), y, -kMedio + r * float(std::sin(phi)));
        };
        const auto borde = [&](double phi) {
            const double t = std::min(20000.0 / std::max(1e-9, std::cos(phi)), 20000.0 / std::max(1e-9, std::sin(phi)));
            return en(phi, float(t));
        };
        const int n = c.puntos() - 1;
        for (int i = 0; i < n; i += kTramoCurva) {
            const int j = std::min(n, i + kTramoCurva);
            const double f0 = kPi / 2.0 * double(i) / double(n), f1 = kPi / 2.0 * double(j) / double(n);
            if (lado == 0) {
                m.cuadrilatero(en(f0, 0.0f), en(f0, kMedio - kBordeArcen), en(f1, 0.0f), en(f1, kMedio - kBordeArcen),
                    kBlanco);
                continue;
            }
            const CVector3D a = en(f0, kMedio + kBordeArcen), b = en(f1, kMedio + kBordeArcen);
            const double esquina = kPi / 4.0;
            if (f0 < esquina && esquina < f1) {
                // Where the chord crosses the diagonal to the far corner.
                const float t = (a.z - a.x) / ((b.x - a.x) - (b.z - a.z));
                const CVector3D medio(a.x + (b.x - a.x) * t, y, a.z + (b.z - a.z) * t);
                m.cuadrilatero(a, borde(f0), medio, borde(esquina), kBlanco);
                m.cuadrilatero(medio, borde(esquina), b, borde(f1), kBlanco);
            } else {
                m.cuadrilatero(a, borde(f0), b, borde(f1), kBlanco);
            }
        }
    }
    auto malla = m.construir();
    if (!malla)
        error = m.error();
    return malla;
}

const CColorVertice kTronco{0.45f, 0.3f, 0.18f}, kCopa{0.2f, 0.5f, 0.18f}, kRojo{0.8f, 0.1f, 0.1f},
    kGris{0.55f, 0.55f, 0.58f};

// The course is drawn unlit: faces are shaded by hand, as if the sun stood high over one side.
CColorVertice tono(const CColorVertice& c, float f)
{
    return {c.r * f, c.g * f, c.b * f};
}

// A box from n to x seen from outside, without its bottom (never seen), its faces shaded.
void bloque(CAutorMalla& m, const CVector3D& n, const CVector3D& x, const CColorVertice& c)
{
    m.cuadrilatero({n.x, n.y, n.z}, {x.x, n.y, n.z}, {n.x, x.y, n.z}, {x.x, x.y, n.z}, tono(c, 0.82f)); // -z
    m.cuadrilatero({x.x, n.y, x.z}, {n.x, n.y, x.z}, {x.x, x.y, x.z}, {n.x, x.y, x.z}, tono(c, 0.7f));  // +z
    m.cuadrilatero({n.x, n.y, x.z}, {n.x, n.y, n.z}, {n.x, x.y, x.z}, {n.x, x.y, n.z}, tono(c, 0.62f)); // -x
    m.cuadrilatero({x.x, n.y, n.z}, {x.x, n.y, x.z}, {x.x, x.y, n.z}, {x.x, x.y, x.z}, tono(c, 0.9f));  // +x
    m.cuadrilatero({n.x, x.y, n.z}, {x.x, x.y, n.z}, {n.x, x.y, x.z}, {x.x, x.y, x.z}, c);              // +y
}

void triangulo(CAutorMalla& m, const CVector3D& bi, const CVector3D& a, const CVector3D& bd, const CColorVertice& c)
{
    // The corners one by one, last first: a call's arguments are evaluated in an order each compiler chooses, and
    // the mesh must come out the same whichever builds it.
    const int vd = m.vertice(bd, 1, 1, c);
    const int va = m.vertice(a, 0.5f, 0, c);
    m.triangulo(m.vertice(bi, 0, 1, c), va, vd);
}

// A four-sided pyramid over the square of half side r centred at (x, y, z), its apex h above.
void piramide(CAutorMalla& m, float x, float y, float z, float r, float h, const CColorVertice& c)
{
    const CVector3D a(x, y + h, z);
    triangulo(m, {x - r, y, z - r}, a, {x + r, y, z - r}, tono(c, 0.82f));
    triangulo(m, {x + r, y, z + r}, a, {x - r, y, z + r}, tono(c, 0.7f));
    triangulo(m, {x - r, y, z + r}, a, {x - r, y, z - r}, tono(c, 0.62f));
    triangulo(m, {x + r, y, z - r}, a, {x + r, y, z + r}, tono(c, 0.95f));
}

// A house: walls from n to x and a gable roof along x rising alto over them.
void casa(CAutorMalla& m, const CVector3D& n, const CVector3D& x, float alto, const CColorVertice& pared,
    const CColorVertice& tejado)
{
    bloque(m, n, x, pared);
    const float y0 = x.y, y1 = x.y + alto, cz = (n.z + x.z) * 0.5f, v = 30.0f;
    m.cuadrilatero({n.x - v, y0, n.z - v}, {x.x + v, y0, n.z - v}, {n.x - v, y1, cz}, {x.x + v, y1, cz}, tono(tejado, 0.85f));
    m.cuadrilatero({x.x + v, y0, x.z + v}, {n.x - v, y0, x.z + v}, {x.x + v, y1, cz}, {n.x - v, y1, cz}, tono(tejado, 0.7f));
    triangulo(m, {n.x, y0, x.z}, {n.x, y1, cz}, {n.x, y0, n.z}, tono(pared, 0.62f));
    triangulo(m, {x.x, y0, n.z}, {x.x, y1, cz}, {x.x, y0, x.z}, tono(pared, 0.9f));
}

// A broadleaf tree of height h at (x, z): a trunk and a crown of two offset blocks.
void arbol(CAutorMalla& m, float x, float z, float h, const CColorVertice& copa)
{
    const float t = h * 0.05f, r = h * 0.3f;
    bloque(m, {x - t, -100, z - t}, {x + t, h * 0.4f, z + t}, kTronco);
    bloque(m, {x - r, h * 0.33f, z - r}, {x + r, h * 0.8f, z + r}, copa);
    bloque(m, {x - r * 0.7f, h * 0.75f, z - r * 0.6f}, {x + r * 0.6f, h, z + r * 0.7f}, tono(copa, 1.1f));
}

// A conifer of height h at (x, z): a short trunk under two stacked pyramids.
void conifera(CAutorMalla& m, float x, float z, float h)
{
    const CColorVertice verde{0.12f, 0.34f, 0.16f};
    const float t = h * 0.04f;
    bloque(m, {x - t, -100, z - t}, {x + t, h * 0.2f, z + t}, kTronco);
    piramide(m, x, z, h * 0.12f, h * 0.28f, h * 0.55f, verde);
    piramide(m, x, z, h * 0.45f, h * 0.2f, h * 0.55f, tono(verde, 1.1f));
}

// A standing spectator at (x, z) facing -x (the road), in one of a few shirts.
void persona(CAutorMalla& m, float x, float z, int n)
{
    static const CColorVertice camisas[] = {{0.85f, 0.15f, 0.12f}, {0.95f, 0.85f, 0.2f}, {0.15f, 0.3f, 0.8f},
        {0.95f, 0.95f, 0.95f}, {0.2f, 0.6f, 0.25f}, {0.9f, 0.5f, 0.1f}, {0.35f, 0.35f, 0.4f}};
    // Seen from the road only: the faces toward it, its sides and the top; the body in one block, shirt-coloured
    // (a crowd is many of them, and each face costs).
    const float alto = 150.0f + float((n * 37) % 35);
    const auto frente = [&m](const CVector3D& a, const CVector3D& b, const CColorVertice& c) {
        m.cuadrilatero({a.x, a.y, b.z}, {a.x, a.y, a.z}, {a.x, b.y, b.z}, {a.x, b.y, a.z}, tono(c, 0.9f)); // -x
        m.cuadrilatero({a.x, a.y, a.z}, {b.x, a.y, a.z}, {a.x, b.y, a.z}, {b.x, b.y, a.z}, tono(c, 0.75f)); // -z
        m.cuadrilatero({b.x, a.y, b.z}, {a.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}, tono(c, 0.65f)); // +z
        m.cuadrilatero({a.x, b.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, b.z}, {b.x, b.y, b.z}, c);              // +y
    };
    frente({x - 15, -50, z - 23}, {x + 15, alto * 0.84f, z + 23}, camisas[(n * 5 + n / 3) % 7]);
    // The head: its face and its top.
    const CColorVertice piel{0.85f, 0.68f, 0.55f};
    const float y0 = alto * 0.84f;
    m.cuadrilatero({x - 11, y0, z + 11}, {x - 11, y0, z - 11}, {x - 11, alto, z + 11}, {x - 11, alto, z - 11}, tono(piel, 0.9f));
    m.cuadrilatero({x - 11, alto, z - 11}, {x + 11, alto, z - 11}, {x - 11, alto, z + 11}, {x + 11, alto, z + 11}, piel);
}

// A banner's face over the road: a quad of the banner's texture, both ways round.
void carteleria(CAutorMalla& m, float ancho, float abajo, float arriba)
{
    m.cuadrilatero({-ancho, abajo, -12}, {ancho, abajo, -12}, {-ancho, arriba, -12}, {ancho, arriba, -12}, kBlanco);
    m.cuadrilatero({ancho, abajo, 12}, {-ancho, abajo, 12}, {ancho, arriba, 12}, {-ancho, arriba, 12}, kBlanco);
}

// A wall of rough rock blocks along a straight rising `subida` steps, the blocks' feet on the road's slope, seen
// from either side. The feet reach 4 m down: at a piece's end the ground under the wall may fall to a gentler
// neighbour's.
void rocas(CAutorMalla& m, int subida)
{
    const float pendiente = float(subida * kPasoSubida) / (2.0f * kMedio);
    std::uint32_t h = 2166136261u + std::uint32_t(subida);
    const auto azar = [&h](int n) {
        h = h * 1664525u + 1013904223u;
        return int((h >> 8) % std::uint32_t(n));
    };
    const CColorVertice grises[] = {{0.52f, 0.48f, 0.44f}, {0.47f, 0.45f, 0.43f}, {0.56f, 0.52f, 0.46f}};
    // Outcrops of a few blocks each, grass between them, the nearer ones lower.
    for (float z = -kMedio + 100.0f; z < kMedio - 900.0f;) {
        const int bloques = 2 + azar(3);
        for (int b = 0; b < bloques && z < kMedio - 300.0f; ++b) {
            const float x = float(azar(200)) - 100.0f; // within 3.5 m of the middle, blocks and all
            const float largo = 250.0f + float(azar(350));
            const float y = (z + largo * 0.5f) * pendiente;
            const float fondo = 100.0f + float(azar(150)), alto = 150.0f + float(azar(350)) + 120.0f * float(b % 2);
            bloque(m, {x - fondo, y - 400.0f, z}, {x + fondo, y + alto, z + largo}, grises[azar(3)]);
            if (azar(3) == 0)
                bloque(m, {x - fondo * 0.5f, y + alto, z + largo * 0.2f},
                    {x + fondo * 0.4f, y + alto + 150.0f, z + largo * 0.7f}, tono(grises[azar(3)], 1.08f));
            z += largo - 60.0f;
        }
        z += 300.0f + float(azar(900));
    }
}

// A crash barrier along a straight rising `subida` steps: a rail on posts, in lengths that follow the slope.
void vallas(CAutorMalla& m, int subida)
{
    const float pendiente = float(subida * kPasoSubida) / (2.0f * kMedio);
    const CColorVertice acero{0.72f, 0.74f, 0.78f};
    constexpr float kTramo = 1000.0f;
    for (float z = -kMedio; z < kMedio - 1.0f; z += kTramo) {
        const float y0 = z * pendiente, y1 = (z + kTramo) * pendiente;
        // The rail: two faces and a top, sloping with the road.
        m.cuadrilatero({-8, y0 + 45, z}, {-8, y1 + 45, z + kTramo}, {-8, y0 + 75, z}, {-8, y1 + 75, z + kTramo},
            tono(acero, 0.9f));
        m.cuadrilatero({8, y1 + 45, z + kTramo}, {8, y0 + 45, z}, {8, y1 + 75, z + kTramo}, {8, y0 + 75, z},
            tono(acero, 0.7f));
        m.cuadrilatero({-8, y0 + 75, z}, {8, y0 + 75, z}, {-8, y1 + 75, z + kTramo}, {8, y1 + 75, z + kTramo}, acero);
        for (float p = 0.0f; p < kTramo; p += 1000.0f) {
            const float y = (z + p) * pendiente;
            bloque(m, {-6, y - 60, z + p - 6}, {6, y + 70, z + p + 6}, {0.4f, 0.4f, 0.42f});
        }
    }
}

std::unique_ptr<CMalla3D> mallaObjeto(int objeto, std::string& error)
{
    const bool valla = objeto >= kVallas && objeto < kRocas, roca = objeto >= kRocas;
    char nombre[32];
    std::snprintf(nombre, sizeof nombre, "%s", objeto < O_NUM ? kNombresObjeto[objeto] : "");
    if (valla || roca)
        std::snprintf(nombre, sizeof nombre, "%s_S%02d", valla ? "VALLAS" : "ROCAS", objeto % 100);
    CAutorMalla m(nombre, CAutorMalla::Formato::Colores);
    m.parte(0);
    if (valla) {
        vallas(m, objeto - kVallas);
    } else if (roca) {
        rocas(m, objeto - kRocas);
    }
    switch (valla || roca ? 0 : objeto) {
    case O_ARBOL:
        arbol(m, 0, 0, 900, kCopa);
        break;
    case O_CONIFERA:
        conifera(m, 0, 0, 1400);
        break;
    case O_ARBOLEDA:
        arbol(m, -300, -500, 1000, kCopa);
        arbol(m, 400, 200, 750, {0.28f, 0.52f, 0.2f});
        arbol(m, -200, 700, 1150, {0.18f, 0.44f, 0.15f});
        arbol(m, 600, -900, 650, {0.3f, 0.55f, 0.16f});
        break;
    case O_PINAR:
        conifera(m, 0, 0, 1500);
        conifera(m, 500, -600, 1100);
        conifera(m, -400, 500, 1300);
        conifera(m, 700, 600, 900);
        conifera(m, -600, -700, 1200);
        break;
    case O_ALAMOS:
        // Poplars in a row along the road: tall and narrow.
        for (int k = 0; k < 5; ++k) {
            const float z = -1200.0f + 600.0f * float(k), h = 1500.0f + float((k * 53) % 300);
            bloque(m, {-25, -100, z - 25}, {25, 300, z + 25}, kTronco);
            bloque(m, {-110, 250, z - 110}, {110, h, z + 110}, {0.25f, 0.48f, 0.16f});
            bloque(m, {-70, h, z - 70}, {70, h + 200, z + 70}, {0.28f, 0.52f, 0.18f});
        }
        break;
    case O_SETO:
        bloque(m, {-80, -50, -1500}, {80, 160, 1500}, {0.2f, 0.4f, 0.15f});
        break;
    case O_TRIGAL:
    case O_ARADO: {
        // A field in strips across the road, just above the ground.
        const CColorVertice a = objeto == O_TRIGAL ? CColorVertice{0.82f, 0.72f, 0.3f} : CColorVertice{0.45f, 0.33f, 0.2f};
        const CColorVertice b = objeto == O_TRIGAL ? CColorVertice{0.72f, 0.66f, 0.28f} : CColorVertice{0.38f, 0.28f, 0.17f};
        for (int k = 0; k < 8; ++k) {
            const float z0 = -2000.0f + 500.0f * float(k);
            m.cuadrilatero({-1500, 8, z0}, {1500, 8, z0}, {-1500, 8, z0 + 500}, {1500, 8, z0 + 500}, k % 2 ? a : b);
        }
        break;
    }
    case O_CASAS:
        casa(m, {-400, -150, -1200}, {400, 550, -450}, 350, {0.92f, 0.86f, 0.72f}, {0.7f, 0.25f, 0.15f});
        casa(m, {-350, -150, -250}, {350, 650, 450}, 300, {0.85f, 0.8f, 0.78f}, {0.55f, 0.2f, 0.14f});
        casa(m, {-450, -150, 650}, {450, 500, 1300}, 380, {0.95f, 0.9f, 0.8f}, {0.65f, 0.3f, 0.18f});
        break;
    case O_IGLESIA:
        casa(m, {-400, -150, -1300}, {400, 550, -600}, 350, {0.9f, 0.84f, 0.7f}, {0.68f, 0.26f, 0.16f});
        // The church: a nave and a tower with a spire.
        casa(m, {-500, -150, -300}, {500, 800, 700}, 400, {0.82f, 0.78f, 0.7f}, {0.45f, 0.2f, 0.15f});
        bloque(m, {-200, -150, 750}, {200, 2000, 1150}, {0.8f, 0.76f, 0.68f});
        piramide(m, 0, 2000, 950, 230, 700, {0.35f, 0.35f, 0.4f});
        break;
    case O_EDIFICIO:
        casa(m, {-400, -150, -1300}, {400, 600, -500}, 330, {0.93f, 0.88f, 0.76f}, {0.62f, 0.24f, 0.15f});
        // A block of flats, its floors marked by bands.
        bloque(m, {-600, -150, -200}, {600, 2400, 1200}, {0.78f, 0.76f, 0.72f});
        for (int k = 1; k < 8; ++k)
            bloque(m, {-610, 300.0f * float(k) - 10.0f, -210}, {610, 300.0f * float(k) + 20.0f, 1210},
                {0.45f, 0.5f, 0.58f});
        break;
    case O_POSTES:
        m.caja(CVector3D(-12, 0, -12), CVector3D(12, 110, 12), kBlanco);
        m.caja(CVector3D(-13, 110, -13), CVector3D(13, 130, 13), kRojo);
        break;
    case O_METAFINAL:
    case O_SALIDA: {
        // An arch over the road: its face (the texture) first, then the pillars, the beam and, at the finish, the
        // line across the road in squares.
        const bool meta = objeto == O_METAFINAL;
        carteleria(m, 720, 560, 700);
        m.parte(1);
        const CColorVertice pilar = meta ? kGris : CColorVertice{0.15f, 0.3f, 0.7f};
        bloque(m, {-780, -50, -40}, {-720, 720, 40}, pilar);
        bloque(m, {720, -50, -40}, {780, 720, 40}, pilar);
        bloque(m, {-780, 700, -25}, {780, 740, 25}, tono(pilar, 0.8f));
        if (meta)
            for (int k = 0; k < 20; ++k)
                for (int f = 0; f < 2; ++f) {
                    const float x0 = -300.0f + 30.0f * float(k), z0 = -30.0f + 30.0f * float(f);
                    const CColorVertice c = (k + f) % 2 ? CColorVertice{0.05f, 0.05f, 0.05f} : kBlanco;
                    m.cuadrilatero({x0, 4, z0}, {x0 + 30, 4, z0}, {x0, 4, z0 + 30}, {x0 + 30, 4, z0 + 30}, c);
                }
        break;
    }
    case O_PANCARTA:
        // A banner on two poles beyond the verges: the face (the texture each banner gives) and its frame.
        carteleria(m, 700, 560, 680);
        m.parte(1);
        bloque(m, {-760, -50, -15}, {-730, 700, 15}, kGris);
        bloque(m, {730, -50, -15}, {760, 700, 15}, kGris);
        break;
    case O_CARTEL: {
        m.caja(CVector3D(-270, 0, -10), CVector3D(-250, 120, 10), kGris);
        m.caja(CVector3D(250, 0, -10), CVector3D(270, 120, 10), kGris);
        // The advert's face, both ways round, in a part of its own.
        m.parte(1);
        const CVector3D a(-300, 120, -12), b(300, 120, -12), c(-300, 420, -12), d(300, 420, -12);
        m.cuadrilatero(a, b, c, d, kBlanco);
        const CVector3D e(300, 120, 12), f(-300, 120, 12), g(300, 420, 12), h(-300, 420, 12);
        m.cuadrilatero(e, f, g, h, kBlanco);
        break;
    }
    case O_PUBLICO: {
        // A crowd two deep behind a barrier 40 m long (the road toward -x); the barrier's boards show the adverts.
        for (int k = 0; k < 40; ++k) {
            const float z = -1950.0f + 100.0f * float(k) + float((k * 29) % 30);
            persona(m, 60.0f + float((k * 13) % 25), z, k);
            if (k % 3 != 1)
                persona(m, 140.0f + float((k * 7) % 30), z + 45.0f, k + 11);
        }
        bloque(m, {-30, -50, -2000}, {-20, 100, 2000}, kGris);
        m.parte(1);
        for (int k = 0; k < 10; ++k) {
            const float z0 = -2000.0f + 400.0f * float(k);
            m.cuadrilatero({-32, 5, z0 + 395}, {-32, 5, z0 + 5}, {-32, 95, z0 + 395}, {-32, 95, z0 + 5}, kBlanco);
        }
        break;
    }
    case O_ESPECTADORES:
        persona(m, 0, 0, 1);
        persona(m, 40, 90, 2);
        persona(m, 90, -250, 4);
        persona(m, 250, 500, 6);
        persona(m, 180, -700, 3);
        break;
    default:
        break;
    }
    auto malla = m.construir();
    if (!malla)
        error = m.error();
    return malla;
}

// The sky: a hemisphere of radius 200000 seen from inside, pale at the horizon and deep blue overhead, reaching a
// little below the horizon so that no gap shows under it.
std::unique_ptr<CMalla3D> mallaCielo(std::string& error)
{
    CAutorMalla m("cielo", CAutorMalla::Formato::Colores);
    m.parte(0);
    const float radio = 200000.0f;
    const int anillos = 8, sectores = 24;
    const auto color = [](double elevacion) {
        const float t = float(std::clamp(elevacion / (kPi / 2.0), 0.0, 1.0));
        return CColorVertice{0.78f - 0.5f * t, 0.86f - 0.36f * t, 0.96f - 0.1f * t};
    };
    const auto en = [&](double elevacion, double acimut) {
        return CVector3D(radio * float(std::cos(elevacion) * std::cos(acimut)), radio * float(std::sin(elevacion)),
            radio * float(std::cos(elevacion) * std::sin(acimut)));
    };
    for (int a = 0; a < anillos; ++a) {
        const double e0 = -0.15 + (kPi / 2.0 + 0.15) * a / anillos, e1 = -0.15 + (kPi / 2.0 + 0.15) * (a + 1) / anillos;
        for (int s = 0; s < sectores; ++s) {
            const double a0 = 2.0 * kPi * s / sectores, a1 = 2.0 * kPi * (s + 1) / sectores;
            const int v0 = m.vertice(en(e0, a0), 0, 0, color(e0)), v1 = m.vertice(en(e0, a1), 0, 0, color(e0));
            const int v2 = m.vertice(en(e1, a0), 0, 0, color(e1)), v3 = m.vertice(en(e1, a1), 0, 0, color(e1));
            // Both windings: drawn from inside whichever way the device culls.
            m.triangulo(v0, v2, v1);
            m.triangulo(v1, v2, v3);
            m.triangulo(v0, v1, v2);
            m.triangulo(v1, v3, v2);
        }
    }
    auto malla = m.construir();
    if (!malla)
        error = m.error();
    return malla;
}

bool escribirGeometria(const std::string& ruta, std::unique_ptr<CMalla3D> malla, const std::vector<const char*>& texturas)
{
    if (!malla)
        return false;
    CAutorNodo nodo;
    nodo.agregar(std::move(malla));
    for (std::size_t i = 0; i < texturas.size(); ++i)
        nodo.material(std::int32_t(i), texturas[i]);
    return nodo.escribirFichero(ruta.c_str());
}

// Textures: value noise over a base colour, tiled (the noise wraps at the texture's side).
std::uint32_t ruido(std::uint32_t x, std::uint32_t y, std::uint32_t semilla)
{
    std::uint32_t h = x * 374761393u + y * 668265263u + semilla * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// The banners' letters, 5 x 7, a row of five bits a line from the top.
bool tinta(char letra, int columna, int fila)
{
    static const std::map<char, std::array<std::uint8_t, 7>> kLetras = {
        {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}}, {'5', {31, 16, 30, 1, 1, 17, 14}},
        {'A', {14, 17, 17, 31, 17, 17, 17}}, {'F', {31, 16, 16, 30, 16, 16, 16}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
        {'I', {14, 4, 4, 4, 4, 4, 14}}, {'K', {17, 18, 20, 24, 20, 18, 17}}, {'M', {17, 27, 21, 21, 17, 17, 17}},
        {'N', {17, 25, 21, 19, 17, 17, 17}}, {'P', {30, 17, 17, 30, 16, 16, 16}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
        {'S', {15, 16, 16, 14, 1, 1, 30}}, {'T', {31, 4, 4, 4, 4, 4, 4}}};
    const auto it = kLetras.find(letra);
    return it != kLetras.end() && columna >= 0 && columna < 5 && fila >= 0 && fila < 7 &&
        (it->second[std::size_t(fila)] >> (4 - columna) & 1) != 0;
}

// A banner's face at (u, v) in 0..1, for a banner about ten times as wide as it is high: a field, and the text in
// the middle with its letters square on the banner.
std::uint32_t colorPancarta(int cual, double u, double v)
{
    struct Diseno {
        const char* texto;
        std::uint32_t fondo, letra;
    };
    static const Diseno kDisenos[] = {{"5 KM", 0xF4F4F4, 0x1A3C9A}, {"1 KM", 0xD01818, 0xFFFFFF},
        {"500 M", 0xF4F4F4, 0x1A3C9A}, {"SPRINT", 0x1E8C3A, 0xFFFFFF}, {"", 0xFFFFFF, 0xD01818},
        {"START", 0x1A3C9A, 0xFFFFFF}, {"FINISH", 0x1A3C9A, 0xFFFFFF}};
    const Diseno& d = kDisenos[cual - 100];
    if (cual == 104) {
        // The climbs' banner: red dots on white.
        const double x = std::fmod(u * 40.0, 1.0) - 0.5, y = std::fmod(v * 4.0, 1.0) - 0.5;
        return x * x + y * y < 0.09 ? d.letra : d.fondo;
    }
    if (cual == 101 && v > 0.15 && v < 0.85) {
        // The flamme rouge: a triangle pointing down, either side of the text.
        const double w = std::fabs(u - 0.5);
        if (w > 0.3 && w < 0.42 && std::fabs(w - 0.36) < (0.85 - v) * 0.1)
            return 0x101010;
    }
    // Cells of a letter: a banner's height holds 9 rows of cells; letters 5 cells and a space wide.
    const int n = int(std::strlen(d.texto));
    const double celda = 1.0 / 9.0, ancho = celda / 10.0; // a cell in u on a banner ten times wider than high
    const double x0 = 0.5 - n * 6 * ancho / 2.0;
    const int columna = int(std::floor((u - x0) / ancho)), fila = int(std::floor(v / celda)) - 1;
    if (columna >= 0 && columna < n * 6 && tinta(d.texto[columna / 6], columna % 6, fila))
        return d.letra;
    if (cual == 106 && (v < 0.1 || v > 0.9))
        return ((int(u * 80.0) + (v < 0.1 ? 0 : 1)) % 2) ? 0x101010 : 0xFFFFFF;
    return d.fondo;
}

bool escribirTextura(const std::string& ruta, int lado, int cual)
{
    if (cual >= 100)
        return escribirTGA(ruta, lado, lado, [&](int x, int y) {
            return 0xFF000000u | colorPancarta(cual, (x + 0.5) / lado, (y + 0.5) / lado);
        });
    return escribirTGA(ruta, lado, lado, [&](int x, int y) {
        // Noise on a 64-cell lattice whatever the size, so that the three sizes show one picture.
        const int gx = x * 64 / lado, gy = y * 64 / lado;
        const int v = int(ruido(std::uint32_t(gx), std::uint32_t(gy), std::uint32_t(cual)) % 41) - 20;
        int r = 128, g = 128, b = 128;
        const double u = (x + 0.5) / lado, w = (y + 0.5) / lado;
        switch (cual) {
        case 0:
            r = g = b = 78 + v;
            break; // asphalt
        case 1:
            r = 150 + v;
            g = 135 + v;
            b = 100 + v;
            break; // gravel verge
        case 2:
            r = 70 + v;
            g = 130 + v;
            b = 55 + v / 2;
            break; // grass
        case 3:
            r = 120 + v;
            g = 112 + v;
            b = 104 + v;
            break; // rock
        case 4:
            r = g = b = 245;
            break; // paint
        default: {
            // Adverts: a coloured field, a band and a disc, each its own colours.
            const int k = cual - 5;
            const std::uint32_t fondos[] = {0xD02020, 0x2050C0, 0xF0C020};
            const std::uint32_t figuras[] = {0xFFFFFF, 0xF0F040, 0x202020};
            std::uint32_t col = fondos[k];
            if (w > 0.62 && w < 0.8)
                col = figuras[k];
            if ((u - 0.3) * (u - 0.3) + (w - 0.35) * (w - 0.35) < 0.04)
                col = figuras[(k + 1) % 3];
            r = int(col >> 16) & 255;
            g = int(col >> 8) & 255;
            b = int(col) & 255;
        }
        }
        const auto c8 = [](int n) { return std::uint32_t(std::clamp(n, 0, 255)); };
        return 0xFF000000u | c8(r) << 16 | c8(g) << 8 | c8(b);
    });
}

// ---- the layout of a course ----

// Headings in quarter turns: 0 +z, 1 +x, 2 -z, 3 -x.
constexpr int kDx[4] = {0, 1, 0, -1};
constexpr int kDz[4] = {1, 0, -1, 0};

int divSuelo(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Steepest gradient (%) of the profile between two metres.
double pendienteMaxima(const CEtapa& e, double desde, double hasta)
{
    double maxima = 0.0;
    for (int i = 0; i < e.numTramos(); ++i) {
        const CEventoRecorrido& t = *e.getTramo(i);
        int a = 0, b = 0;
        t.getAlturas(&a, &b);
        if (t.getFin() <= desde || t.getInicio() >= hasta || t.getFin() <= t.getInicio())
            continue;
        maxima = std::max(maxima, std::fabs(double(b - a)) / double(t.getFin() - t.getInicio()) * 100.0);
    }
    return maxima;
}

bool rutaValida(const CEtapa& e, std::string& error)
{
    if (e.numTramos() == 0) {
        error = "the stage has no route events";
        return false;
    }
    for (int i = 0; i < e.numTramos(); ++i) {
        const CEventoRecorrido& t = *e.getTramo(i);
        const int esperado = i == 0 ? 0 : e.getTramo(i - 1)->getFin();
        if (t.getInicio() != esperado || t.getFin() <= t.getInicio()) {
            error = "route event " + std::to_string(i + 1) + " (" + t.textoNombre() +
                ") does not start where the one before ends";
            return false;
        }
    }
    if (e.getTramo(e.numTramos() - 1)->getTipo() != EV_MFIN) {
        error = "the route events do not end in the finish";
        return false;
    }
    return true;
}

} // namespace

double alturaPerfil(const CEtapa& e, double metro)
{
    if (e.numTramos() == 0)
        return 0.0;
    int a = 0, b = 0;
    e.getTramo(0)->getAlturas(&a, nullptr);
    if (metro <= e.getTramo(0)->getInicio())
        return a;
    for (int i = 0; i < e.numTramos(); ++i) {
        const CEventoRecorrido& t = *e.getTramo(i);
        t.getAlturas(&a, &b);
        if (metro <= t.getFin() && t.getFin() > t.getInicio())
            return a + (b - a) * (metro - t.getInicio()) / double(t.getFin() - t.getInicio());
    }
    e.getTramo(e.numTramos() - 1)->getAlturas(nullptr, &b);
    return b;
}

namespace {

// One laid piece with what the objects and checkpoints need.
struct PiezaTrazada {
    Clase clase;
    bool invertida = false;
    int primerPunto = 0; // course point of its first road point
    int pendiente = P_LLANO;
    Suelo suelos[2]; // the ground on either side: its slope code, and the codes at its ends
};

// Where a course point lies on the pieces: the piece and the point along its road as run.
std::pair<int, int> piezaDePunto(const std::vector<PiezaTrazada>& t, int punto)
{
    int k = 0;
    while (k + 1 < int(t.size()) && t[std::size_t(k) + 1].primerPunto <= punto)
        ++k;
    return {k, std::min(punto - t[std::size_t(k)].primerPunto, t[std::size_t(k)].clase.puntos() - 1)};
}

// Places an object beside (or over) the road at a course point, across the road by lateral (in the piece's own
// frame), turned with the road: its own x axis lies across the road (the gantry spans it, a billboard faces the riders
// coming), half a turn more when told. It stands at the road's height, or on the ground of its side when told.
void ponerObjeto(RecorridoFichero& r, const std::vector<PiezaTrazada>& t, int punto, int objeto, float lateral,
    int textura = T_MARCAS, bool alSuelo = false, bool mediaVuelta = false)
{
    const auto [k, q] = piezaDePunto(t, punto);
    const PiezaTrazada& p = t[std::size_t(k)];
    RecorridoFichero::Pieza& pieza = r.piezas[std::size_t(k)];
    const int i = p.invertida ? p.clase.puntos() - 1 - q : q;
    const PuntoLocal l = puntoLocal(p.clase, i);
    float y = l.centro.y;
    const int lado = lateral > 0.0f ? 1 : 0;
    if (alSuelo && !p.clase.curva && !p.suelos[lado].uniforme())
        y = alturaSuelo(p.clase, lado, p.suelos[lado], std::fabs(lateral), l.centro.z);
    else if (alSuelo)
        y += (p.clase.curva ? 0.0f : subidaTalud(p.suelos[lado].pendiente, std::fabs(lateral))) - 3.0f;
    const CVector3D local(l.centro.x + l.lado.x * lateral, y, l.centro.z + l.lado.z * lateral);
    const double a = double(pieza.angulo) * kPi / 180.0;
    RecorridoFichero::Objeto o;
    o.id = objeto;
    o.posicion = CVector3D(float(local.z * std::sin(a) + local.x * std::cos(a)), local.y,
        float(local.z * std::cos(a) - local.x * std::sin(a)));
    o.rotacion = CVector3D(0.0f,
        std::fmod(float(l.rumbo * 180.0 / kPi) + pieza.angulo + (mediaVuelta ? 180.0f : 0.0f) + 720.0f, 360.0f), 0.0f);
    o.texturas = {textura};
    pieza.objetos.push_back(std::move(o));
}

// The stage's own dice: every course is dressed from a seed of its own file name, the same on every run.
struct DadosRecorrido {
    std::uint32_t estado;
    explicit DadosRecorrido(const std::string& semilla)
    {
        estado = 2166136261u;
        for (unsigned char c : semilla)
            estado = (estado ^ c) * 16777619u;
    }
    int entre(int a, int b) // a..b
    {
        estado = estado * 1664525u + 1013904223u;
        return a + int((estado >> 8) % std::uint32_t(b - a + 1));
    }
    bool moneda(int porCiento) { return entre(0, 99) < porCiento; }
};

// The scenery along the road and the race's furniture at the checkpoints.
void vestirRecorrido(const CEtapa& etapa, RecorridoFichero& r, const std::vector<PiezaTrazada>& t)
{
    DadosRecorrido d(etapa.textoSimulador() + "/" + std::to_string(etapa.getLongitud()));
    const bool montana = etapa.getTipo() == int(TipoEtapa::MONTANA);
    const int longitud = etapa.getLongitud();
    const int ultimo = t.back().primerPunto + t.back().clase.puntos() - 1;

    // The towns the road passes: the start, the places the route events name (not a climb or its descent), every
    // intermediate sprint and the finish; each is a village of a few houses, the start's and finish's larger.
    struct Pueblo {
        double metro;
        double antes, despues; // how far the houses reach either way
    };
    std::vector<Pueblo> pueblos{{0.0, 500.0, 300.0}};
    for (int i = 0; i < etapa.numTramos(); ++i) {
        const CEventoRecorrido& e = *etapa.getTramo(i);
        const std::string nombre = e.textoNombre();
        if (e.getTipo() == EV_MVOL)
            pueblos.push_back({double(e.getFin()), 300.0, 250.0});
        else if (i > 0 && e.getTipo() == EV_NULL && nombre.rfind("Descent", 0) != 0 &&
            pendienteMaxima(etapa, e.getInicio() - 300.0, e.getInicio() + 300.0) < 4.0)
            pueblos.push_back({double(e.getInicio()), 250.0, 250.0});
    }
    pueblos.push_back({double(longitud), 600.0, 400.0});
    const auto puebloEn = [&](double metro) -> const Pueblo* {
        for (const Pueblo& p : pueblos)
            if (metro >= p.metro - p.antes && metro <= p.metro + p.despues)
                return &p;
        return nullptr;
    };

    for (int k = 0; k < int(t.size()); ++k) {
        const PiezaTrazada& p = t[std::size_t(k)];
        const int inicio = p.primerPunto;
        const double metro = (inicio + p.clase.puntos() / 2 - kPuntosAntesSalida) / 2.0;
        if (inicio + p.clase.puntos() / 2 > ultimo)
            break;
        if (p.clase.curva) {
            // A tree or two outside the bend.
            if (d.moneda(60)) {
                const float lateral = float(d.entre(2500, 4500));
                ponerObjeto(r, t, inicio + d.entre(60, 250), montana ? O_PINAR : O_ARBOLEDA, lateral, T_MARCAS, true);
            }
            continue;
        }
        const double grado = double(p.clase.subida) * kPasoSubida / 200.0; // % over the straight
        const bool bajada = p.invertida && p.clase.subida > 0;
        // A point along the straight, away from its ends so that nothing reaches the next cell.
        const auto enRecta = [&](int desde, int hasta) { return inicio + d.entre(desde, hasta); };
        // An object at a point drawn along the straight, drawn after its side and kind: the draws one by one, in the
        // order the courses were first made with (a call's arguments are evaluated in an order each compiler
        // chooses, and the courses must come out the same whichever builds them).
        const auto aLoLargo = [&](int desde, int hasta, int objeto, float lateral) {
            ponerObjeto(r, t, enRecta(desde, hasta), objeto, lateral, T_MARCAS, true);
        };
        // A field of wheat or ploughed land, its kind drawn after its distance across the road.
        const auto campo = [&](int desde, int hasta, float lateral) {
            aLoLargo(desde, hasta, d.moneda(50) ? O_TRIGAL : O_ARADO, lateral);
        };
        // A side: the distance across the road, then whether it is the right or the left.
        const auto aUnLado = [&](int desde, int hasta) {
            const float lateral = float(d.entre(desde, hasta));
            return lateral * (d.moneda(50) ? 1.0f : -1.0f);
        };
        if (const Pueblo* pueblo = puebloEn(metro)) {
            // Houses on both sides, facing the road; the piece nearest the town's middle has its church or its
            // block of flats.
            const bool centro = std::fabs(metro - pueblo->metro) < 100.0;
            for (int lado = 0; lado < 2; ++lado)
                for (int hueco = 0; hueco < 3; ++hueco) {
                    int objeto = O_CASAS;
                    if (centro && hueco == 1)
                        objeto = lado == 0 ? O_IGLESIA : (d.moneda(50) ? O_EDIFICIO : O_CASAS);
                    else if (d.moneda(15))
                        continue;
                    const float lateral = float(d.entre(1600, 2000)) * (lado ? 1.0f : -1.0f);
                    ponerObjeto(r, t, inicio + 70 + 130 * hueco + d.entre(-10, 10), objeto, lateral, T_MARCAS, true,
                        lado == 0);
                }
            continue;
        }
        if (grado >= 2.0) {
            // A climb or a descent: rock on the mountain side, conifers on the slopes, crash barriers on the
            // valley side going down, rock on both sides where it is steep, spectators on the steep ramps.
            ponerObjeto(r, t, inicio + 200, kRocas + p.clase.subida, -float(d.entre(1100, 1300)), T_MARCAS, true);
            if (bajada && grado >= 3.0)
                ponerObjeto(r, t, inicio + 200, kVallas + p.clase.subida, 780.0f, T_MARCAS, false);
            else if (p.pendiente == P_ESCARPADO && d.moneda(40))
                ponerObjeto(r, t, inicio + 200, kRocas + p.clase.subida, float(d.entre(1100, 1400)), T_MARCAS, true);
            aLoLargo(60, 340, O_PINAR, float(d.entre(2500, 5500)));
            if (d.moneda(60))
                aLoLargo(60, 340, O_PINAR, -float(d.entre(3000, 6500)));
            if (!bajada && grado >= 4.0 && d.moneda(70))
                aLoLargo(60, 340, O_ESPECTADORES, float(d.entre(850, 1000)));
            continue;
        }
        if (montana) {
            // High ground between the climbs: conifers, a few broadleaves.
            float lateral = aUnLado(1500, 4500);
            aLoLargo(50, 180, d.moneda(70) ? O_PINAR : O_ARBOLEDA, lateral);
            lateral = aUnLado(1200, 5000);
            aLoLargo(220, 350, d.moneda(60) ? O_CONIFERA : O_PINAR, lateral);
            if (d.moneda(40))
                aLoLargo(60, 340, O_ARBOL, aUnLado(1300, 3000));
            continue;
        }
        // Open country: fields behind hedges or rows of poplars, copses and lone trees.
        for (int lado = 0; lado < 2; ++lado) {
            const float signo = lado ? 1.0f : -1.0f;
            const bool llano = p.suelos[lado].pendiente == P_LLANO;
            switch (d.entre(0, 5)) {
            case 0:
            case 1:
                aLoLargo(80, 140, O_ALAMOS, signo * float(d.entre(1200, 1500)));
                aLoLargo(260, 320, O_ALAMOS, signo * float(d.entre(1200, 1500)));
                if (llano)
                    campo(150, 250, signo * float(d.entre(3200, 4500)));
                break;
            case 2:
                aLoLargo(100, 300, O_SETO, signo * float(d.entre(1000, 1200)));
                if (llano)
                    campo(150, 250, signo * float(d.entre(2800, 4000)));
                break;
            case 3:
                aLoLargo(60, 340, O_ARBOLEDA, signo * float(d.entre(1800, 5000)));
                break;
            case 4:
                aLoLargo(60, 200, O_ARBOL, signo * float(d.entre(1200, 3000)));
                aLoLargo(200, 340, O_ARBOL, signo * float(d.entre(1200, 3000)));
                break;
            default:
                if (llano)
                    campo(120, 280, signo * float(d.entre(2000, 4000)));
                break;
            }
        }
    }

    // The race's furniture: the arches, the banners, crowds behind barriers in the last kilometre and at the
    // summits, posts at the distance marks, adverts.
    const auto publico = [&](int punto, int lado) {
        ponerObjeto(r, t, std::clamp(punto, 0, ultimo), O_PUBLICO, lado ? 930.0f : -930.0f, T_MARCAS, true, lado == 0);
    };
    for (const MetaEtapa& m : metasDeEtapa(etapa)) {
        const int global = kPuntosAntesSalida + m.punto;
        if (m.tipo >= KILOMETRO_1 && m.tipo <= KILOMETROS_20)
            ponerObjeto(r, t, global, O_POSTES, 900.0f);
        switch (m.tipo) {
        case SALIDA:
            // No crowd here: the first seconds of every stage are drawn with the start in view.
            ponerObjeto(r, t, global, O_SALIDA, 0.0f, T_PANCARTA_SALIDA);
            break;
        case LLEGADA:
            ponerObjeto(r, t, global, O_METAFINAL, 0.0f, T_PANCARTA_META);
            ponerObjeto(r, t, std::max(0, global - 200), O_CARTEL, -1100.0f);
            // Crowds all along the last 300 m and past the line, every other length before.
            for (int punto = global - 2000 + 40; punto < global + 200; punto += 80)
                if (punto >= global - 600 || ((punto - global) / 80) % 2 == 0)
                    for (int lado = 0; lado < 2; ++lado)
                        publico(punto, lado);
            if (global - 1000 >= 0)
                ponerObjeto(r, t, global - 1000, O_PANCARTA, 0.0f, T_PANCARTA_500M);
            break;
        case KILOMETRO_1:
            ponerObjeto(r, t, global, O_PANCARTA, 0.0f, T_PANCARTA_1KM);
            break;
        case KILOMETROS_5:
            ponerObjeto(r, t, global, O_PANCARTA, 0.0f, T_PANCARTA_5KM);
            break;
        case SPRINT_ESPECIAL:
            ponerObjeto(r, t, global, O_PANCARTA, 0.0f, T_PANCARTA_SPRINT);
            ponerObjeto(r, t, std::max(0, global - 200), O_CARTEL, -1100.0f);
            for (int lado = 0; lado < 2; ++lado)
                publico(global - 40, lado);
            break;
        case PUERTO_CATEGORIA_ESPECIAL:
        case PUERTO_DE_PRIMERA:
        case PUERTO_DE_SEGUNDA:
        case PUERTO_DE_TERCERA:
        case PUERTO_DE_CUARTA:
            ponerObjeto(r, t, global, O_PANCARTA, 0.0f, T_PANCARTA_PUERTO);
            for (int lado = 0; lado < 2; ++lado) {
                publico(global - 120, lado);
                publico(global - 40, lado);
            }
            break;
        default:
            break;
        }
    }
}

} // namespace

bool planificarRecorrido(const CEtapa& etapa, RecorridoFichero& r, std::string& error)
{
    if (!rutaValida(etapa, error))
        return false;
    const int longitud = etapa.getLongitud();
    const int llegada = kPuntosAntesSalida + 2 * longitud;
    const auto metroDe = [](int punto) { return (punto - kPuntosAntesSalida) / 2.0; };
    // How steep the profile is where a U-turn's two bends would stand, about 960 m apart (a bend, two straights).
    const auto coste = [&](double metro) {
        return std::max(pendienteMaxima(etapa, metro - 250.0, metro + 400.0),
            pendienteMaxima(etapa, metro + 710.0, metro + 1360.0));
    };
    // Whether a row's next piece, at x heading rumbo from a course point, is the first bend of a U-turn: at the
    // last place in the row where the bends stand on a gentle profile; when none is left, at the last of the
    // gentlest places left; at the row's end at the latest.
    const auto girarFila = [&](int x, int rumbo, int punto) {
        const int quedan = kDx[rumbo] > 0 ? kMaxCeldaRecorrido - x : x + kMaxCeldaRecorrido;
        if (quedan == 0)
            return true;
        if (punto < kPuntosAntesSalida)
            return false;
        const double metro = metroDe(punto);
        double minimo = 1e9;
        for (int j = 1; j <= quedan; ++j) {
            minimo = std::min(minimo, coste(metro + 200.0 * j));
            if (minimo <= kPendienteCurva)
                return false;
        }
        const double aqui = coste(metro);
        return aqui <= kPendienteCurva || aqui < minimo;
    };

    // The road's plan: rows along x joined by U-turns (a bend, two straights toward +z, a bend), which leave rows
    // three cells apart, so that no piece of one row is a neighbour of a piece of another.
    struct Paso {
        int x = 0, z = 0;
        int entrada = 0, salida = 0; // headings in quarter turns
        bool curva = false;
        int punto = 0;
    };
    std::vector<Paso> pasos;
    {
        int x = -kMaxCeldaRecorrido, z = -kMaxCeldaRecorrido, rumbo = 1, punto = 0;
        int giro = 0; // pieces of a U-turn laid: 0 none; 1 first bend; 2, 3 the straights between
        while (punto < llegada + kMinPuntosTrasMeta) {
            if (std::abs(x) > kMaxCeldaRecorrido || std::abs(z) > kMaxCeldaRecorrido) {
                error = "the course does not fit the grid";
                return false;
            }
            Paso p{x, z, rumbo, rumbo, false, punto};
            if (giro == 1 || giro == 2) {
                ++giro;
            } else if (giro == 3) {
                p.curva = true;
                p.salida = x > 0 ? 3 : 1;
                giro = 0;
            } else if (girarFila(x, rumbo, punto)) {
                p.curva = true;
                p.salida = 0;
                giro = 1;
            }
            pasos.push_back(p);
            punto += p.curva ? kPuntosCurva : kPuntosRecta;
            rumbo = p.salida;
            x += kDx[rumbo];
            z += kDz[rumbo];
        }
    }

    // Heights at the pieces' ends, in steps of kPasoSubida: the path that strays least from the profile at its
    // worst (then in all, squared), found over a band of heights around the profile; bends are flat.
    const int n = int(pasos.size());
    constexpr int kBanda = 8;
    const auto objetivo = [&](int punto) { return alturaPerfil(etapa, metroDe(punto)) * 100.0 / kPasoSubida; };
    std::vector<int> base(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i)
        base[std::size_t(i)] = int(std::lround(
            objetivo(i < n ? pasos[std::size_t(i)].punto : pasos.back().punto + kPuntosRecta - 1)));
    constexpr int kAncho = 2 * kBanda + 1;
    struct Coste {
        double peor = 1e18, suma = 1e18;
        int previo = -1;
        bool operator<(const Coste& o) const { return peor != o.peor ? peor < o.peor : suma < o.suma; }
    };
    std::vector<std::array<Coste, kAncho>> dp(std::size_t(n) + 1);
    dp[0][kBanda] = {0.0, 0.0, -1};
    for (int i = 0; i < n; ++i) {
        const Paso& p = pasos[std::size_t(i)];
        const int puntos = p.curva ? kPuntosCurva : kPuntosRecta;
        double muestras[9];
        for (int m = 0; m <= 8; ++m)
            muestras[m] = objetivo(p.punto + (puntos - 1) * m / 8);
        for (int a = 0; a < kAncho; ++a) {
            if (dp[std::size_t(i)][std::size_t(a)].previo < 0 && i > 0)
                continue;
            if (i == 0 && a != kBanda)
                continue;
            const int y0 = base[std::size_t(i)] + a - kBanda;
            for (int b = 0; b < kAncho; ++b) {
                const int y1 = base[std::size_t(i) + 1] + b - kBanda;
                if ((p.curva && y1 != y0) || std::abs(y1 - y0) > kMaxSubida)
                    continue;
                double peor = 0.0, suma = 0.0;
                for (int m = 0; m <= 8; ++m) {
                    const double d = std::fabs(y0 + (y1 - y0) * m / 8.0 - muestras[m]);
                    peor = std::max(peor, d);
                    suma += d * d;
                }
                const Coste& antes = dp[std::size_t(i)][std::size_t(a)];
                // A change of height costs a little, so that of two roads as close the one that does not go up
                // and down for nothing wins (a climb's steps all count the same, however they are spread).
                const Coste c{std::max(antes.peor, peor), antes.suma + suma + 2.0 * std::abs(y1 - y0), a};
                if (c < dp[std::size_t(i) + 1][std::size_t(b)])
                    dp[std::size_t(i) + 1][std::size_t(b)] = c;
            }
        }
    }
    int mejor = -1;
    for (int b = 0; b < kAncho; ++b)
        if (dp[std::size_t(n)][std::size_t(b)].previo >= 0 &&
            (mejor < 0 || dp[std::size_t(n)][std::size_t(b)] < dp[std::size_t(n)][std::size_t(mejor)]))
            mejor = b;
    if (mejor < 0) {
        error = "no road follows the stage's profile";
        return false;
    }
    std::vector<int> alturas(std::size_t(n) + 1);
    for (int i = n, b = mejor; i >= 0; --i) {
        alturas[std::size_t(i)] = base[std::size_t(i)] + b - kBanda;
        if (i > 0)
            b = dp[std::size_t(i)][std::size_t(b)].previo;
    }

    const bool montana = etapa.getTipo() == int(TipoEtapa::MONTANA);
    r = RecorridoFichero();
    r.cielo = "cielo";
    r.orientacion = 90.0f;
    r.terrenoInicial = 0;
    std::vector<PiezaTrazada> trazado;
    for (int i = 0; i < n; ++i) {
        const Paso& paso = pasos[std::size_t(i)];
        const int altura = alturas[std::size_t(i)], k = alturas[std::size_t(i) + 1] - altura;
        PiezaTrazada p;
        p.primerPunto = paso.punto;
        RecorridoFichero::Pieza pieza;
        pieza.x = paso.x;
        pieza.z = paso.z;
        if (paso.curva) {
            // Left-hand bends (the kind as stored) turn toward lower headings; the others are laid backwards.
            const bool izquierda = (paso.entrada - paso.salida + 4) % 4 == 1;
            p.clase = Clase{true, ((altura % kEntradas) + kEntradas) % kEntradas, 0};
            p.invertida = !izquierda;
            pieza.altura = divSuelo(altura, kEntradas);
            pieza.angulo = float(((paso.entrada * 90 - (p.invertida ? 90 : 0)) % 360 + 360) % 360);
        } else {
            // A descent is a climb laid backwards.
            const int desde = k >= 0 ? altura : altura + k;
            p.clase = Clase{false, ((desde % kEntradas) + kEntradas) % kEntradas, std::abs(k)};
            p.invertida = k < 0;
            pieza.altura = divSuelo(desde, kEntradas);
            pieza.angulo = float((paso.entrada * 90 + (p.invertida ? 180 : 0)) % 360);
            const double g = std::fabs(double(k)) * kPasoSubida / 200.0;
            p.pendiente = g < 2.0 ? (montana ? P_TALUD : P_LLANO) : (g < 5.0 ? P_TALUD : P_ESCARPADO);
        }
        pieza.carretera = p.clase.id();
        pieza.invertida = p.invertida ? 1 : 0;
        pieza.textura = T_ASFALTO;
        // Left and right ground: the valley side one code gentler.
        for (int lado = 0; lado < 2; ++lado) {
            const int codigo = lado == 0 ? p.pendiente : std::max(0, p.pendiente - 1);
            p.suelos[lado].pendiente = p.suelos[lado].extremos[0] = p.suelos[lado].extremos[1] = codigo;
            pieza.partes[lado].texturas = {codigo == P_ESCARPADO ? T_ROCA : T_HIERBA};
        }
        r.piezas.push_back(std::move(pieza));
        trazado.push_back(p);
    }
    // Where two pieces meet, each side of the road takes the gentler of their grounds (a bend's is flat), so that
    // the grounds share the cell's side: a climb's steep ground left as it was at a gentler neighbour opened a
    // wedge to the sky between them. A descent's sides are its climb's the other way round.
    const auto lado = [](const PiezaTrazada& p, int mano) { return p.invertida ? 1 - mano : mano; };
    const auto codigo = [&](const PiezaTrazada& p, int mano) {
        return p.clase.curva ? int(P_LLANO) : p.suelos[lado(p, mano)].pendiente;
    };
    for (int k = 0; k + 1 < n; ++k) {
        PiezaTrazada& a = trazado[std::size_t(k)];
        PiezaTrazada& b = trazado[std::size_t(k) + 1];
        for (int mano = 0; mano < 2; ++mano) {
            const int comun = std::min(codigo(a, mano), codigo(b, mano));
            a.suelos[lado(a, mano)].extremos[a.invertida ? 0 : 1] = comun;
            b.suelos[lado(b, mano)].extremos[b.invertida ? 1 : 0] = comun;
        }
    }
    for (int k = 0; k < n; ++k)
        for (int l = 0; l < 2; ++l)
            r.piezas[std::size_t(k)].partes[l].id = idTerreno(trazado[std::size_t(k)].clase, l,
                trazado[std::size_t(k)].suelos[l]);

    // Checkpoints, then what stands along the road.
    for (const MetaEtapa& m : metasDeEtapa(etapa)) {
        const auto [k, q] = piezaDePunto(trazado, kPuntosAntesSalida + m.punto);
        r.metas.push_back({m.tipo, k, q});
    }
    vestirRecorrido(etapa, r, trazado);
    return true;
}

std::vector<std::string> comprobarContraEtapa(const CRecorrido3D& r, const CEtapa& etapa)
{
    std::vector<std::string> fallos;
    const auto fallo = [&fallos](std::string s) { fallos.push_back(std::move(s)); };
    const std::vector<MetaRecorrido>& metas = r.getMetas();
    const std::vector<MetaEtapa> esperadas = metasDeEtapa(etapa);
    if (metas.size() != esperadas.size()) {
        fallo(std::to_string(metas.size()) + " checkpoints where the stage asks for " +
            std::to_string(esperadas.size()));
        return fallos;
    }
    const int salida = metas.front().puntoGlobal, llegada = metas.back().puntoGlobal;
    if (metas.front().tipo != SALIDA || metas.back().tipo != LLEGADA) {
        fallo("the checkpoints do not run from the start to the finish");
        return fallos;
    }
    for (std::size_t k = 0; k < metas.size(); ++k) {
        if (metas[k].tipo != esperadas[k].tipo)
            fallo("checkpoint " + std::to_string(k) + " is " + nombreTipoMeta(metas[k].tipo) + " where the stage has " +
                nombreTipoMeta(esperadas[k].tipo));
        const double desvio = std::fabs((metas[k].puntoGlobal - salida) - esperadas[k].punto) / 2.0;
        if (desvio > 50.0)
            fallo("checkpoint " + std::to_string(k) + " lies " + std::to_string(desvio) + " m from its place");
    }
    const double longitud = (llegada - salida) / 2.0;
    if (std::fabs(longitud - etapa.getLongitud()) > 0.005 * etapa.getLongitud())
        fallo("start to finish " + std::to_string(longitud) + " m for a stage of " +
            std::to_string(etapa.getLongitud()) + " m");
    if (salida < 1000)
        fallo("less than 500 m of road before the start");
    if (r.getNumPuntos() - 1 - llegada < 2000)
        fallo("less than 1 km of road after the finish");

    // Heights along the middle of the road, every 10 m between the start and the finish.
    std::vector<double> alturas; // road height (m) at each 10 m from the start
    int global = 0;
    for (int s = 0; s < r.getNumSegmentos() && fallos.size() < 20; ++s) {
        const SegmentoCarretera& g = *r.getSegmento(s);
        for (int i = 0; i < g.numPuntos; ++i, ++global) {
            CVector3D p;
            if (i % 20 == 0 || i == g.numPuntos - 1) {
                r.getPosicionPunto({kFilaMedia, i, s}, p);
                if (std::fabs(p.x) > 1e6f || std::fabs(p.z) > 1e6f || std::fabs(p.y) > 1e6f)
                    fallo("a road point lies beyond 10^6 units of the origin");
            }
            const int desde = global - salida;
            if (desde < 0 || global > llegada || desde % 20 != 0)
                continue;
            r.getPosicionPunto({kFilaMedia, i, s}, p);
            const double metro = desde / 2.0;
            const double h = p.y / 100.0, objetivo = alturaPerfil(etapa, metro);
            if (std::fabs(h - objetivo) > 8.0)
                fallo("at " + std::to_string(int(metro)) + " m the road is at " + std::to_string(h) +
                    " m, the stage at " + std::to_string(objetivo) + " m");
            alturas.push_back(h);
        }
    }
    for (std::size_t k = 0; k + 100 < alturas.size() && fallos.size() < 20; k += 10) {
        const double metro = double(k) * 10.0;
        const double camino = (alturas[k + 100] - alturas[k]) / 10.0;
        const double perfil = (alturaPerfil(etapa, metro + 1000.0) - alturaPerfil(etapa, metro)) / 10.0;
        if (std::fabs(camino - perfil) > 1.0)
            fallo("from " + std::to_string(int(metro)) + " m the road climbs " + std::to_string(camino) +
                " % over a kilometre, the stage " + std::to_string(perfil) + " %");
    }
    return fallos;
}

namespace {

// A piece's ground in its own frame: the triangles of its main mesh and terrain parts, with what they reach.
struct SueloPieza {
    struct Triangulo {
        CVector3D v[3];
        float minX, maxX, minZ, maxZ;
    };
    std::vector<Triangulo> triangulos;
    // The triangles over each of kCasillas x kCasillas squares of the cell, for the height's look-up: those of
    // square c are enCasilla[inicio[c] .. inicio[c + 1]).
    static constexpr int kCasillas = 8;
    std::vector<int> inicio, enCasilla;

    static int casilla(float v)
    {
        return std::clamp(int(std::floor((v / kTamanoCelda + 0.5f) * kCasillas)), 0, kCasillas - 1);
    }

    template <typename F> void porCasilla(const Triangulo& t, F&& f) const
    {
        for (int cz = casilla(t.minZ - 0.01f); cz <= casilla(t.maxZ + 0.01f); ++cz)
            for (int cx = casilla(t.minX - 0.01f); cx <= casilla(t.maxX + 0.01f); ++cx)
                f(cz * kCasillas + cx);
    }

    void repartir()
    {
        inicio.assign(std::size_t(kCasillas * kCasillas) + 1, 0);
        for (const Triangulo& t : triangulos)
            porCasilla(t, [&](int c) { ++inicio[std::size_t(c) + 1]; });
        for (std::size_t c = 1; c < inicio.size(); ++c)
            inicio[c] += inicio[c - 1];
        enCasilla.resize(std::size_t(inicio.back()));
        std::vector<int> lleno(inicio.begin(), inicio.end() - 1);
        for (std::size_t i = 0; i < triangulos.size(); ++i)
            porCasilla(triangulos[i], [&](int c) { enCasilla[std::size_t(lleno[std::size_t(c)]++)] = int(i); });
    }

    void agregar(const CNodoGeometria& g, int malla)
    {
        if (malla < 0 || malla >= g.getNumMallas())
            return;
        const CGeometriaMalla* geo = g.getMalla(malla)->getGeometria();
        if (geo == nullptr || geo->getPosiciones() == nullptr)
            return;
        const std::vector<CVector3D>& p = *geo->getPosiciones();
        for (const CParteMalla& parte : geo->getPartes())
            for (std::size_t i = 0; i + 2 < parte.indices->size(); i += 3) {
                Triangulo t;
                for (int k = 0; k < 3; ++k)
                    t.v[k] = p[parte.primerVertice + (*parte.indices)[i + std::size_t(k)]];
                t.minX = std::min({t.v[0].x, t.v[1].x, t.v[2].x});
                t.maxX = std::max({t.v[0].x, t.v[1].x, t.v[2].x});
                t.minZ = std::min({t.v[0].z, t.v[1].z, t.v[2].z});
                t.maxZ = std::max({t.v[0].z, t.v[1].z, t.v[2].z});
                triangulos.push_back(t);
            }
    }

    // Points 1 unit past a triangle's edge, inside the cell: those over no triangle are holes in the ground; those
    // where the ground lies more than tolerancia over or under the triangle's face carried on there are steps from
    // one face to the next that nothing closes, through which the picture's cleared background shows from low
    // beside them (a triangle over other ground, the road's paint on the asphalt, is left out). peor gets the
    // largest step.
    void bordes(float medio, float tolerancia, int& huecos, int& escalones, float& peor) const
    {
        float y = 0.0f;
        for (const Triangulo& t : triangulos)
            for (int e = 0; e < 3; ++e) {
                const CVector3D& a = t.v[e];
                const CVector3D& b = t.v[(e + 1) % 3];
                const CVector3D& c = t.v[(e + 2) % 3];
                float nx = b.z - a.z, nz = a.x - b.x; // across the edge, away from the third corner
                const float largo = std::sqrt(nx * nx + nz * nz);
                if (largo < 1.0f)
                    continue;
                if (nx * (c.x - a.x) + nz * (c.z - a.z) > 0.0f) {
                    nx = -nx;
                    nz = -nz;
                }
                nx /= largo;
                nz /= largo;
                for (const float f : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
                    const float px = a.x + f * (b.x - a.x), pz = a.z + f * (b.z - a.z);
                    const float x = px + nx, z = pz + nz;
                    if (std::fabs(x) >= medio - 1.0f || std::fabs(z) >= medio - 1.0f)
                        continue;
                    if (!altura(x, z, y)) {
                        ++huecos;
                        continue;
                    }
                    float cara = 0.0f, suelo = 0.0f, propia = 0.0f;
                    if (!enCara(t, x, z, cara) || std::fabs(y - cara) <= tolerancia)
                        continue;
                    if (altura(px - nx, pz - nz, suelo) && enCara(t, px - nx, pz - nz, propia) && propia > suelo + 0.5f)
                        continue;
                    ++escalones;
                    peor = std::max(peor, std::fabs(y - cara));
                }
            }
    }

    // Triangles whose drawn side (clockwise seen from it) faces down: from above, what lies under them shows.
    int bocaAbajo() const
    {
        int n = 0;
        for (const Triangulo& t : triangulos) {
            const CVector3D normal = cruz(t.v[1] - t.v[0], t.v[2] - t.v[0]);
            n += normal.y < 0.0f && normal.y * normal.y > 0.01f * productoEscalar(normal, normal) ? 1 : 0;
        }
        return n;
    }

    // The height of a triangle's face, carried on past its edges, over (x, z); false for one seen edge-on from above.
    static bool enCara(const Triangulo& t, float x, float z, float& y)
    {
        const CVector3D &a = t.v[0], &b = t.v[1], &c = t.v[2];
        const double den = double(b.z - c.z) * (a.x - c.x) + double(c.x - b.x) * (a.z - c.z);
        if (std::fabs(den) < 1e-6)
            return false;
        const double l0 = (double(b.z - c.z) * (x - c.x) + double(c.x - b.x) * (z - c.z)) / den;
        const double l1 = (double(c.z - a.z) * (x - c.x) + double(a.x - c.x) * (z - c.z)) / den;
        y = float(l0 * a.y + l1 * b.y + (1.0 - l0 - l1) * c.y);
        return true;
    }

    // The lowest surface over (x, z) (the road's paint stands over the asphalt); false where none lies.
    bool altura(float x, float z, float& y) const
    {
        bool hay = false;
        const std::size_t c = std::size_t(casilla(z) * kCasillas + casilla(x));
        for (int n = inicio[c]; n < inicio[c + 1]; ++n) {
            const Triangulo& t = triangulos[std::size_t(enCasilla[std::size_t(n)])];
            if (x < t.minX - 0.01f || x > t.maxX + 0.01f || z < t.minZ - 0.01f || z > t.maxZ + 0.01f)
                continue;
            const CVector3D &a = t.v[0], &b = t.v[1], &c = t.v[2];
            const double den = double(b.z - c.z) * (a.x - c.x) + double(c.x - b.x) * (a.z - c.z);
            if (std::fabs(den) < 1e-6)
                continue; // seen edge-on from above
            const double l0 = (double(b.z - c.z) * (x - c.x) + double(c.x - b.x) * (z - c.z)) / den;
            const double l1 = (double(c.z - a.z) * (x - c.x) + double(a.x - c.x) * (z - c.z)) / den;
            const double l2 = 1.0 - l0 - l1;
            constexpr double kBorde = -1e-4;
            if (l0 < kBorde || l1 < kBorde || l2 < kBorde)
                continue;
            const float h = float(l0 * a.y + l1 * b.y + l2 * c.y);
            y = hay ? std::min(y, h) : h;
            hay = true;
        }
        return hay;
    }
};

// A point of the world in a piece's frame, and back (the road grid's turn).
CVector3D aLocal(const CPiezaRecorrido& p, float x, float z)
{
    const float a = p.getAngulo(), co = std::cos(a), si = std::sin(a);
    const float dx = x - p.getOrigen().x, dz = z - p.getOrigen().z;
    return CVector3D(dx * co - dz * si, 0.0f, dx * si + dz * co);
}

std::string nombrePieza(int k)
{
    return "piece " + std::to_string(k);
}

} // namespace

std::vector<std::string> comprobarSuelo(const CRecorrido3D& r, const CRecursosMotor& recursos)
{
    // How far apart (units) two grounds may lie where they meet, within a piece or from one piece to the next.
    constexpr float kTolerancia = 2.0f;
    std::vector<std::string> fallos;
    const auto fallo = [&fallos](std::string s) {
        if (fallos.size() < 20)
            fallos.push_back(std::move(s));
    };
    // Pieces of one road kind and terrain parts share their ground.
    std::map<std::vector<int>, SueloPieza> suelos;
    std::vector<const SueloPieza*> sueloDe(std::size_t(r.getNumTerrenos()));
    for (int k = 0; k < r.getNumTerrenos(); ++k) {
        const CPiezaRecorrido& p = r.getTerreno(k);
        std::vector<int> clave;
        if (p.conMalla() && p.getMallaPrincipal().geometria >= 0)
            clave.push_back(p.getMallaPrincipal().geometria);
        for (const MallaPieza& m : p.getTerrenos())
            clave.push_back(m.geometria);
        auto [it, nuevo] = suelos.try_emplace(std::move(clave));
        if (nuevo) {
            if (p.conMalla() && p.getMallaPrincipal().geometria >= 0)
                it->second.agregar(recursos.getGeometria(p.getMallaPrincipal().geometria), p.getMallaPrincipal().malla);
            for (const MallaPieza& m : p.getTerrenos())
                if (m.geometria >= 0)
                    it->second.agregar(recursos.getGeometria(m.geometria), m.malla);
            it->second.repartir();
            int huecos = 0, escalones = 0;
            float peor = 0.0f;
            it->second.bordes(kTamanoCelda / 2.0f, kTolerancia, huecos, escalones, peor);
            if (huecos > 0)
                fallo(nombrePieza(k) + ": its ground has holes (" + std::to_string(huecos) +
                    " points 1 unit past a triangle's edge lie over none)");
            if (escalones > 0)
                fallo(nombrePieza(k) + ": its ground steps up to " + std::to_string(int(std::lround(peor))) +
                    " units from one face to the next with nothing between (at " + std::to_string(escalones) +
                    " points 1 unit past a triangle's edge)");
            if (const int n = it->second.bocaAbajo())
                fallo(nombrePieza(k) + ": " + std::to_string(n) + " of its ground's triangles face down");
        }
        sueloDe[std::size_t(k)] = &it->second;
    }

    // Where two pieces meet, their grounds along the side they share, every metre, each read 1 unit inside its own
    // cell. A ground's heights along one side of its cell (the side toward (lx, lz) in its own frame) are read once.
    constexpr float kMedioCelda = kTamanoCelda / 2.0f, kPasoLado = 100.0f;
    constexpr int kMuestras = int(kTamanoCelda / kPasoLado);
    const float kNinguna = std::numeric_limits<float>::quiet_NaN();
    const auto muestra = [](int j) { return -kMedioCelda + kPasoLado * (float(j) + 0.5f); };
    std::map<std::pair<const SueloPieza*, int>, std::vector<float>> perfiles;
    const auto perfil = [&](const SueloPieza& suelo, int lx, int lz) -> const std::vector<float>& {
        auto [it, nuevo] = perfiles.try_emplace({&suelo, (lx + 1) * 3 + lz + 1});
        if (nuevo)
            for (int j = 0; j < kMuestras; ++j) {
                const float t = muestra(j), borde = kMedioCelda - 1.0f;
                float y = 0.0f;
                const bool hay = suelo.altura(lx != 0 ? float(lx) * borde : t, lz != 0 ? float(lz) * borde : t, y);
                it->second.push_back(hay ? y : kNinguna);
            }
        return it->second;
    };
    // A point of a side of a piece's cell (the side toward (lx, lz) in its frame, t along it) in the world.
    const auto enMundo = [](const CPiezaRecorrido& p, int lx, int lz, float t) {
        const float x = lx != 0 ? float(lx) * kMedioCelda : t, z = lz != 0 ? float(lz) * kMedioCelda : t;
        const float co = std::cos(p.getAngulo()), si = std::sin(p.getAngulo());
        return CVector3D(x * co + z * si + p.getOrigen().x, 0.0f, z * co - x * si + p.getOrigen().z);
    };
    // The side of a piece's cell toward a world direction, in its frame.
    const auto lado = [](const CPiezaRecorrido& p, int dx, int dz, int& lx, int& lz) {
        const CVector3D l = aLocal(p, p.getOrigen().x + float(dx), p.getOrigen().z + float(dz));
        lx = int(std::lround(l.x));
        lz = int(std::lround(l.z));
    };
    for (int k = 0; k + 1 < r.getNumTerrenos(); ++k) {
        const CPiezaRecorrido& a = r.getTerreno(k);
        const CPiezaRecorrido& b = r.getTerreno(k + 1);
        const int dx = b.getRejillaX() - a.getRejillaX(), dz = b.getRejillaY() - a.getRejillaY();
        if (std::abs(dx) + std::abs(dz) != 1)
            continue;
        int ax = 0, az = 0, bx = 0, bz = 0;
        lado(a, dx, dz, ax, az);
        lado(b, -dx, -dz, bx, bz);
        const std::vector<float>& pa = perfil(*sueloDe[std::size_t(k)], ax, az);
        const std::vector<float>& pb = perfil(*sueloDe[std::size_t(k) + 1], bx, bz);
        // The two sides run the same way or opposite ways along the world's line.
        const CVector3D primera = enMundo(a, ax, az, muestra(0));
        const CVector3D enB = aLocal(b, primera.x, primera.z);
        const bool opuestos = (bx != 0 ? enB.z : enB.x) > 0.0f;
        int huecos = 0;
        float peor = 0.0f, donde = 0.0f;
        for (int j = 0; j < kMuestras; ++j) {
            const float ya = pa[std::size_t(j)], yb = pb[std::size_t(opuestos ? kMuestras - 1 - j : j)];
            if (std::isnan(ya) != std::isnan(yb)) {
                ++huecos;
                continue;
            }
            const float d = std::fabs(ya + a.getOrigen().y - yb - b.getOrigen().y);
            if (!std::isnan(ya) && d > peor) {
                peor = d;
                donde = muestra(j);
            }
        }
        if (huecos > 0)
            fallo(nombrePieza(k) + " and " + nombrePieza(k + 1) + ": one has ground where the other has none at " +
                std::to_string(huecos) + " points of the side they share");
        if (peor > kTolerancia)
            fallo(nombrePieza(k) + " and " + nombrePieza(k + 1) + ": their grounds are " +
                std::to_string(int(std::lround(peor))) + " units apart where they meet, " +
                std::to_string(int(std::lround(donde))) + " units from the side's middle");
    }

    // Objects: each beside the road stands on the ground under its origin, neither floating nor sunk; no triangle
    // of an object longer than a cell's side.
    std::set<int> revisadas;
    for (int k = 0; k < r.getNumTerrenos(); ++k) {
        const CPiezaRecorrido& p = r.getTerreno(k);
        const SueloPieza& suelo = *sueloDe[std::size_t(k)];
        for (const MallaPieza& o : p.getObjetos()) {
            if (o.geometria < 0 || recursos.getGeometria(o.geometria).getNumMallas() == 0)
                continue;
            const CNodoGeometria& g = recursos.getGeometria(o.geometria);
            if (revisadas.insert(o.geometria).second)
                for (int m = 0; m < g.getNumMallas(); ++m) {
                    SueloPieza forma;
                    forma.agregar(g, m);
                    for (const SueloPieza::Triangulo& t : forma.triangulos)
                        for (int e = 0; e < 3; ++e) {
                            const CVector3D d = t.v[e] - t.v[(e + 1) % 3];
                            if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > kTamanoCelda)
                                fallo(std::string(g.getMalla(m)->getNombre()) +
                                    ": a triangle longer than a cell's side");
                        }
                }
            const CVector3D l = aLocal(p, p.getOrigen().x + o.posicion.x, p.getOrigen().z + o.posicion.z);
            if (std::max(std::fabs(l.x), std::fabs(l.z)) > kMedioCelda) {
                fallo(nombrePieza(k) + ": an object stands outside the piece's cell");
                continue;
            }
            float y = 0.0f;
            if (!suelo.altura(l.x, l.z, y))
                continue;
            const float sobre = o.posicion.y - y;
            if (sobre > 20.0f || sobre < -300.0f)
                fallo(nombrePieza(k) + ": " + g.getMalla(0)->getNombre() + " stands " +
                    std::to_string(int(std::lround(std::fabs(sobre)))) + " units " + (sobre > 0 ? "over" : "under") +
                    " the ground");
        }
    }
    return fallos;
}

namespace {

bool crearCarpetas(const std::string& carpeta, std::string& error)
{
    std::error_code ec;
    for (const char* sub : {"gfx/geometria", "gfx/recorridos", "scripts/piezas", "gfx/texturas/grandes",
             "gfx/texturas/medianas", "gfx/texturas/pequenas"}) {
        std::filesystem::create_directories(carpeta + sub, ec);
        if (ec) {
            error = carpeta + sub + ": " + ec.message();
            return false;
        }
    }
    return true;
}

bool escribirBytes(const std::string& ruta, const std::function<void(CFlujo&)>& escribir, std::string& error)
{
    CFlujoBytes f;
    escribir(f);
    if (!guardarFicheroEntero(ruta, f.bytes())) {
        error = "cannot write " + ruta;
        return false;
    }
    return true;
}

} // namespace

bool generarRecorridos(const ListaCarreras& carreras, const std::string& carpeta, ResumenRecorridos& resumen,
    std::string& error, bool comprobar, const CNodoScript* camaras)
{
    resumen = ResumenRecorridos();
    if (!crearCarpetas(carpeta, error))
        return false;
    // The image writer goes through the file layer.
    CSistemaFicheros::cerrarTodo();
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz("/", "/");

    // Lay out every course first: the pieces written are those the courses use.
    struct Plan {
        const CCarrera* carrera;
        int etapa;
        RecorridoFichero recorrido;
    };
    std::vector<Plan> planes;
    std::map<int, Clase> clases;
    std::set<std::pair<int, int>> terrenos; // (road id, id)
    for (const auto& c : carreras)
        for (int i = 0; i < c->numEtapas(); ++i) {
            const CEtapa& e = *c->getEtapa(i);
            const std::string donde = std::string(c->getNombre()) + ", stage " + std::to_string(i + 1) + ": ";
            if (e.textoSimulador().empty()) {
                error = donde + "no course file named";
                return false;
            }
            Plan p{c.get(), i, {}};
            if (!planificarRecorrido(e, p.recorrido, error)) {
                error = donde + error;
                return false;
            }
            for (const RecorridoFichero::Pieza& pieza : p.recorrido.piezas) {
                const int id = pieza.carretera;
                clases[id] = id >= 200 ? Clase{true, id - 200, 0} : Clase{false, (id - 1) / 20, (id - 1) % 20};
                for (const auto& parte : pieza.partes)
                    terrenos.insert({id, parte.id});
            }
            planes.push_back(std::move(p));
        }

    // The pieces: road files and main meshes, terrain parts, props and the sky.
    std::vector<CCatalogoPiezas::Entrada> tablaT, tablaP, tablaO;
    const std::string geometria = carpeta + "gfx/geometria/";
    for (const auto& [id, c] : clases) {
        std::vector<SegmentoFichero> segmentos;
        RejillaCarretera rejilla;
        ficheroCarretera(c, segmentos, rejilla);
        if (!escribirBytes(geometria + c.nombre() + ".map",
                [&](CFlujo& f) { escribirFicheroCarretera(f, segmentos, rejilla); }, error))
            return false;
        if (!escribirGeometria(geometria + c.nombre() + ".geo", mallaPrincipal(c, error),
                {kNombresTextura[T_ASFALTO], kNombresTextura[T_MARCAS], kNombresTextura[T_ARCEN]})) {
            error = "cannot write the main mesh of " + c.nombre() + (error.empty() ? "" : ": " + error);
            return false;
        }
        tablaT.push_back({id, c.nombre(), 0});
    }
    for (const auto& [idCarretera, id] : terrenos) {
        const Clase& c = clases.at(idCarretera);
        int lado = 0;
        const Suelo suelo = sueloDeId(c, id, lado);
        const std::string nombre = nombreTerreno(c, lado, suelo);
        if (!escribirGeometria(geometria + nombre + ".geo", mallaTerreno(c, lado, suelo, error),
                {kNombresTextura[suelo.pendiente == P_ESCARPADO ? T_ROCA : T_HIERBA]})) {
            error = "cannot write the terrain part " + nombre + (error.empty() ? "" : ": " + error);
            return false;
        }
        tablaP.push_back({id, nombre, suelo.pendiente});
    }
    std::set<int> objetos;
    for (int o = O_ARBOL; o < O_NUM; ++o)
        objetos.insert(o);
    for (const Plan& p : planes)
        for (const RecorridoFichero::Pieza& pieza : p.recorrido.piezas)
            for (const RecorridoFichero::Objeto& o : pieza.objetos)
                objetos.insert(o.id);
    for (int o : objetos) {
        std::unique_ptr<CMalla3D> malla = mallaObjeto(o, error);
        if (!malla) {
            error = "cannot build the object " + std::to_string(o) + (error.empty() ? "" : ": " + error);
            return false;
        }
        const std::string catalogo = malla->getNombre();
        std::string nombre = catalogo;
        std::transform(nombre.begin(), nombre.end(), nombre.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        std::vector<const char*> materiales{kNombresTextura[T_MARCAS]};
        if (o == O_CARTEL || o == O_PUBLICO)
            materiales.push_back(kAnuncios[0]);
        if (o == O_METAFINAL || o == O_SALIDA || o == O_PANCARTA)
            materiales = {kNombresTextura[o == O_METAFINAL ? T_PANCARTA_META
                                                           : (o == O_SALIDA ? T_PANCARTA_SALIDA : T_PANCARTA_5KM)],
                kNombresTextura[T_MARCAS]};
        if (!escribirGeometria(geometria + nombre + ".geo", std::move(malla), materiales)) {
            error = "cannot write the object " + nombre + (error.empty() ? "" : ": " + error);
            return false;
        }
        tablaO.push_back({o, catalogo, 0});
    }
    if (!escribirGeometria(geometria + "cielo.geo", mallaCielo(error), {""})) {
        error = "cannot write the sky" + (error.empty() ? "" : ": " + error);
        return false;
    }

    // The shared tables.
    if (!escribirBytes(carpeta + "scripts/piezas/piezas.bin",
            [&](CFlujo& f) { CCatalogoPiezas::escribir(f, tablaT, tablaP, tablaO); }, error))
        return false;
    std::vector<std::pair<int, std::string>> entradas;
    for (int t = 0; t < T_NUM; ++t)
        entradas.push_back({t, kNombresTextura[t]});
    if (!escribirBytes(carpeta + "scripts/piezas/texturas.bin",
            [&](CFlujo& f) { ListaTexturas::escribir(f, T_NUM - 1, entradas); }, error))
        return false;
    std::string publicidad = "# Advertising spaces of the course props and the adverts they show in turn.\n"
                             ".ESPACIOS [";
    for (const char* e : kEspaciosPublicidad)
        publicidad += std::string(" \"") + e + "\"";
    publicidad += " ]\n.TEXTURAS [";
    for (const char* a : kAnuncios)
        publicidad += std::string(" \"") + a + "\"";
    publicidad += " ]\n";
    if (!guardarFicheroEntero(carpeta + "scripts/piezas/publicidad.sb", publicidad)) {
        error = "cannot write " + carpeta + "scripts/piezas/publicidad.sb";
        return false;
    }

    // Textures in each size folder.
    const std::pair<const char*, int> tamanos[] = {{"grandes", 256}, {"medianas", 128}, {"pequenas", 64}};
    for (const auto& [sub, lado] : tamanos) {
        const std::string dir = carpeta + "gfx/texturas/" + sub + "/";
        for (int t = 0; t < T_NUM + 3; ++t) {
            const std::string nombre = t < T_NUM ? kNombresTextura[t] : kAnuncios[t - T_NUM];
            // Ground and paint 0-4, adverts 5-7, banners from 100.
            const int cual = t < T_PANCARTA_5KM ? t : (t < T_NUM ? 100 + t - T_PANCARTA_5KM : 5 + t - T_NUM);
            if (!escribirTextura(dir + nombre, lado, cual)) {
                error = "cannot write " + dir + nombre;
                return false;
            }
        }
    }

    // The courses, then each one read back from the install folder and checked.
    for (const Plan& p : planes) {
        const CEtapa& e = *p.carrera->getEtapa(p.etapa);
        const std::string ruta = carpeta + e.textoSimulador();
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(ruta).parent_path(), ec);
        if (!escribirBytes(ruta, [&](CFlujo& f) { escribirRecorridoBinario(f, p.recorrido); }, error))
            return false;
        resumen.bytesRecorridos += static_cast<long long>(std::filesystem::file_size(ruta, ec));
        ++resumen.recorridos;
        if (int(p.recorrido.piezas.size()) > resumen.piezasMaximas) {
            resumen.piezasMaximas = int(p.recorrido.piezas.size());
            resumen.masLargo = e.textoSimulador();
        }
    }
    CSistemaFicheros::cerrarTodo();
    if (!comprobar)
        return true;
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz("/", "/");
    for (const char* sub : {"scripts/", "gfx/"})
        CSistemaFicheros::agregarRaiz((carpeta + sub).c_str(), sub);
    for (const Plan& p : planes) {
        const CEtapa& e = *p.carrera->getEtapa(p.etapa);
        const std::string donde = std::string(p.carrera->getNombre()) + ", stage " + std::to_string(p.etapa + 1) +
            " (" + e.textoSimulador() + "): ";
        CRecursosMotor recursos;
        CRecorrido3D recorrido;
        if (!recorrido.cargar((carpeta + e.textoSimulador()).c_str(), true, recursos)) {
            error = donde + "does not load: " + recorrido.getError();
            return false;
        }
        std::vector<std::string> fallos = comprobarRecorrido(recorrido);
        for (std::string& f : comprobarContraEtapa(recorrido, e))
            fallos.push_back(std::move(f));
        for (std::string& f : comprobarSuelo(recorrido, recursos))
            fallos.push_back(std::move(f));
        if (!recorrido.tieneCielo())
            fallos.push_back("no sky");
        std::string errorSegmentos;
        if (camaras != nullptr) {
            if (escribirSegmentos(recorrido, recursos, e.textoSimulador(), *camaras, kPasoSegmentosDefecto,
                    errorSegmentos))
                ++resumen.segmentos;
            else
                fallos.push_back("camera segments: " + errorSegmentos);
        }
        recorrido.liberar(recursos);
        if (!fallos.empty())
            error += (error.empty() ? "" : "\n") + donde + fallos.front() +
                (fallos.size() > 1 ? " (and " + std::to_string(fallos.size() - 1) + " more)" : "");
    }
    CSistemaFicheros::cerrarTodo();
    return error.empty();
}
