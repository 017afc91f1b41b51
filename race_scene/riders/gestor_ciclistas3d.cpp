/*
 * Keeps the single manager of the race's 3D riders, made lazily and freed explicitly. cargar must
 * succeed before the frame calls do anything. It reads definitions, animations, transitions and
 * levels, then builds one model per lined-up rider, and a rider's number is its index in
 * ciclistas_. Each frame, actualizar takes the AI's riders on the course's visible segments and
 * chooses their animations on new AI frames. It places them, keeps them apart in separar, and
 * completes them. dibujar then batches the visible riders through lote_ pass by pass, and
 * buscarCiclistas answers the race mouse from the same visible list.
 */
#include "race_scene/riders/gestor_ciclistas3d.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/informe_error.h"
#include "core/propiedades.h"
#include "core/rayo.h"
#include "core/script.h"
#include "engine/camara_base.h"
#include "engine/dispositivo_render.h"
#include "race_ai/spine/buffer_ia.h"
#include "race_ai/spine/instantanea_ciclista.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/trayectorias.h"
#include "race_scene/course/recorrido3d.h"
#include "race_scene/riders/acompanante_ciclista.h"
#include "race_scene/riders/biblioteca_animaciones.h"
#include "race_scene/riders/camisetas_ciclistas.h"
#include "race_scene/riders/ficheros_ciclistas.h"

namespace {

std::unique_ptr<CGestorCiclistas3D> g_gestor;

} // namespace

CGestorCiclistas3D* CGestorCiclistas3D::getInstancia()
{
    // The first call makes an empty, unloaded manager. After liberarInstancia, the next call makes
    // a fresh one.
    if (!g_gestor)
        g_gestor = std::make_unique<CGestorCiclistas3D>();
    return g_gestor.get();
}

bool CGestorCiclistas3D::existe()
{
    return g_gestor != nullptr;
}

void CGestorCiclistas3D::liberarInstancia()
{
    g_gestor.reset();
}

CGestorCiclistas3D::CGestorCiclistas3D() = default;

CGestorCiclistas3D::~CGestorCiclistas3D()
{
    // Records go in reverse order, then the graph and the levels.
    while (!ciclistas_.empty())
        ciclistas_.pop_back();
    grafo_.liberar();
    niveles_.clear();
}

// Stores and reports the reason and returns false, so each step can end with return fallar(...).
bool CGestorCiclistas3D::fallar(std::string motivo)
{
    error_ = std::move(motivo);
    reportarErrorFormato("RIDER MODELS: %s", error_.c_str());
    return false;
}

void CGestorCiclistas3D::setRecorrido(const CRecorrido3D* recorrido)
{
    recorrido_ = recorrido;
}

bool CGestorCiclistas3D::cargar(CFicheroPropiedades& propiedades, const CInterfazContextoCarrera& contexto,
    const CNodoScript& camisetas, bool sombras)
{
    // Clears the previous reason, so getError only describes this load.
    error_.clear();
    propiedades.limpiarError();
    const CNodoPropiedades* def = propiedades.getRaiz()->getHijo("Definiciones");
    if (def == nullptr)
        return fallar("the rider file has no \"Definiciones\" section");
    // A missing key means no antialiasing. tieneClave runs first, so getBool never reads an absent
    // key.
    antialias_ = def->tieneClave("Antialias") && def->getBool("Antialias");
    propiedades.limpiarError();

    CBibliotecaAnimaciones& biblioteca = CBibliotecaAnimaciones::getInstancia();
    if (!biblioteca.cargar(propiedades))
        return fallar(biblioteca.getError());
    // The library has to load first, because its animation count sizes the transition graph.
    if (!ficheros_ciclistas::cargarTransiciones(propiedades, biblioteca.numAnimaciones(), grafo_))
        return fallar("the rider file has no \"Animaciones\" section");
    std::string error;
    // Levels come before the models, because camisetasLider hands every model each level with its
    // distance.
    if (!ficheros_ciclistas::cargarLODs(propiedades, niveles_, error))
        return fallar(error);

    sombras_ = sombras;
    // sombras_ records the request even when the shadow fails to load. tieneSombra tells which
    // happened, and the models then receive a null shadow.
    if (sombras_) {
        auto sombra = std::make_unique<CSombras>();
        if (sombra->cargar(propiedades))
            sombra_ = std::move(sombra);
        else
            reportarErrorFormato("RIDER MODELS: the shadow does not load; the riders go without");
        propiedades.limpiarError();
    }
    // The models are built after the levels and the shadow, since each takes both.
    camisetasLider(contexto, camisetas);
    // The footprint is measured on the first model. With no riders lined up it stays default.
    huella_ = ciclistas_.empty() ? HuellaCiclista{} : ciclistas_.front()->medirHuella();
    // This is set only at the end, so a failed load leaves actualizar and dibujar inert.
    cargado_ = true;
    return true;
}

