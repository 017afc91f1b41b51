// A default stage raced in 3D through the race driver, in an 800 x 600 window on OpenGL, frame by frame as the game
// runs it: each frame is timed on the wall clock, handed to the driver as its elapsed time (so the race runs at the
// time factor of real time), and drawn with the frame scheduler's passes around the driver's sky and scene.
// The field is 20 line-ups of 9 riders (--teams N for another count) wearing the database teams' jerseys and names
// (reused where the database has fewer teams); the camera is the chase camera on the largest group; course objects and
// shadows are on.
//
//   bench_etapa_3d [--factors 1,2,8,32] [--seconds 60]   each factor on a fresh start of the stage: frames a second,
//                                                         99th-percentile frame, CPU a frame, draw calls (the
//                                                         riders' apart), riders' triangles
//   bench_etapa_3d --whole 512                            the whole stage at one factor, in fast mode as the game
//                                                         enters it: frames of 201 ms or more, race time against
//                                                         factor x wall time, AI steps a frame
//   bench_etapa_3d --watch [--seconds 120]                the whole stage watched as a player who touches nothing
//                                                         does: the cameras left to the race's own follow, x1 for
//                                                         the given seconds, x2, x4, x8 and x16 as long each, then
//                                                         x32 to the finish; the share of drawn frames with a rider
//                                                         on the screen (as the UI probe lists them) at each factor
//   bench_etapa_3d --overlaps 1                           the whole stage at one factor in frames of 40 ms of
//                                                         race (not timed, not drawn): the frames in which two
//                                                         riders in view are drawn with their footprints overlapping,
//                                                         the frames with a rider drawn past the road's edge, how
//                                                         far and how smoothly the drawn riders move off their race
//                                                         places, and the time keeping them apart takes a frame
// With RODALIA_RACE_FRAME_MS set the race is handed that frame time, as the game hands it, and the warm-up, the
// measured seconds, the camera's moves and --shot go by frames of it: two runs draw the same frames, so that their
// shots can be compared pixel for pixel (the frame times are still measured).
// Other options: --race FILE (a race script of the install folder, default scripts/competicion/carrera13.sb),
// --stage N (default 13: 196 km, flat), --seed N, --warmup SECONDS (not measured, default 3), --out FILE (the report
// also written there), --shot FILE.bmp (the first factor's image near its end; with --shot-km KM, the run raced in
// fast mode to 500 m before km KM of the stage, at the factor, kept, from there and ended by the image of the frame
// in which the largest group's head reaches km KM); --camera N (camera N of scripts/cameras.sb in place of the chase
// camera, taken again each second where the road had hidden the riders from it); --no-objects, --no-shadows and
// --no-riders (the riders raced and placed but not drawn) show what each costs; --paced draws as the game does,
// through the layer that spares repeated frames and paces them to the display (not set: every frame drawn at once, as
// the other rendering benchmarks do), to show what that layer costs a race frame. It needs a display, and llvmpipe's
// thread count set outside, once per run (one command line):
//   LP_NUM_THREADS=2 LIBGL_ALWAYS_SOFTWARE=1 taskset -c 6,7 xvfb-run -a -s "-screen 0 800x600x24"
//     build-rel/tools/bench/bench_etapa_3d
// The exit status is 0 when every run raced, 1 on a start-up error, 2 on bad options.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/informe_error.h"
#include "core/script.h"
#include "core/sistema_ficheros.h"
#include "core/tabla_textos.h"
#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"
#include "engine/sistema_grafico.h"
#include "engine/tarjetas_video.h"
#include "frame/gestor_entrada.h"
#include "gui/gestor_controles.h"
#include "platform/reloj.h"
#include "race_ai/referee/vigilante_etapa.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/trayectorias.h"
#include "race_scene/cameras/controladores_camara.h"
#include "race_scene/cameras/gestor_camaras.h"
#include "race_scene/cameras/posicion_carretera.h"
#include "race_scene/driver/sesion_carrera.h"
#include "race_scene/riders/biblioteca_animaciones.h"
#include "race_scene/riders/ciclista3d.h"
#include "race_scene/riders/gestor_ciclistas3d.h"
#include "race_scene/riders/separacion_ciclistas.h"
#include "season/fichero_base_datos.h"
#include "season/lectura_script.h"
#include "season/temporada.h"
#include "tools/runner/etapa_carrera.h"
#include "ventana_bench.h"

