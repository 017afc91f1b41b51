/*
 * Implements the subjects a tracking camera follows: riders, groups and checkpoints, read through
 * entornoCamaras(), whose recorrido and carrera may each be null and are checked on every call.
 * Each subject's getPosicion turns a road place into an anchor and road angles through anclar. It
 * also keeps the last place it read, so the camera holds still when the subject can no longer be
 * read. pedirCambio is how a subject tells the camera manager it has nothing left to follow: a
 * finished rider or an empty race hands over to the last checkpoint, and a lost group hands over
 * to the group now standing at its index.
 */
#include "race_scene/cameras/controladores_camara.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "core/matriz.h"
#include "race_scene/course/recorrido3d.h"

namespace {

// Shorthand for the race; it is null when the environment has none, so every caller tests it
// before use.
CCarreraCamaras* carrera()
{
    return entornoCamaras().carrera;
}

} // namespace

int ultimaMeta()
{
    const CRecorrido3D* r = entornoCamaras().recorrido;
    // With five checkpoints this gives 4; with none, or with no course, it falls back to 0.
    return r != nullptr && !r->getMetas().empty() ? static_cast<int>(r->getMetas().size()) - 1 : 0;
}

bool carreraPasadaMeta(int meta)
{
    const CRecorrido3D* r = entornoCamaras().recorrido;
    CCarreraCamaras* c = carrera();
    if (r == nullptr || c == nullptr || meta < 0 || meta >= static_cast<int>(r->getMetas().size()))
        return false;
    PosicionCarretera m;
    m.segmento = r->getMetas()[std::size_t(meta)].segmento;
    m.punto = r->getMetas()[std::size_t(meta)].punto;
    // Riders are compared by global point numbers along the whole course, so a rider on a later
    // segment counts as past even when his point within the segment is smaller.
    const int linea = puntoGlobal(*r, m);
    bool alguno = false;
    for (int i = 0; i < c->numCiclistas(); ++i) {
        if (!c->ciclistaEnCarrera(i))
            continue;
        // One racing rider at or behind the line is enough to answer false; riders no longer
        // racing are skipped and do not count as past.
        if (puntoGlobal(*r, c->posicionCiclista(i)) <= linea)
            return false;
        alguno = true;
    }
    // alguno stays false when no rider is racing, so an empty field is never reported as past the
    // checkpoint.
    return alguno;
}

void CControladorCamara::anclar(const PosicionCarretera& p, CVector3D& ancla, CVector3D& angulos)
{
    const CRecorrido3D* r = entornoCamaras().recorrido;
    // Without a course, both outputs come back as zero vectors instead of being left as they were.
    ancla = r != nullptr ? puntoMundo(*r, p) : VECTOR_CERO;
    angulos = r != nullptr ? angulosMundo(*r, p) : VECTOR_CERO;
}

void CControladorCamara::colocarCamara(int carril, int punto, int segmento, const CVector3D& offsetPos,
    const CVector3D& offsetObjetivo, CVector3D& posicion, CVector3D& objetivo)
{
    const CRecorrido3D* r = entornoCamaras().recorrido;
    if (r == nullptr)
        return;
    PuntoCarretera g;
    // The row is clamped into 0..kFilasCarretera-1, so row -2 becomes row 0; point and segment are
    // passed on as given.
    g.carril = std::clamp(carril, 0, kFilasCarretera - 1);
    g.punto = punto;
    g.segmento = segmento;
    CVector3D a;
    r->getOrientacionPunto(g, a);
    CMatriz m;
    m.setOrientacion(a.x, a.y, a.z);
    // The anchor is puntoMundo of the grid point itself: with both shares 0 that is the grid point.
    CVector3D ancla;
    r->getPosicionPunto(g, ancla);
    CVector3D o = offsetObjetivo, d = offsetPos;
    // The target offset is turned into the road frame and added to the grid point. The position
    // offset is then turned the same way and added to the target, so offsetPos is measured from
    // the target, not from the road.
    objetivo = ancla + o.rotar(m);
    posicion = objetivo + d.rotar(m);
}

