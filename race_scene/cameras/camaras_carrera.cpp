/*
 * Race cameras: a fixed camera read from two offsets, and a follow camera that tracks a point its
 * controller gives along the road. The follow camera loads its limits and rates from a script
 * node. Each update turns its heading toward the road's, slides its current offsets toward the
 * wanted ones and moves its target toward the wanted target at a speed held near the controller's;
 * a large step count or elapsed time snaps everything in place instead. Mouse input changes the
 * wanted offsets within their limits, or the camera's place in the group. Per-segment masks, read
 * from a stream or computed by line-of-sight tests, say where the camera may be used.
 */
#include "race_scene/cameras/camaras_carrera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/flujo.h"
#include "race_scene/cameras/linea_visible.h"
#include "race_scene/course/recorrido3d.h"

namespace {

constexpr float kGradosRadianes = 0.017453292f;
// The acceleration is multiplied by this at load, and divided by it again to report the file's
// value.
constexpr float kUnTreintaYSeisavo = 0.027777778f;
constexpr float kDosPi = 2.0f * std::numbers::pi_v<float>;

CVector3D rotado(CVector3D v, const CMatriz& m)
{
    return v.rotar(m);
}

// By the transpose of m's 3x3 part: the inverse of a rotation.
CVector3D rotadoInverso(const CVector3D& v, const CMatriz& m)
{
    return {m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2] * v.z, m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2] * v.z,
        m.m[2][0] * v.x + m.m[2][1] * v.y + m.m[2][2] * v.z};
}

CMatriz orientacionDe(const CVector3D& angulos)
{
    CMatriz m;
    m.setOrientacion(angulos.x, angulos.y, angulos.z);
    return m;
}

// c moves toward w by a share t x inercia / |w - c| of the way, kept within 0.1 .. 1; at w it stays.
void deslizar(CVector3D& c, const CVector3D& w, float t, float inercia)
{
    const CVector3D d = w - c;
    const float m = d.modulo();
    if (!(m > 0.0f))
        return;
    // Example: t 16, inercia 0.01 and 4 to go give 0.04, raised to 0.1, so 0.4 of the distance is
    // covered; a NaN distance fails the test above and leaves c alone.
    c += std::clamp(t * inercia / m, 0.1f, 1.0f) * d;
}

// The speed dead band's factor for the distance to go; 0 beyond the last band.
float factorTolerancia(float dist)
{
    struct Banda {
        float hasta, factor;
    };
    static constexpr Banda kBandas[] = {{25.0f, 7.5f}, {50.0f, 7.5f}, {100.0f, 5.9f}, {200.0f, 4.7f}, {300.0f, 3.7f},
        {400.0f, 3.0f}};
    // Bands are checked in order: 150 to go gives 4.7, and 500 gives 0.
    for (const Banda& b : kBandas)
        if (dist <= b.hasta)
            return b.factor;
    return 0.0f;
}

} // namespace

CVector3D leerVector(const CNodoScript& elemento, const char* clave)
{
    const CNodoScript v = elemento.getValor(clave);
    if (!v.esLista() || v.getNumElementos() != 3)
        return VECTOR_CERO;
    return {static_cast<float>(v.getElemento(0).getReal()), static_cast<float>(v.getElemento(1).getReal()),
        static_cast<float>(v.getElemento(2).getReal())};
}

void CCamaraCarrera::copiarEstado(const CCamaraCarrera& otra)
{
    setPosicion(otra.getPosicion());
    setObjetivo(*otra.getObjetivo());
}

bool CCamaraFija::cargar(const CNodoScript& elemento)
{
    setPosicion(leerVector(elemento, "OffsetPos"));
    setObjetivo(leerVector(elemento, "OffsetTarget"));
    return true;
}

CCamaraSeguimiento::CCamaraSeguimiento() : CCamaraCarrera(kCamaraSeguimiento) {}

CCamaraSeguimiento::~CCamaraSeguimiento() = default;

