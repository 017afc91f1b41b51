#include "tools/runner/principal_etapa.h"

#include <charconv>
#include <fstream>
#include <memory>
#include <sstream>

#include "tools/runner/corredor_etapa.h"
#include "tools/runner/etapa_generada.h"
#include "tools/runner/informe_etapa.h"

namespace {
constexpr const char* AYUDA =
    "uso: etapa_headless [opciones]\n"
    "  --semilla N            semilla de la carrera y del campo generado (1)\n"
    "  --perfil P             llano, ondulado, montana o crono (llano)\n"
    "  --km N                 longitud de la etapa (20)\n"
    "  --equipos N            equipos del campo generado (20)\n"
    "  --corredores N         corredores por equipo del campo generado (9)\n"
    "  --campo FICHERO        campo leido de un fichero en lugar de generado\n"
    "  --jugador N            equipo del jugador, por orden de alineacion; -1 ninguno (-1)\n"
    "  --carpeta DIR          carpeta de instalacion\n"
    "  --ajustes NOMBRE       fichero de ajustes de la IA dentro de ella (scripts/ia+.ini)\n"
    "  --ajuste CLAVE=VALOR   cambia un ajuste para esta carrera (repetible)\n"
    "  --grupos FICHERO       fichero de grupos de salida\n"
    "  --sucesos FICHERO      guion de sucesos\n"
    "  --orden P:C:O[:D]      tras P pasos, el ciclista C recibe la orden O (con objetivo D) (repetible)\n"
    "  --max-pasos N          tope de pasos de 100 ms (segun la longitud)\n"
    "  --invariantes          comprueba los invariantes de la IA tras cada paso\n"
    "  --formato F            texto o json (texto)\n"
    "  --tiempos              escribe el coste medio de un paso\n";
constexpr const char* ERROR_OPCION = "OPCION DESCONOCIDA: ";
constexpr const char* ERROR_VALOR = "VALOR NO VALIDO PARA ";
constexpr const char* ERROR_FICHERO = "NO SE PUDO LEER EL FICHERO ";
constexpr const char* ERROR_CAMPO = "FICHERO DE CAMPO ERRONEO: ";
constexpr const char* AJUSTES_POR_DEFECTO = "scripts/ia+.ini";
constexpr int PASOS_POR_KM = 1000;      // a bunch at 36 km/h rides 1 km in 1000 steps
constexpr int MARGEN_PASOS = 36000;     // an hour of race time on top
constexpr int SALIDA_CRONO_PASOS = 600; // room for a minute per starter of a time trial

bool leerFichero(const std::string& ruta, std::string& texto)
{
    std::ifstream f(ruta, std::ios::binary);
    if (!f)
        return false;
    std::ostringstream s;
    s << f.rdbuf();
    texto = s.str();
    return true;
}

bool leerOrden(const std::string& t, TOrdenProgramada& o)
{
    std::vector<int> v;
    size_t i = 0;
    while (i <= t.size()) {
        const size_t j = std::min(t.find(':', i), t.size());
        int x = 0;
        if (!leerEntero(t.substr(i, j - i), x))
            return false;
        v.push_back(x);
        i = j + 1;
    }
    if (v.size() < 3 || v.size() > 4 || v[0] < 0)
        return false;
    o = {v[0], v[1], v[2], v.size() == 4 ? v[3] : -1};
    return true;
}
} // namespace

bool leerEntero(const std::string& t, int& v)
{
    const char* fin = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), fin, v);
    return ec == std::errc() && p == fin;
}

bool leerCambioAjuste(const std::string& t, std::pair<std::string, std::string>& cambio)
{
    const size_t igual = t.find('=');
    if (igual == std::string::npos || igual == 0)
        return false;
    cambio = {t.substr(0, igual), t.substr(igual + 1)};
    return true;
}

int pasosMaximos(PerfilEtapa perfil, int km, int corredores)
{
    return km * PASOS_POR_KM * 2 + MARGEN_PASOS +
           (perfil == PerfilEtapa::CONTRARRELOJ ? corredores * SALIDA_CRONO_PASOS : 0);
}

