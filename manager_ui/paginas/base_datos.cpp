/*
 * Implements the database browser pages: a main team page that owns the database file, and the
 * team, rider and director record pages. The main page reads the file in setIndice and keeps a
 * context holding the tables, a team id and a selected id. It passes the context's address to the
 * record pages as the irA parameter. The record pages read and change that context in place, so a
 * team reached with Prev/Next on the team page is the one the main page shows on return. liberar
 * clears the context's table pointer, so the pages see no tables once the file is freed. Shared
 * helpers split text into list rows, turn commas into lines and step through a list of ids.
 */
#include "manager_ui/paginas/base_datos.h"

#include <cstdio>
#include <string>

#include "core/sistema_ficheros.h"
#include "core/tabla_textos.h"
#include "gui/control_grafico.h"
#include "gui/evento_control.h"
#include "gui/multi_lista.h"
#include "gui/texto.h"
#include "manager_ui/paginas/rellenar_listas.h"
#include "platform/ficheros.h"
#include "season/base_datos_juego.h"
#include "season/fichero_base_datos.h"
#include "season/localizacion.h"

namespace {

// Compares ignoring case; a null name never matches.
bool es(const char* nombre, const char* otro)
{
    return nombre != nullptr && plataforma::igualesSinMayusculas(nombre, otro);
}

// Matches only button-press events whose control name equals the given name, ignoring case.
bool botonPulsado(const CEventoControl& evento, const char* nombre)
{
    return evento.codigo == EV_BOTON_PULSADO && es(evento.nombre, nombre);
}

// Gives "" when there are no tables or no country with that id, so labels never receive null.
const char* nombrePais(CBaseDatosJuego* tablas, int idPais)
{
    const CPaisBD* pais = tablas != nullptr ? tablas->buscarPais(idPais) : nullptr;
    return pais != nullptr ? pais->getNombre() : "";
}

// The localised texts of the set flags, in flag order, each on its line.
std::string textosBanderas(int banderas, const char* const* codigos, int numero)
{
    // Bit i of banderas selects codigos[i]. For example, banderas 5 (bits 0 and 2) with the rider
    // codes gives the texts for ESCA and RODA, each followed by a newline.
    std::string s;
    for (int i = 0; i < numero; ++i)
        if ((banderas & (1 << i)) != 0)
            s += std::string(CTablaTextos::getTexto(codigoTexto(codigos[i]))) + "\n";
    return s;
}

std::string entero(int n)
{
    return std::to_string(n);
}

} // namespace

// ---- shared rules ----

std::string base_datos::rutaFoto(int idCorredor)
{
    // The id is zero-padded to five digits: id 42 gives db/fotos/00042.bmp.
    char ruta[48];
    std::snprintf(ruta, sizeof ruta, "db/fotos/%05i.bmp", idCorredor);
    return ruta;
}

// Returns the id next to the given one, or the given id itself at either end of the list. It
// returns 0 when the id is not in the list or ids is null. With ids {7, 9, 12}: 9 forward gives
// 12, 12 forward stays 12, 7 back stays 7, and 5 gives 0.
int base_datos::pasoId(const int* ids, int numero, int id, bool siguiente)
{
    for (int i = 0; ids != nullptr && i < numero; ++i) {
        if (ids[i] != id)
            continue;
        if (siguiente)
            return i + 1 < numero ? ids[i + 1] : id;
        return i > 0 ? ids[i - 1] : id;
    }
    return 0;
}

