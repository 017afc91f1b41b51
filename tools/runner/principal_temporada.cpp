/*
 * Plays one season headless: it reads the options, maps the install folder's data roots, starts or
 * loads a career, and enters the player's team in its programme. It then moves day by day,
 * resolving each stage with the chosen resolver and printing stage, race and month lines. Before
 * each day sembrarDia reseeds every random generator from the season's seed and the date. That way
 * a run that stops, saves and is loaded again resolves later days the same as an unbroken run. The
 * loop stops a year after the career's start, at the season's end, at the --days cap or at the
 * first stage that fails. Afterwards the career may be saved, and the clock seed and file system
 * are always reset before returning.
 */
#include "tools/runner/principal_temporada.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "core/aleatorio.h"
#include "core/informe_error.h"
#include "core/sistema_ficheros.h"
#include "platform/codificacion.h"
#include "platform/reloj.h"
#include "race_ai/spine/resultado_etapa.h"
#include "race_ai/spine/tipos_carrera.h"
#include "season/azar_registros.h"
#include "season/carrera.h"
#include "season/contexto_carrera.h"
#include "season/corredor.h"
#include "season/equipo_temporada.h"
#include "season/participante.h"
#include "season/predecision.h"
#include "season/temporada.h"
#include "tools/runner/principal_etapa.h"
#include "tools/runner/resolutor_etapa.h"
#include "tools/runner/texto.h"

