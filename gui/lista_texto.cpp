/*
 * Reads the keywords shared by list keys, then runs the text list. Each row is a Texto child made
 * by crearFila; maquetar stacks the rows top-down from primera_, keeping in usado_ the height
 * taken, with intl_ added after every row, and hides rows above primera_ and rows that do not fit.
 * visibles_ holds the largest count of shown rows with height, and dibujar reports a rise through
 * EV_FILAS_VISIBLES. Selection lives on the rows; seleccionadas_ caches their indices and is
 * rebuilt once cacheValida_ is cleared. A row's mouse events are resent as list events with the
 * row index and value.
 */
#include "gui/lista_texto.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/propiedades.h"
#include "engine/gestor_fuentes.h"
#include "engine/sistema_sonido.h"
#include "gui/factoria.h"
#include "gui/gestor_controles.h"
#include "gui/texto.h"

namespace {

constexpr const char* kFuentePorDefecto = "Ocr10.dat";
// Row spacing is kept within the sizes the common keys allow, and the rows' offsets well inside an int, so that
// the edges computed from them cannot overflow.
constexpr int kMaxInterlineado = 1000000;
constexpr std::int64_t kMaxUsado = 100000000;

int interlineado(int v)
{
    return std::clamp(v, -kMaxInterlineado, kMaxInterlineado);
}

// Returns the position of the matching name, so a keyword's value is its index in the table; a
// missing key or an unknown word gives the default.
int buscar(const char* valor, const char* const* nombres, int n, int defecto)
{
    if (valor == nullptr)
        return defecto;
    for (int i = 0; i < n; ++i)
        if (std::strcmp(valor, nombres[i]) == 0)
            return i;
    return defecto;
}

const char* texto(CNodoPropiedades* s, const char* clave)
{
    return s->tieneClave(clave) ? s->getTexto(clave) : nullptr;
}

} // namespace

int leerTipoSeleccion(const char* valor)
{
    static const char* const kNombres[] = {"NINGUNA", "UNA_NINGUNA", "SIEMPRE_UNA", "MULTIPLE"};
    // The table follows the order of the SEL_ constants, and an unknown word falls back to
    // MULTIPLE.
    return buscar(valor, kNombres, 4, SEL_MULTIPLE);
}

int leerEfectoLista(const char* valor)
{
    static const char* const kNombres[] = {"NINGUNO", "COLOR", "REC_LISO", "REC_DEGR"};
    return buscar(valor, kNombres, 4, EFECTO_NINGUNO);
}

int leerCentradoLista(const char* valor)
{
    static const char* const kNombres[] = {
        "ARR_IZ", "ARR_CT", "ARR_DE", "CT_IZ", "CT_CT", "CT_DE", "ABA_IZ", "ABA_CT", "ABA_DE"};
    // The default 3 is the position of "CT_IZ".
    return buscar(valor, kNombres, 9, 3);
}

int cargarFuenteLista(const char* fichero)
{
    if (!CGestorFuentes::existe())
        return -1;
    const int fuente =
        fichero != nullptr && *fichero != '\0' ? CGestorFuentes::cargarFuente(fichero) : -1;
    // A null, empty or unloadable name falls back to the default file, whose own result is
    // returned as is.
    return fuente != -1 ? fuente : CGestorFuentes::cargarFuente(kFuentePorDefecto);
}

ListaTextos::ListaTextos(CGrupoControles* grupo, CControl* padre) : CControl(grupo, padre) {}

ListaTextos::ListaTextos(CGrupoControles* grupo, CControl* padre, const CParamListaTextos& param)
    : CControl(grupo, padre, param)
{
    aplicarParam(param);
    centrado_ = param.centrado;
    intl_ = interlineado(param.interlineado);
    fuente_ = cargarFuenteLista(param.fuente.c_str());
    colRep_ = param.colRep;
    efAct_ = param.efAct;
    colAct_ = param.colAct;
    colAct2_ = param.colAct2;
    std::copy(std::begin(param.extra), std::end(param.extra), extra_);
    // A mode no script can name acts as MULTIPLE, as an unknown keyword does.
    tipoSel_ = param.tipoSel >= SEL_NINGUNA && param.tipoSel <= SEL_MULTIPLE ? param.tipoSel : SEL_MULTIPLE;
    efSel_ = param.efSel;
    colSel_ = param.colSel;
    colSel2_ = param.colSel2;
    // Only this constructor sets the double-click sound; cargar leaves sonido_ as it was.
    sonido_ = param.sonidoDobleClic;
}

