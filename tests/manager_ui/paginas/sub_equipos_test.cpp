// The sub-teams page over the small career season (a one-day race on 2 March, a three-stage race from 11 March):
// the refusal table, the line-up kept in its list until "OK", nine riders accepted on the race's start date, and
// a double-clicked line-up row opening a read-only card.
#include <gtest/gtest.h>

#include "entorno_paginas.h"
#include "gui/lista_texto.h"
#include "manager_ui/paginas/pagina_sub_equipos.h"
#include "rutas_pantallas.h"

namespace {

using namespace entorno_paginas;

// Id of the stage race that the tests enter and click in the race list.
constexpr int kVuelta = 7;

class SubEquiposTest : public EntornoPaginas {
protected:
    // The text table is reloaded from a temporary Strings.txt, one "CODE text" per line, so the
    // message checks compare against these short texts.
    void SetUp() override
    {
        EntornoPaginas::SetUp();
        CTablaTextos::liberar();
        tmp.escribir("Strings.txt", "ERR1 Not possible\nER11 No race\nER14 Started\nERR8 Too many\nER10 is in\n"
                                    "ERR9 Nine\nMS00 Line-up\nMS01 Entered\n");
        ASSERT_TRUE(CTablaTextos::cargar((tmp / "Strings.txt").c_str()));
        std::string s = ".CONTROLES [\n" + sTexto("Fecha") + sTexto("NomEq") + sLista("Corredores", 19) +
                        sLista("Carreras", 5) + sLista("Subequipo", 19) + sBoton("Inscribir") + sBoton("Quitar") +
                        sBoton("OK");
        // The rider lists take several rows.
        for (int k = 0; k < 2; ++k) {
            // The first pass turns the first UNAX in the script into MULT. The second pass turns
            // the first UNAX after "Subequipo" into MULT. Carreras keeps its own type.
            const std::size_t p = s.find("UNAX", k == 0 ? 0 : s.find("\"Subequipo\""));
            s.replace(p, 4, "MULT");
        }
        script(rutas::kSubEquipos, s + "]");
        script(rutas::kMensaje, ".CONTROLES [\n" + sTexto("<Param1>") + sTexto("<Param2>") + sBoton("OK") + "]");
        script(rutas::kFichaCorredor, ".CONTROLES [\n" + sTexto("Nombre") + sBoton("ok") +
                           "[ .TIPO \"SWITCH\" .PARAM [ .ID \"fich\" .SIZE [ 16 16 ] ] ]\n"
                           "[ .TIPO \"SWITCH\" .PARAM [ .ID \"renv\" .SIZE [ 16 16 ] ] ]\n]");
        // The factory builds no other screen, so only the scripted pages and dialogs appear.
        montar([](int) -> std::unique_ptr<CPantalla> { return nullptr; });
        // elegirEquipo must return 0, and the team needs at least nine riders for the full line-up
        // tested below.
        ASSERT_EQ(carrera()->elegirEquipo("Mine", 1), 0);
        ASSERT_GE(carrera()->getParticipanteJugador()->getCorredores().size(), 9u);
    }
    void entrar()
    {
        ir(rutas::kSubEquipos);
        ASSERT_EQ(rutaActual(), rutas::kSubEquipos);
    }
    // Shift-clicks: exactly these rows selected, in this order.
    void elegir(const char* nombre, std::vector<int> filasElegidas)
    {
        Multilista* l = lista(nombre);
        ASSERT_NE(l, nullptr);
        // Selection is toggled per column, so a chosen row is selected in every column. The
        // vector's order is the order of the clicks.
        l->deseleccionarTodo();
        for (int r : filasElegidas)
            for (int c = 0; c < l->getNumColumnas(); ++c)
                l->getColumna(c)->alternarSeleccion(r);
    }
    void elegirPrimeros(int n)
    {
        std::vector<int> v;
        for (int i = 0; i < n; ++i)
            v.push_back(i);
        elegir("Corredores", v);
    }
    // The message box's text, then it is closed; "" without one.
    std::string mensaje()
    {
        // Returns Param1 and Param2 joined by "|" only when the message box is the one open
        // dialog. Pressing OK closes it, so the next check starts clean.
        if (dialogos() != std::vector<std::string>{rutas::kMensaje})
            return "";
        const std::string t = texto("<Param1>", TC_TEXTO) + "|" + texto("<Param2>", TC_TEXTO);
        pulsar("OK");
        return t;
    }
    void clicCarrera(int id)
    {
        // The race row is found by its id column rather than by position, then clicked at column 2
        // and given one frame.
        for (int r = 0; r < filas("Carreras"); ++r)
            if (lista("Carreras")->getValor(r, CPaginaSubEquipos::kColumnaIdCarrera) == id) {
                ASSERT_TRUE(enviar("Carreras", TC_MULTI_LISTA, EV_MULTILISTA_PULSADA, r, 2));
                frame();
                return;
            }
        FAIL() << "race " << id << " not listed";
    }
};

TEST_F(SubEquiposTest, SinCarrerasER11)
{
    entrar();
    elegirPrimeros(2);
    pulsar("Inscribir");
    // With no race chosen, both Inscribir and Quitar answer ER11, and nothing is added.
    EXPECT_EQ(mensaje(), "Not possible|No race");
    pulsar("Quitar");
    EXPECT_EQ(mensaje(), "Not possible|No race");
    EXPECT_EQ(filas("Subequipo"), 0);
}

TEST_F(SubEquiposTest, LaTablaDeRechazosYNueveCorredoresElDiaDeLaSalida)
{
    ASSERT_EQ(carrera()->inscribirEnCarrera(kVuelta), 0);
    entrar();
    clicCarrera(kVuelta);
    EXPECT_EQ(filas("Subequipo"), 0);
    elegir("Corredores", {2, 3, 4, 5, 6, 7, 8});
    pulsar("Inscribir");
    EXPECT_EQ(mensaje(), "");
    ASSERT_EQ(filas("Subequipo"), 7);
    // Three more would make ten: none is added.
    elegir("Corredores", {0, 1, 2});
    pulsar("Inscribir");
    EXPECT_EQ(mensaje(), "Not possible|Too many");
    EXPECT_EQ(filas("Subequipo"), 7);
    // Row 0 is copied, then row 3 is already in.
    const std::string repetido = celda("Corredores", 3, 1);
    // Row 0 is not yet in, so it is copied. Row 3 is already in, so the message names that rider
    // from column 1. The earlier copy stays, giving 8 rows.
    elegir("Corredores", {0, 3});
    pulsar("Inscribir");
    EXPECT_EQ(mensaje(), "Not possible|" + repetido + "\nis in");
    EXPECT_EQ(filas("Subequipo"), 8);
    // OK with eight riders gives ERR9, and nothing is stored in the participant.
    pulsar("OK");
    EXPECT_EQ(mensaje(), "Not possible|Nine");
    EXPECT_EQ(carrera()->getParticipanteJugador()->getAlineacion(kVuelta), nullptr) << "kept in the list until OK";
    // Two selected rows removed (riders of rows 2 and 5), then back to nine.
    elegir("Subequipo", {0, 3});
    pulsar("Quitar");
    EXPECT_EQ(filas("Subequipo"), 6);
    elegir("Corredores", {1, 2, 5});
    pulsar("Inscribir");
    EXPECT_EQ(mensaje(), "");
    ASSERT_EQ(filas("Subequipo"), 9);
    // On the start date the line-up is still accepted.
    ASSERT_TRUE(hastaCarrera(kVuelta));
    pulsar("OK");
    EXPECT_EQ(mensaje(), "Line-up|Entered");
    const CAlineacion* a = carrera()->getParticipanteJugador()->getAlineacion(kVuelta);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->numCorredores(), 9);
    // The stored line-up keeps the list's order: rider i has the id in column 1 of line-up row i.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(a->getCorredores()[std::size_t(i)]->getId(), lista("Subequipo")->getValor(i, 1)) << i;
    // The day after the start: nothing can change.
    carrera()->empezarCarrera();
    ASSERT_TRUE(resolverEtapaConSimulador(carrera(), nullptr));
    entrar();
    clicCarrera(kVuelta);
    EXPECT_EQ(filas("Subequipo"), 9);
    elegir("Subequipo", {0});
    pulsar("Quitar");
    EXPECT_EQ(mensaje(), "Not possible|Started");
    pulsar("Inscribir");
    EXPECT_EQ(mensaje(), "Not possible|Started");
    EXPECT_EQ(filas("Subequipo"), 9);
}

TEST_F(SubEquiposTest, UnaFilaDelSubequipoAbreUnaFichaDeSoloLectura)
{
    inscribir(kVuelta, true);
    entrar();
    clicCarrera(kVuelta);
    ASSERT_EQ(filas("Subequipo"), 9);
    const std::string nombre = celda("Subequipo", 4, 1);
    // Double-clicking line-up row 4 needs two frames to open the rider card. The card shows that
    // row's name with the fich and renv switches hidden, and its ok button closes it.
    ASSERT_TRUE(enviar("Subequipo", TC_MULTI_LISTA, EV_MULTILISTA_DOBLE_CLIC, 4, 1));
    frame(2);
    ASSERT_EQ(dialogos(), std::vector<std::string>{rutas::kFichaCorredor});
    EXPECT_EQ(texto("Nombre", TC_TEXTO), nombre);
    EXPECT_TRUE(control("fich", TC_SWITCH)->getOculto());
    EXPECT_TRUE(control("renv", TC_SWITCH)->getOculto());
    pulsar("ok");
    EXPECT_TRUE(dialogos().empty());
}

} // namespace
