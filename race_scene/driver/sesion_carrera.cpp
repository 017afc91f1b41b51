/*
 * Runs one race stage on screen. CRecorridoCarrera owns the 3D course, the engine resources it was
 * read through and the drawing built on both, held in a file-wide pointer that the riders, the
 * cameras and getRecorridoCarrera reach. CSesionCarrera::iniciar sets up the HUD script, the
 * course, the race AI, the riders and the cameras in numbered steps, and parar records a failed
 * step as a log line plus a reason for the player. Each update steps the AI by the elapsed time
 * times the speed factor and, unless paused, the cameras, riders and course. A pause shows a
 * dimmed still of the last frame, and finalizar releases everything iniciar built.
 */
#include "race_scene/driver/sesion_carrera.h"

#include <algorithm>

#include "core/informe_error.h"
#include "core/propiedades.h"
#include "core/script.h"
#include "core/sistema_ficheros.h"
#include "core/tabla_textos.h"
#include "engine/dispositivo_render.h"
#include "engine/gestor_fuentes.h"
#include "engine/sistema_grafico.h"
#include "frame/gestor_entrada.h"
#include "gui/gestor_controles.h"
#include "platform/reloj.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/spine/motor_ia.h"
#include "race_scene/cameras/gestor_camaras.h"
#include "season/lectura_script.h"
#include "race_scene/course/recorrido_ia.h"
#include "race_scene/hud/interfaz_carrera.h"
#include "race_scene/riders/gestor_ciclistas3d.h"
#include "race_scene/riders/marcador_seleccion.h"
#include "race_scene/riders/raton_carrera.h"
#include "race_scene/scenery/dibujo_recorrido.h"
#include "race_scene/sound/eventos_sonido.h"
#include "race_scene/sound/musica_carrera.h"

namespace {

// Created by the first iniciar, kept by later starts, and reset in finalizar.
std::unique_ptr<CRecorridoCarrera> g_recorrido;
// The race as the cameras see it, handed to them through entornoCamaras in iniciar.
CCarreraCamarasIA g_carreraCamaras;

// A reader's reason with the file it refused in front, unless the reason names it first already.
std::string conFichero(const std::string& fichero, const std::string& motivo)
{
    // rfind from position 0 only tests whether motivo begins with fichero. With fichero "a.bin",
    // the reason "a.bin: bad header" comes back as it is, "bad header" becomes "a.bin: bad
    // header", and an empty reason becomes "a.bin is refused".
    if (motivo.rfind(fichero, 0) == 0)
        return motivo;
    return motivo.empty() ? fichero + " is refused" : fichero + ": " + motivo;
}

} // namespace

CRecorridoCarrera::CRecorridoCarrera() = default;
CRecorridoCarrera::~CRecorridoCarrera() = default;

bool CRecorridoCarrera::cargar(const char* fichero, bool objetos)
{
    // Any earlier course is freed first, and the resources are made fresh for each reading.
    liberar();
    recursos_ = std::make_unique<CRecursosMotor>();
    if (!recorrido_.cargar(fichero, objetos, *recursos_)) {
        // A reading that failed halfway still gives back the textures it took.
        recorrido_.liberar(*recursos_);
        recursos_.reset();
        return false;
    }
    // The drawing is built only on a reading that succeeded, so a non-null dibujo_ means a loaded
    // course.
    dibujo_ = std::make_unique<CDibujoRecorrido>(recorrido_, *recursos_);
    return true;
}

void CRecorridoCarrera::liberar()
{
    // The drawing goes first, since it refers to the course and the resources freed below.
    dibujo_.reset();
    // recursos_ is null when no reading is held: a failed cargar has already given its textures
    // back.
    if (recursos_)
        recorrido_.liberar(*recursos_);
    recursos_.reset();
}

void CRecorridoCarrera::update(CCamaraBase* camara)
{
    // Nothing happens before a course loads or without a camera; both draws below keep the same
    // rule.
    if (dibujo_ && camara != nullptr)
        dibujo_->update(camara);
}

void CRecorridoCarrera::dibujar(CCamaraBase* camara)
{
    if (dibujo_ && camara != nullptr)
        dibujo_->dibujar(camara);
}

void CRecorridoCarrera::dibujarCielo(CCamaraBase* camara)
{
    if (dibujo_ && camara != nullptr)
        dibujo_->dibujarCielo(camara);
}

