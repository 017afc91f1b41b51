#include "tools/generador_recorridos.h"
#include "tools/generador_segmentos.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <filesystem>
#include <functional>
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

// Texture ids of the table.
enum Textura { T_ASFALTO, T_ARCEN, T_HIERBA, T_ROCA, T_MARCAS, T_NUM };
const char* const kNombresTextura[T_NUM] = {"asfalto.tga", "arcen.tga", "hierba.tga", "roca.tga", "marcas.tga"};
const char* const kAnuncios[] = {"anuncio1.tga", "anuncio2.tga", "anuncio3.tga"};

// Objects of the catalogue.
enum Objeto { O_ARBOL = 1, O_POSTES, O_METAFINAL, O_CARTEL };
const char* const kNombresObjeto[] = {"", "ARBOL", "POSTES", "METAFINAL", "CARTEL"};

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

int idTerreno(const Clase& c, int lado, int pendiente)
{
    return 1000 + c.id() * 10 + lado * 3 + pendiente;
}

// "suelo_r_h2_s03_01": the ground of a road kind ("r" straight, "c" bend), its side and its slope code.
std::string nombreTerreno(const Clase& c, int lado, int pendiente)
{
    return "suelo_" + c.nombre().substr(0, 1) + c.nombre().substr(5) + "_" + std::to_string(lado) +
        std::to_string(pendiente);
}

