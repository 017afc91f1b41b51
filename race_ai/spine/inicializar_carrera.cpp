/*
 * Sets up a stage before it runs. It checks the tuning file and the race context, maps the stage
 * kind to a start procedure and a terrain, and installs the stage referee and the route table. It
 * then builds every team and rider from the context and loads the groups file. The order matters:
 * the referee is set before the final-ramp test, and the teams and riders exist before the groups
 * file is loaded and the placements are checked. Any failure returns false and leaves the state
 * partly built.
 */
#include <memory>
#include <string>

#include "core/informe_error.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/teams/equipo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/referee/fichero_grupos.h"
#include "race_ai/road/navegacion_grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/interfaz_contexto_carrera.h"
#include "race_ai/teams/reglas_rol.h"
#include "race_ai/teams/roles.h"
#include "race_ai/spine/ruta_datos.h"
#include "race_ai/referee/vigilante_etapa.h"

namespace {
constexpr const char* CLAVE_GRUPOS_FILE = "grupos_file";
constexpr const char* CLAVE_USE_GRUPOS_FILE = "use_grupos_file";
constexpr const char* CLAVE_RACIONES_INICIAL = "fc_n_raciones_inicial";
constexpr const char* CLAVE_RAMPA_FINAL_KM = "rr_km_final_rampa";
constexpr const char* CLAVE_RAMPA_FINAL_PENDIENTE = "gm_corte_empinado";
constexpr const char* ERROR_TIPO_ETAPA = "TIPO ABSURDO DE ETAPA EN INICIALIZACION";
constexpr const char* ERROR_ROL = "ROL ABSURDO EN INICIALIZACION CICLISTA %d";
constexpr const char* ERROR_SIN_COLOCAR = "FICHERO DE GRUPOS: EL CICLISTA %d NO ESTA EN NINGUN GRUPO";

// Stage kind of the race context -> start procedure and terrain code; false for any other kind (free included).
bool tipoDeEtapa(int tipoEtapa, int& salida, TerrenoEtapa& terreno)
{
    // Free stages and any unknown value go to default, leave both outputs untouched and make setup
    // fail.
    switch (tipoEtapa) {
    case static_cast<int>(TipoEtapa::LLANO):
        salida = SALIDA_EN_LINEA;
        terreno = TerrenoEtapa::LLANO;
        return true;
    case static_cast<int>(TipoEtapa::MONTANA):
        salida = SALIDA_EN_LINEA;
        terreno = TerrenoEtapa::MONTANA;
        return true;
    case static_cast<int>(TipoEtapa::CONTRARRELOJ):
        salida = SALIDA_CONTRARRELOJ;
        terreno = TerrenoEtapa::CONTRARRELOJ;
        return true;
    default:
        return false;
    }
}

void crearEquipos(
    const CInterfazContextoCarrera& contexto, const CInitFile& fichero, bool contrarreloj, CEstadoCarrera& estado)
{
    // Time-trial riders start with no rations. In other stages each rider collects the file's
    // initial count: 3 means three recogerRacion calls per rider, and zero or a negative value
    // means none.
    const int raciones = contrarreloj ? 0 : fichero.getInt(CLAVE_RACIONES_INICIAL);
    const int jugador = contexto.getIdEquipoJugador();
    for (int i = 0; i < contexto.numAlineaciones(); ++i) {
        const int idEquipo = contexto.getIdEquipoAlineacion(i);
        auto equipo = std::make_unique<EQUIPO>(contexto.getNombreEquipo(idEquipo), idEquipo, contrarreloj);
        if (idEquipo == jugador)
            equipo->marcarJugador();
        // The raw pointer is taken before the team moves into the race state, which then owns it;
        // the rider loop below adds riders through this pointer.
        EQUIPO* e = equipo.get();
        estado.agregarEquipo(std::move(equipo));
        for (int j = 0; j < contexto.numCorredoresEquipo(idEquipo); ++j) {
            const int id = contexto.getIdCorredorEquipo(idEquipo, j);
            // The context's values in the physical state's order; nothing gives the twelfth, which stays 0.
            const TPerfilFisico perfil = {contexto.getSubidaCiclista(id), contexto.getCronoCiclista(id),
                contexto.getEnergiaCiclista(id), contexto.getValorCCiclista(id), contexto.getLlanoCiclista(id),
                contexto.getSprintCiclista(id), contexto.getValorACiclista(id), contexto.getValorDCiclista(id),
                contexto.getDescensoCiclista(id), contexto.getFormaCiclista(id), contexto.getValorBCiclista(id), 0};
            const int puesto = contexto.getIndiceId(id);
            auto ciclista = std::make_unique<CCiclista>(contexto.getNombreCiclista(id), id, puesto, perfil);
            CCiclista* c = ciclista.get();
            // The race state's rider list takes ownership, and the team receives only the raw
            // pointer.
            estado.getCiclistas().insertar(std::move(ciclista));
            e->agregarCiclista(c);
            RolCiclista rol;
            // An unknown role is reported with the rider's id, the rider keeps the role it was
            // built with, and setup goes on.
            if (rolDesdeContexto(contexto.getRolCiclista(id), rol))
                c->setRol(rol);
            else
                reportarErrorFormato(ERROR_ROL, id);
            for (int r = 0; r < raciones; ++r)
                c->recogerRacion();
        }
        // Called once per team, after its last rider has been added.
        e->asegurarLider();
    }
}
} // namespace

