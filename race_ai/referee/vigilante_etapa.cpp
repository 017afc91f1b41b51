#include "race_ai/referee/vigilante_etapa.h"

#include <algorithm>
#include <cmath>

#include "core/informe_error.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/comp_manager.h"
#include "race_ai/teams/equipo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/commentary/mensajeria.h"

namespace {
constexpr const char* CLAVE_INT_AVISO_CRONO = "ve_int_aviso_crono";
constexpr const char* CLAVE_INT_SALIDA_CRONO = "ve_int_salida_crono";
constexpr const char* CLAVE_VEL_INI_CRONO = "ve_vel_ini_crono";
constexpr const char* CLAVE_VEL_INI_NORMAL = "ve_vel_ini_normal";
constexpr const char* CLAVE_POS_SALIDA_CRONO = "ve_pos_salida_crono";
constexpr const char* CLAVE_POS_SALIDA_NORMAL = "ve_pos_salida_normal";
constexpr const char* CLAVE_CRONOMETRAR_AVANCE = "ve_cronometrar_avance";
// Sprint weight keys by checkpoint kind; NULO has none.
constexpr const char* kClavesPeso[NUM_TIPOS_META] = {
    nullptr,
    "sp_meta_meta",
    "sp_meta_salida",
    "sp_meta_1km",
    "sp_meta_2km",
    "sp_meta_10km",
    "sp_meta_20km",
    "sp_meta_avituallamiento",
    "sp_meta_especial",
    "sp_meta_puerto_especial",
    "sp_meta_puerto_primera",
    "sp_meta_puerto_segunda",
    "sp_meta_puerto_tercera",
    "sp_meta_cuarta_categoria",
    "sp_meta_punto_crono",
};

constexpr const char* ERROR_TIPO_SALIDA = "TIPO ABSURDO DE SALIDA EN VIGILANTE DE ETAPA";
constexpr const char* ERROR_EVENTO = "EVENTO ABSURDO EN VIGILANTE DE ETAPA";
constexpr const char* ERROR_MOTIVO = "MOTIVO ABSURDO DE RETIRADA DE CICLISTA";
constexpr const char* ERROR_COLOCACION = "NO SE PUEDE COLOCAR EN LA SALIDA AL CICLISTA %d";
constexpr const char* ERROR_FILAS_SALIDA = "DEMASIADOS CICLISTAS PARA LA SALIDA: %d FILAS";

// The bunch start's grid: rows alternate lanes 0, 2, .., 12 and 1, 3, .., 11, two rows apart.
struct TCasillaSalida {
    int carril = 0;
    int fila = 0;
    void siguiente()
    {
        carril += 2;
        if (carril >= NUM_CARRILES) {
            fila += 2;
            carril = carril % 2 == 0 ? 1 : 0;
        }
    }
};

bool companeros(const CCiclista* a, const CCiclista* b)
{
    return a && b && a->equipo && a->equipo == b->equipo;
}
} // namespace

CVigilanteEtapa::CVigilanteEtapa(
    CEstadoCarrera& estado, const std::vector<TMetaRecorrido>& metas, int tipo, TerrenoEtapa terreno)
    : estado_(estado), tipo_(tipo), terreno_(terreno)
{
    if (const CInitFile* f = estado_.getFichero()) {
        avisoCrono_ = f->getInt(CLAVE_INT_AVISO_CRONO);
        salidaCrono_ = f->getInt(CLAVE_INT_SALIDA_CRONO);
        velCrono_ = f->getFloat(CLAVE_VEL_INI_CRONO);
        velNormal_ = f->getFloat(CLAVE_VEL_INI_NORMAL);
        posSalidaCrono_ = f->getInt(CLAVE_POS_SALIDA_CRONO);
        posSalidaNormal_ = f->getInt(CLAVE_POS_SALIDA_NORMAL);
        if (f->existe(CLAVE_CRONOMETRAR_AVANCE))
            cronometrarAvance_ = f->getInt(CLAVE_CRONOMETRAR_AVANCE) != 0;
        for (int t = 0; t < NUM_TIPOS_META; ++t)
            pesos_[t] = kClavesPeso[t] ? f->getInt(kClavesPeso[t]) : 0;
        CMarcoSprint::leerAjustes(*f);
    }
    int porTipo[NUM_TIPOS_META] = {};
    for (size_t i = 0; i < metas.size(); ++i) {
        const int t = metas[i].tipo;
        const int ordinal = t >= 0 && t < NUM_TIPOS_META ? ++porTipo[t] : 1;
        metas_.push_back({metas[i].puntoGlobal, t, ordinal, static_cast<int>(i)});
        puertos_ = puertos_ || (t >= PUERTO_CATEGORIA_ESPECIAL && t <= PUERTO_DE_CUARTA);
        puertosMontana_ = puertosMontana_ || t == PUERTO_CATEGORIA_ESPECIAL || t == PUERTO_DE_PRIMERA;
    }
    pasos_.resize(metas_.size());
    libre_.assign(metas_.size(), 1);
    primeroCerrado_.assign(metas_.size(), 0);
    contadosSprint_.assign(metas_.size(), 0);
    for (int t : {SEP_GRUPO, FUS_GRUPOS, CREACION_GRUPOS, ELIMINACION_GRUPO})
        busEventosIA().suscribirTipo(this, t);
}