bool CControladorCamara::pedirCambio(int&, int&)
{
    return false;
}

bool CControladorCiclista::valido() const
{
    CCarreraCamaras* c = carrera();
    // A rider number counts only while a race exists and 0 <= valor_ < numCiclistas(); with 3
    // riders, number 3 is refused.
    return c != nullptr && valor_ >= 0 && valor_ < c->numCiclistas();
}

PosicionCarretera CControladorCiclista::getPosicion(CVector3D& ancla, CVector3D& angulos, float&, float&)
{
    // An invalid number leaves ultima_ untouched, so the camera keeps showing the rider's last
    // known place.
    if (valido())
        ultima_ = carrera()->posicionCiclista(valor_);
    anclar(ultima_, ancla, angulos);
    return ultima_;
}

float CControladorCiclista::getVelocidad()
{
    return valido() ? carrera()->velocidadCiclista(valor_) : 0.0f;
}

bool CControladorCiclista::pedirCambio(int& cambio, int& valor)
{
    // No change while the rider is valid and still racing; otherwise the camera asks for the
    // checkpoint subject on the last checkpoint.
    if (valido() && carrera()->ciclistaEnCarrera(valor_))
        return false;
    cambio = kCambioMeta;
    valor = ultimaMeta();
    return true;
}

CControladorGrupo::CControladorGrupo(int valor) : CControladorCamara(0, kControladorGrupo)
{
    CCarreraCamaras* c = carrera();
    const int n = c != nullptr ? c->numGrupos() : 0;
    // An index outside the race's groups keeps the base's valor_ of 0 and leaves numGrupos_ at 0.
    if (valor >= 0 && valor < n) {
        valor_ = valor;
        numGrupos_ = n;
    }
    // The id is what ties the camera to its group once indices shift; with an out-of-range index
    // but some groups present, it is the id of group 0.
    id_ = n > 0 ? c->idGrupo(valor_) : -1;
}

void CControladorGrupo::setValor(int valor)
{
    CCarreraCamaras* c = carrera();
    const int n = c != nullptr ? c->numGrupos() : 0;
    if (valor < 0 || valor >= n)
        return;
    valor_ = valor;
    numGrupos_ = n;
    id_ = c->idGrupo(valor);
    // Clearing perdido_ stops pedirCambio from asking for another change on the next step.
    perdido_ = false;
}

int CControladorGrupo::indiceActual()
{
    CCarreraCamaras* c = carrera();
    if (c == nullptr || id_ < 0)
        return -1;
    const int n = c->numGrupos();
    // The stored index is used when it still holds the same id; otherwise the list is scanned and
    // the new index remembered, so id 7 that moved from index 2 to index 1 sets valor_ to 1.
    if (valor_ >= 0 && valor_ < n && c->idGrupo(valor_) == id_)
        return valor_;
    for (int i = 0; i < n; ++i)
        if (c->idGrupo(i) == id_) {
            valor_ = i;
            return i;
        }
    return -1;
}

