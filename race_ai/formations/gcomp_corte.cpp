#include "race_ai/formations/gcomp_corte.h"

#include <algorithm>

#include "core/formato.h"
#include "core/informe_error.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/comp_manager.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/road/grupo.h"
#include "race_ai/decisions/maniobras.h"
#include "race_ai/formations/tacticas.h"

namespace {
constexpr const char* CLAVE_ANCHO_BUSQUEDA = "ct_ancho_busqueda";
constexpr const char* CLAVE_PRIORIDAD_BASE = "ct_prioridad_base";
constexpr const char* CLAVE_TIEMPO_MAXIMO = "ct_tiempo_maximo";
constexpr const char* ERROR_ESTADO = "ESTADO INVALIDO DENTRO DE UN ICOMP CORTE";
} // namespace

int GCompCorte::anchoBusqueda = 3;
int GCompCorte::tiempoMaximo = 1200;
int ICompCorte::prioridadBase = 5;

GCompCorte::GCompCorte(int id, CGrupo* g, int punto)
    : GComp(id, CP_CORTE, g), puntoCorte(punto), tickInicio(tickComportamientos())
{
    // Every cut announced makes one: the keys are looked up once per tuning table.
    static std::uint64_t leido = 0;
    if (const CInitFile* f = ficheroComportamientos(); ajustesPorLeer(f, leido)) {
        leerAjuste(f, CLAVE_ANCHO_BUSQUEDA, anchoBusqueda);
        leerAjuste(f, CLAVE_TIEMPO_MAXIMO, tiempoMaximo);
    }
}

std::unique_ptr<IComp> GCompCorte::crearMiembro(CCiclista* c)
{
    const Direccion d = c && c->fila > puntoCorte ? ATRAS : ADELANTE;
    auto m = std::make_unique<ICompCorte>(c, this, d);
    if (!marcado) {
        marcado = m.get();
        m->estado = ICompCorte::MARCADO;
    }
    return m;
}

void GCompCorte::alQuitarMiembro(std::unique_ptr<IComp> m)
{
    if (m.get() != marcado)
        return;
    // The list may hold gaps while a split deals its riders.
    const auto primero = std::find_if(miembros.begin(), miembros.end(), [](const auto& p) { return p != nullptr; });
    marcado = primero == miembros.end() ? nullptr : static_cast<ICompCorte*>(primero->get());
    if (marcado)
        marcado->estado = ICompCorte::MARCADO;
}

bool GCompCorte::cortar()
{
    if (!grupo)
        return false;
    REJILLA::FilasVacias filaVacia(grupo->rejilla);
    for (int i = 0; i < anchoBusqueda; ++i)
        if (!filaVacia(puntoCorte - i) || !filaVacia(puntoCorte + i))
            return false;
    for (auto& m : miembros)
        m->estado = ICompCorte::PARADO;
    if (separarTacticas(grupo, puntoCorte, SEP_CORTE))
        return true;
    // The marked rider keeps asking: with every member back to moving nobody would ever ask again, and the
    // whole group would stay in this behaviour to the finish.
    for (auto& m : miembros)
        m->estado = m.get() == marcado ? ICompCorte::MARCADO : ICompCorte::MOVIENDO;
    return false;
}

bool GCompCorte::anularSiVencido()
{
    if (!grupo || tickComportamientos() - tickInicio < tiempoMaximo)
        return false;
    // Rows that never clear (a long, packed bunch) would keep every rider here to the finish, nobody setting a
    // pace. Moving the last member out deletes this behaviour: only locals are used from here on.
    CGrupo* g = grupo;
    const GComp* enGrupo = pelotonOEscapadosDeGrupo(g);
    const int tipoVuelta = enGrupo ? enGrupo->tipo : CCompManager::tipoPorDefecto(*g);
    for (CCiclista* c : g->miembros) {
        c->cerebro.getReacciones().anularCorte();
        if (tipoComportamiento(c) == CP_CORTE)
            ponerEnComportamiento(c, tipoVuelta);
    }
    return true;
}

void GCompCorte::volcar(std::string& texto) const
{
    anadirFormato(texto, "SPLITTING AT %d", puntoCorte);
}

ICompCorte::ICompCorte(CCiclista* c, GComp* g, Direccion d) : IComp(c, g), direccion(d)
{
    estado = MOVIENDO;
    // Every rider of a cut gets one of these at once: the key is looked up once per tuning table.
    static std::uint64_t leido = 0;
    if (const CInitFile* f = ficheroComportamientos(); ajustesPorLeer(f, leido))
        leerAjuste(f, CLAVE_PRIORIDAD_BASE, prioridadBase);
    if (const IComp* anterior = c ? c->cerebro.getComportamiento() : nullptr)
        esfuerzo = anterior->getEsfuerzo(false);
}

const OrdenFisica* ICompCorte::actualizar()
{
    switch (estado) {
    case MARCADO:
        // A cut, or calling it off, deals the behaviours out again: this one may be gone.
        if (auto* g = static_cast<GCompCorte*>(comportamiento); g->cortar() || g->anularSiVencido())
            return nullptr;
        [[fallthrough]];
    case MOVIENDO:
        return proponer(TipoMovimiento::MOVER_HACIA, prioridadBase, direccion);
    case PARADO:
        return nullptr;
    default:
        reportarError(ERROR_ESTADO);
        return nullptr;
    }
}

void ICompCorte::volcar(std::string& texto) const
{
    anadirFormato(texto, "ICOMPSPLIT: DIRECTION %s", direccion != ADELANTE ? "BACK" : "AHEAD");
}
