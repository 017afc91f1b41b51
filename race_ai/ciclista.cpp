#include "race_ai/ciclista.h"


#include "core/informe_error.h"
#include "race_ai/equipo.h"
#include "race_ai/grupo.h"

namespace {
constexpr const char* ERROR_SETROL = "TIPO DE ROL ABSURDO EN SETROL DE CEREBRO";
// Profile slots as the race set-up fills them (p0 climbing .. p10 value B).
constexpr int PERFIL_ENERGIA = 2;
constexpr int PERFIL_FORMA = 9;
}  // namespace

void CEREBRO::setRol(int codigo) {
    if (codigo < 0 || codigo >= NUM_ROLES_CICLISTA) {
        reportarError(ERROR_SETROL);
        rol_ = R_NULO;
        return;
    }
    rol_ = static_cast<RolCiclista>(codigo);
}

CCiclista::CCiclista(std::string n, int i, int p, const TPerfilFisico& pf)
    : nombre(std::move(n)), id(i), puesto(p), perfil(pf) {
    energia = static_cast<float>(pf[PERFIL_ENERGIA]) * 1000.0f;
    forma = pf[PERFIL_FORMA];
}

std::string CCiclista::toString() const {
    using std::to_string;
    return "CCL: " + to_string(numero) + " NAME: " + nombre + " EQP: " + (equipo ? equipo->nombre : std::string()) +
           " GRP: " + to_string(grupo ? grupo->numero : -1) + "\nPOS(" + to_string(carril) + "," + to_string(fila) +
           ") GPOS(" + to_string(gpos.segmento) + "," + to_string(gpos.carril) + "," +
           to_string(gpos.desplazamiento) + ")\n";
}

void CCiclista::salir() {
    cerebro.reiniciar();
    grupo = nullptr;
}
