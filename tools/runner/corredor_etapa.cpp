/*
 * Races one stage headless and fills a report. A scratch folder gets a copy of the tuning file's
 * folder, with this run's keys put in front of the tuning file and its groups file and event
 * script written beside it. The clock and engine seeds are fixed from the run's seed, and the
 * engine starts on the source's course and context. It is then stepped until the race ends, the
 * step cap is reached or an invariant breaks, and the result, riders, abandons and groups are read
 * out. On every path the event bus subscription, the engine and the seeds are undone before the
 * reported error texts go into the report.
 */
#include "tools/runner/corredor_etapa.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/informe_error.h"
#include "platform/reloj.h"
#include "race_ai/spine/bus_eventos_ia.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/spine/interfaz_recorrido.h"
#include "race_ai/commentary/mensajeria.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/resultado_etapa.h"
#include "race_ai/referee/vigilante_etapa.h"
#include "tools/runner/fuente_etapa.h"
#include "tools/runner/invariantes.h"
#include "tools/runner/revisor_comentario.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* CLAVE_GRUPOS_FILE = "grupos_file";
constexpr const char* CLAVE_USE_GRUPOS_FILE = "use_grupos_file";
constexpr const char* CLAVE_SC_FILE = "sc_file";
constexpr const char* CLAVE_SC_ENABLED = "sc_enabled";
constexpr const char* FICHERO_GRUPOS = "etapa_grupos.txt";
constexpr const char* FICHERO_SUCESOS = "etapa_sucesos.txt";
constexpr int MS_PASO = CMotorIA::MS_PASO;
constexpr const char* ERROR_CARPETA_TRABAJO = "cannot make a scratch folder for the race";

// A scratch copy of the tuning file's folder, with this run's keys, groups file and event script: the engine
// opens its files only below one folder, and the install folder stays untouched.
class CCarpetaTrabajo {
public:
    CCarpetaTrabajo()
    {
        // mkdtemp fills in the XXXXXX in place; when it fails, ruta_ stays empty, which preparar
        // and correrEtapa take to mean there is no folder.
        std::string plantilla = (fs::temp_directory_path() / "etapa_XXXXXX").string();
        if (mkdtemp(plantilla.data()))
            ruta_ = plantilla;
    }
    ~CCarpetaTrabajo()
    {
        // The error_code keeps remove_all from throwing out of the destructor.
        std::error_code ec;
        if (!ruta_.empty())
            fs::remove_all(ruta_, ec);
    }
    // Not copyable, so only one object removes the folder.
    CCarpetaTrabajo(const CCarpetaTrabajo&) = delete;
    CCarpetaTrabajo& operator=(const CCarpetaTrabajo&) = delete;

    const std::string& ruta() const { return ruta_; }

    void preparar(const TOpcionesEtapa& o)
    {
        if (ruta_.empty())
            return;
        // origen is the tuning file in the install folder. relativa is the folder it sits in,
        // relative to the install folder; it is rebuilt inside the scratch folder so the engine
        // finds the tuning file under the same relative name.
        const fs::path origen = fs::path(o.carpeta) / o.ajustes;
        const fs::path relativa = fs::path(o.ajustes).parent_path();
        std::error_code ec;
        fs::create_directories(fs::path(ruta_) / relativa, ec);
        // Only the regular files beside the tuning file are copied, not subfolders. The tuning
        // file itself is skipped because it is written below with the changes. Copy errors are
        // swallowed in ec.
        if (fs::is_directory(origen.parent_path(), ec))
            for (const fs::directory_entry& e : fs::directory_iterator(origen.parent_path(), ec))
                if (e.is_regular_file(ec) && e.path() != origen)
                    fs::copy_file(e.path(), fs::path(ruta_) / relativa / e.path().filename(), ec);
        std::ifstream f(origen, std::ios::binary);
        if (!f)
            return; // no tuning file: the engine reports it
        std::ostringstream texto;
        texto << f.rdbuf();

        // A copy of the caller's changes, so the groups and event-script keys go after them and,
        // through conCambios, win over them.
        auto cambios = o.cambios;
        auto cambiar = [&](const char* clave, const std::string& valor) { cambios.emplace_back(clave, valor); };
        if (!o.textoGrupos.empty()) {
            escribir(relativa / FICHERO_GRUPOS, o.textoGrupos);
            cambiar(CLAVE_USE_GRUPOS_FILE, "1");
            // generic_string gives forward slashes, so the key holds the same path on every
            // platform.
            cambiar(CLAVE_GRUPOS_FILE, (relativa / FICHERO_GRUPOS).generic_string());
        }
        if (!o.textoSucesos.empty()) {
            escribir(relativa / FICHERO_SUCESOS, o.textoSucesos);
            cambiar(CLAVE_SC_ENABLED, "1");
            cambiar(CLAVE_SC_FILE, (relativa / FICHERO_SUCESOS).generic_string());
        }
        // The tuning file is written last, under its own relative name, with every change in
        // front.
        escribir(o.ajustes, conCambios(texto.str(), cambios));
    }

private:
    void escribir(const fs::path& relativa, const std::string& contenido) const
    {
        std::ofstream f(fs::path(ruta_) / relativa, std::ios::binary);
        f << contenido;
    }