CRecorridoCarrera* getRecorridoCarrera()
{
    // Null before the first start and after finalizar.
    return g_recorrido.get();
}

CSesionCarrera::CSesionCarrera(bool musica, bool comentarios) : musica_(musica), comentarios_(comentarios)
{
    // The menu music is dropped for the race; finalizar creates it again.
    if (CGestorEntrada* g = getGestorEntrada())
        g->destruirMusica();
}

CSesionCarrera::~CSesionCarrera()
{
    // montada_ is set as soon as iniciar begins, so a start that failed at any step is still torn
    // down here.
    if (montada_)
        finalizar();
}

bool CSesionCarrera::parar(int paso, const std::string& motivo, std::string motivoJugador)
{
    // motivoJugador is what the player is shown; the step number and motivo only go to the log. It
    // always returns false, so a step can return its call.
    motivoFallo_ = std::move(motivoJugador);
    reportarErrorFormato("SESION CARRERA: FALLA EL PASO %d: %s", paso, motivo.c_str());
    return false;
}

CCamaraCarrera* CSesionCarrera::camaraActual()
{
    CGestorCamaras* c = CGestorCamaras::getInstancia();
    return c != nullptr ? c->getCamaraActual() : nullptr;
}

void CSesionCarrera::mostrarTextoCarga(const char* codigo)
{
    // Start-up runs inside the caller's frame: that frame is ended first and begun again after, so that the text is
    // shown at once on a black frame of its own and the caller's frame still ends as it began.
    CDispositivoRender* d = getDispositivoRender();
    // enEscena says whether a frame is already open; when none is, only the text's own frame is
    // begun and ended.
    const bool dentro = d != nullptr && d->enEscena();
    if (dentro)
        finalizarFrame();
    iniciarFrame();
    const int ancho = d != nullptr ? d->getAncho() : 0;
    const int alto = d != nullptr ? d->getAlto() : 0;
    // Integer halves: a 1023-pixel-wide screen centres at 511 before kDesplazamientoTexto moves
    // the text left.
    CGestorFuentes::escribir(0, 0, float(ancho / 2 - kDesplazamientoTexto), float(alto / 2), "%s",
        CTablaTextos::getTexto(codigoTexto(codigo)));
    finalizarFrame();
    if (dentro)
        iniciarFrame();
}

bool CSesionCarrera::nombreSegmentos(const std::string& recorrido, std::string& segmentos)
{
    // The last dot marks the extension: "etapas/alpe.dat" gives "etapas/alpe.seg", and a name with
    // no dot is refused.
    const std::size_t punto = recorrido.rfind('.');
    if (punto == std::string::npos)
        return false;
    segmentos = recorrido.substr(0, punto) + ".seg";
    return true;
}

bool CSesionCarrera::cargarCiclistas(CFichero* f, const CInterfazContextoCarrera& contexto, bool sombras)
{
    // The rider properties are read from the open file before it is closed. This function closes
    // the caller's handle on every path, so the caller must not close it.
    CFicheroPropiedades propiedades(f);
    CSistemaFicheros::cerrar(f);
    // The same pointer is reused for the jerseys file.
    f = CSistemaFicheros::abrir(kRutaCamisetas, false, true);
    if (f == nullptr)
        return parar(
            9, std::string("NO SE PUEDE ABRIR ") + kRutaCamisetas, std::string(kRutaCamisetas) + " does not open");
    const CNodoScript camisetas = leerScript(f);
    CSistemaFicheros::cerrar(f);
    CGestorCiclistas3D* ciclistas = CGestorCiclistas3D::getInstancia();
    // The riders are given the course in g_recorrido, so a course must be loaded before this.
    ciclistas->setRecorrido(&g_recorrido->getRecorrido());
    if (!ciclistas->cargar(propiedades, contexto, camisetas, sombras))
        return parar(10, "NO SE CARGAN LOS CICLISTAS: " + ciclistas->getError(),
            conFichero(kRutaCiclistas, ciclistas->getError()));
    return true;
}

