// The day step worked by hand: the computer teams' end-of-season work runs on the step that passes the day
// 30 days before the season ends (not 29 nor 31), a market entry stays exactly its day count and goes the Monday
// after, the season's end takes the riders still listed by their teams into the free riders, and each kind of
// transfer (a Monday's signing, sale and declined offer, a season end's transfer, a contract's end, a listing) goes
// to its news list with its text.
#include "season/temporada.h"

#include "core/tabla_textos.h"

#include "dia_temporada_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class TemporadaFechas : public CTemporada {
public:
    using CTemporada::corredoresLibres_;
    using CTemporada::ejecutarTraspasos;
    using CTemporada::fecha_;
    using CTemporada::fechaInicio_;
    using CTemporada::finDeTemporada;
};

class DiaReglas : public DiaTemporada {
protected:
    // No computer listings nor offers; a listing lasts diasEnVenta days.
    void mercado(int diasEnVenta)
    {
        DiaTemporada::mercado(".OFTMAX \"2.500.000\" .CLAMAX \"10.000.000\" .ANSMAX 3 .PEQCRVT 0 .PGENOFT 0 .TMPVNTA " +
                              std::to_string(diasEnVenta));
    }
    // The news texts of the test, as Strings.txt lines; the table is given back when the test ends.
    void textos(const char* lineas)
    {
        tmp.escribir("Strings.txt", lineas);
        ASSERT_TRUE(CTablaTextos::cargar((tmp / "Strings.txt").c_str()));
    }
    void TearDown() override
    {
        CTablaTextos::liberar();
        DiaTemporada::TearDown();
    }
    static bool enMercado(const CTemporada& t, int id)
    {
        for (const auto& m : t.getMercado())
            if (m.idCorredor == id)
                return true;
        return false;
    }
};

TEST_F(DiaReglas, ElAvisoDeFinDeTemporadaLlegaTreintaDiasAntes)
{
    // From Sunday 17 March 2002 one step lands on Monday 18 March, d days before the season's end. Every rider of
    // the computer team 2 is in the last year of a one-year contract: the warning renews them (one more year).
    const struct {
        int dias;
        bool aviso;
    } casos[] = {{29, false}, {30, true}, {31, false}};
    for (const auto& caso : casos) {
        TemporadaFechas t;
        ASSERT_TRUE(t.cargar());
        ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
        t.fecha_ = CFecha(17, 3, 2002);
        // The next season starts d days after 18 March 2002.
        const CFecha fin = CFecha(18, 3, 2002) + caso.dias;
        t.fechaInicio_ = CFecha(fin.getDia(), fin.getMes(), fin.getAnio() - 1);
        CParticipante* computadora = t.getParticipanteDeEquipo(2);
        ASSERT_NE(computadora, nullptr);
        for (const auto& c : computadora->getCorredores())
            c->fichar(computadora->getEquipo(), c->getSalario(), c->getClausula(), 1);
        ASSERT_EQ(paso(t), 0);
        ASSERT_EQ(t.getFecha(), CFecha(18, 3, 2002));
        int renovados = 0;
        for (const auto& c : computadora->getCorredores())
            renovados += c->getAniosContrato() == 2;
        if (caso.aviso) {
            EXPECT_GT(renovados, 0) << caso.dias << " days before the end";
        } else {
            EXPECT_EQ(renovados, 0) << caso.dias << " days before the end";
        }
    }
}

TEST_F(DiaReglas, UnaEntradaDelMercadoDuraJustoSusDias)
{
    // Rider 1 listed on Thursday 28 February: on the Mondays 18 and 25 March he has been listed 18 and 25 days.
    const struct {
        int diasEnVenta;
        bool el18, el25;
    } casos[] = {{17, false, false}, {18, true, false}, {24, true, false}, {25, true, true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.diasEnVenta);
        mercado(caso.diasEnVenta);
        CTemporada t;
        ASSERT_TRUE(t.cargar());
        ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
        ASSERT_EQ(t.ponerEnMercado(1), 0);
        while (t.getFecha() < CFecha(18, 3, 2002))
            ASSERT_EQ(paso(t), 0);
        ASSERT_EQ(t.getFecha(), CFecha(18, 3, 2002));
        EXPECT_EQ(enMercado(t, 1), caso.el18);
        EXPECT_EQ(t.getCorredor(1)->getEnVenta(), caso.el18);
        ASSERT_EQ(paso(t), 0);
        ASSERT_EQ(t.getFecha(), CFecha(25, 3, 2002));
        EXPECT_EQ(enMercado(t, 1), caso.el25);
        EXPECT_EQ(t.getCorredor(1)->getEnVenta(), caso.el25);
    }
}