    // The first line of a key wins when the file is read, so changed keys go in front.
    static std::string conCambios(const std::string& texto, const std::vector<std::pair<std::string, std::string>>& c)
    {
        std::string delante;
        // Walking backwards puts the last change on top. For example, {(a,1),(a,2)} gives "a = 2"
        // then "a = 1", then the original text, so a reads as 2: a later change beats an earlier
        // one for the same key.
        for (auto it = c.rbegin(); it != c.rend(); ++it)
            delante += it->first + " = " + it->second + "\n";
        return delante + texto;
    }

    std::string ruta_;
};

// Hears every AI event after the race's own listeners.
class CRegistroEventos : public CEscuchaEventosIA {
public:
    explicit CRegistroEventos(std::vector<TEventoInforme>& salida) : salida_(salida) {}
    // Unsubscribes on destruction so the bus keeps no pointer to a dead listener.
    ~CRegistroEventos() override { busEventosIA().desuscribir(this); }
    void procesarEvento(const PEventoIA& evento) override
    {
        // Null events are skipped. The event's clock goes into the paso field.
        if (evento)
            salida_.push_back({evento->reloj, evento->tipo});
    }

private:
    // A reference into the report. In correrEtapa the listener is declared after the report, so it
    // goes first.
    std::vector<TEventoInforme>& salida_;
};

// The commentary keeps its last few messages: those after the last one already taken are new.
void recogerMensajes(CMensajeria& m, std::vector<TMensajeInforme>& salida)
{
    if (!m.hayNuevos())
        return;
    // Message 0 is the newest: the new ones stand before the last one already taken, and are copied oldest first.
    int nuevos = m.numMensajes();
    if (!salida.empty()) {
        const TMensajeInforme& ultimo = salida.back();
        for (int i = 0; i < m.numMensajes(); ++i) {
            const CMensaje* x = m.getMensaje(i);
            // Messages are matched on time, type and text together.
            if (x && x->tiempo == ultimo.tiempo && x->tipo == ultimo.tipo && x->texto == ultimo.texto) {
                nuevos = i;
                break;
            }
        }
    }
    for (int i = nuevos - 1; i >= 0; --i)
        if (const CMensaje* x = m.getMensaje(i))
            salida.push_back({x->tiempo, x->tipo, x->texto});
}

// Copies the stage result into the report. For each checkpoint of a nonzero type it lists the
// arrivals with their gaps, then the riders in field order, the abandons from the referee and the
// current groups. With no result, only abandons and groups are filled.
void leerResultado(CMotorIA& motor, const CFuenteEtapa& fuente, TInformeEtapa& informe)
{
    const CInterfazContextoCarrera& ctx = fuente.contexto();
    CEstadoCarrera& estado = *motor.getEstado();
    const CResultadoEtapa* r = motor.getResultado();
    const auto& metasRecorrido = fuente.recorrido().getMetas();
    for (int m = 0; r && m < r->numMetas(); ++m) {
        if (r->getTipoMeta(m) == 0)
            continue;
        TMetaInforme meta;
        meta.indice = m;
        meta.tipo = r->getTipoMeta(m);
        // The road point is taken only when the course has that many checkpoints; otherwise it
        // stays -1.
        if (m < static_cast<int>(metasRecorrido.size()))
            meta.punto = metasRecorrido[static_cast<size_t>(m)].puntoGlobal;
        // Gaps are measured from the first arrival read. Example: times 3600000, 3600000 and
        // 3612000 ms give gaps 0, 0 and 12000.
        int primero = -1;
        for (int p = 0; p < r->numLlegadas(m); ++p) {
            const CLlegadaMeta l = r->getLlegada(p, m);
            if (primero < 0)
                primero = l.tiempo;
            meta.llegadas.push_back({l.puesto, l.idCiclista, ctx.getNombreCiclista(l.idCiclista), l.idEquipo,
                ctx.getNombreEquipo(l.idEquipo), l.tiempo, l.tiempo - primero});
        }
        informe.metas.push_back(std::move(meta));
    }
    for (int i = 0; r && i < ctx.numCiclistas(); ++i) {
        const int id = ctx.getIdCiclista(i);
        informe.ciclistas.push_back({id, ctx.getNombreCiclista(id), ctx.getNombreEquipo(ctx.getIdEquipoCiclista(id)),
            r->getRol(id), r->haTerminado(id), r->getEnergia(id), r->getForma(id)});
        if (r->haTerminado(id))
            ++informe.llegados;
    }
    if (const CVigilanteEtapa* v = estado.getVigilante())
        informe.abandonos = static_cast<int>(v->getAbandonados().size());
    // Example: a field of 150 with 120 arrived and 5 abandoned leaves 25 in the race.
    informe.enCarrera = informe.campo - informe.llegados - informe.abandonos;
    for (const DescriptorGrupo& d : estado.getGroupManager().descriptores()) {
        TGrupoInforme g;
        g.numero = d.grupo->numero;
        // The group's POS is turned into an absolute road point through the race table.
        g.punto = estado.getTabla().puntoAbsoluto(d.grupo->POS);
        for (const CCiclista* c : d.grupo->miembros)
            g.ciclistas.push_back(c->numero);
        informe.grupos.push_back(std::move(g));
    }
}
} // namespace