namespace {
constexpr const char* AYUDA =
    "usage: temporada_headless [options]\n"
    "Plays a season (a year from the career's start) of the default data without a display, resolving every\n"
    "stage, and prints each stage's winner, each race's top three, and the player's money and the World Cup's top\n"
    "three at each month's end.\n"
    "  --seed N             the season's seed (1; 1 to 1000000000)\n"
    "  --team ID            the player's team by its id (the first team of the database)\n"
    "  --resolver R         simulator, ai or driver: the stage-result simulator, the race AI headless, or the race\n"
    "                       driver headless on the stage's 3D course (stages without one: the simulator) (simulator)\n"
    "  --factor N           the race driver's time factor (512; 1 to 512)\n"
    "  --days N             stops after N days (each stage raced or day passed is one); -1 the whole season (-1)\n"
    "  --trip T             the player's programme and trips: thrifty (his plan's races, team bus, category-3\n"
    "                       hotel), default (his plan's races, the trips as the career books them: charter plane,\n"
    "                       best hotel) or careless (every race of the calendar, the trips as booked) (thrifty)\n"
    "  --save FILE          saves the career where the run stops\n"
    "  --load FILE          continues a saved career instead of starting one (--team is not used)\n"
    "  --install-dir DIR    the install folder (the build's)\n"
    "  --check-invariants   the race AI's invariants after every step; a broken one stops the season\n"
    "  --check-commentary   with the race AI: reads each stage's commentary against the race and prints, after the\n"
    "                       stage, the messages read and each one the race contradicts\n"
    "  --help               this text\n"
    "Exit codes: 0 ran, 1 bad arguments, 2 the career could not start, load or save, 3 a stage was not resolved.\n";
// Formats for textoFormato; each conversion must match its call site's arguments in order and
// type.
constexpr const char* ERROR_OPCION = "unknown option \"%s\" (--help lists them)";
constexpr const char* ERROR_CARGA = "the career could not start: %s";
constexpr const char* ERROR_EQUIPO = "--team %d: no team of the database has that id";
constexpr const char* ERROR_PARTIDA = "cannot load %s: it is not a saved career of this season";
constexpr const char* ERROR_GUARDAR = "cannot save the career to %s";
constexpr const char* ERROR_ETAPA = "%s, stage %d (%s): %s";
// The upper bound --days accepts.
constexpr int DIAS_MAXIMOS = 100000;

std::string fecha(const CFecha& f)
{
    // Year, month and day, zero-padded and joined by hyphens, as used in every START, STAGE and
    // END line.
    return textoFormato("%04d-%02d-%02d", f.getAnio(), f.getMes(), f.getDia());
}

// The career keeps Windows-1252 texts; the report is UTF-8.
std::string texto(const char* t)
{
    return plataforma::windows1252AUtf8(t);
}

// An id the career does not know prints as "rider N", so a line always names someone.
std::string corredor(const CTemporada& t, int id)
{
    const CCorredor* c = t.getCorredorPorId(id);
    return c ? texto(c->getNombre()) : textoFormato("rider %d", id);
}

// An unknown team id, or a participant without a team, prints as "team N".
std::string equipo(const CTemporada& t, int id)
{
    const CParticipante* p = t.getParticipanteDeEquipo(id);
    return p && p->getEquipo() ? texto(p->getEquipo()->getNombre()) : textoFormato("team %d", id);
}

// Every generator the career and the simulator draw from, set from the season's seed and the day, so that a day
// resolves the same whether the run went through or stopped, saved and was loaded before it.
void sembrarDia(CTemporada& t, int semilla, const CFecha& dia)
{
    // The date becomes one integer, year*10000 + month*100 + day, and is mixed into the seed with
    // unsigned 64-bit arithmetic that wraps on overflow.
    std::uint64_t h = static_cast<std::uint64_t>(semilla) * 1000003u;
    h = (h ^ static_cast<std::uint64_t>(dia.getAnio() * 10000 + dia.getMes() * 100 + dia.getDia())) * 2654435761u;
    // Each generator's seed k is (h + k*40503) mod 2147483000, plus 1. That fits an int32 and lies
    // in 1..2147483000, so it is never 0.
    const auto s = [&](int k) { return static_cast<std::int32_t>((h + static_cast<std::uint64_t>(k) * 40503u) % 2147483000u) + 1; };
    // Each generator takes a different k, so no two of them share a seed on the same day.
    semillaParticipantes().setSemilla(s(1));
    semillaCorredores().setSemilla(s(2));
    semillaEquipos().setSemilla(s(3));
    getAleatorioRegistros().reiniciar(s(4));
    t.getSemilla().setSemilla(s(5));
    plataforma::fijarSemillaReloj(static_cast<std::uint32_t>(s(6)));
}

// The stage's figures from its finish list: the winner's time and speed, the gap of the tenth rider, the winner's
// role in his line-up, the riders that finished out of the field that started, the field's energy, the stage's
// kind and its categorised climbs.
std::string cifrasEtapa(const CResultadoEtapa& r, const CInterfazContextoCarrera& contexto, int metros)
{
    static const char* const kRoles[] = {"leader", "domestique", "free", "sprinter", "climber", "sprints"};
    // The search runs back from the last goal to the last finish-line goal (EV_MFIN). Without one,
    // the finish count is 0 and the time, speed, role and gap are left out.
    int meta = r.numMetas() - 1;
    while (meta >= 0 && r.getTipoMeta(meta) != EV_MFIN)
        --meta;
    const int llegados = meta >= 0 ? std::max(0, r.numLlegadas(meta)) : 0;
    std::string texto;
    if (llegados > 0) {
        const CLlegadaMeta primero = r.getLlegada(0, meta);
        // Times are in milliseconds: 180000 m won in 14400000 ms is 4 hours, which prints as KMH
        // 45.0.
        const double horas = primero.tiempo / 3600000.0;
        const int rol = contexto.getRolCiclista(primero.idCiclista);
        texto += textoFormato(" TIME %s KMH %.1f ROLE %s", textoHora(primero.tiempo).c_str(),
            horas > 0.0 ? metros / 1000.0 / horas : 0.0, rol >= 0 && rol < 6 ? kRoles[rol] : "?");
        // The gap needs ten finishers, because getLlegada(9) is the tenth; fewer print "TENTH -".
        texto += llegados >= 10 ? " TENTH +" + textoHora(r.getLlegada(9, meta).tiempo - primero.tiempo) : " TENTH -";
    }
    // The field's energy as the stage leaves it (0..99), the mean and the lowest.
    long long suma = 0;
    int minima = -1;
    const int n = std::max(0, contexto.numCiclistas());
    for (int i = 0; i < n; ++i) {
        // Negative energies count as 0. minima starts at -1, so the first rider sets it.
        const int e = std::max(0, r.getEnergia(contexto.getIdCiclista(i)));
        suma += e;
        minima = minima < 0 ? e : std::min(minima, e);
    }
    texto += textoFormato(" FINISHED %d/%d", llegados, n);
    if (n > 0)
        texto += textoFormato(" ENERGY %lld MIN %d", suma / n, minima);
    static const char* const kTipos[] = {"flat", "mountain", "time-trial", "free"};
    const int tipo = contexto.getTipoEtapa();
    texto += std::string(" KIND ") + (tipo >= 0 && tipo < 4 ? kTipos[tipo] : "?");
    // The categorised climbs, and the hardest of them: a flat stage with a small climb or two is not a flat road.
    static const char* const kCategorias[] = {"HC", "1", "2", "3", "4"};
    // The hardest climb has the lowest code, so dura starts at EV_PRT4 and keeps the minimum.
    // kCategorias is indexed by dura - EV_PRTE, so its five names follow the codes EV_PRTE to
    // EV_PRT4 in order.
    int subidas = 0, dura = EV_PRT4;
    for (int i = 0; i < r.numMetas(); ++i)
        if (const int t = r.getTipoMeta(i); t >= EV_PRTE && t <= EV_PRT4) {
            ++subidas;
            dura = std::min(dura, t);
        }
    texto += textoFormato(" CLIMBS %d", subidas);
    if (subidas > 0)
        texto += std::string(" HARDEST ") + kCategorias[dura - EV_PRTE];
    return texto;
}

// The player's programme and trips: a thrifty manager's plan with the team bus and a good hotel, the plan with the
// trips the career books (charter plane, best hotel), or a careless manager's every race with those trips.
enum class Viaje { AHORRO, DEFECTO, DERROCHE };

// A new player's team is entered in no race. The runner manages it as a player keeping the team's usual programme
// would: through the career's operations, it enters the races and line-ups the team's own pre-season plan names,
// each with a thrifty trip. The entries that the career refuses (a race started, a rider gone) are left out; the
// count entered is returned.
int inscribirProgramaJugador(CTemporada& t, Viaje viaje)
{
    const CParticipante* jugador = t.getParticipanteJugador();
    if (!jugador || !jugador->getEquipo())
        return 0;
    const int idEquipo = jugador->getEquipo()->getId();
    const CPredecision plan(CPredecision::kRuta);
    int inscritas = 0;
    for (int i = 0; i < plan.numEntradas(idEquipo); ++i) {
        // An entry holds the race id first, then kCorredoresEntrada rider ids, which is why the
        // line-up starts at data() + 1.
        const CPredecision::Entrada* e = plan.getEntrada(idEquipo, i);
        const int idCarrera = (*e)[0];
        if (t.inscribirEnCarrera(idCarrera) != CTemporada::R_HECHO)
            continue;
        // A refused line-up skips the count and the trip, but the race stays entered.
        if (t.setAlineacion(e->data() + 1, CPredecision::kCorredoresEntrada, idCarrera) != CTemporada::R_HECHO)
            continue;
        if (viaje == Viaje::AHORRO)
            t.setViaje(idCarrera, 0, 3);
        ++inscritas;
    }
    // DEFECTO stops here and keeps the trips the career booked.
    if (viaje != Viaje::DERROCHE)
        return inscritas;
    // Every other race too, with the first nine riders of the squad.
    std::vector<int> nueve;
    // The squad's first riders are taken in its own order; a smaller squad gives a shorter
    // line-up.
    for (const auto& c : jugador->getCorredores())
        if (nueve.size() < static_cast<std::size_t>(CPredecision::kCorredoresEntrada))
            nueve.push_back(c->getId());
    for (int i = 0; i < t.numCarreras(); ++i) {
        const int idCarrera = t.getCarrera(i)->getId();
        // Races already entered from the plan are skipped. The line-up's result is not checked, so
        // every race entered here is counted.
        if (jugador->estaInscritoId(idCarrera) || t.inscribirEnCarrera(idCarrera) != CTemporada::R_HECHO)
            continue;
        t.setAlineacion(nueve.data(), static_cast<int>(nueve.size()), idCarrera);
        ++inscritas;
    }
    return inscritas;
}

void escribirMes(const CTemporada& t, const CFecha& f, std::ostream& salida)
{
    const CParticipante* jugador = t.getParticipanteJugador();
    // The balance the finances page shows: the closed accounts with this season's budget, income and expenses.
    salida << textoFormato("MONTH %04d-%02d MONEY %d", f.getAnio(), f.getMes(), jugador ? jugador->getDisponible() : 0);
    const CCopaMundo* copa = t.getCopaMundo();
    salida << " WORLD CUP";
    for (int i = 0; copa && i < 3 && i < copa->numEntradas(); ++i) {
        const CEntradaClasificacion* e = copa->getEntrada(i);
        salida << textoFormato(" %d. %s %d", i + 1, corredor(t, e->idCorredor).c_str(), e->valor);
    }
    // The computer teams' balances: how many are below zero, and the lowest.
    int enDeuda = 0;
    long long minimo = 0;
    for (int i = 1; i < t.numParticipantes(); ++i) {
        const int saldo = t.getParticipante(i)->getDisponible();
        enDeuda += saldo < 0 ? 1 : 0;
        // The lowest balance starts from the first team counted rather than 0, so it can be
        // positive; with fewer than two participants it prints 0.
        minimo = i == 1 ? saldo : std::min<long long>(minimo, saldo);
    }
    salida << textoFormato(" OTHERS IN DEBT %d LOWEST %lld", enDeuda, minimo);
    salida << "\n";
}
} // namespace

