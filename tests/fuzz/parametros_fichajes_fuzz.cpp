// The transfer-market tuning of "controlJuego.sb" on any script: the FICHAJES section (and the whole tree, read as
// if it were the section) gives parameters whose level tables answer every key within their cells, and the one
// instance is made, kept and freed again.
#include "core/script.h"
#include "season/parametros_fichajes.h"

#include "tests/common/fichero_memoria.h"

#include <climits>
#include <cstddef>
#include <cstdint>

namespace {

// Unsigned, so that adding up whatever the file gives wraps instead of overflowing.
unsigned long long suma = 0;

void consultar(const CTablaNivelBonus& t, const uint8_t* datos, size_t tamano)
{
    if (t.esValida() != (t.numNivelesFila() > 0) || t.numNivelesFila() > CTablaNivelBonus::kMaxNiveles ||
        t.numNivelesColumna() > CTablaNivelBonus::kMaxNiveles)
        __builtin_trap();
    static const long long kClaves[] = {LLONG_MIN, INT_MIN, -1, 0, 1, 99, INT_MAX, LLONG_MAX};
    for (long long x : kClaves) {
        for (long long y : kClaves)
            suma += t.valor(x, y);
    }
    // And keys taken from the bytes.
    for (size_t i = 0; i + 8 <= tamano && i < 256; i += 8) {
        const long long x = static_cast<int32_t>(datos[i] | datos[i + 1] << 8 | datos[i + 2] << 16 |
                                                 static_cast<uint32_t>(datos[i + 3]) << 24);
        const long long y = static_cast<int32_t>(datos[i + 4] | datos[i + 5] << 8 | datos[i + 6] << 16 |
                                                 static_cast<uint32_t>(datos[i + 7]) << 24);
        suma += t.valor(x, y);
    }
}

void revisar(const CParametrosFichajes& p, const uint8_t* datos, size_t tamano)
{
    suma += 0LL + p.aniosMaximos + p.probVentaComputadora + p.variacion + p.probGenerarOferta + p.diasVenta +
            p.bonusVenta + p.penalizacionVenta + p.porcentajeFichajes + p.ofertaMaxima.toEntero() +
            p.clausulaMaxima.toEntero();
    for (const CTablaNivelBonus* t :
        {&p.tablaOferta, &p.tablaMoral, &p.tablaClausula, &p.tablaSalarioMoral, &p.tablaSaldo, &p.tablaCorteOferta})
        consultar(*t, datos, tamano);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    CFicheroMemoria f(datos, tamano);
    const CNodoScript raiz = leerScript(&f);
    const CNodoScript fichajes = raiz.getValor("CONTROL_JUEGO").getValor("FICHAJES");
    revisar(CParametrosFichajes(raiz), datos, tamano);
    crearParametrosFichajes(fichajes);
    crearParametrosFichajes(raiz);
    if (!getParametrosFichajes())
        __builtin_trap();
    revisar(parametrosFichajes(), datos, tamano);
    liberarParametrosFichajes();
    if (getParametrosFichajes())
        __builtin_trap();
    return 0;
}