bool CSesionCarrera::iniciar(const char* carpetaInstalacion, const CInterfazContextoCarrera* contexto, bool objetos,
    bool sombras)
{
    montada_ = true;
    CGestorEntrada* gestor = getGestorEntrada();
    // A script read over groups that are still there adds a second set of controls to each, which the HUD never
    // reaches: a start again after a failed one reads it afresh.
    soltarGruposInterfaz();
    const CGestorControles* gui = CGestorControles::instancia();
    // Ids before the script are compared with ids after, and each id the script added goes to
    // gruposInterfaz_, so soltarGruposInterfaz drops only these. binary_search needs getIdsGrupos
    // in ascending order.
    const std::vector<int> antes = gui != nullptr ? gui->getIdsGrupos() : std::vector<int>();
    const bool cargada = gestor != nullptr && gestor->cargarDefinicionInterfaz(kRutaRecursos) != 0;
    // Groups are collected before the load check, so a script that failed halfway still has its
    // groups dropped.
    if (gui != nullptr)
        for (int id : gui->getIdsGrupos())
            if (!std::binary_search(antes.begin(), antes.end(), id))
                gruposInterfaz_.push_back(id);
    if (!cargada)
        return parar(
            1, std::string("NO SE PUEDE CARGAR ") + kRutaRecursos, std::string(kRutaRecursos) + " does not load");
    mostrarTextoCarga("CAR1");

    if (contexto == nullptr)
        return parar(3, "SIN CONTEXTO DE CARRERA", "the stage has no race to show");
    // The holder is kept across starts; its cargar frees any earlier course itself.
    if (!g_recorrido)
        g_recorrido = std::make_unique<CRecorridoCarrera>();
    // The race context names the course file.
    const std::string fichero = contexto->getSimulador();
    if (!g_recorrido->cargar(fichero.c_str(), objetos))
        return parar(3, "NO SE PUEDE CARGAR EL RECORRIDO " + fichero + ": " + g_recorrido->getError(),
            conFichero(fichero, g_recorrido->getError()));
    mostrarTextoCarga("CAR2");

    {
        // The adapter lives only for the AI's start-up call, while the course it refers to stays
        // loaded.
        const CRecorridoIA vista(g_recorrido->getRecorrido());
        if (!motorIA().iniciar(
                vista, *contexto, kRutaAjustesIA, carpetaInstalacion != nullptr ? carpetaInstalacion : "")) {
            // The player is told the first fault; the error hook has them all.
            const std::vector<std::string>& motivos = motorIA().getMotivosFallo();
            return parar(5, "LA IA NO ARRANCA (YA INICIADA O SIN AJUSTES)",
                motivos.empty() ? std::string(kRutaAjustesIA) + ": refused by the race AI" : motivos.front());
        }
    }
    // The race begins only after the AI started without fault.
    motorIA().comenzarCarrera();
    mostrarTextoCarga("CAR3");

    // The open file goes to cargarCiclistas, which closes it.
    CFichero* f = CSistemaFicheros::abrir(kRutaCiclistas, false, true);
    if (f == nullptr)
        return parar(8, std::string("NO SE ENCUENTRA ") + kRutaCiclistas, std::string(kRutaCiclistas) + " is missing");
    if (!cargarCiclistas(f, *contexto, sombras))
        return false;
    // The cameras read the course, the race and the drawing through this shared environment, so it
    // is filled before CGestorCamaras::crear; finalizar resets it to its default.
    EntornoCamaras& entorno = entornoCamaras();
    entorno.recorrido = &g_recorrido->getRecorrido();
    entorno.carrera = &g_carreraCamaras;
    entorno.escena = g_recorrido->getDibujo();
    if (!CGestorCamaras::crear(leerScriptRuta(kRutaCamaras))) {
        const CGestorCamaras* c = CGestorCamaras::getInstancia();
        return parar(11, std::string("NO SE CARGAN LAS CAMARAS DE ") + kRutaCamaras,
            conFichero(kRutaCamaras, c != nullptr ? c->getError() : std::string()));
    }
    CGestorCamaras* camaras = CGestorCamaras::getInstancia();
    std::string segmentos;
    // The segments file sits beside the course file, with ".seg" in place of its extension.
    if (!nombreSegmentos(contexto->getSimulador(), segmentos))
        return parar(12, "EL RECORRIDO " + contexto->getSimulador() + " NO TIENE EXTENSION",
            contexto->getSimulador() + ": a course file name without an extension");
    camaras->setFicheroSegmentos(segmentos.c_str());
    camaras->cargarSegmentos();
    // Called only to create the mouse instance, which update and leerSonda test with existe.
    CRatonCarrera::getInstancia();
    interfaz_ = std::make_unique<CInterfazCarrera>(this, contexto);
    interfaz_->activo = 1;
    // Set only when every step has passed: until then update and both draws do nothing.
    activa_ = true;
    if (CEventosSonido* eventos = interfaz_->getEventos())
        eventos->setActivo(comentarios_);
    if (CMusicaCarrera* musica = interfaz_->getMusica())
        musica->setActiva(musica_);
    interfaz_->anunciarCarrera();
    return true;
}

