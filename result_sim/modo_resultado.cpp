/*
 * Resolves a stage without the 3D race. The constructor copies route events and riders from the
 * race context into tramos_ and ciclistas_, applying morale, an irregularity penalty and noisy
 * aptitude scores. normalizarRoles then gives each team one leader and at most one rider per
 * specialist role. simular resolves the stage once and wraps the result, while recorrerTramo and
 * gastarEnergia turn an event into seconds and drain energy, retiring riders who run dry. Every
 * draw comes from two process-wide generators, so their seeding fixes the outcome.
 */
#include "result_sim/modo_resultado.h"

#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/spine/tipos_carrera.h"
#include "result_sim/numeros_simulador.h"
#include "result_sim/parametros_modo_resultado.h"
#include "result_sim/resultado_etapa_simulada.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSemillaUniformeInicial = 6081975;
// From the eighth stage on, the overall classification weighs in the choice of a team's leader.
constexpr int kEtapaLiderPorGeneral = 7;
constexpr int kPuestosClasificacion = 10;
constexpr int kPuntosMontanaMinimos = 70;
constexpr int kPuntosSprintsMinimos = 25;
constexpr int kPuntosRegularidadMinimos = 70;

int limitar(int v)
{
    return std::clamp(v, 0, 100);
}

float factorEnergia(int valor)
{
    // A higher rating makes effort cheaper: 0 gives 1.25, 50 gives 1.0, 100 gives 0.75;
    // gastarEnergia multiplies the pace by it.
    return 1.25f - static_cast<float>(valor) * 0.01f * 0.5f;
}

// Energy load of an effort x (70 at x = 1).
double carga(double x)
{
    // Three joined pieces: 60x up to 0.5 (30 there), a straight line from 30 to 70 at x = 1 (50 at
    // 0.75), then 100 - 30/x^4 rising toward 100 (98.125 at x = 2).
    if (x <= 0.5)
        return 60.0 * x;
    if (x <= 1.0)
        return (x - 0.5) * 140.0 + (1.0 - x) * 60.0;
    return 100.0 - 30.0 / (x * x * x * x);
}

} // namespace

CSemillaAleatoria& getUniformeModoResultado()
{
    static CSemillaAleatoria uniforme(kSemillaUniformeInicial);
    return uniforme;
}

void sembrarModoResultado(std::int32_t semilla)
{
    getUniformeModoResultado().setSemilla(semilla);
    getAleatorioSimulador().reiniciar(semilla);
}

int rolSimuladoDeContexto(int rolContexto)
{
    switch (rolContexto) {
    // Context codes 0, 2, 3, 4 and 5 map to a role; 1 and any unknown code become RS_GREG, so an
    // unknown code comes back from rolContextoDeSimulado as 1.
    case 0: return RS_LIDER;
    case 3: return RS_SPRINTER;
    case 4: return RS_MONTANIA;
    case 5: return RS_LLANO;
    case 2: return RS_LIBRE;
    default: return RS_GREG;
    }
}

int rolContextoDeSimulado(int rolSimulado)
{
    switch (rolSimulado) {
    case RS_LIDER: return 0;
    case RS_SPRINTER: return 3;
    case RS_MONTANIA: return 4;
    case RS_LLANO: return 5;
    case RS_LIBRE: return 2;
    default: return 1;
    }
}

int tipoTramoSimulado(int tipoTramo, int tipoEtapa)
{
    switch (tipoTramo) {
    case EV_MVOL: return TS_SPRINT;
    case EV_PRTE: return TS_PUERTO_ESPECIAL;
    case EV_PRT1: return TS_PUERTO_PRIMERA;
    case EV_PRT2: return TS_PUERTO_SEGUNDA;
    case EV_PRT3: return TS_PUERTO_TERCERA;
    case EV_PRT4: return TS_PUERTO_CUARTA;
    // Only a finish depends on the stage kind; stages that are neither flat nor mountain finish
    // without groups.
    case EV_MFIN:
        if (tipoEtapa == static_cast<int>(TipoEtapa::LLANO))
            return TS_LLEGADA_LLANO;
        if (tipoEtapa == static_cast<int>(TipoEtapa::MONTANA))
            return TS_LLEGADA_MONTANA;
        return TS_LLEGADA_SIN_GRUPOS;
    default: return TS_NINGUNO;
    }
}

