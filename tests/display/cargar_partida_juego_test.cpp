// The season's main page and a saved career in the real game under Xvfb on the default data, driven by real clicks:
// "Continuar" moves the date and the days bring news into the page's lists; a career saved by the career's own
// operations (the season's first race entered with a valid line-up, the days run to race day), loaded with
// "Cargar", shows its date and race on the page and reaches the pre-stage screen, whose screenshot draws the
// stage profile and the teams' jerseys, and whose "Continuar" leads to the stage standings or a victory screen
// (the stage's 3D course is a broken file: a message box over them says the simulator resolved the stage); the next
// stage is raced in 3D on the straight fixture course, its race display answering the player as if no race had been
// refused before it. The same game then loads a season played past its first World Cup race, whose standings pages
// show rows, and a career saved on the fourth of five stages of a race that a team far above the others rides, which
// shows the stage's and then the race's victory screen. Those screens are checked as a player reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/sistema_ficheros.h"
#include "juego_prueba.h"
#include "manager_ui/paginas/resolver_etapa.h"
#include "platform/reloj.h"
#include "revision_prueba.h"
#include "sonda_carrera.h"
#include "season/copa_mundo.h"
#include "season/fichero_base_datos.h"
#include "recorrido_recto.h"
#include "season/alineacion.h"
#include "season/carrera.h"
#include "season/equipo_temporada.h"
#include "season/localizacion.h"
#include "season/parametros_fichajes.h"
#include "season/participante.h"
#include "season/tablas_texturas.h"
#include "season/temporada.h"

