/*
 * Binds every key of the tuning script to a field of a parameter set through one table, so reading
 * the file and listing its keys share a single order and spelling. leerParametrosModoResultado
 * walks that table over the parsed tree, writes each value (or a 0) into the destination, collects
 * one text per fault, and then checks the group and gap draws of each checkpoint family.
 * CargarModoResultado opens and parses the file and reads it into a local set. It copies that set
 * into the shared static one only when no fault was found, and any failure resets the shared set
 * to the built-in values.
 */
#include "result_sim/parametros_modo_resultado.h"

#include "core/informe_error.h"
#include "core/sistema_ficheros.h"
#include "core/fichero.h"

#include <cfloat>
#include <cmath>
#include <string>

namespace {

// Names of the three top-level blocks of the tree; each key is looked up as block first, then key
// name.
constexpr const char* kBloqueCiclista = "PARAMETROS_CICLISTA";
constexpr const char* kBloqueVelocidades = "PARAMETROS_VELOCIDADES";
constexpr const char* kBloqueMetas = "PARAMETROS_METAS";

// Format texts whose %s receives kRutaModoResultado through reportarErrorFormato.
constexpr const char* ERROR_ABRIR = "MODORESULTADO: NO SE PUEDE ABRIR %s";
constexpr const char* ERROR_SCRIPT = "MODORESULTADO: SCRIPT MAL FORMADO %s";
constexpr const char* ERROR_VALORES_INTERNOS = "MODORESULTADO: %s RECHAZADO, SE USAN LOS VALORES INTERNOS";
// Prefixes to which a key name or a family prefix is appended; the results go into fallos and are
// reported one by one.
constexpr const char* FALTA_CLAVE = "MODORESULTADO: FALTA LA CLAVE ";
constexpr const char* VALOR_NO_FINITO = "MODORESULTADO: VALOR NO VALIDO EN ";
constexpr const char* VELOCIDAD_NULA = "MODORESULTADO: VELOCIDAD NO POSITIVA EN ";
constexpr const char* GRUPOS_IMPOSIBLES = "MODORESULTADO: NUMERO DE GRUPOS INALCANZABLE EN ";
constexpr const char* HUECO_IMPOSIBLE = "MODORESULTADO: HUECO ENTRE GRUPOS INALCANZABLE EN ";
constexpr const char* HUECO_NEGATIVO = "MODORESULTADO: HUECO MINIMO NEGATIVO EN ";

// A draw of mean m and spread v that must reach at least `minimo` is accepted as possible when it does so within
// three spreads (one draw in about 740 at worst); the simulator bounds its redraws as well.
constexpr double kDesviacionesAlcanzables = 3.0;

// One key of the file: its block, its name and where its value goes. The two adders in tablaClaves
// always set exactly one of real or entero, and the loader picks getReal or getEntero by which one
// is non-null. The pointers point into the set passed to tablaClaves, so a table is usable only
// while that set lives.
struct TClave {
    const char* bloque;
    std::string nombre;
    float* real;
    int* entero;
    // Speed keys are checked to be above 0.
    bool velocidad;
};

// Key prefixes in FamiliaMeta order, so kPrefijos[FM_MESP + f] lines up with puertos[f] and
// kPrefijos[f] with grupos[f].
const char* const kPrefijos[NUM_FAMILIAS_META] = {"SPRT", "MESP", "MPRI", "MSEG", "MTER", "MCUA", "FLLANO"};

// The keys of the file in load order, bound to the fields of p. VELOCIDAD_NORMAL appears three times (levels -1, 0
// and +1).
std::vector<TClave> tablaClaves(CParametrosModoResultado& p)
{
    std::vector<TClave> t;
    // A real key is a non-speed key unless the caller passes true; only the speed table does.
    auto real = [&t](const char* b, std::string n, float& f, bool vel = false) {
        t.push_back({b, std::move(n), &f, nullptr, vel});
    };
    auto entero = [&t](const char* b, std::string n, int& e) { t.push_back({b, std::move(n), nullptr, &e, false}); };

    const char* c = kBloqueCiclista;
    real(c, "BONUS_MORAL_MULTIPLICADOR", p.bonusMoralMultiplicador);
    entero(c, "MALUS_REGULARIDAD_BASE", p.malusRegularidadBase);
    entero(c, "MALUS_REGULARIDAD_MAXIMO", p.malusRegularidadMaximo);
    real(c, "ESCALA_GASTO_ENERGIA", p.escalaGastoEnergia);
    real(c, "ENERGIA_MINIMA", p.energiaMinima);
    real(c, "PERDIDA_FORMA_X_KM", p.perdidaFormaXKm);
    entero(c, "MAXIMA_PERDIDA_FORMA", p.maximaPerdidaForma);
    real(c, "V_LLANO_PESO_LLANO", p.vLlanoPesoLlano);
    real(c, "V_LLANO_PESO_FORMA", p.vLlanoPesoForma);
    real(c, "V_LLANO_PESO_COMBATIVIDAD", p.vLlanoPesoCombatividad);
    real(c, "V_LLANO_PESO_EXPERIENCIA", p.vLlanoPesoExperiencia);
    real(c, "V_LLANO_VARIABILIDAD", p.vLlanoVariabilidad);
    real(c, "V_MONT_PESO_MONTANIA", p.vMontPesoMontania);
    real(c, "V_MONT_PESO_FORMA", p.vMontPesoForma);
    real(c, "V_MONT_PESO_COMBATIVIDAD", p.vMontPesoCombatividad);
    real(c, "V_MONT_PESO_EXPERIENCIA", p.vMontPesoExperiencia);
    real(c, "V_MONT_VARIABILIDAD", p.vMontVariabilidad);
    real(c, "V_SPRT_PESO_SPRINT", p.vSprtPesoSprint);
    real(c, "V_SPRT_PESO_FORMA", p.vSprtPesoForma);
    real(c, "V_SPRT_PESO_EXPERIENCIA", p.vSprtPesoExperiencia);
    real(c, "V_SPRT_PESO_COMBATIVIDAD", p.vSprtPesoCombatividad);
    real(c, "V_SPRT_VARIABILIDAD", p.vSprtVariabilidad);
    real(c, "V_CRN_PESO_CRONO", p.vCrnPesoCrono);
    real(c, "V_CRN_PESO_LLANO", p.vCrnPesoLlano);
    real(c, "V_CRN_PESO_FORMA", p.vCrnPesoForma);
    real(c, "V_CRN_PESO_COMBATIVIDAD", p.vCrnPesoCombatividad);
    real(c, "V_CRN_PESO_EXPERIENCIA", p.vCrnPesoExperiencia);
    real(c, "V_CRN_VARIABILIDAD", p.vCrnVariabilidad);

    const char* v = kBloqueVelocidades;
    // Level -10 fills slot 0 under VELOCIDAD_B_10, and level +10 fills slot 20 under
    // VELOCIDAD_P_10. std::abs drops the sign because B or P already carries it.
    for (int nivel = kNivelMinimo; nivel <= kNivelMaximo; ++nivel) {
        float& f = p.velocidades[nivel - kNivelMinimo];
        // Levels -1, 0 and +1 share one key, so their three slots get the same value, and a
        // missing key is reported three times.
        if (nivel >= -1 && nivel <= 1)
            real(v, "VELOCIDAD_NORMAL", f, true);
        else
            real(v, std::string(nivel < 0 ? "VELOCIDAD_B_" : "VELOCIDAD_P_") + std::to_string(std::abs(nivel)), f, true);
    }
    real(v, "RITMO_BASE_LLANO", p.ritmoBaseLlano);
    real(v, "RITMO_VAR_LLANO", p.ritmoVarLlano);
    real(v, "RITMO_BASE_MONTANIA", p.ritmoBaseMontania);
    real(v, "RITMO_VAR_MONTANIA", p.ritmoVarMontania);
    real(v, "RITMO_BASE_CRONO", p.ritmoBaseCrono);
    real(v, "RITMO_VAR_CRONO", p.ritmoVarCrono);
    real(v, "RITMO_BASE_CRONOESCALADA", p.ritmoBaseCronoescalada);
    real(v, "RITMO_VAR_CRONOESCALADA", p.ritmoVarCronoescalada);

    const char* m = kBloqueMetas;
    // Five group keys per family, named from kPrefijos; for example MSEG_T_MIN_GRUPOS fills
    // grupos[FM_MSEG].tMin.
    for (int f = 0; f < NUM_FAMILIAS_META; ++f) {
        const std::string prefijo = kPrefijos[f];
        CGruposMeta& g = p.grupos[f];
        real(m, prefijo + "_N_GRUPOS", g.n);
        real(m, prefijo + "_V_GRUPOS", g.v);
        real(m, prefijo + "_T_MED_GRUPOS", g.tMed);
        real(m, prefijo + "_T_MIN_GRUPOS", g.tMin);
        real(m, prefijo + "_T_VAR_GRUPOS", g.tVar);
    }
    entero(m, "SPRT_1G_BONUS_ROL_LLANO", p.sprt1gBonusRolLlano);
    entero(m, "SPRT_1G_BONUS_ROL_SPRINTER", p.sprt1gBonusRolSprinter);
    entero(m, "SPRT_1G_BONUS_SPRINTER_X_GREG", p.sprt1gBonusSprinterXGreg);
    real(m, "SPRT_1G_VARIABILIDAD", p.sprt1gVariabilidad);
    entero(m, "SPRT_2G_BONUS_ROL_LIBRE", p.sprt2gBonusRolLibre);
    entero(m, "SPRT_2G_BONUS_ROL_LLANO", p.sprt2gBonusRolLlano);
    real(m, "SPRT_2G_VARIABILIDAD", p.sprt2gVariabilidad);
    // Only the five climb categories, MESP to MCUA, have placing keys.
    for (int f = 0; f < 5; ++f) {
        const std::string prefijo = kPrefijos[FM_MESP + f];
        entero(m, prefijo + "_BONUS_ROL_MONTANIA", p.puertos[f].bonusMontania);
        entero(m, prefijo + "_BONUS_ROL_LIBRE", p.puertos[f].bonusLibre);
        real(m, prefijo + "_VARIABILIDAD", p.puertos[f].variabilidad);
    }
    entero(m, "FCRONON_BONUS_ROL_LIDER", p.fcrononBonusRolLider);
    real(m, "FCRONON_VARIABILIDAD", p.fcrononVariabilidad);
    real(m, "FCRONON_DIF_T_X_KM_MED", p.fcrononDifTXKmMed);
    real(m, "FCRONOE_PESO_CRONO", p.fcronoePesoCrono);
    real(m, "FCRONOE_PESO_MONTANIA", p.fcronoePesoMontania);
    entero(m, "FCRONOE_BONUS_ROL_LIDER", p.fcronoeBonusRolLider);
    real(m, "FCRONOE_VARIABILIDAD", p.fcronoeVariabilidad);
    real(m, "FCRONOE_DIF_T_X_KM_MED", p.fcronoeDifTXKmMed);
    entero(m, "FLLANO_1G_BONUS_ROL_SPRINTER", p.fllano1gBonusRolSprinter);
    entero(m, "FLLANO_1G_BONUS_SPRINTER_X_GREG", p.fllano1gBonusSprinterXGreg);
    real(m, "FLLANO_1G_VARIABILIDAD", p.fllano1gVariabilidad);
    entero(m, "FLLANO_2G_BONUS_ROL_LIBRE", p.fllano2gBonusRolLibre);
    entero(m, "FLLANO_2G_BONUS_ROL_LLANO", p.fllano2gBonusRolLlano);
    entero(m, "FLLANO_2G_BONUS_ROL_LIDER", p.fllano2gBonusRolLider);
    real(m, "FLLANO_2G_VARIABILIDAD", p.fllano2gVariabilidad);
    real(m, "FMONT_BONUS_ROL_MONTANIA", p.fmontBonusRolMontania);
    real(m, "FMONT_BONUS_ROL_LIDER", p.fmontBonusRolLider);
    real(m, "FMONT_BONUS_LIDER_X_GREG", p.fmontBonusLiderXGreg);
    real(m, "FMONT_VARIABILIDAD", p.fmontVariabilidad);
    real(m, "GENERAL_MULT_GREG_PURO", p.generalMultGregPuro);
    return t;
}

// trunc(mean + draw * spread) >= minimo can happen.
bool alcanzable(double media, double dispersion, double minimo)
{
    // A mean that already truncates to the floor needs no spread: mean 7 with floor 1 is accepted
    // whatever the spread.
    if (std::trunc(media) >= minimo)
        return true;
    // Otherwise the mean plus three spreads must reach the floor. Mean 0.5, spread 0.2 and floor 1
    // give 1.1, which is accepted; spread 0.1 gives 0.8, which is refused.
    return media + kDesviacionesAlcanzables * std::fabs(dispersion) >= minimo;
}

CParametrosModoResultado& parametros()
{
    // Holds the built-in values from the first call on; every load or reset replaces it by whole
    // assignment.
    static CParametrosModoResultado p;
    return p;
}

} // namespace