// Rows break at newlines and, when asterisco is set, at each '*'. Blanks are skipped at the start
// of a row and right after a '*'. No row ever holds more than kMaxLinea characters, and empty rows
// are never emitted. With limite 10 (and kMaxLinea larger), "hello world again" gives "hello world
// " and "again", because limite is only checked after a blank.
std::vector<std::string> partirTextoEnFilas(const char* texto, int limite, bool asterisco)
{
    std::vector<std::string> filas;
    if (texto == nullptr)
        return filas;
    std::string linea;
    // The row is cleared after the move because a moved-from string's contents are not specified.
    const auto terminar = [&] {
        if (!linea.empty())
            filas.push_back(std::move(linea));
        linea.clear();
    };
    // A run longer than a row holds is broken where the row is full.
    const auto agregar = [&](char c) {
        if (static_cast<int>(linea.size()) >= base_datos::kMaxLinea)
            terminar();
        linea += c;
    };
    for (const char* p = texto; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\n' || (asterisco && c == '*')) {
            terminar();
        } else if (c == ' ') {
            // The p != texto check keeps p[-1] inside the string when the text starts with a
            // blank.
            if (linea.empty() || (asterisco && p != texto && p[-1] == '*'))
                continue;
            // A full row ends at this blank rather than open the next row with it.
            if (static_cast<int>(linea.size()) >= base_datos::kMaxLinea) {
                terminar();
                continue;
            }
            linea += ' ';
            // Because only blanks end a row here, a word can carry a row past limite, up to
            // kMaxLinea characters.
            if (static_cast<int>(linea.size()) > limite)
                terminar();
        } else if (c > ' ') {
            agregar(static_cast<char>(c));
        }
    }
    terminar();
    return filas;
}

void rellenarListaTexto(const char* texto, Multilista* lista, int limite, bool asterisco)
{
    if (lista == nullptr)
        return;
    // The list is emptied even when the text is null, so a missing text leaves an empty list.
    lista->vaciar();
    for (const std::string& fila : partirTextoEnFilas(texto, limite, asterisco)) {
        lista->insertarFila(-1);
        lista->setTexto(fila.c_str(), 0, -1, 0);
    }
}

// Each comma becomes a newline, and blanks after it (and at the very start) are dropped; blanks
// before a comma are kept. "a, b,c" gives "a\nb\nc", and "a ,b" gives "a \nb". A null text gives
// "".
std::string comasALineas(const char* texto)
{
    std::string s;
    bool saltarBlancos = true;
    for (const char* p = texto != nullptr ? texto : ""; *p != '\0'; ++p) {
        if (*p == ',') {
            s += '\n';
            saltarBlancos = true;
        } else if (*p == ' ' && saltarBlancos) {
            continue;
        } else {
            s += *p;
            saltarBlancos = false;
        }
    }
    return s;
}

// ---- main page ----

CPantallaBaseMain::~CPantallaBaseMain()
{
    // Called by qualified name, so this class's liberar is the one that runs while the object is
    // destroyed.
    CPantallaBaseMain::liberar();
}

bool CPantallaBaseMain::setIndice(int indice)
{
    // Frees any file from an earlier call first, so a repeated setIndice does not keep two open.
    liberar();
    raiz_ = crearFicheroBaseDatos();
    // On a read failure the file is freed and the base class setIndice is never reached.
    if (!raiz_->leer(base_datos::kRutaBaseDatos)) {
        liberarFicheroBaseDatos(&raiz_);
        return false;
    }
    tablas_ = raiz_->getBaseDatos();
    // The context and this page's state restart at team 1 with the first rider and director rows.
    contexto_ = CContextoBaseDatos{tablas_, 1, 0};
    idEquipo_ = 1;
    filaCorredor_ = 0;
    filaDirector_ = 0;
    return CPantallaComun::setIndice(indice);
}

void CPantallaBaseMain::liberar()
{
    // The other pages hold the context's address: it outlives the tables but no longer points at them.
    tablas_ = nullptr;
    contexto_.tablas = nullptr;
    // The guard makes later calls do nothing once no file is held.
    if (raiz_ != nullptr)
        liberarFicheroBaseDatos(&raiz_);
}

bool CPantallaBaseMain::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    if (!CPantallaComun::onEntrar(navegador, carrera, std::move(parametro)))
        return false;
    // The team comes from the shared context, so a team chosen on the team page with Prev/Next is
    // shown on return.
    idEquipo_ = contexto_.idEquipo;
    refrescar();
    return true;
}

