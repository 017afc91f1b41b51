#include "race_ai/road/rejilla.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "race_ai/riders/ciclista.h"

namespace {
constexpr const char* FORMATO_REJILLA = "GRID: LENGTH %d HEAD %d TAIL %d";
} // namespace

int REJILLA::largoDe(const CCiclista* c)
{
    return std::max(1, c->largo);
}

int REJILLA::anchoDe(const CCiclista* c)
{
    return std::max(1, c->ancho);
}

namespace {
constexpr size_t REJILLAS_PREVISTAS = 64; // the free list's room before it grows
} // namespace

// Never destroyed: a grid may go after the program's other statics.
std::vector<std::unique_ptr<REJILLA::TCeldas>>& REJILLA::celdasLibres()
{
    static auto* libres = new std::vector<std::unique_ptr<TCeldas>>;
    return *libres;
}

REJILLA::TCeldas& REJILLA::tomarCeldas()
{
    auto& libres = celdasLibres();
    if (libres.empty())
        return *(new TCeldas{});
    // Handed out as the last grid left it: each constructor empties the rows it uses.
    TCeldas* c = libres.back().release();
    libres.pop_back();
    return *c;
}

void REJILLA::devolverCeldas(TCeldas& celdas)
{
    auto& libres = celdasLibres();
    if (libres.capacity() < REJILLAS_PREVISTAS)
        libres.reserve(REJILLAS_PREVISTAS);
    libres.emplace_back(&celdas);
}

void REJILLA::reservarCeldas(int n)
{
    auto& libres = celdasLibres();
    libres.reserve(std::max(REJILLAS_PREVISTAS, static_cast<size_t>(std::max(n, 0))));
    while (static_cast<int>(libres.size()) < n)
        libres.push_back(std::make_unique<TCeldas>());
}

REJILLA::REJILLA(VectorIA<CCiclista*>& miembros) : miembros_(miembros)
{
    vaciarFilas(cabeza_, cola_);
}

REJILLA::~REJILLA()
{
    devolverCeldas(celdas_);
}

REJILLA::REJILLA(VectorIA<CCiclista*>& miembros, int largo) : miembros_(miembros)
{
    centrar(largo);
}

void REJILLA::centrar(int largo, bool vaciar)
{
    largo = std::clamp(largo, 1, FILAS);
    // An odd number of free rows leaves the extra one behind the block.
    cabeza_ = (FILAS - largo) / 2;
    cola_ = cabeza_ + largo - 1;
    if (vaciar)
        vaciarFilas(cabeza_, cola_);
}

TCasilla REJILLA::vecina(int carril, int fila, int direccion)
{
    if (direccion < 0 || direccion >= NUM_DIRECCIONES)
        return {carril, fila};
    return {carril + PASO_CARRIL[direccion], fila + PASO_FILA[direccion]};
}

bool REJILLA::estaLibre(int carril, int fila, const CCiclista* c) const
{
    return c && estaLibre(carril, fila, c, anchoDe(c), largoDe(c));
}

bool REJILLA::estaLibreHacia(const CCiclista* c, int direccion) const
{
    if (!c || direccion < 0 || direccion >= NUM_DIRECCIONES)
        return false;
    const TCasilla v = vecina(c->carril, c->fila, direccion);
    return estaLibre(v.carril, v.fila, c);
}

bool REJILLA::colocar(CCiclista* c, int carril, int fila)
{
    if (!estaLibre(carril, fila, c))
        return false;
    vaciar(c);
    for (int x = carril; x < carril + anchoDe(c); ++x)
        for (int y = fila; y < fila + largoDe(c); ++y)
            abs(x, cabeza_ + y).ocupante = c;
    marcarUsadas(carril, fila, anchoDe(c), largoDe(c));
    c->carril = carril;
    c->fila = fila;
    return true;
}

bool REJILLA::reservar(CCiclista* c, int direccion)
{
    if (!estaLibreHacia(c, direccion))
        return false;
    const TCasilla v = vecina(c->carril, c->fila, direccion);
    for (int x = v.carril; x < v.carril + anchoDe(c); ++x)
        for (int y = v.fila; y < v.fila + largoDe(c); ++y)
            abs(x, cabeza_ + y).reserva = c;
    marcarUsadas(v.carril, v.fila, anchoDe(c), largoDe(c));
    return true;
}

bool REJILLA::mover(CCiclista* c, int direccion)
{
    if (!estaLibreHacia(c, direccion))
        return false;
    const TCasilla v = vecina(c->carril, c->fila, direccion);
    vaciar(c);
    for (int x = v.carril; x < v.carril + anchoDe(c); ++x)
        for (int y = v.fila; y < v.fila + largoDe(c); ++y) {
            TCeldaRejilla& k = abs(x, cabeza_ + y);
            k.ocupante = c;
            k.reserva = nullptr;
        }
    marcarUsadas(v.carril, v.fila, anchoDe(c), largoDe(c));
    c->carril = v.carril;
    c->fila = v.fila;
    return true;
}

