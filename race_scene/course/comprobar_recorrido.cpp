/*
 * Checks a loaded course for consistency and prints a description of it. comprobarRecorrido
 * collects one message per problem: two pieces on one grid cell, a piece whose segments disagree
 * with its road grid in point count, turn or rise, a gap between consecutive pieces' roads, and
 * checkpoints out of order. describirRecorrido lists the pieces, segments, total length and
 * checkpoints. comprobarFicheroRecorrido loads a course file, describes and checks it, then frees
 * it with the same resources. It returns 0 when the load and every check pass, else 1.
 */
#include "race_scene/course/comprobar_recorrido.h"

#include <cmath>
#include <map>
#include <set>

namespace {

constexpr int kFilaMedia = 6;

float distanciaHorizontal(const CVector3D& a, const CVector3D& b)
{
    // Distance in the x-z plane only; height plays no part.
    return std::hypot(b.x - a.x, b.z - a.z);
}

// The heading difference brought into -pi .. pi.
float diferenciaAngulo(float a, float b)
{
    // fmod keeps the sign of b − a, and one wrap then brings it into -pi..pi. For a = 0.1 and b =
    // 6.2 the difference 6.1 becomes about -0.18.
    float d = std::fmod(b - a, 6.2831853f);
    if (d > 3.1415927f)
        d -= 6.2831853f;
    if (d < -3.1415927f)
        d += 6.2831853f;
    return d;
}

} // namespace

std::vector<std::string> comprobarRecorrido(const CRecorrido3D& r)
{
    std::vector<std::string> fallos;
    auto fallo = [&fallos](std::string s) { fallos.push_back(std::move(s)); };

    // Maps each grid cell to the first piece placed on it; a later piece on the same cell is
    // reported against that first one.
    std::map<std::pair<int, int>, int> celdas;
    for (int t = 0; t < r.getNumTerrenos(); ++t) {
        const CPiezaRecorrido& p = r.getTerreno(t);
        const auto [it, nueva] = celdas.emplace(std::make_pair(p.getRejillaX(), p.getRejillaY()), t);
        if (!nueva)
            fallo("pieces " + std::to_string(it->second) + " and " + std::to_string(t) + " share cell (" +
                std::to_string(p.getRejillaX()) + ", " + std::to_string(p.getRejillaY()) + ")");
        // Pieces without a road grid get only the cell check.
        if (!p.conRejilla())
            continue;
        int suma = 0;
        float giro = 0.0f, subida = 0.0f, recorrido = 0.0f;
        for (int s : p.getMarcas()) {
            // Each of the piece's marked segments adds its points, its turn, and its rise, taken
            // as gradient percent times horizontal run: 5% over a run of 40 gives 2.
            const SegmentoCarretera& seg = *r.getSegmento(s);
            suma += seg.numPuntos;
            giro += seg.angulo;
            CVector3D a, b;
            r.getPosicionPunto({kFilaMedia, 0, s}, a);
            r.getPosicionPunto({kFilaMedia, seg.numPuntos - 1, s}, b);
            // The run to the next segment's first point counts with this one.
            if (s + 1 < r.getNumSegmentos() && r.getSegmento(s + 1)->terreno == t)
                r.getPosicionPunto({kFilaMedia, 0, s + 1}, b);
            const float run = distanciaHorizontal(a, b);
            subida += seg.pendiente / 100.0f * run;
            recorrido += run;
        }
        const std::string que = "piece " + std::to_string(t) + ": ";
        // With a different point count the grid columns and the segments do not line up, so the
        // turn and rise checks are skipped for this piece.
        if (suma != p.getRejilla().columnas) {
            fallo(que + "segments of " + std::to_string(suma) + " points on a road of " +
                std::to_string(p.getRejilla().columnas));
            continue;
        }
        const int ultimo = p.getRejilla().columnas - 1;
        const CVector3D a0 = p.angulosPunto(kFilaMedia, 0), a1 = p.angulosPunto(kFilaMedia, ultimo);
        // The heading change between the first and last middle-row grid points, set against the
        // segments' summed turn with a tolerance of 0.01 rad.
        const float rumbo = diferenciaAngulo(a0.y, a1.y);
        if (std::fabs(rumbo - giro) > 0.01f)
            fallo(que + "the road turns " + std::to_string(rumbo) + " rad, its segments " + std::to_string(giro));
        const float sube = p.puntoRejilla(kFilaMedia, ultimo).y - p.puntoRejilla(kFilaMedia, 0).y;
        // The tolerance is 1% of the summed run but never below 1: a run of 300 allows 3, and a
        // run of 50 allows 1.
        if (std::fabs(sube - subida) > std::max(1.0f, 0.01f * recorrido))
            fallo(que + "the road rises " + std::to_string(sube) + ", its segments " + std::to_string(subida));
    }

    int anterior = -1;
    for (int s = 0; s < r.getNumSegmentos(); ++s) {
        const int t = r.getSegmento(s)->terreno;
        // Checked only where the piece changes between consecutive segments: the end of the
        // previous piece's middle row must lie within kToleranciaUnion of the next piece's start.
        if (anterior >= 0 && t != anterior) {
            const CPiezaRecorrido& a = r.getTerreno(anterior);
            const CVector3D fin = a.puntoRejilla(kFilaMedia, a.getRejilla().columnas - 1);
            const CVector3D inicio = r.getTerreno(t).puntoRejilla(kFilaMedia, 0);
            const float d = std::hypot(std::hypot(fin.x - inicio.x, fin.y - inicio.y), fin.z - inicio.z);
            // Written as !(d <= …) so that a NaN distance fails as well.
            if (!(d <= kToleranciaUnion))
                fallo("the roads of pieces " + std::to_string(anterior) + " and " + std::to_string(t) + " are " +
                    std::to_string(d) + " apart");
        }
        anterior = t;
    }

    // Course-wide position of a checkpoint: the points of the segments before its own, plus its point.
    std::vector<long long> inicio(std::size_t(r.getNumSegmentos()) + 1, 0);
    for (int s = 0; s < r.getNumSegmentos(); ++s)
        inicio[std::size_t(s) + 1] = inicio[std::size_t(s)] + r.getSegmento(s)->numPuntos;
    long long ultimaMeta = -1;
    for (std::size_t k = 0; k < r.getMetas().size(); ++k) {
        const MetaRecorrido& m = r.getMetas()[k];
        // inicio holds prefix sums: with segments of 10 and 8 points, segment 1 starts at 10, so
        // its point 3 is course position 13.
        const long long pos = inicio[std::size_t(m.segmento)] + m.punto;
        // Compared with the furthest checkpoint seen so far, so every checkpoint lying before any
        // earlier one is reported; equal positions pass.
        if (pos < ultimaMeta)
            fallo("checkpoint " + std::to_string(k) + " (" + nombreTipoMeta(m.tipo) + ") lies before the one above it");
        ultimaMeta = std::max(ultimaMeta, pos);
    }
    return fallos;
}

