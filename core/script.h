#pragma once
// The bracketed text format of the ".sb" scripts, read in one pass into an immutable tree that callers query through
// CNodoScript, a reference-counted handle to one node.
//
//   [ .NOMBRE "Vuelta" .ETAPAS [ 1 2 3 ] ]   # '#' comments run to the line end
//
// A key is an atom or string of '.' and a byte from 65 to 127; the node after it in the same list is its value.

class CFichero;
struct ArbolScript;
struct NodoScript;

class CNodoScript {
public:
    CNodoScript() = default;
    CNodoScript(const CNodoScript& otro);
    CNodoScript(CNodoScript&& otro) noexcept;
    CNodoScript& operator=(const CNodoScript& otro);
    CNodoScript& operator=(CNodoScript&& otro) noexcept;
    ~CNodoScript();

    bool esNulo() const { return arbol_ == nullptr; }
    bool esLista() const;

    // The value of the first child whose text equals clave ignoring case and that has a value; null otherwise.
    CNodoScript getValor(const char* clave) const;
    bool tieneClave(const char* clave) const;
    // The n-th child from 0; null when n is negative or past the last child.
    CNodoScript getElemento(int n) const;
    int getNumElementos() const;

    // 0 for a null handle, a list or an empty text; "$1F" is hexadecimal (31); otherwise the leading decimal
    // number ("12abc" is 12).
    int getEntero() const;
    double getReal() const;
    // The shared empty text for a null handle or a list.
    const char* getTexto() const;

private:
    friend CNodoScript leerScript(CFichero* f);
    CNodoScript(ArbolScript* arbol, int indice);
    void soltar();
    const NodoScript& nodo() const;
    // Null for a null handle or a list.
    const char* texto() const;

    // The tree (null for the null handle) and the node's index in it.
    ArbolScript* arbol_ = nullptr;
    int indice_ = 0;
};

// The root list of the script read from f, or the null handle when the brackets do not balance (or the script has
// more than INT_MAX nodes or bytes of text). f is not closed.
CNodoScript leerScript(CFichero* f);