void CSesionCarrera::update(std::uint32_t ms)
{
    if (!activa_)
        return;
    std::uint32_t dt = ms;
    // A frame with no time passed sleeps kMsFrameVacio and counts it as the step, so the race
    // still moves.
    if (ms == 0) {
        plataforma::dormirMs(kMsFrameVacio);
        dt = kMsFrameVacio;
    } else if (ms >= kMsFrameLargo && factorTiempo_ >= 2) {
        // One stall does not throw the race forward at a high factor.
        factorTiempo_ = std::max(kFactorMinimo, factorTiempo_ / 2);
        // Sounds come back once the factor is at or under kUmbralSonidos, the threshold above
        // which doblarVelocidad turns them off.
        if (factorTiempo_ <= kUmbralSonidos && interfaz_)
            interfaz_->setSonidosActivos(true);
        dt = kMsFrameVacio;
    }
    // existe is tested first so that this frame never creates the mouse.
    if (CRatonCarrera::existe()) {
        if (!pausada_)
            CRatonCarrera::getInstancia()->actualizar(camaraActual());
        else
            CRatonCarrera::getInstancia()->olvidarClics();
    }
    // The AI is stepped on every active frame, paused or not, by the factor times dt: factor 4
    // with a 20 ms step advances it 80 ms.
    motorIA().update(static_cast<unsigned>(factorTiempo_) * dt);
    if (!pausada_) {
        if (CGestorCamaras* c = CGestorCamaras::getInstancia())
            c->update(static_cast<int>(dt), factorTiempo_);
        // The camera may have changed hands in the step.
        CCamaraBase* camara = camaraActual();
        if (CGestorCiclistas3D::existe())
            CGestorCiclistas3D::getInstancia()->actualizar(camara, static_cast<unsigned>(factorTiempo_) * dt);
        if (g_recorrido)
            g_recorrido->update(camara);
    }
    if (interfaz_ && interfaz_->getMusica() != nullptr)
        interfaz_->getMusica()->update();
    const CEstadoCarrera* estado = motorIA().getEstado();
    // A race that ends by itself closes the session as finished and not aborted; getResultado then
    // answers.
    if (estado != nullptr && estado->haTerminado()) {
        terminada_ = true;
        abortada_ = false;
        activa_ = false;
    }
}

void CSesionCarrera::dibujarEscena()
{
    if (!activa_)
        return;
    // The first paused frame still draws the scene so that capturarPausa can read it; later paused
    // frames only show the still.
    if (pausada_ && !capturaPendiente_) {
        mostrarPausa();
        return;
    }
    CCamaraBase* camara = camaraActual();
    setCamara(camara);
    if (g_recorrido)
        g_recorrido->dibujar(camara);
    if (CGestorCiclistas3D::existe())
        CGestorCiclistas3D::getInstancia()->dibujar(camara);
    if (pausada_) {
        // Captured after the course and riders are drawn, so the still holds this frame.
        capturarPausa();
        mostrarPausa();
    }
}

void CSesionCarrera::dibujarCielo()
{
    // The sky follows the same rule: it is drawn on the capture frame and skipped once the still
    // is taken.
    if (!activa_ || (pausada_ && !capturaPendiente_))
        return;
    if (g_recorrido)
        g_recorrido->dibujarCielo(camaraActual());
}

void CSesionCarrera::salir()
{
    terminada_ = true;
    // Marked aborted, unlike a race that ends by itself in update.
    abortada_ = true;
    activa_ = false;
}

const CResultadoEtapa* CSesionCarrera::getResultado() const
{
    // Null until the race has ended or been left, or when the AI is not running.
    if (!terminada_ || !motorIA().inicializado())
        return nullptr;
    return motorIA().getResultado();
}

void CSesionCarrera::doblarVelocidad()
{
    if (!activa_)
        return;
    factorTiempo_ *= 2;
    // Fast mode is tested on the doubled value before the clamp to kFactorMaximo.
    if (factorTiempo_ > kUmbralModoRapido) {
        modoRapido_ = true;
        if (interfaz_)
            interfaz_->activarModoRapido();
    }
    factorTiempo_ = std::min(factorTiempo_, kFactorMaximo);
    // Above kUmbralSonidos sounds go off; only setVelocidad or the halving in update turns them
    // back on.
    if (factorTiempo_ > kUmbralSonidos && interfaz_)
        interfaz_->setSonidosActivos(false);
}

