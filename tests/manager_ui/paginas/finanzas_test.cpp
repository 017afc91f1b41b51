// The finances page over the small career season: each of the ten amounts in its own text (the text "Fichajes"
// beside a menu button of the same name), a negative balance with its "-", and the season as two years.
#include <gtest/gtest.h>

#include "entorno_paginas.h"
#include "manager_ui/paginas/pagina_finanzas.h"
#include "season/localizacion.h"
#include "rutas_pantallas.h"

namespace {

using namespace entorno_paginas;

constexpr const char* kTextos[] = {"Presupuesto", "Victorias", "VentaCorredores", "Ingresos", "Sueldos", "Fichajes",
    "Alojamiento", "Transporte", "Gastos", "Disponible"};

class FinanzasTest : public EntornoPaginas {
protected:
    void SetUp() override
    {
        EntornoPaginas::SetUp();
        CTablaTextos::liberar();
        tmp.escribir("Strings.txt", "TEMP Season\n");
        ASSERT_TRUE(CTablaTextos::cargar((tmp / "Strings.txt").c_str()));
        // The menu button first, so that only the kind finds the text.
        std::string s = ".CONTROLES [\n" + sBoton("Fichajes") + sTexto("TEMPORADA");
        for (const char* t : kTextos)
            s += sTexto(t);
        script(rutas::kFinanzas, s + "]");
        montar([](int) -> std::unique_ptr<CPantalla> { return nullptr; });
        ASSERT_EQ(carrera()->elegirEquipo("Mine", 1), 0);
    }
    std::string dinero(int importe) const
    {
        char texto[256] = "";
        getLocalizacion()->dineroATexto(importe, texto, sizeof texto, true);
        return texto;
    }
};

TEST_F(FinanzasTest, CadaImporteEnSuTextoYElSaldoNegativoConSigno)
{
    CParticipante* p = carrera()->getParticipanteJugador();
    // Salaries paid until the balance is below zero.
    for (int i = 0; i < 200 && p->getDisponible() >= 0; ++i)
        p->pagarSueldos();
    ASSERT_LT(p->getDisponible(), 0);
    ASSERT_NE(getLocalizacion(), nullptr);
    ir(rutas::kFinanzas);
    ASSERT_EQ(rutaActual(), rutas::kFinanzas);
    const int valores[] = {p->getPresupuesto(), p->getIngresoVictorias(), p->getIngresoVentas(), p->getIngresos(),
        p->getGastoSueldos(), p->getGastoFichajes(), p->getGastoAlojamiento(), p->getGastoTransporte(),
        p->getGastos(), p->getDisponible()};
    for (std::size_t i = 0; i < std::size(kTextos); ++i)
        EXPECT_EQ(texto(kTextos[i], TC_TEXTO), dinero(valores[i])) << kTextos[i];
    EXPECT_NE(dinero(p->getGastoSueldos()), dinero(0));
    EXPECT_EQ(texto("Disponible", TC_TEXTO).substr(0, 1), "-");
    EXPECT_EQ(texto("Disponible", TC_TEXTO), "-" + dinero(-p->getDisponible()));
    EXPECT_EQ(texto("Fichajes", TC_BOTON), "") << "the menu button keeps its caption";
    const int y = carrera()->getFechaInicio().getAnio();
    EXPECT_EQ(texto("TEMPORADA", TC_TEXTO), "Season " + std::to_string(y) + " - " + std::to_string(y + 1));
}

} // namespace