void CPantallaBaseMain::refrescar()
{
    // Does nothing until setIndice has loaded the tables or while there is no navigator.
    if (navegador_ == nullptr || tablas_ == nullptr)
        return;
    CEquipoBD* equipo = tablas_->buscarEquipo(idEquipo_);
    if (auto* nombre = navegador_->buscar<Texto>(indice_, "NombreEq", TC_TEXTO))
        nombre->setTexto(equipo != nullptr ? equipo->getNombreCorto() : "");
    if (auto* lista = navegador_->buscar<Multilista>(indice_, "CORREDORES", TC_MULTI_LISTA)) {
        lista->vaciar();
        if (equipo != nullptr)
            for (int id : equipo->idsCorredores())
                agregarFilaRegistroBD(tablas_->buscarCorredor(id), lista);
        // Selects the remembered row again, so returning from a record page keeps the rider that
        // was chosen.
        lista->seleccionarSolo(filaCorredor_);
        lista->setPrimeraFila(0);
    }
    if (auto* lista = navegador_->buscar<Multilista>(indice_, "DIRECTORES", TC_MULTI_LISTA)) {
        lista->vaciar();
        if (equipo != nullptr)
            for (int id : equipo->idsDirectores())
                agregarFilaRegistroBD(tablas_->buscarDirector(id), lista);
        lista->seleccionarSolo(filaDirector_);
        lista->setPrimeraFila(0);
    }
}

// With 20 teams: button "1" gives equipoEn(19), button "20" gives equipoEn(0), and button "21"
// gives null. Only names 1 to kMaxBotonesEquipo are checked.
const CEquipoBD* CPantallaBaseMain::equipoDeBoton(const CBaseDatosJuego& tablas, const char* nombre)
{
    if (nombre == nullptr)
        return nullptr;
    const int total = tablas.numEquipos();
    for (int n = 1; n <= base_datos::kMaxBotonesEquipo; ++n) {
        if (!es(nombre, entero(n).c_str()))
            continue;
        // Button n is the entry whose count, from the total down, reaches n.
        return n <= total ? tablas.equipoEn(total - n) : nullptr;
    }
    return nullptr;
}

void CPantallaBaseMain::ir(const char* ruta)
{
    // The parameter carries the address of this page's context, not a copy, so the record pages
    // change this page's own context.
    navegador_->irA(ruta, CValorPantalla::registro(std::make_unique<CParamBaseDatos>(CParamBaseDatos{&contexto_})));
}

void CPantallaBaseMain::onEvento(const CEventoControl& evento)
{
    CPantallaComun::onEvento(evento);
    // The context's team is set from this page's own team before each event is handled.
    contexto_.idEquipo = idEquipo_;
    if (evento.codigo != EV_BOTON_PULSADO || navegador_ == nullptr || evento.nombre == nullptr)
        return;
    const char* nombre = evento.nombre;
    if (es(nombre, "InfoEquipo")) {
        ir(base_datos::kRutaEquipo);
    } else if (es(nombre, "Main")) {
        navegador_->irA(base_datos::kRutaMenuPpal, 0);
    } else if (es(nombre, "InfoCorredor") || es(nombre, "InfoDirector")) {
        const bool corredor = es(nombre, "InfoCorredor");
        const auto* lista =
            navegador_->buscar<Multilista>(indice_, corredor ? "CORREDORES" : "DIRECTORES", TC_MULTI_LISTA);
        // Without the list, the row and the selected id fall back to 0. The row is remembered so
        // refrescar can select it again on return.
        const int fila = lista != nullptr ? lista->getSeleccionada(0) : 0;
        contexto_.idSeleccionado = lista != nullptr ? lista->getValor(fila, 1) : 0;
        (corredor ? filaCorredor_ : filaDirector_) = fila < 0 ? 0 : fila;
        ir(corredor ? base_datos::kRutaCorredor : base_datos::kRutaDirector);
    } else if (tablas_ != nullptr) {
        // A button beyond the number of teams keeps the team shown.
        const CEquipoBD* equipo = equipoDeBoton(*tablas_, nombre);
        if (equipo == nullptr)
            return;
        idEquipo_ = equipo->getId();
        contexto_.idEquipo = idEquipo_;
        filaCorredor_ = 0;
        filaDirector_ = 0;
        refrescar();
    }
}

// ---- the record pages ----

bool CPaginaBaseDatos::onEntrar(CNavegadorPantallas* navegador, CTemporada* carrera, CValorPantalla parametro)
{
    const CParamBaseDatos* param = parametro.getRegistro<CParamBaseDatos>();
    // Without a context the page shows what its script holds, and only its way back works.
    contexto_ = param != nullptr ? param->contexto : nullptr;
    // Returns false when the parameter brings no context, even after the base class has entered
    // the page.
    if (!CPantallaComun::onEntrar(navegador, carrera, std::move(parametro)) || contexto_ == nullptr)
        return false;
    rellenar();
    return true;
}

