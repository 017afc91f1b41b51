#include "race_ai/formations/gcomp_retrasarse.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/formato.h"
#include "core/informe_error.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/tabla_recorrido.h"
#include "race_ai/formations/gcomp_peloton.h"
#include "race_ai/formations/tacticas.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_ai/referee/vigilante_etapa.h"
#include "race_ai/teams/reglas_rol.h"

namespace {
constexpr const char* CLAVE_TIEMPO_RECALCULO = "re_tiempo_recalculo";
constexpr const char* CLAVE_PRIORIDAD_BASE = "re_prioridad_base";
constexpr const char* CLAVE_ESFUERZO = "re_esfuerzo";
constexpr const char* CLAVE_BASTANTE_ATRAS = "re_bastante_atras";
constexpr const char* CLAVE_SOLTAR_SIN_RITMO = "re_soltar_sin_ritmo";
constexpr const char* ERROR_ESTADO = "ESTADO INVALIDO DENTRO DE UN ICOMPRETRASARSE";
constexpr const char* kNombresEstado[] = {"NONE", "FALLING_BACK", "BEHIND", "DONE"};
constexpr int FILAS_TRAS_EL_FINAL = 2; // the group's end is this many rows behind its last rider's cells
constexpr int CARRIL_CENTRAL = 6;
constexpr float PENDIENTE_SIN_ESPERA = 4.0f; // from this gradient up the riders behind go without the others
} // namespace

int GCompRetrasarse::tiempoRecalculo = 20;
int GCompRetrasarse::soltarSinRitmo = 1;
TAjustesRetraso ICompRetrasarse::ajustes;

GCompRetrasarse::GCompRetrasarse(int id, CGrupo* g) : GComp(id, CP_RETRASARSE, g)
{
    // Every split that leaves riders going back makes one: the keys are looked up once per tuning table.
    static std::uint64_t leido = 0;
    if (const CInitFile* f = ficheroComportamientos(); ajustesPorLeer(f, leido)) {
        leerAjuste(f, CLAVE_TIEMPO_RECALCULO, tiempoRecalculo);
        leerAjuste(f, CLAVE_SOLTAR_SIN_RITMO, soltarSinRitmo);
    }
    // The first placement is due at once.
    ultimoCalculo = -tiempoRecalculo;
}

std::unique_ptr<IComp> GCompRetrasarse::crearMiembro(CCiclista* c)
{
    ++sinColocar;
    return std::make_unique<ICompRetrasarse>(c, this);
}

void GCompRetrasarse::alQuitarMiembro(std::unique_ptr<IComp> m)
{
    if (m->estado == ICompRetrasarse::NULO || m->estado == ICompRetrasarse::CAYENDO)
        --sinColocar;
}

void GCompRetrasarse::actualizar()
{
    for (auto& m : miembros)
        m->reiniciar();
}

bool GCompRetrasarse::colocar()
{
    finDeGrupo = 0;
    if (grupo)
        for (const CCiclista* c : grupo->miembros) {
            const IComp* comp = c->cerebro.getComportamiento();
            if (!c->propio && !(comp && comp->comportamiento == this))
                finDeGrupo = std::max(finDeGrupo, c->fila + c->largo);
        }
    finDeGrupo += FILAS_TRAS_EL_FINAL;
    ultimoCalculo = tickComportamientos();
    if (miembros.empty() || !grupo)
        return false;
    // On a climb, and all day on a road with climbs whatever the stage is called, the riders already behind go
    // without waiting for those still making their way back: riders keep cracking there, and waiting for every last
    // one would hold the move to the summit.
    const CEstadoCarrera* carrera = CEstadoCarrera::getInstanciaActual();
    const CVigilanteEtapa* vigilante = carrera ? carrera->getVigilante() : nullptr;
    const bool montania = vigilante && vigilante->tienePuertos();
    const bool subiendo = grupo->pendiente() >= PENDIENTE_SIN_ESPERA;
    // So in a climb-free road's finale where the bunch lets go whoever cannot follow its speed (pl_km_soltarse_final).
    auto soltando = [&] {
        return vigilante && !vigilante->tieneRampaFinal() && ajustesPeloton().kmSoltarseFinal > 0.0f &&
               kmFinalLlanoRapido(CEstadoCarrera::getInstanciaActual(), *grupo) >= 0.0f;
    };
    if (sinColocar != 0 && !subiendo && !montania && !soltando())
        return false;
    // A climb that cracks riders by the dozen leaves them all through a big bunch, not at its back: the bunch
    // splits behind the riders still holding the pace as soon as nearly everyone behind a free row is going back,
    // and the few behind it who are not are left with them.
    if (subiendo && grupo->numMiembros() >= ajustesPeloton().ciclistasOrdenSubida && separarTrasLosQueAguantan())
        return true;
    auto colocado = [](const IComp& m) {
        return m.estado == ICompRetrasarse::ATRAS_GRUPO || m.estado == ICompRetrasarse::ACABADO;
    };
    int colocados = 0;
    for (const auto& m : miembros) {
        if (!colocado(*m))
            continue;
        if (!m->ciclista || m->ciclista->fila <= finDeGrupo + DISTANCIA_SEPARACION)
            return false;
        ++colocados;
    }
    if (colocados == 0 || !grupo->rejilla.filaVacia(finDeGrupo))
        return false;
    for (auto& m : miembros)
        if (colocado(*m))
            m->estado = ICompRetrasarse::ACABADO;
    return separarDetras(finDeGrupo);
}