CVigilanteEtapa::~CVigilanteEtapa()
{
    busEventosIA().desuscribir(this);
}

int CVigilanteEtapa::getPesoSprint(int tipoMeta) const
{
    return tipoMeta >= 0 && tipoMeta < NUM_TIPOS_META ? pesos_[tipoMeta] : 0;
}

void CVigilanteEtapa::reservar()
{
    const size_t n = static_cast<size_t>(estado_.numCiclistas());
    for (auto& p : pasos_)
        p.reserve(n);
    for (auto* v : {&porRetirar_, &llegados_, &abandonados_, &listaSalida_, &miembros_})
        v->reserve(n);
    sacados_.reserve(n);
    seguidos_.reserve(n + 1);
    grupos_.reserve(n + 1);
    // A few crossings open at once are usual; each record keeps its room once made.
    constexpr size_t CRUCES_RESERVADOS = 8;
    if (cruces_.size() < CRUCES_RESERVADOS)
        cruces_.resize(CRUCES_RESERVADOS);
    for (TCruce& c : cruces_)
        c.miembros.reserve(n);
    estadoCiclistas_.resize(n, EN_CARRERA);
    posicionInicio_.resize(n, 0.0);
    lugarInicio_.resize(n, 0.0);
}

TerrenoEtapa CVigilanteEtapa::getTerrenoCarretera() const
{
    if (terreno_ == TerrenoEtapa::LLANO && rampaFinal_)
        return TerrenoEtapa::MONTANA;
    if (terreno_ == TerrenoEtapa::MONTANA && !puertos_)
        return TerrenoEtapa::LLANO;
    return terreno_;
}

bool CVigilanteEtapa::comenzar()
{
    reservar();
    bool hecho = true;
    switch (tipo_) {
    case SALIDA_NINGUNA:
        break;
    case SALIDA_EN_LINEA:
        hecho = salidaEnLinea();
        break;
    case SALIDA_CONTRARRELOJ:
        prepararContrarreloj();
        break;
    default:
        reportarError(ERROR_TIPO_SALIDA);
        hecho = false;
        break;
    }
    anotarPosiciones();
    // Nobody to wait for: a stage whose whole field has left the race is over at its start.
    comprobarFin();
    return hecho;
}

TPosicionTramo CVigilanteEtapa::puntoDeSalida(int antes) const
{
    const CTablaRecorrido& tabla = estado_.getTabla();
    const int primera = metas_.empty() ? 0 : metas_.front().punto;
    const int punto = std::clamp(primera - antes, 0, std::max(0, tabla.totalPuntos() - 1));
    const int segmento = std::max(0, tabla.tramoDePunto(punto));
    return {segmento, punto - tabla.puntoAbsoluto(segmento, 0)};
}

