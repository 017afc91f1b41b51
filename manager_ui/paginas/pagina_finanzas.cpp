/*
 * Writes the player team's money items and the season's years into the finance page's texts each
 * time it is entered. The amounts are paired with the text names in a table and formatted by
 * textoDinero. A career without a player team leaves those texts as the script had them.
 */
#include "manager_ui/paginas/pagina_finanzas.h"

#include <cstdio>

#include "core/tabla_textos.h"
#include "gui/texto.h"
#include "manager_ui/paginas/rellenar_listas.h"
#include "season/localizacion.h"
#include "season/participante.h"
#include "season/temporada.h"

bool CPaginaFinanzas::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    const bool hecho = CPaginaManager::onEntrar(navegador, carrera, std::move(parametro));
    if (navegador_ == nullptr || carrera_ == nullptr)
        return hecho;
    const CParticipante* p = carrera_->getParticipanteJugador();
    if (p != nullptr && p->getEquipo() != nullptr) {
        // Name and amount pairs, so every text is looked up and filled the same way; a name the
        // script lacks is skipped by the continue below.
        const struct {
            const char* nombre;
            int importe;
        } importes[] = {
            {"Victorias", p->getIngresoVictorias()},
            {"VentaCorredores", p->getIngresoVentas()},
            {"Presupuesto", p->getPresupuesto()},
            {"Transporte", p->getGastoTransporte()},
            {"Alojamiento", p->getGastoAlojamiento()},
            {"Fichajes", p->getGastoFichajes()},
            {"Sueldos", p->getGastoSueldos()},
            {"Gastos", p->getGastos()},
            {"Ingresos", p->getIngresos()},
            {"Disponible", p->getDisponible()},
        };
        for (const auto& i : importes) {
            // The text "Fichajes" shares its name with the menu bar's button: the kind tells them apart.
            Texto* t = navegador_->buscar<Texto>(indice_, i.nombre, TC_TEXTO);
            if (t == nullptr)
                continue;
            t->setTexto(textoDinero(i.importe).c_str());
        }
    }
    if (Texto* t = navegador_->buscar<Texto>(indice_, "TEMPORADA", TC_TEXTO)) {
        const int anio = carrera_->getFechaInicio().getAnio();
        char texto[256];
        // The TEMP text, then the start year and the one after: a season starting in year Y reads
        // "Y - Y+1" after the text. snprintf cuts anything past 255 characters.
        std::snprintf(texto, sizeof texto, "%s %d - %d", CTablaTextos::getTexto(codigoTexto("TEMP")), anio, anio + 1);
        t->setTexto(texto);
    }
    return hecho;
}