int nivelPendiente(double g)
{
    // A gentle rise of 1.3-2 % already rides like level 2; -1.5..1.3 % rides like the flat.
    if (g > 1.3 && g < 2.0)
        return 2;
    if (g > -2.0 && g < -1.5)
        return -2;
    // Band edges fall through to rounding: exactly 1.3 and 2.0 take this branch, exactly -1.5 the
    // one below.
    if (g >= 1.3)
        return truncarEntero(g + 0.5);
    if (g <= -1.5)
        return truncarEntero(g - 0.5);
    return 0;
}

CModoResultado::CModoResultado(const CInterfazContextoCarrera* contexto, const char*, const char*)
    : contexto_(contexto), p_(getParametrosModoResultado())
{
    CargarModoResultado();
    const int numTramos = std::max(0, contexto_->numTramos());
    tramos_.resize(static_cast<std::size_t>(numTramos));
    int finAnterior = 0;
    for (int i = 0; i < numTramos; ++i) {
        int inicio = 0, fin = 0;
        contexto_->getKilometrosTramo(i, &inicio, &fin);
        // The first event has no approach: finAnterior starts at its own start, so its gap is 0.
        if (i == 0)
            finAnterior = inicio;
        prepararTramo(i);
        // The gap is measured from the furthest end reached so far, and overlaps clamp to 0.
        // Events 0-5000, 3000-9000 and 12000-15000 get approaches of 0, 0 and 3000 metres.
        const long long hueco = static_cast<long long>(inicio) - finAnterior;
        tramos_[static_cast<std::size_t>(i)].metrosAproximacion = saturarEntero(std::max(0LL, hueco));
        tramos_[static_cast<std::size_t>(i)].kmHastaMetaAproximacion =
            saturarEntero((static_cast<long long>(contexto_->getLongitudEtapa()) - inicio) / 1000);
        finAnterior = std::max(finAnterior, fin);
    }
    const int numCiclistas = std::max(0, contexto_->numCiclistas());
    ciclistas_.resize(static_cast<std::size_t>(numCiclistas));
    for (int i = 0; i < numCiclistas; ++i)
        prepararCiclista(i);
    // Run only after every rider is prepared, since leaders are compared by valorLider as adjusted
    // there.
    normalizarRoles();
    preparado_ = true;

    const std::int32_t semilla = semillaDelReloj();
    getUniformeModoResultado().setSemilla(semilla < 1 ? 1 : semilla);
    getAleatorioSimulador().setSemilla(semilla);
}

CModoResultado::~CModoResultado() = default;

void CModoResultado::prepararTramo(int i)
{
    CTramoSimulado& t = tramos_[static_cast<std::size_t>(i)];
    t.tipo = tipoTramoSimulado(contexto_->getTipoTramo(i), contexto_->getTipoEtapa());
    int inicio = 0, fin = 0;
    contexto_->getKilometrosTramo(i, &inicio, &fin);
    t.km = saturarEntero((static_cast<long long>(fin) - inicio) / 1000);
    t.kmHastaMeta = saturarEntero((static_cast<long long>(contexto_->getLongitudEtapa()) - fin) / 1000);
    int alturaInicio = 0, alturaFin = 0;
    contexto_->getAlturasTramo(i, &alturaInicio, &alturaFin);
    if (t.km <= 0) {
        t.nivel = 0;
        return;
    }
    // Rise over run in percent: 120 m up over 4 km is 120 / 4000 * 100 = 3 %.
    const double pendiente = (static_cast<double>(alturaFin) - alturaInicio) / (t.km * 1000.0) * 100.0;
    t.nivel = nivelPendiente(pendiente);
}