namespace {

constexpr int kPorEquipo = 9;
// Every this many frames the scene is drawn in its two parts to count the riders' triangles apart from the course's.
constexpr int kMuestraTriangulos = 15;

struct TOpcionesEtapa3D {
    std::vector<int> factores = {1, 2, 8, 32};
    int equipos = 20; // line-ups of kPorEquipo riders
    double segundos = 60;
    double calentamiento = 3;
    int entera = 0; // factor of the whole-stage run; 0 none
    bool mirar = false; // the whole stage as a player watches it, the cameras untouched
    int solapes = 0; // factor of the whole-stage count of overlapping riders; 0 none
    std::string carrera = "scripts/competicion/carrera13.sb";
    int etapa = 13;
    int semilla = 11;
    std::string salida;
    std::string captura; // the last measured frame of the first factor, as a BMP
    double capturaKm = -1; // or, when set, the frame in which the largest group reaches this km of the stage
    // To find where the time goes: the race without course objects, without shadows, or with the riders undrawn.
    bool objetos = true, sombras = true, ciclistas = true;
    bool pausado = false; // --paced: the game's frame pacing and repeated-frame layer kept
    int camara = -1; // --camera: that camera of the cameras script taken wherever the road lets it show the riders
};

// The generated field named as the default database's riders and teams, so that the panels and the commentary read
// as in the game: team i (from 0) is the database's team i mod its team count, whose jersey it wears; its riders are
// that team's first nine, and a team past the database's count takes the riders no team has taken yet (the squads'
// others, then those without a team).
bool nombrarComoBaseDatos(std::vector<TEquipoCampo>& campo, std::string& error)
{
    const std::filesystem::path ruta = std::filesystem::path(RODALIA_INSTALL_DIR) / "db" / "db" / "dbase.cdb";
    std::ifstream entrada(ruta, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
    CFicheroBaseDatos fichero;
    if (!fichero.leerBytes(bytes.data(), bytes.size())) {
        error = ruta.string() + ": " + fichero.getError();
        return false;
    }
    CBaseDatosJuego& bd = *fichero.getBaseDatos();
    const int equipos = bd.numEquipos();
    std::vector<bool> usado(std::size_t(bd.numCorredores()), false);
    auto indice = [&bd](int id) {
        for (int i = 0; i < bd.numCorredores(); ++i)
            if (bd.corredorEn(i)->getId() == id)
                return i;
        return -1;
    };
    std::vector<std::vector<int>> plantillas(campo.size());
    for (std::size_t t = 0; t < campo.size() && int(t) < equipos; ++t)
        for (int id : bd.equipoEn(int(t))->idsCorredores())
            if (const int i = indice(id);
                i >= 0 && !usado[std::size_t(i)] && plantillas[t].size() < campo[t].corredores.size()) {
                usado[std::size_t(i)] = true;
                plantillas[t].push_back(i);
            }
    std::vector<int> resto;
    for (int e = 0; e < equipos; ++e)
        for (int id : bd.equipoEn(e)->idsCorredores())
            if (const int i = indice(id); i >= 0 && !usado[std::size_t(i)]) {
                usado[std::size_t(i)] = true;
                resto.push_back(i);
            }
    for (int i = 0; i < bd.numCorredores(); ++i)
        if (!usado[std::size_t(i)])
            resto.push_back(i);
    std::size_t siguiente = 0;
    for (std::size_t t = 0; t < campo.size(); ++t) {
        while (plantillas[t].size() < campo[t].corredores.size() && siguiente < resto.size())
            plantillas[t].push_back(resto[siguiente++]);
        if (equipos == 0 || plantillas[t].size() < campo[t].corredores.size()) {
            error = ruta.string() + " holds too few teams or riders for the field";
            return false;
        }
        campo[t].nombre = bd.equipoEn(int(t) % equipos)->getNombreCorto();
        for (std::size_t c = 0; c < campo[t].corredores.size(); ++c)
            campo[t].corredores[c].nombre = bd.corredorEn(plantillas[t][c])->getNombreCorto();
    }
    return true;
}

// The field, generated, with team ids 1 to 20, and a jersey file for it in the folder carpeta/scripts/ (the install
// folder's other scripts linked in beside it): team i wears the database's jersey of team ((i - 1) mod its team
// count) + 1, each rider his team's jersey and one of the heads in turn, the leaders' jerseys as the install folder's.
bool prepararCampo(int semilla, int equipos, const std::filesystem::path& carpeta, std::vector<TEquipoCampo>& campo,
    std::string& error)
{
    const std::filesystem::path scripts = std::filesystem::path(RODALIA_INSTALL_DIR) / "scripts";
    std::ifstream entrada(scripts / "camisetas.ini", std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
    const CNodoScript raiz = leerScriptRuta(CSesionCarrera::kRutaCamisetas);
    std::vector<std::string> camisetas;
    const CNodoScript e = raiz.getValor("EQUIPOS");
    for (int i = 0; i < e.getNumElementos(); ++i)
        camisetas.push_back(e.getElemento(i).getValor("CAMISETA").getTexto());
    const std::size_t especiales = original.find(".ESPECIALES");
    if (camisetas.empty() || especiales == std::string::npos) {
        error = "the install folder's scripts/camisetas.ini holds no teams or no leaders' jerseys";
        return false;
    }
    campo = CContextoCampo::generar(semilla, equipos, kPorEquipo);
    if (!nombrarComoBaseDatos(campo, error))
        return false;
    std::string texto = ".EQUIPOS [\n";
    for (std::size_t t = 0; t < campo.size(); ++t) {
        campo[t].id = int(t) + 1;
        texto += "  [ .ID " + std::to_string(t + 1) + " .CAMISETA \"" + camisetas[t % camisetas.size()] + "\" ]\n";
    }
    texto += "]\n.CORREDORES [\n";
    int n = 0;
    for (std::size_t t = 0; t < campo.size(); ++t)
        for (const TCorredorCampo& c : campo[t].corredores)
            texto += "  [ .ID " + std::to_string(c.id) + " .CAMISETA \"" + camisetas[t % camisetas.size()] +
                     "\" .CABEZA \"cabeza" + std::to_string(n++ % 4 + 1) + ".tga\" ]\n";
    texto += "]\n" + original.substr(especiales);
    std::error_code ec;
    std::filesystem::remove_all(carpeta, ec);
    std::filesystem::create_directories(carpeta / "scripts", ec);
    for (const auto& f : std::filesystem::directory_iterator(scripts, ec))
        if (f.path().filename() != "camisetas.ini")
            std::filesystem::create_symlink(f.path(), carpeta / "scripts" / f.path().filename(), ec);
    std::ofstream(carpeta / "scripts" / "camisetas.ini", std::ios::binary) << texto;
    if (ec || !std::filesystem::exists(carpeta / "scripts" / "ia+.ini")) {
        error = "the scripts folder could not be laid out in " + carpeta.string();
        return false;
    }
    return true;
}

// The process's CPU time in ms, every thread's (llvmpipe rasterises on threads of its own): under other load on the
// same cores it moves far less than the wall clock.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

double percentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, std::size_t(p * double(v.size())));
    return v[i];
}

// The largest group gets the camera, so that it stays on the bunch when a break goes clear.
void camaraEnPeloton()
{
    CCarreraCamaras* carrera = entornoCamaras().carrera;
    CGestorCamaras* camaras = CGestorCamaras::getInstancia();
    if (carrera == nullptr || camaras == nullptr)
        return;
    int mejor = -1;
    std::size_t tamano = 0;
    std::vector<int> miembros;
    for (int g = 0; g < carrera->numGrupos(); ++g) {
        miembros.clear();
        carrera->miembrosGrupo(g, miembros);
        if (miembros.size() > tamano) {
            tamano = miembros.size();
            mejor = g;
        }
    }
    if (mejor >= 0)
        camaras->setControlador(kControladorGrupo, mejor);
}

// How far the largest group's head has raced from the start line, in km; -1 before the race is laid out.
double kmPeloton()
{
    CEstadoCarrera* estado = motorIA().getEstado();
    const CVigilanteEtapa* vigilante = estado != nullptr ? estado->getVigilante() : nullptr;
    if (vigilante == nullptr || vigilante->numMetas() == 0)
        return -1;
    const CGrupo* mayor = nullptr;
    CGroupManager& grupos = estado->getGroupManager();
    for (int g = 0; g < grupos.numGrupos(); ++g)
        if (const CGrupo* grupo = grupos.getGrupo(g);
            grupo != nullptr && (mayor == nullptr || grupo->numMiembros() > mayor->numMiembros()))
            mayor = grupo;
    if (mayor == nullptr)
        return -1;
    return (estado->getTabla().puntoAbsoluto(mayor->POS) - vigilante->getMeta(0).punto) * 0.0005;
}

class Banco {
public:
    bool iniciar(const TOpcionesEtapa3D& o, std::string& error)
    {
        opciones_ = o;
        if (!o.pausado)
            ventana_bench::sinLimite();
        ventana_ = plataforma::crearVentana("Rodalia stage", 800, 600, ventana_bench::procedimiento);
        if (ventana_ == nullptr) {
            error = "no display: run it under xvfb-run -a";
            return false;
        }
        plataforma::mostrarVentana(ventana_, true);
        // The install folder's roots, and the engine brought up in the window as the game sets its mode.
        CSistemaFicheros::activar();
        for (const char* carpeta : {"gfx", "snd", "scripts", "db", "texturas", "competicion"})
            CSistemaFicheros::agregarRaiz(
                (std::string(RODALIA_INSTALL_DIR "/") + carpeta + "/").c_str(), (std::string(carpeta) + "/").c_str());
        CSistemaFicheros::agregarRaiz(RODALIA_INSTALL_DIR "/", "./");
        CTablaTextos::cargar(RODALIA_INSTALL_DIR "/Strings.txt");
        crearSistemaGrafico(std::make_unique<CListaTarjetas>(true));
        CConfigVideo config;
        config.pantallaCompleta = false;
        config.tarjeta = 0;
        config.dispositivo3D = 0;
        config.modo = 0;
        config.setRutaTexturas(COpcionesCarrera::kRutaTexturas);
        config.setRutaFuentes(kRutaFuentesJuego);
        config.setFuente(kFuenteJuego);
        if (!getSistemaGrafico()->setModo(ventana_, nullptr, config)) {
            error = "the render device did not start";
            return false;
        }
        conectarServicioGui();
        if (!crearGestorEntrada()) {
            error = "the frame scheduler did not start";
            return false;
        }
        if (!leerFicheroCarrera(std::string(RODALIA_INSTALL_DIR "/") + o.carrera, o.etapa, etapa_, error))
            return false;
        std::vector<TEquipoCampo> campo;
        if (!prepararCampo(o.semilla, o.equipos, carpeta_, campo, error))
            return false;
        CSistemaFicheros::agregarRaiz((carpeta_ / "scripts/").string().c_str(), "scripts/");
        contexto_ = std::make_unique<CContextoEtapaCarrera>(etapa_, std::move(campo), -1);
        return true;
    }

