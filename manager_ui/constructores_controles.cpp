// The builders of the control kinds: each fills its kind's creation record from the entry's PARAM block and its
// style, then hands it to the toolkit's creator.
#include <cstring>

#include "gui/gestor_controles.h"
#include "manager_ui/colores_script.h"
#include "manager_ui/entorno_script.h"
#include "manager_ui/pantalla.h"
#include "season/lectura_script.h"

namespace {

constexpr std::uint32_t kNegroOpaco = 0xFF000000;
constexpr std::uint32_t kBlancoOpaco = 0xFFFFFFFF;
// The key code a "TECLA" beginning with "DR_S" gives.
constexpr int kTeclaDrS = 0x53;

// A key's value comes from the block, else from the style when the block lacks it. The style's
// lookup may itself be null, so callers still test esNulo.
CNodoScript deBloqueOEstilo(const CNodoScript& bloque, const CNodoScript& estilo, const char* clave)
{
    CNodoScript v = bloque.getValor(clave);
    return v.esNulo() ? estilo.getValor(clave) : v;
}

// "COLOR" holding "ARGB", from the block, else the style; the default when neither has "COLOR".
std::uint32_t leerColorTexto(const CNodoScript& bloque, const CNodoScript& estilo, std::uint32_t defecto)
{
    // A COLOR without ARGB gives 0 rather than the default, since leerARGB counts missing elements
    // as 0.
    const CNodoScript color = deBloqueOEstilo(bloque, estilo, "COLOR");
    return color.esNulo() ? defecto : leerARGB(color.getValor("ARGB"));
}

// The colours of a text or an entry box, black unless the block or its style says otherwise: "ARGB" of "REPOSO" at
// rest, and the effects of "ACTIVO" under the pointer and "SELEC" when selected.
void leerColoresTexto(const CNodoScript& param, const CNodoScript& estilo, CParamTexto& p)
{
    // The highlight colours start black, so an effect that sets only colour 1 leaves colour 2
    // black rather than unset.
    p.colAct = kNegroOpaco;
    p.colAct2 = kNegroOpaco;
    p.colSel = kNegroOpaco;
    p.colSel2 = kNegroOpaco;
    // REPOSO is looked up in both the block and the style, and ARGB is taken from the block's
    // REPOSO first, so a block REPOSO without ARGB still takes the style's.
    const CNodoScript argb = deBloqueOEstilo(param.getValor("REPOSO"), estilo.getValor("REPOSO"), "ARGB");
    p.colRep = argb.esNulo() ? kNegroOpaco : leerARGB(argb);
    leerEfectoControl(param.getValor("ACTIVO"), estilo.getValor("ACTIVO"), p.efAct, p.colAct, p.colAct2);
    leerEfectoControl(param.getValor("SELEC"), estilo.getValor("SELEC"), p.efSel, p.colSel, p.colSel2);
}

} // namespace

// The shared last step of every builder: it finds the group by number, calls the kind's creator
// with the record, and stores the result in the screen's entry. The result is null when there is
// no GUI, no such group or no creator, and a listener is registered only on a created control.
template <class P, class F>
void CEntornoScript::crear(
    const F& creador, const P& p, int grupo, CControlPantalla& registro, CControl* padre, CEscuchaControl* escucha)
{
    CGrupoControles* g = gui_ != nullptr ? gui_->buscarGrupo(grupo) : nullptr;
    // Without its group a control would belong to nobody.
    registro.control = g != nullptr && creador ? creador(p, g, padre) : nullptr;
    if (registro.control != nullptr && escucha != nullptr)
        registro.control->registrarEscucha(escucha);
}

// Gives the entry a fresh id only while it still holds -1, so an id set earlier survives.
void CEntornoScript::iniciarRegistro(CControlPantalla& registro, int tipo) const
{
    registro.tipo = tipo;
    if (registro.id == -1)
        registro.id = nuevoId();
}

