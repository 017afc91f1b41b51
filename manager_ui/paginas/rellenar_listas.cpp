/*
 * Fills the manager screens' multi-column lists and profile graph. Each cell gets a text or icon
 * plus an integer value, usually the id or number behind it, and later code reads those values
 * back: copiarFilaCorredor rebuilds a rider row only from the values of columns 1 to 3.
 * dibujarPerfilEtapa uses the kIconosPerfil table to decide which course events get an icon and a
 * name on the graph. The rellenar helpers pick the icon pictures that every filler shares.
 */
#include "manager_ui/paginas/rellenar_listas.h"

#include <cstdio>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "core/tabla_textos.h"
#include "gui/control_grafico.h"
#include "gui/graf_perfil.h"
#include "gui/multi_lista.h"
#include "race_ai/spine/tipos_carrera.h"
#include "season/carrera.h"
#include "season/corredor.h"
#include "season/equipo_temporada.h"
#include "season/etapa.h"
#include "season/localizacion.h"
#include "season/registros_bd.h"
#include "season/tablas_texturas.h"

namespace {

std::string entero(int n)
{
    return std::to_string(n);
}

// The locale's short money text in a 32-byte buffer; without a locale, the plain number.
std::string dineroAbreviado(int importe)
{
    char texto[32] = "";
    if (const CLocalizacion* loc = getLocalizacion())
        loc->dineroAbreviadoATexto(importe, texto, sizeof texto);
    else
        std::snprintf(texto, sizeof texto, "%d", importe);
    return texto;
}

// Columns 0 to 3 of the sale row, shared by the short team-rider row.
void agregarCabeceraMercado(const CCorredor* c, Multilista* lista)
{
    lista->insertarFila(-1);
    lista->setIcono(rellenar::iconoFila(), 0, -1);
    lista->setTexto(c->getNombre(), 1, -1, c->getId());
    lista->setIcono(rellenar::iconoBandera(c->getIdPais()), 2, -1, c->getIdPais());
    // The average goes in as both text and value, so the cell can be read back as a number.
    lista->setTexto(entero(c->getMedia()).c_str(), 3, -1, c->getMedia());
}

// Text and value are the same number, which is what lets copiarFilaCorredor copy a rider's cells
// from their values.
void numeroEnCelda(Multilista* lista, int columna, int valor)
{
    lista->setTexto(entero(valor).c_str(), columna, -1, valor);
}

// A history result: 0 did not take part, -1 abandoned.
std::string resultadoTrayectoria(int r)
{
    if (r == 0)
        return CTablaTextos::getTexto(codigoTexto("NOPA"));
    if (r == -1)
        return CTablaTextos::getTexto(codigoTexto("ABAN"));
    return entero(r);
}

// How one course event type is marked on the profile: the source corner (u, v) of its 15-by-14
// icon in kImagenIconosPerfil, and the height at which its name is written.
struct CIconoPerfil {
    int tipo;
    int u;
    int v;
    int alturaTexto;
};

// Event types missing from this table get neither an icon nor a name on the profile. For example,
// EV_PRT4 takes the icon at (0, 0) and writes its name at height 40.
const CIconoPerfil kIconosPerfil[] = {
    {EV_PRTE, 0, 14, 50},
    {EV_PRT1, 45, 0, 50},
    {EV_PRT2, 30, 0, 50},
    {EV_PRT3, 15, 0, 50},
    {EV_PRT4, 0, 0, 40},
    {EV_MVOL, 30, 14, 40},
};

// A linear search of the table; null for an unlisted type, and both passes of dibujarPerfilEtapa
// skip such a section.
const CIconoPerfil* iconoPerfil(int tipo)
{
    for (const CIconoPerfil& i : kIconosPerfil)
        if (i.tipo == tipo)
            return &i;
    return nullptr;
}

} // namespace

