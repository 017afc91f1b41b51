/*
 * Keeps a team's line-up as two parallel vectors, riders and roles, where the same index names the
 * same rider. Every method that adds or removes riders does so to both vectors at once. Roles
 * start from the riders' records, can be reassigned by repartirRoles, are updated from each stage
 * result by filtrar, and are checked by esValida. guardar writes the block that cargar reads back,
 * resolving the saved ids against the career's riders and races.
 */
#include "season/alineacion.h"

#include "core/informe_error.h"
#include "race_ai/spine/resultado_etapa.h"
#include "season/campos_fichero.h"
#include "season/corredor.h"
#include "season/enteros_fichero.h"

#include <algorithm>

CAlineacion::CAlineacion(int idEquipo, CCorredor* const* corredores, int numCorredores, CCarrera* carrera)
    : CAlineacion(idEquipo, carrera)
{
    // A null array reads as empty, and a count of 0 or less adds nothing.
    for (int i = 0; corredores && i < numCorredores; ++i) {
        CCorredor* c = corredores[i];
        if (!c)
            continue;
        corredores_.push_back(c);
        // A record's role is held to 0..5 when it is built or read.
        roles_.push_back(esRolValido(c->getRol()) ? c->getRol() : 1);
    }
}

bool CAlineacion::tieneCorredor(int idCorredor) const
{
    // A linear scan by id over the riders in line-up order.
    return std::any_of(corredores_.begin(), corredores_.end(), [&](const CCorredor* c) { return c->getId() == idCorredor; });
}

void CAlineacion::setRol(int idCorredor, int rol)
{
    // A bad role is reported and dropped before any rider is searched; an absent id is ignored
    // without a report.
    if (!esRolValido(rol)) {
        reportarErrorFormato("ROL ABSURDO EN LA ALINEACION: %d", rol);
        return;
    }
    for (std::size_t i = 0; i < corredores_.size(); ++i) {
        if (corredores_[i]->getId() == idCorredor) {
            roles_[i] = rol;
            return;
        }
    }
}

bool CAlineacion::esValida() const
{
    // Counts riders per role. A role outside 0..5 fails at once, before it can index the count.
    // Example: roles 0,1,1,3 pass; roles 0,0,3 fail with two leaders.
    int cuenta[kNumRoles] = {};
    for (int rol : roles_) {
        if (!esRolValido(rol))
            return false;
        ++cuenta[rol];
    }
    return cuenta[0] == 1 && cuenta[3] <= 1 && cuenta[4] <= 1 && cuenta[5] <= 1;
}

namespace {

// How well a rider suits the race as its leader.
float valorLider(const CCorredor& c, const CCarrera* carrera)
{
    // A race of more than one stage weighs an all-rounder. Example: subida 80, llano 70, crono 60,
    // valor2 5, sprint 50 gives (240 + 140 + 60) * 2 + 5 + 50 = 935.
    if (carrera && carrera->numEtapas() > 1)
        return (3.0f * c.getSubida() + 2.0f * c.getLlano() + c.getCrono()) * 2.0f + static_cast<float>(c.getValor2()) +
               c.getSprint();
    const CEtapa* etapa = carrera ? carrera->getEtapa(0) : nullptr;
    // With no race, or no first stage, the default case applies and getMedia decides.
    switch (etapa ? static_cast<TipoEtapa>(etapa->getTipo()) : TipoEtapa::LIBRE) {
    case TipoEtapa::LLANO:
        return c.getSprint() + c.getLlano();
    case TipoEtapa::MONTANA:
        return c.getSubida();
    case TipoEtapa::CONTRARRELOJ:
        return c.getCrono();
    default:
        return static_cast<float>(c.getMedia());
    }
}

} // namespace