// The colour passed in is kept when the block has no TEXTO, and also when neither TEXTO block has
// COLOR. Font and XY fall back to the style's TEXTO key by key, while CADENA comes only from the
// block.
void CEntornoScript::leerEtiqueta(
    const CNodoScript& bloque, const CNodoScript& estilo, std::uint32_t color, CParamEtiqueta& etiqueta) const
{
    etiqueta.color = color;
    if (!bloque.tieneClave("TEXTO"))
        return;
    const CNodoScript texto = bloque.getValor("TEXTO");
    const CNodoScript textoEstilo = estilo.getValor("TEXTO");
    etiqueta.fuente = fuente(deBloqueOEstilo(texto, textoEstilo, "FONT").getTexto());
    // The offsets stay as they were unless XY is found; element 0 is x and element 1 is y.
    if (const CNodoScript xy = deBloqueOEstilo(texto, textoEstilo, "XY"); !xy.esNulo()) {
        etiqueta.offX = xy.getElemento(0).getEntero();
        etiqueta.offY = xy.getElemento(1).getEntero();
    }
    etiqueta.color = leerColorTexto(texto, textoEstilo, color);
    etiqueta.texto = texto.getValor("CADENA").getTexto();
}

// Also reads the scroller arrows, whose arrow node is then the block.
void CEntornoScript::leerParamBoton(int id, const CNodoScript& bloque, CParamBoton& p) const
{
    const CNodoScript estilo = buscarEstilo(bloque, "BOTON");
    leerParamComunes(id, bloque, estilo, p);
    const std::string carpeta = leerDirectorio(estilo);
    leerImagenes(bloque.getValor("REPOSO"), estilo.getValor("REPOSO"), p.reposo, carpeta, p.ancho, p.alto);
    leerImagenes(bloque.getValor("ACTIVO"), estilo.getValor("ACTIVO"), p.activo, carpeta, p.ancho, p.alto);
    leerImagenes(bloque.getValor("PULSADO"), estilo.getValor("PULSADO"), p.pulsado, carpeta, p.ancho, p.alto);
    // Only a key text starting with DR_S gives a key, so DR_SX matches as well; any other text
    // gives 0.
    p.tecla = std::strncmp(bloque.getValor("TECLA").getTexto(), "DR_S", 4) == 0 ? kTeclaDrS : 0;
    p.sonidoActivo = sonidos_->buscar(deBloqueOEstilo(bloque, estilo, "SNDACT").getTexto());
    p.sonidoPulsado = sonidos_->buscar(deBloqueOEstilo(bloque, estilo, "SNDPUL").getTexto());
    // A caption only when the block asks for one; the style's "TEXTO" lends its font, place and colour.
    leerEtiqueta(bloque, estilo, kNegroOpaco, p.etiqueta);
}

// Also reads a bar's graphic, with the graphic node as the block.
void CEntornoScript::leerParamImagen(int id, const CNodoScript& bloque, CParamImagen& p) const
{
    const CNodoScript estilo = buscarEstilo(bloque, "PICTURE");
    leerParamComunes(id, bloque, estilo, p);
    leerImagenes(bloque.getValor("IMAGEN"), estilo.getValor("IMAGEN"), p.desc, leerDirectorio(estilo), p.ancho, p.alto);
}

bool CEntornoScript::crearBoton(
    const CNodoScript& param, int grupo, CControlPantalla& registro, CControl* padre, CEscuchaControl* escucha)
{
    // The kind and id are set before reading, so leerParamComunes gets the final id.
    iniciarRegistro(registro, TC_BOTON);
    CParamBoton p;
    leerParamBoton(registro.id, param, p);
    crear(creadores_.boton, p, grupo, registro, padre, escucha);
    // Returns true even when crear stored a null control in the entry.
    return true;
}

bool CEntornoScript::crearImagen(
    const CNodoScript& param, int grupo, CControlPantalla& registro, CControl* padre, CEscuchaControl*)
{
    iniciarRegistro(registro, TC_PICTURE);
    CParamImagen p;
    leerParamImagen(registro.id, param, p);
    // An image takes no listener; the one passed in is ignored.
    crear(creadores_.imagen, p, grupo, registro, padre, nullptr);
    return true;
}