namespace rellenar {

// A 6-by-8 icon taken at (72, 144) in the controls image; the fields go picture, width, height, u,
// v, as iconoBandera shows.
CInfoImagen iconoFila()
{
    return CInfoImagen{kImagenControles, 6, 8, 72, 144};
}

CInfoImagen iconoEstado(int estado)
{
    // State 0 reads at y 182, 1 at 172 and 2 at 162; any other state falls back to state 0's y.
    static const int kY[3] = {182, 172, 162};
    const int y = estado >= 0 && estado < 3 ? kY[estado] : kY[0];
    return CInfoImagen{kImagenControles, 13, 10, 72, y};
}

CInfoImagen iconoBandera(int idPais)
{
    const CTablaBanderas* tabla = getTablaBanderas();
    const CEntradaTextura* b = tabla != nullptr ? tabla->getBandera(idPais) : nullptr;
    // The empty picture covers three cases: no flags table, no entry for the country, or an entry
    // without a texture.
    if (b == nullptr || b->textura == nullptr)
        return CInfoImagen{};
    return CInfoImagen{b->textura, b->ancho, b->alto, b->u, b->v};
}

const char* textoClase(int clase)
{
    // Indexed by class number: class 4 gives "1 HC", while classes 0, 1 and 3 all give "1.1". A
    // class of 12 or more, or a negative one, gives "".
    static const char* const kTextos[] = {"1.1", "1.1", "1.2", "1.1", "1 HC", "2.4", "2.3", "2.2", "2.1", "2 HC",
        "CM", "GT"};
    return clase >= 0 && clase < int(std::size(kTextos)) ? kTextos[clase] : "";
}

} // namespace rellenar

bool rellenarListaCorredores(CCorredor* const* corredores, int numero, Multilista* lista)
{
    if (lista == nullptr)
        return false;
    lista->vaciar();
    // A null array yields an empty list, yet the call still returns true.
    for (int i = 0; corredores != nullptr && i < numero; ++i) {
        const CCorredor* c = corredores[i];
        if (c == nullptr)
            continue;
        // Nineteen columns (kNumColumnasCorredor). Column 1's value holds the rider id, 2 the
        // country and 3 today's state; copiarFilaCorredor reads these back.
        lista->insertarFila(-1);
        lista->setIcono(rellenar::iconoFila(), 0, -1);
        lista->setTexto(c->getNombre(), 1, -1, c->getId());
        lista->setIcono(rellenar::iconoBandera(c->getIdPais()), 2, -1, c->getIdPais());
        lista->setIcono(rellenar::iconoEstado(c->getEstadoHoy()), 3, -1, c->getEstadoHoy());
        numeroEnCelda(lista, 4, int(c->getSubida()));
        numeroEnCelda(lista, 5, int(c->getLlano()));
        numeroEnCelda(lista, 6, int(c->getCrono()));
        numeroEnCelda(lista, 7, int(c->getSprint()));
        numeroEnCelda(lista, 8, int(c->getDescenso()));
        numeroEnCelda(lista, 9, c->getValor1());
        numeroEnCelda(lista, 10, c->getValor2());
        numeroEnCelda(lista, 11, c->getValor3());
        numeroEnCelda(lista, 12, c->getMedia());
        numeroEnCelda(lista, 13, int(c->getForma()));
        numeroEnCelda(lista, 14, c->getMoral());
        numeroEnCelda(lista, 15, int(c->getEnergia()));
        numeroEnCelda(lista, 16, c->getAniosRestantes());
        // The money columns show the abbreviated amount but keep the full amount as the value.
        lista->setTexto(dineroAbreviado(c->getClausula()).c_str(), 17, -1, c->getClausula());
        lista->setTexto(dineroAbreviado(c->getSalario()).c_str(), 18, -1, c->getSalario());
    }
    return true;
}

bool copiarFilaCorredor(const Multilista* origen, int fila, Multilista* destino)
{
    if (origen == nullptr || destino == nullptr || fila < 0 || fila >= origen->getNumFilas())
        return false;
    // A rider is identified by the value of column 1. The destination is scanned in full, so
    // copying the same rider twice adds nothing.
    const int id = origen->getValor(fila, 1);
    for (int r = 0; r < destino->getNumFilas(); ++r)
        if (destino->getValor(r, 1) == id)
            return false;
    // Icons are not copied, so column 0 is set again, and the flag and state are rebuilt from the
    // values of columns 2 and 3. The loop then copies text and value for columns 1 and 4 to 18.
    destino->insertarFila(-1);
    destino->setIcono(rellenar::iconoFila(), 0, -1);
    const int pais = origen->getValor(fila, 2);
    const int estado = origen->getValor(fila, 3);
    destino->setIcono(rellenar::iconoBandera(pais), 2, -1, pais);
    destino->setIcono(rellenar::iconoEstado(estado), 3, -1, estado);
    for (int c = 1; c < rellenar::kNumColumnasCorredor; ++c)
        if (c != 2 && c != 3)
            destino->setTexto(origen->getTexto(fila, c), c, -1, origen->getValor(fila, c));
    return true;
}

