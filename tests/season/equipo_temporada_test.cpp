// A team's record: its riders, their averages and the team's specialties, the rider it lists, offer rounds,
// transfers, renewals, costs, modified names and the saved block.
#include "season/equipo_temporada.h"

#include "core/aleatorio.h"
#include "core/informe_error.h"
#include "season/azar_registros.h"
#include "season/rotacion_vocales.h"

#include "fichero_memoria.h"
#include "registros_prueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

std::vector<int> ids(const CEquipoTemporada& e)
{
    std::vector<int> v;
    for (const auto& c : e.getCorredores())
        v.push_back(c->getId());
    return v;
}

// Gives the team's rider ids in list order, so the comparisons below check the order as well as
// the members.
TEST(EquipoTemporada, AgregarYQuitarCorredores)
{
    // The expectations read this as team 4, country 34, with three riders whose ids start at 10,
    // each pointing back to the team.
    auto equipo = equipoCon(4, 100000, 3, 10);
    EXPECT_EQ(equipo->getId(), 4);
    EXPECT_STREQ(equipo->getNombre(), "Team 4");
    EXPECT_EQ(equipo->getIdPais(), 34);
    EXPECT_EQ(ids(*equipo), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(equipo->getCorredor(0)->getEquipo(), equipo.get());

    // A rider of the same id is refused and stays with the caller.
    auto otro = nuevoCorredor(11);
    // The mean is kept so the refused duplicate can be shown to leave the averages untouched as
    // well as the roster.
    const float media = equipo->getMedia();
    EXPECT_FALSE(equipo->agregarCorredor(otro));
    ASSERT_NE(otro, nullptr);
    EXPECT_EQ(otro->getEquipo(), nullptr);
    EXPECT_EQ(equipo->numCorredores(), 3);
    EXPECT_EQ(equipo->getMedia(), media);

    // On a hit the index is the rider's position (12 is third, so 2); on a miss it is set to the
    // rider count, one past the last (3 here).
    int indice = -1;
    EXPECT_EQ(equipo->buscarCorredor(12, &indice)->getId(), 12);
    EXPECT_EQ(indice, 2);
    EXPECT_EQ(equipo->buscarCorredor(99, &indice), nullptr);
    EXPECT_EQ(indice, 3);

    // Removal hands ownership back with the rider's team cleared. Removing the same id again gives
    // null, and after it the two remaining riders leave index 2 and -1 out of range.
    auto quitado = equipo->quitarCorredor(11);
    ASSERT_NE(quitado, nullptr);
    EXPECT_EQ(quitado->getEquipo(), nullptr);
    EXPECT_EQ(ids(*equipo), (std::vector<int>{10, 12}));
    EXPECT_EQ(equipo->quitarCorredor(11), nullptr);
    EXPECT_EQ(equipo->getCorredor(2), nullptr);
    EXPECT_EQ(equipo->getCorredor(-1), nullptr);
}

TEST(EquipoTemporada, MediasYEspecialidades)
{
    auto equipo = nuevoEquipo(1, 100000);
    // An empty team reports kind 0 for both ends, with value 0.
    EXPECT_EQ(equipo->getMejorEspecialidad(), 0);
    EXPECT_EQ(equipo->getPeorEspecialidad(), 0);
    float valor = -1.0f;
    equipo->getPeorEspecialidad(&valor);
    EXPECT_EQ(valor, 0.0f);

    DatosCorredor a, b;
    a.subida = 70, a.llano = 50, a.descenso = 40, a.crono = 30, a.sprint = 62, a.valor1 = 1, a.valor2 = 80, a.valor3 = 9;
    b.subida = 71, b.llano = 50, b.descenso = 40, b.crono = 30, b.sprint = 60, b.valor1 = 3, b.valor2 = 80, b.valor3 = 9;
    auto ra = nuevoCorredor(1, a), rb = nuevoCorredor(2, b);
    equipo->agregarCorredor(ra);
    equipo->agregarCorredor(rb);
    // Each kind averages the two riders, e.g. subida (70+71)/2 = 70.5, sprint (62+60)/2 = 61,
    // valor1 (1+3)/2 = 2. The overall mean is their sum over 8, 342.5/8 = 42.8125.
    const float esperadas[] = {70.5f, 50, 40, 30, 61, 2, 80, 9};
    float suma = 0;
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(equipo->getMediaTipo(i), esperadas[i]) << i;
        suma += esperadas[i];
    }
    EXPECT_FLOAT_EQ(equipo->getMedia(), suma / 8);
    // Kinds are numbered from 1, one above their index above: the best, valor2 at 80, is kind 7.
    // The worst, valor1 at 2, is kind 6, which leaves 0 free to mean none.
    EXPECT_EQ(equipo->getMejorEspecialidad(&valor), 7);
    EXPECT_FLOAT_EQ(valor, 80.0f);
    EXPECT_EQ(equipo->getPeorEspecialidad(&valor), 6);
    EXPECT_FLOAT_EQ(valor, 2.0f);

    // Equal in every rating: the first kind is both.
    auto iguales = equipoCon(2, 1, 2, 1);
    // With every rating equal, kind 1 wins both ends. Once both riders are removed, the kinds and
    // the mean fall back to 0.
    EXPECT_EQ(iguales->getMejorEspecialidad(), 1);
    EXPECT_EQ(iguales->getPeorEspecialidad(), 1);
    iguales->quitarCorredor(1);
    iguales->quitarCorredor(2);
    EXPECT_EQ(iguales->getMejorEspecialidad(), 0);
    EXPECT_EQ(iguales->getMedia(), 0.0f);
}

