/*
 * Reads a value bar's range, value and split stretches from its property section, then draws the
 * filled part stretch by stretch. Loading and setValor both clamp the value into the range and
 * recompute the cached fractions. dibujar then only compares fractions: it fills each finished
 * stretch in its split's colour and cuts the stretch holding the value short at the value.
 */
#include "gui/barra.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/informe_error.h"
#include "core/propiedades.h"
#include "gui/dibujo.h"
#include "gui/factoria.h"

namespace {

// A decimal number after blanks; a missing key gives the default, an unreadable or infinite one too (reported).
float leerRealClave(CNodoPropiedades* seccion, const char* clave, float defecto)
{
    // strtof stops at the first character it cannot read, so "12abc" gives 12; only text with no
    // number at its start reaches the report.
    if (seccion == nullptr || !seccion->tieneClave(clave))
        return defecto;
    const char* texto = seccion->getTexto(clave);
    if (texto == nullptr)
        return defecto;
    char* fin = nullptr;
    const float v = std::strtof(texto, &fin);
    if (fin == texto || !std::isfinite(v)) {
        reportarErrorFormato("GUI: VALOR NO NUMERICO EN %s.%s", seccion->getNombre(), clave);
        return defecto;
    }
    return v;
}

} // namespace

Barra::Barra(CGrupoControles* grupo, CControl* padre) : CControl(grupo, padre) {}

void Barra::cargar(CNodoPropiedades* s)
{
    minimo_ = leerRealClave(s, "minVal", 0.0f);
    maximo_ = leerRealClave(s, "maxVal", 100.0f);
    // Reversed limits are swapped: minVal 100 with maxVal 0 gives the range 0 to 100.
    if (minimo_ > maximo_)
        std::swap(minimo_, maximo_);
    valor_ = std::clamp(leerRealClave(s, "val", 0.0f), minimo_, maximo_);
    orientacion_ = leerEnteroClave(s, "pos", 0);
    // The bar holds four records.
    numCortes_ = std::clamp(leerEnteroClave(s, "split", 0), 0, kMaxCortesBarra);
    for (int k = 0; k < numCortes_; ++k) {
        char clave[24];
        std::snprintf(clave, sizeof clave, "spVal_%d", k);
        // Split values are whole numbers; records past split are not read and keep what they held.
        cortes_[k].valor = leerEnteroClave(s, clave, 0);
        std::snprintf(clave, sizeof clave, "spCol_%d", k);
        cortes_[k].color = leerColorClave(s, clave, 0);
    }
    calcularFracciones();
}

void Barra::setValor(float valor)
{
    valor_ = std::clamp(valor, minimo_, maximo_);
    calcularFracciones();
}

void Barra::calcularFracciones()
{
    // An empty range has nothing to divide: every fraction is 0.
    const float rango = maximo_ - minimo_;
    // Example on 0 to 100: the value 50 gives 0.5 and a split at 30 gives 0.3; all four records
    // get a fraction, used or not.
    auto fraccion = [&](float v) { return rango != 0.0f ? (v - minimo_) / rango : 0.0f; };
    fraccion_ = fraccion(valor_);
    for (Corte& c : cortes_)
        c.fraccion = fraccion(float(c.valor));
}

void Barra::rellenarTramo(float a, float b, std::uint32_t color) const
{
    const RectControl& r = getRect();
    const float ancho = float(r.ancho);
    const float alto = float(r.alto);
    // Vertical bars grow from the bottom edge: with alto 100, the stretch 0.3 to 0.5 starts 50
    // rows below the top and is 20 rows high.
    if (orientacion_ == 0)
        rellenarRect(color, float(r.izquierda) + ancho * a, float(r.superior), (b - a) * ancho, alto);
    else
        rellenarRect(color, float(r.izquierda), float(r.superior) + alto - alto * b, ancho, (b - a) * alto);
}

void Barra::dibujar()
{
    // Example with splits 30 and 70 and the value 50 on 0 to 100: 0 to 0.3 is filled in the first
    // colour, then 0.3 to 0.5 in the second, and the loop stops; past the last split nothing is
    // filled.
    float anterior = 0.0f;
    for (int k = 0; k < numCortes_; ++k) {
        const Corte& c = cortes_[k];
        if (fraccion_ < c.fraccion) {
            rellenarTramo(anterior, fraccion_, c.color);
            break;
        }
        rellenarTramo(anterior, c.fraccion, c.color);
        anterior = c.fraccion;
    }
}

CControl* crearBarra(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre)
{
    auto* barra = new Barra(grupo, padre);
    adjuntarControl(barra, grupo, padre);
    cargarPropiedadesComunes(barra, seccion);
    return barra;
}
