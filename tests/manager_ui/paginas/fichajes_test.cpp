// The transfers page over the small career season (its sale list showing the free riders too): the refusals
// ("YALO" also for the player's own listed rider, "CMPT", "CMPR" with the other team's name), otherwise the offer
// dialog from nothing; a team's list without its
// listed riders; nothing selected does nothing; only sale rows open the card.
#include <gtest/gtest.h>

#include "entorno_paginas.h"
#include "manager_ui/paginas/pagina_fichajes.h"
#include "season/corredor.h"
#include "season/equipo_temporada.h"
#include "rutas_pantallas.h"

namespace {

using namespace entorno_paginas;

// The sale list of the career, then its first three free riders: the small season's market lists no free rider
// before it ends.
class TemporadaConLibres : public CTemporada {
public:
    int numMercado() const override { return CTemporada::numMercado() + numLibres(); }
    CCorredor* getCorredorMercado(int i) const override
    {
        const int n = CTemporada::numMercado();
        return i < n ? CTemporada::getCorredorMercado(i) : getCorredoresLibres()[std::size_t(i - n)].get();
    }

private:
    int numLibres() const { return std::min(3, int(getCorredoresLibres().size())); }
};

class FichajesTest : public EntornoPaginas {
protected:
    void SetUp() override
    {
        EntornoPaginas::SetUp();
        CTablaTextos::liberar();
        tmp.escribir("Strings.txt", "ATN! Attention\nYALO yours\nCMPT with you\nCMPR with\nNOEQ No team\n");
        ASSERT_TRUE(CTablaTextos::cargar((tmp / "Strings.txt").c_str()));
        // Lists that may have no row selected, as the page's own script has them.
        std::string s = ".CONTROLES [\n" + sTexto("Fecha") + sLista("Venta", 8) + sLista("Equipos", 1) +
                        sLista("CorrFich", 4) + sBoton("OF_VENTA") + sBoton("OF_FICHA") + "]";
        for (std::size_t p = s.find("UNAX"); p != std::string::npos; p = s.find("UNAX"))
            s.replace(p, 4, "UNA0");
        script(rutas::kFichajes, s);
        script(rutas::kMensaje, ".CONTROLES [\n" + sTexto("<Param1>") + sTexto("<Param2>") + sBoton("OK") + "]");
        script(rutas::kOferta, ".CONTROLES [\n" + sTexto("NOMBRE") + sBoton("CANCEL") +
                            "[ .TIPO \"EDITBOX\" .PARAM [ .ID \"TMP\" .SIZE [ 100 20 ] .TEXTO [ .CADENA \"\" ] ] ]\n]");
        script(rutas::kFichaCorredor, ".CONTROLES [\n" + sTexto("Nombre") + sBoton("ok") + "]");
        propia = std::make_unique<TemporadaConLibres>();
        montar([](int) -> std::unique_ptr<CPantalla> { return nullptr; });
        ASSERT_EQ(carrera()->elegirEquipo("Mine", 1), 0);
        ASSERT_GE(carrera()->numParticipantes(), 2);
    }
    CParticipante* jugador() const { return carrera()->getParticipanteJugador(); }
    CParticipante* otro() const { return carrera()->getParticipante(1); }
    void entrar()
    {
        ir(rutas::kFichajes);
        ASSERT_EQ(rutaActual(), rutas::kFichajes);
    }
    int fila(const char* nombre, int id)
    {
        for (int r = 0; r < filas(nombre); ++r)
            if (lista(nombre)->getValor(r, 1) == id)
                return r;
        return -1;
    }
    // The rider's row of "Venta" chosen, then "OF_VENTA".
    void ofertarVenta(int id)
    {
        const int r = fila("Venta", id);
        ASSERT_GE(r, 0) << id;
        lista("Venta")->seleccionar(r);
        pulsar("OF_VENTA");
    }
    void verEquipo(int idEquipo)
    {
        for (int i = 0; i < filas("Equipos"); ++i)
            if (lista("Equipos")->getValor(i, 0) == idEquipo) {
                ASSERT_TRUE(enviar("Equipos", TC_MULTI_LISTA, EV_MULTILISTA_PULSADA, i, 0));
                frame();
                return;
            }
        FAIL() << "team " << idEquipo << " not listed";
    }
    void ofertarFicha(int id)
    {
        const int r = fila("CorrFich", id);
        ASSERT_GE(r, 0) << id;
        lista("CorrFich")->seleccionar(r);
        pulsar("OF_FICHA");
    }
    std::string mensaje()
    {
        if (dialogos() != std::vector<std::string>{rutas::kMensaje})
            return "";
        const std::string t = texto("<Param1>", TC_TEXTO) + "|" + texto("<Param2>", TC_TEXTO);
        pulsar("OK");
        return t;
    }
    // The rider accepts the offer of team idEquipo (the week's decision draws; a good offer wins soon).
    void acordar(CCorredor* c, int idEquipo)
    {
        for (int i = 0; i < 200 && !c->hayOfertaAceptada(); ++i) {
            ASSERT_TRUE(c->registrarOferta(idEquipo, 99999999, 99999999, 2, 999999999));
            std::vector<OfertaCorredor> rechazadas;
            c->elegirOferta(rechazadas);
        }
        ASSERT_TRUE(c->hayOfertaAceptada());
        ASSERT_EQ(carrera()->getEquipoAcordado(c->getId()), idEquipo);
    }
};

TEST_F(FichajesTest, RechazosYLaOfertaDesdeCero)
{
    // Two free riders of the sale list, each under negotiation.
    std::vector<CCorredor*> enVenta;
    for (int i = 0; i < carrera()->numMercado(); ++i)
        if (CCorredor* c = carrera()->getCorredorMercado(i); c != nullptr && c->getEquipo() == nullptr)
            enVenta.push_back(c);
    ASSERT_GE(enVenta.size(), 2u);
    CCorredor* conNosotros = enVenta[0];
    CCorredor* conOtro = enVenta[1];
    acordar(conNosotros, jugador()->getEquipo()->getId());
    const CParticipante* tercero = otro();
    acordar(conOtro, tercero->getEquipo()->getId());
    // The player's own listed rider.
    CCorredor* propio = jugador()->getCorredores()[0].get();
    ASSERT_EQ(carrera()->ponerEnMercado(propio->getId()), 0);
    entrar();
    ASSERT_EQ(filas("Venta"), carrera()->numMercado());
    ofertarVenta(propio->getId());
    EXPECT_EQ(mensaje(), std::string("Attention|") + propio->getNombre() + "\nyours");
    ofertarVenta(conNosotros->getId());
    EXPECT_EQ(mensaje(), std::string("Attention|") + conNosotros->getNombre() + "\nwith you");
    ofertarVenta(conOtro->getId());
    EXPECT_EQ(
        mensaje(), std::string("Attention|") + conOtro->getNombre() + "\nwith\n" + tercero->getEquipo()->getNombre());
    EXPECT_TRUE(dialogos().empty());
}

TEST_F(FichajesTest, UnEquipoSinSusCorredoresEnVentaYNadaSinSeleccion)
{
    // A rider the other team has put up for sale.
    CCorredor* listado = otro()->getCorredores()[1].get();
    listado->setEnVenta(true);
    CCorredor* propio = jugador()->getCorredores()[0].get();
    ASSERT_EQ(carrera()->ponerEnMercado(propio->getId()), 0);
    entrar();
    EXPECT_EQ(filas("Equipos"), carrera()->numParticipantes());
    EXPECT_EQ(filas("CorrFich"), 0);
    pulsar("OF_VENTA");
    pulsar("OF_FICHA");
    EXPECT_TRUE(dialogos().empty());
    verEquipo(otro()->getEquipo()->getId());
    EXPECT_EQ(filas("CorrFich"), int(otro()->getCorredores().size()) - 1);
    EXPECT_EQ(fila("CorrFich", listado->getId()), -1);
    // Its first rider: an offer from nothing.
    lista("CorrFich")->seleccionar(0);
    const std::string primero = celda("CorrFich", 0, 1);
    pulsar("OF_FICHA");
    ASSERT_EQ(dialogos(), std::vector<std::string>{rutas::kOferta});
    EXPECT_EQ(texto("NOMBRE", TC_TEXTO), primero);
    EXPECT_EQ(texto("TMP", TC_EDITBOX), "1");
    pulsar("CANCEL");
    EXPECT_TRUE(dialogos().empty());
    // Only sale rows open the card.
    ASSERT_TRUE(enviar("CorrFich", TC_MULTI_LISTA, EV_MULTILISTA_DOBLE_CLIC, 0, 1));
    frame(2);
    EXPECT_TRUE(dialogos().empty());
    ASSERT_GT(filas("Venta"), 0);
    const std::string nombre = celda("Venta", 0, 1);
    ASSERT_TRUE(enviar("Venta", TC_MULTI_LISTA, EV_MULTILISTA_DOBLE_CLIC, 0, 1));
    frame(2);
    ASSERT_EQ(dialogos(), std::vector<std::string>{rutas::kFichaCorredor});
    EXPECT_EQ(texto("Nombre", TC_TEXTO), nombre);
    pulsar("ok");
    EXPECT_TRUE(dialogos().empty());
}

} // namespace
