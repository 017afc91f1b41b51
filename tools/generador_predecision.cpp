#include "tools/generador_predecision.h"

#include "season/base_datos_juego.h"
#include "season/registros_bd.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace {

// Classes of the default season.
constexpr int kClaseGranVuelta = 11;
constexpr int kClaseCopaMundo = 10;
constexpr int kClaseSemana = 8;

// How many teams each class of race takes.
int equiposPorCarrera(int clase)
{
    switch (clase) {
    case kClaseGranVuelta:
        return 16;
    case kClaseCopaMundo:
        return 16;
    case kClaseSemana:
        return 10;
    default:
        return 9;
    }
}

// What a race asks of its riders: one weight per rating, from the kinds of its stages.
struct Exigencia {
    double subida = 0, llano = 0, sprint = 0, crono = 0, descenso = 0, combatividad = 0;
};

Exigencia exigencia(const CCarrera& c)
{
    double llanas = 0, onduladas = 0, montana = 0, cronos = 0;
    for (int i = 0; i < c.numEtapas(); ++i) {
        const CEtapa* e = c.getEtapa(i);
        if (e->getTipo() == 1) {
            montana += 1;
        } else if (e->getTipo() == 2) {
            cronos += 1;
        } else {
            int subidas = 0;
            for (int t = 0; t < e->numTramos(); ++t)
                subidas += e->getTramo(t)->getTipo() >= 1 && e->getTramo(t)->getTipo() <= 5 ? 1 : 0;
            (subidas >= 3 ? onduladas : llanas) += 1;
        }
    }
    const double n = std::max(1, c.numEtapas());
    Exigencia x;
    x.subida = 1.0 * montana / n + 0.5 * onduladas / n + 0.1;
    x.llano = 0.4 * llanas / n + 0.3 * cronos / n + 0.3 * onduladas / n + 0.2;
    x.sprint = 0.8 * llanas / n + 0.2 * onduladas / n;
    x.crono = 0.9 * cronos / n + 0.1;
    x.descenso = 0.2 * montana / n + 0.1 * onduladas / n;
    x.combatividad = 0.3 * onduladas / n + 0.1;
    return x;
}

double aptitud(const CCorredorBD& r, const Exigencia& x)
{
    return x.subida * r.getSubida() + x.llano * r.getLlano() + x.sprint * r.getSprint() + x.crono * r.getCrono() +
           x.descenso * r.getDescenso() + x.combatividad * r.getCombatividad();
}

struct Corredor {
    const CCorredorBD* registro = nullptr;
    int diasCarrera = 0;
    // The last day of each race he rode, and whether it was a grand tour.
    std::vector<std::pair<CFecha, bool>> carreras;
};

struct Equipo {
    int id = 0;
    double fuerza = 0;
    std::vector<Corredor> corredores;
    std::vector<const CCarrera*> carreras;
    BloquePredecision bloque;

    int diasCarrera() const
    {
        int d = 0;
        for (const CCarrera* c : carreras)
            d += c->numEtapas();
        return d;
    }
    bool libre(const CCarrera& c) const
    {
        return std::none_of(carreras.begin(), carreras.end(), [&](const CCarrera* otra) {
            return !(*otra->getFechaFin() < *c.getFechaInicio() || *c.getFechaFin() < *otra->getFechaInicio());
        });
    }
};

// A rider's tiredness before a race: the days he has raced lately and in the whole season, above all a grand tour
// that ended less than five weeks before; and a second grand tour in one season is for few riders.
double fatiga(const Corredor& c, const CCarrera& carrera)
{
    const bool granVuelta = carrera.getClase() == kClaseGranVuelta;
    double f = 0.35 * c.diasCarrera;
    for (const auto& [fin, finGranVuelta] : c.carreras) {
        const int dias = carrera.getFechaInicio()->diasEntre(fin);
        if (dias <= 21)
            f += 6.0;
        if (finGranVuelta && dias <= 35)
            f += 40.0;
        if (finGranVuelta && granVuelta)
            f += 35.0;
    }
    return f;
}

// Mean of the five racing ratings of the team's best nine riders.
double fuerza(const std::vector<Corredor>& corredores)
{
    std::vector<double> medias;
    for (const Corredor& c : corredores) {
        const CCorredorBD& r = *c.registro;
        medias.push_back((r.getSubida() + r.getLlano() + r.getSprint() + r.getCrono() + r.getDescenso()) / 5.0);
    }
    std::sort(medias.rbegin(), medias.rend());
    double suma = 0;
    const std::size_t n = std::min<std::size_t>(medias.size(), CPredecision::kCorredoresEntrada);
    for (std::size_t i = 0; i < n; ++i)
        suma += medias[i];
    return n ? suma / static_cast<double>(n) : 0;
}