void CGestorCiclistas3D::camisetasLider(const CInterfazContextoCarrera& contexto, const CNodoScript& camisetas)
{
    CCamisetasCiclistas tabla;
    tabla.leer(camisetas);
    const std::vector<CCiclistaAlineado> alineados = alinearCiclistas(contexto, tabla);
    std::uint32_t estado = kSemillaFases;
    // Clears any earlier roster, so a second load rebuilds the models from scratch.
    ciclistas_.clear();
    ciclistas_.reserve(alineados.size());
    // Model order follows alinearCiclistas, and that index is the rider number that the AI,
    // visibles_ and the mouse all use.
    for (const CCiclistaAlineado& a : alineados) {
        auto c = std::make_unique<CCiclista3D>();
        c->idCiclista = a.idCiclista;
        for (const CNivelLOD& n : niveles_)
            c->agregarNivel(n.nodo, n.Dist);
        // Every build starts from kSemillaFases, so the riders' starting phases repeat from load
        // to load.
        c->setAnimacion(0, estado);
        for (const std::string& camiseta : a.camisetas)
            c->setCamiseta(camiseta.c_str());
        for (const std::string& cabeza : a.cabezas)
            c->setCabeza(cabeza.c_str());
        c->setAcompanante(std::make_unique<CSombraYMarcador>(sombra_.get()));
        ciclistas_.push_back(std::move(c));
    }
}

CCiclista3D* CGestorCiclistas3D::getCiclista(int i)
{
    return valido(i) ? ciclistas_[std::size_t(i)].get() : nullptr;
}

void CGestorCiclistas3D::actualizar(CCamaraBase* camara, unsigned dt)
{
    // Reset first, so an early return leaves no visible riders for dibujar or buscarCiclistas.
    visibles_.clear();
    numSeparados_ = 0;
    CMotorIA& motor = motorIA();
    CTrayectorias* trayectorias = motor.getTrayectorias();
    CBufferIA* buffer = motor.getBuffer();
    if (!cargado_ || camara == nullptr || recorrido_ == nullptr || trayectorias == nullptr || buffer == nullptr)
        return;
    visibles_ = motor.ciclistasEnTramos(recorrido_->getSegmentosVisibles());
    const std::vector<CInstantaneaCiclista>& instantaneas = buffer->getEstadoActual().instantaneas;
    const CRejillaRecorrido rejilla(*recorrido_);
    // A number must index the models, the trajectories and the snapshots at once, or the rider is
    // skipped.
    auto medible = [&](int n) {
        return valido(n) && n < trayectorias->numPosiciones() && std::size_t(n) < instantaneas.size();
    };
    std::vector<int> situados;
    for (const auto& [n, clase] : visibles_) {
        if (!medible(n))
            continue;
        CCiclista3D& c = *ciclistas_[std::size_t(n)];
        // Animations change only when the AI has produced a new frame. Between AI frames the
        // riders just move on.
        if (motor.hayFrameNuevo())
            c.elegirAnimacion(instantaneas[std::size_t(n)], umbralesEstado(), grafo_);
        // Only riders that situar reports as placed take part in separation.
        if (c.situar(trayectorias->getPosicion(n), rejilla, dt))
            situados.push_back(n);
    }
    // With no elapsed time the riders are placed, but they are neither separated nor completed.
    if (dt == 0)
        return;
    // Separation runs after every rider is placed, so each is compared with this frame's
    // positions.
    separar(situados, dt);
    for (const auto& [n, clase] : visibles_)
        if (medible(n))
            ciclistas_[std::size_t(n)]->completar(*camara, instantaneas[std::size_t(n)].getInclinacion(), dt);
}