bool leerParametrosModoResultado(const CNodoScript& raiz, CParametrosModoResultado& destino,
                                 std::vector<std::string>& fallos)
{
    // Only faults added by this call decide the result, so a caller may pass a list that already
    // holds entries.
    const std::size_t fallosAntes = fallos.size();
    // The table's pointers point into destino, so each key is written straight into its field.
    for (const TClave& c : tablaClaves(destino)) {
        const CNodoScript valor = raiz.getValor(c.bloque).getValor(c.nombre.c_str());
        // A null node, a list or an empty text counts as missing. The field is zeroed, so no
        // built-in value is left behind in a refused set.
        if (valor.esNulo() || valor.esLista() || *valor.getTexto() == '\0') {
            fallos.push_back(FALTA_CLAVE + c.nombre);
            if (c.real)
                *c.real = 0.0f;
            else
                *c.entero = 0;
            continue;
        }
        // Integers are taken as getEntero gives them, with no further check.
        if (c.entero) {
            *c.entero = valor.getEntero();
            continue;
        }
        // Held as a float: anything beyond its range is as unusable as infinity.
        const double leido = valor.getReal();
        // For example, 1e39 is a finite double but has no float; it is refused here rather than
        // turning into infinity in the cast.
        if (!std::isfinite(leido) || std::fabs(leido) > FLT_MAX) {
            fallos.push_back(VALOR_NO_FINITO + c.nombre);
            *c.real = 0.0f;
            continue;
        }
        *c.real = static_cast<float>(leido);
        // A speed of 0 or below is kept in destino but fails the whole read, because segundosTramo
        // would give 0 seconds for it.
        if (c.velocidad && !(*c.real > 0.0f))
            fallos.push_back(VELOCIDAD_NULA + c.nombre);
    }
    // Runs after every key is in. A missing key has also left a 0 here, so it can add a further
    // fault for the same family.
    for (int f = 0; f < NUM_FAMILIAS_META; ++f) {
        const CGruposMeta& g = destino.grupos[f];
        if (!std::isfinite(g.n) || !std::isfinite(g.v) || !std::isfinite(g.tMed) || !std::isfinite(g.tMin) ||
            !std::isfinite(g.tVar))
            continue; // already reported
        const std::string prefijo = kPrefijos[f];
        // At least one group must be drawable; n 0 with v 0 can never reach 1.
        if (!alcanzable(g.n, g.v, 1.0))
            fallos.push_back(GRUPOS_IMPOSIBLES + prefijo);
        // A gap must exceed the floor: trunc(draw) >= trunc(floor) + 1 for a whole floor, > floor otherwise.
        if (!alcanzable(g.tMed, g.tVar, std::floor(g.tMin) + 1.0))
            fallos.push_back(HUECO_IMPOSIBLE + prefijo);
        // A negative floor is refused even when the gap checks pass.
        if (g.tMin < 0.0f)
            fallos.push_back(HUECO_NEGATIVO + prefijo);
    }
    // True only when this call appended nothing.
    return fallos.size() == fallosAntes;
}