bool GCompRetrasarse::separarTrasLosQueAguantan()
{
    // When nearly a whole bunch cracks at once, those still in it cannot hold its pace either, and wherever they
    // ride they keep the quota of riders going back behind any row from being met: the bunch stays whole and its
    // cracked riders climb at the speed of the few fresh ones at its head. With the rule, whoever the bunch's speed
    // asks more of than his ceiling is going back too, and the split keeps together the most of those who hold it.
    const bool sinRitmo = soltarSinRitmo != 0 && reglas_rol::alcanzaAlGrupo(soltarSinRitmo, grupo);
    const int pendiente = static_cast<int>(grupo->pendiente());
    const float velocidad = grupo->velocidad();
    // Riders, those of them going back, and those who hold the pace, by row.
    std::array<std::uint16_t, FILAS_RECUENTO> riders{}, yendose{}, aguantan{};
    int ultima = 0, total = 0, totalYendose = 0;
    for (const CCiclista* c : grupo->miembros) {
        if (c->fila < 0 || c->fila >= FILAS_RECUENTO)
            return false;
        const IComp* comp = c->cerebro.getComportamiento();
        bool sale = !c->propio && comp && comp->comportamiento == this;
        if (sinRitmo && !sale) {
            const bool aguanta = aguantaRitmoSubida(c->getEstadoFisico(), pendiente, velocidad);
            sale = !c->propio && !aguanta;
            aguantan[static_cast<size_t>(c->fila)] += aguanta ? 1 : 0;
        }
        ++riders[static_cast<size_t>(c->fila)];
        yendose[static_cast<size_t>(c->fila)] += sale ? 1 : 0;
        ultima = std::max(ultima, c->fila);
        ++total;
        totalYendose += sale ? 1 : 0;
    }
    int delante = 0, yendoseDelante = 0, aguantanDelante = 0;
    int corte = -1, aguantanCorte = 0;
    REJILLA::FilasVacias filaVacia(grupo->rejilla);
    for (int fila = 1; fila <= ultima; ++fila) {
        delante += riders[static_cast<size_t>(fila - 1)];
        yendoseDelante += yendose[static_cast<size_t>(fila - 1)];
        aguantanDelante += aguantan[static_cast<size_t>(fila - 1)];
        const int detras = total - delante, cayendo = totalYendose - yendoseDelante;
        if (delante == 0 || cayendo < MINIMO_TRAS_LOS_QUE_AGUANTAN ||
            static_cast<float>(cayendo) < CUOTA_TRAS_LOS_QUE_AGUANTAN * static_cast<float>(detras) ||
            !filaVacia(fila))
            continue;
        if (!sinRitmo) {
            corte = fila;
            break;
        }
        if (aguantanDelante > aguantanCorte) {
            corte = fila;
            aguantanCorte = aguantanDelante;
        }
    }
    if (corte < 0)
        return false;
    for (auto& m : miembros) {
        if (!m->ciclista || m->ciclista->fila <= corte)
            continue;
        if (m->estado == ICompRetrasarse::NULO || m->estado == ICompRetrasarse::CAYENDO)
            --sinColocar;
        m->estado = ICompRetrasarse::ACABADO;
    }
    return separarDetras(corte);
}