bool CCamaraSeguimiento::cargar(const CNodoScript& e)
{
    auto real = [&e](const char* clave) { return static_cast<float>(e.getValor(clave).getReal()); };
    auto entero = [&e](const char* clave) { return e.getValor(clave).getEntero(); };
    offsetPosRef_ = leerVector(e, "OffsetPos");
    offsetObjetivoRef_ = leerVector(e, "OffsetTarget");
    minAnguloUnion_ = leerVector(e, "MinJoinAngle");
    maxAnguloUnion_ = leerVector(e, "MaxJoinAngle");
    velAngular_ = leerVector(e, "VelAngular");
    minLimiteMov_ = leerVector(e, "MinLimitMov");
    maxLimiteMov_ = leerVector(e, "MaxLimitMov");
    minStrafe_ = leerVector(e, "MinStrafe");
    maxStrafe_ = leerVector(e, "MaxStrafe");
    aceleracion_ = real("Aceleracion");
    velMax_ = real("MaxVel");
    toleranciaVel_ = real("ToleranceVel");
    inercia_ = real("Inercia");
    pendienteIzq_ = entero("LeftSlope");
    pendienteDer_ = entero("RightSlope");
    setCampoVision(real("Fov") * kGradosRadianes);
    setGiro(real("Roll") * kGradosRadianes);
    setPlanoLejano(real("FarClipping"));
    rotX_ = entero("bRotX") != 0;
    rotY_ = entero("bRotY") != 0;
    siempreValida_ = entero("AllSegsValid") != 0;
    controlador_ = std::make_unique<CControladorMeta>(entero("Link"));
    offset_ = VECTOR_CERO;
    // Current and wanted offsets start at the reference ones, which reiniciar and setOffset return
    // to.
    offsetPos_ = offsetPosActual_ = offsetPosRef_;
    offsetObjetivo_ = offsetObjetivoActual_ = offsetObjetivoRef_;
    // Unit scaling comes after every read and before validation, so rechazo sees the scaled
    // values.
    aceleracion_ *= kUnTreintaYSeisavo;
    velAngular_ *= kGradosRadianes;
    minAnguloUnion_ *= kGradosRadianes;
    maxAnguloUnion_ *= kGradosRadianes;
    // Loading fails on the first rejected value, though every field has already been set.
    return rechazo().empty();
}

std::string CCamaraSeguimiento::rechazo() const
{
    char texto[160];
    // Negated comparisons, so that a NaN is refused too.
    if (!(getPlanoLejano() > getPlanoCercano()))
        std::snprintf(texto, sizeof texto, "\"FarClipping\" %g is not beyond the near plane %g",
            static_cast<double>(getPlanoLejano()), static_cast<double>(getPlanoCercano()));
    else if (!(inercia_ >= 0.0f))
        std::snprintf(texto, sizeof texto, "\"Inercia\" %g is negative", static_cast<double>(inercia_));
    else if (!(aceleracion_ >= 0.0f))
        std::snprintf(texto, sizeof texto, "\"Aceleracion\" %g is negative",
            static_cast<double>(aceleracion_ / kUnTreintaYSeisavo));
    else
        return {};
    // Only the first failing check is reported, far plane first; an empty text means accepted.
    return texto;
}

