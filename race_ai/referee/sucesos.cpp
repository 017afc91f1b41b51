/*
 * Turns a script line into an event object and runs it against the current race. The two factories
 * at the end pick a class by exact name, and each constructor reads its numbers once from the
 * parameter text. Each ejecutar then looks up groups and riders through the current race state and
 * gives riders new behaviours through the comp manager. Timed and eventual ESCAPADOS and CORTE
 * share one parser and one action, and differ only in the temporal flag and the error text. Every
 * action fills the shared selection list before it assigns anything.
 */
#include "race_ai/referee/sucesos.h"

#include <algorithm>
#include <climits>

#include "core/formato.h"
#include "core/tokenizador.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/comp_manager.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/formations/gcomp.h"
#include "race_ai/road/grupo.h"
#include "race_ai/formations/icomp.h"
#include "race_ai/formations/icomp_escapado.h"

namespace {
constexpr const char* NOMBRE_CAMBIO_VELOCIDAD = "CAMBIO_VELOCIDAD";
constexpr const char* NOMBRE_SPRINT = "SPRINT";
constexpr const char* NOMBRE_PELOTON = "PELOTON";
constexpr const char* NOMBRE_ATACAR = "ATACAR";
constexpr const char* NOMBRE_ESCAPADOS = "ESCAPADOS";
constexpr const char* NOMBRE_ESCAPADA = "ESCAPADA";
constexpr const char* NOMBRE_RETRASARSE = "RETRASARSE";
constexpr const char* NOMBRE_CORTE = "CORTE";
constexpr const char* PARAMETRO_GRUPO = "GRUPO(";
constexpr const char* PARAMETRO_ATACANTES = "ATACANTES(";

// The first integer of an ESCAPADOS text: 1 gives the listed riders the breakaway behaviour, 2 and
// 3 send one rider to the relay or the pack, and 4 turns the attackers into breakaway riders.
// Unreadable text gives ESC_ERROR.
enum ModoEscapados : int { ESC_ERROR = 0, ESC_ASIGNAR = 1, ESC_RELEVO = 2, ESC_PAQUETE = 3, ESC_ATACANTES = 4 };

// Null when no race is current. grupoNumero and ciclistaNumero then give null, while asignar and
// tipoActual call through it directly.
CEstadoCarrera* estado()
{
    return CEstadoCarrera::getInstanciaActual();
}
CGrupo* grupoNumero(int n)
{
    CEstadoCarrera* e = estado();
    return e ? e->getGroupManager().getGrupo(n) : nullptr;
}
CCiclista* ciclistaNumero(int n)
{
    CEstadoCarrera* e = estado();
    return e ? e->getCiclista(n) : nullptr;
}
// Every listed number names a rider of the race.
bool ciclistasValidos(const std::vector<int>& numeros)
{
    return std::all_of(numeros.begin(), numeros.end(), [](int n) { return ciclistaNumero(n) != nullptr; });
}
// `fila` is passed as the behaviour parameter; only CORTE gives one other than 0.
void asignar(CCiclista* c, int tipo, int fila = 0)
{
    estado()->getCompManager().asignar(c, tipo, TParametroComportamiento(fila), false);
}
int tipoActual(const CCiclista* c)
{
    return estado()->getCompManager().getTipo(c);
}

// The riders an action goes through, taken before the first change: a new behaviour may move riders between
// lists. Reused, so that an action allocates only the first time.
std::vector<CCiclista*>& seleccion()
{
    // clear() runs on every call, so a caller must be done with the list before anything calls
    // seleccion() again.
    static std::vector<CCiclista*> v;
    v.clear();
    return v;
}
// With soloSinPropio, only riders whose `propio` is 0 are added.
void anadirMiembros(std::vector<CCiclista*>& v, const CGrupo& g, bool soloSinPropio)
{
    for (CCiclista* c : g.miembros)
        if (!soloSinPropio || c->propio == 0)
            v.push_back(c);
}

// Integers up to the end of the text or the first read error.
std::vector<int> leerEnteros(CTokenizador& t)
{
    // "3 8 x 5" gives {3, 8}: the read of x fails and reading stops. Empty text gives an empty
    // list, which ciclistasValidos accepts.
    std::vector<int> v;
    while (!t.fin()) {
        const int x = t.leerEntero();
        if (t.hayError())
            break;
        v.push_back(x);
    }
    return v;
}
// One integer; `defecto` when it cannot be read.
int leerEntero(CTokenizador& t, int defecto)
{
    const int x = t.leerEntero();
    return t.hayError() ? defecto : x;
}

// A breakaway rider joins the relay or drops back into the pack; false when its behaviour is not a breakaway's.
bool moverEnEscapada(CCiclista& c, bool alRelevo)
{
    // dynamic_cast gives null both for another behaviour type and for no behaviour at all.
    auto* m = dynamic_cast<ICompEscapados*>(c.cerebro.getComportamiento());
    if (!m)
        return false;
    if (alRelevo)
        m->unirseAlRelevo();
    else
        m->irAlPaquete();
    return true;
}

// Both kinds of ESCAPADOS event.
struct TParametrosEscapados {
    // `ciclista` serves modes 2 and 3, `ciclistas` mode 1 and `unaVez` mode 4; any other mode
    // reads a list.
    int modo = ESC_ERROR;
    int ciclista = -1;
    std::vector<int> ciclistas;
    int unaVez = 1;
};
TParametrosEscapados leerEscapados(const std::string& texto)
{
    TParametrosEscapados p;
    CTokenizador t(texto.c_str());
    // "3 17" gives PAQUETE for rider 17. "4" gives unaVez 1, because the failed read yields the
    // default. "4 0" and "4 5" give 0, since only 1 counts.
    p.modo = leerEntero(t, ESC_ERROR);
    if (p.modo == ESC_RELEVO || p.modo == ESC_PAQUETE)
        p.ciclista = leerEntero(t, -1);
    else if (p.modo == ESC_ATACANTES)
        p.unaVez = leerEntero(t, 1) == 1 ? 1 : 0;
    else if (p.modo != ESC_ERROR)
        p.ciclistas = leerEnteros(t);
    return p;
}
std::string ejecutarEscapados(const TParametrosEscapados& p, bool temporal)
{
    switch (p.modo) {
    case ESC_ERROR:
        return ERROR_ESCAPADOS;
    case ESC_ASIGNAR:
        if (!ciclistasValidos(p.ciclistas))
            return ERROR_ESCAPADOS;
        // When timed, every listed rider is set to CP_NULO in a full pass before any of them gets
        // CP_ESCAPADOS.
        if (temporal)
            for (int n : p.ciclistas)
                asignar(ciclistaNumero(n), CP_NULO);
        for (int n : p.ciclistas)
            asignar(ciclistaNumero(n), CP_ESCAPADOS);
        return {};
    case ESC_RELEVO:
    case ESC_PAQUETE: {
        CCiclista* c = ciclistaNumero(p.ciclista);
        // The comp manager must already report CP_ESCAPADOS before the behaviour is cast and
        // moved; otherwise the result is ERROR_SIN_ESCAPADOS.
        if (c && tipoActual(c) == CP_ESCAPADOS && moverEnEscapada(*c, p.modo == ESC_RELEVO))
            return RESULTADO_POSICION_ESCAPADOS;
        return ERROR_SIN_ESCAPADOS;
    }
    case ESC_ATACANTES:
        if (!temporal) {
            if (!estado())
                return {};
            // Attackers are collected from every ATACAR behaviour first, skipping empty slots and
            // members without a rider. Only then are they reassigned, since reassigning changes
            // those behaviours' member lists.
            std::vector<CCiclista*>& v = seleccion();
            for (const GComp* g : estado()->getCompManager().buscarComportamientos(CP_ATACAR))
                for (const auto& m : g->miembros)
                    if (m && m->ciclista)
                        v.push_back(m->ciclista);
            for (CCiclista* c : v)
                asignar(c, CP_ESCAPADOS);
            return {};
        }
        // ATACANTES exists only as an eventual event; a timed one ends in the mode error.
        [[fallthrough]];
    default:
        return ERROR_MODO_ESCAPADOS;
    }
}

// A cut: every member of the group gets the cut behaviour at that row.
struct TParametrosCorte {
    int grupo = -1;
    int fila = -1;
    bool leido = false;
};
TParametrosCorte leerCorte(const std::string& texto)
{
    TParametrosCorte p;
    CTokenizador t(texto.c_str());
    // Both numbers are read before the single error check, so `leido` reflects the tokenizer's
    // state after the second read.
    p.grupo = t.leerEntero();
    p.fila = t.leerEntero();
    p.leido = !t.hayError();
    return p;
}
bool ejecutarCorte(const TParametrosCorte& p)
{
    CGrupo* g = p.leido ? grupoNumero(p.grupo) : nullptr;
    // The row must lie inside the group's length: a group of length 8 accepts rows 0 to 7.
    if (!g || p.fila < 0 || p.fila >= g->getLargo())
        return false;
    std::vector<CCiclista*>& v = seleccion();
    anadirMiembros(v, *g, false);
    for (CCiclista* c : v)
        asignar(c, CP_CORTE, p.fila);
    return true;
}

// ---- Timed events.

class CSucesoTCambioVelocidad : public CSucesoTemporal {
public:
    // Text such as "2 40.0": group number, then speed in km/h.
    CSucesoTCambioVelocidad(bool log, int tiempo, const std::string& texto) : CSucesoTemporal(log, tiempo)
    {
        CTokenizador t(texto.c_str());
        grupo_ = t.leerEntero();
        velocidad_ = static_cast<float>(t.leerReal());
        valido_ = !t.hayError();
    }
    std::string nombre() const override { return "CAMBIO DE VELOCIDAD DE GRUPO EN TIEMPO T"; }
    std::string ejecutar() override
    {
        CGrupo* g = valido_ ? grupoNumero(grupo_) : nullptr;
        // The `!(x > 0)` form also rejects a NaN speed or terrain.
        if (!g || !(velocidad_ > 0.0f))
            return ERROR_VELOCIDAD;
        // The fixed pace is a factor of the terrain's speed: the one that gives the asked km/h where the group
        // rides now (40 km/h on a 36 km/h road: 1.11).
        const float terreno = g->nav.consultarTerreno(g->POS.segmento);
        if (!(terreno > 0.0f))
            return ERROR_VELOCIDAD;
        g->nav.setModo(RITMO_FIJADO);
        g->nav.RITMO_F = velocidad_ / terreno;
        std::string r;
        anadirFormato(r, RESULTADO_VELOCIDAD, grupo_, static_cast<double>(velocidad_));
        return r;
    }

private:
    int grupo_ = -1;
    float velocidad_ = 0.0f;
    bool valido_ = false;
};

// Both SPRINT and PELOTON timed events become this class, which changes nothing.
class CSucesoTNada : public CSucesoTemporal {
public:
    using CSucesoTemporal::CSucesoTemporal;
    std::string nombre() const override { return "PRUEBA COMPORTAMIENTO SPRINT"; }
    std::string ejecutar() override { return RESULTADO_NADA; }
};

class CSucesoTAtacar : public CSucesoTemporal {
public:
    CSucesoTAtacar(bool log, int tiempo, const std::string& texto) : CSucesoTemporal(log, tiempo)
    {
        CTokenizador t(texto.c_str());
        grupo_ = leerEntero(t, -1);
        ciclistas_ = leerEnteros(t);
    }
    std::string nombre() const override { return "PRUEBA COMPORTAMIENTO ATACAR"; }
    std::string ejecutar() override
    {
        // The report is the heading plus either one error line or the success line.
        std::string r = RESULTADO_ATAQUE;
        // The group is only checked for existence; the riders are not required to belong to it.
        // Every check runs before the first assignment.
        if (!grupoNumero(grupo_))
            return r + ERROR_GRUPO_NO_EXISTENTE;
        if (!ciclistasValidos(ciclistas_))
            return r + ERROR_CICLISTA_NO_EXISTENTE;
        for (int n : ciclistas_)
            if (CCiclista* c = ciclistaNumero(n); c->propio == 0)
                asignar(c, CP_ATACAR);
        return r + RESULTADO_ATAQUE_BIEN;
    }

private:
    int grupo_ = -1;
    std::vector<int> ciclistas_;
};

class CSucesoTEscapados : public CSucesoTemporal {
public:
    CSucesoTEscapados(bool log, int tiempo, const std::string& texto)
        : CSucesoTemporal(log, tiempo), p_(leerEscapados(texto))
    {
    }
    std::string nombre() const override { return "ESCAPADOS"; }
    std::string ejecutar() override { return ejecutarEscapados(p_, true); }

private:
    TParametrosEscapados p_;
};

class CSucesoTRetrasarse : public CSucesoTemporal {
public:
    CSucesoTRetrasarse(bool log, int tiempo, const std::string& texto) : CSucesoTemporal(log, tiempo)
    {
        CTokenizador t(texto.c_str());
        grupo_ = leerEntero(t, -1);
        ciclistas_ = leerEnteros(t);
    }
    std::string nombre() const override { return "SUCESO T RETRASARSE"; }
    std::string ejecutar() override
    {
        if (!ciclistasValidos(ciclistas_))
            return ERROR_RETRASARSE;
        for (int n : ciclistas_)
            asignar(ciclistaNumero(n), CP_RETRASARSE);
        std::string r;
        // grupo_ appears only in the report; it is never looked up.
        anadirFormato(r, RESULTADO_RETRASADOS, grupo_);
        return r;
    }

private:
    int grupo_ = -1;
    std::vector<int> ciclistas_;
};

class CSucesoTCorte : public CSucesoTemporal {
public:
    CSucesoTCorte(bool log, int tiempo, const std::string& texto) : CSucesoTemporal(log, tiempo), p_(leerCorte(texto))
    {
    }
    std::string nombre() const override { return "CORTE"; }
    std::string ejecutar() override { return ejecutarCorte(p_) ? RESULTADO_TODO_BIEN : ERROR_CORTE_TEMPORAL; }

private:
    TParametrosCorte p_;
};

// The default for an unknown timed name: it does nothing and returns an empty text.
class CSucesoTPrueba : public CSucesoTemporal {
public:
    using CSucesoTemporal::CSucesoTemporal;
    std::string nombre() const override { return "PRUEBA TEMPORAL"; }
    std::string ejecutar() override { return {}; }
};

// ---- Eventual events.

class CSucesoEAniadir : public CSucesoEventual {
public:
    // The default for an unknown eventual name. It fires once and reads only a group number.
    CSucesoEAniadir(bool log, int tipo, const std::string& texto) : CSucesoEventual(log, tipo, true)
    {
        CTokenizador t(texto.c_str());
        grupo_ = leerEntero(t, -1);
    }
    std::string nombre() const override { return "PRUEBA EVENTUAL"; }
    std::string ejecutar() override
    {
        const CGrupo* g = grupoNumero(grupo_);
        if (!g)
            return ERROR_ANIADIR;
        std::vector<CCiclista*>& v = seleccion();
        anadirMiembros(v, *g, true);
        // Riders already in CP_PELOTON get no new assignment.
        for (CCiclista* c : v)
            if (tipoActual(c) != CP_PELOTON)
                asignar(c, CP_PELOTON);
        return RESULTADO_ANIADIDOS;
    }

private:
    int grupo_ = -1;
};

class CSucesoEPeloton : public CSucesoEventual {
public:
    // Text such as "1 4": 1 makes it fire once, and any other first value makes it repeat. A
    // missing group leaves -1, which selects the mode that restarts every peloton.
    CSucesoEPeloton(bool log, int tipo, const std::string& texto) : CSucesoEventual(log, tipo, false)
    {
        CTokenizador t(texto.c_str());
        unaVez = leerEntero(t, 0) == 1;
        grupo_ = leerEntero(t, -1);
    }
    std::string nombre() const override { return "PRUEBA EVENTUAL DE CAMBIO A PELOTON"; }
    std::string ejecutar() override
    {
        // Without a race, only the no-group form reports success.
        if (!estado())
            return grupo_ != -1 ? ERROR_PELOTON : RESULTADO_TODO_BIEN;
        CEstadoCarrera& e = *estado();
        std::vector<CCiclista*>& v = seleccion();
        if (grupo_ != -1) {
            const CGrupo* g = grupoNumero(grupo_);
            if (!g)
                return ERROR_PELOTON;
            anadirMiembros(v, *g, true);
            for (CCiclista* c : v)
                asignar(c, CP_PELOTON);
            return RESULTADO_TODO_BIEN;
        }
        // As many groups from the rear as there are pelotons now start one afresh.
        const int n = std::min(static_cast<int>(e.getCompManager().buscarComportamientos(CP_PELOTON).size()),
            e.getGroupManager().numGrupos());
        for (int i = 0; i < n; ++i) {
            // seleccion() cleared the list only once, so each group starts from an empty list
            // here.
            v.clear();
            anadirMiembros(v, *e.getGroupManager().getGrupo(i), true);
            for (CCiclista* c : v)
                asignar(c, CP_NULO);
            // Every member goes to CP_NULO before any goes to CP_PELOTON, so each group gets one
            // fresh peloton.
            for (CCiclista* c : v)
                asignar(c, CP_PELOTON);
        }
        return RESULTADO_TODO_BIEN;
    }

private:
    int grupo_ = -1;
};

class CSucesoEEscapada : public CSucesoEventual {
public:
    CSucesoEEscapada(bool log, int tipo, const std::string& texto) : CSucesoEventual(log, tipo, true)
    {
        CTokenizador t(texto.c_str());
        if (t.aceptar(PARAMETRO_GRUPO)) {
            grupo_ = leerEntero(t, -1);
            t.aceptarCaracter(')');
        }
        if (t.aceptar(PARAMETRO_ATACANTES))
            atacantes_ = leerEnteros(t);
    }
    std::string nombre() const override { return "PRUEBA EVENTUAL DE CAMBIO A ESCAPADA"; }
    std::string ejecutar() override
    {
        if (!ciclistasValidos(atacantes_))
            return ERROR_ESCAPADA;
        for (int n : atacantes_)
            if (CCiclista* c = ciclistaNumero(n); c->propio == 0)
                asignar(c, CP_ESCAPADOS);
        return RESULTADO_TODO_BIEN; // the group is read but not used
    }

private:
    int grupo_ = -1;
    std::vector<int> atacantes_;
};

class CSucesoEEscapados : public CSucesoEventual {
public:
    CSucesoEEscapados(bool log, int tipo, const std::string& texto)
        : CSucesoEventual(log, tipo, true), p_(leerEscapados(texto))
    {
        // Only ATACANTES mode takes its fire-once flag from the text; every other mode keeps the
        // constructor's true.
        if (p_.modo == ESC_ATACANTES)
            unaVez = p_.unaVez == 1;
    }
    std::string nombre() const override { return "ESCAPADOS"; }
    std::string ejecutar() override { return ejecutarEscapados(p_, false); }

private:
    TParametrosEscapados p_;
};

class CSucesoECorte : public CSucesoEventual {
public:
    CSucesoECorte(bool log, int tipo, const std::string& texto) : CSucesoEventual(log, tipo, true), p_(leerCorte(texto))
    {
    }
    std::string nombre() const override { return "CORTE"; }
    std::string ejecutar() override { return ejecutarCorte(p_) ? RESULTADO_TODO_BIEN : ERROR_CORTE_EVENTUAL; }

private:
    TParametrosCorte p_;
};
} // namespace

