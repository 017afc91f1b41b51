// The roles page over the small career season: a race without a line-up empties the list, a rider clicked before
// any race does nothing, one switch lit for the chosen rider whatever the switch event says, the role text in
// column 16, and two leaders accepted.
#include <gtest/gtest.h>

#include "entorno_paginas.h"
#include "manager_ui/paginas/pagina_estrategia.h"
#include "rutas_pantallas.h"

namespace {

using namespace entorno_paginas;

constexpr const char* kRoles[6] = {"Lider", "Gregario", "Libre", "Sprinter", "Montania", "MetaVolante"};

class EstrategiaTest : public EntornoPaginas {
protected:
    void SetUp() override
    {
        EntornoPaginas::SetUp();
        CTablaTextos::liberar();
        tmp.escribir("Strings.txt", "ESTR Role of\nLIDE Leader\nGREG Domestique\nLIBR Free\nVSPR Sprinter\n"
                                    "MONT Climber\nMETV Sprints\n");
        ASSERT_TRUE(CTablaTextos::cargar((tmp / "Strings.txt").c_str()));
        std::string s = ".CONTROLES [\n" + sTexto("Fecha") + sTexto("NomEq") + sTexto("Corredor") +
                        sLista("CORREDORES", 19) + sLista("CARR_ELEGIDAS", 5);
        // A race list that may have no race selected, as the page's own script has it.
        s.replace(s.rfind("UNAX"), 4, "UNA0");
        for (const char* r : kRoles)
            s += std::string("[ .TIPO \"SWITCH\" .PARAM [ .ID \"") + r + "\" .SIZE [ 16 16 ] ] ]\n";
        script(rutas::kEstrategia, s + "[ .TIPO \"SWITCH\" .PARAM [ .ID \"Otro\" .SIZE [ 16 16 ] ] ]\n]");
        montar([](int) -> std::unique_ptr<CPantalla> { return nullptr; });
        ASSERT_EQ(carrera()->elegirEquipo("Mine", 1), 0);
        // The two first races still to start: the first with a line-up, the second entered only.
        for (int i = 0; i < carrera()->numCarreras() && ids.size() < 2; ++i) {
            const CCarrera* c = carrera()->getCarrera(i);
            if (!(*c->getFechaInicio() < carrera()->getFecha()))
                ids.push_back(c->getId());
        }
        ASSERT_EQ(ids.size(), 2u);
        inscribir(ids[0], true);
        ASSERT_EQ(carrera()->inscribirEnCarrera(ids[1]), 0);
        ir(rutas::kEstrategia);
        ASSERT_EQ(rutaActual(), rutas::kEstrategia);
        ASSERT_EQ(filas("CARR_ELEGIDAS"), 2);
    }
    CAlineacion* alineacion() const { return carrera()->getParticipanteJugador()->getAlineacion(ids[0]); }
    const CPaginaEstrategia* pagina() const
    {
        return dynamic_cast<const CPaginaEstrategia*>(gp->getRegistro(gp->getActual()).pantalla.get());
    }
    void clic(const char* lista, int fila)
    {
        ASSERT_TRUE(enviar(lista, TC_MULTI_LISTA, EV_MULTILISTA_PULSADA, fila, 1));
        frame();
    }
    int filaCarrera(int id)
    {
        for (int r = 0; r < filas("CARR_ELEGIDAS"); ++r)
            if (lista("CARR_ELEGIDAS")->getValor(r, CPaginaEstrategia::kColumnaIdCarrera) == id)
                return r;
        return -1;
    }
    // The switch event as the player's click sends it: the switch's new state, which the page does not read.
    void conmutar(const char* nombre, bool on)
    {
        ASSERT_TRUE(enviar(nombre, TC_SWITCH, EV_SWITCH_CAMBIADO, on ? 1 : 0));
        frame();
    }
    std::vector<int> encendidos() const
    {
        std::vector<int> v;
        for (int i = 0; i < 6; ++i)
            if (pulsado(kRoles[i]) == 1)
                v.push_back(i);
        return v;
    }
    std::vector<int> ids;
};

TEST_F(EstrategiaTest, UnCorredorAntesDeUnaCarreraNoHaceNadaYUnaCarreraSinAlineacionVaciaLaLista)
{
    lista("CORREDORES")->insertarFila(-1);
    clic("CORREDORES", 0);
    EXPECT_EQ(pagina()->getFilaCorredor(), -1);
    EXPECT_TRUE(encendidos().empty());
    clic("CARR_ELEGIDAS", filaCarrera(ids[0]));
    EXPECT_EQ(filas("CORREDORES"), 9);
    clic("CORREDORES", 3);
    EXPECT_EQ(encendidos(), std::vector<int>{1});
    ASSERT_GE(filaCarrera(ids[1]), 0);
    clic("CARR_ELEGIDAS", filaCarrera(ids[1]));
    EXPECT_EQ(seleccion("CARR_ELEGIDAS"), std::vector<int>{filaCarrera(ids[1])});
    EXPECT_EQ(seleccion("CORREDORES"), std::vector<int>{});
    EXPECT_EQ(filas("CORREDORES"), 0);
    EXPECT_EQ(pagina()->getFilaCorredor(), -1);
    EXPECT_TRUE(encendidos().empty());
}

TEST_F(EstrategiaTest, UnSwitchEncendidoElTextoDelRolYDosLideres)
{
    clic("CARR_ELEGIDAS", filaCarrera(ids[0]));
    EXPECT_EQ(celda("CORREDORES", 0, 16), "Leader");
    EXPECT_EQ(celda("CORREDORES", 1, 16), "Domestique");
    clic("CORREDORES", 2);
    EXPECT_EQ(texto("Corredor", TC_TEXTO), "Role of " + celda("CORREDORES", 2, 1));
    EXPECT_EQ(encendidos(), std::vector<int>{1});
    // Each role in turn; the event's on/off is not read, so pressing the lit one keeps it.
    for (int r : {3, 4, 5, 2, 2}) {
        conmutar(kRoles[r], r != 2);
        EXPECT_EQ(alineacion()->getRol(2), r);
        EXPECT_EQ(encendidos(), std::vector<int>{r});
    }
    EXPECT_EQ(celda("CORREDORES", 2, 16), "Free");
    // The refill keeps the rider the switches act on highlighted.
    EXPECT_EQ(seleccion("CORREDORES"), std::vector<int>{2});
    conmutar("Lider", true);
    EXPECT_EQ(alineacion()->getRol(2), 0);
    EXPECT_EQ(alineacion()->getRol(0), 0) << "two leaders are accepted";
    EXPECT_EQ(celda("CORREDORES", 2, 16), "Leader");
    // A switch that names no role only redraws.
    conmutar("Otro", true);
    EXPECT_EQ(alineacion()->getRol(2), 0);
    EXPECT_EQ(encendidos(), std::vector<int>{0});
}

} // namespace