void describirRecorrido(const CRecorrido3D& r, std::ostream& o)
{
    o << "pieces: " << r.getNumTerrenos() << "\n";
    for (int t = 0; t < r.getNumTerrenos(); ++t) {
        const CPiezaRecorrido& p = r.getTerreno(t);
        o << "  piece " << t << ": cell (" << p.getRejillaX() << ", " << p.getRejillaY() << ") height "
          << p.getAltura() << " angle " << p.getAngulo() << (p.esInvertida() ? " inverted" : "") << ", road points "
          << (p.conRejilla() ? p.getRejilla().columnas : 0) << " from " << p.getPrimerPunto() << "\n";
    }
    long long puntos = 0;
    o << "segments: " << r.getNumSegmentos() << "\n";
    for (int s = 0; s < r.getNumSegmentos(); ++s) {
        const SegmentoCarretera& g = *r.getSegmento(s);
        o << "  segment " << s << ": piece " << g.terreno << " points " << g.numPuntos << " from " << g.primerPunto
          << " turn " << g.angulo << " gradient " << g.pendiente << "%\n";
        puntos += g.numPuntos;
    }
    o << "length: " << puntos << " road points\n";
    o << "checkpoints: " << r.getMetas().size() << "\n";
    for (const MetaRecorrido& m : r.getMetas())
        o << "  " << nombreTipoMeta(m.tipo) << ": piece " << m.terreno << " segment " << m.segmento << " point "
          << m.punto << " (course point " << m.puntoGlobal << ")\n";
}

int comprobarFicheroRecorrido(const std::string& fichero, bool objetos, CRecursosRecorrido& recursos,
    std::ostream& salida, std::ostream& errores)
{
    CRecorrido3D recorrido;
    if (!recorrido.cargar(fichero.c_str(), objetos, recursos)) {
        errores << fichero << " does not load: " << recorrido.getError() << "\n";
        // Freed with the same resources even when the load fails.
        recorrido.liberar(recursos);
        return 1;
    }
    describirRecorrido(recorrido, salida);
    const std::vector<std::string> fallos = comprobarRecorrido(recorrido);
    for (const std::string& f : fallos)
        salida << "FAIL: " << f << "\n";
    salida << (fallos.empty() ? "course check passed\n" : "course check failed\n");
    recorrido.liberar(recursos);
    // The exit code is 0 only when no check failed.
    return fallos.empty() ? 0 : 1;
}
