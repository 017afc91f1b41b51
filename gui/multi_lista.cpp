/*
 * Builds a table out of side-by-side ListaTextos columns plus an optional Desplazador scroll bar.
 * They come either from a creation record, in the constructor, or from a property section, in
 * cargar. Each row call is repeated on every column, while column 0 alone answers row counts,
 * first row and selection. The list listens to its columns and its bar. Bar moves scroll all
 * columns. Column presses, hovers and visible-row counts are mirrored across the columns and
 * re-sent as multilist events carrying the row and the column index. Any cell change evens out
 * that row's height across the columns.
 */
#include "gui/multi_lista.h"

#include <algorithm>

#include "core/propiedades.h"
#include "engine/dispositivo_entrada.h"
#include "gui/desplazador.h"
#include "gui/dibujo.h"
#include "gui/factoria.h"
#include "gui/gestor_controles.h"
#include "gui/lista_texto.h"

namespace {

// Flags given to every column list this control creates.
constexpr std::uint32_t kFlagsColumna = CF_HIJOS_NO_OCULTAN | CF_SIN_RATON | CF_RELATIVO;
// Key code queried on a row press; while held, the press toggles the row in every column instead
// of selecting it.
constexpr int kTeclaMayusculas = 16;

// Yields null for a missing key, so callers never call getTexto on a key that is absent.
const char* texto(CNodoPropiedades* s, const char* clave)
{
    return s->tieneClave(clave) ? s->getTexto(clave) : nullptr;
}

// Kept within the range the common keys allow, so that edges and offsets cannot overflow.
int medida(CNodoPropiedades* s, const char* clave, int defecto)
{
    constexpr int kMax = 1000000;
    // For example a "pos" of 2500000 becomes 1000000 and one of -3000000 becomes -1000000.
    return std::clamp(leerEnteroClave(s, clave, defecto), -kMax, kMax);
}

} // namespace

Multilista::Multilista(CGrupoControles* grupo, CControl* padre) : CControl(grupo, padre) {}

Multilista::Multilista(CGrupoControles* grupo, CControl* padre, const CParamMultiLista& param)
    : CControl(grupo, padre, param)
{
    // Columns are made after aplicarParam because crearColumna gives each column this control's
    // current height.
    aplicarParam(param);
    for (const CColumnaLista& columna : param.columnas)
        columnas_.push_back(crearColumna(columna, param));
    // The record always carries its scroll bar.
    desplazador_ = crearDesplazadorParam(param.desplazador, grupo, this);
    // Registered as listener so the bar's moves reach procesarEvento, which shifts every column.
    desplazador_->registrarEscucha(this);
}

ListaTextos* Multilista::crearColumna(const CColumnaLista& columna, const CParamMultiLista& comun)
{
    // Fields not set here keep the CParamListaTextos defaults; the highlight margins in extra, for
    // instance, stay zero.
    CParamListaTextos p;
    CGestorControles* gui = CGestorControles::instancia();
    // Without a control manager the column gets id 0.
    p.id = gui != nullptr ? gui->nuevoIdControl() : 0;
    p.x = columna.posicion;
    p.y = 0;
    p.ancho = columna.ancho;
    // Each column spans the list's full height from its top, so every column shows the same number
    // of rows.
    p.alto = getRect().alto;
    p.flags = kFlagsColumna;
    p.centrado = columna.centrado;
    p.fuente = columna.fuente;
    p.colRep = columna.color;
    p.interlineado = comun.interlineado;
    p.efAct = comun.efAct;
    p.colAct = comun.colAct;
    p.colAct2 = comun.colAct2;
    p.tipoSel = comun.tipoSel;
    p.efSel = comun.efSel;
    p.colSel = comun.colSel;
    p.colSel2 = comun.colSel2;
    p.sonidoDobleClic = comun.sonidoDobleClic;
    ListaTextos* lista = crearListaTextosParam(p, getGrupo(), this);
    // The list listens to each column: presses, hover and visible-row counts come back through
    // procesarEvento, which matches the sender with indiceColumna.
    lista->registrarEscucha(this);
    return lista;
}