bool CEntornoScript::crearTexto(
    const CNodoScript& param, int grupo, CControlPantalla& registro, CControl* padre, CEscuchaControl*)
{
    iniciarRegistro(registro, TC_TEXTO);
    CParamTexto p;
    const CNodoScript estilo = buscarEstilo(param, "TEXTO");
    leerParamComunes(registro.id, param, estilo, p);
    // Unlike the entry box, a text's font key sits directly in PARAM or its style, not inside
    // TEXTO.
    p.fuente = fuente(deBloqueOEstilo(param, estilo, "FONT").getTexto());
    const CNodoScript texto = param.getValor("TEXTO");
    p.texto = texto.getValor("CADENA").getTexto();
    p.dato = 0;
    leerColoresTexto(param, estilo, p);
    // Only the control's own size fixes it; a text without one fits itself to its words.
    p.ajuste = param.tieneClave("SIZE") ? AJUSTE_NO : AJUSTE_TODO;
    // Wrapping needs BREAK_LINES to start with _SI_; anything else, a missing key included, leaves
    // it off.
    p.romperLineas = std::strncmp(param.getValor("BREAK_LINES").getTexto(), "_SI_", 4) == 0;
    // Without ALINEADO in the block's own TEXTO, alignment 4 is used; the style's TEXTO is not
    // consulted.
    p.centrado = texto.tieneClave("ALINEADO") ? leerAlineado(texto.getValor("ALINEADO").getTexto()) : 4;
    crear(creadores_.texto, p, grupo, registro, padre, nullptr);
    return true;
}

bool CEntornoScript::crearSwitch(
    const CNodoScript& param, int grupo, CControlPantalla& registro, CControl* padre, CEscuchaControl* escucha)
{
    iniciarRegistro(registro, TC_SWITCH);
    CParamSwitch p;
    const CNodoScript estilo = buscarEstilo(param, "SWITCH");
    leerParamComunes(registro.id, param, estilo, p);
    const std::string carpeta = leerDirectorio(estilo);
    // Frame i is read from the state named at index i, in both block and style, under the style's
    // folder.
    static const char* const kEstados[] = {"REPOSO", "ACTIVO", "PULSADO", "PULSADO+ACTIVO"};
    for (int i = 0; i < 4; ++i)
        leerImagenes(param.getValor(kEstados[i]), estilo.getValor(kEstados[i]), p.frames[i], carpeta, p.ancho, p.alto);
    // The label's colour is white unless the script says otherwise, and it has a label only when PARAM asks.
    leerEtiqueta(param, estilo, kBlancoOpaco, p.etiqueta);
    crear(creadores_.interruptor, p, grupo, registro, padre, escucha);
    return true;
}

bool CEntornoScript::crearFondo(
    const CNodoScript& param, int grupo, CControlPantalla& registro, CControl* padre, CEscuchaControl* escucha)
{
    iniciarRegistro(registro, TC_FONDO);
    CParamFondo p;
    const CNodoScript estilo = buscarEstilo(param, "FONDO");
    leerParamComunes(registro.id, param, estilo, p);
    const std::string carpeta = leerDirectorio(estilo);
    // The name is joined to the folder with no separator added; without NOMBRE the image is left
    // as it was.
    if (param.tieneClave("NOMBRE"))
        p.imagen = carpeta + param.getValor("NOMBRE").getTexto();
    crear(creadores_.fondo, p, grupo, registro, padre, escucha);
    return true;
}