void REJILLA::vaciar(const CCiclista* c)
{
    if (!c)
        return;
    const int ultimaFila = cola_ - cabeza_;
    for (int x = std::max(0, c->carril); x < std::min(COLUMNAS, c->carril + anchoDe(c)); ++x)
        for (int y = std::max(0, c->fila); y <= std::min(ultimaFila, c->fila + largoDe(c) - 1); ++y) {
            TCeldaRejilla& k = abs(x, cabeza_ + y);
            if (k.ocupante == c) {
                k.ocupante = nullptr;
                if (!k.reserva)
                    *usadasAbs(cabeza_ + y) &= static_cast<std::uint16_t>(~(1u << x));
            }
        }
}

void REJILLA::quitar(const CCiclista* c)
{
    if (!c)
        return;
    for (int x = 0; x < COLUMNAS; ++x)
        for (int y = cabeza_; y <= cola_; ++y) {
            TCeldaRejilla& k = abs(x, y);
            if (k.ocupante == c)
                k.ocupante = nullptr;
            if (k.reserva == c)
                k.reserva = nullptr;
        }
    for (int y = cabeza_; y <= cola_; ++y)
        renovarFila(y);
}

void REJILLA::renovarFila(int y)
{
    unsigned bits = 0;
    for (int x = 0; x < COLUMNAS; ++x) {
        const TCeldaRejilla& k = abs(x, y);
        bits |= static_cast<unsigned>(k.ocupante != nullptr || k.reserva != nullptr) << x;
    }
    *usadasAbs(y) = static_cast<std::uint16_t>(bits);
}

void REJILLA::vaciarCeldas()
{
    for (int x = 0; x < COLUMNAS; ++x)
        std::fill(&abs(x, cabeza_), &abs(x, cola_) + 1, TCeldaRejilla{});
    std::fill(usadasAbs(cabeza_), usadasAbs(cola_) + 1, std::uint16_t{0});
}

bool REJILLA::celdasVacias(int fila) const
{
    return fila >= 0 && fila <= getLargo() - 2 && usadas(fila) == 0;
}

bool REJILLA::filaVacia(int fila) const
{
    if (!celdasVacias(fila))
        return false;
    // Late in a move a rider has left its cells for its reservation: the rows it stands on are still its own, and
    // a split there would cut its move in two.
    for (const CCiclista* c : miembros_)
        if (c->fila <= fila && fila < c->fila + largoDe(c))
            return false;
    return true;
}

bool REJILLA::FilasVacias::operator()(int fila)
{
    if (!r_.celdasVacias(fila))
        return false;
    if (!calculadas_) {
        calculadas_ = true;
        for (const CCiclista* c : r_.miembros_)
            for (int y = std::max(c->fila, 0); y < std::min(c->fila + largoDe(c), FILAS); ++y)
                deMiembros_.set(static_cast<size_t>(y));
    }
    return !deMiembros_.test(static_cast<size_t>(fila));
}

void REJILLA::vaciarFilas(int desde, int hasta)
{
    desde = std::max(desde, 0);
    hasta = std::min(hasta, FILAS - 1);
    if (desde > hasta)
        return;
    for (int x = 0; x < COLUMNAS; ++x)
        std::fill(&abs(x, desde), &abs(x, hasta) + 1, TCeldaRejilla{});
    std::fill(usadasAbs(desde), usadasAbs(hasta) + 1, std::uint16_t{0});
}

void REJILLA::copiarFilas(int desde, int hasta, int destino)
{
    if (desde > hasta || destino == desde)
        return;
    for (int x = 0; x < COLUMNAS; ++x) {
        TCeldaRejilla* origen = &abs(x, desde);
        TCeldaRejilla* fin = &abs(x, hasta) + 1;
        if (destino < desde)
            std::copy(origen, fin, &abs(x, destino));
        else
            std::copy_backward(origen, fin, &abs(x, destino + (hasta - desde)) + 1);
    }
    std::memmove(usadasAbs(destino), usadasAbs(desde), static_cast<size_t>(hasta - desde + 1) * sizeof(std::uint16_t));
}

void REJILLA::desplazarBloque(int d)
{
    copiarFilas(cabeza_, cola_, cabeza_ + d);
    cabeza_ += d;
    cola_ += d;
}

bool REJILLA::extremosMiembros(int& primera, int& finUltima) const
{
    if (miembros_.empty())
        return false;
    primera = miembros_.front()->fila;
    finUltima = primera + largoDe(miembros_.front());
    for (const CCiclista* c : miembros_) {
        primera = std::min(primera, c->fila);
        finUltima = std::max(finUltima, c->fila + largoDe(c));
    }
    return true;
}