void CPaginaBaseDatos::etiqueta(const char* nombre, const std::string& texto)
{
    if (navegador_ == nullptr)
        return;
    if (auto* t = navegador_->buscar<Texto>(indice_, nombre, TC_TEXTO))
        t->setTexto(texto.c_str());
}

Multilista* CPaginaBaseDatos::lista(const char* nombre)
{
    return navegador_ != nullptr ? navegador_->buscar<Multilista>(indice_, nombre, TC_MULTI_LISTA) : nullptr;
}

// Steps through the current team's rider or director ids. If the team is not found the list is
// empty, so pasoId sets the selected id to 0 and the page shows empty.
void CPaginaBaseDatos::paso(bool siguiente, bool corredores)
{
    if (contexto_ == nullptr)
        return;
    CEquipoBD* equipo = tablas() != nullptr ? tablas()->buscarEquipo(contexto_->idEquipo) : nullptr;
    const std::vector<int> vacio;
    const std::vector<int>& ids =
        equipo == nullptr ? vacio : corredores ? equipo->idsCorredores() : equipo->idsDirectores();
    contexto_->idSeleccionado =
        base_datos::pasoId(ids.data(), static_cast<int>(ids.size()), contexto_->idSeleccionado, siguiente);
    rellenar();
}

bool CPaginaBaseDatos::pasoPorBoton(const CEventoControl& evento, bool corredores)
{
    const bool siguiente = botonPulsado(evento, "Next");
    if (!siguiente && !botonPulsado(evento, "Prev"))
        return false;
    paso(siguiente, corredores);
    return true;
}

// Base handling runs first. "Equipos" returns to the main page and ends handling. The result is
// true only when there is both a navigator and a context, which callers need before they use
// contexto_.
bool CPaginaBaseDatos::eventoPagina(const CEventoControl& evento)
{
    CPantallaComun::onEvento(evento);
    if (navegador_ != nullptr && botonPulsado(evento, "Equipos")) {
        navegador_->irA(base_datos::kRutaMain, 0);
        return false;
    }
    return navegador_ != nullptr && contexto_ != nullptr;
}

// ---- rider page ----

void CPantallaBaseCorredor::rellenar()
{
    // Every label is written even when the record is missing, so text from a previous record never
    // stays on screen.
    CBaseDatosJuego* bd = tablas();
    // An id without a record (0 after stepping out of the team, or a stale context) shows an empty page.
    CCorredorBD* c = bd != nullptr && contexto_ != nullptr ? bd->buscarCorredor(contexto_->idSeleccionado) : nullptr;
    static const char* const kTiposCorredor[] = {"ESCA", "CONT", "RODA", "SPRI"};
    static const char* const kTiposPruebas[] = {"VGRA", "VPEQ", "VCLA"};
    char fecha[48] = "";
    if (c != nullptr)
        // Day-month-year as every other screen writes a date.
        std::snprintf(fecha, sizeof fecha, "%d-%d-%d", c->getFechaNacimiento()[2], c->getFechaNacimiento()[1],
            c->getFechaNacimiento()[0]);
    etiqueta("Nombre", c != nullptr ? c->getNombreLargo() : "");
    etiqueta("FechaNac", fecha);
    etiqueta("LugarNac", c != nullptr ? c->getLugarNacimiento() : "");
    etiqueta("Nacionalidad", c != nullptr ? nombrePais(bd, c->getIdPais()) : "");
    etiqueta("Debut", c != nullptr ? entero(c->getAnioDebut()) : "");
    etiqueta("Estatura", c != nullptr ? entero(c->getAltura()) : "");
    etiqueta("Peso", c != nullptr ? entero(c->getPeso()) : "");
    etiqueta("Pulsaciones", c != nullptr ? entero(c->getPulsaciones()) : "");
    // Four flag bits for the rider type and three for the race type, each matching its code table.
    etiqueta("TipoCorredor", c != nullptr ? textosBanderas(c->getTipoCorredor(), kTiposCorredor, 4) : "");
    etiqueta("TipoPruebas", c != nullptr ? textosBanderas(c->getTipoPruebas(), kTiposPruebas, 3) : "");

    if (Multilista* historial = lista("TRAYECTORIA")) {
        historial->vaciar();
        if (c != nullptr)
            for (CTrayectoriaBD* t = c->primeraTrayectoria(); t != nullptr; t = c->siguienteTrayectoria())
                agregarFilaTrayectoria(*t, historial);
    }
    // Through the file layer: the game may be started from any folder.
    const std::string ruta = c != nullptr ? base_datos::rutaFoto(c->getId()) : "";
    // conFoto_ is kept so that update can restore the picture's visibility every frame.
    conFoto_ = c != nullptr && CSistemaFicheros::existe(ruta.c_str());
    if (CControlGrafico* f = foto()) {
        if (conFoto_) {
            // Makes sure frame 0 exists before a 128 by 128 image is loaded into it.
            if (f->getNumFrames() < 1)
                f->setNumFrames(1);
            f->setImagenFrame(0, ruta.c_str(), 0, 0, 128, 128);
            f->setFrame(0);
        } else {
            // No picture is left to show, even while the control is shown.
            f->borrarFrame(0);
        }
        f->setOculto(!conFoto_);
    }
    // The selected history entry's text is shown when there is one; otherwise the rider's
    // characteristics are shown.
    if (!mostrarTrayectoria(claveSeleccionada()))
        mostrarTexto(c != nullptr ? c->getCaracteristicas() : nullptr);
}

