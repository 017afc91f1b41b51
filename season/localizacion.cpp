/*
 * Formats money, distances, dates and displayed amounts as text for the player, with factors and
 * units taken from a script, and keeps the run's single instance behind load, get and free
 * functions. The constructor sets the defaults and leer(raiz) overwrites every value from the
 * DINERO and DISTANCIA nodes. Money is scaled with decimal numbers and truncated before thousands
 * points go in. Distance uses a float factor clamped to the int range. Every text function writes
 * into the caller's buffer through copiar, which reports truncation.
 */
#include "season/localizacion.h"

#include "core/fecha.h"
#include "core/informe_error.h"
#include "core/script.h"
#include "season/lectura_script.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kFactorDineroPorDefecto = "1000";
// Read as decimal text, which skips the '.': the abbreviated factor is 1 by default.
constexpr const char* kFactorAbreviadoPorDefecto = "0.001";
constexpr const char* kUnidadDineroPorDefecto = "ptas";
constexpr float kFactorDistanciaPorDefecto = 0.001f;
constexpr const char* kUnidadDistanciaPorDefecto = "km";
constexpr int kIncrementoPorDefecto = 1000000;

// Copies at most tamano - 1 bytes and always ends with a NUL; true only when nothing was dropped,
// so "12345" into 4 bytes stores "123" and gives false.
bool copiar(const std::string& texto, char* destino, std::size_t tamano)
{
    if (!destino || tamano == 0)
        return false;
    const std::size_t n = std::min(texto.size(), tamano - 1);
    std::memcpy(destino, texto.data(), n);
    destino[n] = '\0';
    return n == texto.size();
}

// Builds the decimal from the integer's text, so a magnitude beyond int, such as 2147483648,
// reaches the decimal type as plain digits.
CNumeroDecimal decimalDe(long long n)
{
    CNumeroDecimal d;
    d.asignarTexto(std::to_string(n).c_str());
    return d;
}

// A function-local static, empty until cargarLocalizacion fills it.
std::unique_ptr<CLocalizacion>& instancia()
{
    static std::unique_ptr<CLocalizacion> localizacion;
    return localizacion;
}

} // namespace

std::string separarMiles(const std::string& digitos)
{
    std::string texto;
    const std::size_t n = digitos.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A point goes before a position with a multiple of three digits still to come: for
        // "1234567" (n = 7) points go before i = 1 and i = 4.
        if (i > 0 && (n - i) % 3 == 0)
            texto += '.';
        texto += digitos[i];
    }
    return texto;
}

CLocalizacion::CLocalizacion()
    : unidadDinero_(kUnidadDineroPorDefecto)
    , factorDistancia_(kFactorDistanciaPorDefecto)
    , unidadDistancia_(kUnidadDistanciaPorDefecto)
    , incremento_(kIncrementoPorDefecto)
{
    // The decimal factors are set from text after construction; factorInverso_ keeps the decimal
    // type's own default.
    factorDinero_.asignarTexto(kFactorDineroPorDefecto);
    factorAbreviado_.asignarTexto(kFactorAbreviadoPorDefecto);
}

bool CLocalizacion::leer(const char* ruta)
{
    const CNodoScript raiz = leerScriptRuta(ruta);
    if (raiz.esNulo())
        return false;
    leer(raiz);
    return true;
}

void CLocalizacion::leer(const CNodoScript& raiz)
{
    const CNodoScript dinero = raiz.getValor("DINERO");
    const CNodoScript distancia = raiz.getValor("DISTANCIA");
    factorDinero_.asignarTexto(dinero.getValor("FACTOR_CONVERSION").getTexto());
    factorAbreviado_.asignarTexto(dinero.getValor("FACTOR_CONVERSION_ABREVIADO").getTexto());
    factorInverso_.asignarTexto(dinero.getValor("CONVERSION_INVERSA").getTexto());
    incremento_ = dinero.getValor("INCREMENTO").getEntero();
    unidadDinero_ = dinero.getValor("CADENA").getTexto();
    // The real value is narrowed to float, the type distanciaATexto multiplies by.
    factorDistancia_ = static_cast<float>(distancia.getValor("FACTOR_CONVERSION").getReal());
    unidadDistancia_ = distancia.getValor("CADENA").getTexto();
}