void CModoResultado::prepararCiclista(int i)
{
    CCiclistaSimulado& c = ciclistas_[static_cast<std::size_t>(i)];
    const CInterfazContextoCarrera& k = *contexto_;
    c.id = k.getIdCiclista(i);
    c.equipo = k.getIdEquipoCiclista(c.id);
    c.rol = rolSimuladoDeContexto(k.getRolCiclista(c.id));
    c.montana = k.getSubidaCiclista(c.id);
    c.llano = k.getLlanoCiclista(c.id);
    c.descenso = k.getDescensoCiclista(c.id);
    c.crono = k.getCronoCiclista(c.id);
    c.sprint = k.getSprintCiclista(c.id);
    c.combatividad = k.getCombatividadCiclista(c.id);
    c.experiencia = k.getExperienciaCiclista(c.id);
    c.regularidad = k.getRegularidadCiclista(c.id);
    c.formaInicial = k.getFormaCiclista(c.id);
    c.energiaInicial = k.getEnergiaCiclista(c.id);
    const long long lider =
        ((3LL * c.montana + 2LL * c.llano + c.crono) * 2 + c.regularidad + c.sprint) / 16 + 12;
    c.valorLider = saturarEntero(lider);
    c.retirado = false;

    // Morale as the context gives it; a rider at 50 gets nothing.
    const int bonus = truncarEntero((static_cast<double>(k.getMoralCiclista(c.id)) - 50.0) * p_.bonusMoralMultiplicador);

    // An irregular rider may ride below his ratings today: regularity v gives the chance min(1, 5 / v).
    const double f = c.regularidad * 0.1;
    const double u = getUniformeModoResultado().uniforme();
    int malus = 0;
    // For positive f this is u < 0.5 / f, i.e. u < 5 / v: regularity 20 gives a one-in-four
    // chance. Regularity 0 makes both sides 0 and never takes the penalty.
    if (u * f * f < 0.5 * f) {
        // The penalty is malusRegularidadBase plus siguiente() % rango, and rango shrinks as
        // regularity rises; a rango of 0 or less leaves only the base.
        const long long rango = static_cast<long long>(truncarEntero(p_.malusRegularidadMaximo - f)) + 1;
        malus = p_.malusRegularidadBase;
        if (rango > 0)
            malus = saturarEntero(static_cast<long long>(malus) + getUniformeModoResultado().siguiente() % rango);
    }
    // Penalty and morale hit six ratings and valorLider, each clamped to 0..100; experience,
    // regularity, form and energy stay as given.
    auto ajustar = [&](int& v) { v = limitar(saturarEntero(static_cast<long long>(v) - malus + bonus)); };
    ajustar(c.montana);
    ajustar(c.llano);
    ajustar(c.descenso);
    ajustar(c.crono);
    ajustar(c.sprint);
    ajustar(c.combatividad);
    ajustar(c.valorLider);

    c.factorSubida = factorEnergia(c.montana);
    c.factorLlano = factorEnergia(c.llano);
    c.factorDescenso = factorEnergia(c.descenso);
    c.forma = static_cast<float>(c.formaInicial);
    c.energia = static_cast<float>(c.energiaInicial);

    CAleatorio& normal = getAleatorioSimulador();
    auto valorar = [&](double base, float variabilidad) {
        // Each score is the weighted sum truncated, plus a normal draw times its spread, truncated
        // again.
        const int v = truncarEntero(base);
        return truncarEntero(normal.normal() * variabilidad + v);
    };
    c.valorLlano = valorar(c.formaInicial * p_.vLlanoPesoForma + c.combatividad * p_.vLlanoPesoCombatividad +
                               c.llano * p_.vLlanoPesoLlano + c.experiencia * p_.vLlanoPesoExperiencia,
                           p_.vLlanoVariabilidad);
    c.valorMontana = valorar(c.montana * p_.vMontPesoMontania + c.formaInicial * p_.vMontPesoForma +
                                 c.combatividad * p_.vMontPesoCombatividad + c.experiencia * p_.vMontPesoExperiencia,
                             p_.vMontVariabilidad);
    c.valorSprint = valorar(c.sprint * p_.vSprtPesoSprint + c.formaInicial * p_.vSprtPesoForma +
                                c.combatividad * p_.vSprtPesoCombatividad + c.experiencia * p_.vSprtPesoExperiencia,
                            p_.vSprtVariabilidad);
    c.valorCrono = valorar(c.crono * p_.vCrnPesoCrono + c.formaInicial * p_.vCrnPesoForma +
                               c.combatividad * p_.vCrnPesoCombatividad + c.llano * p_.vCrnPesoLlano +
                               c.experiencia * p_.vCrnPesoExperiencia,
                           p_.vCrnVariabilidad);
}

