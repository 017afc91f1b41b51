/*
 * Holds the course texture table as a map from id to file name, and the advertising names with a
 * rotation counter shared by every instance. cargar fills the adverts first, then reads the table
 * through leerFicheroFlujo. leerTexturas and texturaPublicidad turn ids read from a stream into
 * handles through a Cargador.
 */
#include "race_scene/course/lista_texturas.h"

#include "core/sistema_ficheros.h"
#include "race_scene/course/catalogo_piezas.h"
#include "race_scene/course/ficheros_carretera.h"

void ListaTexturas::vaciar()
{
    maxId_ = -1;
    nombres_.clear();
    publicidad_.clear();
}

bool ListaTexturas::setPublicidad(const std::vector<std::string>& nombres)
{
    // Cleared first, so a rejected list leaves no adverts at all.
    publicidad_.clear();
    for (const std::string& n : nombres)
        if (n.size() > std::size_t(kMaxNombre)) {
            error_ = "advertising texture name longer than 127 characters";
            return false;
        }
    publicidad_ = nombres;
    return true;
}

bool ListaTexturas::cargar(const char* rutaTabla, const char* rutaPublicidad)
{
    vaciar();
    std::vector<std::string> lista;
    bool existe = false;
    // A script that parses but is reported as not existing counts as not opening.
    if (!leerListaScript(rutaPublicidad, "TEXTURAS", lista, &existe) || !existe) {
        error_ = std::string(rutaPublicidad) + (existe ? " does not parse" : " does not open");
        return false;
    }
    if (!setPublicidad(lista))
        return false;
    // error_ is both the reader's message and the output of leerFicheroFlujo, so a failure reads
    // as the path, ": " and the reason.
    return leerFicheroFlujo(rutaTabla, [this](CFlujo& f) { return leer(f); }, error_);
}

bool ListaTexturas::leer(CFlujo& flujo)
{
    maxId_ = -1;
    nombres_.clear();
    error_.clear();
    int n = 0, maximo = 0;
    if (!flujo.leer(n) || !flujo.leer(maximo)) {
        error_ = "texture table cut short";
        return false;
    }
    const long long restantes = bytesRestantes(flujo);
    // Each entry takes at least 9 bytes: a 4-byte id, a 4-byte length and the NUL. So 100 entries
    // need 900 bytes left.
    if (n < 0 || (restantes >= 0 && n * 9LL > restantes)) {
        error_ = "texture count " + std::to_string(n) + " does not fit the file";
        return false;
    }
    std::map<int, std::string> nombres;
    for (int k = 0; k < n; ++k) {
        int id = 0;
        std::string nombre;
        if (!flujo.leer(id) || !leerTextoContado(flujo, kMaxNombre, nombre, error_)) {
            // error_ was cleared at the start, so it is empty only when reading the id failed, and
            // then the reason becomes "cut short".
            error_ = "texture entry " + std::to_string(k) + ": " + (error_.empty() ? "cut short" : error_);
            return false;
        }
        if (id < 0 || id > maximo) {
            error_ = "texture id " + std::to_string(id) + " outside 0 .. " + std::to_string(maximo);
            return false;
        }
        // A repeated id keeps the last name read.
        nombres[id] = std::move(nombre);
    }
    maxId_ = maximo;
    nombres_ = std::move(nombres);
    return true;
}

const std::string* ListaTexturas::getNombre(int id) const
{
    const auto it = nombres_.find(id);
    return it == nombres_.end() ? nullptr : &it->second;
}

bool ListaTexturas::leerTexturas(CFlujo& flujo, int n, std::vector<int>& texturas, const Cargador& cargar) const
{
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        int id = -1;
        // Every id is read even after a failure, so the stream stays aligned with the n ids.
        flujo.leer(id);
        int t = -1;
        if (id != -1) {
            const std::string* nombre = id >= 0 && id <= maxId_ ? getNombre(id) : nullptr;
            t = nombre && cargar ? cargar(*nombre) : -1;
            if (t < 0) {
                t = -1;
                ok = false;
            }
        }
        texturas.push_back(t);
    }
    return ok;
}

bool ListaTexturas::texturaPublicidad(CFlujo& flujo, std::vector<int>& texturas, const Cargador& cargar) const
{
    int descartado = 0;
    flujo.leer(descartado);
    texturas.assign({-1, -1});
    if (publicidad_.empty())
        return true;
    const int t = cargar ? cargar(publicidad_[std::size_t(contador_ % numPublicidad())]) : -1;
    // Slot 0 is always -1. The counter is static and shared, so it is taken modulo this list's
    // advert count.
    texturas[1] = t < 0 ? -1 : t;
    return t >= 0;
}

void ListaTexturas::siguientePublicidad() const
{
    // Const because the counter is static; it steps only here, not when an advert is read.
    contador_ = publicidad_.empty() ? 0 : (contador_ + 1) % numPublicidad();
}

void ListaTexturas::escribir(CFlujo& flujo, int maxId, const std::vector<std::pair<int, std::string>>& entradas)
{
    flujo.escribirInt(static_cast<int>(entradas.size()));
    flujo.escribirInt(maxId);
    for (const auto& [id, nombre] : entradas) {
        flujo.escribirInt(id);
        escribirTextoContado(flujo, nombre);
    }
}
