/*
 * Turns script property sections into controls and reads their values. construirControles walks a
 * node's CONTROL children, finds each Tipo in kTipos and calls its creator. The creator makes the
 * control, attaches it to the parent or else to the group, and applies cargarPropiedadesComunes.
 * Subsections are then built as children of the new control. The leer helpers parse integers,
 * colours, texts and fonts, with defaults and error reports, and the Param creators build controls
 * from parameter structs with no script reading.
 */
#include "gui/factoria.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/informe_error.h"
#include "core/propiedades.h"
#include "core/tabla_textos.h"
#include "engine/dispositivo_render.h"
#include "engine/gestor_fuentes.h"
#include "gui/barra.h"
#include "gui/control_grafico.h"
#include "gui/desplazador.h"
#include "gui/edit.h"
#include "gui/estatico2d.h"
#include "gui/gestor_controles.h"
#include "gui/graf_perfil.h"
#include "gui/grafica.h"
#include "gui/grupo_sel.h"
#include "gui/lista_texto.h"
#include "gui/multi_lista.h"
#include "gui/temporizador.h"
#include "gui/texto.h"

namespace {

// The shared script creator: construct, attach, then read the common properties, which end in the
// control's own cargar.
template <typename T>
CControl* crearDeScript(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre)
{
    auto* control = new T(grupo, padre);
    adjuntarControl(control, grupo, padre);
    cargarPropiedadesComunes(control, seccion);
    return control;
}

// Looked up by exact, case-sensitive name. An entry with a null creator is reported as NO
// DISPONIBLE rather than DESCONOCIDO.
const TipoControl kTipos[kNumTiposControl] = {
    {"Boton", crearBoton},
    {"Barra", crearBarra},
    {"Estatico", crearEstatico},
    {"Texto", crearTexto},
    {"ListaTextos", crearListaTextos},
    {"Desplazador", crearDesplazador},
    {"Estatico2D", crearEstatico2D},
    {"Switch", crearSwitch},
    {"GrupoSel", crearGrupoSel},
    {"Edit", crearEdit},
    {"Temp", crearTemp},
    {"Multilista", crearMultilista},
    {"Grafica", crearGrafica},
    {"GrafPerfil", crearGrafPerfil},
    {"MultiEstatico", crearMultiEstatico},
};

// A decimal integer after blanks, with sign; false when there is none or it lies outside [minimo, maximo].
bool leerDecimal(const char* texto, long long minimo, long long maximo, long long& valor)
{
    if (texto == nullptr)
        return false;
    while (*texto == ' ' || *texto == '\t')
        ++texto;
    // errno is cleared first so that an ERANGE seen afterwards comes from this strtoll.
    // leerEnteroClave reads it after a failure to tell an overflowing number from text that is not
    // a number.
    errno = 0;
    char* fin = nullptr;
    const long long v = std::strtoll(texto, &fin, 10);
    if (fin == texto || errno == ERANGE || v < minimo || v > maximo)
        return false;
    valor = v;
    return true;
}

int anchoPantalla()
{
    const CDispositivoRender* d = getDispositivoRender();
    return d != nullptr ? d->getAncho() : 0;
}

int altoPantalla()
{
    const CDispositivoRender* d = getDispositivoRender();
    return d != nullptr ? d->getAlto() : 0;
}

bool valorEs(CNodoPropiedades* seccion, const char* clave, const char* valor)
{
    const char* v = seccion->tieneClave(clave) ? seccion->getTexto(clave) : nullptr;
    // An exact string match; a missing key counts as no match.
    return v != nullptr && std::strcmp(v, valor) == 0;
}

// Sizes and offsets are kept within this, so that sums of them cannot overflow.
constexpr long long kMaxMedida = 1000000;

void cargarTooltip(CControl* control, CNodoPropiedades* seccion)
{
    CNodoPropiedades* t = seccion->getHijo("TOOLTIP");
    const std::string texto = leerTextoClave(t);
    const int espera = leerEnteroClave(t, "espera", 0);
    const int activo = leerEnteroClave(t, "activo", 0);
    int fuente = leerFuenteClave(t, "Ocr10.dat");
    // If the named font, or the default, loads as -1, Ocr10.dat is tried once more by name.
    if (fuente == -1 && CGestorFuentes::existe())
        fuente = CGestorFuentes::cargarFuente("Ocr10.dat");
    control->setTooltip(crearTooltip(control, texto, fuente, espera, activo));
}

} // namespace

const TipoControl* tiposControl()
{
    return kTipos;
}

void adjuntarControl(CControl* control, CGrupoControles* grupo, CControl* padre)
{
    // A parent takes precedence over the group; with neither, the control stays unattached.
    if (padre != nullptr)
        padre->agregarHijo(control);
    else if (grupo != nullptr)
        grupo->agregarControl(control);
}