PosicionCarretera CControladorGrupo::getPosicion(CVector3D& ancla, CVector3D& angulos, float& avanceEnGrupo,
    float& carrilLateral)
{
    const CRecorrido3D* r = entornoCamaras().recorrido;
    const int i = indiceActual();
    std::vector<int> miembros;
    if (i >= 0)
        carrera()->miembrosGrupo(i, miembros);
    if (r == nullptr || miembros.empty()) {
        // Nothing to follow: the camera stays where the group was last seen and asks for another subject.
        perdido_ = true;
        anclar(ultima_, ancla, angulos);
        return ultima_;
    }
    perdido_ = false;
    PosicionCarretera cola, cabeza;
    // cola ends as the member with the smallest global point (the back of the group) and cabeza as
    // the one with the largest (the front).
    int minimo = INT_MAX, maximo = INT_MIN;
    for (int numero : miembros) {
        const PosicionCarretera p = carrera()->posicionCiclista(numero);
        const int g = puntoGlobal(*r, p);
        if (g < minimo) {
            minimo = g;
            cola = p;
        }
        if (g > maximo) {
            maximo = g;
            cabeza = p;
        }
    }
    const float largo = static_cast<float>(distanciaEnPuntos(*r, cabeza, cola));
    // The length is smoothed: a change under kUmbralLongitud points is ignored, and a larger one
    // closes a fifth of the gap per call, so a group going from 0 to 40 points reads 8, then 14.4,
    // and so on.
    if (std::fabs(largo - longitudGrupo_) >= kUmbralLongitud)
        longitudGrupo_ += (largo - longitudGrupo_) * kSuavizadoLongitud;
    // Both reference arguments are clamped in place, so the caller gets its group place back
    // within the group's length and the road's rows.
    avanceEnGrupo = std::clamp(avanceEnGrupo, 0.0f, std::max(0.0f, longitudGrupo_));
    const float lateral = std::clamp(carrilLateral, 0.0f, float(kFilasCarretera - 1));
    PosicionCarretera p = cola;
    // The lateral place splits into a whole row and a fraction: 6.75 gives row 6 with fraction
    // 0.75.
    p.carril = static_cast<int>(lateral);
    p.fraccionCarril = lateral - static_cast<float>(p.carril);
    // The anchor moves forward from the back of the group by the whole points of the advance; any
    // fraction of avanceEnGrupo is dropped.
    p = avanzarPuntos(*r, p, static_cast<int>(avanceEnGrupo));
    ultima_ = p;
    anclar(p, ancla, angulos);
    return p;
}

float CControladorGrupo::getVelocidad()
{
    const int i = indiceActual();
    return i >= 0 ? carrera()->velocidadGrupo(i) : 0.0f;
}

bool CControladorGrupo::pedirCambio(int& cambio, int& valor)
{
    CCarreraCamaras* c = carrera();
    const int n = c != nullptr ? c->numGrupos() : 0;
    // With no groups at all, the camera goes to the last checkpoint.
    if (n == 0) {
        cambio = kCambioMeta;
        valor = ultimaMeta();
        return true;
    }
    // No change while the group is still found and getPosicion has not marked it lost.
    if (indiceActual() >= 0 && !perdido_)
        return false;
    // The group merged away, emptied or fell off the list: the group now at its place (the last one past the
    // end). The value is cleared first so that the manager takes the new one even when it is the same index.
    cambio = kCambioMismoTipo;
    // The index is clamped into the current list, so index 5 with only 3 groups left gives 2. When
    // valor_ was already cleared by an earlier request, the index saved then is used instead.
    valor = std::clamp(valor_ >= 0 ? valor_ : indicePerdido_, 0, n - 1);
    indicePerdido_ = valor;
    valor_ = -1;
    id_ = -1;
    return true;
}

PosicionCarretera CControladorMeta::getPosicion(CVector3D& ancla, CVector3D& angulos, float&, float&)
{
    PosicionCarretera p;
    // Without a course or checkpoints, the place is a default-built one on row kFilaCentral.
    p.carril = kFilaCentral;
    const CRecorrido3D* r = entornoCamaras().recorrido;
    if (r != nullptr && !r->getMetas().empty()) {
        const auto& metas = r->getMetas();
        // An index outside the checkpoint list falls back to the last checkpoint.
        const int i = valor_ >= 0 && valor_ < static_cast<int>(metas.size()) ? valor_ : ultimaMeta();
        p.segmento = metas[std::size_t(i)].segmento;
        p.punto = metas[std::size_t(i)].punto;
    }
    if (r != nullptr) {
        PuntoCarretera g;
        g.carril = p.carril;
        g.punto = p.punto;
        g.segmento = p.segmento;
        angulos = VECTOR_CERO;
        // The angles come from the grid point's own orientation, not from angulosMundo as in
        // anclar.
        r->getOrientacionPunto(g, angulos);
        ancla = puntoMundo(*r, p);
    } else {
        ancla = angulos = VECTOR_CERO;
    }
    return p;
}