int ejecutarEtapa(const std::vector<std::string>& args, std::ostream& salida, std::ostream& errores)
{
    TOpcionesEtapa o;
    o.carpeta = RODALIA_INSTALL_DIR;
    o.ajustes = AJUSTES_POR_DEFECTO;
    PerfilEtapa perfil = PerfilEtapa::LLANO;
    int km = 20, equipos = 20, porEquipo = 9, jugador = -1, maxPasos = -1;
    std::string ficheroCampo, formato = "texto";
    bool tiempos = false;

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto valor = [&](std::string& v) {
            if (i + 1 >= args.size())
                return false;
            v = args[++i];
            return true;
        };
        auto numero = [&](int& v, int minimo) {
            std::string t;
            return valor(t) && leerEntero(t, v) && v >= minimo;
        };
        std::string t;
        bool bien = true;
        if (a == "--ayuda" || a == "--help") {
            salida << AYUDA;
            return SALIDA_BIEN;
        } else if (a == "--semilla")
            bien = numero(o.semilla, 1);
        else if (a == "--perfil")
            bien = valor(t) && perfilDeNombre(t, perfil);
        else if (a == "--km")
            bien = numero(km, 1);
        else if (a == "--equipos")
            bien = numero(equipos, 1);
        else if (a == "--corredores")
            bien = numero(porEquipo, 1);
        else if (a == "--campo")
            bien = valor(ficheroCampo);
        else if (a == "--jugador")
            bien = numero(jugador, -1);
        else if (a == "--carpeta")
            bien = valor(o.carpeta);
        else if (a == "--ajustes")
            bien = valor(o.ajustes);
        else if (a == "--ajuste") {
            std::pair<std::string, std::string> cambio;
            bien = valor(t) && leerCambioAjuste(t, cambio);
            if (bien)
                o.cambios.push_back(cambio);
        } else if (a == "--grupos" || a == "--sucesos") {
            bien = valor(t);
            if (bien && !leerFichero(t, a == "--grupos" ? o.textoGrupos : o.textoSucesos)) {
                errores << ERROR_FICHERO << t << "\n";
                return SALIDA_ARGUMENTOS;
            }
        } else if (a == "--orden") {
            TOrdenProgramada orden;
            bien = valor(t) && leerOrden(t, orden);
            if (bien)
                o.ordenes.push_back(orden);
        } else if (a == "--max-pasos")
            bien = numero(maxPasos, 0);
        else if (a == "--invariantes")
            o.invariantes = true;
        else if (a == "--formato")
            bien = valor(formato) && (formato == "texto" || formato == "json");
        else if (a == "--tiempos")
            tiempos = true;
        else {
            errores << ERROR_OPCION << a << "\n" << AYUDA;
            return SALIDA_ARGUMENTOS;
        }
        if (!bien) {
            errores << ERROR_VALOR << a << "\n";
            return SALIDA_ARGUMENTOS;
        }
    }

    std::vector<TEquipoCampo> campo;
    if (!ficheroCampo.empty()) {
        std::string texto, error;
        if (!leerFichero(ficheroCampo, texto)) {
            errores << ERROR_FICHERO << ficheroCampo << "\n";
            return SALIDA_ARGUMENTOS;
        }
        if (!CContextoCampo::leer(texto, campo, error)) {
            errores << ERROR_CAMPO << ficheroCampo << ": " << error << "\n";
            return SALIDA_ARGUMENTOS;
        }
    } else {
        campo = CContextoCampo::generar(o.semilla, equipos, porEquipo);
    }
    const int idJugador =
        jugador >= 0 && jugador < static_cast<int>(campo.size()) ? campo[static_cast<size_t>(jugador)].id : -1;
    int corredores = 0;
    for (const TEquipoCampo& e : campo)
        corredores += static_cast<int>(e.corredores.size());
    o.maxPasos = maxPasos >= 0 ? maxPasos : pasosMaximos(perfil, km, corredores);

    const CEtapaGenerada etapa(perfil, km, std::move(campo), idJugador);
    const TInformeEtapa informe = correrEtapa(etapa, o);
    if (formato == "json")
        escribirJson(informe, salida, tiempos);
    else
        escribirTexto(informe, salida, tiempos);
    if (!informe.iniciada)
        return SALIDA_INICIO;
    return informe.pasoViolacion >= 0 ? SALIDA_INVARIANTE : SALIDA_BIEN;
}