namespace {

using namespace juego_prueba;

// Where a raced stage leads: its standings, or the victory screens of a stage or a race the player won.
constexpr const char* kTrasEtapa[] = {"scripts/manager/indEtapa.sb", "scripts/manager/VictoriaEtapa.sb",
    "scripts/manager/VictoriaCarrera.sb"};

// The race frame time of the games started while it stands.
struct FrameCarreraFijo {
    FrameCarreraFijo() { setenv(plataforma::kVariableFrameCarrera, "40", 1); }
    ~FrameCarreraFijo() { unsetenv(plataforma::kVariableFrameCarrera); }
    FrameCarreraFijo(const FrameCarreraFijo&) = delete;
    FrameCarreraFijo& operator=(const FrameCarreraFijo&) = delete;
};

// The load dialog's rows: a 10-pixel line and the script's spacing of 2.
constexpr int kFilaFichero = 12;
constexpr int kBotonesEquipo = 22;

// What the saved career was when it was written.
struct Guardada {
    std::string fecha;
    std::string carreraDelDia;
    std::string carrera;
    int equiposEnCarrera = 0;
};

class CargarPartidaJuego : public revision_prueba::RevisionPrueba {
protected:
    // The race part of the probe as last written: the clock, and the controls of the display's shown groups.
    long relojCarrera() const
    {
        const std::string t = leerTexto(rutaSonda());
        const std::size_t i = t.find("\"race\":{");
        const std::size_t r = i == std::string::npos ? i : t.find("\"clock_ms\":", i);
        return r == std::string::npos ? -1 : std::atol(t.c_str() + r + 11);
    }
    // The probe text of a shown group of the race display; empty when it is not shown.
    std::string grupoSonda(int grupo) const { return grupoSonda(grupo, leerTexto(rutaSonda())); }
    // The same, from a probe text already read, so that several reads agree on one frame.
    std::string grupoSonda(int grupo, const std::string& t) const
    {
        const std::size_t i = t.find("\"race\":{");
        const std::string clave = "{\"id\":" + std::to_string(grupo) + ",\"controls\":[";
        const std::size_t g = i == std::string::npos ? i : t.find(clave, i);
        if (g == std::string::npos)
            return "";
        const std::size_t fin = std::min(t.find("]},{\"id\":", g), t.find("],\"riders\":", g));
        return t.substr(g, fin == std::string::npos ? std::string::npos : fin - g);
    }
    bool grupoCarrera(int grupo) const { return !grupoSonda(grupo).empty(); }
    // Control id of a shown group: its probe object's text.
    std::string controlSonda(int grupo, int id) const { return controlSonda(grupo, id, leerTexto(rutaSonda())); }
    std::string controlSonda(int grupo, int id, const std::string& t) const
    {
        const std::string g = grupoSonda(grupo, t);
        const std::size_t c = g.find("\"id\":" + std::to_string(id) + ",");
        if (c == std::string::npos)
            return "";
        const std::size_t fin = g.find("{\"name\":", c);
        return g.substr(c, fin == std::string::npos ? std::string::npos : fin - c);
    }
    std::string textoCarrera(int grupo, int id) const
    {
        const std::string c = controlSonda(grupo, id);
        const std::size_t i = c.find("\"text\":\"");
        return i == std::string::npos ? "(none)" : c.substr(i + 8, c.find('"', i + 8) - i - 8);
    }
    std::vector<int> rectCarrera(int grupo, int id) const
    {
        const std::string c = controlSonda(grupo, id);
        const std::size_t i = c.find("\"rect\":[");
        std::vector<int> v(4);
        if (i == std::string::npos || std::sscanf(c.c_str() + i + 8, "%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3]) != 4)
            return {};
        return v;
    }

    // Every default stage names its 3D course, which the game would load whole before the test leaves the race with
    // Esc: these careers want their stages' standings and victory screens, so the race scripts lose their courses.
    void SetUp() override
    {
        RevisionPrueba::SetUp();
        const fs::path scripts = fs::path(instalacion.ruta()) / "scripts";
        fs::remove(scripts);
        fs::copy(fs::path(RODALIA_INSTALL_DIR) / "scripts", scripts, fs::copy_options::recursive);
        for (const fs::directory_entry& e : fs::directory_iterator(scripts / "competicion")) {
            if (e.path().extension() != ".sb")
                continue;
            const std::string texto = leerTexto(e.path());
            std::ofstream(e.path(), std::ios::binary | std::ios::trunc)
                << std::regex_replace(texto, std::regex(R"( \.SIMULADOR "[^"]*")"), "");
        }
    }
    void TearDown() override
    {
        liberarTemporada();
        JuegoPrueba::TearDown();
    }

    static void liberarTemporada()
    {
        CSistemaFicheros::cerrarTodo();
        liberarParametrosFichajes();
        liberarLocalizacion();
        destruirTablaBanderas();
        destruirTablaCamisetas();
        destruirTablaLogotipos();
    }

    // The season's first stage names the straight fixture course, whose tables, geometries (grey road, green
    // ground, blue sky) and file are put into the install folder; the saved career is loaded to its pre-stage screen
    // and "Continuar" starts the race under the simulator screen.
    void correrEtapaRecta()
    {
        const fs::path inst = instalacion.ruta();
        fs::remove_all(inst / "scripts");
        fs::copy(fs::path(RODALIA_INSTALL_DIR) / "scripts", inst / "scripts", fs::copy_options::recursive);
        ASSERT_NO_FATAL_FAILURE(instalarRecta());
        ASSERT_NO_FATAL_FAILURE(primeraEtapaEn("gfx/pistas/recta.bin"));

        const std::string nombre = "SavedCourse";
        Guardada guardada;
        ASSERT_NO_FATAL_FAILURE(guardarCarrera(nombre, guardada));
        ASSERT_NO_FATAL_FAILURE(cargarHastaPreEtapa(nombre, guardada));
        ASSERT_EQ(texto("Etapa"), "1");
        ASSERT_TRUE(pulsar("Continuar"));
        const std::string simulador = kSimulador;
        for (int n = 0; n < 600 && !igualesSinMayusculas(sonda().actual, simulador); ++n)
            esperarFrames(1);
        ASSERT_TRUE(igualesSinMayusculas(sonda().actual, simulador)) << sonda().actual << "\n" << errores();
        ASSERT_TRUE(esperarFrames(10));
        ASSERT_TRUE(igualesSinMayusculas(sonda().actual, simulador)) << "the race ended at once:\n" << errores();
    }

    // The straight fixture course as gfx/pistas/recta.bin, its pieces and geometry in place of the default ones.
    void instalarRecta()
    {
        const fs::path inst = instalacion.ruta();
        const auto recursiva = fs::copy_options::recursive;
        pistasPropias("geometria");
        CarpetaTemporal mundo;
        ASSERT_NO_FATAL_FAILURE(sesion_prueba::escribirRecorridoRecto(mundo));
        CSistemaFicheros::cerrarTodo();
        fs::remove_all(inst / "scripts/piezas");
        fs::copy(mundo / "scripts/piezas", inst / "scripts/piezas", recursiva);
        fs::copy(mundo / "gfx/geometria", inst / "gfx/geometria", recursiva);
        fs::copy_file(mundo / "pistas/recta.bin", inst / "gfx/pistas/recta.bin");
    }

    // The install folder's graphics in a folder of the test's own, with gfx/pistas for the fixture's courses: the
    // shared install folder is linked, never written to, but for the entry left out.
    void pistasPropias(const std::string& salvo = "")
    {
        const fs::path inst = instalacion.ruta();
        fs::remove(inst / "gfx");
        fs::create_directories(inst / "gfx/pistas");
        for (const fs::directory_entry& e : fs::directory_iterator(fs::path(RODALIA_INSTALL_DIR) / "gfx"))
            if (e.path().filename() != salvo)
                fs::create_symlink(e.path(), inst / "gfx" / e.path().filename());
    }
    // The first race's stage n (from 1) is raced on this course; its script has no course of its own.
    void etapaEn(int n, const std::string& curso)
    {
        const fs::path primera = fs::path(instalacion.ruta()) / "scripts/competicion/carrera01.sb";
        std::string script = leerTexto(primera);
        const std::string tipo = "[ .TIPO ";
        std::size_t i = std::string::npos;
        for (int k = 0; k < n; ++k)
            i = script.find(tipo, i == std::string::npos ? 0 : i + 1);
        ASSERT_NE(i, std::string::npos);
        script.insert(i + tipo.size() + 4, " .SIMULADOR \"" + curso + "\"");
        std::ofstream(primera, std::ios::binary | std::ios::trunc) << script;
    }
    // The season's first stage is raced on this course.
    void primeraEtapaEn(const std::string& curso)
    {
        const fs::path primera = fs::path(instalacion.ruta()) / "scripts/competicion/carrera01.sb";
        std::string script = leerTexto(primera);
        const std::string llano = ".TIPO LLAN";
        const std::size_t i = script.find(llano);
        ASSERT_NE(i, std::string::npos);
        script.insert(i + llano.size(), " .SIMULADOR \"" + curso + "\"");
        std::ofstream(primera, std::ios::binary | std::ios::trunc) << script;
    }

    // The file layer over the test's install folder, as the game has it; bd, when given, is the folder that holds
    // the game database ("db/db/dbase.cdb") in place of the install folder's.
    void abrirInstalacion(const std::string& bd = "")
    {
        liberarTemporada();
        ASSERT_TRUE(CSistemaFicheros::activar());
        for (const char* carpeta : {"scripts/", "db/", "gfx/"}) {
            const std::string raiz =
                std::string(carpeta) == "db/" && !bd.empty() ? bd + "/db/" : instalacion.ruta() + "/" + carpeta;
            ASSERT_TRUE(CSistemaFicheros::agregarRaiz(raiz.c_str(), carpeta));
        }
    }

    // The default game database with a favourite, written under the folder bd: the first team's riders rated 99 in
    // everything, every other rider 30, so that the favourite's riders win what they ride. Its id.
    void baseDatosConFavorito(const fs::path& bd, int& favorito)
    {
        ASSERT_NO_FATAL_FAILURE(abrirInstalacion());
        CFicheroBaseDatos leida;
        ASSERT_TRUE(leida.leer(CTemporada::kRutaBaseDatos)) << leida.getError();
        CBaseDatosJuego& tablas = *leida.getBaseDatos();
        const CEquipoBD* equipo = tablas.primerEquipo();
        ASSERT_NE(equipo, nullptr);
        favorito = equipo->getId();
        const std::vector<int> suyos = equipo->idsCorredores();
        for (CCorredorBD* c = tablas.primerCorredor(); c != nullptr; c = tablas.siguienteCorredor()) {
            const int v = std::find(suyos.begin(), suyos.end(), c->getId()) != suyos.end() ? 99 : 30;
            c->setSubida(v);
            c->setLlano(v);
            c->setSprint(v);
            c->setDescenso(v);
            c->setCrono(v);
            c->setCombatividad(v);
            c->setRegularidad(v);
            c->setExperiencia(v);
        }
        fs::create_directories(bd / "db" / "db");
        CFicheroBaseDatos escrita;
        ASSERT_TRUE(escrita.crearParaEscritura((bd / "db" / "db" / "dbase.cdb").c_str())) << escrita.getError();
        escrita.getBaseDatos()->traspasarDe(tablas);
        ASSERT_TRUE(escrita.cerrar()) << escrita.getError();
        liberarTemporada();
    }

    // Days pass, each race day's stage resolved by the simulator, until parar says so (at most 400 steps).
    template <typename Parar>
    static void correrDias(CTemporada& t, Parar parar)
    {
        for (int i = 0; i < 400 && !parar(); ++i) {
            if (t.getCarreraActual() != nullptr) {
                ASSERT_EQ(t.empezarCarrera(), CTemporada::R_HECHO);
                ASSERT_TRUE(resolverEtapaConSimulador(&t, nullptr));
            } else {
                ASSERT_EQ(t.avanzarDia(), CTemporada::R_HECHO);
            }
        }
        ASSERT_TRUE(parar()) << "still on " << t.getFechaTexto();
    }
    // Writes the career to the game's saved-career folder.
    void escribirPartida(CTemporada& t, const std::string& nombre, Guardada& g)
    {
        const fs::path carpeta = fs::path(instalacion.ruta()) / "savegame";
        fs::create_directories(carpeta);
        ASSERT_EQ(t.guardarPartida((carpeta / (nombre + ".tch")).c_str()), CTemporada::R_HECHO);
        g.fecha = t.getFechaTexto();
        if (t.getCarreraActual() != nullptr)
            g.carreraDelDia = t.getCarreraActual()->getNombre();
    }

    // A new career of the install folder's season (its game database from the folder bd when given), made here as
    // the game makes it: the team (the first when none is given) is the player's, it enters the season's first race
    // with nine of its riders (the first the leader, the rest domestiques), the days run until a race is current
    // (and that race's stages are resolved until the stage asked for is the day's), and the career is written to
    // the game's saved-career folder.
    void guardarCarrera(
        const std::string& nombre, Guardada& g, int idEquipo = -1, int etapa = 1, const std::string& bd = "")
    {
        ASSERT_NO_FATAL_FAILURE(abrirInstalacion(bd));
        CTemporada t;
        ASSERT_TRUE(t.cargar());
        ASSERT_NE(t.getParticipante(0), nullptr);
        if (idEquipo < 0)
            idEquipo = t.getParticipante(0)->getEquipo()->getId();
        ASSERT_EQ(t.elegirEquipo("Saved Tester", idEquipo), CTemporada::R_HECHO);
        CParticipante* jugador = t.getParticipanteJugador();
        const CCarrera* primera = t.getCarrera(0);
        ASSERT_NE(primera, nullptr);
        const int idCarrera = primera->getId();
        ASSERT_EQ(t.inscribirEnCarrera(idCarrera), CTemporada::R_HECHO);
        const CEquipoTemporada* equipo = jugador->getEquipo();
        ASSERT_GE(equipo->numCorredores(), 9);
        std::vector<int> ids;
        for (int i = 0; i < 9; ++i)
            ids.push_back(equipo->getCorredor(i)->getId());
        ASSERT_EQ(t.setAlineacion(ids.data(), int(ids.size()), idCarrera), CTemporada::R_HECHO);
        for (std::size_t i = 0; i < ids.size(); ++i)
            ASSERT_EQ(t.setRolCorredor(idCarrera, ids[i], i == 0 ? 0 : 1), CTemporada::R_HECHO);
        const CAlineacion* alineacion = jugador->getAlineacion(idCarrera);
        ASSERT_NE(alineacion, nullptr);
        ASSERT_TRUE(alineacion->esValida());
        ASSERT_NO_FATAL_FAILURE(correrDias(t, [&] {
            const CCarrera* actual = t.getCarreraActual();
            return actual != nullptr && (actual != primera || actual->getNumeroEtapaEnFecha(t.getFecha()) >= etapa);
        }));
        ASSERT_NO_FATAL_FAILURE(escribirPartida(t, nombre, g));
        g.carrera = primera->getNombre();
        g.equiposEnCarrera = t.getCarreraActual() == primera ? t.numParticipantesCarrera() : 0;
        liberarTemporada();
    }

    // A new career of the install folder's season in which the first team enters no race, its days run past the end
    // of the season's first World Cup race; written to the game's saved-career folder. The race g names is the last
    // stage race over by then.
    void guardarTemporada(const std::string& nombre, Guardada& g)
    {
        ASSERT_NO_FATAL_FAILURE(abrirInstalacion());
        CTemporada t;
        ASSERT_TRUE(t.cargar());
        ASSERT_NE(t.getParticipante(0), nullptr);
        ASSERT_EQ(t.elegirEquipo("Saved Tester", t.getParticipante(0)->getEquipo()->getId()), CTemporada::R_HECHO);
        const CCarrera* copa = nullptr;
        for (int i = 0; i < t.numCarreras() && copa == nullptr; ++i)
            if (t.getCarrera(i)->getClase() == CCopaMundo::kClaseCopaMundo)
                copa = t.getCarrera(i);
        ASSERT_NE(copa, nullptr);
        ASSERT_NO_FATAL_FAILURE(correrDias(t, [&] { return *copa->getFechaFin() < t.getFecha(); }));
        for (int i = 0; i < t.numCarreras(); ++i) {
            const CCarrera* c = t.getCarrera(i);
            if (c->numEtapas() > 1 && *c->getFechaFin() < t.getFecha())
                g.carrera = c->getNombre();
        }
        ASSERT_FALSE(g.carrera.empty());
        ASSERT_NO_FATAL_FAILURE(escribirPartida(t, nombre, g));
        liberarTemporada();
    }

    // Loads the saved career of that name by the main page's "Cargar", as a player picks it.
    void cargar(const std::string& nombre)
    {
        ASSERT_TRUE(pulsar("Cargar"));
        ASSERT_TRUE(esperarDialogos({kDlgCargar})) << sonda().actual;
        const ControlSonda ficheros = lista("Ficheros");
        ASSERT_EQ(ficheros.filas, (std::vector<std::vector<std::string>>{{nombre}}));
        clicEn(ficheros.x + 8, ficheros.y + kFilaFichero / 2.0);
        ASSERT_EQ(texto("EditNombre", "EDITBOX"), nombre);
        ASSERT_TRUE(pulsarEnDialogo("OK"));
        ASSERT_TRUE(esperarDialogos({kDlgCargar, kMensaje})) << "no message after the load";
        EXPECT_EQ(texto("<Param2>"), "The career has been loaded.");
        ASSERT_TRUE(pulsarEnDialogo("OK"));
        ASSERT_TRUE(esperarDialogos({}));
        ASSERT_TRUE(esperarFrames(2));
    }
    // "Continuar" on the main page until the pre-stage screen of the day's stage shows.
    void hastaPreEtapa()
    {
        bool preEtapa = false;
        for (int i = 0; i < 30 && !preEtapa; ++i) {
            const std::string dia = texto("Fecha");
            ASSERT_NO_FATAL_FAILURE(continuar());
            preEtapa = igualesSinMayusculas(sonda().actual, kPreEtapa);
            if (!preEtapa) {
                ASSERT_TRUE(igualesSinMayusculas(sonda().actual, kMenuManager))
                    << sonda().actual << " after " << dia << "\n"
                    << errores();
                ASSERT_TRUE(sonda().dialogos.empty())
                    << texto("<Param1>") << ": " << texto("<Param2>") << " on " << dia;
            }
        }
        ASSERT_TRUE(preEtapa) << "no pre-stage screen within 30 presses";
    }
    // Waits up to 600 frames for the stage's standings or a victory screen: its script, or "" when none came.
    std::string esperarTrasEtapa()
    {
        for (int i = 0; i < 600; ++i) {
            for (const char* ruta : kTrasEtapa)
                if (igualesSinMayusculas(sonda().actual, ruta))
                    return ruta;
            esperarFrames(1);
        }
        return "";
    }
    // The pre-stage screen's "Continuar" races the stage; the screen it leads to.
    std::string correrEtapa()
    {
        const std::string desde = sonda().actual;
        if (!pulsar("Continuar"))
            return "";
        for (int i = 0; i < 600; ++i) {
            const std::string actual = sonda().actual;
            if (!igualesSinMayusculas(actual, desde)) {
                esperarFrames(2);
                dejarCarrera3D();
                return sonda().actual;
            }
            esperarFrames(1);
        }
        return sonda().actual;
    }

    void nuevaCarrera()
    {
        ASSERT_TRUE(arrancarHastaMenu()) << errores();
        ASSERT_NO_FATAL_FAILURE(ir("MainManager", kPartidaNueva));
        ASSERT_TRUE(pulsar("1"));
        ASSERT_TRUE(esperarFrames(3));
        ASSERT_NO_FATAL_FAILURE(ir("Continuar", kMenuManager));
    }
    // A new career started, the saved one loaded with "Cargar" (its date and race of the day shown at once), then
    // "Continuar" pressed until the pre-stage screen.
    void cargarHastaPreEtapa(const std::string& nombre, const Guardada& guardada)
    {
        ASSERT_NO_FATAL_FAILURE(nuevaCarrera());
        ASSERT_NE(texto("Fecha"), guardada.fecha) << "the new career must start on another day than the saved one";
        ASSERT_NO_FATAL_FAILURE(cargar(nombre));

        // The page shows the loaded career at once: its date and its race of the day.
        ASSERT_TRUE(igualesSinMayusculas(sonda().actual, kMenuManager)) << sonda().actual;
        EXPECT_EQ(texto("Fecha"), guardada.fecha);
        EXPECT_EQ(texto("Carrera"), guardada.carreraDelDia);
        ASSERT_NO_FATAL_FAILURE(hastaPreEtapa());
    }
    SondaCarrera carrera() const { return leerCarrera(leerTexto(rutaSonda())); }
    // Pixels of a control's rectangle that differ between two pictures by more than a little.
    static int distintos(const Imagen& a, const Imagen& b, const ControlCarrera& r)
    {
        int n = 0;
        for (int y = r.y; y < r.y + r.alto && y < a.alto && y < b.alto; ++y)
            for (int x = r.x; x < r.x + r.ancho && x < a.ancho && x < b.ancho; ++x)
                n += distancia(a.en(x, y), b.en(x, y)) > 24 ? 1 : 0;
        return n;
    }
    // From the main page, the day's stage 2 raced in 3D, its race display answering the player as any race's does:
    // one set of controls in each panel, the rider card on its first page with no confirmation showing, a clock that
    // runs in the probe and on the screen, and ">>" clicked once doubling the factor in the probe and in the drawn
    // panel, whose factor is drawn the same while it stays. Esc leaves the race, and its standings lead back to the
    // main page.
    void correrEtapaTrasUnaRechazada()
    {
        constexpr int kGrupoEquipo = 5, kGrupoTiempo = 9, kReloj = 1010, kFactor = 1610, kDoble = 1070;
        // The rider card's second and third pages and the quit confirmation's buttons.
        constexpr int kOcultos[] = {2601, 2602, 2603, 2604, 3601, 3602, 3603, 3604, 3605, 3606, 3607, 3608, 3609, 5001,
            5002};
        ASSERT_NO_FATAL_FAILURE(hastaPreEtapa());
        ASSERT_EQ(texto("Etapa"), "2");
        ASSERT_TRUE(pulsar("Continuar"));
        SondaCarrera s;
        ASSERT_TRUE(esperarQue(
            [&] {
                s = carrera();
                const ControlCarrera* d = s.control(kGrupoTiempo, kDoble);
                return s.activa && d != nullptr && d->visible;
            },
            120))
            << sonda().actual << "\n" << errores();
        std::map<std::pair<int, int>, int> veces;
        std::string mostrados;
        for (const ControlCarrera& c : s.controles) {
            ++veces[{c.grupo, c.id}];
            if (c.grupo == kGrupoEquipo && c.visible && std::count(std::begin(kOcultos), std::end(kOcultos), c.id) > 0)
                mostrados += " " + std::to_string(c.id);
        }
        std::string repetidos;
        for (const auto& [control, n] : veces)
            if (n > 1)
                repetidos += " " + std::to_string(control.first) + ":" + std::to_string(control.second);
        EXPECT_EQ(repetidos, "") << "controls (group:id) the race display holds more than once";
        EXPECT_EQ(mostrados, "") << "controls of the rider card's other pages and of the quit confirmation shown";
        ASSERT_NE(s.control(kGrupoTiempo, kReloj), nullptr);
        ASSERT_NE(s.control(kGrupoTiempo, kFactor), nullptr);
        const ControlCarrera reloj = *s.control(kGrupoTiempo, kReloj);
        const ControlCarrera factor = *s.control(kGrupoTiempo, kFactor);
        const ControlCarrera doble = *s.control(kGrupoTiempo, kDoble);
        EXPECT_EQ(factor.texto, "x1");

        // A second of race at x1: the clock moves in the probe and on the screen, the drawn factor stays.
        Imagen antes, luego, doblado;
        ASSERT_TRUE(captura(numCaptura++, antes)) << errores();
        const int relojAntes = carrera().relojMs;
        ASSERT_TRUE(esperarQue([&] { return carrera().relojMs >= relojAntes + 1000; }, 30))
            << "the race clock stays at " << carrera().relojMs;
        ASSERT_TRUE(captura(numCaptura++, luego)) << errores();
        EXPECT_GT(distintos(antes, luego, reloj), 10) << "the drawn clock did not move";
        EXPECT_EQ(distintos(antes, luego, factor), 0) << "the drawn factor changed at x1";
        // A click on ">>" doubles the factor in the probe, and "x2" is drawn where "x1" was; the button's tooltip
        // shows below it, clear of the factor.
        const double escala = 800.0 / antes.ancho;
        clicEn((doble.x + doble.ancho / 2.0) * escala, (doble.y + doble.alto / 2.0) * escala);
        SondaCarrera d;
        ASSERT_TRUE(esperarQue(
            [&] {
                d = carrera();
                return d.factor != 1;
            },
            20))
            << "a click on >> left the factor at x1";
        EXPECT_EQ(d.factor, 2);
        const ControlCarrera* escrito = d.control(kGrupoTiempo, kFactor);
        EXPECT_EQ(escrito != nullptr ? escrito->texto : "(none)", "x2");
        ASSERT_TRUE(captura(numCaptura++, doblado)) << errores();
        EXPECT_GT(distintos(antes, doblado, factor), 10) << "x2 is not drawn where x1 was";

        tecla("Escape");
        const std::string destino = esperarTrasEtapa();
        ASSERT_FALSE(destino.empty()) << "Esc led to " << sonda().actual << "\n" << errores();
        if (!igualesSinMayusculas(destino, kTrasEtapa[0])) {
            ASSERT_NO_FATAL_FAILURE(ir("Continuar", kIndEtapa));
        }
        ASSERT_NO_FATAL_FAILURE(ir("Menu Manager", kMenuManager));
    }

    // "Continuar" on the main page, and the frames that show its outcome.
    void continuar()
    {
        ASSERT_NO_FATAL_FAILURE(pulsarConEfecto("Continuar"));
    }
};

TEST_F(CargarPartidaJuego, ContinuarMovesTheDateAndTheDaysFillTheNewsLists)
{
    ASSERT_NO_FATAL_FAILURE(nuevaCarrera());
    const std::string primera = texto("Fecha");
    ASSERT_FALSE(primera.empty());
    std::size_t noticias = 0;
    for (int i = 0; i < 8 && noticias == 0; ++i) {
        ASSERT_NO_FATAL_FAILURE(continuar());
        ASSERT_TRUE(igualesSinMayusculas(sonda().actual, kMenuManager)) << sonda().actual << "\n" << errores();
        ASSERT_TRUE(sonda().dialogos.empty()) << texto("<Param2>");
        noticias = lista("NOTICIAS").filas.size() + lista("NOTICIASHUMANO").filas.size();
    }
    EXPECT_NE(texto("Fecha"), primera) << "Continuar moves the date";
    ASSERT_GT(noticias, 0u) << "no news within eight presses, on " << texto("Fecha");
    // Each news: the day it was written, then its text; a text wider than its column goes on in the rows under it,
    // which have no day.
    for (const char* nombre : {"NOTICIAS", "NOTICIASHUMANO"}) {
        const std::vector<std::vector<std::string>>& filas = lista(nombre).filas;
        for (std::size_t i = 0; i < filas.size(); ++i) {
            const std::vector<std::string>& fila = filas[i];
            ASSERT_GE(fila.size(), 2u) << nombre;
            EXPECT_FALSE(fila[1].empty()) << nombre;
            if (i > 0 && fila[0].empty())
                continue;
            int d = 0, m = 0, a = 0;
            EXPECT_EQ(std::sscanf(fila[0].c_str(), "%d-%d-%d", &d, &m, &a), 3) << fila[0];
        }
    }
}

TEST_F(CargarPartidaJuego, SavedCareersLoadedWithCargarRaceTheirStagesAndShowEveryStandingsPageAndVictoryScreen)
{
    // The first stage's course is a file of two bytes, too short for its piece count: the race refuses it. The second
    // stage is raced on the straight fixture course.
    ASSERT_NO_FATAL_FAILURE(instalarRecta());
    std::ofstream(fs::path(instalacion.ruta()) / "gfx/pistas/rota.bin", std::ios::binary) << "XX";
    ASSERT_NO_FATAL_FAILURE(primeraEtapaEn("gfx/pistas/rota.bin"));
    ASSERT_NO_FATAL_FAILURE(etapaEn(2, "gfx/pistas/recta.bin"));
    const std::string nombre = "SavedRace";
    Guardada guardada;
    ASSERT_NO_FATAL_FAILURE(guardarCarrera(nombre, guardada));

    {
        // The game's 3D races are handed a fixed frame time, so that no long frame of a loaded machine (a screenshot
        // makes one) halves the factor that ">>" doubled.
        const FrameCarreraFijo fijo;
        ASSERT_NO_FATAL_FAILURE(cargarHastaPreEtapa(nombre, guardada));
    }
    EXPECT_EQ(texto("Carrera"), guardada.carrera);
    EXPECT_EQ(texto("Etapa"), "1");

    moverA(4, 4);
    Imagen imagen;
    ASSERT_TRUE(captura(numCaptura++, imagen)) << errores();
    const Sonda s = sonda();
    {
        // The profile: across the graph's width its lower part is filled under the course's line, unlike the
        // panel at its top.
        const ControlSonda* perfil = s.buscar("Perfil", "GRAF_PERFIL");
        ASSERT_NE(perfil, nullptr);
        ASSERT_TRUE(perfil->visible);
        int columnas = 0;
        int rellenas = 0;
        for (int x = perfil->x + 8; x < perfil->x + perfil->ancho - 8; x += 8, ++columnas)
            rellenas += distancia(imagen.en(x, perfil->y + perfil->alto - 6), imagen.en(x, perfil->y + 4)) > 40 ? 1 : 0;
        EXPECT_GT(rellenas, columnas * 9 / 10) << "no profile drawn in the graph";
    }
    // The jerseys: each team of the race shows its own picture on its button; the buttons past the last team are
    // not shown at all.
    std::vector<std::vector<std::uint32_t>> botones;
    const int equipos = guardada.equiposEnCarrera > 0 ? std::min(guardada.equiposEnCarrera, kBotonesEquipo) : 2;
    ASSERT_GE(equipos, 2);
    for (int i = 0; i < kBotonesEquipo; ++i) {
        const ControlSonda* b = s.buscar(std::to_string(i), "BOTON");
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(b->visible, i < equipos) << "button " << i;
        botones.push_back(recorte(imagen, *b));
    }
    std::set<std::vector<std::uint32_t>> camisetas(botones.begin(), botones.begin() + equipos);
    EXPECT_EQ(int(camisetas.size()), equipos) << "the teams' buttons do not show their own jerseys";

    // Racing the stage: its course is refused as the race starts, the simulator resolves the stage, and a message
    // box over its standings or victory screen says so, with the file and why; standard error has the same line
    // after the race driver's own report. "OK" leaves the player on that screen.
    ASSERT_TRUE(pulsar("Continuar"));
    ASSERT_TRUE(esperarDialogos({kMensaje}, 60)) << "no message box, on " << sonda().actual << "\n" << errores();
    const std::string aviso = "This stage could not be shown in 3D: gfx/pistas/rota.bin: course file cut short. It "
                              "was resolved by the simulator.";
    EXPECT_EQ(texto("<Param1>"), "3D race");
    EXPECT_EQ(texto("<Param2>"), aviso);
    const std::string registro = errores();
    const std::size_t informe = registro.find("SESION CARRERA: FALLA EL PASO 3: NO SE PUEDE CARGAR EL RECORRIDO "
                                              "gfx/pistas/rota.bin: course file cut short\n");
    EXPECT_NE(informe, std::string::npos) << registro;
    EXPECT_NE(registro.find(aviso + "\n", informe == std::string::npos ? 0 : informe), std::string::npos) << registro;
    revisar("stage-not-in-3d");
    ASSERT_TRUE(pulsarEnDialogo("OK"));
    ASSERT_TRUE(esperarDialogos({})) << texto("<Param2>");
    const std::string destino = esperarTrasEtapa();
    ASSERT_FALSE(destino.empty()) << "the stage led to " << sonda().actual << "\n" << errores();

    // Back on the main page, the same game loads two more careers in turn: first a season played past its first
    // World Cup race, the only saved career left.
    if (!igualesSinMayusculas(destino, kTrasEtapa[0])) {
        ASSERT_NO_FATAL_FAILURE(ir("Continuar", kIndEtapa));
    }
    ASSERT_NO_FATAL_FAILURE(ir("Menu Manager", kMenuManager));
    // The main page after a stage: its news name the stage's winner, the stage and the race, each line whole. The
    // winner changes from run to run, and a win of the player's own team is told in the team's list instead.
    EXPECT_FALSE(filas("NOTICIAS").empty() && filas("NOTICIASHUMANO").empty()) << "no news after a stage";
    revisar("main-page-after-a-stage", nullptr, {"CORREDORES"});
    // Playing on in the same game: the next stage, raced in 3D, as if no race had been refused before it.
    ASSERT_NO_FATAL_FAILURE(correrEtapaTrasUnaRechazada());
    fs::remove(fs::path(instalacion.ruta()) / "savegame" / (nombre + ".tch"));
    const std::string temporada = "Season";
    Guardada jugada;
    ASSERT_NO_FATAL_FAILURE(guardarTemporada(temporada, jugada));
    ASSERT_NO_FATAL_FAILURE(cargar(temporada));

    // Every manager page of the played season as a player reads it: the main page, the calendar and the team's
    // pages keep each text whole, inside its box and clear of its list's scroll bar.
    ASSERT_TRUE(igualesSinMayusculas(sonda().actual, kMenuManager)) << sonda().actual;
    revisar("season-main-page", nullptr, {"CORREDORES"});
    const struct {
        const char* boton;
        const char* ruta;
        const char* foto;
    } paginas[] = {{"Carreras", kListaCarreras, "season-races"}, {"Sub-Equipos", kSubEquipos, "season-sub-teams"},
        {"Estrategia", kEstrategia, "season-strategy"}, {"Viajes", kViajes, "season-travel"},
        {"Entrenamiento", kEntrenamiento, "season-training"},
        {"Fichajes", "scripts/manager/Fichajes.sb", "season-transfers"},
        {"Finanzas", "scripts/manager/Finanzas.sb", "season-finances"}};
    for (const auto& p : paginas) {
        ASSERT_NO_FATAL_FAILURE(ir(p.boton, p.ruta));
        revisar(p.foto);
    }

    // A stage race of the loaded season, by its results from the calendar: every standings page of its last stage
    // and the World Cup's, each by its button in the pages' column.
    ASSERT_NO_FATAL_FAILURE(ir("Carreras", kListaCarreras));
    const auto calendario = filas("CARRERAS");
    const auto fila = std::find_if(calendario.begin(), calendario.end(),
        [&](const std::vector<std::string>& f) { return f.size() > 2 && f[2] == jugada.carrera; });
    ASSERT_NE(fila, calendario.end()) << jugada.carrera;
    ASSERT_TRUE(elegirFila("CARRERAS", int(fila - calendario.begin()), kFilaCarrera));
    ASSERT_NO_FATAL_FAILURE(ir("Result", kIndEtapa));
    EXPECT_EQ(texto("Carrera"), jugada.carrera);
    // A stage without climbs or sprints has no rows in their lists; the race's and the season's standings have.
    const struct {
        const char* boton;
        const char* foto;
        bool conFilas;
    } clasificaciones[] = {{"MontanaEtapa", "stage-mountain", false}, {"SprintsEtapa", "stage-sprints", false},
        {"RegularidadEtapa", "stage-points", true}, {"EquiposEtapa", "stage-teams", true},
        {"IndGeneral", "overall", true}, {"MontanaGeneral", "overall-mountain", true},
        {"SprintsGeneral", "overall-sprints", true}, {"RegularidadGeneral", "overall-points", true},
        {"EquiposGeneral", "overall-teams", true}, {"CopaMundo", "world-cup", true}};
    for (const auto& c : clasificaciones) {
        const std::string ruta = std::string("scripts/manager/") + c.boton + ".sb";
        ASSERT_NO_FATAL_FAILURE(ir(c.boton, ruta.c_str()));
        EXPECT_TRUE(!c.conFilas || !filas("Clasif").empty()) << c.boton;
        revisar(c.foto, nullptr, {"Clasif"});
    }

    // A career of a team far above the others, saved on the fourth of its first race's five stages, is loaded over
    // it.
    fs::remove(fs::path(instalacion.ruta()) / "savegame" / (temporada + ".tch"));
    int favorito = -1;
    const fs::path bd = fs::path(tmp.ruta()) / "favorito";
    ASSERT_NO_FATAL_FAILURE(baseDatosConFavorito(bd, favorito));
    const std::string favorita = "Favourite";
    Guardada ganadora;
    ASSERT_NO_FATAL_FAILURE(guardarCarrera(favorita, ganadora, favorito, 4, bd.string()));
    ASSERT_NO_FATAL_FAILURE(ir("Menu Manager", kMenuManager));
    ASSERT_NO_FATAL_FAILURE(cargar(favorita));

    // The fourth stage won: its victory screen names the winner and the race, then the stage's standings.
    ASSERT_NO_FATAL_FAILURE(hastaPreEtapa());
    ASSERT_EQ(texto("Carrera"), ganadora.carrera);
    ASSERT_EQ(texto("Etapa"), "4");
    ASSERT_TRUE(igualesSinMayusculas(correrEtapa(), kVictoriaEtapa)) << sonda().actual << "\n" << errores();
    revisar("stage-victory");
    const std::string etapa = texto("Mensaje");
    ASSERT_NO_FATAL_FAILURE(ir("Continuar", kIndEtapa));
    const auto primeroEtapa = filas("Clasif");
    ASSERT_FALSE(primeroEtapa.empty());
    EXPECT_NE(etapa.find(primeroEtapa[0].at(2)), std::string::npos) << etapa;
    EXPECT_NE(etapa.find(ganadora.carrera), std::string::npos) << etapa;

    // The last stage: the race's victory screen, then the stage's standings; the overall winner is named.
    ASSERT_NO_FATAL_FAILURE(ir("Menu Manager", kMenuManager));
    ASSERT_NO_FATAL_FAILURE(hastaPreEtapa());
    ASSERT_EQ(texto("Etapa"), "5");
    ASSERT_TRUE(igualesSinMayusculas(correrEtapa(), kVictoriaCarrera)) << sonda().actual << "\n" << errores();
    revisar("race-victory");
    const std::string carrera = texto("Mensaje");
    ASSERT_NO_FATAL_FAILURE(ir("Continuar", kIndEtapa));
    ASSERT_NO_FATAL_FAILURE(ir("IndGeneral", "scripts/manager/IndGeneral.sb"));
    const auto general = filas("Clasif");
    ASSERT_FALSE(general.empty());
    EXPECT_NE(carrera.find(general[0].at(2)), std::string::npos) << carrera;
    EXPECT_NE(carrera.find(ganadora.carrera), std::string::npos) << carrera;
}

// A stage on a 3D course raced in the game: the season's first stage names the straight fixture course, whose
// tables, geometries (grey road, green ground, blue sky) and file are put into the install folder. "Continuar" on the
// pre-stage screen starts the race under the simulator screen; its screenshot shows the sky above and the road
// below; the probe shows the time panel at "x1" and the race clock moving; '3' shows and hides the debug panel,
// '1' and '2' hide and show the orders and information panels;
// Esc quits the race and the stage is resolved, leading to its standings or a victory screen.
TEST_F(CargarPartidaJuego, AStageOnA3DCourseShowsSkyAndRoadAndEscResolvesIt)
{
    ASSERT_NO_FATAL_FAILURE(correrEtapaRecta());

    Imagen imagen;
    ASSERT_TRUE(captura(0, imagen)) << errores();
    // Blue over red and green by a clear margin; grey with its channels close and neither dark nor white.
    auto cielo = [](std::uint32_t c) {
        const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
        return b > r + 60 && b > g + 30;
    };
    auto carretera = [](std::uint32_t c) {
        const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
        return std::abs(r - g) < 12 && std::abs(g - b) < 12 && r > 80 && r < 180;
    };
    // The time panel and the information panel stand in the top right corner, over the sky.
    const std::vector<int> tiempo = rectCarrera(9, 1000);
    ASSERT_EQ(tiempo.size(), 4u) << leerTexto(rutaSonda());
    const std::vector<int> informacion = rectCarrera(6, 6000);
    ASSERT_EQ(informacion.size(), 4u) << leerTexto(rutaSonda());
    auto bajoTiempo = [&tiempo, &informacion](int x, int y) {
        for (const std::vector<int>* r : {&tiempo, &informacion})
            if (x >= (*r)[0] && x < (*r)[0] + (*r)[2] && y >= (*r)[1] && y < (*r)[1] + (*r)[3])
                return true;
        return false;
    };
    int arriba = 0, total = 0, abajo = 0;
    for (int x = 0; x < imagen.ancho; x += 4) {
        for (int y = 0; y < imagen.alto / 10; y += 4)
            if (!bajoTiempo(x, y)) {
                ++total;
                arriba += cielo(imagen.en(x, y)) ? 1 : 0;
            }
        for (int y = imagen.alto / 2; y < imagen.alto; y += 4)
            abajo += carretera(imagen.en(x, y)) ? 1 : 0;
    }
    EXPECT_GT(arriba, total * 9 / 10) << "no sky across the top";
    EXPECT_GT(abajo, 20) << "no road in the lower half";

    // The race display in the probe: the time factor "x1" and a clock that moves.
    const long reloj = relojCarrera();
    ASSERT_GE(reloj, 0) << leerTexto(rutaSonda());
    EXPECT_EQ(textoCarrera(9, 1610), "x1") << leerTexto(rutaSonda());
    // The clock and the factor are laid out whole in their boxes.
    for (int id : {1010, 1610})
        EXPECT_NE(controlSonda(9, id).find("\"whole\":true"), std::string::npos) << controlSonda(9, id);
    ASSERT_TRUE(esperarFrames(20));
    EXPECT_GT(relojCarrera(), reloj);
    EXPECT_TRUE(grupoCarrera(9));
    // '3' shows the debug panel on the right edge and hides it again: the pixels under it change, then the panel's
    // are gone. The race runs between the pictures, so the race's own pixels there are not those of the first.
    EXPECT_FALSE(grupoCarrera(1));
    Imagen sinPanel, conPanel, otraVez;
    ASSERT_TRUE(captura(1, sinPanel)) << errores();
    tecla("3");
    ASSERT_TRUE(esperarFrames(3));
    EXPECT_TRUE(grupoCarrera(1)) << leerTexto(rutaSonda());
    const std::vector<int> marco = rectCarrera(1, 1000);
    ASSERT_EQ(marco.size(), 4u) << leerTexto(rutaSonda());
    ASSERT_TRUE(captura(2, conPanel)) << errores();
    EXPECT_GT(cubierto(conPanel, sinPanel, marco[0], marco[1], marco[2], marco[3]), 0.5);
    tecla("3");
    ASSERT_TRUE(esperarFrames(3));
    EXPECT_FALSE(grupoCarrera(1));
    ASSERT_TRUE(captura(3, otraVez)) << errores();
    EXPECT_GT(cubierto(otraVez, conPanel, marco[0], marco[1], marco[2], marco[3]), 0.5);
    // '1' and '2' hide the orders and the information panel, shown from the start, and show them again: the race
    // shows where the panel stood, then the panel's pixels come back.
    struct PanelTecla {
        const char* tecla;
        int grupo, fondo;
    };
    int n = 4;
    for (const PanelTecla& p : {PanelTecla{"1", 5, 1501}, PanelTecla{"2", 6, 6000}}) {
        SCOPED_TRACE(p.tecla);
        ASSERT_TRUE(grupoCarrera(p.grupo)) << leerTexto(rutaSonda());
        const std::vector<int> r = rectCarrera(p.grupo, p.fondo);
        ASSERT_EQ(r.size(), 4u) << grupoSonda(p.grupo);
        Imagen mostrado, oculto, deNuevo;
        ASSERT_TRUE(captura(n++, mostrado)) << errores();
        tecla(p.tecla);
        ASSERT_TRUE(esperarFrames(3));
        EXPECT_FALSE(grupoCarrera(p.grupo));
        ASSERT_TRUE(captura(n++, oculto)) << errores();
        EXPECT_GT(cubierto(oculto, mostrado, r[0], r[1], r[2], r[3]), 0.5);
        tecla(p.tecla);
        ASSERT_TRUE(esperarFrames(3));
        EXPECT_TRUE(grupoCarrera(p.grupo));
        ASSERT_TRUE(captura(n++, deNuevo)) << errores();
        EXPECT_LT(cubierto(deNuevo, mostrado, r[0], r[1], r[2], r[3]), 0.2);
    }
    EXPECT_TRUE(igualesSinMayusculas(sonda().actual, kSimulador)) << errores();

    tecla("Escape");
    const std::string destino = esperarTrasEtapa();
    EXPECT_FALSE(destino.empty()) << "Esc led to " << sonda().actual << "\n" << errores();
}

// The paused race shows the stage panel: the time panel's pause switch clicked, the screenshot shows the stage
// profile's sky-to-grass strip and a group indicator (one of its three dots) on it.
TEST_F(CargarPartidaJuego, ThePausedRaceShowsTheStageProfileWithAGroupIndicator)
{
    ASSERT_NO_FATAL_FAILURE(correrEtapaRecta());
    // The race display's rectangles are in its display mode's pixels, which the first screenshot measures.
    Imagen antes;
    ASSERT_TRUE(captura(0, antes)) << errores();
    const double escala = 800.0 / antes.ancho;
    const std::vector<int> pausa = rectCarrera(9, 1230);
    ASSERT_EQ(pausa.size(), 4u) << leerTexto(rutaSonda());
    // In a 640 x 480 race the orders panel's lower box, of the same slate, reaches under the stage panel.
    const std::vector<int> cajaOrdenes = rectCarrera(5, 1503);
    const auto bajoOrdenes = [&](int x, int y) {
        return cajaOrdenes.size() == 4 && x >= cajaOrdenes[0] && x < cajaOrdenes[0] + cajaOrdenes[2] &&
               y >= cajaOrdenes[1] && y < cajaOrdenes[1] + cajaOrdenes[3];
    };
    clicEn((pausa[0] + pausa[2] / 2.0) * escala, (pausa[1] + pausa[3] / 2.0) * escala);
    std::vector<int> perfil;
    for (int n = 0; n < 300 && (perfil = rectCarrera(8, 1110)).size() != 4; ++n)
        esperarFrames(1);
    ASSERT_EQ(perfil.size(), 4u)
        << "no stage panel:\n" << leerTexto(rutaSonda()).substr(std::min(leerTexto(rutaSonda()).find("\"race\":"),
                                       leerTexto(rutaSonda()).size())) << "\n" << errores();
    EXPECT_NE(leerTexto(rutaSonda()).find("\"paused\":true"), std::string::npos);
    ASSERT_TRUE(esperarFrames(3));

    Imagen imagen;
    ASSERT_TRUE(captura(1, imagen)) << errores();
    // The strip runs from sky blue to grass green: blue or green well over red; the panel's slate is neither.
    const auto franja = [](std::uint32_t c) {
        const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
        return std::max(g, b) > 110 && std::max(g, b) - r > 50;
    };
    // The three dots of a group indicator: any group, the followed one, the overall leader's.
    const std::uint32_t puntos[] = {0xE0E0E0, 0x30C0F0, 0xF0D020};
    const auto punto = [&](std::uint32_t c) {
        for (std::uint32_t p : puntos) {
            bool cerca = true;
            for (int d = 0; d < 24; d += 8)
                cerca = cerca && std::abs(int(c >> d & 0xFF) - int(p >> d & 0xFF)) <= 12;
            if (cerca)
                return true;
        }
        return false;
    };
    int enFranja = 0, enPunto = 0;
    for (int y = std::max(0, perfil[1] - 8); y < std::min(imagen.alto, perfil[1] + perfil[3] + 8); ++y)
        for (int x = std::max(0, perfil[0] - 8); x < std::min(imagen.ancho, perfil[0] + perfil[2] + 8); ++x) {
            enFranja += franja(imagen.en(x, y)) ? 1 : 0;
            enPunto += punto(imagen.en(x, y)) ? 1 : 0;
        }
    EXPECT_GT(enFranja, perfil[2] * perfil[3] / 10) << "no profile in the stage panel";
    EXPECT_GE(enPunto, 4) << "no group indicator on the profile";
    // Round the profile, the panel's own slate face, which the race showed nowhere there before the pause.
    const std::vector<int> fondo = rectCarrera(8, 8000);
    ASSERT_EQ(fondo.size(), 4u);
    const auto pizarra = [](std::uint32_t c) { return distancia(c & 0xFFFFFF, 0x2C3C4C) <= 12; };
    int despues = 0, previas = 0, margen = 0;
    for (int y = fondo[1]; y < std::min({imagen.alto, antes.alto, fondo[1] + fondo[3]}); ++y)
        for (int x = fondo[0]; x < std::min({imagen.ancho, antes.ancho, fondo[0] + fondo[2]}); ++x) {
            if ((x >= perfil[0] && x < perfil[0] + perfil[2] && y >= perfil[1] && y < perfil[1] + perfil[3]) ||
                bajoOrdenes(x, y))
                continue;
            ++margen;
            despues += pizarra(imagen.en(x, y)) ? 1 : 0;
            previas += pizarra(antes.en(x, y)) ? 1 : 0;
        }
    EXPECT_GT(despues, margen / 3) << "the stage panel's face is not drawn";
    EXPECT_LT(previas, margen / 20) << "the race showed the panel's colour before the pause";

    tecla("Escape");
    EXPECT_FALSE(esperarTrasEtapa().empty()) << sonda().actual << "\n" << errores();
}

// The orders panel with real clicks: a row of the riders list shows that rider, ATACAR gives him order 5 and the
// switch shows pressed. A brain busy with a reaction (a cut, a sprint) drops posted orders, so the next rider of
// the list is tried when the order does not show.
TEST_F(CargarPartidaJuego, AnOwnRiderPickedInTheListThenAttackShowsTheOrderPending)
{
    constexpr int kGrupoOrdenes = 5, kLista = 1630, kAtacar = 1150;
    ASSERT_NO_FATAL_FAILURE(correrEtapaRecta());
    // The race display's rectangles are in its display mode's pixels, which the first screenshot measures.
    Imagen antes;
    ASSERT_TRUE(captura(0, antes)) << errores();
    const double escala = 800.0 / antes.ancho;
    const auto clicCarrera = [&](double x, double y) { clicEn(x * escala, y * escala); };
    // The shown cells of the riders list's first column as the probe's last frame has them: [x0, y0, x1, y1] by
    // row. The list follows the race, so a row is looked up again just before each click.
    const auto celdasLista = [&] {
        std::vector<std::vector<int>> celdas;
        const std::string c = controlSonda(kGrupoOrdenes, kLista);
        for (std::size_t i = c.find("\"cells\":[") + 9; i > 9 && i < c.size() && c[i] == '['; i = c.find('[', i + 1)) {
            int f = 0, k = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            char entero[8] = {};
            if (std::sscanf(c.c_str() + i + 1, "%d,%d,%7[a-z],%d,%d,%d,%d", &f, &k, entero, &x0, &y0, &x1, &y1) == 7 &&
                k == 0)
                celdas.push_back({x0, y0, x1, y1});
        }
        return celdas;
    };
    std::vector<std::vector<int>> filas;
    for (int n = 0; n < 300 && filas.empty(); ++n) {
        filas = celdasLista();
        if (filas.empty())
            esperarFrames(1);
    }
    ASSERT_FALSE(filas.empty()) << "no riders list in the orders panel\n" << grupoSonda(kGrupoOrdenes) << errores();
    const auto mostrado = [&] {
        const std::string t = leerTexto(rutaSonda());
        const std::size_t i = t.find("\"shown_rider\":");
        return i == std::string::npos ? -2 : std::atoi(t.c_str() + i + 14);
    };
    const auto ordenDe = [&](int ciclista, const std::string& t) {
        const std::size_t i = t.find("\"orders\":[");
        const std::string clave = "[" + std::to_string(ciclista) + ",";
        const std::size_t o = i == std::string::npos ? i : t.find(clave, i);
        if (o == std::string::npos || o > t.find("],\"groups\":", i))
            return -1;
        return std::atoi(t.c_str() + o + clave.size());
    };
    const std::vector<int> atacar = rectCarrera(kGrupoOrdenes, kAtacar);
    ASSERT_EQ(atacar.size(), 4u) << grupoSonda(kGrupoOrdenes);

    int ciclista = -1;
    bool dado = false;
    for (std::size_t fila = 0; fila < filas.size() && !dado; ++fila) {
        const int antes = mostrado();
        int ahora = antes;
        for (int intento = 0; intento < 2 && ahora == antes; ++intento) {
            if (intento > 0)
                reintento("a row of the riders list showed no other rider");
            filas = celdasLista();
            ASSERT_LT(fila, filas.size()) << "the riders list lost its row " << fila << "\n" << grupoSonda(kGrupoOrdenes);
            const std::vector<int>& r = filas[fila];
            clicCarrera((r[0] + r[2]) / 2.0, (r[1] + r[3]) / 2.0);
            for (int n = 0; n < 60 && (ahora = mostrado()) == antes; ++n)
                esperarFrames(1);
        }
        ASSERT_GE(ahora, 0) << "picking row " << fila << " of the riders list showed no rider\n" << errores();
        ciclista = ahora;
        EXPECT_EQ(controlSonda(kGrupoOrdenes, kAtacar).find("\"on\":true"), std::string::npos);
        clicCarrera(atacar[0] + atacar[2] / 2.0, atacar[1] + atacar[3] / 2.0);
        // The order and its switch read from one frame of the probe: the race goes on between two reads.
        for (int n = 0; n < 30 && !dado; ++n) {
            esperarFrames(1);
            const std::string t = leerTexto(rutaSonda());
            dado = ordenDe(ciclista, t) == 5 &&
                   controlSonda(kGrupoOrdenes, kAtacar, t).find("\"on\":true") != std::string::npos;
        }
    }
    ASSERT_TRUE(dado) << "no rider of the list took ATACAR with its switch pressed\n" << leerTexto(rutaSonda())
                      << errores();
    EXPECT_EQ(mostrado(), ciclista);

    tecla("Escape");
    EXPECT_FALSE(esperarTrasEtapa().empty()) << sonda().actual << "\n" << errores();
}

} // namespace