CControlGrafico* CPantallaBaseCorredor::foto()
{
    return navegador_ != nullptr ? navegador_->buscar<CControlGrafico>(indice_, "Foto", TC_PICTURE) : nullptr;
}

// The hidden flag equals conFoto_ only when the visibility is wrong, so it is set back each frame
// after anything else changes it.
void CPantallaBaseCorredor::update()
{
    if (contexto_ == nullptr)
        return;
    CControlGrafico* f = foto();
    if (f != nullptr && f->getOculto() == conFoto_)
        f->setOculto(!conFoto_);
}

int CPantallaBaseCorredor::claveSeleccionada()
{
    const Multilista* historial = lista("TRAYECTORIA");
    // The key is read from column 0 of the selected row. It is 0 when the list is missing, and
    // mostrarTrayectoria treats 0 as no entry.
    return historial != nullptr ? historial->getValor(historial->getSeleccionada(0), 0) : 0;
}

bool CPantallaBaseCorredor::mostrarTrayectoria(int clave)
{
    CCorredorBD* c = tablas() != nullptr && contexto_ != nullptr ? tablas()->buscarCorredor(contexto_->idSeleccionado)
                                                                 : nullptr;
    const CTrayectoriaBD* t = c != nullptr && clave != 0 ? c->buscarTrayectoria(clave) : nullptr;
    if (t == nullptr)
        return false;
    mostrarTexto(t->texto2.c_str());
    return true;
}

void CPantallaBaseCorredor::mostrarTexto(const char* texto)
{
    rellenarListaTexto(texto, lista("TEXTO"), base_datos::kLineaCorredor, true);
}

void CPantallaBaseCorredor::onEvento(const CEventoControl& evento)
{
    if (!eventoPagina(evento))
        return;
    // eventoPagina has returned true, so contexto_ is not null here.
    CCorredorBD* c = tablas() != nullptr ? tablas()->buscarCorredor(contexto_->idSeleccionado) : nullptr;
    // When a history row is released, evento.valor is taken as the row, and that row's key picks
    // the entry to show.
    if (evento.codigo == EV_MULTILISTA_SOLTADA && es(evento.nombre, "TRAYECTORIA")) {
        const Multilista* historial = lista("TRAYECTORIA");
        if (historial != nullptr)
            mostrarTrayectoria(historial->getValor(evento.valor, 0));
        return;
    }
    // Events that are none of these buttons are tried as Prev/Next over the team's riders.
    if (botonPulsado(evento, "CTecnicas"))
        mostrarTexto(c != nullptr ? c->getCaracteristicas() : nullptr);
    else if (botonPulsado(evento, "Biografia"))
        mostrarTexto(c != nullptr ? c->getBiografia() : nullptr);
    else if (botonPulsado(evento, "Trayectorias"))
        mostrarTrayectoria(claveSeleccionada());
    else
        pasoPorBoton(evento, true);
}

// ---- director page ----

