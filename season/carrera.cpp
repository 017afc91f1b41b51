/*
 * Builds each race from its script node and saves and reloads the state a season changes: the
 * standings and the dates. It also loads, orders and looks up the career's list of races. The
 * constructor reads fixed keys under CARRERA and derives the end date as the start plus one day
 * per stage after the first. cargar reads everything into locals and replaces the race's state
 * only when all reads succeed, so a short read leaves the race unchanged.
 */
#include "season/carrera.h"

#include "core/informe_error.h"
#include "season/enteros_fichero.h"
#include "season/lectura_script.h"

#include <algorithm>

CCarrera::CCarrera(const CNodoScript& raiz, const CPuntuaciones* puntos) : clasificaciones_(puntos)
{
    const CNodoScript carrera = raiz.getValor("CARRERA");
    id_ = carrera.getValor("ID").getEntero();
    nombre_ = carrera.getValor("NOMBRE").getTexto();
    idPais_ = carrera.getValor("IDPAIS").getEntero();
    maxEquipo_ = carrera.getValor("MAX_EQUIPO").getEntero();

    const CNodoScript fecha = carrera.getValor("FECHA_INICIO");
    const int dia = fecha.getElemento(0).getEntero();
    const int mes = fecha.getElemento(1).getEntero();
    const int anio = fecha.getElemento(2).getEntero();
    // A date the calendar cannot count with (nor a saved career take back) stays at the default.
    if (CFecha::esAnioUsable(anio) && dia >= 1) {
        fechaInicio_.setAnio(anio);
        fechaInicio_.setMes(mes);
        fechaInicio_.setDia(dia);
    } else {
        reportarErrorFormato("FECHA DE INICIO ABSURDA EN CARRERA %d: %d/%d/%d", id_, dia, mes, anio);
    }

    const CNodoScript etapas = carrera.getValor("ETAPAS");
    // One stage per element of ETAPAS, in script order; a stage's index is its day offset from the
    // start.
    for (int i = 0; i < etapas.getNumElementos(); ++i)
        etapas_.emplace_back(etapas.getElemento(i));

    const int clase = carrera.getValor("CLASE").getEntero();
    // An out-of-range class is reported and clase_ keeps its initial value.
    if (clase >= 0 && clase < kNumClases)
        clase_ = clase;
    else
        reportarErrorFormato("CLASE ABSURDA EN CARRERA %d: %d", id_, clase);

    // Example: 21 stages starting on day D end on D + 20; with no stages the end is the day before
    // the start.
    fechaFin_ = fechaInicio_ + (numEtapas() - 1);
}

const CEtapa* CCarrera::getEtapa(int i) const
{
    return i >= 0 && i < numEtapas() ? &etapas_[static_cast<std::size_t>(i)] : nullptr;
}

const CEtapa* CCarrera::getEtapaEnFecha(const CFecha& d) const
{
    // The stage index is the day count between d and the start, so the first day gives stage 0;
    // getEtapa still bounds-checks it.
    return estaEnCurso(d) ? getEtapa(d.diasEntre(fechaInicio_)) : nullptr;
}

int CCarrera::getNumeroEtapaEnFecha(const CFecha& d) const
{
    // A 1-based stage number; 0 means the race has no stage that day.
    return estaEnCurso(d) ? d.diasEntre(fechaInicio_) + 1 : 0;
}

void CCarrera::avanzarTemporada()
{
    // Only the year moves, through a saturating add, and the standings are emptied for the new
    // season.
    fechaInicio_.setAnio(sumaSaturada(fechaInicio_.getAnio(), 1));
    fechaFin_.setAnio(sumaSaturada(fechaFin_.getAnio(), 1));
    clasificaciones_.vaciar();
}

bool CCarrera::guardar(CFichero& f) const
{
    // Layout: id, standings, start date, end date; writing stops at the first failure.
    return escribirEntero32(f, id_) && clasificaciones_.guardar(f) && fechaInicio_.escribirEnteros(f) &&
           fechaFin_.escribirEnteros(f);
}

bool CCarrera::cargar(CFichero& f)
{
    std::int32_t id = 0;
    // The standings are read into a separate object built with no points table, and only its lists
    // are taken over by intercambiarListas.
    CClasificaciones clasificaciones(nullptr);
    CFecha inicio, fin;
    if (!leerEntero32(f, id) || !clasificaciones.cargar(f) || !inicio.leerEnteros(f) || !fin.leerEnteros(f))
        return false;
    clasificaciones_.intercambiarListas(clasificaciones);
    fechaInicio_ = inicio;
    fechaFin_ = fin;
    return true;
}

void ordenarCarreras(ListaCarreras& carreras)
{
    // stable_sort keeps races that esAnterior leaves unordered in the order the list gives them.
    std::stable_sort(carreras.begin(), carreras.end(),
        [](const std::unique_ptr<CCarrera>& a, const std::unique_ptr<CCarrera>& b) { return a->esAnterior(*b); });
}

CCarrera* buscarCarrera(const ListaCarreras& carreras, int id)
{
    for (const auto& c : carreras) {
        if (c->getId() == id)
            return c.get();
    }
    return nullptr;
}

bool cargarCarreras(const char* ruta, const CPuntuaciones* puntos, ListaCarreras& carreras, std::string* error)
{
    // The output is cleared first, so any failure leaves it empty. Races collect in leidas and are
    // moved in only after every entry has loaded.
    carreras.clear();
    const auto fallo = [&](const std::string& motivo) {
        reportarError(motivo);
        if (error)
            *error = motivo;
        return false;
    };
    // A null path shows as "(null)" in messages, but leerScriptRuta still receives the null
    // pointer.
    const std::string rutaLista = ruta ? ruta : "(null)";
    const CNodoScript raiz = leerScriptRuta(ruta);
    if (raiz.esNulo())
        return fallo("race list " + rutaLista + " cannot be opened or is malformed");
    if (!raiz.tieneClave("LISTA_CARRERAS"))
        return fallo("race list " + rutaLista + " has no LISTA_CARRERAS");
    const CNodoScript lista = raiz.getValor("LISTA_CARRERAS");
    ListaCarreras leidas;
    for (int i = 0; i < lista.getNumElementos(); ++i) {
        const std::string fichero = lista.getElemento(i).getValor("FICHERO").getTexto();
        // The first bad entry stops the whole load, and the races read so far are discarded with
        // leidas.
        if (fichero.empty())
            return fallo("race list " + rutaLista + ": entry " + std::to_string(i + 1) + " names no FICHERO");
        const CNodoScript script = leerScriptRuta(fichero.c_str());
        if (script.esNulo())
            return fallo("race script " + fichero + " (listed in " + rutaLista + ") cannot be opened or is malformed");
        if (!script.tieneClave("CARRERA"))
            return fallo("race script " + fichero + " (listed in " + rutaLista + ") has no CARRERA section");
        leidas.push_back(std::make_unique<CCarrera>(script, puntos));
    }
    ordenarCarreras(leidas);
    carreras = std::move(leidas);
    return true;
}
