// How a stage is resolved: road stages form time groups at every checkpoint, time trials rank the field once at the
// finish.
#include "result_sim/modo_resultado.h"

#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/spine/tipos_carrera.h"
#include "result_sim/numeros_simulador.h"
#include "result_sim/parametros_modo_resultado.h"

#include <algorithm>

namespace {

// A time trial climbs when it gains at least 2 % of its length in height.
constexpr double kPendienteCronoescalada = 0.02;

// One rider's score at a checkpoint. Rankings sort these by puntos, highest first.
struct TPuntuacion {
    int id;
    int puntos;
};

// Negative seconds become 0. The product cannot overflow a long long, and the result is held at
// INT_MAX: 3 600 s gives 3 600 000, and 3 000 000 s gives 2 147 483 647.
int milisegundos(long long segundos)
{
    return saturarEntero(std::clamp<long long>(segundos, 0, INT_MAX) * 1000);
}

// The family whose group keys a checkpoint kind uses; -1 for none.
int familiaDeTipo(int tipo)
{
    // TS_LLEGADA_MONTANA and TS_LLEGADA_SIN_GRUPOS fall to -1 here; formarGrupos looks up a climb
    // family for the first of these itself.
    switch (tipo) {
    case TS_SPRINT: return FM_SPRT;
    case TS_PUERTO_ESPECIAL: return FM_MESP;
    case TS_PUERTO_PRIMERA: return FM_MPRI;
    case TS_PUERTO_SEGUNDA: return FM_MSEG;
    case TS_PUERTO_TERCERA: return FM_MTER;
    case TS_PUERTO_CUARTA: return FM_MCUA;
    case TS_LLEGADA_LLANO: return FM_FLLANO;
    default: return -1;
    }
}

} // namespace

// One pace is drawn per stage and used for every section: the flat keys when the stage is LLANO,
// the mountain keys for any other kind.
void CModoResultado::resolverEtapa()
{
    const bool llano = contexto_->getTipoEtapa() == static_cast<int>(TipoEtapa::LLANO);
    const float ritmo =
        llano ? sortearRitmo(p_.ritmoBaseLlano, p_.ritmoVarLlano) : sortearRitmo(p_.ritmoBaseMontania, p_.ritmoVarMontania);
    long long transcurrido = 0;
    // transcurrido adds up seconds from the start, so each checkpoint is timed from the start of
    // the stage and not from the previous checkpoint.
    for (int i = 0; i < static_cast<int>(tramos_.size()); ++i) {
        transcurrido += recorrerTramo(i, ritmo);
        if (tramos_[static_cast<std::size_t>(i)].tipo != TS_NINGUNO)
            resolverMeta(i, transcurrido);
    }
}

// Ranks the running riders by score and cuts the ranking into the drawn group sizes: the best
// scores fill the first group, and every rider of a group gets that group's time.
void CModoResultado::resolverMeta(int i, long long segundos)
{
    CTramoSimulado& tramo = tramos_[static_cast<std::size_t>(i)];
    int numCorriendo = 0;
    for (const CCiclistaSimulado& c : ciclistas_)
        numCorriendo += !c.retirado;
    // formarGrupos makes the sizes add up to numCorriendo, so each running rider gets exactly one
    // arrival.
    const std::vector<CGrupoSimulado> grupos = formarGrupos(tramo.tipo, numCorriendo);
    const bool unGrupo = grupos.size() == 1;

    std::vector<TPuntuacion> puntuaciones;
    for (const CCiclistaSimulado& c : ciclistas_)
        if (!c.retirado)
            puntuaciones.push_back({c.id, puntuar(c, tramo.tipo, unGrupo)});
    // Equal scores keep the rider order.
    std::stable_sort(puntuaciones.begin(), puntuaciones.end(),
                     [](const TPuntuacion& a, const TPuntuacion& b) { return a.puntos > b.puntos; });

    // Held as long long so that adding gaps cannot overflow before each group time is saturated.
    // For example, 3 600 s with later gaps of 20 s and 35 s gives 3 600 000, 3 620 000 and 3 655
    // 000 ms.
    long long tiempo = static_cast<long long>(milisegundos(segundos));
    std::size_t siguiente = 0;
    for (std::size_t g = 0; g < grupos.size(); ++g) {
        if (g > 0)
            tiempo += static_cast<long long>(grupos[g].hueco) * 1000;
        const int tiempoGrupo = saturarEntero(tiempo);
        const std::size_t tamano = grupos[g].ciclistas.size();
        // The bound on siguiente stops the filling if the groups hold more slots than there are
        // scores.
        for (std::size_t k = 0; k < tamano && siguiente < puntuaciones.size(); ++k, ++siguiente)
            tramo.llegadas.emplace_back(puntuaciones[siguiente].id, tiempoGrupo);
    }
}