void CPantallaBaseDirector::rellenar()
{
    CBaseDatosJuego* bd = tablas();
    // A missing director clears the name and country and empties both text lists.
    CDirectorBD* d = bd != nullptr && contexto_ != nullptr ? bd->buscarDirector(contexto_->idSeleccionado) : nullptr;
    etiqueta("Nombre", d != nullptr ? d->getNombreLargo() : "");
    etiqueta("Nacionalidad", d != nullptr ? nombrePais(bd, d->getIdPais()) : "");
    rellenarListaTexto(d != nullptr ? d->getCaracteristicas() : nullptr, lista("TEXTO1"), base_datos::kLineaDirector,
        true);
    rellenarListaTexto(d != nullptr ? d->getBiografia() : nullptr, lista("TEXTO2"), base_datos::kLineaDirector, true);
}

void CPantallaBaseDirector::onEvento(const CEventoControl& evento)
{
    if (!eventoPagina(evento))
        return;
    // Prev/Next here step over the team's directors.
    pasoPorBoton(evento, false);
}

// ---- team page ----

void CPantallaBaseEquipo::rellenar()
{
    CBaseDatosJuego* bd = tablas();
    CEquipoBD* e = bd != nullptr && contexto_ != nullptr ? bd->buscarEquipo(contexto_->idEquipo) : nullptr;
    // Reads any const string getter through a member pointer and gives "" when there is no team.
    const auto campo = [e](const char* (CEquipoBD::*leer)() const) -> std::string {
        return e != nullptr ? (e->*leer)() : "";
    };
    etiqueta("NombreEq", campo(&CEquipoBD::getNombreLargo));
    etiqueta("DireccionEq", campo(&CEquipoBD::getDireccion));
    etiqueta("ManagerEq", campo(&CEquipoBD::getManager));
    etiqueta("MailEq", campo(&CEquipoBD::getMail));
    etiqueta("WebEq", campo(&CEquipoBD::getWeb));
    rellenarListaTexto(e != nullptr ? e->getPatrocinador() : nullptr, lista("PatrocinadorEq"),
        base_datos::kLineaPatrocinador, false);
    etiqueta("PresupuestoEq", e != nullptr ? textoDinero(e->getPresupuesto()) : "");
    etiqueta("PaisEq", e != nullptr ? nombrePais(bd, e->getIdPais()) : "");
    etiqueta("BicicletaEq", campo(&CEquipoBD::getBicicleta));
    etiqueta("GrupoEq", campo(&CEquipoBD::getGrupo));
    etiqueta("CocheEq", campo(&CEquipoBD::getCoche));
    etiqueta("VariosEq", e != nullptr ? comasALineas(e->getVarios()) : "");
    etiqueta("RopaCompEq", campo(&CEquipoBD::getRopaCompeticion));
    etiqueta("RopaPasEq", campo(&CEquipoBD::getRopaPaseo));
}

void CPantallaBaseEquipo::onEvento(const CEventoControl& evento)
{
    if (!eventoPagina(evento))
        return;
    const bool siguiente = botonPulsado(evento, "Next");
    if (!siguiente && !botonPulsado(evento, "Prev"))
        return;
    const CBaseDatosJuego* bd = tablas();
    const int total = bd != nullptr ? bd->numEquipos() : 0;
    int posicion = -1;
    // Finds the shown team's position in the table, or -1 when it is not there.
    for (int i = 0; i < total && posicion == -1; ++i)
        if (bd->equipoEn(i)->getId() == contexto_->idEquipo)
            posicion = i;
    // The buttons of the main page count from the end of the table: "Next" moves towards its start.
    if (siguiente) {
        // Next from a team that is not in the table sets id 0, and the page shows empty. At
        // position 0 the team stays the same.
        if (posicion == -1)
            contexto_->idEquipo = 0;
        else if (posicion > 0)
            contexto_->idEquipo = bd->equipoEn(posicion - 1)->getId();
    } else if (total > 0) {
        // With 5 teams, Prev from position 2 goes to 3, and Prev from position 4 stays at 4. A
        // team not in the table goes to the last entry.
        const bool ultimo = posicion == -1 || posicion == total - 1;
        contexto_->idEquipo = bd->equipoEn(ultimo ? total - 1 : posicion + 1)->getId();
    }
    rellenar();
}