int leerEnteroClave(CNodoPropiedades* seccion, const char* clave, int defecto)
{
    if (seccion == nullptr || !seccion->tieneClave(clave))
        return defecto;
    long long v = 0;
    if (!leerDecimal(seccion->getTexto(clave), LLONG_MIN, LLONG_MAX, v)) {
        // Leading blanks are skipped to find the sign, so " -99999999999999999999" gives INT_MIN
        // and a huge positive number gives INT_MAX.
        if (seccion->getTexto(clave) != nullptr && errno == ERANGE) {
            // Absurdly long numbers saturate rather than wrap.
            v = seccion->getTexto(clave)[std::strspn(seccion->getTexto(clave), " \t")] == '-' ? INT_MIN : INT_MAX;
            reportarErrorFormato("GUI: VALOR FUERA DE RANGO EN %s.%s", seccion->getNombre(), clave);
            return int(v);
        }
        reportarErrorFormato("GUI: VALOR NO NUMERICO EN %s.%s", seccion->getNombre(), clave);
        return defecto;
    }
    // A value that fits long long but not int, such as 3000000000, is reported and saturates to
    // INT_MAX.
    if (v > INT_MAX || v < INT_MIN) {
        reportarErrorFormato("GUI: VALOR FUERA DE RANGO EN %s.%s", seccion->getNombre(), clave);
        return v > 0 ? INT_MAX : INT_MIN;
    }
    return int(v);
}

std::uint32_t leerColorClave(CNodoPropiedades* seccion, const char* clave, std::uint32_t defecto)
{
    if (seccion == nullptr || !seccion->tieneClave(clave))
        return defecto;
    long long v = 0;
    // Signed 32-bit values are accepted as well as unsigned ones: -1 converts to 0xFFFFFFFF, the
    // same bits as 4294967295.
    if (!leerDecimal(seccion->getTexto(clave), INT32_MIN, UINT32_MAX, v)) {
        reportarErrorFormato("GUI: COLOR NO VALIDO EN %s.%s", seccion->getNombre(), clave);
        return defecto;
    }
    return std::uint32_t(v);
}

std::string leerTextoClave(CNodoPropiedades* seccion)
{
    if (seccion == nullptr)
        return {};
    // A literal texto key wins over textoFli, which is looked up in the text table by its code.
    // With neither, the result is an empty string.
    if (seccion->tieneClave("texto"))
        return seccion->getTexto("texto");
    if (seccion->tieneClave("textoFli")) {
        const char* codigo = seccion->getTexto("textoFli");
        if (codigo != nullptr && *codigo != '\0')
            return CTablaTextos::getTexto(codigoTexto(codigo));
    }
    return {};
}

int leerFuenteClave(CNodoPropiedades* seccion, const char* defecto)
{
    const char* nombre = seccion != nullptr && seccion->tieneClave("font") ? seccion->getTexto("font") : defecto;
    // Returns -1 when there is no font manager or the name is empty.
    if (!CGestorFuentes::existe() || nombre == nullptr || *nombre == '\0')
        return -1;
    return CGestorFuentes::cargarFuente(nombre);
}

bool leerNombreYDosEnteros(const char* texto, std::string& nombre, int* a, int* b)
{
    if (texto == nullptr)
        return false;
    const char* coma = std::strchr(texto, ',');
    if (coma == nullptr)
        return false;
    // Both commas are required, otherwise the result is false with a and b untouched. For example,
    // "fondo, 10, -3" gives "fondo", 10 and -3.
    nombre.assign(texto, coma);
    const char* p = coma + 1;
    while (*p == ' ' || *p == '\t')
        ++p;
    const char* coma2 = std::strchr(p, ',');
    if (coma2 == nullptr)
        return false;
    // An empty or unreadable field reads 0; a huge one saturates.
    auto numero = [](const char* desde, const char* hasta) {
        std::string campo(desde, hasta);
        long long v = 0;
        if (!leerDecimal(campo.c_str(), -kMaxMedida, kMaxMedida, v))
            return 0;
        return int(v);
    };
    *a = numero(p, coma2);
    *b = numero(coma2 + 1, coma2 + std::strlen(coma2));
    return true;
}