// Only the number of groups, their sizes and their gaps matter: each group's ciclistas vector is
// sized as a count of slots.
std::vector<CGrupoSimulado> CModoResultado::formarGrupos(int tipo, int numCorriendo)
{
    std::vector<CGrupoSimulado> grupos;
    if (numCorriendo <= 0)
        return grupos;
    int familia = familiaDeTipo(tipo);
    if (tipo == TS_LLEGADA_MONTANA) {
        // A mountain finish takes the keys of the last categorised climb, searching backwards; the
        // finish itself is outside the climb range and is passed over.
        for (int i = static_cast<int>(tramos_.size()) - 1; i >= 0 && familia < 0; --i) {
            const int t = tramos_[static_cast<std::size_t>(i)].tipo;
            if (t >= TS_PUERTO_ESPECIAL && t <= TS_PUERTO_CUARTA)
                familia = familiaDeTipo(t);
        }
    }
    // A finish with no group keys (a free stage, a mountain finish without a categorised climb) still ranks the
    // whole field: one group.
    if (familia < 0) {
        CGrupoSimulado todos;
        todos.ciclistas.resize(static_cast<std::size_t>(numCorriendo));
        grupos.push_back(std::move(todos));
        return grupos;
    }
    const CGruposMeta& k = p_.grupos[familia];
    CAleatorio& normal = getAleatorioSimulador();

    // Up to kMaximoSorteos draws of trunc(N(n, v)); the first one of at least 1 is taken, and if
    // none is, there is one group. Example: n 4, v 4, draw -0.5 gives 2 groups.
    int numGrupos = 1;
    for (int intento = 0; intento < kMaximoSorteos; ++intento) {
        const int g = truncarEntero(normal.normal() * k.v + k.n);
        if (g >= 1) {
            numGrupos = g;
            break;
        }
    }
    // For a whole gap h, h > tMin is the same as h >= floor(tMin) + 1; for example tMin 15 gives
    // 16 and tMin 5.5 gives 6. This is the same floor the loader checks.
    const int huecoMinimo = saturarEntero(static_cast<long long>(truncarEntero(std::floor(k.tMin))) + 1);
    // If no draw beats the floor, the gap falls back to the floor plus one, and never below 1.
    auto sortearHueco = [&] {
        for (int intento = 0; intento < kMaximoSorteos; ++intento) {
            const int h = truncarEntero(normal.normal() * k.tVar + k.tMed);
            if (h > k.tMin)
                return h;
        }
        return std::max(huecoMinimo, 1);
    };

    // numGrupos - 1 groups are drawn, then the riders who are left form the last group. The loop
    // ends early once no rider is left.
    int quedan = numCorriendo;
    for (int g = 0; g < numGrupos - 1 && quedan > 0; ++g) {
        const int hueco = sortearHueco();
        int tamano = quedan;
        // While 4g is below the riders left, the size is drawn as trunc(N(4g, 2g + 2)) and kept
        // only within 1..quedan. For example, g 2 draws around 8 with spread 6. Otherwise the
        // group takes every rider left.
        if (4LL * g < quedan) {
            tamano = -1;
            for (int intento = 0; intento < kMaximoSorteos && tamano < 0; ++intento) {
                const int s = saturarEntero(static_cast<long long>(truncarEntero(normal.normal() * (2.0 * g + 2.0))) +
                                            4LL * g);
                if (s >= 1 && s <= quedan)
                    tamano = s;
            }
            // When no draw lands in range, the size falls back to 4g held within 1..quedan; for g
            // 0 this is 1.
            if (tamano < 0)
                tamano = std::clamp(4 * g, 1, quedan);
        }
        CGrupoSimulado grupo;
        grupo.hueco = hueco;
        grupo.ciclistas.resize(static_cast<std::size_t>(tamano));
        grupos.push_back(std::move(grupo));
        quedan -= tamano;
    }
    // The remaining riders form the last group, with a gap of their own.
    if (quedan >= 1) {
        CGrupoSimulado grupo;
        grupo.hueco = sortearHueco();
        grupo.ciclistas.resize(static_cast<std::size_t>(quedan));
        grupos.push_back(std::move(grupo));
    }
    return grupos;
}

