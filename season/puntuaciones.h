#pragma once
// The points that places are worth in the mountain, sprints and points classifications and in the World Cup, read
// once from "scripts/competicion/Clasificacion.sb" and shared by every race's standings.
#include "core/script.h"

#include <array>
#include <vector>

class CPuntuaciones {
public:
    static constexpr const char* kRuta = "scripts/competicion/Clasificacion.sb";

    // Points kinds: 1..5 are the climb categories (the route-event codes), then these.
    static constexpr int kMetaVolante = 6;
    static constexpr int kRegularidadMetaVolante = 7;
    static constexpr int kRegularidadLlegada = 8;

    // Empty tables: every place is worth 0.
    CPuntuaciones() = default;
    explicit CPuntuaciones(const CNodoScript& raiz);

    // The points of the 0-based place for that kind; 0 for an unknown kind or a place outside the table.
    int getPuntos(int tipo, int puesto) const;
    int getPuntosCopaMundo(int puesto) const;
    int numPuestosCopaMundo() const { return static_cast<int>(copaMundo_.size()); }

private:
    std::vector<std::array<int, 5>> montana_;
    std::vector<std::array<int, 2>> regularidad_;
    std::vector<int> metasVolantes_;
    std::vector<int> copaMundo_;
};
