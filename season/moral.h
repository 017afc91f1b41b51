#pragma once
// The morale changes for winning and losing, read once from "scripts/competicion/Moral.sb".
#include "core/script.h"

class CMoral {
public:
    static constexpr const char* kRuta = "scripts/competicion/Moral.sb";

    CMoral() = default;
    explicit CMoral(const CNodoScript& raiz);

    int ganarEtapa = 0;
    int ganarCarrera = 0;
    int perderCarreraSiendoLider = 0;
};