void CSesionCarrera::setVelocidad(int factor)
{
    // 0 is ignored; any other value ends up clamped to kFactorMinimo .. kFactorMaximo.
    if (!activa_ || factor == 0)
        return;
    factorTiempo_ = factor;
    // Only a factor of 1 leaves fast mode; a factor between 1 and kUmbralModoRapido leaves it as
    // it was.
    if (factor == 1 && modoRapido_) {
        modoRapido_ = false;
        if (interfaz_)
            interfaz_->desactivarModoRapido();
    }
    if (factorTiempo_ > kUmbralModoRapido) {
        modoRapido_ = true;
        if (interfaz_)
            interfaz_->activarModoRapido();
    }
    factorTiempo_ = std::clamp(factorTiempo_, kFactorMinimo, kFactorMaximo);
    if (interfaz_)
        interfaz_->setSonidosActivos(factorTiempo_ <= kUmbralSonidos);
}

void CSesionCarrera::setPausa(bool pausa)
{
    // A repeated call with the same state does nothing, so a capture is not armed twice.
    if (pausada_ == pausa)
        return;
    pausada_ = pausa;
    // Pausing arms one capture of the next drawn frame; resuming drops the still and calls
    // reiniciar on the current camera.
    capturaPendiente_ = pausada_;
    if (!pausada_) {
        soltarPausa();
        if (CCamaraCarrera* c = camaraActual())
            c->reiniciar(true);
    }
}

void CSesionCarrera::capturarPausa()
{
    capturaPendiente_ = false;
    // Any earlier still and its image are freed before a new read.
    soltarPausa();
    CDispositivoRender* d = getDispositivoRender();
    if (d == nullptr || !d->leerImagen(pixelesPausa_))
        return;
    anchoPausa_ = d->getAncho();
    altoPausa_ = d->getAlto();
    // The read must give exactly one pixel per screen pixel; any other size is dropped and the
    // pause then shows only its text.
    if (pixelesPausa_.size() != std::size_t(anchoPausa_) * std::size_t(altoPausa_)) {
        soltarPausa();
        return;
    }
    // Dimmed to half, so the frozen picture does not pass for the race running.
    for (std::uint32_t& p : pixelesPausa_)
        p = 0xFF000000u | ((p >> 1) & 0x7F7F7Fu);
}

void CSesionCarrera::mostrarPausa()
{
    CDispositivoRender* d = getDispositivoRender();
    if (d == nullptr || !d->listo())
        return;
    // The still is shown only while the screen keeps the size it was taken at; otherwise only the
    // text appears.
    if (!pixelesPausa_.empty() && anchoPausa_ == d->getAncho() && altoPausa_ == d->getAlto()) {
        // A picture of an earlier start of the device went with it: made again, once.
        for (int vez = 0; vez < 2; ++vez) {
            // A handle from an older device generation is not freed, only replaced, since it went
            // with that device.
            if (imagenPausa_ == -1 || generacionPausa_ != d->getGeneracion()) {
                imagenPausa_ = d->capa().crearImagen2D(anchoPausa_, altoPausa_, pixelesPausa_.data());
                generacionPausa_ = d->getGeneracion();
            }
            // An image that could not be made stops the retry, since a second pass would try the
            // same pixels again; the text still follows.
            if (imagenPausa_ == -1 || d->capa().copiarImagen2D(imagenPausa_, 0, 0, 0, 0, anchoPausa_, altoPausa_))
                break;
            imagenPausa_ = -1;
        }
    }
    CGestorFuentes::escribir(0, 0, float(d->getAncho() / 2 - kDesplazamientoTexto), float(d->getAlto() / 2), "%s",
        CTablaTextos::getTexto(codigoTexto("CARP")));
}

void CSesionCarrera::soltarPausa()
{
    CDispositivoRender* d = getDispositivoRender();
    // The image is freed only on the device generation that made it.
    if (imagenPausa_ != -1 && d != nullptr && d->listo() && d->getGeneracion() == generacionPausa_)
        d->capa().liberarImagen2D(imagenPausa_);
    imagenPausa_ = -1;
    pixelesPausa_.clear();
    anchoPausa_ = 0;
    altoPausa_ = 0;
}