bool CEntornoScript::crearEditBox(
    const CNodoScript& param, int grupo, CControlPantalla& registro, CControl* padre, CEscuchaControl* escucha)
{
    iniciarRegistro(registro, TC_EDITBOX);
    CParamEdit p;
    const CNodoScript estilo = buscarEstilo(param, "EDITBOX");
    leerParamComunes(registro.id, param, estilo, p);
    const CNodoScript texto = param.getValor("TEXTO");
    // The font is read from the box's own TEXTO, else from the style's TEXTO.
    p.fuente = fuente(deBloqueOEstilo(texto, estilo.getValor("TEXTO"), "FONT").getTexto());
    p.texto = texto.getValor("CADENA").getTexto();
    leerColoresTexto(param, estilo, p);
    p.ajuste = param.tieneClave("SIZE") ? AJUSTE_NO : AJUSTE_TODO;
    // The box's own text block alone aligns it; the style's does not, and an entry box never wraps.
    p.centrado = texto.tieneClave("ALINEADO") ? leerAlineado(texto.getValor("ALINEADO").getTexto()) : 4;
    p.romperLineas = false;
    crear(creadores_.edit, p, grupo, registro, padre, escucha);
    return true;
}

void CEntornoScript::leerColumnas(const CNodoScript& columnas, CParamMultiLista& p) const
{
    const CNodoScript estiloColumnas = buscarEstilo(columnas, "COLUMNAS");
    const int n = columnas.getNumElementos();
    // Column definitions come from the given list, or from its style's list when the given one has
    // no elements or just one while holding ESTILO; the column count follows the chosen list. Each
    // field still falls back from the list's element to the style's element at the same index.
    const CNodoScript& fuente = n == 0 || (n == 1 && columnas.tieneClave("ESTILO")) ? estiloColumnas : columnas;
    const int numColumnas = fuente.getNumElementos();
    p.columnas.assign(static_cast<std::size_t>(numColumnas), CColumnaLista());
    int posicion = 0;
    for (int i = 0; i < numColumnas; ++i) {
        const CNodoScript propia = columnas.getElemento(i);
        const CNodoScript deEstilo = estiloColumnas.getElemento(i);
        CColumnaLista& c = p.columnas[static_cast<std::size_t>(i)];
        const CNodoScript pos = deBloqueOEstilo(propia, deEstilo, "POS");
        // The running position adds every width, POS or not: with widths 100, 50 and 40, and POS
        // 300 on the third, the positions are 0, 100 and 300, and a fourth column without POS goes
        // to 190.
        c.posicion = pos.esNulo() ? posicion : pos.getEntero();
        c.ancho = deBloqueOEstilo(propia, deEstilo, "ANCHO").getEntero();
        // Columns without a position follow each other.
        posicion = sumaSaturada(posicion, c.ancho);
        const CNodoScript alineado = deBloqueOEstilo(propia, deEstilo, "ALINEADO");
        c.centrado = alineado.esNulo() ? 4 : leerAlineado(alineado.getTexto());
        c.fuente = deBloqueOEstilo(propia, deEstilo, "FONT").getTexto();
        c.color = leerColorTexto(propia, deEstilo, kNegroOpaco);
    }
}

void CEntornoScript::leerParamBarra(int id, const CNodoScript& bloque, CParamBarra& p) const
{
    const CNodoScript estilo = buscarEstilo(bloque, "BARRA");
    leerParamComunes(id, bloque, estilo, p);
    // The image id is taken even without GRAFICO, so ids advance the same way either way.
    const int idImagen = nuevoId();
    if (const CNodoScript grafico = deBloqueOEstilo(bloque, estilo, "GRAFICO"); !grafico.esNulo())
        leerParamImagen(idImagen, grafico, p.imagen);
}

void CEntornoScript::leerParamDesplazador(int id, const CNodoScript& bloque, CParamDesplazador& p) const
{
    const CNodoScript estilo = buscarEstilo(bloque, "DESPLAZADOR");
    leerParamComunes(id, bloque, estilo, p);
    // A list with a DESPLAZADOR block thus gets no scroller background, overriding the true that
    // crearMultiLista set. Without that block, the list's own defaults stay.
    p.tieneFondo = false;
    // Each part asks its id before it is looked up, whether it is there or not.
    int idParte = nuevoId();
    if (const CNodoScript arriba = deBloqueOEstilo(bloque, estilo, "FLECHA_ARRIBA"); !arriba.esNulo())
        leerParamBoton(idParte, arriba, p.flechaArriba);
    idParte = nuevoId();
    if (const CNodoScript abajo = deBloqueOEstilo(bloque, estilo, "FLECHA_ABAJO"); !abajo.esNulo())
        leerParamBoton(idParte, abajo, p.flechaAbajo);
    idParte = nuevoId();
    if (const CNodoScript barra = deBloqueOEstilo(bloque, estilo, "BARRA"); !barra.esNulo()) {
        // tieneBarra is only ever set to true here, so a missing BARRA leaves the earlier value.
        leerParamBarra(idParte, barra, p.barra);
        p.tieneBarra = true;
    }
}