bool GCompRetrasarse::separarDetras(int fila)
{
    if (separarTacticas(grupo, fila, SEP_DESCOLGARSE))
        return true;
    // Refused: the members behind the row hold their places there and the next placement tries again.
    for (auto& m : miembros)
        if (m->estado == ICompRetrasarse::ACABADO)
            m->estado = ICompRetrasarse::ATRAS_GRUPO;
    return false;
}

void GCompRetrasarse::volcar(std::string& texto) const
{
    anadirFormato(texto, "GCOMP DROP BACK: PLACED %d UNPLACED %d GROUP END %d\n", numMiembros() - sinColocar,
        sinColocar, finDeGrupo);
}

ICompRetrasarse::ICompRetrasarse(CCiclista* c, GComp* g) : IComp(c, g)
{
    const CInitFile* f = ficheroComportamientos();
    static std::uint64_t leido = 0;
    if (ajustesPorLeer(f, leido)) {
        leerAjuste(f, CLAVE_PRIORIDAD_BASE, ajustes.prioridadBase);
        leerAjuste(f, CLAVE_ESFUERZO, ajustes.esfuerzo);
        leerAjuste(f, CLAVE_BASTANTE_ATRAS, ajustes.bastanteAtras);
    }
}

void ICompRetrasarse::colocarseDetras(GCompRetrasarse& g)
{
    estado = ATRAS_GRUPO;
    --g.sinColocar;
    desplazamiento = (g.numMiembros() - g.sinColocar) * 2;
}

const OrdenFisica* ICompRetrasarse::actualizar()
{
    if (!ciclista || !comportamiento)
        return nullptr;
    auto& g = static_cast<GCompRetrasarse&>(*comportamiento);
    // A split deals the behaviours out again: this one may be gone.
    if (estado != ACABADO && g.ultimoCalculo + GCompRetrasarse::tiempoRecalculo < tickComportamientos() && g.colocar())
        return nullptr;
    const int p = ajustes.prioridadBase;
    switch (estado) {
    case NULO:
        if (ciclista->fila < g.finDeGrupo)
            estado = CAYENDO;
        else
            colocarseDetras(g);
        return nullptr;
    case CAYENDO: {
        if (ciclista->fila >= g.finDeGrupo) {
            colocarseDetras(g);
            return nullptr;
        }
        const REJILLA* r = ciclista->grupo ? &ciclista->grupo->rejilla : nullptr;
        auto libre = [&](Direccion d) { return r && r->estaLibreHacia(ciclista, d); };
        if (ciclista->carril <= CARRIL_CENTRAL) {
            if (libre(ATRAS))
                return proponer(TipoMovimiento::MOVER_LISTA, p, ATRAS_DERECHA, ATRAS, DERECHA);
            if (!libre(DERECHA))
                return proponer(TipoMovimiento::MOVER_LISTA, p, IZQUIERDA, ATRAS_IZQUIERDA, ADELANTE_IZQUIERDA);
            return proponer(TipoMovimiento::ABRIR_PASO, p, ATRAS);
        }
        if (libre(ATRAS))
            return proponer(TipoMovimiento::MOVER_LISTA, p, ATRAS_IZQUIERDA, ATRAS, IZQUIERDA);
        if (!libre(IZQUIERDA))
            return proponer(TipoMovimiento::MOVER_LISTA, p, DERECHA, ATRAS_DERECHA, ADELANTE_DERECHA);
        return proponer(TipoMovimiento::ABRIR_PASO, p, ATRAS);
    }
    case ATRAS_GRUPO:
        if (ciclista->grupo && ciclista->fila + ciclista->largo >= ciclista->grupo->getLargo())
            return proponer(TipoMovimiento::RETRASAR, p);
        if (ciclista->fila > g.finDeGrupo + ajustes.bastanteAtras * 2)
            return proponer(TipoMovimiento::SEGUIR_A, p, CARRIL_CENTRAL, g.finDeGrupo + desplazamiento, 1);
        return proponer(TipoMovimiento::RETROCEDER, p);
    case ACABADO:
        return nullptr;
    default:
        reportarError(ERROR_ESTADO);
        return nullptr;
    }
}

void ICompRetrasarse::volcar(std::string& texto) const
{
    anadirFormato(texto, "ICOMP DROP BACK: RIDER %d STATE %s ROW %d\n", ciclista ? ciclista->numero : -1,
        estado >= NULO && estado <= ACABADO ? kNombresEstado[estado] : "?", ciclista ? ciclista->fila : -1);
}