void alinear(Equipo& e, const CCarrera& c)
{
    const Exigencia x = exigencia(c);
    std::vector<std::pair<double, Corredor*>> candidatos;
    for (Corredor& r : e.corredores)
        candidatos.emplace_back(aptitud(*r.registro, x) - fatiga(r, c), &r);
    std::stable_sort(candidatos.begin(), candidatos.end(),
        [](const auto& a, const auto& b) { return a.first > b.first; });
    CPredecision::Entrada entrada{};
    entrada[0] = c.getId();
    const bool granVuelta = c.getClase() == kClaseGranVuelta;
    for (int i = 0; i < CPredecision::kCorredoresEntrada; ++i) {
        Corredor& r = *candidatos[static_cast<std::size_t>(i)].second;
        entrada[static_cast<std::size_t>(i) + 1] = r.registro->getId();
        r.diasCarrera += c.numEtapas();
        r.carreras.emplace_back(*c.getFechaFin(), granVuelta);
    }
    e.bloque.entradas.push_back(entrada);
    e.carreras.push_back(&c);
}

void escribir32(std::string& bytes, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int b = 0; b < 4; ++b)
        bytes.push_back(static_cast<char>((u >> (8 * b)) & 0xFF));
}

} // namespace

std::vector<BloquePredecision> generarPredecision(CBaseDatosJuego& bd, const ListaCarreras& carreras)
{
    std::vector<Equipo> equipos;
    for (CEquipoBD* e = bd.primerEquipo(); e; e = bd.siguienteEquipo()) {
        Equipo equipo;
        equipo.id = e->getId();
        equipo.bloque.idEquipo = e->getId();
        int n = 0;
        const int* ids = e->getCorredores(&n);
        for (int i = 0; ids && i < n; ++i) {
            if (const CCorredorBD* r = bd.buscarCorredor(ids[i]))
                equipo.corredores.push_back({r, 0, {}});
        }
        if (static_cast<int>(equipo.corredores.size()) < CPredecision::kCorredoresEntrada)
            continue;
        equipo.fuerza = fuerza(equipo.corredores);
        equipos.push_back(std::move(equipo));
    }

    // The calendar in date order; the races of one day by id, so that one database always gives one table.
    std::vector<const CCarrera*> calendario;
    for (const auto& c : carreras) {
        if (c->numEtapas() > 0)
            calendario.push_back(c.get());
    }
    std::stable_sort(calendario.begin(), calendario.end(), [](const CCarrera* a, const CCarrera* b) {
        return a->esAnterior(*b) || (!b->esAnterior(*a) && a->getId() < b->getId());
    });

    for (const CCarrera* c : calendario) {
        std::vector<Equipo*> orden;
        for (Equipo& e : equipos)
            orden.push_back(&e);
        // The big races take the strongest teams; a one-week race the teams that have raced least so far; the small
        // races the weakest teams, which need the results.
        std::stable_sort(orden.begin(), orden.end(), [&](const Equipo* a, const Equipo* b) {
            if (c->getClase() >= kClaseCopaMundo)
                return a->fuerza > b->fuerza;
            if (c->getClase() == kClaseSemana)
                return a->diasCarrera() != b->diasCarrera() ? a->diasCarrera() < b->diasCarrera()
                                                            : a->fuerza > b->fuerza;
            return a->fuerza < b->fuerza;
        });
        int plazas = equiposPorCarrera(c->getClase());
        for (Equipo* e : orden) {
            if (plazas == 0)
                break;
            if (!e->libre(*c))
                continue;
            alinear(*e, *c);
            --plazas;
        }
    }

    std::vector<BloquePredecision> bloques;
    for (Equipo& e : equipos)
        bloques.push_back(std::move(e.bloque));
    return bloques;
}

std::string componerPredecision(const std::vector<BloquePredecision>& bloques)
{
    std::string bytes;
    escribir32(bytes, static_cast<std::int32_t>(bloques.size()));
    for (const BloquePredecision& b : bloques) {
        escribir32(bytes, b.idEquipo);
        escribir32(bytes, static_cast<std::int32_t>(b.entradas.size()));
        for (const CPredecision::Entrada& e : b.entradas) {
            for (std::int32_t v : e)
                escribir32(bytes, v);
        }
    }
    return bytes;
}