    ~Banco()
    {
        sesion_.reset();
        contexto_.reset();
        CBibliotecaAnimaciones::getInstancia().liberar();
        if (getGestorEntrada() != nullptr) {
            destruirGestorEntrada();
            desconectarServicioGui();
        }
        liberarSistemaGrafico();
        CTablaTextos::liberar();
        if (ventana_ != nullptr)
            plataforma::destruirVentana(ventana_);
        CSistemaFicheros::cerrarTodo();
        std::error_code ec;
        std::filesystem::remove_all(carpeta_, ec);
    }

    // A fresh start of the stage at the factor; false with the driver's report when it does not start.
    bool arrancar(int factor, std::string& error)
    {
        terminar();
        plataforma::fijarSemillaReloj(static_cast<std::uint32_t>(opciones_.semilla));
        CMotorIA::fijarSemillas(opciones_.semilla, opciones_.semilla + 1);
        sesion_ = std::make_unique<CSesionCarrera>(false, false);
        std::string informe;
        const GanchoError anterior = instalarGanchoError([&](std::string_view t) { informe = t; });
        iniciarFrame();
        const bool bien = sesion_->iniciar(RODALIA_INSTALL_DIR, contexto_.get(), opciones_.objetos, opciones_.sombras);
        finalizarFrame();
        instalarGanchoError(anterior);
        if (!bien) {
            error = "the race driver did not start the stage: " + informe;
            return false;
        }
        sesion_->setVelocidad(factor);
        cronometro_ = std::chrono::steady_clock::now();
        return true;
    }

    void terminar()
    {
        if (sesion_) {
            sesion_->finalizar();
            sesion_.reset();
        }
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
        plataforma::fijarSemillaReloj(std::nullopt);
    }