void agregarFilaMercado(const CCorredor* corredor, Multilista* lista)
{
    if (corredor == nullptr || lista == nullptr)
        return;
    agregarCabeceraMercado(corredor, lista);
    const CEquipoTemporada* equipo = corredor->getEquipo();
    // A free agent gets the "no team" text in column 4 and dashes in 5 to 7, all with value -1.
    if (equipo == nullptr) {
        lista->setTexto(CTablaTextos::getTexto(codigoTexto("NOEQ")), 4, -1, -1);
        for (int c = 5; c <= 7; ++c)
            lista->setTexto("-", c, -1, -1);
        return;
    }
    // The team cell's value is the team id.
    lista->setTexto(equipo->getNombre(), 4, -1, equipo->getId());
    numeroEnCelda(lista, 5, corredor->getAniosRestantes());
    lista->setTexto(dineroAbreviado(corredor->getClausula()).c_str(), 6, -1, corredor->getClausula());
    lista->setTexto(dineroAbreviado(corredor->getSalario()).c_str(), 7, -1, corredor->getSalario());
}

void agregarFilaCorredorCorta(const CCorredor* corredor, Multilista* lista)
{
    // Only columns 0 to 3, the same cells that open a sale row.
    if (corredor != nullptr && lista != nullptr)
        agregarCabeceraMercado(corredor, lista);
}

void agregarFilaEquipo(const CEquipoTemporada* equipo, Multilista* lista)
{
    if (equipo == nullptr || lista == nullptr)
        return;
    lista->insertarFila(-1);
    lista->setTexto(equipo->getNombre(), 0, -1, equipo->getId());
}

bool rellenarListaCarreras(CCarrera* const* carreras, int numero, Multilista* lista)
{
    if (lista == nullptr)
        return false;
    lista->vaciar();
    for (int i = 0; carreras != nullptr && i < numero; ++i) {
        const CCarrera* c = carreras[i];
        if (c == nullptr)
            continue;
        const CFecha* inicio = c->getFechaInicio();
        char fecha[40];
        // Day-month-year with no zero padding. The date, stage count and class cells (0, 3, 4) are
        // given no value; only the flag carries the country id and the name carries the race id.
        std::snprintf(fecha, sizeof fecha, "%d-%d-%d", inicio->getDia(), inicio->getMes(), inicio->getAnio());
        lista->insertarFila(-1);
        lista->setTexto(fecha, 0, -1);
        lista->setIcono(rellenar::iconoBandera(c->getIdPais()), 1, -1, c->getIdPais());
        lista->setTexto(c->getNombre(), 2, -1, c->getId());
        lista->setTexto(entero(c->numEtapas()).c_str(), 3, -1);
        lista->setTexto(rellenar::textoClase(c->getClase()), 4, -1);
    }
    return true;
}

void agregarFilaTrayectoria(const CTrayectoriaBD& t, Multilista* lista)
{
    if (lista == nullptr)
        return;
    lista->insertarFila(-1);
    lista->setTexto(entero(t.anio).c_str(), 0, -1, t.anio);
    // Only the year carries a real value. The other cells take 0, even column 2, whose text is
    // t.valor.
    lista->setTexto(t.texto1.c_str(), 1, -1, 0);
    lista->setTexto(entero(t.valor).c_str(), 2, -1, 0);
    // The columns take resultado1, then resultado3, then resultado2, in that order.
    lista->setTexto(resultadoTrayectoria(t.resultado1).c_str(), 3, -1, 0);
    lista->setTexto(resultadoTrayectoria(t.resultado3).c_str(), 4, -1, 0);
    lista->setTexto(resultadoTrayectoria(t.resultado2).c_str(), 5, -1, 0);
}

void agregarFilaRegistroBD(const CCorredorBD* corredor, Multilista* lista)
{
    if (corredor == nullptr || lista == nullptr)
        return;
    lista->insertarFila(-1);
    // Same two-column layout as the director overload: flag with the country id, then short name
    // with the record's id.
    lista->setIcono(rellenar::iconoBandera(corredor->getIdPais()), 0, -1, corredor->getIdPais());
    lista->setTexto(corredor->getNombreCorto(), 1, -1, corredor->getId());
}

void agregarFilaRegistroBD(const CDirectorBD* director, Multilista* lista)
{
    if (director == nullptr || lista == nullptr)
        return;
    lista->insertarFila(-1);
    lista->setIcono(rellenar::iconoBandera(director->getIdPais()), 0, -1, director->getIdPais());
    lista->setTexto(director->getNombreCorto(), 1, -1, director->getId());
}