bool CVigilanteEtapa::salidaEnLinea()
{
    const int n = estado_.numCiclistas();
    // The bunch's length is truncate(riders x 0.13333334) x 4 rows, grown to hold the last rows of the field
    // (a field of 21 fills rows 0 to 6 with riders 4 rows long: 10 rows, not 8).
    int filas = static_cast<int>(static_cast<float>(n) * 0.13333334f) * 4;
    TCasillaSalida casilla;
    for (int i = 0; i < n; ++i, casilla.siguiente())
        filas = std::max(filas, casilla.fila + estado_.getCiclista(i)->largo);
    if (filas > REJILLA::FILAS) {
        reportarErrorFormato(ERROR_FILAS_SALIDA, filas);
        return false;
    }
    const TPosicionTramo p = puntoDeSalida(posSalidaNormal_);
    CGrupo* g = estado_.getGroupManager().crearGrupo(p.segmento, p.desplazamiento, velNormal_, filas);
    casilla = {};
    for (int i = 0; i < n; ++i, casilla.siguiente()) {
        CCiclista* c = estado_.getCiclista(i);
        if (!g->agregarCiclista(c, casilla.carril, casilla.fila, estado_.getTick())) {
            reportarErrorFormato(ERROR_COLOCACION, c->id);
            return false;
        }
        c->pasoSalida = estado_.getTick();
        estado_.getCompManager().asignar(c, CP_PELOTON);
    }
    return true;
}

std::vector<CCiclista*> listaSalidaContrarreloj(
    const std::vector<CCiclista*>& ciclistas, const CInterfazContextoCarrera* contexto)
{
    struct TPuesto {
        int puesto;
        CCiclista* ciclista;
    };
    const bool general = contexto && contexto->getEtapaActual() > 0;
    std::vector<TPuesto> puestos;
    puestos.reserve(ciclistas.size());
    for (CCiclista* c : ciclistas)
        puestos.push_back({general ? contexto->getPuestoGeneral(c->id) : c->numero, c});
    // Riders without a place (-1: out of the overall classification) go last, then by rider number.
    std::sort(puestos.begin(), puestos.end(), [](const TPuesto& a, const TPuesto& b) {
        const bool sinA = a.puesto < 0, sinB = b.puesto < 0;
        if (sinA != sinB)
            return sinB;
        if (!sinA && a.puesto != b.puesto)
            return a.puesto < b.puesto;
        return a.ciclista->numero < b.ciclista->numero;
    });
    std::vector<CCiclista*> lista;
    lista.reserve(puestos.size());
    for (const TPuesto& p : puestos)
        lista.push_back(p.ciclista);
    separarCompaneros(lista);
    return lista;
}

void tiemposDeLlegada(std::vector<TPaso>& pasos)
{
    // From the crossings themselves every time: riders who cross later, in another group, may join a time group.
    // They come nearly in order (the list was sorted at the last group's finish, and a step's crossings are added
    // after it), so an insertion sort costs about one pass; a list far out of order gets the full sort. Rider and
    // crossing order every pair, so both give the same list.
    auto antes = [](const TPaso& a, const TPaso& b) {
        return a.propio != b.propio ? a.propio < b.propio : a.ciclista < b.ciclista;
    };
    const size_t limite = 4 * pasos.size();
    size_t movidos = 0;
    for (size_t i = 1; i < pasos.size(); ++i) {
        if (!antes(pasos[i], pasos[i - 1]))
            continue;
        const TPaso x = pasos[i];
        size_t j = i;
        do {
            pasos[j] = pasos[j - 1];
            --j;
            ++movidos;
        } while (j > 0 && antes(x, pasos[j - 1]));
        pasos[j] = x;
        if (movidos > limite) {
            std::sort(pasos.begin(), pasos.end(), antes);
            break;
        }
    }
    for (size_t i = 0; i < pasos.size(); ++i)
        pasos[i].tiempo = i > 0 && pasos[i].propio - pasos[i - 1].propio < CVigilanteEtapa::PASOS_MISMO_TIEMPO
            ? pasos[i - 1].tiempo
            : pasos[i].propio;
}

void separarCompaneros(std::vector<CCiclista*>& lista)
{
    const int n = static_cast<int>(lista.size());
    auto junto = [&](int p) {
        const CCiclista* c = lista[static_cast<size_t>(p)];
        return (p > 0 && companeros(c, lista[static_cast<size_t>(p - 1)])) ||
               (p + 1 < n && companeros(c, lista[static_cast<size_t>(p + 1)]));
    };
    auto cambiar = [&](int i, int j) {
        std::swap(lista[static_cast<size_t>(i)], lista[static_cast<size_t>(j)]);
        if (!junto(i) && !junto(j))
            return true;
        std::swap(lista[static_cast<size_t>(i)], lista[static_cast<size_t>(j)]);
        return false;
    };
    for (int i = n - 1; i >= 0; --i) {
        if (!junto(i))
            continue;
        bool hecho = false;
        for (int j = i - 1; j >= 0 && !hecho; --j)
            hecho = cambiar(i, j);
        for (int j = i + 1; j < n && !hecho; ++j)
            hecho = cambiar(i, j);
    }
}