void Multilista::cargar(CNodoPropiedades* s)
{
    // The shared settings are gathered in a local record only to feed crearColumna, so its scroll
    // bar record is unused and sonidoDobleClic stays null, giving these columns no double-click
    // sound.
    CParamMultiLista comun;
    comun.interlineado = leerEnteroClave(s, "intl", 0);
    comun.efAct = leerEfectoLista(texto(s, "ef_act"));
    comun.efSel = leerEfectoLista(texto(s, "ef_sel"));
    comun.tipoSel = leerTipoSeleccion(texto(s, "tipo_sel"));
    comun.colAct = leerColorClave(s, "colAct", 0xFFFFFFFF);
    comun.colAct2 = leerColorClave(s, "colAct2", 0xFF000000);
    comun.colSel = leerColorClave(s, "colSel", 0xFFFFFFFF);
    comun.colSel2 = leerColorClave(s, "colSel2", 0xFF000000);
    // Each child of LISTAS is one column, in order, appended after any columns already present;
    // without the section the list has no columns and every row call does nothing.
    if (s->tieneHijo("LISTAS")) {
        for (CNodoPropiedades* c : s->getHijo("LISTAS")->hijos()) {
            CColumnaLista columna;
            columna.posicion = medida(c, "pos", 0);
            columna.ancho = medida(c, "ancho", 100);
            columna.centrado = leerCentradoLista(texto(c, "centrado"));
            columna.color = leerColorClave(c, "color", 0xFFFF0000);
            const char* fuente = texto(c, "font");
            // A column without "font" uses "Ocr10.dat".
            columna.fuente = fuente != nullptr ? fuente : "Ocr10.dat";
            columnas_.push_back(crearColumna(columna, comun));
        }
    }
    // A script's scroll bar is built as any scroll bar section is, with the list as its parent.
    if (s->tieneHijo("DESPLAZADOR")) {
        // Without a DESPLAZADOR section desplazador_ stays null and every scroll-bar step in the
        // row and event code is skipped.
        desplazador_ = static_cast<Desplazador*>(crearDesplazador(s->getHijo("DESPLAZADOR"), getGrupo(), this));
        desplazador_->registrarEscucha(this);
    }
}

ListaTextos* Multilista::getColumna(int c) const
{
    // Negative or past-the-end column numbers give null, which the cell setters turn into doing
    // nothing and the getters into an empty text or 0.
    return c >= 0 && c < getNumColumnas() ? columnas_[std::size_t(c)] : nullptr;
}

int Multilista::indiceColumna(const CControl* control) const
{
    // Linear search by pointer; -1 tells procesarEvento that the sender is not a column.
    for (std::size_t i = 0; i < columnas_.size(); ++i)
        if (columnas_[i] == control)
            return int(i);
    return -1;
}

// ---- rows ----

void Multilista::ajustarMaximo()
{
    // Column 0 stands for all columns: with 30 rows and 10 visible, the bar's maximum is 20.
    if (desplazador_ != nullptr && !columnas_.empty())
        desplazador_->setMaximo(columnas_[0]->getNumFilas() - columnas_[0]->getNumFilasVisibles());
}

void Multilista::insertarFila(int r)
{
    // Checked before any column changes, so a rejected row leaves all columns with the same rows.
    if (columnas_.empty() || r < -1)
        return;
    for (ListaTextos* c : columnas_) {
        if (r == -1)
            c->agregarFila("");
        else
            c->insertarFila("", r);
    }
    // Besides this, only EV_FILAS_VISIBLES from column 0 sets the bar's maximum.
    ajustarMaximo();
}

void Multilista::vaciar()
{
    for (ListaTextos* c : columnas_)
        c->vaciar();
    if (desplazador_ != nullptr)
        desplazador_->setRango(0, 0, 0);
}

