/*
 * Reads the jersey script tree into three tables and turns the race context's line-up into the
 * list of rider models to dress. leer fills the team jerseys by team id, the personal jersey and
 * head of each rider entry, and the leaders' jersey names for every classification and race suffix
 * found. alinearCiclistas then walks the context's teams in order, gives each rider his team's
 * jersey, appends the names of every table entry carrying his id, and from stage index 1 on
 * appends the leaders' jerseys. The order of names in each rider's lists decides which one wins.
 */
#include "race_scene/riders/camisetas_ciclistas.h"

#include "core/script.h"
#include "race_ai/spine/interfaz_contexto_carrera.h"

namespace {

// The first entry whose rider id is id; null when none.
CCiclistaAlineado* buscar(std::vector<CCiclistaAlineado>& ciclistas, int id)
{
    // A linear search: a rider id lined up twice is only ever found at its first entry.
    for (CCiclistaAlineado& c : ciclistas)
        if (c.idCiclista == id)
            return &c;
    return nullptr;
}

void agregar(std::vector<std::string>& lista, const std::string& nombre)
{
    // An empty name never loads: it would change nothing.
    if (!nombre.empty())
        lista.push_back(nombre);
}

} // namespace

void CCamisetasCiclistas::leer(const CNodoScript& raiz)
{
    // Clearing first makes a second read replace the earlier tables rather than merge with them.
    equipos_.clear();
    corredores_.clear();
    especiales_.clear();
    const CNodoScript equipos = raiz.getValor("EQUIPOS");
    for (int i = 0; i < equipos.getNumElementos(); ++i) {
        const CNodoScript e = equipos.getElemento(i);
        // Assignment into the map: a team id listed twice keeps the later jersey name.
        equipos_[e.getValor("ID").getEntero()] = e.getValor("CAMISETA").getTexto();
    }
    const CNodoScript corredores = raiz.getValor("CORREDORES");
    for (int i = 0; i < corredores.getNumElementos(); ++i) {
        const CNodoScript c = corredores.getElemento(i);
        // Kept in file order with duplicates; alinearCiclistas applies every entry, so two entries
        // for one rider both append their names.
        corredores_.push_back(
            {c.getValor("ID").getEntero(), c.getValor("CAMISETA").getTexto(), c.getValor("CABEZA").getTexto()});
    }
    const CNodoScript especiales = raiz.getValor("ESPECIALES");
    // Twelve keys are probed, e.g. "LIDER_MONTANA" + "_GIRO" gives "LIDER_MONTANA_GIRO"; a missing
    // key stays absent, so getEspecial returns empty for it and agregar drops it.
    for (const char* clasificacion : {"LIDER", "LIDER_MONTANA", "LIDER_SPRINTS", "LIDER_REGULARIDAD"})
        for (const char* carrera : {"_TOUR", "_GIRO", "_VUELTA"}) {
            const std::string clave = std::string(clasificacion) + carrera;
            if (especiales.tieneClave(clave.c_str()))
                especiales_[clave] = especiales.getValor(clave.c_str()).getTexto();
        }
}

const std::string* CCamisetasCiclistas::getCamisetaEquipo(int idEquipo) const
{
    const auto it = equipos_.find(idEquipo);
    // The pointer points into the map and stays valid until the next leer clears it.
    return it != equipos_.end() ? &it->second : nullptr;
}

std::string CCamisetasCiclistas::getEspecial(const std::string& clave) const
{
    const auto it = especiales_.find(clave);
    return it != especiales_.end() ? it->second : std::string();
}

const char* CCamisetasCiclistas::sufijoCarrera(int tipoCarrera)
{
    switch (tipoCarrera) {
    case 2:
        return "_GIRO";
    case 1:
        return "_VUELTA";
    default:
        return "_TOUR";
    }
}

std::vector<CCiclistaAlineado> alinearCiclistas(const CInterfazContextoCarrera& contexto, const CCamisetasCiclistas& tabla)
{
    std::vector<CCiclistaAlineado> ciclistas;
    // Riders are appended team by team, each in line-up order, so entry n matches the AI's rider
    // n.
    for (int i = 0; i < contexto.numAlineaciones(); ++i) {
        const int idEquipo = contexto.getIdEquipoAlineacion(i);
        // Looked up once per team; a team without a jersey leaves its riders' jersey lists empty
        // here.
        const std::string* camiseta = tabla.getCamisetaEquipo(idEquipo);
        for (int j = 0; j < contexto.numCorredoresEquipo(idEquipo); ++j) {
            CCiclistaAlineado c;
            c.idCiclista = contexto.getIdCorredorEquipo(idEquipo, j);
            c.idEquipo = idEquipo;
            if (camiseta != nullptr)
                agregar(c.camisetas, *camiseta);
            ciclistas.push_back(std::move(c));
        }
    }
    for (const CCamisetasCiclistas::Corredor& r : tabla.getCorredores())
        if (CCiclistaAlineado* c = buscar(ciclistas, r.id)) {
            agregar(c->camisetas, r.camiseta);
            agregar(c->cabezas, r.cabeza);
        }
    // Stage 0 has no standings yet, so no leader's jersey is given.
    if (contexto.getEtapaActual() == 0)
        return ciclistas;
    const std::string sufijo = CCamisetasCiclistas::sufijoCarrera(contexto.getTipoCarrera());
    // Sprints, points and mountain come before the general, so the general leader's jersey is
    // appended last; a rider leading both mountain and general gets both names, general after.
    const std::pair<int, const char*> lideres[] = {{contexto.getIdPuestoSprints(0), "LIDER_SPRINTS"},
        {contexto.getIdPuestoRegularidad(0), "LIDER_REGULARIDAD"}, {contexto.getIdPuestoMontana(0), "LIDER_MONTANA"},
        {contexto.getIdPuestoGeneral(0), "LIDER"}};
    // An id of -1 means no leader in that classification, and an id not lined up is skipped.
    for (const auto& [id, clave] : lideres)
        if (id != -1)
            if (CCiclistaAlineado* c = buscar(ciclistas, id))
                agregar(c->camisetas, tabla.getEspecial(clave + sufijo));
    return ciclistas;
}