bool CEntornoScript::crearMultiLista(
    const CNodoScript& param, int grupo, CControlPantalla& registro, CControl* padre, CEscuchaControl* escucha)
{
    iniciarRegistro(registro, TC_MULTI_LISTA);
    CParamMultiLista p;
    p.desplazador.tieneFondo = true;
    p.desplazador.tieneBarra = true;
    // These colour-2 defaults stay unless an effect read below sets them, since leerEfectoControl
    // otherwise leaves colour 2 alone.
    p.colAct2 = kNegroOpaco;
    p.colSel2 = 0xFF000A41;
    const CNodoScript estilo = buscarEstilo(param, "MULTI_LISTA");
    leerParamComunes(registro.id, param, estilo, p);
    const CNodoScript tipoSel = deBloqueOEstilo(param, estilo, "TIPOSEL");
    p.tipoSel = tipoSel.esNulo() ? 3 : leerModoSeleccion(tipoSel.getTexto());
    // The block's columns win when it has any element, else the style's COLUMNAS; with neither,
    // the columns are left as they are.
    if (const CNodoScript columnas = param.getValor("COLUMNAS"); columnas.getNumElementos() > 0)
        leerColumnas(columnas, p);
    else if (const CNodoScript deEstilo = estilo.getValor("COLUMNAS"); deEstilo.getNumElementos() > 0)
        leerColumnas(deEstilo, p);
    // As with the scroller parts, the id is drawn before the node is looked up.
    const int idDesplazador = nuevoId();
    if (const CNodoScript desplazador = deBloqueOEstilo(param, estilo, "DESPLAZADOR"); !desplazador.esNulo())
        leerParamDesplazador(idDesplazador, desplazador, p.desplazador);
    p.interlineado = deBloqueOEstilo(param, estilo, "INTERLINEADO").getEntero();
    leerEfectoControl(param.getValor("ACTIVO"), estilo.getValor("ACTIVO"), p.efAct, p.colAct, p.colAct2);
    leerEfectoControl(param.getValor("SELEC"), estilo.getValor("SELEC"), p.efSel, p.colSel, p.colSel2);
    p.sonidoDobleClic = sonidos_->buscar(deBloqueOEstilo(param, estilo, "SNDDBCL").getTexto());
    crear(creadores_.multiLista, p, grupo, registro, padre, escucha);
    return true;
}

bool CEntornoScript::crearGrafica(
    const CNodoScript& param, int grupo, CControlPantalla& registro, CControl* padre, CEscuchaControl*)
{
    iniciarRegistro(registro, TC_GRAFICA);
    CParamControl p;
    leerParamComunes(registro.id, param, buscarEstilo(param, "GRAFICA"), p);
    crear(creadores_.grafica, p, grupo, registro, padre, nullptr);
    return true;
}

bool CEntornoScript::crearGrafPerfil(
    const CNodoScript& param, int grupo, CControlPantalla& registro, CControl* padre, CEscuchaControl*)
{
    iniciarRegistro(registro, TC_GRAF_PERFIL);
    CParamGrafPerfil p;
    // The profile graph's styles sit among the switches'.
    const CNodoScript estilo = buscarEstilo(param, "SWITCH");
    leerParamComunes(registro.id, param, estilo, p);
    // The gradient's file name is used as written, without a folder.
    p.imagen = deBloqueOEstilo(param, estilo, "IMGDGR").getTexto();
    crear(creadores_.grafPerfil, p, grupo, registro, padre, nullptr);
    return true;
}