void CModoResultado::normalizarRoles()
{
    // Teams in order of first appearance, riders still racing in rider order.
    std::vector<int> equipos;
    std::vector<std::vector<int>> miembros;
    for (int i = 0; i < static_cast<int>(ciclistas_.size()); ++i) {
        const CCiclistaSimulado& c = ciclistas_[static_cast<std::size_t>(i)];
        if (c.retirado)
            continue;
        const auto it = std::find(equipos.begin(), equipos.end(), c.equipo);
        if (it == equipos.end()) {
            equipos.push_back(c.equipo);
            miembros.push_back({i});
        } else {
            miembros[static_cast<std::size_t>(it - equipos.begin())].push_back(i);
        }
    }
    // A team with no leader or several has every leader demoted to RS_LLANO and one chosen afresh;
    // a demoted leader may then make a second RS_LLANO, which the pass below resolves.
    for (const std::vector<int>& equipo : miembros) {
        int lideres = 0;
        for (int i : equipo)
            lideres += ciclistas_[static_cast<std::size_t>(i)].rol == RS_LIDER;
        if (lideres != 1) {
            for (int i : equipo)
                if (ciclistas_[static_cast<std::size_t>(i)].rol == RS_LIDER)
                    ciclistas_[static_cast<std::size_t>(i)].rol = RS_LLANO;
            elegirRol(equipo, RS_LIDER);
        }
        // Each specialist role held by several riders goes back to RS_GREG for all of them and is
        // offered to one. The order matters: a rider given the mountain role is no longer RS_GREG,
        // so he cannot also take the flat one.
        for (int rol : {RS_MONTANIA, RS_LLANO, RS_SPRINTER}) {
            int conRol = 0;
            for (int i : equipo)
                conRol += ciclistas_[static_cast<std::size_t>(i)].rol == rol;
            if (conRol > 1) {
                for (int i : equipo)
                    if (ciclistas_[static_cast<std::size_t>(i)].rol == rol)
                        ciclistas_[static_cast<std::size_t>(i)].rol = RS_GREG;
                elegirRol(equipo, rol);
            }
        }
    }
}

void CModoResultado::elegirRol(const std::vector<int>& equipo, int rol)
{
    const CInterfazContextoCarrera& k = *contexto_;
    const int etapa = k.getEtapaActual();
    const int n = k.numCiclistas();
    int elegido = -1;
    long long mejor = -1;
    for (int i : equipo) {
        const CCiclistaSimulado& c = ciclistas_[static_cast<std::size_t>(i)];
        long long puntos = -1;
        if (rol == RS_LIDER) {
            puntos = c.valorLider;
            // From kEtapaLiderPorGeneral on, the overall placing adds up to 100: with 150 riders,
            // place 0 adds 100 and place 75 adds 50.
            if (etapa >= kEtapaLiderPorGeneral && n > 0)
                puntos += (static_cast<long long>(n) - k.getPuestoGeneral(c.id)) * 100 / n;
        } else if ((c.rol == RS_GREG || c.rol == RS_LIBRE) && etapa > 0) {
            int puesto = -1, puntosClasificacion = -1, valor = 0, minimo = 0;
            if (rol == RS_MONTANIA) {
                puesto = k.getPuestoMontana(c.id);
                puntosClasificacion = k.getPuntosMontana(c.id);
                valor = c.valorMontana;
                minimo = kPuntosMontanaMinimos;
            } else if (rol == RS_LLANO) {
                puesto = k.getPuestoSprints(c.id);
                puntosClasificacion = k.getPuntosSprints(c.id);
                valor = c.valorLlano;
                minimo = kPuntosSprintsMinimos;
            } else {
                puesto = k.getPuestoRegularidad(c.id);
                puntosClasificacion = k.getPuntosRegularidad(c.id);
                valor = c.valorSprint;
                minimo = kPuntosRegularidadMinimos;
            }
            // Only the top ten with more than the minimum points qualify; place 2 adds (10 - 2) *
            // 10 = 80 to the score.
            if (puesto < kPuestosClasificacion && puntosClasificacion > minimo)
                puntos = static_cast<long long>(valor) + (kPuestosClasificacion - static_cast<long long>(puesto)) * 10;
        }
        // Strict comparison: on a tie the earlier team member keeps the role.
        if (puntos > mejor) {
            mejor = puntos;
            elegido = i;
        }
    }
    if (elegido >= 0)
        ciclistas_[static_cast<std::size_t>(elegido)].rol = rol;
}