void cargarPropiedadesComunes(CControl* control, CNodoPropiedades* seccion)
{
    // The testigo is checked after each setter below because setAncho, setAlto and setPosicion may
    // send events whose handlers destroy the control. Going on afterwards would touch a destroyed
    // control.
    auto vivo = control->testigo();
    CGestorControles* gui = CGestorControles::instancia();
    control->setId(
        seccion->tieneClave("id") ? leerEnteroClave(seccion, "id", 0) : (gui != nullptr ? gui->nuevoIdControl() : 0));
    control->setFlags(std::uint32_t(leerEnteroClave(seccion, "modo", 0)));

    auto medida = [&](const char* clave) {
        long long v = leerEnteroClave(seccion, clave, 100);
        return int(v < -kMaxMedida ? -kMaxMedida : (v > kMaxMedida ? kMaxMedida : v));
    };
    const int pantallaAncho = anchoPantalla();
    const int pantallaAlto = altoPantalla();
    // The width is reset to 0 so that ancho is an absolute size, or is added to the screen width
    // when pancho is full. With pancho full on an 800-wide screen and ancho -20, the width ends at
    // 780; with no ancho key, the default 100 applies.
    if (control->getRect().ancho != 0)
        control->setAncho(0);
    if (valorEs(seccion, "pancho", "full") && pantallaAncho != control->getRect().ancho)
        control->setAncho(pantallaAncho);
    control->setAncho(control->getRect().ancho + medida("ancho"));
    if (!*vivo)
        return;
    if (control->getRect().alto != 0)
        control->setAlto(0);
    if (valorEs(seccion, "palto", "full") && pantallaAlto != control->getRect().alto)
        control->setAlto(pantallaAlto);
    control->setAlto(control->getRect().alto + medida("alto"));
    if (!*vivo)
        return;

    const int ancho = control->getRect().ancho;
    const int alto = control->getRect().alto;
    int x = 0;
    // ctr centres using the final size, so a 200-wide control on an 800-wide screen gets x 300,
    // while drch gives 600. cx and cy then offset from that point.
    if (valorEs(seccion, "px", "ctr"))
        x = (pantallaAncho - ancho) >> 1;
    else if (valorEs(seccion, "px", "drch"))
        x = pantallaAncho - ancho;
    int y = 0;
    if (valorEs(seccion, "py", "ctr"))
        y = (pantallaAlto - alto) >> 1;
    else if (valorEs(seccion, "py", "abaj"))
        y = pantallaAlto - alto;
    auto desplazamiento = [&](const char* clave) {
        long long v = leerEnteroClave(seccion, clave, 0);
        return int(v < -kMaxMedida ? -kMaxMedida : (v > kMaxMedida ? kMaxMedida : v));
    };
    control->setPosicion(x + desplazamiento("cx"), y + desplazamiento("cy"));
    if (!*vivo)
        return;

    // A tooltip is read only when the flags ask for one and a TOOLTIP subsection exists. The
    // control's own cargar runs last.
    if ((control->getFlags() & (CF_TOOLTIP | CF_TOOLTIP_EVENTOS)) && seccion->tieneHijo("TOOLTIP"))
        cargarTooltip(control, seccion);
    control->cargar(seccion);
}

void construirControles(CNodoPropiedades* nodo, CGrupoControles* grupo, CControl* padre)
{
    for (CNodoPropiedades* seccion : nodo->hijos()) {
        // Sections of any other type are skipped, and a failed lookup is reported and passed over,
        // so one bad control does not stop its siblings.
        if (std::strcmp(seccion->getTipo(), "CONTROL") != 0)
            continue;
        const char* tipo = seccion->tieneClave("Tipo") ? seccion->getTexto("Tipo") : nullptr;
        if (tipo == nullptr) {
            reportarErrorFormato("GUI: CONTROL %s SIN TIPO", seccion->getNombre());
            continue;
        }
        CreadorScript creador = nullptr;
        bool conocido = false;
        for (const TipoControl& t : kTipos)
            if (std::strcmp(t.nombre, tipo) == 0) {
                creador = t.creador;
                conocido = true;
                break;
            }
        if (creador == nullptr) {
            reportarErrorFormato("GUI: CONTROL %s DE TIPO %s %s", seccion->getNombre(), tipo,
                conocido ? "NO DISPONIBLE" : "DESCONOCIDO");
            continue;
        }
        CControl* control = creador(seccion, grupo, padre);
        // Nested sections become children of the new control, built depth-first.
        if (control != nullptr && seccion->getNumHijos() > 0)
            construirControles(seccion, grupo, control);
    }
}

CControl* crearBoton(CNodoPropiedades* s, CGrupoControles* g, CControl* p)
{
    return crearDeScript<Boton>(s, g, p);
}

CControl* crearEstatico(CNodoPropiedades* s, CGrupoControles* g, CControl* p)
{
    return crearDeScript<Estatico>(s, g, p);
}

CControl* crearTexto(CNodoPropiedades* s, CGrupoControles* g, CControl* p)
{
    return crearDeScript<Texto>(s, g, p);
}

CControl* crearSwitch(CNodoPropiedades* s, CGrupoControles* g, CControl* p)
{
    return crearDeScript<Switch>(s, g, p);
}

namespace {
// Only makes and attaches the control: no common properties are read, so everything comes from
// param through T's constructor.
template <typename T, typename P>
T* crearDeParam(const P& param, CGrupoControles* grupo, CControl* padre)
{
    auto* c = new T(grupo, padre, param);
    adjuntarControl(c, grupo, padre);
    return c;
}
} // namespace

Boton* crearBotonParam(const CParamBoton& param, CGrupoControles* grupo, CControl* padre)
{
    return crearDeParam<Boton>(param, grupo, padre);
}

Estatico* crearEstaticoParam(const CParamImagen& param, CGrupoControles* grupo, CControl* padre)
{
    return crearDeParam<Estatico>(param, grupo, padre);
}

Texto* crearTextoParam(const CParamTexto& param, CGrupoControles* grupo, CControl* padre)
{
    return crearDeParam<Texto>(param, grupo, padre);
}

Switch* crearSwitchParam(const CParamSwitch& param, CGrupoControles* grupo, CControl* padre)
{
    return crearDeParam<Switch>(param, grupo, padre);
}