void Multilista::quitarFila(int r)
{
    for (ListaTextos* c : columnas_) {
        if (r == -1)
            c->quitarUltimaFila();
        else
            c->quitarFila(r);
    }
}

void Multilista::igualarFila(int r)
{
    if (columnas_.empty())
        return;
    const int n = columnas_[0]->getNumFilas();
    if (n == 0)
        return;
    // Out-of-range rows fall on the last one: with 5 rows, r = -1 and r = 7 both become 4, the
    // rule the header gives for the setters.
    if (r < 0 || r >= n)
        r = n - 1;
    // Only a strictly taller cell replaces the pick, so on a tie the leftmost column wins;
    // afterwards only cells of a different height are resized.
    ListaTextos* mayor = columnas_[0];
    for (ListaTextos* c : columnas_)
        if (c->getAltoFila(r) > mayor->getAltoFila(r))
            mayor = c;
    const int alto = mayor->getAltoFila(r);
    for (ListaTextos* c : columnas_)
        if (c != mayor && c->getAltoFila(r) != alto)
            c->setAltoFila(r, alto);
}

void Multilista::setTexto(const char* texto, int c, int r)
{
    if (ListaTextos* columna = getColumna(c)) {
        // The row is evened out after each cell change because the new content may make this cell
        // taller or shorter than its neighbours.
        columna->setTextoFila(texto, r);
        igualarFila(r);
    }
}

void Multilista::setTexto(const char* texto, int c, int r, int valor)
{
    if (ListaTextos* columna = getColumna(c)) {
        columna->setTextoFila(texto, r, valor);
        igualarFila(r);
    }
}

void Multilista::setIcono(const CInfoImagen& icono, int c, int r)
{
    if (ListaTextos* columna = getColumna(c)) {
        columna->setIconoFila(icono, r);
        igualarFila(r);
    }
}

void Multilista::setIcono(const CInfoImagen& icono, int c, int r, int valor)
{
    if (ListaTextos* columna = getColumna(c)) {
        columna->setIconoFila(icono, r, valor);
        igualarFila(r);
    }
}

int Multilista::getNumFilas() const
{
    // Row count, first row and selection are read from column 0 alone, since every change to them
    // is made on all columns.
    return columnas_.empty() ? 0 : columnas_[0]->getNumFilas();
}

void Multilista::setPrimeraFila(int r)
{
    // Columns and bar get the same first row, keeping the columns' rows side by side.
    for (ListaTextos* c : columnas_)
        c->setPrimeraFila(r);
    if (desplazador_ != nullptr)
        desplazador_->setPosicion(r);
}

int Multilista::getPrimeraFila() const
{
    return columnas_.empty() ? 0 : columnas_[0]->getPrimeraFila();
}

void Multilista::seleccionar(int r)
{
    for (ListaTextos* c : columnas_)
        c->seleccionar(r);
}

void Multilista::seleccionarSolo(int r)
{
    for (ListaTextos* c : columnas_)
        c->seleccionarSolo(r);
}

void Multilista::deseleccionarTodo()
{
    for (ListaTextos* c : columnas_)
        c->deseleccionarTodo();
}

int Multilista::getNumSeleccionadas() const
{
    return columnas_.empty() ? 0 : columnas_[0]->getNumSeleccionadas();
}

int Multilista::getSeleccionada(int i) const
{
    return columnas_.empty() ? -1 : columnas_[0]->getSeleccionada(i);
}

const char* Multilista::getTexto(int r, int c) const
{
    const ListaTextos* columna = getColumna(c);
    // An empty text rather than null for a bad column, so the result can always be used as a
    // string.
    return columna != nullptr ? columna->getTextoFila(r) : "";
}

int Multilista::getValor(int r, int c) const
{
    const ListaTextos* columna = getColumna(c);
    return columna != nullptr ? columna->getValorFila(r) : 0;
}

// ---- events ----

