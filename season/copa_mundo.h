#pragma once
// The season-long World Cup classification: the riders placed in the final overall classification of each race of
// class 10 score by their place; emptied when a new season begins.
#include "season/clasificaciones.h"

#include <vector>

class CCarrera;
class CFichero;
class CPuntuaciones;

class CCopaMundo {
public:
    static constexpr int kClaseCopaMundo = 10;

    // puntos is not owned.
    explicit CCopaMundo(const CPuntuaciones* puntos);

    // Adds the points of a finished race's final overall classification; a rider keeps the team he first scored for.
    void sumarCarrera(const CCarrera* carrera);
    void sumarClasificacion(const CClasificaciones& clasificaciones);
    void vaciar() { lista_.clear(); }

    int numEntradas() const { return static_cast<int>(lista_.size()); }
    // Null outside the list.
    const CEntradaClasificacion* getEntrada(int i) const;
    const std::vector<CEntradaClasificacion>& getLista() const { return lista_; }

    // The entry count, then the entries of three ints.
    bool guardar(CFichero& f) const;
    // Takes the list only when it was read whole; otherwise false and nothing changed.
    bool cargar(CFichero& f);

private:
    const CPuntuaciones* puntos_;
    std::vector<CEntradaClasificacion> lista_;
};
