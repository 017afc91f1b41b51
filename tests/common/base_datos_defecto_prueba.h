/*
 * Recomputes the career's salary rule for one rider and budget, then walks the countries, riders
 * and teams once, collecting a message for every limit that is broken instead of stopping at the
 * first. Riders are indexed by id before the teams are read, so each roster id can be resolved to
 * its rider. Roster ids that match no rider are left out of the role and salary checks. The rider
 * and director sets are shared by all teams, so a repeat is reported at the second team it appears
 * in, and the count of riders without a team comes from the same rider set.
 */
#pragma once
// What the default game database promises a career, checked on any tables: returns one text per broken promise.
#include "season/base_datos_juego.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

// The year the default career starts in; the riders' ages count from it.
constexpr int kAnioCarreraDefecto = 2025;

// The career's contract rule, written out again here so that the generator's budgets are checked against it.
inline int salarioCarrera(const CCorredorBD& c, int presupuesto)
{
    // The loop runs from the highest limit down, so the last factor assigned belongs to the
    // smallest limit above the budget: a budget of 250000 ends on 1.4 from the 300000 limit, and a
    // budget of 1000000 or more keeps 1.8.
    const int limites[] = {100000, 200000, 300000, 400000, 500000, 600000, 700000, 800000, 900000, 1000000};
    const double factores[] = {1.2, 1.3, 1.4, 1.45, 1.3, 1.55, 1.6, 1.65, 1.72, 1.77};
    double f = 1.8;
    for (int i = 9; i >= 0; --i)
        if (presupuesto < limites[i])
            f = factores[i];
    // m is the mean of the eight attributes divided by ten, both with integer division: attributes
    // summing to 560 give 70 and then 7.
    const int m = (c.getCombatividad() + c.getRegularidad() + c.getExperiencia() + c.getCrono() + c.getDescenso()
                      + c.getSprint() + c.getLlano() + c.getSubida())
                  / 8 / 10;
    // The power is truncated before the multiplication, so salaries come in whole thousands: f =
    // 1.4 and m = 7 give 10.54, so 10 and then 10000.
    return static_cast<int>(std::pow(f, m)) * 1000;
}

