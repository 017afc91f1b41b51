// The dated news lists: adding, purging by count and by date, and filling the list controls.
#include "season/noticias.h"

#include "season/control_lista.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A list control that keeps its rows as texts "date|text".
class ListaFalsa : public CControlLista {
public:
    void vaciar() override
    {
        filas.clear();
        ++vaciados;
    }
    void insertarFila(int fila) override { filas.insert(filas.begin() + fila, std::vector<std::string>(2)); }
    void setTextoCelda(const char* texto, int columna, int fila) override
    {
        filas.at(static_cast<std::size_t>(fila)).at(static_cast<std::size_t>(columna)) = texto;
    }

    std::vector<std::string> textos() const
    {
        std::vector<std::string> t;
        for (const auto& f : filas)
            t.push_back(f[0] + "|" + f[1]);
        return t;
    }

    std::vector<std::vector<std::string>> filas;
    int vaciados = 0;
};

using Textos = std::vector<std::string>;

std::vector<std::string> textos(const std::vector<Noticia>& noticias)
{
    std::vector<std::string> t;
    for (const Noticia& n : noticias)
        t.emplace_back(n.texto);
    return t;
}

TEST(Noticias, AgregarFormateaYFecha)
{
    CNoticias n;
    n.purgar(CFecha(3, 4, 2001));
    n.agregarNoticia(15, "%s %s", "Rider", "signs");
    n.agregarNoticia2(30, "%d riders", 9);
    ASSERT_EQ(n.getNoticias().size(), 1u);
    const Noticia& a = n.getNoticias()[0];
    EXPECT_STREQ(a.texto, "Rider signs");
    EXPECT_EQ(a.fecha, CFecha(3, 4, 2001));
    EXPECT_EQ(a.caducidad, CFecha(18, 4, 2001));
    ASSERT_EQ(n.getNoticias2().size(), 1u);
    EXPECT_STREQ(n.getNoticias2()[0].texto, "9 riders");
    EXPECT_EQ(n.getNoticias2()[0].caducidad, CFecha(3, 5, 2001));

    // A longer text is cut to 127 characters.
    const std::string largo(300, 'x');
    n.agregarNoticia(1, "%s", largo.c_str());
    EXPECT_EQ(std::string(n.getNoticias().back().texto), std::string(127, 'x'));
}

TEST(Noticias, PurgaPorNumero)
{
    const struct {
        int agregadas;
        std::size_t quedan;
        const char* primera;
    } casos[] = {{500, 500, "0"}, {501, 251, "250"}, {760, 510, "250"}};
    for (const auto& c : casos) {
        CNoticias n;
        for (int i = 0; i < c.agregadas; ++i) {
            n.agregarNoticia(100, "%d", i);
            n.agregarNoticia2(100, "%d", i);
        }
        n.purgar(CFecha(2, 1, 1900));
        EXPECT_EQ(n.getNoticias().size(), c.quedan) << c.agregadas;
        EXPECT_EQ(n.getNoticias2().size(), c.quedan) << c.agregadas;
        EXPECT_STREQ(n.getNoticias().front().texto, c.primera) << c.agregadas;
        EXPECT_EQ(std::string(n.getNoticias().back().texto), std::to_string(c.agregadas - 1)) << c.agregadas;
    }
}

TEST(Noticias, PurgaPorCaducidad)
{
    CNoticias n;
    n.purgar(CFecha(10, 5, 2001));
    n.agregarNoticia(0, "today only");
    n.agregarNoticia(1, "one day");
    n.agregarNoticia(3, "three days");
    n.agregarNoticia2(2, "two days");
    // Validity 0 goes the same day; the rest on the day they expire, keeping their order.
    n.purgar(CFecha(10, 5, 2001));
    EXPECT_EQ(textos(n.getNoticias()), (Textos{"one day", "three days"}));
    n.purgar(CFecha(11, 5, 2001));
    EXPECT_EQ(textos(n.getNoticias()), (Textos{"three days"}));
    EXPECT_EQ(textos(n.getNoticias2()), (Textos{"two days"}));
    n.purgar(CFecha(20, 5, 2001));
    EXPECT_TRUE(n.getNoticias().empty());
    EXPECT_TRUE(n.getNoticias2().empty());
    // Items added after a purge take its date.
    n.agregarNoticia(1, "later");
    EXPECT_EQ(n.getNoticias()[0].fecha, CFecha(20, 5, 2001));

    n.reiniciar(CFecha(1, 1, 2002));
    EXPECT_TRUE(n.getNoticias().empty());
    EXPECT_EQ(n.getFecha(), CFecha(1, 1, 2002));
}

TEST(Noticias, ListasDeLaPantalla)
{
    CNoticias n;
    n.purgar(CFecha(5, 6, 2001));
    n.agregarNoticia(10, "first");
    n.agregarNoticia(10, "second");

    // Items added with no control attached appear newest first at the next fill.
    ListaFalsa general, jugador;
    n.setListas(&general, &jugador);
    n.rellenarListas(&general, &jugador);
    EXPECT_EQ(general.textos(), (Textos{"5-6-2001|second", "5-6-2001|first"}));
    EXPECT_EQ(general.vaciados, 1);

    // An attached control shows a new item at once on its top row; a fill with nothing new leaves it alone.
    n.agregarNoticia(10, "third");
    n.agregarNoticia2(10, "mine");
    EXPECT_EQ(general.textos(), (Textos{"5-6-2001|third", "5-6-2001|second", "5-6-2001|first"}));
    EXPECT_EQ(jugador.textos(), (Textos{"5-6-2001|mine"}));
    n.rellenarListas(&general, &jugador);
    EXPECT_EQ(general.vaciados, 1);

    // A new day purges and the lists are filled again whole.
    n.purgar(CFecha(15, 6, 2001));
    n.rellenarListas(&general, &jugador);
    EXPECT_EQ(general.textos(), Textos{});
    EXPECT_EQ(general.vaciados, 2);

    // An item added after a purge the control has not shown yet drops the purged rows, not only adds its own.
    n.agregarNoticia(3, "short-lived");
    n.agregarNoticia(10, "lasting");
    n.purgar(CFecha(18, 6, 2001));
    n.agregarNoticia(10, "next day");
    EXPECT_EQ(general.textos(), (Textos{"18-6-2001|next day", "15-6-2001|lasting"}));
    n.rellenarListas(&general, &jugador);
    EXPECT_EQ(general.vaciados, 3);

    // Detached, the controls are no longer written; the next fill shows what came meanwhile.
    n.setListas(nullptr, nullptr);
    n.agregarNoticia(10, "while away");
    EXPECT_EQ(general.filas.size(), 2u);
    n.setListas(&general, &jugador);
    n.rellenarListas(&general, &jugador);
    EXPECT_EQ(general.textos(), (Textos{"18-6-2001|while away", "18-6-2001|next day", "15-6-2001|lasting"}));
    n.rellenarListas(nullptr, nullptr);
}

TEST(Noticias, InstanciaGlobal)
{
    liberarNoticias();
    EXPECT_EQ(getNoticias(), nullptr);
    ASSERT_TRUE(crearNoticias());
    CNoticias* primera = getNoticias();
    ASSERT_NE(primera, nullptr);
    EXPECT_EQ(primera->getFecha(), CFecha());
    EXPECT_FALSE(crearNoticias());
    EXPECT_EQ(getNoticias(), primera);
    liberarNoticias();
    EXPECT_EQ(getNoticias(), nullptr);
}

} // namespace