bool dibujarPerfilEtapa(const CEtapa* etapa, GrafPerfil* grafico)
{
    if (etapa == nullptr || grafico == nullptr)
        return false;
    grafico->borrar();
    // The vertical range starts at -300 to 3500 and only widens. An altitude of 4000 raises the
    // top to 4000, while a stage that stays within 0 to 2000 still shows the full default range.
    int minima = rellenar::kAltitudMinima;
    int maxima = rellenar::kAltitudMaxima;
    const auto ensanchar = [&](int altitud) {
        minima = std::min(minima, altitud);
        maxima = std::max(maxima, altitud);
    };
    const int numTramos = etapa->numTramos();
    // One point per section at its start kilometre, plus an icon at its end kilometre when its
    // type is listed. The sections' end altitudes are not points here and do not widen the range.
    for (int i = 0; i < numTramos; ++i) {
        const CEventoRecorrido* t = etapa->getTramo(i);
        int km0 = 0, km1 = 0, alt0 = 0, alt1 = 0;
        t->getKilometros(&km0, &km1);
        t->getAlturas(&alt0, &alt1);
        grafico->agregarPunto(km0, alt0);
        if (const CIconoPerfil* icono = iconoPerfil(t->getTipo()))
            grafico->agregarIcono(rellenar::kImagenIconosPerfil, 15, 14, icono->u, icono->v, km1, 1, -7, 16);
        ensanchar(alt0);
    }
    // Names are written in a second pass, after every point and icon, at each listed section's end
    // kilometre and at the height its table entry gives.
    for (int i = 0; i < numTramos; ++i) {
        const CEventoRecorrido* t = etapa->getTramo(i);
        if (const CIconoPerfil* icono = iconoPerfil(t->getTipo())) {
            int km0 = 0, km1 = 0;
            t->getKilometros(&km0, &km1);
            grafico->agregarTexto(t->getNombre(), rellenar::kFuentePerfil, km1, 1, 0, icono->alturaTexto);
        }
    }
    // The closing point is the last section's end, so a stage with sections has numTramos + 1
    // points. A stage without sections gets no points.
    if (numTramos > 0) {
        int km0 = 0, km1 = 0, alt0 = 0, alt1 = 0;
        etapa->getTramo(numTramos - 1)->getKilometros(&km0, &km1);
        etapa->getTramo(numTramos - 1)->getAlturas(&alt0, &alt1);
        grafico->agregarPunto(km1, alt1);
        ensanchar(alt1);
    }
    // Feed zones and time checks are marked at their kilometre with two fixed icons of the
    // interface image.
    for (int i = 0; i < etapa->numAvituallamientos(); ++i)
        grafico->agregarIcono(rellenar::kImagenInterfaz, 15, 14, 211, 81, etapa->getAvituallamiento(i), 1, -7, 15);
    for (int i = 0; i < etapa->numCronos(); ++i)
        grafico->agregarIcono(rellenar::kImagenInterfaz, 15, 14, 241, 81, etapa->getCrono(i), 1, -7, 15);
    // The horizontal scale is the stage length; the vertical scale is the widened altitude range.
    grafico->setEscalas(etapa->getLongitud(), minima, maxima);
    return true;
}

void mostrarLogotipoAleatorio(CControlGrafico* publi)
{
    CTablaLogotipos* logos = getTablaLogotipos();
    if (publi == nullptr || logos == nullptr)
        return;
    const CEntradaTextura* logo = logos->getLogotipoAleatorio();
    if (logo == nullptr || logo->textura == nullptr)
        return;
    // Any earlier frames are replaced by one frame. A logo whose width or height is not positive
    // falls back to the kLado square.
    publi->liberarFrames();
    publi->setNumFrames(1);
    const int lado = CTablaLogotipos::kLado;
    publi->setImagenFrame(0, logo->textura, logo->u, logo->v, logo->ancho > 0 ? logo->ancho : lado,
        logo->alto > 0 ? logo->alto : lado);
    publi->setFrame(0);
}

std::string textoDinero(int importe)
{
    char texto[256] = "";
    const CLocalizacion* loc = getLocalizacion();
    // Falls back to the plain number when there is no locale or when the locale's conversion
    // reports failure.
    if (loc == nullptr || !loc->dineroATexto(importe, texto, sizeof texto, true))
        std::snprintf(texto, sizeof texto, "%d", importe);
    return texto;
}
