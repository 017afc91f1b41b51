#pragma once
// The tables of the game database: countries, team directors, riders and teams, each in the order its records were
// added. The holder owns every record.
//
// Each table has one cursor: primerX starts a walk, siguienteX goes on, null ends it. The lookups walk with the same
// cursor, so a loop over a table must not look records up in that table.
#include "season/registros_bd.h"

#include <functional>
#include <memory>
#include <vector>

// Receives one validation finding, a NUL-terminated text.
using InformarErrorBD = std::function<void(const char*)>;

class CBaseDatosJuego {
public:
    CBaseDatosJuego() = default;
    ~CBaseDatosJuego();
    CBaseDatosJuego(const CBaseDatosJuego&) = delete;
    CBaseDatosJuego& operator=(const CBaseDatosJuego&) = delete;

    // Destroys every record: countries, directors, riders, teams, each table from its last record to its first.
    void limpiar();

    CPaisBD* nuevoPais();
    CPaisBD* primerPais();
    CPaisBD* siguientePais();
    CDirectorBD* nuevoDirector();
    CDirectorBD* primerDirector();
    CDirectorBD* siguienteDirector();
    CCorredorBD* nuevoCorredor();
    CCorredorBD* primerCorredor();
    CCorredorBD* siguienteCorredor();
    CEquipoBD* nuevoEquipo();
    CEquipoBD* primerEquipo();
    CEquipoBD* siguienteEquipo();

    // The first record of that id in table order, null when none.
    CPaisBD* buscarPais(int id);
    CEquipoBD* buscarEquipo(int id);
    CCorredorBD* buscarCorredor(int id);
    CDirectorBD* buscarDirector(int id);

    // Reports every finding, one text each, and returns whether the countries and the directors' texts, ids and
    // countries passed (director skills, riders and teams are reported without changing the result).
    bool validar(const InformarErrorBD& informarError) const;
    // The further check a career needs on top of validar: ids repeated in any table, riders' ratings outside 0-99, a
    // rider listed twice by a team or by two teams, a team's unknown country, a budget of 0 or less, a team with
    // fewer than minimoCorredores riders. One English text per finding, naming the record; the number of findings.
    int validarCarrera(const InformarErrorBD& informarError, int minimoCorredores) const;

    // Record i in table order (null out of range); these leave the cursors alone.
    int numPaises() const { return static_cast<int>(paises_.size()); }
    int numDirectores() const { return static_cast<int>(directores_.size()); }
    int numCorredores() const { return static_cast<int>(corredores_.size()); }
    int numEquipos() const { return static_cast<int>(equipos_.size()); }
    const CPaisBD* paisEn(int i) const;
    const CDirectorBD* directorEn(int i) const;
    const CCorredorBD* corredorEn(int i) const;
    const CEquipoBD* equipoEn(int i) const;

    // Moves every record of otra to the end of these tables, in its order; otra is left empty.
    void traspasarDe(CBaseDatosJuego& otra);

private:
    int cursorPaises_ = 0;
    int cursorEquipos_ = 0;
    int cursorCorredores_ = 0;
    int cursorDirectores_ = 0;
    std::vector<std::unique_ptr<CPaisBD>> paises_;
    std::vector<std::unique_ptr<CDirectorBD>> directores_;
    std::vector<std::unique_ptr<CCorredorBD>> corredores_;
    std::vector<std::unique_ptr<CEquipoBD>> equipos_;
};
