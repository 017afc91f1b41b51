/*
 * Loads the piece catalogue, which maps numeric ids to geometry file names, and the list of
 * advertising object names. cargar empties everything and reads the advertising list from a
 * script. It then reads the binary catalogue through leer, which takes three counted tables in a
 * fixed order: roads, terrain parts with a value, then objects. Lookups return an empty name or
 * zero for an unknown id. escribir writes the same layout that leer reads.
 */
#include "race_scene/course/catalogo_piezas.h"

#include <algorithm>
#include <memory>

#include "core/fichero.h"
#include "core/script.h"
#include "core/sistema_ficheros.h"
#include "race_scene/course/ficheros_carretera.h"

bool leerListaScript(const char* ruta, const char* clave, std::vector<std::string>& lista, bool* existe)
{
    // Cleared first, so a missing file or key leaves the list empty.
    lista.clear();
    CFichero* f = CSistemaFicheros::abrir(ruta, false, true);
    if (existe)
        *existe = f != nullptr;
    // A missing file is not a failure: the list stays empty, the result is true, and existe
    // reports the absence.
    if (!f)
        return true;
    const CNodoScript raiz = leerScript(f);
    // The file is closed as soon as it is parsed; elements are then read from the parsed tree.
    CSistemaFicheros::cerrar(f);
    if (raiz.esNulo())
        return false;
    const CNodoScript valor = raiz.getValor(clave);
    for (int i = 0; i < valor.getNumElementos(); ++i)
        lista.emplace_back(valor.getElemento(i).getTexto());
    return true;
}

void CCatalogoPiezas::vaciar()
{
    carreteras_.clear();
    piezas_.clear();
    objetos_.clear();
    espacios_.clear();
}

bool CCatalogoPiezas::setEspacios(const std::vector<std::string>& nombres)
{
    // Cleared first and filled only after every name passes, so a refused list leaves none kept.
    espacios_.clear();
    for (const std::string& n : nombres)
        if (n.size() > std::size_t(kMaxNombre)) {
            error_ = "advertising space name \"" + n + "\" longer than 31 characters";
            return false;
        }
    espacios_ = nombres;
    return true;
}

bool CCatalogoPiezas::cargar(const char* rutaPiezas, const char* rutaPublicidad)
{
    // This empties the advertising names too, so a failed load leaves no stale names behind.
    vaciar();
    std::vector<std::string> espacios;
    // A missing advertising script gives an empty list and the load goes on; only a script that
    // does not parse stops it.
    if (!leerListaScript(rutaPublicidad, "ESPACIOS", espacios)) {
        error_ = std::string(rutaPublicidad) + " does not parse";
        return false;
    }
    if (!setEspacios(espacios))
        return false;
    return leerFicheroFlujo(rutaPiezas, [this](CFlujo& f) { return leer(f); }, error_);
}

bool CCatalogoPiezas::leerTabla(CFlujo& flujo, Tabla& tabla, bool conValor, const char* que)
{
    int n = 0;
    if (!flujo.leer(n)) {
        error_ = std::string(que) + " table missing";
        return false;
    }
    // Every entry needs at least minimo bytes, 4 more when it has a value, so n entries need n ×
    // minimo bytes: 100 object entries need at least 900. The count is checked against the bytes
    // left only when that figure is non-negative.
    const long long restantes = bytesRestantes(flujo);
    const long long minimo = conValor ? 13 : 9;
    // n * minimo is computed as long long, so a huge count cannot overflow before the comparison.
    if (n < 0 || (restantes >= 0 && n * minimo > restantes)) {
        error_ = std::string(que) + " table of " + std::to_string(n) + " entries does not fit the file";
        return false;
    }
    for (int i = 0; i < n; ++i) {
        Entrada e;
        if (!flujo.leer(e.id) || !leerTextoContado(flujo, kMaxNombre, e.nombre, error_) ||
            (conValor && !flujo.leer(e.valor))) {
            // A read that failed without a message of its own is reported as cut short; the
            // message then gets the table name and entry number in front.
            if (error_.empty())
                error_ = "cut short";
            error_ = std::string(que) + " entry " + std::to_string(i) + ": " + error_;
            return false;
        }
        // emplace does nothing for an id already present, so a repeated id keeps its first entry.
        tabla.emplace(e.id, std::move(e));
    }
    return true;
}

bool CCatalogoPiezas::leer(CFlujo& flujo)
{
    carreteras_.clear();
    piezas_.clear();
    objetos_.clear();
    error_.clear();
    // The tables are read in file order, and the first failure stops the rest.
    if (leerTabla(flujo, carreteras_, false, "road") && leerTabla(flujo, piezas_, true, "terrain part") &&
        leerTabla(flujo, objetos_, false, "object"))
        return true;
    // Any failure drops all three tables, so no partial catalogue is left.
    carreteras_.clear();
    piezas_.clear();
    objetos_.clear();
    return false;
}

const CCatalogoPiezas::Entrada* CCatalogoPiezas::buscar(const Tabla& t, int id)
{
    const auto it = t.find(id);
    return it == t.end() ? nullptr : &it->second;
}

std::string CCatalogoPiezas::getNombreMapa(int id) const
{
    const Entrada* e = buscar(carreteras_, id);
    return e ? "gfx/geometria/" + e->nombre + ".map" : std::string();
}

std::string CCatalogoPiezas::getNombreGeoTerreno(int id) const
{
    const Entrada* e = buscar(carreteras_, id);
    return e ? e->nombre + ".geo" : std::string();
}

std::string CCatalogoPiezas::getNombreGeoPieza(int id) const
{
    const Entrada* e = buscar(piezas_, id);
    return e ? e->nombre + ".geo" : std::string();
}

int CCatalogoPiezas::getValorPieza(int id) const
{
    const Entrada* e = buscar(piezas_, id);
    return e ? e->valor : 0;
}

std::string CCatalogoPiezas::getNombreGeoObjeto(int id, bool* publicidad) const
{
    const Entrada* e = buscar(objetos_, id);
    // Set even for an unknown id, where it comes out false.
    if (publicidad)
        *publicidad = esPublicidad(id);
    return e ? e->nombre + ".geo" : std::string();
}

bool CCatalogoPiezas::esPublicidad(int id) const
{
    const Entrada* e = buscar(objetos_, id);
    // An object counts as advertising when its name, not its id, is one of the space names.
    return e && std::find(espacios_.begin(), espacios_.end(), e->nombre) != espacios_.end();
}

void CCatalogoPiezas::escribir(CFlujo& flujo, const std::vector<Entrada>& carreteras,
    const std::vector<Entrada>& piezas, const std::vector<Entrada>& objetos)
{
    // Same layout as leerTabla: a count, then for each entry its id, its counted name and, only
    // for terrain parts, its value.
    auto tabla = [&flujo](const std::vector<Entrada>& t, bool conValor) {
        flujo.escribirInt(static_cast<int>(t.size()));
        for (const Entrada& e : t) {
            flujo.escribirInt(e.id);
            escribirTextoContado(flujo, e.nombre);
            if (conValor)
                flujo.escribirInt(e.valor);
        }
    };
    tabla(carreteras, false);
    tabla(piezas, true);
    tabla(objetos, false);
}