void CCamaraSeguimiento::update(int dt, int pasos)
{
    // Without a controller from cargar the camera does not move.
    if (!controlador_)
        return;
    const float t = static_cast<float>(dt) * static_cast<float>(pasos);
    // A zero or negative time gives 0 for inv and ritmo instead of a division by zero.
    const float inv = t > 0.0f ? 1.0f / t : 0.0f;
    const float ritmo = 1000.0f * inv;

    CVector3D ancla, angulos;
    posicion_ = controlador_->getPosicion(ancla, angulos, avanceEnGrupo_, carrilLateral_);
    segmento_ = posicion_.segmento;
    // A long jump, by steps or by milliseconds, snaps heading, offsets, target and position rather
    // than easing them.
    const bool salto = pasos >= kPasosSalto || t >= static_cast<float>(kMsSalto);

    float rumbo = orientacion_.y;
    if (salto) {
        rumbo = angulos.y;
    } else {
        // remainder gives the shortest signed turn, within plus or minus pi: from 3.0 rad to -3.0
        // rad the turn is +0.283, not -6.0.
        const float d = std::remainder(angulos.y - orientacion_.y, kDosPi);
        if (std::isfinite(d) && d != 0.0f)
            rumbo += std::clamp(t * velAngular_.y / std::fabs(d), 0.1f, 0.9f) * d;
    }
    const CMatriz m = orientacionDe(CVector3D(0.0f, rumbo, 0.0f));
    // Only the yaw is kept; the road's pitch and roll are dropped here, unlike in reiniciar.
    orientacion_ = CVector3D(0.0f, rumbo, 0.0f);
    ancla_ = ancla;

    if (salto) {
        offsetPosActual_ = offsetPos_;
        offsetObjetivoActual_ = offsetObjetivo_;
    } else {
        deslizar(offsetPosActual_, offsetPos_, t, inercia_);
        deslizar(offsetObjetivoActual_, offsetObjetivo_, t, inercia_);
    }
    const CVector3D objetivoDeseado = ancla + rotado(offsetObjetivoActual_, m);
    // The target rides on the anchor by the turned target offset, and the position sits on the
    // target by the turned position offset.
    const CVector3D posicionDeseada = objetivoDeseado + rotado(offsetPosActual_, m);

    const float v = controlador_->getVelocidad();
    const CVector3D actual = objetivo_;
    const CVector3D d = objetivoDeseado - actual;
    const float dist = d.modulo();

    if (salto) {
        velocidad_ = v;
        setPosicion(posicionDeseada);
        setObjetivo(objetivoDeseado);
    } else {
        // Speed changes only outside a dead band that widens as the gap shrinks: toleranciaVel_ 1
        // with 150 to go leaves speeds within 4.7 of the controller's unchanged.
        const float factor = factorTolerancia(dist);
        if (factor > 0.0f) {
            const float tolerancia = toleranciaVel_ * factor;
            const float e = v - velocidad_;
            // Each update moves speed toward the controller's by at most ritmo x aceleracion_.
            if (e >= tolerancia)
                velocidad_ += std::min(e, ritmo * aceleracion_);
            else if (e <= -tolerancia)
                velocidad_ -= std::min(std::fabs(e), ritmo * aceleracion_);
        } else {
            // Beyond the last band speed rises unconditionally, to catch up with a distant target.
            velocidad_ += ritmo * aceleracion_;
        }
        velocidad_ = std::clamp(velocidad_, 0.0f, std::max(0.0f, velMax_));
        CVector3D nuevo = actual;
        if (dist > 0.0f) {
            // k is the share of the gap covered this update, at least 5 %: speed 36, t 10 and 20
            // to go give k 0.5, a move of 10.
            const float k = std::clamp((velocidad_ / 36.0f) * t / dist, 0.05f, 1.0f);
            // Speed is recomputed from the move actually made, so the clamp on k shows in it; the
            // example above gives 36 again.
            velocidad_ = k * dist * inv * 36.0f;
            nuevo = actual + k * d;
        } else {
            velocidad_ = 0.0f;
        }
        setObjetivo(nuevo);
        // Position follows the smoothed target, not posicionDeseada.
        setPosicion(nuevo + rotado(offsetPosActual_, m));
    }
    ultimoOffsetPos_ = rotado(offsetPosActual_, m);
}

void CCamaraSeguimiento::reiniciar(bool completo)
{
    offsetPos_ = offsetPosActual_ = offsetPosRef_;
    offsetObjetivo_ = offsetObjetivoActual_ = offsetObjetivoRef_;
    if (completo) {
        avanceEnGrupo_ = 0.0f;
        // 6 lies in the middle of the 2..10 lane range that moverConRaton keeps.
        carrilLateral_ = 6.0f;
    }
    offset_ = VECTOR_CERO;
    if (!controlador_)
        return;
    CVector3D ancla, angulos, posicion, objetivo;
    posicion_ = controlador_->getPosicion(ancla, angulos, avanceEnGrupo_, carrilLateral_);
    posicion = getPosicion();
    objetivo = objetivo_;
    // The controller writes the placed position and target into these.
    controlador_->colocarCamara(posicion_.carril, posicion_.punto, posicion_.segmento, offsetPos_, offsetObjetivo_,
        posicion, objetivo);
    orientacion_ = angulos;
    ancla_ = ancla;
    setPosicion(posicion);
    setObjetivo(objetivo);
}

void CCamaraSeguimiento::copiarEstado(const CCamaraCarrera& otra)
{
    CCamaraCarrera::copiarEstado(otra);
    // The base state is always copied; motion state is copied only from another follow camera.
    const auto* o = dynamic_cast<const CCamaraSeguimiento*>(&otra);
    if (o == nullptr)
        return;
    avanceEnGrupo_ = o->avanceEnGrupo_;
    carrilLateral_ = o->carrilLateral_;
    velocidad_ = o->velocidad_;
    segmento_ = o->segmento_;
    posicion_ = o->posicion_;
    offsetPosActual_ = o->offsetPosActual_;
    offsetObjetivoActual_ = o->offsetObjetivoActual_;
    orientacion_ = o->orientacion_;
    ultimoOffsetPos_ = o->ultimoOffsetPos_;
}