TEST_F(DiaReglas, ElFinDeTemporadaLiberaALosCorredoresQueSuEquipoPusoEnVenta)
{
    // Nothing leaves the market before the season's end, and no team buys.
    mercado(1000);
    CTemporada t;
    ASSERT_TRUE(t.cargar());
    ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
    // A rider of the player whose contract goes on, and the player renews everyone, so only the listing frees him.
    int listado = -1;
    for (const auto& c : t.getParticipanteJugador()->getCorredores())
        if (listado == -1 && c->getAniosContrato() > 1)
            listado = c->getId();
    ASSERT_NE(listado, -1);
    ASSERT_EQ(t.ponerEnMercado(listado), 0);
    int pasos = 0;
    while (t.getFechaInicio() == CFecha(28, 2, 2002) && pasos++ < 200) {
        for (const auto& c : t.getParticipanteJugador()->getCorredores())
            t.setRenovarCorredor(c->getId(), true);
        ASSERT_EQ(paso(t), 0) << t.getFechaTexto();
        if (t.getFechaInicio() == CFecha(28, 2, 2002)) {
            ASSERT_TRUE(t.getParticipanteJugador()->tieneCorredor(listado)) << t.getFechaTexto();
        }
    }
    ASSERT_EQ(t.getFechaInicio(), CFecha(28, 2, 2003));
    EXPECT_FALSE(t.getParticipanteJugador()->tieneCorredor(listado));
    int indice = -1;
    for (std::size_t i = 0; i < t.getCorredoresLibres().size(); ++i)
        if (t.getCorredoresLibres()[i]->getId() == listado)
            indice = static_cast<int>(i);
    ASSERT_NE(indice, -1) << "among the free riders";
    int origen = -2;
    for (const auto& m : t.getMercado())
        if (m.idCorredor == listado)
            origen = m.origen;
    EXPECT_EQ(origen, indice) << "his market entry now names his place among the free riders";
}

TEST_F(DiaReglas, CadaTraspasoDelFinDeTemporadaVaASuListaDeNoticiasConSuTexto)
{
    ASSERT_NO_FATAL_FAILURE(textos("NW16 Signed for us:\nNW01 moves to\n"));
    TemporadaFechas t;
    ASSERT_TRUE(t.cargar());
    ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
    CParticipante* jugador = t.getParticipanteDeEquipo(1);
    CParticipante* dos = t.getParticipanteDeEquipo(2);
    CParticipante* tres = t.getParticipanteDeEquipo(3);
    // A free rider to the player's team, a player's rider to team 2, a rider of team 3 to team 2.
    const int libre = t.corredoresLibres_.front()->getId();
    const int delJugador = jugador->getCorredores().front()->getId();
    const int deTres = tres->getCorredores().front()->getId();
    const std::string nombreLibre = t.getCorredor(libre)->getNombre();
    const std::string nombreDelJugador = t.getCorredor(delJugador)->getNombre();
    const std::string nombreDeTres = t.getCorredor(deTres)->getNombre();
    const std::string equipoDos = dos->getEquipo()->getNombre();
    auto traspasos = [&] {
        std::vector<Traspaso> v(3);
        v[0].corredor = std::move(t.corredoresLibres_.front());
        t.corredoresLibres_.erase(t.corredoresLibres_.begin());
        v[0].idEquipo = 1;
        v[1].corredor = jugador->liberarCorredor(delJugador);
        v[1].idEquipo = 2;
        v[2].corredor = tres->liberarCorredor(deTres);
        v[2].idEquipo = 2;
        for (Traspaso& x : v) {
            x.salario = 100000;
            x.anios = 2;
        }
        return v;
    }();
    ASSERT_TRUE(traspasos[0].corredor && traspasos[1].corredor && traspasos[2].corredor);
    getNoticias()->purgar(t.getFecha() + 100);
    t.ejecutarTraspasos(traspasos, {false, true, false}, true, false);

    std::vector<std::string> generales, propias;
    for (const Noticia& n : getNoticias()->getNoticias())
        generales.push_back(n.texto);
    for (const Noticia& n : getNoticias()->getNoticias2())
        propias.push_back(n.texto);
    const std::vector<std::string> paraElJugador = {"Signed for us: " + nombreLibre,
                                                    nombreDelJugador + " moves to " + equipoDos};
    const std::vector<std::string> paraTodos = {nombreDeTres + " moves to " + equipoDos};
    EXPECT_EQ(propias, paraElJugador);
    EXPECT_EQ(generales, paraTodos);
    EXPECT_TRUE(jugador->tieneCorredor(libre));
    EXPECT_TRUE(dos->tieneCorredor(delJugador));
    EXPECT_TRUE(dos->tieneCorredor(deTres));
    // Each lives 30 days.
    for (const Noticia& n : getNoticias()->getNoticias2())
        EXPECT_EQ(n.caducidad, n.fecha + 30);
}