void CAlineacion::repartirRoles()
{
    constexpr int kSinRol = -1;
    // Clearing every role first lets mejor treat kSinRol as free; any earlier role is replaced.
    std::fill(roles_.begin(), roles_.end(), kSinRol);
    // The best of the riders still without a role by the given measure; -1 when none is left.
    const auto mejor = [&](auto valor) {
        int elegido = -1;
        for (std::size_t i = 0; i < corredores_.size(); ++i) {
            if (roles_[i] != kSinRol)
                continue;
            // The strict comparison keeps the earlier rider on a tie.
            if (elegido < 0 || valor(*corredores_[i]) > valor(*corredores_[static_cast<std::size_t>(elegido)]))
                elegido = static_cast<int>(i);
        }
        return elegido;
    };
    const auto dar = [&](int i, int rol) {
        if (i >= 0)
            roles_[static_cast<std::size_t>(i)] = rol;
    };
    // The order matters because each pick removes its rider from the later picks, so the leader
    // cannot also become the sprinter. With fewer than four riders the later roles go unassigned,
    // since mejor gives -1 and dar skips it.
    dar(mejor([&](const CCorredor& c) { return valorLider(c, carrera_); }), 0);
    dar(mejor([](const CCorredor& c) { return c.getSprint(); }), 3);
    dar(mejor([](const CCorredor& c) { return c.getSubida(); }), 4);
    dar(mejor([](const CCorredor& c) { return c.getLlano(); }), 5);
    for (std::size_t i = 0; i < roles_.size(); ++i) {
        if (roles_[i] == kSinRol)
            roles_[i] = corredores_[i]->getRol() == 2 ? 2 : 1;
    }
}

void CAlineacion::filtrar(const CResultadoEtapa& resultado)
{
    // Compacts in place: the write index quedan never passes i, so kept riders stay in order and
    // each slot is read before it is overwritten.
    std::size_t quedan = 0;
    for (std::size_t i = 0; i < corredores_.size(); ++i) {
        const int id = corredores_[i]->getId();
        if (!resultado.haTerminado(id))
            continue;
        const int rol = resultado.getRol(id);
        corredores_[quedan] = corredores_[i];
        roles_[quedan] = esRolValido(rol) ? rol : roles_[i];
        ++quedan;
    }
    // Both vectors shrink together so their indices still pair up.
    corredores_.resize(quedan);
    roles_.resize(quedan);
}

bool CAlineacion::guardar(CFichero& f) const
{
    // Layout: race id, count, then all ids, then all roles, not interleaved. The && chain stops
    // writing after the first failure.
    bool ok = escribirEntero32(f, getIdCarrera()) && escribirEntero32(f, numCorredores());
    for (const CCorredor* c : corredores_)
        ok = ok && escribirEntero32(f, c->getId());
    for (int rol : roles_)
        ok = ok && escribirEntero32(f, rol);
    return ok;
}

bool CAlineacion::cargar(CFichero& f, int idEquipo, const std::vector<CCorredor*>& corredores,
    const ListaCarreras& carreras, std::unique_ptr<CAlineacion>& alineacion)
{
    // The output is reset first so that every false return leaves it null.
    alineacion.reset();
    std::int32_t idCarrera = 0, n = 0;
    // The count is range-checked before it drives either loop.
    if (!leerEntero32(f, idCarrera) || !leerEnteroEn(f, n, 0, kMaxCuentaPartida, "line-up", "riders"))
        return false;
    // Grown as it reads: a count is never trusted to reserve memory.
    std::vector<std::int32_t> ids;
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t id = 0;
        if (!leerEntero32(f, id))
            return false;
        ids.push_back(id);
    }
    std::vector<std::int32_t> roles;
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t rol = 0;
        // A single role outside 0..5 rejects the whole block.
        if (!leerEntero32(f, rol) || !esRolValido(rol))
            return false;
        roles.push_back(rol);
    }

    // Everything is read before the race is looked up, so an unknown race still consumes the whole
    // block and the file is left at what follows it.
    CCarrera* carrera = buscarCarrera(carreras, idCarrera);
    if (!carrera) {
        reportarErrorFormato("ALINEACION DEL EQUIPO %d PARA UNA CARRERA DESCONOCIDA %d", idEquipo, idCarrera);
        return true;
    }
    std::unique_ptr<CAlineacion> leida(new CAlineacion(idEquipo, carrera));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto c = std::find_if(
            corredores.begin(), corredores.end(), [&](const CCorredor* r) { return r && r->getId() == ids[i]; });
        // A repeated id is dropped with the same report as an id not found, and its role goes with
        // it.
        if (c == corredores.end() || leida->tieneCorredor(ids[i])) {
            reportarErrorFormato("CORREDOR %d DESCONOCIDO EN LA ALINEACION DEL EQUIPO %d", ids[i], idEquipo);
            continue;
        }
        leida->corredores_.push_back(*c);
        leida->roles_.push_back(roles[i]);
    }
    alineacion = std::move(leida);
    return true;
}