void CCamaraSeguimiento::moverConRaton(bool izquierdo, bool derecho, float dx, float dy)
{
    if (izquierdo)
        return;
    if (!derecho) {
        // With no button the move orbits: only the larger axis is kept, each scaled by -2.7 and
        // held within 40; dx 20 and dy 5 give -40 and 0.
        float rx = rotX_ ? std::clamp(-2.7f * dx, -40.0f, 40.0f) : 0.0f;
        float ry = rotY_ ? std::clamp(-2.7f * dy, -40.0f, 40.0f) : 0.0f;
        if (std::fabs(rx) > std::fabs(ry))
            ry = 0.0f;
        else
            rx = 0.0f;
        orbitar(CVector3D(rx, ry, 0.0f));
        return;
    }
    // With the right button on a group controller the move shifts the camera's place in the group;
    // otherwise it strafes the target.
    if (controlador_ && controlador_->getTipo() == kControladorGrupo) {
        // The mouse's move on the screen, in the road-aligned frame: across the road is x, along it z.
        const CMatriz r = orientacionDe(orientacion_);
        const CVector3D d = rotadoInverso(rotado(CVector3D(0.05f * dx, 0.05f * dy, 0.0f), getMatrizCamara()), r);
        // The larger road component wins: a move along the road changes the advance, a move across
        // it changes the lane.
        if (std::fabs(d.z) > std::fabs(d.x))
            avanceEnGrupo_ += d.z;
        else
            carrilLateral_ += d.x;
        avanceEnGrupo_ = std::max(0.0f, avanceEnGrupo_);
        carrilLateral_ = std::clamp(carrilLateral_, 2.0f, 10.0f);
        return;
    }
    desplazarObjetivo(CVector3D(2.0f * dx, 2.0f * dy, 0.0f));
}

namespace {

// o moved by v in camera space, its difference from ref there kept within the x and y bounds.
CVector3D moverEnCamara(const CVector3D& o, const CVector3D& ref, const CVector3D& v, const CVector3D& minimo,
    const CVector3D& maximo, const CMatriz& orientacion, const CMatriz& vista, const CMatriz& camara)
{
    // The offset goes through the road orientation and then the view matrix into camera space,
    // where v is added.
    const CVector3D c = rotado(rotado(o, orientacion), vista) + v;
    const CVector3D cr = rotado(rotado(ref, orientacion), vista);
    CVector3D d = c - cr;
    d.x = std::clamp(d.x, std::min(minimo.x, maximo.x), std::max(minimo.x, maximo.x));
    // Only x and y are bounded; z moves freely, and min/max accept the two bounds in either order.
    d.y = std::clamp(d.y, std::min(minimo.y, maximo.y), std::max(minimo.y, maximo.y));
    // Back through the camera matrix and the transposed orientation.
    return rotadoInverso(rotado(cr + d, camara), orientacion);
}

} // namespace

void CCamaraSeguimiento::orbitar(const CVector3D& v)
{
    const CMatriz vista = getMatrizVista();
    const CMatriz camara = getMatrizCamara();
    offsetPos_ = moverEnCamara(offsetPos_, offsetPosRef_, v, minLimiteMov_, maxLimiteMov_, orientacionDe(orientacion_),
        vista, camara);
}

void CCamaraSeguimiento::desplazarObjetivo(const CVector3D& v)
{
    const CMatriz vista = getMatrizVista();
    const CMatriz camara = getMatrizCamara();
    offsetObjetivo_ = moverEnCamara(offsetObjetivo_, offsetObjetivoRef_, v, minStrafe_, maxStrafe_,
        orientacionDe(orientacion_), vista, camara);
}

void CCamaraSeguimiento::desplazarOffset(const CVector3D& angulos)
{
    const CVector3D nuevo = rotado(offsetPos_, orientacionDe(CVector3D(angulos.x, angulos.y, 0.0f)));
    const CVector3D d = nuevo - offsetPosRef_;
    auto dentro = [](float x, float a, float b) { return x >= std::min(a, b) && x <= std::max(a, b); };
    // All three components must stay within the movement limits; otherwise the offset is left
    // unchanged rather than clamped.
    if (dentro(d.x, minLimiteMov_.x, maxLimiteMov_.x) && dentro(d.y, minLimiteMov_.y, maxLimiteMov_.y) &&
        dentro(d.z, minLimiteMov_.z, maxLimiteMov_.z))
        offsetPos_ = nuevo;
}