// Declaration order matters here. The error registry lives longest, and the scratch folder
// outlives the engine, so the folder is removed only after the engine has been freed.
TInformeEtapa correrEtapa(const CFuenteEtapa& fuente, const TOpcionesEtapa& opciones)
{
    TInformeEtapa informe;
    // The field size is set before any start, so enCarrera's sum has it even when the race does
    // not run.
    informe.campo = fuente.contexto().numCiclistas();
    CRegistroErrores registro;

    CCarpetaTrabajo carpeta;
    carpeta.preparar(opciones);
    // Every seed the race may take from the clock comes from the run's seed.
    plataforma::fijarSemillaReloj(static_cast<std::uint32_t>(opciones.semilla));
    // The engine takes two seeds: the run's seed and the next one.
    CMotorIA::fijarSemillas(opciones.semilla, opciones.semilla + 1);

    CMotorIA motor;
    // Without a scratch folder the engine is not started; the error is reported and iniciada stays
    // false.
    if (carpeta.ruta().empty())
        reportarError(ERROR_CARPETA_TRABAJO);
    else
        informe.iniciada = motor.iniciar(fuente.recorrido(), fuente.contexto(), opciones.ajustes, carpeta.ruta());
    if (!informe.iniciada)
        informe.motivos = motor.getMotivosFallo();
    // The listener is built even when the race does not start; it is subscribed only when it does.
    CRegistroEventos eventos(informe.eventos);
    CRevisorComentario revisor;
    if (informe.iniciada) {
        busEventosIA().suscribirTodos(&eventos);
        motor.comenzarCarrera();
        CEstadoCarrera& estado = *motor.getEstado();
        std::chrono::steady_clock::duration tiempo{};
        CContadorGruposVacios vacios;
        while (informe.pasos < opciones.maxPasos && !estado.haTerminado()) {
            // An order runs before the step whose number of steps already run equals its paso, so
            // paso 0 comes before the first step. An order whose paso is never reached is never
            // given.
            for (const TOrdenProgramada& o : opciones.ordenes)
                if (o.paso == informe.pasos) {
                    if (o.objetivo >= 0)
                        motor.darOrdenObjetivo(o.ciclista, o.orden, o.objetivo);
                    else
                        motor.darOrden(o.ciclista, o.orden);
                }
            // Only the engine update is timed; the checks after it are not.
            const auto t0 = std::chrono::steady_clock::now();
            motor.update(MS_PASO);
            const auto coste = std::chrono::steady_clock::now() - t0;
            tiempo += coste;
            informe.microsegundosPeor =
                std::max(informe.microsegundosPeor, std::chrono::duration<double, std::micro>(coste).count());
            ++informe.pasos;
            if (CMensajeria* m = estado.getMensajeria())
                recogerMensajes(*m, informe.mensajes);
            if (opciones.revisarComentario)
                revisor.observar(estado);
            vacios.observar(estado);
            if (opciones.observador)
                opciones.observador(estado, informe.pasos);
            if (opciones.invariantes) {
                // A broken invariant stops the loop. pasoViolacion counts the step that broke it.
                informe.violacion = comprobarInvariantes(estado, informe.campo);
                if (!informe.violacion.empty()) {
                    informe.pasoViolacion = informe.pasos;
                    break;
                }
            }
        }
        informe.gruposVacios = vacios.cifras();
        // A race stopped by the cap or by a broken invariant reports terminada false.
        informe.terminada = estado.haTerminado();
        // The average cost per step; with zero steps it stays 0.
        if (informe.pasos > 0)
            informe.microsegundosPaso =
                std::chrono::duration<double, std::micro>(tiempo).count() / static_cast<double>(informe.pasos);
        leerResultado(motor, fuente, informe);
        if (opciones.revisarComentario) {
            informe.comentariosRevisados = revisor.revisados;
            informe.contradicciones = revisor.contradicciones;
            informe.comentariosSinLeer = revisor.sinLeer;
        }
        // Called before liberar, while the result still exists, and only for a race that ended
        // with a result.
        if (opciones.alTerminar && informe.terminada && motor.getResultado())
            opciones.alTerminar(*motor.getResultado());
    }
    busEventosIA().desuscribir(&eventos);
    motor.liberar();
    // nullopt undoes the fixed seeds, both the engine's and the clock's.
    CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
    plataforma::fijarSemillaReloj(std::nullopt);
    informe.informes = registro.textos();
    return informe;
}