    // One frame as the game makes it; its wall time in ms. contar: the riders' triangles of this frame, or -1.
    double frame(bool contarTriangulos, double& triangulosCiclistas, int& visibles, std::vector<int>& porNivel)
    {
        const auto inicio = std::chrono::steady_clock::now();
        // The driver gets the whole milliseconds since the last frame's, as the race screen's stopwatch gives them.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(inicio - cronometro_).count();
        cronometro_ += std::chrono::milliseconds(ms);
        CGestorEntrada* gestor = getGestorEntrada();
        gestor->pasadaEntrada();
        iniciarFrame();
        gestor->pasadaTareas();
        sesion_->update(plataforma::msFrameCarrera(static_cast<std::uint32_t>(ms)));
        sesion_->dibujarCielo();
        triangulosCiclistas = -1;
        visibles = 0;
        if ((contarTriangulos || !opciones_.ciclistas) && sesion_->getActiva() && !sesion_->getPausada()) {
            // The driver's scene pass in its two halves, the course's and the riders'.
            CCamaraBase* camara = CGestorCamaras::getInstancia()->getCamaraActual();
            setCamara(camara);
            if (CRecorridoCarrera* r = getRecorridoCarrera())
                r->dibujar(camara);
            const std::uint32_t antes = getEstadisticas()->poligonos;
            const std::uint32_t llamadasAntes = getEstadisticas()->llamadas;
            CGestorCiclistas3D* ciclistas = CGestorCiclistas3D::getInstancia();
            if (opciones_.ciclistas)
                ciclistas->dibujar(camara);
            triangulosCiclistas = double(getEstadisticas()->poligonos - antes);
            llamadasCiclistas_ = getEstadisticas()->llamadas - llamadasAntes;
            for (const auto& [numero, clase] : ciclistas->getVisibles())
                if (CCiclista3D* c = ciclistas->getCiclista(numero); c != nullptr && c->esVisible()) {
                    ++visibles;
                    const std::size_t nivel = std::size_t(std::max(0, c->getNivelActual()));
                    if (porNivel.size() <= nivel)
                        porNivel.resize(nivel + 1);
                    ++porNivel[nivel];
                }
        } else {
            sesion_->dibujarEscena();
        }
        gestor->pasadaTareasDespues();
        llamadas_ = getEstadisticas()->llamadas;
        if (!captura_.empty())
            capturar();
        finalizarFrame();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    }

    CSesionCarrera& sesion() { return *sesion_; }
    // The draw calls of the last frame, and of its riders in the last frame that counted them apart.
    std::uint32_t llamadas() const { return llamadas_; }
    std::uint32_t llamadasCiclistas() const { return llamadasCiclistas_; }

