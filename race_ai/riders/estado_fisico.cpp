#include "race_ai/riders/estado_fisico.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "race_ai/spine/aleatorio_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/comportamiento.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_ai/commentary/mensajeria.h"
#include "race_ai/referee/vigilante_etapa.h"

namespace {
constexpr const char* CLAVE_ENERGIA_X_TICK = "fc_energia_x_tick";
constexpr const char* CLAVE_ENERGIA_POCA = "fc_energia_poca";
constexpr const char* CLAVE_ENERGIA_MINIMA = "fc_energia_minima";
constexpr const char* CLAVE_CANSANCIO_CANSADO = "fc_cansancio_cansado";
constexpr const char* CLAVE_CANSANCIO_EXTENUACION = "fc_cansancio_extenuacion";
constexpr const char* CLAVE_DELTA_ESFUERZO = "fc_delta_esfuerzo";
constexpr const char* CLAVE_ESFUERZO_EXTENUACION = "fc_esfuerzo_extenuacion";
constexpr const char* CLAVE_ESFUERZO_ALTO = "fc_esfuerzo_alto";
constexpr const char* CLAVE_UMBRAL_ANAEROBICO = "fc_umbral_anaerobico";
constexpr const char* CLAVE_G_MAX = "fc_g_max";
constexpr const char* CLAVE_G_NORMAL = "fc_g_normal";
constexpr const char* CLAVE_MAXIMO_GASTO_FORMA = "fc_maximo_gasto_forma";
constexpr const char* CLAVE_KM_LLEGAR_SIEMPRE = "fc_km_meta_llegar_siempre";
constexpr const char* CLAVE_FORMA_DIV_BONUS = "fc_forma_div_bonus";
constexpr const char* CLAVE_MAX_ESF_OBJ_EXTENUADO = "fc_max_esf_obj_extenuado";
constexpr const char* CLAVE_MIN_ESF_OBJ_EXTENUADO = "fc_min_esf_obj_extenuado";
constexpr const char* CLAVE_EXTENUADO_DIV_BONUS = "fc_extenuado_div_bonus";
constexpr const char* CLAVE_ATAQUE_PROB_BASE = "fc_ataque_prob_base";
constexpr const char* CLAVE_ATAQUE_DIV_BONUS = "fc_ataque_div_bonus";
constexpr const char* CLAVE_VIGILAR_DIF_BASE = "fc_vigilar_dif_base";
constexpr const char* CLAVE_VIGILAR_DIV_BONUS = "fc_vigilar_div_bonus";
constexpr const char* CLAVE_CORTE_DIV_BONUS = "fc_corte_div_bonus";
constexpr const char* CLAVE_N_RACIONES_MAX = "fc_n_raciones_max";
constexpr const char* CLAVE_N_RACIONES_INICIAL = "fc_n_raciones_inicial";
constexpr const char* CLAVE_TIEMPO_ABSORCION = "fc_tiempo_absorcion";
constexpr const char* CLAVE_TIEMPO_RECUPERACION = "fc_tiempo_recuperacion";
constexpr const char* CLAVE_ENERGIA_RECUPERADA = "fc_energia_recuperada";
constexpr const char* kClavesEsfuerzo[] = {"p_esfuerzo_1", "p_esfuerzo_2", "p_esfuerzo_3"};
constexpr const char* CLAVE_C0 = "fc_forma_base";
constexpr const char* kClavesEsfLlano[] = {"fc_esf_llano_c1", "fc_esf_llano_c2", "fc_esf_llano_c3", "fc_esf_llano_c4"};
constexpr const char* kClavesEsfSubida[] = {
    "fc_esf_subida_c1", "fc_esf_subida_c2", "fc_esf_subida_c3", "fc_esf_subida_c4"};
constexpr const char* CLAVE_C5 = "fc_energia_divisor";
constexpr const char* CLAVE_C6 = "fc_energia_base";
constexpr const char* CLAVE_C7 = "fc_vel_llano_c7";
constexpr const char* CLAVE_C8 = "fc_vel_llano_c8";
constexpr const char* CLAVE_C9 = "fc_vel_subida_c9";
constexpr const char* CLAVE_C10 = "fc_vel_subida_c10";
constexpr const char* CLAVE_FACTOR_A = "fc_factor_subida_pendiente";
constexpr const char* CLAVE_FACTOR_B = "fc_factor_subida_base";
constexpr const char* CLAVE_FACTOR_D = "fc_factor_subida_tope";
constexpr const char* CLAVE_FACTOR_K = "fc_factor_caida_base";
constexpr const char* CLAVE_FACTOR_F = "fc_factor_caida_mult";
constexpr const char* CLAVE_ESFUERZO_CONTROL = "rr_esfuerzo_control";
constexpr const char* CLAVE_HUECO_MAXIMO = "rr_hueco_maximo";
constexpr const char* CLAVE_HUECO_POR_KM = "rr_hueco_por_km";
constexpr const char* CLAVE_KM_CAZA = "rr_km_caza";
constexpr const char* CLAVE_CICLISTAS_CONTROL = "rr_ciclistas_control";
constexpr const char* CLAVE_HUECO_SIN_MEDIR = "rr_hueco_sin_medir";
constexpr const char* CLAVE_CONTROL_SUBIDA_FINAL = "rr_control_subida_final";
constexpr const char* CLAVE_KM_CAZA_SUBIDA_FINAL = "rr_km_caza_subida_final";
constexpr const char* CLAVE_ESPERA_SUBIDA_FINAL = "rr_espera_subida_final";
constexpr const char* CLAVE_PUERTO_META_CERCA = "rr_puerto_meta_cerca";
constexpr const char* CLAVE_PUESTOS_AMENAZA = "rr_puestos_amenaza";
constexpr const char* CLAVE_MARGEN_AMENAZA = "rr_margen_amenaza";
constexpr const char* CLAVE_GREGARIOS_AMENAZA = "rr_gregarios_amenaza";
constexpr const char* CLAVE_DOSIFICAR_SEGUNDOS = "fc_dosificar_segundos";
constexpr const char* CLAVE_DOSIFICAR_DELANTE = "fc_dosificar_delante";
constexpr const char* CLAVE_DOSIFICAR_KMH = "fc_dosificar_kmh";
constexpr const char* CLAVE_DOSIFICAR_RESERVA = "fc_dosificar_reserva";
constexpr const char* CLAVE_DOSIFICAR_MINIMO = "fc_dosificar_minimo";
constexpr const char* CLAVE_DOSIFICAR_GENERAL = "fc_dosificar_general";
constexpr const char* CLAVE_DOSIFICAR_UN_DIA = "fc_dosificar_un_dia";
constexpr const char* CLAVE_DOSIFICAR_BAJADA = "fc_dosificar_bajada";
constexpr const char* CLAVE_DOSIFICAR_BAJADA_ETAPAS = "fc_dosificar_bajada_etapas";
constexpr const char* CLAVE_SUBIDA_VUELTA_LARGA = "fc_subida_vuelta_larga";
constexpr const char* CLAVE_SUBIDA_VUELTA_ETAPAS = "fc_subida_vuelta_etapas";
constexpr const char* CLAVE_CRONO_VUELTA_LARGA = "fc_crono_vuelta_larga";
constexpr const char* CLAVE_PENDIENTE_EMPINADA = "fc_pendiente_empinada";
constexpr const char* CLAVE_PENDIENTE_SIN_ABRIGO = "fc_pendiente_sin_abrigo";

// Profile slots.
enum {
    P_SUBIDA = 0,
    P_R3 = 1,
    P_ENERGIA = 2,
    P_R3B = 3,
    P_LLANO = 4,
    P_SPRINT = 5,
    P_R6 = 6,
    P_FIABILIDAD = 7,
    P_DESCENSO = 8,
    P_FORMA = 9,
    P_R7 = 10,
    P_R8 = 11
};
enum { F_SUBIDA = 0, F_LLANO, F_DESCENSO, F_R3, F_SPRINT, F_FORMA };

constexpr int PENDIENTE_FUERTE = 4; // climbs and descents beyond this use the pure climb/descent factor
constexpr float ESFUERZO_MAXIMO_BAJADA = 72.0f;
constexpr float ABRIGO_PELOTON = 1.1f;
constexpr float RATING_VUELTA_PIVOTE = 80.0f; // the climb rating whose factor a long stage race leaves as it is
constexpr float ABRIGO_ESCAPADOS = 1.2f;
constexpr float KM_POR_PUNTO = 0.0005f;
constexpr float METROS_POR_PUNTO = 0.5f;
constexpr float TICKS_POR_HORA = 36000.0f;
constexpr float MINIMO_DIVISOR = 1e-3f; // divisors from tuning values or energy never reach 0

int clamp100(int v)
{
    return std::clamp(v, 0, 100);
}
float divisor(float d)
{
    return std::max(d, MINIMO_DIVISOR);
}
} // namespace

