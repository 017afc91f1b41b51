#include "race_ai/fabrica_comportamientos.h"

#include <new>

#include "core/informe_error.h"
#include "race_ai/gcomp_escapados.h"
#include "race_ai/gcomp_peloton.h"

std::unique_ptr<GComp> CFactoriaComportamientos::crear(int tipo, int id, CGrupo* grupo,
    const TParametroComportamiento& parametro)
{
    (void)parametro; // read by SPRINT (its frame) and CORTE (its row) once their classes are plugged in
    try {
        switch (tipo) {
        case CP_NULO:
            return std::make_unique<GCompNulo>(id, grupo);
        case CP_PELOTON:
            return std::make_unique<GCompPeloton>(id, grupo);
        case CP_ESCAPADOS:
            return std::make_unique<GCompEscapados>(id, grupo);
        // A plain behaviour of the kind until its class is plugged in here.
        case CP_SEGUIR_A:
        case CP_SPRINT:
        case CP_ATACAR:
        case CP_RETRASARSE:
        case CP_CORTE:
        case CP_CONTRARRELOJ:
        case CP_RETIRARSE:
            return std::make_unique<GComp>(id, tipo, grupo);
        default:
            break;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    reportarError(ERROR_COMPORTAMIENTO_INEXISTENTE);
    return nullptr;
}
