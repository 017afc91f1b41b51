/*
 * Builds a new group behaviour from its kind code, passing on the id and group. For SPRINT and
 * CORTE only, it also passes the matching field of the parameter. Kinds with no case, BAJADA among
 * them, leave the switch and end in an error report and a null result. An allocation failure also
 * gives null, but without a report.
 */
#include "race_ai/formations/fabrica_comportamientos.h"

#include <new>

#include "core/informe_error.h"
#include "race_ai/formations/gcomp_ataque.h"
#include "race_ai/formations/gcomp_contrarreloj.h"
#include "race_ai/formations/gcomp_corte.h"
#include "race_ai/formations/gcomp_escapados.h"
#include "race_ai/formations/gcomp_peloton.h"
#include "race_ai/formations/gcomp_retirarse.h"
#include "race_ai/formations/gcomp_retrasarse.h"
#include "race_ai/formations/gcomp_seguir.h"
#include "race_ai/formations/gcomp_sprint.h"

std::unique_ptr<GComp> CFactoriaComportamientos::crear(int tipo, int id, CGrupo* grupo,
    const TParametroComportamiento& parametro)
{
    // Only construction can throw here: catching bad_alloc turns that into the same null result
    // callers already handle, with no error report.
    try {
        switch (tipo) {
        case CP_NULO:
            return std::make_unique<GCompNulo>(id, grupo);
        case CP_PELOTON:
            return std::make_unique<GCompPeloton>(id, grupo);
        case CP_ESCAPADOS:
            return std::make_unique<GCompEscapados>(id, grupo);
        case CP_SEGUIR_A:
            return std::make_unique<GCompSeguir>(id, grupo);
        case CP_SPRINT:
            // A null frame pointer still builds a sprint, with a default-constructed frame.
            return std::make_unique<GCompSprint>(id, grupo, parametro.marco ? *parametro.marco : CMarcoSprint{});
        case CP_ATACAR:
            return std::make_unique<GCompAtacar>(id, grupo);
        case CP_RETRASARSE:
            return std::make_unique<GCompRetrasarse>(id, grupo);
        case CP_CORTE:
            return std::make_unique<GCompCorte>(id, grupo, parametro.fila);
        case CP_CONTRARRELOJ:
            return std::make_unique<GCompContrareloj>(id, grupo);
        case CP_RETIRARSE:
            return std::make_unique<GCompRetirarse>(id, grupo);
        default:
            break;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // Reached only when no case returned: codes outside the switch.
    reportarError(ERROR_COMPORTAMIENTO_INEXISTENTE);
    return nullptr;
}