int truncarSaturado(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

void TAjustesFisicos::leer(const CInitFile& f)
{
    energiaPorTick = f.getFloat(CLAVE_ENERGIA_X_TICK);
    energiaPoca = f.getFloat(CLAVE_ENERGIA_POCA);
    energiaMinima = f.getFloat(CLAVE_ENERGIA_MINIMA);
    cansancioCansado = f.getFloat(CLAVE_CANSANCIO_CANSADO);
    cansancioExtenuacion = f.getFloat(CLAVE_CANSANCIO_EXTENUACION);
    deltaEsfuerzo = f.getFloat(CLAVE_DELTA_ESFUERZO);
    esfuerzoExtenuacion = f.getFloat(CLAVE_ESFUERZO_EXTENUACION);
    esfuerzoAlto = f.getFloat(CLAVE_ESFUERZO_ALTO);
    umbralAnaerobico = f.getFloat(CLAVE_UMBRAL_ANAEROBICO);
    gMax = f.getFloat(CLAVE_G_MAX) * 1000.0f;
    gNormal = f.getFloat(CLAVE_G_NORMAL) * 1000.0f;
    maximoGastoForma = f.getInt(CLAVE_MAXIMO_GASTO_FORMA);
    kmMetaLlegarSiempre = f.getInt(CLAVE_KM_LLEGAR_SIEMPRE);
    formaDivBonus = f.getFloat(CLAVE_FORMA_DIV_BONUS);
    maxEsfObjExtenuado = f.getFloat(CLAVE_MAX_ESF_OBJ_EXTENUADO);
    minEsfObjExtenuado = f.getFloat(CLAVE_MIN_ESF_OBJ_EXTENUADO);
    extenuadoDivBonus = f.getFloat(CLAVE_EXTENUADO_DIV_BONUS);
    ataqueProbBase = f.getFloat(CLAVE_ATAQUE_PROB_BASE);
    ataqueDivBonus = f.getFloat(CLAVE_ATAQUE_DIV_BONUS);
    vigilarDifBase = f.getFloat(CLAVE_VIGILAR_DIF_BASE);
    vigilarDivBonus = f.getFloat(CLAVE_VIGILAR_DIV_BONUS);
    corteDivBonus = f.getFloat(CLAVE_CORTE_DIV_BONUS);
    nRacionesMax = f.getInt(CLAVE_N_RACIONES_MAX);
    nRacionesInicial = f.getInt(CLAVE_N_RACIONES_INICIAL);
    tiempoAbsorcion = f.getInt(CLAVE_TIEMPO_ABSORCION);
    tiempoRecuperacion = f.getInt(CLAVE_TIEMPO_RECUPERACION);
    energiaRecuperada = f.getFloat(CLAVE_ENERGIA_RECUPERADA) * 1000.0f;
    for (size_t i = 0; i < pEsfuerzo.size(); ++i)
        pEsfuerzo[i] = f.getFloat(kClavesEsfuerzo[i]);
    c0 = f.getFloat(CLAVE_C0);
    for (size_t i = 0; i < 4; ++i) {
        esfLlano[i] = f.getFloat(kClavesEsfLlano[i]);
        esfSubida[i] = f.getFloat(kClavesEsfSubida[i]);
    }
    c5 = f.getFloat(CLAVE_C5);
    c6 = f.getFloat(CLAVE_C6);
    c7 = f.getFloat(CLAVE_C7);
    c8 = f.getFloat(CLAVE_C8);
    c9 = f.getFloat(CLAVE_C9);
    c10 = f.getFloat(CLAVE_C10);
    factorA = f.getFloat(CLAVE_FACTOR_A);
    factorB = f.getFloat(CLAVE_FACTOR_B);
    factorD = f.getFloat(CLAVE_FACTOR_D);
    factorK = f.getFloat(CLAVE_FACTOR_K);
    factorF = f.getFloat(CLAVE_FACTOR_F);
    esfuerzoControl = f.getFloat(CLAVE_ESFUERZO_CONTROL);
    huecoMaximo = f.getInt(CLAVE_HUECO_MAXIMO);
    huecoPorKm = f.getInt(CLAVE_HUECO_POR_KM);
    kmCaza = f.getFloat(CLAVE_KM_CAZA);
    ciclistasControl = f.getInt(CLAVE_CICLISTAS_CONTROL);
    huecoSinMedir = f.getInt(CLAVE_HUECO_SIN_MEDIR);
    kmControlSubidaFinal = f.getFloat(CLAVE_CONTROL_SUBIDA_FINAL);
    kmCazaSubidaFinal = f.getFloat(CLAVE_KM_CAZA_SUBIDA_FINAL);
    esperaSubidaFinal = f.getInt(CLAVE_ESPERA_SUBIDA_FINAL);
    puertoMetaCerca = f.getInt(CLAVE_PUERTO_META_CERCA);
    puestosAmenaza = f.getInt(CLAVE_PUESTOS_AMENAZA);
    margenAmenaza = f.getInt(CLAVE_MARGEN_AMENAZA);
    gregariosAmenaza = f.getInt(CLAVE_GREGARIOS_AMENAZA);
    dosificarSegundos = f.getFloat(CLAVE_DOSIFICAR_SEGUNDOS);
    dosificarDelante = f.getInt(CLAVE_DOSIFICAR_DELANTE);
    dosificarKmh = f.getFloat(CLAVE_DOSIFICAR_KMH);
    dosificarReserva = f.getFloat(CLAVE_DOSIFICAR_RESERVA);
    dosificarMinimo = f.getFloat(CLAVE_DOSIFICAR_MINIMO);
    dosificarGeneral = f.getInt(CLAVE_DOSIFICAR_GENERAL);
    dosificarUnDia = f.getInt(CLAVE_DOSIFICAR_UN_DIA);
    dosificarBajada = f.getFloat(CLAVE_DOSIFICAR_BAJADA);
    dosificarBajadaEtapas = f.getInt(CLAVE_DOSIFICAR_BAJADA_ETAPAS);
    subidaVueltaLarga = f.getFloat(CLAVE_SUBIDA_VUELTA_LARGA);
    subidaVueltaEtapas = f.getInt(CLAVE_SUBIDA_VUELTA_ETAPAS);
    cronoVueltaLarga = f.getFloat(CLAVE_CRONO_VUELTA_LARGA);
    pendienteEmpinada = f.getFloat(CLAVE_PENDIENTE_EMPINADA);
    pendienteSinAbrigo = f.getFloat(CLAVE_PENDIENTE_SIN_ABRIGO);
}

CEstadoFisico::CEstadoFisico(
    CCiclista* c, const TPerfilFisico& p, const CInitFile* fichero, bool contrarreloj, int etapasCarrera)
    : ciclista(c)
{
    const CEstadoCarrera* carrera = CEstadoCarrera::getInstanciaActual();
    if (!fichero && carrera) {
        fichero = carrera->getFichero();
        const CInterfazContextoCarrera* contexto = carrera->getContexto();
        contrarreloj = contexto && contexto->getTipoEtapa() == 2;
        etapasCarrera = contexto ? contexto->numEtapas() : 1;
    }
    if (fichero)
        aj_.leer(*fichero);

    energia = std::max(static_cast<float>(p[P_ENERGIA]) * 1000.0f, aj_.energiaMinima);
    // Reliability is a percentage; the bad-day modulus below stays positive with it.
    const int fiable = std::clamp(p[P_FIABILIDAD], 0, 100);
    const int bonus = truncarSaturado((static_cast<double>(p[P_FORMA]) - aj_.c0) / divisor(aj_.formaDivBonus));
    // Bad day: q x 0.5 > u x q x q, i.e. u < 0.5 / q (half of all days at reliability 10, 1 in 20 at 100).
    const float q = static_cast<float>(fiable) * 0.1f;
    const float u = static_cast<float>(aleatorioIA().siguiente()) * ESCALA_ALEATORIO_IA;
    int h = 0;
    if (q * 0.5f > u * q * q) {
        malDia = true;
        const int modulo = std::max(1, 1 - truncarSaturado(q - 10.0f));
        h = aleatorioIA().siguiente() % modulo + 5;
    }
    r0 = clamp100(p[P_SUBIDA] - h + bonus);
    r1 = clamp100(p[P_LLANO] - h + bonus);
    r2 = clamp100(p[P_DESCENSO] - h + bonus);
    r3 = clamp100(p[P_R3]);
    r4 = clamp100(p[P_SPRINT] + ((bonus - h) >> 1));
    r6 = clamp100(p[P_R6] - h + bonus);
    r7 = clamp100(p[P_R7] - h + bonus);
    r3b = clamp100(p[P_R3B] - h + bonus);
    r8 = clamp100(p[P_R8] - h + bonus);
    forma = p[P_FORMA];
    fiabilidad = p[P_FIABILIDAD];
    calcularFactores(contrarreloj, etapasCarrera);
    global = ((12 * r0 + 8 * r1 + 2 * r3 + r4 + r2 + r6 + r7 + fiabilidad) >> 5) + 12;
}

void CEstadoFisico::calcularFactores(bool contrarreloj, int etapasCarrera)
{
    contrarreloj_ = contrarreloj;
    bajaDosificado_ = etapasCarrera >= aj_.dosificarBajadaEtapas;
    unDia_ = etapasCarrera < 2;
    const int valores[6] = {r0, r1, r2, r3, r4, forma};
    for (size_t i = 0; i < 6; ++i) {
        const float r = static_cast<float>(valores[i]);
        fa[i] = r * 0.0030003f + 0.85f;
        fb[i] = contrarreloj ? 1.15f - r * 0.01f * 0.3f : aj_.factorK - r * 0.0030003f * aj_.factorF;
    }
    // Three weeks against the clock are ridden by a field as picked as its climbers: the time-trial rating spreads
    // them less than a one-day field's, as the climbs do.
    if (contrarreloj && etapasCarrera >= aj_.subidaVueltaEtapas)
        fb[F_R3] += (static_cast<float>(r3) - RATING_VUELTA_PIVOTE) * 0.003f * (1.0f - aj_.cronoVueltaLarga);
    if (!contrarreloj) {
        fa[F_SUBIDA] = static_cast<float>(r0) * aj_.factorA + aj_.factorB;
        fb[F_SUBIDA] = aj_.factorD - static_cast<float>(r0) * aj_.factorA;
        // Three weeks of climbs are raced by a field that came for them: the climbers' differences on each climb are
        // narrower than a one-day field's, the best climbers' own speed as it is.
        if (etapasCarrera >= aj_.subidaVueltaEtapas)
            fb[F_SUBIDA] += (static_cast<float>(r0) - RATING_VUELTA_PIVOTE) * aj_.factorA * (1.0f - aj_.subidaVueltaLarga);
    }
}

float CEstadoFisico::factorTerreno(int g) const
{
    // Against the clock the time-trial rating is what rides the flat: with the flat rating a time trial would be
    // won by the best rouleurs whatever their time-trial rating.
    const float llano = fb[contrarreloj_ ? F_R3 : F_LLANO];
    if (g > PENDIENTE_FUERTE) {
        // Going up, the work is the height gained: on a steeper climb the same speed asks for more.
        const float pendiente = static_cast<float>(g);
        return pendiente > aj_.pendienteEmpinada ? fb[F_SUBIDA] * pendiente / aj_.pendienteEmpinada : fb[F_SUBIDA];
    }
    if (g > 0)
        return std::sqrt(fb[F_SUBIDA] * llano);
    if (g == 0)
        return llano;
    if (g >= -PENDIENTE_FUERTE)
        return std::sqrt(fb[F_DESCENSO] * llano);
    return fb[F_DESCENSO];
}

int CEstadoFisico::pendienteActual() const
{
    const CEstadoCarrera* carrera = CEstadoCarrera::getInstanciaActual();
    if (!carrera || !ciclista || !carrera->getTabla().valido(ciclista->gpos.segmento))
        return 0;
    return truncarSaturado(carrera->getTabla().tramo(ciclista->gpos.segmento).pendiente);
}

TEntornoFisico CEstadoFisico::entorno() const
{
    TEntornoFisico e;
    e.pendiente = pendienteActual();
    CEstadoCarrera* carrera = CEstadoCarrera::getInstanciaActual();
    e.tick = carrera ? carrera->getTick() : ultimoTick;
    if (!ciclista)
        return e;
    if (const IComp* comp = ciclista->cerebro.getComportamiento())
        e.abrigo = comp->getEsfuerzo(e.pendiente >= PENDIENTE_FUERTE);
    if (!carrera)
        return e;
    e.mensajeria = carrera->getMensajeria();
    if (const CGrupo* g = ciclista->grupo) {
        e.velocidadGrupo = g->velocidad();
        const CTablaRecorrido& t = carrera->getTabla();
        e.kmRestantes = truncarSaturado(static_cast<float>(t.totalPuntos() - t.puntoAbsoluto(g->POS)) * KM_POR_PUNTO);
        // Where he stands in the race counts only on a road with climbs, the one that takes riders to the floor,
        // whatever kind of stage it is told to be.
        const CVigilanteEtapa* vigilante = carrera->getVigilante();
        if (!vigilante || !vigilante->tienePuertos())
            return e;
        // A one-day race has no next stage to save for: over small climbs a rider far back rides on with his group
        // (a long flat race paced at a mountain gruppetto's speed lost whole bunches by an hour); only a mountain road
        // takes him to the floor before the line.
        if (unDia_ && aj_.dosificarUnDia != 0 && !vigilante->tienePuertoDeMontana())
            return e;
        // The groups run from the rearmost to the leading one.
        bool lider = true;
        const auto& grupos = carrera->getGroupManager().descriptores();
        for (auto it = grupos.rbegin(); it != grupos.rend(); ++it) {
            const CGrupo* delante = it->grupo.get();
            if (delante == g)
                break;
            if (!delante || delante->numMiembros() == 0)
                continue;
            if (lider) {
                const float metros =
                    static_cast<float>(t.puntoAbsoluto(delante->POS) - t.puntoAbsoluto(g->POS)) * METROS_POR_PUNTO;
                e.segundosTrasCabeza = std::max(0.0f, metros) / std::max(g->velocidad() / 3.6f, 1.0f);
                lider = false;
            }
            e.ciclistasDelante += delante->numMiembros();
        }
        // His place overall is looked up only where it can change his pace: far back, with a standing to defend.
        if (aj_.dosificarGeneral > 0 && e.segundosTrasCabeza > aj_.dosificarSegundos &&
            e.ciclistasDelante >= aj_.dosificarDelante)
            if (const CInterfazContextoCarrera* ctx = carrera->getContexto())
                e.puestoGeneral = ctx->getPuestoGeneral(ciclista->id);
    }
    return e;
}

namespace {
// Held to a climbing group's pace beyond his best, a rider pays for the difference: a weak climber taken up a steep
// climb at the climbers' speed tires faster than the climbers who set it, not at the same rate as everyone at 100.
constexpr float SOBREESFUERZO_TOPE = 1.5f;
float sobreesfuerzoSubida(int pendiente, float esfuerzo, float pedido)
{
    if (pendiente < PENDIENTE_FUERTE || esfuerzo < 100.0f || pedido <= 100.0f)
        return 1.0f;
    return std::min(pedido * 0.01f, SOBREESFUERZO_TOPE);
}
} // namespace

float CEstadoFisico::esfuerzoRequerido(const TEntornoFisico& e) const
{
    return std::min(esfuerzoPedido(e), 100.0f);
}

float CEstadoFisico::esfuerzoPedido(const TEntornoFisico& e) const
{
    const auto& c = e.pendiente < PENDIENTE_FUERTE ? aj_.esfLlano : aj_.esfSubida;
    const float v = e.abrigo * e.velocidadGrupo * factorTerreno(e.pendiente);
    // Past the formula's top speed the root would be of a negative number: that speed asks for everything.
    const float raiz = std::sqrt(std::max(0.0f, v * c[0] + c[1]));
    const float base = (raiz - c[2]) / (c[3] != 0.0f ? c[3] : 1.0f);
    return base * base / divisor(energia / aj_.c5 + aj_.c6);
}

void CEstadoFisico::actualizar()
{
    if (activo)
        actualizar(entorno());
}

void CEstadoFisico::actualizar(const TEntornoFisico& e)
{
    if (!activo)
        return;
    const int t = std::max(0, e.tick - ultimoTick);
    const float tf = static_cast<float>(t);
    ultimoTick = e.tick;
    const int numero = ciclista ? ciclista->numero : -1;
    auto publicar = [&](int tipo) {
        if (e.mensajeria)
            e.mensajeria->publicar(tipo, numero);
    };

    // 1-2. Effort follows what the speed asks for, a bounded step at a time.
    const float pedido = esfuerzoPedido(e);
    float requerido = std::min(pedido, 100.0f);
    // Down a steep descent the road carries a group at its speed: in a three-week race, where the energy he saves
    // is the next days', a rider pacing himself far back freewheels in its wheels at no more than his paced effort
    // instead of pedalling the descent's speed as if it were the flat's.
    if (bajaDosificado_ && esfuerzoDosificado < ESFUERZO_TOPE &&
        static_cast<float>(-e.pendiente) >= aj_.dosificarBajada)
        requerido = std::min(requerido, esfuerzoDosificado);
    if (esfuerzo < requerido)
        esfuerzo = std::min(requerido, esfuerzo + aj_.deltaEsfuerzo);
    else
        esfuerzo = std::max(requerido, esfuerzo - aj_.deltaEsfuerzo);

    // 3. Energy.
    energia -= tf * aj_.energiaPorTick * esfuerzo * 0.01f * (cansancio / divisor(energia) + 1.0f);

    // 4. Energy state; the floor keeps energy positive, so the ratios below never divide by 0.
    if (estadoEnergia == 2) {
        energia = aj_.energiaMinima;
        comprobarAgotado(e);
    } else if (energia <= aj_.energiaMinima) {
        energia = aj_.energiaMinima;
        estadoEnergia = 2;
        publicar(STATE_ENERGY_MINIMAL);
    } else if (energia <= aj_.energiaPoca) {
        if (estadoEnergia == 0) {
            estadoEnergia = 1;
            publicar(STATE_ENERGY_LOW);
        }
    } else {
        estadoEnergia = 0;
    }

    // 5. Fatigue.
    const float U = aj_.umbralAnaerobico, A = aj_.esfuerzoAlto, N = ESFUERZO_NORMAL;
    if (esfuerzo >= U)
        cansancio += ((aj_.gMax - aj_.gNormal) * (esfuerzo - U) / divisor(100.0f - U) * fb[F_SPRINT] + aj_.gNormal) *
                     fb[F_FORMA] * tf * sobreesfuerzoSubida(e.pendiente, esfuerzo, pedido);
    else if (esfuerzo >= A)
        cansancio += (esfuerzo - A) * aj_.gNormal / divisor(U - A) * fb[F_FORMA] * tf;
    else
        cansancio -= (1.0f - (esfuerzo - N) / divisor(A - N)) * aj_.gNormal * tf;
    cansancio = std::clamp(cansancio, 0.0f, energia);

    // 6. Ceiling and fatigue state.
    const float ratio = cansancio / divisor(energia);
    const float K = divisor(aj_.cansancioCansado);
    if (ratio > K) {
        const float f = static_cast<float>(forma) * 0.01f;
        const float final = (1.0f - f) * aj_.minEsfObjExtenuado + aj_.maxEsfObjExtenuado * f;
        const int techo = truncarSaturado(ESFUERZO_TOPE - (100.0f - final) * (ratio - K) / K +
                                          static_cast<float>(r6) / divisor(aj_.extenuadoDivBonus));
        esfuerzoMaximo = static_cast<float>(std::clamp(techo, 0, static_cast<int>(ESFUERZO_TOPE)));
        if (esfuerzoObjetivo > esfuerzoMaximo) {
            esfuerzoObjetivo = esfuerzoMaximo;
            if (static_cast<int>(esfuerzoMaximo) % 10 == 0)
                publicar(REACTION_EXTENUATION_LOWERING_TARGET_EFFORT);
        }
    } else {
        esfuerzoMaximo = ESFUERZO_TOPE;
    }
    if (aj_.cansancioExtenuacion * energia <= cansancio) {
        if (estadoCansancio != 2)
            publicar(STATE_TIRED_EXTENUATED);
        estadoCansancio = 2;
    } else if (aj_.cansancioCansado * energia <= cansancio) {
        if (estadoCansancio == 0)
            publicar(STATE_TIRED_SUFFERING);
        estadoCansancio = 1;
    } else {
        estadoCansancio = 0;
    }

    dosificar(e);

    // 8. Rations: absorbed first, then given back over the recovery time.
    if (tiempoAbsorcion > 0) {
        tiempoAbsorcion -= t;
    } else if (tiempoRecuperacion > 0) {
        const float ganancia = tf * energiaPorTick;
        energia += ganancia;
        cansancio = std::max(0.0f, cansancio - ganancia);
        tiempoRecuperacion = std::max(0, tiempoRecuperacion - t);
    }
}

// Minutes behind the race's head with a score of riders ahead on the road (the race says where he stands on a
// road with climbs only), a rider has nothing left to ride for but the finish and, as a real gruppetto does, rides to
// reach it: the pace he offers his group is one his energy above the floor and a reserve pays for at that effort to
// the line (at a gruppetto's speed), instead of riding himself to the floor and abandoning far from it. Against the
// clock every rider rides his own race.
void CEstadoFisico::dosificar(const TEntornoFisico& e)
{
    // A rider high overall still rides for his place, however far back: he is not a gruppetto rider.
    const bool defiendePuesto = e.puestoGeneral >= 0 && e.puestoGeneral < aj_.dosificarGeneral;
    if (contrarreloj_ || e.segundosTrasCabeza <= aj_.dosificarSegundos || e.ciclistasDelante < aj_.dosificarDelante ||
        defiendePuesto) {
        esfuerzoDosificado = ESFUERZO_TOPE;
        return;
    }
    const float ticks = std::max(1.0f, static_cast<float>(e.kmRestantes) / divisor(aj_.dosificarKmh) * TICKS_POR_HORA);
    // Step 3's spending, per effort point, to the finish.
    const float gastoPorPunto = ticks * aj_.energiaPorTick * 0.01f * (cansancio / divisor(energia) + 1.0f);
    const float disponible = energia - aj_.energiaMinima - aj_.dosificarReserva;
    esfuerzoDosificado =
        std::clamp(disponible / divisor(gastoPorPunto), std::min(aj_.dosificarMinimo, ESFUERZO_TOPE), ESFUERZO_TOPE);
}

void CEstadoFisico::comprobarAgotado(const TEntornoFisico& e)
{
    if (abandonoDecidido)
        return;
    const int km = e.kmRestantes;
    if (ultimoKm < 0)
        ultimoKm = km + 1;
    if (km == ultimoKm)
        return;
    if (km > aj_.kmMetaLlegarSiempre) {
        const bool sigue = formaGastada < aj_.maximoGastoForma && tiradaMod(r6 + r7) > km;
        if (!sigue) {
            if (ciclista)
                ciclista->cerebro.getReacciones().abandonar();
            abandonoDecidido = true;
            return;
        }
    }
    if (forma > 0) {
        --forma;
        ++formaGastada;
        const float f = static_cast<float>(forma);
        fa[F_FORMA] = f * 0.0030003f + 0.85f;
        fb[F_FORMA] = aj_.factorK - f * 0.0030003f * aj_.factorF;
    }
    ultimoKm = km;
}

int CEstadoFisico::comer()
{
    if (raciones < 1)
        return 0;
    tiempoAbsorcion = aj_.tiempoAbsorcion;
    // The recovery time is a positive tuning value, checked when the file is read.
    energiaPorTick = aj_.energiaRecuperada / static_cast<float>(std::max(1, aj_.tiempoRecuperacion));
    tiempoRecuperacion = aj_.tiempoRecuperacion;
    return --raciones;
}

void CEstadoFisico::recogerRacion()
{
    raciones = std::min(raciones + 1, aj_.nRacionesMax);
}

void CEstadoFisico::setEsfuerzoObjetivo(float e)
{
    esfuerzoObjetivo = std::clamp(e, 0.0f, esfuerzoMaximo);
}

float CEstadoFisico::abrigoPropio(int g) const
{
    const IComp* comp = ciclista ? ciclista->cerebro.getComportamiento() : nullptr;
    if (!comp)
        return 1.0f;
    const int tipo = comp->comportamiento ? comp->comportamiento->tipo : CP_NULO;
    // Up a steep climb a big bunch's wheels shelter nobody: it climbs no faster than a small group would.
    const float peloton = static_cast<float>(g) >= aj_.pendienteSinAbrigo ? ABRIGO_ESCAPADOS : ABRIGO_PELOTON;
    return tipo == CP_PELOTON     ? peloton
           : tipo == CP_ESCAPADOS ? ABRIGO_ESCAPADOS
                                  : comp->getEsfuerzo(g >= PENDIENTE_FUERTE);
}

float CEstadoFisico::velocidadPosible(int g) const
{
    return velocidadConEsfuerzo(std::min(esfuerzoObjetivo, esfuerzoDosificado), g, abrigoPropio(g));
}

float CEstadoFisico::velocidadTecho(int g) const
{
    return velocidadConEsfuerzo(std::min(esfuerzoMaximo, esfuerzoDosificado), g, abrigoPropio(g));
}

float CEstadoFisico::velocidadConEsfuerzo(float esfuerzo, int g, float abrigo) const
{
    float x = esfuerzo * (energia / aj_.c5 + aj_.c6);
    if (g < -PENDIENTE_FUERTE)
        x = std::min(x, ESFUERZO_MAXIMO_BAJADA);
    x = std::max(x, 0.0f);
    const float v = g < PENDIENTE_FUERTE ? aj_.c7 * x + aj_.c8 * std::sqrt(x) : aj_.c9 * x + aj_.c10 * std::sqrt(x);
    return v / divisor(abrigo * factorTerreno(g));
}

int CEstadoFisico::valorTerreno(int g) const
{
    return g > 0 ? r0 : g < 0 ? r2 : r1;
}

int CEstadoFisico::tiradaMod(int modulo)
{
    // A range of 0 gives 0 without a draw.
    return modulo > 0 ? aleatorioIA().siguiente() % modulo : 0;
}

bool CEstadoFisico::intentaAtacar()
{
    const float p = (static_cast<float>(r6 + r7) / divisor(aj_.ataqueDivBonus) + aj_.ataqueProbBase) *
                    static_cast<float>(valorTerreno(pendienteActual())) * 0.01f;
    return static_cast<float>(aleatorioIA().siguiente() % 100) <= p;
}

bool CEstadoFisico::vigila()
{
    const float izquierda = cansancio / divisor(energia) * 100.0f + aj_.vigilarDifBase;
    return izquierda < static_cast<float>(r6) / divisor(aj_.vigilarDivBonus) + static_cast<float>(tiradaMod(r7));
}

int CEstadoFisico::fuerzaAtaque()
{
    return valorTerreno(pendienteActual()) + tiradaMod(r7);
}

int CEstadoFisico::fuerzaCorte()
{
    return truncarSaturado(static_cast<float>(r6) / divisor(aj_.corteDivBonus) + static_cast<float>(tiradaMod(r7)) +
                           static_cast<float>(forma));
}