bool CargarModoResultado()
{
    // The file is closed right after parsing, before any value is checked.
    CFichero* f = CSistemaFicheros::abrir(kRutaModoResultado, false, true);
    if (!f) {
        reportarErrorFormato(ERROR_ABRIR, kRutaModoResultado);
        reportarErrorFormato(ERROR_VALORES_INTERNOS, kRutaModoResultado);
        // The shared set is reset, so a failed reload also drops the values of an earlier
        // successful load.
        parametros() = CParametrosModoResultado{};
        return false;
    }
    const CNodoScript raiz = leerScript(f);
    CSistemaFicheros::cerrar(f);
    if (raiz.esNulo()) {
        reportarErrorFormato(ERROR_SCRIPT, kRutaModoResultado);
        reportarErrorFormato(ERROR_VALORES_INTERNOS, kRutaModoResultado);
        parametros() = CParametrosModoResultado{};
        return false;
    }
    // Reading into a local set keeps a refused file from leaving half of its values in the shared
    // one.
    CParametrosModoResultado leidos;
    std::vector<std::string> fallos;
    if (!leerParametrosModoResultado(raiz, leidos, fallos)) {
        // Every fault is reported first, then one line saying the built-in values are used.
        for (const std::string& fallo : fallos)
            reportarError(fallo);
        reportarErrorFormato(ERROR_VALORES_INTERNOS, kRutaModoResultado);
        parametros() = CParametrosModoResultado{};
        return false;
    }
    // The whole set is copied only after every check has passed.
    parametros() = leidos;
    return true;
}

const CParametrosModoResultado& getParametrosModoResultado()
{
    // Returns a reference to the shared set, so a later CargarModoResultado changes what every
    // holder of it sees.
    return parametros();
}

std::vector<std::string> clavesModoResultado()
{
    // The default set only gives the table something to point at; only the names are used.
    // VELOCIDAD_NORMAL appears three times in the result.
    CParametrosModoResultado p;
    std::vector<std::string> claves;
    for (const TClave& c : tablaClaves(p))
        claves.push_back(std::string(c.bloque) + "." + c.nombre);
    return claves;
}
