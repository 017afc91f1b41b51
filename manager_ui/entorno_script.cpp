/*
 * Turns one screen-script entry into a live GUI control. The constructor loads the style script
 * and the sound table and fills the creator table with the toolkit's functions. crearControl
 * matches the entry's "TIPO" against a keyword table and calls the matching member builder with
 * the "PARAM" block. Builders get a style node from buscarEstilo and fill their records through
 * leerParamComunes and leerImagenes, which read each key from the block first and from the style
 * second. All creation goes through the replaceable std::function table, so setCreadores can
 * redirect it without touching the builders.
 */
#include "manager_ui/entorno_script.h"

#include <cstring>

#include "gui/control_grafico.h"
#include "gui/edit.h"
#include "gui/estatico2d.h"
#include "gui/graf_perfil.h"
#include "gui/grafica.h"
#include "gui/factoria.h"
#include "gui/fuente_interfaz.h"
#include "gui/gestor_controles.h"
#include "gui/multi_lista.h"
#include "gui/texto.h"
#include "manager_ui/colores_script.h"
#include "manager_ui/pantalla.h"

namespace {

// The value of a key in the block, else in the style (a null handle when neither has it).
CNodoScript deBloqueOEstilo(const CNodoScript& bloque, const CNodoScript& estilo, const char* clave)
{
    // A key present in the block wins outright, even over a style that also has it. Only a null
    // lookup falls through: a block without "XY" whose style has "XY" gets the style's value.
    CNodoScript v = bloque.getValor(clave);
    return v.esNulo() ? estilo.getValor(clave) : v;
}

// A "FRAMES" list with at least one frame, else the null handle.
CNodoScript framesNoVacios(const CNodoScript& nodo)
{
    CNodoScript frames = nodo.getValor("FRAMES");
    // A "FRAMES" key holding zero frames is reported as absent, the same as a missing key.
    // leerImagenes then moves on to the secondary block instead of building an empty animation.
    return frames.getNumElementos() > 0 ? frames : CNodoScript();
}

} // namespace

// Every slot forwards unchanged to the toolkit's free creator of that kind. The font slot takes
// indiceFuenteInterfaz directly rather than through a forwarder.
CCreadoresControles creadoresToolkit()
{
    CCreadoresControles c;
    c.boton = [](const CParamBoton& p, CGrupoControles* g, CControl* padre) -> CControl* {
        return crearBotonParam(p, g, padre);
    };
    c.imagen = [](const CParamImagen& p, CGrupoControles* g, CControl* padre) -> CControl* {
        return crearEstaticoParam(p, g, padre);
    };
    c.texto = [](const CParamTexto& p, CGrupoControles* g, CControl* padre) -> CControl* {
        return crearTextoParam(p, g, padre);
    };
    c.interruptor = [](const CParamSwitch& p, CGrupoControles* g, CControl* padre) -> CControl* {
        return crearSwitchParam(p, g, padre);
    };
    c.fondo = [](const CParamFondo& p, CGrupoControles* g, CControl* padre) -> CControl* {
        return crearEstatico2DParam(p, g, padre);
    };
    c.edit = [](const CParamEdit& p, CGrupoControles* g, CControl* padre) -> CControl* {
        return crearEditParam(p, g, padre);
    };
    c.multiLista = [](const CParamMultiLista& p, CGrupoControles* g, CControl* padre) -> CControl* {
        return crearMultilistaParam(p, g, padre);
    };
    // The chart creator gets the plain common record, so its builder fills only the shared fields.
    c.grafica = [](const CParamControl& p, CGrupoControles* g, CControl* padre) -> CControl* {
        return crearGraficaParam(p, g, padre);
    };
    c.grafPerfil = [](const CParamGrafPerfil& p, CGrupoControles* g, CControl* padre) -> CControl* {
        return crearGrafPerfilParam(p, g, padre);
    };
    c.fuente = indiceFuenteInterfaz;
    return c;
}