// Names match exactly and case-sensitively. ESCAPADA and any unknown name fall through to the test
// event.
std::unique_ptr<CSucesoTemporal> crearSucesoTemporal(
    const std::string& nombre, const std::string& parametros, bool log, int tiempo)
{
    if (nombre == NOMBRE_CAMBIO_VELOCIDAD)
        return std::make_unique<CSucesoTCambioVelocidad>(log, tiempo, parametros);
    if (nombre == NOMBRE_SPRINT || nombre == NOMBRE_PELOTON)
        return std::make_unique<CSucesoTNada>(log, tiempo);
    if (nombre == NOMBRE_ATACAR)
        return std::make_unique<CSucesoTAtacar>(log, tiempo, parametros);
    if (nombre == NOMBRE_ESCAPADOS)
        return std::make_unique<CSucesoTEscapados>(log, tiempo, parametros);
    if (nombre == NOMBRE_RETRASARSE)
        return std::make_unique<CSucesoTRetrasarse>(log, tiempo, parametros);
    if (nombre == NOMBRE_CORTE)
        return std::make_unique<CSucesoTCorte>(log, tiempo, parametros);
    return std::make_unique<CSucesoTPrueba>(log, tiempo);
}

// PELOTON and ATACAR both build the peloton event. SPRINT, RETRASARSE, CAMBIO_VELOCIDAD and
// unknown names all become the adding event.
std::unique_ptr<CSucesoEventual> crearSucesoEventual(
    const std::string& nombre, const std::string& parametros, bool log, int tipoEvento)
{
    if (nombre == NOMBRE_PELOTON || nombre == NOMBRE_ATACAR)
        return std::make_unique<CSucesoEPeloton>(log, tipoEvento, parametros);
    if (nombre == NOMBRE_ESCAPADA)
        return std::make_unique<CSucesoEEscapada>(log, tipoEvento, parametros);
    if (nombre == NOMBRE_ESCAPADOS)
        return std::make_unique<CSucesoEEscapados>(log, tipoEvento, parametros);
    if (nombre == NOMBRE_CORTE)
        return std::make_unique<CSucesoECorte>(log, tipoEvento, parametros);
    return std::make_unique<CSucesoEAniadir>(log, tipoEvento, parametros);
}
