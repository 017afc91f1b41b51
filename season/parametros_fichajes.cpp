/*
 * Reads the transfer-market tuning from a script section and keeps one process-wide instance of
 * it. Each table's leer first empties the table, checks that every key it needs is present, reads
 * the level lists through leerNiveles, and only then takes the value cells, whose count follows
 * from the level counts. valor later turns one or two keys into bands with banda and picks the
 * matching cell. The instance sits in a function-local unique_ptr: crearParametrosFichajes builds
 * it once, liberarParametrosFichajes drops it, and parametrosFichajes falls back to a
 * default-built object instead of null.
 */
#include "season/parametros_fichajes.h"

#include "core/informe_error.h"

#include <memory>

namespace {

// The levels of one key, or false when there are too many.
bool leerNiveles(const CNodoScript& lista, const char* clave, std::vector<int>& niveles)
{
    const int n = lista.getNumElementos();
    // The count is checked before any element is read, so a refused list leaves niveles untouched
    // and the caller empties the table.
    if (n > CTablaNivelBonus::kMaxNiveles) {
        reportarErrorFormato("DEMASIADOS NIVELES EN %s: %d", clave, n);
        return false;
    }
    niveles.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // A falling level is only reported: the list 30 50 40 is still kept as it is.
        niveles[static_cast<std::size_t>(i)] = lista.getElemento(i).getEntero();
        // Bands count the levels below a key only when the levels rise.
        if (i > 0 && niveles[static_cast<std::size_t>(i)] < niveles[static_cast<std::size_t>(i - 1)])
            reportarErrorFormato("NIVELES DESORDENADOS EN %s", clave);
    }
    return true;
}

std::unique_ptr<CParametrosFichajes>& instancia()
{
    // A function-local static is constructed on first use, and every accessor below reaches the
    // instance only through it.
    static std::unique_ptr<CParametrosFichajes> parametros;
    return parametros;
}

} // namespace

void CTablaNivelBonus::vaciar()
{
    filas_.clear();
    columnas_.clear();
    valores_.clear();
}

void CTablaNivelBonus::leer(const CNodoScript& seccion, const char* claveValores, const char* claveNiveles)
{
    vaciar();
    if (!seccion.tieneClave(claveValores) || !seccion.tieneClave(claveNiveles))
        return;
    if (!leerNiveles(seccion.getValor(claveNiveles), claveNiveles, filas_)) {
        vaciar();
        return;
    }
    const CNodoScript valores = seccion.getValor(claveValores);
    // With the levels 30 60 this takes elements 0, 1 and 2 of the values list, one per band.
    for (int i = 0; i <= numNivelesFila(); ++i)
        valores_.push_back(valores.getElemento(i).getEntero());
}

void CTablaNivelBonus::leer(
    const CNodoScript& seccion, const char* claveMatriz, const char* claveNiveles1, const char* claveNiveles2)
{
    vaciar();
    if (!seccion.tieneClave(claveMatriz) || !seccion.tieneClave(claveNiveles1) || !seccion.tieneClave(claveNiveles2))
        return;
    if (!leerNiveles(seccion.getValor(claveNiveles1), claveNiveles1, filas_) ||
        !leerNiveles(seccion.getValor(claveNiveles2), claveNiveles2, columnas_)) {
        // If the second list is refused after the first was read, emptying both stops a table from
        // having rows but no columns.
        vaciar();
        return;
    }
    const CNodoScript matriz = seccion.getValor(claveMatriz);
    // Each row holds one cell per column band, stored row by row in the same layout valor indexes.
    for (int i = 0; i <= numNivelesFila(); ++i) {
        const CNodoScript fila = matriz.getElemento(i);
        for (int j = 0; j <= numNivelesColumna(); ++j)
            valores_.push_back(fila.getElemento(j).getEntero());
    }
}

int CTablaNivelBonus::banda(const std::vector<int>& niveles, long long clave)
{
    const std::size_t n = niveles.size();
    // With the levels 30 60, a key of 30 returns 0 here and 61 returns 2 at the next test. A key
    // of 45 reaches the loop, which finds 30 < 45 <= 60 and returns 1.
    if (n == 0 || clave <= niveles[0])
        return 0;
    if (clave > niveles[n - 1])
        return static_cast<int>(n);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (niveles[i] < clave && clave <= niveles[i + 1])
            return static_cast<int>(i + 1);
    }
    // Only levels out of order leave a key without a band.
    return 0;
}

int CTablaNivelBonus::valor(long long x, long long y) const
{
    const std::size_t fila = static_cast<std::size_t>(banda(filas_, x));
    const std::size_t columna = static_cast<std::size_t>(banda(columnas_, y));
    // In a one-key table columnas_ is empty, so the column band is 0 and the stride is 1. In the
    // header's TABOFER example, an x in band 1 and a y in band 0 give 1 * 2 + 0 = 2, the value 40.
    const std::size_t celda = fila * (columnas_.size() + 1) + columna;
    return celda < valores_.size() ? valores_[celda] : 0;
}

CParametrosFichajes::CParametrosFichajes(const CNodoScript& fichajes)
{
    ofertaMaxima.asignarTexto(fichajes.getValor("OFTMAX").getTexto());
    clausulaMaxima.asignarTexto(fichajes.getValor("CLAMAX").getTexto());
    aniosMaximos = fichajes.getValor("ANSMAX").getEntero();
    probVentaComputadora = fichajes.getValor("PEQCRVT").getEntero();
    variacion = fichajes.getValor("VARCRVT").getEntero();
    probGenerarOferta = fichajes.getValor("PGENOFT").getEntero();
    diasVenta = fichajes.getValor("TMPVNTA").getEntero();
    bonusVenta = fichajes.getValor("BNFVNTA").getEntero();
    penalizacionVenta = fichajes.getValor("PNZVNTA").getEntero();
    porcentajeFichajes = fichajes.getValor("PFICHJS").getEntero();
    // Each table checks only its own keys, so a section that lacks one leaves just that table
    // empty.
    tablaOferta.leer(fichajes, "TABOFER", "NIVPRES", "NIVSLDO");
    tablaMoral.leer(fichajes, "BNFMORL", "NIVMORL");
    tablaClausula.leer(fichajes, "BNFCLAU", "NIVCLAU");
    tablaSalarioMoral.leer(fichajes, "PNZSLMR", "NIVSLMR");
    tablaSaldo.leer(fichajes, "BNFSLDO", "NIVPRE2", "NIVCORR");
    tablaCorteOferta.leer(fichajes, "BNFCTOF", "NIVMDIA");
}

bool crearParametrosFichajes(const CNodoScript& fichajes)
{
    // A later call with another section is ignored; reading new values needs
    // liberarParametrosFichajes first.
    if (!instancia())
        instancia() = std::make_unique<CParametrosFichajes>(fichajes);
    return true;
}

const CParametrosFichajes* getParametrosFichajes()
{
    return instancia().get();
}

const CParametrosFichajes& parametrosFichajes()
{
    static const CParametrosFichajes vacios;
    // A reference to the fallback stays valid for the whole process. A reference to the real
    // instance does not outlive liberarParametrosFichajes.
    return instancia() ? *instancia() : vacios;
}

void liberarParametrosFichajes()
{
    instancia().reset();
}