ListaTextos::~ListaTextos() = default;

void ListaTextos::cargar(CNodoPropiedades* s)
{
    centrado_ = leerCentradoLista(texto(s, "centrado"));
    fuente_ = cargarFuenteLista(s->tieneClave("font") ? s->getTexto("font") : kFuentePorDefecto);
    efAct_ = leerEfectoLista(texto(s, "ef_act"));
    efSel_ = leerEfectoLista(texto(s, "ef_sel"));
    tipoSel_ = leerTipoSeleccion(texto(s, "tipo_sel"));
    // colRep_ is read first because colAct and colSel take it as their default.
    colRep_ = leerColorClave(s, "colRep", 0xFFFFFFFF);
    colAct_ = leerColorClave(s, "colAct", colRep_);
    colAct2_ = leerColorClave(s, "colAct2", 0xFF000000);
    colSel_ = leerColorClave(s, "colSel", colRep_);
    colSel2_ = leerColorClave(s, "colSel2", 0xFF000000);
    intl_ = interlineado(leerEnteroClave(s, "intl", 0));
}

// ---- rows ----

std::uint32_t ListaTextos::flagsFila() const
{
    // A list with SEL_NINGUNA leaves the press and event-forwarding flags off its rows, and
    // enter/leave is added only when an active-state effect is set as well.
    std::uint32_t flags = CF_CLIC_RETARDADO | CF_AVISAR_TAMANO | CF_RELATIVO;
    if (tipoSel_ != SEL_NINGUNA) {
        flags |= CF_PULSAR | CF_SUBIR_EVENTOS;
        if (efAct_ != EFECTO_NINGUNO)
            flags |= CF_ENTRAR_SALIR;
    }
    return flags;
}

Texto* ListaTextos::crearFila(const char* texto, int y)
{
    CParamTexto p;
    CGestorControles* gui = CGestorControles::instancia();
    // Without a control manager the row gets id 0.
    p.id = gui != nullptr ? gui->nuevoIdControl() : 0;
    p.x = 0;
    p.y = y;
    p.ancho = getRect().ancho;
    p.alto = 0;
    p.flags = flagsFila();
    p.texto = texto != nullptr ? texto : "";
    p.fuente = fuente_;
    p.colRep = colRep_;
    p.efAct = efAct_;
    p.colAct = colAct_;
    p.colAct2 = colAct2_;
    std::copy(std::begin(extra_), std::end(extra_), p.margenes);
    p.efSel = efSel_;
    p.colSel = colSel_;
    p.colSel2 = colSel2_;
    p.ajuste = AJUSTE_ALTO;
    p.centrado = centrado_;
    Texto* fila = crearTextoParam(p, getGrupo(), this);
    // Only rows of a selectable list get the row band set to the spacing.
    if (fila != nullptr && tipoSel_ != SEL_NINGUNA)
        fila->setBandaFila(intl_);
    return fila;
}

int ListaTextos::filaOperacion(int r) const
{
    // Example with 3 rows: r 7 and r −1 both give row 2, r 1 stays 1; an empty list gives −1.
    if (filas_.empty())
        return -1;
    return r < 0 || r >= getNumFilas() ? getNumFilas() - 1 : r;
}

int ListaTextos::indiceFila(const CControl* control) const
{
    if (control == nullptr || control == this)
        return -1;
    for (std::size_t i = 0; i < filas_.size(); ++i)
        if (filas_[i] == control)
            return int(i);
    return -1;
}

void ListaTextos::agregarFila(const char* texto)
{
    // The new row starts at the height used so far; maquetar then places it among the others,
    // unless the list is hidden.
    filas_.push_back(crearFila(texto, usado_));
    cacheValida_ = false;
    maquetar();
}

void ListaTextos::insertarFila(const char* texto, int r)
{
    if (r < 0)
        return;
    if (r >= getNumFilas()) {
        agregarFila(texto);
        return;
    }
    filas_.insert(filas_.begin() + r, crearFila(texto, usado_));
    cacheValida_ = false;
    maquetar();
}

void ListaTextos::ajustarAltoTexto(Texto* fila)
{
    if (std::strchr(fila->getTexto(), '\n') == nullptr)
        return;
    // A label keeps a line only while a pixel is left below it, hence the one over the text's height. Each round
    // keeps at least one more line, so the text's height is reached.
    while (fila->getAltoTexto() > 0 && fila->getAltoTexto() >= fila->getRect().alto) {
        const int antes = fila->getRect().alto;
        fila->setAlto(fila->getAltoTexto() + 1);
        if (fila->getRect().alto == antes)
            break;
    }
}

