// The travel page over the small career season: the two exclusive switch groups, a lit switch pressed again stays
// lit, the total as the lit hotel's label plus the lit transport's, a switch pressed before any race click sends
// the stored choice, and a race that started refuses with "ER14" and the switches snap back.
#include <gtest/gtest.h>

#include "entorno_paginas.h"
#include "manager_ui/paginas/pagina_viajes.h"
#include "season/localizacion.h"
#include "season/viaje.h"
#include "rutas_pantallas.h"

namespace {

using namespace entorno_paginas;

constexpr const char* kSwitches[8] = {"Bus", "Tren", "Avion", "Hotel1", "Hotel2", "Hotel3", "Hotel4", "Hotel5"};

class ViajesTest : public EntornoPaginas {
protected:
    void SetUp() override
    {
        EntornoPaginas::SetUp();
        CTablaTextos::liberar();
        tmp.escribir("Strings.txt", "ERR1 Not possible\nER14 Started\n");
        ASSERT_TRUE(CTablaTextos::cargar((tmp / "Strings.txt").c_str()));
        std::string s = ".CONTROLES [\n" + sTexto("Fecha") + sTexto("NomEq") + sTexto("Total") +
                        sLista("carr_elegidas", 5) + sImagen("PUBLIC");
        for (const char* w : kSwitches)
            s += std::string("[ .TIPO \"SWITCH\" .PARAM [ .ID \"") + w +
                 "\" .SIZE [ 16 16 ] .TEXTO [ .CADENA \"-\" ] ] ]\n";
        script(rutas::kViajes, s + "[ .TIPO \"SWITCH\" .PARAM [ .ID \"Otro\" .SIZE [ 16 16 ] ] ]\n]");
        script(rutas::kMensaje, ".CONTROLES [\n" + sTexto("<Param1>") + sTexto("<Param2>") + sBoton("OK") + "]");
        montar([](int) -> std::unique_ptr<CPantalla> { return nullptr; });
        ASSERT_EQ(carrera()->elegirEquipo("Mine", 1), 0);
        for (int i = 0; i < carrera()->numCarreras() && ids.size() < 2; ++i) {
            const CCarrera* c = carrera()->getCarrera(i);
            if (!(*c->getFechaInicio() < carrera()->getFecha()))
                ids.push_back(c->getId());
        }
        ASSERT_EQ(ids.size(), 2u);
        for (int id : ids)
            inscribir(id, true);
    }
    void entrar()
    {
        ir(rutas::kViajes);
        ASSERT_EQ(rutaActual(), rutas::kViajes);
    }
    CViaje* viaje(int id) const { return carrera()->getParticipanteJugador()->getViaje(id); }
    int fila(int id)
    {
        for (int r = 0; r < filas("carr_elegidas"); ++r)
            if (lista("carr_elegidas")->getValor(r, CPaginaViajes::kColumnaIdCarrera) == id)
                return r;
        return -1;
    }
    void clic(int id)
    {
        ASSERT_TRUE(enviar("carr_elegidas", TC_MULTI_LISTA, EV_MULTILISTA_PULSADA, fila(id), 2));
        frame();
    }
    // The click: the switch turns itself over, then sends its event.
    void conmutar(const char* nombre)
    {
        auto* s = dynamic_cast<Switch*>(control(nombre, TC_SWITCH));
        ASSERT_NE(s, nullptr) << nombre;
        s->setPulsado(!s->getPulsado());
        ASSERT_TRUE(enviar(nombre, TC_SWITCH, EV_SWITCH_CAMBIADO, s->getPulsado() ? 1 : 0));
        frame();
    }
    std::vector<int> encendidos() const
    {
        std::vector<int> v;
        for (int i = 0; i < 8; ++i)
            if (pulsado(kSwitches[i]) == 1)
                v.push_back(i);
        return v;
    }
    std::string dinero(int importe) const
    {
        char t[256] = "";
        getLocalizacion()->dineroATexto(importe, t, sizeof t, true);
        return t;
    }
    // Money text back to its amount (dots between thousands, the unit after a blank).
    static long long importe(const std::string& texto)
    {
        long long n = 0;
        for (char c : texto.substr(0, texto.find(' ')))
            if (c >= '0' && c <= '9')
                n = n * 10 + (c - '0');
        return n;
    }
    std::vector<int> ids;
};

TEST_F(ViajesTest, GruposExclusivosYElTotalEsLaSumaDeLosEncendidos)
{
    entrar();
    EXPECT_EQ(texto("Total", TC_TEXTO), "-") << "no costs before a race is clicked";
    clic(ids[0]);
    EXPECT_EQ(encendidos(), (std::vector<int>{CViaje::kTransportePorDefecto, 3 + CViaje::kHotelPorDefecto}));
    conmutar("Tren");
    conmutar("Hotel3");
    EXPECT_EQ(encendidos(), (std::vector<int>{1, 5}));
    EXPECT_EQ(viaje(ids[0])->getTransporte(), 1);
    EXPECT_EQ(viaje(ids[0])->getHotel(), 2);
    // The lit switch pressed again stays lit.
    conmutar("Hotel3");
    EXPECT_EQ(encendidos(), (std::vector<int>{1, 5}));
    EXPECT_EQ(viaje(ids[0])->getHotel(), 2);
    EXPECT_EQ(texto("Tren", TC_SWITCH), dinero(viaje(ids[0])->getCosteTransporte(1)));
    EXPECT_EQ(texto("Hotel3", TC_SWITCH), dinero(viaje(ids[0])->getCosteHotel(2)));
    EXPECT_EQ(importe(texto("Total", TC_TEXTO)), importe(texto("Tren", TC_SWITCH)) + importe(texto("Hotel3", TC_SWITCH)));
    EXPECT_EQ(texto("Total", TC_TEXTO), dinero(viaje(ids[0])->getCosteTotal()));
    // A switch of no group re-applies and shows the stored choice.
    conmutar("Otro");
    EXPECT_EQ(encendidos(), (std::vector<int>{1, 5}));
    // The other race keeps its own trip.
    clic(ids[1]);
    EXPECT_EQ(encendidos(), (std::vector<int>{CViaje::kTransportePorDefecto, 3 + CViaje::kHotelPorDefecto}));
    EXPECT_EQ(viaje(ids[0])->getTransporte(), 1);
}

TEST_F(ViajesTest, UnSwitchAntesDeElegirCarreraNoEnviaValoresSinFijar)
{
    ASSERT_EQ(carrera()->setViaje(ids[0], 0, 1), 0);
    ASSERT_EQ(carrera()->setViaje(ids[1], 0, 0), 0);
    entrar();
    ASSERT_EQ(seleccion("carr_elegidas"), std::vector<int>{0});
    const int id = lista("carr_elegidas")->getValor(0, CPaginaViajes::kColumnaIdCarrera);
    const CViaje antes = *viaje(id);
    // The hotel changes; the transport stays as stored.
    conmutar("Hotel5");
    EXPECT_EQ(viaje(id)->getTransporte(), antes.getTransporte());
    EXPECT_EQ(viaje(id)->getHotel(), 4);
}

TEST_F(ViajesTest, UnaCarreraEmpezadaRechazaConER14YLosSwitchesVuelven)
{
    // Day two of the stage race: started, still the entry's.
    ASSERT_TRUE(hastaCarrera(ids[1]));
    carrera()->empezarCarrera();
    ASSERT_TRUE(resolverEtapaConSimulador(carrera(), nullptr));
    ASSERT_LT(*carrera()->buscarCarrera(ids[1])->getFechaInicio(), carrera()->getFecha());
    ASSERT_TRUE(carrera()->getParticipanteJugador()->estaInscritoId(ids[1]));
    entrar();
    clic(ids[1]);
    const std::vector<int> antes = encendidos();
    conmutar("Bus");
    EXPECT_EQ(dialogos(), std::vector<std::string>{rutas::kMensaje});
    EXPECT_EQ(texto("<Param2>", TC_TEXTO), "Started");
    pulsar("OK");
    EXPECT_EQ(encendidos(), antes);
}

} // namespace
