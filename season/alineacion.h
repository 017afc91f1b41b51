#pragma once
// The line-up of one team for one race: which of its riders start and with which role (0 leader, 1 domestique,
// 2 free, 3 sprinter, 4 climber, 5 intermediate sprints). The riders and the race belong to the career.
#include "season/carrera.h"

#include <memory>
#include <vector>

class CCorredor;
class CFichero;
class CResultadoEtapa;

class CAlineacion {
public:
    static constexpr int kNumRoles = 6;
    static bool esRolValido(int rol) { return rol >= 0 && rol < kNumRoles; }

    // The riders in order, each with the default role of his record. Null riders are left out.
    CAlineacion(int idEquipo, CCorredor* const* corredores, int numCorredores, CCarrera* carrera);

    // The saved block of a line-up: race id, rider count, the rider ids, their roles (32-bit ints). The race is
    // looked up among carreras and each rider among corredores. False when the block is short or holds a role
    // outside 0..5 (nothing to keep). Otherwise true; alineacion is then null when the race is unknown (the block
    // is dropped with a report), and riders that are not found are dropped with their roles and a report.
    static bool cargar(CFichero& f, int idEquipo, const std::vector<CCorredor*>& corredores,
        const ListaCarreras& carreras, std::unique_ptr<CAlineacion>& alineacion);
    bool guardar(CFichero& f) const;

    int getIdEquipo() const { return idEquipo_; }
    CCarrera* getCarrera() const { return carrera_; }
    // -1 without a race.
    int getIdCarrera() const { return carrera_ ? carrera_->getId() : -1; }

    int numCorredores() const { return static_cast<int>(corredores_.size()); }
    const std::vector<CCorredor*>& getCorredores() const { return corredores_; }
    // i must be within 0..numCorredores()-1.
    int getRol(int i) const { return roles_[static_cast<std::size_t>(i)]; }
    bool tieneCorredor(int idCorredor) const;
    // The role of the first rider with that id; nothing for an absent id or a role outside 0..5.
    void setRol(int idCorredor, int rol);
    // Exactly one leader and at most one each of roles 3, 4 and 5; an empty line-up is not valid.
    bool esValida() const;
    // Valid roles for a line-up the player enters: the leader is the best rider for the race's kind (a stage race's
    // all-rounder, or the one-day race's terrain: sprint and flat, climbing or time trial), then the best sprinter,
    // climber and flat rider of the others take roles 3, 4 and 5; the rest ride free when that is their own role,
    // else as domestiques. Ties go to the first in line-up order.
    void repartirRoles();
    // Drops the riders the result says are out of the race; the others take the role the result gives them (a role
    // outside 0..5 leaves theirs as it was).
    void filtrar(const CResultadoEtapa& resultado);

private:
    CAlineacion(int idEquipo, CCarrera* carrera) : idEquipo_(idEquipo), carrera_(carrera) {}

    int idEquipo_;
    CCarrera* carrera_;
    std::vector<CCorredor*> corredores_;
    std::vector<int> roles_;
};