void ListaTextos::setTextoFila(const char* texto, int r)
{
    const int i = filaOperacion(r);
    if (i < 0)
        return;
    Texto* fila = filas_[std::size_t(i)];
    fila->setTexto(texto);
    ajustarAltoTexto(fila);
    maquetar();
}

void ListaTextos::setTextoFila(const char* texto, int r, int valor)
{
    const int i = filaOperacion(r);
    if (i < 0)
        return;
    filas_[std::size_t(i)]->setDato(valor);
    // i is already mapped, so the call maps it to the same row.
    setTextoFila(texto, i);
}

void ListaTextos::setIconoFila(const CInfoImagen& icono, int r)
{
    const int i = filaOperacion(r);
    if (i < 0)
        return;
    filas_[std::size_t(i)]->setIcono(icono);
    maquetar();
}

void ListaTextos::setIconoFila(const CInfoImagen& icono, int r, int valor)
{
    const int i = filaOperacion(r);
    if (i < 0)
        return;
    filas_[std::size_t(i)]->setDato(valor);
    setIconoFila(icono, i);
}

const char* ListaTextos::getTextoFila(int r) const
{
    return r < 0 || filas_.empty() ? "" : filas_[std::size_t(filaOperacion(r))]->getTexto();
}

int ListaTextos::getValorFila(int r) const
{
    return r < 0 || filas_.empty() ? 0 : filas_[std::size_t(filaOperacion(r))]->getDato();
}

int ListaTextos::getAltoFila(int r) const
{
    return r < 0 || filas_.empty() ? 0 : filas_[std::size_t(filaOperacion(r))]->getRect().alto;
}

void ListaTextos::setAltoFila(int r, int alto)
{
    if (r < 0 || filas_.empty())
        return;
    filas_[std::size_t(filaOperacion(r))]->setAlto(alto);
    maquetar();
}

void ListaTextos::destruirFila(Texto* fila)
{
    quitarHijo(fila); // destroys it
}

void ListaTextos::quitarUltimaFila()
{
    if (filas_.empty())
        return;
    Texto* fila = filas_.back();
    if (!fila->getOculto())
        usado_ = sumar(usado_, -std::int64_t(fila->getRect().alto) - 2 * std::int64_t(intl_));
    filas_.pop_back();
    destruirFila(fila);
    cacheValida_ = false;
}

void ListaTextos::quitarFila(int r)
{
    if (r < 0 || r >= getNumFilas())
        return;
    Texto* quitada = filas_[std::size_t(r)];
    filas_.erase(filas_.begin() + r);
    destruirFila(quitada);
    cacheValida_ = false;
    // A row gone from above the view moves the view's first row up with it, so the view stays put.
    if (r < primera_)
        --primera_;
    if (getOculto())
        return;
    // Only rows already shown are stacked again from the top; hidden rows keep their places.
    usado_ = 0;
    int ultima = primera_ - 1;
    for (int i = primera_; i < getNumFilas(); ++i) {
        Texto* fila = filas_[std::size_t(i)];
        if (fila->getOculto())
            continue;
        fila->setPosicion(0, usado_);
        usado_ = sumar(usado_, fila->getRect().alto);
        ultima = i;
    }
    // Starting after the last shown row (or at r), shown rows are skipped and the first hidden one
    // is shown if it fits; the loop stops there either way, so at most one row is brought in.
    for (int i = std::max(ultima + 1, r); i < getNumFilas(); ++i) {
        Texto* fila = filas_[std::size_t(i)];
        if (!fila->getOculto())
            continue;
        if (cabe(fila->getRect().alto)) {
            fila->setPosicion(0, usado_);
            fila->setOculto(false);
            usado_ = sumar(usado_, fila->getRect().alto);
        }
        break;
    }
}

void ListaTextos::vaciar()
{
    std::vector<Texto*> filas;
    // filas_ is empty before any row is destroyed, so the row lookups see an empty list during the
    // teardown.
    filas.swap(filas_);
    for (Texto* fila : filas)
        destruirFila(fila);
    usado_ = 0;
    // visibles_ drops to 0 without raising cambioVisibles_, so no EV_FILAS_VISIBLES is sent for
    // the reset.
    visibles_ = 0;
    primera_ = 0;
    seleccionadas_.clear();
    // An empty list has no selection, so the empty cache is already correct.
    cacheValida_ = true;
}