int leerModoSeleccion(const char* texto)
{
    // Two codes share a value: "MULT" and "ACTV" both give 3. The last argument, 0, is the result
    // for text matching none of the five codes.
    static const char* const kCodigos[] = {"NULA", "UNA0", "UNAX", "MULT", "ACTV"};
    static const int kValores[] = {0, 1, 2, 3, 3};
    return leerCodigo4(texto, kCodigos, kValores, 5, 0);
}

int leerAlineado(const char* texto)
{
    // These codes count from 0 in table order, with 4 ("C_CT") for unknown text. leerParamComunes
    // maps the same codes one higher, so "C_CT" is 4 here but 5 as an anchor.
    static const char* const kCodigos[] = {
        "A_IZ", "A_CT", "A_DE", "C_IZ", "C_CT", "C_DE", "B_IZ", "B_CT", "B_DE", "NULA"};
    static const int kValores[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    return leerCodigo4(texto, kCodigos, kValores, 10, 4);
}

CEntornoScript::CEntornoScript(CGestorControles* gui, const char* rutaDefControles, const char* rutaSonidos)
    : estilos_(std::make_unique<CFicheroScript>()),
      gui_(gui),
      sonidos_(std::make_unique<CTablaSonidosUI>()),
      creadores_(creadoresToolkit())
{
    // With a null path the style script stays unloaded and its tree is empty. getFuente then
    // returns null and the default font is left alone.
    estilos_->cargar(rutaDefControles);
    if (const char* fuente = estilos_->getFuente(); fuente != nullptr && gui_ != nullptr)
        gui_->setFuentePorDefecto(fuente);
    // Without a sound path the table is never loaded, so buttons find no sounds in it.
    if (rutaSonidos != nullptr)
        sonidos_->cargar(rutaSonidos);
}

CEntornoScript::~CEntornoScript()
{
    // The style script is marked unloaded and the sound table emptied before the owning pointers
    // release both objects.
    estilos_->setCargado(false);
    sonidos_->vaciar();
}

void CEntornoScript::recargar()
{
    // Reloads only if a style script was loaded, so an environment built with a null path keeps no
    // styles.
    if (estilos_)
        estilos_->recargar();
}

int CEntornoScript::nuevoId() const
{
    // Without a GUI system the result is -1, the same value an unassigned record id holds.
    return gui_ != nullptr ? gui_->nuevoIdControl() : -1;
}

int CEntornoScript::fuente(const char* nombre) const
{
    // A null or empty name, or an empty font slot, gives -1, which selects the GUI system's
    // default font.
    if (nombre == nullptr || *nombre == '\0' || !creadores_.fuente)
        return -1;
    return creadores_.fuente(nombre);
}

CControl* CEntornoScript::crearControl(
    const CNodoScript& entrada, CControlPantalla& registro, int grupo, CControl* padre, CEscuchaControl* escucha)
{
    if (!estilos_)
        return nullptr;
    const char* tipo = entrada.getValor("TIPO").getTexto();
    const CNodoScript param = entrada.getValor("PARAM");
    // An entry without "PARAM" is refused before any keyword lookup, and the record is left
    // untouched.
    if (param.esNulo())
        return nullptr;
    using Constructor =
        bool (CEntornoScript::*)(const CNodoScript&, int, CControlPantalla&, CControl*, CEscuchaControl*);
    struct Entrada {
        const char* palabra;
        Constructor constructor;
    };
    // Whole keywords, letter case counting; "CAJA_LISTA" has no builder.
    static const Entrada kConstructores[] = {
        {"BOTON", &CEntornoScript::crearBoton},
        {"FONDO", &CEntornoScript::crearFondo},
        {"PICTURE", &CEntornoScript::crearImagen},
        {"TEXTO", &CEntornoScript::crearTexto},
        {"MULTI_LISTA", &CEntornoScript::crearMultiLista},
        {"EDITBOX", &CEntornoScript::crearEditBox},
        {"SWITCH", &CEntornoScript::crearSwitch},
        {"GRAFICA", &CEntornoScript::crearGrafica},
        {"GRAF_PERFIL", &CEntornoScript::crearGrafPerfil},
    };
    // The scan is linear with exact strcmp, so "boton" in lower case matches nothing and falls
    // through to null.
    for (const Entrada& e : kConstructores) {
        if (std::strcmp(tipo, e.palabra) != 0)
            continue;
        // This calls the builder through a pointer to member. When the builder returns false the
        // result is null, even if it already wrote into the record.
        if (!(this->*e.constructor)(param, grupo, registro, padre, escucha))
            return nullptr;
        // The result is read back from the record the builder filled, not from the builder's
        // return value.
        return registro.control;
    }
    return nullptr;
}

CNodoScript CEntornoScript::buscarEstilo(const CNodoScript& param, const char* seccion) const
{
    CNodoScript estilo;
    // Without a loaded style script, estilo stays the null handle. The "ESTILO" lookup below then
    // also yields null, so the block's own keys are the only source.
    if (estilos_ && estilos_->estaCargado())
        estilos_->getSeccion(seccion, estilo);
    if (param.tieneClave("ESTILO"))
        estilo = estilo.getValor(param.getValor("ESTILO").getTexto());
    return estilo;
}

void CEntornoScript::leerParamComunes(
    int id, const CNodoScript& param, const CNodoScript& estilo, CParamControl& p) const
{
    p.id = id;
    // Without "XY" in the block or the style, p.x and p.y keep whatever the caller put there.
    if (const CNodoScript xy = deBloqueOEstilo(param, estilo, "XY"); !xy.esNulo()) {
        p.x = xy.getElemento(0).getEntero();
        p.y = xy.getElemento(1).getEntero();
    }
    static const char* const kAnclas[] = {
        "A_IZ", "A_CT", "A_DE", "C_IZ", "C_CT", "C_DE", "B_IZ", "B_CT", "B_DE", "NULA"};
    // Values are shifted up by one against leerAlineado, so 0 means no anchor. "A_IZ" gives 1,
    // "NULA" gives 0, a missing "CP" gives 0, and unknown text gives 5.
    static const int kValoresAncla[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    const CNodoScript cp = deBloqueOEstilo(param, estilo, "CP");
    p.ancla = cp.esNulo() ? 0 : leerCodigo4(cp.getTexto(), kAnclas, kValoresAncla, 10, 5);
    if (const CNodoScript size = deBloqueOEstilo(param, estilo, "SIZE"); !size.esNulo()) {
        p.ancho = size.getElemento(0).getEntero();
        p.alto = size.getElemento(1).getEntero();
    }
    // The flag is reset first because p may carry a value from an earlier read.
    p.tamanoRelativo = false;
    // "RELSIZE" is read after "SIZE" and overrides it. With both present, the size comes from
    // "RELSIZE" and tamanoRelativo is true.
    if (const CNodoScript rel = deBloqueOEstilo(param, estilo, "RELSIZE"); !rel.esNulo()) {
        p.ancho = rel.getElemento(0).getEntero();
        p.alto = rel.getElemento(1).getEntero();
        p.tamanoRelativo = true;
    }
    const CNodoScript modo = deBloqueOEstilo(param, estilo, "MODO");
    // With no "MODO" in the block or the style, the flags start from kModoDefecto.
    p.flags = modo.esNulo() ? kModoDefecto : static_cast<std::uint32_t>(modo.getEntero());
    // The tooltip and the name belong to the control itself, never to its style.
    p.esperaTooltip = 0;
    p.textoTooltip.clear();
    // "TIP" is checked before "TOOLTIP". When both are present, "TIP" wins and CF_TOOLTIP stays
    // unset. Either key clears CF_SIN_RATON and adds the event bits.
    if (param.tieneClave("TIP")) {
        p.textoTooltip = param.getValor("TIP").getTexto();
        p.flags = (p.flags & ~CF_SIN_RATON) | CF_TOOLTIP_EVENTOS | CF_ENTRAR_SALIR;
    } else if (param.tieneClave("TOOLTIP")) {
        p.textoTooltip = param.getValor("TOOLTIP").getTexto();
        p.flags = (p.flags & ~CF_SIN_RATON) | CF_TOOLTIP_EVENTOS | CF_TOOLTIP | CF_ENTRAR_SALIR;
    }
    p.nombre = param.getValor("ID").getTexto();
}

std::string CEntornoScript::leerDirectorio(const CNodoScript& estilo)
{
    return estilo.getValor("DIR").getTexto();
}

void CEntornoScript::leerImagenes(const CNodoScript& primario, const CNodoScript& secundario, CDescImagen& desc,
    const std::string& carpeta, int ancho, int alto)
{
    // Primary frames, when present, come with the secondary block as a per-piece fallback.
    // Otherwise the secondary frames are used with no fallback at all. With neither, the frames
    // are cleared and modoAnimacion is left as it was.
    CNodoScript fuente = framesNoVacios(primario);
    CNodoScript respaldo;
    if (!fuente.esNulo()) {
        respaldo = framesNoVacios(secundario);
    } else {
        fuente = framesNoVacios(secundario);
        if (fuente.esNulo()) {
            desc.frames.clear();
            return;
        }
    }
    static const char* const kModos[] = {"CICL", "SECN", "STAT"};
    static const int kValoresModo[] = {1, 2, 0};
    // "ANIM" always comes from the primary block, even when the frames come from the secondary.
    // "CICL" gives 1, "SECN" 2, "STAT" and unknown text 0.
    desc.modoAnimacion = leerCodigo4(primario.getValor("ANIM").getTexto(), kModos, kValoresModo, 3, 0);
    const int numFrames = fuente.getNumElementos();
    // assign discards any frames from an earlier read and starts each one from a default frame.
    desc.frames.assign(static_cast<std::size_t>(numFrames), CDescFrame());
    for (int i = 0; i < numFrames; ++i) {
        const CNodoScript frame = fuente.getElemento(i);
        // When there is no fallback, respaldo is the null handle. Its elements answer every lookup
        // with nothing, so each piece's fallback reads fall through.
        const CNodoScript frameRespaldo = respaldo.getElemento(i);
        const int numTrozos = frame.getNumElementos();
        std::vector<CDescTrozo>& trozos = desc.frames[static_cast<std::size_t>(i)].trozos;
        trozos.resize(static_cast<std::size_t>(numTrozos));
        for (int j = 0; j < numTrozos; ++j) {
            const CNodoScript trozo = frame.getElemento(j);
            const CNodoScript trozoRespaldo = frameRespaldo.getElemento(j);
            CDescTrozo& t = trozos[static_cast<std::size_t>(j)];
            // The folder is prefixed with no separator added. Folder "img/" with "FILE" "b.tga"
            // gives "img/b.tga".
            t.fichero = carpeta + deBloqueOEstilo(trozo, trozoRespaldo, "FILE").getTexto();
            if (const CNodoScript uv = deBloqueOEstilo(trozo, trozoRespaldo, "UV"); !uv.esNulo()) {
                t.x = uv.getElemento(0).getEntero();
                t.y = uv.getElemento(1).getEntero();
            }
            // With no "SIZE" in the piece or its fallback, the piece takes the control's own width
            // and height.
            if (const CNodoScript size = deBloqueOEstilo(trozo, trozoRespaldo, "SIZE"); !size.esNulo()) {
                t.ancho = size.getElemento(0).getEntero();
                t.alto = size.getElemento(1).getEntero();
            } else {
                t.ancho = ancho;
                t.alto = alto;
            }
            // The offset comes only from the piece itself, never from the fallback piece.
            if (const CNodoScript xy = trozo.getValor("XY"); !xy.esNulo()) {
                t.desplX = xy.getElemento(0).getEntero();
                t.desplY = xy.getElemento(1).getEntero();
            }
        }
    }
}