void CSesionCarrera::finalizar()
{
    soltarPausa();
    capturaPendiente_ = false;
    interfaz_.reset();
    // The HUD takes its groups with it; a start that failed before the HUD was built leaves them to this.
    soltarGruposInterfaz();
    // The menu music returns, undoing the constructor.
    if (CGestorEntrada* g = getGestorEntrada())
        g->crearMusica();
    // The cameras go before the environment they read is cleared.
    CGestorCamaras::liberar();
    entornoCamaras() = EntornoCamaras();
    if (g_recorrido) {
        g_recorrido->liberar();
        g_recorrido.reset();
    }
    CGestorCiclistas3D::liberarInstancia();
    CRatonCarrera::liberarInstancia();
    motorIA().liberar();
    // Cleared so that the destructor does not tear down a second time.
    montada_ = false;
}

void CSesionCarrera::soltarGruposInterfaz()
{
    CGestorControles* gui = CGestorControles::instancia();
    // The list is cleared even without a controls manager, so no id is destroyed twice.
    for (int id : gruposInterfaz_)
        if (gui != nullptr)
            gui->destruirGrupo(id);
    gruposInterfaz_.clear();
}

// Fills a snapshot of the session and always returns true; fields of parts that are not there
// (cameras, HUD, mouse) keep whatever the caller put in them.
bool CSesionCarrera::leerSonda(TSondaCarrera& sonda) const
{
    sonda.activa = activa_;
    sonda.pausada = pausada_;
    sonda.modoRapido = modoRapido_;
    sonda.terminada = terminada_;
    sonda.abortada = abortada_;
    sonda.factor = factorTiempo_;
    // The clock reads 0 while the AI is not running.
    sonda.relojMs = motorIA().inicializado() ? motorIA().getTiempoTotal() : 0;
    if (CGestorCamaras* c = CGestorCamaras::getInstancia()) {
        sonda.camara = c->getActual();
        const CCamaraSeguimiento* s = c->getSeguimiento(c->getActual());
        if (const CControladorCamara* sujeto = s != nullptr ? s->getControlador() : nullptr) {
            sonda.tipoSujeto = sujeto->getTipo();
            sonda.sujeto = sujeto->getValor();
        }
    }
    if (interfaz_) {
        sonda.modoSeguimiento = interfaz_->getModoSeguimiento();
        sonda.ciclistaMostrado = interfaz_->getCiclistaMostrado();
        sonda.grupos = CInterfazCarrera::gruposInterfaz();
    }
    if (CRatonCarrera::existe()) {
        const CRatonCarrera* r = CRatonCarrera::getInstancia();
        sonda.seleccion = r->getSeleccion();
        sonda.grupoSeleccion = r->getGrupo();
        sonda.metaSeleccion = r->getMetaSeleccionada();
    }
    if (const CEstadoCarrera* estado = motorIA().getEstado())
        for (int i = 0; i < estado->numCiclistas(); ++i) {
            const CCiclista* c = estado->getCiclista(i);
            // Only riders of a player's team are listed, each with its current order.
            if (c != nullptr && c->equipo != nullptr && c->equipo->esJugador)
                sonda.ordenes.push_back({i, c->cerebro.getOrden().tipo, c->cerebro.getOrden().a});
        }
    CCamaraCarrera* camara = camaraActual();
    // Screen points are gathered only while not paused; a rider whose position does not project is
    // left out.
    if (camara != nullptr && CGestorCiclistas3D::existe() && !pausada_) {
        CGestorCiclistas3D* ciclistas = CGestorCiclistas3D::getInstancia();
        for (const auto& [numero, clase] : ciclistas->getVisibles()) {
            CCiclista3D* modelo = ciclistas->getCiclista(numero);
            int x = 0, y = 0;
            if (modelo != nullptr && modelo->esVisible() &&
                camara->proyectar(modelo->getPosicion(), x, y)) {
                TSondaCarrera::Punto punto{numero, x, y};
                CVector3D marca = modelo->getPosicion();
                marca.y += CMarcadorSeleccion::kAlturaMedia;
                // A marker kAlturaMedia above the rider that does not project is given -1, -1
                // while the rider's own point is kept.
                if (!camara->proyectar(marca, punto.marcaX, punto.marcaY))
                    punto.marcaX = punto.marcaY = -1;
                sonda.ciclistas.push_back(punto);
            }
        }
    }
    return true;
}