    // The riders the UI probe would list: drawn, and their point on the screen.
    int enPantalla() const
    {
        CGestorCamaras* camaras = CGestorCamaras::getInstancia();
        CCamaraCarrera* camara = camaras != nullptr ? camaras->getCamaraActual() : nullptr;
        if (camara == nullptr || !CGestorCiclistas3D::existe() || sesion_->getPausada())
            return 0;
        CGestorCiclistas3D* ciclistas = CGestorCiclistas3D::getInstancia();
        int n = 0, x = 0, y = 0;
        for (const auto& [numero, clase] : ciclistas->getVisibles())
            if (CCiclista3D* c = ciclistas->getCiclista(numero);
                c != nullptr && c->esVisible() && camara->proyectar(c->getPosicion(), x, y))
                ++n;
        return n;
    }
    // The next frame's image goes to this file (a 32-bit BMP).
    void capturarEn(std::string fichero) { captura_ = std::move(fichero); }

private:
    void capturar()
    {
        std::vector<std::uint32_t> p;
        CDispositivoRender* d = getDispositivoRender();
        if (d != nullptr && d->leerImagen(p) && p.size() == std::size_t(d->getAncho()) * std::size_t(d->getAlto())) {
            const std::uint32_t ancho = std::uint32_t(d->getAncho()), alto = std::uint32_t(d->getAlto());
            std::string b(54, '\0');
            const auto u32 = [&](std::size_t at, std::uint32_t v) {
                for (int i = 0; i < 4; ++i)
                    b[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
            };
            b[0] = 'B';
            b[1] = 'M';
            u32(2, 54 + ancho * alto * 4);
            u32(10, 54);
            u32(14, 40);
            u32(18, ancho);
            u32(22, std::uint32_t(-std::int32_t(alto))); // rows top down
            b[26] = 1;
            b[28] = 32;
            b.append(reinterpret_cast<const char*>(p.data()), p.size() * 4);
            std::ofstream(captura_, std::ios::binary) << b;
        }
        captura_.clear();
    }

    std::string captura_;
    std::uint32_t llamadas_ = 0;
    std::uint32_t llamadasCiclistas_ = 0;
    TOpcionesEtapa3D opciones_;
    plataforma::Ventana* ventana_ = nullptr;
    TEtapaCarrera etapa_;
    std::unique_ptr<CContextoEtapaCarrera> contexto_;
    const std::filesystem::path carpeta_ = std::filesystem::temp_directory_path() / "rodalia_bench_etapa_3d";
    std::unique_ptr<CSesionCarrera> sesion_;
    std::chrono::steady_clock::time_point cronometro_;
};

std::string hilos()
{
    const char* h = std::getenv("LP_NUM_THREADS");
    return h != nullptr ? h : "default";
}

// One factor for the given seconds after the warm-up; a table row, or false with the error.
bool medirFactor(Banco& b, const TOpcionesEtapa3D& o, int factor, std::string& fila, std::string& error)
{
    if (!b.arrancar(factor, error))
        return false;
    std::vector<double> ms;
    double triangulos = 0, visibles = 0, llamadas = 0, llamadasCiclistas = 0;
    int muestras = 0;
    long long n = 0;
    double calentado = 0;
    std::vector<int> porNivel;
    if (!o.captura.empty() && o.capturaKm >= 0 && factor == o.factores.front()) {
        // To the shot's place in fast mode, undrawn, as the game's x512 (set again where a long frame halved it);
        // its last 500 m drawn at the factor.
        double t = 0;
        int v = 0;
        while (!b.sesion().getTerminada() && kmPeloton() < o.capturaKm - 0.5) {
            b.sesion().setVelocidad(512);
            b.frame(false, t, v, porNivel);
        }
        // Out of fast mode as the game's ">" leaves it, the 3D view running again.
        b.sesion().setVelocidad(1);
        b.sesion().setPausa(false);
        b.sesion().setVelocidad(factor);
    }
    const auto t0 = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point inicioMedida;
    bool midiendo = false;
    int ultimoGrupo = -1000;
    int carreraInicio = 0;
    double cpuInicio = 0;
    const double fijo = double(plataforma::msFrameCarrera(0));
    while (!b.sesion().getTerminada()) {
        // With a fixed frame time the run is counted in frames of it, so that two runs show the same frames.
        const double ahora = fijo > 0 ? double(n) * fijo / 1000.0
                                      : std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!midiendo && ahora >= o.calentamiento) {
            midiendo = true;
            calentado = ahora;
            inicioMedida = std::chrono::steady_clock::now();
            cpuInicio = cpuMs();
            // The first frames load textures and may be long enough for the driver's guard to halve the factor.
            b.sesion().setVelocidad(factor);
            carreraInicio = motorIA().getTiempoTotal();
        }
        if (midiendo && ahora - calentado >= o.segundos)
            break;
        bool ultimo = false;
        if (midiendo && !o.captura.empty() && factor == o.factores.front()) {
            if (o.capturaKm >= 0) {
                ultimo = kmPeloton() >= o.capturaKm;
                // Not a measure: the factor a loaded machine's long frames halved is set again.
                b.sesion().setVelocidad(factor);
            }
            else
                ultimo = ahora - calentado >= o.segundos - 0.5;
            if (ultimo)
                b.capturarEn(o.captura);
            ultimo = ultimo && o.capturaKm >= 0;
        }
        if (int(ahora) != ultimoGrupo) {
            ultimoGrupo = int(ahora);
            camaraEnPeloton();
            if (o.camara >= 0)
                CGestorCamaras::getInstancia()->seleccionarCamara(o.camara);
        }
        double t = 0;
        int v = 0;
        const bool contar = midiendo && n % kMuestraTriangulos == 0;
        const double f = b.frame(contar, t, v, porNivel);
        if (midiendo) {
            ms.push_back(f);
            llamadas += b.llamadas();
            if (t >= 0) {
                triangulos += t;
                visibles += v;
                llamadasCiclistas += b.llamadasCiclistas();
                ++muestras;
            }
        }
        ++n;
        if (ultimo)
            break;
    }
    const double pared = midiendo ? std::chrono::duration<double>(std::chrono::steady_clock::now() - inicioMedida).count() : 0;
    const double cpu = cpuMs() - cpuInicio;
    const double carrera = (motorIA().getTiempoTotal() - carreraInicio) / 1000.0;
    const int factorFinal = b.sesion().getFactorTiempo();
    b.terminar();
    if (ms.empty()) {
        error = "no frame was measured: the stage ended after " + std::to_string(n) + " frames, " +
                std::to_string(int(carrera)) + " s of race";
        return false;
    }
    double suma = 0;
    for (double x : ms)
        suma += x;
    const double porCiclista = muestras > 0 ? triangulos / muestras / (o.equipos * kPorEquipo) : 0;
    const double enVista = muestras > 0 ? visibles / muestras : 0;
    std::string niveles;
    for (int x : porNivel)
        niveles += (niveles.empty() ? "" : " / ") + std::to_string(muestras > 0 ? (x + muestras / 2) / muestras : 0);
    const double llamadasFrame = llamadas / double(ms.size());
    const double llamadasRiders = muestras > 0 ? llamadasCiclistas / muestras : 0;
    char linea[480];
    std::snprintf(linea, sizeof linea,
        "| %d | %s | %zu | %.1f | %.1f | %.1f | %.1f | %.1f | %.1f | %.0f | %.0f | %.0f | %.0f | %s | %.0f | %d |\n", factor,
        hilos().c_str(), ms.size(), double(ms.size()) / pared, suma / double(ms.size()), percentil(ms, 0.5),
        percentil(ms, 0.99), percentil(ms, 1.0), cpu / double(ms.size()), llamadasFrame, llamadasRiders, porCiclista,
        enVista, niveles.c_str(), carrera, factorFinal);
    fila = linea;
    return true;
}

bool medirEntera(Banco& b, int factor, std::string& informe, std::string& error)
{
    if (!b.arrancar(factor, error))
        return false;
    std::vector<double> ms;
    long long largos = 0;
    const auto t0 = std::chrono::steady_clock::now();
    while (!b.sesion().getTerminada()) {
        double t = 0;
        int v = 0;
        std::vector<int> porNivel;
        const double f = b.frame(false, t, v, porNivel);
        ms.push_back(f);
        largos += f >= double(CSesionCarrera::kMsFrameLargo) ? 1 : 0;
    }
    const double pared = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const int factorFinal = b.sesion().getFactorTiempo();
    const double carrera = motorIA().getTiempoTotal() / 1000.0;
    const double pasos = double(motorIA().getTiempoTotal() / CMotorIA::MS_PASO);
    b.terminar();
    double suma = 0;
    for (double x : ms)
        suma += x;
    char texto[1200];
    std::snprintf(texto, sizeof texto,
        "whole stage at %d (LP_NUM_THREADS=%s): %zu frames in %.1f s of wall time, race time %.0f s = %.1f %% of %d x "
        "wall time\n"
        "  frame mean %.2f ms, median %.2f ms, 99th percentile %.2f ms, longest %.2f ms; frames of %u ms or more: %lld; "
        "factor at the finish %d\n"
        "  AI steps a frame: %.1f (%.0f steps)\n",
        factor, hilos().c_str(), ms.size(), pared, carrera, 100.0 * carrera / (factor * pared), factor,
        suma / double(ms.size()), percentil(ms, 0.5), percentil(ms, 0.99), percentil(ms, 1.0),
        CSesionCarrera::kMsFrameLargo, largos, factorFinal, pasos / double(ms.size()), pasos);
    informe = texto;
    return true;
}

// The whole stage with no input but the time: x1, x2, x4, x8 and x16 for `segundos` of wall time each, then x32
// to the finish; by factor, the drawn frames and the share with a rider on the screen, and the longest race time
// without one.
bool medirMirando(Banco& b, const TOpcionesEtapa3D& o, std::string& informe, std::string& error)
{
    if (!b.arrancar(1, error))
        return false;
    struct Tramo {
        int factor;
        long long frames = 0, conCiclistas = 0;
        double msFrames = 0;
    };
    std::vector<Tramo> tramos;
    for (int f = 1; f <= 32; f *= 2)
        tramos.push_back({f});
    std::size_t actual = 0;
    auto inicioTramo = std::chrono::steady_clock::now();
    int ultimoVisto = 0, huecoMayor = 0, huecoDesde = 0;
    while (!b.sesion().getTerminada()) {
        const auto ahora = std::chrono::steady_clock::now();
        if (actual + 1 < tramos.size() && std::chrono::duration<double>(ahora - inicioTramo).count() >= o.segundos) {
            ++actual;
            inicioTramo = ahora;
        }
        // The driver halves the factor on a long frame: set again each frame, as a player pressing >> would.
        if (b.sesion().getFactorTiempo() != tramos[actual].factor)
            b.sesion().setVelocidad(tramos[actual].factor);
        double t = 0;
        int v = 0;
        std::vector<int> porNivel;
        tramos[actual].msFrames += b.frame(false, t, v, porNivel);
        const int reloj = motorIA().getTiempoTotal();
        if (b.sesion().getPausada())
            continue;
        ++tramos[actual].frames;
        if (b.enPantalla() > 0) {
            ++tramos[actual].conCiclistas;
            ultimoVisto = reloj;
        } else if (reloj - ultimoVisto > huecoMayor) {
            huecoMayor = reloj - ultimoVisto;
            huecoDesde = ultimoVisto;
        }
    }
    const double carrera = motorIA().getTiempoTotal() / 1000.0;
    b.terminar();
    char linea[300];
    std::snprintf(linea, sizeof linea,
        "watched with no input, %.0f s of wall time a factor up to x16, then x32 to the finish (%.0f s of race)\n"
        "| factor | frames drawn | mean fps | frames with a rider on the screen | share |\n|---|---|---|---|---|\n",
        o.segundos, carrera);
    informe += linea;
    long long frames = 0, con = 0;
    for (const Tramo& t : tramos) {
        frames += t.frames;
        con += t.conCiclistas;
        std::snprintf(linea, sizeof linea, "| %d | %lld | %.1f | %lld | %.1f %% |\n", t.factor, t.frames,
            t.msFrames > 0 ? 1000.0 * double(t.frames) / t.msFrames : 0.0, t.conCiclistas,
            t.frames > 0 ? 100.0 * double(t.conCiclistas) / double(t.frames) : 0.0);
        informe += linea;
    }
    std::snprintf(linea, sizeof linea,
        "whole stage: %.1f %% of %lld frames with a rider on the screen; longest stretch without one %.0f s of race "
        "from %.0f s\n",
        frames > 0 ? 100.0 * double(con) / double(frames) : 0.0, frames, huecoMayor / 1000.0, huecoDesde / 1000.0);
    informe += linea;
    return true;
}

// The whole stage at the factor in frames of 40 ms of race, updated and not drawn: in each frame the riders in view,
// as they are drawn and at the race's display places, are checked pair by pair for overlapping footprints and each
// against the road's edges (its first and last rows), and each rider seen in the frame before for how far his drawn
// move off his race place changed (a jump) and how far that change changed (a jolt: a move that goes one way and then
// back shows here, a steady drift does not).
bool medirSolapes(Banco& b, int factor, std::string& informe, std::string& error)
{
    constexpr std::uint32_t kMsFrame = 40;
    constexpr float kFueraCm = 1.0f; // past the edge by more than this counts as off the road
    constexpr float kSaltoCm = 10.0f, kSacudidaCm = 5.0f;
    if (!b.arrancar(factor, error))
        return false;
    CGestorCiclistas3D* gestor = CGestorCiclistas3D::getInstancia();
    CTrayectorias* trayectorias = motorIA().getTrayectorias();
    CRecorridoCarrera* recorrido = getRecorridoCarrera();
    if (trayectorias == nullptr || recorrido == nullptr) {
        error = "the race has no display places or no course";
        return false;
    }
    const CRejillaRecorrido rejilla(recorrido->getRecorrido());
    const HuellaCiclista huella = gestor->getHuella();
    // How far past the road's edges a footprint at p, side l, reaches (0 on the road); -1 where the edges are unknown.
    auto fuera = [&](const TPosicionDisplay& d, const CVector3D& p, const CVector3D& l) {
        float lados[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const PuntoCarretera a{k == 0 ? 0 : CCiclista3D::kUltimoCarril, d.desplazamiento, d.segmento};
            CVector3D pa, pb;
            if (!rejilla.getPosicion(a, pa) || !rejilla.getPosicion(rejilla.siguiente(a), pb))
                return -1.0f;
            const CVector3D borde = pa + (pb - pa) * d.fraccionDesplazamiento;
            lados[k] = (borde.x - p.x) * l.x + (borde.z - p.z) * l.z;
        }
        const float lo = std::min(lados[0], lados[1]), hi = std::max(lados[0], lados[1]);
        return std::max({0.0f, lo - huella.xMin, huella.xMax - hi});
    };
    long long frames = 0, conSolape = 0, pares = 0, enVista = 0, conSolapeRuta = 0, paresRuta = 0;
    long long conFuera = 0, conFueraRuta = 0, fueraCiclistas = 0, fueraCiclistasRuta = 0;
    long long seguidos = 0, saltos = 0, sacudidas = 0;
    double apartadoMaximo = 0, apartadoSuma = 0, saltoMaximo = 0, sacudidaMaxima = 0, fueraMaximo = 0;
    std::vector<double> msSeparacion;
    long long separados = 0;
    struct Visto {
        CVector3D p, ruta, f, l;
    };
    struct Rastro {
        long long frame = -10;
        CVector3D apartado, cambio; // last frame's move, and how it changed from the frame before
        bool conCambio = false;
    };
    std::vector<Rastro> rastros(std::size_t(gestor->getNumCiclistas()));
    std::vector<Visto> vistos;
    const auto t0 = std::chrono::steady_clock::now();
    while (!b.sesion().getTerminada()) {
        if (frames % 25 == 0)
            camaraEnPeloton();
        b.sesion().update(kMsFrame);
        ++frames;
        if (gestor->getNumSeparados() > 0) {
            msSeparacion.push_back(gestor->getMsSeparacion());
            separados += gestor->getNumSeparados();
        }
        vistos.clear();
        bool fueraAqui = false, fueraRutaAqui = false;
        for (const auto& [numero, clase] : gestor->getVisibles()) {
            CCiclista3D* c = gestor->getCiclista(numero);
            if (c == nullptr || !c->esVisible() || numero >= trayectorias->numPosiciones())
                continue;
            Visto v;
            v.p = c->getPosicion();
            v.ruta = c->getPosicionRuta();
            ejesCiclista(c->getOrientacion(), v.f, v.l);
            vistos.push_back(v);
            const TPosicionDisplay& d = trayectorias->getPosicion(numero);
            const float f = fuera(d, v.p, v.l), fr = fuera(d, v.ruta, v.l);
            fueraCiclistas += f > kFueraCm ? 1 : 0;
            fueraCiclistasRuta += fr > kFueraCm ? 1 : 0;
            fueraAqui = fueraAqui || f > kFueraCm;
            fueraRutaAqui = fueraRutaAqui || fr > kFueraCm;
            fueraMaximo = std::max(fueraMaximo, double(f));
            CVector3D apartado = v.p - v.ruta;
            apartado.y = 0;
            apartadoMaximo = std::max(apartadoMaximo, double(apartado.modulo()));
            apartadoSuma += apartado.modulo();
            Rastro& r = rastros[std::size_t(numero)];
            if (r.frame == frames - 1) {
                const CVector3D cambio = apartado - r.apartado;
                ++seguidos;
                saltos += cambio.modulo() > kSaltoCm ? 1 : 0;
                saltoMaximo = std::max(saltoMaximo, double(cambio.modulo()));
                if (r.conCambio) {
                    const float s = (cambio - r.cambio).modulo();
                    sacudidas += s > kSacudidaCm ? 1 : 0;
                    sacudidaMaxima = std::max(sacudidaMaxima, double(s));
                }
                r.cambio = cambio;
                r.conCambio = true;
            } else {
                r.conCambio = false;
            }
            r.apartado = apartado;
            r.frame = frames;
        }
        conFuera += fueraAqui ? 1 : 0;
        conFueraRuta += fueraRutaAqui ? 1 : 0;
        enVista += static_cast<long long>(vistos.size());
        long long aqui = 0, aquiRuta = 0;
        for (std::size_t i = 0; i < vistos.size(); ++i)
            for (std::size_t j = i + 1; j < vistos.size(); ++j) {
                const Visto &a = vistos[i], &v = vistos[j];
                aqui += huellasSeCortan(huella, a.p, a.f, a.l, v.p, v.f, v.l) ? 1 : 0;
                aquiRuta += huellasSeCortan(huella, a.ruta, a.f, a.l, v.ruta, v.f, v.l) ? 1 : 0;
            }
        pares += aqui;
        conSolape += aqui > 0 ? 1 : 0;
        paresRuta += aquiRuta;
        conSolapeRuta += aquiRuta > 0 ? 1 : 0;
    }
    const double pared = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double carrera = motorIA().getTiempoTotal() / 1000.0;
    b.terminar();
    const auto porCiento = [&](long long n) { return frames > 0 ? 100.0 * double(n) / double(frames) : 0.0; };
    const auto entre = [](double a, long long n) { return n > 0 ? a / double(n) : 0.0; };
    double sumaMs = 0;
    for (double x : msSeparacion)
        sumaMs += x;
    char texto[2400];
    std::snprintf(texto, sizeof texto,
        "overlaps at %d, frames of %u ms: footprint x %.1f .. %.1f, z %.1f .. %.1f cm\n"
        "  %lld frames (%.0f s of race, %.0f s of wall time), %.1f riders in view a frame\n"
        "  frames with two riders overlapping as drawn: %lld (%.2f %%), overlapping pairs over the frames: %lld\n"
        "  the same at the race's display places: %lld (%.2f %%), %lld\n"
        "  frames with a rider drawn past the road's edge (over %.0f cm): %lld (%.2f %%), riders over the frames: %lld, "
        "furthest %.1f cm\n"
        "  the same at the race's display places: %lld (%.2f %%), %lld\n"
        "  drawn off the race place: mean %.1f cm, furthest %.1f cm\n"
        "  from frame to frame, over %lld riders seen in both: jumps over %.0f cm %lld (largest %.1f cm), "
        "jolts over %.0f cm %lld (largest %.1f cm)\n"
        "  keeping riders apart (CPU time): %.1f riders placed a frame, %.3f ms a frame on average, median %.3f ms, "
        "99th percentile %.3f ms, longest %.3f ms\n",
        factor, kMsFrame, double(huella.xMin), double(huella.xMax), double(huella.zMin), double(huella.zMax), frames,
        carrera, pared, entre(double(enVista), frames), conSolape, porCiento(conSolape), pares, conSolapeRuta,
        porCiento(conSolapeRuta), paresRuta, double(kFueraCm), conFuera, porCiento(conFuera), fueraCiclistas,
        fueraMaximo, conFueraRuta, porCiento(conFueraRuta), fueraCiclistasRuta, entre(apartadoSuma, enVista),
        apartadoMaximo, seguidos, double(kSaltoCm), saltos, saltoMaximo, double(kSacudidaCm), sacudidas,
        sacudidaMaxima, entre(double(separados), static_cast<long long>(msSeparacion.size())),
        entre(sumaMs, static_cast<long long>(msSeparacion.size())), percentil(msSeparacion, 0.5),
        percentil(msSeparacion, 0.99),
        percentil(msSeparacion, 1.0));
    informe = texto;
    return true;
}

bool leerOpciones(int argc, char** argv, TOpcionesEtapa3D& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool valor = i + 1 < argc;
        if (a == "--factors" && valor) {
            o.factores.clear();
            std::stringstream s(argv[++i]);
            std::string f;
            while (std::getline(s, f, ','))
                o.factores.push_back(std::atoi(f.c_str()));
        } else if (a == "--seconds" && valor) {
            o.segundos = std::atof(argv[++i]);
        } else if (a == "--warmup" && valor) {
            o.calentamiento = std::atof(argv[++i]);
        } else if (a == "--watch") {
            o.mirar = true;
        } else if (a == "--whole" && valor) {
            o.entera = std::atoi(argv[++i]);
        } else if (a == "--overlaps" && valor) {
            o.solapes = std::atoi(argv[++i]);
        } else if (a == "--teams" && valor) {
            o.equipos = std::atoi(argv[++i]);
        } else if (a == "--race" && valor) {
            o.carrera = argv[++i];
        } else if (a == "--stage" && valor) {
            o.etapa = std::atoi(argv[++i]);
        } else if (a == "--seed" && valor) {
            o.semilla = std::atoi(argv[++i]);
        } else if (a == "--no-objects") {
            o.objetos = false;
        } else if (a == "--no-shadows") {
            o.sombras = false;
        } else if (a == "--no-riders") {
            o.ciclistas = false;
        } else if (a == "--paced") {
            o.pausado = true;
        } else if (a == "--shot" && valor) {
            o.captura = argv[++i];
        } else if (a == "--shot-km" && valor) {
            o.capturaKm = std::atof(argv[++i]);
        } else if (a == "--out" && valor) {
            o.salida = argv[++i];
        } else if (a == "--camera" && valor) {
            o.camara = std::atoi(argv[++i]);
        } else {
            return false;
        }
    }
    for (int f : o.factores)
        if (f < CSesionCarrera::kFactorMinimo || f > CSesionCarrera::kFactorMaximo)
            return false;
    return !o.factores.empty() && o.segundos > 0 && o.calentamiento >= 0 && o.entera >= 0 &&
           o.entera <= CSesionCarrera::kFactorMaximo && o.solapes >= 0 && o.solapes <= CSesionCarrera::kFactorMaximo && o.equipos >= 1 && o.equipos <= 60;
}

} // namespace