void ListaTextos::setPrimeraFila(int r)
{
    if (filas_.empty()) {
        primera_ = 0;
        return;
    }
    // A single row can only be shown from row 0.
    if (filas_.size() == 1)
        r = 0;
    if (r == primera_ || r < 0)
        return;
    // r is capped at the row count, not the last row: with 10 rows and visibles_ 4, r 50 gives
    // primera_ 10, no row is shown, and maquetar steps back to 6.
    primera_ = std::min(r, getNumFilas());
    maquetar();
}

// ---- layout ----

// Script values may be as large as an int holds: sums are made wide and kept in range.
bool ListaTextos::cabe(int alto) const
{
    return std::int64_t(intl_) + usado_ + alto <= getRect().alto;
}

int ListaTextos::sumar(int usado, std::int64_t alto) const
{
    const std::int64_t v = std::int64_t(usado) + alto + intl_;
    return int(std::clamp<std::int64_t>(v, -kMaxUsado, kMaxUsado));
}

int ListaTextos::colocarFilas()
{
    usado_ = 0;
    const int n = getNumFilas();
    // A primera_ past the end hides every row.
    const int inicio = std::min(primera_, n);
    for (int i = 0; i < inicio; ++i)
        filas_[std::size_t(i)]->setOculto(true);
    int cuenta = 0;
    for (int i = inicio; i < n; ++i) {
        Texto* fila = filas_[std::size_t(i)];
        const int alto = fila->getRect().alto;
        // A row that does not fit is hidden; a later, lower one may still fit.
        if (!cabe(alto)) {
            fila->setOculto(true);
            continue;
        }
        fila->setPosicion(0, usado_);
        fila->setOculto(false);
        usado_ = sumar(usado_, alto);
        // A row without height (an empty one, just inserted) takes no room: counted, it would raise the shown
        // count for good, and a list scrolled to its end would then step back past its last row.
        if (alto > 0)
            ++cuenta;
    }
    return cuenta;
}

void ListaTextos::maquetar()
{
    if (getOculto())
        return;
    // The cache is rebuilt before the layout so that the SIEMPRE_UNA check below reads the current
    // selection.
    if (!cacheValida_)
        reconstruirCache();
    const int cuenta = colocarFilas();
    // visibles_ only grows here, as the largest shown count so far; a smaller count moves primera_
    // back by the difference instead.
    if (cuenta < visibles_) {
        // Scrolled to the end with fewer rows fitting: step back so the list stays full.
        primera_ = std::max(0, primera_ - (visibles_ - cuenta));
        colocarFilas();
    } else if (cuenta > visibles_) {
        visibles_ = cuenta;
        cambioVisibles_ = true;
    }
    // In SIEMPRE_UNA mode row 0 is selected when nothing is selected or when it is the only row;
    // the cache is then marked stale because row 0 changed.
    if (tipoSel_ == SEL_SIEMPRE_UNA && !filas_.empty() &&
        (filas_.size() == 1 || seleccionadas_.empty()) && !filas_[0]->getSeleccionado()) {
        filas_[0]->setSeleccionado(true);
        cacheValida_ = false;
    }
}

void ListaTextos::alMostrar(CEventoControl* e)
{
    // Show events naming another control are ignored.
    if (e->control != this)
        return;
    maquetar();
    remaquetar_ = true;
}

void ListaTextos::dibujar()
{
    if (remaquetar_) {
        remaquetar_ = false;
        maquetar();
    }
    if (cambioVisibles_) {
        cambioVisibles_ = false;
        CEventoControl e;
        // The count goes out once per rise, on the next draw after the layout that raised it.
        e.codigo = EV_FILAS_VISIBLES;
        e.id = getId();
        e.control = this;
        e.nombre = getNombre();
        e.valor = visibles_;
        enviarEvento(e);
    }
}

// ---- selection ----

void ListaTextos::reconstruirCache() const
{
    seleccionadas_.clear();
    // Indices go in ascending row order, so getSeleccionada(0) is the topmost selected row.
    for (std::size_t i = 0; i < filas_.size(); ++i)
        if (filas_[i]->getSeleccionado())
            seleccionadas_.push_back(int(i));
    cacheValida_ = true;
}

bool ListaTextos::filaSeleccionada(int r) const
{
    return r >= 0 && r < getNumFilas() && filas_[std::size_t(r)]->getSeleccionado();
}

