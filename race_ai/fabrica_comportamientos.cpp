#include "race_ai/fabrica_comportamientos.h"

#include <new>

#include "core/informe_error.h"

std::unique_ptr<GComp> CFactoriaComportamientos::crear(int tipo, int id, CGrupo* grupo,
    const TParametroComportamiento& parametro)
{
    (void)parametro;
    try {
        switch (tipo) {
        case CP_NULO:
            return std::make_unique<GCompNulo>(id, grupo);
        // Kinds whose class is built elsewhere: a plain behaviour of that kind until the class is plugged in here.
        case CP_SEGUIR_A:
        case CP_PELOTON:
        case CP_SPRINT:
        case CP_ATACAR:
        case CP_ESCAPADOS:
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