TEST_F(DiaReglas, LasDecisionesDelLunesVanASuListaDeNoticiasConSuTexto)
{
    // No computer listings nor offers: only the offers below. A free rider takes the best paid offer he holds.
    mercado(1000);
    ASSERT_NO_FATAL_FAILURE(textos("NW14 joins us\nNW15 signs for\nNW12 turns our offer down\nNW07 turns down\n"
                                    "NW16 Signed for us:\nNW01 moves to\n"));
    CTemporada t;
    ASSERT_TRUE(t.cargar());
    ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
    ASSERT_EQ(t.getCorredoresLibres().size(), 2u);
    const CCorredor* uno = t.getCorredoresLibres()[0].get();
    const CCorredor* otro = t.getCorredoresLibres()[1].get();
    const std::string a = uno->getNombre(), b = otro->getNombre();
    const std::string dos = t.getParticipanteDeEquipo(2)->getEquipo()->getNombre();
    // The first: the player's offer and team 2's better one. The second: team 2's and the player's better one.
    ASSERT_EQ(t.hacerOferta(uno->getId(), 1, 100000, 1000000, 2), 0);
    ASSERT_EQ(t.hacerOferta(uno->getId(), 2, 200000, 1000000, 2), 0);
    ASSERT_EQ(t.hacerOferta(otro->getId(), 2, 50000, 1000000, 2), 0);
    ASSERT_EQ(t.hacerOferta(otro->getId(), 1, 150000, 1000000, 2), 0);
    const int idUno = uno->getId(), idOtro = otro->getId();
    while (t.getFecha() < CFecha(4, 3, 2002))
        ASSERT_EQ(paso(t), 0);
    ASSERT_EQ(t.getFecha(), CFecha(4, 3, 2002));
    EXPECT_TRUE(t.getParticipanteDeEquipo(2)->tieneCorredor(idUno));
    EXPECT_TRUE(t.getParticipanteDeEquipo(1)->tieneCorredor(idOtro));

    // The Monday's items about the two riders (the offers had their own items when they were made).
    auto sobre = [&](const std::vector<Noticia>& lista) {
        std::vector<std::string> r;
        for (const Noticia& n : lista) {
            const std::string x = n.texto;
            if (n.fecha == t.getFecha() && (x.find(a) != std::string::npos || x.find(b) != std::string::npos))
                r.push_back(x);
        }
        return r;
    };
    // Each signing is told once, when the rider accepts; then the offers he turned down.
    const std::vector<std::string> propias = {b + " joins us", a + " turns our offer down"};
    const std::vector<std::string> generales = {a + " signs for " + dos, b + " turns down " + dos};
    EXPECT_EQ(sobre(getNoticias()->getNoticias2()), propias);
    EXPECT_EQ(sobre(getNoticias()->getNoticias()), generales);
}