// Returns 0 when the run finished, 1 for bad arguments, 2 when the career could not start, load or
// save, and 3 when a stage was not resolved, as AYUDA lists.
int ejecutarTemporada(const std::vector<std::string>& args, std::ostream& salida, std::ostream& errores)
{
    std::string carpeta = RODALIA_INSTALL_DIR, guardar, cargar, resolutor = "simulator", viaje = "thrifty";
    int semilla = 1, idEquipo = -1, dias = -1, factor = 512;
    bool invariantes = false, comentario = false;
    CLectorOpciones l(args);
    while (l.siguiente()) {
        const std::string& a = l.opcion();
        bool bien = true;
        if (a == "--help") {
            salida << AYUDA;
            return 0;
        } else if (a == "--seed")
            bien = l.numero(semilla, 1, SEMILLA_MAXIMA);
        else if (a == "--team")
            bien = l.numero(idEquipo, 0, 1 << 30);
        else if (a == "--resolver")
            bien = l.palabra(resolutor, {"simulator", "ai", "driver"});
        else if (a == "--factor")
            bien = l.numero(factor, 1, 512);
        else if (a == "--trip")
            bien = l.palabra(viaje, {"thrifty", "default", "careless"});
        else if (a == "--days")
            bien = l.numero(dias, -1, DIAS_MAXIMOS);
        else if (a == "--save")
            bien = l.valor(guardar);
        else if (a == "--load")
            bien = l.valor(cargar);
        else if (a == "--install-dir")
            bien = l.valor(carpeta);
        else if (a == "--check-invariants")
            invariantes = true;
        else if (a == "--check-commentary")
            comentario = true;
        else {
            errores << textoFormato(ERROR_OPCION, a.c_str()) << "\n";
            return 1;
        }
        if (!bien) {
            errores << l.error() << "\n";
            return 1;
        }
    }

    CRegistroErrores informes; // the loaders' and the race's reports stay out of the report
    // Roots left by an earlier call are dropped first. Each data folder is then mapped so that
    // paths such as "db/..." resolve inside the chosen install folder.
    CSistemaFicheros::cerrarTodo();
    CSistemaFicheros::activar();
    for (const char* raiz : {"scripts/", "db/", "gfx/"})
        CSistemaFicheros::agregarRaiz((std::filesystem::path(carpeta) / raiz).string().c_str(), raiz);
    // The stages' 3D courses are named from the install folder, as in the game.
    if (resolutor == "driver")
        CSistemaFicheros::agregarRaiz((std::filesystem::path(carpeta) / "").string().c_str(), "./");
    // The clock seed and the day's seeds are set before the career is built and loaded, so loading
    // draws from seeded generators too.
    plataforma::fijarSemillaReloj(static_cast<std::uint32_t>(semilla));
    CTemporada t;
    sembrarDia(t, semilla, CFecha());
    int codigo = 0, inscritas = -1;
    if (!t.cargar()) {
        errores << textoFormato(ERROR_CARGA, t.getError().c_str()) << "\n";
        codigo = 2;
    } else if (!cargar.empty()) {
        if (t.cargarPartida(cargar.c_str()) != 0) {
            errores << textoFormato(ERROR_PARTIDA, cargar.c_str()) << "\n";
            codigo = 2;
        }
    } else {
        const CParticipante* primero = t.getParticipante(0);
        // Without --team, the first participant's team is used, or id 0 when it has none.
        const int id = idEquipo >= 0 ? idEquipo : primero && primero->getEquipo() ? primero->getEquipo()->getId() : 0;
        if (t.elegirEquipo("Headless", id) != 0) {
            errores << textoFormato(ERROR_EQUIPO, id) << "\n";
            // A bad --team is the user's argument (1); a failing default team means the career
            // could not start (2).
            codigo = idEquipo >= 0 ? 1 : 2;
        } else
            inscritas = inscribirProgramaJugador(
                t, viaje == "default" ? Viaje::DEFECTO : viaje == "careless" ? Viaje::DERROCHE : Viaje::AHORRO);
    }
    if (codigo == 0) {
        TOpcionesResolucion o;
        o.resolutor = resolutor == "ai" ? Resolutor::IA : resolutor == "driver" ? Resolutor::CONDUCTOR : Resolutor::SIMULADOR;
        o.factor = factor;
        o.carpeta = carpeta;
        o.invariantes = invariantes;
        // Printed after the stage's line.
        std::string revision;
        if (comentario)
            o.alRevisarComentario = [&](int leidos, const std::vector<std::string>& contradichos,
                                        const std::vector<std::string>& sinLeer) {
                revision = textoFormato(
                    "COMMENTARY READ %d CONTRADICTED %zu UNREAD %zu\n", leidos, contradichos.size(), sinLeer.size());
                for (const std::string& c : contradichos)
                    revision += "CONTRADICTED " + texto(c.c_str()) + "\n";
                for (const std::string& c : sinLeer)
                    revision += "UNREAD " + texto(c.c_str()) + "\n";
            };
        const CParticipante* jugador = t.getParticipanteJugador();
        salida << "START " << fecha(t.getFecha()) << " TEAM "
               << (jugador && jugador->getEquipo() ? texto(jugador->getEquipo()->getNombre()) : "?") << " SEED " << semilla
               << " RESOLVER " << resolutor << "\n";
        if (inscritas >= 0)
            salida << "ENTERED " << inscritas << " RACES\n";
        // One season: a year from the career's start (the career itself goes on into the next).
        CFecha fin = t.getFechaInicio();
        // The season ends a year after the career's start date.
        fin.setAnio(fin.getAnio() + 1);
        auto terminada = [&] { return t.esFinTemporada() || !(t.getFecha() < fin); };
        // Every loop pass is one day, whether a stage was raced or the day just passed; dias < 0
        // removes the cap.
        for (int hechos = 0; codigo == 0 && !terminada() && (dias < 0 || hechos < dias); ++hechos) {
            const CFecha antes = t.getFecha();
            // The day is reseeded before the race is even looked up, so everything this day draws
            // uses the day's seeds.
            sembrarDia(t, semilla, antes);
            CCarrera* carrera = t.getCarreraActual();
            if (!carrera) {
                t.avanzarDia();
            } else {
                const int numero = carrera->getNumeroEtapaEnFecha(antes);
                const CEtapa* etapa = carrera->getEtapaEnFecha(antes);
                // The race is started on its first stage's day, before that stage is resolved.
                if (numero == 1)
                    t.empezarCarrera();
                // The stage's seed comes from the career's generator as seeded for this day, so it
                // repeats with the day.
                o.semilla = static_cast<int>(t.getSemilla().getSemilla() % SEMILLA_MAXIMA) + 1;
                const std::unique_ptr<CContextoCarrera> contexto = contextoResolucion(t, o.resolutor);
                std::string error = etapa ? "" : "no stage on this day", cifras;
                const bool bien = etapa && resolverEtapa(*contexto, *etapa, o,
                    [&](const CResultadoEtapa& r) {
                        // The figures are read from the result before terminarEtapa hands it to
                        // the career.
                        cifras = cifrasEtapa(r, *contexto, etapa->getLongitud());
                        t.terminarEtapa(&r);
                    }, error);
                // An unresolved stage sets code 3 and leaves the loop. STOP is still printed, but
                // the career is not saved.
                if (!bien) {
                    errores << textoFormato(ERROR_ETAPA, texto(carrera->getNombre()).c_str(), numero, fecha(antes).c_str(),
                        error.c_str()) << "\n";
                    codigo = 3;
                    break;
                }
                const CClasificaciones* c = carrera->getClasificaciones();
                // The winner comes from the race's classifications after terminarEtapa has added
                // the stage.
                const CEntradaClasificacion* ganador = c->getIndEtapa(0);
                salida << "STAGE " << fecha(antes) << " " << texto(carrera->getNombre()) << " " << numero << "/"
                       << carrera->numEtapas() << " WINNER "
                       << (ganador ? corredor(t, ganador->idCorredor) + " (" + equipo(t, ganador->idEquipo) + ")"
                                   : std::string("none"))
                       << cifras << "\n";
                salida << revision;
                revision.clear();
                // On the race's last stage the general classification's top three, the tenth
                // rider's gap and the count classified are added.
                if (numero == carrera->numEtapas()) {
                    salida << "RACE " << texto(carrera->getNombre());
                    for (int i = 0; i < 3; ++i)
                        if (const CEntradaClasificacion* e = c->getIndGeneral(i))
                            salida << " " << i + 1 << ". " << corredor(t, e->idCorredor) << " ("
                                   << equipo(t, e->idEquipo) << ")";
                    // How far the tenth finished behind, and how many of the field reached the end.
                    const CEntradaClasificacion* primero = c->getIndGeneral(0);
                    const CEntradaClasificacion* decimo = c->getIndGeneral(9);
                    if (primero && decimo)
                        salida << " TENTH +" << textoHora(decimo->valor - primero->valor);
                    salida << " CLASSIFIED " << c->numIndGeneral();
                    salida << "\n";
                }
            }
            // A change of month or year prints the month just closed, labelled with antes, whether
            // the day was a stage or not.
            if (t.getFecha().getMes() != antes.getMes() || t.getFecha().getAnio() != antes.getAnio())
                escribirMes(t, antes, salida);
        }
        // END means the season was played out; STOP means the --days cap or a failed stage ended
        // the run.
        salida << (terminada() ? "END " : "STOP ") << fecha(t.getFecha()) << "\n";
        // The career is saved only when nothing failed, and a failed save turns the exit code into
        // 2.
        if (codigo == 0 && !guardar.empty() && t.guardarPartida(guardar.c_str()) != 0) {
            errores << textoFormato(ERROR_GUARDAR, guardar.c_str()) << "\n";
            codigo = 2;
        }
    }
    // The clock's seed is released and the file system closed on every path after setup, so a
    // later call in the same process starts clean.
    plataforma::fijarSemillaReloj(std::nullopt);
    CSistemaFicheros::cerrarTodo();
    return codigo;
}
