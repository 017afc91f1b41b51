#pragma once
// The multi-column list behind every table of the manager screens: one text list per column side by side and an
// optional scroll bar. Every row operation goes to every column, so the columns keep the same rows, selection,
// hover and scroll position; a row is as tall as its tallest cell. Screens address cells by (column, row) and get
// one event per press, release or double click with the row and the column.
#include <vector>

#include "gui/param_controles.h"

class Desplazador;
class ListaTextos;

// {code, list, row, column, row value}.
constexpr int EV_MULTILISTA_PULSADA = 114;
constexpr int EV_MULTILISTA_DOBLE_CLIC = 123;
constexpr int EV_MULTILISTA_SOLTADA = 125;

class Multilista : public CControl, public CEscuchaControl {
public:
    Multilista(CGrupoControles* grupo, CControl* padre);
    Multilista(CGrupoControles* grupo, CControl* padre, const CParamMultiLista& param);

    void dibujar() override;
    void cargar(CNodoPropiedades* seccion) override;
    void procesarEvento(CEventoControl* e) override;

    // Row -1 appends; another negative row does nothing.
    void insertarFila(int r);
    void vaciar();
    // Row -1 removes the last row.
    void quitarFila(int r);
    // Row -1 (or past the end) is the last row; a column out of range does nothing.
    void setTexto(const char* texto, int c, int r);
    void setTexto(const char* texto, int c, int r, int valor);
    void setIcono(const CInfoImagen& icono, int c, int r);
    void setIcono(const CInfoImagen& icono, int c, int r, int valor);
    int getNumFilas() const;
    void setPrimeraFila(int r);
    int getPrimeraFila() const;
    void seleccionar(int r);
    void seleccionarSolo(int r);
    void deseleccionarTodo();
    int getNumSeleccionadas() const;
    // -1 without columns; 0 past the count.
    int getSeleccionada(int i) const;
    const char* getTexto(int r, int c) const;
    int getValor(int r, int c) const;

    int getNumColumnas() const { return int(columnas_.size()); }
    ListaTextos* getColumna(int c) const;
    Desplazador* getDesplazador() const { return desplazador_; }

private:
    ListaTextos* crearColumna(const CColumnaLista& columna, const CParamMultiLista& comun);
    int indiceColumna(const CControl* control) const;
    // Every column's row r takes the height of the tallest cell of the row.
    void igualarFila(int r);
    void ajustarMaximo();

    std::vector<ListaTextos*> columnas_;
    Desplazador* desplazador_ = nullptr;
};

CControl* crearMultilista(CNodoPropiedades* seccion, CGrupoControles* grupo, CControl* padre);
Multilista* crearMultilistaParam(const CParamMultiLista& param, CGrupoControles* grupo, CControl* padre);