const CResultadoEtapa* CModoResultado::simular()
{
    if (!preparado_)
        return nullptr;
    if (!resultado_) {
        if (contexto_->getTipoEtapa() == static_cast<int>(TipoEtapa::CONTRARRELOJ))
            resolverCrono();
        else
            resolverEtapa();
        // normalizarRoles skips riders retired during the stage, so a team whose leader retired
        // gets a new one before the result is built. The result keeps pointers into tramos_ and
        // ciclistas_.
        normalizarRoles();
        resultado_ = std::make_unique<CResultadoEtapaSimulada>(contexto_, &tramos_, &ciclistas_);
    }
    return resultado_.get();
}

float CModoResultado::sortearRitmo(float base, float variabilidad)
{
    return static_cast<float>(base + getAleatorioSimulador().normal() * variabilidad);
}

long long CModoResultado::recorrerTramo(int i, float ritmo)
{
    const CTramoSimulado& t = tramos_[static_cast<std::size_t>(i)];
    long long segundos = 0;
    // The approach is ridden at level 0 before the event itself; its time uses the exact distance,
    // its energy loss whole kilometres.
    if (t.metrosAproximacion > 0) {
        const long long aproximacion = segundosTramo(t.metrosAproximacion / 1000.0, 0, p_);
        gastarEnergia(0, aproximacion, t.metrosAproximacion / 1000, t.kmHastaMetaAproximacion, ritmo);
        segundos += aproximacion;
    }
    const long long propio = segundosTramo(std::max(0, t.km), t.nivel, p_);
    gastarEnergia(t.nivel, propio, t.km, t.kmHastaMeta, ritmo);
    return segundos + propio;
}

void CModoResultado::gastarEnergia(int nivel, long long segundos, int km, int kmHastaMeta, float ritmo)
{
    for (CCiclistaSimulado& c : ciclistas_) {
        if (c.retirado)
            continue;
        // Level 1 and up uses the climbing factor, 0 the flat one, negative levels the descending
        // one.
        const float factor = nivel >= 1 ? c.factorSubida : (nivel == 0 ? c.factorLlano : c.factorDescenso);
        const double x = static_cast<double>(ritmo) * factor;
        // Drain is carga(pace * factor) per hundred seconds, scaled: at x = 1 a 600 s segment
        // costs 70 * 0.01 * 600 = 420 times escalaGastoEnergia.
        c.energia = static_cast<float>(c.energia - carga(x) * 0.01 * static_cast<double>(segundos) * p_.escalaGastoEnergia);
        if (!(c.energia <= p_.energiaMinima))
            continue;
        c.energia = p_.energiaMinima;
        // A rider at the floor draws siguiente() % (experiencia + combatividad), or 0 when that
        // sum is not positive. A draw above kmHastaMeta retires him at once; otherwise he pays in
        // form.
        const long long rango = static_cast<long long>(c.experiencia) + c.combatividad;
        const long long sorteo = rango > 0 ? getUniformeModoResultado().siguiente() % rango : 0;
        if (sorteo <= kmHastaMeta) {
            // He stays in while form is above 0 and the total loss is within maximaPerdidaForma.
            // Otherwise form is set to formaInicial - maximaPerdidaForma, not below 0, and he
            // retires.
            c.forma = std::max(0.0f, c.forma - static_cast<float>(km) * p_.perdidaFormaXKm);
            if (c.forma > 0.0f && c.formaInicial - c.forma <= static_cast<float>(p_.maximaPerdidaForma))
                continue;
            c.forma = std::max(0.0f, static_cast<float>(static_cast<long long>(c.formaInicial) - p_.maximaPerdidaForma));
        }
        c.retirado = true;
    }
}