// Ties keep the earlier kind; ratings are truncated before they are averaged.
TEST(EquipoTemporada, LasEspecialidadesEmpatadasSeQuedanConLaPrimera)
{
    DatosCorredor d;
    d.subida = 50, d.llano = 80, d.descenso = 80, d.crono = 20, d.sprint = 20;
    auto equipo = equipoCon(1, 1, 1, 1, d);
    // llano and descenso tie at 80, giving kind 2, not 3. crono and sprint tie at 20, giving kind
    // 4, not 5.
    EXPECT_EQ(equipo->getMejorEspecialidad(), 2);
    EXPECT_EQ(equipo->getPeorEspecialidad(), 4);
}

TEST(EquipoTemporada, EligeUnCorredorFlojoParaVender)
{
    ParametrosDePrueba parametros; // VARCRVT 3
    // A team with no riders has nobody to list and answers -1.
    EXPECT_EQ(nuevoEquipo(1, 1)->elegirCorredorEnVenta(), -1);
    CAleatorio& azar = getAleatorioRegistros();
    for (const std::int32_t semilla : {1, 77, 4242, 99991}) {
        SCOPED_TRACE(semilla);
        auto equipo = nuevoEquipo(1, 1);
        for (const int subida : {90, 10, 70, 30, 50}) {
            DatosCorredor d;
            d.subida = subida;
            auto c = nuevoCorredor(subida, d);
            equipo->agregarCorredor(c);
        }
        // A generator holding a pending normal value would hand it out before the reseed took
        // effect. Drawing it first makes the team's draw match a fresh CAleatorio with the same
        // seed.
        if (azar.hayPendiente())
            azar.normal();
        azar.setSemilla(semilla);
        CAleatorio replica(semilla);
        // The predicted pick is |normal × 3| truncated; anything from 5 up wraps to 0, the
        // weakest. A draw of 1.2 gives 3.6, index 3, rider 70.
        int i = static_cast<int>(std::fabs(replica.normal() * 3));
        if (i >= 5)
            i = 0;
        const int elegido = equipo->elegirCorredorEnVenta();
        // The list stays sorted by overall rating, weakest first.
        EXPECT_EQ(ids(*equipo), (std::vector<int>{10, 30, 50, 70, 90}));
        EXPECT_EQ(elegido, ids(*equipo)[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(equipo->estaEnVenta(elegido));

        // The same draw again finds him listed already: -1 and nothing else changes.
        azar.normal();
        azar.setSemilla(semilla);
        EXPECT_EQ(equipo->elegirCorredorEnVenta(), -1);
        int enVenta = 0;
        for (const auto& c : equipo->getCorredores())
            enVenta += c->getEnVenta();
        EXPECT_EQ(enVenta, 1);
    }
}

// Every rider of the team holds one offer he is sure to take (listed: 80 + 10 + 20).
std::unique_ptr<CEquipoTemporada> equipoConOfertas(int n)
{
    // The ids run 1..n. Each rider has three contract years, is listed, and holds one offer from
    // team 50 + id at salary 900000 for two years.
    auto equipo = equipoCon(1, 100000, n, 1);
    for (const auto& c : equipo->getCorredores()) {
        c->fichar(equipo.get(), 1000, 2000, 3);
        c->setEnVenta(true);
        c->registrarOferta(50 + c->getId(), 900000, 2000, 2, 900000);
    }
    return equipo;
}

TEST(EquipoTemporada, UnaRondaNuncaDejaMenosDeDiez)
{
    ParametrosDePrueba parametros;
    // Only riders above ten are let go: 8 and 10 accept none, 11 one, 12 two, 14 four. The first
    // riders in list order are the ones that accept.
    for (const int n : {8, 10, 11, 12, 14}) {
        SCOPED_TRACE(n);
        auto equipo = equipoConOfertas(n);
        std::vector<OfertaCorredor> rechazadas;
        equipo->rondaOfertas(rechazadas);
        const int aceptadas = std::max(n - 10, 0);
        EXPECT_EQ(equipo->getOfertasAceptadas(), aceptadas);
        EXPECT_EQ(static_cast<int>(rechazadas.size()), n - aceptadas);
        for (int i = 0; i < n; ++i) {
            // Either way every offer is used up: accepted riders are marked, and the rest go into
            // the rejected list.
            EXPECT_EQ(equipo->getCorredor(i)->hayOfertaAceptada(), i < aceptadas) << i;
            EXPECT_EQ(equipo->getCorredor(i)->numOfertas(), 0) << i;
        }

        std::vector<OfertaCorredor> nuevas;
        // The collection returns true only when it added something. It appends one entry per
        // accepted rider.
        EXPECT_EQ(equipo->recogerOfertasAceptadas(nuevas), aceptadas > 0);
        EXPECT_EQ(static_cast<int>(nuevas.size()), aceptadas);
        // Read once: a second collection finds nothing new.
        EXPECT_FALSE(equipo->recogerOfertasAceptadas(nuevas));
    }
}

TEST(EquipoTemporada, LosTraspasosSeLlevanASusCorredores)
{
    ParametrosDePrueba parametros;
    auto equipo = equipoConOfertas(13);
    std::vector<OfertaCorredor> rechazadas;
    equipo->rondaOfertas(rechazadas);
    ASSERT_EQ(equipo->getOfertasAceptadas(), 3);

    // The vector starts with one entry that closing keeps. The three accepted riders are appended
    // after it, so the first new transfer is at index 1.
    std::vector<Traspaso> traspasos(1);
    equipo->cerrarTraspasos(traspasos);
    ASSERT_EQ(traspasos.size(), 4u);
    // Riders 1 to 3 left, leaving the ten riders 4..13.
    EXPECT_EQ(ids(*equipo), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    const Traspaso& t = traspasos[1];
    ASSERT_NE(t.corredor, nullptr);
    EXPECT_EQ(t.corredor->getId(), 1);
    EXPECT_EQ(t.corredor->getEquipo(), nullptr);
    EXPECT_FALSE(t.corredor->hayOfertaAceptada());
    // The buying team is the offer's, 50 + 1. The clause owed equals the offered clause, origen is
    // -1, and the team's accepted count returns to 0.
    EXPECT_EQ(t.idEquipo, 51);
    EXPECT_EQ(t.salario, 900000);
    EXPECT_EQ(t.clausula, 2000);
    EXPECT_EQ(t.anios, 2);
    EXPECT_EQ(t.clausulaDebida, 2000);
    EXPECT_EQ(t.idCorredor, 1);
    EXPECT_EQ(t.origen, -1);
    EXPECT_EQ(t.idEquipoDestino, 51);
    EXPECT_EQ(equipo->getOfertasAceptadas(), 0);

    // Two new riders with offers: the next round lets two go, down to ten again.
    for (const int id : {20, 21}) {
        auto c = nuevoCorredor(id);
        c->fichar(equipo.get(), 1000, 2000, 3);
        c->setEnVenta(true);
        c->registrarOferta(70, 900000, 2000, 2, 900000);
        equipo->agregarCorredor(c);
    }
    equipo->rondaOfertas(rechazadas);
    EXPECT_EQ(equipo->getOfertasAceptadas(), 2);
}

TEST(EquipoTemporada, RenovacionesDelOrdenador)
{
    DatosCorredor a, b, c;
    a.crono = 80;                                  // good where the team is weakest
    b.crono = 20, b.subida = 90, b.llano = 90;     // weak there, but above the team's mean
    c.subida = c.llano = c.sprint = c.descenso = c.crono = c.valor1 = c.valor2 = c.valor3 = 20;
    auto equipo = nuevoEquipo(1, 1);
    for (auto [id, d] : {std::pair{1, a}, std::pair{2, b}, std::pair{3, c}, std::pair{4, c}}) {
        auto r = nuevoCorredor(id, d);
        r->fichar(equipo.get(), 100000, 200000, id == 4 ? 2 : 1);
        equipo->agregarCorredor(r);
    }
    // All four ratings of rider c are 20, so crono, kind 4, is the team's weakest.
    ASSERT_EQ(equipo->getPeorEspecialidad(), 4);
    equipo->renovarContratos();
    const struct {
        int salario, anios;
    } esperados[] = {{105000, 2}, {102500, 2}, {100000, 2}, {100000, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(equipo->getCorredor(i)->getSalario(), esperados[i].salario) << i;
        EXPECT_EQ(equipo->getCorredor(i)->getAniosContrato(), esperados[i].anios) << i;
        EXPECT_EQ(equipo->getCorredor(i)->getClausula(), 200000) << i;
    }
}

// In a squad of 15 a weak rider is let go when the teams' generator draws 95 or more.
TEST(EquipoTemporada, UnaPlantillaLargaPuedeNoRenovar)
{
    // Fourteen riders on three-year contracts plus one weak rider in his last year make 15. The
    // drawn rest decides him: 94 renews him to 2 years, while 95 and 99 leave him at 1.
    for (const int resto : {94, 95, 99}) {
        DatosCorredor debil;
        debil.subida = debil.llano = debil.sprint = debil.descenso = debil.crono = 20;
        debil.valor1 = debil.valor2 = debil.valor3 = 20;
        auto equipo = equipoCon(1, 1, 14, 100);
        for (const auto& r : equipo->getCorredores())
            r->fichar(equipo.get(), 1000, 1000, 3);
        auto d = nuevoCorredor(1, debil);
        d->fichar(equipo.get(), 1000, 1000, 1);
        CCorredor* r = d.get();
        equipo->agregarCorredor(d);
        semillaEquipos().setSemilla(semillaQueSaca(resto));
        equipo->renovarContratos();
        EXPECT_EQ(r->getAniosContrato(), resto >= 95 ? 1 : 2) << resto;
        // The riders with years left are not touched by the renewal.
        EXPECT_EQ(equipo->getCorredor(0)->getAniosContrato(), 3);
    }
}

TEST(EquipoTemporada, RenovacionesPedidas)
{
    auto equipo = equipoCon(1, 1, 3, 1);
    for (const auto& r : equipo->getCorredores())
        r->fichar(equipo.get(), 1000, 3000, r->getId() == 3 ? 2 : 1);
    // Only riders both asked for and in their last year are renewed. Rider 1 goes to 2 years and
    // his request is cleared.
    equipo->setRenovar(1, true);
    equipo->setRenovar(3, true);
    equipo->renovarSolicitados();
    EXPECT_EQ(equipo->getCorredor(0)->getAniosContrato(), 2);
    EXPECT_FALSE(equipo->getCorredor(0)->getRenovar());
    EXPECT_EQ(equipo->getCorredor(1)->getAniosContrato(), 1); // not asked for
    EXPECT_EQ(equipo->getCorredor(2)->getAniosContrato(), 2); // not in his last year
    // Rider 3's request stays set, since his contract had two years left.
    EXPECT_TRUE(equipo->getCorredor(2)->getRenovar());
}

TEST(EquipoTemporada, Costes)
{
    int s = -1, c = -1, sp = -1, cp = -1;
    // A team with no riders gives 0 for every mean and a salary cost of 0.
    nuevoEquipo(1, 1)->getCostesMedios(&s, &c, &sp, &cp);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(sp, 0);
    EXPECT_EQ(cp, 0);
    EXPECT_EQ(nuevoEquipo(1, 1)->getCosteSalarios(), 0);

    // Ratings 60 make an overall 70.
    auto equipo = equipoCon(1, 1, 2, 1);
    equipo->getCorredor(0)->fichar(equipo.get(), 70000, 140000, 1);
    equipo->getCorredor(1)->fichar(equipo.get(), 35002, 70002, 1);
    equipo->getCostesMedios(&s, &c, &sp, &cp);
    // The means of the two contracts are (70000+35002)/2 = 52501 and (140000+70002)/2 = 105001.
    EXPECT_EQ(s, 52501);
    EXPECT_EQ(c, 105001);
    // Per rating point, 70000/70 = 1000 and 35002/70 = 500, mean 750. For clauses, 140000/70 =
    // 2000 and 70002/70 = 1000, mean 1500.
    EXPECT_EQ(sp, (1000 + 500) / 2);
    EXPECT_EQ(cp, (2000 + 1000) / 2);
    // This is a third of each salary with the fraction dropped: 70000/3 gives 23333 and 35002/3
    // gives 11667.
    EXPECT_EQ(equipo->getCosteSalarios(), 23333 + 11667);

    // An overall rating of 0 adds nothing per point.
    DatosCorredor cero;
    // Ratings of -33 bring the overall rating to 0. The per-point costs then come out 0 instead of
    // dividing by it.
    cero.subida = cero.llano = cero.sprint = cero.descenso = cero.crono = cero.valor1 = cero.valor2 = cero.valor3 = -33;
    auto raro = equipoCon(2, 1, 1, 1, cero);
    ASSERT_EQ(raro->getCorredor(0)->getMedia(), 0);
    raro->getCorredor(0)->fichar(raro.get(), 500, 900, 1);
    raro->getCostesMedios(&s, &c, &sp, &cp);
    EXPECT_EQ(sp, 0);
    EXPECT_EQ(cp, 0);
}

TEST(EquipoTemporada, NombresModificados)
{
    auto equipo = nuevoEquipo(1, 1, "Banco Azul");
    for (const int pais : {34, 49}) {
        DatosCorredor d;
        d.idPais = pais;
        auto c = nuevoCorredor(pais, d);
        equipo->agregarCorredor(c);
    }
    // Only riders of country 49 are renamed by this call; the team and the rider of country 34
    // keep their names.
    equipo->modificarNombresPais(49, rotarVocales);
    EXPECT_STREQ(equipo->getNombre(), "Banco Azul");
    EXPECT_STREQ(equipo->getCorredor(0)->getNombre(), "Rider 34");
    EXPECT_STREQ(equipo->getCorredor(1)->getNombre(), "Rodir 49");
    // This renames the team and every rider, so the rider of country 49 is rotated a second time
    // ("Rudor 49").
    equipo->modificarNombres(rotarVocales);
    EXPECT_STREQ(equipo->getNombre(), "Bencu Ezal");
    EXPECT_STREQ(equipo->getCorredor(0)->getNombre(), "Rodir 34");
    EXPECT_STREQ(equipo->getCorredor(1)->getNombre(), "Rudor 49");
    // A null function leaves every name as it is.
    equipo->modificarNombres(nullptr);
    EXPECT_STREQ(equipo->getNombre(), "Bencu Ezal");
}

std::string bytes(const CEquipoTemporada& e)
{
    CFicheroMemoria f;
    // Saving into memory must succeed; the raw bytes are returned for size and offset checks.
    EXPECT_TRUE(e.guardar(f));
    return f.datos;
}

TEST(EquipoTemporada, BloqueGuardadoIdaYVuelta)
{
    auto equipo = equipoCon(9, 250000, 3, 40);
    equipo->setJugador(true);
    const std::string guardado = bytes(*equipo);
    // Flag, id, name field, budget, country, two specialties, nine averages, accepted offers, rider count.
    const std::size_t cabecera = 1 + 4 + 256 + 4 + 4 + 8 + 36 + 4 + 4;
    CFicheroMemoria uno;
    equipo->getCorredor(0)->guardar(uno);
    // The team header takes 321 bytes, followed by one block of equal size per rider.
    EXPECT_EQ(guardado.size(), cabecera + 3 * uno.datos.size());

    CFicheroMemoria f(guardado);
    const auto leido = CEquipoTemporada::cargar(f, nullptr);
    ASSERT_NE(leido, nullptr);
    // The reloaded team saves back to identical bytes, and each rider points to the new team.
    EXPECT_EQ(bytes(*leido), guardado);
    EXPECT_TRUE(leido->esJugador());
    EXPECT_STREQ(leido->getNombre(), "Team 9");
    EXPECT_EQ(leido->getPresupuesto(), 250000);
    EXPECT_EQ(ids(*leido), (std::vector<int>{40, 41, 42}));
    for (const auto& c : leido->getCorredores())
        EXPECT_EQ(c->getEquipo(), leido.get());

    CRegistroErrores errores;
    // Every cut-short prefix of the save is rejected, from empty up in steps of 7 bytes. The
    // registry in scope must then hold the unreadable-team error.
    for (std::size_t n = 0; n < guardado.size(); n += 7) {
        CFicheroMemoria corto(guardado.substr(0, n));
        EXPECT_EQ(CEquipoTemporada::cargar(corto, nullptr), nullptr) << n;
    }
    EXPECT_TRUE(errores.contiene("EQUIPO ILEGIBLE"));
}

TEST(EquipoTemporada, BloqueConDatosImposibles)
{
    auto equipo = equipoCon(9, 250000, 2, 40);
    const std::string guardado = bytes(*equipo);
    CRegistroErrores errores;
    {
        // A rider id twice: the first is kept, the repeat dropped, the averages counted again.
        std::string b = guardado;
        // Skipping the 321-byte header plus half of the two equal rider blocks gives the second
        // rider's first field, which is overwritten with the first rider's id.
        const std::size_t corredor2 = 1 + 4 + 256 + 4 + 4 + 8 + 36 + 4 + 4 + (guardado.size() - 321) / 2;
        std::int32_t id = 40;
        std::memcpy(b.data() + corredor2, &id, 4);
        CFicheroMemoria f(b);
        const auto leido = CEquipoTemporada::cargar(f, nullptr);
        ASSERT_NE(leido, nullptr);
        EXPECT_EQ(ids(*leido), (std::vector<int>{40}));
        EXPECT_TRUE(errores.contiene("CORREDOR 40 REPETIDO"));
    }
    // Offset 269 is the first specialty, where 9 is past the last kind. Offset 273 is the second
    // specialty, set to -1, and offset 317 is the rider count, also -1. Each of them refuses the
    // block.
    for (const auto& [pos, valor] : {std::pair<std::size_t, std::int32_t>{269, 9}, {273, -1}, {317, -1}}) {
        std::string b = guardado;
        std::memcpy(b.data() + pos, &valor, 4);
        CFicheroMemoria f(b);
        EXPECT_EQ(CEquipoTemporada::cargar(f, nullptr), nullptr) << pos;
    }
}

// A count out of its range (a damaged or hand-edited save) refuses the block, naming the block and the field, before
// any arithmetic sees it: an accepted-offers count of INT32_MIN once reached the next offer round as 9 - INT32_MIN.
TEST(EquipoTemporada, CuentaFueraDeRangoRechazaElBloque)
{
    auto equipo = equipoCon(9, 250000, 2, 40);
    const std::string guardado = bytes(*equipo);
    // Flag, id, name field, budget, country, two specialties, nine averages: then accepted offers, then riders.
    constexpr std::size_t kOfertas = 1 + 4 + 256 + 4 + 4 + 8 + 36;
    const struct {
        std::size_t pos;
        std::int32_t valor;
        const char* campo;
    } casos[] = {
        {kOfertas, INT32_MIN, "team block, accepted offers: -2147483648"},
        {kOfertas, -1, "team block, accepted offers: -1"},
        {kOfertas, INT32_MAX, "team block, accepted offers: 2147483647"},
        {kOfertas + 4, INT32_MAX, "team block, riders: 2147483647"},
    };
    for (const auto& c : casos) {
        std::string b = guardado;
        std::memcpy(b.data() + c.pos, &c.valor, 4);
        CFicheroMemoria f(b);
        CRegistroErrores errores;
        EXPECT_EQ(CEquipoTemporada::cargar(f, nullptr), nullptr) << c.campo;
        EXPECT_TRUE(errores.contiene(c.campo)) << c.campo;
    }
    // The largest count a season can reach is still taken.
    std::string b = guardado;
    const std::int32_t nueve = 9;
    std::memcpy(b.data() + kOfertas, &nueve, 4);
    CFicheroMemoria f(b);
    const auto leido = CEquipoTemporada::cargar(f, nullptr);
    ASSERT_NE(leido, nullptr);
    EXPECT_EQ(leido->getOfertasAceptadas(), 9);
}

} // namespace
