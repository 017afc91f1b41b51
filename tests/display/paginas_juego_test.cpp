// The race calendar, the stage standings and the stage page in the real game under Xvfb on the default data, one
// new career driven by real clicks: the calendar enters the team in a race, the days run to the first race's second
// day, its first stage's standings show times, and the stage page's screenshot draws the profile in its graph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "juego_prueba.h"

namespace {

using namespace juego_prueba;

class PaginasJuego : public JuegoPrueba {
protected:
    ControlSonda lista(const char* nombre) const
    {
        const Sonda s = sonda();
        const ControlSonda* c = s.buscar(nombre, "MULTI_LISTA");
        return c != nullptr ? *c : ControlSonda();
    }
    // A click on the first column of the list's shown row (0 at its top); the rows it then has selected.
    std::vector<int> pulsarFila(const char* nombre, int fila)
    {
        const ControlSonda l = lista(nombre);
        clicEn(l.x + 8, l.y + fila * kPasoFila + kPasoFila / 2.0);
        esperarFrames(2);
        return lista(nombre).seleccionadas;
    }
    // The header's date, day-month-year, as yyyymmdd; 0 when it reads otherwise.
    int fecha() const
    {
        int d = 0, m = 0, a = 0;
        return std::sscanf(texto("Fecha").c_str(), "%d-%d-%d", &d, &m, &a) == 3 ? a * 10000 + m * 100 + d : 0;
    }
    static bool contiene(const ControlSonda& l, const std::string& carrera)
    {
        return std::any_of(l.filas.begin(), l.filas.end(),
            [&](const std::vector<std::string>& f) { return f.size() > 2 && f[2] == carrera; });
    }
};

TEST_F(PaginasJuego, CalendarEntersARaceStageStandingsShowTimesAndTheStagePageDrawsItsProfile)
{
    arrancar({{"RODALIA_CONFIG_ANSWER", "open-cards,open-devices,ok"}});
    ASSERT_FALSE(ventana().empty()) << errores();
    shell("xdotool keydown Escape");
    const Sonda inicio = esperarPantalla(kInicio, 120);
    shell("xdotool keyup Escape");
    ASSERT_GE(inicio.frame, 0) << errores();
    ASSERT_TRUE(esperarFrames(2));
    ASSERT_NO_FATAL_FAILURE(pulsarConEfecto("OK"));
    ASSERT_TRUE(igualesSinMayusculas(sonda().actual, kMenu)) << sonda().actual << "\n" << errores();
    ASSERT_TRUE(esperarFrames(2));
    ASSERT_NO_FATAL_FAILURE(ir("MainManager", kPartidaNueva));
    ASSERT_TRUE(pulsar("1"));
    ASSERT_TRUE(esperarFrames(3));
    ASSERT_NO_FATAL_FAILURE(ir("Continuar", kMenuManager));

    // The calendar, before any race: the first race at the top. The third is entered (not the first, which would
    // stop the days at its start for want of a line-up).
    ASSERT_NO_FATAL_FAILURE(ir("Carreras", kListaCarreras));
    const ControlSonda carreras = lista("CARRERAS");
    ASSERT_GE(carreras.filas.size(), 3u);
    ASSERT_EQ(pulsarFila("CARRERAS", 2), std::vector<int>{2});
    const std::string elegida = carreras.filas[2].at(2);
    EXPECT_FALSE(contiene(lista("CARR_ELEGIDAS"), elegida)) << elegida;
    ASSERT_TRUE(pulsar("Inscribir"));
    ASSERT_TRUE(esperarFrames(3));
    EXPECT_TRUE(sonda().dialogos.empty());
    EXPECT_TRUE(contiene(lista("CARR_ELEGIDAS"), elegida)) << elegida;

    // The days run to the first race's second day; its first stage is resolved without the player's team.
    ASSERT_NO_FATAL_FAILURE(ir("Menu Manager", kMenuManager));
    const std::string primera = carreras.filas[0].at(2);
    int primerDia = 0;
    {
        int d = 0, m = 0, a = 0;
        ASSERT_EQ(std::sscanf(carreras.filas[0].at(0).c_str(), "%d-%d-%d", &d, &m, &a), 3);
        primerDia = a * 10000 + m * 100 + d;
    }
    for (int i = 0; i < 40 && fecha() <= primerDia; ++i) {
        ASSERT_NO_FATAL_FAILURE(pulsarConEfecto("Continuar"));
        ASSERT_TRUE(igualesSinMayusculas(sonda().actual, kMenuManager)) << sonda().actual << "\n" << errores();
        ASSERT_TRUE(sonda().dialogos.empty()) << texto("Fecha");
    }
    ASSERT_GT(fecha(), primerDia) << texto("Fecha");
    ASSERT_EQ(texto("Carrera"), primera);

    // The race under way is the calendar's selected row: its results open on the stage standings.
    ASSERT_NO_FATAL_FAILURE(ir("Carreras", kListaCarreras));
    {
        const ControlSonda l = lista("CARRERAS");
        ASSERT_EQ(l.seleccionadas.size(), 1u);
        ASSERT_EQ(l.filas.at(std::size_t(l.seleccionadas[0])).at(2), primera);
    }
    ASSERT_NO_FATAL_FAILURE(ir("Result", kIndEtapa));
    EXPECT_EQ(texto("Carrera"), primera);
    EXPECT_EQ(texto("Etapa"), "1");
    const ControlSonda clasif = lista("Clasif");
    ASSERT_GE(clasif.filas.size(), 20u);
    const std::regex tiempo(R"(^(\d+H )?(\d+m )?\d+s$)");
    for (std::size_t f = 0; f < clasif.filas.size(); ++f) {
        SCOPED_TRACE("row " + std::to_string(f));
        ASSERT_EQ(clasif.filas[f].size(), 5u);
        EXPECT_EQ(clasif.filas[f][0], std::to_string(f + 1));
        std::string valor = clasif.filas[f][4];
        if (f > 0) {
            ASSERT_FALSE(valor.empty());
            EXPECT_EQ(valor[0], '+') << valor;
            valor.erase(0, 1);
        }
        EXPECT_TRUE(std::regex_match(valor, tiempo)) << clasif.filas[f][4];
    }
    EXPECT_NE(clasif.filas[0][4].find("H "), std::string::npos) << "a road stage takes hours";

    // The race's first stage on its page: the profile is drawn across its graph and stays inside it.
    ASSERT_NO_FATAL_FAILURE(ir("Carreras", kListaCarreras));
    ASSERT_NO_FATAL_FAILURE(ir("Info", kInfoCarrera));
    ASSERT_EQ(pulsarFila("ListaEtapas", 0), std::vector<int>{0});
    ASSERT_NO_FATAL_FAILURE(ir("InfoEtapa", kInfoEtapa));
    EXPECT_EQ(texto("Etapa"), "1");
    const Sonda etapa = sonda();
    const ControlSonda* perfil = etapa.buscar("Perfil", "GRAF_PERFIL");
    ASSERT_NE(perfil, nullptr);
    ASSERT_TRUE(perfil->visible);
    moverA(4, 4);
    Imagen imagen;
    ASSERT_TRUE(captura(0, imagen)) << errores();
    ASSERT_EQ(imagen.ancho, 800);
    ASSERT_EQ(imagen.alto, 600);
    // The profile's fill is green over the page's dark blue body.
    const auto verde = [](std::uint32_t p) {
        const int r = int(p >> 16) & 0xFF, g = int(p >> 8) & 0xFF, b = int(p) & 0xFF;
        return g > r + 40 && g > b + 40;
    };
    int columnas = 0;
    for (int x = perfil->x; x < perfil->x + perfil->ancho; ++x) {
        bool hay = false;
        for (int y = perfil->y; y < perfil->y + perfil->alto && !hay; ++y)
            hay = verde(imagen.en(x, y));
        columnas += hay ? 1 : 0;
    }
    EXPECT_GE(columnas, perfil->ancho * 95 / 100) << "of " << perfil->ancho << " columns";
    int fuera = 0;
    for (int y = perfil->y - 8; y < perfil->y + perfil->alto + 8; ++y)
        for (int x = perfil->x - 8; x < perfil->x + perfil->ancho + 8; ++x) {
            const bool dentro =
                x >= perfil->x && x < perfil->x + perfil->ancho && y >= perfil->y && y < perfil->y + perfil->alto;
            fuera += !dentro && verde(imagen.en(x, y)) ? 1 : 0;
        }
    EXPECT_EQ(fuera, 0) << "profile pixels in the 8-pixel band around the graph";
}

} // namespace