void CVigilanteEtapa::prepararContrarreloj()
{
    std::vector<CCiclista*> todos;
    todos.reserve(static_cast<size_t>(estado_.numCiclistas()));
    for (int i = 0; i < estado_.numCiclistas(); ++i)
        todos.push_back(estado_.getCiclista(i));
    listaSalida_ = listaSalidaContrarreloj(todos, estado_.getContexto());
    cuentaSalida_ = avisoCrono_;
}

void CVigilanteEtapa::pasoContrarreloj()
{
    ++cuentaSalida_;
    CCiclista* siguiente = listaSalida_.back();
    CMensajeria* m = estado_.getMensajeria();
    if (cuentaSalida_ == avisoCrono_ && m)
        m->publicar(COUNTER_CLOCK_PRESTART, siguiente);
    // At or past the interval, so that an interval not above the announcement step cannot stop the starts.
    if (cuentaSalida_ < salidaCrono_)
        return;
    cuentaSalida_ = 0;
    if (m)
        m->publicar(COUNTER_CLOCK_START, siguiente);
    listaSalida_.pop_back();
    salirContrarreloj(siguiente);
}

bool CVigilanteEtapa::salirContrarreloj(CCiclista* c)
{
    const TPosicionTramo p = puntoDeSalida(posSalidaCrono_);
    CGroupManager& gm = estado_.getGroupManager();
    CGrupo* g = gm.crearGrupo(p.segmento, p.desplazamiento, velCrono_, FILAS_GRUPO_CONTRARRELOJ);
    if (!g->agregarCiclista(c, CARRIL_SALIDA_CONTRARRELOJ, 0, estado_.getTick())) {
        // He cannot race: out of the race, so that the others can still finish it.
        reportarErrorFormato(ERROR_COLOCACION, c->id);
        gm.programarEliminacion(g);
        retirarCiclista(c, RETIRADA_ABANDONO);
        return false;
    }
    c->pasoSalida = estado_.getTick();
    posicionInicio_[static_cast<size_t>(c->numero)] = posicion(*c);
    lugarInicio_[static_cast<size_t>(c->numero)] = lugar(*c);
    estado_.getCompManager().asignar(c, CP_CONTRARRELOJ);
    return true;
}

