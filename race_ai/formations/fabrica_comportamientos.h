#pragma once
// Builds a group behaviour from its kind code. The competition manager is its only client.
#include <memory>

#include "race_ai/formations/gcomp.h"

class CGrupo;
struct CMarcoSprint;

// The factory's parameter: only SPRINT (its sprint frame) and CORTE (the row to cut at) read it.
struct TParametroComportamiento {
    TParametroComportamiento() = default;
    TParametroComportamiento(int f) : fila(f) {}
    TParametroComportamiento(const CMarcoSprint* m) : marco(m) {}
    int fila = 0;
    const CMarcoSprint* marco = nullptr;
};

inline constexpr const char* ERROR_COMPORTAMIENTO_INEXISTENTE =
    "ERROR CRITICO: COMPORTAMIENTO INEXISTENTE SOLICITADO A LA FACTORIA";

class CFactoriaComportamientos {
public:
    // A new behaviour of that kind, or null (reported) for BAJADA and unknown codes. Only SPRINT and CORTE use the
    // parameter (the sprint's frame, the cut's row).
    static std::unique_ptr<GComp> crear(int tipo, int id, CGrupo* grupo, const TParametroComportamiento& parametro = {});
};