// Counts every team member who is not a leader, the rider asked about included, with gregarios
// weighted by generalMultGregPuro, then subtracts 1. A sprinter, two gregarios and one other rider
// give 1 + 2 + 2 + 1 - 1 = 5. A team with only leaders gives -1.
float CModoResultado::apoyoEquipo(int equipo) const
{
    float apoyo = 0.0f;
    for (const CCiclistaSimulado& c : ciclistas_) {
        if (c.equipo != equipo || c.rol == RS_LIDER)
            continue;
        apoyo += c.rol == RS_GREG ? p_.generalMultGregPuro : 1.0f;
    }
    return apoyo - 1.0f;
}

// The base value depends on the checkpoint kind, the role and whether the field is in one group.
// Added to it is a normal draw times the variability truncated to an int, so a variability below 1
// adds no noise. Example: variability 10 and a draw of 0.37 add 3.
int CModoResultado::puntuar(const CCiclistaSimulado& c, int tipo, bool unGrupo) const
{
    long long valor = 0;
    float variabilidad = 0.0f;
    // A sprint value of 70, bonus 10, support 5 and 1 per supporter give 85.
    auto sprinterConApoyo = [&](int bonus, int porGregario) {
        return static_cast<long long>(
            truncarEntero(static_cast<double>(c.valorSprint) + bonus + static_cast<double>(apoyoEquipo(c.equipo)) * porGregario));
    };
    switch (tipo) {
    case TS_SPRINT:
        if (unGrupo) {
            valor = c.valorSprint;
            if (c.rol == RS_LLANO)
                valor += p_.sprt1gBonusRolLlano;
            else if (c.rol == RS_SPRINTER)
                valor = sprinterConApoyo(p_.sprt1gBonusRolSprinter, p_.sprt1gBonusSprinterXGreg);
            variabilidad = p_.sprt1gVariabilidad;
        } else {
            valor = c.valorLlano;
            if (c.rol == RS_LIBRE)
                valor += p_.sprt2gBonusRolLibre;
            else if (c.rol == RS_LLANO)
                valor += p_.sprt2gBonusRolLlano;
            variabilidad = p_.sprt2gVariabilidad;
        }
        break;
    case TS_PUERTO_ESPECIAL:
    case TS_PUERTO_PRIMERA:
    case TS_PUERTO_SEGUNDA:
    case TS_PUERTO_TERCERA:
    case TS_PUERTO_CUARTA: {
        // Indexes puertos by the offset from TS_PUERTO_ESPECIAL, so the five climb kinds must be
        // consecutive in the same order as puertos.
        const CPuertoMeta& puerto = p_.puertos[tipo - TS_PUERTO_ESPECIAL];
        valor = c.valorMontana;
        if (c.rol == RS_MONTANIA)
            valor += puerto.bonusMontania;
        else if (c.rol == RS_LIBRE)
            valor += puerto.bonusLibre;
        variabilidad = puerto.variabilidad;
        break;
    }
    case TS_LLEGADA_LLANO:
    case TS_LLEGADA_SIN_GRUPOS:
        // A free stage's finish has no keys of its own: it is sprinted for like a flat finish in one group.
        if (unGrupo || tipo == TS_LLEGADA_SIN_GRUPOS) {
            valor = c.valorSprint;
            if (c.rol == RS_SPRINTER)
                valor = sprinterConApoyo(p_.fllano1gBonusRolSprinter, p_.fllano1gBonusSprinterXGreg);
            variabilidad = p_.fllano1gVariabilidad;
        } else {
            valor = c.valorLlano;
            if (c.rol == RS_LIBRE)
                valor += p_.fllano2gBonusRolLibre;
            else if (c.rol == RS_LLANO)
                valor += p_.fllano2gBonusRolLlano;
            else if (c.rol == RS_LIDER)
                valor += p_.fllano2gBonusRolLider;
            variabilidad = p_.fllano2gVariabilidad;
        }
        break;
    // A leader's value is truncated twice, before and after the support term: mountain value 60,
    // bonus 10, support 3 and 1 per supporter give 73.
    case TS_LLEGADA_MONTANA:
        valor = c.valorMontana;
        if (c.rol == RS_MONTANIA)
            valor = truncarEntero(c.valorMontana + static_cast<double>(p_.fmontBonusRolMontania));
        else if (c.rol == RS_LIDER)
            valor = truncarEntero(truncarEntero(c.valorMontana + static_cast<double>(p_.fmontBonusRolLider)) +
                                  static_cast<double>(apoyoEquipo(c.equipo)) * p_.fmontBonusLiderXGreg);
        variabilidad = p_.fmontVariabilidad;
        break;
    // Any other kind scores 0 with no noise, so the stable sort leaves such riders in their list
    // order.
    default: break;
    }
    const int v = truncarEntero(variabilidad);
    return saturarEntero(valor + truncarEntero(getAleatorioSimulador().normal() * v));
}

