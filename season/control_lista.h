#pragma once
// The few operations the season asks of a list control of the screens (a multi-column list), so that the news can
// fill one without knowing the GUI.
class CControlLista {
public:
    virtual ~CControlLista() = default;
    // Removes every row.
    virtual void vaciar() = 0;
    // Inserts a row of blank cells before row fila (0 = the top).
    virtual void insertarFila(int fila) = 0;
    virtual void setTextoCelda(const char* texto, int columna, int fila) = 0;
};