TEST_F(DiaReglas, LasVentasDeUnLunesVanASuListaDeNoticiasConSuTexto)
{
    // A listed rider takes any paid offer (the listing's bonus alone makes it certain); nobody else lists or offers.
    DiaTemporada::mercado(
        ".OFTMAX \"2.500.000\" .CLAMAX \"10.000.000\" .ANSMAX 3 .PEQCRVT 0 .PGENOFT 0 .TMPVNTA 1000 .BNFVNTA 100");
    ASSERT_NO_FATAL_FAILURE(textos("NW13 agrees to join us\nNW04 agrees to join\n"));
    TemporadaFechas t;
    ASSERT_TRUE(t.cargar());
    ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
    CParticipante* jugador = t.getParticipanteDeEquipo(1);
    CParticipante* dos = t.getParticipanteDeEquipo(2);
    CParticipante* tres = t.getParticipanteDeEquipo(3);
    ASSERT_TRUE(jugador && dos && tres);
    // A team sells only while more than ten riders would stay: the player gets eleven, team 3 twelve, from the free
    // riders and then from team 2.
    for (auto [vendedor, cuantos] : {std::pair{jugador, 11u}, std::pair{tres, 12u}})
        while (vendedor->getCorredores().size() < cuantos) {
            std::unique_ptr<CCorredor> c;
            if (!t.corredoresLibres_.empty()) {
                c = std::move(t.corredoresLibres_.back());
                t.corredoresLibres_.pop_back();
            } else {
                ASSERT_GT(dos->getCorredores().size(), 1u);
                c = dos->liberarCorredor(dos->getCorredores().back()->getId());
            }
            ASSERT_TRUE(vendedor->ficharCorredor(c, 100000, 1000000, 2, 0));
        }
    // The player sells one of his to team 2; team 3 sells one to the player and another to team 2.
    const int delJugador = jugador->getCorredores().front()->getId();
    const int aMi = tres->getCorredores()[0]->getId();
    const int aDos = tres->getCorredores()[1]->getId();
    ASSERT_EQ(t.ponerEnMercado(delJugador), 0);
    tres->ponerEnVenta(aMi);
    tres->ponerEnVenta(aDos);
    ASSERT_EQ(t.hacerOferta(delJugador, 2, 100000, 1000000, 2), 0);
    ASSERT_EQ(t.hacerOferta(aMi, 1, 100000, 1000000, 2), 0);
    ASSERT_EQ(t.hacerOferta(aDos, 2, 100000, 1000000, 2), 0);
    const std::string equipoDos = dos->getEquipo()->getNombre();
    const std::string a = t.getCorredor(delJugador)->getNombre(), b = t.getCorredor(aMi)->getNombre(),
                      c = t.getCorredor(aDos)->getNombre();
    while (t.getFecha() < CFecha(4, 3, 2002))
        ASSERT_EQ(paso(t), 0);
    ASSERT_EQ(t.getFecha(), CFecha(4, 3, 2002));

    auto delLunes = [&](const std::vector<Noticia>& lista) {
        std::vector<std::string> r;
        for (const Noticia& n : lista)
            if (n.fecha == t.getFecha()) {
                r.push_back(n.texto);
                EXPECT_EQ(n.caducidad, n.fecha + 15) << n.texto;
            }
        return r;
    };
    // The player hears of his own rider's sale and of his signing; everyone of the sale between two other teams.
    const std::vector<std::string> propias = {a + " agrees to join " + equipoDos, b + " agrees to join us"};
    const std::vector<std::string> generales = {c + " agrees to join " + equipoDos};
    EXPECT_EQ(delLunes(getNoticias()->getNoticias2()), propias);
    EXPECT_EQ(delLunes(getNoticias()->getNoticias()), generales);
    // Sold: they leave the market, and ride for their old teams to the season's end.
    for (int id : {delJugador, aMi, aDos})
        EXPECT_FALSE(enMercado(t, id)) << id;
    EXPECT_TRUE(jugador->tieneCorredor(delJugador));
    EXPECT_TRUE(tres->tieneCorredor(aMi));
    EXPECT_TRUE(tres->tieneCorredor(aDos));
}

TEST_F(DiaReglas, LosContratosQueTerminanVanASuListaDeNoticiasYAlMercado)
{
    ASSERT_NO_FATAL_FAILURE(textos("NW18 Contract over:\nNW17 leaves\n"));
    TemporadaFechas t;
    ASSERT_TRUE(t.cargar());
    ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
    // Every contract runs on but the first rider's of the player and the second's of team 2.
    CParticipante* jugador = t.getParticipanteDeEquipo(1);
    CParticipante* dos = t.getParticipanteDeEquipo(2);
    // The player keeps the nine riders a team needs to go on: a tenth, a free rider, joins first.
    ASSERT_TRUE(jugador->ficharCorredor(t.corredoresLibres_.front(), 100000, 1000000, 3, 0));
    t.corredoresLibres_.erase(t.corredoresLibres_.begin());
    const int suyo = jugador->getCorredores()[0]->getId();
    const int deDos = dos->getCorredores()[1]->getId();
    for (const auto& p : t.getParticipantes())
        for (const auto& c : p->getCorredores()) {
            // Signed a season ago: a contract signed this season outlives its first season's end.
            c->fichar(p->getEquipo(), c->getSalario(), c->getClausula(),
                c->getId() == suyo || c->getId() == deDos ? 1 : 3);
            c->limpiarRecienFichado();
        }
    const std::string nombreSuyo = t.getCorredor(suyo)->getNombre();
    const std::string nombreDeDos = t.getCorredor(deDos)->getNombre();
    const std::size_t libresAntes = t.getCorredoresLibres().size();
    getNoticias()->purgar(t.getFecha() + 100);
    t.finDeTemporada();

    auto sobre = [&](const std::vector<Noticia>& lista) {
        std::vector<std::string> r;
        for (const Noticia& n : lista)
            if (std::string(n.texto).find(nombreSuyo) != std::string::npos ||
                std::string(n.texto).find(nombreDeDos) != std::string::npos) {
                r.push_back(n.texto);
                EXPECT_EQ(n.caducidad, n.fecha + 15) << n.texto;
            }
        return r;
    };
    EXPECT_EQ(sobre(getNoticias()->getNoticias2()), std::vector<std::string>{"Contract over: " + nombreSuyo});
    EXPECT_EQ(sobre(getNoticias()->getNoticias()),
        std::vector<std::string>{nombreDeDos + " leaves " + dos->getEquipo()->getNombre()});
    EXPECT_FALSE(jugador->tieneCorredor(suyo));
    EXPECT_FALSE(dos->tieneCorredor(deDos));
    // Both free, in the order the teams were walked, each listed with his place among the free riders and today.
    const auto& libres = t.getCorredoresLibres();
    ASSERT_EQ(libres.size(), libresAntes + 2);
    EXPECT_EQ(libres[libresAntes]->getId(), suyo);
    EXPECT_EQ(libres[libresAntes + 1]->getId(), deDos);
    for (std::size_t k = 0; k < 2; ++k) {
        const int id = libres[libresAntes + k]->getId();
        bool listado = false;
        for (const auto& m : t.getMercado())
            if (m.idCorredor == id) {
                listado = true;
                EXPECT_EQ(m.origen, int(libresAntes + k));
                EXPECT_EQ(m.fecha, t.getFecha());
            }
        EXPECT_TRUE(listado) << id;
    }
}