void REJILLA::sumarFilas(int n)
{
    for (CCiclista* c : miembros_)
        c->fila += n;
    desplazamiento_ += n;
}

int REJILLA::compactar()
{
    int primera = 0, fin = 0;
    if (!extremosMiembros(primera, fin))
        return 0;
    // One empty row before the first rider and one after the last.
    const int largo = fin - primera + 2;
    if (largo > FILAS)
        return 0;
    // A rider in row 0 adds a row in front and one at the last row adds one behind: the block may have to move
    // so that it stays inside the 600 rows.
    const int nuevaCabeza = std::clamp(cabeza_ + primera - 1, 0, FILAS - largo);
    const int desdeRel = std::max(primera - 1, 0);
    const int hastaRel = std::min(fin, cola_ - cabeza_);
    const int destino = nuevaCabeza + (desdeRel - (primera - 1));
    copiarFilas(cabeza_ + desdeRel, cabeza_ + hastaRel, destino);
    const int nuevaCola = nuevaCabeza + largo - 1;
    vaciarFilas(nuevaCabeza, destino - 1);
    vaciarFilas(destino + (hastaRel - desdeRel) + 1, nuevaCola);
    cabeza_ = nuevaCabeza;
    cola_ = nuevaCola;
    sumarFilas(-(primera - 1));
    return primera - 1;
}

bool REJILLA::hacerSitio(int n, int& compactacion)
{
    compactacion = 0;
    if (n < 0)
        return false;
    if (getLargo() >= FILAS - n) {
        compactacion = compactar();
        if (getLargo() >= FILAS - n)
            return false;
    }
    return true;
}

int REJILLA::crecerCabeza(int n)
{
    int compactacion = 0;
    if (!hacerSitio(n, compactacion))
        return -1;
    // Half of the free rows behind at a time: with more than n rows free this always ends.
    while (cabeza_ < n)
        desplazarBloque(std::max(1, (FILAS - 1 - cola_) / 2));
    vaciarFilas(cabeza_ - n, cabeza_ - 1);
    cabeza_ -= n;
    sumarFilas(n);
    return n - compactacion;
}

int REJILLA::crecerCola(int n)
{
    int compactacion = 0;
    if (!hacerSitio(n, compactacion))
        return -1;
    while (cola_ + n >= FILAS)
        desplazarBloque(-std::max(1, cabeza_ / 2));
    vaciarFilas(cola_ + 1, cola_ + n);
    cola_ += n;
    return -compactacion;
}

int REJILLA::recortar(int margen)
{
    int primera = 0, fin = 0;
    if (!extremosMiembros(primera, fin))
        return 0;
    margen = std::max(margen, 0);
    const int nuevaCabeza = std::max(cabeza_ + primera - margen, cabeza_);
    const int nuevaCola = std::min(cabeza_ + fin + margen - 1, cola_);
    if ((nuevaCabeza == cabeza_ && nuevaCola == cola_) || nuevaCabeza < 0 || nuevaCola >= FILAS ||
        nuevaCabeza > nuevaCola)
        return 0;
    const int diferencia = nuevaCabeza - cabeza_;
    sumarFilas(-diferencia);
    cabeza_ = nuevaCabeza;
    cola_ = nuevaCola;
    return diferencia;
}

int REJILLA::filasLibresDelante() const
{
    for (int y = 0; y < getLargo(); ++y)
        if (usadas(y) != 0)
            return y;
    return getLargo();
}

void REJILLA::soltarCabeza(int n)
{
    n = std::clamp(n, 0, std::min(filasLibresDelante(), getLargo() - 1));
    cabeza_ += n;
    sumarFilas(-n);
}

int REJILLA::filasLibresDetras() const
{
    for (int y = getLargo() - 1; y >= 0; --y)
        if (usadas(y) != 0)
            return getLargo() - 1 - y;
    return getLargo();
}

void REJILLA::soltarCola(int n)
{
    cola_ -= std::clamp(n, 0, std::min(filasLibresDetras(), getLargo() - 1));
}