void ListaTextos::seleccionar(int r)
{
    if (r < 0 || tipoSel_ == SEL_NINGUNA)
        return;
    const int i = filaOperacion(r);
    if (i < 0)
        return;
    // In SIEMPRE_UNA the row is set and in the other modes it is toggled, while every other row is
    // cleared: in MULTIPLE with rows 1 and 3 selected, seleccionar(3) leaves no row selected.
    const bool valor = tipoSel_ == SEL_SIEMPRE_UNA ? true : !filas_[std::size_t(i)]->getSeleccionado();
    for (std::size_t k = 0; k < filas_.size(); ++k)
        filas_[k]->setSeleccionado(int(k) == i ? valor : false);
    cacheValida_ = false;
}

void ListaTextos::seleccionarSolo(int r)
{
    if (r < 0 || tipoSel_ == SEL_NINGUNA)
        return;
    const int i = filaOperacion(r);
    if (i < 0)
        return;
    // Sets the row whatever its state, in any mode but SEL_NINGUNA.
    for (std::size_t k = 0; k < filas_.size(); ++k)
        filas_[k]->setSeleccionado(int(k) == i);
    cacheValida_ = false;
}

void ListaTextos::alternarSeleccion(int r)
{
    if (r < 0 || tipoSel_ != SEL_MULTIPLE)
        return;
    const int i = filaOperacion(r);
    if (i < 0)
        return;
    Texto* fila = filas_[std::size_t(i)];
    // The other rows keep their state.
    fila->setSeleccionado(!fila->getSeleccionado());
    cacheValida_ = false;
}

void ListaTextos::deseleccionarTodo()
{
    for (Texto* fila : filas_)
        fila->setSeleccionado(false);
    // SIEMPRE_UNA never ends with an empty selection here, because row 0 takes it back.
    if (tipoSel_ == SEL_SIEMPRE_UNA && !filas_.empty())
        filas_[0]->setSeleccionado(true);
    cacheValida_ = false;
}

int ListaTextos::getNumSeleccionadas() const
{
    if (!cacheValida_)
        reconstruirCache();
    return int(seleccionadas_.size());
}

int ListaTextos::getSeleccionada(int i) const
{
    if (!cacheValida_)
        reconstruirCache();
    return i >= 0 && i < int(seleccionadas_.size()) ? seleccionadas_[std::size_t(i)] : 0;
}

void ListaTextos::marcarFila(int r, bool encima)
{
    // A negative r does nothing here, though other row operations take it as the last row.
    if (r < 0)
        return;
    const int i = filaOperacion(r);
    if (i >= 0)
        filas_[std::size_t(i)]->setEncima(encima);
}

// ---- row events ----

void ListaTextos::enviarFila(int codigo, int r)
{
    CEventoControl e;
    e.codigo = codigo;
    e.id = getId();
    e.control = this;
    e.nombre = getNombre();
    e.valor = r;
    // r must be a valid index; the handlers pass only what indiceFila found.
    e.extra = filas_[std::size_t(r)]->getDato();
    enviarEvento(e);
}

void ListaTextos::alEntrarRaton(CEventoControl* e)
{
    if (const int r = indiceFila(e->control); r >= 0)
        enviarFila(EV_FILA_ENTRAR, r);
}

void ListaTextos::alSalirRaton(CEventoControl* e)
{
    if (const int r = indiceFila(e->control); r >= 0)
        enviarFila(EV_FILA_SALIR, r);
}

void ListaTextos::alPulsar(CEventoControl* e)
{
    if (const int r = indiceFila(e->control); r >= 0)
        enviarFila(EV_FILA_PULSADA, r);
}

void ListaTextos::alSoltar(CEventoControl* e)
{
    if (const int r = indiceFila(e->control); r >= 0)
        enviarFila(EV_FILA_SOLTADA, r);
}

void ListaTextos::alDobleClic(CEventoControl* e)
{
    const int r = indiceFila(e->control);
    if (r < 0)
        return;
    // The sound plays before the event is sent, and only when the list was built with one.
    if (sonido_ != nullptr)
        sonido_->reproducirCopia(false);
    enviarFila(EV_FILA_DOBLE_CLIC, r);
}

CControl* crearListaTextos(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre)
{
    // Script path: the list is attached, then the common keys are read; crearListaTextosParam
    // relies on the param constructor instead.
    auto* lista = new ListaTextos(grupo, padre);
    adjuntarControl(lista, grupo, padre);
    cargarPropiedadesComunes(lista, seccion);
    return lista;
}

ListaTextos* crearListaTextosParam(const CParamListaTextos& param, CGrupoControles* grupo, CControl* padre)
{
    auto* lista = new ListaTextos(grupo, padre, param);
    adjuntarControl(lista, grupo, padre);
    return lista;
}
