#pragma once
// What a race trip costs and takes from the riders, read once from "scripts/competicion/Viajes.sb": per transport
// kind (0 bus, 1 train, 2 air) and per hotel category (0..4).
#include "core/script.h"

class CViajes {
public:
    static constexpr const char* kRuta = "scripts/competicion/Viajes.sb";
    static constexpr int kNumTransportes = 3;
    static constexpr int kNumHoteles = 5;

    static bool esTransporteValido(int tipo) { return tipo >= 0 && tipo < kNumTransportes; }
    static bool esHotelValido(int categoria) { return categoria >= 0 && categoria < kNumHoteles; }

    CViajes() = default;
    explicit CViajes(const CNodoScript& raiz);

    // 0, with a report, for a kind or category outside the table.
    int getCosteTransporte(int tipo) const;
    int getEnergiaTransporte(int tipo) const;
    int getCosteHotel(int categoria) const;
    int getEnergiaHotel(int categoria) const;

private:
    int costeTransporte_[kNumTransportes] = {};
    int costeHotel_[kNumHoteles] = {};
    int energiaTransporte_[kNumTransportes] = {};
    int energiaHotel_[kNumHoteles] = {};
};