bool inicializarCarrera(const CInitFile* fichero, const std::string& directorio, const CInterfazRecorrido& recorrido,
    CEstadoCarrera& estado)
{
    if (!fichero)
        return false;
    std::string rutaGrupos;
    // The path is worked out before the load check but is used only after the teams exist.
    rutaDatos(directorio, fichero->getString(CLAVE_GRUPOS_FILE), rutaGrupos);
    if (!fichero->cargado())
        return false;
    const CInterfazContextoCarrera* contexto = estado.getContexto();
    if (!contexto)
        return false;

    int salida = SALIDA_NINGUNA;
    TerrenoEtapa terreno{};
    if (!tipoDeEtapa(contexto->getTipoEtapa(), salida, terreno)) {
        reportarError(ERROR_TIPO_ETAPA);
        return false;
    }
    const bool contrarreloj = terreno == TerrenoEtapa::CONTRARRELOJ;
    const bool usarGrupos = fichero->getInt(CLAVE_USE_GRUPOS_FILE) != 0;
    // The time-trial flag reaches the group manager before the referee is built.
    estado.getGroupManager().setContrarreloj(contrarreloj);
    auto vigilante = std::make_unique<CVigilanteEtapa>(estado, recorrido.getMetas(), salida, terreno);
    // A non-zero use_grupos_file overrides the referee's start kind with SALIDA_NINGUNA after
    // construction; the terrain still comes from the stage kind.
    if (usarGrupos)
        vigilante->setTipo(SALIDA_NINGUNA);
    CVigilanteEtapa* v = vigilante.get();
    estado.setVigilante(std::move(vigilante));
    fijarEtapaLlanaNavegacion(reglas_rol::carreteraLlana(&estado));
    estado.getTabla().rellenar(recorrido);
    // The kilometres and the gradient are read from the file as floats, and the test runs after
    // the route table has been filled.
    v->setRampaFinal(reglas_rol::rampaEnElFinal(
        &estado, fichero->getFloat(CLAVE_RAMPA_FINAL_KM), fichero->getFloat(CLAVE_RAMPA_FINAL_PENDIENTE)));

    crearEquipos(*contexto, *fichero, contrarreloj, estado);

    // The groups file is loaded whatever use_grupos_file says, and a failed load stops setup.
    if (!cargarFicheroGrupos(rutaGrupos, estado))
        return false;
    // A rider the file leaves out never races, and the race could never end.
    for (int i = 0; usarGrupos && i < estado.numCiclistas(); ++i) {
        if (!estado.getCiclista(i)->grupo) {
            reportarErrorFormato(ERROR_SIN_COLOCAR, i);
            return false;
        }
    }
    return true;
}