void Multilista::procesarEvento(CEventoControl* e)
{
    // Events without a sender are dropped.
    if (e->control == nullptr)
        return;
    // Bar events end here and never reach the screen; only EV_DESPLAZADOR_MOVIDO has an effect,
    // its valor becoming each column's first row.
    if (desplazador_ != nullptr && e->control == desplazador_) {
        if (e->codigo == EV_DESPLAZADOR_MOVIDO)
            for (ListaTextos* c : columnas_)
                c->setPrimeraFila(e->valor);
        return;
    }
    const int c = indiceColumna(e->control);
    if (c < 0)
        return;
    // For the column events handled below, valor carries the row.
    const int r = e->valor;
    // Re-sent events name this list as sender, with the row in valor, the column index in extra
    // and the column event's extra in extra2.
    auto enviar = [&](int codigo) {
        CEventoControl s;
        s.codigo = codigo;
        s.id = getId();
        s.control = this;
        s.nombre = getNombre();
        s.valor = r;
        s.extra = c;
        s.extra2 = e->extra;
        enviarEvento(s);
    };
    switch (e->codigo) {
    case EV_FILAS_VISIBLES:
        // Only column 0's count is used, as all columns share rows: 25 rows with 8 visible give a
        // maximum of 17.
        if (c == 0 && desplazador_ != nullptr)
            desplazador_->setMaximo(columnas_[0]->getNumFilas() - e->valor);
        break;
    case EV_FILA_PULSADA: {
        // Queued like every event, so the screen sees the selection below already changed.
        enviar(EV_MULTILISTA_PULSADA);
        bool mayusculas = false;
        // Without a client the press counts as a plain click; the keyboard is locked only around
        // the single key query.
        if (CClienteEntrada* cliente = getCliente()) {
            cliente->bloquearTeclado();
            mayusculas = cliente->teclaAbajo(kTeclaMayusculas);
            cliente->liberarTeclado();
        }
        // A plain click on one of several chosen rows of a multiple-choice list keeps that row alone: toggled, it
        // would leave nothing chosen, and the player who wanted one of them would have to click again.
        const ListaTextos* primera = columnas_.empty() ? nullptr : columnas_[0];
        // Decided once from column 0 before the loop, since the loop changes column 0's selection
        // and the later columns must still get the same action.
        const bool soloEsa = !mayusculas && primera != nullptr && primera->getTipoSel() == SEL_MULTIPLE &&
                             primera->filaSeleccionada(r) && primera->getNumSeleccionadas() > 1;
        for (ListaTextos* columna : columnas_) {
            if (mayusculas)
                columna->alternarSeleccion(r);
            else if (soloEsa)
                columna->seleccionarSolo(r);
            else
                columna->seleccionar(r);
        }
        break;
    }
    case EV_FILA_SOLTADA:
        enviar(EV_MULTILISTA_SOLTADA);
        break;
    case EV_FILA_DOBLE_CLIC:
        enviar(EV_MULTILISTA_DOBLE_CLIC);
        break;
    case EV_FILA_ENTRAR:
    case EV_FILA_SALIR:
        // Hover is marked in every column so the whole row lights up, not only the cell under the
        // pointer.
        for (ListaTextos* columna : columnas_)
            columna->marcarFila(r, e->codigo == EV_FILA_ENTRAR);
        break;
    default:
        break;
    }
}

void Multilista::dibujar()
{
    // The list itself draws only an outline; the cell content belongs to the column controls.
    dibujarContorno(colorRGB(0, 0, 255));
}

CControl* crearMultilista(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre)
{
    // The bare constructor builds no columns and no bar, so on this path they can only come from
    // cargar.
    auto* lista = new Multilista(grupo, padre);
    adjuntarControl(lista, grupo, padre);
    cargarPropiedadesComunes(lista, seccion);
    return lista;
}

Multilista* crearMultilistaParam(const CParamMultiLista& param, CGrupoControles* grupo, CControl* padre)
{
    // On this path, columns and bar are made in the constructor, before the control is attached.
    auto* lista = new Multilista(grupo, padre, param);
    adjuntarControl(lista, grupo, padre);
    return lista;
}
