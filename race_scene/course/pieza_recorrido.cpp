/*
 * A placed course piece: setRejilla and setAngulo fix where it stands and how it is turned,
 * setCarretera and the agregar calls attach meshes, and numerarPuntos gives its road a global
 * offset. puntoRejilla and angulosPunto then map the shared local grid to world positions and
 * angles through indiceRejilla, the cached sine and cosine, and the origin.
 */
#include "race_scene/course/pieza_recorrido.h"

#include <algorithm>
#include <cmath>

#include "race_scene/course/tipos_recorrido.h"

void CPiezaRecorrido::setRejilla(int rejillaX, int rejillaY, int altura)
{
    rejillaX_ = rejillaX;
    rejillaY_ = rejillaY;
    altura_ = altura;
    // The cell's Y coordinate becomes world z, and height steps give world y.
    origen_ = CVector3D(float(rejillaX) * kTamanoCelda, float(altura) * kPasoAltura, float(rejillaY) * kTamanoCelda);
}

void CPiezaRecorrido::setAngulo(float grados)
{
    // Whole degrees only: 90.7 becomes 90. The sine and cosine are cached for puntoRejilla.
    angulo_ = std::trunc(grados) * kGradosARadianes;
    coseno_ = std::cos(angulo_);
    seno_ = std::sin(angulo_);
}

namespace {
// Cuts a texture list to the mesh's parts; false when it was longer.
bool ajustarTexturas(std::vector<int>& texturas, int partes)
{
    // A negative part count is taken as zero, which cuts any list to empty.
    const std::size_t n = std::size_t(std::max(0, partes));
    if (texturas.size() <= n)
        return true;
    texturas.resize(n);
    return false;
}
} // namespace

bool CPiezaRecorrido::setCarretera(const RejillaCarretera& rejilla, int geometria, std::vector<int> texturas, int partes)
{
    const bool caben = ajustarTexturas(texturas, partes);
    // The inverted flag is kept across the copy, so a flag set by setInvertida before this call
    // survives the new grid.
    const bool invertida = rejilla_.invertida;
    rejilla_ = rejilla;
    rejilla_.invertida = invertida;
    conRejilla_ = rejilla.numPuntos > 0;
    principal_ = MallaPieza{geometria, 0, std::move(texturas), {}, {}};
    conMalla_ = geometria >= 0;
    return caben;
}

bool CPiezaRecorrido::agregarTerreno(int geometria, std::vector<int> texturas, int pendiente, int partes)
{
    const bool caben = ajustarTexturas(texturas, partes);
    terrenos_.push_back(MallaPieza{geometria, 0, std::move(texturas), {}, {}});
    pendientes_.push_back(pendiente);
    return caben;
}

bool CPiezaRecorrido::agregarObjeto(int geometria, int malla, std::vector<int> texturas, const CVector3D& posicion,
    const CVector3D& rotacion, int partes)
{
    const bool caben = ajustarTexturas(texturas, partes);
    objetos_.push_back(MallaPieza{geometria, malla, std::move(texturas), posicion, rotacion});
    return caben;
}

void CPiezaRecorrido::numerarPuntos(int& contador)
{
    if (!conRejilla_)
        return;
    rejilla_.primerPunto = contador;
    // Pieces of 200 and 150 points along get first points 0 and 200 and leave the counter at 350;
    // pieces without road add nothing.
    contador += rejilla_.columnas;
}

std::vector<std::pair<int, int>> CPiezaRecorrido::contarTexturas() const
{
    std::vector<std::pair<int, int>> usos;
    auto contar = [&usos](const MallaPieza& m) {
        for (int t : m.texturas) {
            if (t < 0)
                continue;
            // Counts every use, so a handle that appears twice in one mesh counts twice.
            bool visto = false;
            for (auto& u : usos)
                if (u.first == t) {
                    ++u.second;
                    visto = true;
                }
            if (!visto)
                usos.emplace_back(t, 1);
        }
    };
    if (conMalla_)
        contar(principal_);
    for (const MallaPieza& m : terrenos_)
        contar(m);
    for (const MallaPieza& m : objetos_)
        contar(m);
    return usos;
}

int CPiezaRecorrido::indiceRejilla(int fila, int punto) const
{
    const int n = rejilla_.columnas;
    // Inverting reverses both rows and points: with 13 rows of 100, (0, 0) gives 1299, the last
    // element, and (12, 99) gives 0.
    return rejilla_.invertida ? (rejilla_.filas - fila) * n - punto - 1 : fila * n + punto;
}

CVector3D CPiezaRecorrido::puntoRejilla(int fila, int punto) const
{
    const int i = indiceRejilla(fila, punto);
    if (!rejilla_.puntos || i < 0 || i >= int(rejilla_.puntos->size()))
        return origen_;
    const CVector3D& p = (*rejilla_.puntos)[std::size_t(i)];
    // A rotation about the vertical: at 90 degrees a local (1, 0, 0) lands about one unit towards
    // -z from the origin.
    return CVector3D(p.x * coseno_ + p.z * seno_ + origen_.x, p.y + origen_.y, p.z * coseno_ - p.x * seno_ + origen_.z);
}

CVector3D CPiezaRecorrido::angulosPunto(int fila, int punto) const
{
    const int i = indiceRejilla(fila, punto);
    if (!rejilla_.angulos || i < 0 || i >= int(rejilla_.angulos->size()))
        return CVector3D(0.0f, angulo_, 0.0f);
    CVector3D a = (*rejilla_.angulos)[std::size_t(i)];
    if (rejilla_.invertida)
        a = CVector3D(-a.x, a.y + 3.1415927f, -a.z);
    a.y += angulo_;
    return a;
}