// How far the ground rises from the verge's edge to the cell's side for a slope code.
float subidaTalud(int pendiente, float distancia)
{
    const float t = std::max(0.0f, distancia - kBordeArcen) / (kMedio - kBordeArcen);
    return pendiente == P_LLANO ? 0.0f : (pendiente == P_TALUD ? 1500.0f : 5000.0f) * t;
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

// A horizontal-ish quad as seen from above: corners at lateral a..b between two points of the road's middle.
void bandaCarretera(CAutorMalla& m, const Clase& c, int i0, int i1, float a, float b, float dy, float repetir = 1.0f)
{
    const PuntoLocal p0 = puntoLocal(c, i0), p1 = puntoLocal(c, i1);
    const auto en = [dy](const PuntoLocal& p, float d) {
        return CVector3D(p.centro.x + p.lado.x * d, p.centro.y + dy, p.centro.z + p.lado.z * d);
    };
    m.cuadrilatero(en(p0, a), en(p0, b), en(p1, a), en(p1, b), kBlanco, repetir);
}

// The main mesh of a kind: asphalt, then the lane and edge lines, then the verges.
std::unique_ptr<CMalla3D> mallaPrincipal(const Clase& c, std::string& error)
{
    CAutorMalla m(c.nombre(), CAutorMalla::Formato::Colores);
    const int n = c.puntos() - 1;
    const int tramo = c.curva ? 18 : 40; // points per quad along
    m.parte(0);
    for (int i = 0; i < n; i += tramo)
        bandaCarretera(m, c, i, std::min(n, i + tramo), -kMedioAncho, kMedioAncho, 0.0f);
    m.parte(1);
    for (int i = 0; i < n; i += tramo) {
        const int j = std::min(n, i + tramo);
        bandaCarretera(m, c, i, j, -kMedioAncho + 10.0f, -kMedioAncho + 25.0f, 2.0f);
        bandaCarretera(m, c, i, j, kMedioAncho - 25.0f, kMedioAncho - 10.0f, 2.0f);
        if ((i / tramo) % 2 == 0)
            bandaCarretera(m, c, i, j, -7.0f, 7.0f, 2.0f);
    }
    m.parte(2);
    for (int i = 0; i < n; i += tramo) {
        const int j = std::min(n, i + tramo);
        bandaCarretera(m, c, i, j, -kBordeArcen, -kMedioAncho, -3.0f);
        bandaCarretera(m, c, i, j, kMedioAncho, kBordeArcen, -3.0f);
    }
    auto malla = m.construir();
    if (!malla)
        error = m.error();
    return malla;
}

// A terrain part: the ground on one side of the road (lado 0 toward lower rows, 1 toward higher), rising away from
// the verge as its slope code says.
std::unique_ptr<CMalla3D> mallaTerreno(const Clase& c, int lado, int pendiente, std::string& error)
{
    CAutorMalla m(nombreTerreno(c, lado, pendiente), CAutorMalla::Formato::Colores);
    m.parte(0);
    if (!c.curva) {
        const int pasosX = 4, pasosZ = 8;
        for (int iz = 0; iz < pasosZ; ++iz)
            for (int ix = 0; ix < pasosX; ++ix) {
                const auto en = [&](int jx, int jz) {
                    const float d = kBordeArcen + (kMedio - kBordeArcen) * float(jx) / pasosX;
                    const float z = -kMedio + 2.0f * kMedio * float(jz) / pasosZ;
                    const int i = int(std::lround((z + kMedio) / kPaso));
                    return CVector3D(lado == 0 ? -d : d, alturaLocal(c, i) + subidaTalud(pendiente, d) - 3.0f, z);
                };
                if (lado == 1)
                    m.cuadrilatero(en(ix, iz), en(ix + 1, iz), en(ix, iz + 1), en(ix + 1, iz + 1), kBlanco);
                else
                    m.cuadrilatero(en(ix + 1, iz), en(ix, iz), en(ix + 1, iz + 1), en(ix, iz + 1), kBlanco);
            }
    } else {
        // Inside the bend (toward lower rows): a fan from the cell's corner; outside: out to the cell's sides.
        const float y = alturaLocal(c, 0) - 3.0f;
        const int pasos = 30;
        for (int j = 0; j < pasos; ++j) {
            const double f0 = kPi / 2.0 * j / pasos, f1 = kPi / 2.0 * (j + 1) / pasos;
            const auto en = [&](double phi, float r) {
                return CVector3D(-kMedio + r * float(std::cos(phi)), y, -kMedio + r * float(std::sin(phi)));
            };
            const auto borde = [&](double phi) {
                const double t = std::min(20000.0 / std::max(1e-9, std::cos(phi)), 20000.0 / std::max(1e-9, std::sin(phi)));
                return en(phi, float(t));
            };
            if (lado == 0)
                m.cuadrilatero(en(f0, 0.0f), en(f0, kMedio - kBordeArcen), en(f1, 0.0f), en(f1, kMedio - kBordeArcen),
                    kBlanco);
            else
                m.cuadrilatero(en(f0, kMedio + kBordeArcen), borde(f0), en(f1, kMedio + kBordeArcen), borde(f1),
                    kBlanco);
        }
    }
    auto malla = m.construir();
    if (!malla)
        error = m.error();
    return malla;
}

const CColorVertice kTronco{0.45f, 0.3f, 0.18f}, kCopa{0.2f, 0.5f, 0.18f}, kRojo{0.8f, 0.1f, 0.1f},
    kGris{0.55f, 0.55f, 0.58f}, kAzul{0.1f, 0.25f, 0.7f};

std::unique_ptr<CMalla3D> mallaObjeto(int objeto, std::string& error)
{
    CAutorMalla m(kNombresObjeto[objeto], CAutorMalla::Formato::Colores);
    m.parte(0);
    switch (objeto) {
    case O_ARBOL:
        m.caja(CVector3D(-40, 0, -40), CVector3D(40, 320, 40), kTronco);
        m.caja(CVector3D(-260, 300, -260), CVector3D(260, 900, 260), kCopa);
        break;
    case O_POSTES:
        m.caja(CVector3D(-12, 0, -12), CVector3D(12, 110, 12), kBlanco);
        m.caja(CVector3D(-13, 110, -13), CVector3D(13, 130, 13), kRojo);
        break;
    case O_METAFINAL:
        // Two pillars beyond the verges and a beam with a banner over the road.
        m.caja(CVector3D(-780, 0, -30), CVector3D(-720, 650, 30), kGris);
        m.caja(CVector3D(720, 0, -30), CVector3D(780, 650, 30), kGris);
        m.caja(CVector3D(-780, 560, -20), CVector3D(780, 700, 20), kAzul);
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

bool escribirTextura(const std::string& ruta, int lado, int cual)
{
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
};

// Where a course point lies on the pieces: the piece and the point along its road as run.
std::pair<int, int> piezaDePunto(const std::vector<PiezaTrazada>& t, int punto)
{
    int k = 0;
    while (k + 1 < int(t.size()) && t[std::size_t(k) + 1].primerPunto <= punto)
        ++k;
    return {k, std::min(punto - t[std::size_t(k)].primerPunto, t[std::size_t(k)].clase.puntos() - 1)};
}

// Places an object beside (or over) the road at a course point, across the road by lateral, turned with the road:
// its own x axis lies across the road (the gantry spans it, a billboard faces the riders coming).
void ponerObjeto(RecorridoFichero& r, const std::vector<PiezaTrazada>& t, int punto, int objeto, float lateral)
{
    const auto [k, q] = piezaDePunto(t, punto);
    const PiezaTrazada& p = t[std::size_t(k)];
    RecorridoFichero::Pieza& pieza = r.piezas[std::size_t(k)];
    const int i = p.invertida ? p.clase.puntos() - 1 - q : q;
    const PuntoLocal l = puntoLocal(p.clase, i);
    const CVector3D local(l.centro.x + l.lado.x * lateral, l.centro.y, l.centro.z + l.lado.z * lateral);
    const double a = double(pieza.angulo) * kPi / 180.0;
    RecorridoFichero::Objeto o;
    o.id = objeto;
    o.posicion = CVector3D(float(local.z * std::sin(a) + local.x * std::cos(a)), local.y,
        float(local.z * std::cos(a) - local.x * std::sin(a)));
    o.rotacion = CVector3D(0.0f, std::fmod(float(l.rumbo * 180.0 / kPi) + pieza.angulo + 720.0f, 360.0f),
        0.0f);
    o.texturas = {T_MARCAS};
    pieza.objetos.push_back(std::move(o));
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
        const int pendientes[2] = {p.pendiente, std::max(0, p.pendiente - 1)};
        for (int lado = 0; lado < 2; ++lado) {
            pieza.partes[lado].id = idTerreno(p.clase, lado, pendientes[lado]);
            pieza.partes[lado].texturas = {pendientes[lado] == P_ESCARPADO ? T_ROCA : T_HIERBA};
        }
        // A tree on the ground of most straights.
        if (!paso.curva && (i * 7 + 3) % 5 < 3) {
            const unsigned h = unsigned(i);
            const float d = 1500.0f + float((h * 2654435761u >> 8) % 5000u);
            const float zl = -8000.0f + float((h * 40503u >> 4) % 16000u);
            const int lado = i % 2;
            const int q = int(std::lround((zl + kMedio) / kPaso));
            const CVector3D local(lado ? d : -d, alturaLocal(p.clase, q) + subidaTalud(pendientes[lado], d) - 3.0f, zl);
            const double a = double(pieza.angulo) * kPi / 180.0;
            RecorridoFichero::Objeto o;
            o.id = O_ARBOL;
            o.posicion = CVector3D(float(local.z * std::sin(a) + local.x * std::cos(a)), local.y,
                float(local.z * std::cos(a) - local.x * std::sin(a)));
            o.rotacion = CVector3D(0.0f, float((i * 37) % 90), 0.0f);
            o.texturas = {T_MARCAS};
            pieza.objetos.push_back(std::move(o));
        }
        r.piezas.push_back(std::move(pieza));
        trazado.push_back(p);
    }

    // Checkpoints, and the props that go with them.
    for (const MetaEtapa& m : metasDeEtapa(etapa)) {
        const int global = kPuntosAntesSalida + m.punto;
        const auto [k, q] = piezaDePunto(trazado, global);
        r.metas.push_back({m.tipo, k, q});
        if (m.tipo >= KILOMETRO_1 && m.tipo <= KILOMETROS_20)
            ponerObjeto(r, trazado, global, O_POSTES, 900.0f);
        if (m.tipo == LLEGADA)
            ponerObjeto(r, trazado, global, O_METAFINAL, 0.0f);
        if (m.tipo == LLEGADA || m.tipo == SPRINT_ESPECIAL)
            ponerObjeto(r, trazado, std::max(0, global - 200), O_CARTEL, -1100.0f);
    }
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
        const int lado = (id - 1000 - c.id() * 10) / 3, pendiente = (id - 1000 - c.id() * 10) % 3;
        const std::string nombre = nombreTerreno(c, lado, pendiente);
        if (!escribirGeometria(geometria + nombre + ".geo", mallaTerreno(c, lado, pendiente, error),
                {kNombresTextura[pendiente == P_ESCARPADO ? T_ROCA : T_HIERBA]})) {
            error = "cannot write the terrain part " + nombre + (error.empty() ? "" : ": " + error);
            return false;
        }
        tablaP.push_back({id, nombre, pendiente});
    }
    for (int o = O_ARBOL; o <= O_CARTEL; ++o) {
        std::string nombre = kNombresObjeto[o];
        std::transform(nombre.begin(), nombre.end(), nombre.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        std::vector<const char*> materiales{kNombresTextura[T_MARCAS]};
        if (o == O_CARTEL)
            materiales.push_back(kAnuncios[0]);
        if (!escribirGeometria(geometria + nombre + ".geo", mallaObjeto(o, error), materiales)) {
            error = "cannot write the object " + nombre + (error.empty() ? "" : ": " + error);
            return false;
        }
        tablaO.push_back({o, kNombresObjeto[o], 0});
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
                             ".ESPACIOS [ \"CARTEL\" ]\n.TEXTURAS [";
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
            if (!escribirTextura(dir + nombre, lado, t)) {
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
