#include "race_ai/referee/gestor_sucesos.h"

#include "core/informe_error.h"
#include "core/tokenizador.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/spine/ruta_datos.h"

namespace {
constexpr const char* CLAVE_SC_ENABLED = "sc_enabled";
constexpr const char* CLAVE_SC_FILE = "sc_file";
constexpr const char* FIN_GUION = "##";
constexpr const char* COMENTARIO = "//";
constexpr const char* PALABRA_EN = "EN";
constexpr const char* PALABRA_TIEMPO = "TIEMPO";
constexpr const char* PALABRA_EVENTO = "EVENTO";
constexpr const char* PALABRA_HACER = "HACER:";
constexpr const char* PALABRA_FIN = "FIN";
constexpr const char* PALABRA_NOLOG = "NOLOG";
constexpr const char* BLOQUE_TEMPORAL = "<%s : %d>\n%s\n<~%s>";
constexpr const char* BLOQUE_EVENTUAL = "<%s %d>\n%s\n<%s>";

struct TLineaSuceso {
    std::string nombre;
    std::string parametros;
    bool log = true;
};

// "FIN", or one event line: optional "NOLOG", the name and the rest of the line. False on a read error.
bool leerLinea(CTokenizador& t, TLineaSuceso& linea, bool& fin)
{
    linea = {};
    std::string palabra = t.leerIdentificador();
    if (t.hayError())
        return false;
    fin = palabra == PALABRA_FIN;
    if (fin)
        return true;
    if (palabra == PALABRA_NOLOG) {
        linea.log = false;
        palabra = t.leerIdentificador();
        if (t.hayError())
            return false;
    }
    linea.nombre = palabra;
    t.saltarEspacios();
    if (!t.fin())
        linea.parametros = t.leerLinea();
    return !t.hayError();
}

// The event lines of a block up to "FIN", each handed to `anadir`. False on a read error.
template <class F> bool leerBloque(CTokenizador& t, F anadir)
{
    for (;;) {
        TLineaSuceso linea;
        bool fin = false;
        if (!leerLinea(t, linea, fin))
            return false;
        if (fin)
            return true;
        anadir(linea);
    }
}
} // namespace

int tipoEventoSuceso(const std::string& nombre)
{
    int i = 0;
    for (const char* n : kNombresEventoSuceso) {
        if (nombre == n)
            return i;
        ++i;
    }
    return 0;
}

CGestorSucesos::CGestorSucesos(const CInitFile* fichero, const std::string& directorio)
{
    if (!fichero || fichero->getInt(CLAVE_SC_ENABLED) == 0)
        return;
    std::string ruta;
    // A missing name loads nothing, as a missing file does.
    if (!rutaDatos(directorio, fichero->getString(CLAVE_SC_FILE), ruta)) {
        cargado_ = true;
        indice_ = 0;
        return;
    }
    cargado_ = cargar(ruta);
    if (cargado_) {
        reloj_ = 0;
        indice_ = 0;
    }
}

CGestorSucesos::~CGestorSucesos()
{
    if (!eventuales_.empty())
        busEventosIA().desuscribir(this);
}

bool CGestorSucesos::cargar(const std::string& ruta)
{
    CTokenizadorFichero t(ruta.c_str());
    if (!t.cargado())
        return true;
    for (;;) {
        t.saltarBlancos();
        if (t.fin() || t.aceptar(FIN_GUION))
            return true;
        if (t.aceptar(COMENTARIO)) {
            t.saltarEspacios();
            if (!t.fin())
                t.leerLinea();
            continue;
        }
        if (t.leerIdentificador() != PALABRA_EN || t.hayError())
            return false;
        const std::string clase = t.leerIdentificador();
        if (t.hayError())
            return false;
        if (clase == PALABRA_TIEMPO) {
            const int tiempo = t.leerEntero();
            if (t.hayError() || !t.aceptar(PALABRA_HACER))
                return false;
            const bool bien = leerBloque(t, [&](const TLineaSuceso& linea) {
                std::unique_ptr<CSucesoTemporal> s =
                    crearSucesoTemporal(linea.nombre, linea.parametros, linea.log, tiempo);
                const int ultimo = slots_.empty() ? 0 : slots_.back().tiempo;
                if (tiempo > ultimo) {
                    slots_.push_back({tiempo, {}});
                    ++indice_;
                    reloj_ = tiempo;
                } else if (slots_.empty()) {
                    return; // a time of 0 or less before any slot: no step would ever run it
                }
                slots_.back().sucesos.push_back(std::move(s));
            });
            if (!bien)
                return false;
        } else if (clase == PALABRA_EVENTO) {
            const int tipo = tipoEventoSuceso(t.leerIdentificador());
            if (t.hayError() || !t.aceptar(PALABRA_HACER))
                return false;
            const bool bien = leerBloque(t, [&](const TLineaSuceso& linea) {
                auto [it, nuevo] = eventuales_.try_emplace(tipo);
                if (nuevo)
                    busEventosIA().suscribirTipo(this, tipo);
                it->second.push_back(crearSucesoEventual(linea.nombre, linea.parametros, linea.log, tipo));
            });
            if (!bien)
                return false;
        } else {
            return false;
        }
    }
}

int CGestorSucesos::numEventuales(int tipo) const
{
    auto it = eventuales_.find(tipo);
    return it == eventuales_.end() ? 0 : static_cast<int>(it->second.size());
}

void CGestorSucesos::ejecutarTemporales()
{
    ++reloj_;
    if (indice_ < 0 || indice_ >= numSlots())
        return;
    TSlot& slot = slots_[static_cast<size_t>(indice_)];
    if (slot.sucesos.empty() || slot.sucesos.front()->getTiempo() != reloj_)
        return;
    for (const auto& s : slot.sucesos) {
        const std::string resultado = s->ejecutar();
        if (s->log) {
            const std::string nombre = s->nombre();
            reportarErrorFormato(BLOQUE_TEMPORAL, nombre.c_str(), reloj_, resultado.c_str(), nombre.c_str());
        }
    }
    ++indice_;
}

void CGestorSucesos::procesarEvento(const PEventoIA& evento)
{
    if (!evento)
        return;
    auto it = eventuales_.find(evento->tipo);
    if (it == eventuales_.end())
        return;
    std::vector<std::unique_ptr<CSucesoEventual>>& lista = it->second;
    // Indexes are checked on every turn: an action may post an event that comes back here and shortens the list.
    for (size_t i = 0; i < lista.size();) {
        std::unique_ptr<CSucesoEventual> unaVez;
        CSucesoEventual* s = lista[i].get();
        if (s->unaVez) {
            unaVez = std::move(lista[i]);
            lista.erase(lista.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
        const std::string resultado = s->ejecutar();
        if (s->log) {
            const std::string nombre = s->nombre();
            reportarErrorFormato(BLOQUE_EVENTUAL, nombre.c_str(), reloj_, resultado.c_str(), nombre.c_str());
        }
    }
}