inline std::vector<std::string> problemasBaseDefecto(const CBaseDatosJuego& bd, int anioTemporada)
{
    std::vector<std::string> p;
    auto falla = [&](const std::string& que) { p.push_back(que); };

    // Each message from the validator becomes its own entry; the extra entry below makes sure a
    // failing validation is reported even if no message was passed.
    const bool valida = bd.validar([&](const char* m) { falla(std::string("validation: ") + m); });
    if (!valida)
        falla("validation fails");

    // Country ids must not repeat, and there must be 20 to 30 countries, both ends included.
    std::set<int> paises;
    for (int i = 0; i < bd.numPaises(); ++i)
        if (!paises.insert(bd.paisEn(i)->getId()).second)
            falla("country id repeated: " + std::to_string(bd.paisEn(i)->getId()));
    if (bd.numPaises() < 20 || bd.numPaises() > 30)
        falla("countries: " + std::to_string(bd.numPaises()));

    std::map<int, const CCorredorBD*> corredores;
    std::set<std::string> nombres, cortos;
    for (int i = 0; i < bd.numCorredores(); ++i) {
        const CCorredorBD* c = bd.corredorEn(i);
        const std::string quien = "rider " + std::to_string(c->getId());
        // The map keeps the first rider with each id; a later rider with the same id is reported
        // but is not indexed.
        if (!corredores.emplace(c->getId(), c).second)
            falla(quien + ": id repeated");
        if (!nombres.insert(c->getNombreLargo()).second)
            falla(quien + ": name repeated");
        // The race and its commentary name riders by the short name.
        if (!cortos.insert(c->getNombreCorto()).second)
            falla(quien + ": short name repeated: " + c->getNombreCorto());
        if (std::strlen(c->getNombreCorto()) > 63)
            falla(quien + ": short name longer than 63 bytes");
        // The first element of the birth date is taken as the year: with a 2025 season a rider
        // born in 1990 is 35, and only ages 20 to 37 pass.
        const int edad = anioTemporada - c->getFechaNacimiento()[0];
        if (edad < 20 || edad > 37)
            falla(quien + ": aged " + std::to_string(edad));
    }

    // Both sets live outside the team loop so that membership is checked across every team.
    std::set<int> enEquipo, directoresEnEquipo;
    if (bd.numEquipos() < 16 || bd.numEquipos() > 20)
        falla("teams: " + std::to_string(bd.numEquipos()));
    for (int i = 0; i < bd.numEquipos(); ++i) {
        const CEquipoBD& e = *bd.equipoEn(i);
        const std::string quien = "team " + std::to_string(e.getId());
        const int n = static_cast<int>(e.idsCorredores().size());
        if (n < 14 || n > 16)
            falla(quien + ": " + std::to_string(n) + " riders");
        const int nd = static_cast<int>(e.idsDirectores().size());
        if (nd < 2 || nd > 3)
            falla(quien + ": " + std::to_string(nd) + " directors");
        // Both names must be non-empty and at most 255 bytes long.
        for (const char* nombre : {e.getNombreCorto(), e.getNombreLargo()})
            if (!*nombre || std::strlen(nombre) > 255)
                falla(quien + ": a name empty or longer than 255 bytes");
        for (int d : e.idsDirectores())
            if (!directoresEnEquipo.insert(d).second)
                falla(quien + ": director " + std::to_string(d) + " is in two teams");

        // The role codes are counted as the message below names them: 0 leader, 1 domestique, 3
        // sprinter and 4 climber. Time triallists are read from bit 2 of the rider type instead of
        // the role, so one rider can count twice.
        int lideres = 0, escaladores = 0, sprinters = 0, contrarrelojistas = 0, gregarios = 0;
        std::vector<const CCorredorBD*> plantilla;
        for (int id : e.idsCorredores()) {
            if (!enEquipo.insert(id).second)
                falla(quien + ": rider " + std::to_string(id) + " is in two teams");
            const auto it = corredores.find(id);
            // Ids with no rider have already gone into enEquipo, so they still count as riders in
            // a team.
            if (it == corredores.end())
                continue;
            const CCorredorBD& c = *it->second;
            plantilla.push_back(&c);
            lideres += c.getRol() == 0;
            gregarios += c.getRol() == 1;
            sprinters += c.getRol() == 3;
            escaladores += c.getRol() == 4;
            contrarrelojistas += (c.getTipoCorredor() & 2) != 0;
        }
        if (lideres != 1 || escaladores < 2 || sprinters < 2 || contrarrelojistas < 2 || gregarios < 3)
            falla(quien + ": leader " + std::to_string(lideres) + ", climbers " + std::to_string(escaladores)
                  + ", sprinters " + std::to_string(sprinters) + ", time triallists "
                  + std::to_string(contrarrelojistas) + ", domestiques " + std::to_string(gregarios));

        // Each salary divided by three is a monthly amount, and twelve months must fit in the
        // budget: 15 riders of 10000 give 3333 each, 49995 a month and 599940 for the season. The
        // sum is 64-bit so that the product by 12 cannot overflow.
        std::int64_t mensual = 0;
        for (const CCorredorBD* c : plantilla)
            mensual += salarioCarrera(*c, e.getPresupuesto()) / 3;
        if (e.getPresupuesto() < 12 * mensual)
            falla(quien + ": budget " + std::to_string(e.getPresupuesto()) + " below its season's salaries "
                  + std::to_string(12 * mensual));
    }
    // Free riders are all riders minus the distinct ids found in rosters, and there must be 30 to
    // 40 of them.
    const int libres = bd.numCorredores() - static_cast<int>(enEquipo.size());
    if (libres < 30 || libres > 40)
        falla("riders without a team: " + std::to_string(libres));
    return p;
}