TEST_F(DiaReglas, UnaPuestaEnVentaLaDiceLaNoticiaDeTodosConSuDuracion)
{
    // A computer team lists a rider every Monday, the free riders one in four Mondays.
    DiaTemporada::mercado(
        ".OFTMAX \"2.500.000\" .CLAMAX \"10.000.000\" .ANSMAX 3 .PEQCRVT 100 .VARCRVT 0 .PGENOFT 0 .TMPVNTA 1000");
    ASSERT_NO_FATAL_FAILURE(textos("NW00 For sale:\n"));
    CTemporada t;
    ASSERT_TRUE(t.cargar());
    ASSERT_EQ(t.elegirEquipo("Mine", 1), 0);
    int deEquipos = 0, libres = 0;
    for (int semana = 0; semana < 12 && !(deEquipos > 0 && libres > 0); ++semana) {
        do
            ASSERT_EQ(paso(t), 0);
        while (t.getFecha().diaSemana() != 1); // Monday
        for (const Noticia& n : getNoticias()->getNoticias()) {
            const std::string texto = n.texto;
            if (n.fecha != t.getFecha() || texto.rfind("For sale: ", 0) != 0)
                continue;
            const std::string nombre = texto.substr(10);
            const CCorredor* c = nullptr;
            for (const auto& p : t.getParticipantes())
                for (const auto& x : p->getCorredores())
                    if (x->getNombre() == nombre)
                        c = x.get();
            int indiceLibre = -1;
            for (std::size_t i = 0; i < t.getCorredoresLibres().size(); ++i)
                if (t.getCorredoresLibres()[i]->getNombre() == nombre)
                    indiceLibre = int(i);
            ASSERT_TRUE(c != nullptr || indiceLibre >= 0) << nombre;
            const CCorredor* corredor = c != nullptr ? c : t.getCorredoresLibres()[std::size_t(indiceLibre)].get();
            int origen = -2;
            CFecha desde;
            for (const auto& m : t.getMercado())
                if (m.idCorredor == corredor->getId()) {
                    origen = m.origen;
                    desde = m.fecha;
                }
            EXPECT_EQ(desde, t.getFecha()) << nombre;
            if (c != nullptr) {
                // A computer team's rider, on the market without a place among the free riders.
                ++deEquipos;
                EXPECT_EQ(n.caducidad, n.fecha + 30);
                EXPECT_EQ(origen, -1);
                EXPECT_TRUE(c->getEnVenta());
                ASSERT_NE(c->getEquipo(), nullptr);
                EXPECT_NE(c->getEquipo()->getId(), 1) << "the player's riders are his to list";
            } else {
                ++libres;
                EXPECT_EQ(n.caducidad, n.fecha + 15);
                EXPECT_EQ(origen, indiceLibre);
            }
        }
    }
    EXPECT_GT(deEquipos, 0);
    EXPECT_GT(libres, 0);
}

} // namespace