void CCamaraSeguimiento::setOffset(const CVector3D& angulos)
{
    offset_ = VECTOR_CERO;
    // Turning starts from the reference offset, so repeated calls do not accumulate.
    offsetPos_ = offsetPosRef_;
    desplazarOffset(angulos);
}

bool CCamaraSeguimiento::esValidaEnSegmento(int segmento) const
{
    // No masks, a segment outside them, or AllSegsValid all count as valid.
    if (siempreValida_ || segmento < 0 || segmento >= static_cast<int>(mascaras_.size()))
        return true;
    return mascaras_[std::size_t(segmento)] == kMascaraValida;
}

bool CCamaraSeguimiento::leerSegmentos(CFlujo& flujo, int n)
{
    // Masks are cleared first, so a failed read leaves none, and every segment then counts as
    // valid.
    mascaras_.clear();
    if (n <= 0)
        return true;
    // Read in pieces, so that a count from a damaged file never asks for more memory than the file holds.
    constexpr int kTrozo = 4096;
    std::vector<std::uint16_t> leidas;
    std::uint16_t trozo[kTrozo];
    for (int hechas = 0; hechas < n;) {
        const int pedir = std::min(kTrozo, n - hechas);
        for (int i = 0; i < pedir; ++i)
            if (!flujo.leer(trozo[i]))
                return false;
        leidas.insert(leidas.end(), trozo, trozo + pedir);
        hechas += pedir;
    }
    mascaras_ = std::move(leidas);
    return true;
}

bool CCamaraSeguimiento::calcularSegmentosValidos(int paso)
{
    if (!controlador_)
        return false;
    // Cleared only once a controller exists; without a course the camera ends with no masks.
    mascaras_.clear();
    const CRecorrido3D* r = entornoCamaras().recorrido;
    if (r == nullptr)
        return false;
    const int n = r->getNumSegmentos();
    std::vector<std::uint16_t> mascaras(std::size_t(n), kMascaraValida);
    if (!siempreValida_) {
        paso = std::max(1, paso);
        constexpr unsigned kTodas = (1u << kFilasCarretera) - 1u;
        for (int s = 0; s < n; ++s) {
            unsigned visibles = kTodas;
            PosicionCarretera p;
            p.segmento = s;
            p.carril = kFilaCentral;
            const int ultimo = std::max(0, r->getSegmento(s)->numPuntos - 1);
            const CVisibilidadSegmento vista(s, pendienteIzq_, pendienteDer_);
            // When the segment's terrain is hidden, every row fails at once.
            if (!vista.terrenoVisible())
                visibles = 0;
            while (visibles != 0) {
                for (int fila = 0; fila < kFilasCarretera; ++fila) {
                    if (!(visibles & (1u << fila)))
                        continue;
                    CVector3D posicion, objetivo;
                    controlador_->colocarCamara(fila, p.punto, s, offsetPos_, offsetObjetivo_, posicion, objetivo);
                    // A row blocked at any sample is dropped for the whole segment.
                    if (!vista.lineaLibre(posicion, objetivo))
                        visibles &= ~(1u << fila);
                }
                if (visibles == 0 || p.punto >= ultimo)
                    break;
                // Samples stop at the segment's last point, when a step leaves the segment, or
                // when it lands on a different fraction of a point.
                const PosicionCarretera siguiente = avanzarPuntos(*r, p, paso);
                if (siguiente.segmento != s || siguiente.fraccionPunto != p.fraccionPunto)
                    break;
                p = siguiente;
            }
            // All rows clear store kMascaraValida; anything less stores the surviving rows, which
            // esValidaEnSegmento compares against kMascaraValida.
            mascaras[std::size_t(s)] = visibles == kTodas ? kMascaraValida : static_cast<std::uint16_t>(visibles);
        }
    }
    mascaras_ = std::move(mascaras);
    return true;
}

bool CCamaraSeguimiento::pedirCambio(int& cambio, int& valor)
{
    // False without a controller; otherwise the controller's answer.
    return controlador_ && controlador_->pedirCambio(cambio, valor);
}
