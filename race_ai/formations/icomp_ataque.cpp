/*
 * Runs the attacker's state machine. Tuning keys are read into one settings block shared by every
 * attacker. The constructor silences the rider's navigator and the destructor restores it. Each
 * step records whether the rider moved since the last step, which raises both priority and effort.
 * The leader counts its overtakes at the front row and asks the group behaviour to launch once
 * enough are done. Bridging riders ask to join and then ride four rows behind the rider they
 * follow.
 */
#include "race_ai/formations/icomp_ataque.h"

#include "core/formato.h"
#include "core/informe_error.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/gcomp_ataque.h"
#include "race_ai/formations/tacticas.h"

namespace {
constexpr const char* CLAVE_PRIORIDAD_BASE = "at_prioridad_base";
constexpr const char* CLAVE_PRIORIDAD_MAXIMA = "at_prioridad_maxima";
constexpr const char* CLAVE_ESFUERZO_NORMAL = "at_esfuerzo_normal";
constexpr const char* CLAVE_CERCA_SEGUIR = "at_cerca_seguir";
constexpr const char* CLAVE_N_AVANCES = "at_n_avances";
constexpr const char* ERROR_ESTADO = "ESTADO INEXISTENTE EN UN ICOMP ATACAR";
constexpr const char* kNombresEstado[] = {"NONE", "LEADER", "BRIDGING", "GROUP", "FINISHING"};
constexpr const char* NOMBRE_ERRONEO = "BAD STATE!!!";
constexpr int FILAS_DETRAS = 4; // a followed rider's wheel: four rows behind it

TAjustesAtaque& compartidos()
{
    static TAjustesAtaque a;
    return a;
}
} // namespace

const TAjustesAtaque& ICompAtaque::ajustes()
{
    return compartidos();
}

void ICompAtaque::setAjustes(const TAjustesAtaque& a)
{
    compartidos() = a;
}

ICompAtaque::ICompAtaque(CCiclista* c, GComp* g) : IComp(c, g)
{
    TAjustesAtaque& a = compartidos();
    const CInitFile* f = ficheroComportamientos();
    // The static read-stamp is one for all attacker constructions; ajustesPorLeer gates the reads
    // with it, so the keys are not read on every construction.
    static std::uint64_t leido = 0;
    if (ajustesPorLeer(f, leido)) {
        leerAjuste(f, CLAVE_PRIORIDAD_BASE, a.prioridadBase);
        leerAjuste(f, CLAVE_PRIORIDAD_MAXIMA, a.prioridadMaxima);
        leerAjuste(f, CLAVE_ESFUERZO_NORMAL, a.esfuerzoNormal);
        leerAjuste(f, CLAVE_CERCA_SEGUIR, a.cercaSeguir);
        leerAjuste(f, CLAVE_N_AVANCES, a.nAvances);
    }
    if (c) {
        carrilAnterior = c->carril;
        filaAnterior = c->fila;
        // The attack steers the rider: the navigator keeps quiet meanwhile.
        c->cerebro.inhibirNav = true;
        c->cerebro.inhibirPet = false;
        c->cerebro.inhibirComp = false;
    }
}

ICompAtaque::~ICompAtaque()
{
    if (ciclista) {
        ciclista->cerebro.inhibirNav = false;
        ciclista->cerebro.inhibirPet = false;
        ciclista->cerebro.inhibirComp = false;
    }
}

GCompAtacar& ICompAtaque::atacar() const
{
    return static_cast<GCompAtacar&>(*comportamiento);
}

int ICompAtaque::prioridad() const
{
    // A rider that changed carril or fila since the previous step gets prioridadMaxima (8 by
    // default); a rider that stayed still gets prioridadBase (4).
    return movido ? ajustes().prioridadMaxima : ajustes().prioridadBase;
}

float ICompAtaque::getEsfuerzo(bool /*empinado*/) const
{
    return movido ? ajustes().esfuerzoNormal : 1.0f;
}

const OrdenFisica* ICompAtaque::seguirOAvanzar(const CCiclista* x, int p)
{
    if (!x)
        return proponer(TipoMovimiento::AVANZAR, p);
    const int dx = ciclista->carril - x->carril;
    const int dy = ciclista->fila - (x->fila + FILAS_DETRAS);
    // This is the squared distance to the followed rider's wheel. With cercaSeguir 25, a rider 3
    // lanes across and 4 rows off the wheel gives 9 + 16 = 25, which is not below 25, so it
    // advances instead of following.
    if (dx * dx + dy * dy < ajustes().cercaSeguir)
        return proponer(TipoMovimiento::SEGUIR_A, p, x->carril, x->fila + FILAS_DETRAS, 1);
    return proponer(TipoMovimiento::AVANZAR, p);
}

const OrdenFisica* ICompAtaque::actualizar()
{
    if (!ciclista || !comportamiento)
        return nullptr;
    // movido must be computed before the previous position is overwritten, because prioridad() and
    // getEsfuerzo() read it for this step.
    movido = ciclista->carril != carrilAnterior || ciclista->fila != filaAnterior;
    carrilAnterior = ciclista->carril;
    filaAnterior = ciclista->fila;
    const int p = prioridad();
    const TAjustesAtaque& a = ajustes();
    switch (estado) {
    case NULO:
    case FINALIZANDO:
        return nullptr;
    case LIDER: {
        GCompAtacar& g = atacar();
        // A launched attack has dealt the behaviours out again: this one may be gone.
        if (g.avances >= a.nAvances && g.lanzar())
            return nullptr;
        // Only at row 0 does the leader overtake and count an advance. Once avances reaches
        // nAvances and lanzar() returns false, it keeps advancing, but at base priority.
        if (ciclista->fila == 0) {
            ++g.avances;
            return proponer(TipoMovimiento::ADELANTAR, p);
        }
        return proponer(TipoMovimiento::AVANZAR, g.avances >= a.nAvances ? a.prioridadBase : p);
    }
    case CONECTANDO: {
        GCompAtacar& g = atacar();
        if (ICompAtaque* x = g.conectar(this)) {
            seguido = x;
            estado = GRUPO;
            // The recursion runs the GRUPO case at once, so this step already proposes following
            // x. It cannot repeat, because GRUPO never changes state.
            return actualizar();
        }
        return seguirOAvanzar(g.lider ? g.lider->ciclista : nullptr, p);
    }
    case GRUPO:
        return seguirOAvanzar(seguido ? seguido->ciclista : nullptr, p);
    default:
        reportarError(ERROR_ESTADO);
        return nullptr;
    }
}

void ICompAtaque::volcar(std::string& texto) const
{
    // States outside NULO..FINALIZANDO print NOMBRE_ERRONEO instead of indexing past the name
    // table.
    const char* nombre = estado >= NULO && estado <= FINALIZANDO ? kNombresEstado[estado] : NOMBRE_ERRONEO;
    anadirFormato(texto, "STATE %s ROW %d FOLLOWING %d\n", nombre, ciclista ? ciclista->fila : -1,
        seguido && seguido->ciclista ? seguido->ciclista->numero : -1);
}