void CVigilanteEtapa::update()
{
    // A race stepped without its start (groups laid out by hand) gets its room and positions now.
    if (posicionInicio_.size() < static_cast<size_t>(estado_.numCiclistas())) {
        reservar();
        anotarPosiciones();
    }
    if (tipo_ == SALIDA_CONTRARRELOJ && !listaSalida_.empty())
        pasoContrarreloj();

    // Over a copy: the events raised on the way may add or drop tracked groups.
    grupos_.clear();
    for (const TGrupoSeguido& s : seguidos_)
        grupos_.push_back(s.grupo);
    for (CGrupo* g : grupos_)
        vigilarGrupo(g);

    for (int i = 0; i < numCruces_;)
        if (!pasoCruce(i))
            ++i;

    for (size_t i = 0; i < porRetirar_.size();) {
        CCiclista* c = porRetirar_[i];
        if (!enCarrera(c) || retirarCiclista(c, RETIRADA_ABANDONO))
            porRetirar_.erase(porRetirar_.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    anotarPosiciones();
}

void CVigilanteEtapa::vigilarGrupo(CGrupo* g)
{
    int i = indiceSeguido(g);
    if (i < 0 || g->miembros.empty() || seguidos_[static_cast<size_t>(i)].siguienteMeta >= numMetas())
        return;
    const int cabeza = estado_.getTabla().puntoAbsoluto(g->POS);
    const int meta = seguidos_[static_cast<size_t>(i)].siguienteMeta;
    if (!esContrarreloj() && !seguidos_[static_cast<size_t>(i)].sprintHecho) {
        vigilarSprint(seguidos_[static_cast<size_t>(i)], cabeza);
        i = indiceSeguido(g);
        if (i < 0)
            return;
    }
    if (cabeza + DISTANCIA_CRUCE < metas_[static_cast<size_t>(meta)].punto)
        return;
    abrirCruce(g, meta);
    if (meta + 1 >= numMetas()) {
        seguidos_.erase(seguidos_.begin() + i);
        busEventosIA().publicar(crearCompartidoIA<CEventoGrupo>(FIN_GRUPO, g));
        return;
    }
    TGrupoSeguido& s = seguidos_[static_cast<size_t>(i)];
    s.siguienteMeta = meta + 1;
    s.sprintHecho = false;
    s.puntoSprint = -1;
    s.contados = 0;
}

void CVigilanteEtapa::vigilarSprint(TGrupoSeguido& s, int cabeza)
{
    const TMetaVigilada& meta = metas_[static_cast<size_t>(s.siguienteMeta)];
    int& contados = contadosSprint_[static_cast<size_t>(s.siguienteMeta)];
    if (contados >= getPesoSprint(meta.tipo)) {
        s.sprintHecho = true;
        return;
    }
    if (cabeza + DISTANCIA_SPRINT < meta.punto)
        return;
    if (s.puntoSprint < 0) {
        s.marco = CMarcoSprint(s.grupo, estado_.getTabla(), s.siguienteMeta, meta.punto);
        s.puntoSprint = std::max(0, s.marco.inicioFase);
    }
    if (s.puntoSprint > cabeza)
        return;
    s.sprintHecho = true;
    s.contados = s.grupo->numMiembros();
    contados += s.contados;
    busEventosIA().publicar(crearCompartidoIA<CEventoSprint>(s.grupo, s.marco));
}

void CVigilanteEtapa::abrirCruce(CGrupo* g, int meta)
{
    libre_[static_cast<size_t>(meta)] = 0;
    if (numCruces_ == static_cast<int>(cruces_.size()))
        cruces_.emplace_back();
    TCruce& cruce = cruces_[static_cast<size_t>(numCruces_++)];
    cruce.grupo = g;
    cruce.meta = meta;
    cruce.miembros.clear();
    // Riders this group took over from one that had crossed already (a merge just past the line) are not timed
    // again.
    const std::vector<TPaso>& pasos = pasos_[static_cast<size_t>(meta)];
    for (CCiclista* c : g->miembros) {
        const bool cronometrado =
            std::any_of(pasos.begin(), pasos.end(), [c](const TPaso& p) { return p.ciclista == c->numero; });
        cruce.miembros.push_back({c, cronometrado});
    }
    // Neither split nor merged while it crosses: its members are the crossing's.
    g->bloqueoCarrera = 1;
}

bool CVigilanteEtapa::pasoCruce(int i)
{
    TCruce& cruce = cruces_[static_cast<size_t>(i)];
    const CTablaRecorrido& tabla = estado_.getTabla();
    const CGrupo& g = *cruce.grupo;
    const int cabeza = tabla.puntoAbsoluto(g.POS);
    const int cola = tabla.puntoAbsoluto(g.cola);
    const int punto = metas_[static_cast<size_t>(cruce.meta)].punto;
    const bool llegada = cruce.meta == numMetas() - 1;
    // Also once the tail is over: a rider whose record runs a little ahead of the group's tail crosses in the same
    // step as it, and waiting for the crossing to close would time him seconds late.
    if (cronometrarAvance_ && llegada) {
        if (cabezaEnMovimiento(g) > punto)
            for (TMiembroCruce& m : cruce.miembros)
                if (!m.pasado && lugar(*m.ciclista) >= punto)
                    cronometrar(cruce, m);
    } else if (cabeza > punto) {
        for (TMiembroCruce& m : cruce.miembros) {
            if (m.pasado)
                continue;
            const TRegistroPosicion& r = m.ciclista->posicion();
            if (tabla.puntoAbsoluto(r.segmento, r.desplazamiento) >= punto)
                cronometrar(cruce, m);
        }
    }
    bool cerrar = cabeza > punto && cola >= punto && (!llegada || cola >= punto + MARGEN_LLEGADA);
    // A group at the end of the road can go no further: what it has not crossed yet it never will.
    if (tabla.totalPuntos() > 0 && cabeza >= tabla.totalPuntos() - 1)
        cerrar = true;
    if (!cerrar)
        return false;
    cerrarCruce(i);
    return true;
}

double CVigilanteEtapa::posicion(const CCiclista& c) const
{
    return estado_.getTabla().puntoAbsoluto(c.gpos.segmento, c.gpos.desplazamiento);
}

double CVigilanteEtapa::cabezaEnMovimiento(const CGrupo& g) const
{
    return estado_.getTabla().puntoAbsoluto(g.POS) + std::max(0.0, static_cast<double>(g.fraccion));
}

double CVigilanteEtapa::lugar(const CCiclista& c) const
{
    return c.grupo ? cabezaEnMovimiento(*c.grupo) - c.fila : posicion(c);
}

void CVigilanteEtapa::cronometrar(TCruce& cruce, TMiembroCruce& m)
{
    CCiclista& c = *m.ciclista;
    const int punto = metas_[static_cast<size_t>(cruce.meta)].punto;
    // At the finish, where a time is given, a rider's places are laid out again only when his group's move ends, and
    // a move that keeps the pace of a group ahead may last two seconds: he is timed where his group has got to, from
    // there at the step's start to there at its end; past the line already (the crossing opened late), back by that
    // step's speed.
    const bool avance = cronometrarAvance_ && cruce.meta == numMetas() - 1;
    double inicio, velocidad;
    if (avance) {
        inicio = lugarInicio_[static_cast<size_t>(c.numero)];
        velocidad = lugar(c) - inicio;
    } else {
        // From where he stood at the step's start (D) toward where his move leads (A'), over the move's steps:
        // e.g. D 100, A' 102 in one step and the line at 101 give half a step.
        const TRegistroPosicion& r = c.posicion();
        const double destino = estado_.getTabla().puntoAbsoluto(r.segmento, r.desplazamiento) +
                               std::max(0.0, static_cast<double>(r.fraccion));
        inicio = posicionInicio_[static_cast<size_t>(c.numero)];
        velocidad = (destino - inicio) / std::max(1, r.duracion);
    }
    double tiempo = estado_.getTick() - c.pasoSalida;
    // Without the move's place, a rider already past the line at the step's start passed it then.
    if (velocidad > 0.0 && std::isfinite(velocidad))
        tiempo += avance ? (punto - inicio) / velocidad : std::max(0.0, (punto - inicio) / velocidad);
    pasos_[static_cast<size_t>(cruce.meta)].push_back({c.numero, tiempo, tiempo});
    m.pasado = true;
    if (metas_[static_cast<size_t>(cruce.meta)].tipo == AVITUALLAMIENTO)
        c.recogerRacion();
}

void CVigilanteEtapa::cerrarCruce(int i)
{
    TCruce& cruce = cruces_[static_cast<size_t>(i)];
    CGrupo* g = cruce.grupo;
    const int meta = cruce.meta;
    const bool llegada = meta == numMetas() - 1;
    // Whoever the crossing has not timed yet (the tail passed in the same step, or the road ended) is timed now.
    for (TMiembroCruce& m : cruce.miembros)
        if (!m.pasado)
            cronometrar(cruce, m);
    if (llegada)
        comprobarFin();

    std::vector<TPaso>& pasos = pasos_[static_cast<size_t>(meta)];
    const bool primero = !primeroCerrado_[static_cast<size_t>(meta)];
    primeroCerrado_[static_cast<size_t>(meta)] = 1;
    const int lider = pasos.empty() ? -1 : pasos.front().ciclista;
    libre_[static_cast<size_t>(meta)] = 1;
    if (llegada && !esContrarreloj())
        tiemposDeLlegada(pasos);
    else
        std::sort(pasos.begin(), pasos.end(), [](const TPaso& a, const TPaso& b) {
            return a.tiempo != b.tiempo ? a.tiempo < b.tiempo : a.ciclista < b.ciclista;
        });
    const bool marca = primero || (!pasos.empty() && pasos.front().ciclista != lider);
    busEventosIA().publicar(crearCompartidoIA<CEventoLlegada>(g, meta, marca));

    if (!llegada) {
        quitarCruce(i);
        liberarGrupo(g);
        return;
    }
    // Counted once its arrival has been told: the group is home from now on.
    ++gruposLlegados_;
    miembros_.assign(g->miembros.begin(), g->miembros.end());
    quitarCruce(i);
    // The whole group leaves: its grid is cleared once instead of searched through for every rider.
    const bool todos =
        std::all_of(miembros_.begin(), miembros_.end(), [this](const CCiclista* c) { return enCarrera(c); });
    if (todos)
        g->rejilla.vaciarCeldas();
    {
        const CCompManager::Reparto reparto(estado_.getCompManager());
        for (CCiclista* c : miembros_) {
            std::erase(porRetirar_, c);
            retirar(c, RETIRADA_LLEGADA, !todos);
        }
    }
    liberarGrupo(g);
    estado_.getGroupManager().programarEliminacion(g);
}

void CVigilanteEtapa::quitarCruce(int i)
{
    // The record keeps its room for the next crossing.
    std::rotate(cruces_.begin() + i, cruces_.begin() + i + 1, cruces_.begin() + numCruces_);
    --numCruces_;
}

void CVigilanteEtapa::liberarGrupo(CGrupo* g)
{
    if (!hayCruce(g))
        g->bloqueoCarrera = 0;
}

bool CVigilanteEtapa::hayCruce(const CGrupo* g) const
{
    for (int i = 0; i < numCruces_; ++i)
        if (cruces_[static_cast<size_t>(i)].grupo == g)
            return true;
    return false;
}

void CVigilanteEtapa::anotarPosiciones()
{
    const int n = std::min(estado_.numCiclistas(), static_cast<int>(posicionInicio_.size()));
    for (int i = 0; i < n; ++i) {
        const CCiclista& c = *estado_.getCiclista(i);
        if (c.grupo)
            posicionInicio_[static_cast<size_t>(i)] = posicion(c);
    }
    if (!cronometrarAvance_ || metas_.empty())
        return;
    // Only a group near the finish may cross it in the next step.
    const CGroupManager& gm = estado_.getGroupManager();
    const int llegada = metas_.back().punto;
    for (int i = 0; i < gm.numGrupos(); ++i) {
        const CGrupo* g = gm.getGrupo(i);
        if (!g || g->miembros.empty())
            continue;
        const double cabeza = cabezaEnMovimiento(*g);
        if (cabeza + CERCA_LLEGADA < llegada)
            continue;
        for (const CCiclista* c : g->miembros)
            if (c->numero >= 0 && c->numero < static_cast<int>(lugarInicio_.size()))
                lugarInicio_[static_cast<size_t>(c->numero)] = cabeza - c->fila;
    }
}

void CVigilanteEtapa::programarRetirada(CCiclista* c)
{
    if (c && enCarrera(c) && std::find(porRetirar_.begin(), porRetirar_.end(), c) == porRetirar_.end())
        porRetirar_.push_back(c);
}

bool CVigilanteEtapa::retirarCiclista(CCiclista* c, int motivo)
{
    return retirar(c, motivo, true);
}

bool CVigilanteEtapa::retirar(CCiclista* c, int motivo, bool enRejilla)
{
    if (!c || motivo < RETIRADA_LLEGADA || motivo > RETIRADA_SACADO) {
        reportarError(ERROR_MOTIVO);
        return false;
    }
    if (!enCarrera(c))
        return false;
    CGrupo* g = c->grupo;
    // Its crossing must close first; the caller retries.
    if (motivo != RETIRADA_LLEGADA && g && hayCruce(g))
        return false;
    const TPosicionCiclista donde = c->gpos;
    if (g) {
        if (enRejilla)
            g->rejilla.quitar(c);
        g->quitarCiclista(c);
    }
    estado_.getCompManager().quitar(c);
    c->salir(false); // its grid was cleared above
    if (motivo != RETIRADA_LLEGADA && c->equipo)
        c->equipo->ELEGIRROL(c);
    if (g && g->miembros.empty()) {
        busEventosIA().publicar(crearCompartidoIA<CEventoGrupo>(GRUPO_VACIO, g));
        estado_.getGroupManager().programarEliminacion(g);
    }
    const size_t n = static_cast<size_t>(c->numero);
    if (n >= estadoCiclistas_.size())
        estadoCiclistas_.resize(n + 1, EN_CARRERA);
    switch (motivo) {
    case RETIRADA_LLEGADA:
        llegados_.push_back(c);
        estadoCiclistas_[n] = LLEGADO;
        break;
    case RETIRADA_ABANDONO:
        if (CMensajeria* m = estado_.getMensajeria())
            m->publicar(RETIREMENT, c->numero);
        abandonados_.push_back(c);
        estadoCiclistas_[n] = ABANDONADO;
        break;
    default:
        sacados_.push_back({c, donde.segmento, donde.desplazamiento});
        estadoCiclistas_[n] = SACADO;
        break;
    }
    comprobarFin();
    return true;
}

void CVigilanteEtapa::comprobarFin()
{
    if (static_cast<int>(llegados_.size() + abandonados_.size()) == estado_.numCiclistas())
        terminado_ = true;
}

CVigilanteEtapa::EstadoCiclista CVigilanteEtapa::estadoDe(const CCiclista* c) const
{
    const size_t n = static_cast<size_t>(c->numero);
    return n < estadoCiclistas_.size() ? estadoCiclistas_[n] : EN_CARRERA;
}

bool CVigilanteEtapa::haLlegado(const CCiclista* c) const
{
    return c && estadoDe(c) == LLEGADO;
}

bool CVigilanteEtapa::enCarrera(const CCiclista* c) const
{
    return c && estadoDe(c) == EN_CARRERA;
}

void CVigilanteEtapa::volcarCompManager(std::string& texto) const
{
    estado_.getCompManager().volcar(texto);
}

void CVigilanteEtapa::procesarEvento(const PEventoIA& evento)
{
    switch (evento->tipo) {
    case CREACION_GRUPOS:
        seguir(static_cast<const CEventoGrupo&>(*evento).grupo);
        break;
    case SEP_GRUPO:
        seguir(static_cast<const CEventoSeparacion&>(*evento).nuevo);
        break;
    case FUS_GRUPOS:
        alFusionar(static_cast<const CEventoFusion&>(*evento).absorbido);
        break;
    case ELIMINACION_GRUPO:
        dejarDeSeguir(static_cast<const CEventoGrupo&>(*evento).grupo);
        break;
    default:
        reportarError(ERROR_EVENTO);
        break;
    }
}

int CVigilanteEtapa::indiceSeguido(const CGrupo* g) const
{
    for (size_t i = 0; i < seguidos_.size(); ++i)
        if (seguidos_[i].grupo == g)
            return static_cast<int>(i);
    return -1;
}

const CVigilanteEtapa::TGrupoSeguido* CVigilanteEtapa::getSeguido(const CGrupo* g) const
{
    const int i = indiceSeguido(g);
    return i < 0 ? nullptr : &seguidos_[static_cast<size_t>(i)];
}

void CVigilanteEtapa::seguir(CGrupo* g)
{
    if (!g || indiceSeguido(g) >= 0)
        return;
    const CTablaRecorrido& tabla = estado_.getTabla();
    const int cabeza = tabla.puntoAbsoluto(g->POS);
    // The checkpoints its first rider has passed, not its grid's head: the front part of a split has room in
    // front of its riders, and a checkpoint in that room is still ahead of them.
    int primera = 0;
    for (size_t k = 0; k < g->miembros.size(); ++k)
        primera = k == 0 ? g->miembros[k]->fila : std::min(primera, g->miembros[k]->fila);
    TGrupoSeguido s;
    s.grupo = g;
    while (s.siguienteMeta < numMetas() && metas_[static_cast<size_t>(s.siguienteMeta)].punto < cabeza - primera)
        ++s.siguienteMeta;
    // Kept along the road, rearmost first.
    auto it = std::find_if(seguidos_.begin(), seguidos_.end(),
        [&](const TGrupoSeguido& o) { return tabla.puntoAbsoluto(o.grupo->POS) >= cabeza; });
    seguidos_.insert(it, s);
}

void CVigilanteEtapa::dejarDeSeguir(CGrupo* g)
{
    std::erase_if(seguidos_, [g](const TGrupoSeguido& s) { return s.grupo == g; });
    // A group that goes leaves no crossing behind.
    for (int i = 0; i < numCruces_;) {
        if (cruces_[static_cast<size_t>(i)].grupo == g)
            quitarCruce(i);
        else
            ++i;
    }
}

void CVigilanteEtapa::alFusionar(CGrupo* absorbido)
{
    const int i = indiceSeguido(absorbido);
    if (i < 0) {
        dejarDeSeguir(absorbido);
        return;
    }
    const TGrupoSeguido x = seguidos_[static_cast<size_t>(i)];
    dejarDeSeguir(absorbido);
    if (i == 0)
        return;
    // The group behind took its riders: it may sprint again for the same checkpoint, with all of them.
    TGrupoSeguido& s = seguidos_[static_cast<size_t>(i - 1)];
    if (s.siguienteMeta != x.siguienteMeta || !s.sprintHecho || x.siguienteMeta >= numMetas())
        return;
    int& contados = contadosSprint_[static_cast<size_t>(x.siguienteMeta)];
    contados = std::max(0, contados - x.contados - s.contados);
    s.sprintHecho = false;
    s.puntoSprint = -1;
    s.contados = 0;
}
