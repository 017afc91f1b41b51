#include "platform/dialogo.h"
#include "platform/respuesta_dialogo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace plataforma;

constexpr PalabraAccion kPalabras[] = {
    {"open-list", TipoAccion::Desplegar, 10},
    {"pick", TipoAccion::Elegir, 10},
    {"tick", TipoAccion::PulsarCasilla, 11},
    {"ok", TipoAccion::PulsarBoton, IDOK},
};

TEST(RespuestaDialogo, ReadsActionsOrSaysWhatIsWrong)
{
    struct Caso {
        const char* texto;
        bool valida;
        const char* error; // part of the reason
    };
    const Caso casos[] = {
        {"open-list,pick 3,tick,ok", true, ""},
        {"  pick   0  ", true, ""},
        {"", false, "empty action"},
        {"ok,,ok", false, "empty action"},
        {"ok,", false, "empty action"},
        {"OK", false, "unknown action \"OK\""},
        {"pick", false, "entry number"},
        {"pick -1", false, "entry number"},
        {"pick 1x", false, "entry number"},
        {"pick 99999999999", false, "entry number"},
        {"ok 1", false, "takes no number"},
    };
    for (const Caso& caso : casos) {
        std::string error;
        const auto acciones = leerRespuesta(caso.texto, kPalabras, error);
        EXPECT_EQ(acciones.has_value(), caso.valida) << caso.texto;
        EXPECT_NE(error.find(caso.error), std::string::npos) << caso.texto << ": " << error;
    }
    std::string error;
    const auto acciones = leerRespuesta("open-list,pick 3,tick,ok", kPalabras, error);
    ASSERT_TRUE(acciones);
    ASSERT_EQ(acciones->size(), 4u);
    EXPECT_EQ((*acciones)[1].tipo, TipoAccion::Elegir);
    EXPECT_EQ((*acciones)[1].id, 10);
    EXPECT_EQ((*acciones)[1].indice, 3);
    EXPECT_EQ((*acciones)[2].id, 11);
}

std::vector<std::pair<int, unsigned>> g_recibidos;

ResultadoMensaje anotar(Dialogo& d, unsigned mensaje, ParamW w, ParamL)
{
    if (mensaje == WM_COMMAND)
        g_recibidos.emplace_back(int(palabraBaja(w)), palabraAlta(w));
    if (mensaje == WM_COMMAND && palabraBaja(w) == IDOK)
        d.terminar(7);
    return 0;
}

TEST(Dialogo, ListsSearchByPrefixWhateverTheCaseAndNotifyOnlyOnChange)
{
    const PlantillaDialogo plantilla{100, 50,
        {{10, ClaseControl::ListaDesplegable, 0, 0, 50, 40}, {11, ClaseControl::Casilla, 0, 20, 50, 10},
            {IDOK, ClaseControl::BotonDefecto, 0, 30, 50, 10}, {12, ClaseControl::Etiqueta, 0, 40, 50, 10}}};
    Dialogo d(plantilla, anotar);
    g_recibidos.clear();
    d.agregarEntrada(10, "Alpha");
    d.agregarEntrada(10, "unknown card");
    EXPECT_EQ(d.buscarEntrada(10, "UNKNOWN"), 1);
    EXPECT_EQ(d.buscarEntrada(10, "alp"), 0);
    EXPECT_EQ(d.buscarEntrada(10, "Alphabet"), -1);
    EXPECT_EQ(d.buscarEntrada(10, ""), 0);
    EXPECT_EQ(d.buscarEntrada(12, "A"), -1); // not a list
    EXPECT_EQ(d.agregarEntrada(12, "x"), -1);
    EXPECT_FALSE(d.seleccionarEntrada(10, 2));
    EXPECT_EQ(d.getSeleccion(10), -1);
    EXPECT_TRUE(d.seleccionarEntrada(10, 0));

    d.elegir(10, 0); // already selected
    d.elegir(10, 5); // no such entry
    d.elegir(10, 1);
    d.desplegar(10);
    d.desplegar(11); // a box has no list
    d.pulsarCasilla(11);
    d.pulsarBoton(11); // a box is no push button
    d.pulsarBoton(12);
    d.pulsarBoton(IDOK);
    d.pulsarBoton(IDOK); // ended: nothing more arrives
    EXPECT_EQ(g_recibidos, (std::vector<std::pair<int, unsigned>>{
                               {10, CBN_SELCHANGE}, {10, CBN_DROPDOWN}, {11, BN_CLICKED}, {IDOK, BN_CLICKED}}));
    EXPECT_TRUE(d.casillaMarcada(11));
    EXPECT_EQ(d.getResultado(), 7);
    EXPECT_EQ(d.getEntrada(10, 1), "unknown card");
    EXPECT_EQ(d.getEntrada(10, 2), "");
}

} // namespace