// A time trial gives out only one ranking, at the last section. Times and scores are drawn apart
// from each other and then matched by rank.
void CModoResultado::resolverCrono()
{
    const int numTramos = static_cast<int>(tramos_.size());
    const int longitud = contexto_->getLongitudEtapa();
    cronoescalada_ = false;
    if (numTramos > 0 && longitud > 0) {
        int inicio = 0, fin = 0, basura = 0;
        contexto_->getAlturasTramo(0, &inicio, &basura);
        contexto_->getAlturasTramo(numTramos - 1, &basura, &fin);
        // Climbs when the height gained from the first section's start to the last section's end
        // reaches 2 % of the length. A length of 20 000 with heights 500 and 1 000 gives 500 >=
        // 400, so the stage is a climb.
        cronoescalada_ = static_cast<double>(fin) - inicio >= kPendienteCronoescalada * longitud;
    }
    const float ritmo = cronoescalada_ ? sortearRitmo(p_.ritmoBaseCronoescalada, p_.ritmoVarCronoescalada)
                                       : sortearRitmo(p_.ritmoBaseCrono, p_.ritmoVarCrono);
    long long total = 0;
    for (int i = 0; i < numTramos; ++i)
        total += recorrerTramo(i, ritmo);

    CAleatorio& normal = getAleatorioSimulador();
    // The 0.001 and 1000.0 factors cancel: a length of 40 000 with fcrononDifTXKmMed 2.0 gives a
    // spread of 80 000 ms. These keys are used for both kinds of time trial.
    const int dispersion = truncarEntero(longitud * 0.001 * p_.fcrononDifTXKmMed * 1000.0);
    const long long base = milisegundos(total);
    // Each running rider's time is the base plus a noise term, held at 0 or more. The times are
    // sorted from fastest to slowest.
    std::vector<int> tiempos;
    for (const CCiclistaSimulado& c : ciclistas_)
        if (!c.retirado)
            tiempos.push_back(saturarEntero(std::max(0LL, truncarEntero(normal.normal() * dispersion) + base)));
    std::sort(tiempos.begin(), tiempos.end());

    std::vector<TPuntuacion> puntuaciones;
    for (const CCiclistaSimulado& c : ciclistas_) {
        if (c.retirado)
            continue;
        int puntos = 0;
        if (cronoescalada_) {
            double v = c.valorMontana * static_cast<double>(p_.fcronoePesoMontania) +
                       c.valorCrono * static_cast<double>(p_.fcronoePesoCrono);
            if (c.rol == RS_LIDER)
                v += p_.fcronoeBonusRolLider;
            puntos = saturarEntero(static_cast<long long>(truncarEntero(v)) +
                                   truncarEntero(normal.normal() * truncarEntero(p_.fcronoeVariabilidad)));
        } else {
            long long v = c.valorCrono;
            if (c.rol == RS_LIDER)
                v += p_.fcrononBonusRolLider;
            puntos = saturarEntero(v + truncarEntero(normal.normal() * truncarEntero(p_.fcrononVariabilidad)));
        }
        puntuaciones.push_back({c.id, puntos});
    }
    // Equal scores keep the rider order.
    std::stable_sort(puntuaciones.begin(), puntuaciones.end(),
                     [](const TPuntuacion& a, const TPuntuacion& b) { return a.puntos > b.puntos; });
    // With no sections there is nowhere to record arrivals, so nothing is written.
    if (numTramos == 0)
        return;
    CTramoSimulado& llegada = tramos_[static_cast<std::size_t>(numTramos - 1)];
    // Both lists have one entry per running rider, so the i-th best score gets the i-th fastest
    // time, whichever rider drew that time.
    for (std::size_t i = 0; i < puntuaciones.size(); ++i)
        llegada.llegadas.emplace_back(puntuaciones[i].id, tiempos[i]);
}