void CGestorCiclistas3D::separar(const std::vector<int>& situados, unsigned dt)
{
    // A change in roster size resets every rider's stored move and frame stamp.
    if (apartados_.size() != ciclistas_.size()) {
        apartados_.assign(ciclistas_.size(), CVector3D());
        frameApartado_.assign(ciclistas_.size(), 0);
    }
    ++frame_;
    std::vector<CiclistaSeparado> s(situados.size());
    for (std::size_t i = 0; i < situados.size(); ++i) {
        const std::size_t n = std::size_t(situados[i]);
        const CCiclista3D& c = *ciclistas_[n];
        ejesCiclista(c.getOrientacion(), s[i].adelante, s[i].lado);
        s[i].posicion = c.getPosicion();
        // A move carries over only from the frame just before. A rider placed at frame 7 keeps it
        // at frame 8, but one who is next placed at frame 9 starts from zero.
        s[i].apartado = frameApartado_[n] + 1 == frame_ ? apartados_[n] : CVector3D();
    }
    // The thread's CPU time, which other work on a loaded machine hardly moves.
    timespec inicio{}, fin{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &inicio);
    // This is the decay factor per call. For dt 16 it is exp(-16/1500), about 0.989, and over 1500
    // ms the factor shrinks to about 0.37.
    separarCiclistas(s, huella_, std::exp(-float(dt) / kMsDesvanecer));
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &fin);
    // Seconds and nanoseconds are subtracted separately and summed, so a nanosecond difference
    // that goes negative is made up by the seconds term.
    msSeparacion_ = double(fin.tv_sec - inicio.tv_sec) * 1000.0 + double(fin.tv_nsec - inicio.tv_nsec) / 1e6;
    numSeparados_ = int(s.size());
    for (std::size_t i = 0; i < situados.size(); ++i) {
        const std::size_t n = std::size_t(situados[i]);
        apartados_[n] = s[i].apartado;
        frameApartado_[n] = frame_;
        // Stored and stamped with this frame, so the next frame can continue from it.
        ciclistas_[n]->apartar(s[i].apartado);
    }
}

void CGestorCiclistas3D::dibujar(CCamaraBase* camara)
{
    CDispositivoRender* d = getDispositivoRender();
    if (!cargado_ || d == nullptr)
        return;
    // Kept about the camera, where the riders in view stand.
    const CVector3D origen = camara != nullptr ? camara->getPosicion() : CVector3D();
    // Each pass restarts the batch at the origin and adds the chosen part of every valid visible
    // rider. The caller then draws it.
    auto reunir = [this, &origen](auto&& dibujo) {
        lote_.iniciar(origen);
        for (const auto& [n, clase] : visibles_)
            if (valido(n))
                dibujo(*ciclistas_[std::size_t(n)]);
    };
    if (sombras_) {
        // Lighting is on only for the shadow pass and switched off again after it.
        d->setEstado(ER_ILUMINACION, 1);
        reunir([this](CCiclista3D& c) { c.dibujarSombra(lote_); });
        CSombras::dibujarLote(lote_);
        d->setEstado(ER_ILUMINACION, 0);
    }
    reunir([this](CCiclista3D& c) { c.dibujarCuerpo(lote_); });
    lote_.dibujar();
    reunir([this](CCiclista3D& c) { c.dibujarCabeza(lote_); });
    lote_.dibujar();
    // Alpha test is swapped for blending only around the bicycle pass. Both are restored right
    // after it.
    if (antialias_) {
        d->setEstado(ER_PRUEBA_ALFA, 0);
        d->setEstado(ER_MEZCLA, 1);
        d->setEstado(ER_MEZCLA_ORIGEN, 5);
        d->setEstado(ER_MEZCLA_DESTINO, 8);
    }
    reunir([this](CCiclista3D& c) { c.dibujarBicicleta(lote_); });
    lote_.dibujar();
    if (antialias_) {
        d->setEstado(ER_MEZCLA, 0);
        d->setEstado(ER_PRUEBA_ALFA, 1);
    }
    // existe is checked first, so drawing never creates the mouse. Markers go to every valid
    // selected rider, whether or not he is in view.
    if (CRatonCarrera::existe())
        for (int n : CRatonCarrera::getInstancia()->getSeleccion())
            if (valido(n))
                ciclistas_[std::size_t(n)]->dibujarMarcador(camara);
}

void CGestorCiclistas3D::buscarCiclistas(std::vector<int>& lista, CCamaraBase* camara, int x, int y)
{
    if (camara == nullptr)
        return;
    CRayo rayo;
    camara->getRayo(rayo, x, y);
    // Only the entries appended here are sorted. Whatever the caller already had in lista keeps
    // its place.
    const std::size_t inicio = lista.size();
    for (const auto& [n, clase] : visibles_)
        if (valido(n) && ciclistas_[std::size_t(n)]->intersecta(rayo))
            lista.push_back(n);
    // std::sort is not stable, so riders at equal distance come in no set order.
    std::sort(lista.begin() + std::ptrdiff_t(inicio), lista.end(), [this, camara](int a, int b) {
        return ciclistas_[std::size_t(a)]->distanciaA(*camara) < ciclistas_[std::size_t(b)]->distanciaA(*camara);
    });
}
