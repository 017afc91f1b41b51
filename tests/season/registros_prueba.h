#pragma once
// Career records for tests: riders and teams built from database records written inline, the market tuning of the
// "controlJuego.sb" fixture beside this file, and a stage result that knows each rider's finish, form and energy.
#include "core/aleatorio.h"
#include "core/script.h"
#include "season/corredor.h"
#include "season/equipo_temporada.h"
#include "season/parametros_fichajes.h"
#include "season/registros_bd.h"

#include "fichero_memoria.h"
#include "resultado_falso.h"

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

struct DatosCorredor {
    int anioNacimiento = 1980;
    int subida = 60, llano = 60, sprint = 60, descenso = 60, crono = 60;
    int valor1 = 60, valor2 = 60, valor3 = 60;
    int rol = 1;
    int idPais = 34;
};

inline std::unique_ptr<CCorredor> nuevoCorredor(int id, const DatosCorredor& d = {}, const CEntrenamiento* reglas = nullptr,
    const CFecha& hoy = CFecha(1, 1, 2002))
{
    CCorredorBD bd;
    bd.setId(id);
    bd.setNombreCorto(("Rider " + std::to_string(id)).c_str());
    const int nacimiento[3] = {d.anioNacimiento, 3, 15};
    bd.setFechaNacimiento(nacimiento);
    bd.setIdPais(d.idPais);
    bd.setSubida(d.subida);
    bd.setLlano(d.llano);
    bd.setSprint(d.sprint);
    bd.setDescenso(d.descenso);
    bd.setCrono(d.crono);
    bd.setCombatividad(d.valor1);
    bd.setRegularidad(d.valor2);
    bd.setExperiencia(d.valor3);
    bd.setRol(d.rol);
    return std::make_unique<CCorredor>(bd, reglas, hoy);
}

inline std::unique_ptr<CEquipoTemporada> nuevoEquipo(int id, int presupuesto, const char* nombre = nullptr)
{
    CEquipoBD bd;
    bd.setId(id);
    bd.setNombreCorto(nombre ? nombre : ("Team " + std::to_string(id)).c_str());
    bd.setPresupuesto(presupuesto);
    bd.setIdPais(34);
    return std::make_unique<CEquipoTemporada>(bd);
}

// A team of n riders with the ids primerId, primerId + 1, ...
inline std::unique_ptr<CEquipoTemporada> equipoCon(
    int id, int presupuesto, int n, int primerId, const DatosCorredor& d = {})
{
    auto equipo = nuevoEquipo(id, presupuesto);
    for (int i = 0; i < n; ++i) {
        auto c = nuevoCorredor(primerId + i, d);
        equipo->agregarCorredor(c);
    }
    return equipo;
}

inline std::string textoFichero(const std::string& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The FICHAJES section of the fixture.
inline CNodoScript seccionFichajes()
{
    CFicheroMemoria f(textoFichero(RODALIA_FUENTES "/tests/season/controlJuego.sb"));
    return leerScript(&f).getValor("CONTROL_JUEGO").getValor("FICHAJES");
}

// The fixture's parameters while it lives.
struct ParametrosDePrueba {
    ParametrosDePrueba()
    {
        liberarParametrosFichajes();
        crearParametrosFichajes(seccionFichajes());
    }
    ~ParametrosDePrueba() { liberarParametrosFichajes(); }
};

// Everyone finishes unless retired; form and energy per rider (-1 for the others), role 1 unless given.
class ResultadoCorredores : public CResultadoFalso {
public:
    using CResultadoFalso::CResultadoFalso;
    int getEnergia(int id) const override { return buscar(energia, id, -1); }
    int getForma(int id) const override { return buscar(forma, id, -1); }
    bool haTerminado(int id) const override { return !retirados.count(id); }
    int getRol(int id) const override { return buscar(roles, id, 1); }

    std::set<int> retirados;
    std::map<int, int> energia, forma, roles;

private:
    static int buscar(const std::map<int, int>& m, int id, int otro)
    {
        const auto i = m.find(id);
        return i == m.end() ? otro : i->second;
    }
};

// A seed whose next draw modulo 100 is resto.
inline int semillaQueSaca(int resto)
{
    for (int s = 1;; ++s) {
        CSemillaAleatoria x(s);
        if (x.siguiente() % 100 == resto)
            return s;
    }
}