int main(int argc, char** argv)
{
    TOpcionesEtapa3D o;
    if (!leerOpciones(argc, argv, o)) {
        std::fprintf(stderr,
            "usage: bench_etapa_3d [--factors 1,2,8,32] [--seconds S] [--warmup S] [--whole FACTOR] "
            "[--overlaps FACTOR] [--teams N] [--race FILE] [--stage N] [--seed N] [--out FILE] [--shot FILE.bmp] "
            "[--shot-km KM] [--camera N] [--no-objects] [--no-shadows] [--no-riders] [--paced] [--watch]\n(factors from 1 to 512)\n");
        return 2;
    }
    CRegistroErrores informes;
    Banco b;
    std::string error;
    if (!b.iniciar(o, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string informe = "stage " + std::to_string(o.etapa) + " of " + o.carrera + ", " +
                          std::to_string(o.equipos * kPorEquipo) + " riders, seed " + std::to_string(o.semilla) +
                          ", 800 x 600, objects " + (o.objetos ? "on" : "off") + ", shadows " +
                          (o.sombras ? "on" : "off") + (o.ciclistas ? "" : ", riders not drawn") + "\n";
    if (o.mirar) {
        if (!medirMirando(b, o, informe, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    } else if (o.solapes > 0) {
        std::string texto;
        if (!medirSolapes(b, o.solapes, texto, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        informe += texto;
    } else if (o.entera > 0) {
        std::string texto;
        if (!medirEntera(b, o.entera, texto, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        informe += texto;
    } else {
        char cabecera[400];
        std::snprintf(cabecera, sizeof cabecera,
            "%.0f s a factor after %.0f s of warm-up\n"
            "| factor | llvmpipe threads | frames | mean fps | mean ms | median ms | p99 ms | longest ms | CPU ms a frame | "
            "draw calls a frame | riders' draw calls | triangles a rider | riders in view | in view at each level | "
            "race s | factor at the end |\n"
            "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n",
            o.segundos, o.calentamiento);
        informe += cabecera;
        for (int f : o.factores) {
            std::string fila;
            if (!medirFactor(b, o, f, fila, error)) {
                std::fprintf(stderr, "factor %d: %s\n", f, error.c_str());
                return 1;
            }
            std::fputs(fila.c_str(), stderr);
            informe += fila;
        }
    }
    std::fputs(informe.c_str(), stdout);
    if (!o.salida.empty())
        std::ofstream(o.salida) << informe;
    return 0;
}
