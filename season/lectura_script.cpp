/*
 * Opens a script through the file layer and parses it, reporting failures, and offers the helpers
 * shared by script readers: a four-character code lookup and conversions that clamp at the int
 * limits.
 */
#include "season/lectura_script.h"

#include "core/fichero.h"
#include "core/informe_error.h"
#include "core/sistema_ficheros.h"

#include <climits>
#include <cfloat>
#include <cmath>
#include <cstring>

CNodoScript leerScriptRuta(const char* ruta)
{
    CFichero* f = CSistemaFicheros::abrir(ruta, false, true);
    if (!f) {
        reportarErrorFormato("NO SE PUEDE ABRIR EL SCRIPT %s", ruta ? ruta : "(null)");
        return {};
    }
    CNodoScript raiz = leerScript(f);
    CSistemaFicheros::cerrar(f);
    if (raiz.esNulo())
        reportarErrorFormato("SCRIPT MAL FORMADO %s", ruta);
    return raiz;
}

int buscarCodigo4(const char* texto, const char* const* codigos, int numCodigos)
{
    if (!texto)
        return -1;
    for (int i = 0; i < numCodigos; ++i) {
        // The comparison stops at the first NUL, so only the first four characters of texto count:
        // "MONTANA" against "MONT" compares equal.
        if (std::strncmp(texto, codigos[i], 4) == 0)
            return i;
    }
    return -1;
}

int kilometrosAMetros(double km)
{
    if (std::isnan(km))
        return 0;
    // Beyond any float the metres are beyond any int too.
    if (std::fabs(km) > static_cast<double>(FLT_MAX))
        return km > 0 ? INT_MAX : INT_MIN;
    // Rounding to float first gives the single-precision value: 1.005 becomes 1.00499999523, times
    // 1000 is 1004.99999523, which truncates to 1004.
    const float simple = static_cast<float>(km);
    const double metros = static_cast<double>(simple) * 1000.0;
    if (metros >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (metros <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(metros);
}

int sumaSaturada(int a, int b)
{
    // The sum is exact in 64 bits, so the clamp sees the true value: INT_MAX + 1 gives INT_MAX.
    const long long s = static_cast<long long>(a) + b;
    if (s > INT_MAX)
        return INT_MAX;
    if (s < INT_MIN)
        return INT_MIN;
    return static_cast<int>(s);
}
