// The rider card over the small career season: the labels of a rider (ratings cut, money in the unit), a read-only
// card that hides both switches and leaves the rider as he was on "ok", "fich" and "renv" exclusive and applied
// on "ok", an unknown rider that leaves the script's texts, and a rider without a team.
#include <gtest/gtest.h>

#include "entorno_paginas.h"
#include "manager_ui/paginas/dlg_ficha_corredor.h"
#include "season/corredor.h"
#include "season/localizacion.h"
#include "rutas_pantallas.h"

namespace {

using namespace entorno_paginas;

// One text per label; sTexto gives each "-", which the unknown-rider and free-rider tests expect
// to remain.
constexpr const char* kLabels[] = {"Nombre", "Equipo", "Pais", "Bandera", "Edad", "Altura", "Peso", "Pulso", "Years",
    "Ficha", "Claus", "Subida", "Llano", "Sprint", "Descns", "Crono", "Combtv", "Regld", "Exprn", "Media", "Forma",
    "Moral", "Energ"};

class FichaCorredorTest : public EntornoPaginas {
protected:
    void SetUp() override
    {
        EntornoPaginas::SetUp();
        std::string s = ".CONTROLES [\n";
        for (const char* l : kLabels)
            s += sTexto(l);
        // "fich" and "renv" are the sale and renewal switches that the card shows or hides per
        // CParamFichaCorredor.
        s += "[ .TIPO \"SWITCH\" .PARAM [ .ID \"fich\" .SIZE [ 16 16 ] ] ]\n"
             "[ .TIPO \"SWITCH\" .PARAM [ .ID \"renv\" .SIZE [ 16 16 ] ] ]\n" +
             sBoton("OK");
        script(rutas::kFichaCorredor, s + "]");
        // A bare menu page lies under the card as the current screen.
        script(rutas::kMenuManager, ".CONTROLES [\n" + sTexto("Fecha") + "]");
        montar([](int) -> std::unique_ptr<CPantalla> { return nullptr; });
        ASSERT_EQ(carrera()->elegirEquipo("Mine", 1), 0);
        ir(rutas::kMenuManager);
    }
    CCorredor* rider(int i) const { return carrera()->getParticipanteJugador()->getCorredores()[std::size_t(i)].get(); }
    void abrir(int id, bool renovar, bool mercado)
    {
        auto p = std::make_unique<CParamFichaCorredor>();
        p->idCorredor = id;
        p->mostrarRenovar = renovar;
        p->mostrarMercado = mercado;
        // Both flags false give the read-only card; the context value 1 is passed as it stands.
        gp->abrirDialogo(rutas::kFichaCorredor, CValorPantalla::registro(std::move(p)), 1);
        frame(2);
        ASSERT_EQ(dialogos(), std::vector<std::string>{rutas::kFichaCorredor});
    }
    void conmutar(const char* nombre, bool on)
    {
        auto* s = dynamic_cast<Switch*>(control(nombre, TC_SWITCH));
        ASSERT_NE(s, nullptr);
        s->setPulsado(on);
        ASSERT_TRUE(enviar(nombre, TC_SWITCH, EV_SWITCH_CAMBIADO, on ? 1 : 0));
        frame();
    }
    bool oculto(const char* nombre) const { return control(nombre, TC_SWITCH)->getOculto(); }
    // The expected money text, built with the same localisation call over a 64-byte buffer.
    std::string dinero(int importe) const
    {
        char t[64] = "";
        getLocalizacion()->dineroATexto(importe, t, sizeof t, true);
        return t;
    }
};

TEST_F(FichaCorredorTest, LasEtiquetasDelCorredor)
{
    CCorredor* c = rider(0);
    abrir(c->getId(), true, true);
    EXPECT_EQ(texto("Nombre", TC_TEXTO), c->getNombre());
    EXPECT_EQ(texto("Equipo", TC_TEXTO), carrera()->getParticipanteJugador()->getEquipo()->getNombre());
    EXPECT_EQ(texto("Edad", TC_TEXTO), std::to_string(c->getEdad()));
    EXPECT_EQ(texto("Peso", TC_TEXTO), std::to_string(c->getPeso()));
    EXPECT_EQ(texto("Ficha", TC_TEXTO), dinero(c->getSalario()));
    EXPECT_EQ(texto("Claus", TC_TEXTO), dinero(c->getClausula()));
    // Ratings are expected as their int cut, so 71.8 shows "71".
    EXPECT_EQ(texto("Subida", TC_TEXTO), std::to_string(int(c->getSubida())));
    EXPECT_EQ(texto("Energ", TC_TEXTO), std::to_string(int(c->getEnergia())));
    EXPECT_EQ(texto("Media", TC_TEXTO), std::to_string(c->getMedia()));
    EXPECT_FALSE(oculto("fich"));
    EXPECT_FALSE(oculto("renv"));
    pulsar("OK");
    EXPECT_TRUE(dialogos().empty());
}

TEST_F(FichaCorredorTest, SoloLecturaOcultaLosSwitchesYOkNoCambiaNada)
{
    CCorredor* c = rider(1);
    // Rider 1 is put on the market and rider 2 set to renew, so a read-only OK must keep both
    // flags.
    ASSERT_EQ(carrera()->ponerEnMercado(c->getId()), 0);
    carrera()->setRenovarCorredor(rider(2)->getId(), true);
    for (CCorredor* r : {c, rider(2)}) {
        const bool venta = r->getEnVenta();
        const bool renovar = r->getRenovar();
        abrir(r->getId(), false, false);
        EXPECT_TRUE(oculto("fich"));
        EXPECT_TRUE(oculto("renv"));
        pulsar("OK");
        EXPECT_TRUE(dialogos().empty());
        EXPECT_EQ(r->getEnVenta(), venta);
        EXPECT_EQ(r->getRenovar(), renovar);
    }
    EXPECT_TRUE(c->getEnVenta());
    EXPECT_TRUE(rider(2)->getRenovar());
}

TEST_F(FichaCorredorTest, VentaYRenovacionSeExcluyenYSeAplicanConOk)
{
    CCorredor* c = rider(0);
    abrir(c->getId(), true, true);
    conmutar("renv", true);
    conmutar("fich", true);
    // Lighting "fich" after "renv" turned "renv" off; OK then applies sale only.
    EXPECT_EQ(pulsado("renv"), 0);
    pulsar("OK");
    EXPECT_TRUE(c->getEnVenta());
    EXPECT_FALSE(c->getRenovar());
    abrir(c->getId(), true, true);
    // Reopening shows the stored sale lit.
    EXPECT_EQ(pulsado("fich"), 1);
    conmutar("renv", true);
    EXPECT_EQ(pulsado("fich"), 0);
    // Turning one off leaves the other off.
    conmutar("renv", false);
    EXPECT_EQ(pulsado("fich"), 0);
    conmutar("renv", true);
    pulsar("OK");
    EXPECT_FALSE(c->getEnVenta());
    EXPECT_TRUE(c->getRenovar());
}

TEST_F(FichaCorredorTest, LosAniosQueQuedanSonLosDeLaListaDeLaPlantilla)
{
    // A three-year contract signed now: in its first season two more follow; in its last, none (he leaves at its
    // end unless renewed), as the squad list counts them. The card once showed the contract's whole length.
    CCorredor* c = rider(0);
    c->fichar(c->getEquipo(), c->getSalario(), c->getClausula(), 3);
    c->avanzarAnio(); // a signing's first season end only clears its flag
    // The years shown go 2, 1, 0, with one season end between visits and none after the last.
    for (const int quedan : {2, 1, 0}) {
        SCOPED_TRACE(quedan);
        abrir(c->getId(), true, true);
        EXPECT_EQ(texto("Years", TC_TEXTO), std::to_string(quedan));
        pulsar("OK");
        if (quedan > 0) {
            ASSERT_TRUE(c->avanzarAnio());
        }
    }
    EXPECT_TRUE(c->ultimoAnioContrato());
}

TEST_F(FichaCorredorTest, UnCorredorDesconocidoDejaLosTextosDelScript)
{
    const bool venta = rider(0)->getEnVenta();
    // No rider has id 987654; the labels keep "-" and OK closes without touching any rider.
    abrir(987654, true, true);
    EXPECT_EQ(texto("Nombre", TC_TEXTO), "-");
    EXPECT_EQ(texto("Media", TC_TEXTO), "-");
    pulsar("OK");
    EXPECT_TRUE(dialogos().empty());
    EXPECT_EQ(rider(0)->getEnVenta(), venta);
}

TEST_F(FichaCorredorTest, UnCorredorSinEquipoConservaElTextoDeEquipo)
{
    ASSERT_FALSE(carrera()->getCorredoresLibres().empty());
    const CCorredor* libre = carrera()->getCorredoresLibres().front().get();
    // A free rider has no team, so the "Equipo" label keeps its "-".
    ASSERT_EQ(libre->getEquipo(), nullptr);
    abrir(libre->getId(), false, false);
    EXPECT_EQ(texto("Nombre", TC_TEXTO), libre->getNombre());
    EXPECT_EQ(texto("Equipo", TC_TEXTO), "-");
}

} // namespace