bool REJILLA::partir(REJILLA& nueva, int fila)
{
    if (&nueva == this || fila < 0 || fila > getLargo() - 2)
        return false;
    // A rider that starts in row `fila` or above goes whole, even when it reaches past that row.
    int largo = fila + 1;
    for (const CCiclista* c : nueva.miembros_)
        largo = std::max(largo, c->fila + largoDe(c));
    largo = std::min(largo, getLargo());
    // Every cell of the new block is copied over at once: emptying it first would write it twice.
    nueva.centrar(largo, false);
    for (int x = 0; x < COLUMNAS; ++x)
        std::copy(&abs(x, cabeza_), &abs(x, cabeza_ + largo - 1) + 1, &nueva.abs(x, nueva.cabeza_));
    std::copy(usadasAbs(cabeza_), usadasAbs(cabeza_ + largo - 1) + 1, nueva.usadasAbs(nueva.cabeza_));
    // A rider's cells and the cells he reserved lie within a row of the rows he stands on: the riders that stay
    // reach no higher than row `fila` and those that go no lower than row `largo`, so only the rows between can
    // hold a rider of the other half.
    nueva.depurar(fila, largo - 1);
    cabeza_ += fila + 1;
    for (CCiclista* c : miembros_)
        c->fila -= fila + 1;
    desplazamiento_ -= fila + 1;
    depurar(0, largo - fila - 1);
    return true;
}

bool REJILLA::solapable(const REJILLA& otra, int desde, int solape) const
{
    if (&otra == this || desde < 0 || solape < 0 || solape > otra.getLargo() || desde + solape > getLargo())
        return false;
    const int inicioOtra = otra.cabeza_ + otra.getLargo() - solape;
    for (int y = 0; y < solape; ++y)
        if ((usadas(desde + y) & *otra.usadasAbs(inicioOtra + y)) != 0)
            return false;
    return true;
}

bool REJILLA::absorber(const REJILLA& otra, int solape)
{
    const int largoOtra = otra.getLargo();
    const int delante = largoOtra - solape;
    if (!solapable(otra, 0, solape) || getLargo() + delante > FILAS)
        return false;
    if (delante > cabeza_)
        desplazarBloque(FILAS - 1 - cola_);
    for (int x = 0; x < COLUMNAS; ++x) {
        std::copy(&otra.abs(x, otra.cabeza_), &otra.abs(x, otra.cabeza_ + delante), &abs(x, cabeza_ - delante));
        for (int y = 0; y < solape; ++y) {
            const TCeldaRejilla& o = otra.abs(x, otra.cabeza_ + delante + y);
            TCeldaRejilla& k = abs(x, cabeza_ + y);
            if (o.ocupante)
                k.ocupante = o.ocupante;
            if (o.reserva)
                k.reserva = o.reserva;
        }
    }
    const std::uint16_t* usadasOtra = otra.usadasAbs(otra.cabeza_);
    std::copy(usadasOtra, usadasOtra + delante, usadasAbs(cabeza_ - delante));
    for (int y = 0; y < solape; ++y)
        *usadasAbs(cabeza_ + y) |= usadasOtra[delante + y];
    cabeza_ -= delante;
    sumarFilas(delante);
    return true;
}

void REJILLA::depurar(int desde, int hasta)
{
    desde = std::max(desde, 0);
    hasta = std::min(hasta, cola_ - cabeza_);
    // A split's rows between the halves hold a few riders, often none: those found are looked up among the members,
    // instead of the members being sorted to look each one up. A rider's run of cells down a column counts once.
    static VectorIA<const CCiclista*> vistos;
    vistos.clear();
    const CCiclista* ultimo = nullptr;
    const auto anotar = [&](const CCiclista* c) {
        if (c && c != ultimo) {
            ultimo = c;
            if (std::find(vistos.begin(), vistos.end(), c) == vistos.end())
                vistos.push_back(c);
        }
    };
    for (int x = 0; x < COLUMNAS; ++x)
        for (int y = cabeza_ + desde; y <= cabeza_ + hasta; ++y) {
            anotar(abs(x, y).ocupante);
            anotar(abs(x, y).reserva);
        }
    // The members among them are moved to the front; from `ajenos` on they are the other half's.
    auto ajenos = vistos.begin();
    for (auto m = miembros_.begin(); m != miembros_.end() && ajenos != vistos.end(); ++m)
        if (auto it = std::find(ajenos, vistos.end(), *m); it != vistos.end())
            std::iter_swap(ajenos++, it);
    if (ajenos == vistos.end())
        return;
    const auto ajena = [&](const CCiclista* c) { return c && std::find(ajenos, vistos.end(), c) != vistos.end(); };
    for (int x = 0; x < COLUMNAS; ++x)
        for (int y = cabeza_ + desde; y <= cabeza_ + hasta; ++y) {
            TCeldaRejilla& k = abs(x, y);
            if (ajena(k.ocupante))
                k.ocupante = nullptr;
            if (ajena(k.reserva))
                k.reserva = nullptr;
        }
    for (int y = cabeza_ + desde; y <= cabeza_ + hasta; ++y)
        renovarFila(y);
}

std::string REJILLA::toString() const
{
    char texto[96];
    std::snprintf(texto, sizeof texto, FORMATO_REJILLA, getLargo(), cabeza_, cola_);
    return texto;
}