bool CLocalizacion::dineroATexto(int importe, char* destino, std::size_t tamano, bool conUnidad) const
{
    const bool negativo = importe < 0;
    // Through long long: the most negative int has no int opposite.
    const long long magnitud = negativo ? -static_cast<long long>(importe) : importe;
    // The magnitude is scaled, truncated and pointed. The sign goes on last, so separarMiles only
    // ever sees digits and negative and positive amounts truncate alike.
    CNumeroDecimal valor = decimalDe(magnitud) * factorDinero_;
    valor.truncar();
    std::string texto = separarMiles(valor.toString());
    if (conUnidad)
        texto += " " + unidadDinero_;
    if (negativo)
        texto.insert(0, "-");
    return copiar(texto, destino, tamano);
}

bool CLocalizacion::dineroAbreviadoATexto(int importe, char* destino, std::size_t tamano) const
{
    // Negative amounts show as 0; no thousands points and no unit are added here.
    CNumeroDecimal valor = decimalDe(importe < 0 ? 0 : importe) * factorAbreviado_;
    valor.truncar();
    return copiar(valor.toString(), destino, tamano);
}

bool CLocalizacion::distanciaATexto(int metros, char* destino, std::size_t tamano, bool conUnidad) const
{
    // The product is taken in double: 12345 m times 0.001f (0.0010000000475) is 12.3450000586,
    // which truncates to 12.
    const double valor = std::trunc(static_cast<double>(metros) * static_cast<double>(factorDistancia_));
    // A factor from the file may be anything: the text stays within an int.
    const long long entero = std::isnan(valor)                       ? 0
                             : valor >= static_cast<double>(INT_MAX) ? INT_MAX
                             : valor <= static_cast<double>(INT_MIN) ? INT_MIN
                                                                     : static_cast<long long>(valor);
    std::string texto = std::to_string(entero);
    if (conUnidad)
        texto += unidadDistancia_;
    return copiar(texto, destino, tamano);
}

bool CLocalizacion::fechaATexto(const CFecha& fecha, char* destino, std::size_t tamano)
{
    char texto[48];
    // The date is formatted into a local 48-byte buffer first, then copied so the caller still
    // gets copiar's truncation report.
    std::snprintf(texto, sizeof texto, "%d/%d/%d", fecha.getDia(), fecha.getMes(), fecha.getAnio());
    return copiar(texto, destino, tamano);
}

bool CLocalizacion::importeATexto(const CNumeroDecimal& importe, char* destino, std::size_t tamano, bool conUnidad) const
{
    // Only the whole part takes points: 12345,5 is "12.345,5".
    const std::string numero = importe.toString();
    // Without a comma find gives npos, so substr takes the whole number and nothing is appended
    // after it.
    const std::size_t coma = numero.find(',');
    std::string texto = separarMiles(numero.substr(0, coma));
    if (coma != std::string::npos)
        texto += numero.substr(coma);
    if (conUnidad)
        texto += " " + unidadDinero_;
    return copiar(texto, destino, tamano);
}

int CLocalizacion::importeAEntero(const CNumeroDecimal& importe) const
{
    // Multiplies by the inverse factor and truncates before converting; toEntero decides what
    // happens to a result beyond int.
    CNumeroDecimal valor = importe * factorInverso_;
    valor.truncar();
    return valor.toEntero();
}

bool cargarLocalizacion(const char* ruta)
{
    if (instancia())
        return false;
    instancia() = std::make_unique<CLocalizacion>();
    // The instance stays in place even when reading fails, holding the defaults, and any later
    // call answers false.
    return instancia()->leer(ruta);
}

CLocalizacion* getLocalizacion()
{
    return instancia().get();
}

void liberarLocalizacion()
{
    // After this a new cargarLocalizacion can create a fresh instance.
    instancia().reset();
}
